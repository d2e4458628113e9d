#include "platform/dbwidgets/dbedit.h"

#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QValidator>

namespace {

// Filters characters a field cannot take and folds letter case as it is typed.
class FieldInputValidator : public QValidator
{
public:
    explicit FieldInputValidator(DbEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &) const override
    {
        if (m_edit->charCase() == DbEdit::CharCase::Upper)
            input = input.toUpper();
        else if (m_edit->charCase() == DbEdit::CharCase::Lower)
            input = input.toLower();
        const Field *f = m_edit->field();
        if (!f || m_edit->numerico())
            return Acceptable;
        QString allowed;
        switch (f->dataType()) {
        case FieldType::Integer:
        case FieldType::LargeInt:
            allowed = QStringLiteral("0123456789+-");
            break;
        default:   // amounts and quantities keep what is typed: the rule reads it whole
            return Acceptable;
        }
        for (const QChar c : std::as_const(input))
            if (!allowed.contains(c) && !c.isSpace())
                return Invalid;
        return Acceptable;
    }

private:
    const DbEdit *m_edit;
};

} // namespace

DbEdit::DbEdit(QWidget *parent) : QLineEdit(parent), m_link(new FieldDataLink(this))
{
    setValidator(new FieldInputValidator(this));
    m_link->onDataChange = [this] { load(); };
    m_link->onStateChange = [this] { updateState(); };
    m_link->onUpdateData = [this] {
        if (Field *f = field())
            writeField(*f);
    };
    connect(this, &QLineEdit::textEdited, this, &DbEdit::userEdited);
    load();
    updateState();
}

DbEdit::DbEdit(DataSource *source, const QString &fieldName, QWidget *parent) : DbEdit(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbEdit::setCharCase(CharCase c)
{
    m_charCase = c;
}

QString DbEdit::textForField(const Field &field, bool forTyping) const
{
    return forTyping ? field.asString() : field.displayText();
}

void DbEdit::writeField(Field &field) const
{
    if (numerico()) {
        const std::optional<Money> v = valorOuVazio();
        field.setValue(v ? QVariant(v->toDouble()) : QVariant());
        return;
    }
    field.setAsString(text());
}

QString DbEdit::rotulo() const
{
    if (!m_rotulo.isEmpty())
        return m_rotulo;
    if (QWidget *janela = window())
        for (const QLabel *l : janela->findChildren<QLabel *>())
            if (l->buddy() == this) {
                QString t = l->text();
                t.remove(QLatin1Char('&'));
                t = t.trimmed();
                while (t.endsWith(QLatin1Char(':')))
                    t.chop(1);
                if (!t.isEmpty())
                    return t.trimmed();
            }
    if (const Field *f = field())
        return f->displayLabel();
    return objectName();
}

void DbEdit::setRegraNumero(const RegraNumero &regra)
{
    m_regra = regra;
    updateState();
}

bool DbEdit::numerico() const
{
    if (m_regra)
        return true;
    const Field *f = field();
    return f && (f->dataType() == FieldType::Float || f->dataType() == FieldType::Currency);
}

RegraNumero DbEdit::regraNumero() const
{
    if (m_regra)
        return *m_regra;
    if (const Field *f = field())
        return f->regraNumero();
    return RegraNumero::Moeda();
}

std::optional<Money> DbEdit::valorOuVazio() const
{
    return NumeroDigitadoOuVazio(text(), regraNumero(), rotulo());
}

Money DbEdit::valor() const
{
    return NumeroDigitado(text(), regraNumero(), rotulo());
}

LeituraNumero DbEdit::leitura() const
{
    return LerNumero(text(), regraNumero(), rotulo());
}

std::optional<Money> DbEdit::lerValor()
{
    try {
        return valor();
    } catch (const ValorRecusado &e) {
        Prompt::error(e.message());
        setFocus();
        selectAll();
        return std::nullopt;
    }
}

void DbEdit::setValor(Money valor)
{
    setText(valor.toString(regraNumero().decimais));
}

void DbEdit::mostrarValorDigitado()
{
    // An amount read is shown as a bound one is; a quantity, or a text the rule
    // refuses, stays as typed.
    if (!numerico() || regraNumero().quantidade)
        return;
    const std::optional<Money> v = leitura().valor;
    if (!v)
        return;
    const bool digitado = isModified();
    setValor(*v);
    setModified(digitado);
}

void DbEdit::load()
{
    const Field *f = field();
    m_loading = true;
    if (inputMask().isEmpty()) {
        const int max = f && f->dataType() == FieldType::String && f->size() > 0 ? f->size() : 32767;
        if (maxLength() != max)
            QLineEdit::setMaxLength(max);
    }
    // Plain text to type over while focused; formatted text otherwise. The same
    // text shown again keeps the cursor and the selection where they are.
    const QString texto = f ? textForField(*f, hasFocus() && !m_link->fieldReadOnly()) : QString();
    if (texto != text())
        setText(texto);
    // Out of focus a long value is read from its start.
    if (!hasFocus())
        setCursorPosition(0);
    setModified(false);
    m_loading = false;
}

void DbEdit::updateState()
{
    QLineEdit::setReadOnly(avulso() && entradaAvulsa() ? m_link->readOnly() : m_link->fieldReadOnly());
}

void DbEdit::userEdited()
{
    if (m_loading || avulso())
        return;
    if (!m_link->editing()) {
        const QString typed = text();
        const int pos = cursorPosition();
        if (!m_link->edit()) {
            m_link->reset();
            return;
        }
        // Starting the edit (or inserting into an empty set) reloaded the control.
        m_loading = true;
        setText(typed);
        setCursorPosition(pos);
        m_loading = false;
    }
    m_link->setModified();
}

void DbEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!avulso() && !m_link->modified() && !m_link->fieldReadOnly()) {
        load();
        // Reloading dropped the selection a keyboard entry makes: typing after
        // Tab replaces the value, as in any other edit.
        const Qt::FocusReason r = event->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason)
            selectAll();
    }
}

void DbEdit::focusOutEvent(QFocusEvent *event)
{
    // A pop-up, a context menu or another window taking over does not leave the
    // control: the typing is written later, at the latest before the record posts.
    const bool deixado = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    if (avulso() && deixado)
        mostrarValorDigitado();
    if (!avulso() && deixado) {
        if (!m_link->commit()) {
            QLineEdit::focusOutEvent(event);
            selectAll();
            setFocus();
            return;
        }
        if (!m_link->modified())
            load();
    }
    QLineEdit::focusOutEvent(event);
}

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad's decimal key is the Brazilian decimal separator here.
    if (numerico() && (event->modifiers() & Qt::KeypadModifier)
        && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma || event->key() == Qt::Key_Delete)
        && !event->text().isEmpty() && !isReadOnly()) {
        QKeyEvent virgula(event->type(), Qt::Key_Comma, event->modifiers(), QStringLiteral(","));
        QLineEdit::keyPressEvent(&virgula);
        event->accept();
        return;
    }
    if (avulso()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_link->modified()) {
            m_link->reset();
            selectAll();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_link->commit()) {
            selectAll();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

QRect DbEdit::areaDoTexto() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    // Inside the frame, less the buttons of the field's actions.
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    for (const QToolButton *b : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (!b->isVisibleTo(this))
            continue;
        if (b->geometry().center().x() > r.center().x())
            r.setRight(std::min(r.right(), b->x() - 1));
        else
            r.setLeft(std::max(r.left(), b->geometry().right() + 1));
    }
    return r;
}

QString DbEdit::textoMostrado() const
{
    const QString t = displayText();
    if (hasFocus() || numerico() || echoMode() != QLineEdit::Normal)
        return t;
    // The line edit keeps 2 pixels clear on each side of its text.
    return fontMetrics().elidedText(t, Qt::ElideRight, areaDoTexto().width() - 4);
}

QPoint DbEdit::inicioDoTexto() const
{
    // Placed as the line edit places its own text: 2 pixels in, centred in height.
    const QRect r = areaDoTexto();
    return QPoint(r.x() + 2, r.y() + (r.height() - fontMetrics().height() + 1) / 2);
}

void DbEdit::paintEvent(QPaintEvent *event)
{
    const QString mostrado = textoMostrado();
    m_inicioDesenhado = !m_semReticencias && mostrado != displayText();
    if (!m_inicioDesenhado) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = areaDoTexto();
    const QFontMetrics fm = fontMetrics();
    const QRect linha(inicioDoTexto(), QSize(r.width() - 4, fm.height()));
    p.setClipRect(r);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(linha, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, mostrado);
}

void DbEdit::mousePressEvent(QMouseEvent *event)
{
    // The line edit finds the character under the mouse by the scroll of its own
    // last drawing; over the shortened start it drew none, and may be scrolled to
    // the end. Drawn once from the start, a click or a drag finds what is shown.
    if (m_inicioDesenhado) {
        setCursorPosition(0);
        {
            QScopedValueRollback plano(m_semReticencias, true);
            repaint();
        }
        if (!hasFocus())
            update();
    }
    QLineEdit::mousePressEvent(event);
}

/*
 * Builds a modal memo editor around a DbMemo bound to one data source field. setMemoField binds
 * the field and sets the typing limit. Each textChanged trims typed overflow through limitar and
 * refreshes the count in lSize, and done commits the memo's link before the window closes. Editar
 * is the usual entry point: it builds the window on the stack, retitles the group and colours the
 * text navy before exec. Each show translates, centres and recounts.
 */
#include "core/ui/telamemo.h"

#include "ground/translation.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/placement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
// Light yellow (14811135), the memo's background wherever it is shown.
const QString kFundoMemo = QStringLiteral("DbMemo { background: #FFFFE1; %1}");
} // namespace

TTelaMemo::TTelaMemo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaMemo"));
    setWindowTitle(QStringLiteral("Texto"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    auto *raiz = new QVBoxLayout(this);
    GroupBox = new QGroupBox(QStringLiteral(" Observações "), this);
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    auto *lg = new QVBoxLayout(GroupBox);
    MemoField = new DbMemo(GroupBox);
    MemoField->setObjectName(QStringLiteral("MemoField"));
    MemoField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The %1 slot takes extra style declarations; it is empty here, and Editar fills it with a
    // navy text colour.
    MemoField->setStyleSheet(kFundoMemo.arg(QString()));
    MemoField->setTabChangesFocus(true);
    lg->addWidget(MemoField);
    raiz->addWidget(GroupBox, 1);

    auto *baixo = new QHBoxLayout;
    baixo->addWidget(new QLabel(QStringLiteral("Tamanho:"), this));
    lSize = new QLabel(QStringLiteral("100 caracteres"), this);
    lSize->setObjectName(QStringLiteral("lSize"));
    baixo->addWidget(lSize);
    baixo->addStretch();
    botaoOk = new QPushButton(QStringLiteral("OK"), this);
    botaoOk->setObjectName(QStringLiteral("botaoOk"));
    botaoOk->setDefault(true);
    baixo->addWidget(botaoOk);
    raiz->addLayout(baixo);
    resize(460, 300);

    // After the memo's own handler, which starts the edit and keeps the field's size.
    connect(MemoField, &DbMemo::textChanged, this, [this] {
        // limitar runs first so that the count below shows the text after any cut.
        limitar();
        MemoFieldChange();
    });
    connect(botaoOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TTelaMemo::setMemoField(DataSource *source, const QString &fieldName, int maxLength)
{
    m_maxLength = maxLength;
    MemoField->setFieldName(fieldName);
    MemoField->setDataSource(source);
    // Shows the count for the bound field's text without waiting for the first change.
    MemoFieldChange();
}

void TTelaMemo::setMaxLength(int maxLength)
{
    m_maxLength = maxLength;
}

void TTelaMemo::limitar()
{
    // Only typing is limited: a longer stored text is shown as it is.
    if (m_limitando || m_maxLength <= 0 || !MemoField->link()->modified())
        return;
    const QString texto = MemoField->toPlainText();
    if (texto.size() <= m_maxLength)
        return;
    // What passes the limit is cut where it was typed or pasted.
    m_limitando = true;
    QTextCursor c = MemoField->textCursor();
    const int pos = c.position();
    // The excess just before the cursor is removed: with a limit of 10, 13 characters and the
    // cursor at 8 after a paste, from is 5 and characters 5 to 7 go, leaving 10.
    const int from = std::max(0, pos - int(texto.size() - m_maxLength));
    QString cortado = texto;
    cortado.remove(from, pos - from);
    // When the cursor is nearer the start than the size of the excess, from is clamped at 0 and
    // fewer characters go, so the tail is cut as well: cursor 1 and excess 3 remove one character,
    // then truncate to the limit.
    if (cortado.size() > m_maxLength)
        cortado.truncate(m_maxLength);
    // setPlainText emits textChanged again, which re-enters limitar; m_limitando makes that nested
    // call return at once.
    MemoField->setPlainText(cortado);
    c = MemoField->textCursor();
    // The cursor goes back to where the removed run began, kept within the new text.
    c.setPosition(std::min(from, int(cortado.size())));
    MemoField->setTextCursor(c);
    m_limitando = false;
}

void TTelaMemo::MemoFieldChange()
{
    // QString size counts UTF-16 units, so a character outside the basic plane counts as two.
    lSize->setText(QString::number(MemoField->toPlainText().size()) + QStringLiteral(" caracteres"));
}

void TTelaMemo::Editar(QWidget *parent, const QString &titulo, DataSource *source, const QString &fieldName,
                       int maxLength)
{
    // Built on the stack, so it is freed as soon as exec returns.
    TTelaMemo memo(parent);
    memo.GroupBox->setTitle(titulo);
    memo.setMemoField(source, fieldName, maxLength);
    memo.MemoField->setStyleSheet(kFundoMemo.arg(QStringLiteral("color: navy; ")));
    memo.exec();
}

void TTelaMemo::FormShow()
{
    MemoFieldChange();
}

void TTelaMemo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Translation and centring are repeated on every show, after the base handler has run.
    TraduzirFormularios({this}, ArquivoIdioma.get());
    CentralizarNaTela(this);
    FormShow();
}

void TTelaMemo::done(int r)
{
    // Whatever closes the window, the typing is in the field.
    MemoField->link()->commit();
    QDialog::done(r);
}

#include "platform/keyfilters.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

// Return or the keypad's Enter, with no other modifier.
bool EhEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<const QKeyEvent *>(event);
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
}

// Buttons are built without auto-default, so that Enter in a field never
// presses a dialog's default button; Enter on the button that has the focus
// presses that one, in every window.
class EnterPressionaBotao : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!EhEnter(event))
            return false;
        auto *botao = qobject_cast<QAbstractButton *>(watched);
        // Check boxes and radio buttons are not pressed by Enter.
        if (!botao || !(qobject_cast<QPushButton *>(botao) || qobject_cast<QToolButton *>(botao))
            || botao != QApplication::focusWidget() || !botao->isEnabled() || !botao->isVisible())
            return false;
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())   // holding Enter down presses once
            botao->click();
        return true;
    }
};

void instalarEnterNosBotoes()
{
    QCoreApplication::instance()->installEventFilter(new EnterPressionaBotao(QCoreApplication::instance()));
}

} // namespace

// Every application object of the program and of its tests gets it.
Q_COREAPP_STARTUP_FUNCTION(instalarEnterNosBotoes)

void EnterMudaCampo::instalar(QWidget *controle)
{
    controle->installEventFilter(this);
    // An editable combo's keys reach its line edit.
    if (auto *c = qobject_cast<QComboBox *>(controle); c && c->lineEdit())
        c->lineEdit()->installEventFilter(this);
}

bool EnterMudaCampo::eventFilter(QObject *watched, QEvent *event)
{
    if (!EhEnter(event))
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    if (auto *c = qobject_cast<QComboBox *>(w->parentWidget()); c && c->lineEdit() == w)
        w = c;
    // The window's own focus chain, so a control inside a group box or a page moves on.
    QWidget *proximo = w->nextInFocusChain();
    while (proximo && proximo != w
           && (w->isAncestorOf(proximo) || !(proximo->focusPolicy() & Qt::TabFocus) || !proximo->isEnabled()
               || !proximo->isVisibleTo(w->window())))
        proximo = proximo->nextInFocusChain();
    if (proximo && proximo != w)
        proximo->setFocus(Qt::TabFocusReason);
    return true;
}

void MudarCampoComEnter(QWidget *form)
{
    auto *enter = new EnterMudaCampo(form);
    const QList<QWidget *> controles = form->findChildren<QWidget *>();
    for (QWidget *w : controles)
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            enter->instalar(w);
}

void DescartarTeclas::instalar(QWidget *controle)
{
    controle->installEventFilter(this);
    controle->setContextMenuPolicy(Qt::NoContextMenu);   // no "Colar" either
}

bool DescartarTeclas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        switch (k->key()) {
        case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
        case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
        case Qt::Key_F4:
            return false;
        default:
            break;
        }
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || !k->text().isEmpty()) {
            // Swallowed as an override too, so no shortcut of the window takes it instead.
            event->accept();
            return event->type() == QEvent::KeyPress;
        }
    }
    return false;
}

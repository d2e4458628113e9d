#include "platform/keyfilters.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

void EnterMudaCampo::instalar(QWidget *controle)
{
    controle->installEventFilter(this);
    // An editable combo's keys reach its line edit.
    if (auto *c = qobject_cast<QComboBox *>(controle); c && c->lineEdit())
        c->lineEdit()->installEventFilter(this);
}

bool EnterMudaCampo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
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

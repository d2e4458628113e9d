#pragma once

#include <QObject>

class QWidget;

// Enter on a push or tool button that has the focus presses it, in every window:
// installed on the application object when it is created (keyfilters.cpp).

// Enter (either key) in the given controls moves the focus to the next control
// instead of reaching the control or the window's default button. Leaving the
// control writes what was typed, as any focus change does.
class EnterMudaCampo : public QObject
{
public:
    explicit EnterMudaCampo(QObject *parent) : QObject(parent) {}
    void instalar(QWidget *controle);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// EnterMudaCampo on every line edit, combo box and spin/date edit the form
// holds when called.
void MudarCampoComEnter(QWidget *form);

// Typed characters (and Backspace, Delete, pasting) never reach the given
// controls; moving keys (Tab, arrows, Enter, Escape) still do. For fields
// filled only through a list or a button.
class DescartarTeclas : public QObject
{
public:
    explicit DescartarTeclas(QObject *parent) : QObject(parent) {}
    void instalar(QWidget *controle);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#pragma once
#include <QString>

class QAction;
class QWidget;

// What a window asks of the main window without knowing it: the main window
// implements this and registers itself while it lives. Without one (tests of
// a single window, the program before its main window exists) a caller carries
// on alone: no parent, no command, an empty search.
class Navegacao
{
public:
    // The customer search as typed in the main window.
    struct PesquisaCliente
    {
        QString campo;   // "NOME", "CELULAR", "TELEFONE" or "CODIGO"
        QString texto;
    };

    virtual ~Navegacao() = default;
    // The window modal dialogs sit on when their caller has none.
    virtual QWidget *janela() = 0;
    // A command of the main window's menus by its object name, or null.
    virtual QAction *acao(const QString &nome) const = 0;
    virtual PesquisaCliente pesquisaCliente() const = 0;
};

// The registered main window, or null.
Navegacao *NavegacaoPrincipal();
// Registers `n`; clearing it takes only the one registered (null clears).
void DefinirNavegacao(Navegacao *n);
void RetirarNavegacao(Navegacao *n);

// The main window's widget, or null.
QWidget *JanelaPrincipal();
// The command named `nome`, or null when there is no main window or no such command.
QAction *ComandoPrincipal(const QString &nome);

#include "core/security/loginhook.h"
#include "core/security/logindialog.h"
#include "core/security/session.h"

bool ExecutarLogin(TSegSecurityManager &manager, QWidget *parent)
{
    TSegLoginDlg dialogo;
    dialogo.ConfigurarPadraoPrograma();
    dialogo.setSecurityManager(&manager);
    // "Alterar usuário" offers the name of the last login.
    dialogo.UserName = SessaoAtual().CurrentUser;
    return dialogo.Execute(parent);
}

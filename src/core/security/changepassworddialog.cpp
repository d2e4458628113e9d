/*
 * Runs the change of the logged-in user's password. Executar builds a dialog object with the
 * program's captions and the given manager. Execute refuses without a manager or a login, copies
 * the captions onto a TSegChangePasswordForm and installs its Confirmar callback. That callback
 * checks the current password with the manager, compares the new password with its confirmation
 * and asks ModifyPassword to store it; only a true answer closes the form. The answer is whether
 * the form was accepted, so a cancel after any number of refused tries gives false.
 */
#include "core/security/changepassworddialog.h"
#include "core/security/changepasswordform.h"
#include "core/security/password.h"
#include "core/security/securitymanager.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSegChangePasswordDlg::TSegChangePasswordDlg(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("segChangePasswordDlg1"));
}

void TSegChangePasswordDlg::ConfigurarPadraoPrograma()
{
    TitleCaption = QStringLiteral("Alterar senha");
    CurrentPasswordCaption = QStringLiteral("&Senha atual");
    NewPasswordCaption = QStringLiteral("&Nova senha");
    ConfirmPasswordCaption = QStringLiteral("C&onfirmar senha");
    OKButtonCaption = QStringLiteral("OK");
    CancelButtonCaption = QStringLiteral("Cancelar");
}

bool TSegChangePasswordDlg::Executar(TSegSecurityManager &manager, QWidget *parent)
{
    // A fresh object is built on the stack at each call, so captions set on any other instance
    // never reach this command.
    TSegChangePasswordDlg dialogo;
    dialogo.ConfigurarPadraoPrograma();
    dialogo.setSecurityManager(&manager);
    return dialogo.Execute(parent);
}

bool TSegChangePasswordDlg::Execute(QWidget *parent)
{
    if (!m_securityManager)
        throw ZuvError(QStringLiteral("You must specify a Security Contoller"));
    if (!m_securityManager->LoggedIn()) {
        Prompt::warning(QStringLiteral("Faça login para alterar a senha!"));
        return false;
    }

    TSegChangePasswordForm form(parent);
    form.setWindowTitle(TitleCaption);
    form.labCurrPwd->setText(CurrentPasswordCaption);
    form.labNewPwd->setText(NewPasswordCaption);
    form.labConfirmPwd->setText(ConfirmPasswordCaption);
    form.btnOK->setText(OKButtonCaption);
    form.btnCancel->setText(CancelButtonCaption);
    form.Limpar();

    TSegSecurityManager *manager = m_securityManager;
    // Run by the form's OK; false keeps the form open with what was typed, so the user can correct
    // and retry. A wrong current password selects that edit for retyping, and a ZuvError from the
    // manager is shown as an error instead of leaving the click handler.
    form.Confirmar = [manager](TSegChangePasswordForm &f) {
        QString atual = f.txtCurrentPassword->text();
        QString nova = f.txtNewPassword->text();
        bool gravou = false;
        try {
            if (!manager->CheckPassword(atual)) {
                Prompt::error(QStringLiteral("A senha atual não confere!"));
                f.txtCurrentPassword->selectAll();
                f.txtCurrentPassword->setFocus();
            } else if (nova.isEmpty() || nova != f.txtConfirmPassword->text()) {
                Prompt::error(QStringLiteral("Senhas não conferem!"));
            } else {
                gravou = manager->ModifyPassword(nova);
                if (!gravou)
                    Prompt::error(QStringLiteral("Usuário não encontrado!"));
            }
        } catch (const ZuvError &e) {
            Prompt::error(e.message());
        }
        // Reached after every outcome caught above, so both typed passwords go through
        // Senhas::Apagar whether or not the change was stored.
        Senhas::Apagar(atual);
        Senhas::Apagar(nova);
        return gravou;
    };
    const bool ok = form.exec() == QDialog::Accepted;
    // Empties the three edits again once the form has closed, on OK and on cancel alike.
    form.Limpar();
    return ok;
}

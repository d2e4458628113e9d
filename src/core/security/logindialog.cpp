/*
 * Shows the login window up to Retries times, passing each confirmed name and password to the
 * security manager's Login and stopping on the first success. Cancel ends the loop at once and
 * returns false. Hooks run before and after each attempt, and the typed password is wiped both
 * after use and when the window ends.
 */
#include "core/security/logindialog.h"
#include "core/security/loginform.h"
#include "core/security/password.h"
#include "core/security/securitymanager.h"
#include "ground/zuverror.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtGlobal>

TSegLoginDlg::TSegLoginDlg(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("segLoginDlg1"));
}

QString TSegLoginDlg::ReadWindowsUserName()
{
    // Reads USER, then LOGNAME, the variables set on Unix-like systems.
    QString nome = qEnvironmentVariable("USER");
    if (nome.isEmpty())
        nome = qEnvironmentVariable("LOGNAME");
    return nome.trimmed();
}

void TSegLoginDlg::ConfigurarPadraoPrograma()
{
    UseWindowsUserName = false;
    TitleCaption = QStringLiteral("Controle de Acesso");
    UsernameCaption = QStringLiteral("Usuário:");
    PasswordCaption = QStringLiteral("Senha:");
    LoginButtonCaption = QStringLiteral("Login");
    CancelButtonCaption = QStringLiteral("Cancelar");
    Retries = 3;
}

bool TSegLoginDlg::Execute(QWidget *parent)
{
    // Because the loop is do-while, the window appears once even when Retries is 0 or less.
    m_tryNumber = 1;
    bool resultado = false;
    if (!m_securityManager)
        throw ZuvError(QStringLiteral("You must specify a Security Contoller"));

    TSegLoginForm form(parent);
    form.setWindowTitle(TitleCaption);
    form.labUsername->setText(UsernameCaption);
    form.labPassword->setText(PasswordCaption);
    form.btnLogin->setText(LoginButtonCaption);
    form.btnCancel->setText(CancelButtonCaption);

    if (UseWindowsUserName && UserName.isEmpty())
        UserName = ReadWindowsUserName();
    if (!UserName.isEmpty()) {
        form.txtUsername->setText(UserName);
        form.txtPassword->setFocus();
    }

    do {
        if (form.exec() == QDialog::Accepted) {
            UserName = form.txtUsername->text();
            if (OnBeforeLoginAttempt)
                OnBeforeLoginAttempt(*this);
            // Sends the try number and the tries left: with Retries 3, the first attempt sends 1
            // and 2.
            m_securityManager->setLoginTry(m_tryNumber, Retries - m_tryNumber);
            QString senha = form.txtPassword->text();
            resultado = m_securityManager->Login(UserName, senha);
            // The local copy of the password is wiped once Login has used it.
            Senhas::Apagar(senha);
        } else {
            // Pushing the counter past Retries ends the loop after this pass; the after-attempt
            // hook still runs.
            m_tryNumber = Retries + 1;
        }
        if (OnAfterLoginAttempt)
            OnAfterLoginAttempt(*this);
        ++m_tryNumber;
    } while (!resultado && m_tryNumber <= Retries);

    // The typed password does not outlive the window.
    form.txtPassword->clear();
    return resultado;
}

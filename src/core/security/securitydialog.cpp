/*
 * Runs the users-and-permissions window for one opening. Executar builds a dialog object with the
 * program's captions, points it at the manager and calls Execute. Execute checks for a manager and
 * an administrator, then sets up TfrmPermissionsDlg from the flags, captions and stored sizes. It
 * also forwards the form's user events to this object's callbacks. Size and panel width are copied
 * back only when the form is accepted.
 */
#include "core/security/securitydialog.h"
#include "core/security/admincheck.h"
#include "core/security/permissionsform.h"
#include "ground/zuverror.h"

#include <QPushButton>
#include <QTabWidget>

TSegSecurityDlg::TSegSecurityDlg(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("segSecurityDlg1"));
}

void TSegSecurityDlg::ConfigurarPadraoPrograma()
{
    CanAddUser = CanDeleteUser = CanEditUser = true;
    FormCaption = QStringLiteral("Configurações de segurança");
    UsersCaption = QStringLiteral("Usuários");
}

bool TSegSecurityDlg::Executar(TSegSecurityManager &manager, QWidget *parent)
{
    // A new object on each call, so it starts from the default 560 by 400 size and a 240 panel.
    TSegSecurityDlg dialogo;
    dialogo.ConfigurarPadraoPrograma();
    dialogo.setSecurityManager(&manager);
    return dialogo.Execute(parent);
}

bool TSegSecurityDlg::Execute(QWidget *parent)
{
    if (!m_securityManager)
        throw ZuvError(QStringLiteral("You must specify a Security Contoller"));
    if (!VerificaAdministrador())
        return false;

    TfrmPermissionsDlg form(parent);
    // repassar adapts a callback that takes this object into the name-only callback the form
    // expects. The callback is captured by value, so a later change to OnUserAdded and the others
    // doesn't reach a form already set up. An empty callback is skipped.
    auto repassar = [this](const std::function<void(TSegSecurityDlg &, const QString &)> &evento) {
        return [this, evento](const QString &nome) {
            if (evento)
                evento(*this, nome);
        };
    };
    form.OnUserAdded = repassar(OnUserAdded);
    form.OnUserDeleted = repassar(OnUserDeleted);
    form.OnUserEdited = repassar(OnUserEdited);
    form.setWindowTitle(FormCaption);
    form.pcPermissions->setTabText(form.pcPermissions->indexOf(form.tsUsers), UsersCaption);
    form.SecurityManager = m_securityManager;
    form.resize(m_width, m_height);
    form.setLarguraPainel(m_panelWidth);
    form.btnAddUser->setEnabled(CanAddUser);
    form.AdicionarUsuario1->setEnabled(CanAddUser);
    form.btnDeleteUser->setEnabled(CanDeleteUser);
    form.btnEditUser->setEnabled(CanEditUser);
    form.EditarUsuarios1->setEnabled(CanEditUser);

    // A cancelled or closed form leaves the stored sizes as they were.
    if (form.exec() != QDialog::Accepted)
        return false;
    m_width = form.width();
    m_height = form.height();
    m_panelWidth = form.LarguraPainel();
    return true;
}

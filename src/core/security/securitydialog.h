#pragma once
#include "core/security/securitymanager.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// Opens the users and permissions window (TfrmPermissionsDlg) for an
// administrator, and keeps its size between openings.
class TSegSecurityDlg : public QObject
{
    Q_OBJECT
public:
    explicit TSegSecurityDlg(QObject *parent = nullptr);

    TSegSecurityManager *SecurityManager() const { return m_securityManager; }
    void setSecurityManager(TSegSecurityManager *manager) { m_securityManager = manager; }

    bool CanAddUser = true;
    bool CanDeleteUser = true;
    bool CanEditUser = true;
    QString FormCaption = QStringLiteral("Security Settings");
    QString UsersCaption = QStringLiteral("Users");
    std::function<void(TSegSecurityDlg &, const QString &name)> OnUserAdded, OnUserDeleted, OnUserEdited;

    // The main window's captions.
    void ConfigurarPadraoPrograma();

    // True when the window was closed with "Fechar". Someone logged in who is
    // not an administrator is refused (VerificaAdministrador). Without a
    // manager: ZuvError.
    bool Execute(QWidget *parent = nullptr);

    // The main window's command "Controle de Usuários e Senhas".
    static bool Executar(TSegSecurityManager &manager, QWidget *parent);

private:
    QPointer<TSegSecurityManager> m_securityManager;
    int m_width = 560;
    int m_height = 400;
    int m_panelWidth = 240;
};

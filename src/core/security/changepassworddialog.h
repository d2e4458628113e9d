#pragma once
#include "core/security/securitymanager.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Changes the logged-in user's password: the current one is typed and checked
// against the stored one, the new one typed twice.
class TSegChangePasswordDlg : public QObject
{
    Q_OBJECT
public:
    explicit TSegChangePasswordDlg(QObject *parent = nullptr);

    TSegSecurityManager *SecurityManager() const { return m_securityManager; }
    void setSecurityManager(TSegSecurityManager *manager) { m_securityManager = manager; }

    QString TitleCaption = QStringLiteral("Change Password");
    QString CurrentPasswordCaption = QStringLiteral("&Current password:");
    QString NewPasswordCaption = QStringLiteral("&New password:");
    QString ConfirmPasswordCaption = QStringLiteral("C&onfirm password");
    QString OKButtonCaption = QStringLiteral("OK");
    QString CancelButtonCaption = QStringLiteral("Cancel");

    // The main window's captions.
    void ConfigurarPadraoPrograma();

    // True when a new password was stored. Nobody logged in: the warning
    // "Faça login para alterar a senha!". Without a manager: ZuvError.
    bool Execute(QWidget *parent = nullptr);

    // The main window's command "Alterar senha".
    static bool Executar(TSegSecurityManager &manager, QWidget *parent);

private:
    QPointer<TSegSecurityManager> m_securityManager;
};

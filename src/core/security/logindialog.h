#pragma once
#include "core/security/securitymanager.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class TSegLoginForm;

// Runs the login window until a login succeeds, the tries run out or the user
// cancels. Each attempt goes through the security manager, whose failure event
// tells the user before the window comes back.
class TSegLoginDlg : public QObject
{
    Q_OBJECT
public:
    explicit TSegLoginDlg(QObject *parent = nullptr);

    TSegSecurityManager *SecurityManager() const { return m_securityManager; }
    void setSecurityManager(TSegSecurityManager *manager) { m_securityManager = manager; }

    bool UseWindowsUserName = true;
    QString TitleCaption = QStringLiteral("Login");
    QString UsernameCaption = QStringLiteral("Username:");
    QString PasswordCaption = QStringLiteral("Password:");
    QString LoginButtonCaption = QStringLiteral("Login");
    QString CancelButtonCaption = QStringLiteral("Cancel");
    int Retries = 3;
    std::function<void(TSegLoginDlg &)> OnBeforeLoginAttempt;
    std::function<void(TSegLoginDlg &)> OnAfterLoginAttempt;

    // The user name of the last confirmed attempt; put into the window next time.
    QString UserName;
    int CurrentTry() const { return m_tryNumber; }
    int TriesRemaining() const { return Retries - m_tryNumber; }

    // The name of the user logged on to the system; empty when it cannot be read.
    static QString ReadWindowsUserName();

    // The main window's settings: Portuguese captions, no system user name.
    void ConfigurarPadraoPrograma();

    // True when a login succeeded. Without a security manager: ZuvError.
    bool Execute(QWidget *parent = nullptr);

private:
    QPointer<TSegSecurityManager> m_securityManager;
    int m_tryNumber = 1;
};

#pragma once
#include "core/security/bindary.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

// Logs users in against the users table and keeps the program's one session
// (core/security/session.h) up to date. The main window owns the instance
// `segSecurityManager1`; the login dialog drives it through Login().
//
// The user row and the grants are read fresh at every attempt. A failed attempt
// leaves the session as it was. No typed password is kept once Login returns.
class TSegSecurityManager : public QObject
{
    Q_OBJECT
public:
    using Event = std::function<void(TSegSecurityManager &)>;
    using UserEvent = std::function<void(TSegSecurityManager &, const QString &userName)>;

    // An empty connection name means the main data module's connection.
    explicit TSegSecurityManager(const QString &connectionName = QString(), QObject *parent = nullptr);
    ~TSegSecurityManager() override;

    void setConnectionName(const QString &name);

    // One login attempt; true when the user was found, the password matched and
    // the account is enabled. On success the session is replaced, the login is
    // stamped, every attached policy is applied and OnSuccessfulLogin fires.
    bool Login(const QString &userName, const QString &password);

    // Re-reads the logged-in user's grants into the session (after grants change).
    void LoadCurrentPermissions();

    // The logged-in user's grants hold this name (letter case ignored).
    bool HasPermission(const QString &permission) const;

    // Whether the password is the logged-in user's current one (read fresh).
    bool CheckPassword(const QString &password) const;
    // Stores a new password for the logged-in user; false when nobody is logged
    // in or the user no longer exists. An empty password is refused (ZuvError).
    bool ModifyPassword(const QString &newPassword);

    // Form policies register here; each must have an invokable Apply().
    // A null object is ignored; a destroyed one drops out by itself.
    void Attach(QObject *policy);
    void Detach(QObject *policy);
    int PolicyCount() const;

    // Read from the session.
    bool LoggedIn() const;
    QString CurrentUser() const;
    QString UserName() const;
    bool IsAdmin() const;
    int LevelNumber() const;
    QStringList CurrentPermissions() const;

    // Read by form policies when they load.
    bool Active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    static QString Version() { return QStringLiteral("2.4.3.1"); }

    // Set by the login dialog before each attempt.
    void setLoginTry(int tryNumber, int triesRemaining);
    int LoginTryNumber() const { return m_tryNumber; }
    int LoginTriesRemaining() const { return m_triesRemaining; }

    TSegUserBindary &UserBindary() { return m_users; }
    TSegGroupBindary &GroupBindary() { return m_groups; }
    TSegPermissionBindary &PermissionBindary() { return m_permissions; }

    // Events. OnFailedLoginDetail and OnDisabledLogin get the typed user name only.
    Event OnBeforeLogin;
    Event OnSuccessfulLogin;
    Event OnFailedLogin;
    UserEvent OnFailedLoginDetail;
    UserEvent OnDisabledLogin;

private:
    QStringList lerPermissoes(const QString &loginName) const;
    void aplicarPoliticas();
    void FireFailedLogin(const QString &userName);

    TSegUserBindary m_users;
    TSegGroupBindary m_groups;
    TSegPermissionBindary m_permissions;
    QList<QPointer<QObject>> m_policies;
    bool m_active = true;
    int m_tryNumber = 0;
    int m_triesRemaining = 0;
};

#pragma once
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// Storage of the security system: users, groups, their grants and the form
// policies, in the tables USERS, USERACCESS, GROUPS, GROUPACCESS, GROUPMEMBERS
// and PERMISSIONS. Every operation runs fixed SQL with bound values on a named
// connection and reads fresh rows, so a change made on another workstation is
// seen at once. Rows are joined by name; names are compared without regard to
// case. Validation failures throw ZuvError with the text to show the user.

struct SegUsuario
{
    int UserId = 0;
    QString LoginName;      // stored upper case
    QString FullName;
    bool Enabled = true;    // ENABLED exactly "True"
    bool Admin = false;     // ADM exactly "True"
    QString Nivel = QStringLiteral("5"); // access level "1".."5", as stored
    QDateTime LastAccess;
    QTime LastAccTime;
    QDateTime CreatedDate;
    QTime CreatedTime;
    int AccessCount = 0;
    bool HasPassword = false; // a non-empty PWD is stored (the value itself is never handed out)
};

struct SegGrupo
{
    int GroupId = 0;
    QString GroupName;
    QString Description;
};

struct SegPolitica
{
    QString Permission;
    QString Items;      // comma text of component names
    int Action = 0;     // 0 disable, 1 hide, 2 custom, 3 read-only
    QString FormName;
};

// Common part: the connection the binding works on.
class TSegBindary
{
public:
    // An empty name means the main data module's connection.
    explicit TSegBindary(const QString &connectionName = QString());
    virtual ~TSegBindary() = default;

    void setConnectionName(const QString &name);
    QString connectionName() const;

    static constexpr int MaxLoginName = 20;   // the columns that stamp a user are 20 wide
    static constexpr int MaxName = 40;        // group, permission and form names

protected:
    QSqlDatabase db() const;
    // Login names as stored: trimmed, upper case by the Brazilian rules.
    static QString nomeUsuario(const QString &nome);

private:
    QString m_connection;
};

class TSegUserAccessBindary : public TSegBindary
{
public:
    using TSegBindary::TSegBindary;

    bool HasUserAccess(const QString &userName, const QString &permission) const;
    // False when the pair already exists (in any letter case).
    bool AddUserAccess(const QString &userName, const QString &permission);
    // False when the pair does not exist.
    bool RemoveUserAccess(const QString &userName, const QString &permission);
    // The grants of one user, in the order they were given.
    QStringList UserAccess(const QString &userName) const;
};

// What the login reads about a candidate user; the stored password value stays
// between the binding and the manager.
struct SegCredencial
{
    SegUsuario usuario;
    QString pwd;
};

class TSegUserBindary : public TSegBindary
{
public:
    explicit TSegUserBindary(const QString &connectionName = QString());

    void setConnectionName(const QString &name);
    TSegUserAccessBindary &UserPermissions() { return m_access; }

    // The user of that login name (case-insensitive); empty also on a database error.
    std::optional<SegUsuario> Locate(const QString &loginName) const;
    std::optional<SegUsuario> UserById(int userId) const;
    QList<SegUsuario> Users() const;

    // Creates a user (name upper-cased, password hashed, access count 0, created
    // now); answers the new USERID.
    int AddUser(const SegUsuario &usuario, const QString &senha);
    // Writes the user with that UserId. An empty password keeps the stored one.
    // A new login name is carried into the user's grants and memberships.
    void UpdateUser(const SegUsuario &usuario, const QString &novaSenha = QString());
    // Removes the user with its grants and memberships.
    void DeleteUser(int userId);
    // Stores a new password (hashed); false when the user does not exist.
    bool ChangePassword(int userId, const QString &novaSenha);

    // Stamps a login: date, time and the access count plus one, in one statement.
    // Failures are swallowed (the login stands); answers whether it was written.
    bool UpdateLogin(int userId);

    // Whether an enabled administrator with a password exists (passwords can be
    // switched on only then).
    bool ExisteAdministradorComSenha() const;

    // For the login: every user of that name (case-insensitive), the exact
    // spelling first. Throws DbError.
    QList<SegCredencial> Credenciais(const QString &loginName) const;
    // Replaces a stored value by a new one only while it is still the old one.
    bool TrocarValorSenha(int userId, const QString &antigo, const QString &novo);

private:
    void validar(const SegUsuario &usuario, int ignorarUserId) const;

    TSegUserAccessBindary m_access;
};

class TSegGroupAccessBindary : public TSegBindary
{
public:
    using TSegBindary::TSegBindary;

    bool HasGroupAccess(const QString &group, const QString &permission) const;
    bool AddGroupAccess(const QString &group, const QString &permission);
    bool RemoveGroupAccess(const QString &group, const QString &permission);
    QStringList GroupAccess(const QString &group) const;
};

class TSegGroupMembershipBindary : public TSegBindary
{
public:
    using TSegBindary::TSegBindary;

    // Whether the user belongs to the group (both names case-insensitive).
    bool Locate(const QString &userName, const QString &groupName) const;
    bool AddUserToGroup(const QString &userName, const QString &groupName);
    bool RemoveUserFromGroup(const QString &userName, const QString &groupName);
    QStringList Members(const QString &groupName) const;
};

class TSegGroupBindary : public TSegBindary
{
public:
    explicit TSegGroupBindary(const QString &connectionName = QString());

    void setConnectionName(const QString &name);
    TSegGroupAccessBindary &GroupPermissions() { return m_access; }
    TSegGroupMembershipBindary &GroupMembershipBindary() { return m_membership; }

    std::optional<SegGrupo> Locate(const QString &groupName) const;
    QList<SegGrupo> Groups() const;
    int AddGroup(const SegGrupo &grupo);
    // A new name is carried into the group's grants and memberships.
    void UpdateGroup(const SegGrupo &grupo);
    // Removes the group with its grants and memberships.
    void DeleteGroup(int groupId);

private:
    void validar(const SegGrupo &grupo) const;

    TSegGroupAccessBindary m_access;
    TSegGroupMembershipBindary m_membership;
};

// Form policies, one row per policy name (psForm) or per policy name and form
// (psTable, the main window's choice).
class TSegPermissionBindary : public TSegBindary
{
public:
    enum TSegPermissionStorage { psForm = 0, psTable = 1 };
    using TSegBindary::TSegBindary;

    TSegPermissionStorage Storage() const { return m_storage; }
    void setStorage(TSegPermissionStorage s) { m_storage = s; }
    // The form name of the last add or update (the second half of the key with psTable).
    QString FormName() const { return m_formName; }

    bool HasAccess(const QString &permission) const;
    // Updates the policy when it exists, else adds it; true.
    bool AddPermission(const QString &permission, const QString &items, const QString &formName, int action);
    // False when the policy does not exist.
    bool UpdatePermission(const QString &permission, const QString &items, const QString &formName, int action);
    // Deletes the policy of that form; false when there is none.
    bool RemovePermission(const QString &permission, const QString &formName);
    QList<SegPolitica> Policies(const QString &formName) const;
    // Every policy name once: the permissions that can be granted.
    QStringList PermissionNames() const;

private:
    void gravar(const QString &permission, const QString &items, const QString &formName, int action, bool existe);

    TSegPermissionStorage m_storage = psForm;
    QString m_formName;
};

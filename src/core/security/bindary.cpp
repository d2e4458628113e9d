/*
 * Implements the connection handling shared by the security bindings and the user grant, group
 * grant and membership tables. Each lookup trims and upper-cases its names and compares them with
 * UPPER(column), so letter case never matters. Lookups and removals refuse blank or over-long
 * names before any query, and the existence checks turn a DbError into false. Each add runs its
 * duplicate check and its insert in one Sql::transacao. Adds store the user name upper-cased, but
 * keep the permission and group name as typed.
 */
#include "core/security/bindary.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/zuverror.h"

#include <QLocale>

namespace {

// Trims, then upper-cases by the Brazilian Portuguese locale rules; every value bound against an
// UPPER(column) comparison in this file passes through here, directly or through nomeUsuario.
QString maiuscula(const QString &s)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(s.trimmed());
}

// A value longer than its column cannot be stored, so it cannot be found either
// (and Firebird would answer a comparison with it by a truncation error).
bool cabe(const QString &s, int tamanho = TSegBindary::MaxName)
{
    // Empty counts as not fitting too, so a blank name answers false or an empty list with no
    // query; e.g. a 41-character permission fails against the default width of 40.
    return !s.isEmpty() && s.size() <= tamanho;
}

bool existe(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    // Any positive count means present, so duplicate rows left in older data still answer true.
    return Sql::scalar(db, sql, params).toInt() > 0;
}

} // namespace

// An empty name is kept as given and resolved later by connectionName().
TSegBindary::TSegBindary(const QString &connectionName) : m_connection(connectionName) {}

void TSegBindary::setConnectionName(const QString &name)
{
    m_connection = name;
}

QString TSegBindary::connectionName() const
{
    // Resolved on each call, so an empty name always follows the main data module's connection
    // name.
    return m_connection.isEmpty() ? QString::fromLatin1(TdmZUV::ConnectionName) : m_connection;
}

QSqlDatabase TSegBindary::db() const
{
    // Passes open = false, so the named connection is returned as it stands and is not opened
    // here.
    return QSqlDatabase::database(connectionName(), false);
}

QString TSegBindary::nomeUsuario(const QString &nome)
{
    // Same normalization as maiuscula; the width of the name is not checked here.
    return maiuscula(nome);
}

// --- user grants -------------------------------------------------------------

static const char *kTemAcessoUsuario =
    "SELECT COUNT(*) FROM USERACCESS WHERE UPPER(USERNAME) = ? AND UPPER(PERMISSION) = ?";

bool TSegUserAccessBindary::HasUserAccess(const QString &userName, const QString &permission) const
{
    // Both sides are upper-cased to match the UPPER() on both columns in kTemAcessoUsuario.
    const QString u = nomeUsuario(userName), p = maiuscula(permission);
    // User names are checked against the default width of 40, not MaxLoginName.
    if (!cabe(u) || !cabe(p))
        return false;
    // A database error reads as no access instead of reaching the caller.
    try {
        return existe(db(), QString::fromLatin1(kTemAcessoUsuario), {u, p});
    } catch (const DbError &) {
        return false;
    }
}

bool TSegUserAccessBindary::AddUserAccess(const QString &userName, const QString &permission)
{
    // Only the user name is upper-cased for storage; the permission keeps its spelling, and only
    // the duplicate check upper-cases it.
    const QString u = nomeUsuario(userName), p = permission.trimmed();
    if (u.isEmpty() || p.isEmpty())
        return false;
    // The duplicate check and the insert share one transaction. Returning false means the pair
    // already exists, in any letter case, and nothing is written.
    return Sql::transacao(db(), [&] {
        if (existe(db(), QString::fromLatin1(kTemAcessoUsuario), {u, maiuscula(p)}))
            return false;
        Sql::exec(db(), QStringLiteral("INSERT INTO USERACCESS (USERNAME, PERMISSION) VALUES (?, ?)"), {u, p});
        return true;
    });
}

bool TSegUserAccessBindary::RemoveUserAccess(const QString &userName, const QString &permission)
{
    const QString u = nomeUsuario(userName), p = maiuscula(permission);
    if (!cabe(u) || !cabe(p))
        return false;
    // Deletes every row that matches in any case; true when at least one row went.
    return Sql::exec(db(), QStringLiteral("DELETE FROM USERACCESS WHERE UPPER(USERNAME) = ? AND UPPER(PERMISSION) = ?"),
                     {u, p}) > 0;
}

QStringList TSegUserAccessBindary::UserAccess(const QString &userName) const
{
    const QString u = nomeUsuario(userName);
    QStringList out;
    if (!cabe(u))
        return out;
    // ORDER BY ID gives the grants in the order they were inserted. Database errors are not caught
    // here.
    for (const auto &r : Sql::rows(db(), QStringLiteral("SELECT PERMISSION FROM USERACCESS WHERE UPPER(USERNAME) = ? ORDER BY ID"), {u}))
        out << r[0].toString();
    return out;
}

// --- group grants --------------------------------------------------------------

static const char *kTemAcessoGrupo =
    "SELECT COUNT(*) FROM GROUPACCESS WHERE UPPER(GROUPNAME) = ? AND UPPER(PERMISSION) = ?";

bool TSegGroupAccessBindary::HasGroupAccess(const QString &group, const QString &permission) const
{
    const QString g = maiuscula(group), p = maiuscula(permission);
    if (!cabe(g) || !cabe(p))
        return false;
    try {
        return existe(db(), QString::fromLatin1(kTemAcessoGrupo), {g, p});
    } catch (const DbError &) {
        return false;
    }
}

bool TSegGroupAccessBindary::AddGroupAccess(const QString &group, const QString &permission)
{
    // The group name is stored trimmed but as typed, unlike user names, which are upper-cased.
    const QString g = group.trimmed(), p = permission.trimmed();
    if (g.isEmpty() || p.isEmpty())
        return false;
    // Same check-then-insert transaction as AddUserAccess; false when the pair exists in any
    // letter case.
    return Sql::transacao(db(), [&] {
        if (existe(db(), QString::fromLatin1(kTemAcessoGrupo), {maiuscula(g), maiuscula(p)}))
            return false;
        Sql::exec(db(), QStringLiteral("INSERT INTO GROUPACCESS (GROUPNAME, PERMISSION) VALUES (?, ?)"), {g, p});
        return true;
    });
}

bool TSegGroupAccessBindary::RemoveGroupAccess(const QString &group, const QString &permission)
{
    const QString g = maiuscula(group), p = maiuscula(permission);
    if (!cabe(g) || !cabe(p))
        return false;
    return Sql::exec(db(), QStringLiteral("DELETE FROM GROUPACCESS WHERE UPPER(GROUPNAME) = ? AND UPPER(PERMISSION) = ?"),
                     {g, p}) > 0;
}

QStringList TSegGroupAccessBindary::GroupAccess(const QString &group) const
{
    const QString g = maiuscula(group);
    QStringList out;
    if (!cabe(g))
        return out;
    // No ORDER BY, so the order of the grants is whatever the server returns.
    for (const auto &r : Sql::rows(db(), QStringLiteral("SELECT PERMISSION FROM GROUPACCESS WHERE UPPER(GROUPNAME) = ?"), {g}))
        out << r[0].toString();
    return out;
}

// --- membership ------------------------------------------------------------------

static const char *kMembro = "SELECT COUNT(*) FROM GROUPMEMBERS WHERE UPPER(USERNAME) = ? AND UPPER(GROUPNAME) = ?";

bool TSegGroupMembershipBindary::Locate(const QString &userName, const QString &groupName) const
{
    // The user name is upper-cased through nomeUsuario and the group name through maiuscula; both
    // are compared with UPPER() on the column.
    const QString u = nomeUsuario(userName), g = maiuscula(groupName);
    if (!cabe(u) || !cabe(g))
        return false;
    try {
        return existe(db(), QString::fromLatin1(kMembro), {u, g});
    } catch (const DbError &) {
        return false;
    }
}

bool TSegGroupMembershipBindary::AddUserToGroup(const QString &userName, const QString &groupName)
{
    // The user is stored upper-cased and the group as typed; the duplicate check upper-cases both.
    const QString u = nomeUsuario(userName), g = groupName.trimmed();
    if (u.isEmpty() || g.isEmpty())
        return false;
    return Sql::transacao(db(), [&] {
        if (existe(db(), QString::fromLatin1(kMembro), {u, maiuscula(g)}))
            return false;
        Sql::exec(db(), QStringLiteral("INSERT INTO GROUPMEMBERS (USERNAME, GROUPNAME) VALUES (?, ?)"), {u, g});
        return true;
    });
}

bool TSegGroupMembershipBindary::RemoveUserFromGroup(const QString &userName, const QString &groupName)
{
    const QString u = nomeUsuario(userName), g = maiuscula(groupName);
    if (!cabe(u) || !cabe(g))
        return false;
    return Sql::exec(db(), QStringLiteral("DELETE FROM GROUPMEMBERS WHERE UPPER(USERNAME) = ? AND UPPER(GROUPNAME) = ?"),
                     {u, g}) > 0;
}

QStringList TSegGroupMembershipBindary::Members(const QString &groupName) const
{
    const QString g = maiuscula(groupName);
    QStringList out;
    if (!cabe(g))
        return out;
    // Names come back spelled as stored, which for rows from older data may not be upper case.
    for (const auto &r : Sql::rows(db(), QStringLiteral("SELECT USERNAME FROM GROUPMEMBERS WHERE UPPER(GROUPNAME) = ?"), {g}))
        out << r[0].toString();
    return out;
}

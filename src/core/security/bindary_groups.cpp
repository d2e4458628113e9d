/*
 * Keeps group records in GROUPS, keyed by GROUPID values drawn from the generator GEN_GROUPID.
 * Grants and memberships refer to a group by name, so renaming or deleting a group also updates or
 * removes its rows in GROUPACCESS and GROUPMEMBERS. This happens only when no other group row
 * still has the old name in any case. validar throws ZuvError for a blank, over-long or duplicate
 * name before anything is written. setConnectionName keeps the group, grant and membership
 * bindings on one connection.
 */
#include "core/security/bindary.h"
#include "ground/sql.h"
#include "ground/zuverror.h"

namespace {

SegGrupo lerGrupo(const QVariantList &r)
{
    // The indexes follow the column order of the SELECT lists in this file: GROUPID, GROUPNAME,
    // DESCRIPTION.
    return SegGrupo{r[0].toInt(), r[1].toString(), r[2].toString()};
}

QString chave(const QString &nome)
{
    // Plain QString::toUpper, not the locale-aware upper-casing used in bindary.cpp.
    return nome.trimmed().toUpper();
}

int homonimos(const QSqlDatabase &db, const QString &nome, int groupId)
{
    // Counts other groups with this name in any case; AddGroup passes -1 so that no existing group
    // is left out of the count.
    return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM GROUPS WHERE UPPER(GROUPNAME) = ? AND GROUPID <> ?"),
                       {chave(nome), groupId}).toInt();
}

} // namespace

TSegGroupBindary::TSegGroupBindary(const QString &connectionName)
    : TSegBindary(connectionName), m_access(connectionName), m_membership(connectionName) {}

void TSegGroupBindary::setConnectionName(const QString &name)
{
    TSegBindary::setConnectionName(name);
    m_access.setConnectionName(name);
    m_membership.setConnectionName(name);
}

std::optional<SegGrupo> TSegGroupBindary::Locate(const QString &groupName) const
{
    const QString g = chave(groupName);
    // The same limits as validar: blank or longer than MaxName returns empty without a query.
    if (g.isEmpty() || g.size() > MaxName)
        return std::nullopt;
    try {
        // ORDER BY GROUPID: when older data holds the same name twice, the lowest id wins.
        const auto r = Sql::rows(db(), QStringLiteral("SELECT GROUPID, GROUPNAME, DESCRIPTION FROM GROUPS "
                                                      "WHERE UPPER(GROUPNAME) = ? ORDER BY GROUPID"), {g});
        if (!r.isEmpty())
            return lerGrupo(r.first());
    } catch (const DbError &) {
    }
    return std::nullopt;
}

QList<SegGrupo> TSegGroupBindary::Groups() const
{
    QList<SegGrupo> out;
    // Unlike Locate, a database error propagates to the caller here.
    for (const auto &r : Sql::rows(db(), QStringLiteral("SELECT GROUPID, GROUPNAME, DESCRIPTION FROM GROUPS ORDER BY GROUPID")))
        out << lerGrupo(r);
    return out;
}

void TSegGroupBindary::validar(const SegGrupo &grupo) const
{
    const QString nome = grupo.GroupName.trimmed();
    if (nome.isEmpty())
        throw ZuvError(QStringLiteral("Informe o nome do grupo!"));
    if (nome.size() > MaxName)
        throw ZuvError(QStringLiteral("O nome do grupo deve ter no máximo %1 caracteres!").arg(MaxName));
    if (grupo.Description.trimmed().size() > 100)
        throw ZuvError(QStringLiteral("A descrição do grupo deve ter no máximo 100 caracteres!"));
    // The name check runs outside the insert's transaction.
    if (homonimos(db(), nome, grupo.GroupId) > 0)
        throw ZuvError(QStringLiteral("Já existe um grupo com o nome %1!").arg(nome));
}

int TSegGroupBindary::AddGroup(const SegGrupo &grupo)
{
    SegGrupo novo = grupo;
    // Forces -1 so that the duplicate check counts every existing group, whatever id the caller
    // left in.
    novo.GroupId = -1;
    validar(novo);
    return Sql::transacao(db(), [&] {
        // Firebird generator values are not given back on rollback, so a failed insert leaves a
        // gap in the ids.
        const int id = Sql::scalar(db(), QStringLiteral("SELECT GEN_ID(GEN_GROUPID, 1) FROM RDB$DATABASE")).toInt();
        Sql::exec(db(), QStringLiteral("INSERT INTO GROUPS (GROUPID, GROUPNAME, DESCRIPTION) VALUES (?, ?, ?)"),
                  {id, grupo.GroupName.trimmed(), grupo.Description.trimmed()});
        return id;
    });
}

void TSegGroupBindary::UpdateGroup(const SegGrupo &grupo)
{
    // Read before validation, so a row deleted elsewhere gets its own message, and the old name is
    // known for carrying over.
    const auto r = Sql::rows(db(), QStringLiteral("SELECT GROUPNAME FROM GROUPS WHERE GROUPID = ?"), {grupo.GroupId});
    if (r.isEmpty())
        throw ZuvError(QStringLiteral("O grupo foi excluído por outra estação."));
    validar(grupo);
    const QString antigo = r.first()[0].toString();
    const QString nome = grupo.GroupName.trimmed();
    Sql::transacao(db(), [&] {
        Sql::exec(db(), QStringLiteral("UPDATE GROUPS SET GROUPNAME = ?, DESCRIPTION = ? WHERE GROUPID = ?"),
                  {nome, grupo.Description.trimmed(), grupo.GroupId});
        // The comparison is exact, so a change of letter case alone also rewrites the child rows.
        // E.g. "vendas" renamed to "Vendas": the names differ, no other group is VENDAS, so every
        // VENDAS row in any case becomes "Vendas".
        if (antigo != nome && homonimos(db(), antigo, grupo.GroupId) == 0) {
            Sql::exec(db(), QStringLiteral("UPDATE GROUPACCESS SET GROUPNAME = ? WHERE UPPER(GROUPNAME) = ?"), {nome, chave(antigo)});
            Sql::exec(db(), QStringLiteral("UPDATE GROUPMEMBERS SET GROUPNAME = ? WHERE UPPER(GROUPNAME) = ?"), {nome, chave(antigo)});
        }
    });
}

void TSegGroupBindary::DeleteGroup(int groupId)
{
    const auto r = Sql::rows(db(), QStringLiteral("SELECT GROUPNAME FROM GROUPS WHERE GROUPID = ?"), {groupId});
    // A group already gone is not an error.
    if (r.isEmpty())
        return;
    const QString nome = r.first()[0].toString();
    Sql::transacao(db(), [&] {
        // Child rows go only when no other group shares the name; the group row is deleted last,
        // in the same transaction.
        if (homonimos(db(), nome, groupId) == 0) {
            Sql::exec(db(), QStringLiteral("DELETE FROM GROUPACCESS WHERE UPPER(GROUPNAME) = ?"), {chave(nome)});
            Sql::exec(db(), QStringLiteral("DELETE FROM GROUPMEMBERS WHERE UPPER(GROUPNAME) = ?"), {chave(nome)});
        }
        Sql::exec(db(), QStringLiteral("DELETE FROM GROUPS WHERE GROUPID = ?"), {groupId});
    });
}

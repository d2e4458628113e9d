/*
 * Keeps user records in USERS, with ids from the generator GEN_USERID and passwords stored as
 * hashes made by Senhas::GerarHash. The enabled and administrator flags are stored as the text
 * "True" or "False". Grants and memberships refer to the login name, so renaming or deleting a
 * user carries the change to USERACCESS and GROUPMEMBERS, unless another user still answers to the
 * old name. The users ADM and ADMIN cannot be renamed or deleted. Credenciais feeds the login with
 * the stored password value; Locate wraps it and hands out only the SegUsuario part.
 */
#include "core/security/bindary.h"
#include "core/security/password.h"
#include "ground/sql.h"
#include "ground/zuverror.h"

#include <QSqlError>
#include <QThread>
#include <algorithm>

namespace {

// lerLinha reads these columns by position, so the two must change together.
const QString kColunas = QStringLiteral(
    "USERID, LOGINNAME, FULLNAME, PWD, ENABLED, ADM, NIVEL, LASTACCESS, LASTACCTIME, CREATEDDATE, CREATEDTIME, ACCESSCOUNT");

SegCredencial lerLinha(const QVariantList &r)
{
    SegCredencial c;
    SegUsuario &u = c.usuario;
    u.UserId = r[0].toInt();
    u.LoginName = r[1].toString();
    u.FullName = r[2].toString();
    c.pwd = r[3].toString();
    // The stored value stays in SegCredencial; SegUsuario only learns whether one exists.
    u.HasPassword = !c.pwd.isEmpty();
    // Only the exact text "True" counts; NULL, "TRUE" or "true" read as false.
    u.Enabled = r[4].toString() == QLatin1String("True");
    u.Admin = r[5].toString() == QLatin1String("True");
    u.Nivel = r[6].toString();
    u.LastAccess = r[7].toDateTime();
    u.LastAccTime = r[8].toTime();
    u.CreatedDate = r[9].toDateTime();
    u.CreatedTime = r[10].toTime();
    u.AccessCount = r[11].toInt();
    return c;
}

QString textoSimNao(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

bool ehAdministradorFixo(const QString &nomeMaiusculo)
{
    // Expects a name already upper-cased by nomeUsuario; e.g. "admin" typed by a user is checked
    // as "ADMIN".
    return nomeMaiusculo == QLatin1String("ADM") || nomeMaiusculo == QLatin1String("ADMIN");
}

// Users other than this one that carry the same login name (older databases).
int homonimos(const QSqlDatabase &db, const QString &nome, int userId)
{
    // The caller passes a name that is already upper-cased; USERID <> userId leaves the user
    // itself out of the count.
    return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM USERS WHERE UPPER(LOGINNAME) = ? AND USERID <> ?"),
                       {nome, userId}).toInt();
}

const QString kDadosInvalidos =
    QStringLiteral("Existem dados INVÁLIDOS ou EM BRANCO no cadastro de usuário.\rOperação cancelada!");

} // namespace

TSegUserBindary::TSegUserBindary(const QString &connectionName)
    : TSegBindary(connectionName), m_access(connectionName) {}

void TSegUserBindary::setConnectionName(const QString &name)
{
    TSegBindary::setConnectionName(name);
    m_access.setConnectionName(name);
}

QList<SegCredencial> TSegUserBindary::Credenciais(const QString &loginName) const
{
    const QString nome = nomeUsuario(loginName);
    QList<SegCredencial> out;
    // A blank name, or one longer than 40, gives an empty list without a query.
    if (nome.isEmpty() || nome.size() > MaxName)
        return out;
    for (const auto &r : Sql::rows(db(), QStringLiteral("SELECT %1 FROM USERS WHERE UPPER(LOGINNAME) = ? ORDER BY USERID").arg(kColunas), {nome}))
        out << lerLinha(r);
    const QString digitado = loginName.trimmed();
    // stable_sort with an "is the exact trimmed spelling" comparator moves exact matches to the
    // front and keeps USERID order otherwise. E.g. typing "joao" with rows JOAO(1) and joao(7)
    // gives joao(7), then JOAO(1).
    std::stable_sort(out.begin(), out.end(), [&](const SegCredencial &a, const SegCredencial &b) {
        return a.usuario.LoginName == digitado && b.usuario.LoginName != digitado;
    });
    return out;
}

std::optional<SegUsuario> TSegUserBindary::Locate(const QString &loginName) const
{
    try {
        // The first entry is the exact spelling if one exists, otherwise the lowest id; a DbError
        // becomes empty.
        const auto c = Credenciais(loginName);
        if (!c.isEmpty())
            return c.first().usuario;
    } catch (const DbError &) {
    }
    return std::nullopt;
}

std::optional<SegUsuario> TSegUserBindary::UserById(int userId) const
{
    // Database errors propagate here, unlike in Locate.
    const auto r = Sql::rows(db(), QStringLiteral("SELECT %1 FROM USERS WHERE USERID = ?").arg(kColunas), {userId});
    if (r.isEmpty())
        return std::nullopt;
    return lerLinha(r.first()).usuario;
}

QList<SegUsuario> TSegUserBindary::Users() const
{
    QList<SegUsuario> out;
    for (const auto &r : Sql::rows(db(), QStringLiteral("SELECT %1 FROM USERS ORDER BY USERID").arg(kColunas)))
        out << lerLinha(r).usuario;
    return out;
}

void TSegUserBindary::validar(const SegUsuario &usuario, int ignorarUserId) const
{
    // Checked on the upper-cased, trimmed name, which is what gets stored.
    const QString nome = nomeUsuario(usuario.LoginName);
    if (nome.isEmpty() || usuario.FullName.trimmed().isEmpty())
        throw ZuvError(kDadosInvalidos);
    if (nome.size() > MaxLoginName)
        throw ZuvError(QStringLiteral("O nome do usuário deve ter no máximo %1 caracteres!").arg(MaxLoginName));
    if (usuario.FullName.trimmed().size() > 50)
        throw ZuvError(QStringLiteral("O nome completo deve ter no máximo 50 caracteres!"));
    // Nivel must be exactly one digit from 1 to 5 after trimming; e.g. "05" or "6" is refused.
    static const QStringList niveis{"1", "2", "3", "4", "5"};
    if (!niveis.contains(usuario.Nivel.trimmed()))
        throw ZuvError(QStringLiteral("O nível de acesso deve ser de 1 a 5!"));
    // AddUser passes -1 so that every existing user is counted; UpdateUser passes the user's own
    // id.
    if (homonimos(db(), nome, ignorarUserId) > 0)
        throw ZuvError(QStringLiteral("Já existe um usuário com o nome %1!").arg(nome));
}

int TSegUserBindary::AddUser(const SegUsuario &usuario, const QString &senha)
{
    validar(usuario, -1);
    // A new user needs a password; validation runs first, so an invalid record is reported before
    // a missing password.
    if (senha.isEmpty())
        throw ZuvError(kDadosInvalidos);
    // The hash is computed before the transaction opens.
    QString hash = Senhas::GerarHash(senha);
    const QString nome = nomeUsuario(usuario.LoginName);
    const QDateTime agora = QDateTime::currentDateTime();
    return Sql::transacao(db(), [&] {
        // Checked again inside the transaction: the hash took a while.
        if (homonimos(db(), nome, -1) > 0)
            throw ZuvError(QStringLiteral("Já existe um usuário com o nome %1!").arg(nome));
        const int id = Sql::scalar(db(), QStringLiteral("SELECT GEN_ID(GEN_USERID, 1) FROM RDB$DATABASE")).toInt();
        Sql::exec(db(),
                  QStringLiteral("INSERT INTO USERS (USERID, LOGINNAME, FULLNAME, PWD, ENABLED, ADM, NIVEL, "
                                 "CREATEDDATE, CREATEDTIME, ACCESSCOUNT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                  {id, nome, usuario.FullName.trimmed(), hash, textoSimNao(usuario.Enabled), textoSimNao(usuario.Admin),
                   usuario.Nivel.trimmed(), QDateTime(agora.date(), QTime(0, 0)), agora.time()});
        return id;
    });
}

void TSegUserBindary::UpdateUser(const SegUsuario &usuario, const QString &novaSenha)
{
    // Read first so that a user deleted elsewhere gets its own message and the old name is known
    // for carrying over.
    const auto atual = UserById(usuario.UserId);
    if (!atual)
        throw ZuvError(QStringLiteral("O usuário foi excluído por outra estação."));
    validar(usuario, usuario.UserId);
    const QString nome = nomeUsuario(usuario.LoginName);
    const QString antigo = atual->LoginName;
    // The fixed administrator names compare upper-cased, so only a real change of name is refused.
    if (ehAdministradorFixo(nomeUsuario(antigo)) && nome != nomeUsuario(antigo))
        throw ZuvError(QStringLiteral("Não é possível alterar o nome deste usuário!"));
    // An empty new password leaves PWD out of the UPDATE, so the stored hash stays.
    QString hash = novaSenha.isEmpty() ? QString() : Senhas::GerarHash(novaSenha);

    Sql::transacao(db(), [&] {
        QString sql = QStringLiteral("UPDATE USERS SET LOGINNAME = ?, FULLNAME = ?, ENABLED = ?, ADM = ?, NIVEL = ?");
        QVariantList params{nome, usuario.FullName.trimmed(), textoSimNao(usuario.Enabled), textoSimNao(usuario.Admin),
                            usuario.Nivel.trimmed()};
        if (!hash.isEmpty()) {
            sql += QStringLiteral(", PWD = ?");
            params << hash;
        }
        sql += QStringLiteral(" WHERE USERID = ?");
        params << usuario.UserId;
        Sql::exec(db(), sql, params);
        // The grants follow the name, unless another (older) user still answers to the old one.
        if (antigo != nome && homonimos(db(), nomeUsuario(antigo), usuario.UserId) == 0) {
            // antigo is compared raw: a stored "joao" saved as "JOAO" counts as a rename, so its
            // child rows are rewritten to "JOAO".
            Sql::exec(db(), QStringLiteral("UPDATE USERACCESS SET USERNAME = ? WHERE UPPER(USERNAME) = ?"), {nome, nomeUsuario(antigo)});
            Sql::exec(db(), QStringLiteral("UPDATE GROUPMEMBERS SET USERNAME = ? WHERE UPPER(USERNAME) = ?"), {nome, nomeUsuario(antigo)});
        }
    });
}

void TSegUserBindary::DeleteUser(int userId)
{
    const auto atual = UserById(userId);
    // A user already gone is not an error.
    if (!atual)
        return;
    const QString nome = nomeUsuario(atual->LoginName);
    // Refused before any write, so the fixed administrators keep their grants too.
    if (ehAdministradorFixo(nome))
        throw ZuvError(QStringLiteral("Não é possível excluir este usuário!"));
    Sql::transacao(db(), [&] {
        // Child rows go only when no other user shares the name; the user row is deleted last, in
        // the same transaction.
        if (homonimos(db(), nome, userId) == 0) {
            Sql::exec(db(), QStringLiteral("DELETE FROM USERACCESS WHERE UPPER(USERNAME) = ?"), {nome});
            Sql::exec(db(), QStringLiteral("DELETE FROM GROUPMEMBERS WHERE UPPER(USERNAME) = ?"), {nome});
        }
        Sql::exec(db(), QStringLiteral("DELETE FROM USERS WHERE USERID = ?"), {userId});
    });
}

bool TSegUserBindary::ChangePassword(int userId, const QString &novaSenha)
{
    // Blank is refused before hashing; a missing user answers false after the hash is made.
    if (novaSenha.isEmpty())
        throw ZuvError(QStringLiteral("A senha não pode ficar em branco!"));
    const QString hash = Senhas::GerarHash(novaSenha);
    return Sql::exec(db(), QStringLiteral("UPDATE USERS SET PWD = ? WHERE USERID = ?"), {hash, userId}) > 0;
}

bool TSegUserBindary::TrocarValorSenha(int userId, const QString &antigo, const QString &novo)
{
    // Compare-and-set on the raw stored values: neither value is hashed here. It answers false
    // when the user is gone or another workstation changed PWD first.
    return Sql::exec(db(), QStringLiteral("UPDATE USERS SET PWD = ? WHERE USERID = ? AND PWD = ?"), {novo, userId, antigo}) > 0;
}

bool TSegUserBindary::UpdateLogin(int userId)
{
    const QDateTime agora = QDateTime::currentDateTime();
    // The count is added by the server; two workstations logging in as one user at
    // the same moment both count (the transaction runs again on a conflict).
    try {
        // Date at midnight plus a separate time, as AddUser stores them; COALESCE lets a NULL
        // count start at 1.
        return Sql::exec(db(), QStringLiteral("UPDATE USERS SET LASTACCESS = ?, LASTACCTIME = ?, "
                                              "ACCESSCOUNT = COALESCE(ACCESSCOUNT, 0) + 1 WHERE USERID = ?"),
                         {QDateTime(agora.date(), QTime(0, 0)), agora.time(), userId})
               > 0;
    } catch (const DbError &) {
        return false;
    }
}

bool TSegUserBindary::ExisteAdministradorComSenha() const
{
    // ADM and ENABLED must be exactly 'True'; COALESCE makes a NULL PWD count as having no
    // password.
    return Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USERS WHERE ADM = 'True' AND ENABLED = 'True' "
                                            "AND COALESCE(PWD, '') <> ''")).toInt() > 0;
}

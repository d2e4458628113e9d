/*
 * Logs in against stored credentials and keeps the shared session. Login reads every credential
 * for the typed name, verifies the password against each, and on success builds a Sessao with the
 * user's flags, numeric level and merged grants. It then replaces the session, stamps the login
 * and applies the attached policies. lerPermissoes supplies the grants for both Login and
 * LoadCurrentPermissions. Policies are held as QPointers and invoked by the method name Apply.
 */
#include "core/security/securitymanager.h"
#include "core/security/password.h"
#include "core/security/session.h"
#include "ground/sql.h"
#include "ground/zuverror.h"

#include <QMetaObject>

namespace {

// Surrounding spaces are ignored and anything that isn't an integer becomes 0: " 3 " gives 3, "A"
// or an empty string gives 0.
int nivelNumerico(const QString &nivel)
{
    bool ok = false;
    const int n = nivel.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

TSegSecurityManager::TSegSecurityManager(const QString &connectionName, QObject *parent)
    : QObject(parent), m_users(connectionName), m_groups(connectionName), m_permissions(connectionName)
{
}

TSegSecurityManager::~TSegSecurityManager() = default;

// All three bindaries are switched together so they read the same database.
void TSegSecurityManager::setConnectionName(const QString &name)
{
    m_users.setConnectionName(name);
    m_groups.setConnectionName(name);
    m_permissions.setConnectionName(name);
}

// Both failure events fire on every refused attempt, the plain one first, disabled accounts
// included.
void TSegSecurityManager::FireFailedLogin(const QString &userName)
{
    if (OnFailedLogin)
        OnFailedLogin(*this);
    if (OnFailedLoginDetail)
        OnFailedLoginDetail(*this, userName);
}

bool TSegSecurityManager::Login(const QString &userName, const QString &password)
{
    if (OnBeforeLogin)
        OnBeforeLogin(*this);

    QList<SegCredencial> candidatos;
    try {
        candidatos = m_users.Credenciais(userName);
    } catch (const DbError &) {
        // A database error in the lookup counts as an unknown user.
    }
    if (candidatos.isEmpty()) {
        // The result is ignored; an unknown name still costs one password check, as a known name
        // does.
        Senhas::Verificar(Senhas::HashFicticio(), password);
        FireFailedLogin(userName);
        return false;
    }

    const SegCredencial *achado = nullptr;
    Senhas::Verificacao resultado = Senhas::Verificacao::Recusada;
    // Several credentials may share the typed name. The first stored value that accepts the
    // password wins, and resultado keeps that verdict for the rehash step below.
    for (const SegCredencial &c : std::as_const(candidatos)) {
        resultado = Senhas::Verificar(c.pwd, password);
        if (resultado != Senhas::Verificacao::Recusada) {
            achado = &c;
            break;
        }
    }
    if (!achado) {
        FireFailedLogin(userName);
        return false;
    }
    // A disabled account answers like a wrong password, so the box shown does
    // not confirm that the password was right.
    if (!achado->usuario.Enabled) {
        if (OnDisabledLogin)
            OnDisabledLogin(*this, userName);
        FireFailedLogin(userName);
        return false;
    }

    const SegUsuario &u = achado->usuario;
    if (resultado == Senhas::Verificacao::AceitaTrocarHash) {
        // The old stored form (or an outdated hash) is replaced now; should that
        // fail, it is tried again at the next login.
        try {
            m_users.TrocarValorSenha(u.UserId, achado->pwd, Senhas::GerarHash(password));
        } catch (const ZuvError &) {
        }
    }

    Sessao s;
    // CurrentUser takes the login name from the user row; UserName keeps the text as typed.
    s.CurrentUser = u.LoginName;
    s.UserName = userName;
    s.IsAdmin = u.Admin;
    s.LevelNumber = nivelNumerico(u.Nivel);
    s.Permissions = lerPermissoes(u.LoginName);
    // The session is replaced before the stamp and the policies run, so each Apply already sees
    // the new user and grants.
    SubstituirSessao(s);

    m_users.UpdateLogin(u.UserId);
    aplicarPoliticas();
    if (OnSuccessfulLogin)
        OnSuccessfulLogin(*this);
    return true;
}

QStringList TSegSecurityManager::lerPermissoes(const QString &loginName) const
{
    // The connection is fetched without being opened.
    const QSqlDatabase db = QSqlDatabase::database(m_users.connectionName(), false);
    // Both sides are compared upper-cased and the name trimmed, so case in the USERNAME columns
    // doesn't matter.
    const QString nome = loginName.trimmed().toUpper();
    QStringList out;
    // Nulls are skipped and each grant keeps its first spelling, ignoring case. User rows come
    // first in ID order, then group rows in GROUPID order. For example, user rows "Vendas" and
    // "vendas" plus a group row "VENDAS" leave one entry, "Vendas".
    auto acrescentar = [&out](const QList<QVariantList> &linhas) {
        for (const auto &r : linhas) {
            const QString p = r[0].toString();
            if (!r[0].isNull() && !out.contains(p, Qt::CaseInsensitive))
                out << p;
        }
    };
    acrescentar(Sql::rows(db, QStringLiteral("SELECT PERMISSION FROM USERACCESS WHERE UPPER(USERNAME) = ? ORDER BY ID"), {nome}));
    acrescentar(Sql::rows(db,
        QStringLiteral("SELECT ga.PERMISSION FROM GROUPS g JOIN GROUPACCESS ga ON ga.GROUPNAME = g.GROUPNAME "
                       "WHERE EXISTS (SELECT 1 FROM GROUPMEMBERS m WHERE UPPER(m.USERNAME) = ? "
                       "AND UPPER(m.GROUPNAME) = UPPER(g.GROUPNAME)) ORDER BY g.GROUPID"),
        {nome}));
    return out;
}

void TSegSecurityManager::LoadCurrentPermissions()
{
    // With nobody logged in, nothing is read and the policies are not applied.
    if (!LoggedIn())
        return;
    Sessao s = SessaoAtual();
    s.Permissions = lerPermissoes(s.CurrentUser);
    SubstituirSessao(s);
    aplicarPoliticas();
}

bool TSegSecurityManager::HasPermission(const QString &permission) const
{
    // Reads the cached list. Grants changed in the database count only after
    // LoadCurrentPermissions or a new login.
    return SessaoAtual().Permissions.contains(permission, Qt::CaseInsensitive);
}

bool TSegSecurityManager::CheckPassword(const QString &password) const
{
    if (!LoggedIn())
        return false;
    // Only the first credential for the login name is checked here, while Login tries each one.
    const auto candidatos = m_users.Credenciais(CurrentUser());
    return !candidatos.isEmpty()
        && Senhas::Verificar(candidatos.first().pwd, password) != Senhas::Verificacao::Recusada;
}

bool TSegSecurityManager::ModifyPassword(const QString &newPassword)
{
    if (!LoggedIn())
        return false;
    const auto candidatos = m_users.Credenciais(CurrentUser());
    if (candidatos.isEmpty())
        return false;
    // Uses the user id of the first credential found for the login name.
    return m_users.ChangePassword(candidatos.first().usuario.UserId, newPassword);
}

void TSegSecurityManager::Attach(QObject *policy)
{
    // A policy already in the list isn't added again, so each one is applied once per round.
    if (policy && !m_policies.contains(policy))
        m_policies << policy;
}

void TSegSecurityManager::Detach(QObject *policy)
{
    if (policy)
        m_policies.removeAll(policy);
}

int TSegSecurityManager::PolicyCount() const
{
    // Only live policies are counted; destroyed ones keep their null slots until aplicarPoliticas
    // prunes them.
    int n = 0;
    for (const auto &p : m_policies)
        if (p)
            ++n;
    return n;
}

void TSegSecurityManager::aplicarPoliticas()
{
    m_policies.removeAll(nullptr);
    const auto politicas = m_policies; // a policy may detach while it applies
    for (const QPointer<QObject> &p : politicas)
        if (p)
            QMetaObject::invokeMethod(p.data(), "Apply", Qt::DirectConnection);
}

// These read the process-wide session, so two manager instances report the same login.
bool TSegSecurityManager::LoggedIn() const { return SessaoAtual().logado(); }
QString TSegSecurityManager::CurrentUser() const { return SessaoAtual().CurrentUser; }
QString TSegSecurityManager::UserName() const { return SessaoAtual().UserName; }
bool TSegSecurityManager::IsAdmin() const { return SessaoAtual().IsAdmin; }
int TSegSecurityManager::LevelNumber() const { return SessaoAtual().LevelNumber; }
QStringList TSegSecurityManager::CurrentPermissions() const { return SessaoAtual().Permissions; }

void TSegSecurityManager::setLoginTry(int tryNumber, int triesRemaining)
{
    m_tryNumber = tryNumber;
    m_triesRemaining = triesRemaining;
}

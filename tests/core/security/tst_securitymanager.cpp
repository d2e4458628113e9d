/*
 * Qt Test cases check TSegSecurityManager's login, password storage and permission rules against
 * one shared test database. Each test builds its user rows directly in SQL through addUser and
 * then drives the manager. Tests read results from the session returned by SessaoAtual, from the
 * NivelAcesso global, from the stored PWD column and from the callback events collected in
 * m_events. init clears the session, resets the tables to the shipped rows and then builds a fresh
 * manager wired to those callbacks. cleanup destroys the manager before clearing the session
 * again, so no login, policy or event from one test carries into the next.
 */
#include "ground/sql.h"
#include "core/security/admincheck.h"
#include "core/security/password.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QMap>
#include <QTest>
#include <algorithm>
#include <memory>

#include <sodium.h>

// Stands in for a form policy: counts how often the manager applies it.
class CountingPolicy : public QObject
{
    Q_OBJECT
public:
    int applied = 0;
    // Apply is Q_INVOKABLE, so it can be invoked by name through Qt's meta-object system on a
    // plain QObject pointer; policiesAppliedOnSuccessOnly reads applied to count those calls
    // exactly.
    Q_INVOKABLE void Apply() { ++applied; }
};

class TestSecurityManager : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Recreated in init and destroyed in cleanup, so attached policies and callbacks never outlive
    // one test.
    std::unique_ptr<TSegSecurityManager> m_sm;
    // Holds callback names in the order they fire, e.g. a good login gives "before" then
    // "success"; tests compare the whole list.
    QStringList m_events;

    QSqlDatabase db() { return m_db->connection(); }

    // A user row as an older installation or another workstation may leave it.
    int addUser(const QString &login, const QVariant &pwd, const QVariant &enabled = "True",
                const QVariant &adm = "False", const QVariant &nivel = "5")
    {
        // Takes the next value from GEN_USERID through Firebird's single-row RDB$DATABASE table;
        // resetTables deletes rows but does not touch the generator, so ids keep growing across
        // tests.
        const int id = Sql::scalar(db(), "SELECT GEN_ID(GEN_USERID, 1) FROM RDB$DATABASE").toInt();
        // Flags and level are written as text ("True", "False", "5") because the tests probe how
        // the manager parses those texts; ACCESSCOUNT starts at 0 so each counted login can be
        // checked as 1, then 2.
        Sql::exec(db(), "INSERT INTO USERS (USERID, LOGINNAME, FULLNAME, PWD, ENABLED, ADM, NIVEL, ACCESSCOUNT) "
                        "VALUES (?, ?, 'Nome', ?, ?, ?, ?, 0)",
                  {id, login, pwd, enabled, adm, nivel});
        return id;
    }
    // A NULL PWD converts to an empty QString, which is what emptyStoredPasswordTakesAnEmptyOne
    // compares against.
    QString storedPwd(int id) { return Sql::scalar(db(), "SELECT PWD FROM USERS WHERE USERID = ?", {id}).toString(); }

    void resetTables()
    {
        // Keeps only the ADM user and restores it to an empty password, enabled, admin, level 5
        // and zero accesses; refusedAttemptsLeaveTheSession relies on that empty ADM password.
        for (const char *sql : {"DELETE FROM USERACCESS", "DELETE FROM GROUPACCESS", "DELETE FROM GROUPMEMBERS",
                                "DELETE FROM GROUPS", "DELETE FROM PERMISSIONS", "DELETE FROM USERS WHERE LOGINNAME <> 'ADM'",
                                "UPDATE USERS SET PWD = '', ENABLED = 'True', ADM = 'True', NIVEL = '5', ACCESSCOUNT = 0"})
            Sql::exec(db(), QString::fromLatin1(sql));
    }

private slots:
    // One database for the whole run (creating one takes a while); each test
    // starts from the shipped security rows.
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // The session is cleared first, and the manager is built only after the tables are reset,
        // so it starts from the shipped rows.
        LimparSessao();
        resetTables();
        // The manager receives the connection name, not the QSqlDatabase handle.
        m_sm = std::make_unique<TSegSecurityManager>(db().connectionName());
        m_events.clear();
        m_sm->OnBeforeLogin = [this](TSegSecurityManager &) { m_events << "before"; };
        m_sm->OnSuccessfulLogin = [this](TSegSecurityManager &) { m_events << "success"; };
        m_sm->OnFailedLogin = [this](TSegSecurityManager &) { m_events << "failed"; };
        // Carries the login name as typed, so an empty user name gives "detail " with a trailing
        // space.
        m_sm->OnFailedLoginDetail = [this](TSegSecurityManager &, const QString &u) { m_events << "detail " + u; };
        m_sm->OnDisabledLogin = [this](TSegSecurityManager &, const QString &u) { m_events << "disabled " + u; };
    }
    void cleanup()
    {
        // The manager is destroyed before the session is cleared.
        m_sm.reset();
        LimparSessao();
    }

    void loginWithHashedPassword()
    {
        const int id = addUser("MARIA", Senhas::GerarHash("Segredo"), "True", "True", "3");
        // The lower-case login "maria" finds the row stored as "MARIA".
        QVERIFY(m_sm->Login("maria", "Segredo"));
        QCOMPARE(m_events, QStringList({"before", "success"}));
        const Sessao &s = SessaoAtual();
        // CurrentUser takes the stored spelling while UserName keeps the spelling typed at login.
        QCOMPARE(s.CurrentUser, QString("MARIA"));
        QCOMPARE(s.UserName, QString("maria"));
        QVERIFY(s.IsAdmin);
        QCOMPARE(s.LevelNumber, 3);
        // Login also copies the level into the global NivelAcesso.
        QCOMPARE(NivelAcesso, 3);
        QVERIFY(m_sm->LoggedIn());
        const auto row = Sql::records(db(), "SELECT ACCESSCOUNT, LASTACCESS FROM USERS WHERE USERID = ?", {id}).value(0);
        QCOMPARE(row["ACCESSCOUNT"].toInt(), 1);
        QCOMPARE(row["LASTACCESS"].toDateTime().date(), QDate::currentDate());
        // A second login with another spelling of the name raises ACCESSCOUNT from 1 to 2.
        QVERIFY(m_sm->Login("MARIA", "Segredo"));
        QCOMPARE(Sql::scalar(db(), "SELECT ACCESSCOUNT FROM USERS WHERE USERID = ?", {id}).toInt(), 2);
    }

    void oldStoredFormIsAcceptedOnceAndRehashed_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("exact") << "Segredo1" << "Segredo1";
        // A value encrypted from lower-case "segredo" is still accepted when typed as "SEGREDO".
        QTest::newRow("old upper-case rule") << "segredo" << "SEGREDO";
    }
    void oldStoredFormIsAcceptedOnceAndRehashed()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        // Builds the value an older installation stored, encrypted with the old key rather than
        // hashed.
        const QString old = Senhas::Encrypt(stored, Senhas::ChaveAntiga());
        const int id = addUser("JOSE", old);
        QVERIFY(m_sm->Login("JOSE", typed));
        const QString now = storedPwd(id);
        // A successful login with the old form replaces the stored value with an Argon2id hash.
        QVERIFY(now.startsWith("$argon2id$"));
        QCOMPARE(Senhas::Verificar(now, typed), Senhas::Verificacao::Aceita);
        // The old value is gone for good.
        QVERIFY(!m_sm->Login("JOSE", "errada"));
        QVERIFY(m_sm->Login("JOSE", typed));
        // The second good login leaves the hash as it was, so the rehash happens only once.
        QCOMPARE(storedPwd(id), now);
    }

    // Empty, old-form, malformed, unknown and hashed accounts all refuse at the
    // same cost in Argon2id verifications, so their timing does not tell them apart:
    // one, or two when the typed text changes when upper-cased (the hash of the text
    // as typed is tried too).
    void everyRefusalCostsTheSame_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("verificacoes");
        // "errada" upper-cases to "ERRADA", a different text, so two verifications are expected;
        // the next two rows are unchanged by upper-casing and cost one.
        QTest::newRow("lower case") << "errada" << 2;
        QTest::newRow("capitals only") << "ERRADA" << 1;
        QTest::newRow("no letters") << "12345" << 1;
    }
    void everyRefusalCostsTheSame()
    {
        QFETCH(QString, typed);
        QFETCH(int, verificacoes);
        addUser("VAZIO", "");
        addUser("ANTIGO", Senhas::Encrypt("Segredo1", Senhas::ChaveAntiga()));
        // Carries the Argon2id prefix but a body that cannot be parsed.
        addUser("QUEBRADO", "$argon2id$v=19$lixo");
        // Uses the argon2i prefix instead of argon2id.
        addUser("ANTIGOHASH", "$argon2i$v=19$m=4096,t=3,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA");
        addUser("NOVO", Senhas::GerarHash("Segredo1"));
        Senhas::HashFicticio(); // made once per run, not part of any refusal
        // NINGUEM is never added, so it covers a login name with no row.
        for (const QString &u : QStringList{"VAZIO", "ANTIGO", "QUEBRADO", "ANTIGOHASH", "NINGUEM", "NOVO"}) {
            // VerificacoesFeitas is a running total; the difference across one Login isolates the
            // cost of that attempt.
            const quint64 antes = Senhas::VerificacoesFeitas();
            QVERIFY2(!m_sm->Login(u, typed), qPrintable(u));
            QVERIFY2(Senhas::VerificacoesFeitas() - antes == quint64(verificacoes),
                     qPrintable(QString("%1: %2 verificações").arg(u).arg(Senhas::VerificacoesFeitas() - antes)));
        }
    }

    // Passwords do not tell letter case apart, however they were set: a new user,
    // an edit of the user, a change by the user.
    void passwordsIgnoreCase_data()
    {
        // caminho chooses how the password is set: "novo" through AddUser, "edicao" through
        // UpdateUser, "troca" through ModifyPassword after a login.
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("definida");
        QTest::addColumn<QString>("digitada");
        QTest::newRow("new user, one letter") << "novo" << "x" << "X";
        QTest::newRow("new user, mixed") << "novo" << "Segredo1" << "sEGREDO1";
        // Accented letters check that upper-casing goes beyond ASCII, e.g. "ação" against "AÇÃO".
        QTest::newRow("edited user, accents") << "edicao" << QString::fromUtf8("ação") << QString::fromUtf8("AÇÃO");
        QTest::newRow("changed by the user") << "troca" << "NOVA" << "nova";
    }
    void passwordsIgnoreCase()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, definida);
        QFETCH(QString, digitada);
        TSegUserBindary &usuarios = m_sm->UserBindary();
        SegUsuario u;
        u.LoginName = "ANA";
        u.FullName = "Ana";
        u.Enabled = true;
        u.Nivel = "3";
        // The paths other than "novo" start from "inicial" and replace it below.
        const int id = usuarios.AddUser(u, caminho == "novo" ? definida : QString("inicial"));
        if (caminho == "edicao") {
            // UpdateUser needs the id returned by AddUser to find the row.
            u.UserId = id;
            usuarios.UpdateUser(u, definida);
        } else if (caminho == "troca") {
            // ModifyPassword works on the logged-in user, so a login comes first.
            QVERIFY(m_sm->Login("ANA", "inicial"));
            QVERIFY(m_sm->ModifyPassword(definida));
        }
        const QString armazenada = storedPwd(id);
        QVERIFY(m_sm->Login("ana", digitada));
        QVERIFY(m_sm->Login("ANA", definida));
        QVERIFY(m_sm->CheckPassword(digitada));
        QCOMPARE(storedPwd(id), armazenada);   // nothing to make again
        // An appended character is refused, so the match is on the whole text and not on a prefix.
        QVERIFY(!m_sm->Login("ANA", digitada + "1"));
    }

    // A hash stored before case was ignored holds the text as typed: that text is
    // taken once and the hash made again, after which any case opens it.
    void hashOfTheTextAsTypedIsAcceptedOnceAndRemade()
    {
        const QByteArray pw("Segredo");
        char out[crypto_pwhash_STRBYTES];
        // Hashes the text as typed, without upper-casing, directly with libsodium at interactive
        // limits, to make the kind of hash stored before case was ignored.
        QCOMPARE(crypto_pwhash_str_alg(out, pw.constData(), pw.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13), 0);
        const QString comoDigitada = QString::fromLatin1(out);
        const int id = addUser("JOSE", comoDigitada);
        // A different case is refused and leaves the stored hash untouched.
        QVERIFY(!m_sm->Login("JOSE", "segredo"));
        QCOMPARE(storedPwd(id), comoDigitada);
        // The exact text is accepted and triggers a new hash.
        QVERIFY(m_sm->Login("JOSE", "Segredo"));
        const QString nova = storedPwd(id);
        QVERIFY(nova.startsWith("$argon2id$"));
        QVERIFY(nova != comoDigitada);
        // The new hash now accepts the upper-cased text.
        QCOMPARE(Senhas::Verificar(nova, "SEGREDO"), Senhas::Verificacao::Aceita);
        QVERIFY(m_sm->Login("JOSE", "segredo"));
        QVERIFY(m_sm->Login("JOSE", "SEGREDO"));
        QCOMPARE(storedPwd(id), nova);
    }

    // An account stored without a password takes an empty one, and only that; the
    // stored value stays as it was.
    void emptyStoredPasswordTakesAnEmptyOne_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("empty text") << QVariant(QString(""));
        // A SQL NULL in PWD counts the same as an empty string.
        QTest::newRow("null") << QVariant();
    }
    void emptyStoredPasswordTakesAnEmptyOne()
    {
        QFETCH(QVariant, stored);
        const int id = addUser("SEMSENHA", stored, "True", "True", "4");
        QVERIFY(!m_sm->Login("SEMSENHA", "x"));
        // A single space is not an empty password.
        QVERIFY(!m_sm->Login("SEMSENHA", " "));
        QVERIFY(m_sm->Login("semsenha", ""));
        QCOMPARE(SessaoAtual().CurrentUser, QString("SEMSENHA"));
        QCOMPARE(NivelAcesso, 4);
        // No hash is written for the empty password, so the column stays empty.
        QCOMPARE(storedPwd(id), QString());
    }

    void refusedAttemptsLeaveTheSession_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("events");
        // Each row lists the exact events a refused attempt must fire, in order.
        QTest::newRow("wrong password") << "CAIXA" << "errada" << QStringList({"before", "failed", "detail CAIXA"});
        QTest::newRow("unknown user") << "NINGUEM" << "x" << QStringList({"before", "failed", "detail NINGUEM"});
        QTest::newRow("empty user") << "" << "" << QStringList({"before", "failed", "detail "});
        // A 60-character name is refused with the same events as an unknown user.
        QTest::newRow("name longer than the column") << QString(60, 'A') << "x"
                                                     << QStringList({"before", "failed", "detail " + QString(60, 'A')});
        // After resetTables ADM has an empty stored password, so any typed text is refused.
        QTest::newRow("empty stored password, one typed") << "ADM" << "x" << QStringList({"before", "failed", "detail ADM"});
        // A disabled account with the right password fires "disabled" before the usual failure
        // events.
        QTest::newRow("disabled") << "INATIVO" << "caixa123"
                                  << QStringList({"before", "disabled INATIVO", "failed", "detail INATIVO"});
    }
    void refusedAttemptsLeaveTheSession()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, events);
        addUser("CAIXA", Senhas::GerarHash("caixa123"), "True", "False", "2");
        addUser("INATIVO", Senhas::GerarHash("caixa123"), "False", "True", "5");
        // Level 2 and the "Caixa" grant give the earlier session values the asserts can recognise.
        Sql::exec(db(), "INSERT INTO USERACCESS (USERNAME, PERMISSION) VALUES ('CAIXA', 'Caixa')");
        QVERIFY(m_sm->Login("CAIXA", "caixa123"));
        // Taken by value, so it keeps the earlier values even if Login changed the live session.
        const Sessao before = SessaoAtual();
        // A refused attempt must not raise any user's access count, so the sum must match
        // afterwards.
        const int count = Sql::scalar(db(), "SELECT SUM(ACCESSCOUNT) FROM USERS").toInt();
        // Drops the events of the setup login so only the refused attempt's events are compared.
        m_events.clear();

        QVERIFY(!m_sm->Login(user, password));
        QCOMPARE(m_events, events);
        // The earlier user stays logged in with everything it had.
        const Sessao &after = SessaoAtual();
        QCOMPARE(after.CurrentUser, before.CurrentUser);
        QCOMPARE(after.UserName, before.UserName);
        QCOMPARE(after.IsAdmin, before.IsAdmin);
        QCOMPARE(after.LevelNumber, 2);
        QCOMPARE(after.Permissions, QStringList{"Caixa"});
        QCOMPARE(NivelAcesso, 2);
        QCOMPARE(Sql::scalar(db(), "SELECT SUM(ACCESSCOUNT) FROM USERS").toInt(), count);
    }

    void onlyTheExactYesTextCounts_data()
    {
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<QVariant>("adm");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("admin");
        QTest::newRow("True/True") << QVariant("True") << QVariant("True") << true << true;
        // Only the exact text "True" grants admin; "true" or NULL leave the user a non-admin.
        QTest::newRow("adm lower case") << QVariant("True") << QVariant("true") << true << false;
        QTest::newRow("adm null") << QVariant("True") << QVariant() << true << false;
        // An enabled flag other than exactly "True" refuses the login.
        QTest::newRow("enabled lower case") << QVariant("true") << QVariant("True") << false << false;
        QTest::newRow("enabled False") << QVariant("False") << QVariant("True") << false << false;
        QTest::newRow("enabled empty") << QVariant("") << QVariant("True") << false << false;
        QTest::newRow("enabled null") << QVariant() << QVariant("True") << false << false;
    }
    void onlyTheExactYesTextCounts()
    {
        QFETCH(QVariant, enabled);
        QFETCH(QVariant, adm);
        QFETCH(bool, loggedIn);
        QFETCH(bool, admin);
        addUser("PEDRO", Senhas::GerarHash("s"), enabled, adm);
        QCOMPARE(m_sm->Login("PEDRO", "s"), loggedIn);
        // After a refused login nobody is logged in, so IsAdmin reads false.
        QCOMPARE(m_sm->IsAdmin(), admin);
    }

    void levelFromText_data()
    {
        QTest::addColumn<QVariant>("nivel");
        QTest::addColumn<int>("level");
        QTest::newRow("3") << QVariant("3") << 3;
        // Leading zeros are accepted, so "07" gives 7; any text that is not all digits, empty or
        // NULL gives 0.
        QTest::newRow("07") << QVariant("07") << 7;
        QTest::newRow("letter") << QVariant("x") << 0;
        QTest::newRow("digit and letter") << QVariant("3a") << 0;
        QTest::newRow("empty") << QVariant("") << 0;
        QTest::newRow("null") << QVariant() << 0;
    }
    void levelFromText()
    {
        QFETCH(QVariant, nivel);
        QFETCH(int, level);
        addUser("PEDRO", Senhas::GerarHash("s"), "True", "False", nivel);
        QVERIFY(m_sm->Login("PEDRO", "s"));
        QCOMPARE(m_sm->LevelNumber(), level);
        QCOMPARE(NivelAcesso, level);
    }

    void permissionsFromUserAndGroups()
    {
        addUser("ANA", Senhas::GerarHash("s"));
        TSegUserBindary &users = m_sm->UserBindary();
        TSegGroupBindary &groups = m_sm->GroupBindary();
        users.UserPermissions().AddUserAccess("ANA", "Caixa");
        users.UserPermissions().AddUserAccess("ANA", "Pedidos");
        groups.AddGroup({0, "Vendas", ""});
        groups.AddGroup({0, "Gerencia", ""});
        groups.AddGroup({0, "Estoque", ""});
        // "pedidos" differs from the user grant "Pedidos" only in case.
        groups.GroupPermissions().AddGroupAccess("Vendas", "pedidos");
        groups.GroupPermissions().AddGroupAccess("Vendas", "Relatorios");
        groups.GroupPermissions().AddGroupAccess("Gerencia", "Relatorios");
        groups.GroupPermissions().AddGroupAccess("Gerencia", "Backup");
        groups.GroupPermissions().AddGroupAccess("Estoque", "Estoque");
        // Membership rows written in another letter case still count.
        Sql::exec(db(), "INSERT INTO GROUPMEMBERS (USERNAME, GROUPNAME) VALUES ('ana', 'VENDAS')");
        groups.GroupMembershipBindary().AddUserToGroup("ANA", "Gerencia");

        QVERIFY(m_sm->Login("ANA", "s"));
        // The expected list keeps the first spelling and drops case-insensitive duplicates:
        // "pedidos" and the second "Relatorios" appear once, and Estoque is absent because ANA is
        // not yet a member.
        QCOMPARE(m_sm->CurrentPermissions(), QStringList({"Caixa", "Pedidos", "Relatorios", "Backup"}));
        QVERIFY(m_sm->HasPermission("CAIXA"));
        QVERIFY(m_sm->HasPermission("backup"));
        QVERIFY(!m_sm->HasPermission("Estoque"));
        // An empty permission name never matches.
        QVERIFY(!m_sm->HasPermission(""));

        // A grant given afterwards is picked up on request.
        groups.GroupMembershipBindary().AddUserToGroup("ANA", "Estoque");
        // The permissions loaded at login are not refreshed by the new membership until
        // LoadCurrentPermissions is called.
        QVERIFY(!m_sm->HasPermission("Estoque"));
        m_sm->LoadCurrentPermissions();
        QVERIFY(m_sm->HasPermission("estoque"));
    }

    // Changes made on another workstation count at the very next attempt.
    void anotherWorkstationsChangesCountAtOnce()
    {
        const int id = addUser("ANA", Senhas::GerarHash("s"));
        // A second connection named "estacao2" stands for another workstation writing to the same
        // database.
        QSqlDatabase other = m_db->connection("estacao2");
        QVERIFY(m_sm->Login("ANA", "s"));

        Sql::exec(other, "UPDATE USERS SET ENABLED = 'False' WHERE USERID = ?", {id});
        // The disabled flag written through the other connection is read at the next Login.
        QVERIFY(!m_sm->Login("ANA", "s"));

        Sql::exec(other, "UPDATE USERS SET ENABLED = 'True', PWD = ? WHERE USERID = ?", {Senhas::GerarHash("nova"), id});
        QVERIFY(!m_sm->Login("ANA", "s"));
        QVERIFY(m_sm->Login("ANA", "nova"));

        Sql::exec(other, "INSERT INTO USERACCESS (USERNAME, PERMISSION) VALUES ('ANA', 'Caixa')");
        // Logging in again loads the grant written through the other connection.
        QVERIFY(m_sm->Login("ANA", "nova"));
        QVERIFY(m_sm->HasPermission("Caixa"));
    }

    void changePassword()
    {
        const int id = addUser("ANA", Senhas::GerarHash("velha"));
        // With nobody logged in, CheckPassword and ModifyPassword return false and the stored hash
        // stays in place.
        QVERIFY(!m_sm->CheckPassword("velha"));
        QVERIFY(!m_sm->ModifyPassword("nova"));
        QCOMPARE(storedPwd(id).isEmpty(), false);

        QVERIFY(m_sm->Login("ANA", "velha"));
        QVERIFY(m_sm->CheckPassword("velha"));
        QVERIFY(m_sm->CheckPassword("VELHA"));   // letter case does not count
        QVERIFY(!m_sm->CheckPassword("velha1"));
        QString got;
        try {
            // An empty new password throws ZuvError; if nothing were thrown, got would stay empty
            // and the compare below would fail.
            m_sm->ModifyPassword("");
        } catch (const ZuvError &e) {
            got = e.message();
        }
        QCOMPARE(got, QString::fromUtf8("A senha não pode ficar em branco!"));
        QVERIFY(m_sm->ModifyPassword("Nova Senha"));
        QVERIFY(!m_sm->Login("ANA", "velha"));
        QVERIFY(m_sm->Login("ANA", "Nova Senha"));
    }

    void policiesAppliedOnSuccessOnly()
    {
        addUser("ANA", Senhas::GerarHash("s"));
        CountingPolicy first, second;
        auto gone = std::make_unique<CountingPolicy>();
        m_sm->Attach(&first);
        // Attaching the same policy twice, a null pointer, and a policy destroyed before any login
        // all leave it out of the count, which is 2.
        m_sm->Attach(&first);
        m_sm->Attach(nullptr);
        m_sm->Attach(gone.get());
        m_sm->Attach(&second);
        gone.reset();
        QCOMPARE(m_sm->PolicyCount(), 2);

        QVERIFY(m_sm->Login("ANA", "s"));
        QCOMPARE(first.applied, 1);
        QCOMPARE(second.applied, 1);
        // A refused login applies no policy.
        QVERIFY(!m_sm->Login("ANA", "x"));
        QCOMPARE(first.applied, 1);

        // After Detach only first is applied on the next login.
        m_sm->Detach(&second);
        QVERIFY(m_sm->Login("ANA", "s"));
        QCOMPARE(first.applied, 2);
        QCOMPARE(second.applied, 1);
    }

    void administratorCheck_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("allowed");
        // With nobody logged in the check passes and shows no prompt.
        QTest::newRow("nobody logged in") << "" << false << true;
        QTest::newRow("administrator") << "CHEFE" << true << true;
        QTest::newRow("other user") << "CAIXA" << false << false;
    }
    void administratorCheck()
    {
        QFETCH(QString, user);
        QFETCH(bool, admin);
        QFETCH(bool, allowed);
        Sessao s;
        s.CurrentUser = user;
        s.UserName = user;
        s.IsAdmin = admin;
        // Installs a hand-built session without going through Login.
        SubstituirSessao(s);
        // FakePrompt records the messages shown while it is alive.
        FakePrompt prompt;
        QCOMPARE(VerificaAdministrador(), allowed);
        QCOMPARE(prompt.texts(), allowed ? QStringList()
                                         : QStringList{QString::fromUtf8("Somente usuário ADMINISTRADOR pode acessar esta opção!")});
        // Only a refusal has a prompt to inspect, so shown[0] exists only in that case.
        if (!allowed)
            QCOMPARE(prompt.shown[0].kind, Prompt::Kind::Warning);
    }
};

// Runs the tests with a core application and no GUI; the moc include that follows is needed
// because Q_OBJECT classes are defined in this file.
QTEST_GUILESS_MAIN(TestSecurityManager)
#include "tst_securitymanager.moc"

/*
 * Tests the user, group, grant, membership and policy table classes against one shared test
 * database. Before each slot, resetTables empties grants, memberships, groups and policies,
 * deletes every user but ADM, and restores ADM's fields, so row counts can be checked exactly.
 * Each test builds the access classes on the test connection and calls their add, update, delete
 * and locate methods. It then reads the tables directly through the Sql helpers and compares
 * refusal messages caught as ZuvError. One test opens two more connections on separate threads to
 * stamp the same login at once.
 */
#include "ground/firebird.h"
#include "ground/sql.h"
#include "core/security/bindary.h"
#include "core/security/password.h"
#include "ground/zuverror.h"
#include "support/testdb.h"

#include <QTest>
#include <QThread>
#include <memory>

// Holds the single TestDatabase for the run. The helpers below send every query through its
// connection, so test queries and the classes under test see the same data.
class TestBindary : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    QSqlDatabase db() { return m_db->connection(); }
    QString conn() { return db().connectionName(); }
    // Reads the first column of the first row as an int. Every caller passes a COUNT(*) query.
    int count(const QString &sql, const QVariantList &params = {}) { return Sql::scalar(db(), sql, params).toInt(); }

    // Sets only the login and full name. Every other SegUsuario field keeps its default unless the
    // test assigns it.
    SegUsuario usuario(const QString &login, const QString &nome = QStringLiteral("Fulano"))
    {
        SegUsuario u;
        u.LoginName = login;
        u.FullName = nome;
        return u;
    }

    // Grants and memberships are emptied first, then groups and policies, then every user except
    // ADM. The last statement gives ADM an empty PWD, enabled and admin flags, level 5 and a zero
    // count, which administratorWithPassword relies on.
    void resetTables()
    {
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
    // QtTest runs init before every test slot, including each data row of a data-driven slot, so
    // no slot sees rows left by another.
    void init() { resetTables(); }

    // The login is trimmed and upper-cased, so " joão " is stored as "JOÃO". A new user is stored
    // enabled, with a zero access count, today's creation date, no last access, and a PWD hash
    // that verifies against the plain password.
    void addUserStoresNameUpperCaseAndHash()
    {
        TSegUserBindary users(conn());
        SegUsuario u = usuario(QString::fromUtf8(" joão "), "João da Silva");
        u.Admin = true;
        u.Nivel = "3";
        const int id = users.AddUser(u, "segredo");
        QVERIFY(id > 0);
        // value(0) yields an empty record when no row matches, so a missing row shows up as failed
        // comparisons rather than an out-of-range access.
        const auto row = Sql::records(db(), "SELECT * FROM USERS WHERE USERID = ?", {id}).value(0);
        QCOMPARE(row["LOGINNAME"].toString(), QString::fromUtf8("JOÃO"));
        QCOMPARE(row["ENABLED"].toString(), QString("True"));
        QCOMPARE(row["ADM"].toString(), QString("True"));
        QCOMPARE(row["NIVEL"].toString(), QString("3"));
        QCOMPARE(row["ACCESSCOUNT"].toInt(), 0);
        QCOMPARE(row["CREATEDDATE"].toDateTime().date(), QDate::currentDate());
        QVERIFY(row["LASTACCESS"].isNull());
        QCOMPARE(Senhas::Verificar(row["PWD"].toString(), "segredo"), Senhas::Verificacao::Aceita);

        // Found whatever the letter case, accented letters included.
        const auto found = users.Locate(QString::fromUtf8("João"));
        QVERIFY(found.has_value());
        QCOMPARE(found->UserId, id);
        QVERIFY(found->HasPassword);
        // Only letter case is ignored when matching: "joao" without the accent does not find
        // "JOÃO".
        QVERIFY(!users.Locate("joao").has_value());
        // A name of 60 characters is longer than any stored login, and Locate returns an empty
        // result for it rather than throwing.
        QVERIFY(!users.Locate(QString(60, 'X')).has_value());
    }

    // Each row gives the input and the message expected from AddUser. An empty message means the
    // user must be accepted. The rows probe the 20-character login limit from both sides, blank
    // fields after trimming, the 1 to 5 level range, and the 50-character full name limit.
    void addUserRefusesBadInput_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        // The \r inside this expected text is part of the message and must match exactly.
        const QString blank = QString::fromUtf8("Existem dados INVÁLIDOS ou EM BRANCO no cadastro de usuário.\rOperação cancelada!");
        QTest::newRow("ok at 20 characters") << QString(20, 'A') << "Nome" << "s" << "5" << "";
        QTest::newRow("21 characters") << QString(21, 'A') << "Nome" << "s" << "5"
                                       << QString::fromUtf8("O nome do usuário deve ter no máximo 20 caracteres!");
        QTest::newRow("blank login") << "  " << "Nome" << "s" << "5" << blank;
        QTest::newRow("blank full name") << "MARIA" << " " << "s" << "5" << blank;
        QTest::newRow("no password") << "MARIA" << "Nome" << "" << "5" << blank;
        // "adm" collides with the shipped ADM because logins are compared after upper-casing, and
        // the message shows the upper-cased name.
        QTest::newRow("taken, other case") << "adm" << "Nome" << "s" << "5" << QString::fromUtf8("Já existe um usuário com o nome ADM!");
        QTest::newRow("level 6") << "MARIA" << "Nome" << "s" << "6" << QString::fromUtf8("O nível de acesso deve ser de 1 a 5!");
        QTest::newRow("level empty") << "MARIA" << "Nome" << "s" << "" << QString::fromUtf8("O nível de acesso deve ser de 1 a 5!");
        QTest::newRow("full name too long") << "MARIA" << QString(51, 'n') << "s" << "5"
                                            << QString::fromUtf8("O nome completo deve ter no máximo 50 caracteres!");
    }
    void addUserRefusesBadInput()
    {
        QFETCH(QString, login);
        QFETCH(QString, fullName);
        QFETCH(QString, password);
        QFETCH(QString, level);
        QFETCH(QString, message);
        TSegUserBindary users(conn());
        SegUsuario u = usuario(login, fullName);
        u.Nivel = level;
        const int before = count("SELECT COUNT(*) FROM USERS");
        QString got;
        try {
            users.AddUser(u, password);
        } catch (const ZuvError &e) {
            got = e.message();
        }
        QCOMPARE(got, message);
        // The row count grows by one only for the accepted row, so every refusal must leave USERS
        // untouched.
        QCOMPARE(count("SELECT COUNT(*) FROM USERS"), before + (message.isEmpty() ? 1 : 0));
    }

    // Renaming a user moves that user's grants and group memberships to the new upper-cased name
    // and leaves other users' grants alone. An update without a password keeps PWD as stored,
    // while the two-argument overload stores a new hash.
    void renameCarriesGrantsAndMemberships()
    {
        TSegUserBindary users(conn());
        TSegGroupBindary groups(conn());
        const int ana = users.AddUser(usuario("ANA"), "s1");
        users.AddUser(usuario("BIA"), "s2");
        users.UserPermissions().AddUserAccess("ANA", "Caixa");
        users.UserPermissions().AddUserAccess("BIA", "Caixa");
        // The membership is added under lower-case "ana" and still belongs to ANA, because user
        // names are matched without regard to case.
        groups.GroupMembershipBindary().AddUserToGroup("ana", "Vendas");
        const QString pwdBefore = Sql::scalar(db(), "SELECT PWD FROM USERS WHERE USERID = ?", {ana}).toString();

        // UserById returns an optional. Dereferencing it here assumes the id just returned by
        // AddUser is found.
        SegUsuario u = *users.UserById(ana);
        u.LoginName = "ana paula";
        u.Nivel = "2";
        users.UpdateUser(u);

        QCOMPARE(users.UserById(ana)->LoginName, QString("ANA PAULA"));
        QCOMPARE(users.UserById(ana)->Nivel, QString("2"));
        // No new password: the stored value stays byte for byte.
        QCOMPARE(Sql::scalar(db(), "SELECT PWD FROM USERS WHERE USERID = ?", {ana}).toString(), pwdBefore);
        QCOMPARE(users.UserPermissions().UserAccess("ANA PAULA"), QStringList{"Caixa"});
        QVERIFY(users.UserPermissions().UserAccess("ANA").isEmpty());
        QCOMPARE(users.UserPermissions().UserAccess("BIA"), QStringList{"Caixa"});
        QVERIFY(groups.GroupMembershipBindary().Locate("Ana Paula", "VENDAS"));
        QVERIFY(!groups.GroupMembershipBindary().Locate("ANA", "VENDAS"));

        users.UpdateUser(u, "nova");
        QCOMPARE(Senhas::Verificar(Sql::scalar(db(), "SELECT PWD FROM USERS WHERE USERID = ?", {ana}).toString(), "nova"),
                 Senhas::Verificacao::Aceita);
    }

    // Renaming onto another existing login is refused even in another letter case, and renaming
    // ADM is refused. Renaming a user to their own name in another case is accepted, shown by the
    // empty message.
    void renameRefusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("onto another user") << "ANA" << "bia" << QString::fromUtf8("Já existe um usuário com o nome BIA!");
        QTest::newRow("the administrator") << "ADM" << "CHEFE" << QString::fromUtf8("Não é possível alterar o nome deste usuário!");
        QTest::newRow("own name, other case") << "ANA" << "ana" << "";
    }
    void renameRefusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        TSegUserBindary users(conn());
        users.AddUser(usuario("ANA"), "s1");
        users.AddUser(usuario("BIA"), "s2");
        SegUsuario u = *users.Locate(from);
        u.LoginName = to;
        QString got;
        try {
            users.UpdateUser(u);
        } catch (const ZuvError &e) {
            got = e.message();
        }
        QCOMPARE(got, message);
        // In every row the old login is still found afterwards. For "ana" this holds because
        // upper-casing gives back "ANA".
        QVERIFY(users.Locate(from).has_value());
    }

    // Deleting a user removes their row and every USERACCESS and GROUPMEMBERS row under their
    // name. The other user's grant and membership stay.
    void deleteRemovesGrantsAndMemberships()
    {
        TSegUserBindary users(conn());
        TSegGroupBindary groups(conn());
        const int ana = users.AddUser(usuario("ANA"), "s1");
        users.AddUser(usuario("BIA"), "s2");
        users.UserPermissions().AddUserAccess("ANA", "Caixa");
        users.UserPermissions().AddUserAccess("BIA", "Caixa");
        groups.GroupMembershipBindary().AddUserToGroup("ANA", "Vendas");
        groups.GroupMembershipBindary().AddUserToGroup("BIA", "Vendas");
        users.DeleteUser(ana);
        QVERIFY(!users.UserById(ana).has_value());
        QCOMPARE(count("SELECT COUNT(*) FROM USERACCESS WHERE USERNAME = 'ANA'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM GROUPMEMBERS WHERE USERNAME = 'ANA'"), 0);
        QCOMPARE(users.UserPermissions().UserAccess("BIA"), QStringList{"Caixa"});
        QCOMPARE(groups.GroupMembershipBindary().Members("Vendas"), QStringList{"BIA"});

        // A later user of the same name starts with nothing.
        users.AddUser(usuario("ana"), "s3");
        // A new ANA created after the delete inherits no grant from the deleted one.
        QVERIFY(users.UserPermissions().UserAccess("ANA").isEmpty());
    }

    // Both ADM and ADMIN are protected from deletion. Only ADM survives resetTables, so the ADMIN
    // row creates that user first.
    void administratorCannotBeDeleted_data()
    {
        QTest::addColumn<QString>("login");
        QTest::newRow("ADM") << "ADM";
        QTest::newRow("ADMIN") << "admin";
    }
    void administratorCannotBeDeleted()
    {
        QFETCH(QString, login);
        TSegUserBindary users(conn());
        // Locate ignores case, so "admin" finds a stored "ADMIN" once it exists.
        if (!users.Locate(login))
            users.AddUser(usuario(login), "s");
        const int id = users.Locate(login)->UserId;
        QString got;
        try {
            users.DeleteUser(id);
        } catch (const ZuvError &e) {
            got = e.message();
        }
        QCOMPARE(got, QString::fromUtf8("Não é possível excluir este usuário!"));
        QVERIFY(users.UserById(id).has_value());
    }

    // Grants are stored under the upper-cased user name, and permission names match in any case.
    // Add and Remove return false instead of throwing when the grant already exists or is missing.
    // A 50-character name is answered with false.
    void userGrants()
    {
        TSegUserAccessBindary access(conn());
        QVERIFY(access.AddUserAccess("ana", "Caixa"));
        QVERIFY(!access.AddUserAccess("ANA", "CAIXA"));
        QCOMPARE(count("SELECT COUNT(*) FROM USERACCESS"), 1);
        QCOMPARE(Sql::scalar(db(), "SELECT USERNAME FROM USERACCESS").toString(), QString("ANA"));
        QVERIFY(access.HasUserAccess("Ana", "caixa"));
        QVERIFY(!access.HasUserAccess("BIA", "Caixa"));
        QVERIFY(!access.HasUserAccess(QString(50, 'A'), "Caixa"));
        QVERIFY(access.RemoveUserAccess("ana", "CAIXA"));
        QVERIFY(!access.RemoveUserAccess("ana", "CAIXA"));
        QCOMPARE(count("SELECT COUNT(*) FROM USERACCESS"), 0);
    }

    // Memberships and group grants follow the same rules as user grants: case-insensitive
    // matching, and false for duplicates and missing rows.
    void groupsGrantsAndMembership()
    {
        TSegGroupBindary groups(conn());
        // This is a reference to the membership object held by groups, not a separate instance.
        TSegGroupMembershipBindary &members = groups.GroupMembershipBindary();
        QVERIFY(members.AddUserToGroup("ana", "Vendas"));
        QVERIFY(!members.AddUserToGroup("ANA", "VENDAS"));
        QCOMPARE(count("SELECT COUNT(*) FROM GROUPMEMBERS"), 1);
        QVERIFY(members.Locate("Ana", "vendas"));
        QVERIFY(!members.RemoveUserFromGroup("BIA", "Vendas"));
        QVERIFY(members.RemoveUserFromGroup("ANA", "vendas"));
        QVERIFY(!members.Locate("ANA", "Vendas"));

        TSegGroupAccessBindary &access = groups.GroupPermissions();
        QVERIFY(access.AddGroupAccess("Vendas", "Caixa"));
        QVERIFY(!access.AddGroupAccess("VENDAS", "caixa"));
        QVERIFY(access.HasGroupAccess("vendas", "CAIXA"));
        QVERIFY(access.RemoveGroupAccess("vendas", "CAIXA"));
        QVERIFY(!access.HasGroupAccess("Vendas", "Caixa"));
    }

    // Group ids grow with each add. A duplicate name in another case is refused with a message.
    // Renaming carries the group's grants and memberships to the new name, and deleting removes
    // them while another group's grants stay.
    void groupRenameAndDeleteCarryTheirRows()
    {
        TSegGroupBindary groups(conn());
        // The first field is the group id: 0 for a new group, and the existing id when passed to
        // UpdateGroup below.
        const int vendas = groups.AddGroup({0, "Vendas", "Balcão"});
        const int caixa = groups.AddGroup({0, "Caixa", ""});
        QVERIFY(vendas > 0 && caixa > vendas);
        QString got;
        try {
            groups.AddGroup({0, "VENDAS", ""});
        } catch (const ZuvError &e) {
            got = e.message();
        }
        QCOMPARE(got, QString::fromUtf8("Já existe um grupo com o nome VENDAS!"));
        groups.GroupPermissions().AddGroupAccess("Vendas", "Pedidos");
        groups.GroupPermissions().AddGroupAccess("Caixa", "Pedidos");
        groups.GroupMembershipBindary().AddUserToGroup("ANA", "Vendas");

        groups.UpdateGroup({vendas, "Atendimento", "Balcão"});
        QCOMPARE(groups.GroupPermissions().GroupAccess("Atendimento"), QStringList{"Pedidos"});
        QVERIFY(groups.GroupPermissions().GroupAccess("Vendas").isEmpty());
        QVERIFY(groups.GroupMembershipBindary().Locate("ANA", "Atendimento"));

        groups.DeleteGroup(vendas);
        QVERIFY(!groups.Locate("Atendimento").has_value());
        QCOMPARE(count("SELECT COUNT(*) FROM GROUPACCESS WHERE GROUPNAME = 'Atendimento'"), 0);
        // Only ANA in Vendas was ever a member, so deleting the renamed group must leave
        // GROUPMEMBERS empty.
        QCOMPARE(count("SELECT COUNT(*) FROM GROUPMEMBERS"), 0);
        QCOMPARE(groups.GroupPermissions().GroupAccess("Caixa"), QStringList{"Pedidos"});
    }

    // With psTable storage a policy is keyed by its name together with its form. Adding the same
    // name and form again replaces the items and action instead of adding a row, so Caixa on
    // TelaPrincipal ends with the second items and action 1.
    void policiesByNameAndForm()
    {
        TSegPermissionBindary perms(conn());
        perms.setStorage(TSegPermissionBindary::psTable);
        // Items are one comma-separated string, and the last argument is the action number stored
        // with it.
        QVERIFY(perms.AddPermission("Caixa", "acCaixa,Caixa_Abrir", "TelaPrincipal", 0));
        QVERIFY(perms.AddPermission("Caixa", QString::fromUtf8("acCaixa,Relatórios"), "TelaPrincipal", 1));
        QCOMPARE(count("SELECT COUNT(*) FROM PERMISSIONS"), 1);
        // The same policy name under another form is another row.
        QVERIFY(perms.AddPermission("Caixa", "", "TelaCaixa", 0));
        QCOMPARE(count("SELECT COUNT(*) FROM PERMISSIONS"), 2);

        const auto main = perms.Policies("TelaPrincipal");
        QCOMPARE(main.size(), 1);
        QCOMPARE(main[0].Items, QString::fromUtf8("acCaixa,Relatórios"));
        QCOMPARE(main[0].Action, 1);
        QCOMPARE(perms.Policies("TelaCaixa").value(0).Items, QString());
        // The two Caixa rows under different forms give one entry in PermissionNames.
        QCOMPARE(perms.PermissionNames(), QStringList{"Caixa"});

        // Updating a policy that does not exist returns false and adds no row.
        QVERIFY(!perms.UpdatePermission("Estoque", "x", "TelaPrincipal", 0));
        QCOMPARE(count("SELECT COUNT(*) FROM PERMISSIONS"), 2);
        QVERIFY(perms.UpdatePermission("Caixa", "y", "TelaCaixa", 3));
        QCOMPARE(perms.Policies("TelaCaixa").value(0).Action, 3);

        QVERIFY(perms.RemovePermission("Caixa", "TelaCaixa"));
        QVERIFY(!perms.RemovePermission("Caixa", "TelaCaixa"));
        QCOMPARE(perms.Policies("TelaPrincipal").size(), 1);
    }

    void policiesByNameOnly()
    {
        TSegPermissionBindary perms(conn());
        // A new TSegPermissionBindary starts in psForm storage. In that mode a policy is keyed by
        // name alone, so the second add in another case replaces the first row. That row then
        // answers for form F2 and is found by HasAccess in lower case.
        QCOMPARE(perms.Storage(), TSegPermissionBindary::psForm);
        QVERIFY(perms.AddPermission("Caixa", "a", "F1", 0));
        QVERIFY(perms.AddPermission("CAIXA", "b", "F2", 2));
        QCOMPARE(count("SELECT COUNT(*) FROM PERMISSIONS"), 1);
        QVERIFY(perms.HasAccess("caixa"));
        QCOMPARE(perms.Policies("F2").value(0).Items, QString("b"));
    }

    // A NULL ACCESSCOUNT is counted from zero, so two stamps give 2. LastAccess keeps only the
    // date at midnight, and the time goes to LastAccTime. An unknown id returns false.
    void loginStampCountsFromNothing()
    {
        TSegUserBindary users(conn());
        const int id = users.AddUser(usuario("ANA"), "s");
        Sql::exec(db(), "UPDATE USERS SET ACCESSCOUNT = NULL WHERE USERID = ?", {id});
        QVERIFY(users.UpdateLogin(id));
        QVERIFY(users.UpdateLogin(id));
        const auto u = *users.UserById(id);
        QCOMPARE(u.AccessCount, 2);
        QCOMPARE(u.LastAccess, QDateTime(QDate::currentDate(), QTime(0, 0)));
        QVERIFY(u.LastAccTime.isValid());
        QVERIFY(!users.UpdateLogin(99999));
    }

    // Two workstations stamping the same user at the same time lose no count.
    void loginStampFromTwoWorkstationsAtOnce()
    {
        // Each thread opens its own named connection, because a QSqlDatabase connection may only
        // be used from the thread that created it. Each thread stamps the login 25 times, and both
        // the successful calls and the stored count must reach 50, so no increment is lost.
        TSegUserBindary users(conn());
        const int id = users.AddUser(usuario("ANA"), "s");
        const ConexaoFirebird conexao = m_db->conexao();
        constexpr int perStation = 25;
        QAtomicInt stamped = 0;
        auto station = [&](const QString &name) {
            {
                // The inner block ends before removeDatabase so that the bindary and the
                // connection handle are gone by then. Qt warns when a connection is removed while
                // still in use.
                AbrirConexaoFirebird(name, conexao);
                TSegUserBindary own(name);
                for (int i = 0; i < perStation; ++i)
                    if (own.UpdateLogin(id))
                        stamped.fetchAndAddOrdered(1);
                QSqlDatabase::database(name, false).close();
            }
            QSqlDatabase::removeDatabase(name);
        };
        std::unique_ptr<QThread> a(QThread::create(station, QStringLiteral("estacao-a")));
        std::unique_ptr<QThread> b(QThread::create(station, QStringLiteral("estacao-b")));
        a->start();
        b->start();
        // Each thread gets up to 120000 ms, so a stuck lock fails the test instead of hanging it.
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QCOMPARE(stamped.loadRelaxed(), 2 * perStation);
        QCOMPARE(users.UserById(id)->AccessCount, 2 * perStation);
    }

    // ExisteAdministradorComSenha is true only for an enabled administrator with a stored
    // password. ChangePassword refuses an empty password with a message and returns false for an
    // unknown id.
    void administratorWithPassword()
    {
        TSegUserBindary users(conn());
        // The shipped administrator has no password yet.
        QVERIFY(!users.ExisteAdministradorComSenha());
        const int adm = users.Locate("ADM")->UserId;
        QString got;
        try {
            users.ChangePassword(adm, "");
        } catch (const ZuvError &e) {
            got = e.message();
        }
        QCOMPARE(got, QString::fromUtf8("A senha não pode ficar em branco!"));
        QVERIFY(users.ChangePassword(adm, "segredo"));
        QVERIFY(users.ExisteAdministradorComSenha());
        Sql::exec(db(), "UPDATE USERS SET ENABLED = 'False' WHERE USERID = ?", {adm});
        QVERIFY(!users.ExisteAdministradorComSenha());
        QVERIFY(!users.ChangePassword(99999, "x"));
    }
};

QTEST_GUILESS_MAIN(TestBindary)
#include "tst_bindary.moc"

/*
 * Runs the data module against a real Firebird server and skips the whole class when none is
 * available. Each case builds its own server database, writes the network settings, then creates a
 * fake prompt and a data module. The first case runs once for each workstation role. It expects a
 * connection with no box, a host name set, exactly one config row and the item tables open. A post
 * must then be visible through a second connection. The second case stores a wrong password and
 * expects one box, no connection and no tables opened.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QTest>

// Roles "servidor" and "cliente": the data module reaches the database through a
// Firebird server (./test starts a private one on 127.0.0.1).
class TestServerConnection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
    }

    void workstationConnectsThroughServer_data()
    {
        QTest::addColumn<QString>("role");
        QTest::newRow("cliente") << "cliente";
        QTest::newRow("servidor") << "servidor";
    }
    void workstationConnectsThroughServer()
    {
        QFETCH(QString, role);
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        t.writeNetworkSettings();
        // The role is written after the network settings and before the data module is created.
        GravarIni("rede", "ServerEngine", "TipoConfig", role);
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        QVERIFY(dm.conectado());
        QVERIFY(!dm.zcFirebird().hostName().isEmpty());
        QCOMPARE(dm.tbConfig->recordCount(), 1);
        QVERIFY(dm.tbItemEstoque->active());
        // Two workstations see each other's posts.
        dm.tbEstoque->append();
        dm.tbEstoque->fieldByName("IDESTOQUE")->setValue(7);
        dm.tbEstoque->fieldByName("CODIGO")->setAsString("7");
        dm.tbEstoque->fieldByName("DESCRICAOPRODUTO")->setAsString("Cartão de visita");
        dm.tbEstoque->post();
        // Reading through a separate connection proves the post reached the server, not just the
        // local dataset.
        QCOMPARE(Sql::scalar(t.connection("other"), "SELECT DESCRICAOPRODUTO FROM ESTOQUE WHERE IDESTOQUE = 7").toString(),
                 QString::fromUtf8("Cartão de visita"));
    }

    void wrongPasswordIsReported()
    {
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        t.writeNetworkSettings();
        GravarIni("rede", "Config", "Pass", "errada");
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(!dm.conectado());
        QVERIFY(!dm.tbConfig->active());
    }
};

QTEST_GUILESS_MAIN(TestServerConnection)
#include "tst_server_connection.moc"

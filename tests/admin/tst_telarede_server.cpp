/*
 * Runs the network set-up against a real Firebird server and skips every test when TestDatabase
 * reports that none is available. One test calls TestarConexaoRede with the server's own
 * connection data and either the right or a wrong password. The other starts the data module as a
 * failing single machine, confirms the set-up dialog from a timer inside ReconfigurarRede's modal
 * loop, and checks that the program reconnects through the server.
 */
#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "admin/rede/rede.h"
#include "admin/rede/telarede.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>

// The network set-up against a real Firebird server (./test starts a private one on 127.0.0.1).
class TestTelaRedeServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
    }

    void testeAbreOBanco_data()
    {
        QTest::addColumn<bool>("senhaCerta");
        QTest::newRow("right password") << true;
        QTest::newRow("wrong password") << false;
    }
    void testeAbreOBanco()
    {
        QFETCH(bool, senhaCerta);
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        const ConexaoFirebird &c = t.conexao();
        const TesteConexao r = TestarConexaoRede(c.host, c.database, c.user,
                                                 senhaCerta ? c.password : c.password + "x");
        QCOMPARE(r.ok, senhaCerta);
        // The second report line states whether the database opened; value returns an empty string
        // if the report is shorter than that.
        QCOMPARE(r.linhas.value(1), senhaCerta ? QString("Conexão com o banco de dados realizada com sucesso.")
                                               : QString("O servidor recusou a conexão com o banco de dados:"));
        // The trial connection is not left behind.
        QVERIFY(!QSqlDatabase::contains("zuvTesteRede"));
    }

    void reconectaPeloServidor_data()
    {
        QTest::addColumn<bool>("centralizador");
        QTest::addColumn<QString>("hostEsperado");
        // The tests' server has a port of its own: the server machine names it after "localhost"
        // (an empty name meaning "localhost" is covered without a server).
        QTest::newRow("workstation") << false << TestDatabase::serverHost();
        QTest::newRow("server machine through localhost") << true << TestDatabase::serverHost("localhost");
    }
    void reconectaPeloServidor()
    {
        QFETCH(bool, centralizador);
        QFETCH(QString, hostEsperado);
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        const ConexaoFirebird c = t.conexao();
        // Start-up as a single machine without its database file folder: no connection.
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        GravarIni("rede", "Config", "Database", "/nao/existe/zuv.fdb");
        TdmZUV dm;
        dmZUV = &dm;
        {
            FakePrompt inicio;
            dm.DataModuleCreate();
        }
        QVERIFY(!dm.conectado());

        FakePrompt prompt;
        prompt.answers = {Prompt::Yes};
        // Fires once after 50 ms; if no modal set-up window is active at that moment, nothing is
        // filled in.
        QTimer::singleShot(50, [&] {
            auto *tela = qobject_cast<TTelaRede *>(QApplication::activeModalWidget());
            if (!tela)
                return;
            tela->rbRede->click();
            (centralizador ? tela->rbServidor : tela->rbCliente)->click();
            tela->edtDatabase->setText(c.database);
            // The server role types the host under the localhost name with the tests' port, and
            // the workstation types the server's own host.
            tela->edtHostname->setText(centralizador ? hostEsperado : c.host);
            tela->edtUsuario->setText(c.user);
            tela->edtSenha->setText(c.password);
            tela->botaoConfirmar->click();
        });
        // On failure, the recorded prompts are printed to show why.
        QVERIFY2(ReconfigurarRede(), qPrintable(prompt.texts().join(" | ")));
        QVERIFY(dm.conectado());
        // The reconnection uses exactly the host that was typed.
        QCOMPARE(dm.zcFirebird().hostName(), hostEsperado);
        QCOMPARE(dm.tbConfig->recordCount(), 1);
        // The password typed in the dialog is the one stored.
        QCOMPARE(LerIni("rede", "Config", "Pass"), c.password);
    }
};

QTEST_MAIN(TestTelaRedeServer)
#include "tst_telarede_server.moc"

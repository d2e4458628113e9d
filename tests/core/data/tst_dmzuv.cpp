/*
 * Runs the main data module TdmZUV against throwaway Firebird databases. Each slot builds a
 * TestDatabase and writes the ini settings. It then creates a FakePrompt before the data module so
 * that every message is caught, and calls DataModuleCreate. Afterwards it checks which data sets
 * are open, what the prompt showed and what the database holds. The cases are a current schema, an
 * old schema upgraded on opening, an unreachable server, the master-detail links, the counter-sale
 * day window, a new install, a half-built database, and an upgrade blocked by another connection's
 * open write.
 */
#include "core/data/dmzuv.h"
#include "ground/firebird.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlError>
#include <QTest>

class TestDmZUV : public QObject
{
    Q_OBJECT

    static QStringList openSets(const TdmZUV &dm)
    {
        QStringList out;
        for (DataSet *ds : dm.dataSets())
            if (ds->active())
                out << ds->objectName();
        out.sort();
        return out;
    }

private slots:
    // A fresh start must open these eleven sets and no others. After FecharArquivos, calling
    // Conectar and then AbrirBaseDados must reopen exactly the same eleven.
    void opensExactlyTheStartUpSet()
    {
        TestDatabase t;
        t.writeNetworkSettings();
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        // Passing lastText makes a failure print the message that was shown unexpectedly.
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        QVERIFY(dm.conectado());
        QStringList expected{"tbConfig", "tbEmpresa", "tbCadastro", "dbGroups", "dbGroupAccess", "dbGroupMembership",
                             "dbUsers", "dbUserAccess", "dbPermissions", "tbEstoque", "tbItemEstoque"};
        expected.sort();
        QCOMPARE(openSets(dm), expected);
        // On a new test database the customer set is open but empty, and the settings set holds
        // its single row.
        QVERIFY(dm.tbCadastro->isEmpty());
        QCOMPARE(dm.tbConfig->recordCount(), 1);
        QCOMPARE(LerIni("zuv", "Config", "UserAtualizado"), QString("1"));
        // No credentials are invented for the network settings.
        QCOMPARE(LerIni("rede", "Config", "User"), QString());
        // Closing takes down both the data sets and the connection. Reopening needs Conectar first
        // and AbrirBaseDados second.
        dm.FecharArquivos();
        QVERIFY(openSets(dm).isEmpty());
        QVERIFY(!dm.conectado());
        dm.Conectar();
        dm.AbrirBaseDados();
        QCOMPARE(openSets(dm), expected);
    }

    void olderDatabaseUpgradedAtOpening()
    {
        // The old schema forces the upgrade path. It must add the LANCARTUDOCAIXA column and the
        // BI_USERS_USERID trigger, and leave REINCLUIRITEM reading as the text True.
        TestDatabase t(TestDatabase::Schema::Old);
        t.writeNetworkSettings();
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        QVERIFY(dm.ColunaExiste("config", "LANCARTUDOCAIXA"));
        QVERIFY(dm.TriggerExiste("BI_USERS_USERID"));
        QVERIFY(dm.tbItemEstoque->active());
        QCOMPARE(dm.tbConfig->fieldByName("REINCLUIRITEM")->asString(), QString("True"));
    }

    void unreachableDatabaseIsReportedAndLeavesDataClosed()
    {
        TestDatabase t;
        t.writeNetworkSettings();
        // The Hostname takes a host/port form, so the connection attempt fails at once.
        GravarIni("rede", "Config", "Hostname", "127.0.0.1/1");   // nothing listens on port 1
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        // The failure is reported with exactly one message, and no data set is left open.
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(!dm.conectado());
        QVERIFY(openSets(dm).isEmpty());
    }

    void masterDetailChain()
    {
        TestDatabase t;
        t.writeNetworkSettings();
        QSqlDatabase db = t.connection();
        // Orders 10 and 11 belong to customer 1. Orders 12 and 13 have no customer, which makes
        // them counter sales, and order 13 is dated 40 days back.
        Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Ana')");
        Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, DATAPEDIDO) VALUES (10, 1, CURRENT_DATE - 1)");
        Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, DATAPEDIDO) VALUES (11, 1, CURRENT_DATE)");
        Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, DATAPEDIDO) VALUES (12, NULL, CURRENT_DATE)");
        Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, DATAPEDIDO) VALUES (13, NULL, CURRENT_DATE - 40)");
        Sql::exec(db, "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, DESCRICAO) VALUES (100, 10, 'Cartão')");
        Sql::exec(db, "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, DESCRICAO) VALUES (101, 11, 'Banner')");
        Sql::exec(db, "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, DATAVENCTO) VALUES (1, 11, CURRENT_DATE + 60)");
        Sql::exec(db, "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, DATAVENCTO) VALUES (2, 11, CURRENT_DATE + 30)");
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        // Narrowing the master to customer 1 makes every detail set below follow that one
        // customer.
        dm.tbCadastro->setSQL("SELECT * FROM cadastro WHERE idCadastro = 1");
        dm.tbCadastro->open();
        // The details are opened after the master, each positioned on the current row of the set
        // above it.
        dm.tbPedido->open();
        dm.tbItem->open();
        dm.tbPagto->open();
        // Newest order first; a counter sale is never among a customer's orders.
        QCOMPARE(dm.tbPedido->recordCount(), 2);
        QCOMPARE(dm.tbPedido->fieldByName("IDPEDIDO")->asInteger(), 11);
        QCOMPARE(dm.tbItem->fieldByName("DESCRICAO")->asString(), QString("Banner"));
        // Order 11 has payments due in 60 days (id 1) and 30 days (id 2), so id 2 comes first.
        QCOMPARE(dm.tbPagto->fieldByName("IDPAGTO")->asInteger(), 2);   // earliest due date first
        // Moving to order 10 (yesterday) switches both the item and the payment details to that
        // order.
        dm.tbPedido->next();
        QCOMPARE(dm.tbItem->fieldByName("DESCRICAO")->asString(), QString::fromUtf8("Cartão"));
        QVERIFY(dm.tbPagto->isEmpty());
        // Appending to the empty payment detail fills IDPEDIDO from the current order, 10. The
        // cancel keeps that row out of the database.
        dm.tbPagto->append();
        QCOMPARE(dm.tbPagto->fieldByName("IDPEDIDO")->asInteger(), 10);
        dm.tbPagto->cancel();
        // The counter-sale list reaches back the configured number of days.
        dm.tbPedidoAvulso->open();
        // Order 12 (today) falls inside the counter-sale window. Order 13, at 40 days back, falls
        // outside it.
        QCOMPARE(dm.tbPedidoAvulso->recordCount(), 1);
        QCOMPARE(dm.tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger(), 12);
    }

    void counterSaleWindow_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("days");
        // Empty or non-numeric text gives 10 days, values above the limit are capped at 370, and
        // zero is raised to 1.
        QTest::newRow("empty") << "" << 10;
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("text") << "abc" << 10;
        QTest::newRow("too many") << "9999" << 370;
        QTest::newRow("zero") << "0" << 1;
    }
    void counterSaleWindow()
    {
        QFETCH(QString, value);
        QFETCH(int, days);
        TestDatabase t;
        // DiasPedidoAvulso is static and reads the ini directly, so no data module is needed here.
        GravarIni("zuv", "Config", "ConsultaPedidoAvulso", value);
        QCOMPARE(TdmZUV::DiasPedidoAvulso(), days);
    }

    void newInstallationDatabaseCreated()
    {
        TestDatabase t(TestDatabase::Schema::Empty);   // only for the program folder
        const QString path = t.folder() + "novo/zuv.fdb";
        QDir().mkpath(t.folder() + "novo");
        // Mono mode with an empty hostname and a path to a file that does not exist yet: this is a
        // local database still to be made.
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        GravarIni("rede", "Config", "Database", path);
        GravarIni("rede", "Config", "Hostname", "");
        FakePrompt prompt;
        TdmZUV dm;
        dm.CriarBancoSeFaltar = true;   // the first start, which wrote these settings
        dm.DataModuleCreate();
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        QVERIFY(QFile::exists(path));
        // The newly built database comes with an ADM user, which dbUsers shows as its current row.
        QCOMPARE(dm.dbUsers->fieldByName("LOGINNAME")->asString(), QString("ADM"));
    }

    // A first start stopped while the database was being built: the next start builds it
    // again; a database without the settings table is told in Portuguese, by its file.
    void halfMadeDatabase_data()
    {
        QTest::addColumn<bool>("soNome");   // the half database has the real name (an older build, a bad copy)
        QTest::newRow("creation stopped half-way") << false;
        QTest::newRow("database without its tables") << true;
    }
    // In the soNome case, CriarBancoFirebird makes a file under the real name with no tables; the
    // start must report it and leave tbConfig closed. In the other case the build is stopped
    // half-way; the next start rebuilds it silently and removes the creation file.
    void halfMadeDatabase()
    {
        QFETCH(bool, soNome);
        TestDatabase t(TestDatabase::Schema::Empty);   // only for the program folder
        QDir().mkpath(t.folder() + "novo");
        ConexaoFirebird c;
        c.database = t.folder() + "novo/zuv.fdb";
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        GravarIni("rede", "Config", "Database", c.database);
        GravarIni("rede", "Config", "Hostname", "");
        if (soNome) {
            CriarBancoFirebird(c);
        } else {
            int total = 0;
            // The progress callback receives the steps done and the total. Throwing when done
            // reaches half the total stops the build mid-way: with 30 steps, it throws at 15.
            QVERIFY_THROWS_EXCEPTION(ZuvError, CriarBancoNovo(c, [&](int feitos, int todos) {
                total = todos;
                if (feitos == todos / 2)
                    throw ZuvError("energia cortada");
            }));
            // More than 20 steps means the stop fell well after the build began.
            QVERIFY(total > 20);
            // The build writes under the name from ArquivoCriacaoBanco, so the real path never
            // appears until the build completes.
            QVERIFY(!QFile::exists(c.database));   // nothing half made under the real name
            QVERIFY(QFile::exists(ArquivoCriacaoBanco(c.database)));
        }
        FakePrompt prompt;
        TdmZUV dm;   // a later start: rede.ini is there
        dm.DataModuleCreate();
        if (soNome) {
            // Exactly one message, naming the database file and the missing CONFIG table.
            QCOMPARE(prompt.texts().size(), 1);
            QVERIFY2(prompt.lastText().startsWith("O banco de dados " + c.database + " está incompleto: falta a "
                                                  "tabela de configurações (CONFIG)."),
                     qPrintable(prompt.lastText()));
            QVERIFY(prompt.lastText().contains("Restaure uma cópia de segurança"));
            QVERIFY(!dm.tbConfig->active());
        } else {
            QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
            // After the successful rebuild, the creation file is gone.
            QVERIFY(!QFile::exists(ArquivoCriacaoBanco(c.database)));
            QCOMPARE(dm.dbUsers->fieldByName("LOGINNAME")->asString(), QString("ADM"));
            QVERIFY(dm.tbConfig->active() && !dm.tbConfig->isEmpty());
        }
    }

    // An upgrade held up by another workstation's open write says why and tries again
    // when asked; once that write ends, the database opens upgraded.
    void blockedUpgradeOffersToTryAgain()
    {
        TestDatabase t(TestDatabase::Schema::Old);
        t.writeNetworkSettings();
        // Keeps the lock wait short, so each blocked upgrade attempt gives up quickly.
        GravarIni("zuv", "Banco", "EsperaBloqueio", "1");
        QSqlDatabase outra = t.connection("outra estação");
        // A second connection updates CONFIG inside an open transaction, holding its row until the
        // commit.
        QVERIFY(outra.transaction());
        QSqlQuery q(outra);
        QVERIFY2(q.exec("UPDATE CONFIG SET USARSENHAS = USARSENHAS"), qPrintable(q.lastError().text()));
        // The other workstation ends its write while the second question is open,
        // then closes the program when asked to (the triggers wait for that).
        struct Estacao : FakePrompt
        {
            QSqlDatabase outra;
            // The base class records the request and picks the next answer. The second message
            // then commits the other write, and the third closes the other connection before the
            // upgrade continues.
            Button show(const Request &request) override
            {
                const Button b = FakePrompt::show(request);
                if (shown.size() == 2)
                    outra.commit();
                if (shown.size() == 3)
                    FecharConexaoFirebird(outra.connectionName());
                return b;
            }
        } prompt;
        prompt.outra = outra;
        // Answers are used in order: retry while still blocked, retry after the commit, and yes to
        // the question asking for this station alone.
        prompt.answers = {Prompt::Retry, Prompt::Retry, Prompt::Yes};
        TdmZUV dm;
        dm.DataModuleCreate();
        QCOMPARE(prompt.texts().mid(0, 2), QStringList({TdmZUV::TextoAtualizacaoBloqueada, TdmZUV::TextoAtualizacaoBloqueada}));
        QCOMPARE(prompt.shown.size(), 3);
        QVERIFY(prompt.texts().at(2).contains("só pode ser feito com apenas esta estação conectada"));
        // The blocked-upgrade message offers exactly Retry and Cancel.
        QCOMPARE(prompt.shown.first().buttons, Prompt::Buttons(Prompt::Retry | Prompt::Cancel));
        QVERIFY(dm.tbConfig->active());
        QVERIFY(dm.tbEstoque->active());
        QCOMPARE(dm.tbConfig->fieldByName("REINCLUIRITEM")->asString(), QString("True"));
    }
};

QTEST_GUILESS_MAIN(TestDmZUV)
#include "tst_dmzuv.moc"

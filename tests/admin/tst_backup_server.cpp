#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "admin/backup/backup_fluxo.h"
#include "admin/backup/backup_zip.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QDir>
#include <QTest>

// Roles "servidor" and "cliente": the database travels as a Firebird backup made
// and put back through the server (./test starts a private one on 127.0.0.1).
class TestBackupServer : public QObject
{
    Q_OBJECT

    static QStringList clientes(const QSqlDatabase &db)
    {
        QStringList l;
        for (const auto &r : Sql::rows(db, "SELECT NOME FROM CADASTRO ORDER BY IDCADASTRO"))
            l << r[0].toString();
        return l;
    }

private slots:
    void initTestCase()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
    }

    void roundTripThroughServer()
    {
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        t.writeNetworkSettings();
        t.connection("fixture-setup").close();
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        dmZUV = &dm;
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        Sql::exec(dm.zcFirebird(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Antes')");

        // Another workstation may stay attached while the server makes its copy.
        QSqlDatabase outra = t.connection("outra estação");
        const QString zip = t.folder() + "copia.zip";
        QVERIFY2(ExecutarBackup(zip, VarianteBackup::Janela), qPrintable(prompt.lastText()));
        QStringList nomes;
        for (const EntradaZip &e : ZipLeitura(zip).entradas())
            nomes << e.nomeCompleto;
        QCOMPARE(nomes, QStringList({"rede.ini", "zuv.ini", "zuv.fbk"}));
        QByteArray rede;
        const ZipLeitura leitura(zip);
        leitura.ler(leitura.localizar("rede.ini").indice, [&](const char *d, qint64 n) { rede.append(d, n); });
        QVERIFY(!rede.contains(t.conexao().password.toUtf8()));
        QVERIFY(dm.conectado());

        Sql::exec(dm.zcFirebird(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (2, 'Depois')");
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = nomes;
        o.destino = t.folder();

        // Not while another workstation is attached: the database stays as it was.
        prompt.answers = {Prompt::Ok};
        QVERIFY(!ExecutarRestauracao(o));
        QVERIFY(prompt.lastText().contains("Há outras conexões ao banco de dados"));
        QCOMPARE(clientes(dm.zcFirebird()), QStringList({"Antes", "Depois"}));

        outra.close();
        prompt.shown.clear();
        QVERIFY2(ExecutarRestauracao(o), qPrintable(prompt.lastText()));
        QVERIFY(dm.conectado());
        QCOMPARE(clientes(dm.zcFirebird()), QStringList({"Antes"}));
        // The password in use survived, and the trial database was dropped.
        QCOMPARE(LerIni("rede", "Config", "Pass"), t.conexao().password);
        const QString pastaServidor = QFileInfo(t.path()).absolutePath();
        QCOMPARE(QDir(pastaServidor).entryList({"*_restauracao_*"}), QStringList());
        dmZUV = nullptr;
    }

    void serverDatabaseFileCannotBeRestoredRaw()
    {
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        t.writeNetworkSettings();
        t.connection("fixture-setup").close();
        FakePrompt prompt;
        {
            ZipEscrita z(t.folder() + "antigo.zip");
            z.adicionarDados("zuv.fdb", "não é um banco", QDateTime::currentDateTime());
            z.fechar();
        }
        OpcoesRestauracao o;
        o.arquivoZip = t.folder() + "antigo.zip";
        o.entradas = {"zuv.fdb"};
        o.destino = t.folder();
        prompt.answers = {Prompt::Ok};
        QVERIFY(!ExecutarRestauracao(o));
        QVERIFY(prompt.lastText().contains("zuv.fbk"));
        QVERIFY(!QFileInfo::exists(t.folder() + "zuv.fdb"));
    }
};

QTEST_GUILESS_MAIN(TestBackupServer)
#include "tst_backup_server.moc"

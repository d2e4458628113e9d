/*
 * Tests backup and restore of a database that lives on a Firebird server, with this machine
 * playing the server role. Each test builds a server-side TestDatabase and usually writes the
 * network settings. It then makes a zip with ExecutarBackup or CriarArquivoBackup and restores it
 * with ExecutarRestauracao or RestaurarArquivoBackup. The checks cover refusals while another
 * connection is attached, the rows and ini values that follow, and the file's ownership. All tests
 * are skipped together when no server is reachable.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "admin/backup/backup_fluxo.h"
#include "admin/backup/backup_substituicao.h"
#include "admin/backup/backup_zip.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QDir>
#include <QHostInfo>
#include <QTest>

#include <sys/stat.h>

// Roles "servidor" and "cliente": the database travels as a Firebird backup made
// and put back through the server (./test starts a private one on 127.0.0.1).
class TestBackupServer : public QObject
{
    Q_OBJECT

    static QStringList clientes(const QSqlDatabase &db)
    {
        QStringList l;
        // Ordering by IDCADASTRO keeps the list stable, so QCOMPARE can check exact contents and
        // order.
        for (const auto &r : Sql::rows(db, "SELECT NOME FROM CADASTRO ORDER BY IDCADASTRO"))
            l << r[0].toString();
        return l;
    }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips every test in the class, not just one.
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
        // The global dmZUV points at this stack object only until the reset at the end of the
        // test, so it never outlives dm.
        dmZUV = &dm;
        // Opening the data module must raise no prompt; if one was shown, its text becomes the
        // failure message.
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        Sql::exec(dm.zcFirebird(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Antes')");

        // Another workstation may stay attached while the server makes its copy.
        QSqlDatabase outra = t.connection("outra estação");
        const QString zip = t.folder() + "copia.zip";
        // The backup must succeed even though the "outra estação" connection is still attached.
        QVERIFY2(ExecutarBackup(zip, VarianteBackup::Janela), qPrintable(prompt.lastText()));
        QStringList nomes;
        for (const EntradaZip &e : ZipLeitura(zip).entradas())
            nomes << e.nomeCompleto;
        // Exactly these three entries, in this order.
        QCOMPARE(nomes, QStringList({"rede.ini", "zuv.ini", "zuv.fbk"}));
        QByteArray rede;
        const ZipLeitura leitura(zip);
        // The entry is read in chunks through the callback and gathered into rede.
        leitura.ler(leitura.localizar("rede.ini").indice, [&](const char *d, qint64 n) { rede.append(d, n); });
        // The live password must not appear verbatim in the archived rede.ini.
        QVERIFY(!rede.contains(t.conexao().password.toUtf8()));
        QVERIFY(dm.conectado());

        // Row 2 is written after the backup, so a successful restore must remove it.
        Sql::exec(dm.zcFirebird(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (2, 'Depois')");
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = nomes;
        o.destino = t.folder();

        // Not while another workstation is attached: the database stays as it was.
        prompt.answers = {Prompt::Ok};
        QVERIFY(!ExecutarRestauracao(o));
        QVERIFY(prompt.lastText().contains("Há outras conexões ao banco de dados"));
        // The refused restore left both rows in place.
        QCOMPARE(clientes(dm.zcFirebird()), QStringList({"Antes", "Depois"}));

        outra.close();
        prompt.shown.clear();
        // prompt.shown was cleared so that lastText reports only messages from this attempt.
        QVERIFY2(ExecutarRestauracao(o), qPrintable(prompt.lastText()));
        QVERIFY(dm.conectado());
        QCOMPARE(clientes(dm.zcFirebird()), QStringList({"Antes"}));
        // The password in use survived, and the trial database was dropped.
        QCOMPARE(LerIni("rede", "Config", "Pass"), t.conexao().password);
        const QString pastaServidor = QFileInfo(t.path()).absolutePath();
        // No temporary "*_restauracao_*" file may be left next to the server's database.
        QCOMPARE(QDir(pastaServidor).entryList({"*_restauracao_*"}), QStringList());
        dmZUV = nullptr;
    }

    // The server machine's own program with rede.ini naming the server by another of
    // this machine's names or addresses, while another workstation writes.
    void serverNamedByAnotherFormWhileAnotherWorkstationWrites_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("loopback shortened") << "127.1";
        QTest::newRow("loopback as one number") << "2130706433";
        QTest::newRow("IPv4 written as IPv6") << "[::ffff:127.0.0.1]";
        QTest::newRow("host name") << QHostInfo::localHostName();
        // The full-name row exists only when the machine has a domain name.
        if (!QHostInfo::localDomainName().isEmpty())
            QTest::newRow("full host name") << QHostInfo::localHostName() + "." + QHostInfo::localDomainName();
    }
    void serverNamedByAnotherFormWhileAnotherWorkstationWrites()
    {
        QFETCH(QString, nome);
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        t.writeNetworkSettings();
        const QString porta = qEnvironmentVariable("ZUV_TEST_FB_PORT");
        ConexaoFirebird assim = t.conexao();
        // With a port set, for example 3051, the host becomes "127.1/3051".
        assim.host = porta.isEmpty() ? nome : nome + "/" + porta;
        // This probes whether the server answers under this form; if not, the row is skipped, and
        // the connection is removed on both paths.
        try {
            AbrirConexaoFirebird("tst-forma", assim);
            RemoverConexaoFirebird("tst-forma");
        } catch (const ZuvError &e) {
            RemoverConexaoFirebird("tst-forma");
            QSKIP(qPrintable("the server is not reached as " + assim.host + ": " + e.message()));
        }
        // The settings now name the server by this form and give this machine the "servidor" role.
        GravarIni("rede", "Config", "Hostname", assim.host);
        GravarIni("rede", "ServerEngine", "TipoConfig", "servidor");
        // "do-arquivo" is captured in the backup; it is then changed to "local", so the check near
        // the end shows whether zuv.ini was restored.
        GravarIni("zuv", "Teste", "Marca", "do-arquivo");
        QSqlDatabase outra = t.connection("outra estação");
        Sql::exec(outra, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Antes')");
        const QString zip = t.folder() + "copia.zip";
        CriarArquivoBackup(zip);
        GravarIni("zuv", "Teste", "Marca", "local");
        struct stat antes {};
        // Ownership and mode are recorded before any restore, to be compared at the end.
        QCOMPARE(::stat(QFile::encodeName(t.path()).constData(), &antes), 0);
        // IDs 100 to 499 add 400 rows, which with row 1 makes the 401 counted below.
        Sql::exec(outra, "EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 500) DO BEGIN "
                         "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (:I, 'Escrito'); I = I + 1; END END");

        // Into the program folder: the database is in use.
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        // Only these two entries are restored; rede.ini is not selected.
        o.entradas = {"zuv.fbk", "zuv.ini"};
        o.destino = t.folder();
        try {
            RestaurarArquivoBackup(o);
            QFAIL("restored while another workstation was attached");
        } catch (const ZuvError &e) {
            // The refusal comes as a ZuvError naming the other connections.
            QVERIFY2(e.message().contains("Há outras conexões ao banco de dados"), qPrintable(e.message()));
        }
        // Into the database's folder, a file under the database's name: never written over it.
        const QString nomeBanco = QFileInfo(t.path()).fileName();
        const QString cru = t.folder() + "cru.zip";
        {
            ZipEscrita z(cru);
            z.adicionarDados(nomeBanco, "não é um banco", QDateTime::currentDateTime());
            z.fechar();
        }
        OpcoesRestauracao naPasta;
        naPasta.arquivoZip = cru;
        naPasta.entradas = {nomeBanco};
        // With pastaDoPrograma false, the destination is the server's own database folder, and the
        // single entry carries the database file's name.
        naPasta.destino = QFileInfo(t.path()).absolutePath();
        naPasta.pastaDoPrograma = false;
        // A non-database file under that name must be rejected.
        QVERIFY_THROWS_EXCEPTION(ZuvError, RestaurarArquivoBackup(naPasta));

        // Every row the other workstation wrote is there, and it goes on writing.
        QCOMPARE(Sql::scalar(outra, "SELECT COUNT(*) FROM CADASTRO").toInt(), 401);
        Sql::exec(outra, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (2, 'Depois')");
        // Neither failed attempt touched zuv.ini.
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));
        outra.close();

        // With nobody else attached the restore is done here, on the server machine.
        const ResultadoRestauracao r = RestaurarArquivoBackup(o);
        QCOMPARE(r.restauradas, QStringList({"zuv.fbk", "zuv.ini"}));
        // A fresh connection sees only the backed-up row; rows 2 and 100 to 499 are gone.
        QCOMPARE(clientes(t.connection("depois")), QStringList({"Antes"}));
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("do-arquivo"));
        struct stat depois {};
        QCOMPARE(::stat(QFile::encodeName(t.path()).constData(), &depois), 0);
        // The restored database file keeps the owner, group and mode it had before.
        QCOMPARE(depois.st_uid, antes.st_uid);
        QCOMPARE(depois.st_gid, antes.st_gid);
        QCOMPARE(depois.st_mode, antes.st_mode);
    }

    // A server's backup cut short in its archive is told as incomplete, not as a full disk.
    void cutArchiveToldAsIncomplete()
    {
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        t.writeNetworkSettings();
        GravarIni("rede", "ServerEngine", "TipoConfig", "servidor");
        Sql::exec(t.connection("preparo"), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Antes')");
        t.connection("preparo").close();
        const QString zip = t.folder() + "copia.zip";
        // The backup holds one row, "Antes".
        CriarArquivoBackup(zip);
        QByteArray fbk;
        {
            const ZipLeitura leitura(zip);
            leitura.ler(leitura.localizar("zuv.fbk").indice, [&](const char *d, qint64 n) { fbk.append(d, n); });
        }
        const QString cortado = t.folder() + "cortado.zip";
        {
            ZipEscrita z(cortado);
            // Only the first half of the .fbk bytes is stored, for example 100 of 200.
            z.adicionarDados("zuv.fbk", fbk.left(fbk.size() / 2), QDateTime::currentDateTime());
            z.fechar();
        }
        OpcoesRestauracao o;
        o.arquivoZip = cortado;
        o.entradas = {"zuv.fbk"};
        o.destino = t.folder();
        try {
            RestaurarArquivoBackup(o);
            QFAIL("a cut archive was restored");
        } catch (const ZuvError &e) {
            // The error must call the archive incomplete or damaged and must not blame disk space.
            QVERIFY2(e.message().startsWith("O arquivo de backup está incompleto ou danificado"), qPrintable(e.message()));
            QVERIFY2(!e.message().contains("espaço"), qPrintable(e.message()));
        }
        // The failed restore left the database intact.
        QCOMPARE(clientes(t.connection("depois")), QStringList({"Antes"}));
    }

    // The server holds every database it has open: that is what keeps one from being written over.
    void databaseHeldByTheServerIsFoundInUse()
    {
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        QSqlDatabase outra = t.connection("outra estação");
        // While a server connection is open, the file counts as held by a process, and acquiring
        // TravaArquivoLivre throws.
        QVERIFY(ArquivoTravadoPorProcesso(t.path()));
        QVERIFY_THROWS_EXCEPTION(ZuvError, TravaArquivoLivre(t.path(), 0));
        outra.close();
        {
            // After the last connection closes, the lock can be taken; it is held until the end of
            // this block.
            const TravaArquivoLivre livre(t.path());
            // Held here, the server cannot open it meanwhile.
            QVERIFY_THROWS_EXCEPTION(ZuvError, t.connection("durante"));
        }
        // Leaving the block released the lock, so the file is free and the server can open it
        // again.
        QVERIFY(!ArquivoTravadoPorProcesso(t.path()));
        QVERIFY(t.connection("depois").isOpen());
    }

    void serverDatabaseFileCannotBeRestoredRaw()
    {
        TestDatabase t(TestDatabase::Schema::Current, TestDatabase::Engine::Server);
        t.writeNetworkSettings();
        t.connection("fixture-setup").close();
        FakePrompt prompt;
        {
            ZipEscrita z(t.folder() + "antigo.zip");
            // The archive holds a raw database file, named zuv.fdb, instead of a .fbk backup.
            z.adicionarDados("zuv.fdb", "não é um banco", QDateTime::currentDateTime());
            z.fechar();
        }
        OpcoesRestauracao o;
        o.arquivoZip = t.folder() + "antigo.zip";
        o.entradas = {"zuv.fdb"};
        o.destino = t.folder();
        prompt.answers = {Prompt::Ok};
        // The restore is refused, the message points to zuv.fbk, and nothing is extracted into the
        // folder.
        QVERIFY(!ExecutarRestauracao(o));
        QVERIFY(prompt.lastText().contains("zuv.fbk"));
        QVERIFY(!QFileInfo::exists(t.folder() + "zuv.fdb"));
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestBackupServer)
#include "tst_backup_server.moc"

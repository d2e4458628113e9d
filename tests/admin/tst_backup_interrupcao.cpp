// A backup or restore killed at any point (the program closed by force, the power
// gone) leaves the live database as it was; the work files it left behind are
// removed by the next run in that folder. The work runs in a process of its own,
// this test binary started again with --filho, which stops itself where asked
// and is then killed.
#include "ground/firebird.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "admin/backup/backup.h"
#include "admin/backup/backup_diario.h"
#include "admin/backup/backup_gbak.h"
#include "admin/backup/backup_restauracao.h"
#include "admin/backup/backup_temporarios.h"
#include "admin/backup/backup_zip.h"
#include "core/util/sharedparams.h"
#include "support/testdb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

QString entradaBanco(bool servidor)
{
    return servidor ? QString::fromLatin1(EntradaBancoGbak) : QStringLiteral("zuv.fdb");
}

// The child: runs the backup or restore and stops itself (SIGSTOP) at the first
// step whose text holds `parada`, so the kill comes exactly there.
int filho(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();   // --filho backup|restaurar zip entrada destino parada
    const QString acao = a.value(2), zip = a.value(3), entrada = a.value(4), destino = a.value(5),
                  parada = a.value(6);
    LimparSessao();
    const ProgressoBackup progresso = [&](int, const QString &etapa) {
        std::printf("%s\n", qPrintable(etapa));
        if (etapa.contains(parada)) {
            std::printf("PAROU\n");
            std::fflush(stdout);
            ::raise(SIGSTOP);
        }
        std::fflush(stdout);
    };
    try {
        if (acao == QLatin1String("backup")) {
            CriarArquivoBackup(zip, progresso);
        } else {
            OpcoesRestauracao o;
            o.arquivoZip = zip;
            o.entradas = entrada.split(QLatin1Char('|'));
            o.destino = destino;
            RestaurarArquivoBackup(o, progresso);
        }
    } catch (const ZuvError &e) {
        std::printf("ERRO %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("FIM\n");
    return 0;
}

// Runs the child until it stops at `parada`, then kills it. False (with what it
// said) when it never got there.
bool matarEm(const QStringList &argumentos, const QString &parada, QString *saida)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(QStringList{QStringLiteral("--filho")} + argumentos + QStringList{parada});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    QByteArray out;
    bool parou = false;
    const QDeadlineTimer prazo(120000);
    while (!prazo.hasExpired() && !parou) {
        const bool veio = p.waitForReadyRead(200);
        out += p.readAll();
        parou = out.contains("PAROU\n");
        if (!veio && p.state() == QProcess::NotRunning)
            break;
    }
    if (p.state() != QProcess::NotRunning && p.processId() > 0)
        ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(30000);
    out += p.readAll();
    *saida = QString::fromLocal8Bit(out);
    return parou;
}

QStringList sobras(const QString &pasta)
{
    return QDir(pasta).entryList({QStringLiteral(".zuv-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// What a restore must not lose: the rows, the triggers and indexes, the settings row.
QStringList estado(TestDatabase &t)
{
    QStringList s;
    {
        QSqlDatabase db = t.connection(QStringLiteral("estado"));
        for (const auto &r : Sql::rows(db, "SELECT NOME FROM CADASTRO WHERE IDCADASTRO < 10 ORDER BY IDCADASTRO"))
            s << r[0].toString();
        s << "clientes=" + Sql::scalar(db, "SELECT COUNT(*) FROM CADASTRO").toString();
        s << "gatilhos=" + Sql::scalar(db, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0").toString();
        s << "indices=" + Sql::scalar(db, "SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0").toString();
        s << "config=" + Sql::scalar(db, "SELECT COUNT(*) FROM CONFIG").toString();
        db.close();
    }
    return s;
}

// A database with some rows, triggers and indexes to lose,
// set as the program's own: a single machine's or a server's.
std::unique_ptr<TestDatabase> instalacao(bool servidor)
{
    auto banco = std::make_unique<TestDatabase>(TestDatabase::Schema::Current, servidor ? TestDatabase::Engine::Server
                                                                                        : TestDatabase::Engine::Embedded);
    TestDatabase &t = *banco;
    t.writeNetworkSettings();
    GravarIni("rede", "ServerEngine", "TipoConfig", servidor ? "servidor" : "mono");
    QSqlDatabase db = t.connection(QStringLiteral("preparo"));
    Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Antes')");
    Sql::exec(db, "EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 2100) DO BEGIN "
                  "INSERT INTO CADASTRO (IDCADASTRO, NOME, ENDERECO) VALUES (:I, 'Cliente ' || :I, "
                  "UUID_TO_CHAR(GEN_UUID())); I = I + 1; END END");
    db.close();
    return banco;
}

} // namespace

class TestBackupInterrupcao : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        LimparSessao();
        RestaurarParametrosCompartilhados();
    }

    void restauracaoInterrompida_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<QString>("parada");
        QTest::newRow("single machine, extracting") << false << "Restaurando zuv.fdb";
        QTest::newRow("single machine, checking") << false << "Verificando o banco de dados restaurado";
        QTest::newRow("single machine, replacing") << false << "Substituindo o banco de dados";
        QTest::newRow("server, extracting") << true << "Restaurando zuv.fbk";
        QTest::newRow("server, restoring the data") << true << "restoring data for table";
        QTest::newRow("server, creating indexes") << true << "creating indexes";
        QTest::newRow("server, checking") << true << "Verificando o banco de dados restaurado";
        QTest::newRow("server, replacing") << true << "Substituindo o banco de dados";
    }
    void restauracaoInterrompida()
    {
        QFETCH(bool, servidor);
        QFETCH(QString, parada);
        if (servidor && !TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
        const auto banco = instalacao(servidor);
        TestDatabase &t = *banco;
        const QString zip = t.folder() + "copia.zip";
        CriarArquivoBackup(zip);
        {
            QSqlDatabase db = t.connection(QStringLiteral("preparo"));
            Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (2, 'Depois')");
            db.close();
        }
        const QStringList antes = estado(t);
        QCOMPARE(antes.mid(0, 2), QStringList({"Antes", "Depois"}));
        const QString pastaBanco = QFileInfo(t.path()).absolutePath();
        const QStringList sobrasAntes = sobras(pastaBanco) + sobras(t.folder());

        QString saida;
        QVERIFY2(matarEm({"restaurar", zip, entradaBanco(servidor), t.folder()}, parada, &saida), qPrintable(saida));
        // Killed there: the live database is whole and as it was.
        QCOMPARE(estado(t), antes);
        VerificarBanco(t.conexao());
        QStringList deixadas = sobras(pastaBanco) + sobras(t.folder());
        for (const QString &s : sobrasAntes)
            deixadas.removeAll(s);
        QVERIFY2(!deixadas.isEmpty(), "the killed restore left no work files behind");

        // The next restore removes them and completes.
        OpcoesRestauracao o;
        o.arquivoZip = zip;
        o.entradas = {entradaBanco(servidor)};
        o.destino = t.folder();
        RestaurarArquivoBackup(o);
        QStringList depois = antes;
        depois.removeAt(1);   // "Depois" was not in the archive
        depois[1] = "clientes=" + QString::number(antes[2].mid(9).toInt() - 1);
        QCOMPARE(estado(t), depois);
        const QStringList agora = sobras(pastaBanco) + sobras(t.folder());
        for (const QString &s : std::as_const(deixadas))
            QVERIFY2(!agora.contains(s), qPrintable(s));
    }

    // A restore killed after the database was swapped is finished at the next start
    // (the settings files of the archive take their places too); one killed before
    // changed nothing. Either way no work file is left and the user is told.
    void restauracaoMortaRetomadaNoInicio_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<QString>("parada");
        QTest::addColumn<bool>("trocado");
        QTest::addColumn<bool>("peloBackup");   // a backup comes first instead of a start
        QTest::newRow("single machine, before the swap") << false << "Verificando o banco de dados restaurado" << false << false;
        QTest::newRow("single machine, after the swap") << false << "Gravando os arquivos restaurados" << true << false;
        QTest::newRow("single machine, after the swap, then a backup") << false << "Gravando os arquivos restaurados" << true << true;
        QTest::newRow("server, before the swap") << true << "creating indexes" << false << false;
        QTest::newRow("server, after the swap") << true << "Gravando os arquivos restaurados" << true << false;
    }
    void restauracaoMortaRetomadaNoInicio()
    {
        QFETCH(bool, servidor);
        QFETCH(QString, parada);
        QFETCH(bool, trocado);
        QFETCH(bool, peloBackup);
        if (servidor && !TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
        const auto banco = instalacao(servidor);
        TestDatabase &t = *banco;
        GravarIni("zuv", "Teste", "Marca", "do-arquivo");
        const QString zip = t.folder() + "copia.zip";
        CriarArquivoBackup(zip);
        GravarIni("zuv", "Teste", "Marca", "local");
        {
            QSqlDatabase db = t.connection(QStringLiteral("preparo"));
            Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (2, 'Depois')");
            db.close();
        }
        const QStringList antes = estado(t);
        const QString pastaBanco = QFileInfo(t.path()).absolutePath();
        const QStringList sobrasAntes = sobras(pastaBanco);

        QString saida;
        QVERIFY2(matarEm({"restaurar", zip, entradaBanco(servidor) + "|zuv.ini", t.folder()}, parada, &saida),
                 qPrintable(saida));
        QCOMPARE(estado(t) == antes, !trocado);
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));

        // The next start (or backup).
        const QString texto = peloBackup ? CriarArquivoBackup(t.folder() + "nova.zip").avisos.value(0)
                                         : RetomarRestauracaoInterrompida();
        QVERIFY2(texto.startsWith("A última restauração (arquivo " + QDir::toNativeSeparators(zip)), qPrintable(texto));
        if (trocado) {
            QVERIFY2(texto.contains("Ela foi concluída agora. Restaurados:\r"), qPrintable(texto));
            QVERIFY(texto.contains("zuv.ini"));
            QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("do-arquivo"));
            QVERIFY(!estado(t).contains("Depois"));
        } else {
            QVERIFY2(texto.contains("nada foi alterado"), qPrintable(texto));
            QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));
            QCOMPARE(estado(t), antes);
        }
        VerificarBanco(t.conexao());
        QCOMPARE(sobras(t.folder()), QStringList());
        QStringList noBanco = sobras(pastaBanco);
        for (const QString &s : sobrasAntes)
            noBanco.removeAll(s);
        QCOMPARE(noBanco, QStringList());
        // Told once.
        QCOMPARE(RetomarRestauracaoInterrompida(), QString());
    }

    // A backup killed midway left a hidden folder (with a whole copy of the database
    // once it was being packed); the next backup in that folder removes it.
    void backupInterrompido_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<QString>("parada");
        QTest::newRow("single machine, packing") << false << "Gravando o arquivo";
        QTest::newRow("server, copying the database") << true << "writing data for table";
        QTest::newRow("server, packing") << true << "Gravando o arquivo";
    }
    void backupInterrompido()
    {
        QFETCH(bool, servidor);
        QFETCH(QString, parada);
        if (servidor && !TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
        const auto banco = instalacao(servidor);
        TestDatabase &t = *banco;
        const QString pasta = t.folder() + "copias/";
        QVERIFY(QDir().mkpath(pasta));
        QString saida;
        QVERIFY2(matarEm({"backup", pasta + "primeira.zip", QString(), QString()}, parada, &saida), qPrintable(saida));
        const QStringList deixadas = sobras(pasta);
        QVERIFY2(!deixadas.isEmpty(), qPrintable(saida));
        QVERIFY(!QFileInfo::exists(pasta + "primeira.zip"));

        const ResultadoBackup r = CriarArquivoBackup(pasta + "segunda.zip");
        QVERIFY(r.entradas.contains(entradaBanco(servidor)));
        QCOMPARE(sobras(pasta), QStringList());
    }

    // Only work files whose process is gone are removed: a run still going on keeps
    // its own; one left without a lock (an older program's) goes.
    void sobrasDeUmaExecucaoEmAndamentoFicam()
    {
        QTemporaryDir pasta;
        AreaTemporaria emAndamento(pasta.path(), QStringLiteral("backup"), AreaTemporaria::Tipo::Pasta);
        QVERIFY(emAndamento.valida());
        QVERIFY(QDir().mkpath(pasta.path() + "/.zuv-backup-antiga"));
        LimparSobras(pasta.path());
        QVERIFY(QFileInfo(emAndamento.caminho()).isDir());
        QVERIFY(!QFileInfo::exists(pasta.path() + "/.zuv-backup-antiga"));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--filho") == 0)
        return filho(argc, argv);
    QCoreApplication app(argc, argv);
    TestBackupInterrupcao teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_backup_interrupcao.moc"

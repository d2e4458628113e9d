// A backup or restore killed at any point (the program closed by force, the power
// gone) leaves the live database as it was; the work files it left behind are
// removed by the next run in that folder. The work runs in a process of its own,
// this test binary started again with --filho, which stops itself where asked
// and is then killed.
#include "core/data/dmzuv.h"
#include "ground/firebird.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "admin/backup/backup.h"
#include "admin/backup/backup_diario.h"
#include "admin/backup/backup_fluxo.h"
#include "admin/backup/backup_gbak.h"
#include "admin/backup/backup_restauracao.h"
#include "admin/backup/backup_temporarios.h"
#include "admin/backup/backup_zip.h"
#include "ground/servicosfirebird.h"
#include "core/util/sharedparams.h"
#include "support/arquivosomenteleitura.h"
#include "support/auxiliarteste.h"
#include "support/discoloop.h"
#include "support/discopequeno.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QRegularExpression>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>
#include <cstdio>
#include <sys/stat.h>

namespace {

QString entradaBanco(bool servidor)
{
    return servidor ? QString::fromLatin1(EntradaBancoGbak) : QStringLiteral("zuv.fdb");
}

// The child: runs the backup or restore and stops itself (SIGSTOP) at the first
// step whose text holds `parada`, so the kill comes exactly there; "A|B" stops at
// each in turn.
int filho(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();   // --filho backup|restaurar zip entrada destino parada
    const QString acao = a.value(2), zip = a.value(3), entrada = a.value(4), destino = a.value(5);
    QStringList paradas = a.value(6).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    LimparSessao();
    // Each once: a step told again (a copy's progress) goes on when continued.
    const ProgressoBackup progresso = [&](int, const QString &etapa) {
        std::printf("%s\n", qPrintable(etapa));
        if (!paradas.isEmpty() && etapa.contains(paradas.first())) {
            paradas.removeFirst();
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

// Whether the process has stopped (its state in /proc is 'T').
bool parado(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linha = f.readAll();
    const qsizetype fim = linha.lastIndexOf(')');
    return fim > 0 && linha.mid(fim + 2, 1) == "T";
}

// Runs the child, which stops at each of `paradas` in turn; at each stop
// `aoParar(n)` acts meanwhile (as another program would) and says whether the
// child goes on (true) or is killed there. Returns what the child said.
QString conduzir(const QStringList &argumentos, const QString &paradas, const std::function<bool(int)> &aoParar)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(QStringList{QStringLiteral("--filho")} + argumentos + QStringList{paradas});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    QByteArray out;
    int vistas = 0;
    const QDeadlineTimer prazo(120000);
    while (!prazo.hasExpired()) {
        const bool veio = p.waitForReadyRead(200);
        out += p.readAll();
        if (out.count("PAROU\n") > vistas) {
            const QDeadlineTimer parada(10000);
            while (!parado(p.processId()) && !parada.hasExpired())
                QThread::msleep(5);
            if (!aoParar(vistas++))
                break;
            ::kill(pid_t(p.processId()), SIGCONT);
            continue;
        }
        if (!veio && p.state() == QProcess::NotRunning)
            break;
    }
    if (p.state() != QProcess::NotRunning && p.processId() > 0)
        ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(30000);
    out += p.readAll();
    return QString::fromLocal8Bit(out);
}

// Runs the child until it stops at `parada`, then kills it. False (with what it
// said) when it never got there.
bool matarEm(const QStringList &argumentos, const QString &parada, QString *saida)
{
    *saida = conduzir(argumentos, parada, [](int) { return false; });
    return saida->contains(QStringLiteral("PAROU\n"));
}

// Runs the child until it stops at `parada`, lets `enquanto` act meanwhile (as
// another program would), then lets the child go on to its end.
QString continuarDepois(const QStringList &argumentos, const QString &parada, const std::function<void()> &enquanto)
{
    return conduzir(argumentos, parada, [&](int) {
        enquanto();
        return true;
    });
}

// A file's identity (device and inode), to tell a file replaced from one written over.
QPair<qulonglong, qulonglong> identidade(const QString &arquivo)
{
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return {0, 0};
    return {qulonglong(st.st_dev), qulonglong(st.st_ino)};
}

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList registros(const QString &pasta)
{
    return QDir(pasta).entryList({QStringLiteral(".zuv-restauracao-*.diario")}, QDir::Files | QDir::Hidden);
}

QJsonObject lerRegistro(const QString &arquivo)
{
    return QJsonDocument::fromJson(conteudo(arquivo)).object();
}

void gravarRegistro(const QString &arquivo, const QJsonObject &d)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(d).toJson());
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

// A customer the archive does not hold: "Depois", added after its backup.
void clienteDepois(TestDatabase &t)
{
    QSqlDatabase db = t.connection(QStringLiteral("preparo"));
    Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (2, 'Depois')");
    db.close();
}

// Another program fills the disk with `arquivo`, to its last block.
void encher(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray bloco(4096, 'x');
    while (f.write(bloco) == bloco.size()) {
    }
}

// A backup whose zuv.ini holds the mark "do-arquivo", the folder's then "local":
// what a restore of it changed shows in the mark.
QString backupMarcado(TestDatabase &t)
{
    GravarIni("zuv", "Teste", "Marca", "do-arquivo");
    const QString zip = t.folder() + "copia.zip";
    CriarArquivoBackup(zip);
    GravarIni("zuv", "Teste", "Marca", "local");
    return zip;
}

// The installation's program folder moved to `pasta` (a disk of the test's own),
// the database staying where the test keeps it; then the marked backup, and
// "Depois" added.
QString programaEm(TestDatabase &t, const QString &pasta)
{
    qputenv("ZUV_HOME", QFile::encodeName(pasta));
    t.writeNetworkSettings();
    const QString zip = backupMarcado(t);
    clienteDepois(t);
    return zip;
}

// A shop whose program folder (ZUV_HOME, set first) and database lie where a test
// puts them: the test's database copied to `banco`, which rede.ini names. Each
// moment shows in its customers and in the mark of zuv.ini, rede.ini and
// auxiliar.db; a restore brings back those of the archive's moment.
class Loja
{
public:
    Loja(const TestDatabase &t, const QString &banco) : m_conexao(t.conexao())
    {
        m_conexao.database = banco;
        m_copiado = QFile::copy(t.path(), banco);
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        GravarIni("rede", "Config", "Database", banco);
        GravarIni("rede", "Config", "Hostname", "");
    }
    bool ok() const { return m_copiado; }
    const ConexaoFirebird &conexao() const { return m_conexao; }

    void cliente(int id, const QString &nome) const
    {
        {
            QSqlDatabase db = AbrirConexaoFirebird(QStringLiteral("loja"), m_conexao);
            Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (?, ?)", {id, nome});
        }
        RemoverConexaoFirebird(QStringLiteral("loja"));
    }
    QStringList clientes() const
    {
        QStringList nomes;
        {
            QSqlDatabase db = AbrirConexaoFirebird(QStringLiteral("loja"), m_conexao);
            for (const auto &r : Sql::rows(db, "SELECT NOME FROM CADASTRO WHERE IDCADASTRO < 10 ORDER BY 1"))
                nomes << r[0].toString();
        }
        RemoverConexaoFirebird(QStringLiteral("loja"));
        return nomes;
    }
    // rede.ini keeps it in its style option: "2" for the archive's moment.
    void marcar(const QString &marca) const
    {
        GravarIni("zuv", "Teste", "Marca", marca);
        GravarIni("rede", "Estilo", "Opcao", marca == "do-arquivo" ? "2" : "1");
        GravarAuxiliar(ProgramFolder() + "auxiliar.db", marca);
    }
    // The moment each of those files shows.
    QStringList marcas() const
    {
        return {LerIni("zuv", "Teste", "Marca"),
                LerIni("rede", "Estilo", "Opcao") == "2" ? QStringLiteral("do-arquivo") : QStringLiteral("local"),
                MarcaAuxiliar(ProgramFolder() + "auxiliar.db")};
    }
    static QStringList doMomento(const QString &marca) { return {marca, marca, marca}; }

private:
    ConexaoFirebird m_conexao;
    bool m_copiado = false;
};

// The archive's moment: "Antes" and the marks "do-arquivo"; the folder's then:
// "Depois" too, and the marks "local".
QString doisMomentos(const Loja &loja, const QString &zip)
{
    loja.cliente(1, QStringLiteral("Antes"));
    loja.marcar(QStringLiteral("do-arquivo"));
    CriarArquivoBackup(zip);
    loja.marcar(QStringLiteral("local"));
    loja.cliente(2, QStringLiteral("Depois"));
    return zip;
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
        clienteDepois(t);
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
        QTest::addColumn<bool>("formatoAnterior");   // the record as an earlier version wrote it
        QTest::newRow("single machine, before the swap") << false << "Verificando o banco de dados restaurado" << false << false << false;
        QTest::newRow("single machine, after the swap") << false << "Gravando os arquivos restaurados" << true << false << false;
        QTest::newRow("single machine, after the swap, then a backup") << false << "Gravando os arquivos restaurados" << true << true << false;
        QTest::newRow("single machine, after the swap, an earlier version's record") << false << "Gravando os arquivos restaurados" << true << false << true;
        QTest::newRow("server, before the swap") << true << "creating indexes" << false << false << false;
        QTest::newRow("server, after the swap") << true << "Gravando os arquivos restaurados" << true << false << false;
    }
    void restauracaoMortaRetomadaNoInicio()
    {
        QFETCH(bool, servidor);
        QFETCH(QString, parada);
        QFETCH(bool, trocado);
        QFETCH(bool, peloBackup);
        QFETCH(bool, formatoAnterior);
        if (servidor && !TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
        const auto banco = instalacao(servidor);
        TestDatabase &t = *banco;
        const QString zip = backupMarcado(t);
        clienteDepois(t);
        const QStringList antes = estado(t);
        const QString pastaBanco = QFileInfo(t.path()).absolutePath();
        const QStringList sobrasAntes = sobras(pastaBanco);

        QString saida;
        QVERIFY2(matarEm({"restaurar", zip, entradaBanco(servidor) + "|zuv.ini", t.folder()}, parada, &saida),
                 qPrintable(saida));
        QCOMPARE(estado(t) == antes, !trocado);
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));
        if (formatoAnterior) {
            // Files named by device and inode, paths as given.
            const QString registro = t.folder() + registros(t.folder()).value(0);
            QJsonObject d = lerRegistro(registro);
            const auto antigo = [](const QString &c) {
                const auto [dispositivo, inode] = identidade(c);
                return QString("%1:%2").arg(dispositivo).arg(inode);
            };
            d.insert("programaId", antigo(d.value("programa").toString()));
            d.insert("bancoNovo", antigo(d.value("banco").toString()));
            QJsonArray prontos;
            for (const QJsonValue &v : d.value("prontos").toArray())
                prontos.append(QJsonArray{v[0], v[1], antigo(v[0].toString())});
            d.insert("prontos", prontos);
            gravarRegistro(registro, d);
        }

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

    // The program folder's disk filled by another program just before the database
    // is replaced: the restore cannot note the swap in its record, so it stops
    // there, nothing replaced, and says so. Had it gone on and been killed after
    // the swap, the next start could not have known. The start leaves the database
    // and the settings of one moment and tells nothing that did not happen.
    void registroQueNaoSeGravaParaARestauracao()
    {
        DiscoPequeno disco(2 * 1024 * 1024);
        if (!disco.ok())
            QSKIP(qPrintable(disco.erro()));
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QString zip = programaEm(t, disco.pasta());
        const QStringList antes = estado(t);
        const QString enchimento = disco.pasta() + "outro-programa.dat";

        const QString saida = conduzir({"restaurar", zip, "zuv.fdb|zuv.ini", disco.pasta()},
                                       "Substituindo o banco de dados|Gravando os arquivos restaurados", [&](int n) {
                                           if (n > 0)
                                               return false;   // past the swap: killed
                                           encher(enchimento);
                                           return true;
                                       });
        QVERIFY(QFile::remove(enchimento));
        QVERIFY2(saida.contains(QString::fromUtf8("ERRO Não foi possível gravar o registro da restauração na pasta do "
                                                  "programa %1: não há espaço livre no disco.\rA restauração foi interrompida "
                                                  "antes de substituir qualquer arquivo: nada foi alterado.")
                                    .arg(QDir::toNativeSeparators(disco.pasta()))),
                 qPrintable(saida));
        QCOMPARE(estado(t), antes);
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));

        // The next start.
        QCOMPARE(RetomarRestauracaoInterrompida(), QString());
        QCOMPARE(estado(t), antes);
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));
        QCOMPARE(sobras(disco.pasta()), QStringList());
        QCOMPARE(sobras(t.folder()), QStringList());
        VerificarBanco(t.conexao());
    }

    // A backup killed midway left a hidden folder (with a whole copy of the database
    // once it was being packed); the next backup in that folder removes it.
    void backupInterrompido_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<QString>("parada");
        QTest::addColumn<bool>("peloInicio");   // the next start cleans, before any backup
        QTest::newRow("single machine, copying the database") << false << "Copiando o banco de dados" << false;
        QTest::newRow("single machine, copying, then a start") << false << "Copiando o banco de dados" << true;
        QTest::newRow("single machine, packing") << false << "Gravando o arquivo" << false;
        QTest::newRow("single machine, packing, then a start") << false << "Gravando o arquivo" << true;
        QTest::newRow("server, copying the database") << true << "writing data for table" << false;
        QTest::newRow("server, packing") << true << "Gravando o arquivo" << false;
        QTest::newRow("server, packing, then a start") << true << "Gravando o arquivo" << true;
    }
    void backupInterrompido()
    {
        QFETCH(bool, servidor);
        QFETCH(QString, parada);
        QFETCH(bool, peloInicio);
        if (servidor && !TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
        const auto banco = instalacao(servidor);
        TestDatabase &t = *banco;
        QTemporaryDir copias;   // a folder of its own, as a pen drive
        const QString pasta = copias.path() + "/";
        const QString pastaBanco = servidor ? t.folder() : QFileInfo(t.path()).absolutePath() + "/";
        QString saida;
        QVERIFY2(matarEm({"backup", pasta + "primeira.zip", QString(), QString()}, parada, &saida), qPrintable(saida));
        // The database was never copied into the backup folder: what was left there is the archive begun.
        const QStringList deixadas = sobras(pasta) + sobras(pastaBanco) + sobras(t.folder());
        QVERIFY2(!deixadas.isEmpty(), qPrintable(saida));
        QVERIFY(!QFileInfo::exists(pasta + "primeira.zip"));
        for (const QString &s : sobras(pasta)) {
            QDirIterator it(pasta + s, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                QVERIFY2(!it.next().endsWith(".fdb") && !it.filePath().endsWith(".fbk"), qPrintable(it.filePath()));
        }
        if (peloInicio) {
            QCOMPARE(RetomarRestauracaoInterrompida(), QString());
            QCOMPARE(sobras(pasta), QStringList());
            QCOMPARE(sobras(pastaBanco), QStringList());
            QCOMPARE(sobras(t.folder()), QStringList());
        }

        const ResultadoBackup r = CriarArquivoBackup(pasta + "segunda.zip");
        QVERIFY(r.entradas.contains(entradaBanco(servidor)));
        QCOMPARE(sobras(pasta), QStringList());
        QCOMPARE(sobras(pastaBanco), QStringList());
        QCOMPARE(sobras(t.folder()), QStringList());
    }

    // The copy of the database is checked by the engine; one the engine cannot open
    // there (a folder in its place here) is told as that, not as a damaged database.
    void copiaQueOFirebirdNaoAbre()
    {
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QString pastaBanco = QFileInfo(t.path()).absolutePath() + "/";
        QTemporaryDir copias;
        const QString zip = copias.path() + "/copia.zip";
        const QString saida = continuarDepois({"backup", zip, QString(), QString()}, "Verificando o banco de dados", [&] {
            const QStringList areas = sobras(pastaBanco).filter(QRegularExpression("^\\.zuv-backup-[A-Za-z0-9]{6}$"));
            QCOMPARE(areas.size(), 1);
            const QString copia = pastaBanco + areas.first() + "/zuv.fdb";
            QVERIFY(QFile::remove(copia));
            QVERIFY(QDir().mkpath(copia));
        });
        QVERIFY2(saida.contains(QString::fromUtf8("ERRO Não foi possível verificar a cópia do banco de dados: o Firebird "
                                                  "não conseguiu abrir o arquivo ")),
                 qPrintable(saida));
        QVERIFY2(!saida.contains("danificado"), qPrintable(saida));
        QVERIFY(!QFileInfo::exists(zip));
        QCOMPARE(sobras(pastaBanco), QStringList());
        QCOMPARE(sobras(copias.path()), QStringList());
    }

    // A single machine's backup holds the engine's lock on the database while it
    // copies it: another program that starts meanwhile cannot attach (and so write)
    // and is told; the archive holds the database as it was, whole, and the other
    // program works once the backup is done.
    void outroProgramaDuranteACopia()
    {
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QStringList antes = estado(t);
        const QString zip = t.folder() + "copia.zip";
        QString erroDoOutro;
        bool escreveu = true;
        const QString saida = continuarDepois({"backup", zip, QString(), QString()}, "Copiando o banco de dados", [&] {
            TdmZUV outro;
            try {
                outro.Conectar();
            } catch (const ZuvError &e) {
                erroDoOutro = e.message();
            }
            try {
                QSqlDatabase db = t.connection(QStringLiteral("outro"));
                Sql::exec(db, "UPDATE CADASTRO SET NOME = 'Mudado'");
                db.close();
            } catch (const ZuvError &) {
                escreveu = false;
            }
        });
        QVERIFY2(saida.endsWith("FIM\n"), qPrintable(saida));
        QVERIFY2(saida.count("Copiando o banco de dados") > 1, "the database was copied in one step: no pause midway");
        QVERIFY2(!escreveu, "another program attached and wrote during the copy");
        QVERIFY2(erroDoOutro.startsWith(QString::fromUtf8("O banco de dados %1 está em uso por outro programa neste "
                                                          "computador (um backup ou uma restauração em andamento, "
                                                          "ou outro programa ZUV aberto).\r")
                                            .arg(QDir::toNativeSeparators(t.path()))),
                 qPrintable(erroDoOutro));
        QCOMPARE(estado(t), antes);

        // What the archive holds passes the engine's check and is the database as it was.
        const QString extraido = t.folder() + "extraido.fdb";
        ZipLeitura leitura(zip);
        leitura.extrair(leitura.localizar(QStringLiteral("zuv.fdb")).indice, extraido);
        ConexaoFirebird c = t.conexao();
        c.database = extraido;
        ValidarBancoFirebird(c);
        {
            QSqlDatabase db = AbrirConexaoFirebird(QStringLiteral("extraido"), c);
            QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM CADASTRO WHERE NOME = 'Mudado'").toInt(), 0);
            QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM CADASTRO").toString(), antes.at(1).mid(9));
        }
        RemoverConexaoFirebird(QStringLiteral("extraido"));

        // The backup over, the other program works.
        QSqlDatabase db = t.connection(QStringLiteral("depois"));
        Sql::exec(db, "UPDATE CADASTRO SET NOME = 'Mudado' WHERE IDCADASTRO = 1");
        db.close();
    }

    // The record of a dead restore is acted on only when it is this installation's:
    // one naming files it did not prepare, or targets that are not the program's,
    // or made for another database or folder, is left as it is and told; the
    // database and the settings stay as they were.
    void registroQueNaoPertenceFica_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("another file put over the database") << "fonte-fora" << "não foi preparado por ela";
        QTest::newRow("its own area, the database as target") << "alvo-banco" << "não é um arquivo que a restauração substitui";
        QTest::newRow("a target outside the installation") << "alvo-fora" << "não foi preparado por ela";
        QTest::newRow("another database") << "outro-banco" << "foi feito para o banco de dados";
        QTest::newRow("a work area elsewhere") << "area-fora" << "não é uma área de trabalho de restauração";
    }
    void registroQueNaoPertenceFica()
    {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QString zip = backupMarcado(t);
        QString saida;
        QVERIFY2(matarEm({"restaurar", zip, "zuv.ini", t.folder()}, "Gravando os arquivos restaurados", &saida),
                 qPrintable(saida));
        QCOMPARE(registros(t.folder()).size(), 1);
        const QString registro = t.folder() + registros(t.folder()).first();
        QJsonObject d = lerRegistro(registro);
        QJsonArray prontos = d.value("prontos").toArray();
        QCOMPARE(prontos.size(), 1);
        const QString area = d.value("areas").toArray().first().toString();
        const QString outro = t.folder() + "outro.fdb";
        QVERIFY(QFile::copy(zip, outro));
        if (caso == "fonte-fora") {
            prontos[0] = QJsonArray{outro, t.path()};
        } else if (caso == "alvo-banco") {
            QVERIFY(QFile::copy(zip, area + "/zuv.fdb"));
            prontos[0] = QJsonArray{area + "/zuv.fdb", t.path()};
        } else if (caso == "alvo-fora") {
            QVERIFY(QDir().mkpath(t.folder() + "fora"));
            prontos[0] = QJsonArray{area + "/zuv.ini", t.folder() + "fora/zuv.ini"};
        } else if (caso == "outro-banco") {
            d.insert("bancoConfigurado", outro);
        } else {
            d.insert("areas", QJsonArray{area, "/etc"});
        }
        d.insert("prontos", prontos);
        gravarRegistro(registro, d);
        const QByteArray escrito = conteudo(registro);
        const QStringList antes = estado(t);
        const auto idBanco = identidade(t.path());
        const QByteArray bytesBanco = conteudo(t.path());   // an attachment changes its header

        const QString texto = RetomarRestauracaoInterrompida();
        QVERIFY2(texto.startsWith(QString::fromUtf8("Foi encontrado o registro de uma restauração interrompida que não "
                                                    "pertence a esta instalação do programa:\r")
                                  + QDir::toNativeSeparators(registro) + "\r("),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QString::fromUtf8(motivo.toUtf8())), qPrintable(texto));
        QVERIFY(texto.contains(QString::fromUtf8("Ele não foi usado: nada foi alterado.")));
        QCOMPARE(identidade(t.path()), idBanco);
        QCOMPARE(conteudo(t.path()), bytesBanco);
        QCOMPARE(estado(t), antes);
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));
        QVERIFY(!QFileInfo::exists(t.folder() + "fora/zuv.ini"));
        QCOMPARE(conteudo(registro), escrito);
        // Neither a backup's clean-up nor the next start removes it: told again.
        CriarArquivoBackup(t.folder() + "nova.zip");
        QCOMPARE(conteudo(registro), escrito);
        QCOMPARE(RetomarRestauracaoInterrompida(), texto);
    }

    // A program folder copied (cp -a) with the record of a dead restore: the copy's
    // start does not finish it in the original folder, and says whether that restore
    // had replaced the database already; the original's start finishes it.
    void pastaCopiadaNaoConcluiARestauracao_data()
    {
        QTest::addColumn<QString>("entradas");
        QTest::addColumn<QString>("jaFeito");
        QTest::newRow("settings only") << "zuv.ini" << "Ele não foi usado: nada foi alterado.";
        QTest::newRow("the database replaced already")
            << "zuv.fdb|zuv.ini"
            << "Ele não foi usado agora, mas essa restauração já tinha substituído o banco de dados %1 pelo do "
               "arquivo de backup; estes arquivos dela ainda não foram restaurados: zuv.ini.";
    }
    void pastaCopiadaNaoConcluiARestauracao()
    {
        QFETCH(QString, entradas);
        QFETCH(QString, jaFeito);
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QString zip = backupMarcado(t);
        QString saida;
        QVERIFY2(matarEm({"restaurar", zip, entradas, t.folder()}, "Gravando os arquivos restaurados", &saida),
                 qPrintable(saida));
        const QString original = QDir::cleanPath(t.folder());
        const QString copia = original + "-copia";
        QCOMPARE(QProcess::execute("cp", {"-a", original, copia}), 0);
        const QString registroCopia = copia + "/" + registros(copia).value(0);
        QVERIFY(QFileInfo::exists(registroCopia));
        const auto idIni = identidade(original + "/zuv.ini");

        qputenv("ZUV_HOME", copia.toLocal8Bit());
        const QString texto = RetomarRestauracaoInterrompida();
        QVERIFY2(texto.startsWith(QString::fromUtf8("Foi encontrado o registro de uma restauração interrompida que não "
                                                    "pertence a esta instalação do programa:\r")
                                  + QDir::toNativeSeparators(registroCopia)),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QString::fromUtf8("foi feito na pasta do programa ") + QDir::toNativeSeparators(original)),
                 qPrintable(texto));
        QVERIFY2(texto.contains(jaFeito.arg(QDir::toNativeSeparators(t.path()))), qPrintable(texto));
        QVERIFY(!texto.contains("Restaurados"));
        QCOMPARE(identidade(original + "/zuv.ini"), idIni);
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));   // the copy's own
        QVERIFY(QFileInfo::exists(registroCopia));

        qputenv("ZUV_HOME", original.toLocal8Bit());
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));
        const QString noOriginal = RetomarRestauracaoInterrompida();
        QVERIFY2(noOriginal.endsWith(QString::fromUtf8("Ela foi concluída agora. Restaurados:\r")
                                     + QString(entradas).replace('|', '\r')),
                 qPrintable(noOriginal));
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("do-arquivo"));
        QCOMPARE(registros(original), QStringList());
        QCOMPARE(sobras(original), QStringList());
        QDir(copia).removeRecursively();
    }

    // A restore killed after the database was replaced is finished at the next start
    // however the program folder is named then: by its own path or through a link,
    // relatively, with a trailing '/', and after its disk came back under another
    // device number (a reboot), also a pen drive's (exFAT: no birth times, inode
    // numbers given anew at each mount, another folder looked up first). Every file
    // is restored and nothing is left waiting. On the pen drive, where the database
    // is told by its content, one opened before the start can no longer be told
    // the restored one: that is said, and nothing else of the restore is put in place.
    void restauracaoRetomadaEmOutraGrafia_data()
    {
        QTest::addColumn<bool>("remontar");
        QTest::addColumn<bool>("antesPeloLink");   // ZUV_HOME through the link for the restore, else for the start
        QTest::addColumn<bool>("exfat");
        QTest::addColumn<bool>("outraPrimeiro");   // another folder of the disk looked up first when it is back
        QTest::addColumn<bool>("abertoAntes");     // the database opened between the kill and the start
        QTest::newRow("by its path, then through a link") << false << false << false << false << true;
        QTest::newRow("through a link, then by its path") << false << true << false << false << true;
        QTest::newRow("by its path, the disk renumbered, then through a link") << true << false << false << true << true;
        QTest::newRow("through a link, the disk renumbered, then by its path") << true << true << false << false << true;
        QTest::newRow("a pen drive mounted again, then through a link") << true << false << true << false << false;
        QTest::newRow("a pen drive mounted again, another folder looked up first") << true << false << true << true << false;
        QTest::newRow("a pen drive, the database opened before the start") << true << false << true << false << true;
    }
    void restauracaoRetomadaEmOutraGrafia()
    {
        QFETCH(bool, remontar);
        QFETCH(bool, antesPeloLink);
        QFETCH(bool, exfat);
        QFETCH(bool, outraPrimeiro);
        QFETCH(bool, abertoAntes);
        TestDatabase t;
        QTemporaryDir raiz;
        std::unique_ptr<DiscoLoop> disco;
        QString base = raiz.path() + "/";
        if (remontar) {
            disco = exfat ? std::make_unique<DiscoLoop>(128 * 1024 * 1024, DiscoLoop::Tipo::ExFat)
                          : std::make_unique<DiscoLoop>();
            if (!disco->ok())
                QSKIP(qPrintable("no disk of its own to renumber: " + disco->erro()));
            base = disco->pasta();
            // Looked up first after the disk comes back.
            QVERIFY(QDir().mkpath(base + "Outra pasta/sub"));
        }
        const QString programa = base + QString::fromUtf8("Gráfica São João");
        QVERIFY(QDir().mkpath(programa));
        QVERIFY(QFile::link(programa, raiz.path() + "/atalho"));
        const QString cwd = QDir::currentPath();
        const auto voltar = qScopeGuard([&] { QDir::setCurrent(cwd); });
        QVERIFY(QDir::setCurrent(raiz.path()));
        const QString pelaPasta = programa + "/";
        const QString peloLink = QStringLiteral("atalho/");   // relative, with a trailing '/'
        const QString antes = antesPeloLink ? peloLink : pelaPasta;
        const QString depois = antesPeloLink ? pelaPasta : peloLink;

        // The shop's folder as a first start leaves it, named the way the restore will name it.
        qputenv("ZUV_HOME", QFile::encodeName(antes));
        const Loja loja(t, ProgramFolder() + "zuv.fdb");
        QVERIFY(loja.ok());
        const QString zip = doisMomentos(loja, raiz.path() + "/copia.zip");
        const QByteArray bytesAntes = conteudo(programa + "/zuv.fdb");

        QString saida;
        QVERIFY2(matarEm({"restaurar", zip, "zuv.fdb|zuv.ini|rede.ini|auxiliar.db", antes},
                         "Gravando os arquivos restaurados", &saida),
                 qPrintable(saida));
        // Replaced, the rest still waiting. Opened, its header changes.
        QVERIFY(conteudo(programa + "/zuv.fdb") != bytesAntes);
        if (abertoAntes)
            QCOMPARE(loja.clientes(), QStringList{"Antes"});
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));
        QCOMPARE(registros(programa).size(), 1);
        if (remontar) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(programa).constData(), &st), 0);
            const dev_t dispositivo = st.st_dev;
            const ino_t inode = st.st_ino;
            QVERIFY2(disco->remontar(), qPrintable(disco->erro()));
            if (outraPrimeiro)
                QVERIFY(!QDir(base + "Outra pasta").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
            QCOMPARE(::stat(QFile::encodeName(programa).constData(), &st), 0);
            QVERIFY2(st.st_dev != dispositivo, "the disk came back under the same device number");
            if (exfat && outraPrimeiro)
                QVERIFY2(st.st_ino != inode, "the pen drive kept its inode numbers");
        }

        // The next start, the folder named the other way.
        qputenv("ZUV_HOME", QFile::encodeName(depois));
        const bool incerto = exfat && abertoAntes;
        QCOMPARE(RetomarRestauracaoInterrompida(),
                 incerto ? QString::fromUtf8("A última restauração (arquivo %1) foi interrompida, e não é possível saber "
                                             "se ela já tinha substituído o banco de dados %2: o banco de dados que ela "
                                             "preparou não está mais na sua área de trabalho e o que está em uso não é "
                                             "igual a ele.\rOs demais arquivos dela não foram restaurados, e os "
                                             "arquivos de trabalho que ela deixou foram removidos. Verifique os dados "
                                             "e, se preciso, restaure o backup novamente.")
                               .arg(QDir::toNativeSeparators(zip), QDir::toNativeSeparators(programa + "/zuv.fdb"))
                         : QString::fromUtf8("A última restauração (arquivo %1) foi interrompida depois de substituir "
                                             "os dados.\rEla foi concluída agora. Restaurados:\rzuv.fdb\rzuv.ini\r"
                                             "rede.ini\rauxiliar.db")
                               .arg(QDir::toNativeSeparators(zip)));
        QCOMPARE(loja.marcas(), Loja::doMomento(incerto ? "local" : "do-arquivo"));
        QCOMPARE(loja.clientes(), QStringList{"Antes"});
        QCOMPARE(registros(programa), QStringList());
        QCOMPARE(sobras(programa), QStringList());
        QCOMPARE(RetomarRestauracaoInterrompida(), QString());
        VerificarBanco(loja.conexao());
    }

    // A power cut the moment the database is replaced, the program folder and the
    // database on two disks (ext4 committing its journal every ten minutes only):
    // both disks as the cut leaves them, mounted back in place, and a start. Each
    // note of the restore's record is on its disk before the step it announces, so
    // the start finds the database and the settings of one moment, and says that
    // nothing was changed only when nothing was.
    void quedaDeEnergiaComOBancoEmOutroDisco_data()
    {
        QTest::addColumn<QString>("parada");
        QTest::addColumn<bool>("trocado");
        QTest::newRow("just before the swap") << "Substituindo o banco de dados" << false;
        QTest::newRow("just after the swap") << "Gravando os arquivos restaurados" << true;
    }
    void quedaDeEnergiaComOBancoEmOutroDisco()
    {
        QFETCH(QString, parada);
        QFETCH(bool, trocado);
        DiscoLoop discoPrograma(64 * 1024 * 1024, DiscoLoop::Tipo::Ext4, "commit=600");
        if (!discoPrograma.ok())
            QSKIP(qPrintable(discoPrograma.erro()));
        // Room for the restored database beside the live one, and the margin a restore leaves.
        DiscoLoop discoDados(160 * 1024 * 1024, DiscoLoop::Tipo::Ext4, "commit=600");
        QVERIFY2(discoDados.ok(), qPrintable(discoDados.erro()));
        TestDatabase t;
        QTemporaryDir copias;
        const QString programa = discoPrograma.pasta() + "programa";
        QVERIFY(QDir().mkpath(programa) && QDir().mkpath(discoDados.pasta() + "dados"));
        qputenv("ZUV_HOME", QFile::encodeName(programa));
        const Loja loja(t, discoDados.pasta() + "dados/zuv.fdb");
        QVERIFY(loja.ok());
        const QString zip = doisMomentos(loja, copias.path() + "/copia.zip");
        // Where things stood before the restore is on the disks.
        QVERIFY(discoPrograma.gravarTudo() && discoDados.gravarTudo());

        QString imagemPrograma;
        QString imagemDados;
        const QString saida = conduzir({"restaurar", zip, "zuv.fdb|zuv.ini|rede.ini|auxiliar.db", programa}, parada,
                                       [&](int) {
                                           imagemDados = discoDados.imagemAgora();
                                           imagemPrograma = discoPrograma.imagemAgora();
                                           return false;
                                       });
        QVERIFY2(saida.contains("PAROU\n"), qPrintable(saida));
        QVERIFY(!imagemPrograma.isEmpty() && !imagemDados.isEmpty());
        QVERIFY2(discoPrograma.voltarA(imagemPrograma), qPrintable(discoPrograma.erro()));
        QVERIFY2(discoDados.voltarA(imagemDados), qPrintable(discoDados.erro()));

        const QString texto = RetomarRestauracaoInterrompida();
        const QString arquivo = QDir::toNativeSeparators(zip);
        if (trocado) {
            QCOMPARE(texto, QString::fromUtf8("A última restauração (arquivo %1) foi interrompida depois de substituir os "
                                              "dados.\rEla foi concluída agora. Restaurados:\rzuv.fdb\rzuv.ini\r"
                                              "rede.ini\rauxiliar.db")
                                .arg(arquivo));
            QCOMPARE(loja.clientes(), QStringList{"Antes"});
            QCOMPARE(loja.marcas(), Loja::doMomento("do-arquivo"));
        } else {
            QCOMPARE(texto, QString::fromUtf8("A última restauração (arquivo %1) foi interrompida antes de substituir os "
                                              "dados: nada foi alterado.\rOs arquivos de trabalho que ela deixou foram "
                                              "removidos.")
                                .arg(arquivo));
            QCOMPARE(loja.clientes(), QStringList({"Antes", "Depois"}));
            QCOMPARE(loja.marcas(), Loja::doMomento("local"));
        }
        VerificarBanco(loja.conexao());
        QCOMPARE(registros(programa), QStringList());
        QCOMPARE(sobras(programa), QStringList());
        QCOMPARE(sobras(discoDados.pasta() + "dados"), QStringList());
    }

    // A restore killed after replacing the database, and the program folder's disk
    // full or read-only at the next start: no lock can be made there, which is not
    // a lock held by a program still running. Every start tells it, with the
    // reason and what the shop holds meanwhile; no backup is made then (it would
    // hold the restored database with the settings of before); once the folder
    // takes files again, the next start finishes it.
    void restauracaoQueOInicioNaoPodeConcluir_data()
    {
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("the program folder's disk full") << false << QString::fromUtf8("não há espaço livre no disco");
        QTest::newRow("the program folder read-only") << true << QString::fromUtf8("o disco ou a pasta só permite leitura");
    }
    void restauracaoQueOInicioNaoPodeConcluir()
    {
        QFETCH(bool, somenteLeitura);
        QFETCH(QString, motivo);
        DiscoPequeno disco(4 * 1024 * 1024);
        if (!disco.ok())
            QSKIP(qPrintable(disco.erro()));
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QString zip = programaEm(t, disco.pasta());
        QString saida;
        QVERIFY2(matarEm({"restaurar", zip, "zuv.fdb|zuv.ini", disco.pasta()}, "Gravando os arquivos restaurados", &saida),
                 qPrintable(saida));
        const QStringList restaurado = estado(t);
        QVERIFY(!restaurado.contains("Depois"));

        const QString enchimento = disco.pasta() + "outro-programa.dat";
        std::unique_ptr<ArquivoSomenteLeitura> protegida;
        if (somenteLeitura) {
            protegida = std::make_unique<ArquivoSomenteLeitura>(disco.pasta());
            QVERIFY2(protegida->ok(), qPrintable(protegida->erro()));
        } else {
            encher(enchimento);
        }
        const QString aguardando =
            QString::fromUtf8("A última restauração (arquivo %1) foi interrompida e não pôde ser concluída agora: não é "
                              "possível gravar na pasta do programa %2: %3.\rEnquanto isso, o banco de dados %4 já é o "
                              "do arquivo de backup, mas estes arquivos ainda são os de antes dela: zuv.ini.\rLibere "
                              "espaço no disco ou permita a gravação nessa pasta e inicie o programa novamente para "
                              "concluí-la. Até lá, não é possível fazer backup.")
                .arg(QDir::toNativeSeparators(zip), QDir::toNativeSeparators(disco.pasta()), motivo,
                     QDir::toNativeSeparators(QFileInfo(t.path()).canonicalFilePath()));
        // Told at every start, nothing else changed.
        for (int inicio = 0; inicio < 2; ++inicio) {
            QCOMPARE(RetomarRestauracaoInterrompida(), aguardando);
            QCOMPARE(estado(t), restaurado);
            QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));
            QCOMPARE(registros(disco.pasta()).size(), 1);
        }
        QTemporaryDir outra;
        try {
            CriarArquivoBackup(outra.path() + "/nova.zip");
            QFAIL("a backup was made while the restore waits");
        } catch (const ZuvError &e) {
            QCOMPARE(e.message(), QString::fromUtf8("O backup não foi feito: a restauração do arquivo %1 não foi "
                                                    "concluída, e o backup guardaria dados de antes e de depois dela."
                                                    "\r\r")
                                          .arg(QDir::toNativeSeparators(zip))
                                      + aguardando);
        }
        QCOMPARE(QDir(outra.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // Room again: the next start finishes it.
        protegida.reset();
        QFile::remove(enchimento);
        QCOMPARE(RetomarRestauracaoInterrompida(),
                 QString::fromUtf8("A última restauração (arquivo %1) foi interrompida depois de substituir os dados.\r"
                                   "Ela foi concluída agora. Restaurados:\rzuv.fdb\rzuv.ini")
                     .arg(QDir::toNativeSeparators(zip)));
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("do-arquivo"));
        QCOMPARE(estado(t), restaurado);
        QCOMPARE(registros(disco.pasta()), QStringList());
        QCOMPARE(sobras(disco.pasta()), QStringList());
        QCOMPARE(sobras(QFileInfo(t.path()).absolutePath()), QStringList());
        QVERIFY(CriarArquivoBackup(outra.path() + "/nova.zip").entradas.contains("zuv.fdb"));
    }

    // Another program of the same folder stopped in the middle of a restore (after
    // replacing the database) or of a backup: a backup or restore here meanwhile is
    // refused, naming it, and changes nothing; once that one ends, they work.
    void outroProgramaNoMeioDoTrabalho_data()
    {
        QTest::addColumn<QString>("alheio");    // what the other program does
        QTest::addColumn<QString>("parada");
        QTest::addColumn<QString>("aqui");      // what is tried here meanwhile
        QTest::addColumn<QString>("recusa");    // %1: the other one's archive
        QTest::newRow("a backup while a restore is past the swap")
            << "restaurar" << "Gravando os arquivos restaurados" << "backup"
            << QString::fromUtf8("O backup não foi feito: uma restauração (arquivo %1) está em andamento em outro "
                                 "programa desta pasta do programa, e o backup guardaria dados de antes e de depois "
                                 "dela.\rAguarde o fim da restauração e faça o backup novamente.");
        QTest::newRow("a restore while a restore is past the swap")
            << "restaurar" << "Gravando os arquivos restaurados" << "restaurar"
            << QString::fromUtf8("Outra restauração (arquivo %1) está em andamento em outro programa desta pasta do "
                                 "programa: aguarde o fim dela e tente novamente. Nada foi alterado.");
        QTest::newRow("a restore while a backup copies the database")
            << "backup" << "Copiando o banco de dados" << "restaurar"
            << QString::fromUtf8("Um backup está em andamento em outro programa desta pasta do programa: aguarde o fim "
                                 "dele e tente novamente. Nada foi alterado.");
    }
    void outroProgramaNoMeioDoTrabalho()
    {
        QFETCH(QString, alheio);
        QFETCH(QString, parada);
        QFETCH(QString, aqui);
        QFETCH(QString, recusa);
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QString zip = backupMarcado(t);
        QTemporaryDir copias;
        const QString aquiZip = copias.path() + "/aqui.zip";
        const auto tentar = [&] {
            if (aqui == "backup") {
                CriarArquivoBackup(aquiZip);
            } else {
                OpcoesRestauracao o;
                o.arquivoZip = zip;
                o.entradas = {"zuv.ini"};
                o.destino = t.folder();
                RestaurarArquivoBackup(o);
            }
        };
        QString recusado;
        QString marcaDurante;
        const QString saida = continuarDepois(
            {alheio, alheio == "backup" ? copias.path() + "/alheio.zip" : zip, "zuv.fdb|zuv.ini", t.folder()}, parada,
            [&] {
                try {
                    tentar();
                } catch (const ZuvError &e) {
                    recusado = e.message();
                }
                marcaDurante = LerIni("zuv", "Teste", "Marca");
            });
        QVERIFY2(saida.endsWith("FIM\n"), qPrintable(saida));
        QCOMPARE(recusado, QString(recusa).replace("%1", QDir::toNativeSeparators(zip)));
        QVERIFY(!QFileInfo::exists(aquiZip));
        QCOMPARE(marcaDurante, QString("local"));   // nor had the other one put zuv.ini back yet
        QCOMPARE(sobras(copias.path()), QStringList());
        // The other one done, they work.
        tentar();
    }

    // A backup that first finishes a restore that had died, and then fails, tells
    // what it did for that restore besides its failure.
    void backupQueFalhaDizOQueConcluiu_data()
    {
        QTest::addColumn<bool>("emUso");   // the database in use by another connection, else the backup's disk full
        QTest::newRow("the backup folder's disk full") << false;
        QTest::newRow("the database in use elsewhere") << true;
    }
    void backupQueFalhaDizOQueConcluiu()
    {
        QFETCH(bool, emUso);
        DiscoPequeno pequeno(64 * 1024);
        if (!pequeno.ok())
            QSKIP(qPrintable(pequeno.erro()));
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QString zip = backupMarcado(t);
        QString saida;
        QVERIFY2(matarEm({"restaurar", zip, "zuv.fdb|zuv.ini", t.folder()}, "Gravando os arquivos restaurados", &saida),
                 qPrintable(saida));
        QSqlDatabase outra;
        if (emUso)
            outra = t.connection(QStringLiteral("outra estação"));
        FakePrompt prompt;
        QVERIFY(!ExecutarBackup((emUso ? t.folder() : pequeno.pasta()) + "nova.zip", VarianteBackup::Janela));
        QCOMPARE(prompt.texts().size(), 1);
        const QString concluida = QString::fromUtf8("A última restauração (arquivo %1) foi interrompida depois de "
                                                    "substituir os dados.\rEla foi concluída agora. Restaurados:\r"
                                                    "zuv.fdb\rzuv.ini")
                                      .arg(QDir::toNativeSeparators(zip));
        const QString texto = prompt.lastText();
        QVERIFY2(texto.startsWith(emUso ? QString::fromUtf8("O arquivo ZUV.FDB (que contém o banco de dados do programa) "
                                                            "não foi encontrado na lista de arquivos.")
                                        : QString::fromUtf8("Não há espaço suficiente no disco para o backup")),
                 qPrintable(texto));
        QVERIFY2(texto.endsWith("\r\r" + concluida), qPrintable(texto));
        QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("do-arquivo"));
        QCOMPARE(registros(t.folder()), QStringList());
    }

    // The prepared file of a dead restore that is no longer there is a failure,
    // unless the file in its place is that very file (put there before the death).
    void arquivoPreparadoQueFaltou_data()
    {
        QTest::addColumn<bool>("posto");
        QTest::addColumn<bool>("ligado");   // zuv.ini a link to a file on another disk
        QTest::newRow("removed by someone else") << false << false;
        QTest::newRow("put in place before the process died") << true << false;
        QTest::newRow("linked to another disk, removed by someone else") << false << true;
        QTest::newRow("linked to another disk, put in place before the process died") << true << true;
    }
    void arquivoPreparadoQueFaltou()
    {
        QFETCH(bool, posto);
        QFETCH(bool, ligado);
        QTemporaryDir outroDisco(QStringLiteral("/dev/shm/zuv-XXXXXX"));
        if (ligado && !outroDisco.isValid())
            QSKIP("no /dev/shm here");
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QString zip = backupMarcado(t);
        QString real = t.folder() + "zuv.ini";
        if (ligado) {
            real = outroDisco.path() + "/zuv.ini";
            QVERIFY(QFile::rename(t.folder() + "zuv.ini", real) || (QFile::copy(t.folder() + "zuv.ini", real)
                                                                    && QFile::remove(t.folder() + "zuv.ini")));
            QVERIFY(QFile::link(real, t.folder() + "zuv.ini"));
        }
        QString saida;
        QVERIFY2(matarEm({"restaurar", zip, "rede.ini|zuv.ini", t.folder()}, "Gravando os arquivos restaurados", &saida),
                 qPrintable(saida));
        const QString registro = t.folder() + registros(t.folder()).value(0);
        QString preparado;
        for (const QJsonValue &v : lerRegistro(registro).value("prontos").toArray())
            if (v[1].toString().endsWith("/zuv.ini"))
                preparado = v[0].toString();
        // Prepared beside the file it replaces, on its disk.
        QCOMPARE(QFileInfo(QFileInfo(preparado).absolutePath()).absolutePath(), QFileInfo(real).canonicalPath());
        const auto idRede = identidade(t.folder() + "rede.ini");
        if (posto)
            QCOMPARE(::rename(QFile::encodeName(preparado).constData(), QFile::encodeName(real).constData()), 0);
        else
            QVERIFY(QFile::remove(preparado));

        const QString texto = RetomarRestauracaoInterrompida();
        const QString inicio = QString::fromUtf8("A última restauração (arquivo %1) foi interrompida depois de substituir os dados.\r")
                                   .arg(QDir::toNativeSeparators(zip));
        if (posto) {
            QCOMPARE(texto, inicio + QString::fromUtf8("Ela foi concluída agora. Restaurados:\rrede.ini\rzuv.ini"));
            QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("do-arquivo"));
        } else {
            QCOMPARE(texto, inicio + QString::fromUtf8("Não foi possível concluí-la.\rRestaurados:\rrede.ini\r\r"
                                                       "Não restaurados (restaure-os novamente):\r"
                                                       "zuv.ini: o arquivo preparado não foi encontrado"));
            QCOMPARE(LerIni("zuv", "Teste", "Marca"), QString("local"));
        }
        QVERIFY(identidade(t.folder() + "rede.ini") != idRede);   // put back from the archive
        QCOMPARE(QFileInfo(t.folder() + "zuv.ini").isSymLink(), ligado);
        QCOMPARE(registros(t.folder()), QStringList());
        QCOMPARE(sobras(t.folder()), QStringList());
        QCOMPARE(sobras(QFileInfo(real).absolutePath()), QStringList());
        QCOMPARE(RetomarRestauracaoInterrompida(), QString());
    }

    // A record gone or unreadable once locked was finished by another start: nothing
    // is told for it and it is not taken for a restore that changed nothing.
    void registroIlegivelNaoEContado_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a record") << QByteArray("{\"arq");
    }
    void registroIlegivelNaoEContado()
    {
        QFETCH(QByteArray, dados);
        const auto banco = instalacao(false);
        TestDatabase &t = *banco;
        const QString registro = t.folder() + ".zuv-restauracao-AbC123.diario";
        {
            QFile f(registro);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(dados);
        }
        const auto idBanco = identidade(t.path());
        QCOMPARE(RetomarRestauracaoInterrompida(), QString());
        QCOMPARE(identidade(t.path()), idBanco);
        QVERIFY(QFileInfo::exists(registro));
        QVERIFY(!QFileInfo::exists(registro + ".trava"));
    }

    // The work areas a dead restore's record names hold what is still to be put in
    // place: a clean-up leaves them (and the record) to that record's recovery,
    // however the record or the clean-up names their folder, and whichever program
    // folder the record is in. An area whose record is gone goes.
    void areasDeUmRegistroPendenteFicam_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("named as found") << "mesmo";
        QTest::newRow("named through a link to the folder") << "registro-pelo-link";
        QTest::newRow("cleaned through a link to the folder") << "limpeza-pelo-link";
        QTest::newRow("named by another program folder's record") << "outro-programa";
        QTest::newRow("its record gone") << "sem-registro";
    }
    void areasDeUmRegistroPendenteFicam()
    {
        QFETCH(QString, caso);
        QTemporaryDir raiz;
        const QString programa = raiz.path() + "/programa";
        const QString outro = raiz.path() + "/outra-instalacao";
        QVERIFY(QDir().mkpath(programa) && QDir().mkpath(outro));
        QVERIFY(QFile::link(programa, raiz.path() + "/atalho"));
        const QByteArray antes = qgetenv("ZUV_HOME");
        qputenv("ZUV_HOME", programa.toLocal8Bit());
        const auto voltar = qScopeGuard([&] { qputenv("ZUV_HOME", antes); });
        // Another installation's record names an area in this folder (a database folder both use).
        const QString registro = (caso == "outro-programa" ? outro : programa) + "/.zuv-restauracao-QwE456.diario";
        const QString area = programa + "/.zuv-restauracao-aBc123";
        const QString solta = programa + "/.zuv-restauracao-xYz789";
        QVERIFY(QDir().mkpath(area));
        QVERIFY(QDir().mkpath(solta));
        // The area names its record beside it (an earlier version's record did not).
        if (caso == "outro-programa" || caso == "sem-registro")
            AnotarRegistroDaArea(area, registro);
        if (caso != "sem-registro") {
            const QString nomeada = caso == "registro-pelo-link" ? raiz.path() + "/atalho/.zuv-restauracao-aBc123" : area;
            gravarRegistro(registro, QJsonObject{{"areas", QJsonArray{nomeada}}});
        }
        LimparSobras(caso == "limpeza-pelo-link" ? raiz.path() + "/atalho" : programa);
        QCOMPARE(QFileInfo(area).isDir(), caso != "sem-registro");
        QCOMPARE(QFileInfo::exists(registro), caso != "sem-registro");
        QVERIFY(!QFileInfo::exists(solta));
        if (caso == "sem-registro")
            QCOMPARE(sobras(programa), QStringList());
    }

    // Only work files whose process is gone are removed: a run still going on keeps
    // its own, and the temporary a save of its record or note is writing (named
    // "<file>.XXXXXX" where the file system has no unnamed files: exFAT); one left
    // without a lock (an older program's) goes, and so does the temporary of a
    // save whose process is gone. Names of any other shape are nobody's here.
    void sobrasDeUmaExecucaoEmAndamentoFicam_data()
    {
        QTest::addColumn<QString>("uso");
        QTest::addColumn<QString>("sufixo");
        QTest::addColumn<bool>("viva");
        QTest::newRow("a record being saved") << "restauracao" << ".diario" << true;
        QTest::newRow("a backup's note being saved") << "backup" << ".areas" << true;
        QTest::newRow("a dead restore's record's save") << "restauracao" << ".diario" << false;
        QTest::newRow("a dead backup's note's save") << "backup" << ".areas" << false;
    }
    void sobrasDeUmaExecucaoEmAndamentoFicam()
    {
        QFETCH(QString, uso);
        QFETCH(QString, sufixo);
        QFETCH(bool, viva);
        QTemporaryDir pasta;
        AreaTemporaria emAndamento(pasta.path(), QStringLiteral("backup"), AreaTemporaria::Tipo::Pasta);
        QVERIFY(emAndamento.valida());
        QVERIFY(QDir().mkpath(pasta.path() + "/.zuv-backup-antiga"));
        const QString alheio = pasta.path() + "/.zuv-restauracao-de-outro-programa";
        gravarRegistro(alheio, {});
        AreaTemporaria arquivo(pasta.path(), uso, AreaTemporaria::Tipo::Arquivo, sufixo);
        QVERIFY(arquivo.valida());
        const QString caminho = arquivo.caminho();
        gravarRegistro(caminho, {});
        const QString salvando = caminho + ".Xy12Zw";
        gravarRegistro(salvando, QJsonObject{{"areas", QJsonArray{}}});
        if (!viva)
            arquivo.soltar();   // as its process died: the lock abandoned, the files left
        LimparSobras(pasta.path());
        QVERIFY(QFileInfo(emAndamento.caminho()).isDir());
        QVERIFY(!QFileInfo::exists(pasta.path() + "/.zuv-backup-antiga"));
        QVERIFY(QFileInfo::exists(alheio));
        QCOMPARE(QFileInfo::exists(salvando), viva);
        // A record is left to its recovery, dead or not.
        QCOMPARE(QFileInfo::exists(caminho), viva || sufixo == ".diario");
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--filho") == 0)
        return filho(argc, argv);
    // Mounts of the test's own disks go with it.
    DiscoPequeno::isolarMontagens();
    QCoreApplication app(argc, argv);
    TestBackupInterrupcao teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_backup_interrupcao.moc"

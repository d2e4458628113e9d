// A backup onto a small disk (a file system of the test's own): one with room for
// the archive is made there, whatever the size of the database; one without
// stops by itself, says so in Portuguese with the room it needs, leaves nothing
// on that disk and the data modules are connected again. The database's working
// copy goes wherever there is room, the backup folder too; and a backup told as
// made is on its disk, as a power cut right then would find it.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "admin/backup/backup.h"
#include "admin/backup/backup_fluxo.h"
#include "admin/backup/backup_gbak.h"
#include "admin/backup/backup_temporarios.h"
#include "admin/backup/backup_zip.h"
#include "ground/servicosfirebird.h"
#include "core/util/numberroutines.h"
#include "core/util/sharedparams.h"
#include "support/discoloop.h"
#include "support/discopequeno.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace {

constexpr qint64 kTamanhoDisco = 1024 * 1024;

QString textoSemEspaco(const QString &pasta)
{
    return QStringLiteral("Não há espaço suficiente no disco para o backup (pasta %1).\r"
                          "O backup não foi gravado. Libere espaço no disco ou escolha outra pasta e tente novamente.")
        .arg(pasta);
}

// About 3 MB of data that does not compress, more than the small disk takes.
void encher(TestDatabase &t)
{
    QSqlDatabase db = t.connection(QStringLiteral("enchimento"));
    Sql::exec(db, "CREATE TABLE ENCHIMENTO (ID INTEGER, T VARCHAR(200))");
    Sql::exec(db, "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO BEGIN "
                  "INSERT INTO ENCHIMENTO (ID, T) VALUES (:I, UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()) "
                  "|| UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID())); I = I + 1; END END");
    db.close();
}

// A database of `megabytes` or a little more, whose archive is small: rows of a
// pattern repeated, which the engine stores as it is and the archive packs.
void crescer(TestDatabase &t, int megabytes)
{
    QSqlDatabase db = t.connection(QStringLiteral("crescimento"));
    Sql::exec(db, "CREATE TABLE CRESCIMENTO (ID INTEGER, T VARCHAR(1000))");
    Sql::exec(db, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                 "INSERT INTO CRESCIMENTO (ID, T) VALUES (:I, RPAD('', 1000, UUID_TO_CHAR(GEN_UUID()))); "
                                 "I = I + 1; END END")
                      .arg(megabytes * 1100));
    db.close();
}

// Fills the disk of `pasta` until `livres` bytes are left there.
void deixarLivres(const QString &pasta, qint64 livres)
{
    QFile f(pasta + "enchimento.dat");
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray bloco(1024 * 1024, 'x');
    qint64 falta = EspacoLivre(pasta) - livres;
    while (falta > 0) {
        const qint64 n = qMin<qint64>(falta, bloco.size());
        QCOMPARE(f.write(bloco.constData(), n), n);
        falta -= n;
    }
    QVERIFY(f.flush());
}

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Customers as a shop has them: a database many times larger than its archive.
void clientes(TestDatabase &t, int quantos)
{
    QSqlDatabase db = t.connection(QStringLiteral("clientes"));
    Sql::exec(db, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < %1) DO BEGIN "
                                 "INSERT INTO CADASTRO (IDCADASTRO, NOME, ENDERECO, BAIRRO, CIDADE) VALUES (:I, "
                                 "'Cliente ' || :I, 'Rua das Gráficas, ' || MOD(:I, 997), 'Centro', 'São João'); "
                                 "I = I + 1; END END")
                      .arg(100 + quantos));
    db.close();
}

qint64 megabytes(const QString &texto)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("cerca de ([0-9]+)[.,]([0-9]+) MB")).match(texto);
    return m.hasMatch() ? (m.captured(1).toLongLong() * 100 + m.captured(2).toLongLong()) * 1024 * 1024 / 100 : -1;
}

} // namespace

class TestBackupDisco : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        DiscoPequeno::isolarMontagens();
        DiscoPequeno d(kTamanhoDisco);
        if (!d.ok())
            QSKIP(qPrintable(d.erro()));
    }
    void init()
    {
        LimparSessao();
        RestaurarParametrosCompartilhados();
    }

    // gbak asks for another volume when the disk is full; given no input it ends.
    void gbakParaSozinhoNoDiscoCheio()
    {
        TestDatabase t;
        encher(t);
        DiscoPequeno d(kTamanhoDisco);
        QVERIFY(d.ok());
        try {
            GbakBackup(t.conexao(), d.pasta() + "zuv.fbk");
            QFAIL("the backup fitted on the small disk");
        } catch (const SemEspaco &e) {
            QCOMPARE(e.message(), textoSemEspaco(QDir::toNativeSeparators(QDir(d.pasta()).absolutePath())));
        }
    }

    void backupNoDiscoCheio_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::newRow("single machine: the file packed") << false;
        QTest::newRow("server: the copy by gbak") << true;
    }
    void backupNoDiscoCheio()
    {
        QFETCH(bool, servidor);
        if (servidor && !TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
        TestDatabase t(TestDatabase::Schema::Current,
                       servidor ? TestDatabase::Engine::Server : TestDatabase::Engine::Embedded);
        encher(t);
        t.writeNetworkSettings();
        GravarIni("rede", "ServerEngine", "TipoConfig", servidor ? "servidor" : "mono");
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        dmZUV = &dm;
        QVERIFY2(dm.conectado(), qPrintable(prompt.lastText()));
        DiscoPequeno d(kTamanhoDisco);
        QVERIFY(d.ok());

        const bool gravou = ExecutarBackup(d.pasta() + "copia.zip", VarianteBackup::Janela);
        QVERIFY(!gravou);
        QCOMPARE(prompt.texts().size(), 1);
        // Where, and about how much room the archive needs there.
        const QString pasta = QDir::toNativeSeparators(QDir(d.pasta()).absolutePath());
        const QString texto = prompt.lastText();
        const QString sobre = textoSemEspaco(pasta);
        QVERIFY2(texto.startsWith(sobre.section('\r', 0, 0) + QString::fromUtf8("\rSão necessários cerca de ")),
                 qPrintable(texto));
        QVERIFY2(texto.endsWith(QString::fromUtf8(" livres nessa pasta; há 1.00 MB.\r") + sobre.section('\r', 1)),
                 qPrintable(texto));
        QCOMPARE(prompt.shown.first().title, QString("ERRO NO BACKUP"));
        // Nothing left on the full disk, and the data is back.
        QCOMPARE(QDir(d.pasta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(dm.conectado());
        QVERIFY(dm.tbConfig->active());

        // The room said is about what the archive takes.
        QTemporaryDir grande;
        prompt.shown.clear();
        QVERIFY(ExecutarBackup(grande.path() + "/copia.zip", VarianteBackup::Janela));
        dmZUV = nullptr;
        const qint64 arquivo = QFileInfo(grande.path() + "/copia.zip").size();
        const qint64 dito = megabytes(texto);
        QVERIFY2(dito >= arquivo * 95 / 100 && dito <= arquivo * 11 / 10,
                 qPrintable(QString("said %1, the archive took %2").arg(dito).arg(arquivo)));
    }

    // The database is copied and checked away from the backup folder: a folder with
    // room for the archive and half again takes a backup of a database several times
    // larger, and what it holds is whole.
    void backupCabeOndeCabeOArquivo()
    {
        TestDatabase t;
        clientes(t, 60000);
        t.writeNetworkSettings();
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        dmZUV = &dm;
        QVERIFY2(dm.conectado(), qPrintable(prompt.lastText()));
        QTemporaryDir grande;
        QVERIFY(ExecutarBackup(grande.path() + "/medida.zip", VarianteBackup::Janela));
        const qint64 arquivo = QFileInfo(grande.path() + "/medida.zip").size();
        const qint64 banco = QFileInfo(t.path()).size();
        DiscoPequeno d(arquivo * 3 / 2);
        QVERIFY(d.ok());
        QVERIFY2(banco > 2 * arquivo * 3 / 2, qPrintable(QString("database %1, archive %2").arg(banco).arg(arquivo)));

        const bool gravou = ExecutarBackup(d.pasta() + "copia.zip", VarianteBackup::Janela);
        dmZUV = nullptr;
        QVERIFY2(gravou, qPrintable(prompt.texts().join(" | ")));
        QCOMPARE(prompt.texts(), QStringList());
        QCOMPARE(QDir(d.pasta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"copia.zip"});
        QCOMPARE(QDir(t.folder()).entryList({".zuv-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        // The database in it passes the engine's full check and holds every customer.
        const QString extraido = grande.path() + "/extraido.fdb";
        ZipLeitura leitura(d.pasta() + "copia.zip");
        leitura.extrair(leitura.localizar("zuv.fdb").indice, extraido);
        ConexaoFirebird c = t.conexao();
        c.database = extraido;
        ValidarBancoFirebird(c);
        {
            QSqlDatabase db = AbrirConexaoFirebird("extraido", c);
            QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM CADASTRO WHERE IDCADASTRO >= 100").toInt(), 60000);
        }
        RemoverConexaoFirebird("extraido");
        QVERIFY(dm.conectado());
    }

    // A backup told as made is on the disk. The backup folder on an ext4 disk that
    // commits its journal every ten minutes only, its image copied the moment the
    // backup returns (a power cut, a pen drive pulled): the copy holds the archive
    // whole, the first one and the one of the same name that replaced it.
    void backupFeitoEstaNoDisco()
    {
        DiscoLoop disco(64 * 1024 * 1024, DiscoLoop::Tipo::Ext4, "commit=600");
        if (!disco.ok())
            QSKIP(qPrintable(disco.erro()));
        TestDatabase t;
        clientes(t, 2000);
        t.writeNetworkSettings();
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        const QString zip = disco.pasta() + "copia.zip";
        for (const char *marca : {"primeiro", "segundo"}) {
            GravarIni("zuv", "Teste", "Marca", marca);
            CriarArquivoBackup(zip);
            const auto aposQueda = disco.copiaDaImagem();
            QVERIFY2(aposQueda->ok(), qPrintable(aposQueda->erro()));
            const QString encontrado = aposQueda->pasta() + "copia.zip";
            QVERIFY2(QFileInfo::exists(encontrado),
                     qPrintable(QDir(aposQueda->pasta()).entryList(QDir::AllEntries | QDir::Hidden).join(", ")));
            QCOMPARE(QFileInfo(encontrado).size(), QFileInfo(zip).size());
            QVERIFY(conteudo(encontrado) == conteudo(zip));
            ZipLeitura leitura(encontrado);
            QVERIFY(leitura.localizar("zuv.fdb").indice >= 0);
        }
    }

    // The working copy of the database goes where there is room for it: a database
    // of 40 MB on a disk with 30 MB free (the program and temporary folders there
    // too) is backed up into a roomy folder; the server's copy, whose size is not
    // known, goes on to the temporary folder when the program folder's disk fills.
    // With no place that has room, each is named with its room.
    void copiaDeTrabalhoOndeHaEspaco_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<bool>("pastaDoBackupCabe");   // room there for the copy and the archive
        QTest::newRow("single machine, its disk nearly full") << false << true;
        QTest::newRow("single machine, no place with room") << false << false;
        QTest::newRow("server, the program folder's disk full") << true << true;
    }
    void copiaDeTrabalhoOndeHaEspaco()
    {
        QFETCH(bool, servidor);
        QFETCH(bool, pastaDoBackupCabe);
        if (servidor && !TestDatabase::serverAvailable())
            QSKIP("no Firebird server for the tests (run ./test as root)");
        TestDatabase t(TestDatabase::Schema::Current,
                       servidor ? TestDatabase::Engine::Server : TestDatabase::Engine::Embedded);
        if (servidor)
            encher(t);
        else
            crescer(t, 40);
        const qint64 tamanho = servidor ? 0 : QFileInfo(t.path()).size();
        QVERIFY(servidor || tamanho >= 40 * 1024 * 1024);
        DiscoPequeno disco(tamanho + 40 * 1024 * 1024);
        QVERIFY(disco.ok());
        qputenv("ZUV_HOME", QFile::encodeName(disco.pasta()));
        t.writeNetworkSettings();
        GravarIni("rede", "ServerEngine", "TipoConfig", servidor ? "servidor" : "mono");
        GravarIni("zuv", "Config", "TipoPedido", "NORMAL");
        if (!servidor) {
            QVERIFY(QFile::copy(t.path(), disco.pasta() + "zuv.fdb"));
            GravarIni("rede", "Config", "Database", disco.pasta() + "zuv.fdb");
        }
        deixarLivres(disco.pasta(), servidor ? 256 * 1024 : 30 * 1024 * 1024);
        QTemporaryDir amplo;
        // Room for the archive, not for the copy besides.
        DiscoPequeno justo(tamanho + 32 * 1024 * 1024);
        QVERIFY(justo.ok());
        const QString pastaDoBackup = pastaDoBackupCabe ? amplo.path() + "/" : justo.pasta();
        const QByteArray tmp = qgetenv("TMPDIR");
        const auto voltar = qScopeGuard([&] { qputenv("TMPDIR", tmp); });
        if (!servidor)
            qputenv("TMPDIR", QFile::encodeName(disco.pasta()));

        const QString zip = pastaDoBackup + "copia.zip";
        QStringList entradas;
        try {
            entradas = CriarArquivoBackup(zip).entradas;
            QVERIFY2(pastaDoBackupCabe, "made without room for its working copy");
        } catch (const ZuvError &e) {
            if (pastaDoBackupCabe)
                QFAIL(qPrintable(e.message()));
            // Each place with its room (what the backup's own work files take there aside).
            const auto lugar = [](const QString &pasta) {
                return QRegularExpression::escape(QDir::toNativeSeparators(QDir(pasta).absolutePath()))
                       + ": [0-9.]+ MB livres";
            };
            const QRegularExpression esperado(
                "^" + QRegularExpression::escape(QString::fromUtf8("Não há onde fazer a cópia de trabalho do banco de "
                                                                   "dados (cerca de %1, mais uma folga de 64.00 MB) "
                                                                   "antes de gravar o backup:\r")
                                                     .arg(FormatarTamanhoBytes(tamanho)))
                + lugar(disco.pasta()) + "\r" + lugar(justo.pasta())
                + QRegularExpression::escape(QString::fromUtf8(" (a pasta do backup, que também recebe o arquivo: são "
                                                               "necessários cerca de "))
                + "[0-9.]+ MB"
                + QRegularExpression::escape(QString::fromUtf8(")\rO backup não foi gravado. Libere espaço em um desses "
                                                               "discos e tente novamente."))
                + "$");
            QVERIFY2(esperado.match(e.message()).hasMatch(), qPrintable(e.message()));
            QCOMPARE(QDir(justo.pasta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
            return;
        }
        QVERIFY(entradas.contains(servidor ? "zuv.fbk" : "zuv.fdb"));
        QCOMPARE(QDir(pastaDoBackup).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"copia.zip"});
        const QStringList noDisco = QDir(disco.pasta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(noDisco.filter(".zuv-"), QStringList());
        if (!servidor) {
            // What it holds passes the engine's full check.
            const QString extraido = amplo.path() + "/extraido.fdb";
            ZipLeitura leitura(zip);
            leitura.extrair(leitura.localizar("zuv.fdb").indice, extraido);
            ConexaoFirebird c = t.conexao();
            c.database = extraido;
            ValidarBancoFirebird(c);
        }
    }

    // A settings file saved on a disk that filled up (a restore prepares rede.ini so,
    // beside the file it replaces) says so and keeps what it held, never emptied.
    void configuracaoNoDiscoCheioFicaComoEstava()
    {
        DiscoPequeno disco(kTamanhoDisco);
        QVERIFY(disco.ok());
        TestDatabase t;
        qputenv("ZUV_HOME", QFile::encodeName(disco.pasta()));
        GravarIni("zuv", "Config", "TipoPedido", "NORMAL");
        const QByteArray antes = conteudo(disco.pasta() + "zuv.ini");
        deixarLivres(disco.pasta(), 0);
        try {
            GravarIni("zuv", "Config", "TipoPedido", "OUTROS");
            QFAIL("saved on a full disk");
        } catch (const ZuvError &e) {
            QVERIFY2(e.message().startsWith(QString::fromUtf8("Não foi possível gravar o arquivo %1: ")
                                                .arg(QDir::toNativeSeparators(disco.pasta() + "zuv.ini"))),
                     qPrintable(e.message()));
        }
        QCOMPARE(conteudo(disco.pasta() + "zuv.ini"), antes);
    }
};

QTEST_GUILESS_MAIN(TestBackupDisco)
#include "tst_backup_disco.moc"

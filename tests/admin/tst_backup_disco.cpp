// A backup onto a small disk (a file system of the test's own): one with room for
// the archive is made there, whatever the size of the database; one without
// stops by itself, says so in Portuguese with the room it needs, leaves nothing
// on that disk and the data modules are connected again.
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
#include "core/util/sharedparams.h"
#include "support/discopequeno.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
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
};

QTEST_GUILESS_MAIN(TestBackupDisco)
#include "tst_backup_disco.moc"

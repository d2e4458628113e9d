// A backup onto a disk that fills up (a small file system of the test's own):
// it stops by itself, says so in Portuguese, leaves nothing on that disk and the
// data modules are connected again.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "admin/backup/backup.h"
#include "admin/backup/backup_fluxo.h"
#include "admin/backup/backup_gbak.h"
#include "admin/backup/backup_temporarios.h"
#include "core/util/sharedparams.h"
#include "support/discopequeno.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QDir>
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
        dmZUV = nullptr;
        QVERIFY(!gravou);
        QCOMPARE(prompt.texts(), QStringList{textoSemEspaco(QDir::toNativeSeparators(QDir(d.pasta()).absolutePath()))});
        QCOMPARE(prompt.shown.first().title, QString("ERRO NO BACKUP"));
        // Nothing left on the full disk, and the data is back.
        QCOMPARE(QDir(d.pasta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(dm.conectado());
        QVERIFY(dm.tbConfig->active());
    }
};

QTEST_GUILESS_MAIN(TestBackupDisco)
#include "tst_backup_disco.moc"

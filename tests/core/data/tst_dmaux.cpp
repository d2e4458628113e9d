/*
 * Tests the lookup-table data module TdmAux against a SQLite file named auxiliar.db in a temporary
 * folder that ZUV_HOME points at during each test. The file is either built by the sqlite3 tool
 * from the seed script or written directly with chosen bytes. The module is then created and
 * checked through its data sets and the prompts it raised, and some tests read the file back
 * through a separate connection or compare its hash. FakePrompt captures the prompts shown, so an
 * empty list means no warning or error.
 */
#include "core/data/dmaux.h"
#include "ground/sql.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

// The lookup file is built here the way the build makes it, from the seed script.
class TestDmAux : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds ZUV_HOME as it was before init so cleanup can put it back; empty means it is unset
    // afterwards.
    QByteArray m_oldHome;

    // The lowercase name the tests build and check; fileNamedInCapitalsIsFound moves the file away
    // from it.
    QString dbPath() const { return m_dir->path() + QStringLiteral("/auxiliar.db"); }

    // QFINDTESTDATA gives an empty string when the script is not found, which buildFromSeed checks
    // first.
    static QString seedScript() { return QFINDTESTDATA("../../../data/auxiliar.sql"); }

    void buildFromSeed()
    {
        QVERIFY2(!seedScript().isEmpty(), "data/auxiliar.sql not found");
        QProcess p;
        // With -bail sqlite3 stops at the first failing statement, so a broken seed script shows
        // as a nonzero exit with its stderr in the failure message.
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), dbPath(),
                                             QStringLiteral(".read '%1'").arg(seedScript())});
        // Waits up to 30 seconds; a timeout fails the test instead of hanging it.
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    }

    // Direct access to the file, apart from the module (closed before it returns).
    template <typename F>
    void withFile(F &&work)
    {
        const QString name = QStringLiteral("tst_dmaux_direct");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbPath());
            QVERIFY(db.open());
            work(db);
            db.close();
        }
        // The handle lives in the inner block so it is destroyed before removeDatabase, which
        // otherwise warns that the connection is still in use.
        QSqlDatabase::removeDatabase(name);
    }

    // A file as older installations hold it: the text columns carry these bytes as they are.
    void buildWithBytes(const QByteArray &formaPagto, const QByteArray &categoria)
    {
        withFile([&](QSqlDatabase db) {
            // Only the two tables opened at start-up are made, with 40-character text columns;
            // every other lookup table is absent.
            Sql::exec(db, "CREATE TABLE formapagto (idFormaPagto INTEGER PRIMARY KEY, FormaPagamento VARCHAR(40))");
            Sql::exec(db, "CREATE TABLE catcaixa (idCategoria INTEGER PRIMARY KEY, Categoria VARCHAR(40))");
            // CAST(? AS TEXT) keeps the bound bytes as they are but stores them as text, the way
            // an older file would hold Latin-1; the key is left for SQLite to assign.
            Sql::exec(db, "INSERT INTO formapagto (FormaPagamento) VALUES (CAST(? AS TEXT))", {formaPagto});
            Sql::exec(db, "INSERT INTO catcaixa (Categoria) VALUES (CAST(? AS TEXT))", {categoria});
        });
    }

    QByteArray storedBytes(const QString &sql)
    {
        QByteArray out;
        // CAST AS BLOB in the callers makes the driver hand back raw stored bytes instead of
        // decoded text.
        withFile([&](QSqlDatabase db) { out = Sql::scalar(db, sql).toByteArray(); });
        return out;
    }

    QByteArray fileHash() const
    {
        QFile f(dbPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Hashing the whole file lets a test tell whether the module wrote anything to it, not
        // only whether the tables look alike.
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    static QStringList activeSets(const TdmAux &dm)
    {
        QStringList out;
        for (DataSet *ds : dm.dataSets())
            if (ds->active())
                out << ds->objectName();
        // Sorted so the comparison does not depend on the order dataSets() returns.
        out.sort();
        return out;
    }

    static int count(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(db, sql, params).toInt();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Each test points the module at its own empty temporary folder.
        m_oldHome = qgetenv("ZUV_HOME");
        qputenv("ZUV_HOME", m_dir->path().toUtf8());
    }

    void cleanup()
    {
        // qgetenv does not tell an unset variable from an empty one; both are restored as unset.
        if (m_oldHome.isEmpty())
            qunsetenv("ZUV_HOME");
        else
            qputenv("ZUV_HOME", m_oldHome);
        m_dir.reset();
    }

    void seedFileOpensTheStartUpLists()
    {
        buildFromSeed();
        // Table names before and after show that opening creates and drops no table.
        QStringList tablesBefore;
        withFile([&](QSqlDatabase db) {
            for (const auto &r : Sql::rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
                tablesBefore << r[0].toString();
        });
        const QByteArray before = fileHash();
        FakePrompt prompt;
        TdmAux dm;
        dm.DataModuleCreate();
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        QVERIFY(dm.conectado());
        // After DataModuleCreate only these two lists are open; the others stay closed.
        QCOMPARE(activeSets(dm), QStringList({"tbCatCaixa", "tbFormaPagto"}));
        QCOMPARE(dm.tbFormaPagto->fieldByName("FormaPagamento")->asString(), QString("Dinheiro"));
        // Destroyed before the file is read again, so anything written on close would show in the
        // table list and the hash.
        dm.DataModuleDestroy();
        QStringList tablesAfter;
        withFile([&](QSqlDatabase db) {
            for (const auto &r : Sql::rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
                tablesAfter << r[0].toString();
        });
        QCOMPARE(tablesAfter, tablesBefore);
        // A file already in UTF-8 is only read.
        QCOMPARE(fileHash(), before);
    }

    void everyListReadsItsTable_data()
    {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("entry");
        // Each row names a data set, the data source that must point at it, its key and text
        // columns and an entry the seed script must contain.
        QTest::newRow("catcaixa") << "tbCatCaixa" << "dsCatCaixa" << "idCategoria" << "Categoria" << "Energia elétrica";
        QTest::newRow("formapagto") << "tbFormaPagto" << "dsFormaPagto" << "idFormaPagto" << "FormaPagamento" << "Cartão de crédito";
        QTest::newRow("divulga") << "tbDivulga" << "dsDivulga" << "idDivulga" << "FormaDivulgacao" << "Indicação";
        QTest::newRow("servicos") << "tbServicos" << "dsServicos" << "idServico" << "Servico" << "Encadernação";
        QTest::newRow("statuspedido") << "tbStatusPedido" << "dsStatusPedido" << "idStatus" << "Situacao" << "Em criação";
        QTest::newRow("materiais") << "tbMaterial" << "dsMaterial" << "idMaterial" << "Material" << "Couché 90g";
        QTest::newRow("formatos") << "tbFormato" << "dsFormato" << "idFormato" << "Formato" << "A4";
        QTest::newRow("cores") << "tbCores" << "dsCores" << "idCor" << "Cor" << "1x0";
        QTest::newRow("unidades") << "tbUnidade" << "dsUnidade" << "idUnidade" << "Unidade" << "Milheiro";
        QTest::newRow("acabamentos") << "tbAcabamento" << "dsAcabamento" << "idAcabamento" << "Acabamento" << "Refile";
        QTest::newRow("horario") << "tbHorarios" << "dsHorario" << "idHorario" << "Horario" << "08:30";
    }

    void everyListReadsItsTable()
    {
        QFETCH(QString, dataSet);
        QFETCH(QString, source);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QString, entry);
        buildFromSeed();
        FakePrompt prompt;
        TdmAux dm;
        dm.DataModuleCreate();
        DataSet *ds = dm.dataSet(dataSet);
        QVERIFY(ds);
        QCOMPARE(ds->objectName(), dataSet);
        QVERIFY(dm.dataSource(source));
        QCOMPARE(dm.dataSource(source)->dataSet(), ds);
        ds->open();
        // More than one row shows the seed filled the table, not only the entry looked for.
        QVERIFY(ds->recordCount() > 1);
        // The SQLite integer key has to come through as a LargeInt field.
        QCOMPARE(ds->fieldByName(key)->dataType(), FieldType::LargeInt);
        QVERIFY(ds->locate(column, entry));
        QVERIFY(ds->fieldByName(key)->asLargeInt() > 0);
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
    }

    void unusableFileIsReportedAndListsStayClosed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing" << "Arquivo das tabelas auxiliares não encontrado:\r";
        QTest::newRow("a folder of that name") << "folder" << "Arquivo das tabelas auxiliares não encontrado:\r";
        QTest::newRow("not a database") << "garbage" << "Não foi possível abrir o arquivo das tabelas auxiliares:\r";
        // The empty kind is a valid SQLite file holding only an unrelated table; its message is
        // empty, so startsWith accepts any text and only the prompt's count and kind are checked.
        QTest::newRow("tables missing") << "empty" << "";
    }

    void unusableFileIsReportedAndListsStayClosed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // A directory where the file should be is reported like a missing file.
        if (kind == "folder") {
            QVERIFY(QDir(m_dir->path()).mkdir("auxiliar.db"));
        } else if (kind == "garbage") {
            QFile f(dbPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file exists but is not a database.
            f.write(QByteArray(4096, 'x'));
        } else if (kind == "empty") {
            // Opening through QSQLITE creates the file, leaving a real database without any table
            // the module uses.
            withFile([](QSqlDatabase db) { Sql::exec(db, "CREATE TABLE outra (x INTEGER)"); });
        }
        const QByteArray before = fileHash();
        FakePrompt prompt;
        TdmAux dm;
        dm.DataModuleCreate();
        // Exactly one error prompt, however many lists could not open.
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].kind, Prompt::Kind::Error);
        QVERIFY2(prompt.lastText().startsWith(message), qPrintable(prompt.lastText()));
        // Only the empty-tables message is not required to name the path; the others show it with
        // native separators.
        if (kind != "empty")
            QVERIFY2(prompt.lastText().contains(QDir::toNativeSeparators(dbPath())), qPrintable(prompt.lastText()));
        QVERIFY(activeSets(dm).isEmpty());
        dm.DataModuleDestroy();
        // Nothing is created or changed in the program folder.
        if (kind == "missing")
            QVERIFY(!QFile::exists(dbPath()));
        else if (kind != "folder")
            QCOMPARE(fileHash(), before);
        // Whatever the kind, the folder ends with what the test put there: nothing for missing,
        // else the single auxiliar.db entry.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 kind == "missing" ? QStringList() : QStringList({"auxiliar.db"}));
    }

    void olderLatin1TextReadsRight_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("latin-1 ã") << QByteArray("Cart\xE3o") << QString("Cartão");
        QTest::newRow("latin-1 capital at the start") << QByteArray("\xC1gua") << QString("Água");
        QTest::newRow("latin-1 ç before a vowel") << QByteArray("Servi\xE7os") << QString("Serviços");
        // A lone byte that UTF-8 readers take for a continuation.
        QTest::newRow("latin-1 º") << QByteArray("N\xBA 1") << QString("Nº 1");
        // The first byte opens a two-byte UTF-8 sequence the second cannot continue, so the pair
        // must be read as two Latin-1 letters.
        QTest::newRow("latin-1 pair that looks like a lead byte") << QByteArray("\xC9\xC7") << QString("ÉÇ");
        // Bytes already valid UTF-8 must come out unchanged, not be decoded a second time as
        // Latin-1.
        QTest::newRow("utf-8 kept") << QByteArray("Cart\xC3\xA3o") << QString("Cartão");
        QTest::newRow("plain ascii") << QByteArray("PIX") << QString("PIX");
    }

    void olderLatin1TextReadsRight()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The same bytes go into both tables, so both start-up lists and the free query see them.
        buildWithBytes(bytes, bytes);
        FakePrompt prompt;
        {
            TdmAux dm;
            dm.DataModuleCreate();
            QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
            QCOMPARE(dm.tbFormaPagto->fieldByName("FormaPagamento")->asString(), text);
            QCOMPARE(dm.tbCatCaixa->fieldByName("Categoria")->asString(), text);
            // Any statement on the file reads it right, not only the module's own.
            dm.qrySQL->setSQL("SELECT Categoria AS c FROM catcaixa");
            dm.qrySQL->open();
            QCOMPARE(dm.qrySQL->fieldByName("c")->asString(), text);
        }
        // The stored bytes now equal the text's UTF-8, so Latin-1 rows are rewritten in the file,
        // unlike a UTF-8 file whose hash stays the same.
        QCOMPARE(storedBytes("SELECT CAST(FormaPagamento AS BLOB) FROM formapagto"), text.toUtf8());
        QCOMPARE(storedBytes("SELECT CAST(Categoria AS BLOB) FROM catcaixa"), text.toUtf8());
    }

    void postsWriteUtf8AndGetTheirKey()
    {
        buildFromSeed();
        FakePrompt prompt;
        TdmAux dm;
        dm.DataModuleCreate();
        DataSet *ds = dm.tbFormaPagto;
        const int before = ds->recordCount();
        ds->append();
        ds->fieldByName("FormaPagamento")->setAsString("Crédito em loja");
        ds->post();
        const qlonglong id = ds->fieldByName("idFormaPagto")->asLargeInt();
        // A key above the earlier row count shows post filled idFormaPagto from the inserted row.
        QVERIFY(id > before);
        ds->edit();
        ds->fieldByName("FormaPagamento")->setAsString("Vale-presente ção");
        ds->post();
        QSqlDatabase db = dm.zcSQLite();
        QCOMPARE(Sql::scalar(db, "SELECT CAST(FormaPagamento AS BLOB) FROM formapagto WHERE idFormaPagto = ?", {id}).toByteArray(),
                 QString("Vale-presente ção").toUtf8());
        // Text longer than the column is cut to its size, as for the main database.
        ds->edit();
        // SQLite would store all 60 characters in a VARCHAR(40) column, so reading back 40 shows
        // the cut is made before writing.
        ds->fieldByName("FormaPagamento")->setAsString(QString(60, QLatin1Char('x')));
        ds->post();
        QCOMPARE(Sql::scalar(db, "SELECT length(FormaPagamento) FROM formapagto WHERE idFormaPagto = ?", {id}).toInt(), 40);
        ds->deleteRecord();
        // Deleting the appended row brings the count back to where it started.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM formapagto"), before);
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
    }

    // The lookup-list editor reads the text column alone, without the key.
    void listEditorWithoutKeyChangesOneRow()
    {
        buildFromSeed();
        FakePrompt prompt;
        TdmAux dm;
        dm.DataModuleCreate();
        QSqlDatabase db = dm.zcSQLite();
        DataSet *q = dm.qrySQL;
        // The key is not selected, yet the two identical posts below must give two rows, each with
        // its own idCategoria, and the edit and the delete that follow must each touch one row
        // only.
        q->setSQL("SELECT Categoria FROM catcaixa ORDER BY Categoria");
        q->setIndexFieldNames("Categoria");
        q->open();
        const int total = q->recordCount();
        for (int i = 0; i < 2; ++i) {
            q->append();
            q->fieldByName("Categoria")->setAsString("Brindes");
            q->post();
        }
        QCOMPARE(count(db, "SELECT COUNT(*) FROM catcaixa WHERE Categoria = 'Brindes' AND idCategoria IS NOT NULL"), 2);
        QVERIFY(q->locate("Categoria", "Brindes"));
        q->edit();
        q->fieldByName("Categoria")->setAsString("Brindes e presentes");
        q->post();
        // One Brindes row renamed, the other untouched.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM catcaixa WHERE Categoria = 'Brindes'"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM catcaixa WHERE Categoria = 'Brindes e presentes'"), 1);
        QVERIFY(q->locate("Categoria", "Brindes"));
        q->deleteRecord();
        // The remaining Brindes row is gone and the renamed one stays: two appended, one deleted,
        // total + 1 rows.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM catcaixa WHERE Categoria LIKE 'Brindes%'"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM catcaixa"), total + 1);
        // After refresh the data set agrees with the table, so no row was lost or doubled on the
        // client.
        q->refresh();
        QCOMPARE(q->recordCount(), total + 1);
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
    }

    // Backup and restore work on the file between these calls.
    void closeThenReopenOnAReplacedFile()
    {
        buildFromSeed();
        FakePrompt prompt;
        TdmAux dm;
        dm.DataModuleCreate();
        dm.tbServicos->open();
        // Closes every list and the connection, leaving the file free to be removed and replaced.
        dm.FecharArquivos();
        QVERIFY(activeSets(dm).isEmpty());
        QVERIFY(!dm.conectado());
        QVERIFY(QFile::remove(dbPath()));
        buildWithBytes("Cheque pr\xE9-datado", "Retirada");
        // Conectar and then AbrirBaseDados reopen on the new file: the start-up lists are open
        // again and its single Latin-1 row comes through converted.
        dm.Conectar();
        dm.AbrirBaseDados();
        QCOMPARE(activeSets(dm), QStringList({"tbCatCaixa", "tbFormaPagto"}));
        QCOMPARE(dm.tbFormaPagto->recordCount(), 1);
        QCOMPARE(dm.tbFormaPagto->fieldByName("FormaPagamento")->asString(), QString("Cheque pré-datado"));
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
    }

    void fileNamedInCapitalsIsFound()
    {
        buildWithBytes("PIX", "Vendas");
        // Only the capitalised name exists from here on.
        QVERIFY(QFile::rename(dbPath(), m_dir->path() + "/AUXILIAR.DB"));
        FakePrompt prompt;
        TdmAux dm;
        dm.DataModuleCreate();
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        QCOMPARE(dm.tbFormaPagto->fieldByName("FormaPagamento")->asString(), QString("PIX"));
        // The module uses the capitalised file where it is, without copying or renaming it to the
        // lowercase name.
        QVERIFY(!QFile::exists(dbPath()));
    }
};

QTEST_MAIN(TestDmAux)
#include "tst_dmaux.moc"

/*
 * Tests two data-set helpers against a test database. LocalizarNoDataSet moves a data set to the
 * next row whose field matches a text, and DuplicarRegistro appends and posts a copy of the
 * current row. initTestCase fills cadastro once with six names, while init empties caixa before
 * every test; addCashRow then puts back the single row the copy tests duplicate. cashBook gives
 * each new row a key from the database generator, so a copy that leaves IDCAIXA out gets a fresh
 * key. Each test also checks what must be put back after success or failure: the row position, the
 * disabled controls, the override cursor and the data-set state.
 */
#include "ground/sql.h"
#include "core/util/datasetroutines.h"
#include "ground/zuverror.h"
#include "platform/dataset/datasource.h"
#include "support/testdb.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

class TestDataSetRoutines : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    // The data sets bind to this connection by its name.
    QSqlDatabase db() { return m_db->connection(); }

    std::unique_ptr<DataSet> customers()
    {
        auto ds = std::make_unique<DataSet>("qryCadastro");
        ds->setConnectionName(db().connectionName());
        ds->setSQL("SELECT * FROM cadastro ORDER BY IDCADASTRO");
        ds->open();
        return ds;
    }

    // A cash-book data set with its key from the generator, as the rules give it.
    std::unique_ptr<DataSet> cashBook()
    {
        auto ds = std::make_unique<DataSet>("qryCaixa");
        ds->setConnectionName(db().connectionName());
        ds->setSQL("SELECT * FROM caixa ORDER BY IDCAIXA");
        // Runs on each appended row. The key comes from the generator and SITUACAO is set to
        // Aberto; a copy must override these values.
        ds->onNewRecord = [this](DataSet &d) {
            d.fieldByName("IDCAIXA")->setValue(
                Sql::scalar(db(), "SELECT CAST(GEN_ID(CAIXA_IDCAIXA_GEN, 1) AS INTEGER) FROM RDB$DATABASE"));
            d.fieldByName("SITUACAO")->setAsString("Aberto");
        };
        ds->open();
        return ds;
    }

    void addCashRow()
    {
        // Uses the same generator as cashBook, so any later copy gets a larger key.
        Sql::exec(db(), "INSERT INTO caixa (IDCAIXA, HISTORICO, VALORCREDITO, DATAVENCIMENTO, SITUACAO, "
                        "OBSERVACAO, ESTORNADO) VALUES (GEN_ID(CAIXA_IDCAIXA_GEN, 1), ?, ?, ?, ?, ?, ?)",
                  {"Aluguel", 1250.5, QDate(2026, 3, 10), "Pago", "Março", "False"});
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        // Inserted with IDCADASTRO 1 to 6 in this order, which is also the row order customers()
        // returns.
        const QStringList names{"Zeca", "abacate", "Maria ABC", "ABC Gráfica", "ábaco", "Zilda"};
        for (int i = 0; i < names.size(); ++i)
            Sql::exec(db(), "INSERT INTO cadastro (IDCADASTRO, NOME) VALUES (?, ?)", {i + 1, names[i]});
    }
    void cleanupTestCase() { m_db.reset(); }
    // Every test starts with no cash rows, so the row counts in the copy tests are exact.
    void init() { Sql::exec(db(), "DELETE FROM caixa"); }

    void findsByPrefixOrAnywhere_data()
    {
        QTest::addColumn<bool>("fromStart");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("endRow");
        // Rows: 1 Zeca, 2 abacate, 3 Maria ABC, 4 ABC Gráfica, 5 ábaco, 6 Zilda.
        QTest::newRow("prefix from the start, either case") << true << 4 << "ab" << 0 << true << 2;
        QTest::newRow("prefix upper-case text") << true << 6 << "AB" << 0 << true << 2;
        QTest::newRow("from the current row looks after it") << false << 2 << "ab" << 0 << true << 4;
        // The rows after 4 are ábaco and Zilda, and á does not match a. Nothing is found, so the
        // data set returns to row 4.
        QTest::newRow("from the current row skips the current") << false << 4 << "abc" << 0 << false << 4;
        QTest::newRow("anywhere") << true << 1 << "abc" << 1 << true << 3;
        QTest::newRow("anywhere after the current") << false << 3 << "abc" << 1 << true << 4;
        QTest::newRow("accented letters as they are") << true << 1 << "gráf" << 1 << true << 4;
        // Á and á count as different letters, so ÁBA does not match ábaco.
        QTest::newRow("only a to z change case") << true << 3 << "ÁBA" << 0 << false << 3;
        // Mode 2 behaves as a prefix search, and no name starts with ria.
        QTest::newRow("other modes are prefix") << true << 1 << "ria" << 2 << false << 1;
        QTest::newRow("no match goes back") << true << 3 << "xyz" << 0 << false << 3;
        QTest::newRow("from the last row") << false << 6 << "z" << 0 << false << 6;
        // From the start, row 1 is included even though the current row is 6.
        QTest::newRow("from the start finds the first row too") << true << 6 << "z" << 0 << true << 1;
    }

    void findsByPrefixOrAnywhere()
    {
        QFETCH(bool, fromStart);
        QFETCH(int, startRow);
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, found);
        QFETCH(int, endRow);
        auto ds = customers();
        ds->setRecNo(startRow);
        // On a failed search recNo must be back at startRow. In every case the controls must be
        // enabled again.
        QCOMPARE(LocalizarNoDataSet(fromStart, *ds, "NOME", text, mode), found);
        QCOMPARE(ds->recNo(), endRow);
        QVERIFY(!ds->controlsDisabled());
    }

    // The bound controls see one move at the end, not every row walked.
    void controlsStayStillDuringTheWalk()
    {
        auto ds = customers();
        DataSource src("dsCadastro", ds.get());
        QSignalSpy scrolled(&src, &DataSource::scrolled);
        // The walk passes rows 1 to 5, but the source must report only the final move to row 6.
        QVERIFY(LocalizarNoDataSet(true, *ds, "NOME", "zil", LocalizarInicio));
        QCOMPARE(ds->recNo(), 6);
        QCOMPARE(scrolled.count(), 1);
        QVERIFY(!ds->controlsDisabled());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void failuresPutControlsAndCursorBack()
    {
        auto ds = customers();
        ds->setRecNo(2);
        // An unknown field name throws, and the position, the controls and the cursor must all be
        // restored anyway.
        QVERIFY_THROWS_EXCEPTION(ZuvError, LocalizarNoDataSet(true, *ds, "NAO_EXISTE", "a"));
        QCOMPARE(ds->recNo(), 2);
        QVERIFY(!ds->controlsDisabled());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        DataSet closed("qryFechado");
        closed.setConnectionName(db().connectionName());
        closed.setSQL("SELECT * FROM cadastro");
        // A data set that was never opened also throws, without leaving its controls disabled.
        QVERIFY_THROWS_EXCEPTION(ZuvError, LocalizarNoDataSet(true, closed, "NOME", "a"));
        QVERIFY(!closed.controlsDisabled());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void emptyDataSetFindsNothing()
    {
        DataSet ds("qryVazio");
        ds.setConnectionName(db().connectionName());
        ds.setSQL("SELECT * FROM cadastro WHERE IDCADASTRO = -1");
        ds.open();
        // An empty result gives false in either direction and mode, with no throw.
        QVERIFY(!LocalizarNoDataSet(true, ds, "NOME", "a"));
        QVERIFY(!LocalizarNoDataSet(false, ds, "NOME", "a", LocalizarParte));
    }

    void copyGetsANewKeyAndTheOtherValues_data()
    {
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QString>("observacao");
        QTest::newRow("key left out") << QStringList{"IDCAIXA"} << "Março";
        // Excluded column names are matched without regard to case.
        QTest::newRow("names in other capitals") << QStringList{"IdCaixa", "observacao"} << "";
        QTest::newRow("a value column left out too") << QStringList{"IDCAIXA", "OBSERVACAO"} << "";
    }

    void copyGetsANewKeyAndTheOtherValues()
    {
        QFETCH(QStringList, excluded);
        QFETCH(QString, observacao);
        addCashRow();
        auto ds = cashBook();
        const int original = ds->fieldByName("IDCAIXA")->asInteger();
        Field *historico = ds->fieldByName("HISTORICO");
        // Marked read-only to check that the copy still writes HISTORICO and then leaves the flag
        // as it was.
        historico->setReadOnly(true);
        int beforePost = 0;
        // Counts posts, to check that the copy goes through the data set's own post exactly once.
        ds->beforePost = [&](DataSet &) { ++beforePost; };

        DuplicarRegistro(*ds, excluded);
        QCOMPARE(beforePost, 1);
        QCOMPARE(ds->state(), DataSetState::Browse);
        QVERIFY(historico->readOnly());
        QCOMPARE(ds->recordCount(), 2);
        const int copy = ds->fieldByName("IDCAIXA")->asInteger();
        // IDCAIXA was excluded, so the key set by onNewRecord from the generator is kept.
        QVERIFY(copy > original);

        const auto rows = Sql::records(db(), "SELECT * FROM caixa ORDER BY IDCAIXA");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1]["IDCAIXA"].toInt(), copy);
        QCOMPARE(rows[1]["HISTORICO"].toString(), QString("Aluguel"));
        QCOMPARE(rows[1]["VALORCREDITO"].toDouble(), 1250.5);
        QCOMPARE(rows[1]["DATAVENCIMENTO"].toDate(), QDate(2026, 3, 10));
        QCOMPARE(rows[1]["ESTORNADO"].toString(), QString("False"));
        // Copied values win over the record's defaults.
        QCOMPARE(rows[1]["SITUACAO"].toString(), QString("Pago"));
        QCOMPARE(rows[1]["OBSERVACAO"].toString(), observacao);
    }

    void refusedCopyIsDropped()
    {
        addCashRow();
        auto ds = cashBook();
        // A refusal in beforePost must cancel the append and propagate, leaving one row both in
        // memory and in the table.
        ds->beforePost = [](DataSet &) { throw OperationAborted(); };
        QVERIFY_THROWS_EXCEPTION(OperationAborted, DuplicarRegistro(*ds, {"IDCAIXA"}));
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM caixa").toInt(), 1);
    }

    void copyWithTheKeyFailsAndLeavesNothing()
    {
        addCashRow();
        auto ds = cashBook();
        // Copying IDCAIXA too repeats the key, so the insert fails with DbError and the appended
        // row is cancelled.
        QVERIFY_THROWS_EXCEPTION(DbError, DuplicarRegistro(*ds, {}));
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM caixa").toInt(), 1);
    }

    void nothingToCopy()
    {
        auto ds = cashBook();
        // With no current row there is nothing to copy, so the call throws and no row reaches the
        // table.
        QVERIFY_THROWS_EXCEPTION(ZuvError, DuplicarRegistro(*ds, {"IDCAIXA"}));
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM caixa").toInt(), 0);
    }
};

QTEST_MAIN(TestDataSetRoutines)
#include "tst_datasetroutines.moc"

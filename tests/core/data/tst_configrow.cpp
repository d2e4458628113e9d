/*
 * Tests the CONFIG row wrapper: yes/no flags read through a data set, counters handed out by
 * ProximoCodigo, and single-column writes through gravar. Each test builds its own TestDatabase,
 * and several named connections to it stand for separate workstations.
 */
#include "core/data/configrow.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QTest>

class TestConfigRow : public QObject
{
    Q_OBJECT
private slots:
    void yesNoOnlyTrueIsYes_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("yes");
        QTest::newRow("True") << QVariant("True") << true;
        QTest::newRow("False") << QVariant("False") << false;
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("true lower") << QVariant("true") << false;
    }
    void yesNoOnlyTrueIsYes()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, yes);
        TestDatabase t;
        // The value is stored before the data set opens, so UsarSenhas reads what the database
        // holds, including a null bound from an empty QVariant.
        Sql::exec(t.connection(), "UPDATE CONFIG SET USARSENHAS = ?", {stored});
        DataSet ds("tbConfig");
        ds.setConnectionName(t.connection().connectionName());
        ds.setTableName("CONFIG");
        ds.open();
        QCOMPARE(ConfigRow(&ds).UsarSenhas(), yes);
    }

    void countersAreTakenAtomically()
    {
        TestDatabase t;
        QSqlDatabase a = t.connection("a"), b = t.connection("b");
        QSet<int> codes;
        // Fifty rounds over two connections make 100 calls, and 100 distinct codes with a counter
        // ending at 100 show no code was given twice and none skipped.
        for (int i = 0; i < 50; ++i) {
            codes << ConfigRow::ProximoCodigo(a, ConfigRow::Contador::CodigoCliente);
            codes << ConfigRow::ProximoCodigo(b, ConfigRow::Contador::CodigoCliente);
        }
        QCOMPARE(codes.size(), 100);
        QCOMPARE(Sql::scalar(a, "SELECT NUMERACAOCOD FROM CONFIG").toInt(), 100);
    }

    void savingTheRowNeverRevertsAnotherWorkstation()
    {
        TestDatabase t;
        t.writeNetworkSettings();
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        ConfigRow cfg(dm.tbConfig);
        // Another workstation takes a customer code after this one read the row.
        ConfigRow::ProximoCodigo(t.connection("other"), ConfigRow::Contador::CodigoCliente);
        // The counter taken through other after the row was read must stay at 1, not be written
        // back from the row this workstation holds.
        cfg.gravar("SOLICITARBACKUP", "True");
        QCOMPARE(Sql::scalar(t.connection(), "SELECT NUMERACAOCOD FROM CONFIG").toInt(), 1);
        QCOMPARE(Sql::scalar(t.connection(), "SELECT SOLICITARBACKUP FROM CONFIG").toString(), QString("True"));
    }
};

QTEST_GUILESS_MAIN(TestConfigRow)
#include "tst_configrow.moc"

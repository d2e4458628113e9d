/*
 * Checks the number and date routines under a pt-BR default locale: rounding doubles to a number
 * of decimals, byte counts as sizes in 1024-based units, month names, and tick counts turned into
 * local date-times. Each data slot pairs inputs with the expected value or text.
 */
#include "core/util/dateroutines.h"
#include "core/util/numberroutines.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

class TestNumberDate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // Arredondar rounds half away from zero by decimal meaning, so 2.675 gives 2.68 and -2.5 at
    // zero decimals gives -3, while -0.004 rounds to zero.
    void round_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimais");
        QTest::addColumn<double>("esperado");
        QTest::newRow("half up") << 2.675 << 2 << 2.68;
        QTest::newRow("negative half away from zero") << -2.675 << 2 << -2.68;
        QTest::newRow("below half") << 2.674 << 2 << 2.67;
        // 1.005 is 1.00499999999999989... in binary; the decimal meaning wins.
        QTest::newRow("binary noise 1.005") << 1.005 << 2 << 1.01;
        QTest::newRow("binary noise 0.285") << 0.285 << 2 << 0.29;
        QTest::newRow("instalment 100/3") << 100.0 / 3 << 2 << 33.33;
        QTest::newRow("zero decimals") << 2.5 << 0 << 3.0;
        QTest::newRow("zero decimals negative") << -2.5 << 0 << -3.0;
        QTest::newRow("small negative") << -0.004 << 2 << 0.0;
        QTest::newRow("already exact") << 12.5 << 2 << 12.5;
        QTest::newRow("four decimals") << 0.00005 << 4 << 0.0001;
    }
    void round()
    {
        QFETCH(double, valor);
        QFETCH(int, decimais);
        QFETCH(double, esperado);
        QCOMPARE(Arredondar(valor, decimais), esperado);
    }

    // Units step by 1024 but change once the count reaches 1000: 1000 bytes show 0,98 KB, that is
    // 1000/1024, and 1023 shows 1,00 KB. The qint64 maximum is just under 2^63, which is 8 EB.
    void bytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("zero") << qint64(0) << "0,00 B";
        QTest::newRow("999") << qint64(999) << "999,00 B";
        QTest::newRow("1000 goes up a unit") << qint64(1000) << "0,98 KB";
        QTest::newRow("1023") << qint64(1023) << "1,00 KB";
        QTest::newRow("1536") << qint64(1536) << "1,50 KB";
        QTest::newRow("8 GiB") << qint64(8) * 1024 * 1024 * 1024 << "8,00 GB";
        QTest::newRow("1000 MiB") << qint64(1000) * 1024 * 1024 << "0,98 GB";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "8,00 EB";
    }
    void bytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, texto);
        QCOMPARE(FormatarTamanhoBytes(bytes), texto);
    }

    void months()
    {
        const QStringList nomes = {"Janeiro", "Fevereiro", "Março",    "Abril",
                                   "Maio",    "Junho",     "Julho",    "Agosto",
                                   "Setembro", "Outubro",  "Novembro", "Dezembro"};
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(NomeMes(m), nomes.at(m - 1));
        // Month numbers outside 1 to 12 give an empty string.
        QCOMPARE(NomeMes(0), QString());
        QCOMPARE(NomeMes(13), QString());
    }

    // The second row adds a millisecond count times 10000, so inputs count 100-nanosecond ticks,
    // and the first row is the tick count at the Unix epoch; milliseconds must survive.
    void fileTime_data()
    {
        QTest::addColumn<quint64>("fileTime");
        QTest::addColumn<QDateTime>("utc");
        QTest::newRow("unix epoch") << quint64(116444736000000000ULL)
                                    << QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc());
        QTest::newRow("2024 with milliseconds")
            << quint64(116444736000000000ULL + 1704164645123ULL * 10000)
            << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 123), QTimeZone::utc());
    }
    void fileTime()
    {
        QFETCH(quint64, fileTime);
        QFETCH(QDateTime, utc);
        // The result must carry local time yet equal the UTC value, since QDateTime compares
        // instants; the QDateTime overload must convert a UTC value the same way.
        const QDateTime local = FileTimeParaDataHora(fileTime);
        QCOMPARE(local.timeSpec(), Qt::LocalTime);
        QCOMPARE(local, utc);
        QCOMPARE(FileTimeParaDataHora(utc).timeSpec(), Qt::LocalTime);
        QCOMPARE(FileTimeParaDataHora(utc), utc);
    }
};

QTEST_APPLESS_MAIN(TestNumberDate)
#include "tst_numberdate.moc"

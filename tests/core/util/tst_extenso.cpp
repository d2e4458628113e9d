/*
 * Checks ValorPorExtenso, which writes an amount of money in Portuguese words, from cents up to
 * billions. Amounts are given in cents and converted with Money::fromCents, so 700 is seven reais.
 * The rows fix how the groups are joined. Groups are separated by commas. An e comes before the
 * last group when that group is under a hundred or a round hundred. A bare million or billion is
 * followed by de reais.
 */
#include "core/util/extenso.h"

#include <QTest>

// Amounts in words across every group boundary, as a cheque has them.
class TestExtenso : public QObject
{
    Q_OBJECT
private slots:
    void grupos_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("unidade") << qint64(700) << "sete reais";
        // One centavo is singular, and the cents join the reais with e.
        QTest::newRow("unidade e centavos") << qint64(701) << "sete reais e um centavo";
        QTest::newRow("dezena") << qint64(1000) << "dez reais";
        QTest::newRow("dezena e unidade") << qint64(9999) << "noventa e nove reais e noventa e nove centavos";
        QTest::newRow("centena redonda") << qint64(20000) << "duzentos reais";
        // A hundred alone is cem. With units after it, it becomes cento.
        QTest::newRow("centena e unidade") << qint64(10100) << "cento e um reais";
        QTest::newRow("centena, dezena e unidade") << qint64(99999) << "novecentos e noventa e nove reais e noventa e nove centavos";
        QTest::newRow("mil e um") << qint64(100100) << "mil e um reais";
        QTest::newRow("mil e cem") << qint64(110000) << "mil e cem reais";
        // 1101 reais: the last group, 101, is neither under a hundred nor a round hundred, so no e
        // follows mil.
        QTest::newRow("mil cento e um") << qint64(110100) << "mil cento e um reais";
        QTest::newRow("dezenas de mil") << qint64(2100000) << "vinte e um mil reais";
        QTest::newRow("cem mil") << qint64(10000000) << "cem mil reais";
        QTest::newRow("centenas de mil e centavos")
            << qint64(99999999) << "novecentos e noventa e nove mil novecentos e noventa e nove reais e noventa e nove centavos";
        // A round million takes de before reais, and the cent follows with e.
        QTest::newRow("milhão redondo e centavo") << qint64(100000001) << "um milhão de reais e um centavo";
        QTest::newRow("milhão e um") << qint64(100000100) << "um milhão e um reais";
        QTest::newRow("milhão e cem") << qint64(100010000) << "um milhão e cem reais";
        // 1 000 230 reais: 230 is not round, so a comma joins it to the million.
        QTest::newRow("milhão, centenas") << qint64(100023000) << "um milhão, duzentos e trinta reais";
        QTest::newRow("milhão e mil") << qint64(100100000) << "um milhão e mil reais";
        QTest::newRow("milhão e duzentos mil") << qint64(120000000) << "um milhão e duzentos mil reais";
        QTest::newRow("milhão e quinhentos mil") << qint64(150000000) << "um milhão e quinhentos mil reais";
        QTest::newRow("milhões e quinhentos mil e centavos")
            << qint64(250000037) << "dois milhões e quinhentos mil reais e trinta e sete centavos";
        QTest::newRow("milhão, duzentos e um mil") << qint64(120100000) << "um milhão, duzentos e um mil reais";
        QTest::newRow("milhão, milhares e centenas")
            << qint64(123456789)
            << "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e oitenta e nove centavos";
        // 1 001 101 reais: mil is not the last group, so it takes a comma, and 101 takes a comma
        // too.
        QTest::newRow("milhão, mil e cento e um") << qint64(100110100) << "um milhão, mil, cento e um reais";
        QTest::newRow("milhão, vinte mil e cem") << qint64(102010000) << "um milhão, vinte mil e cem reais";
        QTest::newRow("dezenas de milhões") << qint64(1000000000) << "dez milhões de reais";
        QTest::newRow("bilhão redondo") << qint64(100000000000) << "um bilhão de reais";
        QTest::newRow("bilhões e centavos") << qint64(200000000050) << "dois bilhões de reais e cinquenta centavos";
        QTest::newRow("bilhão e cinco") << qint64(100000000500) << "um bilhão e cinco reais";
        // All groups below the million are zero, so de reais stays even though two groups are
        // named.
        QTest::newRow("bilhão e um milhão") << qint64(100100000000) << "um bilhão e um milhão de reais";
        QTest::newRow("bilhão e mil") << qint64(100000100000) << "um bilhão e mil reais";
        QTest::newRow("bilhão e trezentos milhões") << qint64(130000000000) << "um bilhão e trezentos milhões de reais";
        QTest::newRow("bilhão, trezentos e dez milhões")
            << qint64(131000000000) << "um bilhão, trezentos e dez milhões de reais";
        QTest::newRow("bilhões, milhão e quarenta mil")
            << qint64(200104000000) << "dois bilhões, um milhão e quarenta mil reais";
        QTest::newRow("todos os grupos")
            << qint64(320040010000) << "três bilhões, duzentos milhões, quatrocentos mil e cem reais";
        // Every group has three non-round digits, so all joins are commas. This is the largest
        // amount tested: 9 999 999 999,99 reais.
        QTest::newRow("todos os grupos sem e")
            << qint64(999999999999) << "nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
                                       "novecentos e noventa e nove reais e noventa e nove centavos";
    }
    void grupos()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, texto);
        QCOMPARE(ValorPorExtenso(Money::fromCents(centavos)), texto);
    }
};

QTEST_MAIN(TestExtenso)
#include "tst_extenso.moc"

/*
 * Checks Money, a fixed-point amount whose raw integer counts ten-thousandths of a unit, as
 * fromCents(100) equalling ten additions of fromDouble(0.1), raw 1000 each, shows. Data slots feed
 * raw values, doubles and texts through conversions, rounding modes, arithmetic and formatting,
 * and compare raw results. Plain slots check exceptions, Reading statuses and round trips. Doubles
 * and double factors must count by their decimal meaning, not their binary noise. Texts are pt-BR
 * with comma decimals and point grouping, except the decimal-string pair, which uses a point and
 * four decimals.
 */
#include "ground/money.h"

#include <QLocale>
#include <QTest>

#include <limits>
#include <optional>

// QTest calls this overload to print Money values in failed QCOMPARE messages; the text is
// duplicated on the heap because QTest takes the string and frees it.
char *toString(const Money &m)
{
    return qstrdup(qPrintable(m.toDecimalString()));
}

namespace {
using R = Money::Rounding;
// Shorthand for the tables below, so 26750 means 2,675.
Money raw(qint64 v)
{
    return Money::fromRaw(v);
}
} // namespace

// Both types are table columns, so they must be registered as metatypes before addColumn and
// QFETCH can carry them.
Q_DECLARE_METATYPE(Money::Rounding)
Q_DECLARE_METATYPE(std::optional<Money>)

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    // A US default has the reverse separators of pt-BR, so any dependence of Money's text on the
    // default locale shows up as a wrong separator.
    void initTestCase()
    {
        // Texts must be pt-BR whatever the locale in force.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Each row gives a double, a rounding mode and the raw value expected at four decimals; 2.675
    // lies just below 2,675 in binary yet must give 26750, and 0.1 + 0.2 must give exactly 3000.
    void fromDouble_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<Money::Rounding>("arredondamento");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << R::HalfUp << qint64(3000);
        QTest::newRow("2.675") << 2.675 << R::HalfUp << qint64(26750);
        QTest::newRow("half up") << 1.00005 << R::HalfUp << qint64(10001);
        QTest::newRow("half up negative") << -1.00005 << R::HalfUp << qint64(-10001);
        QTest::newRow("half down") << 1.00005 << R::HalfDown << qint64(10000);
        // HalfEven picks the even last digit: 1,00005 lies between raw 10000 and 10001 and goes to
        // 10000, while 1,00015 lies between 10001 and 10002 and goes to 10002.
        QTest::newRow("half even to even") << 1.00005 << R::HalfEven << qint64(10000);
        QTest::newRow("half even up") << 1.00015 << R::HalfEven << qint64(10002);
        QTest::newRow("truncate negative") << -1.00009 << R::Truncate << qint64(-10000);
        QTest::newRow("floor negative") << -1.00001 << R::Floor << qint64(-10001);
        QTest::newRow("ceil") << 1.00001 << R::Ceil << qint64(10001);
        // 1e-9 is far below one raw step, so HalfUp drops it to 0 but Ceil still lifts it to raw
        // 1.
        QTest::newRow("tiny") << 1e-9 << R::HalfUp << qint64(0);
        QTest::newRow("tiny ceil") << 1e-9 << R::Ceil << qint64(1);
        QTest::newRow("millions") << 1234567.8912 << R::HalfUp << qint64(12345678912);
    }
    void fromDouble()
    {
        QFETCH(double, valor);
        QFETCH(Money::Rounding, arredondamento);
        QFETCH(qint64, esperado);
        QCOMPARE(Money::fromDouble(valor, arredondamento).raw(), esperado);
    }

    // NaN and infinity are invalid arguments, while 1e16 is finite but its raw value, 1e20, lies
    // past qint64, so it overflows.
    void fromDoubleRefuses()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 Money::fromDouble(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 Money::fromDouble(std::numeric_limits<double>::infinity()));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromDouble(1e16));
    }

    // At two decimals the rounding step is 100 raw: 26750 becomes 26800 under HalfUp and 26700
    // under HalfDown. At zero decimals 25000, which is 2,5, becomes 30000. At four decimals
    // nothing changes.
    void rounded_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<int>("decimais");
        QTest::addColumn<Money::Rounding>("arredondamento");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("half up") << qint64(26750) << 2 << R::HalfUp << qint64(26800);
        QTest::newRow("half up negative") << qint64(-26750) << 2 << R::HalfUp << qint64(-26800);
        QTest::newRow("half down") << qint64(26750) << 2 << R::HalfDown << qint64(26700);
        QTest::newRow("half down negative") << qint64(-26750) << 2 << R::HalfDown << qint64(-26700);
        QTest::newRow("half even down") << qint64(26650) << 2 << R::HalfEven << qint64(26600);
        QTest::newRow("half even up") << qint64(26750) << 2 << R::HalfEven << qint64(26800);
        QTest::newRow("above half down") << qint64(26751) << 2 << R::HalfDown << qint64(26800);
        // Truncate moves toward zero and Floor toward minus infinity, so -2,679 truncates to -2,67
        // while -2,671 floors to -2,68.
        QTest::newRow("truncate negative") << qint64(-26790) << 2 << R::Truncate << qint64(-26700);
        QTest::newRow("floor negative") << qint64(-26710) << 2 << R::Floor << qint64(-26800);
        QTest::newRow("ceil") << qint64(26710) << 2 << R::Ceil << qint64(26800);
        QTest::newRow("whole") << qint64(25000) << 0 << R::HalfUp << qint64(30000);
        QTest::newRow("four decimals unchanged") << qint64(12345) << 4 << R::HalfUp << qint64(12345);
        QTest::newRow("exact stays") << qint64(26700) << 2 << R::Ceil << qint64(26700);
    }
    void rounded()
    {
        QFETCH(qint64, valor);
        QFETCH(int, decimais);
        QFETCH(Money::Rounding, arredondamento);
        QFETCH(qint64, esperado);
        QCOMPARE(raw(valor).rounded(decimais, arredondamento).raw(), esperado);
    }

    // Ten additions of 0,1 must reach exactly one unit with no drift, and an int factor works from
    // either side.
    void arithmetic()
    {
        Money soma;
        for (int i = 0; i < 10; ++i)
            soma += Money::fromDouble(0.1);
        QCOMPARE(soma, Money::fromCents(100));
        QCOMPARE(Money::fromCents(1050) - Money::fromCents(2000), Money::fromCents(-950));
        QCOMPARE(-Money::fromCents(5), Money::fromCents(-5));
        QCOMPARE(Money::fromCents(-5).abs(), Money::fromCents(5));
        QCOMPARE(Money::fromCents(199) * 3, Money::fromCents(597));
        QCOMPARE(3 * Money::fromCents(199), Money::fromCents(597));
        QVERIFY(Money::fromCents(-1) < Money());
        QVERIFY(Money::fromCents(100) > Money::fromRaw(9999));
        QVERIFY(Money().isZero() && Money::fromRaw(-1).isNegative() && Money::fromRaw(1).isPositive());
        QCOMPARE(Money::fromRaw(26750).toDouble(), 2.675);
    }

    // Each row multiplies and rounds to four decimals: 19,99 times 1.5 is exactly 29,985, and raw
    // 1 times 0.5 is a tie that HalfUp lifts to 1 and Truncate drops to 0.
    void multiplied_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<double>("fator");
        QTest::addColumn<Money::Rounding>("arredondamento");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("quantity") << qint64(10050) << 3.0 << R::HalfUp << qint64(30150);
        QTest::newRow("fractional quantity") << qint64(199900) << 1.5 << R::HalfUp << qint64(299850);
        QTest::newRow("ten percent") << qint64(1234500) << 0.1 << R::HalfUp << qint64(123450);
        QTest::newRow("half of a unit, up") << qint64(1) << 0.5 << R::HalfUp << qint64(1);
        QTest::newRow("half of a unit, truncated") << qint64(1) << 0.5 << R::Truncate << qint64(0);
        QTest::newRow("negative factor") << qint64(10000) << -0.25 << R::HalfUp << qint64(-2500);
        // 0.1 is not exact in binary; the factor's decimal meaning counts.
        QTest::newRow("noisy factor") << qint64(30000) << 0.1 * 3 << R::HalfUp << qint64(9000);
        // 1.35 * 0.9 lands near 1.215 with binary noise; read as 1.215, 45 times it is exactly
        // 54,675, raw 546750.
        QTest::newRow("m2 price") << qint64(450000) << 1.35 * 0.9 << R::HalfUp << qint64(546750);
    }
    void multiplied()
    {
        QFETCH(qint64, valor);
        QFETCH(double, fator);
        QFETCH(Money::Rounding, arredondamento);
        QFETCH(qint64, esperado);
        QCOMPARE(raw(valor).multiplied(fator, arredondamento).raw(), esperado);
    }

    // divided rounds the quotient HalfUp by default: 100,00 / 3 gives 333333, and 200,00 / 3 gives
    // 666667. Raw 2 / -4 is a tie, which HalfUp moves away from zero to -1 and HalfDown to 0.
    void divided()
    {
        QCOMPARE(Money::fromCents(10000).divided(3).raw(), qint64(333333));
        QCOMPARE(Money::fromCents(-10000).divided(3).raw(), qint64(-333333));
        QCOMPARE(Money::fromCents(20000).divided(3).raw(), qint64(666667));
        QCOMPARE(raw(2).divided(-4).raw(), qint64(-1));
        QCOMPARE(raw(2).divided(-4, R::HalfDown).raw(), qint64(0));
        QCOMPARE(raw(2).divided(4, R::Floor).raw(), qint64(0));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Money::fromCents(1).divided(0));
    }

    // Each operation starts at a qint64 limit and must throw rather than wrap. Negating the
    // minimum has no positive counterpart, and the maximum ends in 5807 raw, which rounding to
    // whole units lifts past the limit.
    void overflowThrows()
    {
        const Money maior = raw(std::numeric_limits<qint64>::max());
        const Money menor = raw(std::numeric_limits<qint64>::min());
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, maior + raw(1));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, menor - raw(1));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, -menor);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, maior * 2);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, maior.multiplied(1.5));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, maior.rounded(0));
    }

    // Each row pairs a text with its Money, or an empty optional when the text must be refused. R$
    // may lead, with the minus before or after it. Points group thousands. A fifth decimal rounds
    // half up, so 0,00005 gives raw 1.
    void parse_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<Money>>("esperado");
        auto v = [](qint64 r) { return std::optional<Money>(Money::fromRaw(r)); };
        const std::optional<Money> nada;
        QTest::newRow("currency") << "R$ 1.234,56" << v(12345600);
        QTest::newRow("grouped") << "1.234,56" << v(12345600);
        QTest::newRow("negative") << "-1.234,56" << v(-12345600);
        QTest::newRow("negative currency") << "-R$ 1.234,56" << v(-12345600);
        QTest::newRow("sign after currency") << "R$ -5,00" << v(-50000);
        QTest::newRow("no-break space") << QString::fromUtf16(u"R$\u00a01,00") << v(10000);
        QTest::newRow("one decimal") << "0,5" << v(5000);
        QTest::newRow("no integer part") << ",5" << v(5000);
        QTest::newRow("whole") << "1234" << v(12340000);
        QTest::newRow("dot groups thousands") << "1.234" << v(12340000);
        QTest::newRow("five decimals round half up") << "0,00005" << v(1);
        QTest::newRow("blanks") << "  12,3 " << v(123000);
        QTest::newRow("empty") << "" << nada;
        QTest::newRow("letters") << "abc" << nada;
        QTest::newRow("two commas") << "1,2,3" << nada;
        QTest::newRow("double sign") << "--1" << nada;
        QTest::newRow("exponent") << "1e3" << nada;
        QTest::newRow("currency only") << "R$" << nada;
        QTest::newRow("trailing letter") << "12a" << nada;
        QTest::newRow("too large") << "99.999.999.999.999.999,00" << nada;
        // A single point followed by one or two digits is read as the decimal mark, so 80.50 is
        // 80,5, while 1.234 stays a thousands group.
        QTest::newRow("keypad point") << "80.50" << v(805000);
        QTest::newRow("keypad point, one decimal") << "0.5" << v(5000);
        QTest::newRow("point then comma") << "1,234.56" << nada;
        QTest::newRow("bad grouping") << "1.23.4" << nada;
        QTest::newRow("points, two decimals") << "1.234.56" << nada;
    }

    // Why a text was not taken, and how many decimals were typed.
    void read()
    {
        // A blank text reports Empty rather than NotANumber, and a digit run too large for the raw
        // range reports OutOfRange.
        QCOMPARE(Money::read(u" ").status, Money::Reading::Empty);
        QCOMPARE(Money::read(u"1e3").status, Money::Reading::NotANumber);
        QCOMPARE(Money::read(u"99999999999999999999999").status, Money::Reading::OutOfRange);
        // Only the three typed decimals are counted, though the value holds four.
        const Money::Reading r = Money::read(u"1.234,567");
        QCOMPARE(r.status, Money::Reading::Ok);
        QCOMPARE(r.decimals, 3);
        QCOMPARE(r.value, Money::fromRaw(12345670));
    }
    void parse()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<Money>, esperado);
        const std::optional<Money> lido = Money::parse(texto);
        // A mismatch here ends the slot, so *lido is read only when both hold a value.
        QCOMPARE(lido.has_value(), esperado.has_value());
        if (esperado)
            QCOMPARE(*lido, *esperado);
    }

    // Here the point is the decimal mark and exponents are read. A fifth decimal rounds half up,
    // so 1.23455 gives 12346. A comma, or a value past the raw range, gives no result.
    void decimalString_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<Money>>("esperado");
        auto v = [](qint64 r) { return std::optional<Money>(Money::fromRaw(r)); };
        const std::optional<Money> nada;
        QTest::newRow("four decimals") << "1234.5678" << v(12345678);
        QTest::newRow("negative half") << "-0.5" << v(-5000);
        QTest::newRow("exponent") << "1e3" << v(10000000);
        QTest::newRow("negative exponent") << "15e-1" << v(15000);
        QTest::newRow("rounded to four") << "1.23455" << v(12346);
        QTest::newRow("comma is not a decimal") << "1,5" << nada;
        QTest::newRow("two dots") << "1.2.3" << nada;
        QTest::newRow("empty") << "" << nada;
        QTest::newRow("overflow") << "99999999999999999999" << nada;
    }
    void decimalString()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<Money>, esperado);
        const std::optional<Money> lido = Money::fromDecimalString(texto);
        QCOMPARE(lido.has_value(), esperado.has_value());
        if (esperado)
            QCOMPARE(*lido, *esperado);
    }

    // toString gives pt-BR with two decimals, toCurrencyString puts R$ after the minus, and
    // toDecimalString keeps all four decimals. Raw 50 rounds half up to 0,01, and raw -40 shows
    // 0,00 with no sign, while its decimal form keeps -0.0040.
    void text_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("moeda");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("thousands") << qint64(12345600) << "1.234,56" << "R$ 1.234,56" << "1234.5600";
        QTest::newRow("zero") << qint64(0) << "0,00" << "R$ 0,00" << "0.0000";
        QTest::newRow("negative") << qint64(-12345600) << "-1.234,56" << "-R$ 1.234,56" << "-1234.5600";
        QTest::newRow("millions") << qint64(12345678910) << "1.234.567,89" << "R$ 1.234.567,89" << "1234567.8910";
        QTest::newRow("rounds half up") << qint64(50) << "0,01" << "R$ 0,01" << "0.0050";
        QTest::newRow("negative rounding to zero") << qint64(-40) << "0,00" << "R$ 0,00" << "-0.0040";
        QTest::newRow("exact hundred") << qint64(1000000) << "100,00" << "R$ 100,00" << "100.0000";
    }
    void text()
    {
        QFETCH(qint64, valor);
        QFETCH(QString, texto);
        QFETCH(QString, moeda);
        QFETCH(QString, decimal);
        QCOMPARE(raw(valor).toString(), texto);
        QCOMPARE(raw(valor).toCurrencyString(), moeda);
        QCOMPARE(raw(valor).toDecimalString(), decimal);
    }

    // The argument sets the shown decimals: toDecimalString(2) drops the sign when raw -1 rounds
    // to zero, but keeps it for raw -50, which rounds to -0,01.
    void textDecimals()
    {
        QCOMPARE(raw(12345000).toString(4), QString("1.234,5000"));
        QCOMPARE(raw(25000).toString(0), QString("3"));
        QCOMPARE(raw(-50).toDecimalString(2), QString("-0.01"));
        QCOMPARE(raw(-1).toDecimalString(2), QString("0.00"));
        QCOMPARE(raw(12345).toDecimalString(0), QString("1"));
    }

    // Patterns use comma for grouping and point for decimals, but output uses pt-BR marks. A ;
    // splits positive, negative and zero sections, and quotes mark literal text. # digits are
    // optional and 0 digits forced. With no negative section, the minus goes before any prefix.
    void format_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("grouped") << qint64(12345000) << "#,##0.00" << "1.234,50";
        QTest::newRow("grouped below one") << qint64(5000) << "###,##0.00" << "0,50";
        QTest::newRow("currency prefix") << qint64(12345000) << "R$ ###,##0.00" << "R$ 1.234,50";
        QTest::newRow("currency negative") << qint64(-12345000) << "R$ ###,##0.00" << "-R$ 1.234,50";
        QTest::newRow("no grouping") << qint64(12345000) << "0.00" << "1234,50";
        QTest::newRow("four decimals") << qint64(12345000) << "#,##0.0000" << "1.234,5000";
        QTest::newRow("whole rounds half up") << qint64(25000) << "0" << "3";
        QTest::newRow("optional digits") << qint64(5000) << "#.##" << ",5";
        QTest::newRow("optional digits whole") << qint64(20000) << "0.##" << "2";
        QTest::newRow("leading zeros") << qint64(70000) << "000" << "007";
        QTest::newRow("negative section") << qint64(-50000) << "#,##0.00;(#,##0.00)" << "(5,00)";
        QTest::newRow("zero section") << qint64(0) << "0.00;-0.00;'zero'" << "zero";
        QTest::newRow("quoted prefix") << qint64(10000) << "\"R$ \"#,##0.00" << "R$ 1,00";
        QTest::newRow("suffix") << qint64(125000) << "0.00 %" << "12,50 %";
        QTest::newRow("more decimals than held") << qint64(15000) << "0.000000" << "1,500000";
        QTest::newRow("negative rounds to zero") << qint64(-40) << "#,##0.00" << "0,00";
    }
    void format()
    {
        QFETCH(qint64, valor);
        QFETCH(QString, padrao);
        QFETCH(QString, texto);
        QCOMPARE(raw(valor).format(padrao), texto);
    }

    // Each value must come back unchanged from the four-decimal pt-BR text, the decimal string and
    // a double, including a negative value that uses all four decimals.
    void roundTrips()
    {
        for (qint64 r : {qint64(0), qint64(1), qint64(-1), qint64(12345678), qint64(-99999999999)}) {
            const Money m = raw(r);
            QCOMPARE(Money::parse(m.toString(4)).value(), m);
            QCOMPARE(Money::fromDecimalString(m.toDecimalString()).value(), m);
            QCOMPARE(Money::fromDouble(m.toDouble()), m);
        }
    }
};

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"

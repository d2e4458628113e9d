/*
 * Checks the check-digit helpers: a modulo-11 digit computed over any text, the EAN-13 digit for
 * twelve-digit bases, and a validator for typed bar codes. The rows are worked cases whose
 * expected digits can be traced by hand. Bad input makes the EAN-13 calculator throw, while the
 * validator only answers false. The last test ties the calculator to the validator, so codes built
 * by one pass the other.
 */
#include "core/util/checkdigits.h"
#include "ground/zuverror.h"

#include <QTest>

class TestCheckDigits : public QObject
{
    Q_OBJECT

private slots:
    void modulo11_data()
    {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QChar>("dv");
        // The weights are 2, 3, 4, 5 from the right: 4*2+3*3+2*4+1*5 = 30. Then 30 mod 11 = 8, and
        // 11-8 = 3.
        QTest::newRow("worked example") << "1234" << QChar('3');
        QTest::newRow("zero") << "0" << QChar('0');
        QTest::newRow("empty") << "" << QChar('0');
        // Bank codes with their published check digits.
        QTest::newRow("bank 001-9") << "001" << QChar('9');
        QTest::newRow("bank 341-7") << "341" << QChar('7');
        QTest::newRow("bank 237-2") << "237" << QChar('2');
        // 4*2+0*3+1*4 = 12, which leaves remainder 1. That yields 0, since 11-1 = 10 is not a
        // single digit.
        QTest::newRow("bank 104-0, remainder 1") << "104" << QChar('0');
        QTest::newRow("bank 033-7") << "033" << QChar('7');
        QTest::newRow("remainder 0") << "1000000004" << QChar('0');
        // 9*2+1*3 = 21, which leaves remainder 10, so the digit is 11-10 = 1.
        QTest::newRow("remainder 10 gives 1") << "19" << QChar('1');
        // The tenth digit from the right weighs 3 again, not 11.
        QTest::newRow("weights wrap after 9") << "1000000000" << QChar('8');
        QTest::newRow("long, remainder 1") << "9999999999" << QChar('0');
        QTest::newRow("order id 1234 of company 77") << "1234" << QChar('3');
    }
    void modulo11()
    {
        QFETCH(QString, digitos);
        QFETCH(QChar, dv);
        QCOMPARE(CalcularDVModulo11(digitos), dv);
    }

    void modulo11AlwaysOneDigit_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("blank") << " 1";
        QTest::newRow("minus") << "-1";
        QTest::newRow("letters") << "AB12";
    }
    // Whatever the text holds, the result must still be a single character from 0 to 9.
    void modulo11AlwaysOneDigit()
    {
        QFETCH(QString, texto);
        const QChar dv = CalcularDVModulo11(texto);
        QVERIFY2(dv >= QChar('0') && dv <= QChar('9'), qPrintable(QString(dv)));
    }

    void ean13_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("dv");
        // Weights 1 and 3 alternate from the left, and only the last three digits are non-zero:
        // 1*3+2*1+3*3 = 14. Then 10-4 = 6.
        QTest::newRow("padded 123") << "000000000123" << "6";
        QTest::newRow("789123456789") << "789123456789" << "5";
        QTest::newRow("known product") << "400638133393" << "1";
        // 5*1+5*3 = 20, a multiple of 10, so the digit is 0 rather than 10.
        QTest::newRow("total multiple of 10") << "000000000055" << "0";
        QTest::newRow("all zeros") << "000000000000" << "0";
        // Only the first twelve characters are weighed, so a thirteenth does not change the
        // result.
        QTest::newRow("13th character ignored") << "7891234567890" << "5";
    }
    void ean13()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, dv);
        QCOMPARE(CalcularDVEAN13(codigo), dv);
    }

    void ean13Refuses_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("empty") << "";
        QTest::newRow("11 digits") << "12345678901";
        QTest::newRow("letter") << "12345678901A";
        QTest::newRow("blank") << "1234567890 1";
        // A digit from another script is refused just like a letter.
        QTest::newRow("non-ASCII digit") << QString::fromUtf16(u"12345678901\u0663");
    }
    void ean13Refuses()
    {
        QFETCH(QString, codigo);
        // Every refused base throws ZuvError instead of returning a digit.
        QVERIFY_THROWS_EXCEPTION(ZuvError, CalcularDVEAN13(codigo));
    }

    void validar_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("valido");
        QTest::newRow("EAN-13") << "7891234567895" << true;
        QTest::newRow("EAN-13 wrong digit") << "7891234567896" << false;
        QTest::newRow("known product") << "4006381333931" << true;
        QTest::newRow("check digit 0") << "0000000000550" << true;
        QTest::newRow("check digit 0 expected, 5 given") << "0000000000555" << false;
        QTest::newRow("EAN-8") << "96385074" << true;
        QTest::newRow("EAN-8 other") << "73513537" << true;
        QTest::newRow("UPC-A") << "036000291452" << true;
        QTest::newRow("UPC-A wrong") << "036000291453" << false;
        // Lengths other than 13 are accepted too, EAN-8 and UPC-A among them. The shortest valid
        // code is two characters: one digit plus its check digit.
        QTest::newRow("two characters") << "00" << true;
        QTest::newRow("two characters wrong") << "10" << false;
        // Typed texts that are not codes are simply not valid.
        QTest::newRow("empty") << "" << false;
        // Text that cannot be a code gives false instead of throwing, unlike CalcularDVEAN13.
        QTest::newRow("one character") << "0" << false;
        QTest::newRow("letters") << "ABC1234567895" << false;
        QTest::newRow("blank inside") << "789123456 7895" << false;
    }
    void validar()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, valido);
        QCOMPARE(ValidarDVEAN13(codigo), valido);
    }

    void calculatedCodesValidate()
    {
        // What the barcode rule builds must pass the check the order windows use.
        for (const QString base : {"000000000123", "789123456789", "123456789012", "000000000055"}) {
            const QString codigo = base + CalcularDVEAN13(base);
            QVERIFY2(ValidarDVEAN13(codigo), qPrintable(codigo));
        }
    }
};

QTEST_APPLESS_MAIN(TestCheckDigits)
#include "tst_checkdigits.moc"

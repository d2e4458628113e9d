// What each typed text gives, per kind of field: an amount, a signed amount
// (balances), a quantity, a date; the value or the refusal with its message.
#include "ground/valordigitado.h"
#include "ground/zuverror.h"

#include <QTest>

class TestValorDigitado : public QObject
{
    Q_OBJECT

    // Value in ten-thousandths, or the refusal's text ("" when nothing was typed).
    static QString resultado(const QString &texto, const RegraNumero &regra)
    {
        // l.ok() false gives the refusal text. An ok reading with no value is the blank case,
        // which is why valor is checked before raw() is called.
        const LeituraNumero l = LerNumero(texto, regra, QStringLiteral("Valor Recebido"));
        if (!l.ok())
            return l.erro;
        return l.valor ? QString::number(l.valor->raw()) : QString();
    }

private slots:
    void moeda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Only formato.mid(1) is used below, which is the format hint without its leading carriage
        // return.
        const QString formato = QStringLiteral("\rDigite o valor no formato 1.234,56.");
        const auto recusa = [](const QString &texto, const QString &motivo) {
            // A refusal is the prefix naming the field, the text as typed, a carriage return, then
            // the reason.
            return QStringLiteral("Valor inválido em \"Valor Recebido\": ") + texto + QLatin1Char('\r') + motivo;
        };
        // Raw values are ten-thousandths: 80 × 10000 = 800000, and 1.234,56 gives 12345600.
        QTest::newRow("whole") << "80" << "800000";
        QTest::newRow("one decimal") << "80,5" << "805000";
        QTest::newRow("two decimals") << "80,50" << "805000";
        QTest::newRow("grouped") << "1.234,56" << "12345600";
        QTest::newRow("ungrouped") << "1234,56" << "12345600";
        QTest::newRow("grouped twice") << "1.234.567,89" << "12345678900";
        // A point followed by exactly three digits is a thousands separator, so 1.234 is 1234.
        // With one or two digits after it, it is a keypad decimal point, so 80.50 is 80,50.
        QTest::newRow("point groups three digits") << "1.234" << "12340000";
        QTest::newRow("keypad point, two decimals") << "80.50" << "805000";
        QTest::newRow("keypad point, one decimal") << "0.5" << "5000";
        QTest::newRow("no integer part") << ",5" << "5000";
        QTest::newRow("currency sign") << "R$ 1.234,56" << "12345600";
        QTest::newRow("blanks") << " 12,30 " << "123000";
        QTest::newRow("zero") << "0,00" << "0";
        // The largest accepted value, 999.999.999,99, is 9999999999900 ten-thousandths, which
        // needs 64-bit storage.
        QTest::newRow("largest") << "999.999.999,99" << "9999999999900";
        // A zero before the point is never a group of thousands.
        QTest::newRow("zero, point, three digits") << "0.500" << recusa("0.500", "Use no máximo 2 casas decimais.");
        QTest::newRow("zero, point, 050") << "0.050" << recusa("0.050", "Use no máximo 2 casas decimais.");
        QTest::newRow("two zeros, point, three digits") << "00.100" << recusa("00.100", "Use no máximo 2 casas decimais.");
        // A zero group followed by a comma or a second point cannot be decimals either, so these
        // fail as format errors.
        QTest::newRow("zero group before comma") << "0.500,00" << recusa("0.500,00", formato.mid(1));
        QTest::newRow("zero group, two points") << "0.000.500" << recusa("0.000.500", formato.mid(1));
        // Two digits after 0. stay decimals: 0.50 is 5000 and 00.05 is 500.
        QTest::newRow("zero, point, two digits") << "0.50" << "5000";
        QTest::newRow("leading zero, point, two digits") << "00.05" << "500";
        // Empty or blank text is not an error; it yields no value, shown here as an empty string.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("letters") << "abc" << recusa("abc", formato.mid(1));
        QTest::newRow("trailing letter") << "12a" << recusa("12a", formato.mid(1));
        // Exponents are refused whatever their size, so 1e300 is a format error and not an
        // overflow.
        QTest::newRow("exponent") << "1e3" << recusa("1e3", formato.mid(1));
        QTest::newRow("huge exponent") << "1e300" << recusa("1e300", formato.mid(1));
        QTest::newRow("point then comma") << "1,234.56" << recusa("1,234.56", formato.mid(1));
        QTest::newRow("two commas") << "80,00,0" << recusa("80,00,0", formato.mid(1));
        QTest::newRow("bad grouping") << "1.23.456" << recusa("1.23.456", formato.mid(1));
        QTest::newRow("point, three decimals after comma") << "1.2345,6" << recusa("1.2345,6", formato.mid(1));
        QTest::newRow("two points, two digits") << "1.234.56" << recusa("1.234.56", formato.mid(1));
        QTest::newRow("comma alone") << "," << recusa(",", formato.mid(1));
        QTest::newRow("double sign") << "--5" << recusa("--5", formato.mid(1));
        QTest::newRow("three decimals") << "80,505" << recusa("80,505", "Use no máximo 2 casas decimais.");
        QTest::newRow("negative") << "-50,00" << recusa("-50,00", "O valor não pode ser negativo.");
        QTest::newRow("negative currency") << "R$ -5" << recusa("R$ -5", "O valor não pode ser negativo.");
        QTest::newRow("beyond the limit") << "1.000.000.000,00"
                                          << recusa("1.000.000.000,00", "O maior valor aceito é 999.999.999,99.");
        // Ungrouped digits are still bounded: fifteen nines, 23 digits and 40 digits all get the
        // limit message, not a format error.
        QTest::newRow("beyond a currency") << "999999999999999" << recusa("999999999999999", "O maior valor aceito é 999.999.999,99.");
        QTest::newRow("beyond everything") << "99999999999999999999999"
                                           << recusa("99999999999999999999999", "O maior valor aceito é 999.999.999,99.");
        QTest::newRow("beyond 30 digits") << QString(40, QLatin1Char('9'))
                                          << recusa(QString(40, QLatin1Char('9')), "O maior valor aceito é 999.999.999,99.");
    }
    void moeda()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // Moeda refuses negatives. The signed rule below keeps the same format and limits.
        QCOMPARE(resultado(texto, RegraNumero::Moeda()), esperado);
    }

    void moedaComSinal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // With the sign allowed, both - and + are taken, and the limit applies to the magnitude,
        // so -999.999.999,99 is the lowest value.
        QTest::newRow("negative") << "-50,00" << "-500000";
        QTest::newRow("negative grouped") << "-1.234,5" << "-12345000";
        QTest::newRow("positive") << "+7" << "70000";
        QTest::newRow("lowest") << "-999.999.999,99" << "-9999999999900";
        // -1000000000 is over the limit in magnitude, and the message quotes the positive maximum.
        QTest::newRow("below the limit") << "-1000000000" << "Valor inválido em \"Valor Recebido\": -1000000000\r"
                                                             "O maior valor aceito é 999.999.999,99.";
        // The two-decimal limit still applies to a negative value.
        QTest::newRow("three decimals") << "-0,001" << "Valor inválido em \"Valor Recebido\": -0,001\r"
                                                       "Use no máximo 2 casas decimais.";
    }
    void moedaComSinal()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(resultado(texto, RegraNumero::MoedaComSinal()), esperado);
    }

    void quantidade_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        const auto recusa = [](const QString &texto, const QString &motivo) {
            // Quantities have their own prefix and their own format hint, distinct from money's.
            return QStringLiteral("Quantidade inválida em \"Valor Recebido\": ") + texto + QLatin1Char('\r') + motivo;
        };
        // Quantities keep four decimals: 1,2345 is 12345, and the maximum 9.999.999,9999 is
        // 99999999999.
        QTest::newRow("whole") << "500" << "5000000";
        QTest::newRow("four decimals") << "1,2345" << "12345";
        QTest::newRow("grouped") << "10.000" << "100000000";
        QTest::newRow("grouped, with decimals") << "10.000,5" << "100005000";
        QTest::newRow("keypad point") << "2.5" << "25000";
        QTest::newRow("keypad point, one decimal") << "1.5" << "15000";
        QTest::newRow("keypad point, two decimals") << "0.25" << "2500";
        // Unlike money, 0.500 is accepted as 0,5, since three decimals fit within a quantity's
        // four.
        QTest::newRow("zero, point, three digits") << "0.500" << "5000";
        QTest::newRow("keypad comma") << "1,5" << "15000";
        QTest::newRow("largest") << "9.999.999,9999" << "99999999999";
        QTest::newRow("exponent") << "1e3" << recusa("1e3", "Digite a quantidade no formato 1.234,5.");
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("five decimals") << "1,23456" << recusa("1,23456", "Use no máximo 4 casas decimais.");
        QTest::newRow("point, four digits") << "1.2345" << recusa("1.2345", "Digite a quantidade no formato 1.234,5.");
        QTest::newRow("negative") << "-1" << recusa("-1", "A quantidade não pode ser negativa.");
        QTest::newRow("beyond the limit") << "10.000.000" << recusa("10.000.000", "A maior quantidade aceita é 9.999.999,9999.");
        QTest::newRow("letters") << "dez" << recusa("dez", "Digite a quantidade no formato 1.234,5.");
    }
    void quantidade()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(resultado(texto, RegraNumero::Quantidade()), esperado);
    }

    // An item's quantity: zero and a point that could be thousands or decimals
    // refused, the rest as any quantity.
    void quantidadeDeItem_data()
    {
        // 10.000,5 passes because the comma fixes the point as thousands. 0.500 passes because a
        // zero cannot begin a thousands group. A bare point with three digits, as in 2.000, is
        // refused as ambiguous.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        const auto recusa = [](const QString &texto, const QString &motivo) {
            return QStringLiteral("Quantidade inválida em \"Valor Recebido\": ") + texto + QLatin1Char('\r') + motivo;
        };
        const QString ambiguo = QStringLiteral("Numa quantidade, digite os milhares sem ponto (2000) e os decimais com vírgula (2,5).");
        QTest::newRow("zero") << "0" << recusa("0", "A quantidade deve ser maior que zero.");
        QTest::newRow("zero with decimals") << "0,0000" << recusa("0,0000", "A quantidade deve ser maior que zero.");
        // The smallest positive quantity, one ten-thousandth, is raw 1.
        QTest::newRow("smallest") << "0,0001" << "1";
        QTest::newRow("keypad point") << "1.5" << "15000";
        QTest::newRow("point, three digits") << "2.000" << recusa("2.000", ambiguo);
        QTest::newRow("grouped, no decimals") << "10.000" << recusa("10.000", ambiguo);
        QTest::newRow("grouped, with decimals") << "10.000,5" << "100005000";
        QTest::newRow("zero, point, three digits") << "0.500" << "5000";
    }
    void quantidadeDeItem()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(resultado(texto, RegraNumero::QuantidadeDeItem()), esperado);
    }

    // What must be typed: nothing is refused too, in the field's words.
    void obrigatorio()
    {
        // NumeroDigitado returns a Money directly, so 1,5 is 150 cents. Empty or blank input
        // throws ValorRecusado, whose message names the field and says valor or quantidade
        // according to the rule.
        QCOMPARE(NumeroDigitado(u"1,5", RegraNumero::Moeda(), "Valor"), Money::fromCents(150));
        try {
            NumeroDigitado(u" ", RegraNumero::Moeda(), "Valor Recebido");
            QFAIL("empty taken");
        } catch (const ValorRecusado &e) {
            QCOMPARE(e.message(), QString("Informe o valor em \"Valor Recebido\"."));
        }
        try {
            NumeroDigitado(u"", RegraNumero::Quantidade(), "QTD.");
            QFAIL("empty taken");
        } catch (const ValorRecusado &e) {
            QCOMPARE(e.message(), QString("Informe a quantidade em \"QTD.\"."));
        }
        // The OuVazio variant gives no value for empty input but still throws on malformed text.
        QVERIFY(!NumeroDigitadoOuVazio(u"", RegraNumero::Moeda(), "Valor"));
        QVERIFY_THROWS_EXCEPTION(ValorRecusado, NumeroDigitadoOuVazio(u"abc", RegraNumero::Moeda(), "Valor"));
    }

    void data_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("esperada");
        QTest::addColumn<bool>("recusada");
        // Dates take dd/mm/yyyy, with a two-digit day and month and a four-digit year. A mask
        // holding only separators and blanks counts as empty and gives an invalid QDate without an
        // error.
        QTest::newRow("a day") << "14/02/2026" << QDate(2026, 2, 14) << false;
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29) << false;
        QTest::newRow("empty mask") << "  /  /    " << QDate() << false;
        QTest::newRow("bare separators") << "//" << QDate() << false;
        QTest::newRow("empty") << "" << QDate() << false;
        // Impossible dates such as 31 February and 29 February 2025 are refused, so the text is
        // checked against the calendar, not only the pattern.
        QTest::newRow("31 February") << "31/02/2026" << QDate() << true;
        QTest::newRow("29 February, not leap") << "29/02/2025" << QDate() << true;
        QTest::newRow("month 13") << "01/13/2026" << QDate() << true;
        QTest::newRow("day 0") << "00/01/2026" << QDate() << true;
        QTest::newRow("incomplete") << "1/02/2026" << QDate() << true;
        QTest::newRow("short year") << "01/02/26" << QDate() << true;
        QTest::newRow("digits only") << "31022026" << QDate() << true;
        QTest::newRow("letters") << "ab/cd/efgh" << QDate() << true;
        // Year 0001 is refused although well formed, with the same message as the other refused
        // dates.
        QTest::newRow("year 0001") << "01/01/0001" << QDate() << true;
    }
    void data()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, esperada);
        QFETCH(bool, recusada);
        try {
            // Refused rows must reach the catch. A refused row that returns fails on !recusada,
            // and an accepted row that throws fails in the catch's QVERIFY2.
            const QDate d = DataDigitada(texto, QStringLiteral("Data Vencimento"));
            QVERIFY(!recusada);
            QCOMPARE(d, esperada);
        } catch (const ValorRecusado &e) {
            QVERIFY2(recusada, qPrintable(e.message()));
            // The message quotes the input trimmed, then the hint after a carriage return.
            QCOMPARE(e.message(), QStringLiteral("Data inválida em \"Data Vencimento\": ") + texto.trimmed()
                                      + QStringLiteral("\rDigite uma data existente no formato dd/mm/aaaa."));
        }
    }

    void dataObrigatoria()
    {
        try {
            // Passing true turns the empty mask into an error with the Informe message instead of
            // an invalid date.
            DataDigitada(u"  /  /    ", QStringLiteral("Bom para"), true);
            QFAIL("empty taken");
        } catch (const ValorRecusado &e) {
            QCOMPARE(e.message(), QString("Informe a data em \"Bom para\"."));
        }
    }
};

// QTEST_MAIN is used although the tests only parse text.
QTEST_MAIN(TestValorDigitado)
#include "tst_valordigitado.moc"

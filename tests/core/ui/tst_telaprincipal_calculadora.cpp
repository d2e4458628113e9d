/*
 * Drives the calculator's key engine with strings of keys and checks the display text, then drives
 * the window with real key presses. In the key strings, digits, the comma or point, and + - * / %
 * = are typed as shown. The rows show that B deletes a digit, N changes the sign, E clears the
 * entry and C clears everything. The engine works strictly left to right, with no operator
 * precedence.
 */
#include "core/ui/calculadora.h"

#include <QLineEdit>
#include <QTest>

// The calculator of Utilitários / Calculadora: the key logic and the window.
class TestCalculadora : public QObject
{
    Q_OBJECT

private slots:
    void teclas_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("visor");
        // 2+3 becomes 5 as soon as * is pressed, and then 5*4 gives 20, so there is no precedence.
        QTest::newRow("na ordem digitada") << "2+3*4=" << "20";
        QTest::newRow("resultado parcial") << "2+3*" << "5";
        QTest::newRow("decimais sem ruído") << "0,1+0,2=" << "0,3";
        QTest::newRow("ponto vale vírgula") << "1.5*2=" << "3";
        QTest::newRow("vírgula só uma vez") << "1,,5" << "1,5";
        QTest::newRow("começa com vírgula") << ",5+1=" << "1,5";
        QTest::newRow("divisão por zero") << "10/0=" << "Erro";
        QTest::newRow("erro só sai com C") << "10/0=5+1=" << "Erro";
        QTest::newRow("C recomeça") << "10/0=C7+1=" << "8";
        QTest::newRow("último operador vale") << "9-+3=" << "12";
        // When adding, the percent takes that share of the first operand: 10% of 200 is 20, so the
        // result is 220. When multiplying, it is a plain fraction: 50 * 0,1 = 5.
        QTest::newRow("por cento da soma") << "200+10%=" << "220";
        QTest::newRow("por cento na multiplicação") << "50*10%=" << "5";
        QTest::newRow("apagar dígito") << "123B" << "12";
        QTest::newRow("apagar tudo digitado") << "7BB" << "0";
        QTest::newRow("trocar sinal") << "5N-2=" << "-7";
        // E drops only the 5 being typed, so the sum is 8+2 = 10.
        QTest::newRow("limpar entrada") << "8+5E2=" << "10";
        QTest::newRow("novo número após =") << "2+2=7" << "7";
        QTest::newRow("continua do resultado") << "2+2=*3=" << "12";
        QTest::newRow("zeros à esquerda") << "0007" << "7";
        QTest::newRow("negativo vezes") << "3N*3N=" << "9";
        // Digits beyond the fifteenth are ignored rather than shifting the display.
        QTest::newRow("quinze dígitos no máximo") << "12345678901234567" << "123456789012345";
    }
    void teclas()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, visor);
        CalculadoraMotor m;
        m.teclas(teclas);
        QCOMPARE(m.visor(), visor);
    }

    void janela()
    {
        TCalculadora c;
        QCOMPARE(c.windowTitle(), QString("Calculadora"));
        // The window shows values with a comma as the decimal separator. Return works as =, and
        // Delete clears back to 0.
        c.setValor(-12.5);
        QCOMPARE(c.edtVisor->text(), QString("-12,5"));
        QTest::keyClicks(&c, "*2");
        QTest::keyClick(&c, Qt::Key_Return);
        QCOMPARE(c.edtVisor->text(), QString("-25"));
        QCOMPARE(c.Valor(), -25.0);
        QTest::keyClick(&c, Qt::Key_Delete);
        QCOMPARE(c.edtVisor->text(), QString("0"));
    }
};

QTEST_MAIN(TestCalculadora)
#include "tst_telaprincipal_calculadora.moc"

// The square-metre calculator: lengths, area and price from whole centimetres,
// the size text it leaves in the finish, and what it hands back.
#include "orders/produtos/calculadoram2.h"
#include "orders/produtos/listaprodutos.h"
#include "orders/produtos/telacalculadoram2.h"
#include "support/fakeprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace CalculadoraM2;

class TestCalculadoraM2 : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives two sides in whole centimetres, the sale price per square metre as typed, and
    // the texts expected from TextoGeral and the money format.
    void calcular_data()
    {
        QTest::addColumn<int>("lado1");
        QTest::addColumn<int>("lado2");
        QTest::addColumn<QString>("valorVenda");
        QTest::addColumn<QString>("metros");
        QTest::addColumn<QString>("milimetros");
        QTest::addColumn<QString>("polegadas");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("preco");
        // 150 cm gives 1,5 m, 1500 mm and 150 × 0.3937 = 59,055 in. The area is 150 × 80 = 12000
        // cm², or 1,2 m², and the price is 1,2 × 10,00 = R$ 12,00.
        QTest::newRow("banner") << 150 << 80 << "10,00" << "1,5" << "1500" << "59,055" << "1,2" << "R$ 12,00";
        // 33 × 0.3937 = 12,9921 in, with all four decimals kept. 0,1089 m² at 2,50 is 0,27225,
        // shown as R$ 0,27.
        QTest::newRow("small") << 33 << 33 << "2,50" << "0,33" << "330" << "12,9921" << "0,1089" << "R$ 0,27";
        // A zero side gives zero lengths, area and price rather than an error.
        QTest::newRow("zero side") << 0 << 80 << "10,00" << "0" << "0" << "0" << "0" << "R$ 0,00";
        // The thousands separator in the input is parsed. 100 m² × 1.234,56 = R$ 123.456,00, and
        // trailing zeros are dropped (393,7 for 393,70).
        QTest::newRow("large") << 1000 << 1000 << "1.234,56" << "10" << "10000" << "393,7" << "100" << "R$ 123.456,00";
    }
    void calcular()
    {
        QFETCH(int, lado1);
        QFETCH(int, lado2);
        QFETCH(QString, valorVenda);
        QFETCH(QString, metros);
        QFETCH(QString, milimetros);
        QFETCH(QString, polegadas);
        QFETCH(QString, area);
        QFETCH(QString, preco);
        const Lado l = Converter(lado1);
        QCOMPARE(TextoGeral(l.metros), metros);
        QCOMPARE(TextoGeral(l.milimetros), milimetros);
        QCOMPARE(TextoGeral(l.polegadas), polegadas);
        const double a = Area(lado1, lado2);
        QCOMPARE(TextoGeral(a), area);
        // format groups thousands and always shows two decimals.
        QCOMPARE(Preco(*Money::parse(valorVenda), a).format(u"R$ ###,##0.00"), preco);
    }

    void medidas_data()
    {
        QTest::addColumn<QString>("acabamento");
        QTest::addColumn<double>("altura");
        QTest::addColumn<double>("largura");
        QTest::addColumn<QString>("esperado");
        // The size text is height "cm-" width "cm", joined to an existing finish with " - ".
        QTest::newRow("empty box") << "" << 150.0 << 80.0 << "150cm-80cm";
        QTest::newRow("after text") << "Verniz" << 150.0 << 80.0 << "Verniz - 150cm-80cm";
        // Both sides zero, as when the calculator hands nothing back, leaves the finish as typed.
        QTest::newRow("nothing handed back") << "Verniz" << 0.0 << 0.0 << "Verniz";
        QTest::newRow("one side only") << "" << 150.0 << 0.0 << "";
    }
    void medidas()
    {
        QFETCH(QString, acabamento);
        QFETCH(double, altura);
        QFETCH(double, largura);
        QFETCH(QString, esperado);
        QCOMPARE(ListaProdutos::TextoMedidas(acabamento, altura, largura), esperado);
    }

    // Typing: digits only; every change shows the side, the area and the price.
    // An emptied side computes nothing and raises no error.
    void digitar()
    {
        FakePrompt prompt;
        // Set to a non-zero value to show that building the dialog resets it.
        AreaM2 = 7;
        TTelaCalculadoraM2 t(*Money::parse(u"10,00"));
        QCOMPARE(AreaM2, 0.0);
        QCOMPARE(t.PBNumEdit1->text(), QString("0"));
        t.PBNumEdit1->clear();
        // Only digits get in: the letter, the minus sign and the comma are dropped, leaving 150.
        QTest::keyClicks(t.PBNumEdit1, "1a5-0,");
        QCOMPARE(t.PBNumEdit1->text(), QString("150"));
        t.PBNumEdit2->clear();
        QTest::keyClicks(t.PBNumEdit2, "80");
        // Labels use comma decimals. lbMetro3 is the second side in metres.
        QCOMPARE(t.lbMetro2->text(), QString("1,5"));
        QCOMPARE(t.lbMilimetro2->text(), QString("1500"));
        QCOMPARE(t.lbPolegada2->text(), QString("59,055"));
        QCOMPARE(t.lbMetro3->text(), QString("0,8"));
        QCOMPARE(t.lbM2->text(), QString("1,2"));
        QCOMPARE(t.lbValor->text(), QString("R$ 12,00"));
        QCOMPARE(AreaM2, 1.2);

        // An emptied side raises no message and keeps the last area and price.
        t.PBNumEdit2->clear();
        QCOMPARE(prompt.shown.size(), 0);
        QCOMPARE(AreaM2, 1.2);
        QCOMPARE(t.lbM2->text(), QString("1,2"));
        QCOMPARE(t.lbValor->text(), QString("R$ 12,00"));
    }

    void devolver_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("altura");
        QTest::addColumn<double>("largura");
        QTest::newRow("confirm") << true << 1.2 << 150.0 << 80.0;
        QTest::newRow("cancel") << false << 0.0 << 0.0 << 0.0;
    }
    void devolver()
    {
        QFETCH(bool, confirmar);
        QFETCH(double, area);
        QFETCH(double, altura);
        QFETCH(double, largura);
        // Zeroed first, so the cancel case shows the dialog writes nothing back.
        AlturaCm = 0;
        LarguraCm = 0;
        TTelaCalculadoraM2 t(*Money::parse(u"10,00"));
        t.PBNumEdit1->setText("150");
        t.PBNumEdit2->setText("80");
        QTest::mouseClick(confirmar ? t.bbConfirmar : t.bbCancelar, Qt::LeftButton);
        // Confirm accepts and hands back 1,2 m² with both sides in centimetres. Cancel rejects,
        // and all three stay at zero.
        QCOMPARE(t.result(), confirmar ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(AreaM2, area);
        QCOMPARE(AlturaCm, altura);
        QCOMPARE(LarguraCm, largura);
    }
};

QTEST_MAIN(TestCalculadoraM2)
#include "tst_calculadoram2.moc"

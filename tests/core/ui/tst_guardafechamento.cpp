#include "core/ui/guardafechamento.h"
#include "support/fakeprompt.h"

#include <QTest>
#include <stdexcept>

// The close checks of a window run once per close, and an error in them or a
// close asked while they run never leaves the window unable to close later.
class TestGuardaFechamento : public QObject
{
    Q_OBJECT

private slots:
    void permite_data()
    {
        QTest::addColumn<QString>("consulta");   // what the checks do
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("checks allow") << "sim" << true << QStringList{};
        QTest::newRow("checks refuse") << "nao" << false << QStringList{};
        QTest::newRow("error in the checks") << "erro" << false << QStringList{"Erro: tabela ausente"};
        QTest::newRow("closed again while asking") << "reentra" << true << QStringList{};
    }
    void permite()
    {
        QFETCH(QString, consulta);
        QFETCH(bool, fecha);
        QFETCH(QStringList, textos);
        FakePrompt prompt;
        GuardaFechamento guarda;
        int rodadas = 0;
        bool interna = true;
        const bool pode = guarda.permite([&] {
            ++rodadas;
            if (consulta == "erro")
                throw std::runtime_error("tabela ausente");
            if (consulta == "reentra")
                interna = guarda.permite([&] { ++rodadas; return true; });
            return consulta != "nao";
        });
        QCOMPARE(pode, fecha);
        QCOMPARE(rodadas, 1);
        if (consulta == "reentra")
            QVERIFY(!interna);   // the second close was refused, not run inside the first
        QCOMPARE(prompt.texts(), textos);
        // Whatever happened, the next close runs the checks again.
        QVERIFY(guarda.permite([&] { ++rodadas; return true; }));
        QCOMPARE(rodadas, 2);
    }
};

QTEST_MAIN(TestGuardaFechamento)
#include "tst_guardafechamento.moc"

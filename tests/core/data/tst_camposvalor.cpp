// What the shop types into the amount fields of the data module's own data
// sets (instalments, product prices, payroll, customer balance, raw-material
// cost, order values): each field reads the Brazilian form and the keypad's
// point, and refuses what it cannot take with its own name, the record left
// as it was.
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"
#include "support/dmfixture.h"

#include <QRegularExpression>
#include <QTest>

class TestCamposValor : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> env;

    // The data set open on an empty selection with a new row in edition.
    DataSet *editando(const QString &nome)
    {
        DataSet *ds = env->dm.dataSet(nome);
        if (!ds)
            qFatal("no data set %s", qPrintable(nome));
        if (ds->active())
            ds->close();
        // Details read no rows here: their keys name nothing.
        static const QRegularExpression parametro(QStringLiteral(":(\\w+)"));
        if (!ds->masterSource())
            for (auto it = parametro.globalMatch(ds->sql()); it.hasNext();)
                ds->setParam(it.next().captured(1), -1);
        ds->open();
        ds->append();
        return ds;
    }

private slots:
    void initTestCase() { env = std::make_unique<Ambiente>(); }
    void cleanupTestCase() { env.reset(); }

    void digitado_data()
    {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("esperado");   // invalid: refused

        const QVariant recusado;
        struct Campo { const char *ds, *campo; };
        // One field of each kind of amount the windows edit.
        const Campo positivos[] = {{"tbPagto", "VALORTOTAL"},      {"tbPagto", "VALORPAGO"},
                                   {"tbEstoque", "VALORVENDA"},    {"tbEstoque", "PRECOATACADO"},
                                   {"tbFolhaPagto", "VLRSALARIOBASE"}, {"tbFolhaPagto", "VLRINSS"},
                                   {"tbFuncionario", "SALARIO"},   {"tbPedido", "VALORACRESCIMO"},
                                   {"tbItem", "VALORUNITARIO"}};
        for (const Campo &c : positivos) {
            const QString nome = QStringLiteral("%1.%2").arg(c.ds, c.campo);
            const auto linha = [&](const char *rotulo, const QString &texto, const QVariant &esperado) {
                QTest::newRow(qPrintable(nome + " " + rotulo)) << c.ds << c.campo << texto << esperado;
            };
            linha("brasileiro", "1.234,56", 1234.56);
            linha("ponto do teclado", "80.50", 80.5);
            linha("milhar", "1.234", 1234.0);
            linha("inteiro", "80", 80.0);
            linha("negativo", "-50,00", recusado);
            linha("letras", "abc", recusado);
            linha("expoente", "1e3", recusado);
            linha("dois separadores", "80,00,0", recusado);
            linha("três decimais", "1,234", recusado);
            linha("fora do limite", "999999999999999", recusado);
        }
        // Balances may fall below zero.
        QTest::newRow("tbCadastro.SALDO negativo") << "tbCadastro" << "SALDO" << "-50,25" << QVariant(-50.25);
        QTest::newRow("tbBanco.SALDOINICIAL negativo") << "tbBanco" << "SALDOINICIAL" << "-1.000,00" << QVariant(-1000.0);
        QTest::newRow("tbCadastro.SALDO letras") << "tbCadastro" << "SALDO" << "x" << recusado;
        // The DECIMAL(10,2) cost holds less than the double amounts.
        QTest::newRow("tbMateriaPrima.VALORCUSTO limite") << "tbMateriaPrima" << "VALORCUSTO" << "99.999.999,99" << QVariant(99999999.99);
        QTest::newRow("tbMateriaPrima.VALORCUSTO além") << "tbMateriaPrima" << "VALORCUSTO" << "100.000.000,00" << recusado;
    }
    void digitado()
    {
        QFETCH(QString, dataSet);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QVariant, esperado);
        DataSet *ds = editando(dataSet);
        Field *f = ds->fieldByName(campo);
        f->setValue(7.0);
        if (esperado.isValid()) {
            f->setValue(texto);
            QCOMPARE(f->asFloat(), esperado.toDouble());
        } else {
            try {
                f->setValue(texto);
                QFAIL(qPrintable(QStringLiteral("'%1' aceito como %2").arg(texto).arg(f->asFloat())));
            } catch (const ValorRecusado &e) {
                QVERIFY2(e.message().contains(f->displayLabel()), qPrintable(e.message()));
            }
            QCOMPARE(f->asFloat(), 7.0);
        }
        ds->cancel();
    }
};

QTEST_MAIN(TestCamposValor)
#include "tst_camposvalor.moc"

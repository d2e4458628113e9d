/*
 * Tests the palette from Graficos::Cor and the chart window TTelaGrafico. Points made by pontos
 * fill a chart of each type. The window is shown at a fixed size, and pending events are processed
 * so the chart lays out before its geometry is read. Bar labels, pie slice labels and legend
 * entries are then checked for visibility and position, and each window is saved as a PNG in the
 * working directory.
 */
#include "printing/graficos/grafico.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFontInfo>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QRegularExpression>
#include <QTest>

namespace {

// `n` customers or items with long names and values of every size.
QList<Graficos::Ponto> pontos(int n, double maior)
{
    // The first point gets the full `maior`; each later one gets maior/(1.6·i+1) plus 0, 0.37 or
    // 0.74 by i % 3. For example, maior 600 at i = 1 gives 600/2.6 + 0.37 ≈ 231.14. The names
    // carry & and <, which are special in rich text.
    QList<Graficos::Ponto> l;
    for (int i = 0; i < n; ++i)
        l << Graficos::Ponto{QString("Cliente %1 com um nome bem comprido de empresa & <filial>").arg(i + 1),
                             i == 0 ? maior : maior / (1.6 * i + 1) + (i % 3) * 0.37};
    return l;
}

} // namespace

// The statistics charts at the window's opening size, grabbed to pictures.
class TestGraficos : public QObject
{
    Q_OBJECT
private slots:
    void cores()
    {
        // Each of the first 25 colours must have lightness below 0.85. Every pair must also lie
        // more than 40 apart in RGB space, measured as straight-line distance.
        for (int i = 0; i < 25; ++i) {
            const QColor a = Graficos::Cor(i);
            QVERIFY2(a.lightnessF() < 0.85, qPrintable(a.name()));
            for (int j = 0; j < i; ++j) {
                const QColor b = Graficos::Cor(j);
                const double d = std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
                QVERIFY2(d > 40, qPrintable(a.name() + " " + b.name()));
            }
        }
    }

    void grafico_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("quantos");
        QTest::addColumn<double>("maior");
        QTest::newRow("pedidos por cliente 15") << 0 << 15 << 48.0;
        // A value as large as 74462315.01 must still read "74.462.315,01" in the currency check
        // below.
        QTest::newRow("maiores pedidos 20") << 1 << 20 << 74462315.01;
        QTest::newRow("maiores pedidos 3") << 1 << 3 << 36087.1;
        QTest::newRow("itens 25") << 2 << 25 << 600.0;
    }
    void grafico()
    {
        QFETCH(int, tipo);
        QFETCH(int, quantos);
        QFETCH(double, maior);
        const auto t = Graficos::Tipo(tipo);
        const QList<Graficos::Ponto> p = pontos(quantos, maior);
        TTelaGrafico tela;
        tela.mostrar(t, p, Graficos::Titulo(t, "01.03.2025", "31.03.2025"));
        // The window opens maximized: the working area of a 1366x768 screen.
        tela.resize(1366, 728);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // Processing events lets the pending layout finish before any positions are read.
        QCoreApplication::processEvents();
        QChart *chart = tela.DBChart2->chart();
        if (t == Graficos::Tipo::ItensMaisVendidos) {
            auto *pizza = qobject_cast<QPieSeries *>(chart->series().first());
            QVERIFY(pizza);
            int visiveis = 0;
            for (QPieSlice *f : pizza->slices())
                visiveis += f->isLabelVisible();
            // The large slices say their quantity; the small ones are named in the legend only.
            QVERIFY(visiveis >= 3 && visiveis < quantos);
            // The largest slice's label is its quantity, 600, with no name.
            QCOMPARE(pizza->slices().first()->label(), QString("600"));
        } else {
            QCOMPARE(tela.RotulosBarras.size(), quantos);
            QList<QRectF> vistos;
            for (QGraphicsSimpleTextItem *r : tela.RotulosBarras) {
                if (!r->isVisible())
                    continue;
                const QRectF q = r->sceneBoundingRect();
                // One unit of slack allows for rounding at the plot edges.
                QVERIFY(q.right() <= chart->plotArea().right() + 1);
                QVERIFY(q.left() >= chart->plotArea().left() - 1);
                // Every visible label is compared with all earlier ones, so no two overlap.
                for (const QRectF &o : vistos)
                    QVERIFY(!o.intersects(q));
                vistos << q;
            }
            // At the opening size every bar shows its value.
            QCOMPARE(vistos.size(), quantos);
            if (t == Graficos::Tipo::MaioresPedidos) {
                // Accepts grouped thousands with a comma decimal, e.g. "36.087,10", and rejects
                // "36087,10" or "36.087,1".
                const QRegularExpression moeda("^\\d{1,3}(\\.\\d{3})*,\\d\\d$");
                for (QGraphicsSimpleTextItem *r : tela.RotulosBarras)
                    QVERIFY2(moeda.match(r->text()).hasMatch(), qPrintable(r->text()));
            }
        }
        const QImage img = tela.grab().toImage();
        // Written to the current directory; the check fails if that directory cannot be written.
        QVERIFY(img.save(QStringLiteral("grafico_%1_%2.png").arg(tipo).arg(quantos)));
    }

    // The pie's legend names all 25 items at the window's default size and
    // when maximised: every entry's text inside the legend.
    void legendaInteira_data()
    {
        QTest::addColumn<QSize>("tamanho");   // invalid: the default size
        QTest::newRow("padrão") << QSize();
        QTest::newRow("maximizada") << QSize(1366, 728);
    }
    void legendaInteira()
    {
        QFETCH(QSize, tamanho);
        const QList<Graficos::Ponto> p = pontos(25, 600);
        TTelaGrafico tela;
        tela.mostrar(Graficos::Tipo::ItensMaisVendidos, p, "Itens");
        if (tamanho.isValid())
            tela.resize(tamanho);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QCoreApplication::processEvents();
        QLegend *legenda = tela.DBChart2->chart()->legend();
        const QRectF area = legenda->sceneBoundingRect();
        // Breadth-first walk over every item under the legend. It keeps the visible text items
        // whose top and bottom lie inside the legend's box, give or take 1.
        QList<QGraphicsItem *> pendentes = legenda->childItems();
        QStringList vistas;
        while (!pendentes.isEmpty()) {
            QGraphicsItem *i = pendentes.takeFirst();
            pendentes << i->childItems();
            auto *texto = dynamic_cast<QGraphicsTextItem *>(i);
            if (!texto || !texto->isVisible())
                continue;
            const QRectF r = texto->sceneBoundingRect();
            if (r.top() >= area.top() - 1 && r.bottom() <= area.bottom() + 1)
                vistas << texto->toPlainText();
        }
        // "Cliente 1 com" does not match "Cliente 10 com" because " com" must follow the number,
        // so each of the 25 names must be counted exactly once.
        for (int i = 0; i < 25; ++i)
            QVERIFY2(vistas.filter(QString("Cliente %1 com").arg(i + 1)).size() == 1,
                     qPrintable(QString("%1 de 25 entradas visíveis").arg(vistas.size())));
        // The legend font must stay at 8 pixels or more.
        QVERIFY(QFontInfo(legenda->font()).pixelSize() >= 8);
        QVERIFY(tela.grab().save(QStringLiteral("grafico_legenda_%1x%2.png").arg(tela.width()).arg(tela.height())));
    }
};

QTEST_MAIN(TestGraficos)
#include "tst_graficos.moc"

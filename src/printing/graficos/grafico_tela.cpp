/*
 * Draws one statistics result either as a pie of items or as horizontal bars of customers, and
 * keeps its labels placed as the chart changes size. mostrar builds a fresh chart and keeps the
 * type, the points, the series and the bar value labels in members. It connects the chart's
 * plotAreaChanged signal to posicionarRotulos, which reads those same members. That method either
 * places each bar value itself or, for the pie, fits the legend font through ajustarLegenda and
 * hides slice labels that would not fit or would overlap. Placement does nothing until mostrar has
 * set m_serie.
 */
#include "printing/graficos/grafico.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QFontInfo>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Names beside the bars and in the legend, whole in the tooltip.
constexpr int kNomeMaximo = 40;

QString curto(const QString &nome)
{
    // A longer name becomes its first 39 characters plus an ellipsis, 40 characters in all.
    return nome.size() > kNomeMaximo ? nome.left(kNomeMaximo - 1) + QChar(0x2026) : nome;
}

// Chart labels take rich text: names are shown as written.
QString html(const QString &texto)
{
    return texto.toHtmlEscaped();
}

// A round top for the value axis: 1, 2, 2.5 or 5 times a power of ten per step.
double topoRedondo(double maximo, bool inteiro, int &passos)
{
    // With nothing to show (an empty list or all zeros) the axis runs from 0 to 1 in a single
    // step.
    if (maximo <= 0) {
        passos = 1;
        return 1;
    }
    // The step aims at about six intervals. For example, a maximum of 115 in whole numbers gives a
    // raw step of 19.17 and a power of 10. The first factor whose multiple reaches 19.17 is 2, so
    // the step is 20; ceil(5.75) gives 6 steps and a top of 120.
    const double bruto = maximo / 6;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    double passo = potencia * 10;
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (f * potencia >= bruto) {
            passo = f * potencia;
            break;
        }
    // Counts and quantities never get a fractional step: a computed step of 0.2 becomes 1.
    if (inteiro)
        passo = std::max(1.0, std::ceil(passo));
    // The epsilon keeps a quotient that floating error pushes just above a whole number from
    // gaining a step. When steps times step equals the maximum, one more step is added, so a
    // maximum of 120 with a step of 20 gets a top of 140 and no value touches the top.
    passos = int(std::ceil(maximo / passo - 1e-9));
    if (passos * passo <= maximo)
        ++passos;
    return passos * passo;
}

bool escura(const QColor &c)
{
    // This is the weighted brightness of the colour on a 0 to 255 scale. Below 140 the colour
    // counts as dark, and text drawn on it is white.
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() < 140;
}

} // namespace

TTelaGrafico::TTelaGrafico(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaGrafico"));
    setWindowTitle(QStringLiteral("Estatísticas"));
    auto *raiz = new QVBoxLayout(this);
    LabelTitulo = new QLabel(this);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    QFont f = LabelTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    LabelTitulo->setFont(f);
    LabelTitulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(LabelTitulo);
    DBChart2 = new QChartView(this);
    DBChart2->setObjectName(QStringLiteral("DBChart2"));
    DBChart2->setRenderHint(QPainter::Antialiasing);
    raiz->addWidget(DBChart2, 1);
    auto *base = new QHBoxLayout;
    base->addStretch();
    bbCancelar1 = new QPushButton(QStringLiteral("Fechar"), this);
    bbCancelar1->setObjectName(QStringLiteral("bbCancelar1"));
    base->addWidget(bbCancelar1);
    raiz->addLayout(base);
    connect(bbCancelar1, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 660);
}

void TTelaGrafico::mostrar(Graficos::Tipo tipo, const QList<Graficos::Ponto> &pontos, const QString &titulo)
{
    m_tipo = tipo;
    m_pontos = pontos;
    // The old bar labels are children of the old chart, which is deleted below. Clearing the list
    // first keeps placement from reaching them.
    RotulosBarras.clear();
    LabelTitulo->setText(titulo);
    auto *chart = new QChart;
    chart->setTitle(QString());
    chart->setAnimationOptions(QChart::NoAnimation);
    // Axis numbers in the Brazilian form: "50.000,00".
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    const int n = int(pontos.size());
    if (tipo == Graficos::Tipo::ItensMaisVendidos) {
        auto *pizza = new QPieSeries(chart);
        for (int i = 0; i < n; ++i) {
            const Graficos::Ponto &p = pontos[i];
            // A slice's own label is its value only. The item's name goes to the legend and to the
            // tooltip.
            QPieSlice *fatia = pizza->append(Graficos::TextoValor(tipo, p.valor), p.valor);
            fatia->setColor(Graficos::Cor(i));
            fatia->setBorderColor(Qt::white);
            fatia->setLabelPosition(QPieSlice::LabelInsideHorizontal);
            fatia->setLabelColor(escura(Graficos::Cor(i)) ? Qt::white : Qt::black);
            const QString dica = p.rotulo + QStringLiteral(": ") + Graficos::TextoValor(tipo, p.valor);
            connect(fatia, &QPieSlice::hovered, this, [dica](bool sobre) {
                if (sobre)
                    QToolTip::showText(QCursor::pos(), dica);
                else
                    QToolTip::hideText();
            });
        }
        chart->addSeries(pizza);
        // The legend names every item with its quantity; the slices show the quantity where it fits.
        const QList<QLegendMarker *> marcas = chart->legend()->markers(pizza);
        // Markers follow slice order, so marker i names point i. Bounding the loop by both counts
        // guards against lists of different lengths.
        for (int i = 0; i < marcas.size() && i < n; ++i)
            marcas[i]->setLabel(html(curto(pontos[i].rotulo)) + QStringLiteral(": ")
                                + Graficos::TextoValor(tipo, pontos[i].valor));
        chart->legend()->setAlignment(Qt::AlignRight);
        m_serie = pizza;
    } else {
        // One set per customer on its own row, the rest of the set empty: every
        // bar its own colour, the names beside the bars, the largest on top.
        auto *barras = new QHorizontalStackedBarSeries(chart);
        QStringList categorias;
        // The category axis lists rows from the bottom up, so names are added last point first.
        // With three points the rows read "3. C", "2. B", "1. A" from the bottom, which puts the
        // largest on top.
        for (int i = n - 1; i >= 0; --i)
            categorias << html(QStringLiteral("%1. %2").arg(i + 1).arg(curto(pontos[i].rotulo)));
        double maximo = 0;
        for (int i = 0; i < n; ++i) {
            const Graficos::Ponto &p = pontos[i];
            auto *set = new QBarSet(html(p.rotulo), barras);
            const int linha = n - 1 - i;
            // Point i is nonzero only at row n-1-i. Because the series is stacked, each row then
            // shows a single bar in that point's colour.
            for (int j = 0; j < n; ++j)
                set->append(j == linha ? p.valor : 0.0);
            set->setColor(Graficos::Cor(i));
            set->setBorderColor(Graficos::Cor(i).darker(130));
            barras->append(set);
            maximo = std::max(maximo, p.valor);
            const QString dica = p.rotulo + QStringLiteral(": ") + Graficos::TextoValor(tipo, p.valor);
            // The hover signal also fires for the set's zero-width entries on other rows, so only
            // the set's own row shows the tooltip.
            connect(set, &QBarSet::hovered, this, [dica, linha](bool sobre, int indice) {
                if (sobre && indice == linha)
                    QToolTip::showText(QCursor::pos(), dica);
                else
                    QToolTip::hideText();
            });
            // Value labels are plain graphics items drawn above the bars (z value 10). They are
            // indexed like the points and positioned later by posicionarRotulos.
            auto *rotulo = new QGraphicsSimpleTextItem(Graficos::TextoValor(tipo, p.valor), chart);
            rotulo->setZValue(10);
            RotulosBarras << rotulo;
        }
        barras->setBarWidth(0.75);
        chart->addSeries(barras);
        auto *eixoNomes = new QBarCategoryAxis(chart);
        eixoNomes->append(categorias);
        eixoNomes->setGridLineVisible(false);
        chart->addAxis(eixoNomes, Qt::AlignLeft);
        barras->attachAxis(eixoNomes);
        auto *eixoValor = new QValueAxis(chart);
        const bool dinheiro = tipo == Graficos::Tipo::MaioresPedidos;
        int passos = 1;
        // Room past the largest bar for its value.
        const double topo = topoRedondo(maximo * 1.15, !dinheiro, passos);
        eixoValor->setRange(0, topo);
        // Both ends of the axis carry a tick, so the axis has one tick more than it has steps.
        // Money may take fractional steps, while counts and quantities are rounded up to whole
        // steps.
        eixoValor->setTickCount(passos + 1);
        eixoValor->setLabelFormat(dinheiro ? QStringLiteral("%.2f") : QStringLiteral("%.0f"));
        chart->addAxis(eixoValor, Qt::AlignBottom);
        barras->attachAxis(eixoValor);
        chart->legend()->hide();
        m_serie = barras;
    }
    // Every size change of the plot area places the labels again.
    connect(chart, &QChart::plotAreaChanged, this, &TTelaGrafico::posicionarRotulos);
    QChart *antigo = DBChart2->chart();
    DBChart2->setChart(chart);
    // setChart releases the previous chart instead of deleting it, so it is deleted here once the
    // new chart is in place.
    delete antigo;
    posicionarRotulos();
}

void TTelaGrafico::posicionarRotulos()
{
    QChart *chart = DBChart2->chart();
    // Before mostrar has run there is no series, and nothing is placed.
    if (!chart || !m_serie)
        return;
    if (m_tipo == Graficos::Tipo::ItensMaisVendidos) {
        rotulosPizza();
        return;
    }
    const QRectF area = chart->plotArea();
    const int n = int(RotulosBarras.size());
    QFont fonte = chart->font();
    fonte.setBold(true);
    const QFontMetricsF fm(fonte);
    for (int i = 0; i < n; ++i) {
        QGraphicsSimpleTextItem *r = RotulosBarras[i];
        r->setFont(fonte);
        const int linha = n - 1 - i;
        // Rows are category indexes on the vertical axis, so the bar of row linha runs from value
        // 0 to the point's value at y = linha.
        const QPointF inicio = chart->mapToPosition(QPointF(0, linha), m_serie);
        const QPointF fim = chart->mapToPosition(QPointF(m_pontos[i].valor, linha), m_serie);
        // Row height is the pixel distance to the next category. A single bar takes the whole plot
        // height.
        const double alturaLinha = n > 1 ? std::abs(chart->mapToPosition(QPointF(0, linha + 1), m_serie).y() - inicio.y())
                                         : area.height();
        const double largura = fm.horizontalAdvance(r->text()), altura = fm.height();
        // Inside the bar's end when it fits, else just past it, else only in the tooltip.
        bool mostra = altura <= alturaLinha * 0.75 + 0.5;
        // The label's default place is right-aligned 4 px inside the bar's end and centred on the
        // row, in black or white to contrast with the bar colour.
        QPointF pos(fim.x() - largura - 4, fim.y() - altura / 2);
        QColor cor = escura(Graficos::Cor(i)) ? Qt::white : Qt::black;
        // A bar shorter than the text plus 8 px gets its label just past its end, in black on the
        // background. If that label would cross the plot's right edge, it is hidden.
        if (fim.x() - inicio.x() < largura + 8) {
            pos.setX(fim.x() + 4);
            cor = Qt::black;
            if (pos.x() + largura > area.right())
                mostra = false;
        }
        r->setBrush(cor);
        r->setPos(pos);
        r->setVisible(mostra);
    }
}

void TTelaGrafico::ajustarLegenda()
{
    // Every entry in the chart's height: the legend's letters shrink as far as
    // they stay readable, and grow back to the chart's own size when there is room.
    QChart *chart = DBChart2->chart();
    QLegend *legenda = chart->legend();
    // With no markers there is nothing to fit.
    const int n = int(legenda->markers().size());
    if (n == 0)
        return;
    const QMarginsF m = chart->margins();
    qreal esquerda = 0, topo = 0, direita = 0, base = 0;
    legenda->getContentsMargins(&esquerda, &topo, &direita, &base);
    // Above and below the entries the legend keeps about 30 pixels of its own.
    const double altura = chart->size().height() - m.top() - m.bottom() - topo - base - 30;
    QFont fonte = chart->font();
    // Sizes are tried from the chart font's pixel size down to 8 px, and the first size at which
    // every entry fits is kept. If none fits, 8 px stays. For example, 20 entries in 500 px need a
    // font height of at most 17 px.
    for (int px = QFontInfo(fonte).pixelSize(); px > 7; --px) {
        fonte.setPixelSize(px);
        // An entry: its line and the markers' spacing.
        if (n * (QFontMetricsF(fonte).height() + 8) <= altura)
            break;
    }
    // The font is set only when it changes. A new legend font can lay the chart out again and emit
    // plotAreaChanged, which runs this method again.
    if (legenda->font() != fonte)
        legenda->setFont(fonte);
}

void TTelaGrafico::rotulosPizza()
{
    ajustarLegenda();
    // m_serie holds the pie whenever the type is ItensMaisVendidos, as mostrar sets it.
    auto *pizza = static_cast<QPieSeries *>(m_serie);
    const QRectF area = DBChart2->chart()->plotArea();
    const double raio = std::min(area.width(), area.height()) / 2 * pizza->pieSize();
    const QPointF centro = area.center();
    // Largest slices first; a label is kept when it lies within its slice and
    // clear of every label kept before it.
    QList<QPieSlice *> fatias = pizza->slices();
    // The stable sort keeps slices of equal value in their append order, so the earlier slice
    // keeps its label when two would overlap.
    std::stable_sort(fatias.begin(), fatias.end(), [](QPieSlice *a, QPieSlice *b) { return a->value() > b->value(); });
    QList<QRectF> ocupados;
    for (QPieSlice *f : fatias) {
        const QFontMetricsF fm(f->labelFont());
        const QSizeF tam(fm.horizontalAdvance(f->label()) + 4, fm.height() + 2);
        const double meio = (f->startAngle() + f->angleSpan() / 2) * M_PI / 180;
        // Inside labels sit halfway out; angles run clockwise from twelve o'clock.
        const QPointF c = centro + QPointF(std::sin(meio), -std::cos(meio)) * (raio / 2);
        const QRectF r(c - QPointF(tam.width() / 2, tam.height() / 2), tam);
        // The width available is the chord at half the radius across the slice, with the angle
        // capped at 180 degrees. For example, with a radius of 200 a 30 degree slice gives
        // 2·100·sin 15° ≈ 52 px. That is enough for a 40 × 16 label (diagonal 43, times 0.8 is
        // 34.5), while a 10 degree slice gives about 17 px and its label is hidden.
        const double corda = 2 * (raio / 2) * std::sin(std::min(M_PI, f->angleSpan() * M_PI / 180) / 2);
        // A zero radius, before the chart has any size, hides every label.
        bool cabe = raio > 0 && corda >= std::hypot(tam.width(), tam.height()) * 0.8;
        for (const QRectF &o : ocupados)
            if (cabe && o.intersects(r))
                cabe = false;
        if (cabe)
            ocupados << r;
        f->setLabelVisible(cabe);
    }
}

#pragma once

#include "printing/relatorios/relatoriovendas.h"

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class QAbstractSeries;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QPushButton;
class QWidget;

// The statistics charts of "Relatórios › Gráficos": top customers by number
// of orders, top customers by order totals, top items sold, for a period.
namespace Graficos {

enum class Tipo { PedidosPorCliente, MaioresPedidos, ItensMaisVendidos };

// The picker's texts, in order.
QStringList Opcoes();

// The statement of a chart: LABEL and TOTAL columns, period bound. Customers
// are grouped by their id (two customers of one name are two bars), items
// joined to their product by its key.
ConsultaRelatorio Montar(Tipo tipo, const QDate &inicio, const QDate &fim);

// One bar or slice.
struct Ponto
{
    QString rotulo;
    double valor = 0;
};
QList<Ponto> Ler(Tipo tipo, const QDate &inicio, const QDate &fim);

// "Pedidos por Cliente  -  Período: 01.03.2025 à 31.03.2025" and so on.
QString Titulo(Tipo tipo, const QString &inicio, const QString &fim);

// The value's text on a bar or slice: counts and quantities "##0", money "#,##0.00".
QString TextoValor(Tipo tipo, double valor);

// The colour of bar or slice `i`: 25 distinct ones.
QColor Cor(int i);

} // namespace Graficos

// "Estatísticas": one chart, bars for customers, a pie for items. Customers
// are named beside their bars, largest first, each bar of its own colour with
// its value at its end; items are named in the legend with their quantity.
// A value or slice label is shown only where it fits without touching another;
// every bar and slice tells its name and value in a tooltip.
class TTelaGrafico : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaGrafico(QWidget *parent = nullptr);

    void mostrar(Graficos::Tipo tipo, const QList<Graficos::Ponto> &pontos, const QString &titulo);

    QLabel *LabelTitulo;
    QChartView *DBChart2;
    QPushButton *bbCancelar1;
    // The value at the end of each bar, largest first (bar charts).
    QList<QGraphicsSimpleTextItem *> RotulosBarras;

    // Places the labels for the chart's present size (run on every resize).
    void posicionarRotulos();

private:
    void rotulosPizza();
    void ajustarLegenda();
    Graficos::Tipo m_tipo = Graficos::Tipo::PedidosPorCliente;
    QList<Graficos::Ponto> m_pontos;
    QAbstractSeries *m_serie = nullptr;
};

// "Gráficos": the picker, the period, then the chart.
void Relatorios_GraficosEstatisticasClick(QWidget *parent);

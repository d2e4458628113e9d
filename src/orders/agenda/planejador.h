#pragma once

#include "orders/agenda/consultaagenda.h"

#include <QRectF>
#include <QWidget>

class QPainter;

// The day planner of the agenda: one column per day, a row per quarter hour,
// each order a box from its delivery time to 15 minutes later, coloured by its
// status. Read-only. The same painting serves the screen and the printer.
namespace Planejador {

struct Geometria
{
    QRectF area;                 // where the whole planner is drawn
    QDate primeiro;              // first day shown
    int dias = 5;
    int horaInicial = 0, horaFinal = 24;
    double larguraHoras = 48;    // the hour ruler on the left
    double alturaTitulo = 22;    // " AGENDA DE ENTREGAS"
    double alturaCabecalho = 22; // day names
    double alturaMinima = 0;     // no item is drawn shorter: its caption stays readable and clickable
    double larguraMinima = 0;    // nor narrower: the items that cannot all fit side by side go in a "+N" box

    QRectF coluna(int dia) const;          // a day's column under its header
    double y(const QTime &hora) const;
    // The item's box, split with the items it overlaps (lane of lanes); empty
    // when its day is not shown. At least alturaMinima tall, kept inside its
    // day: an item late in the day grows upwards.
    QRectF retangulo(const ConsultaAgenda::Item &item, int faixa = 0, int faixas = 1) const;
};

// Lane and lane count of each item, so overlapping items share their column.
QList<QPair<int, int>> Faixas(const QList<ConsultaAgenda::Item> &itens);
// The same by the boxes as drawn: items whose boxes would touch share the column.
QList<QPair<int, int>> Faixas(const Geometria &g, const QList<ConsultaAgenda::Item> &itens);

// Where each item is drawn: side by side in lanes no narrower than
// larguraMinima; in a group of more, the last lane is a "+N" box that holds
// the rest.
struct Disposicao
{
    struct Mais
    {
        QRectF caixa;
        QList<int> itens;   // by time
    };
    QList<QRectF> caixas;   // one per item; empty when its day is not shown or it is in a "+N"
    QList<Mais> mais;
};
Disposicao Dispor(const Geometria &g, const QList<ConsultaAgenda::Item> &itens);
// The orders of the "+N" boxes, listed for the printed agenda: a heading per
// box and a line per order.
QStringList ListaMais(const Disposicao &d, const QList<ConsultaAgenda::Item> &itens);

// Draws the planner; `selecionado` is the index of the item drawn with a thick border (-1: none).
void Desenhar(QPainter &p, const Geometria &g, const QList<ConsultaAgenda::Item> &itens, int selecionado = -1);

// The hours shown and printed: 7 to 19, widened to hold every item of the visible days.
QPair<int, int> HorasImpressao(const QDate &primeiro, int dias, const QList<ConsultaAgenda::Item> &itens);

} // namespace Planejador

class TDBPlanner : public QWidget
{
    Q_OBJECT
public:
    explicit TDBPlanner(QWidget *parent = nullptr);

    void setPeriodo(const QDate &primeiro, int dias);
    void setItens(const QList<ConsultaAgenda::Item> &itens);
    QDate primeiro() const { return m_geo.primeiro; }
    int dias() const { return m_geo.dias; }
    const QList<ConsultaAgenda::Item> &itens() const { return m_itens; }
    Planejador::Geometria geometria() const;
    int selecionado() const { return m_selecionado; }
    void selecionar(int indice);
    // Index of the item under a point; -1 when none.
    int itemEm(const QPointF &ponto) const;
    // The "+N" box under a point; -1 when none.
    int maisEm(const QPointF &ponto) const;

signals:
    void itemSelecionado(int indice);
    void itemDuploClique(int indice);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The orders of a "+N" box, to choose one.
    void listarMais(int indice, const QPoint &onde);

    Planejador::Geometria m_geo;
    QList<ConsultaAgenda::Item> m_itens;
    int m_selecionado = -1;
};

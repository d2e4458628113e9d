/*
 * Lays out and paints a planner: a title, a header per day, an hour ruler and one box per delivery
 * item in its day's column. Geometria maps a day to a column and a time to a height. The
 * overlapping boxes of a day are grouped into clusters and each box gets a lane; when a cluster
 * needs more lanes than fit at larguraMinima, its overflow is folded into one "+N" box. Desenhar
 * paints that layout and ListaMais lists it as text. TDBPlanner holds the items, period and
 * selection and recomputes the layout for every paint and click, so hit testing matches what is
 * drawn.
 */
#include "orders/agenda/planejador.h"

#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>

namespace Planejador {

QRectF Geometria::coluna(int dia) const
{
    // The hour ruler takes larguraHoras and the rest is shared equally, with dias floored at 1 to
    // avoid dividing by zero; with a width of 800, larguraHoras 50 and 5 days, each column is 150
    // wide and column 2 starts 350 from the left.
    const double largura = (area.width() - larguraHoras) / std::max(1, dias);
    const double topo = area.top() + alturaTitulo + alturaCabecalho;
    return QRectF(area.left() + larguraHoras + dia * largura, topo, largura, area.bottom() - topo);
}

double Geometria::y(const QTime &hora) const
{
    const QRectF c = coluna(0);
    // Minutes are counted from horaInicial and scaled over the column height; with hours 7 to 19,
    // 13:00 is 360 of 720 minutes and lands halfway down, and times before horaInicial fall above
    // the column top.
    const double minutos = hora.hour() * 60 + hora.minute() - horaInicial * 60;
    return c.top() + c.height() * minutos / ((horaFinal - horaInicial) * 60.0);
}

QRectF Geometria::retangulo(const ConsultaAgenda::Item &item, int faixa, int faixas) const
{
    const int dia = int(primeiro.daysTo(item.inicio.date()));
    // A start outside the shown days gives an empty rectangle, which every caller treats as not
    // shown.
    if (dia < 0 || dia >= dias)
        return {};
    const QRectF c = coluna(dia);
    double topo = y(item.inicio.time());
    // An item ending after midnight is cut at the day's end.
    const double base = item.fim.date() > item.inicio.date() ? c.bottom() : y(item.fim.time());
    // A box is at least alturaMinima tall so its text line fits and never taller than the column,
    // and its top is pulled up when needed to keep its bottom inside the column.
    const double altura = std::min(c.height(), std::max(base - topo, alturaMinima));
    topo = std::min(topo, c.bottom() - altura);
    const double largura = c.width() / std::max(1, faixas);
    return QRectF(c.left() + faixa * largura, topo, largura, altura);
}

namespace {

struct Faixa
{
    // faixa is the item's lane, faixas the lane count of its cluster, and grupo the cluster's
    // index, used to gather the overflow into one "+N" box.
    int faixa = 0, faixas = 1, grupo = 0;
};

// Lanes of intervals: clusters of intervals overlapping one another, lanes
// taken greedily in each, every member of a cluster told the cluster's lane count.
QList<Faixa> faixasDeIntervalos(const QList<QPair<double, double>> &iv)
{
    QList<Faixa> r(iv.size());
    QList<int> ordem(iv.size());
    for (int i = 0; i < iv.size(); ++i)
        ordem[i] = i;
    // Indices are sorted instead of the intervals, so results stay in the input's order; ties keep
    // input order.
    std::stable_sort(ordem.begin(), ordem.end(), [&iv](int a, int b) { return iv[a].first < iv[b].first; });
    int i = 0, grupos = 0;
    while (i < ordem.size()) {
        QList<int> grupo{ordem[i]};
        double fimGrupo = iv[ordem[i]].second;
        int j = i + 1;
        // A cluster grows while the next start is before the furthest end so far; an interval
        // starting exactly where the cluster ends begins a new one.
        while (j < ordem.size() && iv[ordem[j]].first < fimGrupo) {
            grupo << ordem[j];
            fimGrupo = std::max(fimGrupo, iv[ordem[j]].second);
            ++j;
        }
        QList<double> faixaLivre;
        for (int k : grupo) {
            // Greedy lanes: the first lane whose last end is at or before this start is reused,
            // otherwise a new lane opens. For 0-10, 5-15 and 12-20, all three form one cluster;
            // the first takes lane 0, the second lane 1, the third lane 0 again, and all report 2
            // lanes.
            int f = 0;
            while (f < faixaLivre.size() && faixaLivre[f] > iv[k].first)
                ++f;
            if (f == faixaLivre.size())
                faixaLivre << iv[k].second;
            else
                faixaLivre[f] = iv[k].second;
            r[k].faixa = f;
        }
        for (int k : grupo) {
            // The lane count is only known once the whole cluster is placed, hence this second
            // pass.
            r[k].faixas = int(faixaLivre.size());
            r[k].grupo = grupos;
        }
        ++grupos;
        i = j;
    }
    return r;
}

QList<QPair<int, int>> pares(const QList<Faixa> &f)
{
    QList<QPair<int, int>> r;
    for (const Faixa &x : f)
        r << qMakePair(x.faixa, x.faixas);
    return r;
}

QList<Faixa> faixasDasCaixas(const Geometria &g, const QList<ConsultaAgenda::Item> &itens)
{
    // Each day on a stretch of its own, far from the others.
    QList<QPair<double, double>> iv;
    for (int k = 0; k < itens.size(); ++k) {
        const QRectF r = g.retangulo(itens[k]);
        // Days are placed 1e7 apart so boxes on different days never join one cluster; an item not
        // shown gets a zero-length interval at its own negative offset, so it sits alone in one
        // lane.
        const double dia = r.isEmpty() ? -1 - k : double(g.primeiro.daysTo(itens[k].inicio.date()));
        const double base = dia * 1e7;
        // The drawn edges are used, not the times, so short items stretched to alturaMinima count
        // as overlapping whenever their boxes do.
        iv << (r.isEmpty() ? qMakePair(base, base) : qMakePair(base + r.top(), base + r.bottom()));
    }
    return faixasDeIntervalos(iv);
}

QString linhaDoItem(const ConsultaAgenda::Item &it)
{
    return it.inicio.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + it.titulo;
}

} // namespace

QList<QPair<int, int>> Faixas(const QList<ConsultaAgenda::Item> &itens)
{
    QList<QPair<double, double>> iv;
    for (const ConsultaAgenda::Item &i : itens)
        iv << qMakePair(double(i.inicio.toSecsSinceEpoch()), double(i.fim.toSecsSinceEpoch()));
    return pares(faixasDeIntervalos(iv));
}

QList<QPair<int, int>> Faixas(const Geometria &g, const QList<ConsultaAgenda::Item> &itens)
{
    return pares(faixasDasCaixas(g, itens));
}

Disposicao Dispor(const Geometria &g, const QList<ConsultaAgenda::Item> &itens)
{
    Disposicao d;
    d.caixas.resize(itens.size());
    const QList<Faixa> faixas = faixasDasCaixas(g, itens);
    // cabem is how many lanes at least larguraMinima wide fit in a column, never less than one; a
    // zero larguraMinima means no limit.
    const int cabem = g.larguraMinima > 0 ? std::max(1, int(g.coluna(0).width() / g.larguraMinima)) : INT_MAX;
    QHash<int, int> maisDoGrupo;
    QList<int> ordem(itens.size());
    for (int k = 0; k < itens.size(); ++k)
        ordem[k] = k;
    // Items are taken in start order so each "+N" box begins at the earliest of its items and
    // lists them by time.
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return itens[a].inicio < itens[b].inicio; });
    for (int k : ordem) {
        const Faixa &f = faixas[k];
        if (g.retangulo(itens[k]).isEmpty())
            continue;
        if (f.faixas <= cabem) {
            d.caixas[k] = g.retangulo(itens[k], f.faixa, f.faixas);
        } else if (f.faixa < cabem - 1) {
            d.caixas[k] = g.retangulo(itens[k], f.faixa, cabem);
        } else {
            // The rest of the group: one box in the last lane, from the first to the last of them.
            auto it = maisDoGrupo.find(f.grupo);
            if (it == maisDoGrupo.end()) {
                it = maisDoGrupo.insert(f.grupo, int(d.mais.size()));
                d.mais.append(Disposicao::Mais{});
            }
            Disposicao::Mais &m = d.mais[*it];
            const QRectF r = g.retangulo(itens[k], cabem - 1, cabem);
            m.caixa = m.itens.isEmpty() ? r : m.caixa.united(r);
            // A folded item's own entry in caixas stays empty, so a click there reaches the "+N"
            // box instead.
            m.itens << k;
        }
    }
    // A "+N" box grows down its lane while it is free, to list its orders; at
    // the end of the day it grows up instead.
    const double linha = std::max(1.0, g.alturaMinima - 4);
    for (Disposicao::Mais &m : d.mais) {
        const double desejada = (m.itens.size() + 1) * linha + 4;
        if (m.caixa.height() >= desejada)
            continue;
        const QRectF c0 = g.coluna(0);
        double abaixo = c0.bottom(), acima = c0.top();
        const auto barra = [&](const QRectF &c) {
            // Only boxes overlapping horizontally by more than half a unit limit growth, and the
            // box itself is skipped by address; the nearest box below and the nearest above set
            // how far it may grow.
            if (c.isEmpty() || &c == &m.caixa || c.left() >= m.caixa.right() - 0.5 || c.right() <= m.caixa.left() + 0.5)
                return;
            if (c.top() >= m.caixa.bottom() - 0.5)
                abaixo = std::min(abaixo, c.top());
            else if (c.bottom() <= m.caixa.top() + 0.5)
                acima = std::max(acima, c.bottom());
        };
        for (const QRectF &c : d.caixas)
            barra(c);
        for (const Disposicao::Mais &outra : d.mais)
            barra(outra.caixa);
        // The bottom only moves down, up to the nearest box below; if that leaves it short, the
        // top moves up toward the nearest box above, so the box may still end shorter than wanted.
        m.caixa.setBottom(std::max(m.caixa.bottom(), std::min(m.caixa.top() + desejada, abaixo)));
        if (m.caixa.height() < desejada)
            m.caixa.setTop(std::max(acima, m.caixa.bottom() - desejada));
    }
    return d;
}

QStringList ListaMais(const Disposicao &d, const QList<ConsultaAgenda::Item> &itens)
{
    QStringList out;
    for (const Disposicao::Mais &m : d.mais) {
        // The first listed item is the earliest, since Dispor fills each box in start order.
        const ConsultaAgenda::Item &primeiro = itens[m.itens.first()];
        out << QStringLiteral("+%1 em %2:").arg(m.itens.size()).arg(primeiro.inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        for (int k : m.itens)
            out << QStringLiteral("    ") + linhaDoItem(itens[k]) + QStringLiteral("  (Nº %1)").arg(itens[k].idPedido);
    }
    return out;
}

void Desenhar(QPainter &p, const Geometria &g, const QList<ConsultaAgenda::Item> &itens, int selecionado)
{
    p.save();
    p.fillRect(g.area, Qt::white);
    QFont fonte = p.font();
    // Font sizes and pen widths scale with the header height, taking 22 as the unit, and fonts
    // never go below 6 pixels.
    const double escala = g.alturaCabecalho / 22.0;
    fonte.setPixelSize(std::max(6, int(11 * escala)));
    fonte.setBold(true);
    p.setFont(fonte);
    const QRectF titulo(g.area.left(), g.area.top(), g.area.width(), g.alturaTitulo);
    p.fillRect(titulo, QColor(0x1f, 0x3d, 0x7a));
    p.setPen(Qt::white);
    p.drawText(titulo, Qt::AlignCenter, QStringLiteral(" AGENDA DE ENTREGAS"));

    const QStringList cab = ConsultaAgenda::Cabecalhos(g.primeiro, g.dias);
    const QDate hoje = QDate::currentDate();
    for (int d = 0; d < g.dias; ++d) {
        const QRectF c = g.coluna(d);
        const QRectF h(c.left(), c.top() - g.alturaCabecalho, c.width(), g.alturaCabecalho);
        p.fillRect(h, g.primeiro.addDays(d) == hoje ? QColor(0xff, 0xe0, 0x99) : QColor(0xe4, 0xe8, 0xf0));
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawRect(h);
        p.setPen(Qt::black);
        p.drawText(h, Qt::AlignCenter, cab.value(d));
        // ISO weekdays 6 and 7 are Saturday and Sunday; their columns are shaded first, so grid
        // lines and items are drawn over the shading.
        const int dow = g.primeiro.addDays(d).dayOfWeek();
        if (dow == 7 || dow == 6)
            p.fillRect(c, QColor(0xf6, 0xf6, 0xf6));
    }
    // Hour ruler and quarter-hour lines.
    fonte.setBold(false);
    fonte.setPixelSize(std::max(6, int(10 * escala)));
    p.setFont(fonte);
    const QRectF c0 = g.coluna(0);
    const double direita = g.area.right();
    for (int h = g.horaInicial; h <= g.horaFinal; ++h) {
        // Each hour gets a darker line that also crosses the ruler and three lighter quarter lines
        // across the columns only; the final hour gets just its hour line and no label.
        for (int q = 0; q < 4 && (h < g.horaFinal || q == 0); ++q) {
            const double y = c0.top() + c0.height() * ((h - g.horaInicial) * 60 + q * 15) / ((g.horaFinal - g.horaInicial) * 60.0);
            p.setPen(q == 0 ? QColor(0xa0, 0xa0, 0xa0) : QColor(0xe2, 0xe2, 0xe2));
            p.drawLine(QPointF(q == 0 ? g.area.left() : c0.left(), y), QPointF(direita, y));
            if (q == 0 && h < g.horaFinal) {
                p.setPen(Qt::black);
                p.drawText(QRectF(g.area.left(), y, g.larguraHoras - 4, 16 * escala), Qt::AlignRight | Qt::AlignTop,
                           QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
            }
        }
    }
    p.setPen(QColor(0x90, 0x90, 0x90));
    for (int d = 0; d <= g.dias; ++d) {
        // One more line than there are days closes the last column at the area's right edge.
        const double x = d < g.dias ? g.coluna(d).left() : g.area.right();
        p.drawLine(QPointF(x, c0.top() - g.alturaCabecalho), QPointF(x, c0.bottom()));
    }

    const Disposicao d = Dispor(g, itens);
    for (int i = 0; i < itens.size(); ++i) {
        const ConsultaAgenda::Item &it = itens[i];
        if (d.caixas[i].isEmpty())
            continue;
        const QRectF r = d.caixas[i].adjusted(1, 0, -1, 0);
        const QColor cor = ConsultaAgenda::CorStatus(it.status).value_or(ConsultaAgenda::CorPadrao());
        p.fillRect(r, cor);
        // The selected index gets the thicker border.
        p.setPen(QPen(Qt::black, i == selecionado ? 2.5 * escala : 0.8 * escala));
        p.drawRect(r);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(linhaDoItem(it), Qt::ElideRight, int(r.width() - 5)));
    }
    // "+N" boxes: the count, then as many of their orders as the box holds.
    const double linha = p.fontMetrics().height();
    for (const Disposicao::Mais &m : d.mais) {
        const QRectF r = m.caixa.adjusted(1, 0, -1, 0);
        p.fillRect(r, QColor(0xff, 0xff, 0xe0));
        p.setPen(QPen(Qt::black, 0.8 * escala));
        p.drawRect(r);
        // As many text lines as fit, at least one; when the count and names overflow, the last
        // kept line becomes an ellipsis, or gets one appended if the count is the only line. Five
        // items with room for 3 lines show "+5", the first item and "…".
        const int cabem = std::max(1, int((r.height() - 2) / linha));
        QStringList linhas{QStringLiteral("+%1").arg(m.itens.size())};
        for (int k : m.itens)
            linhas << linhaDoItem(itens[k]);
        if (linhas.size() > cabem) {
            linhas = linhas.mid(0, cabem);
            linhas.last() = linhas.size() == 1 ? linhas.last() + QStringLiteral(" …") : QStringLiteral("…");
        }
        for (int l = 0; l < linhas.size(); ++l) {
            QFont f = fonte;
            f.setBold(l == 0);
            p.setFont(f);
            const QRectF lr(r.left() + 3, r.top() + 1 + l * linha, r.width() - 5, linha);
            p.drawText(lr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       p.fontMetrics().elidedText(linhas[l], Qt::ElideRight, int(lr.width())));
        }
        p.setFont(fonte);
    }
    p.restore();
}

QPair<int, int> HorasImpressao(const QDate &primeiro, int dias, const QList<ConsultaAgenda::Item> &itens)
{
    // The shop day from 7 to 19 is the minimum; an item on a shown day widens it to its start hour
    // and to its end rounded up to the next hour, or 24 when it ends after midnight, so an item
    // ending at 19:10 makes the last hour 20.
    int ini = 7, fim = 19;
    for (const ConsultaAgenda::Item &i : itens) {
        const int d = int(primeiro.daysTo(i.inicio.date()));
        if (d < 0 || d >= dias)
            continue;
        ini = std::min(ini, i.inicio.time().hour());
        fim = std::max(fim, i.fim.date() > i.inicio.date() ? 24 : i.fim.time().hour() + (i.fim.time().minute() ? 1 : 0));
    }
    return {ini, std::min(24, fim)};
}

} // namespace Planejador

TDBPlanner::TDBPlanner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBPlanner"));
    m_geo.primeiro = QDate::currentDate();
    setMinimumSize(400, 300);
}

void TDBPlanner::setPeriodo(const QDate &primeiro, int dias)
{
    m_geo.primeiro = primeiro;
    m_geo.dias = dias;
    update();
}

void TDBPlanner::setItens(const QList<ConsultaAgenda::Item> &itens)
{
    m_itens = itens;
    // Indices refer to the list, so a new list clears the selection.
    m_selecionado = -1;
    update();
}

Planejador::Geometria TDBPlanner::geometria() const
{
    Planejador::Geometria g = m_geo;
    // Built fresh from the widget's size and font on each call, so resizing or a font change needs
    // no extra state.
    g.area = QRectF(rect());
    // The shop's hours, widened to every item of the days shown.
    const QPair<int, int> horas = Planejador::HorasImpressao(g.primeiro, g.dias, m_itens);
    g.horaInicial = horas.first;
    g.horaFinal = horas.second;
    // A box holds one text line plus 4 of padding.
    g.alturaMinima = fontMetrics().height() + 4;
    // Room for the time and the start of a name.
    g.larguraMinima = fontMetrics().horizontalAdvance(QStringLiteral("00:00 ")) + fontMetrics().averageCharWidth() * 10 + 8;
    return g;
}

void TDBPlanner::selecionar(int indice)
{
    m_selecionado = indice;
    update();
}

int TDBPlanner::itemEm(const QPointF &ponto) const
{
    // The layout is recomputed exactly as for painting, so the box found is the one the user sees;
    // the index returned is into the item list.
    const Planejador::Disposicao d = Planejador::Dispor(geometria(), m_itens);
    for (int i = 0; i < d.caixas.size(); ++i)
        if (d.caixas[i].contains(ponto))
            return i;
    return -1;
}

int TDBPlanner::maisEm(const QPointF &ponto) const
{
    const Planejador::Disposicao d = Planejador::Dispor(geometria(), m_itens);
    for (int i = 0; i < d.mais.size(); ++i)
        if (d.mais[i].caixa.contains(ponto))
            return i;
    return -1;
}

void TDBPlanner::listarMais(int indice, const QPoint &onde)
{
    const Planejador::Disposicao d = Planejador::Dispor(geometria(), m_itens);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuMais"));
    // The menu is deleted when it closes, so opening one per click does not accumulate menus.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An index out of range gives an empty Mais, and then the menu has no entries.
    for (int k : d.mais.value(indice).itens) {
        const ConsultaAgenda::Item &it = m_itens[k];
        menu->addAction(it.inicio.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + it.titulo
                            + QStringLiteral("  (Nº %1)").arg(it.idPedido),
                        this, [this, k] {
                            selecionar(k);
                            emit itemSelecionado(k);
                        });
    }
    // onde is in widget coordinates and is mapped to the screen for the popup.
    menu->popup(mapToGlobal(onde));
}

void TDBPlanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Planejador::Desenhar(p, geometria(), m_itens, m_selecionado);
}

void TDBPlanner::mousePressEvent(QMouseEvent *event)
{
    // Item boxes are tried before "+N" boxes.
    const int i = itemEm(event->position());
    if (i >= 0) {
        selecionar(i);
        emit itemSelecionado(i);
    } else if (const int m = maisEm(event->position()); m >= 0) {
        listarMais(m, event->position().toPoint());
    }
}

void TDBPlanner::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on a "+N" box does nothing; only item boxes emit.
    const int i = itemEm(event->position());
    if (i >= 0)
        emit itemDuploClique(i);
}

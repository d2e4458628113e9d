#include "orders/agenda/planejador.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace Planejador {

QRectF Geometria::coluna(int dia) const
{
    const double largura = (area.width() - larguraHoras) / std::max(1, dias);
    const double topo = area.top() + alturaTitulo + alturaCabecalho;
    return QRectF(area.left() + larguraHoras + dia * largura, topo, largura, area.bottom() - topo);
}

double Geometria::y(const QTime &hora) const
{
    const QRectF c = coluna(0);
    const double minutos = hora.hour() * 60 + hora.minute() - horaInicial * 60;
    return c.top() + c.height() * minutos / ((horaFinal - horaInicial) * 60.0);
}

QRectF Geometria::retangulo(const ConsultaAgenda::Item &item, int faixa, int faixas) const
{
    const int dia = int(primeiro.daysTo(item.inicio.date()));
    if (dia < 0 || dia >= dias)
        return {};
    const QRectF c = coluna(dia);
    double topo = y(item.inicio.time());
    // An item ending after midnight is cut at the day's end.
    const double base = item.fim.date() > item.inicio.date() ? c.bottom() : y(item.fim.time());
    const double altura = std::min(c.height(), std::max(base - topo, alturaMinima));
    topo = std::min(topo, c.bottom() - altura);
    const double largura = c.width() / std::max(1, faixas);
    return QRectF(c.left() + faixa * largura, topo, largura, altura);
}

namespace {

// Lanes of intervals: clusters of intervals overlapping one another, lanes
// taken greedily in each, every member of a cluster told the cluster's lane count.
QList<QPair<int, int>> faixasDeIntervalos(const QList<QPair<double, double>> &iv)
{
    QList<QPair<int, int>> r(iv.size(), {0, 1});
    QList<int> ordem(iv.size());
    for (int i = 0; i < iv.size(); ++i)
        ordem[i] = i;
    std::stable_sort(ordem.begin(), ordem.end(), [&iv](int a, int b) { return iv[a].first < iv[b].first; });
    int i = 0;
    while (i < ordem.size()) {
        QList<int> grupo{ordem[i]};
        double fimGrupo = iv[ordem[i]].second;
        int j = i + 1;
        while (j < ordem.size() && iv[ordem[j]].first < fimGrupo) {
            grupo << ordem[j];
            fimGrupo = std::max(fimGrupo, iv[ordem[j]].second);
            ++j;
        }
        QList<double> faixaLivre;
        for (int k : grupo) {
            int f = 0;
            while (f < faixaLivre.size() && faixaLivre[f] > iv[k].first)
                ++f;
            if (f == faixaLivre.size())
                faixaLivre << iv[k].second;
            else
                faixaLivre[f] = iv[k].second;
            r[k].first = f;
        }
        for (int k : grupo)
            r[k].second = int(faixaLivre.size());
        i = j;
    }
    return r;
}

} // namespace

QList<QPair<int, int>> Faixas(const QList<ConsultaAgenda::Item> &itens)
{
    QList<QPair<double, double>> iv;
    for (const ConsultaAgenda::Item &i : itens)
        iv << qMakePair(double(i.inicio.toSecsSinceEpoch()), double(i.fim.toSecsSinceEpoch()));
    return faixasDeIntervalos(iv);
}

QList<QPair<int, int>> Faixas(const Geometria &g, const QList<ConsultaAgenda::Item> &itens)
{
    // Each day on a stretch of its own, far from the others.
    QList<QPair<double, double>> iv;
    for (int k = 0; k < itens.size(); ++k) {
        const QRectF r = g.retangulo(itens[k]);
        const double dia = r.isEmpty() ? -1 - k : double(g.primeiro.daysTo(itens[k].inicio.date()));
        const double base = dia * 1e7;
        iv << (r.isEmpty() ? qMakePair(base, base) : qMakePair(base + r.top(), base + r.bottom()));
    }
    return faixasDeIntervalos(iv);
}

void Desenhar(QPainter &p, const Geometria &g, const QList<ConsultaAgenda::Item> &itens, int selecionado)
{
    p.save();
    p.fillRect(g.area, Qt::white);
    QFont fonte = p.font();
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
        const double x = d < g.dias ? g.coluna(d).left() : g.area.right();
        p.drawLine(QPointF(x, c0.top() - g.alturaCabecalho), QPointF(x, c0.bottom()));
    }

    const QList<QPair<int, int>> faixas = Faixas(g, itens);
    for (int i = 0; i < itens.size(); ++i) {
        const ConsultaAgenda::Item &it = itens[i];
        const QRectF r = g.retangulo(it, faixas[i].first, faixas[i].second).adjusted(1, 0, -1, 0);
        if (r.isEmpty())
            continue;
        const QColor cor = ConsultaAgenda::CorStatus(it.status).value_or(ConsultaAgenda::CorPadrao());
        p.fillRect(r, cor);
        p.setPen(QPen(Qt::black, i == selecionado ? 2.5 * escala : 0.8 * escala));
        p.drawRect(r);
        p.setPen(Qt::black);
        const QString texto = it.inicio.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + it.titulo;
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(texto, Qt::ElideRight, int(r.width() - 5)));
    }
    p.restore();
}

QPair<int, int> HorasImpressao(const QDate &primeiro, int dias, const QList<ConsultaAgenda::Item> &itens)
{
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
    m_selecionado = -1;
    update();
}

Planejador::Geometria TDBPlanner::geometria() const
{
    Planejador::Geometria g = m_geo;
    g.area = QRectF(rect());
    // The shop's hours, widened to every item of the days shown.
    const QPair<int, int> horas = Planejador::HorasImpressao(g.primeiro, g.dias, m_itens);
    g.horaInicial = horas.first;
    g.horaFinal = horas.second;
    g.alturaMinima = fontMetrics().height() + 4;
    return g;
}

void TDBPlanner::selecionar(int indice)
{
    m_selecionado = indice;
    update();
}

int TDBPlanner::itemEm(const QPointF &ponto) const
{
    const Planejador::Geometria g = geometria();
    const QList<QPair<int, int>> faixas = Planejador::Faixas(g, m_itens);
    for (int i = 0; i < m_itens.size(); ++i)
        if (g.retangulo(m_itens[i], faixas[i].first, faixas[i].second).contains(ponto))
            return i;
    return -1;
}

void TDBPlanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Planejador::Desenhar(p, geometria(), m_itens, m_selecionado);
}

void TDBPlanner::mousePressEvent(QMouseEvent *event)
{
    const int i = itemEm(event->position());
    if (i >= 0) {
        selecionar(i);
        emit itemSelecionado(i);
    }
}

void TDBPlanner::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int i = itemEm(event->position());
    if (i >= 0)
        emit itemDuploClique(i);
}

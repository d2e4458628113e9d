/*
 * Lays out a page for graphic mode as plain geometry, then paints it. MontarPaginaGrafica converts
 * the page's texts, rules and pictures into rectangles, lines and points on a canvas 640 units
 * wide, with rows of 12 units and a column count set by the default font. DesenharPaginaGrafica
 * fills the canvas white and draws an optional frame, then pictures, texts and rules in that
 * order. It asks `continuar` before each item.
 */
#include "printing/textmode/txtprint_graphic.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int Largura = 640;
constexpr int AlturaLinha = 12;

QFont fonteDaPagina(TFastFont f)
{
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    fonte.setPixelSize(18);
    fonte.setBold(f.testFlag(Bold));
    fonte.setItalic(f.testFlag(Italic));
    fonte.setUnderline(f.testFlag(Underline));
    return fonte;
}

} // namespace

PaginaGrafica MontarPaginaGrafica(const TDocument &doc, const TPage &page, const ParametrosGraficos &p)
{
    PaginaGrafica g;
    const TFastFont padrao = doc.DefaultFont;
    // For example, the normal 81 columns give cells 640/81 ≈ 7.90 units wide.
    g.colunas = padrao.testFlag(DobleWide) ? 42 : padrao.testFlag(Compress) ? 136 : 81;
    g.celula = double(Largura) / g.colunas;
    const double cw = g.celula;
    const int margem = p.preview ? 9 : 0;
    const int topo = p.margemTopo + margem;
    const int extra = p.preview ? 18 : 0;
    // An 11-inch page gives (66 − 2) × 12 = 768 units of height, plus 18 in preview.
    g.tamanho = QSize(qRound(g.colunas * cw) + extra,
                      (int(p.alturaPolegadas * 6) - 2) * AlturaLinha + extra);
    g.moldura = p.preview;

    // Column c spans c·cw to (c+1)·cw and line n spans the 12 units starting at (n−1)·12, so rules
    // run through the middle of their cells.
    auto yMeio = [&](int linha) { return qRound(double((linha - 1) * AlturaLinha + topo + 6)); };
    auto xMeio = [&](int col) { return margem + qRound(col * cw + cw / 2); };

    if (p.comImagens) {
        for (const auto &img : page.Images) {
            const int y = qRound(AlturaLinha * img->Line + p.margemTopo) + margem + (p.preview ? 1 : 0);
            g.imagens.append({QPoint(margem + qRound(cw * img->Col), y), &img->Picture});
        }
    }

    for (const TWrittenText &t : page.WrittenText) {
        if (t.Line > p.linhas)
            continue;
        const int n = int(t.Text.size());
        const double x1 = t.Col * cw;
        double x2;
        // Double-wide text on a normal page takes 640/42 per character, and condensed text on a
        // normal page takes 640/140; otherwise each character fills one cell.
        if (t.Font.testFlag(DobleWide) && !padrao.testFlag(DobleWide))
            x2 = x1 + n * double(Largura) / 42;
        else if (t.Font.testFlag(Compress) && !padrao.testFlag(Compress))
            x2 = x1 + n * double(Largura) / 140;
        else
            x2 = (t.Col + n) * cw;
        // The box reaches one unit above and one below its row.
        const int y1 = qRound(double((t.Line - 1) * AlturaLinha + topo)) - 1;
        const int y2 = qRound(double(t.Line * AlturaLinha + topo)) + 1;
        const int l = margem + qRound(x1), r = margem + qRound(x2);
        g.textos.append({QRect(QPoint(l, y1), QPoint(r - 1, y2 - 1)), t.Text, t.Font});
    }

    for (const TVerticalLine &v : page.VerticalLines) {
        // Verticals beyond the last column are skipped, and their lower end is cut off at the
        // printer's line count.
        if (v.Col > g.colunas)
            continue;
        const int x = xMeio(v.Col);
        const int y1 = yMeio(v.Line1), y2 = yMeio(std::min(v.Line2, p.linhas));
        if (v.Kind == TLineType::ltDouble) {
            g.linhas.append(QLine(x - 1, y1, x - 1, y2));
            g.linhas.append(QLine(x + 1, y1, x + 1, y2));
        } else {
            g.linhas.append(QLine(x, y1, x, y2));
        }
    }

    for (const THorizontalLine &h : page.HorizontalLines) {
        if (h.Line > p.linhas)
            continue;
        // Col2 is clamped to the column count, so a rule running past the edge stops at the last
        // column.
        const int x1 = xMeio(h.Col1), x2 = xMeio(std::min(h.Col2, g.colunas));
        const int y = yMeio(h.Line);
        if (h.Kind == TLineType::ltDouble) {
            g.linhas.append(QLine(x1, y - 1, x2, y - 1));
            g.linhas.append(QLine(x1, y + 1, x2, y + 1));
        } else {
            g.linhas.append(QLine(x1, y, x2, y));
        }
    }
    return g;
}

void DesenharPaginaGrafica(QPainter &painter, const PaginaGrafica &pagina,
                           const std::function<bool()> &continuar)
{
    // A null `continuar` never stops the drawing.
    auto segue = [&] { return !continuar || continuar(); };
    const QRect todo(QPoint(0, 0), pagina.tamanho);
    painter.fillRect(todo, Qt::white);
    if (pagina.moldura) {
        // Width 0 is Qt's cosmetic pen, one device pixel wide whatever the scale.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(todo.adjusted(0, 0, -1, -1));
    }
    for (const ImagemGrafica &img : pagina.imagens) {
        if (!segue())
            return;
        painter.drawPicture(img.origem, *img.picture);
    }
    painter.setPen(QPen(Qt::black, 0));
    for (const TextoGrafico &t : pagina.textos) {
        if (!segue())
            return;
        const QFont fonte = fonteDaPagina(t.fonte);
        const QFontMetricsF fm(fonte);
        // The natural size of the text in a fixed-pitch font is scaled to exactly fill its box;
        // the max with 1.0 avoids dividing by zero for empty text.
        const double natW = std::max(1.0, t.texto.size() * fm.horizontalAdvance(QLatin1Char('X')));
        const double natH = std::max(1.0, fm.height());
        painter.save();
        painter.setFont(fonte);
        painter.translate(t.alvo.topLeft());
        painter.scale((t.alvo.width()) / natW, (t.alvo.height()) / natH);
        painter.drawText(QPointF(0, fm.ascent()), t.texto);
        painter.restore();
    }
    // Rules are drawn without antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QLine &l : pagina.linhas) {
        if (!segue())
            return;
        painter.drawLine(l);
    }
}

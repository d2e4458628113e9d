/*
 * Paints a SimboloBarras in component pixels. DesenharCodigoBarras encodes the text, scales the
 * component box to a target rectangle and hands over to CriaBarras. CriaBarras fills the
 * background, draws each black module as a rectangle and places the legend pieces. Both size the
 * box with LarguraBarras.
 */
#include "printing/barcode/barcodepainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// A point size means the same pixels on a 600-dpi printer as on the screen.
QFont fonteEmPixels(QFont f)
{
    // A font set in pixels reports no point size and passes unchanged; otherwise points become
    // pixels at 96 per inch, 9 pt giving 12 px, so the legend scales with the bars on any device.
    if (f.pointSizeF() > 0)
        f.setPixelSize(qMax(1, qRound(f.pointSizeF() * 96.0 / 72.0)));
    return f;
}

int xLegenda(const ParteLegenda &parte, const SimboloBarras &s, const GeometriaBarras &g)
{
    switch (parte.ancora) {
    case ParteLegenda::PosicaoLegenda:
        return g.legendaPos;
    case ParteLegenda::Modulo:
        return g.esquerda + (parte.modulo - 1) * g.largura + parte.deslocamento;
    case ParteLegenda::Fim:
        return g.esquerda + int(s.modulos.size()) * g.largura + parte.deslocamento;
    case ParteLegenda::Margem:
        return g.esquerda + parte.deslocamento;
    }
    return g.legendaPos;
}

} // namespace

int LarguraBarras(const SimboloBarras &simbolo, const GeometriaBarras &g)
{
    return 2 * g.esquerda + int(simbolo.modulos.size()) * qMax(1, g.largura);
}

int CriaBarras(QPainter &p, const SimboloBarras &s, const GeometriaBarras &geometria)
{
    GeometriaBarras g = geometria;
    g.largura = qMax(1, g.largura);
    const int largura = LarguraBarras(s, g);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // At least 2000 pixels wide, so the widget stays white past the symbol; DesenharCodigoBarras
    // clips this fill to the component's box.
    p.fillRect(QRect(0, 0, qMax(2000, largura), g.alturaComponente), Qt::white);
    int x = g.esquerda;
    for (int m = 0; m < s.modulos.size(); ++m, x += g.largura) {
        if (s.modulos.at(m) != QLatin1Char('1'))
            continue;
        // Guard modules reach 12 pixels below the other bars; a bar whose bottom is not below
        // Superior is skipped.
        const int fundo = s.guardas.value(m) ? g.altura + 12 : g.altura;
        if (fundo > g.superior)
            p.fillRect(QRect(x, g.superior, g.largura, fundo - g.superior), Qt::black);
    }
    if (g.legenda) {
        const QFont fonte = fonteEmPixels(g.fonte);
        p.setFont(fonte);
        p.setPen(Qt::black);
        // Baseline at altura plus the ascent puts the top of the text at the bottom of the
        // ordinary bars.
        const int linhaBase = g.altura + QFontMetrics(fonte).ascent();
        for (const ParteLegenda &parte : s.legenda)
            p.drawText(QPoint(xLegenda(parte, s, g), linhaBase), parte.texto);
    }
    p.restore();
    return largura;
}

QSize TamanhoCodigoBarras(TBarCodeTipo tipo, const QString &texto, const GeometriaBarras &g)
{
    return QSize(LarguraBarras(CodificarBarras(tipo, texto), g), g.alturaComponente);
}

void DesenharCodigoBarras(QPainter &p, const QRectF &destino, TBarCodeTipo tipo, const QString &texto,
                          const GeometriaBarras &g)
{
    const SimboloBarras s = CodificarBarras(tipo, texto);
    const int largura = LarguraBarras(s, g);
    if (largura <= 0 || g.alturaComponente <= 0 || destino.isEmpty())
        return;
    // The smaller ratio keeps proportions: a 200 x 75 component in a 100 x 100 target is drawn at
    // 0.5.
    const qreal escala = qMin(destino.width() / largura, destino.height() / g.alturaComponente);
    p.save();
    p.setClipRect(QRectF(destino.topLeft(), QSizeF(largura * escala, g.alturaComponente * escala)),
                  Qt::IntersectClip);
    p.translate(destino.topLeft());
    p.scale(escala, escala);
    CriaBarras(p, s, g);
    p.restore();
}

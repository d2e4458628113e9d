/*
 * Builds the address-label report for the customer list. It takes the sheet from
 * FiltroClientes::Folha and lays the page out as columns of labels, then fills one detail band,
 * one label high, with a fixed text or a bound field for each position from
 * FiltroClientes::Posicoes. Last, it trims the widths so that texts sharing a line do not overlap.
 */
#include "registers/listaclientes/etiquetasclientes.h"

#include "registers/listaclientes/filtroclientes.h"

using namespace Report;

ReportLayout TQREtiquetas(bool carta, int T, int L, int quantidade)
{
    const FiltroClientes::FolhaEtiquetas f = FiltroClientes::Folha(carta);
    // The title carries the row count, e.g. "Etiquetas A4 (42)" for 42 rows.
    ReportLayout rep(f.titulo + QStringLiteral(" (") + QString::number(quantidade) + QLatin1Char(')'));
    rep.printIfEmpty = false;
    rep.page.paperSize = f.papel;
    rep.page.margins = f.margens;
    rep.page.columns = f.colunas;
    rep.page.columnGap = f.espaco;

    // The band is exactly one label tall (25.4 mm on both sheets), so each row fills one label.
    Band &det = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), f.etiqueta.height());
    const Font fonte{8};
    // 17 report pixels is about 4.5 mm, one text line at size 8.
    const double altura = PixelsParaMm(17);
    for (const FiltroClientes::PosicaoEtiqueta &p : FiltroClientes::Posicoes(T, L, carta)) {
        const double x = PixelsParaMm(p.pos.x()), y = PixelsParaMm(p.pos.y());
        // Each text runs to the label's right edge unless the next one on its line stops it.
        double largura = f.etiqueta.width() - x;
        // The right-aligned text (qrdbUF) gets a fixed 24 px, about 6.35 mm, box that starts at x.
        if (p.direita)
            largura = PixelsParaMm(24);
        // When x lies past the label's width, the width is held at 1 mm so the rectangle never has
        // zero or negative width.
        const QRectF r(x, y, std::max(1.0, largura), altura);
        if (p.campo.isEmpty())
            det.addLabel(p.nome, p.texto, r, fonte);
        else
            det.addField(p.nome, p.campo, r, fonte, p.direita ? Align::Right : Align::Left);
    }
    // Texts sharing a line are cut where the next one starts.
    auto cortar = [&det](const char *nome, const char *seguinte) {
        Element *a = det.element(QLatin1String(nome));
        Element *b = det.element(QLatin1String(seguinte));
        // A text is only cut by one that starts to its right. The right edge is set 0.3 mm before
        // the next text's left edge.
        if (a && b && b->rect.left() > a->rect.left())
            a->rect.setRight(b->rect.left() - 0.3);
    };
    // The chain follows the third line from left to right. qrdbBairro is never cut and runs to the
    // label's edge.
    cortar("qrlNumero", "qrdbEndNumero");
    cortar("qrdbEndNumero", "qrdbEndComplemento");
    cortar("qrdbEndComplemento", "qrlSeparador");
    cortar("qrlSeparador", "qrdbBairro");
    // The fourth line: CEP stops at the city and the city stops at UF.
    cortar("qrdbCEP", "qrdbCidade");
    cortar("qrdbCidade", "qrdbUF");
    return rep;
}

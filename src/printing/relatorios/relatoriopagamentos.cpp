/*
 * Lays out the payments list and prints a caller's already open data set through it. TReportPagDev
 * builds a header with the title, a filter line and column headings. It adds a one-line detail
 * band per payment, a summary with a count and two totals, and the shared footer.
 * ImprimirRelatorioPagamentos feeds the caller's data set into that layout, builds the document
 * and passes it to MostrarRelatorio. The data set is neither opened nor closed here, so its
 * position and state stay with the caller.
 */
#include "printing/relatorios/relatoriopagamentos.h"

#include "platform/dataset/dataset.h"
#include "printing/relatorios/relatoriopedidos.h"

using namespace Report;

ReportLayout TReportPagDev(const DadosEmpresa &empresa, const QString &status, const QString &periodo)
{
    constexpr double L = 180;
    ReportLayout rep(QStringLiteral("Pagamentos"));
    rep.page.margins = QMarginsF(15, 15, 15, 15);
    rep.page.firstPageHeader = true;
    rep.page.lastPageFooter = true;
    const Font rotulo{7, true};
    const Font valor{8};

    Band &cab = rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 40);
    // An 8-high frame is drawn across the top before the helper adds the title text inside that
    // area.
    cab.addFrame(QStringLiteral("qrsTitulo"), {0, 0, L, 8});
    // topo is the y just below the title block. The filter row sits there, the column headings 6
    // lower, the rule 4.5 under them and the band ends 1 unit past the rule. If the helper
    // returned 10, headings sit at 16, the rule at 20.5 and the band is 21.5 high.
    const double topo = AdicionarCabecalhoLista(cab, L, QStringLiteral("qrlTitulo"), QStringLiteral("RELATÓRIO DE PAGAMENTOS"),
                                                empresa.nomeFantasia);
    cab.addLabel(QStringLiteral("qrlFiltro"), QStringLiteral("Filtro:"), {0, topo, 12, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlFiltroTexto"), QStringLiteral("Tipo de Pagamento"), {12, topo, 40, 4}, valor);
    cab.addLabel(QStringLiteral("qrlRotuloStatus"), QStringLiteral("Status:"), {55, topo, 12, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlStatus"), status, {67, topo, 35, 4}, valor);
    cab.addLabel(QStringLiteral("qrlRotuloPeriodo"), QStringLiteral("Período:"), {105, topo, 14, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlPeriodo"), periodo, {119, topo, 61, 4}, valor);
    const double y = topo + 6;
    // Heading x positions and widths repeat the detail fields below (0, 55, 77, 90, 104, 122, 140,
    // 160), so each title sits over its column; their widths add up to L.
    cab.addLabel(QStringLiteral("qrlNome"), QStringLiteral("Nome do Cliente"), {0, y, 55, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlCelular"), QStringLiteral("Celular"), {55, y, 22, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlPedido"), QStringLiteral("Pedido"), {77, y, 13, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlParcela"), QStringLiteral("Parcela"), {90, y, 14, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlVencto"), QStringLiteral("Dt.Vencto."), {104, y, 18, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlPagto"), QStringLiteral("Data Pagto."), {122, y, 18, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlValor"), QStringLiteral("Valor"), {140, y, 20, 4}, rotulo, Align::Right);
    cab.addLabel(QStringLiteral("qrlPago"), QStringLiteral("Vlr. Pago"), {160, y, 20, 4}, rotulo, Align::Right);
    cab.addLine(QStringLiteral("qrsLinhaTitulos"), {0, y + 4.5}, {L, y + 4.5});
    cab.height = y + 5.5;

    Band &det = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 4.5);
    det.addField(QStringLiteral("qdtNome"), QStringLiteral("NOME"), {0, 0, 55, 4}, valor);
    det.addField(QStringLiteral("qdtCelular"), QStringLiteral("CELULAR"), {55, 0, 22, 4}, valor);
    det.addField(QStringLiteral("qdtPedido"), QStringLiteral("IDPEDIDO"), {77, 0, 13, 4}, valor);
    det.addField(QStringLiteral("qdtParcela"), QStringLiteral("NUMERODOCTO"), {90, 0, 14, 4}, valor);
    det.addField(QStringLiteral("qdtVencto"), QStringLiteral("DATAVENCTO"), {104, 0, 18, 4}, valor, Align::Left,
                 QStringLiteral("dd/MM/yyyy"));
    det.addField(QStringLiteral("qdtPagto"), QStringLiteral("DATAPAGTO"), {122, 0, 18, 4}, valor, Align::Left,
                 QStringLiteral("dd/MM/yyyy"));
    det.addField(QStringLiteral("qdtValor"), QStringLiteral("VALOR"), {140, 0, 20, 4}, valor, Align::Right,
                 QStringLiteral("#,##0.00"));
    det.addField(QStringLiteral("qdtPago"), QStringLiteral("VALORPAGO"), {160, 0, 20, 4}, valor, Align::Right,
                 QStringLiteral("#,##0.00"));

    Band &sum = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 8);
    sum.addLine(QStringLiteral("qrsLinhaTotal"), {0, 0.5}, {L, 0.5});
    sum.addLabel(QStringLiteral("qrlQtde"), QStringLiteral("Qtde.:"), {0, 1.5, 10, 5}, Font{8, true});
    // Counts the detail rows printed.
    sum.addCount(QStringLiteral("qrxQtde"), {10, 1.5, 15, 5}, Font{8, true}, Align::Left);
    // The VALOR total spans 120 to 160, ending at the Valor column's right edge. The VALORPAGO
    // total spans 140 to 180 one row lower at y 6, so the two wide totals don't overlap.
    sum.addSum(QStringLiteral("qrxValor"), QStringLiteral("VALOR"), {120, 1.5, 40, 5}, QStringLiteral("R$ #,###,##0.00"),
               Font{8, true});
    sum.addSum(QStringLiteral("qrxPago"), QStringLiteral("VALORPAGO"), {140, 6, 40, 5}, QStringLiteral("R$ #,###,##0.00"),
               Font{8, true});
    // 12 fits the second total, which runs from y 6 to 11.
    sum.height = 12;

    Band &pe = rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7);
    AdicionarRodapeZUV(pe, L, empresa.razaoSocial);
    return rep;
}

void ImprimirRelatorioPagamentos(QWidget *parent, DataSet &lista, const QString &status, const QString &periodo)
{
    ReportLayout rep = TReportPagDev(LerDadosEmpresa(), status, periodo);
    rep.setRows(std::make_shared<DataSetRows>(lista));
    // Controls attached to the list are disabled only while the document reads its rows, and
    // re-enabled before the preview opens.
    lista.disableControls();
    const Document doc = rep.build();
    lista.enableControls();
    MostrarRelatorio(doc, parent);
}

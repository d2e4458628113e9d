/*
 * Lays out, in millimetres on A4 with 10 mm margins, the sale report and the items-sold report,
 * leaving the rows for the caller to attach. Each layout has a page header from
 * AdicionarCabecalhoLista, a row of column titles and detail fields built by colunas from one
 * Coluna table, a summary band of totals and the shared footer. A column's title and its field
 * share x and width, so moving a column means changing one entry. Each total in the summary is
 * placed so that its right edge meets the right edge of its column.
 */
#include "printing/relatorios/relatoriovendas.h"

using namespace Report;

namespace {

constexpr double kLargura = 190;   // A4 less 10 mm margins each side

// rotulo and dado are element names, titulo is the title text (UTF-8) and campo is the data field.
// A null campo gives a title with no detail field.
struct Coluna
{
    const char *rotulo;     // label of the title
    const char *titulo;
    const char *dado;       // element of the detail
    const char *campo;
    double x, largura;
    Align alinhamento;
    const char *mascara;
};

void margensA4(ReportLayout &rep)
{
    rep.page.paperSize = QSizeF(210, 297);
    rep.page.margins = QMarginsF(10, 10, 10, 10);
}

// Creates the detail band itself, so it must be called once per layout. The rule sits 5 mm below
// the titles and the header ends 1 mm lower. For example, y 30 puts the line at 35 and gives a
// header height of 36.
void colunas(ReportLayout &rep, Band &cab, double y, const QList<Coluna> &cols, double alturaDetalhe)
{
    Band &det = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), alturaDetalhe);
    const Font titulo{8, true}, dado{8};
    for (const Coluna &c : cols) {
        cab.addLabel(QLatin1String(c.rotulo), QString::fromUtf8(c.titulo), {c.x, y, c.largura, 4.5}, titulo,
                     c.alinhamento);
        if (c.campo)
            det.addField(QLatin1String(c.dado), QLatin1String(c.campo), {c.x, 0.5, c.largura, 4}, dado, c.alinhamento,
                         QString::fromUtf8(c.mascara));
    }
    cab.addLine(QStringLiteral("qrsLinhaTitulos"), {0, y + 5}, {kLargura, y + 5});
    cab.height = y + 6;
}

} // namespace

ReportLayout TReportVendas(const DadosEmpresa &empresa, const FiltroVendas &f, const QString &legenda)
{
    ReportLayout rep(QStringLiteral("Relatório de Vendas"));
    margensA4(rep);
    Band &cab = rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 0);
    double y = AdicionarCabecalhoLista(cab, kLargura, QStringLiteral("qrlTitulo"), QStringLiteral("RELATÓRIO DE VENDAS"),
                                       empresa.nomeFantasia);
    cab.addLabel(QStringLiteral("qrlTipoRelatorio"), legenda, {0, y, kLargura, 4.5}, Font{8, true});
    cab.addLabel(QStringLiteral("qrlTipoPeriodo"),
                 QStringLiteral("Período:  ") + f.inicio.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" à ")
                     + f.fim.toString(QStringLiteral("dd.MM.yyyy")),
                 {0, y + 4.5, kLargura, 4.5}, Font{8, true});
    // The two 4.5 mm lines take 9 mm, which leaves a 1.5 mm gap before the column titles.
    y += 10.5;

    // The counter sale names its addressee; the payment-date filter shows when it was paid.
    const char *cliente = f.tipoVenda == 102 ? "DESTINATARIO" : "NOME";
    // With the payment-date filter, the second date column shows and titles the payment date
    // instead of the billing date.
    const bool recebimento = f.tipoData == 30;
    // Each x is the previous x plus its width plus 1, for example 0+12+1 = 13 and 13+17+1 = 31.
    // The "R" column ends at 187+3 = 190, the full width.
    colunas(rep, cab, y,
            // Amounts up to R$ 99.999.999,99 and the usual payment forms ("Cartão de crédito") whole.
            {{"qrlPedido", "Pedido", "qdtPedido", "IDPEDIDO", 0, 12, Align::Left, ""},
             {"qrlTipo", "Tipo", "qdtTipo", "TIPOPEDIDO", 13, 17, Align::Left, ""},
             {"qrlCliente", "Cliente", "qdtCliente", cliente, 31, 44, Align::Left, ""},
             {"qrlDataPedido", "Dt.Pedido", "qdtDataPedido", "DATAPEDIDO", 76, 15, Align::Left, "dd/MM/yyyy"},
             {"qrlDataCobranca", recebimento ? "Dt.Recbto" : "Cobrança", "qdtDataCobranca",
              recebimento ? "DATAPAGTO" : "DATACOBRANCA", 92, 15, Align::Left, "dd/MM/yyyy"},
             {"qrlValorTotal", "Valor Total", "qdtValorTotal", "VALORTOTAL", 108, 20, Align::Right, "#,##0.00"},
             {"qrlValorPago", "Vlr Recebido", "qdtValorPago", "VALORPAGO", 129, 21, Align::Right, "#,##0.00"},
             {"qrlFormaPagto", "Forma Pagto.", "qdtFormaPagto", "FORMAPAGAMENTO", 152, 34, Align::Left, ""},
             {"qrlRecebido", "R", nullptr, nullptr, 187, 3, Align::Left, ""}},
            5);
    // The check box is added after colunas because the detail band exists only from then on. It
    // sits under the "R" title.
    rep.band(BandKind::Detail)->addCheckBox(QStringLiteral("qrchkRecebido"), QStringLiteral("RECEBIDO"), {187, 0.8, 3, 3});

    // Each total ends under its column; the received one goes a line lower, so
    // totals of hundreds of millions never run into each other.
    Band &sum = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 12);
    sum.addLine(QStringLiteral("qrsLinhaTotais"), {0, 0.5}, {kLargura, 0.5});
    sum.addLabel(QStringLiteral("qrlQtdePedidos"), QStringLiteral("Qtde. pedidos:"), {0, 1.5, 22, 5}, Font{8, true});
    sum.addCount(QStringLiteral("qrxQtdePedidos"), {22, 1.5, 14, 5}, Font{8, true}, Align::Left);
    // Starts at 83 and is 45 wide, so it ends at 128, where Valor Total ends (108+20).
    sum.addSum(QStringLiteral("qrxValorTotal"), QStringLiteral("VALORTOTAL"), {83, 1.5, 45, 5},
               QStringLiteral("R$ #,##0.00"), Font{8, true});
    // 105+45 = 150 matches the end of Vlr Recebido (129+21). Its y of 6.5 plus a height of 5 fits
    // in the 12 mm band.
    sum.addSum(QStringLiteral("qrxValorPago"), QStringLiteral("VALORPAGO"), {105, 6.5, 45, 5},
               QStringLiteral("R$ #,##0.00"), Font{8, true});

    AdicionarRodapeZUV(rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7), kLargura,
                       empresa.razaoSocial);
    return rep;
}

ReportLayout TReportItensVendidos(const DadosEmpresa &empresa, const QString &titulo, bool umProduto)
{
    ReportLayout rep(QStringLiteral("Relatório de Itens Vendidos"));
    margensA4(rep);
    Band &cab = rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 0);
    // The 1 mm added to the header height spaces the titles away from the company header.
    const double y = AdicionarCabecalhoLista(cab, kLargura, QStringLiteral("qrlTitulo"), titulo, empresa.nomeFantasia)
                     + 1;
    // Depends on the helper having created a label named qrlTitulo; the title is enlarged to 10 pt
    // bold afterwards.
    cab.element(QStringLiteral("qrlTitulo"))->font = Font{10, true};
    const char *moeda = "R$ ##,##0.00";
    // For a single product, the first column shows the order date in place of the product code, to
    // match the statement's first column.
    colunas(rep, cab, y,
            {{"qrlCodigo", umProduto ? "Data Pedido" : "Código", "qdtCodigo", umProduto ? "DATAPEDIDO" : "CODIGOPRODUTO",
              0, 20, Align::Left, umProduto ? "dd/MM/yyyy" : ""},
             // Each amount column holds R$ 99.999.999,99.
             {"qrlDescricao", "Descrição", "qdtDescricao", "DESCRICAO", 21, 52, Align::Left, ""},
             {"qrlQtde", "Qtde.", "qdtQtde", "QTDVENDA", 74, 17, Align::Right, "##,##0.000"},
             {"qrlVlrCusto", "Vlr.Custo", "qdtVlrCusto", "VALORCUSTONF", 92, 24, Align::Right, moeda},
             {"qrlCustoTotal", "Custo Total", "qdtCustoTotal", "TOTALCUSTO", 117, 24, Align::Right, moeda},
             {"qrlVlrVenda", "Vlr.Venda", "qdtVlrVenda", "VALORUNITARIO", 142, 24, Align::Right, moeda},
             {"qrlTotalVendido", "Total Vendido", "qdtTotalVendido", "TOTALVENDA", 166, 24, Align::Right, moeda}},
            5);

    Band &sum = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 8);
    sum.addLine(QStringLiteral("qrsLinhaTotais"), {0, 0.5}, {kLargura, 0.5});
    const Font negrito{8, true};
    // Totals a line apart, so sums of billions end under their columns without meeting.
    sum.height = 13;
    // Each sum ends where its column ends: 66+25 = 91 (Qtde.), 86+30 = 116, 111+30 = 141, 136+30 =
    // 166 and 160+30 = 190.
    sum.addSum(QStringLiteral("qrxQtde"), QStringLiteral("QTDVENDA"), {66, 1.5, 25, 5}, QStringLiteral("##,##0.000"), negrito);
    sum.addSum(QStringLiteral("qrxVlrCusto"), QStringLiteral("VALORCUSTONF"), {86, 6.5, 30, 5}, QLatin1String(moeda), negrito);
    sum.addSum(QStringLiteral("qrxCustoTotal"), QStringLiteral("TOTALCUSTO"), {111, 1.5, 30, 5}, QLatin1String(moeda), negrito);
    sum.addSum(QStringLiteral("qrxVlrVenda"), QStringLiteral("VALORUNITARIO"), {136, 6.5, 30, 5}, QLatin1String(moeda), negrito);
    sum.addSum(QStringLiteral("qrxTotalVendido"), QStringLiteral("TOTALVENDA"), {160, 1.5, 30, 5}, QLatin1String(moeda),
               negrito);

    AdicionarRodapeZUV(rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7), kLargura,
                       empresa.razaoSocial);
    return rep;
}

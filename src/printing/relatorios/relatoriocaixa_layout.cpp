/*
 * Builds the two cash book layouts in millimetres on A4 with 15 mm margins. For the receipt,
 * copiaRecibo draws one complete framed copy into a band and is called for two bands. For the cash
 * report, a page header holds the filters and column captions, a detail band prints one line per
 * CAIXA row, and a summary band holds totals and a count. Both footers come from
 * AdicionarRodapeZUV through rodape. Static labels receive their text when the layout is built.
 * Fields, sums, counts and expressions get theirs from the Context while printing.
 */
#include "printing/relatorios/relatoriocaixa.h"

#include "core/util/extenso.h"
#include "printing/barcode/zuvqrdbbarcode.h"

#include <QPainter>

using namespace Report;

namespace {

// 210 - 2 × 15 = 180. Every x and width below is measured from the left margin and must end within
// this.
constexpr double Largura = 180;   // A4 portrait between 15 mm margins

// The money mask of the receipt's figure and of the report's three totals.
const QString MascaraTotal = QStringLiteral("R$ #,###,##0.00");

QString data(const QDate &d)
{
    // An invalid date prints as an empty label rather than as text.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The footer of both layouts; the maker's address is qrlQY7.
void rodape(Band &b, const QString &razaoSocial)
{
    // The address element is renamed only if the common footer added one named qrlSite, so any
    // later lookup of it must use qrlQY7.
    AdicionarRodapeZUV(b, Largura, razaoSocial);
    if (Element *site = b.element(QStringLiteral("qrlSite")))
        site->name = QStringLiteral("qrlQY7");
}

// One copy of the receipt, `via` naming whose it is.
void copiaRecibo(Band &b, const DadosReciboCaixa &d, const QString &via)
{
    // Seven-point captions sit over ten-point values throughout the copy.
    const Font rotulo{7};
    const Font texto{10};
    const Font negrito{10, true};
    const bool temCnpj = !d.empresa.cnpj.isEmpty();

    // The frame is 118 mm high. The bands are 128 and 122 mm, leaving the gap between and after
    // the copies.
    b.addFrame(QStringLiteral("qrsMoldura"), {0, 0, Largura, 118});
    b.addImage(QStringLiteral("QRImageLogo"), d.empresa.logotipo, {3, 3, 35, 22});
    b.addLabel(QStringLiteral("qrlNomeFantasia"), d.empresa.nomeFantasia, {42, 3, 100, 6}, Font{12, true});
    b.addLabel(QStringLiteral("qrlRazaoSocial"), d.empresa.razaoSocial, {42, 9, 100, 5}, Font{9});
    // No CNPJ on the shop's register: a blank label and no number.
    b.addLabel(QStringLiteral("qrlCNPJ"), temCnpj ? QStringLiteral("CNPJ:") : QStringLiteral(" "), {42, 14, 11, 5},
               Font{9});
    b.addLabel(QStringLiteral("qrdbCNPJ"), temCnpj ? d.empresa.cnpj : QString(), {53, 14, 60, 5}, Font{9});
    b.addLabel(QStringLiteral("qrdbHomePage"), d.homePage, {42, 19, 90, 5}, Font{8});
    b.addLabel(QStringLiteral("qrdbTelefone"), d.telefone, {42, 24, 90, 5}, Font{8});

    // The row's key as Interleaved 2 of 5 with its digits below.
    TZuvQrDbBarCode modelo;
    modelo.setTipo(btCode2e5I);
    modelo.setLegenda(true);
    modelo.setLegendaPos(3);
    modelo.setAltura(30);
    modelo.setEsquerda(3);
    modelo.setSuperior(0);
    modelo.setHeight(46);
    // The bar geometry is computed once from the configured model and captured by value. Every
    // paint of this element therefore uses the same bar sizes.
    const GeometriaBarras g = modelo.geometria();
    // x = 180 - 45 = 135 and the width is 42, so the bars end at 177. That is 3 mm inside the
    // frame's right edge, matching the 3 mm inset of the logo on the left.
    Element &barras = b.addCustom(QStringLiteral("QRDBBarCode"), QString(), {Largura - 45, 3, 42, 14},
                                  [g](QPainter &p, const QRectF &rect, const QString &t) {
                                      DesenharCodigoBarras(p, rect, btCode2e5I, t, g);
                                  });
    const QString chave = QString::number(d.idCaixa);
    // The painter receives the expression's text, not the element's empty static text. The key is
    // fixed at build time, so idCaixa 57 always paints "57".
    barras.expression = [chave](const Context &) { return chave; };

    // Under the bars, at the same x and width, naming the copy.
    b.addLabel(QStringLiteral("qrlVia"), via, {Largura - 45, 19, 42, 5}, Font{8, false, true}, Align::Right);
    b.addLabel(QStringLiteral("qrlTitulo"), d.textos.titulo, {0, 30, Largura, 8}, Font{14, true}, Align::Center);
    // The figure and the words below come from the same textos.valor, so they always agree. The
    // label runs from x 125 to 177.
    b.addLabel(QStringLiteral("qrlValor"), d.textos.valor.format(MascaraTotal), {Largura - 55, 40, 52, 7},
               Font{12, true}, Align::Right);

    b.addLabel(QStringLiteral("qrlParte"), d.textos.parte, {3, 50, 40, 5}, rotulo);
    b.addLabel(QStringLiteral("qrdbClienteFornecedor"), d.clienteFornecedor, {3, 54, Largura - 6, 6}, negrito);
    b.addLabel(QStringLiteral("qrlImportancia"), QStringLiteral("A IMPORTÂNCIA DE"), {3, 61, 40, 5}, rotulo);
    // Word wrap lets a long amount in words use the 10 mm height instead of being cut at the
    // label's width.
    Element &extenso = b.addLabel(QStringLiteral("qrlExtenso"), ValorPorExtenso(d.textos.valor),
                                  {3, 65, Largura - 6, 10}, texto);
    extenso.wordWrap = true;
    b.addLabel(QStringLiteral("qrlReferente"), QStringLiteral("REFERENTE"), {3, 76, 40, 5}, rotulo);
    b.addLabel(QStringLiteral("qrdbHistorico"), d.historico, {3, 80, Largura - 6, 6}, texto);

    // The caption/value row shared by the four columns. Captions are at y 89 and values 4 mm
    // lower, at 93.
    const double y = 89;
    b.addLabel(QStringLiteral("qrlDocumento"), QStringLiteral("DOCUMENTO"), {3, y, 40, 5}, rotulo);
    b.addLabel(QStringLiteral("qrdbNumDocto"), d.numDocto, {3, y + 4, 40, 6}, texto);
    b.addLabel(QStringLiteral("qrlNumLancto"), QStringLiteral("Nº LANÇTO."), {48, y, 30, 5}, rotulo);
    b.addLabel(QStringLiteral("qrdbIdCaixa"), chave, {48, y + 4, 30, 6}, texto);
    b.addLabel(QStringLiteral("qrlVencimento"), QStringLiteral("DT.VENCIMENTO"), {83, y, 35, 5}, rotulo);
    b.addLabel(QStringLiteral("qrdbVencimento"), data(d.vencimento), {83, y + 4, 35, 6}, texto);
    b.addLabel(QStringLiteral("qrlLancamento"), QStringLiteral("DT.LANÇAMENTO"), {123, y, 35, 5}, rotulo);
    b.addLabel(QStringLiteral("qrdbLancamento"), data(d.lancamento), {123, y + 4, 35, 6}, texto);

    const QString cidade = d.cidade;
    // Evaluated while printing, so the time is the printing time. An empty city gives the date and
    // time alone, without a leading comma.
    b.addExpression(QStringLiteral("qrlCidadeData"),
                    [cidade](const Context &c) {
                        const QString quando = c.printed.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
                        return cidade.isEmpty() ? quando : cidade + QStringLiteral(", ") + quando;
                    },
                    {3, 104, Largura - 6, 6}, Font{9}, Align::Right);
}

} // namespace

ReportLayout TReportReciboCaixa(const DadosReciboCaixa &d)
{
    ReportLayout rep(QStringLiteral("Recibo de Caixa"));
    rep.page.margins = QMarginsF(15, 15, 15, 15);
    // No rows: each band prints once, one copy above the other.
    copiaRecibo(rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 128), d, QStringLiteral("Via da Empresa"));
    copiaRecibo(rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 122), d, QStringLiteral("Via do Cliente"));
    Band &pe = rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7);
    // The receipt's footer carries no company name. The name element is given empty text and is
    // also disabled.
    rodape(pe, QString());
    if (Element *razao = pe.element(QStringLiteral("qrlRazaoSocial")))
        razao->enabled = false;
    return rep;
}

ReportLayout TReportCaixa(const DadosEmpresa &empresa, const ParametrosRelatorioCaixa &p)
{
    ReportLayout rep(QStringLiteral("Controle de caixa"));
    rep.page.margins = QMarginsF(15, 15, 15, 15);
    // Without a dataset the report has no rows. ImprimirRelatorioCaixa never builds one in that
    // case.
    if (p.lancamentos)
        rep.setRows(std::make_shared<DataSetRows>(*p.lancamentos));

    const Font rotulo{7};
    const Font valor{8};
    Band &cab = rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 44);
    // topo is the height the common header used. Every filter row and caption below is placed from
    // it.
    const double topo = AdicionarCabecalhoLista(cab, Largura, QStringLiteral("qrlTitulo"), p.titulo,
                                                empresa.nomeFantasia);
    // The page number goes in the footer.
    for (const char *nome : {"qrlPagina", "qrsPagina"})
        cab.element(QLatin1String(nome))->enabled = false;

    cab.addLabel(QStringLiteral("qrlLancamentos"), QStringLiteral("Lançamentos"), {0, topo, 30, 5}, Font{9, true});
    cab.addLabel(QStringLiteral("qrlRotuloSituacao"), QStringLiteral("Situação:"), {0, topo + 5, 14, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlSituacao"), p.situacao, {14, topo + 5, 36, 4}, valor);
    cab.addLabel(QStringLiteral("qrlRotuloCategoria"), QStringLiteral("Categoria / Conta:"), {50, topo + 5, 24, 4},
                 rotulo);
    cab.addLabel(QStringLiteral("qrlCategoria2"), p.categoria, {74, topo + 5, 40, 4}, valor);
    cab.addLabel(QStringLiteral("qrlRotuloFormaPagto"), QStringLiteral("Forma Pagamento:"), {114, topo + 5, 24, 4},
                 rotulo);
    cab.addLabel(QStringLiteral("qrlFormaPagto2"), p.formaPagamento, {138, topo + 5, 42, 4}, valor);
    // When the balance is hidden, both labels stay in place with empty text.
    cab.addLabel(QStringLiteral("qrlNomeSaldo"), p.mostrarSaldo ? QStringLiteral("SALDO DE CAIXA") : QString(),
                 {120, topo, 30, 5}, rotulo, Align::Right);
    cab.addLabel(QStringLiteral("qrlSaldoCaixa"), p.mostrarSaldo ? p.saldo : QString(), {150, topo, 30, 5},
                 Font{9, true}, Align::Right);

    // The column captions sit 12 mm below topo, after the two filter rows at topo and topo + 5.
    // Lines are drawn 0.5 mm above and below them. The band's 44 mm is replaced by yc + 5.5, so a
    // header using topo = 20 ends at 37.5 mm.
    const double yc = topo + 12;
    cab.addLine(QStringLiteral("qrsLinhaColunas"), {0, yc - 0.5}, {Largura, yc - 0.5});
    cab.addLabel(QStringLiteral("qrlData"), p.porVencimento ? QStringLiteral("Data Vencto.") : QStringLiteral("Data Lancto."),
                 {0, yc, 18, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlClienteFornecedor"), QStringLiteral("Recebido de / Pago a"), {19, yc, 45, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlCredito"), QStringLiteral("Crédito"), {64, yc, 20, 4}, rotulo, Align::Right);
    cab.addLabel(QStringLiteral("qrlDebito"), QStringLiteral("Débito"), {85, yc, 20, 4}, rotulo, Align::Right);
    cab.addLabel(QStringLiteral("qrlHistorico"), QStringLiteral("Histórico"), {107, yc, 40, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlDocto"), QStringLiteral("Docto."), {148, yc, 14, 4}, rotulo);
    cab.addLabel(QStringLiteral("qrlOperador"), QStringLiteral("Operador"), {162, yc, 18, 4}, rotulo);
    cab.addLine(QStringLiteral("qrsLinhaColunas2"), {0, yc + 4.5}, {Largura, yc + 4.5});
    cab.height = yc + 5.5;

    Band &det = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 4.5);
    // Picks the same date column that the caption at qrlData names.
    det.addField(QStringLiteral("qdtData"), p.porVencimento ? QStringLiteral("DATAVENCIMENTO") : QStringLiteral("DATALANCAMENTO"),
                 {0, 0, 18, 4.5}, valor, Align::Left, QStringLiteral("dd/MM/yyyy"));
    det.addField(QStringLiteral("qdtClienteFornecedor"), QStringLiteral("CLIENTEFORNECEDOR"), {19, 0, 45, 4.5}, valor);
    // Credit runs from x 64 to 84 and debit from 85 to 105. The summary's totals end on these
    // right edges.
    det.addField(QStringLiteral("qdtCredito"), QStringLiteral("VALORCREDITO"), {64, 0, 20, 4.5}, valor, Align::Right,
                 QStringLiteral("#,##0.00"));
    det.addField(QStringLiteral("qdtDebito"), QStringLiteral("VALORDEBITO"), {85, 0, 20, 4.5}, valor, Align::Right,
                 QStringLiteral("#,##0.00"));
    // One line per row: a long history ends in "…" before the document number.
    det.addField(QStringLiteral("qdtHistorico"), QStringLiteral("HISTORICO"), {107, 0, 40, 4.5}, valor);
    det.addField(QStringLiteral("qdtNumDocto"), QStringLiteral("NUMDOCTO"), {148, 0, 14, 4.5}, valor);
    det.addField(QStringLiteral("qdtOperador"), QStringLiteral("OPERADOR"), {162, 0, 18, 4.5}, valor);

    Band &sum = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 12);
    // Hidden balance: no totals, no count, no balance.
    sum.enabled = p.mostrarSaldo;
    sum.addLine(QStringLiteral("qrsLinhaTotais"), {0, 0.5}, {Largura, 0.5});
    // The credit total ends at 84 on the first line, and the debit total ends at 105 on a second
    // line at 6.5 mm. So the two figures stand staggered under their columns.
    sum.addSum(QStringLiteral("qrxCredito"), QStringLiteral("VALORCREDITO"), {44, 1.5, 40, 5}, MascaraTotal, Font{8, true});
    sum.addSum(QStringLiteral("qrxDebito"), QStringLiteral("VALORDEBITO"), {65, 6.5, 40, 5}, MascaraTotal, Font{8, true});
    sum.addLabel(QStringLiteral("qrlTotalPeriodo"), QStringLiteral("Saldo do Período:"), {107, 1.5, 30, 5}, Font{8});
    Element &saldo = sum.addSum(QStringLiteral("qrxSaldoPeriodo"), QString(), {137, 1.5, 43, 5}, MascaraTotal,
                                Font{9, true});
    // The running balance sums each row's credit minus its debit, both read through
    // ValorMonetario. Rows of (100, 0) and (0, 30) give 70.
    saldo.amount = [](const Context &c) {
        return ValorMonetario(c.value(QStringLiteral("VALORCREDITO"))) - ValorMonetario(c.value(QStringLiteral("VALORDEBITO")));
    };
    sum.addLabel(QStringLiteral("qrlNumLanctos"), QStringLiteral("Nº Lanctos:"), {0, 1.5, 18, 5}, Font{8});
    // Counts the detail rows printed.
    sum.addCount(QStringLiteral("qrxNumLanctos"), {18, 1.5, 12, 5}, Font{8, true}, Align::Left);

    Band &pe = rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7);
    rodape(pe, empresa.razaoSocial);
    // The company name moves from the right to the middle of the footer, spanning 50 to 130 mm.
    if (Element *razao = pe.element(QStringLiteral("qrlRazaoSocial"))) {
        razao->font.bold = true;
        razao->align = Align::Center;
        razao->rect = {50, 1.5, 80, 4};
    }
    // The page number prints here because the header's page number elements are disabled.
    pe.addLabel(QStringLiteral("qrlPag"), QStringLiteral("Pág.:"), {Largura - 20, 1.5, 8, 4}, Font{7});
    pe.addSystemData(QStringLiteral("qrsPagina"), SystemData::PageNumber, {Largura - 12, 1.5, 12, 4}, Font{7},
                     Align::Right);
    return rep;
}

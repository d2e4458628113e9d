/*
 * Builds the Report layouts of the order documents from a DadosPedido: the two-copy receipt, the
 * period's receipts, the quote, the service order, the delivery protocol, the contract and the
 * responsibility term. Most single values are turned into text while the layout is built and fixed
 * in labels. Lists of items, instalments, receipts or clauses are bound as fields to ListRows
 * sources in sub-details or detail bands, and are filled in at print time. Every element is named.
 * Later code such as desativar, rep.element, findBand and the callers' TraduzirLayout finds
 * elements by those names, so a renamed element silently loses those rules. Positions are
 * millimetres on A4 with a usable width of kLargura.
 */
#include "printing/documentos/documentospedido.h"

#include "core/data/dmzuv.h"
#include "core/util/extenso.h"
#include "printing/relatorios/cabecalhorelatorio.h"

#include <QPainter>

using namespace Report;

namespace {

// Elements placed at x + width = 190 end on the right margin; the footer keeps the last 25 mm for
// the page number.
constexpr double kLargura = 190;   // A4 less 10 mm margins each side
const Font kRotulo{7};
const Font kValor{8};
const Font kNegrito{8, true};
// Used both for Money::format on fixed labels and as the mask of bound money fields, so the two
// kinds of money print alike.
const QString kMoeda = QStringLiteral("R$ ##,##0.00");

// Some band sizes of these layouts are screen pixels at 96 dpi.
constexpr double px(double pixels) { return pixels * 25.4 / 96.0; }

// Gives the column's text as TextoCampo formats it; a missing key gives empty text.
QString t(const QVariantMap &m, const char *campo)
{
    return TextoCampo(m, QLatin1String(campo));
}

// A missing or null column is passed to ValorCampo like any other value before formatting.
QString moeda(const QVariantMap &m, const char *campo)
{
    return ValorCampo(m, QLatin1String(campo)).format(kMoeda);
}

// A caption with its value on its right.
Element &rv(Band &b, const QString &nomeRotulo, const QString &rotulo, const QString &nomeValor, const QString &valor,
            double x, double y, double larguraRotulo, double larguraValor, const Font &fonte = kValor,
            Align alinhamento = Align::Left)
{
    // An empty caption adds no caption element, but the value still starts at x + larguraRotulo.
    // The caption always uses kValor; `fonte` and `alinhamento` apply only to the value. The value
    // element is returned so that callers can switch it off or let it wrap.
    if (!rotulo.isEmpty())
        b.addLabel(nomeRotulo, rotulo, {x, y, larguraRotulo, 4.5}, kValor);
    return b.addLabel(nomeValor, valor, {x + larguraRotulo, y, larguraValor, 4.5}, fonte, alinhamento);
}

Element &texto(Band &b, const QString &nome, const QString &valor, double x, double y, double largura,
               const Font &fonte = kValor, Align alinhamento = Align::Left)
{
    // Every label made here is a single 4.5 mm line unless the caller sets wordWrap and stretch.
    return b.addLabel(nome, valor, {x, y, largura, 4.5}, fonte, alinhamento);
}

void logotipo(Band &b, const QString &nome, const QImage &img, const QRectF &r)
{
    // A null image from CarregarDadosPedido is added all the same, under the given name.
    b.addImage(nome, img, r);
}

void rodapeZUV(ReportLayout &rep, const QString &razao)
{
    // The footer shared by the receipt and the quote. The ZUV footer fills the width up to
    // kLargura − 25 = 165 mm, and the page number is evaluated per page from the render context.
    Band &rod = rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 8);
    AdicionarRodapeZUV(rod, kLargura - 25, razao);
    rod.addExpression(QStringLiteral("qrsPagina"),
                      [](const Context &c) { return QStringLiteral("Pag.: ") + QString::number(c.page); },
                      {kLargura - 25, 1.5, 25, 4}, kValor, Align::Right);
}

Element &barras(Band &b, const QString &nome, const QString &numero, const QRectF &r, TBarCodeTipo tipo)
{
    // The custom painter draws the bar code from the element's expression. The number is captured
    // here as text, so it is fixed when the layout is built.
    Element &e = b.addCustom(nome, QString(), r, PinturaCodigoBarras(tipo, true));
    e.expression = [numero](const Context &) { return numero; };
    return e;
}

Element &impressoEm(Band &b, const QString &nome, double x, double y, double largura, Align a = Align::Left)
{
    // The date and time come from the system when printing, not from any row.
    return b.addSystemData(nome, SystemData::DateTime, {x, y, largura, 4.5}, kRotulo, a);
}

// ---- receipt copies ---------------------------------------------------------

void viaRecibo(Band &b, const DadosPedido &d, bool avulso, int n)
{
    // One receipt copy. nome("base") appends the copy number, so copy 1 gives "base1" and copy 2
    // "base2"; desativar depends on this. The logo, qrlRecebido and the bar-code names are fixed
    // per copy instead of built by nome.
    const QString s = QString::number(n);
    const auto nome = [&s](const char *base) { return QLatin1String(base) + s; };
    const QVariantMap &e = d.empresa, &c = d.cliente, &p = d.pedido, &g = d.parcela;
    logotipo(b, n == 1 ? QStringLiteral("QRImageLogo") : QStringLiteral("QRImageLogo1"), d.logotipo, {0, 0, 25, 15});
    texto(b, nome("qdtNomeFantasia"), t(e, "NOMEFANTASIA"), 28, 0, 110, Font{11, true});
    texto(b, nome("qrlRecibo"), QStringLiteral("Recibo"), 140, 0, 50, Font{14, true, true}, Align::Right);
    texto(b, nome("qdtRazaoSocial"), t(e, "RAZAOSOCIAL"), 28, 6, 110);
    const QString cnpj = CnpjImpresso(e);
    // No CNPJ (empty or "0"): the label blank and the cell unbound.
    rv(b, nome("qrlCNPJ"), cnpj.isEmpty() ? QString(" ") : QStringLiteral("CNPJ:"), nome("qdtCNPJ"), cnpj, 28, 10.5, 12,
       60, kNegrito)
        .enabled = !cnpj.isEmpty();
    texto(b, nome("qdtTelefoneEmpresa"),
          JuntarTextos({t(e, "TELEFONEEMPRESA"), t(e, "FAXEMPRESA")}, QStringLiteral(" / ")), 28, 15, 60);
    texto(b, nome("qdtHomePage"), t(e, "HOMEPAGE"), 90, 15, 100, kNegrito);
    b.addLine(nome("qrsLinhaEmpresa"), {0, 21}, {kLargura, 21});

    texto(b, nome("qrlCliente"), QStringLiteral("Cliente"), 0, 23, 20, kNegrito);
    texto(b, nome("qdtCodigo"), t(c, "CODIGO"), 20, 23, 25);
    // A counter sale takes its CPF/CNPJ and buyer's name from the order row; otherwise they come
    // from the customer.
    texto(b, nome("qdtCPFCNPJ"), avulso ? t(p, "CPF_CNPJ") : t(c, "CPF_CNPJ"), 47, 23, 45);
    texto(b, nome("qdtNome"), avulso ? t(p, "DESTINATARIO") : t(c, "NOME"), 0, 28, 130,
          avulso ? Font{10, true} : kNegrito);
    texto(b, nome("qdtEndereco"),
          JuntarTextos({t(c, "ENDERECO"), t(c, "ENDNUMERO"), t(c, "ENDCOMPLEMENTO"), t(c, "PONTOREFERENCIA")}), 0, 33, 130);
    texto(b, nome("qdtEnderecoCobranca"), t(c, "ENDERECOCOBRANCA"), 0, 38, 130);
    texto(b, nome("qdtTelefone"), JuntarTextos({t(c, "TELEFONE"), t(c, "CELULAR")}, QStringLiteral(" / ")), 0, 43, 130);

    // The right-hand column: the instalment's values; the sale's for a counter
    // sale, and the order's own for an order without instalments.
    const bool doPedido = avulso || g.isEmpty();
    // fonte feeds the acréscimo, desconto and received rows. With an instalment chosen on an
    // ordinary order, the date is its DATAVENCTO and the value its VALOR; without one, both come
    // from the order.
    const QVariantMap &fonte = doPedido ? p : g;
    rv(b, nome("qrlDataCobranca"), avulso ? QStringLiteral("Data Pagamento") : QStringLiteral("Data Cobrança"),
       nome("qdtDataCobranca"), avulso ? t(p, "DATAPAGTO") : doPedido ? t(p, "DATACOBRANCA") : t(g, "DATAVENCTO"), 135,
       23, 28, 27, kValor, Align::Right);
    rv(b, nome("qrlDataPedido"), QStringLiteral("Data do Pedido"), nome("qdtDataPedido"), t(p, "DATAPEDIDO"), 135, 28,
       28, 27, kValor, Align::Right);
    rv(b, nome("qrlValorPedido"), QStringLiteral("Valor do Pedido"), nome("qdtValorPedido"),
       doPedido ? moeda(p, "VALORPEDIDO") : moeda(g, "VALOR"), 135, 33, 28, 27, kValor, Align::Right);
    rv(b, nome("qrlValorAcrescimo"), QStringLiteral("( + )"), nome("qdtValorAcrescimo"),
       moeda(fonte, "VALORACRESCIMO"), 135, 38, 28, 27, kValor, Align::Right);
    rv(b, nome("qrlValorDesconto"), QStringLiteral("( - )"), nome("qdtValorDesconto"), moeda(fonte, "VALORDESCONTO"),
       135, 43, 28, 27, kValor, Align::Right);
    rv(b, nome("qrlValorPago"), QStringLiteral("Valor Recebido"), nome("qdtValorPago"), moeda(fonte, "VALORPAGO"), 135,
       48, 28, 27, kNegrito, Align::Right);

    rv(b, nome("qrlPedido"), QStringLiteral("Pedido:"), nome("qdtPedido"), t(p, "IDPEDIDO"), 0, 50, 14, 25, kNegrito);
    rv(b, nome("qrlAlterado"), QStringLiteral("Alterado em:"), nome("qdtAlterado"), t(p, "DATAALTERACAO"), 40, 50, 20,
       25);
    rv(b, nome("qrlEntregaEm"), QStringLiteral("Entrega em:"), nome("qdtEntregaEm"),
       JuntarTextos({t(p, "DATAENTREGA"), t(p, "HORAENTREGA")}), 87, 50, 18, 30);
    b.addLine(nome("qrsLinhaPedido"), {0, 56}, {kLargura, 56});

    texto(b, nome("qrlDadosEntrega"), QStringLiteral("Dados da Entrega"), 0, 58, 60, kNegrito);
    texto(b, nome("qdtDestinatario"), t(p, "DESTINATARIO"), 0, 63, 130, kNegrito);
    texto(b, nome("qdtEntregaEndereco"), JuntarTextos({t(p, "ENTREGAENDERECO"), t(p, "ENTREGAENDNUMERO")}, ", "), 0, 68, 130);
    texto(b, nome("qdtEntregaBairro"), JuntarTextos({t(p, "ENTREGABAIRRO"), t(p, "ENTREGACIDADE")}, " - "), 0, 73, 130);
    rv(b, nome("qrlEntregador"), QStringLiteral("Entregador:"), nome("qdtEntregador"), t(p, "ENTREGADOR"), 0, 78, 18, 45);
    rv(b, nome("qrlAtendente"), QStringLiteral("Atendente:"), nome("qdtAtendente"), t(p, "ATENDENTE"), 65, 78, 17, 45);

    texto(b, n == 1 ? QStringLiteral("qrlRecebido") : QStringLiteral("qrlRecebido2"),
          QStringLiteral("Recebido em: ____/____/_____"), 0, 86, 80, kNegrito);
    // The bar code carries the order number as TextoCampo prints it, drawn with btCode2e5I.
    barras(b, n == 1 ? QStringLiteral("ZuvQrDbBarCode1") : QStringLiteral("ZuvQrDbBarCode2"), t(p, "IDPEDIDO"),
           {135, 58, 55, 22}, btCode2e5I);
    impressoEm(b, nome("qrsImpresso"), 135, 86, 55, Align::Right);
    // The cut line sits at 95 mm inside the 97 mm band, so the two copies are separated by it.
    b.addLine(nome("qrsCorte"), {0, 95}, {kLargura, 95});
}

void itensRecibo(ReportLayout &rep, const DadosPedido &d)
{
    // The items list follows both copies. VALORTOTAL here is the per-item value computed in
    // CarregarDadosPedido, and the quantity mask shows up to three decimals.
    SubDetail &sd = rep.addSubDetail(QStringLiteral("QRSubDetailItens"), std::make_shared<ListRows>(d.itens));
    sd.header.height = 6;
    texto(sd.header, QStringLiteral("qrlQuantidade"), QStringLiteral("Quantidade"), 0, 1, 22, kNegrito, Align::Right);
    texto(sd.header, QStringLiteral("qrlCodigo"), QStringLiteral("Código"), 26, 1, 30, kNegrito);
    texto(sd.header, QStringLiteral("qrlDescricao"), QStringLiteral("Descrição"), 58, 1, 100, kNegrito);
    texto(sd.header, QStringLiteral("qrlValor"), QStringLiteral("Valor"), 160, 1, 30, kNegrito, Align::Right);
    sd.detail.height = 5;
    sd.detail.addField(QStringLiteral("qdtQuantidade"), QStringLiteral("QUANTIDADE"), {0, 0, 22, 4.5}, kValor,
                       Align::Right, QStringLiteral("#,##0.###"));
    sd.detail.addField(QStringLiteral("qdtCodigoProduto"), QStringLiteral("CODIGOPRODUTO"), {26, 0, 30, 4.5}, kValor);
    sd.detail.addField(QStringLiteral("qdtDescricao"), QStringLiteral("DESCRICAO"), {58, 0, 100, 4.5}, kValor);
    sd.detail.addField(QStringLiteral("qdtValorTotal"), QStringLiteral("VALORTOTAL"), {160, 0, 30, 4.5}, kValor,
                       Align::Right, kMoeda);
}

// Every element whose name starts with one of `nomes` and ends in the copy number.
void desativar(ReportLayout &rep, const QStringList &nomes)
{
    // Tries the suffixes "1" and "2" for each base name. A name missing from the layout is
    // skipped, because element() gives null for it.
    for (const QString &n : nomes)
        for (const char *via : {"1", "2"})
            if (Element *e = rep.element(n + QLatin1String(via)))
                e->enabled = false;
}

} // namespace

ReportLayout TReportRecibo2Vias(const DadosPedido &d, bool avulso)
{
    // Copy 1 sits in the title band and copy 2 in a detail band, each 97 mm high, both built from
    // the same data.
    ReportLayout rep(QStringLiteral("Recibo"));
    PaginaA4(rep);
    rep.page.firstPageHeader = true;
    rep.page.lastPageFooter = true;
    viaRecibo(rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 97), d, avulso, 1);
    viaRecibo(rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 97), d, avulso, 2);
    itensRecibo(rep, d);
    rodapeZUV(rep, t(d.empresa, "RAZAOSOCIAL"));
    // A counter sale hides the customer, delivery and change-date cells in both copies. It returns
    // before the config flag, the receipt date and the RECEBIDO rules are applied.
    if (avulso) {
        desativar(rep, {"qdtCodigo", "qdtEndereco", "qdtEnderecoCobranca", "qdtTelefone", "qrlDadosEntrega",
                        "qdtDestinatario", "qdtEntregaEndereco", "qdtEntregaBairro", "qrlEntregador", "qdtEntregador",
                        "qrlAtendente", "qdtAtendente", "qrlEntregaEm", "qdtEntregaEm", "qrlAlterado", "qdtAlterado"});
        return rep;
    }
    // A config flag of exactly "True" hides the delivery block in both copies; the "Recebido em"
    // line stays.
    if (MarcadoCampo(d.config, QStringLiteral("IMPRIMIRNOMEDESTINATARIO")))
        desativar(rep, {"qrlDadosEntrega", "qdtDestinatario", "qdtEntregaEndereco", "qdtEntregaBairro",
                        "qrlEntregador", "qdtEntregador"});
    // The payment facts come from the chosen instalment, or from the order when no instalment was
    // chosen.
    const QVariantMap &recebimento = d.parcela.isEmpty() ? d.pedido : d.parcela;
    const QDate pago = DataCampo(recebimento, QStringLiteral("DATAPAGTO"));
    const QDate pedido = DataCampo(d.pedido, QStringLiteral("DATAPEDIDO"));
    // The date is written only when it is valid and not earlier than a valid order date. Paid on
    // 05/03 for an order of 01/03 prints "Recebido em: 05/03/…"; paid before the order keeps the
    // blank line. Only the element named qrlRecebido is changed.
    if (pago.isValid() && (!pedido.isValid() || pago >= pedido))
        rep.element(QStringLiteral("qrlRecebido"))->caption =
            QStringLiteral("Recebido em: ") + pago.toString(QStringLiteral("dd/MM/yyyy"));
    // When the receipt is not marked as received, the three value cells disappear from both copies
    // and their captions stay.
    if (!MarcadoCampo(recebimento, QStringLiteral("RECEBIDO")))
        desativar(rep, {"qdtValorAcrescimo", "qdtValorDesconto", "qdtValorPago"});
    return rep;
}

ReportLayout TReportRecibo(const QVariantMap &e, const QImage &logo, const QVariantMap &config,
                           const QList<QVariantMap> &recibos)
{
    // One 68 mm detail band is printed per row of `recibos`. Fields bind to the query's column
    // names, while the company's text is fixed when the layout is built.
    ReportLayout rep(QStringLiteral("Recibo"));
    PaginaA4(rep);
    rep.setRows(std::make_shared<ListRows>(recibos));
    Band &b = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 68);
    // Returns a reference wrapper so that callers can keep the added field as Element& and change
    // it later.
    const auto campo = [&b](const QString &nome, const QString &f, double x, double y, double w,
                            const Font &fonte = kValor, Align a = Align::Left, const QString &mascara = QString()) {
        return std::ref(b.addField(nome, f, {x, y, w, 4.5}, fonte, a, mascara));
    };
    // Left stub.
    Element &cod = b.addCustom(QStringLiteral("ZuvQrDbBarCode1"), QStringLiteral("IDPEDIDO"), {0, 0, 45, 14},
                               PinturaCodigoBarras(btCode2e5I, true));
    Q_UNUSED(cod);
    texto(b, QStringLiteral("qrlNumeroStub"), QStringLiteral("Nº:"), 0, 15, 8);
    campo(QStringLiteral("qdtPedidoStub"), QStringLiteral("IDPEDIDO"), 8, 15, 30, kNegrito);
    campo(QStringLiteral("qdtNomeStub"), QStringLiteral("NOME"), 0, 20, 45, kNegrito);
    campo(QStringLiteral("qdtCodigoStub"), QStringLiteral("CODIGO"), 0, 25, 45, kNegrito);
    texto(b, QStringLiteral("qrlDadosEntregaStub"), QStringLiteral("DADOS DA ENTREGA"), 0, 30, 45, kRotulo);
    campo(QStringLiteral("qdtEntregaStub"), QStringLiteral("DATAENTREGA"), 0, 34, 22);
    campo(QStringLiteral("qdtHoraStub"), QStringLiteral("HORAENTREGA"), 23, 34, 22);
    texto(b, QStringLiteral("qrlDataCobrancaStub"), QStringLiteral("Data Cobrança"), 0, 39, 22, kRotulo);
    campo(QStringLiteral("qdtDataCobrancaStub"), QStringLiteral("DATACOBRANCA"), 0, 42, 22);
    // The query brings no registration date: the cell prints empty under its caption.
    texto(b, QStringLiteral("qrlDataCadastroStub"), QStringLiteral("Data Cadastro"), 23, 39, 22, kRotulo);
    // Bound to a column the row lacks, so the stub shows only its caption.
    campo(QStringLiteral("qdtDataCadastroStub"), QStringLiteral("DATACADASTRO"), 23, 42, 22);
    const char *rotulos[] = {"VALOR PEDIDO", "( + ACRÉSCIMO)", "( - DESC/ABAT)", "VALOR COBRADO"};
    const char *campos[] = {"VALORPEDIDO", "VALORACRESCIMO", "VALORDESCONTO", "VALORTOTAL"};
    // The four stub rows start at 47 mm and are 4 mm apart (47, 51, 55, 59). The captions are
    // UTF-8 because of the accents, and the money fields are right-aligned under kMoeda.
    for (int i = 0; i < 4; ++i) {
        texto(b, QStringLiteral("qrlStub%1").arg(i), QString::fromUtf8(rotulos[i]), 0, 47 + i * 4, 22, kRotulo);
        campo(QStringLiteral("qdtStub%1").arg(i), QLatin1String(campos[i]), 22, 47 + i * 4, 23, kValor, Align::Right,
              kMoeda);
    }
    texto(b, QStringLiteral("qrlRecebidoStub"), QStringLiteral("RECEBIDO EM: ____/____/______"), 0, 63, 47, kRotulo);
    b.addLine(QStringLiteral("qrsStub"), {47, 0}, {47, 66});
    // Middle.
    logotipo(b, QStringLiteral("QRImageLogo"), logo, {49, 0, 20, 12});
    texto(b, QStringLiteral("qdtRazaoSocial"), t(e, "RAZAOSOCIAL"), 70, 0, 75);
    texto(b, QStringLiteral("qrlCedente"), QStringLiteral("CEDENTE"), 70, 4.5, 15, kRotulo);
    texto(b, QStringLiteral("qdtNomeFantasia"), t(e, "NOMEFANTASIA"), 85, 4.5, 60, kNegrito);
    texto(b, QStringLiteral("qdtHomePage"), t(e, "HOMEPAGE"), 70, 9, 75, kNegrito);
    const QString cnpj = CnpjImpresso(e);
    rv(b, QStringLiteral("qrlCNPJ"), cnpj.isEmpty() ? QString(" ") : QStringLiteral("CNPJ:"), QStringLiteral("qdtCNPJ"),
       cnpj, 70, 13.5, 10, 65)
        .enabled = !cnpj.isEmpty();
    texto(b, QStringLiteral("qrlPedidoNumero"), QStringLiteral("PEDIDO Nº:"), 49, 19, 18, kRotulo);
    campo(QStringLiteral("qdtPedido"), QStringLiteral("IDPEDIDO"), 67, 19, 25, kNegrito);
    Element &lIdOnline = texto(b, QStringLiteral("qrlIdOnline"), QStringLiteral("ID ONLINE:"), 95, 19, 18, kRotulo);
    Element &vIdOnline = campo(QStringLiteral("qdtIdOnline1"), QStringLiteral("IDONLINE"), 113, 19, 30, kNegrito);
    lIdOnline.enabled = vIdOnline.enabled = !t(e, "IDONLINE").trimmed().isEmpty();
    texto(b, QStringLiteral("qrlEntrega"), QStringLiteral("ENTREGA:"), 49, 24, 18, kRotulo);
    campo(QStringLiteral("qdtDataEntrega"), QStringLiteral("DATAENTREGA"), 67, 24, 22);
    campo(QStringLiteral("qdtHoraEntrega"), QStringLiteral("HORAENTREGA"), 90, 24, 15);
    texto(b, QStringLiteral("qlabelDestinatarioPedido"), QStringLiteral("DESTINATÁRIO:"), 49, 29, 25, kNegrito);
    campo(QStringLiteral("qdtDestinatario"), QStringLiteral("DESTINATARIO"), 74, 29, 46);
    campo(QStringLiteral("qdtTelefoneDest"), QStringLiteral("TELEFONECONTATO"), 121, 29, 25);
    campo(QStringLiteral("qdtEndEntrega"), QStringLiteral("ENTREGAENDERECO"), 49, 34, 60);
    campo(QStringLiteral("qdtEndNumEntrega"), QStringLiteral("ENTREGAENDNUMERO"), 110, 34, 15);
    campo(QStringLiteral("qdtBairroEntrega"), QStringLiteral("ENTREGABAIRRO"), 49, 38.5, 60);
    texto(b, QStringLiteral("qrlCliente"), QStringLiteral("CLIENTE"), 49, 44, 20, kNegrito);
    campo(QStringLiteral("qdtNome"), QStringLiteral("NOME"), 69, 44, 55, kNegrito);
    campo(QStringLiteral("qdtCodigo"), QStringLiteral("CODIGO"), 125, 44, 20, kNegrito);
    // The billing address parts are joined per row at print time from the current record.
    b.addExpression(
        QStringLiteral("qdtEnderecoCobranca"),
        [](const Context &c) {
            return JuntarTextos({c.text("ENDERECOCOBRANCA"), c.text("ENDNUMEROCOBRANCA"), c.text("ENDCOMPLEMENTOCOBRANCA")});
        },
        {49, 49, 96, 4.5}, kValor);
    b.addExpression(
        QStringLiteral("qdtCidadeCobranca"),
        [](const Context &c) {
            return JuntarTextos({c.text("BAIRROCOBRANCA"), c.text("CIDADECOBRANCA"), c.text("UFCOBRANCA"),
                           c.text("PONTOREFERENCIACOBRANCA")},
                          QStringLiteral(" - "));
        },
        {49, 53.5, 96, 4.5}, kValor);
    texto(b, QStringLiteral("qrlCPFCNPJ"), QStringLiteral("CPF/CNPJ:"), 49, 58, 16, kRotulo);
    campo(QStringLiteral("qdtCPFCNPJ"), QStringLiteral("CPF_CNPJ"), 65, 58, 50);
    impressoEm(b, QStringLiteral("qrsImpresso"), 49, 62.5, 60);
    // Right column.
    b.addLine(QStringLiteral("qrsDireita"), {147, 0}, {147, 66});
    // Six right-column rows 7 mm apart, each value 3 mm below its caption. The first and last rows
    // are bold, the dates (i 0 and 1) carry no mask, and "Valor Recebido" binds to VALORTOTAL.
    const char *rotulosDir[] = {"Data Cobrança", "Data do Pedido", "Valor do Pedido", "( + )", "( - )", "Valor Recebido"};
    const char *camposDir[] = {"DATACOBRANCA", "DATAPEDIDO", "VALORPEDIDO", "VALORACRESCIMO", "VALORDESCONTO",
                               "VALORTOTAL"};
    for (int i = 0; i < 6; ++i) {
        texto(b, QStringLiteral("qrlDireita%1").arg(i), QString::fromUtf8(rotulosDir[i]), 149, i * 7, 41, kRotulo);
        campo(QStringLiteral("qdtDireita%1").arg(i), QLatin1String(camposDir[i]), 149, i * 7 + 3, 41,
              i == 0 || i == 5 ? kNegrito : kValor, Align::Right, i >= 2 ? kMoeda : QString());
    }
    b.addCustom(QStringLiteral("ZuvQrDbBarCode2"), QStringLiteral("IDPEDIDO"), {149, 44, 41, 14},
                PinturaCodigoBarras(btCode2e5I, true));
    b.addLine(QStringLiteral("qrsCorte"), {0, 67}, {kLargura, 67});
    // A config flag of "True" hides the recipient name, contact phone and delivery street and
    // number; the delivery district cell stays.
    if (MarcadoCampo(config, QStringLiteral("IMPRIMIRNOMEDESTINATARIO")))
        for (const char *n : {"qlabelDestinatarioPedido", "qdtDestinatario", "qdtTelefoneDest", "qdtEndEntrega",
                              "qdtEndNumEntrega"})
            rep.element(QLatin1String(n))->enabled = false;
    return rep;
}

// ---- quote, service order, protocol ----------------------------------------

namespace {

// regraCnpj true blanks an empty or "0" CNPJ through CnpjImpresso; false prints the column text as
// stored.
void cabecalhoOrcamento(Band &b, const DadosPedido &d, bool regraCnpj)
{
    const QVariantMap &e = d.empresa;
    logotipo(b, QStringLiteral("QRImageLogo"), d.logotipo, {0, 0, 30, 18});
    texto(b, QStringLiteral("qdtNomeFantasia"), t(e, "NOMEFANTASIA"), 33, 0, 110, Font{12, true});
    texto(b, QStringLiteral("qdtCidade"), JuntarTextos({t(e, "CIDADE"), t(e, "UF")}, QStringLiteral(" - ")), 33, 6, 110);
    texto(b, QStringLiteral("qdtCNPJ"), regraCnpj ? CnpjImpresso(e) : t(e, "CNPJ"), 33, 10.5, 110);
    texto(b, QStringLiteral("qdtTelefoneEmpresa"),
          JuntarTextos({t(e, "TELEFONEEMPRESA"), t(e, "FAXEMPRESA")}, QStringLiteral(" / ")), 33, 15, 110);
    texto(b, QStringLiteral("qdtHomePage"), t(e, "HOMEPAGE"), 33, 19.5, 110, kNegrito);
    texto(b, QStringLiteral("qrlPedido"), QStringLiteral("Pedido"), 145, 0, 45, kNegrito, Align::Right);
    texto(b, QStringLiteral("qrlOrcamento"), QStringLiteral("Orçamento"), 145, 4.5, 45, kNegrito, Align::Right);
    texto(b, QStringLiteral("qrlAutorizacao"), QStringLiteral("Autorização"), 145, 9, 45, kNegrito, Align::Right);
    // The order number prints in 14-point bold, right-aligned under the three captions.
    texto(b, QStringLiteral("qdtIDPedido"), t(d.pedido, "IDPEDIDO"), 145, 14, 45, Font{14, true}, Align::Right);
    b.addLine(QStringLiteral("qrsLinhaCabecalho"), {0, 25}, {kLargura, 25});
}

// A caption over its value, as the order blocks show them.
Element &sobre(Band &b, const QString &nomeRotulo, const QString &rotulo, const QString &nomeValor,
               const QString &valor, double x, double y, double largura, const Font &fonte = kValor)
{
    // The caption is 3.5 mm of kRotulo with the value directly beneath, so each pair takes 8 mm.
    b.addLabel(nomeRotulo, rotulo, {x, y, largura, 3.5}, kRotulo);
    return b.addLabel(nomeValor, valor, {x, y + 3.5, largura, 4.5}, fonte);
}

void clienteOrcamento(Band &b, const DadosPedido &d)
{
    const QVariantMap &c = d.cliente, &p = d.pedido;
    sobre(b, QStringLiteral("qrlNome"), QStringLiteral("Nome / Razão Social do Cliente"), QStringLiteral("qdtNome"),
          t(c, "NOME"), 0, 0, 110, kNegrito);
    sobre(b, QStringLiteral("qrlCPFCNPJ"), QStringLiteral("CPF/CNPJ"), QStringLiteral("qdtCPFCNPJ"), t(c, "CPF_CNPJ"),
          112, 0, 50, kNegrito);
    sobre(b, QStringLiteral("qrlCodigo"), QStringLiteral("Código"), QStringLiteral("qdtIDCadastro"), t(c, "IDCADASTRO"),
          164, 0, 26, kNegrito);
    // The " - " separator is always added, even when the number and complement are both empty.
    rv(b, QStringLiteral("qrlEndereco"), QStringLiteral("Endereço:"), QStringLiteral("qdtEndereco"),
       t(c, "ENDERECO") + QStringLiteral(" - ") + JuntarTextos({t(c, "ENDNUMERO"), t(c, "ENDCOMPLEMENTO")}), 0, 9, 16, 174);
    texto(b, QStringLiteral("qdtBairro"),
          JuntarTextos({t(c, "BAIRRO"), t(c, "CIDADE"), t(c, "UF"), t(c, "CEP")}, QStringLiteral(" - ")), 16, 13.5, 174);
    rv(b, QStringLiteral("qrlTelefones"), QStringLiteral("Telefone(s):"), QStringLiteral("qdtTelefones"),
       JuntarTextos({t(c, "TELEFONE"), t(c, "CELULAR"), t(c, "TELEFONETRABALHO")}, QStringLiteral(" / ")), 0, 18, 20, 80,
       kNegrito);
    rv(b, QStringLiteral("qrlEmail"), QStringLiteral("E-mail:"), QStringLiteral("qdtEmail"), t(c, "EMAIL"), 102, 18, 12,
       76, kNegrito);
    b.addLine(QStringLiteral("qrsLinhaCliente"), {0, 23.5}, {kLargura, 23.5});
    texto(b, QStringLiteral("qrlPedidoServico"), QStringLiteral("PEDIDO / SERVIÇO"), 0, 24.5, 40, kNegrito);
    texto(b, QStringLiteral("qdtPedido"), t(p, "IDPEDIDO"), 40, 24.5, 30, kNegrito);
    sobre(b, QStringLiteral("qrlTipo"), QStringLiteral("Tipo"), QStringLiteral("qdtTipo"), t(p, "TIPOPEDIDO"), 0, 29, 35,
          kNegrito);
    sobre(b, QStringLiteral("qrlDescricaoPedido"), QStringLiteral("Descrição"), QStringLiteral("qdtDescricaoPedido"),
          t(p, "DESCRICAOPEDIDO"), 37, 29, 95);
    sobre(b, QStringLiteral("qrlDestinatario"), QStringLiteral("Destinatário"), QStringLiteral("qdtDestinatario"),
          t(p, "DESTINATARIO"), 134, 29, 56);
    sobre(b, QStringLiteral("qrlData"), QStringLiteral("Data"), QStringLiteral("qdtDataPedido"), t(p, "DATAPEDIDO"), 0,
          37.5, 25, kNegrito);
    sobre(b, QStringLiteral("qrlStatus"), QStringLiteral("Status"), QStringLiteral("qdtStatus"), t(p, "STATUS"), 27,
          37.5, 35, kNegrito);
    sobre(b, QStringLiteral("qrlSituacao"), QStringLiteral("Situação"), QStringLiteral("qdtSituacao"),
          t(p, "SITUACAO"), 64, 37.5, 60);
    sobre(b, QStringLiteral("qrlAtendente"), QStringLiteral("Atendente"), QStringLiteral("qdtAtendente"),
          t(p, "ATENDENTE"), 126, 37.5, 35);
    sobre(b, QStringLiteral("qrlAlterado"), QStringLiteral("Alterado em"), QStringLiteral("qdtAlterado"),
          t(p, "DATAALTERACAO"), 163, 37.5, 27);
    // The observations wrap and stretch the title band, so long text pushes the items down instead
    // of being cut.
    Element &obs = rv(b, QStringLiteral("qrlObs"), QStringLiteral("Obs.:"), QStringLiteral("qdtObservacoes"),
                      t(p, "OBSERVACOES"), 0, 46.5, 10, 180);
    obs.wordWrap = obs.stretch = true;
}

// A column heading row: captions (italic) at the given x and widths.
void colunas(Band &b, const QList<std::tuple<const char *, const char *, double, double>> &cols, double y)
{
    // Each tuple is element name, caption, x and width. Names are read as Latin-1 and captions as
    // UTF-8 so that accented headings keep their letters.
    for (const auto &[nome, legenda, x, w] : cols)
        b.addLabel(QLatin1String(nome), QString::fromUtf8(legenda), {x, y, w, 4}, Font{7, false, true});
}

Element &check(Band &b, const QString &nome, const QString &campo, double x, double y)
{
    // The 3.5 mm box is shifted 0.5 mm down so that it sits within the 4.5 mm text line beside it.
    return b.addCheckBox(nome, campo, {x, y + 0.5, 3.5, 3.5});
}

} // namespace

ReportLayout TReportOrcamento(const DadosPedido &d, bool regraCnpj)
{
    // The header band repeats on every page, while the customer block appears once as the title.
    // Items, then instalments, follow as sub-details, and the summary with the signatures closes
    // the last page.
    ReportLayout rep(QStringLiteral("Pedido / Orçamento"));
    PaginaA4(rep);
    cabecalhoOrcamento(rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 27), d, regraCnpj);
    clienteOrcamento(rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 53), d);

    SubDetail &si = rep.addSubDetail(QStringLiteral("QRSubDetailItens"), std::make_shared<ListRows>(d.itens));
    si.header.height = 12;
    texto(si.header, QStringLiteral("qrlItens"), QStringLiteral("ITENS DO PEDIDO / SERVIÇO"), 0, 2, 100, kNegrito);
    colunas(si.header,
            {{"qrlQtUn", "QT / UN", 0, 15}, {"qrlCodigoProduto", "CÓDIGO", 16, 22},
             {"qrlDescricaoItem", "DESCRIÇÃO / ACABAMENTO / MATERIAL", 39, 70}, {"qrlFormato", "FORMATO", 110, 22},
             {"qrlVias", "VIAS", 133, 10}, {"qrlCores", "CORES", 144, 12}, {"qrlF", "F", 157, 4},
             {"qrlV", "V", 162, 4}, {"qrlValorItem", "VALOR", 167, 23}},
            7);
    Band &it = si.detail;
    // Each item takes two 4.5 mm lines, with a hairline separator at 9.5 mm inside the 10 mm band.
    it.height = 10;
    it.addField(QStringLiteral("qdtQuantidade"), QStringLiteral("QUANTIDADE"), {0, 0, 15, 4.5}, kNegrito, Align::Left,
                QStringLiteral("#,##0.###"));
    it.addField(QStringLiteral("qdtCodigoProduto"), QStringLiteral("CODIGOPRODUTO"), {16, 0, 22, 4.5});
    it.addField(QStringLiteral("qdtDescricao"), QStringLiteral("DESCRICAO"), {39, 0, 70, 4.5}, kNegrito);
    it.addField(QStringLiteral("qdtFormato"), QStringLiteral("FORMATO"), {110, 0, 22, 4.5});
    it.addField(QStringLiteral("qdtVias"), QStringLiteral("QUANTVIAS"), {133, 0, 10, 4.5});
    it.addField(QStringLiteral("qdtCores"), QStringLiteral("CORES"), {144, 0, 12, 4.5});
    check(it, QStringLiteral("qchkFrente"), QStringLiteral("FRENTECHK"), 157, 0);
    check(it, QStringLiteral("qchkVerso"), QStringLiteral("VERSOCHK"), 162, 0);
    it.addField(QStringLiteral("qdtValorUnitario"), QStringLiteral("VALORUNITARIO"), {167, 0, 23, 4.5}, kValor,
                Align::Right, kMoeda);
    it.addField(QStringLiteral("qdtUnidade"), QStringLiteral("UNIDADE"), {0, 4.5, 15, 4.5});
    it.addExpression(
        QStringLiteral("qdtAcabamento"),
        [](const Context &c) { return JuntarTextos({c.text("TIPOACABAMENTO"), c.text("MATERIAL")}, QStringLiteral(" - ")); },
        {39, 4.5, 117, 4.5});
    it.addField(QStringLiteral("qdtValorTotalItem"), QStringLiteral("VALORTOTAL"), {167, 4.5, 23, 4.5}, kNegrito,
                Align::Right, kMoeda);
    it.addLine(QStringLiteral("qrsLinhaItem"), {0, 9.5}, {kLargura, 9.5}, 0.1);
    si.footer.height = 7;
    // The order's total, after acréscimo and desconto, not the sum of the lines.
    rv(si.footer, QStringLiteral("qrlTotalItens"), QStringLiteral("Total dos Itens:"), QStringLiteral("qdtTotalItens"),
       moeda(d.pedido, "VALORTOTAL"), 120, 1, 35, 35, kNegrito, Align::Right);

    // "VALOR PARCELA" binds to the PAGTOS VALORTOTAL column. The footer sums VALORTOTAL and
    // VALORPAGO over the listed instalments.
    SubDetail &sp = rep.addSubDetail(QStringLiteral("QRSubDetailParcelas"), std::make_shared<ListRows>(d.parcelas));
    sp.header.height = 11;
    texto(sp.header, QStringLiteral("qrlParcelas"), QStringLiteral("PARCELAS DE PAGAMENTO"), 0, 1, 100, kNegrito);
    colunas(sp.header,
            {{"qrlParcela", "PARCELA", 0, 18}, {"qrlReciboParcela", "RECIBO", 19, 16},
             {"qrlVencimento", "DT.VENCTO", 36, 22}, {"qrlValorParcela", "VALOR PARCELA", 59, 26},
             {"qrlForma", "FORMA DE PAGAMENTO", 87, 40}, {"qrlDataPagto", "DT.PAGTO.", 128, 22},
             {"qrlValorPagoParcela", "VALOR PAGO", 151, 30}},
            6);
    Band &pa = sp.detail;
    pa.height = 5;
    pa.addField(QStringLiteral("qdtNumeroDocto"), QStringLiteral("NUMERODOCTO"), {0, 0, 18, 4.5});
    pa.addField(QStringLiteral("qdtIDPagto"), QStringLiteral("IDPAGTO"), {19, 0, 16, 4.5});
    pa.addField(QStringLiteral("qdtDataVencto"), QStringLiteral("DATAVENCTO"), {36, 0, 22, 4.5}, kNegrito);
    pa.addField(QStringLiteral("qdtValorParcela"), QStringLiteral("VALORTOTAL"), {59, 0, 26, 4.5}, kValor, Align::Right,
                kMoeda);
    pa.addField(QStringLiteral("qdtFormaPagamento"), QStringLiteral("FORMAPAGAMENTO"), {87, 0, 40, 4.5});
    pa.addField(QStringLiteral("qdtDataPagto"), QStringLiteral("DATAPAGTO"), {128, 0, 22, 4.5}, kNegrito);
    pa.addField(QStringLiteral("qdtValorPago"), QStringLiteral("VALORPAGO"), {151, 0, 30, 4.5}, kValor, Align::Right,
                kMoeda);
    sp.footer.height = 7;
    sp.footer.addSum(QStringLiteral("qrxSomaParcelas"), QStringLiteral("VALORTOTAL"), {59, 1, 26, 4.5}, kMoeda, kNegrito);
    sp.footer.addSum(QStringLiteral("qrxSomaPago"), QStringLiteral("VALORPAGO"), {151, 1, 30, 4.5}, kMoeda, kNegrito);

    Band &s = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 36);
    texto(s, QStringLiteral("qrlAutorizo"), QStringLiteral("Autorizo a execução do(s) serviço(s) :"), 0, 3, 80, kNegrito);
    // The expected delivery date is printed as text, beside the authorisation line.
    rv(s, QStringLiteral("qrlPrevisao"), QStringLiteral("Data prevista para Entrega:"), QStringLiteral("qdtDataEntrega"),
       t(d.pedido, "DATAENTREGA"), 100, 3, 42, 48, kNegrito);
    s.addLine(QStringLiteral("qrsAssinaturaCliente"), {0, 20}, {85, 20});
    s.addLine(QStringLiteral("qrsAssinaturaEmpresa"), {105, 20}, {kLargura, 20});
    texto(s, QStringLiteral("qdtNomeCliente"), t(d.cliente, "NOME"), 0, 21, 85, kValor, Align::Center);
    texto(s, QStringLiteral("qdtRazaoSocial"), t(d.empresa, "RAZAOSOCIAL"), 105, 21, 85, kValor, Align::Center);
    impressoEm(s, QStringLiteral("qrsImpresso"), 0, 29, 60);
    texto(s, QStringLiteral("qdtEmailDec"), EmailDecodificado(t(d.empresa, "EMAIL")), 100, 29, 90, kValor, Align::Right);
    rodapeZUV(rep, t(d.empresa, "RAZAOSOCIAL"));
    return rep;
}

ReportLayout TReportOrdemServico(const DadosPedido &d)
{
    // The service order has no prices. Its page header repeats the print time, company, customer
    // and order number on every page.
    ReportLayout rep(QStringLiteral("Ordem de Serviço"));
    PaginaA4(rep);
    const QVariantMap &e = d.empresa, &c = d.cliente, &p = d.pedido;
    Band &cab = rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 40);
    impressoEm(cab, QStringLiteral("qrsImpresso"), 0, 0, 60);
    texto(cab, QStringLiteral("qrlTitulo"), QStringLiteral("ORDEM DE SERVIÇO"), 60, 0, 70, Font{13, true}, Align::Center);
    rv(cab, QStringLiteral("qrlNumero"), QStringLiteral("Nº:"), QStringLiteral("qdtIDPedido"), t(p, "IDPEDIDO"), 150, 0,
       8, 32, Font{13, true}, Align::Right);
    texto(cab, QStringLiteral("qrlEmpresa"), QStringLiteral("EMPRESA"), 0, 8, 30, kRotulo);
    texto(cab, QStringLiteral("qdtNomeFantasia"), t(e, "NOMEFANTASIA"), 0, 11.5, 95, kNegrito);
    texto(cab, QStringLiteral("qdtHomePage"), t(e, "HOMEPAGE"), 0, 16, 95, kNegrito);
    texto(cab, QStringLiteral("qdtCNPJ"), CnpjImpresso(e), 0, 20.5, 50);
    texto(cab, QStringLiteral("qdtTelefoneEmpresa"), t(e, "TELEFONEEMPRESA"), 52, 20.5, 30, kNegrito);
    texto(cab, QStringLiteral("qdtFaxEmpresa"), t(e, "FAXEMPRESA"), 0, 25, 50);
    texto(cab, QStringLiteral("qrlCliente"), QStringLiteral("CLIENTE"), 97, 8, 30, kRotulo);
    texto(cab, QStringLiteral("qdtNome"), t(c, "NOME"), 97, 11.5, 93, kNegrito);
    texto(cab, QStringLiteral("qdtCPFCNPJ"), JuntarTextos({t(c, "CPF_CNPJ"), t(c, "IDCADASTRO")}, QStringLiteral("  -  ")), 97,
          16, 93);
    rv(cab, QStringLiteral("qrlEmail"), QStringLiteral("E-mail:"), QStringLiteral("qdtEmail"), t(c, "EMAIL"), 97, 20.5,
       12, 81);
    rv(cab, QStringLiteral("qrlTel"), QStringLiteral("Tel.:"), QStringLiteral("qdtTelefones"),
       JuntarTextos({t(c, "TELEFONE"), t(c, "CELULAR"), t(c, "TELEFONETRABALHO")}, QStringLiteral(" / ")), 97, 25, 10, 83,
       kNegrito);
    cab.addLine(QStringLiteral("qrsLinhaCabecalho"), {0, 31}, {kLargura, 31});

    Band &tit = rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 26);
    texto(tit, QStringLiteral("qrlPedido"), QStringLiteral("PEDIDO"), 0, 0, 40, kNegrito);
    rv(tit, QStringLiteral("qrlTipo"), QStringLiteral("Tipo:"), QStringLiteral("qdtTipo"), t(p, "TIPOPEDIDO"), 0, 5, 10,
       35, kNegrito);
    rv(tit, QStringLiteral("qrlDescricao"), QStringLiteral("Descrição:"), QStringLiteral("qdtDescricaoPedido"),
       t(p, "DESCRICAOPEDIDO"), 47, 5, 18, 80, kNegrito);
    rv(tit, QStringLiteral("qrlAtendente"), QStringLiteral("Atendente:"), QStringLiteral("qdtAtendente"),
       t(p, "ATENDENTE"), 147, 5, 17, 26);
    rv(tit, QStringLiteral("qrlData"), QStringLiteral("Data:"), QStringLiteral("qdtDataPedido"), t(p, "DATAPEDIDO"), 0,
       10, 10, 30);
    rv(tit, QStringLiteral("qrlDataEntrega"), QStringLiteral("Data Entrega:"), QStringLiteral("qdtDataEntrega"),
       JuntarTextos({t(p, "DATAENTREGA"), t(p, "HORAENTREGA")}), 47, 10, 22, 40, kNegrito);
    rv(tit, QStringLiteral("qrlAlterado"), QStringLiteral("Alterado em:"), QStringLiteral("qdtAlterado"),
       t(p, "DATAALTERACAO"), 130, 10, 20, 40);
    Element &obs = rv(tit, QStringLiteral("qrlObs"), QStringLiteral("Obs.:"), QStringLiteral("qdtObservacoes"),
                      t(p, "OBSERVACOES"), 0, 15, 10, 180);
    obs.wordWrap = obs.stretch = true;

    SubDetail &si = rep.addSubDetail(QStringLiteral("QRSubDetailItens"), std::make_shared<ListRows>(d.itens));
    si.header.height = 12;
    texto(si.header, QStringLiteral("qrlItens"), QStringLiteral("ITENS DO PEDIDO / SERVIÇOS PARA EXECUTAR"), 0, 2, 120,
          kNegrito);
    colunas(si.header,
            {{"qrlCodigoQtde", "CÓDIGO / QTDE.", 0, 25}, {"qrlDescricaoItem", "DESCRIÇÃO / ACABAMENTO / MATERIAL", 26, 70},
             {"qrlFormatoObs", "FORMATO / OBSERVAÇÕES", 97, 55}, {"qrlVias", "VIAS", 153, 10},
             {"qrlCores", "CORES", 164, 14}, {"qrlF", "F", 179, 4}, {"qrlV", "V", 185, 4}},
            7);
    Band &it = si.detail;
    // Each item takes three lines: code, description and format on the first; quantity, finishing
    // and item notes on the second; material on the third. A hairline closes the item at 14 mm.
    it.height = 14.5;
    it.addField(QStringLiteral("qdtCodigoProduto"), QStringLiteral("CODIGOPRODUTO"), {0, 0, 25, 4.5}, kNegrito);
    it.addField(QStringLiteral("qdtDescricao"), QStringLiteral("DESCRICAO"), {26, 0, 70, 4.5}, kNegrito);
    it.addField(QStringLiteral("qdtFormato"), QStringLiteral("FORMATO"), {97, 0, 55, 4.5});
    it.addField(QStringLiteral("qdtVias"), QStringLiteral("QUANTVIAS"), {153, 0, 10, 4.5});
    it.addField(QStringLiteral("qdtCores"), QStringLiteral("CORES"), {164, 0, 14, 4.5});
    check(it, QStringLiteral("qchkFrente"), QStringLiteral("FRENTECHK"), 179, 0);
    check(it, QStringLiteral("qchkVerso"), QStringLiteral("VERSOCHK"), 185, 0);
    it.addField(QStringLiteral("qdtQuantidade"), QStringLiteral("QUANTIDADE"), {0, 4.5, 25, 4.5}, kValor, Align::Left,
                QStringLiteral("#,##0.###"));
    it.addField(QStringLiteral("qdtAcabamento"), QStringLiteral("TIPOACABAMENTO"), {26, 4.5, 70, 4.5});
    it.addField(QStringLiteral("qdtMaterial"), QStringLiteral("MATERIAL"), {26, 9, 70, 4.5});
    it.addField(QStringLiteral("qdtObservacoesItem"), QStringLiteral("OBSERVACOES"), {97, 4.5, 93, 4.5});
    it.addLine(QStringLiteral("qrsLinhaItem"), {0, 14}, {kLargura, 14}, 0.1);

    Band &s = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 50);
    texto(s, QStringLiteral("qrlAutorizo"), QStringLiteral("Autorizo a execução do(s) serviço(s) :"), 0, 3, 80, kNegrito);
    texto(s, QStringLiteral("qrlDataAutorizo"), QStringLiteral("          /           /"), 85, 3, 50);
    texto(s, QStringLiteral("qrlEtapas"), QStringLiteral("ETAPAS DE EXECUÇÃO DA ORDEM DE SERVIÇO"), 0, 12, 120,
          kNegrito);
    colunas(s, {{"qrlEtapaData", "Data", 0, 25}, {"qrlEtapaServico", "Serviço Executado", 27, 90},
                {"qrlEtapaSituacao", "Situação", 119, 35}, {"qrlEtapaAssinatura", "Assinatura", 156, 34}},
            17);
    // Three blank stage rows 8 mm apart. The date slashes print at 24, 32 and 40 mm and the ruling
    // lines at 29, 37 and 45 mm, inside the 50 mm summary band.
    for (int i = 0; i < 3; ++i) {
        texto(s, QStringLiteral("qrlEtapa%1").arg(i + 1), QStringLiteral("/           /"), 3, 24 + i * 8, 25);
        s.addLine(QStringLiteral("qrsEtapa%1").arg(i + 1), {0, 29 + i * 8.0}, {kLargura, 29 + i * 8.0}, 0.1);
    }
    return rep;
}

namespace {

void cabecalhoProtocolo(Band &b, const DadosPedido &d, const QString &sufixo, const QString &logo)
{
    const QVariantMap &e = d.empresa, &p = d.pedido;
    // Appends the suffix to every element name. The logo's name is passed separately, so the main
    // copy (no suffix) and the stub copy ("2") never share a name.
    const auto n = [&sufixo](const char *base) { return QLatin1String(base) + sufixo; };
    logotipo(b, logo, d.logotipo, {0, 0, 28, 16});
    texto(b, n("qdtNomeFantasia"), t(e, "NOMEFANTASIA"), 30, 0, 100, Font{11, true});
    texto(b, n("qrlTitulo"), QStringLiteral("PROTOCOLO DE ENTREGA"), 130, 0, 60, Font{11, true}, Align::Right);
    texto(b, n("qdtHomePage"), t(e, "HOMEPAGE"), 30, 5.5, 100, kNegrito);
    texto(b, n("qdtTelefoneEmpresa"), JuntarTextos({t(e, "TELEFONEEMPRESA"), t(e, "FAXEMPRESA")}, QStringLiteral(" / ")), 30,
          10, 100, kNegrito);
    texto(b, n("qdtEnderecoEmpresa"),
          JuntarTextos({t(e, "ENDERECO"), t(e, "ENDNUMERO")}) + QStringLiteral(" - ") + JuntarTextos({t(e, "CIDADE"), t(e, "UF")}),
          30, 14.5, 160);
    b.addLine(n("qrsLinhaEmpresa"), {0, 20}, {kLargura, 20});
    texto(b, n("qrlDadosEntrega"), QStringLiteral("DADOS PARA ENTREGA"), 0, 21, 60, kRotulo);
    texto(b, n("qdtDestinatario"), t(p, "DESTINATARIO"), 0, 25, 90, kNegrito);
    rv(b, n("qrlTelContato"), QStringLiteral("Tel.:"), n("qdtTelefoneContato"), t(p, "TELEFONECONTATO"), 92, 25, 9, 35,
       kNegrito);
    rv(b, n("qrlDataHora"), QStringLiteral("Data/Hora:"), n("qdtDataHoraEntrega"),
       JuntarTextos({t(p, "DATAENTREGA"), t(p, "HORAENTREGA")}), 138, 25, 17, 35, kNegrito);
    // Empty delivery parts are left out by JuntarTextos before the ", " separators are placed.
    rv(b, n("qrlLocal"), QStringLiteral("Local:"), n("qdtLocal"),
       JuntarTextos({t(p, "ENTREGAENDERECO"), t(p, "ENTREGAENDNUMERO"), t(p, "ENTREGABAIRRO"), t(p, "ENTREGACIDADE"),
               t(p, "ENTREGAUF"), t(p, "ENTREGAPONTOREFERENCIA")},
              QStringLiteral(", ")),
       0, 30, 11, 179);
    b.addLine(n("qrsLinhaEntrega"), {0, 35.5}, {kLargura, 35.5});
}

void linhasPedidoProtocolo(Band &b, const DadosPedido &d, const QString &sufixo)
{
    const QVariantMap &p = d.pedido;
    const auto n = [&sufixo](const char *base) { return QLatin1String(base) + sufixo; };
    // Only the customer's IDCADASTRO from the order is printed; the protocol does not read the
    // customer row.
    rv(b, n("qrlPedido"), QStringLiteral("Pedido:"), n("qdtIDPedido"), t(p, "IDPEDIDO"), 0, 0, 13, 25, kNegrito);
    rv(b, n("qrlDescricao"), QStringLiteral("Descrição:"), n("qdtDescricaoPedido"), t(p, "DESCRICAOPEDIDO"), 40, 0, 17,
       90);
    rv(b, n("qrlAtendente"), QStringLiteral("Atendente:"), n("qdtAtendente"), t(p, "ATENDENTE"), 0, 5, 17, 40);
    rv(b, n("qrlData"), QStringLiteral("Data:"), n("qdtDataPedido"), t(p, "DATAPEDIDO"), 60, 5, 10, 25);
    rv(b, n("qrlCliente"), QStringLiteral("Cliente:"), n("qdtIDCadastro"), t(p, "IDCADASTRO"), 100, 5, 13, 30);
}

void recebiProtocolo(Band &b, const QString &nome, const QString &texto_)
{
    // The statement line, then a date and signature placeholder, then a ruling line from 60 mm to
    // the right margin.
    b.addLabel(nome, texto_, {0, 2, 120, 4.5}, kValor);
    b.addLabel(nome + QStringLiteral("Assinatura"),
               QStringLiteral("            /           /                           :"), {0, 10, 120, 4.5}, kNegrito);
    b.addLine(nome + QStringLiteral("Linha"), {60, 14.5}, {kLargura, 14.5});
}

} // namespace

ReportLayout TReportProtocolo(const DadosPedido &d, bool comCanhoto)
{
    ReportLayout rep(QStringLiteral("Ordem de Serviço"));
    PaginaA4(rep);
    // The main copy's header is a page header, so it repeats on every page.
    cabecalhoProtocolo(rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 37), d, QString(),
                       QStringLiteral("QRImageLogo"));
    Band &tit = rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 11);
    linhasPedidoProtocolo(tit, d, QString());
    // The spacer and the items heading are child bands of the title, so they print once, right
    // after the order lines.
    tit.addChild(QStringLiteral("ChildBandEspaco"), 3);
    Band &cabItens = tit.addChild(QStringLiteral("ChildBandItens"), 11);
    texto(cabItens, QStringLiteral("qrlItensEntrega"), QStringLiteral("ITENS PARA ENTREGA"), 0, 0, 100, kNegrito);
    colunas(cabItens, {{"qrlItem", "ITEM", 0, 30}, {"qrlDescricaoItem", "DESCRIÇÃO", 32, 110},
                       {"qrlQuantidade", "QUANTIDADE", 145, 30}},
            5.5);
    SubDetail &si = rep.addSubDetail(QStringLiteral("QRSubDetailItens"), std::make_shared<ListRows>(d.itens));
    si.detail.height = 5.5;
    si.detail.addField(QStringLiteral("qdtCodigoProduto"), QStringLiteral("CODIGOPRODUTO"), {0, 0, 30, 4.5});
    si.detail.addField(QStringLiteral("qdtDescricao"), QStringLiteral("DESCRICAO"), {32, 0, 110, 4.5});
    si.detail.addField(QStringLiteral("qdtQuantidade"), QStringLiteral("QUANTIDADE"), {145, 0, 25, 4.5}, kValor,
                       Align::Left, QStringLiteral("#,##0.###"));
    // An empty 3.5 mm frame is drawn at the right of each item row.
    si.detail.addFrame(QStringLiteral("qrsTick"), {180, 0.5, 3.5, 3.5});

    Band &s = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 18);
    recebiProtocolo(s, QStringLiteral("qrlRecebi"), QStringLiteral("Recebi os itens e as quantidades acima relacionados"));
    Band &c1 = s.addChild(QStringLiteral("ChildBand1"), 40);
    c1.addLine(QStringLiteral("qrsCorte"), {0, 1}, {kLargura, 1}, 0.1);
    // copia is a scratch band that only collects the stub header's elements. Each element is moved
    // 3 mm down, below the cut line at 1 mm, and copied into ChildBand1; copia itself is never
    // added to the report.
    Band copia;
    cabecalhoProtocolo(copia, d, QStringLiteral("2"), QStringLiteral("QRImageLogo2"));
    for (Element &e : copia.elements) {
        e.rect.translate(0, 3);
        c1.elements.push_back(e);
    }
    linhasPedidoProtocolo(s.addChild(QStringLiteral("ChildBand2"), 11), d, QStringLiteral("2"));
    s.addChild(QStringLiteral("ChildBand3"), 3);
    recebiProtocolo(s.addChild(QStringLiteral("ChildBand4"), 18), QStringLiteral("qrlRecebi2"),
                    QStringLiteral("Recebi os itens e as quantidades relacionados"));
    // Without the stub, the four child bands are still built but disabled.
    if (!comCanhoto)
        for (const char *n : {"ChildBand1", "ChildBand2", "ChildBand3", "ChildBand4"})
            rep.findBand(QLatin1String(n))->enabled = false;
    return rep;
}

// ---- contract and responsibility term --------------------------------------

ReportLayout TqrContrato(const DadosPedido &d, const QVariantMap &contrato, const QList<QVariantMap> &clausulas,
                         const ConfigContrato &cfg)
{
    ReportLayout rep(QStringLiteral("Contrato"));
    PaginaA4(rep);
    // One clause detail band is printed per row of `clausulas`, in the order the caller fetched
    // them.
    rep.setRows(std::make_shared<ListRows>(clausulas));
    const QVariantMap &e = d.empresa, &c = d.cliente, &p = d.pedido;
    Band &tit = rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 100);
    logotipo(tit, QStringLiteral("QRImageLogo"), d.logotipo, {0, 0, 30, 20});
    sobre(tit, QStringLiteral("qrlEmpresa"), QStringLiteral("EMPRESA"), QStringLiteral("qdtRazaoSocial"),
          t(e, "RAZAOSOCIAL"), 33, 0, 100, kNegrito);
    sobre(tit, QStringLiteral("qrlCNPJ"), QStringLiteral("CNPJ"), QStringLiteral("qdtCNPJ"), t(e, "CNPJ"), 135, 0, 55);
    sobre(tit, QStringLiteral("qrlEndereco"), QStringLiteral("ENDEREÇO"), QStringLiteral("qdtEnderecoEmpresa"),
          JuntarTextos({t(e, "ENDERECO"), t(e, "ENDNUMERO")}), 33, 8, 100);
    sobre(tit, QStringLiteral("qrlSede"), QStringLiteral("SEDE DA EMPRESA E FORO"), QStringLiteral("qdtSede"),
          JuntarTextos({t(e, "CIDADE"), t(e, "UF")}, QStringLiteral(" - ")), 135, 8, 55);
    sobre(tit, QStringLiteral("qrlSite"), QStringLiteral("E-MAIL / SITE"), QStringLiteral("qdtHomePage"),
          t(e, "HOMEPAGE"), 33, 16, 100);
    sobre(tit, QStringLiteral("qrlTelefoneEmpresa"), QStringLiteral("TELEFONE"), QStringLiteral("qdtTelefoneEmpresa"),
          t(e, "TELEFONEEMPRESA"), 135, 16, 55);
    texto(tit, QStringLiteral("qdtTitulo"), t(contrato, "TITULO"), 0, 26, kLargura, Font{11, true}, Align::Center);
    Element &objetivo = texto(tit, QStringLiteral("qdtObjetivo"), t(contrato, "OBJETIVO"), 0, 31, kLargura, kValor,
                              Align::Center);
    objetivo.wordWrap = objetivo.stretch = true;
    // The rest of the heading follows the objective, however many lines it takes.
    tit.height = 37;
    // The heading's remaining blocks go into a child band, so they start wherever the stretched
    // objective ends.
    tit.child = std::make_shared<Band>();
    Band &dados = *tit.child;
    dados.kind = BandKind::Title;
    dados.name = QStringLiteral("ChildBandContratante");
    dados.height = 63;
    texto(dados, QStringLiteral("qrlIdentificacao"), QStringLiteral("IDENTIFICAÇÃO DO CONTRATANTE"), 0, 37, 100, kNegrito);
    sobre(dados, QStringLiteral("qrlNome"), QStringLiteral("NOME"), QStringLiteral("qdtNome"), t(c, "NOME"), 0, 42, 100,
          kNegrito);
    sobre(dados, QStringLiteral("qrlTelefone"), QStringLiteral("TELEFONE"), QStringLiteral("qdtTelefone"),
          t(c, "TELEFONE"), 102, 42, 28);
    sobre(dados, QStringLiteral("qrlCelular"), QStringLiteral("CELULAR"), QStringLiteral("qdtCelular"), t(c, "CELULAR"),
          132, 42, 28);
    sobre(dados, QStringLiteral("qrlCEP"), QStringLiteral("CEP"), QStringLiteral("qdtCEP"), t(c, "CEP"), 162, 42, 28);
    sobre(dados, QStringLiteral("qrlEnderecoCliente"), QStringLiteral("ENDEREÇO"), QStringLiteral("qdtEndereco"),
          JuntarTextos({t(c, "ENDERECO"), t(c, "ENDNUMERO")}), 0, 50, 80);
    sobre(dados, QStringLiteral("qrlBairro"), QStringLiteral("BAIRRO"), QStringLiteral("qdtBairro"), t(c, "BAIRRO"), 82, 50,
          34);
    sobre(dados, QStringLiteral("qrlCidade"), QStringLiteral("CIDADE"), QStringLiteral("qdtCidade"), t(c, "CIDADE"), 118,
          50, 42);
    sobre(dados, QStringLiteral("qrlUF"), QStringLiteral("UF"), QStringLiteral("qdtUF"), t(c, "UF"), 162, 50, 8);
    sobre(dados, QStringLiteral("qrlCPFCNPJ"), QStringLiteral("CPF / CNPJ"), QStringLiteral("qdtCPFCNPJ"),
          t(c, "CPF_CNPJ"), 0, 58, 60);
    texto(dados, QStringLiteral("qrlPrazos"), QStringLiteral("PRAZO, VALORES E CONDIÇÕES DE PAGAMENTOS"), 0, 67, 120,
          kNegrito);
    sobre(dados, QStringLiteral("qrlObjeto"), QStringLiteral("OBJETO"), QStringLiteral("qdtObjeto"),
          t(p, "OBJETOCONTRATO"), 0, 72, 80);
    sobre(dados, QStringLiteral("qrlDataInicio"), QStringLiteral("DATA DE INÍCIO"), QStringLiteral("qdtDataInicio"),
          t(p, "DATAINICIOCONTRATO"), 82, 72, 30);
    sobre(dados, QStringLiteral("qrlValidade"), QStringLiteral("VALIDADE"), QStringLiteral("qdtValidade"),
          t(p, "VALIDADECONTRATO"), 114, 72, 40);
    sobre(dados, QStringLiteral("qrlValorTotal"), QStringLiteral("VALOR TOTAL"), QStringLiteral("qdtValorContrato"),
          moeda(p, "VALORCONTRATO"), 156, 72, 34);
    dados.addLabel(QStringLiteral("qrlValorExtenso"), QStringLiteral("VALOR POR EXTENSO"), {0, 80, 100, 3.5}, kRotulo);
    texto(dados, QStringLiteral("qrlExtenso"), ValorPorExtenso(ValorCampo(p, QStringLiteral("VALORCONTRATO"))), 0, 83.5,
          kLargura);
    sobre(dados, QStringLiteral("qrlCondicoes"), QStringLiteral("CONDIÇÕES DE PAGAMENTO"), QStringLiteral("qdtCondicoes"),
          t(p, "CONDICOESPAGAMENTO"), 0, 88, kLargura);
    Element &abertura = texto(dados, QStringLiteral("QRDBTextInicial"), t(contrato, "TEXTOABERTURA"), 0, 97, kLargura);
    abertura.wordWrap = abertura.stretch = true;
    // Placed on the page's terms above; the child band starts where the objective ends.
    for (Element &el : dados.elements)
        el.rect.translate(0, -tit.height);

    // Each clause prints its title and its wrapping text, bound to the TITULOITEM and TEXTO
    // columns of the current row.
    Band &cl = rep.addBand(BandKind::Detail, QStringLiteral("QRBandClausulas"), 12);
    cl.addField(QStringLiteral("qdtTituloItem"), QStringLiteral("TITULOITEM"), {0, 1.5, kLargura, 4.5}, kNegrito);
    Element &clausula =
        cl.addField(QStringLiteral("qdtClausula"), QStringLiteral("TEXTO"), {0, 6.5, kLargura, 4.5}, kValor);
    clausula.wordWrap = clausula.stretch = true;

    // The city and date line, signatures and witnesses follow the closing text,
    // which grows with the font size.
    Band &fim = rep.addBand(BandKind::Summary, QStringLiteral("QRBandFinal"), 10);
    // The closing text wraps and stretches the summary band; the signatures are its child, so they
    // follow it.
    Element &final_ = texto(fim, QStringLiteral("QRDBTextFinal"), t(contrato, "TEXTOFINAL"), 0, 2, kLargura);
    final_.wordWrap = final_.stretch = true;
    fim.child = std::make_shared<Band>();
    Band &assinaturas = *fim.child;
    assinaturas.kind = BandKind::Summary;
    assinaturas.name = QStringLiteral("ChildBandAssinaturas");
    // px(200) ≈ 52.9 mm, less the 10 mm summary band, leaves the signature band about 42.9 mm
    // high.
    assinaturas.height = px(200) - fim.height;
    assinaturas.addExpression(
        QStringLiteral("qrsCidadeData"),
        [cidade = t(e, "CIDADE")](const Context &ctx) {
            // The city is fixed when the layout is built, and the date and time are those of
            // printing.
            return cidade + QStringLiteral(", ") + ctx.printed.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        },
        {0, 2, 120, 4.5}, kValor);
    assinaturas.addLine(QStringLiteral("qrsContratante"), {0, 17}, {85, 17});
    assinaturas.addLine(QStringLiteral("qrsContratada"), {105, 17}, {kLargura, 17});
    texto(assinaturas, QStringLiteral("qdtContratante"), t(c, "NOME"), 0, 18, 85, kNegrito, Align::Center);
    // The "CONTRATANTE" caption starts disabled, so the customer's name prints under the signature
    // line by default.
    texto(assinaturas, QStringLiteral("qrlContratante"), QStringLiteral("CONTRATANTE"), 0, 18, 85, kNegrito, Align::Center)
        .enabled = false;
    texto(assinaturas, QStringLiteral("qdtContratada"), t(e, "RAZAOSOCIAL"), 105, 18, 85, kNegrito, Align::Center);
    texto(assinaturas, QStringLiteral("qrlTestemunhas"), QStringLiteral("Testemunhas:"), 0, 26, 40, kNegrito);
    assinaturas.addLine(QStringLiteral("qrsTestemunha1"), {0, 38}, {85, 38});
    assinaturas.addLine(QStringLiteral("qrsTestemunha2"), {105, 38}, {kLargura, 38});

    // Font sizes from zuv.ini; 10 to 12 also need a taller clause band.
    bool ok = false;
    // Only the sizes 7, 9, 10, 11 and 12 are applied. Any other value, including 8, empty text or
    // non-numbers, keeps the built-in fonts.
    const int tamanho = cfg.tamanhoFonte.trimmed().toInt(&ok);
    if (ok && (tamanho == 7 || tamanho == 9 || (tamanho >= 10 && tamanho <= 12))) {
        for (const char *n : {"QRDBTextInicial", "qdtTituloItem", "qdtClausula", "QRDBTextFinal"})
            rep.element(QLatin1String(n))->font.pointSize = tamanho;
        // From 10 points the clause title moves to px(5) ≈ 1.3 mm and the clause text to px(22) ≈
        // 5.8 mm, each px(18) ≈ 4.8 mm high. The band becomes px(40) ≈ 10.6 mm.
        if (tamanho >= 10) {
            rep.element(QStringLiteral("qdtTituloItem"))->rect = {0, px(5), kLargura, px(18)};
            rep.element(QStringLiteral("qdtClausula"))->rect = {0, px(22), kLargura, px(18)};
            cl.height = px(40);
        }
    }
    // "1" shows the "CONTRATANTE" caption in place of the name, and "0" shows the name and hides
    // the caption. Any other value keeps the defaults.
    if (cfg.imprimirContratante == QLatin1String("1") || cfg.imprimirContratante == QLatin1String("0")) {
        const bool legenda = cfg.imprimirContratante == QLatin1String("1");
        rep.element(QStringLiteral("qrlContratante"))->enabled = legenda;
        rep.element(QStringLiteral("qdtContratante"))->enabled = !legenda;
    }
    // "1" hides the witnesses' caption and lines and shortens the signature band to px(130) − 10 ≈
    // 24.4 mm.
    if (cfg.imprimirTestemunha == QLatin1String("1")) {
        for (const char *n : {"qrlTestemunhas", "qrsTestemunha1", "qrsTestemunha2"})
            rep.element(QLatin1String(n))->enabled = false;
        assinaturas.height = px(130) - fim.height;
    }
    return rep;
}

ReportLayout TQRTermoResp()
{
    ReportLayout rep(QStringLiteral("Termo de responsabilidade"));
    // US Letter paper with 15 mm margins leaves 215.9 − 30 = 185.9 mm of width. The term uses no
    // order data.
    rep.page.paperSize = QSizeF(215.9, 279.4);
    rep.page.margins = QMarginsF(15, 15, 15, 15);
    const double w = 215.9 - 30;
    Band &b = rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 22);
    b.addLabel(QStringLiteral("qrlTitulo"), QStringLiteral("TERMO  DE  RESPONSABILIDADE"), {0, 0, w, 7}, Font{13, true},
               Align::Center);
    b.addLabel(QStringLiteral("qrlSubtitulo"), QStringLiteral("Usuário do Sistema"), {0, 7, w, 6}, Font{11, true},
               Align::Center);
    const QStringList paragrafos = {
        QStringLiteral("Pelo presente termo declaro ter recebido, nesta data, um Nome de Usuário e uma Senha de acesso aos serviços disponibilizados no sistema ZUV para o exercício de minha função."),
        QStringLiteral("Declaro estar ciente das atribuições referentes à segurança do sistema comprometendo-me a:"),
        QStringLiteral("1 - Zelar pelo sigilo absoluto e a utilização consciente e correta do usuário e a senha, visto que, o acesso às informações por este meio é de minha inteira responsabilidade;"),
        QStringLiteral("2 - Solicitar a alteração ou o cancelamento do usuário e/ou senha caso ocorra qualquer violação dos requisitos de segurança ou modificação da representatividade legal que hoje detenho;"),
        QStringLiteral("3 - Não reproduzir, duplicar, copiar ou comercializar os arquivos e informações do sistema, visando produzir vantagens pessoais ou causando/imputando prejuízos;"),
        QStringLiteral("4 - Não revelar, fora do âmbito profissional, fato ou informação de que tenha conhecimento em razão de minhas atribuições, exceto em decorrência de decisão legal ou judicial, bem como de autoridade superior;"),
        QStringLiteral("5 - Manter precaução quando da exibição de dados em tela ou impressora, ou ainda, na distribuição e gravação em meios eletrônicos, a fim de evitar que pessoas não autorizadas tomem ciência destas informações;"),
        QStringLiteral("6 - Não me ausentar do terminal sem encerrar a sessão de uso do sistema, garantindo assim a impossibilidade de uso indevido das informações por pessoas não autorizadas;"),
        QStringLiteral("7 - Acompanhar a impressão e recolher as listagens, relatórios e impressos cuja emissão tenha solicitado;"),
        QStringLiteral("8 - Não utilizar usuário e senha atribuídos a outra pessoa, ainda que de boa fé e para fins lícitos;"),
        QStringLiteral("9 - Responder, em todas as instâncias devidas, pelas conseqüências decorrentes das ações ou omissões de minha parte que possam pôr em risco ou comprometer a exclusividade de conhecimento de minha senha ou das transações em que esteja habilitado, podendo estar sujeito as penalidades previstas em lei.")};
    // The paragraphs are joined with a blank line between them into one wrapping label that starts
    // at 18 mm and stretches the 22 mm title band.
    Element &memo = b.addLabel(QStringLiteral("QRMemo1"), paragrafos.join(QStringLiteral("\n\n")), {0, 18, w, 5},
                               Font{9});
    memo.wordWrap = memo.stretch = true;
    b.height = 22;
    Band &s = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 80);
    const Font f{10}, fb{10, true};
    s.addLabel(QStringLiteral("qrlIdentificacao"), QStringLiteral("IDENTIFICAÇÃO DO USUÁRIO"), {0, 5, w, 5}, fb);
    s.addLabel(QStringLiteral("qrlNome"), QStringLiteral("NOME:"), {0, 13, w, 5}, f);
    s.addLabel(QStringLiteral("qrlTelefone"), QStringLiteral("TELEFONE:"), {0, 21, 90, 5}, f);
    s.addLabel(QStringLiteral("qrlRG"), QStringLiteral("RG:"), {95, 21, 90, 5}, f);
    s.addLabel(QStringLiteral("qrlLocalData"), QStringLiteral("LOCAL E DATA"), {0, 32, w, 5}, fb);
    s.addLabel(QStringLiteral("qrlLocalDataLinha"),
               QStringLiteral("__________________________________________,  ______ de ________________________ de __________"),
               {0, 40, w, 5}, f);
    s.addLabel(QStringLiteral("qrlAssinaturas"), QStringLiteral("ASSINATURAS"), {0, 52, w, 5}, fb);
    s.addLine(QStringLiteral("qrsDeclarante"), {0, 72}, {85, 72});
    // The responsible party's line is right-aligned: w − 85 ≈ 100.9 mm to the right edge at 185.9
    // mm.
    s.addLine(QStringLiteral("qrsResponsavel"), {w - 85, 72}, {w, 72});
    s.addLabel(QStringLiteral("qrlDeclarante"), QStringLiteral("Assinatura do Declarante"), {0, 73, 85, 5}, f,
               Align::Center);
    s.addLabel(QStringLiteral("qrlResponsavel"), QStringLiteral("Assinatura do Responsável pela Empresa"),
               {w - 85, 73, 85, 5}, f, Align::Center);
    return rep;
}

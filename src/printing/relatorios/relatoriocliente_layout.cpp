/*
 * Builds the customer statement and record sheet layouts on A4 with 10 mm margins, 190 mm wide.
 * The customer's values are taken from the DataSet's field display texts while building, so the
 * layout keeps the texts of the row that was current then. Only the statement's detail fields,
 * sums and count are read per order row while printing. The par and cnpj helpers place
 * caption-over-value pairs. Tables of columns and of sheet rows drive the repeated placement and
 * keep the elements' names and coordinates side by side.
 */
#include "printing/relatorios/relatoriocliente.h"

#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"
#include "printing/barcode/barcodepainter.h"

#include <QPainter>

using namespace Report;

namespace {

// 210 - 2 × 10 = 190. Every x plus width below must stay within it.
constexpr double kLargura = 190;   // A4 less 10 mm margins each side
const Font kRotulo{7};
const Font kValor{9};
const Font kNegrito{9, true};

QString texto(const DataSet &ds, const char *campo)
{
    // A field the dataset lacks prints as an empty value rather than failing.
    const Field *f = ds.findField(QLatin1String(campo));
    return f ? f->displayText() : QString();
}

// A caption over its value.
Element &par(Band &b, const QString &nomeRotulo, const QString &rotulo, const QString &nomeValor, const QString &valor,
             double x, double y, double largura, const Font &fonte = kValor)
{
    // The caption is 3.5 mm and the value 5 mm below it, so each pair is 8.5 mm tall. The sheet's
    // rows step 9.5 mm, leaving 1 mm between them.
    b.addLabel(nomeRotulo, rotulo, {x, y, largura, 3.5}, kRotulo);
    return b.addLabel(nomeValor, valor, {x, y + 3.5, largura, 5}, fonte);
}

// "0" or nothing: the company asked for no CNPJ on its printouts.
void cnpj(Band &b, const DadosEmpresa &e, double x, double y, double largura)
{
    // Without a CNPJ, the caption becomes a blank and the value element is disabled. It is looked
    // up by the name par has just given it.
    const bool mostrar = !e.cnpj.isEmpty();
    par(b, QStringLiteral("qrlCNPJ"), mostrar ? QStringLiteral("CNPJ") : QStringLiteral(" "), QStringLiteral("qdtCNPJ"),
        e.cnpj, x, y, largura);
    b.element(QStringLiteral("qdtCNPJ"))->enabled = mostrar;
}

} // namespace

ReportLayout TReportDemonstrativo(const EmpresaCliente &empresa, const DataSet &c, const QString &periodo)
{
    ReportLayout rep(QStringLiteral("Demonstrativo do cliente"));
    PaginaA4(rep);
    // Layout of the 62 mm header: company row to the line at 17.5, three customer rows at 19, 28,
    // 37 and 46, a line at 55, column captions at 56.5, and a last line at 61.
    Band &cab = rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 62);
    cab.addLabel(QStringLiteral("qrlTitulo"), QStringLiteral("DEMONSTRATIVO DO CLIENTE"), {0, 0, kLargura, 7},
                 Font{12, true}, Align::Center);
    par(cab, QStringLiteral("qrlEmpresa"), QStringLiteral("EMPRESA"), QStringLiteral("qdtNomeFantasia"),
        empresa.dados.nomeFantasia, 0, 8, 95, kNegrito);
    par(cab, QStringLiteral("qrlTelefoneEmpresa"), QStringLiteral("TELEFONE"), QStringLiteral("qdtTelefoneEmpresa"),
        empresa.telefone, 97, 8, 40);
    cnpj(cab, empresa.dados, 139, 8, 38);
    cab.addLabel(QStringLiteral("qrlPagina"), QStringLiteral("PÁG."), {kLargura - 12, 8, 12, 3.5}, kRotulo, Align::Right);
    cab.addSystemData(QStringLiteral("qrsPagina"), SystemData::PageNumber, {kLargura - 12, 11.5, 12, 5}, kNegrito,
                      Align::Right);
    cab.addLine(QStringLiteral("qrsLinhaEmpresa"), {0, 17.5}, {kLargura, 17.5});

    par(cab, QStringLiteral("qrlCodigo"), QStringLiteral("CÓDIGO"), QStringLiteral("qdtCodigo"), texto(c, "CODIGO"), 0,
        19, 25);
    par(cab, QStringLiteral("qrlNome"), QStringLiteral("NOME"), QStringLiteral("qdtNome"), texto(c, "NOME"), 27, 19, 118,
        kNegrito);
    par(cab, QStringLiteral("qrlSituacao"), QStringLiteral("SITUAÇÃO"), QStringLiteral("qdtSituacao"),
        texto(c, "SITUACAO"), 147, 19, 43);
    par(cab, QStringLiteral("qrlEndereco"), QStringLiteral("ENDEREÇO"), QStringLiteral("qdtEndereco"),
        JuntarTextos({texto(c, "ENDERECO"), texto(c, "ENDNUMERO"), texto(c, "ENDCOMPLEMENTO")}), 0, 28, 120);
    par(cab, QStringLiteral("qrlBairro"), QStringLiteral("BAIRRO"), QStringLiteral("qdtBairro"), texto(c, "BAIRRO"), 122,
        28, 68);
    par(cab, QStringLiteral("qrlCidade"), QStringLiteral("CIDADE"), QStringLiteral("qdtCidade"), texto(c, "CIDADE"), 0,
        37, 58);
    par(cab, QStringLiteral("qrlUF"), QStringLiteral("UF"), QStringLiteral("qdtUF"), texto(c, "UF"), 60, 37, 10);
    par(cab, QStringLiteral("qrlCEP"), QStringLiteral("CEP"), QStringLiteral("qdtCEP"), texto(c, "CEP"), 72, 37, 22);
    par(cab, QStringLiteral("qrlEnderecoCobranca"), QStringLiteral("ENDERECO COBRANÇA"),
        QStringLiteral("qdtEnderecoCobranca"), JuntarTextos({texto(c, "ENDERECOCOBRANCA"), texto(c, "ENDNUMEROCOBRANCA")}), 96,
        37, 94);
    par(cab, QStringLiteral("qrlCPFCNPJ"), QStringLiteral("CPF/CNPJ"), QStringLiteral("qdtCPFCNPJ"),
        texto(c, "CPF_CNPJ"), 0, 46, 43);
    par(cab, QStringLiteral("qrlCelular"), QStringLiteral("CELULAR"), QStringLiteral("qdtCelular"), texto(c, "CELULAR"),
        45, 46, 35);
    par(cab, QStringLiteral("qrlTelefone"), QStringLiteral("TEL.FIXO / RESIDENCIAL"), QStringLiteral("qdtTelefone"),
        texto(c, "TELEFONE"), 82, 46, 40);
    par(cab, QStringLiteral("qrlEmail"), QStringLiteral("E-MAIL"), QStringLiteral("qdtEmail"), texto(c, "EMAIL"), 124, 46,
        66);
    cab.addLine(QStringLiteral("qrsLinhaCliente"), {0, 55}, {kLargura, 55});

    struct Coluna
    {
        // rotulo and dado are element names, titulo is the caption text, and campo is the query
        // column. A null campo gives a caption with no field.
        const char *rotulo, *titulo, *dado, *campo;
        double x, largura;
        Align alinhamento;
        const char *mascara;
    };
    // The columns tile the width: 0–14, 14–36, 36–80, 80–97, 97–114, 114–124, 124–145, 145–166,
    // 167–171 and 171–190. Moving one means shifting its neighbours and the summary's sums.
    const QList<Coluna> colunas = {
        {"qrlPedido", "Pedido", "qdtPedido", "IDPEDIDO", 0, 14, Align::Left, ""},
        {"qrlTipo", "Tipo", "qdtTipo", "TIPOPEDIDO", 14, 22, Align::Left, ""},
        {"qrlDescricao", "Descrição", "qdtDescricao", "DESCRICAOPEDIDO", 36, 44, Align::Left, ""},
        {"qrlDataPedido", "Dt.Pedido", "qdtDataPedido", "DATAPEDIDO", 80, 17, Align::Left, "dd/MM/yyyy"},
        {"qrlDataEntrega", "Dt.Entrega", "qdtDataEntrega", "DATAENTREGA", 97, 17, Align::Left, "dd/MM/yyyy"},
        {"qrlHora", "Hora", "qdtHora", "HORAENTREGA", 114, 10, Align::Left, "hh:mm"},
        {"qrlStatus", "Status", "qdtStatus", "STATUS", 124, 21, Align::Left, ""},
        {"qrlValorTotal", "Total Pedido", "qdtValorTotal", "VALORTOTAL", 145, 21, Align::Right, ""},
        {"qrlRecebido", "R", nullptr, nullptr, 167, 4, Align::Center, ""},
        {"qrlValorPago", "Valor Pago", "qdtValorPago", "VALORPAGO", 171, 19, Align::Right, ""},
    };
    Band &det = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 5);
    for (const Coluna &col : colunas) {
        cab.addLabel(QLatin1String(col.rotulo), QString::fromUtf8(col.titulo), {col.x, 56.5, col.largura, 4},
                     Font{8, true}, col.alinhamento);
        if (col.campo)
            det.addField(QLatin1String(col.dado), QLatin1String(col.campo), {col.x, 0.5, col.largura, 4}, Font{8},
                         col.alinhamento, QLatin1String(col.mascara));
    }
    // Centred in the 4 mm "R" column: 167.5 + 3.2 = 170.7, inside 167 to 171.
    det.addCheckBox(QStringLiteral("qrcRecebido"), QStringLiteral("RECEBIDO"), {167.5, 0.8, 3.2, 3.2});
    cab.addLine(QStringLiteral("qrsLinhaTitulos"), {0, 61}, {kLargura, 61});

    Band &sum = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 8);
    sum.addLine(QStringLiteral("qrsLinhaTotais"), {0, 0.5}, {kLargura, 0.5});
    sum.addLabel(QStringLiteral("qrlQtdePedidos"), QStringLiteral("Qtde. pedidos:"), {0, 1.5, 22, 5}, Font{8, true});
    sum.addCount(QStringLiteral("qrxQtdePedidos"), {22, 1.5, 12, 5}, Font{8, true}, Align::Left);
    sum.addLabel(QStringLiteral("qrlPeriodo"), QStringLiteral("Período:"), {40, 1.5, 14, 5}, Font{8, true});
    sum.addLabel(QStringLiteral("qrlDataPeriodo"), periodo, {54, 1.5, 60, 5}, Font{8});
    // The sums end at 166 and 190, the right edges of the total and paid columns.
    sum.addSum(QStringLiteral("qrxValorTotal"), QStringLiteral("VALORTOTAL"), {130, 1.5, 36, 5},
               QStringLiteral("R$ ###,##0.00"), Font{8, true});
    sum.addSum(QStringLiteral("qrxValorPago"), QStringLiteral("VALORPAGO"), {166, 1.5, 24, 5},
               QStringLiteral("R$ ###,##0.00"), Font{8, true});

    Band &rod = rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 10);
    AdicionarRodapeZUV(rod, kLargura, empresa.dados.nomeFantasia);
    // The footer's company element holds the trade name in this layout, in bold.
    rod.element(QStringLiteral("qrlRazaoSocial"))->font.bold = true;
    rod.addSystemData(QStringLiteral("qrsDataHora"), SystemData::DateTime, {kLargura - 60, 5.5, 60, 4}, Font{7},
                      Align::Right);
    return rep;
}

ReportLayout TReportFichaCliente(const EmpresaCliente &empresa, const DataSet &c)
{
    ReportLayout rep(QStringLiteral("Ficha do Cliente"));
    PaginaA4(rep);
    // The 200 mm here is a placeholder. The height is set from the content at the end.
    Band &t = rep.addBand(BandKind::Title, QStringLiteral("TitleBand1"), 200);
    t.addLabel(QStringLiteral("qrlTitulo"), QStringLiteral("FICHA CADASTRAL DO CLIENTE"), {0, 0, 130, 7},
               Font{12, true});
    t.addImage(QStringLiteral("QRImageLogo"), empresa.dados.logotipo, {kLargura - 50, 0, 50, 25});
    par(t, QStringLiteral("qrlEmpresa"), QStringLiteral("EMPRESA"), QStringLiteral("qdtNomeFantasia"),
        empresa.dados.nomeFantasia, 0, 8, 130, kNegrito);
    par(t, QStringLiteral("qrlEnderecoEmpresa"), QStringLiteral("ENDEREÇO"), QStringLiteral("qdtEnderecoEmpresa"),
        JuntarTextos({empresa.endereco, empresa.numero}), 0, 17, 80);
    par(t, QStringLiteral("qrlCidadeEmpresa"), QStringLiteral("CIDADE"), QStringLiteral("qdtCidadeEmpresa"),
        empresa.cidade, 82, 17, 36);
    par(t, QStringLiteral("qrlUFEmpresa"), QStringLiteral("UF"), QStringLiteral("qdtUFEmpresa"), empresa.uf, 120, 17, 10);
    par(t, QStringLiteral("qrlSite"), QStringLiteral("SITE"), QStringLiteral("qdtSite"), empresa.site, 0, 26, 80);
    par(t, QStringLiteral("qrlTelefoneEmpresa"), QStringLiteral("TELEFONE"), QStringLiteral("qdtTelefoneEmpresa"),
        empresa.telefone, 82, 26, 48);
    cnpj(t, empresa.dados, 132, 26, 58);
    t.addLine(QStringLiteral("qrsLinhaEmpresa"), {0, 35.5}, {kLargura, 35.5});

    struct Linha
    {
        const char *rotulo, *legenda, *dado, *campo;
        double x, largura;
        bool negrito;
    };
    // Each inner list is one printed row of pairs, 9.5 mm below the previous one. One complement
    // caption is blank, and the birth date has no column.
    const QList<QList<Linha>> linhas = {
        {{"qrlRegistro", "REGISTRO", "qdtRegistro", "CODIGO", 0, 25, false},
         {"qrlNome", "NOME", "qdtNome", "NOME", 27, 133, true},
         {"qrlPessoa", "PESSOA", "qdtPessoa", "TIPOPESSOA", 162, 28, false}},
        {{"qrlTelefone", "TELEFONE", "qdtTelefone", "TELEFONE", 0, 35, false},
         {"qrlCelular", "CELULAR", "qdtCelular", "CELULAR", 37, 35, false},
         {"qrlOperadora", "OPERADORA CELULAR", "qdtOperadora", "OPERADORATELEFONIA", 74, 34, false},
         {"qrlEmail", "E-MAIL", "qdtEmail", "EMAIL", 110, 80, false}},
        {{"qrlEndereco", "ENDEREÇO", "qdtEndereco", "ENDERECO", 0, 110, false},
         {"qrlNumero", "NÚMERO", "qdtNumero", "ENDNUMERO", 112, 20, false},
         {"qrlComplemento", "", "qdtComplemento", "ENDCOMPLEMENTO", 134, 56, false}},
        {{"qrlBairro", "BAIRRO", "qdtBairro", "BAIRRO", 0, 70, false},
         {"qrlCidade", "CIDADE", "qdtCidade", "CIDADE", 72, 70, false},
         {"qrlUF", "UF", "qdtUF", "UF", 144, 12, false},
         {"qrlCEP", "CEP", "qdtCEP", "CEP", 158, 32, false}},
        {{"qrlPontoReferencia", "PONTO DE REFERÊNCIA", "qdtPontoReferencia", "PONTOREFERENCIA", 0, 70, false},
         {"qrlEnderecoCobranca", "ENDEREÇO DE COBRANÇA", "qdtEnderecoCobranca", "ENDERECOCOBRANCA", 72, 94, false},
         {"qrlNumeroCobranca", "NÚMERO", "qdtNumeroCobranca", "ENDNUMEROCOBRANCA", 168, 22, false}},
        {{"qrlCPFCNPJ", "CPF / CNPJ", "qdtCPFCNPJ", "CPF_CNPJ", 0, 36, false},
         {"qrlDataNascimento", "DATA DE NASCIMENTO", "qdtDataNascimento", nullptr, 38, 30, false},
         {"qrlLimiteCredito", "LIMITE CRÉDITO", "qdtLimiteCredito", "LIMITECREDITO", 70, 28, false},
         {"qrlDiaVencimento", "DIA VENCTO.", "qdtDiaVencimento", "DIAVENCIMENTO", 100, 18, false},
         {"qrlSegmento", "SEGMENTO", "qdtSegmento", "SEGMENTO", 120, 40, false},
         {"qrlSituacao", "SITUAÇÃO", "qdtSituacao", "SITUACAO", 162, 28, false}},
        {{"qrlTipoAtividade", "TIPO DE ATIVIDADE", "qdtTipoAtividade", "TIPOATIVIDADE", 0, 90, false},
         {"qrlTelefoneTrabalho", "TELEFONE TRABALHO", "qdtTelefoneTrabalho", "TELEFONETRABALHO", 92, 50, false},
         {"qrlRamal", "RAMAL", "qdtRamal", "TELEFONECOMPLEMENTO", 144, 46, false}},
        {{"qrlPreferencias", "PREFERÊNCIAS", "qdtPreferencias", "PREFERENCIAS", 0, kLargura, false}},
        {{"qrlDataCadastro", "DATA CADASTRO", "qdtDataCadastro", "DATACADASTRO", 0, 40, false}},
    };
    double y = 37;
    for (const QList<Linha> &linha : linhas) {
        for (const Linha &l : linha) {
            // Bold applies only to the values flagged in the table; the name is the only one.
            Element &v = par(t, QLatin1String(l.rotulo), QString::fromUtf8(l.legenda), QLatin1String(l.dado),
                             l.campo ? texto(c, l.campo) : QString(), l.x, y, l.largura, l.negrito ? kNegrito : kValor);
            // The birth date is a caption only on this sheet.
            v.enabled = l.campo != nullptr;
        }
        y += 9.5;
    }
    // Observations wrap within the full width and may stretch. Only 8 mm are reserved before the
    // barcode.
    t.addLabel(QStringLiteral("qrlObservacoes"), texto(c, "OBSERVACOES"), {0, y, kLargura, 5}, kValor).wordWrap = true;
    t.element(QStringLiteral("qrlObservacoes"))->stretch = true;
    y += 8;

    // The key's display text is taken at build time, and the barcode paints it with its legend.
    const QString id = texto(c, "IDCADASTRO");
    Element &barras = t.addCustom(QStringLiteral("ZuvDbBarCode1"), QString(), {0, y, 60, 15},
                                  PinturaCodigoBarras(btCode128A, true));
    barras.expression = [id](const Context &) { return id; };
    t.addExpression(
        QStringLiteral("qrlLocalData"),
        [cidade = empresa.cidade](const Context &ctx) {
            const QString quando = ctx.printed.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
            return cidade.isEmpty() ? quando : cidade + QStringLiteral(", ") + quando;
        },
        {kLargura - 90, y + 5, 90, 5}, kValor, Align::Right);
    // The orders part of the sheet is kept in the layout but prints nothing.
    t.addLabel(QStringLiteral("qrlPedidos"), QStringLiteral("PEDIDOS"), {0, y + 17, 40, 5}, kNegrito).enabled = false;
    // With the nine rows, y ends the loop at 37 + 9 × 9.5 = 122.5, then 130.5 after the
    // observations. The hidden caption ends at 147.5 + 5, and the height becomes 153.5.
    t.height = y + 23;

    Band &rod = rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 10);
    // The sheet's footer names the legal company name, while the statement's footer names the
    // trade name.
    AdicionarRodapeZUV(rod, kLargura, empresa.dados.razaoSocial);
    rod.addLabel(QStringLiteral("qrlPag"), QStringLiteral("Pag.:"), {kLargura - 20, 5.5, 10, 4}, Font{7}, Align::Right);
    rod.addSystemData(QStringLiteral("qrsPagina"), SystemData::PageNumber, {kLargura - 10, 5.5, 10, 4}, Font{7},
                      Align::Right);
    return rep;
}

/*
 * Builds the statements of the sale report and the items-sold report from the shared parameters,
 * runs them on a local data set and shows the result in a preview. FiltroVendasAtual copies the
 * globals into a FiltroVendas, and the Montar functions turn that into a ConsultaRelatorio holding
 * the SQL, the bound values and the caption. Each report function opens its own DataSet through
 * abrir, hands the rows to a layout from the layout functions and previews the built document. The
 * menu commands reset ModoTela and ParametroInteiro before the picker dialogs run, and those
 * dialogs write the chosen period back into the same globals.
 */
#include "printing/relatorios/relatoriovendas.h"

#include "core/data/dmzuv.h"
#include "core/util/sharedparams.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"
#include "platform/report/reportpreview.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/telaperiodo.h"
#include "printing/relatorios/telaselecionavendas.h"

#include <QStringList>

namespace {

// Closes the report's own query however the preview ends.
struct FecharAoSair
{
    // Each report declares this guard right after its DataSet, so it is destroyed first and closes
    // the query while the data set still exists, on the early empty return too.
    DataSet &ds;
    ~FecharAoSair() { ds.close(); }
};

// Local report queries get the data module's connection name before the statement runs.
void abrir(DataSet &ds, const ConsultaRelatorio &c)
{
    ds.setConnectionName(QLatin1String(TdmZUV::ConnectionName));
    AbrirConsulta(ds, c);
}

} // namespace

// Closing first lets one data set take a new statement. Each entry of c.params is bound by its key
// after setSQL and before open.
void AbrirConsulta(DataSet &ds, const ConsultaRelatorio &c)
{
    ds.close();
    ds.setSQL(c.sql);
    for (auto it = c.params.begin(); it != c.params.end(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

FiltroVendas FiltroVendasAtual()
{
    FiltroVendas f;
    f.inicio = LerDataSql(PeriodoInicio);
    f.fim = LerDataSql(PeriodoFim);
    f.tipoData = ParametroInteiro;
    f.tipoVenda = ModoTela;
    f.vendedor = ParametroTexto;
    // Only the exact value 1 turns the exclusion on. TTelaPeriodo writes 1 or 0.
    f.excetoOrcamentos = ExcetoOrcamentos == 1;
    return f;
}

// tipoData 20 and 30 pick the billing and payment dates, and any other value falls back to the
// order date. For example, tipoData 30, tipoVenda 102 and login L give the caption "Tipo de Venda:
// COPIADORA (AVULSA)   -   Vendedor:  L   -   Filtro: DATA DE RECEBIMENTO ".
ConsultaRelatorio MontarConsultaVendas(const FiltroVendas &f)
{
    ConsultaRelatorio c;
    QString data, ordem, legendaFiltro;
    switch (f.tipoData) {
    case 20:
        data = QStringLiteral("(p.DATACOBRANCA BETWEEN :INICIO AND :FIM) ");
        ordem = QStringLiteral("ORDER BY p.DATACOBRANCA");
        legendaFiltro = QStringLiteral(" -   Filtro: DATA PARA COBRANÇA ");
        break;
    case 30:
        data = QStringLiteral("(p.DATAPAGTO IS NOT NULL) and (p.DATAPAGTO BETWEEN :INICIO AND :FIM) ");
        ordem = QStringLiteral("ORDER BY p.DATAPAGTO");
        legendaFiltro = QStringLiteral(" -   Filtro: DATA DE RECEBIMENTO ");
        break;
    default:
        data = QStringLiteral("(p.DATAPEDIDO BETWEEN :INICIO AND :FIM) ");
        ordem = QStringLiteral("ORDER BY p.DATAPEDIDO");
        legendaFiltro = QStringLiteral(" -   Filtro: DATA DO PEDIDO ");
    }
    c.params.insert(QStringLiteral("INICIO"), f.inicio);
    c.params.insert(QStringLiteral("FIM"), f.fim);

    QString filtros;
    c.legenda = QStringLiteral("Tipo de Venda:  ");
    // 101 and 102 add a filter. 100 and any other value select every type and add no condition.
    if (f.tipoVenda == 101) {
        filtros += QStringLiteral("AND (p.TIPOPEDIDO <> :AVULSO) ");
        c.params.insert(QStringLiteral("AVULSO"), QStringLiteral("AVULSO"));
        c.legenda += QStringLiteral("GRÁFICA  ");
    } else if (f.tipoVenda == 102) {
        filtros += QStringLiteral("AND (p.TIPOPEDIDO = :AVULSO) ");
        c.params.insert(QStringLiteral("AVULSO"), QStringLiteral("AVULSO"));
        c.legenda += QStringLiteral("COPIADORA (AVULSA)  ");
    } else {
        c.legenda += QStringLiteral("TODAS  ");
    }
    if (f.vendedor != QLatin1String("TODOS")) {
        c.legenda += QStringLiteral(" -   Vendedor:  ") + f.vendedor + QStringLiteral("  ");
        filtros += QStringLiteral("AND (p.ATENDENTE = :ATENDENTE) ");
        c.params.insert(QStringLiteral("ATENDENTE"), f.vendedor);
    } else {
        c.legenda += QStringLiteral(" -   Vendedor:  TODOS  ");
    }
    // The quote exclusion filters rows but adds nothing to the caption.
    if (f.excetoOrcamentos) {
        filtros += QStringLiteral("AND (p.TIPOPEDIDO <> :ORCAMENTO) ");
        c.params.insert(QStringLiteral("ORCAMENTO"), QStringLiteral("ORÇAMENTO"));
    }
    c.legenda += legendaFiltro;

    // The statement ends in WHERE, so the date condition always comes first and every other filter
    // begins with AND. The LEFT JOIN keeps orders with no customer record; their c.* columns come
    // back null.
    c.sql = QStringLiteral(
                "SELECT p.IDPEDIDO, p.IDCADASTRO, p.IDBANCO, p.IDONLINE, p.DESCRICAOPEDIDO, p.DATAPEDIDO, "
                "p.DATAENTREGA, p.HORAENTREGA, p.DATAENTREGAFINAL, p.DATACOBRANCA, p.DATAATUALIZACAOONLINE, "
                "p.DESTINATARIO, p.TELEFONECONTATO, p.ENTREGAUF, p.ENTREGACIDADE, p.DATAPAGTO, p.ENTREGAENDERECO, "
                "p.ENTREGAENDNUMERO, p.ENTREGABAIRRO, p.ENTREGAPONTOREFERENCIA, p.ENTREGACEP, p.ENTREGADOR, "
                "p.COMISSAOENTREGADOR, p.OBSERVACOES, p.GID, p.VALORTOTAL, p.VALORPEDIDO, p.VALORPAGO, p.SALDO, "
                "p.FORMAPAGAMENTO, p.RECEBIDO, p.TIPOPEDIDO, p.STATUS, p.SITUACAO, p.BOLETOWEB, p.ONLINE, "
                "p.REMESSA, p.ATENDENTE, c.NOME, c.TELEFONE, c.CELULAR, c.EMAIL, c.ENVIAREMAIL, c.ENDERECO, "
                "c.ENDNUMERO, c.ENDCOMPLEMENTO, c.CIDADE, c.UF, c.CEP "
                "FROM pedidos p LEFT JOIN cadastro c ON p.IDCADASTRO = c.IDCADASTRO WHERE ")
            + data + filtros + ordem;
    return c;
}

// The INNER JOIN with estoque leaves out items whose IDESTOQUE has no product row. Cost and price
// are grouping columns, so one product sold at two prices gives two rows.
ConsultaRelatorio MontarConsultaItensVendidos(const QDate &inicio, const QDate &fim, std::optional<int> idEstoque)
{
    ConsultaRelatorio c;
    c.params.insert(QStringLiteral("INICIO"), inicio);
    c.params.insert(QStringLiteral("FIM"), fim);
    const QString juncao = QStringLiteral(
        "SUM(i.QUANTIDADE) AS QtdVenda, SUM(i.VALORUNITARIO * i.QUANTIDADE) As TotalVenda, "
        "SUM(e.VALORCUSTONF * i.QUANTIDADE) As TotalCusto "
        "FROM itenspedido i INNER JOIN estoque e ON i.IDESTOQUE = e.IDESTOQUE "
        "INNER JOIN pedidos p ON i.IDPEDIDO = p.IDPEDIDO "
        "WHERE (p.DATAPEDIDO >= :INICIO AND p.DATAPEDIDO <= :FIM) ");
    if (idEstoque) {
        // The product by its key: item descriptions are shorter than the
        // product's and may have been edited on the order.
        c.params.insert(QStringLiteral("IDESTOQUE"), *idEstoque);
        c.sql = QStringLiteral("SELECT p.DATAPEDIDO, i.DESCRICAO, e.VALORCUSTONF, i.VALORUNITARIO, ") + juncao
                + QStringLiteral("AND (i.IDESTOQUE = :IDESTOQUE) "
                                 "GROUP BY p.DATAPEDIDO, i.DESCRICAO, e.VALORCUSTONF, i.VALORUNITARIO "
                                 "ORDER BY DATAPEDIDO");
    } else {
        // Without a product, rows are grouped by code, description, cost and price, and ranked by
        // total quantity sold.
        c.sql = QStringLiteral("SELECT i.CODIGOPRODUTO, i.DESCRICAO, e.VALORCUSTONF, i.VALORUNITARIO, ") + juncao
                + QStringLiteral("GROUP BY i.CODIGOPRODUTO, i.DESCRICAO, e.VALORCUSTONF, i.VALORUNITARIO "
                                 "ORDER BY QtdVenda DESC");
    }
    return c;
}

void RelatorioVendas(QWidget *parent)
{
    const FiltroVendas f = FiltroVendasAtual();
    const ConsultaRelatorio c = MontarConsultaVendas(f);
    DataSet qryPedido(QStringLiteral("qryPedido"));
    FecharAoSair fechar{qryPedido};
    abrir(qryPedido, c);
    // With no rows the user is told and no preview opens; the guard still closes the query.
    if (qryPedido.isEmpty()) {
        Prompt::information(QStringLiteral("Não há lançamentos para o período selecionado."));
        return;
    }
    Report::ReportLayout rep = TReportVendas(LerDadosEmpresa(), f, c.legenda);
    // The rows read the open query. The document is built and previewed before the guard closes it
    // at the end of the function.
    rep.setRows(std::make_shared<Report::DataSetRows>(qryPedido));
    Report::Preview(rep.build(), parent);
}

void RelatorioItensVendidos(QWidget *parent)
{
    const QDate inicio = LerDataSql(PeriodoInicio), fim = LerDataSql(PeriodoFim);
    std::optional<int> produto;
    // A single product is reported only when the picker returned ModoTela 2 and tbEstoque has a
    // current row. The picker's list moves that row as the user selects an item.
    if (ModoTela == 2 && dmZUV->tbEstoque->active() && !dmZUV->tbEstoque->isEmpty())
        produto = dmZUV->tbEstoque->fieldValue(QStringLiteral("IDESTOQUE")).toInt();
    const ConsultaRelatorio c = MontarConsultaItensVendidos(inicio, fim, produto);
    DataSet qrySQL(QStringLiteral("qrySQL"));
    FecharAoSair fechar{qrySQL};
    // The display formats are set before the query opens.
    for (const char *campo : {"VALORCUSTONF", "VALORUNITARIO", "TotalVenda", "TotalCusto"})
        qrySQL.setFieldDisplayFormat(QLatin1String(campo), QStringLiteral("R$ ##,##0.00"));
    // There is no empty check here: a period with no sales still opens a preview with no rows.
    abrir(qrySQL, c);
    // The period shows in the title as the text stored in the shared parameters.
    const QString datas = PeriodoInicio + QStringLiteral(" à ") + PeriodoFim;
    const QString titulo = produto ? QStringLiteral("RELATÓRIO DE PRODUTO VENDIDO  -  ") + datas
                                   : QStringLiteral("RELATÓRIO DE PRODUTOS MAIS VENDIDOS  -  ") + datas;
    Report::ReportLayout rep = TReportItensVendidos(LerDadosEmpresa(), titulo, produto.has_value());
    rep.setRows(std::make_shared<Report::DataSetRows>(qrySQL));
    Report::Preview(rep.build(), parent);
}

void Relatorios_VendasClick(QWidget *parent)
{
    // Resets the screen mode to -1 and the date kind to 10 (order date) before the selection
    // dialog opens.
    ModoTela = -1;
    ParametroInteiro = 10;
    TTelaSelecionaVendas tela(parent);
    tela.exec();
}

void Relatorio_ItensVendidosClick(QWidget *parent)
{
    // Products registered since the data set was opened (here or on another
    // workstation) belong in the list too.
    if (!dmZUV->tbEstoque->active())
        dmZUV->tbEstoque->open();
    else
        dmZUV->tbEstoque->refresh();
    // TTelaPeriodo::botaoVisualizarClick sets ModoTela to 0 or 2 and accepts only while it is -1.
    // Cancel sets it back to -1, so the check below runs the report only after Visualizar.
    ModoTela = -1;
    {
        // The inner scope destroys the dialog, which has already saved its period in done(),
        // before the report runs.
        TTelaPeriodo tela(parent);
        // TipoPeriodo 0 makes FormShow start on the current month unless saved dates exist in the
        // ini file.
        TipoPeriodo = 0;
        PeriodoInicio.clear();
        PeriodoFim.clear();
        // 280 is the collapsed height cbItemClick uses while the item box is unchecked.
        tela.resize(tela.width(), 280);
        // The list is filled from tbEstoque, which is why that table is opened or refreshed first.
        tela.MostrarSelecaoItem();
        tela.exec();
    }
    if (ModoTela != -1)
        RelatorioItensVendidos(parent);
}

/*
 * Produces the orders reports: statements for several modes or for one customer, one shared
 * layout, and the click handlers that chain dialogs into them. MontarConsultaRelatorioPedidos and
 * MontarConsultaPedidosCliente return ConsultaRelatorio values, each holding SQL, named parameters
 * and a caption. OpcoesModoRelatorio and the handlers turn those into OpcoesReportPedidos.
 * TReportPedidos lays the report out, and mostrar builds it from an open query and hands it to
 * MostrarRelatorio. State passes through the shared ModoTela, PeriodoInicio and PeriodoFim globals
 * and the shared qryPedido and qrySQL queries, which the handlers close through scope guards.
 */
#include "printing/relatorios/relatoriopedidos.h"

#include "core/data/clienteatual.h"
#include "core/data/dmzuv.h"
#include "core/util/sharedparams.h"
#include "core/ui/telaselecionatabela.h"
#include "platform/dataset/datasource.h"
#include "ground/prompt.h"
#include "platform/report/reportpreview.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/telaperiodo.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>

using namespace Report;

// Both order statements select this list, so every field the layout binds (NOME, TELEFONECONTATO,
// VALORTOTAL and so on) exists in either result. Under the left join the c. columns are null for
// orders without a customer.
const QString ColunasRelatorioPedidos = QStringLiteral(
    "p.IDPEDIDO, p.IDCADASTRO, p.IDBANCO, p.IDONLINE, p.DESCRICAOPEDIDO, p.DATAPEDIDO, p.DATAENTREGA, "
    "p.HORAENTREGA, p.DATAENTREGAFINAL, p.DATACOBRANCA, p.DATAATUALIZACAOONLINE, p.DESTINATARIO, "
    "p.TELEFONECONTATO, p.DATAPAGTO, p.ENTREGAUF, p.ENTREGACIDADE, p.ENTREGAENDERECO, p.ENTREGAENDNUMERO, "
    "p.ENTREGABAIRRO, p.ENTREGAPONTOREFERENCIA, p.ENTREGACEP, p.ENTREGADOR, p.COMISSAOENTREGADOR, "
    "p.OBSERVACOES, p.GID, p.VALORTOTAL, p.VALORPEDIDO, p.VALORPAGO, p.SALDO, p.FORMAPAGAMENTO, p.RECEBIDO, "
    "p.TIPOPEDIDO, p.STATUS, p.SITUACAO, p.BOLETOWEB, p.ONLINE, p.REMESSA, c.NOME, c.TELEFONE, c.CELULAR, "
    "c.EMAIL, c.ENVIAREMAIL, c.ENDERECO, c.ENDNUMERO, c.ENDCOMPLEMENTO, c.CIDADE, c.UF, c.CEP");

// Every report in these files is shown through this callable, so assigning another one changes
// where all of them go.
std::function<void(const Document &, QWidget *)> MostrarRelatorio = [](const Document &doc, QWidget *parent) {
    Preview(doc, parent);
};

ConsultaRelatorio MontarConsultaRelatorioPedidos(int modo, const QDate &inicio, const QDate &fim, const QString &login)
{
    ConsultaRelatorio c;
    // INICIO and FIM are bound in every mode. Each case adds only the parameters its WHERE names
    // and filters a different date column: DATACOBRANCA for receivables, DATAENTREGA by default,
    // DATAPEDIDO otherwise.
    c.params.insert(QStringLiteral("INICIO"), inicio);
    c.params.insert(QStringLiteral("FIM"), fim);
    const QString base = QStringLiteral("SELECT ") + ColunasRelatorioPedidos + QStringLiteral(" FROM pedidos p ");
    const QString interna = QStringLiteral("INNER JOIN cadastro c ON p.IDCADASTRO = c.IDCADASTRO ");
    switch (modo) {
    case RelPedidosAReceber:
        c.params.insert(QStringLiteral("ORCAMENTO"), QStringLiteral("ORÇAMENTO"));
        // Unreceived means RECEBIDO holds 'False' or is null; budgets are left out by comparing
        // against the bound "ORÇAMENTO".
        c.sql = base + interna
                + QStringLiteral("WHERE ((p.RECEBIDO = 'False') or (p.RECEBIDO IS NULL)) AND (p.TIPOPEDIDO <> :ORCAMENTO) "
                                 "AND (p.DATACOBRANCA BETWEEN :INICIO AND :FIM) ORDER BY p.DATACOBRANCA");
        c.legenda = QStringLiteral("A RECEBER  -  Data de Cobrança:   ");
        break;
    case RelPedidosOrcamentos:
        c.params.insert(QStringLiteral("ORCAMENTO"), QStringLiteral("ORÇAMENTO"));
        c.sql = base + interna
                + QStringLiteral("WHERE (p.TIPOPEDIDO = :ORCAMENTO) AND (p.DATAPEDIDO BETWEEN :INICIO AND :FIM) "
                                 "ORDER BY p.DATAPEDIDO");
        c.legenda = QStringLiteral("ORÇAMENTOS  -  Período:   ");
        break;
    case RelPedidosAvulsos:
        // Counter sales have no customer: a left join keeps them.
        c.params.insert(QStringLiteral("AVULSO"), QStringLiteral("AVULSO"));
        c.sql = base
                + QStringLiteral("LEFT JOIN cadastro c ON p.IDCADASTRO = c.IDCADASTRO "
                                 "WHERE (p.TIPOPEDIDO = :AVULSO) AND (p.DATAPEDIDO BETWEEN :INICIO AND :FIM) "
                                 "ORDER BY p.DATAPEDIDO");
        c.legenda = QStringLiteral("AVULSOS  -  Período:   ");
        break;
    case RelPedidosEmProcessamento:
        c.params.insert(QStringLiteral("STATUS"), QStringLiteral("Processando"));
        c.params.insert(QStringLiteral("ORCAMENTO"), QStringLiteral("ORÇAMENTO"));
        c.sql = base + interna
                + QStringLiteral("WHERE (p.STATUS = :STATUS) AND (p.TIPOPEDIDO <> :ORCAMENTO) "
                                 "AND (p.DATAPEDIDO BETWEEN :INICIO AND :FIM) ORDER BY p.DATAPEDIDO");
        c.legenda = QStringLiteral("EM PROCESSAMENTO  -  Período:   ");
        break;
    case RelPedidosPorAtendente:
        // The login is bound as a parameter; the caption shows it upper-cased, so "vendas" reads
        // "Atendente:  VENDAS  -  Período:   ".
        c.params.insert(QStringLiteral("ATENDENTE"), login);
        c.sql = base + interna
                + QStringLiteral("WHERE (p.ATENDENTE = :ATENDENTE) AND (p.DATAPEDIDO BETWEEN :INICIO AND :FIM) "
                                 "ORDER BY p.DATAPEDIDO");
        c.legenda = QStringLiteral("Atendente:  ") + login.toUpper() + QStringLiteral("  -  Período:   ");
        break;
    default:
        // Any mode not matched above, whatever its value, falls here and lists every order by
        // delivery date.
        c.sql = base + interna + QStringLiteral("WHERE p.DATAENTREGA BETWEEN :INICIO AND :FIM ORDER BY p.DATAENTREGA");
        // Each caption ends in spaces because OpcoesModoRelatorio appends the period right after
        // it.
        c.legenda = QStringLiteral("TODOS  -  Período:   ");
    }
    return c;
}

ConsultaRelatorio MontarConsultaPedidosCliente(bool avulsos, int idCadastro, const QDate &inicio, const QDate &fim)
{
    ConsultaRelatorio c;
    c.params.insert(QStringLiteral("INICIO"), inicio);
    c.params.insert(QStringLiteral("FIM"), fim);
    const QString base = QStringLiteral("SELECT ") + ColunasRelatorioPedidos + QStringLiteral(" FROM pedidos p ");
    if (avulsos) {
        // IDONLINE is text: the id is compared as the text the counter sale stored.
        c.params.insert(QStringLiteral("ID"), QString::number(idCadastro));
        c.params.insert(QStringLiteral("AVULSO"), QStringLiteral("AVULSO"));
        // The join matches cadastro on the bound :IDCAD rather than on a column of p, so every
        // counter sale found gets the selected customer's columns attached.
        c.sql = base
                + QStringLiteral("INNER JOIN cadastro c ON c.IDCADASTRO = :IDCAD WHERE (p.IDONLINE = :ID) "
                                 "AND (p.DATAPEDIDO BETWEEN :INICIO AND :FIM) AND (p.TIPOPEDIDO = :AVULSO) "
                                 "ORDER BY p.DATAPEDIDO");
        // Binding is by name, so adding IDCAD after the SQL is set is enough; here ID is text and
        // IDCAD an integer.
        c.params.insert(QStringLiteral("IDCAD"), idCadastro);
    } else {
        // Here ID is bound as an integer and compared with c.IDCADASTRO.
        c.params.insert(QStringLiteral("ID"), idCadastro);
        c.sql = base
                + QStringLiteral("INNER JOIN cadastro c ON p.IDCADASTRO = c.IDCADASTRO WHERE (c.IDCADASTRO = :ID) "
                                 "AND (p.DATAPEDIDO BETWEEN :INICIO AND :FIM) ORDER BY p.DATAPEDIDO");
    }
    return c;
}

OpcoesReportPedidos OpcoesModoRelatorio(int modo, const QString &legenda, const QString &inicio, const QString &fim)
{
    OpcoesReportPedidos o;
    o.subtitulo = legenda + inicio + QStringLiteral(" à ") + fim;
    // Only these two modes change the date column and its heading; every other mode keeps the
    // OpcoesReportPedidos defaults.
    if (modo == RelPedidosAReceber) {
        o.tituloData = QStringLiteral("Cobrança");
        o.campoData = QStringLiteral("DATACOBRANCA");
    } else if (modo == RelPedidosEmProcessamento) {
        o.tituloData = QStringLiteral("Dt.Pedido");
        o.campoData = QStringLiteral("DATAPEDIDO");
    }
    return o;
}

ReportLayout TReportPedidos(const DadosEmpresa &empresa, const OpcoesReportPedidos &o)
{
    constexpr double L = 180;
    ReportLayout rep(QStringLiteral("Relatório de Pedidos"));
    // Top and bottom margins are 12 here, against 15 in the other lists.
    rep.page.margins = QMarginsF(15, 12, 15, 12);

    const Font titulo{7, true};
    const Font valor{7};
    Band &cab = rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 32);
    const double topo = AdicionarCabecalhoLista(cab, L, QStringLiteral("qrlTitulo"), o.titulo, empresa.nomeFantasia);
    cab.addLabel(QStringLiteral("qrlTipoRelatorio"), o.subtitulo, {0, topo, L, 5}, Font{9, true});
    const double y = topo + 6;
    cab.addLabel(QStringLiteral("qrlPedido"), QStringLiteral("Pedido"), {0, y, 12, 4}, titulo);
    cab.addLabel(QStringLiteral("qrlDataEnvio"), QStringLiteral("Data Envio"), {12, y, 16, 4}, titulo);
    cab.addLabel(QStringLiteral("qrlHora"), QStringLiteral("Hora"), {28, y, 9, 4}, titulo);
    cab.addLabel(QStringLiteral("qrlDataEntrega"), o.tituloData, {37, y, 16, 4}, titulo);
    // With porDescricao the first text column shows the order description and widens from 38 to
    // 70. It then ends at 123, covering the Destinatário slot, whose label and field below are
    // disabled rather than removed.
    cab.addLabel(QStringLiteral("qrlCliente"), o.porDescricao ? QStringLiteral("Descrição") : QStringLiteral("Cliente"),
                 {53, y, o.porDescricao ? 70.0 : 38.0, 4}, titulo);
    cab.addLabel(QStringLiteral("qrlDestinatario"), QStringLiteral("Destinatário"), {91, y, 32, 4}, titulo).enabled =
        !o.porDescricao;
    cab.addLabel(QStringLiteral("qrlTelefone"), QStringLiteral("Telefone"), {123, y, 20, 4}, titulo);
    cab.addLabel(QStringLiteral("qrlStatus"), QStringLiteral("Status"), {143, y, 16, 4}, titulo);
    cab.addLabel(QStringLiteral("qrlRecebido"), QStringLiteral("R"), {159, y, 4, 4}, titulo);
    cab.addLabel(QStringLiteral("qrlValor"), QStringLiteral("Vlr. Pedido"), {163, y, 17, 4}, Font{7, true}, Align::Right);
    cab.addLine(QStringLiteral("qrsLinhaTitulos"), {0, y + 4.5}, {L, y + 4.5});
    cab.height = y + 5.5;

    // The band is 4.5 high for one row, or 8.5 when the delivery-address row at y 4 is added
    // below.
    Band &det = rep.addBand(BandKind::Detail, QStringLiteral("QRBandPedido"), o.semEndereco ? 4.5 : 8.5);
    det.addField(QStringLiteral("qdtPedido"), QStringLiteral("IDPEDIDO"), {0, 0, 12, 4}, valor);
    // DATAENTREGA fills the "Data Envio" column; the column at 37 shows whatever field campoData
    // names, under the tituloData heading.
    det.addField(QStringLiteral("qdtDataEnvio"), QStringLiteral("DATAENTREGA"), {12, 0, 16, 4}, valor, Align::Left,
                 QStringLiteral("dd/MM/yyyy"));
    det.addField(QStringLiteral("qdtHora"), QStringLiteral("HORAENTREGA"), {28, 0, 9, 4}, valor, Align::Left,
                 QStringLiteral("HH:mm"));
    det.addField(QStringLiteral("qdtDataEntrega"), o.campoData, {37, 0, 16, 4}, valor, Align::Left,
                 QStringLiteral("dd/MM/yyyy"));
    det.addField(QStringLiteral("qdtCliente"), o.porDescricao ? QStringLiteral("DESCRICAOPEDIDO") : QStringLiteral("NOME"),
                 {53, 0, o.porDescricao ? 70.0 : 38.0, 4}, valor);
    det.addField(QStringLiteral("qdtDestinatario"), QStringLiteral("DESTINATARIO"), {91, 0, 32, 4}, valor).enabled =
        !o.porDescricao;
    det.addField(QStringLiteral("qdtTelefone"), QStringLiteral("TELEFONECONTATO"), {123, 0, 20, 4}, valor);
    det.addField(QStringLiteral("qdtStatus"), QStringLiteral("STATUS"), {143, 0, 16, 4}, valor);
    // The RECEBIDO flag is drawn as a 3×3 box under the "R" heading.
    det.addCheckBox(QStringLiteral("qrcRecebido"), QStringLiteral("RECEBIDO"), {159.5, 0.5, 3, 3});
    det.addField(QStringLiteral("qdtValor"), QStringLiteral("VALORTOTAL"), {163, 0, 17, 4}, valor, Align::Right,
                 QStringLiteral("#,##0.00"));
    if (!o.semEndereco) {
        det.addLabel(QStringLiteral("qrlEndEntrega"), QStringLiteral("End.Entrega:"), {12, 4, 18, 4}, titulo);
        det.addField(QStringLiteral("qdtEntregaEnd"), QStringLiteral("ENTREGAENDERECO"), {30, 4, 70, 4}, valor);
        det.addField(QStringLiteral("qdtEntregaEndNum"), QStringLiteral("ENTREGAENDNUMERO"), {100, 4, 15, 4}, valor);
        det.addField(QStringLiteral("qdtEntregaBairro"), QStringLiteral("ENTREGABAIRRO"), {115, 4, 50, 4}, valor);
    }

    Band &sum = rep.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 8);
    sum.addLine(QStringLiteral("qrsLinhaTotal"), {0, 0.5}, {L, 0.5});
    sum.addLabel(QStringLiteral("qrlQtde"), QStringLiteral("Qtde. pedidos:"), {0, 1.5, 22, 5}, Font{8, true});
    sum.addCount(QStringLiteral("qrxQtde"), {22, 1.5, 15, 5}, Font{8, true}, Align::Left);
    // This total spans 120 to 180, so it ends on the right edge of the "Vlr. Pedido" column.
    sum.addSum(QStringLiteral("qrxTotal"), QStringLiteral("VALORTOTAL"), {120, 1.5, 60, 5}, QStringLiteral("R$ ###,##0.00"),
               Font{8, true});

    Band &pe = rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7);
    AdicionarRodapeZUV(pe, L, empresa.razaoSocial);
    return rep;
}

namespace {

void mostrar(DataSet &q, const OpcoesReportPedidos &o, QWidget *parent)
{
    // The rows read the open query q, so the document is built here, before the caller's guard
    // closes it.
    ReportLayout rep = TReportPedidos(LerDadosEmpresa(), o);
    rep.setRows(std::make_shared<DataSetRows>(q));
    const Document doc = rep.build();
    MostrarRelatorio(doc, parent);
}

} // namespace

// The period strings are converted by LerDataSql for the statement, while the raw strings go into
// the subtitle. This runs as the picker's aoVisualizar, so it runs while the picker stays open. It
// returns false after the empty-result message and true once the report has been shown.
bool RelatorioPedidos(QWidget *parent, int modo, const QString &login)
{
    const ConsultaRelatorio c = MontarConsultaRelatorioPedidos(modo, LerDataSql(PeriodoInicio), LerDataSql(PeriodoFim), login);
    DataSet *q = dmZUV->qryPedido;
    // qryPedido is closed when this returns, after the preview call comes back.
    const auto fechar = qScopeGuard([q] { q->close(); });
    {
        // The wait cursor covers only the query opening. Its guard restores the cursor when the
        // inner block ends, even if AbrirConsulta throws, and before any message box appears.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        AbrirConsulta(*q, c);
    }
    if (q->isEmpty()) {
        Prompt::information(QStringLiteral("Não existem pedidos para o período selecionado."));
        return false;
    }
    mostrar(*q, OpcoesModoRelatorio(modo, c.legenda, PeriodoInicio, PeriodoFim), parent);
    return true;
}

namespace {
void abrirSeletorPeriodo(QWidget *parent, int modo, const QString &login)
{
    // The picker is given the mode and an empty period. Its aoVisualizar captures the dialog by
    // reference, which stays valid because the callback can only run during exec below. The login
    // is captured by value.
    TTelaPeriodo tela(parent);
    tela.PanelData->show();
    ModoTela = modo;
    PeriodoInicio.clear();
    PeriodoFim.clear();
    tela.aoVisualizar = [&tela, modo, login] { RelatorioPedidos(&tela, modo, login); };
    tela.exec();
}
} // namespace

void Relatorios_PedidosClick(QWidget *parent, int modo)
{
    // No login is needed here; only the per-attendant mode binds one.
    abrirSeletorPeriodo(parent, modo, QString());
}

void Relatorios_Pedidos_PorAtendenteVendedorClick(QWidget *parent)
{
    DataSet *q = dmZUV->qrySQL;
    const auto fechar = qScopeGuard([q] { q->close(); });
    // The shared query is closed before its statement is replaced and reopened.
    q->close();
    q->setSQL(QStringLiteral("select FULLNAME, LOGINNAME from USERS"));
    q->open();
    if (q->isEmpty()) {
        Prompt::warning(QStringLiteral("Não existem funcionários cadastrados!"));
        return;
    }
    // The flag is preset to -1, so only a selection that leaves it at 0 leads on to the period
    // picker.
    ModoTela = -1;
    {
        // The data source and dialog live in this block, so both are gone before the chosen record
        // is read below.
        DataSource dsSQL(QStringLiteral("dsSQL"), q);
        TTelaSelecionaTabela sel(parent);
        sel.setWindowTitle(QStringLiteral("Selecione o Atendente/Vendedor"));
        sel.setDataSource(&dsSQL);
        sel.setColunas({{QStringLiteral("FULLNAME"), QStringLiteral("Nome")}, {QStringLiteral("LOGINNAME"), QStringLiteral("Login")}});
        sel.botaoCancelar->setEnabled(true);
        sel.botaoCancelar->setVisible(true);
        sel.exec();
    }
    if (ModoTela != 0 || q->isEmpty())
        return;
    // The login is taken now: the picker's rows are not read again while the period is open.
    const QString login = q->fieldByName(QStringLiteral("LOGINNAME"))->asString();
    // qrySQL stays open until this returns, while each report run from the picker uses qryPedido.
    abrirSeletorPeriodo(parent, RelPedidosPorAtendente, login);
}

void Relatorios_Pedidos_ClienteSelecionadoClick(QWidget *parent, bool avulsos)
{
    DataSet *cad = dmZUV->qryCadastro;
    // A customer must be current in an active, non-empty qryCadastro.
    if (!cad->active() || cad->isEmpty()) {
        Prompt::warning(QStringLiteral("Selecione um cliente para visualizar o relatório!"));
        return;
    }
    // The id and name are read before AbrirCadastroCliente runs, so the report uses the record
    // that was current on entry.
    const int id = cad->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger();
    const QString nome = cad->fieldByName(QStringLiteral("NOME"))->asString();
    AbrirCadastroCliente(id);
    // This picker gets no aoVisualizar; the report runs after it closes, and only if the flag was
    // left at 0.
    ModoTela = -1;
    {
        TTelaPeriodo tela(parent);
        tela.PanelData->show();
        PeriodoInicio.clear();
        PeriodoFim.clear();
        tela.exec();
    }
    if (ModoTela != 0)
        return;
    const ConsultaRelatorio c = MontarConsultaPedidosCliente(avulsos, id, LerDataSql(PeriodoInicio), LerDataSql(PeriodoFim));
    DataSet *q = dmZUV->qryPedido;
    const auto fechar = qScopeGuard([q] { q->close(); });
    AbrirConsulta(*q, c);
    if (q->isEmpty()) {
        Prompt::information(QStringLiteral("Não há lançamentos para o período: ") + PeriodoInicio + QStringLiteral(" - ")
                            + PeriodoFim);
        return;
    }
    OpcoesReportPedidos o;
    o.subtitulo = nome.toUpper() + QStringLiteral("  -  Período:   ") + PeriodoInicio + QStringLiteral(" - ") + PeriodoFim;
    // The subtitle already names the customer, so the customer column shows the order description
    // instead, ordered and dated by DATAPEDIDO.
    o.porDescricao = true;
    o.tituloData = QStringLiteral("Dt.Pedido");
    o.campoData = QStringLiteral("DATAPEDIDO");
    if (avulsos) {
        o.titulo = QStringLiteral("RELATÓRIO DE PEDIDOS AVULSOS");
        // Counter sales get their own title and drop the delivery-address row, making each detail
        // 4.5 high.
        o.semEndereco = true;
    }
    mostrar(*q, o, parent);
}

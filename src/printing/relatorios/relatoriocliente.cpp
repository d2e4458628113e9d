/*
 * Reads what the customer printouts need and runs them from the menu. The menu handlers compare
 * the search query's selected row with the open customer table by IDCADASTRO. When the two differ,
 * they open the selected customer if allowed, then trigger the action. The statement's action
 * builds its query from the shared period parameters, opens it in a local DataSet and previews the
 * translated layout over its rows. The record sheet's action builds its layout from the open
 * customer's current row.
 */
#include "printing/relatorios/relatoriocliente.h"

#include "core/util/datasetroutines.h"
#include "core/data/clienteatual.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/translation.h"
#include "core/util/sharedparams.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"
#include "platform/report/reportpreview.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/telaperiodo.h"

#include <QAction>

namespace {

// Closes the query on every exit of ImprimirDemonstrativo, the early empty-result return included.
// It holds a reference, so it must be declared after the DataSet it closes.
struct FecharAoSair
{
    DataSet &ds;
    ~FecharAoSair() { ds.close(); }
};

QVariant idCadastro(const DataSet *ds)
{
    // No row gives a null QVariant, which the callers read as "no customer".
    return TemLinha(ds) ? ds->fieldValue(QStringLiteral("IDCADASTRO")) : QVariant();
}

bool mesmoCliente(const DataSet *a, const DataSet *b)
{
    const QVariant x = idCadastro(a), y = idCadastro(b);
    // If either side is null, the customers never match. The keys are compared as integers, so the
    // same key held as different numeric types still matches.
    return !x.isNull() && !y.isNull() && x.toLongLong() == y.toLongLong();
}

} // namespace

EmpresaCliente LerEmpresaCliente()
{
    EmpresaCliente e;
    e.dados = LerDadosEmpresa();
    // With no connection, only the common company data is filled in.
    if (!dmZUV || !dmZUV->conectado())
        return e;
    const auto linhas = Sql::records(dmZUV->zcFirebird(),
                                     QStringLiteral("SELECT FIRST 1 TELEFONEEMPRESA, ENDERECO, ENDNUMERO, CIDADE, UF, "
                                                    "HOMEPAGE FROM EMPRESA ORDER BY IDEMPRESA"));
    if (linhas.isEmpty())
        return e;
    const QVariantMap &r = linhas.first();
    e.telefone = r.value(QStringLiteral("TELEFONEEMPRESA")).toString();
    e.endereco = r.value(QStringLiteral("ENDERECO")).toString();
    e.numero = r.value(QStringLiteral("ENDNUMERO")).toString();
    e.cidade = r.value(QStringLiteral("CIDADE")).toString();
    e.uf = r.value(QStringLiteral("UF")).toString();
    e.site = r.value(QStringLiteral("HOMEPAGE")).toString();
    return e;
}

ConsultaRelatorio MontarConsultaDemonstrativo(const QVariant &idCadastro, const QDate &inicio, const QDate &fim,
                                              bool excetoOrcamentos)
{
    ConsultaRelatorio c;
    c.params.insert(QStringLiteral("IDCADASTRO"), idCadastro);
    c.params.insert(QStringLiteral("INICIO"), inicio);
    c.params.insert(QStringLiteral("FIM"), fim);
    QString filtro;
    if (excetoOrcamentos) {
        // The quote type is bound as a parameter rather than spliced into the SQL text. The
        // filter's spaces keep it apart from the WHERE and ORDER BY parts.
        filtro = QStringLiteral(" AND (p.TIPOPEDIDO <> :ORCAMENTO) ");
        c.params.insert(QStringLiteral("ORCAMENTO"), QStringLiteral("ORÇAMENTO"));
    }
    c.sql = QStringLiteral("SELECT p.IDPEDIDO, p.TIPOPEDIDO, p.DESCRICAOPEDIDO, p.DATAPEDIDO, p.DATAENTREGA, "
                           "p.HORAENTREGA, p.STATUS, p.VALORTOTAL, p.VALORPAGO, p.RECEBIDO FROM pedidos p "
                           "WHERE (p.IDCADASTRO = :IDCADASTRO) AND (p.DATAPEDIDO BETWEEN :INICIO AND :FIM) ")
            + filtro + QStringLiteral("ORDER BY p.DATAPEDIDO");
    return c;
}

void ImprimirDemonstrativo(QWidget *parent)
{
    // The statement is of the open customer, whose data heads it; the search's
    // selection only stands in when none is open.
    DataSet *cliente = dmZUV->tbCadastro;
    const QVariant id = TemLinha(cliente) ? idCadastro(cliente) : idCadastro(dmZUV->qryCadastro);
    if (id.isNull())
        return;
    const ConsultaRelatorio c =
        MontarConsultaDemonstrativo(id, LerDataSql(PeriodoInicio), LerDataSql(PeriodoFim), ExcetoOrcamentos == 1);
    DataSet qrySQL(QStringLiteral("qrySQL"));
    FecharAoSair fechar{qrySQL};
    // Display formats are set before the query opens, so the money fields show as "R$" values.
    for (const char *campo : {"VALORTOTAL", "VALORPAGO"})
        qrySQL.setFieldDisplayFormat(QLatin1String(campo), QStringLiteral("R$ ##,##0.00"));
    qrySQL.setConnectionName(QLatin1String(TdmZUV::ConnectionName));
    qrySQL.setSQL(c.sql);
    for (auto it = c.params.begin(); it != c.params.end(); ++it)
        qrySQL.setParam(it.key(), it.value());
    qrySQL.open();
    // An empty period shows a message instead of a blank preview.
    if (qrySQL.isEmpty()) {
        Prompt::information(QStringLiteral("Não há lançamentos para o período selecionado."));
        return;
    }
    Report::ReportLayout rep =
        TReportDemonstrativo(LerEmpresaCliente(), *cliente, PeriodoInicio + QStringLiteral(" - ") + PeriodoFim);
    TraduzirLayout(rep, QStringLiteral("ReportDemonstrativo"));
    // The rows come from qrySQL, which stays open until the function returns, after the preview.
    rep.setRows(std::make_shared<Report::DataSetRows>(qrySQL));
    Report::Preview(rep.build(), parent);
}

void acImprimirDemonstrativoExecute(QWidget *parent)
{
    // 30 is the month step's number in TipoPasso. The statement prints only when ModoTela is 0
    // after the picker.
    ChamaSelecaoPeriodo(30, QStringLiteral("Selecione o Período de Cadastro dos Pedidos."), true, parent);
    if (ModoTela == 0)
        ImprimirDemonstrativo(parent);
}

void acImprimirFichaClienteExecute(QWidget *parent)
{
    // With no open customer, nothing is printed.
    if (!TemLinha(dmZUV->tbCadastro))
        return;
    Report::ReportLayout rep = TReportFichaCliente(LerEmpresaCliente(), *dmZUV->tbCadastro);
    TraduzirLayout(rep, QStringLiteral("ReportFichaCliente"));
    Report::Preview(rep.build(), parent);
}

void Relatorios_Clientes_DemonstrativoClick(QAction *acImprimirDemonstrativo)
{
    DataSet *consulta = dmZUV->qryCadastro, *cliente = dmZUV->tbCadastro;
    // The selected customer is already open, so it is printed as it is.
    if (mesmoCliente(consulta, cliente)) {
        acImprimirDemonstrativo->trigger();
        return;
    }
    // Refuses when the search has no selection, or when a different customer is already open. The
    // selected one is opened only when none is.
    if (!TemLinha(consulta) || TemLinha(cliente)) {
        Prompt::warning(QStringLiteral("Selecione um cliente para seu demonstrativo!"));
        return;
    }
    // Opens the selected customer in tbCadastro before triggering, because the action reads the
    // open customer.
    AbrirCadastroCliente(idCadastro(consulta).toInt());
    acImprimirDemonstrativo->trigger();
}

void Impressos_FichaCadastralDoClienteClick(QAction *acImprimirFichaCliente)
{
    DataSet *consulta = dmZUV->qryCadastro, *cliente = dmZUV->tbCadastro;
    // A customer being typed (a new one has no row in the search yet) is printed
    // as it stands: opening the selected one would throw the typing away.
    if (mesmoCliente(consulta, cliente) || (TemLinha(cliente) && cliente->isEditing())) {
        acImprimirFichaCliente->trigger();
        return;
    }
    // Only a search selection can be opened here.
    if (!TemLinha(consulta)) {
        Prompt::warning(QStringLiteral("Selecione um cliente para visualizar sua ficha!"));
        return;
    }
    AbrirCadastroCliente(idCadastro(consulta).toInt());
    acImprimirFichaCliente->trigger();
}

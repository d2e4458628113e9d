/*
 * Holds the commands behind the order printouts. Each command loads a DadosPedido, builds its
 * layout, sometimes passes it through TraduzirLayout, and shows it in the preview; the layout is
 * built under a wait cursor. The two receipt commands write IMPRESSO = 'True' in a transaction,
 * but only when the preview did not end as Fechado. The contract command picks a model through the
 * shared tbContrato dataset and the global ModoTela. The quote can also be written straight to PDF
 * in a folder that EscolherPastaPdf supplies.
 */
#include "printing/documentos/documentospedido.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "core/ui/telaselecionatabela.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportrender.h"
#include "printing/relatorios/cabecalhorelatorio.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/telaperiodo.h"
#include "ground/shellroutines.h"
#include "ground/zuverror.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Scoped wait cursor: the destructor restores the cursor even when the code it guards throws.
struct CursorOcupado
{
    CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QApplication::restoreOverrideCursor(); }
};

// Only build() runs under the wait cursor; the inner scope ends before the preview opens. The
// preview's result is returned so that callers can tell printing or saving from closing.
Report::ReportPreview::Resultado mostrar(const Report::ReportLayout &rep, QWidget *parent)
{
    Report::Document doc;
    {
        CursorOcupado ocupado;
        doc = rep.build();
    }
    return Report::Preview(doc, parent);
}

} // namespace

// The default asks through SelecionarPasta, starting at `inicial`; an empty answer means the user
// chose nothing.
std::function<QString(QWidget *, const QString &)> EscolherPastaPdf = [](QWidget *, const QString &inicial) {
    return SelecionarPasta(QStringLiteral("Gravar o orçamento em"), inicial, true);
};

ConfigContrato LerConfigContrato()
{
    // Values come back as raw strings from the Contrato section. TqrContrato decides which values
    // it accepts and ignores the rest.
    const QString ini = QStringLiteral("zuv"), secao = QStringLiteral("Contrato");
    return {LerIni(ini, secao, QStringLiteral("TamanhoFonte")), LerIni(ini, secao, QStringLiteral("ImprimirContratante")),
            LerIni(ini, secao, QStringLiteral("ImprimirTestemunha"))};
}

// BETWEEN includes both ends of the period. The inner join leaves out orders whose IDCADASTRO has
// no CADASTRO row, and the status must equal "Processando" exactly.
QList<QVariantMap> ConsultaRecibos(const QDate &inicio, const QDate &fim)
{
    return Sql::records(
        dmZUV->zcFirebird(),
        QStringLiteral(
            "SELECT c.NOME, c.CODIGO, c.CPF_CNPJ, c.CEPCOBRANCA, c.ENDERECOCOBRANCA, c.ENDNUMEROCOBRANCA, "
            "c.ENDCOMPLEMENTOCOBRANCA, c.BAIRROCOBRANCA, c.CIDADECOBRANCA, c.UFCOBRANCA, c.PONTOREFERENCIACOBRANCA, "
            "p.IDPEDIDO, p.IDONLINE, p.DATAPEDIDO, p.VALORPEDIDO, p.VALORACRESCIMO, p.VALORDESCONTO, p.VALORTOTAL, "
            "p.VALORPAGO, p.RECEBIDO, p.DESTINATARIO, p.TELEFONECONTATO, p.ENTREGAENDERECO, p.ENTREGAENDNUMERO, "
            "p.ENTREGABAIRRO, p.DATAENTREGA, p.HORAENTREGA, p.DATACOBRANCA, p.STATUS FROM pedidos p "
            "INNER JOIN cadastro c ON p.idcadastro = c.idcadastro "
            "WHERE (p.DATACOBRANCA BETWEEN ? AND ?) AND (p.STATUS = ?) ORDER BY p.DATACOBRANCA"),
        {inicio, fim, QStringLiteral("Processando")});
}

void acImprimirRecibo2Vias(int idPedido, int idPagto, QWidget *parent)
{
    // idPagto is passed through so that d.parcela holds the chosen instalment.
    const DadosPedido d = CarregarDadosPedido(idPedido, idPagto);
    if (!d.valido())
        return;
    Report::ReportLayout rep = TReportRecibo2Vias(d, false);
    TraduzirLayout(rep, QStringLiteral("ReportRecibo2Vias"));
    // The preview's outcome decides whether the instalment is marked.
    const auto resultado = mostrar(rep, parent);
    // Printed (or saved) only: closing the preview leaves the instalment as it was.
    if (resultado != Report::ReportPreview::Resultado::Fechado && !d.parcela.isEmpty())
        Sql::transacao(dmZUV->zcFirebird(), [&] {
            // Runs only when d.parcela is non-empty, which means idPagto matched a PAGTOS row of
            // this order.
            Sql::exec(dmZUV->zcFirebird(), QStringLiteral("UPDATE PAGTOS SET IMPRESSO = 'True' WHERE IDPAGTO = ?"),
                      {idPagto});
        });
}

void acImprimirRecibo2ViasAvulso(int idPedido, QWidget *parent)
{
    // No idPagto is given, so parcela stays empty and the counter-sale copy reads its values from
    // the order.
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (!d.valido())
        return;
    Report::ReportLayout rep = TReportRecibo2Vias(d, true);
    TraduzirLayout(rep, QStringLiteral("ReportRecibo2Vias"));
    // Printed (or saved): the counter-sale window asks before printing it again.
    if (mostrar(rep, parent) != Report::ReportPreview::Resultado::Fechado)
        Sql::transacao(dmZUV->zcFirebird(), [&] {
            // Marks the order itself, not an instalment.
            Sql::exec(dmZUV->zcFirebird(), QStringLiteral("UPDATE PEDIDOS SET IMPRESSO = 'True' WHERE IDPEDIDO = ?"),
                      {idPedido});
        });
}

void Impressos_ReciboSimplificadoClick(QWidget *parent)
{
    // The period window sets ModoTela and the period globals. Only ModoTela 0 goes on; any other
    // value ends the command.
    ChamaSelecaoPeriodo(1,
                        QStringLiteral("Os recibos serão emitidos pela Data de Cobrança para os pedidos com status = "
                                       "PROCESSANDO."),
                        false, parent);
    if (ModoTela != 0)
        return;
    // LerDataSql turns the period globals into the dates the query binds.
    const QList<QVariantMap> recibos = ConsultaRecibos(LerDataSql(PeriodoInicio), LerDataSql(PeriodoFim));
    if (recibos.isEmpty()) {
        Prompt::information(QStringLiteral("Não existem registros para impressão."));
        return;
    }
    // The company, logo and config come from loading the first receipt's order. The receipts
    // themselves print straight from the query rows.
    const DadosPedido d = CarregarDadosPedido(recibos.first().value(QStringLiteral("IDPEDIDO")).toInt());
    // Unlike the two-copy receipt, this layout is not translated and nothing is marked as printed.
    mostrar(TReportRecibo(d.empresa, d.logotipo, d.config, recibos), parent);
}

void acImprimirOrcamento1Via(int idPedido, QWidget *parent)
{
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (!d.valido())
        return;
    Report::ReportLayout rep = TReportOrcamento(d);
    TraduzirLayout(rep, QStringLiteral("ReportOrcamento"));
    mostrar(rep, parent);
}

void acImprimirOS(int idPedido, QWidget *parent)
{
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (!d.valido())
        return;
    Report::ReportLayout rep = TReportOrdemServico(d);
    TraduzirLayout(rep, QStringLiteral("ReportOrdemServico"));
    mostrar(rep, parent);
}

void acImprimirProtocolo(int idPedido, QWidget *parent)
{
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (d.valido())
        mostrar(TReportProtocolo(d, false), parent);
}

void acImprimirProtocoloComCanhoto(int idPedido, QWidget *parent)
{
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (d.valido())
        mostrar(TReportProtocolo(d, true), parent);
}

void acImprimirContrato(int idPedido, QWidget *parent)
{
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (!d.valido())
        return;
    const QSqlDatabase db = dmZUV->zcFirebird();
    const QList<QVariantMap> modelos =
        Sql::records(db, QStringLiteral("SELECT IDCONTRATO FROM CONTRATO ORDER BY IDCONTRATO"));
    if (modelos.isEmpty()) {
        Prompt::information(QStringLiteral("Não existem contratos cadastrados!"));
        return;
    }
    // With a single contract model, it is used without asking.
    QVariant idContrato = modelos.first().value(QStringLiteral("IDCONTRATO"));
    if (modelos.size() > 1) {
        // The picker works on the shared tbContrato dataset. It is opened only if it was closed,
        // and closed afterwards only in that case, so its earlier state is restored.
        DataSet *tb = dmZUV->tbContrato;
        const bool estavaAberto = tb->active();
        if (!estavaAberto)
            tb->open();
        // ModoTela is set to -1 first, so that only a picker closed with a confirming 0 counts as
        // a choice.
        ModoTela = -1;
        TTelaSelecionaTabela picker(parent);
        picker.setWindowTitle(QStringLiteral("Selecione o Contrato"));
        picker.setDataSource(dmZUV->dsContrato);
        picker.setColunas({{QStringLiteral("TITULO"), QStringLiteral("Título")}});
        picker.botaoOk->setText(QStringLiteral("Visualizar"));
        picker.exec();
        // The chosen contract is the dataset's current row, read before the dataset may be closed.
        const bool escolhido = ModoTela == 0 && !tb->isEmpty();
        if (escolhido)
            idContrato = tb->fieldValue(QStringLiteral("IDCONTRATO"));
        if (!estavaAberto)
            tb->close();
        if (!escolhido)
            return;
    }
    // Clauses come in NUMERO order. If the chosen model's row no longer exists, nothing is shown.
    const QList<QVariantMap> contrato =
        Sql::records(db, QStringLiteral("SELECT * FROM CONTRATO WHERE IDCONTRATO = ?"), {idContrato});
    const QList<QVariantMap> clausulas = Sql::records(
        db, QStringLiteral("SELECT * FROM CLAUSULA WHERE IDCONTRATO = ? ORDER BY NUMERO"), {idContrato});
    if (contrato.isEmpty())
        return;
    mostrar(TqrContrato(d, contrato.first(), clausulas, LerConfigContrato()), parent);
}

void Acesso_TermoDeResponsabilidadeClick(QWidget *parent)
{
    mostrar(TQRTermoResp(), parent);
}

// An unknown order or an empty folder returns an empty string without asking anything.
QString GravarOrcamentoPdf(int idPedido, const QString &pasta)
{
    const DadosPedido d = CarregarDadosPedido(idPedido);
    if (!d.valido() || pasta.isEmpty())
        return QString();
    // The name is made only of the order's number.
    const QString nome = QStringLiteral("orcamento_%1.pdf").arg(d.idPedido());
    // Folder D and order 42 give D/orcamento_42.pdf. Declining to overwrite an existing file
    // returns an empty string.
    const QString arquivo = QDir(pasta).absoluteFilePath(nome);
    if (QFileInfo::exists(arquivo)
        && !Prompt::question(QStringLiteral("O arquivo PDF do orçamento selecionado já existe:\rOrcamento_%1.pdf\r"
                                            "Deseja sobrescrevê-lo?")
                                 .arg(d.idPedido())))
        return QString();
    {
        CursorOcupado ocupado;
        // regraCnpj false prints the CNPJ as stored, even "0". If SalvarPdf throws, the success
        // message is skipped and the exception reaches the caller.
        Report::SalvarPdf(TReportOrcamento(d, false).build(), arquivo);
    }
    Prompt::information(QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" gravado com sucesso !"));
    return arquivo;
}

void ExportarOrcamentoPDF(int idPedido, QWidget *parent)
{
    // The user's documents folder is proposed first; an empty answer ends the command.
    const QString pasta =
        EscolherPastaPdf(parent, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (pasta.isEmpty())
        return;
    // Only ZuvError is caught and shown; other exceptions propagate.
    try {
        GravarOrcamentoPdf(idPedido, pasta);
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
    }
}

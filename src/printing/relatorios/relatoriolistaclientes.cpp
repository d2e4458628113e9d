/*
 * Builds the customer list layout and the birthday report that reuses it. TReportClientes lays out
 * a header, a three-row detail band per customer and the shared footer, taking its title and date
 * column from the options. MontarConsultaAniversariantes composes the statement, its named
 * parameters and a caption for either a whole month or a single day.
 * Relatorios_AniversariantesClick runs the period picker and reads the shared globals it leaves
 * set. It then opens the shared qrySQL query with that statement and hands the built document to
 * MostrarRelatorio; once opened, the query is closed on every return.
 */
#include "printing/relatorios/relatoriolistaclientes.h"

#include "core/data/dmzuv.h"
#include "core/util/sharedparams.h"
#include "platform/dataset/dataset.h"
#include "ground/prompt.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "printing/relatorios/telaperiodo.h"

#include <QLocale>
#include <QScopeGuard>

using namespace Report;

ReportLayout TReportClientes(const DadosEmpresa &empresa, const OpcoesReportClientes &o)
{
    // Every row, the separator line and the footer span this width; element rectangles below are
    // in the same units as the 15-unit page margins.
    constexpr double L = 180;
    ReportLayout rep(QStringLiteral("Relatório de Clientes"));
    rep.page.margins = QMarginsF(15, 15, 15, 15);
    const Font rotulo{7, true};
    const Font valor{8};

    Band &cab = rep.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 20);
    // The band is created 20 high but takes the height the helper returns, so the title block
    // decides the final size.
    cab.height = AdicionarCabecalhoLista(cab, L, QStringLiteral("qrlTitulo"), o.titulo, empresa.nomeFantasia);

    // The band is 14 high and holds three rows of 4-high cells at y 0, 4.5 and 9. The line at 13.5
    // closes each customer.
    Band &det = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 14);
    det.addLabel(QStringLiteral("qrlNome"), QStringLiteral("Nome:"), {0, 0, 10, 4}, rotulo);
    det.addField(QStringLiteral("qdtNome"), QStringLiteral("NOME"), {10, 0, 95, 4}, Font{8, true});
    det.addLabel(QStringLiteral("qrlCodigo"), QStringLiteral("Cód.:"), {106, 0, 8, 4}, rotulo);
    det.addField(QStringLiteral("qdtCodigo"), QStringLiteral("CODIGO"), {114, 0, 20, 4}, valor);
    // The date label and field come from the options, so the same layout shows DATACADASTRO under
    // "Dt.Cadastro:" by default, or the birth date for the birthday report.
    det.addLabel(QStringLiteral("qrlDataCadastro"), o.rotuloData, {135, 0, 20, 4}, rotulo);
    det.addField(QStringLiteral("qdtDataCadastro"), o.campoData, {155, 0, 25, 4}, valor, Align::Left,
                 QStringLiteral("dd/MM/yyyy"));
    det.addLabel(QStringLiteral("qrlEndereco"), QStringLiteral("Endereço:"), {0, 4.5, 14, 4}, rotulo);
    det.addField(QStringLiteral("qdtEndereco"), QStringLiteral("ENDERECO"), {14, 4.5, 80, 4}, valor);
    det.addField(QStringLiteral("qdtEndNumero"), QStringLiteral("ENDNUMERO"), {95, 4.5, 12, 4}, valor);
    det.addField(QStringLiteral("qdtEndComplemento"), QStringLiteral("ENDCOMPLEMENTO"), {108, 4.5, 27, 4}, valor);
    det.addLabel(QStringLiteral("qrlUltPedido"), QStringLiteral("Últ.Pedido:"), {135, 4.5, 20, 4}, rotulo);
    det.addField(QStringLiteral("qdtUltPedido"), QStringLiteral("ULTIMACOMPRA"), {155, 4.5, 25, 4}, valor, Align::Left,
                 QStringLiteral("dd/MM/yyyy"));
    det.addField(QStringLiteral("qdtBairro"), QStringLiteral("BAIRRO"), {14, 9, 45, 4}, valor);
    det.addField(QStringLiteral("qdtCidade"), QStringLiteral("CIDADE"), {60, 9, 45, 4}, valor);
    det.addField(QStringLiteral("qdtUF"), QStringLiteral("UF"), {106, 9, 8, 4}, valor);
    det.addLabel(QStringLiteral("qrlTelefones"), QStringLiteral("Telefones:"), {115, 9, 15, 4}, rotulo);
    det.addField(QStringLiteral("qdtTelefone"), QStringLiteral("TELEFONE"), {130, 9, 25, 4}, valor);
    det.addField(QStringLiteral("qdtCelular"), QStringLiteral("CELULAR"), {155, 9, 25, 4}, valor);
    det.addLine(QStringLiteral("qrsLinhaCliente"), {0, 13.5}, {L, 13.5}, 0.1);

    Band &pe = rep.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7);
    AdicionarRodapeZUV(pe, L, empresa.razaoSocial);
    // This runs only if the footer the helper built has an element named qrlSite; otherwise the
    // lookup yields null and nothing changes.
    if (Element *site = pe.element(QStringLiteral("qrlSite")))
        site->name = QStringLiteral("qrlQY7");
    return rep;
}

ConsultaRelatorio MontarConsultaAniversariantes(const QDate &data, bool doDia)
{
    ConsultaRelatorio c;
    // MES is bound in both cases; DIA is bound only in the day branch, matching the placeholders
    // of the WHERE chosen there.
    c.params.insert(QStringLiteral("MES"), data.month());
    QString condicao = QStringLiteral("WHERE (EXTRACT(MONTH FROM DATANASCIMENTO) = :MES) ");
    QString ordem = QStringLiteral("EXTRACT(MONTH FROM DATANASCIMENTO), EXTRACT(DAY FROM DATANASCIMENTO), NOME");
    // The Brazilian Portuguese standalone name comes in lower case, so its first letter is raised,
    // giving e.g. "Março" for month 3.
    QString nomeMes = QLocale(QLocale::Portuguese, QLocale::Brazil).standaloneMonthName(data.month());
    nomeMes = nomeMes.left(1).toUpper() + nomeMes.mid(1);
    if (doDia) {
        condicao = QStringLiteral("WHERE ((EXTRACT(MONTH FROM DATANASCIMENTO) = :MES) "
                                  "AND (EXTRACT(DAY FROM DATANASCIMENTO) = :DIA)) ");
        c.params.insert(QStringLiteral("DIA"), data.day());
        ordem = QStringLiteral("NOME");
        // The day is zero-padded to two digits, so the 5th of March reads "Aniversariantes do dia
        // -  05 / Março".
        c.legenda = QStringLiteral("Aniversariantes do dia  -  ") + QStringLiteral("%1").arg(data.day(), 2, 10, QLatin1Char('0'))
                    + QStringLiteral(" / ") + nomeMes;
    } else {
        c.legenda = QStringLiteral("Aniversariantes do mês:  ") + nomeMes;
    }
    // The trailing space in the FROM part and in each condition keeps the concatenated statement
    // well formed before "ORDER BY".
    c.sql = QStringLiteral("SELECT NOME, CODIGO, DATANASCIMENTO, TELEFONE, CELULAR, CEP, ENDERECO, ENDNUMERO, "
                           "ENDCOMPLEMENTO, BAIRRO, CIDADE, UF FROM cadastro ")
            + condicao + QStringLiteral("ORDER BY ") + ordem;
    return c;
}

void Relatorios_AniversariantesClick(QWidget *parent)
{
    // The flag is preset to -1, so the report runs only if the picker leaves it at 0; closing the
    // picker any other way returns below.
    ModoTela = -1;
    {
        // The picker lives in its own block, so it is destroyed before the query runs. TipoPeriodo
        // is preset to 30; afterwards 1 selects the single-day query and any other value the
        // month.
        TTelaPeriodo tela(parent);
        TipoPeriodo = 30;
        PeriodoInicio.clear();
        tela.ModoAniversario();
        tela.exec();
    }
    if (ModoTela != 0)
        return;
    const ConsultaRelatorio c = MontarConsultaAniversariantes(PeriodoInicioData.date(), TipoPeriodo == 1);
    DataSet *q = dmZUV->qrySQL;
    // The guard closes the shared qrySQL on every return from here on, including the empty-result
    // case below.
    const auto fechar = qScopeGuard([q] { q->close(); });
    AbrirConsulta(*q, c);
    if (q->isEmpty()) {
        Prompt::information(QStringLiteral("Não existem registros para visualização!"));
        return;
    }
    OpcoesReportClientes o;
    o.titulo = c.legenda;
    o.rotuloData = QStringLiteral("Aniversário:");
    o.campoData = QStringLiteral("DATANASCIMENTO");
    ReportLayout rep = TReportClientes(LerDadosEmpresa(), o);
    // The rows read the open query, so the document is built before the guard closes it on return.
    rep.setRows(std::make_shared<DataSetRows>(*q));
    MostrarRelatorio(rep.build(), parent);
}

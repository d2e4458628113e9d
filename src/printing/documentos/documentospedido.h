#pragma once

#include "platform/report/reportlayout.h"
#include "printing/documentos/dadospedido.h"

#include <QDate>

class QWidget;

// The page documents of one order handed to the customer: two-copy receipt,
// quote, service order, delivery protocol, contract; and the simplified
// receipts of a period and the responsibility term.

// Two copies of the receipt of instalment `d.parcela` (the order's), or of a
// counter sale (`avulso`) with its payment date and recipient.
Report::ReportLayout TReportRecibo2Vias(const DadosPedido &d, bool avulso);
// One receipt per row of `recibos` (the simplified receipts' query).
Report::ReportLayout TReportRecibo(const QVariantMap &empresa, const QImage &logotipo, const QVariantMap &config,
                                   const QList<QVariantMap> &recibos);
// `regraCnpj`: an empty or "0" CNPJ prints nothing (preview); the PDF prints it as stored.
Report::ReportLayout TReportOrcamento(const DadosPedido &d, bool regraCnpj = true);
Report::ReportLayout TReportOrdemServico(const DadosPedido &d);
Report::ReportLayout TReportProtocolo(const DadosPedido &d, bool comCanhoto);

// The zuv.ini [Contrato] settings of the contract printout.
struct ConfigContrato
{
    QString tamanhoFonte;          // TamanhoFonte
    QString imprimirContratante;   // ImprimirContratante
    QString imprimirTestemunha;    // ImprimirTestemunha
};
ConfigContrato LerConfigContrato();
Report::ReportLayout TqrContrato(const DadosPedido &d, const QVariantMap &contrato, const QList<QVariantMap> &clausulas,
                                 const ConfigContrato &cfg);
Report::ReportLayout TQRTermoResp();

// The simplified receipts' rows: orders "Processando" billed in the period, by billing date.
QList<QVariantMap> ConsultaRecibos(const QDate &inicio, const QDate &fim);

// The commands. Each previews its document (or writes the PDF); nothing happens
// for an order that does not exist.
// Marks the instalment printed only when the receipt was printed or saved.
void acImprimirRecibo2Vias(int idPedido, int idPagto, QWidget *parent = nullptr);
void acImprimirRecibo2ViasAvulso(int idPedido, QWidget *parent = nullptr);
void Impressos_ReciboSimplificadoClick(QWidget *parent = nullptr);
void acImprimirOrcamento1Via(int idPedido, QWidget *parent = nullptr);
void acImprimirOS(int idPedido, QWidget *parent = nullptr);
void acImprimirProtocolo(int idPedido, QWidget *parent = nullptr);
void acImprimirProtocoloComCanhoto(int idPedido, QWidget *parent = nullptr);
void acImprimirContrato(int idPedido, QWidget *parent = nullptr);
void Acesso_TermoDeResponsabilidadeClick(QWidget *parent = nullptr);

// "orcamento_<número>.pdf" in `pasta`: asks before replacing one, writes it
// whole or not at all, then says so. Answers the file written (empty: none).
QString GravarOrcamentoPdf(int idPedido, const QString &pasta);
// Asks for the folder (the documents folder first), then GravarOrcamentoPdf.
void ExportarOrcamentoPDF(int idPedido, QWidget *parent = nullptr);
// The folder the quote PDF is proposed in; tests replace it.
extern std::function<QString(QWidget *, const QString &inicial)> EscolherPastaPdf;

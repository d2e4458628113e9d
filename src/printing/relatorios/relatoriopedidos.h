#pragma once

#include "platform/report/reportlayout.h"
#include "printing/relatorios/cabecalhorelatorio.h"
#include "printing/relatorios/relatoriovendas.h"

#include <QDate>
#include <QString>

class DataSet;
class QWidget;

// The order reports of "Relatórios › Pedidos" and the printout of the order
// list: one layout, TReportPedidos, over a query of orders.

// The report modes of the menu: 24 "Todos" ... 29 "Por Atendente / Vendedor".
enum ModoRelatorioPedido {
    RelPedidosTodos = 24,
    RelPedidosAReceber = 25,
    RelPedidosOrcamentos = 26,
    RelPedidosAvulsos = 27,
    RelPedidosEmProcessamento = 28,
    RelPedidosPorAtendente = 29,
};

// The columns every order report selects.
extern const QString ColunasRelatorioPedidos;

// The statement of a mode with its subtitle start ("TODOS  -  Período:   "...);
// the period and the login are bound.
ConsultaRelatorio MontarConsultaRelatorioPedidos(int modo, const QDate &inicio, const QDate &fim,
                                                 const QString &login = QString());
// One customer's orders of the period: every type by IDCADASTRO, or (avulsos)
// the counter sales whose buyer was taken from the customer list (IDONLINE).
ConsultaRelatorio MontarConsultaPedidosCliente(bool avulsos, int idCadastro, const QDate &inicio, const QDate &fim);

// What changes from one use of the layout to another.
struct OpcoesReportPedidos
{
    QString titulo = QStringLiteral("RELATÓRIO DE PEDIDOS");
    QString subtitulo;                                   // qrlTipoRelatorio
    QString tituloData = QStringLiteral("Dt.Entrega");   // qrlDataEntrega
    QString campoData = QStringLiteral("DATAENTREGAFINAL");
    bool porDescricao = false;   // "Cliente" shows the order's description; no "Destinatário"
    bool semEndereco = false;    // one line per order, no delivery address
};

Report::ReportLayout TReportPedidos(const DadosEmpresa &empresa, const OpcoesReportPedidos &o);

// The layout's options of a menu mode: subtitle and the date column.
OpcoesReportPedidos OpcoesModoRelatorio(int modo, const QString &legenda, const QString &inicio, const QString &fim);

// Runs mode `modo` for PeriodoInicio/PeriodoFim into a preview; says so when the
// period has no order. Answers false then (the picker stays open).
bool RelatorioPedidos(QWidget *parent, int modo, const QString &login = QString());

// The menu commands.
void Relatorios_PedidosClick(QWidget *parent, int modo);
void Relatorios_Pedidos_PorAtendenteVendedorClick(QWidget *parent);
void Relatorios_Pedidos_ClienteSelecionadoClick(QWidget *parent, bool avulsos);

// Builds the document and shows it (tests replace it to read the document).
extern std::function<void(const Report::Document &, QWidget *)> MostrarRelatorio;

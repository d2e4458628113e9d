#pragma once

#include "core/data/parametroscaixa.h"
#include "platform/report/reportlayout.h"
#include "printing/relatorios/cabecalhorelatorio.h"

#include <QDate>
#include <QString>

class QWidget;

// The cash receipt ("Recibo de Caixa") and the cash report ("Controle de
// caixa") of the cash book.

// What one receipt prints: the shop and the cash row.
struct DadosReciboCaixa
{
    DadosEmpresa empresa;
    QString homePage, telefone, cidade;
    int idCaixa = 0;
    QString clienteFornecedor, historico, numDocto;
    QDate vencimento, lancamento;
    TextosReciboCaixa textos;
};

// The shop's and the row's data for the receipt of cash row `p.idCaixa`.
DadosReciboCaixa LerDadosReciboCaixa(const ParametrosReciboCaixa &p);

// The layouts, ready to build. The receipt prints the same copy twice on one
// page ("Via da Empresa", "Via do Cliente"); the report lists `p.lancamentos`.
Report::ReportLayout TReportReciboCaixa(const DadosReciboCaixa &d);
Report::ReportLayout TReportCaixa(const DadosEmpresa &empresa, const ParametrosRelatorioCaixa &p);

// The cash book's printouts in a preview (TTelaCaixa's hooks).
void ImprimirReciboCaixa(QWidget *parent, const ParametrosReciboCaixa &p);
void ImprimirRelatorioCaixa(QWidget *parent, const ParametrosRelatorioCaixa &p);

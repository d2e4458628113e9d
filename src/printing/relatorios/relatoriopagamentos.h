#pragma once

#include "platform/report/reportlayout.h"
#include "printing/relatorios/cabecalhorelatorio.h"

class DataSet;
class QWidget;

// "RELATÓRIO DE PAGAMENTOS" (TReportPagDev): the payments list as printed.
// `status` is the status filter in upper case, `periodo` "start - end".
Report::ReportLayout TReportPagDev(const DadosEmpresa &empresa, const QString &status, const QString &periodo);

// The list's rows in a preview.
void ImprimirRelatorioPagamentos(QWidget *parent, DataSet &lista, const QString &status, const QString &periodo);

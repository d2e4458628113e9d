#pragma once

#include "platform/report/reportlayout.h"
#include "printing/relatorios/cabecalhorelatorio.h"
#include "printing/relatorios/relatoriovendas.h"

#include <QDate>

class QWidget;

// "Relatório de Clientes" (TReportClientes): the customer list's printout,
// also used by the birthday report with its date column relabelled.
struct OpcoesReportClientes
{
    QString titulo = QStringLiteral("RELATÓRIO DE CLIENTES");
    QString rotuloData = QStringLiteral("Dt.Cadastro:");   // qrlDataCadastro
    QString campoData = QStringLiteral("DATACADASTRO");    // qdtDataCadastro
};
Report::ReportLayout TReportClientes(const DadosEmpresa &empresa, const OpcoesReportClientes &o = {});

// Birthdays of a chosen day (TipoPeriodo 1) or month (anything else): the
// statement, ordered by name for a day, by day and name for a month, and its title.
ConsultaRelatorio MontarConsultaAniversariantes(const QDate &data, bool doDia);

// "Aniversariantes": the period picker (month or day), then the report.
void Relatorios_AniversariantesClick(QWidget *parent);

#pragma once

#include "platform/report/reportlayout.h"
#include "printing/relatorios/cabecalhorelatorio.h"
#include "printing/relatorios/relatoriovendas.h"

#include <QDate>
#include <QString>

class DataSet;
class QAction;
class QWidget;

// The two printouts of one customer: the statement of its orders in a period
// ("Demonstrativo do cliente") and its record sheet ("Ficha do Cliente").

// The company columns these printouts show besides the common ones.
struct EmpresaCliente
{
    DadosEmpresa dados;
    QString telefone, endereco, numero, cidade, uf, site;
};
EmpresaCliente LerEmpresaCliente();

// The customer's orders placed in the period, oldest first; without quotes when asked.
ConsultaRelatorio MontarConsultaDemonstrativo(const QVariant &idCadastro, const QDate &inicio, const QDate &fim,
                                              bool excetoOrcamentos);

// The layouts; `cliente` is the open customer (dmZUV's tbCadastro), read as they are built.
Report::ReportLayout TReportDemonstrativo(const EmpresaCliente &empresa, const DataSet &cliente,
                                          const QString &periodo);
Report::ReportLayout TReportFichaCliente(const EmpresaCliente &empresa, const DataSet &cliente);

// The statement of the selected customer for the shared period parameters; says
// so when the period holds no order.
void ImprimirDemonstrativo(QWidget *parent = nullptr);
// Asks for the period, then prints the statement.
void acImprimirDemonstrativoExecute(QWidget *parent = nullptr);
// The record sheet of the open customer.
void acImprimirFichaClienteExecute(QWidget *parent = nullptr);

// The menu commands: they make the customer selected in the main window's
// search the open one (or refuse), then run their action.
void Relatorios_Clientes_DemonstrativoClick(QAction *acImprimirDemonstrativo);
void Impressos_FichaCadastralDoClienteClick(QAction *acImprimirFichaCliente);

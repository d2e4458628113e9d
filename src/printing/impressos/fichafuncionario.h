#pragma once

#include "platform/report/reportlayout.h"

#include <QImage>
#include <QVariantMap>

class QWidget;

// The employee record sheet ("Ficha de Registro"): one page for one employee.
// `funcionario` holds the FUNCIONARIOS fields, `empresa` the EMPRESA fields with
// the prefix "EMPRESA_". The salary is not printed.
Report::ReportLayout TReportFichaFuncionario(const QVariantMap &funcionario, const QVariantMap &empresa,
                                             const QImage &foto);

// The sheet of tbFuncionario's current employee in a preview.
void ImprimirFichaFuncionario(const QImage &foto, QWidget *parent = nullptr);

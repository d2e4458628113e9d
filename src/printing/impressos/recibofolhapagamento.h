#pragma once

#include "platform/report/reportlayout.h"

#include <QVariantMap>

class QWidget;

// The two-copy pay receipt of one payslip: "VIA DA EMPRESA" in the title band,
// "VIA DO FUNCIONÁRIO" in the detail band. `dados` holds the payslip's fields
// (FOLHAPAG with its totals), the employee's (FUNCIONARIOS) and the company's
// with the prefix "EMPRESA_". A company without CNPJ (empty or "0") prints none.
Report::ReportLayout TReportFolhaPagamento(const QVariantMap &dados);

// The receipt of tbFolhaPagto's current payslip in a preview.
void ImprimirReciboFolhaPagamento(QWidget *parent = nullptr);

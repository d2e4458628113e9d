#pragma once

#include "platform/report/reportlayout.h"
#include "printing/relatorios/cabecalhorelatorio.h"

class QWidget;

// The product window's printouts.

// The stock list ("CONTROLE DE ESTOQUE") over catalogue rows (estoque).
Report::ReportLayout TReportEstoque(const DadosEmpresa &empresa);
// The same list over raw-material rows (MATERIAPRIMA): "CONTROLE DE MATÉRIA PRIMA",
// the quantities in the price columns, no unit or type.
Report::ReportLayout TReportMateriaPrima(const DadosEmpresa &empresa);
// Barcode labels for A4 sheets of 3 x 11: reference, description and the EAN-13
// of the stored barcode (CODIGOBARRAS), the number the sales windows look up.
Report::ReportLayout TQREtiquetasCodBarA4();

// The statement of the labels' rows.
extern const QString SqlEtiquetas;

// What the chooser's answer prints: 601 the stock list (tbEstoque as it stands),
// 602 the labels, 603 the raw-material list; anything else nothing.
void ImprimirEstoque(int modoImpressao, QWidget *parent = nullptr);

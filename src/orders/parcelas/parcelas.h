#pragma once
#include "ground/money.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

class DataSet;
class TdmZUV;

// Instalments of the current order (dmZUV.tbPagto): generation from the order
// total, one instalment's confirm, total and delete, deleting all, row colours.
namespace Parcelas {

// One planned instalment.
struct Plano
{
    int parcela = 0;
    QString numeroDocto;   // "01/03"
    QDate vencimento;
    Money valor;
};
// The split: each instalment the total divided by n rounded to cents, the last
// one the remainder, so the sum is always the total; due dates chained monthly
// from `primeiro`, a clamped day staying clamped.
QList<Plano> PlanoParcelas(Money total, int n, const QDate &primeiro);

// instalment VALORTOTAL = VALOR - VALORDESCONTO + VALORACRESCIMO.
Money TotalDaParcela(Money valor, Money desconto, Money acrescimo);
// The same on the current row of `pagto` (put in edit when needed), on what
// is typed in its controls.
void TotalizarParcela(DataSet &pagto);

// "Gerar": rewrites the order's instalments (kept rows by their ids, new rows
// inserted, surplus rows deleted) in one transaction, from the order's total as
// it is stored (the order is posted first when being edited). Refused (told) when
// the order has no total or no count, when an instalment is already received or
// paid in part, or when the order itself is received or paid (a second charge).
bool GerarParcelas(TdmZUV &dm);

// "Confirmar" of one instalment; false when refused (told).
bool ConfirmarParcela(TdmZUV &dm);
// "Excluir" of one instalment with its question; clears the order's received
// mark when it was the last one.
bool ExcluirParcela(TdmZUV &dm);
// "Apagar": every instalment of the order (administrators), cash rows kept.
bool ApagarParcelas(TdmZUV &dm);
// bbTotalizar.
bool TotalizarParcelaClick(TdmZUV &dm);

// Background of an instalment row in the grid.
QColor CorDaParcela(Money valor, Money valorPago, const QDate &vencimento, const QDate &pagamento,
                    bool recebido, const QDate &hoje);

} // namespace Parcelas

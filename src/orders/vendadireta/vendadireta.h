#pragma once
#include "ground/money.h"

#include <QString>
#include <optional>

class TdmZUV;

// The counter sale (dmZUV.tbPedidoAvulso and its items tbItemAvulso): a sale
// without a customer record. Items take stock as an order's do, each item and
// its stock in one transaction.
namespace VendaDireta {

// "Abrir Pedido": a new sale for "Consumidor Final", posted at once. False when
// refused (a rule of the data set) or declined.
bool AbrirVenda(TdmZUV &dm);

// "Incluir" with a typed code (a scanned barcode included at once): the checks,
// the minimum-stock question, the item and its stock, then the totals. The
// product's price, stock and minimum are those of the database when the item is
// written; the item takes that price unless a price of the attendant's own is
// given. The question is asked on the stock read there.
bool IncluirItem(TdmZUV &dm, bool haVenda, const QString &digitado, double quantidade,
                 std::optional<Money> valorUnitario);
// The checks before a product is chosen from the picker.
bool PodeIncluir(TdmZUV &dm, bool haVenda);

// Removes the current item after its question, giving its stock back.
bool ExcluirItem(TdmZUV &dm);

// Subtotal of the items, then total = subtotal + acréscimo - desconto; posted.
void TotalizarVenda(TdmZUV &dm);
// "Confirmar": posts and re-totals when needed, with its audit record.
void ConfirmarVenda(TdmZUV &dm);

// "Excluir": the sale, its items and (asked) its cash rows and stock, together.
bool ExcluirVenda(TdmZUV &dm);

// A sale received in full (in cents) may no longer change.
bool VendaTravada(const QString &recebido, Money total, Money pago);
// "(12,50)" while something is still owed (in cents) after a partial payment;
// empty otherwise.
QString TextoFalta(Money total, Money pago);

} // namespace VendaDireta

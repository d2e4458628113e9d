#pragma once
#include <QString>
#include <functional>

class DataSet;
class TdmZUV;

// Items of the current order (dmZUV.tbItem) and the stock they take: adding by
// code or barcode, removing, the item editor's post and delete, and copying the
// items of another order. The stock of a controlled product follows its items on
// every path: what an item took is what its removal gives back.
namespace ItensPedido {

// A typed text is a barcode when it passes the EAN check and has more than 10
// characters (then padded with zeros to 13); otherwise it is a product code.
struct CodigoDigitado
{
    bool barras = false;
    QString texto;   // what is searched
};
CodigoDigitado ClassificarCodigo(const QString &digitado);

// The minimum-stock question of a controlled product below its minimum (the
// current product of `produtos`); true when it may go in. The counter sale's
// text has one line break fewer and plain decimals.
bool ConfirmarEstoqueMinimo(DataSet *produtos, bool balcao = false);

// The checks of "Incluir" before a product is chosen (an order present, not
// received, not cancelled); tells the user and answers false when refused.
bool PodeIncluir(TdmZUV &dm, bool haPedido);

// "Incluir" with a typed code: finds the product, asks when its stock is below
// the minimum, adds one unit, takes the stock and re-sums the order (left in
// edit). False when refused or not found (told).
bool IncluirPorCodigo(TdmZUV &dm, bool haPedido, const QString &digitado);

// Enter in the code box: "Código não encontrado!" for an unknown code, else
// "Incluir". Answers true when the box was empty and the order has items (the
// window then moves to "Confirmar").
bool CodigoDigitadoEnter(TdmZUV &dm, bool haPedido, const QString &digitado);

// Removes the current item, giving its stock back, and re-sums the order.
bool ExcluirItem(TdmZUV &dm);

// Posts the item being edited (item editor); a changed quantity of a controlled
// product moves the difference.
void PostarItem(DataSet &itens);
// Deletes the current item of the editor's data set after its question, giving
// its stock back.
bool ExcluirItemEditor(DataSet &itens);

// Copy from another order: checks and the question before the order is chosen.
bool PodeCopiar(TdmZUV &dm, bool haPedido);
// Copies description, type and items (not the attachments) of the order
// `idOrigem` into the current order, taking their stock, then totals.
void CopiarItens(TdmZUV &dm, int idOrigem);

} // namespace ItensPedido

#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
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
// Moves the product list to the product of the code. Not found in the list as
// it was read, it is read again first: a product registered at another
// workstation is found without restarting.
bool LocalizarProduto(DataSet *produtos, const CodigoDigitado &codigo);

// What an order must be for its items to change: the refusal's text for an order
// with these RECEBIDO and STATUS values, empty when the change may go on.
enum class Mudanca { Incluir, Copiar, Alterar, Excluir, ExcluirBalcao };
QString RecusaDoPedido(Mudanca mudanca, const QString &recebido, const QString &status);
// The same rule on the order as it is in the database, inside an item's write
// transaction: the order's row is locked, so a receipt or a delete of the order
// waits for the item. Throws Sql::RegistroAlterado with the refusal's text (or the
// plain one when the order no longer exists).
void ConferirPedido(const QSqlDatabase &db, const QVariant &idPedido, Mudanca mudanca);

// Runs the write of an item (or of an order with its items) and tells what the
// database refused: a lock held elsewhere, a row changed or removed meanwhile
// (then `pedido` and `itens`, when given, are read again). Nothing of a refused
// write stays pending in `itens` (when given). False when refused.
bool Gravar(DataSet *pedido, DataSet *itens, const std::function<void()> &gravar);

// The minimum-stock question of a controlled product below its minimum (the
// current product of `produtos`); true when it may go in. The counter sale's
// text has one line break fewer and plain decimals.
bool ConfirmarEstoqueMinimo(DataSet *produtos, bool balcao = false);
// The same question on a controlled product's stock and minimum as read elsewhere.
bool ConfirmarEstoqueMinimo(double atual, double minimo, bool balcao);

// The minimum-stock question decided on the stock as the item's write finds it,
// never on what a list showed. `gravar` writes the item in one transaction and,
// inside it, hands the stock and minimum it read for a controlled product to
// `conferir`: below the minimum with figures worse than the user agreed to, the
// write is undone, the user asked (`perguntar`, true to go on) and the write run
// again. Answers what `gravar` answered; false when the user declined.
using ConferirEstoque = std::function<void(double atual, double minimo)>;
bool GravarConferindoEstoque(const std::function<bool(const ConferirEstoque &conferir)> &gravar,
                             const std::function<bool(double atual, double minimo)> &perguntar);

// The checks of "Incluir" before a product is chosen (an order present, not
// received, not cancelled); tells the user and answers false when refused.
bool PodeIncluir(TdmZUV &dm, bool haPedido);

// "Incluir" with a typed code: finds the product, asks when its stock is below
// the minimum, adds one unit, takes the stock and re-sums the order (left in
// edit). False when refused or not found (told); `gravacaoRecusada`, when
// given, tells whether it was the write that was refused (the window then
// keeps the code typed, to be added again).
bool IncluirPorCodigo(TdmZUV &dm, bool haPedido, const QString &digitado, bool *gravacaoRecusada = nullptr);

// Enter in the code box: "Código não encontrado!" for an unknown code, else
// "Incluir". Answers true when the box was empty and the order has items (the
// window then moves to "Confirmar").
bool CodigoDigitadoEnter(TdmZUV &dm, bool haPedido, const QString &digitado, bool *gravacaoRecusada = nullptr);

// Removes the current item, giving its stock back, and re-sums the order.
bool ExcluirItem(TdmZUV &dm);

// Posts the item being edited (item editor); a changed quantity of a controlled
// product moves the difference. The order is locked and read in the same
// transaction: an order received since its window read it refuses the change (a
// received order's items change only after the order window asked). False when
// refused (told); `recusadoPorRegra`, when given, is set when a rule of the
// item itself refused it (a blank description, a read-only user).
bool PostarItem(DataSet &itens, bool *recusadoPorRegra = nullptr);
// An item edit typed into the order window itself (its note or attachment):
// written through PostarItem. Refused where trying again can succeed (a row held
// elsewhere, a lost connection), it stays pending as typed (told), for the next
// command to write, or for the window's "Cancelar", its closing or Esc in the
// field to drop; refused by a rule of the item itself, it is dropped (told).
// True when nothing is left pending (written, or there was none).
bool GravarItemDaTela(DataSet &itens);
// Deletes the current item of the editor's data set after its question, giving
// its stock back; refused on an order received, as the database holds it.
bool ExcluirItemEditor(DataSet &itens);

// Copy from another order: checks and the question before the order is chosen.
bool PodeCopiar(TdmZUV &dm, bool haPedido);
// Copies description, type and items (not the attachments) of the order
// `idOrigem` into the current order, taking their stock, then totals. False when
// the database refused (told).
bool CopiarItens(TdmZUV &dm, int idOrigem);

} // namespace ItensPedido

#pragma once
#include <functional>

class DataSet;

// The close checks the order and the counter-sale windows share.
namespace FechamentoPedido {

// While `pedido` is being edited: "Confirme ou cancele as alterações!", then
// `mostrarConfirmar` brings the window's confirm button into view and focus.
// False keeps the window open.
bool SemEdicaoPendente(const DataSet *pedido, const std::function<void()> &mostrarConfirmar);
// The same for the items and instalments shown with it, whose edits only their own
// command writes: a changed one keeps the window open (`mostrar` brings its confirm
// button into view); one left unchanged is dropped.
bool DetalhesSemEdicaoPendente(std::initializer_list<DataSet *> detalhes,
                               const std::function<void(DataSet *)> &mostrar);

// An order with no item asks whether to leave ("&Sair") or stay ("&Cancelar").
// True when there is no order, it has items, or the user leaves.
bool SairSemItens(const DataSet *pedido, const DataSet *itens);

} // namespace FechamentoPedido

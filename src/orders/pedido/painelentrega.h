#pragma once

#include <QString>
#include <functional>

class DataSet;
class QGroupBox;
class QWidget;
class TTelaPedido;

// The order window's "Dados para Entrega / Endereço": the delivery fields of
// the order, the delivery-hour picker and the delivery-address type.
namespace PainelEntrega {

// The box with its controls bound to the window's order, on `pai`.
QGroupBox *Montar(TTelaPedido &tela, QWidget *pai);

// The customer's address, name and phone into the order's delivery fields (the
// reference point is not copied); puts the order in edit.
void CopiarEnderecoCliente(DataSet &pedido, const DataSet &cliente);

// "O Mesmo" copies the customer's address; "Outro Destinatário" frees the CEP lookup.
void EnderecoTipoClick(TTelaPedido &tela);

// "CEP": asks for the postal code and fills the delivery address from the
// on-line service of the settings. `pedirCep` asks (tests replace it).
void BotaoCEPClick(TTelaPedido &tela);
extern std::function<QString(QWidget *)> PedirCep;

} // namespace PainelEntrega

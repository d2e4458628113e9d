#pragma once
#include <QString>

class QWidget;

// The receive, post and reverse commands of the main window, run also by the
// order window, the counter sale, the pending-orders panel and the payments list.
namespace ComandosReceber {

// A receipt or reversal works on the rows as the database holds them: a pending
// edit of an order, counter sale, item or instalment is written by its own
// command first (the windows run it). Else "Confirme ou cancele as alterações!"
// and false.
bool SemEdicaoPendente();
// After a receipt: the orders, counter sales and instalments read again,
// whatever edit is pending.
void AtualizarRecebidos();

// acReceberParcela: the current instalment of the order window (mode 30).
// `processando`: the order goes Registrado -> Processando with the receipt.
void ReceberParcela(QWidget *pai, bool processando = false);
// acReceberPedidoAvulso: the current counter sale (mode 32).
void ReceberPedidoAvulso(QWidget *pai);
// acReceberPedidoPorNumero: an order or counter sale by its number (31/33).
// False when the number was refused.
bool ReceberPedidoPorNumero(QWidget *pai, const QString &numero);
// The number prompt; `inicial` is put in its box.
void AbrirLerNumero(QWidget *pai, const QString &inicial = QString());
// acLancarPedido: the current received instalment posted to the cash book.
void LancarPedido(QWidget *pai);
// acEstornarRecebimento / acEstornarPedidoAvulso on the current rows.
void EstornarRecebimento(QWidget *pai);
void EstornarPedidoAvulso(QWidget *pai);

} // namespace ComandosReceber

#pragma once
#include "ground/money.h"

#include <QSqlDatabase>
#include <QVariant>

class DataSet;

// The total of one item: quantity x unit price, to the ten-thousandth.
Money ValorDoItem(double valorUnitario, double quantidade);
// The same for the current row of an item data set (ITENSPEDIDO and alike).
Money ValorDoItem(const DataSet &itens);

// The items' totals added from the first row to the last, the data set left
// past its end; zero when it is closed. Subtotals of orders and counter sales.
Money SomaDosItens(DataSet &itens);

// Whether the pending edit of an order changes its amounts (surcharge, discount,
// subtotal or total), compared to the ten-thousandth.
bool MudaValoresDoPedido(const DataSet &pedido);

// An order's money as it is stored once its items are.
struct TotaisDoPedido
{
    bool existe = false;     // the order row was found
    bool recebido = false;   // RECEBIDO is "True"
    QVariant marcaRecebido;  // RECEBIDO as stored
    Money subtotal;          // VALORPEDIDO
    Money total;             // VALORTOTAL
};
// Inside the caller's write transaction, with the order's row locked: VALORPEDIDO
// becomes the sum of the order's items as they are in the database, VALORTOTAL
// the stored acréscimo + that sum - the stored desconto. A received order keeps
// the amounts it was received for, unless `tambemRecebido` (a change of its
// items the user confirmed). Answers what the row holds afterwards.
TotaisDoPedido GravarTotaisDoPedido(const QSqlDatabase &db, const QVariant &idPedido, bool tambemRecebido = false);

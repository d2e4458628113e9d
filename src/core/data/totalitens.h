#pragma once
#include "ground/money.h"

class DataSet;

// The total of the current row of an item data set (ITENSPEDIDO and alike):
// quantity x unit price, to the ten-thousandth.
Money ValorDoItem(const DataSet &itens);

// The items' totals added from the first row to the last, the data set left
// past its end; zero when it is closed. Subtotals of orders and counter sales.
Money SomaDosItens(DataSet &itens);

#pragma once
#include "ground/money.h"

#include <QString>
#include <optional>

class DataSet;
class TdmZUV;

// Adding a product of the stock list (dmZUV.tbEstoque, current row) as an item
// of the current order or counter sale, with the quantity, price and print
// attributes the attendant chose. No widgets here.
namespace ListaProdutos {

// The order and items an inclusion goes to: the counter sale's when the shared
// order type is 2, else the current order's.
struct Alvo
{
    DataSet *pedido = nullptr;
    DataSet *itens = nullptr;
};
Alvo AlvoPara(TdmZUV &dm, int tipoPedido);

// The unit price offered for the current product: PRECOATACADO when wholesale is
// asked and that price is above zero, else VALORVENDA.
Money PrecoDoProduto(const DataSet &produtos, bool atacado);

// The finish text with the size from the square-metre calculator added
// ("150cm-80cm", after " - " when there is text already). Unchanged when the
// calculator handed no size back.
QString TextoMedidas(const QString &acabamento, double alturaCm, double larguraCm);

struct Inclusao
{
    QString codigo;       // the code box
    double quantidade = 1;
    Money valorUnitario;
    QString formato;
    QString acabamento;
    double vias = 1;
};

// Adds the current product: checks the code against the list's row, asks when
// a controlled product is below its minimum stock, inserts and posts the item,
// takes the stock (the product by the quantity, each raw material once), stamps
// the product's last sale and re-sums the target order (left in edit).
// Answers the item's value; nullopt when refused (told) or the post was refused.
std::optional<Money> IncluirItemSelecionado(TdmZUV &dm, const Alvo &alvo, const Inclusao &inclusao);

// Whether the picker may close: with no item in the target order it asks first.
bool PodeFechar(const Alvo &alvo);

// The settings row asks to keep the boxes for the same item to be added again.
bool ReincluirItem(TdmZUV &dm);

} // namespace ListaProdutos

#include "core/data/totalitens.h"
#include "platform/dataset/dataset.h"

Money ValorDoItem(const DataSet &itens)
{
    const Money unitario = Money::fromDouble(itens.fieldByName(QStringLiteral("VALORUNITARIO"))->asFloat());
    return unitario.multiplied(itens.fieldByName(QStringLiteral("QUANTIDADE"))->asFloat());
}

Money SomaDosItens(DataSet &itens)
{
    Money soma;
    if (!itens.active())
        return soma;
    for (itens.first(); !itens.eof(); itens.next())
        soma += ValorDoItem(itens);
    return soma;
}

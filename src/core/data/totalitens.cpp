/*
 * Computes order amounts as Money. ValorDoItem prices one item, SomaDosItens adds up the rows of
 * an item data set, and MudaValoresDoPedido tells whether a pending edit touches the order's
 * amounts. GravarTotaisDoPedido reads the database through Sql, recomputes the subtotal and total
 * from the stored items and writes them back only when they differ.
 */
#include "core/data/totalitens.h"
#include "platform/dataset/dataset.h"
#include "ground/sql.h"

Money ValorDoItem(double valorUnitario, double quantidade)
{
    // The unit price becomes Money before it is multiplied; example: 2.50 × 3 gives 7.50.
    return Money::fromDouble(valorUnitario).multiplied(quantidade);
}

Money ValorDoItem(const DataSet &itens)
{
    return ValorDoItem(itens.fieldByName(QStringLiteral("VALORUNITARIO"))->asFloat(),
                       itens.fieldByName(QStringLiteral("QUANTIDADE"))->asFloat());
}

Money SomaDosItens(DataSet &itens)
{
    Money soma;
    if (!itens.active())
        return soma;
    // Leaves the data set at eof, so a caller that needs its row back must reposition it.
    for (itens.first(); !itens.eof(); itens.next())
        soma += ValorDoItem(itens);
    return soma;
}

bool MudaValoresDoPedido(const DataSet &pedido)
{
    for (const char *c : {"VALORACRESCIMO", "VALORDESCONTO", "VALORPEDIDO", "VALORTOTAL"}) {
        const Field *f = pedido.fieldByName(QLatin1String(c));
        // Both sides go through Money, so differences below its precision do not count as a
        // change.
        if (Money::fromDouble(f->asFloat()) != Money::fromDouble(f->oldValue().toDouble()))
            return true;
    }
    return false;
}

TotaisDoPedido GravarTotaisDoPedido(const QSqlDatabase &db, const QVariant &idPedido, bool tambemRecebido)
{
    TotaisDoPedido t;
    if (idPedido.isNull())
        return t;
    const auto pedido = Sql::rows(db, QStringLiteral("SELECT RECEBIDO, VALORACRESCIMO, VALORDESCONTO, VALORPEDIDO, VALORTOTAL "
                                                     "FROM PEDIDOS WHERE IDPEDIDO = ? WITH LOCK"),
                                  {idPedido});
    if (pedido.isEmpty())
        return t;
    const QVariantList &p = pedido.first();
    t.existe = true;
    t.marcaRecebido = p.value(0);
    // Only the exact text "True" counts as received.
    t.recebido = p.value(0).toString() == QLatin1String("True");
    if (t.recebido && !tambemRecebido) {
        t.subtotal = Money::fromDouble(p.value(3).toDouble());
        t.total = Money::fromDouble(p.value(4).toDouble());
        return t;
    }
    for (const QVariantList &i :
         Sql::rows(db, QStringLiteral("SELECT VALORUNITARIO, QUANTIDADE FROM ITENSPEDIDO WHERE IDPEDIDO = ?"), {idPedido}))
        t.subtotal += ValorDoItem(i.value(0).toDouble(), i.value(1).toDouble());
    // Example: items 2 × 5.00 and 1 × 3.50 give a subtotal of 13.50; with acréscimo 2.00 and
    // desconto 1.00 the total is 14.50. Null stored amounts count as zero.
    t.total = Money::fromDouble(p.value(1).toDouble()) + t.subtotal - Money::fromDouble(p.value(2).toDouble());
    // Compared as stored, so a column holding a fraction past the ten-thousandth
    // is rewritten too.
    if (p.value(3).isNull() || p.value(4).isNull() || p.value(3).toDouble() != t.subtotal.toDouble()
        || p.value(4).toDouble() != t.total.toDouble())
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET VALORPEDIDO = ?, VALORTOTAL = ? WHERE IDPEDIDO = ?"),
                  {t.subtotal.toDouble(), t.total.toDouble(), idPedido});
    return t;
}

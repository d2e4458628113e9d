/*
 * Moves the stock of controlled products and their raw materials, and reads a product for a sale.
 * Baixar and Retornar both go through Mover and differ only in the sign applied to the quantity.
 * ProdutoPorCodigo and LerParaVenda only read. All of them use the one connection given at
 * construction, so a move made while the caller's transaction is open writes inside it.
 */
#include "orders/pedido/movimentoestoque.h"
#include "ground/sql.h"

bool MovimentoEstoque::Baixar(int idEstoque, double quantidade, bool comMateriaPrima)
{
    // Sign -1: with QUANTESTOQUE 10, Baixar(id, 2) leaves 8, and a following Retornar(id, 2)
    // brings it back to 10.
    return Mover(idEstoque, quantidade, -1, comMateriaPrima);
}

bool MovimentoEstoque::Retornar(int idEstoque, double quantidade, bool comMateriaPrima)
{
    return Mover(idEstoque, quantidade, 1, comMateriaPrima);
}

int MovimentoEstoque::ProdutoPorCodigo(const QString &codigo) const
{
    // An empty code answers 0 without touching the database.
    if (codigo.isEmpty())
        return 0;
    // When several products share one code, the lowest IDESTOQUE is chosen, so the answer does not
    // vary between calls.
    return Sql::scalar(m_db, QStringLiteral("SELECT FIRST 1 IDESTOQUE FROM ESTOQUE WHERE CODIGO = ? ORDER BY IDESTOQUE"),
                       {codigo}).toInt();
}

MovimentoEstoque::Produto MovimentoEstoque::LerParaVenda(int idEstoque) const
{
    Produto p;
    const auto linhas = Sql::rows(m_db,
                                  QStringLiteral("SELECT BAIXAR, QUANTESTOQUE, ESTOQUEMINIMO, VALORVENDA FROM ESTOQUE "
                                                 "WHERE IDESTOQUE = ? WITH LOCK"),
                                  {idEstoque});
    // No row: existe stays false and every figure stays 0.
    if (linhas.isEmpty())
        return p;
    const QVariantList &l = linhas.first();
    p.existe = true;
    // Only the exact text "True" marks a controlled product; any other value, null included, reads
    // as not controlled.
    p.controlado = l.value(0).toString() == QLatin1String("True");
    p.estoque = l.value(1).toDouble();
    p.minimo = l.value(2).toDouble();
    p.valorVenda = l.value(3).toDouble();
    return p;
}

bool MovimentoEstoque::Mover(int idEstoque, double quantidade, int sinal, bool comMateriaPrima)
{
    if (idEstoque <= 0)
        return false;
    // Joins the caller's transaction when there is one (an item and its stock).
    return Sql::transacao(m_db, [&] {
        // The condition on BAIXAR decides in the same statement whether the product moves.
        const int n = Sql::exec(m_db,
                                QStringLiteral("UPDATE ESTOQUE SET QUANTESTOQUE = COALESCE(QUANTESTOQUE, 0) + ? "
                                               "WHERE IDESTOQUE = ? AND BAIXAR = 'True'"),
                                {sinal * quantidade, idEstoque});
        // No row matched (a missing id, or BAIXAR not "True"), so nothing was written and no raw
        // material is touched.
        if (n == 0)
            return false;
        if (comMateriaPrima) {
            const auto usadas = Sql::rows(m_db,
                                          QStringLiteral("SELECT IDMATERIAPRIMA, QUANTIDADEUTILIZADA FROM ITEMESTOQUE "
                                                         "WHERE IDESTOQUE = ? AND IDMATERIAPRIMA IS NOT NULL"),
                                          {idEstoque});
            // Each raw material moves by its QUANTIDADEUTILIZADA times the sign, once per call
            // whatever `quantidade` is; a null current quantity counts as 0.
            for (const QVariantList &u : usadas)
                Sql::exec(m_db,
                          QStringLiteral("UPDATE MATERIAPRIMA SET QUANTIDADEATUAL = COALESCE(QUANTIDADEATUAL, 0) + ? "
                                         "WHERE IDMATERIAPRIMA = ?"),
                          {sinal * u.value(1).toDouble(), u.value(0)});
        }
        return true;
    });
}

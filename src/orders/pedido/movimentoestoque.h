#pragma once
#include <QSqlDatabase>
#include <QString>

// Stock of the products whose stock is controlled (ESTOQUE.BAIXAR "True") and of
// the raw materials they use. Every change is one relative UPDATE per row, all of
// an item's rows in one transaction, so two workstations selling the same product
// at the same moment both count.
class MovimentoEstoque
{
public:
    explicit MovimentoEstoque(const QSqlDatabase &db) : m_db(db) {}

    // Takes `quantidade` of the product out of stock and, when asked, each of its
    // raw materials once (by its used quantity). False when the product is missing
    // or not controlled: then nothing moved.
    bool Baixar(int idEstoque, double quantidade, bool comMateriaPrima = true);
    // The reverse of Baixar.
    bool Retornar(int idEstoque, double quantidade, bool comMateriaPrima = true);

    // The product with this code (exact); 0 when there is none.
    int ProdutoPorCodigo(const QString &codigo) const;

    // The product as it is in the database, read inside the caller's write
    // transaction with its row locked until that ends: the stock a sale takes
    // next is the stock read here, whatever a window showed.
    struct Produto
    {
        bool existe = false;
        bool controlado = false;   // BAIXAR "True"
        double estoque = 0;        // QUANTESTOQUE
        double minimo = 0;         // ESTOQUEMINIMO
        double valorVenda = 0;     // VALORVENDA
    };
    Produto LerParaVenda(int idEstoque) const;

private:
    bool Mover(int idEstoque, double quantidade, int sinal, bool comMateriaPrima);
    QSqlDatabase m_db;
};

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

private:
    bool Mover(int idEstoque, double quantidade, int sinal, bool comMateriaPrima);
    QSqlDatabase m_db;
};

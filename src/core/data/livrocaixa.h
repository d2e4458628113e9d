#pragma once
#include "ground/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The cash book's rows: every insert and delete of CAIXA goes through here, so
// the rows written for a payment carry which payment they belong to and a
// reversal removes exactly the row of its receipt. Every call joins the
// caller's transaction when one is open (Sql::transacao), else runs as its own.
namespace LivroCaixa {

// One row as it is written. Texts longer than their column are cut to fit:
// a long instalment number or customer name never makes a receipt fail.
struct Lancamento
{
    QDate dataLancamento, dataVencimento;
    QDateTime momento;                   // empty: now
    QString cliente, numParcela, numDocto, tipoDocto, categoria, historico;
    QString tipoLancamento = QStringLiteral("C");
    Money credito, debito;
    bool semCredito = false, semDebito = false;   // leave the column empty
    QString situacao, observacao, estornado, operador, nomeBanco;
    int idPedido = 0;   // the order or counter sale paid (0: none)
    int idPagto = 0;    // the instalment paid (0: an order-level receipt)
};

// A receipt's history and category: how rows written before payments were
// recorded on them are told apart.
QString HistoricoRecebimento(int idPedido, bool avulso);
QString CategoriaRecebimento(bool avulso);

// The largest amount a cash row takes (the cash entry's and the kept balance's limit).
Money MaiorValor();

// Inserts the row; answers its key. An amount beyond MaiorValor() is refused
// (ValorRecusado) and nothing is written.
int Lancar(const QSqlDatabase &db, const Lancamento &l);

// A row found for a payment.
struct Linha
{
    int idCaixa = 0;
    QString numDocto;
    QDate dataLancamento;
    Money credito;
    Money debito;
};

// What a search for a payment's rows found. Rows written before payments were
// recorded on them are matched by document number, history and category; where
// that could name rows of another payment, the search answers Ambigua and no
// row is chosen.
struct Busca
{
    enum Situacao { Nenhuma, Encontrada, Ambigua } situacao = Nenhuma;
    QList<Linha> linhas;   // newest first
    bool encontrada() const { return situacao == Encontrada; }
};

// The rows of an instalment's own receipts.
Busca DaParcela(const QSqlDatabase &db, int idPagto, int idPedido);
// The row of an order received as a whole (by its number).
Busca DoPedidoInteiro(const QSqlDatabase &db, int idPedido);
// Every row of a counter sale.
Busca DoAvulso(const QSqlDatabase &db, int idPedido);
// Every row of an order: its own and its instalments' (deleting the order).
Busca DoPedido(const QSqlDatabase &db, int idPedido);

// Removes one row; false when it was no longer there. `removida` gets what it held.
bool Excluir(const QSqlDatabase &db, int idCaixa, Linha *removida = nullptr);
// Removes the rows; answers how many were there.
int Excluir(const QSqlDatabase &db, const QList<Linha> &linhas);

// The sizes of CAIXA's text columns, for cutting typed values to fit.
int TamanhoColuna(const QString &coluna);

// Cash on hand: the "Recebido" and "Pago" rows entered up to the day, amounts
// beyond what an entry takes left out. The database keeps it (CAIXASALDO, a
// row per change of such a row, by entry day), so reading it costs a few rows
// a day of history however many cash rows there are. Outside a transaction,
// once the kept rows outnumber the days by kFolgaSaldo the days are folded.
Money Saldo(const QSqlDatabase &db, const QDate &hoje);
inline constexpr int kFolgaSaldo = 2000;

// Folds each day's kept rows into one, beside workstations posting at the same
// moment: a row is summed only when this call removed it. Answers the days folded.
int CompactarSaldo(const QSqlDatabase &db);

// The kept rows of every cash row as it is now, by day: the sums the database
// keeps from then on (the schema upgrade fills the table with it).
QString SomasPorDia();

// SQL of a stored amount column in ten-thousandths, nothing when beyond what an
// entry takes: the rule of the kept balance, for sums of cash rows.
QString EmDecimos(const QString &coluna);
// SQL condition: the stored amount is beyond what an entry takes.
QString ForaDoLimite(const QString &coluna);

} // namespace LivroCaixa

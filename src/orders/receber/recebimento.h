#pragma once
#include "core/data/livrocaixa.h"
#include "ground/money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class TdmZUV;

// Taking a payment: an instalment (mode 30), an order by its number (31), a
// counter sale (32) or a counter sale by its number (33). Each receipt is one
// transaction: the instalment or sale, the order, the cash row and the flags.
// A row already received by another workstation is not received again.
namespace Recebimento {

enum Modo { ModoParcela = 30, ModoPedidoNumero = 31, ModoAvulso = 32, ModoAvulsoNumero = 33 };

// An audit record written with the receipt, in its transaction.
struct Auditoria
{
    QString autor, acao, registro, tabela;
    int id = 0;
};
using Auditor = std::function<void(const Auditoria &)>;

// What the receiving window decided before writing.
struct Entrada
{
    Modo modo = ModoParcela;
    int id = 0;              // IDPAGTO in mode 30, else IDPEDIDO
    Money pago;              // handed over
    Money devido;            // due
    int tipoBaixa = 1;       // 1 settle (change handed back), 2 keep the difference
    QString forma;
    QDate dataRecebimento;
    QDate dataLancamento;    // cash entry date (a cheque's "Bom para")
    QString situacaoCaixa = QStringLiteral("Recebido");
    QString observacao;      // cheque or boleto data
    bool lancarCaixa = true; // the cash question was not declined
    bool finalizar = false;  // the finalise question was answered yes
    bool tornarNormal = false;     // a quote received becomes a normal order
    bool processando = false;      // Registrado -> Processando
    // What was paid on the row when the window showed it: a receipt taken
    // meanwhile at another workstation stops this one.
    std::optional<Money> pagoVisto;
    // The total (instalment's or order's) the window showed: changed since,
    // the receipt writes nothing either.
    std::optional<Money> totalVisto;
    QList<Auditoria> auditorias;   // the window's own records ("Saldo")
};

// Alterado: the total or the paid value changed since the window showed it;
// ParcelasDiferentes: by number, the order's instalments do not add up to its
// total; PedidoPago: an instalment of an order already received and paid in
// full (a second charge). Nothing is written in any of them.
enum class Situacao { Recebido, JaRecebido, NaoEncontrado, Alterado, ParcelasDiferentes, PedidoPago };

struct Resultado
{
    Situacao situacao = Situacao::NaoEncontrado;
    Money lancado;           // what this receipt adds to what was paid
    bool caixa = false;      // a cash row was written
    bool relancamento = false;
    bool pedidoRecebido = false;
    bool finalizado = false;
    int idPedido = 0;
    Money devidoAtual;       // Alterado: what is due now
    Money totalAtual;        // Alterado: the total now; ParcelasDiferentes: the order's
    Money pagoAtual;         // Alterado: what is paid now
    Money somaParcelas;      // ParcelasDiferentes: what the instalments add up to
    // Every instalment received but the order not paid in full (its total
    // grew after they were made): what is still open on it (totalAtual and
    // pagoAtual: the order's).
    Money faltaNoPedido;
};

// What is still open of `total` once `pago` was paid: whole cents, each
// rounded half up first; negative when more was paid.
Money EmAberto(Money total, Money pago);

// An order's money as its rows hold it.
struct SaldoPedido
{
    bool existe = false;
    bool recebido = false;   // RECEBIDO
    Money total, pago;       // VALORTOTAL, VALORPAGO
    Money parcelas;          // what its instalments stand for (each VALOR, in cents)
    int abertas = 0;         // instalments not received
    // What is still owed: the total less what was paid or, once no instalment
    // is open, what the settled instalments stand for when that is more (one
    // settled short with "Lançar", or with a discount of its own, owes nothing).
    Money falta() const;
    // Received: no instalment open and nothing owed.
    bool quitado() const { return abertas == 0 && !falta().isPositive(); }
    // Marked received and paid in full: a further receipt would charge it twice.
    bool jaPago() const;
};
SaldoPedido LerSaldoPedido(const QSqlDatabase &db, int idPedido);
// Whether receiving `e` (mode 30) leaves its order received, read on the rows as
// they are now: the finalise question is asked only then.
bool FechaPedido(const QSqlDatabase &db, const Entrada &e);
// The refusal of a receipt on an order already received and paid in full.
QString TextoPedidoPago(Money total, Money pago);
// Every instalment received, the order not paid in full: what is still open.
QString TextoFaltaNoPedido(Money total, Money pago, Money falta);

// A received order whose items changed what they are worth after the user
// confirmed it, inside that write's transaction with the order's row locked:
// its totals are written from its items, and it stays received only while
// nothing is owed on it (as a receipt decides). `falta`: what is now open;
// `excedente`: what was paid beyond the new total.
struct Retotalizacao
{
    bool reaberto = false;
    Money falta, excedente;
};
Retotalizacao RetotalizarRecebido(const QSqlDatabase &db, const QVariant &idPedido);
// What the user is told after such a change; empty when nothing is to be told.
QString TextoPedidoAlterado(const Retotalizacao &r);

// The amount of this receipt: what was handed over, never more than due when
// the change is handed back.
Money ValorDoRecebimento(const Entrada &e);

// The writes of a confirmed receipt with its audit records, in one transaction
// (re-run on conflicts). Every receipt and reversal locks the order first.
Resultado Receber(const QSqlDatabase &db, const Entrada &e, const QString &operador, const Auditor &auditar = {});

// Posts a received instalment's paid value again to the cash book (a further
// row) and marks it posted, with its audit record, in one transaction.
// Answers whether it was posted before.
bool LancarParcela(const QSqlDatabase &db, int idPagto, const QString &operador, const Auditor &auditar = {});

// The payment forms the cash question is asked for (unless everything is posted).
bool PerguntaCaixa(const QString &forma);

// What reversing an instalment removes: the rows of its own receipts (its
// paid value goes back to zero, so every one of them), or the row of the order
// received whole by its number (every instalment paid by it is reversed with
// it). `ambiguo`: an old row that could be another receipt's; nothing is chosen.
struct AlvoEstorno
{
    bool ambiguo = false;
    QList<LivroCaixa::Linha> linhas;   // newest first
    LivroCaixa::Linha cx;              // the newest (idCaixa 0: no cash row)
    bool pedidoInteiro = false;
    Money creditos() const;            // what the rows hold now
};
AlvoEstorno AlvoDoEstorno(const QSqlDatabase &db, int idPagto);

enum class FimEstorno { Estornado, NaoRecebido, Alterado };
struct Estorno
{
    FimEstorno fim = FimEstorno::NaoRecebido;
    bool caixa = false;
    Money valor;
};
// The writes of a reversal with its audit records, in one transaction, decided
// on the rows as they are: Alterado when the chosen cash rows are not the ones
// there now. The instalment's (or instalments') paid value goes back to zero
// and the order's drops by it.
Estorno DesfazerParcela(const QSqlDatabase &db, int idPagto, const AlvoEstorno &alvo, const QString &autor,
                        const QString &cliente, const Auditor &auditar = {});

// Reversals: the rows found and what the question shows; false when refused.
// Instalment, received or paid in part: every cash row of its receipts.
bool EstornarParcela(TdmZUV &dm, int idPagto);
// Counter sale: every cash row of the sale.
bool EstornarAvulso(TdmZUV &dm, int idPedido);

// What an order's instalments add up to (each its total); `quantas` gets how many.
Money SomaDasParcelas(const QSqlDatabase &db, int idPedido, int *quantas = nullptr);
// The refusal of an order whose instalments do not add up to its total.
QString TextoParcelasDiferentes(Money total, Money soma);

// The order (with the customer's NOME and CPF_CLI) that may be received by
// number, after its checks and questions; nothing when refused (told).
std::optional<QVariantMap> LocalizarPedidoNumeroReceber(TdmZUV &dm, const QString &numero);

// The checks of "Receber" on the current instalment of the order window.
struct Verificacao
{
    bool ok = false;
    bool ultimaParcela = false;
    bool tornarNormal = false;
    bool processando = false;
};
// `permitirCancelado` is asked only after the cancelled-order question.
Verificacao VerificarParcela(TdmZUV &dm);

// Days late text: "-", "1 dia de atraso", "n dias de atraso".
QString TextoAtraso(const QDate &vencimento, const QDate &recebimento);

// The cash rows of a receipt: its own document number together with the
// receipt's history and category.
QString HistoricoPedido(int idPedido, bool avulso);
QString CategoriaPedido(bool avulso);

} // namespace Recebimento

/*
 * Receives instalments, orders and counter sales, posts them to the cash book and reverses them,
 * all through plain SQL on one database. Receber runs ReceberParcela or ReceberPedido inside one
 * transaction. Each locks the order row and then the instalment row, checks their state again
 * against what the window showed, and writes with a guard on RECEBIDO, so that a receipt already
 * made elsewhere updates no row and comes back as JaRecebido. Audit lines go out through the
 * Auditor callback. A reversal finds its cash rows with AlvoDoEstorno, asks the user, then repeats
 * that search under the order's lock in DesfazerParcela before deleting. The checks that run
 * before a window opens, VerificarParcela and LocalizarPedidoNumeroReceber, talk to the user
 * directly. Every amount is compared in cents.
 */
#include "orders/receber/recebimento.h"
#include "core/data/dmzuv.h"
#include "core/data/livrocaixa.h"
#include "core/data/totalitens.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/zuverror.h"
#include "orders/caixa/caixa_regras.h"
#include "orders/receber/aviso.h"
#include "orders/receber/permissoes.h"
#include "ground/prompt.h"

#include <QDateTime>
#include <limits>

namespace Recebimento {

namespace {

// RECEBIDO and LANCADOCAIXA hold text, and only the exact text "True" counts; any other spelling,
// or null, is treated as not received and not posted.
const QString kTrue = QStringLiteral("True");

Money dinheiro(const QVariant &v)
{
    return Money::fromDouble(v.toDouble());
}

// An invalid or null date turns into an empty string.
QString data(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Gives the first row, or an empty map when there is none; callers test isEmpty to mean the row
// was not found.
QVariantMap linha(const QSqlDatabase &db, const QString &sql, const QVariantList &p)
{
    const auto r = Sql::records(db, sql, p);
    return r.isEmpty() ? QVariantMap() : r.first();
}

// Every receipt and reversal takes the order's lock before any instalment's or
// cash row's: one order of locks, so two workstations never wait on each other
// crosswise.
QVariantMap TravarPedido(const QSqlDatabase &db, int idPedido)
{
    return linha(db, QStringLiteral("SELECT * FROM PEDIDOS WHERE IDPEDIDO = ? WITH LOCK"), {idPedido});
}

// An instalment's total: VALORTOTAL, or value less discount plus addition
// while no total was set.
Money TotalParcela(const QVariantMap &g)
{
    // A nonzero VALORTOTAL wins even if it differs from its parts. When it is zero: VALOR 100.00,
    // discount 10.00 and addition 2.50 give 92.50.
    const Money total = dinheiro(g.value(QStringLiteral("VALORTOTAL")));
    if (!total.isZero())
        return total;
    return dinheiro(g.value(QStringLiteral("VALOR"))) - dinheiro(g.value(QStringLiteral("VALORDESCONTO")))
           + dinheiro(g.value(QStringLiteral("VALORACRESCIMO")));
}

// The row's total or paid value is no longer what the window showed (or
// `mudou` says so): Alterado, with the amounts as they are now.
bool MudouDesdeAJanela(const Entrada &e, Money total, Money pago, Resultado &r, bool mudou = false)
{
    // A seen value that was not set is not compared. Both comparisons are made in cents.
    mudou = mudou || (e.pagoVisto && e.pagoVisto->inCents() != pago.inCents())
            || (e.totalVisto && e.totalVisto->inCents() != total.inCents());
    if (!mudou)
        return false;
    r.situacao = Situacao::Alterado;
    r.totalAtual = total;
    r.pagoAtual = pago;
    // What is still owed, worked out from the amounts now in the row.
    r.devidoAtual = EmAberto(total, pago);
    return true;
}

// Whether an instalment is received once `valor` is paid on it: settled
// ("Troco", "Lançar") or paid in full, in cents.
bool ParcelaQuitada(int tipoBaixa, Money total, Money pagoAntes, Money valor)
{
    // Any tipoBaixa other than 2 settles the instalment whatever the amount. With 2, a total of
    // 100.00, 40.00 already paid and 60.00 now gives 0 open, so it is received; 50.00 now leaves
    // 10.00 open, so it is not.
    return tipoBaixa != 2 || !EmAberto(total, pagoAntes + valor).isPositive();
}

void auditar(const Auditor &a, const QString &autor, const QString &acao, const QString &registro, const QString &tabela, int id)
{
    // A null Auditor writes nothing.
    if (a)
        a({autor, acao, registro, tabela, id});
}

QString TextoFinalizar(const QVariantMap &pedido)
{
    return QStringLiteral("Cad=") + data(pedido.value(QStringLiteral("DATAPEDIDO"))) + QStringLiteral(" Cob=")
           + data(pedido.value(QStringLiteral("DATACOBRANCA")));
}

// Any status other than these two, including an empty one, counts as open.
bool Aberto(const QVariantMap &pedido)
{
    const QString s = pedido.value(QStringLiteral("STATUS")).toString();
    return s != QLatin1String("Finalizado") && s != QLatin1String("Cancelado");
}

// Zero passes. In both receipt paths this runs before any UPDATE, so the throw leaves nothing of
// the receipt written.
void ValorValido(Money valor)
{
    if (valor.isNegative())
        throw ZuvError(QStringLiteral("O valor recebido não pode ser negativo.\rNada foi lançado."));
}

Resultado ReceberParcela(const QSqlDatabase &db, const Entrada &e, const QString &operador, const Auditor &aud)
{
    Resultado r;
    // The instalment's order is read first and without a lock, so that the order's lock can be
    // taken before the instalment's.
    const QVariant pedidoDaParcela = Sql::scalar(db, QStringLiteral("SELECT IDPEDIDO FROM PAGTOS WHERE IDPAGTO = ?"), {e.id});
    // An unknown instalment returns a default-built Resultado and writes nothing.
    if (!pedidoDaParcela.isValid())
        return r;
    const int idPedido = pedidoDaParcela.toInt();
    r.idPedido = idPedido;
    const QVariantMap o = TravarPedido(db, idPedido);
    // Locked second, keeping the order-then-instalment lock order.
    const QVariantMap g = linha(db, QStringLiteral("SELECT * FROM PAGTOS WHERE IDPAGTO = ? WITH LOCK"), {e.id});
    if (g.isEmpty())
        return r;
    // Checked before the amounts, so an instalment already received is reported as such and not as
    // Alterado.
    if (g.value(QStringLiteral("RECEBIDO")).toString() == kTrue) {
        r.situacao = Situacao::JaRecebido;
        return r;
    }
    const Money totalParcela = TotalParcela(g);
    const Money pagoParcela = dinheiro(g.value(QStringLiteral("VALORPAGO")));
    // Returns before any write when the amounts moved since the window read them.
    if (MudouDesdeAJanela(e, totalParcela, pagoParcela, r))
        return r;
    // An order received and paid in full takes no further instalment.
    const SaldoPedido antes = LerSaldoPedido(db, idPedido);
    // Only an order marked received, with a positive total and nothing owed, is refused here.
    if (antes.jaPago()) {
        r.situacao = Situacao::PedidoPago;
        r.totalAtual = antes.total;
        r.pagoAtual = antes.pago;
        return r;
    }
    const Money valor = ValorDoRecebimento(e);
    ValorValido(valor);
    // Decided on the row locked above, in cents.
    const QString recebido = ParcelaQuitada(e.tipoBaixa, totalParcela, pagoParcela, valor) ? kTrue : QStringLiteral("False");
    // The WHERE guard turns a receipt already made by another transaction into zero rows.
    // VALORTOTAL is filled from its parts only when it is null or zero, matching TotalParcela.
    // VALORPAGO adds to what was there, so partial payments accumulate.
    const int n = Sql::exec(db,
                            QStringLiteral("UPDATE PAGTOS SET RECEBIDO = ?")
                                + QStringLiteral(", VALORTOTAL = CASE WHEN COALESCE(VALORTOTAL, 0) = 0 THEN "
                                                 "COALESCE(VALOR, 0) - COALESCE(VALORDESCONTO, 0) + COALESCE(VALORACRESCIMO, 0) "
                                                 "ELSE VALORTOTAL END, VALORPAGO = COALESCE(VALORPAGO, 0) + ?, "
                                                 "FORMAPAGAMENTO = ?, DATAPAGTO = ? "
                                                 "WHERE IDPAGTO = ? AND RECEBIDO IS DISTINCT FROM 'True'"),
                            {recebido, valor.toDouble(), e.forma, e.dataRecebimento, e.id});
    // No row updated means another receipt took it between the lock and the write.
    if (n != 1) {
        r.situacao = Situacao::JaRecebido;
        return r;
    }
    r.situacao = Situacao::Recebido;
    r.lancado = valor;
    // The window's own audit lines are written first, then this receipt's line.
    for (const Auditoria &a : e.auditorias)
        auditar(aud, a.autor, a.acao, a.registro, a.tabela, a.id);
    auditar(aud, operador, QStringLiteral("Receber"),
            QStringLiteral("Pag=") + e.dataRecebimento.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Venc=")
                + data(g.value(QStringLiteral("DATAVENCTO"))),
            QStringLiteral("Pagto"), e.id);
    // The order gets the same amount added, and its FORMAPAGAMENTO is overwritten with this
    // receipt's form.
    Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET VALORPAGO = COALESCE(VALORPAGO, 0) + ?, FORMAPAGAMENTO = ? WHERE IDPEDIDO = ?"),
              {valor.toDouble(), e.forma, idPedido});
    if (e.tornarNormal)
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET TIPOPEDIDO = 'NORMAL' WHERE IDPEDIDO = ?"), {idPedido});
    // The status changes only from Registrado; any other status is kept.
    if (e.processando)
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Processando' WHERE IDPEDIDO = ? AND STATUS = 'Registrado'"),
                  {idPedido});
    // The order is received when no instalment is left open and nothing is
    // owed on it; a total grown after its instalments were made is told.
    const SaldoPedido depois = LerSaldoPedido(db, idPedido);
    // The UPDATE runs only when the balance is settled, thanks to short-circuit evaluation, and
    // pedidoRecebido is true only if it changed exactly one row.
    r.pedidoRecebido = depois.quitado()
                       && Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = 'True' WHERE IDPEDIDO = ?"), {idPedido}) == 1;
    // All instalments are received but money is still owed. For example, a total of 100.00 with
    // 80.00 paid and instalments worth 80.00 leaves a shortfall of 20.00.
    if (depois.abertas == 0 && !depois.quitado()) {
        r.faltaNoPedido = depois.falta();
        r.totalAtual = depois.total;
        r.pagoAtual = depois.pago;
    }
    // Finalizing needs the order to have just been received and the caller to ask for it; a
    // Finalizado or Cancelado status is never overwritten.
    if (r.pedidoRecebido && e.finalizar
        && Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Finalizado' WHERE IDPEDIDO = ? AND "
                                        "STATUS IS DISTINCT FROM 'Finalizado' AND STATUS IS DISTINCT FROM 'Cancelado'"),
                     {idPedido}) == 1) {
        r.finalizado = true;
        auditar(aud, operador, QStringLiteral("Finalizar"), TextoFinalizar(o), QStringLiteral("Pedido"), idPedido);
    }
    // A zero receipt posts nothing. relancamento comes from g, which was read before this
    // receipt's UPDATE.
    if (e.lancarCaixa && valor.isPositive()) {
        r.relancamento = g.value(QStringLiteral("LANCADOCAIXA")).toString() == kTrue;
        LivroCaixa::Lancamento l;
        // Without an explicit posting date, the receipt date is used.
        l.dataLancamento = e.dataLancamento.isValid() ? e.dataLancamento : e.dataRecebimento;
        l.dataVencimento = g.value(QStringLiteral("DATAVENCTO")).toDate();
        l.cliente = Sql::scalar(db, QStringLiteral("SELECT NOME FROM CADASTRO WHERE IDCADASTRO = ?"),
                                {o.value(QStringLiteral("IDCADASTRO"))}).toString();
        l.numDocto = QString::number(e.id);
        // An empty form is posted as "Dinheiro".
        l.tipoDocto = e.forma.isEmpty() ? QStringLiteral("Dinheiro") : e.forma;
        l.historico = HistoricoPedido(idPedido, false);
        l.situacao = e.situacaoCaixa;
        l.numParcela = g.value(QStringLiteral("NUMERODOCTO")).toString();
        l.categoria = CategoriaPedido(false);
        l.observacao = e.observacao;
        l.operador = operador;
        l.credito = valor;
        l.semDebito = true;
        l.idPedido = idPedido;
        // Ties the cash row to this instalment as well as to its order.
        l.idPagto = e.id;
        LivroCaixa::Lancar(db, l);
        Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET LANCADOCAIXA = 'True' WHERE IDPAGTO = ?"), {e.id});
        r.caixa = true;
        // A repost writes two audit lines, this one and the lancar line below.
        if (r.relancamento)
            auditar(aud, operador, QStringLiteral("Lancar"), QStringLiteral("Relançado"), QStringLiteral("Pedido"), idPedido);
        auditar(aud, operador, QStringLiteral("lancar"),
                (r.relancamento ? QStringLiteral("Relançamento") : QStringLiteral("Lançado")) + QStringLiteral(": ")
                    + l.dataLancamento.toString(QStringLiteral("dd/MM/yyyy")),
                QStringLiteral("pedido"), idPedido);
    }
    return r;
}

// Receives an order or counter sale whole or in part, in every mode other than ModoParcela.
Resultado ReceberPedido(const QSqlDatabase &db, const Entrada &e, const QString &operador, const Auditor &aud)
{
    Resultado r;
    r.idPedido = e.id;
    // Both counter-sale modes, chosen directly or by number, take the counter-sale customer, due
    // date, history and category.
    const bool avulso = e.modo == ModoAvulso || e.modo == ModoAvulsoNumero;
    const QVariantMap o = TravarPedido(db, e.id);
    // An unknown order returns a default-built Resultado.
    if (o.isEmpty())
        return r;
    if (o.value(QStringLiteral("RECEBIDO")).toString() == kTrue) {
        r.situacao = Situacao::JaRecebido;
        return r;
    }
    const Money pagoAntes = dinheiro(o.value(QStringLiteral("VALORPAGO")));
    const Money total = dinheiro(o.value(QStringLiteral("VALORTOTAL")));
    // By number only an order with nothing paid yet is received (checked when it was found).
    if (MudouDesdeAJanela(e, total, pagoAntes, r, e.modo != ModoAvulso && !pagoAntes.inCents().isZero()))
        return r;
    // By number every instalment is paid whole: they must make up the total.
    if (e.modo == ModoPedidoNumero) {
        int quantas = 0;
        const Money soma = SomaDasParcelas(db, e.id, &quantas);
        if (quantas > 0 && soma != total.inCents()) {
            r.situacao = Situacao::ParcelasDiferentes;
            r.totalAtual = total;
            r.somaParcelas = soma;
            return r;
        }
    }
    const Money valor = ValorDoRecebimento(e);
    ValorValido(valor);
    const double v = valor.toDouble();
    // A counter sale is received once what was paid covers its total, in cents
    // (decided on the row locked above); by number an order is received whole.
    const QString recebido =
        e.modo == ModoPedidoNumero || !EmAberto(total, pagoAntes + valor).isPositive() ? kTrue : QStringLiteral("False");
    int n = 0;
    // In ModoAvulso, PARCELASPAGAS counts only receipts of a positive amount, DATAPAGTO keeps the
    // first date given, and the status becomes Finalizado unless it is already Finalizado or
    // Cancelado, paid in full or not.
    if (e.modo == ModoAvulso) {
        // Only a receipt that carries money counts as a payment.
        n = Sql::exec(db,
                      QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = ?, VALORPAGO = COALESCE(VALORPAGO, 0) + ?, FORMAPAGAMENTO = ?, "
                                     "PARCELASPAGAS = COALESCE(PARCELASPAGAS, 0) + ?, DATAPAGTO = COALESCE(DATAPAGTO, ?), "
                                     "STATUS = CASE WHEN STATUS IN ('Finalizado', 'Cancelado') THEN STATUS ELSE 'Finalizado' END "
                                     "WHERE IDPEDIDO = ? AND RECEBIDO IS DISTINCT FROM 'True'"),
                      {recebido, v, e.forma, valor.isPositive() ? 1 : 0, e.dataRecebimento, e.id});
        // Counted as finalized only if the row was written and was open before.
        r.finalizado = n == 1 && Aberto(o);
    } else {
        const QVariantList p{recebido, v, e.dataRecebimento, e.forma, e.id};
        const bool finalizar = e.modo == ModoPedidoNumero && e.finalizar && Aberto(o);
        // The added condition VALORPAGO = 0 makes a payment recorded meanwhile leave zero rows,
        // which ends in JaRecebido.
        n = Sql::exec(db,
                      QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = ?")
                          + QStringLiteral(", VALORPAGO = COALESCE(VALORPAGO, 0) + ?, DATAPAGTO = ?, FORMAPAGAMENTO = ?")
                          + (finalizar ? QStringLiteral(", STATUS = 'Finalizado'") : QString())
                          + QStringLiteral(" WHERE IDPEDIDO = ? AND RECEBIDO IS DISTINCT FROM 'True' AND COALESCE(VALORPAGO, 0) = 0"),
                      p);
        r.finalizado = n == 1 && finalizar;
    }
    if (n != 1) {
        r.situacao = Situacao::JaRecebido;
        return r;
    }
    r.situacao = Situacao::Recebido;
    r.lancado = valor;
    // Read back after the write rather than taken from recebido.
    r.pedidoRecebido = Sql::scalar(db, QStringLiteral("SELECT RECEBIDO FROM PEDIDOS WHERE IDPEDIDO = ?"), {e.id}).toString() == kTrue;
    // Only ModoAvulso logs under "Avulso"; ModoAvulsoNumero logs under "Pedido".
    const QString tabela = e.modo == ModoAvulso ? QStringLiteral("Avulso") : QStringLiteral("Pedido");
    for (const Auditoria &a : e.auditorias)
        auditar(aud, a.autor, a.acao, a.registro, a.tabela, a.id);
    if (r.finalizado)
        auditar(aud, operador, QStringLiteral("Finalizar"), TextoFinalizar(o), tabela, e.id);
    auditar(aud, operador, QStringLiteral("Receber"),
            QStringLiteral("Pag=") + e.dataRecebimento.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Venc=")
                + data(o.value(QStringLiteral("DATACOBRANCA"))),
            tabela, e.id);

    int idCaixa = 0;
    if (e.lancarCaixa && valor.isPositive()) {
        // Only a direct counter-sale receipt can count as a repost.
        r.relancamento = e.modo == ModoAvulso && o.value(QStringLiteral("LANCADOCAIXA")).toString() == kTrue;
        // Both counts come from the row read before this receipt's UPDATE.
        const int pagas = o.value(QStringLiteral("PARCELASPAGAS")).toInt();
        const int quant = o.value(QStringLiteral("QUANTPARCELAS")).toInt();
        LivroCaixa::Lancamento l;
        l.dataLancamento = e.dataLancamento.isValid() ? e.dataLancamento : e.dataRecebimento;
        // A third fallback: the order's stored payment date, else today.
        if (!l.dataLancamento.isValid())
            l.dataLancamento = o.value(QStringLiteral("DATAPAGTO")).toDate().isValid() ? o.value(QStringLiteral("DATAPAGTO")).toDate()
                                                                                      : QDate::currentDate();
        // A counter sale falls due on its order date, and an order on its collection date.
        l.dataVencimento = (avulso ? o.value(QStringLiteral("DATAPEDIDO")) : o.value(QStringLiteral("DATACOBRANCA"))).toDate();
        l.cliente = avulso ? o.value(QStringLiteral("DESTINATARIO")).toString()
                           : Sql::scalar(db, QStringLiteral("SELECT NOME FROM CADASTRO WHERE IDCADASTRO = ?"),
                                         {o.value(QStringLiteral("IDCADASTRO"))}).toString();
        l.numDocto = QString::number(e.id);
        l.tipoDocto = e.forma.isEmpty() ? QStringLiteral("Dinheiro") : e.forma;
        l.historico = HistoricoPedido(e.id, avulso);
        l.situacao = e.situacaoCaixa;
        // A counter sale gets NumeroParcela of the next payment. An order by number gets the raw
        // counts, for example 0 paid of 3 gives "0/3".
        l.numParcela = e.modo == ModoAvulso ? NumeroParcela(pagas + 1, quant)
                                            : QString::number(pagas) + QLatin1Char('/') + QString::number(quant);
        l.categoria = CategoriaPedido(avulso);
        l.observacao = e.observacao;
        l.operador = operador;
        l.credito = valor;
        l.semDebito = true;
        l.idPedido = e.id;
        // The new cash row's id is kept so the instalments below can point to it.
        idCaixa = LivroCaixa::Lancar(db, l);
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET LANCADOCAIXA = 'True' WHERE IDPEDIDO = ?"), {e.id});
        r.caixa = true;
        if (r.relancamento)
            auditar(aud, operador, QStringLiteral("Lancar"), QStringLiteral("Relançado"), QStringLiteral("Pedido"), e.id);
        auditar(aud, operador, QStringLiteral("lancar"),
                (r.relancamento ? QStringLiteral("Relançamento")
                                 : e.modo == ModoAvulso ? QStringLiteral("Lançado") : QStringLiteral("Lançado caixa")) + QStringLiteral(": ")
                    + l.dataLancamento.toString(QStringLiteral("dd/MM/yyyy")),
                QStringLiteral("pedido"), e.id);
    }
    // By number every open instalment is received and paid whole; each keeps the
    // cash row that paid it, so reversing one of them finds that receipt.
    if (e.modo == ModoPedidoNumero)
        Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET RECEBIDO = 'True', DATAPAGTO = ?, FORMAPAGAMENTO = ?, VALORPAGO = VALORTOTAL, "
                                     "LANCADOCAIXA = ?, IDCAIXA = ? WHERE IDPEDIDO = ? AND RECEBIDO IS DISTINCT FROM 'True'"),
                  {e.dataRecebimento, e.forma, r.caixa ? QStringLiteral("True") : QStringLiteral("False"),
                   idCaixa ? QVariant(idCaixa) : QVariant(QMetaType(QMetaType::Int)), e.id});
    return r;
}

} // namespace

// Adds TotalParcela of every instalment in cents; an order without instalments gives zero and sets
// quantas to 0. quantas may be null.
Money SomaDasParcelas(const QSqlDatabase &db, int idPedido, int *quantas)
{
    Money soma;
    const auto linhas = Sql::records(db, QStringLiteral("SELECT VALOR, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL FROM PAGTOS "
                                                         "WHERE IDPEDIDO = ?"),
                                     {idPedido});
    // Each instalment is paid in whole cents.
    for (const QVariantMap &g : linhas)
        soma += TotalParcela(g).inCents();
    if (quantas)
        *quantas = int(linhas.size());
    return soma;
}

// Builds the message shown when the instalments do not add up to the order's total.
QString TextoParcelasDiferentes(Money total, Money soma)
{
    return QStringLiteral("As parcelas deste pedido não somam o seu valor total!\rValor total do pedido: ") + total.toCurrencyString()
           + QStringLiteral("\rSoma das parcelas: ") + soma.toCurrencyString()
           + QStringLiteral("\r\rGere as parcelas novamente na TELA DE CADASTRO do pedido.\rNada foi lançado.");
}

QString HistoricoPedido(int idPedido, bool avulso)
{
    return LivroCaixa::HistoricoRecebimento(idPedido, avulso);
}

QString CategoriaPedido(bool avulso)
{
    return LivroCaixa::CategoriaRecebimento(avulso);
}

// For an instalment with tipoBaixa 1, 120.00 paid against 100.00 owed posts 100.00, while other
// types post the full 120.00. For an order, the amount is the smaller of the two: 120.00 against
// 100.00 posts 100.00, and 80.00 posts 80.00.
Money ValorDoRecebimento(const Entrada &e)
{
    const Money pago = e.pago.inCents(), devido = e.devido.inCents();
    if (e.modo == ModoParcela)
        return e.tipoBaixa == 1 && pago > devido ? devido : pago;
    return pago < devido ? pago : devido;
}

// Positive means still owed, negative means overpaid.
Money EmAberto(Money total, Money pago)
{
    return total.inCents() - pago.inCents();
}

// When no instalment is open and the instalments stand for more than was paid, they count as
// covered. A total of 100.00 with 70.00 paid and instalments of 90.00 gives 10.00 while none are
// open, and 30.00 while one is open.
Money SaldoPedido::falta() const
{
    Money coberto = pago.inCents();
    if (abertas == 0 && parcelas > coberto)
        coberto = parcelas;
    return total.inCents() - coberto;
}

// A zero or negative total is never already paid, so such an order can still take an instalment.
bool SaldoPedido::jaPago() const
{
    return recebido && total.inCents().isPositive() && !EmAberto(total, pago).isPositive();
}

// A missing order leaves existe false and every amount at its default.
SaldoPedido LerSaldoPedido(const QSqlDatabase &db, int idPedido)
{
    SaldoPedido s;
    const QVariantMap o = linha(db, QStringLiteral("SELECT RECEBIDO, VALORTOTAL, VALORPAGO FROM PEDIDOS WHERE IDPEDIDO = ?"), {idPedido});
    if (o.isEmpty())
        return s;
    s.existe = true;
    s.recebido = o.value(QStringLiteral("RECEBIDO")).toString() == kTrue;
    s.total = dinheiro(o.value(QStringLiteral("VALORTOTAL")));
    s.pago = dinheiro(o.value(QStringLiteral("VALORPAGO")));
    for (const QVariantMap &g : Sql::records(db, QStringLiteral("SELECT VALOR, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, RECEBIDO "
                                                                "FROM PAGTOS WHERE IDPEDIDO = ?"),
                                            {idPedido})) {
        // The part of the order an instalment stands for: its value before its
        // own discount or addition.
        const Money valor = dinheiro(g.value(QStringLiteral("VALOR")));
        // Adds VALOR, or TotalParcela when VALOR is zero, so an instalment's own discount or
        // addition does not change the part of the order it covers.
        s.parcelas += (valor.isZero() ? TotalParcela(g) : valor).inCents();
        if (g.value(QStringLiteral("RECEBIDO")).toString() != kTrue)
            ++s.abertas;
    }
    return s;
}

// Predicts, without writing, whether this receipt would settle the order: it takes one open
// instalment off the count if this one would be settled, and adds the amount. A missing or already
// received instalment gives false.
bool FechaPedido(const QSqlDatabase &db, const Entrada &e)
{
    const QVariantMap g = linha(db, QStringLiteral("SELECT * FROM PAGTOS WHERE IDPAGTO = ?"), {e.id});
    if (g.isEmpty() || g.value(QStringLiteral("RECEBIDO")).toString() == kTrue)
        return false;
    SaldoPedido s = LerSaldoPedido(db, g.value(QStringLiteral("IDPEDIDO")).toInt());
    const Money valor = ValorDoRecebimento(e);
    if (ParcelaQuitada(e.tipoBaixa, TotalParcela(g), dinheiro(g.value(QStringLiteral("VALORPAGO"))), valor))
        --s.abertas;
    s.pago += valor;
    return s.quitado();
}

// Only an order already received is rechecked, against the total that GravarTotaisDoPedido
// returns. A shortfall marks it not received again, and reaberto is true only if that changed a
// row. An overpayment is only reported.
Retotalizacao RetotalizarRecebido(const QSqlDatabase &db, const QVariant &idPedido)
{
    Retotalizacao r;
    SaldoPedido s = LerSaldoPedido(db, idPedido.toInt());
    if (!s.recebido)
        return r;
    s.total = GravarTotaisDoPedido(db, idPedido, true).total;
    const Money falta = s.falta();
    if (falta.isPositive()) {
        r.reaberto = Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = 'False' WHERE IDPEDIDO = ? AND RECEBIDO = 'True'"),
                               {idPedido})
                     == 1;
        r.falta = falta;
    } else if (EmAberto(s.total, s.pago).isNegative()) {
        r.excedente = -EmAberto(s.total, s.pago);
    }
    return r;
}

// Gives an empty string when the order is neither short nor overpaid.
QString TextoPedidoAlterado(const Retotalizacao &r)
{
    if (r.falta.isPositive())
        return QStringLiteral("Pedido alterado: falta receber ") + r.falta.toCurrencyString() + QStringLiteral(".");
    if (r.excedente.isPositive())
        return QStringLiteral("Pedido alterado: o valor pago excede o total em ") + r.excedente.toCurrencyString()
               + QStringLiteral(".");
    return QString();
}

QString TextoPedidoPago(Money total, Money pago)
{
    return QStringLiteral("Pedido já marcado como RECEBIDO!\rValor total do pedido: ") + total.inCents().toCurrencyString()
           + QStringLiteral("\rValor pago: ") + pago.inCents().toCurrencyString()
           + QStringLiteral("\r\rNão é possível receber outra parcela deste pedido.\rNada foi lançado.");
}

QString TextoFaltaNoPedido(Money total, Money pago, Money falta)
{
    return QStringLiteral("Todas as parcelas foram recebidas, mas o pedido ainda não foi pago por inteiro!\rValor total do pedido: ")
           + total.inCents().toCurrencyString() + QStringLiteral("\rValor pago: ") + pago.inCents().toCurrencyString()
           + QStringLiteral("\rEm aberto: ") + falta.toCurrencyString()
           + QStringLiteral("\r\rO pedido NÃO foi marcado como RECEBIDO: inclua uma parcela com o valor em aberto e receba-a.");
}

// Posts an already received instalment to the cash book in its own transaction, order locked
// first. It credits VALORPAGO, dated DATAPAGTO or else today, and it posts even when already
// posted; the return value says whether it was. An unknown instalment posts nothing and gives
// false.
bool LancarParcela(const QSqlDatabase &db, int idPagto, const QString &operador, const Auditor &aud)
{
    return Sql::transacao(db, [&] {
        // The instalment's order is read first, without a lock, so the order can be locked before
        // the instalment.
        const QVariant idPedido = Sql::scalar(db, QStringLiteral("SELECT IDPEDIDO FROM PAGTOS WHERE IDPAGTO = ?"), {idPagto});
        if (!idPedido.isValid())
            return false;
        const QVariantMap o = TravarPedido(db, idPedido.toInt());
        const QVariantMap g = linha(db, QStringLiteral("SELECT * FROM PAGTOS WHERE IDPAGTO = ? WITH LOCK"), {idPagto});
        const bool ja = g.value(QStringLiteral("LANCADOCAIXA")).toString() == kTrue;
        LivroCaixa::Lancamento l;
        l.dataLancamento = g.value(QStringLiteral("DATAPAGTO")).toDate().isValid() ? g.value(QStringLiteral("DATAPAGTO")).toDate()
                                                                                   : QDate::currentDate();
        l.dataVencimento = g.value(QStringLiteral("DATAVENCTO")).toDate();
        l.cliente = Sql::scalar(db, QStringLiteral("SELECT NOME FROM CADASTRO WHERE IDCADASTRO = ?"),
                                {o.value(QStringLiteral("IDCADASTRO"))}).toString();
        l.numDocto = QString::number(idPagto);
        l.tipoDocto = g.value(QStringLiteral("FORMAPAGAMENTO")).toString();
        if (l.tipoDocto.isEmpty())
            l.tipoDocto = QStringLiteral("Dinheiro");
        l.historico = HistoricoPedido(idPedido.toInt(), false);
        l.situacao = QStringLiteral("Recebido");
        l.numParcela = g.value(QStringLiteral("NUMERODOCTO")).toString();
        l.categoria = CategoriaPedido(false);
        l.operador = operador;
        l.credito = dinheiro(g.value(QStringLiteral("VALORPAGO")));
        l.semDebito = true;
        l.idPedido = idPedido.toInt();
        l.idPagto = idPagto;
        LivroCaixa::Lancar(db, l);
        Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET LANCADOCAIXA = 'True' WHERE IDPAGTO = ?"), {idPagto});
        // The audit line carries today's date, not the posting date used for the cash row.
        auditar(aud, operador, QStringLiteral("lancar"),
                (ja ? QStringLiteral("Relançamento") : QStringLiteral("Lançado")) + QStringLiteral(": ")
                    + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                QStringLiteral("pedido"), idPedido.toInt());
        return ja;
    });
}

// The match ignores case but needs the whole text; any form outside the list, including an empty
// one, gives false.
bool PerguntaCaixa(const QString &forma)
{
    static const QStringList formas{"Boleto", "Cartão de crédito", "Cartão de débito", "Débito bancário",
                                    "Depósito bancário", "Transferência", "PIX"};
    for (const QString &f : formas)
        if (f.compare(forma, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Resultado Receber(const QSqlDatabase &db, const Entrada &entrada, const QString &operador, const Auditor &auditar)
{
    // The lookup list's forms may be longer than the orders' and instalments'
    // column: cut, as the cash row's copy is.
    static constexpr int kFormaPagamento = 25;
    Entrada e = entrada;
    e.forma = entrada.forma.left(kFormaPagamento);
    // The whole receipt runs in one transaction, chosen by mode.
    return Sql::transacao(db, [&] {
        return e.modo == ModoParcela ? ReceberParcela(db, e, operador, auditar) : ReceberPedido(db, e, operador, auditar);
    });
}

// The search has three outcomes: an ambiguous search sets ambiguo, this instalment's own receipts
// give their rows, and otherwise the instalment's IDCAIXA is matched against the rows of the order
// received whole. cx is the first row found, or default-built when nothing matched.
AlvoEstorno AlvoDoEstorno(const QSqlDatabase &db, int idPagto)
{
    AlvoEstorno a;
    const QVariantMap g = linha(db, QStringLiteral("SELECT IDPEDIDO, IDCAIXA FROM PAGTOS WHERE IDPAGTO = ?"), {idPagto});
    const int idPedido = g.value(QStringLiteral("IDPEDIDO")).toInt();
    // The rows of this instalment's own receipts; else the row of the order
    // received whole by its number, which every instalment it paid points to.
    const LivroCaixa::Busca propria = LivroCaixa::DaParcela(db, idPagto, idPedido);
    if (propria.situacao == LivroCaixa::Busca::Ambigua) {
        a.ambiguo = true;
    } else if (propria.encontrada()) {
        a.linhas = propria.linhas;
    } else if (const int idCaixaPedido = g.value(QStringLiteral("IDCAIXA")).toInt()) {
        for (const LivroCaixa::Linha &l : LivroCaixa::DoPedidoInteiro(db, idPedido).linhas)
            if (l.idCaixa == idCaixaPedido) {
                a.linhas = {l};
                a.pedidoInteiro = true;
            }
    }
    if (!a.linhas.isEmpty())
        a.cx = a.linhas.first();
    return a;
}

// Adds the credits of every row found; with no rows it gives a default-built Money.
Money AlvoEstorno::creditos() const
{
    Money soma;
    for (const LivroCaixa::Linha &l : linhas)
        soma += l.credito;
    return soma;
}

namespace {
// A cash row of the reversal went or changed after the question: undo it all.
struct CaixaMudou {};

// Ids in list order, so the comparison below also fails if the same rows come back in another
// order.
QList<int> chaves(const QList<LivroCaixa::Linha> &ls)
{
    QList<int> ids;
    for (const LivroCaixa::Linha &l : ls)
        ids << l.idCaixa;
    return ids;
}
} // namespace

// Undoes one instalment's receipt, or an order's receipt by number, as the user confirmed it. A
// missing instalment, or one neither received nor partly paid, returns with fim left at its
// default.
Estorno DesfazerParcela(const QSqlDatabase &db, int idPagto, const AlvoEstorno &alvo, const QString &autor,
                        const QString &cliente, const Auditor &aud)
{
    try {
        return Sql::transacao(db, [&] {
            Estorno f;
            const QVariant pedidoDaParcela = Sql::scalar(db, QStringLiteral("SELECT IDPEDIDO FROM PAGTOS WHERE IDPAGTO = ?"), {idPagto});
            if (!pedidoDaParcela.isValid())
                return f;
            const int idPedido = pedidoDaParcela.toInt();
            // Takes the order's lock before the instalment's, as the receipts do.
            TravarPedido(db, idPedido);
            const QVariantMap atual =
                linha(db, QStringLiteral("SELECT RECEBIDO, VALORPAGO FROM PAGTOS WHERE IDPAGTO = ? WITH LOCK"), {idPagto});
            // A partial payment (DEVEDOR) is reversed as a receipt is.
            if (atual.value(QStringLiteral("RECEBIDO")).toString() != kTrue
                && !dinheiro(atual.value(QStringLiteral("VALORPAGO"))).inCents().isPositive())
                return f;
            // Decided again on the rows as they are now, under the order's lock: the
            // receipts shown must still be the ones this reversal would undo.
            const AlvoEstorno agora = AlvoDoEstorno(db, idPagto);
            // Any change since the question (ambiguity, a different set of rows, or a change
            // between own rows and whole-order row) gives Alterado before anything is deleted.
            if (agora.ambiguo || chaves(agora.linhas) != chaves(alvo.linhas) || agora.pedidoInteiro != alvo.pedidoInteiro) {
                f.fim = FimEstorno::Alterado;
                return f;
            }
            Money removido;
            for (const LivroCaixa::Linha &l : alvo.linhas) {
                LivroCaixa::Linha removida;
                // A row that cannot be deleted any more throws, which leaves the transaction call
                // and is turned into Alterado below.
                if (!LivroCaixa::Excluir(db, l.idCaixa, &removida))
                    throw CaixaMudou();
                removido += removida.credito;
            }
            f.caixa = !alvo.linhas.isEmpty();
            // The instalments go back to unpaid and the order loses exactly what
            // they had paid, whatever the cash rows hold now.
            const QString zerar = QStringLiteral("UPDATE PAGTOS SET RECEBIDO = 'False', FORMAPAGAMENTO = NULL, DATAPAGTO = NULL, "
                                                 "VALORPAGO = 0, VALORDESCONTO = 0, VALORACRESCIMO = 0, VALORTOTAL = VALOR, "
                                                 "LANCADOCAIXA = 'False', IDCAIXA = NULL WHERE ");
            // By number, every instalment pointing to that cash row is reset, and the amount taken
            // off the order is the sum they had paid, read before the reset.
            if (alvo.pedidoInteiro) {
                f.valor = dinheiro(Sql::scalar(db, QStringLiteral("SELECT COALESCE(SUM(VALORPAGO), 0) FROM PAGTOS WHERE IDCAIXA = ?"),
                                               {alvo.cx.idCaixa}));
                Sql::exec(db, zerar + QStringLiteral("IDCAIXA = ?"), {alvo.cx.idCaixa});
            } else {
                // Otherwise the amount is this instalment's own VALORPAGO as read under the lock.
                f.valor = dinheiro(atual.value(QStringLiteral("VALORPAGO")));
                Sql::exec(db, zerar + QStringLiteral("IDPAGTO = ?"), {idPagto});
            }
            // MAXVALUE keeps the order's paid value at zero or above, and a Finalizado order goes
            // back to Processando.
            Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = 'False', VALORPAGO = MAXVALUE(COALESCE(VALORPAGO, 0) - ?, 0), "
                                         "STATUS = CASE WHEN STATUS = 'Finalizado' THEN 'Processando' ELSE STATUS END "
                                         "WHERE IDPEDIDO = ?"),
                      {f.valor.toDouble(), idPedido});
            // The id logged is the instalment's, under the table name "Pedido", with the client
            // name cut to 20 characters.
            auditar(aud, autor, QStringLiteral("estorno"), cliente.left(20), QStringLiteral("Pedido"), idPagto);
            if (f.caixa)
                auditar(aud, autor, QStringLiteral("estorno"),
                        QStringLiteral("Doc:") + QString::number(idPagto) + QStringLiteral(" - ") + removido.toString(),
                        QStringLiteral("caixa"), alvo.cx.idCaixa);
            f.fim = FimEstorno::Estornado;
            return f;
        });
    } catch (const CaixaMudou &) {
        Estorno f;
        f.fim = FimEstorno::Alterado;
        return f;
    }
}

// Checks permission, reads the instalment together with the client's name, asks the user to
// confirm the details, and then calls DesfazerParcela.
bool EstornarParcela(TdmZUV &dm, int idPagto)
{
    if (!Permissoes::PodeEstornar(dm))
        return false;
    const QSqlDatabase db = dm.zcFirebird();
    const QVariantMap g = linha(db, QStringLiteral("SELECT g.*, c.NOME FROM PAGTOS g LEFT JOIN PEDIDOS p ON p.IDPEDIDO = g.IDPEDIDO "
                                                   "LEFT JOIN CADASTRO c ON c.IDCADASTRO = p.IDCADASTRO WHERE g.IDPAGTO = ?"),
                                {idPagto});
    // A partial payment (DEVEDOR) can be reversed as a receipt can.
    if (g.value(QStringLiteral("RECEBIDO")).toString() != kTrue
        && !dinheiro(g.value(QStringLiteral("VALORPAGO"))).inCents().isPositive()) {
        Prompt::error(QStringLiteral("A parcela não foi recebido!\rNão é possível estornar este registro"));
        return false;
    }
    // A missing payment date, or a zero total, only asks; answering No stops the reversal before
    // anything changes.
    if (!g.value(QStringLiteral("DATAPAGTO")).toDate().isValid()
        && Prompt::ask(Prompt::Kind::Error, QStringLiteral("Não existe a informação de Data de Pagamento!\rDeseja continuar?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return false;
    if (dinheiro(g.value(QStringLiteral("VALORTOTAL"))).inCents().isZero()
        && Prompt::ask(Prompt::Kind::Error,
                       QStringLiteral("Não existe a informação de Valor Total da parcela!\rDeseja prosseguir com o estorno?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return false;
    const int idPedido = g.value(QStringLiteral("IDPEDIDO")).toInt();

    const AlvoEstorno alvo = AlvoDoEstorno(db, idPagto);
    // An ambiguous cash row stops the reversal before the question is asked.
    if (alvo.ambiguo) {
        Prompt::error(QStringLiteral("Não é possível identificar com segurança o lançamento desta parcela no caixa:\r"
                                     "a parcela e o pedido têm o mesmo número (Nº docto.: ")
                      + QString::number(idPagto)
                      + QStringLiteral(").\r\rNada foi estornado. Verifique e apague o lançamento manualmente no caixa "
                                       "e estorne a parcela novamente."));
        return false;
    }
    const LivroCaixa::Linha &cx = alvo.cx;
    const bool pedidoInteiro = alvo.pedidoInteiro;
    const QString r = QStringLiteral("\r");
    // What the receipts put in the cash book: the instalment's paid value (by
    // number, every instalment the row paid). Rows holding something else were
    // changed in the cash book since; the reversal still undoes the receipts.
    const Money pagoPelosRecebimentos =
        pedidoInteiro ? dinheiro(Sql::scalar(db, QStringLiteral("SELECT COALESCE(SUM(VALORPAGO), 0) FROM PAGTOS WHERE IDCAIXA = ?"),
                                             {cx.idCaixa}))
                      : dinheiro(g.value(QStringLiteral("VALORPAGO")));
    QString linhasCaixa;
    // The count is shown only when more than one cash row would be deleted.
    if (alvo.linhas.size() > 1)
        linhasCaixa += QString::number(alvo.linhas.size()) + QStringLiteral(" lançamentos no caixa desta parcela serão excluídos, somando ")
                       + alvo.creditos().toCurrencyString() + QStringLiteral(".") + r;
    if (!alvo.linhas.isEmpty() && alvo.creditos().inCents() != pagoPelosRecebimentos.inCents())
        linhasCaixa += QStringLiteral("ATENÇÃO: o lançamento no caixa foi alterado depois do recebimento (no caixa: ")
                       + alvo.creditos().toCurrencyString() + QStringLiteral("; recebido: ") + pagoPelosRecebimentos.toCurrencyString()
                       + QStringLiteral(").") + r;
    if (!linhasCaixa.isEmpty())
        linhasCaixa += r;
    const QString texto =
        QStringLiteral("Esta opção irá estornar o recebimento da parcela:") + r + QStringLiteral("Cliente:  ")
        + g.value(QStringLiteral("NOME")).toString() + r + QStringLiteral("Pedido:  ") + QString::number(idPedido) + r
        + QStringLiteral("Parcela:  ") + g.value(QStringLiteral("NUMERODOCTO")).toString() + r + QStringLiteral("Data Pagto.:  ")
        + data(g.value(QStringLiteral("DATAPAGTO"))) + r + QStringLiteral("Valor da Parcela:  ")
        + dinheiro(g.value(QStringLiteral("VALORTOTAL"))).toCurrencyString() + r + QStringLiteral("Valor Pago:  ")
        + dinheiro(g.value(QStringLiteral("VALORPAGO"))).toCurrencyString() + r + r + QStringLiteral("Lançamento no CAIXA:") + r
        + QStringLiteral("Nº docto.:  ") + cx.numDocto + r + QStringLiteral("Data lançamento:  ")
        + cx.dataLancamento.toString(QStringLiteral("dd/MM/yyyy")) + r + QStringLiteral("Valor:  ") + cx.credito.toCurrencyString()
        + r + r + linhasCaixa
        + (pedidoInteiro ? QStringLiteral("Este lançamento recebeu o pedido inteiro pelo número: todas as parcelas recebidas "
                                          "com ele serão estornadas.")
                               + r + r
                         : QString())
        + QStringLiteral("Confirma o cancelamento?");
    // Declining leaves everything as it was.
    if (!Prompt::question(texto))
        return false;

    const Estorno f = DesfazerParcela(db, idPagto, alvo, SessaoAtual().UserName, g.value(QStringLiteral("NOME")).toString(),
                                      [&dm](const Auditoria &a) { dm.LancarLog(a.autor, a.acao, a.registro, a.tabela, a.id); });
    if (f.fim == FimEstorno::Alterado) {
        Prompt::warning(QStringLiteral("O lançamento desta parcela no caixa foi alterado ou excluído em outra estação!\r"
                                       "Nada foi estornado."));
        return false;
    }
    if (f.fim != FimEstorno::Estornado) {
        Prompt::warning(QStringLiteral("A parcela não foi recebido!\rNão é possível estornar este registro"));
        return false;
    }
    // The instalment was reversed even without a cash row; the user is told to remove the cash
    // entry by hand.
    if (!f.caixa)
        Prompt::warning(QStringLiteral("Lançamento não encontrado no caixa!\rVerifique e apague o lançamento manualmente."));
    Avisar(QStringLiteral("Recebimento estornado com sucesso!\r")
           + (f.caixa ? QStringLiteral("Valor EXCLUÍDO do caixa!") : QStringLiteral("Valor NÃO excluído do caixa!")));
    return true;
}

// Reverses a counter sale that was received or partly paid. It asks with the sale's current
// details, then, under the sale's lock, clears its payment fields and deletes every cash row found
// for it at that moment.
bool EstornarAvulso(TdmZUV &dm, int idPedido)
{
    if (!Permissoes::PodeEstornar(dm))
        return false;
    const QSqlDatabase db = dm.zcFirebird();
    const QVariantMap o = linha(db, QStringLiteral("SELECT * FROM PEDIDOS WHERE IDPEDIDO = ?"), {idPedido});
    // Received, or paid in part: either is reversed.
    const auto recebidoOuPago = [](const QVariantMap &v) {
        return v.value(QStringLiteral("RECEBIDO")).toString() == kTrue
               || dinheiro(v.value(QStringLiteral("VALORPAGO"))).inCents().isPositive();
    };
    if (!recebidoOuPago(o)) {
        Prompt::error(QStringLiteral("O pedido não foi recebido!\rNão é possível estornar este registro"));
        return false;
    }
    if (!o.value(QStringLiteral("DATAPAGTO")).toDate().isValid()
        && Prompt::ask(Prompt::Kind::Error, QStringLiteral("Não existe a informação de data de pagamento!\rDeseja continuar?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return false;
    const LivroCaixa::Busca antes = LivroCaixa::DoAvulso(db, idPedido);
    // The first row of the sale, as the question shows it.
    const LivroCaixa::Linha cx = antes.linhas.isEmpty() ? LivroCaixa::Linha() : antes.linhas.last();
    const QString r = QStringLiteral("\r");
    const QString texto =
        QStringLiteral("Esta opção irá estornar o recebimento do pedido:") + r + QStringLiteral("Cliente:  ")
        + o.value(QStringLiteral("DESTINATARIO")).toString() + r + QStringLiteral("Pedido:  ") + QString::number(idPedido) + r
        + QStringLiteral("Data Pagto.:  ") + data(o.value(QStringLiteral("DATAPAGTO"))) + r + QStringLiteral("Valor do pedido:  ")
        + dinheiro(o.value(QStringLiteral("VALORTOTAL"))).toCurrencyString() + r + QStringLiteral("Valor pago:  ")
        + dinheiro(o.value(QStringLiteral("VALORPAGO"))).toCurrencyString() + r + r + QStringLiteral("Lançamento no CAIXA:") + r
        + QStringLiteral("Nº docto.:  ") + cx.numDocto + r + QStringLiteral("Data lançamento:  ")
        + cx.dataLancamento.toString(QStringLiteral("dd/MM/yyyy")) + r + QStringLiteral("Valor:  ") + cx.credito.toCurrencyString()
        + r + r + QStringLiteral("Confirma o cancelamento?");
    if (!Prompt::question(texto))
        return false;
    const QString autor = SessaoAtual().UserName;
    // ok is false when, under the lock, the sale was gone or no longer paid; linhas counts the
    // cash rows deleted.
    struct Feito { bool ok = false; int linhas = 0; };
    const Feito f = Sql::transacao(db, [&] {
        Feito f;
        // Decided on the sale as it is now, its row locked.
        const QVariantMap agora = TravarPedido(db, idPedido);
        if (agora.isEmpty() || !recebidoOuPago(agora))
            return f;
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET FORMAPAGAMENTO = NULL, DATAPAGTO = NULL, VALORPAGO = 0, SALDO = 0, "
                                     "PARCELASPAGAS = 0, RECEBIDO = 'False', LANCADOCAIXA = 'False' WHERE IDPEDIDO = ?"),
                      {idPedido});
        // The cash rows are searched again inside the transaction, so the rows deleted are those
        // present now, not those shown in the question.
        f.linhas = LivroCaixa::Excluir(db, LivroCaixa::DoAvulso(db, idPedido).linhas);
        if (f.linhas > 0)
            dm.LancarLog(autor, QStringLiteral("estorno"), QStringLiteral("Docto: ") + QString::number(idPedido),
                         QStringLiteral("Caixa"), idPedido);
        // The counter sale's log line is written whether or not a cash row was found.
        dm.LancarLog(autor, QStringLiteral("estorno"), o.value(QStringLiteral("DESTINATARIO")).toString().left(20),
                     QStringLiteral("Avulso"), idPedido);
        f.ok = true;
        return f;
    });
    // Another workstation reversed or deleted the sale after the question.
    if (!f.ok) {
        Prompt::error(QStringLiteral("O pedido não foi recebido!\rNão é possível estornar este registro"));
        return false;
    }
    if (f.linhas == 0)
        Prompt::warning(QStringLiteral("Lançamento não encontrado no caixa!\rVerifique e apague o lançamento manualmente."));
    Avisar(QStringLiteral("Recebimento estornado (financeiro e caixa) com sucesso!"));
    return true;
}

// Finds an order that can be received whole by its number. Surrounding spaces are dropped: " 42 "
// finds 42, while "0", "abc", or a value beyond int range all read as not found. Each refusal
// tells the user and gives nullopt.
std::optional<QVariantMap> LocalizarPedidoNumeroReceber(TdmZUV &dm, const QString &numero)
{
    bool ok = false;
    const qlonglong id = numero.trimmed().toLongLong(&ok);
    QVariantMap o;
    if (ok && id > 0 && id <= std::numeric_limits<int>::max())
        o = linha(dm.zcFirebird(),
                  QStringLiteral("SELECT p.*, c.NOME, c.CPF_CNPJ AS CPF_CLI FROM pedidos p LEFT JOIN cadastro c "
                                 "ON (p.IDCADASTRO = c.IDCADASTRO) WHERE p.IDPEDIDO = ?"),
                  {int(id)});
    if (o.isEmpty()) {
        Prompt::warning(QStringLiteral("Pedido não encontrado!"));
        return std::nullopt;
    }
    if (o.value(QStringLiteral("RECEBIDO")).toString() == kTrue) {
        Prompt::warning(QStringLiteral("Pedido já marcado como RECEBIDO!"));
        return std::nullopt;
    }
    const Money pago = dinheiro(o.value(QStringLiteral("VALORPAGO")));
    if (pago.inCents().isPositive()) {
        Prompt::warning(QStringLiteral("Este pedido já possui valores recebidos:\r") + pago.toCurrencyString()
                        + QStringLiteral("\r\rNÃO é possível efetuar o recebimento através da busca automática pelo número.")
                        + QStringLiteral("\r\rAcesse a TELA DE CADASTRO do pedido para efetuar o recebimento."));
        return std::nullopt;
    }
    const QVariant total = o.value(QStringLiteral("VALORTOTAL"));
    // A null total is refused outright, while a zero total only asks.
    if (total.isNull()) {
        Prompt::error(QStringLiteral("O Valor Total do pedido ") + QString::number(id) + QStringLiteral(" está NULO!")
                      + QStringLiteral("\r") + QStringLiteral("Acesse a tela de cadastro do pedido e corrija os valores."));
        return std::nullopt;
    }
    if (dinheiro(total).inCents().isZero()
        && Prompt::ask(Prompt::Kind::Error,
                       QStringLiteral("Valor Total do pedido INVÁLIDO ou ZERADO:\r") + dinheiro(total).toCurrencyString()
                           + QStringLiteral("\r") + QStringLiteral("Deseja continuar?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return std::nullopt;
    if (o.value(QStringLiteral("STATUS")).toString() == QLatin1String("Cancelado")) {
        Prompt::warning(QStringLiteral("Não é possível receber um pedido CANCELADO!"));
        return std::nullopt;
    }
    int quantas = 0;
    const Money soma = SomaDasParcelas(dm.zcFirebird(), int(id), &quantas);
    // Uses the same cents comparison that ReceberPedido repeats under the lock.
    if (quantas > 0 && soma != dinheiro(total).inCents()) {
        Prompt::warning(TextoParcelasDiferentes(dinheiro(total), soma));
        return std::nullopt;
    }
    // Only an order with more than one instalment asks for confirmation.
    if (o.value(QStringLiteral("QUANTPARCELAS")).toInt() > 1
        && Prompt::ask(Prompt::Kind::Warning,
                       QStringLiteral("O Recebimento Automático irá receber o VALOR TOTAL do pedido!\r\rEm caso de PARCELAMENTOS "
                                      "ou VALORES DIFERENCIADOS, o recebimento deve ser feito diretamente na TELA DE CADASTRO "
                                      "do pedido.\r\rDeseja continuar com este recebimento?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return std::nullopt;
    return o;
}

// Checks the current instalment in the data sets before the receipt window opens; v.ok is set only
// after every check passes.
Verificacao VerificarParcela(TdmZUV &dm)
{
    Verificacao v;
    DataSet *g = dm.tbPagto;
    DataSet *p = dm.tbPedido;
    if (!g->active() || g->isEmpty())
        return v;
    // Its own "Confirmar" writes a pending instalment, never the receipt.
    if (g->isEditing()) {
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
        return v;
    }
    const auto texto = [](DataSet *ds, const char *c) { return ds->fieldByName(QLatin1String(c))->asString(); };
    // Receiving a cancelled order needs both a Yes and the reversal permission.
    if (texto(p, "STATUS") == QLatin1String("Cancelado")
        && (Prompt::ask(Prompt::Kind::Warning, QStringLiteral("O pedido está marcado como CANCELADO!\rConfirma o recebimento?"),
                        Prompt::Yes | Prompt::No) != Prompt::Yes
            || !Permissoes::PodeEstornar(dm)))
        return v;
    if (texto(g, "RECEBIDO") == kTrue) {
        Prompt::warning(QStringLiteral("Parcela já marcada como RECEBIDA."));
        return v;
    }
    // An instalment added to an order already received and paid would charge it twice.
    const SaldoPedido saldo = LerSaldoPedido(dm.zcFirebird(), p->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger());
    if (saldo.jaPago()) {
        Prompt::warning(TextoPedidoPago(saldo.total, saldo.pago));
        return v;
    }
    const int idPagto = g->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
    const QDate venc = g->fieldByName(QStringLiteral("DATAVENCTO"))->asDate();
    const auto linhas = Sql::records(dm.zcFirebird(),
                                     QStringLiteral("SELECT IDPAGTO, DATAVENCTO, DATAPAGTO, NUMERODOCTO, RECEBIDO FROM PAGTOS "
                                                    "WHERE IDPEDIDO = ? ORDER BY DATAVENCTO, PARCELA, IDPAGTO"),
                                     {p->fieldByName(QStringLiteral("IDPEDIDO"))->value()});
    QString anterior;
    int recebidas = 0;
    bool parou = false;
    // Instalments are walked by due date while counting every received one. Before reaching the
    // current one, the first instalment that has no payment date and a different due date is
    // named; reaching one due on or after the current date also ends the search. With due days 10,
    // 20 and 30, the current one due on day 30, and day 20 unpaid, the instalment due on day 20 is
    // named.
    for (const QVariantMap &l : linhas) {
        if (l.value(QStringLiteral("RECEBIDO")).toString() == kTrue)
            ++recebidas;
        if (parou || l.value(QStringLiteral("IDPAGTO")).toInt() == idPagto)
            parou = true;
        else if (!l.value(QStringLiteral("DATAPAGTO")).toDate().isValid() && l.value(QStringLiteral("DATAVENCTO")).toDate() != venc) {
            anterior = l.value(QStringLiteral("NUMERODOCTO")).toString();
            parou = true;
        } else if (l.value(QStringLiteral("DATAVENCTO")).toDate() >= venc) {
            parou = true;
        }
    }
    if (!anterior.isEmpty()
        && Prompt::ask(Prompt::Kind::Warning,
                       QStringLiteral("Existe parcela anterior NÃO RECEBIDA:\rParcela Nº ") + anterior
                           + QStringLiteral("\r\rConfirma recebimento da Parcela Nº ") + texto(g, "NUMERODOCTO") + QStringLiteral("?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return v;
    // True when every other instalment is received: with three rows and two received, it is the
    // last one.
    v.ultimaParcela = recebidas == linhas.size() - 1;
    if (texto(p, "TIPOPEDIDO") == QStringLiteral("ORÇAMENTO")) {
        Avisar(QStringLiteral("O tipo de pedido será alterado para NORMAL<br/>pois não é possível receber um pedido do tipo ORÇAMENTO."));
        v.tornarNormal = true;
    }
    // The same fallback as TotalParcela, read from the data set's fields.
    Money total = Money::fromDouble(g->fieldByName(QStringLiteral("VALORTOTAL"))->asFloat());
    if (total.isZero())
        total = Money::fromDouble(g->fieldByName(QStringLiteral("VALOR"))->asFloat())
                - Money::fromDouble(g->fieldByName(QStringLiteral("VALORDESCONTO"))->asFloat())
                + Money::fromDouble(g->fieldByName(QStringLiteral("VALORACRESCIMO"))->asFloat());
    if (total.inCents().isZero()) {
        Prompt::warning(QStringLiteral("O valor da parcela está ZERADO!\rCorrija o valor."));
        return v;
    }
    // A blocked customer stays blocked: the receipt alone is allowed.
    if (dm.tbCadastro->active() && !dm.tbCadastro->isEmpty() && texto(dm.tbCadastro, "SITUACAO") == QLatin1String("Bloqueado")
        && !Prompt::question(QStringLiteral("O cliente está bloqueado!\rDeseja desbloqueá-lo para recebimento do pedido?"))) {
        Prompt::information(QStringLiteral("Recebimento cancelado!"));
        return v;
    }
    v.ok = true;
    return v;
}

// Counts only days after a valid due date: due on day 10 and received on day 13 gives "3 dias de
// atraso". On time, early, or with no due date, it gives "-".
QString TextoAtraso(const QDate &vencimento, const QDate &recebimento)
{
    const qint64 n = vencimento.isValid() && recebimento > vencimento ? vencimento.daysTo(recebimento) : 0;
    if (n == 1)
        return QStringLiteral("1 dia de atraso");
    if (n >= 2)
        return QString::number(n) + QStringLiteral(" dias de atraso");
    return QStringLiteral("-");
}

} // namespace Recebimento

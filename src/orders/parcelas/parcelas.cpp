/*
 * Instalment rules for the current order, working on dmZUV's tbPedido and tbPagto and on direct
 * SQL over the Firebird connection. Generation first checks a plan built from the order's values
 * on screen. It then re-reads the order under a row lock inside one transaction and rewrites
 * PAGTOS from the stored total. Confirming, totalling and deleting a single instalment go through
 * the tbPagto data set. The deletes check payments before the user's confirmation and again inside
 * their transaction.
 */
#include "orders/parcelas/parcelas.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/datasetroutines.h"
#include "core/util/gid.h"
#include "ground/zuverror.h"
#include "orders/caixa/caixa_regras.h"
#include "orders/receber/aviso.h"
#include "orders/receber/permissoes.h"
#include "ground/prompt.h"

#include <algorithm>

namespace Parcelas {

namespace {

bool recebida(DataSet *pagto)
{
    // The mark is stored as text, so any value other than "True" counts as not received.
    return Campo(pagto, "RECEBIDO")->asString() == QLatin1String("True");
}

// Outcome of the generation transaction; the messages for it are shown after the transaction
// returns.
enum class Geracao { Gerada, TotalInvalido, HaRecebidas, HaPagamentos, PedidoRecebido };

// Whether an instalment (IDPAGTO) or any of an order's (IDPEDIDO) is received
// or has a partial payment: deleting it would leave its cash rows paying nothing.
bool ComPagamento(const QSqlDatabase &db, const char *coluna, const QVariant &id)
{
    // coluna is formatted into the SQL text while the id is bound as a parameter; the callers pass
    // IDPAGTO or IDPEDIDO.
    return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAGTOS WHERE %1 = ? AND "
                                          "(COALESCE(VALORPAGO, 0) > 0 OR RECEBIDO = 'True')")
                               .arg(QLatin1String(coluna)),
                       {id}).toInt() > 0;
}

} // namespace

QList<Plano> PlanoParcelas(Money total, int n, const QDate &primeiro)
{
    QList<Plano> plano;
    // An n of 0 or less gives an empty plan.
    if (n < 1)
        return plano;
    // Instalments are paid in whole cents, a total with fractions of a cent too.
    total = total.rounded(2);
    // Example: 100.00 in 3 gives 33.33, 33.33 and 100.00 - 66.66 = 33.34. But 0.02 in 3 gives
    // 0.01, 0.01 and 0.00, which GerarParcelas refuses.
    const Money parte = total.divided(n).rounded(2);
    Money soma;
    QDate venc = primeiro;
    for (int i = 1; i <= n; ++i) {
        // Each date is built from the previous one. A first due day of 31 gives 28 or 29 in
        // February, and that day in every later month.
        if (i > 1)
            venc = venc.addMonths(1);   // clamps the day; a clamped day stays clamped
        // The last instalment takes the remainder, so rounding never makes the sum differ from the
        // rounded total.
        const Money valor = i < n ? parte : total - soma;
        soma += valor;
        plano << Plano{i, NumeroParcela(i, n), venc, valor};
    }
    return plano;
}

Money TotalDaParcela(Money valor, Money desconto, Money acrescimo)
{
    return valor - desconto + acrescimo;
}

void TotalizarParcela(DataSet &pagto)
{
    // What is still only typed counts, whichever key or button asked.
    if (pagto.isEditing())
        pagto.updateRecord();
    else
        pagto.edit();
    const Money total = TotalDaParcela(Dinheiro(&pagto, "VALOR"), Dinheiro(&pagto, "VALORDESCONTO"),
                                       Dinheiro(&pagto, "VALORACRESCIMO"));
    Campo(&pagto, "VALORTOTAL")->setValue(total.toDouble());
}

bool GerarParcelas(TdmZUV &dm)
{
    DataSet *p = dm.tbPedido;
    // Posting first makes the stored total and count match the screen; the transaction reads
    // PEDIDOS, not the data set.
    if (p->isEditing())
        p->post();
    const Money total = Dinheiro(p, "VALORTOTAL");
    const int n = Campo(p, "QUANTPARCELAS")->asInteger();
    // A total of zero or below, in cents, stops here before any permission check.
    if (!total.inCents().isPositive()) {
        Prompt::warning(QStringLiteral("O pedido não foi totalizado!"));
        return false;
    }
    if (n < 1) {
        Prompt::warning(QStringLiteral("É necessário informar, pelo menos, 1 parcela para a geração!"));
        return false;
    }
    if (!Permissoes::PodeGravar())
        return false;
    const QSqlDatabase db = dm.zcFirebird();
    const QVariant idPedido = Campo(p, "IDPEDIDO")->value();
    // An instalment of nothing could never be received, nor the order with it.
    const auto semParcelaZerada = [](const QList<Plano> &plano) {
        return std::all_of(plano.cbegin(), plano.cend(), [](const Plano &pl) { return pl.valor.isPositive(); });
    };
    const auto recusarDivisao = [n](Money total) {
        Prompt::warning(QStringLiteral("Não é possível dividir ") + total.rounded(2).toCurrencyString() + QStringLiteral(" em ")
                        + QString::number(n) + QStringLiteral(" parcelas!\rCada parcela precisa de pelo menos R$ 0,01."));
    };
    // First check, on the screen's values and date. The transaction repeats it on the locked
    // stored row.
    if (!semParcelaZerada(PlanoParcelas(total, n, Campo(p, "DATACOBRANCA")->asDate()))) {
        recusarDivisao(total);
        return false;
    }
    // With no customer row loaded, new instalments get an empty QVariant for GID_CADASTRO.
    const QVariant gidCliente = dm.tbCadastro->active() && !dm.tbCadastro->isEmpty()
                                    ? Campo(dm.tbCadastro, "GID")->value() : QVariant();
    const QString usuario = SessaoAtual().CurrentUser;
    // Counted before the transaction. Asking for fewer instalments than exist deletes rows and so
    // needs the delete permission; 5 existing with n = 3 deletes two.
    const int existentes =
        Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ?"), {idPedido}).toInt();
    if (existentes > n && !Permissoes::PodeExcluir())
        return false;

    QList<Plano> plano;
    Money totalGravado, pagoNoPedido;
    // Each refusal is returned as the result rather than thrown; only a missing order row throws.
    const Geracao r = Sql::transacao(db, [&] {
        // The total as it is stored, the order's row held until the instalments are written.
        const auto pedido = Sql::rows(db, QStringLiteral("SELECT VALORTOTAL, DATACOBRANCA, RECEBIDO, VALORPAGO FROM PEDIDOS "
                                                         "WHERE IDPEDIDO = ? WITH LOCK"),
                                      {idPedido});
        // No row came back under the lock, so RegistroAlterado is thrown rather than generating
        // for a missing order.
        if (pedido.isEmpty())
            throw Sql::RegistroAlterado();
        totalGravado = Money::fromDouble(pedido.first().value(0).toDouble());
        // The plan is rebuilt from the stored total and date, so the rows written match the locked
        // row even when the screen is out of date.
        plano = PlanoParcelas(totalGravado, n, pedido.first().value(1).toDate());
        if (!totalGravado.inCents().isPositive() || !semParcelaZerada(plano))
            return Geracao::TotalInvalido;
        if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ? AND RECEBIDO = 'True'"),
                        {idPedido}).toInt() > 0)
            return Geracao::HaRecebidas;
        // A partial payment lives on its instalment: rewriting it would lose it.
        if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ? AND COALESCE(VALORPAGO, 0) > 0"),
                        {idPedido}).toInt() > 0)
            return Geracao::HaPagamentos;
        // Received whole (by its number) or paid in part without instalments:
        // new instalments would charge it again.
        pagoNoPedido = Money::fromDouble(pedido.first().value(3).toDouble());
        if (pedido.first().value(2).toString() == QLatin1String("True") || pagoNoPedido.inCents().isPositive())
            return Geracao::PedidoRecebido;
        // Captured once, so the rows rewritten are exactly those that existed.
        QList<QVariant> ids;
        // Sorted by due date, number and id, so the earliest rows are reused for the first planned
        // instalments and the latest rows are the ones deleted.
        for (const QVariantList &l : Sql::rows(db, QStringLiteral("SELECT IDPAGTO FROM PAGTOS WHERE IDPEDIDO = ? "
                                                                  "ORDER BY DATAVENCTO, PARCELA, IDPAGTO"),
                                               {idPedido}))
            ids << l.value(0);
        for (int i = 0; i < plano.size(); ++i) {
            const Plano &pl = plano.at(i);
            const double v = pl.valor.toDouble();
            // Example: 2 existing ids and a plan of 4 update both and insert two. 4 ids and a plan
            // of 2 update two, and the loop below deletes the other two.
            if (i < ids.size()) {
                // An updated row keeps its discount and surcharge, and its total is recomputed
                // from them. ATENDENTE changes only when a user name is known.
                Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET DATAVENCTO = ?, VALOR = ?, NUMERODOCTO = ?, PARCELA = ?, "
                                             "VALORTOTAL = ? - COALESCE(VALORDESCONTO, 0) + COALESCE(VALORACRESCIMO, 0), "
                                             "ATENDENTE = COALESCE(?, ATENDENTE) WHERE IDPAGTO = ?"),
                          {pl.vencimento, v, pl.numeroDocto, pl.parcela, v,
                           usuario.isEmpty() ? QVariant() : QVariant(usuario), ids.at(i)});
            } else {
                // The id is taken from the generator before the insert, inside the same
                // transaction.
                const QVariant id = Sql::scalar(db, QStringLiteral("SELECT GEN_ID(PAGTOS_IDPAGTO_GEN, 1) FROM RDB$DATABASE"));
                Sql::exec(db, QStringLiteral("INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, DATAVENCTO, VALOR, VALORDESCONTO, "
                                             "VALORACRESCIMO, VALORTOTAL, VALORPAGO, NUMERODOCTO, PARCELA, RECEBIDO, "
                                             "LANCADOCAIXA, ATENDENTE, GID, GID_CADASTRO) "
                                             "VALUES (?, ?, ?, ?, 0, 0, ?, 0, ?, ?, 'False', 'False', ?, ?, ?)"),
                          {id.toInt(), idPedido, pl.vencimento, v, v, pl.numeroDocto, pl.parcela,
                           usuario.isEmpty() ? QVariant() : QVariant(usuario), GerarGID(), gidCliente});
            }
        }
        for (int i = plano.size(); i < ids.size(); ++i)
            Sql::exec(db, QStringLiteral("DELETE FROM PAGTOS WHERE IDPAGTO = ?"), {ids.at(i)});
        return Geracao::Gerada;
    });
    // A stored total above zero means the split left a zero instalment; otherwise the stored order
    // has no total. The order is refreshed so the screen shows the stored values.
    if (r == Geracao::TotalInvalido) {
        if (totalGravado.inCents().isPositive())
            recusarDivisao(totalGravado);
        else
            Prompt::warning(QStringLiteral("O pedido não foi totalizado!"));
        p->refresh();
        return false;
    }
    if (r == Geracao::HaRecebidas) {
        Prompt::warning(QStringLiteral("Existem parcelas já RECEBIDAS!\rFaça o ESTORNO antes de gerar novas parcelas."));
        return false;
    }
    if (r == Geracao::HaPagamentos) {
        Prompt::warning(QStringLiteral("Existem parcelas com valores já RECEBIDOS (saldo DEVEDOR)!\r"
                                       "Faça o ESTORNO antes de gerar novas parcelas."));
        return false;
    }
    if (r == Geracao::PedidoRecebido) {
        Prompt::warning(QStringLiteral("Este pedido já foi RECEBIDO ou tem valores recebidos (") + pagoNoPedido.inCents().toCurrencyString()
                        + QStringLiteral(")!\rNão é possível gerar novas parcelas."));
        p->refresh();
        return false;
    }
    // The written rows are loaded into tbPagto and the first one is made current.
    dm.tbPagto->refresh();
    dm.tbPagto->first();
    Avisar(QStringLiteral("Parcela(s) do Financeiro<br/>gerada(s) com sucesso"));
    return true;
}

bool ConfirmarParcela(TdmZUV &dm)
{
    DataSet *g = dm.tbPagto;
    // Only a row being inserted or edited is confirmed; a row that is only browsed gives false
    // with no message.
    if (!g->isEditing())
        return false;
    // The checks and the total read what is typed, whichever key confirms it.
    g->updateRecord();
    // A received instalment is reversed first, never edited.
    if (g->state() == DataSetState::Edit && Campo(g, "RECEBIDO")->oldValue().toString() == QLatin1String("True")) {
        Prompt::warning(QStringLiteral("Parcela já marcada como RECEBIDA!\rNão é possível alterar!"));
        g->cancel();
        return false;
    }
    // A zero value leaves the row in edit for correction, unlike the received case.
    if (Dinheiro(g, "VALOR").inCents().isZero()) {
        Prompt::warning(QStringLiteral("O valor da parcela está ZERADO!\rCorrija o valor."));
        return false;
    }
    // The total is recomputed only when it differs. Example: VALOR 100, discount 10 and surcharge
    // 5 with VALORTOTAL 100 becomes 95.
    if (Dinheiro(g, "VALORTOTAL")
        != TotalDaParcela(Dinheiro(g, "VALOR"), Dinheiro(g, "VALORDESCONTO"), Dinheiro(g, "VALORACRESCIMO")))
        TotalizarParcela(*g);
    // An edited instalment keeps its number; a new one comes after the others.
    if (g->state() == DataSetState::Insert) {
        const QVariant idPedido = Campo(dm.tbPedido, "IDPEDIDO")->value();
        Campo(g, "IDPEDIDO")->setValue(idPedido);
        Campo(g, "PARCELA")->setValue(
            Sql::scalar(dm.zcFirebird(), QStringLiteral("SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ?"), {idPedido}).toInt() + 1);
    }
    g->post();
    return true;
}

bool ExcluirParcela(TdmZUV &dm)
{
    DataSet *g = dm.tbPagto;
    if (!g->active() || g->isEmpty())
        return false;
    // The received check reads the grid's current row, before any query.
    if (recebida(g)) {
        Prompt::error(QStringLiteral("Parcela já RECEBIDA!\rFaça o ESTORNO antes de excluí-la."));
        return false;
    }
    DataSet *p = dm.tbPedido;
    const QVariant idPedido = Campo(p, "IDPEDIDO")->value();
    const QSqlDatabase db = dm.zcFirebird();
    const QVariant idPagto = Campo(g, "IDPAGTO")->value();
    const QString comPagamento = QStringLiteral("Esta parcela tem valores já RECEBIDOS (saldo DEVEDOR)!\r"
                                                "Faça o ESTORNO antes de excluí-la.");
    // Checked before the question, and again inside the delete once the instalment row is locked.
    const auto pago = [&] { return ComPagamento(db, "IDPAGTO", idPagto); };
    if (pago()) {
        Prompt::error(comPagamento);
        return false;
    }
    if (!Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        return false;
    g->deleteRecordWith([&] {
        // Decided again in the delete's transaction: a payment taken meanwhile stops it.
        Sql::scalar(db, QStringLiteral("SELECT IDPAGTO FROM PAGTOS WHERE IDPAGTO = ? WITH LOCK"), {idPagto});
        if (pago())
            throw ZuvError(comPagamento);
        // After the delete, the order's received mark is cleared only when no instalment remains.
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = 'False' WHERE IDPEDIDO = ? AND RECEBIDO = 'True' "
                                     "AND NOT EXISTS (SELECT 1 FROM PAGTOS WHERE IDPEDIDO = ?)"),
                  {idPedido, idPedido});
    });
    // An order still being edited is not refreshed, so what is typed in it stays.
    if (!p->isEditing())
        p->refresh();
    return true;
}

bool ApagarParcelas(TdmZUV &dm)
{
    DataSet *g = dm.tbPagto;
    if (!g->active() || g->isEmpty()) {
        Prompt::error(QStringLiteral("Não existem parcelas para apagar!"));
        return false;
    }
    const Sessao &s = SessaoAtual();
    // The administrator check applies only when a session is logged in.
    if (s.logado() && !s.IsAdmin) {
        Prompt::warning(QStringLiteral("Somente usuário ADMINISTRADOR pode acessar esta opção!"));
        return false;
    }
    DataSet *p = dm.tbPedido;
    const QVariant idPedido = Campo(p, "IDPEDIDO")->value();
    const QSqlDatabase db = dm.zcFirebird();
    // Reversed first, as "Excluir" asks.
    const QString recusa = QStringLiteral("Existem parcelas já RECEBIDAS ou com valores RECEBIDOS (saldo DEVEDOR)!\r"
                                          "Faça o ESTORNO antes de apagar as parcelas.");
    const auto pagas = [&] { return ComPagamento(db, "IDPEDIDO", idPedido); };
    if (pagas()) {
        Prompt::error(recusa);
        return false;
    }
    if (Prompt::ask(Prompt::Kind::Warning,
                    QStringLiteral("Esta opção irá apagar TODAS as parcelas de pagamentos!\rConfirma a exclusão?"),
                    Prompt::Yes | Prompt::No) != Prompt::Yes)
        return false;
    // Asked after the user's confirmation, so a refusal comes after the question.
    if (!Permissoes::PodeExcluir())
        return false;
    // Pending order edits are saved before the transaction and the refresh that follows.
    if (p->isEditing())
        p->post();
    // Decided again under the order's lock: a receipt taken meanwhile stops it.
    const bool apagadas = Sql::transacao(db, [&] {
        Sql::scalar(db, QStringLiteral("SELECT IDPEDIDO FROM PEDIDOS WHERE IDPEDIDO = ? WITH LOCK"), {idPedido});
        if (pagas())
            return false;
        Sql::exec(db, QStringLiteral("DELETE FROM PAGTOS WHERE IDPEDIDO = ?"), {idPedido});
        // With no instalments left, the order is no longer marked received.
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = 'False' WHERE IDPEDIDO = ? AND RECEBIDO = 'True'"),
                  {idPedido});
        return true;
    });
    // Both data sets are refreshed whether or not the delete went ahead, so the grid shows what is
    // stored.
    g->refresh();
    p->refresh();
    if (!apagadas)
        Prompt::error(recusa);
    return apagadas;
}

bool TotalizarParcelaClick(TdmZUV &dm)
{
    DataSet *g = dm.tbPagto;
    // An empty grid still allows totalling a row being inserted.
    if (!g->active() || (g->isEmpty() && !g->isEditing()))
        return false;
    if (recebida(g)) {
        Prompt::warning(QStringLiteral("Parcela já marcada como RECEBIDA!\rNão é possível alterar!"));
        return false;
    }
    TotalizarParcela(*g);
    // Posted at once, whereas TotalizarParcela alone leaves the row in edit.
    g->post();
    return true;
}

QColor CorDaParcela(Money valor, Money valorPago, const QDate &vencimento, const QDate &pagamento, bool recebido,
                    const QDate &hoje)
{
    // Checked in order, and the first match wins: paid above the value on or before the due date;
    // then overdue and not received; then received; otherwise white. A received instalment that is
    // past due therefore takes the received colour.
    if (valorPago.inCents() > valor.inCents() && vencimento.isValid() && pagamento.isValid() && vencimento >= pagamento)
        return QColor(0xE6, 0xF0, 0xFA);   // $00FAF0E6
    if (vencimento.isValid() && vencimento < hoje && !recebido)
        return QColor(0xFF, 0xD7, 0xE1);   // $00E1D7FF
    if (recebido)
        return QColor(0xE6, 0xF0, 0xE6);
    return QColor(Qt::white);
}

} // namespace Parcelas

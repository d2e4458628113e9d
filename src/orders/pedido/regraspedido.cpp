/*
 * Applies the order rules to the data module's current order (tbPedido) and its customer, items
 * and instalments: new-order defaults, totals, confirm checks, the paid-value refresh, deletion
 * and status colours. Most functions first move what is still only typed into the record
 * (updateRecord), so checks and totals read it, and then post. Confirmar and GravarPendente end
 * with AvisarParcelasDivergentes, which compares the stored total with the instalments in PAGTOS.
 * Deletion reads the receipts outside the transaction and asks its questions; inside the
 * transaction ConferirRecebimentos locks and reads them again before order, items, instalments and
 * chosen cash rows go. The order type Confirmar writes to the "zuv" INI file is the default
 * NovoPedido reads back.
 */
#include "orders/pedido/regraspedido.h"
#include "core/data/configrow.h"
#include "core/data/dmzuv.h"
#include "core/data/totalitens.h"
#include "core/data/livrocaixa.h"
#include "core/util/datasetroutines.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "core/util/dateroutines.h"
#include "ground/zuverror.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/movimentoestoque.h"
#include "orders/receber/permissoes.h"
#include "orders/receber/recebimento.h"
#include "ground/prompt.h"

namespace RegrasPedido {

namespace {

// Starts an edit only when none is open, so repeated calls leave the current edit and its typed
// values alone.
void emEdicao(DataSet *ds)
{
    if (!ds->isEditing())
        ds->edit();
}

// Case-insensitive equality, so a status stored as "processando" is still caught by the quote
// rule.
bool mesmoTexto(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Minutes 1 to 1399 set only a time: p = 90 at 23:00 gives 00:30 and the date stays unset. From
// 1401 the date moves by whole days, p / 1440, with the present time: 2880 gives two days ahead,
// 1401 gives today. 0, negatives and exactly 1400 leave both null, so NovoPedido writes neither
// field.
Entrega CalcularEntrega(int p, const QDateTime &agora)
{
    Entrega e;
    if (p >= 1 && p <= 1399) {
        e.hora = agora.time().addSecs(qint64(p) * 60);   // wraps past midnight
    } else if (p >= 1401) {
        e.data = agora.date().addDays(p / 1440);
        e.hora = agora.time();
    }
    return e;
}

bool NovoPedido(TdmZUV &dm, const QDateTime &agora)
{
    DataSet *cliente = dm.tbCadastro;
    DataSet *pedido = dm.tbPedido;
    // A blocked customer gets no order: nothing is inserted, posted or stamped.
    if (Campo(cliente, "SITUACAO")->asString() == QLatin1String("Bloqueado")) {
        Prompt::information(QStringLiteral("O Cliente está BLOQUEADO!\rDesmarque esta opção no Cadastro do Cliente."));
        return false;
    }
    try {
        // Runs before insert() so the current order's changed, unposted values are stored before
        // the new row takes its place.
        GravarPendente(dm);
        pedido->insert();
        const ConfigRow cfg(dm.tbConfig);
        const QDate hoje = agora.date();
        // MARCARPROCESSANDO in the settings row decides whether a new order starts as Processando
        // or Registrado.
        Campo(pedido, "STATUS")->setValue(cfg.sim(QStringLiteral("MARCARPROCESSANDO")) ? QStringLiteral("Processando")
                                                                                       : QStringLiteral("Registrado"));
        Campo(pedido, "RECEBIDO")->setValue(QStringLiteral("False"));
        for (const char *c : {"FORMAPAGAMENTO", "ENTREGAUF", "ENTREGACIDADE"})
            Campo(pedido, c)->setValue(QString());
        Campo(pedido, "SITUACAO")->setValue(QStringLiteral("Pedido registrado com sucesso no sistema"));
        Campo(pedido, "DATAPEDIDO")->setValue(hoje);
        Campo(pedido, "QUANTPARCELAS")->setValue(1);
        Campo(pedido, "PARCELASPAGAS")->setValue(0);

        // Only the parts CalcularEntrega set are written; an unset date or time leaves that field
        // as the insert left it.
        const Entrega entrega = CalcularEntrega(cfg.PrazoEntrega(), agora);
        if (entrega.data.isValid())
            Campo(pedido, "DATAENTREGA")->setValue(entrega.data);
        if (entrega.hora.isValid())
            Campo(pedido, "HORAENTREGA")->setValue(entrega.hora);

        // The type last confirmed (Confirmar writes TipoPedido) is the default; with none stored,
        // NORMAL.
        const QString tipo = LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("TipoPedido"));
        Campo(pedido, "TIPOPEDIDO")->setValue(tipo.isEmpty() ? Normal : tipo);
        // The default payment term in days, at least 1, is kept in QUANTIDADEITENS and sets the
        // billing date: a term of 0 or less becomes 1, billing the next day. Confirmar recomputes
        // DATACOBRANCA from these same two fields.
        const int prazo = cfg.PrazoPagtoPadrao() >= 1 ? cfg.PrazoPagtoPadrao() : 1;
        Campo(pedido, "QUANTIDADEITENS")->setValue(prazo);
        Campo(pedido, "DATACOBRANCA")->setValue(hoje.addDays(prazo));
        pedido->post();

        // The customer's last purchase is stamped only after the order post went through.
        cliente->edit();
        Campo(cliente, "ULTIMACOMPRA")->setValue(hoje);
        cliente->post();
    } catch (const OperationAborted &) {
        return false;
    }
    return true;
}

QString DescricaoDoMes(const QDate &dia)
{
    // The month's name from NomeMes in upper case, a "/", and the year as a number.
    return NomeMes(dia.month()).toUpper() + QLatin1Char('/') + QString::number(dia.year());
}

void SomarItens(DataSet *pedido, DataSet *itens)
{
    emEdicao(pedido);
    // An empty item set has no position to keep: 0 marks that and skips the restore below.
    const DataSet::Bookmark onde = itens->isEmpty() ? 0 : itens->bookmark();
    // Controls stay detached while SomaDosItens walks the rows; every exit, a throw included,
    // enables them again.
    itens->disableControls();
    Money soma;
    try {
        soma = SomaDosItens(*itens);
    } catch (...) {
        itens->enableControls();
        throw;
    }
    // Goes back to the item that was current only when its bookmark is still valid; otherwise the
    // dataset stays where the walk left it.
    if (onde && itens->bookmarkValid(onde))
        itens->gotoBookmark(onde);
    itens->enableControls();
    // Written into the edit opened at the start and not posted: the caller decides when to post.
    Campo(pedido, "VALORPEDIDO")->setValue(soma.toDouble());
}

void TotalizarItens(TdmZUV &dm)
{
    DataSet *p = dm.tbPedido;
    DataSet *itens = dm.tbItem;
    // What is still only typed into the order's controls lands first.
    if (p->isEditing())
        p->updateRecord();
    // The items other workstations added count too.
    if (itens->active() && !itens->isEditing())
        itens->refresh();
    SomarItens(p, itens);
}

Money TotalCalculado(const DataSet *pedido)
{
    // Surcharge plus subtotal minus discount in Money: 10,00 + 100,00 - 5,00 gives 105,00.
    return Dinheiro(pedido, "VALORACRESCIMO") + Dinheiro(pedido, "VALORPEDIDO") - Dinheiro(pedido, "VALORDESCONTO");
}

void TotalizarPedido(TdmZUV &dm)
{
    DataSet *p = dm.tbPedido;
    emEdicao(p);
    // What is still only typed counts (an "acréscimo" not yet left).
    p->updateRecord();
    // VALORTOTAL is recalculated from the three fields, whatever it held before.
    Campo(p, "VALORTOTAL")->setValue(TotalCalculado(p).toDouble());
    // The post stores the money as the items are stored.
    p->post();
}

std::optional<ParcelasDoPedido> ParcelasDivergentes(const QSqlDatabase &db, const QVariant &idPedido, Money total)
{
    // One query gives the instalment count, the sum of VALOR, and how many are received or carry
    // any paid value.
    const auto r = Sql::rows(db, QStringLiteral("SELECT COUNT(*), SUM(VALOR), SUM(CASE WHEN RECEBIDO = 'True' OR "
                                                "COALESCE(VALORPAGO, 0) > 0 THEN 1 ELSE 0 END) FROM PAGTOS WHERE IDPEDIDO = ?"),
                             {idPedido});
    // No instalments means nothing diverges, even with a non-zero total.
    if (r.isEmpty() || r.first().value(0).toInt() == 0)
        return std::nullopt;
    const Money soma = Money::fromDouble(r.first().value(1).toDouble());
    // Compared in whole cents, so float noise in the stored doubles does not count: 100,00 against
    // 99,99 differs by one cent and is reported, 100,00 against 100,00 is not.
    if (soma.inCents() == total.inCents())
        return std::nullopt;
    // recebidas is true when at least one instalment counted in the third column.
    return ParcelasDoPedido{soma, r.first().value(2).toInt() > 0};
}

QString MensagemParcelasDivergentes(Money total, Money parcelas, bool recebidas)
{
    const QString texto = QStringLiteral("O total do pedido (") + total.rounded(2).toCurrencyString()
                          + QStringLiteral(") não confere com a soma das parcelas (") + parcelas.rounded(2).toCurrencyString()
                          + QStringLiteral(").\r");
    // Nothing received: generating the instalments again is the whole remedy.
    if (!recebidas)
        return texto + QStringLiteral("Gere as parcelas novamente.");
    // Received instalments are never generated again.
    const Money diferenca = total.inCents() - parcelas.inCents();
    // Example: total 100,00 and instalments 90,00 give +10,00, an instalment to add; instalments
    // 120,00 give -20,00, the open ones to reduce by 20,00.
    if (diferenca.isPositive())
        return texto + QStringLiteral("Existem parcelas já RECEBIDAS: inclua uma parcela com a diferença (")
               + diferenca.toCurrencyString() + QStringLiteral(").");
    return texto + QStringLiteral("Existem parcelas já RECEBIDAS: reduza as parcelas em aberto em ")
           + (-diferenca).toCurrencyString() + QStringLiteral(" ou faça o ESTORNO antes de gerar novas parcelas.");
}

void AvisarParcelasDivergentes(TdmZUV &dm)
{
    DataSet *p = dm.tbPedido;
    // Skipped during an edit: the check reads the stored VALORTOTAL and PAGTOS, which an unposted
    // edit would not match.
    if (!TemLinha(p) || p->isEditing())
        return;
    const Money total = Dinheiro(p, "VALORTOTAL");
    // Uses the data module's Firebird connection; the warning appears only when
    // ParcelasDivergentes found a mismatch.
    if (const std::optional<ParcelasDoPedido> parcelas = ParcelasDivergentes(dm.zcFirebird(), Campo(p, "IDPEDIDO")->value(), total))
        Prompt::warning(MensagemParcelasDivergentes(total, parcelas->soma, parcelas->recebidas));
}

void GravarPendente(TdmZUV &dm)
{
    DataSet *p = dm.tbPedido;
    // Ending, the move drops it.
    if (!p->isEditing() || DataSet::discardPending())
        return;
    // Typed values go into the record first so modified() sees them.
    p->updateRecord();
    // Nothing changed: the move drops the edit, as it always did.
    if (!p->modified())
        return;
    // A refused post throws out of here; NovoPedido catches OperationAborted and gives up the new
    // order.
    p->post();
    AvisarParcelasDivergentes(dm);
}

bool StatusPermitido(const QString &tipoPedido, const QString &status)
{
    // Only ORÇAMENTO has restricted statuses; every status passes for NORMAL and OUTROS. The type
    // is compared exactly, the status without regard to case.
    if (tipoPedido != Orcamento)
        return true;
    for (const char *s : {"Processando", "Entregue", "Finalizado"})
        if (mesmoTexto(status, QLatin1String(s)))
            return false;
    return true;
}

QString MensagemStatusOrcamento(const QString &status)
{
    return QStringLiteral("Não é possível utilizar este status (") + status.toUpper()
           + QStringLiteral(") para um pedido do tipo ORÇAMENTO.") + QStringLiteral("\r") + QStringLiteral("\r")
           + QStringLiteral("Altere o tipo de pedido ou o Status = REGISTRADO!");
}

// The order matters: typed values are taken in; type, status and the quote rule are checked; a
// received order whose values would change is refused; totals are brought up to date; instalments
// and paid value are filled; then one post, the customer stamp and the remembered choices. Every
// refusal returns before anything is posted.
Recusa Confirmar(TdmZUV &dm, const std::function<void()> &gerarParcelas)
{
    DataSet *p = dm.tbPedido;
    // The checks and totals read what the user typed, whichever key confirms it.
    if (p->isEditing())
        p->updateRecord();
    const QString tipo = Campo(p, "TIPOPEDIDO")->asString();
    // Any type other than the three constants, empty included, is refused.
    if (tipo != Orcamento && tipo != Normal && tipo != Outros) {
        Prompt::warning(QStringLiteral("Selecione o tipo de pedido!"));
        return Recusa::TipoPedido;
    }
    const QString status = Campo(p, "STATUS")->asString();
    if (status.isEmpty()) {
        Prompt::warning(QStringLiteral("Informe o Status do pedido!"));
        return Recusa::Status;
    }
    if (!StatusPermitido(tipo, status)) {
        Prompt::error(MensagemStatusOrcamento(status));
        return Recusa::StatusOrcamento;
    }
    // A received order keeps the total it was received for.
    if (Campo(p, "RECEBIDO")->asString() == QLatin1String("True") && MudaValoresDoPedido(*p)) {
        Prompt::warning(QStringLiteral("Pedido já marcado como RECEBIDO!\rNão é possível alterar!"));
        return Recusa::Recebido;
    }
    // A received order keeps its total: neither re-total below runs for it.
    const bool recebido = Campo(p, "RECEBIDO")->asString() == QLatin1String("True");
    // A zero total is computed and posted first, so the steps below see a value.
    if (!recebido && Dinheiro(p, "VALORTOTAL").isZero())
        TotalizarPedido(dm);
    // Only non-quote orders in Registrado are offered the move to Processando; answering No keeps
    // the status.
    if (status == QLatin1String("Registrado") && tipo != Orcamento
        && Prompt::question(QStringLiteral("O pedido já está em PROCESSAMENTO?\r\rEfetuar a mudança: REGISTRADO -> PROCESSANDO ?"))) {
        emEdicao(p);
        Campo(p, "STATUS")->setValue(QStringLiteral("Processando"));
    }
    emEdicao(p);
    // Billing date = order date + QUANTIDADEITENS days (a term of 30 bills 30 days after the
    // order), recomputed on every confirm.
    Campo(p, "DATACOBRANCA")->setValue(Campo(p, "DATAPEDIDO")->asDate().addDays(Campo(p, "QUANTIDADEITENS")->asInteger()));
    // A total that no longer equals surcharge + subtotal - discount is computed and posted again.
    if (!recebido && TotalCalculado(dm.tbPedido) != Dinheiro(p, "VALORTOTAL"))
        TotalizarPedido(dm);

    // Read before the post further down.
    const bool inserindo = p->state() == DataSetState::Insert;
    // An order received or paid in part takes no instalments by itself.
    if (ConfigRow(dm.tbConfig).sim(QStringLiteral("GERARPARCELASAUTO")) && dm.tbPagto->isEmpty()
        && Dinheiro(p, "VALORTOTAL").inCents().isPositive() && !recebido && !Dinheiro(p, "VALORPAGO").inCents().isPositive()
        && gerarParcelas)
        gerarParcelas();
    // A paid value still zero while instalments exist is filled from the sum of their paid values;
    // a null or zero sum leaves it at zero.
    if (Dinheiro(p, "VALORPAGO").isZero() && !dm.tbPagto->isEmpty()) {
        const Money pago = Money::fromDouble(
            Sql::scalar(dm.zcFirebird(), QStringLiteral("SELECT SUM(VALORPAGO) AS VLR_PAGO FROM PAGTOS WHERE IDPEDIDO = ?"),
                        {Campo(p, "IDPEDIDO")->value()})
                .toDouble());
        if (pago.isPositive()) {
            emEdicao(p);
            Campo(p, "VALORPAGO")->setValue(pago.toDouble());
        }
    }
    // One post stores everything set above.
    if (p->isEditing())
        p->post();
    // Only a new order stamps the customer's last purchase here.
    if (inserindo) {
        dm.tbCadastro->edit();
        Campo(dm.tbCadastro, "ULTIMACOMPRA")->setValue(QDate::currentDate());
        dm.tbCadastro->post();
    }
    const QString endereco = Campo(p, "ENDERECOTIPO")->asString();
    // Only the two known address types are remembered; the order type always is, as NovoPedido's
    // next default.
    if (endereco == QLatin1String("mesmo") || endereco == QLatin1String("outro"))
        GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("TipoEndereco"), endereco);
    GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("TipoPedido"), Campo(p, "TIPOPEDIDO")->asString());
    // Instalments made before the total last changed no longer pay it.
    AvisarParcelasDivergentes(dm);
    return Recusa::Nenhuma;
}

void AtualizarValorPago(TdmZUV &dm)
{
    DataSet *p = dm.tbPedido;
    // Runs only for a non-empty order whose paid value is zero and that has instalments; a paid
    // value already recorded is kept.
    if (p->isEmpty() || !Dinheiro(p, "VALORPAGO").isZero() || dm.tbPagto->isEmpty())
        return;
    const QSqlDatabase db = p->database();
    // Refused, what was typed stays for "Atualizar" to write again; an edit
    // started here goes.
    p->runRestoringOnFailure([&] {
        emEdicao(p);
        // Decided inside the post, on the total it stores: an "acréscimo" still
        // only typed is in it.
        p->postWith([&] {
            const QVariant id = Campo(p, "IDPEDIDO")->value();
            const Money total = GravarTotaisDoPedido(db, id).total;
            Money pago = Money::fromDouble(
                Sql::scalar(db, QStringLiteral("SELECT SUM(VALORPAGO) AS VLR_PAGO FROM PAGTOS WHERE IDPEDIDO = ?"), {id})
                    .toDouble());
            // When the instalments hold no paid value, the field's current value is written back
            // unchanged.
            if (!pago.isPositive())
                pago = Dinheiro(p, "VALORPAGO");
            // A cent short from rounding counts as paid in full.
            if (Recebimento::EmAberto(total, pago) == Money::fromCents(1))
                pago = total;
            // Stored in PEDIDOS by SQL inside the post and set in the field too, so the posted
            // record carries the same value.
            Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET VALORPAGO = ? WHERE IDPEDIDO = ?"), {pago.toDouble(), id});
            Campo(p, "VALORPAGO")->setValue(pago.toDouble());
        });
    });
}

bool PodeExcluir(TdmZUV &dm)
{
    // The items' delete guard is the data module's level check and nothing else.
    try {
        // With no guard set, deletion is allowed; a guard throwing OperationAborted refuses it,
        // and any other exception passes to the caller.
        if (dm.tbItem->beforeDelete)
            dm.tbItem->beforeDelete(*dm.tbItem);
    } catch (const OperationAborted &) {
        return false;
    }
    return true;
}

namespace {

// Also handed to Sql::RegistroAlterado by ConferirRecebimentos, next to the message.
const QString kLerRecebimento = QStringLiteral("SELECT RECEBIDO, VALORPAGO FROM PEDIDOS WHERE IDPEDIDO = ?");

// The questions are asked on what was read before the transaction: the delete
// goes on only while the order still holds that.
const QString kRecebidoNaOutra = QStringLiteral("Este pedido foi recebido, pago ou estornado em outra estação enquanto a "
                                                "exclusão era confirmada.\rNada foi excluído: confira e exclua novamente.");

// travar appends WITH LOCK so the read takes the order row's lock inside the caller's transaction.
// An order not found returns existe false with every other member at its default. avulso picks
// LivroCaixa::DoAvulso instead of DoPedido; the cash rows' ids go into caixa, and the whole lookup
// into *busca when one is passed.
Recebimentos lerRecebimentos(const QSqlDatabase &db, int idPedido, bool avulso, bool travar, LivroCaixa::Busca *busca)
{
    Recebimentos r;
    const QString sql = travar ? kLerRecebimento + QStringLiteral(" WITH LOCK") : kLerRecebimento;
    const auto linha = Sql::rows(db, sql, {idPedido});
    if (linha.isEmpty())
        return r;
    r.existe = true;
    r.recebido = linha.first().value(0).toString();
    r.pago = Money::fromDouble(linha.first().value(1).toDouble());
    r.pagoParcelas = Money::fromDouble(
        Sql::scalar(db, QStringLiteral("SELECT SUM(VALORPAGO) FROM PAGTOS WHERE IDPEDIDO = ?"), {idPedido}).toDouble());
    const LivroCaixa::Busca achada = avulso ? LivroCaixa::DoAvulso(db, idPedido) : LivroCaixa::DoPedido(db, idPedido);
    for (const LivroCaixa::Linha &l : achada.linhas)
        r.caixa << l.idCaixa;
    if (busca)
        *busca = achada;
    return r;
}

} // namespace

bool Recebimentos::algumRecebimento() const
{
    // Any one of three counts: the RECEBIDO flag, a positive paid value on the order, or one on
    // its instalments.
    return recebido == QLatin1String("True") || pago.isPositive() || pagoParcelas.isPositive();
}

Recebimentos LerRecebimentos(const QSqlDatabase &db, int idPedido, bool avulso, LivroCaixa::Busca *busca)
{
    return lerRecebimentos(db, idPedido, avulso, false, busca);
}

void ConferirRecebimentos(const QSqlDatabase &db, int idPedido, bool avulso, const Recebimentos &vistos)
{
    // Receipts and reversals take the order's lock first: under it no cash row or
    // paid value of the order changes.
    const Recebimentos agora = lerRecebimentos(db, idPedido, avulso, true, nullptr);
    // An order deleted since the questions throws with the query alone.
    if (!agora.existe)
        throw Sql::RegistroAlterado(kLerRecebimento);
    // Compared with the defaulted ==, so a changed flag, paid value, instalment sum or list of
    // cash-row ids (their order included) all count as a change.
    if (agora != vistos)
        throw Sql::RegistroAlterado(kRecebidoNaOutra, kLerRecebimento);
}

QList<LivroCaixa::Linha> LancamentosParaExcluir(TdmZUV &dm, const LivroCaixa::Busca &busca, bool &recusado)
{
    QList<LivroCaixa::Linha> escolhidas;
    // No cash rows found: a warning, nothing chosen and recusado untouched, so the delete goes on
    // without touching the cash book.
    if (!busca.encontrada()) {
        Prompt::warning(QStringLiteral("Lançamento não encontrado no caixa!\rVerifique e apague o(s) lançamento(s) manualmente."));
        return escolhidas;
    }
    // Oldest first, as they were posted.
    for (auto it = busca.linhas.crbegin(); it != busca.linhas.crend(); ++it) {
        const QString texto = QStringLiteral("LANÇAMENTO NO CAIXA:\rNº docto.:  ") + it->numDocto + QStringLiteral("\r")
                              + QStringLiteral("Data lançamento:  ") + it->dataLancamento.toString(QStringLiteral("dd/MM/yyyy"))
                              + QStringLiteral("\r") + QStringLiteral("Valor:  ") + it->credito.toCurrencyString()
                              + QStringLiteral("\r") + QStringLiteral("\r")
                              + QStringLiteral("Confirma a exclusão do lançamento no caixa?");
        // Each row is asked separately; answering No keeps that row in the cash book.
        if (Prompt::question(texto))
            escolhidas << *it;
    }
    // Removing a cash row is a reversal: without that right nothing is deleted.
    if (!escolhidas.isEmpty() && !Permissoes::PodeEstornar(dm)) {
        recusado = true;
        escolhidas.clear();
    }
    return escolhidas;
}

bool ExcluirPedido(TdmZUV &dm)
{
    DataSet *p = dm.tbPedido;
    if (!p->active() || p->isEmpty())
        return false;
    // Any answer but Yes stops before anything is read or deleted.
    if (Prompt::ask(Prompt::Kind::Warning,
                    QStringLiteral("Esta opção irá excluir TODO o pedido e seus itens!\r\rConfirma a exclusão do registro?"),
                    Prompt::Yes | Prompt::No) != Prompt::Yes)
        return false;
    // The data module's delete guard can refuse before the order is read again.
    if (!PodeExcluir(dm))
        return false;
    // A pending edit is cancelled, not written, before the order is read again.
    if (p->isEditing())
        p->cancel();
    const QSqlDatabase db = dm.zcFirebird();
    const int id = Campo(p, "IDPEDIDO")->asInteger();
    // The row deleted is the row as it is now (its delete checks it was not changed since).
    if (!LerDeNovo(p, id))
        return false;
    // Asked on the order as it is now, not as the window last read it.
    LivroCaixa::Busca busca;
    const Recebimentos vistos = LerRecebimentos(db, id, false, &busca);
    QList<LivroCaixa::Linha> caixa;
    bool recusado = false;
    // Cash rows are asked about only when something was received or paid.
    if (vistos.algumRecebimento())
        caixa = LancamentosParaExcluir(dm, busca, recusado);
    if (recusado)
        return false;

    // Asked only when the order has items; the answer decides whether RetornarItens runs inside
    // the transaction.
    const bool retornar = !dm.tbItem->isEmpty() && Prompt::question(QStringLiteral("Retornar itens controlados para o estoque?"));
    // The order, its items, instalments, chosen cash rows and stock: all or none;
    // an order already deleted elsewhere gives nothing back.
    if (!ItensPedido::Gravar(p, dm.tbItem, [&] {
            // The receipts are checked first inside the transaction, so a change since the
            // questions aborts before any row is deleted.
            Sql::transacao(db, [&] {
                ConferirRecebimentos(db, id, false, vistos);
                p->deleteRecordWith([&] {
                    // Stock goes back before the item rows are deleted, because RetornarItens
                    // reads them.
                    if (retornar)
                        RetornarItens(db, id);
                    LivroCaixa::Excluir(db, caixa);
                    Sql::exec(db, QStringLiteral("DELETE FROM ITENSPEDIDO WHERE IDPEDIDO = ?"), {id});
                    Sql::exec(db, QStringLiteral("DELETE FROM PAGTOS WHERE IDPEDIDO = ?"), {id});
                });
            });
        })) {
        // When Gravar answers false, the instalments are read again and the function answers
        // false.
        if (dm.tbPagto->active())
            dm.tbPagto->refresh();
        return false;
    }
    // After a delete every related dataset that is open is read again: items, instalments, stock
    // and raw material.
    for (DataSet *ds : {dm.tbItem, dm.tbPagto, dm.tbEstoque, dm.tbMateriaPrima})
        if (ds->active())
            ds->refresh();
    return true;
}

void RetornarItens(const QSqlDatabase &db, const QVariant &idPedido)
{
    // WITH LOCK keeps these rows as read until the same transaction deletes them, so the
    // quantities returned are the ones deleted.
    const auto itens = Sql::rows(db, QStringLiteral("SELECT CODIGOPRODUTO, QUANTIDADE FROM ITENSPEDIDO WHERE IDPEDIDO = ? WITH LOCK"),
                                 {idPedido});
    MovimentoEstoque estoque(db);
    // Each item row returns its quantity to the product found by its code; two rows of one product
    // return twice.
    for (const QVariantList &i : itens)
        estoque.Retornar(estoque.ProdutoPorCodigo(i.value(0).toString()), i.value(1).toDouble());
}

bool LerDeNovo(DataSet *pedidos, int idPedido)
{
    // True only when, after the refresh, the current row is still idPedido; otherwise the default
    // changed-record message is shown.
    pedidos->refresh();
    if (TemLinha(pedidos) && Campo(pedidos, "IDPEDIDO")->asInteger() == idPedido)
        return true;
    Prompt::warning(Sql::RegistroAlterado().message());
    return false;
}

bool PedidoTravado(const QString &status, const QString &recebido)
{
    // Both compared exactly: "finalizado" or "true" in another case does not lock.
    return status == QLatin1String("Finalizado") && recebido == QLatin1String("True");
}

QColor CorDelphi(quint32 bgr)
{
    // The low byte becomes red, the next green, the third blue; the top byte is ignored, so
    // 0x000000FF gives (255, 0, 0).
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

CoresStatus CoresDoStatus(const QString &status)
{
    const QColor branco(Qt::white), preto(Qt::black), marrom(128, 0, 0), vermelho(Qt::red), azul(0, 0, 128);
    // Compared in upper case, so any spelling of a known status matches; unknown or empty falls
    // through to white, black and white.
    const QString s = status.toUpper();
    if (s == QLatin1String("PROCESSANDO"))
        return {CorDelphi(0x00DFFFFF), marrom, CorDelphi(0x00E6F0E6), false};
    // PENDENTE and CANCELADO share one set of colours.
    if (s == QLatin1String("PENDENTE") || s == QLatin1String("CANCELADO"))
        return {CorDelphi(0x00E8E8FF), vermelho, CorDelphi(0x00E1D7FF), false};
    if (s == QLatin1String("ENTREGUE"))
        return {CorDelphi(0x00FFFCF0), CorDelphi(0x00004000), branco, false};
    // Only FINALIZADO sets finalizado.
    if (s == QLatin1String("FINALIZADO"))
        return {CorDelphi(0x00E7FFE7), azul, CorDelphi(0x00D7D7D7), true};
    return {branco, preto, branco, false};
}

} // namespace RegrasPedido

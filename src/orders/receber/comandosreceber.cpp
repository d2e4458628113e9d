/*
 * Runs the receive, cash-book posting and reversal commands on the rows that the shared data
 * module dmZUV currently shows. Each command first checks that there is a current row and that no
 * data set it touches is being edited. It then hands the work to Recebimento, either through a
 * TTelaReceber window or a direct call. Afterwards it rereads the affected data sets and moves
 * back to the row by the id it saved before. An edit still pending is never thrown away by this
 * rereading.
 */
#include "orders/receber/comandosreceber.h"
#include "core/util/datasetroutines.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "orders/receber/aviso.h"
#include "orders/receber/permissoes.h"
#include "orders/receber/recebimento.h"
#include "orders/receber/telalernumero.h"
#include "orders/receber/telareceber.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QLineEdit>

namespace ComandosReceber {

namespace {

// Refreshes only the data sets that are active and not in edit, so an unsaved edit is never
// overwritten; inactive sets are skipped silently.
void atualizar(std::initializer_list<DataSet *> lista)
{
    for (DataSet *ds : lista)
        if (ds->active() && !ds->isEditing())
            ds->refresh();
}

// Stops at the first active data set in edit, so the user gets one warning however many are
// editing. Inactive sets and an empty list give true.
bool semEdicaoPendente(std::initializer_list<DataSet *> lista)
{
    for (DataSet *ds : lista)
        if (ds->active() && ds->isEditing()) {
            Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
            return false;
        }
    return true;
}

// With an edit pending (its own, or a detail's that only its own command may
// write) the current row alone takes what the database now holds and the edit stays.
void relerPedidos(DataSet *pedidos, std::initializer_list<DataSet *> detalhes)
{
    if (!pedidos->active())
        return;
    // The order counts as pending if it is editing itself or if any active detail is editing,
    // since refreshing the master would disturb those details.
    bool pendente = pedidos->isEditing();
    for (DataSet *d : detalhes)
        pendente = pendente || (d->active() && d->isEditing());
    if (!pendente) {
        pedidos->refresh();
        return;
    }
    // With no current order there is no row to reread, and a full refresh is avoided while an edit
    // is pending.
    if (!TemLinha(pedidos))
        return;
    // If the order was deleted meanwhile, value(0) gives an empty map, and so nothing is collected
    // for adoption below.
    const QVariantMap linha = Sql::records(pedidos->database(), QStringLiteral("SELECT * FROM PEDIDOS WHERE IDPEDIDO = ?"),
                                           {pedidos->fieldByName(QStringLiteral("IDPEDIDO"))->value()})
                                  .value(0);
    QVariantMap guardados;
    // Keeps only columns that match a stored field of the data set; columns with no field, or with
    // a field that is not stored, are dropped before adoption.
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
        if (const Field *f = pedidos->findField(it.key()); f && f->stored())
            guardados.insert(f->fieldName(), it.value());
    pedidos->adoptStoredValues(guardados);
}

} // namespace

bool SemEdicaoPendente()
{
    // Checks the order, its instalments and items, the counter sale and its items.
    return semEdicaoPendente({dmZUV->tbPedido, dmZUV->tbPagto, dmZUV->tbItem, dmZUV->tbPedidoAvulso, dmZUV->tbItemAvulso});
}

void AtualizarRecebidos()
{
    // Orders are reread with their items and instalments as details, then counter sales with their
    // items, and only last are the instalments refreshed, each step wrapped by
    // FieldDataLink::guarded.
    FieldDataLink::guarded([] { relerPedidos(dmZUV->tbPedido, {dmZUV->tbItem, dmZUV->tbPagto}); });
    FieldDataLink::guarded([] { relerPedidos(dmZUV->tbPedidoAvulso, {dmZUV->tbItemAvulso}); });
    FieldDataLink::guarded([] { atualizar({dmZUV->tbPagto}); });
}

void ReceberParcela(QWidget *pai, bool processando)
{
    // Needs a current instalment and no edit on the order, instalment or item before anything is
    // asked.
    if (!TemLinha(dmZUV->tbPagto) || !semEdicaoPendente({dmZUV->tbPedido, dmZUV->tbPagto, dmZUV->tbItem}))
        return;
    Recebimento::Verificacao v = Recebimento::VerificarParcela(*dmZUV);
    if (!v.ok)
        return;
    // The caller's flag replaces whatever the verification set.
    v.processando = processando;
    // Saved before the window because the rereading afterwards may move the cursor off this
    // instalment.
    const int id = dmZUV->tbPagto->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
    {
        // The inner block ends the window's life before the data sets are reread.
        TTelaReceber tela(Recebimento::ModoParcela, pai, {}, v);
        tela.exec();
    }
    AtualizarRecebidos();
    // The cursor is moved back only when no edit is pending on the instalments.
    if (!dmZUV->tbPagto->isEditing())
        dmZUV->tbPagto->locate(QStringLiteral("IDPAGTO"), id);
}

void ReceberPedidoAvulso(QWidget *pai)
{
    DataSet *a = dmZUV->tbPedidoAvulso;
    if (!TemLinha(a) || !semEdicaoPendente({a, dmZUV->tbItemAvulso}))
        return;
    // The id is saved first because the refresh may move the cursor; locate then returns to the
    // same sale before RECEBIDO is read.
    const int id = a->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
    // The refresh makes a receipt made at another workstation visible before the check below.
    a->refresh();
    a->locate(QStringLiteral("IDPEDIDO"), id);
    if (a->fieldByName(QStringLiteral("RECEBIDO"))->asString() == QLatin1String("True")) {
        Prompt::warning(QStringLiteral("Pedido já marcado como RECEBIDO."));
        return;
    }
    {
        TTelaReceber tela(Recebimento::ModoAvulso, pai);
        tela.exec();
    }
    AtualizarRecebidos();
    if (!a->isEditing())
        a->locate(QStringLiteral("IDPEDIDO"), id);
}

bool ReceberPedidoPorNumero(QWidget *pai, const QString &numero)
{
    const std::optional<QVariantMap> o = Recebimento::LocalizarPedidoNumeroReceber(*dmZUV, numero);
    if (!o)
        return false;
    // A row whose TIPOPEDIDO is exactly "AVULSO" is received as a counter sale by number; every
    // other type is received as an order by number.
    const Recebimento::Modo modo = o->value(QStringLiteral("TIPOPEDIDO")).toString() == QLatin1String("AVULSO")
                                       ? Recebimento::ModoAvulsoNumero : Recebimento::ModoPedidoNumero;
    {
        TTelaReceber tela(modo, pai, *o);
        tela.exec();
    }
    AtualizarRecebidos();
    // The shared number is reset only after a window was shown; a refused number leaves it as it
    // was.
    NumeroPedidoReceber = QStringLiteral("0");
    return true;
}

void AbrirLerNumero(QWidget *pai, const QString &inicial)
{
    // Every number confirmed in the prompt runs a receipt; whether that number was refused is not
    // passed back to the prompt.
    TTelaLerNumero prompt([pai](const QString &n) { ReceberPedidoPorNumero(pai, n); }, pai);
    if (!inicial.isEmpty())
        prompt.edtNumero->setText(inicial);
    prompt.exec();
}

void LancarPedido(QWidget *)
{
    DataSet *g = dmZUV->tbPagto;
    if (!TemLinha(g))
        return;
    // Only an instalment whose RECEBIDO is the text "True" can be posted.
    if (g->fieldByName(QStringLiteral("RECEBIDO"))->asString() != QLatin1String("True")) {
        Prompt::error(QStringLiteral("A parcela não foi recebido!"));
        return;
    }
    const Money valor = Money::fromDouble(g->fieldByName(QStringLiteral("VALORPAGO"))->asFloat());
    // The amount is checked in cents, so a value that rounds to zero cents is refused as zero.
    if (valor.inCents().isZero()) {
        Prompt::warning(QStringLiteral("O valor da parcela está ZERADO!\rCorrija o valor para efetuar o lançamento."));
        return;
    }
    if (!Permissoes::PodeGravar())
        return;
    const int id = g->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
    // The cash row is written either way; ja only says whether the instalment had already been
    // posted, and in that case the user is told after the write.
    const bool ja = Recebimento::LancarParcela(dmZUV->zcFirebird(), id, SessaoAtual().CurrentUser,
                                               [](const Recebimento::Auditoria &a) {
                                                   dmZUV->LancarLog(a.autor, a.acao, a.registro, a.tabela, a.id);
                                               });
    if (ja)
        Avisar(QStringLiteral("Pedido já lançado no caixa.<br/>Relançamento efetuado!"));
    // Refreshed only when not in edit, then moved back to the posted instalment.
    atualizar({g});
    g->locate(QStringLiteral("IDPAGTO"), id);
}

void EstornarRecebimento(QWidget *)
{
    DataSet *g = dmZUV->tbPagto;
    // The instalment reversed is the one selected, as it is stored.
    if (!TemLinha(g) || !semEdicaoPendente({dmZUV->tbPedido, g, dmZUV->tbItem}))
        return;
    const int id = g->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
    // The data sets are reread and the cursor moved back only when the reversal went through.
    if (Recebimento::EstornarParcela(*dmZUV, id)) {
        atualizar({dmZUV->tbPedido, g});
        g->locate(QStringLiteral("IDPAGTO"), id);
    }
}

void EstornarPedidoAvulso(QWidget *)
{
    DataSet *a = dmZUV->tbPedidoAvulso;
    if (!TemLinha(a) || !semEdicaoPendente({a, dmZUV->tbItemAvulso}))
        return;
    const int id = a->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
    if (Recebimento::EstornarAvulso(*dmZUV, id)) {
        a->refresh();
        a->locate(QStringLiteral("IDPEDIDO"), id);
    }
}

} // namespace ComandosReceber

/*
 * Business rules for the counter sale held in dm's tbPedidoAvulso and tbItemAvulso: opening a
 * sale, adding and removing items, totalling, confirming and deleting the sale, plus the locked
 * and balance-due tests. Changes to items and the sale's delete go through ItensPedido::Gravar,
 * with the database work placed inside postWith or deleteRecordWith so the row and its stock or
 * cash entries change together. After a write that moved stock or changed a price, the stock
 * tables are refreshed, and after item changes the sale is totalled again. The prompts are shown
 * here, so a false return means the user declined or a check refused.
 */
#include "orders/vendadireta/vendadireta.h"
#include "core/data/dmzuv.h"
#include "core/data/livrocaixa.h"
#include "core/util/datasetroutines.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/zuverror.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/movimentoestoque.h"
#include "orders/pedido/regraspedido.h"
#include "orders/receber/permissoes.h"
#include "orders/receber/recebimento.h"
#include "ground/prompt.h"

namespace VendaDireta {

namespace {


// This skips closed tables and tables holding an unsaved edit.
void atualizarEstoque(TdmZUV &dm)
{
    for (DataSet *ds : {dm.tbEstoque, dm.tbMateriaPrima})
        if (ds->active() && !ds->isEditing())
            ds->refresh();
}

} // namespace

// Opens both tables if needed, then inserts and saves a new sale. OperationAborted during the
// insert cancels the pending row and returns false.
bool AbrirVenda(TdmZUV &dm)
{
    DataSet *v = dm.tbPedidoAvulso;
    for (DataSet *ds : {v, dm.tbItemAvulso})
        if (!ds->active())
            ds->open();
    // The question is asked only when the current sale is saved, meaning not a pending insert, and
    // has no items. Answering No keeps that sale and adds no new one.
    if (TemLinha(v) && v->state() != DataSetState::Insert && TemLinha(dm.tbItemAvulso) == false
        && !Prompt::question(QStringLiteral("Não existem itens cadastrados para o pedido atual.\rDeseja incluir novo pedido?")))
        return false;
    // A pending edit on the current sale is saved before insert moves away from it.
    if (v->isEditing())
        v->post();
    try {
        v->insert();
        // Today's date goes into both the order date and the billing date. A new sale is one
        // instalment with none paid, for "Consumidor Final".
        const QDate hoje = QDate::currentDate();
        Campo(v, "DATAPEDIDO")->setValue(hoje);
        Campo(v, "DATACOBRANCA")->setValue(hoje);
        Campo(v, "TIPOPEDIDO")->setValue(QStringLiteral("AVULSO"));
        Campo(v, "DESTINATARIO")->setValue(QStringLiteral("Consumidor Final"));
        Campo(v, "QUANTPARCELAS")->setValue(1);
        Campo(v, "PARCELASPAGAS")->setValue(0);
        v->post();
    } catch (const OperationAborted &) {
        if (v->isEditing())
            v->cancel();
        return false;
    }
    return true;
}

bool PodeIncluir(TdmZUV &dm, bool haVenda)
{
    DataSet *v = dm.tbPedidoAvulso;
    if (!haVenda || !TemLinha(v)) {
        Prompt::error(QStringLiteral("Insira um novo pedido antes de incluir os itens!"));
        return false;
    }
    // RecusaDoPedido judges the sale by its RECEBIDO and STATUS fields. An empty text means the
    // item may be added.
    const QString recusa = ItensPedido::RecusaDoPedido(ItensPedido::Mudanca::Incluir, Campo(v, "RECEBIDO")->asString(),
                                                       Campo(v, "STATUS")->asString());
    if (!recusa.isEmpty()) {
        Prompt::warning(recusa);
        return false;
    }
    return true;
}

bool IncluirItem(TdmZUV &dm, bool haVenda, const QString &digitado, double quantidade, std::optional<Money> valorUnitario)
{
    if (!PodeIncluir(dm, haVenda))
        return false;
    DataSet *produtos = dm.tbEstoque;
    const ItensPedido::CodigoDigitado codigo = ItensPedido::ClassificarCodigo(digitado);
    // The product must be found, and the field that matches its code type must equal the typed
    // text. A barcode is compared with CODIGOBARRAS and any other code with CODIGO.
    if (!ItensPedido::LocalizarProduto(produtos, codigo) || Campo(produtos, codigo.barras ? "CODIGOBARRAS" : "CODIGO")->asString() != codigo.texto) {
        Prompt::error(codigo.barras ? QStringLiteral("Código de barras do produto inválido ou diferente do selecionado!")
                                    : QStringLiteral("Código do produto inválido ou diferente do selecionado!"));
        return false;
    }

    // The list only names the product: its price, its stock and whether it is
    // controlled are read inside the item's transaction.
    DataSet *v = dm.tbPedidoAvulso;
    DataSet *itens = dm.tbItemAvulso;
    const int idEstoque = Campo(produtos, "IDESTOQUE")->asInteger();
    const Money precoDaLista = Dinheiro(produtos, "VALORVENDA");
    const QSqlDatabase db = dm.zcFirebird();
    bool controlado = false;
    bool precoMudou = false;
    const bool gravou = ItensPedido::GravarConferindoEstoque(
        [&](const ItensPedido::ConferirEstoque &conferir) {
            return ItensPedido::Gravar(v, itens, [&] {
                if (v->isEditing())
                    v->post();
                itens->insert();
                Campo(itens, "IDPEDIDO")->setValue(Campo(v, "IDPEDIDO")->value());
                Campo(itens, "CODIGOPRODUTO")->setValue(Campo(produtos, "CODIGO")->value());
                Campo(itens, "IDESTOQUE")->setValue(idEstoque);
                Campo(itens, "DESCRICAO")->setValue(Campo(produtos, "DESCRICAOPRODUTO")->value());
                Campo(itens, "UNIDADE")->setValue(Campo(produtos, "UNIDADEVENDA")->value());
                Campo(itens, "QUANTIDADE")->setValue(quantidade);
                // A typed price is kept. Otherwise the list price is only provisional until the
                // database price is read below.
                Campo(itens, "VALORUNITARIO")->setValue(valorUnitario.value_or(precoDaLista).toDouble());
                // The item and the stock it takes, into a sale still open: all or nothing.
                itens->postWith([&] {
                    ItensPedido::ConferirPedido(db, Campo(itens, "IDPEDIDO")->value(), ItensPedido::Mudanca::Incluir);
                    MovimentoEstoque estoque(db);
                    const MovimentoEstoque::Produto p = estoque.LerParaVenda(idEstoque);
                    if (!p.existe)
                        throw Sql::RegistroAlterado();   // removed at another workstation
                    controlado = p.controlado;
                    if (controlado)
                        conferir(p.estoque, p.minimo);
                    const Money preco = Money::fromDouble(p.valorVenda);
                    precoMudou = preco != precoDaLista;
                    // For example, with a list price of 10,00, a current price of 12,00 and no
                    // typed price, the stored item and the row both become 12,00. precoMudou is
                    // then true, so the stock tables are refreshed afterwards.
                    if (!valorUnitario && Dinheiro(itens, "VALORUNITARIO") != preco) {
                        Sql::exec(db, QStringLiteral("UPDATE ITENSPEDIDO SET VALORUNITARIO = ? WHERE IDITEM = ?"),
                                  {preco.toDouble(), Campo(itens, "IDITEM")->value()});
                        Campo(itens, "VALORUNITARIO")->setValue(preco.toDouble());
                    }
                    // Stock is taken out only for controlled products. The stock check through
                    // conferir happens before this.
                    if (controlado)
                        estoque.Baixar(idEstoque, quantidade);
                });
            });
        },
        [](double atual, double minimo) { return ItensPedido::ConfirmarEstoqueMinimo(atual, minimo, true); });
    if (!gravou)
        return false;
    if (controlado || precoMudou)
        atualizarEstoque(dm);
    TotalizarVenda(dm);
    return true;
}

// The checks run in order: an item row exists, delete permission, the sale's refusal and then the
// user's confirmation. Any of them returning no stops before anything is written.
bool ExcluirItem(TdmZUV &dm)
{
    DataSet *itens = dm.tbItemAvulso;
    if (!TemLinha(itens))
        return false;
    if (!Permissoes::PodeExcluir())
        return false;
    const QString recusa = ItensPedido::RecusaDoPedido(ItensPedido::Mudanca::ExcluirBalcao,
                                                       Campo(dm.tbPedidoAvulso, "RECEBIDO")->asString(), QString());
    if (!recusa.isEmpty()) {
        Prompt::warning(recusa);
        return false;
    }
    if (!Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        return false;
    // The sale id, code and quantity are read before the delete, because the row is gone once it
    // is deleted.
    const QVariant idVenda = Campo(itens, "IDPEDIDO")->value();
    const QString codigo = Campo(itens, "CODIGOPRODUTO")->asString();
    const double quantidade = Campo(itens, "QUANTIDADE")->asFloat();
    const QSqlDatabase db = dm.zcFirebird();
    // The delete finds the row only with the quantity and product read here, in a
    // sale still open; a refused delete gives nothing back.
    bool voltou = false;
    if (!ItensPedido::Gravar(dm.tbPedidoAvulso, itens, [&] {
            itens->deleteRecordWith([&] {
                ItensPedido::ConferirPedido(db, idVenda, ItensPedido::Mudanca::ExcluirBalcao);
                MovimentoEstoque e(db);
                // The stock is refreshed afterwards only when Retornar reports that stock came
                // back.
                voltou = e.Retornar(e.ProdutoPorCodigo(codigo), quantidade);
            });
        }))
        return false;
    if (voltou)
        atualizarEstoque(dm);
    TotalizarVenda(dm);
    return true;
}

// The item sums are written first, then VALORTOTAL from TotalCalculado, then the sale is saved. A
// table with no row is left untouched.
void TotalizarVenda(TdmZUV &dm)
{
    DataSet *v = dm.tbPedidoAvulso;
    if (!TemLinha(v))
        return;
    RegrasPedido::SomarItens(v, dm.tbItemAvulso);
    Campo(v, "VALORTOTAL")->setValue(RegrasPedido::TotalCalculado(v).toDouble());
    v->post();
}

void ConfirmarVenda(TdmZUV &dm)
{
    DataSet *v = dm.tbPedidoAvulso;
    if (v->isEditing())
        v->post();
    if (!TemLinha(v))
        return;
    // The sale is totalled again when its total is zero or differs from the calculated one. The
    // log then records the total as "###,##0.00" and the date as dd/MM/yyyy.
    if (Dinheiro(v, "VALORTOTAL").isZero() || Dinheiro(v, "VALORTOTAL") != RegrasPedido::TotalCalculado(v))
        TotalizarVenda(dm);
    dm.LancarLog(SessaoAtual().CurrentUser, QStringLiteral("confirmar"),
                 Dinheiro(v, "VALORTOTAL").format(u"###,##0.00") + QStringLiteral(" - ")
                     + Campo(v, "DATAPEDIDO")->asDate().toString(QStringLiteral("dd/MM/yyyy")),
                 QStringLiteral("pedido"), Campo(v, "IDPEDIDO")->asInteger());
}

bool ExcluirVenda(TdmZUV &dm)
{
    DataSet *v = dm.tbPedidoAvulso;
    if (!TemLinha(v))
        return false;
    if (!Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        return false;
    if (!Permissoes::PodeExcluir())
        return false;
    // A pending edit is discarded, not saved, before the sale is read again.
    if (v->isEditing())
        v->cancel();
    const int id = Campo(v, "IDPEDIDO")->asInteger();
    // The row deleted is the row as it is now (its delete checks it was not changed since).
    if (!RegrasPedido::LerDeNovo(v, id))
        return false;
    const QSqlDatabase db = dm.zcFirebird();
    // Asked on the sale as it is now: a part payment taken elsewhere has its cash row too.
    LivroCaixa::Busca busca;
    const RegrasPedido::Recebimentos vistos = RegrasPedido::LerRecebimentos(db, id, true, &busca);
    QList<LivroCaixa::Linha> caixa;
    bool recusado = false;
    // Cash-book rows are gathered only when the sale has some receipt. A refusal while gathering
    // them stops the delete.
    if (vistos.algumRecebimento())
        caixa = RegrasPedido::LancamentosParaExcluir(dm, busca, recusado);
    if (recusado)
        return false;
    const bool temItens = TemLinha(dm.tbItemAvulso);
    // The return-to-stock question is asked only when the sale has items.
    const bool retornar = temItens && Prompt::question(QStringLiteral("Retornar itens controlados para o estoque?"));
    if (!ItensPedido::Gravar(v, dm.tbItemAvulso, [&] {
            Sql::transacao(db, [&] {
                // Inside one transaction, the receipts are first checked against the ones read
                // above. Then the sale row is deleted, the items are returned if asked, the items
                // are removed and the cash rows are deleted.
                RegrasPedido::ConferirRecebimentos(db, id, true, vistos);
                v->deleteRecordWith([&] {
                    if (retornar)
                        RegrasPedido::RetornarItens(db, id);
                    Sql::exec(db, QStringLiteral("DELETE FROM ITENSPEDIDO WHERE IDPEDIDO = ?"), {id});
                    LivroCaixa::Excluir(db, caixa);
                });
            });
        }))
        return false;
    // The item table is refreshed so the grid no longer shows the deleted sale's items.
    if (dm.tbItemAvulso->active())
        dm.tbItemAvulso->refresh();
    if (retornar)
        atualizarEstoque(dm);
    return true;
}

bool VendaTravada(const QString &recebido, Money total, Money pago)
{
    // A sale is locked only when RECEBIDO is "True" and EmAberto gives zero or less.
    return recebido == QLatin1String("True") && !Recebimento::EmAberto(total, pago).isPositive();
}

QString TextoFalta(Money total, Money pago)
{
    const Money falta = Recebimento::EmAberto(total, pago);
    // A balance appears only when something is still open and the amount paid is not zero in
    // cents. Otherwise the empty string is returned, including when nothing has been paid.
    if (falta.isPositive() && !pago.inCents().isZero())
        return QStringLiteral("(") + falta.format(u"#,##0.00") + QStringLiteral(")");
    return QString();
}

} // namespace VendaDireta

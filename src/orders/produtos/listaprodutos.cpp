/*
 * Adds the selected stock product to an order or counter sale. IncluirItemSelecionado checks the
 * typed code against tbEstoque's current row and saves pending product edits. It then inserts and
 * fills the item and posts it together with the order check, the stock withdrawal and the
 * last-sale stamp, all through ItensPedido's recording helpers, with the minimum-stock question
 * passed in. Afterwards it refreshes the stock lists, re-sums the target order and answers the
 * item's value.
 */
#include "orders/produtos/listaprodutos.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/zuverror.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/movimentoestoque.h"
#include "orders/pedido/regraspedido.h"
#include "orders/produtos/calculadoram2.h"
#include "ground/prompt.h"

#include <QDate>
#include <cmath>

namespace ListaProdutos {

namespace {

Field *campo(const DataSet *ds, const char *nome)
{
    return ds->fieldByName(QLatin1String(nome));
}

bool verdadeiro(const DataSet *ds, const char *nome)
{
    // Only the exact text "True" counts; any other text reads as false.
    return campo(ds, nome)->asString() == QLatin1String("True");
}

QString simNao(const DataSet *ds, const char *nome)
{
    // Normalises the flag to "True" or "False" for the item's copy.
    return verdadeiro(ds, nome) ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

Alvo AlvoPara(TdmZUV &dm, int tipoPedido)
{
    // Example: type 2 writes into tbPedidoAvulso and tbItemAvulso; any other value, 0 included,
    // writes into tbPedido and tbItem.
    if (tipoPedido == 2)
        return {dm.tbPedidoAvulso, dm.tbItemAvulso};
    return {dm.tbPedido, dm.tbItem};
}

Money PrecoDoProduto(const DataSet &produtos, bool atacado)
{
    const Money atacadoValor = Money::fromDouble(campo(&produtos, "PRECOATACADO")->asFloat());
    // Example: with wholesale asked and PRECOATACADO 0, the price falls back to VALORVENDA; with
    // PRECOATACADO 8.00 it answers 8.00.
    if (atacado && atacadoValor.isPositive())
        return atacadoValor;
    return Money::fromDouble(campo(&produtos, "VALORVENDA")->asFloat());
}

QString TextoMedidas(const QString &acabamento, double alturaCm, double larguraCm)
{
    // A side of zero or less means no size was handed back. Example: "Laminado" with 150 and 80
    // gives "Laminado - 150cm-80cm"; an empty finish gives "150cm-80cm".
    if (alturaCm <= 0 || larguraCm <= 0)
        return acabamento;
    const QString medidas = CalculadoraM2::TextoGeral(alturaCm) + QStringLiteral("cm-")
                            + CalculadoraM2::TextoGeral(larguraCm) + QStringLiteral("cm");
    return acabamento.isEmpty() ? medidas : acabamento + QStringLiteral(" - ") + medidas;
}

std::optional<Money> IncluirItemSelecionado(TdmZUV &dm, const Alvo &alvo, const Inclusao &inclusao)
{
    DataSet *produtos = dm.tbEstoque;
    // The code in the box must match the highlighted row, so the item cannot come from a product
    // other than the one shown.
    if (!produtos->active() || produtos->isEmpty() || campo(produtos, "CODIGO")->asString() != inclusao.codigo) {
        Prompt::error(QStringLiteral("Código do produto inválido ou diferente do selecionado!"));
        return std::nullopt;
    }
    // Whether the product is controlled, and its stock for the minimum-stock
    // question, are read inside the item's transaction, not from the list.
    const auto perguntar = [](double atual, double minimo) {
        // Answers true only on Yes. The message shows current and minimum stock in TextoGeral
        // form.
        return Prompt::ask(Prompt::Kind::Warning,
                           QStringLiteral("Verifique seu estoque!\rEstoque atual:  ") + CalculadoraM2::TextoGeral(atual)
                               + QStringLiteral("\r") + QStringLiteral("Estoque mínimo:  ")
                               + CalculadoraM2::TextoGeral(minimo) + QStringLiteral("\r") + QStringLiteral("\r")
                               + QStringLiteral("Deseja continuar?"),
                           Prompt::Yes | Prompt::No)
               == Prompt::Yes;
    };
    bool controlado = false;

    // Edits of the product (front/back, format) are saved before its stock moves,
    // so a later post cannot write an old quantity back.
    if (produtos->isEditing())
        produtos->post();
    const int idEstoque = campo(produtos, "IDESTOQUE")->asInteger();
    // Rounded to four decimals before it is stored, withdrawn and multiplied. Example: 2.123456
    // becomes 2.1235.
    const double quantidade = std::round(inclusao.quantidade * 10000.0) / 10000.0;
    DataSet *itens = alvo.itens;
    const QSqlDatabase db = dm.zcFirebird();
    const bool gravou = ItensPedido::GravarConferindoEstoque(
        [&](const ItensPedido::ConferirEstoque &conferir) {
            return ItensPedido::Gravar(alvo.pedido, itens, [&] {
                if (alvo.pedido->isEditing())
                    alvo.pedido->post();
                itens->insert();
                campo(itens, "CODIGOPRODUTO")->setValue(campo(produtos, "CODIGO")->value());
                campo(itens, "DESCRICAO")->setValue(campo(produtos, "DESCRICAOPRODUTO")->value());
                campo(itens, "IDESTOQUE")->setValue(idEstoque);
                campo(itens, "DATACADASTRO")->setValue(QDate::currentDate());
                campo(itens, "QUANTIDADE")->setValue(quantidade);
                campo(itens, "VALORUNITARIO")->setValue(inclusao.valorUnitario.toDouble());
                campo(itens, "UNIDADE")->setValue(campo(produtos, "UNIDADEVENDA")->value());
                // Copies are rounded to a whole number, so 1.5 becomes 2.
                campo(itens, "QUANTVIAS")->setValue(int(std::lround(inclusao.vias)));
                campo(itens, "MATERIAL")->setValue(campo(produtos, "MATERIAL")->value());
                campo(itens, "FORMATO")->setValue(inclusao.formato);
                campo(itens, "CORES")->setValue(campo(produtos, "CORES")->value());
                campo(itens, "TIRAGEM")->setValue(campo(produtos, "TIRAGEM")->value());
                campo(itens, "FRENTE")->setValue(simNao(produtos, "FRENTE"));
                campo(itens, "VERSO")->setValue(simNao(produtos, "VERSO"));
                campo(itens, "TIPOACABAMENTO")->setValue(inclusao.acabamento);
                // The item, its stock and the product's last sale, into an order still
                // open: all or nothing.
                itens->postWith([&] {
                    // Runs as part of the item's post, on the same connection. The order is
                    // checked for an inclusion, and the product row is read for sale. Only a
                    // controlled product has its stock compared and withdrawn.
                    ItensPedido::ConferirPedido(db, campo(itens, "IDPEDIDO")->value(), ItensPedido::Mudanca::Incluir);
                    MovimentoEstoque estoque(db);
                    const MovimentoEstoque::Produto p = estoque.LerParaVenda(idEstoque);
                    controlado = p.controlado;
                    if (controlado) {
                        conferir(p.estoque, p.minimo);
                        estoque.Baixar(idEstoque, quantidade);
                    }
                    Sql::exec(db, QStringLiteral("UPDATE ESTOQUE SET ULTIMAVENDA = ? WHERE IDESTOQUE = ?"),
                              {QDate::currentDate(), idEstoque});
                });
            });
        },
        perguntar);
    // Ends here when the question or the post was refused, with nothing to sum.
    if (!gravou)
        return std::nullopt;

    // Both stock lists are re-read so they show the stored quantities. A list being edited is not
    // refreshed.
    for (DataSet *ds : {dm.tbEstoque, dm.tbMateriaPrima})
        if (ds->active() && !ds->isEditing())
            ds->refresh();

    if (alvo.pedido == dm.tbPedido)
        RegrasPedido::TotalizarItens(dm);   // an order: as its items are stored
    else
        RegrasPedido::SomarItens(alvo.pedido, alvo.itens);
    // Uses the rounded quantity. Example: 3 units at 2.50 give 7.50.
    return inclusao.valorUnitario.multiplied(quantidade);
}

bool PodeFechar(const Alvo &alvo)
{
    // With at least one item the picker closes without asking. Otherwise Yes closes it and Cancel
    // keeps it open.
    if (alvo.itens->active() && !alvo.itens->isEmpty())
        return true;
    return Prompt::ask(Prompt::Kind::Question,
                       QStringLiteral("Não há itens cadastrados para o pedido selecionado!\rDeseja sair?"),
                       Prompt::Yes | Prompt::Cancel)
           == Prompt::Yes;
}

bool ReincluirItem(TdmZUV &dm)
{
    // Answers false for a closed settings table, a missing REINCLUIRITEM column, or any text other
    // than "True".
    Field *f = dm.tbConfig->active() ? dm.tbConfig->findField(QStringLiteral("REINCLUIRITEM")) : nullptr;
    return f && f->asString() == QLatin1String("True");
}

} // namespace ListaProdutos

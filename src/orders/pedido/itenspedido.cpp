#include "orders/pedido/itenspedido.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/util/checkdigits.h"
#include "core/util/textroutines.h"
#include "ground/zuverror.h"
#include "orders/pedido/movimentoestoque.h"
#include "orders/pedido/regraspedido.h"
#include "ground/prompt.h"

#include <QLocale>

namespace ItensPedido {

namespace {

Field *campo(DataSet *ds, const char *nome)
{
    return ds->fieldByName(QLatin1String(nome));
}

bool recebido(TdmZUV &dm)
{
    return campo(dm.tbPedido, "RECEBIDO")->asString() == QLatin1String("True");
}

bool cancelado(TdmZUV &dm)
{
    return campo(dm.tbPedido, "STATUS")->asString() == QLatin1String("Cancelado");
}

QString numeroGeral(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'g', 15);
}

void atualizarEstoqueAberto(TdmZUV &dm)
{
    for (DataSet *ds : {dm.tbEstoque, dm.tbMateriaPrima})
        if (ds->active() && !ds->isEditing())
            ds->refresh();
}

const char *const kColunasCopiadas[] = {"IDESTOQUE", "CODIGOPRODUTO", "DESCRICAO", "UNIDADE", "VALORUNITARIO",
                                        "QUANTIDADE", "QUANTVIAS", "FRENTE", "VERSO", "MATERIAL", "FORMATO",
                                        "TIPOACABAMENTO", "CORES", "TIRAGEM", "SITUACAO", "OBSERVACOES"};

} // namespace

CodigoDigitado ClassificarCodigo(const QString &digitado)
{
    if (digitado.size() > 10 && ValidarDVEAN13(digitado))
        return {true, digitado.size() < 13 ? PreencherZerosEsquerda(digitado, 13) : digitado};
    return {false, digitado};
}

bool PodeIncluir(TdmZUV &dm, bool haPedido)
{
    if (!haPedido) {
        Prompt::error(QStringLiteral("Insira um novo pedido antes de incluir os itens!"));
        return false;
    }
    if (recebido(dm)) {
        Prompt::warning(QStringLiteral("Não é possível incluir itens em um pedido já recebido!"));
        return false;
    }
    if (cancelado(dm)) {
        Prompt::warning(QStringLiteral("Não é possível incluir itens em um pedido cancelado!"));
        return false;
    }
    return true;
}

bool ConfirmarEstoqueMinimo(DataSet *produtos, bool balcao)
{
    const double atual = campo(produtos, "QUANTESTOQUE")->asFloat();
    const double minimo = campo(produtos, "ESTOQUEMINIMO")->asFloat();
    if (campo(produtos, "BAIXAR")->asString() != QLatin1String("True") || !(minimo > atual))
        return true;
    const auto numero = [balcao](double v) { return balcao ? QString::number(v, 'g', 15) : numeroGeral(v); };
    return Prompt::ask(Prompt::Kind::Warning,
                       QStringLiteral("Verifique seu estoque!\rEstoque atual:  ") + numero(atual) + QStringLiteral("\r")
                           + QStringLiteral("Estoque mínimo:  ") + numero(minimo) + QStringLiteral("\r")
                           + (balcao ? QString() : QStringLiteral("\r")) + QStringLiteral("Deseja continuar?"),
                       Prompt::Yes | Prompt::No)
           == Prompt::Yes;
}

bool IncluirPorCodigo(TdmZUV &dm, bool haPedido, const QString &digitado)
{
    if (!PodeIncluir(dm, haPedido))
        return false;
    DataSet *produtos = dm.tbEstoque;
    const CodigoDigitado codigo = ClassificarCodigo(digitado);
    const QString coluna = codigo.barras ? QStringLiteral("CODIGOBARRAS") : QStringLiteral("CODIGO");
    if (!produtos->active())
        produtos->open();
    if (!produtos->locate(coluna, codigo.texto)) {
        Prompt::error(codigo.barras ? QStringLiteral("Código de barras não encontrado!")
                                    : QStringLiteral("Código do produto não encontrado!"));
        return false;
    }
    if (produtos->fieldByName(coluna)->asString() != codigo.texto) {
        Prompt::error(codigo.barras ? QStringLiteral("Código de barras do produto inválido ou diferente do selecionado!")
                                    : QStringLiteral("Código do produto inválido ou diferente do selecionado!"));
        return false;
    }

    const bool controlado = campo(produtos, "BAIXAR")->asString() == QLatin1String("True");
    if (!ConfirmarEstoqueMinimo(produtos))
        return false;

    const int idEstoque = campo(produtos, "IDESTOQUE")->asInteger();
    DataSet *itens = dm.tbItem;
    try {
        if (dm.tbPedido->isEditing())
            dm.tbPedido->post();
        itens->insert();
        campo(itens, "CODIGOPRODUTO")->setValue(campo(produtos, "CODIGO")->value());
        campo(itens, "IDESTOQUE")->setValue(idEstoque);
        campo(itens, "DESCRICAO")->setValue(campo(produtos, "DESCRICAOPRODUTO")->value());
        campo(itens, "QUANTIDADE")->setValue(1);
        campo(itens, "UNIDADE")->setValue(campo(produtos, "UNIDADEVENDA")->value());
        campo(itens, "VALORUNITARIO")->setValue(campo(produtos, "VALORVENDA")->value());
        // The item and its stock: both or neither.
        itens->postWith([&] {
            if (controlado)
                MovimentoEstoque(dm.zcFirebird()).Baixar(idEstoque, 1);
        });
    } catch (const OperationAborted &) {
        if (itens->isEditing())
            itens->cancel();
        return false;
    } catch (const Sql::RegistroEmUso &e) {
        // The product is being changed elsewhere: neither the item nor its stock was written.
        if (itens->isEditing())
            itens->cancel();
        Prompt::warning(e.message());
        return false;
    }
    if (controlado)
        atualizarEstoqueAberto(dm);
    RegrasPedido::TotalizarItens(dm);
    return true;
}

bool CodigoDigitadoEnter(TdmZUV &dm, bool haPedido, const QString &digitado)
{
    if (!digitado.isEmpty()) {
        const CodigoDigitado codigo = ClassificarCodigo(digitado);
        DataSet *produtos = dm.tbEstoque;
        if (!produtos->active())
            produtos->open();
        if (produtos->locate(codigo.barras ? QStringLiteral("CODIGOBARRAS") : QStringLiteral("CODIGO"), codigo.texto)) {
            IncluirPorCodigo(dm, haPedido, digitado);
            return false;
        }
    } else if (haPedido && !dm.tbItem->isEmpty()) {
        return true;
    }
    Prompt::error(QStringLiteral("Código não encontrado!"));
    return false;
}

bool ExcluirItem(TdmZUV &dm)
{
    DataSet *itens = dm.tbItem;
    if (!itens->active() || itens->isEmpty())
        return false;
    if (!RegrasPedido::PodeExcluir(dm))
        return false;
    if (recebido(dm)) {
        Prompt::warning(QStringLiteral("Não é possível excluir itens em um pedido já recebido!"));
        return false;
    }
    if (!Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        return false;
    const QString codigo = campo(itens, "CODIGOPRODUTO")->asString();
    const double quantidade = campo(itens, "QUANTIDADE")->asFloat();
    // The row and the stock it gives back: a refused delete gives nothing back.
    bool voltou = false;
    itens->deleteRecordWith([&] {
        MovimentoEstoque estoque(dm.zcFirebird());
        voltou = estoque.Retornar(estoque.ProdutoPorCodigo(codigo), quantidade);
    });
    if (voltou)
        atualizarEstoqueAberto(dm);
    RegrasPedido::TotalizarItens(dm);
    return true;
}

void PostarItem(DataSet &itens)
{
    if (!itens.isEditing())
        return;
    const bool alterando = itens.state() == DataSetState::Edit;
    const double antes = alterando ? campo(&itens, "QUANTIDADE")->oldValue().toDouble() : 0.0;
    bool moveu = false;
    itens.postWith([&] {
        const double diferenca = campo(&itens, "QUANTIDADE")->asFloat() - antes;
        if (!alterando || diferenca == 0.0)
            return;
        // Raw materials go once per item, whatever its quantity: only the product moves.
        MovimentoEstoque estoque(itens.database());
        moveu = estoque.Baixar(estoque.ProdutoPorCodigo(campo(&itens, "CODIGOPRODUTO")->asString()), diferenca, false);
    });
    if (moveu && dmZUV)
        atualizarEstoqueAberto(*dmZUV);
}

bool ExcluirItemEditor(DataSet &itens)
{
    if (!itens.active() || itens.isEmpty())
        return false;
    if (!Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        return false;
    if (itens.isEditing())
        itens.cancel();
    const QString codigo = campo(&itens, "CODIGOPRODUTO")->asString();
    const double quantidade = campo(&itens, "QUANTIDADE")->asFloat();
    bool voltou = false;
    itens.deleteRecordWith([&] {
        MovimentoEstoque estoque(itens.database());
        voltou = estoque.Retornar(estoque.ProdutoPorCodigo(codigo), quantidade);
    });
    if (voltou && dmZUV)
        atualizarEstoqueAberto(*dmZUV);
    return true;
}

bool PodeCopiar(TdmZUV &dm, bool haPedido)
{
    if (!haPedido) {
        Prompt::error(QStringLiteral("Não existe pedido cadastrado!\rCadastre um novo pedido para copiar os itens."));
        return false;
    }
    if (recebido(dm)) {
        Prompt::warning(QStringLiteral("Não é possível copiar itens para um pedido já recebido!"));
        return false;
    }
    if (cancelado(dm)) {
        Prompt::warning(QStringLiteral("Não é possível copiar itens para um pedido cancelado!"));
        return false;
    }
    if (!dm.tbItem->isEmpty()
        && !Prompt::question(QStringLiteral("Já existem itens cadastrados no pedido.\rDeseja copiar outros itens?")))
        return false;
    return true;
}

void CopiarItens(TdmZUV &dm, int idOrigem)
{
    const QSqlDatabase db = dm.zcFirebird();
    const QVariantMap origem = Sql::records(db, QStringLiteral("SELECT DESCRICAOPEDIDO, TIPOPEDIDO FROM PEDIDOS WHERE IDPEDIDO = ?"),
                                            {idOrigem})
                                   .value(0);
    if (origem.isEmpty())
        return;
    DataSet *pedido = dm.tbPedido;
    if (!pedido->isEditing())
        pedido->edit();
    campo(pedido, "DESCRICAOPEDIDO")->setValue(origem.value(QStringLiteral("DESCRICAOPEDIDO")));
    campo(pedido, "TIPOPEDIDO")->setValue(origem.value(QStringLiteral("TIPOPEDIDO")));
    pedido->post();

    QStringList colunas;
    for (const char *c : kColunasCopiadas)
        colunas << QLatin1String(c);
    const auto linhas = Sql::records(
        db, QStringLiteral("SELECT %1 FROM ITENSPEDIDO WHERE IDPEDIDO = ? ORDER BY IDITEM").arg(colunas.join(QLatin1String(", "))),
        {idOrigem});
    DataSet *itens = dm.tbItem;
    MovimentoEstoque estoque(db);
    bool moveu = false;
    for (const QVariantMap &linha : linhas) {
        itens->insert();
        for (const QString &c : std::as_const(colunas))
            itens->fieldByName(c)->setValue(linha.value(c));
        // A copied item is sold like any other: it takes its stock, in its own transaction.
        bool baixou = false;
        itens->postWith([&] {
            baixou = estoque.Baixar(estoque.ProdutoPorCodigo(linha.value(QStringLiteral("CODIGOPRODUTO")).toString()),
                                    linha.value(QStringLiteral("QUANTIDADE")).toDouble());
        });
        moveu |= baixou;
    }
    if (moveu)
        atualizarEstoqueAberto(dm);
    RegrasPedido::TotalizarItens(dm);
    RegrasPedido::TotalizarPedido(dm);
}

} // namespace ItensPedido

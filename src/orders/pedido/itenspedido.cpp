#include "orders/pedido/itenspedido.h"
#include "core/data/dmzuv.h"
#include "core/data/totalitens.h"
#include "ground/sql.h"
#include "core/util/checkdigits.h"
#include "core/util/textroutines.h"
#include "ground/zuverror.h"
#include "orders/pedido/movimentoestoque.h"
#include "orders/pedido/regraspedido.h"
#include "orders/receber/recebimento.h"
#include "ground/prompt.h"

#include <QLocale>
#include <QSet>
#include <optional>

namespace ItensPedido {

namespace {

Field *campo(DataSet *ds, const char *nome)
{
    return ds->fieldByName(QLatin1String(nome));
}

// The refusal for the current order as the window shows it; told when there is one.
bool recusadoNaTela(TdmZUV &dm, Mudanca mudanca)
{
    const QString recusa = RecusaDoPedido(mudanca, campo(dm.tbPedido, "RECEBIDO")->asString(),
                                          campo(dm.tbPedido, "STATUS")->asString());
    if (!recusa.isEmpty())
        Prompt::warning(recusa);
    return !recusa.isEmpty();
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

// The order of the editor's items: its window's row (the master), when there is one.
DataSet *pedidoDaTela(const DataSet &itens)
{
    const DataSource *mestre = itens.masterSource();
    DataSet *p = mestre ? mestre->dataSet() : nullptr;
    return p && p->active() && !p->isEmpty() ? p : nullptr;
}

// The editor's order, read again after a refusal unless it holds the user's edit.
DataSet *pedidoParaReler(const DataSet &itens)
{
    DataSet *p = pedidoDaTela(itens);
    return p && !p->isEditing() ? p : nullptr;
}

const QString kTravarPedido = QStringLiteral("SELECT RECEBIDO, STATUS FROM PEDIDOS WHERE IDPEDIDO = ? WITH LOCK");

// The order's RECEBIDO and STATUS with its row locked until the transaction ends;
// throws when the order is gone.
QVariantList travarPedido(const QSqlDatabase &db, const QVariant &idPedido)
{
    const auto linhas = Sql::rows(db, kTravarPedido, {idPedido});
    if (linhas.isEmpty())
        throw Sql::RegistroAlterado(kTravarPedido);
    return linhas.first();
}

// The editor's write on the order as it is in the database, inside the write's
// transaction. The editor of an order its window shows received was opened after
// the user confirmed changing it (counter sales never ask): its change or
// removal goes on; any other write refuses a received order.
void conferirPedidoDoEditor(DataSet &itens, bool excluindo)
{
    DataSet *p = pedidoDaTela(itens);
    const bool balcao = p && campo(p, "TIPOPEDIDO")->asString() == QLatin1String("AVULSO");
    const bool recebidoNaTela = p && campo(p, "RECEBIDO")->asString() == QLatin1String("True");
    Mudanca mudanca = balcao ? Mudanca::ExcluirBalcao : Mudanca::Excluir;
    if (!excluindo)
        mudanca = itens.state() == DataSetState::Insert ? Mudanca::Incluir : Mudanca::Alterar;
    const QVariantList pedido = travarPedido(itens.database(), campo(&itens, "IDPEDIDO")->value());
    if ((mudanca == Mudanca::Alterar || mudanca == Mudanca::Excluir) && recebidoNaTela && !balcao)
        return;
    const QString recusa = RecusaDoPedido(mudanca, pedido.value(0).toString(), pedido.value(1).toString());
    if (!recusa.isEmpty())
        throw Sql::RegistroAlterado(recusa, kTravarPedido);
}

// Whether the pending edit changes what the item is worth, in cents.
bool mudaValorDoItem(const DataSet &itens)
{
    if (itens.state() != DataSetState::Edit)
        return false;
    const Field *unitario = itens.fieldByName(QStringLiteral("VALORUNITARIO"));
    const Field *quantidade = itens.fieldByName(QStringLiteral("QUANTIDADE"));
    const Money antes = ValorDoItem(unitario->oldValue().toDouble(), quantidade->oldValue().toDouble());
    return ValorDoItem(unitario->asFloat(), quantidade->asFloat()).inCents() != antes.inCents();
}

void avisarRetotalizado(const Recebimento::Retotalizacao &r)
{
    if (const QString texto = Recebimento::TextoPedidoAlterado(r); !texto.isEmpty())
        Prompt::warning(texto);
}

const char *const kColunasCopiadas[] = {"IDESTOQUE", "CODIGOPRODUTO", "DESCRICAO", "UNIDADE", "VALORUNITARIO",
                                        "QUANTIDADE", "QUANTVIAS", "FRENTE", "VERSO", "MATERIAL", "FORMATO",
                                        "TIPOACABAMENTO", "CORES", "TIRAGEM", "SITUACAO", "OBSERVACOES"};

} // namespace

QString RecusaDoPedido(Mudanca mudanca, const QString &recebido, const QString &status)
{
    if (recebido == QLatin1String("True")) {
        switch (mudanca) {
        case Mudanca::Incluir: return QStringLiteral("Não é possível incluir itens em um pedido já recebido!");
        case Mudanca::Copiar: return QStringLiteral("Não é possível copiar itens para um pedido já recebido!");
        case Mudanca::Alterar: return QStringLiteral("Não é possível alterar itens em um pedido já recebido!");
        case Mudanca::Excluir: return QStringLiteral("Não é possível excluir itens em um pedido já recebido!");
        case Mudanca::ExcluirBalcao: return QStringLiteral("Não é possível alterar excluir em um pedido já recebido!");
        }
    }
    if (status == QLatin1String("Cancelado")) {
        if (mudanca == Mudanca::Incluir)
            return QStringLiteral("Não é possível incluir itens em um pedido cancelado!");
        if (mudanca == Mudanca::Copiar)
            return QStringLiteral("Não é possível copiar itens para um pedido cancelado!");
    }
    return QString();
}

void ConferirPedido(const QSqlDatabase &db, const QVariant &idPedido, Mudanca mudanca)
{
    const QVariantList pedido = travarPedido(db, idPedido);
    const QString recusa = RecusaDoPedido(mudanca, pedido.value(0).toString(), pedido.value(1).toString());
    if (!recusa.isEmpty())
        throw Sql::RegistroAlterado(recusa, kTravarPedido);
}

bool Gravar(DataSet *pedido, DataSet *itens, const std::function<void()> &gravar)
{
    const auto largar = [itens] {
        if (itens && itens->active() && itens->isEditing())
            itens->cancel();
    };
    try {
        gravar();
        return true;
    } catch (const OperationAborted &) {
        largar();
    } catch (const Sql::RegistroEmUso &e) {
        largar();
        Prompt::warning(e.message());
    } catch (const Sql::RegistroAlterado &e) {
        largar();
        Prompt::warning(e.message());
        // The refused data set has read its rows again; the order and its items
        // show how they are now.
        for (DataSet *ds : {pedido, itens})
            if (ds && ds->active())
                ds->refresh();
    } catch (...) {
        largar();
        throw;
    }
    return false;
}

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
    return !recusadoNaTela(dm, Mudanca::Incluir);
}

bool ConfirmarEstoqueMinimo(DataSet *produtos, bool balcao)
{
    if (campo(produtos, "BAIXAR")->asString() != QLatin1String("True"))
        return true;
    return ConfirmarEstoqueMinimo(campo(produtos, "QUANTESTOQUE")->asFloat(), campo(produtos, "ESTOQUEMINIMO")->asFloat(),
                                  balcao);
}

bool ConfirmarEstoqueMinimo(double atual, double minimo, bool balcao)
{
    if (!(minimo > atual))
        return true;
    const auto numero = [balcao](double v) { return balcao ? QString::number(v, 'g', 15) : numeroGeral(v); };
    return Prompt::ask(Prompt::Kind::Warning,
                       QStringLiteral("Verifique seu estoque!\rEstoque atual:  ") + numero(atual) + QStringLiteral("\r")
                           + QStringLiteral("Estoque mínimo:  ") + numero(minimo) + QStringLiteral("\r")
                           + (balcao ? QString() : QStringLiteral("\r")) + QStringLiteral("Deseja continuar?"),
                       Prompt::Yes | Prompt::No)
           == Prompt::Yes;
}

namespace {

// Thrown inside the item's transaction to undo it and ask.
struct AbaixoDoMinimo
{
    double atual = 0;
    double minimo = 0;
};

} // namespace

bool GravarConferindoEstoque(const std::function<bool(const ConferirEstoque &conferir)> &gravar,
                             const std::function<bool(double atual, double minimo)> &perguntar)
{
    std::optional<AbaixoDoMinimo> aceito;
    const ConferirEstoque conferir = [&aceito](double atual, double minimo) {
        if (minimo > atual && !(aceito && atual >= aceito->atual && minimo <= aceito->minimo))
            throw AbaixoDoMinimo{atual, minimo};
    };
    for (;;) {
        try {
            return gravar(conferir);
        } catch (const AbaixoDoMinimo &abaixo) {
            // Asked outside the transaction, on the figures read inside it.
            if (!perguntar(abaixo.atual, abaixo.minimo))
                return false;
            aceito = abaixo;
        }
    }
}

bool IncluirPorCodigo(TdmZUV &dm, bool haPedido, const QString &digitado, bool *gravacaoRecusada)
{
    if (gravacaoRecusada)
        *gravacaoRecusada = false;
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
    const QSqlDatabase db = dm.zcFirebird();
    const bool gravou = Gravar(dm.tbPedido, itens, [&] {
        if (dm.tbPedido->isEditing())
            dm.tbPedido->post();
        itens->insert();
        campo(itens, "CODIGOPRODUTO")->setValue(campo(produtos, "CODIGO")->value());
        campo(itens, "IDESTOQUE")->setValue(idEstoque);
        campo(itens, "DESCRICAO")->setValue(campo(produtos, "DESCRICAOPRODUTO")->value());
        campo(itens, "QUANTIDADE")->setValue(1);
        campo(itens, "UNIDADE")->setValue(campo(produtos, "UNIDADEVENDA")->value());
        campo(itens, "VALORUNITARIO")->setValue(campo(produtos, "VALORVENDA")->value());
        // The item and its stock, into an order still open: all or nothing.
        itens->postWith([&] {
            ConferirPedido(db, campo(itens, "IDPEDIDO")->value(), Mudanca::Incluir);
            if (controlado)
                MovimentoEstoque(db).Baixar(idEstoque, 1);
        });
    });
    if (!gravou) {
        if (gravacaoRecusada)
            *gravacaoRecusada = true;
        return false;
    }
    if (controlado)
        atualizarEstoqueAberto(dm);
    RegrasPedido::TotalizarItens(dm);
    return true;
}

bool LocalizarProduto(DataSet *produtos, const CodigoDigitado &codigo)
{
    const QString coluna = codigo.barras ? QStringLiteral("CODIGOBARRAS") : QStringLiteral("CODIGO");
    if (!produtos->active())
        produtos->open();
    else if (produtos->locate(coluna, codigo.texto))
        return true;
    else
        produtos->refresh();
    return produtos->locate(coluna, codigo.texto);
}

bool CodigoDigitadoEnter(TdmZUV &dm, bool haPedido, const QString &digitado, bool *gravacaoRecusada)
{
    if (gravacaoRecusada)
        *gravacaoRecusada = false;
    if (!digitado.isEmpty()) {
        if (LocalizarProduto(dm.tbEstoque, ClassificarCodigo(digitado))) {
            IncluirPorCodigo(dm, haPedido, digitado, gravacaoRecusada);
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
    if (recusadoNaTela(dm, Mudanca::Excluir))
        return false;
    if (!Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        return false;
    const QSqlDatabase db = dm.zcFirebird();
    const QVariant idPedido = campo(itens, "IDPEDIDO")->value();
    const QString codigo = campo(itens, "CODIGOPRODUTO")->asString();
    const double quantidade = campo(itens, "QUANTIDADE")->asFloat();
    // The row and the stock it gives back: a refused delete gives nothing back. The
    // delete finds the row only with the quantity and product read here.
    bool voltou = false;
    if (!Gravar(dm.tbPedido, itens, [&] {
            itens->deleteRecordWith([&] {
                ConferirPedido(db, idPedido, Mudanca::Excluir);
                MovimentoEstoque estoque(db);
                voltou = estoque.Retornar(estoque.ProdutoPorCodigo(codigo), quantidade);
            });
        }))
        return false;
    if (voltou)
        atualizarEstoqueAberto(dm);
    RegrasPedido::TotalizarItens(dm);
    return true;
}

bool PostarItem(DataSet &itens, bool *recusadoPorRegra)
{
    if (!itens.isEditing())
        return true;
    const bool alterando = itens.state() == DataSetState::Edit;
    // The update finds the row only while it still holds this quantity: the
    // difference is the one the database sees.
    const double antes = alterando ? campo(&itens, "QUANTIDADE")->oldValue().toDouble() : 0.0;
    Recebimento::Retotalizacao retotalizado;
    bool moveu = false;
    // Refused (an empty description, a row held elsewhere), the item stays in
    // edit as typed, to be put right or confirmed again.
    const auto postar = [&](const std::function<void()> &mesmaTransacao) {
        try {
            itens.postWith(mesmaTransacao);
        } catch (const OperationAborted &) {
            if (recusadoPorRegra)
                *recusadoPorRegra = true;
            throw;
        }
    };
    if (!Gravar(pedidoParaReler(itens), nullptr, [&] {
            postar([&] {
                conferirPedidoDoEditor(itens, false);
                // Decided on what this post writes: a quantity or price still only
                // typed (the focus kept by a tool button) is in the record by now.
                retotalizado = mudaValorDoItem(itens)
                                   ? Recebimento::RetotalizarRecebido(itens.database(), campo(&itens, "IDPEDIDO")->value())
                                   : Recebimento::Retotalizacao{};
                const double diferenca = campo(&itens, "QUANTIDADE")->asFloat() - antes;
                if (!alterando || diferenca == 0.0)
                    return;
                // Raw materials go once per item, whatever its quantity: only the product moves.
                MovimentoEstoque estoque(itens.database());
                moveu = estoque.Baixar(estoque.ProdutoPorCodigo(campo(&itens, "CODIGOPRODUTO")->asString()), diferenca,
                                       false);
            });
        }))
        return false;
    if (moveu && dmZUV)
        atualizarEstoqueAberto(*dmZUV);
    avisarRetotalizado(retotalizado);
    return true;
}

bool GravarItemDaTela(DataSet &itens)
{
    if (!itens.active() || !itens.isEditing())
        return true;
    bool regra = false;
    if (PostarItem(itens, &regra))
        return true;
    // A rule about the item itself (no description, a read-only user) refuses it
    // however often it is tried: told once, nothing of it stays pending.
    if (regra && itens.isEditing())
        itens.cancel();
    return false;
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
    const QVariant idPedido = campo(&itens, "IDPEDIDO")->value();
    Recebimento::Retotalizacao retotalizado;
    bool voltou = false;
    if (!Gravar(pedidoParaReler(itens), &itens, [&] {
            itens.deleteRecordWith([&] {
                conferirPedidoDoEditor(itens, true);
                MovimentoEstoque estoque(itens.database());
                voltou = estoque.Retornar(estoque.ProdutoPorCodigo(codigo), quantidade);
                retotalizado = Recebimento::RetotalizarRecebido(itens.database(), idPedido);
            });
        }))
        return false;
    if (voltou && dmZUV)
        atualizarEstoqueAberto(*dmZUV);
    avisarRetotalizado(retotalizado);
    return true;
}

bool PodeCopiar(TdmZUV &dm, bool haPedido)
{
    if (!haPedido) {
        Prompt::error(QStringLiteral("Não existe pedido cadastrado!\rCadastre um novo pedido para copiar os itens."));
        return false;
    }
    if (recusadoNaTela(dm, Mudanca::Copiar))
        return false;
    if (!dm.tbItem->isEmpty()
        && !Prompt::question(QStringLiteral("Já existem itens cadastrados no pedido.\rDeseja copiar outros itens?")))
        return false;
    return true;
}

bool CopiarItens(TdmZUV &dm, int idOrigem)
{
    const QSqlDatabase db = dm.zcFirebird();
    const QVariantMap origem = Sql::records(db, QStringLiteral("SELECT DESCRICAOPEDIDO, TIPOPEDIDO FROM PEDIDOS WHERE IDPEDIDO = ?"),
                                            {idOrigem})
                                   .value(0);
    if (origem.isEmpty())
        return true;
    DataSet *pedido = dm.tbPedido;
    DataSet *itens = dm.tbItem;
    QStringList colunas;
    for (const char *c : kColunasCopiadas)
        colunas << QLatin1String(c);
    const auto linhas = Sql::records(
        db, QStringLiteral("SELECT %1 FROM ITENSPEDIDO WHERE IDPEDIDO = ? ORDER BY IDITEM").arg(colunas.join(QLatin1String(", "))),
        {idOrigem});
    // A copy takes stock as adding does: the same question for each product below its minimum.
    DataSet *produtos = dm.tbEstoque;
    if (!produtos->active())
        produtos->open();
    QSet<QString> perguntados;
    for (const QVariantMap &linha : linhas) {
        const QString codigo = linha.value(QStringLiteral("CODIGOPRODUTO")).toString();
        if (codigo.isEmpty() || perguntados.contains(codigo))
            continue;
        perguntados.insert(codigo);
        if (produtos->locate(QStringLiteral("CODIGO"), codigo) && !ConfirmarEstoqueMinimo(produtos))
            return false;
    }
    const QString inserir = QStringLiteral("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, %1) VALUES (?, ?%2)")
                          .arg(colunas.join(QLatin1String(", ")), QStringLiteral(", ?").repeated(colunas.size()));
    MovimentoEstoque estoque(db);
    bool moveu = false;
    const bool gravou = Gravar(pedido, itens, [&] {
        const QVariant destino = campo(pedido, "IDPEDIDO")->value();
        // An order received elsewhere meanwhile is told in these words; the
        // order's post alone would only say that the row changed.
        Sql::transacao(db, [&] { ConferirPedido(db, destino, Mudanca::Copiar); });
        // Refused, the order is given back as typed, without the copied
        // description and type, so that asking again copies once.
        pedido->runRestoringOnFailure([&] {
            if (!pedido->isEditing())
                pedido->edit();
            campo(pedido, "DESCRICAOPEDIDO")->setValue(origem.value(QStringLiteral("DESCRICAOPEDIDO")));
            campo(pedido, "TIPOPEDIDO")->setValue(origem.value(QStringLiteral("TIPOPEDIDO")));
            // The order, every copied item and the stock each takes, in one transaction:
            // a refusal half way leaves nothing copied.
            pedido->postWith([&] {
                ConferirPedido(db, destino, Mudanca::Copiar);
                moveu = false;
                for (const QVariantMap &linha : linhas) {
                    QVariantList valores{
                        Sql::scalar(db, QStringLiteral("SELECT GEN_ID(ITENSPEDIDO_IDITEM_GEN, 1) FROM RDB$DATABASE")), destino};
                    for (const QString &c : std::as_const(colunas))
                        valores << linha.value(c);
                    Sql::exec(db, inserir, valores);
                    moveu |= estoque.Baixar(estoque.ProdutoPorCodigo(linha.value(QStringLiteral("CODIGOPRODUTO")).toString()),
                                            linha.value(QStringLiteral("QUANTIDADE")).toDouble());
                }
            });
        });
    });
    if (!gravou)
        return false;
    if (itens->active())
        itens->refresh();
    if (moveu)
        atualizarEstoqueAberto(dm);
    RegrasPedido::TotalizarItens(dm);
    RegrasPedido::TotalizarPedido(dm);
    return true;
}

} // namespace ItensPedido

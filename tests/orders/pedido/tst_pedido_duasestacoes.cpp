// Two workstations with one order open, and writes that fail half way: the
// stock follows the rows as they are in the database, never what a window
// showed, and a failed item leaves nothing behind for a later post to write.
#include "core/data/concorrencia.h"
#include "ground/fbclient.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/movimentoestoque.h"
#include "orders/pedido/regraspedido.h"
#include "orders/produtos/listaprodutos.h"
#include "orders/receber/recebimento.h"
#include "orders/vendadireta/vendadireta.h"
#include "pedidofixture.h"
#include "support/fakeprompt.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <memory>
#include <utility>

namespace {

const QString kAlterado = QStringLiteral("O registro não foi encontrado: foi alterado ou excluído em outra estação.");
const QString kEmUso = QStringLiteral("O registro está em uso em outra estação de trabalho.\rAguarde alguns instantes e tente novamente.");
const QString kRecebidoNaOutra = QStringLiteral("Este pedido foi recebido, pago ou estornado em outra estação enquanto a "
                                                "exclusão era confirmada.\rNada foi excluído: confira e exclua novamente.");
const QString kAlterarRecebido = QStringLiteral("Não é possível alterar itens em um pedido já recebido!");

// The scripted prompt that also runs `acao` once, when `texto` is asked: another
// workstation acting while this one's question is open.
class PerguntaComAcao : public FakePrompt
{
public:
    QString texto;
    std::function<void()> acao;
    Button show(const Request &request) override
    {
        if (acao && request.text == texto)
            std::exchange(acao, {})();
        return FakePrompt::show(request);
    }
};

enum Caminho { PorCodigo, PelaLista, Copiando, Quantidade, ExcluindoItem, NoEditor, ExcluindoPedido };

} // namespace

class TestPedidoDuasEstacoes : public QObject, PedidoFixture
{
    Q_OBJECT

    int prod = 0, mp = 0;

    // The other workstation's own attachment.
    QSqlDatabase outra() { return env->t.connection(QStringLiteral("outra")); }
    DataSet *pedidos(bool balcao) { return balcao ? dm().tbPedidoAvulso : dm().tbPedido; }
    DataSet *itensDe(bool balcao) { return balcao ? dm().tbItemAvulso : dm().tbItem; }
    int itens(int idPedido)
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {idPedido}).toInt();
    }

    // An order (or counter sale) with one unit of a controlled product that uses
    // one raw material: 9 left in stock, 19 of the raw material.
    int pedidoComItem(bool balcao)
    {
        prod = novoProduto("1", true, 10);
        mp = novaMateriaPrima(20);
        usar(prod, mp, 1);
        int id = 0;
        if (balcao) {
            if (!VendaDireta::AbrirVenda(dm()) || !VendaDireta::IncluirItem(dm(), true, "1", 1, Money::fromDouble(2.5)))
                qFatal("no sale");
            id = dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger();
        } else {
            abrirCliente(novoCliente());
            if (!RegrasPedido::NovoPedido(dm()) || !ItensPedido::IncluirPorCodigo(dm(), true, "1"))
                qFatal("no order");
            dm().tbPedido->post();
            id = pedidoAtual();
        }
        if (estoque(prod) != 9.0 || materia(mp) != 19.0)
            qFatal("stock not taken");
        env->prompt.shown.clear();
        return id;
    }
    // The other workstation's window on the order's items.
    std::unique_ptr<DataSet> itensNaOutra(int idPedido)
    {
        auto ds = std::make_unique<DataSet>(QStringLiteral("tbItem"));
        ds->setConnectionName(outra().connectionName());
        ds->setSQL("SELECT * FROM itenspedido WHERE IDPEDIDO = :IDPEDIDO");
        ds->setParam("IDPEDIDO", idPedido);
        ds->open();
        return ds;
    }
    // The other workstation deletes the whole order, giving its stock back.
    void outraExcluiPedido(int idPedido)
    {
        const QSqlDatabase c = outra();
        Sql::transacao(c, [&] {
            RegrasPedido::RetornarItens(c, idPedido);
            Sql::exec(c, "DELETE FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {idPedido});
            Sql::exec(c, "DELETE FROM PEDIDOS WHERE IDPEDIDO = ?", {idPedido});
        });
    }
    // The other workstation receives the order (or counter sale) by its number.
    static void receberPorNumero(const QSqlDatabase &c, int idPedido, bool balcao)
    {
        Recebimento::Entrada e;
        e.modo = balcao ? Recebimento::ModoAvulsoNumero : Recebimento::ModoPedidoNumero;
        e.id = idPedido;
        e.pago = e.devido = Money::fromDouble(2.5);
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        if (Recebimento::Receber(c, e, QString()).situacao != Recebimento::Situacao::Recebido)
            qFatal("not received");
    }
    // The other workstation takes a payment: the order by its number, whole; the
    // counter sale in part (1,00 of 2,50). Either writes its cash row.
    static void pagarNaOutra(const QSqlDatabase &c, int idPedido, bool balcao)
    {
        if (!balcao) {
            receberPorNumero(c, idPedido, false);
            return;
        }
        Recebimento::Entrada e;
        e.modo = Recebimento::ModoAvulso;
        e.id = idPedido;
        e.pago = Money::fromCents(100);
        e.devido = Money::fromCents(250);
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        if (Recebimento::Receber(c, e, QString()).situacao != Recebimento::Situacao::Recebido)
            qFatal("not paid");
    }
    int linhasCaixa(int idPedido)
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA WHERE IDPEDIDO = ?", {idPedido}).toInt();
    }
    // The other workstation runs `escrita` in one transaction and holds it open
    // after its first run: a moment, then commits (this one's write meets it), or
    // until `solta` is released (30 s at most), then rolls back. Answers once the
    // write is done and not yet committed. Wait for the thread before checking.
    QThread *naOutra(const std::function<void(const QSqlDatabase &)> &escrita, QSemaphore *solta = nullptr)
    {
        const ConexaoFirebird c = env->t.conexao();
        // Shared: the thread may still be leaving release() when this side goes on.
        const auto escreveu = std::make_shared<QSemaphore>();
        QThread *t = QThread::create([escreveu, c, escrita, solta] {
            const QString nome = QStringLiteral("estacao-ao-mesmo-tempo");
            {
                QSqlDatabase presa = AbrirConexaoFirebird(nome, c);
                bool primeira = true;
                try {
                    Sql::transacao(presa, [&] {
                        escrita(presa);
                        if (!primeira)
                            return;
                        primeira = false;
                        escreveu->release();
                        if (!solta) {
                            QThread::msleep(400);
                            return;
                        }
                        solta->tryAcquire(1, 30000);
                        throw ZuvError("desfeito");
                    });
                } catch (const ZuvError &) {
                }
            }
            RemoverConexaoFirebird(nome);
        });
        t->start();
        escreveu->acquire();
        return t;
    }
    static void esperar(QThread *t)
    {
        t->wait();
        delete t;
    }
    // This workstation's command, as its window runs it.
    bool executar(Caminho caminho, bool balcao)
    {
        switch (caminho) {
        case PorCodigo:
            return balcao ? VendaDireta::IncluirItem(dm(), true, "1", 1, Money::fromDouble(2.5))
                          : ItensPedido::IncluirPorCodigo(dm(), true, "1");
        case PelaLista: {
            if (!dm().tbEstoque->locate("CODIGO", "1"))
                qFatal("no product");
            ListaProdutos::Inclusao inclusao;
            inclusao.codigo = "1";
            inclusao.valorUnitario = Money::fromDouble(2.5);
            return ListaProdutos::IncluirItemSelecionado(dm(), ListaProdutos::AlvoPara(dm(), balcao ? 2 : 0), inclusao)
                .has_value();
        }
        case Copiando: {
            const int origem = ++proximaChave;
            Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, DESCRICAOPEDIDO, TIPOPEDIDO) VALUES (?, 'ORIGEM', 'NORMAL')", {origem});
            Sql::exec(db(), "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE) "
                            "VALUES (?, ?, '1', 'Cópia', 3)",
                      {++proximaChave, origem});
            return ItensPedido::CopiarItens(dm(), origem);
        }
        case Quantidade: {
            DataSet *i = itensDe(balcao);
            i->edit();
            i->fieldByName("QUANTIDADE")->setValue(i->fieldByName("QUANTIDADE")->asFloat() + 1);
            return ItensPedido::PostarItem(*i);
        }
        case ExcluindoItem:
            env->prompt.answers = {Prompt::Yes};
            return balcao ? VendaDireta::ExcluirItem(dm()) : ItensPedido::ExcluirItem(dm());
        case NoEditor:
            env->prompt.answers = {Prompt::Yes};
            return ItensPedido::ExcluirItemEditor(*itensDe(balcao));
        case ExcluindoPedido:
            env->prompt.answers = {Prompt::Yes, Prompt::Yes};
            return balcao ? VendaDireta::ExcluirVenda(dm()) : RegrasPedido::ExcluirPedido(dm());
        }
        return false;
    }
    // A write of this workstation's stock that the server refuses half way (the
    // disk filled up): the item row is already written when the stock fails.
    void falharEstoqueNestaEstacao(bool falhar)
    {
        Sql::scalar(dm().zcFirebird(), "SELECT RDB$SET_CONTEXT('USER_SESSION', 'FALHAR_ESTOQUE', ?) FROM RDB$DATABASE",
                    {falhar ? "1" : "0"});
    }

private slots:
    void initTestCase()
    {
        iniciar();
        Sql::exec(db(), "CREATE EXCEPTION DISCO_CHEIO 'disco cheio'");
        Sql::exec(db(), "CREATE TRIGGER ESTOQUE_DISCO_CHEIO FOR ESTOQUE BEFORE UPDATE AS BEGIN "
                        "IF (RDB$GET_CONTEXT('USER_SESSION', 'FALHAR_ESTOQUE') = '1' "
                        "AND NEW.QUANTESTOQUE IS DISTINCT FROM OLD.QUANTESTOQUE) THEN EXCEPTION DISCO_CHEIO; END");
    }
    void init()
    {
        iniciar();
        dm().tbPedidoAvulso->close();
        dm().tbItemAvulso->close();
    }
    void cleanupTestCase() { encerrar(); }

    // The other workstation deleted first: this one's delete finds no row, gives
    // nothing back a second time and shows the rows as they are now.
    void excluirDepoisDaOutra_data()
    {
        QTest::addColumn<bool>("balcao");
        QTest::addColumn<int>("caminho");
        QTest::newRow("order item") << false << int(ExcluindoItem);
        QTest::newRow("order item, in the editor") << false << int(NoEditor);
        QTest::newRow("order") << false << int(ExcluindoPedido);
        QTest::newRow("counter item") << true << int(ExcluindoItem);
        QTest::newRow("counter item, in the editor") << true << int(NoEditor);
        QTest::newRow("counter sale") << true << int(ExcluindoPedido);
    }
    void excluirDepoisDaOutra()
    {
        QFETCH(bool, balcao);
        QFETCH(int, caminho);
        const int id = pedidoComItem(balcao);
        if (caminho == ExcluindoPedido) {
            outraExcluiPedido(id);
        } else {
            const auto daOutra = itensNaOutra(id);
            env->prompt.answers = {Prompt::Yes};
            QVERIFY(ItensPedido::ExcluirItemEditor(*daOutra));
        }
        QCOMPARE(estoque(prod), 10.0);
        QCOMPARE(materia(mp), 20.0);
        env->prompt.shown.clear();

        QVERIFY(!itensDe(balcao)->isEmpty());
        QVERIFY(!executar(Caminho(caminho), balcao));
        QCOMPARE(env->prompt.lastText(), kAlterado);
        QCOMPARE(estoque(prod), 10.0);
        QCOMPARE(materia(mp), 20.0);
        QVERIFY(itensDe(balcao)->isEmpty());
        if (caminho == ExcluindoPedido)
            QVERIFY(!pedidos(balcao)->locate("IDPEDIDO", id));
    }

    // Both delete at the same moment: the second waits for the first and then
    // finds the row gone, told in Portuguese.
    void excluirAoMesmoTempo()
    {
        const int id = pedidoComItem(false);
        const int item = dm().tbItem->fieldByName("IDITEM")->asInteger();
        const int produto = prod;
        QThread *t = naOutra([item, produto](const QSqlDatabase &c) {
            Sql::exec(c, "DELETE FROM ITENSPEDIDO WHERE IDITEM = ?", {item});
            MovimentoEstoque(c).Retornar(produto, 1);
        });
        env->prompt.answers = {Prompt::Yes};
        const bool excluido = ItensPedido::ExcluirItem(dm());
        esperar(t);
        QVERIFY(!excluido);
        QCOMPARE(env->prompt.texts(), (QStringList{"Confirma a exclusão do registro?", kAlterado}));
        QCOMPARE(itens(id), 0);
        QCOMPARE(estoque(prod), 10.0);
        QCOMPARE(materia(mp), 20.0);
        QVERIFY(dm().tbItem->isEmpty());
    }

    // Another workstation receives the order (or part-pays the counter sale) after
    // this window read it. Before "Excluir": the questions are asked on the order
    // as it is, so its cash row is offered and goes with it. While the questions
    // are open: nothing is deleted, the user is told, and asking again decides on
    // the new facts.
    void excluirRecebidoNaOutra_data()
    {
        QTest::addColumn<bool>("balcao");
        QTest::addColumn<bool>("durante");
        QTest::newRow("order, received before") << false << false;
        QTest::newRow("order, received while asking") << false << true;
        QTest::newRow("counter sale, part paid before") << true << false;
        QTest::newRow("counter sale, part paid while asking") << true << true;
    }
    void excluirRecebidoNaOutra()
    {
        QFETCH(bool, balcao);
        QFETCH(bool, durante);
        const int id = pedidoComItem(balcao);
        const QString retornar = QStringLiteral("Retornar itens controlados para o estoque?");
        PerguntaComAcao prompt;
        const auto pagar = [this, id, balcao] { pagarNaOutra(outra(), id, balcao); };
        if (durante) {
            prompt.texto = retornar;
            prompt.acao = pagar;
            prompt.answers = {Prompt::Yes, Prompt::Yes};
            QVERIFY(!executar(ExcluindoPedido, balcao));
            QCOMPARE(prompt.texts().mid(1), (QStringList{retornar, kRecebidoNaOutra}));
            QVERIFY(!pedido(id).isEmpty());
            QCOMPARE(itens(id), 1);
            QCOMPARE(linhasCaixa(id), 1);
            QCOMPARE(estoque(prod), 9.0);
            QCOMPARE(materia(mp), 19.0);
            QCOMPARE(pedidos(balcao)->fieldByName("VALORPAGO")->asFloat(), balcao ? 1.0 : 2.5);
            prompt.shown.clear();
        } else {
            pagar();
        }
        prompt.answers = {Prompt::Yes, Prompt::Yes, Prompt::Yes};
        QVERIFY(executar(ExcluindoPedido, balcao));
        QCOMPARE(prompt.shown.size(), 3);
        QVERIFY2(prompt.texts().value(1).startsWith("LANÇAMENTO NO CAIXA:\rNº docto.:  " + QString::number(id) + "\r"),
                 qPrintable(prompt.texts().value(1)));
        QVERIFY(prompt.texts().value(1).contains(balcao ? "Valor:  R$ 1,00" : "Valor:  R$ 2,50"));
        QCOMPARE(prompt.texts().value(2), retornar);
        QVERIFY(pedido(id).isEmpty());
        QCOMPARE(itens(id), 0);
        QCOMPARE(linhasCaixa(id), 0);
        QCOMPARE(estoque(prod), 10.0);
        QCOMPARE(materia(mp), 20.0);
    }

    // "Copiar" with one of four products locked at another workstation: nothing
    // copied and no stock taken; asked again, every item goes in once.
    void copiarComProdutoPreso()
    {
        const int id = pedidoComItem(false);
        const QString descricao = pedido(id).value("DESCRICAOPEDIDO").toString();
        const int origem = ++proximaChave;
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, DESCRICAOPEDIDO, TIPOPEDIDO) VALUES (?, 'ORIGEM', 'OUTROS')", {origem});
        QList<int> produtos;
        for (int n = 2; n <= 5; ++n) {
            produtos << novoProduto(QString::number(n), true, 10);
            Sql::exec(db(), "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO) "
                            "VALUES (?, ?, ?, ?, ?, 1)",
                      {++proximaChave, origem, QString::number(n), QString("Cópia %1").arg(n), n});
        }
        const QString conexao = dm().zcFirebird().connectionName();
        const int espera = Fb::espera(conexao);
        Fb::definirEspera(conexao, 1);
        QSemaphore solta;
        const int preso = produtos[2];
        QThread *t = naOutra(
            [preso](const QSqlDatabase &c) { Sql::exec(c, "UPDATE ESTOQUE SET VALORVENDA = 4 WHERE IDESTOQUE = ?", {preso}); },
            &solta);
        const bool copiou = ItensPedido::CopiarItens(dm(), origem);
        solta.release();
        esperar(t);
        Fb::definirEspera(conexao, espera);
        QVERIFY(!copiou);
        QCOMPARE(env->prompt.lastText(), kEmUso);
        QCOMPARE(itens(id), 1);
        for (int p : std::as_const(produtos))
            QCOMPARE(estoque(p), 10.0);
        QCOMPARE(pedido(id).value("DESCRICAOPEDIDO").toString(), descricao);
        QCOMPARE(dm().tbItem->recordCount(), 1);
        QVERIFY(!dm().tbPedido->isEditing());

        QVERIFY(ItensPedido::CopiarItens(dm(), origem));
        QCOMPARE(itens(id), 5);
        for (int k = 0; k < produtos.size(); ++k)
            QCOMPARE(estoque(produtos[k]), 10.0 - (k + 2));
        QCOMPARE(dm().tbItem->recordCount(), 5);
        const QVariantMap p = pedido(id);
        QCOMPARE(p.value("DESCRICAOPEDIDO").toString(), QString("ORIGEM"));
        QCOMPARE(Money::fromDouble(p.value("VALORPEDIDO").toDouble()).toDecimalString(), QString("16.5000"));
    }

    // The order window asked before its editor changed an item of a received
    // order (2,50, paid 2,50): the change goes on with its stock, the order's
    // total follows its items, and the order stays received only while what was
    // paid covers it; the user is told what is open or paid beyond it. What is
    // open is then received by an instalment added for it. The order window's
    // own delete is still refused.
    void alteracaoPerguntadaNoRecebido_data()
    {
        QTest::addColumn<QString>("coluna");   // empty: removed in the editor
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<qint64>("totalCentavos");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<double>("estoqueDepois");
        const QString falta = "Pedido alterado: falta receber ";
        const QString excede = "Pedido alterado: o valor pago excede o total em ";
        QTest::newRow("quantity up") << "QUANTIDADE" << QVariant(3) << qint64(750) << "False" << falta + "R$ 5,00." << 7.0;
        QTest::newRow("unit price up") << "VALORUNITARIO" << QVariant(2.51) << qint64(251) << "False" << falta + "R$ 0,01."
                                       << 9.0;
        QTest::newRow("unit price down") << "VALORUNITARIO" << QVariant(2) << qint64(200) << "True" << excede + "R$ 0,50."
                                         << 9.0;
        QTest::newRow("price within the cent") << "VALORUNITARIO" << QVariant(2.5049) << qint64(250) << "True" << QString()
                                               << 9.0;
        QTest::newRow("material") << "MATERIAL" << QVariant("Couché") << qint64(250) << "True" << QString() << 9.0;
        QTest::newRow("removed in the editor") << QString() << QVariant() << qint64(0) << "True" << excede + "R$ 2,50."
                                               << 10.0;
    }
    void alteracaoPerguntadaNoRecebido()
    {
        QFETCH(QString, coluna);
        QFETCH(QVariant, valor);
        QFETCH(qint64, totalCentavos);
        QFETCH(QString, recebido);
        QFETCH(QString, mensagem);
        QFETCH(double, estoqueDepois);
        const int id = pedidoComItem(false);
        receberPorNumero(outra(), id, false);
        dm().tbPedido->refresh();
        QCOMPARE(dm().tbPedido->fieldByName("RECEBIDO")->asString(), QString("True"));
        QVERIFY(!executar(ExcluindoItem, false));
        QCOMPARE(env->prompt.lastText(), QString("Não é possível excluir itens em um pedido já recebido!"));
        env->prompt.shown.clear();

        DataSet *i = dm().tbItem;
        if (coluna.isEmpty()) {
            QVERIFY(executar(NoEditor, false));
            QCOMPARE(itens(id), 0);
        } else {
            i->edit();
            i->fieldByName(coluna)->setValue(valor);
            QVERIFY(ItensPedido::PostarItem(*i));
            QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT %1 FROM ITENSPEDIDO WHERE IDPEDIDO = ?").arg(coluna), {id}), valor);
        }
        const QStringList avisos = mensagem.isEmpty() ? QStringList{} : QStringList{mensagem};
        QCOMPARE(env->prompt.texts().mid(coluna.isEmpty() ? 1 : 0), avisos);
        QCOMPARE(estoque(prod), estoqueDepois);
        const Money total = Money::fromCents(totalCentavos);
        QVariantMap o = pedido(id);
        QCOMPARE(Money::fromDouble(o.value("VALORTOTAL").toDouble()).inCents(), total);
        QCOMPARE(o.value("RECEBIDO").toString(), recebido);
        QCOMPARE(Money::fromDouble(o.value("VALORPAGO").toDouble()), Money::fromCents(250));
        // The window shows the order as it is stored.
        QCOMPARE(dm().tbPedido->fieldByName("RECEBIDO")->asString(), recebido);
        QCOMPARE(Money::fromDouble(dm().tbPedido->fieldByName("VALORTOTAL")->asFloat()).inCents(), total);
        if (recebido == "True")
            return;

        // What is open, by an instalment added for it and received.
        dm().tbPedido->refresh();
        DataSet *g = dm().tbPagto;
        g->refresh();
        g->append();
        g->fieldByName("NUMERODOCTO")->setValue("ÚNICA");
        g->fieldByName("DATAVENCTO")->setValue(QDate::currentDate());
        g->fieldByName("VALOR")->setValue((total - Money::fromCents(250)).toDouble());
        QVERIFY(Parcelas::ConfirmarParcela(dm()));
        Recebimento::Entrada e;
        e.modo = Recebimento::ModoParcela;
        e.id = g->fieldByName("IDPAGTO")->asInteger();
        e.pago = e.devido = total - Money::fromCents(250);
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        const Recebimento::Resultado r = Recebimento::Receber(db(), e, QString());
        QCOMPARE(r.situacao, Recebimento::Situacao::Recebido);
        QVERIFY(r.pedidoRecebido);
        o = pedido(id);
        QCOMPARE(o.value("RECEBIDO").toString(), QString("True"));
        QCOMPARE(Money::fromDouble(o.value("VALORPAGO").toDouble()).inCents(), total);
    }

    // The order window showed the order received (2,50, paid 2,50) and was
    // asked; meanwhile another workstation took a further payment on it, or
    // reversed its receipt. The raised quantity is decided on the order as it
    // is now, not as the window read it.
    void recebidoMudouNaOutra_data()
    {
        QTest::addColumn<QString>("naOutra");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("paid more elsewhere") << "UPDATE PEDIDOS SET VALORPAGO = 10 WHERE IDPEDIDO = ?" << "True"
                                             << "Pedido alterado: o valor pago excede o total em R$ 2,50.";
        QTest::newRow("reversed elsewhere") << "UPDATE PEDIDOS SET RECEBIDO = 'False', VALORPAGO = 0 WHERE IDPEDIDO = ?"
                                            << "False" << QString();
    }
    void recebidoMudouNaOutra()
    {
        QFETCH(QString, naOutra);
        QFETCH(QString, recebido);
        QFETCH(QString, mensagem);
        const int id = pedidoComItem(false);
        receberPorNumero(outra(), id, false);
        dm().tbPedido->refresh();
        QCOMPARE(dm().tbPedido->fieldByName("RECEBIDO")->asString(), QString("True"));
        Sql::exec(outra(), naOutra, {id});

        DataSet *i = dm().tbItem;
        i->edit();
        i->fieldByName("QUANTIDADE")->setValue(3);
        QVERIFY(ItensPedido::PostarItem(*i));
        QCOMPARE(env->prompt.texts(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        QCOMPARE(estoque(prod), 7.0);
        const QVariantMap o = pedido(id);
        QCOMPARE(o.value("RECEBIDO").toString(), recebido);
        QCOMPARE(Money::fromDouble(o.value("VALORTOTAL").toDouble()), Money::fromCents(750));
        QCOMPARE(dm().tbPedido->fieldByName("RECEBIDO")->asString(), recebido);
    }

    // One workstation changes the quantity 1 -> 3, the other 1 -> 5 from what its
    // window showed: the second is told and sees 3; the stock moved by 2 only.
    void quantidadeAlteradaNasDuas()
    {
        const int id = pedidoComItem(false);
        const auto daOutra = itensNaOutra(id);
        daOutra->edit();
        daOutra->fieldByName("QUANTIDADE")->setValue(3);
        QVERIFY(ItensPedido::PostarItem(*daOutra));
        QCOMPARE(estoque(prod), 7.0);

        DataSet *i = dm().tbItem;
        i->edit();
        i->fieldByName("QUANTIDADE")->setValue(5);
        QVERIFY(!ItensPedido::PostarItem(*i));
        QCOMPARE(env->prompt.texts(), QStringList{kAlterado});
        QCOMPARE(i->state(), DataSetState::Browse);
        QCOMPARE(i->fieldByName("QUANTIDADE")->asFloat(), 3.0);
        QCOMPARE(Sql::scalar(db(), "SELECT QUANTIDADE FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toDouble(), 3.0);
        QCOMPARE(estoque(prod), 7.0);

        // Asked again on what it now shows, the change moves the true difference;
        // the removal then gives back all the item took.
        i->edit();
        i->fieldByName("QUANTIDADE")->setValue(5);
        QVERIFY(ItensPedido::PostarItem(*i));
        QCOMPARE(estoque(prod), 5.0);
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(ItensPedido::ExcluirItem(dm()));
        QCOMPARE(estoque(prod), 10.0);
        QCOMPARE(materia(mp), 20.0);
    }

    // The same at the same moment: this workstation's change waits for the other's
    // 1 -> 3 and then finds the item no longer at 1.
    void quantidadeAlteradaAoMesmoTempo_data()
    {
        QTest::addColumn<bool>("balcao");
        QTest::newRow("order") << false;
        QTest::newRow("counter sale") << true;
    }
    void quantidadeAlteradaAoMesmoTempo()
    {
        QFETCH(bool, balcao);
        const int id = pedidoComItem(balcao);
        DataSet *i = itensDe(balcao);
        const int item = i->fieldByName("IDITEM")->asInteger();
        const int produto = prod;
        QThread *t = naOutra([item, produto](const QSqlDatabase &c) {
            if (Sql::exec(c, "UPDATE ITENSPEDIDO SET QUANTIDADE = 3 WHERE IDITEM = ? AND QUANTIDADE = 1", {item}) == 1)
                MovimentoEstoque(c).Baixar(produto, 2, false);
        });
        i->edit();
        i->fieldByName("QUANTIDADE")->setValue(5);
        const bool gravou = ItensPedido::PostarItem(*i);
        esperar(t);
        QVERIFY(!gravou);
        QCOMPARE(env->prompt.texts(), QStringList{kAlterado});
        QCOMPARE(i->state(), DataSetState::Browse);
        QCOMPARE(i->fieldByName("QUANTIDADE")->asFloat(), 3.0);
        QCOMPARE(Sql::scalar(db(), "SELECT QUANTIDADE FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toDouble(), 3.0);
        QCOMPARE(estoque(prod), 7.0);
        QCOMPARE(materia(mp), 19.0);
    }

    // The other workstation received (or cancelled) the order after this window
    // read it: the database refuses the item, this window is told and shows it.
    void pedidoFechadoNaOutra_data()
    {
        QTest::addColumn<bool>("balcao");
        QTest::addColumn<int>("caminho");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        const QString recebido = "Não é possível incluir itens em um pedido já recebido!";
        QTest::newRow("typed code, received") << false << int(PorCodigo) << "RECEBIDO" << "True" << recebido;
        QTest::newRow("picker, received") << false << int(PelaLista) << "RECEBIDO" << "True" << recebido;
        QTest::newRow("typed code, cancelled") << false << int(PorCodigo) << "STATUS" << "Cancelado"
                                               << "Não é possível incluir itens em um pedido cancelado!";
        QTest::newRow("copy, received") << false << int(Copiando) << "RECEBIDO" << "True"
                                        << "Não é possível copiar itens para um pedido já recebido!";
        QTest::newRow("delete item, received") << false << int(ExcluindoItem) << "RECEBIDO" << "True"
                                               << "Não é possível excluir itens em um pedido já recebido!";
        QTest::newRow("counter, typed code, received") << true << int(PorCodigo) << "RECEBIDO" << "True" << recebido;
        QTest::newRow("counter, picker, received") << true << int(PelaLista) << "RECEBIDO" << "True" << recebido;
        QTest::newRow("counter, delete item, received") << true << int(ExcluindoItem) << "RECEBIDO" << "True"
                                                        << "Não é possível alterar excluir em um pedido já recebido!";
        QTest::newRow("editor, quantity, received") << false << int(Quantidade) << "RECEBIDO" << "True" << kAlterarRecebido;
        QTest::newRow("editor, delete, received") << false << int(NoEditor) << "RECEBIDO" << "True"
                                                  << "Não é possível excluir itens em um pedido já recebido!";
        QTest::newRow("counter, editor, quantity, received") << true << int(Quantidade) << "RECEBIDO" << "True" << kAlterarRecebido;
        QTest::newRow("counter, editor, delete, received") << true << int(NoEditor) << "RECEBIDO" << "True"
                                                           << "Não é possível alterar excluir em um pedido já recebido!";
        // Received through the receiving window's own writes.
        QTest::newRow("typed code, received by number") << false << int(PorCodigo) << "" << "" << recebido;
        QTest::newRow("editor, quantity, received by number") << false << int(Quantidade) << "" << "" << kAlterarRecebido;
        QTest::newRow("picker, received by number") << false << int(PelaLista) << "" << "" << recebido;
        QTest::newRow("counter, typed code, received by number") << true << int(PorCodigo) << "" << "" << recebido;
    }
    void pedidoFechadoNaOutra()
    {
        QFETCH(bool, balcao);
        QFETCH(int, caminho);
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        const int id = pedidoComItem(balcao);
        const QVariantMap antes = pedido(id);
        if (coluna.isEmpty()) {
            receberPorNumero(outra(), id, balcao);
            coluna = "RECEBIDO";
            valor = "True";
        } else {
            Sql::exec(outra(), QStringLiteral("UPDATE PEDIDOS SET %1 = ? WHERE IDPEDIDO = ?").arg(coluna), {valor, id});
        }

        QVERIFY(!executar(Caminho(caminho), balcao));
        QCOMPARE(env->prompt.lastText(), mensagem);
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 9.0);
        QCOMPARE(materia(mp), 19.0);
        QCOMPARE(pedido(id).value("DESCRICAOPEDIDO"), antes.value("DESCRICAOPEDIDO"));
        QVERIFY(!itensDe(balcao)->isEditing());
        QCOMPARE(itensDe(balcao)->recordCount(), 1);
        QCOMPARE(pedidos(balcao)->fieldByName(coluna)->asString(), valor);
    }

    // The receipt by number and the new item at the same moment: the item waits
    // for the order, then finds it received.
    void recebidoAoMesmoTempo_data()
    {
        QTest::addColumn<bool>("balcao");
        QTest::addColumn<int>("caminho");
        QTest::newRow("order, typed code") << false << int(PorCodigo);
        QTest::newRow("order, picker") << false << int(PelaLista);
        QTest::newRow("counter, typed code") << true << int(PorCodigo);
    }
    void recebidoAoMesmoTempo()
    {
        QFETCH(bool, balcao);
        QFETCH(int, caminho);
        const int id = pedidoComItem(balcao);
        QThread *t = naOutra([id, balcao](const QSqlDatabase &c) { receberPorNumero(c, id, balcao); });
        const bool incluiu = executar(Caminho(caminho), balcao);
        esperar(t);
        QVERIFY(!incluiu);
        QCOMPARE(env->prompt.lastText(), QString("Não é possível incluir itens em um pedido já recebido!"));
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 9.0);
        QCOMPARE(materia(mp), 19.0);
        QVERIFY(!itensDe(balcao)->isEditing());
        QCOMPARE(itensDe(balcao)->recordCount(), 1);
        QCOMPARE(pedidos(balcao)->fieldByName("RECEBIDO")->asString(), QString("True"));
    }

    // An item whose write failed (a lock held elsewhere past the time-out, a server
    // error half way): one the command made itself is not left pending, a quantity
    // typed in the editor stays as typed for its "Confirmar"; the next change of
    // the order writes no item without its stock, and asking again writes both.
    void falhaNaoFicaPendente_data()
    {
        QTest::addColumn<bool>("balcao");
        QTest::addColumn<int>("caminho");
        QTest::addColumn<bool>("bloqueio");
        QTest::newRow("counter, typed code, lock") << true << int(PorCodigo) << true;
        QTest::newRow("counter, typed code, server error") << true << int(PorCodigo) << false;
        QTest::newRow("counter, picker, lock") << true << int(PelaLista) << true;
        QTest::newRow("order, typed code, lock") << false << int(PorCodigo) << true;
        QTest::newRow("order, picker, server error") << false << int(PelaLista) << false;
        QTest::newRow("counter, quantity in the editor, lock") << true << int(Quantidade) << true;
        QTest::newRow("order, quantity in the editor, server error") << false << int(Quantidade) << false;
    }
    void falhaNaoFicaPendente()
    {
        QFETCH(bool, balcao);
        QFETCH(int, caminho);
        QFETCH(bool, bloqueio);
        const int id = pedidoComItem(balcao);
        const QString conexao = dm().zcFirebird().connectionName();
        const int espera = Fb::espera(conexao);
        bool incluiu = true;
        if (bloqueio) {
            Fb::definirEspera(conexao, 1);
            // Another workstation changes the product and keeps it.
            QSemaphore solta;
            const int produto = prod;
            QThread *t = naOutra(
                [produto](const QSqlDatabase &c) {
                    Sql::exec(c, "UPDATE ESTOQUE SET VALORVENDA = 4 WHERE IDESTOQUE = ?", {produto});
                },
                &solta);
            incluiu = executar(Caminho(caminho), balcao);
            solta.release();
            esperar(t);
            Fb::definirEspera(conexao, espera);
            QCOMPARE(env->prompt.lastText(), kEmUso);
        } else {
            falharEstoqueNestaEstacao(true);
            try {
                executar(Caminho(caminho), balcao);
            } catch (const DbError &e) {
                incluiu = false;
            }
            falharEstoqueNestaEstacao(false);
        }
        QVERIFY(!incluiu);
        const bool digitado = caminho == Quantidade;
        QCOMPARE(itensDe(balcao)->isEditing(), digitado);
        QCOMPARE(itensDe(balcao)->recordCount(), 1);
        QCOMPARE(itensDe(balcao)->fieldByName("QUANTIDADE")->asFloat(), digitado ? 2.0 : 1.0);

        // The next change of the order; with an item still typed it waits for the
        // item's "Confirmar" or "Cancelar".
        const auto proximaMudanca = [&] {
            if (balcao) {
                VendaDireta::TotalizarVenda(dm());
            } else {
                RegrasPedido::TotalizarItens(dm());
                RegrasPedido::TotalizarPedido(dm());
            }
        };
        if (digitado) {
            env->prompt.shown.clear();
            QVERIFY_THROWS_EXCEPTION(OperationAborted, proximaMudanca());
            QCOMPARE(env->prompt.texts(), QStringList{"Confirme ou cancele as alterações!"});
            QCOMPARE(itensDe(balcao)->fieldByName("QUANTIDADE")->asFloat(), 2.0);
        } else {
            proximaMudanca();
        }
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 9.0);
        QCOMPARE(materia(mp), 19.0);
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORTOTAL").toDouble()).toDecimalString(), QString("2.5000"));

        QCOMPARE(Sql::scalar(db(), "SELECT QUANTIDADE FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toDouble(), 1.0);

        // Asked again, the item goes in whole, with its stock (a changed quantity
        // moves the product only).
        env->prompt.shown.clear();
        QVERIFY(digitado ? ItensPedido::PostarItem(*itensDe(balcao)) : executar(Caminho(caminho), balcao));
        QCOMPARE(itens(id), caminho == Quantidade ? 1 : 2);
        QCOMPARE(estoque(prod), 8.0);
        QCOMPARE(materia(mp), caminho == Quantidade ? 19.0 : 18.0);
    }

    // Four workstations add items to one order and to one counter sale at once,
    // all of one product, each write as the item commands make it (the order
    // locked and checked, the item, its stock): none refused, lost or doubled.
    void quatroEstacoesNoMesmoPedido()
    {
        constexpr int kPorEstacao = 50;   // each, on each of the two: 200 and 200
        const int idPedido = pedidoComItem(false);
        if (!VendaDireta::AbrirVenda(dm()))
            qFatal("no sale");
        const int idVenda = dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger();
        const int produto = prod;
        Sql::exec(db(), "UPDATE ESTOQUE SET QUANTESTOQUE = 1000 WHERE IDESTOQUE = ?", {produto});
        Sql::exec(db(), "UPDATE MATERIAPRIMA SET QUANTIDADEATUAL = 1000 WHERE IDMATERIAPRIMA = ?", {mp});
        std::atomic<int> gravados{0};
        const QStringList erros = Concorrencia::emEstacoes(env->t.conexao(), Concorrencia::kEstacoes, [&](QSqlDatabase &c, int) {
            DataSet tabela(QStringLiteral("tbItem"));
            tabela.setConnectionName(c.connectionName());
            tabela.setSQL("SELECT * FROM itenspedido WHERE IDPEDIDO = :IDPEDIDO");
            for (int vez = 0; vez < 2 * kPorEstacao; ++vez) {
                const int id = vez % 2 ? idVenda : idPedido;
                tabela.close();
                tabela.setParam("IDPEDIDO", id);
                tabela.open();
                tabela.insert();
                tabela.fieldByName("IDITEM")->setValue(Sql::scalar(c, "SELECT GEN_ID(ITENSPEDIDO_IDITEM_GEN, 1) FROM RDB$DATABASE"));
                tabela.fieldByName("IDPEDIDO")->setValue(id);
                tabela.fieldByName("CODIGOPRODUTO")->setValue("1");
                tabela.fieldByName("DESCRICAO")->setValue("Produto 1");
                tabela.fieldByName("QUANTIDADE")->setValue(1);
                tabela.postWith([&] {
                    ItensPedido::ConferirPedido(c, id, ItensPedido::Mudanca::Incluir);
                    MovimentoEstoque(c).Baixar(produto, 1);
                });
                ++gravados;
            }
        });
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
        const int n = Concorrencia::kEstacoes * kPorEstacao;
        QCOMPARE(gravados.load(), 2 * n);
        QCOMPARE(itens(idPedido), n + 1);
        QCOMPARE(itens(idVenda), n);
        QCOMPARE(estoque(produto), 1000.0 - 2 * n);
        QCOMPARE(materia(mp), 1000.0 - 2 * n);
    }
};

QTEST_MAIN(TestPedidoDuasEstacoes)
#include "tst_pedido_duasestacoes.moc"

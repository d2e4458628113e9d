// Adding a product from the picker: the item it writes, the stock it takes (the
// product by the quantity, each raw material once, by relative updates), the
// price offered and the close question.
#include "core/util/sharedparams.h"
#include "orders/pedido/pedidofixture.h"
#include "orders/pedido/regraspedido.h"
#include "orders/produtos/listaprodutos.h"

#include <QTest>

using namespace ListaProdutos;

class TestListaProdutos : public QObject, PedidoFixture
{
    Q_OBJECT

    int pedidoNovo()
    {
        // Every test needs a fresh order, so a failed NovoPedido aborts the run instead of failing
        // later in confusing ways. Returns the id of the order just created.
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        return pedidoAtual();
    }
    QList<QVariantMap> itens(int idPedido)
    {
        // All items of the order in IDITEM order, each as a column-name map.
        return Sql::records(db(), "SELECT * FROM ITENSPEDIDO WHERE IDPEDIDO = ? ORDER BY IDITEM", {idPedido});
    }
    void irPara(const QString &codigo)
    {
        // Opened on demand. The located product becomes the picker's current row, which the typed
        // code must match.
        if (!dm().tbEstoque->active())
            dm().tbEstoque->open();
        QVERIFY(dm().tbEstoque->locate("CODIGO", codigo));
    }
    Inclusao inclusao(const QString &codigo, double quantidade, const QString &valor)
    {
        // Builds the picker's input: the typed code, the quantity and a unit price parsed from
        // comma-decimal text.
        Inclusao i;
        i.codigo = codigo;
        i.quantidade = quantidade;
        i.valorUnitario = *Money::parse(valor);
        return i;
    }

private slots:
    void init()
    {
        // A fresh fixture per test, with the global TipoPedidoAtual reset to 0.
        iniciar();
        TipoPedidoAtual = 0;
    }
    void cleanupTestCase()
    {
        encerrar();
    }

    void incluirControlado()
    {
        const int id = pedidoNovo();
        // Controlled product with stock 10, minimum 0 and retail price 4. The typed unit price of
        // 3,50 is what the item gets.
        const int prod = novoProduto("200", true, 10, 0, 4);
        Sql::exec(db(), "UPDATE ESTOQUE SET MATERIAL = 'Couché', CORES = '4x0', TIRAGEM = '500', FRENTE = 'True', "
                        "VERSO = NULL, UNIDADEVENDA = 'M2' WHERE IDESTOQUE = ?", {prod});
        // Raw materials with stock 50 and 20, used at 0.5 and 3 per product.
        const int mp1 = novaMateriaPrima(50), mp2 = novaMateriaPrima(20);
        usar(prod, mp1, 0.5);
        usar(prod, mp2, 3);
        // Refreshed so the list sees the changes made through SQL.
        dm().tbEstoque->refresh();
        irPara("200");
        Inclusao i = inclusao("200", 2.5, "3,50");
        i.formato = "A4";
        i.acabamento = "Verniz - 150cm-80cm";
        // Stored rounded, as 3 in QUANTVIAS.
        i.vias = 2.6;
        const auto valor = IncluirItemSelecionado(dm(), AlvoPara(dm(), 0), i);
        QVERIFY(valor);
        // 2.5 × 3,50 = 8,75, returned and also written to the order's VALORPEDIDO.
        QCOMPARE(valor->format(u"R$ ###,##0.00"), QString("R$ 8,75"));
        QCOMPARE(env->prompt.shown.size(), 0);

        const auto linhas = itens(id);
        QCOMPARE(linhas.size(), 1);
        const QVariantMap &item = linhas[0];
        QCOMPARE(item["CODIGOPRODUTO"].toString(), QString("200"));
        QCOMPARE(item["IDESTOQUE"].toInt(), prod);
        QCOMPARE(item["DESCRICAO"].toString(), QString("Produto 200"));
        QCOMPARE(item["DATACADASTRO"].toDate(), QDate::currentDate());
        QCOMPARE(item["QUANTIDADE"].toDouble(), 2.5);
        QCOMPARE(item["VALORUNITARIO"].toDouble(), 3.5);
        QCOMPARE(item["UNIDADE"].toString(), QString("M2"));
        QCOMPARE(item["QUANTVIAS"].toInt(), 3);
        QCOMPARE(item["MATERIAL"].toString(), QString("Couché"));
        QCOMPARE(item["FORMATO"].toString(), QString("A4"));
        QCOMPARE(item["CORES"].toString(), QString("4x0"));
        QCOMPARE(item["TIRAGEM"].toString(), QString("500"));
        QCOMPARE(item["FRENTE"].toString(), QString("True"));
        // A NULL VERSO on the product is written as "False".
        QCOMPARE(item["VERSO"].toString(), QString("False"));
        QCOMPARE(item["TIPOACABAMENTO"].toString(), QString("Verniz - 150cm-80cm"));

        // Product stock is 10 − 2.5 = 7.5. Each raw material loses its usage once, not multiplied
        // by the quantity: 50 − 0.5 = 49.5 and 20 − 3 = 17.
        QCOMPARE(estoque(prod), 7.5);
        QCOMPARE(materia(mp1), 49.5);
        QCOMPARE(materia(mp2), 17.0);
        QCOMPARE(Sql::scalar(db(), "SELECT ULTIMAVENDA FROM ESTOQUE WHERE IDESTOQUE = ?", {prod}).toDate(),
                 QDate::currentDate());
        // The order is left in edit for the caller.
        QVERIFY(dm().tbPedido->isEditing());
        QCOMPARE(dm().tbPedido->fieldByName("VALORPEDIDO")->asFloat(), 8.75);
        // The list stays on the product and shows its new stock.
        QCOMPARE(dm().tbEstoque->fieldByName("CODIGO")->asString(), QString("200"));
        QCOMPARE(dm().tbEstoque->fieldByName("QUANTESTOQUE")->asFloat(), 7.5);
    }

    // Another workstation sold the same product after the list was read: both
    // sales count, and a pending edit of the product does not write an old
    // quantity back.
    void estoqueDeOutraEstacao()
    {
        pedidoNovo();
        const int prod = novoProduto("300", true, 10, 0, 1);
        irPara("300");
        // Another connection takes 3 after the list was read, so the list still shows 10.
        Sql::exec(db(), "UPDATE ESTOQUE SET QUANTESTOQUE = QUANTESTOQUE - 3 WHERE IDESTOQUE = ?", {prod});
        // A pending edit on the listed product row.
        dm().tbEstoque->edit();
        dm().tbEstoque->fieldByName("FRENTE")->setValue("True");
        QVERIFY(IncluirItemSelecionado(dm(), AlvoPara(dm(), 0), inclusao("300", 2, "1,00")));
        // 10 − 3 − 2 = 5. Writing the list's 10 − 2 would give 8.
        QCOMPARE(estoque(prod), 5.0);
        // The pending edit is posted (FRENTE is saved) and the table leaves edit mode.
        QVERIFY(!dm().tbEstoque->isEditing());
        QCOMPARE(Sql::scalar(db(), "SELECT FRENTE FROM ESTOQUE WHERE IDESTOQUE = ?", {prod}).toString(), QString("True"));
    }

    // The list was read before another workstation changed the product's stock:
    // the minimum-stock question follows the stock as the item's write finds it.
    void estoqueMinimoDeOutraEstacao_data()
    {
        QTest::addColumn<double>("naLista");
        QTest::addColumn<double>("naOutra");
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<QStringList>("perguntas");
        QTest::addColumn<int>("incluidos");
        const QString abaixo = "Verifique seu estoque!\rEstoque atual:  1\rEstoque mínimo:  2\r\rDeseja continuar?";
        // The list shows 10, but the stock is now 1, below the minimum of 2, so the question is
        // asked and No refuses the item.
        QTest::newRow("emptied elsewhere, declined") << 10.0 << 1.0 << QList<int>{Prompt::No} << QStringList{abaixo} << 0;
        QTest::newRow("emptied elsewhere, accepted") << 10.0 << 1.0 << QList<int>{Prompt::Yes} << QStringList{abaixo} << 1;
        // The list shows 1, below the minimum, but the stock is now 10, so no question is asked.
        QTest::newRow("restocked elsewhere") << 1.0 << 10.0 << QList<int>{} << QStringList{} << 1;
    }
    void estoqueMinimoDeOutraEstacao()
    {
        QFETCH(double, naLista);
        QFETCH(double, naOutra);
        QFETCH(QList<int>, respostas);
        QFETCH(QStringList, perguntas);
        QFETCH(int, incluidos);
        const int id = pedidoNovo();
        const int prod = novoProduto("500", true, naLista, 2);
        irPara("500");
        QCOMPARE(dm().tbEstoque->fieldByName("QUANTESTOQUE")->asFloat(), naLista);
        // A second connection, separate from the data module's.
        const QSqlDatabase outra = env->t.connection(QStringLiteral("outra"));
        Sql::exec(outra, "UPDATE ESTOQUE SET QUANTESTOQUE = ? WHERE IDESTOQUE = ?", {naOutra, prod});
        for (int r : respostas)
            env->prompt.answers << Prompt::Button(r);
        const bool ok = bool(IncluirItemSelecionado(dm(), AlvoPara(dm(), 0), inclusao("500", 1, "1,00")));
        QCOMPARE(ok, incluidos == 1);
        QCOMPARE(env->prompt.texts(), perguntas);
        QCOMPARE(itens(id).size(), incluidos);
        // The remaining stock is the other connection's value less the item, if it was added.
        QCOMPARE(estoque(prod), naOutra - incluidos);
        // A refusal must not leave the item table in edit.
        QVERIFY(!dm().tbItem->isEditing());
    }

    void naoControladoNaoMove()
    {
        const int id = pedidoNovo();
        // Not controlled: neither the product's stock nor its raw material moves.
        const int prod = novoProduto("5", false, 10);
        const int mp = novaMateriaPrima(7);
        usar(prod, mp, 1);
        irPara("5");
        QVERIFY(IncluirItemSelecionado(dm(), AlvoPara(dm(), 0), inclusao("5", 1, "2,50")));
        QCOMPARE(itens(id).size(), 1);
        QCOMPARE(estoque(prod), 10.0);
        QCOMPARE(materia(mp), 7.0);
    }

    void recusas_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("incluidos");
        const QString estoque = "Verifique seu estoque!\rEstoque atual:  2,5\rEstoque mínimo:  3\r\rDeseja continuar?";
        // 401 exists but is not the selected product, so it is refused before any stock question
        // and the queued answer goes unused.
        QTest::newRow("other code") << "401" << 0.0 << int(Prompt::Yes)
                                    << QStringList{"Código do produto inválido ou diferente do selecionado!"} << 0;
        QTest::newRow("empty code") << "" << 0.0 << int(Prompt::Yes)
                                    << QStringList{"Código do produto inválido ou diferente do selecionado!"} << 0;
        // Stock 2,5 is below the minimum of 3, so the question shows both values.
        QTest::newRow("below minimum, no") << "400" << 3.0 << int(Prompt::No) << QStringList{estoque} << 0;
        QTest::newRow("below minimum, yes") << "400" << 3.0 << int(Prompt::Yes) << QStringList{estoque} << 1;
        // Stock equal to the minimum asks nothing, so only stock strictly below the minimum
        // triggers the question.
        QTest::newRow("at minimum") << "400" << 2.5 << int(Prompt::No) << QStringList{} << 1;
    }
    void recusas()
    {
        QFETCH(QString, digitado);
        QFETCH(double, minimo);
        QFETCH(int, resposta);
        QFETCH(QStringList, mensagens);
        QFETCH(int, incluidos);
        const int id = pedidoNovo();
        const int prod = novoProduto("400", true, 2.5, minimo);
        novoProduto("401", true, 2.5, minimo);
        irPara("400");
        env->prompt.answers = {Prompt::Button(resposta)};
        const bool ok = bool(IncluirItemSelecionado(dm(), AlvoPara(dm(), 0), inclusao(digitado, 1, "1,00")));
        QCOMPARE(ok, incluidos == 1);
        QCOMPARE(env->prompt.texts(), mensagens);
        QCOMPARE(itens(id).size(), incluidos);
        // Stock drops by one only when the item was added.
        QCOMPARE(estoque(prod), 2.5 - incluidos);
    }

    // An item refused by the data module (low access level) moves no stock.
    void postRecusado()
    {
        const int id = pedidoNovo();
        const int prod = novoProduto("7", true, 10);
        irPara("7");
        // Low access level, so the data module refuses the item's post.
        nivel(1);
        QVERIFY(!IncluirItemSelecionado(dm(), AlvoPara(dm(), 0), inclusao("7", 1, "1,00")));
        QVERIFY(!dm().tbItem->isEditing());
        QCOMPARE(itens(id).size(), 0);
        QCOMPARE(estoque(prod), 10.0);
    }

    void preco_data()
    {
        QTest::addColumn<bool>("atacado");
        QTest::addColumn<double>("precoAtacado");
        QTest::addColumn<QString>("esperado");
        // Retail uses the fifth argument of novoProduto. Wholesale uses PRECOATACADO, except when
        // it is zero, where it falls back to retail.
        QTest::newRow("retail") << false << 3.0 << "5,00";
        QTest::newRow("wholesale") << true << 3.0 << "3,00";
        QTest::newRow("wholesale without price") << true << 0.0 << "5,00";
    }
    void preco()
    {
        QFETCH(bool, atacado);
        QFETCH(double, precoAtacado);
        QFETCH(QString, esperado);
        const int prod = novoProduto("8", false, 1, 0, 5);
        Sql::exec(db(), "UPDATE ESTOQUE SET PRECOATACADO = ? WHERE IDESTOQUE = ?", {precoAtacado, prod});
        dm().tbEstoque->refresh();
        irPara("8");
        QCOMPARE(PrecoDoProduto(*dm().tbEstoque, atacado).toString(2), esperado);
    }

    void fechar()
    {
        pedidoNovo();
        novoProduto("9", false);
        const Alvo alvo = AlvoPara(dm(), 0);
        // Answers are consumed in order: Cancel keeps the window open, then Yes lets it close.
        env->prompt.answers = {Prompt::Cancel, Prompt::Yes};
        QVERIFY(!PodeFechar(alvo));
        QVERIFY(PodeFechar(alvo));
        QCOMPARE(env->prompt.texts(),
                 QStringList(2, "Não há itens cadastrados para o pedido selecionado!\rDeseja sair?"));
        irPara("9");
        // Once the order has an item, closing asks nothing.
        QVERIFY(IncluirItemSelecionado(dm(), alvo, inclusao("9", 1, "1,00")));
        env->prompt.shown.clear();
        QVERIFY(PodeFechar(alvo));
        QCOMPARE(env->prompt.shown.size(), 0);
    }
};

QTEST_MAIN(TestListaProdutos)
#include "tst_listaprodutos.moc"

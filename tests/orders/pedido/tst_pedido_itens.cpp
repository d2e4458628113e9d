// Items of an order by code or barcode, removal, the item editor's post and
// delete, copying from another order, and the stock they move.
#include "core/util/checkdigits.h"
#include "core/util/textroutines.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/movimentoestoque.h"
#include "orders/pedido/regraspedido.h"
#include "pedidofixture.h"

#include <QTest>

using namespace ItensPedido;

namespace {

// A text of `n` digits whose last one is its EAN check digit.
QString comDV(const QString &base)
{
    // The base is zero-padded to 12 digits only to compute the check digit, and the digit is
    // appended to the unpadded base. For example, "12345678901" gets the digit of "012345678901",
    // so the 12-digit result stays a valid EAN-13 once a leading zero is added, which the
    // classification rows rely on.
    return base + CalcularDVEAN13(PreencherZerosEsquerda(base, 12));
}

} // namespace

// Tests of the item rules against a database the fixture rebuilds. The order, item and payment
// datasets come through dm(), and the stored state is read back with plain SQL.
class TestPedidoItens : public QObject, PedidoFixture
{
    Q_OBJECT

    int pedidoNovo()
    {
        // Each call creates and opens a new client before starting the order, so orders from
        // earlier tests never share a client with this one.
        const int c = novoCliente();
        abrirCliente(c);
        // Without an order, nothing in these tests can run, so the whole run stops instead of
        // failing one check.
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        return pedidoAtual();
    }
    int itens(int idPedido)
    {
        // This counts rows in the database rather than in the dataset, so only items already
        // written are seen.
        return Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {idPedido}).toInt();
    }

private slots:
    void init()
    {
        // Runs before every test function and before each data row, so each row starts with a
        // fresh fixture.
        iniciar();
    }
    void cleanupTestCase()
    {
        encerrar();
    }

    void classificar_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("barras");
        QTest::addColumn<QString>("procurado");
        // These are valid codes of 13, 12, 11 and 10 digits, each ending in its own check digit.
        const QString ean13 = comDV("789123456789");
        const QString doze = comDV("12345678901");
        const QString onze = comDV("1234567890");
        const QString dez = comDV("123456789");
        QTest::newRow("13 valid") << ean13 << true << ean13;
        // A valid 12-digit code is classified as a barcode and looked up with one leading zero. An
        // 11-digit code gets two.
        QTest::newRow("12 valid padded") << doze << true << "0" + doze;
        QTest::newRow("11 valid padded") << onze << true << "00" + onze;
        // Ten digits stay a plain product code even when the check digit is right.
        QTest::newRow("10 valid is a code") << dez << false << dez;
        QString errado = ean13;
        // This moves the last digit up by one, wrapping 9 to 0, so the check digit no longer
        // matches.
        errado[12] = QChar('0' + (errado[12].digitValue() + 1) % 10);
        QTest::newRow("13 invalid") << errado << false << errado;
        QTest::newRow("letters") << "ABC12345678X" << false << "ABC12345678X";
        QTest::newRow("short") << "42" << false << "42";
    }
    void classificar()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, barras);
        QFETCH(QString, procurado);
        const CodigoDigitado c = ClassificarCodigo(digitado);
        QCOMPARE(c.barras, barras);
        QCOMPARE(c.texto, procurado);
    }

    // Adding by code takes one unit and each raw material once; removing gives
    // the same back.
    void incluirEExcluirControlado()
    {
        const int id = pedidoNovo();
        // Product "100" has controlled stock 10, minimum 0 and price 3.25. Each of the three raw
        // materials starts at 50, with per-unit usages of 0.5, 2 and 0.125.
        const int prod = novoProduto("100", true, 10, 0, 3.25);
        int mps[3];
        const double usadas[3] = {0.5, 2, 0.125};
        for (int i = 0; i < 3; ++i) {
            mps[i] = novaMateriaPrima(50);
            usar(prod, mps[i], usadas[i]);
        }
        QVERIFY(IncluirPorCodigo(dm(), true, "100"));
        // No prompt appears because the stock of 10 is above the minimum of 0.
        QCOMPARE(env->prompt.shown.size(), 0);
        QCOMPARE(itens(id), 1);
        const QVariantMap item = Sql::records(db(), "SELECT * FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).value(0);
        QCOMPARE(item["CODIGOPRODUTO"].toString(), QString("100"));
        QCOMPARE(item["IDESTOQUE"].toInt(), prod);
        QCOMPARE(item["DESCRICAO"].toString(), QString("Produto 100"));
        QCOMPARE(item["QUANTIDADE"].toDouble(), 1.0);
        QCOMPARE(item["UNIDADE"].toString(), QString("UN"));
        QCOMPARE(item["VALORUNITARIO"].toDouble(), 3.25);
        // 10 − 1 = 9, and the raw materials drop to 49.5, 48 and 49.875.
        QCOMPARE(estoque(prod), 9.0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(materia(mps[i]), 50 - usadas[i]);
        // The inclusion leaves the order in edit with VALORPEDIDO at 1 × 3.25. It is posted here
        // before the removal.
        QVERIFY(dm().tbPedido->isEditing());
        QCOMPARE(dm().tbPedido->fieldByName("VALORPEDIDO")->asFloat(), 3.25);
        dm().tbPedido->post();

        // The queued Yes answers the removal's confirmation prompt.
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(ExcluirItem(dm()));
        QCOMPARE(env->prompt.texts(), QStringList{"Confirma a exclusão do registro?"});
        QCOMPARE(itens(id), 0);
        QCOMPARE(estoque(prod), 10.0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(materia(mps[i]), 50.0);
        QCOMPARE(dm().tbPedido->fieldByName("VALORPEDIDO")->asFloat(), 0.0);
    }

    void naoControladoNaoMove()
    {
        const int id = pedidoNovo();
        // The product has no stock control, so neither its stock nor its raw material moves, even
        // though a usage is registered.
        const int prod = novoProduto("5", false, 10);
        const int mp = novaMateriaPrima(7);
        usar(prod, mp, 1);
        QVERIFY(IncluirPorCodigo(dm(), true, "5"));
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 10.0);
        QCOMPARE(materia(mp), 7.0);
    }

    void porCodigoDeBarras()
    {
        const int id = pedidoNovo();
        const QString doze = comDV("78912345678");
        // The product is stored with the 13-digit form "0" + doze, and the 12-digit text typed is
        // found through that padding.
        const int prod = novoProduto("9", true, 4, 0, 1, "0" + doze);
        QVERIFY(IncluirPorCodigo(dm(), true, doze));
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 3.0);
    }

    void recusas_data()
    {
        QTest::addColumn<bool>("haPedido");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        // With haPedido false, the refusal happens even though an order row exists. The last row
        // is a valid EAN-13 that no product carries.
        QTest::newRow("no order") << false << "False" << "Registrado" << "1" << "Insira um novo pedido antes de incluir os itens!";
        QTest::newRow("received") << true << "True" << "Registrado" << "1" << "Não é possível incluir itens em um pedido já recebido!";
        QTest::newRow("cancelled") << true << "False" << "Cancelado" << "1" << "Não é possível incluir itens em um pedido cancelado!";
        QTest::newRow("unknown code") << true << "False" << "Registrado" << "999" << "Código do produto não encontrado!";
        QTest::newRow("unknown barcode") << true << "False" << "Registrado" << comDV("789123456789")
                                         << "Código de barras não encontrado!";
    }
    void recusas()
    {
        QFETCH(bool, haPedido);
        QFETCH(QString, recebido);
        QFETCH(QString, status);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        const int id = pedidoNovo();
        const int prod = novoProduto("1", true, 10);
        // RECEBIDO and STATUS are stored as text, such as "True"/"False" and
        // "Registrado"/"Cancelado".
        alterarPedido({{"RECEBIDO", recebido}, {"STATUS", status}});
        QVERIFY(!IncluirPorCodigo(dm(), haPedido, codigo));
        QCOMPARE(env->prompt.texts(), QStringList{mensagem});
        QCOMPARE(itens(id), 0);
        // A refused inclusion leaves no item, and the stock stays at 10.
        QCOMPARE(estoque(prod), 10.0);
    }

    void enterNoCodigo()
    {
        const int id = pedidoNovo();
        novoProduto("1", false);
        // This message differs from the one IncluirPorCodigo shows for an unknown code.
        QVERIFY(!CodigoDigitadoEnter(dm(), true, "XYZ"));
        QCOMPARE(env->prompt.texts(), QStringList{"Código não encontrado!"});
        // With an empty box and no items yet, the call returns false and shows a second prompt.
        // That prompt's text is not checked.
        QVERIFY(!CodigoDigitadoEnter(dm(), true, QString()));   // empty box, no items yet
        QCOMPARE(env->prompt.shown.size(), 2);
        // A code found by Enter adds the item and still returns false. Only an empty box on an
        // order with items returns true.
        QVERIFY(!CodigoDigitadoEnter(dm(), true, "1"));
        QCOMPARE(itens(id), 1);
        QVERIFY(CodigoDigitadoEnter(dm(), true, QString()));     // items: on to "Confirmar"
        QCOMPARE(env->prompt.shown.size(), 2);
    }

    // A product registered at another workstation after the list was read is
    // found by its code, not "Código não encontrado!".
    void produtoDeOutraEstacao()
    {
        const int id = pedidoNovo();
        novoProduto("1", false);
        // The product is added through another connection after the fixture's product list was
        // read.
        novoProdutoEmOutraEstacao("NOVO", 3);
        QVERIFY(!CodigoDigitadoEnter(dm(), true, "NOVO"));
        QCOMPARE(env->prompt.shown.size(), 0);
        QCOMPARE(itens(id), 1);
    }

    void estoqueMinimo_data()
    {
        QTest::addColumn<double>("atual");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<bool>("controlado");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<int>("incluidos");
        // Only a stock strictly below the minimum asks. Yes includes the item and No does not. An
        // equal stock, or a product without stock control, never asks.
        QTest::newRow("below, yes") << 5.0 << 10.0 << true << int(Prompt::Yes) << true << 1;
        QTest::newRow("below, no") << 5.0 << 10.0 << true << int(Prompt::No) << true << 0;
        QTest::newRow("equal") << 10.0 << 10.0 << true << int(Prompt::No) << false << 1;
        QTest::newRow("not controlled") << 5.0 << 10.0 << false << int(Prompt::No) << false << 1;
    }
    void estoqueMinimo()
    {
        QFETCH(double, atual);
        QFETCH(double, minimo);
        QFETCH(bool, controlado);
        QFETCH(int, resposta);
        QFETCH(bool, pergunta);
        QFETCH(int, incluidos);
        const int id = pedidoNovo();
        novoProduto("3", controlado, atual, minimo);
        env->prompt.answers = {Prompt::Button(resposta)};
        // The return value is not checked here. The item count decides the outcome.
        IncluirPorCodigo(dm(), true, "3");
        QCOMPARE(itens(id), incluidos);
        if (pergunta)
            QCOMPARE(env->prompt.texts(),
                     QStringList{"Verifique seu estoque!\rEstoque atual:  5\rEstoque mínimo:  10\r\rDeseja continuar?"});
        else
            QCOMPARE(env->prompt.shown.size(), 0);
    }

    void excluirRecusado_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("mensagem");
        // Level 2 has no permission to delete. Level 5 passes that check but meets the received
        // order.
        QTest::newRow("level 2") << 2 << "False" << "Este nível de acesso não possui\rpermissão para EXCLUIR registro...";
        QTest::newRow("received") << 5 << "True" << "Não é possível excluir itens em um pedido já recebido!";
    }
    void excluirRecusado()
    {
        QFETCH(int, nivel);
        QFETCH(QString, recebido);
        QFETCH(QString, mensagem);
        const int id = pedidoNovo();
        const int prod = novoProduto("1", true, 10);
        QVERIFY(IncluirPorCodigo(dm(), true, "1"));
        alterarPedido({{"RECEBIDO", recebido}});
        // this-> is needed because the local nivel from QFETCH hides the fixture's method of the
        // same name.
        this->nivel(nivel);
        QVERIFY(!ExcluirItem(dm()));
        QCOMPARE(env->prompt.texts(), QStringList{mensagem});
        QCOMPARE(itens(id), 1);
        // A refused removal leaves the item and the unit it took, so the stock stays at 9.
        QCOMPARE(estoque(prod), 9.0);
    }

    void produtoQueNaoExisteMais()
    {
        const int id = pedidoNovo();
        // The item's code matches no product and no stock id is given, yet the removal still
        // succeeds.
        novoItem("404", 2, 1);
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(ExcluirItem(dm()));
        QCOMPARE(itens(id), 0);
    }

    // The editor's quantity change moves the difference, so removing the item
    // later gives back exactly what was taken.
    void editorQuantidade()
    {
        pedidoNovo();
        const int prod = novoProduto("1", true, 10);
        const int mp = novaMateriaPrima(20);
        usar(prod, mp, 1);
        QVERIFY(IncluirPorCodigo(dm(), true, "1"));
        // This posts the order that the inclusion left in edit before the item itself is edited.
        dm().tbPedido->post();
        QCOMPARE(estoque(prod), 9.0);
        DataSet *i = dm().tbItem;
        i->edit();
        i->fieldByName("QUANTIDADE")->setValue(4.5);
        PostarItem(*i);
        // Raising the quantity from 1 to 4.5 takes only the difference of 3.5 (9 → 5.5). The raw
        // material stays at 19, taken once by the inclusion.
        QCOMPARE(estoque(prod), 5.5);
        QCOMPARE(materia(mp), 19.0);
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(ExcluirItem(dm()));
        // The removal brings both values back: 10 for the product and 20 for the raw material.
        QCOMPARE(estoque(prod), 10.0);
        QCOMPARE(materia(mp), 20.0);
    }

    void editorExcluir()
    {
        const int id = pedidoNovo();
        const int prod = novoProduto("1", true, 10);
        QVERIFY(IncluirPorCodigo(dm(), true, "1"));
        dm().tbPedido->post();
        // The first answer, No, refuses the removal and keeps the item. The second, Yes, removes
        // it and returns the unit to stock.
        env->prompt.answers = {Prompt::No, Prompt::Yes};
        QVERIFY(!ExcluirItemEditor(*dm().tbItem));
        QCOMPARE(itens(id), 1);
        QVERIFY(ExcluirItemEditor(*dm().tbItem));
        QCOMPARE(itens(id), 0);
        QCOMPARE(estoque(prod), 10.0);
    }

    void copiar()
    {
        const int c = novoCliente();
        abrirCliente(c);
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int origem = pedidoAtual();
        alterarPedido({{"DESCRICAOPEDIDO", "JANEIRO/2025"}, {"TIPOPEDIDO", "OUTROS"}});
        const int prod = novoProduto("1", true, 10);
        const int mp = novaMateriaPrima(20);
        usar(prod, mp, 2);
        // The arguments are code, quantity, unit price and optionally the stock id. novoItem moves
        // no stock, so the product stays at 10 until the copy.
        novoItem("1", 3, 1.5, prod);
        DataSet *i = dm().tbItem;
        i->edit();
        i->fieldByName("ARQUIVO")->setValue("/tmp/arte.pdf");
        i->fieldByName("MATERIAL")->setValue("Couché");
        i->fieldByName("FRENTE")->setValue("True");
        i->post();
        novoItem("2", 1, 0.25);

        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int destino = pedidoAtual();
        QVERIFY(destino != origem);
        QVERIFY(PodeCopiar(dm(), true));
        CopiarItens(dm(), origem);
        const QVariantMap p = pedido(destino);
        QCOMPARE(p["DESCRICAOPEDIDO"].toString(), QString("JANEIRO/2025"));
        QCOMPARE(p["TIPOPEDIDO"].toString(), QString("OUTROS"));
        // 3 × 1.5 + 1 × 0.25 = 4.75, compared in four-decimal form to avoid float noise.
        QCOMPARE(Money::fromDouble(p["VALORPEDIDO"].toDouble()).toDecimalString(), QString("4.7500"));
        QCOMPARE(Money::fromDouble(p["VALORTOTAL"].toDouble()).toDecimalString(), QString("4.7500"));
        const auto copiados = Sql::records(db(), "SELECT * FROM ITENSPEDIDO WHERE IDPEDIDO = ? ORDER BY IDITEM", {destino});
        QCOMPARE(copiados.size(), 2);
        // MATERIAL, FRENTE and IDESTOQUE are carried over, but ARQUIVO is left empty on the copy.
        QCOMPARE(copiados[0]["MATERIAL"].toString(), QString("Couché"));
        QCOMPARE(copiados[0]["FRENTE"].toString(), QString("True"));
        QCOMPARE(copiados[0]["IDESTOQUE"].toInt(), prod);
        QVERIFY(copiados[0]["ARQUIVO"].isNull());
        QCOMPARE(itens(origem), 2);
        // The copy takes the 3 units (10 → 7). The raw material drops by its usage of 2 only once
        // (20 → 18), not by 3 × 2.
        QCOMPARE(estoque(prod), 7.0);
        QCOMPARE(materia(mp), 18.0);

        // Then the copied order has items: a second copy asks first.
        env->prompt.answers = {Prompt::No};
        // The destination now has items, so the question is asked, and the No answer refuses the
        // copy.
        QVERIFY(!PodeCopiar(dm(), true));
        QCOMPARE(env->prompt.lastText(), QString("Já existem itens cadastrados no pedido.\rDeseja copiar outros itens?"));
    }

    void copiarDePedidoVazio()
    {
        const int c = novoCliente();
        abrirCliente(c);
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int origem = pedidoAtual();
        alterarPedido({{"DESCRICAOPEDIDO", "VAZIO"}, {"TIPOPEDIDO", "ORÇAMENTO"}});
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int destino = pedidoAtual();
        // Even with no items to copy, the description and type of the source order reach the
        // destination.
        CopiarItens(dm(), origem);
        QCOMPARE(pedido(destino)["DESCRICAOPEDIDO"].toString(), QString("VAZIO"));
        QCOMPARE(pedido(destino)["TIPOPEDIDO"].toString(), QString("ORÇAMENTO"));
        QCOMPARE(itens(destino), 0);
    }

    void copiarRecusado_data()
    {
        QTest::addColumn<bool>("haPedido");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no order") << false << "False" << "Registrado"
                                  << "Não existe pedido cadastrado!\rCadastre um novo pedido para copiar os itens.";
        QTest::newRow("received") << true << "True" << "Registrado" << "Não é possível copiar itens para um pedido já recebido!";
        QTest::newRow("cancelled") << true << "False" << "Cancelado" << "Não é possível copiar itens para um pedido cancelado!";
    }
    void copiarRecusado()
    {
        QFETCH(bool, haPedido);
        QFETCH(QString, recebido);
        QFETCH(QString, status);
        QFETCH(QString, mensagem);
        // The status changes are applied to this freshly created current order.
        pedidoNovo();
        alterarPedido({{"RECEBIDO", recebido}, {"STATUS", status}});
        QVERIFY(!PodeCopiar(dm(), haPedido));
        QCOMPARE(env->prompt.texts(), QStringList{mensagem});
    }

    // A copy takes stock as adding does, so it asks the same question, once per
    // product; "No" copies nothing.
    void copiarEstoqueMinimo_data()
    {
        QTest::addColumn<double>("atual");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("copia");
        QTest::newRow("below, yes") << 5.0 << int(Prompt::Yes) << true << true;
        QTest::newRow("below, no") << 5.0 << int(Prompt::No) << true << false;
        QTest::newRow("equal") << 10.0 << int(Prompt::No) << false << true;
    }
    void copiarEstoqueMinimo()
    {
        QFETCH(double, atual);
        QFETCH(int, resposta);
        QFETCH(bool, pergunta);
        QFETCH(bool, copia);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int origem = pedidoAtual();
        alterarPedido({{"DESCRICAOPEDIDO", "ORIGEM"}});
        const int prod = novoProduto("3", true, atual, 10);
        // Two items of the same product, with quantities 1 and 2, total 3 units. The single
        // expected prompt shows that the question is asked once per product.
        novoItem("3", 1, 1, prod);
        novoItem("3", 2, 1, prod);
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int destino = pedidoAtual();
        // The destination's own description is kept to show that a No leaves its header untouched.
        const QString descricao = pedido(destino)["DESCRICAOPEDIDO"].toString();
        // This clears the prompts recorded during setup, so only those raised by the copy are
        // compared.
        env->prompt.shown.clear();
        env->prompt.answers = {Prompt::Button(resposta)};
        QCOMPARE(CopiarItens(dm(), origem), copia);
        if (pergunta)
            QCOMPARE(env->prompt.texts(),
                     QStringList{"Verifique seu estoque!\rEstoque atual:  5\rEstoque mínimo:  10\r\rDeseja continuar?"});
        else
            QCOMPARE(env->prompt.shown.size(), 0);
        QCOMPARE(itens(destino), copia ? 2 : 0);
        // A copy that goes ahead takes the 3 units. A refused copy takes none.
        QCOMPARE(estoque(prod), copia ? atual - 3 : atual);
        QCOMPARE(pedido(destino)["DESCRICAOPEDIDO"].toString(), copia ? QString("ORIGEM") : descricao);
    }

    // Two workstations taking the same product at the same moment both count.
    void duasEstacoes()
    {
        // Stock and raw material both start at 0, so every take drives them negative. Each take of
        // one unit uses one unit of raw material.
        const int prod = novoProduto("1", true, 0);
        const int mp = novaMateriaPrima(0);
        usar(prod, mp, 1);
        QSqlDatabase outra = env->t.connection("outra");
        // a writes through the data module's connection and b through a second connection,
        // "outra", standing in for another workstation.
        MovimentoEstoque a(dm().zcFirebird()), b(outra);
        for (int i = 0; i < 20; ++i) {
            QVERIFY(a.Baixar(prod, 1));
            QVERIFY(b.Baixar(prod, 1));
        }
        // 20 takes from each side give −40 for both values, so no take overwrote the other side's.
        QCOMPARE(estoque(prod), -40.0);
        QCOMPARE(materia(mp), -40.0);
        // Baixar returns false for a product without stock control and for the id 987654, which no
        // product has.
        QVERIFY(!a.Baixar(novoProduto("2", false), 1));
        QVERIFY(!a.Baixar(987654, 1));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestPedidoItens)
#include "tst_pedido_itens.moc"

// The program ended by a signal while the order window holds unconfirmed edits of
// the order, an item and an instalment: nothing of them is written on the way out.
#include "app/encerramento.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telapedido.h"
#include "pedidofixture.h"
#include "support/modalscript.h"

#include <QTest>

#include <csignal>

class TestPedidoEncerramento : public QObject, PedidoFixture
{
    Q_OBJECT
    SinaisEncerramento *m_sinais = nullptr;

private slots:
    void initTestCase()
    {
        // Before the first attachment, as the program does.
        m_sinais = new SinaisEncerramento(this);
        iniciar();
    }
    void cleanupTestCase()
    {
        DataSet::setDiscardPending(false);
        encerrar();
    }

    void sinalDescartaOQueNaoFoiConfirmado()
    {
        abrirCliente(novoCliente());
        const int prod = novoProduto("1", true, 10, 0, 100.0);
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        QVERIFY(ItensPedido::IncluirPorCodigo(dm(), true, "1"));
        RegrasPedido::TotalizarPedido(dm());
        QVERIFY(Parcelas::GerarParcelas(dm()));
        const int id = pedidoAtual();
        QCOMPARE(estoque(prod), 9.0);

        ModalScript roteiro;
        roteiro.steps = {[this](QWidget *) {
            dm().tbItem->edit();
            dm().tbItem->fieldByName("QUANTIDADE")->setValue(3);
            dm().tbPagto->edit();
            dm().tbPagto->fieldByName("VALOR")->setValue(150);
            dm().tbPedido->edit();
            dm().tbPedido->fieldByName("DESTINATARIO")->setValue("Zeca");
            raise(SIGTERM);
        }};
        TTelaPedido::AbrirPedido(nullptr, id);
        QVERIFY(m_sinais->recebido());
        // On the way out: a move (a search of the main window), then the data
        // module closes everything.
        dm().tbPedido->first();
        dm().FecharArquivos();

        QCOMPARE(Sql::scalar(db(), "SELECT QUANTIDADE FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toDouble(), 1.0);
        QCOMPARE(estoque(prod), 9.0);
        QCOMPARE(Sql::scalar(db(), "SELECT VALOR FROM PAGTOS WHERE IDPEDIDO = ?", {id}).toDouble(), 100.0);
        QVERIFY(pedido(id)["DESTINATARIO"].isNull());
        QCOMPARE(pedido(id)["VALORTOTAL"].toDouble(), 100.0);
    }
};

QTEST_MAIN(TestPedidoEncerramento)
#include "tst_pedido_encerramento.moc"

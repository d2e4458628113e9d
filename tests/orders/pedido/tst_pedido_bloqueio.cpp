// An item added while another workstation holds a change of its product: the item
// and its stock are written together once the lock goes, or neither when it stays.
#include "ground/fbclient.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/regraspedido.h"
#include "pedidofixture.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

class TestPedidoBloqueio : public QObject, PedidoFixture
{
    Q_OBJECT

    int pedidoNovo()
    {
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        return pedidoAtual();
    }
    int itens(int idPedido)
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {idPedido}).toInt();
    }
    // Another workstation changes the product and keeps its transaction open for
    // `segura` ms, or until `solta` is released; it commits, or rolls back when `desfaz`.
    QThread *outraEstacao(int idProduto, int segura, bool desfaz, QSemaphore &travou, QSemaphore *solta = nullptr)
    {
        const ConexaoFirebird c = env->t.conexao();
        QThread *t = QThread::create([=, &travou] {
            const QString nome = QStringLiteral("outra-estacao");
            {
                QSqlDatabase outra = AbrirConexaoFirebird(nome, c);
                try {
                    Sql::transacao(outra, [&] {
                        Sql::exec(outra, "UPDATE ESTOQUE SET VALORVENDA = 4 WHERE IDESTOQUE = ?", {idProduto});
                        travou.release();
                        if (solta)
                            solta->tryAcquire(1, segura);
                        else
                            QThread::msleep(segura);
                        if (desfaz)
                            throw ZuvError("desfeito");
                    });
                } catch (const ZuvError &) {
                }
            }
            RemoverConexaoFirebird(nome);
        });
        t->start();
        return t;
    }

private slots:
    void init() { iniciar(); }
    void cleanupTestCase() { encerrar(); }

    void loteLiberadoDepois()
    {
        const int id = pedidoNovo();
        const int prod = novoProduto("100", true, 10);
        QSemaphore travou;
        QThread *t = outraEstacao(prod, 300, false, travou);
        travou.acquire();
        QVERIFY(ItensPedido::IncluirPorCodigo(dm(), true, "100"));
        t->wait();
        delete t;
        QCOMPARE(env->prompt.shown.size(), 0);
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 9.0);
        QCOMPARE(Sql::scalar(db(), "SELECT VALORVENDA FROM ESTOQUE WHERE IDESTOQUE = ?", {prod}).toDouble(), 4.0);
    }

    void loteNuncaLiberado()
    {
        const QString conexao = dm().zcFirebird().connectionName();
        const int espera = Fb::espera(conexao);
        Fb::definirEspera(conexao, 1);
        const int id = pedidoNovo();
        const int prod = novoProduto("100", true, 10);
        // The other workstation holds on until this one has given up (30 s at most),
        // so a wait without limit would end in a saved item, not in a refusal.
        QSemaphore travou, solta;
        QThread *t = outraEstacao(prod, 30000, true, travou, &solta);
        travou.acquire();
        const bool incluiu = ItensPedido::IncluirPorCodigo(dm(), true, "100");
        solta.release();
        t->wait();
        delete t;
        Fb::definirEspera(conexao, espera);
        QVERIFY(!incluiu);
        QCOMPARE(env->prompt.texts(),
                 QStringList{"O registro está em uso em outra estação de trabalho.\rAguarde alguns instantes e tente novamente."});
        QCOMPARE(dm().tbItem->state(), DataSetState::Browse);
        QCOMPARE(itens(id), 0);
        QCOMPARE(estoque(prod), 10.0);
    }
};

QTEST_MAIN(TestPedidoBloqueio)
#include "tst_pedido_bloqueio.moc"

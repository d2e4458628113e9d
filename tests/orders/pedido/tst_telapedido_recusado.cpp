// A write refused because another workstation holds a row it needs: what the
// cashier typed stays in the fields, nothing of it is written, and the same
// command writes it, with what goes with it, once the row is free.
#include "ground/fbclient.h"
#include "ground/valordigitado.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/pedido/telapedido.h"
#include "orders/vendadireta/telavendadireta.h"
#include "orders/vendadireta/vendadireta.h"
#include "pedidofixture.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "support/modalscript.h"

#include <QPushButton>
#include <QSemaphore>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

namespace {

const QString kEmUso = "O registro está em uso em outra estação de trabalho.\rAguarde alguns instantes e tente novamente.";

qint64 centavos(const QVariant &v)
{
    return Money::fromDouble(v.toDouble()).inCents().raw() / 100;
}

// An amount as a field shows it ("10", "10,00", "R$ 10,00"), in cents.
qint64 centavosNaTela(const QLineEdit *e)
{
    return NumeroDigitado(e->text(), RegraNumero::Moeda(), e->objectName()).inCents().raw() / 100;
}

} // namespace

class TestTelaPedidoRecusado : public QObject, PedidoFixture
{
    Q_OBJECT

    // Another workstation changes a row and keeps its transaction open until
    // released, then undoes it.
    struct OutraEstacao
    {
        QSemaphore travou, solta;
        QThread *t = nullptr;
    };
    std::unique_ptr<OutraEstacao> outra;
    int esperaOriginal = 0;

    void segurar(const QString &tabela, const QString &chave, int id)
    {
        outra = std::make_unique<OutraEstacao>();
        const ConexaoFirebird c = env->t.conexao();
        OutraEstacao *o = outra.get();
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?").arg(tabela, chave);
        o->t = QThread::create([c, o, sql, id] {
            const QString nome = QStringLiteral("outra-estacao");
            {
                QSqlDatabase b = AbrirConexaoFirebird(nome, c);
                try {
                    Sql::transacao(b, [&] {
                        Sql::exec(b, sql, {id});
                        o->travou.release();
                        o->solta.tryAcquire(1, 30000);
                        throw ZuvError("desfeito");
                    });
                } catch (const ZuvError &) {
                }
            }
            RemoverConexaoFirebird(nome);
        });
        o->t->start();
        o->travou.acquire();
    }
    void soltar()
    {
        if (!outra)
            return;
        outra->solta.release();
        outra->t->wait();
        delete outra->t;
        outra.reset();
    }
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    static void abrir(TTelaPedido &t)
    {
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
    }
    int pedidoNovo(double valor)
    {
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        itensNoValor(valor);
        env->prompt.shown.clear();
        return pedidoAtual();
    }
    int itens(int idPedido)
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {idPedido}).toInt();
    }

private slots:
    void initTestCase()
    {
        iniciar();
        // The lock is given up after a second, not the shop's default wait.
        const QString conexao = dm().zcFirebird().connectionName();
        esperaOriginal = Fb::espera(conexao);
        Fb::definirEspera(conexao, 1);
    }
    void init() { iniciar(); }
    void cleanup()
    {
        soltar();
        for (DataSet *ds : {dm().tbPedido, dm().tbItem, dm().tbPagto, dm().tbPedidoAvulso, dm().tbItemAvulso})
            if (ds->active() && ds->isEditing())
                ds->cancel();
    }
    void cleanupTestCase()
    {
        Fb::definirEspera(dm().zcFirebird().connectionName(), esperaOriginal);
        TTelaPedido::EscolherPedidoParaCopiar = {};
        encerrar();
    }

    // An order of 100,00 in one instalment, a description and an "Acréscimo" of
    // 10,00 typed, the order's row held elsewhere: "Atualizar" (or "Confirmar")
    // is refused and the fields keep what was typed; once the row is free the
    // same command stores it.
    void pedidoDigitado_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("Atualizar") << "Atualizar";
        QTest::newRow("Confirmar") << "Confirmar";
    }
    void pedidoDigitado()
    {
        QFETCH(QString, comando);
        const int id = pedidoNovo(100);
        alterarPedido({{"QUANTPARCELAS", 1}});
        QVERIFY(Parcelas::GerarParcelas(dm()));
        env->prompt.shown.clear();
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        digitar(t.dcbxDescricao->lineEdit(), "Banner de lona");
        t.pcPedido->setCurrentWidget(t.tsStatus);
        digitar(t.dbeAcrescimo, "10,00");
        QCOMPARE(QApplication::focusWidget(), t.dbeAcrescimo);
        // "Confirmar" asks first whether the order is in production.
        const QStringList pergunta =
            comando == "Confirmar"
                ? QStringList{"O pedido já está em PROCESSAMENTO?\r\rEfetuar a mudança: REGISTRADO -> PROCESSANDO ?"}
                : QStringList();
        const auto clicar = [&] {
            if (comando == "Atualizar") {
                QTest::mouseClick(t.dbnvgrAtualizar, Qt::LeftButton);
            } else {
                env->prompt.answers = {Prompt::No};   // still Registrado
                QTest::mouseClick(t.btnConfirmar, Qt::LeftButton);
            }
        };

        segurar("PEDIDOS", "IDPEDIDO", id);
        clicar();
        QCOMPARE(env->prompt.texts(), pergunta + QStringList{kEmUso});
        QCOMPARE(dm().tbPedido->state(), DataSetState::Edit);
        QCOMPARE(centavosNaTela(t.dbeAcrescimo), qint64(1000));
        QCOMPARE(t.dcbxDescricao->currentText(), QString("Banner de lona"));
        QVariantMap o = pedido(id);
        QCOMPARE(centavos(o.value("VALORTOTAL")), qint64(10000));
        QCOMPARE(centavos(o.value("VALORACRESCIMO")), qint64(0));
        QVERIFY(o.value("DESCRICAOPEDIDO").toString().isEmpty());

        soltar();
        env->prompt.shown.clear();
        clicar();
        QVERIFY(!dm().tbPedido->isEditing());
        QCOMPARE(env->prompt.texts(),
                 pergunta
                     + QStringList{RegrasPedido::MensagemParcelasDivergentes(Money::fromCents(11000), Money::fromCents(10000))});
        o = pedido(id);
        QCOMPARE(centavos(o.value("VALORTOTAL")), qint64(11000));
        QCOMPARE(centavos(o.value("VALORACRESCIMO")), qint64(1000));
        QCOMPARE(centavos(o.value("VALORPAGO")), qint64(0));
        QCOMPARE(o.value("DESCRICAOPEDIDO").toString(), QString("Banner de lona"));
        QCOMPARE(centavosNaTela(t.dbeAcrescimo), qint64(1000));
    }

    // The item editor of an order or of a counter sale: a quantity or unit price
    // typed, "Confirmar" refused while the order is held elsewhere; the editor
    // keeps the figure and its second "Confirmar" stores it, the order's total
    // and the stock following the item.
    void itemNoEditor_data()
    {
        QTest::addColumn<bool>("balcao");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("estoqueFinal");
        QTest::newRow("pedido, quantidade") << false << "dbeQuantidade" << "2" << 8.0;
        QTest::newRow("pedido, unitário") << false << "RxDBCalcVlrUnit" << "200,00" << 9.0;
        QTest::newRow("balcão, quantidade") << true << "dbeQuantidade" << "2" << 8.0;
    }
    void itemNoEditor()
    {
        QFETCH(bool, balcao);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(double, estoqueFinal);
        const int prod = novoProduto("100", true, 10, 0, 100);
        DataSet *itensDs = balcao ? dm().tbItemAvulso : dm().tbItem;
        DataSet *pedidoDs = balcao ? dm().tbPedidoAvulso : dm().tbPedido;
        if (balcao) {
            QVERIFY(VendaDireta::AbrirVenda(dm()));
            QVERIFY(VendaDireta::IncluirItem(dm(), true, "100", 1, Money::fromDouble(100)));
        } else {
            pedidoNovo(0);
            QVERIFY(ItensPedido::IncluirPorCodigo(dm(), true, "100"));
            RegrasPedido::TotalizarPedido(dm());
        }
        QCOMPARE(estoque(prod), 9.0);
        env->prompt.shown.clear();
        const int id = pedidoDs->fieldByName("IDPEDIDO")->asInteger();
        const int idItem = itensDs->fieldByName("IDITEM")->asInteger();
        std::unique_ptr<QDialog> janela;
        if (balcao)
            janela = std::make_unique<TTelaVendaDireta>();
        else
            janela = std::make_unique<TTelaPedido>();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QStringList recusa;
        QString mostrado;
        DataSetState estado = DataSetState::Inactive;
        qint64 gravadoNaRecusa = -1;
        double estoqueNaRecusa = -1;
        ModalScript roteiro;
        roteiro.steps << [&](QWidget *w) {
            auto *e = qobject_cast<TTelaAlteraItem *>(w);
            QVERIFY(e);
            QVERIFY(QTest::qWaitForWindowActive(e));
            auto *edit = e->findChild<DbEdit *>(campo);
            QVERIFY(edit);
            digitar(edit, digitado);
            segurar("PEDIDOS", "IDPEDIDO", id);
            QTest::mouseClick(e->bbConfirmar, Qt::LeftButton);
            recusa = env->prompt.texts();
            mostrado = edit->text();
            estado = itensDs->state();
            const QVariantMap i = Sql::records(db(), "SELECT * FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).value(0);
            gravadoNaRecusa = centavos(i.value("QUANTIDADE").toDouble() * i.value("VALORUNITARIO").toDouble());
            estoqueNaRecusa = estoque(prod);
            soltar();
            QTest::mouseClick(e->bbConfirmar, Qt::LeftButton);
            QTest::mouseClick(e->bbFechar, Qt::LeftButton);
        };
        QTest::mouseClick(janela->findChild<QPushButton *>(balcao ? "bbAlteraItem" : "bbAlterarItem"), Qt::LeftButton);
        QCOMPARE(roteiro.shown, 1);
        QCOMPARE(recusa, QStringList{kEmUso});
        QCOMPARE(estado, DataSetState::Edit);
        QCOMPARE(NumeroDigitado(mostrado, RegraNumero::Quantidade(), campo), NumeroDigitado(digitado, RegraNumero::Quantidade(), campo));
        QCOMPARE(gravadoNaRecusa, qint64(10000));
        QCOMPARE(estoqueNaRecusa, 9.0);
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QVERIFY(!itensDs->isEditing());
        const QVariantMap i = Sql::records(db(), "SELECT * FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).value(0);
        QCOMPARE(centavos(i.value("QUANTIDADE").toDouble() * i.value("VALORUNITARIO").toDouble()), qint64(20000));
        QCOMPARE(estoque(prod), estoqueFinal);
        QCOMPARE(centavos(pedido(id).value("VALORTOTAL")), qint64(20000));
    }

    // The item's note typed in the order window and the field left: refused while
    // the order is held, the note stays; leaving the field again stores it.
    void anotacaoDoItem()
    {
        const int id = pedidoNovo(100);
        const int idItem = dm().tbItem->fieldByName("IDITEM")->asInteger();
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        digitar(t.dbeObsItem, "Arte por e-mail");
        segurar("PEDIDOS", "IDPEDIDO", id);
        QTest::keyClick(t.dbeObsItem, Qt::Key_Tab);
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QCOMPARE(t.dbeObsItem->text(), QString("Arte por e-mail"));
        QCOMPARE(dm().tbItem->state(), DataSetState::Edit);
        QVERIFY(Sql::scalar(db(), "SELECT OBSERVACOES FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).isNull());

        soltar();
        env->prompt.shown.clear();
        t.dbeObsItem->setFocus();
        QTest::keyClick(t.dbeObsItem, Qt::Key_Tab);
        QCOMPARE(env->prompt.texts(), QStringList());
        QVERIFY(!dm().tbItem->isEditing());
        QCOMPARE(Sql::scalar(db(), "SELECT OBSERVACOES FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).toString(),
                 QString("Arte por e-mail"));
    }

    // A product code typed and Enter, or "Incluir", while the order is held: the
    // code stays in the box, no item and no stock taken; once free, the same key
    // adds it once.
    void codigoDoProduto_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("Enter") << true;
        QTest::newRow("Incluir") << false;
    }
    void codigoDoProduto()
    {
        QFETCH(bool, enter);
        const int prod = novoProduto("100", true, 10);
        const int id = pedidoNovo(0);
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        digitar(t.campoCodigo, "100");
        const auto incluir = [&] {
            if (enter)
                QTest::keyClick(t.campoCodigo, Qt::Key_Return);
            else
                QTest::mouseClick(t.bbIncluirItem, Qt::LeftButton);
        };
        segurar("PEDIDOS", "IDPEDIDO", id);
        incluir();
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QCOMPARE(t.campoCodigo->text(), QString("100"));
        QCOMPARE(itens(id), 0);
        QCOMPARE(estoque(prod), 10.0);

        soltar();
        env->prompt.shown.clear();
        incluir();
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(t.campoCodigo->text(), QString());
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 9.0);
    }

    // An "Acréscimo" typed, then "Copiar" from another order while a product it
    // copies is held elsewhere: nothing is copied, the acréscimo stays typed and
    // the order keeps its own description; the second "Copiar" copies once and
    // stores the acréscimo.
    void copiarComDigitado()
    {
        const int prod = novoProduto("100", true, 10);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int origem = pedidoAtual();
        alterarPedido({{"DESCRICAOPEDIDO", "Banner"}});
        novoItem("100", 1, 2.5, prod);
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int id = pedidoAtual();
        env->prompt.shown.clear();
        TTelaPedido::EscolherPedidoParaCopiar = [origem](QWidget *) { return origem; };
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsStatus);
        digitar(t.dbeAcrescimo, "10,00");
        t.pcPedido->setCurrentWidget(t.tsConteudo);

        segurar("ESTOQUE", "IDESTOQUE", prod);
        QTest::mouseClick(t.bbCopiar, Qt::LeftButton);
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QCOMPARE(dm().tbPedido->state(), DataSetState::Edit);
        QCOMPARE(t.dcbxDescricao->currentText(), QString());
        QCOMPARE(centavosNaTela(t.dbeAcrescimo), qint64(1000));
        QCOMPARE(itens(id), 0);
        QCOMPARE(estoque(prod), 10.0);
        QVariantMap o = pedido(id);
        QVERIFY(o.value("DESCRICAOPEDIDO").toString().isEmpty());
        QCOMPARE(centavos(o.value("VALORACRESCIMO")), qint64(0));

        soltar();
        env->prompt.shown.clear();
        QTest::mouseClick(t.bbCopiar, Qt::LeftButton);
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 9.0);
        QCOMPARE(t.dcbxDescricao->currentText(), QString("Banner"));
        if (dm().tbPedido->isEditing())
            dm().tbPedido->post();
        o = pedido(id);
        QCOMPARE(o.value("DESCRICAOPEDIDO").toString(), QString("Banner"));
        QCOMPARE(centavos(o.value("VALORACRESCIMO")), qint64(1000));
        QCOMPARE(centavos(o.value("VALORTOTAL")), qint64(1250));
    }
};

QTEST_MAIN(TestTelaPedidoRecusado)
#include "tst_telapedido_recusado.moc"

// The order window with an edit still pending: receiving first runs it through
// its own "Confirmar" (order, instalment) or stops; the item's note and
// attachment typed in the window are written by the item's own command when
// the field is left and dropped by Esc, so no other command is trapped; the
// reversal acts on the instalment selected; a receipt refreshes the order.
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telapedido.h"
#include "orders/receber/comandosreceber.h"
#include "orders/receber/recebimento.h"
#include "orders/receber/telareceber.h"
#include "pedidofixture.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "support/modalscript.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
const QString kPendente = QStringLiteral("Confirme ou cancele as alterações!");
}

class TestTelaPedidoPendentes : public QObject, PedidoFixture
{
    Q_OBJECT

    // An order of 100,00 (one item) in `n` instalments, status Registrado.
    int pedidoComParcelas(int n)
    {
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        itensNoValor(100);
        alterarPedido({{"QUANTPARCELAS", n}});
        if (!Parcelas::GerarParcelas(dm()))
            qFatal("no instalments");
        env->prompt.shown.clear();
        return pedidoAtual();
    }
    static void acionar(TTelaPedido &t, const QString &caminho)
    {
        if (caminho == "botão")
            QTest::mouseClick(t.btnReceber, Qt::LeftButton);
        else if (caminho == "F8")
            t.findChild<QAction *>("ReceberParcela1")->trigger();
        else
            emit t.rdgPagtos->doubleClicked(t.rdgPagtos->model()->index(0, 0));
    }
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    int recebidas(int idPedido)
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ? AND RECEBIDO = 'True'", {idPedido}).toInt();
    }
    int linhasCaixa() { return Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(); }

private slots:
    void initTestCase()
    {
        TTelaPedido::ReceberParcela = [](QWidget *pai, bool processando) { ComandosReceber::ReceberParcela(pai, processando); };
        TTelaPedido::EstornarParcela = [](QWidget *pai) { ComandosReceber::EstornarRecebimento(pai); };
    }
    void init() { iniciar(); }
    void cleanupTestCase()
    {
        TTelaPedido::ReceberParcela = {};
        TTelaPedido::EstornarParcela = {};
        encerrar();
    }

    void roads_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("botão") << "botão";
        QTest::newRow("F8") << "F8";
        QTest::newRow("duplo clique") << "duplo clique";
    }

    // "Desconto" typed and never confirmed, then "Receber" on instalment 1 of
    // 3: the order's "Confirmar" runs with its question and says the instalments
    // no longer pay the total; nothing is received.
    void descontoDigitado_data() { roads_data(); }
    void descontoDigitado()
    {
        QFETCH(QString, caminho);
        const int id = pedidoComParcelas(3);
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.pcPedido->setCurrentWidget(t.tsStatus);
        digitar(t.dbeDesconto, "2,00");
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        dm().tbPagto->first();
        env->prompt.answers = {Prompt::No};   // still Registrado
        ModalScript roteiro;
        acionar(t, caminho);
        QCOMPARE(roteiro.shown, 0);
        QCOMPARE(env->prompt.texts(),
                 QStringList({"O pedido já está em PROCESSAMENTO?\r\rEfetuar a mudança: REGISTRADO -> PROCESSANDO ?",
                              RegrasPedido::MensagemParcelasDivergentes(Money::fromDouble(98), Money::fromDouble(100))}));
        QVERIFY(!dm().tbPedido->isEditing());
        QCOMPARE(pedido(id).value("VALORDESCONTO").toDouble(), 2.0);
        QCOMPARE(pedido(id).value("VALORTOTAL").toDouble(), 98.0);
        QCOMPARE(recebidas(id), 0);
        QCOMPARE(linhasCaixa(), 0);
    }

    // An instalment value typed without "Confirmar", then "Receber": the
    // instalment's own "Confirmar" writes it with its total, and the receiving
    // window shows what is stored.
    void valorDaParcelaDigitado_data() { roads_data(); }
    void valorDaParcelaDigitado()
    {
        QFETCH(QString, caminho);
        const int id = pedidoComParcelas(3);
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        dm().tbPagto->first();
        const int idPagto = dm().tbPagto->fieldByName("IDPAGTO")->asInteger();
        digitar(t.rdceValor, "40,00");
        QString mostrado;
        ModalScript roteiro;
        roteiro.steps << [&mostrado](QWidget *w) {
            if (auto *r = qobject_cast<TTelaReceber *>(w))
                mostrado = r->ceTotalPedido->text();
            static_cast<QDialog *>(w)->reject();
        };
        acionar(t, caminho);
        QCOMPARE(roteiro.shown, 1);
        QCOMPARE(mostrado, QString("40,00"));
        const QVariantMap g = Sql::records(db(), "SELECT VALOR, VALORTOTAL, RECEBIDO FROM PAGTOS WHERE IDPAGTO = ?", {idPagto}).value(0);
        QCOMPARE(g.value("VALOR").toDouble(), 40.0);
        QCOMPARE(g.value("VALORTOTAL").toDouble(), 40.0);
        QCOMPARE(g.value("RECEBIDO").toString(), QString("False"));
        QVERIFY(!dm().tbPagto->isEditing());
        QVERIFY(!env->prompt.texts().contains(kPendente));
        Q_UNUSED(id);
    }

    // A pending change that leaves the money as it was: the order's "Confirmar"
    // writes it (its question answered) and the receipt goes on.
    void pedidoConfirmadoRecebe()
    {
        const int id = pedidoComParcelas(2);
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.pcPedido->setCurrentWidget(t.tsStatus);
        digitar(t.dcampoSituacao, "Pronto");
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        dm().tbPagto->first();
        env->prompt.answers = {Prompt::Yes};   // Registrado -> Processando
        QStringList vistas;
        ModalScript roteiro;
        roteiro.steps << [&vistas](QWidget *w) {
            vistas << w->objectName();
            static_cast<QDialog *>(w)->reject();
        };
        t.findChild<QAction *>("ReceberParcela1")->trigger();
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(env->prompt.texts(),
                 QStringList{"O pedido já está em PROCESSAMENTO?\r\rEfetuar a mudança: REGISTRADO -> PROCESSANDO ?"});
        QVERIFY(!dm().tbPedido->isEditing());
        QCOMPARE(pedido(id).value("SITUACAO").toString(), QString("Pronto"));
        QCOMPARE(pedido(id).value("STATUS").toString(), QString("Processando"));
    }

    // A value the instalment's "Confirmar" refuses stops the receipt there.
    void parcelaRecusada()
    {
        const int id = pedidoComParcelas(2);
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        dm().tbPagto->first();
        digitar(t.rdceValor, "0");
        ModalScript roteiro;
        t.findChild<QAction *>("ReceberParcela1")->trigger();
        QCOMPARE(roteiro.shown, 0);
        QCOMPARE(env->prompt.texts(), QStringList{"O valor da parcela está ZERADO!\rCorrija o valor."});
        QVERIFY(dm().tbPagto->isEditing());
        QCOMPARE(recebidas(id), 0);
        dm().tbPagto->cancel();
    }

    // The item's note or attachment typed in the window: Enter or leaving the
    // field writes it through the item's command, Esc drops it; the window's
    // other commands (arrows, "Totalizar", closing) then go on, none answering
    // "Confirme ou cancele as alterações!".
    void notaDoItem_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("gravado");
        QTest::newRow("Obs. Enter") << "dbeObsItem" << "Enter" << true;
        QTest::newRow("Obs. Tab") << "dbeObsItem" << "Tab" << true;
        QTest::newRow("Obs. Esc") << "dbeObsItem" << "Esc" << false;
        QTest::newRow("Obs. F2") << "dbeObsItem" << "F2" << true;
        QTest::newRow("Obs. F5") << "dbeObsItem" << "F5" << true;
        QTest::newRow("Obs. próximo item") << "dbeObsItem" << "navItemProximo" << true;
        QTest::newRow("Obs. pedido anterior") << "dbeObsItem" << "dbnvgrAnterior" << true;
        QTest::newRow("Obs. Fechar") << "dbeObsItem" << "Fechar" << true;
        QTest::newRow("Anexo Enter") << "rdbxArquivo" << "Enter" << true;
        QTest::newRow("Anexo Esc") << "rdbxArquivo" << "Esc" << false;
        QTest::newRow("Anexo Fechar") << "rdbxArquivo" << "Fechar" << true;
        QTest::newRow("Anexo Abrir") << "rdbxArquivo" << "Abrir" << true;
    }
    void notaDoItem()
    {
        QFETCH(QString, campo);
        QFETCH(QString, caminho);
        QFETCH(bool, gravado);
        const int id = pedidoComParcelas(1);
        const int idItem = dm().tbItem->fieldByName("IDITEM")->asInteger();
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        auto *e = t.findChild<DbEdit *>(campo);
        QVERIFY(e);
        digitar(e, "fragil");
        QVERIFY(dm().tbItem->isEditing());
        if (caminho == "Enter")
            QTest::keyClick(e, Qt::Key_Return);
        else if (caminho == "Tab")
            QTest::keyClick(e, Qt::Key_Tab);
        else if (caminho == "Esc")
            QTest::keyClick(e, Qt::Key_Escape);
        else if (caminho == "F2")
            t.findChild<QAction *>("ProximoPedido1")->trigger();
        else if (caminho == "F5")
            t.findChild<QAction *>("Totalizarpedido1")->trigger();
        else if (caminho == "Fechar")
            QMetaObject::invokeMethod(&t, "reject");
        else if (caminho == "Abrir")
            t.bbAbrirArquivo->click();   // the focus stays in the field
        else
            QTest::mouseClick(t.findChild<QToolButton *>(caminho), Qt::LeftButton);
        QVERIFY(!dm().tbItem->isEditing());
        QVERIFY2(!env->prompt.texts().contains(kPendente), qPrintable(env->prompt.texts().join(" | ")));
        const QString coluna = campo == "dbeObsItem" ? "OBSERVACOES" : "ARQUIVO";
        QCOMPARE(Sql::scalar(db(), QString("SELECT %1 FROM ITENSPEDIDO WHERE IDITEM = ?").arg(coluna), {idItem}).toString(),
                 gravado ? QString("fragil") : QString());
        if (caminho == "Fechar")
            QVERIFY(!t.isVisible());
        // The order stays as stored: the next "Confirmar" of it works.
        QCOMPARE(pedido(id).value("VALORTOTAL").toDouble(), 100.0);
    }

    // A note typed, then "Receber" (F8, the focus still in the note): the note is
    // written first, the receipt taken, and the order shown is the order stored,
    // so its next "Confirmar" asks nothing again and writes.
    void receberComNotaDigitada()
    {
        const int id = pedidoComParcelas(1);
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        digitar(t.dbeObsItem, "fragil");
        QAction *f8 = t.findChild<QAction *>("ReceberParcela1");
        f8->trigger();   // "Selecione a parcela e clique em RECEBER"
        QCOMPARE(t.pcPedido->currentWidget(), t.tsFinanceiro);
        QVERIFY(!dm().tbItem->isEditing());
        ModalScript roteiro;
        roteiro.steps << [](QWidget *w) {
            auto *r = qobject_cast<TTelaReceber *>(w);
            QVERIFY(r);
            if (r->cbxFormaPagto->findText("Dinheiro") < 0)
                r->cbxFormaPagto->addItem("Dinheiro");
            r->cbxFormaPagto->setCurrentText("Dinheiro");
            r->ConfirmarRecebimento1Click();
            r->reject();
        };
        env->prompt.answers = {Prompt::No};   // not finalised
        f8->trigger();
        QCOMPARE(roteiro.shown, 1);
        QCOMPARE(recebidas(id), 1);
        DataSet *p = dm().tbPedido;
        QCOMPARE(p->fieldByName("STATUS")->asString(), pedido(id).value("STATUS").toString());
        QCOMPARE(p->fieldByName("VALORPAGO")->asFloat(), 100.0);
        QCOMPARE(p->fieldByName("RECEBIDO")->asString(), pedido(id).value("RECEBIDO").toString());
        env->prompt.shown.clear();
        t.pcPedido->setCurrentWidget(t.tsStatus);
        p->edit();
        p->fieldByName("SITUACAO")->setValue("Pronto");
        t.btnConfirmarClick();
        QVERIFY(!p->isEditing());
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(pedido(id).value("SITUACAO").toString(), QString("Pronto"));
        QCOMPARE(Sql::scalar(db(), "SELECT OBSERVACOES FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toString(), QString("fragil"));
    }

    // A receipt taken while an item edit is pending (its own command's to write)
    // still shows the order as stored, and the edit stays as typed.
    void atualizaComItemPendente()
    {
        const int id = pedidoComParcelas(1);
        DataSet *itens = dm().tbItem;
        itens->edit();
        itens->fieldByName("OBSERVACOES")->setValue("pendente");
        Recebimento::Entrada e;
        e.modo = Recebimento::ModoParcela;
        e.id = dm().tbPagto->fieldByName("IDPAGTO")->asInteger();
        e.pago = e.devido = Money::fromDouble(100);
        e.forma = "Dinheiro";
        e.dataRecebimento = QDate::currentDate();
        QCOMPARE(Recebimento::Receber(db(), e, QString()).situacao, Recebimento::Situacao::Recebido);
        env->prompt.shown.clear();
        ComandosReceber::AtualizarRecebidos();
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(dm().tbPedido->fieldByName("VALORPAGO")->asFloat(), 100.0);
        QCOMPARE(dm().tbPagto->fieldByName("RECEBIDO")->asString(), QString("True"));
        QVERIFY(itens->isEditing());
        QCOMPARE(itens->fieldByName("OBSERVACOES")->asString(), QString("pendente"));
        itens->cancel();
        // The order's next write finds it as stored.
        alterarPedido({{"SITUACAO", "Pronto"}});
        QCOMPARE(pedido(id).value("SITUACAO").toString(), QString("Pronto"));
    }

    // "Estornar" with a new instalment pending: nothing is dropped or reversed;
    // the received instalment stays received with its cash row.
    void estornoComParcelaPendente()
    {
        const int id = pedidoComParcelas(2);
        DataSet *g = dm().tbPagto;
        g->first();
        Recebimento::Entrada e;
        e.modo = Recebimento::ModoParcela;
        e.id = g->fieldByName("IDPAGTO")->asInteger();
        e.pago = e.devido = Money::fromDouble(50);
        e.forma = "Dinheiro";
        e.dataRecebimento = QDate::currentDate();
        QCOMPARE(Recebimento::Receber(db(), e, QString()).situacao, Recebimento::Situacao::Recebido);
        g->refresh();
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        t.bbNovoPagtoClick();
        QVERIFY(g->state() == DataSetState::Insert);
        env->prompt.shown.clear();
        QTest::mouseClick(t.bbEstornar, Qt::LeftButton);
        QCOMPARE(env->prompt.texts(), QStringList{kPendente});
        QVERIFY(g->state() == DataSetState::Insert);
        QCOMPARE(recebidas(id), 1);
        QCOMPARE(linhasCaixa(), 1);
        g->cancel();
    }
};

QTEST_MAIN(TestTelaPedidoPendentes)
#include "tst_telapedido_pendentes.moc"

// A value still typed in a field (the focus never left it) when a command that
// takes no focus acts: a tool button, a button inside a field, a shortcut. The
// command decides on what it writes: the item of a received order, the paid
// value of "Atualizar", and the instalments' word on every road that writes the
// order's total.
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/pedido/telapedido.h"
#include "orders/receber/comandosreceber.h"
#include "orders/receber/recebimento.h"
#include "pedidofixture.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "support/modalscript.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

qint64 centavos(const QVariant &v)
{
    return Money::fromDouble(v.toDouble()).inCents().raw() / 100;
}

} // namespace

class TestTelaPedidoDigitado : public QObject, PedidoFixture
{
    Q_OBJECT

    // An order of `valor` (one item of 1 x `valor`) in `n` instalments, of a
    // new customer unless one is open already.
    int pedidoComParcelas(double valor, int n, bool novo = true)
    {
        if (novo)
            abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        itensNoValor(valor);
        alterarPedido({{"QUANTPARCELAS", n}});
        if (!Parcelas::GerarParcelas(dm()))
            qFatal("no instalments");
        env->prompt.shown.clear();
        return pedidoAtual();
    }
    Recebimento::Resultado receber(Recebimento::Modo modo, int id, qint64 centavos)
    {
        Recebimento::Entrada e;
        e.modo = modo;
        e.id = id;
        e.pago = e.devido = Money::fromCents(centavos);
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        return Recebimento::Receber(db(), e, QString());
    }
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // The cash rows: how many, and what they took in, in cents.
    QPair<int, qint64> caixa()
    {
        const auto r = Sql::rows(db(), "SELECT COUNT(*), SUM(VALORCREDITO) FROM CAIXA").value(0);
        return {r.value(0).toInt(), centavos(r.value(1))};
    }
    QVariantMap parcela(int idPagto)
    {
        return Sql::records(db(), "SELECT * FROM PAGTOS WHERE IDPAGTO = ?", {idPagto}).value(0);
    }

private slots:
    void initTestCase()
    {
        TTelaPedido::ReceberParcela = [](QWidget *pai, bool processando) { ComandosReceber::ReceberParcela(pai, processando); };
    }
    void init() { iniciar(); }
    void cleanupTestCase()
    {
        TTelaPedido::ReceberParcela = {};
        encerrar();
    }

    // An order of 1 x 100,00 received in full. "Alterar" on its item, Yes to the
    // question, a quantity or unit price typed and, the focus still in the field,
    // the "…" of "Anexo" (a file chosen) or a mouse click on "Confirmar": the
    // order's total follows the item, it stays received only while paid in full,
    // and the user is told. What is open is then received by an instalment added
    // for it, with nothing charged twice.
    void itemDoPedidoRecebido_data()
    {
        QTest::addColumn<QString>("recebimento");   // by the order's number or its instalment
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<qint64>("totalCentavos");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("mensagem");
        const QString falta = "Pedido alterado: falta receber R$ 20,00.";
        const QString excede = "Pedido alterado: o valor pago excede o total em R$ 20,00.";
        QTest::newRow("número, quantidade 1,2, Anexo") << "número" << "dbeQuantidade" << "1,2" << "Anexo" << qint64(12000)
                                                       << "False" << falta;
        QTest::newRow("parcela, quantidade 1,2, Anexo") << "parcela" << "dbeQuantidade" << "1,2" << "Anexo"
                                                        << qint64(12000) << "False" << falta;
        QTest::newRow("número, quantidade 0,8, Anexo") << "número" << "dbeQuantidade" << "0,8" << "Anexo" << qint64(8000)
                                                       << "True" << excede;
        QTest::newRow("parcela, quantidade 0,8, Anexo") << "parcela" << "dbeQuantidade" << "0,8" << "Anexo"
                                                        << qint64(8000) << "True" << excede;
        QTest::newRow("parcela, unitário 120, Anexo") << "parcela" << "RxDBCalcVlrUnit" << "120" << "Anexo"
                                                      << qint64(12000) << "False" << falta;
        QTest::newRow("número, unitário 120, Anexo") << "número" << "RxDBCalcVlrUnit" << "120" << "Anexo" << qint64(12000)
                                                     << "False" << falta;
        QTest::newRow("parcela, quantidade 1,2, Confirmar") << "parcela" << "dbeQuantidade" << "1,2" << "Confirmar"
                                                            << qint64(12000) << "False" << falta;
        QTest::newRow("número, unitário 120, Confirmar") << "número" << "RxDBCalcVlrUnit" << "120" << "Confirmar"
                                                         << qint64(12000) << "False" << falta;
    }
    void itemDoPedidoRecebido()
    {
        QFETCH(QString, recebimento);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, caminho);
        QFETCH(qint64, totalCentavos);
        QFETCH(QString, recebido);
        QFETCH(QString, mensagem);
        const int id = pedidoComParcelas(100, 1);
        const int idItem = dm().tbItem->fieldByName("IDITEM")->asInteger();
        const int idPagto = dm().tbPagto->fieldByName("IDPAGTO")->asInteger();
        const Recebimento::Resultado r = recebimento == "número" ? receber(Recebimento::ModoPedidoNumero, id, 10000)
                                                                 : receber(Recebimento::ModoParcela, idPagto, 10000);
        QCOMPARE(r.situacao, Recebimento::Situacao::Recebido);
        ComandosReceber::AtualizarRecebidos();
        QCOMPARE(dm().tbPedido->fieldByName("RECEBIDO")->asString(), QString("True"));
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("arte.pdf");
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        env->prompt.shown.clear();

        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        env->prompt.answers = {Prompt::Yes};   // "Este pedido já foi RECEBIDO. Confirma a alteração?"
        DbEdit *edit = nullptr;
        bool aindaDigitado = caminho != "Anexo";
        ModalScript roteiro;
        roteiro.steps << [&](QWidget *w) {
            auto *e = qobject_cast<TTelaAlteraItem *>(w);
            QVERIFY(e);
            // Active, so a click that takes the focus writes the text, as on screen.
            QVERIFY(QTest::qWaitForWindowActive(e));
            edit = e->findChild<DbEdit *>(campo);
            QVERIFY(edit);
            digitar(edit, digitado);
            QTest::mouseClick(caminho == "Anexo" ? static_cast<QAbstractButton *>(e->botaoArquivo) : e->bbConfirmar,
                              Qt::LeftButton);
            QTest::mouseClick(e->bbFechar, Qt::LeftButton);
        };
        if (caminho == "Anexo")
            roteiro.steps << [&](QWidget *w) {
                auto *d = qobject_cast<QFileDialog *>(w);
                QVERIFY(d);
                // The "…" took no focus: the text is still only typed.
                aindaDigitado = edit->link()->modified();
                d->selectFile(arquivo);
                QMetaObject::invokeMethod(d, "accept");
            };
        QTest::mouseClick(t.bbAlterarItem, Qt::LeftButton);
        QCOMPARE(roteiro.shown, caminho == "Anexo" ? 2 : 1);
        QVERIFY(aindaDigitado);
        QCOMPARE(env->prompt.texts(), QStringList({"Este pedido já foi RECEBIDO.\rConfirma a alteração?", mensagem}));

        const QVariantMap item = Sql::records(db(), "SELECT * FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).value(0);
        QCOMPARE(centavos(item.value("QUANTIDADE").toDouble() * item.value("VALORUNITARIO").toDouble()), totalCentavos);
        if (caminho == "Anexo")
            QCOMPARE(item.value("ARQUIVO").toString(), arquivo);
        QVariantMap o = pedido(id);
        QCOMPARE(centavos(o.value("VALORTOTAL")), totalCentavos);
        QCOMPARE(centavos(o.value("VALORPAGO")), qint64(10000));
        QCOMPARE(o.value("RECEBIDO").toString(), recebido);
        QCOMPARE(caixa(), qMakePair(1, qint64(10000)));

        // What is open is received by an instalment added for it, in the window.
        if (recebido == "False") {
            env->prompt.shown.clear();
            t.pcPedido->setCurrentWidget(t.tsFinanceiro);
            QTest::mouseClick(t.bbNovoPagto, Qt::LeftButton);
            QCOMPARE(dm().tbPagto->state(), DataSetState::Insert);
            digitar(t.rdceValor, "20,00");
            QTest::mouseClick(t.bbConfirmarPg, Qt::LeftButton);
            QVERIFY(!dm().tbPagto->isEditing());
            const int nova = dm().tbPagto->fieldByName("IDPAGTO")->asInteger();
            QVERIFY(nova != idPagto);
            QCOMPARE(centavos(parcela(nova).value("VALORTOTAL")), qint64(2000));
            QCOMPARE(receber(Recebimento::ModoParcela, nova, 2000).situacao, Recebimento::Situacao::Recebido);
            o = pedido(id);
            QCOMPARE(centavos(o.value("VALORTOTAL")), qint64(12000));
            QCOMPARE(centavos(o.value("VALORPAGO")), qint64(12000));
            QCOMPARE(o.value("RECEBIDO").toString(), QString("True"));
            QCOMPARE(caixa(), qMakePair(2, qint64(12000)));
            // Paid in full: a further receipt is refused.
            QCOMPARE(receber(Recebimento::ModoPedidoNumero, id, 2000).situacao, Recebimento::Situacao::JaRecebido);
            QCOMPARE(caixa(), qMakePair(2, qint64(12000)));
        }
        for (DataSet *ds : {dm().tbPedido, dm().tbItem, dm().tbPagto})
            if (ds->isEditing())
                ds->cancel();
    }

    // An "Acréscimo" of 10,00 typed on an order of 100,01 whose instalment was
    // paid 100,00 (the paid value not yet carried to the order), then
    // "Atualizar" with a mouse click, with or without Tab first: the paid value
    // is what the instalments paid, a cent short only of the total the post
    // stores. Without the acréscimo the cent short counts as paid.
    void atualizarComAcrescimoDigitado_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("tab");
        QTest::addColumn<qint64>("totalCentavos");
        QTest::addColumn<qint64>("pagoCentavos");
        QTest::addColumn<QStringList>("avisos");
        const QStringList aviso{RegrasPedido::MensagemParcelasDivergentes(Money::fromCents(11001), Money::fromCents(10001), true)};
        QTest::newRow("acréscimo, sem Tab") << "10,00" << false << qint64(11001) << qint64(10000) << aviso;
        QTest::newRow("acréscimo, Tab") << "10,00" << true << qint64(11001) << qint64(10000) << aviso;
        QTest::newRow("nada digitado") << QString() << false << qint64(10001) << qint64(10001) << QStringList();
    }
    void atualizarComAcrescimoDigitado()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, tab);
        QFETCH(qint64, totalCentavos);
        QFETCH(qint64, pagoCentavos);
        QFETCH(QStringList, avisos);
        const int id = pedidoComParcelas(100.01, 1);
        const int idPagto = dm().tbPagto->fieldByName("IDPAGTO")->asInteger();
        Sql::exec(db(), "UPDATE PAGTOS SET VALORPAGO = 100, RECEBIDO = 'True' WHERE IDPAGTO = ?", {idPagto});
        Sql::exec(db(), "UPDATE PEDIDOS SET VALORPAGO = 0 WHERE IDPEDIDO = ?", {id});
        dm().tbPedido->refresh();
        dm().tbPagto->refresh();
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.pcPedido->setCurrentWidget(t.tsStatus);
        if (!digitado.isEmpty()) {
            digitar(t.dbeAcrescimo, digitado);
            if (tab)
                QTest::keyClick(t.dbeAcrescimo, Qt::Key_Tab);
        }
        QTest::mouseClick(t.dbnvgrAtualizar, Qt::LeftButton);
        QCOMPARE(env->prompt.texts(), avisos);
        QVERIFY(!dm().tbPedido->isEditing());
        const QVariantMap o = pedido(id);
        QCOMPARE(centavos(o.value("VALORTOTAL")), totalCentavos);
        QCOMPARE(centavos(o.value("VALORPAGO")), pagoCentavos);
        QCOMPARE(centavos(dm().tbPedido->fieldByName("VALORPAGO")->value()), pagoCentavos);
        QCOMPARE(centavos(parcela(idPagto).value("VALOR")), qint64(10001));
    }

    // An "Acréscimo" of 10,00 typed on an order of one instalment of 100,00 and
    // the order written on the way by a move or a command: the total stands,
    // with the word "Confirmar" gives about the instalments.
    void acrescimoNoCaminho_data()
    {
        QTest::addColumn<QString>("caminho");
        for (const char *c : {"F1", "F2", "<", ">", "F4", "F5", "Totalizar", "F6", "Atualizar", "Nova parcela", "Confirmar"})
            QTest::newRow(c) << c;
    }
    void acrescimoNoCaminho()
    {
        QFETCH(QString, caminho);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));   // another order to move to
        itensNoValor(50);
        const int id = pedidoComParcelas(100, 1, false);
        const int idPagto = dm().tbPagto->fieldByName("IDPAGTO")->asInteger();
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        t.pcPedido->setCurrentWidget(t.tsStatus);
        digitar(t.dbeAcrescimo, "10,00");
        QCOMPARE(QApplication::focusWidget(), t.dbeAcrescimo);
        env->prompt.answers = {Prompt::No};   // "Confirmar": still Registrado
        if (caminho.startsWith('F'))
            QTest::keyClick(t.dbeAcrescimo, Qt::Key(Qt::Key_F1 + caminho.mid(1).toInt() - 1));
        else if (caminho == "<")
            QTest::mouseClick(t.dbnvgrAnterior, Qt::LeftButton);
        else if (caminho == ">")
            QTest::mouseClick(t.dbnvgrProximo, Qt::LeftButton);
        else if (caminho == "Totalizar")
            QTest::mouseClick(t.botaoTotalPedido, Qt::LeftButton);
        else if (caminho == "Atualizar")
            QTest::mouseClick(t.dbnvgrAtualizar, Qt::LeftButton);
        else if (caminho == "Nova parcela") {
            t.pcPedido->setCurrentWidget(t.tsFinanceiro);
            QTest::mouseClick(t.bbNovoPagto, Qt::LeftButton);
            QCOMPARE(dm().tbPagto->state(), DataSetState::Insert);
        } else
            QTest::mouseClick(t.btnConfirmar, Qt::LeftButton);
        const QString aviso = "O total do pedido (R$ 110,00) não confere com a soma das parcelas (R$ 100,00).\r"
                              "Gere as parcelas novamente.";
        QStringList esperados{aviso};
        if (caminho == "Confirmar")
            esperados.prepend("O pedido já está em PROCESSAMENTO?\r\rEfetuar a mudança: REGISTRADO -> PROCESSANDO ?");
        QCOMPARE(env->prompt.texts(), esperados);
        const QVariantMap o = pedido(id);
        QCOMPARE(centavos(o.value("VALORACRESCIMO")), qint64(1000));
        QCOMPARE(centavos(o.value("VALORTOTAL")), qint64(11000));
        QCOMPARE(centavos(parcela(idPagto).value("VALOR")), qint64(10000));
        QCOMPARE(caixa().first, 0);
        for (DataSet *ds : {dm().tbPedido, dm().tbPagto})
            if (ds->isEditing())
                ds->cancel();
    }

    // An "Acréscimo" or a "Desconto" of 10,00 on an order of 100,00 whose first
    // of two instalments (50,00 each) was received: "Receber" (F8) says what can
    // be done, as "Gerar" refuses; doing it (an instalment added for the
    // difference, the open one reduced) completes the order with the rest.
    void totalMudadoComParcelaRecebida_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<qint64>("totalCentavos");
        QTest::addColumn<QString>("conselho");
        const QString recebidas = "Existem parcelas já RECEBIDAS: ";
        QTest::newRow("acréscimo") << "dbeAcrescimo" << qint64(11000)
                                   << recebidas + "inclua uma parcela com a diferença (R$ 10,00).";
        QTest::newRow("desconto") << "dbeDesconto" << qint64(9000)
                                  << recebidas + "reduza as parcelas em aberto em R$ 10,00 ou faça o ESTORNO antes de gerar "
                                                 "novas parcelas.";
    }
    void totalMudadoComParcelaRecebida()
    {
        QFETCH(QString, campo);
        QFETCH(qint64, totalCentavos);
        QFETCH(QString, conselho);
        const int id = pedidoComParcelas(100, 2);
        DataSet *g = dm().tbPagto;
        g->first();
        const int primeira = g->fieldByName("IDPAGTO")->asInteger();
        g->next();
        const int segunda = g->fieldByName("IDPAGTO")->asInteger();
        QCOMPARE(receber(Recebimento::ModoParcela, primeira, 5000).situacao, Recebimento::Situacao::Recebido);
        ComandosReceber::AtualizarRecebidos();
        env->prompt.shown.clear();
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.pcPedido->setCurrentWidget(t.tsStatus);
        digitar(t.findChild<DbEdit *>(campo), "10,00");
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        env->prompt.answers = {Prompt::No};   // still Registrado
        ModalScript roteiro;
        QTest::keyClick(&t, Qt::Key_F8);
        QCOMPARE(roteiro.shown, 0);
        const QString total = Money::fromCents(totalCentavos).toCurrencyString();
        QCOMPARE(env->prompt.lastText(),
                 "O total do pedido (" + total + ") não confere com a soma das parcelas (R$ 100,00).\r" + conselho);
        QCOMPARE(centavos(pedido(id).value("VALORTOTAL")), totalCentavos);

        // "Gerar" is refused.
        env->prompt.shown.clear();
        env->prompt.answers = {Prompt::Yes};   // "Já existem parcelas cadastradas!"
        QTest::mouseClick(t.bbGerarParcelas2, Qt::LeftButton);
        QCOMPARE(env->prompt.lastText(), QString("Existem parcelas já RECEBIDAS!\rFaça o ESTORNO antes de gerar novas parcelas."));

        // What the advice says, then the open instalments received.
        QList<QPair<int, qint64>> abertas;
        if (campo == "dbeAcrescimo") {
            QTest::mouseClick(t.bbNovoPagto, Qt::LeftButton);
            digitar(t.rdceValor, "10,00");
            QTest::mouseClick(t.bbConfirmarPg, Qt::LeftButton);
            QVERIFY(!g->isEditing());
            abertas = {{segunda, 5000}, {g->fieldByName("IDPAGTO")->asInteger(), 1000}};
        } else {
            QVERIFY(g->locate("IDPAGTO", segunda));
            digitar(t.rdceValor, "40,00");
            QTest::mouseClick(t.bbConfirmarPg, Qt::LeftButton);
            QVERIFY(!g->isEditing());
            abertas = {{segunda, 4000}};
        }
        for (const auto &[idPagto, valor] : std::as_const(abertas))
            QCOMPARE(receber(Recebimento::ModoParcela, idPagto, valor).situacao, Recebimento::Situacao::Recebido);
        const QVariantMap o = pedido(id);
        QCOMPARE(centavos(o.value("VALORTOTAL")), totalCentavos);
        QCOMPARE(centavos(o.value("VALORPAGO")), totalCentavos);
        QCOMPARE(o.value("RECEBIDO").toString(), QString("True"));
        QCOMPARE(caixa(), qMakePair(int(abertas.size()) + 1, totalCentavos));
    }

    // The instalment's "=" fired while the focus stays in "Acréscimo" (as a
    // key would): the total written is the one typed.
    void totalizarParcelaDigitada()
    {
        pedidoComParcelas(100, 1);
        const int idPagto = dm().tbPagto->fieldByName("IDPAGTO")->asInteger();
        TTelaPedido t;
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        digitar(t.rdceValorAcrescimo, "2,50");
        t.bbTotalizar->click();
        QCOMPARE(QApplication::focusWidget(), t.rdceValorAcrescimo);
        QVERIFY(!dm().tbPagto->isEditing());
        const QVariantMap g = parcela(idPagto);
        QCOMPARE(centavos(g.value("VALORACRESCIMO")), qint64(250));
        QCOMPARE(centavos(g.value("VALORTOTAL")), qint64(10250));
        QCOMPARE(env->prompt.texts(), QStringList());
    }
};

QTEST_MAIN(TestTelaPedidoDigitado)
#include "tst_telapedido_digitado.moc"

// An order's money decided on its rows: the totals stored from the items as they
// are in the database and the amounts as typed, whichever key confirms them;
// pending items and instalments written only by their own command; rows changed
// at another workstation refused instead of overwritten.
#include "core/data/totalitens.h"
#include "ground/fbclient.h"
#include "orders/caixa/caixa_dados.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/fechamentopedido.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telapedido.h"
#include "orders/receber/recebimento.h"
#include "orders/vendadireta/vendadireta.h"
#include "pedidofixture.h"
#include "platform/dbwidgets/dbedit.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

namespace {

const QString kAlterado = QStringLiteral("O registro não foi encontrado: foi alterado ou excluído em outra estação.");
// Message expected whenever an action is blocked by changes not yet confirmed or cancelled.
const QString kPendente = QStringLiteral("Confirme ou cancele as alterações!");
// Message expected when a received order's totals would change.
const QString kRecebido = QStringLiteral("Pedido já marcado como RECEBIDO!\rNão é possível alterar!");

// Runs a one-parameter query and reads its first value as a double; also used for COUNT results.
double coluna(const QSqlDatabase &db, const char *sql, int id)
{
    return Sql::scalar(db, QString::fromLatin1(sql), {id}).toDouble();
}

} // namespace

// Each case starts from iniciar's empty tables; the environment lives until cleanupTestCase.
class TestPedidoDinheiro : public QObject, PedidoFixture
{
    Q_OBJECT

    QSqlDatabase outra() { return env->t.connection(QStringLiteral("outra")); }

    // An order of the current customer with one item of R$ 100,00 (product "1"),
    // stored and totalled.
    int pedidoDeCem()
    {
        // Product "1" at R$ 100,00 is created only once per test; a second call finds it and only
        // adds another order.
        if (!dm().tbEstoque->locate("CODIGO", "1"))
            novoProduto("1", false, 10, 0, 100.0);
        // Opens a new order for the current customer with one unit of product "1"; qFatal aborts
        // the whole test program if either step fails.
        if (!RegrasPedido::NovoPedido(dm()) || !ItensPedido::IncluirPorCodigo(dm(), true, "1"))
            qFatal("no order");
        // Totals the order, then clears the prompt log so the caller's checks see only their own
        // messages.
        RegrasPedido::TotalizarPedido(dm());
        env->prompt.shown.clear();
        return pedidoAtual();
    }
    // Receives an order by its number at the other workstation.
    void outraRecebe(int idPedido, Recebimento::Modo modo, Money valor)
    {
        // A cash receipt of the full amount, paid equal to due, dated today.
        Recebimento::Entrada e;
        e.modo = modo;
        e.id = idPedido;
        e.pago = e.devido = valor;
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        // Runs on the other connection, so this workstation's data sets still hold the row as they
        // read it before.
        if (Recebimento::Receber(outra(), e, QString()).situacao != Recebimento::Situacao::Recebido)
            qFatal("not received");
    }

private slots:
    void init()
    {
        iniciar();
    }
    void cleanupTestCase()
    {
        encerrar();
    }

    // A surcharge or discount typed and not yet left, then each road that stores
    // the order: the total follows the typed value; closing stores nothing.
    void totaisPorCaminho_data()
    {
        // caminho is how the order gets stored, campo the edit typed into; acrescimo, desconto and
        // total are the expected stored values.
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<double>("acrescimo");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("total");
        // Four paths times two fields give eight rows; e.g. "F6, desconto" types 30 and expects a
        // total of 100 − 30 = 70.
        for (const char *c : {"Confirmar", "F5", "F6", "navegação"}) {
            QTest::newRow(qPrintable(QString("%1, acréscimo").arg(c))) << c << "dbeAcrescimo" << 10.0 << 0.0 << 110.0;
            QTest::newRow(qPrintable(QString("%1, desconto").arg(c))) << c << "dbeDesconto" << 0.0 << 30.0 << 70.0;
        }
        // Closing is refused over the pending edit, which is then cancelled, so nothing typed is
        // stored and the total stays 100.
        QTest::newRow("fechar, acréscimo") << "fechar" << "dbeAcrescimo" << 0.0 << 0.0 << 100.0;
    }
    void totaisPorCaminho()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, campo);
        QFETCH(double, acrescimo);
        QFETCH(double, desconto);
        QFETCH(double, total);
        abrirCliente(novoCliente());
        const int id = pedidoDeCem();
        // Gives the navigation path a neighbouring order to move to; locate then goes back to the
        // first order.
        pedidoDeCem();   // another order to move to
        QVERIFY(dm().tbPedido->locate("IDPEDIDO", id));
        TTelaPedido t;
        t.show();
        t.pcPedido->setCurrentWidget(t.tsStatus);
        auto *edit = t.findChild<DbEdit *>(campo);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        // Types without leaving the field, so the value is still only in the editor when the path
        // acts.
        QTest::keyClicks(edit, campo == "dbeAcrescimo" ? "10" : "30");
        // The answer is queued before the path runs; on the fechar path the prompt is kPendente
        // instead.
        env->prompt.answers = {Prompt::No};   // stays "Registrado"
        if (caminho == "Confirmar") {
            QTest::mouseClick(t.btnConfirmar, Qt::LeftButton);
        } else if (caminho == "F5") {
            t.findChild<QAction *>("Totalizarpedido1")->trigger();
        } else if (caminho == "F6") {
            t.findChild<QAction *>("Finalizarpedido1")->trigger();
        } else if (caminho == "navegação") {
            // Moves to whichever neighbour exists: the next record unless this is the last,
            // otherwise the previous.
            QToolButton *b = dm().tbPedido->recNo() < dm().tbPedido->recordCount() ? t.dbnvgrProximo : t.dbnvgrAnterior;
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY(pedidoAtual() != id);
        } else {
            // FormCloseQuery refuses over the pending edit and shows kPendente; cancel then drops
            // the typed value.
            QVERIFY(!t.FormCloseQuery());
            QCOMPARE(env->prompt.lastText(), kPendente);
            dm().tbPedido->cancel();
        }
        const QVariantMap p = pedido(id);
        QCOMPARE(p["VALORACRESCIMO"].toDouble(), acrescimo);
        QCOMPARE(p["VALORDESCONTO"].toDouble(), desconto);
        // VALORPEDIDO, the items' sum, is 100 on every row; only the surcharge, discount and total
        // vary.
        QCOMPARE(p["VALORPEDIDO"].toDouble(), 100.0);
        QCOMPARE(p["VALORTOTAL"].toDouble(), total);
        // The instalments are made of the total as stored.
        QVERIFY(dm().tbPedido->locate("IDPEDIDO", id));
        // After any path the order is browsing again, and its in-memory total matches the stored
        // one.
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
        QCOMPARE(dm().tbPedido->fieldByName("VALORTOTAL")->asFloat(), total);
        // Instalments are generated from the data set's total, and their stored sum must equal it.
        QVERIFY(Parcelas::GerarParcelas(dm()));
        QCOMPARE(coluna(db(), "SELECT SUM(VALOR) FROM PAGTOS WHERE IDPEDIDO = ?", id), total);
        t.hide();
    }

    // An item added to a new order, then Esc, "Cancelar" and "Fechar": the order
    // keeps the item's amount, and its instalment can be made.
    void itemEDesistencia()
    {
        abrirCliente(novoCliente());
        novoProduto("1", false, 10, 0, 100.0);
        TTelaPedido t;
        t.show();
        // btnNovo opens a new order; the typed code and Return add product "1" and store its
        // amount at once, as the next check shows.
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        const int id = pedidoAtual();
        QTest::keyClicks(t.campoCodigo, "1");
        QTest::keyClick(t.campoCodigo, Qt::Key_Return);
        QCOMPARE(pedido(id)["VALORPEDIDO"].toDouble(), 100.0);
        // Esc tries to close the window with the order still pending, and is refused with
        // kPendente.
        QTest::keyClick(&t, Qt::Key_Escape);
        QCOMPARE(env->prompt.lastText(), kPendente);
        QVERIFY(t.isVisible());
        // Yes confirms the cancel; the stored amount remains, and the edit shows the field's
        // display text.
        env->prompt.answers = {Prompt::Yes};
        QTest::mouseClick(t.btnCancelar, Qt::LeftButton);
        QCOMPARE(t.dbeValorPedido->text(), dm().tbPedido->fieldByName("VALORPEDIDO")->displayText());
        QCOMPARE(dm().tbPedido->fieldByName("VALORPEDIDO")->asFloat(), 100.0);
        env->prompt.answers = {Prompt::Yes};   // leave without instalments
        t.close();
        QVERIFY(!t.isVisible());
        const QVariantMap p = pedido(id);
        QCOMPARE(p["VALORPEDIDO"].toDouble(), 100.0);
        QCOMPARE(p["VALORTOTAL"].toDouble(), 100.0);
        // The order's 100 becomes one instalment of 100.
        QVERIFY(Parcelas::GerarParcelas(dm()));
        QCOMPARE(coluna(db(), "SELECT SUM(VALOR) FROM PAGTOS WHERE IDPEDIDO = ?", id), 100.0);
    }

    // Four workstations each add five items of R$ 5,00 to one order and total it,
    // all at once: the order holds the twenty items' sum.
    void quatroEstacoesNumPedido()
    {
        abrirCliente(novoCliente());
        novoProduto("5", false, 10, 0, 5.0);
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int id = pedidoAtual();
        // Each thread opens its own named connection from these parameters.
        const ConexaoFirebird c = env->t.conexao();
        QList<QThread *> outras;
        // Three threads plus this workstation make four; each adds five items of 5,00, so 20 × 5 =
        // 100.
        for (int e = 1; e <= 3; ++e)
            outras << QThread::create([c, e, id] {
                const QString nome = QStringLiteral("estacao-%1").arg(e);
                {
                    const QSqlDatabase db = AbrirConexaoFirebird(nome, c);
                    for (int i = 0; i < 5; ++i)
                        Sql::transacao(db, [&] {
                            // What the item's own write does at that workstation.
                            Sql::exec(db, "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, "
                                          "VALORUNITARIO) VALUES (GEN_ID(ITENSPEDIDO_IDITEM_GEN, 1), ?, '5', 'Produto 5', 1, 5)",
                                      {id});
                            // Recomputes and stores the order totals inside the same transaction
                            // as the insert.
                            GravarTotaisDoPedido(db, id);
                        });
                    // Updates the header in its own transaction and writes the totals again from
                    // the items then committed.
                    Sql::transacao(db, [&] {
                        Sql::exec(db, "UPDATE PEDIDOS SET OBSERVACOES = ? WHERE IDPEDIDO = ?", {nome, id});
                        GravarTotaisDoPedido(db, id);
                    });
                }
                // Runs after db has left scope.
                RemoverConexaoFirebird(nome);
            });
        for (QThread *th : outras)
            th->start();
        // This workstation adds its five items while the other three run.
        for (int i = 0; i < 5; ++i)
            QVERIFY(ItensPedido::IncluirPorCodigo(dm(), true, "5"));
        RegrasPedido::TotalizarPedido(dm());
        for (QThread *th : outras) {
            // Waits at most 60 s per thread; a thread still running fails the test.
            QVERIFY(th->wait(60000));
            delete th;
        }
        // COUNT comes back through coluna as a double.
        QCOMPARE(coluna(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", id), 20.0);
        QCOMPARE(pedido(id)["VALORPEDIDO"].toDouble(), 100.0);
        QCOMPARE(pedido(id)["VALORTOTAL"].toDouble(), 100.0);
        // Totalling here reads the others' items too.
        RegrasPedido::TotalizarItens(dm());
        // The local totals cover all 20 items; cancel ends the order edit left open, since the
        // stored values are already checked.
        QCOMPARE(dm().tbPedido->fieldByName("VALORPEDIDO")->asFloat(), 100.0);
        QCOMPARE(dm().tbItem->recordCount(), 20);
        dm().tbPedido->cancel();
    }

    // Pending items and instalments are written only by their own command: a move
    // of their own or of their order is refused, and nothing is written.
    void pendenteNaoVaiNoCaminho_data()
    {
        // pendente picks the item or instalment data set; movimento picks which move is tried over
        // the pending edit.
        QTest::addColumn<QString>("pendente");
        QTest::addColumn<QString>("movimento");
        QTest::newRow("item, next item") << "item" << "proprio";
        QTest::newRow("item, next order") << "item" << "pedido";
        QTest::newRow("instalment, next instalment") << "parcela" << "proprio";
        QTest::newRow("instalment, next order") << "parcela" << "pedido";
        QTest::newRow("instalment, refresh of the order") << "parcela" << "atualizar";
    }
    void pendenteNaoVaiNoCaminho()
    {
        QFETCH(QString, pendente);
        QFETCH(QString, movimento);
        abrirCliente(novoCliente());
        // Two orders; the current one, the second, gets a second item (total 200) and two
        // instalments, so both detail sets have rows to edit.
        pedidoDeCem();
        const int id = pedidoDeCem();
        QVERIFY(ItensPedido::IncluirPorCodigo(dm(), true, "1"));
        RegrasPedido::TotalizarPedido(dm());
        alterarPedido({{"QUANTPARCELAS", 2}});
        QVERIFY(Parcelas::GerarParcelas(dm()));
        env->prompt.shown.clear();
        // The edited column and the sum that must not change depend on the detail set under test.
        DataSet *ds = pendente == "item" ? dm().tbItem : dm().tbPagto;
        const char *colunaValor = pendente == "item" ? "QUANTIDADE" : "VALOR";
        const char *sqlSoma = pendente == "item" ? "SELECT SUM(QUANTIDADE) FROM ITENSPEDIDO WHERE IDPEDIDO = ?"
                                                 : "SELECT SUM(VALOR) FROM PAGTOS WHERE IDPEDIDO = ?";
        // The stored sum before the edit, compared afterwards to show nothing was written.
        const double antes = coluna(db(), sqlSoma, id);
        ds->first();
        ds->edit();
        ds->fieldByName(colunaValor)->setValue(150);
        // Each move must throw OperationAborted before leaving the row or the order.
        if (movimento == "proprio")
            QVERIFY_THROWS_EXCEPTION(OperationAborted, ds->next());
        else if (movimento == "pedido")
            QVERIFY_THROWS_EXCEPTION(OperationAborted, dm().tbPedido->next());
        else
            QVERIFY_THROWS_EXCEPTION(OperationAborted, dm().tbPedido->refresh());
        // Exactly one prompt, kPendente; the order, the open edit and the stored sum are
        // unchanged.
        QCOMPARE(env->prompt.texts(), QStringList{kPendente});
        QCOMPARE(pedidoAtual(), id);
        QVERIFY(ds->isEditing());
        QCOMPARE(coluna(db(), sqlSoma, id), antes);
        ds->cancel();
        dm().tbPedido->next();   // free to move once cancelled
    }

    // The order window does not close over a changed instalment; one opened and
    // left unchanged is dropped.
    void fecharComParcelaPendente()
    {
        abrirCliente(novoCliente());
        const int id = pedidoDeCem();
        // One instalment of 100, from the order of 100.
        QVERIFY(Parcelas::GerarParcelas(dm()));
        TTelaPedido t;
        t.show();
        // Starts on the contents tab; the refusal must switch to the financial tab, where the
        // instalment is.
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        dm().tbPagto->edit();
        dm().tbPagto->fieldByName("VALOR")->setValue(150);
        env->prompt.shown.clear();
        // The changed instalment blocks closing, and its stored value stays 100.
        QVERIFY(!t.FormCloseQuery());
        QCOMPARE(env->prompt.texts(), QStringList{kPendente});
        QCOMPARE(t.pcPedido->currentWidget(), t.tsFinanceiro);
        QCOMPARE(coluna(db(), "SELECT VALOR FROM PAGTOS WHERE IDPEDIDO = ?", id), 100.0);
        // Cancelled and reopened without a change, the edit no longer blocks closing, and closing
        // drops it.
        dm().tbPagto->cancel();
        dm().tbPagto->edit();
        QVERIFY(t.FormCloseQuery());
        QVERIFY(!dm().tbPagto->isEditing());
        t.hide();
    }

    // Rows that hold money or state, changed at another workstation after this one
    // read them: the update is refused, nothing is overwritten, the row read again.
    void alteradoEmOutraEstacao_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::newRow("instalment received by the order's number") << "parcela";
        QTest::newRow("order received by its number") << "pedido";
        QTest::newRow("counter sale received by its number") << "venda";
        QTest::newRow("cash row corrected") << "caixa";
    }
    void alteradoEmOutraEstacao()
    {
        QFETCH(QString, linha);
        if (linha == "parcela") {
            abrirCliente(novoCliente());
            const int id = pedidoDeCem();
            QVERIFY(Parcelas::GerarParcelas(dm()));
            // The other workstation receives 100,00 by order number after this one has read the
            // instalment.
            outraRecebe(id, Recebimento::ModoPedidoNumero, Money::fromCents(10000));
            DataSet *g = dm().tbPagto;
            g->edit();
            g->fieldByName("VALOR")->setValue(150);
            // The stale update throws RegistroAlterado; the stored row stays received with VALOR
            // 100, and the data set is reread and browsing.
            QVERIFY_THROWS_EXCEPTION(Sql::RegistroAlterado, Parcelas::ConfirmarParcela(dm()));
            const QVariantMap p = Sql::records(db(), "SELECT * FROM PAGTOS WHERE IDPEDIDO = ?", {id}).value(0);
            QCOMPARE(p["VALOR"].toDouble(), 100.0);
            QCOMPARE(p["VALORPAGO"].toDouble(), 100.0);
            QCOMPARE(p["RECEBIDO"].toString(), QString("True"));
            QCOMPARE(g->state(), DataSetState::Browse);
            QCOMPARE(g->fieldByName("RECEBIDO")->asString(), QString("True"));
            // Seen as received now: it is not edited here.
            g->edit();
            g->fieldByName("VALOR")->setValue(150);
            // Now reading RECEBIDO as True, confirmation refuses before writing anything.
            QVERIFY(!Parcelas::ConfirmarParcela(dm()));
            QCOMPARE(env->prompt.lastText(), QString("Parcela já marcada como RECEBIDA!\rNão é possível alterar!"));
            QCOMPARE(coluna(db(), "SELECT VALOR FROM PAGTOS WHERE IDPEDIDO = ?", id), 100.0);
        } else if (linha == "pedido") {
            abrirCliente(novoCliente());
            const int id = pedidoDeCem();
            outraRecebe(id, Recebimento::ModoPedidoNumero, Money::fromCents(10000));
            DataSet *p = dm().tbPedido;
            p->edit();
            p->fieldByName("VALORDESCONTO")->setValue(40);
            env->prompt.answers = {Prompt::No};
            // Confirm throws; total and discount stay 100 and 0, and the order record now shows
            // the receipt.
            QVERIFY_THROWS_EXCEPTION(Sql::RegistroAlterado, RegrasPedido::Confirmar(dm()));
            QCOMPARE(pedido(id)["VALORTOTAL"].toDouble(), 100.0);
            QCOMPARE(pedido(id)["VALORDESCONTO"].toDouble(), 0.0);
            QCOMPARE(p->fieldByName("RECEBIDO")->asString(), QString("True"));
        } else if (linha == "venda") {
            // A counter sale of one product at 80; a pending edit is posted so the sale's id is
            // stored before the other workstation receives it.
            novoProduto("1", false, 10, 0, 80.0);
            QVERIFY(VendaDireta::AbrirVenda(dm()));
            QVERIFY(VendaDireta::IncluirItem(dm(), true, "1", 1, Money::fromCents(8000)));
            DataSet *v = dm().tbPedidoAvulso;
            if (v->isEditing())
                v->post();
            const int id = v->fieldByName("IDPEDIDO")->asInteger();
            // The amount received is the sale's own total converted to Money.
            outraRecebe(id, Recebimento::ModoAvulsoNumero, Money::fromDouble(v->fieldByName("VALORTOTAL")->asFloat()));
            v->edit();
            v->fieldByName("VALORDESCONTO")->setValue(10);
            QVERIFY_THROWS_EXCEPTION(Sql::RegistroAlterado, v->post());
            QCOMPARE(pedido(id)["VALORDESCONTO"].toDouble(), 0.0);
            QCOMPARE(v->fieldByName("RECEBIDO")->asString(), QString("True"));
        } else {
            // A cash row with the fixed id 777, inserted directly and then read into a TCaixaDados
            // query.
            Sql::exec(db(), "INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, HISTORICO, TIPOLANCAMENTO, "
                            "VALORCREDITO, VALORDEBITO, SITUACAO) VALUES (777, ?, ?, 'Venda', 'C', 100, 0, 'Recebido')",
                      {QDate::currentDate(), QDate::currentDate()});
            TCaixaDados caixa;
            caixa.qryCaixa->setSQL("SELECT * FROM CAIXA WHERE IDCAIXA = 777");
            caixa.qryCaixa->open();
            // The other connection changes the credit after this query read the row.
            Sql::exec(outra(), "UPDATE CAIXA SET VALORCREDITO = 60 WHERE IDCAIXA = 777");
            caixa.qryCaixa->edit();
            caixa.qryCaixa->fieldByName("HISTORICO")->setValue("Venda corrigida");
            // Changing only HISTORICO still fails, because the row no longer matches what was
            // read.
            QVERIFY_THROWS_EXCEPTION(Sql::RegistroAlterado, caixa.qryCaixa->post());
            const QVariantMap r = Sql::records(db(), "SELECT * FROM CAIXA WHERE IDCAIXA = 777").value(0);
            QCOMPARE(r["VALORCREDITO"].toDouble(), 60.0);
            QCOMPARE(r["HISTORICO"].toString(), QString("Venda"));
            // The query now holds 60, the reread value, so the next edit starts from the current
            // row.
            QCOMPARE(caixa.qryCaixa->fieldByName("VALORCREDITO")->asFloat(), 60.0);
            // Read again, the correction goes through.
            caixa.qryCaixa->edit();
            caixa.qryCaixa->fieldByName("HISTORICO")->setValue("Venda corrigida");
            caixa.qryCaixa->post();
            QCOMPARE(Sql::scalar(db(), "SELECT HISTORICO FROM CAIXA WHERE IDCAIXA = 777").toString(), QString("Venda corrigida"));
        }
    }

    // A received order keeps its total: the locked window does not take a new
    // surcharge or discount, confirm refuses the re-total, and no post changes it.
    void recebidoMantemOTotal()
    {
        abrirCliente(novoCliente());
        const int id = pedidoDeCem();
        // Marks the order received and finished directly in the database; refresh lets the data
        // set see it.
        Sql::exec(db(), "UPDATE PEDIDOS SET RECEBIDO = 'True', VALORPAGO = 100, STATUS = 'Finalizado' WHERE IDPEDIDO = ?", {id});
        dm().tbPedido->refresh();
        {
            // Finished and received: the window opens with surcharge and discount read-only and
            // the new-payment button disabled.
            TTelaPedido t;
            t.show();
            QVERIFY(t.dbeAcrescimo->isReadOnly());
            QVERIFY(t.dbeDesconto->isReadOnly());
            QVERIFY(!t.bbNovoPagto->isEnabled());
            t.hide();
        }
        // Received, not finished: not locked, but the total stays.
        Sql::exec(db(), "UPDATE PEDIDOS SET STATUS = 'Entregue' WHERE IDPEDIDO = ?", {id});
        dm().tbPedido->refresh();
        DataSet *p = dm().tbPedido;
        p->edit();
        p->fieldByName("VALORDESCONTO")->setValue(40);
        // Confirm returns Recusa::Recebido, shows kRecebido and leaves the edit open.
        QCOMPARE(RegrasPedido::Confirmar(dm()), RegrasPedido::Recusa::Recebido);
        QCOMPARE(env->prompt.lastText(), kRecebido);
        QVERIFY(p->isEditing());
        // A direct post is refused too, with RegistroAlterado carrying kRecebido; reaching QFAIL
        // means the post went through.
        try {
            p->post();
            QFAIL("a received order's total changed");
        } catch (const Sql::RegistroAlterado &e) {
            QCOMPARE(e.message(), kRecebido);
        }
        QCOMPARE(pedido(id)["VALORTOTAL"].toDouble(), 100.0);
        QCOMPARE(pedido(id)["VALORDESCONTO"].toDouble(), 0.0);
        // Anything else still changes.
        alterarPedido({{"OBSERVACOES", "entregue na portaria"}});
        QCOMPARE(pedido(id)["OBSERVACOES"].toString(), QString("entregue na portaria"));
        QCOMPARE(pedido(id)["VALORTOTAL"].toDouble(), 100.0);
    }

    // A discount beyond the items and the surcharge never makes a negative total.
    void descontoAlemDoTotal()
    {
        abrirCliente(novoCliente());
        const int id = pedidoDeCem();
        DataSet *p = dm().tbPedido;
        p->edit();
        // 150 against items of 100 and no surcharge: confirm throws, shows the invalid-discount
        // message and writes nothing.
        p->fieldByName("VALORDESCONTO")->setValue(150);
        env->prompt.answers = {Prompt::No};
        QVERIFY_THROWS_EXCEPTION(OperationAborted, RegrasPedido::Confirmar(dm()));
        QVERIFY(env->prompt.lastText().startsWith("Valor inválido em \"Desconto\": R$ 150,00"));
        QCOMPARE(pedido(id)["VALORTOTAL"].toDouble(), 100.0);
        QCOMPARE(pedido(id)["VALORDESCONTO"].toDouble(), 0.0);
        // A discount of exactly 100 is accepted and gives a zero total: 100 + 0 − 100 = 0.
        p->fieldByName("VALORDESCONTO")->setValue(100);
        env->prompt.answers = {Prompt::No};
        QCOMPARE(RegrasPedido::Confirmar(dm()), RegrasPedido::Recusa::Nenhuma);
        QCOMPARE(pedido(id)["VALORTOTAL"].toDouble(), 0.0);
    }

    // Instalments made before the total changed: confirm says so, with both amounts.
    void parcelasQueNaoConferem()
    {
        abrirCliente(novoCliente());
        const int id = pedidoDeCem();
        // Instalments are made for 100, then a second item raises the total to 200.
        QVERIFY(Parcelas::GerarParcelas(dm()));
        QVERIFY(ItensPedido::IncluirPorCodigo(dm(), true, "1"));
        env->prompt.shown.clear();
        env->prompt.answers = {Prompt::No};
        // Confirm succeeds and stores 200, yet warns with both amounts.
        QCOMPARE(RegrasPedido::Confirmar(dm()), RegrasPedido::Recusa::Nenhuma);
        QCOMPARE(pedido(id)["VALORTOTAL"].toDouble(), 200.0);
        QCOMPARE(env->prompt.lastText(), QString("O total do pedido (R$ 200,00) não confere com a soma das parcelas "
                                                 "(R$ 100,00).\rGere as parcelas novamente."));
        // Generated again, they match and nothing is said.
        QVERIFY(Parcelas::GerarParcelas(dm()));
        env->prompt.shown.clear();
        env->prompt.answers = {Prompt::No};
        // Edit again so Confirmar has a pending order to confirm.
        dm().tbPedido->edit();
        RegrasPedido::Confirmar(dm());
        // No prompt mentions the mismatch once the instalments sum to the total.
        QVERIFY(!env->prompt.texts().join('|').contains("não confere"));
    }
};

// QTEST_MAIN creates the application object the window tests need and runs every private slot.
QTEST_MAIN(TestPedidoDinheiro)
#include "tst_pedido_dinheiro.moc"

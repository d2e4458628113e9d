// The order window: enabling by order, status and received state, the new-order
// defaults of "Novo", items by the code box, and the close checks.
#include "core/settings/inifile.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/pedido/telapedido.h"
#include "pedidofixture.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "support/modalscript.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestTelaPedido : public QObject, PedidoFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        iniciar();
    }
    void cleanupTestCase()
    {
        encerrar();
    }

    void semPedidoENovo_data()
    {
        QTest::addColumn<QString>("tipoEndereco");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<bool>("cep");
        QTest::newRow("none") << "" << "mesmo" << false;
        QTest::newRow("mesmo") << "mesmo" << "mesmo" << false;
        QTest::newRow("outro") << "outro" << "outro" << true;
        QTest::newRow("unknown") << "xyz" << "" << false;
    }
    void semPedidoENovo()
    {
        QFETCH(QString, tipoEndereco);
        QFETCH(QString, gravado);
        QFETCH(bool, cep);
        GravarIni("zuv", "Config", "TipoEndereco", tipoEndereco);
        abrirCliente(novoCliente());
        TTelaPedido t;
        t.show();
        QVERIFY(!t.haPedido());
        for (QWidget *w : std::initializer_list<QWidget *>{t.btnImprimir, t.btnExcluir, t.bbExcluirItem, t.bbIncluirItem,
                                                           t.bbAlterarItem, t.campoCodigo, t.btnConfirmar})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(t.btnNovo->isEnabled());

        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        QVERIFY(t.haPedido());
        QVERIFY(t.btnExcluir->isEnabled());
        QVERIFY(t.campoCodigo->isEnabled());
        QVERIFY(t.bbIncluirItem->isEnabled());
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
        const QVariantMap p = pedido(pedidoAtual());
        QCOMPARE(p["ENDERECOTIPO"].toString(), gravado);
        QCOMPARE(t.botaoCEP->isEnabled(), cep);
        QCOMPARE(p["DESCRICAOPEDIDO"].toString(), RegrasPedido::DescricaoDoMes(QDate::currentDate()));
        QCOMPARE(t.dslPedidos1->text(), QString("1"));
        t.hide();
    }

    void codigoEConfirmar()
    {
        abrirCliente(novoCliente());
        const int prod = novoProduto("10", true, 3, 0, 7.5);
        TTelaPedido t;
        t.show();
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        // The description combo shows the order's month, not its first entry.
        const QString mes = RegrasPedido::DescricaoDoMes(QDate::currentDate());
        QCOMPARE(t.dcbxDescricao->currentText(), mes);
        QTest::keyClicks(t.campoCodigo, "10");
        QTest::keyClick(t.campoCodigo, Qt::Key_Return);
        QCOMPARE(t.campoCodigo->text(), QString());
        QCOMPARE(t.dslItens->text(), QString("1"));
        QCOMPARE(t.dcbxDescricao->currentText(), mes);
        QCOMPARE(estoque(prod), 2.0);
        QVERIFY(t.bbExcluirItem->isEnabled());
        // The new subtotal leaves the order in edit: confirm and cancel only now.
        QVERIFY(t.btnConfirmar->isEnabled());
        QVERIFY(!t.btnNovo->isEnabled());
        env->prompt.answers = {Prompt::No};   // stays "Registrado"
        QTest::mouseClick(t.btnConfirmar, Qt::LeftButton);
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
        QVERIFY(!t.btnConfirmar->isEnabled());
        QCOMPARE(pedido(pedidoAtual())["VALORTOTAL"].toDouble(), 7.5);
        t.hide();
    }

    void fecharEditando()
    {
        abrirCliente(novoCliente());
        TTelaPedido t;
        t.show();
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        QVERIFY(!t.btnConfirmar->isVisible());
        dm().tbPedido->edit();
        QVERIFY(!t.FormCloseQuery());
        QCOMPARE(env->prompt.texts(), QStringList{"Confirme ou cancele as alterações!"});
        QCOMPARE(t.pcPedido->currentWidget(), t.tsConteudo);
        QVERIFY(t.btnConfirmar->isVisible());
        dm().tbPedido->cancel();
        t.hide();
    }

    void fecharPerguntas_data()
    {
        QTest::addColumn<bool>("comItem");
        QTest::addColumn<bool>("comParcela");
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<bool>("fecha");
        const QString semItens = "Não existem itens cadastrados para este pedido.\rCaso não o utilize, APAGUE o pedido.";
        const QString semParcelas = "Não existe informações de parcelas no financeiro do pedido.\rDeseja sair?";
        QTest::newRow("items, no instalments: leave") << true << false << QList<int>{Prompt::Yes} << QStringList{semParcelas} << true;
        QTest::newRow("items, no instalments: stay") << true << false << QList<int>{Prompt::Cancel} << QStringList{semParcelas} << false;
        QTest::newRow("neither: both in turn") << false << false << QList<int>{Prompt::Ok, Prompt::Yes}
                                               << QStringList{semItens, semParcelas} << true;
        QTest::newRow("neither: stay at first") << false << false << QList<int>{Prompt::Cancel} << QStringList{semItens} << false;
        QTest::newRow("both present") << true << true << QList<int>{} << QStringList{} << true;
    }
    void fecharPerguntas()
    {
        QFETCH(bool, comItem);
        QFETCH(bool, comParcela);
        QFETCH(QList<int>, respostas);
        QFETCH(QStringList, textos);
        QFETCH(bool, fecha);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        if (comItem)
            novoItem("1", 1, 1);
        if (comParcela) {
            Sql::exec(db(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO) VALUES (?, ?)", {++proximaChave, pedidoAtual()});
            dm().tbPagto->refresh();
        }
        TTelaPedido t;
        for (int r : respostas)
            env->prompt.answers << Prompt::Button(r);
        QCOMPARE(t.FormCloseQuery(), fecha);
        QCOMPARE(env->prompt.texts(), textos);
        for (const Prompt::Request &r : env->prompt.shown)
            QCOMPARE(r.captions.value(1), QString("&Cancelar"));
    }

    void travamento_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<bool>("travado");
        QTest::newRow("finished and received") << "Finalizado" << "True" << true;
        QTest::newRow("finished only") << "Finalizado" << "False" << false;
        QTest::newRow("received only") << "Entregue" << "True" << false;
    }
    void travamento()
    {
        QFETCH(QString, status);
        QFETCH(QString, recebido);
        QFETCH(bool, travado);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        alterarPedido({{"STATUS", status}, {"RECEBIDO", recebido}});
        TTelaPedido t;
        t.show();
        for (QWidget *w : std::initializer_list<QWidget *>{t.botaoSomaItens, t.botaoTotalPedido, t.drgStatus, t.rdbgItensPedido,
                                                           t.dbaspParcelas})
            QCOMPARE(w->isEnabled(), !travado);
        QCOMPARE(t.ddeDataPedido->link()->readOnly(), travado);
        QCOMPARE(t.rotuloRecebido2->text(), recebido == "True" ? QString("SIM") : QString("NÃO"));
        t.hide();
    }

    void totalizarRecebido()
    {
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        novoItem("1", 2, 3);
        alterarPedido({{"RECEBIDO", "True"}});
        TTelaPedido t;
        t.botaoTotalPedidoClick();
        t.botaoSomaItensClick();
        QCOMPARE(env->prompt.texts(), QStringList(2, "Pedido já marcado como RECEBIDO!\rNão é possível alterar!"));
        QCOMPARE(pedido(pedidoAtual())["VALORPEDIDO"].toDouble(), 0.0);
    }

    void cancelarInclusao()
    {
        abrirCliente(novoCliente());
        TTelaPedido t;
        t.setHaPedido(true);
        dm().tbPedido->insert();
        env->prompt.answers = {Prompt::No, Prompt::Yes};
        t.btnCancelarClick();
        QCOMPARE(dm().tbPedido->state(), DataSetState::Insert);
        t.btnCancelarClick();
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
        QCOMPARE(env->prompt.lastText(),
                 QString("Cancelando a inclusão do registro a numeração\rautomática não retornará para o número anterior.\r\rConfirma o cancelamento?"));
    }

    void editorDoItem()
    {
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        novoItem("1", 1, 1);
        TTelaAlteraItem e;
        e.setItens(dm().tbItem);
        QVERIFY(!e.bbConfirmar->isEnabled());
        QVERIFY(e.bbExcluir->isEnabled());
        dm().tbItem->edit();
        QVERIFY(e.bbConfirmar->isEnabled());
        QVERIFY(e.bbCancelar->isEnabled());
        QVERIFY(!e.bbExcluir->isEnabled());
        dm().tbItem->fieldByName("QUANTIDADE")->setValue(3);
        e.bbConfirmarClick();
        QCOMPARE(dm().tbItem->state(), DataSetState::Browse);
        QCOMPARE(Sql::scalar(db(), "SELECT QUANTIDADE FROM ITENSPEDIDO").toDouble(), 3.0);
        QCOMPARE(TTelaAlteraItem::JuntarAcabamentos("", {"Verniz", "Corte"}), QString("Verniz, Corte"));
        QCOMPARE(TTelaAlteraItem::JuntarAcabamentos("--", {"Verniz"}), QString("Verniz"));
        QCOMPARE(TTelaAlteraItem::JuntarAcabamentos("Dobra", {"Verniz"}), QString("Dobra, Verniz"));
    }
};

QTEST_MAIN(TestTelaPedido)
#include "tst_telapedido.moc"

// The order window: enabling by order, status and received state, the new-order
// defaults of "Novo", items by the code box, and the close checks.
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "orders/pedido/regraspedido.h"
#include "orders/receber/aviso.h"
#include "platform/notice.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/pedido/telapedido.h"
#include "orders/produtos/telalistaprodutos.h"
#include "orders/vendadireta/telavendadireta.h"
#include "pedidofixture.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "support/modalscript.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

// Each test builds a TTelaPedido or a TTelaAlteraItem on the fixture's customer and order and
// drives it by clicks, keys or its slots. It then checks the widgets, the prompts and what reached
// the database. init calls iniciar before every test.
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
        // The ini value TipoEndereco decides the new order's address type. Empty becomes mesmo, a
        // known value is kept and an unknown one is stored empty. Only outro enables the postcode
        // button.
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
        // Before Novo there is no order, so every order command is off and only Novo can be used.
        QVERIFY(!t.haPedido());
        for (QWidget *w : std::initializer_list<QWidget *>{t.btnImprimir, t.btnExcluir, t.bbExcluirItem, t.bbIncluirItem,
                                                           t.bbAlterarItem, t.campoCodigo, t.btnConfirmar})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(t.btnNovo->isEnabled());

        // Novo starts the order and posts it, so the order commands come on while the table is in
        // Browse.
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        QVERIFY(t.haPedido());
        QVERIFY(t.btnExcluir->isEnabled());
        QVERIFY(t.campoCodigo->isEnabled());
        QVERIFY(t.bbIncluirItem->isEnabled());
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
        const QVariantMap p = pedido(pedidoAtual());
        QCOMPARE(p["ENDERECOTIPO"].toString(), gravado);
        QCOMPARE(t.botaoCEP->isEnabled(), cep);
        // The description defaults to the current month, as DescricaoDoMes writes it.
        QCOMPARE(p["DESCRICAOPEDIDO"].toString(), RegrasPedido::DescricaoDoMes(QDate::currentDate()));
        // dslPedidos1 counts the customer's orders, and this first order makes 1.
        QCOMPARE(t.dslPedidos1->text(), QString("1"));
        t.hide();
    }

    void codigoEConfirmar()
    {
        abrirCliente(novoCliente());
        // Product 10 has 3 in stock and a price of 7.5.
        const int prod = novoProduto("10", true, 3, 0, 7.5);
        TTelaPedido t;
        t.show();
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        // The description combo shows the order's month, not its first entry.
        const QString mes = RegrasPedido::DescricaoDoMes(QDate::currentDate());
        QCOMPARE(t.dcbxDescricao->currentText(), mes);
        // Typing the code and pressing Enter adds one item of that product and clears the box for
        // the next code.
        QTest::keyClicks(t.campoCodigo, "10");
        QTest::keyClick(t.campoCodigo, Qt::Key_Return);
        QCOMPARE(t.campoCodigo->text(), QString());
        QCOMPARE(t.dslItens->text(), QString("1"));
        QCOMPARE(t.dcbxDescricao->currentText(), mes);
        // The item takes one unit from stock: 3 − 1 = 2.
        QCOMPARE(estoque(prod), 2.0);
        QVERIFY(t.bbExcluirItem->isEnabled());
        // The new subtotal leaves the order in edit: confirm and cancel only now.
        QVERIFY(t.btnConfirmar->isEnabled());
        QVERIFY(!t.btnNovo->isEnabled());
        env->prompt.answers = {Prompt::No};   // stays "Registrado"
        QTest::mouseClick(t.btnConfirmar, Qt::LeftButton);
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
        QVERIFY(!t.btnConfirmar->isEnabled());
        // Confirm posts the order with the item's 7.5 as its total.
        QCOMPARE(pedido(pedidoAtual())["VALORTOTAL"].toDouble(), 7.5);
        t.hide();
    }

    void fecharEditando()
    {
        abrirCliente(novoCliente());
        TTelaPedido t;
        t.show();
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        // On the financial page the confirm button is hidden.
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        QVERIFY(!t.btnConfirmar->isVisible());
        dm().tbPedido->edit();
        // FormCloseQuery refuses while the order is in edit, and it turns to the contents page so
        // the pending confirm is in view.
        QVERIFY(!t.FormCloseQuery());
        QCOMPARE(env->prompt.texts(), QStringList{"Confirme ou cancele as alterações!"});
        QCOMPARE(t.pcPedido->currentWidget(), t.tsConteudo);
        QVERIFY(t.btnConfirmar->isVisible());
        // The edit is cancelled before the window is hidden.
        dm().tbPedido->cancel();
        t.hide();
    }

    void fecharPerguntas_data()
    {
        // The columns are whether the order has an item and an instalment, the answers queued, the
        // questions expected, whether the window closes, and how it is closed.
        QTest::addColumn<bool>("comItem");
        QTest::addColumn<bool>("comParcela");
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QString>("como");   // "consulta": the check alone; "titulo": the title bar; "esc": the Esc key
        // Asked first when the order has no items: Ok goes on to the next check and Cancel keeps
        // the window open.
        const QString semItens = "Não existem itens cadastrados para este pedido.\rCaso não o utilize, APAGUE o pedido.";
        // Asked when there are no instalments: Yes closes and Cancel keeps the window open.
        const QString semParcelas = "Não existe informações de parcelas no financeiro do pedido.\rDeseja sair?";
        for (const char *como : {"consulta", "titulo", "esc"}) {
            // addRow puts the closing method in front of each row name, so the five cases appear
            // three times under different names.
            const auto linha = [como](const char *nome) -> QTestData & { return QTest::addRow("%s: %s", como, nome); };
            linha("items, no instalments: leave") << true << false << QList<int>{Prompt::Yes} << QStringList{semParcelas} << true << QString(como);
            linha("items, no instalments: stay") << true << false << QList<int>{Prompt::Cancel} << QStringList{semParcelas} << false << QString(como);
            linha("neither: both in turn") << false << false << QList<int>{Prompt::Ok, Prompt::Yes}
                                           << QStringList{semItens, semParcelas} << true << QString(como);
            linha("neither: stay at first") << false << false << QList<int>{Prompt::Cancel} << QStringList{semItens} << false << QString(como);
            // With both an item and an instalment, nothing is asked and the window closes.
            linha("both present") << true << true << QList<int>{} << QStringList{} << true << QString(como);
        }
    }
    void fecharPerguntas()
    {
        QFETCH(bool, comItem);
        QFETCH(bool, comParcela);
        QFETCH(QList<int>, respostas);
        QFETCH(QStringList, textos);
        QFETCH(bool, fecha);
        QFETCH(QString, como);
        abrirCliente(novoCliente());
        // The order is started before the window is built, so the window opens on it.
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        if (comItem)
            novoItem("1", 1, 1);
        if (comParcela) {
            // One instalment row is enough to pass the instalment check, and tbPagto is refreshed
            // so the data module sees it.
            Sql::exec(db(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO) VALUES (?, ?)", {++proximaChave, pedidoAtual()});
            dm().tbPagto->refresh();
        }
        TTelaPedido t;
        for (int r : respostas)
            env->prompt.answers << Prompt::Button(r);
        if (como == "consulta") {
            // In the consulta case the check is called directly, without showing the window.
            QCOMPARE(t.FormCloseQuery(), fecha);
        } else {
            // Each question is asked once, however the window is closed.
            t.show();
            QVERIFY(QTest::qWaitForWindowExposed(&t));
            if (como == "titulo")
                t.close();
            else
                QTest::keyClick(&t, Qt::Key_Escape);
            // Whether the window closed is read from its visibility.
            QCOMPARE(!t.isVisible(), fecha);
        }
        QCOMPARE(env->prompt.texts(), textos);
        for (const Prompt::Request &r : env->prompt.shown)
            QCOMPARE(r.captions.value(1), QString("&Cancelar"));
    }

    void travamento_data()
    {
        // Locking follows RegrasPedido::PedidoTravado. Only an order that is both finished and
        // received disables the total buttons, the status, the items grid and the instalment
        // control.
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
        // The order date is locked by making its data link read-only, not by disabling the widget.
        QCOMPARE(t.ddeDataPedido->link()->readOnly(), travado);
        // The received label shows SIM for True and NÃO otherwise.
        QCOMPARE(t.rotuloRecebido2->text(), recebido == "True" ? QString("SIM") : QString("NÃO"));
        t.hide();
    }

    void totalizarRecebido()
    {
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        // 2 × 3 makes a subtotal of 6, taken before the order is marked received.
        novoItem("1", 2, 3);
        alterarPedido({{"RECEBIDO", "True"}});
        // An item the received total never took: totalling would add it.
        novoItem("2", 1, 4);
        TTelaPedido t;
        t.botaoTotalPedidoClick();
        t.botaoSomaItensClick();
        // Both buttons refuse with the same message, once each.
        QCOMPARE(env->prompt.texts(), QStringList(2, "Pedido já marcado como RECEBIDO!\rNão é possível alterar!"));
        // The subtotal is still 6; totalling would have made it 6 + 4 = 10.
        QCOMPARE(pedido(pedidoAtual())["VALORPEDIDO"].toDouble(), 6.0);
    }

    void cancelarInclusao()
    {
        abrirCliente(novoCliente());
        TTelaPedido t;
        // setHaPedido marks the window as holding an order without going through Novo. insert
        // leaves the table in Insert, as an unsaved new order would.
        t.setHaPedido(true);
        dm().tbPedido->insert();
        env->prompt.answers = {Prompt::No, Prompt::Yes};
        // The first answer, No, keeps the insert; the second, Yes, cancels it back to Browse.
        t.btnCancelarClick();
        QCOMPARE(dm().tbPedido->state(), DataSetState::Insert);
        t.btnCancelarClick();
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
        // The question warns that the automatic number is not given back.
        QCOMPARE(env->prompt.lastText(),
                 QString("Cancelando a inclusão do registro a numeração\rautomática não retornará para o número anterior.\r\rConfirma o cancelamento?"));
    }

    // The customer names open the customer's record as an order opens it
    // (OrigemChamada 10 while it is open); the order count opens the history.
    void ligacoes_data()
    {
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<bool>("cadastro");
        // Each name label opens the customer's record, while the order count opens the history
        // instead.
        QTest::newRow("name, contents") << "dbtCliente" << true;
        QTest::newRow("name, status") << "dbtCliente2" << true;
        QTest::newRow("name, instalments") << "dbtCliente3" << true;
        QTest::newRow("order count") << "dslPedidos1" << false;
    }
    void ligacoes()
    {
        QFETCH(QString, rotulo);
        QFETCH(bool, cadastro);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        int origem = -1, cadastros = 0, historicos = 0;
        // The static hooks replace the windows the labels open, so the test counts the calls
        // instead of showing windows.
        TTelaPedido::AbrirCadastroCliente = [&](QWidget *) {
            origem = OrigemChamada;
            ++cadastros;
        };
        TTelaPedido::AbrirHistoricoDaContagem = [&](QWidget *pai) {
            // The history is opened with the order window as its parent.
            QVERIFY(qobject_cast<TTelaPedido *>(pai));
            ++historicos;
        };
        // The hooks are static, so they are cleared when the test ends, whether it passes or
        // fails, and later tests get the usual windows.
        const auto limpar = qScopeGuard([] {
            TTelaPedido::AbrirCadastroCliente = {};
            TTelaPedido::AbrirHistoricoDaContagem = {};
        });
        TTelaPedido t;
        t.show();
        auto *w = t.findChild<QWidget *>(rotulo);
        QVERIFY(w);
        // The label is brought into view by turning to the tab page that holds it, and it is
        // checked to be visible before it is clicked.
        for (QWidget *pagina : {t.tsConteudo, t.tsStatus, t.tsFinanceiro})
            if (pagina->isAncestorOf(w))
                t.pcPedido->setCurrentWidget(pagina);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w, Qt::LeftButton);
        QCOMPARE(cadastros, cadastro ? 1 : 0);
        QCOMPARE(historicos, cadastro ? 0 : 1);
        if (cadastro)
            QCOMPARE(origem, 10);
        // OrigemChamada is back to 0 once the record's call returns.
        QCOMPARE(OrigemChamada, 0);

        // Under the mouse it reads as a link, and goes back when the mouse leaves.
        QEvent entra(QEvent::Enter), sai(QEvent::Leave);
        // Enter and Leave events are sent directly, so no real mouse movement is needed.
        QApplication::sendEvent(w, &entra);
        QCOMPARE(w->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(w->font().underline());
        QVERIFY(w->font().bold());
        QApplication::sendEvent(w, &sai);
        // On leave, the name labels go back to maroon and the count goes back to black; bold stays
        // in both states.
        QCOMPARE(w->palette().color(QPalette::Active, QPalette::WindowText), cadastro ? QColor(128, 0, 0) : QColor(Qt::black));
        QVERIFY(!w->font().underline());
        QVERIFY(w->font().bold());
        t.hide();
    }

    // "Receber" is maroon while enabled on an order not received; disabled (no
    // instalment) it is painted as any disabled button.
    void receberDesabilitado()
    {
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        TTelaPedido t;
        t.show();
        // A new order has no instalment, so Receber is disabled.
        QVERIFY(!t.btnReceber->isEnabled());
        const QPalette p = t.btnReceber->palette();
        QCOMPARE(p.color(QPalette::Active, QPalette::ButtonText), QColor(128, 0, 0));
        QPushButton comum;
        // The disabled colour is compared with a plain QPushButton's, which shows the maroon is
        // set only for the active state.
        QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText), comum.palette().color(QPalette::Disabled, QPalette::ButtonText));
        QVERIFY(p.color(QPalette::Disabled, QPalette::ButtonText) != QColor(128, 0, 0));
        t.hide();
    }

    // The window's notices break their lines where the texts say "<br/>" or "\r".
    void avisoComQuebras()
    {
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        TTelaPedido t;
        t.show();
        // The notices are looked for among the window's children, so the window is activated and
        // waited for before Avisar is called.
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        Avisar("Parcela(s) do Financeiro<br/>gerada(s) com sucesso");
        Avisar("Recebimento estornado com sucesso!\rValor EXCLUÍDO do caixa!");
        QStringList mostrados;
        for (const Notice *n : t.findChildren<Notice *>())
            mostrados << n->findChild<QLabel *>()->text();
        QCOMPARE(mostrados, (QStringList{"Parcela(s) do Financeiro\ngerada(s) com sucesso",
                                         "Recebimento estornado com sucesso!\nValor EXCLUÍDO do caixa!"}));
        t.hide();
    }

    // ---- Tab order and captions -------------------------------------------------

    // Tab follows the screen of the order window and of the item editor; what is
    // typed after a Tab lands in the field it reached.
    void tabulacao_data()
    {
        QTest::addColumn<QString>("janela");       // "pedido" or "item"
        QTest::addColumn<int>("pagina");           // page of the order window
        QTest::addColumn<QString>("de");           // empty: from the window itself
        QTest::addColumn<QStringList>("proximos");
        QTest::addColumn<QString>("digitado");     // typed after one Tab; empty: none
        QTest::addColumn<QString>("texto");        // the text of the field reached
        // Starting from the window itself, Tab goes through the tab bar and the three type radio
        // buttons to the code box.
        QTest::newRow("pedido: the type, then the code box")
            << "pedido" << 0 << ""
            << QStringList{ "qt_tabwidget_tabbar", "QRadioButton", "QRadioButton", "QRadioButton", "campoCodigo", "bbIncluirItem"}
            << "" << "";
        QTest::newRow("pedido: item commands into the grid")
            << "pedido" << 0 << "campoCodigo"
            << QStringList{"bbIncluirItem", "bbExcluirItem", "bbAlterarItem", "navItemAnterior", "navItemProximo", "rdbgItensPedido"}
            << "" << "";
        QTest::newRow("pedido: from the grid to the side column")
            << "pedido" << 0 << "rdbgItensPedido"
            << QStringList{"edbcbFaturado", "dcbxDescricao", "QRadioButton", "QRadioButton", "dbeDestinatario", "dbeTelefone"}
            << "" << "";
        QTest::newRow("pedido: the delivery panel in full")
            << "pedido" << 0 << "dbeEndereco"
            << QStringList{"dbeNumeroEnd", "dbeBairro", "dbeCidade", "dbeUF", "dbeReferencia", "ddataEntrega", "edbtHoraMarcada",
                           "sbHoraFinal", "rdbxArquivo", "bbAbrirArquivo", "dbeObsItem", "btnNovo"}
            << "" << "";
        // Typing sp after reaching the state field shows SP, so the state is kept in capitals.
        QTest::newRow("pedido: city, then state")
            << "pedido" << 0 << "dbeCidade" << QStringList{"dbeUF", "dbeReferencia"} << "sp" << "SP";
        QTest::newRow("pedido: recipient, then phone")
            << "pedido" << 0 << "dbeDestinatario" << QStringList{"dbeTelefone", "dbeEndereco"} << "3333-0000" << "3333-0000";
        QTest::newRow("status: the data beside the stage, then the totals")
            << "pedido" << 1 << "dbeRemessa"
            << QStringList{"rdceEntregador", "dcampoComissao", "dcheckFaturado", "edcbRetirada", "dbeCondicoes", "dbeValorPedido",
                           "botaoSomaItens", "dbeAcrescimo", "dbeDesconto"}
            << "" << "";
        QTest::newRow("status: invoice number, then its code")
            << "pedido" << 1 << "dbeNfe" << QStringList{"dbeCodVer", "dbeRemessa"} << "AB12" << "AB12";
        QTest::newRow("status: the totals to the bottom bar")
            << "pedido" << 1 << "dbeTotalPedido"
            << QStringList{"botaoTotalPedido", "ddeDataEntregaFinal", "ddeDataPedido", "dbaspParcelas", "bbGerarParcelas",
                           "dasePrazoPagto", "btnNovo"}
            << "" << "";
        QTest::newRow("financeiro: the grid, then its editors")
            << "pedido" << 2 << "rdgPagtos"
            << QStringList{"rdcbParcela", "ddataVencimento", "rdceValor", "rdceValorDesconto", "rdceValorAcrescimo",
                           "rdceValorTotal", "bbTotalizar", "rdceAtendentePagto", "rdcbInfoPagto", "ddeRecebimento", "dbeValorPago",
                           "dbeFormaPagto", "dcheckRecebido", "bbNovoPagto", "DBAdvSpinEdit1", "bbGerarParcelas2", "btnNovo"}
            << "" << "";
        // From the window itself, the item editor's walk starts at the code field.
        QTest::newRow("item: from the top")
            << "item" << 0 << ""
            << QStringList{"dbeCodigo", "dbeDescricao", "dbeQuantidade", "RxDBCalcVlrUnit", "dbcMaterial", "dbeVias", "dbcCores",
                           "rdceAcabamento", "botaoAcabamento", "dbcFormato", "EvDBCheckBox1", "EvDBCheckBox2"}
            << "" << "";
        QTest::newRow("item: unit, then remarks")
            << "item" << 0 << "dbcbTipoUnidade" << QStringList{"dbeObservacoes", "navAnterior"} << "Urgente" << "Urgente";
        QTest::newRow("item: out of the finishing row")
            << "item" << 0 << "botaoAcabamento" << QStringList{"dbcFormato", "EvDBCheckBox1"} << "" << "";
        // From the attachment button, the order wraps round to the code field at the end.
        QTest::newRow("item: attachment to the buttons")
            << "item" << 0 << "botaoArquivo"
            << QStringList{"dbcbTipoUnidade", "dbeObservacoes", "navAnterior", "navProximo", "bbExcluir", "bbFechar", "dbeCodigo"}
            << "" << "";
    }
    void tabulacao()
    {
        QFETCH(QString, janela);
        QFETCH(int, pagina);
        QFETCH(QString, de);
        QFETCH(QStringList, proximos);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        // One item is added so the items grid and the item editor have a row to show.
        novoItem("1", 1, 1);
        std::unique_ptr<QDialog> tela;
        if (janela == "pedido") {
            auto *t = new TTelaPedido;
            tela.reset(t);
            t->show();
            t->pcPedido->setCurrentIndex(pagina);
        } else {
            auto *e = new TTelaAlteraItem;
            tela.reset(e);
            // The editor is given the items table before it is shown.
            e->setItens(dm().tbItem);
            e->show();
        }
        QVERIFY(QTest::qWaitForWindowActive(tela.get()));
        conferirTab(tela.get(), de, proximos, digitado, texto);
        // Edits left by the typed text are cancelled on both tables before the window is hidden.
        for (DataSet *ds : {dm().tbPedido, dm().tbItem})
            if (ds->isEditing())
                ds->cancel();
        tela->hide();
    }

    // Every caption of these windows is reached by a key of the language file.
    void legendasAlcancaveis_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::newRow("pedido") << "pedido";
        QTest::newRow("item") << "item";
        QTest::newRow("venda direta") << "venda";
        QTest::newRow("lista de produtos") << "produtos";
    }
    void legendasAlcancaveis()
    {
        QFETCH(QString, janela);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        std::unique_ptr<QDialog> tela;
        if (janela == "pedido")
            tela = std::make_unique<TTelaPedido>();
        else if (janela == "item")
            tela = std::make_unique<TTelaAlteraItem>();
        else if (janela == "venda")
            tela = std::make_unique<TTelaVendaDireta>();
        else
            tela = std::make_unique<TTelaListaProdutos>();
        // LegendasInalcancaveis lists the captions no key of the language file reaches, and the
        // list joined by | is printed if the check fails.
        const QStringList soltas = Telas::LegendasInalcancaveis(tela.get());
        QVERIFY2(soltas.isEmpty(), qPrintable(soltas.join(" | ")));
        env->prompt.answers = {Prompt::Yes};   // the product picker asks when closed without items
    }

    // Captions that had no name now take the language file's text.
    void legendasTraduzidas()
    {
        // Five captions are loaded from a language text: two plain labels and three edit labels of
        // fields.
        QVERIFY(carregarIdioma("[TelaPedido]\nTelaPedido.lbNumeroPedido.Caption=Order no.\n"
                               "TelaPedido.lbDias.Caption=days\n"
                               "TelaPedido.dbeCidade.EditLabel.Caption=City / State\n"
                               "TelaPedido.rdceValorDesconto.EditLabel.Caption=Discount\n"
                               "TelaPedido.dbeAcrescimo.EditLabel.Caption=Surcharge:\n"));
        abrirCliente(novoCliente());
        TTelaPedido t;
        t.show();
        // The language is unloaded once the window is shown, and the labels keep the text they
        // were given.
        descarregarIdioma();
        QStringList textos;
        for (QLabel *l : t.findChildren<QLabel *>())
            textos << l->text();
        for (const char *texto : {"Order no.", "days", "City / State", "Discount", "Surcharge:"})
            QVERIFY2(textos.contains(texto), texto);
        t.hide();
    }

    // A wrong value and Enter: one message, the cursor back in the field with the
    // text selected, so what is typed next replaces it.
    void umaMensagemPorErro_data()
    {
        QTest::addColumn<bool>("editorDoItem");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        // A value with three commas and a date of 31 February are each refused, and the date is
        // echoed as dd/MM/yyyy.
        QTest::newRow("pedido, acréscimo") << false << "dbeAcrescimo" << "1,2,3" << "Valor inválido em \"Acréscimo\": 1,2,3";
        QTest::newRow("pedido, data do pedido") << false << "ddeDataPedido" << "31022026"
                                                << "Data inválida em \"Data do pedido\": 31/02/2026";
        // For the item editor only the start of the message is fixed.
        QTest::newRow("item, valor unitário") << true << "RxDBCalcVlrUnit" << "1,2,3" << "Valor inválido em";
        QTest::newRow("item, quantidade") << true << "dbeQuantidade" << "2,,5" << "Quantidade inválida em";
    }
    void umaMensagemPorErro()
    {
        QFETCH(bool, editorDoItem);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        abrirCliente(novoCliente());
        std::unique_ptr<QDialog> janela;
        // The item editor needs an order with an item. The order window instead starts its own
        // order with Novo after it is shown.
        if (editorDoItem) {
            QVERIFY(RegrasPedido::NovoPedido(dm()));
            novoItem("1", 1, 1);
            auto *e = new TTelaAlteraItem;
            e->setItens(dm().tbItem);
            janela.reset(e);
        } else {
            auto *t = new TTelaPedido;
            janela.reset(t);
        }
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        if (auto *t = qobject_cast<TTelaPedido *>(janela.get())) {
            QTest::mouseClick(t->btnNovo, Qt::LeftButton);
        }
        auto *edit = janela->findChild<DbEdit *>(campo);
        // Walking up from the field, each tab page found is made current. A page's grandparent is
        // the QTabWidget, with its stacked widget in between.
        for (QWidget *w = edit; w->parentWidget(); w = w->parentWidget())
            if (auto *abas = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()); abas && abas->indexOf(w) >= 0)
                abas->setCurrentWidget(w);
        QVERIFY(edit->isVisible() && !edit->isReadOnly());
        edit->setFocus(Qt::TabFocusReason);
        // Home puts the cursor before any text already there, so the typed characters lead the
        // field.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, digitado);
        // The text as the field shows it is kept, to check the selection after the error.
        const QString mostrado = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
        // Enter gives exactly one prompt.
        QCOMPARE(env->prompt.shown.size(), 1);
        QVERIFY2(env->prompt.lastText().startsWith(mensagem), qPrintable(env->prompt.lastText()));
        QCOMPARE(QApplication::focusWidget(), edit);
        // After the message, focus is back in the field and all of its text is selected.
        QCOMPARE(edit->selectedText(), mostrado);
        QCoreApplication::processEvents();
        // Typing 2 replaces the selection, and no second message appears.
        QTest::keyClicks(edit, "2");
        QVERIFY2(edit->text().startsWith("2") && edit->text() != mostrado, qPrintable(edit->text()));
        QCOMPARE(env->prompt.shown.size(), 1);
        for (DataSet *ds : {dm().tbItem, dm().tbPedido})
            if (ds->isEditing())
                ds->cancel();
        janela->hide();
    }

    // The code cannot be changed there: the editor opens on the quantity.
    void editorAbreNaQuantidade()
    {
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        novoItem("1", 1, 1);
        TTelaAlteraItem e;
        e.setItens(dm().tbItem);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        // Focus starts on dbeQuantidade, not on the code field.
        QCOMPARE(QApplication::focusWidget(), e.dbeQuantidade);
        e.hide();
    }
    // The total follows the quantity and the unit price as they are typed
    // (each written when Enter moves on), before "Confirmar" posts them.
    void totalSegueODigitado_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("total");
        // Quantity 5 at the unit price of 45 gives 225.
        QTest::newRow("quantidade, Enter") << "dbeQuantidade" << "5" << int(Qt::Key_Return) << "R$ 225,00";
        // 2,5 × 45 = 112,50, and Tab writes the value as Enter does.
        QTest::newRow("quantidade, Tab") << "dbeQuantidade" << "2,5" << int(Qt::Key_Tab) << "R$ 112,50";
        // A unit price of 50 with quantity 1 gives 50.
        QTest::newRow("unitário, Enter") << "RxDBCalcVlrUnit" << "50" << int(Qt::Key_Return) << "R$ 50,00";
    }
    void totalSegueODigitado()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(int, tecla);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        // One item of quantity 1 at 45, so the editor opens showing R$ 45,00.
        novoItem("1", 1, 45);
        TTelaAlteraItem e;
        e.setItens(dm().tbItem);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        QCOMPARE(e.dbtValorTotal->text(), QString("R$ 45,00"));
        auto *edit = e.findChild<DbEdit *>(campo);
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, digitado);
        QTest::keyClick(edit, Qt::Key(tecla));
        // The typed value is written to the table but not posted, so the table stays in Edit.
        QCOMPARE(dm().tbItem->state(), DataSetState::Edit);
        QTEST(e.dbtValorTotal->text(), "total");
        // "Cancelar" takes the total back with the typed value.
        QTest::mouseClick(e.bbCancelar, Qt::LeftButton);
        // Cancelar restores the stored values and the total of 45 without any prompt.
        QCOMPARE(e.dbtValorTotal->text(), QString("R$ 45,00"));
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
        e.hide();
    }
    void editorDoItem()
    {
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        novoItem("1", 1, 1);
        TTelaAlteraItem e;
        e.setItens(dm().tbItem);
        // The editor's buttons follow the items table. In Browse, confirm is off and delete is on;
        // in Edit, confirm and cancel are on and delete is off.
        QVERIFY(!e.bbConfirmar->isEnabled());
        QVERIFY(e.bbExcluir->isEnabled());
        dm().tbItem->edit();
        QVERIFY(e.bbConfirmar->isEnabled());
        QVERIFY(e.bbCancelar->isEnabled());
        QVERIFY(!e.bbExcluir->isEnabled());
        dm().tbItem->fieldByName("QUANTIDADE")->setValue(3);
        // bbConfirmarClick posts the change, and the new quantity reaches ITENSPEDIDO.
        e.bbConfirmarClick();
        QCOMPARE(dm().tbItem->state(), DataSetState::Browse);
        QCOMPARE(Sql::scalar(db(), "SELECT QUANTIDADE FROM ITENSPEDIDO").toDouble(), 3.0);
        // JuntarAcabamentos appends the finishings after the existing text, separated by a comma
        // and a space. The existing text is dropped when it is empty or --.
        QCOMPARE(TTelaAlteraItem::JuntarAcabamentos("", {"Verniz", "Corte"}), QString("Verniz, Corte"));
        QCOMPARE(TTelaAlteraItem::JuntarAcabamentos("--", {"Verniz"}), QString("Verniz"));
        QCOMPARE(TTelaAlteraItem::JuntarAcabamentos("Dobra", {"Verniz"}), QString("Dobra, Verniz"));
    }
};

QTEST_MAIN(TestTelaPedido)
#include "tst_telapedido.moc"

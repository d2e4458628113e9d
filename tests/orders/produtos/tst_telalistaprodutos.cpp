// The product picker window: the list it shows while open, its keys, adding
// again with the same boxes, the square-metre road and the close question.
#include "ground/fbclient.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "orders/pedido/pedidofixture.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telapedido.h"
#include "orders/produtos/telacalculadoram2.h"
#include "orders/produtos/telalistaprodutos.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbedit.h"
#include "support/arquivosomenteleitura.h"
#include "support/modalscript.h"
#include "support/processofilho.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Each test slot runs against the state set up by PedidoFixture and reset by init; the picker
// windows are real widgets, and questions go through env->prompt, where the test queues the
// answers and reads the texts that were shown.
class TestTelaListaProdutos : public QObject, PedidoFixture
{
    Q_OBJECT

    int pedidoNovo()
    {
        // The order needs a client to be open first; if RegrasPedido::NovoPedido fails, qFatal
        // stops the whole run, since no later check would mean anything without an order.
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        return pedidoAtual();
    }
    int quantosItens(int idPedido)
    {
        // Counts the order's item rows straight from the database, so the count does not depend on
        // what the picker's datasets hold.
        return Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {idPedido}).toInt();
    }
    // The code of the row tbEstoque is on, which the navigation test reads to see where F9 and F10
    // moved the cursor.
    QString codigoAtual() { return dm().tbEstoque->fieldByName("CODIGO")->asString(); }
    // A click where a user clicks a check box: on its box, not beside its caption.
    static void marcar(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }

private slots:
    void init()
    {
        // Runs before every test, so each slot starts from a fresh fixture.
        iniciar();
        // TipoPedidoAtual is set back to 0 because it is not reset between slots.
        TipoPedidoAtual = 0;
        GravarIni("zuv", "ListaProdutos", "ValorAtacado", QString());
    }
    void cleanupTestCase()
    {
        // Runs once, after the last slot.
        encerrar();
    }

    // Raw materials are hidden only while the picker is open; the wholesale
    // choice is remembered.
    void listaEAtacado()
    {
        pedidoNovo();
        novoProduto("A", false, 1, 0, 5);
        novoProduto("B", false);
        const int mp = novoProduto("C", false);
        // Marks C as raw material; the refresh below makes the dataset see it, so it counts 3
        // before the picker opens.
        Sql::exec(db(), "UPDATE ESTOQUE SET TIPO = 'matéria-prima' WHERE IDESTOQUE = ?", {mp});
        Sql::exec(db(), "UPDATE ESTOQUE SET PRECOATACADO = 4 WHERE CODIGO = 'A'");
        dm().tbEstoque->refresh();
        QCOMPARE(dm().tbEstoque->recordCount(), 3);
        {
            TTelaListaProdutos t;
            t.show();
            // While the picker is shown, the raw-material row C is filtered out: 3 rows become 2.
            QCOMPARE(dm().tbEstoque->recordCount(), 2);
            QVERIFY(!t.aocbAtacado->isChecked());
            QTest::keyClicks(t.campoCodigo, "A");
            QCOMPARE(t.campoValor->text(), QString("5,00"));
            t.aocbAtacado->click();
            QCOMPARE(t.campoValor->text(), QString("4,00"));
            // No items were added, so closing asks whether to leave; Yes lets it close.
            env->prompt.answers = {Prompt::Yes};
            t.botaoFechar->click();
            QVERIFY(!t.isVisible());
        }
        QCOMPARE(dm().tbEstoque->recordCount(), 3);
        QCOMPARE(LerIni("zuv", "ListaProdutos", "ValorAtacado"), QString("1"));
        TTelaListaProdutos t2;
        // A new picker reads the "1" that was saved and starts ticked.
        QVERIFY(t2.aocbAtacado->isChecked());
    }

    // A product registered at another workstation after the list was read is
    // in the picker the next time it opens.
    void produtoDeOutraEstacao()
    {
        pedidoNovo();
        novoProduto("A", false);
        novoProdutoEmOutraEstacao("NOVO", 3);
        TTelaListaProdutos t;
        QCOMPARE(dm().tbEstoque->recordCount(), 2);
        QTest::keyClicks(t.campoCodigo, "NOVO");
        QCOMPARE(t.campoValor->text(), QString("3,00"));
        env->prompt.answers = {Prompt::Yes};
    }

    // The quantity is read by the one entry: zero and an ambiguous point are
    // refused naming the field, and nothing is added.
    void quantidadeRecusada_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("zero") << "0" << "A quantidade deve ser maior que zero.";
        // "2.000" could be two thousand or two, so it is refused rather than guessed, and the
        // reason tells the user how to type either.
        QTest::newRow("point, three digits")
            << "2.000" << "Numa quantidade, digite os milhares sem ponto (2000) e os decimais com vírgula (2,5).";
    }
    void quantidadeRecusada()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, motivo);
        const int id = pedidoNovo();
        novoProduto("10", false, 1, 0, 2);
        TTelaListaProdutos t;
        t.show();
        t.activateWindow();
        // Waiting for activation makes sure the F3 key click reaches the window's shortcut.
        QVERIFY(QTest::qWaitForWindowActive(&t));
        QTest::keyClicks(t.campoCodigo, "10");
        t.campoQuantidade->setText(digitado);
        QTest::keyClick(&t, Qt::Key_F3);
        // The message names the field in quotes, repeats the text as typed, then gives the reason
        // after a "\r"; for example "0" yields …"Quantidade": 0\rA quantidade deve ser maior que
        // zero.
        QCOMPARE(env->prompt.lastText(), "Quantidade inválida em \"Quantidade\": " + digitado + "\r" + motivo);
        QCOMPARE(quantosItens(id), 0);
        env->prompt.answers = {Prompt::Yes};
        t.close();
    }

    // F9 "Item Anterior" goes to the next row, F10 "Próximo Item" to the previous.
    void teclasDeNavegacao()
    {
        pedidoNovo();
        novoProduto("1", false);
        novoProduto("2", false);
        TTelaListaProdutos t;
        t.show();
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        dm().tbEstoque->first();
        const QString primeiro = codigoAtual();
        // On the first row F10 has nowhere to go, so the code stays the same.
        QTest::keyClick(&t, Qt::Key_F10);
        QCOMPARE(codigoAtual(), primeiro);
        QTest::keyClick(&t, Qt::Key_F9);
        QVERIFY(codigoAtual() != primeiro);
        QTest::keyClick(&t, Qt::Key_F10);
        QCOMPARE(codigoAtual(), primeiro);
        env->prompt.answers = {Prompt::Yes};
        t.close();
    }

    void reincluir_data()
    {
        QTest::addColumn<QString>("reincluir");
        QTest::addColumn<int>("incluidos");
        // With REINCLUIRITEM "True" the boxes keep their values after an add, so the second F3
        // adds the same item again (2 items). With "False" they are emptied, and the second F3
        // fails (1 item).
        QTest::newRow("keeps the boxes") << "True" << 2;
        QTest::newRow("clears the boxes") << "False" << 1;
    }
    void reincluir()
    {
        QFETCH(QString, reincluir);
        QFETCH(int, incluidos);
        config("REINCLUIRITEM", reincluir);
        const int id = pedidoNovo();
        novoProduto("10", false, 1, 0, 2);
        TTelaListaProdutos t;
        t.show();
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        QTest::keyClicks(t.campoCodigo, "10");
        t.campoQuantidade->setText("3");
        t.ceFormato->setText("A3");
        QTest::keyClick(&t, Qt::Key_F3);
        QVERIFY(t.rotuloSucesso->isVisible());
        // The value shown is quantity times price: 3 × 2,00 = R$ 6,00.
        QCOMPARE(t.lbValorItem->text(), QString("R$ 6,00"));
        QTest::keyClick(&t, Qt::Key_F3);
        QCOMPARE(quantosItens(id), incluidos);
        if (incluidos == 1) {
            // The second F3 met an empty code box.
            QCOMPARE(env->prompt.lastText(), QString("Código do produto inválido ou diferente do selecionado!"));
            // After the clear, the quantity goes back to 1 (100 cents) and the format box is
            // emptied.
            QCOMPARE(t.campoQuantidade->valor(), Money::fromCents(100));
            QVERIFY(t.ceFormato->text().isEmpty());
        } else {
            QCOMPARE(env->prompt.shown.size(), 0);
            // Two items of quantity 3 with format A3 add up to 6.
            QCOMPARE(Sql::scalar(db(), "SELECT SUM(QUANTIDADE) FROM ITENSPEDIDO WHERE IDPEDIDO = ? AND FORMATO = 'A3'",
                                 {id}).toDouble(), 6.0);
        }
        // The order total follows the items: 6,00 for one add, 12,00 for two.
        QCOMPARE(dm().tbPedido->fieldByName("VALORPEDIDO")->asFloat(), 6.0 * incluidos);
        t.close();
    }

    // Square metres: a product sold by another unit asks first; the lookup list's
    // "M²" and "M2" (any case) go straight to the calculator; the confirmed area
    // becomes the quantity and the size goes into the finish; cancelling changes nothing.
    void metroQuadrado_data()
    {
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<QString>("acabamento");
        // 150 cm by 80 cm is 1.5 × 0.8 = 1.2 m², which becomes the quantity, and the size is
        // appended to the finish. Cancelling leaves quantity 1 and "Laminado" as typed.
        QTest::newRow("UN, confirmed") << "UN" << true << 1.2 << "Laminado - 150cm-80cm";
        QTest::newRow("UN, cancelled") << "UN" << false << 1.0 << "Laminado";
        QTest::newRow("M² of the lookup list") << "M²" << true << 1.2 << "Laminado - 150cm-80cm";
        QTest::newRow("M2") << "M2" << true << 1.2 << "Laminado - 150cm-80cm";
        QTest::newRow("m²") << "m²" << true << 1.2 << "Laminado - 150cm-80cm";
        QTest::newRow("m2, cancelled") << "m2" << false << 1.0 << "Laminado";
    }
    void metroQuadrado()
    {
        QFETCH(QString, unidade);
        QFETCH(bool, confirmar);
        QFETCH(double, quantidade);
        QFETCH(QString, acabamento);
        pedidoNovo();
        const int id = novoProduto("20", false, 1, 0, 10);
        Sql::exec(db(), "UPDATE ESTOQUE SET UNIDADEVENDA = ? WHERE IDESTOQUE = ?", {unidade, id});
        dm().tbEstoque->refresh();
        // Only "UN" triggers the unit question; every spelling of square metres in these rows
        // skips it.
        const bool pergunta = unidade == QLatin1String("UN");
        TTelaListaProdutos t;
        t.show();
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        QTest::keyClicks(t.campoCodigo, "20");
        t.ceAcabamento->setText("Laminado");
        ModalScript script;
        QString valor;
        // The step runs when the calculator opens as a modal window; it types the two sides, keeps
        // the value shown, then confirms or cancels.
        script.steps << [&](QWidget *w) {
            auto *c = qobject_cast<TTelaCalculadoraM2 *>(w);
            QVERIFY(c);
            c->PBNumEdit1->setText("150");
            c->PBNumEdit2->setText("80");
            valor = c->lbValor->text();
            (confirmar ? c->bbConfirmar : c->bbCancelar)->click();
        };
        env->prompt.answers = {Prompt::Yes};
        // F2 opens the square-metre road; the queued Yes answers the unit question when one is
        // asked.
        QTest::keyClick(&t, Qt::Key_F2);
        QCOMPARE(env->prompt.texts(),
                 pergunta ? QStringList{"A unidade utilizada não é Metro Quadrado (M2).\rDeseja continuar?"} : QStringList{});
        QCOMPARE(script.shown, 1);
        // The calculator prices the area at the product's 10,00: 1.2 × 10,00 = R$ 12,00, whether
        // the row then confirms or cancels.
        QCOMPARE(valor, QString("R$ 12,00"));
        QCOMPARE(t.campoCodigo->text(), QString("20"));
        QCOMPARE(t.campoValor->text(), QString("10,00"));
        QCOMPARE(t.campoQuantidade->valor(), Money::fromDouble(quantidade));
        QCOMPARE(t.ceAcabamento->text(), acabamento);

        // Answering No to the unit question opens no calculator.
        if (pergunta) {
            // The second F2 is answered No, so the shown count must stay at 1.
            env->prompt.answers = {Prompt::No};
            QTest::keyClick(&t, Qt::Key_F2);
            QCOMPARE(script.shown, 1);
        }
        env->prompt.answers = {Prompt::Yes};
        t.close();
    }

    // Tab goes through the list, then the entry column top to bottom; what is
    // typed after a Tab lands in the field it reached.
    void tabulacao_data()
    {
        QTest::addColumn<QString>("de");           // empty: from the window itself
        QTest::addColumn<QStringList>("proximos");
        QTest::addColumn<QString>("digitado");     // typed after one Tab; empty: none
        QTest::addColumn<QString>("texto");
        QTest::newRow("the list, then the entry")
            << ""
            << QStringList{"rdbgProdutos", "dcbFrente", "dcbVerso", "campoCodigo", "campoQuantidade", "campoValor"}
            << "" << "";
        QTest::newRow("the entry to the commands")
            << "campoValor"
            << QStringList{"ceFormato", "botaoFormato", "ceAcabamento", "botaoAcabamento", "JvseVias", "aocbAtacado", "bbIncluir",
                           "bbLocalizar", "botaoCalculadora", "botaoM2", "botaoFechar", "rdbgProdutos"}
            << "" << "";
        // One Tab from the price reaches ceFormato, so "A4" is typed into it.
        QTest::newRow("price, then format") << "campoValor" << QStringList{"ceFormato", "botaoFormato"} << "A4" << "A4";
        // From the format button, Tab skips to the finish box, which receives the typed "Verniz".
        QTest::newRow("past the format button into the finishing")
            << "botaoFormato" << QStringList{"ceAcabamento", "botaoAcabamento"} << "Verniz" << "Verniz";
    }
    void tabulacao()
    {
        QFETCH(QString, de);
        QFETCH(QStringList, proximos);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        pedidoNovo();
        novoProduto("A", false, 1, 0, 5);
        TTelaListaProdutos t;
        t.show();
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        conferirTab(&t, de, proximos, digitado, texto);
        env->prompt.answers = {Prompt::Yes};
        t.close();
    }

    void fecharSemItens()
    {
        pedidoNovo();
        TTelaListaProdutos t;
        t.show();
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        // Escape asks the same question as the close button; Cancel keeps the picker open.
        env->prompt.answers = {Prompt::Cancel};
        QTest::keyClick(&t, Qt::Key_Escape);
        QVERIFY(t.isVisible());
        QCOMPARE(env->prompt.lastText(), QString("Não há itens cadastrados para o pedido selecionado!\rDeseja sair?"));
        // Yes to the same question lets the close button hide the picker.
        env->prompt.answers = {Prompt::Yes};
        t.botaoFechar->click();
        QVERIFY(!t.isVisible());
    }

    // Closing never ends the program. The picker is opened by the order window's
    // "Incluir", "Frente" ticked, and closed with a write refused, each in a
    // process of its own: the product's edit refused is told once, goes in sight
    // and the picker stays; closing again leaves. A settings file that cannot be
    // written is told and the picker goes all the same.
    void fecharComGravacaoRecusada_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QStringList>("avisos");   // %1: zuv.ini's path
        QTest::addColumn<bool>("frenteGravada");
        // With no items, every close asks this; in the settings-file row it comes before the write
        // error, in the others after the edit error.
        const QString sair = "Não há itens cadastrados para o pedido selecionado!\rDeseja sair?";
        QTest::newRow("read-only user") << "leitura" << QStringList{"Permissão somente para LEITURA!", sair} << false;
        QTest::newRow("row held at another workstation")
            << "linha"
            << QStringList{"O registro está em uso em outra estação de trabalho.\rAguarde alguns instantes e tente novamente.",
                           sair}
            << false;
        QTest::newRow("stored code the rules refuse")
            << "codigo" << QStringList{"Erro: \"7A\" não é um código numérico válido", sair} << false;
        QTest::newRow("settings file read-only")
            << "ini"
            << QStringList{sair, "Erro: Não foi possível gravar o arquivo %1: o disco ou a pasta só permite leitura"}
            << true;
    }
    void fecharComGravacaoRecusada()
    {
        QFETCH(QString, falha);
        QFETCH(QStringList, avisos);
        QFETCH(bool, frenteGravada);
        if (!ContinuarNoFilho())
            return;
        pedidoNovo();
        // Only the "codigo" row stores a code that is not numeric, "7A", which the rules refuse
        // when the product is written.
        const int produto = novoProduto(falha == "codigo" ? "7A" : "70", false, 1, 0, 7);
        std::unique_ptr<ArquivoSomenteLeitura> ini;
        std::unique_ptr<LinhaPresa> presa;
        if (falha == "ini") {
            // The settings file is made read-only for the test; the test is skipped if this cannot
            // be done.
            ini = std::make_unique<ArquivoSomenteLeitura>(CaminhoIni("zuv"));
            if (!ini->ok())
                QSKIP(qPrintable(ini->erro()));
        } else if (falha == "leitura") {
            // User level 1 is the read-only user of this row.
            nivel(1);
        } else if (falha == "linha") {
            Fb::definirEspera(dm().zcFirebird().connectionName(), 1);
            presa = std::make_unique<LinhaPresa>(env->t.conexao(), "ESTOQUE", "IDESTOQUE", produto);
        }
        TTelaPedido::AbrirListaProdutos = [](QWidget *pai) { TTelaListaProdutos::Executar(pai); };
        TTelaPedido p;
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        env->prompt.shown.clear();
        // Every row except the settings-file row refuses the product's edit, which keeps the
        // picker open on the first close.
        const bool recusada = !frenteGravada;
        bool desmarcada = false, ficou = false, saiu = false;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *t = qobject_cast<TTelaListaProdutos *>(w);
            QVERIFY(t);
            // Ticking Frente puts the product in edit, and closing then tries to write it.
            marcar(t->dcbFrente);
            QVERIFY(t->dcbFrente->isChecked());
            if (falha == "ini")
                marcar(t->aocbAtacado);
            env->prompt.answers = {Prompt::Yes};
            QTest::mouseClick(t->botaoFechar, Qt::LeftButton);
            // Read right after the first close: still visible and Frente unticked only when the
            // edit was refused.
            ficou = t->isVisible();
            desmarcada = !t->dcbFrente->isChecked();
            if (t->isVisible()) {
                env->prompt.answers = {Prompt::Yes};
                QTest::mouseClick(t->botaoFechar, Qt::LeftButton);
            }
            saiu = !t->isVisible();
        };
        // The picker is modal, so the script above runs inside this click, before it returns.
        QTest::mouseClick(p.bbIncluirItem, Qt::LeftButton);
        QCOMPARE(script.shown, 1);
        QCOMPARE(ficou, recusada);
        QCOMPARE(desmarcada, recusada);
        QVERIFY(saiu);
        presa.reset();
        // %1 is replaced by the settings file's path with the platform's separators, as the
        // message shows it.
        QCOMPARE(env->prompt.texts().join(" | "), avisos.join(" | ").replace("%1", QDir::toNativeSeparators(CaminhoIni("zuv"))));
        // The program goes on, with the order window and the database as they were.
        QVERIFY(p.isVisible());
        QVERIFY(!dm().tbEstoque->isEditing());
        // The picker's raw-material filter must be lifted even when closing failed.
        QVERIFY(!dm().tbEstoque->filtered());
        // COALESCE reads a null FRENTE as "False", so a product never saved compares equal to one
        // whose tick was refused.
        QCOMPARE(Sql::scalar(db(), "SELECT COALESCE(FRENTE, 'False') FROM ESTOQUE WHERE IDESTOQUE = ?", {produto}).toString(),
                 frenteGravada ? QString("True") : QString("False"));
        TTelaPedido::AbrirListaProdutos = nullptr;
    }

    // The order window's "Incluir" with an empty code box opens the picker.
    void abertoPeloPedido()
    {
        TTelaPedido::AbrirListaProdutos = [](QWidget *pai) { TTelaListaProdutos::Executar(pai); };
        abrirCliente(novoCliente());
        TTelaPedido p;
        p.show();
        // btnNovo starts the order that the picker then adds to.
        QTest::mouseClick(p.btnNovo, Qt::LeftButton);
        novoProduto("30", false, 1, 0, 7);
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *t = qobject_cast<TTelaListaProdutos *>(w);
            QVERIFY(t);
            QCOMPARE(t->windowTitle(), QString("Incluir Itens no Pedido"));
            QTest::keyClicks(t->campoCodigo, "30");
            t->bbIncluir->click();
            t->botaoFechar->click();
        };
        // Incluiritem1Click with an empty code box opens the picker through the hook.
        p.Incluiritem1Click();
        QCOMPARE(script.shown, 1);
        QCOMPARE(quantosItens(pedidoAtual()), 1);
        // One item of product 30 makes the order total 7,00.
        QCOMPARE(dm().tbPedido->fieldByName("VALORPEDIDO")->asFloat(), 7.0);
        TTelaPedido::AbrirListaProdutos = nullptr;
        env->prompt.answers = {Prompt::Yes, Prompt::Yes, Prompt::Yes};
    }
};

QTEST_MAIN(TestTelaListaProdutos)
#include "tst_telalistaprodutos.moc"

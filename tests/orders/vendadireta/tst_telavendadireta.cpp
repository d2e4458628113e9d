// The counter-sale window: its "Recibo" and "Ticket" checks, help, how it opens
// from the order list and from find order, and closing it on a received sale.
#include "core/util/sharedparams.h"
#include "orders/pedido/movimentoestoque.h"
#include "orders/pedido/pedidofixture.h"
#include "orders/receber/recebimento.h"
#include "orders/receber/telareceber.h"
#include "orders/vendadireta/telavendadireta.h"
#include "orders/vendadireta/vendadireta.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/report/reportpreview.h"
#include "printing/textmode/txtprint_preview.h"
#include "printing/textmode/txtprinter.h"
#include "support/modalscript.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// Drives TTelaVendaDireta through its buttons, slots and static entry points against the database
// that PedidoFixture provides. ModalScript steps act as the user inside each modal window the code
// opens. env->prompt supplies queued answers to questions and records the texts that were shown.
class TestTelaVendaDireta : public QObject, PedidoFixture
{
    Q_OBJECT

    int vendaComItem(double preco = 12)
    {
        // The SRV product is created only when the stock table lacks it, so a second call in one
        // test reuses the same code; the product's stored price comes from the first call, while
        // each item still takes the preco passed here.
        if (!dm().tbEstoque->locate("CODIGO", "SRV"))
            novoProduto("SRV", false, 0, 0, preco);
        // Opens a new counter sale and adds one unit of SRV at preco. A failure calls qFatal,
        // which ends the whole run rather than one test, because every caller needs the sale to
        // exist.
        if (!VendaDireta::AbrirVenda(dm())
            || !VendaDireta::IncluirItem(dm(), true, "SRV", 1, Money::fromDouble(preco)))
            qFatal("no counter sale");
        // The sale just opened is the current record of tbPedidoAvulso, so its key is read from
        // there.
        return dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger();
    }
    // Receives the sale in full, in cash, dated today, by calling Recebimento directly instead of
    // the receiving window; the amount paid and the amount due are both the stored VALORTOTAL, so
    // no change is involved.
    void receber(int id)
    {
        Recebimento::Entrada e;
        e.modo = Recebimento::ModoAvulso;
        e.id = id;
        e.pago = e.devido = Money::fromDouble(pedido(id).value("VALORTOTAL").toDouble());
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        // Any outcome other than Recebido ends the run, because the callers go on to check a
        // received sale.
        if (Recebimento::Receber(db(), e, QString()).situacao != Recebimento::Situacao::Recebido)
            qFatal("not received");
        // Refreshed and positioned back on the sale, so the window's table sees the received state
        // that Receber wrote.
        dm().tbPedidoAvulso->refresh();
        dm().tbPedidoAvulso->locate("IDPEDIDO", id);
    }
    // Counts LOGS rows for one action on one order by one author; verificacoes uses it to check
    // whether a confirmed reprint was audited.
    int auditorias(const QString &acao, int id, const QString &autor)
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS WHERE ACAO = ? AND ID = ? AND AUTOR = ?", {acao, id, autor}).toInt();
    }

private slots:
    // Resets the shared state that the window reads, so that no test inherits another test's
    // settings or current sale.
    void init()
    {
        iniciar();
        // Empty print settings send each test down the default print path; tests that need a
        // receipt format write their own.
        GravarIni("zuv", "Config", "ImpressaoDireta", "");
        GravarIni("zuv", "Config", "FormatoRecibo", "");
        // Auditing is off unless a test turns it on, as verificacoes does.
        config("USARLOG", "False");
        // ModoTela and OrigemChamada are globals that the window reads when it opens; zeroing them
        // keeps a mode set by one test from reaching the next.
        ModoTela = 0;
        OrigemChamada = 0;
        // Closing both tables makes each test start with no sale current until it opens or creates
        // one.
        dm().tbPedidoAvulso->close();
        dm().tbItemAvulso->close();
    }
    void cleanupTestCase() { encerrar(); }

    // "Recibo" and "Ticket": no sale, a printed receipt, a zero value; each
    // question stops on No, and only a confirmed reprint is audited.
    void verificacoes_data()
    {
        // botao picks the button, caso holds words that shape the sale ("sem venda", "impressa",
        // "zerada"), respostas are the queued Yes/No answers in order, perguntas are the question
        // texts expected, imprime says whether a preview opens, and reimpressoes is the expected
        // count of audited reprints.
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<QStringList>("perguntas");
        QTest::addColumn<bool>("imprime");
        QTest::addColumn<int>("reimpressoes");
        const QString semVenda = "Não há pedidos para impressão.";
        const QString impresso = "Este recibo já foi impresso!\rDeseja imprimir novamente?";
        const QString zerado = "O valor do pedido está ZERADO!\r\rDeseja continuar?";
        // The answers are kept as ints so they fit a QList<int> column; they are turned back into
        // Prompt::Button when queued.
        const int s = Prompt::Yes, n = Prompt::No;
        QTest::newRow("receipt, no sale") << "Recibo" << "sem venda" << QList<int>{} << QStringList{semVenda} << false << 0;
        QTest::newRow("ticket, no sale") << "Ticket" << "sem venda" << QList<int>{} << QStringList{semVenda} << false << 0;
        QTest::newRow("receipt, new") << "Recibo" << "" << QList<int>{} << QStringList{} << true << 0;
        QTest::newRow("receipt, printed, no") << "Recibo" << "impressa" << QList<int>{n} << QStringList{impresso} << false << 0;
        QTest::newRow("receipt, printed, yes") << "Recibo" << "impressa" << QList<int>{s} << QStringList{impresso} << true << 1;
        QTest::newRow("receipt, zero, no") << "Recibo" << "zerada" << QList<int>{n} << QStringList{zerado} << false << 0;
        QTest::newRow("receipt, zero, yes") << "Recibo" << "zerada" << QList<int>{s} << QStringList{zerado} << true << 0;
        // With both flags the reprint question comes first. The Yes to it is already audited when
        // the No to the zero-value question stops the print, so one reprint is logged and nothing
        // is previewed.
        QTest::newRow("receipt, printed and zero") << "Recibo" << "impressa zerada" << QList<int>{s, n}
                                                   << QStringList{impresso, zerado} << false << 1;
        QTest::newRow("ticket, zero, no") << "Ticket" << "zerada" << QList<int>{n} << QStringList{zerado} << false << 0;
        QTest::newRow("ticket, zero, yes") << "Ticket" << "zerada" << QList<int>{s} << QStringList{zerado} << true << 0;
        // The ticket asks nothing about a printed sale: with only the stored flag set, it prints
        // with no question and no audit.
        QTest::newRow("ticket, printed") << "Ticket" << "impressa" << QList<int>{} << QStringList{} << true << 0;
    }
    void verificacoes()
    {
        QFETCH(QString, botao);
        QFETCH(QString, caso);
        QFETCH(QList<int>, respostas);
        QFETCH(QStringList, perguntas);
        QFETCH(bool, imprime);
        QFETCH(int, reimpressoes);
        // The audit log is turned on here so that a confirmed reprint leaves a LOGS row;
        // auditorias looks for it under author ANA.
        config("USARLOG", "True");
        nivel(5);
        int id = 0;
        if (caso != "sem venda") {
            id = vendaComItem();
            // The zero value is written to the database after the item is added, so the sale has
            // an item but a stored total of 0.
            if (caso.contains("zerada"))
                Sql::exec(db(), "UPDATE PEDIDOS SET VALORTOTAL = 0 WHERE IDPEDIDO = ?", {id});
            // Printed by another workstation since the list was read: the stored flag counts.
            if (caso.contains("impressa"))
                Sql::exec(db(), "UPDATE PEDIDOS SET IMPRESSO = 'True' WHERE IDPEDIDO = ?", {id});
            // Only the zero case is refreshed, because the window must see VALORTOTAL 0. The
            // printed flag stays out of the window's row, so only its stored value can trigger the
            // question.
            if (caso.contains("zerada"))
                dm().tbPedidoAvulso->refresh();
        } else {
            // With no sale made, the tables are opened as they are, so the window has nothing of
            // this test to print.
            dm().tbPedidoAvulso->open();
            dm().tbItemAvulso->open();
        }
        TTelaVendaDireta tela;
        // Questions asked while the window was being built are dropped, so that only those caused
        // by the click are compared.
        env->prompt.shown.clear();
        for (int r : respostas)
            env->prompt.answers << Prompt::Button(r);
        int previas = 0;
        {
            // script.shown, read before the script is destroyed, counts the modal windows the
            // click opened; a print preview counts as one, and questions answered through
            // env->prompt are not counted.
            ModalScript script;
            (botao == "Recibo" ? tela.rbbImprimir : tela.bbTicket)->click();
            previas = script.shown;
        }
        QCOMPARE(env->prompt.texts(), perguntas);
        QCOMPARE(previas, imprime ? 1 : 0);
        // Without a sale there is no order key, so the audit check is skipped.
        if (id)
            QCOMPARE(auditorias("reimprimir", id, "ANA"), reimpressoes);
    }

    // "Recibo" prints what zuv.ini says.
    void formato_data()
    {
        // previa is the class name of the preview window for a report, or the object name of the
        // text printer when the preview is a TFrmPreview.
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("previa");
        QTest::newRow("two copies") << "Recibo Avulso" << "Report::ReportPreview";
        QTest::newRow("roll coupon") << "Cupom/Bobina" << "RollPrintBobina";
        QTest::newRow("page coupon") << "Cupom Mod.2" << "TxtPrint";
    }
    void formato()
    {
        QFETCH(QString, formato);
        QFETCH(QString, previa);
        vendaComItem();
        GravarIni("zuv", "Config", "FormatoRecibo", formato);
        TTelaVendaDireta tela;
        QString mostrada;
        ModalScript script;
        // The report's preview, or the text printer the coupon went to.
        script.steps << [&mostrada](QWidget *w) {
            auto *texto = qobject_cast<TFrmPreview *>(w);
            // Both coupon formats open a TFrmPreview, so they are told apart by the name of the
            // printer behind it; any other modal window is named by its class.
            mostrada = texto ? texto->FTxtPrinter->objectName() : QString::fromLatin1(w->metaObject()->className());
            // Rejecting the window ends its modal loop, so rbbImprimirClick can return.
            static_cast<QDialog *>(w)->reject();
        };
        // Calls the slot directly, without the button. A plain new sale raises no question, so the
        // prompt list must stay empty.
        tela.rbbImprimirClick();
        QCOMPARE(mostrada, previa);
        QCOMPARE(env->prompt.texts(), QStringList());
    }

    // Received with 50,00 handed over for 44,50: the roll coupon printed from the
    // sale shows what was handed over and the change; a sale received elsewhere
    // (nothing handed over known here) shows what it was paid.
    void trocoNoCupom_data()
    {
        // recebidaAqui chooses between receiving through TTelaReceber with 50,00 handed over and
        // receiving through Recebimento with the exact amount.
        QTest::addColumn<bool>("recebidaAqui");
        QTest::addColumn<QString>("valorPago");
        QTest::addColumn<QString>("troco");
        QTest::newRow("recebida nesta janela") << true << "R$ 50,00" << "R$ 5,50";
        QTest::newRow("recebida em outra estação") << false << "R$ 44,50" << "R$ 0,00";
    }
    void trocoNoCupom()
    {
        QFETCH(bool, recebidaAqui);
        const int id = vendaComItem(44.5);
        if (recebidaAqui) {
            // The receiving window records what was handed over. If its payment list came up
            // empty, "Dinheiro" is added so the cash form can be chosen.
            TTelaReceber janela(Recebimento::ModoAvulso);
            if (janela.cbxFormaPagto->count() == 0)
                janela.cbxFormaPagto->addItems({"Dinheiro", "PIX"});
            janela.cbxFormaPagto->setCurrentText("Dinheiro");
            janela.ceValorPago->setText("50,00");
            janela.ConfirmarRecebimento1Click();
            QCOMPARE(janela.resultado().situacao, Recebimento::Situacao::Recebido);
        } else {
            receber(id);
        }
        // Either way the stored VALORPAGO is the total, 44,50, not the 50,00 handed over, so the
        // coupon's 50,00 and 5,50 change do not come from this column.
        QCOMPARE(pedido(id).value("VALORPAGO").toDouble(), 44.5);
        GravarIni("zuv", "Config", "FormatoRecibo", "Cupom/Bobina");
        TTelaVendaDireta tela;
        // The window must be on this sale for the coupon to print it.
        QVERIFY(dm().tbPedidoAvulso->locate("IDPEDIDO", id));
        QStringList linhas;
        ModalScript script;
        script.steps << [&linhas](QWidget *w) {
            if (auto *c = qobject_cast<TFrmPreview *>(w)) {
                // Pieces of text are joined per line number across every page, with a '|' after
                // each piece, so a line reads like "VALOR PAGO: |R$ 50,00|" and the checks can
                // match whole pieces.
                QMap<int, QString> porLinha;
                for (const auto &pagina : c->FTxtPrinter->Document().Pages)
                    for (const TWrittenText &t : pagina->WrittenText)
                        porLinha[t.Line] += t.Text + "|";
                linhas = porLinha.values();
            }
            static_cast<QDialog *>(w)->reject();
        };
        tela.rbbImprimirClick();
        QFETCH(QString, valorPago);
        QFETCH(QString, troco);
        // Returns the first line that begins with the label, or an empty string; an empty string
        // fails the contains check, and the failure message then shows every line.
        const auto linha = [&](const QString &rotulo) {
            for (const QString &l : linhas)
                if (l.startsWith(rotulo))
                    return l;
            return QString();
        };
        QVERIFY2(linha("VALOR PAGO: |").contains("|" + valorPago + "|"), qPrintable(linhas.join("\n")));
        QVERIFY2(linha("Troco - Saldo C/D: |").contains("|" + troco + "|"), qPrintable(linhas.join("\n")));
    }

    // "Ajuda" first in the menu, without a key; "+ Ajuda" opens the manual.
    void ajuda_data()
    {
        // resposta is the button pressed on the shortcut list; manuais is how many times the
        // manual hook must run.
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("manuais");
        QTest::newRow("+ Ajuda") << int(Prompt::Yes) << 1;
        QTest::newRow("Cancelar") << int(Prompt::Cancel) << 0;
    }
    void ajuda()
    {
        QFETCH(int, resposta);
        QFETCH(int, manuais);
        int abertos = 0;
        // AbrirManual is a static hook. It is swapped for a counter and restored only after the
        // window is destroyed, so later tests do not see the counter.
        const auto anterior = TTelaVendaDireta::AbrirManual;
        TTelaVendaDireta::AbrirManual = [&abertos](QWidget *) { ++abertos; };
        {
            TTelaVendaDireta tela;
            // value(0) returns a null pointer on an empty menu instead of crashing, so QVERIFY
            // reports the failure.
            QAction *a = tela.PopupMenu1->actions().value(0);
            QVERIFY(a);
            QCOMPARE(a->objectName(), QString("Ajuda1"));
            QCOMPARE(a->text(), QString("Ajuda"));
            QVERIFY(a->shortcut().isEmpty());
            // The answer is queued before trigger because the shortcut list is asked as a
            // question.
            env->prompt.answers << Prompt::Button(resposta);
            a->trigger();
        }
        TTelaVendaDireta::AbrirManual = anterior;
        QCOMPARE(env->prompt.texts(),
                 QStringList{"Teclas de atalho:\r\rF2 - Incluir item\rF3 - Selecionar cliente\rF4 - Abrir pedido\rF5 - Confirmar "
                             "pedido\rF6 - Totalizar pedido\rF8 - Receber pedido\rF9 - Imprimir cupom\rF10 - Imprimir recibo"});
        // "+ &Ajuda" stands in the Yes position, which is why the Yes row expects one manual and
        // Cancel expects none.
        QCOMPARE(env->prompt.shown.first().captions, (QStringList{"+ &Ajuda", "&Cancelar"}));
        QCOMPARE(abertos, manuais);
    }

    // From the order list: ModoTela 22 while it is open, no new sale from it
    // (not even after a find window reset ModoTela), the caller's mode back after.
    void abertaDaListaDePedidos()
    {
        // The sale opened from the list is not the newest one, so the check on atual shows that
        // the window moved to the requested key rather than staying on the last sale created.
        const int id = vendaComItem();
        vendaComItem();   // the newest sale is another one
        // A mode the caller is in, used to show that it comes back once the window closes.
        ModoTela = 7;
        int modoAberta = 0;
        bool inserir = true, abrir = true, inserirDepois = true;
        int atual = 0;
        ModalScript script;
        // Runs inside the modal window: it records the mode and current sale, then sets ModoTela
        // to 0 and reruns the data-change handler, to show that btnInserir stays disabled even
        // when the mode no longer says 22.
        script.steps << [&](QWidget *w) {
            auto *t = qobject_cast<TTelaVendaDireta *>(w);
            QVERIFY(t);
            modoAberta = ModoTela;
            atual = dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger();
            inserir = t->btnInserir->isEnabled();
            abrir = t->findChild<QAction *>("AbrirPedido")->isEnabled();
            ModoTela = 0;
            t->dsPedidoDataChange();
            inserirDepois = t->btnInserir->isEnabled();
            t->btnFechar->click();
        };
        // Opens sale id modally with no parent; the call returns after the step clicks btnFechar.
        TTelaVendaDireta::AbrirVenda(nullptr, id);
        QCOMPARE(script.shown, 1);
        QCOMPARE(modoAberta, 22);
        QCOMPARE(atual, id);
        QVERIFY(!inserir);
        QVERIFY(!abrir);
        QVERIFY(!inserirDepois);
        // The caller's mode is restored even though the step set ModoTela to 0 while the window
        // was open.
        QCOMPARE(ModoTela, 7);
        // Opened otherwise, a new sale can be opened.
        TTelaVendaDireta tela;
        QVERIFY(tela.btnInserir->isEnabled());
        QVERIFY(tela.findChild<QAction *>("AbrirPedido")->isEnabled());
    }

    // From find order: the window's own find button is hidden; from the menu it is there.
    void abertaDaBusca_data()
    {
        QTest::addColumn<bool>("daBusca");
        QTest::newRow("find order") << true;
        QTest::newRow("menu") << false;
    }
    void abertaDaBusca()
    {
        QFETCH(bool, daBusca);
        vendaComItem();
        // Starts at the opposite of the expected value, so a step that never runs fails the final
        // comparison.
        bool visivel = !daBusca;
        ModalScript script;
        script.steps << [&visivel](QWidget *w) {
            auto *t = qobject_cast<TTelaVendaDireta *>(w);
            visivel = t->imgFind->isVisible();
            t->btnFechar->click();
        };
        // AbrirLocalizada is the entry point used from find order, and Executar is the one used
        // from the menu; each opens the window modally.
        if (daBusca)
            TTelaVendaDireta::AbrirLocalizada(nullptr);
        else
            TTelaVendaDireta::Executar(nullptr);
        QCOMPARE(script.shown, 1);
        QCOMPARE(visivel, !daBusca);
    }

    // Closing after a received sale, again and again (each time it opens on it),
    // shown or not, by its own button or by the window being freed.
    void fecharVendaRecebida()
    {
        // One received sale reused through every part of the test.
        const int id = vendaComItem();
        {
            TTelaVendaDireta tela;
            tela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tela));
            // Received by another path while the window is shown; the checkbox check shows the
            // window picked the change up.
            receber(id);
            QVERIFY(tela.dcheckRecebido->isChecked());
            QTest::mouseClick(tela.btnFechar, Qt::LeftButton);
            QVERIFY(!tela.isVisible());
        }
        // Three rounds, each opening the window through Executar, which lands on the same received
        // sale and finds it marked.
        for (int i = 0; i < 3; ++i) {
            ModalScript script;
            bool marcado = false;
            script.steps << [&marcado](QWidget *w) {
                auto *t = qobject_cast<TTelaVendaDireta *>(w);
                marcado = t->dcheckRecebido->isChecked();
                QTest::mouseClick(t->btnFechar, Qt::LeftButton);
            };
            TTelaVendaDireta::Executar(nullptr);
            QVERIFY(marcado);
        }
        {
            TTelaVendaDireta tela;
            tela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tela));
            QVERIFY(tela.dcheckRecebido->isChecked());
        }   // freed while shown
        // Runs the events left by destroying the window before the stored flag is read.
        QCoreApplication::processEvents();
        // No way of closing undid the receipt.
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("True"));
    }

    // "Confirmar" of an item changed in the sale moves the stock by the change as
    // the database sees it; a row changed at another workstation meanwhile is told,
    // shown as it is now and left with nothing pending.
    void confirmarItem_data()
    {
        // naOutra is the quantity another connection stores meanwhile (0 means none), quantidade
        // is what the row and the window must hold after Confirmar, estoqueFinal is the stock
        // expected, and avisos are the messages expected.
        QTest::addColumn<double>("naOutra");   // 0: nobody else changed it
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<double>("estoqueFinal");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("own change") << 0.0 << 3.0 << 7.0 << QStringList{};
        QTest::newRow("changed at the other workstation")
            << 2.0 << 2.0 << 8.0 << QStringList{"O registro não foi encontrado: foi alterado ou excluído em outra estação."};
    }
    void confirmarItem()
    {
        QFETCH(double, naOutra);
        QFETCH(double, quantidade);
        QFETCH(double, estoqueFinal);
        QFETCH(QStringList, avisos);
        // A controlled product with 10 in stock; the item of 1 unit brings it to 9, as checked
        // below.
        const int prod = novoProduto("CTL", true, 10);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "CTL", 1, Money::fromDouble(2)));
        QCOMPARE(estoque(prod), 9.0);
        const int id = dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger();
        TTelaVendaDireta tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // The other connection stores naOutra and takes naOutra - 1 from stock in one transaction,
        // as a real change from 1 would. With naOutra 2, stock goes from 9 to 8.
        if (naOutra > 0) {
            const QSqlDatabase outra = env->t.connection(QStringLiteral("outra"));
            Sql::transacao(outra, [&] {
                Sql::exec(outra, "UPDATE ITENSPEDIDO SET QUANTIDADE = ? WHERE IDPEDIDO = ?", {naOutra, id});
                MovimentoEstoque(outra).Baixar(prod, naOutra - 1, false);
            });
        }
        env->prompt.shown.clear();
        DataSet *itens = dm().tbItemAvulso;
        // The quantity goes from 1 to 3. Without the other change, stock moves by the difference
        // of 2, from 9 to 7. With it, the row no longer matches what was read, the message is
        // shown, and the window shows the stored 2 with stock left at 8.
        itens->edit();
        itens->fieldByName("QUANTIDADE")->setValue(3);
        QVERIFY(tela.bbConfirmaItem->isEnabled());
        QTest::mouseClick(tela.bbConfirmaItem, Qt::LeftButton);
        QCOMPARE(env->prompt.texts(), avisos);
        // Nothing is left pending after Confirmar in either case.
        QVERIFY(!itens->isEditing());
        QCOMPARE(itens->fieldByName("QUANTIDADE")->asFloat(), quantidade);
        QCOMPARE(Sql::scalar(db(), "SELECT QUANTIDADE FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toDouble(), quantidade);
        QCOMPARE(estoque(prod), estoqueFinal);
    }

    // A sale of 10,00 with "Desconto" 2,00 typed and never confirmed, then
    // "Receber": the sale's "Confirmar" writes it with its total first, so the
    // receiving window shows 8,00 and that is what is stored and paid.
    void receberComDescontoDigitado_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("button") << "botão";
        QTest::newRow("F8") << "F8";
    }
    void receberComDescontoDigitado()
    {
        QFETCH(QString, caminho);
        const int id = vendaComItem(10);
        TTelaVendaDireta tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QVERIFY(dm().tbPedidoAvulso->locate("IDPEDIDO", id));
        // The discount is typed into the edit but not posted before receiving, which is the case
        // this test needs.
        tela.dbeDesconto->setFocus();
        tela.dbeDesconto->selectAll();
        QTest::keyClicks(tela.dbeDesconto, "2,00");
        QString mostrado;
        ModalScript roteiro;
        // Inside the receiving window it records the total shown, picks cash, confirms the payment
        // and closes the window.
        roteiro.steps << [&mostrado](QWidget *w) {
            auto *r = qobject_cast<TTelaReceber *>(w);
            QVERIFY(r);
            mostrado = r->ceTotalPedido->text();
            if (r->cbxFormaPagto->findText("Dinheiro") < 0)
                r->cbxFormaPagto->addItem("Dinheiro");
            r->cbxFormaPagto->setCurrentText("Dinheiro");
            r->ConfirmarRecebimento1Click();
            r->reject();
        };
        // The button and the ReceberPedido action (F8) must behave the same.
        if (caminho == "botão")
            QTest::mouseClick(tela.bbReceber, Qt::LeftButton);
        else
            tela.ReceberPedido->trigger();
        QCOMPARE(roteiro.shown, 1);
        // 10,00 less the typed 2,00: the sale is written with its total before the receiving
        // window reads it.
        QCOMPARE(mostrado, QString("8,00"));
        const QVariantMap v = pedido(id);
        QCOMPARE(v.value("VALORDESCONTO").toDouble(), 2.0);
        QCOMPARE(v.value("VALORTOTAL").toDouble(), 8.0);
        QCOMPARE(v.value("VALORPAGO").toDouble(), 8.0);
        QCOMPARE(v.value("RECEBIDO").toString(), QString("True"));
        // The cash entry credits the discounted 8,00.
        QCOMPARE(Sql::scalar(db(), "SELECT SUM(VALORCREDITO) FROM CAIXA").toDouble(), 8.0);
        // The typed discount is not left pending after the receipt.
        QVERIFY(!dm().tbPedidoAvulso->isEditing());
    }

    // The window's product list is read when it opens; another workstation then
    // changes the product. The item takes the price, and the minimum-stock
    // question the stock, as they are when the item is written; a price the
    // attendant typed stays the attendant's.
    void produtoMudadoEmOutraEstacao_data()
    {
        // digitado empty means the attendant keeps the price shown; respostas answer the
        // minimum-stock questions; maisNaPergunta is taken from stock by the other connection
        // while the first question is open; preco 0 means no item is written.
        QTest::addColumn<bool>("controlado");
        QTest::addColumn<QString>("digitado");       // typed over the price shown; empty: none
        QTest::addColumn<QList<int>>("respostas");   // Prompt::Yes / No, in order
        QTest::addColumn<double>("maisNaPergunta");  // taken elsewhere while the first question is open
        QTest::addColumn<double>("preco");           // stored on the item
        QTest::addColumn<double>("estoqueFinal");
        QTest::addColumn<QStringList>("perguntas");
        // %1 is the stock at the moment of asking; the minimum of 2 comes from the other
        // connection's update. The worked case: stock set to 0, Yes, then 3 more taken while
        // asking gives -3; asked again, Yes, and the item takes one, leaving -4.
        const QString abaixo = "Verifique seu estoque!\rEstoque atual:  %1\rEstoque mínimo:  2\rDeseja continuar?";
        // Not controlled: no question is asked, and the item takes the raised 12,50 instead of the
        // 10,00 shown.
        QTest::newRow("price raised") << false << "" << QList<int>{} << 0.0 << 12.5 << 0.0 << QStringList{};
        QTest::newRow("price typed by the attendant")
            << false << "9,00" << QList<int>{} << 0.0 << 9.0 << 0.0 << QStringList{};
        QTest::newRow("stock below the minimum, declined")
            << true << "" << QList<int>{Prompt::No} << 0.0 << 0.0 << 0.0 << QStringList{abaixo.arg(0)};
        // One Yes lets the item take one unit: stock goes from 0 to -1.
        QTest::newRow("stock below the minimum, accepted")
            << true << "" << QList<int>{Prompt::Yes} << 0.0 << 12.5 << -1.0 << QStringList{abaixo.arg(0)};
        // Agreed on 0 in stock; 3 more gone before the item is written: asked again.
        QTest::newRow("stock falls while asked")
            << true << "" << QList<int>{Prompt::Yes, Prompt::Yes} << 3.0 << 12.5 << -4.0
            << QStringList{abaixo.arg(0), abaixo.arg(-3)};
    }
    void produtoMudadoEmOutraEstacao()
    {
        QFETCH(bool, controlado);
        QFETCH(QString, digitado);
        QFETCH(QList<int>, respostas);
        QFETCH(double, maisNaPergunta);
        QFETCH(double, preco);
        QFETCH(double, estoqueFinal);
        QFETCH(QStringList, perguntas);
        const int prod = novoProduto("PRC", controlado, 5, 2, 10);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger();
        TTelaVendaDireta tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // Typing the code fills the price from the list read when the window opened, which is
        // still 10,00 before the other change.
        QTest::keyClicks(tela.campoCodigo, "PRC");
        QCOMPARE(tela.ceValor->text(), QString("10,00"));
        // The other connection raises the price to 12,50, empties the stock and sets the minimum
        // to 2, all after the window read the list.
        const QSqlDatabase outra = env->t.connection(QStringLiteral("outra"));
        Sql::exec(outra, "UPDATE ESTOQUE SET VALORVENDA = 12.5, QUANTESTOQUE = 0, ESTOQUEMINIMO = 2 WHERE IDESTOQUE = ?",
                  {prod});
        if (!digitado.isEmpty()) {
            tela.ceValor->clear();
            QTest::keyClicks(tela.ceValor, digitado);
        }
        for (int r : respostas)
            env->prompt.answers << Prompt::Button(r);
        if (maisNaPergunta > 0)
            env->prompt.enquantoPergunta = [&] { MovimentoEstoque(outra).Baixar(prod, maisNaPergunta, false); };
        env->prompt.shown.clear();
        // Return in the quantity field writes the item.
        QTest::keyClick(tela.rseQuantidade, Qt::Key_Return);
        QCOMPARE(env->prompt.texts(), perguntas);
        // A preco of 0 in the data marks the row where the question was declined and nothing was
        // written.
        const bool incluido = preco > 0;
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toInt(), incluido ? 1 : 0);
        // An uncontrolled product's stock is not moved, so it stays at the 0 set by the other
        // connection.
        QCOMPARE(estoque(prod), controlado ? estoqueFinal : 0.0);
        QVERIFY(!dm().tbItemAvulso->isEditing());
        if (!incluido) {
            QCOMPARE(dm().tbItemAvulso->recordCount(), 0);
            return;
        }
        QCOMPARE(Sql::scalar(db(), "SELECT VALORUNITARIO FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toDouble(), preco);
        // What the window shows is what was stored.
        QCOMPARE(dm().tbItemAvulso->fieldByName("VALORUNITARIO")->asFloat(), preco);
        QCOMPARE(pedido(id).value("VALORTOTAL").toDouble(), preco);
        QCOMPARE(tela.dbeValorTotal->text(), Money::fromDouble(preco).toCurrencyString());
        // The list shows the product as it is now.
        tela.campoCodigo->clear();
        QTest::keyClicks(tela.campoCodigo, "PRC");
        QCOMPARE(tela.ceValor->text(), QString("12,50"));
    }
};

QTEST_MAIN(TestTelaVendaDireta)
#include "tst_telavendadireta.moc"

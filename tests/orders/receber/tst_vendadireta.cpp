// The counter sale: items with their stock, totals, receipt in modes 32 and 33,
// the cash rows and the reversal.
#include "ground/zuverror.h"
#include "orders/pedido/pedidofixture.h"
#include "orders/receber/aviso.h"
#include "orders/receber/comandosreceber.h"
#include "orders/receber/recebimento.h"
#include "orders/receber/telareceber.h"
#include "orders/vendadireta/telavendadireta.h"
#include "orders/vendadireta/vendadireta.h"
#include "platform/dbwidgets/dbedit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Recebimento;

class TestVendaDireta : public QObject, PedidoFixture
{
    Q_OBJECT

    const QString barras = QStringLiteral("4006381333931");

    // Fills the payment-method box only when it is empty, so calling it again on the same window
    // adds no duplicates, then selects "Dinheiro" so each receipt below has a payment method
    // chosen.
    static void formas(TTelaReceber &tela)
    {
        if (tela.cbxFormaPagto->count() == 0)
            tela.cbxFormaPagto->addItems({"Dinheiro", "Boleto", "PIX"});
        tela.cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
    }
    // Id of the sale at the current record of the counter-sale dataset, which is the sale most
    // recently opened by AbrirPedidoClick or AbrirVenda.
    int vendaAtual() { return dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger(); }
    // Reads VALORTOTAL from the stored order row rather than from the dataset, so it shows what
    // was actually written; the double goes through Money so the comparisons are exact to Money's
    // precision.
    Money total(int id) { return Money::fromDouble(pedido(id).value("VALORTOTAL").toDouble()); }
    // Counts every cash row in the table, whatever sale it belongs to, so a test that adds a
    // foreign row must expect it in this count.
    int linhasCaixa() { return Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(); }

private slots:
    // Runs before each test: iniciar() prepares the fixture's data, and closing the two
    // counter-sale datasets means nothing carries over from the previous test's sale or item
    // cursor.
    void init()
    {
        iniciar();
        dm().tbPedidoAvulso->close();
        dm().tbItemAvulso->close();
    }
    // Runs once, after the last test.
    void cleanupTestCase() { encerrar(); }

    // In the first product each unit consumes 0.5 of the raw material; the second product is
    // stocked with 20 units at 0,15; the third is a service whose stock stays at 0.
    void vendaCompleta()
    {
        const int lido = novoProduto("CAN", true, 10, 0, 2.5, barras);
        const int mp = novaMateriaPrima(100);
        usar(lido, mp, 0.5);
        const int digitado = novoProduto("XER", true, 20, 0, 0.15);
        const int servico = novoProduto("SRV", false, 0, 0, 40);

        // Opening a sale from the window must create an order addressed to "Consumidor Final", of
        // type AVULSO, with no registered customer.
        TTelaVendaDireta tela;
        tela.AbrirPedidoClick();
        QVERIFY(tela.haVenda());
        const int id = vendaAtual();
        QCOMPARE(pedido(id).value("DESTINATARIO").toString(), QString("Consumidor Final"));
        QCOMPARE(pedido(id).value("TIPOPEDIDO").toString(), QString("AVULSO"));
        QVERIFY(pedido(id).value("IDCADASTRO").isNull());

        // A scanned barcode goes in at once.
        tela.campoCodigo->setText(barras);
        // One scan adds one unit: stock 10 → 9, raw material 100 − 0.5 = 99.5, total 1 × 2,50 =
        // 250 cents.
        tela.campoCodigoEnter();
        QCOMPARE(estoque(lido), 9.0);
        QCOMPARE(materia(mp), 99.5);
        QCOMPARE(total(id), Money::fromCents(250));

        // A typed code with its quantity.
        tela.campoCodigo->setText("XER");
        // Typing the code fills in the product's price before the quantity is set.
        QCOMPARE(tela.ceValor->text(), QString("0,15"));
        tela.rseQuantidade->setText("10");
        // Ten units at 0,15 add 150 cents and take stock from 20 to 10; the service added next
        // leaves its stock at 0 and adds 4000 cents, giving 4400 in total over three item rows.
        tela.IncluirItemClick();
        QCOMPARE(estoque(digitado), 10.0);
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "SRV", 1, Money::fromCents(4000)));
        QCOMPARE(estoque(servico), 0.0);
        QCOMPARE(total(id), Money::fromCents(250 + 150 + 4000));
        QCOMPARE(dm().tbItemAvulso->recordCount(), 3);

        // Received in mode 32 in two payments.
        {
            // The first receipt offers the full 44,00; paying 40,00 leaves 4,00 due, so the sale
            // is not yet marked received and TextoFalta shows the 4,00 shortfall in parentheses.
            TTelaReceber r(ModoAvulso);
            formas(r);
            QCOMPARE(r.ceTotalPedido->text(), QString("44,00"));
            r.ceValorPago->setText("40,00");
            env->prompt.answers = {Prompt::Yes};   // less than due
            r.ConfirmarRecebimento1Click();
            QCOMPARE(r.resultado().situacao, Situacao::Recebido);
        }
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("False"));
        QCOMPARE(VendaDireta::TextoFalta(total(id), Money::fromCents(4000)), QString("(4,00)"));
        {
            // The second receipt offers only the remaining 4,00; confirming it completes the
            // payment, so the sale ends received, finalized, and paid 44,00 with two cash rows.
            TTelaReceber r(ModoAvulso);
            formas(r);
            QCOMPARE(r.ceTotalPedido->text(), QString("4,00"));
            r.ConfirmarRecebimento1Click();
        }
        const auto v = pedido(id);
        QCOMPARE(v.value("RECEBIDO").toString(), QString("True"));
        QCOMPARE(v.value("STATUS").toString(), QString("Finalizado"));
        QCOMPARE(Money::fromDouble(v.value("VALORPAGO").toDouble()), Money::fromCents(4400));
        const auto rows = Sql::records(db(), "SELECT * FROM CAIXA ORDER BY IDCAIXA");
        QCOMPARE(rows.size(), 2);
        // The first cash row is numbered "01/01" in this mode; by number the row is "0/1" instead,
        // as porNumero checks.
        QCOMPARE(rows[0].value("NUMPARCELA").toString(), QString("01/01"));
        QCOMPARE(rows[0].value("CATEGORIA").toString(), QString("Pedido avulso"));
        QCOMPARE(rows[0].value("HISTORICO").toString(), "Recebimento de pedido avulso " + QString::number(id));
        QCOMPARE(rows[0].value("CLIENTEFORNECEDOR").toString(), QString("Consumidor Final"));
        // The second receipt found the sale already posted to the cash book and reposted it, which
        // is why this notice must have been shown.
        QVERIFY(AvisosMostrados().contains("Pedido já lançado no caixa.<br/>Relançamento efetuado!"));

        // The reversal removes every row of the sale and moves no stock.
        Sql::exec(db(), "INSERT INTO CAIXA (IDCAIXA, NUMDOCTO, HISTORICO, CATEGORIA, VALORCREDITO) VALUES (?, ?, 'Manual', 'Diversos', 1)",
                  {++proximaChave, QString::number(id)});
        // The manual row inserted above carries the sale's id as its document number; the reversal
        // must leave it, so only one row remains afterwards. Before reversing, a sale that is
        // received and paid in full must count as locked.
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(VendaDireta::VendaTravada("True", total(id), Money::fromCents(4400)));
        QVERIFY(EstornarAvulso(dm(), id));
        // The dataset is refreshed so it shows what the reversal wrote. Stock checked afterwards
        // is unchanged: 9 for the scanned product and 10 for the typed one.
        dm().tbPedidoAvulso->refresh();
        QCOMPARE(linhasCaixa(), 1);
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("False"));
        QCOMPARE(estoque(lido), 9.0);
        QCOMPARE(estoque(digitado), 10.0);

        // Removing an item gives its stock back.
        dm().tbItemAvulso->refresh();
        // Positions the item cursor on the scanned product so that ExcluirItem removes that row
        // and not another.
        QVERIFY(dm().tbItemAvulso->locate("CODIGOPRODUTO", "CAN"));
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(VendaDireta::ExcluirItem(dm()));
        // Removing the single unit returns stock from 9 to 10 and raw material from 99.5 to 100;
        // the total drops from 4400 to 4400 − 250 = 4150 cents.
        QCOMPARE(estoque(lido), 10.0);
        QCOMPARE(materia(mp), 100.0);
        QCOMPARE(total(id), Money::fromCents(4150));
    }

    // Receiving a sale found by its number: the sale is opened through VendaDireta directly, then
    // looked up and handed to the window in ModoAvulsoNumero.
    void porNumero()
    {
        novoProduto("SRV", false, 0, 0, 12);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = vendaAtual();
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "SRV", 1, Money::fromCents(1200)));
        const auto o = LocalizarPedidoNumeroReceber(dm(), QString::number(id));
        // The lookup returns an empty result when no receivable sale has that number; here it must
        // find the one just opened.
        QVERIFY(o);
        TTelaReceber r(ModoAvulsoNumero, nullptr, *o);
        formas(r);
        QCOMPARE(r.ceTotalPedido->text(), QString("12,00"));
        r.ConfirmarRecebimento1Click();
        QCOMPARE(r.resultado().situacao, Situacao::Recebido);
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("True"));
        const auto row = Sql::records(db(), "SELECT * FROM CAIXA").value(0);
        // A receipt by number writes its single cash row as "0/1", unlike the "01/01" written at
        // the counter, with the full 12,00 as credit.
        QCOMPARE(row.value("NUMPARCELA").toString(), QString("0/1"));
        QCOMPARE(row.value("CATEGORIA").toString(), QString("Pedido avulso"));
        QCOMPARE(Money::fromDouble(row.value("VALORCREDITO").toDouble()), Money::fromCents(1200));
    }

    // The amount handed over, typed as "25000" and left by Tab or by clicking
    // "Confirmar", shows as the window writes its amounts, beside the total and
    // the change.
    void valorRecebidoComoEscrito_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("Tab") << false;
        QTest::newRow("Confirmar") << true;
    }
    // The item costs 24.700,00; 25000 is typed raw and must be reformatted to "25.000,00" whether
    // the field is left by Tab or by the button, with change of 25.000 − 24.700 = 300,00.
    void valorRecebidoComoEscrito()
    {
        QFETCH(bool, confirmar);
        novoProduto("BAN", false, 0, 0, 24700);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "BAN", 1, Money::fromCents(2470000)));
        TTelaReceber r(ModoAvulso);
        formas(r);
        r.show();
        // The window must be shown and active so the real mouse and key events reach the edit box.
        QVERIFY(QTest::qWaitForWindowActive(&r));
        QCOMPARE(r.ceTotalPedido->text(), QString("24.700,00"));
        QTest::mouseClick(r.ceValorPago, Qt::LeftButton);
        // Ctrl+A selects the proposed amount so the typed digits replace it instead of appending
        // to it.
        QTest::keyClick(r.ceValorPago, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(r.ceValorPago, "25000");
        // While still being typed, the amount keeps its raw form; the formatting is checked only
        // after focus leaves.
        QCOMPARE(r.ceValorPago->text(), QString("25000"));
        if (confirmar) {
            // Two answers are queued for the questions the confirmation may ask, so the receipt
            // completes without waiting on a dialog.
            env->prompt.answers = {Prompt::Yes, Prompt::Yes};
            QTest::mouseClick(r.bbConfirmar, Qt::LeftButton);
            QCOMPARE(r.resultado().situacao, Situacao::Recebido);
        } else {
            QTest::keyClick(r.ceValorPago, Qt::Key_Tab);
            QVERIFY(!r.ceValorPago->hasFocus());
        }
        QCOMPARE(r.ceValorPago->text(), QString("25.000,00"));
        QCOMPARE(r.ceTroco->text(), QString("300,00"));
        r.hide();
    }

    // Paid less by number: not marked received.
    void porNumeroAMenor()
    {
        // Paying 5,00 of 12,00 by number must ask the "less than due" question, store 500 cents as
        // paid, and leave the sale not received.
        novoProduto("SRV", false, 0, 0, 12);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = vendaAtual();
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "SRV", 1, Money::fromCents(1200)));
        TTelaReceber r(ModoAvulsoNumero, nullptr, *LocalizarPedidoNumeroReceber(dm(), QString::number(id)));
        formas(r);
        r.ceValorPago->setText("5,00");
        env->prompt.answers = {Prompt::Yes};
        r.ConfirmarRecebimento1Click();
        QCOMPARE(env->prompt.texts().first(), QString("Valor Recebido MENOR que o Valor do Pedido!\r\rConfirma o recebimento?"));
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("False"));
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPAGO").toDouble()), Money::fromCents(500));
    }

    // 12,99 x 1,7 is stored as 22,083 and paid as 22,08: received with what the
    // window offers, in the sale's window and by its number; nothing is left
    // "Falta", and the sale is not offered again.
    void fracaoDeCentavo_data()
    {
        QTest::addColumn<bool>("porNumero");
        QTest::newRow("counter sale") << false;
        QTest::newRow("by its number") << true;
    }
    // 12,99 × 1.7 = 22.083, stored as raw 220830, so Money here keeps four decimal places; the
    // window offers and proposes 22,08, the sum rounded to cents.
    void fracaoDeCentavo()
    {
        QFETCH(bool, porNumero);
        novoProduto("PAP", false, 0, 0, 12.99);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = vendaAtual();
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "PAP", 1.7, Money::fromCents(1299)));
        QCOMPARE(total(id), Money::fromRaw(220830));
        {
            // The two modes need different constructor arguments, so the window is built on the
            // heap and the same checks run on either.
            std::unique_ptr<TTelaReceber> r = porNumero ? std::make_unique<TTelaReceber>(
                                                              ModoAvulsoNumero, nullptr, *LocalizarPedidoNumeroReceber(dm(), QString::number(id)))
                                                        : std::make_unique<TTelaReceber>(ModoAvulso);
            formas(*r);
            QCOMPARE(r->ceTotalPedido->text(), QString("22,08"));
            QCOMPARE(r->ceValorPago->text(), QString("22,08"));
            // Earlier questions are cleared so the check below proves that this receipt asked
            // nothing.
            env->prompt.shown.clear();
            r->ConfirmarRecebimento1Click();
            QCOMPARE(r->resultado().situacao, Situacao::Recebido);
            QVERIFY(env->prompt.texts().isEmpty());   // no "less than due" question
        }
        const auto v = pedido(id);
        QCOMPARE(v.value("RECEBIDO").toString(), QString("True"));
        // Only the counter-sale mode is checked for the "Finalizado" status.
        if (!porNumero)
            QCOMPARE(v.value("STATUS").toString(), QString("Finalizado"));
        QCOMPARE(Money::fromDouble(v.value("VALORPAGO").toDouble()), Money::fromCents(2208));
        // A single 22,08 credit is posted. The leftover 0,003 shows no shortfall and still counts
        // as locked, so the sale cannot be received again by either path and no second cash row
        // appears.
        QCOMPARE(Money::fromDouble(Sql::scalar(db(), "SELECT SUM(VALORCREDITO) FROM CAIXA").toDouble()), Money::fromCents(2208));
        QCOMPARE(VendaDireta::TextoFalta(total(id), Money::fromCents(2208)), QString());
        QVERIFY(VendaDireta::VendaTravada("True", total(id), Money::fromCents(2208)));
        dm().tbPedidoAvulso->refresh();
        dm().tbPedidoAvulso->locate("IDPEDIDO", id);
        // With the received sale as the current record, the receive command must refuse it with
        // the "already received" message.
        ComandosReceber::ReceberPedidoAvulso(nullptr);
        QCOMPARE(env->prompt.lastText(), QString("Pedido já marcado como RECEBIDO."));
        QVERIFY(!LocalizarPedidoNumeroReceber(dm(), QString::number(id)));
        QCOMPARE(linhasCaixa(), 1);
    }

    // A sale left open by fractions of a cent (paid 22,08 of 22,083, not marked
    // received) is closed by the next receipt: nothing is offered, nothing is
    // posted or counted as a payment, and it ends received.
    void fracaoDeCentavoEmAberto()
    {
        // The order is written directly as paid 22,08 of 22,083 and still open, reproducing a sale
        // left open only by a fraction of a cent.
        novoProduto("PAP", false, 0, 0, 12.99);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = vendaAtual();
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "PAP", 1.7, Money::fromCents(1299)));
        Sql::exec(db(), "UPDATE PEDIDOS SET VALORPAGO = 22.08, PARCELASPAGAS = 1, RECEBIDO = 'False' WHERE IDPEDIDO = ?", {id});
        // Refresh and locate make this sale the current record that the ModoAvulso window reads.
        dm().tbPedidoAvulso->refresh();
        dm().tbPedidoAvulso->locate("IDPEDIDO", id);
        QCOMPARE(VendaDireta::TextoFalta(total(id), Money::fromCents(2208)), QString());
        TTelaReceber r(ModoAvulso);
        formas(r);
        // The amount due rounds to 0,00. Confirming must mark the sale received without posting a
        // cash row or counting another payment, so PARCELASPAGAS stays 1 and VALORPAGO stays
        // 22,08.
        QCOMPARE(r.ceTotalPedido->text(), QString("0,00"));
        r.ConfirmarRecebimento1Click();
        QCOMPARE(r.resultado().situacao, Situacao::Recebido);
        const auto v = pedido(id);
        QCOMPARE(v.value("RECEBIDO").toString(), QString("True"));
        QCOMPARE(v.value("PARCELASPAGAS").toInt(), 1);
        QCOMPARE(Money::fromDouble(v.value("VALORPAGO").toDouble()), Money::fromCents(2208));
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(r.lbInfo->text(), QString("Recebimento Efetuado"));
    }

    // A received sale whose cash row the user may not remove is not deleted
    // either: the delete happens whole or not at all.
    void excluirRecebidaSemDireitoAoCaixa()
    {
        // The sale is received first so that it has exactly one cash row before the delete is
        // attempted.
        novoProduto("SRV", false, 0, 0, 12);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = vendaAtual();
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "SRV", 1, Money::fromCents(1200)));
        {
            TTelaReceber r(ModoAvulso);
            formas(r);
            r.ConfirmarRecebimento1Click();
            QCOMPARE(r.resultado().situacao, Situacao::Recebido);
        }
        dm().tbPedidoAvulso->refresh();
        QCOMPARE(linhasCaixa(), 1);
        // Switches the user to a level that, as the refusal below shows, is not an administrator.
        nivel(3);
        // Both questions are answered yes, so only the permission check can stop the delete.
        env->prompt.answers = {Prompt::Yes /* delete */, Prompt::Yes /* its cash row */};
        // Deleting must fail as a whole: the order, its cash row and its single item row all
        // remain.
        QVERIFY(!VendaDireta::ExcluirVenda(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Somente usuário ADMINISTRADOR pode acessar esta opção!"));
        QCOMPARE(pedido(id).value("IDPEDIDO").toInt(), id);
        QCOMPARE(linhasCaixa(), 1);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toInt(), 1);
    }

    // Three refusals in turn: an item with no sale open, an unknown product code once a sale is
    // open, and receiving a sale whose value is zero.
    void recusas()
    {
        TTelaVendaDireta tela;
        // With false as its second argument, the call is refused with the message asking for a new
        // order first.
        QVERIFY(!VendaDireta::IncluirItem(dm(), false, "X", 1, Money()));
        QCOMPARE(env->prompt.lastText(), QString("Insira um novo pedido antes de incluir os itens!"));
        tela.AbrirPedidoClick();
        QVERIFY(!VendaDireta::IncluirItem(dm(), true, "NAOEXISTE", 1, Money()));
        QCOMPARE(env->prompt.lastText(), QString("Código do produto inválido ou diferente do selecionado!"));
        tela.ReceberPedidoClick();
        QCOMPARE(env->prompt.lastText(), QString("O valor do pedido está ZERADO!\rCorrija o valor para o recebimento."));
    }

    // The subtotal counts the current sale's items only, each as its row shows
    // it, and the attendant's current item stays where it was.
    void totalDaVenda()
    {
        // The first sale, 7 × 10,00, must not count in the second sale's subtotal; it stays stored
        // but is no longer current.
        novoProduto("SRV", false, 0, 0, 12);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "SRV", 7, Money::fromCents(1000)));
        const int outra = vendaAtual();
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = vendaAtual();
        QVERIFY(id != outra);
        // Prices given as raw values: 1,0050 × 2 = 2,0100; 0,0001 × 0.5 = 0,00005, rounded half up
        // to 0,0001; 2,6750 × 1.5 = 4,0125.
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "SRV", 2, Money::fromRaw(10050)));
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "SRV", 0.5, Money::fromRaw(1)));
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "SRV", 1.5, Money::fromRaw(26750)));
        DataSet *v = dm().tbPedidoAvulso;
        // The addition of 1,00 and the discount of 0,50 are left unposted so that TotalizarVenda
        // must post them itself.
        v->edit();
        v->fieldByName("VALORACRESCIMO")->setValue(1.0);
        v->fieldByName("VALORDESCONTO")->setValue(0.5);
        DataSet *itens = dm().tbItemAvulso;
        // The cursor is moved to the second item so the test can check that totalling leaves it
        // there.
        itens->first();
        itens->next();
        const int atual = itens->fieldByName("IDITEM")->asInteger();
        VendaDireta::TotalizarVenda(dm());
        // After totalling, the sale is back in browse mode and the current item is unchanged; the
        // subtotal is 6,0226 and the total is 6,0226 + 1,00 − 0,50 = 6,5226.
        QCOMPARE(v->state(), DataSetState::Browse);
        QCOMPARE(itens->fieldByName("IDITEM")->asInteger(), atual);
        // 2,0100 + 0,0001 (half up) + 4,0125
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPEDIDO").toDouble()).toDecimalString(), QString("6.0226"));
        QCOMPARE(total(id).toDecimalString(), QString("6.5226"));
    }

    // The sale's money is written with its rows: a discount saved by any post,
    // an item written or removed without the totals command, each leaves the
    // stored total at subtotal + acréscimo - desconto, and the sale shown takes it.
    void totalGravadoComAsLinhas_data()
    {
        QTest::addColumn<QString>("escrita");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("totalFinal");
        QTest::newRow("discount posted") << "desconto" << 10.0 << 8.0;
        QTest::newRow("item written") << "inclui" << 15.0 << 15.0;
        QTest::newRow("item removed") << "exclui" << 0.0 << 0.0;
    }
    // Each row changes the sale's data directly, without TotalizarVenda, then checks both the
    // stored subtotal and total and the total the open dataset shows.
    void totalGravadoComAsLinhas()
    {
        QFETCH(QString, escrita);
        QFETCH(double, subtotal);
        QFETCH(double, totalFinal);
        novoProduto("SRV", false, 0, 0, 10);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = vendaAtual();
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "SRV", 1, Money::fromCents(1000)));
        QCOMPARE(total(id), Money::fromCents(1000));
        DataSet *v = dm().tbPedidoAvulso;
        DataSet *itens = dm().tbItemAvulso;
        // Discount case: subtotal 10,00, total 10 − 2 = 8,00.
        if (escrita == "desconto") {
            v->edit();
            v->fieldByName("VALORDESCONTO")->setValue(2.0);
            v->post();
        } else if (escrita == "inclui") {
            itens->insert();
            itens->fieldByName("CODIGOPRODUTO")->setValue("SRV");
            itens->fieldByName("DESCRICAO")->setValue("Cópias");
            itens->fieldByName("QUANTIDADE")->setValue(5);
            itens->fieldByName("VALORUNITARIO")->setValue(1.0);
            itens->post();
        } else {
            // Delete case: the only item row is removed, leaving a subtotal and total of 0.
            itens->deleteRecord();
        }
        QCOMPARE(pedido(id).value("VALORPEDIDO").toDouble(), subtotal);
        QCOMPARE(pedido(id).value("VALORTOTAL").toDouble(), totalFinal);
        QCOMPARE(v->fieldByName("VALORTOTAL")->asFloat(), totalFinal);
    }

    // Tab follows the counter's screen; what is typed after a Tab lands in the
    // field it reached.
    // A sale without items asks once before closing, whichever way it is closed.
    // A negative price is refused before the item goes in; a negative
    // "Acréscimo" never reaches the sale.
    void valoresNegativosRecusados()
    {
        // A negative price typed in the entry must be refused with the field named; the text stays
        // as typed for correction, and no item or stock change is made.
        const int produto = novoProduto("XER", true, 20, 0, 0.15);
        TTelaVendaDireta tela;
        tela.AbrirPedidoClick();
        const int id = vendaAtual();
        tela.campoCodigo->setText("XER");
        tela.ceValor->setText("-5");
        env->prompt.shown.clear();
        tela.IncluirItemClick();
        QCOMPARE(env->prompt.texts(), QStringList{"Valor inválido em \"Valor\": -5\rO valor não pode ser negativo."});
        QCOMPARE(tela.ceValor->text(), QString("-5"));
        QCOMPARE(dm().tbItemAvulso->recordCount(), 0);
        QCOMPARE(estoque(produto), 20.0);

        // A negative addition typed into the sale field and confirmed with Return must be refused
        // naming "Acréscimo"; posting still throws ValorRecusado, and after cancel the stored
        // addition is not negative and the total stays 0.
        QTest::keyClick(tela.dbeAcrescimo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(tela.dbeAcrescimo, "-5");
        QTest::keyClick(tela.dbeAcrescimo, Qt::Key_Return);
        QCOMPARE(env->prompt.lastText(), QString("Valor inválido em \"Acréscimo\": -5\rO valor não pode ser negativo."));
        QVERIFY_THROWS_EXCEPTION(ValorRecusado, dm().tbPedidoAvulso->post());
        dm().tbPedidoAvulso->cancel();
        QVERIFY(Money::fromDouble(pedido(id).value("VALORACRESCIMO").toDouble()) >= Money());
        QCOMPARE(total(id), Money());
    }

    // Four cases: closing from the title bar or with Esc, each answered to leave (Ok) or to stay
    // (Cancel).
    void fecharSemItens_data()
    {
        QTest::addColumn<bool>("porEsc");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("title bar, leave") << false << int(Prompt::Ok) << true;
        QTest::newRow("title bar, stay") << false << int(Prompt::Cancel) << false;
        QTest::newRow("Esc, leave") << true << int(Prompt::Ok) << true;
        QTest::newRow("Esc, stay") << true << int(Prompt::Cancel) << false;
    }
    void fecharSemItens()
    {
        QFETCH(bool, porEsc);
        QFETCH(int, resposta);
        QFETCH(bool, fecha);
        TTelaVendaDireta tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.AbrirPedidoClick();
        QVERIFY(tela.haVenda());
        env->prompt.shown.clear();
        // Two answers are queued so that a second question would not hang the test; the texts
        // comparison then shows only one was asked.
        env->prompt.answers << Prompt::Button(resposta) << Prompt::Button(resposta);
        if (porEsc)
            QTest::keyClick(&tela, Qt::Key_Escape);
        else
            tela.close();
        QCOMPARE(env->prompt.texts(),
                 QStringList{"Não existem itens cadastrados para este pedido.\rCaso não o utilize, APAGUE o pedido."});
        // The window is hidden only when the answer was to leave.
        QCOMPARE(!tela.isVisible(), fecha);
        env->prompt.answers.clear();
        // A final Ok lets the teardown close() finish if the window stayed open.
        env->prompt.answers << Prompt::Ok;
        tela.close();
    }

    // Each row gives a starting widget, the objects Tab must reach in order, and optionally text
    // typed after one Tab together with the text expected in the widget reached.
    void tabulacao_data()
    {
        QTest::addColumn<QString>("de");           // empty: from the window itself
        QTest::addColumn<QStringList>("proximos");
        QTest::addColumn<QString>("digitado");     // typed after one Tab; empty: none
        QTest::addColumn<QString>("texto");
        QTest::newRow("the item entry first")
            << "" << QStringList{"campoCodigo", "rseQuantidade", "ceValor", "bbIncluirItem", "rdbgItensPedido", "ddePedido"}
            << "" << "";
        QTest::newRow("the sale's data, then its totals")
            << "dbeFormaPagamento"
            << QStringList{"dbeCliente", "dbeCPFCNPJ", "rdcbxAtendente", "botaoAtendente", "dcheckRecebido", "dbeValorVenda",
                           "bbCalcularItens", "dbeAcrescimo", "dbeDesconto", "dbeValorTotal", "botaoTotalPedido", "bbReceber"}
            << "" << "";
        QTest::newRow("buyer, then document")
            << "dbeCliente" << QStringList{"dbeCPFCNPJ"} << "123.456.789-09" << "123.456.789-09";
        QTest::newRow("the sale commands, then the bottom bar")
            << "bbReceber"
            << QStringList{"rbbImprimir", "bbTicket", "botaoEstornar", "btnInserir", "btnExcluir", "navPrimeiro", "navAnterior",
                           "navProximo", "navUltimo", "btnFechar", "campoCodigo"}
            << "" << "";
    }
    void tabulacao()
    {
        QFETCH(QString, de);
        QFETCH(QStringList, proximos);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        TTelaVendaDireta tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.AbrirPedidoClick();
        conferirTab(&tela, de, proximos, digitado, texto);
        // Tabbing through sale fields can leave the sale in edit; cancelling keeps that unsaved
        // edit from outliving the test.
        if (dm().tbPedidoAvulso->isEditing())
            dm().tbPedidoAvulso->cancel();
        tela.hide();
    }

    // The counter translates itself when shown, captions without names of their own included.
    void traduzidaAoMostrar()
    {
        // The loaded strings include captions of labels attached to edit fields, which have no
        // object names of their own.
        QVERIFY(carregarIdioma("[TelaVendaDireta]\nTelaVendaDireta.Caption=Counter sale\n"
                               "TelaVendaDireta.lbTitulo.Caption=Counter\n"
                               "TelaVendaDireta.campoCodigo.EditLabel.Caption=Code or barcode\n"
                               "TelaVendaDireta.dbtValorPago.EditLabel.Caption=Paid\n"
                               "TelaVendaDireta.bbReceber.Caption=Receive\n"));
        TTelaVendaDireta tela;
        // Before the window is shown, the title is still the untranslated one.
        QCOMPARE(tela.windowTitle(), QString("Cadastro de Pedido Avulso"));
        tela.show();
        // The language is unloaded before the checks, so the translated texts must have been
        // applied when the window was shown, not looked up later.
        descarregarIdioma();
        QCOMPARE(tela.windowTitle(), QString("Counter sale"));
        QStringList textos;
        for (QLabel *l : tela.findChildren<QLabel *>())
            textos << l->text();
        for (const char *t : {"Counter", "Code or barcode", "Paid"})
            QVERIFY2(textos.contains(t), t);
        QCOMPARE(tela.bbReceber->text(), QString("Receive"));
        tela.hide();
    }

    // Code, Enter, quantity, Enter: the item is in and the code box waits for
    // the next. The quantity is read by the one entry: the keypad's point is a
    // comma, and zero, letters and an ambiguous point are refused naming it.
    void enterNaQuantidadeIncluiItem_data()
    {
        // The product costs 5,00, so the totals are 3 × 5 = 1500, 1.5 × 5 = 750 and 0.25 × 5 = 125
        // cents; in refused rows the quantity and total columns go unused.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("quantidade");   // 0: refused
        QTest::addColumn<qint64>("totalCentavos");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("whole") << "3" << 3.0 << qint64(1500) << "";
        QTest::newRow("keypad point") << "1.5" << 1.5 << qint64(750) << "";
        QTest::newRow("comma") << "1,5" << 1.5 << qint64(750) << "";
        QTest::newRow("a quarter") << "0.25" << 0.25 << qint64(125) << "";
        QTest::newRow("zero") << "0" << 0.0 << qint64(0)
                              << "Quantidade inválida em \"Quantidade\": 0\rA quantidade deve ser maior que zero.";
        QTest::newRow("exponent") << "1e3" << 0.0 << qint64(0)
                                  << "Quantidade inválida em \"Quantidade\": 1e3\rDigite a quantidade no formato 1.234,5.";
        QTest::newRow("point, three digits") << "2.000" << 0.0 << qint64(0)
                                             << "Quantidade inválida em \"Quantidade\": 2.000\rNuma quantidade, digite os milhares "
                                                "sem ponto (2000) e os decimais com vírgula (2,5).";
    }
    void enterNaQuantidadeIncluiItem()
    {
        QFETCH(QString, digitado);
        QFETCH(double, quantidade);
        QFETCH(qint64, totalCentavos);
        QFETCH(QString, recusa);
        const int p = novoProduto("XER", true, 20, 0, 5);
        TTelaVendaDireta tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.AbrirPedidoClick();
        const int id = vendaAtual();
        tela.campoCodigo->setFocus();
        QTest::keyClicks(tela.campoCodigo, "XER");
        // Enter in the code box must move focus to the quantity.
        QTest::keyClick(tela.campoCodigo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), tela.rseQuantidade);
        tela.rseQuantidade->selectAll();
        QTest::keyClicks(tela.rseQuantidade, digitado);
        QTest::keyClick(tela.rseQuantidade, Qt::Key_Return);
        // On success there is one item with the parsed quantity and stock 20 − quantity; the code
        // box is cleared and focused again, and the quantity is reset to 1,00.
        if (recusa.isEmpty()) {
            QCOMPARE(dm().tbItemAvulso->recordCount(), 1);
            QCOMPARE(dm().tbItemAvulso->fieldByName("QUANTIDADE")->asFloat(), quantidade);
            QCOMPARE(estoque(p), 20.0 - quantidade);
            QCOMPARE(total(id), Money::fromCents(totalCentavos));
            QVERIFY(tela.campoCodigo->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), tela.campoCodigo);
            QCOMPARE(tela.rseQuantidade->valor(), Money::fromCents(100));
        } else {
            // On refusal the message names the field and the text typed; no item or stock change
            // is made, and focus stays on the quantity for correction.
            QCOMPARE(env->prompt.lastText(), recusa);
            QCOMPARE(dm().tbItemAvulso->recordCount(), 0);
            QCOMPARE(estoque(p), 20.0);
            QCOMPARE(QApplication::focusWidget(), tela.rseQuantidade);
        }
        tela.hide();
    }

    // A product registered at another workstation after the list was read is
    // found by its code, without restarting.
    void produtoDeOutraEstacao()
    {
        TTelaVendaDireta tela;
        tela.AbrirPedidoClick();
        const int id = vendaAtual();
        // The product list is already open before the new product is inserted from elsewhere, so
        // finding it shows that the lookup does not rely on the list as first read.
        QVERIFY(dm().tbEstoque->active());
        novoProdutoEmOutraEstacao("NOVO", 3);
        tela.campoCodigo->setText("NOVO");
        tela.campoCodigoEnter();
        QCOMPARE(tela.ceValor->text(), QString("3,00"));
        tela.IncluirItemClick();
        QCOMPARE(dm().tbItemAvulso->recordCount(), 1);
        QCOMPARE(total(id), Money::fromCents(300));
    }

    // A discount beyond the items plus the addition would save a negative
    // total: refused naming the field, the sale keeps its total.
    void descontoAlemDoValor()
    {
        // Three units at 2,50 make 7,50. A discount of 10,00 would save 7,50 − 10,00 = −2,50, so
        // totalling aborts with the field named.
        novoProduto("XER", false, 0, 0, 2.5);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = vendaAtual();
        QVERIFY(VendaDireta::IncluirItem(dm(), true, "XER", 3, Money::fromCents(250)));
        QCOMPARE(total(id), Money::fromCents(750));
        DataSet *v = dm().tbPedidoAvulso;
        v->edit();
        v->fieldByName("VALORDESCONTO")->setValue(10.0);
        QVERIFY_THROWS_EXCEPTION(OperationAborted, VendaDireta::TotalizarVenda(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Valor inválido em \"Desconto\": R$ 10,00\rO desconto não pode ser maior que "
                                                 "o valor dos itens mais o acréscimo (R$ 7,50)."));
        // After cancel the stored total is still 7,50; a discount equal to the whole 7,50 is
        // accepted and gives a total of 0.
        v->cancel();
        QCOMPARE(total(id), Money::fromCents(750));
        v->edit();
        v->fieldByName("VALORDESCONTO")->setValue(7.5);
        VendaDireta::TotalizarVenda(dm());
        QCOMPARE(total(id), Money());
    }

    void estoqueMinimo()
    {
        // Stock of 5 is below the minimum of 10, so adding asks whether to continue; answering No
        // refuses the item and leaves stock at 5.
        const int p = novoProduto("MIN", true, 5, 10, 1);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        env->prompt.answers = {Prompt::No};
        QVERIFY(!VendaDireta::IncluirItem(dm(), true, "MIN", 1, Money::fromCents(100)));
        QCOMPARE(env->prompt.lastText(), QString("Verifique seu estoque!\rEstoque atual:  5\rEstoque mínimo:  10\rDeseja continuar?"));
        QCOMPARE(estoque(p), 5.0);
        QCOMPARE(dm().tbItemAvulso->recordCount(), 0);
    }
};

QTEST_MAIN(TestVendaDireta)
#include "tst_vendadireta.moc"

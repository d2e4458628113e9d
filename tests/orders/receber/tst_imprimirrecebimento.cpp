// The receiving window's "Imprimir" (F9): after confirming, in every mode, the
// receipt of what was just received in the configured format; before, the
// question for an unreceived order and its audit record.
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/pedidofixture.h"
#include "orders/pedido/regraspedido.h"
#include "orders/receber/recebimento.h"
#include "orders/receber/telareceber.h"
#include "orders/vendadireta/vendadireta.h"
#include "platform/report/reportpreview.h"
#include "printing/textmode/txtprint_preview.h"
#include "printing/textmode/txtprinter.h"
#include "support/modalscript.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace Recebimento;

class TestImprimirRecebimento : public QObject, PedidoFixture
{
    Q_OBJECT

    // What the preview of the printout showed.
    struct Impresso
    {
        int janelas = 0;
        QStringList pedido;        // the order number cells (two-copy receipt)
        QStringList valorPago;     // the received value cells (two-copy receipt)
        QStringList textosCupom;   // every text of a roll coupon
    };

    int pedidoParcelado(double total, int n)
    {
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        itensNoValor(total);
        alterarPedido({{"QUANTPARCELAS", n}, {"DATACOBRANCA", QDate(2025, 1, 31)}});
        if (!Parcelas::GerarParcelas(dm()))
            qFatal("no instalments");
        return pedidoAtual();
    }
    int vendaAvulsa()
    {
        novoProduto("SRV", false, 0, 0, 12);
        if (!VendaDireta::AbrirVenda(dm()) || !VendaDireta::IncluirItem(dm(), true, "SRV", 1, Money::fromCents(1200)))
            qFatal("no counter sale");
        return dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger();
    }
    // The row the mode receives, made current (modes 30, 32) or found by number (31, 33).
    std::unique_ptr<TTelaReceber> abrirJanela(int modo, int &id)
    {
        const bool avulso = modo == ModoAvulso || modo == ModoAvulsoNumero;
        id = avulso ? vendaAvulsa() : pedidoParcelado(100, 1);
        std::unique_ptr<TTelaReceber> tela;
        if (modo == ModoParcela) {
            dm().tbPagto->first();
            tela = std::make_unique<TTelaReceber>(ModoParcela, nullptr, QVariantMap(), VerificarParcela(dm()));
        } else if (modo == ModoAvulso) {
            tela = std::make_unique<TTelaReceber>(ModoAvulso);
        } else {
            const std::optional<QVariantMap> o = LocalizarPedidoNumeroReceber(dm(), QString::number(id));
            if (!o)
                qFatal("not found by number");
            tela = std::make_unique<TTelaReceber>(Modo(modo), nullptr, *o);
        }
        if (tela->cbxFormaPagto->count() == 0)
            tela->cbxFormaPagto->addItems({"Dinheiro", "PIX"});
        tela->cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
        return tela;
    }
    // F9, with the preview that opens captured and closed.
    static Impresso imprimir(TTelaReceber &tela)
    {
        Impresso r;
        ModalScript script;
        script.steps << [&r](QWidget *w) {
            if (auto *p = qobject_cast<Report::ReportPreview *>(w)) {
                r.pedido = p->documento().texts("qdtPedido1");
                r.valorPago = p->documento().texts("qdtValorPago1");
            } else if (auto *c = qobject_cast<TFrmPreview *>(w)) {
                for (const auto &pagina : c->FTxtPrinter->Document().Pages)
                    for (const TWrittenText &t : pagina->WrittenText)
                        r.textosCupom << t.Text.trimmed();
            }
            static_cast<QDialog *>(w)->reject();
        };
        tela.ImprimirRecibo1->trigger();
        r.janelas = script.shown;
        return r;
    }
    int auditorias(const QString &acao, int id)
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS WHERE ACAO = ? AND ID = ?", {acao, id}).toInt();
    }

private slots:
    void init()
    {
        iniciar();
        GravarIni("zuv", "Config", "ImpressaoDireta", "");
        GravarIni("zuv", "Config", "FormatoRecibo", "");
        config("USARLOG", "False");
        dm().tbPedidoAvulso->close();
        dm().tbItemAvulso->close();
    }
    void cleanupTestCase() { encerrar(); }

    // Confirm, then F9: the number box is empty by then, the receipt is still
    // the one of what was received, and nothing is asked.
    void receberEImprimir_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("formato");
        for (const int modo : {int(ModoParcela), int(ModoPedidoNumero), int(ModoAvulso), int(ModoAvulsoNumero)}) {
            QTest::addRow("%d, two copies", modo) << modo << "Recibo Avulso";
            QTest::addRow("%d, roll coupon", modo) << modo << "Cupom/Bobina";
        }
    }
    void receberEImprimir()
    {
        QFETCH(int, modo);
        QFETCH(QString, formato);
        int id = 0;
        const auto tela = abrirJanela(modo, id);
        env->prompt.answers = {Prompt::No, Prompt::No};   // leave the order's status as it is
        tela->ConfirmarRecebimento1Click();
        QCOMPARE(tela->resultado().situacao, Situacao::Recebido);
        QCOMPARE(tela->edtNumero->text(), QString());
        env->prompt.shown.clear();
        env->prompt.answers.clear();
        GravarIni("zuv", "Config", "FormatoRecibo", formato);

        const Impresso r = imprimir(*tela);
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(r.janelas, 1);
        if (formato == "Cupom/Bobina") {
            QVERIFY2(r.textosCupom.contains(QString::number(id)), qPrintable(r.textosCupom.join('|')));
        } else {
            QCOMPARE(r.pedido, QStringList{QString::number(id)});
            // The instalment's (or the sale's) received value, after the receipt.
            const QString valor = modo == ModoAvulso || modo == ModoAvulsoNumero ? "12,00" : "100,00";
            QCOMPARE(r.valorPago.size(), 1);
            QVERIFY2(r.valorPago.first().endsWith(valor), qPrintable(r.valorPago.first()));
        }
    }

    // Not received: the question; No prints nothing and writes nothing, Yes is
    // audited once and prints.
    void naoRecebido_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("imprime");
        for (const int modo : {int(ModoParcela), int(ModoPedidoNumero), int(ModoAvulso), int(ModoAvulsoNumero)}) {
            QTest::addRow("%d, no", modo) << modo << false;
            QTest::addRow("%d, yes", modo) << modo << true;
        }
    }
    void naoRecebido()
    {
        QFETCH(int, modo);
        QFETCH(bool, imprime);
        config("USARLOG", "True");
        nivel(5);
        int id = 0;
        const auto tela = abrirJanela(modo, id);
        env->prompt.shown.clear();
        env->prompt.answers = {imprime ? Prompt::Yes : Prompt::No};
        const Impresso r = imprimir(*tela);
        QCOMPARE(env->prompt.texts(), QStringList{"O pedido não foi recebido!\rDeseja imprimir o comprovante?"});
        QCOMPARE(r.janelas, imprime ? 1 : 0);
        QCOMPARE(auditorias("imp.s/rec", id), imprime ? 1 : 0);
        if (imprime)
            QCOMPARE(r.pedido, QStringList{QString::number(id)});
    }

    // One instalment of two received: its receipt prints without the question,
    // though the order itself stays open.
    void parcelaDeDuas()
    {
        pedidoParcelado(100, 2);
        dm().tbPagto->first();
        TTelaReceber tela(ModoParcela, nullptr, {}, VerificarParcela(dm()));
        if (tela.cbxFormaPagto->count() == 0)
            tela.cbxFormaPagto->addItems({"Dinheiro"});
        tela.cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
        tela.ConfirmarRecebimento1Click();
        QCOMPARE(tela.resultado().situacao, Situacao::Recebido);
        QVERIFY(!tela.resultado().pedidoRecebido);
        env->prompt.shown.clear();
        const Impresso r = imprimir(tela);
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(r.janelas, 1);
        QVERIFY2(r.valorPago.value(0).endsWith("50,00"), qPrintable(r.valorPago.value(0)));
    }

    // A zero-value order received by number: recorded, not posted, and said so.
    void porNumeroZerado_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("order") << int(ModoPedidoNumero);
        QTest::newRow("counter sale") << int(ModoAvulsoNumero);
    }
    void porNumeroZerado()
    {
        QFETCH(int, modo);
        const bool avulso = modo == ModoAvulsoNumero;
        const int id = avulso ? vendaAvulsa() : pedidoParcelado(100, 1);
        Sql::exec(db(), "UPDATE PEDIDOS SET VALORTOTAL = 0, VALORPEDIDO = 0 WHERE IDPEDIDO = ?", {id});
        // Its instalments follow: by number they must add up to the total.
        Sql::exec(db(), "UPDATE PAGTOS SET VALOR = 0, VALORTOTAL = 0 WHERE IDPEDIDO = ?", {id});
        env->prompt.answers = {Prompt::Yes};   // "Valor Total do pedido INVÁLIDO ou ZERADO"
        const std::optional<QVariantMap> o = LocalizarPedidoNumeroReceber(dm(), QString::number(id));
        QVERIFY(o);
        TTelaReceber tela(Modo(modo), nullptr, *o);
        if (tela.cbxFormaPagto->count() == 0)
            tela.cbxFormaPagto->addItems({"Dinheiro"});
        tela.cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
        env->prompt.shown.clear();
        env->prompt.answers = {Prompt::No};   // finalise (order only)
        tela.ConfirmarRecebimento1Click();
        QCOMPARE(env->prompt.lastText(), QString("O valor da parcela está ZERADO!\rCorrija o valor para efetuar o lançamento."));
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(), 0);
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("True"));
        QVERIFY(!tela.bbConfirmar->isEnabled());
    }
};

QTEST_MAIN(TestImprimirRecebimento)
#include "tst_imprimirrecebimento.moc"

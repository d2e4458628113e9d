// Every window that binds check boxes (and those with data sources of their
// own), opened on a record whose yes/no fields are set (a received sale, a
// received instalment, a paid payslip...), then closed and freed, or freed
// while shown: nothing of the data source reaches the controls torn down with it.
#include "admin/auditoria/telalistaauditoria.h"
#include "core/security/telaconfigsenhas.h"
#include "core/settings/telaconfig.h"
#include "core/util/sharedparams.h"
#include "orders/agenda/telaagenda.h"
#include "orders/caixa/telacaixa.h"
#include "orders/listapagamentos/telalistapagamentos.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "orders/localizarpedido/telalocalizarpedido.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/pedidofixture.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/pedido/telapedido.h"
#include "orders/produtos/telalistaprodutos.h"
#include "orders/receber/recebimento.h"
#include "orders/vendadireta/telavendadireta.h"
#include "orders/vendadireta/vendadireta.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "printing/telaimprimir.h"
#include "registers/cliente/telacadastro.h"
#include "registers/estoque/telaestoque.h"
#include "registers/folhapagamento/telafolhapagamento.h"
#include "registers/funcionario/telafuncionario.h"
#include "registers/listaclientes/telalistaclientes.h"
#include "support/arquivosomenteleitura.h"
#include "support/processofilho.h"

#include <QCheckBox>
#include <QDir>

#include <QPointer>
#include <QTest>

using namespace Recebimento;

// Each private slot is run by Qt Test; init and cleanup wrap every data row, so the globals
// TipoPedidoAtual and ModoTela and the settings USARLOG and CEPONLINE start each row reset.
class TestFecharJanelas : public QObject, PedidoFixture
{
    Q_OBJECT

    void receber(Modo modo, int id, Money valor)
    {
        // Setting pago equal to devido settles the whole amount; any outcome other than Recebido
        // ends the whole run through qFatal rather than failing one row.
        Entrada e;
        e.modo = modo;
        e.id = id;
        e.pago = e.devido = valor;
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        if (Receber(db(), e, QString()).situacao != Situacao::Recebido)
            qFatal("not received");
    }
    // An order billed, picked up at the shop, with its one instalment received.
    void pedidoRecebido()
    {
        // One item for 100.0, one instalment (QUANTPARCELAS 1), billed and picked up at the shop;
        // GerarParcelas then leaves that instalment as the current tbPagto row.
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        itensNoValor(100.0);
        alterarPedido({{"QUANTPARCELAS", 1}, {"FATURADO", "True"},
                       {"RETIRAR", "True"}, {"DATACOBRANCA", QDate::currentDate()}});
        if (!Parcelas::GerarParcelas(dm()))
            qFatal("no instalments");
        // 10000 cents is 100.00, the full value of the single instalment, so it reads as received.
        receber(ModoParcela, dm().tbPagto->fieldByName("IDPAGTO")->asInteger(), Money::fromCents(10000));
        // Receber writes to the database, so both data sets are reloaded for the window to bind to
        // the received state.
        for (DataSet *ds : {dm().tbPedido, dm().tbPagto})
            ds->refresh();
    }
    // Makes the row ready and answers the window, its check box that must show ticked.
    QDialog *preparar(const QString &janela, QString &caixa)
    {
        // Each branch sets its yes/no field to 'True' with SQL, reloads the data set the window
        // binds to, and names in caixa the check box that must show ticked; any name not matched
        // reaches the settings-password window at the end.
        if (janela == "venda direta") {
            novoProduto("SRV", false, 0, 0, 12);
            if (!VendaDireta::AbrirVenda(dm()) || !VendaDireta::IncluirItem(dm(), true, "SRV", 1, Money::fromCents(1200)))
                qFatal("no counter sale");
            const int id = dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger();
            receber(ModoAvulso, id, Money::fromCents(1200));
            dm().tbPedidoAvulso->refresh();
            caixa = "dcheckRecebido";
            return new TTelaVendaDireta;
        }
        if (janela == "pedido") {
            pedidoRecebido();
            caixa = "edcbRetirada";
            return new TTelaPedido;
        }
        if (janela == "item") {
            pedidoRecebido();
            novoItem("XER", 2, 0.5);
            // No WHERE clause, so FRENTE and VERSO become true on every item row, including the
            // one just added.
            Sql::exec(db(), "UPDATE ITENSPEDIDO SET FRENTE = 'True', VERSO = 'True'");
            dm().tbItem->refresh();
            caixa = "EvDBCheckBox1";
            return new TTelaAlteraItem;
        }
        if (janela == "produtos") {
            abrirCliente(novoCliente());
            if (!RegrasPedido::NovoPedido(dm()))
                qFatal("no order");
            novoProduto("FV", true);
            Sql::exec(db(), "UPDATE ESTOQUE SET FRENTE = 'True', VERSO = 'True'");
            dm().tbEstoque->refresh();
            dm().tbEstoque->first();
            // Reset to 0 by both init and cleanup, so this value holds only for this row.
            TipoPedidoAtual = 1;
            caixa = "dcbFrente";
            return new TTelaListaProdutos;
        }
        if (janela == "estoque") {
            novoProduto("BX", true);
            Sql::exec(db(), "UPDATE ESTOQUE SET FRENTE = 'True'");
            dm().tbEstoque->refresh();
            dm().tbEstoque->first();
            caixa = "EvDBCheckBox1";
            return new TTelaEstoque;
        }
        if (janela == "cliente") {
            const int id = novoCliente();
            Sql::exec(db(), "UPDATE CADASTRO SET ENVIAREMAIL = 'True' WHERE IDCADASTRO = ?", {id});
            abrirCliente(id);
            caixa = "dcheckEnviarEmail";
            return new TTelaCadastro;
        }
        // Both windows share one employee (id 7) and one payslip (id 1) marked as entered in the
        // till; init empties these tables first, so the fixed ids never collide between rows.
        if (janela == "folha" || janela == "funcionario") {
            Sql::exec(db(), "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO, APELIDO) VALUES (7, 'Ana Souza', 'Ana')");
            Sql::exec(db(), "INSERT INTO FOLHAPAG (IDFOLHAPAG, IDFUNCIONARIO, COMPETENCIA, TIPOPAGTO, VLRSALARIOBASE, "
                            "LANCADOCAIXA) VALUES (1, 7, 'Março/2025', 'Mensal', 2500, 'True')");
            dm().tbFuncionario->open();
            dm().tbFolhaPagto->open();
            if (janela == "folha") {
                caixa = "dcheckLancado";
                return new TTelaFolhaPagamento;
            }
            // An empty caixa skips the tick check, so this window is only opened and freed.
            caixa.clear();
            return new TTelaFuncionario;
        }
        if (janela == "configuração") {
            // cleanup sets CEPONLINE and USARLOG back to False after every row.
            config("CEPONLINE", "True");
            caixa = "dcbCEPOnline";
            return new TTelaConfig;
        }
        config("USARLOG", "True");
        caixa = "cbUsarLog";
        return new TTelaConfigSenhas;
    }

private slots:
    void init()
    {
        iniciar();
        // Clears the tables that the folha branch fills with fixed ids, and closes the data sets
        // that some branches open, so no row sees another's rows.
        for (const char *t : {"FOLHAPAG", "FUNCIONARIOS"})
            Sql::exec(db(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (DataSet *ds : {dm().tbPedidoAvulso, dm().tbItemAvulso, dm().tbFuncionario, dm().tbFolhaPagto})
            ds->close();
        TipoPedidoAtual = 0;
        ModoTela = 0;
    }
    void cleanup()
    {
        config("USARLOG", "False");
        config("CEPONLINE", "False");
        TipoPedidoAtual = 0;
    }
    void cleanupTestCase() { encerrar(); }

    void fechar_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("como");
        // Ten windows times three ways gives 30 rows, named like "pedido, closed".
        for (const char *j : {"venda direta", "pedido", "item", "produtos", "estoque", "cliente", "folha", "funcionario",
                              "configuração", "senhas"})
            for (const char *c : {"closed", "freed while shown", "never shown"})
                QTest::addRow("%s, %s", j, c) << QString::fromUtf8(j) << QString(c);
    }
    void fechar()
    {
        QFETCH(QString, janela);
        QFETCH(QString, como);
        QString caixa;
        // A QPointer turns null once the window is destroyed, which is what the last check relies
        // on.
        QPointer<QDialog> tela = preparar(janela, caixa);
        if (!caixa.isEmpty()) {
            auto *b = tela->findChild<DbCheckBox *>(caixa);
            QVERIFY2(b, qPrintable(caixa));
            // Checked before any show, proving the binding already read the true field from the
            // row.
            QVERIFY2(b->isChecked(), qPrintable(caixa));
        }
        // "never shown" skips this, so the window is freed without ever being displayed.
        if (como != "never shown") {
            tela->show();
            QVERIFY(QTest::qWaitForWindowExposed(tela));
        }
        if (como == "closed") {
            // Whatever a window asks before closing is answered with its default.
            for (DataSet *ds : dm().dataSets())
                if (ds->active() && ds->isEditing())
                    ds->cancel();
            // Checking visibility after close proves the window did not refuse to close.
            tela->close();
            QVERIFY(!tela->isVisible());
        }
        // For "freed while shown" the window is still visible here, so deletion tears down a live
        // window.
        delete tela;
        // Lets events queued during teardown run before the pointer is checked.
        QCoreApplication::processEvents();
        // A null pointer confirms the window object was actually destroyed.
        QVERIFY(!tela);
    }

    // A settings file that cannot be written never holds a window open: what the
    // window keeps there as it closes is told as not written, once, and it closes.
    // Each in a process of its own, where a fault would end it.
    void fecharComIniSomenteLeitura_data()
    {
        QTest::addColumn<QString>("janela");
        for (const char *j : {"lista de pedidos", "lista de pagamentos", "lista de clientes", "agenda",
                              "localizar pedido", "opções de impressão", "caixa", "auditoria"})
            QTest::newRow(j) << QString::fromUtf8(j);
    }
    void fecharComIniSomenteLeitura()
    {
        QFETCH(QString, janela);
        // When this returns false the row ends here; the rest of the body runs only where it
        // returns true.
        if (!ContinuarNoFilho())
            return;
        // The unique_ptr frees the window when the row ends, also after QSKIP or a failed check
        // returns early.
        std::unique_ptr<QDialog> tela;
        if (janela == "lista de pedidos")
            tela = std::make_unique<TTelaListaPedidos>();
        else if (janela == "lista de pagamentos")
            tela = std::make_unique<TTelaListaPagamentos>();
        else if (janela == "lista de clientes")
            tela = std::make_unique<TTelaListaClientes>();
        else if (janela == "agenda")
            tela = std::make_unique<TTelaAgenda>();
        else if (janela == "localizar pedido")
            tela = std::make_unique<TTelaLocalizarPedido>();
        else if (janela == "caixa")
            tela = std::make_unique<TTelaCaixa>();
        else if (janela == "auditoria")
            tela = std::make_unique<TTelaListaAuditoria>();
        else
            tela = std::make_unique<TTelaImprimir>();
        tela->show();
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
        // qobject_cast yields null for any other window type, so each of these two blocks touches
        // only its own window.
        if (auto *imprimir = qobject_cast<TTelaImprimir *>(tela.get()))
            imprimir->opcao(2)->setChecked(true);
        if (auto *auditoria = qobject_cast<TTelaListaAuditoria *>(tela.get()))
            auditoria->cbPeriodo->setChecked(true);   // the period is kept only when one is set
        // Emptied after the window opened, so only messages raised while closing are compared.
        env->prompt.shown.clear();
        // The file is made read-only only after the window has opened, so opening reads settings
        // normally; if that cannot be done, the row is skipped with the reason given.
        ArquivoSomenteLeitura ini(CaminhoIni("zuv"));
        if (!ini.ok())
            QSKIP(qPrintable(ini.erro()));
        tela->close();
        QVERIFY(!tela->isVisible());
        // A list of exactly one text proves the write failure is told once, with the path in
        // native separators.
        QCOMPARE(env->prompt.texts(),
                 QStringList{QString::fromUtf8("Erro: Não foi possível gravar o arquivo %1: o disco ou a pasta só permite leitura")
                                 .arg(QDir::toNativeSeparators(CaminhoIni("zuv")))});
    }
};

// Expands to a main that creates the application and runs the test object; the moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFecharJanelas)
#include "tst_fecharjanelas.moc"

/*
 * Tests that the main window's list, agenda and report commands open the right window. Each test
 * builds a TTelaPrincipal and triggers an action or clicks a button inside janelas(). janelas()
 * queues steps on a ModalScript that record the class of each modal window and close it. The data
 * module is created once, installed as the global dmZUV, and given customer 41. init() closes
 * qryCadastro so that no customer stays selected between rows. Rows that need a customer select it
 * by name first.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "orders/pendencias/painelpendencias.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "orders/pedido/telapedido.h"
#include "registers/cliente/painelclientes.h"
#include "registers/cliente/telacadastro.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/testdb.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The main window's commands of the lists, the agenda and the reports are
// usable and each opens its own window first.
class TestTelaPrincipalListas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Collects the messages the commands show; failures print its texts, and init() clears what it
    // has shown.
    std::unique_ptr<FakePrompt> m_prompt;
    // Owns the data module that the global dmZUV points to for the whole case; cleanupTestCase
    // clears the global before freeing it.
    std::unique_ptr<TdmZUV> m_dm;

    // The class of each modal window shown while `f` runs; every one is closed.
    static QStringList janelas(const std::function<void()> &f)
    {
        QStringList vistas;
        ModalScript script;
        // Three identical steps are queued, one for each modal window a command may open in a row,
        // such as a picker followed by its report.
        for (int i = 0; i < 3; ++i)
            script.steps << [&vistas](QWidget *w) {
                vistas << w->metaObject()->className();
                // Closing the window ends its modal run, so the trigger inside f can return and
                // the next step can take the next window.
                w->close();
            };
        // The script must still be alive while f runs, so f is called inside this scope and not
        // after it.
        f();
        return vistas;
    }

private slots:
    void initTestCase()
    {
        // The network settings are written and dmZUV is set before DataModuleCreate runs, so code
        // reached during creation finds both.
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        dmZUV = m_dm.get();
        m_dm->DataModuleCreate();
        // Customer 41 is inserted once for the whole case; the rows marked cliente and the
        // order-window test select or open it.
        Sql::exec(m_dm->zcFirebird(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (41, 'Maria Teste')");
    }
    void cleanupTestCase()
    {
        dmZUV = nullptr;
        m_dm.reset();
    }
    void init()
    {
        // Closing qryCadastro drops any customer selected by an earlier row, so rows with cliente
        // false run with none selected.
        RestaurarParametrosCompartilhados();
        m_dm->qryCadastro->close();
        m_prompt->shown.clear();
    }

    void abre_data()
    {
        // Columns: the action's object name, whether a customer must be selected first, and the
        // class of the first window expected.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("cliente");
        QTest::addColumn<QString>("janela");
        QTest::newRow("clientes") << "acListaClientes" << false << "TTelaListaClientes";
        QTest::newRow("cadastros listagem") << "Cadastros_Clientes_Listagem" << false << "TTelaListaClientes";
        QTest::newRow("etiquetas listagem") << "Impressos_Etiquetas_Listagem" << false << "TTelaListaClientes";
        QTest::newRow("relatório de clientes") << "Relatorios_Clientes_Listagem" << false << "TTelaListaClientes";
        QTest::newRow("histórico") << "Cadastros_Clientes_Historico" << true << "TTelaListaPedidos";
        QTest::newRow("pedidos") << "acListaPedidos" << false << "TTelaListaPedidos";
        QTest::newRow("lista de pedidos") << "Atendimento_ListaDePedidos" << false << "TTelaListaPedidos";
        QTest::newRow("agenda") << "Atendimento_Agenda" << false << "TTelaAgenda";
        QTest::newRow("não recebidos") << "Financeiro_PedidosNaoRecebidos" << false << "TTelaListaPedidos";
        QTest::newRow("aniversariantes") << "Relatorios_Aniversariantes" << false << "TTelaPeriodo";
        // The charts command opens a TPickDialog first, not the chart itself.
        QTest::newRow("gráficos") << "Relatorios_GraficosEstatisticas" << false << "TPickDialog";
        QTest::newRow("todos") << "Relatorios_Pedidos_Todos" << false << "TTelaPeriodo";
        QTest::newRow("a receber") << "Relatorios_Pedidos_AReceber" << false << "TTelaPeriodo";
        QTest::newRow("orçamentos") << "Relatorios_Pedidos_Orcamentos" << false << "TTelaPeriodo";
        QTest::newRow("avulsos") << "Relatorios_Pedidos_Avulsos" << false << "TTelaPeriodo";
        QTest::newRow("em processamento") << "Relatorios_Pedidos_EmProcessamento" << false << "TTelaPeriodo";
        QTest::newRow("por atendente") << "Relatorios_Pedidos_PorAtendenteVendedor" << false << "TTelaSelecionaTabela";
        QTest::newRow("cliente normais") << "Relatorios_Pedidos_ClienteSelecionado_Normais" << true << "TTelaPeriodo";
        QTest::newRow("cliente avulsos") << "Relatorios_Pedidos_ClienteSelecionado_Avulsos" << true << "TTelaPeriodo";
    }
    void abre()
    {
        QFETCH(QString, comando);
        QFETCH(bool, cliente);
        QFETCH(QString, janela);
        TTelaPrincipal tela;
        if (cliente)
            QVERIFY(m_dm->PesquisarCliente("NOME", "Maria Teste", 0));
        QAction *a = tela.acao(comando);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        // Only the first window's class is compared; any later window in the chain is closed by
        // the script without a check.
        const QStringList vistas = janelas([a] { a->trigger(); });
        // If no window appeared, the failure message lists the prompt texts, which tell why the
        // command stopped.
        QVERIFY2(!vistas.isEmpty(), qPrintable(m_prompt->texts().join('|')));
        QCOMPARE(vistas.first(), janela);
    }

    void semClienteSelecionado_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("histórico") << "Cadastros_Clientes_Historico" << "Selecione um cliente para visualizar a lista de pedidos!";
        QTest::newRow("relatório") << "Relatorios_Pedidos_ClienteSelecionado_Normais"
                                   << "Selecione um cliente para visualizar o relatório!";
    }
    void semClienteSelecionado()
    {
        QFETCH(QString, comando);
        QFETCH(QString, aviso);
        TTelaPrincipal tela;
        // No customer is selected here, so the command must show only its warning and open no
        // window.
        const QStringList vistas = janelas([&] { tela.acao(comando)->trigger(); });
        QVERIFY(vistas.isEmpty());
        QCOMPARE(m_prompt->texts(), QStringList{aviso});
    }

    // From the order window: the customer's name opens the record alone, the
    // order count the history without "Abrir".
    void daTelaDoPedido()
    {
        TTelaPrincipal tela;
        // Opens the record of customer 41, the one inserted in initTestCase.
        PainelClientes::AbrirCadastroCliente(41);
        TTelaPedido pedido;
        bool restrito = false;
        ModalScript script;
        // First window: the customer record, opened with OrigemChamada 10 and its insert, delete,
        // orders, print and config controls disabled.
        script.steps << [&restrito](QWidget *w) {
            auto *c = qobject_cast<TTelaCadastro *>(w);
            restrito = c && OrigemChamada == 10 && !c->bbInserir->isEnabled() && !c->bbExcluir->isEnabled()
                       && !c->botaoPedidos->isEnabled() && !c->botaoImprimir->isEnabled() && !c->sbConfig->isEnabled();
            w->close();
        };
        bool semAbrir = false;
        // Second window: the order list in history mode, with the "Abrir" button hidden.
        script.steps << [&semAbrir](QWidget *w) {
            auto *l = qobject_cast<TTelaListaPedidos *>(w);
            semAbrir = l && l->modo() == TTelaListaPedidos::Modo::Historico && !l->bbAbrir->isVisible();
            w->close();
        };
        // The clicks run in the same order as the queued steps, so each step sees the window it
        // checks.
        pedido.dbtClienteClick();
        pedido.dslPedidos1Click();
        QCOMPARE(script.shown, 2);
        QVERIFY(restrito);
        QVERIFY(semAbrir);
        // After both windows close, OrigemChamada must be back at 0 so later commands do not
        // inherit the order window's origin.
        QCOMPARE(OrigemChamada, 0);
    }

    void botoes()
    {
        TTelaPrincipal tela;
        // The toolbar buttons and the calendar button of the pending panel are enabled before any
        // opener is registered.
        QVERIFY(tela.sbClientes->isEnabled());
        QVERIFY(tela.sbPedidos->isEnabled());
        QVERIFY(tela.painelPendencias->bbCalendario->isEnabled());
        QCOMPARE(janelas([&] { tela.sbPedidos->click(); }).value(0), QString("TTelaListaPedidos"));
        QCOMPARE(janelas([&] { tela.painelPendencias->bbCalendario->click(); }).value(0), QString("TTelaAgenda"));
    }
};

QTEST_MAIN(TestTelaPrincipalListas)
#include "tst_telaprincipal_listas.moc"

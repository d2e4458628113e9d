#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "orders/listapedidos/consultapedidos.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "support/dmfixture.h"
#include "support/lojapequena.h"
#include "support/modalscript.h"
#include "printing/pdftexto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ConsultaPedidos;

// The order list over the small shop: the filters, the sum, the presets of
// its openers (unpaid orders, history, copy chooser) and its printout.
class TestListaPedidos : public QObject, LojaPequenaFixture
{
    Q_OBJECT

    static QList<int> ids(DataSet *q)
    {
        QList<int> l;
        if (!q->active())
            return l;
        for (q->first(); !q->eof(); q->next())
            l << q->fieldByName("IDPEDIDO")->asInteger();
        std::sort(l.begin(), l.end());
        return l;
    }
    QList<int> listar(const Filtro &f)
    {
        const ConsultaRelatorio c = Montar(f);
        DataSet *q = dmZUV->qryPedido;
        AbrirConsulta(*q, c);
        return ids(q);
    }

private slots:
    void initTestCase() { abrirLoja(); }
    void cleanupTestCase() { fecharLoja(); }
    void init()
    {
        esquecerMostrados();
        ModoTela = 0;
    }

    void filtros_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("periodo");
        QTest::addColumn<int>("recebido");   // -1 every order
        QTest::addColumn<QList<int>>("pedidos");
        QTest::newRow("todos com avulsos") << "TODOS" << "Todos" << false << -1 << QList<int>{10, 11, 12, 13, 14, 15};
        QTest::newRow("gráfica sem avulso") << "GRÁFICA" << "Todos" << false << -1 << QList<int>{10, 11, 12, 14, 15};
        QTest::newRow("avulsos") << "AVULSO" << "Todos" << false << -1 << QList<int>{13};
        QTest::newRow("orçamentos") << "ORÇAMENTO" << "Todos" << false << -1 << QList<int>{11};
        QTest::newRow("boletos") << "BOLETOS" << "Todos" << false << -1 << QList<int>{12};
        QTest::newRow("pendentes") << "TODOS" << "Pendente" << false << -1 << QList<int>{12};
        QTest::newRow("março") << "TODOS" << "Todos" << true << -1 << QList<int>{10, 11, 12, 13, 15};
        QTest::newRow("recebidos") << "TODOS" << "Todos" << false << 1 << QList<int>{12, 13};
        // None set counts as not received.
        QTest::newRow("não recebidos") << "TODOS" << "Todos" << false << 0 << QList<int>{10, 11, 14, 15};
        QTest::newRow("normais não recebidos de março") << "NORMAL" << "Todos" << true << 0 << QList<int>{10, 15};
        QTest::newRow("entrada de mês") << "MARÇO/2025" << "Todos" << false << -1 << QList<int>{15};
        QTest::newRow("tipo estranho") << "X' OR '1'='1" << "Todos" << false << -1 << QList<int>{};
    }
    void filtros()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, status);
        QFETCH(bool, periodo);
        QFETCH(int, recebido);
        QFETCH(QList<int>, pedidos);
        Filtro f;
        f.tipo = tipo;
        f.status = status;
        f.periodo = periodo;
        f.inicio = QDate(2025, 3, 1);
        f.fim = QDate(2025, 3, 31);
        if (recebido >= 0)
            f.recebido = recebido == 1;
        QCOMPARE(listar(f), pedidos);
    }

    void ordemSoDaLista()
    {
        Filtro f;
        f.ordem = "NOME";
        f.ascendente = true;
        QVERIFY(Montar(f).sql.endsWith("ORDER BY c.NOME ASC"));
        f.ordem = "NOME; DELETE FROM PEDIDOS";
        f.ascendente = false;
        QVERIFY(Montar(f).sql.endsWith("ORDER BY p.DATAPEDIDO DESC"));
    }

    void soma()
    {
        listar(Filtro());
        QCOMPARE(Somar(*dmZUV->qryPedido).toString(2), QString("465,60"));
    }

    void entradasDeMes()
    {
        const QStringList janeiro = OpcoesTipo(QDate(2025, 1, 15), false);
        QCOMPARE(janeiro.mid(janeiro.size() - 4),
                 (QStringList{"DEZEMBRO/2024", "JANEIRO/2025", "FEVEREIRO/2025", "MARÇO/2025"}));
        QVERIFY(janeiro.contains("AVULSO"));
        QVERIFY(!OpcoesTipo(QDate(2025, 1, 15), true).contains("AVULSO"));
    }

    void nomeECores()
    {
        QCOMPARE(NomeArquivo("Todos", QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9))), QString("zuv_pedidos_todos_05032025140709"));
        // Received wins over cancelled.
        QCOMPARE(CorLinha(2, "Cancelado", true), QColor(0xE6, 0xF0, 0xE6));
        QCOMPARE(CorLinha(2, "Pendente", false), QColor(0xFF, 0xE8, 0xE8));
        QCOMPARE(CorLinha(1, "Registrado", false), QColor(0xFF, 0xFA, 0xDF));
        QCOMPARE(CorLinha(2, "Registrado", false), QColor(Qt::white));
    }

    // The printout's subtitle carries the dates of the period edits, also when
    // the period box is unticked.
    void impressao()
    {
        GravarIni("zuv", "ListaPedidos", "PeriodoConsulta", "0");
        TTelaListaPedidos tela;
        QVERIFY(!dmZUV->qryPedido->active());
        QVERIFY(!tela.bbImprimir->isEnabled());
        tela.dataInicial->setDate(QDate(2025, 2, 1));
        tela.dataFinal->setDate(QDate(2025, 2, 28));
        tela.botaoFiltrarClick();
        QCOMPARE(tela.lbValorTotal->text(), QString("R$ 465,60"));
        tela.bbImprimirClick();
        QCOMPARE(m_mostrados.last().texts("qrlTipoRelatorio"), QStringList{"TODOS:  01/02/2025 - 28/02/2025"});
        tela.cbPeriodo->setChecked(true);
        tela.dataInicial->setDate(QDate(2025, 3, 1));
        tela.dataFinal->setDate(QDate(2025, 3, 31));
        tela.botaoFiltrarClick();
        QCOMPARE(tela.lbValorTotal->text(), QString("R$ 395,60"));
        tela.bbImprimirClick();
        const Report::Document &d = m_mostrados.last();
        QCOMPARE(d.texts("qrlTipoRelatorio"), QStringList{"TODOS:  01/03/2025 - 31/03/2025"});
        QCOMPARE(d.texts("qrxTotal"), QStringList{"R$ 395,60"});
        const QString texto = TextoDoPdf(d);
        QVERIFY2(texto.contains("RELATÓRIO DE PEDIDOS"), qPrintable(texto));
        QVERIFY(texto.contains("Carla & <Dias>"));
        tela.reject();
        QCOMPARE(LerIni("zuv", "ListaPedidos", "PeriodoConsulta"), QString("1"));
        QCOMPARE(LerIni("zuv", "ListaPedidos", "ConsultaInicio"), QString("01/03/2025"));
    }

    void listaVazia()
    {
        TTelaListaPedidos tela;
        tela.comboStatus->setCurrentText("Entregue");
        tela.botaoFiltrarClick();
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Não existem registros para a consulta!"});
        QVERIFY(!dmZUV->qryPedido->active());
        QVERIFY(!tela.bbExportar->isEnabled());
        tela.bbImprimirClick();
        QCOMPARE(m_amb->prompt.lastText(), QString("Não existem registros para impressão!"));
    }

    // Unpaid orders of the last four months: its own period, never stored.
    void naoRecebidos()
    {
        GravarIni("zuv", "ListaPedidos", "PeriodoConsulta", "0");
        Sql::exec(m_amb->dm.zcFirebird(), "UPDATE PEDIDOS SET DATAPEDIDO = CURRENT_DATE WHERE IDPEDIDO = 14");
        {
            TTelaListaPedidos tela(nullptr, TTelaListaPedidos::Modo::NaoRecebidos);
            QCOMPARE(tela.windowTitle(), QString("Pedidos NÃO RECEBIDOS (Últimos 4 Meses)"));
            QCOMPARE(tela.checkRecebido->checkState(), Qt::Unchecked);
            QVERIFY(tela.cbPeriodo->isChecked());
            const QDate antes = QDate::currentDate().addMonths(-4);
            QCOMPARE(tela.dataInicial->date(), QDate(antes.year(), antes.month(), 1));
            QCOMPARE(tela.dataFinal->date(), QDate::currentDate());
            QCOMPARE(ids(dmZUV->qryPedido), QList<int>{14});
        }
        QCOMPARE(LerIni("zuv", "ListaPedidos", "PeriodoConsulta"), QString("0"));
        Sql::exec(m_amb->dm.zcFirebird(), "UPDATE PEDIDOS SET DATAPEDIDO = '2025-04-02' WHERE IDPEDIDO = 14");
    }

    void historico()
    {
        PainelClientes::AbrirCadastroCliente(1);
        TTelaListaPedidos tela(nullptr, TTelaListaPedidos::Modo::Historico);
        QCOMPARE(tela.windowTitle(), QString("Histórico de pedidos do cliente"));
        QCOMPARE(tela.dcampoNomeCliente->text(), QString("Ana Souza"));
        QVERIFY(!tela.painelFiltro->isVisibleTo(&tela));
        QVERIFY(!tela.bbImprimir->isVisibleTo(&tela));
        QCOMPARE(tela.lbValorTotal->text(), QString("R$ 150,10"));
        QCOMPARE(tela.listagem(), dmZUV->tbPedido);
    }

    // "Copiar": the customer's other orders; the choice answers its id.
    void escolhaParaCopiar()
    {
        PainelClientes::AbrirCadastroCliente(1);
        QVERIFY(dmZUV->tbPedido->locate("IDPEDIDO", 10));
        ModalScript script;
        script.steps << [](QWidget *w) {
            auto *t = qobject_cast<TTelaListaPedidos *>(w);
            QVERIFY(t);
            QCOMPARE(t->bbExportar->text(), QString("Copiar"));
            QVERIFY(!t->comboSelecao->isEnabled());
            QCOMPARE(ids(dmZUV->qryPedido), QList<int>{11});
            QVERIFY(dmZUV->qryItem->active());
            t->bbExportar->click();
        };
        QCOMPARE(TTelaListaPedidos::EscolherPedidoParaCopiar(nullptr), 11);
        QCOMPARE(ModoTela, 251);
        QVERIFY(!dmZUV->qryPedido->active());
        // Closed without choosing: nothing, and the next list is a plain one.
        QCOMPARE(TTelaListaPedidos::EscolherPedidoParaCopiar(nullptr), 0);
        QCOMPARE(ModoTela, 0);
        TTelaListaPedidos lista;
        QCOMPARE(lista.modo(), TTelaListaPedidos::Modo::Lista);
        QVERIFY(lista.painelFiltro->isVisibleTo(&lista));
    }

    void abrir()
    {
        int aberto = 0, venda = 0;
        const auto antes = TTelaListaPedidos::AbrirPedido;
        TTelaListaPedidos::AbrirPedido = [&](QWidget *, int id) { aberto = id; };
        TTelaListaPedidos::AbrirVendaDireta = [&](QWidget *, int id) { venda = id; };
        TTelaListaPedidos tela;
        tela.rbASC->setChecked(true);
        tela.botaoFiltrarClick();
        QVERIFY(dmZUV->qryPedido->locate("IDPEDIDO", 13));
        QVERIFY(!tela.bbAbrir->isEnabled());
        tela.bbAbrirClick();
        QCOMPARE(venda, 13);
        QVERIFY(dmZUV->qryPedido->locate("IDPEDIDO", 12));
        QVERIFY(tela.bbAbrir->isEnabled());
        tela.bbAbrirClick();
        QCOMPARE(aberto, 12);
        TTelaListaPedidos::AbrirPedido = antes;
        TTelaListaPedidos::AbrirVendaDireta = {};
        tela.resize(1100, 600);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.grab().save(QDir::temp().filePath("zuv_lista_pedidos.png"));
    }
};

QTEST_MAIN(TestListaPedidos)
#include "tst_listapedidos.moc"

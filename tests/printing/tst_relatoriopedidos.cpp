/*
 * Checks the order reports, the birthday listing, the statistics charts and the payments report
 * over the orders, customers and products that LojaPequenaFixture loads in initTestCase. Query
 * builders are run through AbrirConsulta on the shared datasets of dmZUV, and the tests close
 * those datasets again afterwards. Print commands are judged by the documents collected in
 * m_mostrados, which init clears, and by the text extracted from their PDF. Report periods come
 * from the globals PeriodoInicio and PeriodoFim in dd.MM.yyyy form.
 */
#include "core/data/dmzuv.h"
#include "core/util/sharedparams.h"
#include "orders/listapagamentos/consultapagamentos.h"
#include "printing/graficos/grafico.h"
#include "printing/relatorios/relatoriolistaclientes.h"
#include "printing/relatorios/relatoriopagamentos.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "support/dmfixture.h"
#include "support/lojapequena.h"
#include "printing/pdftexto.h"

#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QTest>

// The order reports of the "Relatórios" menu, the birthday report, the
// statistics charts and the payments report over the small shop.
class TestRelatorioPedidos : public QObject, LojaPequenaFixture
{
    Q_OBJECT

    QList<int> ids(const ConsultaRelatorio &c, const QString &campo = "IDPEDIDO")
    {
        // Uses the shared order dataset, closing it at the end so later reports find it closed.
        DataSet *q = dmZUV->qryPedido;
        AbrirConsulta(*q, c);
        QList<int> l;
        for (q->first(); !q->eof(); q->next())
            l << q->fieldByName(campo)->asInteger();
        q->close();
        return l;
    }

private slots:
    void initTestCase() { abrirLoja(); }
    void cleanupTestCase() { fecharLoja(); }
    // Drops documents shown by earlier tests so each size check counts only its own run.
    void init() { esquecerMostrados(); }

    void modos_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QList<int>>("pedidos");
        // By delivery date, customers only: the counter sale stays out.
        QTest::newRow("todos") << 24 << "" << QList<int>{10, 11, 12, 15};
        // Unreceived (none counts as no), never a quote, by billing date.
        QTest::newRow("a receber") << 25 << "" << QList<int>{10, 15};
        // Each mode is selected by the number given in its row; the row names say which report it
        // is.
        QTest::newRow("orçamentos") << 26 << "" << QList<int>{11};
        QTest::newRow("avulsos") << 27 << "" << QList<int>{13};
        QTest::newRow("em processamento") << 28 << "" << QList<int>{10};
        QTest::newRow("atendente") << 29 << "joao" << QList<int>{10, 11, 15};
        // A login holding a quote must still run the query and simply match no orders.
        QTest::newRow("atendente com aspas") << 29 << "jo'ao" << QList<int>{};
    }
    void modos()
    {
        QFETCH(int, modo);
        QFETCH(QString, login);
        QFETCH(QList<int>, pedidos);
        QCOMPARE(ids(MontarConsultaRelatorioPedidos(modo, QDate(2025, 3, 1), QDate(2025, 3, 31), login)), pedidos);
    }

    void clienteSelecionado()
    {
        // With false only the customer's own orders 10 and 11 come back; with true only the
        // counter sale 13.
        QCOMPARE(ids(MontarConsultaPedidosCliente(false, 1, QDate(2025, 3, 1), QDate(2025, 3, 31))), (QList<int>{10, 11}));
        // Counter sales belong to the customer through the id the sale stored.
        QCOMPARE(ids(MontarConsultaPedidosCliente(true, 1, QDate(2025, 3, 1), QDate(2025, 3, 31))), QList<int>{13});
        QCOMPARE(ids(MontarConsultaPedidosCliente(true, 2, QDate(2025, 3, 1), QDate(2025, 3, 31))), QList<int>{});
    }

    // The menu's run: the subtitle, the totals and the PDF as printed.
    void relatorioTodosNoPdf()
    {
        PeriodoInicio = "01.03.2025";
        PeriodoFim = "31.03.2025";
        QVERIFY(RelatorioPedidos(nullptr, RelPedidosTodos));
        QCOMPARE(m_mostrados.size(), 1);
        const Report::Document &d = m_mostrados.first();
        QCOMPARE(d.texts("qrlTipoRelatorio"), QStringList{"TODOS  -  Período:   01.03.2025 à 31.03.2025"});
        QCOMPARE(d.texts("qrxTotal"), QStringList{"R$ 380,10"});
        QCOMPARE(d.texts("qrxQtde"), QStringList{"4"});
        // RelatorioPedidos closes its dataset when done.
        QVERIFY(!dmZUV->qryPedido->active());
        const QString texto = TextoDoPdf(d);
        QVERIFY2(texto.contains("RELATÓRIO DE PEDIDOS"), qPrintable(texto));
        QVERIFY(texto.contains("Bruno Lima"));
        QVERIFY(texto.contains("R$ 380,10"));
        QVERIFY(!texto.contains("Destino 13"));
    }

    void aReceberMostraCobranca()
    {
        PeriodoInicio = "01.03.2025";
        PeriodoFim = "31.03.2025";
        QVERIFY(RelatorioPedidos(nullptr, RelPedidosAReceber));
        const Report::Document &d = m_mostrados.first();
        // In the receivables report the date column is relabelled and shows billing dates, one
        // each for orders 10 and 15.
        QCOMPARE(d.texts("qrlDataEntrega"), QStringList{"Cobrança"});
        QCOMPARE(d.texts("qdtDataEntrega"), (QStringList{"10/03/2025", "25/03/2025"}));
    }

    void periodoVazio()
    {
        PeriodoInicio = "01.01.2020";
        PeriodoFim = "31.01.2020";
        // An empty period returns false, shows the warning and opens no document.
        QVERIFY(!RelatorioPedidos(nullptr, RelPedidosTodos));
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Não existem pedidos para o período selecionado."});
        QVERIFY(m_mostrados.isEmpty());
    }

    void aniversariantes_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("doDia");
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<QString>("titulo");
        // By day within the month, then by name; no birth date, never listed.
        QTest::newRow("mês") << QDate(2025, 3, 20) << false << QStringList{"Bruno Lima", "Ana Souza", "ana maria"}
                             << "Aniversariantes do mês:  Março";
        QTest::newRow("dia") << QDate(2025, 3, 15) << true << QStringList{"Ana Souza", "ana maria"}
                             << "Aniversariantes do dia  -  15 / Março";
        QTest::newRow("outro mês") << QDate(2026, 4, 1) << false << QStringList{"Carla & <Dias>"}
                                   << "Aniversariantes do mês:  Abril";
    }
    void aniversariantes()
    {
        QFETCH(QDate, data);
        QFETCH(bool, doDia);
        QFETCH(QStringList, nomes);
        QFETCH(QString, titulo);
        const ConsultaRelatorio c = MontarConsultaAniversariantes(data, doDia);
        // The query's caption is the same text the layout uses as its title.
        QCOMPARE(c.legenda, titulo);
        DataSet *q = dmZUV->qrySQL;
        AbrirConsulta(*q, c);
        QStringList l;
        for (q->first(); !q->eof(); q->next())
            l << q->fieldByName("NOME")->asString();
        QCOMPARE(l, nomes);
        OpcoesReportClientes o;
        o.titulo = titulo;
        o.rotuloData = "Aniversário:";
        o.campoData = "DATANASCIMENTO";
        // The birthday rows are printed through the customer list layout, with its date label and
        // field swapped by the options.
        Report::ReportLayout rep = TReportClientes({}, o);
        rep.setRows(std::make_shared<Report::DataSetRows>(*q));
        const Report::Document d = rep.build();
        QCOMPARE(d.texts("qrlTitulo"), QStringList{titulo});
        // value(0) yields an empty string rather than failing if the label is missing.
        QCOMPARE(d.texts("qrlDataCadastro").value(0), QString("Aniversário:"));
        q->close();
    }

    void graficos_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QStringList>("pontos");
        QTest::newRow("pedidos por cliente") << 0 << QDate(2025, 3, 31)
                                             << QStringList{"Ana Souza=2", "Bruno Lima=1", "Carla & <Dias>=1"};
        // Two customers of one name are two bars.
        QTest::newRow("homônimos") << 0 << QDate(2025, 4, 30)
                                   << QStringList{"Ana Souza=2", "Ana Souza=1", "Bruno Lima=1", "Carla & <Dias>=1"};
        QTest::newRow("maiores pedidos") << 1 << QDate(2025, 3, 31)
                                         << QStringList{"Bruno Lima=200", "Ana Souza=150.1", "Carla & <Dias>=30"};
        // Items by product key: the counter sale's item counts though its code was edited.
        QTest::newRow("itens") << 2 << QDate(2025, 3, 31) << QStringList{"Cartão de visita=600", "Banner=2"};
    }
    void graficos()
    {
        QFETCH(int, tipo);
        QFETCH(QDate, fim);
        QFETCH(QStringList, pontos);
        QStringList l;
        // Each point becomes "label=value"; QString::number gives 150.1, not 150.10.
        for (const Graficos::Ponto &p : Graficos::Ler(Graficos::Tipo(tipo), QDate(2025, 3, 1), fim))
            l << p.rotulo + "=" + QString::number(p.valor);
        // In every row the expected lists run from the largest value down.
        QCOMPARE(l, pontos);
    }

    // The top 15 customers of a period drawn as bars and saved as a picture.
    void graficoEmPng()
    {
        TTelaGrafico tela;
        const auto pontos = Graficos::Ler(Graficos::Tipo::PedidosPorCliente, QDate(2025, 3, 1), QDate(2025, 4, 30));
        tela.mostrar(Graficos::Tipo::PedidosPorCliente, pontos,
                     Graficos::Titulo(Graficos::Tipo::PedidosPorCliente, "01.03.2025", "30.04.2025"));
        QCOMPARE(tela.LabelTitulo->text(), QString("Pedidos por Cliente  -  Período: 01.03.2025 à 30.04.2025"));
        tela.resize(1000, 600);
        tela.show();
        // Waits until the window is exposed so the grab captures a painted chart.
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        const QImage img = tela.grab().toImage();
        const QString arquivo = QDir::temp().filePath("zuv_grafico_clientes.png");
        QVERIFY(img.save(arquivo));
        QVERIFY(img.width() >= 1000);
        // Values use a dot for thousands and a comma for decimals, and a negative is shown in
        // parentheses, as with -3 becoming (3,00).
        QCOMPARE(Graficos::TextoValor(Graficos::Tipo::MaioresPedidos, 1234.5), QString("1.234,50"));
        QCOMPARE(Graficos::TextoValor(Graficos::Tipo::MaioresPedidos, -3), QString("(3,00)"));
    }

    void relatorioPagamentos()
    {
        const QSqlDatabase db = m_amb->dm.zcFirebird();
        // Two installments of order 10 of 50.05 each, only the first paid: totals 100.10 charged
        // and 50.05 received.
        Sql::exec(db, "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, NUMERODOCTO, DATAVENCTO, VALOR, VALORPAGO, RECEBIDO) "
                      "VALUES (1, 10, '1/2', '2025-03-10', 50.05, 50.05, 'True')");
        Sql::exec(db, "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, NUMERODOCTO, DATAVENCTO, VALOR, VALORPAGO, RECEBIDO) "
                      "VALUES (2, 10, '2/2', '2025-04-10', 50.05, 0, 'False')");
        ConsultaPagamentos::Filtro f;
        // With no period filter both installments are listed, including the one due in April.
        f.periodo = false;
        const auto c = ConsultaPagamentos::MontarConsulta(f);
        DataSet *q = dmZUV->qryPagto;
        q->close();
        q->setSQL(c.sql);
        // Binds every named parameter the builder produced before opening.
        for (const auto &[nome, valor] : c.params)
            q->setParam(nome, valor);
        q->open();
        ImprimirRelatorioPagamentos(nullptr, *q, "TODOS", "01/03/2025 - 30/04/2025");
        QCOMPARE(m_mostrados.size(), 1);
        const Report::Document &d = m_mostrados.first();
        QCOMPARE(d.texts("qrxValor"), QStringList{"R$ 100,10"});
        QCOMPARE(d.texts("qrxPago"), QStringList{"R$ 50,05"});
        const QString texto = TextoDoPdf(d);
        QVERIFY2(texto.contains("RELATÓRIO DE PAGAMENTOS"), qPrintable(texto));
        QVERIFY(texto.contains("01/03/2025 - 30/04/2025"));
        QVERIFY(texto.contains("Ana Souza"));
        // Closes the shared payment dataset so later tests start from a closed one.
        q->close();
    }
};

QTEST_MAIN(TestRelatorioPedidos)
#include "tst_relatoriopedidos.moc"

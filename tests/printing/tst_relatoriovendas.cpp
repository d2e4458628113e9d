/*
 * Checks the sales report and the items-sold report against a Firebird database seeded once with
 * five orders, two stock products and five order items. Query tests build SQL with
 * MontarConsultaVendas or MontarConsultaItensVendidos and run it through ids(). Report tests set
 * the shared globals (period, ModoTela, ParametroInteiro, ParametroTexto) and call the report
 * entry points. Each modal window those calls open is handed to the next step of a ModalScript, so
 * the order of steps must match the order in which the windows appear. The environment, the global
 * dmZUV, zuv.ini and the prompt log are shared by all tests, and init() resets the shared
 * parameters and the prompt log before each one.
 */
#include "ground/sql.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "platform/dataset/dataset.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportrender.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/relatoriovendas.h"
#include "printing/relatorios/telaperiodo.h"
#include "printing/relatorios/telaselecionavendas.h"
#include "support/dmfixture.h"
#include "support/modalscript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Parses day/month/year text such as "05/03/2024"; text in any other shape yields an invalid
// QDate.
QDate d(const char *texto)
{
    return QDate::fromString(QLatin1String(texto), QStringLiteral("dd/MM/yyyy"));
}

// Closes the preview and keeps what it showed.
ModalScript::Step guardar(Report::Document &doc)
{
    // The lambda holds doc by reference, so the Document must outlive the ModalScript run. A
    // failing QVERIFY returns from the lambda alone and skips reject().
    return [&doc](QWidget *w) {
        auto *p = qobject_cast<Report::ReportPreview *>(w);
        QVERIFY(p);
        doc = p->documento();
        p->reject();
    };
}

} // namespace

// The sale and items-sold reports on a small set of orders.
class TestRelatorioVendas : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    // Runs one statement with positional ? parameters on the environment's Firebird connection.
    void sql(const QString &s, const QVariantList &p = {}) { Sql::exec(m_amb->dm.zcFirebird(), s, p); }

    // A null cobranca or pagto pointer becomes a typed null date. RECEBIDO is "True" only when
    // pago reaches total, so order 1 (100.10, paid 0) is "False" and order 2 (50.25, paid 50.25)
    // is "True". The payment method is always "DINHEIRO".
    void pedido(int id, QVariant cadastro, const QString &tipo, const char *data, const char *cobranca,
                const char *pagto, double total, double pago, const QString &atendente, const QString &destinatario = {})
    {
        sql("INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, DATACOBRANCA, DATAPAGTO, VALORTOTAL, "
            "VALORPAGO, ATENDENTE, DESTINATARIO, RECEBIDO, FORMAPAGAMENTO) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
            {id, cadastro, tipo, d(data), cobranca ? QVariant(d(cobranca)) : QVariant(QMetaType(QMetaType::QDate)),
             pagto ? QVariant(d(pagto)) : QVariant(QMetaType(QMetaType::QDate)), total, pago, atendente,
             destinatario, pago >= total ? "True" : "False", "DINHEIRO"});
    }
    // DESCRICAO is stored per item and may differ from the stock description of IDESTOQUE, as item
    // 5's does.
    void item(int id, int pedido, int estoque, const QString &codigo, const QString &descricao, double unitario,
              double quantidade)
    {
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, IDESTOQUE, CODIGOPRODUTO, DESCRICAO, VALORUNITARIO, QUANTIDADE) "
            "VALUES (?,?,?,?,?,?,?)",
            {id, pedido, estoque, codigo, descricao, unitario, quantidade});
    }

    // Opens the query's SQL with its named parameters on the shared connection. It returns one
    // column as ints in the order the query yields them, so QCOMPARE on the result also checks the
    // ordering.
    static QList<int> ids(const ConsultaRelatorio &c, const QString &campo = "IDPEDIDO")
    {
        DataSet ds("consulta");
        ds.setConnectionName(TdmZUV::ConnectionName);
        ds.setSQL(c.sql);
        for (auto it = c.params.begin(); it != c.params.end(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
        QList<int> out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldValue(campo).toInt();
        return out;
    }

    // Sets the shared period globals that RelatorioVendas reads, each date converted by DataSql.
    static void periodo(const char *inicio, const char *fim)
    {
        PeriodoInicio = DataSql(d(inicio));
        PeriodoFim = DataSql(d(fim));
    }

private slots:
    // The seed lets each filter drop a different order. Order 5 is dated February but billed and
    // paid in March, and order 1 has no payment date. Order 3 has no client but has a
    // destinatário, and order 4 is a quote with neither date.
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        // Report code reaches the database through the global dmZUV, so it must point at this
        // environment before any report runs.
        dmZUV = &m_amb->dm;
        sql("INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Ana Gráfica')");
        // This name must come back unchanged in the report texts and in the PDF text.
        sql("INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (2, 'Bruno & <Filhos>')");
        sql("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, RAZAOSOCIAL) VALUES (1, 'Copiadora Centro', 'Centro Ltda')");
        pedido(1, 1, "PEDIDO", "05/03/2024", "10/04/2024", nullptr, 100.10, 0, "ANA");
        pedido(2, 2, "PEDIDO", "10/03/2024", "10/03/2024", "12/03/2024", 50.25, 50.25, "O'BRIEN");
        pedido(3, QVariant(), "AVULSO", "15/03/2024", "15/03/2024", "15/03/2024", 20, 20, "ANA", "Balcão");
        pedido(4, 1, "ORÇAMENTO", "20/03/2024", nullptr, nullptr, 300, 0, "ANA");
        pedido(5, 2, "PEDIDO", "28/02/2024", "01/03/2024", "31/03/2024", 70, 70, "ANA");
        // With this long name on P1, an exact search for "Banner" among stock names finds P2
        // alone.
        sql("INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, VALORCUSTONF) VALUES (1, 'P1', ?, 0.05)",
            {"Cartão de visita couché 300 g com verniz localizado frente e verso, corte reto"});
        sql("INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, VALORCUSTONF) VALUES (2, 'P2', 'Banner', 10)");
        item(1, 1, 1, "P1", "Cartão de visita", 0.10, 1000);
        item(2, 2, 1, "P1", "Cartão de visita", 0.12, 500);
        item(3, 3, 2, "P2", "Banner", 50, 2);
        // Item 4 belongs to order 5, dated 28/02, so queries over March order dates leave it out.
        item(4, 5, 2, "P2", "Banner", 50, 1);
        // Item 5 belongs to the quote (order 4) and carries its own description, yet the
        // by-product query still counts it under stock key 2.
        item(5, 4, 2, "P2", "Banner grande editado", 60, 1);
    }
    void init()
    {
        // Several tests assert the exact list of prompts shown, so each starts from an empty
        // prompt log.
        RestaurarParametrosCompartilhados();
        m_amb->prompt.shown.clear();
    }
    void cleanupTestCase()
    {
        // Cleared before the environment is destroyed so the global never points at a freed data
        // module.
        dmZUV = nullptr;
        m_amb.reset();
    }

    void consultaVendas_data()
    {
        // tipoData 10, 20 and 30 pick the order, billing and payment date. tipoVenda 100 takes
        // every kind, 101 drops AVULSO and 102 keeps only AVULSO, and exceto drops ORÇAMENTO.
        // Expected ids follow the chosen date: by billing date, order 5 (01/03) comes before 2
        // (10/03) and 3 (15/03), while 1 (10/04) and 4 (no date) fall out.
        QTest::addColumn<int>("tipoData");
        QTest::addColumn<int>("tipoVenda");
        QTest::addColumn<QString>("vendedor");
        QTest::addColumn<bool>("exceto");
        QTest::addColumn<QList<int>>("pedidos");
        QTest::newRow("todas pela data do pedido") << 10 << 100 << "TODOS" << false << QList<int>{1, 2, 3, 4};
        QTest::newRow("exceto orçamentos") << 10 << 100 << "TODOS" << true << QList<int>{1, 2, 3};
        QTest::newRow("gráfica deixa o avulso") << 10 << 101 << "TODOS" << false << QList<int>{1, 2, 4};
        QTest::newRow("só avulsos") << 10 << 102 << "TODOS" << false << QList<int>{3};
        QTest::newRow("data para cobrança") << 20 << 100 << "TODOS" << false << QList<int>{5, 2, 3};
        QTest::newRow("data de recebimento exige o pagamento") << 30 << 100 << "TODOS" << false << QList<int>{2, 3, 5};
        QTest::newRow("atendente com apóstrofo") << 10 << 100 << "O'BRIEN" << false << QList<int>{2};
        // For ANA with quotes excluded, order 4 is a quote, order 5 lies outside the March order
        // dates and order 2 is O'BRIEN's, which leaves 1 and 3.
        QTest::newRow("atendente sem orçamentos") << 10 << 100 << "ANA" << true << QList<int>{1, 3};
        // The seller text is matched as a name and fits no attendant, so the result is empty
        // rather than every order.
        QTest::newRow("texto de SQL no atendente não filtra nada") << 10 << 100 << "x') OR (1=1" << false << QList<int>{};
    }
    void consultaVendas()
    {
        QFETCH(int, tipoData);
        QFETCH(int, tipoVenda);
        QFETCH(QString, vendedor);
        QFETCH(bool, exceto);
        QFETCH(QList<int>, pedidos);
        FiltroVendas f{d("01/03/2024"), d("31/03/2024"), tipoData, tipoVenda, vendedor, exceto};
        QCOMPARE(ids(MontarConsultaVendas(f)), pedidos);
    }

    void legendaDasVendas()
    {
        // The legend names the kind of sale, the seller and the date filter, keeping the double
        // spaces and the trailing space. The quote exclusion set here appears in neither expected
        // string.
        FiltroVendas f{d("01/03/2024"), d("31/03/2024"), 30, 102, "ANA", true};
        QCOMPARE(MontarConsultaVendas(f).legenda,
                 QString("Tipo de Venda:  COPIADORA (AVULSA)   -   Vendedor:  ANA   -   Filtro: DATA DE RECEBIMENTO "));
        f = FiltroVendas{d("01/03/2024"), d("31/03/2024"), 10, 100, "TODOS", false};
        QCOMPARE(MontarConsultaVendas(f).legenda,
                 QString("Tipo de Venda:  TODAS   -   Vendedor:  TODOS   -   Filtro: DATA DO PEDIDO "));
    }

    // Totals of eight digits and more each fit their own box, and the boxes
    // never share a point.
    void totaisGrandesNaoSeSobrepoem()
    {
        // The totals sum the rows: 74,462,315.01 + 900,000,000 = 974,462,315.01 and 58,529,483.92
        // + 900,000,000 = 958,529,483.92, both nine digits before the comma.
        const QList<QVariantMap> linhas{{{"IDPEDIDO", 1}, {"VALORTOTAL", 74462315.01}, {"VALORPAGO", 58529483.92}},
                                        {{"IDPEDIDO", 2}, {"VALORTOTAL", 900000000.0}, {"VALORPAGO", 900000000.0}}};
        FiltroVendas f{d("01/03/2024"), d("31/03/2024"), 10, 100, "TODOS", false};
        // Built without the database: setRows replaces the layout's data with these two in-memory
        // rows.
        Report::ReportLayout rep = TReportVendas(DadosEmpresa(), f, "legenda");
        rep.setRows(std::make_shared<Report::ListRows>(linhas));
        const Report::Document doc = rep.build();
        const Report::Item *total = doc.find("qrxValorTotal");
        const Report::Item *pago = doc.find("qrxValorPago");
        QVERIFY(total && pago);
        QCOMPARE(total->text, QString("R$ 974.462.315,01"));
        QCOMPARE(pago->text, QString("R$ 958.529.483,92"));
        // Exactly one line at the box's own width means the formatted total needs no wrapping.
        for (const Report::Item *i : {total, pago})
            QCOMPARE(Report::LinhasTexto(i->text, i->font, i->rect.width()).size(), 1);
        QVERIFY(!total->rect.intersects(pago->rect));
        // Each ends where its column ends.
        QCOMPARE(total->rect.right(), doc.find("qrlValorTotal")->rect.right());
        QCOMPARE(pago->rect.right(), doc.find("qrlValorPago")->rect.right());
    }

    void relatorioDeVendas()
    {
        periodo("01/03/2024", "31/03/2024");
        ModoTela = 100;
        ParametroInteiro = 10;
        ParametroTexto = "TODOS";
        Report::Document doc;
        ModalScript roteiro;
        roteiro.steps = {guardar(doc)};
        // The preview is the only modal window; guardar copies its document and closes it, so
        // RelatorioVendas returns.
        RelatorioVendas();
        QCOMPARE(roteiro.shown, 1);
        QCOMPARE(doc.texts("qdtPedido"), (QStringList{"1", "2", "3", "4"}));
        // Order 3 has no client record, so its client cell is empty in this report.
        QCOMPARE(doc.texts("qdtCliente"), (QStringList{"Ana Gráfica", "Bruno & <Filhos>", "", "Ana Gráfica"}));
        QCOMPARE(doc.texts("qrlTipoPeriodo"), QStringList{"Período:  01.03.2024 à 31.03.2024"});
        QCOMPARE(doc.texts("qrlNomeFantasia"), QStringList{"Copiadora Centro"});
        QCOMPARE(doc.texts("qrlRazaoSocial"), QStringList{"Centro Ltda"});
        QCOMPARE(doc.texts("qrxQtdePedidos"), QStringList{"4"});
        // Over orders 1 to 4 the total is 100.10 + 50.25 + 20 + 300 = 470.35, and the amount paid
        // is 0 + 50.25 + 20 + 0 = 70.25.
        QCOMPARE(doc.texts("qrxValorTotal"), QStringList{"R$ 470,35"});
        QCOMPARE(doc.texts("qrxValorPago"), QStringList{"R$ 70,25"});
        QCOMPARE(doc.texts("qrlDataCobranca"), QStringList{"Cobrança"});
        // Order 1 shows its billing date 10/04/2024 although that lies outside the period, because
        // the filter here is the order date.
        QCOMPARE(doc.texts("qdtDataCobranca").first(), QString("10/04/2024"));
        QList<bool> recebidos;
        // The check boxes of the first page, in layout order, mirror RECEBIDO for orders 1 to 4.
        for (const Report::Item &i : doc.pages[0].items)
            if (i.kind == Report::Item::Kind::CheckBox)
                recebidos << i.checked;
        QCOMPARE(recebidos, (QList<bool>{false, true, true, false}));
        QCOMPARE(doc.texts("qrlZUV"), QStringList{"ZUV"});

        // The printed page reads back with its texts intact.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // The PDF half is skipped, not failed, when the tool is missing.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        Report::SalvarPdf(doc, dir.filePath("vendas.pdf"));
        QProcess p;
        // -layout keeps the page's column placement, and "-" sends the text to standard output.
        p.start(pdftotext, {"-layout", dir.filePath("vendas.pdf"), "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        // Accented text, the ampersand, the angle brackets and the currency total must all survive
        // into the extracted PDF text.
        for (const char *esperado : {"RELATÓRIO DE VENDAS", "Bruno & <Filhos>", "Ana Gráfica", "R$ 470,35", "Vlr Recebido"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    }

    void relatorioDeAvulsosPorRecebimento()
    {
        periodo("01/03/2024", "31/03/2024");
        // 102 keeps only AVULSO orders and 30 filters by payment date, which leaves order 3 alone.
        ModoTela = 102;
        ParametroInteiro = 30;
        ParametroTexto = "TODOS";
        Report::Document doc;
        ModalScript roteiro;
        roteiro.steps = {guardar(doc)};
        RelatorioVendas();
        // Here the client column shows the destinatário of a clientless order, where the full
        // report above left the cell empty.
        QCOMPARE(doc.texts("qdtCliente"), QStringList{"Balcão"});
        // The date column's caption and values follow the date filter: payment date here, billing
        // date under the order-date filter.
        QCOMPARE(doc.texts("qrlDataCobranca"), QStringList{"Dt.Recbto"});
        QCOMPARE(doc.texts("qdtDataCobranca"), QStringList{"15/03/2024"});
    }

    void periodoSemVendas()
    {
        // January 2023 holds no orders, so no preview opens and an information prompt takes its
        // place.
        periodo("01/01/2023", "31/01/2023");
        ModoTela = 100;
        ParametroInteiro = 10;
        ParametroTexto = "TODOS";
        ModalScript roteiro;
        RelatorioVendas();
        QCOMPARE(roteiro.shown, 0);
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Não há lançamentos para o período selecionado."});
        QCOMPARE(m_amb->prompt.shown.first().kind, Prompt::Kind::Information);
    }

    void consultaItens()
    {
        // The same product at two unit prices gives two lines; the ranking is by quantity.
        const auto todos = MontarConsultaItensVendidos(d("01/03/2024"), d("31/03/2024"));
        // The SQL is run by hand because the check reads three columns per row.
        DataSet ds("itens");
        ds.setConnectionName(TdmZUV::ConnectionName);
        ds.setSQL(todos.sql);
        for (auto it = todos.params.begin(); it != todos.params.end(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
        QStringList linhas;
        for (ds.first(); !ds.eof(); ds.next())
            linhas << ds.fieldValue("DESCRICAO").toString() + "|" + ds.fieldValue("VALORUNITARIO").toString() + "|"
                          + ds.fieldValue("QTDVENDA").toString();
        // Order 5's Banner item, dated February, is absent. The quote's item 5 is present with its
        // own description.
        QCOMPARE(linhas, (QStringList{"Cartão de visita|0.1|1000", "Cartão de visita|0.12|500", "Banner|50|2",
                                      "Banner grande editado|60|1"}));
        // One product by its key, whatever the items' descriptions say.
        QCOMPARE(ids(MontarConsultaItensVendidos(d("01/03/2024"), d("31/03/2024"), 2), "QTDVENDA"), (QList<int>{2, 1}));
        // Product key 1 yields its two price lines: 1000 at 0.10 and 500 at 0.12.
        QCOMPARE(ids(MontarConsultaItensVendidos(d("01/03/2024"), d("31/03/2024"), 1), "QTDVENDA"),
                 (QList<int>{1000, 500}));
    }

    void itensVendidosTodos()
    {
        ModalScript roteiro;
        Report::Document doc;
        // The first step fills the period dialog and presses Visualizar; the second captures the
        // preview that this opens.
        roteiro.steps = {[](QWidget *w) {
                             auto *t = qobject_cast<TTelaPeriodo *>(w);
                             QVERIFY(t);
                             QVERIFY(t->cbItem->isVisible());
                             t->deInicio->setDate(d("01/03/2024"));
                             t->deFim->setDate(d("31/03/2024"));
                             QTest::mouseClick(t->botaoVisualizar, Qt::LeftButton);
                         },
                         guardar(doc)};
        Relatorio_ItensVendidosClick();
        QCOMPARE(roteiro.shown, 2);
        QCOMPARE(doc.texts("qrlTitulo"), QStringList{"RELATÓRIO DE PRODUTOS MAIS VENDIDOS  -  01.03.2024 à 31.03.2024"});
        QCOMPARE(doc.texts("qrlCodigo"), QStringList{"Código"});
        QCOMPARE(doc.texts("qdtCodigo"), (QStringList{"P1", "P1", "P2", "P2"}));
        QCOMPARE(doc.texts("qdtVlrVenda"), (QStringList{"R$ 0,10", "R$ 0,12", "R$ 50,00", "R$ 60,00"}));
        // Quantity is 1000 + 500 + 2 + 1 = 1503, and sales are 0.10×1000 + 0.12×500 + 50×2 + 60×1
        // = 320. Cost uses each stock row's VALORCUSTONF: 0.05×1500 + 10×3 = 105.
        QCOMPARE(doc.texts("qrxQtde"), QStringList{"1.503,000"});
        QCOMPARE(doc.texts("qrxTotalVendido"), QStringList{"R$ 320,00"});
        QCOMPARE(doc.texts("qrxCustoTotal"), QStringList{"R$ 105,00"});
    }

    void itensVendidosDeUmProduto()
    {
        ModalScript roteiro;
        Report::Document doc;
        roteiro.steps = {[](QWidget *w) {
                             auto *t = qobject_cast<TTelaPeriodo *>(w);
                             QVERIFY(t);
                             t->deInicio->setDate(d("01/03/2024"));
                             t->deFim->setDate(d("31/03/2024"));
                             // Ticking cbItem reveals the product list, and "Banner" must match
                             // exactly one of its names.
                             QTest::mouseClick(t->cbItem, Qt::LeftButton);
                             QVERIFY(t->dlbBanco->isVisible());
                             const auto achados = t->dlbBanco->findItems("Banner", Qt::MatchExactly);
                             QCOMPARE(achados.size(), 1);
                             t->dlbBanco->setCurrentItem(achados.first());
                             QTest::mouseClick(t->botaoVisualizar, Qt::LeftButton);
                         },
                         guardar(doc)};
        Relatorio_ItensVendidosClick();
        // ModoTela is left at 2, the IDESTOQUE of the Banner row.
        QCOMPARE(ModoTela, 2);
        QCOMPARE(doc.texts("qrlTitulo"), QStringList{"RELATÓRIO DE PRODUTO VENDIDO  -  01.03.2024 à 31.03.2024"});
        // For a single product the first column lists order dates instead of codes. Orders 3
        // (15/03) and 4 (20/03) appear, and the total is 50×2 + 60×1 = 160.
        QCOMPARE(doc.texts("qrlCodigo"), QStringList{"Data Pedido"});
        QCOMPARE(doc.texts("qdtCodigo"), (QStringList{"15/03/2024", "20/03/2024"}));
        QCOMPARE(doc.texts("qrxTotalVendido"), QStringList{"R$ 160,00"});
    }

    void itensVendidosVazioAindaMostra()
    {
        ModalScript roteiro;
        Report::Document doc;
        roteiro.steps = {[](QWidget *w) {
                             auto *t = qobject_cast<TTelaPeriodo *>(w);
                             t->deInicio->setDate(d("01/01/2023"));
                             t->deFim->setDate(d("31/01/2023"));
                             QTest::mouseClick(t->botaoVisualizar, Qt::LeftButton);
                         },
                         guardar(doc)};
        Relatorio_ItensVendidosClick();
        // Unlike the sales report, an empty period here still shows the preview: one page, no
        // rows, a zero total and no prompt.
        QCOMPARE(roteiro.shown, 2);
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.texts("qdtCodigo").isEmpty());
        QCOMPARE(doc.texts("qrxTotalVendido"), QStringList{"R$ 0,00"});
        QVERIFY(m_amb->prompt.shown.isEmpty());
    }

    void itensVendidosCancelado()
    {
        ModalScript roteiro;
        roteiro.steps = {[](QWidget *w) { QTest::mouseClick(static_cast<TTelaPeriodo *>(w)->botaoCancelar, Qt::LeftButton); }};
        Relatorio_ItensVendidosClick();
        // Cancelling ends the flow after the dialog and sets ModoTela to -1.
        QCOMPARE(roteiro.shown, 1);
        QCOMPARE(ModoTela, -1);
    }

    // ---- The sale report's dialog ---------------------------------------------

    void dialogoDeVendas()
    {
        ModalScript roteiro;
        QStringList vendedores;
        QList<int> modos;
        QStringList legendas;
        Report::Document doc;
        // Builds the dialog step for one kind-of-sale index. It captures the lists and doc by
        // reference, and these outlive the script run.
        const auto visualizar = [&](int tipoVenda) {
            return [&, tipoVenda](QWidget *w) {
                auto *t = qobject_cast<TTelaSelecionaVendas *>(w);
                QVERIFY(t);
                vendedores.clear();
                for (int i = 0; i < t->cbxVendedor->count(); ++i)
                    vendedores << t->cbxVendedor->itemText(i);
                t->deInicio->setDate(d("01/03/2024"));
                t->deFim->setDate(d("31/03/2024"));
                t->cbOrcamento->setChecked(false);
                t->cbxTipoData->setCurrentIndex(0);
                // The second run changes the kind of sale while the dialog stays
                // open: it keeps the kind of the first run until reopened.
                t->cbxTipoVenda->setCurrentIndex(tipoVenda);
                // Each Visualizar click opens a preview, which the next guardar step handles
                // inside this click, so doc holds that report when the legend is read.
                QTest::mouseClick(t->bbVisualizar, Qt::LeftButton);
                modos << ModoTela;
                legendas << doc.texts("qrlTipoRelatorio").value(0);
                t->cbxVendedor->setCurrentText("O'BRIEN");
                t->cbxTipoData->setCurrentIndex(2);
                t->cbxTipoVenda->setCurrentIndex(1);
                QTest::mouseClick(t->bbVisualizar, Qt::LeftButton);
                modos << ModoTela;
                legendas << doc.texts("qrlTipoRelatorio").value(0);
                // Cancel closes the dialog after both runs.
                QTest::mouseClick(t->bbCancelar, Qt::LeftButton);
            };
        };
        // Without users: the warning, and only "TODOS".
        sql("DELETE FROM USERS");
        // Three modal windows are expected in order: the dialog, then the two previews it opens.
        roteiro.steps = {visualizar(2), guardar(doc), guardar(doc)};
        Relatorios_VendasClick();
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Não existem funcionários cadastrados!"});
        QCOMPARE(vendedores, QStringList{"TODOS"});
        // Index 2 of cbxTipoVenda gives ModoTela 102.
        QCOMPARE(modos, (QList<int>{102, 102}));
        QVERIFY(legendas[0].startsWith("Tipo de Venda:  COPIADORA (AVULSA)"));
        QVERIFY(legendas[1].startsWith("Tipo de Venda:  COPIADORA (AVULSA)"));
        // After the dialog closes, ModoTela reads 0 and the last choices are stored in zuv.ini.
        QCOMPARE(ModoTela, 0);
        QCOMPARE(LerIni("zuv", "Config", "FiltroVendas"), QString("2"));
        QCOMPARE(LerIni("zuv", "Config", "DataPeriodoInicio"), QString("01/03/2024"));
        QCOMPARE(LerIni("zuv", "Config", "VerOrcamento"), QString("0"));
        QCOMPARE(LerIni("zuv", "Config", "SelecaoData"), QString("mes"));

        // With users their logins follow "TODOS"; the date kind comes back from zuv.ini.
        sql("INSERT INTO USERS (USERID, LOGINNAME) VALUES (101, 'ANA')");
        // The doubled quote stores the login O'BRIEN.
        sql("INSERT INTO USERS (USERID, LOGINNAME) VALUES (102, 'O''BRIEN')");
        m_amb->prompt.shown.clear();
        int tipoData = -1;
        // This step only reads what the dialog restored and then rejects it, so no report runs.
        roteiro.steps = {[&](QWidget *w) {
            auto *t = qobject_cast<TTelaSelecionaVendas *>(w);
            tipoData = t->cbxTipoData->currentIndex();
            vendedores.clear();
            for (int i = 0; i < t->cbxVendedor->count(); ++i)
                vendedores << t->cbxVendedor->itemText(i);
            QCOMPARE(t->deInicio->date(), d("01/03/2024"));
            QVERIFY(!t->cbOrcamento->isChecked());
            t->reject();
        }};
        Relatorios_VendasClick();
        QVERIFY(m_amb->prompt.shown.isEmpty());
        QCOMPARE(vendedores, (QStringList{"TODOS", "ANA", "O'BRIEN"}));
        // Index 2 is the date kind chosen in the second run of the first opening.
        QCOMPARE(tipoData, 2);
        // Empties USERS again.
        sql("DELETE FROM USERS");
    }

    void dialogoPassaMesesInteiros()
    {
        // Without zuv.ini the dialog opens on its default settings.
        QFile::remove(CaminhoIni("zuv"));
        TTelaSelecionaVendas tela;
        tela.show();
        tela.deInicio->setDate(d("31/01/2024"));
        tela.deFim->setDate(d("31/01/2024"));
        // sbProximo moves to the whole month after the shown dates. From 31/01/2024 it goes to
        // 01/02–29/02, since 2024 is a leap year, and then to all of March.
        QTest::mouseClick(tela.sbProximo, Qt::LeftButton);
        QCOMPARE(tela.PeriodoMostrado(), (Periodo{d("01/02/2024"), d("29/02/2024")}));
        QTest::mouseClick(tela.sbProximo, Qt::LeftButton);
        QCOMPARE(tela.PeriodoMostrado(), (Periodo{d("01/03/2024"), d("31/03/2024")}));
        // An end date before the start date is refused with a prompt when Visualizar is pressed.
        tela.deFim->setDate(d("01/02/2024"));
        tela.deInicio->setDate(d("02/02/2024"));
        QTest::mouseClick(tela.bbVisualizar, Qt::LeftButton);
        QCOMPARE(m_amb->prompt.texts().last(), QString("Data inválida"));
        tela.reject();
    }
};

QTEST_MAIN(TestRelatorioVendas)
#include "tst_relatoriovendas.moc"

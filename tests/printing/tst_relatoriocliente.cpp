/*
 * Drives the customer statement and the customer record sheet against a fixture database seeded
 * once in initTestCase with two customers, one company and five orders. Query builders are checked
 * by running their SQL directly, and layouts by building a Report::Document and reading item texts
 * by name. Menu commands are checked by setting which customer the search has current and which
 * one the editing dataset holds open, then asserting whether the command printed, which customer
 * is open afterwards and which warning appeared. The globals dmZUV, PeriodoInicio, PeriodoFim and
 * ExcetoOrcamentos are set before the code under test runs, and init resets the prompt record and
 * the company CNPJ for each test.
 */
#include "ground/sql.h"
#include "core/util/sharedparams.h"
#include "platform/dataset/dataset.h"
#include "platform/report/reportpreview.h"
#include "printing/relatorios/relatoriocliente.h"
#include "support/dmfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

namespace {

QDate d(const char *texto)
{
    // Parses the dd/MM/yyyy form the order rows are written in; a malformed text gives an invalid
    // QDate.
    return QDate::fromString(QLatin1String(texto), QStringLiteral("dd/MM/yyyy"));
}

ModalScript::Step guardar(Report::Document &doc)
{
    // The lambda keeps a reference to doc, so the caller's Document must outlive the script run.
    return [&doc](QWidget *w) {
        auto *p = qobject_cast<Report::ReportPreview *>(w);
        QVERIFY(p);
        // Copies the rendered document before reject closes the preview, so the test can inspect
        // it after the modal returns.
        doc = p->documento();
        p->reject();
    };
}

} // namespace

// The customer statement and record sheet, and the commands that choose whose.
class TestRelatorioCliente : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    // Runs every setup statement on the fixture's Firebird connection, with positional parameters
    // bound in order.
    void sql(const QString &s, const QVariantList &p = {}) { Sql::exec(m_amb->dm.zcFirebird(), s, p); }
    void pedido(int id, int cadastro, const QString &tipo, const char *data, double total, double pago)
    {
        // RECEBIDO is written as the text "True" only when the order is fully paid; order 3 (9.95
        // total, 5 paid) is stored as "False".
        sql("INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, VALORTOTAL, VALORPAGO, RECEBIDO) "
            "VALUES (?,?,?,?,?,?,?)",
            {id, cadastro, tipo, d(data), total, pago, pago >= total ? "True" : "False"});
    }
    // qryCadastro plays the search grid whose current row is the selected customer.
    DataSet *consulta() { return m_amb->dm.qryCadastro; }
    // tbCadastro plays the customer being viewed or edited.
    DataSet *cliente() { return m_amb->dm.tbCadastro; }
    // The search shows every customer with `selecionado` current; `aberto` 0: none open.
    void situacao(int selecionado, int aberto)
    {
        consulta()->close();
        consulta()->setSQL("SELECT * FROM CADASTRO ORDER BY IDCADASTRO");
        consulta()->open();
        if (selecionado)
            QVERIFY(consulta()->locate("IDCADASTRO", selecionado));
        // A pending edit is cancelled first so closing the dataset cannot keep stale typed values.
        if (cliente()->isEditing())
            cliente()->cancel();
        cliente()->close();
        if (aberto) {
            cliente()->setSQL("SELECT * FROM CADASTRO WHERE IDCADASTRO = :IDCADASTRO");
            cliente()->setParam("IDCADASTRO", aberto);
            cliente()->open();
        }
    }
    // Returns 0 both when the dataset is closed and when it is open with no row.
    int aberto() { return cliente()->active() && !cliente()->isEmpty() ? cliente()->fieldValue("IDCADASTRO").toInt() : 0; }
    void empresaCnpj(const QString &cnpj) { sql("UPDATE EMPRESA SET CNPJ = ?", {cnpj}); }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        // dmZUV is the global the printing code reads its datasets from; it points at the fixture
        // until cleanupTestCase.
        dmZUV = &m_amb->dm;
        sql("INSERT INTO CADASTRO (IDCADASTRO, CODIGO, NOME, CIDADE) VALUES (1, '0001', 'Ana Gráfica', 'Recife')");
        sql("INSERT INTO CADASTRO (IDCADASTRO, CODIGO, NOME, CIDADE) VALUES (2, '0002', 'Bruno Cópias', 'Olinda')");
        sql("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, CIDADE) "
            "VALUES (1, 'Copiadora Centro', 'Centro Ltda', '11.222.333/0001-81', 'Recife')");
        // Orders 1 to 3 fall in March for customer 1, order 4 is in April and order 5 belongs to
        // customer 2; the period tests rely on this split.
        pedido(1, 1, "PEDIDO", "05/03/2024", 100.10, 100.10);
        pedido(2, 1, "ORÇAMENTO", "10/03/2024", 40, 0);
        pedido(3, 1, "PEDIDO", "31/03/2024", 9.95, 5);
        pedido(4, 1, "PEDIDO", "01/04/2024", 70, 0);
        pedido(5, 2, "PEDIDO", "15/03/2024", 30, 30);
    }
    void init()
    {
        // Each test checks the full list of prompts, so records from earlier tests are dropped
        // here.
        m_amb->prompt.shown.clear();
        m_amb->prompt.answers.clear();
        // Restored every time because noCnpjOnEitherPrintout overwrites the company CNPJ.
        empresaCnpj("11.222.333/0001-81");
    }
    void cleanupTestCase()
    {
        // Leaves no edit open on the shared dataset when the fixture is torn down.
        if (cliente()->isEditing())
            cliente()->cancel();
        dmZUV = nullptr;
    }

    void statementRows_data()
    {
        QTest::addColumn<int>("idCadastro");
        QTest::addColumn<bool>("exceto");
        QTest::addColumn<QList<int>>("pedidos");
        // March covers orders 1, 2 and 3 of customer 1; April's order 4 stays out, and excluding
        // quotes drops order 2.
        QTest::newRow("with quotes") << 1 << false << QList<int>{1, 2, 3};
        QTest::newRow("except quotes") << 1 << true << QList<int>{1, 3};
        QTest::newRow("other customer") << 2 << true << QList<int>{5};
    }
    void statementRows()
    {
        QFETCH(int, idCadastro);
        QFETCH(bool, exceto);
        QFETCH(QList<int>, pedidos);
        const ConsultaRelatorio c = MontarConsultaDemonstrativo(idCadastro, d("01/03/2024"), d("31/03/2024"), exceto);
        DataSet ds("consulta");
        ds.setConnectionName(TdmZUV::ConnectionName);
        ds.setSQL(c.sql);
        // Binds each named parameter the builder returned, so the SQL runs exactly as the report
        // would run it.
        for (auto it = c.params.begin(); it != c.params.end(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
        QList<int> ids;
        for (ds.first(); !ds.eof(); ds.next())
            ids << ds.fieldValue("IDPEDIDO").toInt();
        QCOMPARE(ids, pedidos);
    }

    void statementPrintout()
    {
        // Customer 1 is both selected and open, so the statement is printed without any warning.
        situacao(1, 1);
        PeriodoInicio = "01.03.2024";
        PeriodoFim = "31.03.2024";
        // Excluding quotes leaves orders 1 and 3: total 100.10 + 9.95 = 110.05 and paid 100.10 + 5
        // = 105.10, as asserted below.
        ExcetoOrcamentos = 1;
        Report::Document doc;
        ModalScript script;
        // The single step captures the preview's document and closes it, so script.shown counts
        // exactly one preview.
        script.steps << guardar(doc);
        ImprimirDemonstrativo();
        QCOMPARE(script.shown, 1);
        QCOMPARE(doc.texts("qdtPedido"), (QStringList{"1", "3"}));
        QCOMPARE(doc.texts("qdtNome"), QStringList{"Ana Gráfica"});
        QCOMPARE(doc.texts("qrxQtdePedidos"), QStringList{"2"});
        QCOMPARE(doc.texts("qrxValorTotal"), QStringList{"R$ 110,05"});
        QCOMPARE(doc.texts("qrxValorPago"), QStringList{"R$ 105,10"});
        QCOMPARE(doc.texts("qdtValorTotal"), (QStringList{"R$ 100,10", "R$ 9,95"}));
        QCOMPARE(doc.texts("qrlDataPeriodo"), QStringList{"01.03.2024 - 31.03.2024"});
        QCOMPARE(doc.texts("qdtCNPJ"), QStringList{"11.222.333/0001-81"});
        QVERIFY(m_amb->prompt.shown.isEmpty());
    }

    void statementOfEmptyPeriod()
    {
        // Customer 2 has no order in April, so no preview opens and only the warning is shown.
        situacao(2, 2);
        PeriodoInicio = "01.04.2024";
        PeriodoFim = "30.04.2024";
        ExcetoOrcamentos = 0;
        ModalScript script;
        ImprimirDemonstrativo();
        QCOMPARE(script.shown, 0);
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Não há lançamentos para o período selecionado."});
    }

    void noCnpjOnEitherPrintout_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<bool>("impresso");
        // Both "0" and an empty CNPJ leave the label and the value blank on both layouts.
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("filled") << "11.222.333/0001-81" << true;
    }
    void noCnpjOnEitherPrintout()
    {
        QFETCH(QString, cnpj);
        QFETCH(bool, impresso);
        empresaCnpj(cnpj);
        situacao(1, 1);
        const EmpresaCliente e = LerEmpresaCliente();
        // Both layouts are built from the same company data and open customer, so one row checks
        // the two printouts together.
        for (const Report::ReportLayout &rep : {TReportDemonstrativo(e, *cliente(), "x"), TReportFichaCliente(e, *cliente())}) {
            const Report::Document doc = rep.build();
            // The label may carry surrounding spaces, hence the trim before comparing with "CNPJ".
            QCOMPARE(doc.texts("qrlCNPJ").join("").trimmed(), impresso ? QString("CNPJ") : QString());
            QCOMPARE(doc.texts("qdtCNPJ").join(""), impresso ? cnpj : QString());
        }
    }

    void recordSheetData()
    {
        situacao(1, 1);
        // A fixed build time makes the place-and-date line predictable.
        const Report::Document doc = TReportFichaCliente(LerEmpresaCliente(), *cliente()).build(QDateTime(d("02/05/2024"), QTime(9, 30)));
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.texts("qdtNome"), QStringList{"Ana Gráfica"});
        QCOMPARE(doc.texts("qdtRegistro"), QStringList{"0001"});
        QCOMPARE(doc.texts("qdtNomeFantasia"), QStringList{"Copiadora Centro"});
        QCOMPARE(doc.texts("qrlLocalData"), QStringList{"Recife, 02/05/2024 09:30"});
        // The seeded customer has no birth date, so that field prints nothing.
        QVERIFY(doc.texts("qdtDataNascimento").isEmpty());
        QVERIFY(doc.texts("qrlPedidos").isEmpty());
        const Report::Item *barras = doc.find("ZuvDbBarCode1");
        QVERIFY(barras);
        // The barcode text is expected to be "1" here, not the code "0001".
        QCOMPARE(barras->text, QString("1"));
    }

    // Which customer the statement command prints, or the warning.
    void statementCommand_data()
    {
        QTest::addColumn<int>("selecionado");   // 0: the search is empty
        QTest::addColumn<int>("abertoAntes");
        QTest::addColumn<bool>("imprime");
        QTest::addColumn<int>("abertoDepois");
        // The warning appears only when another customer is already open or nothing is selected;
        // with none open, the selected one gets opened and printed.
        QTest::newRow("same customer") << 1 << 1 << true << 1;
        QTest::newRow("none open") << 2 << 0 << true << 2;
        QTest::newRow("another open") << 2 << 1 << false << 1;
        QTest::newRow("nothing selected") << 0 << 1 << false << 1;
    }
    void statementCommand()
    {
        QFETCH(int, selecionado);
        QFETCH(int, abertoAntes);
        QFETCH(bool, imprime);
        QFETCH(int, abertoDepois);
        situacao(selecionado, abertoAntes);
        // situacao(0, ...) only skips locating, so the search is reopened with a query that
        // matches no row.
        if (!selecionado) {
            consulta()->close();
            consulta()->setSQL("SELECT * FROM CADASTRO WHERE IDCADASTRO < 0");
            consulta()->open();
        }
        QAction acao;
        // One triggered emission is taken as the sign that the command went on to print.
        QSignalSpy executou(&acao, &QAction::triggered);
        Relatorios_Clientes_DemonstrativoClick(&acao);
        QCOMPARE(executou.count(), imprime ? 1 : 0);
        QCOMPARE(aberto(), abertoDepois);
        QCOMPARE(m_amb->prompt.texts(),
                 imprime ? QStringList{} : QStringList{"Selecione um cliente para seu demonstrativo!"});
    }

    void recordSheetCommand_data()
    {
        QTest::addColumn<int>("selecionado");
        QTest::addColumn<int>("abertoAntes");
        QTest::addColumn<bool>("imprime");
        QTest::addColumn<int>("abertoDepois");
        QTest::newRow("same customer") << 1 << 1 << true << 1;
        // Unlike the statement command, the record sheet switches the open customer to the
        // selected one instead of warning.
        QTest::newRow("another open") << 2 << 1 << true << 2;
        QTest::newRow("none open") << 1 << 0 << true << 1;
        // -1 marks the case where the search dataset is closed, which is the only row that warns.
        QTest::newRow("search closed") << -1 << 1 << false << 1;
    }
    void recordSheetCommand()
    {
        QFETCH(int, selecionado);
        QFETCH(int, abertoAntes);
        QFETCH(bool, imprime);
        QFETCH(int, abertoDepois);
        // qMax keeps -1 away from locate, and the search is then closed below.
        situacao(qMax(selecionado, 0), abertoAntes);
        if (selecionado < 0)
            consulta()->close();
        QAction acao;
        QSignalSpy executou(&acao, &QAction::triggered);
        Impressos_FichaCadastralDoClienteClick(&acao);
        QCOMPARE(executou.count(), imprime ? 1 : 0);
        QCOMPARE(aberto(), abertoDepois);
        QCOMPARE(m_amb->prompt.texts(),
                 imprime ? QStringList{} : QStringList{"Selecione um cliente para visualizar sua ficha!"});
    }

    // A customer being typed is printed as typed, not thrown away for the search's one.
    void recordSheetKeepsTyping()
    {
        // Same state as the "another open" row, except that customer 1 is being edited, so the
        // command must keep it rather than switch to customer 2.
        situacao(2, 1);
        cliente()->edit();
        cliente()->fieldByName("NOME")->setValue("Ana Gráfica Nova");
        QAction acao;
        QSignalSpy executou(&acao, &QAction::triggered);
        Impressos_FichaCadastralDoClienteClick(&acao);
        QCOMPARE(executou.count(), 1);
        QVERIFY(cliente()->isEditing());
        QCOMPARE(cliente()->fieldValue("NOME").toString(), QString("Ana Gráfica Nova"));
        // Discards the typed name so later tests see the seeded row.
        cliente()->cancel();
    }
};

QTEST_MAIN(TestRelatorioCliente)
#include "tst_relatoriocliente.moc"

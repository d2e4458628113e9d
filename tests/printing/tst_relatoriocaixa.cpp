/*
 * Exercises the cash receipt, the cash-period report and the amount-in-words helper, with printing
 * driven through the cash book window TTelaCaixa. initTestCase seeds the auxiliary SQLite database
 * by running sqlite3 on data/auxiliar.sql and creates the TdmAux module. It also publishes both
 * data modules through globals and plugs the print functions into TTelaCaixa's static hooks;
 * cleanupTestCase undoes all of this in reverse. Each test inserts CAIXA rows with lancar, filters
 * the window by date, clicks a print button and captures the preview's Document with guardar. One
 * test builds the receipt directly and checks its HTML and PDF output.
 */
#include "core/data/dmaux.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "core/util/extenso.h"
#include "orders/caixa/telacaixa.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportrender.h"
#include "printing/relatorios/relatoriocaixa.h"
#include "support/dmfixture.h"
#include "support/modalscript.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Closes the preview and keeps what it showed.
ModalScript::Step guardar(Report::Document &doc)
{
    // Runs while the preview is modal. doc is the caller's variable, so it must outlive the click
    // that opens the preview.
    return [&doc](QWidget *w) {
        auto *p = qobject_cast<Report::ReportPreview *>(w);
        QVERIFY(p);
        doc = p->documento();
        p->reject();
    };
}

} // namespace

// The cash receipt and the cash report, printed from the cash book.
class TestRelatorioCaixa : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;
    // Owns the auxiliary data module whose pointer is published in the global dmAux.
    std::unique_ptr<TdmAux> m_aux;

    QSqlDatabase db() { return m_amb->db; }
    // Inserts one cash row. TIPOLANCAMENTO is D when debito is positive and C otherwise, and
    // NUMDOCTO is D followed by the id, so id 7 gives D7.
    void lancar(int id, const QDate &lancto, const QDate &vencto, double credito, double debito,
                const QString &situacao, const QString &parte)
    {
        Sql::exec(db(),
                  "INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, TIPOLANCAMENTO, VALORCREDITO, "
                  "VALORDEBITO, SITUACAO, CLIENTEFORNECEDOR, HISTORICO, NUMDOCTO, OPERADOR) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Venda balcão', ?, 'ANA')",
                  {id, lancto, vencto, debito > 0 ? "D" : "C", credito, debito, situacao, parte,
                   QStringLiteral("D%1").arg(id)});
    }
    // Deletes first so exactly one company row exists; only the CNPJ varies between tests.
    void empresa(const QString &cnpj)
    {
        Sql::exec(db(), "DELETE FROM EMPRESA");
        Sql::exec(db(),
                  "INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, HOMEPAGE, TELEFONEEMPRESA, CIDADE) "
                  "VALUES (1, 'Copiadora Centro', 'Centro Cópias Ltda', ?, 'www.centro.com.br', '(11) 5555-0101', "
                  "'Campinas')",
                  {cnpj});
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        dmZUV = &m_amb->dm;
        const QString seed = QFINDTESTDATA("../../data/auxiliar.sql");
        QVERIFY(!seed.isEmpty());
        QProcess p;
        // -bail stops at the first failing statement, so any error yields a nonzero exit code and
        // fails the setup. The database file is created in the fixture's folder.
        p.start("sqlite3", {"-bail", m_amb->t.folder() + "auxiliar.db", QString(".read '%1'").arg(seed)});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        m_aux = std::make_unique<TdmAux>();
        m_aux->DataModuleCreate();
        dmAux = m_aux.get();
        // The window calls these static hooks for its receipt and report buttons.
        TTelaCaixa::ImprimirRecibo = ImprimirReciboCaixa;
        TTelaCaixa::ImprimirRelatorio = ImprimirRelatorioCaixa;
    }
    void init()
    {
        LimparSessao();
        Sql::exec(db(), "DELETE FROM CAIXA");
        // Forces the balance to be shown; tbConfig is refreshed so the dataset sees the update.
        Sql::exec(db(), "UPDATE CONFIG SET OCULTARSALDO = 'False'");
        m_amb->dm.tbConfig->refresh();
        // Removing zuv.ini drops any state stored by an earlier test.
        QFile::remove(CaminhoIni("zuv"));
        empresa("12.345.678/0001-90");
        m_amb->prompt.shown.clear();
    }
    void cleanupTestCase()
    {
        // Hooks and globals are cleared before their modules are destroyed, so nothing points at
        // freed objects.
        TTelaCaixa::ImprimirRecibo = nullptr;
        TTelaCaixa::ImprimirRelatorio = nullptr;
        dmAux = nullptr;
        m_aux.reset();
        dmZUV = nullptr;
        m_amb.reset();
    }

    void valorPorExtenso_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("zero") << qint64(0) << "zero reais";
        QTest::newRow("one cent") << qint64(1) << "um centavo";
        QTest::newRow("cents only") << qint64(50) << "cinquenta centavos";
        QTest::newRow("one real") << qint64(100) << "um real";
        QTest::newRow("teens and cents") << qint64(1715) << "dezessete reais e quinze centavos";
        QTest::newRow("tens and units") << qint64(2101) << "vinte e um reais e um centavo";
        QTest::newRow("hundred") << qint64(10000) << "cem reais";
        QTest::newRow("hundred and one") << qint64(10110) << "cento e um reais e dez centavos";
        QTest::newRow("thousand") << qint64(100000) << "mil reais";
        QTest::newRow("thousand and hundreds") << qint64(120000) << "mil e duzentos reais";
        // The connective e before the hundreds is dropped when more words follow: 1234,50 reads
        // mil duzentos e trinta e quatro, but 1200 reads mil e duzentos.
        QTest::newRow("thousand, hundreds and tens") << qint64(123450)
                                                     << "mil duzentos e trinta e quatro reais e cinquenta centavos";
        QTest::newRow("thousands and units") << qint64(2000500) << "vinte mil e cinco reais";
        QTest::newRow("whole million") << qint64(100000000) << "um milhão de reais";
        // Millions take de only for a round amount: um milhão de reais, but dois milhões e cinco
        // reais.
        QTest::newRow("millions and more") << qint64(200000599) << "dois milhões e cinco reais e noventa e nove centavos";
        // A negative amount reads as its magnitude, with no sign word.
        QTest::newRow("negative reads as its size") << qint64(-250) << "dois reais e cinquenta centavos";
    }
    void valorPorExtenso()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, texto);
        // Amounts enter in cents through Money::fromCents, so 1715 means 17,15.
        QCOMPARE(ValorPorExtenso(Money::fromCents(centavos)), texto);
    }

    // Both copies of the receipt for an income and an expense row, printed
    // from the cash book's button.
    void reciboPorTipo_data()
    {
        QTest::addColumn<double>("credito");
        QTest::addColumn<double>("debito");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("extenso");
        QTest::addColumn<QString>("rotuloCnpj");
        QTest::addColumn<QString>("cnpjImpresso");
        // Zero and empty CNPJ both print a single space as the label and nothing as the value.
        QTest::newRow("expense, no CNPJ")
            << 0.0 << 1234.5 << "0" << "RECIBO DE PAGAMENTO" << "PAGAMOS A(O)" << "R$ 1.234,50"
            << "mil duzentos e trinta e quatro reais e cinquenta centavos" << " " << "";
        QTest::newRow("income, CNPJ") << 80.05 << 0.0 << "12.345.678/0001-90" << "RECIBO DE ENTRADA" << "RECEBEMOS DE"
                                      << "R$ 80,05" << "oitenta reais e cinco centavos" << "CNPJ:"
                                      << "12.345.678/0001-90";
        QTest::newRow("empty CNPJ") << 1.0 << 0.0 << "" << "RECIBO DE ENTRADA" << "RECEBEMOS DE" << "R$ 1,00"
                                    << "um real" << " " << "";
    }
    void reciboPorTipo()
    {
        QFETCH(double, credito);
        QFETCH(double, debito);
        QFETCH(QString, cnpj);
        empresa(cnpj);
        const QDate dia(2025, 3, 10);
        // The status follows the type, Pago for an expense and Recebido for income. The party name
        // carries & and angle brackets to exercise escaping.
        lancar(7, dia, dia.addDays(5), credito, debito, debito > 0 ? "Pago" : "Recebido", "Bruno & <Filhos>");
        TTelaCaixa t;
        t.dteInicio->setDate(dia);
        t.dteFim->setDate(dia);
        // Filtering on the single day loads the row and enables the receipt button.
        QTest::mouseClick(t.botaoFiltrar, Qt::LeftButton);
        QVERIFY(t.botaoRecibo->isEnabled());
        Report::Document doc;
        ModalScript roteiro;
        roteiro.steps = {guardar(doc)};
        QTest::mouseClick(t.botaoRecibo, Qt::LeftButton);
        QCOMPARE(roteiro.shown, 1);
        QCOMPARE(doc.pageCount(), 1);
        auto duas = [](const QString &s) { return QStringList{s, s}; };
        QCOMPARE(doc.texts("qrlVia"), (QStringList{"Via da Empresa", "Via do Cliente"}));
        // QTEST compares against the column of that name in the current data row. Title and party
        // are checked on the second copy, and the next line requires the same title on both
        // copies.
        QTEST(doc.texts("qrlTitulo").value(1), "titulo");
        QCOMPARE(doc.texts("qrlTitulo").value(0), doc.texts("qrlTitulo").value(1));
        QTEST(doc.texts("qrlParte").value(1), "parte");
        QTEST(doc.texts("qrlValor").value(0), "valor");
        QTEST(doc.texts("qrlExtenso").value(1), "extenso");
        QTEST(doc.texts("qrlCNPJ").value(0), "rotuloCnpj");
        QTEST(doc.texts("qrdbCNPJ").value(1), "cnpjImpresso");
        QCOMPARE(doc.texts("qrdbClienteFornecedor"), duas("Bruno & <Filhos>"));
        QCOMPARE(doc.texts("qrdbIdCaixa"), duas("7"));
        QCOMPARE(doc.texts("qrdbNumDocto"), duas("D7"));
        QCOMPARE(doc.texts("qrdbVencimento"), duas("15/03/2025"));
        QCOMPARE(doc.texts("qrdbLancamento"), duas("10/03/2025"));
        QCOMPARE(doc.texts("qrdbHistorico"), duas("Venda balcão"));
        QCOMPARE(doc.texts("qrdbTelefone"), duas("(11) 5555-0101"));
        QVERIFY(doc.texts("qrlCidadeData").value(0).startsWith("Campinas, "));
        // The barcode item encodes the cash id 7.
        const Report::Item *barras = doc.find("QRDBBarCode");
        QVERIFY(barras);
        QCOMPARE(barras->text, QString("7"));
        QCOMPARE(doc.texts("qrlQY7"), QStringList{SiteZUV});
    }

    // The receipt reads back from its PDF and its HTML with the texts intact.
    void reciboEmPdfEHtml()
    {
        const QDate dia(2025, 3, 10);
        lancar(12, dia, dia, 0, 99.9, "Pago", "Bruno & <Filhos>");
        ParametrosReciboCaixa p;
        p.idCaixa = 12;
        // TextosRecibo gets a zero first amount and 99,90 as the second, which the PDF check
        // expects to yield the payment wording.
        p.textos = TextosRecibo(Money(), Money::fromCents(9990));
        // Built straight from the stored data, with neither the window nor the preview involved.
        const Report::Document doc = TReportReciboCaixa(LerDadosReciboCaixa(p)).build();
        QTemporaryDir dir;
        Report::SalvarHtml(doc, dir.filePath("recibo.html"));
        QFile html(dir.filePath("recibo.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString pagina = QString::fromUtf8(html.readAll());
        // The HTML must escape both & and the angle brackets in the party name.
        QVERIFY(pagina.contains("Bruno &amp; &lt;Filhos&gt;"));
        QVERIFY(!pagina.contains("<Filhos>"));
        QVERIFY(pagina.contains("noventa e nove reais e noventa centavos"));

        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // Without pdftotext the HTML checks still count, and only the PDF part is skipped.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Report::SalvarPdf(doc, dir.filePath("recibo.pdf"));
        QProcess pr;
        // -layout keeps the page arrangement, and - sends the text to standard output.
        pr.start(pdftotext, {"-layout", dir.filePath("recibo.pdf"), "-"});
        QVERIFY(pr.waitForFinished(30000));
        const QString texto = QString::fromUtf8(pr.readAllStandardOutput());
        for (const char *esperado : {"RECIBO DE PAGAMENTO", "PAGAMOS A(O)", "Bruno & <Filhos>", "R$ 99,90",
                                     "Via da Empresa", "Via do Cliente", "Nº LANÇTO."})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    }

    // The report of the listing on screen: the chosen date column, the sums of
    // the rows and the balance only when the settings show it.
    void relatorioDaListagem_data()
    {
        QTest::addColumn<bool>("ocultar");
        QTest::addColumn<bool>("porVencimento");
        QTest::newRow("by entry date, balance shown") << false << false;
        QTest::newRow("by due date, balance shown") << false << true;
        QTest::newRow("balance hidden, administrator") << true << false;
    }
    void relatorioDaListagem()
    {
        QFETCH(bool, ocultar);
        QFETCH(bool, porVencimento);
        Sessao s;
        s.CurrentUser = s.UserName = "ANA";
        s.IsAdmin = true;
        s.LevelNumber = 5;
        SubstituirSessao(s);
        // When OCULTARSALDO is True the report omits the totals and blanks the balance, even for
        // this administrator session.
        Sql::exec(db(), "UPDATE CONFIG SET OCULTARSALDO = ?", {ocultar ? "True" : "False"});
        m_amb->dm.tbConfig->refresh();
        const QDate dia(2025, 3, 10);
        // Amounts that drift when summed in double.
        lancar(1, dia, dia.addDays(1), 0.1, 0, "Recebido", "Ana");
        lancar(2, dia.addDays(1), dia.addDays(2), 0.2, 0, "Recebido", "Bia");
        // Credits 0.1 + 0.2 + 1000.35 must sum to exactly 1000,65, and the period balance is
        // 1000.65 − 1200.70 = −200,05.
        lancar(3, dia.addDays(2), dia.addDays(3), 1000.35, 0, "A Receber", "Caio");
        lancar(4, dia.addDays(3), dia.addDays(4), 0, 1200.7, "Pago", "Gráfica Azul");
        // Row 5 is dated in April, outside 10 to 16 March, so only four rows print.
        lancar(5, QDate(2025, 4, 1), QDate(2025, 4, 1), 500, 0, "Recebido", "Fora do período");

        TTelaCaixa t;
        (porVencimento ? t.rbDataVencto : t.rbDataLancto)->setChecked(true);
        t.rbASC->setChecked(true);
        t.dteInicio->setDate(dia);
        t.dteFim->setDate(QDate(2025, 3, 16));
        QTest::mouseClick(t.botaoFiltrar, Qt::LeftButton);
        QVERIFY(t.botaoRelatorio->isEnabled());
        Report::Document doc;
        ModalScript roteiro;
        roteiro.steps = {guardar(doc)};
        QTest::mouseClick(t.botaoRelatorio, Qt::LeftButton);
        QCOMPARE(roteiro.shown, 1);
        // The session is needed only while the report is built.
        LimparSessao();

        QCOMPARE(doc.texts("qrlTitulo"), QStringList{"Lançamentos por Período:  10/03/2025 - 16/03/2025"});
        QCOMPARE(doc.texts("qrlData"), QStringList{porVencimento ? "Data Vencto." : "Data Lancto."});
        // Each due date is one day after its entry date, so choosing the due-date column shifts
        // every printed date by one.
        const int desvio = porVencimento ? 1 : 0;
        QStringList datas;
        for (int i = 0; i < 4; ++i)
            datas << dia.addDays(i + desvio).toString("dd/MM/yyyy");
        QCOMPARE(doc.texts("qdtData"), datas);
        QCOMPARE(doc.texts("qdtClienteFornecedor"), (QStringList{"Ana", "Bia", "Caio", "Gráfica Azul"}));
        QCOMPARE(doc.texts("qdtDebito").value(3), QString("1.200,70"));
        // The status line echoes the text of the window's situation combo.
        QCOMPARE(doc.texts("qrlSituacao"), QStringList{t.comboSituacao->currentText()});
        QCOMPARE(doc.texts("qrlNomeFantasia"), QStringList{"Copiadora Centro"});
        QCOMPARE(doc.texts("qrlRazaoSocial"), QStringList{"Centro Cópias Ltda"});
        QCOMPARE(doc.texts("qrlQY7"), QStringList{SiteZUV});
        if (ocultar) {
            for (const char *nome : {"qrxCredito", "qrxDebito", "qrxSaldoPeriodo", "qrxNumLanctos", "qrlTotalPeriodo"})
                QVERIFY2(doc.texts(nome).isEmpty(), nome);
            // Hidden totals produce no item at all, while the balance label and value are printed
            // as empty strings.
            QCOMPARE(doc.texts("qrlSaldoCaixa"), QStringList{""});
            QCOMPARE(doc.texts("qrlNomeSaldo"), QStringList{""});
        } else {
            QCOMPARE(doc.texts("qrxCredito"), QStringList{"R$ 1.000,65"});
            QCOMPARE(doc.texts("qrxDebito"), QStringList{"R$ 1.200,70"});
            QCOMPARE(doc.texts("qrxSaldoPeriodo"), QStringList{"-R$ 200,05"});
            QCOMPARE(doc.texts("qrxNumLanctos"), QStringList{"4"});
            QCOMPARE(doc.texts("qrlTotalPeriodo"), QStringList{"Saldo do Período:"});
            QCOMPARE(doc.texts("qrlNomeSaldo"), QStringList{"SALDO DE CAIXA"});
            // The printed cash balance is the same text the window shows in EditSaldo.
            QCOMPARE(doc.texts("qrlSaldoCaixa"), QStringList{t.EditSaldo->text()});
            QVERIFY(!t.EditSaldo->text().isEmpty());
        }
    }

    // One line per row: a long history or party stops, marked, inside its column.
    void textosLongosNaSuaColuna()
    {
        const QDate dia(2025, 3, 10);
        const QString historico = QStringLiteral("Recebimento do pedido avulso 123456/2025");
        Sql::exec(db(),
                  "INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, TIPOLANCAMENTO, VALORCREDITO, VALORDEBITO, "
                  "SITUACAO, CLIENTEFORNECEDOR, HISTORICO, NUMDOCTO, OPERADOR) VALUES (1, ?, ?, 'C', 10, 0, 'Recebido', "
                  "'Maria Aparecida dos Santos Albuquerque Ferreira', ?, '123456', 'ANA')",
                  {dia, dia, historico});
        TTelaCaixa t;
        t.dteInicio->setDate(dia);
        t.dteFim->setDate(dia);
        QTest::mouseClick(t.botaoFiltrar, Qt::LeftButton);
        Report::Document doc;
        ModalScript roteiro;
        roteiro.steps = {guardar(doc)};
        QTest::mouseClick(t.botaoRelatorio, Qt::LeftButton);
        QCOMPARE(roteiro.shown, 1);
        const Report::Item *docto = doc.find("qdtNumDocto");
        QVERIFY(docto);
        QCOMPARE(docto->text, QString("123456"));
        for (const char *nome : {"qdtHistorico", "qdtClienteFornecedor"}) {
            const Report::Item *it = doc.find(nome);
            QVERIFY2(it, nome);
            // A cut text ends with the ellipsis character U+2026.
            QVERIFY2(it->text.endsWith(QChar(0x2026)), qPrintable(it->text));
            // The width in font units is compared with the item's rect, converted from millimetres
            // by UnidadesPorMm.
            const double largura = QFontMetricsF(Report::FonteQt(it->font)).horizontalAdvance(it->text);
            QVERIFY2(largura <= it->rect.width() * Report::UnidadesPorMm, nome);
        }
        // The cut history ends before the document-number column begins.
        QVERIFY(doc.find("qdtHistorico")->rect.right() < docto->rect.left());
        // Dropping the ellipsis leaves a prefix of the original history.
        QVERIFY(historico.startsWith(doc.find("qdtHistorico")->text.chopped(1)));
    }
};

QTEST_MAIN(TestRelatorioCaixa)
#include "tst_relatoriocaixa.moc"

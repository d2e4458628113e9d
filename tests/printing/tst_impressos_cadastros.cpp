/*
 * Drives three printouts end to end against a live database fixture: the employee record sheet,
 * the payroll receipt, and the stock window's lists and barcode labels. Each test seeds rows
 * through sql() and then calls a print function inside previa(). There a ModalScript answers the
 * report preview by copying its Document and closing it, and the assertions then read texts by
 * item name. initTestCase installs the fixture's data module in the global dmZUV and seeds one
 * employee and one payroll row. init restores shared parameters and rewrites the single company
 * row before every test. The label-sheet test builds its layout directly from in-memory rows and
 * never opens a preview.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/util/sharedparams.h"
#include "platform/dataset/dataset.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportrender.h"
#include "printing/impressos/fichafuncionario.h"
#include "printing/impressos/recibofolhapagamento.h"
#include "printing/impressos/relatorioestoque.h"
#include "support/dmfixture.h"
#include "support/modalscript.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Closes the preview and keeps what it showed.
ModalScript::Step guardar(Report::Document &doc)
{
    // The step captures doc by reference, so the Document passed in must outlive the modal
    // preview; previa keeps it on its own stack for exactly that span. If the cast fails, QVERIFY
    // returns from the lambda before doc is assigned, so the caller's page-count checks see an
    // empty document.
    return [&doc](QWidget *w) {
        auto *p = qobject_cast<Report::ReportPreview *>(w);
        QVERIFY(p);
        doc = p->documento();
        p->reject();
    };
}

// Joins every page's texts with newlines so substring checks cover the whole document, whichever
// page or item holds a value.
QString todos(const Report::Document &doc)
{
    QStringList t;
    for (int i = 0; i < doc.pageCount(); ++i)
        t << doc.pageTexts(i);
    return t.join(QLatin1Char('\n'));
}

} // namespace

// The employee sheet, the pay receipt and the product window's printouts on a real database.
class TestImpressosCadastros : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    QSqlDatabase db() { return m_amb->dm.zcFirebird(); }
    void sql(const QString &s, const QVariantList &p = {}) { Sql::exec(db(), s, p); }

    // Deletes first so exactly one EMPRESA row exists. Only the CNPJ varies, which lets the
    // receipt test try a real, a zero and an empty CNPJ.
    void empresa(const QString &cnpj)
    {
        sql("DELETE FROM EMPRESA");
        sql("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, ENDERECO, ENDNUMERO, BAIRRO, CIDADE, UF, CEP) "
            "VALUES (1, 'Copiadora Centro', 'Centro & Filhos Ltda', ?, 'Rua Sete', '12', 'Centro', 'Campinas', 'SP', "
            "'13010-000')",
            {cnpj});
    }

    // The ModalScript must exist before imprimir() runs so that it intercepts the preview the
    // print call opens; the guardar step fills doc during that call.
    Report::Document previa(const std::function<void()> &imprimir)
    {
        Report::Document doc;
        ModalScript script;
        script.steps << guardar(doc);
        imprimir();
        // QCOMPARE returns void on failure, which cannot compile in a function returning a
        // Document, so it runs inside an immediately invoked lambda. A failure there still fails
        // the test, but previa returns doc anyway.
        [&] { QCOMPARE(script.shown, 1); }();
        return doc;
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        // The print code reaches the data module through the global dmZUV, so it must point at the
        // fixture's module before any table is opened.
        dmZUV = &m_amb->dm;
        sql("INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO, CODIGOMATRICULA, CARGO, CPF, CTPS, SERIECTPS, "
            "DATANASCIMENTO, HORARIOENTRADA, HORARIOSAIDA, SALARIO, TIPOSALARIO, DATAADMISSAO, CIDADE, APELIDO, "
            "OBSERVACOES) VALUES (7, 'Ana <Souza>', '0007', 'Gerente', '529.982.247-25', '12345', '001-SP', ?, ?, ?, "
            "3456.78, 'Mensal', ?, 'Valinhos', 'Ana', 'Prefere o turno da manhã')",
            {QDate(1990, 3, 15), QTime(8, 0), QTime(18, 30), QDate(2020, 2, 3)});
        sql("INSERT INTO FOLHAPAG (IDFOLHAPAG, IDFUNCIONARIO, DATAPAGTO, TIPOPAGTO, COMPETENCIA, VLRSALARIOBASE, "
            "VLRHORAEXTRA, VLRINSS, VLROUTROSDESC, VLRFGTS, MENSAGEM) "
            "VALUES (42, 7, ?, 'Mensal', 'Março/2025', 2500, 300.5, 275.50, 24.50, 200, 'Bom trabalho')",
            {QDate(2025, 4, 5)});
        // Opened only after the inserts, so the tables include employee 7 and payroll row 42,
        // which the sheet and the receipt print.
        m_amb->dm.tbFuncionario->open();
        m_amb->dm.tbFolhaPagto->open();
    }
    void init()
    {
        RestaurarParametrosCompartilhados();
        m_amb->prompt.shown.clear();
        // Each test starts with a real CNPJ; reciboDePagamento overwrites it for each data row.
        empresa("12.345.678/0001-90");
    }
    void cleanupTestCase()
    {
        // The global is cleared before the fixture is destroyed, so nothing keeps a pointer to a
        // freed data module.
        dmZUV = nullptr;
        m_amb.reset();
    }

    void fichaDoFuncionario()
    {
        const Report::Document doc = previa([] { ImprimirFichaFuncionario(QImage()); });
        QCOMPARE(doc.pageCount(), 1);
        const QString t = todos(doc);
        for (const char *esperado : {"FICHA DE REGISTRO DE FUNCIONÁRIO", "12.345.678/0001-90", "Centro & Filhos Ltda",
                                     "Rua Sete, 12", "Ana <Souza>", "0007", "Gerente", "12345 Série 001-SP",
                                     "529.982.247-25", "15/03/1990", "08:00 - 18:30", "03/02/2020", "Mensal",
                                     "Prefere o turno da manhã", "Campinas,", "Copiadora Centro", "Pag.:"})
            QVERIFY2(t.contains(QString::fromUtf8(esperado)), esperado);
        // The employee's own city, and the company's for the place line.
        QVERIFY(t.contains("Valinhos"));
        // The salary 3456.78 is seeded on the employee but must not appear on the sheet, either in
        // localized or in raw form.
        QVERIFY2(!t.contains("3.456,78") && !t.contains("3456"), "the salary is not printed");
        QCOMPARE(doc.texts("qdtAssinaturaFuncionario"), QStringList{"Ana <Souza>"});
        QCOMPARE(doc.texts("qdtAssinaturaEmpresa"), QStringList{"Centro & Filhos Ltda"});

        // The name Ana <Souza> checks escaping: the HTML must hold the entity form and never the
        // raw angle brackets.
        const QString html = Report::DocumentoHtml(doc);
        QVERIFY(html.contains("Ana &lt;Souza&gt;"));
        QVERIFY(!html.contains("<Souza>"));
    }

    void reciboDePagamento_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<bool>("impresso");
        QTest::newRow("com CNPJ") << "12.345.678/0001-90" << true;
        // Zero and empty CNPJ both count as absent: label and value print empty, and the word CNPJ
        // appears nowhere on the page.
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void reciboDePagamento()
    {
        QFETCH(QString, cnpj);
        QFETCH(bool, impresso);
        empresa(cnpj);
        const Report::Document doc = previa([] { ImprimirReciboFolhaPagamento(); });
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.texts("qrlVia1"), QStringList{"VIA DA EMPRESA"});
        QCOMPARE(doc.texts("qrlVia2"), QStringList{"VIA DO FUNCIONÁRIO"});
        for (const char *n : {"1", "2"}) {
            // Returns the single text of the item in this copy (suffix 1 or 2), or a marker such
            // as <0> or <2> when the count differs, so a failed comparison shows how many items
            // matched.
            const auto um = [&](const char *base) {
                const QStringList t = doc.texts(QLatin1String(base) + QLatin1String(n));
                return t.size() == 1 ? t.first() : QStringLiteral("<%1>").arg(t.size());
            };
            QCOMPARE(um("qdtCompetencia"), QStringLiteral("Março/2025"));
            QCOMPARE(um("qdtNome"), QStringLiteral("Ana <Souza>"));
            QCOMPARE(um("qdtTipoPagto"), QStringLiteral("Mensal"));
            QCOMPARE(um("qdtAdmissao"), QStringLiteral("03/02/2020"));
            QCOMPARE(um("qdtSalario"), QStringLiteral("2.500,00"));
            QCOMPARE(um("qdtHoraExtra"), QStringLiteral("300,50"));
            QCOMPARE(um("qdtINSS"), QStringLiteral("275,50"));
            // Totals from payroll row 42: earnings 2500 + 300.50 = 2800.50, deductions 275.50 +
            // 24.50 = 300.00, net 2800.50 − 300.00 = 2500.50.
            QCOMPARE(um("qdtTotalVencimentos"), QStringLiteral("2.800,50"));
            QCOMPARE(um("qdtTotalDescontos"), QStringLiteral("300,00"));
            QCOMPARE(um("qdtValorLiquido"), QStringLiteral("2.500,50"));
            // qdtSalarioBase shows the employee's SALARIO of 3456.78, while qdtSalario shows the
            // payroll VLRSALARIOBASE of 2500.
            QCOMPARE(um("qdtSalarioBase"), QStringLiteral("3.456,78"));
            // The place printed is the company's city, not the employee's Valinhos.
            QCOMPARE(um("qdtLocal"), QStringLiteral("Campinas"));
            QCOMPARE(um("qrlCNPJ"), impresso ? QStringLiteral("CNPJ:") : QString());
            QCOMPARE(um("qdtCNPJ"), impresso ? cnpj : QString());
        }
        QCOMPARE(todos(doc).contains(QStringLiteral("CNPJ")), impresso);
    }

    void listaDeEstoqueEMateriaPrima()
    {
        sql("INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, VALORCUSTONF, VALORVENDA, QUANTESTOQUE, "
            "UNIDADEVENDA, TIPO) VALUES (1, '10', 'Banner', 10, 45.9, 3.5, 'UN', 'produto')");
        sql("INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, VALORCUSTONF, VALORVENDA, QUANTESTOQUE, "
            "UNIDADEVENDA, TIPO) VALUES (2, '11', 'Adesivo', 2, 1234.5, 1000, 'M2', 'produto')");
        sql("INSERT INTO MATERIAPRIMA (IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEATUAL, QUANTIDADETOTAL, QUANTIDADEMINIMA) "
            "VALUES (5, 'Papel A4', 12, 50, 4)");
        sql("INSERT INTO MATERIAPRIMA (IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEATUAL, QUANTIDADETOTAL, QUANTIDADEMINIMA) "
            "VALUES (6, 'Lona', 3, 9, 1)");
        // Reopened so its record count includes the two rows just inserted. That count is both the
        // expected number of description lines and the product total.
        DataSet &estoque = *m_amb->dm.tbEstoque;
        estoque.close();
        estoque.open();
        const int linhas = estoque.recordCount();

        Report::Document doc = previa([] { ImprimirEstoque(601); });
        QCOMPARE(doc.texts("qrlTitulo"), QStringList{"CONTROLE DE ESTOQUE"});
        QCOMPARE(int(doc.texts("qdtDescricao").size()), linhas);
        QVERIFY(doc.texts("qdtDescricao").contains("Adesivo"));
        QVERIFY(doc.texts("qdtPrecoVenda").contains("1.234,50"));
        QCOMPARE(doc.texts("qrxProdutos"), QStringList{QString::number(linhas)});
        // Quantity total 3.5 + 1000 = 1003.5, printed with one decimal place and a thousands dot.
        QCOMPARE(doc.texts("qrxQtde"), QStringList{"1.003,5"});
        QCOMPARE(doc.texts("qrlRazaoSocial"), QStringList{"Centro & Filhos Ltda"});

        doc = previa([] { ImprimirEstoque(603); });
        QCOMPARE(doc.texts("qrlTitulo"), QStringList{"CONTROLE DE MATÉRIA PRIMA"});
        QCOMPARE(doc.texts("qrlDescricao"), QStringList{"Matéria-Prima"});
        // Raw materials come out ordered by name, Lona before Papel A4. Their quantities sum to 3
        // + 12 = 15, and no unit column is printed.
        QCOMPARE(doc.texts("qdtDescricao"), (QStringList{"Lona", "Papel A4"}));
        QCOMPARE(doc.texts("qdtQtde"), (QStringList{"3", "12"}));
        QCOMPARE(doc.texts("qrxQtde"), QStringList{"15"});
        QVERIFY(doc.texts("qdtUnidade").isEmpty());

        // Closed without a choice: nothing prints.
        ModalScript nada;
        ImprimirEstoque(60);
        QCOMPARE(nada.shown, 0);
        // The stock and raw-material rows are removed and the dataset is closed, so later tests
        // start from empty tables.
        sql("DELETE FROM ESTOQUE");
        sql("DELETE FROM MATERIAPRIMA");
        estoque.close();
    }

    void etiquetasCodificamOCodigoDeBarras()
    {
        // With the query closed and ESTOQUE empty, the label print shows only the no-records
        // prompt and never opens a preview.
        m_amb->dm.qrySQL->close();
        ModalScript vazio;
        ImprimirEstoque(602);
        QCOMPARE(vazio.shown, 0);
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Não existem registros para visualização!"});

        // The reference differs from the stored barcode: the label carries the barcode.
        sql("INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, CODIGOBARRAS, DESCRICAOPRODUTO) "
            "VALUES (1, '55', '7891234567895', 'Cartão de visita')");
        sql("INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, CODIGOBARRAS, DESCRICAOPRODUTO) "
            "VALUES (2, '123', '0000000001236', 'Banner')");
        const Report::Document doc = previa([] { ImprimirEstoque(602); });
        // The label query is closed again once the report has been built.
        QVERIFY(!m_amb->dm.qrySQL->active());
        QCOMPARE(doc.texts("qdtCodigo"), (QStringList{"Ref.: 55", "Ref.: 123"}));
        QCOMPARE(doc.texts("qdtDescricao"), (QStringList{"Cartão de visita", "Banner"}));
        // The barcode check decodes the rendered page. Without zbarimg the text assertions above
        // have already run, and only the decoding is skipped.
        const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
        if (zbarimg.isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        QTemporaryDir dir;
        const QString png = dir.filePath("etiquetas.png");
        QVERIFY(Report::ImagemPagina(doc, 0, 300).save(png));
        QProcess p;
        // Only EAN-13 decoding is enabled, and --raw prints bare values one per line, so the
        // output holds just the two barcodes.
        p.start(zbarimg, {"--quiet", "--raw", "-Sdisable", "-Sean13.enable", png});
        QVERIFY(p.waitForFinished(30000));
        QStringList lidos = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Sorted because the decoder's output order depends on where it finds each symbol on the
        // page.
        lidos.sort();
        QCOMPARE(lidos, (QStringList{"0000000001236", "7891234567895"}));
        sql("DELETE FROM ESTOQUE");
    }

    void etiquetasPorFolha()
    {
        QList<QVariantMap> linhas;
        for (int i = 1; i <= 34; ++i)
            linhas << QVariantMap{{"CODIGO", QString::number(i)}, {"DESCRICAOPRODUTO", "Item"},
                                  {"CODIGOBARRAS", "7891234567895"}};
        // Built without the database or a preview: 34 in-memory rows feed the A4 label layout
        // directly.
        Report::ReportLayout rep = TQREtiquetasCodBarA4();
        rep.setRows(std::make_shared<Report::ListRows>(linhas));
        const Report::Document doc = rep.build();
        QCOMPARE(doc.pageCount(), 2);
        int naPrimeira = 0;
        for (const Report::Item &it : doc.pages[0].items)
            naPrimeira += it.name == "qdtCodigo";
        // 33 labels fit on the first page, so the 34th spills onto a second page.
        QCOMPARE(naPrimeira, 33);
        // Three across: the third label of a row ends at the right margin.
        const Report::Item *terceiro = nullptr;
        for (const Report::Item &it : doc.pages[0].items)
            if (it.name == "qdtCodigo" && it.text == "Ref.: 3")
                terceiro = &it;
        QVERIFY(terceiro);
        // Bounds for the third label of a row, with 210 as the page width: the lower bound is 7.2
        // + 2 × (63.5 + 2.6) = 139.4 and the upper bound is 210 − 7.2 − 63.5 + 5 = 144.3. This
        // keeps the label against the right margin within 5 units.
        QVERIFY(terceiro->rect.left() > 7.2 + 2 * (63.5 + 2.6) - 0.01);
        QVERIFY(terceiro->rect.left() < 210 - 7.2 - 63.5 + 5);
    }
};

QTEST_MAIN(TestImpressosCadastros)
#include "tst_impressos_cadastros.moc"

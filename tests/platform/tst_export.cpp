/*
 * Tests the export layer. GerarCsv, GerarHtml and GerarTxt turn an ExportTable (titles, per-column
 * numeric flags, rows of strings) into bytes according to ExportOptions. TabelaExportacao builds
 * such a table from an open DataSet, and GravarExportacao and ExportarDataSet write the result to
 * disk. EscolherArquivoExportacao and ExportarComEscolha pick a file name and format, either
 * through a real QFileDialog or through a replacement installed with SubstituirEscolhaExportacao.
 * initTestCase seeds three CADASTRO rows that the DataSet tests read back.
 */
#include "ground/sql.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"
#include "platform/export/datasetexport.h"
#include "platform/export/exportdialog.h"
#include "support/discopequeno.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

class TestExport : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    // Builds a two-column table titled Nome/Valor. An empty numeric list falls back to {false,
    // true}, so Valor is treated as a number unless the caller passes its own flags.
    static ExportTable tabela(const QList<QStringList> &rows, const QList<bool> &numeric = {})
    {
        ExportTable t;
        t.titles = {"Nome", "Valor"};
        t.numeric = numeric.isEmpty() ? QList<bool>{false, true} : numeric;
        t.rows = rows;
        return t;
    }
    // Drops a leading UTF-8 byte order mark before decoding. Comparisons then do not depend on
    // whether the generator wrote one; otherwise the string would start with U+FEFF.
    static QString texto(const QByteArray &bytes)
    {
        QByteArray b = bytes;
        if (b.startsWith("\xEF\xBB\xBF"))
            b.remove(0, 3);
        return QString::fromUtf8(b);
    }

private slots:
    // Row 1 holds a separator and quotes in the name plus a credit limit. Row 2 holds HTML-special
    // characters, a NULL date and no limit. Row 3 exists only to be filtered out in
    // tableFromDataSet.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        QSqlDatabase db = m_db->connection();
        Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, DATACADASTRO, LIMITECREDITO) VALUES (1, 'Ana; \"Cia\"', ?, 1234.5)",
                  {QDate(2025, 3, 5)});
        Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, DATACADASTRO) VALUES (2, '<Beto & Filhos>', NULL)");
        Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, DATACADASTRO) VALUES (3, 'Carla', ?)", {QDate(2024, 12, 31)});
    }
    void cleanupTestCase() { m_db.reset(); }

    // Text cells are quoted when they contain the separator, a quote, a line break or edge blanks,
    // with inner quotes doubled. Text starting with =, @ or a sign before a cell reference gets a
    // leading apostrophe. Numeric cells and a phone number starting with + are expected unchanged.
    void csvCells_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("numerico");
        QTest::addColumn<QString>("celula");
        QTest::newRow("plain") << "Ana" << false << "Ana";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("separator") << "a;b" << false << "\"a;b\"";
        QTest::newRow("quotes doubled") << "diz \"oi\"" << false << "\"diz \"\"oi\"\"\"";
        QTest::newRow("line break") << "linha 1\nlinha 2" << false << "\"linha 1\nlinha 2\"";
        QTest::newRow("edge blanks kept") << " Ana " << false << "\" Ana \"";
        QTest::newRow("comma is not a separator") << "1.234,50" << true << "1.234,50";
        QTest::newRow("formula in a text") << "=HYPERLINK(\"x\")" << false << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("at sign in a text") << "@SUM(A1)" << false << "'@SUM(A1)";
        QTest::newRow("negative number stays a number") << "-5" << true << "-5";
        QTest::newRow("sign and a cell reference") << "-A1+B2" << false << "'-A1+B2";
        QTest::newRow("phone with a plus kept") << "+55 (11) 99999-0000" << false << "+55 (11) 99999-0000";
        QTest::newRow("accented") << "Observação" << false << "Observação";
    }
    void csvCells()
    {
        QFETCH(QString, valor);
        QFETCH(bool, numerico);
        QFETCH(QString, celula);
        ExportOptions o;
        o.header = false;
        // With the header off and the second cell fixed at "1", only the first cell varies. Each
        // record ends in CRLF.
        const QString csv = texto(GerarCsv(tabela({{valor, "1"}}, {numerico, true}), o));
        QCOMPARE(csv, celula + ";1\r\n");
    }

    void csvFile()
    {
        ExportOptions o;
        // Default options write a header, use ';' as the separator and start with a BOM. "-2,5" in
        // the numeric column is not quoted.
        const QByteArray bytes = GerarCsv(tabela({{"Ana", "10"}, {"Beto", "-2,5"}}), o);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(texto(bytes), QString("Nome;Valor\r\nAna;10\r\nBeto;-2,5\r\n"));
        // Switching to ',' and Latin-1 removes the BOM, writes accented letters as single bytes
        // and quotes the cell that now contains the separator.
        o.separator = ',';
        o.utf8 = false;
        const QByteArray latin = GerarCsv(tabela({{"Ação, já", "1"}}), o);
        QVERIFY(!latin.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(latin, QByteArray("Nome,Valor\r\n\"A\xE7\xE3o, j\xE1\",1\r\n"));
    }

    // Title, headers, cells and footer are all escaped: & < > " ' become entities, a newline
    // becomes <br>, and numeric cells get class "n".
    void htmlEscapesEveryText()
    {
        ExportTable t = tabela({{"<script>alert('x')</script> & \"co\"", "1"}, {"linha\nnova", "2"}});
        t.titles[0] = "Nome <b>";
        ExportOptions o;
        o.title = "Lista & <Clientes>";
        o.footer = "fim <p>";
        const QString html = QString::fromUtf8(GerarHtml(t, o));
        QVERIFY(html.contains("<meta charset=\"utf-8\">"));
        QVERIFY(html.contains("<title>Lista &amp; &lt;Clientes&gt;</title>"));
        QVERIFY(html.contains("<th>Nome &lt;b&gt;</th>"));
        QVERIFY(html.contains("<td>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;co&quot;</td>"));
        QVERIFY(html.contains("<td class=\"n\">1</td>"));
        QVERIFY(html.contains("<td>linha<br>nova</td>"));
        QVERIFY(html.contains("<p>fim &lt;p&gt;</p>"));
        QVERIFY(!html.contains("<script>"));
        // One header row plus two data rows; the cell with a line break stays in one row.
        QCOMPARE(html.count("<tr>"), 3);

        // A Latin-1 page still shows every character.
        o.utf8 = false;
        // In a Latin-1 page, accented letters are raw bytes, while the euro sign, which has no
        // Latin-1 byte, becomes a numeric character reference.
        const QByteArray latin = GerarHtml(tabela({{"Ação €", "1"}}), o);
        QVERIFY(latin.contains("<meta charset=\"iso-8859-1\">"));
        QVERIFY(latin.contains("A\xE7\xE3o &#8364;"));
    }

    void txtColumnsLineUp()
    {
        ExportOptions o;
        o.title = "Clientes";
        // The line break in the cell is joined with a space, giving "Bernardo Silva" (14
        // characters) as the widest first column and "1.234,50" (8) as the widest second. Columns
        // are separated by two blanks, so rows are 14 + 2 + 8 = 24 wide, with numbers
        // right-aligned ("Ana" plus 19 blanks plus "10"). Lines end in a bare "\n".
        const QString txt = texto(GerarTxt(tabela({{"Ana", "10"}, {"Bernardo\nSilva", "1.234,50"}}), o));
        QCOMPARE(txt, QString("Clientes\n"
                              "\n"
                              "Nome            Valor\n"
                              "--------------  --------\n"
                              "Ana                   10\n"
                              "Bernardo Silva  1.234,50\n"));
    }

    // Matching ignores case. An unknown or empty extension falls back to Csv.
    void formatByExtension_data()
    {
        QTest::addColumn<QString>("extensao");
        QTest::addColumn<int>("formato");
        QTest::newRow("HTML") << "HTML" << int(ExportFormat::Html);
        QTest::newRow("html") << "html" << int(ExportFormat::Html);
        QTest::newRow("TXT") << "TXT" << int(ExportFormat::Txt);
        QTest::newRow("CSV") << "CSV" << int(ExportFormat::Csv);
        QTest::newRow("other") << "XLS" << int(ExportFormat::Csv);
        QTest::newRow("none") << "" << int(ExportFormat::Csv);
    }
    void formatByExtension()
    {
        QFETCH(QString, extensao);
        QFETCH(int, formato);
        QCOMPARE(int(FormatoExportacao(extensao)), formato);
        // Round trip: the extension produced for a format maps back to that same format.
        QCOMPARE(FormatoExportacao(ExtensaoExportacao(ExportFormat(formato))), ExportFormat(formato));
    }

    void tableFromDataSet()
    {
        DataSet ds("qryClientes");
        ds.setConnectionName(m_db->connection().connectionName());
        ds.setSQL("SELECT IDCADASTRO, NOME, DATACADASTRO, LIMITECREDITO FROM cadastro ORDER BY IDCADASTRO");
        // An unopened data set is refused with ZuvError.
        QVERIFY_THROWS_EXCEPTION(ZuvError, TabelaExportacao(ds));
        ds.open();
        ds.setFieldDisplayFormat("LIMITECREDITO", "R$ #,##0.00");
        // Filters out IDCADASTRO 3, so only two rows are expected.
        ds.onFilterRecord = [](DataSet &d) { return d.fieldByName("IDCADASTRO")->asInteger() != 3; };
        ds.setFiltered(true);
        ds.next();
        const int antes = ds.recNo();

        // Each pair is a field name and a title; an empty title falls back to the field name. The
        // date is not flagged numeric, dates come out as dd/MM/yyyy, the display format yields "R$
        // 1.234,50", and NULLs become empty strings.
        const ExportTable t = TabelaExportacao(ds, {{"NOME", "Cliente"}, {"DATACADASTRO", ""}, {"LIMITECREDITO", "Limite"}});
        QCOMPARE(t.titles, QStringList({"Cliente", "DATACADASTRO", "Limite"}));
        QCOMPARE(t.numeric, QList<bool>({false, false, true}));
        QCOMPARE(t.rows, (QList<QStringList>{{"Ana; \"Cia\"", "05/03/2025", "R$ 1.234,50"},
                                             {"<Beto & Filhos>", "", ""}}));
        QCOMPARE(ds.recNo(), antes);   // the data set did not move

        // Without a column list, visible fields are taken in query order, so hiding IDCADASTRO
        // drops it from the titles.
        ds.fieldByName("IDCADASTRO")->setVisible(false);
        const ExportTable todos = TabelaExportacao(ds);
        QCOMPARE(todos.titles, QStringList({"NOME", "DATACADASTRO", "LIMITECREDITO"}));
        QVERIFY_THROWS_EXCEPTION(ZuvError, TabelaExportacao(ds, {{"NAOEXISTE", ""}}));

        QTemporaryDir dir;
        const QString arquivo = dir.filePath("clientes.csv");
        // Only "Ana; "Cia"" is quoted in the file, because it holds ';' and quotes; "<Beto &
        // Filhos>" needs no CSV quoting.
        ExportarDataSet(ds, {{"NOME", "Cliente"}}, ExportFormat::Csv, arquivo);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(texto(f.readAll()), QString("Cliente\r\n\"Ana; \"\"Cia\"\"\"\r\n<Beto & Filhos>\r\n"));
        // A path inside a missing directory is refused with ZuvError.
        QVERIFY_THROWS_EXCEPTION(ZuvError, ExportarDataSet(ds, {}, ExportFormat::Csv, dir.filePath("nao/existe/x.csv")));
    }

    // An export over an earlier file on a disk that has just filled up: refused
    // with its message, and the earlier file is still there whole (never an empty
    // file told as written).
    void fullDiskKeepsTheEarlierFile()
    {
        // A 1 MiB disk; the test is skipped with the helper's message when one cannot be made.
        DiscoPequeno disco(1024 * 1024);
        if (!disco.ok())
            QSKIP(qPrintable(disco.erro()));
        const QString arquivo = disco.pasta() + "clientes.csv";
        GravarExportacao(arquivo, "Cliente\r\nAna\r\n");
        QFile enchimento(disco.pasta() + "enchimento.dat");
        QVERIFY(enchimento.open(QIODevice::WriteOnly));
        const QByteArray bloco(4096, 'x');
        // Writes 4096-byte blocks until a write or flush fails, leaving the disk full.
        while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) {
        }
        enchimento.close();
        // 15 bytes × 100 = 1500 bytes that cannot fit.
        QVERIFY_THROWS_EXCEPTION(ZuvError, GravarExportacao(arquivo, QByteArray("Cliente\r\nBeto\r\n").repeated(100)));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Cliente\r\nAna\r\n"));
    }

    // A recognised typed suffix overrides the chosen format, and ".htm" counts as HTML. With no
    // suffix, the chosen format's suffix is appended; an unrecognised suffix is kept and the
    // chosen suffix is added after it.
    void chosenFileNameAndFormat_data()
    {
        QTest::addColumn<int>("escolhido");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("final");
        QTest::newRow("no suffix: the chosen format's") << int(ExportFormat::Html) << "lista" << int(ExportFormat::Html) << "lista.html";
        QTest::newRow("typed suffix wins") << int(ExportFormat::Csv) << "lista.TXT" << int(ExportFormat::Txt) << "lista.TXT";
        QTest::newRow("htm is HTML") << int(ExportFormat::Csv) << "lista.htm" << int(ExportFormat::Html) << "lista.htm";
        QTest::newRow("other suffix kept") << int(ExportFormat::Txt) << "lista.2025" << int(ExportFormat::Txt) << "lista.2025.txt";
    }
    void chosenFileNameAndFormat()
    {
        QFETCH(int, escolhido);
        QFETCH(QString, nome);
        // Replaces the dialog with a fixed answer built from the data row.
        SubstituirEscolhaExportacao([&](QWidget *, const ExportChoice &) {
            return std::optional<ExportChoice>(ExportChoice{ExportFormat(escolhido), "/tmp/" + nome});
        });
        const auto c = EscolherArquivoExportacao(nullptr, {});
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // replacement active for later tests.
        SubstituirEscolhaExportacao({});
        QVERIFY(c.has_value());
        // QTEST compares directly against the "formato" column.
        QTEST(int(c->format), "formato");
        QFETCH(QString, final);
        QCOMPARE(c->path, "/tmp/" + final);
    }

    void saveDialogOffersTheThreeFormats()
    {
        QTemporaryDir dir;
        QStringList filtros, selecionado;
        // The zero timer fires once the modal dialog's event loop is running. It records the
        // filters and the preselection, picks the third filter and a bare name, then accepts.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            filtros = d->nameFilters();
            selecionado << d->selectedNameFilter() << QFileInfo(d->selectedFiles().value(0)).fileName();
            d->selectNameFilter(filtros.value(2));
            d->selectFile("relatorio");
            QMetaObject::invokeMethod(d, "accept");
        });
        const auto c = EscolherArquivoExportacao(nullptr, {ExportFormat::Html, dir.filePath("auditoria_05032025.html")});
        QCOMPARE(filtros.size(), 3);
        // The HTML suggestion preselects filter index 1 and keeps the suggested file name; index 2
        // yields Txt.
        QCOMPARE(selecionado, QStringList({filtros.value(1), "auditoria_05032025.html"}));
        QVERIFY(c.has_value());
        QCOMPARE(c->format, ExportFormat::Txt);
        // The bare name gets the selected filter's ".txt" suffix.
        QCOMPARE(QFileInfo(c->path).fileName(), QString("relatorio.txt"));
    }

    // A cancelled choice returns an empty path after asking exactly once. The FakePrompt records
    // no question, and no Extensao entry is stored under the request's ini section.
    void cancelledChoiceWritesNothing()
    {
        QTemporaryDir dir;
        int perguntas = 0;
        SubstituirEscolhaExportacao([&](QWidget *, const ExportChoice &) {
            ++perguntas;
            return std::optional<ExportChoice>();
        });
        DataSet ds("qryClientes");
        ds.setConnectionName(m_db->connection().connectionName());
        ds.setSQL("SELECT NOME FROM cadastro");
        ds.open();
        FakePrompt prompt;
        ExportRequest r;
        r.dataSet = &ds;
        r.secaoIni = "ListaClientes";
        r.nomeArquivo = "clientes";
        r.perguntaAbrir = "Deseja abrir o arquivo exportado?";
        QCOMPARE(ExportarComEscolha(nullptr, r), QString());
        SubstituirEscolhaExportacao({});
        QCOMPARE(perguntas, 1);
        QVERIFY(prompt.shown.isEmpty());
        QCOMPARE(LerIni("zuv", "ListaClientes", "Extensao"), QString());
    }
};

// Supplies the application object and event loop that the real dialog test needs.
QTEST_MAIN(TestExport)
#include "tst_export.moc"

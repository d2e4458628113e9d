/*
 * Tests TTxtPrinter, which collects written text and lines into pages of a TDocument, and
 * MontarPaginaGrafica, which maps one such page onto a 640-pixel-wide grid for graphic printing.
 * Pages exist only between BeginDoc and EndDoc. Lines per page come from the printer's paper
 * height, the page size and the margins. A model name picks either a fast-printer model or an
 * installed printer, depending on the mode. FakePrinters supplies the installed printers, and
 * output goes to a raw job sink or a PDF file instead of a device.
 */
#include "fakeprinters.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"

#include "printing/textmode/txtprint_graphic.h"
#include "printing/textmode/txtprinter.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

class TstTxtPrintDocumento : public QObject
{
    Q_OBJECT

private slots:
    // Texts are kept sorted by the first argument, then the second; equal positions keep their
    // writing order, so A stays before A2.
    void textosOrdenados()
    {
        FakePrinters printers;
        TTxtPrinter p;
        p.BeginDoc();
        p.Write(3, 10, QStringLiteral("B"));
        p.Write(3, 5, QStringLiteral("A"));
        p.Write(2, 1, QStringLiteral("C"));
        p.Write(3, 5, QStringLiteral("A2"));
        QStringList ordem;
        for (const TWrittenText &t : p.Document().CurrentPage()->WrittenText)
            ordem << t.Text;
        QCOMPARE(ordem, (QStringList{"C", "A", "A2", "B"}));
    }

    void linhasUsadas()
    {
        FakePrinters printers;
        TTxtPrinter p;
        p.BeginDoc();
        p.Write(4, 1, QStringLiteral("x"));
        p.LineV(2, 9, 1, TLineType::ltSingle);
        // PrintedLines follows the text and lines drawn, 9 here, and the metafile drawn next does
        // not move it.
        QCOMPARE(p.Document().CurrentPage()->PrintedLines, 9);
        p.DrawMetafile(1, 30, QPicture());
        QCOMPARE(p.Document().CurrentPage()->PrintedLines, 9);
        p.NewPage();
        // A box adds two vertical and two horizontal lines and makes PrintedLines 12 on the new
        // page.
        p.Box(2, 1, 12, 20, TLineType::ltDouble);
        const TPage *page = p.Document().CurrentPage();
        QCOMPARE(page->PrintedLines, 12);
        QCOMPARE(page->VerticalLines.size(), 2);
        QCOMPARE(page->HorizontalLines.size(), 2);
        QCOMPARE(p.Paginas(), 2);
        QCOMPARE(p.PageNo(), 2);
    }

    void semPaginaNadaEntra()
    {
        FakePrinters printers;
        TTxtPrinter p;
        // Output before BeginDoc or after EndDoc is dropped, because no page exists to hold it.
        p.Write(1, 1, QStringLiteral("antes"));
        p.Box(1, 1, 2, 2, TLineType::ltSingle);
        QCOMPARE(p.Paginas(), 0);
        p.BeginDoc();
        p.Write(1, 1, QStringLiteral("x"));
        p.EndDoc();
        p.LineH(1, 1, 5, TLineType::ltSingle);
        QCOMPARE(p.Paginas(), 0);
        // A new BeginDoc starts one empty page, with nothing carried over from the earlier
        // document.
        p.BeginDoc();
        QCOMPARE(p.Paginas(), 1);
        QVERIFY(p.Document().CurrentPage()->WrittenText.isEmpty());
    }

    void linhasPorPagina_data()
    {
        QTest::addColumn<double>("altura"); // 0: no printer
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<int>("topo");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("linhas");
        // altura is the fake printer's paper height in inches. At 11 in a page holds 62 lines, and
        // 24 + 12 of margin costs three of them. Without a printer the page size alone decides: 80
        // lines for legal, 62 for continuous. Margins larger than the page still leave one line.
        QTest::newRow("11 in") << 11.0 << int(TPageSize::pzLegal) << 0 << 0 << 62;
        QTest::newRow("11 in with margins") << 11.0 << int(TPageSize::pzLegal) << 24 << 12 << 59;
        QTest::newRow("A4") << 11.69 << int(TPageSize::pzLegal) << 0 << 0 << 66;
        QTest::newRow("no printer, legal") << 0.0 << int(TPageSize::pzLegal) << 0 << 0 << 80;
        QTest::newRow("no printer, continuous") << 0.0 << int(TPageSize::pzContinuous) << 0 << 0 << 62;
        QTest::newRow("huge margins stay positive") << 11.0 << int(TPageSize::pzLegal) << 12000 << 0 << 1;
    }
    void linhasPorPagina()
    {
        QFETCH(double, altura);
        FakePrinters printers;
        if (altura > 0)
            printers.adicionar(QStringLiteral("P"), altura);
        TTxtPrinter p;
        p.setPageSize(TPageSize(VALOR(int, tamanho)));
        p.setWinMarginTop(VALOR(int, topo));
        p.setWinMarginBottom(VALOR(int, base));
        p.Loaded();
        QCOMPARE(p.Lines(), VALOR(int, linhas));
    }

    void modelos()
    {
        FakePrinters printers;
        TTxtPrinter p;
        QStringList nomes;
        p.GetModels(nomes);
        // Fourteen names, with one of them listed twice.
        QCOMPARE(nomes.size(), 14);
        QCOMPARE(nomes.count(QStringLiteral("Epson FX/LX/LQ")), 2);
        QCOMPARE(nomes.first(), QStringLiteral("Cannon F-60"));
        QCOMPARE(nomes.last(), QStringLiteral("Mp20Mi"));

        // In fast mode the model name picks the fast-printer model and its control codes. An
        // unknown name leaves the previous model in place.
        p.setMode(TPrinterMode::pmFast);
        p.setModelName(QStringLiteral("Cannon Laser"));
        QCOMPARE(p.FastPrinter(), TPrinterModel::Cannon_Laser);
        QCOMPARE(p.Document().ControlCodes.Normal, QStringLiteral("27 38"));
        p.setModelName(QStringLiteral("Impressora qualquer"));
        QCOMPARE(p.FastPrinter(), TPrinterModel::Cannon_Laser);
        p.setModelName(QStringLiteral("Epson FX/LX/LQ"));
        QCOMPARE(p.FastPrinter(), TPrinterModel::Epson_FX);
        QCOMPARE(p.ModelName(), QStringLiteral("Epson FX/LX/LQ"));
    }

    void nomeNoModoGraficoEscolheImpressora()
    {
        FakePrinters printers;
        printers.adicionar(QStringLiteral("A"), 11);
        printers.adicionar(QStringLiteral("B"), 14);
        TTxtPrinter p;
        // In Windows mode the name selects an installed printer and does not change the
        // fast-printer model. A name matching no installed printer keeps B.
        p.setMode(TPrinterMode::pmWindows);
        p.setModelName(QStringLiteral("B"));
        QCOMPARE(p.WinPrinter(), QStringLiteral("B"));
        QCOMPARE(p.FastPrinter(), TPrinterModel::Epson_FX);
        p.setModelName(QStringLiteral("Cannon Laser"));
        QCOMPARE(p.WinPrinter(), QStringLiteral("B"));
    }

    // With Preview ppNo the document goes straight to the printer; with ppYes
    // the preview opens first.
    void printSegueOPreview()
    {
        FakePrinters printers;
        printers.adicionar(QStringLiteral("M"), 11, true);
        auto sink = std::make_shared<FakeSink>();
        TTxtPrinter p;
        p.setRawJobSink(sink);
        p.BeginDoc();
        p.Write(1, 1, QStringLiteral("X"));
        ModalScript script;
        p.setPreview(TTxtPrinterPreview::ppNo);
        // ppNo sends one raw job straight to the sink, with no modal window.
        QVERIFY(p.Print());
        QCOMPARE(script.shown, 0);
        QCOMPARE(sink->jobs.size(), 1);
        p.setPreview(TTxtPrinterPreview::ppYes);
        // ppYes opens the preview instead, and no second job reaches the sink.
        QVERIFY(p.Print());
        QCOMPARE(script.shown, 1);
        QCOMPARE(sink->jobs.size(), 1);
    }

    void geometriaGrafica_data()
    {
        QTest::addColumn<int>("padrao");
        QTest::addColumn<int>("colunas");
        // The column count comes from the document's default font: 81 normal, 136 condensed, 42
        // double-width condensed.
        QTest::newRow("normal") << 0 << 81;
        QTest::newRow("condensed") << int(Compress) << 136;
        QTest::newRow("double width") << int(DobleWide | Compress) << 42;
    }
    void geometriaGrafica()
    {
        QFETCH(int, padrao);
        QFETCH(int, colunas);
        TDocument doc;
        doc.DefaultFont = TFastFont(padrao);
        TPage page;
        page.AddText({10, 5, TFastFont(padrao), QStringLiteral("ABCD")});
        page.AddText({1, 21, {}, QStringLiteral("fora")});
        page.VerticalLines.append({3, 2, 40, TLineType::ltSingle});
        page.HorizontalLines.append({1, 200, 4, TLineType::ltDouble});
        ParametrosGraficos par;
        // 20 lines of 12 pixels below a 24-pixel top margin, on 11-inch paper.
        par.linhas = 20;
        par.margemTopo = 24;
        par.alturaPolegadas = 11;
        const PaginaGrafica g = MontarPaginaGrafica(doc, page, par);
        const double cw = 640.0 / colunas;
        QCOMPARE(g.colunas, colunas);
        // The height is (66 − 2) × 12 = 768 pixels for the 11-inch page.
        QCOMPARE(g.tamanho, QSize(640, (66 - 2) * 12));
        QCOMPARE(g.textos.size(), 1); // line 21 is below Lines
        const QRect r = g.textos[0].alvo;
        QCOMPARE(r.left(), qRound(10 * cw));
        QCOMPARE(r.right() + 1, qRound(14 * cw));
        QCOMPARE(r.top(), 4 * 12 + 24 - 1);
        QCOMPARE(r.bottom() + 1, 5 * 12 + 24 + 1);
        QCOMPARE(g.linhas.size(), 3);
        const int xv = qRound(3 * cw + cw / 2);
        QCOMPARE(g.linhas[0], QLine(xv, 24 + 6 + 12, xv, 19 * 12 + 24 + 6)); // stops at line 20
        const int y = 3 * 12 + 24 + 6;
        const int x1 = qRound(cw + cw / 2), x2 = qRound(colunas * cw + cw / 2);
        QCOMPARE(g.linhas[1], QLine(x1, y - 1, x2, y - 1));
        QCOMPARE(g.linhas[2], QLine(x1, y + 1, x2, y + 1));
    }

    void larguraDeTextoDiferente_data()
    {
        QTest::addColumn<int>("fonte");
        QTest::addColumn<double>("largura");
        // A text's width follows its own font, while its start follows the page grid of 81
        // columns. Double width at column 2 starts at 2 × 640/81 ≈ 15.80 and three characters add
        // 3 × 640/42 ≈ 45.71, so the right edge ends at 62. Condensed text is measured at 140
        // columns here, and bold keeps the normal width.
        QTest::newRow("double width on a normal page") << int(DobleWide) << 3 * 640.0 / 42;
        QTest::newRow("condensed on a normal page") << int(Compress) << 3 * 640.0 / 140;
        QTest::newRow("bold") << int(Bold) << 3 * 640.0 / 81;
    }
    void larguraDeTextoDiferente()
    {
        TDocument doc;
        TPage page;
        page.AddText({2, 1, TFastFont(VALOR(int, fonte)), QStringLiteral("abc")});
        ParametrosGraficos par;
        par.linhas = 60;
        par.alturaPolegadas = 11;
        const PaginaGrafica g = MontarPaginaGrafica(doc, page, par);
        const double x1 = 2 * 640.0 / 81;
        QCOMPARE(g.textos[0].alvo.right() + 1, qRound(x1 + VALOR(double, largura)));
    }

    // Graphic mode prints every page onto the printer; here a PDF file stands in.
    void modoGraficoEmPdf()
    {
        QTemporaryDir dir;
        FakePrinters printers;
        TTxtPrinter p;
        p.setMode(TPrinterMode::pmWindows);
        const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
        p.setArquivoSaida(pdf);
        p.BeginDoc();
        p.Box(1, 1, 5, 30, TLineType::ltSingle);
        p.Write(2, 2, QStringLiteral("Primeira"));
        p.NewPage();
        p.Write(2, 2, QStringLiteral("Segunda"));
        QVERIFY(p.PrintAll());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray dados = f.readAll();
        QVERIFY(dados.startsWith("%PDF"));
        // Page objects are counted together with the delimiter that follows, so "/Type /Pages"
        // never counts; two pages were written.
        QCOMPARE(dados.count("/Type /Page\n") + dados.count("/Type /Page\r") + dados.count("/Type /Page "), 2);
    }

    void modoGraficoPaginaInexistente()
    {
        FakePrinters printers;
        FakePrompt prompt;
        QTemporaryDir dir;
        TTxtPrinter p;
        p.setMode(TPrinterMode::pmWindows);
        p.setArquivoSaida(dir.filePath(QStringLiteral("x.pdf")));
        p.BeginDoc();
        // After BeginDoc the document has one page, so page 3 fails and the user is told through a
        // prompt.
        QVERIFY(!p.PrintPage(3));
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("A página 3 não existe.")});
    }
};

QTEST_MAIN(TstTxtPrintDocumento)
#include "tst_txtprint_documento.moc"

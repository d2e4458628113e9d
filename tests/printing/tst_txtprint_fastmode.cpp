/*
 * Drives the text printer in fast mode and compares the raw bytes it hands to a fake spooler with
 * hand-built expectations. Most tests build an Impressora, call BeginDoc, place text, rules or
 * boxes, then call Print, PrintAll or PrintPage, and read the last job back through bytes().
 * Lower-level tests call the model code table, the code-text parser, the text encoder and
 * TFastMode::BuildLine directly, with no printer. Failure tests capture user messages with
 * FakePrompt, and one test sends to the print system through CupsRawSink.
 */
#include "fakeprinters.h"
#include "support/fakeprompt.h"

#include "printing/textmode/txtprint_codepage.h"
#include "printing/textmode/txtprint_codes.h"
#include "printing/textmode/txtprint_fastmode.h"
#include "printing/textmode/txtprinter.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Spaces and bars only group the digits for reading: the bars become spaces, which
// QByteArray::fromHex skips.
QByteArray hex(const char *texto)
{
    return QByteArray::fromHex(QByteArray(texto).replace('|', ' '));
}

// A printer on continuous paper with no feed between pages, as the coupons use
// it, whose jobs land in a fake spooler.
struct Impressora
{
    FakePrinters printers;
    std::shared_ptr<FakeSink> sink = std::make_shared<FakeSink>();
    std::unique_ptr<TTxtPrinter> p;

    // Epson FX is the default model, so jobs start with PrologoEpson unless a test passes another
    // one. Transliteration off keeps texts in the ANSI page, and a zero length and jump add
    // nothing after the last line.
    explicit Impressora(TPrinterModel model = TPrinterModel::Epson_FX)
    {
        // This is the only queue, so every job names Matricial as its printer.
        printers.adicionar(QStringLiteral("Matricial"), 11, true);
        p = std::make_unique<TTxtPrinter>();
        p->setRawJobSink(sink);
        p->setFastPrinter(model);
        p->setTransliterate(false);
        p->setPageSize(TPageSize::pzContinuous);
        p->setPageLength(0);
        p->setPageContinuousJump(0);
        p->setPreview(TTxtPrinterPreview::ppNo);
        p->setTitle(QStringLiteral("Cupom"));
    }
    // Returns only the last job, or an empty array when nothing was sent.
    QByteArray bytes() const { return sink->jobs.isEmpty() ? QByteArray() : sink->jobs.last().data; }
};

// Opens every Epson FX job. It starts with that model's Reset and SelLength bytes from
// codigosDosModelos and ends with the normal-font sequence that paginaCompleta expects after each
// font run.
const QByteArray PrologoEpson = hex("1B40 1B43 54 1B461B35 12 1B2D30");

} // namespace

class TstTxtPrintFastMode : public QObject
{
    Q_OBJECT

private slots:
    // An empty cell means the model sends nothing for that code. The value 99 lies outside the
    // models and must fall back to the Epson FX table.
    void codigosDosModelos_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QByteArray>("normal");
        QTest::addColumn<QByteArray>("sublinhado");
        QTest::addColumn<QByteArray>("condensado");
        QTest::addColumn<QByteArray>("reset");
        QTest::newRow("Cannon F60 keeps its NUL") << int(TPrinterModel::Cannon_F60) << hex("1B461B3600") << hex("1B2D01") << hex("0F") << QByteArray();
        QTest::newRow("Epson FX: ASCII digits") << int(TPrinterModel::Epson_FX) << hex("1B461B35") << hex("1B2D31") << hex("0F") << hex("1B40");
        QTest::newRow("HP Laserjet resets with FF") << int(TPrinterModel::HP_Laserjet) << hex("1B28733042 1B28733053") << hex("1B266444") << hex("1B28733136 2E3648") << hex("0C");
        QTest::newRow("NEC 3500 underline has no parameter") << int(TPrinterModel::NEC_3500) << hex("1B48") << hex("1B2D") << hex("0F") << QByteArray();
        QTest::newRow("Mp20Mi") << int(TPrinterModel::Mp20Mi) << hex("1B4D") << hex("1B2D01") << hex("1B0F") << hex("1B40");
        QTest::newRow("out of range is Epson FX") << 99 << hex("1B461B35") << hex("1B2D31") << hex("0F") << hex("1B40");
    }
    void codigosDosModelos()
    {
        QFETCH(int, modelo);
        // Setup is empty and SelLength is the same for every model, so both are checked outside
        // the rows.
        const TControlCodes c = CodigosDoModelo(TPrinterModel(modelo));
        QCOMPARE(BytesDoCodigo(c.Normal), VALOR(QByteArray, normal));
        QCOMPARE(BytesDoCodigo(c.UnderlineON), VALOR(QByteArray, sublinhado));
        QCOMPARE(BytesDoCodigo(c.CondensedON), VALOR(QByteArray, condensado));
        QCOMPARE(BytesDoCodigo(c.Reset), VALOR(QByteArray, reset));
        QVERIFY(BytesDoCodigo(c.Setup).isEmpty());
        QCOMPARE(BytesDoCodigo(c.SelLength), hex("1B43"));
    }

    void textoDeCodigo()
    {
        // Codes are decimal numbers split by any run of spaces, one byte each: 27, 87 and 01 give
        // 1B 57 01.
        QCOMPARE(BytesDoCodigo(QStringLiteral("  27   87 01 ")), hex("1B5701"));
        // Only the low byte is kept: 256 gives 00 and 257 gives 01.
        QCOMPARE(BytesDoCodigo(QStringLiteral("256 257")), hex("0001"));
        QVERIFY(BytesDoCodigo(QString()).isEmpty());
    }

    // Prologue, font order, the switch back before the rest of the line and the
    // corners of a box, byte for byte.
    void paginaCompleta_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<int>("salto");
        QTest::addColumn<QByteArray>("fim");
        // Continuous paper adds nothing, or one CR LF per jump line. Cut sheets end with one form
        // feed and ignore the jump.
        QTest::newRow("continuous, no jump") << int(TPageSize::pzContinuous) << 0 << QByteArray();
        QTest::newRow("continuous, jump 3") << int(TPageSize::pzContinuous) << 3 << hex("0D0A 0D0A 0D0A");
        QTest::newRow("cut sheets") << int(TPageSize::pzA4) << 3 << hex("0C");
    }
    void paginaCompleta()
    {
        QFETCH(int, tamanho);
        QFETCH(int, salto);
        Impressora imp;
        imp.p->setPageSize(TPageSize(tamanho));
        imp.p->setPageContinuousJump(salto);
        imp.p->BeginDoc();
        imp.p->Box(1, 1, 3, 6, TLineType::ltSingle);
        imp.p->WriteFont(2, 2, QStringLiteral("AB"), Bold);
        QVERIFY(imp.p->Print());
        QCOMPARE(imp.sink->jobs.size(), 1);
        QCOMPARE(imp.sink->jobs[0].title, QStringLiteral("Cupom"));
        QCOMPARE(imp.sink->jobs[0].printer, QStringLiteral("Matricial"));
        const QByteArray esperado = PrologoEpson
            + hex("DA C4C4C4C4 BF 0D0A")
            + hex("B3 | 1B461B35 1B45 12 1B2D30 | 4142 | 1B461B35 12 1B2D30 | 2020B3 0D0A")
            + hex("C0 C4C4C4C4 D9 0D0A") + VALOR(QByteArray, fim);
        QCOMPARE(imp.bytes().toHex(' '), esperado.toHex(' '));
    }

    void juncoes_data()
    {
        QTest::addColumn<int>("horizontal"); // kind of the horizontal rule
        QTest::addColumn<int>("de");         // its columns
        QTest::addColumn<int>("ate");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("linha1");     // the vertical's lines; the horizontal is on line 2
        QTest::addColumn<int>("linha2");
        QTest::addColumn<int>("esperado");   // the character at column 3 on line 2
        const int s = int(TLineType::ltSingle), d = int(TLineType::ltDouble);
        QTest::newRow("single cross, double V") << s << 1 << 5 << d << 1 << 3 << 215;
        QTest::newRow("single cross, single V") << s << 1 << 5 << s << 1 << 3 << 197;
        QTest::newRow("lone 196 at the bottom") << s << 3 << 3 << s << 1 << 2 << 193;
        QTest::newRow("top tee") << s << 1 << 5 << s << 2 << 4 << 194;
        QTest::newRow("top left corner") << s << 3 << 5 << s << 2 << 4 << 218;
        QTest::newRow("top right corner, double V") << s << 1 << 3 << d << 2 << 4 << 183;
        QTest::newRow("middle left arm") << s << 1 << 3 << s << 1 << 3 << 180;
        QTest::newRow("middle right arm, double V") << s << 3 << 5 << d << 1 << 3 << 199;
        QTest::newRow("bottom left arm") << s << 1 << 3 << s << 1 << 2 << 217;
        QTest::newRow("double cross") << d << 1 << 5 << d << 1 << 3 << 206;
        QTest::newRow("double H, single V, top") << d << 1 << 5 << s << 2 << 4 << 209;
        QTest::newRow("double H corner") << d << 3 << 5 << d << 2 << 4 << 201;
        QTest::newRow("double H bottom left") << d << 1 << 3 << s << 1 << 2 << 190;
        QTest::newRow("one line long counts as top") << s << 1 << 5 << s << 2 << 2 << 194;
        // The horizontal at columns 5 to 6 misses column 3, so the vertical passes unbroken.
        QTest::newRow("no horizontal") << s << 5 << 6 << d << 1 << 3 << 186;
    }
    void juncoes()
    {
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        TPage page;
        page.HorizontalLines.append({VALOR(int, de), VALOR(int, ate), 2, TLineType(horizontal)});
        page.VerticalLines.append({3, VALOR(int, linha1), VALOR(int, linha2), TLineType(vertical)});
        // The result is indexed from 0, so column 3 sits at position 2.
        const QByteArray linha = TFastMode::BuildLine(page, 2);
        QCOMPARE(int(static_cast<unsigned char>(linha.at(2))), VALOR(int, esperado));
    }

    void caixaDoisAVinte()
    {
        TPage page;
        page.VerticalLines.append({1, 2, 5, TLineType::ltSingle});
        page.VerticalLines.append({20, 2, 5, TLineType::ltSingle});
        page.HorizontalLines.append({1, 20, 2, TLineType::ltSingle});
        page.HorizontalLines.append({1, 20, 5, TLineType::ltSingle});
        // Corners at columns 1 and 20 leave 18 fill bytes between them, and the line stops at
        // column 20 with nothing after it.
        const QByteArray topo = TFastMode::BuildLine(page, 2);
        QCOMPARE(topo, "\xDA" + QByteArray(18, '\xC4') + "\xBF");
        for (int i : {3, 4})
            QCOMPARE(TFastMode::BuildLine(page, i), "\xB3" + QByteArray(18, ' ') + "\xB3");
        QCOMPARE(TFastMode::BuildLine(page, 5), "\xC0" + QByteArray(18, '\xC4') + "\xD9");
    }

    // A condensed text on a normal line takes less room: the head goes back over
    // it and fills the columns it took in normal print, so the next text stays put.
    void condensadoEmLinhaNormal()
    {
        Impressora imp;
        imp.p->BeginDoc();
        imp.p->WriteFont(1, 1, QStringLiteral("0123456789"), Compress);
        imp.p->Write(1, 20, QStringLiteral("X"));
        QVERIFY(imp.p->Print());
        const QByteArray condensado = hex("1B461B35 0F 1B2D30");
        const QByteArray normal = hex("1B461B35 12 1B2D30");
        // Ten backspaces return the head to column 1. Then the normal font and 19 spaces reach
        // column 20 for X, and one space follows it before CR LF, as in paraArquivo.
        const QByteArray esperado = PrologoEpson + condensado + "0123456789" + QByteArray(10, '\b') + normal
            + QByteArray(7, ' ') + QByteArray(12, ' ') + "X" + " " + "\r\n";
        QCOMPARE(imp.bytes().toHex(' '), esperado.toHex(' '));
    }

    void duploLarguraDesligado()
    {
        Impressora imp(TPrinterModel::Mp20Mi);
        imp.p->BeginDoc();
        imp.p->WriteFont(1, 1, QStringLiteral("A"), DobleWide);
        imp.p->Write(1, 3, QStringLiteral("B"));
        QVERIFY(imp.p->Print());
        const QByteArray b = imp.bytes();
        // Mp20Mi must send 1B 57 01 before the wide A and 1B 57 00 after it but before B, so B
        // prints at normal width.
        const int largo = b.indexOf(hex("1B5701"));
        QVERIFY(largo > 0);
        QVERIFY2(b.indexOf(hex("1B5700"), largo) > largo, "double width stays on after the text");
        QVERIFY(b.indexOf(hex("1B5700"), largo) < b.indexOf('B', largo));
    }

    void limiteDeLinhas_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<bool>("impressa");
        QTest::newRow("on the last line") << 62 << true;
        QTest::newRow("one below") << 63 << false;
    }
    void limiteDeLinhas()
    {
        QFETCH(int, linha);
        Impressora imp;
        QCOMPARE(imp.p->Lines(), 62);
        imp.p->BeginDoc();
        imp.p->Write(linha, 1, QStringLiteral("FIM"));
        QVERIFY(imp.p->Print());
        QCOMPARE(imp.bytes().contains("FIM"), VALOR(bool, impressa));
        QCOMPARE(imp.bytes().count("\r\n"), std::min(linha, 62));
    }

    void copiasEPaginas()
    {
        Impressora imp;
        // Two copies give one job each, and each job holds both pages in order with the prologue
        // once per page.
        imp.p->setCopies(2);
        imp.p->BeginDoc();
        imp.p->Write(1, 1, QStringLiteral("UM"));
        imp.p->NewPage();
        imp.p->Write(1, 1, QStringLiteral("DOIS"));
        QVERIFY(imp.p->PrintAll());
        QCOMPARE(imp.sink->jobs.size(), 2);
        for (const RawJob &j : imp.sink->jobs) {
            QVERIFY(j.data.indexOf("UM") < j.data.indexOf("DOIS"));
            QCOMPARE(j.data.count(PrologoEpson), 2);
        }
        imp.sink->jobs.clear();
        imp.p->setCopies(1);
        // PrintPage takes a 1-based page number and sends only that page.
        QVERIFY(imp.p->PrintPage(2));
        QCOMPARE(imp.sink->jobs.size(), 1);
        QVERIFY(imp.sink->jobs[0].data.contains("DOIS"));
        QVERIFY(!imp.sink->jobs[0].data.contains("UM"));
    }

    void codificacao_data()
    {
        QTest::addColumn<bool>("oem");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("bytes");
        // The same letters encode to different bytes in ANSI and OEM. Characters the page lacks
        // and control characters, including DEL and the C1 range, become '?'.
        QTest::newRow("ANSI") << false << QStringLiteral("Ação R$ 1€") << hex("41 E7 E3 6F 20 52 24 20 31 80");
        QTest::newRow("OEM") << true << QStringLiteral("Ação é") << hex("41 87 C6 6F 20 82");
        QTest::newRow("missing in the page") << true << QStringLiteral("€✓") << QByteArray("??");
        QTest::newRow("controls in data") << false << QStringLiteral("\x1b@\x0cX\x7f") << QByteArray("?@?X?");
        QTest::newRow("C1 controls") << false << QStringLiteral("a") + QChar(0x85) + QStringLiteral("b") << QByteArray("a?b");
    }
    void codificacao()
    {
        QFETCH(bool, oem);
        QCOMPARE(CodificarTexto(VALOR(QString, texto), oem).toHex(' '), VALOR(QByteArray, bytes).toHex(' '));
    }

    // A customer's name reaches the printer as text only; rules keep their
    // box-drawing bytes whichever code page the texts take.
    void textoDeForaNaoComandaAImpressora()
    {
        for (bool oem : {false, true}) {
            Impressora imp;
            // The flag picks the code page here, as the é byte (82 or E9) in the last check shows.
            imp.p->setTransliterate(oem);
            imp.p->BeginDoc();
            imp.p->LineH(1, 1, 4, TLineType::ltDouble);
            imp.p->Write(2, 1, QStringLiteral("\x1b@\x0cJosé"));
            QVERIFY(imp.p->Print());
            const QByteArray b = imp.bytes();
            // Only the prologue may hold ESC bytes, so the escape in the name was replaced.
            QCOMPARE(b.count('\x1b'), PrologoEpson.count('\x1b'));
            QVERIFY(!b.contains('\x0c'));
            QVERIFY(b.contains(QByteArray(4, '\xCD')));
            QVERIFY(b.contains(QByteArray("?@?Jos") + (oem ? '\x82' : '\xE9')));
        }
    }

    void falhaDoSpoolerEAvisada()
    {
        Impressora imp;
        FakePrompt prompt;
        // The fake sink refuses the job with this reason text.
        imp.sink->recusa = QStringLiteral("client-error-not-found");
        QSignalSpy erro(imp.p.get(), &TTxtPrinter::OnPrinterError);
        imp.p->BeginDoc();
        imp.p->Write(1, 1, QStringLiteral("X"));
        // Print returns false, emits OnPrinterError once and shows one message that names the
        // queue, with the reason after a CR.
        QVERIFY(!imp.p->Print());
        QCOMPARE(erro.count(), 1);
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("Não foi possível imprimir em \"Matricial\":\rclient-error-not-found")});
    }

    void semImpressoraEscolhida()
    {
        // No queue is registered, so PrintAll fails before reaching the sink and shows one
        // message.
        FakePrinters nenhuma;
        FakePrompt prompt;
        TTxtPrinter p;
        auto sink = std::make_shared<FakeSink>();
        p.setRawJobSink(sink);
        p.BeginDoc();
        p.Write(1, 1, QStringLiteral("X"));
        QVERIFY(!p.PrintAll());
        QVERIFY(sink->jobs.isEmpty());
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("Nenhuma impressora selecionada.")});
    }

    void paraArquivo()
    {
        QTemporaryDir dir;
        Impressora imp;
        const QString arquivo = dir.filePath(QStringLiteral("cupom.prn"));
        // Jobs go to this file instead of the sink, with the two copies written back to back.
        imp.p->setArquivoSaida(arquivo);
        imp.p->setCopies(2);
        imp.p->BeginDoc();
        imp.p->Write(1, 1, QStringLiteral("X"));
        QVERIFY(imp.p->PrintAll());
        QVERIFY(imp.sink->jobs.isEmpty());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray umaCopia = PrologoEpson + "X \r\n";
        QCOMPARE(f.readAll(), umaCopia + umaCopia);
        f.close();

        // A second printout replaces the file.
        imp.p->setCopies(1);
        QVERIFY(imp.p->PrintAll());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), umaCopia);
    }

    void arquivoInacessivel()
    {
        FakePrompt prompt;
        Impressora imp;
        // Opening fails in a missing directory, so PrintAll returns false and shows one message
        // that starts with the quoted path.
        imp.p->setArquivoSaida(QStringLiteral("/nonexistent-dir/x.prn"));
        imp.p->BeginDoc();
        QVERIFY(!imp.p->PrintAll());
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.lastText().startsWith(QStringLiteral("Não foi possível gravar \"/nonexistent-dir/x.prn\"")));
    }

    // The print system refuses a queue that does not exist, with its reason.
    void cupsRecusaFilaInexistente()
    {
        CupsRawSink cups;
        QString erro;
        // The job is queue, title and data. Enviar returns false and puts the print system's
        // reason in erro.
        QVERIFY(!cups.Enviar({QStringLiteral("zuv-fila-inexistente"), QStringLiteral("t"), "x"}, erro));
        QVERIFY(!erro.isEmpty());
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp.
QTEST_MAIN(TstTxtPrintFastMode)
#include "tst_txtprint_fastmode.moc"

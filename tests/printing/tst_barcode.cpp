/*
 * Checks the barcode encoders and painter end to end. CodificarBarras turns a type and a text into
 * a SimboloBarras, which holds its module string of '0' and '1', the Code 128 values and the data
 * it carries. LarguraBarras and CriaBarras size and paint that symbol from a GeometriaBarras, and
 * zbarimg reads the saved image back. Other slots check the Code 128 values and check digit, the
 * pixel geometry of bars, guards and margins, where the legend goes, and the screen and report
 * components following the current record. Every read shares the fixture's temporary directory and
 * image counter.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "printing/barcode/barcodepainter.h"
#include "printing/barcode/zuvdbbarcode.h"
#include "printing/barcode/zuvqrdbbarcode.h"
#include "support/dmfixture.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(TBarCodeTipo)

// Symbols are checked the way a shop checks them: an image read back by a scanner
// library (zbarimg), plus the geometry and the Code 128 values.
class TestBarcode : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Numbers the PNG files so each read in a run writes its own file inside m_dir; it is never
    // reset, so files never overwrite each other.
    int m_imagens = 0;

    // What zbarimg reads in the image ("TYPE:data" lines), I25 as short as two
    // digits. A UPC-A symbol reads as the EAN-13 with a leading zero it also is.
    QString ler(const QImage &imagem)
    {
        // The pre-increment makes the first file b1.png, the second b2.png, and so on.
        const QString arquivo = m_dir.filePath(QStringLiteral("b%1.png").arg(++m_imagens));
        // A failed save or a hung scanner returns a marker text instead of an empty string, so the
        // QCOMPARE that follows prints the reason next to the expected "TYPE:data".
        if (!imagem.save(arquivo))
            return QStringLiteral("<não gravou>");
        QProcess zbar;
        // -q leaves only the symbol lines on standard output, so the trimmed output compares
        // directly with strings such as "EAN-13:1234567890128".
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("-Si25.min-length=2"), arquivo});
        if (!zbar.waitForFinished(20000))
            return QStringLiteral("<zbarimg não terminou>");
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }

    // Draws one symbol with a fixed geometry: a margin of 20 pixels, bars starting at row 5, and a
    // component 100 rows tall. modulo is the width of one module in pixels. The tests expect the
    // width to be 2 × margin plus modules × modulo, for example 40 + 95 × 2 = 230 for EAN-13 at
    // module 2.
    static QImage desenhar(TBarCodeTipo tipo, const QString &texto, int modulo, bool legenda = false)
    {
        GeometriaBarras g;
        g.esquerda = 20;
        g.superior = 5;
        g.altura = 70;
        g.largura = modulo;
        g.legenda = legenda;
        g.alturaComponente = 100;
        const SimboloBarras s = CodificarBarras(tipo, texto);
        QImage img(LarguraBarras(s, g), g.alturaComponente, QImage::Format_RGB32);
        QPainter p(&img);
        CriaBarras(p, s, g);
        return img;
    }

    // A pixel counts as bar when its grey level is below the midpoint 128, so anti-aliased edges
    // lighter than half grey are treated as white.
    static bool preto(const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A missing scanner fails the whole class instead of skipping it, because every symbol
        // test depends on reading images back.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(), "zbar-tools is missing");
    }

    void scannerLeOQueFoiCodificado_data()
    {
        QTest::addColumn<TBarCodeTipo>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QString>("lido");

        QString ascii;
        // Every printable ASCII character from space to tilde, 95 in all, must survive a round
        // trip through set B.
        for (char16_t c = u' '; c <= u'~'; ++c)
            ascii += QChar(c);
        QString pares;
        // Builds "00" to "99" joined together: 200 digits, so every value of set C is encoded
        // once.
        for (int i = 0; i < 100; ++i)
            pares += QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));

        // Worked check digit: the odd positions 1+3+5+7+9+1 = 26, the even positions (2+4+6+8+0+2)
        // × 3 = 66, 26 + 66 = 92, and 100 − 92 leaves 8.
        QTest::newRow("EAN-13 check digit") << btCodeEAN13 << "123456789012" << 2 << "EAN-13:1234567890128";
        // A 13th digit that is given is replaced by the computed check digit, not kept.
        QTest::newRow("EAN-13 wrong 13th digit") << btCodeEAN13 << "1234567890120" << 2 << "EAN-13:1234567890128";
        // Short input is left-padded with zeros to 12 digits: 000000000123 gives odd sum 2 and
        // even sum 4 × 3 = 12, and 20 − 14 = 6.
        QTest::newRow("EAN-13 short, zeros") << btCodeEAN13 << "123" << 2 << "EAN-13:0000000001236";
        QTest::newRow("EAN-13 every parity") << btCodeEAN13 << "590123412345" << 3 << "EAN-13:5901234123457";
        QTest::newRow("EAN-13 first digit 9") << btCodeEAN13 << "978020137962" << 2 << "EAN-13:9780201379624";
        // Spaces and hyphens are removed before counting, leaving the 13 digits 7891234567895.
        QTest::newRow("EAN-13 blanks dropped") << btCodeEAN13 << " 789-1234 56789 5" << 2 << "EAN-13:7891234567895";
        QTest::newRow("EAN-8") << btCodeEAN8 << "9638507" << 2 << "EAN-8:96385074";
        // Input longer than seven digits is cut to its first seven, 7351353, and the check digit 7
        // is appended.
        QTest::newRow("EAN-8 cut to 7") << btCodeEAN8 << "7351353999" << 2 << "EAN-8:73513537";
        QTest::newRow("UPC-A") << btCodeUPCA << "03600029145" << 2 << "EAN-13:0036000291452";
        QTest::newRow("128 A digits") << btCode128A << "12345" << 2 << "CODE-128:12345";
        // Set A has no lower case, so "a" and "b" vanish while '-', '_' and upper case stay.
        QTest::newRow("128 A lower case dropped") << btCode128A << "ab-12_Z" << 2 << "CODE-128:-12_Z";
        QTest::newRow("128 B accents dropped") << btCode128B << "Ação" << 2 << "CODE-128:Ao";
        QTest::newRow("128 B every character") << btCode128B << ascii << 2 << QStringLiteral("CODE-128:") + ascii;
        // An odd digit count cannot be all pairs; valoresCode128 shows the last digit going out in
        // set B.
        QTest::newRow("128 C odd count") << btCode128C << "12345" << 2 << "CODE-128:12345";
        QTest::newRow("128 C every pair") << btCode128C << pares << 2 << QStringLiteral("CODE-128:") + pares;
        QTest::newRow("128 C non-digits dropped") << btCode128C << "1a2-3 4" << 3 << "CODE-128:1234";
        QTest::newRow("39") << btCode39 << "ZUV-123" << 2 << "CODE-39:ZUV-123";
        QTest::newRow("39 every character") << btCode39 << "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%" << 2
                                            << "CODE-39:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
        QTest::newRow("39 lower case dropped") << btCode39 << "ab-1" << 2 << "CODE-39:-1";
        // I25 encodes digit pairs, so an odd count gets a leading zero: "5" reads "05" and "98765"
        // reads "098765".
        QTest::newRow("I25 single digit") << btCode2e5I << "5" << 2 << "I2/5:05";
        QTest::newRow("I25 every digit") << btCode2e5I << "1234567890" << 3 << "I2/5:1234567890";
        QTest::newRow("I25 odd count") << btCode2e5I << "98765" << 2 << "I2/5:098765";
    }

    void scannerLeOQueFoiCodificado()
    {
        QFETCH(TBarCodeTipo, tipo);
        QFETCH(QString, texto);
        QFETCH(int, modulo);
        QFETCH(QString, lido);
        QCOMPARE(ler(desenhar(tipo, texto, modulo)), lido);
        // The legend is drawn below the bars and does not disturb them.
        QCOMPARE(ler(desenhar(tipo, texto, modulo, true)), lido);
        // And what the symbol says it holds is what the scanner reads.
        const QString dados = CodificarBarras(tipo, texto).dados;
        // dados is what the symbol reports it encodes. For UPC-A it is the 12 digits without the
        // leading zero the scanner adds, so only that type may match ":0" + dados. An empty dados
        // never passes.
        QVERIFY2((!dados.isEmpty() && lido.endsWith(QLatin1Char(':') + dados))
                     || (tipo == btCodeUPCA && lido.endsWith(QLatin1String(":0") + dados)),
                 qPrintable(dados));
    }

    void valoresCode128_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("conjunto");
        QTest::addColumn<QList<int>>("valores");
        // Checksum worked: 103 + 1×17 + 2×18 + 3×19 + 4×20 + 5×21 = 398, and 398 mod 103 = 89.
        QTest::newRow("A 12345") << "12345" << "A" << QList<int>{103, 17, 18, 19, 20, 21, 89};
        // 105 + 1×12 + 2×34 + 3×56 = 353, and 353 mod 103 = 44.
        QTest::newRow("C 123456") << "123456" << "C" << QList<int>{105, 12, 34, 56, 44};
        // Value 100 switches to set B for the lone 5 (value 21), and it weighs in the sum like any
        // other symbol: 105 + 12 + 68 + 300 + 84 = 569, and 569 mod 103 = 54.
        QTest::newRow("C 12345 ends in set B") << "12345" << "C" << QList<int>{105, 12, 34, 100, 21, 54};
        QTest::newRow("B Wikipedia") << "Wikipedia" << "B" << QList<int>{104, 55, 73, 75, 73, 80, 69, 68, 73, 65, 88};
        // Only "Ao" is encoded, so the weights are 1 and 2: 104 + 33 + 2×79 = 295, and 295 mod 103
        // = 89.
        QTest::newRow("B accents not counted") << "Ação" << "B" << QList<int>{104, 33, 79, 89};
        // With no data the check is the start value alone, 104 mod 103 = 1.
        QTest::newRow("B empty") << "" << "B" << QList<int>{104, 1};
    }

    void valoresCode128()
    {
        QFETCH(QString, texto);
        QFETCH(QString, conjunto);
        QFETCH(QList<int>, valores);
        const TBarCodeTipo tipo = conjunto == "A" ? btCode128A : conjunto == "B" ? btCode128B : btCode128C;
        const SimboloBarras s = CodificarBarras(tipo, texto);
        QCOMPARE(QList<int>(s.valores.begin(), s.valores.end()), valores);
        // Digito128 must compute the same check as the symbol's last value, straight from the raw
        // text and the set letter.
        QCOMPARE(Digito128(texto, conjunto.at(0)), valores.last());
        // 11 modules a symbol, 13 for the stop.
        QCOMPARE(s.modulos.size(), 11 * valores.size() + 13);
        // The three start symbols share their first four modules, so the pattern starts the same
        // whatever the set.
        QVERIFY(PretoBranco128(texto, conjunto.at(0)).startsWith(QStringLiteral("PPBP")));
    }

    void moduloDuplicaLarguraEMantemMargem()
    {
        for (TBarCodeTipo tipo : {btCodeEAN13, btCode128B, btCode39, btCode2e5I}) {
            const QImage um = desenhar(tipo, "12345678", 2);
            const QImage dois = desenhar(tipo, "12345678", 4);
            // Subtracting the two 20-pixel margins leaves the bar area, which must scale exactly
            // with the module width.
            QCOMPARE(dois.width() - 40, 2 * (um.width() - 40));
            const QString modulos = CodificarBarras(tipo, "12345678").modulos;
            for (int w : {2, 4}) {
                const QImage &img = w == 2 ? um : dois;
                // Row 40 lies inside the bars, so scanning it finds the first and last dark
                // columns of the symbol.
                int primeiro = -1, ultimo = -1;
                for (int x = 0; x < img.width(); ++x)
                    if (preto(img, x, 40)) {
                        if (primeiro < 0)
                            primeiro = x;
                        ultimo = x;
                    }
                // The white margin is Esquerda on both sides, whatever the module width.
                QCOMPARE(primeiro, 20 + w * int(modulos.indexOf(QLatin1Char('1'))));
                QCOMPARE(img.width() - 1 - ultimo, 20 + w * int(modulos.size() - 1 - modulos.lastIndexOf(QLatin1Char('1'))));
            }
        }
    }

    void barrasEGuardasNaAlturaCerta()
    {
        GeometriaBarras g;
        // Bars run from row 0 with height 30 in a 60-row component, with a 10-pixel margin and one
        // pixel per module, so module n is at column 10 + n.
        g.superior = 0;
        g.altura = 30;
        g.esquerda = 10;
        g.largura = 1;
        g.alturaComponente = 60;
        const SimboloBarras s = CodificarBarras(btCodeEAN13, "123456789012");
        QImage img(LarguraBarras(s, g), 60, QImage::Format_RGB32);
        QPainter p(&img);
        // CriaBarras returns the width it used: two margins plus the 95 modules of EAN-13.
        QCOMPARE(CriaBarras(p, s, g), 2 * 10 + 95);
        p.end();
        // Module 1 is a guard bar: rows 0 to 41. Module 4 (the first digit's last
        // module, '1' for digit 2 in set L) stops at row 29.
        QVERIFY(preto(img, 10, 0) && preto(img, 10, 41) && !preto(img, 10, 42));
        // Indices 3 to 9 follow the three-module start guard and hold the first encoded digit.
        QCOMPARE(s.modulos.mid(3, 7), QStringLiteral("0010011"));
        QVERIFY(preto(img, 10 + 9, 29) && !preto(img, 10 + 9, 30));
        // Column 56 is in the centre guard and column 104 is the last module of the end guard;
        // both reach row 41 like the start guard.
        QVERIFY(preto(img, 10 + 46, 41) && preto(img, 10 + 94, 41));
        QCOMPARE(s.modulos.size(), 95);
        // EAN-8 has 3 + 4×7 + 5 + 4×7 + 3 = 67 modules; UPC-A has the same 95 as EAN-13.
        QCOMPARE(CodificarBarras(btCodeEAN8, "1").modulos.size(), 67);
        QCOMPARE(CodificarBarras(btCodeUPCA, "1").modulos.size(), 95);
    }

    void legendaAbaixoDasBarras()
    {
        const QImage com = desenhar(btCode128A, "123", 2, true);
        const QImage sem = desenhar(btCode128A, "123", 2, false);
        // Counts dark pixels in rows [de, ate) across the whole width.
        auto escuros = [](const QImage &img, int de, int ate) {
            int n = 0;
            for (int y = de; y < ate; ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += preto(img, x, y);
            return n;
        };
        // Without a legend rows 70 to 99 stay free of dark pixels, so the bars end above row 70
        // and any dark pixel there with the legend on belongs to the legend.
        QCOMPARE(escuros(sem, 70, 100), 0);
        QVERIFY(escuros(com, 70, 100) > 0);
        // The same count above row 70 with and without the legend shows the legend leaves the bars
        // untouched.
        QCOMPARE(escuros(com, 0, 70), escuros(sem, 0, 70));
    }

    void tipoPoeLegendaPos_data()
    {
        QTest::addColumn<TBarCodeTipo>("tipo");
        QTest::addColumn<int>("pos");
        QTest::newRow("EAN-13") << btCodeEAN13 << 2;
        QTest::newRow("UPC-A") << btCodeUPCA << 2;
        QTest::newRow("EAN-8") << btCodeEAN8 << 7;
        QTest::newRow("128 A") << btCode128A << 7;
        QTest::newRow("I25") << btCode2e5I << 7;
    }

    void tipoPoeLegendaPos()
    {
        QFETCH(TBarCodeTipo, tipo);
        QFETCH(int, pos);
        TZuvDBBarcode tela;
        tela.setEsquerda(7);
        tela.setTipo(tipo);
        // With esquerda 7, EAN-13 and UPC-A give 2 and the other types give 7; the screen and
        // report components must agree.
        QCOMPARE(tela.LegendaPos(), pos);
        TZuvQrDbBarCode relatorio;
        relatorio.setEsquerda(7);
        relatorio.setTipo(tipo);
        QCOMPARE(relatorio.LegendaPos(), pos);
    }

    void componentesSeguemORegistro()
    {
        Ambiente a;
        // Ambiente supplies the data module; the two rows inserted into tbEstoque give the derived
        // CODIGOBARRAS field something to follow.
        DataSet *tb = a.dm.tbEstoque;
        for (const char *codigo : {"123", "4567"}) {
            tb->insert();
            tb->fieldByName("CODIGO")->setValue(QString::fromLatin1(codigo));
            tb->fieldByName("DESCRICAOPRODUTO")->setValue(QStringLiteral("Item %1").arg(codigo));
            tb->post();
        }
        // Makes "123" the current record, so the components read its code.
        tb->locate("CODIGO", "123");

        TZuvDBBarcode tela;
        tela.setTipo(btCodeEAN13);
        tela.setPen(QPen(Qt::black, 2));
        tela.setDataSource(a.dm.dsEstoque);
        tela.setDataField("CODIGOBARRAS");
        // "123" padded and completed with its check digit, as in the "EAN-13 short, zeros" row.
        QCOMPARE(tela.Texto(), QStringLiteral("0000000001236"));
        // A pen width of 2 gives 2 pixels per module, with a 10-pixel margin on each side: 20 +
        // 190.
        QCOMPARE(tela.width(), 2 * 10 + 95 * 2);

        TZuvQrDbBarCode relatorio;
        relatorio.setTipo(btCodeEAN13);
        relatorio.setPen(QPen(Qt::black, 2));
        relatorio.setHeight(100);
        relatorio.setDataSource(a.dm.dsEstoque);
        relatorio.setDataField("CODIGOBARRAS");

        auto imprimir = [&] {
            // A 300-dpi page: the pixels of the item scaled by 300/96.
            QImage pagina(1200, 400, QImage::Format_RGB32);
            pagina.fill(Qt::white);
            QPainter p(&pagina);
            // The item's height of 100 is scaled by 300/96 because the page image stands for 300
            // dpi.
            relatorio.Print(p, QRectF(50, 50, 1100, 100 * 300.0 / 96));
            return pagina;
        };
        QCOMPARE(ler(imprimir()), QStringLiteral("EAN-13:0000000001236"));
        // Moving the cursor changes both components: 000000004567 gives odd sum 10 and even sum 12
        // × 3 = 36, and 50 − 46 = 4.
        tb->locate("CODIGO", "4567");
        QCOMPARE(tela.Texto(), QStringLiteral("0000000045674"));
        QCOMPARE(ler(imprimir()), QStringLiteral("EAN-13:0000000045674"));
        QCOMPARE(ler(relatorio.Picture()), QStringLiteral("EAN-13:0000000045674"));

        // A blank value prints nothing at all on the report.
        relatorio.setDataField(QString());
        // With no data field the fixed text is used, and three blanks count as no value.
        relatorio.setTexto("   ");
        QImage vazia(400, 200, QImage::Format_RGB32);
        vazia.fill(Qt::gray);
        QPainter p(&vazia);
        relatorio.Print(p, QRectF(0, 0, 400, 200));
        p.end();
        // The corner pixel keeps the grey fill, so Print drew no background either.
        QCOMPARE(vazia.pixel(5, 5), QColor(Qt::gray).rgb());
    }
};

QTEST_MAIN(TestBarcode)
#include "tst_barcode.moc"

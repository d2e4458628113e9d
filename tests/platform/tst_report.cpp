/*
 * Tests the Report band engine from layout to output. A ReportLayout gets page geometry, rows and
 * bands, and build() turns it into a Document of pages of named Items. Each slot checks item
 * counts, texts and rects through the helpers below, or passes the Document to SalvarPdf,
 * DocumentoHtml, ImagemPagina or ReportPreview. Most cases start from lista(), whose fixed
 * geometry makes page breaks predictable. Tests that need pdftotext or zbarimg skip when the tool
 * is not on PATH. Expected amounts use a decimal comma and a dot for thousands.
 */
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportrender.h"
#include "support/fakeprompt.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Report;

namespace {

// Builds n rows numbered from 1, each with ID i, NOME "Cliente i" and VALOR 0.1 * i; for n = 3 the
// VALORs are 0.1, 0.2 and 0.3. Zero or negative n yields an empty list.
QList<QVariantMap> linhas(int n)
{
    QList<QVariantMap> out;
    for (int i = 1; i <= n; ++i)
        out << QVariantMap{{"ID", i}, {"NOME", QStringLiteral("Cliente %1").arg(i)}, {"VALOR", 0.1 * i}};
    return out;
}

// A 100 x 100 mm page with 10 mm margins: 10 mm header and footer leave room
// for six 10 mm details.
ReportLayout lista(const QList<QVariantMap> &rows)
{
    // The title "Lista" is also what the preview test expects at the end of the suggested PDF file
    // name.
    ReportLayout rep(QStringLiteral("Lista"));
    rep.page.paperSize = QSizeF(100, 100);
    rep.page.margins = QMarginsF(10, 10, 10, 10);
    rep.setRows(std::make_shared<ListRows>(rows));
    // The page header holds the title and, at y 5, the page-of-pages number, so each page carries
    // one of each.
    Band &cab = rep.addBand(BandKind::PageHeader, "cab", 10);
    cab.addLabel("titulo", "LISTA", {0, 0, 80, 5});
    cab.addSystemData("pagina", SystemData::PageOfPages, {60, 5, 20, 5});
    rep.addBand(BandKind::Detail, "det", 10).addField("nome", "NOME", {0, 0, 50, 5});
    // The value is right-aligned with a thousands mask, so 0.1 prints as "0,10".
    rep.band(BandKind::Detail)->addField("valor", "VALOR", {50, 0, 30, 5}, {}, Align::Right, "#,##0.00");
    Band &rod = rep.addBand(BandKind::PageFooter, "rod", 10);
    // The footer sum covers only the VALORs of the details printed on its own page.
    rod.addSum("somaPagina", "VALOR", {50, 0, 30, 5}, "#,##0.00");
    Band &sum = rep.addBand(BandKind::Summary, "sum", 10);
    // The summary counts and totals every row of the report once, after the last detail.
    sum.addCount("quantos", {0, 0, 20, 5});
    sum.addSum("total", "VALOR", {50, 0, 30, 5}, "R$ #,##0.00");
    return rep;
}

// Counts the items with the given name on a zero-based page. With one detail band, the count of
// "nome" equals the details on that page. The page index is not range-checked.
int textosNaPagina(const Document &doc, int pagina, const QString &nome)
{
    int n = 0;
    for (const Item &i : doc.pages[pagina].items)
        n += i.name == nome;
    return n;
}

QString ferramenta(const QString &nome)
{
    // Searches PATH; an empty result makes the caller skip its test.
    return QStandardPaths::findExecutable(nome);
}

} // namespace

// The band layer: pages, groups, sums, columns, and the renderers.
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the row count and the details expected on each page; the list's size is also
    // the page count. Between the margins there are 80 mm, and the 10 mm header and footer leave
    // 60 mm. Six details fill that, so with six rows the 10 mm summary has no room and opens a
    // page with no details.
    void paginas_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QList<int>>("detalhesPorPagina");
        // With no rows a page still prints, unlike the printIfEmpty = false case in
        // semDadosOuVazio.
        QTest::newRow("sem linhas: cabeçalho, resumo e rodapé") << 0 << QList<int>{0};
        QTest::newRow("cinco: o resumo cabe") << 5 << QList<int>{5};
        QTest::newRow("seis: o resumo passa à página seguinte") << 6 << QList<int>{6, 0};
        // 13 = 6 + 6 + 1. The last page has 50 mm left after its single detail, so the summary
        // fits there.
        QTest::newRow("treze") << 13 << QList<int>{6, 6, 1};
    }
    void paginas()
    {
        QFETCH(int, linhas);
        QFETCH(QList<int>, detalhesPorPagina);
        const Document doc = lista(::linhas(linhas)).build();
        const int n = int(detalhesPorPagina.size());
        QCOMPARE(doc.pageCount(), n);
        QStringList paginas;
        for (int p = 0; p < n; ++p) {
            QCOMPARE(textosNaPagina(doc, p, "nome"), detalhesPorPagina[p]);
            QCOMPARE(textosNaPagina(doc, p, "titulo"), 1);
            QCOMPARE(textosNaPagina(doc, p, "somaPagina"), 1);
            // Expected page numbers are built as "1 de 3", "2 de 3" and so on, one per page in
            // page order.
            paginas << QStringLiteral("%1 de %2").arg(p + 1).arg(n);
            // Nothing runs into the footer, which sits at the bottom margin.
            for (const Item &i : doc.pages[p].items) {
                // The footer top is 100 - 10 bottom margin - 10 footer height = 80. Every other
                // item, summary included, must end at or above it, with 1e-9 allowed for rounding.
                if (i.name == "somaPagina")
                    QCOMPARE(i.rect.top(), 80.0);
                else
                    QVERIFY2(i.rect.bottom() <= 80.0 + 1e-9, qPrintable(i.name));
            }
        }
        QCOMPARE(doc.texts("pagina"), paginas);
        // The count appears once, on the last page, and equals the row count; for zero rows it
        // reads "0".
        QCOMPARE(doc.texts("quantos"), QStringList{QString::number(linhas)});
    }

    void somasPorPaginaEResumo()
    {
        // 13 rows of 0,1 ... 1,3: pages hold rows 1-6, 7-12 and 13.
        const Document doc = lista(linhas(13)).build();
        // Page sums are 0.1 × (1+…+6) = 2,10, then 0.1 × (7+…+12) = 5,70, then 1,30. The total is
        // 0.1 × 91 = 9,10, with the mask's "R$ " prefix.
        QCOMPARE(doc.texts("somaPagina"), (QStringList{"2,10", "5,70", "1,30"}));
        QCOMPARE(doc.texts("total"), QStringList{"R$ 9,10"});
        // On a single value the mask turns 0.1 into "0,10".
        QCOMPARE(doc.texts("valor").first(), QString("0,10"));
    }

    void somasSemErroDeArredondamento()
    {
        // 0.1 added in double a thousand times drifts; the sum is kept in Money.
        QList<QVariantMap> rows;
        for (int i = 0; i < 1000; ++i)
            rows << QVariantMap{{"VALOR", 0.1}, {"NOME", "x"}};
        ReportLayout rep = lista(rows);
        // Four decimal places expose the total's fraction. The thousand 10 mm details span many
        // pages, and the summary still sums all of them.
        rep.element("total")->mask = "#,##0.0000";
        // 1000 × 0.1 must read exactly "100,0000".
        QCOMPARE(rep.build().texts("total"), QStringList{"100,0000"});
    }

    void grupos()
    {
        const QList<QVariantMap> rows = {
            {{"CAT", "A"}, {"NOME", "a1"}, {"VALOR", 1.0}},  {{"CAT", "A"}, {"NOME", "a2"}, {"VALOR", 2.5}},
            {{"CAT", "B"}, {"NOME", "b1"}, {"VALOR", 4.0}},  {{"CAT", "C"}, {"NOME", "c1"}, {"VALOR", 0.25}},
            {{"CAT", "C"}, {"NOME", "c2"}, {"VALOR", 0.25}}, {{"CAT", "C"}, {"NOME", "c3"}, {"VALOR", 0.5}},
        };
        ReportLayout rep = lista(rows);
        // A 200 mm page leaves 160 mm between header and footer. Six 10 mm details, three 6 mm
        // group headers and footers (36 mm) and the 10 mm summary take 106 mm, so everything lands
        // on one page.
        rep.page.paperSize = QSizeF(100, 200);
        // The group breaks on CAT, and the rows come already ordered by it, giving groups A, B and
        // C.
        Group &g = rep.addGroup("grupoCat", "CAT");
        g.header.height = 6;
        g.header.addField("cabGrupo", "CAT", {0, 0, 40, 5});
        g.footer.height = 6;
        g.footer.addSum("somaGrupo", "VALOR", {50, 0, 30, 5}, "#,##0.00");
        g.footer.addCount("contaGrupo", {0, 0, 20, 5});
        const Document doc = rep.build();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.texts("cabGrupo"), (QStringList{"A", "B", "C"}));
        // Group sums restart per group: A = 1 + 2,5 = 3,50, B = 4,00, C = 0,25 + 0,25 + 0,5 =
        // 1,00. The report total is 8,50.
        QCOMPARE(doc.texts("somaGrupo"), (QStringList{"3,50", "4,00", "1,00"}));
        QCOMPARE(doc.texts("contaGrupo"), (QStringList{"2", "1", "3"}));
        QCOMPARE(doc.texts("total"), QStringList{"R$ 8,50"});
        // Reading order: header, its rows, its footer, then the next group.
        const QStringList ordem = doc.pageTexts(0);
        // Index of the first matching text in reading order, -1 when absent.
        const auto pos = [&](const QString &t) { return ordem.indexOf(t); };
        QVERIFY(pos("A") < pos("a1") && pos("a2") < pos("3,50") && pos("3,50") < pos("B"));
        // "1,00" is also the first row's value: the group's total is the last one.
        QVERIFY(pos("c3") < ordem.lastIndexOf("1,00") && ordem.lastIndexOf("1,00") < pos("R$ 8,50"));
    }

    void etiquetasEmColunas()
    {
        ReportLayout rep(QStringLiteral("Etiquetas"));
        rep.page.paperSize = QSizeF(210, 297);
        rep.page.margins = QMarginsF(7.2, 8.8, 7.2, 8.0);
        // Three columns share the width: (210 - 7.2 - 7.2 - 2 × 2.6) / 3 ≈ 63,47 mm each, with 2.6
        // mm between them.
        rep.page.columns = 3;
        rep.page.columnGap = 2.6;
        rep.setRows(std::make_shared<ListRows>(linhas(35)));
        // 25.4 mm labels: the 297 - 8.8 - 8.0 = 280.2 mm body holds 11 rows (279.4 mm). That makes
        // 33 labels per sheet, so 35 rows need two sheets.
        rep.addBand(BandKind::Detail, "etiqueta", 25.4).addField("nome", "NOME", {2, 3, 50, 5});
        const Document doc = rep.build();
        // 3 across and 11 down: 33 on the first sheet, 2 on the second.
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(textosNaPagina(doc, 0, "nome"), 33);
        // Labels fill across before down: items 0, 1 and 2 form the first row, and item 3 starts
        // the second.
        const auto &itens = doc.pages[0].items;
        const double largura = (210 - 14.4 - 2 * 2.6) / 3;
        QCOMPARE(itens[0].text, QString("Cliente 1"));
        // The second label sits one column width plus the gap right of the first: 7.2 margin + 2
        // field offset + 63.47 + 2.6.
        QCOMPARE(itens[1].rect.left(), 7.2 + 2 + largura + 2.6);
        QCOMPARE(itens[1].rect.top(), itens[0].rect.top());
        QCOMPARE(itens[3].rect.left(), itens[0].rect.left());
        QCOMPARE(itens[3].rect.top(), itens[0].rect.top() + 25.4);
        // Label 34 opens the second sheet.
        QCOMPARE(doc.pages[1].items[0].text, QString("Cliente 34"));
    }

    // Only amounts, quantities and dates are drawn whole past a narrow cell; a
    // text that reads as digits (a telephone, a document, a house number stored
    // as text) ends in "…" like any text.
    void valoresInteirosNaCelula_data()
    {
        // Each row puts a value in a 6 × 4 mm cell, as a masked field or as a label's caption, and
        // says whether it must print whole.
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<bool>("rotulo");   // the text as a label's caption
        QTest::addColumn<QString>("inteiro");   // empty: cut, ending in "…"
        // 99999999.99 through "#,##0.00" becomes "99.999.999,99", far wider than 6 mm, yet it must
        // print whole.
        QTest::newRow("valor") << QVariant(99999999.99) << "#,##0.00" << false << "99.999.999,99";
        QTest::newRow("quantidade") << QVariant(12345678) << "" << false << "12345678";
        QTest::newRow("data") << QVariant(QDate(2024, 12, 28)) << "dd/MM/yyyy" << false << "28/12/2024";
        QTest::newRow("valor em texto") << QVariant("R$ 1.234.567,89") << "" << true << "R$ 1.234.567,89";
        QTest::newRow("data e hora em texto") << QVariant("28/12/2024 23:59") << "" << true << "28/12/2024 23:59";
        // Digits held as a string in a field are cut, while the int field above prints whole.
        QTest::newRow("número da casa") << QVariant("123456789") << "" << false << "";
        QTest::newRow("telefone") << QVariant("(81) 99999-8888") << "" << false << "";
        QTest::newRow("CNPJ") << QVariant("12.345.678/0001-90") << "" << false << "";
        // A label whose caption reads as neither an amount nor a date is cut like any text.
        QTest::newRow("CEP em rótulo") << QVariant("54.400-000") << "" << true << "";
    }
    void valoresInteirosNaCelula()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, mascara);
        QFETCH(bool, rotulo);
        QFETCH(QString, inteiro);
        ReportLayout rep;
        rep.setRows(std::make_shared<ListRows>(QList<QVariantMap>{{{"V", valor}}}));
        Band &det = rep.addBand(BandKind::Detail, "det", 5);
        // A label holds the value as its fixed caption; a field reads column V from the single row
        // through the mask.
        if (rotulo)
            det.addLabel("v", valor.toString(), {20, 0, 6, 4});
        else
            det.addField("v", "V", {20, 0, 6, 4}, {}, Align::Left, mascara);
        const Document doc = rep.build();
        const Item *it = doc.find("v");
        QVERIFY(it);
        // Item::inteiro must be set exactly for the rows that give an expected whole text.
        QCOMPARE(it->inteiro, !inteiro.isEmpty());
        // A cut text ends in the ellipsis U+2026 and is shorter than the value's own string.
        if (inteiro.isEmpty())
            QVERIFY2(it->text.endsWith(QChar(0x2026)) && it->text.size() < valor.toString().size(),
                     qPrintable(it->text));
        else
            QCOMPARE(it->text, inteiro);
        // Whole or cut, the text stays inside the rect it is drawn in.
        const double largura = QFontMetricsF(FonteQt(it->font)).horizontalAdvance(it->text) / UnidadesPorMm;
        // The text's advance in the item's font, divided by UnidadesPorMm, gives the rect's units.
        // A value printed whole must therefore have widened its rect; 0.01 is allowed for
        // rounding.
        QVERIFY2(largura <= it->rect.width() + 0.01, qPrintable(QString::number(largura)));
    }

    // An amount wider than its cell takes the room it needs on the side away
    // from its alignment, within the band; the text beside it gives way and
    // ends in "…" before it.
    void valorAbreEspaco_data()
    {
        // Rows give the value's alignment and its x in the band. At x 180 a left-aligned value has
        // no room to grow right within the 190 mm band.
        QTest::addColumn<int>("alinhamento");
        QTest::addColumn<double>("x");
        QTest::newRow("à direita, texto antes") << int(Align::Right) << 40.0;
        QTest::newRow("à esquerda, texto depois") << int(Align::Left) << 40.0;
        QTest::newRow("à esquerda, na borda da página") << int(Align::Left) << 180.0;
    }
    void valorAbreEspaco()
    {
        QFETCH(int, alinhamento);
        QFETCH(double, x);
        const Align a = Align(alinhamento);
        ReportLayout rep;
        rep.page.margins = QMarginsF(10, 10, 10, 10);   // the band spans 190 mm
        rep.setRows(std::make_shared<ListRows>(
            QList<QVariantMap>{{{"NOME", QString("Maria Aparecida dos Santos Albuquerque")}, {"V", 99999999.99}}}));
        Band &det = rep.addBand(BandKind::Detail, "det", 5);
        det.addField("valor", "V", {x, 0, 6, 4}, {}, a, "#,##0.00");
        // The name goes before the value when the value is right-aligned or beyond x 100, and
        // after it otherwise. Either way its 40 mm would overlap the grown value.
        const bool antes = a == Align::Right || x > 100;
        det.addField("nome", "NOME", antes ? QRectF(x - 40, 0, 40, 4) : QRectF(x + 6, 0, 40, 4));
        const Document doc = rep.build();
        const Item *valor = doc.find("valor"), *nome = doc.find("nome");
        QCOMPARE(valor->text, QString("99.999.999,99"));
        QVERIFY(valor->rect.width() > 6);
        // Item rects are in page coordinates, so band x is offset by the 10 mm left margin; 10 +
        // 190 = 200 is the right margin.
        QVERIFY(valor->rect.right() <= 10 + 190 + 1e-9);
        // A right-aligned value keeps its right edge at 10 + x + 6 (56 for x 40) and grows
        // leftwards. A left-aligned one keeps its left edge at 10 + x when it fits before 190;
        // otherwise only the right-margin bound is checked.
        if (a == Align::Right)
            QCOMPARE(valor->rect.right(), 10 + x + 6);
        else if (x + valor->rect.width() <= 190)
            QCOMPARE(valor->rect.left(), 10 + x);
        QVERIFY2(nome->text.endsWith(QChar(0x2026)), qPrintable(nome->text));
        // The name keeps at least 0.5 mm from the value on whichever side it stands.
        if (antes)
            QVERIFY(nome->rect.right() <= valor->rect.left() - 0.5);
        else
            QVERIFY(nome->rect.left() >= valor->rect.right() + 0.5);
        const double largura = QFontMetricsF(FonteQt(nome->font)).horizontalAdvance(nome->text) / UnidadesPorMm;
        QVERIFY(largura <= nome->rect.width() + 0.01);
    }

    void textoQueEsticaEFaltaDeCampo()
    {
        // About 38 characters × 40 is far more than one 100 mm line, so the stretched memo grows
        // well past its 5 mm.
        const QString longo = QString("Cláusula de teste com texto comprido. ").repeated(40);
        ReportLayout rep(QStringLiteral("Contrato"));
        rep.setRows(std::make_shared<ListRows>(QList<QVariantMap>{{{"TEXTO", longo}}, {{"TEXTO", "curto"}}}));
        Band &det = rep.addBand(BandKind::Detail, "det", 8);
        Element &memo = det.addField("memo", "TEXTO", {0, 0, 100, 5});
        memo.wordWrap = memo.stretch = true;
        // A column no row has prints as an empty text, one per detail, without failing the build.
        det.addField("ausente", "CAMPO_QUE_NAO_EXISTE", {120, 0, 40, 5});
        const Document doc = rep.build();
        const Item *primeiro = doc.find("memo");
        QVERIFY(primeiro->rect.height() > 20);
        // The second detail starts below the grown first one.
        const Item &segundo = doc.pages[0].items[2];
        // Item 2 is the second detail's memo, because each detail adds its memo and then the
        // absent field, in the order they were added.
        QCOMPARE(segundo.text, QString("curto"));
        QVERIFY(segundo.rect.top() >= primeiro->rect.bottom() - 1e-6);
        QCOMPARE(doc.texts("ausente"), (QStringList{"", ""}));
    }

    // An order's items and instalments under it: each sub-detail sums its own
    // rows, prints its heading and zero sums without rows, and a stub chained
    // under the summary follows it.
    void subDetalhesEFilhas()
    {
        ReportLayout rep(QStringLiteral("Orçamento"));
        rep.addBand(BandKind::Title, "tit", 10).addLabel("pedido", "Pedido 7", {0, 0, 50, 5});
        // A child band prints right after its parent, here the title.
        rep.band(BandKind::Title)->addChild("titFilha", 6).addLabel("cabItens", "ITENS", {0, 0, 50, 5});
        const QList<QVariantMap> itens = {{{"DESCRICAO", "Cartão"}, {"VALOR", 10.5}},
                                          {{"DESCRICAO", "Folder"}, {"VALOR", 0.25}}};
        // Each sub-detail has its own row source, and its footer sums only those rows: 10.5 + 0.25
        // = 10,75.
        SubDetail &si = rep.addSubDetail("itens", std::make_shared<ListRows>(itens));
        si.detail.height = 5;
        si.detail.addField("descricao", "DESCRICAO", {0, 0, 50, 5});
        si.footer.height = 5;
        si.footer.addSum("somaItens", "VALOR", {0, 0, 50, 5}, "R$ ##,##0.00");
        // With no rows, the header and footer still print, the sum as "R$ 0,00".
        SubDetail &sp = rep.addSubDetail("parcelas", std::make_shared<ListRows>(QList<QVariantMap>{}));
        sp.header.height = 5;
        sp.header.addLabel("cabParcelas", "PARCELAS", {0, 0, 50, 5});
        sp.footer.height = 5;
        sp.footer.addSum("somaParcelas", "VALOR", {0, 0, 50, 5}, "R$ ##,##0.00");
        Band &sum = rep.addBand(BandKind::Summary, "sum", 5);
        sum.addLabel("autorizo", "Autorizo", {0, 0, 50, 5});
        sum.addChild("ChildBand1", 5).addLabel("canhoto", "Recebi", {0, 0, 50, 5});
        const Document doc = rep.build();
        // The whole page in reading order: title, its child, the items, the instalments, then the
        // summary and its chained child.
        QCOMPARE(doc.pageTexts(0), (QStringList{"Pedido 7", "ITENS", "Cartão", "Folder", "R$ 10,75", "PARCELAS",
                                                "R$ 0,00", "Autorizo", "Recebi"}));
        // Disabling the child band by name drops it from the next build.
        rep.findBand("ChildBand1")->enabled = false;
        QVERIFY(!rep.build().pageTexts(0).contains("Recebi"));
    }

    // A clause of a thousand characters that does not fit where it stands goes
    // on over the next page, every word printed once and nothing below the footer.
    void bandaDivididaEntrePaginas()
    {
        QStringList palavras;
        for (int i = 1; i <= 200; ++i)
            palavras << QStringLiteral("p%1").arg(i);
        // Words p1 … p200 run 18 + 270 + 404 characters plus 199 spaces, 891 in all. Each word is
        // unique, so comparing word lists shows any word lost, repeated or out of order.
        const QString clausula = palavras.join(' ');
        QVERIFY(clausula.size() > 700);
        ReportLayout rep(QStringLiteral("Contrato"));
        rep.page.paperSize = QSizeF(100, 100);
        rep.page.margins = QMarginsF(10, 10, 10, 10);
        // A 40 mm title takes the top of the 80 mm body. The detail then starts at 50 mm with 32
        // mm before the footer, too little for the whole clause.
        rep.addBand(BandKind::Title, "tit", 40).addLabel("titulo", "CONTRATO", {0, 0, 80, 5});
        rep.setRows(std::make_shared<ListRows>(QList<QVariantMap>{{{"TITULOITEM", "Cláusula 1"}, {"TEXTO", clausula}}}));
        Band &det = rep.addBand(BandKind::Detail, "QRBandClausulas", 12);
        det.addField("qdtTituloItem", "TITULOITEM", {0, 0, 80, 5});
        Element &memo = det.addField("qdtClausula", "TEXTO", {0, 6, 80, 5});
        memo.wordWrap = memo.stretch = true;
        // The 8 mm footer's top is at 100 - 10 - 8 = 82 mm, the limit checked below.
        rep.addBand(BandKind::PageFooter, "rod", 8).addSystemData("pagina", SystemData::PageNumber, {0, 0, 20, 5});
        const Document doc = rep.build();
        QVERIFY(doc.pageCount() >= 2);
        QStringList lidas;
        for (const QString &t : doc.texts("qdtClausula"))
            lidas << t.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        QCOMPARE(lidas, palavras);
        // The clause starts on page 1 under the title, right after it.
        QVERIFY(doc.find("qdtClausula", 0));
        // The clause heading prints once; only the memo carries on to the next page.
        QCOMPARE(doc.texts("qdtTituloItem").size(), 1);
        // Each piece's height is measured again with AlturaTexto over its own text and width, so a
        // rect cut short still fails. 0.05 mm is allowed for rounding.
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const Item &i : doc.pages[p].items)
                if (i.name == "qdtClausula")
                    QVERIFY2(i.rect.top() + AlturaTexto(i.text, i.font, i.rect.width(), true) <= 100 - 10 - 8 + 0.05,
                             qPrintable(QString::number(p)));
    }

    void semDadosOuVazio()
    {
        ReportLayout recibo(QStringLiteral("Recibo"));
        recibo.addBand(BandKind::Detail, "det", 10).addLabel("via", "1ª via", {0, 0, 30, 5});
        // Without a row source the detail band prints once, so a receipt made of labels alone
        // still has its text.
        QCOMPARE(recibo.build().texts("via"), QStringList{"1ª via"});

        ReportLayout vazio = lista({});
        // The same layout gives one page with no rows in paginas; with printIfEmpty off it gives
        // none.
        vazio.printIfEmpty = false;
        QCOMPARE(vazio.build().pageCount(), 0);
    }

    void pdfLegivel()
    {
        const QString pdftotext = ferramenta("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        ReportLayout rep = lista(linhas(13));
        // An accented title checks that non-ASCII text stays extractable from the PDF.
        rep.element("titulo")->caption = QStringLiteral("RELATÓRIO DE VENDAS");
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("lista.pdf");
        SalvarPdf(rep.build(), arquivo);
        QProcess p;
        // -layout keeps each printed line on one line, and "-" sends the text to standard output.
        p.start(pdftotext, {"-layout", arquivo, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so splitting on it gives one entry per page.
        const QStringList paginas = texto.split(QChar('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 3);
        QVERIFY(paginas[0].contains("RELATÓRIO DE VENDAS"));
        // Six details per page make Cliente 6 the last one on page one.
        QVERIFY(paginas[0].contains("Cliente 6") && !paginas[0].contains("Cliente 7"));
        QVERIFY(paginas[1].contains("2 de 3"));
        QVERIFY(paginas[2].contains("R$ 9,10"));
    }

    void htmlEscapado()
    {
        // A name with markup, quotes and an ampersand must come out as text. Single quotes may
        // stay raw or become &#x27;, and both are accepted.
        ReportLayout rep = lista({{{"NOME", "<script>alert('x')</script> & \"Cia\""}, {"VALOR", 1.0}}});
        rep.title = "Vendas <b>";
        const QString html = DocumentoHtml(rep.build());
        QVERIFY(html.contains("&lt;script&gt;alert(&#x27;x&#x27;)&lt;/script&gt; &amp; &quot;Cia&quot;")
                || html.contains("&lt;script&gt;alert('x')&lt;/script&gt; &amp; &quot;Cia&quot;"));
        QVERIFY(!html.contains("<script>"));
        // The report title becomes the HTML page title, escaped as well.
        QVERIFY(html.contains("<title>Vendas &lt;b&gt;</title>"));
        // The single page's page-of-pages number.
        QVERIFY(html.contains("1 de 1"));
    }

    void qrCodeDesenhado()
    {
        const QString zbarimg = ferramenta("zbarimg");
        if (zbarimg.isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        ReportLayout rep(QStringLiteral("QR"));
        rep.page.paperSize = QSizeF(80, 80);
        rep.setRows(std::make_shared<ListRows>(QList<QVariantMap>{{{"LINHA", "PED;123;45,60;Zé"}}}));
        // A custom element takes its text from column LINHA and is drawn by PintarQrCode into a 40
        // × 40 mm square.
        rep.addBand(BandKind::Detail, "det", 50).addCustom("qr", "LINHA", {10, 5, 40, 40}, PintarQrCode);
        const Document doc = rep.build();
        QCOMPARE(doc.find("qr")->text, QString("PED;123;45,60;Zé"));
        QTemporaryDir dir;
        const QString png = dir.filePath("qr.png");
        // Page 0 is rendered to an image and saved as PNG for zbarimg to decode.
        QVERIFY(ImagemPagina(doc, 0, 200).save(png));
        QProcess p;
        // --raw prints only the decoded data. The comparison includes "Zé", so non-ASCII text must
        // survive drawing and decoding.
        p.start(zbarimg, {"--quiet", "--raw", "-Sbinary", png});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString("PED;123;45,60;Zé"));
    }

    void previewNavegaSalvaEImprime()
    {
        // FakePrompt records each message box shown, so prompt.shown counts error messages.
        FakePrompt prompt;
        QTemporaryDir dir;
        // 13 rows give three pages, as in paginas.
        ReportPreview janela(lista(linhas(13)).build());
        janela.show();
        QCOMPARE(janela.lbPagina->text(), QString("Página 1 de 3"));
        QVERIFY(!janela.botaoAnterior->isEnabled());
        QTest::mouseClick(janela.botaoProxima, Qt::LeftButton);
        // paginaAtual is zero-based, while the label counts from 1.
        QCOMPARE(janela.paginaAtual(), 1);
        QTest::mouseClick(janela.botaoUltima, Qt::LeftButton);
        QCOMPARE(janela.lbPagina->text(), QString("Página 3 de 3"));
        QVERIFY(!janela.botaoProxima->isEnabled());
        const int larguraAntes = janela.imagemPagina->width();
        QTest::mouseClick(janela.botaoZoomMais, Qt::LeftButton);
        QVERIFY(janela.imagemPagina->width() > larguraAntes);

        // Cancelled choice: nothing written, still "closed".
        janela.escolherArquivo = [](const QString &, const QString &) { return QString(); };
        // The save dialog is asked through escolherArquivo, whose second argument is the suggested
        // name; an empty return means the user cancelled.
        QTest::mouseClick(janela.botaoSalvarPdf, Qt::LeftButton);
        QCOMPARE(janela.resultado(), ReportPreview::Resultado::Fechado);

        // A folder that does not exist: the error is shown, not a success.
        janela.escolherArquivo = [&](const QString &, const QString &) { return dir.filePath("nao/existe.pdf"); };
        QTest::mouseClick(janela.botaoSalvarPdf, Qt::LeftButton);
        // The failed write shows exactly one message, and the result stays Fechado.
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(janela.resultado(), ReportPreview::Resultado::Fechado);

        QString sugerido;
        janela.escolherArquivo = [&](const QString &, const QString &s) {
            sugerido = s;
            return dir.filePath("lista.pdf");
        };
        QTest::mouseClick(janela.botaoSalvarPdf, Qt::LeftButton);
        // The suggested name comes from the report title, "Lista".
        QVERIFY(sugerido.endsWith("Lista.pdf"));
        QFile pdf(dir.filePath("lista.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with "%PDF-".
        QVERIFY(pdf.read(5) == "%PDF-");
        QCOMPARE(janela.resultado(), ReportPreview::Resultado::Salvo);

        janela.escolherArquivo = [&](const QString &, const QString &) { return dir.filePath("lista.html"); };
        QTest::mouseClick(janela.botaoSalvarHtml, Qt::LeftButton);
        QVERIFY(QFile::exists(dir.filePath("lista.html")));

        // Printing goes to the printer the dialog chose (here a PDF file).
        janela.escolherImpressora = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("impresso.pdf"));
            return true;
        };
        // escolherImpressora sets up the QPrinter and returns true to go ahead; here it prints to
        // a PDF file.
        QTest::mouseClick(janela.botaoImprimir, Qt::LeftButton);
        QCOMPARE(janela.resultado(), ReportPreview::Resultado::Impresso);
        QVERIFY(QFileInfo(dir.filePath("impresso.pdf")).size() > 1000);
        // Still one message, so none of the successful saves or the print showed any.
        QCOMPARE(prompt.shown.size(), 1);
    }

    void previewSemPaginas()
    {
        // An empty Document has no pages: the label says so, and printing and saving as PDF are
        // disabled.
        ReportPreview janela(Document{});
        QCOMPARE(janela.lbPagina->text(), QString("Nenhuma página"));
        QVERIFY(!janela.botaoImprimir->isEnabled());
        QVERIFY(!janela.botaoSalvarPdf->isEnabled());
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"

/*
 * Tests the coupon printouts from their settings to the printer. LerConfigCupom turns a settings
 * map into a ConfigCupom, and the MontarCupom functions place texts into a CupomTexto by line and
 * column. The result is checked as a character grid (grade), as the roll model's bytes
 * (BytesBobina), as a TTxtPrinter page document, as a graphic page (MontarPaginaBobina), and
 * through TRollPrint's preview and file output. Jobs sent to a raw queue land in a FakeSink whose
 * jobs list the tests read. The helpers in the anonymous namespace build a sample order, settings
 * and expected roll bytes, and decode bytes back into lines.
 */
#include "printing/cupons/cupons.h"
#include "printing/cupons/rollprint.h"
#include "printing/textmode/txtprinter.h"
#include "printing/textmode/txtprint_codes.h"
#include "fakeprinters.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "printing/textmode/txtprint_preview.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QTime>

namespace {

// A fixed clock, so the printed date and time are "05/03/2024 10:20:30" in every expected grid and
// byte string.
const QDateTime kAgora(QDate(2024, 3, 5), QTime(10, 20, 30));

// Sample order: items 2 × 25,00 = 50,00 and 1,5 × 7,00 = 10,50 make 60,50. Less a 0,50 discount
// that is 60,00; 20,00 paid leaves a 40,00 balance. Both an integer and a decimal quantity appear.
DadosPedido venda()
{
    DadosPedido d;
    d.empresa = {{"NOMEFANTASIA", "Copiadora Centro"}, {"TELEFONEEMPRESA", "(81) 3333-4444"}, {"CIDADE", "Recife"},
                 {"UF", "PE"}, {"HOMEPAGE", "www.centro.com.br"}};
    d.pedido = {{"IDPEDIDO", 123}, {"DATAPEDIDO", QDate(2024, 3, 5)}, {"DESTINATARIO", "Maria Souza"},
                {"ENTREGAENDERECO", "Rua das Flores"}, {"ENTREGAENDNUMERO", "45"}, {"ENTREGABAIRRO", "Boa Vista"},
                {"ENTREGACIDADE", "Recife"}, {"DATAENTREGA", QDate(2024, 3, 7)}, {"HORAENTREGA", QTime(14, 30)},
                {"VALORPEDIDO", 60.5}, {"VALORDESCONTO", 0.5}, {"VALORACRESCIMO", 0.0}, {"VALORTOTAL", 60.0},
                {"VALORPAGO", 20.0}, {"SALDO", 40.0}, {"CPF_CNPJ", "123.456.789-09"}, {"FORMAPAGAMENTO", "Dinheiro"},
                {"DATAPAGTO", QDate(2024, 3, 5)}, {"ATENDENTE", "joao"}};
    d.cliente = {{"NOME", "Ana Gráfica"}, {"CODIGO", "0001"}, {"TELEFONE", "3222-1111"}, {"CELULAR", "99999-0000"},
                 {"ENDERECO", "Av. Norte"}, {"ENDNUMERO", "100"}, {"BAIRRO", "Espinheiro"}, {"CIDADE", "Recife"},
                 {"ENDERECOCOBRANCA", "Av. Norte, 100"}};
    d.itens = {{{"QUANTIDADE", 2.0}, {"CODIGOPRODUTO", "CV01"}, {"DESCRICAO", "Cartão de visita"},
                {"VALORUNITARIO", 25.0}, {"VALORTOTAL", 50.0}},
               {{"QUANTIDADE", 1.5}, {"CODIGOPRODUTO", "BN02"}, {"DESCRICAO", "Banner"}, {"VALORUNITARIO", 7.0},
                {"VALORTOTAL", 10.5}}};
    return d;
}

// Settings as the coupons read them, with an empty font and an empty third argument; only the
// columns, stub flag, the two footer lines and the extra line count vary between callers.
ConfigCupom config(const QString &colunas, const QString &canhoto = QString(), const QString &l1 = QString(),
                   const QString &l2 = QString(), int linhasAdd = 0)
{
    return LerConfigCupom({{"COLUNASCUPOM", colunas}, {"IMPRIMIRCANHOTO", canhoto}, {"CUPOMLINHA1", l1},
                           {"CUPOMLINHA2", l2}, {"LINHASADD", linhasAdd}},
                          QString(), QString());
}

// A line of 40 columns: a text at column 1 and one ending at column 40.
QString lr(const QString &esquerda, const QString &direita)
{
    // Worked: lr("VALOR TOTAL :", "R$ 60,00") pads the 13-character label to 32 and appends 8
    // characters, giving 40. leftJustified does not truncate, so a left text longer than 40 minus
    // the right text makes a line over 40.
    return esquerda.leftJustified(40 - direita.size()) + direita;
}

int linhaQueComeca(const QStringList &g, const QString &inicio)
{
    // Returns a 1-based line number, the numbering ultimaLinha uses, or 0 when no line starts with
    // the text; the first match wins.
    for (int i = 0; i < g.size(); ++i)
        if (g[i].startsWith(inicio))
            return i + 1;
    return 0;
}

// The text-mode document's pages as character grids of `largura` columns.
QList<QStringList> paginas(const TTxtPrinter &tp, int largura)
{
    QList<QStringList> out;
    for (const auto &p : tp.Document().Pages) {
        // Each page starts as tp.Lines() rows of spaces. Written texts go at their 1-based Line
        // and Col, and later texts overwrite earlier ones. Characters past the width or outside
        // the page are dropped, not reported.
        QStringList g(tp.Lines(), QString(largura, ' '));
        for (const TWrittenText &t : p->WrittenText)
            for (int i = 0; i < t.Text.size(); ++i)
                if (t.Line >= 1 && t.Line <= g.size() && t.Col - 1 + i < largura)
                    g[t.Line - 1][t.Col - 1 + i] = t.Text[i];
        out << g;
    }
    return out;
}

// Builds bytes from small integers; a value above 127 such as 144 is stored as that same byte
// through char().
QByteArray b(std::initializer_list<int> v)
{
    QByteArray r;
    for (int x : v)
        r += char(x);
    return r;
}

// The byte pair that surrounds emphasised texts in ticketBobina's expected output.
const QByteArray kNegrito = b({27, 'E', 1}), kNormal = b({27, 'E', 0});

// The ticket of venda() in the roll model's bytes at `w` columns, with the
// default settings (six lines per inch, 20 characters per inch).
QByteArray ticketBobina(int w)
{
    // Set-up codes of 2 + 4 + 3 + 3 + 3 = 15 bytes; ajustesBobina compares the rest from byte 15
    // on, and letraNoPapel reads bytes 9 to 14.
    QByteArray e = b({27, '@', 29, 'P', 0, 144, 27, '3', 24, 27, 'M', 1, 29, '!', 0});
    e += QByteArray(w, '-') + "\n";
    e += kNegrito + "Copiadora Centro" + kNormal + "\n";
    // "Pedido:  " and "123" take 12 columns and w − 30 spaces follow, so "R$ 60,00" ends at column
    // w − 10, which is column 30 at 40 columns as in ticket(); the grid's trailing spaces are not
    // sent.
    e += "Pedido:  " + kNegrito + "123" + kNormal + QByteArray(w - 30, ' ') + kNegrito + "R$ 60,00" + kNormal + "\n";
    e += "\n";
    // 19 characters of date and time, w − 23 spaces and the 4-letter attendant make exactly w, so
    // the attendant ends at the last column.
    e += "05/03/2024 10:20:30" + QByteArray(w - 23, ' ') + "joao\n";
    e += QByteArray(w, '-') + "\n";
    // Every roll job ends with these four bytes; bobinaDentroDaLargura checks that too.
    e += b({29, 'V', 66, 0});
    return e;
}

// The printed lines of roll bytes: the codes taken out, one string per line feed.
QStringList linhasDaBobina(const QByteArray &bytes)
{
    QStringList out;
    QByteArray linha;
    for (int i = 0; i < bytes.size(); ++i) {
        const char x = bytes[i];
        // A code starting with 27 spans two bytes when '@' follows and three otherwise; one
        // starting with 29 spans three after '!' and four otherwise. The loop's ++i adds the last
        // byte. These lengths fit every code ticketBobina holds, and bytes after the final line
        // feed are dropped.
        if (x == 27)
            i += bytes.at(i + 1) == '@' ? 1 : 2;
        else if (x == 29)
            i += bytes.at(i + 1) == '!' ? 2 : 3;
        else if (x == '\n') {
            out << QString::fromLatin1(linha);
            linha.clear();
        } else
            linha += x;
    }
    return out;
}

ConfigCupom configBobina(const QVariantMap &extra, const QString &fonte = QString())
{
    // 40 columns by default; any key in extra replaces it or adds to the map.
    QVariantMap m{{"COLUNASCUPOM", "40"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        m.insert(it.key(), it.value());
    return LerConfigCupom(m, fonte, "1");
}

} // namespace

// The coupons: roll-printer pages and page coupons as character grids.
class TestCupons : public QObject
{
    Q_OBJECT
    FakePrompt prompt;
    // Its impressoras map and ordem list are filled in papelGrafico to offer the "termica" printer
    // to TRollPrint.
    FakePrinters printers;

private slots:
    void configuracao_data()
    {
        QTest::addColumn<QString>("colunas");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("grafico");
        QTest::addColumn<int>("cpi");
        QTest::addColumn<QString>("familia");
        // The rows show the fallbacks. "36", "38" and "abc" give 40 columns, while 48 and 60 are
        // kept. Graphic mode needs exactly "Gráfico", so lower case or a trailing space turns it
        // off. Sizes 12, 17 and 20 are kept and 0 and 7 become 20. Font "0" gives Arial and "4"
        // Verdana; "1", empty or "9" give Courier New.
        QTest::newRow("36") << "36" << "Matricial" << 20 << "1" << 40 << false << 20 << "Courier New";
        QTest::newRow("38, vazio") << "38" << "" << 0 << "" << 40 << false << 20 << "Courier New";
        QTest::newRow("abc") << "abc" << "Gráfico" << 12 << "0" << 40 << true << 12 << "Arial";
        QTest::newRow("48") << "48" << "grafico" << 17 << "4" << 48 << false << 17 << "Verdana";
        QTest::newRow("60") << "60" << "Gráfico " << 7 << "9" << 60 << false << 20 << "Courier New";
    }
    void configuracao()
    {
        QFETCH(QString, colunas);
        QFETCH(QString, tipo);
        QFETCH(int, tamanho);
        QFETCH(QString, fonte);
        const ConfigCupom c = LerConfigCupom(
            {{"COLUNASCUPOM", colunas}, {"TIPOIMPRESSORA", tipo}, {"TAMANHOFONTE", tamanho}}, fonte, "1");
        QTEST(c.largura, "largura");
        QTEST(c.grafico, "grafico");
        QTEST(c.caracteresPorPolegada, "cpi");
        QTEST(c.fonteGrafica, "familia");
        // No row asks for a preview, so previa stays off for every input.
        QVERIFY(!c.previa);
    }

    // The whole order coupon of 40 columns, stub included.
    void cupomPedido40()
    {
        // The third and fourth amounts are the total and the paid value, 60,00 and 20,00, which
        // print on the VALOR TOTAL and VALOR PAGO lines.
        const CupomTexto c = MontarCupomPedido(venda(), config("40"), Money::fromCents(6000), Money::fromCents(2000),
                                               kAgora);
        const QStringList esperado = {
            "                                        ",
            "Copiadora Centro                        ",
            "(81) 3333-4444                          ",
            "Recife - PE                             ",
            "www.centro.com.br                       ",
            "----------------------------------------",
            "           CONTROLE DE VENDA            ",
            "05/03/2024                Pedido:    123",
            "----------------------------------------",
            "Ana Gráfica - 0001                      ",
            "Telefone(s): 3222-1111 / 99999-0000     ",
            "----------------------------------------",
            "Qtd.  Descrição                  Vl.Item",
            "----------------------------------------",
            "2     Cartão de visita             50,00",
            "1,5   Banner                       10,50",
            "----------------------------------------",
            lr("VALOR DO PEDIDO :", "R$ 60,50"),
            lr("DESCONTO (-) :", "R$ 0,50"),
            lr("ACRÉSCIMO (+) :", "R$ 0,00"),
            QString(27, ' ') + "=============",
            lr("VALOR TOTAL :", "R$ 60,00"),
            QString(40, ' '),
            lr("VALOR PAGO", "R$ 20,00"),
            "----------------------------------------",
            "        Não é Documento Fiscal          ",
        };
        const QStringList g = c.grade(40);
        // The first 26 grid lines must match exactly, trailing spaces included, since grade pads
        // every line to 40.
        QCOMPARE(g.mid(0, esperado.size()), esperado);
        // No footer lines: the stub starts at L + 12.
        QCOMPARE(linhaQueComeca(g, "CORTE AQUI -"), 17 + 12);
        QCOMPARE(g[28], QString("CORTE AQUI ") + QString(29, '-'));
        const int a = 29 + 7;
        QCOMPARE(g[a - 1], QString("Rua das Flores, 45").leftJustified(40));
        QCOMPARE(g[a], QString("Boa Vista - Recife").leftJustified(40));
        // The receipt line is 11 lines below the address, and the stub ends one line later with
        // the print time.
        QCOMPARE(g[a + 11 - 1], QString("Recebido em        /       / ").leftJustified(40));
        QCOMPARE(g.last(), QString("05/03/2024 10:20:30").leftJustified(40));
        // 36 + 12 = 48 lines in all.
        QCOMPARE(c.ultimaLinha(), a + 12);
    }

    void rodapeECanhoto_data()
    {
        QTest::addColumn<QString>("l1");
        QTest::addColumn<QString>("l2");
        QTest::addColumn<QString>("canhoto");
        QTest::addColumn<int>("add");
        QTest::addColumn<int>("corte");       // line of the stub, 0: none
        QTest::addColumn<int>("ultima");
        // L = 17 (two items).
        QTest::newRow("sem rodapé") << "" << "" << "" << 0 << 29 << 29 + 7 + 12;
        // Each footer line pushes the stub one line down (29, 30, 31) and its end with it.
        // IMPRIMIRCANHOTO "True" drops the stub, while empty or "False" keeps it. Without a stub
        // the coupon ends after the footer and the extra lines: 30 with one footer line, 29 + 3 =
        // 32 with LINHASADD 3.
        QTest::newRow("só linha 2") << "" << "Volte sempre" << "False" << 0 << 30 << 30 + 7 + 12;
        QTest::newRow("duas linhas") << "Obrigado" << "Volte sempre" << "" << 0 << 31 << 31 + 7 + 12;
        QTest::newRow("sem canhoto") << "Obrigado" << "" << "True" << 0 << 0 << 30;
        QTest::newRow("sem canhoto, avanço") << "" << "" << "True" << 3 << 0 << 29 + 3;
    }
    void rodapeECanhoto()
    {
        QFETCH(QString, l1);
        QFETCH(QString, l2);
        QFETCH(QString, canhoto);
        QFETCH(int, add);
        QFETCH(int, corte);
        const CupomTexto c = MontarCupomPedido(venda(), config("40", canhoto, l1, l2, add), Money(), Money(), kAgora);
        const QStringList g = c.grade(40);
        QCOMPARE(linhaQueComeca(g, "CORTE AQUI"), corte);
        QTEST(c.ultimaLinha(), "ultima");
        if (!l2.isEmpty())
            QCOMPARE(g[17 + 11 - 1 + (l1.isEmpty() ? 0 : 1)].trimmed(), l2);
    }

    // A delivery address wider than the coupon goes on over two lines.
    void enderecoLongo()
    {
        DadosPedido d = venda();
        // 37 characters of street, more than the 30 the stub gives it, plus a number with a space
        // in it.
        d.pedido["ENTREGAENDERECO"] = "Avenida Governador Agamenon Magalhães";
        d.pedido["ENTREGAENDNUMERO"] = "1234 bloco B";
        const CupomTexto c = MontarCupomPedido(d, config("40"), Money(), Money(), kAgora);
        const QStringList g = c.grade(40);
        // The number goes on below whole, without the comma before it.
        QCOMPARE(g[35], QString("Avenida Governador Agamenon Ma").leftJustified(40));
        QCOMPARE(g[36], QString("1234 bloco B").leftJustified(40));
        QCOMPARE(g[37].trimmed(), QString("Boa Vista - Recife"));
        // One line more than the 48 of cupomPedido40, for the number moved below.
        QCOMPARE(c.ultimaLinha(), 29 + 8 + 12);
    }

    // Numbers are never cut on paper: a telephone, a code or a document that
    // passes the width goes on below whole; the separators of empty parts are
    // left out. Checked on the bytes the roll printer gets.
    void numerosInteirosESeparadores_data()
    {
        QTest::addColumn<bool>("avulso");
        QTest::addColumn<QVariantMap>("cliente");
        QTest::addColumn<QVariantMap>("pedido");
        QTest::addColumn<QVariantMap>("empresa");
        QTest::addColumn<QStringList>("linhas");   // printed whole, each on a line of its own
        // Expected lines are compared trimmed, after the roll conversion.
        QTest::newRow("telefone e celular")
            << false << QVariantMap{{"TELEFONE", "(11) 3333-4444"}, {"CELULAR", "(11) 97777-8888"}} << QVariantMap{}
            << QVariantMap{} << QStringList{"Telefone(s): (11) 3333-4444", "(11) 97777-8888"};
        QTest::newRow("só celular") << false << QVariantMap{{"TELEFONE", ""}, {"CELULAR", "(11) 97777-8888"}}
                                    << QVariantMap{} << QVariantMap{} << QStringList{"Telefone(s): (11) 97777-8888"};
        // The roll bytes carry no accents, hence "Ana Grafica"; with no code the name stands
        // alone, without a " - " after it.
        QTest::newRow("sem código") << false << QVariantMap{{"CODIGO", ""}} << QVariantMap{}
                                    << QVariantMap{} << QStringList{"Ana Grafica"};
        // The name is cut to 30 characters and the 10-digit code moves whole to the next line
        // instead of being split.
        QTest::newRow("código longo") << false
                                      << QVariantMap{{"NOME", "Maria Aparecida dos Santos Albuquerque"},
                                                     {"CODIGO", "1234567890"}}
                                      << QVariantMap{} << QVariantMap{}
                                      << QStringList{"Maria Aparecida dos Santos Alb", "1234567890"};
        // No expected lines; this row only meets the separator checks and the blank line under the
        // stub's address title.
        QTest::newRow("sem endereço de entrega")
            << false << QVariantMap{}
            << QVariantMap{{"ENTREGAENDERECO", ""}, {"ENTREGAENDNUMERO", ""}, {"ENTREGABAIRRO", ""},
                           {"ENTREGACIDADE", ""}}
            << QVariantMap{} << QStringList{};
        QTest::newRow("empresa sem UF") << true << QVariantMap{} << QVariantMap{} << QVariantMap{{"UF", ""}}
                                        << QStringList{"Recife"};
        QTest::newRow("só o número e a cidade")
            << false << QVariantMap{{"ENDERECO", ""}, {"BAIRRO", ""}}
            << QVariantMap{{"ENTREGAENDERECO", ""}, {"ENTREGABAIRRO", ""}} << QVariantMap{}
            << QStringList{"45", "100", "Recife"};
        QTest::newRow("número longo") << false << QVariantMap{}
                                      << QVariantMap{{"ENTREGAENDERECO", "Avenida Governador Agamenon Magalhães"},
                                                     {"ENTREGAENDNUMERO", "123456789"}}
                                      << QVariantMap{} << QStringList{"Avenida Governador Agamenon Ma", "123456789"};
        // The recipient is cut to 25 characters and the CNPJ moves whole below it.
        QTest::newRow("CNPJ do destinatário")
            << true << QVariantMap{}
            << QVariantMap{{"DESTINATARIO", "Papelaria e Copiadora Boa Vista"}, {"CPF_CNPJ", "12.345.678/0001-90"}}
            << QVariantMap{} << QStringList{"Papelaria e Copiadora Boa", "12.345.678/0001-90"};
        QTest::newRow("destinatário sem documento") << true << QVariantMap{} << QVariantMap{{"CPF_CNPJ", ""}}
                                                    << QVariantMap{} << QStringList{"Maria Souza"};
    }
    void numerosInteirosESeparadores()
    {
        QFETCH(bool, avulso);
        QFETCH(QVariantMap, cliente);
        QFETCH(QVariantMap, pedido);
        QFETCH(QVariantMap, empresa);
        QFETCH(QStringList, linhas);
        DadosPedido d = venda();
        // insert replaces only the keys the row gives; every other field keeps venda()'s value.
        d.cliente.insert(cliente);
        d.pedido.insert(pedido);
        d.empresa.insert(empresa);
        const ConfigCupom cfg = configBobina({});
        const Money m = Money::fromCents(6000);
        const CupomTexto c = avulso ? MontarCupomAvulso(d, cfg, m, m, kAgora) : MontarCupomPedido(d, cfg, m, m, kAgora);
        const QStringList impressas = linhasDaBobina(BytesBobina(c, cfg));
        // One line feed per grid line: the number of decoded lines equals ultimaLinha.
        QCOMPARE(impressas.size(), c.ultimaLinha());
        QStringList aparadas;
        for (const QString &l : impressas) {
            QVERIFY2(l.size() <= 40, qPrintable(l));
            aparadas << l.trimmed();
        }
        for (const QString &l : linhas)
            QVERIFY2(aparadas.contains(l), qPrintable(l + "\n" + impressas.join('\n')));
        // No separator left beside an empty part ("," "-" "/" at an end of a line).
        static const QRegularExpression solto(R"(^[-,/](\s|$)|(\s[-/]|,)$)");
        // solto matches a line that starts with '-', ',' or '/' followed by a space or nothing, or
        // one that ends in ',' or in a space before '-' or '/'. So "Recife -" and ", 45" fail.
        // Lines of dashes only, and "Recebido em" lines, which end in "/ " blanks on purpose, are
        // exempt.
        for (const QString &l : std::as_const(aparadas))
            if (!l.startsWith("Recebido em") && l.count('-') != l.size())
                QVERIFY2(!solto.match(l).hasMatch(), qPrintable(l));
        if (!avulso) {
            // The stub: the customer's telephone line as on the coupon, and the
            // delivery address right under its title.
            const int titulo = int(aparadas.indexOf("ENDERECO PARA ENTREGA:"));
            QVERIFY(titulo > 0);
            const int telefone = int(aparadas.indexOf(QRegularExpression("^Telefone\\(s\\):.*")));
            QVERIFY(telefone > 0);
            // The same telephone line is printed twice, on the coupon and on the stub.
            QCOMPARE(aparadas.count(aparadas[telefone]), 2);
            // With neither street nor number, the line right under the title stays blank instead
            // of holding separators.
            if (d.pedido["ENTREGAENDERECO"].toString().isEmpty() && d.pedido["ENTREGAENDNUMERO"].toString().isEmpty())
                QCOMPARE(aparadas[titulo + 1], QString());
        }
    }

    void cupomAvulso_data()
    {
        QTest::addColumn<QString>("colunas");
        QTest::addColumn<qint64>("recebido");
        QTest::addColumn<QString>("troco");
        // Change is received minus 60,00: nothing received gives 0,00 rather than a negative
        // amount, 100,00 gives 40,00, and 60,00 gives 0,00.
        QTest::newRow("40, nada entregue") << "40" << qint64(0) << "R$ 0,00";
        QTest::newRow("60, troco") << "60" << qint64(10000) << "R$ 40,00";
        QTest::newRow("48") << "48" << qint64(6000) << "R$ 0,00";
    }
    void cupomAvulso()
    {
        QFETCH(QString, colunas);
        QFETCH(qint64, recebido);
        QFETCH(QString, troco);
        const ConfigCupom cfg = config(colunas);
        const int w = cfg.largura;
        // On 48 columns the totals end at column 48, but on 60 columns they stay at 40 as on 40.
        const int fim = w == 48 ? 48 : 40;   // the totals' last column
        const CupomTexto c = MontarCupomAvulso(venda(), cfg, Money::fromCents(6000), Money::fromCents(recebido), kAgora);
        const QStringList g = c.grade(w);
        QCOMPARE(g[9].trimmed(), QString("Maria Souza - 123.456.789-09"));
        QVERIFY(g[13].startsWith("2     Cartão de visita "));
        QVERIFY(g[13].left(fim).endsWith("50,00"));
        // The counter sale's L is 16, one less than the order coupon's 17.
        const int l = 16;
        QVERIFY(g[l + 5 - 1].left(fim).endsWith("R$ 60,00"));
        const int corte = l + 12;
        // The label is centred in dashes: 14 + 10 + 16 on 40 columns and 18 + 10 + 20 on 48; 60
        // columns get the 40-column form.
        QCOMPARE(g[corte - 1].trimmed(), w == 48 ? QString("------------------CORTE AQUI--------------------")
                                                 : QString("--------------CORTE AQUI----------------"));
        // The label is padded to fim − 13 and the amount is right-justified in 13, so the change
        // ends at the totals' last column.
        QCOMPARE(g[corte + 8 - 1].left(fim), QString("Troco - Saldo C/D: ").leftJustified(fim - 13) + troco.rightJustified(13));
        // The payment form is printed in upper case.
        QCOMPARE(g[corte + 9 - 1].trimmed(), QString("Forma Pagamento: DINHEIRO"));
        QCOMPARE(g[corte + 5 - 1].trimmed(), QString("Data: 05/03/2024  -  Pago em: 05/03/2024"));
        QCOMPARE(c.ultimaLinha(), corte + 11);
    }

    void ticket()
    {
        // LINHASADD 3 brings the ticket to 9 lines: 6 printed lines plus 3 (papelGrafico gets 10
        // with 4).
        const CupomTexto c = MontarCupomTicket(venda(), config("40", "", "", "", 3), kAgora);
        const QStringList g = c.grade(40);
        QCOMPARE(c.ultimaLinha(), 9);
        // "R$ 60,00" ends at column 30, leaving ten blank columns, as ticketBobina expects.
        QCOMPARE(g[2], QString("Pedido:  123") + QString(10, ' ') + "R$ 60,00" + QString(10, ' '));
        QCOMPARE(g[4], lr("05/03/2024 10:20:30", "joao"));
        QCOMPARE(g[5], QString(40, '-'));
    }

    void mascaras()
    {
        // The result is as wide as the mask, 13 characters, padded on the left, with a dot for
        // thousands and a comma for decimals.
        QCOMPARE(ValorMascarado("R$ ###,##0.00", Money::fromCents(50)), QString("      R$ 0,50"));
        QCOMPARE(ValorMascarado("##,##0.00", Money::fromCents(123456)), QString(" 1.234,56"));
        // Without a mask, 1.5 prints with a decimal comma and no trailing zeros.
        QCOMPARE(NumeroSimples(1.5), QString("1,5"));
    }

    void modelos_data()
    {
        QTest::addColumn<QString>("posicao");
        QTest::addColumn<int>("modelo");
        // Positions 13, 11, 0 and 3 each pick their own model; position 14 and a non-number fall
        // back to the model of position 3.
        QTest::newRow("13") << "13" << int(TPrinterModel::NEC_Pinwriter);
        QTest::newRow("11") << "11" << int(TPrinterModel::Mp20Mi);
        QTest::newRow("0") << "0" << int(TPrinterModel::Cannon_F60);
        QTest::newRow("3") << "3" << int(TPrinterModel::Epson_LX);
        QTest::newRow("14") << "14" << int(TPrinterModel::Epson_LX);
        QTest::newRow("abc") << "abc" << int(TPrinterModel::Epson_LX);
    }
    void modelos()
    {
        QFETCH(QString, posicao);
        QTEST(int(ModeloPorPosicao(posicao)), "modelo");
    }

    // The page coupon of an order on 40 columns: heading positions, the
    // two-line items, "Saldo" for an order with a balance.
    void cupomModelo2Pedido()
    {
        TTxtPrinter tp;
        // 200 lines per page keep the whole coupon on the first page, which is the only one read.
        tp.setLines(200);
        DadosPedido d = venda();
        d.config = {{"COLUNASCUPOM", "40"}};
        MontarCupomModelo2Pedido(tp, d, LerConfigCupom(d.config, "", "1", "3"), kAgora);
        const QStringList g = paginas(tp, 40).first();
        QCOMPARE(g[6], QString("           CONTROLE DE VENDA            "));
        // The date is padded to 28 columns and "Pedido: 123 " fills the line to 40.
        QCOMPARE(g[7], QString("05/03/2024").leftJustified(28) + "Pedido: 123 ");
        QCOMPARE(g[12], QString("Codigo  Descrição  Qtd  Vl.Item").leftJustified(34) + "Total ");
        // Each item takes two lines: code and description, then quantity × unit price = total,
        // with the total ending at column 40; the 1,5 quantity keeps its decimal.
        QCOMPARE(g[14], QString("CV01           Cartão de visita         "));
        QCOMPARE(g[15], lr("  2 x 25,00 =", "50,00"));
        QCOMPARE(g[17], lr("  1,5 x 7,00 =", "10,50"));
        QCOMPARE(g[18], QString(40, '-'));
        QCOMPARE(g[19], QString("VALOR DO PEDIDO                 R$ 60,50"));
        QCOMPARE(g[22], QString("                           ============="));
        QCOMPARE(g[23], QString("VALOR TOTAL                     R$ 60,00"));
        // The balance is 60,00 − 20,00; an order coupon prints a balance line but no change line.
        const int saldo = g.indexOf(QRegularExpression("^Saldo: R\\$.*"));
        QVERIFY(saldo > 0);
        QCOMPARE(g[saldo], QString("Saldo: R$               R$ 40,00").leftJustified(40));
        QVERIFY(g.indexOf(QRegularExpression("^Troco.*")) < 0);
    }

    // Items are tested against the page before each line: both lines of an
    // item stay on one page, and every item is printed.
    void quebraDePagina()
    {
        TTxtPrinter tp;
        // 20 lines per page cannot hold the header plus six two-line items, so a page break must
        // fall among them.
        tp.setLines(20);
        DadosPedido d = venda();
        d.config = {{"COLUNASCUPOM", "40"}};
        d.itens.clear();
        for (int i = 1; i <= 6; ++i)
            d.itens << QVariantMap{{"QUANTIDADE", 1.0}, {"CODIGOPRODUTO", QString("P%1").arg(i)},
                                   {"DESCRICAO", QString("Item %1").arg(i)}, {"VALORUNITARIO", 1.0},
                                   {"VALORTOTAL", double(i)}};
        MontarCupomModelo2Pedido(tp, d, LerConfigCupom(d.config, "", "1", "3"), kAgora);
        const QList<QStringList> pags = paginas(tp, 40);
        QVERIFY(pags.size() >= 2);
        QStringList todas;
        for (const QStringList &p : pags)
            todas << p;
        for (int i = 1; i <= 6; ++i) {
            const int l = todas.indexOf(QRegularExpression(QString("^P%1 .*").arg(i)));
            QVERIFY2(l >= 0, qPrintable(QString::number(i)));
            // The amount line follows on the same page.
            QVERIFY(l % 20 != 19);
            // The amount line right after each code line carries that item's total, i,00.
            QVERIFY(todas[l + 1].endsWith(QString("%1,00").arg(i)));
        }
        // The coupon still reaches its receipt line after the break.
        QVERIFY(todas.indexOf(QRegularExpression("^Recebido em.*")) > 0);
    }

    // The page coupon of a counter sale as raw bytes for two printer models:
    // each model's own codes, the same texts, and a name's control bytes never
    // reaching the printer.
    void bytesDoisModelos()
    {
        QList<QByteArray> saidas;
        // Positions 3 and 13 select two different printer models, as modelos shows.
        for (const QString &posicao : {QString("3"), QString("13")}) {
            TTxtPrinter tp;
            tp.setLines(66);
            // The job goes to the raw queue "bobina", and setRawJobSink routes it to the FakeSink
            // instead of a printer.
            tp.setFilaRaw("bobina");
            auto sink = std::make_shared<FakeSink>();
            tp.setRawJobSink(sink);
            DadosPedido d = venda();
            d.config = {{"COLUNASCUPOM", "40"}};
            // The name carries control bytes 27 and 12. Each is replaced by '?', giving
            // "Maria?@?X", so byte 27 never follows the name.
            d.pedido["DESTINATARIO"] = QString("Maria\x1b@\x0cX");
            MontarCupomModelo2Avulso(tp, d, LerConfigCupom(d.config, "", "1", posicao), Money::fromCents(6000),
                                     Money::fromCents(10000), kAgora);
            QVERIFY(tp.PrintAll());
            QCOMPARE(sink->jobs.size(), 1);
            QCOMPARE(sink->jobs.first().printer, QString("bobina"));
            saidas << sink->jobs.first().data;
        }
        // The two models must produce different bytes around the same texts.
        QVERIFY(saidas[0] != saidas[1]);
        for (const QByteArray &b : saidas) {
            QVERIFY(b.contains("CONTROLE DE VENDA"));
            QVERIFY(b.contains("Troco - Saldo C/D:"));
            // Change of 100,00 received minus 60,00.
            QVERIFY(b.contains("R$ 40,00"));
            QVERIFY(b.contains("Maria?@?X"));
            QVERIFY(!b.contains("Maria\x1b"));
        }
    }

    // A roll coupon job carries its own copies and model: an order coupon's
    // copies never pass to the counter-sale coupon after it.
    void trabalhosIndependentes()
    {
        auto sink = std::make_shared<FakeSink>();
        // NOSSONUMEROAUTO 2 makes the order coupon print twice.
        ConfigCupom cfg = LerConfigCupom({{"COLUNASCUPOM", "40"}, {"NOSSONUMEROAUTO", 2}, {"NOMEIMPRESSORA", "bobina"}},
                                         "", "1");
        // The third argument is true for the order coupon and false for the counter sale; nullptr
        // passes no parent.
        QVERIFY(ImprimirCupomBobina(MontarCupomPedido(venda(), cfg, Money(), Money(), kAgora), cfg, true, nullptr, sink));
        QVERIFY(ImprimirCupomBobina(MontarCupomAvulso(venda(), cfg, Money(), Money(), kAgora), cfg, false, nullptr, sink));
        // Two copies of the order coupon, then one of the counter sale.
        QCOMPARE(sink->jobs.size(), 3);
        for (const RawJob &j : sink->jobs) {
            QCOMPARE(j.printer, QString("bobina"));
            // Each job holds exactly one coupon heading, so copies are separate jobs rather than
            // one job printed twice.
            QCOMPARE(j.data.count("CONTROLE DE VENDA"), 1);
        }
        // The prefix "Ana Gr" avoids the accented letter, which the roll bytes do not carry; the
        // counter-sale coupon prints the recipient, not the customer.
        QVERIFY(sink->jobs[0].data.contains("Ana Gr"));
        QVERIFY(!sink->jobs[2].data.contains("Ana Gr"));
    }

    // The roll model's bytes at 40 and 48 columns, as the raw queue gets them.
    void bytesBobina_data()
    {
        QTest::addColumn<int>("colunas");
        QTest::newRow("40") << 40;
        QTest::newRow("48") << 48;
    }
    void bytesBobina()
    {
        QFETCH(int, colunas);
        auto sink = std::make_shared<FakeSink>();
        const ConfigCupom cfg = configBobina({{"COLUNASCUPOM", QString::number(colunas)}, {"NOMEIMPRESSORA", "bobina"}});
        QVERIFY(ImprimirCupomBobina(MontarCupomTicket(venda(), cfg, kAgora), cfg, false, nullptr, sink));
        QCOMPARE(sink->jobs.size(), 1);
        QCOMPARE(sink->jobs.first().printer, QString("bobina"));
        // The whole job must equal ticketBobina byte for byte, cut code included.
        QCOMPARE(sink->jobs.first().data, ticketBobina(colunas));
    }

    // Spacing and character size change the set-up codes and nothing else.
    void ajustesBobina_data()
    {
        QTest::addColumn<QString>("espacamento");
        QTest::addColumn<QVariant>("tamanho");
        QTest::addColumn<QByteArray>("inicio");
        // 40 columns on 80 mm paper: font B (64 columns) or A (48); wider letters do not fit.
        const QByteArray seis = b({27, '@', 29, 'P', 0, 144, 27, '3', 24}), oito = b({27, '@', 29, 'P', 0, 144, 27, '3', 18});
        // SEIS and empty spacing share one set-up, and OITO differs only in the spacing code's
        // last byte. Sizes 20, 0 and empty select letter 1, every other size letter 0.
        QTest::newRow("SEIS, 20") << "SEIS" << QVariant(20) << seis + b({27, 'M', 1, 29, '!', 0});
        QTest::newRow("OITO, 20") << "OITO" << QVariant(20) << oito + b({27, 'M', 1, 29, '!', 0});
        QTest::newRow("vazio, 5") << "" << QVariant(5) << seis + b({27, 'M', 0, 29, '!', 0});
        QTest::newRow("10") << "SEIS" << QVariant(10) << seis + b({27, 'M', 0, 29, '!', 0});
        QTest::newRow("12") << "SEIS" << QVariant(12) << seis + b({27, 'M', 0, 29, '!', 0});
        QTest::newRow("OITO, 15") << "OITO" << QVariant(15) << oito + b({27, 'M', 0, 29, '!', 0});
        QTest::newRow("17") << "SEIS" << QVariant(17) << seis + b({27, 'M', 0, 29, '!', 0});
        QTest::newRow("0 is 20") << "SEIS" << QVariant(0) << seis + b({27, 'M', 1, 29, '!', 0});
        QTest::newRow("empty is 20") << "SEIS" << QVariant(QString()) << seis + b({27, 'M', 1, 29, '!', 0});
    }
    void ajustesBobina()
    {
        QFETCH(QString, espacamento);
        QFETCH(QVariant, tamanho);
        QFETCH(QByteArray, inicio);
        const ConfigCupom cfg = configBobina({{"TIPOESPACAMENTO", espacamento}, {"TAMANHOFONTE", tamanho}});
        const QByteArray bytes = BytesBobina(MontarCupomTicket(venda(), cfg, kAgora), cfg);
        QCOMPARE(bytes.left(inicio.size()), inicio);
        // Everything after the 15 set-up bytes is the same ticket, so spacing and size touch
        // nothing else.
        QCOMPARE(bytes.mid(inicio.size()), ticketBobina(40).mid(15));
    }

    // TAMANHOFONTE chooses among the letters whose W columns fit the paper;
    // a size that cannot fit takes the largest that does.
    void letraNoPapel_data()
    {
        QTest::addColumn<int>("colunas");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<double>("papel");
        QTest::addColumn<int>("fonte");
        QTest::addColumn<int>("largura");   // GS ! n
        QTest::newRow("80, 40, 10: A") << 40 << 10 << 80.0 << 0 << 0;
        QTest::newRow("80, 40, 5: A") << 40 << 5 << 80.0 << 0 << 0;
        QTest::newRow("80, 40, 20: B") << 40 << 20 << 80.0 << 1 << 0;
        QTest::newRow("80, 48, 17: A") << 48 << 17 << 80.0 << 0 << 0;
        QTest::newRow("80, 48, 12: A") << 48 << 12 << 80.0 << 0 << 0;
        QTest::newRow("80, 60, 17: B") << 60 << 17 << 80.0 << 1 << 0;
        QTest::newRow("80, 32, 10: B double") << 32 << 10 << 80.0 << 1 << 0x10;
        QTest::newRow("80, 24, 5: A double") << 24 << 5 << 80.0 << 0 << 0x10;
        QTest::newRow("80, 16, 5: A triple") << 16 << 5 << 80.0 << 0 << 0x20;
        QTest::newRow("58, 32, 17: A") << 32 << 17 << 58.0 << 0 << 0;
        QTest::newRow("58, 32, 20: B") << 32 << 20 << 58.0 << 1 << 0;
        QTest::newRow("58, 40, 10: B") << 40 << 10 << 58.0 << 1 << 0;
        QTest::newRow("58, 42, 17: B") << 42 << 17 << 58.0 << 1 << 0;
        QTest::newRow("58, 48: none fits, B") << 48 << 10 << 58.0 << 1 << 0;
    }
    void letraNoPapel()
    {
        QFETCH(int, colunas);
        QFETCH(int, tamanho);
        QFETCH(double, papel);
        QFETCH(int, fonte);
        QFETCH(int, largura);
        ConfigCupom cfg = configBobina({{"TAMANHOFONTE", tamanho}});
        cfg.largura = colunas;
        const QByteArray bytes = BytesBobina(MontarCupomTicket(venda(), cfg, kAgora), cfg, papel);
        // Bytes 9 to 14 are the letter code and the GS ! width code that BytesBobina chooses for
        // the columns, size and paper.
        QCOMPARE(bytes.mid(9, 6), b({27, 'M', fonte, 29, '!', largura}));
        const LetraBobina l = LetraParaCupom(colunas, tamanho, papel);
        // The chosen letter's columns fit the paper's dots exactly when there are at most 64
        // columns on paper over 70 mm, or 42 on 58 mm. So 48 columns on 58 mm fit no letter and
        // still get letter 1.
        QCOMPARE(colunas * l.largura <= PontosDoPapel(papel), colunas <= (papel > 70 ? 64 : 42));
    }

    // The roll model's preview draws the printer's letter at its size: W
    // columns that fit take part of the paper's width; those that do not go on
    // under, as the paper gets them.
    void previaDaBobina_data()
    {
        QTest::addColumn<int>("colunas");
        QTest::addColumn<double>("papel");
        QTest::addColumn<int>("linhasDoSeparador");
        QTest::addColumn<int>("linhas");
        QTest::newRow("40 em 80 mm") << 40 << 80.0 << 1 << 6;
        QTest::newRow("48 em 80 mm") << 48 << 80.0 << 1 << 6;
        QTest::newRow("40 em 58 mm") << 40 << 58.0 << 1 << 6;
        // 42 columns of font B: both separators and the date line go on under.
        QTest::newRow("48 em 58 mm") << 48 << 58.0 << 2 << 9;
    }
    void previaDaBobina()
    {
        QFETCH(int, colunas);
        QFETCH(double, papel);
        QFETCH(int, linhasDoSeparador);
        QFETCH(int, linhas);
        ConfigCupom cfg = configBobina({{"TAMANHOFONTE", 10}});
        cfg.largura = colunas;
        const CupomTexto c = MontarCupomTicket(venda(), cfg, kAgora);
        const LetraBobina l = LetraParaCupom(colunas, 10, papel);
        // Printable dots are converted to points at 203 dots per inch.
        const double util = PontosDoPapel(papel) / 203.0 * 72;   // points
        // A scale of 72 units per inch makes every cell and area in points.
        const PaginaBobina p = MontarPaginaBobina(c, cfg, "Courier New", QPointF(0, 0), util, 72, &l);
        // The cell width is the letter's dot width in points, not the width divided by the
        // columns.
        QCOMPARE(p.larguraCelula, l.largura / 203.0 * 72);
        // Six lines per inch at 72 units is 12 per line. For 48 columns on 58 mm only 42 fit, so
        // both separators and the date line take two rows: 6 + 3 = 9.
        QCOMPARE(p.area.height(), linhas * 12.0);
        // The first separator: its dashes fill the rows it takes, none outside the paper.
        int tracos = 0;
        for (const GlifoBobina &g : p.glifos) {
            // No cell may pass the printable width, beyond a floating-point tolerance.
            QVERIFY(g.celula.right() <= util + 1e-9);
            if (g.caractere == '-' && g.celula.top() < linhasDoSeparador * 12.0)
                ++tracos;
        }
        // The first separator's dashes number exactly colunas, whether they sit on one row or
        // spill onto a second.
        QCOMPARE(tracos, colunas);
    }

    // The coupon's preview opens with the paper as wide on the screen as it
    // is, its whole width in view.
    void previaNaLarguraDoPapel()
    {
        const ConfigCupom cfg = LerConfigCupom({{"COLUNASCUPOM", "40"}}, "", "");
        TRollPrint tp(cfg);
        tp.Carregar(MontarCupomPedido(venda(), cfg, Money(), Money(), kAgora));
        int largura = 0, visivel = 0, dpi = 0;
        // The script's steps run on each modal dialog as it is shown; PreviewReal returns after
        // the step rejects the preview.
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *p = qobject_cast<TFrmPreview *>(w);
            QVERIFY(p);
            // Waits for the first rendering, so the measured sizes are the laid-out ones.
            QTRY_VERIFY(p->Renderizacoes > 0);
            QCoreApplication::processEvents();
            largura = p->Display->width() - 10;
            visivel = p->Scroller->viewport()->width();
            dpi = p->logicalDpiX();
            p->reject();
        };
        tp.PreviewReal();
        QCOMPARE(script.shown, 1);
        // Paper width in screen pixels; 80 mm at 96 dpi would be about 302 pixels.
        const double papel = tp.Papel().larguraMm / 25.4 * dpi;
        QVERIFY2(qAbs(largura - papel) <= 2, qPrintable(QString("%1 px, papel %2 px").arg(largura).arg(papel)));
        // The whole paper must fit the viewport, so no horizontal scrolling is needed at the
        // start.
        QVERIFY(largura <= visivel);
    }

    // Every coupon on the roll model: lines of at most W characters, one line
    // feed per page line, and no code outside the roll printers' set.
    void bobinaDentroDaLargura_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("colunas");
        for (int w : {40, 48, 60}) {
            QTest::addRow("pedido %d", w) << 0 << w;
            QTest::addRow("avulso %d", w) << 1 << w;
            QTest::addRow("ticket %d", w) << 2 << w;
        }
    }
    void bobinaDentroDaLargura()
    {
        QFETCH(int, tipo);
        QFETCH(int, colunas);
        DadosPedido d = venda();
        // A 47-character street, a 51-character name and a 45-character footer line exceed every
        // tested width.
        d.pedido["ENTREGAENDERECO"] = QString("Avenida Governador Agamenon Magalhães Norte Sul");
        d.cliente["NOME"] = QString("Cliente de Nome Bem Comprido Para Passar Da Largura");
        const ConfigCupom cfg = configBobina({{"COLUNASCUPOM", QString::number(colunas)}, {"CUPOMLINHA1", QString(45, 'x')},
                                              {"LINHASADD", 2}});
        // 123.456,78 is wide enough to push amounts beyond their usual columns.
        const Money m = Money::fromCents(12345678);
        const CupomTexto c = tipo == 0   ? MontarCupomPedido(d, cfg, m, m, kAgora)
                             : tipo == 1 ? MontarCupomAvulso(d, cfg, m, m, kAgora)
                                         : MontarCupomTicket(d, cfg, kAgora);
        const QByteArray bytes = BytesBobina(c, cfg);
        int linhas = 0, largura = 0;
        for (int i = 0; i < bytes.size(); ++i) {
            const char x = bytes[i];
            if (x == 27) {
                const char cmd = bytes.at(i + 1);
                // After 27 only '@', '3', 'M' and 'E' are allowed; any other code fails with its
                // number.
                QVERIFY2(QByteArray("@3ME").contains(cmd), qPrintable(QString("ESC %1").arg(int(cmd))));
                i += cmd == '@' ? 1 : 2;
            } else if (x == 29) {
                const char cmd = bytes.at(i + 1);
                QVERIFY(cmd == '!' || cmd == 'V' || cmd == 'P');
                // The skip lengths are those of linhasDaBobina: '!' codes take three bytes, 'V'
                // and 'P' codes four.
                i += cmd == '!' ? 2 : 3;
            } else if (x == '\n') {
                QVERIFY2(largura <= colunas, qPrintable(QString("linha %1: %2").arg(linhas + 1).arg(largura)));
                ++linhas;
                largura = 0;
            } else {
                // Text bytes must be printable ASCII, so accents and control characters never
                // reach the roll.
                QVERIFY2(x >= 32 && x < 127, qPrintable(QString("byte %1").arg(int(uchar(x)))));
                ++largura;
            }
        }
        QCOMPARE(linhas, c.ultimaLinha());
        // The fiscal note arrives without accents; the ticket has none.
        QVERIFY(bytes.contains("Nao e Documento Fiscal") || tipo == 2);
        QVERIFY(bytes.endsWith(b({29, 'V', 66, 0})));
    }

    // Amounts of every magnitude keep every digit at every width: each ends at
    // or before column W, on its label's line or the line below it, and no line
    // of the page or of the roll bytes passes W.
    void valoresInteiros_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<qint64>("centavos");
        const char *nomes[] = {"pedido", "avulso", "ticket"};
        // 3 coupon types × 3 widths × 7 amounts from 0,50 to 99.999.999,99 give 63 rows.
        for (int tipo = 0; tipo < 3; ++tipo)
            for (int w : {32, 40, 48})
                for (qint64 v : {qint64(50), qint64(123456), qint64(12345678), qint64(123456780), qint64(1234567890),
                                 qint64(15240739491), qint64(9999999999)})
                    QTest::addRow("%s %d %lld", nomes[tipo], w, v) << tipo << w << v;
    }
    void valoresInteiros()
    {
        QFETCH(int, tipo);
        QFETCH(int, colunas);
        QFETCH(qint64, centavos);
        const Money m = Money::fromCents(centavos);
        DadosPedido d = venda();
        // The first item's total and all four order totals carry the same amount, so every value
        // column is tested at once.
        d.itens[0]["VALORTOTAL"] = m.toDouble();
        d.itens[0]["DESCRICAO"] = QString("Impressão colorida em papel couché brilho");
        for (const char *campo : {"VALORPEDIDO", "VALORDESCONTO", "VALORACRESCIMO", "VALORTOTAL"})
            d.pedido[campo] = m.toDouble();
        ConfigCupom cfg = configBobina({{"CUPOMLINHA1", "Obrigado"}});
        cfg.largura = colunas;
        // Paying one cent more makes the counter sale's change exactly 0,01.
        const CupomTexto c = tipo == 0   ? MontarCupomPedido(d, cfg, m, m + Money::fromCents(1), kAgora)
                             : tipo == 1 ? MontarCupomAvulso(d, cfg, m, m + Money::fromCents(1), kAgora)
                                         : MontarCupomTicket(d, cfg, kAgora);
        // A 200-column grid cuts nothing, so any text placed past colunas shows up as non-blank
        // there.
        const QStringList g = c.grade(200);
        for (const QString &linha : g)
            QVERIFY2(linha.mid(colunas).trimmed().isEmpty(), qPrintable(linha));
        const QString total = m.format(u"R$ ###,##0.00");
        // An amount passes when it ends its label's line after a space, or when it stands alone on
        // the next line.
        const auto valorJunto = [&](const QString &rotulo, const QString &valor) {
            const int l = linhaQueComeca(g, rotulo);
            QVERIFY2(l > 0, qPrintable(rotulo));
            const bool mesma = g[l - 1].trimmed().endsWith(" " + valor);
            const bool abaixo = l < g.size() && g[l].trimmed() == valor;
            QVERIFY2(mesma || abaixo, qPrintable(rotulo + ": " + g[l - 1] + " / " + g.value(l)));
        };
        if (tipo == 2) {
            valorJunto("Pedido:", total);
        } else {
            valorJunto("2     Impress", m.format(u"##,##0.00"));
            valorJunto("VALOR DO PEDIDO :", total);
            valorJunto("DESCONTO (-) :", total);
            valorJunto("VALOR TOTAL :", total);
            // The order coupon's label is "VALOR PAGO" and the counter sale's is "VALOR PAGO : ".
            valorJunto(tipo == 0 ? "VALOR PAGO" : "VALOR PAGO : ", (m + Money::fromCents(1)).format(u"R$ ###,##0.00"));
            QVERIFY(linhaQueComeca(g, QString(colunas, '-')) > 0);
            const int rodape = int(g.indexOf(QRegularExpression("^\\s*Obrigado\\s*$")));
            QVERIFY(rodape >= 2);
            // The footer line comes two lines below the fiscal note, with one line between them.
            QCOMPARE(g[rodape - 2].trimmed(), QString("Não é Documento Fiscal"));
            if (tipo == 1)
                valorJunto("Troco - Saldo C/D: ", "R$ 0,01");
        }
        // The roll bytes (cut at W) keep every digit too.
        const QByteArray bytes = BytesBobina(c, cfg);
        // The total in Latin-1 must appear whole in the roll bytes.
        QVERIFY(bytes.contains(total.toLatin1()));
        // On the coupons with items, the item amount must end its byte line after a space.
        QVERIFY(tipo == 2 || bytes.contains(" " + m.format(u"##,##0.00").toLatin1() + "\n"));
    }

    // Names as a busy shop types them: composed first, one cell per character,
    // typographic signs in their plain forms, one "?" per character with none.
    void sinaisTipograficos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("celulas");   // the page's cells
        QTest::addColumn<QByteArray>("bytes");  // what the roll printer gets
        // Each row gives the page cells, where accented letters stay, and the roll bytes, which
        // are plain ASCII.
        QTest::newRow("apóstrofo") << QString::fromUtf8("D’Ávila") << QString::fromUtf8("D'Ávila") << QByteArray("D'Avila");
        QTest::newRow("aspas") << QString::fromUtf8("“Promoção” «já»") << QString::fromUtf8("\"Promoção\" \"já\"")
                               << QByteArray("\"Promocao\" \"ja\"");
        QTest::newRow("travessões") << QString::fromUtf8("Arte – final — ok") << "Arte - final - ok"
                                    << QByteArray("Arte - final - ok");
        QTest::newRow("meio") << QString::fromUtf8("½ resma, 2º andar…") << "1/2 resma, 2o andar..."
                              << QByteArray("1/2 resma, 2o andar...");
        QTest::newRow("decomposto") << QString::fromUtf8("Jose\u0301 Conceic\u0327a\u0303o | fim")
                                    << QString::fromUtf8("José Conceição | fim") << QByteArray("Jose Conceicao | fim");
        // The emoji becomes one '?' in both forms, though it takes two UTF-16 code units.
        QTest::newRow("emoji") << QString::fromUtf8("Bolo 🎂 | fim") << "Bolo ? | fim" << QByteArray("Bolo ? | fim");
        // The CJK characters stay in the cells, one per cell, but each becomes '?' in the bytes.
        QTest::newRow("sem forma") << QString::fromUtf8("Loja 東京 | fim") << QString::fromUtf8("Loja 東京 | fim")
                                   << QByteArray("Loja ?? | fim");
        QTest::newRow("espaço fixo") << QString::fromUtf8("R$\u00a010") << "R$ 10" << QByteArray("R$ 10");
    }
    void sinaisTipograficos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, celulas);
        QFETCH(QByteArray, bytes);
        CupomTexto c;
        c.imp(1, 1, texto);
        c.imp(2, 3, texto);
        c.definirUltimaLinha(2);
        QCOMPARE(c.grade(40)[0], celulas.leftJustified(40));
        QCOMPARE(c.grade(40)[1], ("  " + celulas).leftJustified(40));
        const QByteArray b = BytesBobina(c, configBobina({}));
        // The two byte lines may appear alone or back to back, the second indented by two spaces
        // for column 3.
        QVERIFY2(b.contains("\n" + bytes + "\n") || b.contains(bytes + "\n  " + bytes + "\n"), b.constData());
        // A field of the order goes through the same.
        DadosPedido d = venda();
        d.pedido["DESTINATARIO"] = texto;
        QVERIFY(MontarCupomAvulso(d, configBobina({}), Money(), Money(), kAgora).grade(40)[9].startsWith(celulas.left(25)));
    }

    // The graphic model: W cells across the printable width, a line every
    // 1/lpi inch, letters of FonteCupom's family sized by TAMANHOFONTE.
    void paginaGrafica_data()
    {
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<QString>("espacamento");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("familia");
        QTest::addColumn<int>("lpi");
        QTest::addColumn<double>("em");   // in points
        QTest::newRow("Arial, 6, 10") << "0" << "SEIS" << 10 << "Arial" << 6 << 12.0;
        QTest::newRow("Courier, 8, 10") << "1" << "OITO" << 10 << "Courier New" << 8 << 9.0;
        QTest::newRow("Lucida, 6, 15") << "2" << "SEIS" << 15 << "Lucida" << 6 << 8.0;
        QTest::newRow("Tahoma, 6, 20") << "3" << "SEIS" << 20 << "Tahoma" << 6 << 6.0;
        QTest::newRow("Verdana, 8, 5") << "4" << "OITO" << 5 << "Verdana" << 8 << 9.0;
        // All six rows fit em = 120 / TAMANHOFONTE points, capped at the line pitch 72 / lpi: size
        // 15 gives 8, and size 5 at eight lines per inch gives 24, capped to 9. An unknown font
        // index falls back to Courier New.
        QTest::newRow("abc, 6, 12") << "abc" << "SEIS" << 12 << "Courier New" << 6 << 10.0;
    }
    void paginaGrafica()
    {
        QFETCH(QString, fonte);
        QFETCH(QString, espacamento);
        QFETCH(int, tamanho);
        QFETCH(QString, familia);
        QFETCH(int, lpi);
        QFETCH(double, em);
        const ConfigCupom cfg = configBobina(
            {{"COLUNASCUPOM", "48"}, {"TIPOIMPRESSORA", "Gráfico"}, {"TIPOESPACAMENTO", espacamento}, {"TAMANHOFONTE", tamanho}},
            fonte);
        const CupomTexto c = MontarCupomAvulso(venda(), cfg, Money::fromCents(6000), Money::fromCents(10000), kAgora);
        // 72 units to the inch: points; 204 points are the 72 mm an 80 mm roll prints on.
        const PaginaBobina p = MontarPaginaBobina(c, cfg, cfg.fonteGrafica, QPointF(11, 0), 204, 72);
        // The area starts at the x origin 11, is 204 points wide, and is one line pitch tall per
        // coupon line.
        QCOMPARE(p.area, QRectF(11, 0, 204, c.ultimaLinha() * 72.0 / lpi));
        bool bordaDireita = false;
        for (const GlifoBobina &g : p.glifos) {
            QCOMPARE(g.fonte.family(), familia);
            QVERIFY(p.area.contains(g.celula.center()));
            // Bold glyphs are left out of the size check; only regular letters must have em
            // exactly.
            if (!g.fonte.bold())
                QVERIFY2(qAbs(g.em - em) < 1e-9, qPrintable(QString::number(g.em)));
            // The separator of line 6 reaches the last cell, at the right edge.
            if (qAbs(g.celula.top() - 5 * 72.0 / lpi) < 1e-9 && qAbs(g.celula.right() - 215) < 1e-9)
                bordaDireita = true;
        }
        QVERIFY(bordaDireita);
    }

    // Printed to a file the graphic coupon is a page as wide as the printer's
    // paper and exactly E lines long.
    void papelGrafico()
    {
        // The paper width is 80 mm, given in inches.
        printers.impressoras.insert("termica", {80 / 25.4, 11});
        printers.ordem << "termica";
        const ConfigCupom cfg = configBobina({{"TIPOIMPRESSORA", "Gráfico"}, {"TIPOESPACAMENTO", "OITO"}, {"LINHASADD", 4}});
        const CupomTexto c = MontarCupomTicket(venda(), cfg, kAgora);
        // 6 ticket lines plus LINHASADD 4.
        QCOMPARE(c.ultimaLinha(), 10);
        TRollPrint tp(cfg);
        QVERIFY(tp.SelecionarImpressora("termica"));
        const QString pdf = QDir::temp().filePath("zuv_cupom_grafico.pdf");
        tp.setArquivoSaida(pdf);
        tp.Carregar(c);
        QVERIFY(tp.PrintAll());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch m =
            QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(QString::fromLatin1(f.readAll()));
        QVERIFY(m.hasMatch());
        // The page is 80 mm wide, about 226.8 points, and 10 lines × 72/8 = 90 points tall.
        QVERIFY(qAbs(m.captured(1).toDouble() - 80 / 25.4 * 72) < 1);
        QVERIFY(qAbs(m.captured(2).toDouble() - 10 * 72.0 / 8) < 1);
        f.remove();
    }

    // Pictures of the graphic coupon in each font, to look at.
    void imagensGraficas()
    {
        for (const QString &fonte : {QString("0"), QString("1"), QString("4")}) {
            const ConfigCupom cfg = configBobina({{"TIPOIMPRESSORA", "Gráfico"}, {"TAMANHOFONTE", 12}}, fonte);
            const CupomTexto c = MontarCupomPedido(venda(), cfg, Money::fromCents(6000), Money::fromCents(2000), kAgora);
            const double dpi = 203;
            // At 203 dpi the origin of 4 mm is about 32 dots, the width of 72 mm about 575 dots,
            // and the 80 mm image about 639 pixels wide.
            const PaginaBobina p = MontarPaginaBobina(c, cfg, cfg.fonteGrafica, QPointF(4 / 25.4 * dpi, 0), 72 / 25.4 * dpi, dpi);
            QImage img(qRound(80 / 25.4 * dpi), qRound(p.area.height()), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter painter(&img);
            painter.setPen(QColor(220, 220, 220));
            // A light grey frame marks the printable area around the drawn glyphs.
            painter.drawRect(p.area.adjusted(0, 0, -1, -1));
            DesenharPaginaBobina(painter, p);
            painter.end();
            // The PNGs go to the working directory, named after the font family with spaces turned
            // into underscores, for example cupom_grafico_Courier_New.png.
            QVERIFY(img.save(QStringLiteral("cupom_grafico_%1.png").arg(QString(cfg.fonteGrafica).replace(' ', '_'))));
        }
    }
};

QTEST_MAIN(TestCupons)
#include "tst_cupons.moc"

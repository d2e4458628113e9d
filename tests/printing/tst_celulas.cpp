/*
 * Builds each order printout and report layout from its longest field values and checks the
 * resulting Document in two ways. First, each unwrapped text item is measured with Qt's font
 * metrics against its cell. Second, the document is saved as PDF and read back with pdftotext
 * -bbox, to check that amounts keep every digit, words stay inside the paper and no word overlaps
 * another on its line. The helpers in the anonymous namespace build the data maps and turn
 * problems into message lists, so one failing QVERIFY2 prints every offending item. Without
 * pdftotext every test is skipped.
 */
#include "platform/report/reportrender.h"
#include "printing/documentos/documentospedido.h"
#include "printing/relatorios/relatoriopagamentos.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "printing/relatorios/relatoriovendas.h"
#include "registers/listaclientes/etiquetasclientes.h"

#include <QDate>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace Report;

namespace {

const QString kNome = QStringLiteral("Maria Aparecida dos Santos Albuquerque Cavalcanti");   // 50
const QString kCidade = QStringLiteral("Jaboatão dos Guararapes");
const QString kFone = QStringLiteral("(81) 99999-8888");
// The largest amount the layouts hold; printed whole it is "99.999.999,99", the exact word
// layouts() counts in the PDF.
const double kValor = 99999999.99;

// Company fields at or near their longest values; only these keys are set.
QVariantMap empresaLonga()
{
    return {{"NOMEFANTASIA", "Copiadora e Gráfica Rápida Centro de Impressões Ltd"},
            {"RAZAOSOCIAL", "Centro de Impressões Digitais e Copiadora Rápida do Recife Ltda"},
            {"CNPJ", "12.345.678/0001-90"}, {"CIDADE", kCidade}, {"UF", "PE"},
            {"TELEFONEEMPRESA", kFone}, {"FAXEMPRESA", kFone}, {"HOMEPAGE", "www.copiadoraegraficarapidacentro.com.br"},
            {"ENDERECO", "Avenida Governador Agamenon Magalhães"}, {"ENDNUMERO", "12345"}};
}

QVariantMap pedidoLongo()
{
    // Every date is 28/12/2024, the same day the sales report filter in layouts() covers, and
    // 23:59 is the widest delivery time.
    return {{"IDPEDIDO", 9999999}, {"TIPOPEDIDO", "ORÇAMENTO"}, {"DATAPEDIDO", QDate(2024, 12, 28)},
            {"DATACOBRANCA", QDate(2024, 12, 28)}, {"DATAPAGTO", QDate(2024, 12, 28)},
            {"DATAENTREGA", QDate(2024, 12, 28)}, {"HORAENTREGA", QTime(23, 59)},
            {"DATAENTREGAFINAL", QDate(2024, 12, 28)}, {"DATAALTERACAO", QDate(2024, 12, 28)},
            {"VALORPEDIDO", kValor}, {"VALORDESCONTO", kValor}, {"VALORACRESCIMO", kValor}, {"VALORTOTAL", kValor},
            {"VALORPAGO", kValor}, {"SALDO", kValor}, {"VALORCONTRATO", kValor}, {"RECEBIDO", "True"},
            {"DESTINATARIO", kNome}, {"TELEFONECONTATO", kFone}, {"ENTREGAENDERECO", kNome},
            {"ENTREGAENDNUMERO", "12345"}, {"ENTREGABAIRRO", "Candeias de Jaboatão dos Guara"},
            {"ENTREGACIDADE", kCidade}, {"ENTREGADOR", "Josué Cavalcanti de Albuquerque"},
            {"ATENDENTE", "maria.aparecida01"}, {"FORMAPAGAMENTO", "Cartão de crédito"}, {"STATUS", "Processando"},
            {"CPF_CNPJ", "12.345.678/0001-90"}, {"DESCRICAOPEDIDO", kNome}, {"OBJETOCONTRATO", kNome},
            {"VALIDADECONTRATO", "12 meses"}, {"CONDICOESPAGAMENTO", kNome}, {"NOME", kNome},
            {"CODIGO", "99999999"}, {"TELEFONE", kFone}, {"CELULAR", kFone}, {"IDONLINE", "99999999"}};
}

QVariantMap clienteLongo()
{
    return {{"NOME", kNome}, {"CODIGO", "99999999"}, {"CPF_CNPJ", "12.345.678/0001-90"}, {"TELEFONE", kFone},
            {"CELULAR", kFone}, {"TELEFONETRABALHO", kFone}, {"ENDERECO", kNome}, {"ENDNUMERO", "12345"},
            {"ENDCOMPLEMENTO", "Bloco B apto 1201"}, {"PONTOREFERENCIA", "Em frente ao mercado"},
            {"ENDERECOCOBRANCA", kNome}, {"BAIRRO", "Candeias"}, {"CIDADE", kCidade}, {"UF", "PE"},
            {"CEP", "54.400-000"}, {"EMAIL", "maria.aparecida@copiadoraegrafica.com.br"}};
}

// An order with two identical items and two identical instalments, so each repeated row carries
// the longest values again; parcela is also the first entry of parcelas.
DadosPedido dadosLongos()
{
    DadosPedido d;
    d.empresa = empresaLonga();
    d.pedido = pedidoLongo();
    d.cliente = clienteLongo();
    const QVariantMap item{{"QUANTIDADE", 99999.999}, {"CODIGOPRODUTO", "CV-99999-ABCDEFGHIJ"},
                           {"DESCRICAO", "Cartão de visita couché 300 g verniz total frente"},
                           {"VALORUNITARIO", kValor}, {"VALORTOTAL", kValor}};
    d.itens = {item, item};
    d.parcela = {{"IDPAGTO", 1}, {"NUMERODOCTO", "99/99"}, {"DATAVENCTO", QDate(2024, 12, 28)},
                 {"DATAPAGTO", QDate(2024, 12, 28)}, {"VALOR", kValor}, {"VALORTOTAL", kValor},
                 {"VALORPAGO", kValor}, {"VALORDESCONTO", kValor}, {"VALORACRESCIMO", kValor}, {"RECEBIDO", "True"},
                 {"FORMAPAGAMENTO", "Cartão de crédito"}};
    d.parcelas = {d.parcela, d.parcela};
    return d;
}

// One report row holding order, customer and item or instalment columns together. Each insert
// overwrites keys already present, so a key in both maps takes the later value; VALORTOTAL is
// kValor either way. QList(n, l) repeats the row n times.
QList<QVariantMap> linhas(int n)
{
    QVariantMap l = pedidoLongo();
    l.insert(clienteLongo());
    l.insert({{"QTDVENDA", 99999.999}, {"VALORCUSTONF", kValor}, {"TOTALCUSTO", kValor}, {"VALORUNITARIO", kValor},
              {"TOTALVENDA", kValor}, {"DESCRICAO", "Cartão de visita couché 300 g verniz total frente"},
              {"CODIGOPRODUTO", "CV-99999-ABCDEFGHIJ"}, {"NUMERODOCTO", "99/99"},
              {"DATAVENCTO", QDate(2024, 12, 28)}, {"VALOR", kValor}, {"FORMAPAGAMENTO", "Cartão de crédito"}});
    return QList<QVariantMap>(n, l);
}

// Only the header's names and tax id are set; the other DadosEmpresa members keep their defaults.
DadosEmpresa empresaDoRelatorio()
{
    DadosEmpresa e;
    e.nomeFantasia = empresaLonga().value("NOMEFANTASIA").toString();
    e.razaoSocial = empresaLonga().value("RAZAOSOCIAL").toString();
    e.cnpj = "12.345.678/0001-90";
    return e;
}

// Texts wider than their cell: a number, amount, date or telephone (never cut)
// that passes its cell, or another text that the page would cut mid-letter.
QStringList cortadas(const Document &doc)
{
    QStringList out;
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const Item &it : doc.pages[p].items) {
            // Word-wrapped items are skipped because they break into lines instead of running past
            // the cell, and blank texts have nothing to cut.
            if (it.kind != Item::Kind::Text || it.wordWrap || it.text.trimmed().isEmpty())
                continue;
            // horizontalAdvance is in the font's units; dividing by UnidadesPorMm gives
            // millimetres, the unit of it.rect.
            const double largura = QFontMetricsF(FonteQt(it.font)).horizontalAdvance(it.text) / UnidadesPorMm;
            // The 0.01 mm slack absorbs rounding, so a text exactly as wide as its cell is not
            // reported.
            if (largura > it.rect.width() + 0.01)
                out << QStringLiteral("%1: \"%2\" %3 mm em %4 mm").arg(it.name, it.text).arg(largura, 0, 'f', 1).arg(
                    it.rect.width(), 0, 'f', 1);
        }
    return out;
}

struct Palavra
{
    QString texto;
    QRectF caixa;   // points
    int pagina = 0;
};

// The words of the document's PDF with their boxes (pdftotext -bbox).
QList<Palavra> palavrasDoPdf(const Document &doc)
{
    // The directory and the PDF in it are removed when the function returns, after pdftotext has
    // read the file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("doc.pdf");
    SalvarPdf(doc, pdf);
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Palavra> out;
    int pagina = 0;
    // The two alternatives match in document order, so each page tag bumps the counter before that
    // page's words and words of the first page get 1. Captures 1 to 4 are the box corners in
    // points and capture 5 is the word.
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++pagina;
            continue;
        }
        QString w = m.captured(5);
        // pdftotext escapes these characters in its output; turning them back lets words compare
        // with the texts the layout printed.
        w.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        out.append({w, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                    pagina});
    }
    return out;
}

// Words printed over another on their line: one message each.
QStringList sobrepostas(const QList<Palavra> &palavras)
{
    QStringList out;
    for (int i = 0; i < palavras.size(); ++i)
        for (int j = i + 1; j < palavras.size(); ++j) {
            const Palavra &a = palavras[i], &b = palavras[j];
            // Two words share a line when their box centres are within 1 point of each other
            // vertically; words on other lines or pages are never compared.
            if (a.pagina != b.pagina || qAbs(a.caixa.center().y() - b.caixa.center().y()) > 1)
                continue;
            // An overlap of half a point or more is reported, so touching boxes pass. Because j
            // starts after i, each pair yields one message.
            if (a.caixa.intersected(b.caixa).width() >= 0.5)
                out << QString("\"%1\" sobre \"%2\" (página %3)").arg(a.texto, b.texto).arg(a.pagina);
        }
    return out;
}

} // namespace

// Every page layout of the order's printouts and reports with the longest
// values of its fields: amounts of R$ 99.999.999,99, fifty-letter names, the
// longest city, telephones and dates. A number is never cut and stays in its
// cell; a text that does not fit ends in "…"; the PDF's words keep every
// digit and never print over one another.
class TestCelulas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    void layouts_data()
    {
        QTest::addColumn<int>("qual");
        QTest::addColumn<int>("valores");   // amounts of 99.999.999,99 the PDF shows whole
        const char *nomes[] = {"recibo 2 vias",   "recibo 2 vias avulso", "recibo simplificado", "orçamento",
                               "ordem de serviço", "protocolo",            "contrato",            "vendas",
                               "itens vendidos",   "lista de pedidos",     "pagamentos"};
        // Receipts: four values a copy and the items; simplified: eight a receipt;
        // the reports: each amount column of each row.
        const int valores[] = {10, 10, 32, 9, 0, 0, 1, 40, 100, 20, 40};
        for (int i = 0; i < int(std::size(nomes)); ++i)
            QTest::newRow(nomes[i]) << i << valores[i];
    }
    void layouts()
    {
        QFETCH(int, qual);
        QFETCH(int, valores);
        const DadosPedido d = dadosLongos();
        FiltroVendas f;
        f.inicio = f.fim = QDate(2024, 12, 28);
        // The layouts differ in constructor and arguments, so the lambda picks one by qual. Cases
        // 2 and 6 get their data in the call; the reports from 7 on get rows below.
        ReportLayout rep = [&]() -> ReportLayout {
            switch (qual) {
            case 0: return TReportRecibo2Vias(d, false);
            case 1: return TReportRecibo2Vias(d, true);
            case 2: return TReportRecibo(d.empresa, QImage(), {}, linhas(4));
            case 3: return TReportOrcamento(d);
            case 4: return TReportOrdemServico(d);
            case 5: return TReportProtocolo(d, true);
            case 6: return TqrContrato(d, {{"TITULO", "CONTRATO DE PRESTAÇÃO DE SERVIÇOS GRÁFICOS"}, {"OBJETIVO", kNome}},
                                       {{{"CLAUSULA", "Primeira"}, {"TEXTO", kNome}}}, {});
            case 7: return TReportVendas(empresaDoRelatorio(), f, "Todas as vendas");
            case 8: return TReportItensVendidos(empresaDoRelatorio(), "RELATÓRIO DE ITENS VENDIDOS", false);
            case 9: return TReportPedidos(empresaDoRelatorio(), {});
            default: return TReportPagDev(empresaDoRelatorio(), "Todos", "01/12/2024 a 31/12/2024");
            }
        }();
        // 25 rows for items sold and 20 for the other reports; with the amount columns per row
        // these give the counts in valores, for example 25 × 4 = 100 and 20 × 2 = 40.
        if (qual >= 7)
            rep.setRows(std::make_shared<ListRows>(linhas(qual == 8 ? 25 : 20)));
        const Document doc = rep.build();
        const QStringList fora = cortadas(doc);
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join('\n')));

        const QList<Palavra> palavras = palavrasDoPdf(doc);
        QVERIFY(!palavras.isEmpty());
        int inteiros = 0;
        // A word holding 99.999 or 999.999 must be one whole number. It may have optional
        // parentheses and a minus, and groups of three digits joined by dots. Either a comma with
        // two or three decimals follows, or nothing. A cut amount such as "99.999.9" fails, and a
        // three-decimal quantity passes.
        for (const Palavra &p : palavras) {
            // Every amount printed whole, with its "R$" where it has one.
            if (p.texto.contains("99.999") || p.texto.contains("999.999"))
                QVERIFY2(QRegularExpression(R"(^\(?-?(\d{1,3}(\.\d{3})*,\d{2,3}|\d{1,3}(\.\d{3})*)\)?$)").match(p.texto).hasMatch(),
                         qPrintable(p.texto));
            // Only the exact full amount is counted; the same digits in parentheses or with a
            // minus pass the check above but add nothing here.
            if (p.texto == "99.999.999,99")
                ++inteiros;
            // paperSize is in millimetres and the boxes are in points, hence /25.4 × 72; on 210 mm
            // paper the right limit is about 595.3 pt, plus 0.5 pt of slack.
            QVERIFY2(p.caixa.right() <= doc.paperSize.width() / 25.4 * 72 + 0.5, qPrintable(p.texto));
        }
        QCOMPARE(inteiros, valores);
        // No word printed over another on its line.
        const QStringList sobre = sobrepostas(palavras);
        QVERIFY2(sobre.isEmpty(), qPrintable(sobre.join('\n')));
    }

    // Digits typed as text are texts: a house number on the customers' labels,
    // a long contact telephone and a recipient typed as a tax id in the order
    // report end in "…" in their cells; amounts and dates stay whole; no word
    // of the PDF prints over another.
    void digitosDigitados_data()
    {
        QTest::addColumn<int>("qual");
        QTest::addColumn<QStringList>("cortados");   // elements ending in "…"
        QTest::newRow("etiquetas A4") << 0 << QStringList{"qrdbEndNumero"};
        QTest::newRow("etiquetas Carta") << 1 << QStringList{"qrdbEndNumero"};
        QTest::newRow("pedidos") << 2 << QStringList{"qdtTelefone", "qdtDestinatario"};
        QTest::newRow("pedidos do cliente") << 3 << QStringList{"qdtTelefone"};
    }
    void digitosDigitados()
    {
        QFETCH(int, qual);
        QFETCH(QStringList, cortados);
        // Six rows for the labels, twenty for the order reports.
        QList<QVariantMap> rows = linhas(qual < 2 ? 6 : 20);
        for (QVariantMap &r : rows) {
            // Typed-digit values replace the order, customer and delivery fields of every row, so
            // the same cells are tested on each row.
            r["ENDNUMERO"] = "123456789";
            r["ENDCOMPLEMENTO"] = "Bloco C apto 1201";
            r["TELEFONECONTATO"] = "(081) 99999-8888 r22";   // 20 characters
            r["DESTINATARIO"] = "123.456.789-09 / 12.345.678/0001-90";
            r["ENTREGAENDNUMERO"] = "123456789";
        }
        OpcoesReportPedidos o;
        // Only the "pedidos do cliente" row turns porDescricao on.
        o.porDescricao = qual == 3;
        // qual == 1 selects the Carta row's labels; the last argument passes the row count.
        ReportLayout rep = qual < 2 ? TQREtiquetas(qual == 1, 15, 11, int(rows.size()))
                                    : TReportPedidos(empresaDoRelatorio(), o);
        rep.setRows(std::make_shared<ListRows>(rows));
        const Document doc = rep.build();
        // Every text printed by each named element must end in U+2026, the ellipsis character.
        for (const QString &nome : cortados)
            for (const QString &t : doc.texts(nome))
                QVERIFY2(t.endsWith(QChar(0x2026)), qPrintable(nome + ": " + t));
        if (qual >= 2) {
            // value(0) gives an empty string when nothing was printed, so a missing element fails
            // the comparison instead of indexing past the list.
            QCOMPARE(doc.texts("qdtValor").value(0), QString("99.999.999,99"));
            QCOMPARE(doc.texts("qdtDataEntrega").value(0), QString("28/12/2024"));
        }
        const QStringList fora = cortadas(doc);
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join('\n')));
        const QList<Palavra> palavras = palavrasDoPdf(doc);
        QVERIFY(!palavras.isEmpty());
        const QStringList sobre = sobrepostas(palavras);
        QVERIFY2(sobre.isEmpty(), qPrintable(sobre.join('\n')));
    }

    // What the issue named, whole or ending in "…", never cut mid-letter.
    void valoresNomeados()
    {
        FiltroVendas f;
        f.inicio = f.fim = QDate(2024, 12, 28);
        // One row is enough for the sales report here, since only single named values are
        // compared.
        ReportLayout vendas = TReportVendas(empresaDoRelatorio(), f, "Todas");
        vendas.setRows(std::make_shared<ListRows>(linhas(1)));
        const Document dv = vendas.build();
        QCOMPARE(dv.texts("qdtFormaPagto"), QStringList{"Cartão de crédito"});
        QCOMPARE(dv.texts("qdtValorTotal"), QStringList{"99.999.999,99"});

        ReportLayout pedidos = TReportPedidos(empresaDoRelatorio(), {});
        pedidos.setRows(std::make_shared<ListRows>(linhas(1)));
        const Document dp = pedidos.build();
        for (const char *n : {"qdtCliente", "qdtDestinatario"}) {
            const QString t = dp.texts(n).value(0);
            // chopped(1) drops the ellipsis, so the shown part must be a prefix of the full name;
            // a name cut after any letter passes, and one altered in the middle fails.
            QVERIFY2(t == kNome || (t.endsWith(QChar(0x2026)) && kNome.startsWith(t.chopped(1))), qPrintable(t));
        }

        const DadosPedido d = dadosLongos();
        // The simplified receipt built from one row must show the recipient's telephone whole.
        const Document dr = TReportRecibo(d.empresa, QImage(), {}, linhas(1)).build();
        QCOMPARE(dr.texts("qdtTelefoneDest"), QStringList{kFone});
        ReportLayout contrato = TqrContrato(d, {{"TITULO", "CONTRATO"}}, {}, {});
        // The contract prints the company's city, the longest city, whole.
        QCOMPARE(contrato.build().texts("qdtCidade"), QStringList{kCidade});
    }
};

QTEST_MAIN(TestCelulas)
#include "tst_celulas.moc"

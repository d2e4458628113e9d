/*
 * Tests the documents built for an order: the two-copy receipt, quote, service order, delivery
 * protocol, contract, responsibility term and simplified receipt list. initTestCase fills a fresh
 * database with one company, one customer, order 7 with two items and two instalments, counter
 * sale 8 and quote 9 with no instalments. Most tests load these rows through CarregarDadosPedido.
 * Checks either look up named items and their texts in the built Document, or read text pulled
 * from a saved PDF by the pdftotext tool. Tests that change rows or settings set them back, so
 * later tests see the same fixture.
 */
#include "ground/sql.h"
#include "ground/money.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportrender.h"
#include "printing/documentos/documentospedido.h"
#include "support/dmfixture.h"
#include "support/modalscript.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace Report;

namespace {

// Saves the document as a PDF, then runs pdftotext with -layout and "-" so the text comes back on
// standard output with its columns kept. It waits at most 30 seconds; on a failure or timeout the
// returned text may be empty, and the caller's checks then fail.
QString pdfTexto(const Document &doc, const QString &arquivo)
{
    SalvarPdf(doc, arquivo);
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", arquivo, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every word of the texts, in order, blanks and line breaks ignored.
QString semEspacos(const QString &s)
{
    QString out = s;
    // Removing every run of whitespace lets text wrapped across lines or pages match as one
    // string, e.g. "termo1 termo2" becomes "termo1termo2".
    out.remove(QRegularExpression("\\s+"));
    return out;
}

} // namespace

// The page documents of an order: receipts, quote and its PDF, service order,
// protocols and contract, read back from their PDF.
class TestDocumentosPedido : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;
    // Holds every PDF the tests write; the folder is removed together with the test object.
    QTemporaryDir m_dir;

    void sql(const QString &s, const QVariantList &p = {}) { Sql::exec(m_amb->dm.zcFirebird(), s, p); }
    // Sets one column on CONFIG. The column name goes into the SQL text, while the value is bound
    // as a parameter.
    void config(const QString &campo, const QVariant &valor)
    {
        // The UPDATE below has no WHERE, so it needs a row to change; a blank table first gets
        // one.
        if (Sql::scalar(m_amb->dm.zcFirebird(), "SELECT COUNT(*) FROM CONFIG").toInt() == 0)
            sql("INSERT INTO CONFIG (LINHASADD) VALUES (0)");
        sql(QString("UPDATE CONFIG SET %1 = ?").arg(campo), {valor});
    }

private slots:
    void initTestCase()
    {
        // Without the tool, PDF text cannot be read, so the whole test case is skipped.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        m_amb = std::make_unique<Ambiente>();
        // Points the global dmZUV at this environment's data module before any document is loaded.
        dmZUV = &m_amb->dm;
        sql("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, CIDADE, UF, TELEFONEEMPRESA, HOMEPAGE, "
            "EMAIL) VALUES (1, 'Copiadora Centro', 'Centro Cópias Ltda', '11.222.333/0001-81', 'Recife', 'PE', "
            "'(81) 3333-4444', 'www.centro.com.br', ?)",
            {EmailDecodificado("contato@centro.com.br")});   // stored coded, as the company window keeps it
        sql("INSERT INTO CADASTRO (IDCADASTRO, CODIGO, NOME, CPF_CNPJ, ENDERECO, ENDNUMERO, CIDADE) "
            "VALUES (1, '0001', 'Ana Gráfica', '123.456.789-09', 'Av. Norte', '100', 'Recife')");
        // Order 7 totals 60.5 minus a 0.5 discount, which gives 60, with 30 paid. These figures
        // reappear as R$ 60,00 and R$ 30,00 in the quote and receipt checks.
        sql("INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DESCRICAOPEDIDO, DATAPEDIDO, VALORPEDIDO, "
            "VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, VALORPAGO, STATUS, DESTINATARIO, ENTREGAENDERECO, "
            "ENTREGAENDNUMERO, DATAENTREGA, HORAENTREGA, VALORCONTRATO, DATACOBRANCA) "
            "VALUES (7, 1, 'PEDIDO', 'Cartões e banner', ?, 60.5, 0.5, 0, 60, 30, 'Processando', 'Maria Souza', "
            "'Rua das Flores', '45', ?, ?, 1234.5, ?)",
            {QDate(2024, 3, 5), QDate(2024, 3, 7), QTime(14, 30), QDate(2024, 3, 10)});
        // Item lines give 2 × 25 = 50 and 1.5 × 7 = 10.50, which the receipt shows as R$ 50,00 and
        // R$ 10,50.
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, FRENTE) "
            "VALUES (1, 7, 'CV01', 'Cartão de visita', 2, 25, 'True')");
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO) "
            "VALUES (2, 7, 'BN02', 'Banner', 1.5, 7)");
        // Instalment 11 was received on 05/03/2024, while instalment 12 is unpaid and due on
        // 05/04/2024. These two give the "received" and "not received" receipt cases.
        sql("INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, NUMERODOCTO, DATAVENCTO, DATAPAGTO, VALOR, VALORTOTAL, VALORPAGO, "
            "RECEBIDO, FORMAPAGAMENTO) VALUES (11, 7, '01/02', ?, ?, 30, 30, 30, 'True', 'Dinheiro')",
            {QDate(2024, 3, 5), QDate(2024, 3, 5)});
        sql("INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, NUMERODOCTO, DATAVENCTO, VALOR, VALORTOTAL, VALORPAGO, RECEBIDO) "
            "VALUES (12, 7, '02/02', ?, 30, 30, 0, 'False')",
            {QDate(2024, 4, 5)});
        // A counter sale and an order without instalments.
        sql("INSERT INTO PEDIDOS (IDPEDIDO, TIPOPEDIDO, DATAPEDIDO, DATAPAGTO, VALORPEDIDO, VALORTOTAL, VALORPAGO, "
            "DESTINATARIO, CPF_CNPJ) VALUES (8, 'AVULSO', ?, ?, 12, 12, 12, 'Balcão Silva', '987.654.321-00')",
            {QDate(2024, 3, 6), QDate(2024, 3, 6)});
        // Quote 9 has no PAGTOS rows, which gives the no-instalment cases.
        sql("INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, VALORTOTAL, STATUS, DATACOBRANCA) "
            "VALUES (9, 1, 'ORÇAMENTO', ?, 40, 'Finalizado', ?)",
            {QDate(2024, 3, 8), QDate(2024, 3, 12)});
    }

    void recibo2ViasPdf()
    {
        const DadosPedido d = CarregarDadosPedido(7, 11);
        const QString t = pdfTexto(TReportRecibo2Vias(d, false).build(), m_dir.filePath("recibo.pdf"));
        // Company, customer and CNPJ label each appear twice because the receipt prints two copies
        // of the same data.
        QCOMPARE(t.count("Copiadora Centro"), 2);
        QCOMPARE(t.count("Ana Gráfica"), 2);
        QCOMPARE(t.count("CNPJ:"), 2);
        // Exactly one date-received line and one blank line to fill by hand are expected for
        // instalment 11.
        QCOMPARE(t.count("Recebido em: 05/03/2024"), 1);
        QCOMPARE(t.count("Recebido em: ____/____/_____"), 1);
        QVERIFY(t.contains("Cartão de visita") && t.contains("R$ 50,00") && t.contains("R$ 10,50"));
        QCOMPARE(t.count("R$ 30,00"), 4);   // value and received value, both copies
        QVERIFY(t.contains("Pag.: 1"));
        QVERIFY(t.contains("Emitido via software:"));
    }

    void recibo2ViasRegras_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<int>("pagto");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("semDestinatario");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");
        // A CNPJ of "0" must hide the CNPJ fields just as an empty one does. An unpaid instalment
        // hides the paid, discount and addition fields. IMPRIMIRNOMEDESTINATARIO set to "True"
        // shows the customer's name and drops the recipient and delivery fields.
        QTest::newRow("CNPJ zero") << 7 << 11 << "0" << "False" << QStringList{"qdtDestinatario1", "qdtValorPago2"}
                                   << QStringList{"qdtCNPJ1", "qdtCNPJ2"};
        QTest::newRow("não recebida") << 7 << 12 << "11.222.333/0001-81" << "False"
                                      << QStringList{"qdtValorPedido1", "qdtCNPJ1"}
                                      << QStringList{"qdtValorPago1", "qdtValorPago2", "qdtValorDesconto1",
                                                     "qdtValorAcrescimo2"};
        QTest::newRow("sem destinatário") << 7 << 11 << "" << "True" << QStringList{"qdtNome1", "qdtAtendente2"}
                                          << QStringList{"qdtDestinatario1", "qdtDestinatario2", "qrlDadosEntrega1",
                                                         "qdtEntregador2", "qdtCNPJ1"};
    }
    void recibo2ViasRegras()
    {
        QFETCH(int, pedido);
        QFETCH(int, pagto);
        QFETCH(QString, cnpj);
        QFETCH(QString, semDestinatario);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        // EMPRESA holds the single fixture company, so this UPDATE without WHERE changes only its
        // CNPJ.
        sql("UPDATE EMPRESA SET CNPJ = ?", {cnpj});
        config("IMPRIMIRNOMEDESTINATARIO", semDestinatario);
        const Document doc = TReportRecibo2Vias(CarregarDadosPedido(pedido, pagto), false).build();
        for (const QString &n : presentes)
            QVERIFY2(doc.find(n), qPrintable(n));
        for (const QString &n : ausentes)
            QVERIFY2(!doc.find(n), qPrintable(n));
        // qdtCNPJ1 has no text exactly when the CNPJ is empty or "0". For example, the row "não
        // recebida" keeps the full CNPJ, so text is expected there.
        QCOMPARE(doc.texts("qdtCNPJ1").isEmpty(), cnpj.isEmpty() || cnpj == "0");
        // Restores the fixture's CNPJ and setting for the tests that follow.
        sql("UPDATE EMPRESA SET CNPJ = '11.222.333/0001-81'");
        config("IMPRIMIRNOMEDESTINATARIO", "False");
    }

    // An order received by its number has no instalment: its receipt shows the
    // order's own values, received value and date.
    void reciboPedidoSemParcelas()
    {
        // Marks quote 9 as received on its own. Payment id 0 below selects no instalment, so the
        // receipt takes these order values.
        sql("UPDATE PEDIDOS SET VALORPEDIDO = 42, VALORDESCONTO = 2, VALORPAGO = 40, RECEBIDO = 'True', DATAPAGTO = ? "
            "WHERE IDPEDIDO = 9",
            {QDate(2024, 3, 9)});
        const Document doc = TReportRecibo2Vias(CarregarDadosPedido(9, 0), false).build();
        // The values are cleared right after the build, before any check, so a failing comparison
        // still leaves order 9 as the fixture made it.
        sql("UPDATE PEDIDOS SET VALORPEDIDO = NULL, VALORDESCONTO = NULL, VALORPAGO = NULL, RECEBIDO = NULL, "
            "DATAPAGTO = NULL WHERE IDPEDIDO = 9");
        for (const char *via : {"1", "2"}) {
            const QString n(via);
            QCOMPARE(doc.texts("qdtValorPedido" + n), QStringList{"R$ 42,00"});
            QCOMPARE(doc.texts("qdtValorDesconto" + n), QStringList{"R$ 2,00"});
            QCOMPARE(doc.texts("qdtValorPago" + n), QStringList{"R$ 40,00"});
            // The billing date comes from the fixture's DATACOBRANCA of 12/03/2024 for order 9.
            QCOMPARE(doc.texts("qdtDataCobranca" + n), QStringList{"12/03/2024"});
        }
        QCOMPARE(doc.texts("qrlRecebido"), QStringList{"Recebido em: 09/03/2024"});
    }

    void reciboAvulso()
    {
        // The second argument marks a counter sale. The billing label then reads "Data Pagamento",
        // the date is DATAPAGTO (06/03/2024), and the delivery fields are left out.
        const Document doc = TReportRecibo2Vias(CarregarDadosPedido(8), true).build();
        QCOMPARE(doc.texts("qrlDataCobranca1"), QStringList{"Data Pagamento"});
        QCOMPARE(doc.texts("qdtDataCobranca2"), QStringList{"06/03/2024"});
        QCOMPARE(doc.texts("qdtNome1"), QStringList{"Balcão Silva"});
        for (const char *n : {"qdtEntregador1", "qrlAlterado2", "qdtEndereco1", "qdtDestinatario2"})
            QVERIFY2(!doc.find(n), n);
    }

    // The receipt's row (the instalment, or the counter sale) is marked printed
    // only when the receipt was printed or saved, and only that row.
    void reciboMarcaImpresso_data()
    {
        QTest::addColumn<bool>("avulso");
        QTest::addColumn<QString>("impresso");
        QTest::addColumn<QString>("outro");
        QTest::newRow("instalment") << false << "SELECT IMPRESSO FROM PAGTOS WHERE IDPAGTO = 11"
                                    << "SELECT IMPRESSO FROM PAGTOS WHERE IDPAGTO = 12";
        QTest::newRow("counter sale") << true << "SELECT IMPRESSO FROM PEDIDOS WHERE IDPEDIDO = 8"
                                      << "SELECT IMPRESSO FROM PEDIDOS WHERE IDPEDIDO = 7";
    }
    void reciboMarcaImpresso()
    {
        QFETCH(bool, avulso);
        QFETCH(QString, impresso);
        QFETCH(QString, outro);
        // Every flag starts False, so a mark made in one data row cannot leak into the next.
        sql("UPDATE PAGTOS SET IMPRESSO = 'False'");
        sql("UPDATE PEDIDOS SET IMPRESSO = 'False'");
        const auto imprimir = [avulso] {
            if (avulso)
                acImprimirRecibo2ViasAvulso(8);
            else
                acImprimirRecibo2Vias(7, 11);
        };
        {
            // This script has no steps, so the preview is neither printed nor saved, and the flag
            // must stay False. The block ends the script before the next one is set up.
            ModalScript fechar;
            imprimir();
        }
        QCOMPARE(Sql::scalar(m_amb->dm.zcFirebird(), impresso).toString(), QString("False"));
        {
            const QString arquivo = m_dir.filePath("salvo.pdf");
            ModalScript salvar;
            salvar.steps << [arquivo](QWidget *w) {
                auto *p = qobject_cast<ReportPreview *>(w);
                // Replaces the file dialog with a lambda that returns a temporary path, so saving
                // runs without user input.
                p->escolherArquivo = [arquivo](const QString &, const QString &) { return arquivo; };
                p->botaoSalvarPdfClick();
                p->reject();
            };
            imprimir();
        }
        QCOMPARE(Sql::scalar(m_amb->dm.zcFirebird(), impresso).toString(), QString("True"));
        // The untouched row proves that only the receipt's own row was marked: instalment 12 for
        // the instalment case, and order 7 for the counter sale.
        QCOMPARE(Sql::scalar(m_amb->dm.zcFirebird(), outro).toString(), QString("False"));
    }

    void orcamentoPdf()
    {
        const QString t = pdfTexto(TReportOrcamento(CarregarDadosPedido(7)).build(), m_dir.filePath("orc.pdf"));
        for (const char *s : {"Copiadora Centro", "Orçamento", "Autorização", "Ana Gráfica", "ITENS DO PEDIDO / SERVIÇO",
                              "Cartão de visita", "Banner", "Total dos Itens:", "PARCELAS DE PAGAMENTO",
                              "Autorizo a execução do(s) serviço(s) :", "contato@centro.com.br", "Pag.: 1",
                              "Centro Cópias Ltda"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), s);
        // The order's total (after desconto), the instalments' sum and paid sum.
        QVERIFY(QRegularExpression("Total dos Itens:\\s+R\\$ 60,00").match(t).hasMatch());
        // R$ 60,00 is the order total after the discount, and R$ 30,00 is each instalment and the
        // paid amount.
        QVERIFY(t.contains("R$ 60,00") && t.contains("R$ 30,00"));
        // No instalments: the heading and sums of zero.
        const Document vazio = TReportOrcamento(CarregarDadosPedido(9)).build();
        // Order 9 has no instalments, yet the heading still prints and the sum shows zero.
        QCOMPARE(vazio.texts("qrxSomaParcelas"), QStringList{"R$ 0,00"});
        QCOMPARE(vazio.texts("qrlParcelas"), QStringList{"PARCELAS DE PAGAMENTO"});
    }

    // "orcamento_<número>.pdf": written whole, asked before replacing, kept on No.
    void orcamentoPdfArquivo()
    {
        FakePrompt &prompt = m_amb->prompt;
        QTemporaryDir pasta;
        const QString esperado = pasta.filePath("orcamento_7.pdf");
        // On success the path of orcamento_7.pdf inside the given folder is returned, and a
        // message confirms the write.
        QCOMPARE(GravarOrcamentoPdf(7, pasta.path()), esperado);
        QCOMPARE(prompt.lastText(), "Arquivo " + esperado + " gravado com sucesso !");
        // A size over 1000 bytes is taken as a sign that a full PDF was written.
        QVERIFY(QFile(esperado).size() > 1000);
        {
            QFile f(esperado);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Overwrites the file with 6 known bytes, so the next call shows whether it replaced
            // them.
            f.write("antigo");
        }
        // A queued No makes the call return an empty string and leave the 6 bytes in place.
        prompt.answers << Prompt::No;
        QCOMPARE(GravarOrcamentoPdf(7, pasta.path()), QString());
        QCOMPARE(prompt.lastText(),
                 QString("O arquivo PDF do orçamento selecionado já existe:\rOrcamento_7.pdf\rDeseja sobrescrevê-lo?"));
        QFile f(esperado);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("antigo"));
        f.close();
        // A queued Yes replaces the file with a full PDF again.
        prompt.answers << Prompt::Yes;
        QCOMPARE(GravarOrcamentoPdf(7, pasta.path()), esperado);
        QVERIFY(QFile(esperado).size() > 1000);
    }

    void ordemServicoEProtocolos()
    {
        const DadosPedido d = CarregarDadosPedido(7);
        const QString os = pdfTexto(TReportOrdemServico(d).build(), m_dir.filePath("os.pdf"));
        QVERIFY(os.contains("ORDEM DE SERVIÇO") && os.contains("Cartão de visita")
                && os.contains("ETAPAS DE EXECUÇÃO DA ORDEM DE SERVIÇO"));
        // The service order shows the items but no prices.
        QVERIFY(!os.contains("R$"));
        // The second argument adds the receipt stub: the heading then prints twice and the
        // receiver's sentence appears.
        const QString sem = pdfTexto(TReportProtocolo(d, false).build(), m_dir.filePath("p1.pdf"));
        const QString com = pdfTexto(TReportProtocolo(d, true).build(), m_dir.filePath("p2.pdf"));
        QCOMPARE(sem.count("PROTOCOLO DE ENTREGA"), 1);
        QCOMPARE(com.count("PROTOCOLO DE ENTREGA"), 2);
        QVERIFY(!sem.contains("Recebi os itens e as quantidades relacionados"));
        QVERIFY(com.contains("Recebi os itens e as quantidades relacionados"));
        // The stub follows on the same page when it fits.
        QCOMPARE(TReportProtocolo(d, true).build().pageCount(), 1);
        QVERIFY(com.contains("Maria Souza") && com.contains("ITENS PARA ENTREGA"));
    }

    // A contract whose clause of a thousand characters runs over two pages,
    // with the amount in words and the settings of zuv.ini.
    void contrato()
    {
        QStringList palavras;
        // Adds termo1, termo2 and so on until the joined text reaches at least 990 characters.
        // Four such clauses overflow one page.
        for (int i = 1; palavras.join(' ').size() < 990; ++i)
            palavras << QString("termo%1").arg(i);
        QList<QVariantMap> clausulas;
        for (int i = 1; i <= 4; ++i)
            clausulas << QVariantMap{{"NUMERO", i}, {"TITULOITEM", QString("CLÁUSULA %1").arg(i)},
                                     {"TEXTO", palavras.join(' ')}};
        const QVariantMap modelo{{"TITULO", "CONTRATO DE PRESTAÇÃO DE SERVIÇOS"},
                                 {"TEXTOABERTURA", "As partes acima identificadas acordam:"},
                                 {"TEXTOFINAL", "E por estarem de acordo, assinam."}};
        const DadosPedido d = CarregarDadosPedido(7);
        // The settings list {"12", "", ""} gives the clause a 12-point font and keeps the
        // witnesses. With {"abc", "1", "1"} below, the font falls back to 8 points, and the
        // witnesses and contractor data field are dropped while the CONTRATANTE label stays.
        const Document doc = TqrContrato(d, modelo, clausulas, {"12", "", ""}).build();
        QVERIFY(doc.pageCount() >= 2);
        const QString t = pdfTexto(doc, m_dir.filePath("contrato.pdf"));
        // VALORCONTRATO 1234.5 from the fixture, written out in words.
        QVERIFY(t.contains("mil duzentos e trinta e quatro reais e cinquenta centavos"));
        QVERIFY(t.contains("R$ 1.234,50"));
        QVERIFY(t.contains("Testemunhas:"));
        // Every word of every clause, in order, once.
        const QString tudo = semEspacos(t);
        // Walks the whitespace-free text, requiring each word at or after the end of the previous
        // match across all four clauses. A result of -1 also fails the check. This proves no word
        // was lost or reordered at the page break.
        int pos = 0;
        for (int c = 0; c < 4; ++c)
            for (const QString &p : palavras) {
                const int achou = tudo.indexOf(p, pos);
                QVERIFY2(achou >= pos, qPrintable(p));
                pos = achou + p.size();
            }
        QCOMPARE(doc.find("qdtClausula")->font.pointSize, 12.0);

        const Document sem = TqrContrato(d, modelo, clausulas, {"abc", "1", "1"}).build();
        QVERIFY(!sem.find("qrlTestemunhas"));
        QCOMPARE(sem.texts("qrlContratante"), QStringList{"CONTRATANTE"});
        QVERIFY(!sem.find("qdtContratante"));
        QCOMPARE(sem.find("qdtClausula")->font.pointSize, 8.0);
    }

    // A long objective wraps under the title and pushes the contractor's block
    // down; the closing text, at any font size, comes before the city and date.
    void contratoTextosLongos_data()
    {
        QTest::addColumn<QString>("tamanho");
        QTest::newRow("8") << "8";
        QTest::newRow("11") << "11";
        QTest::newRow("12") << "12";
    }
    void contratoTextosLongos()
    {
        QFETCH(QString, tamanho);
        QStringList objetivo, final_;
        // The objective grows to at least 240 characters and the closing text to at least 400,
        // long enough to wrap at each font size in the rows.
        for (int i = 1; objetivo.join(' ').size() < 240; ++i)
            objetivo << QString("objetivo%1").arg(i);
        for (int i = 1; final_.join(' ').size() < 400; ++i)
            final_ << QString("fecho%1").arg(i);
        const QVariantMap modelo{{"TITULO", "CONTRATO"}, {"OBJETIVO", objetivo.join(' ')},
                                 {"TEXTOFINAL", final_.join(' ')}};
        const QList<QVariantMap> clausulas{{{"NUMERO", 1}, {"TITULOITEM", "CLÁUSULA 1"}, {"TEXTO", "Texto."}}};
        const Document doc = TqrContrato(CarregarDadosPedido(7), modelo, clausulas, {tamanho, "", ""}).build();
        const Item *obj = doc.find("qdtObjetivo");
        QVERIFY(obj && obj->wordWrap);
        // The objective must have grown and wrapped, and qrlIdentificacao must start no higher
        // than the objective's bottom.
        QVERIFY(obj->rect.height() > 6);
        QVERIFY(doc.find("qrlIdentificacao")->rect.top() >= obj->rect.bottom());
        const Item *fim = doc.find("QRDBTextFinal");
        const Item *data = doc.find("qrsCidadeData");
        QVERIFY(fim && data);
        // On failure the message prints both positions, so the overlap can be seen.
        QVERIFY2(data->rect.top() >= fim->rect.bottom(),
                 qPrintable(QString("%1 < %2").arg(data->rect.top()).arg(fim->rect.bottom())));
        QVERIFY(doc.find("qrsContratante")->rect.top() > data->rect.bottom());
        // Both long texts must survive extraction whole; whitespace is stripped so the wrap points
        // do not matter.
        const QString t = semEspacos(pdfTexto(doc, m_dir.filePath("contrato_longo.pdf")));
        QVERIFY(t.contains(semEspacos(objetivo.join(' '))));
        QVERIFY(t.contains(semEspacos(final_.join(' '))));
    }

    void termoResponsabilidade()
    {
        const Document doc = TQRTermoResp().build();
        QCOMPARE(doc.pageCount(), 1);
        // 215.9 × 279.4 mm is US Letter.
        QCOMPARE(doc.paperSize, QSizeF(215.9, 279.4));
        const QString t = pdfTexto(doc, m_dir.filePath("termo.pdf"));
        // Either spacing of the heading is accepted, since the extracted text may or may not keep
        // the double blanks.
        QVERIFY(t.contains("TERMO  DE  RESPONSABILIDADE") || t.contains("TERMO DE RESPONSABILIDADE"));
        QVERIFY(t.contains("Assinatura do Responsável pela Empresa"));
    }

    void recibosSimplificados()
    {
        // March holds one receipt, for order 7. A range that starts on 11 March, after order 7's
        // billing date of 10 March, finds nothing.
        const QList<QVariantMap> r = ConsultaRecibos(QDate(2024, 3, 1), QDate(2024, 3, 31));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().value("IDPEDIDO").toInt(), 7);
        QVERIFY(ConsultaRecibos(QDate(2024, 3, 11), QDate(2024, 3, 31)).isEmpty());
        // Built with the company data, an empty image and empty settings, over the rows just
        // queried.
        const Document doc = TReportRecibo(CarregarDadosPedido(7).empresa, QImage(), {}, r).build();
        QCOMPARE(doc.texts("qdtNome"), QStringList{"Ana Gráfica"});
        QVERIFY(!doc.find("qrlIdOnline"));
        QCOMPARE(doc.texts("qrlDataCadastroStub"), QStringList{"Data Cadastro"});
        QCOMPARE(doc.texts("qrlDataCobrancaStub"), QStringList{"Data Cobrança"});
    }
};

QTEST_MAIN(TestDocumentosPedido)
#include "tst_documentospedido.moc"

#include "printing/cupons/cupons.h"
#include "printing/textmode/txtprinter.h"
#include "printing/textmode/txtprint_codes.h"
#include "fakeprinters.h"
#include "support/fakeprompt.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>
#include <QTime>

namespace {

const QDateTime kAgora(QDate(2024, 3, 5), QTime(10, 20, 30));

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
    return esquerda.leftJustified(40 - direita.size()) + direita;
}

int linhaQueComeca(const QStringList &g, const QString &inicio)
{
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
        QStringList g(tp.Lines(), QString(largura, ' '));
        for (const TWrittenText &t : p->WrittenText)
            for (int i = 0; i < t.Text.size(); ++i)
                if (t.Line >= 1 && t.Line <= g.size() && t.Col - 1 + i < largura)
                    g[t.Line - 1][t.Col - 1 + i] = t.Text[i];
        out << g;
    }
    return out;
}

} // namespace

// The coupons: roll-printer pages and page coupons as character grids.
class TestCupons : public QObject
{
    Q_OBJECT
    FakePrompt prompt;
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
        QVERIFY(!c.previa);
    }

    // The whole order coupon of 40 columns, stub included.
    void cupomPedido40()
    {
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
        QCOMPARE(g.mid(0, esperado.size()), esperado);
        // No footer lines: the stub starts at L + 12.
        QCOMPARE(linhaQueComeca(g, "CORTE AQUI -"), 17 + 12);
        QCOMPARE(g[28], QString("CORTE AQUI ") + QString(29, '-'));
        const int a = 29 + 7;
        QCOMPARE(g[a - 1], QString("Rua das Flores, 45").leftJustified(40));
        QCOMPARE(g[a], QString("Boa Vista - Recife").leftJustified(40));
        QCOMPARE(g[a + 11 - 1], QString("Recebido em        /       / ").leftJustified(40));
        QCOMPARE(g.last(), QString("05/03/2024 10:20:30").leftJustified(40));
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
        d.pedido["ENTREGAENDERECO"] = "Avenida Governador Agamenon Magalhães";
        d.pedido["ENTREGAENDNUMERO"] = "1234 bloco B";
        const CupomTexto c = MontarCupomPedido(d, config("40"), Money(), Money(), kAgora);
        const QStringList g = c.grade(40);
        QCOMPARE(g[35], QString("Avenida Governador Agamenon Ma, 1234 blo"));
        QCOMPARE(g[36].trimmed(), QString("co B"));
        QCOMPARE(g[37].trimmed(), QString("Boa Vista - Recife"));
        QCOMPARE(c.ultimaLinha(), 29 + 8 + 12);
    }

    void cupomAvulso_data()
    {
        QTest::addColumn<QString>("colunas");
        QTest::addColumn<qint64>("recebido");
        QTest::addColumn<QString>("troco");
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
        const int fim = w == 48 ? 48 : 40;   // the totals' last column
        const CupomTexto c = MontarCupomAvulso(venda(), cfg, Money::fromCents(6000), Money::fromCents(recebido), kAgora);
        const QStringList g = c.grade(w);
        QCOMPARE(g[9].trimmed(), QString("Maria Souza - 123.456.789-09"));
        QVERIFY(g[13].startsWith("2     Cartão de visita "));
        QVERIFY(g[13].left(fim).endsWith("50,00"));
        const int l = 16;
        QVERIFY(g[l + 5 - 1].left(fim).endsWith("R$ 60,00"));
        const int corte = l + 12;
        QCOMPARE(g[corte - 1].trimmed(), w == 48 ? QString("------------------CORTE AQUI--------------------")
                                                 : QString("--------------CORTE AQUI----------------"));
        QCOMPARE(g[corte + 8 - 1].left(fim), QString("Troco - Saldo C/D: ").leftJustified(fim - 13) + troco.rightJustified(13));
        QCOMPARE(g[corte + 9 - 1].trimmed(), QString("Forma Pagamento: DINHEIRO"));
        QCOMPARE(g[corte + 5 - 1].trimmed(), QString("Data: 05/03/2024  -  Pago em: 05/03/2024"));
        QCOMPARE(c.ultimaLinha(), corte + 11);
    }

    void ticket()
    {
        const CupomTexto c = MontarCupomTicket(venda(), config("40", "", "", "", 3), kAgora);
        const QStringList g = c.grade(40);
        QCOMPARE(c.ultimaLinha(), 9);
        QCOMPARE(g[2], QString("Pedido:  123") + QString(10, ' ') + "R$ 60,00" + QString(10, ' '));
        QCOMPARE(g[4], lr("05/03/2024 10:20:30", "joao"));
        QCOMPARE(g[5], QString(40, '-'));
    }

    void mascaras()
    {
        QCOMPARE(ValorMascarado("R$ ###,##0.00", Money::fromCents(50)), QString("      R$ 0,50"));
        QCOMPARE(ValorMascarado("##,##0.00", Money::fromCents(123456)), QString(" 1.234,56"));
        QCOMPARE(NumeroSimples(1.5), QString("1,5"));
    }

    void modelos_data()
    {
        QTest::addColumn<QString>("posicao");
        QTest::addColumn<int>("modelo");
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
        tp.setLines(200);
        DadosPedido d = venda();
        d.config = {{"COLUNASCUPOM", "40"}};
        MontarCupomModelo2Pedido(tp, d, LerConfigCupom(d.config, "", "1", "3"), kAgora);
        const QStringList g = paginas(tp, 40).first();
        QCOMPARE(g[6], QString("           CONTROLE DE VENDA            "));
        QCOMPARE(g[7], QString("05/03/2024").leftJustified(28) + "Pedido: 123 ");
        QCOMPARE(g[12], QString("Codigo  Descrição  Qtd  Vl.Item").leftJustified(34) + "Total ");
        QCOMPARE(g[14], QString("CV01           Cartão de visita         "));
        QCOMPARE(g[15], lr("  2 x 25,00 =", "50,00"));
        QCOMPARE(g[17], lr("  1,5 x 7,00 =", "10,50"));
        QCOMPARE(g[18], QString(40, '-'));
        QCOMPARE(g[19], QString("VALOR DO PEDIDO                 R$ 60,50"));
        QCOMPARE(g[22], QString("                           ============="));
        QCOMPARE(g[23], QString("VALOR TOTAL                     R$ 60,00"));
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
            QVERIFY(todas[l + 1].endsWith(QString("%1,00").arg(i)));
        }
        QVERIFY(todas.indexOf(QRegularExpression("^Recebido em.*")) > 0);
    }

    // The page coupon of a counter sale as raw bytes for two printer models:
    // each model's own codes, the same texts, and a name's control bytes never
    // reaching the printer.
    void bytesDoisModelos()
    {
        QList<QByteArray> saidas;
        for (const QString &posicao : {QString("3"), QString("13")}) {
            TTxtPrinter tp;
            tp.setLines(66);
            tp.setFilaRaw("bobina");
            auto sink = std::make_shared<FakeSink>();
            tp.setRawJobSink(sink);
            DadosPedido d = venda();
            d.config = {{"COLUNASCUPOM", "40"}};
            d.pedido["DESTINATARIO"] = QString("Maria\x1b@\x0cX");
            MontarCupomModelo2Avulso(tp, d, LerConfigCupom(d.config, "", "1", posicao), Money::fromCents(6000),
                                     Money::fromCents(10000), kAgora);
            QVERIFY(tp.PrintAll());
            QCOMPARE(sink->jobs.size(), 1);
            QCOMPARE(sink->jobs.first().printer, QString("bobina"));
            saidas << sink->jobs.first().data;
        }
        QVERIFY(saidas[0] != saidas[1]);
        for (const QByteArray &b : saidas) {
            QVERIFY(b.contains("CONTROLE DE VENDA"));
            QVERIFY(b.contains("Troco - Saldo C/D:"));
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
        ConfigCupom cfg = LerConfigCupom({{"COLUNASCUPOM", "40"}, {"NOSSONUMEROAUTO", 2}, {"NOMEIMPRESSORA", "bobina"}},
                                         "", "1");
        QVERIFY(ImprimirCupomBobina(MontarCupomPedido(venda(), cfg, Money(), Money(), kAgora), cfg, true, nullptr, sink));
        QVERIFY(ImprimirCupomBobina(MontarCupomAvulso(venda(), cfg, Money(), Money(), kAgora), cfg, false, nullptr, sink));
        // Two copies of the order coupon, then one of the counter sale.
        QCOMPARE(sink->jobs.size(), 3);
        for (const RawJob &j : sink->jobs) {
            QCOMPARE(j.printer, QString("bobina"));
            QCOMPARE(j.data.count("CONTROLE DE VENDA"), 1);
        }
        QVERIFY(sink->jobs[0].data.contains("Ana Gr"));
        QVERIFY(!sink->jobs[2].data.contains("Ana Gr"));
    }
};

QTEST_MAIN(TestCupons)
#include "tst_cupons.moc"

/*
 * Checks the text lines a QR code carries for an order and for a payment, and the window that
 * draws them. LinhaQrcodePedido and LinhaQrcodePagamento turn a record into one line of
 * ';'-separated fields, taking the separator and line breaks out of the texts. GerarRegistroQRCode
 * reads a payment from the database and builds its line. TTelaQrcode draws the line held in
 * MemoCSV2, and the picture is read back with the external zbarimg tool. acQrCodeExecute opens
 * that window from the shared MemoCSV, TituloQrcode and ModoTela values, and dmZUV must point at
 * the test's data module first.
 */
#include "ground/sql.h"
#include "core/util/sharedparams.h"
#include "orders/pedido/qrcodepedido.h"
#include "orders/pedido/telaqrcode.h"
#include "support/dmfixture.h"
#include "support/modalscript.h"

#include <QDate>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

namespace {

// A full order record for the line tests. Its texts hold the separator, quotes, CR LF and a
// 200-character remark, so the cleaning and the cut can be seen.
QVariantMap pedido()
{
    return {{"IDPEDIDO", 42}, {"DATAENTREGA", QDate(2024, 3, 7)}, {"HORAENTREGA", QTime(9, 5)},
            {"TIPOPEDIDO", "PEDIDO"}, {"VALORTOTAL", 1234.5}, {"STATUS", "Processando"}, {"SITUACAO", "Em produção"},
            {"RECEBIDO", "False"}, {"TELEFONECONTATO", "3222-1111"}, {"ENTREGAENDERECO", "Rua São João; fundos"},
            {"ENTREGAENDNUMERO", "45"}, {"ENTREGABAIRRO", "Boa Vista"}, {"ENTREGAPONTOREFERENCIA", "perto da\r\npraça"},
            {"ENTREGACIDADE", "Recife"}, {"ENTREGAUF", "PE"}, {"ENTREGACEP", "50000-000"},
            {"DESCRICAOPEDIDO", "Cartões"}, {"ENTREGADOR", "Zé"}, {"IDONLINE", QVariant()},
            {"DESTINATARIO", "Maria"}, {"OBSERVACOES", QString("x").repeated(200)}, {"IDCADASTRO", 3},
            {"GID", "g-1"}};
}

// The text zbarimg reads from the picture; empty when it reads nothing.
QString decodificar(const QImage &img)
{
    // The directory and the PNG inside it are removed when dir goes out of scope, which is after
    // zbarimg has finished.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("qr.png");
    // The picture is enlarged six times without smoothing, so each module stays a sharp square.
    img.scaled(img.size() * 6, Qt::KeepAspectRatio, Qt::FastTransformation).save(arquivo);
    QProcess p;
    // --raw prints only the decoded text and -q drops the summary lines, so the output is the
    // payload alone.
    p.start(QStandardPaths::findExecutable("zbarimg"), {"--raw", "-q", arquivo});
    p.waitForFinished(30000);
    QString s = QString::fromUtf8(p.readAllStandardOutput());
    // Only the single trailing newline zbarimg adds is cut.
    if (s.endsWith('\n'))
        s.chop(1);
    return s;
}

} // namespace

// The order and payment lines of the QR code and the viewer that shows them.
class TestQrcodePedido : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

private slots:
    void initTestCase()
    {
        // Ambiente is built once for the whole test case, and dmZUV points into it.
        m_amb = std::make_unique<Ambiente>();
        dmZUV = &m_amb->dm;
    }

    void linhaPedido()
    {
        // The customer name carries a ';', quotes and a newline.
        const QString l = LinhaQrcodePedido(pedido(), "Ana; \"Gráfica\"\n", false);
        const QStringList f = l.split(';');
        // There are 26 pieces because the line ends with ';', which leaves the last piece empty.
        QCOMPARE(f.size(), 26);
        QCOMPARE(f.last(), QString());
        QCOMPARE(f[0], QString("42"));
        // The ';' and the newline are removed from the name, but the quotes stay.
        QCOMPARE(f[1], QString("Ana \"Gráfica\""));
        QCOMPARE(f[2], QString("07/03/2024"));
        QCOMPARE(f[3], QString("09:05"));
        // The value uses a comma, two decimals and no thousands separator: 1234.5 becomes 1234,50.
        QCOMPARE(f[5], QString("1234,50"));
        QCOMPARE(f[10], QString());
        QCOMPARE(f[11], QString("Rua São João fundos"));
        // The CR LF of the reference point is dropped, with no space left in its place.
        QCOMPARE(f[14], QString("perto dapraça"));
        QCOMPARE(f[20], QString());
        // Only 150 of the 200 remark characters remain.
        QCOMPARE(f[22].size(), 150);
        QCOMPARE(f[24], QString("g-1"));
        // With the last argument true, the value field is 0.
        QCOMPARE(LinhaQrcodePedido(pedido(), "Ana", true).split(';')[5], QString("0"));
        QVariantMap semData = pedido();
        // Null date and time values leave their fields empty, and the line still has 26 pieces.
        semData["DATAENTREGA"] = QVariant(QMetaType(QMetaType::QDate));
        semData["HORAENTREGA"] = QVariant(QMetaType(QMetaType::QTime));
        const QStringList g = LinhaQrcodePedido(semData, "Ana", false).split(';');
        QCOMPARE(g.size(), 26);
        QCOMPARE(g[2], QString());
        QCOMPARE(g[3], QString());
    }

    void linhaPagamento()
    {
        const QVariantMap pg{{"IDPAGTO", 11}, {"TIPOPAGTO", "Parcela"}, {"VALOR", 30.0}, {"VALORPAGO", 1234.5},
                             {"DATAVENCTO", QDate(2024, 3, 5)}, {"DATAPAGTO", QVariant()}, {"PARCELA", 1},
                             {"FORMAPAGAMENTO", "Pix"}, {"GID", "abc"}, {"GID_CADASTRO", "def"}};
        const QVariantMap cli{{"NOME", " Ana \"Gráfica\" Ltda "}, {"CELULAR", "99999-0000"},
                              {"EMAIL", "ana@x.com\r\n"}, {"CPF_CNPJ", "123"}};
        // Unlike the order line, the name here is trimmed and loses its quotes, and the e-mail
        // loses its CR LF. The fixed word recibo follows the name, the null payment date gives an
        // empty field, and the third argument 2 follows the instalment number 1.
        QCOMPARE(LinhaQrcodePagamento(pg, cli, 2),
                 QString("11;Ana Gráfica Ltda;recibo;Parcela;30,00;1234,50;05/03/2024;;1;2;Pix;abc;def;99999-0000;"
                         "ana@x.com;123;"));
    }

    // An instalment without GID gets one, once; the line carries it.
    void gidDoPagamento()
    {
        // The payment row is inserted without a GID.
        Sql::exec(m_amb->dm.zcFirebird(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, VALOR) VALUES (5, 1, 10)");
        const QString l1 = GerarRegistroQRCode(5);
        const QString gid = l1.split(';')[11];
        // The GID generated for the payment has 36 characters.
        QCOMPARE(gid.size(), 36);
        // A second call reads back the GID the first call stored instead of making a new one.
        QCOMPARE(GerarRegistroQRCode(5).split(';')[11], gid);
        // An id with no payment gives an empty line and a prompt.
        QVERIFY(GerarRegistroQRCode(999).isEmpty());
        QCOMPARE(m_amb->prompt.lastText(), QString("Não existe registro selecionado para visualização!."));
    }

    // What the viewer draws reads back as the very line, accents, ";" and all.
    void visualizadorDecodificado_data()
    {
        QTest::addColumn<QString>("linha");
        // The order row sends the separator, quotes, a newline and accented letters through the
        // viewer.
        QTest::newRow("pedido") << LinhaQrcodePedido(pedido(), "Ana; \"Gráfica\"\nçãõ", false);
        QTest::newRow("pagamento") << QString("11;Ana Gráfica;recibo;Parcela;30,00;0,00;05/03/2024;;1;2;Pix;abc;;;;;");
    }
    void visualizadorDecodificado()
    {
        // The test is skipped, not failed, when the decoder is missing.
        if (QStandardPaths::findExecutable("zbarimg").isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        QFETCH(QString, linha);
        TTelaQrcode tela;
        tela.MemoCSV2->setPlainText(linha);
        tela.UpdateQrcode();
        QVERIFY(!tela.bitmap().isNull());
        // The quiet zone of four modules is white.
        QCOMPARE(tela.bitmap().pixel(3, 3), qRgb(255, 255, 255));
        // The decoded text must equal the line exactly, so the accented letters survive the
        // encoding.
        QCOMPARE(decodificar(tela.bitmap()), linha);
    }

    void acQrCodeMostraNavegacao()
    {
        // The viewer takes its text and its title from these shared values.
        MemoCSV = "1;Ana;";
        TituloQrcode = "ANA";
        for (int modo : {0, 1}) {
            ModoTela = modo;
            bool navegacao = false;
            QString legenda;
            ModalScript script;
            // ModalScript runs this step on the modal window acQrCodeExecute opens. It records
            // what is shown, then closes the window so the call returns.
            script.steps << [&](QWidget *w) {
                auto *t = qobject_cast<TTelaQrcode *>(w);
                navegacao = t->agbProximo->isVisible() && t->agbAnterior->isVisible();
                legenda = t->windowTitle();
                t->agbFechar->click();
            };
            acQrCodeExecute();
            // The previous and next buttons are shown only in mode 1.
            QCOMPARE(navegacao, modo == 1);
            QCOMPARE(legenda, QString("ANA"));
            // ModoTela is back to 0 once the window closes, whichever mode opened it.
            QCOMPARE(ModoTela, 0);
        }
    }
};

QTEST_MAIN(TestQrcodePedido)
#include "tst_qrcodepedido.moc"

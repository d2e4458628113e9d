// Receiving instalments and orders, the cash rows they post, reversals, the
// refusals before receiving, and two workstations receiving the same instalment.
#include "orders/caixa/caixa_regras.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/pedidofixture.h"
#include "orders/pedido/regraspedido.h"
#include "orders/receber/aviso.h"
#include "orders/receber/recebimento.h"
#include "orders/receber/telareceber.h"
#include "platform/dbwidgets/dbdateedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Recebimento;

// Qt Test class whose private slots are the test functions. PedidoFixture is inherited privately,
// since a class's bases default to private. The helpers above the slots build a fresh order and
// read PAGTOS, CAIXA and the order back through SQL, so the checks compare stored rows rather than
// what a dataset holds in memory.
class TestRecebimento : public QObject, PedidoFixture
{
    Q_OBJECT

    int pedidoParcelado(double total, int n, const QDate &cobranca = QDate(2025, 1, 31))
    {
        // Builds an order from scratch: a new client, a new order, items worth `total`, then `n`
        // instalments billed from `cobranca`. qFatal ends the whole run if the order or its
        // instalments cannot be made, because no later check means anything without them. Returns
        // the order now current.
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        itensNoValor(total);
        alterarPedido({{"QUANTPARCELAS", n}, {"DATACOBRANCA", cobranca}});
        if (!Parcelas::GerarParcelas(dm()))
            qFatal("no instalments");
        return pedidoAtual();
    }
    QList<int> idsParcelas(int idPedido)
    {
        QList<int> ids;
        // Ordered by PARCELA, so index 0 is the first instalment and the tests can index the list
        // by instalment number.
        for (const QVariantList &l : Sql::rows(db(), "SELECT IDPAGTO FROM PAGTOS WHERE IDPEDIDO = ? ORDER BY PARCELA", {idPedido}))
            ids << l[0].toInt();
        return ids;
    }
    Money devido(int idPagto)
    {
        const auto r = Sql::records(db(), "SELECT VALORTOTAL, VALORPAGO FROM PAGTOS WHERE IDPAGTO = ?", {idPagto}).value(0);
        // What is still open on an instalment: VALORTOTAL minus VALORPAGO, each converted to Money
        // on its own before subtracting. For example, 80 total with 50 paid gives 30,00.
        return Money::fromDouble(r.value("VALORTOTAL").toDouble()) - Money::fromDouble(r.value("VALORPAGO").toDouble());
    }
    // An Entrada for receiving one instalment today. The amount due is read from PAGTOS at the
    // moment of the call, so an Entrada built after a partial payment carries only the remainder.
    // Cash is the default form.
    Entrada parcela(int idPagto, Money pago, const QString &forma = QStringLiteral("Dinheiro"))
    {
        Entrada e;
        e.modo = ModoParcela;
        e.id = idPagto;
        e.pago = pago;
        e.devido = devido(idPagto);
        e.forma = forma;
        e.dataRecebimento = QDate::currentDate();
        return e;
    }
    Money creditos(const QString &where = QString(), const QVariantList &p = {})
    {
        // COALESCE makes an empty CAIXA sum to 0 rather than NULL. `where` is appended to the
        // query as given, with `p` as its bound parameters.
        return Money::fromDouble(Sql::scalar(db(), "SELECT COALESCE(SUM(VALORCREDITO), 0) FROM CAIXA " + where, p).toDouble());
    }
    // The lookup file is not open in these tests: the forms they use.
    static void formas(TTelaReceber &tela)
    {
        // Adds the forms only when the combo is empty, so a second call on the same window does
        // not duplicate them.
        if (tela.cbxFormaPagto->count() == 0)
            tela.cbxFormaPagto->addItems({"Dinheiro", "Cheque", "Cheque pré-datado", "Boleto", "PIX"});
    }
    // Counts every CAIXA row, whatever posted it, so it also catches rows a test expects not to
    // exist.
    int linhasCaixa() { return Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(); }
    // The window on the one instalment of a new order of 80,00, in cash, with
    // `digitado` typed as the amount handed over.
    std::unique_ptr<TTelaReceber> janelaParcela80(const QString &digitado, int &idPedido, int &idPagto)
    {
        // One instalment of 80,00, so the first id is the only one.
        idPedido = pedidoParcelado(80, 1);
        idPagto = idsParcelas(idPedido).first();
        // Moves the instalment cursor onto that instalment, because VerificarParcela and the
        // window both work on the current row.
        dm().tbPagto->first();
        auto tela = std::make_unique<TTelaReceber>(ModoParcela, nullptr, QVariantMap{}, VerificarParcela(dm()));
        formas(*tela);
        tela->cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
        // Set after construction, so the typed text replaces whatever amount the window offered.
        tela->ceValorPago->setText(digitado);
        return tela;
    }
    // RECEBIDO is compared as text; the tests expect the strings "True" and "False".
    QString recebidoPedido(int id) { return pedido(id).value("RECEBIDO").toString(); }

private slots:
    void init()
    {
        // init runs before every test function and every data row. Clearing AvisosMostrados here
        // means a check on shown notices sees only this test's.
        iniciar();
        AvisosMostrados().clear();
    }
    // Runs once, after the last test function.
    void cleanupTestCase() { encerrar(); }

    // 100,00 in 3: cash with change, a post-dated cheque, a boleto; each credit
    // once, the balance right, the order received only with its last instalment.
    void tresParcelas()
    {
        const int id = pedidoParcelado(100, 3);
        const QList<int> p = idsParcelas(id);
        QCOMPARE(p.size(), 3);

        // 100,00 in three gives 33,33, 33,33 and 33,34. Handing over 50,00 for 33,33 posts only
        // 33,33; the 16,67 of change never reaches the cash.
        Entrada e = parcela(p[0], Money::fromCents(5000));   // 50,00 handed over, change back
        Resultado r = Receber(db(), e, QString());
        QCOMPARE(r.situacao, Situacao::Recebido);
        QCOMPARE(r.lancado, Money::fromCents(3333));
        QVERIFY(r.caixa);
        QVERIFY(!r.pedidoRecebido);
        // Two instalments are still open, so the order stays unreceived.
        QCOMPARE(recebidoPedido(id), QString("False"));

        const QDate amanha = QDate::currentDate().addDays(1);
        e = parcela(p[1], Money::fromCents(3333), QStringLiteral("Cheque pré-datado"));
        // The cheque's launch date and its "A Receber" situation go into its cash row, as the
        // checks further down read back.
        e.dataLancamento = amanha;
        e.situacaoCaixa = QStringLiteral("A Receber");
        e.observacao = QStringLiteral("Banco: 341 - Cheque: 123");
        QCOMPARE(Receber(db(), e, QString()).situacao, Situacao::Recebido);

        // The last instalment carries the rounding cent (33,34). Receiving it completes the order:
        // 33,33 + 33,33 + 33,34 = 100,00.
        e = parcela(p[2], Money::fromCents(3334), QStringLiteral("Boleto"));
        r = Receber(db(), e, QString());
        QVERIFY(r.pedidoRecebido);
        QCOMPARE(recebidoPedido(id), QString("True"));
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPAGO").toDouble()), Money::fromCents(10000));

        // One cash row per instalment, so three rows crediting exactly 100,00 in total.
        QCOMPARE(linhasCaixa(), 3);
        QCOMPARE(creditos(), Money::fromCents(10000));
        // The cash row of an instalment is found by NUMDOCTO, which holds the instalment's id as
        // text.
        const auto cheque = Sql::records(db(), "SELECT * FROM CAIXA WHERE NUMDOCTO = ?", {QString::number(p[1])});
        QCOMPARE(cheque.size(), 1);
        QCOMPARE(cheque[0].value("SITUACAO").toString(), QString("A Receber"));
        QCOMPARE(cheque[0].value("DATALANCAMENTO").toDate(), amanha);
        QCOMPARE(cheque[0].value("OBSERVACAO").toString(), QString("Banco: 341 - Cheque: 123"));
        // The instalment number is written as position over count, zero-padded: second of three
        // gives "02/03".
        QCOMPARE(cheque[0].value("NUMPARCELA").toString(), QString("02/03"));
        QCOMPARE(cheque[0].value("HISTORICO").toString(), "Recebimento de pedido " + QString::number(id));
        QCOMPARE(cheque[0].value("CATEGORIA").toString(), QString("Pedidos"));
        QCOMPARE(cheque[0].value("TIPOLANCAMENTO").toString(), QString("C"));
        // An empty operator string passed to Receber is stored as NULL.
        QVERIFY(cheque[0].value("OPERADOR").isNull());
        // On hand today: the cash and the boleto, not the cheque still to clear.
        QCOMPARE(SaldoAtualCaixa(db(), QDate::currentDate()), Money::fromCents(6667));
        // Each instalment posted to the cash is flagged LANCADOCAIXA = "True".
        for (int idPagto : p)
            QCOMPARE(Sql::scalar(db(), "SELECT LANCADOCAIXA FROM PAGTOS WHERE IDPAGTO = ?", {idPagto}).toString(), QString("True"));
    }

    void seisParcelas()
    {
        const int id = pedidoParcelado(100, 6);
        const QList<int> p = idsParcelas(id);
        QCOMPARE(p.size(), 6);
        for (int i = 0; i < 6; ++i) {
            // Each instalment is paid exactly what is due, by operator ANA. Only the sixth receipt
            // (i == 5) completes the order.
            const Resultado r = Receber(db(), parcela(p[i], devido(p[i])), QStringLiteral("ANA"));
            QCOMPARE(r.pedidoRecebido, i == 5);
        }
        QCOMPARE(linhasCaixa(), 6);
        // Six instalments of 100,00 still credit exactly 100,00, with no cent lost to rounding,
        // and every row carries the operator.
        QCOMPARE(creditos(), Money::fromCents(10000));
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA WHERE OPERADOR = 'ANA'").toInt(), 6);
    }

    // The amount of a receipt, by how the difference is settled (due 80).
    void baixa_data()
    {
        QTest::addColumn<qint64>("pago");
        QTest::addColumn<int>("tipoBaixa");
        QTest::addColumn<qint64>("valorPago");
        QTest::addColumn<QString>("recebido");
        // All rows have 80,00 due. Type 1 with 100,00 posts 80,00 and hands back change. Type 2
        // with 100,00 records all 100,00. Type 2 with 50,00 leaves 30,00 open and the instalment
        // unreceived. Type 1 with 50,00 closes the instalment at 50,00.
        QTest::newRow("change handed back") << qint64(10000) << 1 << qint64(8000) << "True";
        QTest::newRow("credit kept") << qint64(10000) << 2 << qint64(10000) << "True";
        QTest::newRow("debt kept") << qint64(5000) << 2 << qint64(5000) << "False";
        QTest::newRow("settled short") << qint64(5000) << 1 << qint64(5000) << "True";
    }
    void baixa()
    {
        QFETCH(qint64, pago);
        QFETCH(int, tipoBaixa);
        QFETCH(qint64, valorPago);
        QFETCH(QString, recebido);
        const int id = pedidoParcelado(80, 1);
        const int p = idsParcelas(id).first();
        Entrada e = parcela(p, Money::fromCents(pago));
        e.tipoBaixa = tipoBaixa;
        const Resultado r = Receber(db(), e, QString());
        const auto g = Sql::records(db(), "SELECT VALORPAGO, RECEBIDO FROM PAGTOS WHERE IDPAGTO = ?", {p}).value(0);
        QCOMPARE(Money::fromDouble(g.value("VALORPAGO").toDouble()), Money::fromCents(valorPago));
        QCOMPARE(g.value("RECEBIDO").toString(), recebido);
        // The cash credit equals what was recorded as paid, not what was handed over: 80,00, not
        // 100,00, in the change row.
        QCOMPARE(creditos(), Money::fromCents(valorPago));
        // The order is received only when its instalment is.
        QCOMPARE(recebidoPedido(id), recebido);
        QCOMPARE(r.pedidoRecebido, recebido == "True");
    }

    // A partial payment, then the remainder: the order's paid value grows by
    // exactly each payment.
    void parcialDepoisRestante()
    {
        const int id = pedidoParcelado(80, 1);
        const int p = idsParcelas(id).first();
        Entrada e = parcela(p, Money::fromCents(5000));
        // Type 2 keeps the 30,00 difference open on the instalment instead of closing it.
        e.tipoBaixa = 2;
        Receber(db(), e, QString());
        QCOMPARE(devido(p), Money::fromCents(3000));
        // Rebuilt after the first payment, so the amount due is now 30,00.
        e = parcela(p, Money::fromCents(4000));   // 40 handed over for 30 due, change back
        const Resultado r = Receber(db(), e, QString());
        QCOMPARE(r.lancado, Money::fromCents(3000));
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPAGO").toDouble()), Money::fromCents(8000));
        QCOMPARE(creditos(), Money::fromCents(8000));
        // A second receipt of the same instalment is reported as a re-launch and posts its own
        // cash row, so there are two rows totalling 80,00.
        QVERIFY(r.relancamento);
        QCOMPARE(linhasCaixa(), 2);
    }

    // The cash question declined: the receipt stands, no row, no flag.
    void semCaixa()
    {
        const int id = pedidoParcelado(50, 1);
        const int p = idsParcelas(id).first();
        Entrada e = parcela(p, Money::fromCents(5000), QStringLiteral("PIX"));
        // Declining the cash question still records the receipt.
        e.lancarCaixa = false;
        const Resultado r = Receber(db(), e, QString());
        QCOMPARE(r.situacao, Situacao::Recebido);
        QVERIFY(!r.caixa);
        QCOMPARE(linhasCaixa(), 0);
        // With nothing posted, LANCADOCAIXA stays "False" even though the instalment and the order
        // are received.
        QCOMPARE(Sql::scalar(db(), "SELECT LANCADOCAIXA FROM PAGTOS WHERE IDPAGTO = ?", {p}).toString(), QString("False"));
        QCOMPARE(recebidoPedido(id), QString("True"));
    }

    // Two workstations that both saw the instalment open: one receipt, one row.
    void duasEstacoes()
    {
        const int id = pedidoParcelado(60, 1);
        const int p = idsParcelas(id).first();
        // A second connection named estacao2 plays the other workstation.
        QSqlDatabase outra = env->t.connection(QStringLiteral("estacao2"));
        // Both workstations receive the same Entrada, built while the instalment was still open,
        // as if each had loaded it before the other confirmed.
        const Entrada e = parcela(p, Money::fromCents(6000));
        const Resultado a = Receber(db(), e, QStringLiteral("ANA"));
        // The second receipt finds the instalment already received: JaRecebido, no cash row, and
        // the order's paid value stays at 60,00.
        const Resultado b = Receber(outra, e, QStringLiteral("BIA"));
        QCOMPARE(a.situacao, Situacao::Recebido);
        QCOMPARE(b.situacao, Situacao::JaRecebido);
        QCOMPARE(linhasCaixa(), 1);
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPAGO").toDouble()), Money::fromCents(6000));
    }

    void duasEstacoesPorNumero()
    {
        const int id = pedidoParcelado(70, 1);
        Entrada e;
        // By order number, the id is the order's, and the amount paid equals the amount due,
        // 70,00.
        e.modo = ModoPedidoNumero;
        e.id = id;
        e.pago = e.devido = Money::fromCents(7000);
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        QSqlDatabase outra = env->t.connection(QStringLiteral("estacao2"));
        QCOMPARE(Receber(db(), e, QString()).situacao, Situacao::Recebido);
        QCOMPARE(Receber(outra, e, QString()).situacao, Situacao::JaRecebido);
        QCOMPARE(linhasCaixa(), 1);
        const auto row = Sql::records(db(), "SELECT NUMPARCELA, NUMDOCTO FROM CAIXA").value(0);
        // Received by number, the cash row is numbered "0/1" and its document is the order's id,
        // not an instalment's.
        QCOMPARE(row.value("NUMPARCELA").toString(), QString("0/1"));
        QCOMPARE(row.value("NUMDOCTO").toString(), QString::number(id));
        // Exactly one instalment of the order ends received, so the second workstation marked
        // nothing.
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ? AND RECEBIDO = 'True'", {id}).toInt(), 1);
    }

    // The reversal undoes every receipt of the instalment: both payments' rows
    // go and nothing stays paid; another row with the same number stays.
    void estornarParcela()
    {
        const int id = pedidoParcelado(80, 1);
        const int p = idsParcelas(id).first();
        Entrada e = parcela(p, Money::fromCents(5000));
        // The first payment, 50,00, keeps the difference as a debt; the second, 30,00, settles it.
        // The instalment now has two cash rows.
        e.tipoBaixa = 2;
        Receber(db(), e, QString());
        Receber(db(), parcela(p, Money::fromCents(3000)), QString());
        // An unrelated Diversos row crediting 9 with the same NUMDOCTO. proximaChave is
        // incremented before use so the key is new. It shows the reversal must not delete by
        // document number alone.
        Sql::exec(db(), "INSERT INTO CAIXA (IDCAIXA, NUMDOCTO, HISTORICO, CATEGORIA, VALORCREDITO) VALUES (?, ?, 'Outro', 'Diversos', 9)",
                  {++proximaChave, QString::number(p)});
        // Yes confirms the reversal.
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(EstornarParcela(dm(), p));
        const auto g = Sql::records(db(), "SELECT VALORPAGO, RECEBIDO, LANCADOCAIXA FROM PAGTOS WHERE IDPAGTO = ?", {p}).value(0);
        QCOMPARE(Money::fromDouble(g.value("VALORPAGO").toDouble()), Money());
        QCOMPARE(g.value("RECEBIDO").toString(), QString("False"));
        QCOMPARE(g.value("LANCADOCAIXA").toString(), QString("False"));
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPAGO").toDouble()), Money());
        QCOMPARE(recebidoPedido(id), QString("False"));
        // Only the unrelated row remains, still crediting 9,00 (900 cents).
        QCOMPARE(linhasCaixa(), 1);
        QCOMPARE(creditos("WHERE CATEGORIA = 'Diversos'"), Money::fromCents(900));
        QVERIFY(AvisosMostrados().contains("Recebimento estornado com sucesso!\rValor EXCLUÍDO do caixa!"));
    }

    void estornoRecusado_data()
    {
        QTest::addColumn<bool>("logado");
        QTest::addColumn<bool>("recebida");
        QTest::addColumn<QString>("mensagem");
        // First row: received, with a user at level 5 logged in, which is refused as not
        // administrator. Second row: nobody logged in and nothing received, which is refused
        // because there is nothing to reverse.
        QTest::newRow("not administrator") << true << true << "Somente usuário ADMINISTRADOR pode acessar esta opção!";
        QTest::newRow("not received") << false << false << "A parcela não foi recebido!\rNão é possível estornar este registro";
    }
    void estornoRecusado()
    {
        QFETCH(bool, logado);
        QFETCH(bool, recebida);
        QFETCH(QString, mensagem);
        const int id = pedidoParcelado(30, 1);
        const int p = idsParcelas(id).first();
        if (recebida)
            Receber(db(), parcela(p, Money::fromCents(3000)), QString());
        if (logado)
            nivel(5);
        QVERIFY(!EstornarParcela(dm(), p));
        QCOMPARE(env->prompt.lastText(), mensagem);
        // The refusal deletes nothing: the one row from the receipt remains, or none if nothing
        // was received.
        QCOMPARE(linhasCaixa(), recebida ? 1 : 0);
    }

    // Nobody logged in counts as administrator only while passwords are off.
    void estornoSemLoginComSenhas()
    {
        const int id = pedidoParcelado(30, 1);
        const int p = idsParcelas(id).first();
        Receber(db(), parcela(p, Money::fromCents(3000)), QString());
        // With passwords required and nobody logged in, the reversal is refused and the cash row
        // stays.
        config("USARSENHAS", "True");
        QVERIFY(!EstornarParcela(dm(), p));
        config("USARSENHAS", "False");
        QCOMPARE(linhasCaixa(), 1);
    }

    // The checks of "Receber" before the receiving window.
    void verificar_data()
    {
        // `caso` picks the setup, `respostas` are the answers queued for the questions, `ok` is
        // the expected verdict, and `mensagem` is the last text shown. An empty `mensagem` skips
        // the text check.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("mensagem");
        // A cancelled order asks for confirmation: No refuses, Yes lets the receipt go ahead.
        QTest::newRow("cancelled, declined") << "cancelado" << QList<int>{Prompt::No} << false
                                             << "O pedido está marcado como CANCELADO!\rConfirma o recebimento?";
        QTest::newRow("cancelled, administrator") << "cancelado" << QList<int>{Prompt::Yes} << true
                                                  << "O pedido está marcado como CANCELADO!\rConfirma o recebimento?";
        QTest::newRow("already received") << "recebida" << QList<int>{} << false << "Parcela já marcada como RECEBIDA.";
        // The second of two instalments is chosen while the first is open, so the question names
        // both numbers.
        QTest::newRow("earlier open, declined") << "anterior" << QList<int>{Prompt::No} << false
                                                << "Existe parcela anterior NÃO RECEBIDA:\rParcela Nº 01/02\r\rConfirma "
                                                   "recebimento da Parcela Nº 02/02?";
        QTest::newRow("earlier open, accepted") << "anterior" << QList<int>{Prompt::Yes} << true
                                                << "Existe parcela anterior NÃO RECEBIDA:\rParcela Nº 01/02\r\rConfirma "
                                                   "recebimento da Parcela Nº 02/02?";
        // A quote passes without any checked prompt, and the verification asks for it to become a
        // normal order.
        QTest::newRow("quote") << "orcamento" << QList<int>{} << true << "";
        QTest::newRow("zero value") << "zero" << QList<int>{} << false << "O valor da parcela está ZERADO!\rCorrija o valor.";
        // For a blocked client, declining ends with "Recebimento cancelado!" and accepting ends on
        // the unblock question. In both cases the client row stays Bloqueado, as checked at the
        // end.
        QTest::newRow("blocked, declined") << "bloqueado" << QList<int>{Prompt::No} << false << "Recebimento cancelado!";
        QTest::newRow("blocked, accepted") << "bloqueado" << QList<int>{Prompt::Yes} << true
                                           << "O cliente está bloqueado!\rDeseja desbloqueá-lo para recebimento do pedido?";
    }
    void verificar()
    {
        QFETCH(QString, caso);
        QFETCH(QList<int>, respostas);
        QFETCH(bool, ok);
        QFETCH(QString, mensagem);
        // Two instalments with a fixed billing date, so the instalment numbers in the messages are
        // 01/02 and 02/02.
        const int id = pedidoParcelado(100, 2, QDate(2025, 3, 10));
        const QList<int> p = idsParcelas(id);
        if (caso == "cancelado")
            alterarPedido({{"STATUS", "Cancelado"}});
        else if (caso == "orcamento")
            alterarPedido({{"TIPOPEDIDO", RegrasPedido::Orcamento}});
        else if (caso == "recebida")
            Sql::exec(db(), "UPDATE PAGTOS SET RECEBIDO = 'True' WHERE IDPAGTO = ?", {p[0]});
        else if (caso == "zero")
            Sql::exec(db(), "UPDATE PAGTOS SET VALOR = 0, VALORTOTAL = 0 WHERE IDPAGTO = ?", {p[0]});
        else if (caso == "bloqueado")
            Sql::exec(db(), "UPDATE CADASTRO SET SITUACAO = 'Bloqueado'");
        // The setup wrote straight to the tables, so both datasets are refreshed before verifying.
        dm().tbCadastro->refresh();
        dm().tbPagto->refresh();
        // "anterior" stands on the second instalment so that the first is an earlier open one;
        // every other case stands on the first.
        dm().tbPagto->locate("IDPAGTO", caso == "anterior" ? p[1] : p[0]);
        // Answers are consumed in the order the questions come.
        for (int r : respostas)
            env->prompt.answers << Prompt::Button(r);
        const Verificacao v = VerificarParcela(dm());
        QCOMPARE(v.ok, ok);
        if (!mensagem.isEmpty())
            QCOMPARE(env->prompt.lastText(), mensagem);
        if (caso == "orcamento") {
            QVERIFY(v.tornarNormal);
            // Nothing is written before the receipt itself.
            QCOMPARE(pedido(id).value("TIPOPEDIDO").toString(), RegrasPedido::Orcamento);
        }
        if (caso == "bloqueado")
            QCOMPARE(Sql::scalar(db(), "SELECT SITUACAO FROM CADASTRO").toString(), QString("Bloqueado"));
    }

    void ultimaParcela()
    {
        const int id = pedidoParcelado(100, 2, QDate(2025, 3, 10));
        const QList<int> p = idsParcelas(id);
        // Stands on the second instalment while the first is open. Yes accepts the earlier-open
        // question, yet this is not the last instalment to receive.
        dm().tbPagto->locate("IDPAGTO", p[1]);
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(!VerificarParcela(dm()).ultimaParcela);
        // Once the first instalment is received, the second becomes the last open one.
        Receber(db(), parcela(p[0], devido(p[0])), QString());
        // Refreshed and relocated so the verification sees the receipt just written.
        dm().tbPagto->refresh();
        dm().tbPagto->locate("IDPAGTO", p[1]);
        QVERIFY(VerificarParcela(dm()).ultimaParcela);
    }

    // Refusals of a receipt by number.
    // The receiving window writes nothing while an edit of the order, of its
    // instalment or of an item is pending (by number too): that edit is its own
    // command's to write, never the receipt's.
    void janelaComEdicaoPendente_data()
    {
        // The mode is stored as an int because it goes through a data column; `pendente` names the
        // dataset left in edit.
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("pendente");
        QTest::newRow("instalment, order pending") << int(ModoParcela) << "tbPedido";
        QTest::newRow("instalment, item pending") << int(ModoParcela) << "tbItem";
        QTest::newRow("instalment, instalment pending") << int(ModoParcela) << "tbPagto";
        QTest::newRow("by number, instalment pending") << int(ModoPedidoNumero) << "tbPagto";
    }
    void janelaComEdicaoPendente()
    {
        QFETCH(int, modo);
        QFETCH(QString, pendente);
        const int id = pedidoParcelado(80, 1);
        dm().tbPagto->first();
        const Verificacao v = VerificarParcela(dm());
        QVERIFY(v.ok);
        QVariantMap porNumero;
        // By number, the window needs the order map found by LocalizarPedidoNumeroReceber.
        if (modo == ModoPedidoNumero) {
            const std::optional<QVariantMap> o = LocalizarPedidoNumeroReceber(dm(), QString::number(id));
            QVERIFY(o);
            porNumero = *o;
        }
        TTelaReceber tela(Modo(modo), nullptr, porNumero, v);
        formas(tela);
        tela.cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
        DataSet *ds = pendente == "tbPedido" ? dm().tbPedido : pendente == "tbItem" ? dm().tbItem : dm().tbPagto;
        // The edit starts after the window is built, so verification passed before anything was
        // pending.
        ds->edit();
        if (ds == dm().tbPedido)
            ds->fieldByName("VALORDESCONTO")->setValue(5.0);
        else if (ds == dm().tbItem)
            ds->fieldByName("QUANTIDADE")->setValue(3.0);
        else
            ds->fieldByName("VALOR")->setValue(40.0);
        // Cleared so that texts() lists only what the confirmation shows.
        env->prompt.shown.clear();
        tela.ConfirmarRecebimento1Click();
        // The only thing shown is the request to confirm or cancel: no question and no receipt.
        QCOMPARE(env->prompt.texts(), QStringList{"Confirme ou cancele as alterações!"});
        // The window leaves the pending edit as it is, neither posted nor cancelled.
        QVERIFY(ds->isEditing());
        // Cancelled before reading back, so the checks see that nothing reached the tables: paid
        // 0, discount 0, total and instalment still 80.
        ds->cancel();
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(pedido(id).value("VALORPAGO").toDouble(), 0.0);
        QCOMPARE(pedido(id).value("VALORDESCONTO").toDouble(), 0.0);
        QCOMPARE(pedido(id).value("VALORTOTAL").toDouble(), 80.0);
        QCOMPARE(Sql::scalar(db(), "SELECT VALOR FROM PAGTOS WHERE IDPEDIDO = ?", {id}).toDouble(), 80.0);
    }

    void porNumero_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("not a number") << "12a" << "" << "Pedido não encontrado!";
        // A quote mark in the number is simply not found.
        QTest::newRow("quote mark") << "1' OR '1'='1" << "" << "Pedido não encontrado!";
        QTest::newRow("unknown") << "999999" << "" << "Pedido não encontrado!";
        QTest::newRow("received") << "" << "recebido" << "Pedido já marcado como RECEBIDO!";
        // A paid value of 10,00 on the order marks it partly paid, which blocks receiving by
        // number.
        QTest::newRow("partly paid") << "" << "pago"
                                     << "Este pedido já possui valores recebidos:\rR$ 10,00\r\rNÃO é possível efetuar o recebimento "
                                        "através da busca automática pelo número.\r\rAcesse a TELA DE CADASTRO do pedido para "
                                        "efetuar o recebimento.";
        QTest::newRow("cancelled") << "" << "cancelado" << "Não é possível receber um pedido CANCELADO!";
    }
    void porNumero()
    {
        QFETCH(QString, numero);
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        const int id = pedidoParcelado(100, 1);
        if (caso == "recebido")
            alterarPedido({{"RECEBIDO", "True"}});
        else if (caso == "pago")
            alterarPedido({{"VALORPAGO", 10.0}});
        else if (caso == "cancelado")
            alterarPedido({{"STATUS", "Cancelado"}});
        // An empty `numero` searches for the real order, so its setup decides the refusal. Every
        // row expects no result.
        QVERIFY(!LocalizarPedidoNumeroReceber(dm(), numero.isEmpty() ? QString::number(id) : numero));
        QCOMPARE(env->prompt.lastText(), mensagem);
    }

    // Through the window: mode 30 with change handed back.
    void janelaParcelaComTroco()
    {
        const int id = pedidoParcelado(80, 1);
        dm().tbPagto->first();
        Verificacao v = VerificarParcela(dm());
        QVERIFY(v.ok);
        TTelaReceber tela(ModoParcela, nullptr, {}, v);
        formas(tela);
        // The window offers the instalment's 80,00; typing 100,00 shows 20,00 of change.
        QCOMPARE(tela.ceTotalPedido->text(), QString("80,00"));
        tela.cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
        tela.ceValorPago->setText(QStringLiteral("100,00"));
        QCOMPARE(tela.ceTroco->text(), QString("20,00"));
        // The first Yes chooses change, and the second finalises the order, which is why STATUS
        // becomes Finalizado.
        env->prompt.answers = {Prompt::Yes /* &Troco */, Prompt::Yes /* finalise */};
        tela.ConfirmarRecebimento1Click();
        QCOMPARE(tela.resultado().situacao, Situacao::Recebido);
        QVERIFY(tela.lbInfo->isVisibleTo(&tela));
        QCOMPARE(tela.lbInfo->text(), QString("Lançamento Efetuado"));
        // After the receipt, the window shows its notice and disables its confirm button.
        QVERIFY(!tela.bbConfirmar->isEnabled());
        QCOMPARE(creditos(), Money::fromCents(8000));
        QCOMPARE(pedido(id).value("STATUS").toString(), QString("Finalizado"));
        // Calling the slot directly bypasses the disabled button, and the window still refuses,
        // writing no second row.
        tela.ConfirmarRecebimento1Click();
        QCOMPARE(env->prompt.lastText(), QString("Pedido já RECEBIDO!\rOpção não disponível."));
        QCOMPARE(linhasCaixa(), 1);
    }

    // The instalment's value changed at another workstation while the window
    // showed it: the confirmation writes nothing and shows the amounts now;
    // reloaded, the window offers the new total.
    void janelaParcelaAlteradaEmOutraEstacao()
    {
        int id = 0, p = 0;
        auto tela = janelaParcela80(QStringLiteral("80,00"), id, p);
        QSqlDatabase outra = env->t.connection(QStringLiteral("estacao2"));
        // The other workstation raises the instalment to 120 in its own transaction while the
        // window still shows 80.
        Sql::transacao(outra, [&] { Sql::exec(outra, "UPDATE PAGTOS SET VALOR = 120, VALORTOTAL = 120 WHERE IDPAGTO = ?", {p}); });
        env->prompt.answers = {Prompt::No /* finalise */};
        tela->ConfirmarRecebimento1Click();
        QCOMPARE(tela->resultado().situacao, Situacao::Alterado);
        // The message gives the amounts as stored now (120 total, 0 paid, 120 open), and nothing
        // is posted or received.
        QCOMPARE(env->prompt.lastText(), QString("Os valores desta parcela foram alterados em outra estação!\rValor total: R$ 120,00\r"
                                                 "Valor pago: R$ 0,00\rValor em aberto agora: R$ 120,00\rNada foi lançado."));
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(recebidoPedido(id), QString("False"));
        // The window reloads the instalment, shows 120,00 and stays open for a new confirmation.
        QCOMPARE(tela->ceTotalPedido->text(), QString("120,00"));
        QVERIFY(tela->bbConfirmar->isEnabled());
    }

    // The PIX question declined: recorded, not posted, and not said to be posted.
    void janelaPixSemLancamento()
    {
        pedidoParcelado(50, 1);
        dm().tbPagto->first();
        TTelaReceber tela(ModoParcela, nullptr, {}, VerificarParcela(dm()));
        formas(tela);
        tela.cbxFormaPagto->setCurrentText(QStringLiteral("PIX"));
        // The first No declines posting to the cash; the second declines finalising.
        env->prompt.answers = {Prompt::No /* cash */, Prompt::No /* finalise */};
        tela.ConfirmarRecebimento1Click();
        QVERIFY(env->prompt.texts().contains("Pagamento em PIX.\r\rDeseja efetuar este lançamento no caixa?"));
        QCOMPARE(linhasCaixa(), 0);
        // Without a cash row the notice reads "Recebimento Efetuado", not the "Lançamento
        // Efetuado" shown after posting.
        QCOMPARE(tela.lbInfo->text(), QString("Recebimento Efetuado"));
    }

    // Typed amounts the window refuses: nothing is asked, written or posted,
    // the text stays as typed and the message names the field.
    void janelaRecusaValorDigitado_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        // Each message is the field label plus the typed text, followed by the reason for that
        // row.
        const QString campo = QStringLiteral("Valor inválido em \"Valor Recebido\": ");
        const QString formato = QStringLiteral("\rDigite o valor no formato 1.234,56.");
        QTest::newRow("negative") << "-50,00" << campo + "-50,00\rO valor não pode ser negativo.";
        QTest::newRow("letters") << "abc" << campo + "abc" + formato;
        QTest::newRow("empty") << "" << "Informe o valor em \"Valor Recebido\".";
        QTest::newRow("exponent") << "1e3" << campo + "1e3" + formato;
        QTest::newRow("two commas") << "80,00,0" << campo + "80,00,0" + formato;
        QTest::newRow("comma then point") << "1,234.56" << campo + "1,234.56" + formato;
        // Fifteen nines exceed the largest accepted amount, 999.999.999,99.
        QTest::newRow("beyond the column") << "999999999999999" << campo + "999999999999999\rO maior valor aceito é 999.999.999,99.";
        QTest::newRow("three decimals") << "80,001" << campo + "80,001\rUse no máximo 2 casas decimais.";
    }
    void janelaRecusaValorDigitado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        int id = 0, p = 0;
        const auto janela = janelaParcela80(digitado, id, p);
        TTelaReceber &tela = *janela;
        // An amount the window rejects gives no change either.
        QVERIFY(tela.ceTroco->text().isEmpty());   // no change worked out from it
        env->prompt.shown.clear();
        // Three Yes answers are queued so that any question would be answered. The check below
        // requires that none was asked.
        env->prompt.answers = {Prompt::Yes, Prompt::Yes, Prompt::Yes};
        tela.ConfirmarRecebimento1Click();
        QCOMPARE(env->prompt.texts(), QStringList{mensagem});
        QCOMPARE(env->prompt.shown.last().kind, Prompt::Kind::Error);
        // A refused amount leaves the result NaoEncontrado, the window enabled and its notice
        // hidden.
        QCOMPARE(tela.resultado().situacao, Situacao::NaoEncontrado);
        QCOMPARE(tela.ceValorPago->text(), digitado);
        QVERIFY(tela.bbConfirmar->isEnabled());
        QVERIFY(!tela.lbInfo->isVisibleTo(&tela));
        QCOMPARE(linhasCaixa(), 0);
        const auto g = Sql::records(db(), "SELECT VALORPAGO, RECEBIDO FROM PAGTOS WHERE IDPAGTO = ?", {p}).value(0);
        QCOMPARE(Money::fromDouble(g.value("VALORPAGO").toDouble()), Money());
        QCOMPARE(g.value("RECEBIDO").toString(), QString("False"));
        QCOMPARE(recebidoPedido(id), QString("False"));
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPAGO").toDouble()), Money());
    }

    // A point from the numeric keypad is the decimal separator: "0.5" is fifty
    // cents (a debt kept), "80.50" is 80,50 (change handed back).
    void janelaValorComPonto_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<qint64>("valorPago");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("troco");
        // "0.5" is 0,50 against 80,00, so the change field shows 0,50 − 80,00 = −79,50. Kept as a
        // debt, 0,50 is recorded and the instalment stays open.
        QTest::newRow("0.5 as a debt") << "0.5" << qint64(50) << "False" << "-79,50";
        // "80.50" shows 0,50 of change; with change handed back, 80,00 is recorded and posted.
        QTest::newRow("80.50 with change") << "80.50" << qint64(8000) << "True" << "0,50";
    }
    void janelaValorComPonto()
    {
        QFETCH(QString, digitado);
        QFETCH(qint64, valorPago);
        QFETCH(QString, recebido);
        QFETCH(QString, troco);
        int id = 0, p = 0;
        const auto janela = janelaParcela80(digitado, id, p);
        TTelaReceber &tela = *janela;
        QCOMPARE(tela.ceTroco->text(), troco);
        // DEVEDOR for the debt, Troco for the change (both the first button); then finalise.
        env->prompt.answers = {Prompt::Yes, Prompt::Yes};
        tela.ConfirmarRecebimento1Click();
        QCOMPARE(tela.resultado().situacao, Situacao::Recebido);
        const auto g = Sql::records(db(), "SELECT VALORPAGO, RECEBIDO FROM PAGTOS WHERE IDPAGTO = ?", {p}).value(0);
        QCOMPARE(Money::fromDouble(g.value("VALORPAGO").toDouble()), Money::fromCents(valorPago));
        QCOMPARE(g.value("RECEBIDO").toString(), recebido);
        // The cash credit equals the recorded amount in both rows.
        QCOMPARE(creditos(), Money::fromCents(valorPago));
    }

    // An impossible cheque date stops the receipt before anything is written.
    void janelaRecusaDataDoCheque()
    {
        const int id = pedidoParcelado(80, 1);
        dm().tbPagto->first();
        TTelaReceber tela(ModoParcela, nullptr, {}, VerificarParcela(dm()));
        formas(tela);
        tela.cbxFormaPagto->setCurrentText(QStringLiteral("Cheque pré-datado"));
        // 31/02 is not a real date, so the receipt stops at the date check.
        tela.dtpChequePre->setText(QStringLiteral("31/02/2026"));
        env->prompt.shown.clear();
        tela.ConfirmarRecebimento1Click();
        QCOMPARE(env->prompt.texts(),
                 QStringList{"Data inválida em \"Bom para\": 31/02/2026\rDigite uma data existente no formato dd/mm/aaaa."});
        QCOMPARE(tela.resultado().situacao, Situacao::NaoEncontrado);
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(recebidoPedido(id), QString("False"));
    }

    // A total with a fraction of a cent (7 x 0,333 = 2,331) and its one
    // instalment of 2,33: received by number, and by the instalment through the
    // window, with what the window offers; the order ends received and paid
    // to the cent.
    void fracaoDeCentavo_data()
    {
        QTest::addColumn<bool>("porNumero");
        QTest::newRow("by number") << true;
        QTest::newRow("by instalment") << false;
    }
    void fracaoDeCentavo()
    {
        QFETCH(bool, porNumero);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        // Seven items at 0,333 total 2,331, which becomes a single instalment of 2,33.
        novoItem("F", 7, 0.333);
        alterarPedido({{"QUANTPARCELAS", 1}});
        QVERIFY(Parcelas::GerarParcelas(dm()));
        const int id = pedidoAtual();
        const int p = idsParcelas(id).first();
        env->prompt.shown.clear();
        std::unique_ptr<TTelaReceber> tela;
        if (porNumero) {
            const std::optional<QVariantMap> o = LocalizarPedidoNumeroReceber(dm(), QString::number(id));
            QVERIFY2(o, qPrintable(env->prompt.lastText()));
            // By number, the window is built from the order map alone, with no verification
            // result.
            tela = std::make_unique<TTelaReceber>(ModoPedidoNumero, nullptr, *o);
            env->prompt.answers = {Prompt::Yes /* finalise */};
        } else {
            dm().tbPagto->first();
            tela = std::make_unique<TTelaReceber>(ModoParcela, nullptr, QVariantMap{}, VerificarParcela(dm()));
            env->prompt.answers = {Prompt::Yes /* finalise */};
        }
        formas(*tela);
        tela->cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
        // Both modes show 2,33 as the total and offer 2,33 as the amount paid.
        QCOMPARE(tela->ceTotalPedido->text(), QString("2,33"));
        QCOMPARE(tela->ceValorPago->text(), QString("2,33"));
        tela->ConfirmarRecebimento1Click();
        QCOMPARE(tela->resultado().situacao, Situacao::Recebido);
        // The only prompt is the finalise question; its status wording differs by mode, as the
        // expected strings show.
        QCOMPARE(env->prompt.texts(), QStringList{"Status do pedido = " + QString(porNumero ? "Processando" : "Em Processamento ")
                                                  + "\r\rDeseja FINALIZAR o pedido?"});
        const QVariantMap o = pedido(id);
        QCOMPARE(o.value("RECEBIDO").toString(), QString("True"));
        QCOMPARE(o.value("STATUS").toString(), QString("Finalizado"));
        // The order ends received and paid 2,33 exactly, despite its 2,331 total.
        QCOMPARE(Money::fromDouble(o.value("VALORPAGO").toDouble()), Money::fromCents(233));
        QCOMPARE(Sql::scalar(db(), "SELECT RECEBIDO FROM PAGTOS WHERE IDPAGTO = ?", {p}).toString(), QString("True"));
        QCOMPARE(creditos(), Money::fromCents(233));
        QCOMPARE(tela->lbInfo->text(), QString("Lançamento Efetuado"));
    }

    // An order received whole by its number, then given an instalment by hand:
    // receiving it would charge the order twice. Refused before the window and
    // in the receipt itself, at another workstation too; nothing written.
    void semSegundaCobranca()
    {
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        itensNoValor(90);
        const int id = pedidoAtual();
        Entrada n;
        n.modo = ModoPedidoNumero;
        n.id = id;
        // Received by number before the order has any instalment: 90,00 due and paid.
        n.pago = n.devido = Money::fromCents(9000);
        n.forma = QStringLiteral("Dinheiro");
        n.dataRecebimento = QDate::currentDate();
        QCOMPARE(Receber(db(), n, QString()).situacao, Situacao::Recebido);
        dm().tbPedido->refresh();
        dm().tbPagto->refresh();
        // An instalment of 90,00 added by hand after the order is already paid.
        dm().tbPagto->append();
        dm().tbPagto->fieldByName("NUMERODOCTO")->setValue("ÚNICA");
        dm().tbPagto->fieldByName("DATAVENCTO")->setValue(QDate::currentDate());
        dm().tbPagto->fieldByName("VALOR")->setValue(90.0);
        QVERIFY(Parcelas::ConfirmarParcela(dm()));
        const int p = idsParcelas(id).first();
        const QString recusa = "Pedido já marcado como RECEBIDO!\rValor total do pedido: R$ 90,00\rValor pago: R$ 90,00\r\r"
                               "Não é possível receber outra parcela deste pedido.\rNada foi lançado.";
        // The check before the window refuses, with a text giving the total and the amount paid.
        QVERIFY(!VerificarParcela(dm()).ok);
        QCOMPARE(env->prompt.lastText(), recusa);
        QSqlDatabase outra = env->t.connection(QStringLiteral("estacao2"));
        // The receipt itself, from another workstation, returns PedidoPago. TextoPedidoPago, given
        // the returned amounts, rebuilds the same refusal.
        const Resultado r = Receber(outra, parcela(p, Money::fromCents(9000)), QStringLiteral("BIA"));
        QCOMPARE(r.situacao, Situacao::PedidoPago);
        QCOMPARE(TextoPedidoPago(r.totalAtual, r.pagoAtual), recusa);
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPAGO").toDouble()), Money::fromCents(9000));
        const auto g = Sql::records(db(), "SELECT RECEBIDO, VALORPAGO FROM PAGTOS WHERE IDPAGTO = ?", {p}).value(0);
        QVERIFY(g.value("RECEBIDO").toString() != "True");
        QCOMPARE(Money::fromDouble(g.value("VALORPAGO").toDouble()), Money());
        // The instalment stays unpaid, and the only cash row is the one from receiving by number.
        QCOMPARE(linhasCaixa(), 1);
    }

    // Instalment 1 of 100,00 received, then a surcharge of 10,00 on the order,
    // then the other two received at another workstation: the order is not
    // received while 10,00 is open, and says so; an instalment of what is open
    // then completes it.
    void acrescimoDepoisDeRecebida()
    {
        // 300,00 in three gives 100,00 per instalment.
        const int id = pedidoParcelado(300, 3);
        const QList<int> p = idsParcelas(id);
        QCOMPARE(Receber(db(), parcela(p[0], Money::fromCents(10000)), QString()).situacao, Situacao::Recebido);
        // A No is queued for any question asked while the edited order is confirmed.
        env->prompt.answers = {Prompt::No};
        dm().tbPedido->refresh();
        dm().tbPedido->edit();
        dm().tbPedido->fieldByName("VALORACRESCIMO")->setValue(10.0);
        QCOMPARE(RegrasPedido::Confirmar(dm()), RegrasPedido::Recusa::Nenhuma);
        // The 10,00 surcharge raises the total to 310,00 while the instalments still sum to
        // 300,00.
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORTOTAL").toDouble()), Money::fromCents(31000));
        QSqlDatabase outra = env->t.connection(QStringLiteral("estacao2"));
        // With the third instalment still open, nothing is reported as missing yet.
        QCOMPARE(Receber(outra, parcela(p[1], Money::fromCents(10000)), QString()).faltaNoPedido, Money());
        const Resultado r = Receber(outra, parcela(p[2], Money::fromCents(10000)), QString());
        QCOMPARE(r.situacao, Situacao::Recebido);
        QVERIFY(!r.pedidoRecebido);
        // After the third instalment, 300,00 is paid of 310,00, so 10,00 is open and the order
        // stays unreceived.
        QCOMPARE(r.faltaNoPedido, Money::fromCents(1000));
        QCOMPARE(TextoFaltaNoPedido(r.totalAtual, r.pagoAtual, r.faltaNoPedido),
                 QString("Todas as parcelas foram recebidas, mas o pedido ainda não foi pago por inteiro!\rValor total do pedido: "
                         "R$ 310,00\rValor pago: R$ 300,00\rEm aberto: R$ 10,00\r\rO pedido NÃO foi marcado como RECEBIDO: inclua "
                         "uma parcela com o valor em aberto e receba-a."));
        QCOMPARE(recebidoPedido(id), QString("False"));
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPAGO").toDouble()), Money::fromCents(30000));

        // What is open, as an instalment of its own, received through the window:
        // no word of anything open, and the finalise question comes.
        dm().tbPedido->refresh();
        dm().tbPagto->refresh();
        // A fourth instalment of exactly the 10,00 that is open.
        dm().tbPagto->append();
        dm().tbPagto->fieldByName("NUMERODOCTO")->setValue("04/04");
        dm().tbPagto->fieldByName("DATAVENCTO")->setValue(QDate::currentDate());
        dm().tbPagto->fieldByName("VALOR")->setValue(10.0);
        QVERIFY(Parcelas::ConfirmarParcela(dm()));
        // Moves to the new instalment, which was appended last.
        dm().tbPagto->last();
        env->prompt.shown.clear();
        TTelaReceber tela(ModoParcela, nullptr, {}, VerificarParcela(dm()));
        formas(tela);
        tela.cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
        QCOMPARE(tela.ceTotalPedido->text(), QString("10,00"));
        env->prompt.answers = {Prompt::No /* finalise */};
        tela.ConfirmarRecebimento1Click();
        // No open-amount message, only the finalise question, and the order becomes received at
        // 310,00.
        QCOMPARE(env->prompt.texts(), QStringList{"Status do pedido = Em Processamento \r\rDeseja FINALIZAR o pedido?"});
        QCOMPARE(recebidoPedido(id), QString("True"));
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORPAGO").toDouble()), Money::fromCents(31000));
        // Credits: 3 × 100,00 + 10,00 = 310,00.
        QCOMPARE(creditos(), Money::fromCents(31000));
    }

    // The last open instalment through the window: a debt kept (DEVEDOR) leaves
    // the order open and asks nothing more; the surcharge case tells what is
    // open and asks nothing either; paid in full, the question comes.
    void ultimaParcelaNaJanela_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QString>("recebido");
        const QString devedor = "Valor RECEBIDO < MENOR > que o valor da PARCELA!\r\rClique em LANÇAR para lançar o Valor Recebido e "
                                "Baixar a parcela\rOU\rclique em DEVEDOR para lançar a Diferença no SALDO DEVEDOR da parcela.\r\r"
                                "Confirma o lançamento?";
        const QString finalizar = "Status do pedido = Em Processamento \r\rDeseja FINALIZAR o pedido?";
        QTest::newRow("debt kept") << "devedor" << QStringList{devedor} << "False";
        QTest::newRow("paid in full") << "inteira" << QStringList{finalizar} << "True";
        QTest::newRow("total grown")
            << "acrescimo"
            << QStringList{"Todas as parcelas foram recebidas, mas o pedido ainda não foi pago por inteiro!\rValor total do pedido: "
                           "R$ 90,00\rValor pago: R$ 80,00\rEm aberto: R$ 10,00\r\rO pedido NÃO foi marcado como RECEBIDO: "
                           "inclua uma parcela com o valor em aberto e receba-a."}
            << "False";
    }
    void ultimaParcelaNaJanela()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, textos);
        QFETCH(QString, recebido);
        const int id = pedidoParcelado(80, 1);
        // Raises the order to 90 directly in SQL while its one instalment stays at 80.
        if (caso == "acrescimo")
            Sql::exec(db(), "UPDATE PEDIDOS SET VALORACRESCIMO = 10, VALORTOTAL = 90 WHERE IDPEDIDO = ?", {id});
        dm().tbPedido->refresh();
        dm().tbPagto->first();
        TTelaReceber tela(ModoParcela, nullptr, {}, VerificarParcela(dm()));
        formas(tela);
        tela.cbxFormaPagto->setCurrentText(QStringLiteral("Dinheiro"));
        // Only the debt case types an amount: 50,00 against 80,00.
        if (caso == "devedor")
            tela.ceValorPago->setText(QStringLiteral("50,00"));
        env->prompt.shown.clear();
        // Yes is DEVEDOR in the debt case; otherwise No declines finalising. In the surcharge case
        // no question comes, so the answer goes unused.
        env->prompt.answers = {caso == "devedor" ? Prompt::Yes /* DEVEDOR */ : Prompt::No /* finalise */};
        tela.ConfirmarRecebimento1Click();
        QCOMPARE(tela.resultado().situacao, Situacao::Recebido);
        QCOMPARE(env->prompt.texts(), textos);
        QCOMPARE(recebidoPedido(id), recebido);
        // No row finalises the order.
        QCOMPARE(pedido(id).value("STATUS").toString() == "Finalizado", false);
    }

    void diasAtraso_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("texto");
        // Zero or negative days late show "-"; one day is singular, and two or more are plural.
        QTest::newRow("early") << -3 << "-";
        QTest::newRow("on the day") << 0 << "-";
        QTest::newRow("one") << 1 << "1 dia de atraso";
        QTest::newRow("two") << 2 << "2 dias de atraso";
    }
    void diasAtraso()
    {
        QFETCH(int, dias);
        QFETCH(QString, texto);
        const QDate venc(2025, 4, 10);
        QCOMPARE(TextoAtraso(venc, venc.addDays(dias)), texto);
        // A null due date also gives "-".
        QCOMPARE(TextoAtraso(QDate(), venc), QString("-"));
    }
};

// QTEST_MAIN generates main() for this class. The .moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestRecebimento)
#include "tst_recebimento.moc"

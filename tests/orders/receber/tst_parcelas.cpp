// Instalments: the split, the due dates, regeneration and deletion.
#include "orders/parcelas/parcelas.h"
#include "ground/zuverror.h"
#include "orders/pedido/pedidofixture.h"
#include "orders/pedido/regraspedido.h"
#include "orders/receber/recebimento.h"

#include <QTest>

using namespace Parcelas;

// Tests instalments: `PlanoParcelas` splits a total into n whole-cent instalments numbered "NN/NN"
// with monthly due dates, and `GerarParcelas` writes that plan to `PAGTOS` for the current order
// or refuses it. `ExcluirParcela`, `ApagarParcelas` and `ConfirmarParcela` guard deletion and
// editing. Each test builds an order with `pedidoDe` and calls the data module's operations. It
// then reads `PAGTOS` with plain SQL, so checks see the database rather than a dataset's cached
// rows. Changes made through a second connection stand for another workstation, and they are
// committed before this one decides.
class TestParcelas : public QObject, PedidoFixture
{
    Q_OBJECT

    int pedidoDe(double total, int n, const QDate &cobranca)
    {
        // A new customer is opened before the order so `NovoPedido` has someone to attach it to; a
        // failed order ends the whole run, since no later check would mean anything.
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        // The order's total is its items'.
        if (total > 0)
            novoItem("P", 1, total);
        // Only sets the count and the first due date; no instalments are generated here, so each
        // test decides when `GerarParcelas` runs. A total of 0 adds no item, which is how the "no
        // total" refusal is reached.
        alterarPedido({{"QUANTPARCELAS", n}, {"DATACOBRANCA", cobranca}});
        return pedidoAtual();
    }
    QList<QVariantList> parcelas(int idPedido)
    {
        // Ordered by `PARCELA`, and tests index the columns by position: 0 number, 1 due date, 2
        // value, 3 total, 4 instalment, 5 id.
        return Sql::rows(db(), "SELECT NUMERODOCTO, DATAVENCTO, VALOR, VALORTOTAL, PARCELA, IDPAGTO FROM PAGTOS "
                               "WHERE IDPEDIDO = ? ORDER BY PARCELA",
                         {idPedido});
    }

private slots:
    // Qt runs `init` before every test function, so each starts from a fresh `iniciar` state.
    void init() { iniciar(); }
    void cleanupTestCase() { encerrar(); }

    void plano_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<qint64>>("valores");
        // Each instalment but the last gets the quotient rounded to the cent and the last takes
        // the remainder: 10000/3 = 3333.33 → 3333, 3333, then 10000 − 6666 = 3334.
        QTest::newRow("100/3") << qint64(10000) << 3 << QList<qint64>{3333, 3333, 3334};
        // 20000/3 = 6666.67 rounds up to 6667 for the first two, so the last gets 20000 − 13334 =
        // 6666, less than the others.
        QTest::newRow("200/3") << qint64(20000) << 3 << QList<qint64>{6667, 6667, 6666};
        // 10000/6 = 1666.67 → five of 1667 sum to 8335, leaving 1665 for the last; the sum check
        // below is what matters.
        QTest::newRow("100/6 sums to the total") << qint64(10000) << 6 << QList<qint64>{1667, 1667, 1667, 1667, 1667, 1665};
        QTest::newRow("one") << qint64(12345) << 1 << QList<qint64>{12345};
        // One cent in three: 1/3 rounds to 0, so the first two are zero and the last carries the
        // cent; the plan itself accepts this, unlike `GerarParcelas`.
        QTest::newRow("0,01 in 3") << qint64(1) << 3 << QList<qint64>{0, 0, 1};
    }
    void plano()
    {
        QFETCH(qint64, centavos);
        QFETCH(int, n);
        QFETCH(QList<qint64>, valores);
        const auto p = PlanoParcelas(Money::fromCents(centavos), n, QDate(2025, 5, 10));
        QCOMPARE(p.size(), n);
        Money soma;
        for (int i = 0; i < n; ++i) {
            QCOMPARE(p[i].valor, Money::fromCents(valores[i]));
            // Both the position and the count are zero-padded to two digits, e.g. the second of
            // six is "02/06".
            QCOMPARE(p[i].numeroDocto, QString("%1/%2").arg(i + 1, 2, 10, QChar('0')).arg(n, 2, 10, QChar('0')));
            soma += p[i].valor;
        }
        QCOMPARE(soma, Money::fromCents(centavos));
    }

    // Unit prices carry four decimals: such a total is split in whole cents, its
    // cent rounded half up.
    void planoComFracaoDeCentavo_data()
    {
        QTest::addColumn<qint64>("decimilesimos");
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<qint64>>("centavos");
        // Raw values carry four decimals: 1000050 is 100,0050, rounded half up to 10001 cents;
        // 10001/3 = 3333.67 → 3334, 3334, and the last gets 10001 − 6668 = 3333.
        QTest::newRow("100,005 in 3") << qint64(1000050) << 3 << QList<qint64>{3334, 3334, 3333};
        // 100,0049 rounds down to 10000 cents, giving the plain 3333, 3333, 3334 split.
        QTest::newRow("100,0049 in 3") << qint64(1000049) << 3 << QList<qint64>{3333, 3333, 3334};
        // 7,4999 rounds to 750 cents, split evenly as 375 and 375.
        QTest::newRow("7,4999 in 2") << qint64(74999) << 2 << QList<qint64>{375, 375};
        QTest::newRow("0,0051 in 1") << qint64(51) << 1 << QList<qint64>{1};
    }
    void planoComFracaoDeCentavo()
    {
        QFETCH(qint64, decimilesimos);
        QFETCH(int, n);
        QFETCH(QList<qint64>, centavos);
        const auto p = PlanoParcelas(Money::fromRaw(decimilesimos), n, QDate(2025, 5, 10));
        QCOMPARE(p.size(), n);
        for (int i = 0; i < n; ++i) {
            QCOMPARE(p[i].valor, Money::fromCents(centavos[i]));
            // Comparing with `rounded(2)` proves no fraction of a cent is left in any instalment.
            QCOMPARE(p[i].valor, p[i].valor.rounded(2));
        }
    }

    void vencimentos_data()
    {
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<QList<QDate>>("datas");
        // After a clamped February (31 becomes 29), the following months keep day 29 instead of
        // returning to 31, so each date follows from the one before it.
        QTest::newRow("leap year") << QDate(2024, 1, 31)
                                   << QList<QDate>{{2024, 1, 31}, {2024, 2, 29}, {2024, 3, 29}, {2024, 4, 29}};
        QTest::newRow("common year") << QDate(2025, 1, 31)
                                     << QList<QDate>{{2025, 1, 31}, {2025, 2, 28}, {2025, 3, 28}, {2025, 4, 28}};
        // Crossing December moves the year forward and keeps the day.
        QTest::newRow("over the year") << QDate(2025, 11, 15)
                                       << QList<QDate>{{2025, 11, 15}, {2025, 12, 15}, {2026, 1, 15}, {2026, 2, 15}};
    }
    void vencimentos()
    {
        QFETCH(QDate, primeiro);
        QFETCH(QList<QDate>, datas);
        const auto p = PlanoParcelas(Money::fromCents(40000), 4, primeiro);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p[i].vencimento, datas[i]);
    }

    void gerarNoBanco()
    {
        // 100 in 3 from 31 January 2025: the second due date is clamped to 28 February, and the
        // third total is 3334 as in the plan.
        const int id = pedidoDe(100, 3, QDate(2025, 1, 31));
        QVERIFY(GerarParcelas(dm()));
        const auto l = parcelas(id);
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0][0].toString(), QString("01/03"));
        QCOMPARE(l[2][0].toString(), QString("03/03"));
        QCOMPARE(l[1][1].toDate(), QDate(2025, 2, 28));
        QCOMPARE(Money::fromDouble(l[2][3].toDouble()), Money::fromCents(3334));
        // The data module's dataset must show the new rows too, not only the database.
        QCOMPARE(dm().tbPagto->recordCount(), 3);
    }

    // Kept rows keep their ids; surplus rows go, missing rows come.
    void regenerar_data()
    {
        QTest::addColumn<int>("antes");
        QTest::addColumn<int>("depois");
        QTest::newRow("4 as 3") << 4 << 3;
        QTest::newRow("2 as 4") << 2 << 4;
    }
    void regenerar()
    {
        QFETCH(int, antes);
        QFETCH(int, depois);
        // "4 as 3" drops the fourth row; "2 as 4" keeps the two ids and adds two new rows. In both
        // cases `PARCELA` is renumbered 1..n and the values still sum to 100.
        const int id = pedidoDe(100, antes, QDate(2025, 3, 10));
        QVERIFY(GerarParcelas(dm()));
        const auto primeiros = parcelas(id);
        alterarPedido({{"QUANTPARCELAS", depois}});
        QVERIFY(GerarParcelas(dm()));
        const auto l = parcelas(id);
        QCOMPARE(l.size(), depois);
        Money soma;
        for (int i = 0; i < depois; ++i) {
            soma += Money::fromDouble(l[i][2].toDouble());
            QCOMPARE(l[i][4].toInt(), i + 1);
            // Only positions that existed before regeneration have an id to compare.
            if (i < antes)
                QCOMPARE(l[i][5], primeiros[i][5]);
        }
        QCOMPARE(soma, Money::fromCents(10000));
    }

    void recusas_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("mensagem");
        // `pedidoDe` adds no item for a total of 0, so the order stays untotalled.
        QTest::newRow("no total") << 0.0 << 3 << "O pedido não foi totalizado!";
        QTest::newRow("no count") << 50.0 << 0 << "É necessário informar, pelo menos, 1 parcela para a geração!";
        // Instalments of nothing could never be received.
        QTest::newRow("0,01 in 2") << 0.01 << 2 << "Não é possível dividir R$ 0,01 em 2 parcelas!\rCada parcela precisa de pelo menos R$ 0,01.";
        // Five cents cannot give twelve instalments a cent each, so the split is refused instead
        // of writing zero-valued rows.
        QTest::newRow("0,05 in 12") << 0.05 << 12
                                    << "Não é possível dividir R$ 0,05 em 12 parcelas!\rCada parcela precisa de pelo menos R$ 0,01.";
    }
    void recusas()
    {
        QFETCH(double, total);
        QFETCH(int, n);
        QFETCH(QString, mensagem);
        const int id = pedidoDe(total, n, QDate(2025, 3, 10));
        QVERIFY(!GerarParcelas(dm()));
        QCOMPARE(env->prompt.lastText(), mensagem);
        // A refusal writes nothing, so no rows exist for the order.
        QVERIFY(parcelas(id).isEmpty());
    }

    // A received instalment is never overwritten nor deleted by a regeneration.
    void recusadaComRecebida()
    {
        const int id = pedidoDe(90, 3, QDate(2025, 3, 10));
        QVERIFY(GerarParcelas(dm()));
        // Instalment 1 is marked received directly in the database; regenerating as 1 must refuse
        // and leave all three rows.
        Sql::exec(db(), "UPDATE PAGTOS SET RECEBIDO = 'True', VALORPAGO = 30 WHERE IDPEDIDO = ? AND PARCELA = 1", {id});
        alterarPedido({{"QUANTPARCELAS", 1}});
        QVERIFY(!GerarParcelas(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Existem parcelas já RECEBIDAS!\rFaça o ESTORNO antes de gerar novas parcelas."));
        QCOMPARE(parcelas(id).size(), 3);
    }

    // An order received whole by its number (no instalments), or paid without
    // them, takes no instalments: they would charge it again. Decided on the
    // order as it is in the database, received at another workstation after
    // this one read it.
    void recusadaComPedidoRecebido_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("received by its number elsewhere")
            << "numero" << "Este pedido já foi RECEBIDO ou tem valores recebidos (R$ 90,00)!\rNão é possível gerar novas parcelas.";
        QTest::newRow("paid in part") << "parte"
                                      << "Este pedido já foi RECEBIDO ou tem valores recebidos (R$ 30,00)!\rNão é possível gerar novas "
                                         "parcelas.";
    }
    void recusadaComPedidoRecebido()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        // The order gets no instalments here, so the only thing that can refuse generation is the
        // order's own paid state.
        const int id = pedidoDe(90, 3, QDate(2025, 3, 10));
        QSqlDatabase outra = env->t.connection(QStringLiteral("estacao2"));
        if (caso == "numero") {
            Recebimento::Entrada e;
            e.modo = Recebimento::ModoPedidoNumero;
            e.id = id;
            e.pago = e.devido = Money::fromCents(9000);
            e.forma = QStringLiteral("Dinheiro");
            e.dataRecebimento = QDate::currentDate();
            // A whole receipt by number at the second connection pays 90,00 and commits before
            // this workstation generates.
            QCOMPARE(Recebimento::Receber(outra, e, QString()).situacao, Recebimento::Situacao::Recebido);
        } else {
            Sql::transacao(outra, [&] { Sql::exec(outra, "UPDATE PEDIDOS SET VALORPAGO = 30 WHERE IDPEDIDO = ?", {id}); });
        }
        // The cash row count is taken after the other workstation's receipt, so the comparison
        // covers only what the refusal might write.
        const int caixa = Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt();
        QVERIFY(!GerarParcelas(dm()));
        QCOMPARE(env->prompt.lastText(), mensagem);
        QVERIFY(parcelas(id).isEmpty());
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(), caixa);
        // Confirming the order makes none by itself either.
        config("GERARPARCELASAUTO", "True");
        env->prompt.shown.clear();
        env->prompt.answers = {Prompt::No};
        // The refresh lets the order dataset see the other connection's committed change before it
        // is edited.
        dm().tbPedido->refresh();
        dm().tbPedido->edit();
        RegrasPedido::Confirmar(dm(), [this] { GerarParcelas(dm()); });
        QVERIFY(parcelas(id).isEmpty());
        QVERIFY(!env->prompt.texts().join('|').contains("Não é possível gerar"));
    }

    // A total with a fraction of a cent (7 x 0,333 = 2,331) in one instalment
    // of 2,33: the instalments make up the total, so confirm says nothing.
    void fracaoDeCentavoConfere()
    {
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        // 7 × 0,333 gives 2,331, stored as raw 23310, while the single instalment holds 2,33.
        novoItem("F", 7, 0.333);
        const int id = pedidoAtual();
        QCOMPARE(Money::fromDouble(pedido(id).value("VALORTOTAL").toDouble()), Money::fromRaw(23310));
        QVERIFY(GerarParcelas(dm()));
        QCOMPARE(Money::fromDouble(parcelas(id).value(0).value(3).toDouble()), Money::fromCents(233));
        env->prompt.shown.clear();
        env->prompt.answers = {Prompt::No};
        dm().tbPedido->edit();
        // Confirmation finds no refusal even though the instalment is 0,001 short of the raw
        // total.
        QCOMPARE(RegrasPedido::Confirmar(dm()), RegrasPedido::Recusa::Nenhuma);
        QVERIFY(!env->prompt.texts().join('|').contains("não confere"));
    }

    // A partial payment (kept as debt) lives on its instalment: neither a
    // regeneration nor a delete may lose it.
    void comPagamentoParcial()
    {
        const int id = pedidoDe(100, 2, QDate(2025, 3, 10));
        QVERIFY(GerarParcelas(dm()));
        // A paid value without `RECEBIDO` is a partial payment; the messages below name it as a
        // debtor balance.
        Sql::exec(db(), "UPDATE PAGTOS SET VALORPAGO = 50 WHERE IDPEDIDO = ? AND PARCELA = 1", {id});
        alterarPedido({{"QUANTPARCELAS", 3}});
        QVERIFY(!GerarParcelas(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Existem parcelas com valores já RECEBIDOS (saldo DEVEDOR)!\r"
                                                 "Faça o ESTORNO antes de gerar novas parcelas."));
        QCOMPARE(parcelas(id).size(), 2);
        // The dataset is refreshed so it holds the row changed by direct SQL before
        // `ExcluirParcela` inspects it.
        dm().tbPagto->refresh();
        dm().tbPagto->first();
        QVERIFY(!ExcluirParcela(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Esta parcela tem valores já RECEBIDOS (saldo DEVEDOR)!\r"
                                                 "Faça o ESTORNO antes de excluí-la."));
        QCOMPARE(parcelas(id).size(), 2);
        QCOMPARE(Sql::scalar(db(), "SELECT SUM(VALORPAGO) FROM PAGTOS WHERE IDPEDIDO = ?", {id}).toDouble(), 50.0);
    }

    void excluirUltimaLimpaRecebido()
    {
        const int id = pedidoDe(40, 1, QDate(2025, 3, 10));
        QVERIFY(GerarParcelas(dm()));
        // The order is flagged received; deleting its only instalment, once confirmed with Yes,
        // clears that flag.
        alterarPedido({{"RECEBIDO", "True"}});
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(ExcluirParcela(dm()));
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("False"));
        QVERIFY(parcelas(id).isEmpty());
    }

    void excluirRecebidaRecusada()
    {
        pedidoDe(40, 1, QDate(2025, 3, 10));
        QVERIFY(GerarParcelas(dm()));
        // No `WHERE` is needed: `init` leaves this test's order as the only one with instalments.
        Sql::exec(db(), "UPDATE PAGTOS SET RECEBIDO = 'True'");
        dm().tbPagto->refresh();
        QVERIFY(!ExcluirParcela(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Parcela já RECEBIDA!\rFaça o ESTORNO antes de excluí-la."));
    }

    void apagarSomenteAdministrador()
    {
        const int id = pedidoDe(40, 2, QDate(2025, 3, 10));
        QVERIFY(GerarParcelas(dm()));
        // Level 5 is a logged-in user without administrator rights, so the first attempt is
        // refused.
        nivel(5);   // logged in, not an administrator
        QVERIFY(!ApagarParcelas(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Somente usuário ADMINISTRADOR pode acessar esta opção!"));
        // With the session cleared, the same call passes and removes every instalment of the
        // order.
        LimparSessao();
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(ApagarParcelas(dm()));
        QVERIFY(parcelas(id).isEmpty());
    }

    // "Apagar" refuses, as "Excluir" and "Gerar" do, while any instalment is
    // received or has a partial payment: its cash rows would be left paying
    // nothing. Decided again after the questions, on the rows as they are.
    void apagarComPagamentoRecusado_data()
    {
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<bool>("duranteAPergunta");
        QTest::newRow("received") << "UPDATE PAGTOS SET RECEBIDO = 'True', VALORPAGO = 20 WHERE IDPEDIDO = ? AND PARCELA = 2"
                                  << false;
        QTest::newRow("partial payment") << "UPDATE PAGTOS SET VALORPAGO = 5 WHERE IDPEDIDO = ? AND PARCELA = 1" << false;
        QTest::newRow("partial payment at another workstation, during the question")
            << "UPDATE PAGTOS SET VALORPAGO = 5 WHERE IDPEDIDO = ? AND PARCELA = 1" << true;
    }
    void apagarComPagamentoRecusado()
    {
        QFETCH(QString, pagamento);
        QFETCH(bool, duranteAPergunta);
        const int id = pedidoDe(40, 2, QDate(2025, 3, 10));
        QVERIFY(GerarParcelas(dm()));
        QSqlDatabase b = env->t.connection(QStringLiteral("estacao-b"));
        // The payment runs in its own transaction on the second connection, so it is committed
        // when this connection checks.
        const auto pagar = [&] { Sql::transacao(b, [&] { Sql::exec(b, pagamento, {id}); }); };
        // During the question, the payment lands after any first check and before the delete, so
        // refusing proves the rows are read again after the answer.
        if (duranteAPergunta)
            env->prompt.enquantoPergunta = pagar;
        else
            pagar();
        dm().tbPagto->refresh();
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(!ApagarParcelas(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Existem parcelas já RECEBIDAS ou com valores RECEBIDOS (saldo DEVEDOR)!\r"
                                                 "Faça o ESTORNO antes de apagar as parcelas."));
        QCOMPARE(parcelas(id).size(), 2);
    }

    // A discount beyond the instalment's value (plus its addition) would save a
    // negative total: refused, naming the field, nothing saved.
    void descontoAlemDoValor_data()
    {
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("acrescimo");
        QTest::addColumn<bool>("aceito");
        // Each instalment is 40 (80 in 2); a discount of the whole value gives a total of 0, which
        // is accepted.
        QTest::newRow("the whole value") << 40.0 << 0.0 << true;
        QTest::newRow("beyond the value") << 500.0 << 0.0 << false;
        // One cent beyond the value would make the total −0,01.
        QTest::newRow("a cent beyond") << 40.01 << 0.0 << false;
        // The addition raises the limit to 45, so the total is 40 − 45 + 5 = 0.
        QTest::newRow("within value plus addition") << 45.0 << 5.0 << true;
    }
    void descontoAlemDoValor()
    {
        QFETCH(double, desconto);
        QFETCH(double, acrescimo);
        QFETCH(bool, aceito);
        pedidoDe(80, 2, QDate(2025, 3, 10));
        QVERIFY(GerarParcelas(dm()));
        DataSet *g = dm().tbPagto;
        g->first();
        const QVariant idPagto = g->fieldByName("IDPAGTO")->value();
        g->edit();
        g->fieldByName("VALORDESCONTO")->setValue(desconto);
        g->fieldByName("VALORACRESCIMO")->setValue(acrescimo);
        if (aceito)
            QVERIFY(ConfirmarParcela(dm()));
        else
            QVERIFY_THROWS_EXCEPTION(OperationAborted, ConfirmarParcela(dm()));
        // A refused confirmation can leave the dataset in edit mode; cancelling it keeps the
        // pending values from being posted later.
        if (g->isEditing())
            g->cancel();
        // The saved total is read from the database, so a refusal must leave the generated 40.
        const double total = Sql::scalar(db(), "SELECT VALORTOTAL FROM PAGTOS WHERE IDPAGTO = ?", {idPagto}).toDouble();
        if (aceito) {
            QCOMPARE(total, 40.0 - desconto + acrescimo);
        } else {
            QCOMPARE(total, 40.0);
            QVERIFY2(env->prompt.lastText().startsWith("Valor inválido em \"Desconto\": "), qPrintable(env->prompt.lastText()));
            QVERIFY(env->prompt.lastText().contains("O desconto não pode ser maior que o valor da parcela mais o acréscimo"));
        }
    }

    // Editing an instalment keeps its number.
    void confirmarMantemNumero()
    {
        const int id = pedidoDe(90, 3, QDate(2025, 3, 10));
        QVERIFY(GerarParcelas(dm()));
        DataSet *g = dm().tbPagto;
        g->first();
        g->next();
        // The second row is used so a renumbering from 1 would show.
        const int parcela = g->fieldByName("PARCELA")->asInteger();
        g->edit();
        g->fieldByName("VALORDESCONTO")->setValue(5.0);
        QVERIFY(ConfirmarParcela(dm()));
        const auto l = Sql::records(db(), "SELECT PARCELA, VALORTOTAL FROM PAGTOS WHERE IDPAGTO = ?",
                                    {g->fieldByName("IDPAGTO")->value()});
        QCOMPARE(l[0].value("PARCELA").toInt(), parcela);
        // 90 in 3 gives 30, less the 5 discount.
        QCOMPARE(l[0].value("VALORTOTAL").toDouble(), 25.0);
        Q_UNUSED(id);
    }

    void cores()
    {
        const QDate hoje(2025, 6, 10);
        QCOMPARE(CorDaParcela(Money::fromCents(100), Money::fromCents(200), hoje, hoje, true, hoje), QColor(0xE6, 0xF0, 0xFA));
        // An unpaid instalment due yesterday gets a different colour from the unpaid one due today
        // on the last line, which alone is white.
        QCOMPARE(CorDaParcela(Money::fromCents(100), Money(), hoje.addDays(-1), {}, false, hoje), QColor(0xFF, 0xD7, 0xE1));
        QCOMPARE(CorDaParcela(Money::fromCents(100), Money::fromCents(100), hoje, hoje, true, hoje), QColor(0xE6, 0xF0, 0xE6));
        QCOMPARE(CorDaParcela(Money::fromCents(100), Money(), hoje, {}, false, hoje), QColor(Qt::white));
    }
};

QTEST_MAIN(TestParcelas)
#include "tst_parcelas.moc"

// The cash book's rows of receipts and reversals: each row knows its payment,
// a reversal removes exactly its receipt's row, a receipt is decided on the row
// as it is in the database, long values never make a receipt fail, the audit
// records go with the operation, and four workstations mixing receipts and
// reversals on one order leave the cash book equal to what was paid.
#include "core/data/concorrencia.h"
#include "core/data/livrocaixa.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/pedidofixture.h"
#include "orders/pedido/regraspedido.h"
#include "orders/receber/aviso.h"
#include "orders/receber/recebimento.h"
#include "ground/zuverror.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Recebimento;

class TestLivroCaixa : public QObject, PedidoFixture
{
    Q_OBJECT

    int pedidoParcelado(double total, int n)
    {
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        itensNoValor(total);
        alterarPedido({{"QUANTPARCELAS", n}, {"DATACOBRANCA", QDate(2026, 1, 31)}});
        if (!Parcelas::GerarParcelas(dm()))
            qFatal("no instalments");
        return pedidoAtual();
    }
    QList<int> parcelas(int idPedido, QSqlDatabase db = {})
    {
        QList<int> ids;
        for (const QVariantList &l : Sql::rows(db.isValid() ? db : this->db(),
                                               "SELECT IDPAGTO FROM PAGTOS WHERE IDPEDIDO = ? ORDER BY PARCELA", {idPedido}))
            ids << l[0].toInt();
        return ids;
    }
    static Money valor(const QVariant &v) { return Money::fromDouble(v.toDouble()); }
    static Money soma(QSqlDatabase db, const QString &sql, const QVariantList &p)
    {
        return valor(Sql::scalar(db, sql, p));
    }
    // What the receiving window would send for an instalment as it reads it now.
    static Entrada parcela(QSqlDatabase db, int idPagto, std::optional<Money> pago = {}, int tipoBaixa = 1)
    {
        const auto g = Sql::records(db, "SELECT VALORTOTAL, VALORPAGO FROM PAGTOS WHERE IDPAGTO = ?", {idPagto}).value(0);
        Entrada e;
        e.modo = ModoParcela;
        e.id = idPagto;
        e.pagoVisto = valor(g.value("VALORPAGO"));
        e.totalVisto = valor(g.value("VALORTOTAL"));
        e.devido = *e.totalVisto - *e.pagoVisto;
        e.pago = pago.value_or(e.devido);
        e.tipoBaixa = tipoBaixa;
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        return e;
    }
    static Entrada porNumero(QSqlDatabase db, int idPedido)
    {
        const auto o = Sql::records(db, "SELECT VALORTOTAL, VALORPAGO FROM PEDIDOS WHERE IDPEDIDO = ?", {idPedido}).value(0);
        Entrada e;
        e.modo = ModoPedidoNumero;
        e.id = idPedido;
        e.pagoVisto = valor(o.value("VALORPAGO"));
        e.totalVisto = valor(o.value("VALORTOTAL"));
        e.pago = e.devido = *e.totalVisto - *e.pagoVisto;
        e.forma = QStringLiteral("Dinheiro");
        e.dataRecebimento = QDate::currentDate();
        return e;
    }
    // The cash rows of the order, its paid value and its instalments' agree.
    void conferir(int idPedido, const char *quando)
    {
        const Money caixa = soma(db(), "SELECT COALESCE(SUM(VALORCREDITO), 0) FROM CAIXA WHERE IDPEDIDO = ?", {idPedido});
        const Money pedido = soma(db(), "SELECT COALESCE(VALORPAGO, 0) FROM PEDIDOS WHERE IDPEDIDO = ?", {idPedido});
        const Money parcelas = soma(db(), "SELECT COALESCE(SUM(VALORPAGO), 0) FROM PAGTOS WHERE IDPEDIDO = ?", {idPedido});
        const QString msg = QStringLiteral("%1: caixa %2, pedido %3, parcelas %4")
                                .arg(QLatin1String(quando), caixa.toString(), pedido.toString(), parcelas.toString());
        QVERIFY2(caixa == pedido && pedido == parcelas, qPrintable(msg));
    }
    int linhasCaixa() { return Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(); }

private slots:
    void init()
    {
        iniciar();
        AvisosMostrados().clear();
    }
    void cleanupTestCase() { encerrar(); }

    // B takes 50,00 of a 100,00 instalment while A's window still shows 100,00
    // due: A's receipt writes nothing and tells what is due now.
    void pagamentoParcialEmOutraEstacao()
    {
        const int id = pedidoParcelado(100, 1);
        const int p = parcelas(id).first();
        const Entrada a = parcela(db(), p);
        QSqlDatabase b = env->t.connection(QStringLiteral("estacao-b"));
        QCOMPARE(Receber(b, parcela(b, p, Money::fromCents(5000), 2), "BIA").situacao, Situacao::Recebido);
        const Resultado r = Receber(db(), a, "ANA");
        QCOMPARE(r.situacao, Situacao::Alterado);
        QCOMPARE(r.devidoAtual, Money::fromCents(5000));
        QCOMPARE(linhasCaixa(), 1);
        conferir(id, "after the refusal");
        // Read again, the remainder is taken.
        QCOMPARE(Receber(db(), parcela(db(), p), "ANA").situacao, Situacao::Recebido);
        QCOMPARE(soma(db(), "SELECT SUM(VALORCREDITO) FROM CAIXA", {}), Money::fromCents(10000));
        conferir(id, "after the remainder");
    }

    // The total changed at another workstation while A's window showed the
    // instalment or the order: A's receipt writes nothing and tells the amounts
    // as they are now.
    void totalAlteradoEmOutraEstacao_data()
    {
        QTest::addColumn<bool>("porNumeroDoPedido");
        QTest::addColumn<QString>("alteracao");
        QTest::addColumn<qint64>("totalAgora");
        QTest::newRow("instalment raised") << false << "UPDATE PAGTOS SET VALOR = 120, VALORTOTAL = 120 WHERE IDPEDIDO = ?"
                                           << qint64(12000);
        QTest::newRow("instalment lowered") << false << "UPDATE PAGTOS SET VALORDESCONTO = 20, VALORTOTAL = 80 WHERE IDPEDIDO = ?"
                                            << qint64(8000);
        QTest::newRow("order raised (item added)")
            << true << "UPDATE PEDIDOS SET VALORPEDIDO = 180, VALORTOTAL = 180 WHERE IDPEDIDO = ?" << qint64(18000);
    }
    void totalAlteradoEmOutraEstacao()
    {
        QFETCH(bool, porNumeroDoPedido);
        QFETCH(QString, alteracao);
        QFETCH(qint64, totalAgora);
        const int id = pedidoParcelado(100, 1);
        const int p = parcelas(id).first();
        const Entrada a = porNumeroDoPedido ? porNumero(db(), id) : parcela(db(), p);
        QSqlDatabase b = env->t.connection(QStringLiteral("estacao-b"));
        Sql::transacao(b, [&] { Sql::exec(b, alteracao, {id}); });
        const Resultado r = Receber(db(), a, "ANA");
        QCOMPARE(r.situacao, Situacao::Alterado);
        QCOMPARE(r.totalAtual, Money::fromRaw(totalAgora * 100));
        QCOMPARE(r.pagoAtual, Money());
        QCOMPARE(r.devidoAtual, Money::fromRaw(totalAgora * 100));
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("False"));
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ? AND (RECEBIDO = 'True' OR VALORPAGO > 0)", {id})
                     .toInt(),
                 0);
        conferir(id, "after the refusal");
    }

    // By number every instalment is paid whole: an order whose instalments do
    // not add up to its total is refused, when found and when confirmed.
    void porNumeroParcelasDiferentes()
    {
        const int id = pedidoParcelado(100, 2);
        const Entrada a = porNumero(db(), id);
        // Another workstation adds an item and the order's total follows; the
        // instalments stay as they were generated.
        QSqlDatabase b = env->t.connection(QStringLiteral("estacao-b"));
        Sql::transacao(b, [&] { Sql::exec(b, "UPDATE PEDIDOS SET VALORTOTAL = 180 WHERE IDPEDIDO = ?", {id}); });
        Entrada e = a;
        e.totalVisto = Money::fromCents(18000);   // the window read it after the change
        e.pago = e.devido = Money::fromCents(18000);
        const Resultado r = Receber(db(), e, "ANA");
        QCOMPARE(r.situacao, Situacao::ParcelasDiferentes);
        QCOMPARE(r.totalAtual, Money::fromCents(18000));
        QCOMPARE(r.somaParcelas, Money::fromCents(10000));
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("False"));
        conferir(id, "after the refusal");

        QVERIFY(!LocalizarPedidoNumeroReceber(dm(), QString::number(id)));
        QCOMPARE(env->prompt.lastText(), TextoParcelasDiferentes(Money::fromCents(18000), Money::fromCents(10000)));
        QVERIFY(env->prompt.lastText().contains("Valor total do pedido: R$ 180,00\rSoma das parcelas: R$ 100,00"));
        QVERIFY(env->prompt.lastText().contains("Gere as parcelas novamente"));
    }

    // A partial payment (kept as debt) can be undone: its cash rows go, the
    // instalment and the order are unpaid, with the question and the audit record.
    void estornoDePagamentoParcial()
    {
        config("USARLOG", "True");
        Sessao administrador;   // the audit records need someone logged in
        administrador.CurrentUser = QStringLiteral("ANA");
        administrador.UserName = QStringLiteral("ana");
        administrador.LevelNumber = 5;
        administrador.IsAdmin = true;
        SubstituirSessao(administrador);
        const int id = pedidoParcelado(80, 1);
        const int p = parcelas(id).first();
        QCOMPARE(Receber(db(), parcela(db(), p, Money::fromCents(5000), 2), "ANA").situacao, Situacao::Recebido);
        QCOMPARE(Sql::scalar(db(), "SELECT RECEBIDO FROM PAGTOS WHERE IDPAGTO = ?", {p}).toString(), QString("False"));
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(EstornarParcela(dm(), p));
        QVERIFY(env->prompt.texts().first().startsWith("Esta opção irá estornar o recebimento da parcela:"));
        QVERIFY(env->prompt.texts().first().contains("Valor Pago:  R$ 50,00"));
        QCOMPARE(linhasCaixa(), 0);
        const auto g = Sql::records(db(), "SELECT VALORPAGO, RECEBIDO, LANCADOCAIXA FROM PAGTOS WHERE IDPAGTO = ?", {p}).value(0);
        QCOMPARE(valor(g.value("VALORPAGO")), Money());
        QCOMPARE(g.value("LANCADOCAIXA").toString(), QString("False"));
        conferir(id, "after the reversal");
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS WHERE ACAO = 'estorno'").toInt(), 2);
        // Received again whole afterwards: one row of 80,00.
        QCOMPARE(Receber(db(), parcela(db(), p), "ANA").situacao, Situacao::Recebido);
        QCOMPARE(soma(db(), "SELECT SUM(VALORCREDITO) FROM CAIXA", {}), Money::fromCents(8000));
        conferir(id, "received again");
        config("USARLOG", "False");
    }

    // Paid in two parts, one of them changed in the cash book afterwards: the
    // reversal removes every row of the instalment's receipts and what the
    // instalment had paid, and its question says the row was changed.
    void estornoComLinhaAlteradaNoCaixa()
    {
        const int id = pedidoParcelado(100, 1);
        const int p = parcelas(id).first();
        QCOMPARE(Receber(db(), parcela(db(), p, Money::fromCents(4000), 2), "ANA").situacao, Situacao::Recebido);
        QCOMPARE(Receber(db(), parcela(db(), p), "ANA").situacao, Situacao::Recebido);
        // Corrected in the cash book at another workstation: 60,00 become 20,00.
        QSqlDatabase b = env->t.connection(QStringLiteral("estacao-b"));
        Sql::transacao(b, [&] {
            Sql::exec(b, "UPDATE CAIXA SET VALORCREDITO = 20 WHERE IDPAGTO = ? AND VALORCREDITO = 60", {p});
        });
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(EstornarParcela(dm(), p));
        const QString pergunta = env->prompt.texts().first();
        QVERIFY2(pergunta.contains("2 lançamentos no caixa desta parcela serão excluídos, somando R$ 60,00."), qPrintable(pergunta));
        QVERIFY2(pergunta.contains("ATENÇÃO: o lançamento no caixa foi alterado depois do recebimento (no caixa: R$ 60,00; "
                                   "recebido: R$ 100,00)."),
                 qPrintable(pergunta));
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(soma(db(), "SELECT VALORPAGO FROM PAGTOS WHERE IDPAGTO = ?", {p}), Money());
        QCOMPARE(soma(db(), "SELECT VALORPAGO FROM PEDIDOS WHERE IDPEDIDO = ?", {id}), Money());
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("False"));
    }

    // A receipt taken at another workstation while the reversal's question is
    // open: the rows are no longer those shown, nothing is reversed.
    void estornoComRecebimentoDuranteAPergunta()
    {
        const int id = pedidoParcelado(80, 1);
        const int p = parcelas(id).first();
        QCOMPARE(Receber(db(), parcela(db(), p, Money::fromCents(5000), 2), "ANA").situacao, Situacao::Recebido);
        QSqlDatabase b = env->t.connection(QStringLiteral("estacao-b"));
        env->prompt.enquantoPergunta = [&] { QCOMPARE(Receber(b, parcela(b, p), "BIA").situacao, Situacao::Recebido); };
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(!EstornarParcela(dm(), p));
        QVERIFY(env->prompt.lastText().startsWith("O lançamento desta parcela no caixa foi alterado ou excluído em outra estação!"));
        QCOMPARE(linhasCaixa(), 2);
        QCOMPARE(soma(db(), "SELECT VALORPAGO FROM PAGTOS WHERE IDPAGTO = ?", {p}), Money::fromCents(8000));
        conferir(id, "after the refused reversal");
    }

    // No writer puts in the cash book an amount beyond what a cash entry takes.
    void lancamentoAlemDoLimite_data()
    {
        QTest::addColumn<qint64>("credito");
        QTest::addColumn<qint64>("debito");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("largest credit") << qint64(99999999999) << qint64(0) << true;
        QTest::newRow("credit beyond") << qint64(100000000000) << qint64(0) << false;
        QTest::newRow("debit beyond") << qint64(0) << qint64(199999999998) << false;
        QTest::newRow("negative beyond") << qint64(-100000000000) << qint64(0) << false;
    }
    void lancamentoAlemDoLimite()
    {
        QFETCH(qint64, credito);
        QFETCH(qint64, debito);
        QFETCH(bool, aceito);
        LivroCaixa::Lancamento l;
        l.dataLancamento = QDate::currentDate();
        l.situacao = QStringLiteral("Pago");
        l.credito = Money::fromCents(credito);
        l.debito = Money::fromCents(debito);
        if (aceito) {
            QVERIFY(LivroCaixa::Lancar(db(), l) > 0);
        } else {
            try {
                LivroCaixa::Lancar(db(), l);
                QFAIL("written");
            } catch (const ValorRecusado &e) {
                QVERIFY(e.message().startsWith("O valor do lançamento no caixa é maior que o aceito: "));
                QVERIFY(e.message().contains("O maior valor aceito é R$ 999.999.999,99."));
            }
        }
        QCOMPARE(linhasCaixa(), aceito ? 1 : 0);
    }

    // Reversing an instalment of an order received by its number removes that
    // receipt's row and every instalment it paid; receiving again posts once.
    void estornoDoPedidoRecebidoPorNumero()
    {
        const int id = pedidoParcelado(100, 2);
        const QList<int> p = parcelas(id);
        QCOMPARE(Receber(db(), porNumero(db(), id), "ANA").situacao, Situacao::Recebido);
        QCOMPARE(linhasCaixa(), 1);
        const AlvoEstorno alvo = AlvoDoEstorno(db(), p[1]);
        QVERIFY(alvo.pedidoInteiro);
        QCOMPARE(alvo.cx.credito, Money::fromCents(10000));

        env->prompt.answers = {Prompt::Yes};
        QVERIFY(EstornarParcela(dm(), p[1]));
        QVERIFY(env->prompt.texts().last().contains("recebeu o pedido inteiro pelo número"));
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ? AND RECEBIDO = 'True'", {id}).toInt(), 0);
        QCOMPARE(pedido(id).value("RECEBIDO").toString(), QString("False"));
        conferir(id, "after the reversal");

        QCOMPARE(Receber(db(), porNumero(db(), id), "ANA").situacao, Situacao::Recebido);
        QCOMPARE(soma(db(), "SELECT SUM(VALORCREDITO) FROM CAIXA", {}), Money::fromCents(10000));
        conferir(id, "received again");
    }

    // An instalment whose id is its order's number: its own receipt's row goes,
    // the order's old row with the same number stays; with only old rows the
    // reversal cannot tell them apart and changes nothing.
    void parcelaComONumeroDoPedido()
    {
        const int id = pedidoParcelado(80, 1);
        const int antiga = parcelas(id).first();
        Sql::exec(db(), "UPDATE PAGTOS SET IDPAGTO = ? WHERE IDPAGTO = ?", {id, antiga});
        dm().tbPagto->refresh();
        const QString hist = HistoricoPedido(id, false);
        // A row of an earlier version, before rows knew their payment: the order received by number.
        Sql::exec(db(), "INSERT INTO CAIXA (IDCAIXA, NUMDOCTO, HISTORICO, CATEGORIA, VALORCREDITO) VALUES (?, ?, ?, 'Pedidos', 80)",
                  {++proximaChave, QString::number(id), hist});
        const int velha = proximaChave;

        Sql::exec(db(), "UPDATE PAGTOS SET RECEBIDO = 'True', VALORPAGO = 80, DATAPAGTO = CURRENT_DATE WHERE IDPAGTO = ?", {id});
        QVERIFY(AlvoDoEstorno(db(), id).ambiguo);
        QVERIFY(!EstornarParcela(dm(), id));
        QVERIFY(env->prompt.lastText().startsWith("Não é possível identificar com segurança"));
        QCOMPARE(linhasCaixa(), 1);
        QCOMPARE(Sql::scalar(db(), "SELECT RECEBIDO FROM PAGTOS WHERE IDPAGTO = ?", {id}).toString(), QString("True"));

        // Received again now: the new row knows its instalment.
        Sql::exec(db(), "UPDATE PAGTOS SET RECEBIDO = 'False', VALORPAGO = 0 WHERE IDPAGTO = ?", {id});
        QCOMPARE(Receber(db(), parcela(db(), id), "ANA").situacao, Situacao::Recebido);
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(EstornarParcela(dm(), id));
        QCOMPARE(Sql::scalar(db(), "SELECT IDCAIXA FROM CAIXA").toInt(), velha);
    }

    // The longest value of every field a receipt copies into its cash row.
    void valoresLongos_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("instalment") << int(ModoParcela);
        QTest::newRow("order by number") << int(ModoPedidoNumero);
        QTest::newRow("counter sale") << int(ModoAvulso);
    }
    void valoresLongos()
    {
        QFETCH(int, modo);
        const int id = pedidoParcelado(100, 1);
        const int p = parcelas(id).first();
        const QString nome = QString(50, QChar(u'Á'));
        const QString numero = QStringLiteral("123456789012345");   // the longest instalment number
        // The lookup list takes 40; the orders' and instalments' column 25.
        const QString forma = QString(40, QChar(u'F'));
        Sql::exec(db(), "UPDATE CADASTRO SET NOME = ?", {nome});
        Sql::exec(db(), "UPDATE PAGTOS SET NUMERODOCTO = ? WHERE IDPAGTO = ?", {numero, p});
        Sql::exec(db(), "UPDATE PEDIDOS SET DESTINATARIO = ?, PARCELASPAGAS = 99999, QUANTPARCELAS = 99999 WHERE IDPEDIDO = ?",
                  {nome, id});
        Entrada e = modo == ModoParcela ? parcela(db(), p) : porNumero(db(), id);
        e.modo = Modo(modo);
        e.forma = forma;
        e.observacao = QStringLiteral("Banco: 341 - Cheque: ") + QString(60, QChar(u'9'));
        e.situacaoCaixa = QStringLiteral("A Receber");
        QCOMPARE(Receber(db(), e, QString(30, QChar(u'U'))).situacao, Situacao::Recebido);
        const auto row = Sql::records(db(), "SELECT * FROM CAIXA").value(0);
        QCOMPARE(row.value("CLIENTEFORNECEDOR").toString(), nome);
        QCOMPARE(row.value("TIPODOCTO").toString(), forma.left(20));
        QCOMPARE(row.value("OBSERVACAO").toString().size(), 50);
        QCOMPARE(row.value("OPERADOR").toString().size(), 20);
        if (modo == ModoParcela)
            QCOMPARE(row.value("NUMPARCELA").toString(), numero);
        QCOMPARE(valor(row.value("VALORCREDITO")), Money::fromCents(10000));
        QCOMPARE(pedido(id).value("FORMAPAGAMENTO").toString(), forma.left(25));
        if (modo != ModoAvulso)
            QCOMPARE(Sql::scalar(db(), "SELECT FORMAPAGAMENTO FROM PAGTOS WHERE IDPAGTO = ?", {p}).toString(), forma.left(25));
    }

    // The audit records are written in the receipt's transaction: when one
    // fails, nothing of the receipt stays.
    void auditoriaNaTransacao()
    {
        config("USARLOG", "True");
        nivel(5);
        const int id = pedidoParcelado(40, 1);
        const int p = parcelas(id).first();
        const Auditor falha = [this](const Auditoria &a) {
            dm().LancarLog(a.autor, a.acao, a.registro, a.tabela, a.id);
            if (a.acao == QLatin1String("lancar"))
                throw DbError(QStringLiteral("conexão perdida"));
        };
        // The window's receipt runs on the data module's connection, as its audit records do.
        const QSqlDatabase janela = dm().zcFirebird();
        QVERIFY_THROWS_EXCEPTION(DbError, Receber(janela, parcela(janela, p), "ANA", falha));
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS WHERE ACAO IN ('receber', 'lancar', 'finalizar')").toInt(), 0);
        QCOMPARE(Sql::scalar(db(), "SELECT RECEBIDO FROM PAGTOS WHERE IDPAGTO = ?", {p}).toString(), QString("False"));

        const Auditor grava = [this](const Auditoria &a) { dm().LancarLog(a.autor, a.acao, a.registro, a.tabela, a.id); };
        QCOMPARE(Receber(janela, parcela(janela, p), "ANA", grava).situacao, Situacao::Recebido);
        const QStringList acoes = [this] {
            QStringList a;
            for (const QVariantList &l : Sql::rows(db(), "SELECT ACAO FROM LOGS WHERE ACAO IN ('receber', 'lancar', 'finalizar') ORDER BY IDLOG"))
                a << l[0].toString();
            return a;
        }();
        QCOMPARE(acoes, (QStringList{"receber", "lancar"}));
        config("USARLOG", "False");
    }

    // Four workstations on one order for many rounds: receipts by number, by
    // instalment, partial payments and reversals at once. Each round the cash
    // rows of the order sum to its paid value and to its instalments'; no lock
    // is ever waited out.
    void quatroEstacoes()
    {
        constexpr int kRodadas = 15;
        for (int rodada = 0; rodada < kRodadas; ++rodada) {
            const int id = pedidoParcelado(300, 3);
            const QList<int> p = parcelas(id);
            std::atomic<int> recebidos{0}, estornos{0};
            const QStringList erros = Concorrencia::emEstacoes(env->t.conexao(), 4, [&](QSqlDatabase &c, int estacao) {
                QRandomGenerator rnd(quint32(rodada * 10 + estacao));
                for (int vez = 0; vez < 6; ++vez) {
                    const int alvo = p[int(rnd.bounded(3))];
                    switch ((estacao + vez) % 4) {
                    case 0:
                        if (Receber(c, porNumero(c, id), "E0").situacao == Situacao::Recebido)
                            ++recebidos;
                        break;
                    case 1:   // a partial payment kept as debt
                        if (Receber(c, parcela(c, alvo, Money::fromCents(3000), 2), "E1").situacao == Situacao::Recebido)
                            ++recebidos;
                        break;
                    case 2:
                        if (Receber(c, parcela(c, alvo), "E2").situacao == Situacao::Recebido)
                            ++recebidos;
                        break;
                    default: {
                        const AlvoEstorno a = AlvoDoEstorno(c, alvo);
                        if (!a.ambiguo && DesfazerParcela(c, alvo, a, "E3", QString()).fim == FimEstorno::Estornado)
                            ++estornos;
                    }
                    }
                }
            });
            QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
            QVERIFY(recebidos > 0);
            conferir(id, qPrintable(QStringLiteral("round %1").arg(rodada)));
        }
    }
};

QTEST_MAIN(TestLivroCaixa)
#include "tst_livrocaixa.moc"

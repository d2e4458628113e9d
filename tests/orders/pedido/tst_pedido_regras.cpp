// New-order defaults, totals, confirm, delete and the status rules of an order.
#include "ground/inifile.h"
#include "orders/pedido/regraspedido.h"
#include "pedidofixture.h"

#include <QTest>

using namespace RegrasPedido;
using Itens = QList<QPair<double, double>>;

// Each test goes through the PedidoFixture helpers: it creates and opens a customer, starts an
// order with NovoPedido, sets fields with alterarPedido and reads the results back with pedido and
// Sql::scalar. init calls iniciar before every test, and cleanupTestCase calls encerrar once after
// the last.
class TestPedidoRegras : public QObject, PedidoFixture
{
    Q_OBJECT

    int clienteComPedido()
    {
        // Creates and opens a fresh customer, starts an order for it and returns the id the data
        // module now points at. A refused NovoPedido stops the whole run with qFatal, because
        // every caller needs an order to work on.
        const int c = novoCliente();
        abrirCliente(c);
        if (!NovoPedido(dm()))
            qFatal("no order");
        return pedidoAtual();
    }

private slots:
    void init()
    {
        iniciar();
    }
    void cleanupTestCase()
    {
        encerrar();
    }

    // The rows fix how CalcularEntrega treats the lead time in minutes. Below 1400 only the hour
    // moves, and it wraps past midnight without setting a date. From 1440, whole days go to the
    // date and the hour of agora stays. A value of 1400, zero or a negative value sets neither.
    void entrega_data()
    {
        QTest::addColumn<int>("prazo");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QTime>("hora");
        const QDate d(2025, 3, 10);
        // 300 minutes is five hours, so 22:30 plus five hours gives 03:30. The date stays null
        // even though the day changes.
        QTest::newRow("300 at 22:30 wraps") << 300 << QDateTime(d, QTime(22, 30)) << QDate() << QTime(3, 30);
        // 1399 minutes from midnight is 23 hours 19 minutes, and it still moves only the hour.
        QTest::newRow("1399") << 1399 << QDateTime(d, QTime(0, 0)) << QDate() << QTime(23, 19);
        QTest::newRow("1400 sets nothing") << 1400 << QDateTime(d, QTime(9, 0)) << QDate() << QTime();
        QTest::newRow("1440 tomorrow") << 1440 << QDateTime(d, QTime(9, 15)) << d.addDays(1) << QTime(9, 15);
        // 2000 minutes is one whole day plus 560 minutes. Only the whole day counts, so the date
        // is the next day and the hour stays 23:59.
        QTest::newRow("2000 tomorrow") << 2000 << QDateTime(d, QTime(23, 59)) << d.addDays(1) << QTime(23, 59);
        // 2880 minutes is exactly two days, so the date moves by two and the hour is the one of
        // agora.
        QTest::newRow("2880") << 2880 << QDateTime(d, QTime(8, 0)) << d.addDays(2) << QTime(8, 0);
        QTest::newRow("0") << 0 << QDateTime(d, QTime(8, 0)) << QDate() << QTime();
        QTest::newRow("negative") << -10 << QDateTime(d, QTime(8, 0)) << QDate() << QTime();
    }
    void entrega()
    {
        QFETCH(int, prazo);
        QFETCH(QDateTime, agora);
        QFETCH(QDate, data);
        QFETCH(QTime, hora);
        // A part the rule does not set is compared as a null QDate or QTime.
        const Entrega e = CalcularEntrega(prazo, agora);
        QCOMPARE(e.data, data);
        QCOMPARE(e.hora, hora);
    }

    // Three configuration cases for NovoPedido. MARCARPROCESSANDO picks Processando over
    // Registrado. An empty TipoPedido in the ini file falls back to NORMAL. A payment term of zero
    // or below falls back to one day.
    void novoPedidoPadroes_data()
    {
        QTest::addColumn<QString>("marcar");
        QTest::addColumn<QString>("tipoIni");
        QTest::addColumn<int>("prazoPagto");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("termo");
        QTest::newRow("defaults") << "False" << "" << 0 << "Registrado" << "NORMAL" << 1;
        QTest::newRow("processing, quote") << "True" << "ORÇAMENTO" << 15 << "Processando" << "ORÇAMENTO" << 15;
        // A missing switch and a negative term behave like the defaults, while a non-empty
        // TipoPedido is kept as written.
        QTest::newRow("null switch") << QString() << "OUTROS" << -3 << "Registrado" << "OUTROS" << 1;
    }
    void novoPedidoPadroes()
    {
        QFETCH(QString, marcar);
        QFETCH(QString, tipoIni);
        QFETCH(int, prazoPagto);
        QFETCH(QString, status);
        QFETCH(QString, tipo);
        QFETCH(int, termo);
        // A null QString is passed as an invalid QVariant, so this row tests a switch that is
        // absent, not one set to an empty text.
        config("MARCARPROCESSANDO", marcar.isNull() ? QVariant() : QVariant(marcar));
        config("PRAZOPAGTOPADRAO", prazoPagto);
        // A lead time of 1440 minutes puts the delivery on the next day at the hour of agora,
        // which is checked below.
        config("PRAZOENTREGA", 1440);
        GravarIni("zuv", "Config", "TipoPedido", tipoIni);
        const int c = novoCliente();
        abrirCliente(c);
        // The hour is fixed at 10:20 so HORAENTREGA can be compared exactly. The date is today's
        // because DATACOBRANCA, DATAENTREGA and ULTIMACOMPRA are compared with the current date.
        const QDateTime agora(QDate::currentDate(), QTime(10, 20));
        QVERIFY(NovoPedido(dm(), agora));
        // NovoPedido posts the new order itself, so the table is back in Browse when it returns.
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
        const QVariantMap p = pedido(pedidoAtual());
        QCOMPARE(p["IDCADASTRO"].toInt(), c);
        QCOMPARE(p["STATUS"].toString(), status);
        QCOMPARE(p["TIPOPEDIDO"].toString(), tipo);
        // QUANTIDADEITENS receives the payment term, and DATACOBRANCA is today plus that many
        // days, e.g. 15 days for the quote row.
        QCOMPARE(p["QUANTIDADEITENS"].toInt(), termo);
        QCOMPARE(p["DATACOBRANCA"].toDate(), QDate::currentDate().addDays(termo));
        QCOMPARE(p["RECEBIDO"].toString(), QString("False"));
        QCOMPARE(p["SITUACAO"].toString(), QString("Pedido registrado com sucesso no sistema"));
        QCOMPARE(p["QUANTPARCELAS"].toInt(), 1);
        QCOMPARE(p["PARCELASPAGAS"].toInt(), 0);
        QCOMPARE(p["DATAENTREGA"].toDate(), QDate::currentDate().addDays(1));
        QCOMPARE(p["HORAENTREGA"].toTime(), QTime(10, 20));
        // Starting the order also stamps the customer's ULTIMACOMPRA with today.
        QCOMPARE(Sql::scalar(db(), "SELECT ULTIMACOMPRA FROM CADASTRO WHERE IDCADASTRO = ?", {c}).toDate(),
                 QDate::currentDate());
    }

    void clienteBloqueado()
    {
        const int c = novoCliente("Zé", "Bloqueado");
        abrirCliente(c);
        // A blocked customer gets one prompt and no order: nothing reaches PEDIDOS and the order
        // table is not left in insert.
        QVERIFY(!NovoPedido(dm()));
        QCOMPARE(env->prompt.texts(), QStringList{"O Cliente está BLOQUEADO!\rDesmarque esta opção no Cadastro do Cliente."});
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM PEDIDOS").toInt(), 0);
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
    }

    void somenteLeitura()
    {
        const int c = novoCliente();
        abrirCliente(c);
        // Access level 1 is read-only, and NovoPedido refuses before anything is written to
        // PEDIDOS.
        nivel(1);
        QVERIFY(!NovoPedido(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Permissão somente para LEITURA!"));
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM PEDIDOS").toInt(), 0);
    }

    void totais_data()
    {
        // Each row lists items as quantity and unit price, then the surcharge and the discount,
        // then the expected subtotal and total as four-decimal text.
        QTest::addColumn<Itens>("itens");
        QTest::addColumn<double>("acrescimo");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("total");
        // 3 × 0.1 + 0.2 comes out as 0.5000, even though 3 × 0.1 is not exact in a double.
        QTest::newRow("tenths") << Itens{{3, 0.1}, {1, 0.2}} << 0.0 << 0.0 << "0.5000" << "0.5000";
        // 2 × 1.005 + 0.0001 gives 2.0101, with all four decimals kept.
        QTest::newRow("four decimals") << Itens{{2, 1.005}, {1, 0.0001}} << 0.0 << 0.0 << "2.0101"
                                       << "2.0101";
        // 2.5 × 10 gives a subtotal of 25, and 25 + 1.1 − 0.3 gives the total 25.8.
        QTest::newRow("surcharge and discount") << Itens{{2.5, 10.0}} << 1.1 << 0.3 << "25.0000"
                                                << "25.8000";
        // With no items the subtotal is zero and the surcharge alone makes the total.
        QTest::newRow("no items") << Itens{} << 5.0 << 0.0 << "0.0000" << "5.0000";
        // A price past four decimals (a square-metre price): each item counts as its row shows it.
        QTest::newRow("price past four decimals") << Itens{{3, 0.33335}, {1, 0.33335}} << 0.0 << 0.0 << "1.3336"
                                                  << "1.3336";
    }
    // Totalling takes two steps: TotalizarItens sums the items into the order and leaves it in
    // edit, then TotalizarPedido adds the surcharge, takes off the discount and posts. The last
    // row's 1.3336 equals 3 × 0.3334 + 1 × 0.3334, the price taken at four decimals before it is
    // multiplied.
    void totais()
    {
        QFETCH(Itens, itens);
        QFETCH(double, acrescimo);
        QFETCH(double, desconto);
        QFETCH(QString, subtotal);
        QFETCH(QString, total);
        const int id = clienteComPedido();
        int n = 0;
        // Items get the codes 1, 2, 3 and so on in turn.
        for (const auto &[q, v] : itens)
            novoItem(QString::number(++n), q, v);
        alterarPedido({{"VALORACRESCIMO", acrescimo}, {"VALORDESCONTO", desconto}});
        TotalizarItens(dm());
        QVERIFY(dm().tbPedido->isEditing());   // left for the window to post
        TotalizarPedido(dm());
        QCOMPARE(dm().tbPedido->state(), DataSetState::Browse);
        const QVariantMap p = pedido(id);
        // Both totals go through Money and its four-decimal text, so a double that is off only in
        // its last bits still compares equal.
        QCOMPARE(Money::fromDouble(p["VALORPEDIDO"].toDouble()).toDecimalString(), subtotal);
        QCOMPARE(Money::fromDouble(p["VALORTOTAL"].toDouble()).toDecimalString(), total);
    }

    // A quote (ORÇAMENTO) is accepted only with Registrado, Pendente or Cancelado. Processando,
    // Entregue and Finalizado are refused.
    void regraOrcamento_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("Registrado") << "Registrado" << true;
        QTest::newRow("Processando") << "Processando" << false;
        QTest::newRow("Pendente") << "Pendente" << true;
        QTest::newRow("Entregue") << "Entregue" << false;
        QTest::newRow("Finalizado") << "Finalizado" << false;
        QTest::newRow("Cancelado") << "Cancelado" << true;
    }
    void regraOrcamento()
    {
        QFETCH(QString, status);
        QFETCH(bool, aceito);
        const int id = clienteComPedido();
        alterarPedido({{"TIPOPEDIDO", Orcamento}, {"STATUS", status}});
        // Confirmar returns Recusa::Nenhuma when it accepts; any other value names the reason for
        // the refusal.
        QCOMPARE(Confirmar(dm()) == Recusa::Nenhuma, aceito);
        if (!aceito) {
            // The refusal names the status in capitals, e.g. PROCESSANDO, and is shown as an error
            // prompt.
            QCOMPARE(env->prompt.texts(),
                     QStringList{"Não é possível utilizar este status (" + status.toUpper()
                                 + ") para um pedido do tipo ORÇAMENTO.\r\rAltere o tipo de pedido ou o Status = REGISTRADO!"});
            QCOMPARE(env->prompt.shown.first().kind, Prompt::Kind::Error);
        } else {
            QCOMPARE(pedido(id)["STATUS"].toString(), status);   // a quote is never moved to production
            // An accepted confirm writes the order type to the ini file as the default for the
            // next order.
            QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), Orcamento);
        }
    }

    void confirmarOrdemDasRecusas()
    {
        clienteComPedido();
        // With both the type and the status cleared, the type is reported first. Only after the
        // type is set does the missing status cause the refusal.
        alterarPedido({{"TIPOPEDIDO", QVariant()}, {"STATUS", QVariant()}});
        QCOMPARE(Confirmar(dm()), Recusa::TipoPedido);
        QCOMPARE(env->prompt.texts(), QStringList{"Selecione o tipo de pedido!"});
        alterarPedido({{"TIPOPEDIDO", Normal}});
        QCOMPARE(Confirmar(dm()), Recusa::Status);
        QCOMPARE(env->prompt.lastText(), QString("Informe o Status do pedido!"));
    }

    void registradoParaProcessando_data()
    {
        // Confirming a Registrado order asks whether to move it to Processando. The answer decides
        // the stored status, and either answer still confirms.
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("status");
        QTest::newRow("yes") << int(Prompt::Yes) << "Processando";
        QTest::newRow("no") << int(Prompt::No) << "Registrado";
    }
    void registradoParaProcessando()
    {
        QFETCH(int, resposta);
        QFETCH(QString, status);
        const int id = clienteComPedido();
        // A term of 30 days from 30 January 2025 gives the billing date of 1 March 2025, which is
        // checked below.
        alterarPedido({{"STATUS", "Registrado"}, {"DATAPEDIDO", QDate(2025, 1, 30)}, {"QUANTIDADEITENS", 30},
                       {"ENDERECOTIPO", "outro"}});
        // Only one answer is queued, which matches the single question the expected texts allow.
        env->prompt.answers = {Prompt::Button(resposta)};
        QCOMPARE(Confirmar(dm()), Recusa::Nenhuma);
        QCOMPARE(env->prompt.texts(),
                 QStringList{"O pedido já está em PROCESSAMENTO?\r\rEfetuar a mudança: REGISTRADO -> PROCESSANDO ?"});
        const QVariantMap p = pedido(id);
        QCOMPARE(p["STATUS"].toString(), status);
        QCOMPARE(p["DATACOBRANCA"].toDate(), QDate(2025, 3, 1));
        // Confirming also saves the order's address type and order type to the ini file as
        // defaults.
        QCOMPARE(LerIni("zuv", "Config", "TipoEndereco"), QString("outro"));
        QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), QString("NORMAL"));
    }

    void confirmarRetotaliza()
    {
        // Confirmar totals the order again before posting, so a stored total that differs in the
        // fourth decimal is replaced.
        const int id = clienteComPedido();
        itensNoValor(10.0);
        alterarPedido({{"STATUS", "Pendente"}, {"VALORACRESCIMO", 0.5}, {"VALORDESCONTO", 0.25}});
        // Stored total off by one ten-thousandth (written by an older version).
        Sql::exec(db(), "UPDATE PEDIDOS SET VALORTOTAL = 10.2499 WHERE IDPEDIDO = ?", {id});
        // refresh reloads the row the UPDATE changed, so Confirmar starts from the stale 10.2499.
        dm().tbPedido->refresh();
        QCOMPARE(Confirmar(dm()), Recusa::Nenhuma);
        // 10 in items + 0.5 surcharge − 0.25 discount gives 10.25.
        QCOMPARE(Money::fromDouble(pedido(id)["VALORTOTAL"].toDouble()).toDecimalString(), QString("10.2500"));
    }

    void confirmarValorPagoDasParcelas()
    {
        const int id = clienteComPedido();
        itensNoValor(30.0);
        alterarPedido({{"STATUS", "Pendente"}});
        // Two instalments of 15 each, paid 10 and 5.5.
        for (double pago : {10.0, 5.5})
            Sql::exec(db(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, VALOR, VALORPAGO) VALUES (?, ?, 15, ?)",
                      {++proximaChave, id, pago});
        dm().tbPagto->refresh();
        int geradas = 0;
        config("GERARPARCELASAUTO", "True");
        // The callback counts how often Confirmar asks for instalments to be generated. With rows
        // already in PAGTOS it is not called, even with GERARPARCELASAUTO on.
        QCOMPARE(Confirmar(dm(), [&] { ++geradas; }), Recusa::Nenhuma);
        QCOMPARE(geradas, 0);   // it has instalments already
        // VALORPAGO is the sum of the instalments' paid values: 10 + 5.5 = 15.5.
        QCOMPARE(pedido(id)["VALORPAGO"].toDouble(), 15.5);
    }

    void parcelasAutomaticas_data()
    {
        // Instalments are generated once, and only when GERARPARCELASAUTO is True and the order
        // total is above zero.
        QTest::addColumn<QString>("ligado");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("geradas");
        QTest::newRow("on") << "True" << 12.0 << 1;
        QTest::newRow("off") << "False" << 12.0 << 0;
        QTest::newRow("zero total") << "True" << 0.0 << 0;
    }
    void parcelasAutomaticas()
    {
        QFETCH(QString, ligado);
        QFETCH(double, total);
        QFETCH(int, geradas);
        clienteComPedido();
        config("GERARPARCELASAUTO", ligado);
        itensNoValor(total);
        alterarPedido({{"STATUS", "Pendente"}});
        int n = 0;
        QCOMPARE(Confirmar(dm(), [&] { ++n; }), Recusa::Nenhuma);
        QCOMPARE(n, geradas);
    }

    void valorPagoCentavo()
    {
        const int id = clienteComPedido();
        itensNoValor(100.0);
        // One payment of 99.99 against an order total of 100.
        Sql::exec(db(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, VALORPAGO) VALUES (?, ?, 99.99)", {++proximaChave, id});
        dm().tbPagto->refresh();
        AtualizarValorPago(dm());
        // A shortfall of one cent is stored as the full total of 100.
        QCOMPARE(pedido(id)["VALORPAGO"].toDouble(), 100.0);
    }

    void excluirNivelBaixo()
    {
        const int id = clienteComPedido();
        novoItem("1", 1, 1);
        // At level 2, deletion is refused even with a Yes queued, and the order and its one item
        // stay.
        nivel(2);
        env->prompt.answers = {Prompt::Yes};
        QVERIFY(!ExcluirPedido(dm()));
        QCOMPARE(env->prompt.lastText(), QString("Este nível de acesso não possui\rpermissão para EXCLUIR registro..."));
        QVERIFY(!pedido(id).isEmpty());
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO").toInt(), 1);
    }

    void excluirRecebido_data()
    {
        // Deleting a received order also removes its cash entries. linhasCaixa is how many such
        // entries are in CAIXA, and aviso is the second prompt expected when there are none.
        QTest::addColumn<int>("linhasCaixa");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("none") << 0 << "Lançamento não encontrado no caixa!\rVerifique e apague o(s) lançamento(s) manualmente.";
        QTest::newRow("one") << 1 << "";
        // Two payments of the order: each row is asked for and goes.
        QTest::newRow("two") << 2 << "";
    }
    void excluirRecebido()
    {
        QFETCH(int, linhasCaixa);
        QFETCH(QString, aviso);
        const int id = clienteComPedido();
        // RECEBIDO set to True is what makes the deletion look for cash entries.
        alterarPedido({{"RECEBIDO", "True"}});
        // The entries to remove carry this history text, the order id as document number and the
        // category Pedidos.
        const QString historico = "Recebimento de pedido " + QString::number(id);
        for (int i = 0; i < linhasCaixa; ++i)
            Sql::exec(db(), "INSERT INTO CAIXA (IDCAIXA, NUMDOCTO, DATALANCAMENTO, VALORCREDITO, HISTORICO, CATEGORIA) "
                            "VALUES (?, ?, ?, 1234.5, ?, 'Pedidos')",
                      {++proximaChave, QString::number(id), QDate(2025, 2, 3), historico});
        // A row of another document, which must survive the deletion.
        Sql::exec(db(), "INSERT INTO CAIXA (IDCAIXA, NUMDOCTO) VALUES (?, 'outro')", {++proximaChave});
        // Another receipt's row with the same document number stays.
        Sql::exec(db(), "INSERT INTO CAIXA (IDCAIXA, NUMDOCTO, HISTORICO, CATEGORIA) VALUES (?, ?, 'Manual', 'Diversos')",
                  {++proximaChave, QString::number(id)});
        // Three Yes answers cover the delete question and up to two cash questions.
        env->prompt.answers = {Prompt::Yes, Prompt::Yes, Prompt::Yes};
        QVERIFY(ExcluirPedido(dm()));
        // The second prompt shows the entry's document, date and value in Brazilian format: 1234.5
        // appears as R$ 1.234,50.
        if (linhasCaixa >= 1)
            QCOMPARE(env->prompt.texts().value(1),
                     "LANÇAMENTO NO CAIXA:\rNº docto.:  " + QString::number(id)
                         + "\rData lançamento:  03/02/2025\rValor:  R$ 1.234,50\r\rConfirma a exclusão do lançamento no caixa?");
        else
            QCOMPARE(env->prompt.texts().value(1), aviso);
        QVERIFY(pedido(id).isEmpty());
        // Only the Manual row with the order's number is left, so entries are matched on more than
        // the document number.
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA WHERE NUMDOCTO = ?", {QString::number(id)}).toInt(), 1);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA WHERE NUMDOCTO = 'outro'").toInt(), 1);
    }

    void excluirRetornaEstoque_data()
    {
        // Deletion asks whether to return controlled items to stock. Yes returns the items and
        // their raw material; No leaves both.
        QTest::addColumn<int>("resposta");
        QTest::addColumn<double>("estoque");
        QTest::addColumn<double>("materia");
        QTest::newRow("return") << int(Prompt::Yes) << 13.0 << 100.5;
        QTest::newRow("keep") << int(Prompt::No) << 10.0 << 100.0;
    }
    void excluirRetornaEstoque()
    {
        QFETCH(int, resposta);
        QFETCH(double, estoque);
        QFETCH(double, materia);
        const int id = clienteComPedido();
        // The product starts with 10 in stock and the raw material with 100, and each product uses
        // 0.25 of it.
        const int prod = novoProduto("77", true, 10);
        const int mp = novaMateriaPrima(100);
        usar(prod, mp, 0.25);
        // Two items of the same product, with quantities 2 and 1.
        novoItem("77", 2, 1);
        novoItem("77", 1, 1);
        Sql::exec(db(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO) VALUES (?, ?)", {++proximaChave, id});
        env->prompt.answers = {Prompt::Yes, Prompt::Button(resposta)};
        QVERIFY(ExcluirPedido(dm()));
        QCOMPARE(env->prompt.texts(), (QStringList{"Esta opção irá excluir TODO o pedido e seus itens!\r\rConfirma a exclusão do registro?",
                                                   "Retornar itens controlados para o estoque?"}));
        // Stock comes back by the quantities: 10 + 2 + 1 = 13.
        QCOMPARE(this->estoque(prod), estoque);
        // The raw material comes back by its use per item, not per unit: 100 + 2 × 0.25 = 100.5,
        // where per unit would give 100.75.
        QCOMPARE(this->materia(mp), materia);   // once per item
        QVERIFY(pedido(id).isEmpty());
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toInt(), 0);
        // The items and the payment row are deleted with the order.
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM PAGTOS WHERE IDPEDIDO = ?", {id}).toInt(), 0);
    }

    void excluirRespondidoNao()
    {
        const int id = clienteComPedido();
        // Answering No to the first question keeps the order.
        env->prompt.answers = {Prompt::No};
        QVERIFY(!ExcluirPedido(dm()));
        QVERIFY(!pedido(id).isEmpty());
    }

    void travado_data()
    {
        // An order is locked only when it is both Finalizado and received.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<bool>("travado");
        QTest::newRow("finished, received") << "Finalizado" << "True" << true;
        QTest::newRow("finished, not received") << "Finalizado" << "False" << false;
        QTest::newRow("received, delivered") << "Entregue" << "True" << false;
        QTest::newRow("nothing") << "" << "" << false;
    }
    void travado()
    {
        QFETCH(QString, status);
        QFETCH(QString, recebido);
        QFETCH(bool, travado);
        // PedidoTravado compares texts, and received is the string True, not a bool.
        QCOMPARE(PedidoTravado(status, recebido), travado);
    }

    void cores_data()
    {
        // Status names match regardless of case, e.g. PROCESSANDO and pendente. An unknown status
        // gets the same white and black as Registrado.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("situacao");
        QTest::addColumn<QColor>("fonte");
        QTest::addColumn<QColor>("painel");
        QTest::newRow("registrado") << "Registrado" << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("processando") << "PROCESSANDO" << QColor(0xFF, 0xFF, 0xDF) << QColor(128, 0, 0) << QColor(0xE6, 0xF0, 0xE6);
        QTest::newRow("pendente") << "pendente" << QColor(0xFF, 0xE8, 0xE8) << QColor(Qt::red) << QColor(0xFF, 0xD7, 0xE1);
        QTest::newRow("entregue") << "Entregue" << QColor(0xF0, 0xFC, 0xFF) << QColor(0, 0x40, 0) << QColor(Qt::white);
        QTest::newRow("finalizado") << "Finalizado" << QColor(0xE7, 0xFF, 0xE7) << QColor(0, 0, 128) << QColor(0xD7, 0xD7, 0xD7);
        QTest::newRow("other") << "xyz" << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::white);
    }
    void cores()
    {
        QFETCH(QString, status);
        QFETCH(QColor, situacao);
        QFETCH(QColor, fonte);
        QFETCH(QColor, painel);
        const CoresStatus c = CoresDoStatus(status);
        QCOMPARE(c.situacaoFundo, situacao);
        QCOMPARE(c.statusFonte, fonte);
        QCOMPARE(c.painelFundo, painel);
        // finalizado is expected true only for the Finalizado row.
        QCOMPARE(c.finalizado, status == "Finalizado");
    }

    void descricaoDoMes()
    {
        // The month is written in Portuguese capitals, then a slash and the year.
        QCOMPARE(DescricaoDoMes(QDate(2025, 3, 5)), QString("MARÇO/2025"));
        QCOMPARE(DescricaoDoMes(QDate(2024, 12, 31)), QString("DEZEMBRO/2024"));
    }
};

QTEST_MAIN(TestPedidoRegras)
#include "tst_pedido_regras.moc"

/*
 * Drives PainelPendencias, the pending-orders panel, against a test database, and checks what it
 * shows and does: the list it loads, the row colours, the one-date filter, and the actions for
 * opening, receiving, finding and the calendar. initTestCase builds the database, two customers, a
 * FakePrompt that records message boxes and feeds them answers, and the data module, which it
 * publishes through the global dmZUV. cleanupTestCase tears these down in reverse order. init
 * rewrites PEDIDOS and closes the pending-orders query and the customer table, so each test starts
 * from an unloaded panel. Helpers read back the query's IDPEDIDO column and find grid rows by
 * order id.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "orders/pendencias/painelpendencias.h"
#include "core/util/sharedparams.h"
#include "platform/dbwidgets/dbgrid.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

// The pending-orders panel of the main window driven offscreen on a real database.
class TestPainelPendencias : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Created before the data module, so the check at the end of initTestCase sees any message
    // raised while the module is built. Tests read shown and queue answers.
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;
    // Fixed once per run. Every seeded delivery and billing date is an offset from it, so the
    // expected lists do not depend on the calendar day.
    const QDate hoje = QDate::currentDate();

    // Seeding and deletes go through the data module's own connection.
    QSqlDatabase db() { return m_dm->zcFirebird(); }

    // Reads rows by index rather than by moving the cursor, so atual() still reports where the
    // panel left the current record. A closed query yields an empty list.
    QList<int> pedidos()
    {
        QList<int> out;
        DataSet *q = m_dm->qryPedidosPendentes;
        for (int r = 0; q->active() && r < q->recordCount(); ++r)
            out << q->valueAt(r, q->fieldByName("IDPEDIDO")->index()).toInt();
        return out;
    }
    // The order under the query's cursor, which is the row the panel selected.
    int atual() { return m_dm->qryPedidosPendentes->fieldByName("IDPEDIDO")->asInteger(); }
    // Inserts one order whose delivery date is hoje plus diasEntrega (-3 means three days ago).
    // Defaulted QVariants are bound as empty values, and the colour rules and the missing-customer
    // case depend on that.
    void pedido(int id, const QVariant &cadastro, const char *status, int diasEntrega, const QTime &hora,
                const QVariant &recebido = QVariant(), const QVariant &cobranca = QVariant(),
                const QVariant &pagto = QVariant())
    {
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, STATUS, DATAENTREGA, HORAENTREGA, RECEBIDO, "
                        "DATACOBRANCA, DATAPAGTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, cadastro, status, hoje.addDays(diasEntrega), hora, recebido, cobranca, pagto});
    }
    // A view takes a double click only on the cell the button went down on.
    static void duploClique(DbGrid *g, int row)
    {
        // Centre of the row's first cell, in viewport coordinates, because the mouse events go to
        // the viewport.
        const QPoint celula = g->visualRect(g->model()->index(row, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula);
    }
    // Returns -1 when the order is not in the grid.
    static int linha(const DbGrid *g, int idPedido)
    {
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->gridModel()->valueAt(r, "IDPEDIDO").toInt() == idPedido)
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        // Written before the data module is created and DataModuleCreate runs.
        m_db->writeNetworkSettings();
        QSqlDatabase c = m_db->connection();
        // Two customers. Order 3's customer 2, BETO, is what openingAnOrder expects the customer
        // table to be on.
        Sql::exec(c, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'ANA')");
        Sql::exec(c, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (2, 'BETO')");
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        // The module is published globally for the panel code to reach.
        dmZUV = m_dm.get();
        // Building the module must show no message. On failure, the last text is printed.
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
    void init()
    {
        Sql::exec(db(), "DELETE FROM PEDIDOS");
        const QTime h10(10, 0), h9(9, 0), h8(8, 0), h14(14, 0), h7(7, 0);
        // Seed: 1 is today and received; 2 was due three days ago, billed yesterday, unpaid; 3, 4
        // and 5 are due in two days at 8:00, 14:00 and 7:00; 6 is Finalizado; 7 and 8 are 45 days
        // ahead and 40 days back. A load keeps {2,1,5,3,4}: 6 is dropped for its status, 7 and 8
        // fall outside the window, and the rest sort by delivery date and then time.
        pedido(1, 1, "Processando", 0, h10, "True", hoje.addDays(-5));
        pedido(2, 1, "Pendente", -3, h9, "False", hoje.addDays(-1));
        pedido(3, 2, "Processando", 2, h8, "False", hoje);
        // No customer, billed ten days ago but paid nine days ago. The payment keeps it at the
        // normal colour.
        pedido(4, QVariant(), "Processando", 2, h14, QVariant(), hoje.addDays(-10), hoje.addDays(-9));
        pedido(5, 2, "Pendente", 2, h7);
        pedido(6, 2, "Finalizado", 0, h8);
        pedido(7, 2, "Processando", 45, h8);
        pedido(8, 1, "Processando", -40, h8);
        // Left closed so each panel loads from scratch. refreshLoadsWhenClosed and
        // openingIsDisabledWithoutTheOrderWindow rely on this.
        m_dm->qryPedidosPendentes->close();
        m_dm->tbCadastro->close();
        // Reset so a value written by one receiving case does not carry into the next.
        NumeroPedidoReceber = "-1";
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        // Cleared before the module is destroyed, so the global never points at a freed module.
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    void rowColour_data()
    {
        QTest::addColumn<QVariant>("recebido");
        QTest::addColumn<QVariant>("cobranca");
        QTest::addColumn<QVariant>("pagto");
        QTest::addColumn<QColor>("cor");
        // A fixed day, passed to CorDaLinha as today, so these rows never depend on the clock.
        const QDate d(2025, 3, 31);
        const QVariant nada;
        // Received wins over an overdue billing date.
        QTest::newRow("received and overdue") << QVariant("True") << QVariant(d.addDays(-10)) << nada << PainelPendencias::CorRecebido;
        QTest::newRow("received, boolean") << QVariant(true) << nada << nada << PainelPendencias::CorRecebido;
        QTest::newRow("billed yesterday, unpaid") << QVariant("False") << QVariant(d.addDays(-1)) << nada << PainelPendencias::CorAtrasado;
        QTest::newRow("billed yesterday, not marked") << nada << QVariant(d.addDays(-1)) << nada << PainelPendencias::CorAtrasado;
        // Only the exact string "True" or a boolean true counts as received. Lower-case "true"
        // falls through to the billing check and is overdue.
        QTest::newRow("received only in lower case") << QVariant("true") << QVariant(d.addDays(-1)) << nada << PainelPendencias::CorAtrasado;
        QTest::newRow("billed today") << QVariant("False") << QVariant(d) << nada << PainelPendencias::CorNormal;
        QTest::newRow("billed tomorrow") << QVariant("False") << QVariant(d.addDays(1)) << nada << PainelPendencias::CorNormal;
        // A payment date cancels an overdue billing date.
        QTest::newRow("overdue but paid") << QVariant("False") << QVariant(d.addDays(-1)) << QVariant(d.addDays(-1)) << PainelPendencias::CorNormal;
        QTest::newRow("no billing date") << QVariant("False") << nada << nada << PainelPendencias::CorNormal;
        // Only the date part is compared: 23:59 yesterday is still before today.
        QTest::newRow("billed with a time of day") << nada << QVariant(QDateTime(d.addDays(-1), QTime(23, 59))) << nada << PainelPendencias::CorAtrasado;
    }
    void rowColour()
    {
        QFETCH(QVariant, recebido);
        QFETCH(QVariant, cobranca);
        QFETCH(QVariant, pagto);
        QFETCH(QColor, cor);
        QCOMPARE(PainelPendencias::CorDaLinha(recebido, cobranca, pagto, QDate(2025, 3, 31)), cor);
        // Pins the actual colour values, not just that the three constants differ.
        QCOMPARE(PainelPendencias::CorRecebido, QColor(230, 240, 230));
        QCOMPARE(PainelPendencias::CorAtrasado, QColor(255, 232, 232));
    }

    void loadsTheTwoMonthWindowWithColours()
    {
        PainelPendencias p;
        QCOMPARE(p.objectName(), QString("PanelPendencias"));
        // The label reads "00:00:00" until the first load, then hours and minutes without seconds.
        QCOMPARE(p.rxlHoraAtualiza->text(), QString("00:00:00"));
        QCOMPARE(p.dtpAgenda->date(), hoje);
        p.AtualizarAgenda();
        QCOMPARE(pedidos(), QList<int>({2, 1, 5, 3, 4}));
        QCOMPARE(atual(), 1);   // today's first delivery
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d$").match(p.rxlHoraAtualiza->text()).hasMatch());
        // The counter label shows the number of rows loaded.
        QCOMPARE(p.dbslPedidos->text(), QString("5"));

        QAbstractItemModel *m = p.rdbgPendencias->model();
        QCOMPARE(m->columnCount(), 13);
        // Every column of the query, under a caption a user reads (no raw column name).
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, QStringList({"Nº", "Código", "Dt.Pedido", "Dt.Entrega", "Dt.Pagto", "Hora Entrega", "Destinatário",
                                       "Telefone p/ Contato", "R", "Valor Total", "Endereço de Entrega", "End. Nº",
                                       "Data Cobrança"}));
        const QList<QPair<int, QColor>> cores = {{1, PainelPendencias::CorRecebido}, {2, PainelPendencias::CorAtrasado},
                                                 {3, PainelPendencias::CorNormal}, {4, PainelPendencias::CorNormal},
                                                 {5, PainelPendencias::CorNormal}};
        // Columns 0, 6 and 12 are the first, a middle and the last one, so the background must
        // cover the whole row.
        for (const auto &[id, cor] : cores)
            for (int c : {0, 6, 12})
                QCOMPARE(m->index(linha(p.rdbgPendencias, id), c).data(Qt::BackgroundRole).value<QColor>(), cor);
    }

    // Painting asks nothing of the clock: the day is asked when the list is
    // refreshed, and the colours follow the day of the last refresh.
    void todaysDateAskedPerRefreshNotPerCell()
    {
        int perguntas = 0;
        QDate dia = hoje;
        // Restores the real clock even when a failed QCOMPARE returns early from the test.
        const auto volta = qScopeGuard([relogio = PainelPendencias::Hoje] { PainelPendencias::Hoje = relogio; });
        PainelPendencias::Hoje = [&] {
            ++perguntas;
            return dia;
        };
        {
            PainelPendencias p;
            // Shown and exposed so the grid really paints when it is grabbed.
            p.resize(1000, 500);
            p.show();
            QVERIFY(QTest::qWaitForWindowExposed(&p));
            p.AtualizarAgenda();
            QCoreApplication::processEvents();
            const int aoCarregar = perguntas;
            // A load may ask for the day up to four times.
            QVERIFY2(aoCarregar <= 4, qPrintable(QString::number(aoCarregar)));
            // Three forced repaints of the viewport must not ask for the day again.
            for (int i = 0; i < 3; ++i)
                p.rdbgPendencias->viewport()->grab();
            QCOMPARE(perguntas, aoCarregar);

            const auto cor = [&p](int id) {
                return p.rdbgPendencias->model()->index(linha(p.rdbgPendencias, id), 6).data(Qt::BackgroundRole).value<QColor>();
            };
            QCOMPARE(cor(3), PainelPendencias::CorNormal);   // billed today
            // Moving the clock without a refresh leaves the colours as they were. After the
            // refresh, order 3's billing date of the old today is one day late, so it turns
            // overdue.
            dia = hoje.addDays(1);
            QCOMPARE(cor(3), PainelPendencias::CorNormal);
            p.botaoAtualizarClick();
            // A refresh may ask at most twice more.
            QVERIFY(perguntas - aoCarregar <= 2);
            QCOMPARE(cor(3), PainelPendencias::CorAtrasado);
        }
    }

    void filterOnOneDate()
    {
        PainelPendencias p;
        p.AtualizarAgenda();
        QVERIFY(p.botaoFiltrarData->isEnabled());
        QVERIFY(!p.botaoCancelarFiltro->isEnabled());

        // Only orders in production on that day: the pending one of the same day is left out.
        p.dtpAgenda->setDate(hoje.addDays(2));
        // A sentinel that shows whether the action rewrote the time label. Filtering must leave it
        // untouched.
        p.rxlHoraAtualiza->setText("antes");
        // Clicking the button, rather than calling the slot, also covers the signal connection.
        QTest::mouseClick(p.botaoFiltrarData, Qt::LeftButton);
        QCOMPARE(pedidos(), QList<int>({3, 4}));
        QVERIFY(p.filtrado());
        QVERIFY(!p.botaoFiltrarData->isEnabled());
        QVERIFY(p.botaoCancelarFiltro->isEnabled());
        QCOMPARE(p.dbslPedidos->text(), QString("2"));
        QCOMPARE(p.rxlHoraAtualiza->text(), QString("antes"));

        // Refreshing keeps the filter and notes the time.
        pedido(9, 1, "Processando", 2, QTime(16, 0));
        pedido(10, 1, "Processando", 0, QTime(16, 0));
        QTest::mouseClick(p.botaoAtualizar, Qt::LeftButton);
        QCOMPARE(pedidos(), QList<int>({3, 4, 9}));
        QVERIFY(p.rxlHoraAtualiza->text() != "antes");

        // Cancelling brings back the unfiltered list without noting the time.
        p.rxlHoraAtualiza->setText("antes");
        QTest::mouseClick(p.botaoCancelarFiltro, Qt::LeftButton);
        // Order 10 at 16:00 sorts after 1 at 10:00, and 9 at 16:00 sorts after 4 at 14:00.
        QCOMPARE(pedidos(), QList<int>({2, 1, 10, 5, 3, 4, 9}));
        QVERIFY(!p.filtrado());
        QVERIFY(p.botaoFiltrarData->isEnabled());
        QVERIFY(!p.botaoCancelarFiltro->isEnabled());
        QCOMPARE(p.rxlHoraAtualiza->text(), QString("antes"));

        // A date with nothing in production.
        p.dtpAgenda->setDate(hoje.addDays(-3));
        p.botaoFiltrarDataClick();
        QCOMPARE(pedidos(), QList<int>());
        QCOMPARE(p.dbslPedidos->text(), QString("0"));
    }

    void reloadingClearsTheFilter()
    {
        PainelPendencias p;
        p.dtpAgenda->setDate(hoje.addDays(2));
        p.botaoFiltrarDataClick();
        QCOMPARE(pedidos(), QList<int>({3, 4}));
        // Unlike the refresh button, this reloads the unfiltered list and re-enables filtering.
        p.Atendimento_AtualizarAgendaClick();
        QCOMPARE(pedidos(), QList<int>({2, 1, 5, 3, 4}));
        QVERIFY(p.botaoFiltrarData->isEnabled());
        QVERIFY(!p.botaoCancelarFiltro->isEnabled());
    }

    void refreshLoadsWhenClosed()
    {
        PainelPendencias p;
        // init left the query closed. The refresh button must open it as well as refresh an open
        // one.
        QVERIFY(!m_dm->qryPedidosPendentes->active());
        p.botaoAtualizarClick();
        QCOMPARE(pedidos(), QList<int>({2, 1, 5, 3, 4}));
        QVERIFY(p.rxlHoraAtualiza->text() != "00:00:00");
    }

    void openingIsDisabledWithoutTheOrderWindow()
    {
        PainelPendencias p;
        p.show();
        p.AtualizarAgenda();
        // With no open action set, the panel reports opening as unavailable and the tooltip omits
        // the double-click hint.
        QVERIFY(!p.abrirPedidoDisponivel());
        QVERIFY(!p.rdbgPendencias->toolTip().contains("Duplo clique"));
        // A double click on an order that has a customer must then do nothing: no message, and the
        // customer table stays closed.
        duploClique(p.rdbgPendencias, linha(p.rdbgPendencias, 3));
        QVERIFY(m_prompt->shown.isEmpty());
        QVERIFY(!m_dm->tbCadastro->active());
        // These buttons stay disabled while their actions are unset. Setting an action, as in the
        // later tests, enables them.
        for (QPushButton *b : {p.botaoReceber, p.botaoBuscar, p.bbCalendario})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }

    void openingAnOrder()
    {
        PainelPendencias p;
        QList<int> abertos;
        // Checked at call time, so the panel must have positioned the customer table (BETO for
        // order 3) and the order table on the order before calling the action.
        p.setAcaoAbrirPedido([&](int id) {
            abertos << id;
            QCOMPARE(m_dm->tbCadastro->fieldByName("NOME")->asString(), QString("BETO"));
            QCOMPARE(m_dm->tbPedido->fieldByName("IDPEDIDO")->asInteger(), id);
        });
        // The hint appears as soon as the action is set, before the panel is shown or loaded.
        QVERIFY(p.rdbgPendencias->toolTip().contains("(Duplo clique para abrir o pedido)"));
        p.show();
        p.AtualizarAgenda();
        duploClique(p.rdbgPendencias, linha(p.rdbgPendencias, 3));
        QCOMPARE(abertos, QList<int>{3});
        QVERIFY(m_prompt->shown.isEmpty());

        // A counter sale without a customer.
        QVERIFY(m_dm->qryPedidosPendentes->locate("IDPEDIDO", 4));
        p.rdbgPendenciasDblClick();
        QCOMPARE(m_prompt->texts(),
                 QStringList{"Identificador do cliente não encontrado.\r\rEfetue a busca manual do pedido (CTRL-F)."});
        QCOMPARE(m_prompt->shown.last().kind, Prompt::Kind::Warning);

        // Deleted by another workstation since the list was read.
        QVERIFY(m_dm->qryPedidosPendentes->locate("IDPEDIDO", 5));
        // Removed from the database after the list was read, so the query still lists it.
        Sql::exec(db(), "DELETE FROM PEDIDOS WHERE IDPEDIDO = 5");
        p.rdbgPendenciasDblClick();
        // An information message naming the id. The open action is not called again.
        QCOMPARE(m_prompt->lastText(), QString("Nenhum registro encontrado para: \r5"));
        QCOMPARE(m_prompt->shown.last().kind, Prompt::Kind::Information);
        QCOMPARE(abertos, QList<int>{3});
    }

    void receivingReloadsOnlyAfterACompletedReceipt_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<bool>("concluido");
        QTest::addColumn<bool>("recarregado");
        // antes is NumeroPedidoReceber before the click. concluido makes the action set "0" as a
        // finished receipt. recarregado says whether order 9, inserted after the load, appears.
        QTest::newRow("completed") << "-1" << true << true;
        QTest::newRow("cancelled") << "-1" << false << false;
        // A "0" already present before the click does not count as a completed receipt.
        QTest::newRow("cancelled after an earlier receipt") << "0" << false << false;
    }
    void receivingReloadsOnlyAfterACompletedReceipt()
    {
        QFETCH(QString, antes);
        QFETCH(bool, concluido);
        QFETCH(bool, recarregado);
        PainelPendencias p;
        QStringList numeros;
        p.setAcaoReceber([&](const QString &numero) {
            numeros << numero;
            if (concluido)
                NumeroPedidoReceber = "0";
        });
        QVERIFY(p.botaoReceber->isEnabled());
        // Nothing listed: nothing to receive.
        p.botaoReceberClick();
        QVERIFY(numeros.isEmpty());

        p.AtualizarAgenda();
        // Inserted after the load, so it shows up only if the panel reloads after the receipt.
        pedido(9, 1, "Processando", 1, QTime(9, 0));
        NumeroPedidoReceber = antes;
        QTest::mouseClick(p.botaoReceber, Qt::LeftButton);
        QCOMPARE(numeros, QStringList{"1"});   // the selected row, today's delivery
        QCOMPARE(pedidos().contains(9), recarregado);
    }

    void findAndCalendarCommands()
    {
        PainelPendencias p;
        int buscar = 0, calendario = 0;
        // Each action only counts its calls. Setting them enables both buttons.
        p.setAcaoBuscar([&] { ++buscar; });
        p.setAcaoCalendario([&] { ++calendario; });
        QVERIFY(p.botaoBuscar->isEnabled());
        QVERIFY(p.bbCalendario->isEnabled());
        QTest::mouseClick(p.botaoBuscar, Qt::LeftButton);
        QTest::mouseClick(p.bbCalendario, Qt::LeftButton);
        QCOMPARE(buscar, 1);
        QCOMPARE(calendario, 1);
    }
};

QTEST_MAIN(TestPainelPendencias)
#include "tst_painelpendencias.moc"

/*
 * Checks the data module's customer and order searches against one TestDatabase, seeded once with
 * seven customer names and shared by every case through the same data module and its qryCadastro.
 * Connection settings are written and the fake prompt exists before DataModuleCreate runs. Cases
 * run in declaration order and keep the rows they insert. allCustomersByName expects exactly the
 * seven seeded names, so it has to stay ahead of totalOfItemsInFixedPoint, which adds an eighth
 * customer. Besides the rows found, searchPlans asks the engine for the access plan of the SQL the
 * module built.
 */
#include "core/data/dmzuv.h"
#include "ground/fbclient.h"
#include "ground/sql.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QTest>

class TestSearch : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_t;
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;

    // Walks qryCadastro from the first row to eof and collects NOME, leaving the cursor past the
    // last row.
    QStringList names()
    {
        QStringList out;
        for (m_dm->qryCadastro->first(); !m_dm->qryCadastro->eof(); m_dm->qryCadastro->next())
            out << m_dm->qryCadastro->fieldByName("NOME")->asString();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDatabase>();
        m_t->writeNetworkSettings();
        QSqlDatabase db = m_t->connection();
        int id = 0;
        for (const char *n : {"SILVA", "SILVANA", "ANA SILVA", "O'NEIL", "50% OFF", "5X0 GRAFICA", "Silvio"})
            Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, CODIGO) VALUES (?, ?, ?)", {++id, QString::fromUtf8(n), QString::number(id)});
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
    }
    void cleanupTestCase()
    {
        m_dm.reset();
        m_prompt.reset();
        m_t.reset();
    }

    // kind 0 is an exact match, 1 matches the start of the name and 2 matches anywhere, with
    // results ordered by name. "Silvio" never matches "SIL", so the comparison is case sensitive.
    void customerSearch_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("exact") << "SILVA" << 0 << QStringList{"SILVA"};
        QTest::newRow("start") << "SIL" << 1 << QStringList{"SILVA", "SILVANA"};
        QTest::newRow("anywhere") << "SIL" << 2 << QStringList{"ANA SILVA", "SILVA", "SILVANA"};
        // A quote, % and _ in the value are taken literally. So "5_0" does not match "5X0
        // GRAFICA", and "%" alone finds no name starting with a percent sign.
        QTest::newRow("quote") << "O'N" << 1 << QStringList{"O'NEIL"};
        QTest::newRow("percent literal") << "50%" << 2 << QStringList{"50% OFF"};
        QTest::newRow("underscore literal") << "5_0" << 2 << QStringList{};
        QTest::newRow("percent is no wildcard") << "%" << 1 << QStringList{};
        QTest::newRow("nothing") << "XYZ" << 2 << QStringList{};
    }
    void customerSearch()
    {
        QFETCH(QString, value);
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        // PesquisarCliente answers true exactly when at least one row was found.
        QCOMPARE(m_dm->PesquisarCliente("NOME", value, kind), !expected.isEmpty());
        QCOMPARE(names(), expected);
    }

    // A search "anywhere" reads every name: the engine scans and sorts instead of
    // walking the name index row by row; the other searches use the index. The
    // whole list sorts as well.
    void searchPlans_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("nameIndex");
        QTest::newRow("exact") << 0 << true;
        QTest::newRow("start") << 1 << true;
        QTest::newRow("anywhere") << 2 << false;
    }
    void searchPlans()
    {
        QFETCH(int, kind);
        QFETCH(bool, nameIndex);
        m_dm->PesquisarCliente("NOME", "SIL", kind);
        // The module's SQL carries the named parameter :P0. It is swapped for a positional ? so
        // the plan can be asked for without binding a value.
        const QString plan = Fb::plano(m_t->connection(), QString(m_dm->qryCadastro->sql()).replace(":P0", "?"));
        QVERIFY2(plan.contains("IDX_CADASTRO_NOME") == nameIndex, qPrintable(plan));
        if (!nameIndex)
            QVERIFY2(plan.contains("SORT (CADASTRO NATURAL)"), qPrintable(plan));
        m_dm->TodosOsClientes();
        const OnDemandQuery todos = m_dm->qryCadastro->onDemandQuery();
        const QString chaves = Fb::plano(m_t->connection(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(todos.key, todos.from, todos.orderBy));
        // The keys walk the name index: the first customers without sorting them all.
        QVERIFY2(chaves.contains("ORDER IDX_CADASTRO_NOME") && !chaves.contains("SORT"), qPrintable(chaves));
    }

    void onlyKnownColumns()
    {
        // A column name outside the accepted set is refused with ZuvError before any SQL runs,
        // whether it carries SQL text or is a plain name.
        QVERIFY_THROWS_EXCEPTION(ZuvError, m_dm->PesquisarCliente("NOME) OR (1=1", "x", 0));
        QVERIFY_THROWS_EXCEPTION(ZuvError, m_dm->PesquisarCliente("EMAIL", "x", 0));
    }

    void allCustomersByName()
    {
        m_dm->TodosOsClientes();
        QCOMPARE(m_dm->qryCadastro->recordCount(), 7);
        // TotalClientesCadastrados counts the table separately from the rows the list loaded, and
        // both must agree.
        QCOMPARE(m_dm->TotalClientesCadastrados(), 7);
    }

    void pendingOrdersAroundToday()
    {
        QSqlDatabase db = m_t->connection();
        const QDate today = QDate::currentDate();
        struct O { int id; const char *status; QDate entrega; QTime hora; };
        const O orders[] = {
            {1, "Pendente", today.addDays(-3), QTime(9, 0)},
            {2, "Processando", today, QTime(15, 0)},
            {3, "Pendente", today, QTime(10, 0)},
            {4, "Finalizado", today, QTime(8, 0)},
            {5, "Pendente", today.addMonths(2), QTime(8, 0)},
        };
        for (const O &o : orders)
            Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, STATUS, DATAENTREGA, HORAENTREGA) VALUES (?, ?, ?, ?)",
                      {o.id, o.status, o.entrega, o.hora});
        // Order 4 is finished and order 5 is two months ahead, so neither is pending around today.
        // The rest sort by delivery date and then time: 1 (three days ago), then 3 (today 10:00),
        // then 2 (today 15:00).
        m_dm->AbrirPedidosPendentes();
        QList<int> ids;
        DataSet *q = m_dm->qryPedidosPendentes;
        // The bookmark keeps the row the module opened on, so the walk below can run and the
        // cursor can return to it afterwards.
        const auto current = q->bookmark();
        for (q->first(); !q->eof(); q->next())
            ids << q->fieldByName("IDPEDIDO")->asInteger();
        QCOMPARE(ids, QList<int>({1, 3, 2}));
        q->gotoBookmark(current);
        QCOMPARE(q->fieldByName("IDPEDIDO")->asInteger(), 3);   // today's first delivery
        QVERIFY(m_dm->PesquisarPedido("IDPEDIDO", "2"));
        QVERIFY(!m_dm->PesquisarPedido("IDPEDIDO", "99"));
    }

    void totalOfItemsInFixedPoint()
    {
        QSqlDatabase db = m_t->connection();
        Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (100, 'Itens')");
        Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO) VALUES (100, 100)");
        Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO) VALUES (101, 100)");
        Sql::exec(db, "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, QUANTIDADE, VALORUNITARIO) VALUES (1, 100, 2, 1.005)");
        Sql::exec(db, "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, QUANTIDADE, VALORUNITARIO) VALUES (2, 100, 1, 0.0001)");
        m_dm->tbCadastro->setSQL("SELECT * FROM cadastro WHERE idCadastro = 100");
        m_dm->tbCadastro->open();
        m_dm->tbPedido->open();
        m_dm->tbItem->open();
        QVERIFY(m_dm->tbPedido->locate("IDPEDIDO", 100));
        // Order 100 totals 2 × 1.005 + 1 × 0.0001 = 2.0101, raw 20101 in ten-thousandths, computed
        // without double rounding. The total follows the order located in tbPedido, and order 101
        // has no items, so it totals zero.
        QCOMPARE(m_dm->TotalizarItens().raw(), qint64(20101));
        QVERIFY(m_dm->tbPedido->locate("IDPEDIDO", 101));
        QCOMPARE(m_dm->TotalizarItens().raw(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"

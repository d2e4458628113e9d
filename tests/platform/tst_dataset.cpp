/*
 * Exercises DataSet, on a fresh test database per test, by driving it through calls and comparing
 * its state and events with what plain Sql queries on the same or a second "other" connection
 * return. The first part covers editing: the order of events, aborts that leave state as it was,
 * writes of changed columns only, cuts to column size, required fields, master/detail requeries,
 * and posts refused by their own writes, by the server, or by rows changed elsewhere. Then come
 * calculated fields, filters, client sort, locate, bookmarks and signals. The last part covers the
 * on-demand mode: keys first, rows read in pages, pages dropped and read again, a count and totals
 * that can come after the first page, and what happens when another connection adds or deletes
 * rows meanwhile.
 */
#include "ground/sql.h"
#include "ground/zuverror.h"
#include "platform/dataset/datasource.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include "platform/export/datasetexport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// init gives each test its own TestDatabase and cleanup destroys it, so rows inserted by one test
// never reach the next.
class TestDataSet : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // The connection name is kept because DataSets are pointed at a connection by name.
    QString m_conn;

    QSqlDatabase db() { return m_db->connection(); }

    void addCustomer(int id, const QString &nome)
    {
        Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (?, ?)", {id, nome});
    }
    // The date has a default so callers give only key and customer; a null customer stores an
    // order with no customer.
    void addOrder(int id, const QVariant &customer, const QDate &date = QDate(2026, 1, 1))
    {
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, DATAPEDIDO) VALUES (?, ?, ?)", {id, customer, date});
    }
    // Customers by key, each with its orders as a detail (not opened).
    void customersWithOrders(DataSet &cad, DataSource &dsCadastro, DataSet &ped)
    {
        cad.setConnectionName(m_conn);
        cad.setSQL("SELECT * FROM cadastro ORDER BY IDCADASTRO");
        ped.setConnectionName(m_conn);
        // :IDCADASTRO is filled from the master's current record through setMasterSource, so the
        // detail holds only the current customer's orders and requeries when the master moves.
        ped.setSQL(QStringList{"SELECT * FROM pedidos", "WHERE IDCADASTRO = :IDCADASTRO", "ORDER BY IDPEDIDO"});
        ped.setMasterSource(&dsCadastro, {"IDCADASTRO"});
    }
    // n customers whose names sort in another order than their keys; every other
    // one in Recife, the rest without a city.
    void addCustomers(int n)
    {
        // Names are 'Cliente ' plus MOD(i * 7919, n) padded to six digits, so text order follows
        // that number and not the key. For n = 5000: i = 1 gives 'Cliente 002919', i = 2 gives
        // 'Cliente 000838', and i = n gives 'Cliente 000000'. Because 7919 is prime, names stay
        // distinct while n is below 7919. Even keys get Recife and odd keys a null city.
        Sql::exec(db(), QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                                       "INSERT INTO CADASTRO (IDCADASTRO, NOME, CIDADE) VALUES (:i, "
                                       "'Cliente ' || LPAD(MOD(:i * 7919, %1), 6, '0'), IIF(MOD(:i, 2) = 0, 'Recife', NULL)); "
                                       "i = i + 1; END END").arg(n));
    }
    // Every customer above a key, by name, read on demand.
    static OnDemandQuery customersByName()
    {
        // MINIMO 0 takes every key, since keys start at 1. Columns, from, where and orderBy make
        // up the statement, and key names the column that identifies a row in the on-demand list.
        OnDemandQuery q;
        q.columns = "IDCADASTRO, NOME, CIDADE";
        q.from = "cadastro";
        q.where = "IDCADASTRO > :MINIMO";
        q.params = {{"MINIMO", 0}};
        q.orderBy = "NOME DESC";
        q.key = "IDCADASTRO";
        return q;
    }
    // The same list read whole, as the reference.
    void openWhole(DataSet &ds, const OnDemandQuery &q)
    {
        // Only MINIMO is copied as a parameter, which is the one parameter customersByName sets.
        ds.setConnectionName(m_conn);
        ds.setSQL(q.statement());
        ds.setParam("MINIMO", q.params.value("MINIMO"));
        ds.open();
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_conn = db().connectionName();
    }
    void cleanup() { m_db.reset(); }

    // Records every hook in call order through one full insert, edit and delete, and checks the
    // sequence against the classic one.
    void eventsRunInClassicOrder()
    {
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro");
        QStringList log;
        ds.beforeInsert = [&](DataSet &) { log << "BeforeInsert"; };
        // OnNewRecord fills the key because IDCADASTRO is required, and the post would be refused
        // without it.
        ds.onNewRecord = [&](DataSet &d) { log << "OnNewRecord"; d.fieldByName("IDCADASTRO")->setValue(1); };
        ds.afterInsert = [&](DataSet &) { log << "AfterInsert"; };
        ds.beforePost = [&](DataSet &) { log << "BeforePost"; };
        ds.afterPost = [&](DataSet &) { log << "AfterPost"; };
        ds.beforeEdit = [&](DataSet &) { log << "BeforeEdit"; };
        ds.afterEdit = [&](DataSet &) { log << "AfterEdit"; };
        ds.beforeDelete = [&](DataSet &) { log << "BeforeDelete"; };
        ds.afterDelete = [&](DataSet &) { log << "AfterDelete"; };
        ds.open();
        ds.insert();
        QCOMPARE(ds.state(), DataSetState::Insert);
        // The record's own defaults do not count as a change by the user.
        QVERIFY(!ds.modified());
        ds.fieldByName("NOME")->setAsString("Ana");
        ds.post();
        ds.edit();
        ds.fieldByName("NOME")->setAsString("Ana Maria");
        ds.post();
        // Removes the only row, so the table ends empty.
        ds.deleteRecord();
        QCOMPARE(log, QStringList({"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost",
                                   "BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeDelete", "AfterDelete"}));
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CADASTRO").toInt(), 0);
    }

    void abortLeavesStateAsItWas()
    {
        addCustomer(1, "Ana");
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro");
        bool refuse = true;
        // OperationAborted thrown from a before-hook cancels the operation. refuse lets the last
        // part get past beforeInsert, to show that a throw from OnNewRecord also cancels.
        ds.beforeInsert = [&](DataSet &) { if (refuse) throw OperationAborted(); };
        ds.beforePost = [&](DataSet &) { if (refuse) throw OperationAborted(); };
        ds.beforeDelete = [&](DataSet &) { if (refuse) throw OperationAborted(); };
        ds.open();
        QVERIFY_THROWS_EXCEPTION(OperationAborted, ds.insert());
        QCOMPARE(ds.state(), DataSetState::Browse);
        QCOMPARE(ds.recordCount(), 1);

        ds.edit();
        ds.fieldByName("NOME")->setAsString("Bia");
        QVERIFY_THROWS_EXCEPTION(OperationAborted, ds.post());
        // A refused post stays in Edit with the typed value; cancel then brings back the value
        // read.
        QCOMPARE(ds.state(), DataSetState::Edit);
        QCOMPARE(ds.fieldByName("NOME")->asString(), QString("Bia"));
        ds.cancel();
        QCOMPARE(ds.fieldByName("NOME")->asString(), QString("Ana"));

        QVERIFY_THROWS_EXCEPTION(OperationAborted, ds.deleteRecord());
        // The refused delete leaves the row both in the data set and in the table.
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(Sql::scalar(db(), "SELECT NOME FROM CADASTRO").toString(), QString("Ana"));

        // An exception in OnNewRecord takes the new record away again.
        refuse = false;
        ds.onNewRecord = [](DataSet &) { throw OperationAborted(); };
        QVERIFY_THROWS_EXCEPTION(OperationAborted, ds.insert());
        QCOMPARE(ds.state(), DataSetState::Browse);
        QCOMPARE(ds.recordCount(), 1);
    }

    void postWritesOnlyChangedColumns()
    {
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET CIDADE = 'Recife' WHERE IDCADASTRO = 1");
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro");
        ds.open();
        // Another workstation changes a column this one does not touch.
        Sql::exec(m_db->connection("other"), "UPDATE CADASTRO SET CIDADE = 'Olinda' WHERE IDCADASTRO = 1");
        // The UPDATE carries only NOME, so the Olinda written by the other connection survives;
        // CIDADE is not a concurrency field here, so the change elsewhere is not a conflict.
        ds.edit();
        ds.fieldByName("NOME")->setAsString("Ana Paula");
        ds.post();
        const auto row = Sql::records(db(), "SELECT NOME, CIDADE FROM CADASTRO WHERE IDCADASTRO = 1").first();
        QCOMPARE(row["NOME"].toString(), QString("Ana Paula"));
        QCOMPARE(row["CIDADE"].toString(), QString("Olinda"));
    }

    void textIsCutToColumnSize()
    {
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro");
        ds.open();
        // The size of a text field comes from the column, which is 8 for CODIGO.
        QCOMPARE(ds.fieldByName("CODIGO")->size(), 8);
        ds.insert();
        ds.fieldByName("IDCADASTRO")->setValue(5);
        ds.fieldByName("NOME")->setAsString(QString(70, QChar(0x00C9)));   // É, two bytes in UTF-8
        ds.fieldByName("CODIGO")->setAsString("123456789012");
        ds.post();
        // 70 two-byte characters are cut to 50 characters, counted as characters and not bytes;
        // CODIGO is cut to its 8 characters.
        QCOMPARE(Sql::scalar(db(), "SELECT CHAR_LENGTH(NOME) FROM CADASTRO").toInt(), 50);
        QCOMPARE(Sql::scalar(db(), "SELECT CODIGO FROM CADASTRO").toString(), QString("12345678"));
    }

    void requiredFieldChecked()
    {
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro");
        ds.open();
        QVERIFY(ds.fieldByName("IDCADASTRO")->required());
        ds.insert();
        ds.fieldByName("NOME")->setAsString("Ana");
        // ZuvError leaves the record in Insert so the key can still be filled; cancel then drops
        // the unsaved row.
        QVERIFY_THROWS_EXCEPTION(ZuvError, ds.post());
        QCOMPARE(ds.state(), DataSetState::Insert);
        ds.cancel();
        QVERIFY(ds.isEmpty());
    }

    void masterDetailRequeriesAndLinksNewRecords()
    {
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        addOrder(10, 1);
        addOrder(11, 1);
        addOrder(20, 2);
        // An order with a null customer matches no customer, because comparing with NULL is never
        // true in SQL.
        addOrder(30, QVariant());   // a counter sale
        DataSet cad("tbCadastro"), ped("tbPedido");
        DataSource dsCadastro("dsCadastro", &cad);
        customersWithOrders(cad, dsCadastro, ped);
        cad.open();
        ped.open();
        // Ana, the first customer, has orders 10 and 11.
        QCOMPARE(ped.recordCount(), 2);
        cad.next();
        QCOMPARE(ped.recordCount(), 1);
        QCOMPARE(ped.fieldByName("IDPEDIDO")->asInteger(), 20);
        ped.insert();
        // A new detail record takes the master's key without it being set by hand.
        QCOMPARE(ped.fieldByName("IDCADASTRO")->asInteger(), 2);
        ped.fieldByName("IDPEDIDO")->setValue(21);
        ped.post();
        QCOMPARE(Sql::scalar(db(), "SELECT IDCADASTRO FROM PEDIDOS WHERE IDPEDIDO = 21").toInt(), 2);
        cad.first();
        QCOMPARE(ped.recordCount(), 2);
        // While the master's controls are disabled the detail waits, then catches up.
        cad.disableControls();
        cad.last();
        QCOMPARE(ped.recordCount(), 2);
        cad.enableControls();
        QCOMPARE(ped.recordCount(), 2);
        QCOMPARE(ped.fieldByName("IDPEDIDO")->asInteger(), 20);
    }

    // A detail whose writes carry rules keeps its pending edit out of every move:
    // its own, its master's, a refresh; a plain detail is posted as before; while
    // the program ends, pending edits are dropped instead.
    void pendingEditOnlyByItsCommand_data()
    {
        // ownCommand marks the detail to post only by its own command; ending stands for the
        // program ending; move is what is tried while the edit is pending; written is "posted",
        // "refused" or "dropped".
        QTest::addColumn<bool>("ownCommand");
        QTest::addColumn<bool>("ending");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("written");   // empty: nothing written; else the move refused or not
        for (const char *m : {"detail next", "master next", "master close"}) {
            QTest::newRow(qPrintable(QString("plain, %1").arg(m))) << false << false << m << "posted";
            QTest::newRow(qPrintable(QString("own command, %1").arg(m)))
                << true << false << m << (QString(m) == "master close" ? "dropped" : "refused");
            QTest::newRow(qPrintable(QString("ending, %1").arg(m))) << false << true << m << "dropped";
        }
        QTest::newRow("own command, master refresh") << true << false << "master refresh" << "refused";
    }
    void pendingEditOnlyByItsCommand()
    {
        QFETCH(bool, ownCommand);
        QFETCH(bool, ending);
        QFETCH(QString, move);
        QFETCH(QString, written);
        FakePrompt prompt;
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        addOrder(10, 1);
        addOrder(11, 1);
        DataSet cad("tbCadastro"), ped("tbPedido");
        DataSource dsCadastro("dsCadastro", &cad);
        customersWithOrders(cad, dsCadastro, ped);
        ped.setPostOnlyByCommand(ownCommand);
        cad.open();
        ped.open();
        ped.edit();
        ped.fieldByName("OBSERVACOES")->setValue("typed");
        // A static switch that affects every DataSet; it is cleared again right after the move so
        // later tests are not affected.
        DataSet::setDiscardPending(ending);
        bool refused = false;
        try {
            if (move == "detail next")
                ped.next();
            else if (move == "master next")
                cad.next();
            else if (move == "master refresh")
                cad.refresh();
            else
                cad.close();
        } catch (const OperationAborted &) {
            refused = true;
        }
        DataSet::setDiscardPending(false);
        const bool stored = Sql::scalar(db(), "SELECT COUNT(*) FROM PEDIDOS WHERE OBSERVACOES = 'typed'").toInt() == 1;
        QCOMPARE(stored, written == "posted");
        QCOMPARE(refused, written == "refused");
        // A refused move tells the user once; the other outcomes show nothing.
        QCOMPARE(prompt.texts(), refused ? QStringList{"Confirme ou cancele as alterações!"} : QStringList());
        if (refused) {
            // Nothing moved: the master and the edit are where they were.
            QCOMPARE(cad.fieldByName("IDCADASTRO")->asInteger(), 1);
            QVERIFY(ped.isEditing());
            QCOMPARE(ped.fieldByName("IDPEDIDO")->asInteger(), 10);
            ped.cancel();
            // Bia has no orders, so once the edit is cancelled the master moves and the detail
            // empties.
            cad.next();
            QCOMPARE(ped.recordCount(), 0);
        } else {
            QVERIFY(!ped.isEditing());
        }
    }

    // Written in the post's transaction: what it computes is stored with the row,
    // and its failure leaves neither.
    void duringPostGoesWithTheRow()
    {
        addCustomer(1, "Ana");
        DataSet cad("tbCadastro");
        cad.setConnectionName(m_conn);
        cad.setSQL("SELECT * FROM cadastro");
        bool falhar = false;
        // duringPost runs inside the post's transaction and writes through d.database(), so its
        // UPDATE commits or rolls back together with the row.
        cad.duringPost = [&](DataSet &d) {
            Sql::exec(d.database(), "UPDATE CADASTRO SET CIDADE = 'Recife' WHERE IDCADASTRO = ?", {d.fieldByName("IDCADASTRO")->value()});
            d.fieldByName("CIDADE")->setValue("Recife");
            if (falhar)
                throw ZuvError("falhou");
        };
        cad.open();
        cad.edit();
        cad.fieldByName("NOME")->setValue("Ana Maria");
        cad.post();
        QCOMPARE(Sql::scalar(db(), "SELECT NOME || '/' || CIDADE FROM CADASTRO").toString(), QString("Ana Maria/Recife"));
        QCOMPARE(cad.fieldByName("CIDADE")->asString(), QString("Recife"));
        Sql::exec(db(), "UPDATE CADASTRO SET CIDADE = NULL");
        falhar = true;
        cad.edit();
        cad.fieldByName("NOME")->setValue("Ana B");
        // The throw rolls back both NOME and the hook's CIDADE, leaving the stored row as "Ana
        // Maria/-".
        QVERIFY_THROWS_EXCEPTION(ZuvError, cad.post());
        QCOMPARE(Sql::scalar(db(), "SELECT NOME || '/' || COALESCE(CIDADE, '-') FROM CADASTRO").toString(), QString("Ana Maria/-"));
        cad.cancel();
        // Stored by another statement here: a cancel keeps it, the next update's check too.
        Sql::exec(db(), "UPDATE CADASTRO SET CIDADE = 'Olinda'");
        // CIDADE is now checked on write. adoptStoredValues tells the data set that Olinda is what
        // is stored, so cancel keeps it and the next post's check compares against Olinda and
        // succeeds.
        cad.setConcurrencyFields({"CIDADE"});
        cad.edit();
        cad.fieldByName("NOME")->setValue("Ana C");
        cad.adoptStoredValues({{"CIDADE", "Olinda"}});
        cad.cancel();
        QCOMPARE(cad.fieldByName("CIDADE")->asString(), QString("Olinda"));
        falhar = false;
        // Removing the hook keeps it from setting Recife again, which would change the checked
        // column.
        cad.duringPost = nullptr;
        cad.edit();
        cad.fieldByName("NOME")->setValue("Ana D");
        cad.post();
        QCOMPARE(Sql::scalar(db(), "SELECT NOME FROM CADASTRO").toString(), QString("Ana D"));
    }

    void calculatedFieldsAndFilter()
    {
        // Row 1 has no file and row 2 has one, so only row 2 passes the filter on Anexo below.
        Sql::exec(db(), "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, DESCRICAO, QUANTIDADE, VALORUNITARIO, ARQUIVO) VALUES (1, 1, 'A', 3, 1.1, NULL)");
        Sql::exec(db(), "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, DESCRICAO, QUANTIDADE, VALORUNITARIO, ARQUIVO) VALUES (2, 1, 'B', 2, 5, '/tmp/x.pdf')");
        DataSet ds("tbItem");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM itenspedido ORDER BY IDITEM");
        ds.addCalculatedField("ValorTotal", FieldType::Currency);
        ds.addCalculatedField("Anexo", FieldType::Boolean);
        ds.onCalcFields = [](DataSet &d) {
            // Row 1: 3 × 1.1 = 3.3; row 2: 2 × 5 = 10.
            d.fieldByName("ValorTotal")->setAsFloat(d.fieldByName("QUANTIDADE")->asFloat() * d.fieldByName("VALORUNITARIO")->asFloat());
            d.fieldByName("Anexo")->setValue(!d.fieldByName("ARQUIVO")->asString().isEmpty());
        };
        ds.onFilterRecord = [](DataSet &d) { return d.fieldByName("Anexo")->asBoolean(); };
        ds.open();
        QCOMPARE(ds.fieldByName("ValorTotal")->asFloat(), 3.3);
        QCOMPARE(ds.fieldByName("Anexo")->asBoolean(), false);
        QCOMPARE(ds.valueAt(1, ds.fieldByName("ValorTotal")->index()).toDouble(), 10.0);
        // Editing recalculates at once, and tells the controls of each
        // calculated field that changed (not of those that did not).
        ds.edit();
        QList<Field *> avisados;
        connect(&ds, &DataSet::recordChanged, &ds, [&avisados](Field *f) { avisados << f; });
        // 10 × 1.1 = 11. QUANTIDADE and the ValorTotal that followed it are reported; Anexo did
        // not change, so it is not.
        ds.fieldByName("QUANTIDADE")->setAsFloat(10);
        QCOMPARE(ds.fieldByName("ValorTotal")->asFloat(), 11.0);
        QCOMPARE(avisados, (QList<Field *>{ds.fieldByName("QUANTIDADE"), ds.fieldByName("ValorTotal")}));
        avisados.clear();
        ds.fieldByName("ARQUIVO")->setValue("/tmp/y.pdf");
        // Anexo goes from false to true and is reported; ValorTotal is unchanged and is not.
        QCOMPARE(avisados, (QList<Field *>{ds.fieldByName("ARQUIVO"), ds.fieldByName("Anexo")}));
        disconnect(&ds, &DataSet::recordChanged, &ds, nullptr);
        ds.cancel();
        // Cancel goes back to quantity 3, and the calculated field follows.
        QCOMPARE(ds.fieldByName("ValorTotal")->asFloat(), 3.3);
        // The filter reads the calculated Anexo, so only row 2 passes.
        ds.setFiltered(true);
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.fieldByName("IDITEM")->asInteger(), 2);
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 2);
    }

    void clientSortKeepsOrderAfterPost()
    {
        Sql::exec(db(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, DATAVENCTO) VALUES (1, 1, '2026-03-10')");
        Sql::exec(db(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, DATAVENCTO) VALUES (2, 1, '2026-01-10')");
        Sql::exec(db(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, DATAVENCTO) VALUES (3, 1, '2026-02-10')");
        DataSet ds("tbPagto");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM pagtos ORDER BY IDPAGTO DESC");
        // The client sort on DATAVENCTO replaces the server's DESC order: January (2), February
        // (3), March (1).
        ds.setIndexFieldNames("DATAVENCTO");
        ds.open();
        QList<int> order;
        for (ds.first(); !ds.eof(); ds.next())
            order << ds.fieldByName("IDPAGTO")->asInteger();
        QCOMPARE(order, QList<int>({2, 3, 1}));
        ds.first();
        ds.edit();
        // Moving row 2 to December sends it last, and the cursor follows it to recNo 3.
        ds.fieldByName("DATAVENCTO")->setValue(QDate(2026, 12, 1));
        ds.post();
        QCOMPARE(ds.fieldByName("IDPAGTO")->asInteger(), 2);
        QCOMPARE(ds.recNo(), 3);
    }

    void locateAndBookmarks()
    {
        addCustomer(1, "Ana Souza");
        addCustomer(2, "bia Lima");
        addCustomer(3, "Carla");
        DataSet ds("qryCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro ORDER BY IDCADASTRO");
        ds.open();
        // Case-insensitive and partial, so "BIA" finds "bia Lima".
        QVERIFY(ds.locate("NOME", "BIA", LocateCaseInsensitive | LocatePartialKey));
        QCOMPARE(ds.fieldByName("IDCADASTRO")->asInteger(), 2);
        const auto b = ds.bookmark();
        // Case-sensitive, "BIA" matches nothing, and a failed locate leaves the cursor on row 2.
        QVERIFY(!ds.locate("NOME", "BIA", LocatePartialKey));
        QCOMPARE(ds.fieldByName("IDCADASTRO")->asInteger(), 2);
        QVERIFY(ds.locate("IDCADASTRO", 3));
        ds.gotoBookmark(b);
        QCOMPARE(ds.fieldByName("NOME")->asString(), QString("bia Lima"));
        // Several fields are named with ';' and their values are given as a list in the same
        // order.
        QVERIFY(ds.locate("IDCADASTRO;NOME", QVariantList{1, "Ana Souza"}));
    }

    void navigationFlags()
    {
        DataSet ds("qryCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro");
        ds.open();
        // An empty result is at both ends at once.
        QVERIFY(ds.eof() && ds.bof() && ds.isEmpty());
        ds.close();
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        ds.open();
        QVERIFY(!ds.eof());
        int n = 0;
        while (!ds.eof()) { ++n; ds.next(); }
        QCOMPARE(n, 2);
        // A next from the last row sets eof without leaving it, so one prior reaches row 1; a
        // prior from row 1 sets bof.
        ds.prior();
        QVERIFY(!ds.bof());
        QCOMPARE(ds.recNo(), 1);
        ds.prior();
        QVERIFY(ds.bof());
    }

    void tableWithoutKeyEditsOneRow()
    {
        // Two identical rows with no key: the edit and the delete below must each touch only one
        // of them.
        Sql::exec(db(), "INSERT INTO GROUPACCESS (GROUPNAME, PERMISSION) VALUES ('Caixa', 'A')");
        Sql::exec(db(), "INSERT INTO GROUPACCESS (GROUPNAME, PERMISSION) VALUES ('Caixa', 'A')");
        DataSet ds("dbGroupAccess");
        ds.setConnectionName(m_conn);
        ds.setTableName("GROUPACCESS");
        ds.open();
        ds.edit();
        ds.fieldByName("PERMISSION")->setAsString("B");
        ds.post();
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM GROUPACCESS WHERE PERMISSION = 'B'").toInt(), 1);
        ds.deleteRecord();
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM GROUPACCESS").toInt(), 1);
    }

    void keyFromTriggerReadBack()
    {
        DataSet ds("qryCaixa");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM caixa");
        ds.open();
        ds.append();
        ds.fieldByName("HISTORICO")->setAsString("Venda");
        // The key is not required here, so the post is not refused and the database assigns the
        // key; the post reads it back into the field.
        ds.fieldByName("IDCAIXA")->setRequired(false);
        ds.post();
        QVERIFY(ds.fieldByName("IDCAIXA")->asInteger() > 0);
        QCOMPARE(Sql::scalar(db(), "SELECT IDCAIXA FROM CAIXA").toInt(), ds.fieldByName("IDCAIXA")->asInteger());
    }

    void changedByAnotherWorkstation()
    {
        addCustomer(1, "Ana");
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro");
        ds.open();
        Sql::exec(m_db->connection("other"), "DELETE FROM CADASTRO");
        ds.edit();
        ds.fieldByName("NOME")->setAsString("Bia");
        // The row is gone, so the update finds nothing and throws Sql::RegistroAlterado.
        QVERIFY_THROWS_EXCEPTION(Sql::RegistroAlterado, ds.post());
        // The edit of a row that is gone cannot be kept: the rows as they are now.
        QCOMPARE(ds.state(), DataSetState::Browse);
        QVERIFY(ds.isEmpty());
    }

    // Another workstation deletes the row, or changes a column this data set writes
    // only as it read it, before this one updates or deletes: the write finds no
    // row, nothing that went with it is written, and the rows are read again.
    void writeOfARowNoLongerAsRead_data()
    {
        // outra is the statement run at the other connection before this one writes; excluir
        // chooses delete over update; recusado says whether the write must be refused.
        QTest::addColumn<QString>("outra");
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<bool>("recusado");
        QTest::newRow("deleted, then deleted") << "DELETE FROM CADASTRO WHERE IDCADASTRO = 1" << true << true;
        QTest::newRow("deleted, then updated") << "DELETE FROM CADASTRO WHERE IDCADASTRO = 1" << false << true;
        QTest::newRow("checked column changed, then deleted") << "UPDATE CADASTRO SET CIDADE = 'Olinda'" << true << true;
        QTest::newRow("checked column changed, then updated") << "UPDATE CADASTRO SET CIDADE = 'Olinda'" << false << true;
        QTest::newRow("checked column emptied, then updated") << "UPDATE CADASTRO SET CIDADE = NULL" << false << true;
        // BAIRRO is not a concurrency field, so the update goes through.
        QTest::newRow("other column changed, then updated") << "UPDATE CADASTRO SET BAIRRO = 'Boa Vista'" << false << false;
    }
    void writeOfARowNoLongerAsRead()
    {
        QFETCH(QString, outra);
        QFETCH(bool, excluir);
        QFETCH(bool, recusado);
        addCustomer(1, "Ana");
        Sql::exec(db(), "UPDATE CADASTRO SET CIDADE = 'Recife' WHERE IDCADASTRO = 1");
        addCustomer(2, "Bia");
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro ORDER BY IDCADASTRO");
        ds.setConcurrencyFields({"CIDADE"});
        ds.open();
        Sql::exec(m_db->connection("other"), outra);
        // Written together with row 1's write; if that write is refused, the change to row 2 must
        // not be stored either.
        const auto junto = [&] { Sql::exec(db(), "UPDATE CADASTRO SET OBSERVACOES = 'junto' WHERE IDCADASTRO = 2"); };
        const auto escrever = [&] {
            if (excluir) {
                ds.deleteRecordWith(junto);
            } else {
                ds.edit();
                ds.fieldByName("NOME")->setAsString("Ana Paula");
                ds.postWith(junto);
            }
        };
        if (!recusado) {
            escrever();
            QCOMPARE(Sql::scalar(db(), "SELECT NOME FROM CADASTRO WHERE IDCADASTRO = 1").toString(), QString("Ana Paula"));
            return;
        }
        QVERIFY_THROWS_EXCEPTION(Sql::RegistroAlterado, escrever());
        QCOMPARE(ds.state(), DataSetState::Browse);
        QVERIFY(Sql::scalar(db(), "SELECT OBSERVACOES FROM CADASTRO WHERE IDCADASTRO = 2").isNull());
        // The first row as it is now, which the data set must show after being read again.
        const QVariantList agora = Sql::rows(db(), "SELECT NOME, CIDADE FROM CADASTRO ORDER BY IDCADASTRO").first();
        ds.first();
        // With row 1 deleted only row 2 is left; after an update elsewhere both rows remain.
        QCOMPARE(ds.recordCount(), outra.startsWith("DELETE") ? 1 : 2);
        QCOMPARE(ds.fieldByName("NOME")->asString(), agora.value(0).toString());
        QCOMPARE(ds.fieldByName("CIDADE")->asString(), agora.value(1).toString());
    }

    // A post refused after the row was written (its own writes failed, or the
    // server refused the row) writes nothing and leaves the record pending as
    // typed, without what the transaction set in it; the same post then writes
    // the row and its own writes together.
    void refusedPostKeepsWhatWasTyped_data()
    {
        // inserindo chooses an append over an edit; comJunto adds writes that go with the post and
        // fail.
        QTest::addColumn<bool>("inserindo");
        QTest::addColumn<bool>("comJunto");
        QTest::newRow("insert with its own writes") << true << true;
        QTest::newRow("edit with its own writes") << false << true;
        QTest::newRow("plain insert") << true << false;
    }
    void refusedPostKeepsWhatWasTyped()
    {
        QFETCH(bool, inserindo);
        QFETCH(bool, comJunto);
        addCustomer(1, "Ana");
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro ORDER BY IDCADASTRO");
        ds.open();
        const QString nome = inserindo ? "Bia" : "Ana Paula";
        if (inserindo) {
            ds.append();
            // A key already taken: the server refuses the plain insert.
            ds.fieldByName("IDCADASTRO")->setValue(comJunto ? 2 : 1);
        } else {
            ds.edit();
        }
        ds.fieldByName("NOME")->setAsString(nome);
        bool recusar = true;
        const auto junto = [&] {
            Sql::exec(db(), "UPDATE CADASTRO SET OBSERVACOES = 'junto' WHERE IDCADASTRO = 1");
            // CIDADE is set within the transaction, so after the refusal the field must be null
            // again.
            ds.fieldByName("CIDADE")->setAsString("Calculada");
            if (recusar)
                throw DbError("Disco cheio");
        };
        if (comJunto)
            QVERIFY_THROWS_EXCEPTION(DbError, ds.postWith(junto));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
        // The refused post keeps the state and the typed values, and leaves the table as it was.
        QCOMPARE(ds.state(), inserindo ? DataSetState::Insert : DataSetState::Edit);
        QVERIFY(ds.modified());
        QCOMPARE(ds.fieldByName("NOME")->asString(), nome);
        QVERIFY(ds.fieldByName("CIDADE")->isNull());
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CADASTRO").toInt(), 1);
        QCOMPARE(Sql::scalar(db(), "SELECT NOME FROM CADASTRO").toString(), QString("Ana"));
        QVERIFY(Sql::scalar(db(), "SELECT OBSERVACOES FROM CADASTRO").isNull());

        // Once it can, the same post writes what was typed with what goes with it.
        recusar = false;
        if (comJunto) {
            ds.postWith(junto);
        } else {
            // The plain insert needs a free key, so key 3 replaces the taken 1.
            ds.fieldByName("IDCADASTRO")->setValue(3);
            ds.post();
        }
        QCOMPARE(ds.state(), DataSetState::Browse);
        const int id = ds.fieldByName("IDCADASTRO")->asInteger();
        QCOMPARE(Sql::scalar(db(), "SELECT NOME FROM CADASTRO WHERE IDCADASTRO = ?", {id}).toString(), nome);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CADASTRO WHERE OBSERVACOES = 'junto'").toInt(), comJunto ? 1 : 0);
    }

    // A command that edits and writes the record itself gives it back when its
    // write is refused: an edit it started goes, an edit typed before it stays
    // as typed, without what the command set.
    void commandRefusedGivesTheRecordBack_data()
    {
        QTest::addColumn<bool>("digitado");
        QTest::newRow("nothing typed") << false;
        QTest::newRow("typed before the command") << true;
    }
    void commandRefusedGivesTheRecordBack()
    {
        QFETCH(bool, digitado);
        addCustomer(1, "Ana");
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro ORDER BY IDCADASTRO");
        ds.open();
        if (digitado) {
            ds.edit();
            ds.fieldByName("NOME")->setAsString("Ana Paula");
        }
        // The command starts an edit only if none was typed, sets a field, and posts with writes
        // that always fail.
        const auto comando = [&] {
            if (!ds.isEditing())
                ds.edit();
            ds.fieldByName("CIDADE")->setAsString("Copiada");
            ds.postWith([] { throw DbError("Conexão perdida"); });
        };
        // runRestoringOnFailure undoes what the command did: it cancels an edit the command
        // started, or brings back the edit typed before it without CIDADE.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.runRestoringOnFailure(comando));
        QCOMPARE(ds.state(), digitado ? DataSetState::Edit : DataSetState::Browse);
        QCOMPARE(ds.modified(), digitado);
        QCOMPARE(ds.fieldByName("NOME")->asString(), QString(digitado ? "Ana Paula" : "Ana"));
        QVERIFY(ds.fieldByName("CIDADE")->isNull());
        QVERIFY(Sql::scalar(db(), "SELECT CIDADE FROM CADASTRO").isNull());
        if (digitado) {
            ds.post();
            // The typed name is stored alone; the CIDADE the command set was dropped.
            QCOMPARE(Sql::scalar(db(), "SELECT NOME FROM CADASTRO").toString(), QString("Ana Paula"));
            QVERIFY(Sql::scalar(db(), "SELECT CIDADE FROM CADASTRO").isNull());
        }
    }

    void signalsReachDataSource()
    {
        addCustomer(1, "Ana");
        addCustomer(2, "Bia");
        DataSet ds("tbCadastro");
        ds.setConnectionName(m_conn);
        ds.setSQL("SELECT * FROM cadastro");
        DataSource src("dsCadastro", &ds);
        QSignalSpy state(&src, &DataSource::stateChanged);
        QSignalSpy scroll(&src, &DataSource::scrolled);
        QSignalSpy record(&src, &DataSource::recordChanged);
        ds.open();
        ds.next();
        // Opening and moving next each scroll the source, so there are at least two scrolls.
        QVERIFY(scroll.count() >= 2);
        ds.edit();
        ds.fieldByName("NOME")->setAsString("X");
        // One field change reports one recordChanged, carrying that field.
        QCOMPARE(record.count(), 1);
        QCOMPARE(record.first().first().value<Field *>(), ds.fieldByName("NOME"));
        ds.cancel();
        // Open, edit and cancel each change the state.
        QVERIFY(state.count() >= 3);
    }

    // More rows than are kept at once: every row comes, in the list's order, with
    // the values a whole read gives; rows read long ago are read again when needed.
    void onDemandReachesEveryRow()
    {
        // n = 5000 is more rows than the list keeps at once, so early pages are dropped by the
        // time the walk ends.
        constexpr int n = 5000;
        addCustomers(n);
        DataSet lista("qryCadastro");
        lista.setConnectionName(m_conn);
        lista.setOnDemand(customersByName());
        lista.open();
        DataSet inteira("inteira");
        openWhole(inteira, customersByName());
        QCOMPARE(lista.recordCount(), n);
        const int nome = lista.fieldByName("NOME")->index(), cidade = lista.fieldByName("CIDADE")->index();
        int i = 0;
        for (lista.first(), inteira.first(); !lista.eof(); lista.next(), inteira.next(), ++i) {
            QCOMPARE(lista.fieldByName("IDCADASTRO")->asInteger(), inteira.fieldByName("IDCADASTRO")->asInteger());
            QCOMPARE(lista.fieldByName("NOME")->asString(), inteira.fieldByName("NOME")->asString());
            QCOMPARE(lista.fieldByName("CIDADE")->value(), inteira.fieldByName("CIDADE")->value());
        }
        QCOMPARE(i, n);
        // Changed meanwhile: the first page was dropped and is read again, the last is still held.
        Sql::exec(m_db->connection("other"), "UPDATE CADASTRO SET NOME = 'Mudou' WHERE IDCADASTRO IN (?, ?)",
                  {inteira.valueAt(0, 0), inteira.valueAt(n - 1, 0)});
        QCOMPARE(lista.displayTextAt(0, nome), QString("Mudou"));
        QCOMPARE(lista.valueAt(n - 1, nome), inteira.valueAt(n - 1, nome));
        // A middle row, whose page was dropped, is read again with its city as stored.
        QCOMPARE(lista.valueAt(2500, cidade), inteira.valueAt(2500, cidade));
        lista.setRecNo(1);
        QCOMPARE(lista.fieldByName("NOME")->asString(), QString("Mudou"));
        lista.close();
        // Closing leaves no rows.
        QVERIFY(lista.isEmpty());
    }

    void onDemandLocateAndTotals_data()
    {
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("opcoes");
        QTest::addColumn<bool>("acha");
        // campos and valor are what to find, opcoes are locate flags, and acha says whether a row
        // is found.
        QTest::newRow("key") << "IDCADASTRO" << QVariant(321) << 0 << true;
        // Partial and case-insensitive, so several names starting with "Cliente 00042" can match;
        // the first in NOME DESC order must be the one found by both reads.
        QTest::newRow("name start, any case") << "NOME" << QVariant("cliente 00042") << int(LocateCaseInsensitive | LocatePartialKey) << true;
        QTest::newRow("whole name") << "NOME" << QVariant("Cliente 000377") << 0 << true;
        QTest::newRow("case counts") << "NOME" << QVariant("cliente 000377") << 0 << false;
        // An empty string stands for a null city, which odd keys have.
        QTest::newRow("no city") << "CIDADE" << QVariant(QString()) << 0 << true;
        QTest::newRow("two fields") << "CIDADE;NOME" << QVariant(QVariantList{"Recife", "Cliente 0001"})
                                    << int(LocatePartialKey) << true;
        QTest::newRow("longer than the column") << "NOME" << QVariant(QString(80, 'x')) << int(LocatePartialKey) << false;
        QTest::newRow("no such key") << "IDCADASTRO" << QVariant(99999) << 0 << false;
    }
    // A locate on a list read on demand is answered by the server, and finds the
    // first row in the list's order, as a whole read finds it.
    void onDemandLocateAndTotals()
    {
        QFETCH(QString, campos);
        QFETCH(QVariant, valor);
        QFETCH(int, opcoes);
        QFETCH(bool, acha);
        addCustomers(500);
        DataSet lista("qryCadastro");
        lista.setConnectionName(m_conn);
        OnDemandQuery q = customersByName();
        // MINIMO 10 keeps keys 11 to 500; their sum is 500 × 501 / 2 - 55 = 125195.
        q.params = {{"MINIMO", 10}};
        q.totals << "SUM(IDCADASTRO)";
        lista.setOnDemand(q);
        lista.open();
        DataSet inteira("inteira");
        openWhole(inteira, q);
        // Starting from row 300 shows that a failed locate leaves the cursor where it was.
        lista.setRecNo(300);
        QCOMPARE(lista.locate(campos, valor, opcoes), acha);
        QCOMPARE(inteira.locate(campos, valor, opcoes), acha);
        QCOMPARE(lista.recNo(), acha ? inteira.recNo() : 300);
        QCOMPARE(lista.total(0).toLongLong(), qlonglong(500 * 501 / 2 - 55));
        // Only one total was asked for, so a second index gives an invalid value.
        QVERIFY(!lista.total(1).isValid());
    }

    // Refresh reads the keys again and keeps the current row; a row deleted at
    // another workstation before its page was read shows only its key.
    void onDemandRefreshAndRowsGone()
    {
        addCustomers(1000);
        DataSet lista("qryCadastro");
        lista.setConnectionName(m_conn);
        lista.setOnDemand(customersByName());
        lista.open();
        // The last row's page is not read yet.
        const QVariant ultimo = Sql::scalar(db(), "SELECT FIRST 1 IDCADASTRO FROM CADASTRO ORDER BY NOME");
        QVERIFY(lista.locate("IDCADASTRO", 10));
        const int pos = lista.recNo();
        Sql::exec(m_db->connection("other"), "DELETE FROM CADASTRO WHERE IDCADASTRO = ?", {ultimo});
        // 'A primeira' sorts after every 'Cliente …' name in descending order, so after a refresh
        // it becomes row 999 and the count stays at 1000.
        Sql::exec(m_db->connection("other"), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (5000, 'A primeira')");
        QCOMPARE(lista.valueAt(999, 0).toInt(), ultimo.toInt());
        // Before the refresh, the deleted row keeps its key but has no values.
        QVERIFY(lista.valueAt(999, 1).isNull());
        lista.refresh();
        QCOMPARE(lista.recordCount(), 1000);
        QCOMPARE(lista.fieldByName("IDCADASTRO")->asInteger(), 10);
        // The refresh keeps the cursor on key 10 at the same position, since the changes happened
        // below it.
        QCOMPARE(lista.recNo(), pos);
        QCOMPARE(lista.valueAt(999, 1).toString(), QString("A primeira"));
        // Editing a row of the list writes it, and the key stays known.
        lista.edit();
        lista.fieldByName("NOME")->setAsString("Dez");
        lista.post();
        QCOMPARE(Sql::scalar(db(), "SELECT NOME FROM CADASTRO WHERE IDCADASTRO = 10").toString(), QString("Dez"));
        QVERIFY(lista.locate("IDCADASTRO", 10));
        // A new statement ends the reading on demand.
        lista.setSQL("SELECT * FROM cadastro WHERE IDCADASTRO < 5");
        // setSQL replaces the on-demand query, so open reads the new statement whole.
        QVERIFY(!lista.onDemand());
        lista.open();
        QCOMPARE(lista.recordCount(), 4);
    }

    // Counted after the first rows: the first page alone until the count is read,
    // then every row and the totals, whichever move asks for them first.
    void onDemandCountLater_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::newRow("its own turn") << "count";
        QTest::newRow("next past the first page") << "next";
        QTest::newRow("last") << "last";
        QTest::newRow("a row far down") << "recno";
        QTest::newRow("locate a key far down") << "locate key";
        QTest::newRow("locate a name far down") << "locate name";
        QTest::newRow("new record") << "insert";
        QTest::newRow("export") << "export";
    }
    void onDemandCountLater()
    {
        QFETCH(QString, passo);
        // 350 rows ordered by key; the first page holds 100, which is what recordCount shows
        // before the count.
        constexpr int n = 350;
        addCustomers(n);
        DataSet lista("qryCadastro");
        lista.setConnectionName(m_conn);
        OnDemandQuery q = customersByName();
        q.orderBy = "IDCADASTRO";
        q.totals << "SUM(IDCADASTRO)";
        q.countLater = true;
        lista.setOnDemand(q);
        QSignalSpy contado(&lista, &DataSet::counted);
        lista.open();
        QVERIFY(lista.countPending());
        QCOMPARE(lista.recordCount(), 100);
        QVERIFY(!lista.total(0).isValid());
        QCOMPARE(lista.fieldByName("IDCADASTRO")->asInteger(), 1);
        QCOMPARE(contado.count(), 0);
        if (passo == "count") {
            lista.countRows();
        } else if (passo == "next") {
            // 100 moves from key 1 reach key 101, past the first page, and the list must go on
            // rather than hit eof.
            for (int i = 1; i < 101; ++i)
                lista.next();
            QVERIFY(!lista.eof());
            QCOMPARE(lista.fieldByName("IDCADASTRO")->asInteger(), 101);
        } else if (passo == "last") {
            lista.last();
            QCOMPARE(lista.fieldByName("IDCADASTRO")->asInteger(), n);
        } else if (passo == "recno") {
            lista.setRecNo(300);
            QCOMPARE(lista.fieldByName("IDCADASTRO")->asInteger(), 300);
        } else if (passo == "locate key") {
            QVERIFY(lista.locate("IDCADASTRO", 333));
            QCOMPARE(lista.recNo(), 333);
        } else if (passo == "locate name") {
            const QString nome = Sql::scalar(db(), "SELECT NOME FROM CADASTRO WHERE IDCADASTRO = 222").toString();
            QVERIFY(lista.locate("NOME", nome));
            QCOMPARE(lista.recNo(), 222);
        } else if (passo == "insert") {
            lista.append();
            // Append triggers the count, so the new record comes after all 350 rows.
            QCOMPARE(lista.recNo(), n + 1);
            lista.cancel();
        } else if (passo == "export") {
            QTemporaryDir dir;
            const QString arquivo = dir.filePath("lista.csv");
            ExportarDataSet(lista, {{"IDCADASTRO", {}}}, ExportFormat::Csv, arquivo);
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // One header line and n rows.
            QCOMPARE(f.readAll().trimmed().split('\n').size(), n + 1);
        }
        QVERIFY(!lista.countPending());
        QCOMPARE(lista.recordCount(), n);
        // 350 × 351 / 2 = 61425.
        QCOMPARE(lista.total(0).toLongLong(), qlonglong(n * (n + 1) / 2));
        QCOMPARE(contado.count(), 1);
        QList<int> chaves;
        for (lista.first(); !lista.eof(); lista.next())
            chaves << lista.fieldByName("IDCADASTRO")->asInteger();
        QCOMPARE(chaves.size(), n);
        QCOMPARE(chaves.last(), n);
        // A list that ends within its first page is counted at once.
        lista.close();
        QVERIFY(lista.isEmpty());
        // MINIMO 340 keeps keys 341 to 350, ten rows within the first page, so the count is known
        // at once; the sum is 61425 - 340 × 341 / 2 = 3455.
        q.params = {{"MINIMO", n - 10}};
        lista.setOnDemand(q);
        lista.open();
        QVERIFY(!lista.countPending());
        QCOMPARE(lista.recordCount(), 10);
        QCOMPARE(lista.total(0).toLongLong(), qlonglong(n * (n + 1) / 2 - (n - 10) * (n - 9) / 2));
    }

    // Rows added or deleted at another workstation between the first keys and the
    // count: the list ends with the keys its cursor gives, never with rows of no key,
    // and the count, the totals and the rows walked agree.
    void onDemandCountLaterOtherWorkstation_data()
    {
        // ordem is the list's order; mudanca is the change made elsewhere; linhas and soma are the
        // expected rows and sum; depois says whether the count is still pending after open.
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<qlonglong>("soma");
        QTest::addColumn<bool>("depois");
        // Keys 1 to 300 sum to 45150; adding key 1000 gives 46150, and deleting key 250 gives
        // 44900.
        const qlonglong base = 300 * 301 / 2;
        // The keys' index is walked as the list is read: it sees what was committed.
        QTest::newRow("by key, one added") << "IDCADASTRO" << "insert" << 301 << base + 1000 << true;
        QTest::newRow("by key, one deleted") << "IDCADASTRO" << "delete" << 299 << base - 250 << true;
        // Among the rows already shown: counted, the list is those rows as they are now.
        QTest::newRow("by key, one deleted among the first rows") << "IDCADASTRO" << "delete first" << 299 << base - 50 << true;
        QTest::newRow("by name, one added among the first rows") << "NOME" << "insert" << 301 << base + 1000 << true;
        // Sorted once at opening: the keys, the count and the sum are those of that
        // moment (a row deleted since shows its number only).
        QTest::newRow("sorted, one added") << "NOME DESC" << "insert" << 300 << base << false;
        QTest::newRow("sorted, one deleted") << "NOME DESC" << "delete" << 300 << base << false;
    }
    void onDemandCountLaterOtherWorkstation()
    {
        QFETCH(QString, ordem);
        QFETCH(QString, mudanca);
        QFETCH(int, linhas);
        QFETCH(qlonglong, soma);
        QFETCH(bool, depois);
        addCustomers(300);
        DataSet lista("qryCadastro");
        lista.setConnectionName(m_conn);
        OnDemandQuery q = customersByName();
        q.orderBy = ordem;
        // A total of more than one call, as the order list's.
        q.totals << "SUM(IDCADASTRO)" << "CAST(COALESCE(SUM(CAST(IDCADASTRO AS NUMERIC(18, 4))), 0) * 2 AS BIGINT)";
        q.countLater = true;
        lista.setOnDemand(q);
        lista.open();
        // A sorted list was read whole to give its first keys: counted with them.
        QCOMPARE(lista.countPending(), depois);
        QSqlDatabase outra = m_db->connection("other");
        // Past the first page in either order.
        const QString nome = Sql::scalar(db(), "SELECT NOME FROM CADASTRO WHERE IDCADASTRO = 250").toString();
        if (mudanca == "insert")
            Sql::exec(outra, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1000, 'Cliente 000000')");
        else
            Sql::exec(outra, "DELETE FROM CADASTRO WHERE IDCADASTRO = ?", {mudanca == "delete first" ? 50 : 250});
        lista.countRows();
        QCOMPARE(lista.total(0).toLongLong(), soma);
        QCOMPARE(lista.total(1).toLongLong(), 2 * soma);
        // Every key read; rows of no key go once nothing reads the list.
        lista.last();
        QCoreApplication::processEvents();
        QCOMPARE(lista.recordCount(), linhas);
        QSet<int> lidas;
        int comValores = 0;
        qlonglong somadas = 0;
        for (lista.first(); !lista.eof(); lista.next()) {
            QVERIFY(!lista.fieldByName("IDCADASTRO")->isNull());
            lidas << lista.fieldByName("IDCADASTRO")->asInteger();
            somadas += lista.fieldByName("IDCADASTRO")->asInteger();
            comValores += lista.fieldByName("NOME")->isNull() ? 0 : 1;
        }
        QCOMPARE(lista.recordCount(), linhas);
        QCOMPARE(lidas.size(), linhas);
        // The rows walked are the rows summed.
        QCOMPARE(somadas, soma);
        // A row deleted after its key was read shows its number only.
        QCOMPARE(comValores, mudanca == "delete" && !depois ? 299 : linhas);
        QVERIFY(!nome.isEmpty());
    }

    void parametersAreBound()
    {
        addCustomer(1, "O'Brien");
        DataSet ds("qryCadastro");
        ds.setConnectionName(m_conn);
        // ':X' inside quotes is text, not a parameter; only :NOME is bound.
        ds.setSQL("SELECT * FROM cadastro WHERE NOME = :NOME AND ':X' = ':X'");
        // The parameter name is matched without regard to case, and the value is bound, so the
        // quote in O'Brien reaches the query intact.
        ds.setParam("nome", "O'Brien");
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"

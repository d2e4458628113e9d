// Rules of orders, counter sales, items, instalments, the cash book, the agenda
// and the audit rows of inclusions and deletions.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/money.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"
#include "support/dmfixture.h"
#include "support/testdb.h"

#include <QTest>
#include <memory>

namespace {

// Replaces the current session. The parameters are user then level, with level 5 by default, and
// UserName is the lower-case user, so the default call writes "ana" as the audit author.
void logar(const QString &usuario = QStringLiteral("ANA"), int nivel = 5)
{
    Sessao s;
    s.CurrentUser = usuario;
    s.UserName = usuario.toLower();
    s.LevelNumber = nivel;
    SubstituirSessao(s);
}

// Exact, unlike QCOMPARE on doubles (fuzzy): 0,1 x 3 summed in double would pass it.
QString exato(double v)
{
    // With 17 significant digits the text differs whenever the doubles differ: 0.1+0.1+0.1 gives
    // 0.30000000000000004, while 0.3 gives 0.29999999999999999.
    return QString::number(v, 'g', 17);
}

} // namespace

class TestRulesOrders : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> env;
    // One key counter serves every table and case, pre-incremented so the first key is 100001. The
    // fixed key 1234 used in onlineId stays below this range.
    int proximaChave = 100000;
    TdmZUV &dm() { return env->dm; }

    int novoCliente(const QString &nome = QStringLiteral("Maria"))
    {
        const int id = ++proximaChave;
        // Each customer gets the GID "gid-" followed by its key, which
        // newInstalmentTakesCustomerGid expects to see copied.
        Sql::exec(env->db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, GID) VALUES (?, ?, ?)",
                  {id, nome, QString("gid-%1").arg(id)});
        return id;
    }
    void abrirCliente(int id)
    {
        dm().tbCadastro->close();
        dm().tbCadastro->setSQL("SELECT * FROM cadastro WHERE IDCADASTRO = :ID");
        dm().tbCadastro->setParam("ID", id);
        dm().tbCadastro->open();
        // The order, item and instalment sets are opened only when closed; sets that are already
        // open are left as they are.
        for (DataSet *ds : {dm().tbPedido, dm().tbItem, dm().tbPagto})
            if (!ds->active())
                ds->open();
    }
    void empresa(const QVariant &idOnline)
    {
        // The table is emptied first so the company row with key 1 is the only one. tbEmpresa is
        // then refreshed so the data module reads the new IDONLINE.
        Sql::exec(env->db, "DELETE FROM EMPRESA");
        Sql::exec(env->db, "INSERT INTO EMPRESA (IDEMPRESA, IDONLINE) VALUES (1, ?)", {idOnline});
        dm().tbEmpresa->refresh();
    }
    QVariantMap linha(const QString &tabela, const QString &chave, int id)
    {
        // The table and key column are pasted into the SQL text and only the id is bound. value(0)
        // gives an empty map when no row matches.
        return Sql::records(env->db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabela, chave), {id}).value(0);
    }
    // Whether the audit writer stores rows here; the audit cases need it.
    bool auditoriaGrava()
    {
        // Turns the audit switch on and refreshes tbConfig so the data module reads it; init turns
        // it off again before the next case.
        Sql::exec(env->db, "UPDATE CONFIG SET USARLOG = 'True'");
        dm().tbConfig->refresh();
        logar();
        Sql::exec(env->db, "DELETE FROM LOGS");
        // Writes one probe row through the data module and counts it. LOGS is emptied before and
        // after, so the probe never appears in a case's checks.
        dm().LancarLog("ana", "teste", "x", "teste", 1);
        const bool grava = Sql::scalar(env->db, "SELECT COUNT(*) FROM LOGS").toInt() == 1;
        Sql::exec(env->db, "DELETE FROM LOGS");
        return grava;
    }
    QList<QVariantList> logs()
    {
        // Action and table are lowered so the checks need not match their stored case, and
        // ordering by IDLOG keeps the rows in the order they were written.
        return Sql::rows(env->db, "SELECT LOWER(ACAO), LOWER(TABELA), REGISTRO, ID, AUTOR FROM LOGS ORDER BY IDLOG");
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<Ambiente>();
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
    }
    void cleanupTestCase() { env.reset(); LimparSessao(); }
    void init()
    {
        LimparSessao();
        ModoTela = 0;
        env->prompt.shown.clear();
        env->prompt.answers.clear();
        for (DataSet *ds : dm().dataSets())
            if (ds->isEditing())
                ds->cancel();   // left over by a failed case
        // Audit writing is off by default; only the cases that call auditoriaGrava turn it on.
        Sql::exec(env->db, "UPDATE CONFIG SET USARLOG = 'False'");
        dm().tbConfig->refresh();
    }

    void onlineId_data()
    {
        QTest::addColumn<QVariant>("empresaId");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QVariant>("idOnline");
        QTest::addColumn<QString>("esperado");
        // A missing or blank company id gives no online id.
        QTest::newRow("company without id") << QVariant() << "Pendente" << QVariant() << "";
        QTest::newRow("blank company id") << QVariant("  ") << "Pendente" << QVariant() << "";
        // With company id 77 and order 1234, the expected id is "7712343". An order with no status
        // is treated like a Pendente one.
        QTest::newRow("77 + 1234") << QVariant("77") << "Pendente" << QVariant() << "7712343";
        QTest::newRow("no status") << QVariant("77") << "" << QVariant() << "7712343";
        // Orders that are Registrado or Cancelado get no id.
        QTest::newRow("registered") << QVariant("77") << "Registrado" << QVariant() << "";
        QTest::newRow("cancelled") << QVariant("77") << "Cancelado" << QVariant() << "";
        // An existing non-blank id is kept, while an id made only of blanks counts as unset and is
        // replaced.
        QTest::newRow("already set") << QVariant("77") << "Pendente" << QVariant("555") << "555";
        QTest::newRow("blank is not set") << QVariant("77") << "Pendente" << QVariant("   ") << "7712343";
    }
    void onlineId()
    {
        QFETCH(QVariant, empresaId);
        QFETCH(QString, status);
        QFETCH(QVariant, idOnline);
        QFETCH(QString, esperado);
        empresa(empresaId);
        const int cliente = novoCliente();
        // The order key is fixed at 1234, so the row left by the previous data row is removed
        // first.
        Sql::exec(env->db, "DELETE FROM PEDIDOS WHERE IDPEDIDO = 1234");
        Sql::exec(env->db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, STATUS, IDONLINE) VALUES (1234, ?, ?, ?)",
                  {cliente, status.isEmpty() ? QVariant() : QVariant(status), idOnline});
        abrirCliente(cliente);
        QCOMPARE(dm().tbPedido->fieldByName("IDPEDIDO")->asInteger(), 1234);
        dm().tbPedido->edit();
        dm().tbPedido->fieldByName("OBSERVACOES")->setValue("editado");
        // Posting the edit is what sets IDONLINE. The value is compared trimmed so that blank
        // padding in the stored value does not matter.
        dm().tbPedido->post();
        QCOMPARE(linha("PEDIDOS", "IDPEDIDO", 1234).value("IDONLINE").toString().trimmed(), esperado);
    }

    void newOrderDefaultsAndStamps()
    {
        const int cliente = novoCliente();
        abrirCliente(cliente);
        logar("BRUNA");
        DataSet *p = dm().tbPedido;
        p->insert();
        // Every money field must start as a real 0, not as null.
        for (const char *c : {"VALORPEDIDO", "VALORTOTAL", "VALORMATERIAL", "VALORACRESCIMO", "VALORDESCONTO", "VALORPAGO", "SALDO"})
            QVERIFY2(!p->fieldByName(c)->isNull() && p->fieldByName(c)->asFloat() == 0.0, c);
        QCOMPARE(p->fieldByName("RECEBIDO")->asString(), QString("False"));
        QCOMPARE(p->fieldByName("ATENDENTE")->asString(), QString("BRUNA"));
        QCOMPARE(p->fieldByName("IDCADASTRO")->asInteger(), cliente);
        QVERIFY(!p->fieldByName("GID")->isNull());
        // QUANTPARCELAS, PARCELASPAGAS, SINCRONIZADO and DATAALTERACAO are checked in the stored
        // row after the post.
        p->post();
        const QVariantMap g = linha("PEDIDOS", "IDPEDIDO", p->fieldByName("IDPEDIDO")->asInteger());
        QCOMPARE(g.value("QUANTPARCELAS").toInt(), 1);
        QVERIFY(!g.value("PARCELASPAGAS").isNull());
        QCOMPARE(g.value("PARCELASPAGAS").toInt(), 0);
        QCOMPARE(g.value("SINCRONIZADO").toInt(), 0);
        QCOMPARE(g.value("DATAALTERACAO").toDate(), QDate::currentDate());
    }

    // Orders keep their attendant; instalments and cash rows take whoever posts them.
    void userStampsOnPost_data()
    {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<bool>("logado");
        QTest::addColumn<QString>("esperado");
        // Every row seeds CAIO as attendant or operator. Only the order keeps CAIO when BRUNA
        // posts, and an instalment posted with nobody logged in keeps CAIO too.
        QTest::newRow("order keeps its attendant") << "tbPedido" << "ATENDENTE" << true << "CAIO";
        QTest::newRow("instalment overwritten") << "tbPagto" << "ATENDENTE" << true << "BRUNA";
        QTest::newRow("instalment, nobody logged in") << "tbPagto" << "ATENDENTE" << false << "CAIO";
        QTest::newRow("cash row overwritten") << "qryCaixa" << "OPERADOR" << true << "BRUNA";
    }
    void userStampsOnPost()
    {
        QFETCH(QString, dataSet);
        QFETCH(QString, coluna);
        QFETCH(bool, logado);
        QFETCH(QString, esperado);
        const int cliente = novoCliente();
        const int pedido = ++proximaChave, pagto = ++proximaChave, caixa = ++proximaChave;
        Sql::exec(env->db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, ATENDENTE) VALUES (?, ?, 'CAIO')", {pedido, cliente});
        Sql::exec(env->db, "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, ATENDENTE) VALUES (?, ?, 'CAIO')", {pagto, pedido});
        Sql::exec(env->db, "INSERT INTO CAIXA (IDCAIXA, DATAVENCIMENTO, OPERADOR) VALUES (?, CURRENT_DATE, 'CAIO')", {caixa});
        abrirCliente(cliente);
        DataSet *caixaDs = dm().qryCaixa;
        // abrirCliente does not open qryCaixa, so it is reopened here to load the seeded row and
        // positioned on it.
        caixaDs->close();
        caixaDs->open();
        QVERIFY(caixaDs->locate("IDCAIXA", caixa));
        if (logado)
            logar("BRUNA");
        // Looks up the data set by the name given in the data row.
        DataSet *ds = dm().dataSet(dataSet);
        ds->edit();
        // Cash rows have OBSERVACAO and the others have FORMAPAGAMENTO; any change gives the post
        // something to write.
        ds->fieldByName(dataSet == "qryCaixa" ? "OBSERVACAO" : "FORMAPAGAMENTO")->setValue("Pix");
        ds->post();
        // The value is read from the data set after the post, not from the database.
        QCOMPARE(ds->fieldByName(coluna)->asString(), esperado);
    }

    void newInstalmentTakesCustomerGid()
    {
        const int cliente = novoCliente();
        Sql::exec(env->db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO) VALUES (?, ?)", {++proximaChave, cliente});
        abrirCliente(cliente);
        // Inserting on the detail set opened under the customer copies the customer's GID into
        // GID_CADASTRO. It also fills a GID of its own and a paid value of zero.
        dm().tbPagto->insert();
        QCOMPARE(dm().tbPagto->fieldByName("GID_CADASTRO")->asString(), QString("gid-%1").arg(cliente));
        QVERIFY(!dm().tbPagto->fieldByName("GID")->isNull());
        QCOMPARE(dm().tbPagto->fieldByName("VALORPAGO")->asFloat(), 0.0);
        // Cancelled so no instalment is stored.
        dm().tbPagto->cancel();
    }

    void counterSaleRules()
    {
        logar("BRUNA");
        DataSet *v = dm().tbPedidoAvulso;
        // abrirCliente does not open tbPedidoAvulso, so it is opened here.
        v->open();
        v->insert();
        QCOMPARE(v->fieldByName("ATENDENTE")->asString(), QString("BRUNA"));
        QCOMPARE(v->fieldByName("RECEBIDO")->asString(), QString("False"));
        // The charge date is set later than the order date, yet the stored DATACOBRANCA equals the
        // order date.
        const QDate dia(2024, 2, 29);
        v->fieldByName("DATAPEDIDO")->setValue(dia);
        v->fieldByName("DATACOBRANCA")->setValue(QDate(2024, 3, 10));
        // A non-zero sync flag is set to show that the post leaves it unchanged.
        v->fieldByName("SINCRONIZADO")->setValue(7);
        v->post();
        const QVariantMap g = linha("PEDIDOS", "IDPEDIDO", v->fieldByName("IDPEDIDO")->asInteger());
        QCOMPARE(g.value("DATACOBRANCA").toDate(), dia);
        QCOMPARE(g.value("DATAALTERACAO").toDate(), QDate::currentDate());
        QCOMPARE(g.value("QUANTPARCELAS").toInt(), 1);
        QCOMPARE(g.value("SINCRONIZADO").toInt(), 7);   // counter sales are not synchronised
    }

    void itemTotalIsExact_data()
    {
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<double>("unitario");
        QTest::addColumn<qint64>("total");   // ten-thousandths
        // Worked values: 3 x 0.1 = 0.3 = 3000; 2 x 1.005 = 2.01 = 20100; 1.5 x 2.675 = 4.0125 =
        // 40125; 0.5 x 0.0001 = 0.00005, which rounds half up to 0.0001 = 1.
        QTest::newRow("3 x 0,1") << 3.0 << 0.1 << qint64(3000);
        QTest::newRow("2 x 1,005") << 2.0 << 1.005 << qint64(20100);
        QTest::newRow("0,5 x 0,0001 rounds half up") << 0.5 << 0.0001 << qint64(1);
        QTest::newRow("1,5 x 2,675") << 1.5 << 2.675 << qint64(40125);
        QTest::newRow("nothing yet") << 0.0 << 0.0 << qint64(0);
    }
    void itemTotalIsExact()
    {
        QFETCH(double, quantidade);
        QFETCH(double, unitario);
        QFETCH(qint64, total);
        const int cliente = novoCliente();
        Sql::exec(env->db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO) VALUES (?, ?)", {++proximaChave, cliente});
        abrirCliente(cliente);
        // Both item sets must compute the same total. Each insert is cancelled, so no item is
        // stored.
        for (DataSet *ds : {dm().tbItem, dm().tbItemAvulso}) {
            if (!ds->active())
                ds->open();
            ds->insert();
            ds->fieldByName("QUANTIDADE")->setValue(quantidade);
            ds->fieldByName("VALORUNITARIO")->setValue(unitario);
            // ValorTotal is computed as soon as quantity and unit price are set, before any post.
            // It is compared as exact text against the ten-thousandths value.
            QCOMPARE(exato(ds->fieldByName("ValorTotal")->asFloat()), exato(Money::fromRaw(total).toDouble()));
            ds->cancel();
        }
    }

    void itemDescriptionAndAttachment()
    {
        const int cliente = novoCliente();
        Sql::exec(env->db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO) VALUES (?, ?)", {++proximaChave, cliente});
        abrirCliente(cliente);
        DataSet *item = dm().tbItem;
        item->insert();
        // Anexo is false until ARQUIVO holds a path.
        QCOMPARE(item->fieldByName("Anexo")->asBoolean(), false);
        // A blank description refuses the post with one prompt and keeps the record in Insert, so
        // it can be completed and posted again.
        QVERIFY_THROWS_EXCEPTION(OperationAborted, item->post());
        QCOMPARE(env->prompt.texts(), QStringList{"Descrição do item EM BRANCO. Favor corrigir.\rOperação cancelada!"});
        QCOMPARE(item->state(), DataSetState::Insert);
        item->fieldByName("DESCRICAO")->setValue("Banner");
        item->fieldByName("ARQUIVO")->setValue("/tmp/arte.pdf");
        QCOMPARE(item->fieldByName("Anexo")->asBoolean(), true);
        item->post();
        QCOMPARE(item->state(), DataSetState::Browse);
    }

    void agendaTimes()
    {
        // The name is lower-case with an accented letter, to check that Notes upper-cases it.
        const int cliente = novoCliente("joão da silva");
        const int pedido = ++proximaChave;
        // Delivery is late on the last day of a year, so the end time crosses into the next day
        // and the next year.
        Sql::exec(env->db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAENTREGA, HORAENTREGA) "
                           "VALUES (?, ?, 'PEDIDO', '31.12.2024', '23:50:00')", {pedido, cliente});
        DataSet *agenda = dm().qryCalendario;
        // The query is replaced with one limited to this order and joined with its customer's
        // name.
        agenda->setSQL("SELECT p.*, c.NOME FROM pedidos p JOIN cadastro c ON c.IDCADASTRO = p.IDCADASTRO WHERE p.IDPEDIDO = :ID");
        agenda->setParam("ID", pedido);
        agenda->open();
        // Notes joins the upper-cased customer name, "Nº: " with the order key, and the order
        // type, separated by \r.
        QCOMPARE(agenda->fieldByName("Notes")->asString(), QString("JOÃO DA SILVA\rNº: %1\rPEDIDO").arg(pedido));
        QCOMPARE(agenda->fieldByName("STARTTIME")->asDateTime(), QDateTime(QDate(2024, 12, 31), QTime(23, 50)));
        // The end time is 15 minutes after the start: 23:50 plus 15 minutes gives 00:05 of the
        // next day.
        QCOMPARE(agenda->fieldByName("ENDTIME")->asDateTime(), QDateTime(QDate(2025, 1, 1), QTime(0, 5)));
        agenda->close();
    }

    // "incluir" is written once the insert is posted, with the final text; "excluir"
    // once the delete went through.
    void auditRowsAfterTheOperation()
    {
        // The case is skipped, not failed, when the probe row is not stored.
        if (!auditoriaGrava())
            QSKIP("the audit writer stores no rows in this build");
        DataSet *c = dm().tbCadastro;
        c->close();
        // Opened on key -1 so the set starts empty.
        c->setSQL("SELECT * FROM cadastro WHERE IDCADASTRO = -1");
        c->open();
        c->insert();
        // An insert given up with cancel must write no audit row.
        c->cancel();
        QVERIFY(logs().isEmpty());   // a given-up record leaves no trace

        c->insert();
        c->fieldByName("NOME")->setValue("Cliente com nome bem comprido");
        // The key is already assigned at insert, before the post, and no audit row has been
        // written yet.
        const int id = c->fieldByName("IDCADASTRO")->asInteger();
        QVERIFY(logs().isEmpty());
        c->post();
        // The record text is the name cut to its first 20 characters, "Cliente com nome bem", and
        // the author is the lower-case user name "ana" set by logar.
        QCOMPARE(logs(), (QList<QVariantList>{{"incluir", "cadastro", "Cliente com nome bem", id, "ana"}}));

        c->edit();
        c->fieldByName("OBSERVACOES")->setValue("x");
        c->post();
        QCOMPARE(logs().size(), 1);   // edits are not inclusions

        // Deleting adds the second row, with the same text and key as the inclusion.
        c->deleteRecord();
        QCOMPARE(logs().size(), 2);
        QCOMPARE(logs().last(), (QVariantList{"excluir", "cadastro", "Cliente com nome bem", id, "ana"}));
    }

    void noOrderInclusionWhileReceiving_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("linhas");
        // The rows check both edges of modes 30 to 33, where a new order leaves no inclusion row;
        // modes 0, 29 and 34 leave one.
        QTest::newRow("order window") << 0 << 1;
        QTest::newRow("29") << 29 << 1;
        QTest::newRow("30") << 30 << 0;
        QTest::newRow("33") << 33 << 0;
        QTest::newRow("34") << 34 << 1;
    }
    void noOrderInclusionWhileReceiving()
    {
        QFETCH(int, modo);
        QFETCH(int, linhas);
        if (!auditoriaGrava())
            QSKIP("the audit writer stores no rows in this build");
        const int cliente = novoCliente("Rosa");
        abrirCliente(cliente);
        // ModoTela is global; init sets it back to 0 for the next case.
        ModoTela = modo;
        dm().tbPedido->insert();
        dm().tbPedido->post();
        const QList<QVariantList> l = logs();
        QCOMPARE(l.size(), linhas);
        if (linhas)
            QCOMPARE(l.first(), (QVariantList{"incluir", "pedido", "Rosa", dm().tbPedido->fieldByName("IDPEDIDO")->asInteger(), "ana"}));
    }

    void auditFailureNeverFailsTheOperation()
    {
        env.reset();   // one data module (and program folder) at a time
        {
            // The inner block destroys this data module, prompt and database before the shared
            // environment is rebuilt below.
            TestDatabase t;
            t.writeNetworkSettings();
            // With audit writing on and the LOGS table dropped, every audit write fails. The
            // settings and the dropped table are in place before DataModuleCreate runs.
            Sql::exec(t.connection(), "UPDATE CONFIG SET USARLOG = 'True'");
            Sql::exec(t.connection(), "DROP TABLE LOGS");
            FakePrompt prompt;
            TdmZUV dm;
            dm.DataModuleCreate();
            logar();
            dm.tbCadastro->insert();
            dm.tbCadastro->fieldByName("NOME")->setValue("Sem auditoria");
            // The post and the delete must both complete without throwing and without showing any
            // prompt.
            dm.tbCadastro->post();
            dm.tbCadastro->deleteRecord();
            QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.lastText()));
        }
        // Rebuilt so that later cases find the shared environment again.
        env = std::make_unique<Ambiente>();
    }
};

// Runs every private slot as a test without a GUI application.
QTEST_GUILESS_MAIN(TestRulesOrders)
#include "tst_rules_orders.moc"

// Rules of the customer records: name checks, defaults, stamps and deletion.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"
#include "support/dmfixture.h"
#include "support/testdb.h"

#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

// Replaces the current session with one for usuario at level nivel. UserName is the lower-case
// form, so the default user shows as "ana" wherever the user name is recorded.
void logar(int nivel, const QString &usuario = QStringLiteral("ANA"))
{
    Sessao s;
    s.CurrentUser = usuario;
    s.UserName = usuario.toLower();
    s.LevelNumber = nivel;
    SubstituirSessao(s);
}

// Matches exactly 36 characters of lowercase hex digits and hyphens, which is the length of a
// hyphenated UUID in text form without braces. It is used to check generated GID values.
const QRegularExpression kGid(QStringLiteral("^[0-9a-f-]{36}$"));

} // namespace

class TestRulesCustomers : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> env;
    // One key counter serves every table and every case in the run. It is pre-incremented before
    // use, so the first key is 100001 and no key repeats while the object lives.
    int proximaChave = 100000;

    DataSet *clientes() { return env->dm.tbCadastro; }
    int contar(const QString &sql, const QVariantList &params = {})
    {
        // Runs a single-value query and reads the result as an int; an invalid QVariant converts
        // to 0.
        return Sql::scalar(env->db, sql, params).toInt();
    }
    // A customer with orders, each with two items and two instalments.
    int clienteComPedidos(int pedidos)
    {
        // Keys are taken in creation order. For example, clienteComPedidos(3) uses 16 keys: one
        // for the customer, then for each order one order key and four alternating item and
        // instalment keys.
        const int cliente = ++proximaChave;
        Sql::exec(env->db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (?, ?)", {cliente, QString("Cliente %1").arg(cliente)});
        for (int i = 0; i < pedidos; ++i) {
            const int pedido = ++proximaChave;
            Sql::exec(env->db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO) VALUES (?, ?)", {pedido, cliente});
            // Two passes give each order two items and two instalments, so the per-customer totals
            // checked later are 2 * pedidos for both.
            for (int j = 0; j < 2; ++j) {
                Sql::exec(env->db, "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, DESCRICAO) VALUES (?, ?, 'Cartão')", {++proximaChave, pedido});
                Sql::exec(env->db, "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO) VALUES (?, ?)", {++proximaChave, pedido});
            }
        }
        return cliente;
    }
    void abrirCliente(int id)
    {
        // The set is closed first so the new SQL and parameter take effect. It then holds at most
        // the one row with that key.
        clientes()->close();
        clientes()->setSQL("SELECT * FROM cadastro WHERE IDCADASTRO = :ID");
        clientes()->setParam("ID", id);
        clientes()->open();
    }
    int pedidosDe(int cliente) { return contar("SELECT COUNT(*) FROM PEDIDOS WHERE IDCADASTRO = ?", {cliente}); }
    int itensDe(int cliente)
    {
        return contar("SELECT COUNT(*) FROM ITENSPEDIDO i JOIN PEDIDOS p ON p.IDPEDIDO = i.IDPEDIDO WHERE p.IDCADASTRO = ?", {cliente});
    }
    int parcelasDe(int cliente)
    {
        return contar("SELECT COUNT(*) FROM PAGTOS g JOIN PEDIDOS p ON p.IDPEDIDO = g.IDPEDIDO WHERE p.IDCADASTRO = ?", {cliente});
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<Ambiente>();
        // Fails the run if building the environment showed any prompt, and prints the last prompt
        // text as the reason.
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
    }
    // The data module and its environment are released before the global session is cleared.
    void cleanupTestCase() { env.reset(); LimparSessao(); }
    void init()
    {
        LimparSessao();
        // ModoTela is global state; resetting it to 0 keeps one case's mode from leaking into the
        // next.
        ModoTela = 0;
        // Both the record of shown prompts and any queued answers are cleared, so each case's
        // prompt checks start from empty.
        env->prompt.shown.clear();
        env->prompt.answers.clear();
        for (DataSet *ds : env->dm.dataSets())
            if (ds->isEditing())
                ds->cancel();   // left over by a failed case
        // Reopens the customer set on key -1, which no case inserts because keys start above
        // 100000, so each case begins on an empty set.
        abrirCliente(-1);
    }

    void nameChecks_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("recusa");
        const QString vazio = "Nome do cliente EM BRANCO. Favor corrigir.\rOperação cancelada!";
        const QString inicio = "Espaço EM BRANCO no INÍCIO do nome.\rFavor corrigir (operação cancelada)!";
        const QString final_ = "Espaço EM BRANCO no FINAL do nome. Favor corrigir.\rOperação cancelada!";
        // The level 1 rows expect the name messages, not the read-only one, so the name checks
        // must run before the permission check. Only a well-formed name at level 1 reaches the
        // read-only refusal.
        QTest::newRow("empty") << "" << 5 << vazio;
        QTest::newRow("empty at level 1") << "" << 1 << vazio;
        QTest::newRow("leading blank") << " Ana" << 5 << inicio;
        QTest::newRow("leading blank at level 1") << " Ana" << 1 << inicio;
        QTest::newRow("trailing blank") << "Ana " << 5 << final_;
        // An empty refusal text marks a name that must post; a blank between words is accepted.
        QTest::newRow("blank inside") << "Ana Souza" << 5 << "";
        QTest::newRow("good name at level 1") << "Ana" << 1 << "Permissão somente para LEITURA!";
    }
    void nameChecks()
    {
        QFETCH(QString, nome);
        QFETCH(int, nivel);
        QFETCH(QString, recusa);
        clientes()->insert();
        clientes()->fieldByName("NOME")->setValue(nome);
        logar(nivel);   // after the insert, so level 1 reaches the post
        // With no refusal expected, the post must store exactly one row with this name and show no
        // prompt.
        if (recusa.isEmpty()) {
            clientes()->post();
            QCOMPARE(contar("SELECT COUNT(*) FROM CADASTRO WHERE NOME = ?", {nome}), 1);
            QVERIFY(env->prompt.shown.isEmpty());
        } else {
            // A refusal throws OperationAborted and leaves the record in Insert so it can be
            // corrected. It shows exactly one prompt with the expected text, and the cancel then
            // discards the record for the next case.
            QVERIFY_THROWS_EXCEPTION(OperationAborted, clientes()->post());
            QCOMPARE(clientes()->state(), DataSetState::Insert);
            QCOMPARE(env->prompt.texts(), QStringList{recusa});
            clientes()->cancel();
        }
    }

    void newCustomerDefaults_data()
    {
        QTest::addColumn<bool>("logado");
        QTest::newRow("logged in") << true;
        QTest::newRow("nobody logged in") << false;
    }
    void newCustomerDefaults()
    {
        QFETCH(bool, logado);
        // Without logar, the session is the one cleared in init, so ATENDENTE is expected to be
        // empty.
        if (logado)
            logar(3, "BRUNA");
        clientes()->insert();
        // The defaults are already in place right after the insert, before any field is set or the
        // record is posted.
        QCOMPARE(clientes()->fieldByName("ENVIAREMAIL")->asString(), QString("False"));
        QCOMPARE(clientes()->fieldByName("TIPOPESSOA")->asString(), QString("FÍSICA"));
        QCOMPARE(clientes()->fieldByName("SITUACAO")->asString(), QString("Efetivo"));
        QCOMPARE(clientes()->fieldByName("SEGMENTO")->asString(), QString("Cliente Simples"));
        QCOMPARE(clientes()->fieldByName("ATENDENTE")->asString(), logado ? QString("BRUNA") : QString());
        const QString gid = clientes()->fieldByName("GID")->asString();
        QVERIFY2(kGid.match(gid).hasMatch(), qPrintable(gid));
        clientes()->fieldByName("NOME")->setValue("Carla");
        clientes()->post();
        const int id = clientes()->fieldByName("IDCADASTRO")->asInteger();
        // value(0) yields an empty map when no row matches, so a failed post shows up as
        // mismatches below rather than a crash.
        const QVariantMap gravado = Sql::records(env->db, "SELECT * FROM CADASTRO WHERE IDCADASTRO = ?", {id}).value(0);
        // The GID generated at insert is the one stored, not replaced on post. The post also
        // stamps today's change date and resets SINCRONIZADO to 0.
        QCOMPARE(gravado.value("GID").toString(), gid);
        QCOMPARE(gravado.value("DATAALTERACAO").toDate(), QDate::currentDate());
        QCOMPARE(gravado.value("SINCRONIZADO").toInt(), 0);
        QCOMPARE(gravado.value("TIPOPESSOA").toString(), QString("FÍSICA"));
    }

    // An edit marks the record for synchronisation again and fills what is missing.
    void editStampsAndSync_data()
    {
        QTest::addColumn<QVariant>("atendente");
        QTest::addColumn<QVariant>("gid");
        QTest::addColumn<QString>("atendenteFinal");
        QTest::addColumn<bool>("gidMantido");
        // With a null attendant and a null GID, the post fills in the logged-in user and a new
        // GID. Values that are already filled are kept as they are.
        QTest::newRow("empty attendant, no GID") << QVariant() << QVariant() << "BRUNA" << false;
        QTest::newRow("attendant and GID kept") << QVariant("CAIO") << QVariant("abc") << "CAIO" << true;
    }
    void editStampsAndSync()
    {
        QFETCH(QVariant, atendente);
        QFETCH(QVariant, gid);
        QFETCH(QString, atendenteFinal);
        QFETCH(bool, gidMantido);
        const int id = ++proximaChave;
        // The row is seeded with SINCRONIZADO 1 and an old change date, so the reset to 0 and
        // today's date after the edit are visible.
        Sql::exec(env->db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, ATENDENTE, GID, SINCRONIZADO, DATAALTERACAO) "
                           "VALUES (?, 'Dora', ?, ?, 1, '01.01.2020')", {id, atendente, gid});
        abrirCliente(id);
        logar(3, "BRUNA");
        clientes()->edit();
        // Changing an unrelated field is enough to make the post apply the stamps.
        clientes()->fieldByName("OBSERVACOES")->setValue("nova");
        clientes()->post();
        const QVariantMap gravado = Sql::records(env->db, "SELECT * FROM CADASTRO WHERE IDCADASTRO = ?", {id}).value(0);
        QCOMPARE(gravado.value("ATENDENTE").toString(), atendenteFinal);
        QCOMPARE(gravado.value("SINCRONIZADO").toInt(), 0);
        QCOMPARE(gravado.value("DATAALTERACAO").toDate(), QDate::currentDate());
        if (gidMantido)
            QCOMPARE(gravado.value("GID").toString(), gid.toString());
        else
            QVERIFY(kGid.match(gravado.value("GID").toString()).hasMatch());
    }

    void deletingCustomerWithOrders_data()
    {
        QTest::addColumn<int>("pedidos");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("excluido");
        // The No and Yes rows both use three orders, which is the count written in the expected
        // question text.
        QTest::newRow("No keeps everything") << 3 << int(Prompt::No) << false;
        QTest::newRow("Yes deletes it all") << 3 << int(Prompt::Yes) << true;
        QTest::newRow("no orders, no question") << 0 << int(Prompt::NoButton) << true;
    }
    void deletingCustomerWithOrders()
    {
        QFETCH(int, pedidos);
        QFETCH(int, resposta);
        QFETCH(bool, excluido);
        // A second customer with one order is created first, so the checks at the end prove that
        // only this customer's rows are removed.
        const int outro = clienteComPedidos(1);
        const int cliente = clienteComPedidos(pedidos);
        abrirCliente(cliente);
        // The orders detail set is closed, so the number in the question has to come from the
        // database and not from loaded rows.
        QVERIFY(!env->dm.tbPedido->active());   // the count must not depend on it
        logar(3);
        // An answer is queued only when a question is expected. The row without orders expects the
        // deletion to happen with no prompt at all.
        if (resposta != Prompt::NoButton)
            env->prompt.answers << Prompt::Button(resposta);
        // The Yes row and the no-orders row expect the delete to go through; answering No aborts
        // it with OperationAborted.
        if (excluido)
            clientes()->deleteRecord();
        else
            QVERIFY_THROWS_EXCEPTION(OperationAborted, clientes()->deleteRecord());

        if (pedidos > 0) {
            QCOMPARE(env->prompt.texts(), QStringList{"Todos os pedidos (3) deste cliente serão excluídos.\rDeseja continuar?"});
            QCOMPARE(env->prompt.shown.first().kind, Prompt::Kind::Question);
        } else {
            QVERIFY(env->prompt.shown.isEmpty());
        }
        // Traced with three orders: No keeps 1 customer, 3 orders, 6 items and 6 instalments,
        // while Yes leaves 0 of each.
        QCOMPARE(contar("SELECT COUNT(*) FROM CADASTRO WHERE IDCADASTRO = ?", {cliente}), excluido ? 0 : 1);
        QCOMPARE(pedidosDe(cliente), excluido ? 0 : pedidos);
        QCOMPARE(itensDe(cliente), excluido ? 0 : 2 * pedidos);
        QCOMPARE(parcelasDe(cliente), excluido ? 0 : 2 * pedidos);
        // After a successful delete, the set opened on this customer has no rows left.
        QCOMPARE(clientes()->isEmpty(), excluido);
        // Nobody else's orders are touched.
        QCOMPARE(pedidosDe(outro), 1);
        QCOMPARE(itensDe(outro), 2);
        QCOMPARE(parcelasDe(outro), 2);
    }

    // A failure half-way leaves the customer and everything of its orders in place.
    void customerDeletionIsAllOrNothing()
    {
        const int cliente = clienteComPedidos(2);
        // Through the data module's own attachment: its statements are prepared again
        // after a definition changes there.
        const QSqlDatabase dmDb = env->dm.zcFirebird();
        // The exception and the trigger make every delete from PEDIDOS fail, so the customer
        // deletion fails after the question is answered.
        Sql::exec(dmDb, "CREATE EXCEPTION E_PEDIDO_PRESO 'pedido preso'");
        Sql::exec(dmDb, "CREATE TRIGGER BD_PEDIDOS_TESTE FOR PEDIDOS BEFORE DELETE AS BEGIN EXCEPTION E_PEDIDO_PRESO; END");
        abrirCliente(cliente);
        logar(3);
        // Yes is queued so the delete gets past the question and reaches the database.
        env->prompt.answers << Prompt::Yes;
        QVERIFY_THROWS_EXCEPTION(DbError, clientes()->deleteRecord());
        // The trigger and exception are dropped right after the failure so later cases can delete
        // orders again.
        Sql::exec(dmDb, "DROP TRIGGER BD_PEDIDOS_TESTE");
        Sql::exec(dmDb, "DROP EXCEPTION E_PEDIDO_PRESO");
        // Two orders give 1 customer, 2 orders, 4 items and 4 instalments, and all of them are
        // still present after the failed delete.
        QCOMPARE(contar("SELECT COUNT(*) FROM CADASTRO WHERE IDCADASTRO = ?", {cliente}), 1);
        QCOMPARE(pedidosDe(cliente), 2);
        QCOMPARE(itensDe(cliente), 4);
        QCOMPARE(parcelasDe(cliente), 4);
        // The customer set still holds the record after the failure.
        QCOMPARE(clientes()->recordCount(), 1);
    }
};

// Builds a main that runs every private slot as a test without creating a GUI application.
QTEST_GUILESS_MAIN(TestRulesCustomers)
#include "tst_rules_customers.moc"

// Access levels and keys of the main data module's data sets.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"
#include "support/dmfixture.h"
#include "support/testdb.h"

#include <QTest>
#include <memory>

namespace {

// Exact text expected when an insert or post is refused below level 2.
const QString kLeitura = QStringLiteral("Permissão somente para LEITURA!");
// Exact text expected when a delete is refused below level 3. The \r is part of the message and
// must match.
const QString kExcluir = QStringLiteral("Este nível de acesso não possui\rpermissão para EXCLUIR registro...");

// A data set with a row that the test can edit or delete.
struct Conjunto
{
    // Object name looked up with dataSet() on the module.
    const char *nome;
    const char *tabela;
    const char *chave;
    const char *gerador;
    const char *colunas;   // besides the key, for the row put in by SQL
    // SQL literals matching colunas, pasted as they are into the insert, so text values keep their
    // quotes.
    const char *valores;
    // This column is left null by the insert, so a refused post can be checked by the column still
    // being null.
    const char *editar;    // the column changed by the post case
};

// Each entry yields 15 rows in accessLevels: 3 operations at each of levels 0, 1, 2, 3 and 5. The
// 11 entries give 165 rows.
const Conjunto kConjuntos[] = {
    {"tbCadastro", "CADASTRO", "IDCADASTRO", "CADASTRO_IDCADASTRO_GEN", "NOME", "'Cliente'", "OBSERVACOES"},
    {"tbCategoria", "CATEGORIA", "IDCATEGORIA", "CATEGORIA_IDCATEGORIA_GEN", "CATEGORIA", "'Papelaria'", "GRUPO"},
    {"tbMateriaPrima", "MATERIAPRIMA", "IDMATERIAPRIMA", "MATERIAPRIMA_IDMATERIAPRIMA_GEN", "MATERIAPRIMA", "'Couché'", "TIPOUNIDADE"},
    {"tbContrato", "CONTRATO", "IDCONTRATO", "CONTRATO_IDCONTRATO_GEN", "TITULO", "'Locação'", "OBJETIVO"},
    {"qryCaixa", "CAIXA", "IDCAIXA", "CAIXA_IDCAIXA_GEN", "DATAVENCIMENTO, HISTORICO", "CURRENT_DATE, 'Venda'", "OBSERVACAO"},
    {"tbBanco", "BANCOS", "IDBANCO", "BANCOS_IDBANCO_GEN", "CODIGOBANCO, AGENCIACODIGO", "'001', '1234'", "NOMEBANCO"},
    {"tbEmpresa", "EMPRESA", "IDEMPRESA", "EMPRESA_IDEMPRESA_GEN", "NOMEFANTASIA", "'Gráfica'", "RAZAOSOCIAL"},
    {"tbFuncionario", "FUNCIONARIOS", "IDFUNCIONARIO", "FUNCIONARIOS_IDFUNCIONARIO_GEN", "NOMEFUNCIONARIO", "'Beto'", "APELIDO"},
    // The security tables: an administrator row must not go through a read-only session.
    {"dbUsers", "USERS", "USERID", "GEN_USERID", "LOGINNAME, FULLNAME", "'PEDRO', 'Pedro'", "PWD"},
    {"dbUserAccess", "USERACCESS", "ID", "GEN_USERACCESSID", "USERNAME", "'PEDRO'", "PERMISSION"},
    {"dbGroups", "GROUPS", "GROUPID", "GEN_GROUPID", "GROUPNAME", "'Caixas'", "DESCRIPTION"},
};

// Linear search by name; it returns nullptr for an unknown name. accessLevels dereferences the
// result, so every data row must name an entry in this table.
const Conjunto *conjunto(const QString &nome)
{
    for (const Conjunto &c : kConjuntos)
        if (nome == QLatin1String(c.nome))
            return &c;
    return nullptr;
}

// Replaces the session with user ANA at the given level, which is the level the data sets' checks
// read.
void logar(int nivel)
{
    Sessao s;
    s.CurrentUser = QStringLiteral("ANA");
    s.UserName = QStringLiteral("ana");
    s.LevelNumber = nivel;
    SubstituirSessao(s);
}

} // namespace

class TestRulesAccess : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> env;
    // Explicit keys count up from 100001, one per case, so no two cases insert the same key.
    int proximaChave = 100000;

    int valorGerador(const char *gerador)
    {
        // GEN_ID with step 0 reads the generator's current value without advancing it.
        return Sql::scalar(env->db, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(gerador))).toInt();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<Ambiente>();
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
        // Gives tbCadastro a query over every customer, so the row inserted by each case can be
        // located after reopening.
        env->dm.tbCadastro->setSQL("SELECT * FROM cadastro ORDER BY nome");
    }
    void cleanupTestCase() { env.reset(); LimparSessao(); }
    // Clears the session, ModoTela and the prompt history, and cancels any pending edit, so each
    // case starts in browse mode.
    void init()
    {
        LimparSessao();
        ModoTela = 0;
        env->prompt.shown.clear();
        env->prompt.answers.clear();
        for (DataSet *ds : env->dm.dataSets())
            if (ds->isEditing())
                ds->cancel();   // left over by a failed case
    }

    void accessLevels_data()
    {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("recusa");   // empty: the operation goes through
        for (const Conjunto &c : kConjuntos)
            for (int nivel : {0, 1, 2, 3, 5}) {
                for (const char *op : {"insert", "post"})
                    QTest::addRow("%s %s level %d", c.nome, op, nivel)
                        << QString(c.nome) << nivel << QString(op) << (nivel < 2 ? kLeitura : QString());
                QTest::addRow("%s delete level %d", c.nome, nivel)
                    << QString(c.nome) << nivel << QString("delete") << (nivel < 3 ? kExcluir : QString());
            }
    }
    void accessLevels()
    {
        QFETCH(QString, dataSet);
        QFETCH(int, nivel);
        QFETCH(QString, operacao);
        QFETCH(QString, recusa);
        const Conjunto &c = *conjunto(dataSet);
        DataSet *ds = env->dm.dataSet(dataSet);
        const int id = ++proximaChave;
        // The row is put in by SQL, outside the data set and its checks. The set is reopened so
        // that it sees the new row.
        Sql::exec(env->db, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, %4)").arg(c.tabela, c.chave, c.colunas, c.valores), {id});
        ds->close();
        ds->open();
        QVERIFY(ds->locate(c.chave, id));
        // Logging in only after the setup means the reopen and locate run with no restricted
        // session.
        logar(nivel);
        const QString existe = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c.tabela, c.chave);
        const QString valor = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.editar, c.tabela, c.chave);

        if (operacao == "insert") {
            // An allowed insert draws antes + 1. A refused insert must leave the generator at
            // antes.
            const int antes = valorGerador(c.gerador);
            if (recusa.isEmpty()) {
                ds->insert();
                QCOMPARE(ds->state(), DataSetState::Insert);
                QCOMPARE(ds->fieldByName(c.chave)->asInteger(), antes + 1);
                ds->cancel();
            } else {
                QVERIFY_THROWS_EXCEPTION(OperationAborted, ds->insert());
                QCOMPARE(ds->state(), DataSetState::Browse);
                QCOMPARE(valorGerador(c.gerador), antes);   // refused before any key is drawn
            }
        } else if (operacao == "post") {
            ds->edit();
            ds->fieldByName(c.editar)->setValue("alterado");
            if (recusa.isEmpty()) {
                ds->post();
                QCOMPARE(Sql::scalar(env->db, valor, {id}).toString(), QString("alterado"));
            } else {
                QVERIFY_THROWS_EXCEPTION(OperationAborted, ds->post());
                // A refused post leaves the set in Edit, with the database value still null, so
                // the case cancels.
                QCOMPARE(ds->state(), DataSetState::Edit);
                QVERIFY(Sql::scalar(env->db, valor, {id}).isNull());
                ds->cancel();
            }
        } else {
            if (recusa.isEmpty()) {
                ds->deleteRecord();
                QCOMPARE(Sql::scalar(env->db, existe, {id}).toInt(), 0);
            } else {
                QVERIFY_THROWS_EXCEPTION(OperationAborted, ds->deleteRecord());
                QCOMPARE(Sql::scalar(env->db, existe, {id}).toInt(), 1);
                // A refused delete keeps the row in the database and the cursor on it.
                QCOMPARE(ds->fieldByName(c.chave)->asInteger(), id);
            }
        }
        // Either exactly one message, the refusal text shown as a warning, or no message at all.
        QCOMPARE(env->prompt.texts(), recusa.isEmpty() ? QStringList() : QStringList{recusa});
        if (!recusa.isEmpty())
            QCOMPARE(env->prompt.shown.first().kind, Prompt::Kind::Warning);
    }

    void settingsRowReadOnlyBelowLevel2_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("gravado");
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
    }
    void settingsRowReadOnlyBelowLevel2()
    {
        QFETCH(int, nivel);
        QFETCH(bool, gravado);
        // Nulling LEMBRETE and refreshing the set first gives both levels the same starting row.
        Sql::exec(env->db, "UPDATE CONFIG SET LEMBRETE = NULL");
        DataSet *cfg = env->dm.tbConfig;
        cfg->refresh();
        logar(nivel);
        cfg->edit();
        cfg->fieldByName("LEMBRETE")->setValue("novo");
        if (gravado) {
            cfg->post();
        } else {
            QVERIFY_THROWS_EXCEPTION(OperationAborted, cfg->post());
            cfg->cancel();
        }
        // A refused post leaves LEMBRETE null, which toString reads as an empty string.
        QCOMPARE(Sql::scalar(env->db, "SELECT LEMBRETE FROM CONFIG").toString(), gravado ? QString("novo") : QString());
    }

    // Every new record takes the next value of its own generator.
    void keysFromTheirGenerators_data()
    {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("gerador");
        const char *casos[][3] = {
            {"tbCadastro", "IDCADASTRO", "CADASTRO_IDCADASTRO_GEN"},
            {"tbPedidoAvulso", "IDPEDIDO", "PEDIDOS_IDPEDIDO_GEN"},
            {"tbHistoricoCaixa", "IDHISTCAIXA", "HISTCAIXA_IDHISTCAIXA_GEN"},
            {"tbFornecedor", "IDFORNECEDOR", "FORNECEDORES_IDFORNECEDOR_GEN"},
            {"tbFuncionario", "IDFUNCIONARIO", "FUNCIONARIOS_IDFUNCIONARIO_GEN"},
            {"tbEstoque", "IDESTOQUE", "ESTOQUE_IDESTOQUE_GEN"},
            {"tbCompra", "IDCOMPRA", "COMPRA_IDCOMPRA_GEN"},
            {"tbCaixaDiario", "IDCAIXADIARIO", "CAIXADIARIO_IDCAIXADIARIO_GEN"},
            {"tbContato", "IDCONTATO", "CONTATOS_IDCONTATO_GEN"},
            {"dbUsers", "USERID", "GEN_USERID"},
            {"dbUserAccess", "ID", "GEN_USERACCESSID"},
            {"dbGroups", "GROUPID", "GEN_GROUPID"},
        };
        for (const auto &c : casos)
            QTest::newRow(c[0]) << QString(c[0]) << QString(c[1]) << QString(c[2]);
    }
    void keysFromTheirGenerators()
    {
        QFETCH(QString, dataSet);
        QFETCH(QString, chave);
        QFETCH(QString, gerador);
        DataSet *ds = env->dm.dataSet(dataSet);
        // A set that is already open is left as it is; only closed sets are opened here.
        if (!ds->active())
            ds->open();
        const int antes = valorGerador(qPrintable(gerador));
        ds->append();
        QCOMPARE(ds->fieldByName(chave)->asInteger(), antes + 1);
        // The value is spent even when the record is given up.
        ds->cancel();
        // Cancelling does not give the drawn value back: the generator stays at antes + 1.
        QCOMPARE(valorGerador(qPrintable(gerador)), antes + 1);
        QVERIFY(env->prompt.shown.isEmpty());
    }

    void missingGeneratorCreatesNoRecord()
    {
        // With the sequence gone, insert throws a DbError and creates no row. The sequence is
        // recreated afterwards and starts again from its initial value.
        Sql::exec(env->db, "DROP SEQUENCE ITEMCOMPRA_IDITEMCOMPRA_GEN");
        DataSet *ds = env->dm.tbItemCompra;
        ds->open();
        QVERIFY_THROWS_EXCEPTION(DbError, ds->insert());
        QCOMPARE(ds->state(), DataSetState::Browse);
        QVERIFY(ds->isEmpty());
        Sql::exec(env->db, "CREATE SEQUENCE ITEMCOMPRA_IDITEMCOMPRA_GEN");
    }
};

QTEST_GUILESS_MAIN(TestRulesAccess)
#include "tst_rules_access.moc"

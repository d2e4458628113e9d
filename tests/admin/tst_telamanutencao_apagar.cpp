/*
 * Tests the window's "Apagar banco de dados" actions, which each empty one group of tables. init
 * logs in an administrator at level 5 and calls semear. semear gives every table in kTabelas one
 * row with key 7 and sets each generator to 50. It also sets CONFIG's NUMERACAOCOD to 77 with
 * logging on and the ini counter to 9. Each test triggers an action by its object name, with the
 * fake prompt answering, then checks row counts, generator values, the 'apagar' audit rows in
 * LOGS, CONFIG and the ini entry. A refused or failed run must leave every table as seeded.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "admin/manutencao/manutencao.h"
#include "admin/manutencao/telamanutencao.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"
#include "platform/dbwidgets/dbgrid.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QAction>
#include <QTest>

namespace {

// Every table an area can empty, with its key and generator, plus two no area
// touches.
struct Tabela
{
    // nome is the table, chave the key column used by the seed insert, and gerador the generator
    // that is set and then read back.
    const char *nome, *chave, *gerador;
};
// HISTCAIXA and CONTRATO are in no area's list, so every case checks that they keep their row and
// their generator value.
const Tabela kTabelas[] = {
    {"BANCOS", "IDBANCO", "BANCOS_IDBANCO_GEN"},
    {"LOGS", "IDLOG", "LOGS_IDLOG_GEN"},
    {"CADASTRO", "IDCADASTRO", "CADASTRO_IDCADASTRO_GEN"},
    {"CAIXA", "IDCAIXA", "CAIXA_IDCAIXA_GEN"},
    {"CATEGORIA", "IDCATEGORIA", "CATEGORIA_IDCATEGORIA_GEN"},
    {"FOLHAPAG", "IDFOLHAPAG", "FOLHAPAG_IDFOLHAPAG_GEN"},
    {"FUNCIONARIOS", "IDFUNCIONARIO", "FUNCIONARIOS_IDFUNCIONARIO_GEN"},
    {"ITEMESTOQUE", "IDITEMESTOQUE", "ITEMESTOQUE_IDITEMESTOQUE_GEN"},
    {"ESTOQUE", "IDESTOQUE", "ESTOQUE_IDESTOQUE_GEN"},
    {"FORNECEDORES", "IDFORNECEDOR", "FORNECEDORES_IDFORNECEDOR_GEN"},
    {"MATERIAPRIMA", "IDMATERIAPRIMA", "MATERIAPRIMA_IDMATERIAPRIMA_GEN"},
    {"ITENSPEDIDO", "IDITEM", "ITENSPEDIDO_IDITEM_GEN"},
    {"PAGTOS", "IDPAGTO", "PAGTOS_IDPAGTO_GEN"},
    {"PEDIDOS", "IDPEDIDO", "PEDIDOS_IDPEDIDO_GEN"},
    {"HISTCAIXA", "IDHISTCAIXA", "HISTCAIXA_IDHISTCAIXA_GEN"},
    {"CONTRATO", "IDCONTRATO", "CONTRATO_IDCONTRATO_GEN"},
};
// The seed value of every generator. After a run, emptied tables read 0 and the rest read 50. LOGS
// reads 1 or 51, because the audit row of the deletion draws the next value.
constexpr int kGeradorInicial = 50;

// A workstation that starts while the question is on the screen.
class EstacaoDuranteAPergunta : public FakePrompt
{
public:
    // Keeps a reference to the database, which must outlive this prompt.
    explicit EstacaoDuranteAPergunta(TestDatabase &banco) : m_banco(banco) {}
    // The first question-kind request opens one extra connection and stores it in outra; later
    // ones reuse it. The request is then answered as FakePrompt does, so the connection already
    // exists when the answer returns.
    Button show(const Request &request) override
    {
        if (request.kind == Prompt::Kind::Question && !outra.isValid())
            outra = m_banco.connection("chegou durante a pergunta");
        return FakePrompt::show(request);
    }
    // Left open until the test closes it.
    QSqlDatabase outra;

private:
    TestDatabase &m_banco;
};

} // namespace

// Registers Prompt::Button so it can be a QTest data column.
Q_DECLARE_METATYPE(Prompt::Button)

// "Apagar banco de dados": each area against a database with one row in every
// table and every generator advanced.
class TestTelaManutencaoApagar : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;

    QSqlDatabase db() { return m_dm->zcFirebird(); }
    // The table name is concatenated into the statement; it is only called with names from
    // kTabelas or literals.
    int linhas(const QString &tabela) { return Sql::scalar(db(), "SELECT COUNT(*) FROM " + tabela).toInt(); }
    qint64 gerador(const QString &nome)
    {
        // GEN_ID with step 0 reads the generator's current value without advancing it.
        return Sql::scalar(db(), QString("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(nome)).toLongLong();
    }
    int apagamentos()
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS WHERE ACAO = 'apagar'").toInt();
    }
    // The two users differ only in the admin flag; both are at level 5, so any refusal comes from
    // the flag alone.
    static void entrar(bool admin)
    {
        Sessao s;
        s.CurrentUser = s.UserName = admin ? QStringLiteral("CHEFE") : QStringLiteral("ANA");
        s.IsAdmin = admin;
        s.LevelNumber = 5;
        SubstituirSessao(s);
    }
    // Each table is emptied before the insert, so key 7 never collides with rows left by an
    // earlier test. LOGS is in the list too, so the audit count restarts at 0.
    void semear()
    {
        for (const Tabela &t : kTabelas) {
            Sql::exec(db(), QString("DELETE FROM %1").arg(t.nome));
            Sql::exec(db(), QString("INSERT INTO %1 (%2) VALUES (7)").arg(t.nome, t.chave));
            Sql::exec(db(), QString("SET GENERATOR %1 TO %2").arg(t.gerador).arg(kGeradorInicial));
        }
        Sql::exec(db(), "UPDATE CONFIG SET NUMERACAOCOD = 77, USARLOG = 'True'");
        // Refreshed so the module's cached CONFIG record holds 77, like the table does.
        m_dm->tbConfig->refresh();
        GravarIni("zuv", "Config", "NumeroCadastro", "9");
    }
    // Finds the action by object name. A failed QVERIFY2 returns from this helper only, so the
    // test is marked failed but the caller goes on.
    void apagar(TTelaManutencao &tela, const char *item)
    {
        QAction *a = tela.findChild<QAction *>(item);
        QVERIFY2(a, item);
        a->trigger();
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        dmZUV = m_dm.get();
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
    void init()
    {
        // The administrator login comes first, as every area needs it before anything can be
        // deleted.
        entrar(true);
        semear();
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        LimparSessao();
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    void areaEmptiesItsTablesOnly_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("tabelas");
        QTest::addColumn<QString>("auditoria");
        QTest::addColumn<bool>("zeraCodigo");
        QTest::addColumn<bool>("zeraIni");
        // abertos lists module data sets that are closed before the run and must be active after
        // it.
        QTest::addColumn<QStringList>("abertos");
        QTest::addColumn<QString>("pergunta");
        // The warning appended to every confirmation question; "\r" separates its lines.
        const QString aviso = "\rClique em Sim para confirmar ou Não para sair.\r(ATENÇÃO: Faça backup antes de prosseguir)";
        const QString tabela = "Esta opção apagará TODOS os dados da tabela!" + aviso;
        QTest::newRow("Clientes") << "Arquivo_ApagarBancoDeDados_Clientes1" << QStringList{"CADASTRO"} << "cadastro"
                                  << true << false << QStringList{"tbCadastro"} << tabela;
        QTest::newRow("Pedidos") << "Arquivo_ApagarBancoDeDados_Pedidos1"
                                 << QStringList{"PAGTOS", "ITENSPEDIDO", "PEDIDOS"} << "pedidos" << false << false
                                 << QStringList{}
                                 << "Esta opção apagará TODOS os dados da tabela Pedidos e seus Itens e Financeiro relacionados!"
                                        + aviso;
        QTest::newRow("Estoque") << "Arquivo_ApagarBancoDeDados_Estoque1"
                                 << QStringList{"MATERIAPRIMA", "ITEMESTOQUE", "ESTOQUE"} << "estoque" << false << false
                                 << QStringList{"tbEstoque", "tbItemEstoque", "tbMateriaPrima"} << tabela;
        QTest::newRow("Fornecedores") << "Arquivo_ApagarBancoDeDados_Fornecedores1" << QStringList{"FORNECEDORES"}
                                      << "fornecedor" << false << false << QStringList{} << tabela;
        QTest::newRow("Caixa") << "Arquivo_ApagarBancoDeDados_Caixa1" << QStringList{"CAIXA"} << "caixa" << false
                               << false << QStringList{} << tabela;
        QTest::newRow("Funcionários") << "Arquivo_ApagarBancoDeDados_Funcionarios1"
                                      << QStringList{"FOLHAPAG", "FUNCIONARIOS"} << "funcionario" << false << false
                                      << QStringList{} << tabela;
        QTest::newRow("Logs") << "Arquivo_ApagarBancoDeDados_Logs1" << QStringList{"LOGS"} << "logs" << false << false
                              << QStringList{} << tabela;
        QTest::newRow("Todos os dados")
            << "Arquivo_ApagarBancoDeDados_TodosOsDados1"
            << QStringList{"BANCOS", "LOGS", "CADASTRO", "CAIXA", "CATEGORIA", "FOLHAPAG", "FUNCIONARIOS", "ITEMESTOQUE",
                           "ESTOQUE", "FORNECEDORES", "MATERIAPRIMA", "ITENSPEDIDO", "PAGTOS", "PEDIDOS"}
            << "todos" << true << true << QStringList{"tbCadastro", "tbEstoque", "tbMateriaPrima", "tbConfig"}
            << "Esta opção apagará TODO o banco de dados!" + aviso;
    }
    void areaEmptiesItsTablesOnly()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, tabelas);
        QFETCH(QString, auditoria);
        QFETCH(bool, zeraCodigo);
        QFETCH(bool, zeraIni);
        QFETCH(QStringList, abertos);
        QFETCH(QString, pergunta);
        // Clientes is refused while any order exists, so PEDIDOS is emptied first and skipped in
        // the check below.
        if (item.contains("Clientes"))
            Sql::exec(db(), "DELETE FROM PEDIDOS");   // refused otherwise
        for (const QString &n : abertos)
            m_dm->dataSet(n)->close();
        TTelaManutencao tela;
        m_prompt->answers = {Prompt::Yes};
        apagar(tela, qPrintable(item));

        // Only the confirmation question is shown: no message of success or error.
        QCOMPARE(m_prompt->texts(), QStringList{pergunta});
        for (const Tabela &t : kTabelas) {
            const QString nome = t.nome;
            const bool apagada = tabelas.contains(nome);
            if (nome == "LOGS") {
                // The audit row of the deletion comes after; it takes key 1 once LOGS restarted.
                QCOMPARE(linhas(nome), apagada ? 1 : 2);
                QCOMPARE(gerador(t.gerador), apagada ? 1 : kGeradorInicial + 1);
                continue;
            }
            if (nome == "PEDIDOS" && item.contains("Clientes"))
                continue;
            QVERIFY2(linhas(nome) == (apagada ? 0 : 1), t.nome);
            QVERIFY2(gerador(t.gerador) == (apagada ? 0 : kGeradorInicial), t.gerador);
        }
        const auto log = Sql::records(db(), "SELECT AUTOR, ACAO, REGISTRO, TABELA, ID FROM LOGS WHERE ACAO = 'apagar'");
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0]["AUTOR"].toString(), QString("CHEFE"));
        QCOMPARE(log[0]["REGISTRO"].toString(), QString("Todos"));
        QCOMPARE(log[0]["TABELA"].toString(), auditoria);
        QCOMPARE(log[0]["ID"].toInt(), 0);

        QCOMPARE(Sql::scalar(db(), "SELECT NUMERACAOCOD FROM CONFIG").toInt(), zeraCodigo ? 0 : 77);
        QCOMPARE(m_dm->tbConfig->fieldByName("NUMERACAOCOD")->asInteger(), zeraCodigo ? 0 : 77);
        QCOMPARE(LerIni("zuv", "Config", "NumeroCadastro"), zeraIni ? QString("0") : QString("9"));
        for (const QString &n : abertos)
            QVERIFY2(m_dm->dataSet(n)->active(), qPrintable(n));
    }

    // A trigger makes every delete on PEDIDOS raise an exception. The try turns a setup failure
    // into a QFAIL carrying the engine's message.
    void failingStatementLeavesEveryRow()
    {
        try {
            Sql::exec(db(), "CREATE EXCEPTION E_BLOQUEIO 'pedido bloqueado'");
            Sql::exec(db(), "CREATE TRIGGER BD_PEDIDOS_BLOQUEIO FOR PEDIDOS ACTIVE BEFORE DELETE POSITION 0 "
                            "AS BEGIN EXCEPTION E_BLOQUEIO; END");
        } catch (const ZuvError &e) {
            QFAIL(qPrintable(e.message()));
        }
        {
            // The window lives in a block, so it is destroyed before the trigger and the exception
            // are dropped.
            TTelaManutencao tela;
            m_prompt->answers = {Prompt::Yes};
            apagar(tela, "Arquivo_ApagarBancoDeDados_Pedidos1");
        }
        Sql::exec(db(), "DROP TRIGGER BD_PEDIDOS_BLOQUEIO");
        Sql::exec(db(), "DROP EXCEPTION E_BLOQUEIO");
        // The error is shown prefixed with "Erro: " and carries the exception's text.
        QVERIFY(m_prompt->lastText().startsWith("Erro: "));
        QVERIFY(m_prompt->lastText().contains("pedido bloqueado"));
        // PAGTOS and ITENSPEDIDO went first: they are back with the rest.
        for (const char *t : {"PAGTOS", "ITENSPEDIDO", "PEDIDOS"})
            QVERIFY2(linhas(t) == 1, t);
        for (const char *g : {"PAGTOS_IDPAGTO_GEN", "ITENSPEDIDO_IDITEM_GEN", "PEDIDOS_IDPEDIDO_GEN"})
            QVERIFY2(gerador(g) == kGeradorInicial, g);
        // No audit row is written when the run fails.
        QCOMPARE(apagamentos(), 0);
    }

    // No answer is queued: the refusal comes before any question, as the only message, and the
    // table and its generator stay as seeded.
    void customersRefusedWhileOrdersExist()
    {
        TTelaManutencao tela;
        apagar(tela, "Arquivo_ApagarBancoDeDados_Clientes1");
        QCOMPARE(m_prompt->texts(),
                 QStringList{"Primeiro você deve apagar a tabela de Pedidos\rpara depois excluir a tabela de Clientes."});
        QCOMPARE(linhas("CADASTRO"), 1);
        QCOMPARE(gerador("CADASTRO_IDCADASTRO_GEN"), kGeradorInicial);
        QCOMPARE(apagamentos(), 0);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("outraEstacao");
        QTest::addColumn<Prompt::Button>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("not an administrator") << false << false << Prompt::Yes
                                              << "Somente usuário ADMINISTRADOR pode acessar esta opção!";
        QTest::newRow("another workstation connected")
            << true << true << Prompt::Yes
            << "Existem outras conexões ao banco de dados (1).\rFeche o programa nas outras estações antes de apagar os dados.";
        QTest::newRow("answered No") << true << false << Prompt::No
                                     << "Esta opção apagará TODO o banco de dados!\rClique em Sim para confirmar ou Não para sair.\r"
                                        "(ATENÇÃO: Faça backup antes de prosseguir)";
    }
    // In every case only one message is shown, and every table, generator and the ini counter stay
    // as seeded. The extra connection makes the window count 1 other connection. That connection
    // is closed only after the window is destroyed.
    void refusals()
    {
        QFETCH(bool, admin);
        QFETCH(bool, outraEstacao);
        QFETCH(Prompt::Button, resposta);
        QFETCH(QString, mensagem);
        entrar(admin);
        QSqlDatabase outra;
        if (outraEstacao)
            outra = m_db->connection("outra");
        {
            TTelaManutencao tela;
            m_prompt->answers = {resposta};
            apagar(tela, "Arquivo_ApagarBancoDeDados_TodosOsDados1");
        }
        if (outra.isValid())
            outra.close();
        QCOMPARE(m_prompt->texts(), QStringList{mensagem});
        for (const Tabela &t : kTabelas) {
            QVERIFY2(linhas(t.nome) == 1, t.nome);
            QVERIFY2(gerador(t.gerador) == kGeradorInicial, t.gerador);
        }
        QCOMPARE(LerIni("zuv", "Config", "NumeroCadastro"), QString("9"));
    }

    // The other workstations are counted once the question is answered, not only before it.
    void workstationArrivingDuringTheQuestionIsSeen()
    {
        // Answering Yes lets the run reach its recount after the question. The connection opened
        // during the question is counted, so the run is refused with no rows, generators or audit
        // row touched.
        EstacaoDuranteAPergunta prompt(*m_db);
        prompt.answers = {Prompt::Yes};
        {
            TTelaManutencao tela;
            apagar(tela, "Arquivo_ApagarBancoDeDados_TodosOsDados1");
        }
        QVERIFY(prompt.outra.isOpen());
        prompt.outra.close();
        QCOMPARE(prompt.texts(),
                 QStringList({"Esta opção apagará TODO o banco de dados!\rClique em Sim para confirmar ou Não para sair.\r"
                              "(ATENÇÃO: Faça backup antes de prosseguir)",
                              "Existem outras conexões ao banco de dados (1).\rFeche o programa nas outras estações "
                              "antes de apagar os dados."}));
        for (const Tabela &t : kTabelas) {
            QVERIFY2(linhas(t.nome) == 1, t.nome);
            QVERIFY2(gerador(t.gerador) == kGeradorInicial, t.gerador);
        }
        QCOMPARE(apagamentos(), 0);
    }

    void openerRefusesNonAdministrators()
    {
        entrar(false);
        // The static opener returns Rejected for a non-administrator and shows only the
        // administrator message.
        QCOMPARE(TTelaManutencao::Executar(), int(QDialog::Rejected));
        QCOMPARE(m_prompt->texts(), QStringList{"Somente usuário ADMINISTRADOR pode acessar esta opção!"});
    }

    // With CADASTRO open in the grid, emptying Clientes leaves the window's data set active, and
    // the grid shows 0 rows instead of the old one. PEDIDOS is emptied first so the run is not
    // refused.
    void openGridFollowsTheDeletion()
    {
        Sql::exec(db(), "DELETE FROM PEDIDOS");
        TTelaManutencao tela;
        tela.SelecionarTabela("CADASTRO");
        QCOMPARE(tela.rdbgRegistros->model()->rowCount(), 1);
        m_prompt->answers = {Prompt::Yes};
        apagar(tela, "Arquivo_ApagarBancoDeDados_Clientes1");
        QVERIFY(tela.tCurTable->active());
        QCOMPARE(tela.rdbgRegistros->model()->rowCount(), 0);
    }
};

// Creates the application and runs the private slots in order, calling init before each test.
QTEST_MAIN(TestTelaManutencaoApagar)
#include "tst_telamanutencao_apagar.moc"

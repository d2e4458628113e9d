/*
 * Tests against a real test database how the data module's LancarLog writes audit rows and how the
 * viewer's statement builder, period deletion and filter lists behave. One database and one data
 * module serve the whole class. Before each test, init clears the session, empties LOGS and turns
 * auditing off, so every test sets up exactly the state it needs. The helpers toggle
 * CONFIG.USARLOG, replace the session, insert rows with fixed keys and run a built query to return
 * its IDLOG values in result order, so the expected lists check order as well as content.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "admin/auditoria/telalistaauditoria_consulta.h"
#include "core/util/systemprobes.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QTest>

// Needed so FiltroAuditoria can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(FiltroAuditoria)

// The audit record writer and the viewer's statements, against a real database.
class TestAuditoriaLog : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;

    // Uses the data module's own connection, so the test's statements and the code under test see
    // the same data.
    QSqlDatabase db() { return m_dm->zcFirebird(); }

    void auditoria(bool ligada)
    {
        // USARLOG holds the text "True" or "False", not a boolean.
        Sql::exec(db(), "UPDATE CONFIG SET USARLOG = ?", {ligada ? "True" : "False"});
        // The data module reads the setting through tbConfig, so without a refresh it would keep
        // the old value.
        m_dm->tbConfig->refresh();
    }
    static void entrar(const QString &login, bool admin = false)
    {
        Sessao s;
        s.CurrentUser = login;
        s.UserName = login;
        s.IsAdmin = admin;
        s.LevelNumber = 5;
        SubstituirSessao(s);
    }
    int linhas() { return Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS").toInt(); }
    // IDLOG is given explicitly here, not taken from the generator; ID is 0 and REGISTRO and
    // MAQUINA are empty for every row.
    void log(int id, const QDateTime &quando, const QString &autor, const QString &acao, const QString &tabela)
    {
        Sql::exec(db(), "INSERT INTO LOGS (IDLOG, DATAHORA, AUTOR, ACAO, TABELA, ID, REGISTRO, MAQUINA) "
                        "VALUES (?, ?, ?, ?, ?, 0, '', '')", {id, quando, autor, acao, tabela});
    }
    QList<int> ids(const FiltroAuditoria &f)
    {
        const ConsultaSql c = MontarConsultaAuditoria(f);
        DataSet ds("qryTeste");
        ds.setConnectionName(db().connectionName());
        ds.setSQL(c.sql);
        // Binds every named parameter the builder returned, so user input reaches the database as
        // values only.
        for (const auto &[nome, valor] : c.params)
            ds.setParam(nome, valor);
        ds.open();
        QList<int> out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldByName("IDLOG")->asInteger();
        return out;
    }

private slots:
    // One database for the whole class: each test starts from an empty LOGS.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        // Opening the data module must show no message; on failure the last message text is
        // reported.
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
    void init()
    {
        LimparSessao();
        Sql::exec(db(), "DELETE FROM LOGS");
        auditoria(false);
        m_prompt->shown.clear();
    }
    void cleanupTestCase()
    {
        LimparSessao();
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    // A row is written only when auditing is on and someone is logged in; either one missing gives
    // 0 rows.
    void writesOnlyWhenOnAndLoggedIn_data()
    {
        QTest::addColumn<bool>("ligada");
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("esperado");
        QTest::newRow("on, logged in") << true << "ANA" << 1;
        QTest::newRow("on, nobody logged in") << true << "" << 0;
        QTest::newRow("off, logged in") << false << "ANA" << 0;
    }
    void writesOnlyWhenOnAndLoggedIn()
    {
        QFETCH(bool, ligada);
        QFETCH(QString, login);
        QFETCH(int, esperado);
        auditoria(ligada);
        // An empty login leaves the session that init cleared, so nobody is logged in.
        if (!login.isEmpty())
            entrar(login);
        m_dm->LancarLog("ANA", "incluir", "Maria", "cadastro", 3);
        QCOMPARE(linhas(), esperado);
    }

    void recordAsWritten_data()
    {
        QTest::addColumn<QString>("autor");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("autorGravado");
        QTest::addColumn<QString>("acaoGravada");
        QTest::addColumn<QString>("registroGravado");
        QTest::addColumn<QString>("tabelaGravada");
        QTest::newRow("lower case, accents included")
            << "ANA" << "MANUTENÇÃO" << "Cliente Ótimo" << "Pedido Avulso"
            << "ANA" << "manutenção" << "Cliente Ótimo" << "pedido avulso";
        // 40 characters; REGISTRO keeps only the first 30.
        const QString quarenta = "0123456789abcdefghijABCDEFGHIJ0123456789";
        QTest::newRow("record text cut to 30")
            << "ANA" << "incluir" << quarenta << "cadastro"
            << "ANA" << "incluir" << quarenta.left(30) << "cadastro";
        // A login longer than the column must not make the audited operation fail.
        QTest::newRow("author, action and table cut to their columns")
            << "ABCDEFGHIJKLMNOPQRSTUVWXY" << "reimprimir-tudo" << "x" << "tabela_com_nome_muito_longo"
            << "ABCDEFGHIJKLMNOPQRST" << "reimprimir" << "x" << "tabela_com_nome_muit";
        // Empty record and table stay empty, while "Login" is still lower-cased.
        QTest::newRow("empty texts") << "ANA" << "Login" << "" << "" << "ANA" << "login" << "" << "";
    }
    void recordAsWritten()
    {
        QFETCH(QString, autor);
        QFETCH(QString, acao);
        QFETCH(QString, registro);
        QFETCH(QString, tabela);
        auditoria(true);
        entrar("ANA");
        // A one-second margin on each side of the call allows for DATAHORA being stored at a
        // coarser precision than the clock.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        m_dm->LancarLog(autor, acao, registro, tabela, 42);
        const QDateTime depois = QDateTime::currentDateTime().addSecs(1);
        const auto r = Sql::records(db(), "SELECT * FROM LOGS");
        QCOMPARE(r.size(), 1);
        QTEST(r[0]["AUTOR"].toString(), "autorGravado");
        QTEST(r[0]["ACAO"].toString(), "acaoGravada");
        QTEST(r[0]["REGISTRO"].toString(), "registroGravado");
        QTEST(r[0]["TABELA"].toString(), "tabelaGravada");
        QCOMPARE(r[0]["ID"].toInt(), 42);
        // MAQUINA holds the local IP address cut to 20 characters.
        QCOMPARE(r[0]["MAQUINA"].toString(), EnderecoIPLocal().left(20));
        QVERIFY(r[0]["IDLOG"].toInt() > 0);   // from the generator
        const QDateTime quando = r[0]["DATAHORA"].toDateTime();
        QVERIFY2(quando >= antes && quando <= depois, qPrintable(quando.toString(Qt::ISODate)));
    }

    void databaseFailureNeverReachesTheCaller()
    {
        auditoria(true);
        entrar("ANA");
        // A new NOT NULL column with no default makes the audit insert fail, which is how a
        // database error is forced here.
        Sql::exec(db(), "ALTER TABLE LOGS ADD OBRIGATORIO INTEGER NOT NULL");
        m_dm->LancarLog("ANA", "incluir", "Maria", "cadastro", 1);   // the insert is refused
        // Drops the column again so later tests can insert into LOGS.
        Sql::exec(db(), "ALTER TABLE LOGS DROP OBRIGATORIO");
        QCOMPARE(linhas(), 0);
        // The failure is swallowed: no row is written and no message is shown.
        QVERIFY(m_prompt->shown.isEmpty());
    }

    void listFilters_data()
    {
        QTest::addColumn<FiltroAuditoria>("filtro");
        QTest::addColumn<QList<int>>("esperado");
        FiltroAuditoria todos;
        // Rows come from listFilters: 1 ANA login (1 Mar 23:59:59), 2 JOÃO login (2 Mar 00:00), 3
        // ANA receber pedido, 4 ANA manutenção (3 Mar 23:59:59), 5 JOÃO excluir (4 Mar 00:00).
        // With no filter the newest come first.
        QTest::newRow("everything, newest first") << todos << QList<int>{5, 4, 3, 2, 1};
        FiltroAuditoria asc = todos;
        asc.ascendente = true;
        QTest::newRow("everything, oldest first") << asc << QList<int>{1, 2, 3, 4, 5};
        FiltroAuditoria acento = todos;
        acento.acao = "manutenção";
        QTest::newRow("accented action") << acento << QList<int>{4};
        FiltroAuditoria login = todos;
        login.acao = "Login";
        // "Login" still finds the rows stored as "login", giving 2 then 1.
        QTest::newRow("action typed in capitals") << login << QList<int>{2, 1};
        FiltroAuditoria receber = todos;
        receber.acao = "receber";
        QTest::newRow("action stored lower-cased") << receber << QList<int>{3};
        FiltroAuditoria usuario = todos;
        usuario.usuario = "JOÃO";
        QTest::newRow("user, accented") << usuario << QList<int>{5, 2};
        FiltroAuditoria tabela = todos;
        tabela.tabela = "pedido";
        QTest::newRow("table") << tabela << QList<int>{3};
        FiltroAuditoria periodo = todos;
        periodo.periodo = true;
        periodo.inicio = QDate(2025, 3, 2);
        periodo.fim = QDate(2025, 3, 3);
        // The period 2 to 3 March takes 2 at midnight and 4 at 23:59:59, but leaves out 1 (one
        // second before) and 5 (one second after).
        QTest::newRow("period, both days whole") << periodo << QList<int>{4, 3, 2};
        FiltroAuditoria tudo = periodo;
        tudo.usuario = "ANA";
        tudo.acao = "Login";
        // ANA's only login is on 1 March, outside the period, so combining the filters leaves
        // nothing.
        QTest::newRow("all filters together") << tudo << QList<int>{};
        tudo.usuario = "joão";
        // "joão" matches the stored "JOÃO", so the user comparison ignores case, including
        // accented letters.
        QTest::newRow("all filters, user in lower case") << tudo << QList<int>{2};
        FiltroAuditoria injecao = todos;
        // Bound as a value, this text matches no user instead of widening the WHERE clause.
        injecao.usuario = "x') OR (1=1";
        QTest::newRow("quotes are values, not SQL") << injecao << QList<int>{};
    }
    void listFilters()
    {
        QFETCH(FiltroAuditoria, filtro);
        QFETCH(QList<int>, esperado);
        log(1, QDateTime(QDate(2025, 3, 1), QTime(23, 59, 59)), "ANA", "login", "");
        log(2, QDateTime(QDate(2025, 3, 2), QTime(0, 0, 0)), "JOÃO", "login", "");
        log(3, QDateTime(QDate(2025, 3, 2), QTime(12, 0)), "ANA", "receber", "pedido");
        log(4, QDateTime(QDate(2025, 3, 3), QTime(23, 59, 59)), "ANA", "manutenção", "");
        log(5, QDateTime(QDate(2025, 3, 4), QTime(0, 0, 0)), "JOÃO", "excluir", "cadastro");
        QCOMPARE(ids(filtro), esperado);
    }

    void periodDeletionTakesWholeDays()
    {
        log(1, QDateTime(QDate(2025, 3, 1), QTime(23, 59, 59)), "ANA", "login", "");
        log(2, QDateTime(QDate(2025, 3, 2), QTime(0, 0, 0)), "ANA", "login", "");
        log(3, QDateTime(QDate(2025, 3, 3), QTime(23, 59, 59)), "ANA", "login", "");
        log(4, QDateTime(QDate(2025, 3, 4), QTime(0, 0, 0)), "ANA", "login", "");
        // Deletes 2 and 3 and returns the count 2; the edge rows 1 and 4, one second outside the
        // days, stay.
        QCOMPARE(ApagarLogsPeriodo(db(), QDate(2025, 3, 2), QDate(2025, 3, 3)), 2);
        // An empty filter lists newest first, so the rows left show as 4 then 1.
        QCOMPARE(ids({}), (QList<int>{4, 1}));
        // The period text is both dates as dd.MM.yyyy joined by a hyphen.
        QCOMPARE(TextoPeriodoAuditoria(QDate(2025, 3, 2), QDate(2025, 3, 3)), QString("02.03.2025-03.03.2025"));
    }

    void filterLists()
    {
        const QStringList tabelas = TabelasAuditoria(db());
        // The table list starts with "Todas" and the rest follows in sorted order, without the
        // tables named in the loop below.
        QCOMPARE(tabelas.first(), QString("Todas"));
        QVERIFY(tabelas.contains("cadastro"));
        QVERIFY(tabelas.contains("pedidos"));
        for (const char *fora : {"logs", "users", "empresa", "groups", "histcaixa", "materiaprima", "caixadiario"})
            QVERIFY2(!tabelas.contains(fora), fora);
        QStringList ordenadas = tabelas.mid(1);
        ordenadas.sort();
        QCOMPARE(tabelas.mid(1), ordenadas);

        // BETO is added only to USERS, yet appears in the list, so users come from that table as
        // well as the ADM account.
        Sql::exec(db(), "INSERT INTO USERS (USERID, LOGINNAME) VALUES (90, 'BETO')");
        const QStringList usuarios = UsuariosAuditoria(db());
        QCOMPARE(usuarios.first(), QString("Todos"));
        QVERIFY(usuarios.contains("ADM"));
        QVERIFY(usuarios.contains("BETO"));

        QCOMPARE(AcoesAuditoria().size(), 11);
        QCOMPARE(AcoesAuditoria().first(), QString("Todas"));
        // The export file name is "auditoria_" followed by the day as ddMMyyyy.
        QCOMPARE(NomeArquivoAuditoria(QDate(2025, 3, 5)), QString("auditoria_05032025"));
    }
};


// No widgets are built, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestAuditoriaLog)
#include "tst_auditoria_log.moc"

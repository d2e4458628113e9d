/*
 * Runs every check on a single environment that initTestCase builds once and installs as the
 * global dmZUV. Before each test function or data row, init empties CAIXA and LOGS, restarts the
 * key generator at 1000, turns audit logging on and clears the recorded prompts. Most tests seed
 * rows directly through lancar, which skips TCaixaDados and its guards. Listings are then read
 * back through ids, so a row's position in an expected list is checked as well as its presence.
 * Tests that write through the dataset first call entrar, because the permission level and the
 * operator both come from the session it installs.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "orders/caixa/caixa_dados.h"
#include "orders/caixa/caixa_regras.h"
#include "platform/dataset/dataset.h"
#include "support/dmfixture.h"

#include <QFile>
#include <QTest>

// The cash book's rules against a real database: periods, listings, totals,
// balance, repetitions and the guards of its query.
class TestCaixaRegras : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    // Usable only between initTestCase and cleanupTestCase; m_amb is null outside that window.
    QSqlDatabase db() { return m_amb->db; }
    // Writes one row straight to CAIXA, so no permission check or audit row is produced. The
    // amount goes to VALORCREDITO when tipo is "C" and to VALORDEBITO when it is "D", and the
    // other column gets 0.0. For example, lancar(2, …, "D", 30, …) stores credit 0 and debit 30.
    // CLIENTEFORNECEDOR is always "Parte <id>".
    void lancar(int id, const QDate &lancto, const QDate &vencto, const QString &tipo, double valor,
                const QString &situacao, const QString &categoria = QString(), const QString &forma = QString(),
                const QString &operador = QString())
    {
        Sql::exec(db(),
                  "INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, TIPOLANCAMENTO, VALORCREDITO, "
                  "VALORDEBITO, SITUACAO, CATEGORIA, TIPODOCTO, OPERADOR, CLIENTEFORNECEDOR) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, lancto, vencto, tipo, tipo == "C" ? valor : 0.0, tipo == "D" ? valor : 0.0, situacao,
                   categoria, forma, operador, QString("Parte %1").arg(id)});
    }
    // Uses a new TCaixaDados on each call, so no filter state carries over between calls. Keys are
    // collected in the order Listar's dataset delivers them, from first to eof.
    QList<int> ids(const FiltroCaixa &f, const QDate &hoje)
    {
        TCaixaDados dados;
        dados.Listar(f, hoje);
        QList<int> r;
        DataSet *q = dados.qryCaixa;
        for (q->first(); !q->eof(); q->next())
            r << q->fieldByName("IDCAIXA")->asInteger();
        return r;
    }
    // Replaces the session with user CAIXA1 at the given level. The repetition test expects
    // OPERADOR to be "CAIXA1", and guardsOfTheQuery varies only the level.
    static void entrar(int nivel)
    {
        Sessao s;
        s.CurrentUser = s.UserName = "CAIXA1";
        s.LevelNumber = nivel;
        SubstituirSessao(s);
    }

private slots:
    // dmZUV must point at the environment's data module before any TCaixaDados is created. The
    // check fails the whole run if building the environment showed a prompt, and it prints that
    // prompt's text.
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        dmZUV = &m_amb->dm;
        QVERIFY2(m_amb->prompt.shown.isEmpty(), qPrintable(m_amb->prompt.lastText()));
    }
    // Runs before every test function and every data row, so each one starts with the same empty
    // tables.
    void init()
    {
        LimparSessao();
        Sql::exec(db(), "DELETE FROM CAIXA");
        Sql::exec(db(), "DELETE FROM LOGS");
        // Makes generated keys predictable from 1000. failedRepetitionLeavesNothing relies on this
        // when it plants a row at 1001.
        Sql::exec(db(), "ALTER SEQUENCE CAIXA_IDCAIXA_GEN RESTART WITH 1000");
        // The audit-row counts in the repetition and guard tests depend on logging being on. The
        // refresh makes the data module read the new setting.
        Sql::exec(db(), "UPDATE CONFIG SET USARLOG = 'True'");
        m_amb->dm.tbConfig->refresh();
        // Clearing both lists means lastText() and shown.last() only reflect prompts raised by the
        // current test.
        m_amb->prompt.shown.clear();
        m_amb->prompt.answers.clear();
    }
    // Clears the session and nulls the global before destroying the environment, so dmZUV never
    // points at a destroyed module.
    void cleanupTestCase()
    {
        LimparSessao();
        dmZUV = nullptr;
        m_amb.reset();
    }

    void shortcutsSelectPeriods_data()
    {
        QTest::addColumn<QString>("atalho");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<bool>("inicioLigado");
        QTest::addColumn<bool>("fimLigado");
        // These are the dates "on screen" that the test passes as the current range. Rows that
        // expect them back show which shortcuts keep the range, and the two flags show which ends
        // stay active.
        const QDate tela1(2024, 3, 3), tela2(2024, 3, 9);
        QTest::newRow("empty keeps the dates") << "" << QDate(2025, 6, 15) << tela1 << tela2 << true << true;
        QTest::newRow("all") << "TODOS" << QDate(2025, 6, 15) << tela1 << tela2 << false << false;
        QTest::newRow("today") << "Dia Atual" << QDate(2025, 6, 15) << QDate(2025, 6, 15) << QDate(2025, 6, 15) << true << true;
        // 15 June 2025 is a Sunday, and both this row and the Saturday row give 15 to 21 June. The
        // week therefore runs Sunday to Saturday.
        QTest::newRow("week from a Sunday") << "Semana" << QDate(2025, 6, 15) << QDate(2025, 6, 15) << QDate(2025, 6, 21) << true << true;
        QTest::newRow("week from a Saturday") << "Semana" << QDate(2025, 6, 21) << QDate(2025, 6, 15) << QDate(2025, 6, 21) << true << true;
        QTest::newRow("month, leap February") << "Mês" << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29) << true << true;
        QTest::newRow("previous month in January") << "Mês Anterior" << QDate(2025, 1, 31) << QDate(2024, 12, 1) << QDate(2024, 12, 31) << true << true;
        // Example: 20 January 2025 gives 1 December 2024 to 31 January 2025, crossing the year
        // backwards.
        QTest::newRow("two months in January") << "Bimestre" << QDate(2025, 1, 20) << QDate(2024, 12, 1) << QDate(2025, 1, 31) << true << true;
        QTest::newRow("three months") << "Trimestre" << QDate(2025, 12, 5) << QDate(2025, 11, 1) << QDate(2026, 1, 31) << true << true;
        // Example: 15 June gives 1 May to 30 November.
        QTest::newRow("semester on 15 June") << "Semestre" << QDate(2025, 6, 15) << QDate(2025, 5, 1) << QDate(2025, 11, 30) << true << true;
        QTest::newRow("year") << "Ano" << QDate(2025, 6, 15) << QDate(2025, 1, 1) << QDate(2025, 12, 31) << true << true;
        QTest::newRow("previous year") << "Ano Anterior" << QDate(2025, 6, 15) << QDate(2024, 1, 1) << QDate(2024, 12, 31) << true << true;
        // "Próximos" keeps the screen dates but switches the end off, and "Anteriores" switches
        // the start off instead.
        QTest::newRow("next ones") << "Próximos" << QDate(2025, 6, 15) << tela1 << tela2 << true << false;
        QTest::newRow("earlier ones") << "Anteriores" << QDate(2025, 6, 15) << tela1 << tela2 << false << true;
        // With no stored dates, 15 June gives 8 to 29 June, which is seven days before and
        // fourteen days after today.
        QTest::newRow("last dates, none stored") << "Última Data" << QDate(2025, 6, 15) << QDate(2025, 6, 8) << QDate(2025, 6, 29) << true << true;
    }
    void shortcutsSelectPeriods()
    {
        QFETCH(QString, atalho);
        QFETCH(QDate, hoje);
        // The two screen dates here must match tela1 and tela2 in the data function; otherwise the
        // rows expecting them would fail.
        const PeriodoCaixa p = PeriodoDoAtalho(atalho, hoje, QDate(2024, 3, 3), QDate(2024, 3, 9));
        QTEST(p.inicio, "inicio");
        QTEST(p.fim, "fim");
        QTEST(p.inicioLigado, "inicioLigado");
        QTEST(p.fimLigado, "fimLigado");
    }

    void lastDatesComeFromSettings()
    {
        // Removing the file ensures only the dates saved on the next line can be read back.
        QFile::remove(CaminhoIni("zuv"));
        GravarPeriodoCaixa(QDate(2025, 2, 1), QDate(2025, 2, 28));
        // The empty screen dates show that "Última Data" takes the two stored dates passed as the
        // last arguments.
        const PeriodoCaixa p = PeriodoDoAtalho("Última Data", QDate(2025, 6, 15), {}, {},
                                               DataGuardadaCaixa("DataInicial").value_or(QDate()),
                                               DataGuardadaCaixa("DataFinal").value_or(QDate()));
        QCOMPARE(p.inicio, QDate(2025, 2, 1));
        QCOMPARE(p.fim, QDate(2025, 2, 28));
        // A day that does not exist in the month makes DataGuardadaCaixa return no value. In that
        // case the value_or above would pass a null QDate.
        GravarIni("zuv", "Caixa", "DataFinal", "31/02/2025");
        QVERIFY(!DataGuardadaCaixa("DataFinal").has_value());
    }

    void listingsFilterAndOrder_data()
    {
        QTest::addColumn<QString>("atalho");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<bool>("porVencimento");
        QTest::addColumn<bool>("ascendente");
        QTest::addColumn<QList<int>>("esperados");
        // The fixture (init of the test): see listingsFilterAndOrder.
        QTest::newRow("period, entry date, descending") << "" << "Todos" << " Todas" << " Todas" << " Todos" << false << false << QList<int>{3, 1, 2};
        // By due date: 2 (+1), then 1 (+2), then 3 (+5). Rows 4 and 5 fall outside the range.
        QTest::newRow("period by due date, ascending") << "" << "Todos" << " Todas" << " Todas" << " Todos" << true << true << QList<int>{2, 1, 3};
        // Only the settled rows in range, 1 (Recebido) and 3 (Pago), remain.
        QTest::newRow("paid and received") << "" << "Efetivados" << " Todas" << " Todas" << " Todos" << false << true << QList<int>{1, 3};
        // Open rows across all dates: 2 (A Pagar) and 5 (A Receber), in entry-date order.
        QTest::newRow("open items") << "TODOS" << "A Efetivar" << " Todas" << " Todas" << " Todos" << false << true << QList<int>{2, 5};
        // Row 2 is open and row 3 is paid, yet both appear, so "Despesas" filters on the kind and
        // ignores the situation.
        QTest::newRow("expenses whatever the situation") << "TODOS" << "Despesas" << " Todas" << " Todas" << " Todos" << false << true << QList<int>{2, 3};
        // Ascending by entry date: 4 (−40), 1 (today), 5 (+60).
        QTest::newRow("incomes") << "TODOS" << "Receitas" << " Todas" << " Todas" << " Todos" << false << true << QList<int>{4, 1, 5};
        QTest::newRow("one situation") << "TODOS" << "Pago" << " Todas" << " Todas" << " Todos" << false << true << QList<int>{3};
        QTest::newRow("all, one category first") << "TODOS" << "Todos" << "Luz" << " Todas" << " Todos" << false << true << QList<int>{2, 3};
        QTest::newRow("all, situation and category") << "TODOS" << "Pago" << "Luz" << " Todas" << " Todos" << false << true << QList<int>{3};
        // Only row 5 has this form, so the quote inside the value must reach the query intact for
        // it to match.
        QTest::newRow("payment form with a quote") << "TODOS" << "Todos" << " Todas" << "D'Ouro" << " Todos" << false << true << QList<int>{5};
        // Rows 1 and 5 are ANA's, in descending entry-date order.
        QTest::newRow("operator") << "TODOS" << "Todos" << " Todas" << " Todas" << "ANA" << false << false << QList<int>{5, 1};
        QTest::newRow("today orders by key") << "Dia Atual" << "Todos" << " Todas" << " Todas" << " Todos" << false << false << QList<int>{1, 2};
        // Row 5 (+60) lies past the range end but still appears, because the end is off for this
        // shortcut. Row 3 (+1) is included and today's rows are excluded.
        QTest::newRow("next ones") << "Próximos" << "Todos" << " Todas" << " Todas" << " Todos" << false << true << QList<int>{3, 5};
        // Only row 4 lies before today. Row 5's date is also outside the range, but the start
        // being off only admits rows on the earlier side.
        QTest::newRow("earlier ones") << "Anteriores" << "Todos" << " Todas" << " Todas" << " Todos" << false << true << QList<int>{4};
    }
    void listingsFilterAndOrder()
    {
        const QDate hoje(2025, 6, 15);
        // Five rows that all the data rows above share. Their categories, forms and operators are
        // chosen so that each filter picks a distinct subset.
        lancar(1, hoje, hoje.addDays(2), "C", 100, "Recebido", "Vendas", "Dinheiro", "ANA");
        lancar(2, hoje, hoje.addDays(1), "D", 30, "A Pagar", "Luz");
        lancar(3, hoje.addDays(1), hoje.addDays(5), "D", 20, "Pago", "Luz");
        lancar(4, hoje.addDays(-40), hoje.addDays(-40), "C", 5, "Recebido");
        lancar(5, hoje.addDays(60), hoje.addDays(60), "C", 7, "A Receber", "", "D'Ouro", "ANA");
        FiltroCaixa f;
        QFETCH(QString, atalho);
        f.atalho = atalho;
        f.inicio = hoje;
        f.fim = hoje.addDays(5);
        QFETCH(QString, situacao);
        QFETCH(QString, categoria);
        QFETCH(QString, forma);
        QFETCH(QString, operador);
        QFETCH(bool, porVencimento);
        QFETCH(bool, ascendente);
        f.situacao = situacao;
        f.categoria = categoria;
        f.formaPagamento = forma;
        f.operador = operador;
        f.porVencimento = porVencimento;
        f.ascendente = ascendente;
        if (atalho == "Próximos")
            f.inicio = hoje;   // strictly after
        if (atalho == "Anteriores")
            f.fim = hoje;      // strictly before
        // The expected list encodes the order as well as the membership of the result.
        QTEST(ids(f, hoje), "esperados");
    }

    // Cash read on demand: the same rows, in the same order, with the same totals
    // as the whole statement summed row by row; corrections here are in the totals
    // summed again; closing gives the rows back.
    void listagemSobDemanda_data()
    {
        QTest::addColumn<QString>("atalho");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<bool>("porVencimento");
        QTest::addColumn<bool>("ascendente");
        QTest::newRow("the year, descending") << "Ano" << "Todos" << " Todas" << false << false;
        QTest::newRow("the year by due date, ascending") << "Ano" << "Todos" << " Todas" << true << true;
        QTest::newRow("the month") << "Mês" << "Todos" << " Todas" << false << false;
        QTest::newRow("the semester, paid and received") << "Semestre" << "Efetivados" << " Todas" << false << true;
        QTest::newRow("everything, one category") << "TODOS" << "Todos" << "Luz" << false << false;
        QTest::newRow("everything, expenses") << "TODOS" << "Despesas" << " Todas" << true << false;
        QTest::newRow("the day, by key") << "Dia Atual" << "Todos" << " Todas" << false << false;
        QTest::newRow("next ones") << "Próximos" << "Todos" << " Todas" << false << true;
        QTest::newRow("earlier ones") << "Anteriores" << "A Efetivar" << " Todas" << false << false;
        // 2024 holds no seeded row, so this row checks the empty listing and skips the correction
        // block below.
        QTest::newRow("nothing") << "Ano Anterior" << "Todos" << " Todas" << false << false;
    }
    void listagemSobDemanda()
    {
        QFETCH(QString, atalho);
        // The block below inserts keys 1 to 800. Each row is dated 1 January 2025 plus (7·i mod
        // 365) days, so every row falls in 2025, and is due i mod 40 days later. Every third i is
        // a debit of i/100 + 0.03, and the others are credits of i/100 + 0.07. Even i are settled,
        // odd i are open, and multiples of 5 are in "Luz". Example: i = 3 is a debit of 0.06,
        // dated 22 January and due 25 January, with the situation A Pagar.
        const QDate hoje(2025, 6, 15);
        // 800 rows over the year, several a day, amounts that order them without ties.
        Sql::exec(db(), "EXECUTE BLOCK AS DECLARE i INTEGER = 1; DECLARE d DATE; BEGIN WHILE (i <= 800) DO BEGIN "
                        "d = DATEADD(MOD(:i * 7, 365) DAY TO DATE '2025-01-01'); "
                        "INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, TIPOLANCAMENTO, VALORCREDITO, "
                        "VALORDEBITO, SITUACAO, CATEGORIA) VALUES (:i, :d, DATEADD(MOD(:i, 40) DAY TO :d), "
                        "IIF(MOD(:i, 3) = 0, 'D', 'C'), IIF(MOD(:i, 3) = 0, 0, :i / 100.0 + 0.07), "
                        "IIF(MOD(:i, 3) = 0, :i / 100.0 + 0.03, 0), "
                        "IIF(MOD(:i, 3) = 0, IIF(MOD(:i, 2) = 0, 'Pago', 'A Pagar'), IIF(MOD(:i, 2) = 0, 'Recebido', 'A Receber')), "
                        "IIF(MOD(:i, 5) = 0, 'Luz', 'Vendas')); i = i + 1; END END");
        // This is the only amount beyond the limit, dated today and in "Luz". It is what makes
        // foraDoLimite differ between data rows.
        lancar(5000, hoje, hoje, "C", 1e23, "Recebido", "Luz");   // beyond what an entry takes
        FiltroCaixa f;
        f.atalho = atalho;
        // Passing today as both screen dates means the shortcuts that keep the screen range
        // ("Próximos", "Anteriores") start or end at today.
        const PeriodoCaixa p = PeriodoDoAtalho(atalho, hoje, hoje, hoje);
        f.inicio = p.inicio;
        f.fim = p.fim;
        QFETCH(QString, situacao);
        QFETCH(QString, categoria);
        QFETCH(bool, porVencimento);
        QFETCH(bool, ascendente);
        f.situacao = situacao;
        f.categoria = categoria;
        f.porVencimento = porVencimento;
        f.ascendente = ascendente;

        // The whole statement, as the listing was read before.
        const ConsultaSql c = MontarConsultaCaixa(f, hoje);
        // A plain dataset on the module's connection runs the same SQL and parameters that
        // MontarConsultaCaixa builds. Its rows and SomarCaixa's totals serve as the reference for
        // the on-demand listing.
        DataSet inteira("inteira");
        inteira.setConnectionName(QString::fromLatin1(TdmZUV::ConnectionName));
        inteira.setSQL(c.sql);
        for (const auto &[nome, valor] : c.params)
            inteira.setParam(nome, valor);
        inteira.open();
        const TotaisCaixa esperado = SomarCaixa(inteira);
        QList<int> esperados;
        for (inteira.first(); !inteira.eof(); inteira.next())
            esperados << inteira.fieldByName("IDCAIXA")->asInteger();

        TCaixaDados dados;
        dados.Listar(f, hoje);
        DataSet *q = dados.qryCaixa;
        // The listing under test must be in on-demand mode; otherwise the comparison below would
        // not exercise it.
        QVERIFY(q->onDemand());
        // The totals came with the keys, from the same reading.
        QVERIFY(!q->countPending());
        const TotaisCaixa t = dados.Totais();
        QCOMPARE(t.credito, esperado.credito);
        QCOMPARE(t.debito, esperado.debito);
        QCOMPARE(t.foraDoLimite, esperado.foraDoLimite);
        // The record count has to agree before any rows are walked.
        QCOMPARE(q->recordCount(), esperados.size());
        QList<int> lidos;
        for (q->first(); !q->eof(); q->next()) {
            lidos << q->fieldByName("IDCAIXA")->asInteger();
            // Compares the value at the same position in the reference result, so rows must line
            // up one by one, not just have the same keys.
            QCOMPARE(q->fieldByName("VALORDEBITO")->value(), inteira.valueAt(lidos.size() - 1, inteira.fieldByName("VALORDEBITO")->index()));
        }
        QCOMPARE(lidos, esperados);
        // Every column of the reference statement must also exist in the on-demand dataset.
        for (const auto &campo : inteira.fields())
            QVERIFY2(q->findField(campo->fieldName()), qPrintable(campo->fieldName()));

        // An empty listing, such as the "nothing" row, has no record to correct or delete.
        if (!esperados.isEmpty()) {
            // A correction and a delete here are in the totals, summed again.
            q->first();
            // The kind of the first row decides which amount column is raised, so the matching
            // total is the one expected to change.
            const bool credito = q->fieldByName("TIPOLANCAMENTO")->asString() == "C";
            q->edit();
            // Adds 1000 cents (10.00) through Money so no double rounding enters the expected
            // total. The value is converted back to double only for setValue.
            q->fieldByName(credito ? "VALORCREDITO" : "VALORDEBITO")->setValue(
                (ValorCaixa(q->fieldByName(credito ? "VALORCREDITO" : "VALORDEBITO")->value()) + Money::fromCents(1000)).toDouble());
            q->post();
            const TotaisCaixa depois = dados.Totais();
            // The edited side grows by exactly 10.00 over the reference total.
            QCOMPARE(credito ? depois.credito : depois.debito,
                     (credito ? esperado.credito : esperado.debito) + Money::fromCents(1000));
            q->last();
            // When the last row is a credit, its VALORDEBITO is 0 in every seeded row, so the
            // debit total stays at depois.debito.
            const Money ultimo = ValorCaixa(q->fieldByName("VALORDEBITO")->value());
            q->deleteRecord();
            QCOMPARE(dados.Totais().debito, depois.debito - ultimo);
            QCOMPARE(q->recordCount(), esperados.size() - 1);
        }
        // Closing must leave no rows behind, not even a cached count.
        q->close();
        QVERIFY(q->isEmpty());
        QCOMPARE(q->recordCount(), 0);
    }

    void restrictedUserSeesOnlyToday()
    {
        const QDate hoje(2025, 6, 15);
        lancar(1, hoje, hoje, "C", 10, "Recebido");
        lancar(2, hoje.addDays(-1), hoje.addDays(-1), "C", 10, "Recebido");
        FiltroCaixa f;
        f.atalho = "TODOS";
        f.inicio = hoje.addDays(-30);
        f.fim = hoje;
        f.somenteHoje = true;
        QCOMPARE(ids(f, hoje), QList<int>{1});
    }

    void totalsAndBalanceInFixedPoint()
    {
        const QDate hoje = QDate::currentDate();
        // 0.1 ten times and 0.3 would not sum exactly in double.
        for (int i = 1; i <= 10; ++i)
            lancar(i, hoje, hoje, "C", 0.1, "Recebido");
        lancar(11, hoje, hoje, "D", 0.3, "Pago");
        lancar(12, hoje, hoje, "D", 0.7, "A Pagar");            // open: not in the balance
        lancar(13, hoje.addDays(1), hoje, "C", 50, "Recebido");  // tomorrow: not yet
        lancar(14, hoje.addDays(-400), hoje, "D", 2.5, "Pago");  // any past day counts
        FiltroCaixa f;
        f.atalho = "Dia Atual";
        f.inicio = f.fim = hoje;
        f.situacao = "Efetivados";
        TCaixaDados dados;
        dados.Listar(f, hoje);
        // The day's settled rows are 1–11: ten credits of 0.10 (100 cents) and one debit of 0.30
        // (30 cents). Row 14 is paid but entered 400 days ago, so it falls outside the day.
        const TotaisCaixa t = dados.Totais();
        QCOMPARE(t.credito, Money::fromCents(100));
        QCOMPARE(t.debito, Money::fromCents(30));
        QCOMPARE(t.total(), Money::fromCents(70));
        // The balance counts settled rows entered up to today, ignoring the range: 100 − 30 − 250
        // = −180 cents. Rows 12 (open) and 13 (tomorrow) are left out.
        QCOMPARE(SaldoAtualCaixa(db(), hoje), Money::fromCents(100 - 30 - 250));
        Sql::exec(db(), "DELETE FROM CAIXA");
        // An empty table gives a zero Money.
        QCOMPARE(SaldoAtualCaixa(db(), hoje), Money());
    }

    // Each plan holds the base plus n copies. Numbers read "position/total" with two-digit
    // padding, so 3 copies give "01/04" to "04/04".
    void repetitionPlans_data()
    {
        QTest::addColumn<QDate>("base");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QList<QDate>>("datas");
        QTest::addColumn<QStringList>("numeros");
        // The day clamps to the month's end (28 February, 30 April) but returns to 31 in March.
        // Each due date therefore follows from the base, not from the previous copy.
        QTest::newRow("monthly from 31 January") << QDate(2025, 1, 31) << 3 << "Mensalmente"
            << QList<QDate>{{2025, 1, 31}, {2025, 2, 28}, {2025, 3, 31}, {2025, 4, 30}}
            << QStringList{"01/04", "02/04", "03/04", "04/04"};
        QTest::newRow("monthly in a leap year") << QDate(2024, 1, 31) << 1 << "Mensalmente"
            << QList<QDate>{{2024, 1, 31}, {2024, 2, 29}} << QStringList{"01/02", "02/02"};
        QTest::newRow("every two weeks") << QDate(2025, 3, 10) << 2 << "A cada 2 semanas"
            << QList<QDate>{{2025, 3, 10}, {2025, 3, 24}, {2025, 4, 7}} << QStringList{"01/03", "02/03", "03/03"};
        QTest::newRow("daily across the month") << QDate(2025, 1, 31) << 1 << "Diariamente"
            << QList<QDate>{{2025, 1, 31}, {2025, 2, 1}} << QStringList{"01/02", "02/02"};
        QTest::newRow("weekly") << QDate(2025, 1, 1) << 1 << "Semanalmente"
            << QList<QDate>{{2025, 1, 1}, {2025, 1, 8}} << QStringList{"01/02", "02/02"};
        // Half-yearly steps clamp the same way: 31 August becomes 28 February 2026, then 31 August
        // 2026.
        QTest::newRow("half-yearly from 31 August") << QDate(2025, 8, 31) << 2 << "Semestralmente"
            << QList<QDate>{{2025, 8, 31}, {2026, 2, 28}, {2026, 8, 31}} << QStringList{"01/03", "02/03", "03/03"};
        QTest::newRow("every two and three months") << QDate(2025, 11, 30) << 1 << "Trimestralmente"
            << QList<QDate>{{2025, 11, 30}, {2026, 2, 28}} << QStringList{"01/02", "02/02"};
        // A period name outside the known set leaves every copy on the base date.
        QTest::newRow("typed period keeps the date") << QDate(2025, 5, 5) << 2 << "Quinzenal"
            << QList<QDate>{{2025, 5, 5}, {2025, 5, 5}, {2025, 5, 5}} << QStringList{"01/03", "02/03", "03/03"};
        // The datas list is empty, which sends the test to the check of the last entry. 200 months
        // after 1 January 2025 is 1 September 2041, and the numbering widens to three digits.
        QTest::newRow("a hundred copies") << QDate(2025, 1, 1) << 100 << "Bimestralmente"
            << QList<QDate>{} << QStringList{};
    }
    void repetitionPlans()
    {
        QFETCH(QDate, base);
        QFETCH(int, n);
        QFETCH(QString, periodo);
        QFETCH(QList<QDate>, datas);
        QFETCH(QStringList, numeros);
        const QList<ParcelaRepetida> plano = PlanoRepeticao(base, n, periodo);
        // The plan always holds n + 1 entries, the base included.
        QCOMPARE(plano.size(), n + 1);
        if (datas.isEmpty()) {
            QCOMPARE(plano.last().numParcela, QString("101/101"));
            QCOMPARE(plano.last().vencimento, QDate(2041, 9, 1));
            return;
        }
        for (int i = 0; i < plano.size(); ++i) {
            QCOMPARE(plano[i].vencimento, datas[i]);
            QCOMPARE(plano[i].numParcela, numeros[i]);
        }
    }

    void repetitionPostsCopiesAsOpenItems_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("aberta");
        QTest::newRow("expense") << "D" << "A Pagar";
        QTest::newRow("income") << "C" << "A Receber";
    }
    void repetitionPostsCopiesAsOpenItems()
    {
        QFETCH(QString, tipo);
        // Level 5 passes the write guard, and the session user becomes the expected OPERADOR on
        // every row.
        entrar(5);
        TCaixaDados dados;
        dados.AbrirParaInclusao();
        DataSet *q = dados.qryCaixa;
        q->append();
        q->fieldByName("DATAVENCIMENTO")->setValue(QDate(2025, 1, 31));
        q->fieldByName("DATALANCAMENTO")->setValue(QDate(2025, 1, 20));
        q->fieldByName("TIPOLANCAMENTO")->setValue(tipo);
        q->fieldByName(tipo == "D" ? "VALORDEBITO" : "VALORCREDITO")->setValue(150.25);
        q->fieldByName("SITUACAO")->setValue(tipo == "D" ? "Pago" : "Recebido");
        q->fieldByName("CLIENTEFORNECEDOR")->setValue("Papelaria Central");
        q->fieldByName("NUMPARCELA")->setValue("01/01");
        q->post();
        // The key is read after post, once the dataset has assigned it.
        const int base = q->fieldByName("IDCAIXA")->asInteger();

        // Returns only the keys of the new copies, so three for n = 3.
        const QList<int> novas = dados.RepetirAtual(3, "Mensalmente");
        QCOMPARE(novas.size(), 3);
        // Ordering by due date puts the base first, followed by the copies in plan order.
        const auto linhas = Sql::records(db(), "SELECT * FROM CAIXA ORDER BY DATAVENCIMENTO");
        QCOMPARE(linhas.size(), 4);
        const QList<QDate> datas{{2025, 1, 31}, {2025, 2, 28}, {2025, 3, 31}, {2025, 4, 30}};
        for (int i = 0; i < 4; ++i) {
            const QVariantMap &l = linhas[i];
            // The base is renumbered too: its "01/01" becomes "01/04" once three copies join it.
            QCOMPARE(l["NUMPARCELA"].toString(), NumeroParcela(i + 1, 4));
            QCOMPARE(l["DATAVENCIMENTO"].toDate(), datas[i]);
            QCOMPARE(l["CLIENTEFORNECEDOR"].toString(), QString("Papelaria Central"));
            QCOMPARE(l["OPERADOR"].toString(), QString("CAIXA1"));
            QCOMPARE(Money::fromDouble(l[tipo == "D" ? "VALORDEBITO" : "VALORCREDITO"].toDouble()), Money::fromCents(15025));
            // The base keeps its settled situation and entry date. Each copy is open and is
            // entered on its own due date.
            if (i == 0) {
                QCOMPARE(l["SITUACAO"].toString(), QString(tipo == "D" ? "Pago" : "Recebido"));
                QCOMPARE(l["DATALANCAMENTO"].toDate(), QDate(2025, 1, 20));
            } else {
                QTEST(l["SITUACAO"].toString(), "aberta");
                QCOMPARE(l["DATALANCAMENTO"].toDate(), datas[i]);
            }
        }
        // The list shows the copies beside the entry, and each write left its audit row.
        QCOMPARE(q->recordCount(), 4);
        // The listing holds the base and copies, and its cursor stays on the base entry.
        QCOMPARE(q->fieldByName("IDCAIXA")->asInteger(), base);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS WHERE ACAO = 'alterar' AND TABELA = 'caixa'").toInt(), 5);
    }

    void failedRepetitionLeavesNothing()
    {
        entrar(5);
        lancar(1, QDate(2025, 1, 1), QDate(2025, 1, 1), "D", 10, "Pago");
        // A copy whose key is taken makes the whole repetition fail.
        lancar(1001, QDate(2020, 1, 1), QDate(2020, 1, 1), "C", 1, "Recebido");
        // Both rows get a number so the test can see whether the base's renumbering survived the
        // failure.
        Sql::exec(db(), "UPDATE CAIXA SET NUMPARCELA = '01/01'");
        // The operator is passed explicitly here, and the failure surfaces as DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, RepetirLancamento(db(), 1, 3, "Mensalmente", "ANA"));
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(), 2);
        // The base keeps "01/01" and the table still holds two rows. Neither the renumbering nor
        // any copy remains after the failure.
        QCOMPARE(Sql::scalar(db(), "SELECT NUMPARCELA FROM CAIXA WHERE IDCAIXA = 1").toString(), QString("01/01"));
    }

    void guardsOfTheQuery_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("inclui");
        QTest::addColumn<bool>("altera");
        QTest::addColumn<bool>("exclui");
        QTest::newRow("read only") << 1 << false << false << false;
        // Level 2 may insert and edit but not delete; level 3 may do all three.
        QTest::newRow("may write") << 2 << true << true << false;
        QTest::newRow("may delete") << 3 << true << true << true;
    }
    void guardsOfTheQuery()
    {
        QFETCH(int, nivel);
        // The row is seeded before entrar, so it exists at every level.
        lancar(1, QDate(2025, 1, 1), QDate(2025, 1, 1), "D", 10, "Pago");
        entrar(nivel);
        TCaixaDados dados;
        FiltroCaixa f;
        f.atalho = "TODOS";
        dados.Listar(f, QDate(2025, 1, 1));
        DataSet *q = dados.qryCaixa;
        FakePrompt &p = m_amb->prompt;

        // A forbidden append throws OperationAborted after showing an error prompt. When it is
        // allowed, cancel drops the blank record so the cursor can return to the seeded row.
        bool incluiu = true;
        try {
            q->append();
            q->cancel();
        } catch (const OperationAborted &) {
            incluiu = false;
            QCOMPARE(p.lastText(), QString("Permissão somente para LEITURA!"));
            QCOMPARE(p.shown.last().kind, Prompt::Kind::Error);
        }
        QTEST(incluiu, "inclui");

        q->first();
        q->edit();
        q->fieldByName("HISTORICO")->setValue("alterado");
        bool alterou = true;
        try {
            q->post();
        } catch (const OperationAborted &) {
            alterou = false;
            // Cancelling a rejected post restores the row, so the delete attempt below works on
            // the unmodified record.
            q->cancel();
        }
        QTEST(alterou, "altera");
        // The seeded row has no HISTORICO, so a rejected edit reads back as an empty string.
        QCOMPARE(Sql::scalar(db(), "SELECT HISTORICO FROM CAIXA WHERE IDCAIXA = 1").toString(),
                 alterou ? QString("alterado") : QString());

        bool excluiu = true;
        try {
            q->deleteRecord();
        } catch (const OperationAborted &) {
            excluiu = false;
            QCOMPARE(p.lastText(), QString("Usuário não tem Permissão para EXCLUIR registro..."));
        }
        QTEST(excluiu, "exclui");
        // A successful delete leaves the table empty because the seeded row was the only one.
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(), excluiu ? 0 : 1);
        // Audit rows only for what was written.
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS WHERE ACAO = 'alterar'").toInt(), alterou ? 1 : 0);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS WHERE ACAO = 'excluir'").toInt(), excluiu ? 1 : 0);
    }

    void entryChecks_data()
    {
        // Amounts are given in cents and converted with Money::fromCents.
        QTest::addColumn<qint64>("credito");
        QTest::addColumn<qint64>("debito");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("erro");
        QTest::addColumn<QString>("tipoFinal");
        // Only a row with both amounts sets the error flag. The missing-situation rows return a
        // message while erro stays false.
        QTest::newRow("both values") << 100LL << 100LL << "D" << "Pago"
                                     << "Não podem haver valores para Débito e Crédito simultaneamente" << true << "D";
        QTest::newRow("expense without situation") << 0LL << 500LL << "D" << ""
                                                   << "Informe o tipo de Situação:\rPago ou A Pagar" << false << "D";
        // With no kind given, the final kind follows whichever amount is set, and the message
        // lists that kind's situations.
        QTest::newRow("kind taken from the income") << 500LL << 0LL << "" << ""
                                                    << "Informe o tipo de Situação:\rRecebido ou A Receber" << false << "C";
        // With no kind and no amount, the message carries no situation choices and the kind stays
        // empty.
        QTest::newRow("no kind, no value") << 0LL << 0LL << "" << "" << "Informe o tipo de Situação:\r" << false << "";
        // When a situation is already given, the message is empty and only the kind is filled in
        // from the debit.
        QTest::newRow("kind taken from the expense") << 0LL << 1LL << "" << "Pago" << "" << false << "D";
        QTest::newRow("fine") << 1LL << 0LL << "C" << "Recebido" << "" << false << "C";
    }
    void entryChecks()
    {
        QFETCH(qint64, credito);
        QFETCH(qint64, debito);
        QFETCH(QString, tipo);
        QFETCH(QString, situacao);
        const VerificacaoLancamento v = VerificarLancamento(Money::fromCents(credito), Money::fromCents(debito), tipo, situacao);
        QTEST(v.mensagem, "mensagem");
        QTEST(v.erro, "erro");
        QTEST(v.tipoLancamento, "tipoFinal");
    }

    void entryPageState_data()
    {
        QTest::addColumn<qint64>("credito");
        QTest::addColumn<qint64>("debito");
        QTest::addColumn<bool>("creditoLigado");
        QTest::addColumn<bool>("debitoLigado");
        QTest::addColumn<bool>("pagto");
        QTest::addColumn<bool>("recbto");
        QTest::addColumn<QString>("titulo");
        // When not editing: a debit turns only the debit field on and shows the payment part. A
        // credit of 25.00 turns only the credit field on and shows the receipt part.
        QTest::newRow("expense") << 0LL << 2500LL << false << true << true << false << "Dados da Despesa";
        QTest::newRow("income") << 2500LL << 0LL << true << false << false << true << "Dados da Receita";
        // A credit of 0.50 leaves both fields on while still showing the receipt part and the
        // income title.
        QTest::newRow("small income opens both") << 50LL << 0LL << true << true << false << true << "Dados da Receita";
        // With no amount, both fields are on, neither part shows and the title is empty.
        QTest::newRow("no value opens both") << 0LL << 0LL << true << true << false << false << "";
    }
    void entryPageState()
    {
        QFETCH(qint64, credito);
        QFETCH(qint64, debito);
        const EstadoFichaCaixa e = EstadoFicha(false, true, Money::fromCents(credito), Money::fromCents(debito));
        QTEST(e.creditoLigado, "creditoLigado");
        QTEST(e.debitoLigado, "debitoLigado");
        QTEST(e.mostrarPagto, "pagto");
        QTEST(e.mostrarRecbto, "recbto");
        QTEST(e.titulo, "titulo");
        // Outside editing, delete and new are allowed and confirm is off.
        QVERIFY(e.excluir && e.novos && !e.confirmar);
        // With the second argument false, delete is never offered, whatever the amounts.
        QVERIFY(!EstadoFicha(false, false, {}, {}).excluir);
        // While editing, only confirm and cancel are offered.
        const EstadoFichaCaixa editando = EstadoFicha(true, true, {}, {});
        QVERIFY(editando.confirmar && editando.cancelar && !editando.excluir && !editando.novos);
    }

    void printoutTexts()
    {
        // A debit-only pair gives the payment texts and carries the debit value. A credit-only
        // pair gives the entry texts with the credit value.
        const TextosReciboCaixa despesa = TextosRecibo(Money(), Money::fromCents(1234));
        QCOMPARE(despesa.titulo, QString("RECIBO DE PAGAMENTO"));
        QCOMPARE(despesa.parte, QString("PAGAMOS A(O)"));
        QCOMPARE(despesa.valor, Money::fromCents(1234));
        const TextosReciboCaixa receita = TextosRecibo(Money::fromCents(99), Money());
        QCOMPARE(receita.titulo, QString("RECIBO DE ENTRADA"));
        QCOMPARE(receita.parte, QString("RECEBEMOS DE"));
        QCOMPARE(receita.valor, Money::fromCents(99));

        const QDate a(2025, 3, 2), b(2025, 3, 8);
        QCOMPARE(TituloRelatorioCaixa("", a, b), QString("Lançamentos por Período:  02/03/2025 - 08/03/2025"));
        QCOMPARE(TituloRelatorioCaixa("Última Data", a, b), QString("Lançamentos por Período:  02/03/2025 - 08/03/2025"));
        QCOMPARE(TituloRelatorioCaixa("Dia Atual", a, a), QString("Lançamentos do Dia:  02/03/2025"));
        QCOMPARE(TituloRelatorioCaixa("Semana", a, b), QString("Lançamentos da Semana:  02/03/2025 - 08/03/2025"));
        QCOMPARE(TituloRelatorioCaixa("Bimestre", a, b), QString("Lançamentos do bimestre"));
        QCOMPARE(TituloRelatorioCaixa("TODOS", a, b), QString("Todos os Lançamentos"));
        // The file name joins both dates as ddMMyyyy after "caixa_".
        QCOMPARE(NomeArquivoCaixa(a, QDate(2025, 12, 31)), QString("caixa_02032025_31122025"));
    }
};

// Runs the private slots in declaration order, calling init before each one. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCaixaRegras)
#include "tst_caixa_regras.moc"

/*
 * Drives the cash book window offscreen against a real database and checks what it lists, totals,
 * saves and refuses. Each test seeds CAIXA rows, either with plain SQL or through LivroCaixa,
 * builds a TTelaCaixa, works its filter, entry, delete and export commands, and compares editor
 * texts, dataset counts and the messages the fake prompt recorded. initTestCase builds one
 * environment and the auxiliary module for the whole run. init resets the session, the rows, the
 * id sequence, the balance flag, the ini file and the prompt before every test function and data
 * row. Replies to questions must be queued in prompt().answers before the click that asks them.
 */
#include "core/data/dmaux.h"
#include "core/data/livrocaixa.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "orders/caixa/caixa_regras.h"
#include "orders/caixa/telacaixa.h"
#include "platform/dataset/dataset.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbgridmodel.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/export/exportdialog.h"
#include "support/dmfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

// The cash book window driven offscreen against a real database.
class TestTelaCaixa : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;
    // Created only after its sqlite file is seeded, and published through the global dmAux;
    // cleanupTestCase nulls that pointer before destroying it.
    std::unique_ptr<TdmAux> m_aux;

    QSqlDatabase db() { return m_amb->db; }
    // shown collects every message with its kind; answers are taken in the order queued, as the
    // No-then-Yes sequence in deleteAsksAndRefreshesTotals relies on.
    FakePrompt &prompt() { return m_amb->prompt; }
    // Counts every row whatever its situation, so it checks what was written to the table, not
    // what the window lists.
    int linhas() { return Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(); }
    // Writes one row with a fixed id, bypassing the window and LivroCaixa, with the due date equal
    // to the posting date. The value goes to the credit column for "C" and to the debit column for
    // "D", and the other column gets 0.0: tipo "D" with 12.5 stores credit 0 and debit 12.5. Any
    // other tipo stores zero in both columns.
    void lancar(int id, const QDate &dia, const QString &tipo, double valor, const QString &situacao)
    {
        Sql::exec(db(),
                  "INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, TIPOLANCAMENTO, VALORCREDITO, "
                  "VALORDEBITO, SITUACAO, CLIENTEFORNECEDOR) VALUES (?, ?, ?, ?, ?, ?, ?, 'Cliente')",
                  {id, dia, dia, tipo, tipo == "C" ? valor : 0.0, tipo == "D" ? valor : 0.0, situacao});
    }
    // Replaces the session with a fixed user; level 5 by default, while level 1 gives the
    // read-only user of readOnlyUserCannotEnter.
    static void entrar(bool admin, int nivel = 5)
    {
        Sessao s;
        s.CurrentUser = s.UserName = "ANA";
        s.IsAdmin = admin;
        s.LevelNumber = nivel;
        SubstituirSessao(s);
    }
    // Writes the text "True" or "False" into every CONFIG row, then refreshes the loaded config
    // table so that a window built afterwards sees the new value.
    void ocultarSaldo(bool sim)
    {
        Sql::exec(db(), "UPDATE CONFIG SET OCULTARSALDO = ?", {sim ? "True" : "False"});
        m_amb->dm.tbConfig->refresh();
    }
    // Filters the way a user does, through the button; an inverted period is left for the window
    // to refuse.
    static void exibir(TTelaCaixa &t, const QDate &inicio, const QDate &fim)
    {
        t.dteInicio->setDate(inicio);
        t.dteFim->setDate(fim);
        QTest::mouseClick(t.botaoFiltrar, Qt::LeftButton);
    }
    // A new entry of the kind, typed into its row, then "Confirmar".
    void novaDespesa(TTelaCaixa &t, double valor, const QDate &vencimento)
    {
        // The fields are set on the dataset rather than typed into the editors.
        QTest::mouseClick(t.botaoNovaDespesa, Qt::LeftButton);
        // QVERIFY returns only from this helper on failure, so the calling test carries on.
        QVERIFY(t.qryCaixa->state() == DataSetState::Insert);
        t.qryCaixa->fieldByName("VALORDEBITO")->setValue(valor);
        t.qryCaixa->fieldByName("DATAVENCIMENTO")->setValue(vencimento);
        t.qryCaixa->fieldByName("CLIENTEFORNECEDOR")->setValue("Gráfica Azul");
    }

private slots:
    // Order matters: the environment first, then the global dmZUV, then the seeded auxiliar.db in
    // the environment's folder, and only then the auxiliary module that uses it.
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        dmZUV = &m_amb->dm;
        // QFINDTESTDATA yields an empty string when the file is not found, so the test stops
        // before sqlite3 is run.
        const QString seed = QFINDTESTDATA("../../../data/auxiliar.sql");
        QVERIFY(!seed.isEmpty());
        QProcess p;
        // -bail stops sqlite3 at the first failing statement, so a broken seed shows as a non-zero
        // exit code; the wait is capped at 30 seconds.
        p.start("sqlite3", {"-bail", m_amb->t.folder() + "auxiliar.db", QString(".read '%1'").arg(seed)});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        m_aux = std::make_unique<TdmAux>();
        m_aux->DataModuleCreate();
        dmAux = m_aux.get();
        // Setting up must not have shown any message; if it did, the last text is printed.
        QVERIFY2(prompt().shown.isEmpty(), qPrintable(prompt().lastText()));
    }
    void init()
    {
        LimparSessao();
        Sql::exec(db(), "DELETE FROM CAIXA");
        // Generated ids start from 1000, above the fixed ids of 1 to 900 that the tests insert
        // themselves.
        Sql::exec(db(), "ALTER SEQUENCE CAIXA_IDCAIXA_GEN RESTART WITH 1000");
        ocultarSaldo(false);
        // Drops the list order choices that listingTotalsAndPeriodCheck stores, so every window
        // opens with the same order.
        QFile::remove(CaminhoIni("zuv"));
        prompt().shown.clear();
        prompt().answers.clear();
    }
    // Undoes setup in reverse: each global pointer is nulled before the object it points to is
    // destroyed.
    void cleanupTestCase()
    {
        SubstituirEscolhaExportacao({});
        LimparSessao();
        dmAux = nullptr;
        m_aux.reset();
        dmZUV = nullptr;
        m_amb.reset();
    }

    // Only a plain user with the balance hidden gets the restricted view; with nobody logged in or
    // with an administrator, the full window opens even when the balance is hidden.
    void opensEmptyOrRestricted_data()
    {
        QTest::addColumn<bool>("ocultar");
        QTest::addColumn<int>("login");   // 0 nobody, 1 user, 2 administrator
        QTest::addColumn<bool>("restrita");
        QTest::newRow("balance shown") << false << 1 << false;
        QTest::newRow("hidden, nobody logged in") << true << 0 << false;
        QTest::newRow("hidden, administrator") << true << 2 << false;
        QTest::newRow("hidden, user") << true << 1 << true;
    }
    void opensEmptyOrRestricted()
    {
        QFETCH(bool, ocultar);
        QFETCH(int, login);
        QFETCH(bool, restrita);
        // With login 0 the session stays as init cleared it.
        if (login)
            entrar(login == 2);
        ocultarSaldo(ocultar);
        const QDate hoje = QDate::currentDate();
        // Two received credits: 10 today and 20 yesterday.
        lancar(1, hoje, "C", 10, "Recebido");
        lancar(2, hoje.addDays(-1), "C", 20, "Recebido");
        TTelaCaixa t;
        QCOMPARE(t.visaoRestrita(), restrita);
        QCOMPARE(t.dteInicio->date(), hoje);
        QCOMPARE(t.dteInicio->isEnabled(), !restrita);
        QCOMPARE(t.cbxAtalho->isEnabled(), !restrita);
        QCOMPARE(t.EditSaldo->isHidden(), restrita);
        QCOMPARE(t.comboSituacao->currentText(), QString("Todos"));
        QCOMPARE(t.comboCategoriaCaixa->currentText(), QString(" Todas"));
        QVERIFY(t.comboCategoriaCaixa->count() > 1);
        QCOMPARE(t.cbFormaPagamento1->currentText(), QString(" Todas"));
        QCOMPARE(t.cbOperador->currentText(), QString(" Todos"));
        if (restrita) {
            // The day's rows at once; the balance is worked out all the same.
            QCOMPARE(t.qryCaixa->recordCount(), 1);
            // The credit counts only today's 10; the balance, 30, is 10 plus yesterday's 20, up to
            // today.
            QCOMPARE(t.EditCredito->text(), QString("R$ 10,00"));
            QCOMPARE(t.EditSaldo->text(), QString("R$ 30,00"));
            // Even a period typed in cannot widen what such a user sees.
            t.dteInicio->setDate(hoje.addDays(-5));
            // The slot is called directly, past the disabled date editor; the listing still holds
            // only today's row.
            t.ExibirAtualizarLancamentos1Click();
            QCOMPARE(t.qryCaixa->recordCount(), 1);
        } else {
            // The full window opens with no query active and no totals until the user filters.
            QVERIFY(!t.qryCaixa->active());
            QVERIFY(t.EditCredito->text().isEmpty());
            QVERIFY(!t.botaoExcluir->isEnabled());
        }
        QVERIFY(prompt().shown.isEmpty());
    }

    void listingTotalsAndPeriodCheck()
    {
        // A fixed date keeps the expected texts apart from today.
        const QDate dia(2025, 3, 10);
        lancar(1, dia, "C", 50, "Recebido");
        lancar(2, dia, "D", 50, "Pago");
        // The next day, and not yet paid.
        lancar(3, dia.addDays(1), "D", 20, "A Pagar");
        TTelaCaixa t;
        exibir(t, dia, dia);
        // Only rows 1 and 2 fall on the day; the total is 50 − 50 = 0, and the check expects it
        // styled in maroon.
        QCOMPARE(t.qryCaixa->recordCount(), 2);
        QCOMPARE(t.EditCredito->text(), QString("R$ 50,00"));
        QCOMPARE(t.EditDebito->text(), QString("R$ 50,00"));
        QCOMPARE(t.EditTotal->text(), QString("R$ 0,00"));
        QVERIFY(t.EditTotal->styleSheet().contains("maroon"));
        QVERIFY(t.botaoExcluir->isEnabled());

        // An inverted period is refused and the listing stays.
        exibir(t, dia.addDays(1), dia);
        // Refused with an Error prompt, and the earlier listing of two rows stays.
        QCOMPARE(prompt().lastText(), QString("A data de Término é menor que a data de Início!"));
        QCOMPARE(prompt().shown.last().kind, Prompt::Kind::Error);
        QCOMPARE(t.qryCaixa->recordCount(), 2);

        // The order buttons only store the choice.
        t.rbASC->click();
        // Stored as "1" under section Caixa of the "zuv" ini file.
        QCOMPARE(LerIni("zuv", "Caixa", "OrdemLista"), QString("1"));
        t.rbDataVencto->click();
        QCOMPARE(LerIni("zuv", "Caixa", "OrdemData"), QString("1"));
        t.dteInicio->setDate(dia);
        t.cbxAtalho->setCurrentText("TODOS");
        t.cbxAtalhoChange();
        QCOMPARE(t.qryCaixa->recordCount(), 3);
        QVERIFY(!t.dteInicio->isEnabled() && !t.dteFim->isEnabled());
        QCOMPARE(t.EditTotal->text(), QString("-R$ 20,00"));
    }

    void newExpenseRepeatedMonthly()
    {
        entrar(false);
        TTelaCaixa t;
        // Due on 31 January; repeated monthly three more times, this gives four rows.
        novaDespesa(t, 99.9, QDate(2025, 1, 31));
        QCOMPARE(t.lbTipo->text(), QString("Dados da Despesa"));
        QVERIFY(!t.dbeValorCredito->isEnabled());
        QVERIFY(t.botaoConfirmar->isEnabled() && !t.botaoExcluir->isEnabled());
        // Before repetition, a new entry is numbered as one part of one.
        QCOMPARE(t.qryCaixa->fieldByName("NUMPARCELA")->asString(), QString("01/01"));
        t.rbRepetir->setChecked(true);
        QCOMPARE(t.cbPeriodo->currentText(), QString("Mensalmente"));
        t.seParcelas->setValue(3);
        // Answers the question that confirming a repetition asks.
        prompt().answers << Prompt::Yes;
        QTest::mouseClick(t.botaoConfirmar, Qt::LeftButton);
        QCOMPARE(prompt().lastText(), QString("Confirma a inclusão de + 3 parcela(s)?"));
        const auto l = Sql::records(db(), "SELECT * FROM CAIXA ORDER BY DATAVENCIMENTO");
        QCOMPARE(l.size(), 4);
        // The first row keeps the typed "Pago"; the fourth is "A Pagar", due on 30 April, as April
        // has no 31st, and carries the logged-in user as operator.
        QCOMPARE(l[0]["SITUACAO"].toString(), QString("Pago"));
        QCOMPARE(l[0]["NUMPARCELA"].toString(), QString("01/04"));
        QCOMPARE(l[3]["NUMPARCELA"].toString(), QString("04/04"));
        QCOMPARE(l[3]["DATAVENCIMENTO"].toDate(), QDate(2025, 4, 30));
        QCOMPARE(l[3]["SITUACAO"].toString(), QString("A Pagar"));
        QCOMPARE(l[3]["OPERADOR"].toString(), QString("ANA"));
        // After saving, the choice goes back to a single entry; the listing shows all four rows,
        // and the debit is 4 × 99,90 = 399,60.
        QVERIFY(t.rbUnico->isChecked());
        QCOMPARE(t.qryCaixa->recordCount(), 4);
        QCOMPARE(t.EditDebito->text(), QString("R$ 399,60"));
    }

    void repetitionDeclinedKeepsOneEntry()
    {
        TTelaCaixa t;
        novaDespesa(t, 10, QDate(2025, 5, 5));
        t.rbRepetir->setChecked(true);
        t.seParcelas->setValue(2);
        prompt().answers << Prompt::No;
        QTest::mouseClick(t.botaoConfirmar, Qt::LeftButton);
        QCOMPARE(linhas(), 1);
        QCOMPARE(Sql::scalar(db(), "SELECT NUMPARCELA FROM CAIXA").toString(), QString("01/01"));
        QVERIFY(t.rbRepetir->isChecked());
    }

    void confirmChecksTheEntry()
    {
        TTelaCaixa t;
        novaDespesa(t, 10, QDate(2025, 5, 5));
        // Credit and debit together are refused, and the entry stays open with nothing written.
        t.qryCaixa->fieldByName("VALORCREDITO")->setValue(5.0);
        QTest::mouseClick(t.botaoConfirmar, Qt::LeftButton);
        QCOMPARE(prompt().lastText(), QString("Não podem haver valores para Débito e Crédito simultaneamente"));
        QVERIFY(t.qryCaixa->isEditing());
        t.qryCaixa->fieldByName("VALORCREDITO")->clear();
        t.qryCaixa->fieldByName("SITUACAO")->clear();
        QTest::mouseClick(t.botaoConfirmar, Qt::LeftButton);
        // A missing situation is answered with an Information prompt, not an Error; "\r" separates
        // the lines of the message.
        QCOMPARE(prompt().lastText(), QString("Informe o tipo de Situação:\rPago ou A Pagar"));
        QCOMPARE(prompt().shown.last().kind, Prompt::Kind::Information);
        QVERIFY(t.qryCaixa->isEditing());
        QCOMPARE(linhas(), 0);

        // Closing is refused while the entry is open.
        t.reject();
        QCOMPARE(prompt().lastText(), QString("Confirme ou cancele as alterações!"));
        // Cancelling closes the entry without writing anything.
        QTest::mouseClick(t.botaoCancelar, Qt::LeftButton);
        QVERIFY(!t.qryCaixa->isEditing());
        QCOMPARE(linhas(), 0);
    }

    // What the entry page cannot read is refused at "Confirmar", before the
    // row is saved, with the field's caption; the entry stays open as typed.
    void typedValuesRefusedBeforeSaving_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        // Each row names the editor by object name, the text typed, and the single message
        // expected.
        QTest::newRow("exponent") << "dbeValorDebito" << "1e300"
                                  << "Valor inválido em \"Valor do Débito\": 1e300\rDigite o valor no formato 1.234,56.";
        QTest::newRow("beyond the column") << "dbeValorDebito" << "99999999999999999999999"
                                           << "Valor inválido em \"Valor do Débito\": 99999999999999999999999\r"
                                              "O maior valor aceito é 999.999.999,99.";
        QTest::newRow("negative") << "dbeValorDebito" << "-10" << "Valor inválido em \"Valor do Débito\": -10\rO valor não pode ser negativo.";
        // Typed into the dd/mm/aaaa mask, the digits give 31/02/2026, a day that does not exist.
        QTest::newRow("no such day") << "ddeVencimento" << "31022026"
                                     << "Data inválida em \"Data Vencimento\": 31/02/2026\r"
                                        "Digite uma data existente no formato dd/mm/aaaa.";
    }
    void typedValuesRefusedBeforeSaving()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        TTelaCaixa t;
        novaDespesa(t, 10, QDate(2025, 5, 5));
        // Editors are found by object name, so renaming one fails here.
        auto *edit = t.findChild<DbEdit *>(campo);
        QVERIFY(edit);
        // Typed over what is shown: a date's mask from its start.
        QTest::keyClick(edit, qobject_cast<DbDateEdit *>(edit) ? Qt::Key_Home : Qt::Key_A,
                        qobject_cast<DbDateEdit *>(edit) ? Qt::NoModifier : Qt::ControlModifier);
        QTest::keyClicks(edit, digitado);
        // Cleared so that texts() holds only what "Confirmar" shows; exactly one message is
        // expected.
        prompt().shown.clear();
        QTest::mouseClick(t.botaoConfirmar, Qt::LeftButton);
        QCOMPARE(prompt().texts(), QStringList{mensagem});
        QCOMPARE(linhas(), 0);
        // The entry stays open and can still be confirmed; cancelling afterwards leaves the table
        // empty.
        QVERIFY(t.qryCaixa->isEditing());
        QVERIFY(t.botaoConfirmar->isEnabled());
        QTest::mouseClick(t.botaoCancelar, Qt::LeftButton);
        QCOMPARE(linhas(), 0);
    }

    // A row stored before amounts were checked (beyond what the money type
    // holds) neither stops the listing nor the balance of any workstation.
    void storedOutOfRangeValueKeepsTheBookWorking()
    {
        const QDate dia = QDate::currentDate();
        lancar(1, dia, "C", 50, "Recebido");
        // 1e23 is far beyond 999.999.999,99, the largest value the entry page accepts.
        lancar(7, dia, "C", 1e23, "Recebido");
        TTelaCaixa t;
        exibir(t, dia, dia);
        // Both rows are listed, but credit and balance count only the 50, and one message names
        // row 7.
        QCOMPARE(t.qryCaixa->recordCount(), 2);
        QCOMPARE(t.EditCredito->text(), QString("R$ 50,00"));
        QCOMPARE(t.EditSaldo->text(), QString("R$ 50,00"));
        QCOMPARE(prompt().lastText(), QString("Lançamentos com valor fora do limite não entram nos totais nem no saldo:\r"
                                              "Nº Lancto.: 7\rCorrija ou exclua esses lançamentos."));
        // The row can be looked at, and put right.
        QVERIFY(t.qryCaixa->locate("IDCAIXA", 7));
        // Opening the row does not change the balance: still 5000 cents.
        t.rdgCaixaDblClick();
        QCOMPARE(SaldoAtualCaixa(db(), dia), Money::fromCents(5000));
    }

    // A year of cash read on demand: rows, count and totals of one reading, so a
    // row posted at another workstation meanwhile is in all of them or in none;
    // the rows are given back when the window closes.
    void aYearOnDemand()
    {
        // Inserts 400 rows, each on day (i × 7 mod 365) after 1 January 2025, so all fall within
        // 2025. Every fourth id is a paid debit of i/10 and the others are received credits of
        // i/100: i = 4 gives a debit of 0,40 on 29 January, and i = 1 a credit of 0,01 on 8
        // January.
        Sql::exec(db(), "EXECUTE BLOCK AS DECLARE i INTEGER = 1; DECLARE d DATE; BEGIN WHILE (i <= 400) DO BEGIN "
                        "d = DATEADD(MOD(:i * 7, 365) DAY TO DATE '2025-01-01'); "
                        "INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, TIPOLANCAMENTO, VALORCREDITO, "
                        "VALORDEBITO, SITUACAO) VALUES (:i, :d, :d, IIF(MOD(:i, 4) = 0, 'D', 'C'), "
                        "IIF(MOD(:i, 4) = 0, 0, :i / 100.0), IIF(MOD(:i, 4) = 0, :i / 10.0, 0), "
                        "IIF(MOD(:i, 4) = 0, 'Pago', 'Recebido')); i = i + 1; END END");
        // Sums a column over the whole table as NUMERIC(18, 4), scaled by 10000 into the raw units
        // that Money::fromRaw takes.
        const auto soma = [&](const char *coluna) {
            return Money::fromRaw(Sql::scalar(db(), QString("SELECT CAST(SUM(CAST(%1 AS NUMERIC(18, 4))) * 10000 AS BIGINT) "
                                                            "FROM CAIXA").arg(coluna)).toLongLong());
        };
        // The dataset count, the grid rows and the record label all show n, and the three totals
        // match the table sums; this holds only while the listing covers every row.
        const auto confere = [&](TTelaCaixa &t, int n) {
            QCOMPARE(t.qryCaixa->recordCount(), n);
            QCOMPARE(t.rdgCaixa->gridModel()->rowCount(), n);
            QCOMPARE(t.lbRegistro->text(), QString("%1 / %2").arg(t.qryCaixa->recNo()).arg(n));
            QCOMPARE(t.EditCredito->text(), soma("VALORCREDITO").toCurrencyString());
            QCOMPARE(t.EditDebito->text(), soma("VALORDEBITO").toCurrencyString());
            QCOMPARE(t.EditTotal->text(), (soma("VALORCREDITO") - soma("VALORDEBITO")).toCurrencyString());
        };
        DataSet *q = nullptr;
        {
            TTelaCaixa t;
            q = t.qryCaixa;
            exibir(t, QDate(2025, 1, 1), QDate(2025, 12, 31));
            QVERIFY(q->onDemand());
            confere(t, 400);
            // Posted at another workstation: in the next listing, rows and totals alike.
            lancar(900, QDate(2025, 3, 1), "C", 1000, "Recebido");
            QCOMPARE(t.qryCaixa->recordCount(), 400);
            exibir(t, QDate(2025, 1, 1), QDate(2025, 12, 31));
            confere(t, 401);
            QVERIFY(q->locate("IDCAIXA", 900));
            // Deleting a row here takes it out of the totals.
            QVERIFY(q->locate("IDCAIXA", 8));
            prompt().answers << Prompt::Yes;
            QTest::mouseClick(t.botaoExcluir, Qt::LeftButton);
            QCOMPARE(linhas(), 400);
            confere(t, 400);
            t.reject();
            // Closing the window leaves the dataset inactive and empty.
            QVERIFY(!q->active());
            QVERIFY(q->isEmpty());
        }
        // The delete confirmation is the only message of the whole test.
        QCOMPARE(prompt().shown.size(), 1);
    }

    // A receipt reversed at another workstation while the listing shows its cash
    // row: correcting or deleting the row here tells it in plain words (a
    // warning, not a fault to report), and the list, its totals and the balance
    // all show the cash as it is now.
    void rowRemovedElsewhere_data()
    {
        QTest::addColumn<bool>("excluir");
        QTest::newRow("correction") << false;
        QTest::newRow("delete") << true;
    }
    void rowRemovedElsewhere()
    {
        QFETCH(bool, excluir);
        const QDate hoje = QDate::currentDate();
        LivroCaixa::Lancamento l;
        l.dataLancamento = l.dataVencimento = hoje;
        l.cliente = "Consumidor Final";
        l.credito = Money::fromCents(2208);
        l.situacao = "Recebido";
        // Posted through LivroCaixa as 22,08 received today, then deleted through it behind the
        // window's back.
        const int id = LivroCaixa::Lancar(db(), l);
        TTelaCaixa t;
        exibir(t, hoje, hoje);
        QCOMPARE(t.EditSaldo->text(), QString("R$ 22,08"));
        QCOMPARE(t.EditTotal->text(), QString("R$ 22,08"));
        QVERIFY(LivroCaixa::Excluir(db(), id));
        const QString alterado = "O registro não foi encontrado: foi alterado ou excluído em outra estação.";
        QStringList esperado{alterado};
        // Deleting asks for confirmation first and then warns; a correction only warns.
        if (excluir) {
            prompt().answers << Prompt::Yes;
            QTest::mouseClick(t.botaoExcluir, Qt::LeftButton);
            esperado.prepend("Confirma a exclusão do registro?");
        } else {
            t.rdgCaixaDblClick();
            t.qryCaixa->edit();
            t.qryCaixa->fieldByName("HISTORICO")->setValue("Corrigido");
            QTest::mouseClick(t.botaoConfirmar, Qt::LeftButton);
        }
        QCOMPARE(prompt().texts(), esperado);
        // A Warning, and afterwards the list is empty, the record label reads 0 / 0, all three
        // totals read R$ 0,00 and delete is disabled.
        QCOMPARE(prompt().shown.last().kind, Prompt::Kind::Warning);
        QVERIFY(!t.qryCaixa->isEditing());
        QCOMPARE(t.qryCaixa->recordCount(), 0);
        QCOMPARE(t.lbRegistro->text(), QString("0 / 0"));
        for (QLineEdit *e : {t.EditCredito, t.EditTotal, t.EditSaldo})
            QCOMPARE(e->text(), QString("R$ 0,00"));
        QVERIFY(!t.botaoExcluir->isEnabled());
    }

    // A listing read on demand, then rows posted and removed at another
    // workstation, then a correction here: what the window counts and sums is
    // what it lists.
    void totalsFollowTheRowsAfterACorrection()
    {
        const QDate dia(2025, 3, 10);
        // 10 + 20 − 4 gives the first total of 26.
        lancar(1, dia, "C", 10, "Recebido");
        lancar(2, dia, "C", 20, "Recebido");
        lancar(3, dia, "D", 4, "Pago");
        TTelaCaixa t;
        exibir(t, dia, dia);
        QVERIFY(t.qryCaixa->onDemand());
        QCOMPARE(t.EditTotal->text(), QString("R$ 26,00"));
        lancar(4, dia, "C", 5, "Recebido");   // listed before the corrected row
        // Row 5 is added and row 2 removed behind the window, before row 1 is corrected from 10 to
        // 15; the final total is 15 + 5 − 4 = 16.
        Sql::exec(db(), "DELETE FROM CAIXA WHERE IDCAIXA = 2");
        QVERIFY(t.qryCaixa->locate("IDCAIXA", 1));
        t.rdgCaixaDblClick();
        t.qryCaixa->edit();
        t.qryCaixa->fieldByName("VALORCREDITO")->setValue(15.0);
        QTest::mouseClick(t.botaoConfirmar, Qt::LeftButton);
        QCOMPARE(prompt().texts(), QStringList());
        QCOMPARE(Sql::scalar(db(), "SELECT VALORCREDITO FROM CAIXA WHERE IDCAIXA = 1").toDouble(), 15.0);
        // The entry page stays on the row corrected.
        QCOMPARE(t.qryCaixa->fieldByName("IDCAIXA")->asInteger(), 1);
        QCOMPARE(t.dbeNumLancto->text(), QString("1"));
        QList<int> listados;
        Money credito, debito;
        DataSet *q = t.qryCaixa;
        // Walks the dataset and sums what it actually holds through ValorCaixa, so the totals are
        // compared with the rows listed, not with the table.
        for (q->first(); !q->eof(); q->next()) {
            listados << q->fieldByName("IDCAIXA")->asInteger();
            credito += ValorCaixa(q->fieldByName("VALORCREDITO")->value());
            debito += ValorCaixa(q->fieldByName("VALORDEBITO")->value());
        }
        QCOMPARE(t.EditCredito->text(), credito.toCurrencyString());
        QCOMPARE(t.EditDebito->text(), debito.toCurrencyString());
        QCOMPARE(t.lbRegistro->text().section(" / ", 1), QString::number(listados.size()));
        // As the cash book is now.
        std::sort(listados.begin(), listados.end());
        QCOMPARE(listados, (QList<int>{1, 3, 4}));
        QCOMPARE(t.EditTotal->text(), QString("R$ 16,00"));
    }

    void readOnlyUserCannotEnter()
    {
        // Level 1 makes the user read-only: a new receipt is refused and no entry opens.
        entrar(false, 1);
        TTelaCaixa t;
        QTest::mouseClick(t.botaoNovaReceita, Qt::LeftButton);
        QCOMPARE(prompt().lastText(), QString("Permissão somente para LEITURA!"));
        QVERIFY(!t.qryCaixa->isEditing());
    }

    void deleteAsksAndRefreshesTotals()
    {
        const QDate dia(2025, 3, 10);
        lancar(1, dia, "C", 50, "Recebido");
        lancar(2, dia, "C", 25, "Recebido");
        TTelaCaixa t;
        QVERIFY(!t.botaoExcluir->isEnabled());
        // Called directly, since the button is disabled before any listing.
        t.botaoExcluirClick();
        QCOMPARE(prompt().lastText(), QString("A tabela de caixa não está aberta!"));
        exibir(t, dia, dia);
        t.qryCaixa->locate("IDCAIXA", 2);
        // The first click is declined and keeps both rows; the second deletes row 2, returns to
        // the list tab and leaves the credit at 50.
        prompt().answers << Prompt::No << Prompt::Yes;
        QTest::mouseClick(t.botaoExcluir, Qt::LeftButton);
        QCOMPARE(linhas(), 2);
        QTest::mouseClick(t.botaoExcluir, Qt::LeftButton);
        QCOMPARE(prompt().lastText(), QString("Confirma a exclusão do registro?"));
        QCOMPARE(Sql::scalar(db(), "SELECT IDCAIXA FROM CAIXA").toInt(), 1);
        QCOMPARE(t.pcCaixa->currentWidget(), t.tsLista);
        QCOMPARE(t.EditCredito->text(), QString("R$ 50,00"));
    }

    void listingOnlyMode()
    {
        lancar(1, QDate(2025, 3, 10), "C", 50, "Recebido");
        TTelaCaixa t;
        // Listing mode hides the entry tab and the buttons and disables new entries; a double
        // click stays on the list.
        t.ModoListagem();
        QVERIFY(!t.pcCaixa->isTabVisible(t.pcCaixa->indexOf(t.tsFicha)));
        QVERIFY(t.pnlBotoes->isHidden());
        QVERIFY(!t.NovaReceita1->isVisible() && !t.NovaDespesa1->isEnabled());
        exibir(t, QDate(2025, 3, 10), QDate(2025, 3, 10));
        t.rdgCaixaDblClick();
        QCOMPARE(t.pcCaixa->currentWidget(), t.tsLista);
        QVERIFY(!t.NovaDespesa1->isEnabled());
    }

    void emptyListingCommandsTell()
    {
        // On a window never filtered, every command answers with a message instead of acting.
        TTelaCaixa t;
        t.LocalizarNumDocto1Click();
        QCOMPARE(prompt().lastText(), QString("A tabela de caixa deve estar aberta para localizar o registro."));
        t.botaoExportarClick();
        QCOMPARE(prompt().lastText(), QString("Não existem lançamentos para exportação."));
        t.botaoReciboClick();
        QCOMPARE(prompt().lastText(), QString("Não existem lançamentos para visualização."));
        t.botaoRelatorioClick();
        QCOMPARE(prompt().lastText(), QString("Não existem lançamentos para o período selecionado."));
        t.botaoSelecionaCategoriaClick();
        QCOMPARE(prompt().lastText(), QString("Insira no novo lançamento antes de selecionar a categoria!"));
        t.botaoHistoricoCaixaClick();
        QCOMPARE(prompt().lastText(), QString("Insira um novo lançamento antes de alterar o histórico!"));
    }

    void reportAndExportOfTheListing()
    {
        entrar(true);
        // An administrator with the balance hidden: the window still shows it, but the report
        // parameters carry none.
        ocultarSaldo(true);
        const QDate dia(2025, 3, 10);
        lancar(1, dia, "D", 12.5, "Pago");
        TTelaCaixa t;
        exibir(t, dia, QDate(2025, 3, 16));
        ParametrosRelatorioCaixa rel;
        // The print hooks capture their parameters and are set back to nullptr, so no later test
        // prints.
        TTelaCaixa::ImprimirRelatorio = [&rel](QWidget *, const ParametrosRelatorioCaixa &p) { rel = p; };
        ParametrosReciboCaixa rec;
        TTelaCaixa::ImprimirRecibo = [&rec](QWidget *, const ParametrosReciboCaixa &p) { rec = p; };
        t.botaoRelatorioClick();
        t.botaoReciboClick();
        TTelaCaixa::ImprimirRelatorio = nullptr;
        TTelaCaixa::ImprimirRecibo = nullptr;
        // The administrator sees the balance, the report never does here.
        QVERIFY(!t.EditSaldo->isHidden());
        QVERIFY(!rel.mostrarSaldo);
        QVERIFY(rel.saldo.isEmpty());
        QCOMPARE(rel.titulo, QString("Lançamentos por Período:  10/03/2025 - 16/03/2025"));
        QCOMPARE(rec.textos.titulo, QString("RECIBO DE PAGAMENTO"));
        QCOMPARE(rec.textos.valor, Money::fromCents(1250));
        QCOMPARE(rec.idCaixa, 1);

        QTemporaryDir pasta;
        QString proposto;
        // The export hook records the proposed path, which must hold both dates as ddMMyyyy, and
        // answers with a CSV file in the temporary folder.
        SubstituirEscolhaExportacao([&](QWidget *, const ExportChoice &p) -> std::optional<ExportChoice> {
            proposto = p.path;
            return ExportChoice{ExportFormat::Csv, pasta.filePath("caixa.csv")};
        });
        // Declines opening the exported file.
        prompt().answers << Prompt::No;
        t.botaoExportarClick();
        SubstituirEscolhaExportacao({});
        QVERIFY2(proposto.contains("caixa_10032025_16032025"), qPrintable(proposto));
        QFile f(pasta.filePath("caixa.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString csv = QString::fromUtf8(f.readAll());
        // Hidden columns go too.
        QVERIFY(csv.contains("Nome do Banco"));
        // Money is written with a decimal comma.
        QVERIFY(csv.contains("12,50"));
        QCOMPARE(prompt().lastText(), QString("Deseja abrir o arquivo exportado?"));
    }
};

QTEST_MAIN(TestTelaCaixa)
#include "tst_telacaixa.moc"

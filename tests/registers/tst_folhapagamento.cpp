/*
 * Tests payslip handling against the fixture database: the ten-entry competence list,
 * PagarFolhaPagto posting a payslip's net value as a debit row in CAIXA, and the payslip window's
 * buttons and Tab order. Before each test, init closes the payslip and employee datasets, empties
 * FOLHAPAG, FUNCIONARIOS and CAIXA, and seeds employee 7. Then folha inserts a payslip row and
 * abrir opens both datasets so the data module sees it. Results are read back from the fake
 * prompt's recorded messages and by direct SQL on CAIXA and on FOLHAPAG.LANCADOCAIXA, which holds
 * the posted flag as the text True or False.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "registers/folhapagamento/folhapagamento_regras.h"
#include "registers/folhapagamento/telafolhapagamento.h"
#include "support/dmfixture.h"
#include "support/telas.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// Payslips: the competence list, paying into the cash book, and the window.
class TestFolhaPagamento : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    // This is the data module's own connection, so rows inserted here are the rows PagarFolhaPagto
    // and the window read.
    QSqlDatabase db() { return m_amb->dm.zcFirebird(); }
    FakePrompt &prompt() { return m_amb->prompt; }
    TdmZUV &dm() { return m_amb->dm; }
    DataSet *folhas() { return m_amb->dm.tbFolhaPagto; }
    // This counts every cash row; init empties CAIXA, so a refused payment must leave it at 0.
    int linhasCaixa() { return Sql::scalar(db(), "SELECT COUNT(*) FROM CAIXA").toInt(); }
    QString lancada(int id)
    {
        // The flag is read from the table, not the open dataset, so it shows what was actually
        // committed.
        return Sql::scalar(db(), "SELECT LANCADOCAIXA FROM FOLHAPAG WHERE IDFOLHAPAG = ?", {id}).toString();
    }

    // One employee with one payslip: 2500 + 300 - 275.50 - 24.50 = 2500 net.
    void folha(int id, const QString &lancado = "False", double salario = 2500)
    {
        // Only the salary varies between tests. With salario 0 the net is 0 + 300 - 275.50 - 24.50
        // = 0, and with -1000 it is -1000. The bonus is stored as 999, so a net that counted it
        // would differ.
        Sql::exec(db(), "INSERT INTO FOLHAPAG (IDFOLHAPAG, IDFUNCIONARIO, DATAPAGTO, TIPOPAGTO, COMPETENCIA, "
                        "VLRSALARIOBASE, VLRHORAEXTRA, VLRINSS, VLROUTROSDESC, VLRGRATIFICACAO, LANCADOCAIXA) "
                        "VALUES (?, 7, ?, 'Mensal', 'Março/2025', ?, 300, 275.50, 24.50, 999, ?)",
                  {id, QDate(2025, 4, 5), salario, lancado});
    }
    // The datasets are opened only after the rows are inserted, so they load the seeded data;
    // every payment test calls this before PagarFolhaPagto.
    void abrir()
    {
        dm().tbFuncionario->open();
        folhas()->open();
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        // This points the global data module at the fixture's, so code under test that goes
        // through dmZUV reaches the same database; cleanupTestCase clears the pointer again.
        dmZUV = &m_amb->dm;
    }
    void init()
    {
        // The datasets are closed before the deletes, so no test starts with rows loaded for the
        // previous one; abrir reopens them.
        folhas()->close();
        dm().tbFuncionario->close();
        for (const char *t : {"FOLHAPAG", "FUNCIONARIOS", "CAIXA"})
            Sql::exec(db(), QStringLiteral("DELETE FROM ") + QLatin1String(t));
        Sql::exec(db(), "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO, CARGO) VALUES (7, 'Ana Souza', 'Gerente')");
        RestaurarParametrosCompartilhados();
        // The prompt log and the queued answers are emptied, so each test sees only its own
        // messages and answers.
        prompt().shown.clear();
        prompt().answers.clear();
    }
    void cleanupTestCase()
    {
        dmZUV = nullptr;
    }

    void competencias_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("primeira");
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<QString>("ultima");
        // The list runs from the month before hoje to eight months after it: 31 January 2026 gives
        // December 2025 first and September 2026 last. The rows cross a year boundary in both
        // directions and include month-end days.
        QTest::newRow("janeiro") << QDate(2026, 1, 31) << "Dezembro/2025" << "Janeiro/2026" << "Setembro/2026";
        QTest::newRow("dezembro") << QDate(2025, 12, 1) << "Novembro/2025" << "Dezembro/2025" << "Agosto/2026";
        QTest::newRow("meio do ano") << QDate(2025, 5, 15) << "Abril/2025" << "Maio/2025" << "Janeiro/2026";
        QTest::newRow("março") << QDate(2024, 3, 31) << "Fevereiro/2024" << "Março/2024" << "Novembro/2024";
    }
    void competencias()
    {
        QFETCH(QDate, hoje);
        QFETCH(QString, primeira);
        QFETCH(QString, segunda);
        QFETCH(QString, ultima);
        const QStringList lista = RegrasFolhaPagamento::ListaCompetencias(hoje);
        // Ten entries: the previous month, the current one and eight more.
        QCOMPARE(lista.size(), 10);
        QCOMPARE(lista.first(), primeira);
        QCOMPARE(lista.at(1), segunda);
        QCOMPARE(lista.last(), ultima);
    }

    void pagarLancaDebitoNoCaixa()
    {
        folha(42);
        abrir();
        // One second of slack, so a timestamp taken within the same second still counts as not
        // earlier.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(dm().PagarFolhaPagto());
        QCOMPARE(prompt().texts(), QStringList{"Pagamento efetuado !"});
        const auto linhas = Sql::records(db(), "SELECT * FROM CAIXA");
        QCOMPARE(linhas.size(), 1);
        const QVariantMap &c = linhas.first();
        // The id is assigned on insert, so only that it is positive is checked.
        QVERIFY(c["IDCAIXA"].toInt() > 0);
        QCOMPARE(c["DATALANCAMENTO"].toDate(), QDate::currentDate());
        QCOMPARE(c["CLIENTEFORNECEDOR"].toString(), QStringLiteral("Ana Souza"));
        // The document number is FP followed by the payslip id.
        QCOMPARE(c["NUMDOCTO"].toString(), QStringLiteral("FP42"));
        QCOMPARE(c["TIPODOCTO"].toString(), QStringLiteral("Pagamento: Mensal"));
        QCOMPARE(c["HISTORICO"].toString(), QStringLiteral("Pag. funcionário: Março/2025"));
        // The bonus is not part of the net value.
        QCOMPARE(c["VALORDEBITO"].toDouble(), 2500.0);
        QVERIFY(c["VALORCREDITO"].isNull());
        // The due date is the payslip's payment date, not today.
        QCOMPARE(c["DATAVENCIMENTO"].toDate(), QDate(2025, 4, 5));
        QVERIFY(c["DATAHORALANCAMENTO"].toDateTime() >= antes);
        QCOMPARE(c["SITUACAO"].toString(), QStringLiteral("Pago"));
        QCOMPARE(c["TIPOLANCAMENTO"].toString(), QStringLiteral("D"));
        QCOMPARE(c["CATEGORIA"].toString(), QStringLiteral("Folha de Pagamento"));
        // Both the table and the open dataset show the flag set, so the window matches without a
        // reload.
        QCOMPARE(lancada(42), QStringLiteral("True"));
        QCOMPARE(folhas()->fieldValue("LANCADOCAIXA").toString(), QStringLiteral("True"));
    }

    void valorLiquidoInvalido_data()
    {
        QTest::addColumn<double>("salario");
        // A zero net is refused, not only a negative one.
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negativo") << -1000.0;
    }
    void valorLiquidoInvalido()
    {
        QFETCH(double, salario);
        // Earnings 300 + salary, deductions 300.
        folha(42, "False", salario);
        abrir();
        // A refusal returns false and leaves both CAIXA and LANCADOCAIXA untouched.
        QVERIFY(!dm().PagarFolhaPagto());
        QCOMPARE(prompt().texts(), QStringList{"Valor líquido inválido!"});
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(lancada(42), QStringLiteral("False"));
    }

    // The debit must fit a cash row (the kept balance leaves larger ones out):
    // beyond it, refused naming the fields, nothing posted.
    void valorAlemDoCaixa_data()
    {
        QTest::addColumn<double>("extras");
        QTest::addColumn<bool>("pago");
        // A salary of 999999999.99 plus 300 extras minus 300 deductions gives a net exactly at the
        // limit, which is accepted.
        QTest::newRow("net at the limit") << 300.0 << true;
        // Extras of 999999999.99 give 1999999999.98 - 300 = 1999999699.98, past the limit; the
        // message shows it with dot thousands and a comma decimal.
        QTest::newRow("net beyond the limit") << 999999999.99 << false;
    }
    void valorAlemDoCaixa()
    {
        QFETCH(double, extras);
        QFETCH(bool, pago);
        folha(42, "False", 999999999.99);
        // The extras are set by UPDATE because folha always writes VLRHORAEXTRA as 300.
        Sql::exec(db(), "UPDATE FOLHAPAG SET VLRHORAEXTRA = ? WHERE IDFOLHAPAG = 42", {extras});
        abrir();
        QCOMPARE(dm().PagarFolhaPagto(), pago);
        if (pago) {
            QCOMPARE(prompt().texts(), QStringList{"Pagamento efetuado !"});
            QCOMPARE(Sql::scalar(db(), "SELECT VALORDEBITO FROM CAIXA").toDouble(), 999999999.99);
        } else {
            // The message breaks lines with \r and names the window fields that make up the net.
            QCOMPARE(prompt().texts(),
                     QStringList{"Valor inválido em \"Valor Líquido\": R$ 1.999.999.699,98\rO maior valor aceito num lançamento "
                                 "do caixa é R$ 999.999.999,99.\rCorrija \"Salário-base\", \"H. Extras\", \"Adicional\" ou "
                                 "\"Outros - Pagamentos\".\rNada foi lançado."});
            QCOMPARE(linhasCaixa(), 0);
            QCOMPARE(lancada(42), QStringLiteral("False"));
        }
    }

    void folhaVaziaNaoPaga()
    {
        abrir();
        // A fresh insert with no values has no net, so it gets the same refusal as a zero net; the
        // cancel drops the pending row.
        folhas()->insert();
        QVERIFY(!dm().PagarFolhaPagto());
        QCOMPARE(prompt().texts(), QStringList{"Valor líquido inválido!"});
        QCOMPARE(linhasCaixa(), 0);
        folhas()->cancel();
    }

    void lancarDeNovo_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("linhas");
        // The answer is stored as an int and turned back into a Prompt::Button when queued.
        QTest::newRow("Não") << int(Prompt::No) << 0;
        QTest::newRow("Sim") << int(Prompt::Yes) << 1;
    }
    void lancarDeNovo()
    {
        QFETCH(int, resposta);
        QFETCH(int, linhas);
        // The payslip is already marked posted, so PagarFolhaPagto asks before posting again.
        folha(42, "True");
        abrir();
        prompt().answers << Prompt::Button(resposta);
        // Yes posts another debit and returns true; No returns false and posts nothing.
        QCOMPARE(dm().PagarFolhaPagto(), linhas == 1);
        QCOMPARE(prompt().shown.first().text, QStringLiteral("Valor já lançado no caixa!\r\rDeseja lançar novamente?"));
        QCOMPARE(prompt().shown.first().kind, Prompt::Kind::Question);
        QCOMPARE(linhasCaixa(), linhas);
        // The flag stays True either way.
        QCOMPARE(lancada(42), QStringLiteral("True"));
    }

    void pagoEmOutraEstacaoPergunta()
    {
        // This workstation still shows the payslip unposted.
        folha(42);
        abrir();
        // A second connection marks the payslip posted and adds its cash row, while the open
        // dataset still holds the stale False.
        Sql::exec(m_amb->t.connection("outra"), "UPDATE FOLHAPAG SET LANCADOCAIXA = 'True' WHERE IDFOLHAPAG = 42");
        Sql::exec(m_amb->t.connection("outra"),
                  "INSERT INTO CAIXA (NUMDOCTO, VALORDEBITO, TIPOLANCAMENTO) VALUES ('FP42', 2500, 'D')");
        QCOMPARE(folhas()->fieldValue("LANCADOCAIXA").toString(), QStringLiteral("False"));
        prompt().answers << Prompt::No;
        // The question is still asked, so the stored flag is checked rather than the dataset's
        // copy; No leaves only the other station's row.
        QVERIFY(!dm().PagarFolhaPagto());
        QCOMPARE(prompt().texts(), QStringList{"Valor já lançado no caixa!\r\rDeseja lançar novamente?"});
        QCOMPARE(linhasCaixa(), 1);
        // After that check the open dataset shows True as well.
        QCOMPARE(folhas()->fieldValue("LANCADOCAIXA").toString(), QStringLiteral("True"));
    }

    void somenteLeituraNaoLanca()
    {
        folha(42);
        abrir();
        // Level 1 is read-only: payment shows the message and throws OperationAborted, so nothing
        // is posted and the flag stays False.
        NivelAcesso = 1;
        QVERIFY_THROWS_EXCEPTION(OperationAborted, dm().PagarFolhaPagto());
        QCOMPARE(prompt().texts(), QStringList{"Permissão somente para LEITURA!"});
        QCOMPARE(linhasCaixa(), 0);
        QCOMPARE(lancada(42), QStringLiteral("False"));
    }

    void edicaoPendenteEGravadaAntes()
    {
        abrir();
        // A payslip left in insert state and never posted is paid directly.
        folhas()->insert();
        folhas()->fieldByName("COMPETENCIA")->setValue("Abril/2025");
        folhas()->fieldByName("TIPOPAGTO")->setValue("Semanal");
        folhas()->fieldByName("VLRSALARIOBASE")->setValue(650.25);
        folhas()->fieldByName("VLRFALTAS")->setValue(50.10);
        // The id already exists during the insert and is kept by the post, so it can be read
        // before payment.
        const int id = folhas()->fieldValue("IDFOLHAPAG").toInt();
        QVERIFY(dm().PagarFolhaPagto());
        // The post fills IDFUNCIONARIO from the open employee row, 7, the only one init seeds.
        QCOMPARE(Sql::scalar(db(), "SELECT IDFUNCIONARIO FROM FOLHAPAG WHERE IDFOLHAPAG = ?", {id}).toInt(), 7);
        QCOMPARE(lancada(id), QStringLiteral("True"));
        const auto c = Sql::records(db(), "SELECT NUMDOCTO, VALORDEBITO, HISTORICO FROM CAIXA");
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0]["NUMDOCTO"].toString(), QStringLiteral("FP") + QString::number(id));
        // Net 650.25 - 50.10 = 600.15: absences count as a deduction.
        QCOMPARE(c[0]["VALORDEBITO"].toDouble(), 600.15);
        QCOMPARE(c[0]["HISTORICO"].toString(), QStringLiteral("Pag. funcionário: Abril/2025"));
    }

    // A salary typed and "Pagar" fired with the focus still in the field (as
    // a key would, taking no focus): the net value checked and debited is the
    // one typed.
    void pagarValorDigitado_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<qint64>("debitoCentavos");   // 0: refused
        // Typing 3000 over the salary gives 3000 + 300 - 300 = 3000, that is 300000 cents; typing
        // 0 gives a zero net, which is refused.
        QTest::newRow("3000: net 3000,00") << "3000" << qint64(300000);
        QTest::newRow("0: net zero") << "0" << qint64(0);
    }
    void pagarValorDigitado()
    {
        QFETCH(QString, digitado);
        QFETCH(qint64, debitoCentavos);
        folha(42);
        abrir();
        TTelaFolhaPagamento tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.dbeSalarioBase->setFocus();
        // selectAll makes the typed text replace the 2500 already in the field.
        tela.dbeSalarioBase->selectAll();
        QTest::keyClicks(tela.dbeSalarioBase, digitado);
        // click() fires the button without moving focus, so no focus change has committed the
        // typed value.
        tela.botaoPagar->click();
        // Focus is still in the field, which proves the value was taken from an edit still open.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tela.dbeSalarioBase));
        const auto c = Sql::records(db(), "SELECT VALORDEBITO FROM CAIXA");
        if (debitoCentavos == 0) {
            QCOMPARE(prompt().texts(), QStringList{"Valor líquido inválido!"});
            QCOMPARE(c.size(), 0);
            QCOMPARE(lancada(42), QStringLiteral("False"));
            // The refused payment leaves the dataset editing, so it is cancelled here.
            folhas()->cancel();
            return;
        }
        QCOMPARE(prompt().texts(), QStringList{"Pagamento efetuado !"});
        QCOMPARE(c.size(), 1);
        // The values are compared in cents through Money, so doubles read from the database cannot
        // fail an exact comparison.
        QCOMPARE(Money::fromDouble(c[0]["VALORDEBITO"].toDouble()).inCents(), Money::fromCents(debitoCentavos));
        // The typed salary is stored as well, not only used for the debit.
        QCOMPARE(Money::fromDouble(Sql::scalar(db(), "SELECT VLRSALARIOBASE FROM FOLHAPAG WHERE IDFOLHAPAG = 42").toDouble()),
                 Money::fromCents(debitoCentavos));
        QCOMPARE(lancada(42), QStringLiteral("True"));
    }

    void janela()
    {
        abrir();
        TTelaFolhaPagamento tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // The competence combo holds the same ten entries as ListaCompetencias, starting with the
        // month before today.
        QCOMPARE(tela.dbeCompetencia->count(), 10);
        QCOMPARE(tela.dbeCompetencia->itemText(0), RegrasFolhaPagamento::ListaCompetencias(QDate::currentDate()).first());
        QVERIFY(tela.botaoNovo->isEnabled());
        // Confirmar starts disabled because nothing is being edited.
        QVERIFY(!tela.botaoConfirmar->isEnabled());
        QVERIFY(tela.botaoImprimir->isEnabled());

        // Novo puts the payslips into insert with today's payment date and swaps which of Novo and
        // Confirmar is enabled.
        QTest::mouseClick(tela.botaoNovo, Qt::LeftButton);
        QCOMPARE(folhas()->state(), DataSetState::Insert);
        QCOMPARE(folhas()->fieldValue("DATAPAGTO").toDate(), QDate::currentDate());
        QVERIFY(!tela.botaoNovo->isEnabled());
        QVERIFY(tela.botaoConfirmar->isEnabled());
        folhas()->fieldByName("COMPETENCIA")->setValue("Maio/2025");
        folhas()->fieldByName("VLRSALARIOBASE")->setValue(100.0);
        // Pagar on an unsaved insert saves and posts it: net 100 gives one cash row, the posted
        // box is checked and Novo is enabled again.
        QTest::mouseClick(tela.botaoPagar, Qt::LeftButton);
        QCOMPARE(prompt().texts(), QStringList{"Pagamento efetuado !"});
        QVERIFY(tela.dcheckLancado->isChecked());
        QVERIFY(tela.botaoNovo->isEnabled());
        QCOMPARE(linhasCaixa(), 1);

        // Closing drops a pending edit.
        QTest::mouseClick(tela.botaoNovo, Qt::LeftButton);
        // Fechar hides the window and cancels the second, empty insert, so only the paid payslip
        // remains in FOLHAPAG.
        QTest::mouseClick(tela.botaoFechar, Qt::LeftButton);
        QVERIFY(!tela.isVisible());
        QCOMPARE(folhas()->state(), DataSetState::Browse);
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM FOLHAPAG").toInt(), 1);
    }

    // The window opens on the competence; Tab goes as the eye reads the payslip, and
    // what is typed after a Tab lands in the field that follows on screen.
    void tabulacao_data()
    {
        QTest::addColumn<QString>("de");   // empty: the window itself
        QTest::addColumn<QStringList>("seguintes");
        QTest::addColumn<QString>("digitado");   // typed after one real Tab; empty: nothing typed
        // Each row gives the start widget, the widgets focus must reach in order, and any text
        // typed after the first Tab; the last row wraps from the toolbar back to the employee
        // arrows.
        QTest::newRow("setas do funcionário, depois a folha") << ""
            << QStringList{"navFuncAnterior", "navFuncProximo", "dbeCompetencia"} << "";
        QTest::newRow("situação ao primeiro vencimento") << "dcheckLancado"
            << QStringList{"dbeSalarioBase", "dbeHoraExtra"} << "1500";
        QTest::newRow("vencimentos, depois descontos") << "dbeOutrosPagtos"
            << QStringList{"dbeFaltas", "dbeINSS", "dbeIRRF", "dbeOutrosDesc", "DBEditFGTS", "dbeMensagem"} << "50";
        QTest::newRow("mensagem à barra e de volta às setas") << "dbeMensagem"
            << QStringList{"navAnterior", "navProximo", "navExcluir", "botaoConfirmar", "botaoCancelar", "botaoPagar",
                           "botaoImprimir", "botaoFechar", "navFuncAnterior"}
            << "";
    }
    void tabulacao()
    {
        QFETCH(QString, de);
        QFETCH(QStringList, seguintes);
        QFETCH(QString, digitado);
        folha(1);
        abrir();
        TTelaFolhaPagamento tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tela.dbeCompetencia));
        // This is called directly to enter insert mode, so the fields accept typed text; the
        // insert is cancelled at the end.
        tela.botaoNovoClick();
        // An empty start means the Tab walk begins from the window itself.
        QWidget *inicio = de.isEmpty() ? &tela : tela.findChild<QWidget *>(de);
        QVERIFY(inicio);
        Telas::ConferirTab(inicio, seguintes, digitado);
        folhas()->cancel();
    }
};

QTEST_MAIN(TestFolhaPagamento)
#include "tst_folhapagamento.moc"

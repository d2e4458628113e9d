/*
 * Tests the period picker at two levels: the date functions PeriodoDoTipo, AvancarPeriodo and
 * LerDataCurta through data tables, and the TTelaPeriodo dialog, run either through
 * ChamaSelecaoPeriodo or as an instance shown directly. Dialog tests preset values in the Config
 * section of zuv.ini with gravar and answer the modal with a ModalScript step. They then check the
 * globals the dialog sets (ModoTela, PeriodoInicio, PeriodoFim, ExcetoOrcamentos) and what it
 * wrote back to the ini file. init deletes the ini file and restores shared parameters, so each
 * test starts with no stored dates.
 */
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "printing/relatorios/periodo.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "printing/relatorios/telaperiodo.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// Registers TipoPasso with the meta-type system so it can serve as a QTest data column and be read
// with QFETCH.
Q_DECLARE_METATYPE(TipoPasso)

namespace {

QDate d(const char *texto)
{
    // Parses only dd/MM/yyyy; any text that does not match yields a null QDate.
    return QDate::fromString(QLatin1String(texto), QStringLiteral("dd/MM/yyyy"));
}

QString ini(const QString &chave)
{
    // Reads a key from the Config section of the zuv ini file, where the dialog keeps its dates
    // and the budget checkbox.
    return LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), chave);
}

void gravar(const QString &chave, const QString &valor)
{
    // Writes a key before the dialog opens, to stand for values left by an earlier session.
    GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), chave, valor);
}

} // namespace

// The period picker: ranges, steps, and the dialog's answers.
class TestPeriodo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;   // the program folder for zuv.ini

private slots:
    // The Empty schema is enough because none of these tests reads a table.
    void initTestCase() { m_db = std::make_unique<TestDatabase>(TestDatabase::Schema::Empty); }
    void init()
    {
        RestaurarParametrosCompartilhados();
        // With the ini file gone there are no stored dates and no stored VerOrcamento, the
        // starting state several data rows rely on.
        QFile::remove(CaminhoIni(QStringLiteral("zuv")));
    }

    void tipos_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<TipoPasso>("tipo");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::newRow("dia") << d("10/01/2024") << TipoPasso::Dia << d("10/01/2024") << d("10/01/2024");
        // Weeks run from Sunday to Saturday: Wednesday 10/01/2024 maps to Sunday 07 through
        // Saturday 13, and the Sunday and Saturday rows land on that same week.
        QTest::newRow("semana de uma quarta") << d("10/01/2024") << TipoPasso::Semana << d("07/01/2024") << d("13/01/2024");
        QTest::newRow("semana de um domingo") << d("07/01/2024") << TipoPasso::Semana << d("07/01/2024") << d("13/01/2024");
        QTest::newRow("semana de um sábado") << d("13/01/2024") << TipoPasso::Semana << d("07/01/2024") << d("13/01/2024");
        // A week may straddle the new year: Wednesday 01/01/2025 gives 29/12/2024 to 04/01/2025.
        QTest::newRow("semana na virada do ano") << d("01/01/2025") << TipoPasso::Semana << d("29/12/2024") << d("04/01/2025");
        QTest::newRow("mês bissexto") << d("10/02/2024") << TipoPasso::Mes << d("01/02/2024") << d("29/02/2024");
        QTest::newRow("ano") << d("10/02/2024") << TipoPasso::Ano << d("01/01/2024") << d("31/12/2024");
    }
    void tipos()
    {
        QFETCH(QDate, hoje);
        QFETCH(TipoPasso, tipo);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QCOMPARE(PeriodoDoTipo(tipo, hoje), (Periodo{inicio, fim}));
    }

    void passos_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<TipoPasso>("tipo");
        QTest::addColumn<int>("sentido");
        QTest::addColumn<bool>("mesInteiro");
        QTest::addColumn<QDate>("novoInicio");
        QTest::addColumn<QDate>("novoFim");
        // Stepping a month clamps the day to the end of the target month: 31 January becomes 29
        // February in 2024 and 28 February in 2023.
        QTest::newRow("31 jan -> 29 fev bissexto") << d("31/01/2024") << d("31/01/2024") << TipoPasso::Mes << 1 << false
                                                   << d("29/02/2024") << d("29/02/2024");
        QTest::newRow("31 jan -> 28 fev") << d("31/01/2023") << d("31/01/2023") << TipoPasso::Mes << 1 << false
                                          << d("28/02/2023") << d("28/02/2023");
        QTest::newRow("janeiro inteiro -> fevereiro") << d("01/01/2023") << d("31/01/2023") << TipoPasso::Mes << 1
                                                      << false << d("01/02/2023") << d("28/02/2023");
        // A range covering a whole month moves to the whole next month, so February's end of 28
        // becomes 31 March rather than 28 March; stepping backwards, March becomes 1 to 28
        // February.
        QTest::newRow("fevereiro inteiro -> março inteiro") << d("01/02/2023") << d("28/02/2023") << TipoPasso::Mes << 1
                                                            << false << d("01/03/2023") << d("31/03/2023");
        QTest::newRow("março inteiro <- fevereiro") << d("01/03/2023") << d("31/03/2023") << TipoPasso::Mes << -1
                                                    << false << d("01/02/2023") << d("28/02/2023");
        // A partial range keeps its day numbers in the next month.
        QTest::newRow("dias soltos mantêm o dia") << d("10/01/2023") << d("20/01/2023") << TipoPasso::Mes << 1 << false
                                                  << d("10/02/2023") << d("20/02/2023");
        // With mesInteiro the range is first widened to whole months and then shifted: 15/01–20/03
        // becomes January–March, then February–April, ending on 30/04.
        QTest::newRow("meses inteiros pedidos") << d("15/01/2023") << d("20/03/2023") << TipoPasso::Mes << 1 << true
                                                << d("01/02/2023") << d("30/04/2023");
        // 29 February plus one year clamps to 28 February 2025.
        QTest::newRow("29 fev + 1 ano") << d("29/02/2024") << d("29/02/2024") << TipoPasso::Ano << 1 << false
                                        << d("28/02/2025") << d("28/02/2025");
        QTest::newRow("semana anterior") << d("07/01/2024") << d("13/01/2024") << TipoPasso::Semana << -1 << false
                                         << d("31/12/2023") << d("06/01/2024");
        QTest::newRow("dia seguinte no ano novo") << d("31/12/2023") << d("31/12/2023") << TipoPasso::Dia << 1 << false
                                                  << d("01/01/2024") << d("01/01/2024");
    }
    void passos()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(TipoPasso, tipo);
        QFETCH(int, sentido);
        QFETCH(bool, mesInteiro);
        QFETCH(QDate, novoInicio);
        QFETCH(QDate, novoFim);
        // sentido is +1 to step forward and −1 to step back. The braced Periodo needs its own
        // parentheses because the macro would split it at the comma.
        QCOMPARE(AvancarPeriodo({inicio, fim}, tipo, sentido, mesInteiro), (Periodo{novoInicio, novoFim}));
    }

    void datasGuardadas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data");
        QTest::newRow("curta") << "05/03/2024" << d("05/03/2024");
        QTest::newRow("sem zeros") << "5/3/2024" << d("05/03/2024");
        // A two-digit year is read as 20xx. Empty text, garbage and a nonexistent day all give a
        // null date rather than a rolled-over one.
        QTest::newRow("ano com dois dígitos") << "05/03/24" << d("05/03/2024");
        QTest::newRow("vazia") << "" << QDate();
        QTest::newRow("lixo") << "abc" << QDate();
        QTest::newRow("data impossível") << "31/02/2024" << QDate();
    }
    void datasGuardadas()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, data);
        QCOMPARE(LerDataCurta(texto), data);
    }

    // ---- The dialog -----------------------------------------------------------

    void cancelarGuardaAsDatasMostradas()
    {
        gravar("DataPeriodoInicio", "05/03/2024");
        gravar("DataPeriodoFim", "20/03/2024");
        // A stale value is planted so the test can show that cancelling clears PeriodoInicio.
        PeriodoInicio = "01.01.2000";
        ModalScript roteiro;
        roteiro.steps = {[](QWidget *w) {
            auto *t = static_cast<TTelaPeriodo *>(w);
            QCOMPARE(t->deInicio->date(), d("05/03/2024"));
            t->botaoProximo->click();   // 5 to 20 March is no whole month: the days stay
            QTest::mouseClick(t->botaoCancelar, Qt::LeftButton);
        }};
        ChamaSelecaoPeriodo(30, QString(), false);
        QCOMPARE(roteiro.shown, 1);
        // Cancel sets ModoTela to −1 and empties both period strings. It still stores the dates on
        // screen, which here have moved a month forward to April.
        QCOMPARE(ModoTela, -1);
        QVERIFY(PeriodoInicio.isEmpty() && PeriodoFim.isEmpty());
        QCOMPARE(ini("DataPeriodoInicio"), QString("05/04/2024"));
        QCOMPARE(ini("DataPeriodoFim"), QString("20/04/2024"));
    }

    void tipoInicial_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("guardadas");
        QTest::addColumn<int>("tipoPasso");
        QTest::newRow("dia") << 1 << false << int(TipoPasso::Dia);
        QTest::newRow("ano") << 365 << false << int(TipoPasso::Ano);
        QTest::newRow("outro vale mês") << 7 << false << int(TipoPasso::Mes);
        // Stored dates override the type; −1 is this table's marker for using them instead of
        // PeriodoDoTipo.
        QTest::newRow("datas guardadas valem mais") << 1 << true << -1;
    }
    void tipoInicial()
    {
        QFETCH(int, tipo);
        QFETCH(bool, guardadas);
        QFETCH(int, tipoPasso);
        if (guardadas) {
            gravar("DataPeriodoInicio", "02/01/2020");
            gravar("DataPeriodoFim", "09/01/2020");
        }
        ModalScript roteiro;
        roteiro.steps = {[](QWidget *w) {
            QTest::mouseClick(static_cast<TTelaPeriodo *>(w)->botaoVisualizar, Qt::LeftButton);
        }};
        ChamaSelecaoPeriodo(tipo, QString(), true);
        QCOMPARE(ModoTela, 0);
        const Periodo esperado = tipoPasso < 0 ? Periodo{d("02/01/2020"), d("09/01/2020")}
                                               : PeriodoDoTipo(TipoPasso(tipoPasso), QDate::currentDate());
        // PeriodoInicio and PeriodoFim hold the DataSql text, which relatorioDePedidosFicaAberto
        // shows as dd.MM.yyyy, while PeriodoInicioData holds the start date at midnight.
        QCOMPARE(PeriodoInicio, DataSql(esperado.inicio));
        QCOMPARE(PeriodoFim, DataSql(esperado.fim));
        QCOMPARE(PeriodoInicioData, QDateTime(esperado.inicio, QTime(0, 0)));
    }

    // Dates the dialog refuses: it stays open and hands nothing back. A date
    // typed that does not exist is never rolled over into another.
    void dataInvalida_data()
    {
        QTest::addColumn<QString>("inicio");   // typed into the start date
        QTest::addColumn<QString>("fim");      // "-" empties the end date
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("end before start") << "10052024" << "09/05/2024" << "Data inválida";
        QTest::newRow("empty end") << "10052024" << "-" << "Data inválida";
        // 31/02/2026 is not rolled over into March. The error names the field and repeats the
        // typed text, with its two lines joined by a carriage return.
        QTest::newRow("no such day") << "31022026" << "09/05/2026"
                                     << "Data inválida em \"Data inicial\": 31/02/2026\r"
                                        "Digite uma data existente no formato dd/mm/aaaa.";
        // Four digits leave the year empty, which appears as 31/02/ in the message.
        QTest::newRow("incomplete") << "3102" << "09/05/2026"
                                    << "Data inválida em \"Data inicial\": 31/02/\r"
                                       "Digite uma data existente no formato dd/mm/aaaa.";
    }
    void dataInvalida()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, mensagem);
        FakePrompt prompt;
        ModalScript roteiro;
        bool aberta = false;
        QString digitado;
        roteiro.steps = {[&](QWidget *w) {
            auto *t = static_cast<TTelaPeriodo *>(w);
            t->deInicio->setDate(QDate());
            t->deInicio->setFocus();
            // Clearing the date and pressing Home puts the cursor at the first section, so the
            // typed digits fill day, month and year in order.
            QTest::keyClick(t->deInicio, Qt::Key_Home);
            QTest::keyClicks(t->deInicio, inicio);
            t->deFim->setDate(fim == "-" ? QDate() : d(qPrintable(fim)));
            QTest::mouseClick(t->botaoVisualizar, Qt::LeftButton);
            // Read right after Visualizar and before reject, to show that the refused click left
            // the dialog open.
            aberta = t->isVisible();
            digitado = t->deInicio->text();
            t->reject();
        }};
        ChamaSelecaoPeriodo(0, QString(), false);
        QCOMPARE(prompt.texts(), QStringList{mensagem});
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Error);
        QVERIFY(aberta);
        QVERIFY(digitado.startsWith(inicio.left(2)));   // as typed, not rolled over
        QCOMPARE(ModoTela, -1);
        QVERIFY(PeriodoInicio.isEmpty());
    }

    void exceto_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<bool>("visivel");
        QTest::addColumn<int>("exceto");
        QTest::newRow("sem valor guardado marca") << "" << false << 1;
        // With nothing stored the box starts ticked, and a stored 0 unticks it even when the box
        // is hidden. In every row the final state is written back to VerOrcamento.
        QTest::newRow("0 desmarca mesmo escondido") << "0" << false << 0;
        QTest::newRow("1 marca") << "1" << true << 1;
    }
    void exceto()
    {
        QFETCH(QString, guardado);
        QFETCH(bool, visivel);
        QFETCH(int, exceto);
        if (!guardado.isEmpty())
            gravar("VerOrcamento", guardado);
        ModalScript roteiro;
        // Starts opposite to the expected value, so the comparison fails if the step never runs.
        bool mostrado = !visivel;
        roteiro.steps = {[&](QWidget *w) {
            auto *t = static_cast<TTelaPeriodo *>(w);
            mostrado = t->cbOrcamento->isVisible();
            QTest::mouseClick(t->botaoVisualizar, Qt::LeftButton);
        }};
        ChamaSelecaoPeriodo(30, QString(), visivel);
        QCOMPARE(mostrado, visivel);
        QCOMPARE(ExcetoOrcamentos, exceto);
        QCOMPARE(ini("VerOrcamento"), QString::number(exceto));
    }

    void notaDoChamador()
    {
        ModalScript roteiro;
        QString nota;
        bool visivel = false;
        roteiro.steps = {[&](QWidget *w) {
            auto *t = static_cast<TTelaPeriodo *>(w);
            nota = t->rotuloComplementar->text();
            visivel = t->rotuloComplementar->isVisible();
            t->reject();
        }};
        // The second argument becomes the text of the complementary label, and a non-empty note
        // makes that label visible.
        ChamaSelecaoPeriodo(30, "Recibos do período", false);
        QCOMPARE(nota, QString("Recibos do período"));
        QVERIFY(visivel);
    }

    void relatorioDePedidosFicaAberto()
    {
        gravar("DataPeriodoInicio", "01/02/2024");
        gravar("DataPeriodoFim", "29/02/2024");
        // With ModoTela at 26, each Visualizar click calls aoVisualizar and leaves the dialog
        // open.
        ModoTela = 26;
        TTelaPeriodo tela;
        QStringList execucoes;
        tela.aoVisualizar = [&] { execucoes << PeriodoInicio + "-" + PeriodoFim; };
        tela.show();
        // The first run uses the stored February dates.
        QTest::mouseClick(tela.botaoVisualizar, Qt::LeftButton);
        QVERIFY(tela.isVisible());
        tela.rbMes->click();
        tela.deInicio->setDate(d("01/02/2024"));
        tela.deFim->setDate(d("29/02/2024"));
        // With the month step selected, Próximo moves the whole-month February range to all of
        // March, which gives the second entry.
        QTest::mouseClick(tela.botaoProximo, Qt::LeftButton);
        QTest::mouseClick(tela.botaoVisualizar, Qt::LeftButton);
        QVERIFY(tela.isVisible());
        QCOMPARE(execucoes, (QStringList{"01.02.2024-29.02.2024", "01.03.2024-31.03.2024"}));
        // The close button keeps the report's mode; the stored dates are the last shown.
        tela.reject();
        QCOMPARE(ModoTela, 26);
        QCOMPARE(ini("DataPeriodoFim"), QString("31/03/2024"));
    }

    void aniversariantes()
    {
        gravar("VerOrcamento", "0");
        gravar("DataPeriodoInicio", "02/01/2020");
        ModoTela = -1;
        TTelaPeriodo tela;
        // ModoAniversario is applied before show; it hides the week, year and end-date controls
        // and retitles the labels.
        tela.ModoAniversario();
        tela.show();
        QVERIFY(tela.rbSemana->isHidden() && tela.rbAno->isHidden() && tela.deFim->isHidden());
        QCOMPARE(tela.lbDataInicial->text(), QString("Data Inicial do Mês de Aniversário"));
        QCOMPARE(tela.lbTitulo->text(), QString("Selecione a data e clique em Visualizar"));
        // The stored dates are not read: the month is today's.
        QCOMPARE(tela.PeriodoMostrado(), PeriodoDoTipo(TipoPasso::Mes, QDate::currentDate()));
        QTest::mouseClick(tela.botaoVisualizar, Qt::LeftButton);
        // Visualizar sets ModoTela to 0, as in the modal flow.
        QCOMPARE(ModoTela, 0);
        // Its hidden box stays ticked and is stored so.
        QCOMPARE(ini("VerOrcamento"), QString("1"));
    }

    void enterPassaAoProximoControle()
    {
        TTelaPeriodo tela;
        tela.show();
        // The window must be active before setFocus and key events can reach the date editor.
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.deInicio->setFocus();
        QTest::keyClick(tela.deInicio, Qt::Key_Return);
        // Return moves focus to the next control instead of accepting, so the dialog stays
        // visible.
        QVERIFY(!tela.deInicio->hasFocus());
        QVERIFY(tela.isVisible());
    }
};

QTEST_MAIN(TestPeriodo)
#include "tst_periodo.moc"

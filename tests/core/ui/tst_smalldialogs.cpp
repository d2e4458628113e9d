/*
 * Drives the find box, the memo editor and the record picker offscreen against a test database
 * seeded once with five ESTOQUE products and one CADASTRO row. The dialogs take their input from
 * shared parameters (DataSetPesquisa, ParametroTexto, ModoTela, ParametroInteiro), and the picker
 * writes its results back into them. Before each test, init restores those parameters, creates a
 * fresh FakePrompt for the dialogs' questions, moves the stock data set to record 1 and deletes
 * the zuv ini file, so no stored setting carries over. The stock data set is opened once and is
 * shared by every test.
 */
#include "ground/sql.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "core/ui/telalocalizar.h"
#include "core/ui/telamemo.h"
#include "core/ui/telaselecionatabela.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbmemo.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

// The memo editor, the find box and the record picker, driven offscreen.
class TestSmallDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Stock data set opened in initTestCase, ordered by IDESTOQUE, so its record numbers 1 to 5
    // follow the insertion order of the products.
    std::unique_ptr<DataSet> m_estoque;
    // Recreated for each test, so each test sees only its own prompts and queued answers.
    std::unique_ptr<FakePrompt> m_prompt;

    QString conexao() { return m_db->connection().connectionName(); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        // Mixed case and accents are deliberate: record 1 "Cartão de visita", 2 "BANNER lona", 3
        // "Adesivo CARTÃO", 4 "cartaz A3", 5 "Banner pequeno"; the find rows depend on this order.
        const QStringList produtos{"Cartão de visita", "BANNER lona", "Adesivo CARTÃO", "cartaz A3", "Banner pequeno"};
        for (int i = 0; i < produtos.size(); ++i)
            Sql::exec(m_db->connection(), "INSERT INTO ESTOQUE (IDESTOQUE, DESCRICAOPRODUTO) VALUES (?, ?)",
                      {i + 1, produtos[i]});
        Sql::exec(m_db->connection(), "INSERT INTO CADASTRO (IDCADASTRO, NOME, OBSERVACOES) VALUES (1, 'Ana', 'Obs antiga')");
        m_estoque = std::make_unique<DataSet>("tbEstoque");
        m_estoque->setConnectionName(conexao());
        m_estoque->setSQL("SELECT IDESTOQUE, DESCRICAOPRODUTO FROM estoque ORDER BY IDESTOQUE");
        m_estoque->open();
    }
    void init()
    {
        RestaurarParametrosCompartilhados();
        m_prompt = std::make_unique<FakePrompt>();
        m_estoque->first();
        // Leaves PosLocalizar unset, so the find box opens with match-anywhere unticked unless a
        // test writes a value first.
        QFile::remove(CaminhoIni("zuv"));
    }
    void cleanup() { m_prompt.reset(); }
    void cleanupTestCase()
    {
        // The data set is released first, while the connection it was opened on still exists.
        m_estoque.reset();
        m_db.reset();
    }

    void localizarRegistro_data()
    {
        QTest::addColumn<bool>("doInicio");
        QTest::addColumn<int>("partida");
        QTest::addColumn<bool>("qualquer");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("achou");
        QTest::addColumn<int>("registro");
        // From record 1 the current record is skipped and "ban" matches the start of record 2
        // regardless of case.
        QTest::newRow("start of field, from the next record") << false << 1 << false << "ban" << true << 2;
        // Starting on record 2, "banner" skips record 2 itself and reaches record 5.
        QTest::newRow("current record is skipped") << false << 2 << false << "banner" << true << 5;
        // Match-anywhere skips record 1 and finds "CART" inside record 3.
        QTest::newRow("anywhere") << false << 1 << true << "CART" << true << 3;
        // "lona" appears only at the end of record 2, so a prefix search fails and the position
        // stays at the starting record.
        QTest::newRow("start of field only") << false << 1 << false << "lona" << false << 1;
        // Searching from the first record does not skip record 1, so "cart" finds it even though
        // the position was 4.
        QTest::newRow("from the first record") << true << 4 << false << "cart" << true << 1;
        // Only a to z fold: "ã" typed in lower case does not find "CARTÃO".
        QTest::newRow("accented letters compare as they are") << false << 1 << true << "cartão" << false << 1;
        // With the same case, "cartão" appears inside record 1.
        QTest::newRow("accented, same case") << true << 3 << true << "cartão" << true << 1;
        // Record 5 is the last, so no search follows it and the position stays at 5.
        QTest::newRow("nothing after the last record") << false << 5 << true << "a" << false << 5;
    }
    void localizarRegistro()
    {
        QFETCH(bool, doInicio);
        QFETCH(int, partida);
        QFETCH(bool, qualquer);
        QFETCH(QString, texto);
        m_estoque->setRecNo(partida);
        // On a failed search the data set stays on the record it started from, as the rows expect.
        const bool achou = LocalizarRegistro(doInicio, m_estoque.get(), "DESCRICAOPRODUTO", qualquer, texto);
        QTEST(achou, "achou");
        QTEST(m_estoque->recNo(), "registro");
    }

    void localizarClosedOrMissingDataSet()
    {
        DataSet fechado("qryFechado");
        // A closed data set and a null pointer both give false rather than a search.
        QVERIFY(!LocalizarRegistro(true, &fechado, "NOME", true, "a"));
        QVERIFY(!LocalizarRegistro(true, nullptr, "NOME", true, "a"));
    }

    void findBoxStepsThroughMatches()
    {
        // The find box reads its data set and field from these shared parameters, so they are set
        // before it is constructed.
        DataSetPesquisa = m_estoque.get();
        ParametroTexto = "DESCRICAOPRODUTO";
        TTelaLocalizar tela;
        tela.show();
        QVERIFY(!tela.cbPos->isChecked());   // nothing stored: match at the start
        // Empty text: nothing happens.
        QTest::mouseClick(tela.bbLocalizar, Qt::LeftButton);
        // An empty search text neither moves the record nor asks anything.
        QCOMPARE(m_estoque->recNo(), 1);
        QVERIFY(m_prompt->shown.isEmpty());

        QTest::keyClicks(tela.edtLoc, "banner");
        // Return searches just as the button does: from record 1, "banner" reaches 2, then a click
        // reaches 5.
        QTest::keyClick(tela.edtLoc, Qt::Key_Return);
        QCOMPARE(m_estoque->recNo(), 2);
        QTest::mouseClick(tela.bbLocalizar, Qt::LeftButton);
        QCOMPARE(m_estoque->recNo(), 5);
        // Past the last match: the question, and on Yes the box stays on that match.
        m_prompt->answers << Prompt::Yes;
        // No match follows record 5, so the question is asked; Yes keeps the last match and leaves
        // the box open.
        QTest::mouseClick(tela.bbLocalizar, Qt::LeftButton);
        QCOMPARE(m_prompt->texts(), QStringList{"Fim da pesquisa!  ( banner )\rDeseja continuar?"});
        QCOMPARE(m_estoque->recNo(), 5);
        QVERIFY(tela.isVisible());
        // "Início da tabela" starts over.
        QTest::mouseClick(tela.lbInicio, Qt::LeftButton);
        // The label moves back to record 1, so the next search finds record 2 again.
        QCOMPARE(m_estoque->recNo(), 1);
        QTest::mouseClick(tela.bbLocalizar, Qt::LeftButton);
        QCOMPARE(m_estoque->recNo(), 2);
        // No closes the box.
        tela.edtLoc->setText("inexistente");
        m_prompt->answers << Prompt::No;
        // With no match, No closes the box as rejected, the record is unchanged and the unticked
        // match-anywhere state is stored as "0".
        QTest::mouseClick(tela.bbLocalizar, Qt::LeftButton);
        QCOMPARE(m_estoque->recNo(), 2);
        QVERIFY(!tela.isVisible());
        QCOMPARE(tela.result(), int(QDialog::Rejected));
        QCOMPARE(LerIni("zuv", "Config", "PosLocalizar"), QString("0"));
    }

    void findBoxKeepsMatchAnywhereSetting_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<bool>("marcado");
        QTest::addColumn<QString>("gravado");
        // Only "1" ticks the box; the click toggles it, and Cancel stores the new state, so each
        // row writes the opposite of what it showed.
        QTest::newRow("1: ticked, untick on close") << "1" << true << "0";
        QTest::newRow("0: unticked, tick on close") << "0" << false << "1";
        QTest::newRow("other value: unticked") << "sim" << false << "1";
    }
    void findBoxKeepsMatchAnywhereSetting()
    {
        QFETCH(QString, guardado);
        GravarIni("zuv", "Config", "PosLocalizar", guardado);
        DataSetPesquisa = m_estoque.get();
        ParametroTexto = "DESCRICAOPRODUTO";
        TTelaLocalizar tela;
        tela.show();
        QTEST(tela.cbPos->isChecked(), "marcado");
        QTest::mouseClick(tela.cbPos, Qt::LeftButton);
        QTest::mouseClick(tela.CancelBtn, Qt::LeftButton);
        QVERIFY(!tela.isVisible());
        QTEST(LerIni("zuv", "Config", "PosLocalizar"), "gravado");
    }

    void memoWritesIntoTheFieldWithinItsLimit()
    {
        DataSet cadastro("tbCadastro");
        cadastro.setConnectionName(conexao());
        cadastro.setSQL("SELECT * FROM cadastro WHERE IDCADASTRO = 1");
        cadastro.open();
        DataSource fonte("dsCadastro", &cadastro);
        TTelaMemo tela;
        // The default title is checked and then replaced before the memo is bound, so the dialog
        // keeps the title its caller sets.
        QCOMPARE(tela.GroupBox->title(), QString(" Observações "));
        tela.GroupBox->setTitle(" Texto Final ");
        // Binds the memo to OBSERVACOES with a 20-character limit.
        tela.setMemoField(&fonte, "OBSERVACOES", 20);
        tela.show();
        QCOMPARE(tela.MemoField->toPlainText(), QString("Obs antiga"));
        QCOMPARE(tela.lSize->text(), QString("10 caracteres"));

        tela.MemoField->setFocus();
        tela.MemoField->moveCursor(QTextCursor::End);
        // 10 existing characters plus the first 10 typed (" e nova, b") reach the limit, and the
        // remaining keys are dropped.
        QTest::keyClicks(tela.MemoField, " e nova, bem longa");
        QCOMPARE(tela.MemoField->toPlainText(), QString("Obs antiga e nova, b"));
        QCOMPARE(tela.lSize->text(), QString("20 caracteres"));
        QCOMPARE(cadastro.state(), DataSetState::Edit);   // typing started the edit
        // Ok accepts the dialog with the text stored in the field but not posted, so the caller's
        // cancel still restores the old value.
        QTest::mouseClick(tela.botaoOk, Qt::LeftButton);
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        QCOMPARE(cadastro.fieldByName("OBSERVACOES")->asString(), QString("Obs antiga e nova, b"));
        // The caller's window decides: cancelling the record drops the text.
        cadastro.cancel();
        QCOMPARE(cadastro.fieldByName("OBSERVACOES")->asString(), QString("Obs antiga"));
    }

    void pickerAnswers_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<int>("registro");
        QTest::newRow("Ok, no quantity shown") << "ok" << 0 << 1 << 1;
        QTest::newRow("Ok with a quantity") << "quantidade" << 0 << 5 << 1;
        QTest::newRow("double click on a row") << "duplo" << 0 << 1 << 3;
        QTest::newRow("Enter") << "enter" << 0 << 1 << 1;
        QTest::newRow("Cancelar") << "cancelar" << -1 << 77 << 1;
        QTest::newRow("close box") << "fechar" << -1 << 77 << 1;
    }
    void pickerAnswers()
    {
        QFETCH(QString, acao);
        // Preset values let each row show whether the picker overwrote them: accepting sets
        // ModoTela to 0 and the quantity to the spin value, while Cancel and closing leave -1 and
        // 77.
        ModoTela = -1;
        ParametroInteiro = 77;
        DataSource fonte("dsEstoque", m_estoque.get());
        TTelaSelecionaTabela tela;
        tela.setDataSource(&fonte);
        tela.setColunas({{"DESCRICAOPRODUTO", "Produto"}});
        // The quantity and Cancel controls start hidden, and the spin box defaults to 1; only the
        // rows that need them show them.
        QVERIFY(!tela.spinQtd->isVisibleTo(&tela));
        QVERIFY(!tela.botaoCancelar->isVisibleTo(&tela));
        QCOMPARE(tela.spinQtd->value(), 1);
        if (acao == "quantidade") {
            tela.lbQtd->show();
            tela.spinQtd->show();
            tela.spinQtd->setValue(5);
        }
        if (acao == "cancelar") {
            tela.botaoCancelar->show();
            tela.botaoCancelar->setEnabled(true);
        }
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // The grid lists all five stock records, with the column title given in setColunas.
        QCOMPARE(tela.dbgRegistros->model()->rowCount(), 5);
        QCOMPARE(tela.dbgRegistros->model()->headerData(0, Qt::Horizontal).toString(), QString("Produto"));
        if (acao == "duplo") {
            // Row index 2 is record 3; it is clicked to select it before the double click accepts
            // it.
            const QRect r = tela.dbgRegistros->visualRect(tela.dbgRegistros->model()->index(2, 0));
            QTest::mouseClick(tela.dbgRegistros->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(tela.dbgRegistros->viewport(), Qt::LeftButton, {}, r.center());
        } else if (acao == "enter") {
            // Enter accepts on the current record, which is still the first.
            QTest::keyClick(&tela, Qt::Key_Return);
        } else if (acao == "cancelar") {
            QTest::mouseClick(tela.botaoCancelar, Qt::LeftButton);
        } else if (acao == "fechar") {
            tela.close();
        } else {
            QTest::mouseClick(tela.botaoOk, Qt::LeftButton);
        }
        QVERIFY(!tela.isVisible());
        QTEST(ModoTela, "modo");
        QTEST(ParametroInteiro, "quantidade");
        // Accepting a row moves the stock data set to it, while the other rows end on record 1.
        QTEST(m_estoque->recNo(), "registro");
    }
};

QTEST_MAIN(TestSmallDialogs)
#include "tst_smalldialogs.moc"

/*
 * Tests the employee register against the fixture database. It covers RegrasFuncionario's rules
 * for new records, nicknames, photo size, banks and delivery staff, the CPF validator, and
 * TTelaFuncionario's buttons, dialogs and Tab order. Before each test, init closes the payslip,
 * employee and ad hoc query datasets, empties FOLHAPAG, FUNCIONARIOS, BANCOS and EMPRESA, and
 * restarts the employee id sequence at 100. Helpers insert employees and banks with plain SQL.
 * Modal dialogs are driven by ModalScript steps, and prompts are answered from FakePrompt's queue,
 * which also records each message shown.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/util/sharedparams.h"
#include "core/ui/telaselecionatabela.h"
#include "core/util/documentos.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbimage.h"
#include "registers/folhapagamento/telafolhapagamento.h"
#include "registers/funcionario/funcionario_regras.h"
#include "registers/funcionario/telafuncionario.h"
#include "support/dmfixture.h"
#include "support/modalscript.h"
#include "support/telas.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The employee register: its rules against a real database, and the window.
class TestFuncionario : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    // This is the data module's own connection, so rows inserted here are the rows the rules and
    // the window read.
    QSqlDatabase db() { return m_amb->dm.zcFirebird(); }
    FakePrompt &prompt() { return m_amb->prompt; }
    DataSet *funcionarios() { return m_amb->dm.tbFuncionario; }

    void funcionario(int id, const QString &nome, const QString &cargo = QString(), const QString &apelido = QString())
    {
        // Rows go in by SQL, bypassing the register's rules, so each test controls every column it
        // needs.
        Sql::exec(db(), "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO, CARGO, APELIDO) VALUES (?, ?, ?, ?)",
                  {id, nome, cargo, apelido});
    }
    void banco(int id, const QString &nome, const QString &codigo, const QString &agencia)
    {
        Sql::exec(db(), "INSERT INTO BANCOS (IDBANCO, NOMEBANCO, CODIGOBANCO, AGENCIACODIGO) VALUES (?, ?, ?, ?)",
                  {id, nome, codigo, agencia});
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        dmZUV = &m_amb->dm;
        // Building the fixture must show no message; if one appears, its text is printed with the
        // failure.
        QVERIFY2(prompt().shown.isEmpty(), qPrintable(prompt().lastText()));
    }
    void init()
    {
        // qrySQL is closed too, because several tests check that the rules leave it closed.
        for (DataSet *ds : {m_amb->dm.tbFolhaPagto, funcionarios(), m_amb->dm.qrySQL})
            ds->close();
        for (const char *t : {"FOLHAPAG", "FUNCIONARIOS", "BANCOS", "EMPRESA"})
            Sql::exec(db(), QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // Restarting at 100 gives each test the same generated ids, whatever earlier tests
        // inserted.
        Sql::exec(db(), "ALTER SEQUENCE FUNCIONARIOS_IDFUNCIONARIO_GEN RESTART WITH 100");
        RestaurarParametrosCompartilhados();
        prompt().shown.clear();
        prompt().answers.clear();
    }
    void cleanupTestCase()
    {
        dmZUV = nullptr;
    }

    // ---- rules -----------------------------------------------------------------

    void novoFuncionarioNaCidadeDaEmpresa()
    {
        // The company's columns are wider than the employee's: the post must not fail.
        const QString cidade = QStringLiteral("São José dos Campos do Norte da Serra da Mantiqueira Alta");
        // The UF text is longer than the employee's column: the test expects it cut to its first
        // four characters, and the city cut to 50.
        Sql::exec(db(), "INSERT INTO EMPRESA (IDEMPRESA, CIDADE, UF) VALUES (1, ?, 'SP - São Paulo')", {cidade});
        funcionarios()->open();
        RegrasFuncionario::NovoFuncionario(*funcionarios());
        funcionarios()->fieldByName("NOMEFUNCIONARIO")->setValue("Ana Souza");
        funcionarios()->post();
        const auto linha = Sql::records(db(), "SELECT * FROM FUNCIONARIOS");
        QCOMPARE(linha.size(), 1);
        QCOMPARE(linha[0]["SITUACAO"].toString(), QStringLiteral("Ativo"));
        QCOMPARE(linha[0]["CIDADE"].toString(), cidade.left(50));
        QCOMPARE(linha[0]["UF"].toString(), QStringLiteral("SP -"));
        // The registration code defaults to the generated id.
        QCOMPARE(linha[0]["CODIGOMATRICULA"].toString(), linha[0]["IDFUNCIONARIO"].toString());
        // The company data is copied without any prompt.
        QVERIFY(prompt().shown.isEmpty());
    }

    void novoFuncionarioSemEmpresa()
    {
        funcionarios()->open();
        // Without an EMPRESA row the new record still enters insert, marked Ativo, and CIDADE
        // stays null.
        RegrasFuncionario::NovoFuncionario(*funcionarios());
        QCOMPARE(funcionarios()->state(), DataSetState::Insert);
        QCOMPARE(funcionarios()->fieldValue("SITUACAO").toString(), QStringLiteral("Ativo"));
        QVERIFY(funcionarios()->fieldByName("CIDADE")->isNull());
        funcionarios()->cancel();
    }

    void apelido_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("apelido");
        // The nickname is the first word of a compound name; a single word or an empty name gives
        // an empty nickname.
        QTest::newRow("nome composto") << "Maria da Silva" << "Maria";
        QTest::newRow("uma palavra") << "Maria" << "";
        QTest::newRow("vazio") << "" << "";
    }
    void apelido()
    {
        QFETCH(QString, nome);
        QFETCH(QString, apelido);
        // The row starts with the nickname velho, so each case shows the old value is overwritten,
        // not kept.
        funcionario(1, nome, QString(), QStringLiteral("velho"));
        funcionarios()->open();
        funcionarios()->edit();
        RegrasFuncionario::PreencherApelido(*funcionarios());
        QCOMPARE(funcionarios()->fieldValue("APELIDO").toString(), apelido);
        funcionarios()->cancel();
    }

    void cpf_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("valido");
        // Punctuation is optional. The invalid rows change one check digit, use all-equal digits,
        // have ten or twelve digits, or contain a letter.
        QTest::newRow("formatado") << "529.982.247-25" << true;
        QTest::newRow("só dígitos") << "52998224725" << true;
        QTest::newRow("dígito final 0") << "123.456.789-09" << true;
        QTest::newRow("primeiro dígito errado") << "529.982.247-35" << false;
        QTest::newRow("segundo dígito errado") << "529.982.247-24" << false;
        QTest::newRow("dígitos iguais") << "111.111.111-11" << false;
        QTest::newRow("curto") << "5299822472" << false;
        QTest::newRow("longo") << "529982247250" << false;
        QTest::newRow("letras") << "529.982.247-2A" << false;
    }
    void cpf()
    {
        QFETCH(QString, cpf);
        QFETCH(bool, valido);
        QCOMPARE(Validador(TipoDocumento::docCPF).Validar(cpf), valido);
    }

    void limiteDaFoto()
    {
        // The limit is inclusive: exactly LimiteFotoBytes is not above it, one byte more is.
        QVERIFY(!RegrasFuncionario::FotoAcimaDoLimite(RegrasFuncionario::LimiteFotoBytes));
        QVERIFY(RegrasFuncionario::FotoAcimaDoLimite(RegrasFuncionario::LimiteFotoBytes + 1));
        // The question names the limit the window tests.
        QVERIFY(RegrasFuncionario::PerguntaFotoGrande().contains(
            QStringLiteral("(%1kb)").arg(RegrasFuncionario::LimiteFotoBytes / 1024)));
    }

    void semBancos()
    {
        // With no banks the rule returns false, shows the message and leaves qrySQL closed.
        QVERIFY(!RegrasFuncionario::AbrirBancos(m_amb->dm));
        QCOMPARE(prompt().texts(), QStringList{"Não há bancos cadastrados!"});
        QVERIFY(!m_amb->dm.qrySQL->active());
    }

    void entregadores()
    {
        // Cargo matches regardless of case and a trailing space, but a longer title does not
        // match.
        funcionario(1, "Carlos Lima", "entregador", "Carlão");
        funcionario(2, "Bruno Reis", "ENTREGADOR", "Bruno");
        funcionario(3, "Dora Melo", "Entregador ", "Dora");
        funcionario(4, "Eva Prado", "Gerente", "Eva");
        funcionario(5, "Caio Dias", "Entregador de panfletos", "Caio");
        // The result lists nicknames, sorted rather than in insertion order.
        QCOMPARE(RegrasFuncionario::Entregadores(db()), (QStringList{"Bruno", "Carlão", "Dora"}));
        QVERIFY(RegrasFuncionario::EhEntregador("eNtReGaDoR"));
        QVERIFY(RegrasFuncionario::EhEntregador("Entregador "));
        QVERIFY(!RegrasFuncionario::EhEntregador("Gerente"));
    }

    // ---- window ----------------------------------------------------------------

    void enterNoNomePreencheApelido()
    {
        TTelaFuncionario tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QTest::mouseClick(tela.bbInserir, Qt::LeftButton);
        QCOMPARE(funcionarios()->state(), DataSetState::Insert);
        // Inserir swaps which of Inserir and Confirmar is enabled.
        QVERIFY(!tela.bbInserir->isEnabled());
        QVERIFY(tela.bbConfirmar->isEnabled());
        tela.dbeNomeFuncionario->setFocus();
        QTest::keyClicks(tela.dbeNomeFuncionario, "Joana Prado");
        // Return in the name commits it, fills the nickname from its first word and moves focus to
        // the nickname field.
        QTest::keyClick(tela.dbeNomeFuncionario, Qt::Key_Return);
        QCOMPARE(funcionarios()->fieldValue("NOMEFUNCIONARIO").toString(), QStringLiteral("Joana Prado"));
        QCOMPARE(funcionarios()->fieldValue("APELIDO").toString(), QStringLiteral("Joana"));
        QCOMPARE(QApplication::focusWidget(), tela.rdceApelido);
        QTest::mouseClick(tela.bbConfirmar, Qt::LeftButton);
        // Confirmar posts, and the stored nickname shows the fill reached the table.
        QCOMPARE(Sql::scalar(db(), "SELECT APELIDO FROM FUNCIONARIOS").toString(), QStringLiteral("Joana"));
        QVERIFY(tela.bbInserir->isEnabled());
        QVERIFY(!tela.bbConfirmar->isEnabled());
    }

    void cpfInvalidoAoSair()
    {
        // One employee exists, so the window opens on a record that can be edited.
        funcionario(1, "Ana Souza");
        TTelaFuncionario tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.dbeCPF->setFocus();
        QTest::keyClicks(tela.dbeCPF, "123.456.789-00");
        // Leaving the field with Tab runs the check.
        QTest::keyClick(tela.dbeCPF, Qt::Key_Tab);
        QCOMPARE(prompt().texts(), QStringList{"Este CPF não é válido!"});
        QCOMPARE(prompt().shown.first().kind, Prompt::Kind::Error);
        // Focus is polled for rather than checked once; it comes back to the CPF field with the
        // text selected for correction.
        QTRY_COMPARE(QApplication::focusWidget(), tela.dbeCPF);
        QCOMPARE(tela.dbeCPF->selectedText(), QStringLiteral("123.456.789-00"));
        // The text stays, and the record can still be confirmed.
        QTest::mouseClick(tela.bbConfirmar, Qt::LeftButton);
        // The invalid CPF is stored anyway: the check warns but does not block confirming.
        QCOMPARE(Sql::scalar(db(), "SELECT CPF FROM FUNCIONARIOS").toString(), QStringLiteral("123.456.789-00"));

        prompt().shown.clear();
        tela.dbeCPF->setFocus();
        tela.dbeCPF->selectAll();
        QTest::keyClicks(tela.dbeCPF, "529.982.247-25");
        QTest::keyClick(tela.dbeCPF, Qt::Key_Tab);
        // A valid CPF leaves the field with no prompt.
        QVERIFY(prompt().shown.isEmpty());
    }

    void escolhaDoBanco_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("escolhido") << true;
        QTest::newRow("cancelado") << false;
    }
    void escolhaDoBanco()
    {
        QFETCH(bool, ok);
        funcionario(1, "Ana Souza");
        // The starting codes differ from both banks, so each outcome is visible.
        Sql::exec(db(), "UPDATE FUNCIONARIOS SET CODIGOBANCO = '001', CODIGOAGENCIA = '1234'");
        banco(1, "Itaú", "341", "0500");
        banco(2, "Bradesco", "237", "0777");
        TTelaFuncionario tela;
        ModalScript script;
        QStringList titulos;
        // This runs on the modal picker once it opens; its title is recorded to show which table
        // was offered.
        script.steps << [&](QWidget *w) {
            auto *picker = static_cast<TTelaSelecionaTabela *>(w);
            titulos << picker->windowTitle();
            // Ordered by name: Bradesco first; the second row is Itaú.
            picker->dbgRegistros->setCurrentIndex(picker->dbgRegistros->model()->index(1, 0));
            QTest::mouseClick(ok ? picker->botaoOk : picker->botaoCancelar, Qt::LeftButton);
        };
        // This is called directly and returns once the script has closed the picker.
        tela.rdceBancoButtonClick();
        QCOMPARE(titulos, QStringList{"Bancos"});
        // Either way, the query behind the picker is closed again.
        QVERIFY(!m_amb->dm.qrySQL->active());
        // OK copies the code and agency of the chosen bank; Cancel keeps the employee's values and
        // opens no edit.
        QCOMPARE(funcionarios()->fieldValue("CODIGOBANCO").toString(), ok ? QStringLiteral("341") : QStringLiteral("001"));
        QCOMPARE(funcionarios()->fieldValue("CODIGOAGENCIA").toString(), ok ? QStringLiteral("0500") : QStringLiteral("1234"));
        QCOMPARE(funcionarios()->isEditing(), ok);
        // Only an accepted choice leaves the record editing, so only then is there an edit to
        // cancel.
        if (ok)
            funcionarios()->cancel();
    }

    void fotoGrandePergunta_data()
    {
        QTest::addColumn<int>("lado");          // square BMP: 3 bytes a pixel
        QTest::addColumn<int>("resposta");      // Prompt::Button; 0 when no question is expected
        QTest::addColumn<bool>("gravada");
        // A side of 100 gives 30000 bytes of pixels and is expected to pass with no question; a
        // side of 300 gives 270000 and triggers the question.
        QTest::newRow("pequena") << 100 << 0 << true;
        QTest::newRow("grande, Sim") << 300 << int(Prompt::Yes) << true;
        QTest::newRow("grande, Não") << 300 << int(Prompt::No) << false;
    }
    void fotoGrandePergunta()
    {
        QFETCH(int, lado);
        QFETCH(int, resposta);
        QFETCH(bool, gravada);
        funcionario(1, "Ana Souza");
        QImage img(lado, lado, QImage::Format_RGB888);
        img.fill(Qt::darkCyan);
        const QString arquivo = m_amb->t.folder() + QStringLiteral("foto.bmp");
        QVERIFY(img.save(arquivo, "BMP"));

        TTelaFuncionario tela;
        // An answer is queued only when a question is expected.
        if (resposta)
            prompt().answers << Prompt::Button(resposta);
        tela.InserirFoto(arquivo);
        // A large photo shows exactly one prompt; a small one shows none.
        QCOMPARE(prompt().shown.size(), resposta ? 1 : 0);
        if (resposta) {
            QCOMPARE(prompt().shown.first().title, QStringLiteral("TAMANHO INCORRETO"));
            QCOMPARE(prompt().shown.first().kind, Prompt::Kind::Error);
            QCOMPARE(prompt().shown.first().buttons, Prompt::Buttons(Prompt::Yes | Prompt::No));
        }
        // Yes, or a small photo, loads FOTO and leaves the record editing; No leaves FOTO null
        // with no edit open.
        QCOMPARE(funcionarios()->fieldByName("FOTO")->isNull(), !gravada);
        QCOMPARE(funcionarios()->isEditing(), gravada);
        if (gravada) {
            // Confirming writes the image bytes to the table.
            QTest::mouseClick(tela.bbConfirmar, Qt::LeftButton);
            QVERIFY(!Sql::scalar(db(), "SELECT FOTO FROM FUNCIONARIOS").toByteArray().isEmpty());
        }
    }

    void apagarFoto()
    {
        funcionario(1, "Ana Souza");
        // Any non-empty bytes will do, since only whether FOTO is null is checked.
        Sql::exec(db(), "UPDATE FUNCIONARIOS SET FOTO = ?", {QByteArray("not read")});
        TTelaFuncionario tela;
        // The answers are used in order: No for the first click, Yes for the second.
        prompt().answers << Prompt::No << Prompt::Yes;
        tela.sbApagarFotoClick();
        QVERIFY(!funcionarios()->fieldByName("FOTO")->isNull());
        tela.sbApagarFotoClick();
        // Both clicks ask the same question.
        QCOMPARE(prompt().texts(), QStringList(2, "Confirma a exclusão da foto?"));
        QVERIFY(funcionarios()->fieldByName("FOTO")->isNull());
        QTest::mouseClick(tela.bbConfirmar, Qt::LeftButton);
        // Confirmar stores NULL in FOTO.
        QVERIFY(Sql::scalar(db(), "SELECT FOTO FROM FUNCIONARIOS").isNull());
    }

    void folhaSemColaboradores()
    {
        TTelaFuncionario tela;
        ModalScript script;
        // With no employees the payslip window is never opened, so ModalScript counts none shown.
        QTest::mouseClick(tela.bbFolhaPag, Qt::LeftButton);
        QCOMPARE(script.shown, 0);
        QCOMPARE(prompt().texts(), QStringList{"Não existem colaboradores cadastrados."});
    }

    void folhaGravaOColaboradorAntes()
    {
        // Payslips never hang under an employee that a cancel could still drop.
        TTelaFuncionario tela;
        QTest::mouseClick(tela.bbInserir, Qt::LeftButton);
        funcionarios()->fieldByName("NOMEFUNCIONARIO")->setValue("Rui Costa");
        ModalScript script;
        QString aberta;
        // The payslip dialog is rejected as soon as it opens.
        script.steps << [&](QWidget *w) {
            aberta = w->objectName();
            static_cast<QDialog *>(w)->reject();
        };
        QTest::mouseClick(tela.bbFolhaPag, Qt::LeftButton);
        QCOMPARE(aberta, QStringLiteral("TelaFolhaPagamento"));
        // The new employee was posted before the dialog opened, so it is no longer in insert.
        QCOMPARE(funcionarios()->state(), DataSetState::Browse);
        QCOMPARE(Sql::scalar(db(), "SELECT NOMEFUNCIONARIO FROM FUNCIONARIOS").toString(), QStringLiteral("Rui Costa"));
        // The global window pointer is cleared once the dialog closes.
        QCOMPARE(TelaFolhaPagamento, nullptr);
        QVERIFY(prompt().shown.isEmpty());
    }

    void fecharDescartaEFechaTabelas()
    {
        funcionario(1, "Ana Souza");
        {
            // Constructing the window opens both the employee and the payslip datasets.
            TTelaFuncionario tela;
            QVERIFY(funcionarios()->active());
            QVERIFY(m_amb->dm.tbFolhaPagto->active());
            funcionarios()->edit();
            funcionarios()->fieldByName("NOMEFUNCIONARIO")->setValue("Outra");
            // Fechar discards the pending rename; leaving the block destroys the window, after
            // which both tables are closed.
            QTest::mouseClick(tela.botaoFechar, Qt::LeftButton);
        }
        QVERIFY(!funcionarios()->active());
        QVERIFY(!m_amb->dm.tbFolhaPagto->active());
        // The stored name is unchanged.
        QCOMPARE(Sql::scalar(db(), "SELECT NOMEFUNCIONARIO FROM FUNCIONARIOS").toString(), QStringLiteral("Ana Souza"));
    }

    // The window opens on the name; Tab goes as the eye reads each page (a block
    // beside a row after that row), and what is typed after a Tab lands in the
    // field that follows on screen.
    void tabulacao_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("de");   // empty: the window itself
        QTest::addColumn<QStringList>("seguintes");
        QTest::addColumn<QString>("digitado");   // typed after one real Tab; empty: nothing typed
        QTest::newRow("abas, depois o nome") << 0 << ""
            << QStringList{ "qt_tabwidget_tabbar", "dbeNomeFuncionario", "rdceApelido"} << "";
        QTest::newRow("nome, situação ao lado, documentos") << 0 << "dbeNomeFuncionario"
            << QStringList{"rdceApelido", "dbeCodigoMatricula", "QRadioButton", "QRadioButton", "QRadioButton", "dbeCPF",
                           "dbeIdentidade"}
            << "Jo";
        QTest::newRow("endereço em linha") << 0 << "dbeCEP"
            << QStringList{"dbeEndereco", "dbeEndNumero", "dbeBairro", "dbeCidade", "DBEditUF"} << "Rua A";
        QTest::newRow("UF à foto, depois a barra") << 0 << "DBEditUF"
            << QStringList{"sbInserirFoto", "sbApagarFoto", "navAnterior", "navProximo", "navExcluir", "bbConfirmar"} << "";
        // Page 1 holds the schedule, salary and bank fields; this row runs from the end of the
        // break to the bank.
        QTest::newRow("horários ao salário") << 1 << "edtmIntervaloFim"
            << QStringList{"dbeSalario", "dcbTipoSalario", "dbeDependentes", "rdceBanco"} << "1800";
        QTest::newRow("banco e conta, depois os pagamentos") << 1 << "dbeDependentes"
            << QStringList{"rdceBanco", "dbeAgencia", "dbeContaSalario", "dbeDiaPagto", "rdceObservacoes", "dbgFolhaPagto"}
            << "341";
    }
    void tabulacao()
    {
        QFETCH(int, pagina);
        QFETCH(QString, de);
        QFETCH(QStringList, seguintes);
        QFETCH(QString, digitado);
        TTelaFuncionario tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tela.dbeNomeFuncionario));
        // Insert mode lets each field take typed text; the insert is cancelled at the end.
        tela.bbInserirClick();
        // The page is switched after the insert, so the walk runs on the chosen page.
        tela.pcPaginas->setCurrentIndex(pagina);
        QWidget *inicio = de.isEmpty() ? &tela : tela.findChild<QWidget *>(de);
        QVERIFY(inicio);
        Telas::ConferirTab(inicio, seguintes, digitado);
        funcionarios()->cancel();
    }
};

QTEST_MAIN(TestFuncionario)
#include "tst_funcionario.moc"

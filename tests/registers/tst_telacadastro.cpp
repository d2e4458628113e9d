/*
 * Qt Test suite that drives the customer record window TTelaCadastro against the environment's
 * Firebird database, a SQLite lookup file and a fake postal-code server. initTestCase builds the
 * environment, lookup data and fake server once and publishes them through the globals dmZUV and
 * dmAux. init then resets the session, shared parameters, tables, CONFIG and recorded prompts
 * before every test. Each test acts through the window's click handlers or simulated keys, then
 * checks dataset state, button enablement, stored rows and the texts the fake prompt recorded.
 * Replies are queued in prompt().answers before an action that asks, and modal windows are handled
 * by ModalScript steps.
 */
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/pickdialog.h"
#include "registers/cep/buscacep.h"
#include "registers/cliente/cadastrocliente.h"
#include "registers/cliente/telacadastro.h"
#include "support/dmfixture.h"
#include "support/fakecepserver.h"
#include "support/modalscript.h"
#include "support/telas.h"

#include <QAction>
#include <QApplication>
#include "platform/dbwidgets/dbdateedit.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The customer record window against a real database: codes, the
// confirmation checks, the pickers, the modes and the postal-code lookup.
class TestTelaCadastro : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;
    // Auxiliary data module over auxiliar.db, also published through the global dmAux while the
    // tests run.
    std::unique_ptr<TdmAux> m_aux;
    // Fake postal-code server: tests register canned replies with answer() and count calls in
    // requests.
    std::unique_ptr<FakeCepServer> m_cep;

    // Every sql/valor helper runs on this connection of the environment's data module.
    QSqlDatabase db() { return m_amb->dm.zcFirebird(); }
    // Runs a statement with positional bind values and discards any result.
    void sql(const QString &s, const QVariantList &v = {}) { Sql::exec(db(), s, v); }
    // Returns a single value, such as a COUNT(*) or one column of one row.
    QVariant valor(const QString &s, const QVariantList &v = {}) { return Sql::scalar(db(), s, v); }
    // The dataset the window edits: tests read its state and fields directly instead of going
    // through widgets.
    DataSet *cadastro() { return m_amb->dm.tbCadastro; }
    FakePrompt &prompt() { return m_amb->prompt; }
    void config(const QString &sets)
    {
        // The SET clause is appended with no WHERE, so every CONFIG row takes the new values.
        sql("UPDATE CONFIG SET " + sets);
        // Refreshed so code that reads settings through tbConfig sees the change made behind its
        // back.
        m_amb->dm.tbConfig->refresh();
    }
    // A customer made current as the main window does it.
    void abrirCliente(int id, const QString &extra = QString())
    {
        // With extra as "COL=value", section('=', 0, 0) gives the column and section('=', 1) the
        // bound value, all text after the first '='. Example: "DIVULGACAO=Jornal" gives columns
        // (IDCADASTRO, NOME, TIPOPESSOA, DIVULGACAO), values (?, 'ANA SOUZA', 'FÍSICA', ?) and
        // binds {id, "Jornal"}. "DIVULGACAO=" still adds the column and binds an empty string.
        // Empty extra inserts three columns and binds only the id.
        sql("INSERT INTO CADASTRO (IDCADASTRO, NOME, TIPOPESSOA" + QString(extra.isEmpty() ? "" : ", ") +
                extra.section('=', 0, 0) + ") VALUES (?, 'ANA SOUZA', 'FÍSICA'" + (extra.isEmpty() ? "" : ", ?") + ")",
            extra.isEmpty() ? QVariantList{id} : QVariantList{id, extra.section('=', 1)});
        // Reopens the customer panel on the new id so the window built afterwards finds it
        // current.
        PainelClientes::AbrirCadastroCliente(id);
    }
    // Reads a field of the current customer as text; an unset field compares equal to an empty
    // QString.
    QString campo(const char *nome) { return cadastro()->fieldByName(nome)->asString(); }

private slots:
    // Runs once before all tests: objects built here outlive every test function.
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        // Published before anything that reaches the data module through the global.
        dmZUV = &m_amb->dm;
        // The lookup lists from the shipped seed.
        QProcess p;
        // -bail stops sqlite3 at the first failing statement, and .read loads the seed script into
        // auxiliar.db in the environment's folder.
        p.start("sqlite3", {"-bail", m_amb->t.folder() + "auxiliar.db",
                            QString(".read '%1'").arg(QFINDTESTDATA("../../data/auxiliar.sql"))});
        // Waits up to 30 seconds, then requires exit code 0 so a broken seed fails here rather
        // than inside a picker test.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        // Created only after auxiliar.db exists, since DataModuleCreate opens it.
        m_aux = std::make_unique<TdmAux>();
        m_aux->DataModuleCreate();
        dmAux = m_aux.get();
        m_cep = std::make_unique<FakeCepServer>();
        // The lookup time limit is set once for the whole suite.
        BuscaCEP::TempoLimite = 3000;
        // Service entries 1 to 4 all point at the fake server, so a lookup reaches it whichever
        // service is used.
        for (int i = 1; i <= 4; ++i)
            GravarIni("zuv", "CEP", "Servico" + QString::number(i), m_cep->base());
    }
    void init()
    {
        LimparSessao();
        RestaurarParametrosCompartilhados();
        // Cleared so a callable set by one test cannot be seen by the next; tests that need one
        // set it themselves.
        TTelaCadastro::AbrirPedidos = {};
        // A test that failed mid-edit can leave the dataset in Edit or Insert, which is cancelled
        // before the rows are deleted.
        if (cadastro()->isEditing())
            cadastro()->cancel();
        sql("DELETE FROM CADASTRO");
        sql("DELETE FROM USERS");
        sql("DELETE FROM LOGS");
        // Baseline: manual codes, on-line lookup and automatic address filling on, logging on,
        // upper-casing of names and passwords off. Tests change single settings through config().
        config("USARNUMAUTO = 'False', NUMERACAOCOD = 0, CEPONLINE = 'True', INSERIRCEPAUTO = 'True', "
               "SITECEP = 'Serviço de CEP on-line 2', USARLOG = 'True', NOMECLIENTECAIXAALTA = 'False', USARSENHAS = 'False'");
        // Id -1 matches no row after the deletes, so each test starts from an empty current
        // dataset, as emptyDataSetDoesNotEditOnTyping checks.
        PainelClientes::AbrirCadastroCliente(-1);
        // Prompts shown during setup and unused answers left by earlier tests are dropped, so each
        // test's texts() holds only its own prompts.
        prompt().shown.clear();
        prompt().answers.clear();
        m_cep->clear();
    }
    void cleanupTestCase()
    {
        // Globals are reset before the objects behind them are destroyed, so nothing reaches a
        // freed data module through dmAux or dmZUV.
        TTelaCadastro::AbrirPedidos = {};
        LimparSessao();
        dmAux = nullptr;
        m_aux.reset();
        dmZUV = nullptr;
        m_amb.reset();
    }

    // ---- Automatic codes ------------------------------------------------------

    void automaticCode()
    {
        // Counter at 41: the new customer takes 42, and the counter is written back at once, as
        // the check of CONFIG shows.
        config("USARNUMAUTO = 'True', NUMERACAOCOD = 41");
        TTelaCadastro tela;
        tela.NovoCliente1Click();
        QCOMPARE(cadastro()->state(), DataSetState::Insert);
        QCOMPARE(campo("CODIGO"), QString("42"));
        QCOMPARE(cadastro()->fieldByName("DATACADASTRO")->value().toDate(), QDate::currentDate());
        QCOMPARE(valor("SELECT NUMERACAOCOD FROM CONFIG").toInt(), 42);

        // Yes answers the warning. After it the dataset returns to Browse, but the stored counter
        // stays at 42.
        prompt().answers << Prompt::Yes;
        tela.CancelarAlteracoes1Click();
        QCOMPARE(prompt().texts(), QStringList{"Cancelando a inclusão do registro a numeração\rautomática não retornará "
                                               "para o número anterior.\r\rConfirma o cancelamento?"});
        QCOMPARE(prompt().shown.first().kind, Prompt::Kind::Warning);
        QCOMPARE(cadastro()->state(), DataSetState::Browse);
        QCOMPARE(valor("SELECT NUMERACAOCOD FROM CONFIG").toInt(), 42);

        // Another workstation took a code meanwhile: the next one is past it.
        sql("UPDATE CONFIG SET NUMERACAOCOD = 50");
        tela.NovoCliente1Click();
        QCOMPARE(campo("CODIGO"), QString("51"));
        // Cancels the second insert so the test leaves no pending record.
        prompt().answers << Prompt::Yes;
        tela.CancelarAlteracoes1Click();
    }

    // Tab from the name goes on to the document: typed digits are not lost on the radio group.
    void tabulacaoSegueATela()
    {
        TTelaCadastro tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.NovoCliente1Click();
        // The left block first: date, code, its button, the person type; then the name and what follows it.
        const QStringList cadeia = Telas::CadeiaTab(tela.ddataCadastro, 6);
        QCOMPARE(cadeia, QStringList({"dcampoCodigo", "QRadioButton", "QRadioButton", "dcampoNomeCliente",
                                      "dbeCPFCNPJ", "dbeContato"}));
        tela.dcampoNomeCliente->setFocus();
        // A real Tab key event, so the window's own key handling runs and not only the focus
        // chain.
        QTest::keyClick(tela.dcampoNomeCliente, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tela.dbeCPFCNPJ));
        // Typed into whatever holds focus: if Tab had landed elsewhere, the digits would go there
        // and the next check would fail.
        QTest::keyClicks(QApplication::focusWidget(), "123");
        QCOMPARE(tela.dbeCPFCNPJ->text(), QString("123"));
        prompt().answers << Prompt::Yes;
        tela.CancelarAlteracoes1Click();
    }

    void manualCode()
    {
        config("USARNUMAUTO = 'False', NUMERACAOCOD = 7");
        TTelaCadastro tela;
        tela.NovoCliente1Click();
        // With automatic codes off the code stays empty, and the counter at 7 is not touched.
        QCOMPARE(campo("CODIGO"), QString());
        QCOMPARE(valor("SELECT NUMERACAOCOD FROM CONFIG").toInt(), 7);
        // No keeps the insert open. The second cancel with Yes clears it so the window can be
        // destroyed cleanly.
        prompt().answers << Prompt::No;
        tela.CancelarAlteracoes1Click();
        QCOMPARE(cadastro()->state(), DataSetState::Insert);   // "No" keeps the new customer
        prompt().answers << Prompt::Yes;
        tela.CancelarAlteracoes1Click();
    }

    // ---- Confirmation ---------------------------------------------------------

    void confirmChecks_data()
    {
        QTest::addColumn<QVariant>("rua");
        QTest::addColumn<QString>("cobranca");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mensagem");   // empty: posted
        QTest::newRow("street without billing") << QVariant("Rua A") << "" << "" << "Informe o Endereço de Cobrança ou utilize o mesmo endereço do cliente!";
        QTest::newRow("no street, no billing") << QVariant() << "" << "" << "";
        QTest::newRow("billing given") << QVariant("Rua A") << "Rua B" << "" << "";
        QTest::newRow("billing first, then e-mail") << QVariant("Rua A") << "" << "x@.y" << "Informe o Endereço de Cobrança ou utilize o mesmo endereço do cliente!";
        QTest::newRow("bad e-mail") << QVariant() << "" << "x@.y" << "E-mail do cliente INCORRETO!\r\rDúvidas: contate o Suporte.";
        QTest::newRow("two at signs") << QVariant() << "" << "a@b@c.com" << "E-mail do cliente INCORRETO!\r\rDúvidas: contate o Suporte.";
        QTest::newRow("good e-mail") << QVariant() << "" << "ana@loja.com.br" << "";
    }
    void confirmChecks()
    {
        QFETCH(QVariant, rua);
        QFETCH(QString, cobranca);
        QFETCH(QString, email);
        QFETCH(QString, mensagem);
        TTelaCadastro tela;
        tela.NovoCliente1Click();
        cadastro()->fieldByName("NOME")->setValue("ANA SOUZA");
        cadastro()->fieldByName("ENDERECO")->setValue(rua);
        cadastro()->fieldByName("ENDERECOCOBRANCA")->setValue(cobranca);
        cadastro()->fieldByName("EMAIL")->setValue(email);
        tela.ConfirmarAlteracoes1Click();
        // Counted after confirming: 1 means the record was posted, 0 means it was refused.
        const int gravados = valor("SELECT COUNT(*) FROM CADASTRO").toInt();
        // Without an expected message the post must succeed silently: one row stored, Browse
        // state, and delete enabled.
        if (mensagem.isEmpty()) {
            QVERIFY2(prompt().shown.isEmpty(), qPrintable(prompt().lastText()));
            QCOMPARE(gravados, 1);
            QCOMPARE(cadastro()->state(), DataSetState::Browse);
            QVERIFY(tela.bbExcluir->isEnabled());
        } else {
            // Exactly one prompt, with that text. Nothing is stored and the record stays in
            // Insert, so it is then cancelled with Yes.
            QCOMPARE(prompt().texts(), QStringList{mensagem});
            QCOMPARE(gravados, 0);
            QCOMPARE(cadastro()->state(), DataSetState::Insert);
            prompt().answers << Prompt::Yes;
            tela.CancelarAlteracoes1Click();
        }
    }

    void sameAddressThenConfirm()
    {
        abrirCliente(5);
        TTelaCadastro tela;
        cadastro()->edit();
        const QStringList origem = {"CEP", "ENDERECO", "ENDNUMERO", "ENDCOMPLEMENTO", "BAIRRO", "CIDADE", "UF", "PONTOREFERENCIA"};
        const QStringList valores = {"01001-000", "Praça da Sé", "10", "sala 2", "Sé", "São Paulo", "SP", "catedral"};
        for (int i = 0; i < origem.size(); ++i)
            cadastro()->fieldByName(origem[i])->setValue(valores[i]);
        // The street is set but billing is empty, so this first confirm is refused with one
        // prompt.
        tela.ConfirmarAlteracoes1Click();
        QCOMPARE(prompt().shown.size(), 1);
        // Copies each address field to its billing pair; the destino list below holds the pairs in
        // the same order as origem.
        tela.botaoMesmoEnderecoClick();
        const QStringList destino = {"CEPCOBRANCA", "ENDERECOCOBRANCA", "ENDNUMEROCOBRANCA", "ENDCOMPLEMENTOCOBRANCA",
                                     "BAIRROCOBRANCA", "CIDADECOBRANCA", "UFCOBRANCA", "PONTOREFERENCIACOBRANCA"};
        tela.ConfirmarAlteracoes1Click();
        // The count is still 1 because shown is never cleared here, so the second confirm raised
        // no new prompt.
        QCOMPARE(prompt().shown.size(), 1);
        // Reads the billing columns in destino order. Comparing them with valores proves each
        // field landed in its matching column.
        const QVariantList linha = Sql::rows(db(), "SELECT " + destino.join(", ") + " FROM CADASTRO WHERE IDCADASTRO = 5").first();
        QStringList gravado;
        for (const QVariant &v : linha)
            gravado << v.toString();
        QCOMPARE(gravado, valores);
    }

    // The remarks post the record first: through the same checks as "Confirmar".
    void remarksPostThroughChecks()
    {
        abrirCliente(6);
        TTelaCadastro tela;
        cadastro()->edit();
        cadastro()->fieldByName("EMAIL")->setValue("sem-arroba");
        // A script with no steps: shown staying 0 proves the remarks window never opened after the
        // failed post.
        ModalScript script;
        tela.dcomboObservacoesButtonClick();
        QCOMPARE(script.shown, 0);
        QCOMPARE(prompt().texts(), QStringList{"E-mail do cliente INCORRETO!\r\rDúvidas: contate o Suporte."});
        // EMAIL stays null in the database because the bad value was refused before posting.
        QVERIFY(valor("SELECT EMAIL FROM CADASTRO WHERE IDCADASTRO = 6").isNull());
        // The dataset is still in Edit after the refusal, so the test cancels it itself.
        cadastro()->cancel();
    }

    // Enter in the attendant field takes the cursor to "Confirmar", and a second
    // Enter presses it.
    void enterLevaAConfirmarEOutroConfirma()
    {
        abrirCliente(16);
        TTelaCadastro tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.dcampoNomeCliente->setFocus(Qt::TabFocusReason);
        // Typing into the name puts the dataset into Edit, which the later check confirms still
        // holds after the first Return.
        QTest::keyClicks(tela.dcampoNomeCliente, "ANA LIMA");
        tela.dcampoAtendente->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tela.dcampoAtendente, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), tela.bbConfirmar);
        QCOMPARE(cadastro()->state(), DataSetState::Edit);
        // The second Return goes to the focused Confirmar button and posts without any prompt.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(prompt().shown.isEmpty(), qPrintable(prompt().lastText()));
        QCOMPARE(cadastro()->state(), DataSetState::Browse);
        QCOMPARE(valor("SELECT NOME FROM CADASTRO WHERE IDCADASTRO = 16").toString(), QString("ANA LIMA"));
    }

    void closeRefusedWhileEditing()
    {
        abrirCliente(7);
        TTelaCadastro tela;
        tela.show();
        cadastro()->edit();
        // Closing is refused while editing: the window stays visible and asks the user to confirm
        // or cancel.
        tela.reject();
        QVERIFY(tela.isVisible());
        QCOMPARE(prompt().texts(), QStringList{"Confirme ou cancele as alterações!"});
        cadastro()->cancel();
        // After the cancel the same reject() closes the window.
        tela.reject();
        QVERIFY(!tela.isVisible());
    }

    // ---- Modes and buttons ----------------------------------------------------

    void buttonsByMode_data()
    {
        QTest::addColumn<int>("origem");
        QTest::newRow("main window") << 0;
        QTest::newRow("from an order") << 10;
    }
    void buttonsByMode()
    {
        QFETCH(int, origem);
        abrirCliente(8);
        // Set before the window is built, because enablement is checked right after construction.
        OrigemChamada = origem;
        // A no-op callable, so the orders path opens nothing if it is reached.
        TTelaCadastro::AbrirPedidos = [](const QString &) {};
        TTelaCadastro tela;
        // Only calls from an order (origin 10 in the row data) restrict the buttons.
        const bool livre = origem != 10;
        QCOMPARE(tela.bbInserir->isEnabled(), livre);
        cadastro()->edit();
        QVERIFY(tela.bbConfirmar->isEnabled() && tela.bbCancelar->isEnabled());
        // While editing, insert and delete are disabled in both modes.
        QVERIFY(!tela.bbInserir->isEnabled() && !tela.bbExcluir->isEnabled());
        tela.ConfirmarAlteracoes1Click();
        QCOMPARE(cadastro()->state(), DataSetState::Browse);
        QVERIFY(!tela.bbConfirmar->isEnabled() && !tela.bbCancelar->isEnabled());
        // After the post, delete, orders and insert follow the mode.
        QCOMPARE(tela.bbExcluir->isEnabled(), livre);
        QCOMPARE(tela.botaoPedidos->isEnabled(), livre);
        QCOMPARE(tela.bbInserir->isEnabled(), livre);
        // Printouts come from windows not present here.
        QVERIFY(!tela.botaoImprimir->isEnabled());
        QVERIFY(!tela.bbDemonstrativo->isEnabled());
    }

    void emptyDataSetDoesNotEditOnTyping()
    {
        TTelaCadastro tela;
        QVERIFY(cadastro()->isEmpty());
        // With no record, delete and the billing-address button stay disabled.
        QVERIFY(!tela.bbExcluir->isEnabled() && !tela.botaoEnderecoCobranca->isEnabled());
        tela.show();
        tela.dcampoNomeCliente->setFocus();
        // A key typed into the name field of an empty dataset must not start an edit.
        QTest::keyClicks(tela.dcampoNomeCliente, "X");
        QCOMPARE(cadastro()->state(), DataSetState::Browse);
    }

    void ordersButtonCaption()
    {
        abrirCliente(9);
        QString legenda;
        // Captures the caption passed to AbrirPedidos in place of opening the orders window.
        TTelaCadastro::AbrirPedidos = [&](const QString &l) { legenda = l; };
        TTelaCadastro tela;
        cadastro()->edit();
        cadastro()->fieldByName("NOME")->setValue("José Érico");
        // The pending edit is posted first (Browse), and the caption holds the name upper-cased
        // with its accents and two spaces after the colon.
        tela.botaoPedidosClick();
        QCOMPARE(cadastro()->state(), DataSetState::Browse);
        QCOMPARE(legenda, QString("Cadastro de Pedidos:  JOSÉ ÉRICO"));
    }

    void birthDateCaption()
    {
        abrirCliente(10);
        TTelaCadastro tela;
        QCOMPARE(tela.lbDataNascimento->text(), QString("Data Nascimento"));
        // The second radio button sets TIPOPESSOA to JURÍDICA and relabels the date. The click
        // leaves an edit, which is cancelled below.
        tela.mdbrgSituacao->buttons().at(1)->click();
        QCOMPARE(campo("TIPOPESSOA"), QString("JURÍDICA"));
        QCOMPARE(tela.lbDataNascimento->text(), QString("Início Atividades"));
        cadastro()->cancel();
    }

    // ---- Opening from the main window ---------------------------------------------

    void newCustomerFromSearch_data()
    {
        // Index into the main window's search-column combo.
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("preenchido");   // field that takes the text; empty: none
        QTest::newRow("NOME") << 0 << "NOME";
        // Searching by mobile phone fills no field of the new customer.
        QTest::newRow("CELULAR") << 1 << "";
        QTest::newRow("TELEFONE") << 2 << "TELEFONE";
        QTest::newRow("CODIGO") << 3 << "CODIGO";
    }
    void newCustomerFromSearch()
    {
        QFETCH(int, campo);
        QFETCH(QString, preenchido);
        TTelaPrincipal principal;
        principal.painelClientes->comboCampoPesquisa->setCurrentIndex(campo);
        principal.painelClientes->campoPesquisa->setText("4321");
        QStringList valores;
        bool inserindo = false;
        QString selecionado, digitado;
        ModalScript script;
        // Runs when the record window is shown modally. It records the insert state and the four
        // fields, then types into the name if it holds focus.
        script.steps << [&](QWidget *w) {
            QVERIFY(qobject_cast<TTelaCadastro *>(w));
            inserindo = cadastro()->state() == DataSetState::Insert;
            for (const char *c : {"NOME", "CELULAR", "TELEFONE", "CODIGO"})
                valores << cadastro()->fieldByName(c)->asString();
            // The cursor in the name, what the search filled in selected: typing replaces it.
            auto *nome = static_cast<TTelaCadastro *>(w)->dcampoNomeCliente;
            // If the window never activates or focus is elsewhere, selecionado and digitado stay
            // empty and the checks after the trigger fail.
            if (QTest::qWaitForWindowActive(w) && QApplication::focusWidget() == nome) {
                selecionado = nome->selectedText();
                QTest::keyClicks(nome, "Zeca");
                digitado = nome->text();
            }
            // Cancels the insert with Yes and then rejects the dialog so the modal call returns.
            prompt().answers << Prompt::Yes;
            static_cast<TTelaCadastro *>(w)->CancelarAlteracoes1Click();
            static_cast<QDialog *>(w)->reject();
        };
        QVERIFY(principal.acNovoCliente->isEnabled());
        principal.acNovoCliente->trigger();
        // Exactly one modal window was shown by the action.
        QCOMPARE(script.shown, 1);
        QVERIFY(inserindo);
        const QStringList nomes = {"NOME", "CELULAR", "TELEFONE", "CODIGO"};
        for (int i = 0; i < nomes.size(); ++i)
            QCOMPARE(valores[i], nomes[i] == preenchido ? QString("4321") : QString());
        // Only a name search leaves the searched text selected. In every row typing "Zeca" must
        // leave exactly "Zeca".
        QCOMPARE(selecionado, preenchido == "NOME" ? QString("4321") : QString());
        QCOMPARE(digitado, QString("Zeca"));
        // After the modal window closes, the global TelaCadastro is null again.
        QVERIFY(!TelaCadastro);
    }

    // ---- Pickers ----------------------------------------------------------------

    void publicityChannels_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        // Short text such as "ab", or empty text, is replaced by the choice; "Jornal" keeps its
        // text, and the choice is appended after a comma and space.
        QTest::newRow("short text is replaced") << "ab" << "%1";
        QTest::newRow("empty") << "" << "%1";
        QTest::newRow("longer text accumulates") << "Jornal" << "Jornal, %1";
    }
    void publicityChannels()
    {
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        // Stores the starting DIVULGACAO, even an empty one, through abrirCliente's "COL=value"
        // form.
        abrirCliente(11, "DIVULGACAO=" + antes);
        TTelaCadastro tela;
        QString escolhido;
        QStringList oferecidos;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *p = qobject_cast<TPickDialog *>(w);
            QVERIFY(p);
            QCOMPARE(p->windowTitle(), QString("Divulgação / Indicação"));
            oferecidos = p->items();
            // Row 1 is the second item, which is why at least two items are required below.
            p->lbItens->setCurrentRow(1);
            escolhido = p->lbItens->currentItem()->text();
            p->accept();
        };
        tela.dcomboDivulgacaoButtonClick();
        QVERIFY(oferecidos.size() > 1);
        QStringList lista;
        // The offered items must equal the divulga table of the lookup file, in the same order.
        for (const QVariantList &l : Sql::rows(m_aux->zcSQLite(), "SELECT FormaDivulgacao FROM divulga ORDER BY FormaDivulgacao"))
            lista << l[0].toString();
        QCOMPARE(oferecidos, lista);
        // The result is cut to 40 characters. For example, "Jornal, " plus a long choice keeps
        // only its first 40 characters.
        QCOMPARE(campo("DIVULGACAO"), depois.arg(escolhido).left(40));
        // The picker leaves the record in Edit and does not post it.
        QCOMPARE(cadastro()->state(), DataSetState::Edit);
        cadastro()->cancel();
    }

    void attendantRefusals_data()
    {
        QTest::addColumn<QString>("login");   // empty: nobody logged in
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("usuarios");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("not an administrator") << "BETO" << false << true << "Somente um usuário ADMINISTRADOR pode acessar esta opção!";
        QTest::newRow("nobody logged, no users") << "" << false << false << "Não existem funcionários cadastrados!";
    }
    void attendantRefusals()
    {
        QFETCH(QString, login);
        QFETCH(bool, admin);
        QFETCH(bool, usuarios);
        QFETCH(QString, mensagem);
        // Users are inserted only for rows that expect some to exist.
        if (usuarios)
            sql("INSERT INTO USERS (USERID, LOGINNAME) VALUES (1, 'CAIO')");
        // The session is replaced only when a login is given; otherwise the one cleared by init
        // stays.
        if (!login.isEmpty()) {
            Sessao s;
            s.CurrentUser = s.UserName = login;
            s.IsAdmin = admin;
            s.LevelNumber = 5;
            SubstituirSessao(s);
        }
        abrirCliente(12);
        TTelaCadastro tela;
        ModalScript script;
        tela.dcampoAtendenteButtonClick();
        // The refusal comes before any picker opens, and the record is not put into edit.
        QCOMPARE(script.shown, 0);
        QCOMPARE(prompt().texts(), QStringList{mensagem});
        QCOMPARE(cadastro()->state(), DataSetState::Browse);
    }

    void attendantPicked()
    {
        sql("INSERT INTO USERS (USERID, LOGINNAME) VALUES (1, 'CAIO')");
        // A login longer than the field, used to show truncation.
        sql("INSERT INTO USERS (USERID, LOGINNAME) VALUES (2, 'DORA_ATENDENTE_DA_TARDE_E_NOITE')");
        Sessao s;
        s.CurrentUser = "ADMIN";
        s.UserName = "Administrador";
        s.IsAdmin = true;
        s.LevelNumber = 5;
        SubstituirSessao(s);
        abrirCliente(13);
        TTelaCadastro tela;
        ModalScript script;
        script.steps << [](QWidget *w) {
            auto *p = qobject_cast<TPickDialog *>(w);
            QVERIFY(p);
            QCOMPARE(p->windowTitle(), QString("Atendente/Vendedor"));
            // Picks by text, so the test does not depend on the order of the items.
            p->lbItens->setCurrentRow(p->items().indexOf("DORA_ATENDENTE_DA_TARDE_E_NOITE"));
            p->accept();
        };
        tela.dcampoAtendenteButtonClick();
        // Cut to 20 characters: "DORA_ATENDENTE_DA_TARDE_E_NOITE" keeps its first 20,
        // "DORA_ATENDENTE_DA_TA".
        QCOMPARE(campo("ATENDENTE"), QString("DORA_ATENDENTE_DA_TA"));
        tela.ConfirmarAlteracoes1Click();
        QCOMPARE(valor("SELECT ATENDENTE FROM CADASTRO WHERE IDCADASTRO = 13").toString(), QString("DORA_ATENDENTE_DA_TA"));
        // Exactly one log row for the change. Its author is the session's UserName
        // ("Administrador"), not CurrentUser ("ADMIN").
        const auto log = Sql::rows(db(), "SELECT AUTOR, ACAO, REGISTRO, TABELA, ID FROM LOGS WHERE ACAO = 'atendente'");
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0], (QVariantList{"Administrador", "atendente", "DORA_ATENDENTE_DA_TA", "cadastro", 13}));
    }

    // ---- Deleting -----------------------------------------------------------------

    void deleteAsks()
    {
        abrirCliente(14);
        TTelaCadastro tela;
        // No keeps the row, which the count of 1 confirms.
        prompt().answers << Prompt::No;
        tela.bbExcluirClick();
        QCOMPARE(prompt().texts(), QStringList{"Confirma a exclusão do registro?"});
        QCOMPARE(valor("SELECT COUNT(*) FROM CADASTRO").toInt(), 1);
        prompt().answers << Prompt::Yes;
        tela.bbExcluirClick();
        QCOMPARE(valor("SELECT COUNT(*) FROM CADASTRO").toInt(), 0);
        // After the delete, the order and item datasets are closed, and delete is disabled on the
        // now empty set.
        QVERIFY(!m_amb->dm.tbPedido->active() && !m_amb->dm.tbItem->active());
        QVERIFY(!tela.bbExcluir->isEnabled());
    }

    // ---- Postal-code lookup from the CEP field ------------------------------------

    void enterInCep_data()
    {
        QTest::addColumn<QString>("ajustes");
        QTest::addColumn<QString>("cep");
        QTest::addColumn<QString>("rua");
        QTest::addColumn<bool>("busca");
        // A lookup needs automatic filling and on-line lookup on, a CEP that is long enough, and
        // an empty or short street. "Ru" still allows it, while "Rua" blocks it.
        QTest::newRow("all conditions") << "" << "01001000" << "" << true;
        QTest::newRow("street already typed") << "" << "01001000" << "Rua" << false;
        QTest::newRow("two characters of street") << "" << "01001000" << "Ru" << true;
        QTest::newRow("cep too short") << "" << "01" << "" << false;
        QTest::newRow("automatic off") << "INSERIRCEPAUTO = 'False'" << "01001000" << "" << false;
        QTest::newRow("on-line off") << "CEPONLINE = 'False'" << "01001000" << "" << false;
    }
    void enterInCep()
    {
        QFETCH(QString, ajustes);
        QFETCH(QString, cep);
        QFETCH(QString, rua);
        QFETCH(bool, busca);
        // Adjustments are applied before the window is built.
        if (!ajustes.isEmpty())
            config(ajustes);
        // A canned reply for that CEP path. Any request counts in requests whether or not it
        // matches.
        m_cep->answer("/v1/cep/01001000?format=xml",
                      QByteArray("<r><logradouro>Praca da Se</logradouro><bairro>Se</bairro><cidade>Sao Paulo</cidade>"
                                 "<estado>SP</estado></r>"));
        // Presets ENDERECO only for rows that give a street.
        abrirCliente(15, rua.isEmpty() ? QString() : "ENDERECO=" + rua);
        TTelaCadastro tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.dbeCEP->setFocus();
        QTest::keyClicks(tela.dbeCEP, cep);
        QTest::keyClick(tela.dbeCEP, Qt::Key_Return);
        // The lookup happens exactly once or not at all.
        QCOMPARE(m_cep->requests.size(), busca ? 1 : 0);
        if (busca) {
            // The street and state come from the reply, and focus moves on to the number field.
            QCOMPARE(campo("ENDERECO"), QString("Praca da Se"));
            QCOMPARE(campo("UF"), QString("SP"));
            QCOMPARE(QApplication::focusWidget(), tela.dbeNumeroEnd);
        } else {
            // Without a lookup the street is left as it was, but Return still moves focus off the
            // CEP field.
            QCOMPARE(campo("ENDERECO"), rua);
            QVERIFY(QApplication::focusWidget() != tela.dbeCEP);
        }
        tela.CancelarAlteracoes1Click();
    }
};

// Creates the application object and runs each private slot as a test, once per row for slots that
// have a _data function. The moc include after it is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(TestTelaCadastro)
#include "tst_telacadastro.moc"

// The company, bank, category, supplier and contract windows driven offscreen.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbimage.h"
#include "platform/dbwidgets/dbnavigator.h"
#include "platform/pickdialog.h"
#include "registers/banco/telabanco.h"
#include "registers/categoria/telacategoria.h"
#include "registers/contrato/telacontrato.h"
#include "registers/empresa/telaempresa.h"
#include "registers/fornecedor/telafornecedor.h"
#include "support/dmfixture.h"
#include "support/modalscript.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

// Qt Test runs each private slot below as one test, calling init before every test; a single
// Ambiente serves the whole suite, so each test empties and reseeds the tables it depends on
// rather than relying on earlier tests.
class TestRegistrosTelas : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> env;
    TdmZUV &dm() { return env->dm; }
    // Reads one value straight from the test database, with positional parameters, so a test can
    // check what was really written rather than what the data sets still hold in memory.
    QVariant valor(const QString &sql, const QVariantList &params = {}) { return Sql::scalar(env->db, sql, params); }
    // The picker's step: choose the entry with this text, or cancel when empty.
    static ModalScript::Step escolher(const QString &entrada, QStringList *lista = nullptr, QString *titulo = nullptr)
    {
        // The step captures its arguments by copy, including the lista and titulo pointers, so the
        // variables they point at must still exist when the picker opens and the step runs.
        return [=](QWidget *w) {
            auto *p = qobject_cast<TPickDialog *>(w);
            // If the modal window is not the picker, QVERIFY records the failure and returns from
            // this step without touching the dialog.
            QVERIFY(p);
            // The items and title are captured before any choice is made, so they are available
            // even when the step cancels.
            if (lista)
                *lista = p->items();
            if (titulo)
                *titulo = p->windowTitle();
            // An empty entry text means "cancel": the picker is dismissed and the row must stay
            // exactly as it was.
            if (entrada.isEmpty()) {
                p->botaoCancelar->click();
                return;
            }
            // Only an exact match counts, and there must be exactly one, so a missing entry or a
            // duplicate fails the test instead of picking some other line.
            const auto achados = p->lbItens->findItems(entrada, Qt::MatchExactly);
            QCOMPARE(achados.size(), 1);
            p->lbItens->setCurrentItem(achados.first());
            p->botaoOk->click();
        };
    }
    // Returns false when the window never becomes active in time; tests that send key events need
    // this, because keys go to the focus widget of the active window.
    static bool ativar(QWidget &tela)
    {
        tela.show();
        tela.activateWindow();
        return QTest::qWaitForWindowActive(&tela);
    }
    // The folder sits under ProgramFolder() and is not created here; logotipoGravadoSemAlterar
    // creates it with mkpath before writing into it.
    QString dirTemp() { return QDir(ProgramFolder()).filePath("tmp"); }

private slots:
    // The global dmZUV is pointed at the fixture's data module so that every window built in the
    // tests works on the test database; no prompt may appear while the environment is set up.
    void initTestCase()
    {
        env = std::make_unique<Ambiente>();
        dmZUV = &env->dm;
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
    }
    void cleanupTestCase()
    {
        // Passing an empty function removes any image-dialog substitute a test installed, so none
        // outlives the suite.
        TTelaEmpresa::SubstituirDialogoImagem({});
        // The global pointer is cleared before env is destroyed, so it never points at a data
        // module that no longer exists.
        dmZUV = nullptr;
        env.reset();
        LimparSessao();
    }
    void init()
    {
        // Runs before every test: the session, prompt log and queued answers are reset, and a data
        // set left in insert or edit by a failed test is cancelled so it cannot leak into the next
        // one.
        LimparSessao();
        env->prompt.shown.clear();
        env->prompt.answers.clear();
        for (DataSet *ds : dm().dataSets())
            if (ds->isEditing())
                ds->cancel();
        // Deleting zuv.ini makes stored preferences start from their defaults;
        // preferenciasDeImpressao depends on this when it expects a font size of 8.
        QFile::remove(CaminhoIni("zuv"));
    }

    // ---- main window ---------------------------------------------------------------
    void comandosAbremAsJanelas_data()
    {
        // Each row pairs a main-window command with the class name of the window it must open;
        // QTEST compares the recorded class against the "janela" column.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("janela");
        QTest::newRow("company") << "Cadastros_Empresa" << "TTelaEmpresa";
        QTest::newRow("banks") << "Cadastros_Bancos" << "TTelaBanco";
        QTest::newRow("categories") << "Cadastros_Categorias" << "TTelaCategoria";
        QTest::newRow("suppliers") << "Cadastros_Fornecedores" << "TTelaFornecedor";
        QTest::newRow("contracts") << "Cadastros_Contratos" << "TTelaContrato";
    }
    void comandosAbremAsJanelas()
    {
        QFETCH(QString, comando);
        // Passwords, the backup request and the agenda update are switched off so the command
        // opens its window with no other dialog first; the refresh makes tbConfig see the new
        // values.
        Sql::exec(env->db, "UPDATE CONFIG SET USARSENHAS = 'False', SOLICITARBACKUP = 'False', ATUALIZARAGENDA = 'False'");
        dm().tbConfig->refresh();
        TTelaPrincipal tela;
        QString aberta;
        // The script's one step records the class of the first modal window that opens and then
        // closes it, so that trigger() can return.
        ModalScript roteiro;
        roteiro.steps = {[&](QWidget *w) {
            aberta = w->metaObject()->className();
            w->close();
        }};
        QVERIFY(tela.acao(comando)->isEnabled());
        tela.acao(comando)->trigger();
        QTEST(aberta, "janela");
        // Once the window has closed, every global window pointer is null again and no supplier
        // window is left as a child of the main window.
        QVERIFY(!TelaEmpresa && !TelaBanco && !TelaCategoria && !TelaContrato);
        QVERIFY(!tela.findChild<TTelaFornecedor *>());
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
    }

    // ---- banks ---------------------------------------------------------------------
    void bancoEscolhidoNaLista()
    {
        TTelaBanco tela;
        // Building the window is enough to open tbBanco.
        QVERIFY(dm().tbBanco->active());
        QVERIFY(tela.bbInserir->isEnabled());
        // Starting an insertion disables the insert button until the row is posted or cancelled.
        tela.bbInserirClick();
        QVERIFY(!tela.bbInserir->isEnabled());
        QStringList lista;
        QString titulo;
        ModalScript roteiro;
        roteiro.steps = {escolher("341 - Itaú Unibanco", &lista, &titulo)};
        // The button opens the picker modally; the script step answers it and records its title
        // and item list.
        tela.dcomboBancoButtonClick();
        QCOMPARE(titulo, QString("Relação de bancos"));
        // There are 24 entries, and index 7 holds code 033 even though higher codes come before
        // it, so the list is not sorted by code.
        QCOMPARE(lista.size(), 24);
        QCOMPARE(lista.at(7), QString("033 - Banco Santander"));   // the list's own order
        DataSet *b = dm().tbBanco;
        QCOMPARE(b->state(), DataSetState::Insert);
        // A single choice fills three columns. The digit 7 does not appear in the entry's text, so
        // it cannot come from splitting "341 - Itaú Unibanco"; the code and name are the parts on
        // either side of " - ".
        QCOMPARE(b->fieldByName("CODIGOBANCO")->asString(), QString("341"));
        QCOMPARE(b->fieldByName("DIGITOBANCO")->asString(), QString("7"));
        QCOMPARE(b->fieldByName("NOMEBANCO")->asString(), QString("Itaú Unibanco"));
        QCOMPARE(tela.dcomboBanco->text(), QString("341"));

        // Cancelling the picker leaves the row as it was.
        roteiro.steps = {escolher(QString())};
        // A cancelled picker must leave the code and name that the earlier choice set.
        tela.dcomboBancoButtonClick();
        QCOMPARE(b->fieldByName("CODIGOBANCO")->asString(), QString("341"));
        QCOMPARE(b->fieldByName("NOMEBANCO")->asString(), QString("Itaú Unibanco"));

        // Without an agency the data module refuses the row.
        tela.DBNavigator1->clicar(DbNavigator::Post);
        // The two lines of the message are separated by \r; the row stays in Insert so the user
        // can still supply the agency.
        QCOMPARE(env->prompt.lastText(), QString("Número da Agência EM BRANCO. Favor corrigir.\rOperação cancelada!"));
        QCOMPARE(b->state(), DataSetState::Insert);
        // The insert is cancelled so no pending row reaches the next test.
        b->cancel();
    }
    void codigoDoBancoNaoAceitaDigitacao()
    {
        // The table is reduced to one bank, code 001, so the count label can be checked exactly.
        Sql::exec(env->db, "DELETE FROM BANCOS");
        Sql::exec(env->db, "INSERT INTO BANCOS (IDBANCO, CODIGOBANCO, AGENCIACODIGO, NOMEBANCO) VALUES (1, '001', '10', 'Banco do Brasil')");
        TTelaBanco tela;
        QVERIFY(ativar(tela));
        tela.dcomboBanco->setFocus();
        // Neither typed digits nor Backspace change the combo's text or start an edit: the code
        // can only come from the picker.
        QTest::keyClicks(tela.dcomboBanco, "999");
        QTest::keyClick(tela.dcomboBanco, Qt::Key_Backspace);
        QCOMPARE(tela.dcomboBanco->text(), QString("001"));
        QCOMPARE(dm().tbBanco->state(), DataSetState::Browse);
        QCOMPARE(tela.lbQuantidade->text(), QString("1"));
        tela.close();
        // Closing the window also closes tbBanco.
        QVERIFY(!dm().tbBanco->active());
    }

    // ---- company -----------------------------------------------------------------
    void ufSoPelaLista()
    {
        Sql::exec(env->db, "DELETE FROM EMPRESA");
        Sql::exec(env->db, "INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, UF) VALUES (1, 'Gráfica', 'SP')");
        // The refresh makes tbEmpresa see the row that was just inserted with SQL.
        dm().tbEmpresa->refresh();
        TTelaEmpresa tela;
        QVERIFY(ativar(tela));
        // In browse state "Alterar" is enabled and "Confirmar" is not; the two swap once an edit
        // begins.
        QVERIFY(tela.botaoAlterar->isEnabled() && !tela.botaoConfirmar->isEnabled());
        tela.dcbxUF->setFocus();
        QTest::keyClicks(tela.dcbxUF, "RJ");
        // Typed letters are ignored by the UF combo: the value stays SP and no edit starts.
        QCOMPARE(tela.dcbxUF->currentText(), QString("SP"));
        QCOMPARE(dm().tbEmpresa->state(), DataSetState::Browse);
        // Choosing from the list works.
        QTest::keyClick(tela.dcbxUF, Qt::Key_Down);
        // Down moves one entry past SP in the combo's list, which here is SE; that choice alone
        // puts the row into Edit and swaps the buttons.
        QCOMPARE(dm().tbEmpresa->fieldByName("UF")->asString(), QString("SE"));
        QVERIFY(tela.botaoConfirmar->isEnabled() && !tela.botaoAlterar->isEnabled());
        // Closing is refused until the change is confirmed or cancelled.
        QVERIFY(!tela.close());
        QCOMPARE(env->prompt.lastText(), QString("Confirme ou cancele as alterações!"));
        QVERIFY(tela.isVisible());
        tela.botaoCancelar->click();
        // Cancelling restores SP, after which the close is accepted.
        QCOMPARE(dm().tbEmpresa->fieldByName("UF")->asString(), QString("SP"));
        QVERIFY(tela.close());
    }
    // A long address or name, read to its end and left, shows its start ending
    // in "…": a click on its fifth character puts the caret there, and what is
    // typed next goes there.
    void cliqueNoCaractereMostrado_data()
    {
        // Each row gives the edit's object name, its column and a text long enough to be drawn cut
        // short.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Endereço") << "dbeEndereco" << "ENDERECO" << "Avenida Presidente Juscelino Kubitschek de Oliveira, 1502";
        QTest::newRow("Razão Social") << "dbeNomeEmpresa" << "RAZAOSOCIAL"
                                      << "Gráfica e Editora Kubitschek Comunicação Visual Ltda";
    }
    void cliqueNoCaractereMostrado()
    {
        QFETCH(QString, campo);
        QFETCH(QString, coluna);
        QFETCH(QString, texto);
        Sql::exec(env->db, "DELETE FROM EMPRESA");
        // The column name is spliced into the SQL from the data row, while the text itself is
        // bound as a parameter.
        Sql::exec(env->db, QString("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, %1) VALUES (1, 'Gráfica', ?)").arg(coluna),
                  {texto});
        dm().tbEmpresa->refresh();
        TTelaEmpresa tela;
        QVERIFY(ativar(tela));
        auto *e = tela.findChild<DbEdit *>(campo);
        QVERIFY(e);
        // Click to focus, End to scroll the caret to the end, then Tab away; the short waits let
        // the edit redraw before its shown text is read.
        QTest::mouseClick(e, Qt::LeftButton);
        QVERIFY(e->hasFocus());
        QTest::keyClick(e, Qt::Key_End);
        QTest::qWait(20);
        QTest::keyClick(e, Qt::Key_Tab);
        QVERIFY(!e->hasFocus());
        QTest::qWait(20);
        const QString mostrado = e->textoMostrado();
        // The shortened text must end in the ellipsis character U+2026.
        QVERIFY2(mostrado.endsWith(QChar(0x2026)), qPrintable(mostrado));
        // Just past the left edge of the fifth character drawn.
        const QPoint quinto(e->inicioDoTexto().x() + e->fontMetrics().horizontalAdvance(mostrado.left(4)) + 1,
                            e->height() / 2);
        // The click lands one pixel past the start of the fifth drawn character: for example, with
        // the text starting at x=4 and the first four characters 30 pixels wide, x is 35.
        QTest::mouseClick(e, Qt::LeftButton, {}, quinto);
        // Caret position 4 in the full text shows that a click on the drawn start maps onto the
        // same characters of the stored text.
        QCOMPARE(e->cursorPosition(), 4);
        QTest::keyClicks(e, "X");
        // The X lands between the fourth and fifth characters of the full value, not of the
        // shortened one.
        QCOMPARE(e->text(), texto.left(4) + "X" + texto.mid(4));
        tela.botaoCancelar->click();
        // After "Cancelar" the column holds the original text again.
        QCOMPARE(dm().tbEmpresa->fieldByName(coluna)->asString(), texto);
    }

    // The e-mail is a calculated field (the stored one is scrambled): it still takes
    // typing, in lower case, and is saved scrambled.
    void emailDigitado_data()
    {
        // The rows differ only in whether "Alterar" is clicked before typing; without it, typing
        // alone must start the edit.
        QTest::addColumn<bool>("alterarAntes");
        QTest::newRow("após Alterar") << true;
        QTest::newRow("digitando direto") << false;
    }
    void emailDigitado()
    {
        QFETCH(bool, alterarAntes);
        Sql::exec(env->db, "DELETE FROM EMPRESA");
        Sql::exec(env->db, "INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA) VALUES (1, 'Gráfica')");
        dm().tbEmpresa->refresh();
        TTelaEmpresa tela;
        QVERIFY(ativar(tela));
        if (alterarAntes) {
            tela.botaoAlterar->click();
            QCOMPARE(dm().tbEmpresa->state(), DataSetState::Edit);
        }
        tela.dbeEMail->setFocus();
        // The edit must accept typing even though it is bound to a calculated field.
        QVERIFY(!tela.dbeEMail->isReadOnly());
        QTest::keyClicks(tela.dbeEMail, "Contato@Grafica.COM.br");
        // The mixed-case input is stored lower case as it is typed.
        QCOMPARE(tela.dbeEMail->text(), QString("contato@grafica.com.br"));
        QCOMPARE(dm().tbEmpresa->state(), DataSetState::Edit);
        env->prompt.answers << Prompt::Yes;   // put the e-mail in the empty site
        tela.botaoConfirmarClick();
        QCOMPARE(dm().tbEmpresa->state(), DataSetState::Browse);
        // Answering Yes copies the e-mail into the empty HOMEPAGE column.
        QCOMPARE(valor("SELECT HOMEPAGE FROM EMPRESA").toString(), QString("contato@grafica.com.br"));
        // The stored EMAIL is not empty and differs from the plain address.
        const QString guardado = valor("SELECT EMAIL FROM EMPRESA").toString();
        QVERIFY(!guardado.isEmpty());
        QVERIFY(guardado != QString("contato@grafica.com.br"));
        // Read back from the database: the plain e-mail again.
        dm().tbEmpresa->close();
        // Closing and reopening tbEmpresa forces EmailDec to be calculated again from the stored
        // column.
        dm().tbEmpresa->open();
        QCOMPARE(dm().tbEmpresa->fieldByName("EmailDec")->asString(), QString("contato@grafica.com.br"));
        // The edit is bound to the calculated field, so it shows the plain address too.
        QCOMPARE(tela.dbeEMail->text(), QString("contato@grafica.com.br"));
    }
    void logotipoGravadoSemAlterar()
    {
        Sql::exec(env->db, "DELETE FROM EMPRESA");
        Sql::exec(env->db, "INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA) VALUES (1, 'Gráfica')");
        dm().tbEmpresa->refresh();
        // A 40×20 red image is written to tmp so the upload has a real file to read.
        QDir().mkpath(dirTemp());
        const QString arquivo = QDir(dirTemp()).filePath("logo.jpg");
        QImage imagem(40, 20, QImage::Format_RGB32);
        imagem.fill(Qt::red);
        QVERIFY(imagem.save(arquivo));
        // The lambda captures arquivo by reference, so the substitute is valid only while this
        // test runs; it is removed again at the end of the test.
        TTelaEmpresa::SubstituirDialogoImagem([&](QWidget *) { return arquivo; });
        TTelaEmpresa tela;
        // Loading a new image is written at once, without "Alterar": the state stays Browse and
        // LOGOTIPO1 holds exactly the file's bytes.
        tela.botaoNovaImagemClick();
        QCOMPARE(dm().tbEmpresa->state(), DataSetState::Browse);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(valor("SELECT LOGOTIPO1 FROM EMPRESA").toByteArray(), f.readAll());
        QVERIFY(!tela.LogotipoEmpresa->picture().isNull());

        // Removing it waits for "Confirmar".
        tela.botaoExcluirImagemClick();
        // Removing the image only starts an edit; the column keeps its value until the change is
        // confirmed.
        QCOMPARE(dm().tbEmpresa->state(), DataSetState::Edit);
        QVERIFY(!valor("SELECT LOGOTIPO1 FROM EMPRESA").isNull());
        env->prompt.answers << Prompt::No;   // the site question
        // Confirming saves the removal, so LOGOTIPO1 becomes NULL.
        tela.botaoConfirmarClick();
        QCOMPARE(dm().tbEmpresa->state(), DataSetState::Browse);
        QVERIFY(valor("SELECT LOGOTIPO1 FROM EMPRESA").isNull());

        // A file that is no picture is reported and changes nothing.
        TTelaEmpresa::SubstituirDialogoImagem([](QWidget *) { return QString("/nao/existe.jpg"); });
        env->prompt.shown.clear();
        tela.botaoNovaImagemClick();
        // The unreadable path produces exactly one prompt and leaves the column NULL.
        QCOMPARE(env->prompt.shown.size(), 1);
        QVERIFY(valor("SELECT LOGOTIPO1 FROM EMPRESA").isNull());
        // Any edit the failed load may have started is cancelled, and the substitute is removed.
        dm().tbEmpresa->cancel();
        TTelaEmpresa::SubstituirDialogoImagem({});
    }

    // ---- categories -------------------------------------------------------------------
    // The confirm button takes no focus: the open cell editor is saved all the same.
    void categoriaConfirmadaSemEnter()
    {
        Sql::exec(env->db, "DELETE FROM CATEGORIA");
        // tbCategoria is closed so the window reopens it and sees the emptied table.
        dm().tbCategoria->close();
        TTelaCategoria tela;
        QVERIFY(ativar(tela));
        // Inserting moves focus into the grid's cell editor, which is a QLineEdit.
        tela.bbInserirClick();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, "Offset");
        // The click goes to the navigator's Post button while the cell editor still holds "Offset"
        // uncommitted.
        QTest::mouseClick(tela.DBNavigator1->botao(DbNavigator::Post), Qt::LeftButton);
        QCOMPARE(dm().tbCategoria->state(), DataSetState::Browse);
        QCOMPARE(valor("SELECT CATEGORIA FROM CATEGORIA").toString(), QString("Offset"));
        tela.botaoFecharClick();
    }

    void categoriaDigitadaNaGrade()
    {
        Sql::exec(env->db, "DELETE FROM CATEGORIA");
        dm().tbCategoria->close();
        TTelaCategoria tela;
        QVERIFY(ativar(tela));
        QVERIFY(dm().tbCategoria->active());
        tela.bbInserirClick();
        // The new row is typed straight into the grid.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, "Offset");
        // Return commits the cell to the row but does not post it: the data set stays in Insert.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(dm().tbCategoria->state(), DataSetState::Insert);
        // The model is kept so the saved row can be overwritten later, the way a cell edit would
        // do it.
        QAbstractItemModel *m = tela.dgradeRegistros->model();
        // The close is refused with this message while the insert is pending, and the window stays
        // visible.
        tela.botaoFecharClick();
        QCOMPARE(env->prompt.lastText(), QString("Confirme ou cancele as alterações!"));
        QVERIFY(tela.isVisible());
        tela.DBNavigator1->clicar(DbNavigator::Post);
        QCOMPARE(valor("SELECT CATEGORIA FROM CATEGORIA").toString(), QString("Offset"));

        // Typing over a saved category starts an edit, and closing is refused again.
        env->prompt.shown.clear();
        // setData on cell (0,0) succeeds and puts the saved row into Edit.
        QVERIFY(m->setData(m->index(0, 0), "Digital"));
        QCOMPARE(dm().tbCategoria->state(), DataSetState::Edit);
        tela.botaoFecharClick();
        // texts() must hold exactly one message, so the refusal was not shown twice.
        QCOMPARE(env->prompt.texts(), QStringList{"Confirme ou cancele as alterações!"});
        // After Cancel the close goes through, the dialog's result is Accepted, and the stored
        // value is still "Offset".
        tela.DBNavigator1->clicar(DbNavigator::Cancel);
        tela.botaoFecharClick();
        QVERIFY(!tela.isVisible());
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        QCOMPARE(valor("SELECT CATEGORIA FROM CATEGORIA").toString(), QString("Offset"));
    }

    // ---- suppliers --------------------------------------------------------------------
    void documentoAoSair_data()
    {
        // Each row gives what is typed, what the edit shows afterwards (which is also what gets
        // stored), and the messages expected when the edit is left.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QStringList>("mensagens");
        // Fourteen bare digits are formatted as a CNPJ and eleven as a CPF. A wrong check digit is
        // reported, any other length is checked as a CPF, and text that already has CNPJ
        // punctuation is left unchecked.
        QTest::newRow("empty") << "" << "" << QStringList{};
        QTest::newRow("cnpj digits") << "11222333000181" << "11.222.333/0001-81" << QStringList{};
        QTest::newRow("cpf punctuated") << "123.456.789-09" << "123.456.789-09" << QStringList{};
        QTest::newRow("cpf digits") << "12345678909" << "123.456.789-09" << QStringList{};
        QTest::newRow("invalid cpf") << "123.456.789-08" << "123.456.789-08" << QStringList{"CPF inválido!"};
        QTest::newRow("invalid cnpj") << "11222333000182" << "11.222.333/0001-82" << QStringList{"CNPJ inválido!"};
        QTest::newRow("short number taken as a cpf") << "12345" << "12345" << QStringList{"CPF inválido!"};
        QTest::newRow("punctuated cnpj is not checked") << "11.222.333/0001-82" << "11.222.333/0001-82" << QStringList{};
    }
    void documentoAoSair()
    {
        QFETCH(QString, digitado);
        TTelaFornecedor tela;
        QVERIFY(ativar(tela));
        tela.bbInserirClick();
        // The name is set directly on the field so that only the document differs between rows.
        dm().tbFornecedor->fieldByName("NOMEFORNECEDOR")->setValue("Papelaria Central");
        tela.dbeCPFCNPJ->setFocus();
        QTest::keyClicks(tela.dbeCPFCNPJ, digitado);
        // Leaving the edit triggers the check; qWait(0) then processes the events it queued.
        tela.dbeSite->setFocus();   // leaves the document edit
        QTest::qWait(0);
        QTEST(tela.dbeCPFCNPJ->text(), "mostrado");
        // Shown whole, not scrolled out of a narrow field.
        QVERIFY(tela.dbeCPFCNPJ->fontMetrics().horizontalAdvance(tela.dbeCPFCNPJ->text()) < tela.dbeCPFCNPJ->width() - 6);
        // The whole text must fit inside the edit's width with a 6-pixel margin.
        QTEST(env->prompt.texts(), "mensagens");
        // After a message, focus returns to the document edit with all its text selected; QTRY
        // waits because the focus comes back later.
        if (!env->prompt.shown.isEmpty()) {
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tela.dbeCPFCNPJ));
            QCOMPARE(tela.dbeCPFCNPJ->selectedText(), tela.dbeCPFCNPJ->text());
        }
        // The row is confirmed in every case, and the stored CNPJ equals the shown text, valid or
        // not.
        tela.bbConfirmarClick();
        QCOMPARE(dm().tbFornecedor->state(), DataSetState::Browse);
        QTEST(valor("SELECT CNPJ FROM FORNECEDORES WHERE IDFORNECEDOR = ?",
                    {dm().tbFornecedor->fieldByName("IDFORNECEDOR")->value()}).toString(), "mostrado");
        tela.close();
    }
    void cepAoSair()
    {
        Sql::exec(env->db, "DELETE FROM FORNECEDORES");
        Sql::exec(env->db, "INSERT INTO FORNECEDORES (IDFORNECEDOR, NOMEFORNECEDOR) VALUES (1, 'Papelaria')");
        TTelaFornecedor tela;
        QVERIFY(ativar(tela));
        // The online CEP lookup button is already enabled in browse state.
        QVERIFY(tela.bbCEPOnLine->isEnabled());
        tela.dbeCEP->setFocus();
        // Eight digits are formatted as 01001-000 in both the edit and the field, with no message.
        QTest::keyClicks(tela.dbeCEP, "01001000");
        tela.dbeEndereco->setFocus();
        QCOMPARE(tela.dbeCEP->text(), QString("01001-000"));
        QCOMPARE(dm().tbFornecedor->fieldByName("CEP")->asString(), QString("01001-000"));
        QVERIFY(env->prompt.shown.isEmpty());

        tela.dbeCEP->setFocus();
        // Selecting everything first lets the four digits replace the old value.
        tela.dbeCEP->selectAll();
        QTest::keyClicks(tela.dbeCEP, "0100");
        tela.dbeEndereco->setFocus();
        // A four-digit CEP is rejected with one message, focus goes back to the CEP edit, and the
        // text is left as typed.
        QCOMPARE(env->prompt.texts(), QStringList{"CEP inválido!"});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tela.dbeCEP));
        QCOMPARE(tela.dbeCEP->text(), QString("0100"));
        // Cancelling discards the change, so the CEP column stays NULL and reads back as an empty
        // string.
        tela.bbCancelarClick();
        QCOMPARE(valor("SELECT CEP FROM FORNECEDORES").toString(), QString());
        tela.close();
    }
    void fecharDescartaInclusao()
    {
        Sql::exec(env->db, "DELETE FROM FORNECEDORES");
        TTelaFornecedor tela;
        QVERIFY(ativar(tela));
        // Starting on the listing tab shows that "Inserir" switches to the record tab.
        tela.PageControl1->setCurrentWidget(tela.tsListagem);
        tela.bbInserir->click();
        QCOMPARE(tela.PageControl1->currentWidget(), tela.tsCadastro);
        QVERIFY(tela.bbConfirmar->isEnabled() && !tela.bbExcluir->isEnabled());
        QTest::keyClicks(tela.dbeNomeFantasia, "Papelaria");
        // Enter moves on to the next field, writing what was typed.
        QTest::keyClick(tela.dbeNomeFantasia, Qt::Key_Return);
        // Focus moves to the company-name edit, and the name field already holds the typed text.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tela.dbeRazaoSocial));
        QCOMPARE(dm().tbFornecedor->fieldByName("NOMEFORNECEDOR")->asString(), QString("Papelaria"));
        // Cancelling an insertion asks first.
        env->prompt.answers << Prompt::No;
        // Answering No to the question keeps the insertion going.
        tela.bbCancelar->click();
        QCOMPARE(env->prompt.texts(), QStringList{"Confirma o cancelamento?"});
        QCOMPARE(dm().tbFornecedor->state(), DataSetState::Insert);
        // The log is cleared so the next check sees only what the close itself shows.
        env->prompt.shown.clear();
        // Closing with an insertion pending asks nothing: the window hides, tbFornecedor closes
        // and no row is saved.
        tela.botaoFechar->click();
        QVERIFY(env->prompt.shown.isEmpty());
        QVERIFY(!tela.isVisible());
        QVERIFY(!dm().tbFornecedor->active());
        QCOMPARE(valor("SELECT COUNT(*) FROM FORNECEDORES").toInt(), 0);
    }

    // ---- contracts ---------------------------------------------------------------------
    void clausulasNumeradas()
    {
        Sql::exec(env->db, "DELETE FROM CLAUSULA");
        Sql::exec(env->db, "DELETE FROM CONTRATO");
        TTelaContrato tela;
        // Showing the window is enough here, since this test types no keys.
        tela.show();
        // No contract yet: no clause either.
        tela.bbInsereClaClick();
        // Without a contract the clause is refused with this message and tbClausula stays in
        // Browse.
        QCOMPARE(env->prompt.texts(), QStringList{"TÍTULO DO CONTRATO INEXISTENTE !\rÉ necessário cadastrar ou selecionar "
                                                  "um contrato antes de incluir as cláusulas."});
        QCOMPARE(dm().tbClausula->state(), DataSetState::Browse);
        env->prompt.shown.clear();

        // A new contract is started, and its title is set directly on the field.
        tela.bbInsereConClick();
        dm().tbContrato->fieldByName("TITULO")->setValue("Contrato de locação");
        // Each new clause starts with NUMERO n (1, 2, then 3) and is confirmed before the next one
        // begins.
        for (int n = 1; n <= 3; ++n) {
            tela.bbInsereClaClick();
            QCOMPARE(dm().tbClausula->state(), DataSetState::Insert);
            QCOMPARE(dm().tbClausula->fieldByName("NUMERO")->asInteger(), n);
            dm().tbClausula->fieldByName("TITULOITEM")->setValue(QString("Cláusula %1").arg(n));
            tela.bbConfirmaClaClick();
        }
        // The contract was saved before its first clause.
        const int id = dm().tbContrato->fieldByName("IDCONTRATO")->asInteger();
        QCOMPARE(valor("SELECT TITULO FROM CONTRATO WHERE IDCONTRATO = ?", {id}).toString(), QString("Contrato de locação"));
        // Three clauses are counted and no prompt appeared along the way.
        QCOMPARE(tela.lbQuantCla->text(), QString("3"));
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));

        // Delete clause 2: the next one is 4, not a second 3.
        QVERIFY(dm().tbClausula->locate("NUMERO", 2));
        // One Yes is queued for the deletion question.
        env->prompt.answers << Prompt::Yes;
        tela.bbExcluiClaClick();
        QCOMPARE(env->prompt.texts(), QStringList{"Confirma a exclusão do registro?"});
        tela.bbInsereClaClick();
        // With clauses 1 and 3 left, counting rows and adding one would give 3; getting 4 rules
        // that rule out.
        QCOMPARE(dm().tbClausula->fieldByName("NUMERO")->asInteger(), 4);
        tela.bbConfirmaClaClick();
        QStringList numeros;
        // The numbers are read back from the database in order, after the new clause has been
        // confirmed.
        for (const QVariantList &l : Sql::rows(env->db, "SELECT NUMERO FROM CLAUSULA WHERE IDCONTRATO = ? ORDER BY NUMERO", {id}))
            numeros << l.value(0).toString();
        QCOMPARE(numeros, (QStringList{"1", "3", "4"}));
        tela.close();
        // Closing the window closes both the contract and the clause data sets.
        QVERIFY(!dm().tbContrato->active() && !dm().tbClausula->active());
    }
    // A title typed and "Nova" clause fired with the focus still in it (as a key
    // would): the contract is saved with it and the clause begins.
    void clausulaComTituloDigitado()
    {
        Sql::exec(env->db, "DELETE FROM CLAUSULA");
        Sql::exec(env->db, "DELETE FROM CONTRATO");
        TTelaContrato tela;
        tela.show();
        // The test waits until the window is exposed so the focus and the typing reach the title
        // edit.
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.bbInsereConClick();
        tela.dbeTitulo->setFocus();
        QTest::keyClicks(tela.dbeTitulo, "Aluguel");
        // click() does not move focus, so the title edit never loses focus before the clause is
        // started.
        tela.bbInsereCla->click();
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
        QCOMPARE(dm().tbClausula->state(), DataSetState::Insert);
        const int id = dm().tbContrato->fieldByName("IDCONTRATO")->asInteger();
        // The saved title shows that the text still sitting in the edit reached the stored
        // contract.
        QCOMPARE(valor("SELECT TITULO FROM CONTRATO WHERE IDCONTRATO = ?", {id}).toString(), QString("Aluguel"));
        // The clause insert is cancelled so no pending row reaches the next test.
        dm().tbClausula->cancel();
        tela.close();
    }
    // A contract goes with its clauses; another contract's stay.
    void excluirContrato()
    {
        Sql::exec(env->db, "DELETE FROM CLAUSULA");
        Sql::exec(env->db, "DELETE FROM CONTRATO");
        // Two contracts with fixed ids: 9900 gets clauses 1 to 3 and 9901 gets one clause.
        Sql::exec(env->db, "INSERT INTO CONTRATO (IDCONTRATO, TITULO) VALUES (9900, 'Locação')");
        Sql::exec(env->db, "INSERT INTO CONTRATO (IDCONTRATO, TITULO) VALUES (9901, 'Outro')");
        for (int n = 1; n <= 3; ++n)
            Sql::exec(env->db, "INSERT INTO CLAUSULA (IDCLAUSULA, IDCONTRATO, NUMERO) VALUES (?, 9900, ?)",
                      {99000 + n, n});
        Sql::exec(env->db, "INSERT INTO CLAUSULA (IDCLAUSULA, IDCONTRATO, NUMERO) VALUES (99100, 9901, 1)");
        TTelaContrato tela;
        tela.show();
        // Moving to 9900 makes the clause count show its 3 clauses.
        QVERIFY(dm().tbContrato->locate("IDCONTRATO", 9900));
        QCOMPARE(tela.lbQuantCla->text(), QString("3"));
        // The answers are used in order: No to the first deletion question, Yes to the second.
        env->prompt.answers << Prompt::No << Prompt::Yes;
        tela.bbExcluiConClick();
        // After No, nothing has been deleted.
        QCOMPARE(valor("SELECT COUNT(*) FROM CLAUSULA WHERE IDCONTRATO = 9900").toInt(), 3);
        tela.bbExcluiConClick();
        // The same question was asked twice, once per click.
        QCOMPARE(env->prompt.texts(), QStringList(2, "Confirma a exclusão do registro?"));
        QCOMPARE(valor("SELECT COUNT(*) FROM CONTRATO WHERE IDCONTRATO = 9900").toInt(), 0);
        QCOMPARE(valor("SELECT COUNT(*) FROM CLAUSULA WHERE IDCONTRATO = 9900").toInt(), 0);
        QCOMPARE(valor("SELECT COUNT(*) FROM CLAUSULA WHERE IDCONTRATO = 9901").toInt(), 1);
        // The window shows the contract left and its clause.
        QCOMPARE(dm().tbContrato->fieldByName("IDCONTRATO")->asInteger(), 9901);
        // After the deletion the window moves to 9901 and counts its single clause.
        QCOMPARE(tela.lbQuantCla->text(), QString("1"));
        tela.close();
    }

    void preferenciasDeImpressao()
    {
        {
            // With no zuv.ini, both radio buttons start unchecked and the font size is 8; building
            // the window already writes that 8 to the file.
            TTelaContrato tela;
            QVERIFY(!tela.rbImpContratante->isChecked() && !tela.rbImpNome->isChecked());
            QCOMPARE(tela.seFonte->value(), 8);
            QCOMPARE(LerIni("zuv", "Contrato", "TamanhoFonte"), QString("8"));
            // The font size is written as soon as it changes, before the window closes.
            tela.seFonte->setValue(11);
            QCOMPARE(LerIni("zuv", "Contrato", "TamanhoFonte"), QString("11"));
            tela.cbTestemunha->setChecked(true);
            tela.close();
        }
        // The witness box is saved on close as "1"; no contracting-party key is written because no
        // radio button was chosen.
        QCOMPARE(LerIni("zuv", "Contrato", "ImprimirTestemunha"), QString("1"));
        QVERIFY(!IniFile(CaminhoIni("zuv")).valueExists("Contrato", "ImprimirContratante"));
        {
            // A new window reads the stored preferences back.
            TTelaContrato tela;
            QVERIFY(tela.cbTestemunha->isChecked());
            QCOMPARE(tela.seFonte->value(), 11);
            tela.rbImpNome->setChecked(true);
            tela.cbTestemunha->setChecked(false);
            tela.close();
        }
        // Choosing rbImpNome is stored as ImprimirContratante "0", and clearing the box stores
        // "0".
        QCOMPARE(LerIni("zuv", "Contrato", "ImprimirContratante"), QString("0"));
        QCOMPARE(LerIni("zuv", "Contrato", "ImprimirTestemunha"), QString("0"));
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
    }
    void falhaAoGravarAFonte()
    {
        // A folder where zuv.ini should be: nothing can be written.
        QVERIFY(QDir().mkpath(CaminhoIni("zuv")));
        {
            TTelaContrato tela;
            QVERIFY(env->prompt.shown.isEmpty());
            tela.seFonte->setValue(10);
            // The failed write shows exactly one message, of the error kind.
            QCOMPARE(env->prompt.texts(), QStringList{"Erro na gravação do arquivo!"});
            QCOMPARE(env->prompt.shown.first().kind, Prompt::Kind::Error);
        }
        // The folder is removed here because QFile::remove in init cannot delete a directory.
        QVERIFY(QDir(CaminhoIni("zuv")).removeRecursively());
    }
};

// QTEST_MAIN creates the application and runs the suite; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestRegistrosTelas)
#include "tst_registros_telas.moc"

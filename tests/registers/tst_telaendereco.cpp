/*
 * Drives the address editor TTelaEndereco against the fixture database and a fake CEP web service,
 * checking what it leaves in the customer data set tbCadastro. Tests bind the editor to the
 * billing columns as ligarCobranca does, show it, type through QTest and read values back with
 * campo(). init() rebuilds CADASTRO as a single customer with a home address, reopens it, turns
 * online lookup on in CONFIG and clears the prompt log and the fake server's requests, so no test
 * depends on what the previous one left. initTestCase points every configured lookup service at
 * the fake server.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "registers/cliente/painelclientes.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "registers/cep/buscacep.h"
#include "registers/cliente/telacadastro.h"
#include "registers/endereco/telaendereco.h"
#include "support/dmfixture.h"
#include "support/fakecepserver.h"
#include "support/modalscript.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// The address editor bound by its caller: leaving the CEP field, the lookup
// button, and the customer's billing address.
class TestTelaEndereco : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;
    std::unique_ptr<FakeCepServer> m_cep;

    DataSet *cadastro() { return m_amb->dm.tbCadastro; }
    // Reads the current record of the data set, unposted edits included; lookupFillsBillingOnly
    // contrasts this with a direct SQL read of the table.
    QString campo(const char *nome) { return cadastro()->fieldByName(nome)->asString(); }
    // `sets` is a raw SQL assignment list such as "CEPONLINE = 'False'"; tbConfig is refreshed so
    // an editor created afterwards sees the new values.
    void config(const QString &sets)
    {
        Sql::exec(m_amb->dm.zcFirebird(), "UPDATE CONFIG SET " + sets);
        m_amb->dm.tbConfig->refresh();
    }
    // The editor as the customer window sets it up for the billing address.
    void ligarCobranca(TTelaEndereco &e)
    {
        // Only these six fields are bound here; the complement, reference and name edits keep
        // whatever the editor sets up by itself.
        e.dsCadastro->setDataSet(cadastro());
        e.dbeCEP->setFieldName("CEPCOBRANCA");
        e.dbeEndereco->setFieldName("ENDERECOCOBRANCA");
        e.dbeNumeroEnd->setFieldName("ENDNUMEROCOBRANCA");
        e.dbeBairro->setFieldName("BAIRROCOBRANCA");
        e.dbeCidade->setFieldName("CIDADECOBRANCA");
        e.dbeUF->setFieldName("UFCOBRANCA");
    }
    void mostrar(QWidget &w)
    {
        w.show();
        // Focus changes and key clicks below only reach the edits once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        // The global is set before anything touches the data module and cleared in cleanupTestCase
        // before the fixture it points into is destroyed.
        dmZUV = &m_amb->dm;
        m_cep = std::make_unique<FakeCepServer>();
        BuscaCEP::TempoLimite = 3000;
        // Servico1 to Servico4 all point at the fake server, so whichever service SITECEP names,
        // requests land there.
        for (int i = 1; i <= 4; ++i)
            GravarIni("zuv", "CEP", "Servico" + QString::number(i), m_cep->base());
    }
    void init()
    {
        // A test that failed midway may leave the record in edit, which would otherwise clash with
        // replacing the row.
        if (cadastro()->isEditing())
            cadastro()->cancel();
        Sql::exec(m_amb->dm.zcFirebird(), "DELETE FROM CADASTRO");
        Sql::exec(m_amb->dm.zcFirebird(),
                  "INSERT INTO CADASTRO (IDCADASTRO, NOME, CEP, ENDERECO, BAIRRO, CIDADE, UF) "
                  "VALUES (1, 'ANA', '20000-000', 'Rua Velha', 'Centro', 'Niterói', 'RJ')");
        // The row was replaced under the data set, so the customer is opened again to load it.
        PainelClientes::AbrirCadastroCliente(1);
        config("CEPONLINE = 'True', INSERIRCEPAUTO = 'True', SITECEP = 'Serviço de CEP on-line 3'");
        m_amb->prompt.shown.clear();
        m_amb->prompt.answers.clear();
        m_cep->clear();
    }
    void cleanupTestCase()
    {
        if (cadastro()->isEditing())
            cadastro()->cancel();
        dmZUV = nullptr;
        m_amb.reset();
    }

    // In `gravado`, "-" means the field must stay null. For the invalid rows `gravado` is never
    // compared, because the check only runs when no message is expected. Example: "01.001-000" is
    // expected to show and be stored as "01001-000", like the plain eight digits.
    void leavingCep_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");      // in the edit afterwards
        QTest::addColumn<QString>("gravado");    // in the field; "-" unchanged (null)
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("empty") << "" << "" << "-" << "";
        QTest::newRow("eight digits") << "01001000" << "01001-000" << "01001-000" << "";
        QTest::newRow("with punctuation") << "01.001-000" << "01001-000" << "01001-000" << "";
        QTest::newRow("seven digits") << "0100100" << "0100100" << "" << "CEP inválido!";
        QTest::newRow("letters") << "0100100A" << "0100100A" << "" << "CEP inválido!";
    }
    void leavingCep()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QFETCH(QString, gravado);
        QFETCH(QString, mensagem);
        TTelaEndereco editor;
        ligarCobranca(editor);
        mostrar(editor);
        editor.dbeCEP->setFocus();
        QTest::keyClicks(editor.dbeCEP, digitado);
        // Moving focus to the address edit is what makes the CEP edit handle its exit; the short
        // wait lets that handling finish.
        editor.dbeEndereco->setFocus();
        QTest::qWait(20);
        QCOMPARE(editor.dbeCEP->text(), texto);
        if (gravado == "-")
            QVERIFY(cadastro()->fieldByName("CEPCOBRANCA")->isNull());
        else if (mensagem.isEmpty())
            QCOMPARE(campo("CEPCOBRANCA"), gravado);
        if (mensagem.isEmpty()) {
            QVERIFY(m_amb->prompt.shown.isEmpty());
        } else {
            QCOMPARE(m_amb->prompt.texts(), QStringList{mensagem});
            QCOMPARE(m_amb->prompt.shown.first().kind, Prompt::Kind::Error);
            // After an invalid CEP the focus is expected back on the CEP edit, so the user can
            // correct it.
            QCOMPARE(QApplication::focusWidget(), editor.dbeCEP);
        }
        // The home CEP keeps its seeded value whatever is typed: the editor here is bound only to
        // the billing column.
        QCOMPARE(campo("CEP"), QString("20000-000"));
    }

    void lookupButtonFollowsSetting_data()
    {
        QTest::addColumn<QString>("online");
        QTest::addColumn<bool>("ligado");
        QTest::newRow("on") << "True" << true;
        QTest::newRow("off") << "False" << false;
    }
    void lookupButtonFollowsSetting()
    {
        QFETCH(QString, online);
        QFETCH(bool, ligado);
        // The setting goes in before the editor is built, because the button's state is checked
        // straight after construction, before it is shown.
        config("CEPONLINE = '" + online + "'");
        TTelaEndereco editor;
        ligarCobranca(editor);
        QCOMPARE(editor.botaoBuscaCEP->isEnabled(), ligado);
        mostrar(editor);
        editor.dbeCEP->setFocus();
        QTest::keyClicks(editor.dbeCEP, "01001000");
        QTest::keyClick(editor.dbeCEP, Qt::Key_Return);
        // Enter never looks up here: at most it points at the button.
        QVERIFY(m_cep->requests.isEmpty());
        // The cast gives both branches of the conditional one pointer type.
        QCOMPARE(QApplication::focusWidget(), ligado ? static_cast<QWidget *>(editor.botaoBuscaCEP) : editor.dbeEndereco);
        // Typing put the record in edit; cancelling keeps it out of the next test.
        cadastro()->cancel();
    }

    void lookupFillsBillingOnly()
    {
        // The fake answers only this exact path, so the typed "01001-000" must reach it as the
        // bare digits; the single recorded request confirms one lookup.
        m_cep->answer("/webservice/clienteWebService.php?cep=01001000&formato=xml",
                      QByteArray("<endereco><cep><sucesso>1</sucesso></cep><dados><tipoLogradouro>Praça</tipoLogradouro>"
                                 "<logradouro>da Sé</logradouro><bairro>Sé</bairro><cidade>São Paulo</cidade>"
                                 "<estado>SP</estado></dados></endereco>"));
        TTelaEndereco editor;
        ligarCobranca(editor);
        mostrar(editor);
        editor.dbeCEP->setFocus();
        QTest::keyClicks(editor.dbeCEP, "01001-000");
        QTest::mouseClick(editor.botaoBuscaCEP, Qt::LeftButton);
        QCOMPARE(m_cep->requests.size(), 1);
        // The street is the place type and the name joined by a space, "Praça" and "da Sé" giving
        // "Praça da Sé".
        QCOMPARE(QStringList({campo("ENDERECOCOBRANCA"), campo("BAIRROCOBRANCA"), campo("CIDADECOBRANCA"), campo("UFCOBRANCA")}),
                 QStringList({"Praça da Sé", "Sé", "São Paulo", "SP"}));
        QCOMPARE(QStringList({campo("ENDERECO"), campo("BAIRRO"), campo("CIDADE"), campo("UF")}),
                 QStringList({"Rua Velha", "Centro", "Niterói", "RJ"}));
        QCOMPARE(QApplication::focusWidget(), editor.dbeNumeroEnd);
        // OK posts nothing: the caller confirms or cancels.
        QTest::mouseClick(editor.botaoOk, Qt::LeftButton);
        QCOMPARE(cadastro()->state(), DataSetState::Edit);
        QVERIFY(Sql::scalar(m_amb->dm.zcFirebird(), "SELECT ENDERECOCOBRANCA FROM CADASTRO").isNull());
        cadastro()->cancel();
    }

    // The customer window opens the editor on its billing fields.
    void customerBillingEditor()
    {
        // The record is put in edit first, as the customer window has it while its address editor
        // is open.
        TTelaCadastro tela;
        cadastro()->edit();
        bool conferido = false;
        ModalScript script;
        // The step receives the window the click opens and checks how the customer window set it
        // up before typing a new street.
        script.steps << [&](QWidget *w) {
            auto *e = qobject_cast<TTelaEndereco *>(w);
            QVERIFY(e);
            QVERIFY(QTest::qWaitForWindowActive(e));
            QCOMPARE(e->windowTitle(), QString("Cliente"));
            QCOMPARE(e->lbTitulo->text(), QString("Endereço para Cobrança"));
            QVERIFY(!e->painelDestinatario->isVisible());
            QVERIFY(e->dbeComplemento->isVisible() && e->lbEndComplemento->isVisible());
            QCOMPARE(e->dbeNome->fieldName(), QString());
            QCOMPARE(e->dbeComplemento->fieldName(), QString("ENDCOMPLEMENTOCOBRANCA"));
            QCOMPARE(e->dbePontoReferencia->fieldName(), QString("PONTOREFERENCIACOBRANCA"));
            e->dbeEndereco->setFocus();
            QTest::keyClicks(e->dbeEndereco, "Rua Nova");
            // Focus leaves the address edit before accept(), as leavingCep does with the CEP, so
            // the typed text is written to its field.
            e->dbeBairro->setFocus();
            conferido = true;
            e->accept();
        };
        tela.botaoEnderecoCobrancaClick();
        // A failing QVERIFY inside the step only returns from the lambda, so this flag proves the
        // step ran to its end.
        QVERIFY(conferido);
        QCOMPARE(campo("ENDERECOCOBRANCA"), QString("Rua Nova"));
        // Accepting leaves the record in edit; posting is the customer window's choice.
        QCOMPARE(cadastro()->state(), DataSetState::Edit);
        cadastro()->cancel();
    }
};

QTEST_MAIN(TestTelaEndereco)
#include "tst_telaendereco.moc"

// The postal-code lookup buttons of the company and supplier windows, against a
// fake service on 127.0.0.1.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/pickdialog.h"
#include "registers/cep/buscacep.h"
#include "registers/empresa/telaempresa.h"
#include "registers/fornecedor/telafornecedor.h"
#include "support/dmfixture.h"
#include "support/fakecepserver.h"
#include "support/modalscript.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Service 2's answer: no type element and estado instead of uf, so the street is written as given.
const QByteArray kServico2 = "<webservicecep><logradouro>Praça da Sé</logradouro><bairro>Sé</bairro>"
                             "<cidade>São Paulo</cidade><estado>SP</estado></webservicecep>";
// Service 4's answer, with the address nested inside retorno.
const QByteArray kServico4 = "<cep><retorno><logradouro>Rua Aurora</logradouro><bairro>Boa Vista</bairro>"
                             "<cidade>Recife</cidade><uf>PE</uf></retorno></cep>";

} // namespace

// Shares one Ambiente and one fake server across all tests. initTestCase registers the two answers
// once, and init only clears prompts and requests and cancels any data set left editing, so those
// answers stay available to every test.
class TestCepJanelas : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;
    std::unique_ptr<FakeCepServer> m_servidor;
    TdmZUV &dm() { return m_amb->dm; }

    // The picker's step: the entry with this text, or cancel when empty.
    static ModalScript::Step escolher(const QString &entrada, bool *visto = nullptr)
    {
        // Captures by value, so the step keeps its own copy of the entry text and flag pointer
        // after escolher returns; the flag is set whenever the picker appears, even when it is
        // cancelled.
        return [=](QWidget *w) {
            auto *p = qobject_cast<TPickDialog *>(w);
            QVERIFY(p);
            if (visto)
                *visto = true;
            if (entrada.isEmpty())
                return p->reject();
            // Exactly one list entry must match the whole text, otherwise the step fails before
            // accepting.
            const auto achados = p->lbItens->findItems(entrada, Qt::MatchExactly);
            QCOMPARE(achados.size(), 1);
            p->lbItens->setCurrentItem(achados.first());
            p->accept();
        };
    }
    // The focus checks only work on an active window, so callers verify the returned result before
    // clicking.
    static bool ativar(QWidget &tela)
    {
        tela.show();
        tela.activateWindow();
        return QTest::qWaitForWindowActive(&tela);
    }
    // Uses the hyphenated code the windows pass to the lookup; UrlServico builds the target the
    // same way the lookup does, so the registered answer matches.
    static QByteArray alvo(int servico) { return BuscaCEP::UrlServico(servico, "01001-000").toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority); }
    static QStringList endereco(DataSet *ds)
    {
        QStringList r;
        for (const char *c : {"ENDERECO", "BAIRRO", "CIDADE", "UF"})
            r << ds->fieldByName(c)->asString();
        return r;
    }
    // Writes the two switches as text, "True" or "False", as the rows of supplierEnter pass them.
    void configurar(const char *inserirAuto, const char *cepOnline)
    {
        DataSet *cfg = dm().tbConfig;
        cfg->edit();
        cfg->fieldByName("INSERIRCEPAUTO")->setValue(QString(inserirAuto));
        cfg->fieldByName("CEPONLINE")->setValue(QString(cepOnline));
        cfg->post();
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        dmZUV = &m_amb->dm;
        m_servidor = std::make_unique<FakeCepServer>();
        BuscaCEP::TempoLimite = 1500;
        for (int i = 1; i <= 4; ++i)
            GravarIni("zuv", "CEP", "Servico" + QString::number(i), m_servidor->base());
        // Only services 2 and 4 have answers; the picker rows pick one of these or cancel.
        m_servidor->answer(alvo(2), kServico2);
        m_servidor->answer(alvo(4), kServico4);
    }
    void init()
    {
        m_amb->prompt.shown.clear();
        m_amb->prompt.answers.clear();
        // Cleared so each test counts only its own requests.
        m_servidor->requests.clear();
        // Any data set a failed test left inserting or editing is cancelled, so the next window
        // starts browsing.
        for (DataSet *ds : dm().dataSets())
            if (ds->isEditing())
                ds->cancel();
    }
    void cleanupTestCase()
    {
        // m_amb is not reset here; only the global is cleared.
        dmZUV = nullptr;
    }

    // The picked service answers; the street is filled, so the number gets the focus.
    void companyLookup_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("service 2") << "CEP on-line 2" << QStringList{"Praça da Sé", "Sé", "São Paulo", "SP"};
        QTest::newRow("service 4") << "CEP on-line 4" << QStringList{"Rua Aurora", "Boa Vista", "Recife", "PE"};
        QTest::newRow("cancelled") << "" << QStringList{"Rua Velha", "Centro", "Olinda", "PE"};
    }
    void companyLookup()
    {
        QFETCH(QString, entrada);
        QFETCH(QStringList, esperado);
        // Exactly one company, with number 10 and an old address, so the cancelled row expects
        // those values and a successful lookup must change the four fields but not the number.
        Sql::exec(m_amb->db, "DELETE FROM EMPRESA");
        Sql::exec(m_amb->db, "INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, CEP, ENDERECO, ENDNUMERO, BAIRRO, CIDADE, UF) "
                             "VALUES (1, 'Gráfica', '01001-000', 'Rua Velha', '10', 'Centro', 'Olinda', 'PE')");
        DataSet *ds = dm().tbEmpresa;
        // Refresh when an earlier row already opened the data set, open it otherwise.
        ds->active() ? ds->refresh() : ds->open();
        TTelaEmpresa tela;
        QVERIFY(ativar(tela));
        QVERIFY(tela.bbCEPOnLine->isEnabled());
        ModalScript script;
        script.steps << escolher(entrada);
        tela.bbCEPOnLine->click();
        // Each click shows the picker exactly once, even when it is cancelled.
        QCOMPARE(script.shown, 1);
        QVERIFY2(m_amb->prompt.shown.isEmpty(), qPrintable(m_amb->prompt.lastText()));
        QCOMPARE(endereco(ds), esperado);
        // The lookup only fills the record: saving is still the user's "Confirmar".
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(ds->fieldByName("ENDNUMERO")->asString(), QString("10"));
        if (!entrada.isEmpty()) {
            QCOMPARE(m_servidor->requests.size(), 1);
            // Polled, because focus moves to the number field only after the click returns.
            QTRY_COMPARE(tela.focusWidget(), static_cast<QWidget *>(tela.dbeNumeroEnd));
        } else {
            QVERIFY(m_servidor->requests.isEmpty());
        }
        // Discards the filled address so the next row starts from the inserted values.
        ds->cancel();
        tela.close();
    }

    // Enter in the supplier's CEP starts the lookup only when the settings ask for it.
    void supplierEnter_data()
    {
        QTest::addColumn<QString>("inserirAuto");
        QTest::addColumn<QString>("cepOnline");
        QTest::addColumn<QString>("cep");
        QTest::addColumn<bool>("busca");
        // A lookup starts only when both switches are "True" and the code is long enough; "01" is
        // too short.
        QTest::newRow("both on") << "True" << "True" << "01001-000" << true;
        QTest::newRow("auto off") << "False" << "True" << "01001-000" << false;
        QTest::newRow("on-line off") << "True" << "False" << "01001-000" << false;
        QTest::newRow("too short") << "True" << "True" << "01" << false;
    }
    void supplierEnter()
    {
        QFETCH(QString, inserirAuto);
        QFETCH(QString, cepOnline);
        QFETCH(QString, cep);
        QFETCH(bool, busca);
        configurar(qPrintable(inserirAuto), qPrintable(cepOnline));
        TTelaFornecedor tela;
        QVERIFY(ativar(tela));
        // Starts a new supplier, whose address fields are empty.
        tela.bbInserirClick();
        dm().tbFornecedor->fieldByName("NOMEFORNECEDOR")->setValue("Papelaria Central");
        dm().tbFornecedor->fieldByName("CEP")->setValue(cep);
        // Return is sent to dbeCEP, so it needs the focus.
        tela.dbeCEP->setFocus();
        bool picker = false;
        ModalScript script;
        // If no picker appears, the step never runs and picker stays false.
        script.steps << escolher("CEP on-line 4", &picker);
        QTest::keyClick(tela.dbeCEP, Qt::Key_Return);
        QCOMPARE(picker, busca);
        if (busca) {
            QCOMPARE(endereco(dm().tbFornecedor), (QStringList{"Rua Aurora", "Boa Vista", "Recife", "PE"}));
            // The street came filled and the number is still empty: focus on the number.
            QTRY_COMPARE(tela.focusWidget(), static_cast<QWidget *>(tela.dbeNumeroEnd));
        } else {
            // Without a lookup the new supplier's address stays empty and no request reaches the
            // server.
            QCOMPARE(endereco(dm().tbFornecedor), (QStringList{"", "", "", ""}));
            QVERIFY(m_servidor->requests.isEmpty());
        }
        // The name set above lets confirming succeed in every row, which leaves the data set
        // browsing.
        tela.bbConfirmarClick();
        QCOMPARE(dm().tbFornecedor->state(), DataSetState::Browse);
        tela.close();
    }
};

QTEST_MAIN(TestCepJanelas)
#include "tst_cep_janelas.moc"

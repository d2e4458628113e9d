/*
 * Tests the per-form policy object: a PolicyForm with one component of each kind, and a
 * TSegFormPolicy owned by that form and attached to a security manager. Policies are added in code
 * or loaded from PERMISSIONS rows. Each test then runs Apply under a session installed directly by
 * SubstituirSessao and checks how the components end up. The slots cover the disable, hide,
 * read-only and custom actions, case-insensitive and alias names, forgetting destroyed components,
 * loading and removing stored rows, and registration with the manager.
 */
#include "ground/sql.h"
#include "core/security/formpolicy.h"
#include "core/security/password.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "ground/zuverror.h"
#include "support/testdb.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

// A form with one component of each kind a policy acts on.
class PolicyForm : public QWidget
{
public:
    // The tab pages are created without a parent and taken over by addTab, which puts tsFinanceiro
    // at index 1.
    PolicyForm()
    {
        setObjectName("FormTeste");
        acRelatorio = new QAction("Relatório", this);
        acRelatorio->setObjectName("acRelatorio");
        sbAcessar = new QPushButton("Acessar", this);
        sbAcessar->setObjectName("sbAcessar");
        edNome = new QLineEdit(this);
        edNome->setObjectName("edNome");
        abas = new QTabWidget(this);
        abas->setObjectName("abas");
        tsGeral = new QWidget;
        tsGeral->setObjectName("tsGeral");
        tsFinanceiro = new QWidget;
        tsFinanceiro->setObjectName("tsFinanceiro");
        abas->addTab(tsGeral, "Geral");
        abas->addTab(tsFinanceiro, "Financeiro");
        mnAcesso = new QMenu("Acesso", this);
        mnAcesso->setObjectName("mnAcesso");
    }
    QAction *acRelatorio;
    QPushButton *sbAcessar;
    QLineEdit *edNome;
    QTabWidget *abas;
    QWidget *tsGeral, *tsFinanceiro;
    QMenu *mnAcesso;
};

class TestFormPolicy : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TSegSecurityManager> m_sm;
    std::unique_ptr<PolicyForm> m_form;
    TSegFormPolicy *m_policy = nullptr;

    QSqlDatabase db() { return m_db->connection(); }

    // Installs a session without any password check. The permissions list alone decides which
    // policies the user holds.
    void logIn(const QStringList &permissions)
    {
        Sessao s;
        s.CurrentUser = s.UserName = "MARIA";
        s.LevelNumber = 5;
        s.Permissions = permissions;
        SubstituirSessao(s);
    }
    TSegPolicyItem *addPolicy(const QString &name, const QStringList &items, TSegPolicyAction action)
    {
        TSegPolicyItem *p = m_policy->Policies().Add();
        p->setPolicyName(name);
        p->setItems(items);
        p->setPolicyAction(action);
        return p;
    }
    // Items are written as UTF-8 bytes, and the action as its number.
    void store(const QString &name, const QString &items, int action, const QString &form)
    {
        Sql::exec(db(), "INSERT INTO PERMISSIONS (PERMISSION, ITEMS, ACTIONS, FORMNAME) VALUES (?, ?, ?, ?)",
                  {name, items.toUtf8(), action, form});
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        LimparSessao();
        for (const char *sql : {"DELETE FROM PERMISSIONS", "DELETE FROM USERACCESS", "DELETE FROM USERS WHERE LOGINNAME <> 'ADM'"})
            Sql::exec(db(), QString::fromLatin1(sql));
        m_sm = std::make_unique<TSegSecurityManager>(db().connectionName());
        m_form = std::make_unique<PolicyForm>();
        // The policy is a child of the form, so m_form.reset in cleanup also deletes it, before
        // the manager it is attached to is released.
        m_policy = new TSegFormPolicy(m_form.get());
        m_policy->setSecurityManager(m_sm.get());
    }
    void cleanup()
    {
        m_form.reset();
        m_sm.reset();
        LimparSessao();
    }

    // In every row "usable" equals "granted": a user holding the policy keeps the components
    // usable, and anyone else loses them.
    void actionOnComponents_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("usable");   // enabled, shown or editable
        for (bool granted : {false, true}) {
            const char *who = granted ? "with the permission" : "without the permission";
            QTest::addRow("disable, %s", who) << int(paDisable) << granted << granted;
            QTest::addRow("hide, %s", who) << int(paHide) << granted << granted;
            QTest::addRow("read-only, %s", who) << int(paReadOnly) << granted << granted;
        }
    }
    void actionOnComponents()
    {
        QFETCH(int, action);
        QFETCH(bool, granted);
        QFETCH(bool, usable);
        addPolicy("Reporting", {"acRelatorio", "sbAcessar", "edNome", "tsFinanceiro", "mnAcesso"}, TSegPolicyAction(action));
        // "reporting" in lower case holds the policy named "Reporting", since policy names are
        // matched without regard to case.
        logIn(granted ? QStringList{"reporting"} : QStringList{"Caixa"});
        m_policy->Apply();
        switch (action) {
        case paDisable:
            QCOMPARE(m_form->acRelatorio->isEnabled(), usable);
            QCOMPARE(m_form->sbAcessar->isEnabled(), usable);
            QCOMPARE(m_form->edNome->isEnabled(), usable);
            QCOMPARE(m_form->mnAcesso->menuAction()->isEnabled(), usable);
            QVERIFY(!m_form->edNome->isReadOnly());
            break;
        case paHide:
            QCOMPARE(m_form->acRelatorio->isVisible(), usable);
            QCOMPARE(m_form->sbAcessar->isHidden(), !usable);
            QCOMPARE(m_form->edNome->isHidden(), !usable);
            QCOMPARE(m_form->mnAcesso->menuAction()->isVisible(), usable);
            // A tab page loses its tab, not just its contents.
            QCOMPARE(m_form->abas->isTabVisible(1), usable);
            // Only the tab of tsFinanceiro is hidden. Hiding does not also disable the button.
            QVERIFY(m_form->abas->isTabVisible(0));
            QVERIFY(m_form->sbAcessar->isEnabled());
            break;
        case paReadOnly:
            QCOMPARE(m_form->edNome->isReadOnly(), !usable);
            // Components without the property are left alone.
            QVERIFY(m_form->sbAcessar->isEnabled());
            QVERIFY(m_form->acRelatorio->isEnabled());
            break;
        }
    }

    // The custom action hands each found component to OnCustomSecure with a secure flag. It makes
    // no call for "naoExiste", which names no component. The button stays enabled because the
    // callback here changes nothing.
    void customPolicyCallsBack()
    {
        QList<QPair<QObject *, bool>> calls;
        m_policy->OnCustomSecure = [&](TSegFormPolicy &sender, QObject *c, bool secure) {
            QCOMPARE(&sender, m_policy);
            calls << qMakePair(c, secure);
        };
        addPolicy("Reporting", {"sbAcessar", "naoExiste"}, paCustom);
        logIn({"Caixa"});
        m_policy->Apply();
        logIn({"Reporting"});
        m_policy->Apply();
        // Restricted first, then given back to the user who holds it.
        const QList<QPair<QObject *, bool>> expected{{m_form->sbAcessar, true}, {m_form->sbAcessar, true}, {m_form->sbAcessar, false}};
        QCOMPARE(calls, expected);
        QVERIFY(m_form->sbAcessar->isEnabled());
    }

    // With no session, Apply leaves every component as designed, including the one the form itself
    // disabled.
    void nobodyLoggedInKeepsTheDesignedState()
    {
        m_form->sbAcessar->setEnabled(false);   // as designed
        addPolicy("Reporting", {"acRelatorio", "sbAcessar"}, paDisable);
        addPolicy("Ocultos", {"edNome"}, paHide);
        m_policy->Apply();
        QVERIFY(m_form->acRelatorio->isEnabled());
        QVERIFY(!m_form->sbAcessar->isEnabled());
        QVERIFY(!m_form->edNome->isHidden());
    }

    // A component named in two policies stays usable if the user holds either of them. acRelatorio
    // is named only in Caixa, so it follows that policy alone.
    void oneHeldPolicyOfTwoGivesTheComponentBack()
    {
        addPolicy("Reporting", {"sbAcessar"}, paDisable);
        addPolicy("Caixa", {"sbAcessar", "acRelatorio"}, paDisable);
        logIn({"Caixa"});
        m_policy->Apply();
        QVERIFY(m_form->sbAcessar->isEnabled());
        QVERIFY(m_form->acRelatorio->isEnabled());
        logIn({"Reporting"});
        m_policy->Apply();
        QVERIFY(m_form->sbAcessar->isEnabled());
        QVERIFY(!m_form->acRelatorio->isEnabled());
    }

    void componentsFoundByAnyStoredName()
    {
        // Stored names are matched without regard to letter case, and a second
        // name can stand for the same component.
        auto *menuItem = new QAction("Relatório", m_form.get());
        // The alias lets a stored name other than the object name stand for acRelatorio. The extra
        // action has the same text but no object name, so it is left enabled.
        m_policy->RegistrarNome("Relatorios_Vendas", m_form->acRelatorio);
        addPolicy("Reporting", {"SBACESSAR", "Relatorios_Vendas"}, paDisable);
        logIn({});
        m_policy->Apply();
        QVERIFY(!m_form->sbAcessar->isEnabled());
        QVERIFY(!m_form->acRelatorio->isEnabled());
        QVERIFY(menuItem->isEnabled());
    }

    // Deleting a component removes its name from every policy item, the upper-case spelling
    // included. The last Apply must then run without touching the freed object.
    void destroyedComponentLeavesEveryPolicy()
    {
        addPolicy("Reporting", {"sbAcessar", "edNome"}, paDisable);
        addPolicy("Caixa", {"SBACESSAR"}, paHide);
        logIn({});
        m_policy->Apply();
        delete m_form->sbAcessar;
        QCOMPARE(m_policy->Policies().Items(0)->Items(), QStringList{"edNome"});
        QVERIFY(m_policy->Policies().Items(1)->Items().isEmpty());
        m_policy->Apply();   // nothing dangling
    }

    // Only rows whose FORMNAME matches are loaded. The comma-separated items are split into a
    // list, and empty items give an empty list.
    void loadsTheStoredPoliciesOfItsFormOnly()
    {
        store("Reporting", "acRelatorio,sbAcessar", paHide, "FormTeste");
        store("Caixa", "", paDisable, "FormTeste");
        store("Reporting", "edNome", paDisable, "OutroForm");
        QVERIFY(m_policy->LoadFromDataBase("FormTeste"));
        const TSegPolicy &p = m_policy->Policies();
        QCOMPARE(p.Count(), 2);
        const TSegPolicyItem *reporting = p.Find("Reporting");
        QVERIFY(reporting);
        QCOMPARE(reporting->Items(), (QStringList{"acRelatorio", "sbAcessar"}));
        QCOMPARE(reporting->PolicyAction(), paHide);
        QVERIFY(p.Find("Caixa")->Items().isEmpty());
    }

    void loginAppliesTheLoadedPolicies()
    {
        store("Reporting", "sbAcessar", paDisable, "FormTeste");
        store("Caixa", "edNome", paReadOnly, "FormTeste");
        const int id = Sql::scalar(db(), "SELECT GEN_ID(GEN_USERID, 1) FROM RDB$DATABASE").toInt();
        Sql::exec(db(), "INSERT INTO USERS (USERID, LOGINNAME, FULLNAME, PWD, ENABLED, ADM, NIVEL, ACCESSCOUNT) "
                        "VALUES (?, 'MARIA', 'Maria', ?, 'True', 'False', '5', 0)", {id, Senhas::GerarHash("s1")});
        Sql::exec(db(), "INSERT INTO USERACCESS (USERNAME, PERMISSION) VALUES ('MARIA', 'Caixa')");
        // Inactive, Loaded applies nothing and the button stays enabled. The login then applies
        // the loaded policies: MARIA holds Caixa only, so Reporting disables the button, and
        // Caixa's read-only action is not applied to the field.
        m_sm->setActive(false);   // as the main window: nothing applied before the first login
        m_policy->Loaded();
        QVERIFY(m_form->sbAcessar->isEnabled());
        QVERIFY(m_sm->Login("maria", "s1"));
        QVERIFY(!m_form->sbAcessar->isEnabled());
        QVERIFY(!m_form->edNome->isReadOnly());
    }

    void removingAStoredPolicy()
    {
        store("Reporting", "sbAcessar", paDisable, "FormTeste");
        store("Reporting", "sbAcessar", paDisable, "OutroForm");
        // Only the row for the named form is removed. A second removal of the same policy throws
        // ZuvError with the expected message.
        m_policy->RemoveFromDataBase("FormTeste", "Reporting");
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM PERMISSIONS WHERE PERMISSION = 'Reporting'").toInt(), 1);
        try {
            m_policy->RemoveFromDataBase("FormTeste", "Reporting");
            QFAIL("no error");
        } catch (const ZuvError &e) {
            QCOMPARE(e.message(), QString("Erro ao excluir uma permissão não-existente \"Reporting\" no formulário \"FormTeste\""));
        }
    }

    void detachesFromItsManager()
    {
        // A policy attached to a manager counts toward its PolicyCount. Moving it to another
        // manager updates both counts, and deleting it unregisters it.
        QCOMPARE(m_sm->PolicyCount(), 1);
        TSegSecurityManager other(db().connectionName());
        m_policy->setSecurityManager(&other);
        QCOMPARE(m_sm->PolicyCount(), 0);
        QCOMPARE(other.PolicyCount(), 1);
        delete m_policy;
        QCOMPARE(other.PolicyCount(), 0);
    }
};

QTEST_MAIN(TestFormPolicy)
#include "tst_formpolicy.moc"

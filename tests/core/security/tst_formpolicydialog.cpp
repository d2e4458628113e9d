/*
 * Drives the form policy designer as a user would, over a form built in init with two actions, a
 * separator, a button, a line edit and a menu, and checks both the component tree it offers and
 * the PERMISSIONS rows it writes. Each test queues steps on a ModalScript that act on the designer
 * window while it runs modal. The designer steps end with OK, Cancel or reject, which lets the
 * blocking Execute or Executar call return. init empties PERMISSIONS and builds a new form,
 * manager and fake prompt, so the only policies a test starts from are the rows it writes with
 * store(). stored() reads rows back in policy-name order, the order the expected lists are written
 * in.
 */
#include "ground/sql.h"
#include "core/security/formpolicy.h"
#include "core/security/formpolicydesigner.h"
#include "core/security/formpolicydialog.h"
#include "core/security/permissiontree.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

// The policy designer on a small form, storing into a real database.
class TestFormPolicyDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Rebuilt in each init over the test database's connection name, the same connection db()
    // queries, and handed to the policy below.
    std::unique_ptr<TSegSecurityManager> m_sm;
    // Tests queue answers on it before a click that asks a question, and read the messages back
    // through texts() and shown.
    std::unique_ptr<FakePrompt> m_prompt;
    // The form under design, which is never shown on screen; its object name FormTeste is the
    // FORMNAME that store() writes and that every expected row carries.
    std::unique_ptr<QWidget> m_form;
    // Re-created by each init on that test's form and given that test's manager; cleanup never
    // deletes it by itself.
    TSegFormPolicy *m_policy = nullptr;
    // Kept so the tests can check what applying a stored policy did to these actions.
    QAction *acRelatorio = nullptr, *acCaixa = nullptr;
    // A widget on a form that is never shown reports isVisible false in any case, so the tests
    // read isHidden to see what the policy did to it.
    QPushButton *sbAcessar = nullptr;

    QSqlDatabase db() { return m_db->connection(); }
    // Writes one policy row for FormTeste as if it had been saved earlier. items is a
    // comma-separated list of object names, stored as UTF-8 bytes. action is the type: the toggle
    // tests show 0 with ToolButtonEnable checked and 1 with ToolButtonVisible checked.
    void store(const QString &name, const QString &items, int action)
    {
        Sql::exec(db(), "INSERT INTO PERMISSIONS (PERMISSION, ITEMS, ACTIONS, FORMNAME) VALUES (?, ?, ?, 'FormTeste')",
                  {name, items.toUtf8(), action});
    }
    // Reads every policy row back ordered by name, so Caixa comes before Reporting, and turns
    // ITEMS into text so whole rows can be compared with lists of plain strings.
    QList<QVariantList> stored()
    {
        QList<QVariantList> out;
        for (auto r : Sql::rows(db(), "SELECT PERMISSION, ITEMS, ACTIONS, FORMNAME FROM PERMISSIONS ORDER BY PERMISSION")) {
            // ITEMS comes back as bytes; decoding it here lets the expected rows be written with
            // ordinary strings such as "acCaixa".
            r[1] = QString::fromUtf8(r[1].toByteArray());
            out << r;
        }
        return out;
    }
    // Replaces the session with the MARIA login at level 5. admin decides whether the designer
    // opens, and permissions is the list of policy names the session holds.
    void logIn(bool admin, const QStringList &permissions = {})
    {
        Sessao s;
        s.CurrentUser = s.UserName = "MARIA";
        s.IsAdmin = admin;
        s.LevelNumber = 5;
        s.Permissions = permissions;
        SubstituirSessao(s);
    }
    // Flattens the component tree to the names one level down, skipping the class nodes at the
    // top, so the result holds only what can be added to a policy.
    static QStringList offered(TfrmFormPolicy *f)
    {
        QStringList out;
        for (int i = 0; i < f->tvComponents->topLevelItemCount(); ++i)
            for (int j = 0; j < f->tvComponents->topLevelItem(i)->childCount(); ++j)
                out << f->tvComponents->topLevelItem(i)->child(j)->text(0);
        return out;
    }
    // Looks for the object name under each class node in turn with TSegPermissionTree::Filho and
    // returns the first match, or null when no class node has it.
    static QTreeWidgetItem *component(TfrmFormPolicy *f, const QString &name)
    {
        for (int i = 0; i < f->tvComponents->topLevelItemCount(); ++i)
            if (QTreeWidgetItem *c = TSegPermissionTree::Filho(f->tvComponents->topLevelItem(i), name))
                return c;
        return nullptr;
    }
    // Direct children's names in tree order. A null item gives an empty list, so a missing policy
    // node reads as having no children instead of crashing.
    static QStringList children(QTreeWidgetItem *item)
    {
        QStringList out;
        for (int i = 0; item && i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }

private slots:
    // One database serves the whole run; init clears PERMISSIONS instead of rebuilding it.
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // Cleared first, so a test that never calls logIn opens the designer with no session at
        // all.
        LimparSessao();
        // Leaves only the rows the test writes itself with store() for the designer to load.
        Sql::exec(db(), "DELETE FROM PERMISSIONS");
        m_prompt = std::make_unique<FakePrompt>();
        m_sm = std::make_unique<TSegSecurityManager>(db().connectionName());
        m_form = std::make_unique<QWidget>();
        m_form->setObjectName("FormTeste");
        // The form gets two named actions, a separator N1, a button, a line edit and a menu. No
        // expected offer lists N1, so the designer is expected to leave separators out.
        acRelatorio = new QAction("Relatório", m_form.get());
        acRelatorio->setObjectName("acRelatorio");
        acCaixa = new QAction("Caixa", m_form.get());
        acCaixa->setObjectName("acCaixa");
        auto *separator = new QAction(m_form.get());
        separator->setSeparator(true);
        separator->setObjectName("N1");
        sbAcessar = new QPushButton("Acessar", m_form.get());
        sbAcessar->setObjectName("sbAcessar");
        auto *edNome = new QLineEdit(m_form.get());
        edNome->setObjectName("edNome");
        // The menu is the only component other than the actions that is still offered once the
        // ignore list is non-empty.
        auto *menu = new QMenu("Acesso", m_form.get());
        menu->setObjectName("mnAcesso");
        // Created after all the children exist, and given the manager; the tests hand this policy
        // to the designer.
        m_policy = new TSegFormPolicy(m_form.get());
        m_policy->setSecurityManager(m_sm.get());
    }
    void cleanup()
    {
        // The form is reset before the manager its policy was given, and the session is cleared
        // last so no login reaches the next test.
        m_form.reset();
        m_sm.reset();
        m_prompt.reset();
        LimparSessao();
    }

    // The rows show two rules. Any entry on the ignore list, even a null one, narrows the offer to
    // actions and menus and drops the button and the line edit. The filter callback drops only the
    // components it answers false for.
    void offerFollowsTheIgnoreList_data()
    {
        QTest::addColumn<QString>("ignore");   // an object name, "-" for an empty entry
        QTest::addColumn<bool>("filterButton");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty list: every named component")
            << "" << false << QStringList{"acCaixa", "acRelatorio", "edNome", "mnAcesso", "sbAcessar"};
        QTest::newRow("a listed action is left out, and only actions and menus are offered")
            << "acCaixa" << false << QStringList{"acRelatorio", "mnAcesso"};
        QTest::newRow("an empty entry narrows the offer too") << "-" << false << QStringList{"acCaixa", "acRelatorio", "mnAcesso"};
        QTest::newRow("the filter leaves a component out") << "" << true << QStringList{"acCaixa", "acRelatorio", "edNome", "mnAcesso"};
    }
    void offerFollowsTheIgnoreList()
    {
        QFETCH(QString, ignore);
        QFETCH(bool, filterButton);
        TSegFormPolicyDlg dlg;
        dlg.setFormPolicy(m_policy);
        // A null pointer is appended for "-", so the list is non-empty while naming nothing; that
        // row expects this alone to narrow the offer.
        if (ignore == "-")
            dlg.IgnoreList << nullptr;
        else if (!ignore.isEmpty())
            dlg.IgnoreList << m_form->findChild<QObject *>(ignore);
        if (filterButton)
            dlg.OnFilterComponent = [](TSegFormPolicyDlg &, QObject *c) { return c->objectName() != "sbAcessar"; };
        QStringList seen;
        ModalScript script;
        // Runs while the designer is open. It records the offer, checks the order of the action
        // group and rejects the window so that Execute returns.
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TfrmFormPolicy *>(w);
            seen = offered(f);
            // Grouped by class, sorted.
            QTreeWidgetItem *acoes = f->tvComponents->NoTopo("QAction");
            QVERIFY(acoes);
            // A sorted copy is compared with the tree's own order, so right names in a different
            // order would fail.
            QStringList sorted = children(acoes);
            sorted.sort();
            QCOMPARE(children(acoes), sorted);
            f->reject();
        };
        // Reject makes Execute answer false. The offer is checked only after the window has
        // closed, from the list the step filled.
        QVERIFY(!dlg.Execute());
        // The offer spans several class nodes, so it is sorted before it is compared with the
        // expected row.
        seen.sort();
        QTEST(seen, "expected");
    }

    void designingAndStoringAPolicy()
    {
        // Starts true so that the check after Executar fails if the step never ran.
        bool typesEnabledAtFirst = true;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TfrmFormPolicy *>(w);
            QCOMPARE(f->windowTitle(), QString("Configuração de Diretrizes"));
            // Read before any policy exists: the type buttons are expected to be disabled until
            // one does.
            typesEnabledAtFirst = f->ToolButtonEnable->isEnabled();
            // A new policy starts with the enable type checked, as the next check requires.
            f->AdicionarDiretriz("Reporting");
            QVERIFY(f->ToolButtonEnable->isChecked());
            // The Add button adds the component selected on the left. Ctrl+A on the component tree
            // is the second route, used here for sbAcessar.
            f->tvComponents->setCurrentItem(component(f, "acRelatorio"));
            QTest::mouseClick(f->btnAdd, Qt::LeftButton);
            f->tvComponents->setCurrentItem(component(f, "sbAcessar"));
            f->tvComponents->setFocus();
            QTest::keyClick(f->tvComponents, Qt::Key_A, Qt::ControlModifier);
            // Adding a component twice, or a class node, adds nothing.
            QTest::mouseClick(f->btnAdd, Qt::LeftButton);
            QVERIFY(!f->AdicionarComponenteNaDiretriz(f->tvPolicies->NoTopo("Reporting"), "QAction"));
            // Switches the policy to the visible type, which is stored as ACTIONS 1.
            QTest::mouseClick(f->ToolButtonVisible, Qt::LeftButton);
            QCOMPARE(children(f->tvPolicies->NoTopo("Reporting")), (QStringList{"acRelatorio", "sbAcessar"}));
            // OK stores the policy, with its components joined by commas in the order they were
            // added.
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        };
        // Only administrators may open the designer once a session exists, as
        // designerIsForAdministrators shows.
        logIn(true);
        // Executar answers true when the designer closes with OK.
        QVERIFY(TSegFormPolicyDlg::Executar(*m_policy, {}, nullptr));
        QVERIFY(!typesEnabledAtFirst);
        QCOMPARE(stored(), (QList<QVariantList>{{"Reporting", "acRelatorio,sbAcessar", 1, "FormTeste"}}));
        // The policy object now holds the new policy as well as the table.
        QCOMPARE(m_policy->Policies().Count(), 1);
        // Applied at once: the administrator here does not hold "Reporting".
        QVERIFY(!acRelatorio->isVisible());
        QVERIFY(sbAcessar->isHidden());
    }

    void componentsDroppedOntoAPolicy()
    {
        // A stored policy with no components and the enable type, 0, which the drop must leave
        // unchanged.
        store("Reporting", "", 0);
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TfrmFormPolicy *>(w);
            QTreeWidgetItem *target = f->tvPolicies->NoTopo("Reporting");
            // Mime data made by the component tree itself, as a real drag from it would carry. The
            // unique_ptr frees it because no drag object takes it over here.
            std::unique_ptr<QMimeData> data(f->tvComponents->mimeData({component(f, "acCaixa")}));
            // All three events target the centre of the policy node, so the drop lands on that
            // policy and not between rows.
            const QPoint at = f->tvPolicies->visualItemRect(target).center();
            // Enter, move and drop are sent to the viewport in the order a real drag delivers
            // them.
            QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f->tvPolicies->viewport(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f->tvPolicies->viewport(), &move);
            QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f->tvPolicies->viewport(), &drop);
            QCOMPARE(children(target), QStringList{"acCaixa"});
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        };
        QVERIFY(TSegFormPolicyDlg::Executar(*m_policy, {}, nullptr));
        // The dropped component is stored on OK, and the type stays 0.
        QCOMPARE(stored(), (QList<QVariantList>{{"Reporting", "acCaixa", 0, "FormTeste"}}));
    }

    void newPolicyNamedThroughThePrompt()
    {
        QStringList asked;
        QStringList policies;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TfrmFormPolicy *>(w);
            QTest::mouseClick(f->btnAddItem, Qt::LeftButton);   // the name prompt runs the next step
            // Read after the name prompt has been answered, so the list includes the policy it
            // created. Cancel then closes without saving.
            for (int i = 0; i < f->tvPolicies->topLevelItemCount(); ++i)
                policies << f->tvPolicies->topLevelItem(i)->text(0);
            QTest::mouseClick(f->btnCancel, Qt::LeftButton);
        };
        // Gets the QInputDialog that the Add button opens. It records the title, label and
        // proposed name before renaming and accepting.
        script.steps << [&](QWidget *w) {
            auto *d = qobject_cast<QInputDialog *>(w);
            QVERIFY(d);
            asked << d->windowTitle() << d->labelText() << d->textValue();
            d->setTextValue("Caixa");
            d->accept();
        };
        // Cancel makes Executar answer false even though a policy was added in the window.
        QVERIFY(!TSegFormPolicyDlg::Executar(*m_policy, {}, nullptr));
        QCOMPARE(asked, (QStringList{"Nova Diretriz", "Informe o nome da Diretriz:", "NovaDiretriz"}));
        // Only the new policy is listed, since init emptied PERMISSIONS.
        QCOMPARE(policies, QStringList{"Caixa"});
        QVERIFY(stored().isEmpty());   // cancelled
    }

    void removingPolicies()
    {
        store("Reporting", "acRelatorio,naoExiste", 0);
        // Caixa has two components and the visible type; after sbAcessar is removed, acCaixa and
        // type 1 must still be stored.
        store("Caixa", "acCaixa,sbAcessar", 1);
        QStringList reportingShown;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TfrmFormPolicy *>(w);
            // Names that are not on the form are not shown.
            reportingShown = children(f->tvPolicies->NoTopo("Reporting"));
            // A component under a policy goes without a question (stored by OK).
            f->tvPolicies->setCurrentItem(TSegPermissionTree::Filho(f->tvPolicies->NoTopo("Caixa"), "sbAcessar"));
            QTest::mouseClick(f->btnRemoveItem, Qt::LeftButton);
            QVERIFY(m_prompt->shown.isEmpty());
            // A new policy is just dropped; a stored one is deleted at once.
            f->AdicionarDiretriz("Nova");
            // Three answers for three questions: Yes drops Nova, No keeps Reporting, and the last
            // Yes deletes Reporting from the table at once.
            m_prompt->answers << Prompt::Yes << Prompt::No << Prompt::Yes;
            QTest::mouseClick(f->btnRemoveItem, Qt::LeftButton);
            f->tvPolicies->setCurrentItem(f->tvPolicies->NoTopo("Reporting"));
            QTest::mouseClick(f->btnRemoveItem, Qt::LeftButton);
            QVERIFY(f->tvPolicies->NoTopo("Reporting"));
            QTest::mouseClick(f->btnRemoveItem, Qt::LeftButton);
            QVERIFY(!f->tvPolicies->NoTopo("Reporting"));
            QVERIFY(!f->tvPolicies->NoTopo("Nova"));
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        };
        QVERIFY(TSegFormPolicyDlg::Executar(*m_policy, {}, nullptr));
        QCOMPARE(reportingShown, QStringList{"acRelatorio"});
        // Each removal of a whole policy asked the same question, three times in all, while the
        // component removal asked none.
        QCOMPARE(m_prompt->texts(), QStringList(3, "Confirma a exclusão desta diretriz?"));
        // Reporting is gone from the table, and Caixa lost sbAcessar but kept type 1.
        QCOMPARE(stored(), (QList<QVariantList>{{"Caixa", "acCaixa", 1, "FormTeste"}}));
    }

    void cancellingKeepsADeletionAlreadyMade()
    {
        // The Yes answer itself deletes the row, so the later Cancel has nothing to undo and the
        // table ends empty.
        store("Reporting", "acRelatorio", 0);
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TfrmFormPolicy *>(w);
            f->tvPolicies->setCurrentItem(f->tvPolicies->NoTopo("Reporting"));
            m_prompt->answers << Prompt::Yes;
            QTest::mouseClick(f->btnRemoveItem, Qt::LeftButton);
            QTest::mouseClick(f->btnCancel, Qt::LeftButton);
        };
        QVERIFY(!TSegFormPolicyDlg::Executar(*m_policy, {}, nullptr));
        QVERIFY(stored().isEmpty());
    }

    void typeFollowsTheSelectedPolicy()
    {
        store("Reporting", "acRelatorio", 1);
        store("Caixa", "", 0);
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TfrmFormPolicy *>(w);
            // A component node shows the type of its policy.
            f->tvPolicies->setCurrentItem(f->tvPolicies->NoTopo("Reporting")->child(0));
            QVERIFY(f->ToolButtonVisible->isChecked());
            // AtivoInativo1 is offered only while the selected policy has the enable type.
            QVERIFY(!f->AtivoInativo1->isVisible());
            f->tvPolicies->setCurrentItem(f->tvPolicies->NoTopo("Caixa"));
            QVERIFY(f->ToolButtonEnable->isChecked());
            QVERIFY(f->AtivoInativo1->isVisible());
            // ExibirOcultar1 switches the selected Caixa policy to the visible type, stored as 1.
            f->ExibirOcultar1->trigger();
            QVERIFY(f->ToolButtonVisible->isChecked());
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        };
        QVERIFY(TSegFormPolicyDlg::Executar(*m_policy, {}, nullptr));
        // Both rows now carry type 1, and Caixa sorts before Reporting.
        QCOMPARE(stored(), (QList<QVariantList>{{"Caixa", "", 1, "FormTeste"}, {"Reporting", "acRelatorio", 1, "FormTeste"}}));
    }

    void designerIsForAdministrators()
    {
        // A session without administrator rights is refused, even one that holds Reporting.
        logIn(false, {"Reporting"});
        ModalScript script;
        QVERIFY(!TSegFormPolicyDlg::Executar(*m_policy, {}, nullptr));
        // No modal window reached the script, and the refusal message was the only one shown.
        QCOMPARE(script.shown, 0);
        QCOMPARE(m_prompt->texts(), QStringList{"Somente usuário ADMINISTRADOR pode acessar esta opção!"});
    }
};

// QTEST_MAIN builds the QApplication that the widgets and modal windows here need.
QTEST_MAIN(TestFormPolicyDialog)
#include "tst_formpolicydialog.moc"

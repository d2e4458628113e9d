/*
 * Drives the users and permissions window against a real database. Each test starts with the
 * built-in ADM user, two users MARIA and JOSE with current password hashes, three permissions on
 * TelaPrincipal, and one grant of Caixa to MARIA. init shows the window and makes it active, since
 * the tests click, focus and press shortcuts on its trees directly; the editors it opens modally
 * are driven by ModalScript steps. Results are checked where a change lands: rows in USERS,
 * USERACCESS and GROUPMEMBERS through count and grants, and tree nodes through userNode,
 * permissionNode and children. Confirmations depend on the answers queued on the fake prompt.
 */
#include "ground/sql.h"
#include "core/security/edituserform.h"
#include "core/security/password.h"
#include "core/security/permissionsform.h"
#include "core/security/permissiontree.h"
#include "core/security/securitydialog.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

// The users and permissions window with its user editor, on a real database.
class TestSecurityDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Rebuilt for each test and handed to the window as its SecurityManager.
    std::unique_ptr<TSegSecurityManager> m_sm;
    // Answers are queued on it before a click that asks; the messages shown are read back from it.
    std::unique_ptr<FakePrompt> m_prompt;
    // The window under test. It stays shown for the whole test and is destroyed first in cleanup.
    std::unique_ptr<TfrmPermissionsDlg> m_form;

    QSqlDatabase db() { return m_db->connection(); }
    // Runs a query that answers one number, such as COUNT(*); a NULL answer reads as 0 through
    // toInt.
    int count(const QString &sql, const QVariantList &params = {}) { return Sql::scalar(db(), sql, params).toInt(); }
    // Number of USERACCESS rows that tie the user to the permission: 1 after a grant, and still 1
    // after the same grant is repeated.
    int grants(const QString &user, const QString &permission)
    {
        return count("SELECT COUNT(*) FROM USERACCESS WHERE USERNAME = ? AND PERMISSION = ?", {user, permission});
    }
    // Inserts an enabled user, not an administrator, at level 5 with the full name Nome and a
    // current hash of the password, taking the id from GEN_USERID; returns that id.
    int addUser(const QString &login, const QString &password)
    {
        const int id = Sql::scalar(db(), "SELECT GEN_ID(GEN_USERID, 1) FROM RDB$DATABASE").toInt();
        Sql::exec(db(), "INSERT INTO USERS (USERID, LOGINNAME, FULLNAME, PWD, ENABLED, ADM, NIVEL, ACCESSCOUNT) "
                        "VALUES (?, ?, 'Nome', ?, 'True', 'False', '5', 0)",
                  {id, login, Senhas::GerarHash(password)});
        return id;
    }
    // The raw PWD column, compared unchanged to show that an edit left the password alone.
    QString storedPwd(const QString &login)
    {
        return Sql::scalar(db(), "SELECT PWD FROM USERS WHERE LOGINNAME = ?", {login}).toString();
    }
    QStringList children(QTreeWidgetItem *item)
    {
        QStringList out;
        for (int i = 0; item && i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }
    // Top-level node with that name, or null when the tree has none, which the deletion test
    // relies on.
    QTreeWidgetItem *userNode(const QString &name) { return m_form->tvUsersUsers->NoTopo(name); }
    QTreeWidgetItem *permissionNode(const QString &name) { return m_form->tvUsersPermissions->NoTopo(name); }
    // If the node is missing, QVERIFY ends only this helper, and the current item stays as it was.
    void select(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        QVERIFY(item);
        tree->setCurrentItem(item);
    }
    // The events a drag from another tree delivers; answers whether the drop was taken.
    static bool dragAndDrop(QTreeWidget *target, const QMimeData *data, QTreeWidgetItem *onto)
    {
        // All three events target the centre of the node, so the drop lands on it and not between
        // rows.
        const QPoint at = target->visualItemRect(onto).center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &drop);
        // The answer is the drop event's accepted flag after the tree has handled it.
        return drop.isAccepted();
    }
    // Press, release, press, double click, release: what a real double click delivers.
    static void doubleClick(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    }
    static void type(QLineEdit *e, const QString &text)
    {
        // Cleared first, so the text replaces what the box held instead of being added to it.
        e->clear();
        QTest::keyClicks(e, text);
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        LimparSessao();
        // Every table is emptied except that USERS keeps ADM, the built-in administrator the tests
        // expect first in the users tree.
        for (const char *sql : {"DELETE FROM USERACCESS", "DELETE FROM GROUPMEMBERS", "DELETE FROM PERMISSIONS",
                                "DELETE FROM USERS WHERE LOGINNAME <> 'ADM'"})
            Sql::exec(db(), QString::fromLatin1(sql));
        // Added in this order; the users tree is expected to list ADM, MARIA, JOSE.
        addUser("MARIA", "Maria1");
        addUser("JOSE", "Jose1");
        // Three permissions with no components on a form named TelaPrincipal; the window offers
        // them in its permissions tree.
        for (const char *p : {"Reporting", "Caixa", "Estoque"})
            Sql::exec(db(), "INSERT INTO PERMISSIONS (PERMISSION, ITEMS, ACTIONS, FORMNAME) VALUES (?, '', 0, 'TelaPrincipal')",
                      {QString::fromLatin1(p)});
        // MARIA starts with one grant, Caixa, and JOSE with none.
        Sql::exec(db(), "INSERT INTO USERACCESS (USERNAME, PERMISSION) VALUES ('MARIA', 'Caixa')");
        m_prompt = std::make_unique<FakePrompt>();
        m_sm = std::make_unique<TSegSecurityManager>(db().connectionName());
        m_form = std::make_unique<TfrmPermissionsDlg>();
        m_form->SecurityManager = m_sm.get();
        // Shown and made active before each test runs: setFocus and the window's keyboard
        // shortcuts act only in the active window.
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanup()
    {
        // The window goes before the manager it was given.
        m_form.reset();
        m_sm.reset();
        m_prompt.reset();
        LimparSessao();
    }

    void treesShowUsersWithTheirGrants()
    {
        QStringList users;
        for (int i = 0; i < m_form->tvUsersUsers->topLevelItemCount(); ++i)
            users << m_form->tvUsersUsers->topLevelItem(i)->text(0);
        // The users tree is not in name order: ADM, MARIA, JOSE.
        QCOMPARE(users, (QStringList{"ADM", "MARIA", "JOSE"}));
        QCOMPARE(children(userNode("MARIA")), QStringList{"Caixa"});
        // A user with grants is shown expanded.
        QVERIFY(userNode("MARIA")->isExpanded());
        QStringList offered;
        for (int i = 0; i < m_form->tvUsersPermissions->topLevelItemCount(); ++i)
            offered << m_form->tvUsersPermissions->topLevelItem(i)->text(0);
        // Sorted first, so only the set of permissions is checked, not their order.
        offered.sort();
        QCOMPARE(offered, (QStringList{"Caixa", "Estoque", "Reporting"}));
    }

    // Each row is one way to grant: the button, a double click on the permission, Ctrl+A on the
    // users tree, or dropping the permission onto the user side.
    void grantRoutes_data()
    {
        QTest::addColumn<QString>("route");
        for (const char *r : {"button", "double click", "Ctrl+A", "drop"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void grantRoutes()
    {
        QFETCH(QString, route);
        // A grant selected under the user stands for the user.
        select(m_form->tvUsersUsers, userNode("MARIA")->child(0));
        QTreeWidgetItem *reporting = permissionNode("Reporting");
        select(m_form->tvUsersPermissions, reporting);
        // Uses the chosen route with whatever is selected on both trees, so the second call
        // repeats the same grant by the same route.
        auto grant = [&] {
            if (route == "button") {
                QTest::mouseClick(m_form->btnPermissionToUser, Qt::LeftButton);
            } else if (route == "double click") {
                doubleClick(m_form->tvUsersPermissions, permissionNode("Reporting"));
            } else if (route == "Ctrl+A") {
                m_form->tvUsersUsers->setFocus();
                QTest::keyClick(m_form->tvUsersUsers, Qt::Key_A, Qt::ControlModifier);
            } else {
                std::unique_ptr<QMimeData> data(m_form->tvUsersPermissions->mimeData({permissionNode("Reporting")}));
                // Dropped onto MARIA's grant node rather than the user node; the drop must still
                // count as a grant to MARIA.
                QVERIFY(dragAndDrop(m_form->tvUsersUsers, data.get(), userNode("MARIA")->child(0)));
            }
        };
        grant();
        QCOMPARE(grants("MARIA", "Reporting"), 1);
        QCOMPARE(children(userNode("MARIA")), (QStringList{"Caixa", "Reporting"}));
        // Granting what the user already holds adds neither a row nor a node.
        select(m_form->tvUsersUsers, userNode("MARIA"));
        select(m_form->tvUsersPermissions, permissionNode("Reporting"));
        grant();
        QCOMPARE(grants("MARIA", "Reporting"), 1);
        QCOMPARE(children(userNode("MARIA")), (QStringList{"Caixa", "Reporting"}));
        // JOSE is untouched, and neither the grant nor the repeated one needed a message box.
        QCOMPARE(grants("JOSE", "Reporting"), 0);
        QVERIFY(m_prompt->shown.isEmpty());
    }

    void dropFromAnotherTreeIsRefused()
    {
        // Names dragged from the users tree itself are not permissions.
        std::unique_ptr<QMimeData> data(m_form->tvUsersUsers->mimeData({userNode("JOSE")}));
        QVERIFY(!dragAndDrop(m_form->tvUsersUsers, data.get(), userNode("MARIA")));
        // Only MARIA's starting Caixa grant remains in USERACCESS.
        QCOMPARE(count("SELECT COUNT(*) FROM USERACCESS"), 1);
    }

    void buttonGrantsOneNameAfterTheOther()
    {
        // JOSE holds no grants, so each of the three permissions is new to that user.
        select(m_form->tvUsersUsers, userNode("JOSE"));
        QTreeWidget *right = m_form->tvUsersPermissions;
        select(right, right->topLevelItem(0));
        // After each click the right-hand selection is expected to move on to the next permission
        // while the user stays selected, so repeated clicks grant the permissions one after
        // another.
        for (int i = 0; i < right->topLevelItemCount(); ++i) {
            QCOMPARE(right->currentItem(), right->topLevelItem(i));
            QTest::mouseClick(m_form->btnPermissionToUser, Qt::LeftButton);
            QCOMPARE(m_form->tvUsersUsers->currentItem(), userNode("JOSE"));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM USERACCESS WHERE USERNAME = 'JOSE'"), 3);
        QCOMPARE(userNode("JOSE")->childCount(), 3);
    }

    // Five ways to revoke a selected grant: btnDeleteUser, the arrow button, Ctrl+R, Ctrl+Delete
    // and the RemoverUsuario1 action.
    void revokeRoutes_data()
    {
        QTest::addColumn<QString>("route");
        for (const char *r : {"Remover", "arrow", "Ctrl+R", "Ctrl+Delete", "menu"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void revokeRoutes()
    {
        QFETCH(QString, route);
        // A grant node is selected, so every route must remove that grant and not the user it sits
        // under.
        select(m_form->tvUsersUsers, userNode("MARIA")->child(0));
        m_form->tvUsersUsers->setFocus();
        if (route == "Remover")
            QTest::mouseClick(m_form->btnDeleteUser, Qt::LeftButton);
        else if (route == "arrow")
            QTest::mouseClick(m_form->btnDelUserPermission, Qt::LeftButton);
        else if (route == "Ctrl+R")
            QTest::keyClick(m_form->tvUsersUsers, Qt::Key_R, Qt::ControlModifier);
        else if (route == "Ctrl+Delete")
            QTest::keyClick(m_form->tvUsersUsers, Qt::Key_Delete, Qt::ControlModifier);
        else
            m_form->RemoverUsuario1->trigger();
        QCOMPARE(grants("MARIA", "Caixa"), 0);
        QCOMPARE(userNode("MARIA")->childCount(), 0);
        // The user row survives, and no question was asked.
        QCOMPARE(count("SELECT COUNT(*) FROM USERS WHERE LOGINNAME = 'MARIA'"), 1);
        QVERIFY(m_prompt->shown.isEmpty());
    }

    // Deletion is refused both for the shipped ADM and for a user named admin in lower case.
    void builtInAdministratorsCannotBeDeleted_data()
    {
        QTest::addColumn<QString>("login");
        QTest::newRow("shipped ADM") << "ADM";
        QTest::newRow("admin in lower case") << "admin";
    }
    void builtInAdministratorsCannotBeDeleted()
    {
        QFETCH(QString, login);
        // admin is not in the starting data, so it is added and the tree reloaded to give it a
        // node.
        if (login != "ADM") {
            addUser(login, "x");
            m_form->RefreshUsers();
        }
        select(m_form->tvUsersUsers, userNode(login));
        QTest::mouseClick(m_form->btnDeleteUser, Qt::LeftButton);
        QCOMPARE(m_prompt->texts(), QStringList{"Não é possível excluir este usuário!"});
        // The refusal is shown as an error, not asked as a question.
        QCOMPARE(m_prompt->shown.first().kind, Prompt::Kind::Error);
        QCOMPARE(count("SELECT COUNT(*) FROM USERS WHERE LOGINNAME = ?", {login}), 1);
    }

    void deletingAUserAsksAndTakesItsGrants()
    {
        // JOSE gets a grant and a group membership, so the delete can be seen to take both.
        Sql::exec(db(), "INSERT INTO USERACCESS (USERNAME, PERMISSION) VALUES ('JOSE', 'Estoque')");
        Sql::exec(db(), "INSERT INTO GROUPMEMBERS (USERNAME, GROUPNAME) VALUES ('JOSE', 'BALCAO')");
        QStringList deleted;
        m_form->OnUserDeleted = [&](const QString &n) { deleted << n; };
        m_form->RefreshUsers();
        select(m_form->tvUsersUsers, userNode("JOSE"));
        // The first question is answered No, which leaves JOSE in place; the second, Yes, deletes.
        m_prompt->answers << Prompt::No << Prompt::Yes;
        QTest::mouseClick(m_form->btnDeleteUser, Qt::LeftButton);
        QCOMPARE(count("SELECT COUNT(*) FROM USERS WHERE LOGINNAME = 'JOSE'"), 1);
        QTest::mouseClick(m_form->btnDeleteUser, Qt::LeftButton);
        // Both clicks asked the same confirmation, naming the login.
        QCOMPARE(m_prompt->texts(), QStringList(2, "Confirma a exclusão do usuário: JOSE?"));
        QCOMPARE(count("SELECT COUNT(*) FROM USERS WHERE LOGINNAME = 'JOSE'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM USERACCESS WHERE USERNAME = 'JOSE'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM GROUPMEMBERS WHERE USERNAME = 'JOSE'"), 0);
        // OnUserDeleted fired once, only for the delete that went through.
        QCOMPARE(deleted, QStringList{"JOSE"});
        QVERIFY(!userNode("JOSE"));
        // MARIA's grant is left alone.
        QCOMPARE(grants("MARIA", "Caixa"), 1);
    }

    void addingAUserThroughTheEditor()
    {
        QStringList added, seen;
        // Stays false if the step never reaches the check after the mismatched OK, which makes the
        // test fail.
        bool stayedOpen = false;
        m_form->OnUserAdded = [&](const QString &n) { added << n; };
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *e = qobject_cast<TfrmEditUser *>(w);
            QVERIFY(e);
            // Defaults of a new user: level 5 shown with its label, access count 0, and both
            // password boxes empty.
            seen << e->windowTitle() << e->txtNivel->text() << e->LabelLevel->text() << e->labAccessCount->text()
                 << e->txtPassword->text() << e->txtPasswordVerify->text();
            QVERIFY(e->cbEnabledSim->isChecked());
            QVERIFY(e->cbAdminNao->isChecked());
            // Typed in lower case, an accented letter included.
            QTest::keyClicks(e->txtUsername, "jo");
            // Sent as a key with the text ã, so the box receives the accented letter between the
            // plain ones.
            QTest::sendKeyEvent(QTest::Click, e->txtUsername, Qt::Key_Atilde, QString("ã"), Qt::NoModifier);
            QTest::keyClicks(e->txtUsername, "o");
            e->txtFullName->setText("João Silva");
            QTest::keyClicks(e->txtPassword, "abc123");
            // Mismatched confirmation: OK shows a message and leaves the editor open with
            // everything typed.
            QTest::keyClicks(e->txtPasswordVerify, "abc124");
            QTest::mouseClick(e->btnOK, Qt::LeftButton);
            stayedOpen = e->isVisible();
            // Only the confirmation is retyped, and the next OK saves.
            type(e->txtPasswordVerify, "abc123");
            QTest::mouseClick(e->btnOK, Qt::LeftButton);
        };
        QTest::mouseClick(m_form->btnAddUser, Qt::LeftButton);
        QCOMPARE(seen, (QStringList{"Alterar Usuário", "5", "Livre", "0", "", ""}));
        QVERIFY(stayedOpen);
        QCOMPARE(m_prompt->texts(), QStringList{"Senhas não conferem!"});
        // The login was typed in lower case and is stored in capitals, accented letter included.
        const auto row = Sql::records(db(), "SELECT * FROM USERS WHERE LOGINNAME = 'JOÃO'").value(0);
        QCOMPARE(row["FULLNAME"].toString(), QString("João Silva"));
        QCOMPARE(row["ENABLED"].toString(), QString("True"));
        QCOMPARE(row["ADM"].toString(), QString("False"));
        // NIVEL is trimmed before the comparison, so padding in the stored value does not matter.
        QCOMPARE(row["NIVEL"].toString().trimmed(), QString("5"));
        QCOMPARE(row["ACCESSCOUNT"].toInt(), 0);
        // The new password is stored as a current hash: Verificar answers Aceita, not
        // AceitaTrocarHash.
        QCOMPARE(Senhas::Verificar(row["PWD"].toString(), "abc123"), Senhas::Verificacao::Aceita);
        QCOMPARE(added, QStringList{"JOÃO"});
        // The new user's node becomes the current item.
        QCOMPARE(m_form->tvUsersUsers->currentItem(), userNode("JOÃO"));
    }

    // Each row is refused on OK with a message. Missing data of any kind shares one message, while
    // a name already taken in another letter case gets its own message naming the login in
    // capitals.
    void editorRefusalsKeepWhatWasTyped_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        const QString blank = "Existem dados INVÁLIDOS ou EM BRANCO no cadastro de usuário.\rOperação cancelada!";
        QTest::newRow("name taken, other letter case") << "maria" << "Outra Maria" << "x1" << "Já existe um usuário com o nome MARIA!";
        QTest::newRow("no full name") << "PEDRO" << "" << "x1" << blank;
        QTest::newRow("new user without password") << "PEDRO" << "Pedro" << "" << blank;
        QTest::newRow("no login name") << "" << "Pedro" << "x1" << blank;
    }
    void editorRefusalsKeepWhatWasTyped()
    {
        QFETCH(QString, login);
        QFETCH(QString, fullName);
        QFETCH(QString, password);
        QStringList kept;
        bool stayedOpen = false;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *e = qobject_cast<TfrmEditUser *>(w);
            QTest::keyClicks(e->txtUsername, login);
            QTest::keyClicks(e->txtFullName, fullName);
            QTest::keyClicks(e->txtPassword, password);
            QTest::keyClicks(e->txtPasswordVerify, password);
            QTest::mouseClick(e->btnOK, Qt::LeftButton);
            // Read right after the refused OK: the editor must still be open, with its boxes
            // unchanged.
            stayedOpen = e->isVisible();
            kept << e->txtUsername->text() << e->txtFullName->text() << e->txtPassword->text();
            // Cancel then closes the editor so the modal call returns.
            QTest::mouseClick(e->btnCancel, Qt::LeftButton);
        };
        const int before = count("SELECT COUNT(*) FROM USERS");
        QTest::mouseClick(m_form->btnAddUser, Qt::LeftButton);
        QVERIFY(stayedOpen);
        QTEST(m_prompt->lastText(), "message");
        // The login box shows what was typed, in capitals; the full name and the password come
        // back as typed.
        QCOMPARE(kept, (QStringList{login.toUpper(), fullName, password}));
        // No refusal added a user row.
        QCOMPARE(count("SELECT COUNT(*) FROM USERS"), before);
    }

    void loginNamesAreTwentyCharactersAtMost()
    {
        TfrmEditUser e;
        // Loaded with an empty SegUsuario and used on its own, outside the window.
        e.Carregar(SegUsuario{}, true);
        // Of 25 letters typed, only the first 20 are kept, in capitals.
        QTest::keyClicks(e.txtUsername, "abcdefghijklmnopqrstuvwxy");
        QCOMPARE(e.txtUsername->text(), QString("ABCDEFGHIJKLMNOPQRST"));
    }

    // On edit, an empty password keeps the stored value byte for byte, and one typed twice
    // replaces it.
    void editingKeepsOrReplacesThePassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("left empty keeps the stored one") << "";
        QTest::newRow("typed twice replaces it") << "Nova99";
    }
    void editingKeepsOrReplacesThePassword()
    {
        QFETCH(QString, typed);
        const QString before = storedPwd("MARIA");
        QStringList edited, seen;
        m_form->OnUserEdited = [&](const QString &n) { edited << n; };
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *e = qobject_cast<TfrmEditUser *>(w);
            seen << e->txtUsername->text() << e->txtPassword->text() << e->txtPasswordVerify->text();
            // Unlike ADM, an ordinary user's login box stays editable.
            QVERIFY(e->txtUsername->isEnabled());
            // Focus goes to the level box first so the key lands there; the single 2 takes the
            // place of the 5.
            e->txtNivel->setFocus();
            QTest::keyClick(e->txtNivel, Qt::Key_2);
            QTest::mouseClick(e->cbAdminSim, Qt::LeftButton);
            QTest::keyClicks(e->txtPassword, typed);
            QTest::keyClicks(e->txtPasswordVerify, typed);
            QTest::mouseClick(e->btnOK, Qt::LeftButton);
        };
        // A grant node under MARIA is selected, and Edit opens the editor for the user above it.
        select(m_form->tvUsersUsers, userNode("MARIA")->child(0));
        QTest::mouseClick(m_form->btnEditUser, Qt::LeftButton);
        // The editor shows the login but never the password.
        QCOMPARE(seen, (QStringList{"MARIA", "", ""}));
        QCOMPARE(edited, QStringList{"MARIA"});
        const auto row = Sql::records(db(), "SELECT * FROM USERS WHERE LOGINNAME = 'MARIA'").value(0);
        QCOMPARE(row["NIVEL"].toString().trimmed(), QString("2"));
        QCOMPARE(row["ADM"].toString(), QString("True"));
        if (typed.isEmpty()) {
            QCOMPARE(row["PWD"].toString(), before);
        } else {
            QCOMPARE(Senhas::Verificar(row["PWD"].toString(), typed), Senhas::Verificacao::Aceita);
        }
        // Editing the user leaves its grants as they were.
        QCOMPARE(grants("MARIA", "Caixa"), 1);
    }

    void builtInAdministratorKeepsItsName()
    {
        // Starts true so the check fails if the editor never opened.
        bool nameEditable = true;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *e = qobject_cast<TfrmEditUser *>(w);
            nameEditable = e->txtUsername->isEnabled();
            QTest::mouseClick(e->btnCancel, Qt::LeftButton);
        };
        // A double click on a user node opens the editor exactly once.
        doubleClick(m_form->tvUsersUsers, userNode("ADM"));
        QCOMPARE(script.shown, 1);
        QVERIFY(!nameEditable);
    }

    // Each row types keys into the level box of a new user. The box keeps one digit from 1 to 5
    // and the label follows it; 4, and the default 5 left in place, both read Livre.
    void levelTakesOnlyOneToFive_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << QList<int>{Qt::Key_1} << "1" << "Leitura";
        QTest::newRow("2") << QList<int>{Qt::Key_2} << "2" << "Gravação";
        QTest::newRow("3") << QList<int>{Qt::Key_3} << "3" << "Exclusão";
        QTest::newRow("4") << QList<int>{Qt::Key_4} << "4" << "Livre";
        // 1 then 3 leaves 3: a new digit takes the place of the old one instead of being appended.
        QTest::newRow("a digit replaces the last") << QList<int>{Qt::Key_1, Qt::Key_3} << "3" << "Exclusão";
        // Of 2, 7, A and 0, only the 2 is kept.
        QTest::newRow("6 to 9 and letters are discarded") << QList<int>{Qt::Key_2, Qt::Key_7, Qt::Key_A, Qt::Key_0} << "2" << "Gravação";
        // Backspace and Delete cannot empty the box, so the default 5 stays.
        QTest::newRow("editing keys are discarded") << QList<int>{Qt::Key_Backspace, Qt::Key_Delete} << "5" << "Livre";
    }
    void levelTakesOnlyOneToFive()
    {
        QFETCH(QList<int>, keys);
        TfrmEditUser e;
        e.Carregar(SegUsuario{}, true);
        // end(false) moves the cursor to the end without selecting, so the keys never replace a
        // selection.
        e.txtNivel->end(false);
        for (int k : keys)
            QTest::keyClick(e.txtNivel, Qt::Key(k));
        QTEST(e.txtNivel->text(), "text");
        QTEST(e.LabelLevel->text(), "label");
    }

    void pastingCopiedPermissions()
    {
        select(m_form->tvUsersUsers, userNode("MARIA"));
        // Copy takes MARIA's grants; pasting with JOSE selected grants the same ones to JOSE, in
        // the table and in the tree.
        m_form->CopiarPermissoes1->trigger();
        select(m_form->tvUsersUsers, userNode("JOSE"));
        m_form->ColarPermissoes1->trigger();
        QCOMPARE(grants("JOSE", "Caixa"), 1);
        QCOMPARE(children(userNode("JOSE")), QStringList{"Caixa"});
    }

    // With no session anyone can open the window; once someone is logged in, only an administrator
    // can.
    void componentOpensForAdministratorsOnly_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("opens");
        QTest::newRow("nobody logged in") << false << false << true;
        QTest::newRow("administrator") << true << true << true;
        QTest::newRow("other user") << true << false << false;
    }
    void componentOpensForAdministratorsOnly()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, admin);
        QFETCH(bool, opens);
        if (loggedIn) {
            Sessao s;
            s.CurrentUser = s.UserName = "MARIA";
            s.IsAdmin = admin;
            s.LevelNumber = 5;
            SubstituirSessao(s);
        }
        QStringList seen;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TfrmPermissionsDlg *>(w);
            // Three users: ADM plus the two added in init.
            seen << f->windowTitle() << f->pcPermissions->tabText(0) << QString::number(f->tvUsersUsers->topLevelItemCount());
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        };
        QCOMPARE(TSegSecurityDlg::Executar(*m_sm, nullptr), opens);
        if (opens) {
            QCOMPARE(seen, (QStringList{"Configurações de segurança", "Usuários", "3"}));
            QVERIFY(m_prompt->shown.isEmpty());
        } else {
            QCOMPARE(script.shown, 0);
            QCOMPARE(m_prompt->texts(), QStringList{"Somente usuário ADMINISTRADOR pode acessar esta opção!"});
        }
    }

    void closingWithoutFecharAnswersFalse()
    {
        ModalScript script;
        // Rejecting the window directly makes Executar answer false.
        script.steps << [](QWidget *w) { static_cast<QDialog *>(w)->reject(); };
        QVERIFY(!TSegSecurityDlg::Executar(*m_sm, nullptr));
    }
};

// QTEST_MAIN sets up the QApplication that the windows and drag events need.
QTEST_MAIN(TestSecurityDialog)
#include "tst_securitydialog.moc"

/*
 * Drives the change-password form and its modal dialog against a test database with one
 * non-administrator user, MARIA, whose password is reset to a known hash before each test.
 * FakePrompt collects the messages that would be shown, and ModalScript runs each step against the
 * modal window as it opens. The tests check when OK becomes enabled, what happens with a wrong
 * current password, that Cancel stores nothing, and that nobody logged in is told to log in first.
 */
#include "ground/sql.h"
#include "core/security/changepassworddialog.h"
#include "core/security/changepasswordform.h"
#include "core/security/password.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

class TestChangePasswordDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TSegSecurityManager> m_sm;
    std::unique_ptr<FakePrompt> m_prompt;
    int m_id = 0;

    QString storedPwd() { return Sql::scalar(m_db->connection(), "SELECT PWD FROM USERS WHERE USERID = ?", {m_id}).toString(); }

    // Clears the field first so the typed text replaces it. keyClicks sends real key events, so
    // the form reacts as it would to typing.
    static void type(QLineEdit *e, const QString &text)
    {
        e->clear();
        QTest::keyClicks(e, text);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        // The id is taken from the generator and inserted explicitly, so m_id is known for the
        // later PWD queries.
        m_id = Sql::scalar(m_db->connection(), "SELECT GEN_ID(GEN_USERID, 1) FROM RDB$DATABASE").toInt();
        Sql::exec(m_db->connection(),
                  "INSERT INTO USERS (USERID, LOGINNAME, FULLNAME, PWD, ENABLED, ADM, NIVEL, ACCESSCOUNT) "
                  "VALUES (?, 'MARIA', 'Maria', '', 'True', 'False', '3', 0)", {m_id});
    }
    void cleanupTestCase() { m_db.reset(); }
    // Each test starts logged out, with the hash of "Antiga1" stored and a fresh manager and
    // prompt.
    void init()
    {
        LimparSessao();
        Sql::exec(m_db->connection(), "UPDATE USERS SET PWD = ? WHERE USERID = ?", {Senhas::GerarHash("Antiga1"), m_id});
        m_prompt = std::make_unique<FakePrompt>();
        m_sm = std::make_unique<TSegSecurityManager>(m_db->connection().connectionName());
    }
    void cleanup()
    {
        m_sm.reset();
        m_prompt.reset();
        LimparSessao();
    }

    // OK is enabled only when all three fields are filled and the confirmation matches the new
    // password exactly, letter case included. Every field must echo in password mode.
    void okEnabledOnlyForAConsistentEntry_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPwd");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all typed, new confirmed") << "Antiga1" << "Nova22" << "Nova22" << true;
        QTest::newRow("confirmation differs") << "Antiga1" << "Nova22" << "Nova23" << false;
        QTest::newRow("confirmation differs in letter case") << "Antiga1" << "Nova22" << "NOVA22" << false;
        QTest::newRow("new password empty") << "Antiga1" << "" << "" << false;
        QTest::newRow("current password empty") << "" << "Nova22" << "Nova22" << false;
    }
    void okEnabledOnlyForAConsistentEntry()
    {
        QFETCH(QString, current);
        QFETCH(QString, newPwd);
        QFETCH(QString, confirm);
        TSegChangePasswordForm f;
        QVERIFY(!f.btnOK->isEnabled());
        type(f.txtCurrentPassword, current);
        type(f.txtNewPassword, newPwd);
        type(f.txtConfirmPassword, confirm);
        QTEST(f.btnOK->isEnabled(), "enabled");
        for (QLineEdit *e : {f.txtCurrentPassword, f.txtNewPassword, f.txtConfirmPassword})
            QCOMPARE(e->echoMode(), QLineEdit::Password);
    }

    // A wrong current password brings a prompt and keeps the window open with the typed text
    // intact. The right one then stores a new hash, after which only the new password logs in.
    void wrongCurrentPasswordKeepsTheWindowOpen()
    {
        QVERIFY(m_sm->Login("MARIA", "Antiga1"));
        const QString before = storedPwd();
        QStringList seen;
        bool stillOpen = false;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TSegChangePasswordForm *>(w);
            seen << f->windowTitle() << f->labCurrPwd->text() << f->labNewPwd->text() << f->labConfirmPwd->text()
                 << f->txtCurrentPassword->text();
            type(f->txtCurrentPassword, "Antiga2");
            type(f->txtNewPassword, "Nova22");
            type(f->txtConfirmPassword, "Nova22");
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            stillOpen = f->isVisible();
            // Nothing typed is lost; the right current password then goes through.
            QCOMPARE(f->txtNewPassword->text(), QString("Nova22"));
            type(f->txtCurrentPassword, "Antiga1");
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        };
        QVERIFY(TSegChangePasswordDlg::Executar(*m_sm, nullptr));
        // The window opens with its title, the labels with their & shortcuts, and an empty
        // current-password field.
        QCOMPARE(seen, (QStringList{"Alterar senha", "&Senha atual", "&Nova senha", "C&onfirmar senha", ""}));
        QVERIFY(stillOpen);
        QCOMPARE(m_prompt->texts(), QStringList{"A senha atual não confere!"});
        QVERIFY(storedPwd() != before);
        QCOMPARE(Senhas::Verificar(storedPwd(), "Nova22"), Senhas::Verificacao::Aceita);
        QVERIFY(!m_sm->Login("MARIA", "Antiga1"));
        QVERIFY(m_sm->Login("MARIA", "Nova22"));
    }

    // Cancel makes Executar return false, leaves PWD byte for byte, and shows no prompt.
    void cancelStoresNothing()
    {
        QVERIFY(m_sm->Login("MARIA", "Antiga1"));
        const QString before = storedPwd();
        ModalScript script;
        script.steps << [](QWidget *w) {
            auto *f = qobject_cast<TSegChangePasswordForm *>(w);
            type(f->txtCurrentPassword, "Antiga1");
            type(f->txtNewPassword, "Nova22");
            type(f->txtConfirmPassword, "Nova22");
            QTest::mouseClick(f->btnCancel, Qt::LeftButton);
        };
        QVERIFY(!TSegChangePasswordDlg::Executar(*m_sm, nullptr));
        QCOMPARE(storedPwd(), before);
        QVERIFY(m_prompt->shown.isEmpty());
    }

    // With no session, Executar returns false without opening the dialog, which is why the script
    // counts no window shown.
    void nobodyLoggedInIsTold()
    {
        ModalScript script;
        QVERIFY(!TSegChangePasswordDlg::Executar(*m_sm, nullptr));
        QCOMPARE(script.shown, 0);
        QCOMPARE(m_prompt->texts(), QStringList{"Faça login para alterar a senha!"});
    }
};

QTEST_MAIN(TestChangePasswordDialog)
#include "tst_changepassworddialog.moc"

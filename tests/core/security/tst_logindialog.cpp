/*
 * Runs the login dialog against a database holding one enabled user whose stored password is a
 * current hash of Segredo. Each attempt is a ModalScript step that logs "shown" with the name in
 * the box, then types a password and clicks Login, or clicks Cancel. The manager's failed-login
 * callback logs "failed" and raises a warning, so the tests can read the exact order of windows
 * and refusals. Steps are queued before the blocking call, one for each time the window is
 * expected to appear. Each test gets a fresh manager and fake prompt, and the session is cleared
 * before and after it.
 */
#include "ground/sql.h"
#include "core/security/logindialog.h"
#include "core/security/loginform.h"
#include "core/security/loginhook.h"
#include "core/security/password.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "ground/zuverror.h"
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

class TestLoginDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Rebuilt for each test, so the OnFailedLogin callback set in init belongs to the current test
    // only.
    std::unique_ptr<TSegSecurityManager> m_sm;
    std::unique_ptr<FakePrompt> m_prompt;
    // An ordered trace: "shown" plus the name when the form opens, and "failed" when the manager
    // reports a refused login.
    QStringList m_events;

    // One attempt: the password typed (the user name is already in the box), or cancel.
    static ModalScript::Step attempt(const QString &password, QStringList *events)
    {
        return [password, events](QWidget *w) {
            auto *f = qobject_cast<TSegLoginForm *>(w);
            QVERIFY(f);
            *events << "shown " + f->txtUsername->text();
            // Only a null QString means cancel; an empty but non-null one would be typed as an
            // empty password.
            if (password.isNull()) {
                QTest::mouseClick(f->btnCancel, Qt::LeftButton);
                return;
            }
            // Cleared first, so the typed text is all the box holds when the window comes back for
            // another try.
            f->txtPassword->clear();
            QTest::keyClicks(f->txtPassword, password);
            QTest::mouseClick(f->btnLogin, Qt::LeftButton);
        };
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        // Takes the next value of GEN_USERID so the row's id does not clash with ids drawn from
        // that generator.
        const int id = Sql::scalar(m_db->connection(), "SELECT GEN_ID(GEN_USERID, 1) FROM RDB$DATABASE").toInt();
        // Enabled, not an administrator, level '3', with the password stored as a current hash of
        // Segredo. The retry rows type Segredo or wrong texts against it.
        Sql::exec(m_db->connection(),
                  "INSERT INTO USERS (USERID, LOGINNAME, FULLNAME, PWD, ENABLED, ADM, NIVEL, ACCESSCOUNT) "
                  "VALUES (?, 'MARIA', 'Maria', ?, 'True', 'False', '3', 0)",
                  {id, Senhas::GerarHash("Segredo")});
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        LimparSessao();
        m_prompt = std::make_unique<FakePrompt>();
        m_sm = std::make_unique<TSegSecurityManager>(m_db->connection().connectionName());
        m_events.clear();
        // As the main window binds it: every failure is told before the window comes back.
        m_sm->OnFailedLogin = [this](TSegSecurityManager &) {
            m_events << "failed";
            Prompt::warning("Falha na autenticação do Usuário/Senha");
        };
    }
    void cleanup()
    {
        m_sm.reset();
        m_prompt.reset();
        LimparSessao();
    }

    // Rows give the texts typed, one per window, the expected result and the event trace. After
    // three failures no fourth "shown" follows, so three wrong tries end the loop.
    void retryLoop_data()
    {
        QTest::addColumn<QStringList>("typed");   // a null entry cancels
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("events");
        // A null QString, which attempt turns into a click on Cancel.
        const QString cancel;
        QTest::newRow("three wrong passwords") << QStringList{"x", "y", "z"} << false
            << QStringList{"shown MARIA", "failed", "shown MARIA", "failed", "shown MARIA", "failed"};
        QTest::newRow("cancel ends at once") << QStringList{cancel} << false << QStringList{"shown MARIA"};
        QTest::newRow("cancel after a wrong one") << QStringList{"x", cancel} << false
            << QStringList{"shown MARIA", "failed", "shown MARIA"};
        QTest::newRow("right at the second try") << QStringList{"x", "Segredo"} << true
            << QStringList{"shown MARIA", "failed", "shown MARIA"};
        QTest::newRow("right at the last try") << QStringList{"x", "y", "Segredo"} << true
            << QStringList{"shown MARIA", "failed", "shown MARIA", "failed", "shown MARIA"};
        // sEGREDO typed against the hash of Segredo succeeds at the first try, and no failure is
        // logged.
        QTest::newRow("letter case does not count") << QStringList{"sEGREDO"} << true << QStringList{"shown MARIA"};
    }
    void retryLoop()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, result);
        TSegLoginDlg dlg;
        // A manager must be set before Execute, as withoutManagerIsAnError shows.
        dlg.ConfigurarPadraoPrograma();
        dlg.setSecurityManager(m_sm.get());
        // Preset so that every "shown" event finds MARIA already in the box.
        dlg.UserName = "MARIA";
        QList<int> tries;
        // Records the try number the dialog reports before each attempt; the loop below expects
        // them to run 1, 2, 3.
        dlg.OnBeforeLoginAttempt = [&](TSegLoginDlg &d) { tries << d.CurrentTry(); };
        ModalScript script;
        for (const QString &p : typed)
            script.steps << attempt(p, &m_events);
        QCOMPARE(dlg.Execute(), result);
        QTEST(m_events, "events");
        // Only a successful login leaves MARIA as the session's current user. A refusal or a
        // cancel leaves it empty, as init cleared it.
        QCOMPARE(SessaoAtual().CurrentUser, result ? QString("MARIA") : QString());
        // The manager is told which try this is before each attempt.
        for (int i = 0; i < tries.size(); ++i)
            QCOMPARE(tries[i], i + 1);
        // Each failure raised exactly one warning: the count of that message equals the count of
        // "failed" events.
        QCOMPARE(m_prompt->texts().count("Falha na autenticação do Usuário/Senha"), m_events.count("failed"));
    }

    void windowCaptionsAndUpperCaseName()
    {
        TSegLoginDlg dlg;
        dlg.ConfigurarPadraoPrograma();
        dlg.setSecurityManager(m_sm.get());
        QStringList seen;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *f = qobject_cast<TSegLoginForm *>(w);
            // Captions are read before typing. The name box starts empty because UserName was
            // never set here.
            seen << f->windowTitle() << f->labUsername->text() << f->labPassword->text() << f->btnLogin->text()
                 << f->btnCancel->text() << f->txtUsername->text();
            QCOMPARE(f->txtPassword->echoMode(), QLineEdit::Password);
            // Typed in lower case; both dlg.UserName and the session come back as MARIA.
            QTest::keyClicks(f->txtUsername, "maria");
            QTest::keyClicks(f->txtPassword, "Segredo");
            QTest::keyClick(f->txtPassword, Qt::Key_Return);   // Login is the default button
        };
        QVERIFY(dlg.Execute());
        QCOMPARE(seen, (QStringList{"Controle de Acesso", "Usuário:", "Senha:", "Login", "Cancelar", ""}));
        QCOMPARE(dlg.UserName, QString("MARIA"));
        QCOMPARE(SessaoAtual().UserName, QString("MARIA"));
    }

    void withoutManagerIsAnError()
    {
        // No manager is set on this dialog, so Execute throws ZuvError before any window opens and
        // the script sees none.
        TSegLoginDlg dlg;
        ModalScript script;
        try {
            dlg.Execute();
            // Reached only if Execute returns instead of throwing.
            QFAIL("no error");
        } catch (const ZuvError &e) {
            QCOMPARE(e.message(), QString("You must specify a Security Contoller"));
        }
        QCOMPARE(script.shown, 0);
    }

    void hookOffersTheLastLoginName()
    {
        ModalScript script;
        script.steps << attempt("Segredo", &m_events);
        // Logs in directly through the manager, so MARIA is the session and the last login before
        // the hook runs.
        QVERIFY(m_sm->Login("maria", "Segredo"));
        // "Alterar usuário": the window comes back with the name of the last login.
        script.steps.clear();
        script.steps << attempt("errada", &m_events) << attempt(QString(), &m_events);
        // The wrong password and then Cancel make ExecutarLogin answer false; both windows still
        // showed MARIA.
        QVERIFY(!ExecutarLogin(*m_sm, nullptr));
        QCOMPARE(m_events, (QStringList{"shown MARIA", "failed", "shown MARIA"}));
        // A refused login leaves the session as it was.
        QCOMPARE(SessaoAtual().CurrentUser, QString("MARIA"));
    }
};

QTEST_MAIN(TestLoginDialog)
#include "tst_logindialog.moc"

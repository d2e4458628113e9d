/*
 * Runs the security settings window against a real test database and checks what its two ticks
 * leave in the CONFIG row. Helpers write CONFIG and the ADM row of USERS with plain SQL, and read
 * CONFIG the same way, so results are seen past the tbConfig dataset. Before each test, init
 * clears the session, sets both ticks to "False", gives ADM a hashed password and an enabled flag,
 * and makes a new prompt fake so each test sees only its own messages. The data module is made
 * once and published through the global dmZUV for the window to use.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/password.h"
#include "core/security/session.h"
#include "core/security/telaconfigsenhas.h"
#include "core/util/sharedparams.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/testdb.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

// The security settings window on the settings row of a real database.
class TestTelaConfigSenhas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TdmZUV> m_dm;
    // Recreated in init, so its shown list holds only the messages of the current test.
    std::unique_ptr<FakePrompt> m_prompt;

    // Queries the table directly, so a value held only in an unposted tbConfig edit does not show
    // here. The column is formatted into the query text, so pass only a CONFIG column name.
    QString stored(const char *column)
    {
        return Sql::scalar(m_dm->zcFirebird(), QStringLiteral("SELECT %1 FROM CONFIG").arg(QLatin1String(column))).toString();
    }
    void setStored(const QString &senhas, const QString &log)
    {
        Sql::exec(m_dm->zcFirebird(), "UPDATE CONFIG SET USARSENHAS = ?, USARLOG = ?", {senhas, log});
        // The UPDATE bypasses tbConfig, so without this refresh the window would open on the
        // values of the previous test.
        m_dm->tbConfig->refresh();
    }
    void setAdministrator(const QString &password, const QString &enabled)
    {
        // An empty password stores a null PWD instead of a hash; this gives the "administrator
        // without a password" row.
        Sql::exec(m_dm->zcFirebird(), "UPDATE USERS SET PWD = ?, ENABLED = ? WHERE LOGINNAME = 'ADM'",
                  {password.isEmpty() ? QString() : Senhas::GerarHash(password), enabled});
    }
    void logIn(bool admin, int level = 5)
    {
        Sessao s;
        s.CurrentUser = s.UserName = "MARIA";
        s.IsAdmin = admin;
        s.LevelNumber = level;
        // Level 1 is used below as the read-only case; the default of 5 lets the user confirm.
        SubstituirSessao(s);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        // Catches any message shown while the data module is created; the test fails with the last
        // text if one appears.
        FakePrompt quiet;
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        QVERIFY2(quiet.shown.isEmpty(), qPrintable(quiet.lastText()));
        dmZUV = m_dm.get();
    }
    void cleanupTestCase()
    {
        // The global is cleared before the module it points at is destroyed.
        dmZUV = nullptr;
        m_dm.reset();
        m_db.reset();
    }
    void init()
    {
        LimparSessao();
        setStored("False", "False");
        setAdministrator("segredo", "True");
        m_prompt = std::make_unique<FakePrompt>();
    }
    void cleanup()
    {
        // A test that fails midway can leave the row in edit, and the next test's refresh would
        // then run on an edited row.
        if (m_dm->tbConfig->isEditing())
            m_dm->tbConfig->cancel();
        m_prompt.reset();
        LimparSessao();
    }

    void tickThenFecharStoresNothing()
    {
        TTelaConfigSenhas tela;
        tela.show();
        // Both buttons stay disabled until a tick changes.
        QVERIFY(!tela.bbConfirmar->isEnabled());
        QVERIFY(!tela.bbCancelar->isEnabled());
        QTest::mouseClick(tela.cbUsarLog, Qt::LeftButton);
        QVERIFY(tela.cbUsarLog->isChecked());
        QVERIFY(tela.bbConfirmar->isEnabled());
        QVERIFY(tela.bbCancelar->isEnabled());
        // Fechar discards the edit, so both the stored column and the dataset field still read
        // "False".
        QTest::mouseClick(tela.bbFechar, Qt::LeftButton);
        QVERIFY(!tela.isVisible());
        QVERIFY(!m_dm->tbConfig->isEditing());
        QCOMPARE(stored("USARLOG"), QString("False"));
        QCOMPARE(m_dm->tbConfig->fieldByName("USARLOG")->asString(), QString("False"));
    }

    void confirmWritesBothTicks()
    {
        int posts = 0;
        // The existing handler is kept and put back after the clicks; the counter shows that two
        // ticks are written in a single post.
        const auto afterPost = m_dm->tbConfig->afterPost;
        m_dm->tbConfig->afterPost = [&](DataSet &) { ++posts; };
        TTelaConfigSenhas tela;
        tela.show();
        QTest::mouseClick(tela.cbUsarSenhas, Qt::LeftButton);
        QTest::mouseClick(tela.cbUsarLog, Qt::LeftButton);
        QTest::mouseClick(tela.bbConfirmar, Qt::LeftButton);
        m_dm->tbConfig->afterPost = afterPost;
        QCOMPARE(posts, 1);
        QVERIFY(m_prompt->shown.isEmpty());
        QCOMPARE(stored("USARSENHAS"), QString("True"));
        QCOMPARE(stored("USARLOG"), QString("True"));
        // After a confirm there is nothing pending, and closing afterwards leaves the stored
        // values alone.
        QVERIFY(!tela.bbConfirmar->isEnabled());
        tela.close();
        QCOMPARE(stored("USARLOG"), QString("True"));
    }

    void cancelDropsTheTicks()
    {
        TTelaConfigSenhas tela;
        tela.show();
        QTest::mouseClick(tela.cbUsarLog, Qt::LeftButton);
        QTest::mouseClick(tela.bbCancelar, Qt::LeftButton);
        // Cancelar keeps the window open and only reverts the ticks.
        QVERIFY(tela.isVisible());
        QVERIFY(!tela.cbUsarLog->isChecked());
        QVERIFY(!m_dm->tbConfig->isEditing());
        QVERIFY(!tela.bbCancelar->isEnabled());
        QCOMPARE(stored("USARLOG"), QString("False"));
    }

    void passwordsOnlyWithAnAdministratorWhoCanLogIn_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("after");
        QTest::newRow("administrator with a password") << "False" << "segredo" << "True" << "True";
        QTest::newRow("administrator without a password") << "False" << "" << "True" << "False";
        QTest::newRow("administrator disabled") << "False" << "segredo" << "False" << "False";
        // With USARSENHAS already "True", the click switches it off, and no administrator check or
        // message is expected.
        QTest::newRow("switching off needs nobody") << "True" << "" << "True" << "False";
    }
    void passwordsOnlyWithAnAdministratorWhoCanLogIn()
    {
        QFETCH(QString, before);
        QFETCH(QString, password);
        QFETCH(QString, enabled);
        QFETCH(QString, after);
        setStored(before, "False");
        setAdministrator(password, enabled);
        TTelaConfigSenhas tela;
        tela.show();
        QTest::mouseClick(tela.cbUsarSenhas, Qt::LeftButton);
        QTest::mouseClick(tela.bbConfirmar, Qt::LeftButton);
        tela.close();
        QCOMPARE(stored("USARSENHAS"), after);
        // A refusal is expected only where switching on was asked for and the stored value stayed
        // "False".
        const bool refused = before == "False" && after == "False";
        QCOMPARE(m_prompt->texts(), refused ? QStringList{"Cadastre um usuário ADMINISTRADOR ativo e com senha\r"
                                                          "antes de ativar o uso de senhas no programa!"}
                                            : QStringList{});
    }

    void readOnlyLevelCannotConfirm()
    {
        // Even an administrator at level 1 gets the read-only message, and nothing is stored.
        logIn(true, 1);
        TTelaConfigSenhas tela;
        tela.show();
        QTest::mouseClick(tela.cbUsarLog, Qt::LeftButton);
        QTest::mouseClick(tela.bbConfirmar, Qt::LeftButton);
        QCOMPARE(m_prompt->texts(), QStringList{"Permissão somente para LEITURA!"});
        tela.close();
        QCOMPARE(stored("USARLOG"), QString("False"));
    }

    void opensForAdministratorsOnly_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("opens");
        // With nobody logged in, the window still opens.
        QTest::newRow("nobody logged in") << false << false << true;
        QTest::newRow("administrator") << true << true << true;
        QTest::newRow("other user") << true << false << false;
    }
    void opensForAdministratorsOnly()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, admin);
        QFETCH(bool, opens);
        if (loggedIn)
            logIn(admin);
        QString title;
        // The script runs each step on the modal widget that Executar shows and counts how many
        // were shown.
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *t = qobject_cast<TTelaConfigSenhas *>(w);
            title = t->windowTitle();
            QTest::mouseClick(t->cbUsarLog, Qt::LeftButton);
            t->reject();   // closing by the title bar drops the tick too
        };
        // Executar returns whether the window was opened. When it refuses, no modal is shown and
        // only the administrator message appears.
        QCOMPARE(TTelaConfigSenhas::Executar(nullptr), opens);
        QCOMPARE(script.shown, opens ? 1 : 0);
        QCOMPARE(title, opens ? QString("Segurança") : QString());
        QCOMPARE(stored("USARLOG"), QString("False"));
        QVERIFY(!m_dm->tbConfig->isEditing());
        if (!opens)
            QCOMPARE(m_prompt->texts(), QStringList{"Somente usuário ADMINISTRADOR pode acessar esta opção!"});
    }
};

QTEST_MAIN(TestTelaConfigSenhas)
#include "tst_telaconfigsenhas.moc"

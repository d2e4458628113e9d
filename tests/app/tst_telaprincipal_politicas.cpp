/*
 * Tests how the main window applies the form policies stored in PERMISSIONS to each user who logs
 * in. Before every test, init() rebuilds three users and three policies in the shared Firebird
 * fixture and clears the session, shared parameters and the fake prompt. Each test builds a
 * TTelaPrincipal whose construction shows the login form, and a ModalScript step from entrar()
 * answers it. The test then checks whether actions are enabled or visible. RegistrarAbertura marks
 * a command as having a window or not, and that mark limits what a policy can enable. The global
 * dmZUV points into the fixture for the whole run.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/formpolicy.h"
#include "core/security/formpolicydesigner.h"
#include "core/security/loginform.h"
#include "core/security/password.h"
#include "core/security/permissiontree.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "support/dmfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// The main window's stored form policies: what each user meets at login, and
// how they agree with commands whose window is not there.
class TestTelaPrincipalPoliticas : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;
    // Points into m_amb and is not owned, so it is valid only while m_amb lives.
    FakePrompt *m_prompt = nullptr;

    QSqlDatabase db() { return m_amb->dm.zcFirebird(); }
    void sql(const QString &texto, const QVariantList &valores = {}) { Sql::exec(db(), texto, valores); }
    void addUser(const QString &login, bool admin, const QStringList &permissoes)
    {
        // The id comes from the GEN_USERID generator, which advances on every call, so users added
        // again in later tests never reuse a key even though init deletes their rows.
        const int id = Sql::scalar(db(), "SELECT GEN_ID(GEN_USERID, 1) FROM RDB$DATABASE").toInt();
        // The stored password is the hash of "Segredo1", the same text entrar() types. ENABLED is
        // 'True' so the login is accepted, and the ADM flag is stored as the text 'True' or
        // 'False'.
        sql("INSERT INTO USERS (USERID, LOGINNAME, FULLNAME, PWD, ENABLED, ADM, NIVEL, ACCESSCOUNT) "
            "VALUES (?, ?, 'Nome', ?, 'True', ?, '5', 0)",
            {id, login, Senhas::GerarHash("Segredo1"), admin ? "True" : "False"});
        // Each permission becomes one USERACCESS row keyed by login name; this row is what grants
        // the user the policy of the same name.
        for (const QString &p : permissoes)
            sql("INSERT INTO USERACCESS (USERNAME, PERMISSION) VALUES (?, ?)", {login, p});
    }
    // Writes one PERMISSIONS row bound to the form 'TelaPrincipal'. itens is a comma-separated
    // list of action names, and the action is stored as the enum's integer value.
    void politica(const QString &nome, const QString &itens, TSegPolicyAction acao)
    {
        sql("INSERT INTO PERMISSIONS (PERMISSION, ITEMS, ACTIONS, FORMNAME) VALUES (?, ?, ?, 'TelaPrincipal')",
            {nome, itens, int(acao)});
    }
    // Builds a ModalScript step that receives the modal widget. A failed QVERIFY returns only from
    // the lambda, so the login is then left unanswered.
    static ModalScript::Step entrar(const QString &login)
    {
        return [login](QWidget *w) {
            auto *f = qobject_cast<TSegLoginForm *>(w);
            QVERIFY(f);
            f->txtUsername->setText(login);
            f->txtPassword->setText("Segredo1");
            f->btnLogin->click();
        };
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        m_prompt = &m_amb->prompt;
        // The window code finds the data module through this global. cleanupTestCase sets it back
        // to nullptr before destroying the fixture.
        dmZUV = &m_amb->dm;
    }
    void init()
    {
        // Clears the previous test's login and shared parameters so they cannot leak into this
        // test.
        LimparSessao();
        RestaurarParametrosCompartilhados();
        sql("DELETE FROM PERMISSIONS");
        sql("DELETE FROM USERACCESS");
        // Every user except ADM is deleted before the test users are added again.
        sql("DELETE FROM USERS WHERE LOGINNAME <> 'ADM'");
        // USARSENHAS 'True' makes the main window ask for a login. Logging and the backup request
        // are turned off here.
        sql("UPDATE CONFIG SET USARSENHAS = 'True', USARLOG = 'False', SOLICITARBACKUP = 'False'");
        // The data module's CONFIG data set is refreshed so it sees the UPDATE above.
        m_amb->dm.tbConfig->refresh();
        // MARIA holds Auditoria and QRCode, PEDRO holds nothing, and CHEFE is an administrator who
        // holds nothing.
        addUser("MARIA", false, {"Auditoria", "QRCode"});
        addUser("PEDRO", false, {});
        addUser("CHEFE", true, {});
        politica("Auditoria", "Relatorios_Auditoria,Utilitarios_Configuracoes", paDisable);
        politica("Calculadora", "Utilitarios_Calculadora", paHide);
        // acQrCode has no window yet.
        politica("QRCode", "acQrCode", paDisable);
        // Cleared last so that nothing shown during setup counts in a test.
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        // Teardown runs in order: the session is cleared, the global pointer is dropped, and then
        // the fixture that owns the data module is destroyed.
        LimparSessao();
        dmZUV = nullptr;
        m_amb.reset();
    }

    void cadaUsuarioEncontraSuasDiretrizes_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("com a permissão") << "MARIA" << true;
        QTest::newRow("sem a permissão") << "PEDRO" << false;
        // Administrators meet the policies too: they grant themselves what they need.
        QTest::newRow("administrador sem a permissão") << "CHEFE" << false;
    }
    // MARIA holds Auditoria, so both of its items stay enabled, while PEDRO and CHEFE find them
    // disabled. Nobody holds Calculadora, so its item is hidden for all three. The count of 3 is
    // the three rows written by init.
    void cadaUsuarioEncontraSuasDiretrizes()
    {
        QFETCH(QString, login);
        QFETCH(bool, permitido);
        ModalScript roteiro;
        roteiro.steps = {entrar(login)};
        // Building the window shows the login modal, which roteiro answers with the step above.
        TTelaPrincipal tela;
        QVERIFY(!tela.LoginRecusado());
        QCOMPARE(tela.segFormPolicy1->Policies().Count(), 3);
        QCOMPARE(tela.acao("Relatorios_Auditoria")->isEnabled(), permitido);
        QCOMPARE(tela.acao("Utilitarios_Configuracoes")->isEnabled(), permitido);
        QCOMPARE(tela.acao("Utilitarios_Calculadora")->isVisible(), false);
        // Not named by any policy.
        QVERIFY(tela.acao("Ajuda_SobreOPrograma")->isEnabled());
    }

    // Giving a policy back never enables a command that has no window; once the
    // window is there the policy still decides.
    void semJanelaContinuaInativo()
    {
        ModalScript roteiro;
        roteiro.steps = {entrar("MARIA")};
        TTelaPrincipal tela;
        // An empty callable registers acQrCode as a command with no window.
        tela.RegistrarAbertura("acQrCode", {});   // a command without its window
        // MARIA holds QRCode, yet the action stays disabled because it has no window.
        QVERIFY(tela.segSecurityManager1->HasPermission("QRCode"));
        QVERIFY(!tela.acQrCode->isEnabled());
        // A non-empty callable supplies the window, and from then on MARIA's policy enables the
        // action.
        tela.RegistrarAbertura("acQrCode", [] {});
        QVERIFY(tela.acQrCode->isEnabled());

        // The steps are replaced so that the next login modal logs in as PEDRO.
        roteiro.steps = {entrar("PEDRO")};
        // Switching user shows the login form again and reapplies the policies for PEDRO.
        tela.Acesso_AlterarUsuarioClick();
        QCOMPARE(SessaoAtual().CurrentUser, QString("PEDRO"));
        QVERIFY(!tela.acQrCode->isEnabled());
        // A window that lands later does not lift the restriction.
        tela.RegistrarAbertura("acQrCode", [] {});
        QVERIFY(!tela.acQrCode->isEnabled());
    }

    void trocarUsuarioDevolveOQueFoiRestrito()
    {
        ModalScript roteiro;
        roteiro.steps = {entrar("PEDRO")};
        TTelaPrincipal tela;
        tela.RegistrarAbertura("acQrCode", {});   // a command without its window
        QVERIFY(!tela.acao("Relatorios_Auditoria")->isEnabled());
        roteiro.steps = {entrar("MARIA")};
        tela.Acesso_AlterarUsuarioClick();
        // The Auditoria item that was disabled for PEDRO is enabled again after MARIA logs in.
        QVERIFY(tela.acao("Relatorios_Auditoria")->isEnabled());
    }

    // Reconnecting to a database without passwords: nobody logs in and the
    // previous user's restrictions go.
    void semSenhasNenhumaDiretriz()
    {
        ModalScript roteiro;
        roteiro.steps = {entrar("PEDRO")};
        TTelaPrincipal tela;
        tela.RegistrarAbertura("acQrCode", {});   // a command without its window
        QVERIFY(!tela.acao("Relatorios_Auditoria")->isEnabled());
        sql("UPDATE CONFIG SET USARSENHAS = 'False'");
        m_amb->dm.tbConfig->refresh();
        // With USARSENHAS off, the session ends with nobody logged in. The disable and hide
        // policies are lifted, but acQrCode stays off because it still has no window.
        QVERIFY(tela.ControlarAcesso());
        QVERIFY(!SessaoAtual().logado());
        QVERIFY(tela.acao("Relatorios_Auditoria")->isEnabled());
        QVERIFY(tela.acao("Utilitarios_Calculadora")->isVisible());
        QVERIFY(!tela.acQrCode->isEnabled());
    }

    // "Permissões" opens the designer on the main window: menu items and
    // actions only, without the ignored ones; what it saves applies at once.
    void permissoesAbreODesigner()
    {
        ModalScript roteiro;
        roteiro.steps = {entrar("CHEFE")};
        TTelaPrincipal tela;
        QStringList oferecidos;
        // This step handles the designer dialog. It collects the text of every child of each
        // top-level item in tvComponents, which are the names the designer offers.
        roteiro.steps = {[&](QWidget *w) {
            auto *f = qobject_cast<TfrmFormPolicy *>(w);
            QVERIFY(f);
            for (int i = 0; i < f->tvComponents->topLevelItemCount(); ++i)
                for (int j = 0; j < f->tvComponents->topLevelItem(i)->childCount(); ++j)
                    oferecidos << f->tvComponents->topLevelItem(i)->child(j)->text(0);
            QVERIFY(f->tvPolicies->NoTopo("Auditoria"));
            // Adds a policy named Backup that covers Utilitarios_BackupRapido; OK then saves it.
            QTreeWidgetItem *nova = f->AdicionarDiretriz("Backup");
            QVERIFY(f->AdicionarComponenteNaDiretriz(nova, "Utilitarios_BackupRapido"));
            f->btnOK->click();
        }};
        // CHEFE is an administrator, so triggering this action opens the designer as a second
        // modal.
        tela.acao("Acesso_Configuracoes_Permissoes")->trigger();
        QCOMPARE(roteiro.shown, 2);   // the login, then the designer
        QVERIFY(oferecidos.contains("Relatorios_Auditoria"));
        QVERIFY(oferecidos.contains("acListaPagamentos"));
        QVERIFY(oferecidos.contains("Cadastros"));   // a sub-menu, by its own name
        // None of these names may be offered, and neither may any name ending in "_Item".
        for (const char *ignorado : {"Arquivo_Sair", "acNovoPedido", "acTotalizarItens", "LogotipoEmpresa"})
            QVERIFY2(!oferecidos.contains(ignorado), ignorado);
        for (const QString &n : oferecidos)
            QVERIFY2(!n.endsWith("_Item"), qPrintable(n));
        // CHEFE lacks "Backup": saved and applied.
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM PERMISSIONS WHERE PERMISSION = 'Backup' "
                                   "AND FORMNAME = 'TelaPrincipal'").toInt(), 1);
        // CHEFE has no USERACCESS row for Backup, so the policy just saved disables the action at
        // once.
        QVERIFY(!tela.acao("Utilitarios_BackupRapido")->isEnabled());
    }

    // MARIA is not an administrator, so the designer never opens and the refusal comes through the
    // fake prompt.
    void permissoesSoParaAdministrador()
    {
        ModalScript roteiro;
        roteiro.steps = {entrar("MARIA")};
        TTelaPrincipal tela;
        tela.acao("Acesso_Configuracoes_Permissoes")->trigger();
        QCOMPARE(roteiro.shown, 1);   // the login only
        QCOMPARE(m_prompt->texts(), QStringList{"Somente usuário ADMINISTRADOR pode acessar esta opção!"});
    }
};

QTEST_MAIN(TestTelaPrincipalPoliticas)
#include "tst_telaprincipal_politicas.moc"

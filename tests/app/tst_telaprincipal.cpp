/*
 * Exercises the main window against a real embedded database through the global data module and a
 * fake prompt that records every message box and answers from a script. initTestCase builds the
 * database, the prompt fake and the data module once and publishes the module through dmZUV. init
 * then reconnects if a previous window's close disconnected, empties the session, shared
 * parameters, tables and zuv.ini, and clears the prompt records. Each test builds a
 * TTelaPrincipal, scripts prompt answers or login dialogs with ModalScript, acts on the window,
 * and checks the window, the CONFIG row, the ini file and the recorded prompts.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/loginform.h"
#include "core/security/password.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "app/telaprincipal_status.h"
#include "app/startup.h"
#include "core/util/fileversion.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbimage.h"
#include "printing/cupons/cupons.h"
#include "printing/fakeprinters.h"
#include "printing/textmode/txtprinter.h"
#include "registers/empresa/telaempresa.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/testdb.h"
#include "support/telas.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QToolButton>

// The main window against a real embedded database: start-up, status bar,
// login, closing and the window's keys.
class TestTelaPrincipal : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Holds the message boxes shown (shown), the queued answers (answers) and the unscripted
    // counter; init empties all three so no test sees another's prompts.
    std::unique_ptr<FakePrompt> m_prompt;
    // Also published as the global dmZUV, so the window under test reaches this same connection
    // and tables; cleanupTestCase clears that global before destroying the module.
    std::unique_ptr<TdmZUV> m_dm;

    // Taken from the data module on each call, so it follows a reconnection made by
    // DataModuleCreate.
    QSqlDatabase db() { return m_dm->zcFirebird(); }
    void sql(const QString &texto, const QVariantList &valores = {}) { Sql::exec(db(), texto, valores); }
    // The UPDATE has no WHERE and so sets the column on every CONFIG row; the refresh makes
    // tbConfig, which the window reads, see the new value instead of its cached one.
    void config(const QString &coluna, const QVariant &valor)
    {
        // Column names from this test's own literals only.
        sql(QStringLiteral("UPDATE CONFIG SET %1 = ?").arg(coluna), {valor});
        m_dm->tbConfig->refresh();
    }
    // Creates an enabled user with a fresh id and returns that id, storing the password only as
    // Senhas::GerarHash output and the flags as the texts 'True' or 'False'.
    int addUser(const QString &login, const QString &senha, bool admin, int nivel)
    {
        // GEN_ID(GEN_USERID, 1) advances the Firebird generator and returns the new value, so
        // repeated calls give distinct ids.
        const int id = Sql::scalar(db(), "SELECT GEN_ID(GEN_USERID, 1) FROM RDB$DATABASE").toInt();
        // The level goes in as text, e.g. nivel 3 becomes '3'.
        sql("INSERT INTO USERS (USERID, LOGINNAME, FULLNAME, PWD, ENABLED, ADM, NIVEL, ACCESSCOUNT) "
            "VALUES (?, ?, 'Nome', ?, 'True', ?, ?, 0)",
            {id, login, Senhas::GerarHash(senha), admin ? "True" : "False", QString::number(nivel)});
        return id;
    }
    // Builds a step for ModalScript that fills the login form and clicks its login button; if the
    // dialog is not a TSegLoginForm the QVERIFY fails and returns from the lambda only.
    static ModalScript::Step entrar(const QString &login, const QString &senha)
    {
        return [login, senha](QWidget *w) {
            auto *f = qobject_cast<TSegLoginForm *>(w);
            QVERIFY(f);
            f->txtUsername->setText(login);
            f->txtPassword->setText(senha);
            f->btnLogin->click();
        };
    }
    // Step that cancels the login dialog, standing for a user who gives up logging in.
    static void desistir(QWidget *w)
    {
        QVERIFY(qobject_cast<TSegLoginForm *>(w));
        static_cast<QDialog *>(w)->reject();
    }
    // Replaces the current session directly, with level 5, without any login dialog.
    static void sessao(const QString &login, bool admin)
    {
        Sessao s;
        s.CurrentUser = login;
        s.UserName = login;
        s.IsAdmin = admin;
        s.LevelNumber = 5;
        SubstituirSessao(s);
    }

private slots:
    // The test database and its network settings exist before the data module is built, and the
    // prompt fake before any window can show a box.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        dmZUV = m_dm.get();
    }
    // Runs before every test function and every data row.
    void init()
    {
        // Closing the window disconnects the database.
        if (!m_dm->conectado())
            m_dm->DataModuleCreate();
        QVERIFY(m_dm->tbConfig->active());
        // Session and shared parameters are reset, since tests such as
        // versaoGravadaParaQualquerNivel and verificaAdministrador change them.
        LimparSessao();
        RestaurarParametrosCompartilhados();
        sql("DELETE FROM LOGS");
        sql("DELETE FROM EMPRESA");
        // Every user except ADM is removed, so addUser can add MARIA again in each row.
        sql("DELETE FROM USERS WHERE LOGINNAME <> 'ADM'");
        // VERSAO '0.1' makes every window start write the current version, which criacaoEExibicao
        // and versaoGravadaParaQualquerNivel check.
        sql("UPDATE CONFIG SET USARSENHAS = 'False', USARLOG = 'False', SOLICITARBACKUP = 'False', "
            "ATUALIZARAGENDA = 'False', IDIOMA = '', VERSAO = '0.1'");
        m_dm->tbConfig->refresh();
        m_dm->tbEmpresa->refresh();
        // Stored preferences and window state are removed so they do not leak between tests.
        QFile::remove(CaminhoIni("zuv"));
        // Removes a folder named zuv.ini left by the "pasta" row of fecharComIniBloqueado, which
        // the QFile::remove there cannot delete.
        QDir(m_db->folder() + "zuv.ini").removeRecursively();
        m_prompt->shown.clear();
        m_prompt->answers.clear();
        m_prompt->unscripted = 0;
    }
    // The global is cleared before the module it points to is destroyed.
    void cleanupTestCase()
    {
        LimparSessao();
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    // With one company row and passwords off, checks the caption, the four status panels, the fit
    // to the screen, the stored version and the logo binding.
    void criacaoEExibicao()
    {
        sql("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, RAZAOSOCIAL) VALUES (1, 'Gráfica Central', 'Central Impressos Ltda')");
        m_dm->tbEmpresa->refresh();
        TTelaPrincipal tela;
        // Building the window sets the global TelaPrincipal to it.
        QCOMPARE(TelaPrincipal, &tela);
        QVERIFY(!tela.LoginRecusado());
        tela.show();
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));

        QCOMPARE(tela.windowTitle(), QString("ZUV - Gráfica Central"));
        // Panels are, in order: company name (RAZAOSOCIAL), program version, database location,
        // logged user; the last is empty with nobody logged in.
        QCOMPARE(tela.StatusBarPro1->textoPainel(0), QString("Central Impressos Ltda"));
        QCOMPARE(tela.StatusBarPro1->textoPainel(1), VersaoPrograma());
        // A local database: the path alone, no stray colon.
        QCOMPARE(tela.StatusBarPro1->textoPainel(2), m_db->path().toLower());
        QCOMPARE(tela.StatusBarPro1->textoPainel(3), QString());
        // The outer frame, title bar included, covers exactly the screen's free area.
        QCOMPARE(tela.frameGeometry(), tela.screen()->availableGeometry());
        // The version reached the settings row, not only the screen.
        QCOMPARE(Sql::scalar(db(), "SELECT VERSAO FROM CONFIG").toString(), VersaoPrograma());
        QVERIFY(!VersaoPrograma().isEmpty());
        // The logo is bound to LOGOTIPO1 of the company data source, so it follows that record.
        QCOMPARE(tela.LogotipoEmpresa->dataSource(), m_dm->dsEmpresa);
        QCOMPARE(tela.LogotipoEmpresa->fieldName(), QString("LOGOTIPO1"));
        QVERIFY(tela.LogotipoEmpresa->isEnabled());
        // Nobody logs in while passwords are off, and the administrator menus are free.
        QVERIFY(tela.SegurancaConhecida());
        QVERIFY(tela.acao("Arquivo_AtualizarBaseDeDados")->isEnabled());
        // With nobody logged in the access level is 5, as sessao also sets.
        QCOMPARE(NivelAcesso, 5);
    }

    // The caption and the company's panel follow the company's record when it is
    // saved in the company window, a new shop's first record included; typing alone
    // changes nothing.
    void legendaSegueAEmpresaGravada_data()
    {
        // "existia" decides whether a company record exists before the window is built.
        QTest::addColumn<bool>("existia");
        QTest::newRow("primeiro cadastro") << false;
        QTest::newRow("nome alterado") << true;
    }
    void legendaSegueAEmpresaGravada()
    {
        QFETCH(bool, existia);
        if (existia) {
            sql("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, RAZAOSOCIAL) VALUES (1, 'Antiga', 'Antiga Ltda')");
            m_dm->tbEmpresa->refresh();
        }
        TTelaPrincipal tela;
        tela.show();
        // Without a record the caption is "ZUV - " with an empty name.
        const QString antes = existia ? QString("Antiga") : QString();
        QCOMPARE(tela.windowTitle(), "ZUV - " + antes);

        TTelaEmpresa empresa;
        empresa.show();
        empresa.botaoAlterar->click();
        QVERIFY(m_dm->tbEmpresa->isEditing());
        // Each field is focused and selected so the typed text replaces what it held.
        for (auto [campo, texto] : {std::pair{empresa.dbeNomeFantasia, "Copiadora Sol"},
                                    std::pair{empresa.dbeNomeEmpresa, "Sol Copias Ltda"}}) {
            campo->setFocus();
            campo->selectAll();
            QTest::keyClicks(campo, texto);
        }
        // Typing left the record in edit, so the caption must not change yet.
        QCOMPARE(tela.windowTitle(), "ZUV - " + antes);
        m_prompt->answers << Prompt::No;   // no e-mail for the empty site
        empresa.botaoConfirmar->click();
        // Confirming posts the record and returns the table to Browse; only then do caption and
        // panel 0 change.
        QCOMPARE(m_dm->tbEmpresa->state(), DataSetState::Browse);
        QCOMPARE(tela.windowTitle(), QString("ZUV - Copiadora Sol"));
        QCOMPARE(tela.StatusBarPro1->textoPainel(0), QString("Sol Copias Ltda"));
        QCOMPARE(tela.StatusBarPro1->textoPainel(1), VersaoPrograma());

        // A change given up leaves what was saved.
        empresa.botaoAlterar->click();
        empresa.dbeNomeFantasia->selectAll();
        QTest::keyClicks(empresa.dbeNomeFantasia, "Outra");
        // Cancelling drops the edit, so the caption keeps the last saved name.
        empresa.botaoCancelar->click();
        QCOMPARE(tela.windowTitle(), QString("ZUV - Copiadora Sol"));
        // close() returns true once nothing is left in edit.
        QVERIFY(empresa.close());
    }

    // The shop's logo shows in its colours, as printed, and still only shows:
    // clicks and keys on it change nothing.
    void logotipoEmCores()
    {
        // A 60x40 solid red image is stored as PNG bytes through a bound parameter, so the logo
        // has a known colour and size.
        QImage logo(60, 40, QImage::Format_RGB32);
        logo.fill(QColor(220, 20, 20));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && logo.save(&buffer, "PNG"));
        sql("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, LOGOTIPO1) VALUES (1, 'Gráfica', ?)", {png});
        m_dm->tbEmpresa->refresh();
        TTelaPrincipal tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.resize(1200, 700);   // wide enough for the logo
        // QTRY because the logo's visibility follows the window's width after the resize is
        // handled.
        QTRY_VERIFY(tela.LogotipoEmpresa->isVisible());
        QVERIFY(!tela.LogotipoEmpresa->picture().isNull());
        QVERIFY(tela.LogotipoEmpresa->isEnabled());
        // The centre pixel of the drawn widget must stay strongly red; a drawing that lost the
        // colour would bring the three channels close together and fail the check.
        const QImage desenho = tela.LogotipoEmpresa->grab().toImage();
        const QColor meio = desenho.pixelColor(desenho.rect().center());
        QVERIFY2(meio.red() > 180 && meio.green() < 80 && meio.blue() < 80,
                 qPrintable(QString("cor %1").arg(meio.name())));

        // With no focus the widget cannot take keys, and neither the double click nor Delete may
        // put the record in edit or drop the picture.
        QCOMPARE(tela.LogotipoEmpresa->focusPolicy(), Qt::NoFocus);
        QTest::mouseDClick(tela.LogotipoEmpresa, Qt::LeftButton);
        QTest::keyClick(tela.LogotipoEmpresa, Qt::Key_Delete);
        QCOMPARE(m_dm->tbEmpresa->state(), DataSetState::Browse);
        // The picture keeps the stored 60x40 size.
        QCOMPARE(tela.LogotipoEmpresa->picture().size(), logo.size());
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }

    // Fitted to the free area, frame included, and kept there while the fit is
    // looked at again after showing (a window manager may tell the frame late);
    // a size given meanwhile is not undone.
    void molduraDentroDaAreaAoAssentar()
    {
        // The fit is checked after exposure, repeatedly, and a later resize must survive the
        // re-checks.
        TTelaPrincipal tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        const QRect livre = tela.screen()->availableGeometry();
        // QTRY waits for the frame to match, since the frame size can arrive after showing.
        QTRY_COMPARE(tela.frameGeometry(), livre);
        // The client area starts below the free area's top, showing that the title bar is counted
        // inside the fit.
        QVERIFY(tela.geometry().top() > livre.top());
        // Ten checks 50 ms apart: about half a second in which the fit must not drift.
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(50);
            QCOMPARE(tela.frameGeometry(), livre);
        }
        // A size set by the user after the fit must still hold 400 ms later.
        tela.resize(700, 500);
        QTest::qWait(400);
        QCOMPARE(tela.size(), QSize(700, 500));
    }

    // A local database shows the path alone; a server one shows host, colon, path; both
    // lowercased, e.g. srv01 and C:\Dados\ZUV.FDB give srv01:c:\dados\zuv.fdb.
    void painelDoBanco_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("texto");
        QTest::newRow("local") << "" << "/Dados/ZUV.FDB" << "/dados/zuv.fdb";
        QTest::newRow("servidor") << "srv01" << "C:\\Dados\\ZUV.FDB" << "srv01:c:\\dados\\zuv.fdb";
    }
    void painelDoBanco()
    {
        QFETCH(QString, host);
        QFETCH(QString, banco);
        QFETCH(QString, texto);
        // The old values are saved and written back before the QCOMPARE, so a failing compare,
        // which returns at once, leaves the network settings as found.
        const QString antesHost = LerIni("rede", "Config", "Hostname");
        const QString antesBanco = LerIni("rede", "Config", "Database");
        GravarIni("rede", "Config", "Hostname", host);
        GravarIni("rede", "Config", "Database", banco);
        const QString obtido = TextoPainelBanco();
        GravarIni("rede", "Config", "Hostname", antesHost);
        GravarIni("rede", "Config", "Database", antesBanco);
        QCOMPARE(obtido, texto);
    }

    // A read-only user starting a new version is not refused anything.
    void versaoGravadaParaQualquerNivel()
    {
        // The session and level 1 are set after construction but before show, so the version write
        // at show runs as a read-only user.
        TTelaPrincipal tela;
        sessao("LEITOR", false);
        NivelAcesso = 1;
        tela.show();
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
        QCOMPARE(Sql::scalar(db(), "SELECT VERSAO FROM CONFIG").toString(), VersaoPrograma());
        // The version must reach both the database row and tbConfig's cached field.
        QCOMPARE(m_dm->tbConfig->fieldByName("VERSAO")->asString(), VersaoPrograma());
    }

    // Checks where the panels sit, the tool buttons' exact order, the button bar height and the
    // close button's texts.
    void paineisNoLugar()
    {
        TTelaPrincipal tela;
        QCOMPARE(tela.findChild<PainelClientes *>()->parentWidget(), tela.painelCadastros);
        QVERIFY(tela.findChild<QWidget *>("rdbgPendencias"));
        QVERIFY(tela.PanelPendencias->isAncestorOf(tela.findChild<QWidget *>("rdbgPendencias")));
        const QStringList botoes = {"sbCadastros", "sbClientes", "sbGrafica", "sbCopiadora", "sbPedidos",
                                    "sbPagamentos", "sbCaixa", "sbAcesso", "sbBackup"};
        QStringList encontrados;
        // children() keeps insertion order, so the compare needs exactly these widget children, in
        // this order.
        for (QObject *o : tela.GridPanel1->children())
            if (o->isWidgetType())
                encontrados << o->objectName();
        QCOMPARE(encontrados, botoes);
        QCOMPARE(tela.GridPanel1->height(), 75);
        QCOMPARE(tela.sbFechar->text(), QString("Fechar"));
        QCOMPARE(tela.sbFechar->toolTip(), QString("Fechar o programa"));
    }

    // "atualizar" is the ATUALIZARAGENDA value; "carregada" whether showing the window opens the
    // pending orders query.
    void agendaAoExibir_data()
    {
        QTest::addColumn<QString>("atualizar");
        QTest::addColumn<bool>("carregada");
        QTest::newRow("ligada") << "True" << true;
        QTest::newRow("desligada") << "False" << false;
    }
    void agendaAoExibir()
    {
        QFETCH(QString, atualizar);
        QFETCH(bool, carregada);
        // The query is closed first so its state after show comes from showing alone.
        m_dm->qryPedidosPendentes->close();
        config("ATUALIZARAGENDA", atualizar);
        TTelaPrincipal tela;
        tela.show();
        QCOMPARE(m_dm->qryPedidosPendentes->active(), carregada);
    }

    // PT-BR with no file gives one message; ENG with a file translates; an unknown value such as
    // XX shows nothing and keeps the built-in captions.
    void idioma_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("comArquivo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("legendaSair");
        QTest::newRow("sem arquivo") << "PT-BR" << false << "Arquivo de tradução (PT-BR) não encontrado!" << "&Sair";
        QTest::newRow("traduzido") << "ENG" << true << "" << "E&xit";
        QTest::newRow("outro valor") << "XX" << false << "" << "&Sair";
    }
    void idioma()
    {
        QFETCH(QString, idioma);
        QFETCH(bool, comArquivo);
        QFETCH(QString, mensagem);
        QFETCH(QString, legendaSair);
        if (comArquivo) {
            // Language files sit in the database folder; keys read Form.Component.Caption under a
            // section named after the form.
            QFile f(m_db->folder() + "eng.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[TelaPrincipal]\nTelaPrincipal.Arquivo_Sair.Caption=E&xit\nTelaPrincipal.sbCaixa.Caption=Cash\n");
        }
        config("IDIOMA", idioma);
        {
            TTelaPrincipal tela;
            tela.show();
            QCOMPARE(m_prompt->texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
            QCOMPARE(tela.acao("Arquivo_Sair")->text(), legendaSair);
            if (comArquivo)
                QCOMPARE(tela.sbCaixa->text(), QString("Cash"));
            tela.close();
        }
        QVERIFY(!ArquivoIdioma);
        QFile::remove(m_db->folder() + "eng.ini");
    }

    // Every caption on the window is reachable by a language file key.
    void legendasAlcancaveis()
    {
        // Labels attached to edits are reached through an EditLabel key, e.g.
        // TelaPrincipal.dbtEndereco.EditLabel.Caption.
        QFile f(m_db->folder() + "eng.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[TelaPrincipal]\nTelaPrincipal.lbCampoPesquisa.Caption=Search in:\n"
                "TelaPrincipal.comboTipoPesquisa.EditLabel.Caption=Search type:\n"
                "TelaPrincipal.lbRegistrosLocalizados.Caption=Records found:\n"
                "TelaPrincipal.dbtEndereco.EditLabel.Caption=Address\n"
                "TelaPrincipal.lbSituacao.Caption=Status\n");
        f.close();
        config("IDIOMA", "ENG");
        {
            TTelaPrincipal tela;
            tela.show();
            // Lists captions no key can reach; joined, they become the failure message.
            const QStringList soltas = Telas::LegendasInalcancaveis(&tela);
            QVERIFY2(soltas.isEmpty(), qPrintable(soltas.join(" | ")));
            QStringList textos;
            for (QLabel *l : tela.findChildren<QLabel *>())
                textos << l->text();
            // The translated texts must actually appear among the window's labels.
            for (const char *t : {"Search in:", "Search type:", "Records found:", "Address", "Status"})
                QVERIFY2(textos.contains(t), t);
            tela.close();
        }
        QFile::remove(m_db->folder() + "eng.ini");
    }

    // ---- Closing ------------------------------------------------------------

    void perguntaAoFechar_data()
    {
        // "linha" keeps the CONFIG row, "vazia" deletes it, "fechada" closes tbConfig after show.
        QTest::addColumn<QString>("situacao");   // "linha", "vazia", "fechada"
        QTest::addColumn<QString>("solicitar");
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<bool>("copia");            // the quick backup writes its archive
        QTest::addColumn<QStringList>("caixas");    // q = close question, b = backup question, l = reminder
        QTest::addColumn<bool>("fechou");
        using B = Prompt::Button;
        QTest::newRow("desligado: fecha sem perguntar") << "linha" << "False" << QList<int>{} << false << QStringList{} << true;
        // Retry is the "&Backup" button of the close question; Ok on the backup box runs the quick
        // backup.
        QTest::newRow("ligado, Sim") << "linha" << "True" << QList<int>{B::Yes} << false << QStringList{"q"} << true;
        QTest::newRow("ligado, Cancelar") << "linha" << "True" << QList<int>{B::Cancel} << false << QStringList{"q"} << false;
        QTest::newRow("sem linha pergunta") << "vazia" << "False" << QList<int>{B::Yes} << false << QStringList{"q"} << true;
        QTest::newRow("tabela fechada lembra") << "fechada" << "True" << QList<int>{B::Ok} << false << QStringList{"l"} << true;
        // Backup chosen, Ok runs it, it writes its archive, and the program closes without asking
        // again.
        QTest::newRow("Backup feito fecha")
            << "linha" << "True" << QList<int>{B::Retry, B::Ok} << true << QStringList{"q", "b"} << true;
        // A backup that wrote nothing does not end the program: the question comes back.
        QTest::newRow("Backup falhou volta a perguntar")
            << "linha" << "True" << QList<int>{B::Retry, B::Ok, B::Yes} << false << QStringList{"q", "b", "q"} << true;
        // Backup chosen then cancelled, so no copy runs; the question returns and Cancel keeps the
        // window.
        QTest::newRow("Backup cancelado, depois Cancelar")
            << "linha" << "True" << QList<int>{B::Retry, B::Cancel, B::Cancel} << true << QStringList{"q", "b", "q"} << false;
    }
    void perguntaAoFechar()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, solicitar);
        QFETCH(QList<int>, respostas);
        QFETCH(bool, copia);
        QFETCH(QStringList, caixas);
        QFETCH(bool, fechou);
        config("SOLICITARBACKUP", solicitar);
        // The first CONFIG row is kept as a column-to-value map before any change, so the "vazia"
        // row can be restored.
        const QVariantMap linhaConfig = Sql::records(db(), "SELECT * FROM CONFIG").value(0);
        QVERIFY(!linhaConfig.isEmpty());
        // Back to the shipped row (column names from the table itself), pass or fail.
        const auto restaurar = qScopeGuard([&] {
            // Only the "vazia" row deleted CONFIG; the guard reconnects first because a successful
            // close disconnects.
            if (situacao != "vazia")
                return;
            if (!m_dm->conectado())
                m_dm->DataModuleCreate();
            // One "?" per column, matching the values bound below.
            QStringList marcas(linhaConfig.size(), "?");
            sql("INSERT INTO CONFIG (" + linhaConfig.keys().join(", ") + ") VALUES (" + marcas.join(", ") + ")",
                linhaConfig.values());
            m_dm->tbConfig->refresh();
        });
        if (situacao == "vazia") {
            sql("DELETE FROM CONFIG");
            m_dm->tbConfig->refresh();
        }
        TTelaPrincipal tela;
        tela.show();
        // Closed after show, so start-up read a live table and only closing meets it closed, which
        // gives the reminder box.
        if (situacao == "fechada")
            m_dm->tbConfig->close();
        int copias = 0;
        // Replaces the real quick backup: it counts calls and reports success as the row's
        // "copia", e.g. false for "Backup falhou volta a perguntar".
        tela.ExecutarBackupRapido = [&] { ++copias; return copia; };
        // Index 2 must be written as CampoPesquisa "2" in zuv.ini, but only when the window really
        // closes.
        tela.painelClientes->comboCampoPesquisa->setCurrentIndex(2);
        // Boxes from showing are dropped so only closing's boxes are counted.
        m_prompt->shown.clear();
        for (int r : respostas)
            m_prompt->answers << Prompt::Button(r);

        // close() returns whether closing was accepted.
        QCOMPARE(tela.close(), fechou);

        QStringList vistas;
        // Each box is reduced to q, b or l; any other text is kept whole so an unexpected box
        // shows in the failure message.
        for (const Prompt::Request &r : m_prompt->shown) {
            if (r.text == TTelaPrincipal::TextoPerguntaEncerramento()) {
                vistas << "q";
                QCOMPARE(r.kind, Prompt::Kind::Warning);
                // The close question offers Yes, Cancel and Retry, captioned Sim, Cancelar and
                // Backup.
                QCOMPARE(r.buttons, Prompt::Buttons(Prompt::Yes | Prompt::Cancel | Prompt::Retry));
                QCOMPARE(r.captions, QStringList({"&Sim", "&Cancelar", "&Backup"}));
            } else if (r.title == "Backup rápido dos dados") {
                vistas << "b";
            } else if (r.text == "Lembre-se de fazer manualmente um backup (cópia) dos dados!") {
                vistas << "l";
            } else {
                vistas << r.text;
            }
        }
        QCOMPARE(vistas.join(" | "), caixas.join(" | "));
        // Every box shown must have had a scripted answer.
        QCOMPARE(m_prompt->unscripted, 0);
        // The backup runs once exactly when the second answer is Ok, e.g. {Retry, Ok, Yes} gives 1
        // and {Retry, Cancel, Cancel} gives 0.
        QCOMPARE(copias, int(respostas.size() > 1 && respostas.at(1) == Prompt::Ok));
        QCOMPARE(tela.isVisible(), !fechou);
        // A completed close disconnects the database; a refused one keeps it.
        QCOMPARE(m_dm->conectado(), !fechou);
        QCOMPARE(LerIni("zuv", "Config", "CampoPesquisa"), fechou ? QString("2") : QString());
    }

    // Closing with a zuv.ini that cannot be written tells it once. One that cannot
    // be used at all is told by its own reason, and not again when start-up told it.
    void fecharComIniBloqueado_data()
    {
        // "tipo" is the kind of unusable zuv.ini; "texto" the expected message part, empty for
        // none; "tipoCaixa" the expected box kind.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("avisadoNoInicio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipoCaixa");
        // A link to a file of a folder where nothing can be made (even for root):
        // it reads, but no write can replace it.
        QTest::newRow("readable, not writable") << "proc" << false
                                                << "Verifique se o arquivo ZUV.INI está liberado para gravação!"
                                                << int(Prompt::Kind::Error);
        QTest::newRow("a folder, not told before") << "pasta" << false << "é uma pasta" << int(Prompt::Kind::Warning);
        // A relative link named zuv.ini pointing to zuv.ini resolves to itself; start-up already
        // warned of it, so closing stays silent.
        QTest::newRow("a link to itself, told at start") << "laco" << true << "" << 0;
    }
    void fecharComIniBloqueado()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, avisadoNoInicio);
        QFETCH(QString, texto);
        QFETCH(int, tipoCaixa);
        const QString caminho = m_db->folder() + "zuv.ini";
        // Builds the blocked zuv.ini in the database folder according to the row.
        if (tipo == "proc")
            QVERIFY(QFile::link("/proc/version", caminho));
        else if (tipo == "pasta")
            QVERIFY(QDir().mkpath(caminho));
        else
            QVERIFY(QFile::link("zuv.ini", caminho));
        // Runs the start-up warning, checks it showed one box and clears it, so only closing's
        // boxes remain.
        if (avisadoNoInicio) {
            AvisarArquivosIniRecusados();
            QCOMPARE(m_prompt->shown.size(), 1);
            m_prompt->shown.clear();
        }
        TTelaPrincipal tela;
        tela.show();
        // A blocked ini file does not stop the window from closing.
        QVERIFY(tela.close());
        if (texto.isEmpty()) {
            QCOMPARE(m_prompt->texts(), QStringList());
        } else {
            QCOMPARE(m_prompt->shown.size(), 1);
            QVERIFY2(m_prompt->lastText().contains(texto), qPrintable(m_prompt->lastText()));
            QCOMPARE(int(m_prompt->shown.first().kind), tipoCaixa);
        }
        QVERIFY(!m_dm->conectado());
        // Left as it was.
        QCOMPARE(QFileInfo(caminho).isSymLink(), tipo != "pasta");
        QFile::remove(caminho);
    }

    // The window state is stored at close under Form/WindowState and restored by the next window's
    // constructor, before any show.
    void estadoDaJanelaGuardado()
    {
        {
            TTelaPrincipal tela;
            tela.show();
            tela.showMaximized();
            QVERIFY(tela.close());
        }
        QCOMPARE(LerIni("zuv", "Form", "WindowState"), QString("Maximized"));
        // Closing disconnected, so the module reconnects before the next window.
        m_dm->DataModuleCreate();
        {
            TTelaPrincipal tela;
            QVERIFY(tela.windowState() & Qt::WindowMaximized);
            tela.showNormal();
            QVERIFY(tela.close());
        }
        QCOMPARE(LerIni("zuv", "Form", "WindowState"), QString("Normal"));
        m_dm->DataModuleCreate();
        TTelaPrincipal tela;
        QVERIFY(!(tela.windowState() & Qt::WindowMaximized));
    }

    // Stored search preferences and history are applied when the window is built, without showing
    // it.
    void preferenciasLidasNaCriacao()
    {
        GravarIni("zuv", "Config", "CampoPesquisa", "3");
        GravarIni("zuv", "Config", "TipoPesquisa", "abc");
        GravarIni("zuv", "Busca", "historico-1", "Maria");
        TTelaPrincipal tela;
        QCOMPARE(tela.painelClientes->comboCampoPesquisa->currentIndex(), 3);
        // A non-numeric TipoPesquisa such as "abc" leaves the combo at index 1.
        QCOMPARE(tela.painelClientes->comboTipoPesquisa->currentIndex(), 1);
        QCOMPARE(tela.painelClientes->HistoricoBusca(), QStringList{"Maria"});
        // Building the window sets the global DataRecebimento to today.
        QCOMPARE(DataRecebimento.date(), QDate::currentDate());
    }

    // ---- Login ----------------------------------------------------------------

    void loginNaCriacao_data()
    {
        QTest::addColumn<QString>("usarSenhas");
        QTest::addColumn<QString>("senha");      // empty: the dialog is cancelled
        // "recusado" is what LoginRecusado reports; "usuario" the logged user and "nivel" the
        // level that follows.
        QTest::addColumn<bool>("recusado");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<int>("nivel");
        QTest::newRow("senhas desligadas") << "False" << "" << false << "" << 5;
        QTest::newRow("cancelado") << "True" << "" << true << "" << 5;
        QTest::newRow("login certo") << "True" << "Segredo1" << false << "MARIA" << 3;
    }
    void loginNaCriacao()
    {
        QFETCH(QString, usarSenhas);
        QFETCH(QString, senha);
        QFETCH(bool, recusado);
        QFETCH(QString, usuario);
        QFETCH(int, nivel);
        // MARIA has level 3; USARLOG on makes a successful login add a LOGS row with ACAO 'login'
        // and AUTOR the user.
        addUser("MARIA", "Segredo1", false, 3);
        config("USARLOG", "True");
        config("USARSENHAS", usarSenhas);
        ModalScript roteiro;
        // The script answers the modal dialogs in order and counts them in roteiro.shown.
        roteiro.steps = {senha.isEmpty() ? ModalScript::Step(desistir) : entrar("MARIA", senha)};

        // The login happens in the constructor, so no show is needed.
        TTelaPrincipal tela;
        QCOMPARE(tela.LoginRecusado(), recusado);
        // The login dialog appears only when passwords are on.
        QCOMPARE(roteiro.shown, usarSenhas == "True" ? 1 : 0);
        QCOMPARE(SessaoAtual().CurrentUser, usuario);
        QCOMPARE(tela.StatusBarPro1->textoPainel(3), usuario);
        QCOMPARE(NivelAcesso, nivel);
        QList<QVariantList> auditoria;
        if (!usuario.isEmpty())
            auditoria << QVariantList{usuario};
        // A cancelled login or passwords off write no audit row.
        QCOMPARE(Sql::rows(db(), "SELECT AUTOR FROM LOGS WHERE ACAO = 'login'"), auditoria);
    }

    // A wrong password shows one warning and reopens the dialog; the second, correct attempt is
    // accepted with MARIA's level 2.
    void loginFalhoAvisaEDeixaTentarDeNovo()
    {
        addUser("MARIA", "Segredo1", false, 2);
        config("USARSENHAS", "True");
        ModalScript roteiro;
        roteiro.steps = {entrar("MARIA", "errada"), entrar("MARIA", "Segredo1")};
        TTelaPrincipal tela;
        QVERIFY(!tela.LoginRecusado());
        QCOMPARE(roteiro.shown, 2);
        QCOMPARE(m_prompt->texts(), QStringList{"Falha na autenticação do Usuário/Senha"});
        QCOMPARE(m_prompt->shown.first().kind, Prompt::Kind::Warning);
        QCOMPARE(NivelAcesso, 2);
    }

    // While the database is out of reach nobody can tell whether passwords are
    // on: only the repair commands and the exit are usable.
    void semBancoSoReparos()
    {
        // The database is closed before the window is built, so it cannot read whether passwords
        // are on.
        m_dm->FecharArquivos();
        TTelaPrincipal tela;
        QVERIFY(!tela.SegurancaConhecida());
        // Registering an opener does not enable an action by itself: Relatorios_Auditoria is
        // registered too, yet expected disabled.
        tela.RegistrarAbertura("Arquivo_ReconfigurarRede", [] {});
        tela.RegistrarAbertura("Relatorios_Auditoria", [] {});
        QStringList usaveis;
        for (QAction *a : tela.acoes())
            if (a->isEnabled())
                usaveis << a->objectName();
        usaveis.sort();
        QCOMPARE(usaveis, QStringList({"Arquivo_ApagarConfiguracoesDeRede", "Arquivo_ReconfigurarRede", "Arquivo_Sair"}));
        QVERIFY(!tela.painelCadastros->isEnabled());
        QVERIFY(!tela.sbCaixa->isEnabled());
        tela.show();
        // No company can be read, so the caption ends after the dash, and no box is shown.
        QCOMPARE(tela.windowTitle(), QString("ZUV - "));
        QVERIFY(m_prompt->shown.isEmpty());
    }

    // Reconnecting (network set-up) logs the user out and asks for a login on
    // a database that wants one; refusing it ends the program.
    void reconectarExigeLogin_data()
    {
        QTest::addColumn<bool>("entra");
        QTest::newRow("login feito") << true;
        QTest::newRow("login recusado") << false;
    }
    void reconectarExigeLogin()
    {
        QFETCH(bool, entra);
        addUser("MARIA", "Segredo1", true, 4);
        // Built without the database; the registered opener below reconnects and turns passwords
        // on, as the network set-up would.
        m_dm->FecharArquivos();
        TTelaPrincipal tela;
        tela.show();
        QVERIFY(!tela.SegurancaConhecida());
        // The network set-up as it will reconnect: the database now answers, passwords on.
        tela.RegistrarAbertura("Arquivo_ReconfigurarRede", [this] {
            m_dm->DataModuleCreate();
            config("USARSENHAS", "True");
        });
        ModalScript roteiro;
        roteiro.steps = {entra ? entrar("MARIA", "Segredo1") : ModalScript::Step(desistir)};
        // Triggering the action runs the opener, then the login dialog the reconnected database
        // asks for.
        tela.acao("Arquivo_ReconfigurarRede")->trigger();
        QCOMPARE(roteiro.shown, 1);
        QCOMPARE(tela.isVisible(), entra);
        QCOMPARE(SessaoAtual().CurrentUser, entra ? QString("MARIA") : QString());
        if (entra) {
            QVERIFY(tela.SegurancaConhecida());
            QVERIFY(tela.acao("Arquivo_AtualizarBaseDeDados")->isEnabled());
            QCOMPARE(NivelAcesso, 4);
        } else {
            // Ended without the close question.
            QVERIFY(!m_dm->conectado());
            QVERIFY(m_prompt->shown.isEmpty());
        }
    }

    // ---- Rights ------------------------------------------------------------------

    void verificaAdministrador_data()
    {
        // "aceito" is VerificaAdministrador's result; "menusLiberados" whether
        // LiberarMenusAdministrador shows and enables the Acesso menu and Permissoes.
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<bool>("menusLiberados");
        // With no session at all, everything is accepted and freed.
        QTest::newRow("ninguem") << "" << false << true << true;
        QTest::newRow("administrador") << "JOAO" << true << true << true;
        QTest::newRow("comum") << "PEDRO" << false << false << false;
        // The name alone gives no rights.
        QTest::newRow("ADM sem marca") << "ADM" << false << false << false;
    }
    void verificaAdministrador()
    {
        QFETCH(QString, login);
        QFETCH(bool, admin);
        QFETCH(bool, aceito);
        QFETCH(bool, menusLiberados);
        TTelaPrincipal tela;
        tela.RegistrarAbertura("Acesso_Configuracoes_Permissoes", [] {});
        // The session is set after construction, so the check reads it at call time.
        if (!login.isEmpty())
            sessao(login, admin);
        // As a form policy may leave them.
        QMenu *acesso = tela.menu("Acesso");
        acesso->menuAction()->setVisible(false);
        acesso->setEnabled(false);
        QAction *permissoes = tela.acao("Acesso_Configuracoes_Permissoes");
        permissoes->setVisible(false);
        permissoes->setEnabled(false);

        // A refusal shows exactly one warning text; acceptance shows nothing.
        QCOMPARE(tela.VerificaAdministrador(), aceito);
        QCOMPARE(m_prompt->texts(), aceito ? QStringList()
                                           : QStringList{"Somente usuário ADMINISTRADOR pode acessar esta opção!"});
        tela.LiberarMenusAdministrador();
        QCOMPARE(acesso->menuAction()->isVisible(), menusLiberados);
        QCOMPARE(acesso->isEnabled(), menusLiberados);
        QCOMPARE(permissoes->isVisible(), menusLiberados);
        QCOMPARE(permissoes->isEnabled(), menusLiberados);
        // Wired: usable; the command checks the administrator itself.
        QVERIFY(tela.acao("Acesso_Configuracoes_ControleDeUsuarioseSenhas")->isEnabled());
    }

    // ---- Keys and size -------------------------------------------------------------

    void teclas_data()
    {
        // "tamanho" is the expected outer size, empty for keys that open the Firebird window
        // instead; "firebird" whether that window opens.
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<bool>("firebird");
        QTest::newRow("Ctrl+Shift+1") << int(Qt::Key_1) << QSize(800, 566) << false;
        // Each size is tested with the digit and its shifted symbol, since Shift may turn the key
        // into the symbol on some layouts.
        QTest::newRow("Ctrl+Shift+! (layout)") << int(Qt::Key_Exclam) << QSize(800, 566) << false;
        QTest::newRow("Ctrl+Shift+2") << int(Qt::Key_2) << QSize(1024, 734) << false;
        QTest::newRow("Ctrl+Shift+@ (layout)") << int(Qt::Key_At) << QSize(1024, 734) << false;
        QTest::newRow("Ctrl+Shift+8") << int(Qt::Key_8) << QSize() << true;
        QTest::newRow("Ctrl+Shift+*") << int(Qt::Key_Asterisk) << QSize() << true;
    }
    void teclas()
    {
        QFETCH(int, tecla);
        QFETCH(QSize, tamanho);
        QFETCH(bool, firebird);
        TTelaPrincipal tela;
        int firebirdAberto = 0;
        tela.RegistrarAbertura("TTelaFirebird", [&] { ++firebirdAberto; });
        tela.show();
        // Sets the client size so the outer size becomes 900x600: if the frame added 10x30, the
        // client would be 890x570.
        tela.resize(QSize(900, 600) - (tela.frameGeometry().size() - tela.size()));
        // From any control of the window, the search box included.
        QLineEdit *busca = tela.painelClientes->campoPesquisa;
        busca->setText("abc");
        // The text stays "abc", so the shortcut was taken by the window and no character was
        // typed.
        QTest::keyClick(busca, Qt::Key(tecla), Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(busca->text(), QString("abc"));
        QCOMPARE(firebirdAberto, firebird ? 1 : 0);
        // Sizes count the frame, as the window's outer size.
        QCOMPARE(tela.frameGeometry().size(), firebird ? QSize(900, 600) : tamanho);
        // Without Shift nothing happens.
        QTest::keyClick(busca, Qt::Key_8, Qt::ControlModifier);
        QCOMPARE(firebirdAberto, firebird ? 1 : 0);
    }

    void logotipoSoEmJanelaLarga_data()
    {
        // The logo shows only above 980 pixels wide: 980 hides, 981 shows.
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("980") << 980 << false;
        QTest::newRow("981") << 981 << true;
        QTest::newRow("800") << 800 << false;
    }
    void logotipoSoEmJanelaLarga()
    {
        QFETCH(int, largura);
        QFETCH(bool, visivel);
        TTelaPrincipal tela;
        tela.show();
        // Starts on the other side of the limit, so the final resize crosses it: 981 starts from
        // 980, the others from 981.
        tela.resize(largura == 981 ? 980 : 981, 600);
        QTRY_COMPARE(tela.width(), largura == 981 ? 980 : 981);
        tela.resize(largura, 600);
        QTRY_COMPARE(tela.width(), largura);
        // isVisibleTo reads the logo's state inside the window, whatever the window's own
        // visibility.
        QCOMPARE(tela.LogotipoEmpresa->isVisibleTo(&tela), visivel);
    }

    // Building and showing the window asks the print server nothing (a slow or
    // remote one would hold the start); the first page coupon asks, and the
    // text printer it makes stays with the window until the window goes.
    void impressorasSoAoImprimir()
    {
        // The fake counts the print server queries in "consultas".
        FakePrinters impressoras;
        impressoras.adicionar(QStringLiteral("Laser"), 11);
        {
            TTelaPrincipal tela;
            tela.show();
            // Events queued by showing run before the count is checked, so a deferred query would
            // be caught.
            QCoreApplication::processEvents();
            QCOMPARE(impressoras.consultas, 0);
            QVERIFY(!::TxtPrint);

            acImprimirCupomModelo2Pedido(-1);   // no such order: nothing printed
            QVERIFY(impressoras.consultas > 0);
            // The first coupon creates the global TxtPrint, parented to the window.
            QVERIFY(::TxtPrint);
            QCOMPARE(::TxtPrint->parent(), &tela);
            TTxtPrinter *primeira = ::TxtPrint;
            acImprimirCupomModelo2Pedido(-1);
            // A second coupon reuses the same printer instead of making another.
            QCOMPARE(::TxtPrint, primeira);
        }
        // Destroying the window destroys its child printer and leaves the global null.
        QVERIFY(!::TxtPrint);
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
};

// Creates the application and runs every private slot as a test; the .moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestTelaPrincipal)
#include "tst_telaprincipal.moc"

/*
 * Drives the configuration window TTelaConfig offscreen against a test database, checking what
 * each settings frame shows from the CONFIG row or the zuv INI file and what it stores. A second
 * connection ("outra") reads and writes the row as another workstation would, so the tests can
 * prove which columns a save touches. initTestCase builds the database, seeds auxiliar.db and
 * creates the global data modules dmZUV and dmAux. init then restores the row as first read,
 * deletes the INI file, clears the session and the recorded prompts, and resets the
 * delivery-preset chooser. Every prompt goes to a FakePrompt, so a test can assert that none, or a
 * given one, was shown.
 */
#include "core/data/configrow.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/settings/frameconfigcadastro.h"
#include "core/settings/frameconfiggeral.h"
#include "core/settings/frameconfignumeracao.h"
#include "core/settings/frameconfigspinedit.h"
#include "core/settings/frameetiquetas.h"
#include "core/settings/framerecibo.h"
#include "ground/inifile.h"
#include "core/settings/telaconfig.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using Item = TTelaConfig::Item;
// Registering the enum lets Item be used as a QTest data column.
Q_DECLARE_METATYPE(TTelaConfig::Item)

// The configuration window driven offscreen over a real database: what its
// frames show and store, when it refuses to close, and what a save leaves alone.
class TestTelaConfig : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Records every prompt the code shows; tests check shown, lastText and the last prompt's kind.
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;
    std::unique_ptr<TdmAux> m_aux;
    // The CONFIG row as read once setup has finished; init writes it back before every test.
    QVariantMap m_linhaInicial;

    // Another workstation: its own connection to the same database.
    QSqlDatabase outra() { return m_db->connection(QStringLiteral("outra")); }
    // The first row of CONFIG read through the other connection; its keys are upper-case column
    // names.
    QVariantMap linhaConfig() { return Sql::records(outra(), "SELECT * FROM CONFIG").value(0); }
    QString gravado(const QString &coluna)
    {
        // The column is upper-cased to match the keys of linhaConfig.
        return linhaConfig().value(coluna.toUpper()).toString();
    }
    // Column names come from the fixed lists of these tests.
    void gravarNoBanco(const QString &coluna, const QVariant &valor)
    {
        // Only the value is bound; the column name is inserted into the SQL text.
        Sql::exec(outra(), QStringLiteral("UPDATE CONFIG SET %1 = ?").arg(coluna), {valor});
    }
    // Returns the named control inside the item's frame, or null after logging the name, so the
    // caller's QVERIFY fails with the missing name in the log.
    static QWidget *controle(TTelaConfig &tela, Item item, const QString &nome)
    {
        QWidget *w = tela.frame(item)->findChild<QWidget *>(nome);
        if (!w)
            qWarning("control %s not found", qPrintable(nome));
        return w;
    }
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so it is
    // emitted by hand to make the frame react as it would to a click.
    static void escolher(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // The text is selected first so the typed characters replace it; Return ends the entry.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->selectAll();
        // Key by key, as typed (accented letters included).
        for (const QChar c : texto) {
            // Each character is sent as the event's text with Key_unknown, so accented letters
            // arrive as typed.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
        }
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Replaces the current session with user MARIA at the given level and administrator flag.
    static void entrar(int nivel, bool admin)
    {
        Sessao s;
        s.CurrentUser = s.UserName = QStringLiteral("MARIA");
        s.IsAdmin = admin;
        s.LevelNumber = nivel;
        SubstituirSessao(s);
    }

private slots:
    // The order matters: the database and network settings come first, then the seeded
    // auxiliar.db, then the fake prompt, and only then the data modules, which are published
    // through the globals dmZUV and dmAux.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        const QString seed = QFINDTESTDATA("../../../data/auxiliar.sql");
        QVERIFY(!seed.isEmpty());
        QProcess p;
        // -bail stops sqlite3 at the first failing statement, so a broken seed gives a nonzero
        // exit code.
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), m_db->folder() + QStringLiteral("auxiliar.db"),
                                             QStringLiteral(".read '%1'").arg(seed)});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        dmZUV = m_dm.get();
        m_aux = std::make_unique<TdmAux>();
        m_aux->DataModuleCreate();
        dmAux = m_aux.get();
        // Creating the data modules must not have shown any prompt.
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
        m_linhaInicial = linhaConfig();
    }
    void init()
    {
        // Each test starts with nobody logged in; entrar sets a session where one is needed.
        LimparSessao();
        // The shipped row again, as every test starts from it.
        QStringList sets;
        QVariantList valores;
        for (auto it = m_linhaInicial.cbegin(); it != m_linhaInicial.cend(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            valores << it.value();
        }
        // One UPDATE writes every column back to its initial value, undoing what the last test
        // stored.
        Sql::exec(outra(), QStringLiteral("UPDATE CONFIG SET ") + sets.join(QStringLiteral(", ")), valores);
        // A pending edit is cancelled and the table refreshed so the data module sees the restored
        // row and not stale values.
        if (m_dm->tbConfig->isEditing())
            m_dm->tbConfig->cancel();
        m_dm->tbConfig->refresh();
        QFile::remove(CaminhoIni("zuv"));
        m_prompt->shown.clear();
        m_prompt->answers.clear();
        // By default the preset chooser returns -1, that is no choice, so a click on the preset
        // button changes nothing unless a test installs its own chooser.
        TFrameConfigGeral::SeletorPrazos = [](const QStringList &) { return -1; };
    }
    // The globals are cleared before the objects they point to are destroyed, in reverse order of
    // creation.
    void cleanupTestCase()
    {
        LimparSessao();
        dmAux = nullptr;
        dmZUV = nullptr;
        m_aux.reset();
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    // A fresh window opens on "Geral" with the CONFIG table as its data source, with no row
    // buttons, and with confirm and cancel disabled until something changes.
    void opensOnGeneralWithTheSettingsRow()
    {
        TTelaConfig tela;
        QCOMPARE(tela.windowTitle(), QString("Configurações"));
        QCOMPARE(tela.itemAtual(), Item::Geral);
        QCOMPARE(tela.pnlFrames->currentWidget(), tela.frame(Item::Geral));
        QCOMPARE(tela.dsConfig->dataSet(), m_dm->tbConfig);
        QVERIFY(tela.bbNovo->isHidden());
        QVERIFY(tela.bbExcluir->isHidden());
        QVERIFY(!tela.bbConfirmar->isEnabled());
        QVERIFY(!tela.bbCancelar->isEnabled());
        QStringList menu;
        // The menu is flattened as each category followed by its items, with categories marked by
        // a trailing ':'.
        for (int c = 0; c < tela.CategoryButtons1->topLevelItemCount(); ++c) {
            QTreeWidgetItem *cat = tela.CategoryButtons1->topLevelItem(c);
            menu << cat->text(0) + QStringLiteral(":");
            for (int i = 0; i < cat->childCount(); ++i)
                menu << cat->child(i)->text(0);
        }
        QCOMPARE(menu, QStringList({"Ajustes:", "Geral", "Cadastros", "Consulta de CEP", "Numeração Automática",
                                    "Recibos", "Etiquetas", "Tabelas:", "Auxiliares", "Caixa"}));
    }

    // Every yes/no box: it shows the stored value, and a click stores the other one
    // in its own column.
    void checkBoxesReadAndWriteTheirColumn_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("coluna");
        const QList<std::tuple<Item, const char *, const char *>> casos = {
            {Item::Geral, "edcbxAtualizaAgenda", "ATUALIZARAGENDA"},
            {Item::Geral, "edcbxSolicitarBackup", "SOLICITARBACKUP"},
            {Item::Geral, "edcbxOcultarSaldo", "OCULTARSALDO"},
            {Item::Geral, "edcbxConfirmarFinalizacao", "CONFIRMARFINALIZACAO"},
            {Item::Geral, "edcbBloqRec", "BLOQCLIENTEDEB"},
            {Item::Geral, "EvDBCheckBox1", "GERARPARCELASAUTO"},
            {Item::Geral, "edcbLancarTudoCaixa", "LANCARTUDOCAIXA"},
            {Item::Cadastros, "EvDBCheckBox4", "VERIFICANOMECAD"},
            {Item::Cadastros, "EvDBCheckBox5", "NOMECLIENTECAIXAALTA"},
            {Item::Cadastros, "edcbxValidarCPF", "COMPLETARZEROS"},
            {Item::Cadastros, "EvDBCheckBox1", "MARCARPROCESSANDO"},
            {Item::Cadastros, "edcbValorQrcode", "OCULTARVALORQRCODE"},
            {Item::Cadastros, "EvDBCheckBox2", "REINCLUIRITEM"},
            {Item::ConsultaCEP, "dcbCEPOnline", "CEPONLINE"},
            {Item::Numeracao, "dcbNumAutoCliente", "USARNUMAUTO"},
            {Item::Numeracao, "dcbNumAutoEstoque", "USARNUMAUTOESTOQUE"},
            {Item::Recibos, "dcbImpResp", "IMPRIMIRNOMEDESTINATARIO"},
            {Item::Recibos, "dcbCanhoto", "IMPRIMIRCANHOTO"},
        };
        for (const auto &[item, nome, coluna] : casos)
            QTest::newRow(coluna) << item << QString(nome) << QString(coluna);
    }
    void checkBoxesReadAndWriteTheirColumn()
    {
        QFETCH(Item, item);
        QFETCH(QString, nome);
        QFETCH(QString, coluna);
        // Both starting values are tried, each in a new window, so every box shows True and False
        // correctly and a click writes the opposite.
        for (const QString &antes : {QStringLiteral("True"), QStringLiteral("False")}) {
            gravarNoBanco(coluna, antes);
            TTelaConfig tela;
            QVERIFY(tela.SelecionarItem(item));
            auto *caixa = qobject_cast<DbCheckBox *>(controle(tela, item, nome));
            QVERIFY(caixa);
            QCOMPARE(caixa->isChecked(), antes == QLatin1String("True"));
            caixa->click();
            // The click alone puts the row in edit, enabling confirm; after the post confirm is
            // disabled again.
            QVERIFY(tela.bbConfirmar->isEnabled());
            tela.bbConfirmar->click();
            QCOMPARE(gravado(coluna), antes == QLatin1String("True") ? QString("False") : QString("True"));
            QVERIFY(!tela.bbConfirmar->isEnabled());
        }
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }

    // Lists, edits and spin boxes: the stored value shown, the user's value stored.
    void valuesReadAndWriteTheirColumn_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("antes");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("acao");   // "escolher", "digitar" or "subir"
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("language") << Item::Geral << "dcbxIdioma" << "IDIOMA" << QVariant("PT-BR") << "PT-BR" << "escolher" << "ENG" << "ENG";
        QTest::newRow("postal-code service") << Item::ConsultaCEP << "DBCBSiteCEP" << "SITECEP" << QVariant("Serviço de CEP on-line 1")
                                             << "Serviço de CEP on-line 1" << "escolher" << "Serviço de CEP on-line 4" << "Serviço de CEP on-line 4";
        QTest::newRow("stock order") << Item::Numeracao << "dcbxOrdem" << "ORDEMESTOQUE" << QVariant("DESCRIÇÃO") << "DESCRIÇÃO"
                                     << "escolher" << "CÓDIGO" << "CÓDIGO";
        QTest::newRow("printer type") << Item::Recibos << "dbcTipoImpressora" << "TIPOIMPRESSORA" << QVariant("Matricial")
                                      << "Matricial" << "escolher" << "Gráfico" << "Gráfico";
        QTest::newRow("line spacing") << Item::Recibos << "dbcTipoEspacamento" << "TIPOESPACAMENTO" << QVariant("SEIS") << "SEIS"
                                      << "escolher" << "OITO" << "OITO";
        QTest::newRow("characters per inch") << Item::Recibos << "dcbxTipoCaracter" << "TAMANHOFONTE" << QVariant(10) << "10"
                                             << "escolher" << "17" << "17";
        QTest::newRow("delivery minutes") << Item::Geral << "dbeMinutos" << "PRAZOENTREGA" << QVariant(1440) << "1440"
                                          << "digitar" << "90" << "90";
        QTest::newRow("last customer") << Item::Numeracao << "dbeNumCliente" << "NUMERACAOCOD" << QVariant(7) << "7"
                                       << "digitar" << "250" << "250";
        QTest::newRow("last stock item") << Item::Numeracao << "dbeNumEstoque" << "NUMERACAOESTOQ" << QVariant(3) << "3"
                                         << "digitar" << "40" << "40";
        QTest::newRow("footer line 1") << Item::Recibos << "dbeCampoPersonalizado1" << "CUPOMLINHA1" << QVariant("Obrigado!")
                                       << "Obrigado!" << "digitar" << "Volte logo, ação!" << "Volte logo, ação!";
        QTest::newRow("footer line 2") << Item::Recibos << "dbeCampoPersonalizado2" << "CUPOMLINHA2" << QVariant("Volte!")
                                       << "Volte!" << "digitar" << "Até breve" << "Até breve";
        QTest::newRow("printer name") << Item::Recibos << "dbeNomeImpressora" << "NOMEIMPRESSORA" << QVariant("Epson")
                                      << "Epson" << "digitar" << "termica-balcao" << "termica-balcao";
        QTest::newRow("first instalment days") << Item::Geral << "DBAdvSpinEdit1" << "PRAZOPAGTOPADRAO" << QVariant(0) << "0"
                                               << "digitar" << "30" << "30";
        // "subir" steps once with no typed text: 40 becomes 42, since this box moves in steps of
        // two.
        QTest::newRow("coupon columns") << Item::Recibos << "dbaseColunas" << "COLUNASCUPOM" << QVariant("40") << "40"
                                        << "subir" << "" << "42";
        QTest::newRow("extra lines") << Item::Recibos << "daseLinhas" << "LINHASADD" << QVariant(5) << "5"
                                     << "digitar" << "12" << "12";
        // The copies box is tied to column NOSSONUMEROAUTO; one step up takes 1 to 2.
        QTest::newRow("copies") << Item::Recibos << "daseCopias" << "NOSSONUMEROAUTO" << QVariant(1) << "1"
                                << "subir" << "" << "2";
    }
    void valuesReadAndWriteTheirColumn()
    {
        QFETCH(Item, item);
        QFETCH(QString, nome);
        QFETCH(QString, coluna);
        QFETCH(QVariant, antes);
        QFETCH(QString, acao);
        QFETCH(QString, novo);
        gravarNoBanco(coluna, antes);
        TTelaConfig tela;
        tela.show();
        QVERIFY(tela.SelecionarItem(item));
        QWidget *w = controle(tela, item, nome);
        QVERIFY(w);
        auto *combo = qobject_cast<QComboBox *>(w);
        auto *spin = qobject_cast<QSpinBox *>(w);
        auto *edit = qobject_cast<QLineEdit *>(w);
        // The shown text comes from the first of combo, spin box or line edit that the control is.
        const QString mostrado = combo ? combo->currentText() : spin ? QString::number(spin->value()) : edit->text();
        QTEST(mostrado, "mostrado");
        if (acao == QLatin1String("escolher"))
            escolher(combo, novo);
        else if (acao == QLatin1String("subir"))
            spin->stepUp();
        else
            digitar(combo ? combo->lineEdit() : spin ? spin->findChild<QLineEdit *>() : edit, novo);
        tela.bbConfirmar->click();
        QTEST(gravado(coluna), "gravado");
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }

    // The editor is read-only and the box moves in steps of two between 36 and 60: from 58 one
    // step reaches 60 and the next stays there.
    void couponColumnsTakeOnlyEvenValuesFrom36To60()
    {
        gravarNoBanco("COLUNASCUPOM", "58");
        TTelaConfig tela;
        auto *colunas = tela.FrameConfigCupom->dbaseColunas;
        QVERIFY(colunas->findChild<QLineEdit *>()->isReadOnly());
        colunas->stepUp();
        QCOMPARE(colunas->value(), 60);
        colunas->stepUp();
        QCOMPARE(colunas->value(), 60);
        tela.bbConfirmar->click();
        QCOMPARE(gravado("COLUNASCUPOM"), QString("60"));
        // From 60, twelve steps down reach 36; the remaining eight leave it at 36.
        for (int i = 0; i < 20; ++i)
            colunas->stepDown();
        QCOMPARE(colunas->value(), 36);
        tela.bbConfirmar->click();
        QCOMPARE(gravado("COLUNASCUPOM"), QString("36"));
    }

    // A save writes only what the user changed: values another workstation
    // stored meanwhile (the customer counter above all) are kept.
    void savingKeepsWhatAnotherWorkstationChanged()
    {
        // Changed before the window opens: the window shows it.
        gravarNoBanco("NUMERACAOCOD", 321);
        TTelaConfig tela;
        QCOMPARE(tela.FrameConfigNumeracao->dbeNumCliente->text(), QString("321"));
        // Changed while it is open: two codes taken and another switch set.
        for (int i = 0; i < 2; ++i)
            ConfigRow::ProximoCodigo(outra(), ConfigRow::Contador::CodigoCliente);
        gravarNoBanco("CEPONLINE", "True");
        const QVariantMap antes = linhaConfig();

        tela.FrameConfigGeral->edcbxSolicitarBackup->click();
        digitar(tela.FrameConfigGeral->dbeMinutos, "45");
        // Focusing the counter without typing must not count as a change, so the save may not
        // write 321 back.
        tela.FrameConfigNumeracao->dbeNumCliente->setFocus();   // visited, not typed into
        tela.bbConfirmar->click();

        const QVariantMap depois = linhaConfig();
        QStringList mudou;
        for (auto it = depois.cbegin(); it != depois.cend(); ++it)
            if (it.value() != antes.value(it.key()))
                mudou << it.key();
        // Only the two columns the user edited differ; the counter stays at 323 and the CEPONLINE
        // switch set meanwhile stays True.
        QCOMPARE(mudou, QStringList({"PRAZOENTREGA", "SOLICITARBACKUP"}));
        QCOMPARE(depois.value("NUMERACAOCOD").toInt(), 323);
        QCOMPARE(depois.value("CEPONLINE").toString(), QString("True"));
    }
    // With an unconfirmed change, closing keeps the window open, warns and moves focus to confirm;
    // after cancel, closing works and nothing was stored.
    void closingIsRefusedWhileEditing()
    {
        TTelaConfig tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.FrameConfigGeral->edcbxAtualizaAgenda->click();
        tela.botaoFechar->click();
        QVERIFY(tela.isVisible());
        QCOMPARE(m_prompt->lastText(), QString("Confirme ou cancele as alterações!"));
        QCOMPARE(m_prompt->shown.last().kind, Prompt::Kind::Warning);
        QCOMPARE(tela.focusWidget(), tela.bbConfirmar);
        tela.bbCancelar->click();
        QVERIFY(!m_dm->tbConfig->isEditing());
        tela.botaoFechar->click();
        QVERIFY(!tela.isVisible());
        QCOMPARE(gravado("ATUALIZARAGENDA"), QString("False"));
    }

    void switchingItemPostsThePendingChange()
    {
        TTelaConfig tela;
        tela.FrameConfigGeral->edcbxSolicitarBackup->click();
        // Choosing the second item of the first category (Cadastros) posts the pending change
        // before the frame switches.
        tela.CategoryButtons1->setCurrentItem(tela.CategoryButtons1->topLevelItem(0)->child(1));
        QCOMPARE(tela.itemAtual(), Item::Cadastros);
        QCOMPARE(tela.pnlFrames->currentWidget(), tela.frame(Item::Cadastros));
        QVERIFY(!m_dm->tbConfig->isEditing());
        QCOMPARE(gravado("SOLICITARBACKUP"), QString("True"));
    }

    // At level 1 a non-administrator may not write: confirm is refused with a prompt and the
    // column keeps False.
    void readOnlyLevelIsRefusedAndStaysOnItsItem()
    {
        entrar(1, false);
        TTelaConfig tela;
        tela.FrameConfigGeral->edcbxSolicitarBackup->click();
        tela.bbConfirmar->click();
        QCOMPARE(m_prompt->lastText(), QString("Permissão somente para LEITURA!"));
        QCOMPARE(gravado("SOLICITARBACKUP"), QString("False"));
        // Switching would post: refused too, and the menu stays on "Geral".
        QVERIFY(!tela.SelecionarItem(Item::Numeracao));
        QCOMPARE(tela.itemAtual(), Item::Geral);
        QCOMPARE(tela.CategoryButtons1->currentItem()->text(0), QString("Geral"));
        QCOMPARE(tela.pnlFrames->currentWidget(), tela.frame(Item::Geral));
        // Cancel drops the pending edit so the next test starts clean.
        tela.bbCancelar->click();
    }

    // The two switches that restrict other users are an administrator's.
    void restrictingSwitchesAreForAdministrators_data()
    {
        // With nobody logged in, and for an administrator, the two restricting switches change;
        // for any other user a click leaves them as they were.
        QTest::addColumn<bool>("logado");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("podeAlterar");
        QTest::newRow("nobody logged in") << false << false << true;
        QTest::newRow("administrator") << true << true << true;
        QTest::newRow("other user") << true << false << false;
    }
    void restrictingSwitchesAreForAdministrators()
    {
        QFETCH(bool, logado);
        QFETCH(bool, admin);
        QFETCH(bool, podeAlterar);
        if (logado)
            entrar(5, admin);
        TTelaConfig tela;
        for (DbCheckBox *c : {tela.FrameConfigGeral->edcbxOcultarSaldo, tela.FrameConfigGeral->edcbBloqRec}) {
            c->click();
            // Starting from the row restored by init, a click that takes effect leaves the box
            // checked and a refused one leaves it unchecked.
            QCOMPARE(c->isChecked(), podeAlterar);
        }
        // The other switches stay open to every user who may write.
        tela.FrameConfigGeral->edcbxSolicitarBackup->click();
        QVERIFY(tela.FrameConfigGeral->edcbxSolicitarBackup->isChecked());
        tela.bbCancelar->click();
    }

    // Each preset label must be stored as minutes: 7 dias is 7 × 1440 = 10080 and 15 dias is
    // 21600.
    void deliveryPresetsStoreTheirMinutes_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<int>("minutos");
        QTest::newRow("10 min") << "10 min" << 10;
        QTest::newRow("1 1/2 hora") << "1 1/2 hora" << 90;
        QTest::newRow("5 horas") << "5 horas" << 300;
        QTest::newRow("7 dias") << "7 dias" << 10080;
        QTest::newRow("15 dias") << "15 dias" << 21600;
    }
    void deliveryPresetsStoreTheirMinutes()
    {
        QFETCH(QString, entrada);
        QFETCH(int, minutos);
        QStringList oferecidas;
        // The stub records the offered labels and picks the row's label by position; a label not
        // offered would give -1.
        TFrameConfigGeral::SeletorPrazos = [&](const QStringList &e) {
            oferecidas = e;
            return int(e.indexOf(entrada));
        };
        TTelaConfig tela;
        tela.FrameConfigGeral->sbHoraFinal->click();
        // Fifteen presets are offered, from "10 min" to "15 dias".
        QCOMPARE(oferecidas.size(), 15);
        QCOMPARE(oferecidas.first(), QString("10 min"));
        QCOMPARE(oferecidas.last(), QString("15 dias"));
        QVERIFY(m_dm->tbConfig->isEditing());
        tela.bbConfirmar->click();
        QCOMPARE(gravado("PRAZOENTREGA").toInt(), minutos);
    }
    // With the default chooser returning -1, the preset button starts no edit and PRAZOENTREGA
    // keeps its initial 1440.
    void cancelledPresetChangesNothing()
    {
        TTelaConfig tela;
        tela.FrameConfigGeral->sbHoraFinal->click();
        QVERIFY(!m_dm->tbConfig->isEditing());
        QVERIFY(!tela.bbConfirmar->isEnabled());
        QCOMPARE(gravado("PRAZOENTREGA"), QString("1440"));
    }

    // The counter-sale period comes from ConsultaPedidoAvulso in the zuv INI file: missing or
    // non-numeric gives 10, and 999 shows as 370.
    void counterSalePeriodIsReadAndSaved_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("mostrado");
        QTest::newRow("missing") << QString() << 10;
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("not a number") << "abc" << 10;
        QTest::newRow("above the range") << "999" << 370;
    }
    void counterSalePeriodIsReadAndSaved()
    {
        QFETCH(QString, guardado);
        if (!guardado.isNull())
            GravarIni("zuv", "Config", "ConsultaPedidoAvulso", guardado);
        TTelaConfig tela;
        QSpinBox *periodo = tela.FrameConfigCadastro->rsePeriodoConsulta;
        QTEST(periodo->value(), "mostrado");
        periodo->setValue(45);
        // This frame saves to the INI file through its own button, not through the window's
        // confirm, and reports success in a prompt.
        tela.FrameConfigCadastro->bbGravar->click();
        QCOMPARE(LerIni("zuv", "Config", "ConsultaPedidoAvulso"), QString("45"));
        QCOMPARE(m_prompt->lastText(), QString("Configuração gravada com sucesso!"));
    }

    // Label size and margins come from the INI file: an unknown size shows A4, and a zero,
    // negative or non-numeric margin falls back to its default (top 15, left 11), while a valid
    // one is kept.
    void labelSettingsAreRead_data()
    {
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<QString>("superior");
        QTest::addColumn<QString>("esquerda");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("margemSuperior");
        QTest::addColumn<int>("margemEsquerda");
        QTest::newRow("letter, stored margins") << "Carta" << "20" << "9" << "Carta ( 3 x 10 )" << 20 << 9;
        QTest::newRow("A4") << "A4" << "18" << "12" << "A4 ( 3 x 11 )" << 18 << 12;
        QTest::newRow("zero and text") << "A4" << "0" << "abc" << "A4 ( 3 x 11 )" << 15 << 11;
        QTest::newRow("nothing stored") << QString() << QString() << QString() << "A4 ( 3 x 11 )" << 15 << 11;
        QTest::newRow("other size, negative") << "Oficio" << "-5" << "7" << "A4 ( 3 x 11 )" << 15 << 7;
    }
    void labelSettingsAreRead()
    {
        QFETCH(QString, tamanho);
        QFETCH(QString, superior);
        QFETCH(QString, esquerda);
        if (!tamanho.isNull()) {
            GravarIni("zuv", "Config", "EtiquetaTamanho", tamanho);
            GravarIni("zuv", "Config", "EtiquetaMargemSuperior", superior);
            GravarIni("zuv", "Config", "EtiquetaMargemEsquerda", esquerda);
        }
        TTelaConfig tela;
        QVERIFY(tela.SelecionarItem(Item::Etiquetas));
        QTEST(tela.FrameEtiquetas1->comboEtiqueta->currentText(), "combo");
        QTEST(tela.FrameEtiquetas1->seMargemSuperior->value(), "margemSuperior");
        QTEST(tela.FrameEtiquetas1->seMargemEsquerda->value(), "margemEsquerda");
        QVERIFY(!tela.bbNovo->isVisible());
    }

    // Only the size before " ( " is stored; the top margin cannot go below 1, and the success
    // message lists the choices separated by CR characters.
    void labelSettingsAreSaved()
    {
        TTelaConfig tela;
        QVERIFY(tela.SelecionarItem(Item::Etiquetas));
        TFrameEtiquetas *f = tela.FrameEtiquetas1;
        QVERIFY(!f->comboEtiqueta->isEditable());
        QCOMPARE(f->seMargemSuperior->minimum(), 1);
        escolher(f->comboEtiqueta, "Carta ( 3 x 10 )");
        f->seMargemSuperior->setValue(25);
        f->seMargemEsquerda->setValue(8);
        f->botaoGravar->click();
        QCOMPARE(LerIni("zuv", "Config", "EtiquetaTamanho"), QString("Carta"));
        QCOMPARE(LerIni("zuv", "Config", "EtiquetaMargemSuperior"), QString("25"));
        QCOMPARE(LerIni("zuv", "Config", "EtiquetaMargemEsquerda"), QString("8"));
        QCOMPARE(m_prompt->lastText(), QString("Gravação efetuada com sucesso!\r\rTamanho:  Carta ( 3 x 10 )\r"
                                               "Margem superior:  25\rMargem esquerda:  8"));
        escolher(f->comboEtiqueta, "A4 ( 3 x 11 )");
        f->botaoGravar->click();
        QCOMPARE(LerIni("zuv", "Config", "EtiquetaTamanho"), QString("A4"));
        // The row of the database is not touched by the workstation's settings.
        QVERIFY(!m_dm->tbConfig->isEditing());
    }

    // Changing the stock order re-sorts the stock list when the window closes.
    void stockOrderChangeResortsTheStockList_data()
    {
        // ordemNova empty means the order is left as it was.
        QTest::addColumn<QString>("ordemAntes");
        QTest::addColumn<QString>("ordemNova");
        QTest::addColumn<QString>("primeiro");
        QTest::newRow("to code") << "DESCRIÇÃO" << "CÓDIGO" << "A2";
        QTest::newRow("to description") << "CÓDIGO" << "DESCRIÇÃO" << "B1";
        QTest::newRow("unchanged") << "DESCRIÇÃO" << "" << "B1";
    }
    void stockOrderChangeResortsTheStockList()
    {
        QFETCH(QString, ordemAntes);
        QFETCH(QString, ordemNova);
        // Two items whose code order and description order disagree: by code A2 comes first, by
        // description Abacate (B1) does.
        Sql::exec(outra(), "DELETE FROM ESTOQUE");
        Sql::exec(outra(), "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO) VALUES (1, 'A2', 'Zebra')");
        Sql::exec(outra(), "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO) VALUES (2, 'B1', 'Abacate')");
        gravarNoBanco("ORDEMESTOQUE", ordemAntes);
        // As the start-up left it for the stored order.
        DataSet *estoque = m_dm->tbEstoque;
        // The stock table is opened with the SQL that matches the stored order, as the program
        // leaves it at start-up.
        estoque->setSQL(ordemAntes == QLatin1String("CÓDIGO") ? "SELECT * FROM estoque ORDER by codigo"
                                                               : "SELECT * FROM estoque ORDER by descricaoproduto");
        estoque->open();
        const QString sqlAntes = estoque->sql();
        {
            TTelaConfig tela;
            QCOMPARE(tela.ordemEstoqueInicial(), ordemAntes);
            if (!ordemNova.isEmpty()) {
                QVERIFY(tela.SelecionarItem(Item::Numeracao));
                escolher(tela.FrameConfigNumeracao->dcbxOrdem, ordemNova);
                tela.bbConfirmar->click();
            }
            tela.botaoFechar->click();
            // The close button ends the window with Rejected, even after a change was confirmed.
            QCOMPARE(tela.result(), int(QDialog::Rejected));
        }
        QVERIFY(estoque->active());
        estoque->first();
        QTEST(estoque->fieldByName("CODIGO")->asString(), "primeiro");
        // With no change of order the stock query text must be exactly as before.
        if (ordemNova.isEmpty())
            QCOMPARE(estoque->sql(), sqlAntes);
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }

    // Executar opens the window on the chosen item through the global TelaConfig; only the table
    // items show the new and delete buttons.
    void openerShowsTheChosenItemAndReleasesTheWindow_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<bool>("botoesDeTabela");
        QTest::newRow("labels") << Item::Etiquetas << false;
        QTest::newRow("lookup lists") << Item::Auxiliares << true;
        QTest::newRow("cash histories") << Item::Caixa << true;
    }
    void openerShowsTheChosenItemAndReleasesTheWindow()
    {
        QFETCH(Item, item);
        QFETCH(bool, botoesDeTabela);
        bool visto = false;
        // A zero-delay timer runs only when an event loop turns, here inside Executar, so it sees
        // the open window and rejects it so that Executar can return.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(TelaConfig);
            // visto is set before the checks, so the outer test can tell the timer ran at all.
            visto = true;
            QCOMPARE(TelaConfig->itemAtual(), item);
            QVERIFY(TelaConfig->frame(item)->isVisible());
            QCOMPARE(TelaConfig->bbNovo->isVisible(), botoesDeTabela);
            QCOMPARE(TelaConfig->bbExcluir->isVisible(), botoesDeTabela);
            TelaConfig->reject();
        });
        TTelaConfig::Executar(item);
        QVERIFY(visto);
        // Once Executar returns the global must be null again, so the window has been released.
        QVERIFY(!TelaConfig);
    }
};

QTEST_MAIN(TestTelaConfig)
#include "tst_telaconfig.moc"

/*
 * Drives the main window's customer panel offscreen against a real test database, with a fake
 * prompt recording each message and answering from a queue. initTestCase inserts eight customers
 * chosen to exercise quotes, % and _, missing phones and situations in mixed case, then creates
 * the data module and points dmZUV at it. init runs before every test: it deletes the ini whether
 * it is a file or a folder, closes the customer query, turns VERIFICANOMECAD off, marks the
 * history menu closed and empties the prompt's records, so each test starts with no settings and
 * no history. The helpers fill in the search controls and click the button, and read back the
 * listed names.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/notice.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The customer panel of the main window driven offscreen on a real database.
class TestPainelClientes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;

    QSqlDatabase db() { return m_dm->zcFirebird(); }

    // Returns the names of every row of qryCadastro in row order, read by index so the cursor
    // never moves; an inactive query gives an empty list.
    QStringList nomes()
    {
        QStringList out;
        DataSet *q = m_dm->qryCadastro;
        if (!q->active())
            return out;
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->valueAt(r, q->fieldByName("NOME")->index()).toString();
        return out;
    }
    // Picks field and mode by index, types the text and clicks the search button as a user would;
    // an index of -1 leaves that combo with no selection.
    static void pesquisar(PainelClientes &p, int campo, int tipo, const QString &texto)
    {
        p.comboCampoPesquisa->setCurrentIndex(campo);
        p.comboTipoPesquisa->setCurrentIndex(tipo);
        p.campoPesquisa->setText(texto);
        QTest::mouseClick(p.botaoPesquisar, Qt::LeftButton);
    }
    // The panel's settings file, zuv.ini in the program folder.
    static QString iniPath() { return ProgramFolder() + "zuv.ini"; }
    // Stores the flag as the text True or False, then refreshes tbConfig so the panel reads the
    // new value.
    void verificaNomeCad(bool on)
    {
        Sql::exec(db(), "UPDATE CONFIG SET VERIFICANOMECAD = ?", {on ? "True" : "False"});
        m_dm->tbConfig->refresh();
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        QSqlDatabase c = m_db->connection();
        // SILVA, SILVANA and ANA SILVA cover exact, prefix and anywhere matching; O'NEIL has a
        // quote; 50% OFF and 5X0 GRAFICA test %; MARIA_JOSE and MARIAXJOSE test _; the situations
        // Bloqueado, Restrito and lower-case bloqueado drive the grid colours.
        struct C { int id; const char *nome, *telefone, *celular, *codigo, *situacao; };
        const C clientes[] = {
            {1, "SILVA", "(11) 3333-1000", "(11) 99999-0001", "101", "Ativo"},
            {2, "SILVANA", "(11) 3333-2000", "(21) 98888-0002", "102", "Bloqueado"},
            {3, "ANA SILVA", "(21) 3444-3000", nullptr, "203", "Restrito"},
            {4, "O'NEIL", "(31) 3555-4000", "(31) 97777-0004", "304", "bloqueado"},
            {5, "50% OFF", nullptr, nullptr, "405", nullptr},
            {6, "5X0 GRAFICA", nullptr, nullptr, "506", nullptr},
            {7, "MARIA_JOSE", nullptr, nullptr, "607", nullptr},
            {8, "MARIAXJOSE", nullptr, nullptr, "708", nullptr},
        };
        // A null pointer becomes a null QVariant, stored as SQL NULL.
        auto txt = [](const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        for (const C &x : clientes)
            Sql::exec(c, "INSERT INTO CADASTRO (IDCADASTRO, NOME, TELEFONE, CELULAR, CODIGO, SITUACAO, ENDERECO) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {x.id, txt(x.nome), txt(x.telefone), txt(x.celular), txt(x.codigo), txt(x.situacao),
                       QString("Rua %1").arg(x.id)});
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        dmZUV = m_dm.get();
        // Creating the data module must show no prompt; if it does, the failure message gives that
        // prompt's text.
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
    void init()
    {
        // The path is also removed as a folder because unwritableIniIsNoticedAndSearchGoesOn puts
        // a folder there.
        QDir(iniPath()).removeRecursively();
        QFile::remove(iniPath());
        m_dm->qryCadastro->close();
        verificaNomeCad(false);
        // HistoricoBuscaAberto is a global, so it has to be reset by hand between tests.
        HistoricoBuscaAberto = false;
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        QDir(iniPath()).removeRecursively();
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    void layoutCarriesTheComponentNames()
    {
        PainelClientes p;
        QCOMPARE(p.objectName(), QString("painelCadastros"));
        for (const char *nome : {"comboCampoPesquisa", "comboTipoPesquisa", "campoPesquisa", "botaoPesquisar",
                                 "sbHistoricoBusca", "dbslClientes", "rdgClientes", "navClientes", "painelDadosCliente",
                                 "dbtNomeCliente", "botaoNovoCliente", "botaoNovoPedido", "PopupMenu1"})
            QVERIFY2(p.findChild<QObject *>(nome), nome);
        QStringList campos, tipos;
        for (int i = 0; i < p.comboCampoPesquisa->count(); ++i)
            campos << p.comboCampoPesquisa->itemText(i);
        for (int i = 0; i < p.comboTipoPesquisa->count(); ++i)
            tipos << p.comboTipoPesquisa->itemText(i);
        QCOMPARE(campos, QStringList({"NOME", "CELULAR", "TELEFONE", "CODIGO"}));
        QCOMPARE(tipos, QStringList({"Exata", "A partir do início", "Em qualquer lugar"}));
        // The mode combo starts on "A partir do início", index 1.
        QCOMPARE(p.comboTipoPesquisa->currentIndex(), 1);
        // The grid must read from the module's dsQryCadastro, the source whose query nomes
        // inspects.
        QCOMPARE(p.rdgClientes->dataSource(), m_dm->dsQryCadastro);
    }

    void search_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("name exact") << 0 << 0 << "SILVA" << QStringList{"SILVA"};
        QTest::newRow("name from the start") << 0 << 1 << "SIL" << QStringList{"SILVA", "SILVANA"};
        QTest::newRow("name anywhere") << 0 << 2 << "SIL" << QStringList{"ANA SILVA", "SILVA", "SILVANA"};
        // Exact search is case-sensitive, so lower-case silva finds nothing.
        QTest::newRow("name exact, case differs") << 0 << 0 << "silva" << QStringList{};
        QTest::newRow("quote") << 0 << 1 << "O'N" << QStringList{"O'NEIL"};
        // % and _ are matched literally in both the prefix and the anywhere modes.
        QTest::newRow("percent is literal") << 0 << 2 << "50%" << QStringList{"50% OFF"};
        QTest::newRow("percent alone matches no name") << 0 << 2 << "%%%" << QStringList{};
        QTest::newRow("underscore is literal") << 0 << 2 << "A_J" << QStringList{"MARIA_JOSE"};
        // As a prefix, "5_0" does not match 5X0 GRAFICA.
        QTest::newRow("underscore as prefix") << 0 << 1 << "5_0" << QStringList{};
        QTest::newRow("mobile from the start") << 1 << 1 << "(21)" << QStringList{"SILVANA"};
        QTest::newRow("phone anywhere") << 2 << 2 << "3333" << QStringList{"SILVA", "SILVANA"};
        QTest::newRow("code exact") << 3 << 0 << "304" << QStringList{"O'NEIL"};
        // A text longer than the column simply finds nothing and gives only the usual not-found
        // message.
        QTest::newRow("code longer than the column") << 3 << 0 << "123456789" << QStringList{};
        QTest::newRow("code longer than the column, prefix") << 3 << 1 << "1234567890" << QStringList{};
        QTest::newRow("name longer than the column") << 0 << 2 << QString(60, 'S') << QStringList{};
        // Leading blanks are kept, so "  a" counts as three characters, passes the length rule and
        // finds nothing.
        QTest::newRow("blanks count in the length") << 0 << 1 << "  a" << QStringList{};
    }
    void search()
    {
        QFETCH(int, campo);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        PainelClientes p;
        pesquisar(p, campo, tipo, texto);
        QCOMPARE(nomes(), esperado);
        // The count label shows how many rows were found, 0 included.
        QCOMPARE(p.dbslClientes->text(), QString::number(esperado.size()));
        if (esperado.isEmpty())
            QCOMPARE(m_prompt->texts(), QStringList{"Nenhum registro encontrado para: \r" + texto});
        else
            QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
        // Every accepted search enters the history, even one with no result.
        QCOMPARE(p.HistoricoBusca(), QStringList{texto});
        // Blanks around a value do not survive the settings file, as in any INI file.
        QCOMPARE(LerIni("zuv", "Busca", "historico-1"), texto.trimmed());
    }

    void refusedSearches_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("kind");
        const QString curto = "Digite ao menos 3 (três) letras para realizar a pesquisa.";
        QTest::newRow("no field") << -1 << 1 << "SILVA" << "Selecione o tipo de campo para pesquisa." << int(Prompt::Kind::Warning);
        QTest::newRow("no mode") << 0 << -1 << "SILVA" << "Selecione o tipo de busca." << int(Prompt::Kind::Warning);
        QTest::newRow("two letters") << 0 << 1 << "SI" << curto << int(Prompt::Kind::Information);
        // Four blanks are refused as too short, while "  a" in search_data is accepted, so a text
        // made only of blanks counts as empty.
        QTest::newRow("only blanks") << 0 << 1 << "    " << curto << int(Prompt::Kind::Information);
        QTest::newRow("empty") << 0 << 1 << "" << curto << int(Prompt::Kind::Information);
    }
    void refusedSearches()
    {
        QFETCH(int, campo);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        QFETCH(int, kind);
        PainelClientes p;
        pesquisar(p, campo, tipo, texto);
        QCOMPARE(m_prompt->texts(), QStringList{mensagem});
        // The kind separates a missing selection (Warning) from a text that is too short
        // (Information).
        QCOMPARE(int(m_prompt->shown.first().kind), kind);
        // A refused search opens no query, records no history and does not create the ini.
        QVERIFY(!m_dm->qryCadastro->active());
        QVERIFY(p.HistoricoBusca().isEmpty());
        QVERIFY(!QFile::exists(iniPath()));
    }

    void enterSearchesOnlyFromThreeCharacters()
    {
        PainelClientes p;
        p.show();
        p.campoPesquisa->setFocus();
        p.campoPesquisa->setText("SI");
        // Return with only two letters is ignored silently, while the button would prompt.
        QTest::keyClick(p.campoPesquisa, Qt::Key_Return);
        QVERIFY(m_prompt->shown.isEmpty());
        QVERIFY(!m_dm->qryCadastro->active());
        p.campoPesquisa->setText("SIL");
        // The keypad Enter key searches as Return does.
        QTest::keyClick(p.campoPesquisa, Qt::Key_Enter);
        QCOMPARE(nomes(), QStringList({"SILVA", "SILVANA"}));
        QVERIFY(m_prompt->shown.isEmpty());
    }

    void history_data()
    {
        QTest::addColumn<QStringList>("pesquisas");
        QTest::addColumn<QStringList>("historico");
        // A repeated text is not added again and keeps its first position.
        QTest::newRow("same text twice") << QStringList{"SILVA", "ANA", "SILVA"} << QStringList{"SILVA", "ANA"};
        // Entries are compared case-sensitively.
        QTest::newRow("other letter case") << QStringList{"SILVA", "Silva"} << QStringList{"SILVA", "Silva"};
        QTest::newRow("eight kept") << QStringList{"aa1", "aa2", "aa3", "aa4", "aa5", "aa6", "aa7", "aa8"}
                                    << QStringList{"aa1", "aa2", "aa3", "aa4", "aa5", "aa6", "aa7", "aa8"};
        // At most eight entries are kept, and the oldest is dropped first.
        QTest::newRow("ninth drops the oldest")
            << QStringList{"aa1", "aa2", "aa3", "aa4", "aa5", "aa6", "aa7", "aa8", "aa9"}
            << QStringList{"aa2", "aa3", "aa4", "aa5", "aa6", "aa7", "aa8", "aa9"};
        // Traced: aa1 to aa9 leaves aa2 to aa9; aa5 is already there so nothing changes; a10 drops
        // aa2 and a11 drops aa3, leaving aa4 to a11.
        QTest::newRow("eleven, one repeated")
            << QStringList{"aa1", "aa2", "aa3", "aa4", "aa5", "aa6", "aa7", "aa8", "aa9", "aa5", "a10", "a11"}
            << QStringList{"aa4", "aa5", "aa6", "aa7", "aa8", "aa9", "a10", "a11"};
        // The ampersand is kept as typed; the menu text doubles it, which is why history undoes
        // that with replace.
        QTest::newRow("ampersand shown as typed") << QStringList{"A&B GRAFICA"} << QStringList{"A&B GRAFICA"};
        // Line breaks become spaces, \n as one and \r\n as two, so pasted text cannot add a
        // [Backup] section to the ini, as the last check in history confirms.
        QTest::newRow("pasted lines kept as one")
            << QStringList{"Maria\n[Backup]\r\nDisco=1\nPasta=/outra/pasta/"}
            << QStringList{"Maria [Backup]  Disco=1 Pasta=/outra/pasta/"};
    }
    void history()
    {
        QFETCH(QStringList, pesquisas);
        QFETCH(QStringList, historico);
        {
            PainelClientes p;
            for (const QString &t : pesquisas)
                pesquisar(p, 0, 1, t);
            QCOMPARE(p.HistoricoBusca(), historico);
            // The menu holds one action per history entry.
            QCOMPARE(p.PopupMenu1->actions().size(), historico.size());
            QCOMPARE(p.PopupMenu1->actions().last()->text().replace("&&", "&"), historico.last());
            // The newest search is on file at once, under the next position.
            QCOMPARE(LerIni("zuv", "Busca", QString("historico-%1").arg(historico.size())), historico.last());
            // The block's end destroys this panel after saving, as closing the window would.
            p.GravarHistoricoBusca();
        }
        // As after closing and starting again: the same list, oldest first.
        PainelClientes outro;
        // A new panel reads the history from the ini, oldest first.
        outro.CarregarHistoricoBusca();
        QCOMPARE(outro.HistoricoBusca(), historico);
        // All eight keys are read, and positions past the end of the list are compared with an
        // empty string.
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(LerIni("zuv", "Busca", QString("historico-%1").arg(k)), historico.value(k - 1));
        QVERIFY(!IniFile(iniPath()).sectionExists("Backup"));
    }

    void loadingSkipsShortValuesAndRewriteDropsStaleKeys()
    {
        // The values under two characters ("x" and the empty one) are skipped, the gaps at 4, 6
        // and 7 are ignored, and key 9 lies past the eight that are read, so ab, cd and ef remain.
        GravarIni("zuv", "Busca", "historico-1", "ab");
        GravarIni("zuv", "Busca", "historico-2", "x");
        GravarIni("zuv", "Busca", "historico-3", "");
        GravarIni("zuv", "Busca", "historico-5", "cd");
        GravarIni("zuv", "Busca", "historico-8", "ef");
        GravarIni("zuv", "Busca", "historico-9", "not read");
        PainelClientes p;
        p.CarregarHistoricoBusca();
        QCOMPARE(p.HistoricoBusca(), QStringList({"ab", "cd", "ef"}));
        p.CarregarHistoricoBusca();   // loading again does not double the list
        QCOMPARE(p.HistoricoBusca(), QStringList({"ab", "cd", "ef"}));
        // Saving numbers the entries from 1 with no gaps and removes the old keys 5, 8 and 9.
        p.GravarHistoricoBusca();
        IniFile ini(iniPath());
        QCOMPARE(ini.keys("Busca"), QStringList({"historico-1", "historico-2", "historico-3"}));
        QCOMPARE(ini.readString("Busca", "historico-3"), QString("ef"));
    }

    void unwritableIniIsNoticedAndSearchGoesOn()
    {
        QVERIFY(QDir().mkpath(iniPath()));   // a folder in the file's place cannot be written
        PainelClientes p;
        p.show();
        pesquisar(p, 0, 1, "SIL");
        // The search and the in-memory history go on; the write failure appears as a notice in the
        // panel, not as a prompt.
        QCOMPARE(nomes(), QStringList({"SILVA", "SILVANA"}));
        QCOMPARE(p.HistoricoBusca(), QStringList{"SIL"});
        QCOMPARE(p.AdvSmartMessageBox1->visibleTexts(),
                 QStringList{"Verifique se o arquivo ZUV.INI está liberado para gravação!"});
        QVERIFY(m_prompt->shown.isEmpty());
        // Called directly, both writers throw ZuvError, whereas during the search that failure
        // ended as the notice above.
        QVERIFY_THROWS_EXCEPTION(ZuvError, p.GravarPreferencias());
        QVERIFY_THROWS_EXCEPTION(ZuvError, p.GravarHistoricoBusca());
    }

    void historyButton()
    {
        PainelClientes p;
        p.show();
        // With an empty history the button shows a notice and leaves the menu closed.
        QTest::mouseClick(p.sbHistoricoBusca, Qt::LeftButton);
        QCOMPARE(p.AdvSmartMessageBox1->visibleTexts(), QStringList{"Faça uma pesquisa para armazenar o histórico."});
        QVERIFY(!HistoricoBuscaAberto);

        pesquisar(p, 0, 1, "SIL");
        pesquisar(p, 0, 0, "O'NEIL");
        // The slot toggles: the first call opens the menu and sets the global, the second closes
        // it and clears it.
        p.sbHistoricoBuscaClick();
        QVERIFY(HistoricoBuscaAberto);
        QVERIFY(p.PopupMenu1->isVisible());
        p.sbHistoricoBuscaClick();
        QVERIFY(!HistoricoBuscaAberto);
        QVERIFY(!p.PopupMenu1->isVisible());

        // Picking an entry searches it again and leaves the button ready to open.
        p.sbHistoricoBuscaClick();
        // The mode is set to prefix so that replaying "SIL" finds both SILVA names.
        p.comboTipoPesquisa->setCurrentIndex(1);
        // The first action is the oldest entry, SIL.
        p.PopupMenu1->actions().first()->trigger();
        QCOMPARE(p.campoPesquisa->text(), QString("SIL"));
        QCOMPARE(nomes(), QStringList({"SILVA", "SILVANA"}));
        QVERIFY(!HistoricoBuscaAberto);
        // Replaying an entry neither moves it nor adds it again.
        QCOMPARE(p.HistoricoBusca(), QStringList({"SIL", "O'NEIL"}));
    }

    void noticeFadesAway()
    {
        QWidget host;
        host.resize(400, 300);
        host.show();
        NoticeBox box(&host);
        // A 30 ms duration lets the notices fade well inside QTRY's default wait.
        box.setDuration(30);
        box.show("um");
        box.show("dois");
        QCOMPARE(box.visibleTexts(), QStringList({"um", "dois"}));
        const auto notices = host.findChildren<Notice *>();
        QCOMPARE(notices.size(), 2);
        QVERIFY(notices[1]->y() + notices[1]->height() <= notices[0]->y());   // stacked upwards
        QTRY_VERIFY(box.visibleTexts().isEmpty());
        // Faded notices are deleted as widgets, not just hidden.
        QTRY_VERIFY(host.findChildren<Notice *>().isEmpty());
    }

    void preferences_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("campoLido");
        QTest::addColumn<int>("tipoLido");
        // Missing, non-numeric and out-of-range values give field 0 and mode 1; the field combo
        // has four items, so 4 is out of range, and blanks around a number are trimmed.
        QTest::newRow("missing") << QString() << QString() << 0 << 1;
        QTest::newRow("not numbers") << "abc" << "x1" << 0 << 1;
        QTest::newRow("stored") << "3" << "0" << 3 << 0;
        QTest::newRow("blank around") << " 2 " << "2" << 2 << 2;
        QTest::newRow("out of range") << "4" << "-1" << 0 << 1;
    }
    void preferences()
    {
        QFETCH(QString, campo);
        QFETCH(QString, tipo);
        // A null string leaves the key unwritten, which differs from writing an empty value.
        if (!campo.isNull())
            GravarIni("zuv", "Config", "CampoPesquisa", campo);
        if (!tipo.isNull())
            GravarIni("zuv", "Config", "TipoPesquisa", tipo);
        PainelClientes p;
        p.LerPreferencias();
        QTEST(p.comboCampoPesquisa->currentIndex(), "campoLido");
        QTEST(p.comboTipoPesquisa->currentIndex(), "tipoLido");

        p.comboCampoPesquisa->setCurrentIndex(1);
        p.comboTipoPesquisa->setCurrentIndex(2);
        // Saving writes both indexes as plain numbers.
        p.GravarPreferencias();
        QCOMPARE(LerIni("zuv", "Config", "CampoPesquisa"), QString("1"));
        QCOMPARE(LerIni("zuv", "Config", "TipoPesquisa"), QString("2"));
    }

    void nothingFoundOffer_data()
    {
        QTest::addColumn<bool>("verifica");
        QTest::addColumn<int>("campo");
        QTest::addColumn<bool>("comando");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<int>("aberturas");
        // The question appears only when the setting is on, the field is NOME (index 0) and a
        // new-customer action is set; every other row gets the plain not-found message.
        QTest::newRow("offer accepted") << true << 0 << true << int(Prompt::Yes) << true << 1;
        QTest::newRow("offer declined") << true << 0 << true << int(Prompt::No) << true << 0;
        QTest::newRow("setting off") << false << 0 << true << int(Prompt::Ok) << false << 0;
        QTest::newRow("mobile field") << true << 1 << true << int(Prompt::Ok) << false << 0;
        // Without setAcaoNovoCliente there is nothing to open, so the panel does not ask.
        QTest::newRow("no customer window yet") << true << 0 << false << int(Prompt::Ok) << false << 0;
    }
    void nothingFoundOffer()
    {
        QFETCH(bool, verifica);
        QFETCH(int, campo);
        QFETCH(bool, comando);
        QFETCH(int, resposta);
        QFETCH(bool, pergunta);
        QFETCH(int, aberturas);
        verificaNomeCad(verifica);
        PainelClientes p;
        int abertas = 0;
        if (comando)
            p.setAcaoNovoCliente([&] { ++abertas; });
        // The queued answer is taken only when a question is asked; the Ok rows never use it.
        m_prompt->answers << Prompt::Button(resposta);
        pesquisar(p, campo, 1, "ZZZ");
        QCOMPARE(m_prompt->shown.size(), 1);
        const Prompt::Request &r = m_prompt->shown.first();
        if (pergunta) {
            QCOMPARE(r.text, QString("Nenhum registro encontrado para: \rZZZ\r\rDeseja incluir novo registro?"));
            QCOMPARE(r.kind, Prompt::Kind::Question);
            QCOMPARE(r.title, QString("Confirmar"));
            QCOMPARE(r.buttons, Prompt::Buttons(Prompt::Yes | Prompt::No));
            QCOMPARE(r.defaultButton, Prompt::No);
        } else {
            QCOMPARE(r.text, QString("Nenhum registro encontrado para: \rZZZ"));
            QCOMPARE(r.kind, Prompt::Kind::Information);
        }
        // Yes runs the action once, and No runs nothing.
        QCOMPARE(abertas, aberturas);
    }

    void gridColours()
    {
        PainelClientes p;
        p.show();
        // Lists every customer in name order: MARIAXJOSE comes before MARIA_JOSE because X sorts
        // before _ in the database's ordering.
        p.Cadastros_Clientes_TodosClick();
        QCOMPARE(nomes(), QStringList({"50% OFF", "5X0 GRAFICA", "ANA SILVA", "MARIAXJOSE", "MARIA_JOSE", "O'NEIL",
                                       "SILVA", "SILVANA"}));
        QCOMPARE(p.dbslClientes->text(), QString("8"));
        QAbstractItemModel *m = p.rdgClientes->model();
        // Three columns, each checked for the foreground colour below.
        QCOMPARE(m->columnCount(), 3);
        const QColor maroon(128, 0, 0);
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString nome = m->index(r, 0).data().toString();
            const bool restrito = nome == "ANA SILVA" || nome == "SILVANA";   // "bloqueado" in lower case is not
            for (int c = 0; c < m->columnCount(); ++c) {
                const QVariant cor = m->index(r, c).data(Qt::ForegroundRole);
                QCOMPARE(cor.isValid() && cor.value<QColor>() == maroon, restrito);
            }
        }
        // A bold font in column 1 marks the current row, which starts as row 0.
        auto negrito = [m](int r) { return m->index(r, 1).data(Qt::FontRole).value<QFont>().bold(); };
        QVERIFY(negrito(0));
        QVERIFY(!negrito(1));
        // The selected row is bold; a blocked one stays maroon as well.
        QTest::mouseClick(p.rdgClientes->viewport(), Qt::LeftButton, {},
                          p.rdgClientes->visualRect(m->index(7, 0)).center());
        // Clicking row 7 moves the query's cursor to SILVANA, and the name label follows it.
        QCOMPARE(m_dm->qryCadastro->fieldByName("NOME")->asString(), QString("SILVANA"));
        QVERIFY(negrito(7));
        QVERIFY(!negrito(0));
        QCOMPARE(m->index(7, 0).data(Qt::ForegroundRole).value<QColor>(), maroon);
        QCOMPARE(p.dbtNomeCliente->text(), QString("SILVANA"));

        // The navigator's two buttons, each off where it would not move.
        QVERIFY(p.navPrimeiro->isEnabled());
        // On the last row Last is disabled; after moving to row 1, First disables itself.
        QVERIFY(!p.navUltimo->isEnabled());
        QTest::mouseClick(p.navPrimeiro, Qt::LeftButton);
        QCOMPARE(m_dm->qryCadastro->recNo(), 1);
        QVERIFY(!p.navPrimeiro->isEnabled());
        QTest::mouseClick(p.navUltimo, Qt::LeftButton);
        QCOMPARE(m_dm->qryCadastro->recNo(), 8);
    }

    void commandsNeedTheMainWindow()
    {
        PainelClientes p;
        // The new-customer and new-order buttons stay disabled until their actions are set.
        QVERIFY(!p.botaoNovoCliente->isEnabled());
        QVERIFY(!p.botaoNovoPedido->isEnabled());
        int grafica = 0, cadastro = 0, novo = 0, pedido = 0;
        // Nothing listed: the grid and the name do nothing.
        p.setAcaoGrafica([&] { ++grafica; });
        p.setAcaoCadastroCliente([&] { ++cadastro; });
        // Neither the double click nor the name click calls an action, first with no query open
        // and then with an empty result.
        p.rdgClientesDblClick();
        p.dbtNomeClienteClick();
        pesquisar(p, 0, 0, "ZZZ");
        p.rdgClientesDblClick();
        p.dbtNomeClienteClick();
        QCOMPARE(grafica + cadastro, 0);

        pesquisar(p, 0, 1, "SILVA");
        p.show();
        const QPoint celula = p.rdgClientes->visualRect(p.rdgClientes->model()->index(0, 0)).center();
        // A view takes a double click only on the cell the button went down on.
        QTest::mouseClick(p.rdgClientes->viewport(), Qt::LeftButton, {}, celula);
        QTest::mouseDClick(p.rdgClientes->viewport(), Qt::LeftButton, {}, celula);
        QCOMPARE(grafica, 1);
        QTest::mouseClick(p.dbtNomeCliente, Qt::LeftButton);
        QCOMPARE(cadastro, 1);
        // The name turns purple under the mouse and dark blue again after.
        QEvent dentro(QEvent::Enter), fora(QEvent::Leave);
        QApplication::sendEvent(p.dbtNomeCliente, &dentro);
        QCOMPARE(p.dbtNomeCliente->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        QApplication::sendEvent(p.dbtNomeCliente, &fora);
        QCOMPARE(p.dbtNomeCliente->palette().color(QPalette::WindowText), QColor(0, 64, 128));

        p.setAcaoNovoCliente([&] { ++novo; });
        p.setAcaoIncluirPedido([&] { ++pedido; });
        // Each click counts once, so setting an action has enabled its button.
        QTest::mouseClick(p.botaoNovoCliente, Qt::LeftButton);
        QTest::mouseClick(p.botaoNovoPedido, Qt::LeftButton);
        QCOMPARE(novo, 1);
        QCOMPARE(pedido, 1);
    }

    void openingOneCustomerWithDetails()
    {
        // Customer 2 gets two orders and customer 3 one; id 99 does not exist, and only order 51
        // has an item.
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, DATAPEDIDO) VALUES (50, 2, ?)", {QDate(2025, 1, 5)});
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, DATAPEDIDO) VALUES (51, 2, ?)", {QDate(2025, 2, 5)});
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, DATAPEDIDO) VALUES (52, 3, ?)", {QDate(2025, 3, 5)});
        Sql::exec(db(), "INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, QUANTIDADE, VALORUNITARIO) VALUES (500, 51, 1, 2)");
        for (int id : {2, 3, 99}) {
            PainelClientes::AbrirCadastroCliente(id);
            // An unknown id opens an empty record, not an error.
            QCOMPARE(m_dm->tbCadastro->recordCount(), id == 99 ? 0 : 1);
            if (id != 99)
                QCOMPARE(m_dm->tbCadastro->fieldByName("IDCADASTRO")->asInteger(), id);
            QList<int> pedidos;
            for (int r = 0; r < m_dm->tbPedido->recordCount(); ++r)
                pedidos << m_dm->tbPedido->valueAt(r, m_dm->tbPedido->fieldByName("IDPEDIDO")->index()).toInt();
            // Orders come newest date first, so 51 before 50.
            const QList<int> esperados = id == 2 ? QList<int>({51, 50}) : id == 3 ? QList<int>({52}) : QList<int>();
            QCOMPARE(pedidos, esperados);
            // Items and payments are open in every case, the unknown id included.
            QVERIFY(m_dm->tbItem->active());
            QVERIFY(m_dm->tbPagto->active());
        }
        PainelClientes::AbrirCadastroCliente(2);
        QCOMPARE(m_dm->tbItem->recordCount(), 1);   // of the newest order, 51
        // The orders and items are deleted so later tests see none.
        Sql::exec(db(), "DELETE FROM ITENSPEDIDO");
        Sql::exec(db(), "DELETE FROM PEDIDOS");
    }

    void refreshKeepsTheCustomerAndReadsSettings()
    {
        PainelClientes p;
        pesquisar(p, 0, 2, "SIL");
        // The cursor is placed on customer 1 before that customer is renamed behind the panel's
        // back.
        QVERIFY(m_dm->qryCadastro->locate("IDCADASTRO", 1));
        PainelClientes::AbrirCadastroCliente(1);
        m_dm->tbCadastro->edit();
        // Renamed elsewhere: it now sorts after the others but stays current.
        Sql::exec(db(), "UPDATE CADASTRO SET NOME = 'SILVIO' WHERE IDCADASTRO = 1");
        // The setting is changed in the database directly, so the refresh must read it again to
        // see True.
        Sql::exec(db(), "UPDATE CONFIG SET VERIFICANOMECAD = 'True'");
        PainelClientes::AtualizarConsulta();
        QCOMPARE(nomes(), QStringList({"ANA SILVA", "SILVANA", "SILVIO"}));
        QCOMPARE(m_dm->qryCadastro->fieldByName("IDCADASTRO")->asInteger(), 1);
        QCOMPARE(m_dm->tbConfig->fieldByName("VERIFICANOMECAD")->asString(), QString("True"));
        // The edit is cancelled and the name restored so later tests see SILVA again.
        m_dm->tbCadastro->cancel();
        Sql::exec(db(), "UPDATE CADASTRO SET NOME = 'SILVA' WHERE IDCADASTRO = 1");

        // Closed query: only the settings row is read again.
        m_dm->qryCadastro->close();
        PainelClientes::AtualizarConsulta();
        QVERIFY(!m_dm->qryCadastro->active());
    }
};

QTEST_MAIN(TestPainelClientes)
#include "tst_painelclientes.moc"

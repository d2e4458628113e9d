/*
 * Exercises the configuration window's two table editors against a test database. The lookup lists
 * live in auxiliar.db and are edited through the shared query m_aux->qrySQL, while the cash-book
 * histories live in HISTCAIXA on the "outra" connection and are edited through tbHistoricoCaixa.
 * initTestCase seeds auxiliar.db with the sqlite3 program before the data modules are created and
 * published through the dmZUV and dmAux globals, and cleanupTestCase clears those globals before
 * destroying the modules. init resets the session, the zuv ini file, HISTCAIXA and the recorded
 * prompts, so each test starts from the seeded lookup tables and no histories. FakePrompt records
 * every message box, and tests append its answers before a click that asks.
 */
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/settings/frametabelacaixa.h"
#include "core/settings/frametabelasauxiliares.h"
#include "ground/inifile.h"
#include "core/settings/telaconfig.h"
#include "platform/dbwidgets/dbgrid.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QCollator>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using Item = TTelaConfig::Item;
// Registers Item as a metatype so closingIsRefusedWhileATableRowIsEdited_data can hold it in a
// QTest data column.
Q_DECLARE_METATYPE(TTelaConfig::Item)

// The two table editors of the configuration window: the lookup lists of
// auxiliar.db and the cash-book histories.
class TestTelaConfigTabelas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Each of these four lives for the whole run, created in initTestCase and released in
    // cleanupTestCase in reverse order.
    std::unique_ptr<FakePrompt> m_prompt;
    // The raw pointers of m_dm and m_aux are also stored in the dmZUV and dmAux globals, which
    // cleanupTestCase clears before resetting these so the globals never point at destroyed
    // modules.
    std::unique_ptr<TdmZUV> m_dm;
    std::unique_ptr<TdmAux> m_aux;

    // The auxiliar.db that initTestCase seeds, placed inside the test database's folder.
    QString arquivoAux() const { return m_db->folder() + QStringLiteral("auxiliar.db"); }
    QSqlDatabase aux() { return m_aux->zcSQLite(); }
    // Reads a count straight from auxiliar.db with a scalar query, so checks do not depend on what
    // the grid shows; an empty parameter list suits queries without placeholders.
    int contarAux(const QString &sql, const QVariantList &p = {}) { return Sql::scalar(aux(), sql, p).toInt(); }
    // HISTCAIXA is read and cleared through this connection, independently of the window's
    // dataset.
    QSqlDatabase fb() { return m_db->connection(QStringLiteral("outra")); }

    static QModelIndex celula(DbGrid *g, int coluna)
    {
        // The current row of the grid model is where the dataset is positioned, so edits land on
        // the record being inserted or changed.
        return g->gridModel()->index(g->gridModel()->currentRow(), coluna);
    }
    static bool mudarCelula(DbGrid *g, int coluna, const QString &texto)
    {
        // Goes through the model's setData in EditRole, the path an in-place edit takes; false
        // means the model refused the value.
        return g->gridModel()->setData(celula(g, coluna), texto, Qt::EditRole);
    }
    // Moves the lookup query to the row holding this text.
    static void irPara(DataSet *q, const QString &coluna, const QString &texto)
    {
        // On failure QVERIFY2 returns from irPara only and prints the text searched for; the
        // calling test keeps running with the query where it was.
        QVERIFY2(q->locate(coluna, texto), qPrintable(texto));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        // QFINDTESTDATA yields an empty string when the seed file cannot be found, which fails
        // here before sqlite3 is started.
        const QString seed = QFINDTESTDATA("../../../data/auxiliar.sql");
        QVERIFY(!seed.isEmpty());
        QProcess p;
        // -bail makes sqlite3 stop at the first failing statement, so a broken seed gives a
        // nonzero exit code; the seed path is quoted because .read takes it as one argument.
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), arquivoAux(), QStringLiteral(".read '%1'").arg(seed)});
        // Waits up to 30 seconds; a timeout or any nonzero exit fails the setup.
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        m_prompt = std::make_unique<FakePrompt>();
        // The data modules are created only after the seed has run, so auxiliar.db already holds
        // its tables at that point.
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        dmZUV = m_dm.get();
        m_aux = std::make_unique<TdmAux>();
        m_aux->DataModuleCreate();
        dmAux = m_aux.get();
        // No message box may appear while the modules are created; on failure the last one's text
        // is printed.
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
    void init()
    {
        // Drops any session a test installed with SubstituirSessao, so the read-only levels of the
        // access tests never leak into the next test.
        LimparSessao();
        // Without the zuv ini file, defaultHistoryWritesTheFourKeys can only read values written
        // by its own click.
        QFile::remove(CaminhoIni("zuv"));
        // HISTCAIXA is emptied by SQL; the open table is then refreshed so it does not keep rows
        // it had already fetched.
        Sql::exec(fb(), "DELETE FROM HISTCAIXA");
        if (m_dm->tbHistoricoCaixa->active())
            m_dm->tbHistoricoCaixa->refresh();
        // Both lists are cleared so recorded texts and unused queued answers never reach the next
        // test.
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        // Globals first, then the modules, then the prompt, and the test database last.
        dmAux = nullptr;
        dmZUV = nullptr;
        m_aux.reset();
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    // ---- lookup lists ---------------------------------------------------------

    void eachEntryLoadsItsTable_data()
    {
        // linha is the row in lbLista, tabela the SQLite table it should load and coluna the
        // single field the grid should show; the seven rows cover all seven entries.
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::newRow("cash categories") << 0 << "catcaixa" << "Categoria";
        QTest::newRow("publicity") << 1 << "divulga" << "FormaDivulgacao";
        QTest::newRow("formats") << 2 << "formatos" << "Formato";
        QTest::newRow("times") << 3 << "horario" << "Horario";
        QTest::newRow("colours") << 4 << "cores" << "Cor";
        QTest::newRow("finishes") << 5 << "acabamentos" << "Acabamento";
        QTest::newRow("materials") << 6 << "materiais" << "Material";
    }
    void eachEntryLoadsItsTable()
    {
        QFETCH(int, linha);
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        TTelaConfig tela;
        QVERIFY(tela.SelecionarItem(Item::Auxiliares));
        TFrameTabelasAuxiliares *f = tela.FrameTabelasAuxiliares1;
        // While Auxiliares is selected the window's data source points at the shared lookup query.
        QCOMPARE(tela.dsConfig->dataSet(), m_aux->qrySQL);
        QCOMPARE(f->lbLista->count(), 7);
        // The item opens on the first list.
        QCOMPARE(f->lbLista->currentRow(), 0);
        // linhaCarregada is the list row whose table is loaded in the query; it starts at 0
        // together with the current row.
        QCOMPARE(f->linhaCarregada(), 0);
        f->lbLista->setCurrentRow(linha);
        // Changing the list's current row is enough to load the other table.
        QCOMPARE(f->linhaCarregada(), linha);
        DbGridModel *m = f->gradeRegistros->gridModel();
        QCOMPARE(m->columnCount(), 1);
        QCOMPARE(m->column(0).fieldName, coluna);
        // Table names come from the fixed list above.
        QCOMPARE(m->rowCount(), contarAux(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)));
        QVERIFY(m->rowCount() > 0);
        // The default session set by init may add and delete.
        QVERIFY(tela.bbNovo->isEnabled());
        QVERIFY(tela.bbExcluir->isEnabled());
    }

    void lookupRowsAreAddedEditedAndDeleted()
    {
        TTelaConfig tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QVERIFY(tela.SelecionarItem(Item::Auxiliares));
        TFrameTabelasAuxiliares *f = tela.FrameTabelasAuxiliares1;
        f->lbLista->setCurrentRow(2);   // "Formatos"
        DataSet *q = m_aux->qrySQL;
        // Counted from the file before any change, so each step below is checked as a difference
        // from it.
        const int antes = contarAux("SELECT COUNT(*) FROM formatos");

        tela.bbNovo->click();
        // Novo puts the query into Insert and gives the grid focus; Novo and Excluir stay disabled
        // until the row is confirmed or cancelled.
        QCOMPARE(q->state(), DataSetState::Insert);
        QCOMPARE(tela.focusWidget(), f->gradeRegistros);
        QVERIFY(!tela.bbNovo->isEnabled());
        QVERIFY(!tela.bbExcluir->isEnabled());
        // Accented text checks that non-ASCII characters reach SQLite unchanged.
        QVERIFY(mudarCelula(f->gradeRegistros, 0, "Faixa 3x1 ção"));
        tela.bbConfirmar->click();
        QCOMPARE(contarAux("SELECT COUNT(*) FROM formatos"), antes + 1);
        QCOMPARE(contarAux("SELECT COUNT(*) FROM formatos WHERE Formato = ?", {"Faixa 3x1 ção"}), 1);

        // The new row is found by its text, since the test does not rely on where the query places
        // it.
        irPara(q, "Formato", "Faixa 3x1 ção");
        // Editing a cell of an existing row starts an edit without Novo, and Confirmar becomes
        // available.
        QVERIFY(mudarCelula(f->gradeRegistros, 0, "Faixa 4x1"));
        QVERIFY(tela.bbConfirmar->isEnabled());
        tela.bbConfirmar->click();
        QCOMPARE(contarAux("SELECT COUNT(*) FROM formatos WHERE Formato = ?", {"Faixa 4x1"}), 1);
        QCOMPARE(contarAux("SELECT COUNT(*) FROM formatos WHERE Formato = ?", {"Faixa 3x1 ção"}), 0);

        irPara(q, "Formato", "Faixa 4x1");
        // With No the deletion is abandoned and the count stays at antes + 1; the following Yes
        // removes the row.
        m_prompt->answers << Prompt::No;
        tela.bbExcluir->click();
        QCOMPARE(m_prompt->lastText(), QString("Confirma a exclusão do registro?"));
        QCOMPARE(contarAux("SELECT COUNT(*) FROM formatos"), antes + 1);
        m_prompt->answers << Prompt::Yes;
        tela.bbExcluir->click();
        QCOMPARE(contarAux("SELECT COUNT(*) FROM formatos"), antes);
        QCOMPARE(contarAux("SELECT COUNT(*) FROM formatos WHERE Formato = ?", {"Faixa 4x1"}), 0);

        // Ctrl+Del in the grid asks the same.
        const QString alvo = q->fieldByName("Formato")->asString();
        m_prompt->answers << Prompt::Yes;
        QTest::keyClick(f->gradeRegistros, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(m_prompt->lastText(), QString("Confirma a exclusão do registro?"));
        QCOMPARE(contarAux("SELECT COUNT(*) FROM formatos WHERE Formato = ?", {alvo}), 0);
    }

    // The lookup lists answer the access levels as every other table does.
    void lookupListsFollowTheAccessLevel_data()
    {
        // nivel 1 may only read, 2 may also write, 3 may also delete; the refusal text for each
        // denied action is in recusa.
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("recusa");   // empty: allowed
        const QString leitura = "Permissão somente para LEITURA!";
        // The message really contains a carriage return between its two lines.
        const QString exclusao = "Este nível de acesso não possui\rpermissão para EXCLUIR registro...";
        QTest::newRow("read only, new") << 1 << "incluir" << leitura;
        QTest::newRow("read only, change") << 1 << "alterar" << leitura;
        QTest::newRow("read only, delete") << 1 << "excluir" << exclusao;
        QTest::newRow("writing, delete") << 2 << "excluir" << exclusao;
        QTest::newRow("writing, change") << 2 << "alterar" << "";
        QTest::newRow("deleting, delete") << 3 << "excluir" << "";
    }
    void lookupListsFollowTheAccessLevel()
    {
        QFETCH(int, nivel);
        QFETCH(QString, acao);
        QFETCH(QString, recusa);
        Sessao s;
        s.CurrentUser = s.UserName = QStringLiteral("JOAO");
        s.LevelNumber = nivel;
        SubstituirSessao(s);
        TTelaConfig tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QVERIFY(tela.SelecionarItem(Item::Auxiliares));
        TFrameTabelasAuxiliares *f = tela.FrameTabelasAuxiliares1;
        f->lbLista->setCurrentRow(4);   // "Quantidade de cores"
        DataSet *q = m_aux->qrySQL;
        // Taken before the action so the refused cases can check the original value is still
        // stored.
        const QString alvo = q->fieldByName("Cor")->asString();
        const int antes = contarAux("SELECT COUNT(*) FROM cores");
        if (acao == "incluir") {
            tela.bbNovo->click();
            // At a read-only level Novo may be refused without entering edit; the row is only
            // filled and confirmed if an edit started.
            if (q->isEditing()) {
                QVERIFY(mudarCelula(f->gradeRegistros, 0, "Nova cor"));
                tela.bbConfirmar->click();
            }
        } else if (acao == "alterar") {
            QVERIFY(mudarCelula(f->gradeRegistros, 0, "Cor mudada"));
            tela.bbConfirmar->click();
        } else {
            m_prompt->answers << Prompt::Yes;
            tela.bbExcluir->click();
        }
        // A refused post leaves the row pending in the shared query; cancelling it keeps the next
        // test from inheriting it.
        if (q->isEditing())
            q->cancel();
        if (recusa.isEmpty()) {
            // Allowed cases only check that no read-only refusal appeared, then that the change
            // reached the file.
            QVERIFY2(!m_prompt->texts().contains("Permissão somente para LEITURA!"), qPrintable(m_prompt->lastText()));
            if (acao == "excluir")
                QCOMPARE(contarAux("SELECT COUNT(*) FROM cores"), antes - 1);
            else
                QCOMPARE(contarAux("SELECT COUNT(*) FROM cores WHERE Cor = ?", {"Cor mudada"}), 1);
        } else {
            // A refusal must be the last message and must leave the row count and the original
            // value untouched.
            QCOMPARE(m_prompt->lastText(), recusa);
            QCOMPARE(contarAux("SELECT COUNT(*) FROM cores"), antes);
            QCOMPARE(contarAux("SELECT COUNT(*) FROM cores WHERE Cor = ?", {alvo}), 1);
        }
    }

    void changingListWhileEditingIsRefused()
    {
        TTelaConfig tela;
        QVERIFY(tela.SelecionarItem(Item::Auxiliares));
        TFrameTabelasAuxiliares *f = tela.FrameTabelasAuxiliares1;
        // Typing into a cell of the first list, catcaixa, puts the query into edit without Novo.
        QVERIFY(mudarCelula(f->gradeRegistros, 0, "Categoria nova"));
        f->lbLista->setCurrentRow(4);
        // The switch is refused with an error box, the list snaps back to row 0 and the edit is
        // still pending.
        QCOMPARE(m_prompt->lastText(), QString("Confirme ou cancele as alterações antes de mudar de tabela!"));
        QCOMPARE(m_prompt->shown.last().kind, Prompt::Kind::Error);
        QCOMPARE(f->lbLista->currentRow(), 0);
        QCOMPARE(f->linhaCarregada(), 0);
        QVERIFY(m_aux->qrySQL->isEditing());
        // After Cancelar nothing was written to catcaixa and the same switch now succeeds.
        tela.bbCancelar->click();
        QVERIFY(!m_aux->qrySQL->isEditing());
        QCOMPARE(contarAux("SELECT COUNT(*) FROM catcaixa WHERE Categoria = 'Categoria nova'"), 0);
        f->lbLista->setCurrentRow(4);
        QCOMPARE(f->linhaCarregada(), 4);
    }

    void leavingTheListsPostsTheRowBeingEdited()
    {
        TTelaConfig tela;
        QVERIFY(tela.SelecionarItem(Item::Auxiliares));
        TFrameTabelasAuxiliares *f = tela.FrameTabelasAuxiliares1;
        f->lbLista->setCurrentRow(4);   // "Quantidade de cores"
        tela.bbNovo->click();
        QVERIFY(mudarCelula(f->gradeRegistros, 0, "6 x 0"));
        // Leaving the lookup lists posts the pending insert, switches the data source to tbConfig,
        // hides Novo and disables Confirmar.
        QVERIFY(tela.SelecionarItem(Item::Geral));
        QCOMPARE(contarAux("SELECT COUNT(*) FROM cores WHERE Cor = '6 x 0'"), 1);
        QCOMPARE(tela.dsConfig->dataSet(), m_dm->tbConfig);
        QVERIFY(tela.bbNovo->isHidden());
        QVERIFY(!tela.bbConfirmar->isEnabled());
        // The inserted row is removed so later tests see only the seeded cores rows.
        Sql::exec(aux(), "DELETE FROM cores WHERE Cor = '6 x 0'");
    }

    void closingIsRefusedWhileATableRowIsEdited_data()
    {
        QTest::addColumn<Item>("item");
        QTest::newRow("lookup list") << Item::Auxiliares;
        QTest::newRow("cash histories") << Item::Caixa;
    }
    void closingIsRefusedWhileATableRowIsEdited()
    {
        QFETCH(Item, item);
        TTelaConfig tela;
        tela.show();
        QVERIFY(tela.SelecionarItem(item));
        // With a row open in either editor the close button is refused and the window stays
        // visible; after Cancelar closing hides it.
        tela.bbNovo->click();
        tela.botaoFechar->click();
        QVERIFY(tela.isVisible());
        QCOMPARE(m_prompt->lastText(), QString("Confirme ou cancele as alterações!"));
        tela.bbCancelar->click();
        tela.botaoFechar->click();
        QVERIFY(!tela.isVisible());
    }

    // ---- cash histories -----------------------------------------------------

    void categoryPickListHoldsEachCategoryOnceSorted()
    {
        // Repeated names, in another letter case too.
        Sql::exec(aux(), "INSERT INTO catcaixa (Categoria) VALUES ('Vendas'), ('vendas'), ('Água'), ('')");
        // The table behind the pick list is refreshed so it sees the rows inserted by SQL.
        m_aux->tbCatCaixa->refresh();
        TTelaConfig tela;
        const QStringList lista = tela.FrameTabelaCaixa1->categorias();
        // Expected size counts names ignoring letter case and the empty name; 'Vendas' and
        // 'vendas' count once and '' not at all.
        const int distintas = contarAux("SELECT COUNT(DISTINCT LOWER(Categoria)) FROM catcaixa WHERE Categoria <> ''");
        QCOMPARE(lista.size(), distintas);
        QCOMPARE(lista.count("Vendas") + lista.count("vendas"), 1);
        QCOMPARE(lista.count("Água"), 1);
        QVERIFY(!lista.contains(QString()));
        // Brazilian Portuguese collation without case; each neighbour must sort strictly after the
        // previous one, which also proves no name repeats.
        QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        for (int i = 1; i < lista.size(); ++i)
            QVERIFY2(c.compare(lista[i - 1], lista[i]) < 0, qPrintable(lista[i - 1] + " / " + lista[i]));
        // Accented names sort with their letter, not after Z.
        QVERIFY(lista.indexOf("Água") < lista.indexOf("Aluguel"));
        // Rows with idCategoria above 22 are deleted and the table refreshed, which removes the
        // rows inserted above.
        Sql::exec(aux(), "DELETE FROM catcaixa WHERE idCategoria > 22");
        m_aux->tbCatCaixa->refresh();
    }

    void cashHistoriesAreAddedEditedAndDeleted()
    {
        TTelaConfig tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QVERIFY(tela.SelecionarItem(Item::Caixa));
        // Selecting Caixa switches the data source to the histories table.
        QCOMPARE(tela.dsConfig->dataSet(), m_dm->tbHistoricoCaixa);
        DbGrid *g = tela.FrameTabelaCaixa1->gradeHistorico;
        QCOMPARE(g->gridModel()->headerData(1, Qt::Horizontal).toString(), QString("D/C"));
        // init emptied HISTCAIXA, so Excluir starts disabled.
        QVERIFY(!tela.bbExcluir->isEnabled());   // nothing to delete yet

        tela.bbNovo->click();
        QVERIFY(mudarCelula(g, 0, "Venda balcão"));
        // D/C through its pick list.
        const QModelIndex dc = celula(g, 1);
        g->setCurrentIndex(dc);
        g->edit(dc);
        auto *combo = g->viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QString("D"));
        QCOMPARE(combo->itemText(1), QString("C"));
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Return);
        // The view commits the combo's value only once events are processed, so the field is read
        // after that.
        QCoreApplication::processEvents();   // the view commits the editor once back in the loop
        QCOMPARE(m_dm->tbHistoricoCaixa->fieldByName("DEBITOCREDITO")->asString(), QString("C"));
        QVERIFY(mudarCelula(g, 2, "Cliente balcão"));
        QVERIFY(mudarCelula(g, 3, "Vendas"));
        tela.bbConfirmar->click();
        // Columns 0 to 3 map to HISTORICO, DEBITOCREDITO, FAVORECIDO and CATEGORIA; IDHISTCAIXA
        // must have been given a positive value on post.
        const QVariantMap r = Sql::records(fb(), "SELECT * FROM HISTCAIXA").value(0);
        QVERIFY(r.value("IDHISTCAIXA").toInt() > 0);
        QCOMPARE(r.value("HISTORICO").toString(), QString("Venda balcão"));
        QCOMPARE(r.value("DEBITOCREDITO").toString(), QString("C"));
        QCOMPARE(r.value("FAVORECIDO").toString(), QString("Cliente balcão"));
        QCOMPARE(r.value("CATEGORIA").toString(), QString("Vendas"));

        // Editing the posted row and confirming updates it in place rather than adding another.
        QVERIFY(mudarCelula(g, 0, "Venda no balcão"));
        tela.bbConfirmar->click();
        QCOMPARE(Sql::scalar(fb(), "SELECT HISTORICO FROM HISTCAIXA").toString(), QString("Venda no balcão"));

        m_prompt->answers << Prompt::Yes;
        QVERIFY(tela.bbExcluir->isEnabled());
        tela.bbExcluir->click();
        QCOMPARE(m_prompt->lastText(), QString("Confirma a exclusão do registro?"));
        QCOMPARE(Sql::scalar(fb(), "SELECT COUNT(*) FROM HISTCAIXA").toInt(), 0);
    }

    void defaultHistoryWritesTheFourKeys()
    {
        // One history is inserted by SQL and the table refreshed, so it is the grid's only and
        // current row.
        Sql::exec(fb(), "INSERT INTO HISTCAIXA (IDHISTCAIXA, HISTORICO, DEBITOCREDITO, FAVORECIDO, CATEGORIA) "
                        "VALUES (1, 'Aluguel da loja', 'D', 'Imobiliária', 'Aluguel')");
        m_dm->tbHistoricoCaixa->refresh();
        TTelaConfig tela;
        QVERIFY(tela.SelecionarItem(Item::Caixa));
        // The default-history button copies the current row's four fields into the Caixa section
        // of the zuv ini file and then reminds the user about other computers on the network.
        tela.FrameTabelaCaixa1->bbLanctoPadrao->click();
        QCOMPARE(LerIni("zuv", "Caixa", "Historico"), QString("Aluguel da loja"));
        QCOMPARE(LerIni("zuv", "Caixa", "DC"), QString("D"));
        QCOMPARE(LerIni("zuv", "Caixa", "Favorecido"), QString("Imobiliária"));
        QCOMPARE(LerIni("zuv", "Caixa", "Categoria"), QString("Aluguel"));
        QCOMPARE(m_prompt->lastText(), QString("Caso utilize este programa em rede esta configuração deverá ser feita "
                                               "também nos demais computadores."));
    }

    void historiesFollowTheAccessLevel()
    {
        Sessao s;
        s.CurrentUser = s.UserName = QStringLiteral("JOAO");
        s.LevelNumber = 1;
        SubstituirSessao(s);
        TTelaConfig tela;
        QVERIFY(tela.SelecionarItem(Item::Caixa));
        // A read-only session refuses Novo: no edit starts and HISTCAIXA stays empty.
        tela.bbNovo->click();
        QCOMPARE(m_prompt->lastText(), QString("Permissão somente para LEITURA!"));
        QVERIFY(!m_dm->tbHistoricoCaixa->isEditing());
        QCOMPARE(Sql::scalar(fb(), "SELECT COUNT(*) FROM HISTCAIXA").toInt(), 0);
    }
};

QTEST_MAIN(TestTelaConfigTabelas)
#include "tst_telaconfig_tabelas.moc"

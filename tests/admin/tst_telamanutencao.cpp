/*
 * Drives the maintenance window offscreen against a test database, through the shared data module.
 * A fake prompt captures every message box and answers from a queue instead of showing it.
 * initTestCase builds the database, prompt and data module once and publishes the module through
 * the global dmZUV. init then clears the session and reseeds CADASTRO with three rows and LOGS
 * with one, so every test starts from the same data. The static helpers read the tree's table
 * names, the display texts of one field of the open data set, and the grid column of a field.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "admin/manutencao/manutencao.h"
#include "core/util/sharedparams.h"
#include "admin/manutencao/telamanutencao.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/export/exportdialog.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// The maintenance window driven offscreen: the table tree, which tables open
// and how, the guards, sorting and the exports.
class TestTelaManutencao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Built before the data module, so any message raised while DataModuleCreate runs is caught in
    // shown, which initTestCase then requires to be empty.
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;
    // Folder for the export files of the export tests; it is removed together with the test
    // object.
    QTemporaryDir m_saida;

    // The data module's connection, so it is usable only between initTestCase and cleanupTestCase.
    QSqlDatabase db() { return m_dm->zcFirebird(); }
    // Installs a session for one fixed user at the given access level. admin defaults to false, so
    // the level alone decides what is allowed unless a test asks otherwise.
    static void entrar(int nivel, bool admin = false)
    {
        Sessao s;
        s.CurrentUser = s.UserName = QStringLiteral("ANA");
        s.IsAdmin = admin;
        s.LevelNumber = nivel;
        SubstituirSessao(s);
    }
    // Returns the texts of the children of the first top-level item, which are the table names
    // under the database root. The result is empty when the tree has no root.
    static QStringList filhos(const QTreeWidget *tv)
    {
        QStringList out;
        const QTreeWidgetItem *r = tv->topLevelItem(0);
        for (int i = 0; r && i < r->childCount(); ++i)
            out << r->child(i)->text(0);
        return out;
    }
    // Returns the display texts of one field, in record order of the window's current data set.
    // fieldByName is dereferenced unchecked, so the table must be open and must have that field.
    static QStringList coluna(TTelaManutencao &tela, const QString &campo)
    {
        QStringList out;
        DataSet *ds = tela.tCurTable;
        const int idx = ds->fieldByName(campo)->index();
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->displayTextAt(r, idx);
        return out;
    }
    // Searches the grid columns for the field, ignoring case, and returns its index, or -1 when no
    // column shows it. The grid's column order is not taken to match the field order.
    static int colunaGrade(TTelaManutencao &tela, const QString &campo)
    {
        const DbGridModel *m = tela.rdbgRegistros->gridModel();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->column(c).fieldName.compare(campo, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_saida.isValid());
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        // Publishes the module through the global the window reads; cleanupTestCase sets it back
        // to nullptr before the module is destroyed.
        dmZUV = m_dm.get();
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
        // A view is no table of the tree.
        Sql::exec(db(), "CREATE VIEW V_CLIENTES AS SELECT IDCADASTRO, NOME FROM CADASTRO");
    }
    // Runs before every test. Clearing the session means a test runs without a login unless it
    // calls entrar. CADASTRO gets ids 1 to 3 with names that are not in alphabetical order by id.
    void init()
    {
        LimparSessao();
        Sql::exec(db(), "DELETE FROM CADASTRO");
        Sql::exec(db(), "DELETE FROM LOGS");
        for (const auto &[id, nome] : QList<QPair<int, QString>>{{1, "Carla"}, {2, "Ana"}, {3, "Bruno"}})
            Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (?, ?)", {id, nome});
        Sql::exec(db(), "INSERT INTO LOGS (IDLOG, AUTOR, ACAO) VALUES (1, 'ANA', 'login')");
        // Both lists are emptied, so shown, lastText and the queued answers refer only to the
        // current test.
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        // Passes an empty function here, as the export tests do right after use, so no replacement
        // stays installed past the run.
        TTelaManutencao::SubstituirDialogoSalvar({});
        SubstituirEscolhaExportacao({});
        LimparSessao();
        // The global is cleared before the module is freed. The rest is then released in reverse
        // order of creation.
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    // The tree has one root, named after the database file name. Its children are the user tables
    // in sorted order: no view, no RDB$ or MON$ system tables, and no trailing blanks. The first
    // table opens on construction, so Abrir starts disabled while Fechar and Exportar are enabled,
    // both on the buttons and in the menu.
    void treeListsUserTablesAndOpensTheFirst()
    {
        TTelaManutencao tela;
        QCOMPARE(tela.tvDatabase->topLevelItemCount(), 1);
        QCOMPARE(tela.tvDatabase->topLevelItem(0)->text(0), QFileInfo(m_db->path()).fileName());
        const QStringList tabelas = filhos(tela.tvDatabase);
        for (const char *t : {"BANCOS", "CADASTRO", "CONFIG", "LOGS", "PEDIDOS", "USERS"})
            QVERIFY2(tabelas.contains(t), t);
        QVERIFY(!tabelas.contains("V_CLIENTES"));
        for (const QString &t : tabelas) {
            QVERIFY2(!t.startsWith("RDB$") && !t.startsWith("MON$"), qPrintable(t));
            QCOMPARE(t, t.trimmed());
        }
        QStringList ordenadas = tabelas;
        ordenadas.sort();
        QCOMPARE(tabelas, ordenadas);
        // The first table is selected and opened at once.
        QCOMPARE(tela.TabelaSelecionada(), tabelas.first());
        QVERIFY(tela.tCurTable->active());
        QVERIFY(!tela.bbAbrir->isEnabled());
        QVERIFY(tela.bbFechar->isEnabled() && tela.Fechartabela1->isEnabled());
        QVERIFY(tela.bbExportar->isEnabled() && tela.Exportardados1->isEnabled());
        QVERIFY(m_prompt->shown.isEmpty());
    }

    // With the table closed and the root selected, no table name is returned and refresh is
    // disabled. Abrir then neither opens anything nor shows a message.
    void rootIsNoTable()
    {
        TTelaManutencao tela;
        tela.Fechartabela1Click();
        tela.tvDatabase->setCurrentItem(tela.tvDatabase->topLevelItem(0));
        QCOMPARE(tela.TabelaSelecionada(), QString());
        QVERIFY(!tela.aRefreshTableData->isEnabled());
        QTest::mouseClick(tela.bbAbrir, Qt::LeftButton);
        QVERIFY(!tela.tCurTable->active());
        QVERIFY(m_prompt->shown.isEmpty());
    }

    // The rows mix upper, lower and mixed case, so the refusal is shown to ignore case. The
    // selection is compared in upper case below.
    void protectedTablesNeverOpen_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::newRow("users") << "USERS";
        QTest::newRow("lower case") << "empresa";
        QTest::newRow("group members") << "GroupMembers";
        QTest::newRow("day's cash") << "CAIXADIARIO";
        QTest::newRow("settings row") << "CONFIG";
        QTest::newRow("permissions") << "PERMISSIONS";
    }
    // A protected name is still selected in the tree, but the refusal message is shown, the data
    // set stays closed and the grid stays empty. Abrir stays enabled and Exportar disabled.
    void protectedTablesNeverOpen()
    {
        QFETCH(QString, tabela);
        TTelaManutencao tela;
        tela.SelecionarTabela(tabela);
        QCOMPARE(tela.TabelaSelecionada().toUpper(), tabela.toUpper());
        QCOMPARE(m_prompt->lastText(), QString("Tabela não disponível para visualização/alteração!"));
        QVERIFY(!tela.tCurTable->active());
        QCOMPARE(tela.rdbgRegistros->model()->rowCount(), 0);
        QVERIFY(tela.bbAbrir->isEnabled());
        QVERIFY(!tela.bbExportar->isEnabled());
        // "Abrir" on the same selection is refused the same way.
        m_prompt->shown.clear();
        QTest::mouseClick(tela.bbAbrir, Qt::LeftButton);
        QCOMPARE(m_prompt->lastText(), QString("Tabela não disponível para visualização/alteração!"));
        QVERIFY(!tela.tCurTable->active());
    }

    // Even at level 5, LOGS opens read-only. Its cells carry no edit flag and reject setData, and
    // the edit and delete buttons are disabled. The data set itself throws on edit() and
    // deleteRecord(), so the stored row keeps its author.
    void logsOnlyRead()
    {
        entrar(5);
        TTelaManutencao tela;
        tela.SelecionarTabela("logs");
        QVERIFY(tela.tCurTable->active());
        QVERIFY(tela.SomenteLeitura());
        QCOMPARE(tela.tCurTable->recordCount(), 1);
        QAbstractItemModel *m = tela.rdbgRegistros->model();
        const QModelIndex celula = m->index(0, colunaGrade(tela, "AUTOR"));
        QVERIFY(!(m->flags(celula) & Qt::ItemIsEditable));
        QVERIFY(!m->setData(celula, "EVA"));
        QVERIFY(!tela.nbEdit->isEnabled());
        QVERIFY(!tela.nbDelete->isEnabled());
        // Nor through the data set itself.
        QVERIFY_THROWS_EXCEPTION(OperationAborted, tela.tCurTable->edit());
        QVERIFY_THROWS_EXCEPTION(OperationAborted, tela.tCurTable->deleteRecord());
        QCOMPARE(tela.tCurTable->state(), DataSetState::Browse);
        QCOMPARE(Sql::scalar(db(), "SELECT AUTOR FROM LOGS WHERE IDLOG = 1").toString(), QString("ANA"));
        // Another table is editable again.
        tela.SelecionarTabela("CADASTRO");
        QVERIFY(!tela.SomenteLeitura());
        QVERIFY(tela.rdbgRegistros->model()->flags(tela.rdbgRegistros->model()->index(0, colunaGrade(tela, "NOME")))
                & Qt::ItemIsEditable);
    }

    // The rows show the thresholds: level 1 can neither post nor delete, level 2 can post, and
    // level 3 can post and delete.
    void editingFollowsTheAccessLevel_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("grava");
        QTest::addColumn<bool>("exclui");
        QTest::newRow("level 1 reads only") << 1 << false << false;
        QTest::newRow("level 2 changes") << 2 << true << false;
        QTest::newRow("level 3 deletes") << 3 << true << true;
    }
    void editingFollowsTheAccessLevel()
    {
        QFETCH(int, nivel);
        QFETCH(bool, grava);
        QFETCH(bool, exclui);
        entrar(nivel);
        TTelaManutencao tela;
        tela.SelecionarTabela("CADASTRO");
        QVERIFY(tela.tCurTable->locate("IDCADASTRO", 2));
        QAbstractItemModel *m = tela.rdbgRegistros->model();
        // recNo counts from 1 while model rows count from 0, hence the minus one when picking row
        // 2's cell.
        QVERIFY(m->setData(m->index(tela.tCurTable->recNo() - 1, colunaGrade(tela, "NOME")), "Ana Maria"));
        QTest::mouseClick(tela.nbPost, Qt::LeftButton);
        const QString nome = Sql::scalar(db(), "SELECT NOME FROM CADASTRO WHERE IDCADASTRO = 2").toString();
        QCOMPARE(nome, grava ? QString("Ana Maria") : QString("Ana"));
        // A refused post leaves the data set in Edit, so Cancel is pressed before the delete step.
        if (!grava) {
            QCOMPARE(m_prompt->lastText(), QString("Permissão somente para LEITURA!"));
            QCOMPARE(tela.tCurTable->state(), DataSetState::Edit);
            QTest::mouseClick(tela.nbCancel, Qt::LeftButton);
        }
        m_prompt->shown.clear();
        m_prompt->answers = {Prompt::Yes};
        // Yes is queued because the delete always asks for confirmation first. Without permission,
        // a second message refuses it and all three rows remain.
        QTest::mouseClick(tela.nbDelete, Qt::LeftButton);
        QCOMPARE(m_prompt->shown.first().text, QString("Excluir o registro?"));
        const int restantes = Sql::scalar(db(), "SELECT COUNT(*) FROM CADASTRO").toInt();
        QCOMPARE(restantes, exclui ? 2 : 3);
        if (!exclui)
            QCOMPARE(m_prompt->lastText(), QString("Este nível de acesso não possui\rpermissão para EXCLUIR registro..."));
    }

    // The window is shown and exposed because the sort is started by a real click on the header
    // viewport. Before the click only the set of names is compared, since the engine's order is
    // not fixed.
    void titleClickSortsByThatColumn()
    {
        TTelaManutencao tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.SelecionarTabela("CADASTRO");
        // The engine's own order (slots freed by earlier deletes are reused).
        QStringList antes = coluna(tela, "NOME");
        antes.sort();
        QCOMPARE(antes, QStringList({"Ana", "Bruno", "Carla"}));
        const int c = colunaGrade(tela, "NOME");
        QVERIFY(c >= 0);
        const QHeaderView *h = tela.rdbgRegistros->horizontalHeader();
        // The click lands on the centre of section c, in viewport coordinates.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
        // The click puts the field into indexFieldNames, and the records then come out in name
        // order.
        QCOMPARE(tela.tCurTable->indexFieldNames(), QString("NOME"));
        QCOMPARE(coluna(tela, "NOME"), QStringList({"Ana", "Bruno", "Carla"}));
        // Reopening the table clears the order.
        tela.Fechartabela1Click();
        QTest::mouseClick(tela.bbAbrir, Qt::LeftButton);
        QCOMPARE(tela.tCurTable->indexFieldNames(), QString());
    }

    // Closing disables Fechar and Exportar on both buttons and menu, and enables Abrir; reopening
    // reads the three rows again.
    void closeAndReopenSwitchTheButtons()
    {
        TTelaManutencao tela;
        tela.SelecionarTabela("CADASTRO");
        QTest::mouseClick(tela.bbFechar, Qt::LeftButton);
        QVERIFY(!tela.tCurTable->active());
        QVERIFY(tela.bbAbrir->isEnabled());
        for (QPushButton *b : {tela.bbFechar, tela.bbExportar})
            QVERIFY(!b->isEnabled());
        QVERIFY(!tela.Fechartabela1->isEnabled() && !tela.Exportardados1->isEnabled());
        QTest::mouseClick(tela.bbAbrir, Qt::LeftButton);
        QVERIFY(tela.tCurTable->active());
        QCOMPARE(tela.tCurTable->recordCount(), 3);
        // A row added elsewhere shows after "Atualizar dados da tabela".
        Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (4, 'Davi')");
        // The row inserted through the connection appears only after the refresh action: the count
        // goes from 3 to 4.
        tela.aRefreshTableData->trigger();
        QCOMPARE(tela.tCurTable->recordCount(), 4);
    }

    // Exporting with no open table shows an error-kind message rather than a question or
    // information.
    void exportWithoutOpenTableIsRefused()
    {
        TTelaManutencao tela;
        tela.Fechartabela1Click();
        tela.Exportardados1Click();
        QCOMPARE(m_prompt->lastText(), QString("Não existe tabela aberta."));
        QCOMPARE(m_prompt->shown.last().kind, Prompt::Kind::Error);
    }

    void exportsTheOpenTable()
    {
        const QString caminho = m_saida.filePath("cadastro.csv");
        QString proposta;
        // The replaced chooser records the path the window proposes and answers with a CSV choice
        // inside the temporary folder.
        SubstituirEscolhaExportacao([&](QWidget *, const ExportChoice &p) {
            proposta = p.path;
            return std::optional<ExportChoice>(ExportChoice{ExportFormat::Csv, caminho});
        });
        TTelaManutencao tela;
        tela.SelecionarTabela("CADASTRO");
        QTest::mouseClick(tela.bbExportar, Qt::LeftButton);
        // Removed right after the click, so later tests do not get this chooser.
        SubstituirEscolhaExportacao({});
        // Only the file name is checked; the proposal is named after the open table.
        QCOMPARE(QFileInfo(proposta).fileName(), QString("CADASTRO.csv"));
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // The file starts from a header text; the field names are separated by semicolons,
        // followed by the data rows.
        QVERIFY(texto.contains("Exportado em"));
        QVERIFY(texto.contains("IDCADASTRO;"));
        QVERIFY(texto.contains("Bruno"));
    }

    void structureExportWritesTheTree()
    {
        QString proposta;
        const QString caminho = m_saida.filePath("estrutura");
        // The dialog returns a path without an extension; the file is then read at that path plus
        // ".txt".
        TTelaManutencao::SubstituirDialogoSalvar([&](QWidget *, const QString &p) {
            proposta = p;
            return caminho;
        });
        TTelaManutencao tela;
        tela.Exportarestruturaparaarquivotexto1->trigger();
        TTelaManutencao::SubstituirDialogoSalvar({});
        // The proposed path is the program folder plus the dated structure name plus ".txt".
        QCOMPARE(proposta, ProgramFolder() + NomeArquivoEstrutura(QDate::currentDate()) + ".txt");
        QFile f(caminho + ".txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops the empty piece after the final newline, so the lines are the root
        // plus one per table.
        const QStringList linhas = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        const QStringList tabelas = filhos(tela.tvDatabase);
        QCOMPARE(linhas.size(), tabelas.size() + 1);
        QCOMPARE(linhas.first(), QFileInfo(m_db->path()).fileName());
        QCOMPARE(linhas.at(1), "\t" + tabelas.first());
    }

    void structureTextAndFileName()
    {
        // The text is the database name followed by one tab-indented, newline-ended line per
        // table. The file name is "listab_" plus the day, month and year, zero-padded: 7 March
        // 2025 gives listab_07032025.
        QCOMPARE(TextoEstrutura("zuv.fdb", {"CADASTRO", "PEDIDOS"}), QString("zuv.fdb\n\tCADASTRO\n\tPEDIDOS\n"));
        QCOMPARE(NomeArquivoEstrutura(QDate(2025, 3, 7)), QString("listab_07032025"));
    }

    void tableNamesComeOnlyFromTheCatalog_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("catalog name") << "CADASTRO" << true;
        QTest::newRow("padded") << "CADASTRO  " << true;
        QTest::newRow("other case") << "cadastro" << false;
        QTest::newRow("statement") << "CADASTRO; DELETE FROM PEDIDOS" << false;
        QTest::newRow("empty") << "" << false;
    }
    // ConsultaTabela accepts only names found in the catalog list. Trailing blanks are trimmed, so
    // "CADASTRO  " builds the quoted query, but a different case, an appended statement or an
    // empty name throws ZuvError.
    void tableNamesComeOnlyFromTheCatalog()
    {
        QFETCH(QString, nome);
        QFETCH(bool, aceito);
        const QStringList catalogo = TabelasUsuario(db());
        if (aceito)
            QCOMPARE(ConsultaTabela(nome, catalogo), QString("SELECT * FROM \"CADASTRO\""));
        else
            QVERIFY_THROWS_EXCEPTION(ZuvError, ConsultaTabela(nome, catalogo));
    }

    void identifiersAndFileNames()
    {
        // The name is wrapped in double quotes and inner quotes are doubled: A"B becomes "A""B".
        QCOMPARE(IdentificadorSql("A\"B"), QString("\"A\"\"B\""));
        QVERIFY(IdentificadorRegular("ITENSPEDIDO"));
        QVERIFY(!IdentificadorRegular("Minha Tabela"));
        // The result is the part after the last slash or backslash, or after the host colon when
        // the path has no separator.
        QCOMPARE(NomeArquivoBanco("servidor:/var/lib/firebird/3.0/data/zuv.fdb"), QString("zuv.fdb"));
        QCOMPARE(NomeArquivoBanco("C:\\ZUV\\DADOS\\ZUV.FDB"), QString("ZUV.FDB"));
        QCOMPARE(NomeArquivoBanco("servidor:zuv"), QString("zuv"));
    }

    // A table whose quoted name has mixed case and a space is listed under its exact name and
    // opens, but read-only. It is closed before the DROP and dropped at the end, so later tests
    // see the original catalog.
    void quotedNameOpensReadOnly()
    {
        Sql::exec(db(), "CREATE TABLE \"Notas Soltas\" (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(20))");
        Sql::exec(db(), "INSERT INTO \"Notas Soltas\" (ID, TEXTO) VALUES (1, 'x')");
        TTelaManutencao tela;
        QVERIFY(tela.Catalogo().contains("Notas Soltas"));
        tela.SelecionarTabela("Notas Soltas");
        QVERIFY(tela.tCurTable->active());
        QCOMPARE(tela.tCurTable->recordCount(), 1);
        QVERIFY(tela.SomenteLeitura());
        tela.Fechartabela1Click();
        Sql::exec(db(), "DROP TABLE \"Notas Soltas\"");
    }
};

// Creates the application and runs the private slots in order, calling init before each test.
QTEST_MAIN(TestTelaManutencao)
#include "tst_telamanutencao.moc"

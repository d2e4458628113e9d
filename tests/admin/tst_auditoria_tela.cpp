/*
 * Drives the audit-log viewer TTelaListaAuditoria against the test database with no screen.
 * FakePrompt records each message text and supplies the queued answers. One database and data
 * module serve every test, and initTestCase publishes the module through the global dmZUV, which
 * the window works on. Before each test, init empties LOGS, moves the key generator to 1000, turns
 * auditing on, removes the "zuv" settings file and clears the prompts. Each test then checks one
 * behaviour: opening, filtering, deleting, exporting, closing or resizing.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "admin/auditoria/telalistaauditoria.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/export/exportdialog.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// The audit-log viewer driven offscreen.
class TestAuditoriaTela : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;

    QSqlDatabase db() { return m_dm->zcFirebird(); }
    int linhas() { return Sql::scalar(db(), "SELECT COUNT(*) FROM LOGS").toInt(); }
    // Every row is ANA's, on cadastro, at 10:30 of the given day, from a fixed IP address.
    void log(int id, const QDate &dia, const QString &acao, const QString &registro = QString())
    {
        Sql::exec(db(), "INSERT INTO LOGS (IDLOG, DATAHORA, AUTOR, ACAO, TABELA, ID, REGISTRO, MAQUINA) "
                        "VALUES (?, ?, 'ANA', ?, 'cadastro', 0, ?, '10.0.0.1')",
                  {id, QDateTime(dia, QTime(10, 30)), acao, registro});
    }
    static void entrar(const QString &login, bool admin)
    {
        Sessao s;
        s.CurrentUser = login;
        s.UserName = login;
        s.IsAdmin = admin;
        s.LevelNumber = 5;
        SubstituirSessao(s);
    }
    // Sets both dates and presses "Filtrar"; the dates restrict the list only while cbPeriodo is
    // ticked.
    static void exibir(TTelaListaAuditoria &tela, const QDate &inicio, const QDate &fim)
    {
        tela.dataInicial->setDate(inicio);
        tela.dataFinal->setDate(fim);
        QTest::mouseClick(tela.botaoFiltrar, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        // Set here and cleared in cleanupTestCase before the module is destroyed, so the global
        // never outlives it.
        dmZUV = m_dm.get();
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
    void init()
    {
        LimparSessao();
        Sql::exec(db(), "DELETE FROM LOGS");
        // Rows the program writes get keys past those the tests give.
        Sql::exec(db(), "ALTER SEQUENCE LOGS_IDLOG_GEN RESTART WITH 1000");
        Sql::exec(db(), "UPDATE CONFIG SET USARLOG = 'True'");
        m_dm->tbConfig->refresh();
        // With the settings file gone, every test starts with no stored order, period or export
        // format.
        QFile::remove(CaminhoIni("zuv"));
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        // Restores the real export chooser in case a test left its replacement installed.
        SubstituirEscolhaExportacao({});
        LimparSessao();
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    void opensWithStoredSettings_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<bool>("asc");
        QTest::addColumn<QDate>("dataInicial");
        const QDate hoje = QDate::currentDate();
        // A stored "1" means ascending; the start date is read as dd/MM/yyyy.
        QTest::newRow("ascending, stored date") << "1" << "05/03/2025" << true << QDate(2025, 3, 5);
        // "31/02/2025" is not a real date, so the start date falls back to today.
        QTest::newRow("descending, not a date") << "0" << "31/02/2025" << false << hoje;
        QTest::newRow("nothing stored") << "" << "" << false << hoje;
    }
    void opensWithStoredSettings()
    {
        QFETCH(QString, ordem);
        QFETCH(QString, inicio);
        // Writes only the settings a row provides, so the "nothing stored" row reads an empty
        // file.
        if (!ordem.isEmpty())
            GravarIni("zuv", "Auditoria", "OrdemListaAuditoria", ordem);
        if (!inicio.isEmpty())
            GravarIni("zuv", "Auditoria", "ConsultaInicioAuditoria", inicio);
        log(1, QDate(2025, 3, 5), "login");
        TTelaListaAuditoria tela;
        QTEST(tela.rbASC->isChecked(), "asc");
        QCOMPARE(tela.rbDESC->isChecked(), !tela.rbASC->isChecked());
        QTEST(tela.dataInicial->date(), "dataInicial");
        QCOMPARE(tela.dataFinal->date(), QDate::currentDate());
        // The period box starts ticked whatever was stored.
        QVERIFY(tela.cbPeriodo->isChecked());
        QVERIFY(tela.dataInicial->isEnabled());
        QCOMPARE(tela.cbxUsuarios->currentText(), QString("Todos"));
        QCOMPARE(tela.cbxAcao->currentText(), QString("Todas"));
        QCOMPARE(tela.cbxTabela->currentText(), QString("Todas"));
        QVERIFY(tela.cbxUsuarios->findText("ADM") > 0);
        // The list stays empty until "Exibir".
        QVERIFY(!m_dm->qryLogs->active());
        for (QPushButton *b : {tela.botaoExportar, tela.botaoRefresh, tela.bbApagar})
            QVERIFY(!b->isEnabled());
    }

    void emptyResultIsToldAndListClosed()
    {
        log(1, QDate(2025, 3, 5), "login");
        TTelaListaAuditoria tela;
        // No row has this action, so the query finds nothing.
        tela.cbxAcao->setCurrentText("transmitir");
        exibir(tela, QDate(2025, 3, 1), QDate(2025, 3, 31));
        // The window says so, closes the list again and keeps export disabled.
        QCOMPARE(m_prompt->lastText(), QString("Não existem registros para a consulta!"));
        QVERIFY(!m_dm->qryLogs->active());
        QVERIFY(!tela.botaoExportar->isEnabled());
    }

    void listFollowsRowsWithStripes()
    {
        log(1, QDate(2025, 3, 1), "login");
        log(2, QDate(2025, 3, 2), "excluir");
        // Dated 2099, so only an unrestricted list shows it; it is also the newest row.
        log(3, QDate(2099, 1, 1), "alterar");
        TTelaListaAuditoria tela;
        // Unticked: the dates no longer restrict the list.
        QTest::mouseClick(tela.cbPeriodo, Qt::LeftButton);
        QVERIFY(!tela.dataInicial->isEnabled());
        QVERIFY(!tela.dataFinal->isEnabled());
        exibir(tela, QDate(2025, 3, 1), QDate(2025, 3, 1));
        QVERIFY(m_prompt->shown.isEmpty());
        QAbstractItemModel *m = tela.rdgLogins->model();
        QCOMPARE(m->rowCount(), 3);
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, QStringList({"ID", "Data / Hora", "Login do Usuário", "Ação", "Tabela Alterada",
                                       "ID Registro", "Informativo", "IP da Máquina"}));
        QCOMPARE(m->index(0, 0).data().toString(), QString("3"));   // newest first
        // Dates show as dd/MM/yyyy hh:mm.
        QCOMPARE(m->index(2, 1).data().toString(), QString("01/03/2025 10:30"));
        // Rows alternate colours: rows 0 and 2 are tinted and row 1 is white, in every column.
        QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 221));
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(m->index(2, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 221));
        for (QPushButton *b : {tela.botaoExportar, tela.botaoRefresh, tela.bbApagar})
            QVERIFY(b->isEnabled());

        // "Atualizar" reads the rows again.
        log(4, QDate(2099, 1, 2), "alterar");
        // Row 4 was inserted after the list opened; the count rising to 4 proves the rows are read
        // again.
        QTest::mouseClick(tela.botaoRefresh, Qt::LeftButton);
        QCOMPARE(m->rowCount(), 4);
    }

    void periodDeletion_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QList<int>>("restantes");
        QTest::addColumn<bool>("registrada");
        // A non-administrator is refused before any question and nothing is deleted.
        QTest::newRow("not an administrator") << "BETO" << false << int(Prompt::Yes) << QList<int>{1, 2, 3} << false;
        QTest::newRow("administrator says No") << "ADM" << true << int(Prompt::No) << QList<int>{1, 2, 3} << false;
        // Only the rows of 1 and 31 March are inside the period; row 1, on 28 February, stays.
        QTest::newRow("administrator says Yes") << "ADM" << true << int(Prompt::Yes) << QList<int>{1} << true;
        // With nobody logged in there is no refusal, and the deletion goes ahead, but no audit row
        // is written.
        QTest::newRow("nobody logged in") << "" << false << int(Prompt::Yes) << QList<int>{1} << false;
    }
    void periodDeletion()
    {
        QFETCH(QString, login);
        QFETCH(bool, admin);
        QFETCH(int, resposta);
        QFETCH(QList<int>, restantes);
        QFETCH(bool, registrada);
        log(1, QDate(2025, 2, 28), "login");
        log(2, QDate(2025, 3, 1), "login");
        log(3, QDate(2025, 3, 31), "excluir");
        if (!login.isEmpty())
            entrar(login, admin);
        TTelaListaAuditoria tela;
        // Unticked so all three rows are listed; the period to delete still comes from the dates
        // set by exibir.
        QTest::mouseClick(tela.cbPeriodo, Qt::LeftButton);   // the list shows everything
        exibir(tela, QDate(2025, 3, 1), QDate(2025, 3, 31));
        QCOMPARE(m_dm->qryLogs->recordCount(), 3);
        // Queues the answer FakePrompt gives to the confirmation question.
        m_prompt->answers << Prompt::Button(resposta);
        QTest::mouseClick(tela.bbApagar, Qt::LeftButton);

        const QString pergunta = "Esta opção apagará TODOS os registros do período selecionado!\r\r"
                                 "Clique em Sim para confirmar ou NÃO para sair.\r"
                                 "(ATENÇÃO: Faça backup antes de prosseguir)";
        // The refusal is shown only when a logged-in user is not an administrator.
        if (!admin && !login.isEmpty())
            QCOMPARE(m_prompt->texts(), QStringList{"Somente usuário ADMINISTRADOR pode acessar esta opção!"});
        else
            QCOMPARE(m_prompt->texts(), QStringList{pergunta});
        QList<int> ids;
        // Keys below 100 are the rows the test inserted; the program's own rows start at 1000
        // because of the generator restart.
        const auto antigos = Sql::rows(db(), "SELECT IDLOG FROM LOGS WHERE IDLOG < 100 ORDER BY IDLOG");
        for (const QVariantList &r : antigos)
            ids << r[0].toInt();
        QCOMPARE(ids, restantes);
        const auto novos = Sql::records(db(), "SELECT * FROM LOGS WHERE IDLOG >= 1000");
        QCOMPARE(novos.size(), registrada ? 1 : 0);
        if (registrada) {
            // The deletion is audited against table "logs" with ID 0, and its record is the period
            // text.
            QCOMPARE(novos[0]["REGISTRO"].toString(), QString("01.03.2025-31.03.2025"));
            QCOMPARE(novos[0]["TABELA"].toString(), QString("logs"));
            QCOMPARE(novos[0]["AUTOR"].toString(), login);
            QCOMPARE(novos[0]["ID"].toInt(), 0);
        }
        // The list is read again after the question.
        QCOMPARE(m_dm->qryLogs->recordCount(), linhas());
    }

    void exportWritesChosenFileAndRemembersFormat()
    {
        log(1, QDate(2025, 3, 1), "login", "<b>Ana & Cia</b>");
        // The stored format decides what the chooser is first offered.
        GravarIni("zuv", "Auditoria", "Extensao", "TXT");
        QTemporaryDir dir;
        ExportChoice proposta;
        SubstituirEscolhaExportacao([&](QWidget *, const ExportChoice &p) {
            proposta = p;
            // The replaced chooser answers HTML and a path with no extension, so the window
            // appends ".html".
            return std::optional<ExportChoice>(ExportChoice{ExportFormat::Html, dir.filePath("saida")});
        });
        TTelaListaAuditoria tela;
        QTest::mouseClick(tela.cbPeriodo, Qt::LeftButton);
        exibir(tela, {}, {});
        // Declines the offer to open the exported file.
        m_prompt->answers << Prompt::No;
        QTest::mouseClick(tela.botaoExportar, Qt::LeftButton);
        // Restores the default chooser at once, so later tests don't reuse this one.
        SubstituirEscolhaExportacao({});

        QCOMPARE(proposta.format, ExportFormat::Txt);
        QCOMPARE(proposta.path, ProgramFolder() + "auditoria_" + QDate::currentDate().toString("ddMMyyyy") + ".txt");
        // The chosen format is saved for the next export.
        QCOMPARE(LerIni("zuv", "Auditoria", "Extensao"), QString("HTML"));
        QCOMPARE(m_prompt->texts(), QStringList{"Deseja abrir o arquivo exportado para a pasta do sistema?"});
        QFile f(dir.filePath("saida.html"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains("<th>Login do Usuário</th>"));
        // Record text is HTML-escaped, so the stored markup appears as text.
        QVERIFY(html.contains("&lt;b&gt;Ana &amp; Cia&lt;/b&gt;"));
        QVERIFY(!html.contains("<b>Ana"));
        QVERIFY(html.contains("01/03/2025 10:30"));
    }

    void closeKeepsPeriodOnlyWhenTicked_data()
    {
        QTest::addColumn<bool>("marcado");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }
    void closeKeepsPeriodOnlyWhenTicked()
    {
        QFETCH(bool, marcado);
        log(1, QDate(2025, 3, 1), "login");
        TTelaListaAuditoria tela;
        // Shown so that "Fechar" has a visible window to hide.
        tela.show();
        exibir(tela, QDate(2025, 3, 1), QDate(2025, 3, 9));
        QVERIFY(m_dm->qryLogs->active());
        if (!marcado)
            QTest::mouseClick(tela.cbPeriodo, Qt::LeftButton);
        QTest::mouseClick(tela.botaoFechar, Qt::LeftButton);
        QVERIFY(!tela.isVisible());
        QVERIFY(!m_dm->qryLogs->active());
        // The period is stored on close, as dd/MM/yyyy, only while the box is ticked; unticked,
        // both settings read back empty.
        QCOMPARE(LerIni("zuv", "Auditoria", "ConsultaInicioAuditoria"), marcado ? QString("01/03/2025") : QString());
        QCOMPARE(LerIni("zuv", "Auditoria", "ConsultaFimAuditoria"), marcado ? QString("09/03/2025") : QString());
    }

    // The window's widths are the least each column takes: a title or value
    // that needs more widens it.
    void columnWidthsFollowWindowWidth()
    {
        TTelaListaAuditoria tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // Only these columns are checked: the date, login, action, note and IP columns.
        const QList<int> colunas{1, 2, 3, 6, 7};
        auto larguras = [&] {
            QList<int> w;
            for (int c : colunas)
                w << tela.rdgLogins->columnWidth(c);
            return w;
        };
        auto esperadas = [&](const QList<int> &minimas) {
            QList<int> w;
            for (int i = 0; i < colunas.size(); ++i) {
                const int c = colunas[i];
                // Each column must be at least as wide as its header or its widest value needs;
                // the content hint is used only when there are rows.
                const int precisa = std::max(tela.rdgLogins->horizontalHeader()->sectionSizeHint(c),
                                             tela.rdgLogins->model()->rowCount()
                                                 ? static_cast<QAbstractItemView *>(tela.rdgLogins)->sizeHintForColumn(c)
                                                 : 0);
                w << std::max(minimas[i], precisa);
            }
            return w;
        };
        tela.resize(1100, 600);
        QCOMPARE(larguras(), esperadas({145, 130, 100, 200, 100}));
        // A width between the two sizes leaves the earlier minimums in place.
        tela.resize(950, 600);   // between the two: left as they were
        QCOMPARE(larguras(), esperadas({145, 130, 100, 200, 100}));
        tela.resize(850, 600);
        // The narrower window sets the smaller minimums.
        QCOMPARE(larguras(), esperadas({123, 100, 75, 195, 90}));
        // A re-query keeps the widths.
        log(1, QDate(2025, 3, 1), "login");
        QTest::mouseClick(tela.cbPeriodo, Qt::LeftButton);
        QTest::mouseClick(tela.botaoFiltrar, Qt::LeftButton);
        QCOMPARE(m_dm->qryLogs->recordCount(), 1);
        QCOMPARE(larguras(), esperadas({123, 100, 75, 195, 90}));
    }
};

// Builds the window, so a full GUI application is needed.
QTEST_MAIN(TestAuditoriaTela)
#include "tst_auditoria_tela.moc"

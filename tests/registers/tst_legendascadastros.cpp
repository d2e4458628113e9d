/*
 * Opens each register window offscreen over a test database and checks that every caption can be
 * reached by a language-file key and that given keys really change the captions. initTestCase
 * builds the database folder, loads the auxiliary SQLite database from its script with the sqlite3
 * tool, creates both data modules, points the globals dmZUV and dmAux at them, then seeds one
 * employee and opens the employee and payroll tables. Each row supplies a Fabrica that builds a
 * fresh window, which is shown and waited on until exposed before its labels are read.
 */
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/translation.h"
#include "registers/cliente/telacadastro.h"
#include "registers/estoque/telaestoque.h"
#include "registers/folhapagamento/telafolhapagamento.h"
#include "registers/funcionario/telafuncionario.h"
#include "support/fakeprompt.h"
#include "support/telas.h"
#include "support/testdb.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

using Fabrica = std::function<QWidget *()>;
// Registers the factory type with Qt's meta-type system so QTest data rows can store it and QFETCH
// can read it back.
Q_DECLARE_METATYPE(Fabrica)

// Every caption of the register windows can be reached by a language file key.
class TestLegendasCadastros : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;
    std::unique_ptr<TdmAux> m_aux;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        QProcess p;
        // -bail makes sqlite3 stop at the first failing statement, so a broken script ends with a
        // nonzero exit code; .read runs the script that QFINDTESTDATA locates beside the test
        // sources.
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), m_db->folder() + QStringLiteral("auxiliar.db"),
                                            QStringLiteral(".read '%1'").arg(QFINDTESTDATA("../../data/auxiliar.sql"))});
        // Waits up to 30 seconds; a timeout and a nonzero exit code both fail the whole setup.
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        // The global is pointed at the owned module, and cleanupTestCase sets it back to null
        // before the module is freed, so it never points at a destroyed object.
        dmZUV = m_dm.get();
        m_aux = std::make_unique<TdmAux>();
        m_aux->DataModuleCreate();
        dmAux = m_aux.get();
        // The one employee row gives the employee and payroll tables a record when they are opened
        // just below.
        Sql::exec(m_dm->zcFirebird(), "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO) VALUES (1, 'Ana Souza')");
        m_dm->tbFuncionario->open();
        m_dm->tbFolhaPagto->open();
    }
    void cleanupTestCase()
    {
        // The globals are cleared first, then everything is freed in the reverse order of its
        // creation.
        dmAux = nullptr;
        dmZUV = nullptr;
        m_aux.reset();
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    void semLegendasSoltas_data()
    {
        QTest::addColumn<Fabrica>("fabrica");
        QTest::newRow("estoque") << Fabrica([] { return new TTelaEstoque; });
        QTest::newRow("folha de pagamento") << Fabrica([] { return new TTelaFolhaPagamento; });
        QTest::newRow("funcionário") << Fabrica([] { return new TTelaFuncionario; });
        QTest::newRow("cliente") << Fabrica([] { return new TTelaCadastro; });
    }
    void semLegendasSoltas()
    {
        QFETCH(Fabrica, fabrica);
        // The window is held by unique_ptr, so a failing QVERIFY that returns early still destroys
        // it.
        std::unique_ptr<QWidget> tela(fabrica());
        tela->show();
        // Captions are collected only after the window has actually been exposed on screen.
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
        const QStringList soltas = Telas::LegendasInalcancaveis(tela.get());
        // On failure the message lists each unreachable caption, joined by " | ".
        QVERIFY2(soltas.isEmpty(), qPrintable(soltas.join(" | ")));
        tela->close();
    }

    // Captions that had no key before now take the language file's text.
    void legendasTraduzidas_data()
    {
        QTest::addColumn<Fabrica>("fabrica");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("estoque") << Fabrica([] { return new TTelaEstoque; })
            << QByteArray("[TelaEstoque]\nTelaEstoque.campoLocalizarCodigo.EditLabel.Caption=Code\n"
                          "TelaEstoque.campoLocalizarDescricao.EditLabel.Caption=Name\n"
                          "TelaEstoque.dcomboCategoria.EditLabel.Caption=Category\n"
                          "TelaEstoque.rdceAcabamento.EditLabel.Caption=Finishing\n"
                          "TelaEstoque.lbListagem.Caption=Stock items\n")
            << QStringList{"Code", "Name", "Category", "Finishing", "Stock items"};
        QTest::newRow("folha de pagamento") << Fabrica([] { return new TTelaFolhaPagamento; })
            << QByteArray("[TelaFolhaPagamento]\nTelaFolhaPagamento.lbNomeFuncionario.Caption=Employee name\n"
                          "TelaFolhaPagamento.lbSalario.Caption=Salary\n")
            << QStringList{"Employee name", "Salary"};
    }
    void legendasTraduzidas()
    {
        QFETCH(Fabrica, fabrica);
        QFETCH(QByteArray, arquivo);
        QFETCH(QStringList, textos);
        // The language file goes into the test database folder under the same name that is then
        // passed to AbrirArquivoIdioma.
        QFile f(m_db->folder() + "eng.ini");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(arquivo);
        f.close();
        ArquivoIdioma = AbrirArquivoIdioma("eng.ini");
        // The guard resets the global language file and deletes the ini on every exit path, a
        // failed QVERIFY included, so the next row and later tests start without a language file.
        const auto limpar = qScopeGuard([&] {
            ArquivoIdioma.reset();
            QFile::remove(m_db->folder() + "eng.ini");
        });
        // The loaded handle is tested for truth, so a failed load stops the row before any window
        // is built.
        QVERIFY(ArquivoIdioma);
        std::unique_ptr<QWidget> tela(fabrica());
        tela->show();
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
        QStringList legendas;
        // Every QLabel descendant is collected, so the check proves each text is shown somewhere
        // in the window, not which label shows it.
        for (QLabel *l : tela->findChildren<QLabel *>())
            legendas << l->text();
        for (const QString &t : textos)
            QVERIFY2(legendas.contains(t), qPrintable(t));
        tela->close();
    }
};

QTEST_MAIN(TestLegendasCadastros)
#include "tst_legendascadastros.moc"

/*
 * Drives the backup window offscreen against a real program folder and database, checking how it
 * picks the destination folder, which questions it asks before creating an archive for each
 * machine role, and how restoring selected entries writes only those files. Each test opens a
 * fresh window through abrir, which pins the clock so the archive name is predictable. Message
 * boxes are answered through the shared prompt object, whose recorded texts and scripted answers
 * init resets. initTestCase builds the data module once and publishes it through the global dmZUV,
 * and cleanupTestCase clears that global before destroying the module.
 */
#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "admin/backup/backuphook.h"
#include "admin/backup/telabackup.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Compared in full against what the window shows, with line breaks written as \r. Per the role
// rows below, only a workstation is asked kSomenteServidor, and both server and workstation are
// asked kSemUsuarios before creating.
const QString kSomenteServidor =
    QStringLiteral("É recomendado que este backup seja feito somente pelo programa SERVIDOR!\rDeseja continuar?");
const QString kSemUsuarios = QStringLiteral(
    "Para efetuar o backup NÃO PODE haver outros usuários conectados ao banco de dados!\rConfirma a criação do arquivo?");
// Shown when the archive name the window would write already exists in the destination folder.
const QString kJaExiste = QStringLiteral(
    "O arquivo já existe/está aberto!\rDeseja sobrepor o conteúdo?\r\rClique em Sim para confirmar ou Não para sair.");
// Asked before a restore on the server role; refusing it ends the restore before any folder check.
const QString kRestaurarSemUsuarios = QStringLiteral(
    "Para restaurar os dados NÃO PODE haver outros usuários conectados ao banco de dados!\rConfirma restauração?");

// Truncates so the file holds exactly dados. A failed open records the failure and returns from
// this helper only, so the calling test keeps running.
void gravar(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// An unreadable or missing file reads as an empty array, which is why sameMinuteAsksToOverwrite
// first checks that the archive is not empty.
QByteArray ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returned by the window's clock in every test, so the archive name is the same throughout. Two
// creations within one test therefore collide on that name.
const QDateTime kQuando(QDate(2026, 12, 25), QTime(14, 30));

} // namespace

// The backup window driven offscreen on a real program folder and database.
class TestBackupTela : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_banco;
    // Shared by all tests; init clears its recorded texts, scripted answers and the unscripted
    // count, which the tests expect to stay zero.
    std::unique_ptr<FakePrompt> m_prompt;
    // Created once; the code under test reaches it through the global dmZUV.
    std::unique_ptr<TdmZUV> m_dm;

    // The test database's folder serves as the program folder. File names are appended to it
    // directly, so it carries its trailing separator, and EdPathBackup is compared with it as is.
    QString pasta() const { return m_banco->folder(); }
    std::unique_ptr<TTelaBackup> abrir()
    {
        auto tela = std::make_unique<TTelaBackup>();
        // The clock is set before show, and the tests expect the name box to hold the name built
        // from kQuando as soon as abrir returns.
        tela->definirRelogio([] { return kQuando; });
        tela->show();
        return tela;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TestDatabase>();
        m_banco->connection("fixture-setup").close();
        m_prompt = std::make_unique<FakePrompt>();
        // Network settings are written before the data module is created and opened.
        m_banco->writeNetworkSettings();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        // Published only after DataModuleCreate, so the global never points to a module that has
        // not been set up.
        dmZUV = m_dm.get();
        // Creating the data module must show no message; on failure the last text shown is
        // printed.
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
    // Each test starts from the files of a fresh single-machine installation.
    void init()
    {
        // entryList returns bare names, hence the folder prefix. This removes archives, settings
        // and .db files left by earlier tests.
        for (const QString &f : QDir(pasta()).entryList({"*.zip", "*.ini", "*.db"}))
            QVERIFY(QFile::remove(pasta() + f));
        // Rewritten because the removal above also takes .ini files.
        m_banco->writeNetworkSettings();
        // Known contents let restore tests tell whether this file was replaced.
        gravar(pasta() + "auxiliar.db", "listas v1");
        // TipoPedido=NORMAL is the value restore tests change to OUTROS and then expect back after
        // restoring zuv.ini.
        gravar(pasta() + "zuv.ini", "[Config]\r\nUserAtualizado=1\r\nTipoPedido=NORMAL\r\n");
        m_prompt->shown.clear();
        m_prompt->answers.clear();
        m_prompt->unscripted = 0;
    }
    void cleanupTestCase()
    {
        // Cleared before the module is destroyed so the global never dangles.
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_banco.reset();
    }

    void singleMachineOpensOnProgramFolder()
    {
        auto tela = abrir();
        QVERIFY(tela->rbOrigpathBackup->isChecked());
        QCOMPARE(tela->EdPathBackup->text(), pasta());
        QVERIFY(!tela->EdPathBackup->isEnabled());
        QCOMPARE(tela->EdTituloBackup->text(), QString("backup_zuv8_251226_1430.zip"));
        QCOMPARE(tela->lbArquivo->text(), QString("Arquivo para BACKUP"));
        QCOMPARE(tela->windowTitle(), QString("Cópia/Restauração de Arquivos"));
        // On a single machine, opening leaves the Disco key unwritten; a workstation writes it on
        // opening.
        QCOMPARE(LerIni("zuv", "Backup", "Disco"), QString());   // nothing written by opening
    }

    void workstationOpensOnChosenFolder()
    {
        // The workstation role makes the window open on the saved Pasta and enable the path box.
        GravarIni("rede", "ServerEngine", "TipoConfig", "cliente");
        GravarIni("zuv", "Backup", "Pasta", "/mnt/copias/");
        auto tela = abrir();
        QVERIFY(tela->rbPathBackup->isChecked());
        QVERIFY(tela->EdPathBackup->isEnabled());
        QCOMPARE(tela->EdPathBackup->text(), QString("/mnt/copias/"));
        QCOMPARE(LerIni("zuv", "Backup", "Disco"), QString("1"));
    }

    void radioButtonsAndFolderChoice()
    {
        GravarIni("zuv", "Backup", "Pasta", "/mnt/copias/");
        auto tela = abrir();
        QTest::mouseClick(tela->rbPathBackup, Qt::LeftButton);
        QCOMPARE(LerIni("zuv", "Backup", "Disco"), QString("1"));
        QVERIFY(tela->EdPathBackup->isEnabled());
        QCOMPARE(tela->EdPathBackup->text(), QString("/mnt/copias/"));

        // An empty path leaves the saved folder untouched.
        tela->DefinirPastaBackup(QString());   // the browser was cancelled
        QCOMPARE(LerIni("zuv", "Backup", "Pasta"), QString("/mnt/copias/"));
        tela->DefinirPastaBackup("/media/pendrive");
        // A trailing slash is appended both to the saved value and to the box.
        QCOMPARE(LerIni("zuv", "Backup", "Pasta"), QString("/media/pendrive/"));
        QCOMPARE(tela->EdPathBackup->text(), QString("/media/pendrive/"));

        // Switching back writes Disco=0, disables the box and shows the program folder again.
        QTest::mouseClick(tela->rbOrigpathBackup, Qt::LeftButton);
        QCOMPARE(LerIni("zuv", "Backup", "Disco"), QString("0"));
        QVERIFY(!tela->EdPathBackup->isEnabled());
        QCOMPARE(tela->EdPathBackup->text(), pasta());
    }

    void createQuestionsByRole_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QList<Prompt::Button>>("respostas");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<bool>("criado");
        using L = QList<Prompt::Button>;
        // A single machine creates without any question; the rows then go from refusal to full
        // confirmation.
        QTest::newRow("single machine") << "mono" << L{} << QStringList{} << true;
        QTest::newRow("server, no") << "servidor" << L{Prompt::No} << QStringList{kSemUsuarios} << false;
        QTest::newRow("workstation, no at first") << "cliente" << L{Prompt::No} << QStringList{kSomenteServidor} << false;
        QTest::newRow("workstation, yes twice") << "cliente" << L{Prompt::Yes, Prompt::Yes}
                                                << QStringList{kSomenteServidor, kSemUsuarios} << true;
    }
    void createQuestionsByRole()
    {
        QFETCH(QString, tipo);
        QFETCH(QList<Prompt::Button>, respostas);
        QFETCH(QStringList, textos);
        QFETCH(bool, criado);
        GravarIni("rede", "ServerEngine", "TipoConfig", tipo);
        // Each role then writes to the same folder, so one path check covers all rows.
        GravarIni("zuv", "Backup", "Pasta", pasta());   // the workstation's chosen folder
        auto tela = abrir();
        m_prompt->answers = respostas;
        QTest::mouseClick(tela->bbCriarArquivo, Qt::LeftButton);
        QCOMPARE(m_prompt->texts(), textos);
        // Every prompt shown had a scripted answer.
        QCOMPARE(m_prompt->unscripted, 0);
        const QString arquivo = pasta() + "backup_zuv8_251226_1430.zip";
        QCOMPARE(QFileInfo::exists(arquivo), criado);
        if (criado) {
            // The title shows the archive path followed by the entry count.
            QCOMPARE(tela->windowTitle(), arquivo + "   4 items");
            QCOMPARE(tela->AbZipView1->topLevelItemCount(), 4);
            QVERIFY(tela->AbZipView1->selectedItems().isEmpty());
            // The fourth entry is the database file; the test then checks that the data module is
            // connected after the backup.
            QCOMPARE(tela->AbZipView1->topLevelItem(3)->text(0), QString("zuv.fdb"));
            QVERIFY(m_dm->conectado());
        }
    }

    void invalidFolderStops()
    {
        // Disco=1 with no saved Pasta makes the folder invalid, and no archive may be written.
        GravarIni("zuv", "Backup", "Disco", "1");
        auto tela = abrir();
        m_prompt->answers = {Prompt::Ok};
        QTest::mouseClick(tela->bbCriarArquivo, Qt::LeftButton);
        QCOMPARE(m_prompt->texts(), QStringList({"Pasta inválida!"}));
        QVERIFY(QDir(pasta()).entryList({"*.zip"}).isEmpty());
    }

    void sameMinuteAsksToOverwrite()
    {
        auto tela = abrir();
        // The first creation on a single machine asks nothing; the second, under the same pinned
        // time, finds the name taken.
        QTest::mouseClick(tela->bbCriarArquivo, Qt::LeftButton);
        const QString arquivo = pasta() + "backup_zuv8_251226_1430.zip";
        const QByteArray primeiro = ler(arquivo);
        QVERIFY(!primeiro.isEmpty());
        m_prompt->answers = {Prompt::No};
        QTest::mouseClick(tela->bbCriarArquivo, Qt::LeftButton);
        QCOMPARE(m_prompt->texts(), QStringList({kJaExiste}));
        // Answering No leaves the first archive byte for byte.
        QCOMPARE(ler(arquivo), primeiro);
    }

    void restoringOneEntryReplacesOnlyIt()
    {
        auto tela = abrir();
        QTest::mouseClick(tela->bbCriarArquivo, Qt::LeftButton);
        const QString arquivo = pasta() + "backup_zuv8_251226_1430.zip";
        // Both files change after the backup, so the restore shows which entry was written back.
        GravarIni("zuv", "Config", "TipoPedido", "OUTROS");
        gravar(pasta() + "auxiliar.db", "listas v2");

        QVERIFY(tela->AbrirArquivo(arquivo));
        // Opening an archive selects all four entries and switches the labels to restore wording.
        QCOMPARE(tela->AbZipView1->selectedItems().size(), 4);
        QCOMPARE(tela->lbArquivo->text(), QString("Arquivo de RESTAURAÇÃO"));
        QCOMPARE(tela->lbLocal->text(), QString("Local para RESTAURAÇÃO dos arquivos"));
        tela->AbZipView1->clearSelection();
        const auto achados = tela->AbZipView1->findItems("zuv.ini", Qt::MatchExactly, 0);
        QCOMPARE(achados.size(), 1);
        achados.first()->setSelected(true);
        // Cleared so only the restore's own messages are counted.
        m_prompt->shown.clear();
        m_prompt->answers = {Prompt::Yes};
        QTest::mouseClick(tela->bbRestaurar, Qt::LeftButton);
        // The confirmation question plus the completion message, which names each restored entry.
        QCOMPARE(m_prompt->texts().size(), 2);
        QCOMPARE(m_prompt->texts().last(), QString("Restauração concluída:\rzuv.ini"));
        QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), QString("NORMAL"));
        // auxiliar.db was not selected, so it keeps its post-backup contents.
        QCOMPARE(ler(pasta() + "auxiliar.db"), QByteArray("listas v2"));
        // The selection is cleared once the restore finishes.
        QVERIFY(tela->AbZipView1->selectedItems().isEmpty());
        QVERIFY(m_dm->conectado());
    }

    // The archive opened is what the name box shows, and the place restored into is
    // said before anything is written.
    void restoreNamesArchiveAndPlace_data()
    {
        QTest::addColumn<bool>("outraPasta");   // "Outra pasta" kept from the backup settings
        QTest::addColumn<Prompt::Button>("resposta");
        QTest::newRow("program folder, confirmed") << false << Prompt::Yes;
        QTest::newRow("program folder, refused") << false << Prompt::No;
        QTest::newRow("other folder, confirmed") << true << Prompt::Yes;
    }
    void restoreNamesArchiveAndPlace()
    {
        QFETCH(bool, outraPasta);
        QFETCH(Prompt::Button, resposta);
        QTemporaryDir outra;
        auto tela = abrir();
        QTest::mouseClick(tela->bbCriarArquivo, Qt::LeftButton);
        const QString arquivo = pasta() + "copia-de-ontem.zip";
        // Renaming shows that the window uses the opened archive's name, not the name from the
        // clock.
        QVERIFY(QFile::rename(pasta() + "backup_zuv8_251226_1430.zip", arquivo));
        GravarIni("zuv", "Config", "TipoPedido", "OUTROS");
        if (outraPasta) {
            // The saved folder is set before clicking, because the click reads it into the path
            // box.
            GravarIni("zuv", "Backup", "Pasta", outra.path() + '/');
            QTest::mouseClick(tela->rbPathBackup, Qt::LeftButton);
        }
        QVERIFY(tela->AbrirArquivo(arquivo));
        QCOMPARE(tela->EdTituloBackup->text(), QString("copia-de-ontem.zip"));
        tela->AbZipView1->clearSelection();
        tela->AbZipView1->findItems("zuv.ini", Qt::MatchExactly, 0).first()->setSelected(true);
        m_prompt->shown.clear();
        // The first answer goes to the confirmation and Ok to the completion message; refusing
        // leaves Ok unused.
        m_prompt->answers = {resposta, Prompt::Ok};
        QTest::mouseClick(tela->bbRestaurar, Qt::LeftButton);
        QCOMPARE(m_prompt->unscripted, 0);
        const QString pergunta = m_prompt->texts().first();
        QVERIFY2(pergunta.startsWith("Restaurar os itens selecionados do arquivo\r" + arquivo + "\r"), qPrintable(pergunta));
        if (outraPasta) {
            QVERIFY2(pergunta.contains("na pasta " + outra.path() + "/?") && pergunta.contains("NÃO serão alterados"),
                     qPrintable(pergunta));
            // Restoring into another folder puts the file there and leaves the program folder's
            // settings as they were.
            QVERIFY(QFileInfo::exists(outra.path() + "/zuv.ini"));
            QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), QString("OUTROS"));
        } else {
            QVERIFY2(pergunta.contains("na PASTA DO PROGRAMA (" + pasta() + ")?") && pergunta.contains("serão substituídos"),
                     qPrintable(pergunta));
            QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), QString(resposta == Prompt::Yes ? "NORMAL" : "OUTROS"));
            // A refusal shows only the question, with no completion message.
            QCOMPARE(m_prompt->texts().size(), resposta == Prompt::Yes ? 2 : 1);
        }
        tela->FecharArquivoClick();
        // Closing the archive puts the clock-derived name back in the name box.
        QCOMPARE(tela->EdTituloBackup->text(), QString("backup_zuv8_251226_1430.zip"));
    }

    void restoreChecksBeforeWriting()
    {
        auto tela = abrir();
        m_prompt->answers = {Prompt::Ok};
        QTest::mouseClick(tela->bbRestaurar, Qt::LeftButton);
        // With no archive open, restore stops at once with this message.
        QCOMPARE(m_prompt->lastText(), QString("Não existe arquivo aberto para restauração!"));

        // A workstation is asked first; its folder must exist.
        QTest::mouseClick(tela->bbCriarArquivo, Qt::LeftButton);
        QVERIFY(tela->AbrirArquivo(pasta() + "backup_zuv8_251226_1430.zip"));
        GravarIni("rede", "ServerEngine", "TipoConfig", "servidor");
        // A folder that does not exist, so the check after confirmation is reached.
        GravarIni("zuv", "Backup", "Pasta", pasta() + "nao-existe/");
        QTest::mouseClick(tela->rbPathBackup, Qt::LeftButton);
        m_prompt->shown.clear();
        m_prompt->answers = {Prompt::No};
        QTest::mouseClick(tela->bbRestaurar, Qt::LeftButton);
        QCOMPARE(m_prompt->texts(), QStringList({kRestaurarSemUsuarios}));
        m_prompt->shown.clear();
        m_prompt->answers = {Prompt::Yes, Prompt::Ok};
        QTest::mouseClick(tela->bbRestaurar, Qt::LeftButton);
        // The folder is checked only after the server's question has been confirmed.
        QCOMPARE(m_prompt->texts(), QStringList({kRestaurarSemUsuarios, "Pasta para restauração não existe!"}));
    }

    void quickBackupHookWritesArchive()
    {
        // Disco=0 sends the quick backup to the program folder.
        GravarIni("zuv", "Backup", "Disco", "0");
        QVERIFY(BackupRapido());
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
        // Exactly one archive, because init removed every earlier one.
        QCOMPARE(QDir(pasta()).entryList({"backup_zuv8_*.zip"}).size(), 1);
        QVERIFY(m_dm->conectado());
    }
};

QTEST_MAIN(TestBackupTela)
#include "tst_backup_tela.moc"

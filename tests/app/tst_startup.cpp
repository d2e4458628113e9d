/*
 * Tests the program's start in a folder: what the first start writes (rede.ini, the lookup file
 * auxiliar.db, the zuv.instalando mark) and what a first start that was cut short leaves for the
 * next start to finish. They also cover two starts racing on one folder, settings files that are
 * oversized, garbled or links, and style, translation and focus checks. partir runs the start
 * sequence in a fixed order: PrepararPrimeiraExecucao, then AbrirBancoDeDados and TdmAux, then
 * ConcluirPrimeiraExecucao. It records what opened and which boxes a FakePrompt caught. main sends
 * a process started with --filho to filho, so twoStartsAtOnceOnANewFolder can launch two copies of
 * this binary and count what each printed. ZUV_HOME is the folder under test; init points it at a
 * shared temporary folder, and some tests point it elsewhere.
 */
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "platform/dataset/dataset.h"
#include "ground/inifile.h"
#include "ground/sql.h"
#include "app/startup.h"
#include "app/styles.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QTemporaryDir>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <sys/stat.h>

namespace {

// A start in a folder as the program makes it: first-start files, database, lookup
// file; answers what it told and whether each file opened.
struct Partida
{
    // The value PrepararPrimeiraExecucao returned: whether this start counted as a first start.
    bool primeira = false;
    // Whether the main database connected.
    bool banco = false;
    // Whether the lookup data module connected.
    bool auxiliar = false;
    // Only the texts shown during this start, not those of earlier starts on the same FakePrompt.
    QStringList caixas;
};

// Both data modules are closed before ConcluirPrimeiraExecucao is told whether each file opened.
// When the lookup file failed, the zuv.instalando mark stays, and the next start is again a first
// start.
Partida partir(FakePrompt &prompt)
{
    Partida p;
    // Remembers how many boxes were already shown, so that a test calling partir twice with one
    // FakePrompt gets each start's boxes apart.
    const int antes = prompt.shown.size();
    p.primeira = PrepararPrimeiraExecucao(QStringLiteral(ZUV_AUXILIAR_DISTRIBUIDO));
    {
        TdmZUV dm;
        AbrirBancoDeDados(dm, p.primeira);
        TdmAux aux;
        aux.DataModuleCreate();
        p.banco = dm.conectado();
        p.auxiliar = aux.conectado();
        // Closed before the turn ends: the embedded engine lets one process at a time have the file.
        aux.DataModuleDestroy();
        dm.FecharArquivos();
    }
    ConcluirPrimeiraExecucao(p.banco, p.auxiliar);
    p.caixas = prompt.texts().mid(antes);
    return p;
}

// The rede.ini a first start writes for one machine. pasta must end in a slash: "/tmp/x/" gives
// Database=/tmp/x/zuv.fdb and an empty Hostname.
QByteArray redePadrao(const QString &pasta)
{
    return "[ServerEngine]\nTipoConfig=mono\n[Config]\nDatabase=" + (pasta + "zuv.fdb").toUtf8() + "\nHostname=\n";
}

// A failed open records the test failure but returns only from this helper. The caller goes on and
// fails later on the missing content.
void gravarArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// The file a path leads to (links followed): device and inode.
QPair<qulonglong, qulonglong> identidade(const QString &caminho)
{
    // stat follows links, so a link and its target give the same pair. A missing file gives {0,
    // 0}, which never equals the pair of a file that exists. The pair shows that the database
    // opened later is the very file the first start made, not a new one.
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return {0, 0};
    return {qulonglong(st.st_dev), qulonglong(st.st_ino)};
}

// An unreadable or missing file reads as empty.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A start of the program in a process of its own (this test binary with --filho),
// beginning at the given moment; prints what it told and what opened.
int filho(int argc, char **argv)
{
    // The child process needs its own application object, because the start shows boxes and
    // widgets.
    QApplication app(argc, argv);
    const QStringList a = app.arguments();   // --filho instante
    // The third argument is the shared start time in ms since the epoch. If it is now+1500 and
    // this child is running 300 ms later, it sleeps about 1200 ms. A moment already past means no
    // sleep.
    const qint64 espera = a.value(2).toLongLong() - QDateTime::currentMSecsSinceEpoch();
    if (espera > 0)
        QThread::msleep(static_cast<unsigned long>(espera));
    FakePrompt prompt;   // answers each box's default button: OK, and Repetir while the other one works
    EsperaPrimeiraExecucaoMs = 200;
    Partida p;
    // A ZuvError is printed as ERRO and gives exit code 1. The parent test's exit-code check fails
    // on that and prints the output.
    try {
        p = partir(prompt);
    } catch (const ZuvError &e) {
        std::printf("ERRO %s\n", qPrintable(e.message()));
        return 1;
    }
    // The parent counts these lines: over the two children it expects exactly one PRIMEIRA and one
    // SEGUINTE.
    std::printf("%s\n", p.primeira ? "PRIMEIRA" : "SEGUINTE");
    std::printf("BANCO %d AUXILIAR %d\n", int(p.banco), int(p.auxiliar));
    for (const QString &t : std::as_const(p.caixas))
        std::printf("CAIXA %s\n", qPrintable(QString(t).replace('\r', ' ')));
    return 0;
}

} // namespace

// One temporary folder serves the whole class. init makes it ZUV_HOME before each test.
class TestStartup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        // Each test starts with no rede.ini and no first-start mark in that folder, so it looks
        // like a new installation.
        qputenv("ZUV_HOME", m_dir.path().toLocal8Bit());
        QFile::remove(m_dir.path() + "/rede.ini");
        QFile::remove(MarcaPrimeiraExecucao());
    }
    // A first start a test leaves unfinished gives its turn back.
    void cleanup() { ConcluirPrimeiraExecucao(false, false); }

    // Traces the first start in steps. PrepararPrimeiraExecucao returns true and shows one
    // Warning. A second call returns true again while files are unfinished.
    // ConcluirPrimeiraExecucao(false, true) keeps the mark, and ConcluirPrimeiraExecucao(true,
    // true) removes it. After that, with a zuv.fdb present, the start is ordinary. Through all of
    // this the notice is shown once and rede.ini is never rewritten.
    void firstRunWritesSingleMachineDefaultsOnce()
    {
        FakePrompt prompt;
        QVERIFY(PrepararPrimeiraExecucao());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QVERIFY(prompt.lastText().startsWith(QString::fromUtf8("INSTALAÇÃO DO ZUV\r\r")));
        QVERIFY(prompt.lastText().endsWith(QString::fromUtf8("\r\rAcesse o menu Ajuda e confira o\rMANUAL DO PROGRAMA!")));
        QVERIFY(prompt.lastText().contains("/atendimento"));

        QFile f(m_dir.path() + "/rede.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray expected = "[ServerEngine]\nTipoConfig=mono\n[Config]\nDatabase=" + (m_dir.path() + "/zuv.fdb").toUtf8() + "\nHostname=\n";
        QCOMPARE(f.readAll(), expected);
        f.close();

        // The file's time is kept, to show that the later calls did not write rede.ini again.
        const QDateTime written = QFileInfo(f).lastModified();
        // Until its files have opened the first start is not over; the notice is not
        // shown again and rede.ini stays as written.
        QVERIFY(PrepararPrimeiraExecucao());
        ConcluirPrimeiraExecucao(false, true);
        QVERIFY(QFileInfo::exists(MarcaPrimeiraExecucao()));
        QVERIFY(PrepararPrimeiraExecucao());
        ConcluirPrimeiraExecucao(true, true);
        QVERIFY(!QFileInfo::exists(MarcaPrimeiraExecucao()));
        // What its database opening leaves (not made here).
        const QString banco = m_dir.path() + "/zuv.fdb";
        // Removes the empty zuv.fdb made below, even when a check fails and leaves the test early.
        const auto semBanco = qScopeGuard([&] { QFile::remove(banco); });
        QVERIFY(QFile(banco).open(QIODevice::WriteOnly));
        QVERIFY(!PrepararPrimeiraExecucao());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(QFileInfo(f).lastModified(), written);
        // Hidden files count too: no *.trava file may be left in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList({"*.trava"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A folder of its own (ZUV_HOME) starts with the lookup lists the build ships,
    // and a file of the shop's is never replaced.
    void firstRunPutsTheShippedLookupFile_data()
    {
        QTest::addColumn<QString>("existente");
        QTest::addColumn<bool>("primeira");
        QTest::addColumn<bool>("somenteLeitura");
        // An empty existente means no auxiliar.db is laid down before the start. primeira is the
        // expected result of PrepararPrimeiraExecucao.
        QTest::newRow("new folder") << QString() << true << false;
        QTest::newRow("shipped read-only") << QString() << true << true;
        QTest::newRow("the shop's file") << "auxiliar.db" << true << false;
        QTest::newRow("the shop's file in other capitals") << "AUXILIAR.DB" << true << false;
        QTest::newRow("not the first start") << QString() << false << false;
    }
    // When the shop already has its own lookup file, under either capitalisation, it must stay
    // byte for byte and alone. When the start is not a first one, nothing is copied. Otherwise the
    // shipped file is copied, the copy must be writable, and it must open with rows.
    void firstRunPutsTheShippedLookupFile()
    {
        QFETCH(QString, existente);
        QFETCH(bool, primeira);
        QFETCH(bool, somenteLeitura);
        QString distribuido = QStringLiteral(ZUV_AUXILIAR_DISTRIBUIDO);
        QVERIFY2(QFileInfo(distribuido).isFile(), qPrintable(distribuido));
        QTemporaryDir origem;
        // The shipped file is copied with read bits only, to check that the copy in the folder
        // still gets the owner write bit.
        if (somenteLeitura) {
            QVERIFY(QFile::copy(distribuido, origem.path() + "/auxiliar.db"));
            distribuido = origem.path() + "/auxiliar.db";
            QVERIFY(QFile::setPermissions(distribuido, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        const QString pasta = m_dir.path() + "/";
        // Removes both spellings, so a later row does not find this row's file.
        const auto limpar = qScopeGuard([&] {
            QFile::remove(pasta + "auxiliar.db");
            QFile::remove(pasta + "AUXILIAR.DB");
        });
        const QByteArray daLoja("as listas da loja");
        if (!existente.isEmpty()) {
            QFile f(pasta + existente);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(daLoja);
        }
        // Writing any key creates rede.ini, and with it present PrepararPrimeiraExecucao returns
        // false.
        if (!primeira)
            GravarIni("rede", "Config", "Hostname", "");

        FakePrompt prompt;
        QCOMPARE(PrepararPrimeiraExecucao(distribuido), primeira);
        // QDir name filters ignore case unless told otherwise, so "auxiliar.db" also lists
        // AUXILIAR.DB. Expecting exactly existente shows that no second file in other capitals was
        // added beside it.
        const QStringList arquivos = QDir(pasta).entryList({"auxiliar.db"}, QDir::Files);
        if (!existente.isEmpty()) {
            QCOMPARE(arquivos, QStringList{existente});
            QFile f(pasta + existente);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), daLoja);
            return;
        }
        if (!primeira) {
            QVERIFY(arquivos.isEmpty());
            return;
        }
        QCOMPARE(arquivos, QStringList{"auxiliar.db"});
        QFile copia(pasta + "auxiliar.db"), original(distribuido);
        QVERIFY(copia.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QCOMPARE(copia.readAll(), original.readAll());
        // In the read-only row the source had no write bit, so this shows the permission is set on
        // the copy and not simply carried over.
        QVERIFY(copia.permissions() & QFileDevice::WriteOwner);
        // The lookup lists open with their first rows.
        TdmAux aux;
        aux.DataModuleCreate();
        // On failure the last box text is printed, which gives the reason the file did not open.
        QVERIFY2(aux.conectado(), qPrintable(prompt.lastText()));
        QVERIFY(aux.tbFormaPagto->recordCount() > 0);
        QVERIFY(aux.tbCatCaixa->recordCount() > 0);
        aux.DataModuleDestroy();
    }

    // A first start stopped between its files (the program killed, the power gone)
    // is gone on with by the next start, which makes what is missing and tells
    // nothing untrue. A folder whose database was made once is not taken for one.
    void firstStartStoppedBetweenItsFiles_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("primeira");
        QTest::addColumn<bool>("aviso");
        // Each word of estado lays down one file. marca is zuv.instalando holding the database
        // path. rede is the default rede.ini and rede1 is one with only its first section.
        // redeoutra points Database at another folder. auxiliar is the shipped lookup file, and
        // criando is a half-made zuv.fdb.criando. banco is a real new database, and zuvini is a
        // zuv.ini from an earlier run.
        QTest::newRow("before rede.ini") << "marca" << true << true;
        QTest::newRow("after rede.ini") << "marca rede" << true << false;
        QTest::newRow("while creating the database") << "marca rede auxiliar criando" << true << false;
        QTest::newRow("before the lookup file") << "marca rede banco" << true << false;
        QTest::newRow("earlier version, after its first key") << "rede1" << true << false;
        QTest::newRow("earlier version, after rede.ini") << "rede" << true << false;
        QTest::newRow("earlier version, after the lookup file") << "rede auxiliar" << true << false;
        QTest::newRow("database made once, then moved") << "rede auxiliar zuvini" << false << false;
        QTest::newRow("settings changed since") << "marca redeoutra auxiliar" << false << false;
    }
    void firstStartStoppedBetweenItsFiles()
    {
        QFETCH(QString, estado);
        QFETCH(bool, primeira);
        QFETCH(bool, aviso);
        // Each row gets its own loja/ folder under the TestDatabase folder, so no file carries
        // over between rows.
        TestDatabase t(TestDatabase::Schema::Empty);   // the engine's lock folder and a home to go back to
        const QString pasta = t.folder() + "loja/";
        QVERIFY(QDir().mkpath(pasta));
        qputenv("ZUV_HOME", pasta.toLocal8Bit());
        const QStringList partes = estado.split(' ');
        if (partes.contains("marca"))
            gravarArquivo(pasta + "zuv.instalando", (pasta + "zuv.fdb\n").toUtf8());
        if (partes.contains("rede"))
            gravarArquivo(pasta + "rede.ini", redePadrao(pasta));
        if (partes.contains("rede1"))
            gravarArquivo(pasta + "rede.ini", "[ServerEngine]\nTipoConfig=mono\n");
        if (partes.contains("redeoutra"))
            gravarArquivo(pasta + "rede.ini", "[ServerEngine]\nTipoConfig=mono\n[Config]\nDatabase=" + (pasta + "outro/zuv.fdb").toUtf8() + "\nHostname=\n");
        if (partes.contains("auxiliar"))
            QVERIFY(QFile::copy(QStringLiteral(ZUV_AUXILIAR_DISTRIBUIDO), pasta + "auxiliar.db"));
        if (partes.contains("criando"))
            gravarArquivo(pasta + "zuv.fdb.criando", QByteArray(4096, 'x'));
        if (partes.contains("banco"))
            CriarBancoNovo(ConexaoFirebird{pasta + "zuv.fdb", {}, {}, {}});
        if (partes.contains("zuvini"))
            gravarArquivo(pasta + "zuv.ini", "[Config]\nUserAtualizado=1\n");

        FakePrompt prompt;
        const Partida p = partir(prompt);
        QCOMPARE(p.primeira, primeira);
        // In the two not-first rows, one box must start "Banco de dados não encontrado". No
        // database is made at either path, and a leftover mark is removed.
        if (!primeira) {
            // Said as it is, and nothing made in the place of what is missing.
            QVERIFY(!p.banco);
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY2(p.caixas.first().startsWith(QString::fromUtf8("Banco de dados não encontrado")), qPrintable(p.caixas.first()));
            QVERIFY(!QFileInfo::exists(pasta + "zuv.fdb"));
            QVERIFY(!QFileInfo::exists(pasta + "outro/zuv.fdb"));
            QVERIFY(!QFileInfo::exists(pasta + "zuv.instalando"));
            return;
        }
        QVERIFY2(p.banco && p.auxiliar, qPrintable(p.caixas.join(" | ")));
        // Only the row with nothing but the mark shows the first-start notice. For example, "after
        // rede.ini" expects no box at all while still finishing the database and the lookup file.
        QCOMPARE(p.caixas.size(), int(aviso));
        if (aviso)
            QCOMPARE(p.caixas.first(), TextoPrimeiraInstalacao());
        // Even a rede.ini cut off after its first section ends up with the full default content.
        QCOMPARE(lerArquivo(pasta + "rede.ini"), redePadrao(pasta));
        QVERIFY(!QFileInfo::exists(pasta + "zuv.instalando"));
        QVERIFY(!QFileInfo::exists(pasta + "zuv.fdb.criando"));

        // The start after it is an ordinary one.
        const Partida depois = partir(prompt);
        // The mark and half-made file are gone, so the same folder now starts as an ordinary
        // start, with no boxes.
        QVERIFY(!depois.primeira);
        QVERIFY2(depois.banco && depois.auxiliar && depois.caixas.isEmpty(), qPrintable(depois.caixas.join(" | ")));
    }

    // Two programs started at once on a new folder: one makes the first start, the
    // other waits for it and starts on what it made. Run a few times, as the two
    // meet at a different point each time.
    void twoStartsAtOnceOnANewFolder()
    {
        // Each round uses its own loja0/, loja1/ or loja2/ folder, so each round meets a new
        // folder.
        TestDatabase t(TestDatabase::Schema::Empty);
        for (int rodada = 0; rodada < 3; ++rodada) {
            const QString pasta = t.folder() + QString("loja%1/").arg(rodada);
            QVERIFY(QDir().mkpath(pasta));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("ZUV_HOME", pasta);
            // The start time is 1.5 s ahead, so both children, launched one after the other, have
            // loaded before it and begin together.
            const QString instante = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
            QProcess a, b;
            for (QProcess *p : {&a, &b}) {
                p->setProcessEnvironment(env);
                p->setProcessChannelMode(QProcess::MergedChannels);
                // Runs this same binary; main sends the --filho argument to filho.
                p->start(QCoreApplication::applicationFilePath(), {"--filho", instante});
            }
            QVERIFY(a.waitForFinished(180000) && b.waitForFinished(180000));
            // Merged channels put both output streams into readAll, so an ERRO line or a crash
            // message reaches the failure text.
            const QString saida = QString::fromLocal8Bit(a.readAll()) + QString::fromLocal8Bit(b.readAll());
            QVERIFY2(a.exitCode() == 0 && b.exitCode() == 0, qPrintable(saida));
            QCOMPARE(saida.count("PRIMEIRA"), 1);
            QCOMPARE(saida.count("SEGUINTE"), 1);
            // Both children must have opened both files, whichever of them did the first start.
            QCOMPARE(saida.count("BANCO 1 AUXILIAR 1"), 2);
            QCOMPARE(saida.count("INSTALAÇÃO DO ZUV"), 1);
            // Nothing else was told but that the other program was at work.
            for (const QString &linha : saida.split('\n'))
                if (linha.startsWith("CAIXA ") && !linha.contains("INSTALAÇÃO DO ZUV"))
                    QVERIFY2(linha.contains("Outro programa ZUV está preparando esta pasta"), qPrintable(saida));
            QCOMPARE(lerArquivo(pasta + "rede.ini"), redePadrao(pasta));
            QVERIFY(QFileInfo(pasta + "zuv.fdb").isFile() && QFileInfo(pasta + "auxiliar.db").isFile());
            // No mark, lock or half-made file left.
            QCOMPARE(QDir(pasta).entryList({"zuv.instalando*", "*.criando", "qt_temp*"}, QDir::AllEntries | QDir::Hidden),
                     QStringList());
        }
    }

    void styleOption_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("name");
        // Each value is written to [Estilo] Opcao in rede.ini. "9" comes back as 9 but has no
        // name. Text and a missing key give 0, which also has an empty name.
        QTest::newRow("2") << "2" << 2 << "Cyan Dusk";
        QTest::newRow("1") << "1" << 1 << "Amethyst Kamri";
        QTest::newRow("3") << "3" << 3 << "Sapphire Kamri";
        QTest::newRow("0") << "0" << 0 << "";
        QTest::newRow("9") << "9" << 9 << "";
        QTest::newRow("text") << "azul" << 0 << "";
        QTest::newRow("missing") << QString() << 0 << "";
    }
    void styleOption()
    {
        QFETCH(QString, value);
        QFETCH(int, option);
        QFETCH(QString, name);
        // For the missing row the key is never written, and init has removed rede.ini.
        if (!value.isNull())
            GravarIni("rede", "Estilo", "Opcao", value);
        QCOMPARE(OpcaoEstilo(), option);
        QCOMPARE(QString::fromLatin1(NomeEstilo(option)), name);
    }

    // The platform appends a display name to captions; none may be set.
    void applicationNameOnly()
    {
        // After NomearAplicacao the name is "ZUV". Setting "outro" must change the display name
        // too, which is the case only when no display name of its own was set. The last call
        // restores "ZUV" for the tests that follow.
        NomearAplicacao();
        QCOMPARE(QCoreApplication::applicationName(), QString("ZUV"));
        QCoreApplication::setApplicationName("outro");
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("outro"));
        NomearAplicacao();
    }

    void qtDialogsSpeakPortuguese_data()
    {
        QTest::addColumn<QString>("contexto");
        QTest::addColumn<QString>("ingles");
        QTest::addColumn<QString>("portugues");
        QTest::newRow("cancel") << "QPlatformTheme" << "Cancel" << "Cancelar";
        QTest::newRow("save") << "QPlatformTheme" << "Save" << "Salvar";
        QTest::newRow("look in") << "QFileDialog" << "Look in:" << "";
        QTest::newRow("file name") << "QFileDialog" << "File &name:" << "";
    }
    // The translation must differ from the English text. Rows with an empty portugues check only
    // that.
    void qtDialogsSpeakPortuguese()
    {
        QFETCH(QString, contexto);
        QFETCH(QString, ingles);
        QFETCH(QString, portugues);
        QVERIFY(CarregarTraducoesQt());
        const QString texto = QCoreApplication::translate(qPrintable(contexto), qPrintable(ingles));
        QVERIFY2(texto != ingles, qPrintable(texto));
        if (!portugues.isEmpty())
            QCOMPARE(texto, portugues);
    }

    void unusableSettingsFilesAreReportedAndKept_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QByteArray>("conteudo");
        // The file is one byte over TamanhoMaximoIni, yet it begins like a valid [Config] section,
        // so only its size makes it unusable.
        QByteArray grande(TamanhoMaximoIni + 1, ' ');
        grande.replace(0, 20, "[Config]\nDatabase=x\n");
        QByteArray lixo;
        // Because 37 is odd, each run of 256 bytes holds every byte value once, control bytes and
        // invalid UTF-8 included.
        for (int i = 0; i < 4096; ++i)
            lixo.append(char((i * 37 + 11) % 256));
        QTest::newRow("rede grande") << "rede" << grande;
        QTest::newRow("zuv lixo") << "zuv" << lixo;
        QTest::newRow("rede lixo") << "rede" << lixo;
    }
    // Each unusable file must read as empty within a second, refuse writes with a ZuvError, and be
    // reported in one Warning naming its path. It must also be left byte for byte as it was. An
    // unusable rede.ini must not make the start a first one.
    void unusableSettingsFilesAreReportedAndKept()
    {
        QFETCH(QString, base);
        QFETCH(QByteArray, conteudo);
        const QString caminho = CaminhoIni(base);
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();

        QElapsedTimer tempo;
        tempo.start();
        QCOMPARE(LerIni(base, "Config", "Database"), QString());
        QVERIFY(tempo.elapsed() < 1000);
        QVERIFY_THROWS_EXCEPTION(ZuvError, GravarIni(base, "Config", "CampoPesquisa", "1"));
        FakePrompt prompt;
        if (base == "rede")
            QVERIFY(!PrepararPrimeiraExecucao());   // an unusable file is not a missing one
        AvisarArquivosIniRecusados();
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QVERIFY(prompt.lastText().contains(QDir::toNativeSeparators(caminho)));

        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), conteudo);
        f.close();
        QFile::remove(caminho);
    }

    // A damaged zuv.ini is told once; every step of the opening still runs on its defaults.
    void damagedSettingsFileStopsNoStep()
    {
        // The settings file is made unusable only after writeNetworkSettings, so the database can
        // still be reached while zuv.ini cannot be read.
        TestDatabase t;
        t.writeNetworkSettings();
        {
            QSqlDatabase db = t.connection("preparo");
            // With the trigger dropped, finding it after the opening shows that the opening's
            // trigger step ran, despite the unusable zuv.ini.
            Sql::exec(db, "DROP TRIGGER BI_USERS_USERID");
            db.close();
        }
        QByteArray lixo;
        for (int i = 0; i < 4096; ++i)
            lixo.append(char((i * 37 + 11) % 256));
        QFile f(CaminhoIni("zuv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lixo);
        f.close();
        FakePrompt prompt;
        // The warning is given before the opening. The count is still one afterwards, so the
        // opening adds no box of its own.
        AvisarArquivosIniRecusados();
        TdmZUV dm;
        AbrirBancoDeDados(dm, false);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QVERIFY(dm.tbEstoque->active());
        QVERIFY(dm.tbItemEstoque->active());
        QVERIFY(dm.TriggerExiste("BI_USERS_USERID"));   // the trigger checks ran
        dm.FecharArquivos();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), lixo);
        f.close();
        QFile::remove(CaminhoIni("zuv"));
    }

    // The first start creates its database under a busy cursor and a notice.
    void firstRunCreatesTheDatabaseWithANotice()
    {
        TestDatabase t(TestDatabase::Schema::Empty);
        FakePrompt prompt;
        // With rede.ini removed, this is a first start. Database is then pointed at a file that
        // does not exist yet.
        QFile::remove(CaminhoIni("rede"));
        QVERIFY(PrepararPrimeiraExecucao());
        const QString banco = t.folder() + "zuv2.fdb";
        GravarIni("rede", "Config", "Database", banco);
        TdmZUV dm;
        bool cursor = false;
        QString aviso;
        QPoint centro, centroDaTela;
        // Runs while the connection changes, during creation. It records whether the wait cursor
        // and the visible "AvisoCriacaoBanco" label are up at that moment, and where the label
        // sits.
        connect(&dm, &TdmZUV::conexaoAlterada, this, [&] {
            cursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "AvisoCriacaoBanco" && w->isVisible()) {
                    aviso = static_cast<QLabel *>(w)->text();
                    centro = w->frameGeometry().center();
                    centroDaTela = w->screen()->availableGeometry().center();
                }
        });
        AbrirBancoDeDados(dm, true);
        QVERIFY2(dm.conectado(), qPrintable(prompt.lastText()));
        QVERIFY(QFileInfo::exists(banco));
        QVERIFY(cursor);
        QVERIFY(aviso.contains("Criando o banco de dados"));
        // In the middle of the screen, not in its corner (a frame's width aside).
        QVERIFY2((centro - centroDaTela).manhattanLength() <= 4,
                 qPrintable(QString("centro %1,%2").arg(centro.x()).arg(centro.y())));
        // After creation the cursor is restored and CriarBancoSeFaltar is cleared, so a later
        // reconnect on this module creates nothing.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!dm.CriarBancoSeFaltar);
        dm.FecharArquivos();
    }

    // Later starts report a missing database and create nothing.
    void missingDatabaseIsReportedNotCreated()
    {
        TestDatabase t(TestDatabase::Schema::Empty);
        FakePrompt prompt;
        const QString banco = t.folder() + "movido/zuv.fdb";
        QDir().mkpath(t.folder() + "movido");
        // rede.ini is written by hand, without PrepararPrimeiraExecucao, so this start is not a
        // first one.
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        GravarIni("rede", "Config", "Database", banco);
        GravarIni("rede", "Config", "Hostname", "");
        TdmZUV dm;
        AbrirBancoDeDados(dm, false);
        QVERIFY(!dm.conectado());
        QVERIFY(!QFileInfo::exists(banco));
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Error);
        QVERIFY(prompt.lastText().contains(QDir::toNativeSeparators(banco)));
        // The network set-up's reconnect does not create it either.
        QVERIFY_THROWS_EXCEPTION(ZuvError, dm.Conectar());
        QVERIFY(!QFileInfo::exists(banco));
    }

    // A first start whose lookup file does not open stays unfinished; its database,
    // made once, is never made again: moved away, or a link to a disk that is not
    // mounted, it is told missing and the link stays a link.
    void firstStartMakesItsDatabaseOnce_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("moved away") << false;
        QTest::newRow("link to a disk not mounted") << true;
    }
    // A lookup file that is not SQLite makes the first start open only its database, so the mark
    // stays. The database is then moved, or moved and linked, and its folder renamed away. The
    // next start must report it missing without making a new one. Once it is back, the same file
    // (same device and inode) must open.
    void firstStartMakesItsDatabaseOnce()
    {
        QFETCH(bool, link);
        TestDatabase t(TestDatabase::Schema::Empty);
        const QString pasta = t.folder() + "loja/";
        const QString disco = t.folder() + "disco/";
        QVERIFY(QDir().mkpath(pasta));
        QVERIFY(QDir().mkpath(disco));
        qputenv("ZUV_HOME", pasta.toLocal8Bit());
        gravarArquivo(pasta + "auxiliar.db", "isto não é um arquivo SQLite\n");
        FakePrompt prompt;
        const Partida primeira = partir(prompt);
        QVERIFY(primeira.primeira && primeira.banco && !primeira.auxiliar);
        QVERIFY(QFileInfo::exists(pasta + "zuv.instalando"));
        const auto feito = identidade(pasta + "zuv.fdb");

        if (link) {
            QVERIFY(QFile::rename(pasta + "zuv.fdb", disco + "zuv.fdb"));
            QVERIFY(QFile::link(disco + "zuv.fdb", pasta + "zuv.fdb"));
        } else {
            QVERIFY(QFile::rename(pasta + "zuv.fdb", disco + "zuv.fdb"));
        }
        const QString desmontado = t.folder() + "fora/";
        // Renaming the folder leaves the link pointing at nothing, as when a disk is not mounted.
        QVERIFY(QDir().rename(disco, desmontado));   // the disk goes away

        const Partida depois = partir(prompt);
        QVERIFY(depois.primeira);   // the lookup file is still to be done
        QVERIFY(!depois.banco);
        QVERIFY(!depois.caixas.isEmpty());
        const QString texto = depois.caixas.first();
        QVERIFY2(texto.startsWith(QString::fromUtf8("Banco de dados não encontrado:\r")
                                  + QDir::toNativeSeparators(pasta + "zuv.fdb")),
                 qPrintable(texto));
        if (link) {
            QVERIFY2(texto.contains(QString::fromUtf8("é um atalho (link) para ") + QDir::toNativeSeparators(disco + "zuv.fdb")),
                     qPrintable(texto));
            QCOMPARE(QFileInfo(pasta + "zuv.fdb").symLinkTarget(), disco + "zuv.fdb");
        } else {
            QVERIFY(!QFileInfo::exists(pasta + "zuv.fdb"));
            QVERIFY(!QFileInfo(pasta + "zuv.fdb").isSymLink());
        }
        QVERIFY(!QFileInfo::exists(disco));
        QVERIFY(!QFileInfo::exists(pasta + "zuv.fdb.criando"));

        // The disk back: the start opens the database the first start made.
        QVERIFY(QDir().rename(desmontado, disco));
        if (!link)
            QVERIFY(QFile::rename(disco + "zuv.fdb", pasta + "zuv.fdb"));
        // The bad lookup file is removed so that the still-unfinished first start lays down the
        // shipped one.
        QFile::remove(pasta + "auxiliar.db");
        const Partida volta = partir(prompt);
        QVERIFY2(volta.banco && volta.auxiliar, qPrintable(volta.caixas.join(" | ")));
        QVERIFY(!QFileInfo::exists(pasta + "zuv.instalando"));
        QCOMPARE(QFileInfo(pasta + "zuv.fdb").isSymLink(), link);
        QCOMPARE(identidade(pasta + "zuv.fdb"), feito);
    }

    // A settings file that is a link leading nowhere is refused with its reason, as
    // any unreadable one: no defaults are written through it and no database is made.
    // One that leads to a file is read and written there, and stays a link.
    void settingsFileLinks_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("alcancavel");
        QTest::newRow("rede.ini leading nowhere") << "rede" << false;
        QTest::newRow("zuv.ini leading nowhere") << "zuv" << false;
        QTest::newRow("rede.ini leading to a file") << "rede" << true;
    }
    void settingsFileLinks()
    {
        QFETCH(QString, base);
        QFETCH(bool, alcancavel);
        TestDatabase t(TestDatabase::Schema::Empty);
        const QString pasta = t.folder() + "loja/";
        const QString disco = t.folder() + "disco/";
        QVERIFY(QDir().mkpath(pasta));
        qputenv("ZUV_HOME", pasta.toLocal8Bit());
        const QString arquivo = pasta + base + ".ini";
        const QString alvo = disco + base + ".ini";
        // The reachable target holds the default rede settings. The zuv row lays down a working
        // rede.ini, database and lookup file, so zuv.ini is the only fault. The rede row that
        // leads nowhere lays down nothing.
        if (alcancavel) {
            QVERIFY(QDir().mkpath(disco));
            gravarArquivo(alvo, redePadrao(pasta));
        } else if (base == "zuv") {
            gravarArquivo(pasta + "rede.ini", redePadrao(pasta));
            CriarBancoNovo(ConexaoFirebird{pasta + "zuv.fdb", {}, {}, {}});
            QVERIFY(QFile::copy(QStringLiteral(ZUV_AUXILIAR_DISTRIBUIDO), pasta + "auxiliar.db"));
        }
        // The link is made in all rows. In the unreachable rows the disco/ folder is never
        // created.
        QVERIFY(QFile::link(alvo, arquivo));
        // The path returned is the link's own, not its target's.
        QCOMPARE(CaminhoIni(base), arquivo);

        FakePrompt prompt;
        if (alcancavel) {
            QCOMPARE(ProblemaIni(base), QString());
            QCOMPARE(LerIni(base, "Config", "Database"), pasta + "zuv.fdb");
            GravarIni(base, "Estilo", "Opcao", "2");
            QCOMPARE(QFileInfo(arquivo).symLinkTarget(), alvo);
            // The write went to the target: the new section is appended there, and the link is
            // still a link.
            QCOMPARE(lerArquivo(alvo), redePadrao(pasta) + "[Estilo]\nOpcao=2\n");
            QVERIFY(!PrepararPrimeiraExecucao());
            return;
        }
        const QString problema = ProblemaIni(base);
        QVERIFY2(problema.contains(QDir::toNativeSeparators(arquivo))
                     && problema.contains(QString::fromUtf8("é um atalho (link) para ") + QDir::toNativeSeparators(alvo)),
                 qPrintable(problema));
        QVERIFY_THROWS_EXCEPTION(ZuvError, GravarIni(base, "Config", "CampoPesquisa", "1"));
        AvisarArquivosIniRecusados();
        // The one box shown is exactly the ProblemaIni text.
        QCOMPARE(prompt.texts(), QStringList{problema});
        const Partida p = partir(prompt);
        QVERIFY(!p.primeira);
        QVERIFY(!QFileInfo::exists(disco));
        QCOMPARE(QFileInfo(arquivo).symLinkTarget(), alvo);
        // A refused rede.ini leaves the database unknown, so nothing opens and nothing is made. A
        // refused zuv.ini still lets the database open.
        if (base == "rede") {
            QVERIFY(!p.banco);
            QVERIFY(!QFileInfo::exists(pasta + "zuv.fdb"));
            QVERIFY(!QFileInfo::exists(pasta + "zuv.instalando"));
        } else {
            QVERIFY2(p.banco, qPrintable(p.caixas.join(" | ")));
        }
    }

    void styleChangesThePalette()
    {
        const QColor before = QApplication::palette().color(QPalette::Highlight);
        // Style 2 installs a proxy style over Fusion. The highlight colour of the application
        // palette must change from the one before.
        AplicarEstilo(2);
        const auto *proprio = qobject_cast<const QProxyStyle *>(QApplication::style());
        QVERIFY(proprio);
        QCOMPARE(proprio->baseStyle()->name().toLower(), QString("fusion"));
        QVERIFY(QApplication::palette().color(QPalette::Highlight) != before);
    }

    // The control with the focus is drawn differently, in every style, however
    // the focus came (here set by the program, as Enter moving on does).
    void focoVisivelEmTodoEstilo_data()
    {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<QString>("controle");
        // 4 styles × 6 controls = 24 rows. "outro" is never a row: it only takes the focus away.
        for (int estilo : {0, 1, 2, 3})
            for (const char *controle : {"botao", "ferramenta", "marca", "opcao", "lista", "campo"})
                QTest::addRow("%d %s", estilo, controle) << estilo << QString(controle);
    }
    void focoVisivelEmTodoEstilo()
    {
        QFETCH(int, estilo);
        QFETCH(QString, controle);
        AplicarEstilo(estilo);
        QDialog janela;
        auto *l = new QVBoxLayout(&janela);
        auto *outro = new QLineEdit(&janela);
        auto *botao = new QPushButton("Confirmar", &janela);
        auto *ferramenta = new QToolButton(&janela);
        ferramenta->setText("Acesso");
        ferramenta->setFocusPolicy(Qt::StrongFocus);
        auto *lista = new QComboBox(&janela);
        lista->addItems({"Dinheiro", "Cartão"});
        // The controls are listed in the same order as nomes, which names them so that findChild
        // can reach the one given by the row.
        const QList<QWidget *> controles = {outro, botao, ferramenta, new QCheckBox("Recebido", &janela),
                                            new QRadioButton("Número", &janela), lista, new QLineEdit(&janela)};
        const QStringList nomes = {"outro", "botao", "ferramenta", "marca", "opcao", "lista", "campo"};
        for (int i = 0; i < controles.size(); ++i) {
            controles[i]->setObjectName(nomes[i]);
            l->addWidget(controles[i]);
        }
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QWidget *alvo = janela.findChild<QWidget *>(controle);
        // The first image is taken with focus on the other line edit and the second with focus on
        // the target. Both use OtherFocusReason, the reason when the program moves the focus, not
        // a tab or a click.
        outro->setFocus(Qt::OtherFocusReason);
        const QImage semFoco = alvo->grab().toImage();
        alvo->setFocus(Qt::OtherFocusReason);
        QVERIFY(alvo->hasFocus());
        const QImage comFoco = alvo->grab().toImage();
        QVERIFY(comFoco != semFoco);
    }
};

// A --filho process runs filho and returns before any test runs. Otherwise the test runs under a
// fixed 96 dpi.
int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--filho") == 0)
        return filho(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestStartup teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_startup.moc"

/*
 * Tests reading, writing and reporting the per-workstation INI files through LerIni, GravarIni,
 * ProblemaIni and IniFile, with each file kept in a private temporary folder that ZUV_HOME points
 * to. The tests cover case-insensitive names, sections and keys, and mixed Latin-1 and UTF-8 lines
 * rewritten as UTF-8. They also check that line breaks cannot inject keys, that unreadable files
 * are reported and kept, and that failed saves report the system's reason and leave the old file
 * in place. init resets ZUV_HOME and empties the folder before every test, so the order of the
 * tests does not matter.
 */
#include "ground/inifile.h"
#include "ground/zuverror.h"
#include "support/arquivosomenteleitura.h"
#include "support/discopequeno.h"
#include "support/flushrecusado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

class TestIniFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The trailing slash lets file names be appended directly; programFolderEndsWithSlash expects
    // ProgramFolder to return exactly this string.
    QString home() const { return m_dir.path() + QLatin1Char('/'); }
    // A file that cannot be opened reads as an empty array, so "absent" and "empty" compare alike
    // here.
    QByteArray readFile(const QString &name) const
    {
        QFile f(home() + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString &name, const QByteArray &data) const
    {
        QFile f(home() + name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

private slots:
    void initTestCase()
    {
        // The disks some tests mount go with this process.
        DiscoPequeno::isolarMontagens();
    }
    // Runs before every test; several tests point ZUV_HOME elsewhere, so it is set back to the
    // temporary folder each time.
    void init()
    {
        qputenv("ZUV_HOME", m_dir.path().toLocal8Bit());
        // Only plain files are listed, so links, folders and pipes made by a test must be removed
        // by that test itself, as unreadableFileIsToldAndKept does with its guard.
        for (const QString &f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(home() + f);
    }

    void programFolderEndsWithSlash()
    {
        QCOMPARE(ProgramFolder(), home());
    }

    // Three ways a value can be missing: no file, the section absent, or the key absent inside an
    // existing section.
    void missingReadsEmptyAndCreatesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("no section") << QByteArray("[Outra]\nChave=1\n");
        QTest::newRow("no key") << QByteArray("[Config]\nOutra=1\n");
    }
    void missingReadsEmptyAndCreatesNothing()
    {
        QFETCH(QByteArray, content);
        if (!content.isEmpty())
            writeFile("zuv.ini", content);
        QCOMPARE(LerIni("zuv", "Config", "Chave"), QString());
        // The file exists afterwards only if the row wrote it, so a read never creates an empty
        // INI.
        QCOMPARE(QFile::exists(home() + "zuv.ini"), !content.isEmpty());
    }

    // The base name is written in lower case: "Rede" produces rede.ini and no other file, while
    // section and key lookups also ignore case.
    void baseNameIgnoresCase()
    {
        GravarIni("Rede", "Config", "Database", "/dados/zuv.fdb");
        QCOMPARE(LerIni("rede", "config", "DATABASE"), QString("/dados/zuv.fdb"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"rede.ini"});
    }

    // An existing file whose name differs only in case is found for reading, and the later write
    // goes into that same file instead of creating rede.ini beside it.
    void findsFileCopiedWithCapitals()
    {
        writeFile("REDE.INI", "[Config]\r\nHostname=servidor\r\n");
        QCOMPARE(LerIni("rede", "Config", "Hostname"), QString("servidor"));
        GravarIni("Rede", "Config", "Hostname", "outro");
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"REDE.INI"});
    }

    // A Latin-1 file with CRLF endings reads correctly and, after any write, is stored as UTF-8.
    void latin1WithCrLfFromWindows()
    {
        writeFile("zuv.ini", QByteArray("[Config]\r\nTipoPedido=OR\xC7" "AMENTO\r\n; coment\xE1rio\r\n[Busca]\r\nhistorico-1=Jo\xE3o\r\n"));
        QCOMPARE(LerIni("zuv", "Config", "TipoPedido"), QString::fromUtf8("ORÇAMENTO"));
        QCOMPARE(LerIni("zuv", "Busca", "historico-1"), QString::fromUtf8("João"));
        GravarIni("zuv", "Busca", "historico-2", QString::fromUtf8("José"));
        // Rewritten as UTF-8, keeping comment, order and line ends.
        QCOMPARE(readFile("zuv.ini"),
                 QString::fromUtf8("[Config]\r\nTipoPedido=ORÇAMENTO\r\n; comentário\r\n[Busca]\r\nhistorico-1=João\r\nhistorico-2=José\r\n").toUtf8());
    }

    // Each line is read in its own encoding: one Latin-1 byte does not make the
    // UTF-8 lines around it misread, and a write stores every one of them right.
    void eachLineInItsOwnEncoding_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("depois");
        // One Latin-1 comment line sits between UTF-8 lines; the UTF-8 values must still read as
        // written, and the rewrite converts only the Latin-1 line.
        QTest::newRow("latin-1 comment among utf-8")
            << "zuv" << QByteArray("[Config]\n; configura\xE7\xE3o feita \xE0 m\xE3o\nFormatoRecibo=C\xC3\xB3pias\n"
                                   "[Busca]\nhistorico-1=Jos\xC3\xA9\nhistorico-2=n\xC2\xBA 5\n")
            << "Busca" << "historico-1" << QString::fromUtf8("José")
            << QString::fromUtf8("[Config]\n; configuração feita à mão\nFormatoRecibo=Cópias\n"
                                 "[Busca]\nhistorico-1=José\nhistorico-2=nº 5\nhistorico-3=novo\n");
        // The rede file has no [Busca] section, so the write appends a new one at the end, using
        // the file's CRLF ending for the added lines too.
        QTest::newRow("database path in utf-8, a latin-1 line elsewhere")
            << "rede" << QByteArray("[Config]\r\nDatabase=/dados/Lojas \xC3\x87\xC3\xA3o/zuv.fdb\r\n; c\xF3pia\r\n")
            << "Config" << "Database" << QString::fromUtf8("/dados/Lojas Ção/zuv.fdb")
            << QString::fromUtf8("[Config]\r\nDatabase=/dados/Lojas Ção/zuv.fdb\r\n; cópia\r\n[Busca]\r\nhistorico-3=novo\r\n");
        // Bytes in the 0x80 to 0x9F range are expected to read as the Windows code page characters
        // shown in the expected value, not as control codes.
        QTest::newRow("windows bytes 0x80 to 0x9F")
            << "zuv" << QByteArray("[Busca]\nhistorico-1=R\x80 10 \x96 \x93" "c\xF3pia\x94\n")
            << "Busca" << "historico-1" << QString::fromUtf8("R€ 10 – “cópia”")
            << QString::fromUtf8("[Busca]\nhistorico-1=R€ 10 – “cópia”\nhistorico-3=novo\n");
        // The expected rewrite has no byte order mark, so a leading BOM is dropped and does not
        // become part of the first section name.
        QTest::newRow("utf-8 with a byte order mark")
            << "zuv" << QByteArray("\xEF\xBB\xBF[Busca]\nhistorico-1=a\xC3\xA7\xC3\xA3o\n")
            << "Busca" << "historico-1" << QString::fromUtf8("ação")
            << QString::fromUtf8("[Busca]\nhistorico-1=ação\nhistorico-3=novo\n");
    }
    // Read, write an unrelated key in [Busca], compare the whole file, then read again to show the
    // value survives the rewrite into UTF-8.
    void eachLineInItsOwnEncoding()
    {
        QFETCH(QString, base);
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, secao);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QFETCH(QString, depois);
        writeFile(base + ".ini", conteudo);
        QCOMPARE(LerIni(base, secao, chave), valor);
        GravarIni(base, "Busca", "historico-3", "novo");
        QCOMPARE(readFile(base + ".ini"), depois.toUtf8());
        QCOMPARE(LerIni(base, secao, chave), valor);
    }

    // A file that is there but cannot be read is told, with its reason, and never
    // replaced: it would otherwise read as empty and its next write lose every setting.
    void unreadableFileIsToldAndKept_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("motivo");
        // A relative link named zuv.ini that points to zuv.ini resolves to itself.
        QTest::newRow("link to itself") << "laco" << "atalho";
        // The link target lies under a "disco" folder that is never created; %1 becomes the native
        // form of the home folder.
        QTest::newRow("link to a disk not mounted") << "pendente" << QString::fromUtf8("é um atalho (link) para %1disco/zuv.ini, que não foi encontrado");
        QTest::newRow("folder") << "pasta" << "pasta";
        QTest::newRow("pipe") << "fifo" << "não é um arquivo comum";
        // The file keeps only the owner's write permission, so opening it for reading should fail.
        QTest::newRow("no read permission") << "permissao" << "sem permissão de leitura";
    }
    void unreadableFileIsToldAndKept()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, motivo);
        const QString caminho = home() + "zuv.ini";
        if (tipo == "laco") {
            QVERIFY(QFile::link("zuv.ini", caminho));
        } else if (tipo == "pendente") {
            QVERIFY(QFile::link(home() + "disco/zuv.ini", caminho));
            motivo = motivo.arg(QDir::toNativeSeparators(home()));
        } else if (tipo == "pasta") {
            QVERIFY(QDir().mkpath(caminho));
        } else if (tipo == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
        } else {
            writeFile("zuv.ini", "[Config]\nCampoPesquisa=2\n");
            QVERIFY(QFile::setPermissions(caminho, QFileDevice::WriteOwner));
            if (QFile(caminho).open(QIODevice::ReadOnly))
                QSKIP("running as root: file permissions do not stop reads");
        }
        // init removes only plain files, so this guard removes what the row made: a real folder
        // recursively, and anything else, including a link to a folder, as a single entry.
        const auto limpar = qScopeGuard([&] {
            if (QFileInfo(caminho).isDir() && !QFileInfo(caminho).isSymLink())
                QDir(caminho).removeRecursively();
            else
                QFile::remove(caminho);
        });
        // The kind of entry before the calls is kept so it can be compared afterwards.
        QFileInfo antes(caminho);

        // The read gives an empty value, but ProblemaIni must name both the native path and the
        // row's reason, and a write must throw instead of replacing the entry.
        QCOMPARE(LerIni("zuv", "Config", "CampoPesquisa"), QString());
        const QString problema = ProblemaIni("zuv");
        QVERIFY2(problema.contains(QDir::toNativeSeparators(caminho)), qPrintable(problema));
        QVERIFY2(problema.contains(motivo), qPrintable(problema));
        QVERIFY(IniFile(caminho).existed());
        QVERIFY_THROWS_EXCEPTION(ZuvError, GravarIni("zuv", "Config", "CampoPesquisa", "1"));

        const QFileInfo depois(caminho);
        QCOMPARE(depois.isSymLink(), antes.isSymLink());
        QCOMPARE(depois.isDir(), antes.isDir());
        QCOMPARE(depois.isFile(), antes.isFile());
        // System is included so broken links and pipes are listed too; a single zuv.ini means no
        // temporary or replacement file was left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{"zuv.ini"});
        // Read permission is restored to prove the old content is still byte-for-byte intact.
        if (tipo == "permissao") {
            QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(readFile("zuv.ini"), QByteArray("[Config]\nCampoPesquisa=2\n"));
        }
    }

    // Commas, backslashes, '=' and an empty string must come back unchanged, with no quoting or
    // list splitting.
    void valuesArePlainStrings_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("comma") << "a,b,c";
        QTest::newRow("backslash") << "C:\\ZUV\\zuv.fdb";
        QTest::newRow("equals") << "x=y";
        QTest::newRow("empty") << "";
        QTest::newRow("accent") << QString::fromUtf8("DESCRIÇÃO");
    }
    void valuesArePlainStrings()
    {
        QFETCH(QString, value);
        GravarIni("zuv", "Config", "Valor", value);
        QCOMPARE(LerIni("zuv", "Config", "Valor"), value);
    }

    // A value never spans lines in the file: pasted text cannot add keys or sections.
    void lineBreaksStayInTheirValue_data()
    {
        // stored is the expected result after every line-break character in the value has been
        // replaced by one space.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("LF") << "Maria\n[Backup]\nDisco=1" << "Maria [Backup] Disco=1";
        // CR and LF each become a space, hence the two spaces in "a  [X]".
        QTest::newRow("CRLF") << "a\r\n[X]" << "a  [X]";
        QTest::newRow("CR alone") << "a\r[X]" << "a [X]";
        QTest::newRow("Unicode line and paragraph") << QString("a") + QChar(0x2028) + "[X]" + QChar(0x2029) + "b"
                                                    << "a [X] b";
        QTest::newRow("next line") << QString("a") + QChar(0x85) + "[X]" << "a [X]";
    }
    void lineBreaksStayInTheirValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        writeFile("zuv.ini", "[Backup]\nPasta=/copias/\n");
        GravarIni("zuv", "Busca", "historico-1", value);
        // Line breaks in the section and key names are also turned into spaces, so this write
        // creates "Busca Outra" / "chave Pasta" and cannot reach Backup/Pasta.
        GravarIni("zuv", "Busca\nOutra", "chave\nPasta", "/outra/");
        QCOMPARE(LerIni("zuv", "Busca", "historico-1"), stored);
        QCOMPARE(LerIni("zuv", "Backup", "Pasta"), QString("/copias/"));
        const IniFile ini(home() + "zuv.ini");
        QCOMPARE(ini.sections(), QStringList({"Backup", "Busca", "Busca Outra"}));
        QCOMPARE(ini.keys("Backup"), QStringList({"Pasta"}));
        // Six lines: [Backup], Pasta, [Busca], historico-1, [Busca Outra] and "chave Pasta", so no
        // value added a line of its own.
        QCOMPARE(readFile("zuv.ini").count('\n'), 6);
    }

    // Matching ignores case, but the file keeps the spelling it already had for the section and
    // the key.
    void keysAndSectionsIgnoreCase()
    {
        writeFile("zuv.ini", "[CONFIG]\nCampoPesquisa=2\n");
        GravarIni("zuv", "config", "campopesquisa", "3");
        QCOMPARE(readFile("zuv.ini"), QByteArray("[CONFIG]\nCampoPesquisa=3\n"));
    }

    // The new key goes after the last key of [A] and before the blank line, not at the end of the
    // file.
    void newKeyGoesIntoItsSection()
    {
        writeFile("zuv.ini", "[A]\nx=1\n\n[B]\ny=2\n");
        GravarIni("zuv", "A", "z", "3");
        QCOMPARE(readFile("zuv.ini"), QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\n"));
    }

    // The rede file holds network credentials, so after a write neither group nor others may read
    // it.
    void networkSettingsAreOwnerOnly()
    {
        GravarIni("rede", "Config", "Pass", "segredo");
        QCOMPARE(QFile::permissions(home() + "rede.ini") & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    // /proc takes no new files, so the save must throw ZuvError instead of failing silently.
    void writeFailureThrows()
    {
        qputenv("ZUV_HOME", "/proc/zuv-no-such-folder");
        QVERIFY_THROWS_EXCEPTION(ZuvError, GravarIni("zuv", "Config", "X", "1"));
    }

    // A save that fails tells why in the system's own terms, and leaves the file
    // as it was: on a full disk too, where the new text cannot be flushed.
    void failedSaveTellsItsReasonAndKeepsTheFile_data()
    {
        QTest::addColumn<QString>("como");
        // The expected reason; %1, where present, is filled in with the folder without its
        // trailing slash.
        QTest::addColumn<QString>("motivo");   // %1: the folder of the file
        QTest::newRow("read-only disk") << "somente leitura" << QString::fromUtf8("o disco ou a pasta só permite leitura");
        QTest::newRow("full disk") << "cheio" << QString::fromUtf8("não há espaço livre no disco");
        QTest::newRow("a link into a folder that takes no new file")
            << "proc" << QString::fromUtf8("a pasta /proc não permite criar arquivos");
        QTest::newRow("folder gone") << "sem pasta" << QString::fromUtf8("a pasta %1 não foi encontrada");
        // A network folder tells of its full disk only when the data is flushed.
        QTest::newRow("the disk refuses the flush") << "flush" << QString::fromUtf8("não há espaço livre no disco");
    }
    void failedSaveTellsItsReasonAndKeepsTheFile()
    {
        QFETCH(QString, como);
        QFETCH(QString, motivo);
        // The flush row runs only when ContinuarComFlushRecusavel allows it; otherwise the test
        // returns without checking anything.
        if (como == "flush" && !ContinuarComFlushRecusavel())
            return;
        std::unique_ptr<DiscoPequeno> disco;
        QString pasta = home();
        if (como == "cheio") {
            // The full-disk row uses a DiscoPequeno as home, and is skipped with its own message
            // when one cannot be made.
            disco = std::make_unique<DiscoPequeno>(64 * 1024);
            if (!disco->ok())
                QSKIP(qPrintable(disco->erro()));
            pasta = disco->pasta();
        } else if (como == "sem pasta") {
            // The home folder is pointed at a subfolder that is never created.
            pasta = home() + "sumiu/";
        }
        qputenv("ZUV_HOME", pasta.toLocal8Bit());
        const QString caminho = pasta + "zuv.ini";
        const QByteArray antes = "[Config]\nCampoPesquisa=2\n";
        // The file is a link to /proc/version, so saving means writing inside /proc; the expected
        // reason names /proc literally.
        if (como == "proc") {
            QVERIFY(QFile::link("/proc/version", caminho));
        } else if (como != "sem pasta") {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(antes), antes.size());
        }
        // Unbuffered 4096-byte blocks are written until one comes up short, which leaves no room
        // for the new text.
        if (como == "cheio") {
            QFile enche(pasta + "enche");
            QVERIFY(enche.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray bloco(4096, 'x');
            while (enche.write(bloco) == bloco.size()) {
            }
        }
        // The protection is held until after the checks and released before the file is removed.
        std::unique_ptr<ArquivoSomenteLeitura> protegido;
        if (como == "somente leitura") {
            protegido = std::make_unique<ArquivoSomenteLeitura>(caminho);
            if (!protegido->ok())
                QSKIP(qPrintable(protegido->erro()));
        }

        std::unique_ptr<FlushRecusado> recusado;
        if (como == "flush") {
            // Flushes of any file in the folder fail with ENOSPC; the object is released right
            // after the save so the checks that follow read normally.
            recusado = std::make_unique<FlushRecusado>(QStringList{pasta + "*"}, ENOSPC);
            QVERIFY(recusado->ok());
        }

        QString erro;
        try {
            GravarIni("zuv", "Config", "CampoPesquisa", "3");
        } catch (const ZuvError &e) {
            erro = e.message();
        }
        recusado.reset();
        // The message pairs the native path of the file with the reason, whose %1 becomes the
        // folder without its trailing slash.
        QCOMPARE(erro, QString::fromUtf8("Não foi possível gravar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(caminho), motivo.arg(QDir::toNativeSeparators(pasta.chopped(1)))));
        if (como == "proc") {
            QVERIFY(QFileInfo(caminho).isSymLink());
        } else if (como != "sem pasta") {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), antes);
            // Hidden files are listed too, so a leftover temporary would show; "enche" is expected
            // only in the full-disk row.
            QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList({"enche", "zuv.ini"}).mid(como == "cheio" ? 0 : 1));
        }
        protegido.reset();
        QFile::remove(caminho);
    }

    // The first save succeeds; then the folder becomes read and execute only, so no new file can
    // be created in it.
    void writeIsAtomic()
    {
        // A failed save leaves the old file whole: the new content goes to a temporary first.
        GravarIni("zuv", "Config", "A", "1");
        // Without write permission on the folder the temporary cannot be made, and the second save
        // must fail.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(m_dir.path()).isWritable()) {   // root ignores the folder's mode
            // Write permission is restored before skipping, so the temporary folder can still be
            // removed.
            QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("running as root: folder permissions are not enforced");
        }
        QVERIFY_THROWS_EXCEPTION(ZuvError, GravarIni("zuv", "Config", "A", "2"));
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // After the failed save the old value is still read back whole.
        QCOMPARE(LerIni("zuv", "Config", "A"), QString("1"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"

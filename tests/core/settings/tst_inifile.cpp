#include "ground/inifile.h"
#include "ground/zuverror.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString home() const { return m_dir.path() + QLatin1Char('/'); }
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
    void init()
    {
        qputenv("ZUV_HOME", m_dir.path().toLocal8Bit());
        for (const QString &f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(home() + f);
    }

    void programFolderEndsWithSlash()
    {
        QCOMPARE(ProgramFolder(), home());
    }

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
        QCOMPARE(QFile::exists(home() + "zuv.ini"), !content.isEmpty());
    }

    void baseNameIgnoresCase()
    {
        GravarIni("Rede", "Config", "Database", "/dados/zuv.fdb");
        QCOMPARE(LerIni("rede", "config", "DATABASE"), QString("/dados/zuv.fdb"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"rede.ini"});
    }

    void findsFileCopiedWithCapitals()
    {
        writeFile("REDE.INI", "[Config]\r\nHostname=servidor\r\n");
        QCOMPARE(LerIni("rede", "Config", "Hostname"), QString("servidor"));
        GravarIni("Rede", "Config", "Hostname", "outro");
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"REDE.INI"});
    }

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
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("LF") << "Maria\n[Backup]\nDisco=1" << "Maria [Backup] Disco=1";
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
        GravarIni("zuv", "Busca\nOutra", "chave\nPasta", "/outra/");
        QCOMPARE(LerIni("zuv", "Busca", "historico-1"), stored);
        QCOMPARE(LerIni("zuv", "Backup", "Pasta"), QString("/copias/"));
        const IniFile ini(home() + "zuv.ini");
        QCOMPARE(ini.sections(), QStringList({"Backup", "Busca", "Busca Outra"}));
        QCOMPARE(ini.keys("Backup"), QStringList({"Pasta"}));
        QCOMPARE(readFile("zuv.ini").count('\n'), 6);
    }

    void keysAndSectionsIgnoreCase()
    {
        writeFile("zuv.ini", "[CONFIG]\nCampoPesquisa=2\n");
        GravarIni("zuv", "config", "campopesquisa", "3");
        QCOMPARE(readFile("zuv.ini"), QByteArray("[CONFIG]\nCampoPesquisa=3\n"));
    }

    void newKeyGoesIntoItsSection()
    {
        writeFile("zuv.ini", "[A]\nx=1\n\n[B]\ny=2\n");
        GravarIni("zuv", "A", "z", "3");
        QCOMPARE(readFile("zuv.ini"), QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\n"));
    }

    void networkSettingsAreOwnerOnly()
    {
        GravarIni("rede", "Config", "Pass", "segredo");
        QCOMPARE(QFile::permissions(home() + "rede.ini") & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void writeFailureThrows()
    {
        qputenv("ZUV_HOME", "/proc/zuv-no-such-folder");
        QVERIFY_THROWS_EXCEPTION(ZuvError, GravarIni("zuv", "Config", "X", "1"));
    }

    void writeIsAtomic()
    {
        // A failed save leaves the old file whole: the new content goes to a temporary first.
        GravarIni("zuv", "Config", "A", "1");
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(m_dir.path()).isWritable()) {   // root ignores the folder's mode
            QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("running as root: folder permissions are not enforced");
        }
        QVERIFY_THROWS_EXCEPTION(ZuvError, GravarIni("zuv", "Config", "A", "2"));
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(LerIni("zuv", "Config", "A"), QString("1"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"

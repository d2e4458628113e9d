/*
 * Tests the first-run setup, the reading of the stored style option and the applying of a style,
 * with ZUV_HOME pointed at one temporary directory shared by every test.
 */
#include "core/settings/inifile.h"
#include "core/shell/startup.h"
#include "core/shell/styles.h"
#include "support/fakeprompt.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        // Before each test and each data row, the home variable points at the temporary directory
        // and rede.ini is removed, so the first-run check finds no configuration.
        qputenv("ZUV_HOME", m_dir.path().toLocal8Bit());
        QFile::remove(m_dir.path() + "/rede.ini");
    }

    void firstRunWritesSingleMachineDefaultsOnce()
    {
        FakePrompt prompt;
        // The first call returns true, shows exactly one warning and writes rede.ini; the second
        // call at the end returns false, shows nothing more and leaves the file's modification
        // time unchanged.
        QVERIFY(PrepararPrimeiraExecucao());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QVERIFY(prompt.lastText().startsWith(QString::fromUtf8("INSTALAÇÃO DO ZUV\r\r")));
        QVERIFY(prompt.lastText().endsWith(QString::fromUtf8("\r\rAcesse o menu Ajuda e confira o\rMANUAL DO PROGRAMA!")));
        QVERIFY(prompt.lastText().contains("/atendimento"));

        QFile f(m_dir.path() + "/rede.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte, so key order, newlines and the empty Hostname all matter; the
        // database path sits inside the home directory.
        const QByteArray expected = "[ServerEngine]\nTipoConfig=mono\n[Config]\nDatabase=" + (m_dir.path() + "/zuv.fdb").toUtf8() + "\nHostname=\n";
        QCOMPARE(f.readAll(), expected);
        f.close();

        const QDateTime written = QFileInfo(f).lastModified();
        QVERIFY(!PrepararPrimeiraExecucao());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(QFileInfo(f).lastModified(), written);
    }

    void styleOption_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("name");
        // Options 1 to 3 map to a style name; 0, the out-of-range 9, non-numeric text and a row
        // that writes no value all read as option 0 with an empty name.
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
        if (!value.isNull())
            GravarIni("rede", "Estilo", "Opcao", value);
        QCOMPARE(OpcaoEstilo(), option);
        QCOMPARE(QString::fromLatin1(NomeEstilo(option)), name);
    }

    void styleChangesThePalette()
    {
        const QColor before = QApplication::palette().color(QPalette::Highlight);
        // Option 2 switches the application to the Fusion style, and its palette gives a different
        // Highlight colour.
        AplicarEstilo(2);
        QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
        QVERIFY(QApplication::palette().color(QPalette::Highlight) != before);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

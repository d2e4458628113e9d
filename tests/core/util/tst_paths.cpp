/*
 * Checks the path helpers: the program folder, which the ZUV_HOME variable overrides, adding a
 * final slash, and file sizes, including the ZuvError for a missing file or a folder.
 */
#include "core/util/paths.h"
#include "ground/zuverror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void programFolder()
    {
        // Cleared first so the caller's environment cannot hide the application-folder case, and
        // cleared again at the end so later slots see no override.
        qunsetenv("ZUV_HOME");
        const QString pasta = PastaPrograma();
        QVERIFY(pasta.endsWith('/'));
        QCOMPARE(pasta, QCoreApplication::applicationDirPath() + '/');

        QTemporaryDir tmp;
        qputenv("ZUV_HOME", tmp.path().toUtf8());
        QCOMPARE(PastaPrograma(), tmp.path() + '/');
        qunsetenv("ZUV_HOME");
    }

    void finalSlash_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("without") << "/home/loja" << "/home/loja/";
        QTest::newRow("already") << "/home/loja/" << "/home/loja/";
        QTest::newRow("root") << "/" << "/";
        // An empty folder becomes the root slash, not an empty string.
        QTest::newRow("empty") << "" << "/";
        QTest::newRow("relative") << "dados" << "dados/";
    }
    void finalSlash()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, esperado);
        QCOMPARE(IncluirBarraFinal(pasta), esperado);
    }

    void fileSize()
    {
        QTemporaryDir tmp;
        const QString nome = tmp.filePath("foto.jpg");
        QFile f(nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(70001, 'x'));
        f.close();
        QCOMPARE(TamanhoArquivo(nome), qint64(70001));

        const QString vazio = tmp.filePath("vazio.txt");
        QFile v(vazio);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.close();
        QCOMPARE(TamanhoArquivo(vazio), qint64(0));
    }

    void fileSizeFailures()
    {
        QTemporaryDir tmp;
        QVERIFY_THROWS_EXCEPTION(ZuvError, TamanhoArquivo(tmp.filePath("nao-existe.jpg")));
        // A folder is refused like a missing file, and the error message must contain the file
        // name.
        QVERIFY_THROWS_EXCEPTION(ZuvError, TamanhoArquivo(tmp.path()));
        try {
            TamanhoArquivo(tmp.filePath("nao-existe.jpg"));
        } catch (const ZuvError &e) {
            QVERIFY2(e.message().contains("nao-existe.jpg"), qPrintable(e.message()));
        }
    }
};

// The GUILESS main creates a QCoreApplication, which applicationDirPath needs.
QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"

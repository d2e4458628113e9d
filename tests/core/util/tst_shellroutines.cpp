/*
 * Checks the shell routines: message boxes with custom button captions, shown through FakePrompt
 * instead of a real dialog; the detection and refusal of executable files; the folder chooser; and
 * screen capture to the clipboard. Dialog slots queue a step with onDialog before calling
 * SelecionarPasta, so the step acts on the open dialog. QTEST_MAIN builds a QApplication, which
 * widgets, dialogs and the clipboard need.
 */
#include "ground/shellroutines.h"
#include "support/fakeprompt.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestShellRoutines : public QObject
{
    Q_OBJECT

    static QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
    {
        // Returns the path even when the file could not be opened.
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        return path;
    }

    // Runs `step` on the file dialog once it is shown.
    static void onDialog(std::function<void(QFileDialog *)> step)
    {
        // A zero-delay timer fires only when events are next processed, which is after
        // SelecionarPasta has shown its dialog. The active modal widget is tried first, then the
        // top-level widgets are searched. A failed QVERIFY here leaves only the lambda, so step is
        // skipped.
        QTimer::singleShot(0, [step] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if ((d = qobject_cast<QFileDialog *>(w)))
                        break;
            }
            QVERIFY(d);
            step(d);
        });
    }

private slots:
    // Captions go to the chosen buttons in the button set's order, not the listed order: Retry |
    // Ok gives &Ok to Ok and &Ajuda to Retry. Extra captions are ignored, and buttons left without
    // one keep their standard pt-BR caption, such as Repetir.
    void captions_data()
    {
        QTest::addColumn<int>("botoes");
        QTest::addColumn<QStringList>("legendas");
        QTest::addColumn<QStringList>("mostradas");
        QTest::newRow("closing question")
            << int(Prompt::Yes | Prompt::Cancel | Prompt::Retry)
            << QStringList{"&Sim", "&Cancelar", "&Backup"}
            << QStringList{"&Sim", "&Cancelar", "&Backup"};
        QTest::newRow("third keeps its standard caption")
            << int(Prompt::Yes | Prompt::Cancel | Prompt::Retry) << QStringList{"&Sim", "&Cancelar"}
            << QStringList{"&Sim", "&Cancelar", "Repetir"};
        QTest::newRow("set order, not list order")
            << int(Prompt::Retry | Prompt::Ok) << QStringList{"&Ok", "&Ajuda"}
            << QStringList{"&Ok", "&Ajuda"};
        QTest::newRow("extra captions ignored")
            << int(Prompt::Ok | Prompt::Cancel) << QStringList{"+ &Ajuda", "&Cancelar", "sobra"}
            << QStringList{"+ &Ajuda", "&Cancelar"};
        QTest::newRow("no captions") << int(Prompt::Yes | Prompt::No) << QStringList{}
                                     << QStringList{"Sim", "Não"};
    }
    void captions()
    {
        QFETCH(int, botoes);
        QFETCH(QStringList, legendas);
        QFETCH(QStringList, mostradas);
        // The scripted answer makes the result Cancel whatever the captions, so this slot checks
        // only what was shown.
        FakePrompt prompt;
        prompt.answers << Prompt::Cancel;
        const Prompt::Button r = MensagemComBotoes("Confirma?\rSim ou não", Prompt::Kind::Warning,
                                                   Prompt::Buttons(botoes), legendas);
        QCOMPARE(r, Prompt::Cancel);
        QCOMPARE(prompt.shown.size(), 1);
        // The text must pass through unchanged, including its carriage-return line break.
        QCOMPARE(prompt.lastText(), QString("Confirma?\rSim ou não"));
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QCOMPARE(Prompt::captionsFor(prompt.shown.first()), mostradas);
    }

    void answerIsThePressedButton()
    {
        FakePrompt prompt;
        prompt.answers << Prompt::Retry;
        QCOMPARE(MensagemComBotoes("x", Prompt::Kind::Question,
                                   Prompt::Yes | Prompt::Cancel | Prompt::Retry,
                                   {"&Sim", "&Cancelar", "&Backup"}),
                 Prompt::Retry);
        QCOMPARE(prompt.unscripted, 0);
    }

    // Detection goes by suffix, in any letter case, and by content: a shebang marks a file that
    // has no suffix. Documents, lists and pictures are not refused.
    void executables_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("recusado");
        QTest::newRow("pdf") << "orcamento_12.pdf" << QByteArray("%PDF-1.4\n") << false;
        QTest::newRow("csv") << "lista.CSV" << QByteArray("a;b\n1;2\n") << false;
        QTest::newRow("picture") << "arte.png" << QByteArray("\x89PNG\r\n\x1a\n", 8) << false;
        QTest::newRow("shell script") << "limpar.sh" << QByteArray("echo\n") << true;
        QTest::newRow("script without suffix") << "rodar" << QByteArray("#!/bin/sh\necho\n") << true;
        QTest::newRow("launcher") << "atalho.desktop"
                                  << QByteArray("[Desktop Entry]\nType=Application\nExec=true\n") << true;
        QTest::newRow("windows program, capitals") << "SETUP.EXE" << QByteArray("MZ") << true;
        QTest::newRow("java archive") << "app.jar" << QByteArray("PK\x03\x04", 4) << true;
    }
    void executables()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, recusado);
        QTemporaryDir dir;
        const QString path = write(dir, nome, conteudo);
        QCOMPARE(ArquivoExecutavel(path), recusado);
        if (recusado)
            QVERIFY(!ExecutarPrograma(path));
    }

    // A copy of a real binary, with no suffix, must still be recognised and refused.
    void binaryProgramRefused()
    {
        QTemporaryDir dir;
        const QString copia = dir.filePath("programa");
        QVERIFY(QFile::copy(QStringLiteral("/bin/true"), copia));
        QVERIFY(ArquivoExecutavel(copia));
        QVERIFY(!ExecutarPrograma(copia));
        QVERIFY(!ArquivoExecutavel(dir.path())); // folders open in the file manager
    }

    void missingFileNotOpened()
    {
        QVERIFY(!ExecutarPrograma(QString()));
        QVERIFY(!ExecutarPrograma(QStringLiteral("/nao/existe/arquivo.pdf")));
    }

    // Rejecting the dialog must give an empty string, not the initial folder.
    void folderBrowserCancel()
    {
        QTemporaryDir dir;
        onDialog([](QFileDialog *d) { d->reject(); });
        QCOMPARE(SelecionarPasta("Pasta do backup", dir.path(), true), QString());
    }

    // Accepting without choosing returns the initial folder, which shows the dialog opened there.
    // With the third argument false, the new-folder button must exist but be hidden; if it is not
    // found, the flag stays false and the slot fails.
    void folderBrowserStartsOnInitialFolder()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("backups"));
        const QString inicial = dir.filePath("backups");
        bool botaoOculto = false;
        QString titulo;
        onDialog([&](QFileDialog *d) {
            titulo = d->windowTitle();
            auto *novo = d->findChild<QToolButton *>(QStringLiteral("newFolderButton"));
            botaoOculto = novo && !novo->isVisible();
            QMetaObject::invokeMethod(d, "accept");
        });
        QCOMPARE(SelecionarPasta("Pasta do backup", inicial, false), inicial);
        QCOMPARE(titulo, QString("Pasta do backup"));
        QVERIFY(botaoOculto);
    }

    // With the third argument true, the same button must be visible.
    void folderBrowserAllowsNewFolder()
    {
        QTemporaryDir dir;
        bool botaoVisivel = false;
        onDialog([&](QFileDialog *d) {
            auto *novo = d->findChild<QToolButton *>(QStringLiteral("newFolderButton"));
            botaoVisivel = novo && novo->isVisible();
            QMetaObject::invokeMethod(d, "accept");
        });
        QCOMPARE(SelecionarPasta("Pasta", dir.path(), true), dir.path());
        QVERIFY(botaoVisivel);
    }

    // The window is shown, activated and exposed so the screen holds something. The clipboard is
    // cleared first, so a pixmap afterwards can only come from CapturarTela.
    void screenCapture()
    {
        QWidget janela;
        janela.resize(200, 100);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QGuiApplication::clipboard()->clear();
        QVERIFY(CapturarTela());
        QVERIFY(!QGuiApplication::clipboard()->pixmap().isNull());
    }
};

QTEST_MAIN(TestShellRoutines)
#include "tst_shellroutines.moc"

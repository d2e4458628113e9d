/*
 * Tests Prompt, the message-box front end: titles, icons, text handling, captions, default buttons
 * and answers, plus the FakePrompt replacement. answerNextBox must be called before the Prompt
 * call. Its zero timer only fires once that call runs the modal box's event loop, and it then
 * records what the box shows into a Seen and presses a button by caption, or Esc. buttonOrder and
 * fakeRecordsAndRestores run without a visible box.
 */
#include "ground/prompt.h"
#include "support/fakeprompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Filled by answerNextBox. defaultCaption stays empty when the box has no default button.
struct Seen
{
    QString title;
    QString text;
    QStringList captions;
    QString defaultCaption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
};

// When the next box shows, notes what it shows, then presses the button with
// `press` as its caption, or Esc when `press` is empty.
void answerNextBox(Seen &seen, const QString &press)
{
    // seen is captured by reference, so it must outlive the box; press is copied.
    QTimer::singleShot(0, [&seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        for (QAbstractButton *b : box->buttons())
            seen.captions.append(b->text());
        if (auto *d = box->defaultButton())
            seen.defaultCaption = d->text();
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == press) {
                b->click();
                return;
            }
        box->close(); // never leave the test waiting on the box
        QFAIL(qPrintable("no button " + press));
    });
}

} // namespace

class TestPrompt : public QObject
{
    Q_OBJECT

private slots:
    void information()
    {
        Seen seen;
        answerNextBox(seen, "OK");
        // A carriage return in the text is shown as a newline.
        Prompt::information("Backup concluído!\rArquivo: x.zip");
        QCOMPARE(seen.text, QString("Backup concluído!\nArquivo: x.zip"));
        QCOMPARE(seen.title, QString("Informação"));
        QCOMPARE(seen.captions, QStringList{"OK"});
        QCOMPARE(seen.icon, QMessageBox::Information);
    }

    // Each Kind maps to a fixed title and icon; Error uses the Critical icon.
    void kindsAndTitles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << int(Prompt::Kind::Warning) << "Aviso" << int(QMessageBox::Warning);
        QTest::newRow("error") << int(Prompt::Kind::Error) << "Erro" << int(QMessageBox::Critical);
        QTest::newRow("question") << int(Prompt::Kind::Question) << "Confirmação" << int(QMessageBox::Question);
    }
    void kindsAndTitles()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, icon);
        Seen seen;
        answerNextBox(seen, "OK");
        // ask returns the button that was pressed.
        QCOMPARE(Prompt::ask(Prompt::Kind(kind), "x", Prompt::Ok), Prompt::Ok);
        QCOMPARE(seen.title, title);
        QCOMPARE(int(seen.icon), icon);
    }

    void ownTitleAndPlainText()
    {
        Seen seen;
        answerNextBox(seen, "OK");
        // The second argument replaces the default title. The text is plain, so markup shows
        // literally, and "\r\r" becomes a blank line.
        Prompt::error("<b>Ana</b> & Cia\r\rfim", "TAMANHO INCORRETO");
        QCOMPARE(seen.title, QString("TAMANHO INCORRETO"));
        QCOMPARE(seen.text, QString("<b>Ana</b> & Cia\n\nfim"));
        QCOMPARE(seen.format, Qt::PlainText);
    }

    void question_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << "Sim" << true;
        QTest::newRow("no") << "Não" << false;
        // Esc counts as a "no" answer.
        QTest::newRow("escape is no") << "" << false;
    }
    void question()
    {
        QFETCH(QString, press);
        QFETCH(bool, answer);
        Seen seen;
        answerNextBox(seen, press);
        QCOMPARE(Prompt::question("Deseja continuar?"), answer);
        QCOMPARE(seen.captions.size(), 2);
        QVERIFY(seen.captions.contains("Sim") && seen.captions.contains("Não"));
        QCOMPARE(seen.defaultCaption, QString("Sim"));
    }

    void questionDefaultNo()
    {
        Seen seen;
        answerNextBox(seen, "Sim");
        // The third argument makes Não the default; pressing Sim still returns true.
        QVERIFY(Prompt::question("Apagar?", QString(), Prompt::No));
        QCOMPARE(seen.defaultCaption, QString("Não"));
    }

    void yesNoCancel_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << "Sim" << int(Prompt::Yes);
        QTest::newRow("no") << "Não" << int(Prompt::No);
        QTest::newRow("cancel") << "Cancelar" << int(Prompt::Cancel);
        // Esc maps to Cancel.
        QTest::newRow("escape is cancel") << "" << int(Prompt::Cancel);
    }
    void yesNoCancel()
    {
        QFETCH(QString, press);
        QFETCH(int, answer);
        Seen seen;
        answerNextBox(seen, press);
        QCOMPARE(int(Prompt::questionYesNoCancel("Salvar?")), answer);
    }

    void customCaptions()
    {
        Seen seen;
        answerNextBox(seen, "&Backup");
        // Captions replace the standard ones in buttonList order: Yes, Cancel, Retry. Pressing
        // "&Backup" therefore returns Retry, and Yes ("&Sim") is the default.
        const Prompt::Button r = Prompt::ask(Prompt::Kind::Warning, "Confirma o encerramento?",
                                             Prompt::Yes | Prompt::Cancel | Prompt::Retry,
                                             {"&Sim", "&Cancelar", "&Backup"});
        QCOMPARE(r, Prompt::Retry);
        QCOMPARE(seen.captions.size(), 3);
        for (const QString c : {"&Sim", "&Cancelar", "&Backup"})
            QVERIFY2(seen.captions.contains(c), qPrintable(c));
        QCOMPARE(seen.defaultCaption, QString("&Sim"));
    }

    void partialCaptions()
    {
        Seen seen;
        answerNextBox(seen, "Repetir");
        // With fewer captions than buttons, Retry keeps its standard caption "Repetir".
        QCOMPARE(Prompt::ask(Prompt::Kind::Warning, "x", Prompt::Yes | Prompt::Cancel | Prompt::Retry,
                             {"&Sim", "&Cancelar"}),
                 Prompt::Retry);
        QVERIFY(seen.captions.contains("Repetir"));
    }

    void noButtonsMeansOk()
    {
        Seen seen;
        answerNextBox(seen, "");
        // NoButton yields a single OK button, and Esc then answers Ok.
        QCOMPARE(Prompt::ask(Prompt::Kind::Information, "x", Prompt::NoButton), Prompt::Ok);
        QCOMPARE(seen.captions, QStringList{"OK"});
    }

    void buttonOrder()
    {
        // The returned order is fixed, regardless of the order the flags were combined in.
        const QList<Prompt::Button> ordem = Prompt::buttonList(
            Prompt::Close | Prompt::Retry | Prompt::Yes | Prompt::Ok | Prompt::Cancel | Prompt::No);
        QCOMPARE(ordem, (QList<Prompt::Button>{Prompt::Yes, Prompt::No, Prompt::Ok, Prompt::Cancel,
                                               Prompt::Retry, Prompt::Close}));
    }

    void fakeRecordsAndRestores()
    {
        Prompt *antes = &Prompt::instance();
        {
            FakePrompt fake;
            QCOMPARE(&Prompt::instance(), static_cast<Prompt *>(&fake));
            fake.answers << Prompt::No << Prompt::Yes;
            QVERIFY(!Prompt::question("Primeira?\rlinha"));
            QVERIFY(Prompt::question("Segunda?"));
            Prompt::warning("Aviso");
            // Texts are recorded raw, with "\r" unconverted. The warning came after both scripted
            // answers were used, so one call is unscripted.
            QCOMPARE(fake.texts(), (QStringList{"Primeira?\rlinha", "Segunda?", "Aviso"}));
            QCOMPARE(fake.unscripted, 1);
            // Out of script: the default button answers.
            QCOMPARE(Prompt::ask(Prompt::Kind::Question, "x", Prompt::No | Prompt::Cancel), Prompt::No);
            QCOMPARE(fake.unscripted, 2);
        }
        QCOMPARE(&Prompt::instance(), antes);
    }
};

QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"

/*
 * Checks the Enter behaviour that MudarCampoComEnter gives a dialog. The test dialog has two line
 * edits, a default and a plain push button, a tool button and a check box, and records each click
 * by button text. Each case focuses one control, sends Return or keypad Enter, and then compares
 * the clicks recorded, the control focused afterwards and whether the dialog is still open.
 */
#include "platform/keyfilters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Enter on the control that has the focus: a button is pressed, a field moves on.
class TestTeclado : public QObject
{
    Q_OBJECT

    // A dialog as the windows build theirs: buttons without auto-default, one
    // default button, fields that move on with Enter.
    struct Janela : QDialog
    {
        QLineEdit *campo = new QLineEdit(this);
        QLineEdit *outro = new QLineEdit(this);
        QPushButton *padrao = new QPushButton("Confirmar", this);
        QPushButton *botao = new QPushButton("Cancelar", this);
        QToolButton *ferramenta = new QToolButton(this);
        QCheckBox *marca = new QCheckBox("Recebido", this);
        // Texts of the buttons clicked, in click order.
        QStringList pressionados;

        Janela()
        {
            auto *l = new QVBoxLayout(this);
            for (QWidget *w : std::initializer_list<QWidget *>{campo, outro, padrao, botao, ferramenta, marca})
                l->addWidget(w);
            // Confirmar is the dialog's default button, and neither push button becomes default
            // when focused.
            padrao->setDefault(true);
            for (QPushButton *b : {padrao, botao})
                b->setAutoDefault(false);
            // Object names let test rows find each control with findChild.
            campo->setObjectName("campo");
            outro->setObjectName("outro");
            padrao->setObjectName("padrao");
            botao->setObjectName("botao");
            ferramenta->setObjectName("ferramenta");
            ferramenta->setText("...");
            // The tool button accepts focus, so a row can give it Enter.
            ferramenta->setFocusPolicy(Qt::StrongFocus);
            for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{padrao, botao, ferramenta})
                connect(b, &QAbstractButton::clicked, this, [this, b] { pressionados << b->text(); });
            // Applied after every control exists; the slots below check the Enter handling it
            // installs.
            MudarCampoComEnter(this);
        }
    };

private slots:
    // Each row gives the focused control, the key, the buttons expected to be pressed and the
    // control focused afterwards.
    void enterNoControleComFoco_data()
    {
        QTest::addColumn<QString>("foco");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QStringList>("pressionados");
        QTest::addColumn<QString>("focoDepois");
        QTest::newRow("botão") << "botao" << int(Qt::Key_Return) << QStringList{"Cancelar"} << "botao";
        QTest::newRow("botão, Enter do teclado numérico") << "botao" << int(Qt::Key_Enter) << QStringList{"Cancelar"}
                                                          << "botao";
        QTest::newRow("botão padrão") << "padrao" << int(Qt::Key_Return) << QStringList{"Confirmar"} << "padrao";
        QTest::newRow("botão de ferramenta") << "ferramenta" << int(Qt::Key_Return) << QStringList{"..."} << "ferramenta";
        // A field moves on and presses nothing, not even the default button.
        QTest::newRow("campo") << "campo" << int(Qt::Key_Return) << QStringList() << "outro";
    }
    void enterNoControleComFoco()
    {
        QFETCH(QString, foco);
        QFETCH(int, tecla);
        QFETCH(QStringList, pressionados);
        QFETCH(QString, focoDepois);
        Janela j;
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QWidget *alvo = j.findChild<QWidget *>(foco);
        alvo->setFocus(Qt::OtherFocusReason);
        // Keypad Enter arrives as Key_Enter with KeypadModifier.
        QTest::keyClick(alvo, Qt::Key(tecla), tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(j.pressionados, pressionados);
        QCOMPARE(QApplication::focusWidget()->objectName(), focoDepois);
        // Enter must not close the dialog, not even through its default button.
        QVERIFY(j.isVisible());
    }

    // Held down, Enter presses once; a check box is not ticked by it.
    void repeticaoECaixaDeMarcar()
    {
        Janela j;
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.botao->setFocus();
        QTest::keyClick(j.botao, Qt::Key_Return);
        QTest::keyPress(j.botao, Qt::Key_Return, Qt::NoModifier);
        // An auto-repeat press, as sent while the key is held; it must not press the button again.
        QKeyEvent repetida(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
        QApplication::sendEvent(j.botao, &repetida);
        QTest::keyRelease(j.botao, Qt::Key_Return, Qt::NoModifier);
        // One press comes from keyClick and one from the held key; the repeated event adds none.
        QCOMPARE(j.pressionados, (QStringList{"Cancelar", "Cancelar"}));
        j.marca->setFocus();
        QTest::keyClick(j.marca, Qt::Key_Return);
        QVERIFY(!j.marca->isChecked());
    }
};

QTEST_MAIN(TestTeclado)
#include "tst_teclado.moc"

#pragma once
// Typing as a user does: Tab out of a control, then type where the focus went.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

struct Digitado
{
    QWidget *foco = nullptr;   // the control the Tab reached
    QString texto;             // what that edit holds afterwards (empty when not an edit)
};

inline Digitado DigitarAposTab(QWidget *de, const QString &texto)
{
    de->setFocus();
    QTest::keyClick(de, Qt::Key_Tab);
    Digitado d;
    d.foco = QApplication::focusWidget();
    if (d.foco)
        QTest::keyClicks(d.foco, texto);
    if (auto *e = qobject_cast<QLineEdit *>(d.foco))
        d.texto = e->text();
    return d;
}

#pragma once
// Checks that apply to any window: captions a language file cannot reach, and
// where Tab goes.

#include "ground/translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace Telas {

namespace detalhe {

inline bool foraDoAlcance(const QWidget *w, const QWidget *form)
{
    // Frames and nested windows keep their own texts.
    for (const QObject *o = w->parent(); o && o != form; o = o->parent()) {
        if (EhFrame(o))
            return true;
        if (o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow())
            return true;
    }
    return false;
}

inline bool nomeProprio(const QObject *o)
{
    return !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"));
}

inline bool ehPaginaDeAba(const QWidget *w)
{
    const QWidget *pilha = w->parentWidget();
    if (!qobject_cast<const QStackedWidget *>(pilha))
        return false;
    const auto *abas = qobject_cast<const QTabWidget *>(pilha->parentWidget());
    return abas && abas->indexOf(const_cast<QWidget *>(w)) >= 0;
}

} // namespace detalhe

// The texts of the window's captions that no key of a language file reaches:
// labels with no name of their own that name no named control as buddy, buttons,
// check boxes and group boxes without a name (radio buttons of a named group are
// its items), and tab pages without a name.
inline QStringList LegendasInalcancaveis(QWidget *form)
{
    using namespace detalhe;
    QStringList soltas;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (foraDoAlcance(w, form) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text().isEmpty() || (l->pixmap().isNull() == false))
                continue;
            if (!nomeProprio(l) && !(l->buddy() && nomeProprio(l->buddy())))
                soltas << l->text();
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            const bool item = qobject_cast<QGroupBox *>(r->parent()) && nomeProprio(r->parent());
            if (!r->text().isEmpty() && !nomeProprio(r) && !item)
                soltas << r->text();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // A tab bar's scroll arrows and a combo's own buttons are Qt's.
            if (!b->text().isEmpty() && !nomeProprio(b) && !qobject_cast<QTabBar *>(b->parent()))
                soltas << b->text();
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (!g->title().isEmpty() && !nomeProprio(g))
                soltas << g->title();
        }
        if (ehPaginaDeAba(w) && !nomeProprio(w)) {
            auto *abas = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
            soltas << abas->tabText(abas->indexOf(w));
        }
    }
    return soltas;
}

// The names (class names for unnamed ones) of the next `n` controls Tab reaches
// from `de`, skipping what is hidden, disabled or takes no Tab focus, and, as
// Tab does, what hands its focus to a proxy (a tab widget, a combo's or spin
// box's own line edit).
inline QStringList CadeiaTab(QWidget *de, int n)
{
    QStringList cadeia;
    QWidget *w = de;
    for (int i = 0; i < n; ++i) {
        w = w->nextInFocusChain();
        while (w != de && (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()))
            w = w->nextInFocusChain();
        if (w == de)
            break;
        cadeia << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return cadeia;
}

// What an edit, a memo or a combo shows; empty for other controls.
inline QString TextoDe(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(w))
        return m->toPlainText();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return QString();
}

// Typing as a user does: one real Tab out of `de`, then the text typed where
// the focus went.
struct Digitado
{
    QWidget *foco = nullptr; // the control the Tab reached
    QString texto;           // what it shows afterwards (see TextoDe)
};

inline Digitado DigitarAposTab(QWidget *de, const QString &texto)
{
    de->setFocus();
    QTest::keyClick(de, Qt::Key_Tab);
    Digitado d;
    d.foco = QApplication::focusWidget();
    if (d.foco) {
        QTest::keyClicks(d.foco, texto);
        d.texto = TextoDe(d.foco);
    }
    return d;
}

// The Tab chain from `inicio`; with `digitado`, one real Tab and the typing must
// land in the first of `seguintes`, which then shows `esperado` (empty: what was typed).
inline void ConferirTab(QWidget *inicio, const QStringList &seguintes, const QString &digitado = QString(),
                        const QString &esperado = QString())
{
    QVERIFY(inicio);
    QCOMPARE(CadeiaTab(inicio, seguintes.size()), seguintes);
    if (digitado.isEmpty())
        return;
    const Digitado d = DigitarAposTab(inicio, digitado);
    QVERIFY(d.foco);
    QCOMPARE(d.foco->objectName(), seguintes.first());
    QCOMPARE(d.texto, esperado.isEmpty() ? digitado : esperado);
}

} // namespace Telas

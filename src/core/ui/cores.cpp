/*
 * Colours a widget through its palette. A background goes into Base, and for whole controls also
 * into Window with auto-fill on. Text colour goes into three text roles for the active and
 * inactive groups, with bold set on the font.
 */
#include "core/ui/cores.h"

#include <QWidget>

void CorDeFundo(QWidget *w, const QColor &cor, AreaDeFundo area)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    if (area == AreaDeFundo::Controle)
        p.setColor(QPalette::Window, cor);
    w->setPalette(p);
    if (area == AreaDeFundo::Controle)
        w->setAutoFillBackground(true);
}

void CorDoTexto(QWidget *w, const QColor &cor, bool negrito)
{
    QPalette p = w->palette();
    // A disabled control keeps the style's disabled text.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(g, r, cor);
    w->setPalette(p);
    QFont f = w->font();
    f.setBold(negrito);
    w->setFont(f);
}

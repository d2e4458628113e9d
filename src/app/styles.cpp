/*
 * Turns the [Estilo] option number into the program's look. Options 1 to 3 each fill a Cores set
 * that paleta turns into a QPalette over Fusion; any other number keeps the platform's style.
 * Either way the style is wrapped in FocoVisivel, whose drawing overrides add a highlight-coloured
 * outline on the focused control. AplicarEstilo calls QApplication::style and setStyle, so it
 * needs the QApplication to exist already.
 */
#include "app/styles.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

// The focus shows wherever it came from: the base styles draw it only after
// Tab was pressed in the window, not when a click, Enter or the program moved
// it; and a button's is drawn as a clear outline.
class FocoVisivel : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (widget->isWindow())
            widget->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        // The base focus rectangle is never drawn: a 1 px highlight outline takes its place.
        if (pe == PE_FrameFocusRect) {
            contorno(p, opt->rect, opt->palette, 1);
            return;
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        QProxyStyle::drawControl(ce, opt, p, w);
        // Drawn after the base button so the outline lies on top of it, 2 px inside its edge.
        if (ce == CE_PushButton && (opt->state & State_HasFocus))
            contorno(p, opt->rect.adjusted(2, 2, -2, -2), opt->palette, 2);
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w) const override
    {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        // Tool buttons and combo boxes get a 2 px outline, inset 1 px.
        if ((cc == CC_ToolButton || cc == CC_ComboBox) && (opt->state & State_HasFocus))
            contorno(p, opt->rect.adjusted(1, 1, -1, -1), opt->palette, 2);
    }

private:
    // The pen is centred on the rectangle's edge, so r is shrunk by half the width at the top-left
    // and the rest at the bottom-right to keep the stroke inside r. Width 2 gives (1, 1, -1, -1);
    // width 1 gives (0, 0, -1, -1). Antialiasing off keeps the edges on whole pixels, and
    // save/restore hands the painter back unchanged.
    static void contorno(QPainter *p, const QRect &r, const QPalette &paleta, int largura)
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setBrush(Qt::NoBrush);
        QPen caneta(paleta.color(QPalette::Active, QPalette::Highlight), largura);
        caneta.setJoinStyle(Qt::MiterJoin);
        p->setPen(caneta);
        const int meia = largura / 2;
        p->drawRect(r.adjusted(meia, meia, -(largura - meia), -(largura - meia)));
        p->restore();
    }
};

struct Cores { QColor janela, texto, base, alternada, botao, destaque, textoDestaque; };

// A colour part of the way from `de` to `para`.
QColor mistura(const QColor &de, const QColor &para, double parte)
{
    // Each channel moves linearly: parte 0 gives `de`, 1 gives `para`, and 0.5 between black and
    // white gives grey at 0.5. Alpha is not carried over, so the result is opaque.
    return QColor::fromRgbF(float(de.redF() + (para.redF() - de.redF()) * parte),
                            float(de.greenF() + (para.greenF() - de.greenF()) * parte),
                            float(de.blueF() + (para.blueF() - de.blueF()) * parte));
}

// Light grounds with dark text, as the windows' own colours (white panels,
// pale row colours, navy and maroon texts) are made for.
QPalette paleta(const Cores &c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.janela);
    p.setColor(QPalette::WindowText, c.texto);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternada);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.texto);
    // Placeholder text sits 45% of the way from text to base.
    p.setColor(QPalette::PlaceholderText, mistura(c.texto, c.base, 0.45));
    p.setColor(QPalette::Text, c.texto);
    p.setColor(QPalette::Button, c.botao);
    p.setColor(QPalette::ButtonText, c.texto);
    p.setColor(QPalette::Highlight, c.destaque);
    p.setColor(QPalette::HighlightedText, c.textoDestaque);
    // Disabled text half way to its ground: plainly fainter than enabled text.
    p.setColor(QPalette::Disabled, QPalette::Text, mistura(c.texto, c.base, 0.6));
    p.setColor(QPalette::Disabled, QPalette::WindowText, mistura(c.texto, c.janela, 0.6));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, mistura(c.texto, c.botao, 0.6));
    p.setColor(QPalette::Disabled, QPalette::Button, mistura(c.botao, c.janela, 0.5));
    // Disabled input fields take the window colour, so they stop looking editable.
    p.setColor(QPalette::Disabled, QPalette::Base, c.janela);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mistura(c.destaque, c.janela, 0.6));
    return p;
}

} // namespace

const char *NomeEstilo(int opcao)
{
    // The numbers match the cases of AplicarEstilo.
    switch (opcao) {
    case 1: return "Amethyst Kamri";
    case 2: return "Cyan Dusk";
    case 3: return "Sapphire Kamri";
    default: return "";
    }
}

void AplicarEstilo(int opcao)
{
    Cores c;
    switch (opcao) {
    case 1:
        // Fields in order: window, text, base, alternate rows, button, highlight, highlighted
        // text.
        c = {QColor(0xEC, 0xE6, 0xF2), QColor(0x2A, 0x1F, 0x36), Qt::white, QColor(0xF5, 0xF0, 0xFA),
             QColor(0xDD, 0xD2, 0xE9), QColor(0x7B, 0x4F, 0xA6), Qt::white};
        break;
    case 2:
        c = {QColor(0xDC, 0xEF, 0xF2), QColor(0x0E, 0x2A, 0x30), Qt::white, QColor(0xEC, 0xF7, 0xF9),
             QColor(0xC4, 0xE3, 0xE9), QColor(0x00, 0x70, 0x7F), Qt::white};
        break;
    case 3:
        c = {QColor(0xE7, 0xEC, 0xF4), QColor(0x14, 0x22, 0x3A), Qt::white, QColor(0xF0, 0xF4, 0xFA),
             QColor(0xD3, 0xDC, 0xEB), QColor(0x1F, 0x4E, 0x9C), Qt::white};
        break;
    default:
        // The platform's own look, with the focus shown.
        QApplication::setStyle(new FocoVisivel(QApplication::style()->name()));
        return;
    }
    // Fusion is used for options 1 to 3, since it draws from the palette set next.
    QApplication::setStyle(new FocoVisivel(QStyleFactory::create(QStringLiteral("Fusion"))));
    QApplication::setPalette(paleta(c));
}

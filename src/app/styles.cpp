#include "app/styles.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace {

struct Cores { QColor janela, texto, base, alternada, botao, destaque, textoDestaque; };

QPalette paleta(const Cores &c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.janela);
    p.setColor(QPalette::WindowText, c.texto);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternada);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.texto);
    p.setColor(QPalette::Text, c.texto);
    p.setColor(QPalette::Button, c.botao);
    p.setColor(QPalette::ButtonText, c.texto);
    p.setColor(QPalette::Highlight, c.destaque);
    p.setColor(QPalette::HighlightedText, c.textoDestaque);
    p.setColor(QPalette::Disabled, QPalette::Text, c.texto.lighter(180));
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.texto.lighter(180));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.texto.lighter(180));
    return p;
}

} // namespace

const char *NomeEstilo(int opcao)
{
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
        c = {QColor(0xEC, 0xE6, 0xF2), QColor(0x2A, 0x1F, 0x36), Qt::white, QColor(0xF5, 0xF0, 0xFA),
             QColor(0xDD, 0xD2, 0xE9), QColor(0x7B, 0x4F, 0xA6), Qt::white};
        break;
    case 2:
        c = {QColor(0x2B, 0x33, 0x3A), QColor(0xE6, 0xF2, 0xF5), QColor(0x1F, 0x26, 0x2C), QColor(0x27, 0x30, 0x37),
             QColor(0x35, 0x40, 0x48), QColor(0x2E, 0xA8, 0xC0), Qt::black};
        break;
    case 3:
        c = {QColor(0xE7, 0xEC, 0xF4), QColor(0x14, 0x22, 0x3A), Qt::white, QColor(0xF0, 0xF4, 0xFA),
             QColor(0xD3, 0xDC, 0xEB), QColor(0x1F, 0x4E, 0x9C), Qt::white};
        break;
    default:
        return;   // the platform's own look
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(paleta(c));
}

/*
 * Helpers for the security windows: upper-casing with Brazilian Portuguese locale rules, a
 * line-edit hook that applies it while the user types, and a fixed dialog frame.
 */
#include "core/security/securitywidgets.h"

#include <QLineEdit>
#include <QLocale>
#include <QWidget>

QString MaiusculaUsuario(const QString &texto)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(texto);
}

void EntradaMaiuscula(QLineEdit *edit)
{
    // textEdited fires only on user edits, not on setText, so setting the upper-cased text doesn't
    // re-enter. The cursor is clamped in case the text got shorter.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        const QString maiusculo = MaiusculaUsuario(texto);
        if (maiusculo == texto)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(maiusculo);
        edit->setCursorPosition(std::min(cursor, int(maiusculo.size())));
    });
}

void MolduraDialogo(QWidget *janela)
{
    janela->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
}

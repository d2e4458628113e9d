#pragma once
#include <QString>

class QWidget;

// Keeps a window's state (normal or maximised) in a section of its own of a
// settings file (zuv.ini unless told otherwise). Position and size are not kept:
// the windows that use it size themselves. The state is written whenever the
// window closes, whichever way (a button, Esc, the title bar, the program
// ending): the store watches the window, so no window has to remember to save.
class FormPlacement
{
public:
    FormPlacement(QWidget *window, const QString &section, const QString &iniBase = QStringLiteral("zuv"));

    const QString &section() const { return m_section; }

    // Puts the window in the stored state (maximised or normal); no stored
    // state, or an unknown one, leaves it as it is.
    void restore() const;
    // Writes the window's present state; throws ZuvError when the file cannot
    // be written.
    void save() const;

    // The stored values.
    static QString textoEstado(bool maximizada);
    static bool estadoMaximizado(const QString &texto);

private:
    QWidget *m_window;
    QString m_section;
    QString m_iniBase;
};

// Centres a dialog over its parent's window; one without a parent is left
// where it is.
void CentralizarNoPai(QWidget *dialogo);
// Centres a window, frame included, on the free area of its screen.
void CentralizarNaTela(QWidget *janela);

/*
 * Remembers whether a window was maximised, under one key of an ini section. FormPlacement reads
 * the key back through restore and writes it through save. When it is built, it also attaches a
 * watcher as the window's child, and the watcher writes the same key whenever the program hides
 * the window. The stored values are the two words of textoEstado, read back without regard to
 * case. Two helpers centre a dialog over its parent or a window on its screen.
 */
#include "platform/placement.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {
const QString kChave = QStringLiteral("WindowState");
const QString kMaximizada = QStringLiteral("Maximized");
const QString kNormal = QStringLiteral("Normal");

// The one writer used by both save and the watcher, so both store the same text.
void gravar(const QWidget *window, const QString &iniBase, const QString &section)
{
    GravarIni(iniBase, section, kChave, FormPlacement::textoEstado(window->isMaximized()));
}

// Lives with the window (a child of it), so the state is written even when the
// window is hidden while it is being destroyed.
class VigiaFechamento : public QObject
{
public:
    // Parented to the window, so Qt deletes it along with the window and no other owner frees it.
    VigiaFechamento(QWidget *window, const QString &section, const QString &iniBase)
        : QObject(window), m_window(window), m_section(section), m_iniBase(iniBase)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Minimising hides the window spontaneously: that is no close.
        if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous()) {
            // A convenience: a read-only zuv.ini must not keep a window open.
            try {
                gravar(m_window, m_iniBase, m_section);
            } catch (const ZuvError &e) {
                qWarning("%s: %s", qPrintable(m_section), qPrintable(e.message()));
            }
        }
        // Never consumes the event, so the window hides as usual.
        return false;
    }

private:
    QWidget *m_window;
    QString m_section;
    QString m_iniBase;
};

} // namespace

FormPlacement::FormPlacement(QWidget *window, const QString &section, const QString &iniBase)
    : m_window(window), m_section(section), m_iniBase(iniBase)
{
    // A null window gets no watcher, and restore and save then do nothing.
    if (window)
        new VigiaFechamento(window, section, iniBase);
}

QString FormPlacement::textoEstado(bool maximizada)
{
    return maximizada ? kMaximizada : kNormal;
}

bool FormPlacement::estadoMaximizado(const QString &texto)
{
    // Blanks and case are ignored, so " maximized " counts as maximised.
    return texto.trimmed().compare(kMaximizada, Qt::CaseInsensitive) == 0;
}

void FormPlacement::restore() const
{
    if (!m_window)
        return;
    const QString estado = LerIni(m_iniBase, m_section, kChave).trimmed();
    // The minimised bit is dropped, so restoring also brings a minimised window back up; other
    // state bits are kept.
    const Qt::WindowStates atual = m_window->windowState() & ~Qt::WindowMinimized;
    // An empty or unrecognised value matches neither branch and leaves the window alone.
    if (estadoMaximizado(estado))
        m_window->setWindowState(atual | Qt::WindowMaximized);
    else if (estado.compare(kNormal, Qt::CaseInsensitive) == 0)
        m_window->setWindowState(atual & ~Qt::WindowMaximized);
}

void FormPlacement::save() const
{
    if (m_window)
        gravar(m_window, m_iniBase, m_section);
}

void CentralizarNoPai(QWidget *dialogo)
{
    if (QWidget *pai = dialogo->parentWidget())
        dialogo->move(pai->window()->frameGeometry().center() - dialogo->rect().center());
}

void CentralizarNaTela(QWidget *janela)
{
    // The same arithmetic with the frame's size, against the screen area that task bars leave
    // free. A window without a screen stays where it is.
    if (const QScreen *tela = janela->screen())
        janela->move(tela->availableGeometry().center() - QRect(QPoint(), janela->frameGeometry().size()).center());
}

#include "platform/placement.h"
#include "ground/inifile.h"

#include <QScreen>
#include <QWidget>

namespace {
const QString kChave = QStringLiteral("WindowState");
const QString kMaximizada = QStringLiteral("Maximized");
const QString kNormal = QStringLiteral("Normal");
} // namespace

FormPlacement::FormPlacement(QWidget *window, const QString &section, const QString &iniBase)
    : m_window(window), m_section(section), m_iniBase(iniBase)
{
}

QString FormPlacement::textoEstado(bool maximizada)
{
    return maximizada ? kMaximizada : kNormal;
}

bool FormPlacement::estadoMaximizado(const QString &texto)
{
    return texto.trimmed().compare(kMaximizada, Qt::CaseInsensitive) == 0;
}

void FormPlacement::restore() const
{
    if (m_window && estadoMaximizado(LerIni(m_iniBase, m_section, kChave)))
        m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void FormPlacement::save() const
{
    if (m_window)
        GravarIni(m_iniBase, m_section, kChave, textoEstado(m_window->isMaximized()));
}

void CentralizarNoPai(QWidget *dialogo)
{
    if (QWidget *pai = dialogo->parentWidget())
        dialogo->move(pai->window()->frameGeometry().center() - dialogo->rect().center());
}

void CentralizarNaTela(QWidget *janela)
{
    if (const QScreen *tela = janela->screen())
        janela->move(tela->availableGeometry().center() - QRect(QPoint(), janela->frameGeometry().size()).center());
}

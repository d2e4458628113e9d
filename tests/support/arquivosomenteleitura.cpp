/*
 * Makes one file read-only by bind-mounting it onto itself and then remounting that bind
 * read-only; any failure is kept in m_erro and leaves m_montado false.
 */
#include "support/arquivosomenteleitura.h"
#include "support/discopequeno.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

ArquivoSomenteLeitura::ArquivoSomenteLeitura(const QString &arquivo) : m_arquivo(arquivo)
{
    // The mounts must go into the process's own namespace first.
    DiscoPequeno::isolarMontagens();
    const QByteArray nome = QFile::encodeName(arquivo);
    if (::mount(nome.constData(), nome.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_erro = QStringLiteral("cannot bind-mount %1: %2").arg(arquivo, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_montado = true;
    // Linux ignores MS_RDONLY on the initial bind, so read-only takes this second remount; if it
    // fails, the bind is detached again.
    if (::mount(nullptr, nome.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        m_erro = QStringLiteral("cannot make %1 read-only: %2").arg(arquivo, QString::fromLocal8Bit(std::strerror(errno)));
        ::umount2(nome.constData(), MNT_DETACH);
        m_montado = false;
    }
}

ArquivoSomenteLeitura::~ArquivoSomenteLeitura()
{
    // Set only when both mount steps succeeded.
    if (m_montado)
        ::umount2(QFile::encodeName(m_arquivo).constData(), MNT_DETACH);
}

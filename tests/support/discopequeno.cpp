/*
 * Mounts a size-limited tmpfs on its own temporary folder, unmounting it on destruction. It also
 * gives the calling thread a private mount namespace, so those mounts go with the test process.
 */
#include "support/discopequeno.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

void DiscoPequeno::isolarMontagens()
{
    // After unshare, every mount is made private recursively so new mounts do not propagate back
    // to the parent namespace. If unshare fails, nothing changes and no error is reported.
    if (::unshare(CLONE_NEWNS) == 0)
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

DiscoPequeno::DiscoPequeno(qint64 bytes)
{
    if (!m_ponto.isValid()) {
        m_erro = QStringLiteral("no temporary folder");
        return;
    }
    // For bytes 65536 this gives "size=65536,mode=0777"; mode 0777 makes the tmpfs root writable
    // by any user.
    const QByteArray opcoes = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_ponto.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                opcoes.constData()) != 0) {
        m_erro = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_montado = true;
}

DiscoPequeno::~DiscoPequeno()
{
    // Detaching lets the unmount go through even if something still holds a file there.
    if (m_montado)
        ::umount2(QFile::encodeName(m_ponto.path()).constData(), MNT_DETACH);
}

QString DiscoPequeno::pasta() const
{
    return m_ponto.path() + QLatin1Char('/');
}

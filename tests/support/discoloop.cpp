#include "support/discoloop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString motivo(const QString &oque)
{
    return oque + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

DiscoLoop::DiscoLoop(qint64 bytes)
{
    if (::geteuid() != 0) {
        m_erro = QStringLiteral("loop devices need root");
        return;
    }
    if (!m_dir.isValid()) {
        m_erro = QStringLiteral("no temporary folder");
        return;
    }
    m_imagem = m_dir.path() + QStringLiteral("/disco.img");
    m_ponto = m_dir.path() + QStringLiteral("/ponto");
    QFile imagem(m_imagem);
    if (!QDir().mkpath(m_ponto) || !imagem.open(QIODevice::WriteOnly) || !imagem.resize(bytes)) {
        m_erro = QStringLiteral("cannot make the disk image");
        return;
    }
    imagem.close();
    QProcess mkfs;
    mkfs.setProcessChannelMode(QProcess::MergedChannels);
    mkfs.start(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), m_imagem});
    if (!mkfs.waitForFinished(60000) || mkfs.exitStatus() != QProcess::NormalExit || mkfs.exitCode() != 0) {
        m_erro = QStringLiteral("mkfs.ext4: ")
                 + (mkfs.error() == QProcess::FailedToStart ? mkfs.errorString()
                                                            : QString::fromLocal8Bit(mkfs.readAll()).trimmed());
        return;
    }
    const int fd = anexar();
    if (fd >= 0) {
        montar();
        ::close(fd);   // the mount holds the device now; it is freed with the mount
    }
}

DiscoLoop::~DiscoLoop()
{
    // The device was set to go when its mount goes.
    if (m_montado && ::umount2(QFile::encodeName(m_ponto).constData(), 0) != 0)
        ::umount2(QFile::encodeName(m_ponto).constData(), MNT_DETACH);
}

QString DiscoLoop::pasta() const
{
    return m_ponto + QLatin1Char('/');
}

// A free loop device for the image, freed by the kernel once nothing holds it
// (no mount, no descriptor): a test process that dies leaves none attached.
// Returns the descriptor held meanwhile, -1 on failure.
int DiscoLoop::anexar()
{
    const int controle = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (controle < 0) {
        m_erro = motivo(QStringLiteral("/dev/loop-control"));
        return -1;
    }
    const int imagem = ::open(QFile::encodeName(m_imagem).constData(), O_RDWR | O_CLOEXEC);
    int fd = -1;
    for (int tentativa = 0; tentativa < 20 && fd < 0 && imagem >= 0; ++tentativa) {
        const int numero = ::ioctl(controle, LOOP_CTL_GET_FREE);
        if (numero < 0) {
            m_erro = motivo(QStringLiteral("no free loop device"));
            break;
        }
        const QString dispositivo = QStringLiteral("/dev/loop%1").arg(numero);
        fd = ::open(QFile::encodeName(dispositivo).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            m_erro = motivo(dispositivo);
            break;
        }
        // Another program may take the same free device first: then the next one.
        if (::ioctl(fd, LOOP_SET_FD, imagem) != 0) {
            ::close(fd);
            fd = -1;
            continue;
        }
        loop_info64 info {};
        info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(fd, LOOP_SET_STATUS64, &info) != 0) {
            m_erro = motivo(dispositivo);
            ::ioctl(fd, LOOP_CLR_FD, 0);
            ::close(fd);
            fd = -1;
            break;
        }
        m_dispositivo = dispositivo;
    }
    if (imagem >= 0)
        ::close(imagem);
    ::close(controle);
    return fd;
}

bool DiscoLoop::montar()
{
    if (::mount(QFile::encodeName(m_dispositivo).constData(), QFile::encodeName(m_ponto).constData(), "ext4", 0,
                nullptr)
        != 0) {
        m_erro = motivo(QStringLiteral("cannot mount ") + m_dispositivo);
        return false;
    }
    m_montado = true;
    return true;
}

bool DiscoLoop::remontar()
{
    if (!m_montado)
        return false;
    // Another device is taken while the old one still holds the image: surely another number.
    const QString antigo = m_dispositivo;
    const int fd = anexar();
    if (fd < 0)
        return false;
    // An engine that just let the database go may hold it a moment longer.
    const QDeadlineTimer prazo(10000);
    while (::umount2(QFile::encodeName(m_ponto).constData(), 0) != 0) {
        if (errno != EBUSY || prazo.hasExpired()) {
            m_erro = motivo(QStringLiteral("cannot unmount ") + m_ponto);
            ::close(fd);
            m_dispositivo = antigo;
            return false;
        }
        QThread::msleep(100);
    }
    m_montado = false;
    const bool montado = montar();
    ::close(fd);
    return montado;
}

#include "support/discoloop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr quint32 kFuse = 0x65735546u;

QString motivo(const QString &oque)
{
    return oque + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool executar(const QString &programa, const QStringList &argumentos, QString *erro)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    *erro = programa + QStringLiteral(": ")
            + (p.error() == QProcess::FailedToStart ? p.errorString() : QString::fromLocal8Bit(p.readAll()).trimmed());
    return false;
}

} // namespace

DiscoLoop::DiscoLoop(Tipo tipo, const QByteArray &opcoes) : m_tipo(tipo), m_opcoes(opcoes)
{
}

DiscoLoop::DiscoLoop(qint64 bytes, Tipo tipo, const QByteArray &opcoes) : DiscoLoop(tipo, opcoes)
{
    if (!preparar())
        return;
    QFile imagem(m_imagem);
    if (!imagem.open(QIODevice::WriteOnly) || !imagem.resize(bytes)) {
        m_erro = QStringLiteral("cannot make the disk image");
        return;
    }
    imagem.close();
    const bool feito = tipo == Tipo::Ext4
                           ? executar(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), m_imagem},
                                      &m_erro)
                           : executar(QStringLiteral("mkfs.exfat"), {m_imagem}, &m_erro);
    if (feito)
        anexarEMontar();
}

DiscoLoop::~DiscoLoop()
{
    // The device was set to go when its mount goes.
    if (m_montado && !desmontar())
        ::umount2(QFile::encodeName(m_ponto).constData(), MNT_DETACH);
    if (m_fuse) {
        m_fuse->kill();
        m_fuse->waitForFinished(10000);
    }
}

bool DiscoLoop::preparar()
{
    if (::geteuid() != 0) {
        m_erro = QStringLiteral("loop devices need root");
        return false;
    }
    if (m_tipo == Tipo::ExFat && ::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_erro = motivo(QStringLiteral("/dev/fuse"));
        return false;
    }
    if (!m_dir.isValid()) {
        m_erro = QStringLiteral("no temporary folder");
        return false;
    }
    m_imagem = m_dir.path() + QStringLiteral("/disco.img");
    m_ponto = m_dir.path() + QStringLiteral("/ponto");
    if (!QDir().mkpath(m_ponto)) {
        m_erro = QStringLiteral("cannot make the mount point");
        return false;
    }
    return true;
}

bool DiscoLoop::anexarEMontar()
{
    const int fd = anexar();
    if (fd < 0)
        return false;
    const bool montado = montar();
    ::close(fd);   // the mount holds the device now; it is freed with the mount
    return montado;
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
    if (m_tipo == Tipo::Ext4) {
        if (::mount(QFile::encodeName(m_dispositivo).constData(), QFile::encodeName(m_ponto).constData(), "ext4", 0,
                    m_opcoes.isEmpty() ? nullptr : m_opcoes.constData())
            != 0) {
            m_erro = motivo(QStringLiteral("cannot mount ") + m_dispositivo);
            return false;
        }
        m_montado = true;
        return true;
    }
    // The driver in the foreground (-d), going with this process should it die.
    m_fuse = std::make_unique<QProcess>();
    m_fuse->setStandardOutputFile(QProcess::nullDevice());
    m_fuse->setStandardErrorFile(QProcess::nullDevice());
    m_fuse->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QStringList argumentos{QStringLiteral("-d")};
    if (!m_opcoes.isEmpty())
        argumentos << QStringLiteral("-o") << QString::fromLatin1(m_opcoes);
    m_fuse->start(QStringLiteral("mount.exfat-fuse"), argumentos << m_dispositivo << m_ponto);
    if (!m_fuse->waitForStarted(10000)) {
        m_erro = QStringLiteral("mount.exfat-fuse: ") + m_fuse->errorString();
        m_fuse.reset();
        return false;
    }
    const QDeadlineTimer prazo(10000);
    for (;;) {
        struct statfs fs {};
        if (::statfs(QFile::encodeName(m_ponto).constData(), &fs) == 0 && quint32(fs.f_type) == kFuse)
            break;
        if (prazo.hasExpired() || m_fuse->state() == QProcess::NotRunning) {
            m_erro = QStringLiteral("mount.exfat-fuse did not mount ") + m_dispositivo;
            m_fuse->kill();
            m_fuse->waitForFinished(10000);
            m_fuse.reset();
            return false;
        }
        QThread::msleep(20);
    }
    m_montado = true;
    return true;
}

bool DiscoLoop::desmontar()
{
    // An engine that just let the database go may hold it a moment longer.
    const QDeadlineTimer prazo(10000);
    while (::umount2(QFile::encodeName(m_ponto).constData(), 0) != 0) {
        if (errno != EBUSY || prazo.hasExpired()) {
            m_erro = motivo(QStringLiteral("cannot unmount ") + m_ponto);
            return false;
        }
        QThread::msleep(100);
    }
    m_montado = false;
    // The driver writes what it holds and ends; the device goes with it.
    if (m_fuse) {
        if (!m_fuse->waitForFinished(10000))
            m_fuse->kill();
        m_fuse->waitForFinished(10000);
        m_fuse.reset();
    }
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
    if (!desmontar()) {
        ::close(fd);
        m_dispositivo = antigo;
        return false;
    }
    const bool montado = montar();
    ::close(fd);
    return montado;
}

// Read as the loop device left it: what the file system has not written to its
// device yet is not there. Blocks of zeros are left as holes: the copy is as
// small as the image.
bool DiscoLoop::copiarImagem(const QString &origem, const QString &destino)
{
    QFile de(origem);
    QFile para(destino);
    if (!de.open(QIODevice::ReadOnly) || !para.open(QIODevice::WriteOnly))
        return false;
    const QByteArray zeros(1 << 20, '\0');
    for (QByteArray bloco; !(bloco = de.read(zeros.size())).isEmpty();) {
        const bool gravado = bloco == zeros.left(bloco.size()) ? para.seek(para.pos() + bloco.size())
                                                              : para.write(bloco) == bloco.size();
        if (!gravado)
            return false;
    }
    return para.resize(de.size()) && para.flush();
}

std::unique_ptr<DiscoLoop> DiscoLoop::copiaDaImagem() const
{
    std::unique_ptr<DiscoLoop> copia(new DiscoLoop(m_tipo, m_opcoes));
    if (!copia->preparar())
        return copia;
    if (!copiarImagem(m_imagem, copia->m_imagem)) {
        copia->m_erro = QStringLiteral("cannot copy the disk image");
        return copia;
    }
    copia->anexarEMontar();
    return copia;
}

QString DiscoLoop::imagemAgora() const
{
    static int vez = 0;
    const QString copia = m_dir.path() + QStringLiteral("/instante-%1.img").arg(++vez);
    return copiarImagem(m_imagem, copia) ? copia : QString();
}

bool DiscoLoop::gravarTudo() const
{
    const int fd = ::open(QFile::encodeName(m_ponto).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool gravado = ::syncfs(fd) == 0;
    ::close(fd);
    return gravado;
}

bool DiscoLoop::voltarA(const QString &imagem)
{
    if (!m_montado || !desmontar())
        return false;
    // The old device holds the old image still, until it lets it go.
    if (::rename(QFile::encodeName(imagem).constData(), QFile::encodeName(m_imagem).constData()) != 0) {
        m_erro = motivo(QStringLiteral("cannot put the image back"));
        return false;
    }
    return anexarEMontar();
}

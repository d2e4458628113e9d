#include "admin/backup/backup_substituicao.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QString nativo(const QString &arquivo)
{
    return QDir::toNativeSeparators(arquivo);
}

ZuvError emUso(const QString &arquivo)
{
    return ZuvError(QStringLiteral("O arquivo %1 está aberto pelo banco de dados (há conexões a ele).\r"
                                   "NÃO PODE haver outros usuários conectados: feche o programa nas demais "
                                   "estações e tente novamente.")
                        .arg(nativo(arquivo)));
}

} // namespace

bool ArquivoTravadoPorProcesso(const QString &arquivo)
{
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953554 0 EOF": device in hexadecimal, inode in decimal.
    const QByteArray procurado = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':'
                                 + QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':'
                                 + QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray &linha : locks.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.simplified().split(' ');
        if (campos.size() > 5 && campos.value(1) == "FLOCK" && campos.contains(procurado))
            return true;
    }
    return false;
}

TravaArquivoLivre::TravaArquivoLivre(const QString &arquivo, int esperaMs)
{
    const QByteArray caminho = QFile::encodeName(arquivo);
    struct stat st {};
    if (::lstat(caminho.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;   // nothing there to be in use
    m_fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // The server closes a database a moment after its last attachment goes.
    const QDeadlineTimer prazo(esperaMs);
    for (;;) {
        const bool livre = m_fd >= 0 ? ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 : !ArquivoTravadoPorProcesso(arquivo);
        if (livre)
            return;
        if (prazo.hasExpired())
            break;
        QThread::msleep(100);
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    throw emUso(arquivo);
}

TravaArquivoLivre::~TravaArquivoLivre()
{
    if (m_fd >= 0)
        ::close(m_fd);   // the lock goes with it
}

bool ManterDono(const QString &novo, const QString &alvo, bool pastaSeNovo)
{
    struct stat modelo {};
    const bool substitui = ::lstat(QFile::encodeName(alvo).constData(), &modelo) == 0 && S_ISREG(modelo.st_mode);
    if (!substitui
        && (!pastaSeNovo || ::stat(QFile::encodeName(QFileInfo(alvo).absolutePath()).constData(), &modelo) != 0))
        return true;
    struct stat atual {};
    const QByteArray caminho = QFile::encodeName(novo);
    if (::lstat(caminho.constData(), &atual) != 0)
        return false;
    if (atual.st_uid == modelo.st_uid && atual.st_gid == modelo.st_gid)
        return true;
    // A new file that cannot take the folder's owner stays the user's, as any file he writes.
    return ::lchown(caminho.constData(), modelo.st_uid, modelo.st_gid) == 0 || !substitui;
}

void SubstituirArquivo(const QString &novo, const QString &alvo)
{
    const TravaArquivoLivre trava(alvo);
    // rename(2) replaces the target itself (a link there is not followed).
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(alvo).constData()) != 0)
        throw ZuvError(QStringLiteral("Não foi possível gravar %1: %2")
                           .arg(nativo(alvo), QString::fromLocal8Bit(std::strerror(errno))));
}

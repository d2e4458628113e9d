/*
 * Wraps POSIX calls for durable file writes and turns failures into reasons in Portuguese for the
 * user. A write ends with ConcluirGravacao or RenomearNoDisco, which sync the data, put it at the
 * target name, and then sync that name and its folder through GravarNoDisco. errno is restored
 * after cleanup steps so that MotivoErroGravacao or MotivoErroSistema can describe the failing
 * call afterwards. MotivoInacessivel, NadaNoCaminho and ArquivoTravadoPorProcesso inspect a path
 * with stat, lstat and /proc/locks.
 */
#include "ground/acessoarquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

QString MotivoErroSistema(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de leitura");
    case ELOOP:
        return QStringLiteral("é um atalho (link) que não leva a um arquivo");
    case EIO:
        return QStringLiteral("erro de leitura no disco");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case ENAMETOOLONG:
        return QStringLiteral("o caminho é longo demais");
    default:
        return QStringLiteral("erro %1 do sistema: %2").arg(erro).arg(QString::fromLocal8Bit(std::strerror(erro)));
    }
}

namespace {

// A file just put at `destino` flushed by that name, then its folder.
bool nomeNoDisco(const QString &destino)
{
    return GravarNoDisco(destino) && GravarNoDisco(QFileInfo(destino).absolutePath());
}

} // namespace

bool ConcluirGravacao(QSaveFile &arquivo)
{
    // flush pushes Qt's buffer to the kernel, and fdatasync then forces the data to disk. EINVAL,
    // a file that cannot be synced this way, is accepted as success.
    if (!arquivo.flush())
        return false;
    if (::fdatasync(arquivo.handle()) != 0 && errno != EINVAL) {
        const int erro = errno;
        arquivo.cancelWriting();
        // cancelWriting may change errno, so the sync error is put back for the caller to report.
        errno = erro;
        return false;
    }
    // commit renames the temporary file over the target; only after that is the new name synced.
    return arquivo.commit() && nomeNoDisco(arquivo.fileName());
}

Renomeacao RenomearNoDisco(const QString &novo, const QString &destino)
{
    // The new file's data is forced to disk first, so the target name never points at content
    // still in memory.
    if (!GravarNoDisco(novo))
        return Renomeacao::NaoGravada;
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(destino).constData()) != 0)
        return Renomeacao::NaoRenomeada;
    // The rename has already happened when this sync fails, so the caller gets NaoConfirmada
    // rather than an answer suggesting the old file is still in place.
    return nomeNoDisco(destino) ? Renomeacao::Feita : Renomeacao::NaoConfirmada;
}

QString MotivoErroGravacao(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de gravação");
    case EROFS:
        return QStringLiteral("o disco ou a pasta só permite leitura");
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        return QStringLiteral("a cota de espaço em disco do usuário acabou");
    case EIO:
        return QStringLiteral("erro de gravação no disco");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso pelo sistema");
    case EISDIR:
        return QStringLiteral("é uma pasta, não um arquivo");
    default:
        return MotivoErroSistema(erro);
    }
}

bool NadaNoCaminho(const QString &caminho)
{
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as something there. Any error other
    // than ENOENT, such as EACCES, answers false.
    return ::lstat(QFile::encodeName(caminho).constData(), &st) != 0 && errno == ENOENT;
}

QString MotivoInacessivel(const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0) {
        const int erro = errno;
        if (erro != ENOENT)
            return MotivoErroSistema(erro);
        // Nothing at all at the path is not an access problem, so the answer is empty.
        if (NadaNoCaminho(caminho))
            return QString();
        // A link whose target (or a link on the way) leads nowhere.
        const QString alvo = QFileInfo(caminho).symLinkTarget();
        return QStringLiteral("é um atalho (link) para %1, que não foi encontrado (o disco ou a pasta não está "
                              "acessível?)")
            .arg(QDir::toNativeSeparators(alvo.isEmpty() ? caminho : alvo));
    }
    // Only regular files are tested for read access; folders and other kinds pass once stat
    // succeeds.
    if (S_ISREG(st.st_mode) && ::access(nome.constData(), R_OK) != 0)
        return MotivoErroSistema(errno);
    return QString();
}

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
        // Only flock() locks are matched, and the device:inode key is looked for among the fields:
        // major 8, minor 1 and inode 42 give "08:01:42".
        if (campos.size() > 5 && campos.value(1) == "FLOCK" && campos.contains(procurado))
            return true;
    }
    return false;
}

bool GravarNoDisco(const QString &caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool gravado = ::fsync(fd) == 0 || errno == EINVAL;
    // close can overwrite errno, so the value from fsync is saved and restored.
    const int erro = errno;
    ::close(fd);
    errno = erro;
    return gravado;
}

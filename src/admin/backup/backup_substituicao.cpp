/*
 * Replaces a file in use with a prepared one, only once no process has it open. ArquivoReal turns
 * a link into the file it leads to, so the lock and the rename both act on that file and the link
 * itself stays. TravaArquivoLivre takes an exclusive non-blocking flock on that file, retrying
 * until its deadline, and keeps it until destroyed. SubstituirArquivo runs these in that order,
 * renames under the held lock and turns each RenomearNoDisco outcome into its own error.
 * ManterDono copies the target's, or its folder's, owner and group onto a prepared file.
 */
#include "admin/backup/backup_substituicao.h"
#include "ground/acessoarquivo.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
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

QString ArquivoReal(const QString &arquivo)
{
    const QFileInfo fi(arquivo);
    // Not a link: the absolute path is returned even when nothing exists there.
    if (!fi.isSymLink())
        return fi.absoluteFilePath();
    // Empty when the chain of links ends at nothing.
    const QString real = fi.canonicalFilePath();
    if (real.isEmpty())
        throw ZuvError(QStringLiteral("O arquivo %1 não pode ser substituído: %2.")
                           .arg(nativo(arquivo), MotivoInacessivel(arquivo)));
    return real;
}

TravaArquivoLivre::TravaArquivoLivre(const QString &arquivoOuLink, int esperaMs)
{
    // The engine has the file a link leads to open, never the link.
    const QString arquivo = ArquivoReal(arquivoOuLink);
    const QByteArray caminho = QFile::encodeName(arquivo);
    struct stat st {};
    // A missing or non-regular file leaves m_fd at -1 and holds nothing.
    if (::lstat(caminho.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;   // nothing there to be in use
    // If this open fails, for example for lack of read permission, m_fd stays negative and each
    // attempt below asks ArquivoTravadoPorProcesso instead, holding nothing.
    m_fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // The server closes a database a moment after its last attachment goes.
    const QDeadlineTimer prazo(esperaMs);
    for (;;) {
        // With the default 5000 ms and a 100 ms pause, about 50 attempts are made before giving
        // up.
        const bool livre = m_fd >= 0 ? ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 : !ArquivoTravadoPorProcesso(arquivo);
        if (livre)
            return;
        if (prazo.hasExpired())
            break;
        QThread::msleep(100);
    }
    // A throwing constructor never runs the destructor, so the descriptor is closed here.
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
    // stat follows links, so the model is the file a link leads to.
    const bool substitui = ::stat(QFile::encodeName(alvo).constData(), &modelo) == 0 && S_ISREG(modelo.st_mode);
    // No file to replace, and either no folder fallback was asked for or the folder cannot be
    // read: nothing to copy.
    if (!substitui
        && (!pastaSeNovo || ::stat(QFile::encodeName(QFileInfo(alvo).absolutePath()).constData(), &modelo) != 0))
        return true;
    struct stat atual {};
    const QByteArray caminho = QFile::encodeName(novo);
    // lstat and lchown act on the prepared file itself, never on something it may link to.
    if (::lstat(caminho.constData(), &atual) != 0)
        return false;
    // Already matching needs no lchown, so a process that is not root succeeds here.
    if (atual.st_uid == modelo.st_uid && atual.st_gid == modelo.st_gid)
        return true;
    // A new file that cannot take the folder's owner stays the user's, as any file he writes.
    return ::lchown(caminho.constData(), modelo.st_uid, modelo.st_gid) == 0 || !substitui;
}

void SubstituirArquivo(const QString &novo, const QString &alvo)
{
    // A link stays: the file it leads to is the one replaced, in its own folder.
    const QString real = ArquivoReal(alvo);
    // The lock lives until the function returns, so the rename happens while no engine can open
    // the file.
    const TravaArquivoLivre trava(real);
    const Renomeacao feito = RenomearNoDisco(novo, real);
    // Captured at once, before building the messages can change errno.
    const int erro = errno;
    switch (feito) {
    case Renomeacao::Feita:
        return;
    case Renomeacao::NaoGravada:
        throw ZuvError(QStringLiteral("Não foi possível gravar %1 no disco: %2").arg(nativo(real), MotivoErroGravacao(erro)));
    case Renomeacao::NaoRenomeada:
        throw ZuvError(QStringLiteral("Não foi possível gravar %1: %2")
                           .arg(nativo(real), erro == EXDEV ? QStringLiteral("o arquivo preparado está em outro disco")
                                                            : QString::fromLocal8Bit(std::strerror(erro))));
    // A separate type lets callers tell a file that was replaced without confirmation from one
    // that was not replaced at all.
    case Renomeacao::NaoConfirmada:
        throw SubstituicaoNaoConfirmada(QStringLiteral("O arquivo %1 foi substituído, mas o disco não confirmou a "
                                                       "gravação: %2")
                                            .arg(nativo(real), MotivoErroGravacao(erro)));
    }
}

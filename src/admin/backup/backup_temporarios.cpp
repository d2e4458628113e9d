#include "admin/backup/backup_temporarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <sys/stat.h>

namespace {

const QString kSufixoTrava = QStringLiteral(".trava");
const QStringList kPrefixos{QStringLiteral(".zuv-backup-"), QStringLiteral(".zuv-restauracao-")};

// Only a lock whose process is gone is taken over (never one that is merely old).
std::unique_ptr<QLockFile> travar(const QString &caminho)
{
    auto trava = std::make_unique<QLockFile>(caminho + kSufixoTrava);
    trava->setStaleLockTime(0);
    if (!trava->tryLock(0))
        return nullptr;
    return trava;
}

QString aleatorio()
{
    static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras) - 1)]);
    return s;
}

void remover(const QString &caminho)
{
    const QFileInfo fi(caminho);
    if (fi.isDir() && !fi.isSymLink())
        QDir(caminho).removeRecursively();
    else if (fi.exists() || fi.isSymLink())
        QFile::remove(caminho);
}

// The user's folder: a work area stands for the folder it was made in.
QString pastaDoUsuario(const QString &pasta)
{
    const QFileInfo fi(pasta);
    for (const QString &p : kPrefixos)
        if (fi.fileName().startsWith(p))
            return fi.absolutePath();
    return fi.absoluteFilePath();
}

} // namespace

SemEspaco::SemEspaco(const QString &pasta, bool restauracao)
    : ZuvError((restauracao ? QStringLiteral("Não há espaço suficiente no disco para a restauração (pasta %1).\r"
                                             "Nada foi alterado. Libere espaço no disco e tente novamente.")
                            : QStringLiteral("Não há espaço suficiente no disco para o backup (pasta %1).\r"
                                             "O backup não foi gravado. Libere espaço no disco ou escolha outra "
                                             "pasta e tente novamente."))
                   .arg(QDir::toNativeSeparators(pastaDoUsuario(pasta))))
{
}

bool DiscoCheio(const QString &pasta)
{
    QStorageInfo disco(pasta);
    disco.refresh();
    return disco.isValid() && disco.bytesAvailable() < 64 * 1024;
}

AreaTemporaria::AreaTemporaria(const QString &pasta, const QString &uso, Tipo tipo, const QString &sufixo)
{
    const QString base = QDir(pasta).absolutePath() + QStringLiteral("/.zuv-") + uso + QLatin1Char('-');
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        const QString caminho = base + aleatorio() + sufixo;
        if (QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink())
            continue;
        // The lock comes first: a name without one is never a running process's.
        auto trava = travar(caminho);
        if (!trava)
            continue;
        if (tipo == Tipo::Pasta && ::mkdir(QFile::encodeName(caminho).constData(), 0700) != 0)
            return;   // the lock goes with `trava`
        m_trava = std::move(trava);
        m_caminho = caminho;
        return;
    }
}

std::unique_ptr<AreaTemporaria> AreaTemporaria::assumir(const QString &caminho)
{
    auto trava = travar(caminho);
    if (!trava)
        return nullptr;
    std::unique_ptr<AreaTemporaria> area(new AreaTemporaria);
    area->m_caminho = caminho;
    area->m_trava = std::move(trava);
    return area;
}

AreaTemporaria::~AreaTemporaria()
{
    if (m_caminho.isEmpty())
        return;
    remover(m_caminho);
    m_trava->unlock();
}

void LimparSobras(const QString &pasta)
{
    const QDir dir(pasta);
    QStringList filtros;
    for (const QString &p : kPrefixos)
        filtros << p + QLatin1Char('*');
    const QFileInfoList achados =
        dir.entryInfoList(filtros, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : achados) {
        QString caminho = fi.absoluteFilePath();
        // A lock left without its work file is dealt with as that file.
        if (caminho.endsWith(kSufixoTrava))
            caminho.chop(kSufixoTrava.size());
        auto trava = travar(caminho);
        if (!trava)
            continue;   // its process still works there
        remover(caminho);
        trava->unlock();
    }
}

#include "admin/backup/backup_temporarios.h"

#include "ground/inifile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <sys/stat.h>

namespace {

const QString kSufixoTrava = QStringLiteral(".trava");
const QString kSufixoDiario = QStringLiteral(".diario");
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

// The work areas named by the records of restores in `pasta` and in the program
// folder: they hold what a dead restore still has to put in place, and only its
// recovery removes them (another program folder's clean-up, a copy's, must not).
QSet<QString> areasDeRegistros(const QString &pasta)
{
    QSet<QString> areas;
    QSet<QString> pastas{QDir(pasta).absolutePath(), QDir(ProgramFolder()).absolutePath()};
    for (const QString &p : std::as_const(pastas)) {
        const QFileInfoList registros = QDir(p).entryInfoList({QStringLiteral(".zuv-restauracao-*") + kSufixoDiario},
                                                             QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &fi : registros) {
            QFile f(fi.absoluteFilePath());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (const QJsonValue &a : QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("areas")).toArray())
                areas.insert(QFileInfo(a.toString()).absoluteFilePath());
        }
    }
    return areas;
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

void AreaTemporaria::soltar()
{
    if (m_caminho.isEmpty())
        return;
    m_caminho.clear();
    m_trava->unlock();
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
    const QSet<QString> anotadas = areasDeRegistros(pasta);
    for (const QFileInfo &fi : achados) {
        QString caminho = fi.absoluteFilePath();
        // A lock left without its work file is dealt with as that file.
        if (caminho.endsWith(kSufixoTrava))
            caminho.chop(kSufixoTrava.size());
        if (caminho.endsWith(kSufixoDiario) || anotadas.contains(caminho))
            continue;
        auto trava = travar(caminho);
        if (!trava)
            continue;   // its process still works there
        remover(caminho);
        trava->unlock();
    }
}

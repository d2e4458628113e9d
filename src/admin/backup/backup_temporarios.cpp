#include "admin/backup/backup_temporarios.h"
#include "ground/acessoarquivo.h"

#include "core/util/numberroutines.h"
#include "ground/inifile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kSufixoTrava = QStringLiteral(".trava");
const QString kSufixoDiario = QStringLiteral(".diario");
const QString kSufixoRegistro = QStringLiteral(".registro");
const QString kSufixoNota = QStringLiteral(".areas");
const QStringList kPrefixos{QStringLiteral(".zuv-backup-"), QStringLiteral(".zuv-restauracao-")};

// Whether the process that wrote the lock still runs, as far as can be told: one
// of another computer (a program folder on a shared disk) cannot be, so it does.
bool donoVivo(const QLockFile &trava)
{
    qint64 pid = 0;
    QString maquina;
    if (!trava.getLockInfo(&pid, &maquina, nullptr))
        return false;
    return maquina != QSysInfo::machineHostName() || ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Only a lock whose process is gone is taken over (never one that is merely old).
// Null when it is not taken; `viva` then tells whether a running program holds it,
// or no lock could be made there at all (a full or read-only disk, no permission):
// that is nobody's lock.
std::unique_ptr<QLockFile> travar(const QString &caminho, bool *viva = nullptr)
{
    auto trava = std::make_unique<QLockFile>(caminho + kSufixoTrava);
    trava->setStaleLockTime(0);
    // Twice: the holder may let it go between the attempt and the look at it.
    for (int vez = 0; vez < 2; ++vez) {
        if (trava->tryLock(0))
            return trava;
        if (trava->error() != QLockFile::LockFailedError)
            break;
        if (donoVivo(*trava)) {
            if (viva)
                *viva = true;
            return nullptr;
        }
    }
    if (viva)
        *viva = false;
    return nullptr;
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
    QFile::remove(caminho + kSufixoRegistro);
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

QJsonObject lerJson(const QString &arquivo, bool *legivel = nullptr)
{
    QFile f(arquivo);
    const bool aberto = f.open(QIODevice::ReadOnly);
    if (legivel)
        *legivel = aberto;
    return aberto ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

QSet<QString> areasDoRegistro(const QJsonObject &registro)
{
    QSet<QString> areas;
    for (const QJsonValue &a : registro.value(QStringLiteral("areas")).toArray())
        areas.insert(CaminhoResolvido(a.toString()));
    return areas;
}

// The work areas named by the records of restores in `pasta` and in the program
// folder (records of an earlier version name theirs there only).
QSet<QString> areasDeRegistros(const QString &pasta)
{
    QSet<QString> areas;
    const QSet<QString> pastas{CaminhoResolvido(pasta), CaminhoResolvido(ProgramFolder())};
    for (const QString &p : pastas) {
        const QFileInfoList registros = QDir(p).entryInfoList({QStringLiteral(".zuv-restauracao-*") + kSufixoDiario},
                                                             QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &fi : registros)
            areas.unite(areasDoRegistro(lerJson(fi.absoluteFilePath())));
    }
    return areas;
}

// The area is named by a record still waiting, wherever that record is: it stays
// while the record is there, or cannot be reached to tell (its disk not mounted).
bool esperadaPorRegistro(const QString &area)
{
    QFile f(area + kSufixoRegistro);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString registro = QString::fromUtf8(f.readAll()).trimmed();
    if (registro.isEmpty())
        return false;
    if (!QFileInfo::exists(registro))
        return !QFileInfo(QFileInfo(registro).absolutePath()).isDir();
    bool legivel = false;
    const QJsonObject d = lerJson(registro, &legivel);
    return !legivel || areasDoRegistro(d).contains(CaminhoResolvido(area));
}

bool nomeDeArea(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^\\.zuv-(backup|restauracao)-[A-Za-z0-9]{6}(\\.fdb)?$"));
    return re.match(nome).hasMatch();
}

// A name a backup or restore makes: a work area, a note, a record, the lock or the
// record's name beside one of them, or the temporary a save of a note or record
// writes first ("<name>.XXXXXX"). Captures the work file it belongs to and the
// save's temporary part. Other names under the same prefixes are nobody's here:
// left alone.
QRegularExpressionMatch nomeDeTrabalho(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\.zuv-(?:backup|restauracao)-[A-Za-z0-9]{6}(?:\\.fdb|\\.areas|\\.diario)?)"
        "(?:\\.trava|\\.registro|(\\.[A-Za-z0-9]{6}))?$"));
    return re.match(nome);
}

// Removes the work file or folder of a run that is gone, unless a waiting record needs it.
void removerSeAbandonada(const QString &caminho, const QSet<QString> &anotadas)
{
    if (anotadas.contains(CaminhoResolvido(caminho)) || esperadaPorRegistro(caminho))
        return;
    auto trava = travar(caminho);
    if (!trava)
        return;   // its process still works there
    if (caminho.endsWith(kSufixoNota)) {
        // A dead backup's note: the areas it made elsewhere go with it.
        QFile nota(caminho);
        if (nota.open(QIODevice::ReadOnly)) {
            for (const QByteArray &linha : nota.readAll().split('\n')) {
                const QString area = QString::fromUtf8(linha).trimmed();
                if (!area.isEmpty() && nomeDeArea(QFileInfo(area).fileName()))
                    removerSeAbandonada(area, anotadas);
            }
        }
    }
    remover(caminho);
    trava->unlock();
}

} // namespace

SemEspaco::SemEspaco(const QString &pasta, bool restauracao, qint64 necessario)
    : ZuvError([&] {
          const QString onde = QDir::toNativeSeparators(pastaDoUsuario(pasta));
          QString texto = restauracao
                              ? QStringLiteral("Não há espaço suficiente no disco para a restauração (pasta %1).\r")
                              : QStringLiteral("Não há espaço suficiente no disco para o backup (pasta %1).\r");
          texto = texto.arg(onde);
          const qint64 livre = EspacoLivre(pastaDoUsuario(pasta));
          if (necessario > 0 && livre >= 0)
              texto += QStringLiteral("São necessários cerca de %1 livres nessa pasta; há %2.\r")
                           .arg(FormatarTamanhoBytes(necessario), FormatarTamanhoBytes(livre));
          return texto
                 + (restauracao ? QStringLiteral("Nada foi alterado. Libere espaço no disco e tente novamente.")
                                : QStringLiteral("O backup não foi gravado. Libere espaço no disco ou escolha outra "
                                                 "pasta e tente novamente."));
      }())
{
}

bool DiscoCheio(const QString &pasta)
{
    QStorageInfo disco(pasta);
    disco.refresh();
    return disco.isValid() && disco.bytesAvailable() < 64 * 1024;
}

QString MotivoSemGravacao(const QString &pasta)
{
    const QByteArray nome = QFile::encodeName(pasta);
    struct statvfs disco {};
    if (::statvfs(nome.constData(), &disco) == 0 && (disco.f_flag & ST_RDONLY))
        return MotivoErroGravacao(EROFS);
    if (::access(nome.constData(), W_OK) != 0)
        return MotivoErroGravacao(errno);
    if (DiscoCheio(pasta))
        return MotivoErroGravacao(ENOSPC);
    return QStringLiteral("não foi possível criar arquivos nela");
}

bool BackupEmAndamento()
{
    const QFileInfoList travas = QDir(ProgramFolder()).entryInfoList(
        {QStringLiteral(".zuv-backup-*") + kSufixoNota + kSufixoTrava}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : travas) {
        bool viva = false;
        // One taken was a dead backup's: let go, its note is the clean-up's.
        if (!travar(fi.absoluteFilePath().chopped(kSufixoTrava.size()), &viva) && viva)
            return true;
    }
    return false;
}

qint64 EspacoLivre(const QString &pasta)
{
    QStorageInfo disco(pasta);
    disco.refresh();
    return disco.isValid() && disco.isReady() ? disco.bytesAvailable() : -1;
}

QString CaminhoResolvido(const QString &caminho)
{
    const QString absoluto = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    const QString real = QFileInfo(absoluto).canonicalFilePath();
    if (!real.isEmpty())
        return real;
    // Not there (or a link leading nowhere): the folders on the way are resolved.
    const qsizetype corte = absoluto.lastIndexOf(QLatin1Char('/'));
    if (corte <= 0)
        return absoluto;
    const QString pai = CaminhoResolvido(absoluto.left(corte));
    return (pai == QLatin1String("/") ? QString() : pai) + absoluto.mid(corte);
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

std::unique_ptr<AreaTemporaria> AreaTemporaria::assumir(const QString &caminho, QString *semTrava)
{
    bool viva = false;
    auto trava = travar(caminho, &viva);
    if (!trava) {
        if (semTrava)
            *semTrava = viva ? QString() : MotivoSemGravacao(QFileInfo(caminho).absolutePath());
        return nullptr;
    }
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

AreasDoBackup::AreasDoBackup()
    : m_nota(ProgramFolder(), QStringLiteral("backup"), AreaTemporaria::Tipo::Arquivo, kSufixoNota)
{
}

// Without a note (the program folder read-only) the backup still runs; only a
// death midway would leave its areas to the next backup in their folders.
void AreasDoBackup::anotar(const QString &area)
{
    m_areas << QFileInfo(area).absoluteFilePath();
    if (!m_nota.valida())
        return;
    QSaveFile f(m_nota.caminho());
    if (f.open(QIODevice::WriteOnly) && f.write(m_areas.join(QLatin1Char('\n')).toUtf8() + '\n') >= 0)
        ConcluirGravacao(f);
}

void AnotarRegistroDaArea(const QString &area, const QString &registro)
{
    QFile f(area + kSufixoRegistro);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(CaminhoResolvido(registro).toUtf8() + '\n');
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
        const QRegularExpressionMatch m = nomeDeTrabalho(fi.fileName());
        if (!m.hasMatch())
            continue;
        // A lock, a record's name or a save's temporary goes with the work file it
        // belongs to: the temporary only once that file's process is gone, as the
        // process may be writing it right now.
        const QString caminho = fi.absolutePath() + QLatin1Char('/') + m.captured(1);
        if (m.hasCaptured(2)) {
            if (auto trava = travar(caminho)) {
                QFile::remove(fi.absoluteFilePath());
                trava->unlock();
            }
            continue;
        }
        if (caminho.endsWith(kSufixoDiario))
            continue;
        removerSeAbandonada(caminho, anotadas);
    }
}

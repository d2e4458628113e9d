#include "admin/backup/backup_diario.h"
#include "admin/backup/backup.h"
#include "admin/backup/backup_substituicao.h"
#include "ground/inifile.h"
#include "ground/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>

namespace {

const QString kPadrao = QStringLiteral(".zuv-restauracao-*.diario");

// A file's identity: a rename keeps it, so the database in place tells whether it was swapped.
QString identidade(const QString &arquivo)
{
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
}

QString nativo(const QString &arquivo)
{
    return QDir::toNativeSeparators(arquivo);
}

// One dead restore; its record is removed when `diario` goes.
QString retomar(const QString &caminho, QSet<QString> &pastas)
{
    QFile f(caminho);
    const QJsonObject d = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    for (const QJsonValue &a : d.value(QStringLiteral("areas")).toArray())
        pastas.insert(QFileInfo(a.toString()).absolutePath());
    const QString arquivoZip = nativo(d.value(QStringLiteral("arquivo")).toString());
    const QJsonArray prontos = d.value(QStringLiteral("prontos")).toArray();
    const bool temBanco = d.value(QStringLiteral("temBanco")).toBool();
    const QString banco = d.value(QStringLiteral("banco")).toString();
    const QString novoId = d.value(QStringLiteral("bancoNovo")).toString();
    const bool bancoTrocado = temBanco && !novoId.isEmpty() && identidade(banco) == novoId;
    const bool terminar = d.value(QStringLiteral("preparado")).toBool() && (bancoTrocado || !temBanco);
    if (!terminar)
        return QStringLiteral("A última restauração (arquivo %1) foi interrompida antes de substituir os dados: "
                              "nada foi alterado.\rOs arquivos de trabalho que ela deixou foram removidos.")
            .arg(arquivoZip);

    QStringList feitos;
    QStringList falhas;
    if (bancoTrocado)
        feitos << QFileInfo(banco).fileName();
    for (const QJsonValue &v : prontos) {
        const QJsonArray par = v.toArray();
        const QString novo = par.at(0).toString();
        const QString alvo = par.at(1).toString();
        const QString nome = QFileInfo(alvo).fileName();
        if (!QFileInfo::exists(novo)) {
            // Put in place before the process died, or lost: the target tells.
            if (QFileInfo::exists(alvo))
                feitos << nome;
            else
                falhas << nome + QStringLiteral(": o arquivo preparado não foi encontrado");
            continue;
        }
        try {
            SubstituirArquivo(novo, alvo);
            feitos << nome;
        } catch (const ZuvError &e) {
            falhas << nome + QStringLiteral(": ") + e.message();
        }
    }
    QString texto = QStringLiteral("A última restauração (arquivo %1) foi interrompida depois de substituir os "
                                   "dados.\r")
                        .arg(arquivoZip);
    if (falhas.isEmpty())
        return texto + QStringLiteral("Ela foi concluída agora. Restaurados:\r") + feitos.join(QLatin1Char('\r'));
    return texto + QStringLiteral("Não foi possível concluí-la.\rRestaurados:\r") + feitos.join(QLatin1Char('\r'))
           + QStringLiteral("\r\rNão restaurados (restaure-os novamente):\r") + falhas.join(QLatin1Char('\r'));
}

} // namespace

DiarioRestauracao::DiarioRestauracao(const QString &arquivoZip, bool temBanco)
    : m_arquivo(ProgramFolder(), QStringLiteral("restauracao"), AreaTemporaria::Tipo::Arquivo,
                QStringLiteral(".diario"))
{
    m_dados.insert(QStringLiteral("arquivo"), QFileInfo(arquivoZip).absoluteFilePath());
    m_dados.insert(QStringLiteral("temBanco"), temBanco);
    gravar();
}

void DiarioRestauracao::anotarArea(const QString &caminho)
{
    QJsonArray areas = m_dados.value(QStringLiteral("areas")).toArray();
    areas.append(QFileInfo(caminho).absoluteFilePath());
    m_dados.insert(QStringLiteral("areas"), areas);
    gravar();
}

void DiarioRestauracao::anotarProntos(const QList<QPair<QString, QString>> &novoEAlvo)
{
    QJsonArray prontos;
    for (const auto &[novo, alvo] : novoEAlvo)
        prontos.append(QJsonArray{QFileInfo(novo).absoluteFilePath(), QFileInfo(alvo).absoluteFilePath()});
    m_dados.insert(QStringLiteral("prontos"), prontos);
    m_dados.insert(QStringLiteral("preparado"), true);
    gravar();
}

void DiarioRestauracao::anotarBancoNovo(const QString &banco, const QString &novo)
{
    m_dados.insert(QStringLiteral("banco"), QFileInfo(banco).absoluteFilePath());
    m_dados.insert(QStringLiteral("bancoNovo"), identidade(novo));
    gravar();
}

// Without a record (the program folder read-only) the restore still runs; only a
// death midway would go untold.
void DiarioRestauracao::gravar()
{
    if (!m_arquivo.valida())
        return;
    QSaveFile f(m_arquivo.caminho());
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QJsonDocument(m_dados).toJson(QJsonDocument::Compact));
    f.commit();
}

QString RetomarRestauracaoInterrompida()
{
    const QString programa = ProgramFolder();
    QSet<QString> pastas{QFileInfo(programa).absoluteFilePath()};
    const ConexaoFirebird banco = ConexaoConfigurada();
    if (banco.embedded() && !banco.database.isEmpty())
        pastas.insert(QFileInfo(banco.database).absolutePath());
    QStringList textos;
    const QFileInfoList diarios =
        QDir(programa).entryInfoList({kPadrao}, QDir::Files | QDir::Hidden | QDir::System, QDir::Time | QDir::Reversed);
    for (const QFileInfo &fi : diarios) {
        const auto diario = AreaTemporaria::assumir(fi.absoluteFilePath());
        if (!diario)
            continue;   // a restore still running in another process
        textos << retomar(fi.absoluteFilePath(), pastas);
    }
    // What dead backups and restores left, here and wherever they noted work.
    for (const QString &pasta : std::as_const(pastas))
        if (QFileInfo(pasta).isDir())
            LimparSobras(pasta);
    return textos.join(QStringLiteral("\r\r"));
}

void AvisarRestauracaoInterrompida()
{
    const QString texto = RetomarRestauracaoInterrompida();
    if (!texto.isEmpty())
        Prompt::warning(texto);
}

#include "admin/backup/backup_diario.h"
#include "admin/backup/backup.h"
#include "admin/backup/backup_restauracao.h"
#include "admin/backup/backup_substituicao.h"
#include "ground/inifile.h"
#include "ground/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSet>

#include <memory>
#include <vector>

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

// Names the work areas of a restore are made under (AreaTemporaria).
bool nomeDeArea(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^\\.zuv-restauracao-[A-Za-z0-9]{6}(\\.fdb)?$"));
    return re.match(nome).hasMatch();
}

QString caminhoAbsoluto(const QString &caminho)
{
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

// The configured database `banco` as this installation has it, and the file a link there leads to.
QStringList caminhosDoBanco(const QString &banco)
{
    if (banco.isEmpty())
        return {};
    QStringList c{caminhoAbsoluto(banco)};
    const QString real = QFileInfo(banco).canonicalFilePath();
    if (!real.isEmpty() && !c.contains(real))
        c << real;
    return c;
}

// Why a record read back from disk is not this installation's restore (made in
// another program folder, a copy of one, or for another database, or naming files
// it did not make or that are not the program's); empty when it is.
QString naoPertence(const QJsonObject &d, QStringList &areas)
{
    const QString programa = caminhoAbsoluto(ProgramFolder());
    const QString doRegistro = d.value(QStringLiteral("programa")).toString();
    if (doRegistro != programa || d.value(QStringLiteral("programaId")).toString() != identidade(programa))
        return QStringLiteral("foi feito na pasta do programa %1, não nesta").arg(nativo(doRegistro));
    const QString configurado = ConexaoConfigurada().database;
    const QStringList bancos = caminhosDoBanco(configurado);
    const QString bancoConfigurado = d.value(QStringLiteral("bancoConfigurado")).toString();
    if (bancoConfigurado.isEmpty() || bancoConfigurado != configurado)
        return QStringLiteral("foi feito para o banco de dados %1").arg(nativo(bancoConfigurado));
    const QString destino = caminhoAbsoluto(d.value(QStringLiteral("destino")).toString());
    QStringList pastas{programa, destino};
    for (const QString &b : bancos)
        pastas << QFileInfo(b).absolutePath();
    for (const QJsonValue &a : d.value(QStringLiteral("areas")).toArray()) {
        const QFileInfo fi(a.toString());
        if (!nomeDeArea(fi.fileName()) || !pastas.contains(fi.absolutePath()))
            return QStringLiteral("%1 não é uma área de trabalho de restauração").arg(nativo(a.toString()));
        areas << fi.absoluteFilePath();
    }
    if (d.value(QStringLiteral("temBanco")).toBool() && d.contains(QStringLiteral("banco"))
        && !bancos.contains(caminhoAbsoluto(d.value(QStringLiteral("banco")).toString())))
        return QStringLiteral("substituiria %1, que não é o banco de dados desta instalação")
            .arg(nativo(d.value(QStringLiteral("banco")).toString()));
    for (const QJsonValue &v : d.value(QStringLiteral("prontos")).toArray()) {
        const QJsonArray par = v.toArray();
        const QFileInfo novo(par.at(0).toString());
        const QFileInfo alvo(par.at(1).toString());
        // Each ready file lies in one of its areas, beside the file it replaces, under its name.
        if (!areas.contains(novo.absolutePath()) || QFileInfo(novo.absolutePath()).absolutePath() != alvo.absolutePath()
            || novo.fileName() != alvo.fileName())
            return QStringLiteral("%1 não foi preparado por ela").arg(nativo(novo.filePath()));
        EntradaZip e;
        e.nomeCompleto = alvo.fileName();
        const bool doPrograma = ClassificarEntrada(e, QString()).tipo != TipoItemBackup::Recusado;
        const bool banco = bancos.contains(caminhoAbsoluto(alvo.filePath())) || MesmoCaminho(alvo.filePath(), bancos.value(0));
        if (!doPrograma || banco || (alvo.absolutePath() != programa && alvo.absolutePath() != destino))
            return QStringLiteral("%1 não é um arquivo que a restauração substitui").arg(nativo(alvo.filePath()));
    }
    return QString();
}

// One dead restore, whose record is locked here. Empty when there is nothing to
// tell: the record gone or unreadable (another start finished it meanwhile).
// `manter` is set when the record must stay where it is.
QString retomar(const QString &caminho, QSet<QString> &pastas, bool &manter)
{
    manter = true;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QJsonParseError erro{};
    const QJsonObject d = QJsonDocument::fromJson(f.readAll(), &erro).object();
    f.close();
    if (erro.error != QJsonParseError::NoError || d.isEmpty())
        return QString();
    QStringList areas;
    const QString motivo = naoPertence(d, areas);
    if (!motivo.isEmpty())
        return QStringLiteral("Foi encontrado o registro de uma restauração interrompida que não pertence a esta "
                              "instalação do programa:\r%1\r(%2)\r\rEle não foi usado: nada foi alterado. Para "
                              "concluir essa restauração, inicie o programa na pasta onde ela foi feita; "
                              "se ela não for mais necessária, apague esse arquivo.")
            .arg(nativo(caminho), motivo);
    manter = false;
    // Its work areas are this run's from now on: nobody else's clean-up removes
    // what is still to be put in place.
    std::vector<std::unique_ptr<AreaTemporaria>> assumidas;
    for (const QString &a : std::as_const(areas)) {
        pastas.insert(QFileInfo(a).absolutePath());
        if (auto area = AreaTemporaria::assumir(a))
            assumidas.push_back(std::move(area));
    }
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
            // Put in place before the process died only if the file there is the one prepared.
            const QString id = par.at(2).toString();
            if (!id.isEmpty() && identidade(alvo) == id)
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
    QString restaurados = feitos.isEmpty() ? QString()
                                           : QStringLiteral("Restaurados:\r") + feitos.join(QLatin1Char('\r'))
                                                 + QStringLiteral("\r\r");
    return texto + QStringLiteral("Não foi possível concluí-la.\r") + restaurados
           + QStringLiteral("Não restaurados (restaure-os novamente):\r") + falhas.join(QLatin1Char('\r'));
}

} // namespace

DiarioRestauracao::DiarioRestauracao(const QString &arquivoZip, const QString &destino, bool temBanco)
    : m_arquivo(ProgramFolder(), QStringLiteral("restauracao"), AreaTemporaria::Tipo::Arquivo,
                QStringLiteral(".diario"))
{
    // What tells at the next start that the record is this installation's: the
    // program folder (a copy of it is another folder) and the database.
    const QString programa = caminhoAbsoluto(ProgramFolder());
    m_dados.insert(QStringLiteral("programa"), programa);
    m_dados.insert(QStringLiteral("programaId"), identidade(programa));
    m_dados.insert(QStringLiteral("bancoConfigurado"), ConexaoConfigurada().database);
    m_dados.insert(QStringLiteral("destino"), caminhoAbsoluto(destino));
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
        prontos.append(QJsonArray{QFileInfo(novo).absoluteFilePath(), QFileInfo(alvo).absoluteFilePath(),
                                  identidade(novo)});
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
        auto diario = AreaTemporaria::assumir(fi.absoluteFilePath());
        if (!diario)
            continue;   // a restore still running in another process
        bool manter = true;
        const QString texto = retomar(fi.absoluteFilePath(), pastas, manter);
        if (manter)
            diario->soltar();
        if (!texto.isEmpty())
            textos << texto;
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

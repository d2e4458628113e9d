#include "admin/backup/backup_diario.h"
#include "admin/backup/backup.h"
#include "admin/backup/backup_restauracao.h"
#include "admin/backup/backup_substituicao.h"
#include "ground/acessoarquivo.h"
#include "ground/inifile.h"
#include "ground/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSet>

#include <memory>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

const QString kPadrao = QStringLiteral(".zuv-restauracao-*.diario");

const QString kPorConteudo = QStringLiteral("conteudo:");

// Whether the file system keeps a file's inode number from one mount to the next.
// FAT and exFAT have none on the disk and give them anew; a FUSE file system
// (exFAT on a pen drive) numbers files in the order they are looked up; a
// network share may do either.
bool inodeDura(const QString &caminho)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(caminho).constData(), &fs) != 0)
        return true;
    switch (quint32(fs.f_type)) {
    case 0x4d44u:       // FAT
    case 0x2011bab0u:   // exFAT
    case 0x65735546u:   // FUSE
    case 0xff534d42u:   // CIFS
    case 0xfe534d42u:   // SMB2
    case 0x517bu:       // SMB
        return false;
    default:
        return true;
    }
}

// A file judged by its content: its size and SHA-256.
QString impressao(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QString();
    return kPorConteudo + QString::number(f.size()) + QLatin1Char(':') + QString::fromLatin1(hash.result().toHex());
}

// What lasts of a file or folder across a reboot, whatever path reaches it: its
// inode and birth time ("inode/nanoseconds", 0 when the file system keeps none).
// Not the device number: a disk may come back under another one. A rename keeps
// both, so the database in place tells whether it was swapped. Where inode numbers
// do not last, a file is named by its content instead, and a folder ("-") by its
// path alone.
QString identidade(const QString &caminho)
{
    struct statx st {};
    if (::statx(AT_FDCWD, QFile::encodeName(caminho).constData(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0)
        return QString();
    if (!inodeDura(caminho))
        return S_ISDIR(st.stx_mode) ? QStringLiteral("-") : impressao(caminho);
    const qint64 nascimento =
        (st.stx_mask & STATX_BTIME) ? qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec : 0;
    return QStringLiteral("%1/%2").arg(qulonglong(st.stx_ino)).arg(nascimento);
}

// Whether what is at `caminho` is what `gravada` names. An earlier version wrote
// "device:inode", of which only the inode is trusted; a birth time counts when
// both sides know it.
bool mesmaIdentidade(const QString &gravada, const QString &caminho)
{
    if (gravada == QLatin1String("-"))
        return QFileInfo(caminho).isDir();
    if (gravada.startsWith(kPorConteudo))
        return impressao(caminho) == gravada;
    const QStringList atual = identidade(caminho).split(QLatin1Char('/'));
    if (gravada.isEmpty() || atual.size() != 2)
        return false;
    if (gravada.contains(QLatin1Char(':')))
        return gravada.section(QLatin1Char(':'), 1) == atual[0];
    const QStringList g = gravada.split(QLatin1Char('/'));
    return g.size() == 2 && g[0] == atual[0]
           && (g[1] == QLatin1String("0") || atual[1] == QLatin1String("0") || g[1] == atual[1]);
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

// A file a restore replaces, as stored: the folders on its way resolved, its own
// name kept (a link there stays one).
QString alvoResolvido(const QString &alvo)
{
    const QFileInfo fi(alvo);
    const QString pasta = CaminhoResolvido(fi.absolutePath());
    return (pasta == QLatin1String("/") ? QString() : pasta) + QLatin1Char('/') + fi.fileName();
}

// The folder of the file `alvo` leads to (also when a link there leads nowhere now):
// where the file to put in its place was prepared.
QString pastaDoArquivo(const QString &alvo)
{
    const QFileInfo fi(alvo);
    if (!fi.isSymLink())
        return CaminhoResolvido(fi.absolutePath());
    const QString real = fi.canonicalFilePath();
    return CaminhoResolvido(QFileInfo(real.isEmpty() ? fi.symLinkTarget() : real).absolutePath());
}

// The configured database `banco` as stored, and the file a link there leads to.
QStringList caminhosDoBanco(const QString &banco)
{
    if (banco.isEmpty())
        return {};
    QStringList c{alvoResolvido(banco)};
    const QString real = QFileInfo(banco).canonicalFilePath();
    if (!real.isEmpty() && !c.contains(real))
        c << real;
    return c;
}

// Why a record read back from disk is not this installation's restore (made in
// another program folder, a copy of one, or for another database, or naming files
// it did not make or that are not the program's); empty when it is. Paths are
// compared resolved: the program folder may be reached through a link or not.
QString naoPertence(const QJsonObject &d, QStringList &areas)
{
    const QString programa = CaminhoResolvido(ProgramFolder());
    const QString doRegistro = d.value(QStringLiteral("programa")).toString();
    if (doRegistro.isEmpty() || CaminhoResolvido(doRegistro) != programa)
        return QStringLiteral("foi feito na pasta do programa %1, não nesta").arg(nativo(doRegistro));
    if (!mesmaIdentidade(d.value(QStringLiteral("programaId")).toString(), programa))
        return QStringLiteral("foi feito em outra pasta do programa que estava neste mesmo lugar (%1); esta foi "
                              "copiada ou criada depois")
            .arg(nativo(programa));
    const QString configurado = ConexaoConfigurada().database;
    const QString bancoConfigurado = d.value(QStringLiteral("bancoConfigurado")).toString();
    if (bancoConfigurado.isEmpty() || (bancoConfigurado != configurado && !MesmoCaminho(bancoConfigurado, configurado)))
        return QStringLiteral("foi feito para o banco de dados %1").arg(nativo(bancoConfigurado));
    const QStringList bancos = caminhosDoBanco(configurado);
    const QString destino = CaminhoResolvido(d.value(QStringLiteral("destino")).toString());
    const QJsonArray prontos = d.value(QStringLiteral("prontos")).toArray();
    QStringList pastas{programa, destino};
    for (const QString &b : bancos)
        pastas << QFileInfo(b).absolutePath();
    for (const QJsonValue &v : prontos)
        pastas << pastaDoArquivo(v.toArray().at(1).toString());
    for (const QJsonValue &a : d.value(QStringLiteral("areas")).toArray()) {
        const QString area = CaminhoResolvido(a.toString());
        const QFileInfo fi(area);
        if (!nomeDeArea(fi.fileName()) || !pastas.contains(fi.absolutePath()))
            return QStringLiteral("%1 não é uma área de trabalho de restauração").arg(nativo(a.toString()));
        areas << area;
    }
    const QString banco = d.value(QStringLiteral("banco")).toString();
    if (d.value(QStringLiteral("temBanco")).toBool() && !banco.isEmpty() && !bancos.contains(alvoResolvido(banco))
        && !MesmoCaminho(banco, configurado))
        return QStringLiteral("substituiria %1, que não é o banco de dados desta instalação").arg(nativo(banco));
    for (const QJsonValue &v : prontos) {
        const QJsonArray par = v.toArray();
        const QString novo = CaminhoResolvido(par.at(0).toString());
        const QString alvo = alvoResolvido(par.at(1).toString());
        const QString area = QFileInfo(novo).absolutePath();
        const QString pastaDaArea = QFileInfo(area).absolutePath();
        // Each ready file lies in one of its areas under the name of the file it replaces,
        // beside the file a link there leads to (or, made by an earlier version, beside the link).
        if (!areas.contains(area) || QFileInfo(novo).fileName() != QFileInfo(alvo).fileName()
            || (pastaDaArea != pastaDoArquivo(alvo) && pastaDaArea != QFileInfo(alvo).absolutePath()))
            return QStringLiteral("%1 não foi preparado por ela").arg(nativo(par.at(0).toString()));
        EntradaZip e;
        e.nomeCompleto = QFileInfo(alvo).fileName();
        const bool doPrograma = ClassificarEntrada(e, QString()).tipo != TipoItemBackup::Recusado;
        const bool ehBanco = bancos.contains(alvo) || MesmoCaminho(alvo, configurado);
        const QString pastaAlvo = QFileInfo(alvo).absolutePath();
        if (!doPrograma || ehBanco || (pastaAlvo != programa && pastaAlvo != destino))
            return QStringLiteral("%1 não é um arquivo que a restauração substitui").arg(nativo(par.at(1).toString()));
    }
    return QString();
}

enum class Troca { Nao, Sim, Incerta };

// Whether the database a record names was already swapped for the restored one.
// By its inode that is known. By its content, the database in place is the new or
// the old one, or the new one is still where it was prepared (the swap moves it);
// one opened since it was left (its header rewritten) is neither: not known.
Troca trocaDoBanco(const QJsonObject &d)
{
    const QString banco = d.value(QStringLiteral("banco")).toString();
    if (!d.value(QStringLiteral("temBanco")).toBool() || banco.isEmpty())
        return Troca::Nao;
    const QString novo = d.value(QStringLiteral("bancoNovo")).toString();
    if (mesmaIdentidade(novo, banco))
        return Troca::Sim;
    if (!novo.startsWith(kPorConteudo) || mesmaIdentidade(d.value(QStringLiteral("bancoAntigo")).toString(), banco))
        return Troca::Nao;
    const QString preparado = d.value(QStringLiteral("bancoPreparado")).toString();
    return !preparado.isEmpty() && QFileInfo::exists(preparado) ? Troca::Nao : Troca::Incerta;
}

// The files of a record not put in place yet: the file at the target is not the one it prepared.
QStringList pendentes(const QJsonObject &d)
{
    QStringList faltam;
    for (const QJsonValue &v : d.value(QStringLiteral("prontos")).toArray()) {
        const QJsonArray par = v.toArray();
        if (!mesmaIdentidade(par.at(2).toString(), par.at(1).toString()))
            faltam << QFileInfo(par.at(1).toString()).fileName();
    }
    return faltam;
}

// What a record left unused had done: said truthfully, the database may be the restored one already.
QString jaFeito(const QJsonObject &d)
{
    const QString banco = nativo(d.value(QStringLiteral("banco")).toString());
    switch (trocaDoBanco(d)) {
    case Troca::Nao:
        return QStringLiteral("Ele não foi usado: nada foi alterado.");
    case Troca::Incerta:
        return QStringLiteral("Ele não foi usado agora, e não é possível saber se essa restauração já tinha "
                              "substituído o banco de dados %1 pelo do arquivo de backup.")
            .arg(banco);
    case Troca::Sim:
        break;
    }
    const QStringList faltam = pendentes(d);
    QString texto = QStringLiteral("Ele não foi usado agora, mas essa restauração já tinha substituído o banco de "
                                   "dados %1 pelo do arquivo de backup")
                        .arg(banco);
    if (!faltam.isEmpty())
        texto += QStringLiteral("; estes arquivos dela ainda não foram restaurados: ") + faltam.join(QStringLiteral(", "));
    return texto + QLatin1Char('.');
}

// A dead restore of this installation that cannot be taken over now: what the
// shop holds meanwhile. `alterou`: something of it was, or may have been, put in
// place already (a backup would then hold two moments).
QString enquantoAguarda(const QJsonObject &d, bool &alterou)
{
    const QString banco = nativo(d.value(QStringLiteral("banco")).toString());
    const QStringList faltam = pendentes(d);
    const QString lista = faltam.join(QStringLiteral(", "));
    alterou = true;
    switch (trocaDoBanco(d)) {
    case Troca::Sim:
        return faltam.isEmpty() ? QStringLiteral("Enquanto isso, o banco de dados %1 e os demais arquivos dela já são "
                                                 "os do arquivo de backup.")
                                      .arg(banco)
                                : QStringLiteral("Enquanto isso, o banco de dados %1 já é o do arquivo de backup, mas "
                                                 "estes arquivos ainda são os de antes dela: %2.")
                                      .arg(banco, lista);
    case Troca::Incerta:
        return QStringLiteral("Enquanto isso, não é possível saber se o banco de dados %1 já é o do arquivo de "
                              "backup.")
            .arg(banco);
    case Troca::Nao:
        break;
    }
    // The database comes first: none of its files is in place while it waits.
    const qsizetype prontos = d.value(QStringLiteral("prontos")).toArray().size();
    if (d.value(QStringLiteral("temBanco")).toBool() || !d.value(QStringLiteral("preparado")).toBool()
        || faltam.size() == prontos) {
        alterou = false;
        return QStringLiteral("Enquanto isso, nada foi alterado: os dados em uso são os de antes dela.");
    }
    return faltam.isEmpty() ? QStringLiteral("Enquanto isso, os arquivos dela já são os do arquivo de backup.")
                            : QStringLiteral("Enquanto isso, alguns arquivos dela já são os do arquivo de backup, "
                                             "mas estes ainda são os de antes dela: %1.")
                                  .arg(lista);
}

QJsonObject lerRegistro(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    QJsonParseError erro{};
    const QJsonObject d = QJsonDocument::fromJson(f.readAll(), &erro).object();
    return erro.error == QJsonParseError::NoError ? d : QJsonObject();
}

// The record at `caminho` when it is this installation's, its work areas in
// `areas`. Otherwise empty, and `texto` tells of another installation's record
// (left where it is); a record gone or unreadable tells nothing.
QJsonObject registroDestaInstalacao(const QString &caminho, QStringList &areas, QString &texto)
{
    const QJsonObject d = lerRegistro(caminho);
    if (d.isEmpty())
        return d;
    const QString motivo = naoPertence(d, areas);
    if (motivo.isEmpty())
        return d;
    texto = QStringLiteral("Foi encontrado o registro de uma restauração interrompida que não pertence a esta "
                           "instalação do programa:\r%1\r(%2)\r\r%3 Para concluir essa restauração, inicie o "
                           "programa na pasta onde ela foi feita; se ela não for mais necessária, apague esse "
                           "arquivo.")
                .arg(nativo(caminho), motivo, jaFeito(d));
    return QJsonObject();
}

// A dead restore whose record no lock can be made for (`semTrava`: why): it is
// left waiting, told at every start until the program folder takes the lock.
// Empty when there is nothing to tell (the record gone or unreadable).
QString naoRetomada(const QString &caminho, const QString &semTrava, Retomada &r)
{
    QStringList areas;
    QString alheio;
    const QJsonObject d = registroDestaInstalacao(caminho, areas, alheio);
    if (d.isEmpty())
        return alheio;
    bool alterou = false;
    const QString enquanto = enquantoAguarda(d, alterou);
    const QString arquivoZip = nativo(d.value(QStringLiteral("arquivo")).toString());
    if (alterou)
        r.aguardando = arquivoZip;
    return QStringLiteral("A última restauração (arquivo %1) foi interrompida e não pôde ser concluída agora: não é "
                          "possível gravar na pasta do programa %2: %3.\r%4\rLibere espaço no disco ou permita a "
                          "gravação nessa pasta e inicie o programa novamente para concluí-la.%5")
        .arg(arquivoZip, nativo(ProgramFolder()), semTrava, enquanto,
             alterou ? QStringLiteral(" Até lá, não é possível fazer backup.") : QString());
}

// One dead restore, whose record is locked here. Empty when there is nothing to
// tell: the record gone or unreadable (another start finished it meanwhile).
// `manter` is set when the record must stay where it is.
QString retomar(const QString &caminho, QSet<QString> &pastas, bool &manter)
{
    manter = true;
    QStringList areas;
    QString alheio;
    const QJsonObject d = registroDestaInstalacao(caminho, areas, alheio);
    if (d.isEmpty())
        return alheio;
    manter = false;
    // Its work areas are this run's from now on: nobody else's clean-up removes
    // what is still to be put in place.
    std::vector<std::unique_ptr<AreaTemporaria>> assumidas;
    for (const QString &a : std::as_const(areas)) {
        pastas.insert(QFileInfo(a).absolutePath());   // resolved already
        if (auto area = AreaTemporaria::assumir(a))
            assumidas.push_back(std::move(area));
    }
    const QString arquivoZip = nativo(d.value(QStringLiteral("arquivo")).toString());
    const QJsonArray prontos = d.value(QStringLiteral("prontos")).toArray();
    const bool temBanco = d.value(QStringLiteral("temBanco")).toBool();
    const QString banco = d.value(QStringLiteral("banco")).toString();
    const Troca troca = trocaDoBanco(d);
    const bool trocado = troca == Troca::Sim;
    if (troca == Troca::Incerta)
        return QStringLiteral("A última restauração (arquivo %1) foi interrompida, e não é possível saber se ela já "
                              "tinha substituído o banco de dados %2: o banco de dados que ela preparou não está "
                              "mais na sua área de trabalho e o que está em uso não é igual a ele.\rOs demais "
                              "arquivos dela não foram restaurados, e os arquivos de trabalho que ela deixou foram "
                              "removidos. Verifique os dados e, se preciso, restaure o backup novamente.")
            .arg(arquivoZip, nativo(banco));
    const bool terminar = d.value(QStringLiteral("preparado")).toBool() && (trocado || !temBanco);
    if (!terminar)
        return QStringLiteral("A última restauração (arquivo %1) foi interrompida antes de substituir os dados: "
                              "nada foi alterado.\rOs arquivos de trabalho que ela deixou foram removidos.")
            .arg(arquivoZip);

    QStringList feitos;
    QStringList falhas;
    if (trocado)
        feitos << QFileInfo(banco).fileName();
    for (const QJsonValue &v : prontos) {
        const QJsonArray par = v.toArray();
        const QString novo = par.at(0).toString();
        const QString alvo = par.at(1).toString();
        const QString nome = QFileInfo(alvo).fileName();
        if (!QFileInfo::exists(novo)) {
            // Put in place before the process died only if the file there is the one prepared.
            if (mesmaIdentidade(par.at(2).toString(), alvo))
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
    const QString programa = CaminhoResolvido(ProgramFolder());
    m_dados.insert(QStringLiteral("programa"), programa);
    m_dados.insert(QStringLiteral("programaId"), identidade(programa));
    m_dados.insert(QStringLiteral("bancoConfigurado"), ConexaoConfigurada().database);
    m_dados.insert(QStringLiteral("destino"), CaminhoResolvido(destino));
    m_dados.insert(QStringLiteral("arquivo"), CaminhoResolvido(arquivoZip));
    m_dados.insert(QStringLiteral("temBanco"), temBanco);
    gravar();
}

void DiarioRestauracao::anotarArea(const QString &caminho)
{
    // Named beside it too, so no clean-up removes it while this record waits.
    if (m_arquivo.valida())
        AnotarRegistroDaArea(caminho, m_arquivo.caminho());
    QJsonArray areas = m_dados.value(QStringLiteral("areas")).toArray();
    areas.append(CaminhoResolvido(caminho));
    m_dados.insert(QStringLiteral("areas"), areas);
    gravar();
}

void DiarioRestauracao::anotarProntos(const QList<QPair<QString, QString>> &novoEAlvo)
{
    QJsonArray prontos;
    for (const auto &[novo, alvo] : novoEAlvo)
        prontos.append(QJsonArray{CaminhoResolvido(novo), alvoResolvido(alvo), identidade(novo)});
    m_dados.insert(QStringLiteral("prontos"), prontos);
    m_dados.insert(QStringLiteral("preparado"), true);
    gravar();
}

void DiarioRestauracao::anotarBancoNovo(const QString &banco, const QString &novo)
{
    const QString idNovo = identidade(novo);
    m_dados.insert(QStringLiteral("banco"), CaminhoResolvido(banco));
    m_dados.insert(QStringLiteral("bancoNovo"), idNovo);
    m_dados.insert(QStringLiteral("bancoPreparado"), CaminhoResolvido(novo));
    // Told by content, the one in use is noted too: the next start knows either.
    if (idNovo.startsWith(kPorConteudo))
        m_dados.insert(QStringLiteral("bancoAntigo"), impressao(banco));
    gravar();
}

// Every write comes before anything is replaced: one that fails stops the restore
// there, as a restore that died afterwards could not be told at the next start.
// Each is on the disk, the file and its folder (ConcluirGravacao), before the step
// it announces: the database may live on another disk, whose own flush of the swap
// would otherwise reach it first.
void DiarioRestauracao::gravar()
{
    const QString programa = ProgramFolder();
    const auto falhou = [&](const QString &motivo) {
        return ZuvError(QStringLiteral("Não foi possível gravar o registro da restauração na pasta do programa %1: "
                                       "%2.\rA restauração foi interrompida antes de substituir qualquer arquivo: "
                                       "nada foi alterado.")
                            .arg(nativo(programa), DiscoCheio(programa) ? MotivoErroGravacao(ENOSPC) : motivo));
    };
    if (!m_arquivo.valida())
        throw falhou(MotivoSemGravacao(programa));
    QSaveFile f(m_arquivo.caminho());
    const QByteArray dados = QJsonDocument(m_dados).toJson(QJsonDocument::Compact);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !ConcluirGravacao(f))
        throw falhou(errno ? MotivoErroGravacao(errno) : f.errorString());
}

Retomada RetomarRestauracoes()
{
    const QString programa = ProgramFolder();
    QSet<QString> pastas{CaminhoResolvido(programa)};
    const ConexaoFirebird banco = ConexaoConfigurada();
    if (banco.embedded() && !banco.database.isEmpty())
        for (const QString &b : caminhosDoBanco(banco.database))
            pastas.insert(QFileInfo(b).absolutePath());
    Retomada r;
    QStringList textos;
    const QFileInfoList diarios =
        QDir(programa).entryInfoList({kPadrao}, QDir::Files | QDir::Hidden | QDir::System, QDir::Time | QDir::Reversed);
    for (const QFileInfo &fi : diarios) {
        QString semTrava;
        auto diario = AreaTemporaria::assumir(fi.absoluteFilePath(), &semTrava);
        if (!diario && semTrava.isEmpty()) {
            // A restore still running in another program.
            const QString arquivo = lerRegistro(fi.absoluteFilePath()).value(QStringLiteral("arquivo")).toString();
            r.emAndamento = nativo(arquivo.isEmpty() ? fi.absoluteFilePath() : arquivo);
            continue;
        }
        if (!diario) {
            const QString texto = naoRetomada(fi.absoluteFilePath(), semTrava, r);
            if (!texto.isEmpty())
                textos << texto;
            continue;
        }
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
    r.texto = textos.join(QStringLiteral("\r\r"));
    return r;
}

QString RetomarRestauracaoInterrompida()
{
    return RetomarRestauracoes().texto;
}

QString Retomada::comTexto(const QString &mensagem) const
{
    return texto.isEmpty() ? mensagem : mensagem + QStringLiteral("\r\r") + texto;
}

void Retomada::recusarSePendente(const QString &seEmAndamento, const QString &seAguardando) const
{
    if (!emAndamento.isEmpty())
        throw ZuvError(comTexto(seEmAndamento.arg(emAndamento)));
    if (!aguardando.isEmpty())
        throw ZuvError(comTexto(seAguardando.arg(aguardando)));
}

void AvisarRestauracaoInterrompida()
{
    const QString texto = RetomarRestauracaoInterrompida();
    if (!texto.isEmpty())
        Prompt::warning(texto);
}

#include "admin/backup/backup.h"
#include "ground/inifile.h"
#include "admin/backup/backup_diario.h"
#include "admin/backup/backup_gbak.h"
#include "admin/backup/backup_substituicao.h"
#include "ground/servicosfirebird.h"
#include "admin/backup/backup_temporarios.h"
#include "admin/backup/backup_zip.h"
#include "core/util/numberroutines.h"
#include "core/util/paths.h"
#include "ground/acessoarquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace {

const QString kZuv = QStringLiteral("zuv");
const QString kRede = QStringLiteral("rede");
const QString kSecaoBackup = QStringLiteral("Backup");

QString nativo(const QString &arquivo)
{
    return QDir::toNativeSeparators(arquivo);
}

struct ItemPrevisto
{
    QString nome;
    qint64 tamanho;
};

// Copies the database while holding the engine's own lock on it: no program
// attaches (and writes) while the copy is made, and one attached now makes the
// backup wait and then fail.
void copiarBancoTravado(const QString &banco, const QString &copia, const QString &pastaDestino,
                        const ProgressoBackup &informar)
{
    std::optional<TravaArquivoLivre> trava;
    try {
        trava.emplace(banco);
    } catch (const ZuvError &e) {
        throw BackupSemBanco(e.message());
    }
    QFile origem(banco);
    if (!origem.open(QIODevice::ReadOnly))
        throw BackupSemBanco(QStringLiteral("Não foi possível ler o banco de dados %1: %2")
                                 .arg(nativo(banco), origem.errorString()));
    QFile destino(copia);
    if (!destino.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nativo(copia), destino.errorString()));
    destino.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const qint64 total = origem.size();
    qint64 feito = 0;
    QByteArray bloco(256 * 1024, Qt::Uninitialized);
    const QString etapa = QStringLiteral("Copiando o banco de dados...");
    for (;;) {
        const qint64 lidos = origem.read(bloco.data(), bloco.size());
        if (lidos < 0)
            throw ZuvError(QStringLiteral("Não foi possível ler o banco de dados %1: %2")
                               .arg(nativo(banco), origem.errorString()));
        if (lidos == 0)
            break;
        if (destino.write(bloco.constData(), lidos) != lidos || !destino.flush()) {
            if (DiscoCheio(pastaDestino))
                throw SemEspaco(pastaDestino);
            throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                               .arg(nativo(copia), destino.errorString()));
        }
        feito += lidos;
        informar(total > 0 ? int(100 * feito / total) : 100, etapa);
    }
    destino.close();
    if (destino.error() != QFileDevice::NoError || feito != total)
        throw ZuvError(QStringLiteral("Não foi possível copiar o banco de dados %1.").arg(nativo(banco)));
}

// A place the working copy of the database may be made in, with the room it
// needs there (0: not known) and what to say beside its room when it lacks it.
struct LugarDeTrabalho
{
    QString pasta;
    qint64 necessario = 0;
    QString nota;
};

// Makes the working copy of the database (`copiar` writes it into the folder of a
// work area) in the first of `lugares` with room for it. A place whose disk fills
// up during the copy gives way to the next. Throws ZuvError naming every place
// and its room when none had it (`tamanho`: the database's, 0 when not known).
std::unique_ptr<AreaTemporaria> copiaDeTrabalho(const QList<LugarDeTrabalho> &lugares, qint64 tamanho,
                                                AreasDoBackup &areas, const std::function<void(const QString &)> &copiar)
{
    QStringList vistas;
    QStringList motivos;
    for (const LugarDeTrabalho &lugar : lugares) {
        const QString pasta = CaminhoResolvido(lugar.pasta);
        if (vistas.contains(pasta) || !QFileInfo(pasta).isDir())
            continue;
        vistas << pasta;
        const qint64 livre = EspacoLivre(pasta);
        if (lugar.necessario > 0 && livre >= 0 && livre < lugar.necessario) {
            motivos << QStringLiteral("%1: %2 livres%3").arg(nativo(pasta), FormatarTamanhoBytes(livre), lugar.nota);
            continue;
        }
        LimparSobras(pasta);
        auto area = std::make_unique<AreaTemporaria>(pasta, QStringLiteral("backup"), AreaTemporaria::Tipo::Pasta);
        if (!area->valida()) {
            motivos << QStringLiteral("%1: %2").arg(nativo(pasta), MotivoSemGravacao(pasta));
            continue;
        }
        areas.anotar(area->caminho());
        try {
            copiar(area->caminho());
            return area;
        } catch (const SemEspaco &) {
            area.reset();
            motivos << QStringLiteral("%1: o disco ficou cheio durante a cópia (%2 livres)")
                           .arg(nativo(pasta), FormatarTamanhoBytes(EspacoLivre(pasta)));
        }
    }
    const QString necessario = tamanho > 0 ? QStringLiteral(" (cerca de %1, mais uma folga de %2)")
                                                 .arg(FormatarTamanhoBytes(tamanho), FormatarTamanhoBytes(FolgaDiscoBanco))
                                           : QString();
    throw ZuvError(QStringLiteral("Não há onde fazer a cópia de trabalho do banco de dados%1 antes de gravar o "
                                  "backup:\r%2\rO backup não foi gravado. Libere espaço em um desses discos e tente "
                                  "novamente.")
                       .arg(necessario, motivos.join(QLatin1Char('\r'))));
}

// The shop's own files: one that cannot be read refuses the backup. Any other file
// the patterns take (a language file, a stray one) is left out and named.
bool arquivoDaLoja(const QString &nome)
{
    for (const char *proprio : {"zuv.ini", "rede.ini", "auxiliar.db"})
        if (nome.compare(QLatin1String(proprio), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString NomeArquivoBackup(const QDateTime &quando)
{
    return QStringLiteral("backup_zuv8_") + quando.toString(QStringLiteral("ddMMyy_hhmm")) + QStringLiteral(".zip");
}

QString TipoConfigAtual()
{
    return LerIni(kRede, QStringLiteral("ServerEngine"), QStringLiteral("TipoConfig")).trimmed();
}

bool PapelEmRede(const QString &tipoConfig)
{
    const QString t = tipoConfig.trimmed().toLower();
    return t == QLatin1String("servidor") || t == QLatin1String("cliente");
}

bool BackupEmOutraPasta()
{
    return LerIni(kZuv, kSecaoBackup, QStringLiteral("Disco")).trimmed() == QLatin1String("1");
}

QString PastaBackupConfigurada()
{
    return LerIni(kZuv, kSecaoBackup, QStringLiteral("Pasta")).trimmed();
}

void GravarBackupEmOutraPasta(bool outraPasta)
{
    GravarIni(kZuv, kSecaoBackup, QStringLiteral("Disco"), outraPasta ? QStringLiteral("1") : QStringLiteral("0"));
}

void GravarPastaBackup(const QString &pasta)
{
    GravarIni(kZuv, kSecaoBackup, QStringLiteral("Pasta"), pasta);
}

QString PastaBackupRapido()
{
    if (!BackupEmOutraPasta())
        return ProgramFolder();
    const QString pasta = PastaBackupConfigurada();
    return pasta.isEmpty() ? QString() : IncluirBarraFinal(pasta);
}

bool MesmoCaminho(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

ConexaoFirebird ConexaoConfigurada()
{
    const IniFile rede(CaminhoIni(kRede));
    ConexaoFirebird c;
    c.database = rede.readString(QStringLiteral("Config"), QStringLiteral("Database")).trimmed();
    c.host = rede.readString(QStringLiteral("Config"), QStringLiteral("Hostname")).trimmed();
    c.user = rede.readString(QStringLiteral("Config"), QStringLiteral("User"));
    c.password = rede.readString(QStringLiteral("Config"), QStringLiteral("Pass"));
    return c;
}

QStringList ArquivosDoPrograma(const QString &pasta, QStringList *deixados)
{
    static const QStringList padroes{QStringLiteral("*.DB"), QStringLiteral("*.AV*"), QStringLiteral("*.INI"),
                                     QStringLiteral("*.DAT")};
    const QString banco = ConexaoConfigurada().database;
    const QString programa = CaminhoResolvido(pasta);
    // System: a link leading nowhere is listed too, to be refused or left out below.
    const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files | QDir::System, QDir::Name);
    QStringList escolhidos;
    QStringList vistos;
    for (const QString &padrao : padroes) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(padrao),
                                    QRegularExpression::CaseInsensitiveOption);
        for (const QFileInfo &fi : arquivos) {
            if (vistos.contains(fi.fileName()) || !re.match(fi.fileName()).hasMatch())
                continue;
            vistos << fi.fileName();
            if (!fi.isSymLink() && !fi.isFile())
                continue;
            const QString motivo = MotivoInacessivel(fi.absoluteFilePath());
            if (!motivo.isEmpty()) {
                if (arquivoDaLoja(fi.fileName()) || !deixados)
                    throw ZuvError(QStringLiteral("O arquivo %1 não pode ser incluído no backup: %2.\r"
                                                  "O backup não foi gravado.")
                                       .arg(nativo(fi.absoluteFilePath()), motivo));
                *deixados << QStringLiteral("%1: %2").arg(nativo(fi.absoluteFilePath()), motivo);
                continue;
            }
            if (fi.isSymLink()) {
                // Another name for a file of this folder, which goes under its own.
                const QString real = fi.canonicalFilePath();
                if (!QFileInfo(real).isFile() || QFileInfo(real).absolutePath() == programa)
                    continue;
            }
            if (!banco.isEmpty() && MesmoCaminho(fi.filePath(), banco))
                continue;
            escolhidos << fi.fileName();
        }
    }
    return escolhidos;
}

QByteArray RedeSemSenha(const QByteArray &conteudo)
{
    QList<QByteArray> linhas = conteudo.split('\n');
    linhas.removeIf([](const QByteArray &linha) {
        const int igual = linha.indexOf('=');
        if (igual < 0)
            return false;
        const QByteArray chave = linha.left(igual).trimmed();
        return chave.compare("Pass", Qt::CaseInsensitive) == 0;
    });
    return linhas.join('\n');
}

namespace {

ResultadoBackup gravarBackup(const QString &arquivoZip, const ProgressoBackup &progresso, AreasDoBackup &areas)
{
    auto informar = [&](int percentual, const QString &etapa) {
        if (progresso)
            progresso(percentual, etapa);
    };
    const QFileInfo destino(arquivoZip);
    const QString pastaDestino = destino.absolutePath();
    // What a backup killed midway left here goes first.
    LimparSobras(pastaDestino);
    // The archive is written in a private folder beside it, so a half-written
    // archive never carries the final name and nobody else reads it.
    AreaTemporaria privada(pastaDestino, QStringLiteral("backup"), AreaTemporaria::Tipo::Pasta);
    if (!privada.valida())
        throw ZuvError(QStringLiteral("Não foi possível gravar na pasta %1.").arg(nativo(pastaDestino)));
    areas.anotar(privada.caminho());
    std::unique_ptr<AreaTemporaria> trabalho;

    const ConexaoFirebird conexao = ConexaoConfigurada();
    if (conexao.database.isEmpty())
        throw ZuvError(QStringLiteral("O caminho do banco de dados não está configurado (rede.ini)."));

    const QString pastaPrograma = ProgramFolder();
    QList<ItemPrevisto> previstos;
    const QString temporario = privada.caminho() + QLatin1Char('/') + destino.fileName();
    ZipEscrita zip(temporario);

    informar(0, QStringLiteral("Incluindo os arquivos do programa..."));
    QStringList deixados;
    for (const QString &nome : ArquivosDoPrograma(pastaPrograma, &deixados)) {
        // A link: the file it leads to, under the link's name.
        const QString origem = pastaPrograma + nome;
        QFile f(origem);
        if (!f.open(QIODevice::ReadOnly))
            throw ZuvError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nativo(origem), f.errorString()));
        if (nome.compare(QLatin1String("rede.ini"), Qt::CaseInsensitive) == 0
            || MesmoCaminho(origem, CaminhoIni(kRede))) {
            const QByteArray dados = RedeSemSenha(f.readAll());
            zip.adicionarDados(nome, dados, QFileInfo(origem).lastModified());
            previstos << ItemPrevisto{nome, dados.size()};
        } else {
            zip.adicionarArquivo(nome, origem);
            previstos << ItemPrevisto{nome, f.size()};
        }
    }

    if (conexao.embedded()) {
        // The engine's own file, followed when it is a link.
        const QFileInfo banco(conexao.database);
        if (!banco.isFile())
            throw BackupSemBanco(QStringLiteral("O banco de dados %1 não foi encontrado.").arg(nativo(conexao.database)));
        int outras = 0;
        try {
            outras = OutrasConexoes(conexao);
        } catch (const ZuvError &e) {
            throw BackupSemBanco(e.message());
        }
        if (outras > 0)
            throw BackupSemBanco(QStringLiteral("O banco de dados está em uso por outra conexão."));
        const QString real = banco.canonicalFilePath();
        const qint64 tamanho = QFileInfo(real).size();
        qint64 arquivosDoPrograma = 0;
        for (const ItemPrevisto &p : std::as_const(previstos))
            arquivosDoPrograma += p.tamanho;
        // The backup folder last: the archive is written there too, at most about
        // as large as what it holds.
        const qint64 comArquivo = 2 * tamanho + arquivosDoPrograma + FolgaDiscoBanco;
        const QList<LugarDeTrabalho> lugares{
            {QFileInfo(real).absolutePath(), tamanho + FolgaDiscoBanco, {}},
            {pastaPrograma, tamanho + FolgaDiscoBanco, {}},
            {QDir::tempPath(), tamanho + FolgaDiscoBanco, {}},
            {pastaDestino, comArquivo,
             QStringLiteral(" (a pasta do backup, que também recebe o arquivo: são necessários cerca de %1)")
                 .arg(FormatarTamanhoBytes(comArquivo))},
        };
        const QString nomeCopia = QLatin1Char('/') + banco.fileName();
        trabalho = copiaDeTrabalho(lugares, tamanho, areas, [&](const QString &area) {
            copiarBancoTravado(real, area + nomeCopia, area, informar);
        });
        const QString copia = trabalho->caminho() + nomeCopia;
        // What goes into the archive is what the engine checked, every page and row:
        // a copy of a damaged file is no backup.
        informar(-1, QStringLiteral("Verificando o banco de dados..."));
        try {
            ConexaoFirebird daCopia = conexao;
            daCopia.database = copia;
            ValidarBancoFirebird(daCopia, [&](const QString &linha) { informar(-1, linha); });
        } catch (const BancoNaoAberto &e) {
            // Not the database's fault: the engine could not open the copy there.
            throw ZuvError(QStringLiteral("Não foi possível verificar a cópia do banco de dados: o Firebird não "
                                          "conseguiu abrir o arquivo %1.\rO backup não foi gravado.\r\r")
                               .arg(nativo(copia))
                           + e.message());
        } catch (const ZuvError &e) {
            throw ZuvError(QStringLiteral("O banco de dados está danificado: o backup não foi gravado.\r"
                                          "Não substitua nem apague cópias de backup anteriores.\r\r")
                           + e.message());
        }
        zip.adicionarArquivo(banco.fileName(), copia);
        previstos << ItemPrevisto{banco.fileName(), QFileInfo(copia).size()};
    } else {
        // A server's database may be in use and its file is not ours: the
        // server makes a consistent copy through its backup tool.
        // Its size is not known here: a place whose disk fills up gives way to the next.
        informar(-1, QStringLiteral("Copiando o banco de dados..."));
        const QString nomeFbk = QLatin1Char('/') + QString::fromLatin1(EntradaBancoGbak);
        trabalho = copiaDeTrabalho({{pastaPrograma, 0, {}}, {QDir::tempPath(), 0, {}}, {pastaDestino, 0, {}}}, 0, areas,
                                   [&](const QString &area) {
                                       GbakBackup(conexao, area + nomeFbk,
                                                  [&](const QString &linha) { informar(-1, linha); });
                                   });
        const QString fbk = trabalho->caminho() + nomeFbk;
        zip.adicionarArquivo(QString::fromLatin1(EntradaBancoGbak), fbk);
        previstos << ItemPrevisto{QString::fromLatin1(EntradaBancoGbak), QFileInfo(fbk).size()};
    }

    informar(0, QStringLiteral("Gravando o arquivo..."));
    zip.fechar([&](double feito) { informar(qBound(0, int(feito * 80), 80), QStringLiteral("Gravando o arquivo...")); });

    // Read back: every entry there with its size, every byte passing its CRC.
    informar(80, QStringLiteral("Verificando o arquivo..."));
    {
        ZipLeitura leitura(temporario);
        const QList<EntradaZip> entradas = leitura.entradas();
        if (entradas.size() != previstos.size())
            throw ZuvError(QStringLiteral("O arquivo gravado não contém todos os itens."));
        qint64 total = 0;
        for (const ItemPrevisto &p : std::as_const(previstos))
            total += p.tamanho;
        qint64 lidos = 0;
        for (const ItemPrevisto &p : std::as_const(previstos)) {
            const EntradaZip e = leitura.localizar(p.nome);
            if (e.indice < 0 || e.tamanho != p.tamanho)
                throw ZuvError(QStringLiteral("O item %1 não foi gravado corretamente no arquivo.").arg(p.nome));
            qint64 lidosItem = 0;
            leitura.ler(e.indice, [&](const char *, qint64 n) {
                lidosItem += n;
                if (total > 0)
                    informar(80 + int(20.0 * double(lidos + lidosItem) / double(total)),
                             QStringLiteral("Verificando o arquivo..."));
            });
            if (lidosItem != p.tamanho)
                throw ZuvError(QStringLiteral("O item %1 não foi gravado corretamente no arquivo.").arg(p.nome));
            lidos += lidosItem;
        }
    }

    if (!QFile::setPermissions(temporario, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ZuvError(QStringLiteral("Não foi possível proteger o arquivo %1.").arg(nativo(temporario)));
    // What was read back may still be only in memory: on the disk before it takes
    // the name (replacing an older archive of that name in one step), and the name
    // after, so that a power cut leaves the older archive or this one, whole.
    const Renomeacao feito = RenomearNoDisco(temporario, destino.absoluteFilePath());
    const int erro = errno;
    if (feito == Renomeacao::NaoGravada)
        throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1 no disco: %2")
                           .arg(nativo(arquivoZip), MotivoErroGravacao(erro)));
    if (feito == Renomeacao::NaoRenomeada)
        throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(nativo(arquivoZip), QString::fromLocal8Bit(std::strerror(erro))));
    if (feito == Renomeacao::NaoConfirmada)
        throw ZuvError(QStringLiteral("O arquivo %1 foi gravado, mas o disco não confirmou a gravação: %2\r"
                                      "Não conte com ele: faça o backup novamente.")
                           .arg(nativo(arquivoZip), MotivoErroGravacao(erro)));
    informar(100, QStringLiteral("Concluído."));

    ResultadoBackup r;
    if (!deixados.isEmpty())
        r.avisos << QStringLiteral("Estes arquivos da pasta do programa não puderam ser lidos e ficaram fora do "
                                   "backup:\r")
                        + deixados.join(QLatin1Char('\r'));
    r.arquivo = destino.absoluteFilePath();
    for (const ItemPrevisto &p : std::as_const(previstos))
        r.entradas << p.nome;
    return r;
}

} // namespace

ResultadoBackup CriarArquivoBackup(const QString &arquivoZip, const ProgressoBackup &progresso)
{
    const QString pastaDestino = QFileInfo(arquivoZip).absolutePath();
    if (!QFileInfo(pastaDestino).isDir())
        throw ZuvError(QStringLiteral("A pasta %1 não existe.").arg(nativo(pastaDestino)));
    // Its note first: a restore that starts from now on finds this backup and stops.
    AreasDoBackup areas;
    // A restore that died is dealt with before its work files could be taken for
    // mere leftovers. One still running, or waiting with something replaced, would
    // leave the archive with data of two moments.
    const Retomada retomada = RetomarRestauracoes();
    retomada.recusarSePendente(
        QStringLiteral("O backup não foi feito: uma restauração (arquivo %1) está em andamento em outro programa desta "
                       "pasta do programa, e o backup guardaria dados de antes e de depois dela.\rAguarde o fim da "
                       "restauração e faça o backup novamente."),
        QStringLiteral("O backup não foi feito: a restauração do arquivo %1 não foi concluída, e o backup guardaria "
                       "dados de antes e de depois dela."));
    // A failure now is told with what was done for that restore.
    try {
        ResultadoBackup r = gravarBackup(arquivoZip, progresso, areas);
        if (!retomada.texto.isEmpty())
            r.avisos.prepend(retomada.texto);
        return r;
    } catch (const BackupSemBanco &e) {
        throw BackupSemBanco(retomada.comTexto(e.message()), retomada.texto);
    } catch (const ZuvError &e) {
        if (retomada.texto.isEmpty())
            throw;
        throw ZuvError(retomada.comTexto(e.message()));
    }
}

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
#include <cstdio>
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

// Where the database is copied (or the server's copy written) before it is packed:
// never the backup folder, which so needs about the archive's room only. The
// database's own disk first, then the program folder's, then the system's
// temporary folder: the first with room for `tamanho` (0: not known) and a margin.
std::unique_ptr<AreaTemporaria> areaDeTrabalho(const QStringList &candidatas, qint64 tamanho)
{
    QStringList vistas;
    QStringList motivos;
    for (const QString &candidata : candidatas) {
        const QString pasta = CaminhoResolvido(candidata);
        if (vistas.contains(pasta) || !QFileInfo(pasta).isDir())
            continue;
        vistas << pasta;
        const qint64 livre = EspacoLivre(pasta);
        if (tamanho > 0 && livre >= 0 && livre < tamanho + FolgaDiscoBanco) {
            motivos << QStringLiteral("%1: %2 livres").arg(nativo(pasta), FormatarTamanhoBytes(livre));
            continue;
        }
        LimparSobras(pasta);
        auto area = std::make_unique<AreaTemporaria>(pasta, QStringLiteral("backup"), AreaTemporaria::Tipo::Pasta);
        if (area->valida())
            return area;
        motivos << QStringLiteral("%1: sem permissão de gravação").arg(nativo(pasta));
    }
    const QString necessario = tamanho > 0 ? QStringLiteral(" (cerca de %1, mais uma folga de %2)")
                                                 .arg(FormatarTamanhoBytes(tamanho), FormatarTamanhoBytes(FolgaDiscoBanco))
                                           : QString();
    throw ZuvError(QStringLiteral("Não há onde fazer a cópia de trabalho do banco de dados%1 antes de gravar o "
                                  "backup:\r%2\rO backup não foi gravado. Libere espaço em um desses discos e tente "
                                  "novamente.")
                       .arg(necessario, motivos.join(QLatin1Char('\r'))));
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

QStringList ArquivosDoPrograma(const QString &pasta)
{
    static const QStringList padroes{QStringLiteral("*.DB"), QStringLiteral("*.AV*"), QStringLiteral("*.INI"),
                                     QStringLiteral("*.DAT")};
    const QString banco = ConexaoConfigurada().database;
    const QString programa = CaminhoResolvido(pasta);
    // System: a link leading nowhere is listed too, to be refused below.
    const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files | QDir::System, QDir::Name);
    QStringList escolhidos;
    for (const QString &padrao : padroes) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(padrao),
                                    QRegularExpression::CaseInsensitiveOption);
        for (const QFileInfo &fi : arquivos) {
            if (escolhidos.contains(fi.fileName()) || !re.match(fi.fileName()).hasMatch())
                continue;
            if (fi.isSymLink()) {
                const QString real = fi.canonicalFilePath();
                if (real.isEmpty())
                    throw ZuvError(QStringLiteral("O arquivo %1 não pode ser incluído no backup: %2.\r"
                                                  "O backup não foi gravado.")
                                       .arg(nativo(fi.absoluteFilePath()), MotivoInacessivel(fi.absoluteFilePath())));
                // Another name for a file of this folder, which goes under its own.
                if (!QFileInfo(real).isFile() || QFileInfo(real).absolutePath() == programa)
                    continue;
            } else if (!fi.isFile()) {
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

ResultadoBackup CriarArquivoBackup(const QString &arquivoZip, const ProgressoBackup &progresso)
{
    auto informar = [&](int percentual, const QString &etapa) {
        if (progresso)
            progresso(percentual, etapa);
    };
    const QFileInfo destino(arquivoZip);
    const QString pastaDestino = destino.absolutePath();
    if (!QFileInfo(pastaDestino).isDir())
        throw ZuvError(QStringLiteral("A pasta %1 não existe.").arg(nativo(pastaDestino)));
    // A restore that died is dealt with before its work files could be taken for
    // mere leftovers; what a backup killed midway left here goes too.
    const QString retomada = RetomarRestauracaoInterrompida();
    LimparSobras(pastaDestino);
    AreasDoBackup areas;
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
    for (const QString &nome : ArquivosDoPrograma(pastaPrograma)) {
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
        trabalho = areaDeTrabalho({QFileInfo(real).absolutePath(), pastaPrograma, QDir::tempPath()},
                                  QFileInfo(real).size());
        areas.anotar(trabalho->caminho());
        const QString copia = trabalho->caminho() + QLatin1Char('/') + banco.fileName();
        copiarBancoTravado(real, copia, trabalho->caminho(), informar);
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
        trabalho = areaDeTrabalho({pastaPrograma, QDir::tempPath()}, 0);
        areas.anotar(trabalho->caminho());
        const QString fbk = trabalho->caminho() + QLatin1Char('/') + QString::fromLatin1(EntradaBancoGbak);
        informar(-1, QStringLiteral("Copiando o banco de dados..."));
        GbakBackup(conexao, fbk, [&](const QString &linha) { informar(-1, linha); });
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
    // rename(2) replaces an older archive of the same name in one step.
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0)
        throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(nativo(arquivoZip), QString::fromLocal8Bit(std::strerror(errno))));
    informar(100, QStringLiteral("Concluído."));

    ResultadoBackup r;
    if (!retomada.isEmpty())
        r.avisos << retomada;
    r.arquivo = destino.absoluteFilePath();
    for (const ItemPrevisto &p : std::as_const(previstos))
        r.entradas << p.nome;
    return r;
}

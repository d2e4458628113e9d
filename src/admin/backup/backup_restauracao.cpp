#include "admin/backup/backup_restauracao.h"
#include "core/data/dmaux.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "admin/backup/backup_diario.h"
#include "admin/backup/backup_gbak.h"
#include "ground/servicosfirebird.h"
#include "admin/backup/backup_substituicao.h"
#include "admin/backup/backup_temporarios.h"
#include "ground/acessoarquivo.h"
#include "admin/rede/rede.h"
#include "core/util/sharedparams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct Escolhido
{
    EntradaZip entrada;
    ItemBackup item;
};

const QFileDevice::Permissions kSoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kLeitura = kSoDono | QFileDevice::ReadGroup | QFileDevice::ReadOther;

QString nativo(const QString &arquivo)
{
    return QDir::toNativeSeparators(arquivo);
}

// The last part of a path written with either separator (server paths may be Windows').
QString nomeDoArquivo(const QString &caminho)
{
    const int corte = qMax(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    return caminho.mid(corte + 1);
}

bool foraDaPasta(const QString &nome)
{
    if (nome.startsWith(QLatin1Char('/')) || nome.startsWith(QLatin1Char('\\'))
        || (nome.size() >= 2 && nome.at(1) == QLatin1Char(':')))
        return true;
    const QStringList partes = QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return partes.contains(QStringLiteral(".."));
}

QFileDevice::Permissions permissoesPara(const QString &alvo, QFileDevice::Permissions padrao)
{
    const QFileInfo fi(alvo);   // a link's target's
    return fi.exists() ? fi.permissions() : padrao;
}

bool ehBanco(const ItemBackup &item)
{
    return item.tipo == TipoItemBackup::BancoArquivo || item.tipo == TipoItemBackup::BancoGbak;
}

// Nobody else may be attached while the database is replaced.
void exigirBancoLivre(const ConexaoFirebird &conexao)
{
    if (conexao.embedded() && !QFileInfo::exists(conexao.database))
        return;
    int outras = 0;
    try {
        outras = OutrasConexoes(conexao);
    } catch (const ZuvError &e) {
        throw ZuvError(QStringLiteral("O banco de dados está em uso ou não pôde ser aberto:\r") + e.message());
    }
    if (outras > 0)
        throw ZuvError(QStringLiteral("Há outras conexões ao banco de dados (%1).\r"
                                      "Feche o programa nas demais estações e tente novamente.")
                           .arg(outras));
}

class Restauracao
{
public:
    Restauracao(const OpcoesRestauracao &opcoes, const ProgressoBackup &progresso)
        : m_opcoes(opcoes), m_progresso(progresso), m_zip(opcoes.arquivoZip)
    {
    }

    ResultadoRestauracao executar();

private:
    void informar(const QString &etapa)
    {
        if (m_progresso)
            m_progresso(m_total > 0 ? qBound(0, int(100.0 * double(m_feito) / double(m_total)), 100) : -1, etapa);
    }
    void extrair(const Escolhido &x, const QString &arquivoNovo, qint64 limite);
    qint64 limiteBanco(const QString &pasta) const;
    QString prepararArquivo(const Escolhido &x, const QString &pastaPrivada);
    QString areaPara(const QString &alvo);
    void restaurarBanco(const Escolhido &x);
    void restaurarBancoLocal(const Escolhido &x);
    void restaurarBancoServidor(const Escolhido &x);
    void substituirBanco(const ConexaoFirebird &novo, const QString &atual);
    void manterConexaoDestaMaquina(const QString &novo);
    bool ehBancoEmUso(const QString &alvo) const;
    void anotarArea(const QString &caminho)
    {
        if (m_diario)
            m_diario->anotarArea(caminho);
    }
    QString alvo(const Escolhido &x) const { return QDir(m_opcoes.destino).absoluteFilePath(x.item.nomeDestino); }

    OpcoesRestauracao m_opcoes;
    ProgressoBackup m_progresso;
    ZipLeitura m_zip;
    ConexaoFirebird m_conexao = ConexaoConfigurada();
    ResultadoRestauracao m_resultado;
    bool m_noPrograma = false;   // the destination is the program folder
    std::optional<DiarioRestauracao> m_diario;
    // The work areas of the files, one in each folder a file is replaced in.
    std::vector<std::pair<QString, std::unique_ptr<AreaTemporaria>>> m_areas;
    qint64 m_total = 0;
    qint64 m_feito = 0;
};

// The declared size is checked first, then what really comes out: a header may lie.
void Restauracao::extrair(const Escolhido &x, const QString &arquivoNovo, qint64 limite)
{
    const auto grandeDemais = [&] {
        return ZuvError(QStringLiteral("%1 é grande demais para um arquivo deste tipo (mais de %2 bytes); "
                                       "nada foi restaurado.")
                            .arg(x.entrada.nomeCompleto)
                            .arg(limite));
    };
    if (x.entrada.tamanho > limite)
        throw grandeDemais();
    const qint64 antes = m_feito;
    const QString etapa = QStringLiteral("Restaurando %1...").arg(x.entrada.nomeCompleto);
    informar(etapa);
    m_zip.extrair(x.entrada.indice, arquivoNovo, [&](qint64 lidos) {
        if (lidos > limite)
            throw grandeDemais();
        m_feito = antes + lidos;
        informar(etapa);
    });
}

qint64 Restauracao::limiteBanco(const QString &pasta) const
{
    QStorageInfo disco(pasta);
    disco.refresh();
    return qMax<qint64>(0, disco.bytesAvailable() - FolgaDiscoBanco);
}

void Restauracao::restaurarBanco(const Escolhido &x)
{
    if (m_conexao.database.isEmpty())
        throw ZuvError(QStringLiteral("O caminho do banco de dados não está configurado (rede.ini)."));
    if (m_conexao.embedded())
        restaurarBancoLocal(x);
    else if (x.item.tipo == TipoItemBackup::BancoGbak)
        restaurarBancoServidor(x);
    else
        throw ZuvError(QStringLiteral("O banco de dados de um servidor só pode ser restaurado a partir de uma cópia "
                                      "feita pelo servidor (%1).")
                           .arg(QString::fromLatin1(EntradaBancoGbak)));
}

void Restauracao::restaurarBancoLocal(const Escolhido &x)
{
    // A link stays: the file it leads to is replaced, in its own folder (a link
    // leading nowhere is refused: the database is there, only not reachable).
    const QFileInfo atual(ArquivoReal(m_conexao.database));
    exigirBancoLivre(m_conexao);
    if (!QFileInfo(atual.absolutePath()).isDir())
        throw ZuvError(QStringLiteral("A pasta do banco de dados %1 não existe.").arg(nativo(atual.absolutePath())));
    LimparSobras(atual.absolutePath());
    // Built beside the live file, so the last step is one rename on the same disk.
    AreaTemporaria privada(atual.absolutePath(), QStringLiteral("restauracao"), AreaTemporaria::Tipo::Pasta);
    if (!privada.valida())
        throw ZuvError(QStringLiteral("Não foi possível gravar na pasta %1.").arg(nativo(atual.absolutePath())));
    anotarArea(privada.caminho());
    ConexaoFirebird novo = m_conexao;
    novo.database = privada.caminho() + QLatin1Char('/') + atual.fileName();
    if (x.item.tipo == TipoItemBackup::BancoArquivo) {
        extrair(x, novo.database, limiteBanco(privada.caminho()));
    } else {
        const QString fbk = privada.caminho() + QLatin1Char('/') + QString::fromLatin1(EntradaBancoGbak);
        // The restored database takes more room again: half the space for the backup file.
        extrair(x, fbk, limiteBanco(privada.caminho()) / 2);
        GbakRestaurar(fbk, novo, [&](const QString &linha) {
            if (m_progresso)
                m_progresso(-1, linha);
        });
        QFile::remove(fbk);
    }
    QFile::setPermissions(novo.database, permissoesPara(m_conexao.database, kSoDono));
    substituirBanco(novo, atual.absoluteFilePath());
}

void Restauracao::restaurarBancoServidor(const Escolhido &x)
{
    // The live database is never rebuilt in place: the backup becomes a new database
    // beside it, which is checked and then takes the live one's name in one rename.
    // That needs the file here, on the server, in a folder this program may write to.
    const QFileInfo atual(m_conexao.database);
    if (!HostNestaMaquina(m_conexao.host) || !atual.isAbsolute() || !atual.isFile())
        throw ZuvError(QStringLiteral("O banco de dados só pode ser restaurado no computador servidor, onde está o "
                                      "arquivo %1 (o caminho em rede.ini deve ser o do arquivo).")
                           .arg(m_conexao.database));
    const QString real = ArquivoReal(atual.absoluteFilePath());
    const QString pastaBanco = QFileInfo(real).absolutePath();
    if (!QFileInfo(pastaBanco).isWritable())
        throw ZuvError(QStringLiteral("O programa não tem permissão para gravar na pasta do banco de dados %1.\r"
                                      "O banco restaurado é criado nessa pasta antes de substituir o atual: "
                                      "execute o programa com um usuário do grupo firebird.")
                           .arg(nativo(pastaBanco)));
    exigirBancoLivre(m_conexao);
    LimparSobras(pastaBanco);
    AreaTemporaria privada(m_opcoes.destino, QStringLiteral("restauracao"), AreaTemporaria::Tipo::Pasta);
    if (!privada.valida())
        throw ZuvError(QStringLiteral("Não foi possível gravar na pasta %1.").arg(nativo(m_opcoes.destino)));
    anotarArea(privada.caminho());
    const QString fbk = privada.caminho() + QLatin1Char('/') + QString::fromLatin1(EntradaBancoGbak);
    extrair(x, fbk, limiteBanco(privada.caminho()));

    // The server creates the new file, which so belongs to it as the live one does.
    AreaTemporaria arquivoNovo(pastaBanco, QStringLiteral("restauracao"), AreaTemporaria::Tipo::Arquivo,
                               QStringLiteral(".fdb"));
    if (!arquivoNovo.valida())
        throw ZuvError(QStringLiteral("Não foi possível gravar na pasta %1.").arg(nativo(pastaBanco)));
    anotarArea(arquivoNovo.caminho());
    ConexaoFirebird novo = m_conexao;
    novo.database = arquivoNovo.caminho();
    GbakRestaurar(fbk, novo, [&](const QString &linha) {
        if (m_progresso)
            m_progresso(-1, linha);
    });
    QFile::remove(fbk);
    substituirBanco(novo, real);
}

// The new database is checked by the engine, page by page and row by row, and,
// with nobody attached to the live one, takes its name with the live one's owner.
void Restauracao::substituirBanco(const ConexaoFirebird &novo, const QString &atual)
{
    if (m_progresso)
        m_progresso(-1, QStringLiteral("Verificando o banco de dados restaurado..."));
    try {
        ValidarBancoFirebird(novo, [&](const QString &linha) {
            if (m_progresso)
                m_progresso(-1, linha);
        });
        VerificarBanco(novo);
    } catch (const ZuvError &e) {
        throw ZuvError(QStringLiteral("O banco de dados do arquivo de backup está danificado ou não pôde ser aberto; "
                                      "o banco de dados em uso não foi alterado.\r")
                       + e.message());
    }
    if (!ManterDono(novo.database, atual, false))
        throw ZuvError(QStringLiteral("Não foi possível dar ao banco de dados restaurado o mesmo dono do arquivo %1 "
                                      "(execute a restauração como administrador do sistema).")
                           .arg(nativo(atual)));
    exigirBancoLivre(m_conexao);
    if (m_progresso)
        m_progresso(-1, QStringLiteral("Substituindo o banco de dados..."));
    if (m_diario)
        m_diario->anotarBancoNovo(atual, novo.database);
    SubstituirArquivo(novo.database, atual);
}

// Extracts one file beside its target and checks it; nothing is replaced yet.
QString Restauracao::prepararArquivo(const Escolhido &x, const QString &pastaPrivada)
{
    const QString novo = pastaPrivada + QLatin1Char('/') + x.item.nomeDestino;
    const auto recusar = [&](const QString &motivo) {
        QFile::remove(novo);
        return ZuvError(QStringLiteral("%1 %2; nada foi restaurado.").arg(x.entrada.nomeCompleto, motivo));
    };
    switch (x.item.tipo) {
    case TipoItemBackup::Configuracao:
    case TipoItemBackup::Rede:
    case TipoItemBackup::Idioma:
        extrair(x, novo, TamanhoMaximoIni);
        if (!IniFile(novo).recusa().isEmpty())
            throw recusar(QStringLiteral("não é um arquivo de configuração em texto"));
        if (x.item.tipo == TipoItemBackup::Rede && m_noPrograma)
            manterConexaoDestaMaquina(novo);
        break;
    case TipoItemBackup::Auxiliar: {
        extrair(x, novo, TamanhoMaximoAuxiliar);
        const QString problema = TdmAux::ProblemaArquivo(novo);
        if (!problema.isEmpty())
            throw recusar(problema);
        break;
    }
    default:
        // A database written as a plain file into another folder.
        extrair(x, novo, limiteBanco(pastaPrivada));
        break;
    }
    // Mode and owner as the file it replaces has them: a file the server serves stays the
    // server's, settings stay readable by the user who runs the program.
    const QString destino = alvo(x);
    QFileDevice::Permissions permissoes = permissoesPara(destino, kLeitura);
    if (x.item.tipo == TipoItemBackup::Rede)
        permissoes = kSoDono;
    else if (ehBanco(x.item))
        permissoes = permissoesPara(destino, kSoDono);
    QFile::setPermissions(novo, permissoes);
    if (!ManterDono(novo, destino, ehBanco(x.item)) && ehBanco(x.item))
        throw recusar(QStringLiteral("não pôde receber o dono do arquivo que substituiria "
                                     "(execute a restauração como administrador do sistema)"));
    // On the disk before it is ever renamed into place (rede.ini was written again above).
    if (!GravarNoDisco(novo))
        throw recusar(QStringLiteral("não pôde ser gravado no disco"));
    return novo;
}

// Each file is prepared beside the file it replaces (the one a link leads to, on
// whatever disk): the last step is then one rename there, which keeps the owner
// and mode given here, and the record knows every area to clean.
QString Restauracao::areaPara(const QString &alvo)
{
    const QString pasta = CaminhoResolvido(QFileInfo(ArquivoReal(alvo)).absolutePath());
    for (const auto &[p, area] : m_areas)
        if (p == pasta)
            return area->caminho();
    LimparSobras(pasta);
    auto area = std::make_unique<AreaTemporaria>(pasta, QStringLiteral("restauracao"), AreaTemporaria::Tipo::Pasta);
    if (!area->valida())
        throw ZuvError(QStringLiteral("Não foi possível gravar na pasta %1.").arg(nativo(pasta)));
    anotarArea(area->caminho());
    m_areas.emplace_back(pasta, std::move(area));
    return m_areas.back().second->caminho();
}

// The database restored is the one this machine opens afterwards: where it is and
// how it is reached stay as this machine has them (archives carry no password either).
void Restauracao::manterConexaoDestaMaquina(const QString &novo)
{
    const IniFile atual(CaminhoIni(QStringLiteral("rede")));
    if (!atual.existed() || !atual.recusa().isEmpty())
        return;
    static const QList<QPair<QString, QString>> chaves{
        {QStringLiteral("Config"), QStringLiteral("Database")},
        {QStringLiteral("Config"), QStringLiteral("Hostname")},
        {QStringLiteral("Config"), QStringLiteral("User")},
        {QStringLiteral("Config"), QStringLiteral("Pass")},
        {QStringLiteral("ServerEngine"), QStringLiteral("TipoConfig")},
        {QStringLiteral("ServerEngine"), QStringLiteral("localbdd")},
    };
    IniFile ini(novo);
    for (const auto &[secao, chave] : chaves) {
        if (atual.valueExists(secao, chave))
            ini.writeString(secao, chave, atual.readString(secao, chave));
        else
            ini.deleteKey(secao, chave);
    }
    ini.save();
}

// The database in use, reached here by its path (embedded, or served from this machine).
bool Restauracao::ehBancoEmUso(const QString &alvo) const
{
    if (!m_conexao.embedded() && !HostNestaMaquina(m_conexao.host))
        return false;
    return MesmoCaminho(alvo, m_conexao.database);
}

ResultadoRestauracao Restauracao::executar()
{
    m_noPrograma = m_opcoes.pastaDoPrograma || MesmoCaminho(m_opcoes.destino, ProgramFolder());
    const QString arquivoBanco = nomeDoArquivo(m_conexao.database);
    const QList<EntradaZip> todas = m_zip.entradas();
    // Archives may hold tens of thousands of entries: found by name, not by walking them.
    QHash<QString, qsizetype> porNome;
    porNome.reserve(todas.size());
    for (qsizetype n = todas.size() - 1; n >= 0; --n)
        porNome.insert(todas[n].nomeCompleto, n);
    QList<Escolhido> arquivos;
    std::optional<Escolhido> banco;
    QSet<QString> destinos;
    for (const QString &nome : m_opcoes.entradas) {
        const auto pos = porNome.constFind(nome);
        const auto it = pos == porNome.constEnd() ? todas.end() : todas.begin() + *pos;
        if (it == todas.end()) {
            m_resultado.recusadas << nome + QStringLiteral(": não está no arquivo");
            continue;
        }
        const ItemBackup item = ClassificarEntrada(*it, arquivoBanco);
        if (item.tipo == TipoItemBackup::Recusado) {
            m_resultado.recusadas << nome + QStringLiteral(": ") + item.motivo;
            continue;
        }
        if (destinos.contains(item.nomeDestino.toLower())) {
            m_resultado.recusadas << nome + QStringLiteral(": repetido no arquivo");
            continue;
        }
        destinos.insert(item.nomeDestino.toLower());
        // Another folder may be the one of the database in use: never written over unchecked.
        const bool bancoEmUso = ehBanco(item)
            && (m_noPrograma || ehBancoEmUso(QDir(m_opcoes.destino).absoluteFilePath(item.nomeDestino)));
        if (bancoEmUso) {
            if (banco)
                throw ZuvError(QStringLiteral("Escolha somente um banco de dados para restaurar (%1 ou %2).")
                                   .arg(banco->entrada.nomeCompleto, nome));
            banco = Escolhido{*it, item};
        } else {
            arquivos << Escolhido{*it, item};
        }
        m_total += it->tamanho;
    }

    if (arquivos.isEmpty() && !banco) {
        if (m_progresso)
            m_progresso(100, QStringLiteral("Concluído."));
        return m_resultado;
    }
    informar(QStringLiteral("Restaurando..."));
    // Whatever the answer about the database in use, no file an engine has open
    // (a database someone is attached to) is written over.
    for (const Escolhido &x : std::as_const(arquivos)) {
        const TravaArquivoLivre livre(alvo(x), 0);
    }
    // What was done is noted as it goes, so that a restore that dies is finished
    // or found harmless at the next start.
    m_diario.emplace(m_opcoes.arquivoZip, m_opcoes.destino, banco.has_value());
    // Its record is there now: a backup that starts from now on finds it and stops.
    if (BackupEmAndamento())
        throw ZuvError(QStringLiteral("Um backup está em andamento em outro programa desta pasta do programa: aguarde "
                                      "o fim dele e tente novamente. Nada foi alterado."));
    // Every file is extracted and checked first, then the database is rebuilt and
    // checked: when any of them fails, nothing has changed.
    LimparSobras(m_opcoes.destino);
    QList<QPair<QString, QString>> prontos;
    for (const Escolhido &x : std::as_const(arquivos))
        prontos.append({prepararArquivo(x, areaPara(alvo(x))), alvo(x)});
    m_diario->anotarProntos(prontos);
    if (banco) {
        // Swapped but not confirmed by the disk: the files still go in place, so the
        // data in use is of one moment.
        try {
            restaurarBanco(*banco);
            m_resultado.restauradas << banco->entrada.nomeCompleto;
        } catch (const SubstituicaoNaoConfirmada &e) {
            m_resultado.falhas << banco->entrada.nomeCompleto + QStringLiteral(": ") + e.message();
        }
    }
    if (!arquivos.isEmpty())
        informar(QStringLiteral("Gravando os arquivos restaurados..."));
    // From the first file replaced on, a failure no longer means nothing was done:
    // the rest is still tried and each failure told by name.
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        const QString &nome = arquivos[i].entrada.nomeCompleto;
        try {
            SubstituirArquivo(prontos[i].first, prontos[i].second);
            m_resultado.restauradas << nome;
        } catch (const SubstituicaoNaoConfirmada &e) {
            m_resultado.falhas << nome + QStringLiteral(": ") + e.message();
        } catch (const ZuvError &e) {
            if (m_resultado.restauradas.isEmpty() && m_resultado.falhas.isEmpty())
                throw;
            m_resultado.falhas << nome + QStringLiteral(": ") + e.message();
        }
    }
    if (m_progresso)
        m_progresso(100, QStringLiteral("Concluído."));
    return m_resultado;
}

} // namespace

ItemBackup ClassificarEntrada(const EntradaZip &entrada, const QString &arquivoBanco)
{
    ItemBackup item;
    const QString nome = entrada.nomeCompleto;
    if (entrada.pasta) {
        item.motivo = QStringLiteral("é uma pasta");
        return item;
    }
    if (entrada.simbolico) {
        item.motivo = QStringLiteral("é um link simbólico");
        return item;
    }
    if (nome.isEmpty() || foraDaPasta(nome)) {
        item.motivo = QStringLiteral("o caminho sai da pasta de destino");
        return item;
    }
    const QString minusculo = nome.toLower();
    static const QStringList idiomas = [] {
        QStringList l;
        for (const char *codigo : {"PT-PT", "PT-BR", "PT-AO", "ENG", "ESP"})
            l << NomeArquivoIdioma(QString::fromLatin1(codigo));
        return l;
    }();
    if (minusculo == QLatin1String("zuv.ini"))
        item.tipo = TipoItemBackup::Configuracao;
    else if (minusculo == QLatin1String("rede.ini"))
        item.tipo = TipoItemBackup::Rede;
    else if (idiomas.contains(minusculo))
        item.tipo = TipoItemBackup::Idioma;
    else if (minusculo == QLatin1String("auxiliar.db"))
        item.tipo = TipoItemBackup::Auxiliar;
    else if (minusculo == QLatin1String(EntradaBancoGbak))
        item.tipo = TipoItemBackup::BancoGbak;
    else if (minusculo == QLatin1String("zuv.fdb"))
        item.tipo = TipoItemBackup::BancoArquivo;
    else if (!arquivoBanco.isEmpty() && nome.compare(arquivoBanco, Qt::CaseInsensitive) == 0
             && !foraDaPasta(arquivoBanco) && !arquivoBanco.startsWith(QLatin1Char('.'))) {
        item.tipo = TipoItemBackup::BancoArquivo;
        item.nomeDestino = arquivoBanco;
        return item;
    } else {
        item.motivo = QStringLiteral("não é um arquivo de dados do programa");
        return item;
    }
    item.nomeDestino = minusculo;
    return item;
}

bool RestauracaoPermitida()
{
    const Sessao &s = SessaoAtual();
    return (!s.logado() || s.IsAdmin) && NivelAcesso >= 3;
}

ResultadoRestauracao RestaurarArquivoBackup(const OpcoesRestauracao &opcoes, const ProgressoBackup &progresso)
{
    if (!RestauracaoPermitida())
        throw ZuvError(QStringLiteral("Somente usuário ADMINISTRADOR pode acessar esta opção!"));
    if (opcoes.destino.trimmed().isEmpty())
        throw ZuvError(QStringLiteral("Por favor entre um diretório de destino."));
    if (!QFileInfo(opcoes.destino).isDir())
        throw ZuvError(QStringLiteral("Pasta para restauração não existe!"));
    // One that died before is finished or cleared first, and told; one still
    // running elsewhere, or waiting with something replaced, comes first.
    const Retomada retomada = RetomarRestauracoes();
    retomada.recusarSePendente(
        QStringLiteral("Outra restauração (arquivo %1) está em andamento em outro programa desta pasta do programa: "
                       "aguarde o fim dela e tente novamente. Nada foi alterado."),
        QStringLiteral("A restauração anterior (arquivo %1) precisa ser concluída primeiro. Nada foi alterado."));
    ResultadoRestauracao resultado;
    try {
        Restauracao r(opcoes, progresso);
        resultado = r.executar();
    } catch (const ZuvError &e) {
        // What the one that died had done is told with this one's failure.
        if (retomada.texto.isEmpty())
            throw;
        throw ZuvError(retomada.comTexto(e.message()));
    }
    if (!retomada.texto.isEmpty())
        resultado.avisos.prepend(retomada.texto);
    return resultado;
}

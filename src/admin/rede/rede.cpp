/*
 * Covers the network side of the database setup: deciding whether a host names this machine,
 * reading, validating and writing the network role, database path, host and user in the "rede" ini
 * file, and checking that a Firebird server can be reached and opened. TestarConexaoRede and
 * VerificarServidor produce results that the Texto… functions turn into readable Portuguese
 * reports. Name lookups go through an optional injected resolver and fall back to QHostInfo, so
 * they can be replaced when needed.
 */
#include "admin/rede/rede.h"

#include "ground/firebird.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSqlDatabase>
#include <QTcpSocket>

namespace {

const QString kRede = QStringLiteral("rede");
const QString kConfig = QStringLiteral("Config");
const QString kServerEngine = QStringLiteral("ServerEngine");

// IPv4 first: the server's default listening address is IPv4.
QHostAddress escolherEndereco(const QList<QHostAddress> &lista)
{
    for (const QHostAddress &a : lista)
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a;
    // An empty list yields a null address, which TestarConexaoRede reports as a name not found.
    return lista.isEmpty() ? QHostAddress() : lista.first();
}

// One form per address: IPv4 written as IPv6 becomes IPv4, and the interface
// scope of a link-local address is left out.
QHostAddress semVariacoes(QHostAddress a)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4);
    // Drops the interface part, so fe80::1%eth0 matches fe80::1 from the interface list.
    a.setScopeId(QString());
    return a;
}

bool enderecoDestaMaquina(const QHostAddress &endereco, const QList<QHostAddress> &proprios)
{
    const QHostAddress a = semVariacoes(endereco);
    if (a.isNull())
        return false;
    // 0.0.0.0 and :: reach this machine too.
    if (a.isLoopback() || a == QHostAddress(QHostAddress::AnyIPv4) || a == QHostAddress(QHostAddress::AnyIPv6))
        return true;
    for (const QHostAddress &p : proprios)
        if (semVariacoes(p) == a)
            return true;
    return false;
}

} // namespace

bool HostNestaMaquina(const QString &host, const ResolvedorNomes &resolver)
{
    // Accepts the same host text as the Hostname setting: "[::1]/3050" is cut at the slash, loses
    // its brackets and becomes ::1, a loopback literal, so the answer is true.
    QString nome = host.trimmed();
    const qsizetype barra = nome.indexOf(QLatin1Char('/'));
    if (barra >= 0)
        nome = nome.left(barra).trimmed();
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    if (nome.endsWith(QLatin1Char('.')))
        nome.chop(1);
    if (nome.isEmpty())
        return host.trimmed().isEmpty();
    const QString maquina = QHostInfo::localHostName();
    const QString dominio = QHostInfo::localDomainName();
    QStringList nomes{QStringLiteral("localhost"), maquina};
    if (!dominio.isEmpty())
        nomes << maquina + QLatin1Char('.') + dominio;
    // Host names are compared without case, and the full name is tried only when the system
    // reports a domain.
    for (const QString &n : std::as_const(nomes))
        if (!n.isEmpty() && nome.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    const QList<QHostAddress> proprios = QNetworkInterface::allAddresses();
    QHostAddress literal;
    if (literal.setAddress(nome))
        return enderecoDestaMaquina(literal, proprios);
    // Only names that are neither known local names nor literal addresses reach the lookup, which
    // may block while DNS answers.
    const QList<QHostAddress> enderecos = resolver ? resolver(nome) : QHostInfo::fromName(nome).addresses();
    for (const QHostAddress &a : enderecos)
        if (enderecoDestaMaquina(a, proprios))
            return true;
    return false;
}

QString NomePapelRede(PapelRede papel)
{
    switch (papel) {
    case PapelRede::Servidor:
        return QStringLiteral("servidor");
    case PapelRede::Cliente:
        return QStringLiteral("cliente");
    case PapelRede::Mono:
        break;
    }
    // Mono and any value the switch does not list fall through to "mono".
    return QStringLiteral("mono");
}

PapelRede PapelRedeDoTexto(const QString &texto)
{
    // Case and surrounding spaces are ignored; empty or unknown text becomes Mono, so a missing
    // ini entry reads as a single machine.
    const QString t = texto.trimmed().toLower();
    if (t == QLatin1String("servidor"))
        return PapelRede::Servidor;
    if (t == QLatin1String("cliente"))
        return PapelRede::Cliente;
    return PapelRede::Mono;
}

ConfigRede LerConfigRede()
{
    ConfigRede c;
    c.papel = PapelRedeDoTexto(LerIni(kRede, kServerEngine, QStringLiteral("TipoConfig")));
    c.database = LerIni(kRede, kConfig, QStringLiteral("Database"));
    c.hostname = LerIni(kRede, kConfig, QStringLiteral("Hostname"));
    c.usuario = LerIni(kRede, kConfig, QStringLiteral("User"));
    return c;
}

QString BancoLocal()
{
    return ProgramFolder() + QStringLiteral("zuv.fdb");
}

QString CaminhoPadraoBanco()
{
    return QStringLiteral("/var/lib/firebird/3.0/data/zuv.fdb");
}

QString PastaDoBanco(const QString &database)
{
    // A Windows server path (C:\Dados\zuv.fdb) keeps its own separator.
    const qsizetype barra = qMax(database.lastIndexOf(QLatin1Char('/')), database.lastIndexOf(QLatin1Char('\\')));
    return barra < 0 ? QString() : database.left(barra + 1);
}

QString HostEfetivo(const ConfigRede &c)
{
    const QString host = c.hostname.trimmed();
    switch (c.papel) {
    case PapelRede::Mono:
        return QString();
    case PapelRede::Servidor:
        // A server with no host typed connects to itself through localhost; a client keeps its
        // host as typed, and validation rejects it when empty.
        return host.isEmpty() ? QStringLiteral("localhost") : host;
    case PapelRede::Cliente:
        break;
    }
    return host;
}

// Returns an empty string when the settings are usable, otherwise the message to show; a database
// shorter than two characters, such as "" or "x", is rejected.
QString ValidarConfigRede(const ConfigRede &c)
{
    switch (c.papel) {
    case PapelRede::Mono:
        return QString();
    case PapelRede::Servidor:
        if (c.database.trimmed().size() < 2)
            return QStringLiteral("Localização do banco de dados do servidor incorreta!");
        return QString();
    case PapelRede::Cliente:
        if (c.database.trimmed().size() < 2)
            return QStringLiteral("Localização do banco de dados no servidor incorreta!");
        // Without a host the client would open the path here, with the embedded engine.
        if (c.hostname.trimmed().isEmpty())
            return QStringLiteral("Informe o IP ou o nome do Centralizador!");
        return QString();
    }
    return QString();
}

QList<ValorIni> ValoresConfigRede(const ConfigRede &c)
{
    const bool mono = c.papel == PapelRede::Mono;
    // Mono ignores the typed database and always uses zuv.fdb in the program folder.
    const QString database = mono ? BancoLocal() : c.database;
    QList<ValorIni> v{
        {kServerEngine, QStringLiteral("TipoConfig"), NomePapelRede(c.papel)},
        {kConfig, QStringLiteral("Database"), database},
        {kConfig, QStringLiteral("Hostname"), HostEfetivo(c)},
        {kServerEngine, QStringLiteral("localbdd"), mono ? ProgramFolder() : PastaDoBanco(database)},
    };
    if (mono) {
        // The embedded engine checks no password: none is kept.
        v << ValorIni{kConfig, QStringLiteral("User"), QString()} << ValorIni{kConfig, QStringLiteral("Pass"), QString()};
    } else {
        v << ValorIni{kConfig, QStringLiteral("User"), c.usuario.trimmed()};
        // An empty password produces no Pass entry, so saving does not write over the one the file
        // already holds.
        if (!c.senha.isEmpty())
            v << ValorIni{kConfig, QStringLiteral("Pass"), c.senha};
    }
    return v;
}

void GravarConfigRede(const ConfigRede &c)
{
    for (const ValorIni &v : ValoresConfigRede(c))
        GravarIni(kRede, v.secao, v.chave, v.valor);
}

bool ApagarArquivoRede()
{
    const QString caminho = CaminhoIni(kRede);
    // False both when there is no file and when removing it fails.
    return QFileInfo::exists(caminho) && QFile::remove(caminho);
}

bool SepararHostPorta(const QString &texto, QString *host, quint16 *porta)
{
    const QString t = texto.trimmed();
    const qsizetype barra = t.indexOf(QLatin1Char('/'));
    QString nome = barra < 0 ? t : t.left(barra).trimmed();
    // Without "/port" the Firebird port is assumed; "srv/3050" gives srv and 3050, while "srv/0",
    // "srv/abc" or "/3050" are rejected and leave the outputs untouched.
    quint16 p = PortaFirebird;
    if (barra >= 0) {
        bool ok = false;
        const uint n = t.mid(barra + 1).trimmed().toUInt(&ok);
        if (!ok || n < 1 || n > 65535)
            return false;
        p = quint16(n);
    }
    if (nome.isEmpty())
        return false;
    if (host)
        *host = nome;
    if (porta)
        *porta = p;
    return true;
}

TesteConexao TestarConexaoRede(const QString &hostTexto, const QString &database, const QString &usuario,
                               const QString &senha, const ResolvedorNomes &resolver, int esperaMs)
{
    // Checks in stages (address, name lookup, TCP port, real login) and returns at the first
    // failure, so r.linhas explains how far it got; r.ok starts false.
    TesteConexao r;
    QString nome;
    quint16 porta = PortaFirebird;
    if (!SepararHostPorta(hostTexto, &nome, &porta)) {
        r.linhas << QStringLiteral("Endereço do Centralizador inválido: \"%1\".").arg(hostTexto.trimmed());
        return r;
    }
    const QList<QHostAddress> enderecos = resolver ? resolver(nome) : QHostInfo::fromName(nome).addresses();
    const QHostAddress endereco = escolherEndereco(enderecos);
    if (endereco.isNull()) {
        r.linhas << QStringLiteral("O nome \"%1\" não foi encontrado na rede.").arg(nome)
                 << QStringLiteral("Informe o IP do Centralizador.");
        return r;
    }
    const QString onde = QStringLiteral("%1 (%2), porta %3").arg(nome, endereco.toString()).arg(porta);
    {
        QTcpSocket s;
        s.connectToHost(endereco, porta);
        const bool respondeu = s.waitForConnected(esperaMs);
        // The socket only proves the port answers; it is closed at once, before the block ends.
        s.abort();
        if (!respondeu) {
            r.linhas << QStringLiteral("O servidor Firebird não respondeu em %1.").arg(onde)
                     << QString()
                     << QStringLiteral("Verifique no Centralizador se o pacote firebird3.0-server está instalado "
                                       "e ativo, se ele aceita conexões da rede (RemoteBindAddress em "
                                       "/etc/firebird/3.0/firebird.conf) e se a porta está liberada no firewall.");
            return r;
        }
    }
    r.linhas << QStringLiteral("O servidor Firebird respondeu em %1.").arg(onde);
    if (usuario.trimmed().isEmpty() || database.trimmed().isEmpty()) {
        // Counted as success: the server answers, and the login part is skipped until the
        // credentials are filled in.
        r.ok = true;
        r.linhas << QStringLiteral("Informe o banco de dados, o usuário e a senha para testar também o acesso ao banco.");
        return r;
    }
    const QString conexao = QStringLiteral("zuvTesteRede");
    try {
        ConexaoFirebird c;
        c.database = database;
        // The full host text, including any "/port", is passed on unchanged to the Firebird
        // connection.
        c.host = hostTexto.trimmed();
        c.user = usuario.trimmed();
        c.password = senha;
        AbrirConexaoFirebird(conexao, c);
        FecharConexaoFirebird(conexao);
        r.ok = true;
        r.linhas << QStringLiteral("Conexão com o banco de dados realizada com sucesso.");
    } catch (const ZuvError &e) {
        r.linhas << QStringLiteral("O servidor recusou a conexão com o banco de dados:") << e.message();
    }
    // Outside the try and after ConexaoFirebird's scope, so the temporary connection name is
    // released after both success and refusal.
    QSqlDatabase::removeDatabase(conexao);
    return r;
}

VerificacaoServidor VerificarServidor(const QString &database)
{
    VerificacaoServidor v;
    v.firebird = VerificarFirebird();
    // An alias ("zuv") is resolved by the server's databases.conf: nothing to look at here.
    v.arquivoVerificado = database.contains(QLatin1Char('/'));
    if (v.arquivoVerificado) {
        const QFileInfo f(database);
        v.arquivoExiste = f.isFile();
        if (v.arquivoExiste)
            v.donoArquivo = f.owner();
    }
    return v;
}

QString TextoRequisitosServidor()
{
    return QStringLiteral(
        "O Centralizador guarda o banco de dados e o serve às estações pelo servidor Firebird. Ele precisa:\n"
        "• do pacote firebird3.0-server (sudo apt-get install firebird3.0-server);\n"
        "• que o servidor aceite conexões da rede: em /etc/firebird/3.0/firebird.conf, a linha "
        "\"RemoteBindAddress =\" vazia, e depois sudo systemctl restart firebird3.0;\n"
        "• que o arquivo do banco de dados pertença ao usuário firebird "
        "(sudo chown firebird:firebird arquivo);\n"
        "• de um usuário e uma senha do banco de dados, os mesmos nas estações.\n"
        "O programa do Centralizador também usa o servidor (localhost).");
}

QString TextoVerificacaoServidor(const VerificacaoServidor &v, const QString &database)
{
    QStringList t;
    t << QStringLiteral("Servidor instalado: ") + SimNao(v.firebird.servidorInstalado);
    t << QStringLiteral("Servidor respondendo (porta %1): ").arg(PortaFirebird) + SimNao(v.firebird.servidorAtivo);
    t << QStringLiteral("Aceita conexões da rede: ") + TextoEscutaRede(v.firebird, QStringLiteral("não verificado"));
    QString dono = QStringLiteral("Dono do arquivo do banco de dados: ");
    // Four outcomes: not checked (alias), file missing, owned by firebird, or another owner with
    // the chown command to run.
    if (!v.arquivoVerificado)
        dono += QStringLiteral("não verificado");
    else if (!v.arquivoExiste)
        dono += QStringLiteral("arquivo não encontrado (%1)").arg(database);
    else if (v.donoArquivo == QLatin1String("firebird"))
        dono += v.donoArquivo;
    else
        dono += QStringLiteral("%1 (deve ser firebird: sudo chown firebird:firebird \"%2\")").arg(v.donoArquivo, database);
    t << dono;
    return t.join(QLatin1Char('\n'));
}

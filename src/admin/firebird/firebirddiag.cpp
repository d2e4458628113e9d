#include "admin/firebird/firebirddiag.h"

#include "ground/inifile.h"
#include "core/util/systemprobes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QScreen>
#include <QStringList>

namespace {

QString base(const QString &raiz)
{
    // Guarantees one trailing slash, e.g. "/mnt/x" becomes "/mnt/x/" while "/" stays as it is.
    return raiz.endsWith(QLatin1Char('/')) ? raiz : raiz + QLatin1Char('/');
}

bool executavel(const QString &caminho)
{
    const QFileInfo f(caminho);
    // isFile excludes directories that happen to carry the execute bit.
    return f.isFile() && f.isExecutable();
}

// libfbclient.so.2 in the library folders of the distribution (multiarch or not).
bool temBibliotecaCliente(const QString &raiz)
{
    const QString lib = base(raiz) + QStringLiteral("usr/lib/");
    const QString nome = QStringLiteral("libfbclient.so.2");
    if (QFileInfo::exists(lib + nome))
        return true;
    // Subfolders of usr/lib are searched one level deep only.
    for (const QString &pasta : QDir(lib).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo::exists(lib + pasta + QLatin1Char('/') + nome))
            return true;
    return false;
}

} // namespace

QString ArquivoConfFirebird(const QString &raiz)
{
    return base(raiz) + QStringLiteral("etc/firebird/3.0/firebird.conf");
}

QString LerRemoteBindAddress(const QByteArray &conf)
{
    QString valor;
    for (const QByteArray &bruta : conf.split('\n')) {
        QString linha = QString::fromUtf8(bruta);
        const qsizetype comentario = linha.indexOf(QLatin1Char('#'));
        if (comentario >= 0)
            linha.truncate(comentario);
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        if (linha.left(igual).trimmed().compare(QLatin1String("RemoteBindAddress"), Qt::CaseInsensitive) == 0)
            valor = linha.mid(igual + 1).trimmed();
    }
    return valor;
}

bool EscutaSomenteLocal(const QString &bindAddress)
{
    const QString b = bindAddress.trimmed();
    // An empty value places no restriction on addresses, so it is not local-only.
    if (b.isEmpty())
        return false;
    if (b.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress endereco(b);
    return !endereco.isNull() && endereco.isLoopback();
}

EstadoFirebird VerificarFirebird(const QString &raiz)
{
    EstadoFirebird e;
    e.pastaFirebird = probes::procurarPastaFirebird(raiz);
    // The embedded engine counts as present whenever its folder was found.
    e.motorEmbutido = !e.pastaFirebird.isEmpty();
    e.bibliotecaCliente = temBibliotecaCliente(raiz);
    // fbguard starts the SuperServer daemon; both come with firebird3.0-server.
    e.servidorInstalado = executavel(base(raiz) + QStringLiteral("usr/sbin/fbguard"))
                          || executavel(base(raiz) + QStringLiteral("usr/sbin/firebird"));
    // Checked on IPv4 loopback only, so a server not answering there reads as not running.
    e.servidorAtivo = probes::portaAtiva(QStringLiteral("127.0.0.1"), PortaFirebird, 1000);
    QFile conf(ArquivoConfFirebird(raiz));
    // A missing or unreadable file leaves confLido false, which the texts report apart from an
    // empty value.
    if (conf.open(QIODevice::ReadOnly)) {
        e.confLido = true;
        e.remoteBindAddress = LerRemoteBindAddress(conf.readAll());
    }
    return e;
}

QString SimNao(bool v)
{
    return v ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

QString TextoEscutaRede(const EstadoFirebird &estado, const QString &naoLido)
{
    if (!estado.confLido)
        return naoLido;
    if (EscutaSomenteLocal(estado.remoteBindAddress))
        return QStringLiteral("NÃO (RemoteBindAddress = %1)").arg(estado.remoteBindAddress);
    return QStringLiteral("SIM");
}

QString InstrucoesFirebird(const EstadoFirebird &e, bool servidor)
{
    QStringList t;
    QStringList pacotes;
    // Only missing pieces are listed; with both present the text says there is nothing to install.
    if (!e.motorEmbutido)
        pacotes << QStringLiteral("firebird3.0-server-core");
    if (!e.bibliotecaCliente)
        pacotes << QStringLiteral("libfbclient2");
    t << QStringLiteral("Para este computador (pacotes da distribuição):");
    if (pacotes.isEmpty()) {
        t << QStringLiteral("  nada a instalar.");
    } else {
        t << QStringLiteral("  sudo apt-get update");
        t << QStringLiteral("  sudo apt-get install ") + pacotes.join(QLatin1Char(' '));
    }
    // A workstation stops here; the rest applies only to a machine that will serve the database.
    if (!servidor)
        return t.join(QLatin1Char('\n'));

    t << QString() << QStringLiteral("Para usar este computador como Centralizador:");
    if (!e.servidorInstalado) {
        t << QStringLiteral("  sudo apt-get install firebird3.0-server");
        t << QStringLiteral("  (a instalação pede a senha do usuário SYSDBA do servidor)");
    } else if (!e.servidorAtivo) {
        t << QStringLiteral("  sudo systemctl start firebird3.0");
    }
    // The edit advice also appears when firebird.conf could not be read, since its binding is then
    // unknown.
    if (!e.servidorInstalado || !e.confLido || EscutaSomenteLocal(e.remoteBindAddress)) {
        t << QStringLiteral("  Para atender as estações, edite /etc/firebird/3.0/firebird.conf");
        t << QStringLiteral("  e deixe a linha assim:  RemoteBindAddress =");
        t << QStringLiteral("  depois:  sudo systemctl restart firebird3.0");
    }
    t << QStringLiteral("  O arquivo do banco de dados deve pertencer ao usuário firebird:");
    t << QStringLiteral("  sudo chown firebird:firebird /caminho/do/zuv.fdb");
    t << QStringLiteral("  Libere a porta 3050 (TCP) no firewall deste computador, se houver um.");
    t << QStringLiteral("  Nas estações, informe o usuário e a senha do banco de dados na configuração de rede.");
    return t.join(QLatin1Char('\n'));
}

FatosMaquina ColetarFatosMaquina()
{
    FatosMaquina f;
    f.sistema = LerValorWindowsNT(QStringLiteral("ProductName"));
    f.versaoSistema = LerValorWindowsNT(QStringLiteral("CurrentVersion"));
    f.memoriaDisponivel = MemoriaFisicaDisponivel();
    f.memoriaTotal = MemoriaFisicaTotal();
    f.sistema64 = Sistema64Bits();
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        f.larguraTela = tela->size().width();
        f.alturaTela = tela->size().height();
    }
    f.ipLocal = EnderecoIPLocal();
    f.localBaseDados = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Database"));
    const QString host = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Hostname")).trimmed();
    // Hostname prefixes the path only when both are set, e.g. "srv" and "/dados/zuv.fdb" give
    // "srv:/dados/zuv.fdb"; with no database path the program folder is shown instead.
    if (!host.isEmpty() && !f.localBaseDados.isEmpty())
        f.localBaseDados = host + QLatin1Char(':') + f.localBaseDados;
    if (f.localBaseDados.isEmpty())
        f.localBaseDados = ProgramFolder();
    f.tipoRede = LerIni(QStringLiteral("rede"), QStringLiteral("ServerEngine"), QStringLiteral("TipoConfig"));
    f.firebird = VerificarFirebird();
    return f;
}

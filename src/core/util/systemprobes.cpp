/*
 * Gathers machine facts on Linux for screens that ask Windows-style questions: memory from
 * /proc/meminfo, the local IPv4 address from Qt's interface list, Java and Firebird from the file
 * system, the Firebird service state by a TCP probe, and administrator rights from the user id and
 * groups. The parsing and choosing steps sit in the probes namespace and take plain inputs (file
 * contents, interface records, a root folder). The public wrappers only collect live data and pass
 * it in. Registry and DirectX queries get fixed or mapped answers.
 */
#include "core/util/systemprobes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTcpSocket>

#include <grp.h>
#include <unistd.h>

namespace {

const QString servicoFirebird = QStringLiteral("FirebirdServerDefaultInstance");
constexpr quint16 portaFirebird = 3050;

// Makes key paths comparable: "\Software\X " and "software\x" both become "software\x".
QString chaveNormalizada(const QString &chave)
{
    QString c = chave.trimmed();
    while (c.startsWith(QLatin1Char('\\')))
        c.remove(0, 1);
    return c.toLower();
}

} // namespace

namespace probes {

bool lerMeminfo(const QByteArray &conteudo, StatusMemoria &status)
{
    // Total, MemAvailable and MemFree start at -1 so that a missing line can be told apart from a
    // zero; swap defaults to 0, so a text without swap lines still succeeds.
    qint64 total = -1, disponivel = -1, livre = -1, swapTotal = 0, swapLivre = 0;
    for (const QByteArray &linha : conteudo.split('\n')) {
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos < 0)
            continue;
        const QByteArray nome = linha.left(doisPontos).trimmed();
        const QList<QByteArray> resto = linha.mid(doisPontos + 1).simplified().split(' ');
        bool ok = false;
        // Lines whose first word is not a number are skipped. Values tagged kB become bytes, so
        // "MemTotal: 16384 kB" gives 16777216; an untagged value is kept as it is.
        qint64 valor = resto.value(0).toLongLong(&ok);
        if (!ok)
            continue;
        if (resto.value(1) == "kB")
            valor *= 1024;
        if (nome == "MemTotal")
            total = valor;
        else if (nome == "MemAvailable")
            disponivel = valor;
        else if (nome == "MemFree")
            livre = valor;
        else if (nome == "SwapTotal")
            swapTotal = valor;
        else if (nome == "SwapFree")
            swapLivre = valor;
    }
    if (disponivel < 0)
        disponivel = livre; // kernels before 3.14
    // Without a positive total there is no percentage, and a zero total would divide by zero
    // below.
    if (total <= 0 || disponivel < 0)
        return false;
    status.memoriaFisicaTotal = total;
    status.memoriaFisicaDisponivel = disponivel;
    // The used share is truncated: a total of 8000 with 2000 available gives 6000*100/8000 = 75.
    status.cargaMemoria = int((total - disponivel) * 100 / total);
    status.swapTotal = swapTotal;
    status.swapDisponivel = swapLivre;
    return true;
}

QString escolherIPv4(const QList<InterfaceRede> &interfaces)
{
    // Loopback and link-local (169.254.x.x) addresses are skipped; the first remaining IPv4
    // address of an interface is its answer.
    auto primeiroIPv4 = [](const InterfaceRede &i) {
        for (const QHostAddress &e : i.enderecos)
            if (e.protocol() == QAbstractSocket::IPv4Protocol && !e.isLoopback()
                && !e.isLinkLocal())
                return e.toString();
        return QString();
    };
    // A real network card first, then any other up interface (VPN, bridge).
    for (bool aceitarVirtual : {false, true})
        for (const InterfaceRede &i : interfaces)
            if (i.ativa && !i.loopback && (aceitarVirtual || !i.virtualIf))
                if (const QString ip = primeiroIPv4(i); !ip.isEmpty())
                    return ip;
    // With no usable address anywhere, a loopback interface, active or not, still yields the fixed
    // loopback address.
    for (const InterfaceRede &i : interfaces)
        if (i.loopback)
            return QStringLiteral("127.0.0.1");
    return QString();
}

QString versaoJavaDoRelease(const QByteArray &release)
{
    for (const QByteArray &linha : release.split('\n')) {
        const QByteArray l = linha.trimmed();
        if (l.startsWith("JAVA_VERSION=")) {
            // The answer is everything after the key, with the surrounding quotes removed only
            // when both are present. The first JAVA_VERSION line wins, and none gives empty.
            QByteArray v = l.mid(int(qstrlen("JAVA_VERSION="))).trimmed();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return QString::fromUtf8(v);
        }
    }
    return QString();
}

QString procurarPastaFirebird(const QString &raiz)
{
    // The root is a parameter so that tests can point the search at a fake tree; a '/' is added
    // when it lacks one.
    const QString base = raiz.endsWith(QLatin1Char('/')) ? raiz : raiz + QLatin1Char('/');
    // A folder counts as an engine install only when its plugins subfolder holds a libEngine*.so
    // file.
    auto temMotor = [](const QString &pasta) {
        return !QDir(pasta + QStringLiteral("plugins"))
                    .entryList({QStringLiteral("libEngine*.so")}, QDir::Files)
                    .isEmpty();
    };
    // The project's own installer, then the distribution's packages
    // (/usr/lib/<arch>/firebird/<version>/), newest version first.
    const QString opt = base + QStringLiteral("opt/firebird/");
    if (temMotor(opt))
        return opt;
    const QDir lib(base + QStringLiteral("usr/lib"));
    QStringList candidatos;
    for (const QString &arq : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir fb(lib.filePath(arq) + QStringLiteral("/firebird"));
        QStringList versoes = fb.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Descending, case-insensitive text order tries version folders from the highest name down
        // within each architecture folder. Architectures themselves are visited in name order.
        std::sort(versoes.begin(), versoes.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) > 0;
        });
        for (const QString &v : versoes)
            candidatos.append(fb.filePath(v) + QLatin1Char('/'));
    }
    const QDir semArq(base + QStringLiteral("usr/lib/firebird"));
    // Folders directly under usr/lib/firebird come after all the architecture-specific candidates,
    // also in reverse name order.
    for (const QString &v : semArq.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
        candidatos.append(semArq.filePath(v) + QLatin1Char('/'));
    for (const QString &c : candidatos)
        if (temMotor(c))
            return QDir::cleanPath(c) + QLatin1Char('/');
    return QString();
}

bool portaAtiva(const QString &maquina, quint16 porta, int esperaMs)
{
    QTcpSocket s;
    // A blocking connect with a timeout; abort drops the socket at once, so success means only
    // that something accepted on the port.
    s.connectToHost(maquina.isEmpty() ? QStringLiteral("127.0.0.1") : maquina, porta);
    const bool ok = s.waitForConnected(esperaMs);
    s.abort();
    return ok;
}

} // namespace probes

bool ObterStatusMemoria(StatusMemoria &status)
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return probes::lerMeminfo(f.readAll(), status);
}

qint64 MemoriaFisicaTotal()
{
    StatusMemoria s;
    // The result is ignored: on failure the defaults stay and the answer is 0.
    ObterStatusMemoria(s);
    return s.memoriaFisicaTotal;
}

qint64 MemoriaFisicaDisponivel()
{
    StatusMemoria s;
    ObterStatusMemoria(s);
    return s.memoriaFisicaDisponivel;
}

QString NomeComputador()
{
    return QSysInfo::machineHostName().left(255);
}

QString EnderecoIPLocal()
{
    QList<probes::InterfaceRede> lista;
    for (const QNetworkInterface &ni : QNetworkInterface::allInterfaces()) {
        probes::InterfaceRede i;
        const auto f = ni.flags();
        // Active means both up and running; an interface that is up without a link counts as
        // inactive.
        i.ativa = f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning);
        i.loopback = f.testFlag(QNetworkInterface::IsLoopBack);
        i.virtualIf = ni.type() == QNetworkInterface::Virtual;
        for (const QNetworkAddressEntry &e : ni.addressEntries())
            i.enderecos.append(e.ip());
        lista.append(i);
    }
    return probes::escolherIPv4(lista);
}

bool JavaInstalado()
{
    return !QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty();
}

QString VersaoJava()
{
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (java.isEmpty())
        return QString();
    // <java home>/bin/java, with the version in <java home>/release.
    const QFileInfo real(QFileInfo(java).canonicalFilePath());
    QFile release(real.dir().absoluteFilePath(QStringLiteral("../release")));
    if (!release.open(QIODevice::ReadOnly))
        return QString();
    return probes::versaoJavaDoRelease(release.readAll());
}

bool FirebirdInstalado()
{
    return !PastaFirebird().isEmpty();
}

QString PastaFirebird()
{
    return probes::procurarPastaFirebird(QStringLiteral("/"));
}

QString VersaoDirectX()
{
    return QStringLiteral("0");
}

QString LerValorRegistro(const QString &, const QString &chave, const QString &nome)
{
    if (chaveNormalizada(chave) != QLatin1String("software\\microsoft\\windows nt\\currentversion"))
        return QString();
    if (nome.compare(QLatin1String("ProductName"), Qt::CaseInsensitive) == 0)
        return QSysInfo::prettyProductName();
    if (nome.compare(QLatin1String("CurrentVersion"), Qt::CaseInsensitive) == 0)
        return QSysInfo::kernelVersion();
    return QString();
}

QString LerValorWindowsNT(const QString &nome)
{
    return LerValorRegistro(QStringLiteral("HKEY_LOCAL_MACHINE"),
                            QStringLiteral("\\Software\\Microsoft\\Windows NT\\CurrentVersion"),
                            nome);
}

bool Sistema64Bits()
{
    return QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

int EstadoServico(const QString &maquina, const QString &servico)
{
    if (servico.compare(servicoFirebird, Qt::CaseInsensitive) != 0)
        return 0;
    // Waits at most one second for port 3050 to accept a connection.
    return probes::portaAtiva(maquina, portaFirebird, 1000) ? 4 : 0;
}

bool ServicoFirebirdAtivo()
{
    return EstadoServico(QString(), servicoFirebird) == 4;
}

bool UsuarioWindowsAdministrador()
{
    if (geteuid() == 0)
        return true;
    // A first call with size 0 only counts the supplementary groups; the second call fills the
    // list.
    const int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    QList<gid_t> grupos(n);
    const int lidos = getgroups(n, grupos.data());
    // If the second call fails it returns -1 and the loop does not run; groups with no entry in
    // the group database are skipped.
    for (int i = 0; i < lidos; ++i)
        if (const group *g = getgrgid(grupos.at(i))) {
            const QByteArray nome(g->gr_name);
            if (nome == "sudo" || nome == "wheel" || nome == "admin")
                return true;
        }
    return false;
}

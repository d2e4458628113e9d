/*
 * Creates a throwaway Firebird database for each fixture. It is either an embedded file in a
 * temporary folder or, when the environment names a server, a uniquely named file in that server's
 * folder. It can be filled from the project schema or from that schema's pre-upgrade form. While
 * the fixture lives, ZUV_HOME points at its temporary folder, and its connection names carry a
 * per-fixture prefix. The destructor removes the connections it opened and the server-side file,
 * then restores ZUV_HOME. writeNetworkSettings writes the connection into the "rede" settings.
 */
#include "support/testdb.h"
#include "ground/inifile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <stdexcept>

namespace {

// The embedded engine keeps its lock files here; one folder for the whole test process.
void ensureLockFolder()
{
    // The folder is allocated once and never deleted, so it and FIREBIRD_LOCK stay in place for
    // every fixture in the process.
    static QTemporaryDir *lockDir = nullptr;
    if (!lockDir) {
        lockDir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/zuv-fblock-XXXXXX"));
        qputenv("FIREBIRD_LOCK", lockDir->path().toLocal8Bit());
    }
}

} // namespace

bool TestDatabase::serverAvailable()
{
    return !qEnvironmentVariableIsEmpty("ZUV_TEST_FB_HOST") && !qEnvironmentVariableIsEmpty("ZUV_TEST_FB_DIR");
}

QString TestDatabase::serverHost(const QString &host)
{
    const QString port = qEnvironmentVariable("ZUV_TEST_FB_PORT");
    // With ZUV_TEST_FB_PORT set to 3051, "localhost" becomes "localhost/3051". With no port set,
    // the host is used as is.
    return port.isEmpty() ? host : host + QLatin1Char('/') + port;
}

TestDatabase::TestDatabase(Schema schema, Engine engine)
{
    ensureLockFolder();
    // A process-wide counter, so the first fixture's connections are named "fixture1-…" and the
    // second's "fixture2-…".
    static int serial = 0;
    m_prefix = QStringLiteral("fixture%1-").arg(++serial);
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zuv-test-XXXXXX"));
    if (!m_dir->isValid())
        throw std::runtime_error("no temporary folder");
    // qgetenv returns a null array when the variable is unset, which the destructor tells apart
    // from an empty value.
    m_oldHome = qgetenv("ZUV_HOME");
    qputenv("ZUV_HOME", m_dir->path().toLocal8Bit());

    if (engine == Engine::Server) {
        if (!serverAvailable())
            throw std::runtime_error("no Firebird server for the tests");
        m_serverDir = qEnvironmentVariable("ZUV_TEST_FB_DIR");
        m_conexao.host = serverHost();
        m_conexao.user = qEnvironmentVariable("ZUV_TEST_FB_USER");
        m_conexao.password = qEnvironmentVariable("ZUV_TEST_FB_PASS");
        // A random UUID as the file name keeps runs that share one server apart.
        m_conexao.database = m_serverDir + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".fdb");
    } else {
        m_conexao.database = folder() + QStringLiteral("zuv.fdb");
    }

    CriarBancoFirebird(m_conexao);
    if (schema != Schema::Empty) {
        const QString script = ScriptEsquema();
        // Schema::Old runs the script with the upgrade parts removed and the changed columns given
        // their former types.
        ExecutarScript(connection(QStringLiteral("fixture-setup")), schema == Schema::Old ? oldSchema(script) : script);
        // The set-up attachment would count as another workstation.
        const QString setup = m_prefix + QStringLiteral("fixture-setup");
        RemoverConexaoFirebird(setup);
        m_connections.removeAll(setup);
    }
}

TestDatabase::~TestDatabase()
{
    for (const QString &name : std::as_const(m_connections)) {
        RemoverConexaoFirebird(name);
    }
    if (!m_serverDir.isEmpty())
        QFile::remove(m_conexao.database);   // may belong to the server's user; the test script cleans up the folder
    if (m_oldHome.isNull())
        qunsetenv("ZUV_HOME");
    else
        qputenv("ZUV_HOME", m_oldHome);
}

QString TestDatabase::folder() const
{
    return m_dir->path() + QLatin1Char('/');
}

QString TestDatabase::path() const
{
    return m_conexao.database;
}

QSqlDatabase TestDatabase::connection(const QString &shortName)
{
    // Names are the fixture's own, so two fixtures in one test never share a connection.
    const QString name = m_prefix + shortName;
    // An existing connection is reused only while it is open. A closed or missing one goes to
    // AbrirConexaoFirebird.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
    }
    QSqlDatabase db = AbrirConexaoFirebird(name, m_conexao);
    // Each name is recorded once, so the destructor removes it once.
    if (!m_connections.contains(name))
        m_connections << name;
    return db;
}

QString TestDatabase::oldSchema(const QString &schema)
{
    // Matches a column line ending in "-- was <old>". Group 1 keeps the indentation and name,
    // group 4 holds the old type, and group 3 holds a trailing comma. For example, "  NOME
    // VARCHAR(100), -- was VARCHAR(50)" becomes "  NOME VARCHAR(50),".
    static const QRegularExpression was(QStringLiteral("^(\\s*\\S+\\s+)(.*?)(,?)\\s*--\\s*was\\s+(.+?)\\s*$"));
    QStringList out;
    bool skipping = false;
    for (const QString &line : schema.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // Lines between "-- begin upgrade" and "-- end upgrade", the markers themselves, and
        // single lines ending in "-- upgrade" are left out. The markers are matched without regard
        // to case.
        if (t.compare(QLatin1String("-- begin upgrade"), Qt::CaseInsensitive) == 0) { skipping = true; continue; }
        if (t.compare(QLatin1String("-- end upgrade"), Qt::CaseInsensitive) == 0) { skipping = false; continue; }
        if (skipping || t.endsWith(QLatin1String("-- upgrade")))
            continue;
        const QRegularExpressionMatch m = was.match(line);
        if (m.hasMatch()) {
            out << m.captured(1) + m.captured(4) + m.captured(3);
            continue;
        }
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

void TestDatabase::writeNetworkSettings() const
{
    // An embedded connection is written as "mono" with no user or password. A server connection is
    // written as "cliente" with both.
    GravarIni(QStringLiteral("rede"), QStringLiteral("ServerEngine"), QStringLiteral("TipoConfig"),
              m_conexao.embedded() ? QStringLiteral("mono") : QStringLiteral("cliente"));
    GravarIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Database"), m_conexao.database);
    GravarIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Hostname"), m_conexao.host);
    if (!m_conexao.embedded()) {
        GravarIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("User"), m_conexao.user);
        GravarIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Pass"), m_conexao.password);
    }
}

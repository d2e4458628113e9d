#pragma once
#include "ground/firebird.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A Firebird database of its own for one test, in a temporary folder that also
// serves as the program folder (ZUV_HOME) while the fixture lives.
class TestDatabase
{
public:
    enum class Schema { Current, Old, Empty };
    enum class Engine { Embedded, Server };

    explicit TestDatabase(Schema schema = Schema::Current, Engine engine = Engine::Embedded);
    ~TestDatabase();

    // Whether tests may ask for Engine::Server (./test starts a private one on 127.0.0.1).
    static bool serverAvailable();
    // How a client names that server from the given host: "host/port" (the port is its own).
    static QString serverHost(const QString &host = qEnvironmentVariable("ZUV_TEST_FB_HOST"));

    QString folder() const;          // with a trailing '/'
    QString path() const;            // the database file
    const ConexaoFirebird &conexao() const { return m_conexao; }

    // A named connection to the database, opened on first use and closed with the fixture;
    // the name is this fixture's own (two fixtures never share one).
    QSqlDatabase connection(const QString &name = QStringLiteral("test"));

    // The shipped schema with what the upgrade adds left out (an older installation).
    static QString oldSchema(const QString &schema);

    // Makes the network settings of the folder point at this database.
    void writeNetworkSettings() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_serverDir;
    ConexaoFirebird m_conexao;
    QStringList m_connections;
    QByteArray m_oldHome;
    QString m_prefix;
};

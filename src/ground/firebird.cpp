/*
 * Creates, opens, closes and fills Firebird databases through Qt's QIBASE driver and the Firebird
 * client library. CriarBancoNovo ties the steps together: CriarBancoFirebird makes an empty
 * database with a direct client call, AbrirConexaoFirebird attaches to it under a fixed connection
 * name, and the schema script read from the resources is split by DividirScript and run one
 * statement at a time. Closing always goes through Fb::liberar before Qt closes the connection.
 * The lock wait set on each opening comes from the ini file.
 */
#include "ground/firebird.h"
#include "ground/sql.h"
#include "ground/fbclient.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <ibase.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Doubles each single quote so the value fits in an SQL literal: O'Neil becomes 'O''Neil'.
QString quoted(const QString &s)
{
    QString v = s;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

void CriarBancoFirebird(const ConexaoFirebird &c)
{
    // A server database is named host:path; an embedded one by its path alone.
    const QString target = c.embedded() ? c.database : c.host.trimmed() + QLatin1Char(':') + c.database;
    QString sql = QStringLiteral("CREATE DATABASE %1").arg(quoted(target));
    const QString user = c.user.isEmpty() ? QStringLiteral("SYSDBA") : c.user;
    sql += QStringLiteral(" USER %1").arg(quoted(user));
    if (!c.password.isEmpty())
        sql += QStringLiteral(" PASSWORD %1").arg(quoted(c.password));
    sql += QStringLiteral(" PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");

    ISC_STATUS_ARRAY status{};
    // Both handles start at zero because CREATE DATABASE runs with no attachment or transaction of
    // its own; the new attachment lands in db and is detached at the end, its status unchecked.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray utf8 = sql.toUtf8();
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, utf8.constData(), SQL_DIALECT_V6, nullptr))
        throw DbError(QStringLiteral("Não foi possível criar o banco de dados %1:\n%2").arg(c.database, Fb::textoStatus(status)));
    isc_detach_database(status, &db);
}

void RecusarEncerramentoPorSinal()
{
    // The static initializer registers the callback once per process; it answers 1 only when the
    // shutdown reason is a signal. The result, true when the status vector holds no error, is not
    // used.
    static const bool registrado = [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(
            status, [](const int motivo, const int, void *) { return motivo == fb_shutrsn_signal ? 1 : 0; },
            fb_shut_confirmation, nullptr);
        return status[1] == 0;
    }();
    Q_UNUSED(registrado);
}

void FecharConexaoFirebird(const QString &connectionName)
{
    // Frees the prepared statements while the attachment is still open, before Qt closes it.
    Fb::liberar(connectionName);
    if (QSqlDatabase::contains(connectionName)) {
        // Fetched without opening, so closing a connection that is already closed does not attach
        // it again.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
}

void RemoverConexaoFirebird(const QString &connectionName)
{
    FecharConexaoFirebird(connectionName);
    QSqlDatabase::removeDatabase(connectionName);
}

int OutrasConexoes(const QSqlDatabase &db)
{
    // MON$SYSTEM_FLAG = 0 leaves the engine's own attachments out of the count.
    return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                          "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"))
        .toInt();
}

int EsperaBloqueioConfigurada()
{
    bool ok = false;
    const int s = LerIni(QStringLiteral("zuv"), QStringLiteral("Banco"), QStringLiteral("EsperaBloqueio")).trimmed().toInt(&ok);
    // "30" gives 30, "0" gives 1, "9999" gives 600, and an empty or non-numeric entry gives 10.
    return ok ? qBound(1, s, 600) : 10;
}

QSqlDatabase AbrirConexaoFirebird(const QString &connectionName, const ConexaoFirebird &c)
{
    // Reusing a name first frees and closes the old connection, then keeps its QSqlDatabase entry.
    FecharConexaoFirebird(connectionName);
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setDatabaseName(c.database);
    db.setHostName(c.embedded() ? QString() : c.host.trimmed());
    // SYSDBA is filled in only for embedded use; a server connection with no user passes an empty
    // name.
    db.setUserName(c.user.isEmpty() && c.embedded() ? QStringLiteral("SYSDBA") : c.user);
    db.setPassword(c.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open())
        throw DbError(Sql::errorText(db.lastError()));
    Fb::definirEspera(connectionName, EsperaBloqueioConfigurada());
    return db;
}

// "SET TERM ^ ;" followed by "CREATE PROCEDURE P AS BEGIN x; END^" yields one statement with its
// inner ';' kept and the '^' dropped.
QStringList DividirScript(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Comments between statements belong to none.
        if (current.trimmed().isEmpty() && line.trimmed().startsWith(QLatin1String("--"))) {
            current.clear();
            continue;
        }
        const QRegularExpressionMatch m = setTerm.match(line);
        if (m.hasMatch() && current.trimmed().isEmpty()) {
            // "SET TERM ^ ;" switches to '^'; "SET TERM ; ^" switches back.
            term = m.captured(1);
            current.clear();
            continue;
        }
        // A statement ends where the terminator closes a line (a trailing comment allowed).
        QString code = line;
        const int comment = code.indexOf(QLatin1String("--"));
        // A "--" after any quote on the line is kept as code, since it may lie inside a string
        // literal.
        if (comment >= 0 && !code.left(comment).contains(QLatin1Char('\'')))
            code = code.left(comment);
        const QString trimmed = code.trimmed();
        if (trimmed.endsWith(term)) {
            current += trimmed.left(trimmed.size() - term.size());
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        } else {
            // Lines that do not end a statement are kept whole, comments included, joined by
            // newlines.
            current += line + QLatin1Char('\n');
        }
    }
    if (!current.trimmed().isEmpty()) {
        // Only comments may follow the last terminator.
        bool onlyComments = true;
        for (const QString &l : current.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty() && !l.trimmed().startsWith(QLatin1String("--")))
                onlyComments = false;
        // Text after the last terminator that is not only comments is kept as a final statement.
        if (!onlyComments)
            out << current.trimmed();
    }
    return out;
}

void ExecutarScript(const QSqlDatabase &db, const QString &script)
{
    for (const QString &statement : DividirScript(script))
        Sql::exec(db, statement);
}

QString ScriptEsquema()
{
    QFile f(QStringLiteral(":/core/data/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw ZuvError(QStringLiteral("O esquema do banco de dados não está no programa."));
    return QString::fromUtf8(f.readAll());
}

QString ArquivoCriacaoBanco(const QString &database)
{
    return database + QStringLiteral(".criando");
}

void CriarBancoNovo(const ConexaoFirebird &c, const std::function<void(int, int)> &progresso)
{
    // A local database is built under a work name and takes its own only when whole:
    // a start stopped half-way leaves no half database under the real name, and the
    // work file left tells the next start to build it again.
    ConexaoFirebird obra = c;
    if (c.embedded()) {
        obra.database = ArquivoCriacaoBanco(c.database);
        if (QFileInfo::exists(obra.database) && !QFile::remove(obra.database))
            throw DbError(QStringLiteral("Não foi possível apagar o arquivo %1 de uma criação interrompida do banco "
                                         "de dados.")
                              .arg(QDir::toNativeSeparators(obra.database)));
    }
    CriarBancoFirebird(obra);
    // One fixed name, removed on every path so a failed build leaves no registered connection.
    const QString name = QStringLiteral("zuv-criacao");
    try {
        QSqlDatabase db = AbrirConexaoFirebird(name, obra);
        const QStringList comandos = DividirScript(ScriptEsquema());
        for (int i = 0; i < comandos.size(); ++i) {
            Sql::exec(db, comandos[i]);
            if (progresso)
                progresso(i + 1, int(comandos.size()));
        }
    } catch (...) {
        RemoverConexaoFirebird(name);
        throw;
    }
    RemoverConexaoFirebird(name);
    // Renamed only after the connection is removed, so the file is no longer attached.
    if (c.embedded() && std::rename(QFile::encodeName(obra.database).constData(),
                                    QFile::encodeName(c.database).constData()) != 0)
        throw DbError(QStringLiteral("Não foi possível gravar o banco de dados %1: %2")
                          .arg(QDir::toNativeSeparators(c.database), QString::fromLocal8Bit(std::strerror(errno))));
}

QString UsuarioFirebird(const ConexaoFirebird &conexao)
{
    // Unlike AbrirConexaoFirebird, trims the name and falls back to SYSDBA for server connections
    // too.
    return conexao.user.trimmed().isEmpty() ? QStringLiteral("SYSDBA") : conexao.user.trimmed();
}

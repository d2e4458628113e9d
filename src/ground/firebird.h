#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Where the main database is and how to reach it. An empty host opens the file
// with the embedded engine (single machine); otherwise a Firebird server is asked.
struct ConexaoFirebird
{
    QString database;   // file path, or the path/alias on the server
    QString host;       // empty: embedded engine
    QString user;
    QString password;
    bool embedded() const { return host.trimmed().isEmpty(); }
};

// Creates an empty database (UTF-8) through the client library; QIBASE cannot.
// Throws DbError with the server's message.
void CriarBancoFirebird(const ConexaoFirebird &conexao);

// The user the engine's tools and services log in as: SYSDBA when none is set.
QString UsuarioFirebird(const ConexaoFirebird &conexao);

// On SIGINT and SIGTERM the client library shuts itself down, dropping every
// attachment, unless a shutdown callback refuses: this one refuses for signals,
// so the program ends through its own close instead.
void RecusarEncerramentoPorSinal();

// Adds (or replaces) a named QIBASE connection and opens it. Throws DbError.
QSqlDatabase AbrirConexaoFirebird(const QString &connectionName, const ConexaoFirebird &conexao);

// Closes a connection opened above; its prepared statements are freed first.
void FecharConexaoFirebird(const QString &connectionName);
// Closes it and forgets its name.
void RemoverConexaoFirebird(const QString &connectionName);

// Attachments to the database other than this connection, system ones not
// counted. Call it outside a Sql::Leitura, so it reads in a transaction of its
// own: the server's monitoring snapshot lasts as long as the transaction.
int OutrasConexoes(const QSqlDatabase &db);

// Seconds a write waits for a row locked at another workstation: zuv.ini
// [Banco] EsperaBloqueio, 10 when not set.
int EsperaBloqueioConfigurada();

// Splits a script into statements: ';' at a line end ends a statement, and
// "SET TERM x ;" switches the terminator as isql does (for trigger bodies).
QStringList DividirScript(const QString &script);

// Runs every statement of the script, each committed on its own. Throws DbError.
void ExecutarScript(const QSqlDatabase &db, const QString &script);

// The schema of a new installation, shipped inside the program.
QString ScriptEsquema();

// Creates a new database at the given place from the shipped schema; `progresso`
// hears each statement run (done, total). A local one is built at
// ArquivoCriacaoBanco and renamed into place only when whole.
void CriarBancoNovo(const ConexaoFirebird &conexao, const std::function<void(int, int)> &progresso = {});
// Where a local database is built before it takes its name; a file there is
// what a creation that did not finish left.
QString ArquivoCriacaoBanco(const QString &database);

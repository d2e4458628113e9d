#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The one way to run SQL: values always travel as bound parameters ('?' placeholders),
// every failure becomes a DbError, and SELECT results are read fully before returning
// (an open Firebird cursor keeps its transaction alive).
namespace Sql {

// Runs a statement that returns no rows; answers the number of rows affected.
int exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// Every row as a list of values in column order.
QList<QVariantList> rows(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// Every row as a map keyed by upper-case column name.
QList<QVariantMap> records(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// Prepares and runs a query, throwing on failure; the caller reads it and lets it go.
QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// Text of a driver error, the server's own words first.
QString errorText(const QSqlError &error);

// True when the error is Firebird's update conflict (another attachment changed the row).
bool isUpdateConflict(const QSqlError &error);

} // namespace Sql

// Explicit transaction on a connection: commits on commit(), rolls back when left otherwise.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    void commit();
    void rollback();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

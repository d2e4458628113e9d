#pragma once
#include <QString>
#include <stdexcept>

// The program's one exception type: carries a user-readable message.
class ZuvError : public std::runtime_error
{
public:
    explicit ZuvError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Thrown by the data layer; keeps the driver's own text apart.
class DbError : public ZuvError
{
public:
    DbError(const QString &message, const QString &sql = QString())
        : ZuvError(message), m_sql(sql) {}
    const QString &sql() const { return m_sql; }

private:
    QString m_sql;
};

// A typed amount or date that cannot be taken; the message names the field and
// is shown as it is (a typing mistake, not a fault of the program).
class ValorRecusado : public ZuvError
{
public:
    using ZuvError::ZuvError;
};

// A rule refused an operation after telling the user why: callers stop silently.
class OperationAborted : public ZuvError
{
public:
    OperationAborted() : ZuvError(QStringLiteral("Operação cancelada")) {}
};

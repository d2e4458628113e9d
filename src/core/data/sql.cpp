/*
 * Runs every SQL statement through run(), which prepares, binds positional values and executes,
 * turning each failure into a DbError. exec, scalar, rows and records build on run and call
 * finish() once they have read what they need. errorText and isUpdateConflict turn driver errors
 * into messages, and update conflicts and deadlocks get a fixed message. transacaoExec keeps a
 * nesting depth per connection, so inner calls join the outer transaction and only the outermost
 * one commits, retrying on update conflicts. Transaction begins when it is constructed and rolls
 * back in its destructor unless it was committed.
 */
#include "core/data/sql.h"
#include "core/util/zuverror.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QHash>
#include <QRegularExpression>

namespace Sql {

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    // When the server gives no text after trimming, the driver's trimmed text is answered instead,
    // and that may itself be empty.
    if (text.isEmpty())
        return driver;
    return text;
}

bool isUpdateConflict(const QSqlError &error)
{
    // Matched on the lower-cased server text, so run, transacaoExec and Transaction::commit treat
    // deadlocks the same as update conflicts.
    const QString t = error.databaseText().toLower();
    return t.contains(QLatin1String("update conflicts with concurrent update"))
        || t.contains(QLatin1String("deadlock"));
}

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()), sql);
    // Values bind by position in list order, so params must follow the '?' placeholders one to
    // one.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        if (isUpdateConflict(e))
            throw DbError(QStringLiteral("O registro foi alterado por outra estação. Tente novamente."), sql);
        throw DbError(errorText(e), sql);
    }
    return q;
}

int exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = run(db, sql, params);
    // The driver only counts rows of data statements (and warns on the others).
    static const QRegularExpression dml(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Example: "  update PEDIDOS ..." matches despite its leading spaces and case and answers the
    // affected count; a SELECT or DDL statement answers 0.
    const int n = dml.match(sql).hasMatch() ? q.numRowsAffected() : 0;
    q.finish();
    return n;
}

QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = run(db, sql, params);
    QVariant v;
    // Only the first row is read; finish() then drops the rest.
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

QList<QVariantList> rows(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = run(db, sql, params);
    QList<QVariantList> out;
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        out << row;
    }
    q.finish();
    return out;
}

QList<QVariantMap> records(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = run(db, sql, params);
    QList<QVariantMap> out;
    const QSqlRecord rec = q.record();
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i).toUpper(), q.value(i));
        out << row;
    }
    q.finish();
    return out;
}

RegistroEmUso::RegistroEmUso(const QString &sql)
    : DbError(QStringLiteral("O registro está em uso em outra estação de trabalho.\r"
                             "Aguarde alguns instantes e tente novamente."), sql)
{
}

namespace {
QHash<QString, int> &profundidades()
{
    static QHash<QString, int> h;
    return h;
}
} // namespace

bool emTransacao(const QSqlDatabase &db)
{
    return profundidades().value(db.connectionName()) > 0;
}

void transacaoExec(const QSqlDatabase &db, const std::function<void()> &work)
{
    // Depth is keyed by connection name; operator[] inserts 0 for a name not seen before.
    int &nivel = profundidades()[db.connectionName()];
    // Nested call: work joins the outer transaction, and only that transaction commits or rolls
    // back.
    if (nivel > 0) {
        work();
        return;
    }
    // When the commit hits an update conflict, the whole work runs again in a new transaction, so
    // it must be repeatable. Attempts 0 through 20 allow at most 21 commits before the error is
    // thrown.
    for (int tentativa = 0;; ++tentativa) {
        QSqlDatabase c = db;
        if (!c.transaction())
            throw DbError(errorText(c.lastError()));
        ++nivel;
        try {
            work();
            --nivel;
        } catch (...) {
            // An exception from work rolls back and propagates without a retry.
            --nivel;
            c.rollback();
            throw;
        }
        if (c.commit())
            return;
        const QSqlError e = c.lastError();
        c.rollback();
        if (!isUpdateConflict(e) || tentativa >= 20)
            throw DbError(errorText(e));
    }
}

} // namespace Sql

Transaction::Transaction(const QSqlDatabase &db) : m_db(db)
{
    if (!m_db.transaction())
        throw DbError(Sql::errorText(m_db.lastError()));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_open)
        return;
    // Cleared before committing, so the destructor does not roll back a failed commit a second
    // time.
    m_open = false;
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        m_db.rollback();
        throw DbError(Sql::isUpdateConflict(e)
                          ? QStringLiteral("O registro foi alterado por outra estação. Tente novamente.")
                          : Sql::errorText(e));
    }
}

void Transaction::rollback()
{
    if (m_open) {
        m_open = false;
        m_db.rollback();
    }
}

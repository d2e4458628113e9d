#pragma once
// The baseline of the data-layer benchmark: Firebird's client library used by hand,
// as well as it can be, on an attachment of its own. Statements are prepared once
// and run again in later transactions; every value is read into a QVariant (blob
// contents included), as the layer keeps them.
#include "ground/firebird.h"
#include "ground/gravacao.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

#include <ibase.h>

namespace Bench {

class FbPlain
{
public:
    explicit FbPlain(const ConexaoFirebird &conexao);
    ~FbPlain();

    class Statement;
    // Prepared once; freed with the attachment.
    Statement *prepare(const QString &sql);
    // The statement of this text, prepared on its first use only.
    Statement *prepared(const QString &sql);

    // Read-committed transactions: read-only for reads, waiting writes for posts.
    void startRead();
    void startWrite();
    void commit();

    // Reads in the shape the data sets read: one read-only read-committed
    // transaction serves every read that starts within half a second of its
    // start, then the next read starts a new one.
    void beginKeptRead();
    void endKeptRead();
    // A statement's rows read in that shape (prepared once); the number of rows.
    int select(const QString &sql, const QVariantList &params, std::vector<QVector<QVariant>> *rows = nullptr);

    // Runs a statement in the open transaction; a SELECT's rows are read fully, or
    // the first maxRows of them (then its cursor is closed).
    int run(Statement *st, const QVariantList &params, std::vector<QVector<QVariant>> *rows = nullptr, qint64 maxRows = -1);
    // A statement the program ran, run again: a read in the kept-read shape with as
    // many rows read as the program read; a write in a write transaction of its own.
    // Answers the rows read.
    qint64 replay(const QString &sql, const QVariantList &params, qint64 rows);
    int columnIndex(Statement *st, const QString &name) const;

private:
    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
    bool m_kept = false;          // m_tr is a kept read
    QElapsedTimer m_keptSince;
    std::vector<std::unique_ptr<Statement>> m_statements;
};

// The statements a run of the program made (Sql::Gravacao), run again through
// the client library in the same order, each read as far as the program read it:
// the plain side of a case in the program's own shape. Answers the rows read.
qint64 replayAll(FbPlain &fb, const std::vector<Sql::Gravacao::Comando> &comandos);
// The rows the program read in those statements.
qint64 rowsRead(const std::vector<Sql::Gravacao::Comando> &comandos);

} // namespace Bench

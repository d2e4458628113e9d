#pragma once
// The baseline of the data-layer benchmark: Firebird's client library used by hand,
// as well as it can be, on an attachment of its own. Statements are prepared once
// and run again in later transactions; every value is read into a QVariant (blob
// contents included), as the layer keeps them.
#include "ground/firebird.h"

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

    // Read-committed transactions: read-only for reads, waiting writes for posts.
    void startRead();
    void startWrite();
    void commit();

    // Runs a statement in the open transaction; a SELECT's rows are read fully.
    int run(Statement *st, const QVariantList &params, std::vector<QVector<QVariant>> *rows = nullptr);
    int columnIndex(Statement *st, const QString &name) const;

private:
    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
    std::vector<std::unique_ptr<Statement>> m_statements;
};

} // namespace Bench

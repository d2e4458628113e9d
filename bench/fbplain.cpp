/*
 * Runs SQL straight through Firebird's C client API on an attachment of its own, as the plain
 * figure the data layer is measured against. Each distinct statement text is prepared once into a
 * Statement, which keeps its parameter and column descriptors and the buffers they point into, and
 * is run again in later transactions. Reads go through beginKeptRead/endKeptRead, which keep one
 * read-only transaction open across reads for half a second before committing it. run binds
 * QVariants into the input descriptor and turns each fetched column back into a QVariant. replay
 * and replayAll run a recorded list of statements again, each read as far as the program read it.
 */
#include "fbplain.h"
#include "ground/zuverror.h"

#include <QDate>
#include <QDateTime>
#include <cstdlib>
#include <cstring>

namespace Bench {

namespace {

void check(const ISC_STATUS *st, const char *what)
{
    // An error is a status vector whose first two words are 1 and a nonzero code. fb_interpret
    // then walks it one message at a time, advancing p, and the messages are joined after the step
    // name.
    if (st[0] == 1 && st[1]) {
        char buf[512];
        const ISC_STATUS *p = st;
        QString text = QString::fromLatin1(what) + QStringLiteral(": ");
        while (fb_interpret(buf, sizeof buf, &p))
            text += QString::fromUtf8(buf) + QLatin1Char(' ');
        throw DbError(text);
    }
}

XSQLDA *allocDa(int n)
{
    // calloc zeroes the descriptor, so every sqlvar starts with null pointers. At least one slot
    // is allocated even for n == 0, because sqln tells the engine how many slots exist.
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(std::max(n, 1))));
    da->version = SQLDA_VERSION1;
    da->sqln = short(std::max(n, 1));
    return da;
}

// ISC_DATE counts days from this day, so subtracting its Julian day number converts a QDate to the
// engine's form, and adding it converts back.
const qint64 kDay0 = QDate(1858, 11, 17).toJulianDay();

} // namespace

class FbPlain::Statement
{
public:
    QString sql;
    isc_stmt_handle h = 0;
    XSQLDA *in = nullptr, *out = nullptr;
    // Each sqldata and sqlind in the descriptors points into these vectors. They must not be
    // resized once a descriptor holds their addresses, except where run reassigns sqldata right
    // after.
    std::vector<std::vector<char>> inData, outData;
    std::vector<short> inNull, outNull;
    // Column types with the nullable bit cleared, so the fetch switch can compare them directly.
    std::vector<short> outType;
    bool select = false;
    ~Statement()
    {
        std::free(in);
        std::free(out);
    }
};

FbPlain::FbPlain(const ConexaoFirebird &c)
{
    // An embedded database is opened by path alone. A server database is opened as "host:path".
    const QByteArray path = (c.embedded() ? c.database : c.host + QLatin1Char(':') + c.database).toUtf8();
    // The parameter block is a version byte followed by tag, one-byte length and value entries. A
    // value longer than 255 bytes would not fit its length byte.
    std::vector<char> dpb{char(isc_dpb_version1)};
    const auto add = [&dpb](char tag, const QByteArray &v) {
        dpb.push_back(tag);
        dpb.push_back(char(v.size()));
        dpb.insert(dpb.end(), v.begin(), v.end());
    };
    add(char(isc_dpb_lc_ctype), "UTF8");
    // SYSDBA is used when the connection names no user.
    add(char(isc_dpb_user_name), (c.user.isEmpty() ? QStringLiteral("SYSDBA") : c.user).toUtf8());
    if (!c.password.isEmpty())
        add(char(isc_dpb_password), c.password.toUtf8());
    ISC_STATUS_ARRAY st{};
    isc_attach_database(st, short(path.size()), path.constData(), &m_db, short(dpb.size()), dpb.data());
    check(st, "attach");
}

FbPlain::~FbPlain()
{
    ISC_STATUS_ARRAY st{};
    // An open transaction is rolled back, not committed. Statements are dropped before the detach
    // because their handles belong to the attachment.
    if (m_tr)
        isc_rollback_transaction(st, &m_tr);
    for (auto &s : m_statements)
        isc_dsql_free_statement(st, &s->h, DSQL_drop);
    m_statements.clear();
    isc_detach_database(st, &m_db);
}

// Half a second, as the data sets keep theirs.
constexpr qint64 kKeptReadMs = 500;

void FbPlain::beginKeptRead()
{
    // Only a kept read is aged out. A write transaction left open (m_kept false) is reused as it
    // is, so reads then run inside it.
    if (m_tr && m_kept && m_keptSince.elapsed() >= kKeptReadMs)
        commit();
    if (!m_tr) {
        // startRead leaves m_kept false, so only a transaction opened here counts as kept, and its
        // age is measured from this moment.
        startRead();
        m_kept = true;
        m_keptSince.start();
    }
}

void FbPlain::endKeptRead()
{
    // Checking again after the read means a read that pushed the transaction past half a second
    // ends it now, not at the start of the next read.
    if (m_tr && m_kept && m_keptSince.elapsed() >= kKeptReadMs)
        commit();
}

int FbPlain::select(const QString &sql, const QVariantList &params, std::vector<QVector<QVariant>> *rows)
{
    // Preparing happens before the kept read starts, because prepare uses a transaction of its
    // own.
    Statement *st = prepared(sql);
    beginKeptRead();
    const int n = run(st, params, rows);
    endKeptRead();
    return n;
}

FbPlain::Statement *FbPlain::prepared(const QString &sql)
{
    // The search is a linear scan on exact text, so texts that differ only in spacing are prepared
    // separately. Every statement stays prepared until the object is destroyed.
    for (const auto &s : m_statements)
        if (s->sql == sql)
            return s.get();
    return prepare(sql);
}

void FbPlain::startRead()
{
    // Any open transaction is committed first, so only one transaction handle is ever open at a
    // time.
    if (m_tr)
        commit();
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    ISC_STATUS_ARRAY st{};
    isc_start_transaction(st, &m_tr, 1, &m_db, short(sizeof tpb), tpb);
    check(st, "start read");
}

void FbPlain::startWrite()
{
    if (m_tr)
        commit();
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_wait, isc_tpb_lock_timeout, 4, 10, 0, 0, 0};
    ISC_STATUS_ARRAY st{};
    isc_start_transaction(st, &m_tr, 1, &m_db, short(sizeof tpb), tpb);
    check(st, "start write");
}

void FbPlain::commit()
{
    ISC_STATUS_ARRAY st{};
    // m_kept is cleared even when no transaction is open, so beginKeptRead never ages a handle
    // that is gone.
    m_kept = false;
    if (!m_tr)
        return;
    isc_commit_transaction(st, &m_tr);
    check(st, "commit");
    m_tr = 0;
}

FbPlain::Statement *FbPlain::prepare(const QString &sql)
{
    auto s = std::make_unique<Statement>();
    s->sql = sql;
    ISC_STATUS_ARRAY st{};
    // In a transaction of its own, so a kept read goes on undisturbed.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    isc_tr_handle tr = 0;
    isc_start_transaction(st, &tr, 1, &m_db, short(sizeof tpb), tpb);
    check(st, "start prepare");
    isc_dsql_allocate_statement(st, &m_db, &s->h);
    check(st, "allocate");
    // The first guess is 20 columns. When a statement returns more (say 25, so sqld is 25 and sqln
    // is 20), the descriptor is reallocated for 25 and described again.
    s->out = allocDa(20);
    const QByteArray text = sql.toUtf8();
    isc_dsql_prepare(st, &tr, &s->h, 0, text.constData(), SQL_DIALECT_V6, s->out);
    check(st, "prepare");
    if (s->out->sqld > s->out->sqln) {
        const int n = s->out->sqld;
        std::free(s->out);
        s->out = allocDa(n);
        isc_dsql_describe(st, &s->h, SQL_DIALECT_V6, s->out);
        check(st, "describe");
    }
    s->in = allocDa(20);
    isc_dsql_describe_bind(st, &s->h, SQL_DIALECT_V6, s->in);
    if (s->in->sqld > s->in->sqln) {
        const int n = s->in->sqld;
        std::free(s->in);
        s->in = allocDa(n);
        isc_dsql_describe_bind(st, &s->h, SQL_DIALECT_V6, s->in);
    }
    check(st, "describe bind");
    isc_commit_transaction(st, &tr);
    check(st, "commit prepare");
    // Column buffers are bound only after the final describe, since reallocating the descriptor
    // throws away any earlier binding.
    const int n = s->out->sqld;
    s->outData.resize(n);
    s->outNull.resize(n);
    s->outType.resize(n);
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = s->out->sqlvar[i];
        s->outType[i] = short(v.sqltype & ~1);
        // Two extra bytes leave room for the length prefix that VARYING columns carry ahead of
        // their sqllen bytes of text.
        s->outData[i].resize(size_t(v.sqllen) + 2);
        v.sqldata = s->outData[i].data();
        v.sqlind = &s->outNull[i];
    }
    s->inData.resize(s->in->sqld);
    s->inNull.resize(s->in->sqld);
    // A cursor to fetch from, whatever the statement starts with (WITH ... SELECT too).
    const char item = isc_info_sql_stmt_type;
    char info[16] = {};
    isc_dsql_sql_info(st, &s->h, 1, &item, sizeof info, info);
    check(st, "statement type");
    // The info reply is the item byte, a two-byte little-endian length, and then the value of that
    // length.
    const short len = short(isc_vax_integer(info + 1, 2));
    const int type = int(isc_vax_integer(info + 3, len));
    s->select = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    m_statements.push_back(std::move(s));
    return m_statements.back().get();
}

int FbPlain::columnIndex(Statement *s, const QString &name) const
{
    // Columns are matched by alias, ignoring case. The result is -1 when no column matches.
    for (int i = 0; i < s->out->sqld; ++i)
        if (QString::fromUtf8(s->out->sqlvar[i].aliasname, s->out->sqlvar[i].aliasname_length)
                .compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint64 FbPlain::replay(const QString &sql, const QVariantList &params, qint64 rows)
{
    Statement *st = prepared(sql);
    // A write runs in a write transaction of its own. startWrite first commits any kept read, so
    // the next read starts a fresh one. Writes count as 0 rows read.
    if (!st->select) {
        startWrite();
        run(st, params);
        commit();
        return 0;
    }
    beginKeptRead();
    // The rows are collected and then thrown away, so the plain side also pays for building and
    // storing each row, as the layer does.
    std::vector<QVector<QVariant>> kept;
    const qint64 n = run(st, params, &kept, rows);
    endKeptRead();
    return n;
}

int FbPlain::run(Statement *s, const QVariantList &params, std::vector<QVector<QVariant>> *rows, qint64 maxRows)
{
    ISC_STATUS_ARRAY st{};
    // Parameters in the type the value has; the server converts.
    for (int i = 0; i < s->in->sqld; ++i) {
        XSQLVAR &v = s->in->sqlvar[i];
        std::vector<char> &d = s->inData[i];
        // params.value gives an invalid QVariant when there are fewer values than markers, so such
        // a parameter is bound as NULL.
        const QVariant &p = params.value(i);
        v.sqlind = &s->inNull[i];
        s->inNull[i] = p.isNull() ? -1 : 0;
        // Parameters always go unscaled, in the value's own type: both int sizes as a 64-bit
        // integer. The low bit set on sqltype makes the engine read sqlind.
        v.sqlscale = 0;
        // A fixed-size value copied into the parameter's buffer as the given type.
        const auto fixo = [&](const auto &x, short tipo) {
            d.assign(sizeof x, 0);
            std::memcpy(d.data(), &x, sizeof x);
            v.sqltype = tipo | 1;
            v.sqllen = sizeof x;
        };
        switch (p.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong:
            fixo(ISC_INT64(p.toLongLong()), SQL_INT64);
            break;
        case QMetaType::Double:
            fixo(p.toDouble(), SQL_DOUBLE);
            break;
        case QMetaType::QDate:
            // For example, a QDateTime at 00:00:01.500 becomes an ISC_TIME of 15000, because the
            // engine counts time in ten-thousandths of a second.
            fixo(ISC_DATE(p.toDate().toJulianDay() - kDay0), SQL_TYPE_DATE);
            break;
        case QMetaType::QDateTime: {
            const QDateTime dt = p.toDateTime();
            fixo(ISC_TIMESTAMP{ISC_DATE(dt.date().toJulianDay() - kDay0), ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10},
                 SQL_TIMESTAMP);
            break;
        }
        default: {
            // Any other type, and a null value, is sent as VARYING text: a two-byte length
            // followed by the bytes, so "abc" becomes a 5-byte buffer holding 3 and then abc.
            const QByteArray b = p.toString().toUtf8();
            d.assign(size_t(b.size()) + 2, 0);
            const unsigned short n = static_cast<unsigned short>(b.size());
            std::memcpy(d.data(), &n, 2);
            std::memcpy(d.data() + 2, b.constData(), size_t(b.size()));
            v.sqltype = SQL_VARYING | 1;
            v.sqllen = short(b.size());
            break;
        }
        }
        v.sqldata = d.data();
    }
    if (!s->select) {
        // A non-select runs in whatever transaction the caller opened, and 1 is returned whatever
        // it changed.
        isc_dsql_execute(st, &m_tr, &s->h, SQL_DIALECT_V6, s->in->sqld ? s->in : nullptr);
        check(st, "execute");
        return 1;
    }
    isc_dsql_execute(st, &m_tr, &s->h, SQL_DIALECT_V6, s->in->sqld ? s->in : nullptr);
    check(st, "execute");
    int count = 0;
    const int n = s->out->sqld;
    // The limit is checked before fetching, so with maxRows 0 nothing is fetched at all.
    while ((maxRows < 0 || count < maxRows) && isc_dsql_fetch(st, &s->h, SQL_DIALECT_V6, s->out) == 0) {
        ++count;
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) {
            const XSQLVAR &v = s->out->sqlvar[i];
            // A NULL column is left as an invalid QVariant in its slot.
            if ((v.sqltype & 1) && *v.sqlind == -1)
                continue;
            const char *p = v.sqldata;
            switch (s->outType[i]) {
            case SQL_VARYING: {
                unsigned short len;
                std::memcpy(&len, p, 2);
                row[i] = QString::fromUtf8(p + 2, len);
                break;
            }
            // CHAR text keeps its fixed length, trailing pad included.
            case SQL_TEXT: row[i] = QString::fromUtf8(p, v.sqllen); break;
            case SQL_SHORT: { short x; std::memcpy(&x, p, 2); row[i] = v.sqlscale < 0 ? QVariant(x / 10.0) : QVariant(int(x)); break; }
            case SQL_LONG: { ISC_LONG x; std::memcpy(&x, p, 4); row[i] = int(x); break; }
            case SQL_INT64: { ISC_INT64 x; std::memcpy(&x, p, 8); row[i] = qlonglong(x); break; }
            case SQL_DOUBLE: { double x; std::memcpy(&x, p, 8); row[i] = x; break; }
            case SQL_FLOAT: { float x; std::memcpy(&x, p, 4); row[i] = double(x); break; }
            case SQL_TYPE_DATE: { ISC_DATE x; std::memcpy(&x, p, 4); row[i] = QDate::fromJulianDay(x + kDay0); break; }
            case SQL_TYPE_TIME: { ISC_TIME x; std::memcpy(&x, p, 4); row[i] = QTime::fromMSecsSinceStartOfDay(int(x / 10)); break; }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP x;
                std::memcpy(&x, p, 8);
                row[i] = QDateTime(QDate::fromJulianDay(x.timestamp_date + kDay0),
                                   QTime::fromMSecsSinceStartOfDay(int(x.timestamp_time / 10)));
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, p, sizeof id);
                isc_blob_handle b = 0;
                isc_open_blob2(st, &m_db, &m_tr, &b, &id, 0, nullptr);
                check(st, "open blob");
                QByteArray bytes;
                char buf[8192];
                unsigned short got = 0;
                ISC_STATUS r;
                // isc_segment means a segment was only partly returned and there is more to read,
                // so the loop goes on until the end of the blob.
                while ((r = isc_get_segment(st, &b, &got, sizeof buf, buf)) == 0 || r == isc_segment)
                    bytes.append(buf, got);
                isc_close_blob(st, &b);
                row[i] = bytes;
                break;
            }
            default: break;
            }
        }
        if (rows)
            rows->push_back(std::move(row));
    }
    // Closing the cursor, not dropping the statement, keeps it prepared for the next run. This
    // also ends a read stopped early by maxRows.
    isc_dsql_free_statement(st, &s->h, DSQL_close);
    return count;
}

qint64 replayAll(FbPlain &fb, const std::vector<Sql::Gravacao::Comando> &comandos)
{
    qint64 n = 0;
    // Statements are replayed in recorded order, so writes and kept reads age the transaction as
    // they did in the program.
    for (const Sql::Gravacao::Comando &c : comandos)
        n += fb.replay(c.sql, c.params, c.linhas);
    return n;
}

qint64 rowsRead(const std::vector<Sql::Gravacao::Comando> &comandos)
{
    qint64 n = 0;
    // The same recorded counts that replayAll passes as limits. Comparing the two totals shows
    // whether the plain side read as many rows as recorded.
    for (const Sql::Gravacao::Comando &c : comandos)
        n += c.linhas;
    return n;
}

} // namespace Bench

#include "platform/dataset/dataset.h"
#include "platform/dataset/datasource.h"
#include "ground/avisobanco.h"
#include "ground/fbclient.h"
#include "ground/sql.h"
#include "ground/memoria.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace {

// Every data set alive, so a master finds its details before it moves.
QMutex g_registroMutex;
std::vector<DataSet *> &registro()
{
    static std::vector<DataSet *> r;
    return r;
}

std::atomic<bool> g_descartarPendentes{false};

// Firebird's RDB$FIELDS.RDB$FIELD_TYPE codes.
FieldType typeFromCatalog(int type, int subType, int scale)
{
    switch (type) {
    case 7: case 8: return scale < 0 ? FieldType::Float : FieldType::Integer;
    case 16: return scale < 0 ? FieldType::Float : FieldType::LargeInt;
    case 10: case 27: return FieldType::Float;
    case 12: return FieldType::Date;
    case 13: return FieldType::Time;
    case 35: return FieldType::DateTime;
    case 23: return FieldType::Boolean;
    case 261: return subType == 1 ? FieldType::Memo : FieldType::Blob;
    default: return FieldType::String;
    }
}

FieldType typeFromColumn(const Sql::Coluna &c)
{
    switch (c.tipo) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UInt: return FieldType::Integer;
    case QMetaType::LongLong: case QMetaType::ULongLong: return FieldType::LargeInt;
    case QMetaType::Double: case QMetaType::Float: return FieldType::Float;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QByteArray: return c.textoLongo ? FieldType::Memo : FieldType::Blob;
    default: return FieldType::String;
    }
}

bool isSqlite(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QSQLITE");
}

// A column's declared SQLite type, by SQLite's own affinity rules; the size is
// the first number in parentheses ("VARCHAR(40)").
FieldType typeFromDeclared(const QString &declared, int &size)
{
    const QString t = declared.toUpper();
    static const QRegularExpression number(QStringLiteral("\\(\\s*(\\d+)"));
    const QRegularExpressionMatch m = number.match(t);
    size = 0;
    if (t.contains(QLatin1String("INT")))
        return FieldType::LargeInt;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"))) {
        size = m.hasMatch() ? m.captured(1).toInt() : 0;
        return FieldType::String;
    }
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return FieldType::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
        || t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
        return FieldType::Float;
    return FieldType::String;
}

// ":NAME" parameters become '?', outside quoted text.
QString positionalSql(const QString &sql, QStringList &names)
{
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        if (c == ':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            int j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == '_'))
                ++j;
            names << sql.mid(i + 1, j - i - 1).toUpper();
            out += '?';
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// positionalSql of a statement run before: detail re-queries run the same text
// for every record of their master.
struct Positional
{
    QString sql;
    QStringList names;
};

const Positional &positional(const QString &text)
{
    thread_local QHash<QString, Positional> memo;
    if (const auto it = memo.constFind(text); it != memo.constEnd())
        return *it;
    if (memo.size() >= 256)   // statements built with values in their text
        memo.clear();
    Positional p;
    p.sql = positionalSql(text, p.names);
    return *memo.insert(text, std::move(p));
}

// A set this long, closed, leaves enough freed memory behind to hand back.
constexpr size_t kLargeSet = 10000;

int compareValues(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString());
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}

} // namespace

DataSet::DataSet(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
    const QMutexLocker trava(&g_registroMutex);
    registro().push_back(this);
}

DataSet::~DataSet()
{
    const QMutexLocker trava(&g_registroMutex);
    auto &r = registro();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

DataSource *DataSet::masterSource() const
{
    return m_master;
}

void DataSet::setDiscardPending(bool on)
{
    g_descartarPendentes = on;
}

bool DataSet::discardPending()
{
    return g_descartarPendentes;
}

QSqlDatabase DataSet::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void DataSet::setSQL(const QString &sql)
{
    if (active())
        close();
    m_demand = OnDemandQuery();
    if (sql != m_sql) {
        const QString oldTable = updateTable();
        m_sql = sql;
        m_tableName.clear();
        if (updateTable() != oldTable)
            m_metaLoaded = false;
    }
}

void DataSet::setTableName(const QString &table)
{
    if (active())
        close();
    m_tableName = table;
    m_sql.clear();
    m_demand = OnDemandQuery();
    m_metaLoaded = false;
}

QString DataSet::updateTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    if (!m_tableName.isEmpty())
        return m_tableName.toUpper();
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(m_sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name.toUpper(), value);
}

QVariant DataSet::param(const QString &name) const
{
    return m_params.value(name.toUpper());
}

void DataSet::setMasterSource(DataSource *master, const QStringList &masterFields, const QStringList &detailFields)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = detailFields.isEmpty() ? masterFields : detailFields;
    m_masterValuesKnown = false;
    if (!master)
        return;
    connect(master, &DataSource::scrolled, this, &DataSet::masterChanged);
    connect(master, &DataSource::dataSetChanged, this, &DataSet::masterChanged);
    connect(master, &DataSource::recordChanged, this, [this](Field *f) {
        if (!f || m_masterFields.contains(f->fieldName(), Qt::CaseInsensitive))
            masterChanged();
    });
}

Field *DataSet::addCalculatedField(const QString &name, FieldType type, int size, bool editable)
{
    m_calcDefs.append({name, type});
    m_calcSizes.insert(name.toUpper(), size);
    if (editable)
        m_calcEditable.insert(name.toUpper());
    if (!m_fields.empty()) {
        auto f = std::make_unique<Field>(this, name, type, size, true);
        f->m_typedCalc = editable;
        f->m_index = int(m_fields.size());
        Field *raw = f.get();
        m_fieldIndex.insert(name.toUpper(), raw);
        m_fields.push_back(std::move(f));
        for (Row &r : m_rows)
            if (!r.values.isEmpty())   // rows not read yet get it when they are
                r.values.resize(int(m_fields.size()));
        return raw;
    }
    return nullptr;
}

void DataSet::setFieldRequired(const QString &name, bool required)
{
    m_fieldSettings[name.toUpper()].required = required ? 1 : 0;
    if (Field *f = findField(name))
        applySetting(f);
}

void DataSet::setFieldDisplayFormat(const QString &name, const QString &format)
{
    m_fieldSettings[name.toUpper()].displayFormat = format;
    if (Field *f = findField(name))
        applySetting(f);
}

void DataSet::setFieldDisplayLabel(const QString &name, const QString &label)
{
    m_fieldSettings[name.toUpper()].displayLabel = label;
    if (Field *f = findField(name))
        applySetting(f);
}

void DataSet::setFieldRegraNumero(const QString &name, const RegraNumero &regra)
{
    m_fieldSettings[name.toUpper()].regra = regra;
    if (Field *f = findField(name))
        applySetting(f);
}

void DataSet::applySetting(Field *f) const
{
    const auto it = m_fieldSettings.constFind(f->fieldName().toUpper());
    if (it == m_fieldSettings.constEnd())
        return;
    if (it->required >= 0)
        f->setRequired(it->required == 1);
    if (!it->displayFormat.isEmpty())
        f->setDisplayFormat(it->displayFormat);
    if (!it->displayLabel.isEmpty())
        f->setDisplayLabel(it->displayLabel);
    if (it->regra)
        f->setRegraNumero(*it->regra);
}

void DataSet::setIndexFieldNames(const QString &fields)
{
    m_indexFieldNames = fields;
    if (active()) {
        const Bookmark b = isEmpty() ? 0 : bookmark();
        rebuildView(b);
        notifyAll();
    }
}

void DataSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (active()) {
        checkBrowseMode();
        const Bookmark b = isEmpty() ? 0 : bookmark();
        rebuildView(b);
        notifyAll();
        if (afterScroll)
            afterScroll(*this);
    }
}

// --- metadata --------------------------------------------------------------

void DataSet::loadMetadata()
{
    if (m_metaLoaded)
        return;
    m_columns.clear();
    m_primaryKey.clear();
    const QString table = updateTable();
    if (!table.isEmpty() && isSqlite(database())) {
        // SQLite has no RDB$ catalog: its own description of the table.
        const auto cols = Sql::rows(database(),
            QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY pk, cid"), {table});
        int keyColumns = 0;
        for (const auto &c : cols)
            keyColumns += c[3].toInt() > 0 ? 1 : 0;
        for (const auto &c : cols) {
            int size = 0;
            const QString name = c[0].toString().toUpper();
            const FieldType type = typeFromDeclared(c[1].toString(), size);
            // A lone INTEGER PRIMARY KEY is the rowid: SQLite fills it when left empty.
            const bool rowid = keyColumns == 1 && c[3].toInt() == 1
                               && c[1].toString().trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            m_columns.insert(name, ColumnInfo{type, size, c[2].toInt() != 0 && !rowid, true});
            if (c[3].toInt() > 0)
                m_primaryKey << name;
        }
    } else if (!table.isEmpty()) {
        const QSqlDatabase db = database();
        const auto cols = Sql::rows(db,
            QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, COALESCE(f.RDB$FIELD_SUB_TYPE, 0), "
                           "COALESCE(f.RDB$CHARACTER_LENGTH, 0), COALESCE(f.RDB$FIELD_SCALE, 0), "
                           "COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0), "
                           "IIF(rf.RDB$DEFAULT_SOURCE IS NULL AND f.RDB$DEFAULT_SOURCE IS NULL, 0, 1) "
                           "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                           "WHERE rf.RDB$RELATION_NAME = ? AND f.RDB$COMPUTED_BLR IS NULL"),
            {table});
        for (const auto &c : cols)
            m_columns.insert(c[0].toString().toUpper(),
                             ColumnInfo{typeFromCatalog(c[1].toInt(), c[2].toInt(), c[4].toInt()), c[3].toInt(),
                                        c[5].toInt() != 0, c[6].toInt() != 0});
        const auto keys = Sql::rows(db,
            QStringLiteral("SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c "
                           "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                           "WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                           "ORDER BY s.RDB$FIELD_POSITION"),
            {table});
        for (const auto &k : keys)
            m_primaryKey << k[0].toString().toUpper();
    }
    m_metaLoaded = true;
}

void DataSet::buildFields(const QList<Sql::Coluna> &record)
{
    // Keep the field objects (windows hold them) while the columns stay the same.
    const int count = int(record.size());
    bool same = !m_fields.empty() && int(m_fields.size()) == count + int(m_calcDefs.size());
    for (int i = 0; same && i < count; ++i)
        same = m_fields[i]->fieldName().compare(record[i].nome, Qt::CaseInsensitive) == 0;
    if (same) {
        for (int i = 0; i < count; ++i)
            m_fields[i]->m_stored = m_columns.contains(m_fields[i]->fieldName().toUpper());
        return;
    }
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < count; ++i) {
        const Sql::Coluna &qc = record[i];
        const QString name = qc.nome.toUpper();
        const auto col = m_columns.constFind(name);
        FieldType type = typeFromColumn(qc);
        int size = 0;
        bool notNull = false;
        if (col != m_columns.constEnd()) {
            type = col->type;
            size = col->size;
            notNull = col->notNull;
        } else if (type == FieldType::Blob && !isSqlite(database())) {
            type = FieldType::Memo;   // blobs of joins read as text
        }
        auto f = std::make_unique<Field>(this, name, type, size, false);
        f->m_index = i;
        f->m_stored = col != m_columns.constEnd();
        f->m_required = notNull;
        m_fieldIndex.insert(name, f.get());
        m_fields.push_back(std::move(f));
    }
    for (const auto &def : std::as_const(m_calcDefs)) {
        auto f = std::make_unique<Field>(this, def.first, def.second, m_calcSizes.value(def.first.toUpper()), true);
        f->m_typedCalc = m_calcEditable.contains(def.first.toUpper());
        f->m_index = int(m_fields.size());
        m_fieldIndex.insert(def.first.toUpper(), f.get());
        m_fields.push_back(std::move(f));
    }
    for (const auto &f : m_fields)
        applySetting(f.get());
}

Field *DataSet::findField(const QString &name) const
{
    // Rules mostly name fields as the index keeps them: no upper-case copy then.
    if (Field *f = m_fieldIndex.value(name, nullptr))
        return f;
    return m_fieldIndex.value(name.toUpper(), nullptr);
}

Field *DataSet::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw ZuvError(QStringLiteral("%1: campo '%2' não encontrado.").arg(objectName(), name));
    return f;
}

// --- reading -----------------------------------------------------------------

bool DataSet::masterHasRecord() const
{
    const DataSet *master = m_master ? m_master->dataSet() : nullptr;
    return master && master->active() && !master->isEmpty();
}

// The master's link values, nulls when it has no record.
QVariantList DataSet::masterValues() const
{
    const bool comRegistro = masterHasRecord();
    QVariantList values;
    for (const QString &mf : std::as_const(m_masterFields)) {
        QVariant v;
        if (comRegistro)
            if (Field *f = m_master->dataSet()->findField(mf))
                v = f->value();
        values << v;
    }
    return values;
}

void DataSet::applyMasterParams()
{
    m_lastMasterValues = masterValues();
    for (int i = 0; i < m_masterFields.size(); ++i)
        setParam(m_masterFields[i], m_lastMasterValues[i]);
    m_masterValuesKnown = true;
}

// The values a query read, as the fields keep them: text of memos decoded, empty
// texts as nulls, dates of date fields without a time. Changed in place: each row
// of a result is built once and moved here.
void DataSet::adoptValues(QVector<QVariant> &values) const
{
    const int stored = int(m_fields.size() - m_calcDefs.size());
    values.resize(stored);
    for (int i = 0; i < stored; ++i) {
        QVariant &v = values[i];
        if (!v.isValid())   // a null, as rows are received
            continue;
        const FieldType type = m_fields[i]->m_type;
        if (type == FieldType::Memo || type == FieldType::String) {
            if (v.typeId() == QMetaType::QByteArray)
                v = QString::fromUtf8(*static_cast<const QByteArray *>(v.constData()));
            else if (v.typeId() != QMetaType::QString)
                v = v.toString();
            if (static_cast<const QString *>(v.constData())->isEmpty())
                v = QVariant();
        } else if (type == FieldType::Date && v.typeId() == QMetaType::QDateTime) {
            v = static_cast<const QDateTime *>(v.constData())->date();
        }
    }
    values.resize(int(m_fields.size()));
}

void DataSet::readRows()
{
    if (onDemand()) {
        readKeys();
        return;
    }
    loadMetadata();
    // A detail whose master has no record shows none: once its columns are known
    // there is nothing to ask the server.
    if (m_master && active() && !m_fields.empty() && !masterHasRecord()) {
        std::vector<Row>().swap(m_rows);
        return;
    }
    const QString text = m_tableName.isEmpty() ? m_sql : QStringLiteral("SELECT * FROM ") + m_tableName;
    const Positional &statement = positional(text);
    QVariantList params;
    params.reserve(statement.names.size());
    for (const QString &n : statement.names)
        params << m_params.value(n);
    std::vector<Row>().swap(m_rows);
    const QList<Sql::Coluna> colunas = Sql::percorrer(database(), statement.sql, params, [this](QVariantList &linha) {
        Row r;
        r.id = m_nextId++;
        r.values = std::move(linha);
        m_rows.push_back(std::move(r));
    });
    // An open data set runs the same statement again (detail re-query, refresh):
    // its columns are those already read.
    if (!active() || m_fields.empty())
        buildFields(colunas);
    for (Row &r : m_rows)
        adoptValues(r.values);
    if (onCalcFields && !m_calcDefs.isEmpty())
        for (Row &r : m_rows)
            calculate(r);
}

// --- reading on demand -----------------------------------------------------------

namespace {

constexpr int kPageRows = 100;     // rows read by one statement
constexpr int kKeptRows = 4000;    // rows whose values are kept; older pages are dropped
constexpr qint64 kKeyChunk = 2000; // keys read from the cursor at a time

// The items of a list separated by commas outside parentheses and quotes, untrimmed.
QStringList splitAtTopLevelCommas(const QString &text)
{
    QStringList items;
    int depth = 0;
    QChar quote;
    QString current;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            items << current;
            current.clear();
            continue;
        }
        current += c;
    }
    items << current;
    return items;
}

// The field name of each item of a select list ("p.NOME" -> NOME, "X AS Y" -> Y)
// with its expression.
QHash<QString, QString> columnExpressions(const QString &columns)
{
    QHash<QString, QString> out;
    const QStringList items = splitAtTopLevelCommas(columns);
    static const QRegularExpression alias(QStringLiteral("^(.*\\S)\\s+AS\\s+\"?([A-Za-z_][A-Za-z0-9_$]*)\"?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_$]*\\.)?([A-Za-z_][A-Za-z0-9_$]*)$"));
    for (const QString &item : std::as_const(items)) {
        const QString t = item.trimmed();
        if (const QRegularExpressionMatch m = alias.match(t); m.hasMatch())
            out.insert(m.captured(2).toUpper(), m.captured(1).trimmed());
        else if (const QRegularExpressionMatch c = column.match(t); c.hasMatch())
            out.insert(c.captured(1).toUpper(), t);
    }
    return out;
}

} // namespace

// The engine sorts what the statement keeps (no index gives its order): every
// row is read before the first is given.
static bool sortsEveryRow(const QSqlDatabase &db, const QString &sql)
{
    if (!Fb::ehFirebird(db))
        return false;
    // Plans of sub-queries come first; the statement's own is the last.
    const QStringList plans = Fb::plano(db, sql).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return !plans.isEmpty() && plans.last().trimmed().startsWith(QLatin1String("PLAN SORT"));
}

// A total of the whole list read as a window on each row of its keys: every
// aggregate call of it ("SUM(x)") gets "OVER ()".
static QString overWholeList(const QString &total)
{
    static const QRegularExpression call(QStringLiteral("\\b(?:SUM|COUNT|AVG|MIN|MAX)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype done = 0;
    for (QRegularExpressionMatch m = call.match(total); m.hasMatch(); m = call.match(total, done)) {
        qsizetype end = m.capturedEnd();
        bool quoted = false;
        for (int depth = 1; end < total.size() && depth > 0; ++end) {
            const QChar c = total[end];
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && c == QLatin1Char('('))
                ++depth;
            else if (!quoted && c == QLatin1Char(')'))
                --depth;
        }
        out += total.mid(done, end - done) + QStringLiteral(" OVER ()");
        done = end;
    }
    return out + total.mid(done);
}

// A statement of the list in the list's order.
static QString inOrder(const QString &sql, const QString &orderBy)
{
    return orderBy.trimmed().isEmpty() ? sql : sql + QStringLiteral(" ORDER BY ") + orderBy;
}

// The list's order ended with its key: rows that tie on the columns asked for
// come always in the same order, so a list read again meets its rows where it
// left them. The key takes the direction of the last column (a descending index
// on both gives the order then).
static QString orderWithKey(const QString &orderBy, const QString &key)
{
    QStringList terms;
    for (const QString &t : splitAtTopLevelCommas(orderBy))
        terms << t.trimmed();
    if (terms.last().isEmpty())
        terms.removeLast();
    if (terms.isEmpty())   // no order asked (a sum of the list): none given
        return orderBy;
    static const QRegularExpression direction(
        QStringLiteral("(?:\\s+(ASC|ASCENDING|DESC|DESCENDING))?(?:\\s+NULLS\\s+(?:FIRST|LAST))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto bare = [](const QString &e) { return e.mid(e.lastIndexOf(QLatin1Char('.')) + 1).trimmed(); };
    QString lastDirection;
    for (const QString &t : std::as_const(terms)) {
        const QRegularExpressionMatch m = direction.match(t);
        const QString expr = t.left(m.capturedStart()).trimmed();
        lastDirection = m.captured(1).toUpper();
        if (expr.compare(key, Qt::CaseInsensitive) == 0 || bare(expr).compare(bare(key), Qt::CaseInsensitive) == 0)
            return orderBy;
    }
    const bool desc = lastDirection.startsWith(QLatin1String("DESC"));
    terms << key + (desc ? QStringLiteral(" DESC") : QString());
    return terms.join(QStringLiteral(", "));
}

QString OnDemandQuery::statement() const
{
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + from;
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return inOrder(sql, key.isEmpty() ? orderBy : orderWithKey(orderBy, key));
}

QString OnDemandQuery::statement(QVariantList &values) const
{
    QStringList names;
    const QString sql = positionalSql(statement(), names);
    values.clear();
    for (const QString &n : std::as_const(names))
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it.key().toUpper() == n) {
                values << it.value();
                break;
            }
    return sql;
}

void DataSet::setOnDemand(const OnDemandQuery &query)
{
    setSQL(QStringLiteral("SELECT ") + query.columns + QStringLiteral(" FROM ") + query.from);
    m_demand = query;
    for (auto it = query.params.begin(); it != query.params.end(); ++it)
        setParam(it.key(), it.value());
}

QString DataSet::demandSql(const QString &select, const QString &from, const QString &condition, bool listCondition) const
{
    QStringList conditions;
    if (listCondition && !m_demand.where.trimmed().isEmpty())
        conditions << QLatin1Char('(') + m_demand.where + QLatin1Char(')');
    if (!condition.isEmpty())
        conditions << condition;
    QString sql = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + from;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

int DataSet::keyFieldIndex() const
{
    const QString name = columnExpressions(m_demand.key).keys().value(0);
    const Field *f = findField(name);
    if (!f)
        throw ZuvError(QStringLiteral("%1: a chave %2 não está entre as colunas lidas.").arg(objectName(), m_demand.key));
    return f->index();
}

// The rows counted (with the totals), the first keys from the keys' cursor, then
// the first page, which also describes the columns, even of an empty list.
void DataSet::readKeys()
{
    loadMetadata();
    m_keyCursor.reset();
    const QString from = m_demand.keyFrom.isEmpty() ? m_demand.from : m_demand.keyFrom;
    const QString order = orderWithKey(m_demand.orderBy, m_demand.key);
    QStringList names;
    QVariantList params;
    const auto bind = [&](const QString &text) {
        names.clear();
        const QString sql = positionalSql(text, names);
        params.clear();
        for (const QString &n : std::as_const(names))
            params << m_params.value(n);
        return sql;
    };
    m_countPending = false;
    m_totals.clear();
    std::vector<Row>().swap(m_rows);
    m_loaded.clear();
    m_firstKeyRow = m_nextKeyRow = m_nextId;
    m_lastKeyRow = m_nextId - 1;
    m_keySql.clear();
    if (m_demand.countLater && !m_demand.countWithKeys) {
        const QString keySql = bind(inOrder(demandSql(m_demand.key, from, QString()), order));
        // Keys the engine sorts are all read before the first comes, as of that
        // moment: such a list is counted with its keys from now on.
        if (!sortsEveryRow(database(), keySql)) {
            readFirstKeys(keySql, params);
            return;
        }
        m_demand.countWithKeys = true;
    }
    if (m_demand.countWithKeys) {
        readKeysAgain();
    } else {
        const QString counted = bind(demandSql((QStringList{QStringLiteral("COUNT(*)")} + m_demand.totals).join(QStringLiteral(", ")),
                                               from, QString()));
        const QVariantList counts = Sql::rows(database(), counted, params).value(0);
        m_totals = counts.mid(1);
        m_rows.resize(size_t(std::max(counts.value(0).toLongLong(), qlonglong(0))));
        for (Row &r : m_rows)
            r.id = m_nextId++;
        m_lastKeyRow = m_nextId - 1;
        if (!m_rows.empty()) {
            m_keySql = bind(inOrder(demandSql(m_demand.key, from, QString()), order));
            m_keyParams = params;
            m_keyCursor = std::make_unique<Sql::Cursor>(database(), m_keySql, m_keyParams);
        }
    }
    std::vector<int> first;
    for (int i = 0; i < kPageRows && i < int(m_rows.size()); ++i)
        first.push_back(i);
    if (!first.empty())
        readKeysThrough(m_rows[first.back()].id);
    loadPage(first, !active() || m_fields.empty());
}

// The keys (again) with the count and the totals as windows over the whole list,
// one statement whose sort holds every key: what the list shows, counts and sums
// are the same rows, of one moment. The keys read before keep their rows when
// they come first again; when rows were added or deleted among them at another
// workstation, the list is made of the new keys, on the same current row.
void DataSet::readKeysAgain()
{
    QStringList select{m_demand.key, QStringLiteral("COUNT(*) OVER ()")};
    for (const QString &t : std::as_const(m_demand.totals))
        select << overWholeList(t);
    QStringList names;
    const QString sql = positionalSql(inOrder(demandSql(select.join(QStringLiteral(", ")),
                                                        m_demand.keyFrom.isEmpty() ? m_demand.from : m_demand.keyFrom, QString()),
                                              orderWithKey(m_demand.orderBy, m_demand.key)),
                                      names);
    QVariantList params;
    for (const QString &n : std::as_const(names))
        params << m_params.value(n);
    std::vector<qint64> read;
    for (const Row &r : m_rows)
        if (r.id >= m_firstKeyRow && r.id < m_nextKeyRow && r.key != kNoKey)
            read.push_back(r.key);
    auto cursor = std::make_unique<Sql::Cursor>(database(), sql, params);
    std::vector<qint64> keys;
    qint64 count = 0;
    QVariantList totals;
    const size_t wanted = std::max<size_t>(read.size(), 1);
    bool more = true;
    while (more && keys.size() < wanted)
        more = cursor->ler(int(std::min<size_t>(wanted - keys.size(), size_t(kKeyChunk))), [&](QVariantList &linha) {
            if (keys.empty()) {
                count = linha.value(1).toLongLong();
                totals = linha.mid(2);
            }
            keys.push_back(linha.value(0).toLongLong());
        });
    if (keys.empty())   // an empty list sums to nothing
        for (int i = 0; i < m_demand.totals.size(); ++i)
            totals << QVariant(0);
    m_totals = totals;
    m_countPending = false;
    const bool sameKeys = keys.size() >= read.size() && std::equal(read.begin(), read.end(), keys.begin());
    // A record being edited keeps its row: the rows read stay.
    if (sameKeys || isEditing()) {
        if (m_nextId == m_lastKeyRow + 1) {
            // The rows past the keys read are as many as the new count leaves.
            while (!m_rows.empty() && m_rows.back().id >= m_nextKeyRow)
                m_rows.pop_back();
            std::erase_if(m_view, [this](int idx) { return idx >= int(m_rows.size()); });
            m_nextId = m_nextKeyRow;
            for (qint64 i = qint64(read.size()); i < count; ++i) {
                Row r;
                r.id = m_nextId++;
                m_rows.push_back(std::move(r));
                m_view.push_back(int(m_rows.size()) - 1);
            }
            m_lastKeyRow = m_nextId - 1;
        }
        for (size_t i = read.size(); i < keys.size() && m_nextKeyRow <= m_lastKeyRow; ++i)
            if (Row *r = rowById(m_nextKeyRow++))
                r->key = keys[i];
    } else {
        const qint64 currentKey = m_cur >= 0 && m_cur < int(m_view.size()) ? m_rows[m_view[m_cur]].key : kNoKey;
        std::vector<Row>().swap(m_rows);
        m_loaded.clear();
        m_rows.resize(size_t(std::max<qint64>(count, 0)));
        m_firstKeyRow = m_nextId;
        for (Row &r : m_rows)
            r.id = m_nextId++;
        m_lastKeyRow = m_nextId - 1;
        const size_t known = std::min(keys.size(), m_rows.size());
        for (size_t i = 0; i < known; ++i)
            m_rows[i].key = keys[i];
        m_nextKeyRow = m_firstKeyRow + known;
        m_view.resize(m_rows.size());
        for (int i = 0; i < int(m_view.size()); ++i)
            m_view[i] = i;
        const auto at = std::find(keys.begin(), keys.begin() + known, currentKey);
        m_cur = m_view.empty() ? -1 : at != keys.begin() + known ? int(at - keys.begin()) : std::min(std::max(m_cur, 0), int(m_view.size()) - 1);
        m_bof = m_cur <= 0;
        m_eof = m_view.empty();
    }
    if (m_cur >= int(m_view.size()))
        m_cur = int(m_view.size()) - 1;
    if (more && m_nextKeyRow <= m_lastKeyRow) {
        m_keyCursor = std::move(cursor);
        m_keySql = sql;
        m_keyParams = params;
    } else {
        m_keyCursor.reset();
        m_keySql.clear();
    }
}

// The first page of keys straight from the keys' cursor, without the count: the
// rows are those keys; countRows() reads them again with the count and the others.
void DataSet::readFirstKeys(const QString &keySql, const QVariantList &params)
{
    Sql::Cursor cursor(database(), keySql, params);
    const bool more = cursor.ler(kPageRows, [this](QVariantList &linha) {
        Row r;
        r.id = m_nextId++;
        r.key = linha.value(0).toLongLong();
        m_rows.push_back(std::move(r));
    });
    m_nextKeyRow = m_nextId;
    m_lastKeyRow = m_nextId - 1;
    m_countPending = true;
    if (!more) {
        // A list that ends within its first page is counted; its totals are read
        // at once, for they cost no more than its keys did.
        if (m_demand.totals.isEmpty())
            m_countPending = false;
        else
            readKeysAgain();
    }
    std::vector<int> first;
    for (int i = 0; i < int(m_rows.size()); ++i)
        first.push_back(i);
    loadPage(first, !active() || m_fields.empty());
}

void DataSet::countRows() const
{
    if (!m_countPending || !active())
        return;
    auto *self = const_cast<DataSet *>(this);
    self->readKeysAgain();
    emit self->counted();
    self->notifyAll();
}

// Rows counted whose keys the cursor never gave: gone at another workstation
// between the count and the keys. Taken out of the list (not while a record is
// being edited: then at the next read of keys).
void DataSet::dropKeylessRows()
{
    if (!active() || isEditing() || m_keyCursor || !m_keySql.isEmpty())
        return;
    const auto keyless = [this](const Row &r) { return r.key == kNoKey && r.id >= m_firstKeyRow && r.id <= m_lastKeyRow; };
    if (std::none_of(m_rows.begin(), m_rows.end(), keyless))
        return;
    const Bookmark current = m_cur >= 0 && m_cur < int(m_view.size()) ? m_rows[m_view[m_cur]].id : 0;
    std::vector<int> newIndex(m_rows.size(), -1);
    std::vector<Row> kept;
    kept.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!keyless(m_rows[i])) {
            newIndex[i] = int(kept.size());
            kept.push_back(std::move(m_rows[i]));
        }
    m_rows.swap(kept);
    std::vector<int> view;
    view.reserve(m_view.size());
    int cur = -1;
    for (const int idx : m_view)
        if (newIndex[idx] >= 0) {
            if (m_rows[newIndex[idx]].id == current)
                cur = int(view.size());
            view.push_back(newIndex[idx]);
        }
    m_view.swap(view);
    m_cur = cur >= 0 ? cur : std::min(std::max(m_cur, 0), int(m_view.size()) - 1);
    m_eof = m_view.empty() || m_eof;
    notifyAll();
}

DataSet::Row *DataSet::rowById(Bookmark id)
{
    // Rows are kept in the order of their bookmarks.
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), id, [](const Row &r, Bookmark b) { return r.id < b; });
    return it == m_rows.end() || it->id != id ? nullptr : &*it;
}

// Keys come in the list's order, to the rows counted at open, in theirs. A keys'
// cursor whose connection was lost is not opened again at the position it had
// (rows added or deleted elsewhere meanwhile would shift it): once the connection
// is back the keys are read again with the count, and the list goes on after the
// last key it had read.
void DataSet::readKeysThrough(Bookmark id)
{
    for (int tentativa = 0;; ++tentativa) {
        try {
            if (!m_keyCursor && !m_keySql.isEmpty() && m_nextKeyRow <= std::min(id, m_lastKeyRow)) {
                // Read again, the rows may be new ones: the same place in the list.
                const qint64 through = qint64(id) - qint64(m_firstKeyRow);
                readKeysAgain();
                id = Bookmark(qint64(m_firstKeyRow) + through);
                // Told once nothing reads the list (this may run while a grid paints it).
                QMetaObject::invokeMethod(this, [this] {
                    emit counted();
                    notifyAll();
                }, Qt::QueuedConnection);
            }
            readKeysFromCursor(id);
            return;
        } catch (const Sql::ConexaoPerdida &) {
            m_keyCursor.reset();
            if (tentativa > 0)
                throw;
        }
    }
}

void DataSet::readKeysFromCursor(Bookmark id)
{
    while (m_keyCursor && m_nextKeyRow <= std::min(id, m_lastKeyRow)) {
        const qint64 wanted = std::max<qint64>(qint64(std::min(id, m_lastKeyRow) - m_nextKeyRow) + 1, kKeyChunk);
        const int n = int(std::min<qint64>(wanted, qint64(m_lastKeyRow - m_nextKeyRow) + 1));
        const bool more = m_keyCursor->ler(n, [this](QVariantList &linha) {
            if (Row *r = rowById(m_nextKeyRow))
                r->key = linha.value(0).toLongLong();
            ++m_nextKeyRow;
        });
        // Keys past the count are of rows added since it: the list shows what it counted.
        if (!more || m_nextKeyRow > m_lastKeyRow) {
            m_keyCursor.reset();
            m_keySql.clear();
            // Fewer keys than rows counted: the rows left over go, once nothing
            // reads the list (this may run while a grid paints it).
            if (m_nextKeyRow <= m_lastKeyRow)
                QMetaObject::invokeMethod(this, &DataSet::dropKeylessRows, Qt::QueuedConnection);
        }
    }
}

// The first position, in the list's order, whose key matches; keys are read as far as needed.
int DataSet::firstPositionOf(const std::function<bool(qint64)> &matches)
{
    for (int p = 0;; ++p) {
        if (p == int(m_view.size()) && m_countPending)
            countRows();
        if (p >= int(m_view.size()))
            return -1;
        if (const Row &r = m_rows[m_view[p]]; r.key == kNoKey && r.id <= m_lastKeyRow)
            readKeysThrough(r.id);
        // Read again: reading keys may add rows.
        if (const Row &r = m_rows[m_view[p]]; r.key != kNoKey && matches(r.key))
            return p;
    }
}

void DataSet::ensureLoaded(int pos) const
{
    if (!onDemand() || pos < 0 || pos >= int(m_view.size()) || !m_rows[m_view[pos]].values.isEmpty())
        return;
    // Reading keys and a page only fills what the set already holds.
    auto *self = const_cast<DataSet *>(this);
    // The page around the row: the rows a grid shows next to it come with it.
    const int first = pos - pos % kPageRows;
    const int last = std::min(first + kPageRows, int(m_view.size()));
    Bookmark lastCounted = 0;
    for (int p = first; p < last; ++p)
        if (m_rows[m_view[p]].id <= m_lastKeyRow)
            lastCounted = std::max(lastCounted, m_rows[m_view[p]].id);
    self->readKeysThrough(lastCounted);
    std::vector<int> missing;
    // Keys read again after a lost connection may leave fewer rows.
    for (int p = first; p < last && p < int(m_view.size()); ++p)
        if (m_rows[m_view[p]].values.isEmpty())
            missing.push_back(m_view[p]);
    self->loadPage(missing, false);
}

void DataSet::loadPage(const std::vector<int> &rowIndexes, bool describe)
{
    // Always a full page of keys (nulls pad it), so one prepared statement serves every page.
    QString marks;
    QVariantList keys;
    QHash<qint64, int> rowOfKey;
    for (const int idx : rowIndexes)
        if (m_rows[idx].key != kNoKey) {
            keys << m_rows[idx].key;
            rowOfKey.insert(m_rows[idx].key, idx);
        }
    for (int i = 0; i < kPageRows; ++i) {
        marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
        if (i >= keys.size())
            keys << QVariant(QMetaType::fromType<qint64>());
    }
    QStringList names;
    // The keys were chosen by the list's condition: the rows are read by key alone.
    const QString sql = positionalSql(
        demandSql(m_demand.columns, m_demand.from, m_demand.key + QStringLiteral(" IN (") + marks + QLatin1Char(')'), false),
        names);
    QVariantList params;
    for (const QString &n : std::as_const(names))
        params << m_params.value(n);
    params << keys;
    std::vector<QVariantList> read;
    const QList<Sql::Coluna> columns =
        Sql::percorrer(database(), sql, params, [&read](QVariantList &linha) { read.push_back(std::move(linha)); });
    if (describe)
        buildFields(columns);
    const int keyIndex = keyFieldIndex();
    for (QVariantList &linha : read) {
        const auto it = rowOfKey.constFind(linha.value(keyIndex).toLongLong());
        if (it == rowOfKey.constEnd())
            continue;
        Row &r = m_rows[*it];
        r.values = std::move(linha);
        adoptValues(r.values);
        m_loaded.push_back(r.id);
    }
    for (const int idx : rowIndexes) {
        Row &r = m_rows[idx];
        if (!r.values.isEmpty())
            continue;
        // Deleted at another workstation since the list was counted: its number only.
        r.values.resize(int(m_fields.size()));
        if (r.key != kNoKey)
            r.values[keyIndex] = m_fields[keyIndex]->normalise(r.key);
        m_loaded.push_back(r.id);
    }
    if (onCalcFields && !m_calcDefs.isEmpty())
        for (const int idx : rowIndexes)
            calculate(m_rows[idx]);
    forgetOldPages();
}

void DataSet::forgetOldPages()
{
    const Row *current = m_cur >= 0 && m_cur < int(m_view.size()) ? &m_rows[m_view[m_cur]] : nullptr;
    for (size_t n = m_loaded.size(); m_loaded.size() > size_t(kKeptRows) && n > 0; --n) {
        const Bookmark b = m_loaded.front();
        m_loaded.pop_front();
        Row *r = rowById(b);
        if (!r)
            continue;   // deleted meanwhile
        if (r == current || r == m_calcRow) {
            m_loaded.push_back(b);
            continue;
        }
        r->values = QVector<QVariant>();
    }
}

// The first row, in the list's order, whose values match: the server finds the
// keys, the list gives their order. Nothing when a field has no column of its own
// to ask for (the walk decides then); -1 when no row matches.
std::optional<int> DataSet::locateOnServer(const QList<Field *> &fields, const QVariantList &wanted, int options)
{
    const QHash<QString, QString> expressions = columnExpressions(m_demand.columns);
    QStringList conditions;
    QVariantList values;
    for (int i = 0; i < fields.size(); ++i) {
        const Field *f = fields[i];
        const QString x = expressions.value(f->fieldName().toUpper());
        if (x.isEmpty() || f->calculated())
            return std::nullopt;
        const bool text = f->dataType() == FieldType::String || f->dataType() == FieldType::Memo;
        const QVariant &want = wanted[i];
        if (want.isNull() || (want.typeId() == QMetaType::QString && want.toString().isEmpty())) {
            // Empty texts are read as nulls.
            conditions << (text ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(x) : QStringLiteral("%1 IS NULL").arg(x));
        } else if (text) {
            const bool anyCase = options & LocateCaseInsensitive;
            conditions << (anyCase ? QStringLiteral("UPPER(%1)").arg(x) : x)
                              + ((options & LocatePartialKey) ? QStringLiteral(" STARTING WITH ") : QStringLiteral(" = "))
                              + (anyCase ? QStringLiteral("UPPER(?)") : QStringLiteral("?"));
            values << want.toString();
        } else if (want.typeId() == QMetaType::QString) {
            return std::nullopt;
        } else {
            conditions << x + QStringLiteral(" = ?");
            values << want;
        }
    }
    QStringList names;
    const QString sql =
        positionalSql(demandSql(m_demand.key, m_demand.from, conditions.join(QStringLiteral(" AND "))), names);
    QVariantList params;
    for (const QString &n : std::as_const(names))
        params << m_params.value(n);
    // The list's named values come first in the text, the condition's after them.
    params << values;
    QSet<qint64> found;
    Sql::percorrer(database(), sql, params, [&found](QVariantList &linha) { found.insert(linha.value(0).toLongLong()); });
    if (found.isEmpty())
        return -1;
    return firstPositionOf([&found](qint64 key) { return found.contains(key); });
}

void DataSet::calculate(Row &row)
{
    if (!onCalcFields || m_calcDefs.isEmpty())
        return;
    for (size_t i = m_fields.size() - m_calcDefs.size(); i < m_fields.size(); ++i)
        row.values[int(i)] = QVariant();
    Row *prevRow = m_calcRow;
    const DataSetState prev = m_state;
    m_calcRow = &row;
    m_state = DataSetState::CalcFields;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_calcRow = prevRow;
        m_state = prev;
        throw;
    }
    m_calcRow = prevRow;
    m_state = prev;
}

bool DataSet::accepted(Row &row)
{
    if (!m_filtered || !onFilterRecord)
        return true;
    Row *prevRow = m_calcRow;
    m_calcRow = &row;
    bool ok = false;
    try {
        ok = onFilterRecord(*this);
    } catch (...) {
        m_calcRow = prevRow;
        throw;
    }
    m_calcRow = prevRow;
    return ok;
}

void DataSet::sortView()
{
    if (m_indexFieldNames.trimmed().isEmpty())
        return;
    QList<int> idx;
    for (const QString &n : m_indexFieldNames.split(';', Qt::SkipEmptyParts))
        if (Field *f = findField(n.trimmed()))
            idx << f->index();
    if (idx.isEmpty())
        return;
    std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
        for (int i : idx) {
            const int c = compareValues(m_rows[a].values[i], m_rows[b].values[i]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

void DataSet::rebuildView(Bookmark keep)
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    // A list read on demand keeps the server's order, unfiltered.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (onDemand() || accepted(m_rows[i]))
            m_view.push_back(i);
    if (!onDemand())
        sortView();
    m_cur = m_view.empty() ? -1 : 0;
    if (keep)
        for (int p = 0; p < int(m_view.size()); ++p)
            if (m_rows[m_view[p]].id == keep) {
                m_cur = p;
                break;
            }
    m_bof = true;
    m_eof = m_view.empty();
}

void DataSet::open()
{
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    const Sql::Leitura leitura(database());
    if (m_master)
        applyMasterParams();
    readRows();
    rebuildView(0);
    m_modified = false;
    setState(DataSetState::Browse);
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
    notifyAll();
}

void DataSet::close()
{
    if (!active())
        return;
    // What was not confirmed is dropped, never written on the way out.
    if (isEditing()) {
        if (m_state == DataSetState::Insert)
            removeCurrentRow();
        else
            *currentRow() = m_oldRow;
        m_modified = false;
        m_state = DataSetState::Browse;
    }
    if (beforeClose)
        beforeClose(*this);
    const bool large = m_rows.size() >= kLargeSet;
    m_keyCursor.reset();
    m_keySql.clear();
    m_countPending = false;
    m_totals.clear();
    std::vector<Row>().swap(m_rows);
    std::vector<int>().swap(m_view);
    std::deque<Bookmark>().swap(m_loaded);
    if (large)
        DevolverMemoriaLivre();
    m_cur = -1;
    m_bof = m_eof = true;
    m_modified = false;
    setState(DataSetState::Inactive);
    if (afterClose)
        afterClose(*this);
    notifyAll();
}

void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    // Find the current record again by its key values.
    QVariantList keyValues;
    QList<int> keyIdx;
    const QStringList keys = m_keyFields.isEmpty() ? m_primaryKey : m_keyFields;
    const qint64 demandKey = onDemand() && !isEmpty() ? m_rows[m_view[m_cur]].key : kNoKey;
    if (!isEmpty() && !onDemand())
        for (const QString &k : keys)
            if (Field *f = findField(k)) {
                keyIdx << f->index();
                keyValues << f->value();
            }
    const int oldPos = m_cur;
    const Sql::Leitura leitura(database());
    if (m_master)
        applyMasterParams();
    readRows();
    rebuildView(0);
    if (onDemand()) {
        if (demandKey != kNoKey)
            if (const int p = firstPositionOf([demandKey](qint64 k) { return k == demandKey; }); p >= 0)
                m_cur = p;
    } else if (!keyIdx.isEmpty()) {
        for (int p = 0; p < int(m_view.size()); ++p) {
            bool match = true;
            for (int i = 0; match && i < keyIdx.size(); ++i)
                match = m_rows[m_view[p]].values[keyIdx[i]] == keyValues[i];
            if (match) {
                m_cur = p;
                break;
            }
        }
    } else if (oldPos >= 0 && !m_view.empty()) {
        m_cur = std::min(oldPos, int(m_view.size()) - 1);
    }
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    if (afterScroll)
        afterScroll(*this);
    notifyAll();
}

void DataSet::masterChanged()
{
    if (!active() || !m_master)
        return;
    if (m_masterValuesKnown && masterValues() == m_lastMasterValues)
        return;
    // The master has moved already: an edit that only its own command may write
    // belongs to a record no longer shown, and goes.
    if (m_postOnlyByCommand && isEditing())
        cancel();
    checkBrowseMode();
    const Sql::Leitura leitura(database());
    applyMasterParams();
    readRows();
    rebuildView(0);
    if (afterScroll)
        afterScroll(*this);
    notifyAll();
}

// --- navigation --------------------------------------------------------------

void DataSet::checkActive() const
{
    if (!active())
        throw ZuvError(QStringLiteral("%1: operação não permitida com o conjunto de dados fechado.").arg(objectName()));
}

void DataSet::moveTo(int pos)
{
    checkActive();
    checkBrowseMode();
    if (m_view.empty())
        return;
    pos = std::clamp(pos, 0, int(m_view.size()) - 1);
    if (pos == m_cur)
        return;
    if (beforeScroll)
        beforeScroll(*this);
    m_cur = pos;
    // The details re-queried for the new record read in one transaction.
    const Sql::Leitura leitura(database());
    if (afterScroll)
        afterScroll(*this);
    notifyScroll();
}

void DataSet::first()
{
    moveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
}

void DataSet::last()
{
    countRows();
    moveTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

void DataSet::next()
{
    checkActive();
    if (m_cur + 1 >= int(m_view.size()))
        countRows();
    if (m_cur + 1 < int(m_view.size())) {
        moveTo(m_cur + 1);
        m_bof = m_eof = false;
    } else {
        checkBrowseMode();
        m_eof = true;
    }
}

void DataSet::prior()
{
    checkActive();
    if (m_cur > 0) {
        moveTo(m_cur - 1);
        m_bof = m_eof = false;
    } else {
        checkBrowseMode();
        m_bof = true;
    }
}

void DataSet::setRecNo(int recNo)
{
    if (recNo > int(m_view.size()))
        countRows();
    moveTo(recNo - 1);
    m_bof = m_eof = false;
}

bool DataSet::locate(const QString &fieldNames, const QVariant &values, int options)
{
    checkActive();
    checkBrowseMode();
    QList<Field *> fs;
    for (const QString &n : fieldNames.split(';', Qt::SkipEmptyParts))
        fs << fieldByName(n.trimmed());
    QVariantList wanted;
    if (fs.size() == 1)
        wanted << values;
    else
        wanted = values.toList();
    if (wanted.size() != fs.size())
        return false;
    QVariantList norm;
    for (int i = 0; i < fs.size(); ++i)
        norm << (wanted[i].typeId() == QMetaType::QString ? wanted[i] : fs[i]->normalise(wanted[i]));
    if (onDemand()) {
        // The key is known for every row; anything else is asked of the server.
        std::optional<int> pos;
        if (fs.size() == 1 && fs.first()->index() == keyFieldIndex() && !norm.first().isNull()) {
            bool ok = false;
            const qint64 key = norm.first().toLongLong(&ok);
            pos = ok ? firstPositionOf([key](qint64 k) { return k == key; }) : -1;
        } else {
            pos = locateOnServer(fs, norm, options);
        }
        if (pos) {
            if (*pos < 0)
                return false;
            moveTo(*pos);
            m_bof = m_eof = false;
            return true;
        }
    }
    countRows();
    const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int p = 0; p < int(m_view.size()); ++p) {
        ensureLoaded(p);
        const Row &r = m_rows[m_view[p]];
        bool match = true;
        for (int i = 0; match && i < fs.size(); ++i) {
            const QVariant &have = r.values[fs[i]->index()];
            const QVariant &want = norm[i];
            if (want.isNull() || (want.typeId() == QMetaType::QString && want.toString().isEmpty())) {
                match = have.isNull();
            } else if (want.typeId() == QMetaType::QString) {
                const QString h = fs[i]->dataType() == FieldType::String || fs[i]->dataType() == FieldType::Memo
                                      ? have.toString() : (have.isNull() ? QString() : have.toString());
                match = (options & LocatePartialKey) ? h.startsWith(want.toString(), cs)
                                                     : h.compare(want.toString(), cs) == 0;
                if (!match && fs[i]->dataType() != FieldType::String && fs[i]->dataType() != FieldType::Memo)
                    match = !have.isNull() && have == fs[i]->normalise(want);
            } else {
                match = !have.isNull() && compareValues(have, want) == 0;
            }
        }
        if (match) {
            moveTo(p);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

DataSet::Bookmark DataSet::bookmark() const
{
    const Row *r = currentRow();
    return r ? r->id : 0;
}

DataSet::Bookmark DataSet::bookmarkAt(int row) const
{
    return row >= 0 && row < int(m_view.size()) ? m_rows[m_view[row]].id : 0;
}

bool DataSet::bookmarkValid(Bookmark b) const
{
    for (int idx : m_view)
        if (m_rows[idx].id == b)
            return true;
    return false;
}

void DataSet::gotoBookmark(Bookmark b)
{
    for (int p = 0; p < int(m_view.size()); ++p)
        if (m_rows[m_view[p]].id == b) {
            moveTo(p);
            m_bof = m_eof = false;
            return;
        }
    throw ZuvError(QStringLiteral("%1: registro não encontrado.").arg(objectName()));
}

QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return QVariant();
    ensureLoaded(row);
    if (row >= int(m_view.size()))
        return QVariant();
    return m_rows[m_view[row]].values[fieldIndex];
}

QString DataSet::displayTextAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return QString();
    ensureLoaded(row);
    if (row >= int(m_view.size()))
        return QString();
    // The field reads the row being calculated when there is one: lend it this row.
    auto *self = const_cast<DataSet *>(this);
    Row *prev = self->m_calcRow;
    self->m_calcRow = &self->m_rows[m_view[row]];
    QString text;
    try {
        text = m_fields[fieldIndex]->displayText();
    } catch (...) {
        self->m_calcRow = prev;
        throw;
    }
    self->m_calcRow = prev;
    return text;
}

void DataSet::addUpdateRecordHandler(QObject *owner, std::function<void()> handler)
{
    m_updateHandlers.emplace_back(owner, std::move(handler));
}

void DataSet::removeUpdateRecordHandlers(QObject *owner)
{
    std::erase_if(m_updateHandlers, [owner](const auto &h) { return h.first.isNull() || h.first.data() == owner; });
}

void DataSet::updateRecord()
{
    std::erase_if(m_updateHandlers, [](const auto &h) { return h.first.isNull(); });
    const auto handlers = m_updateHandlers;   // a handler may add or remove others
    for (const auto &h : handlers)
        if (!h.first.isNull() && h.second)
            h.second();
}

// --- editing -----------------------------------------------------------------

DataSet::Row *DataSet::currentRow()
{
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    ensureLoaded(m_cur);
    if (m_cur < 0)   // read again after a lost connection: no row left
        return nullptr;
    return &m_rows[m_view[m_cur]];
}

const DataSet::Row *DataSet::currentRow() const
{
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    ensureLoaded(m_cur);
    if (m_cur < 0)   // read again after a lost connection: no row left
        return nullptr;
    return &m_rows[m_view[m_cur]];
}

QVariant DataSet::currentValue(int index) const
{
    const Row *r = m_calcRow ? m_calcRow : currentRow();
    return r && index >= 0 && index < r->values.size() ? r->values[index] : QVariant();
}

QVariant DataSet::currentOldValue(int index) const
{
    if (isEditing() && !m_calcRow)
        return index < m_oldRow.values.size() ? m_oldRow.values[index] : QVariant();
    return currentValue(index);
}

namespace {

// The calculated fields (from `primeiro` on) whose value a calculation changed.
QList<int> calculadosMudados(const QVariantList &antes, const QVector<QVariant> &depois, int primeiro)
{
    QList<int> out;
    for (int i = primeiro; i < depois.size(); ++i) {
        const QVariant &era = antes.value(i - primeiro), &e = depois[i];
        if (era != e || era.isNull() != e.isNull())
            out << i;
    }
    return out;
}

} // namespace

void DataSet::setCurrentValue(Field *field, const QVariant &value)
{
    if (m_state == DataSetState::CalcFields) {
        if (!field->calculated())
            throw ZuvError(QStringLiteral("%1: só campos calculados mudam no cálculo.").arg(field->fieldName()));
        m_calcRow->values[field->index()] = field->normalise(value);
        return;
    }
    if (!isEditing())
        throw ZuvError(QStringLiteral("%1: o registro não está em edição.").arg(objectName()));
    if (field->readOnly())
        throw ZuvError(QStringLiteral("O campo '%1' não pode ser alterado.").arg(field->fieldName()));
    Row *r = currentRow();
    const QVariant v = field->normalise(value);
    QVariant &slot = r->values[field->index()];
    if (slot == v && slot.isNull() == v.isNull())
        return;
    slot = v;
    m_modified = true;
    // Calculated fields follow the typed values while the record is edited:
    // the controls of each one that changed are told.
    const int primeiro = int(m_fields.size() - m_calcDefs.size());
    const QVariantList antes = r->values.mid(primeiro);
    QList<Field *> calculados;
    if (!field->calculated()) {
        calculate(*r);
        for (int i : calculadosMudados(antes, r->values, primeiro))
            calculados << m_fields[size_t(i)].get();
    }
    if (field->onChange)
        field->onChange(*field);
    notifyRecord(field);
    for (Field *c : std::as_const(calculados))
        notifyRecord(c);
}

void DataSet::requireBrowse(const char *operation) const
{
    Q_UNUSED(operation);
    checkActive();
}

void DataSet::checkBrowseMode()
{
    checkPendingDetails();
    if (!isEditing())
        return;
    if (g_descartarPendentes) {
        cancel();
        return;
    }
    updateRecord();
    if (!isEditing())
        return;
    if (!m_modified)
        cancel();
    else if (m_postOnlyByCommand)
        refusePending();
    else
        post();
}

// Details whose pending edits only their own command may write are settled
// before this data set moves: refused, or dropped when unchanged.
void DataSet::checkPendingDetails()
{
    std::vector<DataSet *> detalhes;
    {
        const QMutexLocker trava(&g_registroMutex);
        for (DataSet *d : registro())
            if (d != this && d->thread() == thread() && d->m_master && d->m_master->dataSet() == this)
                detalhes.push_back(d);
    }
    for (DataSet *d : detalhes) {
        d->checkPendingDetails();
        if (d->m_postOnlyByCommand && d->isEditing())
            d->checkBrowseMode();
    }
}

void DataSet::setPendingRefusal(QObject *owner, std::function<bool()> tell)
{
    m_pendingRefusal = {owner, std::move(tell)};
}

void DataSet::refusePending()
{
    const auto tell = m_pendingRefusal;   // a handler may set another
    if (tell.first.isNull() || !tell.second || !tell.second())
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
    throw OperationAborted();
}

void DataSet::adoptStoredValues(const QVariantMap &values)
{
    checkActive();
    if (m_view.empty())
        return;
    Row *r = currentRow();
    QList<Field *> mudaram;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        Field *f = fieldByName(it.key());
        const QVariant v = f->normalise(it.value());
        if (isEditing())
            m_oldRow.values[f->index()] = v;
        QVariant &atual = r->values[f->index()];
        if (atual != v || atual.isNull() != v.isNull()) {
            atual = v;
            mudaram << f;
        }
    }
    if (mudaram.isEmpty())
        return;
    const int primeiro = int(m_fields.size() - m_calcDefs.size());
    const QVariantList antes = r->values.mid(primeiro);
    calculate(*r);
    for (int i : calculadosMudados(antes, r->values, primeiro))
        mudaram << m_fields[size_t(i)].get();
    // Field by field: what other controls hold typed stays there.
    for (Field *f : std::as_const(mudaram))
        notifyRecord(f);
}

void DataSet::insert()
{
    checkActive();
    checkBrowseMode();
    // Counted rows take the bookmarks after those read; a new record comes after them.
    countRows();
    const int pos = m_view.empty() ? 0 : std::max(m_cur, 0);
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll)
        beforeScroll(*this);
    Row r;
    r.id = m_nextId++;
    r.values.resize(int(m_fields.size()));
    m_rows.push_back(r);
    m_view.insert(m_view.begin() + pos, int(m_rows.size()) - 1);
    const int prevCur = m_cur;
    m_cur = pos;
    m_oldRow = r;
    m_modified = false;
    m_state = DataSetState::Insert;
    try {
        // The link columns come from the master before the record's own defaults.
        if (m_master && m_master->dataSet() && m_master->dataSet()->active() && !m_master->dataSet()->isEmpty())
            for (int i = 0; i < m_detailFields.size() && i < m_masterFields.size(); ++i)
                if (Field *f = findField(m_detailFields[i]))
                    if (Field *mf = m_master->dataSet()->findField(m_masterFields[i]))
                        currentRow()->values[f->index()] = f->normalise(mf->value());
        if (onNewRecord)
            onNewRecord(*this);
        calculate(*currentRow());
    } catch (...) {
        m_view.erase(m_view.begin() + pos);
        m_rows.pop_back();
        m_cur = m_view.empty() ? -1 : std::min(std::max(prevCur, 0), int(m_view.size()) - 1);
        m_state = DataSetState::Browse;
        m_modified = false;
        notifyAll();
        throw;
    }
    m_modified = false;
    m_bof = m_eof = false;
    emit stateChanged();
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
    notifyAll();
}

void DataSet::append()
{
    checkActive();
    checkBrowseMode();
    countRows();   // the end is past the rows still to be counted
    if (!m_view.empty())
        m_cur = int(m_view.size());   // insert() places the record at the end
    insert();
}

void DataSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (m_view.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    m_oldRow = *currentRow();
    m_modified = false;
    setState(DataSetState::Edit);
    if (afterEdit)
        afterEdit(*this);
}

void DataSet::post()
{
    postWith(nullptr);
}

void DataSet::postWith(const std::function<void()> &mesmaTransacao)
{
    checkActive();
    if (!isEditing())
        return;
    updateRecord();
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    if (!isEditing())
        return;   // a rule cancelled the edit itself
    for (const auto &f : m_fields)
        if (f->required() && !f->calculated() && f->value().isNull())
            throw ZuvError(QStringLiteral("O campo '%1' precisa ser preenchido.").arg(f->displayLabel()));
    Row &row = *currentRow();
    // What a refused write gives back: the record as typed, without what the
    // write itself set in it (a new key, values the transaction computed).
    const Row digitado = row;
    if (!updateTable().isEmpty() || mesmaTransacao || duringPost) {
        const bool inserindo = m_state == DataSetState::Insert;
        try {
            Sql::transacao(database(), [&] {
                if (!updateTable().isEmpty()) {
                    if (inserindo)
                        writeInsert(row);
                    else
                        writeUpdate(m_oldRow, row);
                }
                if (mesmaTransacao)
                    mesmaTransacao();
                if (duringPost)
                    duringPost(*this);
            });
        } catch (const Sql::RegistroAlterado &) {
            cancel();
            refreshAfterConflict();
            throw;
        } catch (...) {
            // Refused (a row held elsewhere, a lost connection, a rule): nothing was
            // written and what was typed stays pending, for the same command to
            // write once it can. Where writes carry rules no other road writes it
            // meanwhile (setPostOnlyByCommand).
            row = digitado;
            notifyAll();
            throw;
        }
    }
    calculate(row);
    if (onDemand())
        row.key = row.values[keyFieldIndex()].toLongLong();
    const Bookmark b = row.id;
    m_modified = false;
    setState(DataSetState::Browse);
    if (!m_indexFieldNames.isEmpty()) {
        sortView();
        for (int p = 0; p < int(m_view.size()); ++p)
            if (m_rows[m_view[p]].id == b)
                m_cur = p;
    }
    if (afterPost)
        afterPost(*this);
    notifyAll();
}

void DataSet::runRestoringOnFailure(const std::function<void()> &command)
{
    checkActive();
    const bool editando = isEditing();
    if (editando)
        updateRecord();   // what is still only typed belongs to the record kept
    const DataSetState estado = m_state;
    const std::optional<Row> antes = editando ? std::optional<Row>(*currentRow()) : std::nullopt;
    const Row lido = m_oldRow;
    const bool modificado = m_modified;
    try {
        command();
    } catch (...) {
        if (isEditing()) {
            const Row *atual = currentRow();
            if (!antes || m_state != estado || !atual || atual->id != antes->id) {
                cancel();
            } else {
                *currentRow() = *antes;
                m_oldRow = lido;
                m_modified = modificado;
                notifyAll();
            }
        }
        throw;
    }
}

// Takes the current record out of the rows and the view; the cursor stays at
// the same position, or on the new last record.
void DataSet::removeCurrentRow()
{
    const int idx = m_view[m_cur];
    m_view.erase(m_view.begin() + m_cur);
    m_rows.erase(m_rows.begin() + idx);
    for (int &v : m_view)
        if (v > idx)
            --v;
    if (m_cur >= int(m_view.size()))
        m_cur = int(m_view.size()) - 1;
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool wasInsert = m_state == DataSetState::Insert;
    if (wasInsert) {
        removeCurrentRow();
    } else {
        *currentRow() = m_oldRow;
    }
    m_modified = false;
    setState(DataSetState::Browse);
    if (afterCancel)
        afterCancel(*this);
    if (wasInsert && afterScroll)
        afterScroll(*this);
    notifyAll();
}

void DataSet::deleteRecord()
{
    deleteRecordWith(nullptr);
}

void DataSet::deleteRecordWith(const std::function<void()> &mesmaTransacao)
{
    checkActive();
    checkPendingDetails();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw ZuvError(QStringLiteral("Não há registro para excluir."));
    if (m_state == DataSetState::Edit) {
        *currentRow() = m_oldRow;
        m_modified = false;
        setState(DataSetState::Browse);
    }
    if (beforeDelete)
        beforeDelete(*this);
    if (beforeScroll)
        beforeScroll(*this);
    if (!updateTable().isEmpty() || mesmaTransacao || duringDelete) {
        try {
            Sql::transacao(database(), [&] {
                if (!updateTable().isEmpty())
                    writeDelete(*currentRow());
                if (mesmaTransacao)
                    mesmaTransacao();
                if (duringDelete)
                    duringDelete(*this);
            });
        } catch (const Sql::RegistroAlterado &) {
            refreshAfterConflict();
            throw;
        }
    }
    removeCurrentRow();
    m_eof = m_view.empty();
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
    notifyAll();
}

// --- writing -------------------------------------------------------------------

QString DataSet::whereForRow(const Row &row, QVariantList &params) const
{
    if (m_singleRow)
        return QString();
    QStringList keys = m_keyFields.isEmpty() ? m_primaryKey : m_keyFields;
    // A statement that does not read the primary key ("SELECT Categoria FROM catcaixa")
    // finds its row by the values it read, like a table without a key.
    if (m_keyFields.isEmpty() && std::any_of(keys.cbegin(), keys.cend(), [this](const QString &k) { return !findField(k); }))
        keys.clear();
    bool keyless = keys.isEmpty();
    if (keyless)
        for (const auto &f : m_fields)
            if (f->stored() && f->dataType() != FieldType::Memo && f->dataType() != FieldType::Blob)
                keys << f->fieldName();
    QStringList parts;
    for (const QString &k : std::as_const(keys)) {
        const Field *f = fieldByName(k);
        const QVariant &v = row.values[f->index()];
        if (v.isNull()) {
            parts << f->fieldName() + QStringLiteral(" IS NULL");
        } else {
            parts << f->fieldName() + QStringLiteral(" = ?");
            params << v;
        }
    }
    if (!keyless)
        for (const QString &c : m_concurrencyFields) {
            // A statement that does not read the column does not check it.
            const Field *f = findField(c);
            if (!f)
                continue;
            const QVariant &v = row.values[f->index()];
            if (!v.isNull()) {
                parts << f->fieldName() + QStringLiteral(" = ?");
                params << v;
            } else if (f->dataType() == FieldType::String) {
                // Empty text is read as null.
                parts << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(f->fieldName());
            } else {
                parts << f->fieldName() + QStringLiteral(" IS NULL");
            }
        }
    const QString where = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    if (!keyless)
        return where;
    // One row only, when several hold the same values.
    if (isSqlite(database()))
        return QStringLiteral(" WHERE rowid IN (SELECT rowid FROM %1%2 LIMIT 1)").arg(updateTable(), where);
    return where + QStringLiteral(" ROWS 1");
}

void DataSet::writeInsert(Row &row)
{
    QStringList cols, marks;
    QVariantList params;
    Field *key = m_primaryKey.size() == 1 ? findField(m_primaryKey.first()) : nullptr;
    for (const auto &f : m_fields) {
        if (!f->stored())
            continue;
        const QVariant &v = row.values[f->index()];
        // Every other column is named, empty ones too, so the statement's text is
        // the same for every insert into the table and is prepared once. Columns
        // with a default, and the key a trigger gives, are left to the server.
        if (v.isNull() && (f.get() == key || m_columns.value(f->fieldName().toUpper()).hasDefault))
            continue;
        cols << f->fieldName();
        marks << QStringLiteral("?");
        params << v;
    }
    // A key left empty is given by the table's trigger: read it back.
    QString returning;
    if (key && row.values[key->index()].isNull())
        returning = QStringLiteral(" RETURNING ") + key->fieldName();
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(updateTable(), cols.join(','), marks.join(','));
    if (cols.isEmpty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(updateTable());
    sql += returning;
    if (returning.isEmpty()) {
        Sql::exec(database(), sql, params);
    } else {
        const QVariant v = Sql::scalar(database(), sql, params);
        row.values[key->index()] = key->normalise(v);
    }
}

void DataSet::writeUpdate(const Row &before, Row &after)
{
    QStringList sets;
    QVariantList params;
    for (const auto &f : m_fields) {
        if (!f->stored())
            continue;
        const QVariant &o = before.values[f->index()];
        const QVariant &n = after.values[f->index()];
        if (o == n && o.isNull() == n.isNull())
            continue;
        sets << f->fieldName() + QStringLiteral(" = ?");
        params << n;
    }
    if (sets.isEmpty())
        return;
    const QString sql = QStringLiteral("UPDATE %1 SET %2").arg(updateTable(), sets.join(QStringLiteral(", ")))
                        + whereForRow(before, params);
    if (Sql::exec(database(), sql, params) == 0)
        throw Sql::RegistroAlterado(sql);
}

void DataSet::writeDelete(const Row &row)
{
    QVariantList params;
    const QString sql = QStringLiteral("DELETE FROM %1").arg(updateTable()) + whereForRow(row, params);
    // A row already removed elsewhere is not deleted twice (nor its stock given back twice).
    if (Sql::exec(database(), sql, params) == 0)
        throw Sql::RegistroAlterado(sql);
}

// The rows as they are now, for the window to show; the refusal is what the user
// is told, so a failure to read them again does not replace it.
void DataSet::refreshAfterConflict()
{
    try {
        if (active())
            refresh();
    } catch (const ZuvError &) {
    }
}

// --- notifications -----------------------------------------------------------

void DataSet::setState(DataSetState s)
{
    if (s == m_state)
        return;
    m_state = s;
    if (m_disableCount == 0)
        emit stateChanged();
    else
        m_pendingNotify = true;
}

void DataSet::notifyRecord(Field *field)
{
    if (m_disableCount == 0)
        emit recordChanged(field);
    else
        m_pendingNotify = true;
}

void DataSet::notifyScroll()
{
    if (m_disableCount == 0)
        emit scrolled();
    else
        m_pendingNotify = true;
}

void DataSet::notifyAll()
{
    if (m_disableCount == 0) {
        emit dataSetChanged();
        emit scrolled();
    } else {
        m_pendingNotify = true;
    }
}

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        emit stateChanged();
        notifyAll();
    }
}

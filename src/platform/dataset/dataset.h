#pragma once
#include "platform/dataset/field.h"
#include "ground/sql.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class DataSource;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

// A list read on demand (DataSet::setOnDemand), given in parts so the keys, the
// pages of rows, a locate and the sums each get their own statement.
struct OnDemandQuery
{
    QString columns;   // select list of the rows: "p.IDPEDIDO, p.DATAPEDIDO, c.NOME"
    QString from;      // tables and joins of the rows: "pedidos p LEFT JOIN cadastro c ON ..."
    QString where;     // the list's condition without WHERE, ":NAME" parameters; may be empty
    QString orderBy;   // without ORDER BY
    QString key;       // the rows' integer key, one of the columns: "p.IDPEDIDO"
    QString keyFrom;   // tables the keys and sums are read from when the join of the rows
                       // is not needed for the condition and the order; empty: `from`
    QVariantMap params;   // values of the ":NAME" parameters
    QStringList totals;   // aggregates of the whole list read with its count ("SUM(p.VALORTOTAL)")
    // The count and the totals are read after the first rows (countRows()), so a
    // long list shows its first rows without waiting for a pass over every row.
    // Keys the engine sorts (no index gives the order) are all read before the
    // first comes: such a list is counted with its keys (countWithKeys set).
    bool countLater = false;
    // The list is sorted whatever is asked (no index gives its order): the count
    // and the totals come with the keys, each aggregate call of a total ("SUM(x)")
    // read as a window over the whole list, so they are the keys' own and cost
    // no second pass.
    bool countWithKeys = false;

    // The whole list as one statement (reports, comparisons).
    QString statement() const;
    // The same with "?" for the parameters, their values in `values`.
    QString statement(QVariantList &values) const;
};

// A set of records read from one SQL statement (or one table) and kept in memory,
// with a current record, edit states, the classic events in the classic order,
// master-detail re-query and write-back of the changed columns of one table.
//
// Rules hook in through the event members. A rule refuses an operation by throwing
// OperationAborted (after telling the user): the data set is then left as it was.
class DataSet : public QObject
{
    Q_OBJECT
public:
    using Event = std::function<void(DataSet &)>;
    using Bookmark = quint64;

    explicit DataSet(const QString &name, QObject *parent = nullptr);
    ~DataSet() override;

    // --- definition --------------------------------------------------------
    void setConnectionName(const QString &name) { m_connectionName = name; }
    const QString &connectionName() const { return m_connectionName; }
    QSqlDatabase database() const;

    // A query: its SQL, with ":NAME" parameters. Changing it closes the data set.
    void setSQL(const QString &sql);
    void setSQL(const QStringList &lines) { setSQL(lines.join(QLatin1Char('\n'))); }
    const QString &sql() const { return m_sql; }
    // A table: "SELECT * FROM <table>".
    void setTableName(const QString &table);
    // Lists of any length: open() counts the rows (with the totals asked for) and
    // reads the first keys, in the list's order; the other keys come from the same
    // cursor as rows further down are needed, and the other columns a page of rows
    // at a time, by key, when a row is first needed (the rows a grid shows, a walk).
    // Pages read long ago are dropped, so what is kept stays small however long the
    // list. Every row stays reachable: the count, moves, bookmarks, exports and
    // reports see them all, a locate asks the server. The keys' cursor lives only
    // until its last key is read or the set closes, in a read-only read-committed
    // transaction (one that holds back nothing at other workstations). Client-side
    // order and filter do not apply. Replaces the SQL; setSQL ends it.
    void setOnDemand(const OnDemandQuery &query);
    bool onDemand() const { return !m_demand.key.isEmpty(); }
    const OnDemandQuery &onDemandQuery() const { return m_demand; }
    // A total of OnDemandQuery::totals, as read with the count; invalid when none
    // or while the count is pending.
    QVariant total(int index) const { return m_totals.value(index); }
    // Read with countLater: the count and the totals are still to be read, and
    // recordCount() gives only the rows whose keys were read so far. Moving past
    // them (next at the end, last, a locate, a bookmark, an insert) reads them first.
    bool countPending() const { return m_countPending; }
    // Reads the count and the totals now when they are pending; the rows counted
    // join the list (dataSetChanged) and counted() is emitted.
    void countRows() const;
    const QString &tableName() const { return m_tableName; }
    // The table posts are written to; by default the first table after FROM.
    void setUpdateTable(const QString &table) { m_updateTable = table.toUpper(); m_metaLoaded = false; }
    QString updateTable() const;
    // Key columns of the update table; by default its primary key.
    void setKeyFields(const QStringList &keys) { m_keyFields = keys; }
    // Columns an update or delete also matches on, with the values this data set
    // read: when another workstation changed one of them meanwhile the write finds
    // no row and is refused (an item's stock follows its quantity and product).
    void setConcurrencyFields(const QStringList &fields) { m_concurrencyFields = fields; }
    // A table of one row (the settings row): posts change that row whatever else
    // changed in it meanwhile.
    void setSingleRowTable(bool on) { m_singleRow = on; }
    // Writes of this data set carry rules (an item with its stock, an instalment
    // with its checks): a pending edit is written only by its own command. A move,
    // a refresh, an insert, or a move of its master while it is pending is refused
    // and the user is asked to confirm or cancel; a close drops it.
    void setPostOnlyByCommand(bool on) { m_postOnlyByCommand = on; }
    bool postOnlyByCommand() const { return m_postOnlyByCommand; }
    // What the user is told when such a move is refused, while `owner` lives
    // (a window whose own controls write or drop the edit names them): `tell`
    // tells, or stays silent where the user was just told, and answers true;
    // false leaves it to the default, "Confirme ou cancele as alterações!". The
    // move stops either way.
    void setPendingRefusal(QObject *owner, std::function<bool()> tell);
    // The program is ending: a pending edit met on the way (a move, a change of
    // master, a close) is dropped, never written.
    static void setDiscardPending(bool on);
    static bool discardPending();

    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    // Detail of a master: the parameters named like the master's fields take their values,
    // and new records get the master's values in the link columns.
    void setMasterSource(DataSource *master, const QStringList &masterFields, const QStringList &detailFields = {});
    DataSource *masterSource() const;

    // A field that exists only here, filled by OnCalcFields. An editable one takes
    // typing too: the data set's rules carry what is typed into stored columns.
    Field *addCalculatedField(const QString &name, FieldType type, int size = 0, bool editable = false);

    // Settings kept for fields that exist only once the data set is open.
    void setFieldRequired(const QString &name, bool required);
    void setFieldDisplayFormat(const QString &name, const QString &format);
    void setFieldDisplayLabel(const QString &name, const QString &label);
    // How a number typed for the field is read (amount, signed amount, quantity).
    void setFieldRegraNumero(const QString &name, const RegraNumero &regra);

    // Client-side order, e.g. "DATAVENCTO" or "NUMERO;TITULO" (ascending).
    void setIndexFieldNames(const QString &fields);
    const QString &indexFieldNames() const { return m_indexFieldNames; }

    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // --- state -------------------------------------------------------------
    DataSetState state() const { return m_state; }
    bool active() const { return m_state != DataSetState::Inactive; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    bool modified() const { return m_modified; }

    void open();
    void close();
    void setActive(bool on) { on ? open() : close(); }
    // Reads the rows again, keeping the current record where it still exists.
    void refresh();

    // --- navigation --------------------------------------------------------
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    int recNo() const { return m_cur + 1; }   // 1-based; 0 when empty
    void setRecNo(int recNo);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    bool locate(const QString &fieldNames, const QVariant &values, int options = 0);
    Bookmark bookmark() const;
    Bookmark bookmarkAt(int row) const;   // of any visible row (0-based); 0 when none
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b);

    // --- editing -----------------------------------------------------------
    void insert();
    void append();
    void edit();
    void post();
    // Posts with `mesmaTransacao` run right after the row is written, in the same
    // database transaction: both happen or neither (an item and its stock). It may
    // run more than once (the transaction is re-run on an update conflict). When
    // the write is refused (a lock held elsewhere, a lost connection, a rule) the
    // record stays pending as it was typed, without what the transaction set in
    // it, so that the same command can write it again; a data set whose writes
    // carry rules keeps every other road from writing it (setPostOnlyByCommand).
    // An update or delete that finds its row no longer as read (Sql::RegistroAlterado)
    // cancels the edit and reads the rows again before the error goes on.
    void postWith(const std::function<void()> &mesmaTransacao);
    // Runs `command`, which changes and writes the current record itself (an
    // edit it starts, fields it sets before its post). When it fails, the record
    // is given back as it was: what was typed stays pending, what the command set
    // goes, and an edit the command started is cancelled.
    void runRestoringOnFailure(const std::function<void()> &command);
    void cancel();
    void deleteRecord();
    void deleteRecordWith(const std::function<void()> &mesmaTransacao);
    // Posts a pending edit (done by every move and by re-queries); see
    // setPostOnlyByCommand and setDiscardPending for the edits it does not post.
    void checkBrowseMode();
    // Values the database now holds for the current record, written there by
    // another statement of this workstation: the record and what it was read as
    // both take them, so neither a cancel nor the next update's check goes back
    // on them. Other pending changes stay pending.
    void adoptStoredValues(const QVariantMap &values);

    // --- fields ------------------------------------------------------------
    const std::vector<std::unique_ptr<Field>> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    Field *findField(const QString &name) const;
    Field *fieldByName(const QString &name) const;   // throws ZuvError when missing
    QVariant fieldValue(const QString &name) const { return fieldByName(name)->value(); }
    // Value of a field on any visible row, without moving (grids).
    QVariant valueAt(int row, int fieldIndex) const;
    // Field::displayText() as it reads on any visible row, without moving (grids).
    QString displayTextAt(int row, int fieldIndex) const;

    // Bound controls write what is still only typed into them when the record is
    // about to be posted (start of post() and of checkBrowseMode()). Handlers run
    // in the order added and may throw to stop the post; those of a destroyed
    // owner are dropped.
    void addUpdateRecordHandler(QObject *owner, std::function<void()> handler);
    void removeUpdateRecordHandlers(QObject *owner);
    // Runs them now: what is typed lands in the record before a command checks
    // it (throws what a control throws, such as a refused value).
    void updateRecord();

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- events, in the classic order ---------------------------------------
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, onNewRecord, afterInsert;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    // Inside the post's transaction, after the row is written: writes that must
    // stand or fall with it; it may set fields of the record (values the database
    // computed), and may run more than once (the transaction re-run).
    Event duringPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    // Inside the delete's transaction, after the row is gone: writes that must
    // stand or fall with it (an audit record).
    Event duringDelete;
    Event beforeScroll, afterScroll;
    Event onCalcFields;
    std::function<bool(DataSet &)> onFilterRecord;

signals:
    void stateChanged();
    // The whole set changed (open, close, refresh, post, delete, sort, filter).
    void dataSetChanged();
    // A value of the current record changed; field is null when the whole record did.
    void recordChanged(Field *field);
    // The current record moved.
    void scrolled();
    // The count and totals of a list read with countLater have been read.
    void counted();

private:
    friend class Field;
    static constexpr qint64 kNoKey = std::numeric_limits<qint64>::min();
    struct Row {
        Bookmark id = 0;
        qint64 key = kNoKey;         // read on demand: the row's key, once read
        QVector<QVariant> values;    // read on demand: empty until the row's page is read
    };

    void loadMetadata();
    void buildFields(const QList<Sql::Coluna> &record);
    void readRows();
    void readKeys();
    void adoptValues(QVector<QVariant> &values) const;
    // Read on demand: the values of the row at a view position, with its page.
    void ensureLoaded(int pos) const;
    void loadPage(const std::vector<int> &rowIndexes, bool describe);
    void forgetOldPages();
    void readKeysThrough(Bookmark id);
    void readKeysFromCursor(Bookmark id);
    void readKeysAgain();
    Row *rowById(Bookmark id);
    int firstPositionOf(const std::function<bool(qint64)> &matches);
    std::optional<int> locateOnServer(const QList<Field *> &fields, const QVariantList &wanted, int options);
    int keyFieldIndex() const;
    QString demandSql(const QString &select, const QString &from, const QString &condition, bool listCondition = true) const;
    void calculate(Row &row);
    void rebuildView(Bookmark keep);
    void sortView();
    bool accepted(Row &row);
    void moveTo(int pos);
    void setState(DataSetState s);
    void requireBrowse(const char *operation) const;
    void checkActive() const;
    void checkPendingDetails();
    [[noreturn]] void refusePending();
    void masterChanged();
    void applyMasterParams();
    bool masterHasRecord() const;
    QVariantList masterValues() const;
    QVariant currentValue(int index) const;
    QVariant currentOldValue(int index) const;
    void setCurrentValue(Field *field, const QVariant &value);
    void removeCurrentRow();
    Row *currentRow();
    const Row *currentRow() const;
    void writeInsert(Row &row);
    void writeUpdate(const Row &before, Row &after);
    void writeDelete(const Row &row);
    void refreshAfterConflict();
    QString whereForRow(const Row &row, QVariantList &params) const;
    void notifyRecord(Field *field);
    void notifyScroll();
    void notifyAll();

    QString m_connectionName;
    QString m_sql;
    QString m_tableName;
    QString m_updateTable;
    QStringList m_keyFields;
    QStringList m_primaryKey;
    QStringList m_concurrencyFields;
    bool m_singleRow = false;
    bool m_postOnlyByCommand = false;
    std::pair<QPointer<QObject>, std::function<bool()>> m_pendingRefusal;
    bool m_metaLoaded = false;
    struct ColumnInfo { FieldType type = FieldType::String; int size = 0; bool notNull = false; bool hasDefault = false; };
    QHash<QString, ColumnInfo> m_columns;       // of the update table, by upper-case name
    QHash<QString, QVariant> m_params;          // by upper-case name
    struct FieldSetting { int required = -1; QString displayFormat; QString displayLabel; std::optional<RegraNumero> regra; };
    QHash<QString, FieldSetting> m_fieldSettings;   // by upper-case name
    void applySetting(Field *f) const;

    QPointer<DataSource> m_master;   // a master destroyed first reads as none
    QStringList m_masterFields, m_detailFields;
    QVariantList m_lastMasterValues;
    bool m_masterValuesKnown = false;

    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, Field *> m_fieldIndex;       // by upper-case name
    QList<QPair<QString, FieldType>> m_calcDefs;
    QHash<QString, int> m_calcSizes;
    QSet<QString> m_calcEditable;               // by upper-case name

    OnDemandQuery m_demand;
    std::unique_ptr<Sql::Cursor> m_keyCursor;   // read on demand: the keys not read yet
    Bookmark m_nextKeyRow = 0, m_lastKeyRow = 0; // the rows counted, by bookmark, that get the next keys
    // The keys' statement, to open the cursor again past the keys read when its
    // connection was lost; m_firstKeyRow is the bookmark of the first row counted.
    QString m_keySql;
    QVariantList m_keyParams;
    Bookmark m_firstKeyRow = 0;
    QVariantList m_totals;
    bool m_countPending = false;
    void readFirstKeys(const QString &keySql, const QVariantList &params);
    void dropKeylessRows();
    std::deque<Bookmark> m_loaded;              // read on demand: rows holding values, oldest first
    std::vector<Row> m_rows;                    // every row read, in server order (and bookmark order)
    std::vector<int> m_view;                    // visible rows, in display order
    int m_cur = -1;                             // position in m_view
    bool m_eof = true, m_bof = true;
    Bookmark m_nextId = 1;

    DataSetState m_state = DataSetState::Inactive;
    Row m_oldRow;                               // the current record before the edit
    bool m_modified = false;
    Row *m_calcRow = nullptr;

    QString m_indexFieldNames;
    bool m_filtered = false;
    int m_disableCount = 0;
    bool m_pendingNotify = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_updateHandlers;
};

#pragma once
#include "platform/dataset/datasource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

// One column of a grid: a field of the data source.
struct DbGridColumn
{
    DbGridColumn() = default;
    DbGridColumn(const QString &field, const QString &columnTitle = {}, int columnWidth = 0)
        : fieldName(field), title(columnTitle), width(columnWidth) {}
    // Drawn as a check box: DbGridColumn("FRENTE", "F", 19).asCheckBox().
    DbGridColumn &asCheckBox() { checkBox = true; return *this; }
    // Takes the width the other columns leave free (never less than its own).
    DbGridColumn &filling() { fill = true; return *this; }
    // In sight with the columns before it: a filling column before it takes
    // only the width these leave, down to a few characters (its text then ends
    // in "…"), and they give up what they were given beyond what their titles
    // and values need before it is cut; the columns after the last such column
    // are reached by scrolling.
    DbGridColumn &keptInSight() { inSight = true; return *this; }

    QString fieldName;
    QString title;              // empty: the field's display label
    int width = 0;              // pixels, the least it takes (wider when its title
                                // or values need it); 0: as wide as they need
    bool userWidth = false;     // width is the user's own (dragged): kept exactly
    bool checkBox = false;      // a yes/no field ("True" or a boolean) drawn as a check box
    bool fill = false;          // see filling()
    bool inSight = false;       // see keptInSight()
    Qt::Alignment alignment = {};   // none: numbers right, the rest left
    bool visible = true;
};

// Colours and font of one cell, filled in by a grid's cell styler.
struct DbCellStyle
{
    QColor background;          // invalid: the view's own
    QColor foreground;
    bool bold = false;
    bool italic = false;
    std::optional<QFont> font;  // replaces the view's font (bold/italic still apply)
};

// Decides the style of the cell at a row (as the data set counts them from 0)
// and a column of the model. Read the row's values with DbGridModel::valueAt.
using DbCellStyler = std::function<void(int row, int column, DbCellStyle &style)>;

// A table model over a data source: one row per visible record, in the data
// set's order; one column per chosen field (or per visible field when none are
// chosen). Texts are the fields' display texts. Follows the data set: a reset
// when rows come or go, dataChanged otherwise.
class DbGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DbGridModel(QObject *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    DataSet *dataSet() const;

    // Empty: every visible field, titled by its display label.
    void setColumns(const QList<DbGridColumn> &columns);
    // The columns as shown (resolved against the open data set).
    DbGridColumn column(int column) const;
    int fieldIndex(int column) const;   // -1 when the field is missing
    // Kept for the next time the columns are resolved; `user` marks a width the
    // user chose (kept exactly).
    void setColumnWidth(int column, int width, bool user = false);

    void setCellStyler(DbCellStyler styler);
    // Editable cells write the field (moving to the row and starting an edit).
    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }

    // The data set's current row; -1 when it has none.
    int currentRow() const;
    // Moves the data set to a row. False (after telling the user) when refused,
    // e.g. when posting the record being left fails.
    bool moveToRow(int row);
    // A field's value on any row (for stylers).
    QVariant valueAt(int row, const QString &fieldName) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);
    // The set of columns changed: views apply widths and hidden columns again.
    void columnsReset();

private:
    struct Column {
        DbGridColumn def;
        int fieldIndex = -1;
        FieldType type = FieldType::String;
    };

    void rebuild();
    void resolveColumns(std::vector<Column> &out) const;
    void dataSetChanged();
    void recordChanged(Field *field);
    Field *fieldAt(int column) const;
    bool checked(int row, const Column &c) const;
    DbCellStyle styleOf(int row, int column) const;
    QVariant cellData(const QModelIndex &index, int role) const;

    QPointer<DataSource> m_source;
    QList<DbGridColumn> m_chosen;
    QHash<QString, DbGridColumn> m_autoDefs;   // titles and widths set on automatic columns, by field
    std::vector<Column> m_columns;
    int m_rows = 0;
    DbCellStyler m_styler;
    bool m_readOnly = true;
};

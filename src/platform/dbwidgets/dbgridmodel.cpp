/*
 * Holds the grid's table model over a data source. The columns are resolved against the data set:
 * the chosen list, or else every visible field with its remembered title and width. The row count
 * is the data set's record count. Data source signals drive the model: dataSetChanged resets only
 * when the row count or the column-to-field mapping changed and otherwise repaints, recordChanged
 * repaints the current row, and scrolling reports the new current row. Cells are read from the
 * data set by row and field index. An edit first moves the data set to the row, then starts an
 * edit if allowed, then writes the field, all inside FieldDataLink::guarded.
 */
#include "platform/dbwidgets/dbgridmodel.h"
#include "ground/zuverror.h"
#include "platform/dbwidgets/fielddatalink.h"

namespace {

// Types aligned right when a column sets no alignment of its own.
bool numeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float || t == FieldType::Currency;
}

} // namespace

DbGridModel::DbGridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void DbGridModel::setDataSource(DataSource *source)
{
    // The same source again returns early, so the view keeps its state and no reset happens.
    if (source == m_source)
        return;
    // Drops every connection from the old source to this model, so its signals no longer reach it.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &DataSource::dataSetChanged, this, &DbGridModel::dataSetChanged);
        connect(source, &DataSource::recordChanged, this, &DbGridModel::recordChanged);
        // Scrolling changes no values, so only the new current row is reported, computed from
        // recNo.
        connect(source, &DataSource::scrolled, this, [this] { emit currentRowChanged(currentRow()); });
        // Rebuilt later: the view may be going with the same window (data()
        // answers nothing meanwhile).
        connect(source, &QObject::destroyed, this, &DbGridModel::rebuild, Qt::QueuedConnection);
    }
    // Also runs when the source is null. The columns then resolve to the chosen list with no field
    // indexes (or to none), and the row count is 0.
    rebuild();
}

DataSet *DbGridModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DbGridModel::setColumns(const QList<DbGridColumn> &columns)
{
    // The list is kept as given; rebuild resolves it against the open data set.
    m_chosen = columns;
    rebuild();
}

DbGridColumn DbGridModel::column(int column) const
{
    // An out-of-range column yields a default column with an empty field name.
    return column >= 0 && column < int(m_columns.size()) ? m_columns[column].def : DbGridColumn();
}

int DbGridModel::fieldIndex(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[column].fieldIndex : -1;
}

void DbGridModel::setColumnWidth(int column, int width, bool user)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    m_columns[column].def.width = width;
    m_columns[column].def.userWidth = user;
    // resolveColumns pushes one column per chosen entry, so the chosen list shares positions with
    // the resolved columns. Automatic columns are remembered by field instead.
    if (!m_chosen.isEmpty()) {
        m_chosen[column].width = width;
        m_chosen[column].userWidth = user;
    } else {
        // Keyed by the upper-cased field name, matching the lookup in resolveColumns.
        m_autoDefs[m_columns[column].def.fieldName.toUpper()] = m_columns[column].def;
    }
}

void DbGridModel::setCellStyler(DbCellStyler styler)
{
    m_styler = std::move(styler);
    // Repaints every cell so the new styler applies. An empty model emits nothing, since index(0,
    // 0) would be invalid.
    if (m_rows > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

void DbGridModel::resolveColumns(std::vector<Column> &out) const
{
    out.clear();
    DataSet *ds = dataSet();
    const bool open = ds && ds->active();
    // With no chosen columns there is one column per visible field of the open data set, in field
    // order. A closed data set gives no columns.
    if (m_chosen.isEmpty()) {
        if (!open)
            return;
        for (const auto &f : ds->fields()) {
            if (!f->visible())
                continue;
            Column c;
            // value() returns a default DbGridColumn when nothing is remembered, so a new field
            // starts at width 0 (as wide as it needs).
            c.def = m_autoDefs.value(f->fieldName().toUpper());
            c.def.fieldName = f->fieldName();
            c.fieldIndex = f->index();
            c.type = f->dataType();
            out.push_back(c);
        }
        return;
    }
    // Chosen columns stay even when the data set is closed or lacks the field. Their fieldIndex
    // stays -1, and cellData shows nothing for them.
    for (const DbGridColumn &def : m_chosen) {
        Column c;
        c.def = def;
        if (const Field *f = open ? ds->findField(def.fieldName) : nullptr) {
            c.fieldIndex = f->index();
            c.type = f->dataType();
        }
        out.push_back(c);
    }
}

void DbGridModel::rebuild()
{
    // A full reset makes views drop their selection and current index, which is why dataSetChanged
    // avoids it when it can.
    beginResetModel();
    resolveColumns(m_columns);
    DataSet *ds = dataSet();
    m_rows = ds && ds->active() ? ds->recordCount() : 0;
    endResetModel();
    emit columnsReset();
    emit currentRowChanged(currentRow());
}

void DbGridModel::dataSetChanged()
{
    std::vector<Column> cols;
    resolveColumns(cols);
    DataSet *ds = dataSet();
    const int rows = ds && ds->active() ? ds->recordCount() : 0;
    // Same shape means the same row count and, column by column, the same field index and name. A
    // post that changed values in 10 rows and 3 columns only repaints. An appended record (11
    // rows) resets.
    bool same = rows == m_rows && cols.size() == m_columns.size();
    for (size_t i = 0; same && i < cols.size(); ++i)
        same = cols[i].fieldIndex == m_columns[i].fieldIndex && cols[i].def.fieldName == m_columns[i].def.fieldName;
    if (!same) {
        rebuild();
        return;
    }
    // Same shape (a post, a refresh that kept the rows): repaint, keep the view's state.
    if (m_rows > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
    // Reported even when nothing was reset, so views follow the current record when the shape
    // stayed the same.
    emit currentRowChanged(currentRow());
}

void DbGridModel::recordChanged(Field *)
{
    // A field change touches only the current record, so only its row is repainted. A current row
    // outside the model's rows is skipped.
    const int row = currentRow();
    if (row >= 0 && row < m_rows && !m_columns.empty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

int DbGridModel::currentRow() const
{
    DataSet *ds = dataSet();
    // Inactive or empty data sets have no current row. recNo counts from 1, so record 1 is row 0.
    if (!ds || !ds->active() || ds->isEmpty())
        return -1;
    return ds->recNo() - 1;
}

bool DbGridModel::moveToRow(int row)
{
    DataSet *ds = dataSet();
    if (!ds || !ds->active() || row < 0 || row >= ds->recordCount())
        return false;
    // Already on the row: nothing is posted or moved.
    if (row == currentRow())
        return true;
    // Leaving the record may post it or drop it (a new record left untouched), which
    // can shift the rows: the target is found again by its bookmark.
    const DataSet::Bookmark target = ds->bookmarkAt(row);
    // Success needs guarded to succeed and the data set to end on the target bookmark. A target
    // dropped while leaving the record therefore counts as refused.
    return FieldDataLink::guarded([&] {
               ds->checkBrowseMode();
               if (ds->bookmarkValid(target))
                   ds->gotoBookmark(target);
           })
           && ds->bookmark() == target;
}

QVariant DbGridModel::valueAt(int row, const QString &fieldName) const
{
    DataSet *ds = dataSet();
    const Field *f = ds ? ds->findField(fieldName) : nullptr;
    // Reads by row through the data set rather than the current record, so stylers can look at any
    // row. An unknown field name gives a null value.
    return f ? ds->valueAt(row, f->index()) : QVariant();
}

Field *DbGridModel::fieldAt(int column) const
{
    DataSet *ds = dataSet();
    const int idx = fieldIndex(column);
    // A missing field (-1) or an index past the data set's fields gives null.
    if (!ds || idx < 0 || idx >= ds->fieldCount())
        return nullptr;
    return ds->fields()[idx].get();
}

bool DbGridModel::checked(int row, const Column &c) const
{
    const QVariant v = dataSet()->valueAt(row, c.fieldIndex);
    if (v.isNull())
        return false;
    // A non-boolean field counts as checked only for the exact, case-sensitive text "True"; null
    // is unchecked.
    return c.type == FieldType::Boolean ? v.toBool() : v.toString() == QLatin1String("True");
}

DbCellStyle DbGridModel::styleOf(int row, int column) const
{
    DbCellStyle style;
    // Called only when m_styler is set. The style starts default, so any member the styler leaves
    // untouched means the view's own.
    m_styler(row, column, style);
    return style;
}

int DbGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: child indexes have no rows.
    return parent.isValid() ? 0 : m_rows;
}

int DbGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DbGridModel::data(const QModelIndex &index, int role) const
{
    // A list read on demand reads a page while painting: a failure (the server
    // gone) leaves the cell empty, as no exception may leave a paint.
    try {
        return cellData(index, role);
    } catch (const ZuvError &) {
        return QVariant();
    }
}

QVariant DbGridModel::cellData(const QModelIndex &index, int role) const
{
    const int row = index.row(), col = index.column();
    // Rows or columns past the model's counts give nothing.
    if (!index.isValid() || row >= m_rows || col >= int(m_columns.size()))
        return QVariant();
    const Column &c = m_columns[col];
    DataSet *ds = dataSet();
    if (!ds || c.fieldIndex < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // Check-box columns show no text, only the check state.
        return c.def.checkBox ? QVariant() : QVariant(ds->displayTextAt(row, c.fieldIndex));
    case Qt::EditRole:
        // The current record's cell edits the field's plain text instead of its display text.
        // Other rows fall back to the display text.
        if (row == currentRow())
            if (const Field *f = fieldAt(col))
                return f->asString();   // plain text to type over
        return ds->displayTextAt(row, c.fieldIndex);
    case Qt::CheckStateRole:
        return c.def.checkBox ? QVariant(checked(row, c) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = c.def.alignment;
        if (!a)
            a = c.def.checkBox ? Qt::AlignCenter : (numeric(c.type) ? Qt::AlignRight : Qt::AlignLeft);
        // Vertical centring is added unless the column gave a vertical flag.
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignVCenter;
        return QVariant::fromValue(a);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!m_styler)
            return QVariant();
        // The styler runs once for each of these roles a view asks about.
        const DbCellStyle s = styleOf(row, col);
        if (role == Qt::BackgroundRole)
            return s.background.isValid() ? QVariant(s.background) : QVariant();
        if (role == Qt::ForegroundRole)
            return s.foreground.isValid() ? QVariant(s.foreground) : QVariant();
        // With no font settings, the view's font is used unchanged.
        if (!s.font && !s.bold && !s.italic)
            return QVariant();
        QFont f = s.font ? *s.font : QFont();
        // Only what was asked for is set, so the rest comes from the view's font.
        if (s.bold)
            f.setBold(true);
        if (s.italic)
            f.setItalic(true);
        return f;
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags DbGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A cell is editable only when the model is not read-only, the column is not a check box, and
    // its field exists and is editable.
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_readOnly && !m_columns[index.column()].def.checkBox)
        if (const Field *f = fieldAt(index.column()))
            if (f->editable())
                fl |= Qt::ItemIsEditable;
    return fl;
}

bool DbGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags are checked here as well, since setData can be called without going through a
    // view.
    if (role != Qt::EditRole || m_readOnly || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The data set moves to the cell's record first. A refused move (the record being left failed
    // to post) writes nothing.
    if (!moveToRow(index.row()))
        return false;
    DataSet *ds = dataSet();
    Field *f = fieldAt(index.column());
    if (!f)
        return false;
    return FieldDataLink::guarded([&] {
        // When not editing yet, autoEdit decides whether the data source may start an edit.
        // Throwing OperationAborted ends the lambda before the value is written.
        if (!ds->isEditing()) {
            if (!FieldDataLink::autoEdit(m_source))
                throw OperationAborted();
            ds->edit();
        }
        f->setValue(value);
    });
}

QVariant DbGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and unknown sections use the base class's numbering.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const Column &c = m_columns[section];
    // The title comes from the column's own title, then the field's display label, then the bare
    // field name when the field is missing.
    if (!c.def.title.isEmpty())
        return c.def.title;
    if (const Field *f = fieldAt(section))
        return f->displayLabel();
    return c.def.fieldName;
}

bool DbGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size())
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    Column &c = m_columns[section];
    c.def.title = value.toString();
    // Kept for the next time the columns are resolved (the data set reopens).
    if (!m_chosen.isEmpty())
        m_chosen[section].title = c.def.title;
    else
        m_autoDefs[c.def.fieldName.toUpper()] = c.def;
    // Views repaint just this header section.
    emit headerDataChanged(orientation, section, section);
    return true;
}

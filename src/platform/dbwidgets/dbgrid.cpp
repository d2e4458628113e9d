#include "platform/dbwidgets/dbgrid.h"

#include <QApplication>
#include <algorithm>
#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Characters a fitted column may take before its values are clipped; the
// filling column, the one the grid is read by, may take more.
const int kCaracteresColuna = 40;
const int kCaracteresPreenchida = 60;
// The least a filling column keeps when it gives way to columns kept in sight.
const int kCaracteresCedendo = 12;

// Check boxes in the middle of their cells, over the cell's usual background.
class CheckCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QStyleOptionViewItem check(opt);
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget);
        check.rect = QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
        check.state = (opt.state & ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange))
                      | (state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }
};

} // namespace

DbGrid::DbGrid(QWidget *parent) : QTableView(parent), m_model(new DbGridModel(this)), m_fitTimer(new QTimer(this))
{
    setModel(m_model);
    setItemDelegate(new CheckCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed row heights keep large sets cheap: no per-row measuring.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Column widths come from a sample of rows: the view reads the number from
    // the header along the columns.
    horizontalHeader()->setResizeContentsPrecision(kLinhasMedidas);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->viewport()->installEventFilter(this);

    // Changed values fit the columns again, once for a burst of changes.
    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(0);
    connect(m_fitTimer, &QTimer::timeout, this, &DbGrid::fitColumns);
    // Connected after setModel, so these run after the view has taken the new shape.
    connect(m_model, &DbGridModel::columnsReset, this, &DbGrid::applyColumns);
    connect(m_model, &QAbstractItemModel::dataChanged, m_fitTimer, qOverload<>(&QTimer::start));
    connect(m_model, &DbGridModel::currentRowChanged, this, &DbGrid::followDataSet);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DbGrid::widthSet);
}

DbGrid::DbGrid(DataSource *source, const QList<DbGridColumn> &columns, QWidget *parent) : DbGrid(parent)
{
    m_model->setColumns(columns);
    setDataSource(source);
}

void DbGrid::setDataSource(DataSource *source)
{
    if (DataSource *old = m_model->dataSource())
        disconnect(old, &DataSource::dataSetChanged, this, &DbGrid::followEditedDataSet);
    m_model->setDataSource(source);
    if (source)
        connect(source, &DataSource::dataSetChanged, this, &DbGrid::followEditedDataSet);
    followEditedDataSet();
}

void DbGrid::followEditedDataSet()
{
    DataSet *ds = m_model->dataSet();
    if (ds == m_editedDataSet)
        return;
    if (m_editedDataSet)
        m_editedDataSet->removeUpdateRecordHandlers(this);
    m_editedDataSet = ds;
    if (ds)
        ds->addUpdateRecordHandler(this, [this] { commitOpenEditor(); });
}

void DbGrid::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DbGrid::setReadOnly(bool on)
{
    m_model->setReadOnly(on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
}

void DbGrid::applyColumns()
{
    m_fitTimer->stop();
    {
        QScopedValueRollback guard(m_applying, true);
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const DbGridColumn col = m_model->column(c);
            setColumnHidden(c, !col.visible);
            // A hidden column is measured when it is shown (see widthSet).
            if (col.visible)
                setColumnWidth(c, fittedWidth(c));
            else if (col.width > 0)
                setColumnWidth(c, col.width);
        }
    }
    fillFreeWidth();
}

void DbGrid::fitColumns()
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c))
            fitColumn(c);
    fillFreeWidth();
}

void DbGrid::fitColumn(int column)
{
    QScopedValueRollback guard(m_applying, true);
    setColumnWidth(column, fittedWidth(column));
}

int DbGrid::fittedWidth(int column) const
{
    const DbGridColumn col = m_model->column(column);
    // The filling column is the one clipped when room is short: a width given
    // to it is all it claims before the others.
    if (col.width > 0 && (col.userWidth || col.fill))
        return col.width;
    return std::max(col.width, contentWidth(column));
}

int DbGrid::contentWidth(int column) const
{
    const int maximo = fontMetrics().averageCharWidth() * (m_model->column(column).fill ? kCaracteresPreenchida : kCaracteresColuna);
    const int titulo = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sectionSizeHint(column);
    const int valores = m_model->rowCount() > 0 ? sizeHintForColumn(column) : 0;
    return std::min(std::max(titulo, valores), maximo);
}

void DbGrid::widthSet(int column, int oldSize, int size)
{
    if (m_applying)
        return;
    if (m_userSizing) {
        m_model->setColumnWidth(column, size, true);
    } else {
        // Set by code: the least the column takes (a hidden column shown again
        // sets none).
        if (oldSize > 0)
            m_model->setColumnWidth(column, size);
        fitColumn(column);
    }
    fillFreeWidth();
}

bool DbGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_userSizing = true;
            break;
        case QEvent::MouseButtonRelease:
            m_userSizing = false;
            break;
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void DbGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fillFreeWidth();
}

void DbGrid::fillFreeWidth()
{
    int alvo = -1, ultimaEmVista = -1;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const DbGridColumn col = m_model->column(c);
        if (alvo < 0 && col.fill)
            alvo = c;
        if (col.inSight)
            ultimaEmVista = c;
    }
    if (alvo < 0)
        return;
    QScopedValueRollback guard(m_applying, true);
    const int vista = viewport()->width();
    // Giving way: only the columns up to the last one kept in sight count, and
    // before the filling column's text is cut they give up the width they were
    // given beyond what their titles and values need.
    const bool cedendo = ultimaEmVista > alvo && !m_model->column(alvo).userWidth;
    if (!cedendo) {
        int outras = 0;
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (c != alvo && !isColumnHidden(c))
                outras += columnWidth(c);
        setColumnWidth(alvo, std::max(fittedWidth(alvo), vista - outras));
        return;
    }
    // Counted from the widths they take with room to spare, so that room coming
    // back gives them theirs back too.
    QList<std::pair<int, int>> larguras;
    int ocupado = 0;
    for (int c = 0; c <= ultimaEmVista; ++c)
        if (c != alvo && !isColumnHidden(c)) {
            larguras.append({c, m_model->column(c).userWidth ? columnWidth(c) : fittedWidth(c)});
            ocupado += larguras.last().second;
        }
    int falta = contentWidth(alvo) - (vista - ocupado);
    for (auto &[c, largura] : larguras) {
        if (falta > 0 && !m_model->column(c).userWidth) {
            const int cede = std::min(falta, std::max(0, largura - contentWidth(c)));
            largura -= cede;
            ocupado -= cede;
            falta -= cede;
        }
        if (columnWidth(c) != largura)
            setColumnWidth(c, largura);
    }
    setColumnWidth(alvo, std::max(fontMetrics().averageCharWidth() * kCaracteresCedendo, vista - ocupado));
}

void DbGrid::followDataSet(int row)
{
    QScopedValueRollback guard(m_syncing, true);
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex target = m_model->index(row, column);
    if (currentIndex() != target)
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else if (!selectionModel()->isRowSelected(row, QModelIndex()))
        selectionModel()->select(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid() || current.row() == m_model->currentRow())
        return;
    bool moved;
    {
        QScopedValueRollback guard(m_syncing, true);
        moved = m_model->moveToRow(current.row());
    }
    // Refused: back to the data set's row, once the view has finished this change.
    if (!moved)
        QTimer::singleShot(0, this, [this] { followDataSet(m_model->currentRow()); });
}

#include "platform/dbwidgets/dbgrid.h"

#include <QApplication>
#include <algorithm>
#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

const int kLinhasMedidas = 50;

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

DbGrid::DbGrid(QWidget *parent) : QTableView(parent), m_model(new DbGridModel(this))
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
    // Columns fitted to their values measure the first rows only.
    verticalHeader()->setResizeContentsPrecision(kLinhasMedidas);
    horizontalHeader()->setHighlightSections(false);

    // Connected after setModel, so these run after the view has taken the new shape.
    connect(m_model, &DbGridModel::columnsReset, this, &DbGrid::applyColumns);
    connect(m_model, &DbGridModel::currentRowChanged, this, &DbGrid::followDataSet);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_applying)
            return;
        m_model->setColumnWidth(column, size);
        fillFreeWidth();
    });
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
    {
        QScopedValueRollback guard(m_applying, true);
        // A fitted column is no wider than some forty characters.
        const int maximo = fontMetrics().averageCharWidth() * 40;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const DbGridColumn col = m_model->column(c);
            setColumnHidden(c, !col.visible);
            if (col.width > 0) {
                setColumnWidth(c, col.width);
            } else if (col.visible) {
                resizeColumnToContents(c);
                if (columnWidth(c) > maximo)
                    setColumnWidth(c, maximo);
            }
        }
    }
    fillFreeWidth();
}

void DbGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fillFreeWidth();
}

void DbGrid::fillFreeWidth()
{
    int alvo = -1, outras = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        if (alvo < 0 && m_model->column(c).fill)
            alvo = c;
        else
            outras += columnWidth(c);
    }
    if (alvo < 0)
        return;
    // Its own width; without one, what its values ask (up to some sixty
    // characters): the column the grid is read by is the last one clipped.
    const DbGridColumn col = m_model->column(alvo);
    const int propria = col.width > 0
                            ? col.width
                            : std::min(std::max(horizontalHeader()->sectionSizeHint(alvo), sizeHintForColumn(alvo)),
                                       fontMetrics().averageCharWidth() * 60);
    QScopedValueRollback guard(m_applying, true);
    setColumnWidth(alvo, std::max(propria, viewport()->width() - outras));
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

#pragma once
#include "platform/dbwidgets/dbgridmodel.h"

#include <QPointer>
#include <QTableView>

class QTimer;

// A grid over a data source: whole-row selection that follows the data set's
// current record, and a click (or the keyboard) that moves the data set. When
// moving is refused (the record being left cannot be posted) the grid goes back
// to the data set's row. Check-box columns are drawn centred. Every column fits
// its title and the values of a bounded sample of rows (those in sight first),
// again whenever the values change; a width set by code is the least it takes,
// a width the user drags is kept as it is, and both survive the data set
// reopening. A filling column takes the width the others leave free, or, with
// columns kept in sight after it, the width these leave (they give up what
// they were given beyond their needs before its text is cut), whenever the
// grid's room or a width changes.
class DbGrid : public QTableView
{
    Q_OBJECT
public:
    // Rows measured when columns fit their values: enough to be fair to the
    // values, few enough that a large set costs no more than a small one.
    static constexpr int kLinhasMedidas = 50;

    explicit DbGrid(QWidget *parent = nullptr);
    DbGrid(DataSource *source, const QList<DbGridColumn> &columns, QWidget *parent = nullptr);

    DbGridModel *gridModel() const { return m_model; }
    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_model->dataSource(); }
    void setColumns(const QList<DbGridColumn> &columns) { m_model->setColumns(columns); }
    void setCellStyler(DbCellStyler styler) { m_model->setCellStyler(std::move(styler)); }
    // Editable grids take typing into the cells (default: read only).
    void setReadOnly(bool on);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followDataSet(int row);
    // A cell editor still open when its data set posts (a button that takes no
    // focus was clicked) hands its text over first.
    void followEditedDataSet();
    void commitOpenEditor();
    void applyColumns();
    void fitColumns();
    void fitColumn(int column);
    int fittedWidth(int column) const;
    // What the column's title and values need (a bounded sample of rows).
    int contentWidth(int column) const;
    void widthSet(int column, int oldSize, int size);
    void fillFreeWidth();

    DbGridModel *m_model;
    QTimer *m_fitTimer;
    QPointer<DataSet> m_editedDataSet;
    bool m_syncing = false;
    bool m_applying = false;
    bool m_userSizing = false;   // a mouse button is down on the header
};

#pragma once
#include "platform/dataset/dataset.h"

#include <QObject>
#include <QPointer>

// The link between a data set and the widgets (and detail data sets) that show it.
class DataSource : public QObject
{
    Q_OBJECT
public:
    DataSource(const QString &name, DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *ds);
    DataSetState state() const { return m_dataSet ? m_dataSet->state() : DataSetState::Inactive; }

signals:
    void stateChanged();
    void dataSetChanged();
    void recordChanged(Field *field);
    void scrolled();

private:
    QPointer<DataSet> m_dataSet;
};

/*
 * Re-emits the current data set's state, content, record and scroll signals as its own, so widgets
 * connect once and keep working when the data set is swapped.
 */
#include "platform/dataset/datasource.h"

DataSource::DataSource(const QString &name, DataSet *dataSet, QObject *parent) : QObject(parent)
{
    setObjectName(name);
    setDataSet(dataSet);
}

void DataSource::setDataSet(DataSet *ds)
{
    // Connections to the old data set go first, or its signals would still arrive here.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = ds;
    if (ds) {
        connect(ds, &DataSet::stateChanged, this, &DataSource::stateChanged);
        connect(ds, &DataSet::dataSetChanged, this, &DataSource::dataSetChanged);
        connect(ds, &DataSet::recordChanged, this, &DataSource::recordChanged);
        connect(ds, &DataSet::scrolled, this, &DataSource::scrolled);
    }
    emit dataSetChanged();
}

/*
 * Declares a read-only label bound to one field. The FieldDataLink it owns holds the data source
 * and field name, and the label's text follows that link's data changes.
 */
#pragma once
#include "platform/dbwidgets/fielddatalink.h"

#include <QLabel>

// A label showing a field's display text (read only).
class DbLabel : public QLabel
{
    Q_OBJECT
public:
    explicit DbLabel(QWidget *parent = nullptr);
    DbLabel(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setFieldName(const QString &name) { m_link->setFieldName(name); }
    const QString &fieldName() const { return m_link->fieldName(); }
    Field *field() const { return m_link->field(); }

private:
    std::unique_ptr<FieldDataLink> m_link;
};

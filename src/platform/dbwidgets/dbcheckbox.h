#pragma once
#include "platform/dbwidgets/fielddatalink.h"

#include <QCheckBox>

// A check box bound to a yes/no field: text columns hold "True"/"False" (other
// pairs can be set), native boolean columns true/false. Null or any other text
// shows unchecked. A click writes the field at once (starting an edit).
class DbCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget *parent = nullptr);
    DbCheckBox(const QString &caption, DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setFieldName(const QString &name) { m_link->setFieldName(name); }
    const QString &fieldName() const { return m_link->fieldName(); }
    Field *field() const { return m_link->field(); }
    FieldDataLink *link() const { return m_link.get(); }

    void setReadOnly(bool on) { m_link->setReadOnly(on); }
    bool isReadOnly() const { return m_link->fieldReadOnly(); }
    void setValueChecked(const QString &v) { m_valueChecked = v; load(); }
    void setValueUnchecked(const QString &v) { m_valueUnchecked = v; load(); }

protected:
    void nextCheckState() override;

private:
    void load();

    std::unique_ptr<FieldDataLink> m_link;
    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
};

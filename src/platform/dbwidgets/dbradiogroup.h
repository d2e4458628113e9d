#pragma once
#include "platform/dbwidgets/fielddatalink.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QGridLayout;
class QRadioButton;

// A group of radio buttons bound to a field: each button stores a value (its
// caption unless given). Choosing a button writes its value at once (starting an
// edit); a value that matches no button checks none. The buttons are the group's
// direct children in item order, laid out in `columns` columns, each filled top
// to bottom.
class DbRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit DbRadioGroup(QWidget *parent = nullptr);
    DbRadioGroup(const QString &title, DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setFieldName(const QString &name) { m_link->setFieldName(name); }
    const QString &fieldName() const { return m_link->fieldName(); }
    Field *field() const { return m_link->field(); }
    FieldDataLink *link() const { return m_link.get(); }

    void setReadOnly(bool on) { m_link->setReadOnly(on); }
    // Replaces the buttons; values default to the captions.
    void setItems(const QStringList &captions, const QStringList &values = {});
    void setColumns(int columns);
    int columns() const { return m_columns; }
    const QList<QRadioButton *> &buttons() const { return m_buttons; }
    const QStringList &values() const { return m_values; }

    // Index of the checked button; -1 when none.
    int itemIndex() const;
    // The stored value of the checked button; empty when none.
    QString value() const;

private:
    void load();
    void layoutButtons();
    void userChose(int index);
    void check(int index);

    std::unique_ptr<FieldDataLink> m_link;
    QGridLayout *m_layout;
    QList<QRadioButton *> m_buttons;
    QStringList m_values;
    int m_columns = 1;
    bool m_loading = false;
};

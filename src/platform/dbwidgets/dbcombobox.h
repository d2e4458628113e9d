#pragma once
#include "platform/dbwidgets/fielddatalink.h"

#include <QComboBox>
#include <QVariantList>

// A combo box bound to a field. Each item has a caption and a stored value
// (the caption itself unless given), so a language file may translate captions
// without changing what is stored. A drop-down list writes the chosen item's
// value at once; an editable combo also takes free text, written like a line
// edit's (Enter, leaving, or before the record posts). A value that matches no
// item is shown all the same (in place of a selection, or as the edit text).
class DbComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);
    DbComboBox(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setFieldName(const QString &name) { m_link->setFieldName(name); }
    const QString &fieldName() const { return m_link->fieldName(); }
    Field *field() const { return m_link->field(); }
    FieldDataLink *link() const { return m_link.get(); }

    void setReadOnly(bool on) { m_link->setReadOnly(on); }
    bool isReadOnly() const { return m_link->fieldReadOnly(); }
    // Replaces the items; values default to the captions.
    void setItems(const QStringList &captions, const QVariantList &values = {});
    QVariant itemValue(int index) const;
    // Index of the item storing this value; -1 when none.
    int indexOfValue(const QVariant &value) const;
    void setEditable(bool on);
    // The list opens as wide as its longest entry, however narrow the box.
    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void load();

private:
    void updateState();
    void userChose(int index);
    void userEdited();
    QVariant valueForText() const;

    std::unique_ptr<FieldDataLink> m_link;
    bool m_loading = false;
};

// A drop-down list of the rows of another data set: shows `listField`, stores
// `keyField` (the classic lookup combo). Follows the list's data set as it changes.
class DbLookupComboBox : public DbComboBox
{
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);
    void setListSource(DataSource *list, const QString &keyField, const QString &listField);
    DataSource *listSource() const { return m_list; }

private:
    void fill();

    QPointer<DataSource> m_list;
    QString m_keyField, m_listField;
};

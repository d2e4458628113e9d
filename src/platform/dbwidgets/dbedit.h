#pragma once
#include "platform/dbwidgets/fielddatalink.h"

#include <QLineEdit>

// A line edit bound to one field. Shows the field's display text, or its plain
// text while focused and editable; takes the field's size as its maximum length;
// typing starts an edit of the record (when the source edits on typing); the
// typed text is written on Enter, when focus leaves, and before the record posts.
// Escape throws the typing away. Numeric fields accept only numeric characters.
class DbEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class CharCase { Normal, Upper, Lower };

    explicit DbEdit(QWidget *parent = nullptr);
    DbEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setFieldName(const QString &name) { m_link->setFieldName(name); }
    const QString &fieldName() const { return m_link->fieldName(); }
    Field *field() const { return m_link->field(); }
    FieldDataLink *link() const { return m_link.get(); }

    // Read-only here whatever the field allows (hides QLineEdit::setReadOnly).
    void setReadOnly(bool on) { m_link->setReadOnly(on); }
    void setCharCase(CharCase c);
    CharCase charCase() const { return m_charCase; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // The text shown for the field: plain (to type over) or formatted.
    virtual QString textForField(const Field &field, bool forTyping) const;
    // Writes the typed text into the field; throws ZuvError when it is not a value.
    virtual void writeField(Field &field) const;
    void load();

private:
    void updateState();
    void userEdited();

    std::unique_ptr<FieldDataLink> m_link;
    CharCase m_charCase = CharCase::Normal;
    bool m_loading = false;
};

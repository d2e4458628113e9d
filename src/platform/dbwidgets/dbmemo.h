#pragma once
#include "platform/dbwidgets/fielddatalink.h"

#include <QPlainTextEdit>

// A multi-line edit bound to a text or long-text field. Text fields limit the
// length to their size. Typing starts an edit; the text is written when focus
// leaves and before the record posts.
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);
    DbMemo(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setFieldName(const QString &name) { m_link->setFieldName(name); }
    const QString &fieldName() const { return m_link->fieldName(); }
    Field *field() const { return m_link->field(); }
    FieldDataLink *link() const { return m_link.get(); }

    void setReadOnly(bool on) { m_link->setReadOnly(on); }
    // 0: no limit (the field's size applies to text fields).
    int maxLength() const;
    // A limit below the field's size (0: the field's size only).
    void setMaxLength(int max) { m_maxLength = max; }

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    void userChanged();

    std::unique_ptr<FieldDataLink> m_link;
    bool m_loading = false;
    int m_maxLength = 0;
};

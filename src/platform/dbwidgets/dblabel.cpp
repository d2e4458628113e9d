/*
 * Shows a bound field's display text as plain text, refreshed by the link's data-change callback;
 * with no field the text is empty.
 */
#include "platform/dbwidgets/dblabel.h"

DbLabel::DbLabel(QWidget *parent) : QLabel(parent), m_link(new FieldDataLink(this))
{
    setTextFormat(Qt::PlainText);
    m_link->onDataChange = [this] {
        const Field *f = field();
        setText(f ? f->displayText() : QString());
    };
}

DbLabel::DbLabel(DataSource *source, const QString &fieldName, QWidget *parent) : DbLabel(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

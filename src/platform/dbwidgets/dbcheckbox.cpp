/*
 * Keeps a check box in step with a field through a FieldDataLink: each data change reloads the
 * box, and a click writes the field instead of flipping the box itself.
 */
#include "platform/dbwidgets/dbcheckbox.h"

DbCheckBox::DbCheckBox(QWidget *parent) : QCheckBox(parent), m_link(new FieldDataLink(this))
{
    m_link->onDataChange = [this] { load(); };
}

DbCheckBox::DbCheckBox(const QString &caption, DataSource *source, const QString &fieldName, QWidget *parent)
    : DbCheckBox(parent)
{
    setText(caption);
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbCheckBox::load()
{
    const Field *f = field();
    bool on = false;
    if (f && !f->isNull())
        on = f->dataType() == FieldType::Boolean ? f->asBoolean() : f->asString() == m_valueChecked;
    setChecked(on);
}

void DbCheckBox::nextCheckState()
{
    // The box changes only by changing the field; the field's change shows here.
    Field *f = field();
    if (!f || !m_link->edit())
        return;
    const bool on = !isChecked();
    FieldDataLink::guarded([&] {
        if (f->dataType() == FieldType::Boolean)
            f->setValue(on);
        else
            f->setAsString(on ? m_valueChecked : m_valueUnchecked);
    });
    // Reloads so the box shows what the field holds, whether or not the write went through.
    load();
}

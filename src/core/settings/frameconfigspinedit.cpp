/*
 * Binds a QSpinBox to one field through a FieldDataLink. The link's callbacks reload the box when
 * the data changes, refresh the read-only state, and write the typed value when the record asks
 * for its data. Arrow steps reach the field through userChanged; typing goes through the
 * textEdited handler, which opens the edit and only marks the link modified. m_loading is raised
 * around every change the code makes itself, so those changes are never taken for the user's.
 */
#include "core/settings/frameconfigspinedit.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/fielddatalink.h"

#include <QLineEdit>

ConfigSpinEdit::ConfigSpinEdit(DataSource *source, const QString &fieldName, QWidget *parent)
    : QSpinBox(parent), m_link(new FieldDataLink(this))
{
    // Typed digits become a value only when committed, not at every keystroke.
    setKeyboardTracking(false);
    m_link->onDataChange = [this] { load(); };
    m_link->onStateChange = [this] { updateState(); };
    m_link->onUpdateData = [this] {
        m_loading = true;
        // interpretText commits the typed digits into value(); m_loading stops the valueChanged it
        // may fire from starting a second write through userChanged.
        interpretText();
        m_loading = false;
        write(value());
    };
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, &ConfigSpinEdit::userChanged);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (m_loading)
            return;
        if (!m_link->editing()) {
            const QString typed = lineEdit()->text();
            const int pos = lineEdit()->cursorPosition();
            // When the edit cannot start, reset drops the typing and shows the stored value again.
            if (!m_link->edit()) {
                m_link->reset();
                return;
            }
            // Starting the edit showed the stored value again.
            m_loading = true;
            lineEdit()->setText(typed);
            lineEdit()->setCursorPosition(pos);
            m_loading = false;
        }
        // Marks the link modified, so the typed value is written when the link next asks for data.
        m_link->setModified();
    });
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

Field *ConfigSpinEdit::field() const
{
    return m_link->field();
}

void ConfigSpinEdit::setSomenteSetas(bool on)
{
    m_somenteSetas = on;
    updateState();
}

void ConfigSpinEdit::load()
{
    m_loading = true;
    const Field *f = field();
    bool ok = false;
    // A missing or null field, or text that is not a whole number, shows the minimum: " 42 " shows
    // 42, while "abc" on the column spin box shows 36. setValue clamps only what is shown; nothing
    // is written back.
    const int v = f && !f->isNull() ? f->value().toString().trimmed().toInt(&ok) : 0;
    setValue(ok ? v : minimum());
    // Typing thrown away shows the value again even when the value did not change.
    const QString shown = prefix() + textFromValue(value()) + suffix();
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
    m_loading = false;
}

void ConfigSpinEdit::updateState()
{
    setReadOnly(m_link->fieldReadOnly());
    // After setReadOnly, which sets the line edit's own flag too.
    if (m_somenteSetas)
        lineEdit()->setReadOnly(true);
}

void ConfigSpinEdit::userChanged(int v)
{
    if (m_loading)
        return;
    // Without a field, or when the edit cannot start, reset puts the stored value back on screen.
    if (!field() || !m_link->edit()) {
        m_link->reset();
        return;
    }
    FieldDataLink::guarded([&] { write(v); });
    m_link->reset();
}

void ConfigSpinEdit::write(int v)
{
    Field *f = field();
    if (!f)
        return;
    // A text column receives the number as its decimal text, for example "40".
    if (f->dataType() == FieldType::String)
        f->setAsString(QString::number(v));
    else
        f->setValue(v);
}

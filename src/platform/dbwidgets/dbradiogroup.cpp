/*
 * Keeps a set of radio buttons in step with one field through a FieldDataLink. The link's
 * data-change callback runs load, which checks the button whose stored value equals the field's
 * text. A user's toggle goes through userChose, which starts an edit, writes the value and
 * reloads. m_loading marks the checks made by code so they are not taken as user choices. setItems
 * rebuilds the parallel button and value lists, and layoutButtons places them in columns.
 */
#include "platform/dbwidgets/dbradiogroup.h"

#include <QGridLayout>
#include <QRadioButton>

DbRadioGroup::DbRadioGroup(QWidget *parent) : QGroupBox(parent), m_link(new FieldDataLink(this)), m_layout(new QGridLayout(this))
{
    m_link->onDataChange = [this] { load(); };
}

DbRadioGroup::DbRadioGroup(const QString &title, DataSource *source, const QString &fieldName, QWidget *parent)
    : DbRadioGroup(parent)
{
    setTitle(title);
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbRadioGroup::setItems(const QStringList &captions, const QStringList &values)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_values.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], this);
        m_buttons << b;
        // Missing values fall back to captions: captions {"A","B"} with values {"x"} give values
        // {"x","B"}.
        m_values << (i < values.size() ? values[i] : captions[i]);
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            // Skips the toggle that unchecks a button and the checks made by check(), so only a
            // user's click reaches userChose.
            if (on && !m_loading)
                userChose(i);
        });
    }
    layoutButtons();
    load();
}

void DbRadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    layoutButtons();
}

void DbRadioGroup::layoutButtons()
{
    for (QRadioButton *b : std::as_const(m_buttons))
        m_layout->removeWidget(b);
    // Rows are rounded up: 5 buttons in 2 columns give 3 rows, so buttons 0 to 2 fill column 0 and
    // buttons 3 and 4 fill column 1.
    const int rows = (int(m_buttons.size()) + m_columns - 1) / m_columns;
    // Classic radio groups fill each column top to bottom.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_layout->addWidget(m_buttons[i], rows ? i % rows : 0, rows ? i / rows : 0);
}

int DbRadioGroup::itemIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return i;
    return -1;
}

QString DbRadioGroup::value() const
{
    const int i = itemIndex();
    return i >= 0 ? m_values[i] : QString();
}

void DbRadioGroup::check(int index)
{
    m_loading = true;
    // Exclusive buttons cannot all be cleared: lift exclusivity meanwhile.
    for (QRadioButton *b : std::as_const(m_buttons))
        b->setAutoExclusive(false);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
    for (QRadioButton *b : std::as_const(m_buttons))
        b->setAutoExclusive(true);
    m_loading = false;
}

void DbRadioGroup::load()
{
    const Field *f = field();
    // indexOf gives -1 when no stored value matches, which leaves every button unchecked.
    check(f ? int(m_values.indexOf(f->asString())) : -1);
}

void DbRadioGroup::userChose(int index)
{
    Field *f = field();
    // When no edit can start, reloading moves the check back to the field's value.
    if (!f || !m_link->edit()) {
        load();
        return;
    }
    FieldDataLink::guarded([&] { f->setAsString(m_values[index]); });
    // Runs even after a refused write, so the checked button matches what the field now holds.
    load();
}

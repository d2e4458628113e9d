#pragma once
#include <QSpinBox>

class DataSource;
class Field;
class FieldDataLink;

// A spin box bound to a whole-number field (or to a text column that holds a
// number). A step writes the field at once, starting an edit; typed digits are
// written on Enter, when focus leaves, and before the record posts. Showing a
// value never writes it back, so a stored value outside the range stays as it is
// until the user changes it.
class ConfigSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    ConfigSpinEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    Field *field() const;
    FieldDataLink *link() const { return m_link; }
    // Only the arrows (buttons and keys) change the value; typing is refused.
    void setSomenteSetas(bool on);
    bool somenteSetas() const { return m_somenteSetas; }

private:
    void load();
    void updateState();
    void userChanged(int value);
    void write(int value);

    FieldDataLink *m_link;
    bool m_loading = false;
    bool m_somenteSetas = false;
};

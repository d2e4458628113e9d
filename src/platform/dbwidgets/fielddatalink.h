#pragma once
#include "platform/dataset/datasource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

// The link between one data-aware control and one field of a data source: it
// follows the source (scrolls, state changes, record changes of its field), keeps
// the control's "typed but not yet written" flag and writes the control's value
// into the field when the control is left, on Enter, or when the record is
// about to be posted (DataSet::addUpdateRecordHandler).
// A control holds its link in a std::unique_ptr member, so the link ends with
// the control's own part, before Qt's base destructors run: no signal of the
// source reaches a control half torn down. A source destroyed first is let go
// at once (see setDataSource).
class FieldDataLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldDataLink(QObject *control);
    ~FieldDataLink() override;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    void setFieldName(const QString &name);
    const QString &fieldName() const { return m_fieldName; }

    DataSet *dataSet() const;
    // Null while the data set is closed or has no such field.
    Field *field() const;
    bool active() const;
    bool editing() const;

    // The control's own read-only setting.
    void setReadOnly(bool on);
    bool readOnly() const { return m_readOnly; }
    // Nothing can be typed: no field, a field no control may change (read-only, or
    // calculated and not editable), or read-only here.
    bool fieldReadOnly() const;
    // Typing may change the field now: editing already, or the source edits on typing.
    bool canModify() const;
    // Puts the data set in edit when needed. False when it cannot, after any rule
    // or error has told the user why.
    bool edit();

    bool modified() const { return m_modified; }
    void setModified() { m_modified = true; }
    // Discards what was typed and shows the field again.
    void reset();
    // Writes what was typed into the field. False (after telling the user) when the
    // value is refused; the control keeps its text. Asked again before the event
    // that refused it is over, it refuses without a second message.
    bool commit();

    // Set by the control.
    std::function<void()> onDataChange;   // show the field's value
    std::function<void()> onUpdateData;   // write the control's value (may throw)
    std::function<void()> onStateChange;  // read-only or editing state may have changed

    // A data source edits on typing unless this is switched off (the classic AutoEdit).
    static void setAutoEdit(DataSource *source, bool on);
    static bool autoEdit(const DataSource *source);

    // Runs an action of a control; a refusal stops silently, a refused typed
    // value shows its message, another error is shown as "Erro: " + message.
    // Answers whether it ran to the end.
    static bool guarded(const std::function<void()> &action);

private:
    void attach();
    void detach();
    void dataChanged();
    void recordChanged(Field *field);
    void sourceDataSetChanged();

    QPointer<DataSource> m_source;
    QPointer<DataSet> m_dataSet;   // the one the update handler is registered with
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_recusado = false;   // refused in the event being handled
};

// Registers, once, the translation setters that keep language files from
// overwriting values shown by data-aware controls.
void RegistrarTraducaoControlesDados();

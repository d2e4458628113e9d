#pragma once
#include "ground/valordigitado.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <optional>

class DataSet;

enum class FieldType { String, Integer, LargeInt, Float, Currency, Boolean, Date, Time, DateTime, Memo, Blob };

// One column of a data set, addressed by name; its value is that of the data set's
// current record (or of the record being calculated inside OnCalcFields).
class Field
{
public:
    Field(DataSet *dataSet, const QString &name, FieldType type, int size, bool calculated);

    DataSet *dataSet() const { return m_dataSet; }
    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int size() const { return m_size; }            // characters, for text fields
    int index() const { return m_index; }
    bool calculated() const { return m_calculated; }
    bool required() const { return m_required; }
    void setRequired(bool r) { m_required = r; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    // Whether a control may change the field: not read-only and, when calculated,
    // one its data set takes typing into (its rules store what is typed).
    bool editable() const { return !m_readOnly && (!m_calculated || m_typedCalc); }
    // Whether posts write this column (it belongs to the data set's update table).
    bool stored() const { return m_stored; }
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &l) { m_displayLabel = l; }
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &f) { m_displayFormat = f; }
    bool visible() const { return m_visible; }
    // How a number typed for this field is read: the one set, else an amount
    // for currency fields and a quantity for other floating-point ones.
    RegraNumero regraNumero() const;
    void setRegraNumero(const RegraNumero &regra) { m_regra = regra; }
    void setVisible(bool v) { m_visible = v; }

    QVariant value() const;
    QVariant oldValue() const;      // the value before the current edit
    void setValue(const QVariant &value);
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;
    void setAsString(const QString &v) { setValue(v); }
    int asInteger() const;
    void setAsInteger(int v) { setValue(v); }
    qlonglong asLargeInt() const;
    double asFloat() const;
    void setAsFloat(double v) { setValue(v); }
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &v) { setValue(v); }
    bool asBoolean() const;          // "True" for the text yes/no columns
    void setAsBoolean(bool v);       // writes "True"/"False" into text columns
    QByteArray asBytes() const;

    // Text for grids and reports: dates dd/MM/yyyy, numbers in the pt-BR form,
    // the display format when one is set.
    QString displayText() const;

    // Called after the value changed (in edit or insert state).
    std::function<void(Field &)> onChange;

    // Converts a value to this field's canonical type (strings cut to size).
    QVariant normalise(const QVariant &v) const;

private:
    friend class DataSet;
    DataSet *m_dataSet;
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_index = -1;
    bool m_calculated;
    bool m_typedCalc = false;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_stored = false;
    bool m_visible = true;
    QString m_displayLabel;
    QString m_displayFormat;
    std::optional<RegraNumero> m_regra;
};

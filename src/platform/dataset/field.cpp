/*
 * Reads and writes one column's value through its data set's current record, and converts between
 * the field's stored type and the text and number forms used by edits, grids and reports.
 * normalise turns any incoming value into the field's own type, while the typed getters convert
 * the stored value back and give zero, false, empty or invalid results for null. Numbers are
 * written in the pt-BR form with a decimal comma, either in the shortest form or by a display
 * pattern.
 */
#include "platform/dataset/field.h"
#include "platform/dataset/dataset.h"
#include "ground/zuverror.h"

#include <QLocale>

namespace {

// Built once on first use and shared by numberText and asFloat; the text it writes has no group
// separators.
const QLocale &ptBR()
{
    static const QLocale l = [] {
        QLocale loc(QLocale::Portuguese, QLocale::Brazil);
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        return loc;
    }();
    return l;
}

// Shortest text that reads back to the same double, so 1234.5 gives "1234,5" and 0.1 gives "0,1".
QString numberText(double v)
{
    return ptBR().toString(v, 'f', QLocale::FloatingPointShortest);
}

// Formats a number by a pattern such as "###,##0.00", "R$ #,##0.00" or "###,##0.####".
QString formatPattern(double v, const QString &pattern)
{
    // The prefix runs up to the first '#' or '0': for "R$ #,##0.00" the prefix is "R$ ", the body
    // "#,##0.00" and the suffix empty.
    int start = 0;
    while (start < pattern.size() && pattern[start] != '#' && pattern[start] != '0')
        ++start;
    int end = start;
    while (end < pattern.size() && QStringLiteral("#0,.").contains(pattern[end]))
        ++end;
    const QString prefix = pattern.left(start), suffix = pattern.mid(end), body = pattern.mid(start, end - start);
    const int dot = body.indexOf('.');
    const QString decimals = dot >= 0 ? body.mid(dot + 1) : QString();
    const int maxDec = int(decimals.size());
    // Every decimal place in the pattern may show, but only the '0' places must: "0.##" gives
    // maxDec 2 and minDec 0.
    const int minDec = int(decimals.count('0'));
    QLocale loc(QLocale::Portuguese, QLocale::Brazil);
    // Thousands are grouped only when the body has a comma.
    if (!body.contains(','))
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = loc.toString(v, 'f', maxDec);
    // Trailing zeros beyond minDec are cut, then a bare decimal comma: with "###,##0.####", 2.5
    // prints "2,5000" and becomes "2,5", and 3 becomes "3".
    if (maxDec > minDec) {
        const QChar sep = loc.decimalPoint().at(0);
        int keep = int(text.size());
        int dec = maxDec;
        while (dec > minDec && text[keep - 1] == '0') { --keep; --dec; }
        if (dec == 0 && text[keep - 1] == sep)
            --keep;
        text.truncate(keep);
    }
    return prefix + text + suffix;
}

} // namespace

Field::Field(DataSet *dataSet, const QString &name, FieldType type, int size, bool calculated)
    : m_dataSet(dataSet), m_name(name), m_type(type), m_size(size), m_calculated(calculated)
{
}

RegraNumero Field::regraNumero() const
{
    // A rule set with setRegraNumero wins over the type's default.
    if (m_regra)
        return *m_regra;
    return m_type == FieldType::Currency ? RegraNumero::Moeda() : RegraNumero::Quantidade();
}

// Each accessor goes through the data set by this field's column index, so it sees whichever
// record the data set currently exposes.
QVariant Field::value() const { return m_dataSet->currentValue(m_index); }
QVariant Field::oldValue() const { return m_dataSet->currentOldValue(m_index); }
void Field::setValue(const QVariant &value) { m_dataSet->setCurrentValue(this, value); }
bool Field::isNull() const { return value().isNull(); }

QVariant Field::normalise(const QVariant &v) const
{
    // Invalid and null both become a null QVariant, whatever the field type.
    if (!v.isValid() || v.isNull())
        return QVariant();
    bool ok = true;
    switch (m_type) {
    case FieldType::String:
    case FieldType::Memo: {
        // Byte arrays are decoded as UTF-8; only String fields are cut to size characters, and
        // empty text is stored as null.
        QString s = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        if (m_type == FieldType::String && m_size > 0 && s.size() > m_size)
            s.truncate(m_size);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Integer: {
        // Text is trimmed; blank text is null and text that is not a whole number, such as "12a",
        // throws.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            const int i = s.toInt(&ok);
            if (!ok)
                throw ZuvError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(s));
            return i;
        }
        // Doubles are rounded, not truncated: 2.6 stores 3.
        if (v.typeId() == QMetaType::Double)
            return int(qRound64(v.toDouble()));
        return v.toInt();
    }
    case FieldType::LargeInt:
        return v.toLongLong();
    case FieldType::Float:
    case FieldType::Currency: {
        // Typed text: the one reading of amounts and quantities.
        if (v.typeId() == QMetaType::QString) {
            // The field's number rule and label go to the reader with the text; no number read
            // means null.
            const std::optional<Money> m = NumeroDigitadoOuVazio(v.toString(), regraNumero(), displayLabel());
            return m ? QVariant(m->toDouble()) : QVariant();
        }
        return v.toDouble();
    }
    case FieldType::Boolean:
        // "True" in any case is true; any other text, such as "yes", is false.
        if (v.typeId() == QMetaType::QString)
            return v.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        return v.toBool();
    case FieldType::Date:
        // A date-time keeps only its date; typed text goes through DataDigitada and an invalid
        // result is stored as null.
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.typeId() == QMetaType::QString) {
            const QDate d = DataDigitada(v.toString(), displayLabel());
            return d.isValid() ? QVariant(d) : QVariant();
        }
        return v.toDate();
    case FieldType::Time:
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().time();
        return v.toTime();
    case FieldType::DateTime:
        // A plain date becomes the start of that day.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        return v.toDateTime();
    case FieldType::Blob:
        return v.toByteArray();
    }
    // Every listed type returns above, so only a type value outside the enum's members passes
    // through unchanged.
    return v;
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return QString();
    // Float and Currency give the shortest pt-BR text, with no currency sign or grouping, unlike
    // displayText.
    switch (m_type) {
    case FieldType::Float:
    case FieldType::Currency:
        return numberText(v.toDouble());
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // Text columns must hold a whole number after trimming, or this throws; null gives 0 for every
    // type.
    if (m_type == FieldType::String) {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw ZuvError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(v.toString()));
        return i;
    }
    // Rounded like normalise: 7.5 gives 8.
    if (m_type == FieldType::Float || m_type == FieldType::Currency)
        return int(qRound64(v.toDouble()));
    return v.toInt();
}

qlonglong Field::asLargeInt() const
{
    const QVariant v = value();
    return v.isNull() ? 0 : v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (m_type == FieldType::String) {
        bool ok = false;
        // The pt-BR reading is tried first and the C-locale one only when it fails; text that
        // neither accepts throws.
        double d = ptBR().toDouble(v.toString().trimmed(), &ok);
        if (!ok)
            d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw ZuvError(QStringLiteral("'%1' não é um valor numérico válido.").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.isNull())
        return QDate();
    // Date-time fields give their date part; other types are read as a date directly.
    return m_type == FieldType::DateTime ? v.toDateTime().date() : v.toDate();
}

QTime Field::asTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return QTime();
    return m_type == FieldType::DateTime ? v.toDateTime().time() : v.toTime();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return QDateTime();
    if (m_type == FieldType::Date)
        return v.toDate().startOfDay();
    // A time alone is placed on 30/12/1899, so 14:30 becomes 30/12/1899 14:30.
    if (m_type == FieldType::Time)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    // Other types are true only for exactly "True", case-sensitive, unlike normalise where "true"
    // also counts.
    if (m_type == FieldType::Boolean)
        return v.toBool();
    return v.toString() == QLatin1String("True");
}

void Field::setAsBoolean(bool b)
{
    if (m_type == FieldType::Boolean)
        setValue(b);
    else
        setValue(b ? QStringLiteral("True") : QStringLiteral("False"));
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    return v.isNull() ? QByteArray() : v.toByteArray();
}

QString Field::displayText() const
{
    const QVariant v = value();
    if (v.isNull())
        return QString();
    switch (m_type) {
    case FieldType::Float:
        // Float without a display format falls back to the shortest form; Currency defaults to "R$
        // #,##0.00", so 1234.5 shows "R$ 1.234,50".
        return m_displayFormat.isEmpty() ? numberText(v.toDouble()) : formatPattern(v.toDouble(), m_displayFormat);
    case FieldType::Currency:
        return formatPattern(v.toDouble(), m_displayFormat.isEmpty() ? QStringLiteral("R$ #,##0.00") : m_displayFormat);
    // Time and date-time drop the seconds here, unlike asString.
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("hh:mm"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    default:
        return asString();
    }
}

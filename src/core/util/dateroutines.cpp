/*
 * Date helpers: Portuguese month names, conversion of Windows-style file times to local time, and
 * writing and reading dates in day/month/year form.
 */
#include "core/util/dateroutines.h"

#include <QTimeZone>

QString NomeMes(int mes)
{
    static const char16_t *const nomes[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                            u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                            u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    if (mes < 1 || mes > 12)
        return QString();
    return QString::fromUtf16(nomes[mes - 1]);
}

QDateTime FileTimeParaDataHora(quint64 fileTime)
{
    // Milliseconds between 1601-01-01 and 1970-01-01.
    constexpr qint64 desde1601 = 11644473600000LL;
    // Dividing by 10000 turns 100-nanosecond ticks into milliseconds; subtracting the offset then
    // moves the origin to the Unix epoch, which fromMSecsSinceEpoch expects.
    const qint64 ms = qint64(fileTime / 10000) - desde1601;
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toLocalTime();
}

QDateTime FileTimeParaDataHora(const QDateTime &instanteUtc)
{
    return instanteUtc.toLocalTime();
}

QString DataCurta(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate LerDataCurta(const QString &texto)
{
    const QString t = texto.trimmed();
    // The formats are tried in order and the first valid parse wins: "1/2/2024" fails dd/MM/yyyy
    // and is read by d/M/yyyy.
    for (const QString &f : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy"), QStringLiteral("dd/MM/yy")}) {
        QDate d = QDate::fromString(t, f);
        if (d.isValid()) {
            // Qt reads a two-digit year as 19xx, so years below 1950 move forward a century:
            // "01/02/24" becomes 2024, while "01/02/75" stays 1975.
            if (f.endsWith(QLatin1String("/yy")) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return QDate();
}

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The workstation's short date form ("dd/MM/yyyy"), as the pickers and the
// settings store dates.
QString DataCurta(const QDate &data);
// Reads a stored date leniently ("01/02/2024", "1/2/2024", "01/02/24"); invalid when it is none.
QDate LerDataCurta(const QString &texto);

// "Janeiro" ... "Dezembro"; empty outside 1..12.
QString NomeMes(int mes);

// A system file time (100-nanosecond intervals since 1 January 1601, UTC) as a
// local date-time.
QDateTime FileTimeParaDataHora(quint64 fileTime);
// The same for a time the platform already gives as a QDateTime (file dates).
QDateTime FileTimeParaDataHora(const QDateTime &instanteUtc);

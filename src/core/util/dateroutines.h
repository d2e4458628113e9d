#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// "Janeiro" ... "Dezembro"; empty outside 1..12.
QString NomeMes(int mes);

// A system file time (100-nanosecond intervals since 1 January 1601, UTC) as a
// local date-time.
QDateTime FileTimeParaDataHora(quint64 fileTime);
// The same for a time the platform already gives as a QDateTime (file dates).
QDateTime FileTimeParaDataHora(const QDateTime &instanteUtc);

#pragma once

#include <QByteArray>
#include <QString>

// A text in the printer's single-byte code page: cp850 (the OEM page) or
// cp1252 (the ANSI page). One byte per character; characters the page lacks
// and control characters become "?".
QByteArray CodificarTexto(const QString &texto, bool oem);

#pragma once

#include <QString>
#include <QtGlobal>

// Rounds to `decimais` places, halves away from zero, after dropping the binary
// noise of the scaled value (2.675 rounds to 2.68). Amounts of money should use
// Money instead; this is for the few places that work in double.
double Arredondar(double valor, int decimais);

// "0,98 KB", "1,50 KB", "512,00 B": two decimals with the default locale's
// decimal separator.
QString FormatarTamanhoBytes(qint64 bytes);

#pragma once

#include <QChar>
#include <QString>

// Modulo-11 digit (weights 2..9 from the right); remainder 0 or 1 gives '0'.
// The input is not checked: any character counts as its code minus '0'.
QChar CalcularDVModulo11(const QString &digitos);

// EAN-13 check digit of the first 12 characters. Throws ZuvError
// when there are fewer than 12 or one of them is not a digit 0-9.
QString CalcularDVEAN13(const QString &codigo);

// Modulo-10 check digit of EAN-13, EAN-8 and UPC-A: weights 3 and 1 alternating
// from the rightmost digit, whatever the length. Non-digits are not checked
// here; callers pass digits only.
QChar CalcularDVEAN(const QString &digitos);

// True when the last character is the EAN check digit of the ones before it
// (EAN-13, EAN-8, UPC-A...). Texts shorter than two characters or holding a
// non-digit are simply not valid codes.
bool ValidarDVEAN13(const QString &codigo);

/*
 * Computes check digits for modulo-11 codes and for EAN/UPC barcodes, and validates an EAN by
 * recomputing its last digit from the others. Each character is mapped to a number by subtracting
 * the code of '0'; only CalcularDVEAN13 and ValidarDVEAN13 reject non-digits.
 */
#include "core/util/checkdigits.h"

#include "ground/zuverror.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int valueOf(QChar c)
{
    return int(c.unicode()) - '0';
}

QChar digitChar(int d)
{
    return QChar(char16_t(u'0' + d));
}

} // namespace

QChar CalcularDVModulo11(const QString &digitos)
{
    qint64 soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += qint64(peso) * valueOf(digitos.at(i));
        // Weights cycle 2 to 9 from the rightmost character, then restart at 2. For "123": 3*2 +
        // 2*3 + 1*4 = 16, the remainder is 5 and the digit is 6.
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Characters below '0' can make the sum negative; keep the remainder in 0..10
    // so the answer is always one digit.
    const int r = int(((soma % 11) + 11) % 11);
    return r <= 1 ? QLatin1Char('0') : digitChar(11 - r);
}

QString CalcularDVEAN13(const QString &codigo)
{
    if (codigo.size() < 12)
        throw ZuvError(QStringLiteral("Código \"%1\" com menos de 12 dígitos").arg(codigo));
    int total = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = codigo.at(i);
        if (!isAsciiDigit(c))
            throw ZuvError(QStringLiteral("\"%1\" não é um código numérico válido").arg(codigo));
        // Even positions from the left weigh 1 and odd ones 3. The digit brings the total up to a
        // multiple of ten, so a total of 87 gives 3.
        total += valueOf(c) * (i % 2 == 0 ? 1 : 3);
    }
    return QString(digitChar((10 - total % 10) % 10));
}

QChar CalcularDVEAN(const QString &digitos)
{
    int total = 0;
    int peso = 3;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        total += valueOf(digitos.at(i)) * peso;
        // Weight 3 falls on the rightmost character; for 12 digits this matches CalcularDVEAN13's
        // 1,3 pattern read from the left.
        peso = peso == 3 ? 1 : 3;
    }
    return digitChar(((10 - total % 10) % 10 + 10) % 10);
}

bool ValidarDVEAN13(const QString &codigo)
{
    if (codigo.size() < 2)
        return false;
    for (QChar c : codigo)
        if (!isAsciiDigit(c))
            return false;
    // The last character is compared with the digit recomputed from all the characters before it.
    return codigo.back() == CalcularDVEAN(codigo.left(codigo.size() - 1));
}

#include "core/util/numberroutines.h"

#include <QLocale>
#include <cmath>

double Arredondar(double valor, int decimais)
{
    const double escala = std::pow(10.0, decimais);
    // 15 significant digits is the precision a double holds reliably: the text
    // round trip turns 267.49999999999997 into 267.5 before the halves are decided.
    const double escalado = QString::number(valor * escala, 'g', 15).toDouble();
    double inteiro = 0;
    const double fracao = std::modf(escalado, &inteiro);
    if (fracao >= 0.5)
        inteiro += 1;
    else if (fracao <= -0.5)
        inteiro -= 1;
    return inteiro / escala;
}

QString FormatarTamanhoBytes(qint64 bytes)
{
    static const char *const unidades[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    double valor = double(bytes);
    int divisoes = 0;
    while (valor >= 1024) {
        valor /= 1024;
        ++divisoes;
    }
    if (valor >= 1000) {
        valor /= 1024;
        ++divisoes;
    }
    if (divisoes >= 7)
        return QStringLiteral("too large");
    return QLocale().toString(valor, 'f', 2) + QLatin1Char(' ') + QLatin1String(unidades[divisoes]);
}

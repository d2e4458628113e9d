/*
 * Converts whole-centimetre sides to metres, millimetres and inches, and computes the area and
 * price in square metres. It also holds the shared results the calculator dialog leaves for the
 * product picker.
 */
#include "orders/produtos/calculadoram2.h"

#include <QLocale>

namespace CalculadoraM2 {

double AreaM2 = 0;
double AlturaCm = 0;
double LarguraCm = 0;

Lado Converter(int centimetros)
{
    // Example: 150 cm gives 1.5 m, 1500 mm and 59.055 in.
    return {centimetros * FatorMetro, centimetros * FatorMilimetro, centimetros * FatorPolegada};
}

double Area(int lado1Cm, int lado2Cm)
{
    return (lado1Cm * FatorMetro) * (lado2Cm * FatorMetro);
}

Money Preco(Money valorVenda, double area)
{
    return valorVenda.multiplied(area);
}

bool UnidadeMetroQuadrado(const QString &unidade)
{
    QString u = unidade.trimmed().toUpper();
    u.replace(QChar(0x00B2), QLatin1Char('2'));
    // Example: " m² " trims and uppercases to "M²", becomes "M2" and matches.
    return u == QLatin1String("M2");
}

std::optional<int> LerLado(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

QString TextoGeral(double valor)
{
    // 15 significant digits drop the binary noise (150 x 0.3937 = 59,055).
    QLocale local(QLocale::Portuguese, QLocale::Brazil);
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(valor, 'g', 15);
}

} // namespace CalculadoraM2

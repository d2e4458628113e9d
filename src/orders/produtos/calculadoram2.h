#pragma once
#include "ground/money.h"

#include <QString>
#include <optional>

// Square metres of a print job from its two sides in whole centimetres, and the
// values the picker reads back after the calculator closes.
namespace CalculadoraM2 {

inline constexpr double FatorMetro = 0.01;
inline constexpr double FatorMilimetro = 10;
inline constexpr double FatorPolegada = 0.3937;

// Handed back to the product picker. AreaM2 is the last computed area; the two
// sides are those typed when the dialog was confirmed (0 when cancelled).
extern double AreaM2;
extern double AlturaCm;
extern double LarguraCm;

struct Lado
{
    double metros = 0;
    double milimetros = 0;
    double polegadas = 0;
};
Lado Converter(int centimetros);
double Area(int lado1Cm, int lado2Cm);
// VALORVENDA x area, to the ten-thousandth.
Money Preco(Money valorVenda, double area);

// A side as typed: whole centimetres; nullopt when empty or not a whole number.
std::optional<int> LerLado(const QString &texto);

// The sale unit is the square metre: "M2" or the lookup list's "M²", any case.
bool UnidadeMetroQuadrado(const QString &unidade);

// The number in the locale's general form ("1,2", "59,055").
QString TextoGeral(double valor);

} // namespace CalculadoraM2

#pragma once

#include <QStringList>

class DataSet;

// The built-in list of Brazilian banks the bank picker offers, in its order:
// the three-digit code, " - " and the name.
const QStringList &ListaBancos();

// Puts the chosen entry of the list into the bank row: code, its modulo-11
// check digit and the name (an insertion stays an insertion).
void AplicarBancoEscolhido(DataSet &banco, const QString &entrada);

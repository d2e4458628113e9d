#pragma once

#include "ground/money.h"

#include <QString>

// An amount in Portuguese currency words, as receipts and contracts print it:
// "mil duzentos e trinta e quatro reais e cinquenta centavos", "um real",
// "um milhão de reais", "cinquenta centavos". Rounded half up to cents; the
// sign is ignored. Zero reads "zero reais".
QString ValorPorExtenso(Money valor);

#pragma once

#include "printing/textmode/txtprint_types.h"

#include <QByteArray>
#include <QStringList>

// The control codes of a printer model. A model number outside the table gets
// the Epson FX row.
TControlCodes CodigosDoModelo(TPrinterModel model);

// The bytes of a code text: blank-separated decimal values, each modulo 256.
// An empty text gives no bytes.
QByteArray BytesDoCodigo(const QString &codigo);

// Display names of the models, in model order ("Epson FX/LX/LQ" twice).
QString NomeDoModelo(TPrinterModel model);
QStringList NomesDosModelos();
// The first model of that name; false when no model has it.
bool ModeloPeloNome(const QString &nome, TPrinterModel &model);

#pragma once

#include "core/util/textroutines.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QVector>

// The symbologies the barcode components draw, in the order stored settings use.
enum TBarCodeTipo {
    btCode128A,
    btCode128B,
    btCode128C,
    btCode39,
    btCodeEAN13,
    btCode2e5I,   // Interleaved 2 of 5
    btCodeEAN8,
    btCodeUPCA
};

// One piece of the human-readable text under the bars and where it starts.
struct ParteLegenda
{
    enum Ancora {
        PosicaoLegenda,   // x = LegendaPos
        Modulo,           // x = left edge of module `modulo` (1-based) + deslocamento
        Fim,              // x = right edge of the last module + deslocamento
        Margem            // x = Esquerda + deslocamento
    };
    QString texto;
    Ancora ancora = PosicaoLegenda;
    int modulo = 0;
    int deslocamento = 0;
};

// A symbol ready to draw: one character per module ('1' black, '0' white), the
// modules that reach below the others (EAN/UPC guards), the legend, and what a
// scanner reads back.
struct SimboloBarras
{
    QString modulos;
    QVector<bool> guardas;
    QList<ParteLegenda> legenda;
    QString dados;
    QVector<int> valores;   // Code 128: start, data, check symbol values
};

// Characters a symbology cannot encode are dropped, lengths are padded or cut and
// a given check digit is replaced by the computed one: there is no error path.
SimboloBarras CodificarBarras(TBarCodeTipo tipo, const QString &texto);

// Routines of the encoders, by symbology. Module texts use "P"/"B" (black/white)
// for Code 128, Code 39 and Interleaved 2 of 5, "1"/"0" for EAN and UPC.
// Value of a character in Code 128 set B (blank to "~" are 0 to 94); -1 when it has none.
int Posicao128(QChar c);
// Check symbol value of the text in set "A", "B" or "C".
int Digito128(const QString &texto, QChar tipo);
// Modulo-10 check digit of EAN-13, EAN-8 and UPC-A (weights 3/1 from the right).
QChar DigitoEAN13(const QString &digitos);
QString PretoBranco128(const QString &texto, QChar tipo);
QString PretoBranco39(const QString &texto);
QString PretoBrancoEAN13(const QString &texto);
QString PretoBrancoEAN8(const QString &texto);
QString PretoBrancoUPCA(const QString &texto);
QString PretoBrancoI25(const QString &texto);

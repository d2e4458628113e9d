#pragma once

#include "printing/barcode/barcode.h"

#include <QFont>
#include <QRectF>
#include <QSize>

class QPainter;

// Where and how big a symbol is drawn, in pixels of the component (1/96 inch).
struct GeometriaBarras
{
    int esquerda = 10;          // x of the first module; also the right-hand margin
    int superior = 10;          // y of the top of the bars
    int altura = 60;            // y of the bottom of the bars and of the top of the legend
    int largura = 1;            // module width
    bool legenda = false;
    int legendaPos = 11;
    QFont fonte;
    int alturaComponente = 75;  // height of the white background
};

// Width of the component once the symbol is drawn: Esquerda on both sides of the modules.
int LarguraBarras(const SimboloBarras &simbolo, const GeometriaBarras &g);

// Paints the white background, the modules and the legend with the painter's
// coordinates taken as the component's pixels; answers the component's width.
int CriaBarras(QPainter &p, const SimboloBarras &simbolo, const GeometriaBarras &g);

// For report layouts on any device: the component's box (LarguraBarras wide,
// alturaComponente high) scaled with its proportions kept to fit `destino`,
// from its top-left corner. Bars are filled rectangles without antialiasing.
void DesenharCodigoBarras(QPainter &p, const QRectF &destino, TBarCodeTipo tipo, const QString &texto,
                          const GeometriaBarras &g);
QSize TamanhoCodigoBarras(TBarCodeTipo tipo, const QString &texto, const GeometriaBarras &g);

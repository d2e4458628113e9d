#pragma once

#include "printing/textmode/txtprint_document.h"

#include <QLine>
#include <QRect>

#include <functional>

class QPainter;

// Graphic ("Windows") mode: a page drawn on a canvas 640 units wide, a line
// being 12 units, then stretched over the printer page. The layout is plain
// geometry; the painter draws it on any device.
struct ParametrosGraficos
{
    int linhas = 0;             // the printer's Lines: items below it are left out
    int margemTopo = 0;         // WinMarginTop
    double alturaPolegadas = 0; // of the printer page
    bool preview = false;       // the preview's margins of 9, frame and lowered pictures
    bool comImagens = true;
};

struct TextoGrafico
{
    QRect alvo;
    QString texto;
    TFastFont fonte;
};

struct ImagemGrafica
{
    QPoint origem;
    const QPicture *picture = nullptr;
};

struct PaginaGrafica
{
    QSize tamanho;
    int colunas = 0;
    double celula = 0;
    bool moldura = false;
    QList<ImagemGrafica> imagens;
    QList<TextoGrafico> textos;
    QList<QLine> linhas;
};

PaginaGrafica MontarPaginaGrafica(const TDocument &doc, const TPage &page, const ParametrosGraficos &p);

// Draws the page; `continuar` runs after each item and stops the drawing when
// it answers false.
void DesenharPaginaGrafica(QPainter &painter, const PaginaGrafica &pagina,
                           const std::function<bool()> &continuar = {});

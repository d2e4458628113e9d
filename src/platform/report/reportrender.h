#pragma once

#include "platform/report/reportmodel.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;

// Renderers of a laid-out Document. Painting works in hundredths of a
// millimetre scaled onto the device, so screen, printer and PDF show the same page.
namespace Report {

// Draws page `page` (0-based) so that the whole paper fills `target` (device units).
void DesenharPagina(QPainter &painter, const Document &doc, int page, const QRectF &target);

// The page as a picture on white at `dpi` dots per inch (preview, HTML of custom items).
QImage ImagemPagina(const Document &doc, int page, double dpi = 96);

// Every page onto a printer that is set up already (printer chosen, copies);
// the paper size and job name are the document's. False when the printer failed.
bool Imprimir(const Document &doc, QPrinter &printer);

// The document as a PDF file, written atomically. Throws ZuvError when it cannot.
void SalvarPdf(const Document &doc, const QString &path);

// The document as one HTML page: each page a box of the paper's size with every
// text escaped at its place, lines in SVG, pictures inline.
QString DocumentoHtml(const Document &doc);
// Writes DocumentoHtml as UTF-8, atomically. Throws ZuvError when it cannot.
void SalvarHtml(const Document &doc, const QString &path);

// A QR code of the text's UTF-8 bytes (error correction M), as large as fits
// centred in `rect`; a PaintFunction for Band::addCustom. Draws nothing for an
// empty text or one too long to encode.
void PintarQrCode(QPainter &painter, const QRectF &rect, const QString &text);

// The QR code's modules, one pixel each, with a quiet zone of `margem` modules.
// `codificacao`: 0 automatic, 1 numeric, 2 alphanumeric, 3 ISO-8859-1, 4 UTF-8,
// 5 UTF-8 with byte-order mark. UTF-8 text beyond ASCII carries the UTF-8 ECI
// marker, so readers do not take it for another character set. Null for an
// empty text or one too long to encode.
QImage MatrizQrCode(const QString &text, int codificacao = 0, int margem = 0);

} // namespace Report

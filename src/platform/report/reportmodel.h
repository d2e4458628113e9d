#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;

// The laid-out report: pages of positioned items in millimetres from the
// paper's top-left corner, independent of any device. The layout engine
// (reportlayout.h) produces it; the renderers (reportrender.h) draw it.
namespace Report {

enum class Align { Left, Center, Right };

struct Font
{
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString family = QStringLiteral("Liberation Sans");
};

// Paints into `rect` (painter units: hundredths of a millimetre) the element's
// resolved text (a barcode's digits, a QR code's line...).
using PaintFunction = std::function<void(QPainter &, const QRectF &rect, const QString &text)>;

struct Item
{
    enum class Kind { Text, Line, Frame, Image, CheckBox, Custom };
    Kind kind = Kind::Text;
    QString name;        // the element it came from (tests, translation)
    QRectF rect;         // mm on the page; a line runs from topLeft to bottomRight
    QString text;        // Text; Custom: what the painter draws
    Font font;
    Align align = Align::Left;
    bool wordWrap = false;
    bool inteiro = false;        // Text: an amount, quantity or date, drawn whole
    bool checked = false;        // CheckBox
    double penWidth = 0.2;       // Line, Frame, CheckBox: mm
    QImage image;                // Image: scaled into rect keeping its proportions
    PaintFunction paint;         // Custom
};

struct Page
{
    QList<Item> items;
};

struct Document
{
    QString title;                              // job name, window caption
    QSizeF paperSize = QSizeF(210, 297);        // mm, as printed (orientation applied)
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // Every text item named `name`, page by page (tests, callers that check a value).
    QStringList texts(const QString &name) const;
    // Every text of one page in reading order (top to bottom, left to right).
    QStringList pageTexts(int page) const;
    // The first item named `name`, or nullptr.
    const Item *find(const QString &name, int page = -1) const;
};

// Point size to a length in mm (1 pt = 1/72 in).
inline double PontosParaMm(double pt) { return pt * 25.4 / 72.0; }

// Renderers draw in hundredths of a millimetre, so fonts get an integer pixel
// size that is still fine enough.
constexpr double UnidadesPorMm = 100.0;
QFont FonteQt(const Font &font);
// Height in mm that the text takes in a box `largura` mm wide.
double AlturaTexto(const QString &text, const Font &font, double largura, bool wordWrap);
// The lines a word-wrapped text takes in a box `largura` mm wide, as drawn.
QStringList LinhasTexto(const QString &text, const Font &font, double largura);
// The text as one line of `largura` mm: what does not fit is cut and ends in "…".
QString TextoNaLargura(const QString &text, const Font &font, double largura);
// Reads as an amount, a quantity, a date or a time ("R$ 1.234,56", "1,5",
// "12.000", "05/03/2024 10:20"): drawn whole. A telephone, a document or a
// number typed as a text ("(81) 99999-8888", "123456789") does not.
bool TextoNumerico(const QString &text);

} // namespace Report

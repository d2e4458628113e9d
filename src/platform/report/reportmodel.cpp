/*
 * Queries a laid-out Document by element name or page, and measures text the way the renderers
 * draw it. Every measurement goes through FonteQt, which turns points into an integer pixel size
 * in hundredths of a millimetre. Heights, wrapped lines and elided text are computed in those
 * units and divided back to millimetres. TextoNumerico is a pure pattern test on trimmed text.
 */
#include "platform/report/reportmodel.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace Report {

// Walks pages in order and items in list order, so the result follows the document, not the
// position on the page. Non-text items with the same name are skipped, and an unknown name gives
// an empty list.
QStringList Document::texts(const QString &name) const
{
    QStringList out;
    for (const Page &p : pages)
        for (const Item &i : p.items)
            if (i.kind == Item::Kind::Text && i.name == name)
                out << i.text;
    return out;
}

QStringList Document::pageTexts(int page) const
{
    QList<const Item *> items;
    // A page outside the document gives an empty list.
    if (page < 0 || page >= pages.size())
        return {};
    for (const Item &i : pages[page].items)
        if (i.kind == Item::Kind::Text)
            items << &i;
    // Items on one line may differ by a fraction of a millimetre.
    std::stable_sort(items.begin(), items.end(), [](const Item *a, const Item *b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const Item *i : items)
        out << i->text;
    return out;
}

const Item *Document::find(const QString &name, int page) const
{
    for (int p = 0; p < pages.size(); ++p) {
        // Any negative page, the default -1 included, searches every page; a page past the end
        // finds nothing.
        if (page >= 0 && p != page)
            continue;
        for (const Item &i : pages[p].items)
            if (i.name == name)
                return &i;
    }
    return nullptr;
}

QFont FonteQt(const Font &font)
{
    QFont f(font.family);
    // 9 pt is 3.175 mm, times 100 gives 317.5, which rounds to 318 px; the max keeps tiny sizes at
    // 1 px.
    f.setPixelSize(std::max(1, int(std::lround(PontosParaMm(font.pointSize) * UnidadesPorMm))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double AlturaTexto(const QString &text, const Font &font, double largura, bool wordWrap)
{
    const QFontMetricsF fm(FonteQt(font));
    if (!wordWrap) {
        // Without wrapping, each newline adds one line spacing; empty text still takes one line.
        const int linhas = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
        return linhas * fm.lineSpacing() / UnidadesPorMm;
    }
    // A practically unbounded height lets the box grow to whatever the wrapped text needs.
    const QRectF r = fm.boundingRect(QRectF(0, 0, largura * UnidadesPorMm, 1e9),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return std::max(r.height(), fm.lineSpacing()) / UnidadesPorMm;
}

QString TextoNaLargura(const QString &text, const Font &font, double largura)
{
    const QFontMetricsF fm(FonteQt(font));
    return fm.elidedText(text, Qt::ElideRight, largura * UnidadesPorMm);
}

bool TextoNumerico(const QString &text)
{
    // Digits in groups of three or with decimals, with a sign, "R$" or "%"; a
    // date, a time or both. Digits alone or among dashes, slashes and brackets
    // (a telephone, a document, a house number) are a text like any other.
    static const QRegularExpression numero(QStringLiteral(
        "^(?:[-+]?(?:R\\$\\s?)?[-+]?(?:\\d{1,3}(?:\\.\\d{3})+(?:,\\d+)?|\\d+,\\d+)\\s?%?"
        "|R\\$\\s?[-+]?\\d+|[-+]?\\d+\\s?%"
        "|\\d{1,2}/\\d{1,2}/\\d{2,4}(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?"
        "|\\d{1,2}:\\d{2}(?::\\d{2})?)$"));
    return numero.match(text.trimmed()).hasMatch();
}

QStringList LinhasTexto(const QString &text, const Font &font, double largura)
{
    QStringList out;
    const QFont f = FonteQt(font);
    // Each hard line break starts a paragraph that is laid out on its own.
    for (const QString &paragrafo : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragrafo, f);
        QTextOption op;
        op.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(op);
        layout.beginLayout();
        bool algum = false;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(largura * UnidadesPorMm);
            // Trimmed so the space where a line broke neither leads nor trails it.
            out << paragrafo.mid(l.textStart(), l.textLength()).trimmed();
            algum = true;
        }
        layout.endLayout();
        // An empty paragraph creates no line, so an empty string keeps its place in the list.
        if (!algum)
            out << QString();
    }
    return out;
}

} // namespace Report

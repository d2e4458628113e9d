/*
 * Turns a report layout into positioned page items. Rows come from a RowSource, either a data set
 * or a list of maps, and bands made of elements are registered on ReportLayout. build runs
 * Paginador twice, the first run only to count pages for the page-count texts. Paginador walks the
 * rows, opening and closing groups on key changes, and places detail, sub-detail, group and
 * summary bands top to bottom. It breaks the page when a band would cross into the page footer and
 * keeps running sums and counts per element, keyed by the element's address. After each band is
 * written, AcomodarValores widens amounts that do not fit and trims the texts beside them.
 */
#include "platform/report/reportlayout.h"

#include "platform/dataset/dataset.h"

#include <QDate>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace Report {

// ---- rows -------------------------------------------------------------------

QString RowSource::text(int row, const QString &field) const
{
    // The base text formats the raw value; DataSetRows overrides it with the data set's own
    // display text.
    return TextoValor(value(row, field));
}

QString TextoValor(const QVariant &v)
{
    // Null and invalid values give an empty text. Doubles go through Money with two decimals,
    // dates through fixed day-first patterns.
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(v.toDouble()).toString(2);
    default:
        return v.toString();
    }
}

int DataSetRows::count() const
{
    if (!m_ds.active())
        return 0;
    m_ds.countRows();   // a list still counting is printed whole
    return m_ds.recordCount();
}

QVariant DataSetRows::value(int row, const QString &field) const
{
    const Field *f = m_ds.findField(field);
    // Unknown fields and rows outside 0..count()-1 give an invalid value, which the formatters
    // here turn into an empty text.
    if (!f || row < 0 || row >= count())
        return QVariant();
    return m_ds.valueAt(row, f->index());
}

QString DataSetRows::text(int row, const QString &field) const
{
    const Field *f = m_ds.findField(field);
    if (!f || row < 0 || row >= count())
        return QString();
    return m_ds.displayTextAt(row, f->index());
}

// Keys are upper-cased here and again on lookup, so "Nome" and "NOME" reach the same entry. Keys
// differing only in case collapse to the one iterated last.
ListRows::ListRows(const QList<QVariantMap> &rows)
{
    for (const QVariantMap &r : rows) {
        QVariantMap up;
        for (auto it = r.begin(); it != r.end(); ++it)
            up.insert(it.key().toUpper(), it.value());
        m_rows << up;
    }
}

QVariant ListRows::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows[row].value(field.toUpper());
}

QVariant Context::value(const QString &field) const
{
    // Without a source, or at row -1 (no current row), the value is invalid.
    return rows && row >= 0 ? rows->value(row, field) : QVariant();
}

QString Context::text(const QString &field) const
{
    return rows && row >= 0 ? rows->text(row, field) : QString();
}

// ---- values -----------------------------------------------------------------

Money ValorMonetario(const QVariant &value)
{
    // Integers count whole units, so 7 becomes 700 cents. Text tries the plain decimal form first,
    // then Money::parse on the untrimmed text; anything unreadable gives a default Money.
    if (!value.isValid() || value.isNull())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money::fromCents(value.toLongLong() * 100);
    default:
        if (auto m = Money::fromDecimalString(value.toString().trimmed()))
            return *m;
        if (auto m = Money::parse(value.toString()))
            return *m;
        return Money();
    }
}

QString FormatarValor(const QVariant &value, const QString &mask, const QString &fallback)
{
    // With no mask or no value, the fallback is returned untouched; textOf passes the row's
    // display text there.
    if (mask.isEmpty() || !value.isValid() || value.isNull())
        return fallback;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(mask);
    case QMetaType::QTime:
        return value.toTime().toString(mask);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(mask);
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Every numeric type is formatted through Money, so an integer field takes the same masks
        // as an amount.
        return ValorMonetario(value).format(mask);
    default:
        if (auto m = Money::fromDecimalString(value.toString().trimmed()))
            return m->format(mask);
        return fallback;
    }
}

// ---- building a layout ------------------------------------------------------

namespace {

// Elements live in a deque, so the returned reference stays valid as later elements are appended.
// Callers keep it to set further properties.
Element &novo(std::deque<Element> &els, Element::Kind kind, const QString &name, const QRectF &rect,
              const Font &font = {}, Align align = Align::Left)
{
    Element e;
    e.kind = kind;
    e.name = name;
    e.rect = rect;
    e.font = font;
    e.align = align;
    els.push_back(std::move(e));
    return els.back();
}

} // namespace

Element &Band::addLabel(const QString &name, const QString &text, const QRectF &rect, const Font &font, Align align)
{
    Element &e = novo(elements, Element::Kind::Label, name, rect, font, align);
    e.caption = text;
    return e;
}

Element &Band::addField(const QString &name, const QString &field, const QRectF &rect, const Font &font,
                        Align align, const QString &mask)
{
    Element &e = novo(elements, Element::Kind::Field, name, rect, font, align);
    e.field = field;
    e.mask = mask;
    return e;
}

Element &Band::addExpression(const QString &name, std::function<QString(const Context &)> expression,
                             const QRectF &rect, const Font &font, Align align)
{
    Element &e = novo(elements, Element::Kind::Expression, name, rect, font, align);
    e.expression = std::move(expression);
    return e;
}

Element &Band::addSum(const QString &name, const QString &field, const QRectF &rect, const QString &mask,
                      const Font &font, Align align)
{
    Element &e = novo(elements, Element::Kind::Sum, name, rect, font, align);
    e.field = field;
    e.mask = mask;
    return e;
}

Element &Band::addCount(const QString &name, const QRectF &rect, const Font &font, Align align)
{
    Element &e = novo(elements, Element::Kind::Count, name, rect, font, align);
    // Counts are formatted through Money, and this mask prints them as whole numbers.
    e.mask = QStringLiteral("0");
    return e;
}

Element &Band::addSystemData(const QString &name, SystemData data, const QRectF &rect, const Font &font, Align align)
{
    Element &e = novo(elements, Element::Kind::System, name, rect, font, align);
    e.system = data;
    return e;
}

Element &Band::addLine(const QString &name, const QPointF &from, const QPointF &to, double penWidth)
{
    // The two points become the rect's opposite corners.
    Element &e = novo(elements, Element::Kind::Line, name, QRectF(from, to));
    e.penWidth = penWidth;
    return e;
}

Element &Band::addFrame(const QString &name, const QRectF &rect, double penWidth)
{
    Element &e = novo(elements, Element::Kind::Frame, name, rect);
    e.penWidth = penWidth;
    return e;
}

Element &Band::addImage(const QString &name, const QImage &image, const QRectF &rect)
{
    Element &e = novo(elements, Element::Kind::Image, name, rect);
    e.image = image;
    return e;
}

Element &Band::addCheckBox(const QString &name, const QString &field, const QRectF &rect)
{
    Element &e = novo(elements, Element::Kind::CheckBox, name, rect);
    e.field = field;
    return e;
}

Element &Band::addCustom(const QString &name, const QString &field, const QRectF &rect, PaintFunction paint)
{
    Element &e = novo(elements, Element::Kind::Custom, name, rect);
    e.field = field;
    e.paint = std::move(paint);
    return e;
}

Element *Band::element(const QString &name)
{
    for (Element &e : elements)
        if (e.name == name)
            return &e;
    return nullptr;
}

// Children form a single chain: a new child hangs under the last one, takes the band's kind, and
// is placed right after its parent.
Band &Band::addChild(const QString &name, double height)
{
    Band *ultimo = this;
    while (ultimo->child)
        ultimo = ultimo->child.get();
    ultimo->child = std::make_shared<Band>();
    ultimo->child->kind = kind;
    ultimo->child->name = name;
    ultimo->child->height = height;
    return *ultimo->child;
}

ReportLayout::ReportLayout(const QString &t) : title(t) {}

// Header and footer start at height 0. Until they receive elements or a height they take no room,
// and place() only passes on to their children.
SubDetail &ReportLayout::addSubDetail(const QString &name, std::shared_ptr<const RowSource> rows)
{
    SubDetail sd;
    sd.name = name;
    sd.rows = std::move(rows);
    sd.header.name = name + QStringLiteral("Header");
    sd.header.height = 0;
    sd.detail.name = name;
    sd.footer.name = name + QStringLiteral("Footer");
    sd.footer.height = 0;
    m_subDetails.push_back(std::move(sd));
    return m_subDetails.back();
}

SubDetail *ReportLayout::subDetail(const QString &name)
{
    for (SubDetail &sd : m_subDetails)
        if (sd.name == name)
            return &sd;
    return nullptr;
}

// One band per kind. Adding a kind already present replaces that band in its slot, so references
// to the old band now see the new one.
Band &ReportLayout::addBand(BandKind kind, const QString &name, double height)
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    for (Band &old : m_bands)
        if (old.kind == kind) {
            old = std::move(b);
            return old;
        }
    m_bands.push_back(std::move(b));
    return m_bands.back();
}

Band *ReportLayout::band(BandKind kind)
{
    for (Band &b : m_bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// Zero-height header and footer: a group that prints neither still resets its footer's sums on
// each key change.
Group &ReportLayout::addGroup(const QString &name, std::function<QVariant(const Context &)> key)
{
    Group g;
    g.name = name;
    g.key = std::move(key);
    g.header.kind = BandKind::GroupHeader;
    g.header.name = name + QStringLiteral("Header");
    g.header.height = 0;
    g.footer.kind = BandKind::GroupFooter;
    g.footer.name = name + QStringLiteral("Footer");
    g.footer.height = 0;
    m_groups.push_back(std::move(g));
    return m_groups.back();
}

Group &ReportLayout::addGroup(const QString &name, const QString &field)
{
    // The field name is copied into the closure, and the key is that field's value in the current
    // row.
    return addGroup(name, [field](const Context &c) { return c.value(field); });
}

namespace {

// Every band of the layout with its chained children.
QList<Band *> todasBandas(std::deque<Band> &bands, std::deque<Group> &groups, std::deque<SubDetail> &subs)
{
    // Bands come first, then group headers and footers, then sub-detail bands, each followed by
    // its children. findBand and element return the first match in this order.
    QList<Band *> out;
    const auto com = [&out](Band &b) {
        for (Band *x = &b; x; x = x->child.get())
            out << x;
    };
    for (Band &b : bands)
        com(b);
    for (Group &g : groups) {
        com(g.header);
        com(g.footer);
    }
    for (SubDetail &sd : subs) {
        com(sd.header);
        com(sd.detail);
        com(sd.footer);
    }
    return out;
}

} // namespace

Band *ReportLayout::findBand(const QString &name)
{
    for (Band *b : todasBandas(m_bands, m_groups, m_subDetails))
        if (b->name == name)
            return b;
    return nullptr;
}

Element *ReportLayout::element(const QString &name)
{
    for (Band *b : todasBandas(m_bands, m_groups, m_subDetails))
        if (Element *e = b->element(name))
            return e;
    return nullptr;
}

// ---- laying out -------------------------------------------------------------

namespace {

// An amount, quantity or date wider than its cell keeps the edge it is aligned
// to and takes the room it needs beside it, within the band's width (the
// paper's, or a label's); a text whose cell that room covers ends before it,
// and every other text ends in "…" where its cell ends.
void AcomodarValores(QList<Item> &items, qsizetype primeiro, double x, double largura)
{
    constexpr double folga = 1.0;   // mm: a blank between an amount and the text beside it
    for (qsizetype i = primeiro; i < items.size(); ++i) {
        Item &v = items[i];
        // Only texts judged whole, meaning amounts, counts and dates, are widened; the rest wait
        // for the trimming loop.
        if (v.kind != Item::Kind::Text || !v.inteiro)
            continue;
        const QFontMetricsF fm(FonteQt(v.font));
        double w = 0;
        for (const QString &l : v.text.split(QLatin1Char('\n')))
            w = std::max(w, fm.horizontalAdvance(l) / UnidadesPorMm);
        if (w <= v.rect.width())
            continue;
        const QRectF celula = v.rect;
        QRectF r = celula;
        r.setWidth(w);
        // Right-aligned keeps its right edge, centred grows both ways, left-aligned grows
        // rightwards. A right-aligned 80–100 mm cell needing 26 mm becomes 74–100.
        if (v.align == Align::Right)
            r.moveRight(celula.right());
        else if (v.align == Align::Center)
            r.moveLeft(celula.center().x() - w / 2);
        // Clamped to the band, right edge first and then left. A value wider than the whole band
        // therefore starts at x.
        if (r.right() > x + largura)
            r.moveRight(x + largura);
        if (r.left() < x)
            r.moveLeft(x);
        v.rect = r;
        for (qsizetype j = primeiro; j < items.size(); ++j) {
            Item &o = items[j];
            if (j == i || o.kind != Item::Kind::Text || o.inteiro || o.wordWrap)
                continue;
            if (o.rect.bottom() <= r.top() + 0.01 || o.rect.top() >= r.bottom() - 0.01)
                continue;   // another line
            if (o.rect.right() <= r.left() || o.rect.left() >= r.right())
                continue;
            // A neighbour starting left of the cell is cut to end folga before the widened value.
            // One ending right of the cell is pushed to start folga after it. Each new edge stays
            // within the neighbour's own span, so its width never goes negative.
            if (o.rect.left() < celula.left())
                o.rect.setRight(std::max(o.rect.left(), std::min(o.rect.right(), r.left() - folga)));
            else if (o.rect.right() > celula.right())
                o.rect.setLeft(std::min(o.rect.right(), std::max(o.rect.left(), r.right() + folga)));
        }
    }
    for (qsizetype i = primeiro; i < items.size(); ++i) {
        Item &o = items[i];
        // Runs after all widening, so each neighbour is cut to its final width.
        if (o.kind == Item::Kind::Text && !o.inteiro && !o.wordWrap)
            o.text = TextoNaLargura(o.text, o.font, o.rect.width());
    }
}

// One running total per Sum or Count element; contagem is the number of rows that fed it.
struct Acumulado
{
    Money soma;
    int contagem = 0;
};

class Paginador
{
public:
    Paginador(const ReportLayout &rep, const QDateTime &printed, int pageCount)
        : m_rep(rep), m_printed(printed), m_pageCount(pageCount)
    {
        const PageSetup &ps = rep.page;
        // Positions are millimetres from the paper's top-left, and landscape swaps the paper's
        // sides. A 210 mm width with 10 mm margins, two columns and a 5 mm gap gives a 190 mm band
        // and columns of (190 - 5) / 2 = 92.5 mm.
        m_paper = ps.landscape ? ps.paperSize.transposed() : ps.paperSize;
        m_left = ps.margins.left();
        m_width = m_paper.width() - ps.margins.left() - ps.margins.right();
        m_top = ps.margins.top();
        m_bottom = m_paper.height() - ps.margins.bottom();
        // At least one column, even when the setup says 0 or less.
        m_columns = std::max(1, ps.columns);
        m_columnWidth = (m_width - (m_columns - 1) * ps.columnGap) / m_columns;
        // Bands indexed by kind; a kind the layout lacks makes usable() return null.
        for (const Band &b : rep.bands())
            m_bandOf[int(b.kind)] = &b;
    }

    Document run()
    {
        Document doc;
        doc.title = m_rep.title;
        doc.paperSize = m_paper;
        const RowSource *rows = m_rep.rows();
        const int n = rows ? rows->count() : 0;
        // A source with no rows prints nothing unless printIfEmpty is set. With no source at all,
        // the detail is placed once with row -1.
        if (rows && n == 0 && !m_rep.printIfEmpty)
            return doc;
        m_ctx.rows = rows;
        m_ctx.printed = m_printed;
        m_ctx.pageCount = m_pageCount;
        m_ctx.row = rows && n > 0 ? 0 : -1;
        startPage();
        const auto &groups = m_rep.groups();
        QList<QVariant> keys;
        if (!rows) {
            detail(-1);
        } else {
            for (int r = 0; r < n; ++r) {
                m_ctx.row = r;
                // Rows the detail's printIf rejects are skipped entirely: no group test, no sums,
                // no record number.
                if (const Band *d = usable(BandKind::Detail); d && d->printIf && !d->printIf(m_ctx))
                    continue;
                // The first group whose key changed closes itself and every inner group.
                int changed = keys.isEmpty() ? 0 : -1;
                QList<QVariant> now;
                for (const Group &g : groups)
                    now << (g.key ? g.key(m_ctx) : QVariant());
                // With groups by state then city, keys (SP, Santos) followed by (SP, Campinas)
                // give changed = 1, so only the city closes and reopens. The first row has no keys
                // yet, so changed is 0 and every header opens.
                for (int g = 0; changed < 0 && g < int(groups.size()); ++g)
                    if (now[g] != keys[g])
                        changed = g;
                if (changed >= 0) {
                    if (!keys.isEmpty()) {
                        const int atual = r;
                        // Footers print with the previous row current, so their fields show the
                        // group that just ended.
                        m_ctx.row = m_lastRow;
                        for (int g = int(groups.size()) - 1; g >= changed; --g)
                            place(groups[g].footer);
                        m_ctx.row = atual;
                    }
                    for (int g = changed; g < int(groups.size()); ++g) {
                        // Sums restart only after the old footers have printed, so each footer
                        // totals its own group's rows.
                        for (const Element &e : groups[g].footer.elements)
                            m_acc.remove(&e);
                        place(groups[g].header);
                    }
                }
                keys = now;
                detail(r);
            }
            // After the last row, every open group closes from the innermost outwards.
            if (!keys.isEmpty()) {
                m_ctx.row = m_lastRow;
                for (int g = int(groups.size()) - 1; g >= 0; --g)
                    place(groups[g].footer);
            }
        }
        // The summary sees the last detail row, as the footers do.
        if (m_lastRow >= 0)
            m_ctx.row = m_lastRow;
        if (const Band *s = usable(BandKind::Summary))
            place(*s);
        finishPage(true);
        doc.pages = m_pages;
        return doc;
    }

private:
    // A disabled band counts as absent everywhere.
    const Band *usable(BandKind kind) const
    {
        const Band *b = m_bandOf.value(int(kind));
        return b && b->enabled ? b : nullptr;
    }

    double footerHeight() const
    {
        const Band *f = usable(BandKind::PageFooter);
        return f ? f->height : 0;
    }

    // Page header, title and column header go on under m_semQuebra, so neither they nor their
    // children are tested for a page break. The page footer's sums restart on each page.
    void startPage()
    {
        m_pages.append(Page());
        m_ctx.page = int(m_pages.size());
        m_y = m_top;
        m_column = 0;
        m_lineHeight = 0;
        m_pageFresh = true;
        m_semQuebra = true;
        if (const Band *f = usable(BandKind::PageFooter))
            for (const Element &e : f->elements)
                m_acc.remove(&e);
        // The first page gets the header only when firstPageHeader is set; the title appears only
        // on page 1.
        if (const Band *h = usable(BandKind::PageHeader); h && (m_ctx.page > 1 || m_rep.page.firstPageHeader))
            put(*h, m_left, m_width);
        if (m_ctx.page == 1)
            if (const Band *t = usable(BandKind::Title))
                put(*t, m_left, m_width);
        if (const Band *c = usable(BandKind::ColumnHeader))
            put(*c, m_left, m_width);
        m_semQuebra = false;
        // The page is still fresh after the headers, so the first band on a page is never sent to
        // a further page.
        m_pageFresh = true;
    }

    void finishPage(bool last)
    {
        endColumns();
        const Band *f = usable(BandKind::PageFooter);
        if (f && (!last || m_rep.page.lastPageFooter)) {
            // The page footer sits flush against the bottom margin, wherever the flow has reached.
            m_y = m_bottom - f->height;
            m_semQuebra = true;
            put(*f, m_left, m_width);
            m_semQuebra = false;
        }
    }

    void endColumns()
    {
        // Closes a row of columns in progress by moving the flow below its tallest detail.
        if (m_column > 0) {
            m_y += m_lineHeight;
            m_column = 0;
            m_lineHeight = 0;
        }
    }

    void detail(int r)
    {
        const Band *d = usable(BandKind::Detail);
        // Counts every row that passed printIf, also when the detail band is disabled.
        ++m_ctx.recordNumber;
        // The page break comes first, so the row counts in the sums of the page it is on.
        const double h = d ? heightOf(*d) : 0;
        // With columns, the break is tested only at the start of a row of columns; later columns
        // share that row's top.
        if (d && (m_columns == 1 || m_column == 0)) {
            if (m_columns == 1)
                endColumns();
            if (!m_pageFresh && m_y + h > m_bottom - footerHeight()) {
                finishPage(false);
                startPage();
            }
        }
        // Every sum sees the row, printed or not (a disabled detail still sums).
        for (const Band &b : m_rep.bands())
            accumulate(b);
        for (const Group &g : m_rep.groups())
            accumulate(g.footer);
        m_lastRow = r;
        if (!d) {
            subDetails();
            return;
        }
        if (m_columns == 1) {
            place(*d);
            subDetails();
            return;
        }
        // With 92.5 mm columns and a 5 mm gap, column 1 starts 97.5 mm right of the margin.
        const double x = m_left + m_column * (m_columnWidth + m_rep.page.columnGap);
        const double y0 = m_y;
        put(*d, x, m_columnWidth);
        // put() moved the flow down, so it is reset for the next column; the tallest column is
        // kept for endColumns.
        m_y = y0;
        m_lineHeight = std::max(m_lineHeight, h);
        m_pageFresh = false;
        if (++m_column == m_columns)
            endColumns();
    }

    // The sub-details of the current master row, each over its own rows.
    void subDetails()
    {
        for (const SubDetail &sd : m_rep.subDetails()) {
            if (!sd.enabled)
                continue;
            // The master's source and row are saved and restored, so the bands that follow still
            // see the master row.
            const RowSource *antes = m_ctx.rows;
            const int linhaAntes = m_ctx.row;
            m_ctx.rows = sd.rows.get();
            const int n = sd.rows ? sd.rows->count() : 0;
            m_ctx.row = n > 0 ? 0 : -1;
            // The sub-detail's sums restart for each master row.
            for (const Band *b = &sd.footer; b; b = b->child.get())
                for (const Element &e : b->elements)
                    m_acc.remove(&e);
            place(sd.header);
            for (int r = 0; r < n; ++r) {
                m_ctx.row = r;
                if (sd.detail.printIf && !sd.detail.printIf(m_ctx))
                    continue;
                accumulate(sd.footer);
                place(sd.detail);
            }
            // The footer sees the last sub-row, or no row when there were none.
            m_ctx.row = n > 0 ? n - 1 : -1;
            place(sd.footer);
            m_ctx.rows = antes;
            m_ctx.row = linhaAntes;
        }
    }

    void accumulate(const Band &b)
    {
        for (const Element &e : b.elements) {
            if (e.kind == Element::Kind::Sum) {
                Acumulado &a = m_acc[&e];
                // A custom amount function takes precedence over the field's value.
                a.soma += e.amount ? e.amount(m_ctx) : ValorMonetario(m_ctx.value(e.field));
                ++a.contagem;
            } else if (e.kind == Element::Kind::Count) {
                ++m_acc[&e].contagem;
            }
        }
    }

    // Places a band in the flow, starting a page when it does not fit.
    void place(const Band &b)
    {
        if (!b.enabled)
            return;
        // An empty zero-height band takes no room and no page test, but its child chain still goes
        // in.
        if (b.height <= 0 && b.elements.empty()) {
            placeChild(b);
            return;
        }
        endColumns();
        const double h = heightOf(b);
        const Element *memo = divisivel(b);
        // With the flow at 270 mm, a 15 mm band and the footer's top at 280 mm, 285 > 280, so the
        // band moves to a new page unless the page is still fresh.
        if (m_y + h > limite()) {
            // A memo band splits where it stands when some of its lines fit;
            // otherwise it starts a page, and splits there when still too tall.
            if (memo && partir(b, *memo))
                return;
            // On a fresh page a break gains nothing, so the band is put where it stands.
            if (!m_pageFresh) {
                finishPage(false);
                startPage();
                if (memo && m_y + h > limite() && partir(b, *memo))
                    return;
            }
        }
        put(b, m_left, m_width);
        m_pageFresh = false;
        placeChild(b);
    }

    void placeChild(const Band &b)
    {
        if (b.child)
            place(*b.child);
    }

    double limite() const { return m_bottom - footerHeight(); }

    // The first enabled element that stretches, wraps and is not custom; only that one is split.
    const Element *divisivel(const Band &b) const
    {
        for (const Element &e : b.elements)
            if (e.enabled && e.stretch && e.wordWrap && e.kind != Element::Kind::Custom)
                return &e;
        return nullptr;
    }

    // The memo's lines that fit go with the band here, the rest on the pages
    // after, alone. False (nothing placed) when not even one line fits here.
    bool partir(const Band &b, const Element &memo)
    {
        const QStringList linhas = LinhasTexto(textOf(memo), memo.font, memo.rect.width());
        // Counts the lines from `de` whose joined height fits the space; the 0.01 tolerance
        // absorbs rounding.
        const auto cabem = [&](int de, double espaco) {
            int n = 0;
            while (de + n < linhas.size()
                   && AlturaTexto(linhas.mid(de, n + 1).join(QLatin1Char('\n')), memo.font, memo.rect.width(), true)
                          <= espaco + 0.01)
                ++n;
            return n;
        };
        // Room here is measured from the memo's own top inside the band.
        int n = cabem(0, limite() - m_y - memo.rect.top());
        if (n < 1)
            return false;
        m_trecho = &memo;
        m_textoTrecho = linhas.mid(0, n).join(QLatin1Char('\n'));
        put(b, m_left, m_width);
        m_pageFresh = false;
        Band resto;
        Element copia = memo;
        // Continuations sit alone at the top of an empty zero-height band, so later pages carry
        // only the memo text.
        copia.rect.moveTop(0);
        resto.elements.push_back(copia);
        resto.height = 0;
        for (int feitas = n; feitas < linhas.size(); feitas += n) {
            finishPage(false);
            startPage();
            // At least one line per page, so the loop always advances. 25 lines with 10 fitting
            // here and 12 per later page print 10, 12 and 3.
            n = std::max(1, cabem(feitas, limite() - m_y));
            m_trecho = &resto.elements.front();
            m_textoTrecho = linhas.mid(feitas, n).join(QLatin1Char('\n'));
            put(resto, m_left, m_width);
            m_pageFresh = false;
        }
        // Cleared so later texts of that element are computed normally; the band's children follow
        // on the last page.
        m_trecho = nullptr;
        placeChild(b);
        return true;
    }

    double heightOf(const Band &b) const
    {
        // A band grows to fit its stretching memos (the element's top plus the wrapped height) and
        // never drops below its designed height.
        double h = b.height;
        for (const Element &e : b.elements)
            if (e.enabled && e.stretch && e.wordWrap)
                h = std::max(h, e.rect.top() + AlturaTexto(textOf(e), e.font, e.rect.width(), true));
        return h;
    }

    QString textOf(const Element &e) const
    {
        // While a memo is being split, its text is only the part for this page.
        if (&e == m_trecho)
            return m_textoTrecho;
        QString v;
        switch (e.kind) {
        case Element::Kind::Label:
            return e.caption;
        case Element::Kind::Field:
            // Without a current row a field is empty; with one, the mask formats the value,
            // falling back to the display text.
            v = m_ctx.row >= 0 && m_ctx.rows
                    ? FormatarValor(m_ctx.value(e.field), e.mask, m_ctx.text(e.field)) : QString();
            break;
        case Element::Kind::Expression:
            v = e.expression ? e.expression(m_ctx) : QString();
            break;
        case Element::Kind::Sum:
            // Sums without a mask use thousands grouping and two decimals.
            v = m_acc.value(&e).soma.format(e.mask.isEmpty() ? QStringLiteral("#,##0.00") : e.mask);
            break;
        case Element::Kind::Count:
            // The count is turned into whole units of Money, so its mask formats it like an
            // amount.
            v = Money::fromCents(qint64(m_acc.value(&e).contagem) * 100).format(e.mask);
            break;
        case Element::Kind::System:
            v = systemText(e.system);
            break;
        case Element::Kind::Custom:
            // Custom elements get no caption prefix: the field's display text, else the
            // expression's.
            v = !e.field.isEmpty() ? m_ctx.text(e.field) : e.expression ? e.expression(m_ctx) : QString();
            return v;
        default:
            return QString();
        }
        // Other kinds read as the caption followed by the value.
        return e.caption + v;
    }

    // Amounts, quantities and dates are drawn whole: a field by its value's
    // type, other texts by how they read. A telephone, a document or a house
    // number stored as text ends in "…" like any text.
    bool valorInteiro(const Element &e, const QString &texto) const
    {
        switch (e.kind) {
        case Element::Kind::Sum:
        case Element::Kind::Count:
        case Element::Kind::System:
            return true;
        case Element::Kind::Field:
            switch (m_ctx.value(e.field).typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::QDate:
            case QMetaType::QTime:
            case QMetaType::QDateTime:
                return true;
            default:
                // The caption prefix is skipped before testing whether the text reads as a number.
                return TextoNumerico(texto.mid(e.caption.size()));
            }
        default:
            return TextoNumerico(texto);
        }
    }

    QString systemText(SystemData d) const
    {
        switch (d) {
        case SystemData::PageNumber:
            return QString::number(m_ctx.page);
        case SystemData::PageCount:
            return QString::number(m_ctx.pageCount);
        case SystemData::PageOfPages:
            // The page count comes from the first pass; on that pass it is 1.
            return QStringLiteral("%1 de %2").arg(m_ctx.page).arg(m_ctx.pageCount);
        case SystemData::Date:
            return m_printed.date().toString(QStringLiteral("dd/MM/yyyy"));
        case SystemData::Time:
            return m_printed.time().toString(QStringLiteral("hh:mm:ss"));
        case SystemData::DateTime:
            return m_printed.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        case SystemData::RecordNumber:
            return QString::number(m_ctx.recordNumber);
        }
        return QString();
    }

    // Writes the band's items at (x, m_y) and moves below it.
    void put(const Band &b, double x, double width)
    {
        const double h = heightOf(b);
        Page &page = m_pages.last();
        // Marks where this band's items begin, so AcomodarValores touches only them.
        const qsizetype primeiro = page.items.size();
        for (const Element &e : b.elements) {
            if (!e.enabled)
                continue;
            Item it;
            it.name = e.name;
            // Element rects are relative to the band's top-left and become page coordinates here.
            it.rect = e.rect.translated(x, m_y);
            it.font = e.font;
            it.align = e.align;
            it.wordWrap = e.wordWrap;
            it.penWidth = e.penWidth;
            switch (e.kind) {
            case Element::Kind::Line:
                it.kind = Item::Kind::Line;
                break;
            case Element::Kind::Frame:
                it.kind = Item::Kind::Frame;
                break;
            case Element::Kind::Image:
                // A null image produces no item.
                if (e.image.isNull())
                    continue;
                it.kind = Item::Kind::Image;
                it.image = e.image;
                break;
            case Element::Kind::CheckBox:
                it.kind = Item::Kind::CheckBox;
                // A condition function decides when set; otherwise the field's text must be
                // exactly "True".
                it.checked = e.condition ? e.condition(m_ctx)
                                         : m_ctx.value(e.field).toString() == QLatin1String("True");
                break;
            case Element::Kind::Custom:
                it.kind = Item::Kind::Custom;
                it.text = textOf(e);
                it.paint = e.paint;
                break;
            default:
                it.kind = Item::Kind::Text;
                it.text = textOf(e);
                // Word-wrapped texts are never widened.
                if (!e.wordWrap)
                    it.inteiro = valorInteiro(e, it.text);
                if (e.stretch && e.wordWrap)
                    it.rect.setHeight(std::max(e.rect.height(),
                                               AlturaTexto(it.text, e.font, e.rect.width(), true)));
                break;
            }
            page.items.append(std::move(it));
        }
        AcomodarValores(page.items, primeiro, x, width);
        // The flow moves by the band's stretched height, not by the extent of its items.
        m_y += h;
        // Under m_semQuebra children are put directly; otherwise place() reaches them through
        // placeChild with page tests.
        if (m_semQuebra && b.child && b.child->enabled)
            put(*b.child, x, width);
    }

    const ReportLayout &m_rep;
    QDateTime m_printed;
    int m_pageCount;
    QSizeF m_paper;
    double m_left = 0, m_width = 0, m_top = 0, m_bottom = 0, m_columnWidth = 0;
    int m_columns = 1;
    QHash<int, const Band *> m_bandOf;   // by BandKind
    QList<Page> m_pages;
    Context m_ctx;
    double m_y = 0;
    int m_column = 0;
    double m_lineHeight = 0;
    bool m_pageFresh = true;
    bool m_semQuebra = false;   // page header, title, footer: their children follow without a page test
    int m_lastRow = -1;
    // Keyed by element address, which holds because the layout is const throughout a run.
    QHash<const Element *, Acumulado> m_acc;
    const Element *m_trecho = nullptr;   // the memo being split, and its part here
    QString m_textoTrecho;
};

} // namespace

Document ReportLayout::build(const QDateTime &printed) const
{
    // The first pass counts the pages that "page N of M" needs.
    const int pages = Paginador(*this, printed, 1).run().pageCount();
    // At least 1, so the page count never shows 0, even when the first pass made no pages.
    return Paginador(*this, printed, std::max(1, pages)).run();
}

} // namespace Report

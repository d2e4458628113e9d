#pragma once

#include "ground/money.h"
#include "platform/report/reportmodel.h"

#include <QDateTime>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QVariant>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <memory>

class DataSet;

// The report layer: a layout is built in C++ from bands holding elements, bound
// to a source of rows, and laid out into pages (Document) that the renderers of
// reportrender.h draw on screen, printer, PDF or HTML, and that the preview of
// reportpreview.h shows with print and save.
//
//   Report::ReportLayout rep(QStringLiteral("Relatório de Vendas"));
//   rep.setRows(std::make_shared<Report::DataSetRows>(*dmZUV->qryPedido));
//   Report::Band &cab = rep.addBand(Report::BandKind::PageHeader, "PageHeaderBand1", 20);
//   cab.addLabel("qrlTitulo", "RELATÓRIO DE VENDAS", {0, 0, 180, 6}, {12, true}, Report::Align::Center);
//   cab.addSystemData("qrsPagina", Report::SystemData::PageNumber, {160, 8, 20, 5});
//   rep.addBand(Report::BandKind::Detail, "DetailBand1", 5).addField("qdtNome", "NOME", {0, 0, 80, 5});
//   rep.addBand(Report::BandKind::Summary, "SummaryBand1", 6).addSum("qrxTotal", "VALORTOTAL", {140, 1, 40, 5}, "R$ #,##0.00");
//   Report::Preview(rep.build(), parent);
//
// A band taller than what is left of the page is split when it holds a
// stretching memo: the memo's lines that fit stay on this page, the rest goes on
// the next ones (a long contract clause).
//
// Positions and sizes are millimetres: an element's rect is relative to its
// band's top-left corner, a band spans the page between the margins (a detail
// band of a layout with several columns spans one column). Every element and
// band is named, so callers can find and change them before building.
namespace Report {

// Rows a report walks, read by row number and field name without moving the
// source. A field the rows do not have reads as empty: it never throws.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int count() const = 0;
    virtual QVariant value(int row, const QString &field) const = 0;
    // What a field prints with no mask of its own: dates dd/MM/yyyy, numbers pt-BR.
    virtual QString text(int row, const QString &field) const;
};

// The visible rows of an open data set, in its order, with its fields' display
// formats. The data set must stay open while the layout is built.
class DataSetRows : public RowSource
{
public:
    explicit DataSetRows(const DataSet &dataSet) : m_ds(dataSet) {}
    int count() const override;
    QVariant value(int row, const QString &field) const override;
    QString text(int row, const QString &field) const override;

private:
    const DataSet &m_ds;
};

// Rows held in memory, keyed by field name (any case).
class ListRows : public RowSource
{
public:
    explicit ListRows(const QList<QVariantMap> &rows);
    int count() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;

private:
    QList<QVariantMap> m_rows;   // keys upper-cased
};

// What an expression sees while its band is placed.
struct Context
{
    const RowSource *rows = nullptr;
    int row = -1;             // current row; -1 when there is none (empty report, no rows)
    int page = 1;             // 1-based
    int pageCount = 1;
    int recordNumber = 0;     // details printed so far, this one included
    QDateTime printed;

    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
};

enum class SystemData { PageNumber, PageCount, PageOfPages, Date, Time, DateTime, RecordNumber };

struct Element
{
    enum class Kind { Label, Field, Expression, Sum, Count, System, Line, Frame, Image, CheckBox, Custom };
    Kind kind = Kind::Label;
    QString name;
    QRectF rect;               // mm inside the band; a line runs from topLeft to bottomRight
    Font font;
    Align align = Align::Left;
    bool enabled = true;       // a disabled element prints nothing
    // Without wordWrap a text wider than the element ends in "…"; a number, an
    // amount or a date is never cut (it prints whole, past the element if it must).
    bool wordWrap = false;
    bool stretch = false;      // with wordWrap: the band grows to show every line
    QString caption;           // Label: the text; Field, Expression, Sum, Count, System: printed before the value
    QString field;             // Field, Sum, CheckBox, Custom: the bound field
    // Field, Sum, Count: numbers through Money::format ("R$ #,##0.00", "##,##0.000"),
    // dates and times through QDate/QTime formats ("dd/MM/yyyy"). Empty: the rows' own text.
    QString mask;
    std::function<QString(const Context &)> expression;   // Expression; Custom without a field
    std::function<Money(const Context &)> amount;         // Sum of a computed amount instead of a field
    std::function<bool(const Context &)> condition;       // CheckBox without a field
    SystemData system = SystemData::PageNumber;
    double penWidth = 0.2;     // Line, Frame
    QImage image;
    PaintFunction paint;       // Custom
};

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct Band
{
    BandKind kind = BandKind::Detail;
    QString name;
    double height = 5;         // mm; stretching elements may make it taller
    bool enabled = true;
    std::function<bool(const Context &)> printIf;   // a detail that answers false is skipped (not summed)
    std::deque<Element> elements;   // references stay valid while elements are added
    // Printed right under this band whenever it prints (a stub under a summary).
    std::shared_ptr<Band> child;

    Element &addLabel(const QString &name, const QString &text, const QRectF &rect, const Font &font = {},
                      Align align = Align::Left);
    Element &addField(const QString &name, const QString &field, const QRectF &rect, const Font &font = {},
                      Align align = Align::Left, const QString &mask = QString());
    Element &addExpression(const QString &name, std::function<QString(const Context &)> expression,
                           const QRectF &rect, const Font &font = {}, Align align = Align::Left);
    // Sums the field over the band's rows: a group footer its group's, a summary
    // or title every row, a page footer the page's, a detail the rows so far.
    Element &addSum(const QString &name, const QString &field, const QRectF &rect, const QString &mask,
                    const Font &font = {}, Align align = Align::Right);
    Element &addCount(const QString &name, const QRectF &rect, const Font &font = {}, Align align = Align::Right);
    Element &addSystemData(const QString &name, SystemData data, const QRectF &rect, const Font &font = {},
                           Align align = Align::Left);
    Element &addLine(const QString &name, const QPointF &from, const QPointF &to, double penWidth = 0.2);
    Element &addFrame(const QString &name, const QRectF &rect, double penWidth = 0.2);
    Element &addImage(const QString &name, const QImage &image, const QRectF &rect);
    // Ticked when the field holds "True".
    Element &addCheckBox(const QString &name, const QString &field, const QRectF &rect);
    // The painter gets the field's text, or the expression's when no field is given.
    Element &addCustom(const QString &name, const QString &field, const QRectF &rect, PaintFunction paint);

    Element *element(const QString &name);
    // Chains a band under this one (or under its last child) and answers it.
    Band &addChild(const QString &name, double height);
};

// Rows of their own printed under each master detail, or once after the title
// in a layout without master rows (an order's items, its instalments): the
// header first (also with no rows), one detail per row, then the footer with
// the sums over these rows. Their bands see these rows, not the master's.
struct SubDetail
{
    QString name;
    bool enabled = true;
    std::shared_ptr<const RowSource> rows;
    Band header;
    Band detail;
    Band footer;
};

// Rows with the same key form a group: its header prints before the first of
// them, its footer (with the group's sums) after the last. Rows are expected in
// key order.
struct Group
{
    QString name;
    std::function<QVariant(const Context &)> key;
    Band header;
    Band footer;
};

struct PageSetup
{
    QSizeF paperSize = QSizeF(210, 297);   // mm, portrait
    bool landscape = false;
    QMarginsF margins = QMarginsF(10, 10, 10, 10);   // mm: left, top, right, bottom
    int columns = 1;                       // detail columns (labels); filled across, then down
    double columnGap = 0;                  // mm between detail columns
    bool firstPageHeader = true;           // the page header on page 1 too
    bool lastPageFooter = true;            // the page footer on the last page too
};

class ReportLayout
{
public:
    explicit ReportLayout(const QString &title = QString());

    QString title;
    PageSetup page;
    bool printIfEmpty = true;   // false: no rows give a document of no pages

    // No rows: the detail prints once, for layouts that are not a list.
    void setRows(std::shared_ptr<const RowSource> rows) { m_rows = std::move(rows); }
    const RowSource *rows() const { return m_rows.get(); }

    // One band of each kind; groups carry their own header and footer.
    Band &addBand(BandKind kind, const QString &name, double height);
    Band *band(BandKind kind);
    Group &addGroup(const QString &name, std::function<QVariant(const Context &)> key);
    // A group on one field's value.
    Group &addGroup(const QString &name, const QString &field);

    // Printed in the order added.
    SubDetail &addSubDetail(const QString &name, std::shared_ptr<const RowSource> rows);
    SubDetail *subDetail(const QString &name);

    Band *findBand(const QString &name);
    Element *element(const QString &name);   // in any band; nullptr when missing

    // Lays the rows out into pages.
    Document build(const QDateTime &printed = QDateTime::currentDateTime()) const;

    const std::deque<Band> &bands() const { return m_bands; }
    const std::deque<Group> &groups() const { return m_groups; }
    const std::deque<SubDetail> &subDetails() const { return m_subDetails; }

private:
    std::shared_ptr<const RowSource> m_rows;
    std::deque<Band> m_bands;     // deques: references handed out stay valid
    std::deque<Group> m_groups;
    std::deque<SubDetail> m_subDetails;
};

// What a value prints with no mask: dates dd/MM/yyyy, times hh:mm, date-times
// dd/MM/yyyy hh:mm, fractional numbers pt-BR with two decimals; empty for null.
QString TextoValor(const QVariant &value);
// The text of a value through a mask: numbers via Money::format, dates and times
// via Qt's date formats; empty mask or other values: `fallback`.
QString FormatarValor(const QVariant &value, const QString &mask, const QString &fallback);
// A stored amount (double column, integer, decimal text) as Money; null is zero.
Money ValorMonetario(const QVariant &value);

} // namespace Report

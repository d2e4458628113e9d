/*
 * Turns a table of display texts into CSV, HTML or fixed-width text bytes, either from an
 * ExportTable held in memory or straight from a DataSet into a file. Both paths build a Linhas,
 * whose row function yields one row of text on request, and pass it to Escrever with a Saida sink.
 * Escrever picks the format writer, and the sink encodes each piece as UTF-8 or Latin-1. The
 * encoded piece is appended to a byte array or to a buffered QSaveFile. The per-column numeric
 * flags decide right alignment and whether a cell is guarded against formulas.
 */
#include "platform/export/datasetexport.h"
#include "ground/acessoarquivo.h"

#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"

#include <QDateTime>
#include <QSaveFile>
#include <QStringEncoder>

#include <functional>

namespace {

// Only these four types count as numeric. Their cells skip the CSV formula guard and are
// right-aligned in HTML and text.
bool CampoNumerico(const Field *f)
{
    switch (f->dataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

QString LinhaDataExportacao()
{
    return QStringLiteral("Exportado em ")
        + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QByteArray Codificar(const QString &text, bool utf8)
{
    if (utf8)
        return text.toUtf8();
    // For HTML, TextoHtml has already turned every character above Latin-1 into a reference before
    // the text reaches this encoder.
    QStringEncoder latin1(QStringEncoder::Latin1);
    return latin1.encode(text);
}

// Spreadsheets run a cell that starts with one of these as a formula. A sign
// followed only by digits and punctuation (a phone "+55 (11) ...", "-5") cannot
// call anything and is left as typed.
bool PareceFormula(const QString &v)
{
    if (v.isEmpty())
        return false;
    // Only the first character decides for "=", "@", tab and carriage return, so "=SUM(A1)" and
    // "@x" are both guarded.
    const QChar c = v.front();
    if (c == QLatin1Char('=') || c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
        return true;
    if (c != QLatin1Char('+') && c != QLatin1Char('-'))
        return false;
    // A sign stays unguarded only if everything after it is a digit or one of " ()-.,/+". "+55
    // (11) 1234" passes, while "+1e5" is guarded because of the "e".
    for (qsizetype i = 1; i < v.size(); ++i)
        if (!v[i].isDigit() && !QStringLiteral(" ()-.,/+").contains(v[i]))
            return true;
    return false;
}

QString CampoCsv(QString v, QChar separator, bool numeric)
{
    // The apostrophe goes in before the quoting test, so a guarded value that also holds the
    // separator is written as a quoted cell starting with the apostrophe.
    if (!numeric && PareceFormula(v))
        v.prepend(QLatin1Char('\''));
    // A value is quoted when it holds the separator, a double quote or a line break, or when it
    // starts or ends with whitespace.
    const bool quote = v.contains(separator) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n'))
        || v.contains(QLatin1Char('\r')) || (!v.isEmpty() && (v.front().isSpace() || v.back().isSpace()));
    if (!quote)
        return v;
    // Inner quotes are doubled: a"b is written as "a""b".
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString LinhaCsv(const QStringList &values, const QList<bool> &numeric, QChar separator)
{
    QStringList out;
    out.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        out << CampoCsv(values[i], separator, i < numeric.size() && numeric[i]);
    return out.join(separator);
}

// One line per cell in a fixed-width text.
QString SemQuebras(QString v)
{
    // "\r\n" is replaced first, so a two-character line break becomes one space rather than two.
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    v.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return v;
}

// Escaped for HTML text; characters outside Latin-1 become references when the
// page is not UTF-8.
QString TextoHtml(const QString &v, bool utf8)
{
    QString out = v.toHtmlEscaped();
    // toHtmlEscaped escapes <, >, & and the double quote. The apostrophe is added here.
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    out.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (utf8)
        return out;
    QString latin;
    latin.reserve(out.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A surrogate pair is joined into one code point, and its low half is skipped by the
        // increment below. "é" (0xE9) stays a character, and "€" (U+20AC) becomes "&#8364;".
        const char32_t cp = out.at(i).isHighSurrogate() && i + 1 < out.size()
            ? QChar::surrogateToUcs4(out.at(i), out.at(i + 1)) : out.at(i).unicode();
        if (cp > 0xFFFF)
            ++i;
        if (cp > 0xFF)
            latin += QStringLiteral("&#%1;").arg(uint(cp));
        else
            latin += QChar(char16_t(cp));
    }
    return latin;
}

} // namespace

QString ExtensaoExportacao(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Html: return QStringLiteral("HTML");
    case ExportFormat::Txt: return QStringLiteral("TXT");
    case ExportFormat::Csv: break;
    }
    // Csv and any value not listed give "CSV". In the same way, FormatoExportacao gives Csv for an
    // empty or unknown extension.
    return QStringLiteral("CSV");
}

ExportFormat FormatoExportacao(const QString &extensao)
{
    const QString e = extensao.trimmed();
    if (e.compare(QLatin1String("HTML"), Qt::CaseInsensitive) == 0)
        return ExportFormat::Html;
    if (e.compare(QLatin1String("TXT"), Qt::CaseInsensitive) == 0)
        return ExportFormat::Txt;
    return ExportFormat::Csv;
}

QString SufixoExportacao(ExportFormat format)
{
    // Gives "html", "txt" or "csv".
    return ExtensaoExportacao(format).toLower();
}

namespace {

// The rows to write, one at a time: a data set's rows are read as they are
// written, so a list of any length is never held whole.
struct Linhas
{
    // Titles and numeric flags hold one entry per column. row(r) is called only for r from 0 to
    // count - 1.
    QStringList titles;
    QList<bool> numeric;
    int count = 0;
    std::function<QStringList(int)> row;
};

Linhas LinhasDaTabela(const ExportTable &table)
{
    // The lambda holds a reference to table, so this Linhas is used only within the call that
    // received the table.
    return {table.titles, table.numeric, int(table.rows.size()), [&table](int r) { return table.rows[r]; }};
}

Linhas LinhasDoDataSet(DataSet &ds, const QList<ExportColumn> &columns)
{
    // Throws before any file is opened, so a closed data set leaves no output.
    if (!ds.active())
        throw ZuvError(QStringLiteral("%1: não há dados abertos para exportar.").arg(ds.objectName()));
    Linhas l;
    QList<int> fields;
    // With no columns given, every visible field is taken in data set order. Otherwise the listed
    // fields are taken in list order, each with its column title or else the field's label.
    if (columns.isEmpty()) {
        for (const auto &f : ds.fields())
            if (f->visible()) {
                fields << f->index();
                l.titles << f->displayLabel();
                l.numeric << CampoNumerico(f.get());
            }
    } else {
        for (const ExportColumn &c : columns) {
            const Field *f = ds.fieldByName(c.field);
            fields << f->index();
            l.titles << (c.title.isEmpty() ? f->displayLabel() : c.title);
            l.numeric << CampoNumerico(f);
        }
    }
    ds.countRows();   // a list still counting is written whole
    l.count = ds.recordCount();
    // fields is copied into the lambda and ds is referenced. Each call reads row r through
    // displayTextAt, so no row is kept.
    l.row = [&ds, fields](int r) {
        QStringList row;
        row.reserve(fields.size());
        for (const int f : fields)
            row << ds.displayTextAt(r, f);
        return row;
    };
    return l;
}

// Text out in the file's encoding, a piece at a time.
using Saida = std::function<void(const QString &)>;

void EscreverCsv(const Linhas &l, const ExportOptions &options, const Saida &out)
{
    // Lines end in CRLF. The title and footer are each written as one cell, guarded and quoted as
    // needed.
    const QString eol = QStringLiteral("\r\n");
    if (!options.title.isEmpty())
        out(CampoCsv(options.title, options.separator, false) + eol);
    if (options.exportDate)
        out(LinhaDataExportacao() + eol);
    if (options.header)
        out(LinhaCsv(l.titles, {}, options.separator) + eol);
    for (int r = 0; r < l.count; ++r)
        out(LinhaCsv(l.row(r), l.numeric, options.separator) + eol);
    if (!options.footer.isEmpty())
        out(CampoCsv(options.footer, options.separator, false) + eol);
}

void EscreverHtml(const Linhas &l, const ExportOptions &options, const Saida &out)
{
    const bool utf8 = options.utf8;
    auto esc = [utf8](const QString &v) { return TextoHtml(v, utf8); };
    // Everything up to <tbody> is built as one string and sent once, and then each row goes out as
    // its own piece.
    QString cab;
    cab += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n");
    cab += utf8 ? QStringLiteral("<meta charset=\"utf-8\">\n") : QStringLiteral("<meta charset=\"iso-8859-1\">\n");
    cab += QStringLiteral("<title>") + esc(options.title.isEmpty() ? QStringLiteral("Exportação") : options.title)
        + QStringLiteral("</title>\n");
    cab += QStringLiteral("<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
                          "th,td{border:1px solid #999;padding:2px 6px}th{background:#ddd}"
                          "td.n{text-align:right}</style>\n</head>\n<body>\n");
    if (!options.title.isEmpty())
        cab += QStringLiteral("<h1>") + esc(options.title) + QStringLiteral("</h1>\n");
    if (options.exportDate)
        cab += QStringLiteral("<p>") + esc(LinhaDataExportacao()) + QStringLiteral("</p>\n");
    cab += QStringLiteral("<table>\n");
    if (options.header) {
        cab += QStringLiteral("<thead><tr>");
        for (const QString &t : l.titles)
            cab += QStringLiteral("<th>") + esc(t) + QStringLiteral("</th>");
        cab += QStringLiteral("</tr></thead>\n");
    }
    cab += QStringLiteral("<tbody>\n");
    out(cab);
    for (int r = 0; r < l.count; ++r) {
        const QStringList row = l.row(r);
        QString linha = QStringLiteral("<tr>");
        for (int i = 0; i < row.size(); ++i) {
            // Numeric cells get class "n", which the page's style right-aligns.
            const bool n = i < l.numeric.size() && l.numeric[i];
            linha += (n ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) + esc(row[i])
                + QStringLiteral("</td>");
        }
        out(linha + QStringLiteral("</tr>\n"));
    }
    QString fim = QStringLiteral("</tbody>\n</table>\n");
    if (!options.footer.isEmpty())
        fim += QStringLiteral("<p>") + esc(options.footer) + QStringLiteral("</p>\n");
    fim += QStringLiteral("</body>\n</html>\n");
    out(fim);
}

// Two passes over the rows: the widths, then the lines.
void EscreverTxt(const Linhas &l, const ExportOptions &options, const Saida &out)
{
    // The column count comes from the titles. Through limpa, a short row is padded with empty
    // cells and extra cells are dropped.
    const int n = int(l.titles.size());
    QList<qsizetype> width(n, 0);
    // Titles count toward the widths only when a header is printed.
    for (int i = 0; i < n; ++i)
        if (options.header)
            width[i] = SemQuebras(l.titles[i]).size();
    const auto limpa = [n](const QStringList &row) {
        QStringList clean;
        for (int i = 0; i < n; ++i)
            clean << SemQuebras(i < row.size() ? row[i] : QString());
        return clean;
    };
    // First pass: every row is read once just for the widths, and the writing loop below reads
    // each row again.
    for (int r = 0; r < l.count; ++r) {
        const QStringList clean = limpa(l.row(r));
        for (int i = 0; i < n; ++i)
            width[i] = std::max(width[i], clean[i].size());
    }
    // Columns are joined with two spaces and padded to their width. Widths {3,5} and cells "a","b"
    // give "a  " + "  " + "b    ", which trims to "a    b".
    auto line = [&](const QStringList &cells, bool alignNumbers) {
        QString s;
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                s += QStringLiteral("  ");
            const bool right = alignNumbers && i < l.numeric.size() && l.numeric[i];
            s += right ? cells[i].rightJustified(width[i]) : cells[i].leftJustified(width[i]);
        }
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s + QLatin1Char('\n');
    };

    QString cab;
    if (!options.title.isEmpty())
        cab += SemQuebras(options.title) + QLatin1Char('\n');
    if (options.exportDate)
        cab += LinhaDataExportacao() + QLatin1Char('\n');
    // A blank line separates the title and date from the table only when either one was written.
    if (!cab.isEmpty())
        cab += QLatin1Char('\n');
    if (options.header) {
        QStringList titles, dashes;
        for (int i = 0; i < n; ++i) {
            titles << SemQuebras(l.titles[i]);
            dashes << QString(width[i], QLatin1Char('-'));
        }
        // The header line is never number-aligned, and each dash run spans its column's full
        // width.
        cab += line(titles, false) + line(dashes, false);
    }
    out(cab);
    for (int r = 0; r < l.count; ++r)
        out(line(limpa(l.row(r)), true));
    if (!options.footer.isEmpty())
        out(QLatin1Char('\n') + SemQuebras(options.footer) + QLatin1Char('\n'));
}

void Escrever(ExportFormat format, const Linhas &l, const ExportOptions &options, const Saida &out)
{
    switch (format) {
    case ExportFormat::Html: EscreverHtml(l, options, out); return;
    case ExportFormat::Txt: EscreverTxt(l, options, out); return;
    case ExportFormat::Csv: break;
    }
    // The mark lets spreadsheet programs read the file as UTF-8.
    if (options.utf8)
        out(QString(QChar(0xFEFF)));
    EscreverCsv(l, options, out);
}

QByteArray Gerar(ExportFormat format, const ExportTable &table, const ExportOptions &options)
{
    QByteArray bytes;
    // The whole output is built in memory, one encoded piece at a time.
    Escrever(format, LinhasDaTabela(table), options, [&](const QString &t) { bytes += Codificar(t, options.utf8); });
    return bytes;
}

} // namespace

ExportTable TabelaExportacao(DataSet &ds, const QList<ExportColumn> &columns)
{
    const Linhas l = LinhasDoDataSet(ds, columns);
    ExportTable table;
    table.titles = l.titles;
    table.numeric = l.numeric;
    // Unlike ExportarDataSet, every row is copied into the table here.
    table.rows.reserve(l.count);
    for (int r = 0; r < l.count; ++r)
        table.rows << l.row(r);
    return table;
}

QByteArray GerarCsv(const ExportTable &table, const ExportOptions &options)
{
    return Gerar(ExportFormat::Csv, table, options);
}

QByteArray GerarHtml(const ExportTable &table, const ExportOptions &options)
{
    return Gerar(ExportFormat::Html, table, options);
}

QByteArray GerarTxt(const ExportTable &table, const ExportOptions &options)
{
    return Gerar(ExportFormat::Txt, table, options);
}

QByteArray GerarExportacao(ExportFormat format, const ExportTable &table, const ExportOptions &options)
{
    return Gerar(format, table, options);
}

void GravarExportacao(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // A failed open, a short write or a failed ConcluirGravacao throws with the path and the
    // file's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !ConcluirGravacao(file))
        throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
}

void ExportarDataSet(DataSet &dataSet, const QList<ExportColumn> &columns, ExportFormat format,
                     const QString &path, const ExportOptions &options)
{
    const Linhas l = LinhasDoDataSet(dataSet, columns);
    QSaveFile file(path);
    // falha builds the error when it is thrown, so errorString reports the latest failure.
    const auto falha = [&] {
        return ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw falha();
    // Written a piece at a time: a list of any length is never held whole.
    QByteArray buffer;
    const auto gravar = [&] {
        if (file.write(buffer) != buffer.size())
            throw falha();
        buffer.clear();
    };
    Escrever(format, l, options, [&](const QString &t) {
        buffer += Codificar(t, options.utf8);
        // The buffer is written out each time it reaches 1 << 20 = 1,048,576 bytes. The call after
        // the loop writes whatever is left.
        if (buffer.size() >= 1 << 20)
            gravar();
    });
    gravar();
    // If a write throws before this point, the QSaveFile is left uncommitted, and it discards the
    // data when destroyed.
    if (!ConcluirGravacao(file))
        throw falha();
}

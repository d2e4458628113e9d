#include "platform/export/datasetexport.h"

#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"

#include <QDateTime>
#include <QSaveFile>
#include <QStringEncoder>

namespace {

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
    const QChar c = v.front();
    if (c == QLatin1Char('=') || c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
        return true;
    if (c != QLatin1Char('+') && c != QLatin1Char('-'))
        return false;
    for (qsizetype i = 1; i < v.size(); ++i)
        if (!v[i].isDigit() && !QStringLiteral(" ()-.,/+").contains(v[i]))
            return true;
    return false;
}

QString CampoCsv(QString v, QChar separator, bool numeric)
{
    if (!numeric && PareceFormula(v))
        v.prepend(QLatin1Char('\''));
    const bool quote = v.contains(separator) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n'))
        || v.contains(QLatin1Char('\r')) || (!v.isEmpty() && (v.front().isSpace() || v.back().isSpace()));
    if (!quote)
        return v;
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
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    out.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (utf8)
        return out;
    QString latin;
    latin.reserve(out.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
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
    return ExtensaoExportacao(format).toLower();
}

ExportTable TabelaExportacao(DataSet &ds, const QList<ExportColumn> &columns)
{
    if (!ds.active())
        throw ZuvError(QStringLiteral("%1: não há dados abertos para exportar.").arg(ds.objectName()));

    QList<Field *> fields;
    ExportTable table;
    if (columns.isEmpty()) {
        for (const auto &f : ds.fields())
            if (f->visible()) {
                fields << f.get();
                table.titles << f->displayLabel();
            }
    } else {
        for (const ExportColumn &c : columns) {
            Field *f = ds.fieldByName(c.field);
            fields << f;
            table.titles << (c.title.isEmpty() ? f->displayLabel() : c.title);
        }
    }
    for (const Field *f : std::as_const(fields))
        table.numeric << CampoNumerico(f);

    const int n = ds.recordCount();
    table.rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        QStringList row;
        row.reserve(fields.size());
        for (const Field *f : std::as_const(fields))
            row << ds.displayTextAt(r, f->index());
        table.rows << row;
    }
    return table;
}

QByteArray GerarCsv(const ExportTable &table, const ExportOptions &options)
{
    const QString eol = QStringLiteral("\r\n");
    QString out;
    if (!options.title.isEmpty())
        out += CampoCsv(options.title, options.separator, false) + eol;
    if (options.exportDate)
        out += LinhaDataExportacao() + eol;
    if (options.header)
        out += LinhaCsv(table.titles, {}, options.separator) + eol;
    for (const QStringList &row : table.rows)
        out += LinhaCsv(row, table.numeric, options.separator) + eol;
    if (!options.footer.isEmpty())
        out += CampoCsv(options.footer, options.separator, false) + eol;
    // The mark lets spreadsheet programs read the file as UTF-8.
    return options.utf8 ? QByteArray("\xEF\xBB\xBF") + out.toUtf8() : Codificar(out, false);
}

QByteArray GerarHtml(const ExportTable &table, const ExportOptions &options)
{
    const bool utf8 = options.utf8;
    auto esc = [utf8](const QString &v) { return TextoHtml(v, utf8); };
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n");
    out += utf8 ? QStringLiteral("<meta charset=\"utf-8\">\n") : QStringLiteral("<meta charset=\"iso-8859-1\">\n");
    out += QStringLiteral("<title>") + esc(options.title.isEmpty() ? QStringLiteral("Exportação") : options.title)
        + QStringLiteral("</title>\n");
    out += QStringLiteral("<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
                          "th,td{border:1px solid #999;padding:2px 6px}th{background:#ddd}"
                          "td.n{text-align:right}</style>\n</head>\n<body>\n");
    if (!options.title.isEmpty())
        out += QStringLiteral("<h1>") + esc(options.title) + QStringLiteral("</h1>\n");
    if (options.exportDate)
        out += QStringLiteral("<p>") + esc(LinhaDataExportacao()) + QStringLiteral("</p>\n");
    out += QStringLiteral("<table>\n");
    if (options.header) {
        out += QStringLiteral("<thead><tr>");
        for (const QString &t : table.titles)
            out += QStringLiteral("<th>") + esc(t) + QStringLiteral("</th>");
        out += QStringLiteral("</tr></thead>\n");
    }
    out += QStringLiteral("<tbody>\n");
    for (const QStringList &row : table.rows) {
        out += QStringLiteral("<tr>");
        for (int i = 0; i < row.size(); ++i) {
            const bool n = i < table.numeric.size() && table.numeric[i];
            out += (n ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) + esc(row[i])
                + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n");
    if (!options.footer.isEmpty())
        out += QStringLiteral("<p>") + esc(options.footer) + QStringLiteral("</p>\n");
    out += QStringLiteral("</body>\n</html>\n");
    return Codificar(out, utf8);
}

QByteArray GerarTxt(const ExportTable &table, const ExportOptions &options)
{
    const int n = int(table.titles.size());
    QList<qsizetype> width(n, 0);
    for (int i = 0; i < n; ++i)
        if (options.header)
            width[i] = SemQuebras(table.titles[i]).size();
    QList<QStringList> rows;
    rows.reserve(table.rows.size());
    for (const QStringList &row : table.rows) {
        QStringList clean;
        for (int i = 0; i < n; ++i) {
            clean << SemQuebras(i < row.size() ? row[i] : QString());
            width[i] = std::max(width[i], clean.back().size());
        }
        rows << clean;
    }
    auto line = [&](const QStringList &cells, bool alignNumbers) {
        QString l;
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                l += QStringLiteral("  ");
            const bool right = alignNumbers && i < table.numeric.size() && table.numeric[i];
            l += right ? cells[i].rightJustified(width[i]) : cells[i].leftJustified(width[i]);
        }
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
        return l + QLatin1Char('\n');
    };

    QString out;
    if (!options.title.isEmpty())
        out += SemQuebras(options.title) + QLatin1Char('\n');
    if (options.exportDate)
        out += LinhaDataExportacao() + QLatin1Char('\n');
    if (!out.isEmpty())
        out += QLatin1Char('\n');
    if (options.header) {
        QStringList titles, dashes;
        for (int i = 0; i < n; ++i) {
            titles << SemQuebras(table.titles[i]);
            dashes << QString(width[i], QLatin1Char('-'));
        }
        out += line(titles, false) + line(dashes, false);
    }
    for (const QStringList &row : std::as_const(rows))
        out += line(row, true);
    if (!options.footer.isEmpty())
        out += QLatin1Char('\n') + SemQuebras(options.footer) + QLatin1Char('\n');
    return Codificar(out, options.utf8);
}

QByteArray GerarExportacao(ExportFormat format, const ExportTable &table, const ExportOptions &options)
{
    switch (format) {
    case ExportFormat::Html: return GerarHtml(table, options);
    case ExportFormat::Txt: return GerarTxt(table, options);
    case ExportFormat::Csv: break;
    }
    return GerarCsv(table, options);
}

void GravarExportacao(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
}

void ExportarDataSet(DataSet &dataSet, const QList<ExportColumn> &columns, ExportFormat format,
                     const QString &path, const ExportOptions &options)
{
    GravarExportacao(path, GerarExportacao(format, TabelaExportacao(dataSet, columns), options));
}

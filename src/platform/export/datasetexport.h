#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class DataSet;

// Exports of lists: the visible rows of a data set written as CSV, HTML or TXT.
// One layer for every list window; the writers work on a table of texts so they
// can be checked without a database.

enum class ExportFormat { Csv, Html, Txt };

// "CSV", "HTML" or "TXT": the text kept in the settings as the last format.
QString ExtensaoExportacao(ExportFormat format);
// "HTML" gives HTML, "TXT" gives TXT (any case), anything else CSV.
ExportFormat FormatoExportacao(const QString &extensao);
// Lower-case file suffix without the dot ("csv", "html", "txt").
QString SufixoExportacao(ExportFormat format);

// One exported column: a field of the data set and its title (the field's
// display label when empty).
struct ExportColumn
{
    QString field;
    QString title;
};

struct ExportOptions
{
    QChar separator = QLatin1Char(';');  // CSV column separator
    bool header = true;                  // a line of column titles
    QString title;                       // heading line (HTML page title too); none when empty
    bool exportDate = false;             // a line "Exportado em dd/MM/yyyy hh:mm"
    QString footer;                      // last line; none when empty
    bool utf8 = true;                    // false: Latin-1, for older readers
};

// The rows as the exported texts: dates dd/MM/yyyy, times hh:mm, numbers and
// money as the grids show them.
struct ExportTable
{
    QStringList titles;
    QList<bool> numeric;       // per column: right-aligned, never treated as a formula
    QList<QStringList> rows;
};

// The visible rows of an open data set in its current order (filter and sort
// applied), with the given columns or, when none, every visible field. The data
// set does not move. Throws ZuvError when it is closed or a column names no field.
ExportTable TabelaExportacao(DataSet &dataSet, const QList<ExportColumn> &columns = {});

// The whole file's bytes.
// CSV: ';'-separated, values quoted when needed, CRLF lines, UTF-8 with BOM;
//      a text that a spreadsheet would run as a formula gets a leading "'"
//      (a sign before digits only, as in phone numbers, is left alone).
// HTML: one table, every text escaped.
// TXT: fixed-width columns under a line of dashes, numbers right-aligned.
QByteArray GerarCsv(const ExportTable &table, const ExportOptions &options = {});
QByteArray GerarHtml(const ExportTable &table, const ExportOptions &options = {});
QByteArray GerarTxt(const ExportTable &table, const ExportOptions &options = {});
QByteArray GerarExportacao(ExportFormat format, const ExportTable &table, const ExportOptions &options = {});

// Writes the file atomically; throws ZuvError when it cannot.
void GravarExportacao(const QString &path, const QByteArray &bytes);

// Table, format and file in one call.
void ExportarDataSet(DataSet &dataSet, const QList<ExportColumn> &columns, ExportFormat format,
                     const QString &path, const ExportOptions &options = {});

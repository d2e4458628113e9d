#pragma once

#include "platform/export/datasetexport.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The exporter's own dialog: the user picks the format and the file.
struct ExportChoice
{
    ExportFormat format = ExportFormat::Csv;
    QString path;
};

// A save dialog offering CSV, HTML and TXT, opened on the proposal; nothing when
// cancelled. A typed name without a known suffix gets the chosen format's.
std::optional<ExportChoice> EscolherArquivoExportacao(QWidget *parent, const ExportChoice &proposta);

// Tests replace the dialog by a function; an empty one puts the dialog back.
using EscolhaExportacao = std::function<std::optional<ExportChoice>(QWidget *, const ExportChoice &)>;
void SubstituirEscolhaExportacao(EscolhaExportacao escolha);

// The list windows' "Exportar" in one call: proposes the format last used
// (zuv.ini [secaoIni] Extensao) and the file `nomeArquivo` in the program folder,
// lets the user choose, stores the chosen extension, writes the file and, when
// `perguntaAbrir` is given, asks it and opens the file on Yes. Answers the path
// written, or empty when the user cancelled. Write failures throw ZuvError.
struct ExportRequest
{
    DataSet *dataSet = nullptr;
    QList<ExportColumn> columns;   // empty: every visible field
    ExportOptions options;
    QString secaoIni;
    QString nomeArquivo;           // without extension
    QString perguntaAbrir;
};
QString ExportarComEscolha(QWidget *parent, const ExportRequest &request);

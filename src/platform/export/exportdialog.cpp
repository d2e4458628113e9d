/*
 * Runs a list window's export from the choice of file to the written file. ExportarComEscolha
 * builds a proposal from the last format stored in zuv.ini and the program folder, then asks
 * EscolherArquivoExportacao. That function calls either the Qt save dialog or a function set
 * through SubstituirEscolhaExportacao, and lets the typed suffix settle the format. The
 * replacement lives in one static shared by every call, so it affects every later export until an
 * empty function is set again.
 */
#include "platform/export/exportdialog.h"

#include "ground/inifile.h"
#include "ground/shellroutines.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QtDebug>

namespace {

// A function-local static, created on first use. While it is empty, which its bool conversion
// shows, the real dialog runs.
EscolhaExportacao &escolhaAtual()
{
    static EscolhaExportacao f;
    return f;
}

struct Filtro
{
    ExportFormat format;
    const char *text;
};

// The order here is the order of the dialog's filter list. The texts also serve as keys when the
// selected filter is mapped back to a format, so each text must differ from the others.
const Filtro kFiltros[] = {
    {ExportFormat::Csv, "Arquivo CSV (*.csv)"},
    {ExportFormat::Html, "Página HTML (*.html *.htm)"},
    {ExportFormat::Txt, "Arquivo texto (*.txt)"},
};

// The format named by a file's suffix; nothing for any other suffix.
std::optional<ExportFormat> FormatoDoSufixo(const QString &path)
{
    const QString s = QFileInfo(path).suffix().toLower();
    if (s == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (s == QLatin1String("html") || s == QLatin1String("htm"))
        return ExportFormat::Html;
    if (s == QLatin1String("txt"))
        return ExportFormat::Txt;
    return std::nullopt;
}

// Opens in the proposal's folder with its file name already typed and its format's filter
// preselected. The format comes from the filter left selected; a filter text matching no entry
// keeps the proposal's format.
std::optional<ExportChoice> Dialogo(QWidget *parent, const ExportChoice &proposta)
{
    QFileDialog dlg(parent, QStringLiteral("Exportar"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    QStringList filtros;
    QString escolhido;
    for (const Filtro &f : kFiltros) {
        filtros << QString::fromUtf8(f.text);
        if (f.format == proposta.format)
            escolhido = filtros.back();
    }
    dlg.setNameFilters(filtros);
    dlg.selectNameFilter(escolhido);
    const QFileInfo info(proposta.path);
    dlg.setDirectory(info.absolutePath());
    dlg.selectFile(info.fileName());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    ExportChoice c;
    c.path = dlg.selectedFiles().first();
    c.format = proposta.format;
    for (const Filtro &f : kFiltros)
        if (dlg.selectedNameFilter() == QString::fromUtf8(f.text))
            c.format = f.format;
    return c;
}

} // namespace

void SubstituirEscolhaExportacao(EscolhaExportacao escolha)
{
    escolhaAtual() = std::move(escolha);
}

std::optional<ExportChoice> EscolherArquivoExportacao(QWidget *parent, const ExportChoice &proposta)
{
    // With no replacement set, the Qt dialog is shown.
    std::optional<ExportChoice> c = escolhaAtual() ? escolhaAtual()(parent, proposta) : Dialogo(parent, proposta);
    // A blank or whitespace-only name counts as a cancel.
    if (!c || c->path.trimmed().isEmpty())
        return std::nullopt;
    // A typed suffix names the format; a name without one takes the chosen format's.
    if (const auto bySuffix = FormatoDoSufixo(c->path))
        c->format = *bySuffix;
    else
        c->path += QLatin1Char('.') + SufixoExportacao(c->format);
    return c;
}

QString ExportarComEscolha(QWidget *parent, const ExportRequest &r)
{
    // Checked before anything is shown, so a request without data never opens the dialog.
    if (!r.dataSet)
        throw ZuvError(QStringLiteral("Não há dados para exportar."));
    ExportChoice proposta;
    // An absent or unknown Extensao value gives CSV through FormatoExportacao. A first export
    // named "clientes" is therefore proposed as the program folder followed by "clientes.csv".
    proposta.format = FormatoExportacao(LerIni(QStringLiteral("zuv"), r.secaoIni, QStringLiteral("Extensao")));
    proposta.path = ProgramFolder() + r.nomeArquivo + QLatin1Char('.') + SufixoExportacao(proposta.format);
    const std::optional<ExportChoice> c = EscolherArquivoExportacao(parent, proposta);
    if (!c)
        return QString();
    // The preference is a convenience: a read-only zuv.ini must not stop the export.
    try {
        // Stored before the file is written, so the preference changes even when ExportarDataSet
        // then throws. A cancel returns earlier and keeps the previous preference.
        GravarIni(QStringLiteral("zuv"), r.secaoIni, QStringLiteral("Extensao"), ExtensaoExportacao(c->format));
    } catch (const ZuvError &e) {
        qWarning("Exportação: %s", qPrintable(e.message()));
    }
    // Write failures reach the caller as ZuvError, and the file is then not offered for opening.
    ExportarDataSet(*r.dataSet, r.columns, c->format, c->path, r.options);
    // An empty question skips the prompt and never opens the file.
    if (!r.perguntaAbrir.isEmpty() && Prompt::question(r.perguntaAbrir))
        ExecutarPrograma(c->path);
    return c->path;
}

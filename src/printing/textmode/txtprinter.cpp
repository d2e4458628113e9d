/*
 * TTxtPrinter collects a report page by page in FDocument: texts, rules, boxes and pictures placed
 * by line and column. It then prints the report in fast mode, sending raw bytes with a model's
 * control codes to a spool or a file, or in graphic mode through QPrinter or a PDF file, or shows
 * it in the preview. The constructor takes the default printer's metrics, when there are any, and
 * sets the lines per page from the page height. The expected order is BeginDoc, the writes and
 * NewPage calls, then Print, PrintAll or PrintPage, and EndDoc last, because EndDoc discards the
 * pages.
 */
#include "printing/textmode/txtprinter.h"

#include "ground/prompt.h"
#include "printing/textmode/txtprint_codes.h"
#include "printing/textmode/txtprint_device.h"
#include "printing/textmode/txtprint_fastmode.h"
#include "printing/textmode/txtprint_graphic.h"
#include "printing/textmode/txtprint_preview.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Paper sizes when there is no printer to ask, in inches (width, height).
QSizeF papel(TPageSize p)
{
    // Only these sizes are known; any other value, pzContinuous and pzDefault included, is read as
    // 8.5 by 11 inches.
    switch (p) {
    case TPageSize::pzLegal: return {8.5, 14};
    case TPageSize::pzA4: case TPageSize::pzA4small: return {8.27, 11.69};
    case TPageSize::pzA3: return {11.69, 16.54};
    case TPageSize::pzA5: return {5.83, 8.27};
    default: return {8.5, 11};
    }
}

int linhasDaAltura(double polegadas)
{
    // Six lines per inch, truncated: 11 inches gives 66 lines, and 11.69 gives 70.
    return int(polegadas * 6);
}

} // namespace

TTxtPrinter::TTxtPrinter(QObject *owner) : QObject(owner)
{
    // Setting the model first means the document has control codes even when no printer is found.
    setFastPrinter(TPrinterModel::Epson_FX);
    FonteImpressoras &fonte = FonteImpressoras::instance();
    // Only the default printer is tried; if its metrics fail, the line count comes from the paper
    // size instead.
    if (!fonte.Nomes().isEmpty()) {
        const QString nome = fonte.Padrao();
        MetricasImpressora m;
        if (fonte.Metricas(nome, m)) {
            FMetricas = m;
            FTemMetricas = true;
            FWinPrinter = nome;
        }
    }
    if (FTemMetricas)
        FDocument.LinesPerPage = std::clamp(linhasDaAltura(FMetricas.alturaPolegadas) - 4, 1, 255);
    else
        linhasSemImpressora();
}

TTxtPrinter::~TTxtPrinter() = default;

// Without a printer the lines come from the paper size, so pages never end up
// with no lines at all.
void TTxtPrinter::linhasSemImpressora()
{
    // For example, Letter is 11 inches high, which gives 66 - 4 = 62 lines.
    FDocument.LinesPerPage = std::clamp(linhasDaAltura(papel(FDocument.PageSize).height()) - 4, 1, 255);
}

void TTxtPrinter::Loaded()
{
    // Each full 12 units of margin removes a line. A top margin of 24 and a bottom margin of 36
    // remove 2 + 3 = 5, while a margin under 12 removes nothing. Each call subtracts again, so
    // this runs once, after the settings are made.
    FDocument.LinesPerPage = std::clamp(
        FDocument.LinesPerPage - (FWinMarginTop / 12 + FWinMarginBottom / 12), 1, 255);
}

void TTxtPrinter::setPageSize(TPageSize v)
{
    FDocument.PageSize = v;
    // Once a printer's metrics are known, the line count follows the printer, not the page size.
    if (!FTemMetricas)
        linhasSemImpressora();
}

void TTxtPrinter::setFastPrinter(TPrinterModel model)
{
    const int i = int(model);
    // A value outside the QuantidadeModelos models stores Epson_FX in FModel.
    FModel = i >= 0 && i < QuantidadeModelos ? model : TPrinterModel::Epson_FX;
    FDocument.ControlCodes = CodigosDoModelo(model);
}

double TTxtPrinter::PageHeightInches() const
{
    return FTemMetricas ? FMetricas.alturaPolegadas : papel(FDocument.PageSize).height();
}

double TTxtPrinter::PageWidthInches() const
{
    return FTemMetricas ? FMetricas.larguraPolegadas : papel(FDocument.PageSize).width();
}

void TTxtPrinter::BeginDoc()
{
    // Discards earlier pages and opens the first, so the writes have a current page.
    FDocument.ClearPages();
    FDocument.NewPage();
}

void TTxtPrinter::Write(int line, int col, const QString &text)
{
    WriteFont(line, col, text, FDocument.DefaultFont);
}

void TTxtPrinter::WriteFont(int line, int col, const QString &text, TFastFont font)
{
    // When there is no current page, the call records nothing.
    if (TPage *p = FDocument.CurrentPage())
        p->AddText({col, line, font, text});
}

void TTxtPrinter::LineH(int line, int col1, int col2, TLineType kind)
{
    if (TPage *p = FDocument.CurrentPage()) {
        p->HorizontalLines.append({col1, col2, line, kind});
        // A horizontal rule raises the printed-line count to its own line; vertical rules and
        // boxes raise it to line2.
        p->RaisePrintedLines(line);
    }
}

void TTxtPrinter::LineV(int line1, int line2, int col, TLineType kind)
{
    if (TPage *p = FDocument.CurrentPage()) {
        p->VerticalLines.append({col, line1, line2, kind});
        p->RaisePrintedLines(line2);
    }
}

void TTxtPrinter::Box(int line1, int col1, int line2, int col2, TLineType kind)
{
    if (TPage *p = FDocument.CurrentPage()) {
        p->VerticalLines.append({col1, line1, line2, kind});
        p->VerticalLines.append({col2, line1, line2, kind});
        p->HorizontalLines.append({col1, col2, line1, kind});
        p->HorizontalLines.append({col1, col2, line2, kind});
        p->RaisePrintedLines(line2);
    }
}

void TTxtPrinter::DrawMetafile(float col, float line, const QPicture &picture)
{
    if (TPage *p = FDocument.CurrentPage()) {
        auto img = std::make_unique<TImg>();
        img->Col = col;
        img->Line = line;
        img->Picture = picture;
        // detach gives the stored picture its own data, so later changes to the caller's picture
        // do not reach the page.
        img->Picture.detach();
        p->Images.push_back(std::move(img));
    }
}

void TTxtPrinter::NewPage()
{
    FDocument.NewPage();
}

void TTxtPrinter::EndDoc()
{
    // The pages are gone after this call, so printing or preview must happen before it.
    FDocument.ClearPages();
}

bool TTxtPrinter::Print()
{
    // With preview on, the result is always true, whatever the preview window does.
    if (FPreview == TTxtPrinterPreview::ppNo)
        return PrintAll();
    PreviewReal();
    return true;
}

void TTxtPrinter::PreviewReal()
{
    TFrmPreview::Execute(this);
}

std::unique_ptr<TFastDevice> TTxtPrinter::DispositivoRapido() const
{
    // An output file name takes precedence over the printer's spool.
    if (!FArquivoSaida.isEmpty())
        return std::make_unique<TFastDeviceFile>(FArquivoSaida);
    return std::make_unique<TFastDeviceSpool>(FWinPrinter, FSink);
}

bool TTxtPrinter::PrintAll()
{
    // Graphic mode prints pages 1 through PageCount. Fast mode receives 0 here, where PrintPage
    // passes the page number.
    if (FMode == TPrinterMode::pmWindows)
        return ImprimirGrafico(1, FDocument.PageCount(), FDocument.Title);
    TFastMode fast(DispositivoRapido());
    if (fast.Print(FDocument, 0))
        return true;
    // A failure is reported through the signal, and the function returns false.
    emit OnPrinterError(fast.Erro());
    return false;
}

bool TTxtPrinter::PrintPage(int number)
{
    if (FMode == TPrinterMode::pmWindows)
        return ImprimirGrafico(number, number,
                               FDocument.Title + QStringLiteral(" (Página Nº") + QLatin1Char(' ')
                                   + QString::number(number) + QLatin1Char(')'));
    TFastMode fast(DispositivoRapido());
    if (fast.Print(FDocument, number))
        return true;
    emit OnPrinterError(fast.Erro());
    return false;
}

bool TTxtPrinter::ImprimirGrafico(int primeira, int ultima, const QString &titulo)
{
    std::unique_ptr<QPrinter> printer;
    if (!FArquivoSaida.isEmpty()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A file name turns the output into a high-resolution PDF; otherwise the printer named
        // FWinPrinter is used.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(FArquivoSaida);
    } else {
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(FWinPrinter), QPrinter::HighResolution);
    }
    printer->setDocName(titulo);
    printer->setCopyCount(FDocument.Copies);
    // With full page on, coordinates start at the paper's corner rather than at the printable
    // area.
    printer->setFullPage(true);

    QString erro;
    // An empty document fails here: PrintAll asks for pages 1 to 0, and first > last gives "A
    // página 1 não existe."
    if (primeira < 1 || ultima > FDocument.PageCount() || primeira > ultima)
        erro = QStringLiteral("A página %1 não existe.").arg(primeira);
    QPainter painter;
    if (erro.isEmpty() && !painter.begin(printer.get()))
        erro = QStringLiteral("Não foi possível iniciar a impressão em \"%1\".")
                   .arg(FArquivoSaida.isEmpty() ? FWinPrinter : FArquivoSaida);
    if (!erro.isEmpty()) {
        // The user sees the message, and listeners get the same text through OnPrinterError.
        Prompt::ask(Prompt::Kind::Plain, erro, Prompt::Ok);
        emit OnPrinterError(erro);
        return false;
    }
    for (int n = primeira; n <= ultima; ++n) {
        // A new sheet goes between pages, never before the first one.
        if (n > primeira)
            printer->newPage();
        const TPage &page = *FDocument.Pages[size_t(n - 1)];
        ParametrosGraficos p;
        p.linhas = FDocument.LinesPerPage;
        p.margemTopo = FWinMarginTop;
        p.alturaPolegadas = PageHeightInches();
        const PaginaGrafica g = MontarPaginaGrafica(FDocument, page, p);
        painter.save();
        // The viewport is the device's pixel size and the window is the page's logical size, so
        // each page is scaled to fill the paper; save and restore give the next page an
        // untransformed painter.
        painter.setViewport(QRect(0, 0, printer->width(), printer->height()));
        painter.setWindow(QRect(QPoint(0, 0), g.tamanho));
        DesenharPaginaGrafica(painter, g);
        painter.restore();
    }
    painter.end();
    return true;
}

void TTxtPrinter::GetModels(QStringList &list) const
{
    list = NomesDosModelos();
}

QString TTxtPrinter::ModelName() const
{
    return NomeDoModelo(FModel);
}

void TTxtPrinter::setModelName(const QString &name)
{
    // In graphic mode the name is a printer name and is used only if listed. In fast mode it is a
    // model name. An unknown name is ignored in both modes.
    if (FMode == TPrinterMode::pmWindows) {
        if (FonteImpressoras::instance().Nomes().contains(name))
            SelecionarImpressora(name);
        return;
    }
    TPrinterModel m;
    if (ModeloPeloNome(name, m))
        setFastPrinter(m);
}

bool TTxtPrinter::SelecionarImpressora(const QString &nome)
{
    MetricasImpressora m;
    // If the metrics fail, the printer, the metrics and FTemMetricas all stay as they were.
    if (!FonteImpressoras::instance().Metricas(nome, m))
        return false;
    FMetricas = m;
    FTemMetricas = true;
    FWinPrinter = nome;
    return true;
}

void TTxtPrinter::BuildPageToPreview(int number, QPicture &page, TPrinterMode mode, bool showDialog)
{
    // Every render starts uncancelled; a cancelled one is not kept by the preview.
    FCancelar = false;
    std::unique_ptr<QDialog> progresso;
    // The progress box appears only when a GUI application exists; without it nothing can set
    // FCancelar during the render.
    if (showDialog && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progresso = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint
                                                           | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        progresso->setObjectName(QStringLiteral("frmGerandoPreview"));
        progresso->setWindowTitle(QStringLiteral("Gerando o preview"));
        progresso->setFixedSize(160, 100);
        auto *l = new QVBoxLayout(progresso.get());
        l->addWidget(new QLabel(QStringLiteral("Por favor espere..."), progresso.get()), 0, Qt::AlignCenter);
        auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), progresso.get());
        cancelar->setObjectName(QStringLiteral("btnCancelar"));
        l->addWidget(cancelar);
        // The button only sets the flag; continuar reads it between drawn items.
        connect(cancelar, &QPushButton::clicked, this, [this] { FCancelar = true; });
        progresso->show();
    }
    // While the box is up the events run between items, so "&Cancelar" works.
    auto continuar = [&]() {
        // Events are processed only while the box is up; otherwise continuar just reports the
        // flag.
        if (progresso)
            QCoreApplication::processEvents();
        return !FCancelar;
    };

    page = QPicture();
    QPainter painter(&page);
    // A page number outside 1..PageCount renders the static empty page below, which gives a blank
    // sheet of the right size.
    const TPage *p = number >= 1 && number <= FDocument.PageCount() ? FDocument.Pages[size_t(number - 1)].get() : nullptr;
    ParametrosGraficos par;
    par.linhas = FDocument.LinesPerPage;
    par.margemTopo = FWinMarginTop;
    par.alturaPolegadas = PageHeightInches();
    par.preview = true;
    // Pictures are drawn only for graphic mode, as fast mode cannot print them.
    par.comImagens = mode == TPrinterMode::pmWindows;
    static const TPage vazia;
    const PaginaGrafica g = MontarPaginaGrafica(FDocument, p ? *p : vazia, par);
    DesenharPaginaGrafica(painter, g, continuar);
    painter.end();
    // The bounding rect is set to the whole page, so the preview sizes the sheet by the page, not
    // by what was drawn on it.
    page.setBoundingRect(QRect(QPoint(0, 0), g.tamanho));
}

TTxtPrinter *CriarTxtPrint(QObject *owner)
{
    auto *p = new TTxtPrinter(owner);
    p->setObjectName(QStringLiteral("TxtPrint"));
    // Defaults are continuous paper and the Mp20Mi model. With no printer metrics, pzContinuous
    // falls back to Letter, giving 62 lines. Loaded runs last, so the margins are taken from the
    // final line count.
    p->setPageContinuousJump(0);
    p->setPageSize(TPageSize::pzContinuous);
    p->setPageLength(0);
    p->setFastPrinter(TPrinterModel::Mp20Mi);
    p->setFastFont(TFastFont());
    p->setPreview(TTxtPrinterPreview::ppYes);
    p->setTransliterate(false);
    p->Loaded();
    return p;
}

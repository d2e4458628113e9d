#pragma once

#include "printing/textmode/txtprint_document.h"
#include "printing/textmode/txtprint_printers.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;

class RawJobSink;
class TFastDevice;

// The text-mode report printer: the caller writes texts, rules, boxes and
// pictures at (line, column) cells page by page; the document is then printed
// in fast mode (raw bytes with the model's control codes) or graphic mode
// (each page drawn and stretched over the printer page), optionally after the
// preview. A printout is BeginDoc, items and NewPages, a print call, EndDoc.
class TTxtPrinter : public QObject
{
    Q_OBJECT
public:
    explicit TTxtPrinter(QObject *owner = nullptr);
    ~TTxtPrinter() override;

    // After the caller has set its properties: the Windows-mode margins take
    // their lines off Lines.
    void Loaded();

    int PageContinuousJump() const { return FDocument.PageContinuousJump; }
    void setPageContinuousJump(int v) { FDocument.PageContinuousJump = v; }
    TPageSize PageSize() const { return FDocument.PageSize; }
    void setPageSize(TPageSize v);
    int PageLength() const { return FDocument.PageLength; }
    void setPageLength(int v) { FDocument.PageLength = v; }
    TPrinterModel FastPrinter() const { return FModel; }
    void setFastPrinter(TPrinterModel model);
    TFastFont FastFont() const { return FDocument.DefaultFont; }
    void setFastFont(TFastFont f) { FDocument.DefaultFont = f; }
    TPrinterMode Mode() const { return FMode; }
    void setMode(TPrinterMode m) { FMode = m; }
    int Columnas() const { return FColumnas; }
    void setColumnas(int v) { FColumnas = v; }
    int Paginas() const { return FDocument.PageCount(); }
    TInitialZoom Zoom() const { return FZoom; }
    void setZoom(TInitialZoom z) { FZoom = z; }
    TTxtPrinterPreview Preview() const { return FPreview; }
    void setPreview(TTxtPrinterPreview p) { FPreview = p; }
    QString Title() const { return FDocument.Title; }
    void setTitle(const QString &t) { FDocument.Title = t; }
    int Copies() const { return FDocument.Copies; }
    void setCopies(int c) { FDocument.Copies = c; }
    int PrintingWidth() const { return FMetricas.larguraDispositivo; }
    int PrintingHeight() const { return FMetricas.alturaDispositivo; }
    bool Transliterate() const { return FDocument.Transliterate; }
    void setTransliterate(bool t) { FDocument.Transliterate = t; }
    int WinMarginTop() const { return FWinMarginTop; }
    void setWinMarginTop(int v) { FWinMarginTop = v; }
    int WinMarginBottom() const { return FWinMarginBottom; }
    void setWinMarginBottom(int v) { FWinMarginBottom = v; }
    int Lines() const { return FDocument.LinesPerPage; }
    void setLines(int v) { FDocument.LinesPerPage = v; }
    QString WinPrinter() const { return FWinPrinter; }
    // Fast-mode jobs go to this queue even when the system lists no such
    // printer (a raw CUPS queue that is not shared).
    void setFilaRaw(const QString &fila) { FWinPrinter = fila; }
    int PageNo() const { return FDocument.CurrentPageNumber(); }
    virtual double PageHeightInches() const; // of the printer, or of the paper size without one
    virtual double PageWidthInches() const;

    // Output goes to this file instead of the printer when set: the raw bytes
    // in fast mode, a PDF in graphic mode.
    QString ArquivoSaida() const { return FArquivoSaida; }
    void setArquivoSaida(const QString &path) { FArquivoSaida = path; }
    // Where fast-mode jobs go; null: CUPS.
    void setRawJobSink(std::shared_ptr<RawJobSink> sink) { FSink = std::move(sink); }

    const TDocument &Document() const { return FDocument; }

    void BeginDoc();
    void Write(int line, int col, const QString &text);
    void WriteFont(int line, int col, const QString &text, TFastFont font);
    void LineH(int line, int col1, int col2, TLineType kind);
    void LineV(int line1, int line2, int col, TLineType kind);
    void Box(int line1, int col1, int line2, int col2, TLineType kind);
    void DrawMetafile(float col, float line, const QPicture &picture);
    void NewPage();
    void EndDoc();

    bool Print();
    void PreviewReal();
    virtual bool PrintAll();
    virtual bool PrintPage(int number);

    void GetModels(QStringList &list) const;
    QString ModelName() const;
    void setModelName(const QString &name);

    // Chooses the printer and reads its page metrics (set-up of the preview).
    // False when the printer gives no metrics; the old ones stay.
    bool SelecionarImpressora(const QString &nome);

    // Renders one page for the preview into `page`, sized to the page.
    // With showDialog a small progress box with "&Cancelar" runs meanwhile.
    virtual void BuildPageToPreview(int number, QPicture &page, TPrinterMode mode, bool showDialog);
    bool Cancelado() const { return FCancelar; }
    void Cancelar() { FCancelar = true; }

signals:
    // The preview changed the printer's lines: the caller may rebuild its document.
    void ReGenerate();
    // A print call failed; the message was shown.
    void OnPrinterError(const QString &message);

protected:
    // The fast-mode device of a job: the output file when set, else the spooler.
    std::unique_ptr<TFastDevice> DispositivoRapido() const;

private:
    bool ImprimirGrafico(int primeira, int ultima, const QString &titulo);
    void linhasSemImpressora();

    TDocument FDocument;
    TPrinterModel FModel = TPrinterModel::Epson_FX;
    TPrinterMode FMode = TPrinterMode::pmFast;
    TInitialZoom FZoom = TInitialZoom::zWidth;
    TTxtPrinterPreview FPreview = TTxtPrinterPreview::ppYes;
    int FColumnas = 80;
    int FWinMarginTop = 0, FWinMarginBottom = 0;
    MetricasImpressora FMetricas;
    bool FTemMetricas = false;
    QString FWinPrinter;
    QString FArquivoSaida;
    std::shared_ptr<RawJobSink> FSink;
    bool FCancelar = false;
};

// The main window's instance, set up for the page coupons: continuous paper
// with no feed between pages, the Mp20Mi model, plain font, preview first,
// texts in the ANSI code page.
TTxtPrinter *CriarTxtPrint(QObject *owner);

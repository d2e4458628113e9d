#pragma once

#include "printing/textmode/txtprint_types.h"

#include <QDialog>
#include <QPicture>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolButton;
class QPushButton;
class TTxtPrinter;

// The page of the preview: paints the current sheet at the zoom.
class TDisplayPreview : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void(QPainter &)> desenhar;
    std::function<void(const QPoint &)> clicar;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The text-mode printer's preview: one page at a time, each rendered once and
// kept compressed, so paging back only unpacks it.
class TFrmPreview : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPreview(TTxtPrinter *printer, QWidget *parent = nullptr);
    ~TFrmPreview() override;

    // Shows the printer's document modally (the printer's PreviewReal).
    static void Execute(TTxtPrinter *printer);

    TTxtPrinter *FTxtPrinter;
    int FPagina = 1;
    int FZoom = 100;
    bool DontDraw = true;
    QPicture Hoja;
    QList<int> HojasNum;
    QList<QByteArray> HojasDib;
    int Renderizacoes = 0; // pages rendered since the window opened

    QScrollArea *Scroller;
    TDisplayPreview *Display;
    QWidget *PrinterPanelH;
    QSpinBox *edtCopies, *edtZoom;
    QToolButton *btnFirstPage, *btnPriorPage, *btnGoToPageNumber, *btnNextPage, *btnLastPage,
        *btnFitOnWindow, *btnShowEntirePage, *btnPrintCurrentPage;
    QPushButton *btnPrintAllPages, *btnPrintSetup, *btnClose;
    QStatusBar *StatusBar1;
    QLabel *pnlPagina, *pnlZoom, *pnlModo, *pnlImpressora;
    QAction *ActUp, *ActDown, *ActLeft, *ActRight, *ActHome, *ActEnd, *ActPgUp, *ActPgDn, *ActF1,
        *ActFechar, *ActEnter;

    // The opening steps (first page, sheet, status, zoom); run on the first show.
    void FormShow();
    // Puts page n into Hoja, from the cache when it was rendered before.
    void MostrarPagina(int n, bool showDialog);
    void IrParaPagina(int n); // disables the window meanwhile, then shows and paints
    void AtualizarStatus();
    void SetZoom(int zoom);   // within the spin edit's limits

    void btnFirstPageClick();
    void btnPriorPageClick();
    void btnNextPageClick();
    void btnLastPageClick();
    void btnGoToPageNumberClick();
    void btnFitOnWindowClick();
    void btnShowEntirePageClick();
    void btnPrintAllPagesClick();
    void btnPrintCurrentPageClick();
    void btnPrintSetupClick();
    void ActF1Execute();
    void DisplayClick(const QPoint &pos);
    // The printer set-up's answer: printer, whether it prints text only, model.
    void AplicarConfiguracao(const QString &impressora, bool somenteTexto, const QString &modelo);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void ligarAcoes();
    void desenharFolha(QPainter &painter);
    void dimensionarDisplay();
    QSize tamanhoFolha() const;
    void rolar(int dx, int dy);
    void limparCache();

    bool m_mostrada = false;
    QString m_tituloBase;
};

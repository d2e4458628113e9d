/*
 * A modal print preview for a TTxtPrinter that shows one page at a time. The page is rendered into
 * the QPicture Hoja, which TDisplayPreview paints inside a scroll area through callbacks. Pages
 * are rendered on demand and cached as compressed picture data in two parallel lists: HojasNum
 * holds the page numbers and HojasDib the data. The zoom is a percentage held in FZoom and the
 * spin box; changing it resizes the display. Navigation, printing, copies and printer setup all go
 * through the printer object, and a setup change drops the cache and renders again.
 */
#include "printing/textmode/txtprint_preview.h"

#include "core/ui/telaprincipal_erro.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"
#include "printing/textmode/txtprint_setup.h"
#include "printing/textmode/txtprinter.h"

#include <QAction>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

void TDisplayPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // With no callback set, the widget paints nothing.
    if (desenhar)
        desenhar(p);
}

void TDisplayPreview::mousePressEvent(QMouseEvent *event)
{
    // Only left clicks reach the callback, in the display's own coordinates.
    if (clicar && event->button() == Qt::LeftButton)
        clicar(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

TFrmPreview::TFrmPreview(TTxtPrinter *printer, QWidget *parent) : QDialog(parent), FTxtPrinter(printer)
{
    montarTela();
    // Without a primary screen, a 1024×768 screen is assumed.
    const QSize tela = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                         : QSize(1024, 768);
    setGeometry(0, 0, tela.width() - 30, tela.height() - 30);
    setWindowState(windowState() | Qt::WindowMaximized);
    Display->desenhar = [this](QPainter &p) { desenharFolha(p); };
    Display->clicar = [this](const QPoint &pos) { DisplayClick(pos); };
    ligarAcoes();
}

TFrmPreview::~TFrmPreview() = default;

void TFrmPreview::Execute(TTxtPrinter *printer)
{
    // Runs modally on the stack; the form is destroyed when exec returns.
    TFrmPreview janela(printer);
    janela.exec();
}

void TFrmPreview::ligarAcoes()
{
    connect(edtZoom, &QSpinBox::valueChanged, this, [this](int v) {
        FZoom = v;
        // DontDraw is raised here and cleared again by desenharFolha on the next paint.
        DontDraw = true;
        dimensionarDisplay();
        Display->update();
        AtualizarStatus();
    });
    connect(edtCopies, &QSpinBox::valueChanged, this, [this](int v) { FTxtPrinter->setCopies(v); });
    // Both spin boxes are filtered so that + and - zoom instead of being typed.
    edtZoom->installEventFilter(this);
    edtCopies->installEventFilter(this);

    connect(btnFirstPage, &QToolButton::clicked, this, &TFrmPreview::btnFirstPageClick);
    connect(btnPriorPage, &QToolButton::clicked, this, &TFrmPreview::btnPriorPageClick);
    connect(btnNextPage, &QToolButton::clicked, this, &TFrmPreview::btnNextPageClick);
    connect(btnLastPage, &QToolButton::clicked, this, &TFrmPreview::btnLastPageClick);
    connect(btnGoToPageNumber, &QToolButton::clicked, this, &TFrmPreview::btnGoToPageNumberClick);
    connect(btnFitOnWindow, &QToolButton::clicked, this, &TFrmPreview::btnFitOnWindowClick);
    connect(btnShowEntirePage, &QToolButton::clicked, this, &TFrmPreview::btnShowEntirePageClick);
    connect(btnPrintCurrentPage, &QToolButton::clicked, this, &TFrmPreview::btnPrintCurrentPageClick);
    connect(btnPrintAllPages, &QPushButton::clicked, this, &TFrmPreview::btnPrintAllPagesClick);
    connect(btnPrintSetup, &QPushButton::clicked, this, &TFrmPreview::btnPrintSetupClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Vertical arrows scroll 100 pixels and horizontal ones 20.
    connect(ActUp, &QAction::triggered, this, [this] { rolar(0, -100); });
    connect(ActDown, &QAction::triggered, this, [this] { rolar(0, 100); });
    connect(ActLeft, &QAction::triggered, this, [this] { rolar(-20, 0); });
    connect(ActRight, &QAction::triggered, this, [this] { rolar(20, 0); });
    connect(ActHome, &QAction::triggered, this, &TFrmPreview::btnFirstPageClick);
    connect(ActEnd, &QAction::triggered, this, &TFrmPreview::btnLastPageClick);
    connect(ActPgUp, &QAction::triggered, this, &TFrmPreview::btnPriorPageClick);
    connect(ActPgDn, &QAction::triggered, this, &TFrmPreview::btnNextPageClick);
    connect(ActF1, &QAction::triggered, this, &TFrmPreview::ActF1Execute);
    connect(ActFechar, &QAction::triggered, this, &QDialog::reject);
}

void TFrmPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs only on the first show; the zero-delay timer starts FormShow from the dialog's own
    // event loop.
    if (!m_mostrada) {
        m_mostrada = true;
        // Once the window runs its own loop: the first render lets events through
        // for its "&Cancelar".
        QTimer::singleShot(0, this, &TFrmPreview::FormShow);
    }
}

QSize TFrmPreview::tamanhoFolha() const
{
    const QSize s = Hoja.boundingRect().size();
    // The 1×1 fallback keeps the zoom calculations from dividing by zero before a page exists.
    return s.isValid() && !s.isEmpty() ? s : QSize(1, 1);
}

void TFrmPreview::FormShow()
{
    FPagina = 1;
    Hoja = QPicture();
    // For example, an 8.5 × 11 inch page gives a 680 × 880 sheet.
    Hoja.setBoundingRect(QRect(0, 0, qRound(FTxtPrinter->PageWidthInches() * 80),
                               qRound(FTxtPrinter->PageHeightInches() * 80)));
    const QFontMetrics fm(Display->font());
    Display->resize(fm.horizontalAdvance(QString(80, QLatin1Char('X'))) + 20, fm.height() * 66 + 20);
    AtualizarStatus();
    MostrarPagina(1, true);

    const QSize folha = tamanhoFolha();
    const int largura = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size().width() : 1024;
    // Fit-width subtracts a 30-pixel margin: a 1920-pixel screen and a 680-wide sheet give (192000
    // − 3000)/680 ≈ 278.
    const int porLargura = qRound(double(largura * 100 - 3000) / folha.width());
    const int porAltura = qRound(double(Scroller->viewport()->height() * 111) / folha.height());
    // The sheet is 80 units to the inch.
    const int real = qRound(logicalDpiX() * 100.0 / 80);
    // zHeight takes the smaller of fit-width and fit-height, and zPapel shows the sheet at real
    // size (96 dpi gives 120).
    FZoom = FTxtPrinter->Zoom() == TInitialZoom::zHeight ? std::min(porLargura, porAltura)
            : FTxtPrinter->Zoom() == TInitialZoom::zPapel ? real
                                                          : porLargura;
    SetZoom(FZoom);
    edtCopies->setValue(FTxtPrinter->Copies());
    AtualizarStatus();
    Display->update();
}

void TFrmPreview::SetZoom(int zoom)
{
    const int z = std::clamp(zoom, edtZoom->minimum(), edtZoom->maximum());
    // If the spin box already holds the value, valueChanged will not fire, so the sizing is done
    // here; otherwise setValue triggers the zoom handler.
    if (edtZoom->value() == z) {
        FZoom = z;
        dimensionarDisplay();
        AtualizarStatus();
    } else {
        edtZoom->setValue(z);
    }
}

// Puts page n into Hoja, from the cache when possible. On a miss, the page is rendered and a
// compressed copy cached; the "Preparando Página" title appears only after the first render. A
// cached entry that fails to decompress raises ZuvError.
void TFrmPreview::MostrarPagina(int n, bool showDialog)
{
    const int i = HojasNum.indexOf(n);
    if (i < 0) {
        const QString titulo = windowTitle();
        if (Renderizacoes > 0 || !HojasNum.isEmpty())
            setWindowTitle(titulo + QStringLiteral(" - ") + QStringLiteral("Preparando Página"));
        FTxtPrinter->BuildPageToPreview(n, Hoja, FTxtPrinter->Mode(), showDialog);
        ++Renderizacoes;
        setWindowTitle(titulo);
        // A cancelled page is partly drawn: shown, but rendered again next time.
        if (!FTxtPrinter->Cancelado()) {
            HojasNum.append(n);
            HojasDib.append(qCompress(Hoja.data(), 1));
        }
        return;
    }
    const QByteArray &comprimido = HojasDib.at(i);
    const QByteArray dados = qUncompress(comprimido);
    // qUncompress returns empty data for corrupt input, which is reported here.
    if (dados.isEmpty())
        throw ZuvError(QStringLiteral("Error Decompressing Buffer (Len = %1):\r\n%2")
                           .arg(comprimido.size())
                           .arg(QStringLiteral("Input data is corrupted")));
    Hoja.setData(dados.constData(), uint(dados.size()));
}

// The form is disabled during rendering. FPagina changes only when the page loaded, and on error
// the form shows the message and stays on the old number.
void TFrmPreview::IrParaPagina(int n)
{
    setEnabled(false);
    try {
        MostrarPagina(n, false);
        FPagina = n;
    } catch (const ZuvError &e) {
        setEnabled(true);
        MostraErro(e);
        return;
    }
    AtualizarStatus();
    DontDraw = false;
    dimensionarDisplay();
    Display->update();
    setEnabled(true);
}

void TFrmPreview::AtualizarStatus()
{
    const int total = FTxtPrinter->Paginas();
    const QString pagina = QStringLiteral("Página: %1 de %2").arg(FPagina).arg(total);
    pnlPagina->setText(pagina);
    pnlZoom->setText(QStringLiteral("Zoom: %1").arg(FZoom));
    pnlModo->setText(QStringLiteral("Modo: ")
                     + (FTxtPrinter->Mode() == TPrinterMode::pmWindows ? QStringLiteral("Gráfico")
                                                                        : QStringLiteral("Matricial")));
    pnlImpressora->setText(QStringLiteral("  Impressora: ") + FTxtPrinter->WinPrinter());
    m_tituloBase = QStringLiteral("Preview de Impressão      ") + pagina;
    setWindowTitle(m_tituloBase);
    // The first and previous buttons need a page before the current one, next and last need one
    // after it, and going to a page or printing the current page need at least two pages.
    btnFirstPage->setEnabled(FPagina > 1);
    btnPriorPage->setEnabled(FPagina > 1);
    btnNextPage->setEnabled(FPagina < total);
    btnLastPage->setEnabled(FPagina < total);
    btnGoToPageNumber->setEnabled(total > 1);
    btnPrintCurrentPage->setEnabled(total > 1);
}

void TFrmPreview::dimensionarDisplay()
{
    const QSize f = tamanhoFolha();
    // For example, a 680-wide sheet at 150% becomes 1020 + 10 pixels wide; the 10 leaves room for
    // the offset in desenharFolha.
    Display->resize(qRound(f.width() * FZoom / 100.0) + 10, qRound(f.height() * FZoom / 100.0) + 10);
}

void TFrmPreview::desenharFolha(QPainter &painter)
{
    // A paint after a zoom change only sizes the page; Qt repaints it anyway.
    DontDraw = false;
    painter.save();
    painter.translate(10, 10);
    painter.scale(FZoom / 100.0, FZoom / 100.0);
    painter.drawPicture(0, 0, Hoja);
    painter.restore();
}

void TFrmPreview::rolar(int dx, int dy)
{
    // QScrollBar keeps its value within its range.
    Scroller->horizontalScrollBar()->setValue(Scroller->horizontalScrollBar()->value() + dx);
    Scroller->verticalScrollBar()->setValue(Scroller->verticalScrollBar()->value() + dy);
}

void TFrmPreview::btnFirstPageClick()
{
    // Each navigation handler checks the bounds, so Home, End and the page keys do nothing at
    // either end.
    if (FPagina > 1)
        IrParaPagina(1);
}

void TFrmPreview::btnPriorPageClick()
{
    if (FPagina > 1)
        IrParaPagina(FPagina - 1);
}

void TFrmPreview::btnNextPageClick()
{
    if (FPagina < FTxtPrinter->Paginas())
        IrParaPagina(FPagina + 1);
}

void TFrmPreview::btnLastPageClick()
{
    if (FPagina < FTxtPrinter->Paginas())
        IrParaPagina(FTxtPrinter->Paginas());
}

void TFrmPreview::btnGoToPageNumberClick()
{
    bool ok = false;
    const QString texto = QInputDialog::getText(this, QStringLiteral("Acesso Rápido"),
                                                QStringLiteral("Digite o número da página"),
                                                QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    bool numero = false;
    const int n = texto.trimmed().toInt(&numero);
    // Text that is not a number, a page out of range or the current page is ignored without a
    // message.
    if (numero && n >= 1 && n <= FTxtPrinter->Paginas() && n != FPagina)
        IrParaPagina(n);
}

void TFrmPreview::btnFitOnWindowClick()
{
    // For example, a 1030-pixel scroller and a 680-wide sheet give (103000 − 3000)/680 ≈ 147%.
    SetZoom(qRound(double(Scroller->width() * 100 - 3000) / tamanhoFolha().width()));
}

void TFrmPreview::btnShowEntirePageClick()
{
    const QSize f = tamanhoFolha();
    const QSize v = Scroller->viewport()->size();
    // The smaller of fit-width and fit-height, so the whole sheet shows; the height factor is 1.11
    // × viewport height / sheet height.
    SetZoom(std::min(qRound(double(v.width() * 100 - 3000) / f.width()),
                     qRound(double(v.height() * 111) / f.height())));
}

void TFrmPreview::btnPrintAllPagesClick()
{
    setEnabled(false);
    FTxtPrinter->PrintAll();
    setEnabled(true);
    // Printing everything closes the preview; printing the current page below keeps it open and
    // raises it.
    accept();
}

void TFrmPreview::btnPrintCurrentPageClick()
{
    setEnabled(false);
    FTxtPrinter->PrintPage(FPagina);
    setEnabled(true);
    raise();
}

void TFrmPreview::ActF1Execute()
{
    Prompt::ask(Prompt::Kind::Plain,
                QStringLiteral("Ajuda\r\rInicio do relatorio    - Home\rFinal do relatorio     - End\r"
                               "Pagina anterior       - PgUp\rPagina seguinte      - PgDn\r"
                               "Fechar                     - Esc"),
                Prompt::Ok);
}

void TFrmPreview::DisplayClick(const QPoint &pos)
{
    QScrollBar *h = Scroller->horizontalScrollBar();
    QScrollBar *v = Scroller->verticalScrollBar();
    if (h->isVisible()) {
        const int meio = std::min(Scroller->viewport()->width(), Display->width()) / 2;
        // Centres the clicked point: with an 800-pixel viewport and a 1200-pixel display, half is
        // 400, so a click at x 900 scrolls to 500 and one left of 400 scrolls to 0.
        h->setValue(pos.x() < meio ? 0 : pos.x() - meio);
    }
    if (v->isVisible()) {
        const int meio = std::min(Scroller->viewport()->height(), Display->height()) / 2;
        v->setValue(pos.y() < meio ? 0 : pos.y() - meio);
    }
}

void TFrmPreview::limparCache()
{
    // Both lists are cleared together so they stay parallel.
    HojasNum.clear();
    HojasDib.clear();
}

void TFrmPreview::btnPrintSetupClick()
{
    TFrmPrinterSetup setup(FTxtPrinter->WinPrinter(), this);
    FTxtPrinter->GetModels(setup.ImpressorasTexto);
    setup.ImpTxtSel = FTxtPrinter->ModelName();
    // A cancelled setup changes nothing.
    if (setup.exec() != QDialog::Accepted)
        return;
    AplicarConfiguracao(setup.ImpressoraSel, setup.SomenteTexto(), setup.ImpTxtSel);
}

void TFrmPreview::AplicarConfiguracao(const QString &impressora, bool somenteTexto, const QString &modelo)
{
    if (somenteTexto) {
        FTxtPrinter->setMode(TPrinterMode::pmFast);
        FTxtPrinter->setModelName(modelo);
    } else {
        FTxtPrinter->setMode(TPrinterMode::pmWindows);
    }

    if (FTxtPrinter->SelecionarImpressora(impressora)) {
        // Lines is recalculated only when the page's lines at 6 per inch differ from Lines + 4.
        // For example, 11 inches with margins of 24 and 36 give 66 − 2 − 3 − 4 = 57, kept within 1
        // to 255.
        const int linhas = int(FTxtPrinter->PageHeightInches() * 6);
        if (linhas != FTxtPrinter->Lines() + 4) {
            FTxtPrinter->setLines(std::clamp(linhas - FTxtPrinter->WinMarginTop() / 12
                                                 - FTxtPrinter->WinMarginBottom() / 12 - 4,
                                             1, 255));
            emit FTxtPrinter->ReGenerate();
            // Regenerating can shrink the page count, so the current page is pulled back within
            // range.
            if (FPagina > FTxtPrinter->Paginas())
                FPagina = std::max(1, FTxtPrinter->Paginas());
        }
    }

    Hoja = QPicture();
    // The cache is dropped even when no printer was selected, because the mode or model may have
    // changed how pages render.
    limparCache();
    try {
        MostrarPagina(FPagina, false);
    } catch (const ZuvError &e) {
        MostraErro(e);
    }
    DontDraw = false;
    dimensionarDisplay();
    Display->update();
    AtualizarStatus();
}

void TFrmPreview::keyPressEvent(QKeyEvent *event)
{
    if (event->text() == QLatin1String("+") || event->text() == QLatin1String("-")) {
        // Each + or - changes the zoom by 20 points; SetZoom keeps the result within the spin box
        // range.
        SetZoom(FZoom + (event->text() == QLatin1String("+") ? 20 : -20));
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == edtZoom || watched == edtCopies)) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->text() == QLatin1String("+") || k->text() == QLatin1String("-")) {
            SetZoom(FZoom + (k->text() == QLatin1String("+") ? 20 : -20));
            // Returning true consumes the key, so the spin box never receives it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

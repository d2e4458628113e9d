/*
 * Builds the text-mode preview window's widgets: a toolbar panel at the top, a scroll area holding
 * the page display in the middle and a status bar at the bottom, plus a set of keyboard actions.
 * Every widget pointer is stored in a public member of TFrmPreview so the other methods can reach
 * it. montarTela only creates, sizes and arranges widgets; it connects no signals. It must run
 * before any method that uses these members.
 */
#include "printing/textmode/txtprint_preview.h"
#include "platform/nomear.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Every widget made here has the dialog or one of its children as parent, so Qt deletes them all
// with the dialog.
void TFrmPreview::montarTela()
{
    setObjectName(QStringLiteral("FrmPreview"));
    m_tituloBase = QStringLiteral("Preview de Impressão");
    setWindowTitle(m_tituloBase);
    // Qt::Window makes the dialog a top-level window, and the hints give it a system menu, a
    // maximize button and a close button.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);

    // With zero margins and zero spacing, the panel, the scroller and the status bar meet edge to
    // edge.
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    PrinterPanelH = nomear(new QWidget(this), "PrinterPanelH");
    auto *barra = new QHBoxLayout(PrinterPanelH);
    // Each button is parented to the panel, takes its icon from the current style, draws flat
    // until hovered, and joins the toolbar when created, so the order of calls is the order on
    // screen.
    auto botao = [&](const char *nome, QStyle::StandardPixmap icone, const QString &dica) {
        auto *b = nomear(new QToolButton(PrinterPanelH), nome);
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        b->setAutoRaise(true);
        barra->addWidget(b);
        return b;
    };

    barra->addWidget(new QLabel(QStringLiteral("Copias:"), PrinterPanelH));
    edtCopies = nomear(new QSpinBox(PrinterPanelH), "edtCopies");
    // At least one copy, at most 500.
    edtCopies->setRange(1, 500);
    barra->addWidget(edtCopies);
    btnFirstPage = botao("btnFirstPage", QStyle::SP_MediaSkipBackward, QString());
    btnPriorPage = botao("btnPriorPage", QStyle::SP_MediaSeekBackward, QString());
    btnGoToPageNumber = botao("btnGoToPageNumber", QStyle::SP_FileDialogContentsView,
                              QStringLiteral("Seleciona uma página"));
    btnNextPage = botao("btnNextPage", QStyle::SP_MediaSeekForward, QString());
    btnLastPage = botao("btnLastPage", QStyle::SP_MediaSkipForward, QString());
    barra->addWidget(new QLabel(QStringLiteral("Zoom:"), PrinterPanelH));
    edtZoom = nomear(new QSpinBox(PrinterPanelH), "edtZoom");
    // These limits bound the zoom, since SetZoom keeps to them; each arrow step moves 20, so 100
    // goes to 120, then 140.
    edtZoom->setRange(20, 400);
    edtZoom->setSingleStep(20);
    barra->addWidget(edtZoom);
    btnFitOnWindow = botao("btnFitOnWindow", QStyle::SP_ToolBarHorizontalExtensionButton,
                           QStringLiteral("Ajusta o preview na largura da tela"));
    btnShowEntirePage = botao("btnShowEntirePage", QStyle::SP_TitleBarNormalButton,
                              QStringLiteral("Ajusta a página inteira na tela"));
    btnPrintCurrentPage = botao("btnPrintCurrentPage", QStyle::SP_FileIcon,
                                QStringLiteral("Imprime somente a página atual"));
    // Created, but kept hidden.
    btnPrintCurrentPage->setVisible(false);
    btnPrintAllPages = nomear(new QPushButton(QStringLiteral("Imprimir"), PrinterPanelH), "btnPrintAllPages");
    btnPrintAllPages->setToolTip(QStringLiteral("Imprime todas as páginas do relatório"));
    barra->addWidget(btnPrintAllPages);
    btnPrintSetup = nomear(new QPushButton(QStringLiteral("Config"), PrinterPanelH), "btnPrintSetup");
    btnPrintSetup->setToolTip(QStringLiteral("Configura a impressora e o modo de impressão"));
    barra->addWidget(btnPrintSetup);
    barra->addStretch();
    btnClose = nomear(new QPushButton(QStringLiteral("&Fechar"), PrinterPanelH), "btnClose");
    // In a QDialog, push buttons are auto-default, so Return would press the focused one; turning
    // that off keeps Return away from all three.
    btnClose->setAutoDefault(false);
    btnPrintAllPages->setAutoDefault(false);
    btnPrintSetup->setAutoDefault(false);
    barra->addWidget(btnClose);
    raiz->addWidget(PrinterPanelH);

    Scroller = nomear(new QScrollArea(this), "Scroller");
    // With widgetResizable off, the display keeps the size it is given, and a page larger than the
    // viewport brings up scroll bars.
    Scroller->setWidgetResizable(false);
    Scroller->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget below reparents it to the scroll area.
    Display = nomear(new TDisplayPreview, "Display");
    Display->setCursor(Qt::PointingHandCursor);
    Display->setToolTip(QStringLiteral("Esta é uma prévia da pagina que será impressa"));
    Scroller->setWidget(Display);
    raiz->addWidget(Scroller, 1);

    StatusBar1 = nomear(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    pnlPagina = new QLabel(StatusBar1);
    pnlZoom = new QLabel(StatusBar1);
    pnlModo = new QLabel(StatusBar1);
    pnlImpressora = new QLabel(StatusBar1);
    // The first three labels keep their natural width; the printer label, with stretch 1, takes
    // the rest of the bar.
    for (QLabel *l : {pnlPagina, pnlZoom, pnlModo})
        StatusBar1->addWidget(l);
    StatusBar1->addWidget(pnlImpressora, 1);
    raiz->addWidget(StatusBar1);

    // An action's shortcut fires only if the action is added to a widget; with addAction on the
    // dialog and WindowShortcut context, the keys work wherever focus is in this window.
    auto acao = [&](const char *nome, const QKeySequence &tecla) {
        auto *a = nomear(new QAction(this), nome);
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    ActUp = acao("ActUp", Qt::Key_Up);
    ActDown = acao("ActDown", Qt::Key_Down);
    ActLeft = acao("ActLeft", Qt::Key_Left);
    ActRight = acao("ActRight", Qt::Key_Right);
    ActHome = acao("ActHome", Qt::Key_Home);
    ActEnd = acao("ActEnd", Qt::Key_End);
    ActPgUp = acao("ActPgUp", Qt::Key_PageUp);
    ActPgDn = acao("ActPgDn", Qt::Key_PageDown);
    ActF1 = acao("ActF1", Qt::Key_F1);
    // Escape is bound to ActFechar.
    ActFechar = acao("ActFechar", Qt::Key_Escape);
    ActEnter = acao("ActEnter", Qt::Key_Return);
}

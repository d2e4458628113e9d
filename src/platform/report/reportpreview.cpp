/*
 * Shows a Document one rendered page at a time inside a scrolling label, with a toolbar for
 * paging, zoom, printing and saving. Every change of page or zoom goes through irParaPagina or
 * definirZoom, which clamp the value and call mostrar. mostrar re-renders the current page at 96
 * dpi times the zoom and enables only the buttons that apply. File and printer choices go through
 * the escolherArquivo and escolherImpressora hooks. A successful print or save records the
 * outcome, which Preview returns once the modal dialog closes.
 */
#include "platform/report/reportpreview.h"

#include "ground/zuverror.h"
#include "ground/prompt.h"
#include "platform/report/reportrender.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace Report {

namespace {

// Creates a button owned by pai and adds it to the bar, with an object name so it can be looked
// up. SP_CustomBase means no icon; any other standard pixmap adds an icon beside the text.
QToolButton *botao(QWidget *pai, QHBoxLayout *barra, const char *nome, const QString &texto, const QString &dica,
                   QStyle::StandardPixmap icone = QStyle::SP_CustomBase)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    if (icone != QStyle::SP_CustomBase) {
        b->setIcon(pai->style()->standardIcon(icone));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    barra->addWidget(b);
    return b;
}

} // namespace

// m_doc is a member of its own, so later changes to the caller's Document do not reach the dialog.
ReportPreview::ReportPreview(const Document &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("ReportPreview"));
    // An untitled document gets a generic caption.
    setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Visualizar impressão") : doc.title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);

    auto *raiz = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    botaoImprimir = botao(this, barra, "botaoImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir o relatório"),
                          QStyle::SP_DialogApplyButton);
    botaoSalvarPdf = botao(this, barra, "botaoSalvarPdf", QStringLiteral("Salvar PDF"),
                           QStringLiteral("Salvar o relatório em PDF"), QStyle::SP_DialogSaveButton);
    botaoSalvarHtml = botao(this, barra, "botaoSalvarHtml", QStringLiteral("Salvar HTML"),
                            QStringLiteral("Salvar o relatório em HTML"));
    barra->addSpacing(16);
    botaoPrimeira = botao(this, barra, "botaoPrimeira", QStringLiteral("|<"), QStringLiteral("Primeira página"));
    botaoAnterior = botao(this, barra, "botaoAnterior", QStringLiteral("<"), QStringLiteral("Página anterior"));
    lbPagina = new QLabel(this);
    lbPagina->setObjectName(QStringLiteral("lbPagina"));
    barra->addWidget(lbPagina);
    botaoProxima = botao(this, barra, "botaoProxima", QStringLiteral(">"), QStringLiteral("Próxima página"));
    botaoUltima = botao(this, barra, "botaoUltima", QStringLiteral(">|"), QStringLiteral("Última página"));
    barra->addSpacing(16);
    botaoZoomMenos = botao(this, barra, "botaoZoomMenos", QStringLiteral("-"), QStringLiteral("Reduzir"));
    botaoZoomMais = botao(this, barra, "botaoZoomMais", QStringLiteral("+"), QStringLiteral("Ampliar"));
    botaoLargura = botao(this, barra, "botaoLargura", QStringLiteral("Largura"), QStringLiteral("Ajustar à largura"));
    barra->addStretch();
    botaoFechar = botao(this, barra, "botaoFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar a visualização"),
                        QStyle::SP_DialogCloseButton);
    raiz->addLayout(barra);

    areaPagina = new QScrollArea(this);
    areaPagina->setObjectName(QStringLiteral("areaPagina"));
    areaPagina->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    areaPagina->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget hands ownership to the scroll area.
    imagemPagina = new QLabel;
    imagemPagina->setObjectName(QStringLiteral("imagemPagina"));
    areaPagina->setWidget(imagemPagina);
    raiz->addWidget(areaPagina, 1);

    // Default hooks open the standard save and print dialogs; an empty file name means the user
    // cancelled.
    escolherArquivo = [this](const QString &filtro, const QString &sugestao) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como"), sugestao, filtro);
    };
    escolherImpressora = [this](QPrinter &printer) {
        QPrintDialog dlg(&printer, this);
        return dlg.exec() == QDialog::Accepted;
    };

    connect(botaoImprimir, &QToolButton::clicked, this, &ReportPreview::botaoImprimirClick);
    connect(botaoSalvarPdf, &QToolButton::clicked, this, &ReportPreview::botaoSalvarPdfClick);
    connect(botaoSalvarHtml, &QToolButton::clicked, this, &ReportPreview::botaoSalvarHtmlClick);
    connect(botaoPrimeira, &QToolButton::clicked, this, [this] { irParaPagina(0); });
    // Previous and next may ask for a page out of range; irParaPagina clamps it.
    connect(botaoAnterior, &QToolButton::clicked, this, [this] { irParaPagina(m_pagina - 1); });
    connect(botaoProxima, &QToolButton::clicked, this, [this] { irParaPagina(m_pagina + 1); });
    // With no pages this asks for page -1, which clamps to 0.
    connect(botaoUltima, &QToolButton::clicked, this, [this] { irParaPagina(m_doc.pageCount() - 1); });
    // Each step multiplies or divides by 1.25, so one step in and one out return to the same zoom
    // inside the limits.
    connect(botaoZoomMais, &QToolButton::clicked, this, [this] { definirZoom(m_zoom * 1.25); });
    connect(botaoZoomMenos, &QToolButton::clicked, this, [this] { definirZoom(m_zoom / 1.25); });
    connect(botaoLargura, &QToolButton::clicked, this, &ReportPreview::ajustarLargura);
    connect(botaoFechar, &QToolButton::clicked, this, &QDialog::reject);

    resize(900, 660);   // fits a laptop screen, title bar included
    // The first page is rendered at zoom 1 before the dialog is shown.
    mostrar();
}

void ReportPreview::irParaPagina(int pagina)
{
    // With no pages the upper bound is 0, so m_pagina stays 0.
    m_pagina = std::clamp(pagina, 0, std::max(0, m_doc.pageCount() - 1));
    mostrar();
}

void ReportPreview::definirZoom(double zoom)
{
    // Zoom stays between a quarter and five times the 96 dpi size.
    m_zoom = std::clamp(zoom, 0.25, 5.0);
    mostrar();
}

void ReportPreview::ajustarLargura()
{
    // Paper width in pixels at zoom 1: for A4, 210 / 25.4 * 96 ≈ 793.7 px.
    const double larguraPapel = m_doc.paperSize.width() / 25.4 * 96;
    // A 24 px margin is kept; with an 820 px viewport, A4 gets 796 / 793.7 ≈ 1.003.
    const int disponivel = areaPagina->viewport()->width() - 24;
    if (larguraPapel > 0 && disponivel > 0)
        definirZoom(disponivel / larguraPapel);
}

void ReportPreview::mostrar()
{
    const int total = m_doc.pageCount();
    // The label counts pages from 1.
    lbPagina->setText(total == 0 ? QStringLiteral("Nenhuma página")
                                 : QStringLiteral("Página %1 de %2").arg(m_pagina + 1).arg(total));
    botaoPrimeira->setEnabled(m_pagina > 0);
    botaoAnterior->setEnabled(m_pagina > 0);
    botaoProxima->setEnabled(m_pagina + 1 < total);
    botaoUltima->setEnabled(m_pagina + 1 < total);
    botaoImprimir->setEnabled(total > 0);
    botaoSalvarPdf->setEnabled(total > 0);
    botaoSalvarHtml->setEnabled(total > 0);
    // With no pages the image is cleared and the print and save buttons stay disabled.
    if (total == 0) {
        imagemPagina->clear();
        return;
    }
    const QImage img = ImagemPagina(m_doc, m_pagina, 96 * m_zoom);
    imagemPagina->setPixmap(QPixmap::fromImage(img));
    // Sizing the label to the image lets the scroll area show scrollbars once the page outgrows
    // it.
    imagemPagina->resize(img.size());
}

QString ReportPreview::nomeSugerido(const QString &sufixo) const
{
    QString nome = m_doc.title;
    // Each run of characters other than word characters, hyphens and spaces becomes one
    // underscore; "Vendas: Maio/Junho" turns into "Vendas_ Maio_Junho".
    nome.replace(QRegularExpression(QStringLiteral("[^\\w\\- ]+")), QStringLiteral("_"));
    // A title left blank after the replacement falls back to a fixed name.
    if (nome.trimmed().isEmpty())
        nome = QStringLiteral("relatorio");
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(pasta).filePath(nome.trimmed() + QLatin1Char('.') + sufixo);
}

void ReportPreview::botaoImprimirClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // A missing hook or a cancelled dialog returns without changing the result.
    if (!escolherImpressora || !escolherImpressora(printer))
        return;
    // Only a successful print sets Impresso; a failure shows an error and keeps the previous
    // result.
    if (Imprimir(m_doc, printer))
        m_resultado = Resultado::Impresso;
    else
        Prompt::error(QStringLiteral("Não foi possível imprimir o relatório."));
}

void ReportPreview::botaoSalvarPdfClick()
{
    const QString arquivo = escolherArquivo(QStringLiteral("Arquivo PDF (*.pdf)"), nomeSugerido(QStringLiteral("pdf")));
    if (arquivo.isEmpty())
        return;
    // SalvarPdf reports failures as ZuvError; the message is shown and m_resultado keeps its
    // earlier value.
    try {
        SalvarPdf(m_doc, arquivo);
        m_resultado = Resultado::Salvo;
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
    }
}

void ReportPreview::botaoSalvarHtmlClick()
{
    const QString arquivo = escolherArquivo(QStringLiteral("Página HTML (*.html)"), nomeSugerido(QStringLiteral("html")));
    if (arquivo.isEmpty())
        return;
    try {
        SalvarHtml(m_doc, arquivo);
        m_resultado = Resultado::Salvo;
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
    }
}

ReportPreview::Resultado Preview(const Document &doc, QWidget *parent)
{
    ReportPreview janela(doc, parent);
    // Set before exec so the dialog opens maximised; the result is read before the dialog leaves
    // scope.
    janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
    janela.exec();
    return janela.resultado();
}

} // namespace Report

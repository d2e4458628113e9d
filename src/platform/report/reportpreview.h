#pragma once

#include "platform/report/reportmodel.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace Report {

// The preview of a laid-out report: pages on screen with navigation and zoom,
// print (printer dialog first), and save as PDF or HTML. Modal and maximised.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    enum class Resultado { Fechado, Impresso, Salvo };

    explicit ReportPreview(const Document &doc, QWidget *parent = nullptr);

    const Document &documento() const { return m_doc; }
    Resultado resultado() const { return m_resultado; }
    int paginaAtual() const { return m_pagina; }   // 0-based
    double zoom() const { return m_zoom; }          // 1.0: the paper at 96 dpi

    void irParaPagina(int pagina);
    void definirZoom(double zoom);
    void ajustarLargura();

    void botaoImprimirClick();
    void botaoSalvarPdfClick();
    void botaoSalvarHtmlClick();

    // Hooks the window calls; tests replace them. The file to save (empty: cancelled).
    std::function<QString(const QString &filtro, const QString &sugestao)> escolherArquivo;
    // Runs the printer dialog; false when cancelled.
    std::function<bool(QPrinter &)> escolherImpressora;

    QToolButton *botaoImprimir, *botaoSalvarPdf, *botaoSalvarHtml;
    QToolButton *botaoPrimeira, *botaoAnterior, *botaoProxima, *botaoUltima;
    QToolButton *botaoZoomMais, *botaoZoomMenos, *botaoLargura, *botaoFechar;
    QLabel *lbPagina, *imagemPagina;
    QScrollArea *areaPagina;

private:
    void mostrar();
    QString nomeSugerido(const QString &sufixo) const;

    Document m_doc;
    Resultado m_resultado = Resultado::Fechado;
    int m_pagina = 0;
    double m_zoom = 1.0;
};

// Shows the document in the preview and waits for it to close.
ReportPreview::Resultado Preview(const Document &doc, QWidget *parent = nullptr);

} // namespace Report

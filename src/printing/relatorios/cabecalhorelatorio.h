#pragma once

#include "platform/report/reportlayout.h"
#include "printing/barcode/barcode.h"

#include <QImage>
#include <QString>

// What the printouts show of the shop: the one EMPRESA row.
struct DadosEmpresa
{
    QString nomeFantasia;
    QString razaoSocial;
    QString cnpj;       // empty when the register holds none or "0"
    QImage logotipo;    // null when there is none
};

// Reads the company row through dmZUV's connection; empty values when there is none.
DadosEmpresa LerDadosEmpresa();

// The maker's address printed after "Emitido via software: ZUV".
extern const QString SiteZUV;

// The common page footer of the layouts: a line, "Emitido via software:", "ZUV"
// (bold), the maker's address and the company's name on the right. Fills a band
// of the layout's width (`largura` mm) from its top.
void AdicionarRodapeZUV(Report::Band &band, double largura, const QString &razaoSocial);

// The common page header of the lists: the title centred and bold, then
// "EMPRESA" with the trade name (bold), "DATA/HORA" with the printing time and
// "PÁGINA" with the page number. Answers the height used (mm).
double AdicionarCabecalhoLista(Report::Band &band, double largura, const QString &nomeTitulo,
                               const QString &titulo, const QString &nomeFantasia);

// Paints the element's text as a barcode of `tipo`, with its legend under the
// bars when asked; nothing for an empty text.
Report::PaintFunction PinturaCodigoBarras(TBarCodeTipo tipo, bool legenda);

// The loaded language file's captions for the layout's title and labels
// ("<form>.<element>.Caption"); nothing without a language file.
void TraduzirLayout(Report::ReportLayout &rep, const QString &formulario);

// The filled ones of `partes`, trimmed, joined by `separador`.
QString JuntarTextos(const QStringList &partes, const QString &separador = QStringLiteral(" "));
// A4 portrait with 10 mm margins, as the page layouts print.
void PaginaA4(Report::ReportLayout &rep);

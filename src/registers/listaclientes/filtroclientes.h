#pragma once

#include "printing/relatorios/relatoriovendas.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QMarginsF>
#include <QString>
#include <QStringList>

// The customer list without its widgets: the one-field filter, the letter
// bar, the export name, the columns by window width, and the address labels'
// sheets and positions.
namespace FiltroClientes {

// The fields offered in "Campo", in order.
QStringList Campos();
// The fixed values of a field chosen from a list; empty for fields typed in.
QStringList Opcoes(const QString &campo);

// The statement of a filter: `campo` one of Campos(), `valor` the chosen or typed
// text; values bound, typed text matched literally at the start ignoring case.
// Empty sql when the field or value is not one the list offers.
ConsultaRelatorio Montar(const QString &campo, const QString &valor, const QDate &hoje);
// The names starting with a letter (as the database compares them).
ConsultaRelatorio PorLetra(const QString &letra);

// "ListaClientes_<valor>_<ddMMyyyy>".
QString NomeArquivo(const QString &valor, const QDate &hoje);

// The grid's columns by the window's width: for each of the eleven titled
// columns, whether it shows (nothing changes from 810 to 900) and new widths.
struct ColunasVisiveis
{
    bool altera = false;
    QList<int> mostrar, esconder;
    QList<QPair<int, int>> larguras;   // column, width
};
ColunasVisiveis ColunasPorLargura(int largura);

// Maroon rows: "Restrito" or "Bloqueado" in any case.
bool Restrito(const QString &situacao);

// Label sheets.
struct FolhaEtiquetas
{
    QString titulo;          // "Etiquetas A4" / "Etiquetas Carta"
    QSizeF papel;            // mm
    QMarginsF margens;       // mm: left, top, right, bottom
    double espaco = 0;       // mm between columns
    QSizeF etiqueta;         // mm
    int colunas = 3, linhas = 11;
};
FolhaEtiquetas Folha(bool carta);
// zuv.ini [Config] EtiquetaTamanho "Carta" chooses Letter.
bool FolhaCarta();

// Where each text of a label goes, in report pixels (96 per inch) from the
// label's top-left corner: T and L are the inner margins.
struct PosicaoEtiqueta
{
    QString nome;     // element name
    QString campo;    // the field, or empty for a fixed text
    QString texto;    // the fixed text
    QPointF pos;      // x = left, y = top
    bool direita = false;   // right-aligned at x
};
QList<PosicaoEtiqueta> Posicoes(int T, int L, bool carta);

// The inner margins from zuv.ini [Config]: a missing or non-numeric value
// gives 15 (top) or 11 (left) and is written back.
int MargemEtiqueta(const QString &chave, int padrao);

} // namespace FiltroClientes

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class DataSet;

// Rules of the stock window that need no widget.

// Finish and format pickers: a text shorter than 3 characters is replaced by the
// first entry chosen; every other entry is appended after ", " (a short
// entry chosen first never makes the next one replace it).
QString AcumularEscolhas(const QString &atual, const QStringList &escolhidos);

// What "Colar" leaves in the product code: its digits only (the code feeds the barcode).
QString CodigoColado(const QString &areaTransferencia);

// What "Confirmar" checks, in its order; the first one missing is answered.
enum class FaltaItem { Nenhuma, Descricao, Codigo, Categoria, Tipo };
FaltaItem VerificarItemEstoque(const DataSet &estoque, const QString &categoria);
QString MensagemFaltaItem(FaltaItem falta);

// "estoque_" + today as ddmmyyyy.
QString NomeArquivoEstoque(const QDate &dia);

// The code and description searches: the first search finds the first row that
// starts with the text (any case), each next one the following match; after the
// last match the user is told and the search starts over.
class BuscaEstoque
{
public:
    // Answers whether a row was found (the data set stands on it).
    bool Buscar(DataSet &ds, const QString &campo, const QString &texto);
    bool encontrou() const { return m_encontrou; }
    static QString MensagemFim(const QString &texto);

private:
    bool m_encontrou = false;
};

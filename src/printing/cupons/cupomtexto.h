#pragma once

#include "ground/money.h"

#include <QMap>
#include <QString>
#include <QStringList>

class TTxtPrinter;

// A coupon page of fixed-width cells, composed by line and column (both from
// 1) before it goes to a printer: the roll coupons' page.
class CupomTexto
{
public:
    enum class Estilo { Normal, Negrito, Negrito12 };
    // Where a text may go on below: this line keeps it up to `fim`, the next
    // one takes it from `inicio` (the separator between them is left out).
    struct Quebra
    {
        int fim = 0;
        int inicio = 0;
    };
    struct Trecho
    {
        int coluna = 1;
        QString texto;
        Estilo estilo = Estilo::Normal;
        bool valor = false;   // an amount: moved, never cut
        QList<Quebra> quebras;
    };

    void imp(int linha, int coluna, const QString &texto, Estilo estilo = Estilo::Normal);
    // `rotulo` and the filled ones of `partes` joined by `separador`: the
    // separator of an empty part is left out, and where the text passes the
    // last column it goes on below from the start of a part, so a telephone or
    // a number is never split between two lines.
    void impPartes(int linha, int coluna, const QString &rotulo, const QStringList &partes, const QString &separador,
                   Estilo estilo = Estilo::Normal);
    // The text ends at `coluna`.
    void impD(int linha, int coluna, const QString &texto, Estilo estilo = Estilo::Normal);
    // Centred on `coluna`: it starts half its length before, never before column 1.
    void impC(int linha, int coluna, const QString &texto, Estilo estilo = Estilo::Normal);
    // The value through the mask, padded on the left to the mask's length, from `coluna` on;
    // a longer value keeps its end column and starts further left.
    void impVal(int linha, int coluna, const QString &mascara, Money valor, Estilo estilo = Estilo::Normal);

    // The page's last line (E); at least the highest line written.
    int ultimaLinha() const { return m_ultima; }
    void definirUltimaLinha(int linha) { m_ultima = linha; }
    // Fits the page to `largura` columns without losing a digit: an amount
    // ends where it was placed, or at the last column, and takes the room it
    // needs to its left; where that room holds other text, the amount goes on a
    // line of its own below, and the lines after it move down. A text that
    // passes the last column goes on under it the same way, broken at the start
    // of a part or at a blank, never inside a word that fits a line.
    void acomodar(int largura);

    const QMap<int, QList<Trecho>> &linhas() const { return m_linhas; }
    // Lines 1 to E as `largura` characters each; texts beyond the width are cut.
    QStringList grade(int largura) const;

private:
    QMap<int, QList<Trecho>> m_linhas;
    int m_ultima = 0;
};

// A text as a coupon's cells hold it: composed (a letter and its accent are one
// cell), typographic quotes, dashes and common signs in their plain forms
// ("½" is "1/2"), a character with no form of its own "?" (one per character).
QString TextoDeCupom(const QString &texto);

// Shared by every coupon: "-" times n, a number as typed ("2", "1,5").
QString Repetir(const QString &texto, int vezes);
QString NumeroSimples(double valor);
// The value through a mask, padded on the left to the mask's length.
QString ValorMascarado(const QString &mascara, Money valor);

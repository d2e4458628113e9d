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
    struct Trecho
    {
        int coluna = 1;
        QString texto;
        Estilo estilo = Estilo::Normal;
    };

    void imp(int linha, int coluna, const QString &texto, Estilo estilo = Estilo::Normal);
    // The text ends at `coluna`.
    void impD(int linha, int coluna, const QString &texto, Estilo estilo = Estilo::Normal);
    // Centred on `coluna`: it starts half its length before, never before column 1.
    void impC(int linha, int coluna, const QString &texto, Estilo estilo = Estilo::Normal);
    // The value through the mask, padded on the left to the mask's length, from `coluna` on.
    void impVal(int linha, int coluna, const QString &mascara, Money valor, Estilo estilo = Estilo::Normal);

    // The page's last line (E); at least the highest line written.
    int ultimaLinha() const { return m_ultima; }
    void definirUltimaLinha(int linha) { m_ultima = linha; }

    const QMap<int, QList<Trecho>> &linhas() const { return m_linhas; }
    // Lines 1 to E as `largura` characters each; texts beyond the width are cut.
    QStringList grade(int largura) const;

private:
    QMap<int, QList<Trecho>> m_linhas;
    int m_ultima = 0;
};

// Shared by every coupon: "-" times n, a number as typed ("2", "1,5").
QString Repetir(const QString &texto, int vezes);
QString NumeroSimples(double valor);
// The value through a mask, padded on the left to the mask's length.
QString ValorMascarado(const QString &mascara, Money valor);

#pragma once

#include "printing/cupons/cupons.h"
#include "printing/textmode/txtprinter.h"

#include <QFont>
#include <QMarginsF>
#include <QRectF>

class QPainter;

// Roll model: the coupon in the codes of the roll printers' family (ESC/POS):
// reset, line spacing, font and character size, then lines of at most W
// characters with bold switched on and off inside them, and a partial cut.
// Accents go out as their plain letters, since the printer's code page is unknown.
QByteArray BytesBobina(const CupomTexto &cupom, const ConfigCupom &cfg, double larguraPapelMm = 80);

// A letter of the roll printers: ESC M's font, GS !'s size, and its cell in dots.
struct LetraBobina
{
    char fonte = 1;
    char tamanho = 0;
    int largura = 9, altura = 17;
};
// The letter W columns print in: of those whose W columns fit the paper, the
// one nearest to TAMANHOFONTE's density; the smallest when none fits.
LetraBobina LetraParaCupom(int colunas, int cpi, double larguraPapelMm);
// The dots a roll printer prints across its paper (203 per inch).
int PontosDoPapel(double larguraPapelMm);

// Graphic model: one character per cell, W cells across the printable width
// and one line every 1/lpi inch, so the page is exactly E lines long.
struct GlifoBobina
{
    QRectF celula;
    QChar caractere;
    QFont fonte;       // family from FonteCupom, bold from the style
    double em = 0;     // letter size in the page's units
};

struct PaginaBobina
{
    QRectF area;              // W columns by E lines
    double larguraCelula = 0;
    double alturaLinha = 0;
    QList<GlifoBobina> glifos;
};

// `origem` and `largura` in the page's units; `unidadesPorPolegada` converts
// the line spacing and letter sizes to them. With the roll model's `letra` the
// cells are that letter's size and what passes the paper goes on a line below,
// as the roll printer prints it.
PaginaBobina MontarPaginaBobina(const CupomTexto &cupom, const ConfigCupom &cfg, const QString &familia,
                                QPointF origem, double largura, double unidadesPorPolegada,
                                const LetraBobina *letra = nullptr);
void DesenharPaginaBobina(QPainter &painter, const PaginaBobina &pagina);

// The paper of a graphic coupon: the printer's width and margins, and a
// length of E lines.
struct PapelBobina
{
    double larguraMm = 80;
    QMarginsF margensMm{4, 0, 4, 0};
    double alturaMm = 0;
};

// The roll-printer component: the text-mode printer's document and preview,
// printed as one coupon page in the roll model's codes or drawn W columns wide.
class TRollPrint : public TTxtPrinter
{
    Q_OBJECT
public:
    explicit TRollPrint(const ConfigCupom &cfg, QObject *owner = nullptr);

    // The coupon becomes the document's only page, E lines long.
    void Carregar(const CupomTexto &cupom);

    bool PrintAll() override;
    bool PrintPage(int number) override;
    void BuildPageToPreview(int number, QPicture &page, TPrinterMode mode, bool showDialog) override;
    double PageHeightInches() const override;
    double PageWidthInches() const override;

    // The paper the graphic coupon is drawn on (the selected printer's width).
    PapelBobina Papel() const;

    // A print was tried and none went through.
    bool FalhouSemImprimir() const { return m_falhas > 0 && m_impressos == 0; }

private:
    bool imprimirBobina();
    bool imprimirGrafico();
    QString familiaGrafica() const;

    ConfigCupom m_cfg;
    CupomTexto m_cupom;
    int m_falhas = 0, m_impressos = 0;
};

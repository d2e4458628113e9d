#pragma once

#include <QFlags>
#include <QList>
#include <QPicture>
#include <QString>

#include <memory>

// Types shared by the text-mode report printer: fonts, page items, pages.

enum class TPrinterModel : int {
    Cannon_F60,
    Cannon_Laser,
    Epson_FX,
    Epson_LX,
    Epson_Stylus,
    HP_Deskjet,
    HP_Laserjet,
    HP_Thinkjet,
    IBM_Color_Jet,
    IBM_PC_Graphics,
    IBM_Proprinter,
    NEC_3500,
    NEC_Pinwriter,
    Mp20Mi,
};
constexpr int QuantidadeModelos = 14;

enum TFontType : quint8 {
    Bold = 1 << 0,
    Italic = 1 << 1,
    Underline = 1 << 2,
    Compress = 1 << 3,
    DobleWide = 1 << 4,
};
Q_DECLARE_FLAGS(TFastFont, TFontType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFastFont)

enum class TPrinterMode { pmFast, pmWindows };
enum class TLineType { ltSingle, ltDouble };
// zPapel: the sheet as wide on the screen as the paper is.
enum class TInitialZoom { zWidth, zHeight, zPapel };
enum class TTxtPrinterPreview { ppYes, ppNo };

enum class TPageSize {
    pzDefault, pzContinuous, pzLetter, pzLegal, pzA4, pzLetterSmall, pzTabloid, pzLedger,
    pzStatement, pzExecutive, pzA3, pzA4small, pzA5, pzB4, pzB5, pzFolio, pzQuarto, pz10x14,
    pz11x17, pzNote, pzEnv9, pzEnv10, pzEnv11, pzEnv12, pzEnv14, pzEnvDl, pzEnvC5, pzEnvC3,
    pzEnvC4, pzEnvC6, pzEnvC65, pzEnvB4, pzEnvB5, pzEnvB6, pzEnvItaly, pzEnvMonarch,
    pzEnvPersonal, pzFanfoldUS, pzFanfoldStd, pzFanfoldLgl,
};

// Each field is a text of decimal byte values separated by blanks ("27 69").
struct TControlCodes
{
    QString Normal, Bold, Wide, Italic, UnderlineON, UnderlineOFF, CondensedON, CondensedOFF,
        Setup, Reset, SelLength;
    // Ends double-wide print; the model's own codes never do, so it is sent
    // when a font without DobleWide follows one with it.
    QString WideOFF;
};

struct TWrittenText
{
    int Col = 0;
    int Line = 0;
    TFastFont Font;
    QString Text;
};

struct THorizontalLine
{
    int Col1 = 0, Col2 = 0, Line = 0;
    TLineType Kind = TLineType::ltSingle;
};

struct TVerticalLine
{
    int Col = 0, Line1 = 0, Line2 = 0;
    TLineType Kind = TLineType::ltSingle;
};

// A picture placed at a cell position (fractions of cells allowed).
struct TImg
{
    float Col = 0;
    float Line = 0;
    QPicture Picture;
};

class TPage
{
public:
    // Sorted by line, then column; equal positions keep the order written.
    QList<TWrittenText> WrittenText;
    QList<TVerticalLine> VerticalLines;
    QList<THorizontalLine> HorizontalLines;
    int PrintedLines = 0; // highest line used by a text or a rule
    std::vector<std::unique_ptr<TImg>> Images;

    void AddText(const TWrittenText &text);
    void RaisePrintedLines(int line);
};

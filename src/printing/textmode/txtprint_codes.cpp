/*
 * Holds one row of printer control sequences per TPrinterModel and one display name per model, and
 * converts between them. Each sequence is text made of decimal byte values separated by spaces,
 * and only BytesDoCodigo turns it into bytes, so the table stays readable and editable.
 * CodigosDoModelo copies a row into TControlCodes, and the name functions let a model be shown and
 * chosen by its caption.
 */
#include "printing/textmode/txtprint_codes.h"

namespace {

// Fields are in the same order and meaning as the TControlCodes fields they are copied to; an
// empty string sends no bytes.
struct Linha
{
    const char *Normal, *Bold, *Wide, *Italic, *UnderlineON, *UnderlineOFF, *CondensedON,
        *CondensedOFF, *Reset, *SelLength, *WideOFF;
};

// Kept as data so an entry can be corrected after checking it on the hardware.
constexpr const char *EscW1 = "27 87 01";
constexpr const char *EscW0 = "27 87 00";

// Rows are indexed by TPrinterModel's value, so a new model needs its row here at the same
// position and a name in Nomes.
const Linha Tabela[QuantidadeModelos] = {
    // Cannon_F60
    {"27 70 27 54 00", "27 69", EscW1, "27 54 01", "27 45 01", "27 45 00", "15", "18", "", "27 67", EscW0},
    // Cannon_Laser
    {"27 38", "27 79", EscW1, "", "27 69", "27 82", "27 31 09", "27 31 13", "", "27 67", EscW0},
    // Epson_FX
    {"27 70 27 53", "27 69", "27 14", "27 52", "27 45 49", "27 45 48", "15", "18", "27 64", "27 67", "20"},
    // Epson_LX
    {"27 70 27 53", "27 69", "27 14", "27 52", "27 45 49", "27 45 48", "15", "18", "27 64", "27 67", "20"},
    // Epson_Stylus
    {"27 70 27 53 27 45 00", "27 69", EscW1, "27 52", "27 45 01", "27 45 00", "27 70 15", "18", "27 64", "27 67", EscW0},
    // HP_Deskjet
    {"27 40 115 48 66 27 40 115 48 83", "27 40 115 51 66", EscW1, "27 40 115 49 83", "27 38 100 48 68",
     "27 38 100 64", "27 40 115 49 54 46 54 72", "27 40 115 49 48 72", "", "27 67", EscW0},
    // HP_Laserjet
    {"27 40 115 48 66 27 40 115 48 83", "27 40 115 53 66", EscW1, "27 40 115 49 83", "27 38 100 68",
     "27 38 100 64", "27 40 115 49 54 46 54 72", "27 40 115 49 48 72", "12", "27 67", EscW0},
    // HP_Thinkjet
    {"27 70", "27 69", EscW1, "", "27 45 49", "27 45 48", "15", "18", "", "27 67", EscW0},
    // IBM_Color_Jet
    {"27 72", "27 71", EscW1, "", "27 45 01", "27 45 00", "15", "18", "", "27 67", EscW0},
    // IBM_PC_Graphics
    {"27 70 27 55", "27 69", EscW1, "27 54", "27 45 01", "27 45 00", "15", "18", "", "27 67", EscW0},
    // IBM_Proprinter
    {"27 70", "27 69", EscW1, "", "27 45 01", "27 45 00", "15", "18", "", "27 67", EscW0},
    // NEC_3500
    {"27 72", "27 71", EscW1, "", "27 45", "27 39", "15", "18", "", "27 67", EscW0},
    // NEC_Pinwriter
    {"27 70 27 53", "27 69", EscW1, "27 52", "27 45 01", "27 45 00", "15", "18", "", "27 67", EscW0},
    // Mp20Mi
    {"27 77", "27 69", EscW1, "27 52", "27 45 01", "27 45 00", "27 15", "18", "27 64", "27 67", EscW0},
};

// Parallel to Tabela; the two Epson rows share one caption.
const char *const Nomes[QuantidadeModelos] = {
    "Cannon F-60", "Cannon Laser", "Epson FX/LX/LQ", "Epson FX/LX/LQ", "Epson Stylus",
    "HP Deskjet", "HP Laserjet", "HP Thinkjet", "IBM Color Jet", "IBM PC Graphics",
    "IBM Proprinter", "NEC 3500", "NEC Pinwriter", "Mp20Mi",
};

int indice(TPrinterModel model)
{
    const int i = int(model);
    // An out-of-range model falls back to the Epson FX row and name instead of reading past the
    // arrays.
    return i >= 0 && i < QuantidadeModelos ? i : int(TPrinterModel::Epson_FX);
}

} // namespace

TControlCodes CodigosDoModelo(TPrinterModel model)
{
    const Linha &l = Tabela[indice(model)];
    auto s = [](const char *t) { return QString::fromLatin1(t); };
    TControlCodes c;
    c.Normal = s(l.Normal);
    c.Bold = s(l.Bold);
    c.Wide = s(l.Wide);
    c.Italic = s(l.Italic);
    c.UnderlineON = s(l.UnderlineON);
    c.UnderlineOFF = s(l.UnderlineOFF);
    c.CondensedON = s(l.CondensedON);
    c.CondensedOFF = s(l.CondensedOFF);
    c.Reset = s(l.Reset);
    c.SelLength = s(l.SelLength);
    c.WideOFF = s(l.WideOFF);
    return c;
}

QByteArray BytesDoCodigo(const QString &codigo)
{
    QByteArray bytes;
    // simplified collapses runs of spaces, tabs and newlines, so "27  69" and "27 69" give the
    // same bytes.
    const QStringList valores = codigo.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &v : valores) {
        bool ok = false;
        const int n = v.toInt(&ok);
        // A token that is not a number is skipped, and the remaining tokens still produce their
        // bytes.
        if (ok)
            bytes.append(char(((n % 256) + 256) % 256));
    }
    return bytes;
}

QString NomeDoModelo(TPrinterModel model)
{
    return QString::fromLatin1(Nomes[indice(model)]);
}

QStringList NomesDosModelos()
{
    QStringList nomes;
    // Same order as the enum, so a list index converts back with TPrinterModel(index).
    for (const char *n : Nomes)
        nomes << QString::fromLatin1(n);
    return nomes;
}

bool ModeloPeloNome(const QString &nome, TPrinterModel &model)
{
    for (int i = 0; i < QuantidadeModelos; ++i) {
        // Exact, case-sensitive match; for the shared Epson caption the earlier index, Epson_FX,
        // is returned.
        if (nome == QLatin1String(Nomes[i])) {
            model = TPrinterModel(i);
            return true;
        }
    }
    // When nothing matches, the output argument is left as it was.
    return false;
}

/*
 * Turns text into barcode symbols. Each symbology's encoder filters the text, looks its characters
 * up in the tables above and builds a SimboloBarras: one '1' or '0' per module, guard flags,
 * legend pieces and the data a scanner reads back. CodificarBarras cuts the text to TamanhoMaximo
 * characters and picks the encoder by TBarCodeTipo. The PretoBranco routines run the same encoders
 * and return only the module string. Nothing here fails: characters that cannot be encoded are
 * skipped, and lengths are padded or cut.
 */
#include "printing/barcode/barcode.h"

#include "core/util/checkdigits.h"

#include <array>

namespace {

// Longer data is ignored, as the stored layouts always did.
constexpr int TamanhoMaximo = 255;

// Code 128: bar and space widths of symbol values 0 to 105 (11 modules each).
constexpr std::array<const char *, 106> Larguras128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr const char *Parada128 = "2331112";   // stop with its termination bar
constexpr int CodeB = 100;
// Start symbol of set A; the starts of B and C are the next two values, which is how the start is
// derived from the set letter further down.
constexpr int StartA = 103;

// Code 39: the nine elements (bar first) of each character, '1' a wide element.
struct Caractere39 { char c; const char *elementos; };
// Searched linearly by elementos39; characters absent from it, lowercase letters among them,
// cannot be encoded.
constexpr std::array<Caractere39, 44> Tabela39 = {{
    {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"}, {'5', "100110000"},
    {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"}, {'0', "000110100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}}};

// EAN/UPC: L (odd), G (even) and R patterns of each digit.
constexpr std::array<const char *, 10> PadraoL = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                                  "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr std::array<const char *, 10> PadraoG = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                                  "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr std::array<const char *, 10> PadraoR = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                                  "1001110", "1010000", "1000100", "1001000", "1110100"};
// EAN-13: parity of digits 2 to 7 chosen by the first digit.
constexpr std::array<const char *, 10> Paridade13 = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                     "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// Interleaved 2 of 5: the five elements of each digit, '1' wide.
constexpr std::array<const char *, 10> Elementos25 = {"00110", "10001", "01001", "11000", "00101",
                                                      "10100", "01100", "00011", "10010", "01010"};

// Callers pass only digits filtered by SomenteNumeros or produced by digitosEAN, so the result
// stays in 0 to 9 and can index the digit tables.
int digito(QChar c)
{
    return c.unicode() - u'0';
}

// Widths (bar first) to modules.
QString modulosDeLarguras(const char *larguras)
{
    // Widths alternate black and white starting with black, each width repeated as that many
    // modules; "213" gives "110111".
    QString m;
    bool preto = true;
    for (const char *p = larguras; *p; ++p) {
        m += QString(*p - '0', preto ? QLatin1Char('1') : QLatin1Char('0'));
        preto = !preto;
    }
    return m;
}

QString modulosLetras(const QString &modulos)
{
    QString s = modulos;
    s.replace(QLatin1Char('1'), QLatin1Char('P')).replace(QLatin1Char('0'), QLatin1Char('B'));
    return s;
}

// One flag per module, all false, so CriaBarras draws every bar at the same height.
void semGuardas(SimboloBarras &s)
{
    s.guardas = QVector<bool>(s.modulos.size(), false);
}

// Ranges are 1-based, inclusive module numbers; a range running past the last module stops at the
// end.
void guardas(SimboloBarras &s, std::initializer_list<std::pair<int, int>> faixas)
{
    semGuardas(s);
    for (auto [de, ate] : faixas)
        for (int m = de; m <= ate && m <= s.guardas.size(); ++m)
            s.guardas[m - 1] = true;
}

// Values (and the characters they stand for) of Code 128 data in one set.
void valores128(const QString &texto, QChar tipo, QVector<int> &valores, QString &lidos)
{
    // Set C packs two digits into one value: "12345" gives 12, 34, then CodeB and 21 (the set B
    // value of "5"), with "12345" as the read-back data.
    if (tipo == QLatin1Char('C')) {
        const QString d = SomenteNumeros(texto);
        qsizetype i = 0;
        for (; i + 1 < d.size(); i += 2)
            valores << digito(d.at(i)) * 10 + digito(d.at(i + 1));
        // A last single digit goes in set B: a pair "0d" would read as another number.
        if (i < d.size())
            valores << CodeB << Posicao128(d.at(i));
        lidos = d;
        return;
    }
    // Sets A and B: a character's set B position is its value; characters without one are dropped
    // from both the values and the read-back text.
    for (QChar c : texto) {
        const int v = Posicao128(c);
        // Set A holds blank to "_" only; beyond it the same values are control characters.
        if (v < 0 || (tipo == QLatin1Char('A') && v > 63))
            continue;
        valores << v;
        lidos += c;
    }
}

// The start value plus each data value times its 1-based position, modulo 103. For set B with
// values 33 and 34, 104 + 33 + 68 = 205 gives 102.
int verificador128(const QVector<int> &dados, QChar tipo)
{
    const int inicio = StartA + (tipo == QLatin1Char('B') ? 1 : tipo == QLatin1Char('C') ? 2 : 0);
    int soma = inicio;
    for (int i = 0; i < dados.size(); ++i)
        soma += dados[i] * (i + 1);
    return soma % 103;
}

QChar tipo128(TBarCodeTipo tipo)
{
    return tipo == btCode128B ? QLatin1Char('B') : tipo == btCode128C ? QLatin1Char('C') : QLatin1Char('A');
}

// Order is start, data values and check value, each expanded from its width pattern, then the stop
// pattern; valores keeps the numbers. The whole read-back text is one legend piece at LegendaPos.
SimboloBarras codigo128(const QString &texto, QChar tipo)
{
    SimboloBarras s;
    QVector<int> dados;
    valores128(texto, tipo, dados, s.dados);
    const int inicio = StartA + (tipo == QLatin1Char('B') ? 1 : tipo == QLatin1Char('C') ? 2 : 0);
    s.valores << inicio << dados << verificador128(dados, tipo);
    for (int v : std::as_const(s.valores))
        s.modulos += modulosDeLarguras(Larguras128[size_t(v)]);
    s.modulos += modulosDeLarguras(Parada128);
    semGuardas(s);
    s.legenda << ParteLegenda{s.dados, ParteLegenda::PosicaoLegenda, 0, 0};
    return s;
}

const char *elementos39(QChar c)
{
    for (const Caractere39 &e : Tabela39)
        if (c == QLatin1Char(e.c))
            return e.elementos;
    return nullptr;
}

// A white module before and after the nine elements, which alternate black (even index) and white,
// wide three modules and narrow one; neighbouring characters are thus two white modules apart.
QString modulos39(const char *elementos)
{
    QString m = QStringLiteral("0");
    for (int i = 0; i < 9; ++i)
        m += QString(elementos[i] == '1' ? 3 : 1, i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    return m + QLatin1Char('0');
}

// Start and stop are both the '*' pattern, so an empty or wholly unencodable text still gives a
// symbol, with empty data.
SimboloBarras codigo39(const QString &texto)
{
    SimboloBarras s;
    const QString asterisco = modulos39(elementos39(QLatin1Char('*')));
    s.modulos = asterisco;
    for (QChar c : texto) {
        const char *e = elementos39(c);
        // "*" would end the symbol where it stands.
        if (!e || c == QLatin1Char('*'))
            continue;
        s.modulos += modulos39(e);
        s.dados += c;
    }
    s.modulos += asterisco;
    semGuardas(s);
    s.legenda << ParteLegenda{s.dados, ParteLegenda::PosicaoLegenda, 0, 0};
    return s;
}

// Digits only, cut to `dados` digits when longer, zeros on the left when shorter,
// and the check digit appended.
QString digitosEAN(const QString &texto, int dados)
{
    QString d = SomenteNumeros(texto);
    // For 12 data digits "123" becomes "000000000123", and a 13-digit text loses its last digit,
    // so a typed check digit is replaced by the computed one.
    d = d.size() > dados ? d.left(dados) : QString(dados - d.size(), QLatin1Char('0')) + d;
    return d + DigitoEAN13(d);
}

SimboloBarras ean13(const QString &texto)
{
    SimboloBarras s;
    s.dados = digitosEAN(texto, 12);
    // The first digit gets no bars of its own; it chooses L or G patterns for digits 2 to 7.
    const char *paridade = Paridade13[size_t(digito(s.dados.at(0)))];
    s.modulos = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i)
        s.modulos += QLatin1String((paridade[i - 1] == 'L' ? PadraoL : PadraoG)[size_t(digito(s.dados.at(i)))]);
    s.modulos += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        s.modulos += QLatin1String(PadraoR[size_t(digito(s.dados.at(i)))]);
    s.modulos += QStringLiteral("101");
    // 3 start guard modules, 6 digits of 7 modules, the centre guard at 46 to 50, 6 more digits,
    // the end guard at 93 to 95: 95 modules.
    guardas(s, {{1, 3}, {46, 50}, {93, 95}});
    // The first digit sits at LegendaPos, left of the bars; the halves start 3 pixels right of
    // module 3 and 2 right of module 50.
    s.legenda << ParteLegenda{s.dados.left(1), ParteLegenda::PosicaoLegenda, 0, 0}
              << ParteLegenda{s.dados.mid(1, 6), ParteLegenda::Modulo, 3, 3}
              << ParteLegenda{s.dados.mid(7), ParteLegenda::Modulo, 50, 2};
    return s;
}

// Like EAN-13 without a parity digit: 4 digits in L patterns, 4 in R, 67 modules.
SimboloBarras ean8(const QString &texto)
{
    SimboloBarras s;
    s.dados = digitosEAN(texto, 7);
    s.modulos = QStringLiteral("101");
    for (int i = 0; i < 4; ++i)
        s.modulos += QLatin1String(PadraoL[size_t(digito(s.dados.at(i)))]);
    s.modulos += QStringLiteral("01010");
    for (int i = 4; i < 8; ++i)
        s.modulos += QLatin1String(PadraoR[size_t(digito(s.dados.at(i)))]);
    s.modulos += QStringLiteral("101");
    guardas(s, {{1, 3}, {33, 36}, {65, 67}});
    s.legenda << ParteLegenda{s.dados.left(4), ParteLegenda::Modulo, 3, 3}
              << ParteLegenda{s.dados.mid(4), ParteLegenda::Modulo, 36, 2};
    return s;
}

// Built like EAN-13 with every left digit in L patterns: 11 data digits and the check digit over
// 95 modules.
SimboloBarras upca(const QString &texto)
{
    SimboloBarras s;
    s.dados = digitosEAN(texto, 11);
    s.modulos = QStringLiteral("101");
    for (int i = 0; i < 6; ++i)
        s.modulos += QLatin1String(PadraoL[size_t(digito(s.dados.at(i)))]);
    s.modulos += QStringLiteral("01010");
    for (int i = 6; i < 12; ++i)
        s.modulos += QLatin1String(PadraoR[size_t(digito(s.dados.at(i)))]);
    s.modulos += QStringLiteral("101");
    guardas(s, {{1, 3}, {46, 50}, {93, 95}});
    // The check digit goes one pixel past the right edge of the last module, five digits under
    // each half.
    s.legenda << ParteLegenda{s.dados.left(1), ParteLegenda::PosicaoLegenda, 0, 0}
              << ParteLegenda{s.dados.mid(1, 5), ParteLegenda::Modulo, 3, 3}
              << ParteLegenda{s.dados.mid(6, 5), ParteLegenda::Modulo, 50, 2}
              << ParteLegenda{s.dados.mid(11), ParteLegenda::Fim, 0, 1};
    return s;
}

SimboloBarras i25(const QString &texto)
{
    SimboloBarras s;
    const QString digitos = SomenteNumeros(texto);
    // Digits go in pairs, so an odd count gets a leading zero: "123" is encoded as "0123".
    s.dados = digitos.size() % 2 ? QLatin1Char('0') + digitos : digitos;
    s.modulos = QStringLiteral("1010");
    // The first digit of a pair sets the widths of five bars and the second those of the five
    // spaces between them.
    for (qsizetype i = 0; i + 1 < s.dados.size(); i += 2) {
        const char *barras = Elementos25[size_t(digito(s.dados.at(i)))];
        const char *espacos = Elementos25[size_t(digito(s.dados.at(i + 1)))];
        for (int e = 0; e < 5; ++e) {
            s.modulos += QString(barras[e] == '1' ? 3 : 1, QLatin1Char('1'));
            s.modulos += QString(espacos[e] == '1' ? 3 : 1, QLatin1Char('0'));
        }
    }
    s.modulos += QStringLiteral("11101");
    semGuardas(s);
    // The legend shows the digits as typed, without the padding zero, one pixel right of Esquerda.
    s.legenda << ParteLegenda{digitos, ParteLegenda::Margem, 0, 1};
    return s;
}

} // namespace

// Blank to '~' map to 0 to 94, 'A' giving 33; anything else gives -1.
int Posicao128(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u' ' && u <= u'~' ? int(u - u' ') : -1;
}

// Same filtering and 255-character cut as the drawn symbol, so the value matches the check symbol
// CodificarBarras appends.
int Digito128(const QString &texto, QChar tipo)
{
    QVector<int> dados;
    QString lidos;
    valores128(texto.left(TamanhoMaximo), tipo, dados, lidos);
    return verificador128(dados, tipo);
}

QChar DigitoEAN13(const QString &digitos)
{
    return CalcularDVEAN(digitos);
}

// Code 128, Code 39 and Interleaved 2 of 5 answer in P/B letters, the EAN and UPC routines in
// '1'/'0'.
QString PretoBranco128(const QString &texto, QChar tipo)
{
    return modulosLetras(codigo128(texto.left(TamanhoMaximo), tipo).modulos);
}

QString PretoBranco39(const QString &texto)
{
    return modulosLetras(codigo39(texto.left(TamanhoMaximo)).modulos);
}

QString PretoBrancoEAN13(const QString &texto)
{
    return ean13(texto.left(TamanhoMaximo)).modulos;
}

QString PretoBrancoEAN8(const QString &texto)
{
    return ean8(texto.left(TamanhoMaximo)).modulos;
}

QString PretoBrancoUPCA(const QString &texto)
{
    return upca(texto.left(TamanhoMaximo)).modulos;
}

QString PretoBrancoI25(const QString &texto)
{
    return modulosLetras(i25(texto.left(TamanhoMaximo)).modulos);
}

// The cut applies to the raw text before filtering, so characters past 255 are lost even when
// earlier ones are dropped.
SimboloBarras CodificarBarras(TBarCodeTipo tipo, const QString &texto)
{
    const QString t = texto.left(TamanhoMaximo);
    switch (tipo) {
    case btCode128A:
    case btCode128B:
    case btCode128C:
        return codigo128(t, tipo128(tipo));
    case btCode39:
        return codigo39(t);
    case btCodeEAN13:
        return ean13(t);
    case btCode2e5I:
        return i25(t);
    case btCodeEAN8:
        return ean8(t);
    case btCodeUPCA:
        return upca(t);
    }
    // Reached only for a value outside the enumerators, drawn as Code 128 set A.
    return codigo128(t, QLatin1Char('A'));
}

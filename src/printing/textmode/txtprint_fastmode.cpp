/*
 * Turns a TDocument into printer bytes for text-mode printing. Print runs each copy as one device
 * document and sends each selected page through PrintPage. PrintPage sends the model's setup
 * codes; then, for every line, BuildLine lays out the rule characters and WriteLine merges that
 * page's texts into them. Font changes go through SwitchTo and ApplyFont, and m_atual remembers
 * the font last sent, so codes go out only when the font changes. Print must set m_doc before any
 * page is printed. A missing page or a device failure is shown to the user and kept in m_erro.
 */
#include "printing/textmode/txtprint_fastmode.h"

#include "ground/zuverror.h"
#include "ground/prompt.h"
#include "printing/textmode/txtprint_codepage.h"
#include "printing/textmode/txtprint_codes.h"

#include <algorithm>

int TUtils::Min(int Val1, int Val2)
{
    return Val1 < Val2 ? Val1 : Val2;
}

// A line already maxCol long or longer is left unchanged; a maxCol of zero or below adds nothing.
void TUtils::InflateLineWithSpaces(QByteArray &line, int maxCol)
{
    if (line.size() < maxCol)
        line.append(QByteArray(maxCol - line.size(), ' '));
}

namespace {

// Position and arms select Juncao's second and third index; a vertical rule only one line long
// counts as Topo.
enum Posicao { Topo, Meio, Base };
enum Bracos { Ambos, SoEsquerdo, SoDireito };

// Junctions a vertical rule makes with a horizontal one it meets: [horizontal
// kind][position][arms] = {single vertical, double vertical}.
const unsigned char Juncao[2][3][3][2] = {
    {// 196
     {{194, 210}, {191, 183}, {218, 214}},
     {{197, 215}, {180, 182}, {195, 199}},
     {{193, 208}, {217, 189}, {192, 211}}},
    {// 205
     {{209, 203}, {184, 187}, {213, 201}},
     {{216, 206}, {181, 185}, {198, 204}},
     {{207, 202}, {190, 188}, {212, 200}}},
};

// Characters that reach into the cell from the left or the right.
const QByteArray EsquerdaSimples("\xC0\xC1\xC2\xC3\xC4\xC5\xC7\xD0\xD2\xD3\xD6\xD7\xDA");
const QByteArray DireitaSimples("\xB4\xB6\xB7\xBD\xBF\xC1\xC2\xC4\xC5\xD0\xD2\xD7\xD9");
const QByteArray EsquerdaDupla("\xC6\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD4\xD5");
const QByteArray DireitaDupla("\xB5\xB8\xB9\xBB\xBC\xBE\xCA\xCB\xCD\xCE\xCF\xD1\xD8");

// Picks the character a vertical rule puts in cell `col` (1-based) of a line that is already at
// least `col` long. If the cell holds no horizontal rule character, the result is a plain
// vertical. Otherwise the kinds of both rules, the position along the vertical and which
// neighbours reach into the cell select the junction.
unsigned char juncao(const QByteArray &linha, int col, int line, const TVerticalLine &v)
{
    const int dupla = v.Kind == TLineType::ltDouble ? 1 : 0;
    const auto x = static_cast<unsigned char>(linha.at(col - 1));
    int h;
    if (x == Caixa::HSimples)
        h = 0;
    else if (x == Caixa::HDupla)
        h = 1;
    else
        return dupla ? Caixa::VDupla : Caixa::VSimples;

    const QByteArray &esq = h == 0 ? EsquerdaSimples : EsquerdaDupla;
    const QByteArray &dir = h == 0 ? DireitaSimples : DireitaDupla;
    // Neighbours outside the line count as not reaching in; column 1 has no left neighbour, and
    // the last column has no right one.
    const bool esquerdo = col > 1 && esq.contains(linha.at(col - 2));
    const bool direito = col < linha.size() && dir.contains(linha.at(col));
    const Posicao pos = line == v.Line1 ? Topo : line == v.Line2 ? Base : Meio;
    // Both arms and neither arm both give Ambos, so a vertical crossing a rule that does not
    // extend beyond it still gets the crossing character.
    const Bracos b = esquerdo == direito ? Ambos : esquerdo ? SoEsquerdo : SoDireito;
    return Juncao[h][pos][b][dupla];
}

} // namespace

TFastMode::TFastMode(std::unique_ptr<TFastDevice> device) : m_device(std::move(device)) {}

// Horizontal rules go down first, then verticals overwrite their cells with junctions; junctions
// depend on the horizontal characters already in place, so this order matters.
QByteArray TFastMode::BuildLine(const TPage &page, int line)
{
    QByteArray texto;
    for (const THorizontalLine &h : page.HorizontalLines) {
        if (h.Line != line)
            continue;
        // The line is grown to Col2 so every write is in range; a Col1 below 1 is clamped to
        // column 1, and a Col2 below 1 draws nothing.
        TUtils::InflateLineWithSpaces(texto, h.Col2);
        const char c = char(h.Kind == TLineType::ltDouble ? Caixa::HDupla : Caixa::HSimples);
        for (int col = std::max(h.Col1, 1); col <= h.Col2; ++col)
            texto[col - 1] = c;
    }
    for (const TVerticalLine &v : page.VerticalLines) {
        // Rules whose span misses this line, or whose column is below 1, are skipped.
        if (line < v.Line1 || line > v.Line2 || v.Col < 1)
            continue;
        TUtils::InflateLineWithSpaces(texto, v.Col);
        texto[v.Col - 1] = char(juncao(texto, v.Col, line, v));
    }
    return texto;
}

bool TFastMode::Print(const TDocument &document, int pageNumber)
{
    m_doc = &document;
    m_erro.clear();
    bool parar = false;
    // Copies of 0 or fewer send nothing and still return true.
    for (int copia = 0; copia < document.Copies && !parar; ++copia) {
        // Resetting the remembered font makes each copy start as if nothing had been sent, so the
        // first ApplyFont sends no WideOFF left over from the previous copy.
        m_atual = TFastFont();
        m_device->BeginDoc(document.Title);
        if (m_device->Falhou())
            break;
        // pageNumber 0 means pages 1 to PageCount; pageNumber 3 gives only page 3, and a number
        // above PageCount raises the "does not exist" error below.
        const int primeira = pageNumber > 0 ? pageNumber : 1;
        const int ultima = pageNumber > 0 ? pageNumber : document.PageCount();
        for (int n = primeira; n <= ultima && !parar; ++n) {
            try {
                if (n > document.PageCount())
                    throw ZuvError(QStringLiteral("A página %1 não existe.").arg(n));
                PrintPage(*document.Pages[size_t(n - 1)]);
            } catch (const ZuvError &e) {
                m_erro = e.message();
                Prompt::ask(Prompt::Kind::Plain, m_erro, Prompt::Ok);
                // A page error stops every remaining page and copy.
                parar = true;
            }
        }
        // EndDoc still runs after a page error, so the pages already written are delivered.
        m_device->EndDoc();
        if (m_device->Falhou())
            break;
    }
    // A device error replaces any page error in m_erro and is shown as well.
    if (m_device->Falhou()) {
        m_erro = m_device->Erro();
        Prompt::ask(Prompt::Kind::Plain, m_erro, Prompt::Ok);
    }
    return m_erro.isEmpty();
}

void TFastMode::SendCode(const QString &codigo)
{
    // A code left empty for the model yields no bytes, and nothing is written.
    const QByteArray bytes = BytesDoCodigo(codigo);
    if (!bytes.isEmpty())
        m_device->Write(bytes);
}

// Always starts from Normal, then adds each attribute of `font`. WideOFF is sent only when the
// previous font was double-wide and the new one is not. Wide takes precedence over condensed, and
// one of the three width codes is always sent.
void TFastMode::ApplyFont(TFastFont font)
{
    const TControlCodes &c = m_doc->ControlCodes;
    SendCode(c.Normal);
    if (m_atual.testFlag(DobleWide) && !font.testFlag(DobleWide))
        SendCode(c.WideOFF);
    if (font.testFlag(Bold))
        SendCode(c.Bold);
    if (font.testFlag(Italic))
        SendCode(c.Italic);
    if (font.testFlag(DobleWide))
        SendCode(c.Wide);
    else if (font.testFlag(Compress))
        SendCode(c.CondensedON);
    else
        SendCode(c.CondensedOFF);
    SendCode(font.testFlag(Underline) ? c.UnderlineON : c.UnderlineOFF);
    m_atual = font;
}

void TFastMode::SwitchTo(TFastFont font)
{
    if (m_atual != font)
        ApplyFont(font);
}

void TFastMode::PrintPage(const TPage &page)
{
    const TDocument &doc = *m_doc;
    m_device->BeginPage();
    SendCode(doc.ControlCodes.Reset);
    SendCode(doc.ControlCodes.Setup);
    SendCode(doc.ControlCodes.SelLength);
    // This byte is written right after SelLength and before the default font.
    m_device->Write(QByteArrayLiteral("T"));
    // ApplyFont rather than SwitchTo, so the font codes are re-sent after Reset even when m_atual
    // already matches.
    ApplyFont(doc.DefaultFont);

    int proximo = 0; // the walk over the page's texts goes on from line to line
    const int linhas = TUtils::Min(page.PrintedLines, doc.LinesPerPage);
    for (int i = 1; i <= linhas; ++i)
        WriteLine(page, i, BuildLine(page, i), proximo);

    // Continuous paper without a page length ends each page with PageContinuousJump empty lines;
    // any other page ends with a form feed.
    if (doc.PageSize == TPageSize::pzContinuous && doc.PageLength == 0) {
        for (int i = 0; i < doc.PageContinuousJump; ++i)
            m_device->WriteLn(QByteArray());
    } else {
        m_device->Write(QByteArrayLiteral("\x0C"));
    }
    m_device->EndPage();
}

// Relies on WrittenText being sorted by line (TPage::AddText keeps it so) and on lines arriving in
// ascending order; `proximo` then only moves forward across calls.
void TFastMode::WriteLine(const TPage &page, int line, QByteArray texto, int &proximo)
{
    const TFastFont padrao = m_doc->DefaultFont;
    const QList<TWrittenText> &textos = page.WrittenText;
    while (proximo < textos.size() && textos[proximo].Line < line)
        ++proximo;

    // A line with no text goes out whole in the default font.
    if (proximo >= textos.size() || textos[proximo].Line != line) {
        SwitchTo(padrao);
        m_device->WriteLn(texto);
        return;
    }

    // d is the next 1-based column of `texto` still to be sent.
    int d = 1;
    for (; proximo < textos.size() && textos[proximo].Line == line; ++proximo) {
        const TWrittenText &t = textos[proximo];
        const QByteArray bytes = CodificarTexto(t.Text, m_doc->Transliterate);
        const int col = std::max(t.Col, 1);
        // The line is padded past the text's end so the columns before and after it can be read.
        TUtils::InflateLineWithSpaces(texto, col + int(bytes.size()));
        for (; d < col; ++d) {
            // Blanks keep the current font, while rule characters and other non-blanks are sent in
            // the default font.
            if (texto.at(d - 1) != ' ')
                SwitchTo(padrao);
            m_device->Write(texto.mid(d - 1, 1));
        }
        SwitchTo(t.Font);
        m_device->Write(bytes);
        if (!t.Font.testFlag(Compress) || padrao.testFlag(Compress)) {
            d += int(bytes.size());
        } else {
            // Condensed text on a normal line: back over it and fill the columns it
            // took in normal print, so what follows stays aligned.
            m_device->Write(QByteArray(bytes.size(), '\b'));
            TFastFont semCondensado = t.Font;
            semCondensado.setFlag(Compress, false);
            SwitchTo(semCondensado);
            const int d0 = d;
            QByteArray brancos;
            // The blanks fill about six tenths of the condensed width. For example, 10 condensed
            // bytes give 7 blanks: d moves from d0 to d0+7, and the loop stops once d exceeds
            // d0+6.
            while (d <= d0 + (int(bytes.size()) * 6) / 10) {
                brancos.append(' ');
                ++d;
            }
            m_device->Write(brancos);
        }
    }
    SwitchTo(padrao);
    // Whatever remains of the rule line after the last text is sent in the default font.
    if (d <= texto.size())
        m_device->Write(texto.mid(d - 1));
    m_device->WriteLn(QByteArray());
}

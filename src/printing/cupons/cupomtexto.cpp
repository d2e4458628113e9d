#include "printing/cupons/cupomtexto.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

void CupomTexto::imp(int linha, int coluna, const QString &texto, Estilo estilo)
{
    if (linha < 1)
        return;
    m_linhas[linha].append({std::max(1, coluna), TextoDeCupom(texto), estilo, false, {}});
    m_ultima = std::max(m_ultima, linha);
}

void CupomTexto::impPartes(int linha, int coluna, const QString &rotulo, const QStringList &partes,
                           const QString &separador, Estilo estilo)
{
    if (linha < 1)
        return;
    // With label "Telefone(s): ", parts "1234" and "5678" and separator " / ", the text becomes
    // "Telefone(s): 1234 / 5678" with breaks {12,13} and {17,20}.
    Trecho t{std::max(1, coluna), TextoDeCupom(rotulo), estilo, false, {}};
    const QString sep = TextoDeCupom(separador);
    bool primeira = true;
    for (const QString &parte : partes) {
        const QString celulas = TextoDeCupom(parte).trimmed();
        if (celulas.isEmpty())
            continue;
        // fim is taken before the separator is added and walked back over trailing blanks, so the
        // line kept above ends on a visible cell.
        int fim = int(t.texto.size());
        if (!primeira)
            t.texto += sep;
        while (fim > 0 && t.texto[fim - 1].isSpace())
            --fim;
        if (fim > 0)
            t.quebras.append({fim, int(t.texto.size())});
        t.texto += celulas;
        primeira = false;
    }
    m_linhas[linha].append(t);
    m_ultima = std::max(m_ultima, linha);
}

void CupomTexto::impD(int linha, int coluna, const QString &texto, Estilo estilo)
{
    const QString celulas = TextoDeCupom(texto);
    // Ends on coluna: a 7-cell text at 40 starts at 34; imp raises a start below 1 to 1.
    imp(linha, coluna - int(celulas.size()) + 1, celulas, estilo);
}

void CupomTexto::impC(int linha, int coluna, const QString &texto, Estilo estilo)
{
    const QString celulas = TextoDeCupom(texto);
    imp(linha, coluna - int(celulas.size()) / 2, celulas, estilo);
}

void CupomTexto::impVal(int linha, int coluna, const QString &mascara, Money valor, Estilo estilo)
{
    if (linha < 1)
        return;
    const QString texto = ValorMascarado(mascara, valor);
    // The mask's length fixes the end column: mask "##,##0.00" at column 32 ends at 40. A longer
    // value starts further left; nothing here raises that start to 1, and acomodar deals with it.
    const int fim = coluna + int(mascara.size()) - 1;
    m_linhas[linha].append({fim - int(texto.size()) + 1, texto, estilo, true, {}});
    m_ultima = std::max(m_ultima, linha);
}

namespace {

// The pieces of `t` on lines of `largura` cells, the first with `cabe` cells
// left: broken where a part starts, else at a blank; a word that fits a line is
// never split, and only one longer than a line is cut.
QStringList quebrar(const CupomTexto::Trecho &t, int cabe, int largura)
{
    QStringList out;
    QString r = t.texto;
    QList<CupomTexto::Quebra> quebras = t.quebras;
    int espaco = cabe;
    while (true) {
        int usado = int(r.size());
        while (usado > 0 && r[usado - 1].isSpace())
            --usado;
        if (usado <= espaco) {
            out << r;
            break;
        }
        int corte = -1, segue = -1;
        // First choice: the recorded break that keeps the most on this line, among those whose
        // next start is still inside the rest.
        for (const CupomTexto::Quebra &q : std::as_const(quebras))
            if (q.fim > corte && q.fim <= espaco && q.inicio < r.size()) {
                corte = q.fim;
                segue = q.inicio;
            }
        for (int i = std::min(espaco, int(r.size()) - 1); corte < 0 && i > 0; --i)
            if (r[i].isSpace() && !r.left(i).trimmed().isEmpty()) {
                corte = i;
                segue = i + 1;
            }
        if (corte < 0) {
            // One word: whole on the next line when it fits there.
            corte = espaco < largura && usado <= largura ? 0 : std::max(0, espaco);
            segue = corte;
        }
        QString linha = r.left(corte);
        while (!linha.isEmpty() && linha.back().isSpace())
            linha.chop(1);
        out << linha;
        while (segue < r.size() && r[segue].isSpace())
            ++segue;
        r = r.mid(segue);
        QList<CupomTexto::Quebra> resto;
        // Breaks are shifted by the cells consumed, leading blanks included, and those at or
        // before the cut are dropped.
        for (CupomTexto::Quebra q : std::as_const(quebras))
            if (q.fim - segue > 0)
                resto.append({q.fim - segue, q.inicio - segue});
        quebras = resto;
        espaco = largura;
        if (r.trimmed().isEmpty())
            break;
    }
    return out;
}

} // namespace

void CupomTexto::acomodar(int largura)
{
    QMap<int, QList<Trecho>> novas;
    int desce = 0;
    // Each source line l lands at l + desce, where desce counts the lines inserted so far, so
    // every later line moves down by the lines pushed under earlier ones.
    for (int l = 1; l <= m_ultima; ++l) {
        const QList<Trecho> trechos = m_linhas.value(l);
        QList<bool> ocupada(largura, false);
        QList<Trecho> linha, abaixo;
        // Texts are placed before amounts, whatever order they were written in, so an amount gives
        // way to a label on its line.
        for (Trecho t : trechos) {
            if (t.valor)
                continue;
            // What passes the last column goes on under it, never cut.
            const QStringList pedacos = quebrar(t, largura - t.coluna + 1, largura);
            t.texto = pedacos.first();
            t.quebras.clear();
            for (int i = 1; i < pedacos.size(); ++i)
                abaixo.append({1, pedacos[i], t.estilo, false, {}});
            linha.append(t);
            for (int i = 0; i < t.texto.size(); ++i) {
                const int c = t.coluna - 1 + i;
                if (c >= 0 && c < largura && !t.texto[i].isSpace())
                    ocupada[c] = true;
            }
        }
        for (const Trecho &t : trechos) {
            if (!t.valor)
                continue;
            const QString texto = t.texto.trimmed();
            // The end stays where impVal put it, or moves to the last column; the trimmed text
            // counts back from there. At width 40, a 5-cell amount meant to end at 44 ends at 40
            // and starts at 36.
            const int fim = std::min(t.coluna + int(t.texto.size()) - 1, largura);
            const int inicio = fim - int(texto.size()) + 1;
            // A blank before it too, so a label never runs into its amount.
            bool livre = inicio >= 1;
            // Indices are 0-based, so c starts at the column before inicio: an amount at 36 needs
            // columns 35 to 40 free.
            for (int c = std::max(0, inicio - 2); livre && c < fim; ++c)
                livre = !ocupada[c];
            if (livre) {
                for (int c = inicio - 1; c < fim; ++c)
                    ocupada[c] = true;
                linha.append({inicio, texto, t.estilo, true, {}});
            } else {
                abaixo.append({std::max(1, inicio), texto, t.estilo, true, {}});
            }
        }
        // A line left empty is not stored but still counts, so grade renders it blank.
        if (!linha.isEmpty())
            novas.insert(l + desce, linha);
        for (const Trecho &t : abaixo)
            novas.insert(l + ++desce, {t});
    }
    m_linhas = novas;
    // The last line grows by the lines inserted, so it must be set before fitting, not after.
    m_ultima += desce;
}

QStringList CupomTexto::grade(int largura) const
{
    QStringList out;
    for (int l = 1; l <= m_ultima; ++l) {
        QString linha(largura, QLatin1Char(' '));
        for (const Trecho &t : m_linhas.value(l))
            for (int i = 0; i < t.texto.size() && t.coluna - 1 + i < largura; ++i)
                linha[t.coluna - 1 + i] = t.texto[i];
        out << linha;
    }
    return out;
}

QString TextoDeCupom(const QString &texto)
{
    // The replacement table is built once, on the first call.
    static const QHash<char32_t, QString> simples = [] {
        QHash<char32_t, QString> h;
        const auto por = [&h](std::initializer_list<char32_t> de, const char *para) {
            for (char32_t c : de)
                h.insert(c, QString::fromLatin1(para));
        };
        por({0x2018, 0x2019, 0x201A, 0x201B, 0x2032, 0x00B4, 0x0060}, "'");
        por({0x201C, 0x201D, 0x201E, 0x201F, 0x2033, 0x00AB, 0x00BB}, "\"");
        por({0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2212, 0x00AD}, "-");
        por({0x2039}, "<");
        por({0x203A}, ">");
        por({0x2026}, "...");
        por({0x00BD}, "1/2");
        por({0x00BC}, "1/4");
        por({0x00BE}, "3/4");
        por({0x00B9}, "1");
        por({0x00B2}, "2");
        por({0x00B3}, "3");
        por({0x00AA}, "a");
        por({0x00BA, 0x00B0}, "o");
        por({0x2022, 0x00B7}, "*");
        por({0x00D7}, "x");
        por({0x00F7, 0x2044}, "/");
        por({0x20AC}, "EUR");
        por({0x2122}, "TM");
        por({0x00AE}, "(R)");
        por({0x00A9}, "(C)");
        por({0x00A0, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x202F}, " ");
        por({0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF}, "");
        return h;
    }();
    QString out;
    for (char32_t c : texto.normalized(QString::NormalizationForm_C).toUcs4()) {
        // Each code point is looked up. Control characters, DEL and anything outside the 16-bit
        // range then become "?". Marks left over after composition are dropped.
        const auto it = simples.constFind(c);
        if (it != simples.constEnd())
            out += *it;
        else if (c < 0x20 || c == 0x7F || c > 0xFFFF)
            out += QLatin1Char('?');
        else if (QChar::category(c) == QChar::Mark_NonSpacing || QChar::category(c) == QChar::Mark_Enclosing)
            continue;   // an accent no letter takes: the letter alone
        else
            out += QChar(char16_t(c));
    }
    return out;
}

QString Repetir(const QString &texto, int vezes)
{
    return vezes > 0 ? texto.repeated(vezes) : QString();
}

QString NumeroSimples(double valor)
{
    // Brazilian format without thousands separators, up to 15 significant digits and no trailing
    // zeros: 1.5 gives "1,5", 2.0 gives "2".
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    br.setNumberOptions(QLocale::OmitGroupSeparator);
    return br.toString(valor, 'g', 15);
}

QString ValorMascarado(const QString &mascara, Money valor)
{
    // rightJustified pads but does not truncate, so a value wider than the mask keeps every digit.
    return valor.format(mascara).rightJustified(mascara.size(), QLatin1Char(' '));
}

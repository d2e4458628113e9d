/*
 * Text helpers over QString. Each returns a new string and leaves its argument unchanged. Casing
 * is done by shifting a to z code units by 32, except where toUpper is called, which follows
 * Unicode rules.
 */
#include "core/util/textroutines.h"

namespace {

QChar upperAscii(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(char16_t(c.unicode() - 32)) : c;
}

QChar lowerAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(char16_t(c.unicode() + 32)) : c;
}

QString removeAnyOf(const QString &texto, QStringView caracteres)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!caracteres.contains(c))
            r.append(c);
    return r;
}

} // namespace

QString MaiusculasAscii(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        c = upperAscii(c);
    return r;
}

QString MinusculasAscii(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        c = lowerAscii(c);
    return r;
}

QString PreencherZerosEsquerda(const QString &texto, int tamanho)
{
    // Pads with '0' on the left only; a text already at or beyond `tamanho` comes back whole, so
    // ("123", 2) stays "123".
    return texto.rightJustified(tamanho, QLatin1Char('0'));
}

QString PrimeiraLetraMaiuscula(const QString &texto)
{
    if (texto.isEmpty())
        return texto;
    return upperAscii(texto.front()) + MinusculasAscii(texto.mid(1));
}

QString PrimeiraLetraMaiusculaAnsi(const QString &texto)
{
    if (texto.isEmpty())
        return texto;
    // Only the first character uses Unicode upper-casing, so "água" gives "Água" where
    // PrimeiraLetraMaiuscula leaves the "á" as it is.
    return texto.left(1).toUpper() + MinusculasAscii(texto.mid(1));
}

bool TextoMaiusculo(const QString &texto)
{
    // Unicode comparison: text with no letters, including empty text, counts as upper case.
    return texto == texto.toUpper();
}

QString RemoverCaractere(const QString &texto, QChar caractere)
{
    QString r = texto;
    r.remove(caractere);
    return r;
}

QString RemoverCaractere(const QString &texto, const QString &caractere)
{
    return caractere.isEmpty() ? texto : RemoverCaractere(texto, caractere.front());
}

QString RemoverAspas(const QString &texto)
{
    return removeAnyOf(texto, u"\";");
}

QString RemoverChaves(const QString &texto)
{
    return removeAnyOf(texto, u"()[]{}");
}

QString RemoverEspacosExtremos(const QString &texto)
{
    QString r = texto;
    // Removes at most one space at each end, so "  a  " becomes " a ".
    if (r.startsWith(QLatin1Char(' ')))
        r.remove(0, 1);
    if (r.endsWith(QLatin1Char(' ')))
        r.chop(1);
    return r;
}

QString PrimeiraPalavra(const QString &texto)
{
    const qsizetype p = texto.indexOf(QLatin1Char(' '));
    // A text without a space gives empty, even when it is not empty itself: "abc" gives "".
    return p < 0 ? QString() : texto.left(p);
}

QString TextoAposSeparador(const QString &texto)
{
    const qsizetype p = texto.indexOf(QLatin1String("| "));
    if (p < 0)
        return texto;
    // Cuts just after the '|' of the first "| " and then drops every space from the rest, so "x| a
    // b" gives "ab"; with no separator the text is returned unchanged.
    return texto.mid(p + 1).remove(QLatin1Char(' '));
}

QString RepetirTexto(const QString &padrao, int tamanho)
{
    if (padrao.isEmpty() || tamanho <= 0)
        return QString();
    // Repeats one time more than needed and then cuts: ("ab", 5) builds "ababab" and keeps
    // "ababa".
    return padrao.repeated(tamanho / padrao.size() + 1).left(tamanho);
}

int PosicaoNaLista(const QString &texto, const QStringList &lista)
{
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (QString::compare(texto, lista.at(i), Qt::CaseInsensitive) == 0)
            return int(i + 1);
    return -1;
}

int IndiceNaLista(const QString &texto, const QStringList &lista)
{
    return int(lista.indexOf(texto));
}

QString CodificarTexto(const QString &texto, const QString &chave)
{
    QString r = texto;
    // Each key character is XORed over the whole text in turn, which equals a single XOR with all
    // of them combined: the key "ab" XORs every character with 0x03.
    for (QChar k : chave)
        for (QChar &c : r)
            c = QChar(char16_t(c.unicode() ^ k.unicode()));
    return r;
}

QString SomenteNumeros(const QString &texto)
{
    QString d;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

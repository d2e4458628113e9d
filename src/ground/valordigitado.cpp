/*
 * Reads text typed into amount, quantity and date fields and turns it into a Money or a QDate, or
 * into a message that names the field. LerNumero takes Money::read's reading and checks it against
 * a RegraNumero, whose factories set decimals, sign, limit and wording. The two NumeroDigitado
 * functions wrap LerNumero and throw ValorRecusado instead of returning the message. DataDigitada
 * takes only a complete dd/mm/aaaa with a year from 1900 on.
 */
#include "ground/valordigitado.h"
#include "ground/zuverror.h"

namespace {

// Builds every refusal the same way: the field name and the trimmed text on the first line, the
// reason after a carriage return; the quantity flag only changes the opening word.
QString Refusal(const RegraNumero &regra, const QString &campo, QStringView texto, const QString &motivo)
{
    return (regra.quantidade ? QStringLiteral("Quantidade inválida em \"%1\": %2\r%3")
                             : QStringLiteral("Valor inválido em \"%1\": %2\r%3"))
        .arg(campo, texto.trimmed().toString(), motivo);
}

} // namespace

RegraNumero RegraNumero::Moeda()
{
    RegraNumero r;
    // Moeda keeps the default two decimals and no sign; only the limit is set here.
    r.limite = Money::fromCents(99999999999);
    return r;
}

RegraNumero RegraNumero::MoedaComSinal()
{
    RegraNumero r = Moeda();
    r.negativo = true;
    return r;
}

RegraNumero RegraNumero::Quantidade()
{
    RegraNumero r;
    r.decimais = 4;
    r.limite = Money::fromRaw(99999999999);
    r.quantidade = true;
    return r;
}

RegraNumero RegraNumero::QuantidadeDeItem()
{
    RegraNumero r = Quantidade();
    r.deItem = true;
    return r;
}

LeituraNumero LerNumero(QStringView texto, const RegraNumero &regra, const QString &campo)
{
    LeituraNumero l;
    const Money::Reading r = Money::read(texto);
    const bool q = regra.quantidade;
    switch (r.status) {
    case Money::Reading::Empty:
        l.vazio = true;
        return l;
    case Money::Reading::NotANumber:
        l.erro = Refusal(regra, campo, texto,
                         q ? QStringLiteral("Digite a quantidade no formato 1.234,5.")
                           : QStringLiteral("Digite o valor no formato 1.234,56."));
        return l;
    // A number too large for Money to hold falls through to the same limit message as one that
    // parses but exceeds regra.limite.
    case Money::Reading::OutOfRange:
        break;
    case Money::Reading::Ok:
        // The checks run in this order, so a reading with more decimals than the rule takes, say
        // three against Moeda's two, is refused for that before sign or size are looked at.
        if (r.decimals > regra.decimais) {
            l.erro = Refusal(regra, campo, texto, QStringLiteral("Use no máximo %1 casas decimais.").arg(regra.decimais));
            return l;
        }
        // Only for QuantidadeDeItem: a grouped number with no decimals, such as "2.000", could
        // mean two thousand or two, so it is refused rather than read.
        if (regra.deItem && r.grouped && r.decimals == 0) {
            l.erro = Refusal(regra, campo, texto,
                             QStringLiteral("Numa quantidade, digite os milhares sem ponto (2000) e os decimais com vírgula (2,5)."));
            return l;
        }
        // Zero is refused only for an item's quantity; a negative item quantity reaches the sign
        // check next, since Quantidade never sets negativo.
        if (r.value.isZero() && regra.deItem) {
            l.erro = Refusal(regra, campo, texto, QStringLiteral("A quantidade deve ser maior que zero."));
            return l;
        }
        if (r.value.isNegative() && !regra.negativo) {
            l.erro = Refusal(regra, campo, texto,
                             q ? QStringLiteral("A quantidade não pode ser negativa.")
                               : QStringLiteral("O valor não pode ser negativo."));
            return l;
        }
        // The limit is compared to the magnitude, so with MoedaComSinal a negative amount is
        // bounded the same way as a positive one.
        if (r.value.abs() <= regra.limite) {
            l.valor = r.value;
            return l;
        }
        break;
    }
    // The limit is printed with the rule's own decimals, so a quantity limit shows four.
    const QString limite = regra.limite.toString(regra.decimais);
    l.erro = Refusal(regra, campo, texto,
                     q ? QStringLiteral("A maior quantidade aceita é %1.").arg(limite)
                       : QStringLiteral("O maior valor aceito é %1.").arg(limite));
    return l;
}

std::optional<Money> NumeroDigitadoOuVazio(QStringView texto, const RegraNumero &regra, const QString &campo)
{
    // Nothing typed leaves erro empty and valor unset, so this path returns nullopt without
    // throwing.
    LeituraNumero l = LerNumero(texto, regra, campo);
    if (!l.ok())
        throw ValorRecusado(l.erro);
    return l.valor;
}

Money NumeroDigitado(QStringView texto, const RegraNumero &regra, const QString &campo)
{
    const std::optional<Money> v = NumeroDigitadoOuVazio(texto, regra, campo);
    // Only blank text gets here, since every refusal has already thrown.
    if (!v)
        throw ValorRecusado(regra.quantidade ? QStringLiteral("Informe a quantidade em \"%1\".").arg(campo)
                                             : QStringLiteral("Informe o valor em \"%1\".").arg(campo));
    return *v;
}

QDate DataDigitada(QStringView texto, const QString &campo, bool obrigatoria)
{
    // Blanks, slashes and underscores are what an untouched input mask shows, so text made only of
    // them counts as nothing typed; an empty view counts too.
    bool vazio = true;
    for (QChar c : texto)
        if (c != u'/' && !c.isSpace() && c != u'_')
            vazio = false;
    if (vazio && obrigatoria)
        throw ValorRecusado(QStringLiteral("Informe a data em \"%1\".").arg(campo));
    if (vazio)
        return QDate();
    const QString t = texto.trimmed().toString();
    QDate d;
    // Exactly dd/mm/aaaa: a partly typed mask or a day the month lacks is refused.
    if (t.size() == 10 && t[2] == u'/' && t[5] == u'/') {
        bool digitos = true;
        // Each position except the two slashes must be an ASCII digit; a shorter entry, such as
        // one without leading zeros, fails the length test and leaves d null.
        for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
            digitos = digitos && t[i] >= u'0' && t[i] <= u'9';
        if (digitos)
            d = QDate(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
    }
    // Years before 1900 are refused as well, even when the date exists.
    if (!d.isValid() || d.year() < 1900)
        throw ValorRecusado(QStringLiteral("Data inválida em \"%1\": %2\rDigite uma data existente no formato dd/mm/aaaa.")
                                .arg(campo, t));
    return d;
}

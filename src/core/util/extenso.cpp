#include "core/util/extenso.h"

#include <QStringList>

namespace {

const char *const Unidades[] = {"",        "um",       "dois",      "três",      "quatro",   "cinco",   "seis",
                                "sete",    "oito",     "nove",      "dez",       "onze",     "doze",    "treze",
                                "catorze", "quinze",   "dezesseis", "dezessete", "dezoito",  "dezenove"};
const char *const Dezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                               "noventa"};
const char *const Centenas[] = {"",          "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
QString ate999(int n)
{
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(Centenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(Dezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(Unidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(Unidades[resto]);
    }
    return partes.join(QStringLiteral(" e "));
}

// Whole number in words, groups joined as a cheque has them: the last non-zero
// group follows with "e" when it is below a hundred or whole hundreds, at every
// level ("mil e duzentos", "um milhão e quinhentos mil", "um bilhão e um
// milhão"); any other boundary is a comma ("um milhão, duzentos e trinta e
// quatro mil, quinhentos"), except after a leading "mil" ("mil duzentos e trinta").
QString inteiro(qint64 n)
{
    struct Escala
    {
        qint64 valor;
        const char *singular;
        const char *plural;
    };
    static const Escala escalas[] = {{1000000000000LL, "trilhão", "trilhões"},
                                     {1000000000LL, "bilhão", "bilhões"},
                                     {1000000LL, "milhão", "milhões"},
                                     {1000LL, "mil", "mil"},
                                     {1LL, "", ""}};
    struct Grupo
    {
        int valor;
        QString texto;
    };
    QList<Grupo> grupos;
    qint64 resto = n;
    for (const Escala &e : escalas) {
        const int g = int(resto / e.valor);
        resto %= e.valor;
        if (g == 0)
            continue;
        QString texto;
        if (e.valor == 1)
            texto = ate999(g);
        else if (e.valor == 1000 && g == 1)
            texto = QStringLiteral("mil");
        else
            texto = ate999(g) + QLatin1Char(' ') + QString::fromUtf8(g == 1 ? e.singular : e.plural);
        grupos.append({g, texto});
    }
    const bool soMilhares = n < 1000000;
    QString texto;
    for (int i = 0; i < grupos.size(); ++i) {
        if (i > 0) {
            const int g = grupos[i].valor;
            if (i == grupos.size() - 1 && (g < 100 || g % 100 == 0))
                texto += QStringLiteral(" e ");
            else
                texto += soMilhares ? QStringLiteral(" ") : QStringLiteral(", ");
        }
        texto += grupos[i].texto;
    }
    return texto;
}

} // namespace

QString ValorPorExtenso(Money valor)
{
    const qint64 centavos = valor.abs().rounded(2).raw() / (Money::Scale / 100);
    const qint64 reais = centavos / 100;
    const int cent = int(centavos % 100);
    QString texto;
    if (reais > 0) {
        texto = inteiro(reais);
        if (reais == 1)
            texto += QStringLiteral(" real");
        else if (reais % 1000000 == 0)   // "um milhão de reais", "dois bilhões de reais"
            texto += QStringLiteral(" de reais");
        else
            texto += QStringLiteral(" reais");
    }
    if (cent > 0) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" e ");
        texto += ate999(cent) + (cent == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    return texto.isEmpty() ? QStringLiteral("zero reais") : texto;
}

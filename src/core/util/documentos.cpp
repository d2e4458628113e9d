/*
 * Implements Validador for CPF, CNPJ and CEP. Punctuation is stripped and the digit count for the
 * chosen type is checked. CPF and CNPJ then recompute both check digits with the shared modulo-11
 * rule. Formatar puts back the usual dots, slash and hyphen, but only when the stripped text is
 * the right number of plain digits.
 */
#include "core/util/documentos.h"

#include <QList>

namespace {

int digitos(TipoDocumento tipo)
{
    switch (tipo) {
    case TipoDocumento::docCPF: return 11;
    case TipoDocumento::docCNPJ: return 14;
    case TipoDocumento::docCEP: return 8;
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}

bool somenteDigitos(const QString &t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int valor(QChar c)
{
    return c.unicode() - '0';
}

// Digit of the modulo-11 rule CPF and CNPJ share: remainder below 2 gives 0.
int digitoVerificador(const QString &base, const QList<int> &pesos)
{
    int soma = 0;
    for (int i = 0; i < base.size(); ++i)
        soma += valor(base.at(i)) * pesos.at(i);
    const int resto = soma % 11;
    // Worked example: a sum of 210 leaves remainder 1, so the digit is 0; a sum of 215 leaves 6,
    // giving 5.
    return resto < 2 ? 0 : 11 - resto;
}

bool cpfValido(const QString &d)
{
    // Eleven equal digits pass the arithmetic but are no one's CPF.
    if (d.count(d.at(0)) == d.size())
        return false;
    // The second digit is computed over the first ten characters, including the stored first check
    // digit, with weights starting at 11; both stored digits must match.
    const int d1 = digitoVerificador(d.left(9), {10, 9, 8, 7, 6, 5, 4, 3, 2});
    const int d2 = digitoVerificador(d.left(10), {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return valor(d.at(9)) == d1 && valor(d.at(10)) == d2;
}

bool cnpjValido(const QString &d)
{
    // The same rejection of all-equal digits as for CPF; d is never empty here, because Validar
    // checks its length first.
    if (d.count(d.at(0)) == d.size())
        return false;
    // CNPJ weights run 5 to 2 and then 9 to 2 for the first digit, and 6 to 2 and then 9 to 2 for
    // the second.
    const int d1 = digitoVerificador(d.left(12), {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const int d2 = digitoVerificador(d.left(13), {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return valor(d.at(12)) == d1 && valor(d.at(13)) == d2;
}

} // namespace

QString Validador::SemPontuacao(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('-'))
            r += c;
    return r;
}

QString Validador::Formatar(const QString &texto) const
{
    const QString d = SemPontuacao(texto);
    // A wrong length or a non-digit returns the input untouched, so Formatar never alters text it
    // cannot format.
    if (d.size() != digitos(Documento) || !somenteDigitos(d))
        return texto;
    switch (Documento) {
    case TipoDocumento::docCPF:
        // CPF 12345678909 becomes 123.456.789-09.
        return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9);
    case TipoDocumento::docCNPJ:
        return d.left(2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/')
               + d.mid(8, 4) + QLatin1Char('-') + d.mid(12);
    case TipoDocumento::docCEP:
        return d.left(5) + QLatin1Char('-') + d.mid(5);
    }
    return texto;
}

bool Validador::Validar(const QString &texto) const
{
    const QString d = SemPontuacao(texto);
    // Text that is empty after stripping, such as "..-", counts as valid.
    if (d.isEmpty())
        return true;
    if (d.size() != digitos(Documento) || !somenteDigitos(d))
        return false;
    switch (Documento) {
    case TipoDocumento::docCPF: return cpfValido(d);
    case TipoDocumento::docCNPJ: return cnpjValido(d);
    // A CEP has no check digit; eight digits are enough.
    case TipoDocumento::docCEP: return true;
    }
    return false;
}

QString Validador::MensagemErro() const
{
    switch (Documento) {
    case TipoDocumento::docCPF: return QStringLiteral("CPF inválido!");
    case TipoDocumento::docCNPJ: return QStringLiteral("CNPJ inválido!");
    case TipoDocumento::docCEP: return QStringLiteral("CEP inválido!");
    }
    return QString();
}

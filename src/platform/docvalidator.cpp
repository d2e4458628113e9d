/*
 * Checks a postal code typed with or without punctuation and keeps its formatted form and validity
 * for the getters.
 */
#include "platform/docvalidator.h"

namespace {

QString semPontuacao(const QString &texto)
{
    QString s;
    for (const QChar c : texto)
        if (c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('-'))
            s += c;
    return s;
}

bool soDigitos(const QString &s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

void TDocValidator::setDocumento(const QString &texto)
{
    // " 01310-100 " is trimmed and stripped to "01310100", which is valid and formats back as
    // "01310-100".
    const QString nucleo = semPontuacao(texto.trimmed());
    m_formatado = texto;
    // Text made only of punctuation, such as "--", also counts as empty and valid.
    if (nucleo.isEmpty()) {
        m_formatado.clear();
        m_valido = true;
        return;
    }
    // docCEP: five digits, hyphen, three digits.
    m_valido = nucleo.size() == 8 && soDigitos(nucleo);
    if (m_valido)
        m_formatado = nucleo.left(5) + QLatin1Char('-') + nucleo.mid(5);
}

QString TDocValidator::MensagemErro() const
{
    return m_valido ? QString() : QStringLiteral("CEP inválido!");
}

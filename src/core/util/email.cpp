/*
 * Decides whether a customer e-mail text passes a set of shape checks, returning false at the
 * first one that fails. Only the first 255 characters are examined, and an empty text passes.
 */
#include "core/util/email.h"

bool ValidarEmail(const QString &email)
{
    const QString e = email.left(255);
    if (e.isEmpty())
        return true;

    // Any one of these characters, the space included, rejects the address.
    static const QString proibidos = QStringLiteral(
        " !#$%¨&*()+=§¬¢¹²³£´`çÇ,;:<>~^?/|[]{}ºª°");
    for (QChar c : e)
        if (proibidos.contains(c))
            return false;

    const qsizetype arroba = e.indexOf(QLatin1Char('@'));
    const qsizetype ponto = e.indexOf(QLatin1Char('.'));
    if (arroba < 0 || ponto < 0)
        return false;
    if (e.count(QLatin1Char('@')) > 1)
        return false;
    if (arroba == 0 || arroba == e.size() - 1 || ponto == 0 || e.endsWith(QLatin1Char('.')))
        return false;
    if (qAbs(arroba - ponto) == 1)
        return false;
    if (e.contains(QLatin1String("..")))
        return false;
    const QChar primeiro = e.front();
    if (primeiro == QLatin1Char('_') || primeiro == QLatin1Char('-'))
        return false;
    return true;
}

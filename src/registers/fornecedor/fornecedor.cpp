/*
 * Picks the supplier document check by the text's length once dots are removed.
 */
#include "registers/fornecedor/fornecedor.h"

#include <QString>

std::optional<TipoDocumento> ChecagemDocumentoFornecedor(const QString &texto)
{
    // For example, "123.456.789-09" keeps 12 characters after the dots go, so it gets the CPF
    // check.
    const qsizetype n = QString(texto).remove(QLatin1Char('.')).size();
    if (n >= 13 && n <= 15)
        return TipoDocumento::docCNPJ;
    if (n >= 1 && n <= 12)
        return TipoDocumento::docCPF;
    return std::nullopt;
}

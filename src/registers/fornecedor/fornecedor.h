#pragma once

#include "core/util/documentos.h"

#include <optional>

class QString;

// Which check the supplier's document gets, from its length once the dots are
// removed: 13 to 15 characters a CNPJ, 1 to 12 a CPF, none when empty or
// longer (a CNPJ typed with its slash and hyphen is taken as already checked).
std::optional<TipoDocumento> ChecagemDocumentoFornecedor(const QString &texto);

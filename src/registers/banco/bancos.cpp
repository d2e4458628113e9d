/*
 * Supplies the fixed list of banks the picker shows, and copies a picked entry into the current
 * bank row. It splits the entry at fixed positions into a code and a name, and derives the check
 * digit from the code.
 */
#include "registers/banco/bancos.h"

#include "core/util/checkdigits.h"
#include "platform/dataset/dataset.h"

const QStringList &ListaBancos()
{
    // Function-local static: the list is built on the first call, and later calls return the same
    // list by reference.
    static const QStringList lista = {
        QStringLiteral("001 - Banco do Brasil"),
        QStringLiteral("003 - Banco da Amazônia"),
        QStringLiteral("004 - Banco do Nordeste"),
        QStringLiteral("021 - BANESTES"),
        QStringLiteral("037 - BANPARÁ "),
        QStringLiteral("041 - BANRISUL"),
        QStringLiteral("047 - BANESE"),
        QStringLiteral("033 - Banco Santander"),
        QStringLiteral("070 - BRB - Banco de Brasília"),
        QStringLiteral("073 - BB Banco Popular do Brasil"),
        QStringLiteral("104 - Caixa Econômica Federal"),
        QStringLiteral("237 - Banco Bradesco"),
        QStringLiteral("229 - Banco Cruzeiro do Sul"),
        QStringLiteral("318 - Banco BMG"),
        QStringLiteral("341 - Itaú Unibanco"),
        QStringLiteral("356 - Banco Real"),
        QStringLiteral("399 - HSBC Bank Brasil"),
        QStringLiteral("389 - Banco Mercantil do Brasil"),
        QStringLiteral("409 - UNIBANCO"),
        QStringLiteral("422 - Banco Safra"),
        QStringLiteral("453 - Banco Rural"),
        QStringLiteral("745 - Banco Citibank"),
        QStringLiteral("748 - Banco Cooperativo Sicredi"),
        QStringLiteral("756 - BANCOOB"),
    };
    return lista;
}

void AplicarBancoEscolhido(DataSet &banco, const QString &entrada)
{
    if (!banco.isEditing())
        banco.edit();
    // Entries are fixed-width. For "341 - Name", left(3) gives "341", and mid(6) skips the six
    // characters "341 - " to leave "Name".
    const QString codigo = entrada.left(3);
    banco.fieldByName(QStringLiteral("CODIGOBANCO"))->setValue(codigo);
    // The check digit is computed from the three-character code alone, so any code typed this way
    // gets one, not only listed codes.
    banco.fieldByName(QStringLiteral("DIGITOBANCO"))->setValue(QString(CalcularDVModulo11(codigo)));
    banco.fieldByName(QStringLiteral("NOMEBANCO"))->setValue(entrada.mid(6));
}

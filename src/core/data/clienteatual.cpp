/*
 * Closes and reopens tbCadastro with a parameterised query for one id, then opens only those
 * detail sets that are still closed.
 */
#include "core/data/clienteatual.h"
#include "core/data/dmzuv.h"
#include "platform/dataset/dataset.h"

void AbrirCadastroCliente(int id)
{
    DataSet *cadastro = dmZUV->tbCadastro;
    cadastro->close();
    cadastro->setSQL(QStringLiteral("SELECT * FROM cadastro WHERE idCadastro = :IDCADASTRO"));
    cadastro->setParam(QStringLiteral("IDCADASTRO"), id);
    cadastro->open();
    // The details follow their master once open.
    for (DataSet *detalhe : {dmZUV->tbPedido, dmZUV->tbItem, dmZUV->tbPagto})
        if (!detalhe->active())
            detalhe->open();
}

/*
 * Close guards for the order windows: each returns true when the window may close, and false after
 * a warning when it must stay open. SemEdicaoPendente checks the order row,
 * DetalhesSemEdicaoPendente checks the detail data sets, and SairSemItens checks for an order with
 * no item.
 */
#include "orders/pedido/fechamentopedido.h"
#include "core/util/datasetroutines.h"
#include "ground/prompt.h"
#include "ground/shellroutines.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"

namespace FechamentoPedido {

bool SemEdicaoPendente(const DataSet *pedido, const std::function<void()> &mostrarConfirmar)
{
    if (!pedido->isEditing())
        return true;
    Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
    mostrarConfirmar();
    return false;
}

bool DetalhesSemEdicaoPendente(std::initializer_list<DataSet *> detalhes, const std::function<void(DataSet *)> &mostrar)
{
    for (DataSet *ds : detalhes) {
        if (!ds->active() || !ds->isEditing())
            continue;
        // This starts as true so that a ZuvError thrown while the typed values go into the record
        // counts as a change and keeps the window open.
        bool alterado = true;
        try {
            ds->updateRecord();
            alterado = ds->modified();
        } catch (const ZuvError &) {
            // A typed value that cannot be read is a change too.
        }
        // A pending edit that changes nothing is cancelled quietly and the loop goes on. Only the
        // first changed data set is shown, and it ends the loop.
        if (!alterado) {
            ds->cancel();
            continue;
        }
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
        mostrar(ds);
        return false;
    }
    return true;
}

bool SairSemItens(const DataSet *pedido, const DataSet *itens)
{
    if (!TemLinha(pedido) || TemLinha(itens))
        return true;
    return MensagemComBotoes(QStringLiteral("Não existem itens cadastrados para este pedido.\rCaso não o utilize, APAGUE o pedido."),
                             Prompt::Kind::Warning, Prompt::Ok | Prompt::Cancel, {QStringLiteral("&Sair"), QStringLiteral("&Cancelar")})
           == Prompt::Ok;
}

} // namespace FechamentoPedido

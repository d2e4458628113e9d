/*
 * Answers the find-order window's searches against dmZUV, with no widgets involved.
 * LocalizarPedidoNormal and LocalizarPedidoAvulso first turn away an order number that is not
 * numeric. They then let the data module run the search into qryPesquisa and read the order id
 * from it. A counter sale is then located in tbPedidoAvulso, and whether it is there decides
 * between Avulso and AvulsoForaDoPrazo. The buyer-name find-next keeps one flag between calls,
 * cleared by a miss or by ReiniciarProximoCliente.
 */
#include "orders/localizarpedido/buscapedido.h"

#include "core/data/dmzuv.h"
#include "core/util/datasetroutines.h"

namespace BuscaPedido {

namespace {
// True after a successful find-next, so the next call carries on from the current row. There is
// one flag for the whole program.
bool continuarBusca = false;

const QString kIdPedido = QStringLiteral("IDPEDIDO");

// A number key holds an order number: anything else (a paste, more digits than
// the column holds) finds nothing rather than reaching the database as a failed
// conversion.
bool numeroValido(const QString &campo, const QString &texto)
{
    if (campo != kIdPedido)
        return true;
    bool ok = false;
    // toInt fails on empty text, on non-digits and on values beyond int. For example "12a" and
    // "99999999999" both leave ok false.
    texto.toInt(&ok);
    return ok;
}

Resultado posicionarAvulso(TdmZUV &dm, int idPedido)
{
    if (!dm.tbPedidoAvulso->active())
        dm.tbPedidoAvulso->open();
    if (!dm.tbItemAvulso->active())
        dm.tbItemAvulso->open();
    Resultado r;
    r.idPedido = idPedido;
    // An id that the search found but tbPedidoAvulso cannot locate is reported as out of the
    // period, not as not found.
    r.achado = dm.tbPedidoAvulso->locate(kIdPedido, idPedido) ? Achado::Avulso : Achado::AvulsoForaDoPrazo;
    return r;
}
} // namespace

QString Campo(int modo, Opcao opcao)
{
    switch (opcao) {
    case Opcao::Numero:
        return kIdPedido;
    case Opcao::Segunda:
        // Mode 1 searches REMESSA. Every other mode, 0 included, searches DESTINATARIO.
        return modo == 1 ? QStringLiteral("REMESSA") : QStringLiteral("DESTINATARIO");
    default:
        return {};
    }
}

Resultado LocalizarPedidoNormal(TdmZUV &dm, const QString &campo, const QString &texto)
{
    if (!numeroValido(campo, texto) || !dm.PesquisarPedido(campo, texto))
        return {};
    DataSet *q = dm.qryPesquisa;
    const int id = q->fieldByName(kIdPedido)->asInteger();
    // A counter sale found in mode 1 is positioned in tbPedidoAvulso, so its idCadastro stays 0.
    if (q->fieldByName(QStringLiteral("TIPOPEDIDO"))->asString() == QLatin1String("AVULSO"))
        return posicionarAvulso(dm, id);
    Resultado r;
    r.achado = Achado::Pedido;
    r.idPedido = id;
    r.idCadastro = q->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger();
    return r;
}

Resultado LocalizarPedidoAvulso(TdmZUV &dm, const QString &campo, const QString &texto)
{
    if (!numeroValido(campo, texto) || !dm.PesquisarPedidoAvulso(campo, texto))
        return {};
    return posicionarAvulso(dm, dm.qryPesquisa->fieldByName(kIdPedido)->asInteger());
}

bool LocalizarProximoCliente(DataSet &ds, const QString &texto)
{
    if (texto.isEmpty())
        return false;
    // The first argument is true only when no find-next is under way, which starts the search from
    // the top.
    const bool achou = LocalizarNoDataSet(!continuarBusca, ds, QStringLiteral("DESTINATARIO"), texto, LocalizarInicio);
    // A miss clears the flag, so the call after a "no more" answer begins again.
    continuarBusca = achou;
    return achou;
}

void ReiniciarProximoCliente()
{
    continuarBusca = false;
}

} // namespace BuscaPedido

/*
 * Wires the main window's print commands to the printing functions. Each command passes the number
 * of the current row of the data module's order, instalment or counter-sale data set. Every
 * command is registered as an opener whose body runs inside FieldDataLink::guarded. The order list
 * and the agenda share one QR-code callback, which sets the ModoTela and DataSetQrcode globals
 * only for the length of the call.
 */
#include "core/data/dmzuv.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "orders/agenda/telaagenda.h"
#include <QScopeGuard>
#include "orders/listapedidos/telalistapedidos.h"
#include "orders/pedido/qrcodepedido.h"
#include "orders/pedido/telaqrcode.h"
#include "platform/dataset/dataset.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "printing/cupons/cupons.h"
#include "printing/documentos/documentospedido.h"

namespace {

// The number in `campo` of the data set's current row; 0 without one.
int atual(const DataSet *ds, const char *campo = "IDPEDIDO")
{
    // A null, inactive or empty data set yields 0 instead of reading a field, so the printing
    // functions get 0 when there is no current row; for example, an empty tbPagto gives IDPAGTO 0.
    return ds && ds->active() && !ds->isEmpty() ? ds->fieldValue(QLatin1String(campo)).toInt() : 0;
}

} // namespace

// The actions print the current order (tbPedido), instalment (tbPagto) or
// counter sale (tbPedidoAvulso) of the data module; the cash globals carry the
// amounts of the coupons, as the calling window set them.
void TTelaPrincipal::RegistrarImpressos()
{
    DonoTxtPrint(this);
    const auto registrar = [this](const char *comando, std::function<void()> f) {
        // The opener captures f by value, so it keeps its own copy after registrar returns, and
        // every run goes through FieldDataLink::guarded.
        RegistrarAbertura(QLatin1String(comando), [f] { FieldDataLink::guarded(f); });
    };
    // The order list and the agenda show the QR code of their rows, stepping through them.
    const auto qrDaLista = [](QWidget *pai, DataSet *ds) {
        FieldDataLink::guarded([pai, ds] {
            // The previous ModoTela is saved so the scope guard can put it back. The guard also
            // clears DataSetQrcode on every exit, including an exception from GerarQrcode or
            // acQrCodeExecute, so neither global keeps the list's values after the call.
            const int modo = ModoTela;
            ModoTela = 1;
            DataSetQrcode = ds;
            const auto voltar = qScopeGuard([modo] {
                ModoTela = modo;
                DataSetQrcode = nullptr;
            });
            // The QR window opens only when GerarQrcode reports success for the data set.
            if (GerarQrcode(ds))
                acQrCodeExecute(pai);
        });
    };
    // Both windows get the same callback, so they set up the globals the same way.
    TTelaListaPedidos::GerarQrCode = qrDaLista;
    TTelaAgenda::GerarQrCode = qrDaLista;
    registrar("acImprimirCupomPedido",
              [this] { ::acImprimirCupomPedido(atual(dmZUV->tbPedido), ValorLancamento, ValorRecebido, this); });
    registrar("acImprimirCupomAvulso",
              [this] { ::acImprimirCupomAvulso(atual(dmZUV->tbPedidoAvulso), ValorLancamento, ValorRecebido, this); });
    registrar("acImprimirCupomTicket", [this] { ::acImprimirCupomTicket(atual(dmZUV->tbPedidoAvulso), this); });
    // Unlike the other coupon commands, this one passes no parent window and no cash amounts.
    registrar("acImprimirCupomModelo2Pedido", [] { ::acImprimirCupomModelo2Pedido(atual(dmZUV->tbPedido)); });
    registrar("acImprimirCupomModelo2Avulso", [] {
        ::acImprimirCupomModelo2Avulso(atual(dmZUV->tbPedidoAvulso), ValorLancamento, ValorRecebido);
    });
    // The receipt takes two numbers: the order from tbPedido and the instalment from tbPagto's
    // IDPAGTO field. Either is 0 when its data set has no current row.
    registrar("acImprimirRecibo2Vias",
              [this] { ::acImprimirRecibo2Vias(atual(dmZUV->tbPedido), atual(dmZUV->tbPagto, "IDPAGTO"), this); });
    registrar("acImprimirRecibo2ViasAvulso", [this] { ::acImprimirRecibo2ViasAvulso(atual(dmZUV->tbPedidoAvulso), this); });
    registrar("acImprimirOrcamento1Via", [this] { ::acImprimirOrcamento1Via(atual(dmZUV->tbPedido), this); });
    registrar("acImprimirOS", [this] { ::acImprimirOS(atual(dmZUV->tbPedido), this); });
    registrar("acImprimirProtocolo", [this] { ::acImprimirProtocolo(atual(dmZUV->tbPedido), this); });
    registrar("acImprimirProtocoloComCanhoto", [this] { ::acImprimirProtocoloComCanhoto(atual(dmZUV->tbPedido), this); });
    registrar("acImprimirContrato", [this] { ::acImprimirContrato(atual(dmZUV->tbPedido), this); });
    registrar("acQrCode", [this] { acQrCodeExecute(this); });
    registrar("Impressos_ReciboSimplificado", [this] { Impressos_ReciboSimplificadoClick(this); });
    registrar("Acesso_TermoDeResponsabilidade", [this] { Acesso_TermoDeResponsabilidadeClick(this); });
}

// The receiving window's receipt (F9) and the instalment's QR code (F7).
#include "core/data/dmzuv.h"
#include "orders/pedido/qrcodepedido.h"
#include "orders/receber/telareceber.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/prompt.h"
#include "printing/formatorecibo.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace Recebimento;

void TTelaReceber::LigarImpressao()
{
    connect(bbImprimir, &QPushButton::clicked, ImprimirRecibo1, &QAction::trigger);
    connect(ImprimirRecibo1, &QAction::triggered, this, [this] { FieldDataLink::guarded([this] { ImprimirRecibo1Click(); }); });
    connect(GerarQRCode1, &QAction::triggered, this, [this] { FieldDataLink::guarded([this] { GerarQRCode1Click(); }); });
    bbImprimir->setEnabled(true);
    ImprimirRecibo1->setEnabled(true);
    // Only an instalment has a payment line of its own.
    GerarQRCode1->setEnabled(m_modo == ModoParcela);
}

void TTelaReceber::ImprimirRecibo1Click()
{
    bool ok = false;
    const int idPedido = edtNumero->text().trimmed().toInt(&ok);
    if (!ok || idPedido <= 0) {
        Prompt::warning(QStringLiteral("Pedido não encontrado!"));
        return;
    }
    // The amount due and what was handed over, as the coupons print them.
    const Money devido = totalPedido();
    const Money entregue = valorPago();
    if (m_modo == ModoParcela) {
        const int idPagto = dmZUV->tbPagto->active() && !dmZUV->tbPagto->isEmpty()
                                ? dmZUV->tbPagto->fieldByName(QStringLiteral("IDPAGTO"))->asInteger()
                                : 0;
        ImprimirReciboPedido(idPedido, idPagto, devido, entregue, this);
    } else if (m_modo == ModoPedidoNumero) {
        ImprimirReciboPedido(idPedido, 0, devido, entregue, this);
    } else {
        ImprimirReciboAvulso(idPedido, devido, entregue, this);
    }
}

void TTelaReceber::GerarQRCode1Click()
{
    if (m_modo != ModoParcela || !dmZUV->tbPagto->active() || dmZUV->tbPagto->isEmpty())
        return;
    MostrarQrcodePagamento(dmZUV->tbPagto->fieldByName(QStringLiteral("IDPAGTO"))->asInteger(), this);
}

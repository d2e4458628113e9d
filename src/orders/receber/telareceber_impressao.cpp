// The receiving window's receipt (F9) and the instalment's QR code (F7).
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "orders/pedido/qrcodepedido.h"
#include "orders/receber/telareceber.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"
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
    // The rows this window received (or is receiving), never the number box,
    // which confirming empties.
    const QSqlDatabase db = dmZUV->zcFirebird();
    int idPedido = 0, idPagto = 0;
    if (m_modo == ModoParcela) {
        idPedido = dmZUV->tbPedido->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
        if (dmZUV->tbPagto->active() && !dmZUV->tbPagto->isEmpty())
            idPagto = dmZUV->tbPagto->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
    } else if (m_modo == ModoAvulso) {
        idPedido = dmZUV->tbPedidoAvulso->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
    } else {
        idPedido = m_pedido.value(QStringLiteral("IDPEDIDO")).toInt();
        // Received by number: the receipt of the order's first instalment.
        if (m_modo == ModoPedidoNumero)
            idPagto = Sql::scalar(db, QStringLiteral("SELECT FIRST 1 IDPAGTO FROM PAGTOS WHERE IDPEDIDO = ? "
                                                     "ORDER BY DATAVENCTO, IDPAGTO"),
                                  {idPedido})
                          .toInt();
    }
    if (idPedido <= 0) {
        Prompt::warning(QStringLiteral("Pedido não encontrado!"));
        return;
    }
    const auto recebido = [&](const QString &sql, int id) {
        return Sql::scalar(db, sql, {id}).toString() == QLatin1String("True");
    };
    // An instalment received counts even while other instalments keep the order open.
    const bool foiRecebido = recebido(QStringLiteral("SELECT RECEBIDO FROM PEDIDOS WHERE IDPEDIDO = ?"), idPedido)
                             || (m_modo == ModoParcela && idPagto
                                 && recebido(QStringLiteral("SELECT RECEBIDO FROM PAGTOS WHERE IDPAGTO = ?"), idPagto));
    if (!foiRecebido) {
        if (Prompt::ask(Prompt::Kind::Warning, QStringLiteral("O pedido não foi recebido!\rDeseja imprimir o comprovante?"),
                        Prompt::Yes | Prompt::No)
            != Prompt::Yes)
            return;
        dmZUV->LancarLog(SessaoAtual().CurrentUser, QStringLiteral("imp.s/rec"), QString::number(idPedido), QStringLiteral("Pedido"),
                         idPedido);
    }
    // The amount due and what was handed over, as the coupons print them.
    const Money devido = totalPedido();
    const Money entregue = valorPago();
    if (m_modo == ModoParcela || m_modo == ModoPedidoNumero)
        ImprimirReciboPedido(idPedido, idPagto, devido, entregue, this);
    else
        ImprimirReciboAvulso(idPedido, devido, entregue, this);
}

void TTelaReceber::GerarQRCode1Click()
{
    if (m_modo != ModoParcela || !dmZUV->tbPagto->active() || dmZUV->tbPagto->isEmpty())
        return;
    MostrarQrcodePagamento(dmZUV->tbPagto->fieldByName(QStringLiteral("IDPAGTO"))->asInteger(), this);
}

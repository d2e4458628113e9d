// The counter sale's receipt (in the configured format), coupons and ticket.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "orders/vendadireta/telavendadireta.h"
#include "ground/prompt.h"
#include "printing/cupons/cupons.h"
#include "printing/documentos/documentospedido.h"
#include "printing/formatorecibo.h"

#include <QAction>
#include <QPushButton>

namespace {

// These commands are passed as int to imprimir. Its switch sends any value other than the first
// three to the two-copy receipt.
enum Comando { Cupom, CupomModelo2, Ticket, ReciboDuasVias };

// A sale exists only when tbPedidoAvulso is open and has at least one row. Both the click handlers
// and the print job itself check this.
bool temVenda()
{
    DataSet *v = dmZUV->tbPedidoAvulso;
    return v->active() && !v->isEmpty();
}

} // namespace

void TTelaVendaDireta::LigarImpressao()
{
    // Recibo and the ticket action pass through the checks in their click handlers. The coupon and
    // receipt menu actions call imprimir directly, without the reprint or zero-value questions.
    connect(rbbImprimir, &QPushButton::clicked, this, [this] { executar([this] { rbbImprimirClick(); }); });
    // The Ticket button fires the ImprimirTicket action, so the button and F11 share the same
    // path.
    connect(bbTicket, &QPushButton::clicked, ImprimirTicket, &QAction::trigger);
    connect(ImprimirTicket, &QAction::triggered, this, [this] { executar([this] { ImprimirTicketClick(); }); });
    connect(Imprimircupom1, &QAction::triggered, this, [this] { imprimir(Cupom); });
    connect(ImprimirCupomMod2, &QAction::triggered, this, [this] { imprimir(CupomModelo2); });
    connect(Imprimirrecibo1, &QAction::triggered, this, [this] { imprimir(ReciboDuasVias); });
    for (QAction *a : {Imprimircupom1, ImprimirCupomMod2, ImprimirTicket, Imprimirrecibo1})
        a->setEnabled(true);
}

bool TTelaVendaDireta::vendaParaImprimir()
{
    if (!temVenda()) {
        Prompt::information(QStringLiteral("Não há pedidos para impressão."));
        return false;
    }
    // The printouts read the sale from the database: a pending edit is saved first.
    if (dmZUV->tbPedidoAvulso->isEditing())
        dmZUV->tbPedidoAvulso->post();
    return true;
}

bool TTelaVendaDireta::valorConfirmado()
{
    // The question is asked only when the total is zero. Any non-zero total returns true before
    // the prompt appears.
    return !Money::fromDouble(dmZUV->tbPedidoAvulso->fieldByName(QStringLiteral("VALORTOTAL"))->asFloat()).isZero()
           || Prompt::ask(Prompt::Kind::Error, QStringLiteral("O valor do pedido está ZERADO!\r\rDeseja continuar?"),
                          Prompt::Yes | Prompt::No)
                  == Prompt::Yes;
}

void TTelaVendaDireta::rbbImprimirClick()
{
    if (!vendaParaImprimir())
        return;
    const int id = dmZUV->tbPedidoAvulso->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
    // The flag as stored: a coupon printed since the list was read counts.
    const bool impresso = Sql::scalar(dmZUV->zcFirebird(), QStringLiteral("SELECT IMPRESSO FROM PEDIDOS WHERE IDPEDIDO = ?"), {id})
                              .toString()
                          == QLatin1String("True");
    // The reprint check comes first and the zero-value question second. Refusing either one stops
    // before anything is printed.
    if (!ConfirmarReimpressao(impresso, SessaoAtual().CurrentUser, QString::number(id), QStringLiteral("Pedido"), id)
        || !valorConfirmado())
        return;
    switch (FormatoConfigurado()) {
    case FormatoRecibo::CupomModelo2: imprimir(CupomModelo2); break;
    case FormatoRecibo::CupomBobina: imprimir(Cupom); break;
    case FormatoRecibo::DuasVias: imprimir(ReciboDuasVias); break;
    }
}

void TTelaVendaDireta::ImprimirTicketClick()
{
    if (vendaParaImprimir() && valorConfirmado())
        imprimir(Ticket);
}

void TTelaVendaDireta::imprimir(int comando)
{
    executar([this, comando] {
        DataSet *v = dmZUV->tbPedidoAvulso;
        // The sale is checked again here because the menu actions reach imprimir without going
        // through vendaParaImprimir.
        if (!temVenda())
            return;
        if (v->isEditing())
            v->post();
        const int id = v->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
        const Money devido = Money::fromDouble(v->fieldByName(QStringLiteral("VALORTOTAL"))->asFloat());
        // For example, with a total of 30,00, a stored VALORPAGO of 30,00 and 50,00 handed over
        // for this same order, pago becomes 50,00.
        const Money valorPago = Money::fromDouble(v->fieldByName(QStringLiteral("VALORPAGO"))->asFloat());
        // Received here just now: the amount handed over, so the coupon shows the change.
        const Money pago = UltimoValorEntregue.idPedido == id ? std::max(valorPago, UltimoValorEntregue.valor) : valorPago;
        switch (comando) {
        case Cupom: acImprimirCupomAvulso(id, devido, pago, this); break;
        case CupomModelo2: acImprimirCupomModelo2Avulso(id, devido, pago); break;
        case Ticket: acImprimirCupomTicket(id, this); break;
        default: acImprimirRecibo2ViasAvulso(id, this); break;
        }
    });
}

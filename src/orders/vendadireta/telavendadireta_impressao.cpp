// The counter sale's receipt (in the configured format), coupons and ticket.
#include "core/data/dmzuv.h"
#include "orders/vendadireta/telavendadireta.h"
#include "printing/cupons/cupons.h"
#include "printing/documentos/documentospedido.h"
#include "printing/formatorecibo.h"

#include <QAction>
#include <QPushButton>

namespace {

enum Comando { Recibo, Cupom, CupomModelo2, Ticket, ReciboDuasVias };

} // namespace

void TTelaVendaDireta::LigarImpressao()
{
    connect(rbbImprimir, &QPushButton::clicked, this, [this] { imprimir(Recibo); });
    connect(bbTicket, &QPushButton::clicked, this, [this] { imprimir(Ticket); });
    connect(Imprimircupom1, &QAction::triggered, this, [this] { imprimir(Cupom); });
    connect(ImprimirCupomMod2, &QAction::triggered, this, [this] { imprimir(CupomModelo2); });
    connect(ImprimirTicket, &QAction::triggered, this, [this] { imprimir(Ticket); });
    connect(Imprimirrecibo1, &QAction::triggered, this, [this] { imprimir(ReciboDuasVias); });
    for (QPushButton *b : {rbbImprimir, bbTicket})
        b->setEnabled(true);
    for (QAction *a : {Imprimircupom1, ImprimirCupomMod2, ImprimirTicket, Imprimirrecibo1})
        a->setEnabled(true);
}

void TTelaVendaDireta::imprimir(int comando)
{
    executar([this, comando] {
        DataSet *v = dmZUV->tbPedidoAvulso;
        if (!v->active() || v->isEmpty())
            return;
        // The printouts read the sale from the database: a pending edit is saved first.
        if (v->isEditing())
            v->post();
        const int id = v->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
        const Money devido = Money::fromDouble(v->fieldByName(QStringLiteral("VALORTOTAL"))->asFloat());
        const Money pago = Money::fromDouble(v->fieldByName(QStringLiteral("VALORPAGO"))->asFloat());
        switch (comando) {
        case Recibo: ImprimirReciboAvulso(id, devido, pago, this); break;
        case Cupom: acImprimirCupomAvulso(id, devido, pago, this); break;
        case CupomModelo2: acImprimirCupomModelo2Avulso(id, devido, pago); break;
        case Ticket: acImprimirCupomTicket(id, this); break;
        default: acImprimirRecibo2ViasAvulso(id, this); break;
        }
    });
}

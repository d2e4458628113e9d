/*
 * Chooses how a receipt is printed from a text setting in the ini file and hands the print to the
 * matching roll coupon, page coupon or two-copy routine. The setting is read again on every print,
 * so a change applies to the next receipt. Reprints need the user's confirmation, and an accepted
 * reprint is written to the audit log.
 */
#include "printing/formatorecibo.h"

#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "ground/prompt.h"
#include "printing/cupons/cupons.h"
#include "printing/documentos/documentospedido.h"

FormatoRecibo FormatoPorTexto(const QString &formatoRecibo)
{
    // Matches are exact and case-sensitive. An empty or missing setting, or any other spelling,
    // falls through to the two-copy receipt.
    if (formatoRecibo == QLatin1String("Cupom/Bobina"))
        return FormatoRecibo::CupomBobina;
    if (formatoRecibo == QLatin1String("Cupom Mod.2"))
        return FormatoRecibo::CupomModelo2;
    return FormatoRecibo::DuasVias;
}

FormatoRecibo FormatoConfigurado()
{
    return FormatoPorTexto(LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("FormatoRecibo")));
}

void ImprimirReciboPedido(int idPedido, int idPagto, Money valorLancamento, Money valorRecebido, QWidget *parent)
{
    switch (FormatoConfigurado()) {
    case FormatoRecibo::CupomBobina:
        acImprimirCupomPedido(idPedido, valorLancamento, valorRecebido, parent);
        break;
    case FormatoRecibo::CupomModelo2:
        // The page coupon of an order gets only the order id, so the two amounts are not passed on
        // in this case.
        acImprimirCupomModelo2Pedido(idPedido);
        break;
    case FormatoRecibo::DuasVias:
        acImprimirRecibo2Vias(idPedido, idPagto, parent);
        break;
    }
}

void ImprimirReciboAvulso(int idPedido, Money valorLancamento, Money valorRecebido, QWidget *parent)
{
    switch (FormatoConfigurado()) {
    case FormatoRecibo::CupomBobina:
        acImprimirCupomAvulso(idPedido, valorLancamento, valorRecebido, parent);
        break;
    case FormatoRecibo::CupomModelo2:
        acImprimirCupomModelo2Avulso(idPedido, valorLancamento, valorRecebido);
        break;
    case FormatoRecibo::DuasVias:
        // For a counter sale the two-copy receipt gets only the order id. The page coupon gets
        // both amounts.
        acImprimirRecibo2ViasAvulso(idPedido, parent);
        break;
    }
}

bool ConfirmarReimpressao(bool impresso, const QString &autor, const QString &registro, const QString &tabela, int id)
{
    // A receipt that was never printed goes straight through, with no question and no log entry.
    if (!impresso)
        return true;
    if (Prompt::ask(Prompt::Kind::Warning, QStringLiteral("Este recibo já foi impresso!\rDeseja imprimir novamente?"),
                    Prompt::Yes | Prompt::No)
        != Prompt::Yes)
        return false;
    // The log entry is written only after the user agrees, before the caller prints.
    dmZUV->LancarLog(autor, QStringLiteral("reimprimir"), registro, tabela, id);
    return true;
}

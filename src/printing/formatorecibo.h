#pragma once

#include "ground/money.h"

#include <QString>

class QWidget;

// What "Recibo" prints, by zuv.ini [Config] FormatoRecibo: the roll coupon for
// exactly "Cupom/Bobina", the page coupon for exactly "Cupom Mod.2", the
// two-copy receipt for anything else.
enum class FormatoRecibo { CupomBobina, CupomModelo2, DuasVias };
FormatoRecibo FormatoPorTexto(const QString &formatoRecibo);
FormatoRecibo FormatoConfigurado();

// The receipt of an order's payment (instalment `idPagto`) or of a counter
// sale in the configured format; `valorLancamento` and `valorRecebido` are the
// amount due and the amount handed over, printed by the coupons.
void ImprimirReciboPedido(int idPedido, int idPagto, Money valorLancamento, Money valorRecebido,
                          QWidget *parent = nullptr);
void ImprimirReciboAvulso(int idPedido, Money valorLancamento, Money valorRecebido, QWidget *parent = nullptr);

// "Este recibo já foi impresso!" when the stored flag says so: false when the
// user declines; a reprint is audited ("reimprimir") under `autor`.
bool ConfirmarReimpressao(bool impresso, const QString &autor, const QString &registro, const QString &tabela, int id);

#pragma once
#include "core/data/livrocaixa.h"
#include "ground/money.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class DataSet;
class TdmZUV;

// The rules of an order of the current customer (dmZUV.tbPedido): new-order
// defaults, totals, confirm, delete and the status look. No widgets here: the
// order window and the main window's actions call these.
namespace RegrasPedido {

inline const QString Orcamento = QStringLiteral("ORÇAMENTO");
inline const QString Normal = QStringLiteral("NORMAL");
inline const QString Outros = QStringLiteral("OUTROS");

// Delivery from the delivery time of the settings row (minutes): under a day a
// time only, from 1401 minutes a date (whole days) and the present time.
struct Entrega
{
    QDate data;   // null: not set
    QTime hora;   // null: not set
};
Entrega CalcularEntrega(int prazoMinutos, const QDateTime &agora);

// "acNovoPedido": inserts and posts a new order of the current customer with its
// defaults, and stamps the customer's last purchase (a pending edit of the
// current order is written first, see GravarPendente). False when the customer is
// blocked (told) or a rule refused the post (the new row then stays inserting).
bool NovoPedido(TdmZUV &dm, const QDateTime &agora = QDateTime::currentDateTime());
// The order window's "Novo" completes the address type and the description.
// "MARÇO/2025".
QString DescricaoDoMes(const QDate &dia);

// VALORPEDIDO of `pedido` (an order or a counter sale) from its items, walked
// with their controls still and the current item kept; left in edit.
void SomarItens(DataSet *pedido, DataSet *itens);
// "acTotalizarItens": the same for the current order, its items read again first.
void TotalizarItens(TdmZUV &dm);
// "acTotalizarPedido": VALORTOTAL = acréscimo + subtotal - desconto, posted
// with what is still only typed.
void TotalizarPedido(TdmZUV &dm);
Money TotalCalculado(const DataSet *pedido);
// The instalments' sum when the order has instalments that do not add up to
// `total` (compared in cents), and whether one of them is received or paid in
// part (then "Gerar" refuses).
struct ParcelasDoPedido
{
    Money soma;
    bool recebidas = false;
};
std::optional<ParcelasDoPedido> ParcelasDivergentes(const QSqlDatabase &db, const QVariant &idPedido, Money total);
// "Gere as parcelas novamente", or with received instalments what can be done
// instead: an instalment for the difference, or the open ones changed.
QString MensagemParcelasDivergentes(Money total, Money parcelas, bool recebidas = false);
// The word of "Confirmar" on the order as stored, when its instalments no
// longer add up to its total.
void AvisarParcelasDivergentes(TdmZUV &dm);
// Before a command of the order window moves away or writes the order on its
// way (arrows, F1/F2, a new order): a pending edit that changed something is
// written, with the word "Confirmar" gives about its instalments.
void GravarPendente(TdmZUV &dm);

// Why confirm stopped (the window moves to the page and control concerned).
enum class Recusa { Nenhuma, TipoPedido, Status, StatusOrcamento, Recebido };
// The quote rule: a quote may not be in production, delivered or finished.
bool StatusPermitido(const QString &tipoPedido, const QString &status);
QString MensagemStatusOrcamento(const QString &status);
// Confirm: checks, the Registrado -> Processando question, billing date,
// re-total, automatic instalments (through `gerarParcelas`, when given), paid
// value, post, the customer's last purchase, and the remembered choices.
Recusa Confirmar(TdmZUV &dm, const std::function<void()> &gerarParcelas = {});

// Refresh of the paid value from the instalments (navigator refresh button),
// written with the order's pending edit and decided on the total that post
// stores.
void AtualizarValorPago(TdmZUV &dm);

// Delete of the whole order, with its questions; true when the order was deleted.
bool ExcluirPedido(TdmZUV &dm);

// What the delete of an order or counter sale asks about, as the database holds
// it: whether it was received, what was paid on it and on its instalments, and
// its cash rows.
struct Recebimentos
{
    bool existe = false;
    QString recebido;
    Money pago, pagoParcelas;
    QList<int> caixa;   // the cash rows found
    bool algumRecebimento() const;
    bool operator==(const Recebimentos &) const = default;
};
Recebimentos LerRecebimentos(const QSqlDatabase &db, int idPedido, bool avulso, LivroCaixa::Busca *busca = nullptr);
// Inside the delete's transaction: locks the order and throws Sql::RegistroAlterado
// when it was received, paid or reversed since `vistos` were read (the questions no
// longer fit), or when it is gone.
void ConferirRecebimentos(const QSqlDatabase &db, int idPedido, bool avulso, const Recebimentos &vistos);
// The cash rows of `busca` the user chooses to delete with the order, asked one by
// one; nothing when the user may not remove cash rows (`recusado` set: the order is
// not deleted either).
QList<LivroCaixa::Linha> LancamentosParaExcluir(TdmZUV &dm, const LivroCaixa::Busca &busca, bool &recusado);
// Inside the delete's transaction: gives back the stock of the order's items as
// they are in the database, their rows locked until they are deleted with it.
void RetornarItens(const QSqlDatabase &db, const QVariant &idPedido);

// Reads the orders (or counter sales) again, keeping `idPedido` current; false
// (told) when it no longer exists.
bool LerDeNovo(DataSet *pedidos, int idPedido);

// A finished and received order may no longer change.
bool PedidoTravado(const QString &status, const QString &recebido);

// Colours of the status panel by status (any case).
struct CoresStatus
{
    QColor situacaoFundo;   // dcampoSituacao background
    QColor statusFonte;     // dcampoStatus font
    QColor painelFundo;     // pnlInfoStatus background
    bool finalizado = false; // order number and customer name grey
};
CoresStatus CoresDoStatus(const QString &status);
// The stored $00BBGGRR colour values of the status table.
QColor CorDelphi(quint32 bgr);

// Whether the delete guard of the data module lets the present user delete
// (tells the user when not).
bool PodeExcluir(TdmZUV &dm);

} // namespace RegrasPedido

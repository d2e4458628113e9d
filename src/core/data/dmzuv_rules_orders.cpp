// Rules of orders, counter sales, their items and instalments, the cash book and
// the delivery agenda.
#include "core/data/dmzuv.h"
#include "core/data/totalitens.h"
#include "core/util/datasetroutines.h"
#include "ground/sql.h"
#include "core/util/sharedparams.h"
#include "core/util/checkdigits.h"
#include "core/util/datasetroutines.h"
#include "ground/money.h"

#include <QDate>
#include <memory>

namespace {

const QStringList kValoresPedido{"VALORPEDIDO", "VALORTOTAL", "VALORMATERIAL", "VALORACRESCIMO",
                                  "VALORDESCONTO", "VALORPAGO", "SALDO"};

void zerar(DataSet &ds, const QStringList &colunas)
{
    for (const QString &c : colunas)
        ds.fieldByName(c)->setValue(0.0);
}

void parcelasPadrao(DataSet &ds)
{
    Field *quant = ds.fieldByName(QStringLiteral("QUANTPARCELAS"));
    if (quant->isNull())
        quant->setValue(1);
    Field *pagas = ds.fieldByName(QStringLiteral("PARCELASPAGAS"));
    if (pagas->isNull())
        pagas->setValue(0);
}

// Quantity x unit price to the ten-thousandth; empty when the amount cannot be held.
void valorTotalDoItem(DataSet &ds)
{
    Field *total = ds.findField(QStringLiteral("ValorTotal"));
    if (!total)
        return;
    try {
        total->setValue(ValorDoItem(ds).toDouble());
    } catch (const std::exception &) {
        total->clear();
    }
}

// The order's money stored with every write of the order or of one of its items:
// the items as they are in the database, the surcharge and discount as typed. A
// received order keeps its amounts, and a post that would change them is refused.
void totaisDoPedido(DataSet &pedido)
{
    const TotaisDoPedido t = GravarTotaisDoPedido(pedido.database(), pedido.fieldByName(QStringLiteral("IDPEDIDO"))->value());
    if (!t.existe)
        return;
    if (t.recebido && MudaValoresDoPedido(pedido))
        throw Sql::RegistroAlterado(QStringLiteral("Pedido já marcado como RECEBIDO!\rNão é possível alterar!"), QString());
    pedido.fieldByName(QStringLiteral("VALORPEDIDO"))->setValue(t.subtotal.toDouble());
    pedido.fieldByName(QStringLiteral("VALORTOTAL"))->setValue(t.total.toDouble());
}

// A discount beyond the amount (plus its addition) would save a negative total,
// which no receipt can take: the refusal, or nothing.
QString DescontoAlem(const DataSet &ds, const char *base, const QString &oQue)
{
    const Money valor = Dinheiro(&ds, base) + Dinheiro(&ds, "VALORACRESCIMO");
    const Money desconto = Dinheiro(&ds, "VALORDESCONTO");
    if (desconto <= valor)
        return QString();
    return (QStringLiteral("Valor inválido em \"Desconto\": ") + desconto.toCurrencyString()
                        + QStringLiteral("\rO desconto não pode ser maior que ") + oQue + QStringLiteral(" (")
                        + valor.toCurrencyString() + QStringLiteral(")."));
}

// Receiving creates orders as part of a receipt: those are not audited as inclusions.
bool recebendo()
{
    return ModoTela >= 30 && ModoTela <= 33;
}

} // namespace

void TdmZUV::LigarRegrasPedidos()
{
    tbPedido->onNewRecord = [this](DataSet &d) { tbPedidoNewRecord(d); };
    tbPedido->beforePost = [this](DataSet &d) { tbPedidoBeforePost(d); };
    tbPedido->duringPost = totaisDoPedido;
    const auto cliente = [this](DataSet &d) { return NomeClienteDoPedido(d); };
    AuditarInclusao(tbPedido, QStringLiteral("Pedido"), cliente, QStringLiteral("IDPEDIDO"), [] { return !recebendo(); });
    AuditarExclusao(tbPedido, QStringLiteral("Pedido"), cliente, QStringLiteral("IDPEDIDO"));

    tbPedidoAvulso->onNewRecord = [this](DataSet &d) { tbPedidoAvulsoNewRecord(d); };
    tbPedidoAvulso->beforePost = [this](DataSet &d) { tbPedidoAvulsoBeforePost(d); };
    // A counter sale's total is written with its rows too: a discount typed and
    // saved on the way (a receipt, a coupon) is in the total it is received for.
    tbPedidoAvulso->duringPost = totaisDoPedido;
    // A counter sale has no customer: its recipient names it.
    AuditarExclusao(tbPedidoAvulso, QStringLiteral("Pedido Avulso"),
                    [](DataSet &d) { return d.fieldByName(QStringLiteral("DESTINATARIO"))->asString(); },
                    QStringLiteral("IDPEDIDO"));

    tbItem->onNewRecord = [this](DataSet &d) { tbItemNewRecord(d); };
    tbItem->beforePost = [this](DataSet &d) { tbItemBeforePost(d); };
    tbItem->onCalcFields = tbItemCalcFields;
    // Each item's write stores its order's (or counter sale's) money; the row shown
    // takes it, and whether the order is still received after it.
    const auto totaisComOsItens = [](DataSet *itens, DataSet *pedidos) {
        struct TotaisDoItem { QVariant idPedido; TotaisDoPedido totais; };
        auto ultimo = std::make_shared<TotaisDoItem>();
        const auto gravar = [ultimo](DataSet &item) {
            ultimo->idPedido = item.fieldByName(QStringLiteral("IDPEDIDO"))->value();
            ultimo->totais = GravarTotaisDoPedido(item.database(), ultimo->idPedido);
        };
        const auto mostrar = [pedidos, ultimo](DataSet &) {
            if (ultimo->totais.existe && TemLinha(pedidos)
                && pedidos->fieldByName(QStringLiteral("IDPEDIDO"))->value() == ultimo->idPedido)
                pedidos->adoptStoredValues({{QStringLiteral("VALORPEDIDO"), ultimo->totais.subtotal.toDouble()},
                                            {QStringLiteral("VALORTOTAL"), ultimo->totais.total.toDouble()},
                                            {QStringLiteral("RECEBIDO"), ultimo->totais.marcaRecebido}});
        };
        itens->duringPost = gravar;
        itens->duringDelete = gravar;
        itens->afterPost = mostrar;
        itens->afterDelete = mostrar;
    };
    totaisComOsItens(tbItem, tbPedido);
    qryItem->onCalcFields = tbItemCalcFields;
    tbItemAvulso->onNewRecord = [this](DataSet &d) { tbItemNewRecord(d); };
    tbItemAvulso->onCalcFields = tbItemAvulsoCalcFields;
    totaisComOsItens(tbItemAvulso, tbPedidoAvulso);
    tbItemCompra->onCalcFields = tbItemAvulsoCalcFields;

    tbPagto->onNewRecord = [this](DataSet &d) { tbPagtoNewRecord(d); };
    tbPagto->beforePost = [this](DataSet &d) { tbPagtoBeforePost(d); };

    qryCaixa->beforePost = [this](DataSet &d) { qryCaixaBeforePost(d); };
    AuditarInclusao(qryCaixa, QStringLiteral("Caixa"),
                    [](DataSet &d) { return d.fieldByName(QStringLiteral("CLIENTEFORNECEDOR"))->asString(); },
                    QStringLiteral("IDCAIXA"));

    // The agenda's fields exist only for its rule; its SQL is set by the agenda.
    qryCalendario->addCalculatedField(QStringLiteral("Notes"), FieldType::String);
    qryCalendario->addCalculatedField(QStringLiteral("STARTTIME"), FieldType::DateTime);
    qryCalendario->addCalculatedField(QStringLiteral("ENDTIME"), FieldType::DateTime);
    qryCalendario->onCalcFields = qryCalendarioCalcFields;
}

QString TdmZUV::NomeClienteDoPedido(DataSet &pedido) const
{
    const QVariant id = pedido.fieldByName(QStringLiteral("IDCADASTRO"))->value();
    if (tbCadastro->active() && !tbCadastro->isEmpty()) {
        const QVariant atual = tbCadastro->fieldByName(QStringLiteral("IDCADASTRO"))->value();
        if (id.isNull() || atual == id)
            return tbCadastro->fieldByName(QStringLiteral("NOME"))->asString();
    }
    if (id.isNull())
        return QString();
    return Sql::scalar(pedido.database(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE IDCADASTRO = ?"), {id}).toString();
}

void TdmZUV::tbPedidoNewRecord(DataSet &ds)
{
    GerarChave(ds, QStringLiteral("IDPEDIDO"));
    zerar(ds, kValoresPedido);
    ds.fieldByName(QStringLiteral("RECEBIDO"))->setValue(QStringLiteral("False"));
    CarimbarUsuario(ds, QStringLiteral("ATENDENTE"), true);
    NovoGID(ds, QStringLiteral("GID"), false);
}

void TdmZUV::tbPedidoBeforePost(DataSet &ds)
{
    GuardaLeitura();
    // A surcharge or discount typed now may not take the total below zero.
    if (MudaValoresDoPedido(ds))
        if (const QString recusa = DescontoAlem(ds, "VALORPEDIDO", QStringLiteral("o valor dos itens mais o acréscimo"));
            !recusa.isEmpty())
            Recusar(recusa);
    parcelasPadrao(ds);

    Field *idOnline = ds.fieldByName(QStringLiteral("IDONLINE"));
    const QString empresa = tbEmpresa->active() && !tbEmpresa->isEmpty()
                                ? tbEmpresa->fieldByName(QStringLiteral("IDONLINE"))->asString()
                                : QString();
    const QString status = ds.fieldByName(QStringLiteral("STATUS"))->asString();
    if (idOnline->asString().trimmed().isEmpty() && !empresa.trimmed().isEmpty()
        && status != QLatin1String("Registrado") && status != QLatin1String("Cancelado")) {
        const QString numero = QString::number(ds.fieldByName(QStringLiteral("IDPEDIDO"))->asInteger());
        idOnline->setValue(empresa + numero + CalcularDVModulo11(numero));
    }

    ds.fieldByName(QStringLiteral("DATAALTERACAO"))->setValue(QDate::currentDate());
    NovoGID(ds, QStringLiteral("GID"), true);
    ds.fieldByName(QStringLiteral("SINCRONIZADO"))->setValue(0);
    CarimbarUsuario(ds, QStringLiteral("ATENDENTE"), false);
}

void TdmZUV::tbPedidoAvulsoNewRecord(DataSet &ds)
{
    GerarChave(ds, QStringLiteral("IDPEDIDO"));
    zerar(ds, kValoresPedido);
    ds.fieldByName(QStringLiteral("RECEBIDO"))->setValue(QStringLiteral("False"));
    NovoGID(ds, QStringLiteral("GID"), false);
    CarimbarUsuario(ds, QStringLiteral("ATENDENTE"), true);
}

void TdmZUV::tbPedidoAvulsoBeforePost(DataSet &ds)
{
    GuardaLeitura();
    if (const QString recusa = DescontoAlem(ds, "VALORPEDIDO", QStringLiteral("o valor dos itens mais o acréscimo")); !recusa.isEmpty())
        Recusar(recusa);
    ds.fieldByName(QStringLiteral("DATAALTERACAO"))->setValue(QDate::currentDate());
    parcelasPadrao(ds);
    // A counter sale is billed on the day it is made.
    ds.fieldByName(QStringLiteral("DATACOBRANCA"))->setValue(ds.fieldByName(QStringLiteral("DATAPEDIDO"))->value());
}

void TdmZUV::tbItemNewRecord(DataSet &ds)
{
    GerarChave(ds, QStringLiteral("IDITEM"));
    zerar(ds, {QStringLiteral("VALORUNITARIO"), QStringLiteral("QUANTIDADE")});
}

void TdmZUV::tbItemBeforePost(DataSet &ds)
{
    GuardaLeitura();
    if (ds.fieldByName(QStringLiteral("DESCRICAO"))->asString().isEmpty())
        Recusar(QStringLiteral("Descrição do item EM BRANCO. Favor corrigir.\rOperação cancelada!"));
}

void TdmZUV::tbItemCalcFields(DataSet &ds)
{
    valorTotalDoItem(ds);
    if (Field *anexo = ds.findField(QStringLiteral("Anexo")))
        anexo->setValue(!ds.fieldByName(QStringLiteral("ARQUIVO"))->asString().isEmpty());
}

void TdmZUV::tbItemAvulsoCalcFields(DataSet &ds)
{
    valorTotalDoItem(ds);
}

void TdmZUV::tbPagtoNewRecord(DataSet &ds)
{
    GerarChave(ds, QStringLiteral("IDPAGTO"));
    zerar(ds, {QStringLiteral("VALOR"), QStringLiteral("VALORACRESCIMO"), QStringLiteral("VALORDESCONTO"),
               QStringLiteral("VALORTOTAL"), QStringLiteral("VALORPAGO")});
    NovoGID(ds, QStringLiteral("GID"), false);
    if (tbCadastro->active() && !tbCadastro->isEmpty())
        ds.fieldByName(QStringLiteral("GID_CADASTRO"))->setValue(tbCadastro->fieldByName(QStringLiteral("GID"))->value());
}

void TdmZUV::tbPagtoBeforePost(DataSet &ds)
{
    GuardaLeitura();
    if (const QString recusa = DescontoAlem(ds, "VALOR", QStringLiteral("o valor da parcela mais o acréscimo")); !recusa.isEmpty())
        Recusar(recusa);
    CarimbarUsuario(ds, QStringLiteral("ATENDENTE"), true);
}

void TdmZUV::qryCaixaBeforePost(DataSet &ds)
{
    GuardaLeitura();
    CarimbarUsuario(ds, QStringLiteral("OPERADOR"), true);
}

void TdmZUV::qryCalendarioCalcFields(DataSet &ds)
{
    // The agenda chooses the columns of its query: a missing one counts as empty.
    const auto coluna = [&ds](const char *nome) { return ds.findField(QLatin1String(nome)); };
    const auto texto = [&coluna](const char *nome) {
        const Field *f = coluna(nome);
        return f ? f->asString() : QString();
    };
    const Field *idPedido = coluna("IDPEDIDO");
    const QString notas = texto("NOME").toUpper() + QStringLiteral("\r") + QStringLiteral("Nº: ")
                          + QString::number(idPedido ? idPedido->asInteger() : 0) + QStringLiteral("\r")
                          + texto("TIPOPEDIDO");
    ds.fieldByName(QStringLiteral("Notes"))->setValue(notas);
    const Field *entrega = coluna("DATAENTREGA");
    const QDate dia = entrega ? entrega->asDate() : QDate();
    if (!dia.isValid())
        return;   // no delivery date: nothing to place on the planner
    const Field *horaEntrega = coluna("HORAENTREGA");
    const QTime hora = horaEntrega ? horaEntrega->asTime() : QTime();
    const QDateTime inicio(dia, hora.isValid() ? hora : QTime(0, 0));
    ds.fieldByName(QStringLiteral("STARTTIME"))->setValue(inicio);
    ds.fieldByName(QStringLiteral("ENDTIME"))->setValue(inicio.addSecs(15 * 60));
}

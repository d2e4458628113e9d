#include "orders/receber/recebimento.h"
#include "core/data/dmzuv.h"
#include "core/data/sql.h"
#include "core/security/session.h"
#include "orders/caixa/caixa_regras.h"
#include "orders/receber/aviso.h"
#include "orders/receber/permissoes.h"
#include "platform/prompt.h"

#include <QDateTime>
#include <limits>

namespace Recebimento {

namespace {

const QString kTrue = QStringLiteral("True");

Money dinheiro(const QVariant &v)
{
    return Money::fromDouble(v.toDouble());
}

QVariant nulo(const QString &s)
{
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

QString data(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// One credit row of the cash book; answers its key.
struct LinhaCaixa
{
    QDate dataLancamento, dataVencimento;
    QString cliente, numDocto, tipoDocto, historico, situacao, numParcela, categoria, observacao, operador;
    Money valor;
};

int InserirCaixa(const QSqlDatabase &db, const LinhaCaixa &l)
{
    const int id = Sql::scalar(db, QStringLiteral("SELECT GEN_ID(CAIXA_IDCAIXA_GEN, 1) FROM RDB$DATABASE")).toInt();
    Sql::exec(db,
              QStringLiteral("INSERT INTO caixa (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, CLIENTEFORNECEDOR, NUMDOCTO, "
                             "TIPODOCTO, HISTORICO, VALORCREDITO, DATAHORALANCAMENTO, SITUACAO, TIPOLANCAMENTO, NUMPARCELA, "
                             "CATEGORIA, OBSERVACAO, OPERADOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'C', ?, ?, ?, ?)"),
              {id, l.dataLancamento, l.dataVencimento.isValid() ? QVariant(l.dataVencimento) : QVariant(QMetaType(QMetaType::QDate)),
               l.cliente.left(50), l.numDocto, l.tipoDocto.isEmpty() ? QStringLiteral("Dinheiro") : l.tipoDocto,
               l.historico.left(40), l.valor.toDouble(), QDateTime::currentDateTime(), l.situacao, l.numParcela,
               l.categoria, nulo(l.observacao.left(50)), nulo(l.operador)});
    return id;
}

QVariantMap linha(const QSqlDatabase &db, const QString &sql, const QVariantList &p)
{
    const auto r = Sql::records(db, sql, p);
    return r.isEmpty() ? QVariantMap() : r.first();
}

Resultado ReceberParcela(const QSqlDatabase &db, const Entrada &e, const QString &operador)
{
    Resultado r;
    const QVariantMap g = linha(db, QStringLiteral("SELECT g.IDPEDIDO, g.NUMERODOCTO, g.DATAVENCTO, g.LANCADOCAIXA, c.NOME "
                                                   "FROM PAGTOS g LEFT JOIN PEDIDOS p ON p.IDPEDIDO = g.IDPEDIDO "
                                                   "LEFT JOIN CADASTRO c ON c.IDCADASTRO = p.IDCADASTRO WHERE g.IDPAGTO = ?"),
                                {e.id});
    if (g.isEmpty())
        return r;
    const int idPedido = g.value(QStringLiteral("IDPEDIDO")).toInt();
    r.idPedido = idPedido;
    const Money valor = ValorDoRecebimento(e);
    // RECEBIDO first: it compares with the value paid before this receipt.
    const QString recebido = e.tipoBaixa == 2
                                 ? QStringLiteral("TRIM(CASE WHEN COALESCE(VALORTOTAL, 0) > COALESCE(VALORPAGO, 0) + ? + 0.00005 "
                                                  "THEN 'False' ELSE 'True' END)")
                                 : QStringLiteral("'True'");
    QVariantList p;
    if (e.tipoBaixa == 2)
        p << valor.toDouble();
    p << valor.toDouble() << e.forma << e.dataRecebimento << e.id;
    const int n = Sql::exec(db,
                            QStringLiteral("UPDATE PAGTOS SET RECEBIDO = ") + recebido
                                + QStringLiteral(", VALORTOTAL = CASE WHEN COALESCE(VALORTOTAL, 0) = 0 THEN "
                                                 "COALESCE(VALOR, 0) - COALESCE(VALORDESCONTO, 0) + COALESCE(VALORACRESCIMO, 0) "
                                                 "ELSE VALORTOTAL END, VALORPAGO = COALESCE(VALORPAGO, 0) + ?, "
                                                 "FORMAPAGAMENTO = ?, DATAPAGTO = ? "
                                                 "WHERE IDPAGTO = ? AND RECEBIDO IS DISTINCT FROM 'True'"),
                            p);
    if (n != 1) {
        r.situacao = Situacao::JaRecebido;
        return r;
    }
    r.situacao = Situacao::Recebido;
    r.lancado = valor;
    Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET VALORPAGO = COALESCE(VALORPAGO, 0) + ?, FORMAPAGAMENTO = ? WHERE IDPEDIDO = ?"),
              {valor.toDouble(), e.forma, idPedido});
    if (e.tornarNormal)
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET TIPOPEDIDO = 'NORMAL' WHERE IDPEDIDO = ?"), {idPedido});
    if (e.processando)
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Processando' WHERE IDPEDIDO = ? AND STATUS = 'Registrado'"),
                  {idPedido});
    // The order is received when no instalment is left open.
    r.pedidoRecebido = Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = 'True' WHERE IDPEDIDO = ? AND NOT EXISTS "
                                                    "(SELECT 1 FROM PAGTOS WHERE IDPEDIDO = ? AND RECEBIDO IS DISTINCT FROM 'True')"),
                                 {idPedido, idPedido}) == 1;
    if (r.pedidoRecebido && e.finalizar)
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET STATUS = 'Finalizado' WHERE IDPEDIDO = ? AND "
                                     "STATUS IS DISTINCT FROM 'Finalizado' AND STATUS IS DISTINCT FROM 'Cancelado'"),
                  {idPedido});
    if (e.lancarCaixa && valor.isPositive()) {
        r.relancamento = g.value(QStringLiteral("LANCADOCAIXA")).toString() == kTrue;
        LinhaCaixa l;
        l.dataLancamento = e.dataLancamento.isValid() ? e.dataLancamento : e.dataRecebimento;
        l.dataVencimento = g.value(QStringLiteral("DATAVENCTO")).toDate();
        l.cliente = g.value(QStringLiteral("NOME")).toString();
        l.numDocto = QString::number(e.id);
        l.tipoDocto = e.forma;
        l.historico = HistoricoPedido(idPedido, false);
        l.situacao = e.situacaoCaixa;
        l.numParcela = g.value(QStringLiteral("NUMERODOCTO")).toString();
        l.categoria = CategoriaPedido(false);
        l.observacao = e.observacao;
        l.operador = operador;
        l.valor = valor;
        InserirCaixa(db, l);
        Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET LANCADOCAIXA = 'True' WHERE IDPAGTO = ?"), {e.id});
        r.caixa = true;
    }
    return r;
}

Resultado ReceberPedido(const QSqlDatabase &db, const Entrada &e, const QString &operador)
{
    Resultado r;
    r.idPedido = e.id;
    const bool avulso = e.modo == ModoAvulso || e.modo == ModoAvulsoNumero;
    const QVariantMap o = linha(db, QStringLiteral("SELECT p.*, c.NOME FROM PEDIDOS p LEFT JOIN CADASTRO c "
                                                   "ON c.IDCADASTRO = p.IDCADASTRO WHERE p.IDPEDIDO = ?"),
                                {e.id});
    if (o.isEmpty())
        return r;
    const Money valor = ValorDoRecebimento(e);
    const double v = valor.toDouble();
    int n = 0;
    if (e.modo == ModoAvulso) {
        n = Sql::exec(db,
                      QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = TRIM(CASE WHEN COALESCE(VALORPAGO, 0) + ? >= COALESCE(VALORTOTAL, 0) - 0.00005 "
                                     "THEN 'True' ELSE 'False' END), VALORPAGO = COALESCE(VALORPAGO, 0) + ?, FORMAPAGAMENTO = ?, "
                                     "PARCELASPAGAS = COALESCE(PARCELASPAGAS, 0) + 1, DATAPAGTO = COALESCE(DATAPAGTO, ?), "
                                     "STATUS = CASE WHEN STATUS IN ('Finalizado', 'Cancelado') THEN STATUS ELSE 'Finalizado' END "
                                     "WHERE IDPEDIDO = ? AND RECEBIDO IS DISTINCT FROM 'True'"),
                      {v, v, e.forma, e.dataRecebimento, e.id});
    } else {
        // By number: only an order with nothing paid yet (checked when it was found).
        const QString recebido = e.modo == ModoAvulsoNumero
                                     ? QStringLiteral("TRIM(CASE WHEN COALESCE(VALORPAGO, 0) + ? >= COALESCE(VALORTOTAL, 0) - 0.00005 "
                                                      "THEN 'True' ELSE 'False' END)")
                                     : QStringLiteral("'True'");
        QVariantList p;
        if (e.modo == ModoAvulsoNumero)
            p << v;
        p << v << e.dataRecebimento << e.forma << e.id;
        const bool finalizar = e.modo == ModoPedidoNumero && e.finalizar;
        n = Sql::exec(db,
                      QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = ") + recebido
                          + QStringLiteral(", VALORPAGO = COALESCE(VALORPAGO, 0) + ?, DATAPAGTO = ?, FORMAPAGAMENTO = ?")
                          + (finalizar ? QStringLiteral(", STATUS = 'Finalizado'") : QString())
                          + QStringLiteral(" WHERE IDPEDIDO = ? AND RECEBIDO IS DISTINCT FROM 'True' AND COALESCE(VALORPAGO, 0) = 0"),
                      p);
        if (n == 1 && e.modo == ModoPedidoNumero)
            Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET RECEBIDO = 'True', DATAPAGTO = ?, FORMAPAGAMENTO = ?, "
                                         "VALORPAGO = VALORTOTAL WHERE IDPEDIDO = ? AND RECEBIDO IS DISTINCT FROM 'True'"),
                      {e.dataRecebimento, e.forma, e.id});
    }
    if (n != 1) {
        r.situacao = Situacao::JaRecebido;
        return r;
    }
    r.situacao = Situacao::Recebido;
    r.lancado = valor;
    r.pedidoRecebido = Sql::scalar(db, QStringLiteral("SELECT RECEBIDO FROM PEDIDOS WHERE IDPEDIDO = ?"), {e.id}).toString() == kTrue;
    if (!e.lancarCaixa || !valor.isPositive())
        return r;

    r.relancamento = e.modo == ModoAvulso && o.value(QStringLiteral("LANCADOCAIXA")).toString() == kTrue;
    const int pagas = o.value(QStringLiteral("PARCELASPAGAS")).toInt();
    const int quant = o.value(QStringLiteral("QUANTPARCELAS")).toInt();
    LinhaCaixa l;
    l.dataLancamento = e.dataLancamento.isValid() ? e.dataLancamento : e.dataRecebimento;
    if (!l.dataLancamento.isValid())
        l.dataLancamento = o.value(QStringLiteral("DATAPAGTO")).toDate().isValid() ? o.value(QStringLiteral("DATAPAGTO")).toDate()
                                                                                  : QDate::currentDate();
    l.dataVencimento = (avulso ? o.value(QStringLiteral("DATAPEDIDO")) : o.value(QStringLiteral("DATACOBRANCA"))).toDate();
    l.cliente = (avulso ? o.value(QStringLiteral("DESTINATARIO")) : o.value(QStringLiteral("NOME"))).toString();
    l.numDocto = QString::number(e.id);
    l.tipoDocto = e.forma;
    l.historico = HistoricoPedido(e.id, avulso);
    l.situacao = e.situacaoCaixa;
    l.numParcela = e.modo == ModoAvulso ? NumeroParcela(pagas + 1, quant)
                                        : QString::number(pagas) + QLatin1Char('/') + QString::number(quant);
    l.categoria = CategoriaPedido(avulso);
    l.observacao = e.observacao;
    l.operador = operador;
    l.valor = valor;
    InserirCaixa(db, l);
    Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET LANCADOCAIXA = 'True' WHERE IDPEDIDO = ?"), {e.id});
    if (e.modo == ModoPedidoNumero)
        Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET LANCADOCAIXA = 'True' WHERE IDPEDIDO = ?"), {e.id});
    r.caixa = true;
    return r;
}

} // namespace

QString HistoricoPedido(int idPedido, bool avulso)
{
    return (avulso ? QStringLiteral("Recebimento de pedido avulso ") : QStringLiteral("Recebimento de pedido "))
           + QString::number(idPedido);
}

QString CategoriaPedido(bool avulso)
{
    return avulso ? QStringLiteral("Pedido avulso") : QStringLiteral("Pedidos");
}

Money ValorDoRecebimento(const Entrada &e)
{
    if (e.modo == ModoParcela)
        return e.tipoBaixa == 1 && e.pago > e.devido ? e.devido : e.pago;
    return e.pago < e.devido ? e.pago : e.devido;
}

void LancarParcela(const QSqlDatabase &db, int idPagto, const QString &operador)
{
    Sql::transacao(db, [&] {
        const QVariantMap g = linha(db, QStringLiteral("SELECT g.*, c.NOME FROM PAGTOS g LEFT JOIN PEDIDOS p ON p.IDPEDIDO = g.IDPEDIDO "
                                                       "LEFT JOIN CADASTRO c ON c.IDCADASTRO = p.IDCADASTRO WHERE g.IDPAGTO = ?"),
                                    {idPagto});
        if (g.isEmpty())
            return;
        const int idPedido = g.value(QStringLiteral("IDPEDIDO")).toInt();
        LinhaCaixa l;
        l.dataLancamento = g.value(QStringLiteral("DATAPAGTO")).toDate().isValid() ? g.value(QStringLiteral("DATAPAGTO")).toDate()
                                                                                   : QDate::currentDate();
        l.dataVencimento = g.value(QStringLiteral("DATAVENCTO")).toDate();
        l.cliente = g.value(QStringLiteral("NOME")).toString();
        l.numDocto = QString::number(idPagto);
        l.tipoDocto = g.value(QStringLiteral("FORMAPAGAMENTO")).toString();
        l.historico = HistoricoPedido(idPedido, false);
        l.situacao = QStringLiteral("Recebido");
        l.numParcela = g.value(QStringLiteral("NUMERODOCTO")).toString();
        l.categoria = CategoriaPedido(false);
        l.operador = operador;
        l.valor = dinheiro(g.value(QStringLiteral("VALORPAGO")));
        InserirCaixa(db, l);
        Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET LANCADOCAIXA = 'True' WHERE IDPAGTO = ?"), {idPagto});
    });
}

bool PerguntaCaixa(const QString &forma)
{
    static const QStringList formas{"Boleto", "Cartão de crédito", "Cartão de débito", "Débito bancário",
                                    "Depósito bancário", "Transferência", "PIX"};
    for (const QString &f : formas)
        if (f.compare(forma, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Resultado Receber(const QSqlDatabase &db, const Entrada &e, const QString &operador)
{
    return Sql::transacao(db, [&] {
        return e.modo == ModoParcela ? ReceberParcela(db, e, operador) : ReceberPedido(db, e, operador);
    });
}

bool EstornarParcela(TdmZUV &dm, int idPagto)
{
    if (!Permissoes::PodeEstornar(dm))
        return false;
    const QSqlDatabase db = dm.zcFirebird();
    const QVariantMap g = linha(db, QStringLiteral("SELECT g.*, c.NOME FROM PAGTOS g LEFT JOIN PEDIDOS p ON p.IDPEDIDO = g.IDPEDIDO "
                                                   "LEFT JOIN CADASTRO c ON c.IDCADASTRO = p.IDCADASTRO WHERE g.IDPAGTO = ?"),
                                {idPagto});
    if (g.value(QStringLiteral("RECEBIDO")).toString() != kTrue) {
        Prompt::error(QStringLiteral("A parcela não foi recebido!\rNão é possível estornar este registro"));
        return false;
    }
    if (!g.value(QStringLiteral("DATAPAGTO")).toDate().isValid()
        && Prompt::ask(Prompt::Kind::Error, QStringLiteral("Não existe a informação de Data de Pagamento!\rDeseja continuar?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return false;
    if (dinheiro(g.value(QStringLiteral("VALORTOTAL"))).isZero()
        && Prompt::ask(Prompt::Kind::Error,
                       QStringLiteral("Não existe a informação de Valor Total da parcela!\rDeseja prosseguir com o estorno?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return false;
    const int idPedido = g.value(QStringLiteral("IDPEDIDO")).toInt();
    const QString historico = HistoricoPedido(idPedido, false);
    const QVariantMap cx = linha(db, QStringLiteral("SELECT FIRST 1 IDCAIXA, NUMDOCTO, DATALANCAMENTO, VALORCREDITO FROM CAIXA "
                                                    "WHERE NUMDOCTO = ? AND HISTORICO = ? AND CATEGORIA = ? ORDER BY IDCAIXA DESC"),
                                 {QString::number(idPagto), historico, CategoriaPedido(false)});
    const QString r = QStringLiteral("\r");
    const QString texto =
        QStringLiteral("Esta opção irá estornar o recebimento da parcela:") + r + QStringLiteral("Cliente:  ")
        + g.value(QStringLiteral("NOME")).toString() + r + QStringLiteral("Pedido:  ") + QString::number(idPedido) + r
        + QStringLiteral("Parcela:  ") + g.value(QStringLiteral("NUMERODOCTO")).toString() + r + QStringLiteral("Data Pagto.:  ")
        + data(g.value(QStringLiteral("DATAPAGTO"))) + r + QStringLiteral("Valor da Parcela:  ")
        + dinheiro(g.value(QStringLiteral("VALORTOTAL"))).toCurrencyString() + r + QStringLiteral("Valor Pago:  ")
        + dinheiro(g.value(QStringLiteral("VALORPAGO"))).toCurrencyString() + r + r + QStringLiteral("Lançamento no CAIXA:") + r
        + QStringLiteral("Nº docto.:  ") + cx.value(QStringLiteral("NUMDOCTO")).toString() + r
        + QStringLiteral("Data lançamento:  ") + data(cx.value(QStringLiteral("DATALANCAMENTO"))) + r + QStringLiteral("Valor:  ")
        + dinheiro(cx.value(QStringLiteral("VALORCREDITO"))).toCurrencyString() + r + r
        + QStringLiteral("Confirma o cancelamento?");
    if (!Prompt::question(texto))
        return false;

    const int idCaixa = cx.value(QStringLiteral("IDCAIXA")).toInt();
    struct Feito { bool ok = false; bool caixa = false; Money valor; };
    const Feito f = Sql::transacao(db, [&] {
        Feito f;
        const QVariantMap atual = linha(db, QStringLiteral("SELECT RECEBIDO, VALORPAGO FROM PAGTOS WHERE IDPAGTO = ?"), {idPagto});
        if (atual.value(QStringLiteral("RECEBIDO")).toString() != kTrue)
            return f;
        // Exactly the payment whose cash row goes; without a row, all that was paid.
        f.valor = dinheiro(atual.value(QStringLiteral("VALORPAGO")));
        if (idCaixa) {
            const QVariant credito = Sql::scalar(db, QStringLiteral("SELECT VALORCREDITO FROM CAIXA WHERE IDCAIXA = ?"), {idCaixa});
            if (credito.isValid()
                && Sql::exec(db, QStringLiteral("DELETE FROM CAIXA WHERE IDCAIXA = ?"), {idCaixa}) == 1) {
                f.caixa = true;
                f.valor = dinheiro(credito);
            }
        }
        if (Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET RECEBIDO = 'False', VALORPAGO = MAXVALUE(COALESCE(VALORPAGO, 0) - ?, 0) "
                                         "WHERE IDPAGTO = ? AND RECEBIDO = 'True'"),
                      {f.valor.toDouble(), idPagto}) != 1)
            return Feito{};
        Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET FORMAPAGAMENTO = NULL, DATAPAGTO = NULL, VALORPAGO = 0, VALORDESCONTO = 0, "
                                     "VALORACRESCIMO = 0, VALORTOTAL = VALOR WHERE IDPAGTO = ? AND COALESCE(VALORPAGO, 0) < 0.005"),
                  {idPagto});
        Sql::exec(db, QStringLiteral("UPDATE PAGTOS SET LANCADOCAIXA = 'False' WHERE IDPAGTO = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM CAIXA WHERE NUMDOCTO = ? AND HISTORICO = ? AND CATEGORIA = ?)"),
                  {idPagto, QString::number(idPagto), historico, CategoriaPedido(false)});
        Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET RECEBIDO = 'False', VALORPAGO = MAXVALUE(COALESCE(VALORPAGO, 0) - ?, 0), "
                                     "STATUS = CASE WHEN STATUS = 'Finalizado' THEN 'Processando' ELSE STATUS END "
                                     "WHERE IDPEDIDO = ?"),
                  {f.valor.toDouble(), idPedido});
        f.ok = true;
        return f;
    });
    if (!f.ok) {
        Prompt::warning(QStringLiteral("A parcela não foi recebido!\rNão é possível estornar este registro"));
        return false;
    }
    if (!f.caixa)
        Prompt::warning(QStringLiteral("Lançamento não encontrado no caixa!\rVerifique e apague o lançamento manualmente."));
    const QString autor = SessaoAtual().UserName;
    dm.LancarLog(autor, QStringLiteral("estorno"), g.value(QStringLiteral("NOME")).toString().left(20), QStringLiteral("Pedido"),
                 idPagto);
    if (f.caixa)
        dm.LancarLog(autor, QStringLiteral("estorno"),
                     QStringLiteral("Doc:") + QString::number(idPagto) + QStringLiteral(" - ") + f.valor.toString(),
                     QStringLiteral("caixa"), idCaixa);
    Avisar(QStringLiteral("Recebimento estornado com sucesso!\r")
           + (f.caixa ? QStringLiteral("Valor EXCLUÍDO do caixa!") : QStringLiteral("Valor NÃO excluído do caixa!")));
    return true;
}

bool EstornarAvulso(TdmZUV &dm, int idPedido)
{
    if (!Permissoes::PodeEstornar(dm))
        return false;
    const QSqlDatabase db = dm.zcFirebird();
    const QVariantMap o = linha(db, QStringLiteral("SELECT * FROM PEDIDOS WHERE IDPEDIDO = ?"), {idPedido});
    if (o.value(QStringLiteral("RECEBIDO")).toString() != kTrue) {
        Prompt::error(QStringLiteral("O pedido não foi recebido!\rNão é possível estornar este registro"));
        return false;
    }
    if (!o.value(QStringLiteral("DATAPAGTO")).toDate().isValid()
        && Prompt::ask(Prompt::Kind::Error, QStringLiteral("Não existe a informação de data de pagamento!\rDeseja continuar?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return false;
    const QString historico = HistoricoPedido(idPedido, true);
    const QVariantList chave{QString::number(idPedido), historico, CategoriaPedido(true)};
    const QVariantMap cx = linha(db, QStringLiteral("SELECT FIRST 1 NUMDOCTO, DATALANCAMENTO, VALORCREDITO FROM CAIXA "
                                                    "WHERE NUMDOCTO = ? AND HISTORICO = ? AND CATEGORIA = ? ORDER BY IDCAIXA"),
                                 chave);
    const QString r = QStringLiteral("\r");
    const QString texto =
        QStringLiteral("Esta opção irá estornar o recebimento do pedido:") + r + QStringLiteral("Cliente:  ")
        + o.value(QStringLiteral("DESTINATARIO")).toString() + r + QStringLiteral("Pedido:  ") + QString::number(idPedido) + r
        + QStringLiteral("Data Pagto.:  ") + data(o.value(QStringLiteral("DATAPAGTO"))) + r + QStringLiteral("Valor do pedido:  ")
        + dinheiro(o.value(QStringLiteral("VALORTOTAL"))).toCurrencyString() + r + QStringLiteral("Valor pago:  ")
        + dinheiro(o.value(QStringLiteral("VALORPAGO"))).toCurrencyString() + r + r + QStringLiteral("Lançamento no CAIXA:") + r
        + QStringLiteral("Nº docto.:  ") + cx.value(QStringLiteral("NUMDOCTO")).toString() + r
        + QStringLiteral("Data lançamento:  ") + data(cx.value(QStringLiteral("DATALANCAMENTO"))) + r + QStringLiteral("Valor:  ")
        + dinheiro(cx.value(QStringLiteral("VALORCREDITO"))).toCurrencyString() + r + r
        + QStringLiteral("Confirma o cancelamento?");
    if (!Prompt::question(texto))
        return false;
    struct Feito { bool ok = false; int linhas = 0; };
    const Feito f = Sql::transacao(db, [&] {
        Feito f;
        if (Sql::exec(db, QStringLiteral("UPDATE PEDIDOS SET FORMAPAGAMENTO = NULL, DATAPAGTO = NULL, VALORPAGO = 0, SALDO = 0, "
                                         "PARCELASPAGAS = 0, RECEBIDO = 'False', LANCADOCAIXA = 'False' "
                                         "WHERE IDPEDIDO = ? AND RECEBIDO = 'True'"),
                      {idPedido}) != 1)
            return f;
        f.linhas = Sql::exec(db, QStringLiteral("DELETE FROM CAIXA WHERE NUMDOCTO = ? AND HISTORICO = ? AND CATEGORIA = ?"), chave);
        f.ok = true;
        return f;
    });
    if (!f.ok) {
        Prompt::error(QStringLiteral("O pedido não foi recebido!\rNão é possível estornar este registro"));
        return false;
    }
    const QString autor = SessaoAtual().UserName;
    if (f.linhas > 0)
        dm.LancarLog(autor, QStringLiteral("estorno"), QStringLiteral("Docto: ") + QString::number(idPedido), QStringLiteral("Caixa"),
                     idPedido);
    else
        Prompt::warning(QStringLiteral("Lançamento não encontrado no caixa!\rVerifique e apague o lançamento manualmente."));
    dm.LancarLog(autor, QStringLiteral("estorno"), o.value(QStringLiteral("DESTINATARIO")).toString().left(20),
                 QStringLiteral("Avulso"), idPedido);
    Avisar(QStringLiteral("Recebimento estornado (financeiro e caixa) com sucesso!"));
    return true;
}

std::optional<QVariantMap> LocalizarPedidoNumeroReceber(TdmZUV &dm, const QString &numero)
{
    bool ok = false;
    const qlonglong id = numero.trimmed().toLongLong(&ok);
    QVariantMap o;
    if (ok && id > 0 && id <= std::numeric_limits<int>::max())
        o = linha(dm.zcFirebird(),
                  QStringLiteral("SELECT p.*, c.NOME, c.CPF_CNPJ AS CPF_CLI FROM pedidos p LEFT JOIN cadastro c "
                                 "ON (p.IDCADASTRO = c.IDCADASTRO) WHERE p.IDPEDIDO = ?"),
                  {int(id)});
    if (o.isEmpty()) {
        Prompt::warning(QStringLiteral("Pedido não encontrado!"));
        return std::nullopt;
    }
    if (o.value(QStringLiteral("RECEBIDO")).toString() == kTrue) {
        Prompt::warning(QStringLiteral("Pedido já marcado como RECEBIDO!"));
        return std::nullopt;
    }
    const Money pago = dinheiro(o.value(QStringLiteral("VALORPAGO")));
    if (pago.isPositive()) {
        Prompt::warning(QStringLiteral("Este pedido já possui valores recebidos:\r") + pago.toCurrencyString()
                        + QStringLiteral("\r\rNÃO é possível efetuar o recebimento através da busca automática pelo número.")
                        + QStringLiteral("\r\rAcesse a TELA DE CADASTRO do pedido para efetuar o recebimento."));
        return std::nullopt;
    }
    const QVariant total = o.value(QStringLiteral("VALORTOTAL"));
    if (total.isNull()) {
        Prompt::error(QStringLiteral("O Valor Total do pedido ") + QString::number(id) + QStringLiteral(" está NULO!")
                      + QStringLiteral("\r") + QStringLiteral("Acesse a tela de cadastro do pedido e corrija os valores."));
        return std::nullopt;
    }
    if (dinheiro(total).isZero()
        && Prompt::ask(Prompt::Kind::Error,
                       QStringLiteral("Valor Total do pedido INVÁLIDO ou ZERADO:\r") + dinheiro(total).toCurrencyString()
                           + QStringLiteral("\r") + QStringLiteral("Deseja continuar?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return std::nullopt;
    if (o.value(QStringLiteral("STATUS")).toString() == QLatin1String("Cancelado")) {
        Prompt::warning(QStringLiteral("Não é possível receber um pedido CANCELADO!"));
        return std::nullopt;
    }
    if (o.value(QStringLiteral("QUANTPARCELAS")).toInt() > 1
        && Prompt::ask(Prompt::Kind::Warning,
                       QStringLiteral("O Recebimento Automático irá receber o VALOR TOTAL do pedido!\r\rEm caso de PARCELAMENTOS "
                                      "ou VALORES DIFERENCIADOS, o recebimento deve ser feito diretamente na TELA DE CADASTRO "
                                      "do pedido.\r\rDeseja continuar com este recebimento?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return std::nullopt;
    return o;
}

Verificacao VerificarParcela(TdmZUV &dm)
{
    Verificacao v;
    DataSet *g = dm.tbPagto;
    DataSet *p = dm.tbPedido;
    if (!g->active() || g->isEmpty())
        return v;
    if (g->isEditing())
        g->post();
    const auto texto = [](DataSet *ds, const char *c) { return ds->fieldByName(QLatin1String(c))->asString(); };
    if (texto(p, "STATUS") == QLatin1String("Cancelado")
        && (Prompt::ask(Prompt::Kind::Warning, QStringLiteral("O pedido está marcado como CANCELADO!\rConfirma o recebimento?"),
                        Prompt::Yes | Prompt::No) != Prompt::Yes
            || !Permissoes::PodeEstornar(dm)))
        return v;
    if (texto(g, "RECEBIDO") == kTrue) {
        Prompt::warning(QStringLiteral("Parcela já marcada como RECEBIDA."));
        return v;
    }
    const int idPagto = g->fieldByName(QStringLiteral("IDPAGTO"))->asInteger();
    const QDate venc = g->fieldByName(QStringLiteral("DATAVENCTO"))->asDate();
    const auto linhas = Sql::records(dm.zcFirebird(),
                                     QStringLiteral("SELECT IDPAGTO, DATAVENCTO, DATAPAGTO, NUMERODOCTO, RECEBIDO FROM PAGTOS "
                                                    "WHERE IDPEDIDO = ? ORDER BY DATAVENCTO, PARCELA, IDPAGTO"),
                                     {p->fieldByName(QStringLiteral("IDPEDIDO"))->value()});
    QString anterior;
    int recebidas = 0;
    bool parou = false;
    for (const QVariantMap &l : linhas) {
        if (l.value(QStringLiteral("RECEBIDO")).toString() == kTrue)
            ++recebidas;
        if (parou || l.value(QStringLiteral("IDPAGTO")).toInt() == idPagto)
            parou = true;
        else if (!l.value(QStringLiteral("DATAPAGTO")).toDate().isValid() && l.value(QStringLiteral("DATAVENCTO")).toDate() != venc) {
            anterior = l.value(QStringLiteral("NUMERODOCTO")).toString();
            parou = true;
        } else if (l.value(QStringLiteral("DATAVENCTO")).toDate() >= venc) {
            parou = true;
        }
    }
    if (!anterior.isEmpty()
        && Prompt::ask(Prompt::Kind::Warning,
                       QStringLiteral("Existe parcela anterior NÃO RECEBIDA:\rParcela Nº ") + anterior
                           + QStringLiteral("\r\rConfirma recebimento da Parcela Nº ") + texto(g, "NUMERODOCTO") + QStringLiteral("?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return v;
    v.ultimaParcela = recebidas == linhas.size() - 1;
    if (texto(p, "TIPOPEDIDO") == QStringLiteral("ORÇAMENTO")) {
        Avisar(QStringLiteral("O tipo de pedido será alterado para NORMAL<br/>pois não é possível receber um pedido do tipo ORÇAMENTO."));
        v.tornarNormal = true;
    }
    Money total = Money::fromDouble(g->fieldByName(QStringLiteral("VALORTOTAL"))->asFloat());
    if (total.isZero())
        total = Money::fromDouble(g->fieldByName(QStringLiteral("VALOR"))->asFloat())
                - Money::fromDouble(g->fieldByName(QStringLiteral("VALORDESCONTO"))->asFloat())
                + Money::fromDouble(g->fieldByName(QStringLiteral("VALORACRESCIMO"))->asFloat());
    if (total.isZero()) {
        Prompt::warning(QStringLiteral("O valor da parcela está ZERADO!\rCorrija o valor."));
        return v;
    }
    // A blocked customer stays blocked: the receipt alone is allowed.
    if (dm.tbCadastro->active() && !dm.tbCadastro->isEmpty() && texto(dm.tbCadastro, "SITUACAO") == QLatin1String("Bloqueado")
        && !Prompt::question(QStringLiteral("O cliente está bloqueado!\rDeseja desbloqueá-lo para recebimento do pedido?"))) {
        Prompt::information(QStringLiteral("Recebimento cancelado!"));
        return v;
    }
    v.ok = true;
    return v;
}

QString TextoAtraso(const QDate &vencimento, const QDate &recebimento)
{
    const qint64 n = vencimento.isValid() && recebimento > vencimento ? vencimento.daysTo(recebimento) : 0;
    if (n == 1)
        return QStringLiteral("1 dia de atraso");
    if (n >= 2)
        return QString::number(n) + QStringLiteral(" dias de atraso");
    return QStringLiteral("-");
}

} // namespace Recebimento

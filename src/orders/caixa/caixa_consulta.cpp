// The cash book's listing statement, its totals and the cash balance.
#include "orders/caixa/caixa_regras.h"

#include "core/data/livrocaixa.h"
#include "ground/sql.h"
#include "ground/valordigitado.h"
#include "platform/dataset/dataset.h"

namespace {

// Situation filters that are not a plain situation value.
QString CondicaoSituacao(const QString &situacao, QList<QPair<QString, QVariant>> &params)
{
    // The four grouped names become fixed text with nothing bound, so `params` grows only on the
    // last path. Despesas and Receitas filter by kind, not by situation.
    if (situacao == QLatin1String("Efetivados"))
        return QStringLiteral("(SITUACAO = 'Recebido' OR SITUACAO = 'Pago')");
    if (situacao == QLatin1String("A Efetivar"))
        return QStringLiteral("(SITUACAO = 'A Receber' OR SITUACAO = 'A Pagar')");
    if (situacao == QLatin1String("Despesas"))
        return QStringLiteral("(TIPOLANCAMENTO = 'D')");
    if (situacao == QLatin1String("Receitas"))
        return QStringLiteral("(TIPOLANCAMENTO = 'C')");
    if (situacao.isEmpty() || situacao == QLatin1String("Todos"))
        return QString();
    // Any other name is bound, never spliced into the text. For example, "Pago" gives SITUACAO =
    // :SITUACAO with SITUACAO bound to "Pago", and an unknown name matches only rows holding
    // exactly that text.
    params.append({QStringLiteral("SITUACAO"), situacao});
    return QStringLiteral("SITUACAO = :SITUACAO");
}

} // namespace

// `fora` is set false on entry, so afterwards it reports only on this one value.
Money ValorCaixa(const QVariant &valor, bool *fora)
{
    if (fora)
        *fora = false;
    // A null column, meaning no amount on that side, counts as zero and is not out of range.
    if (valor.isNull())
        return Money();
    const double d = valor.toDouble();
    const double limite = RegraNumero::Moeda().limite.toDouble();
    // The negated range test also catches NaN, because every comparison with NaN is false. With a
    // limit L, a stored L+1 or NaN gives zero and sets `fora`, while exactly -L or L passes.
    if (!(d >= -limite && d <= limite)) {   // NaN too
        if (fora)
            *fora = true;
        return Money();
    }
    return Money::fromDouble(d);
}

namespace {

// Every column of CAIXA, as "SELECT *" reads them.
const QString kColunasCaixa = QStringLiteral(
    "IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, DATAHORALANCAMENTO, CLIENTEFORNECEDOR, NUMPARCELA, NUMDOCTO, TIPODOCTO, "
    "CATEGORIA, HISTORICO, TIPOLANCAMENTO, VALORCREDITO, VALORDEBITO, SITUACAO, OBSERVACAO, ESTORNADO, OPERADOR, "
    "NOMEBANCO, IDPEDIDO, IDPAGTO");

// The listing's condition, its values and its order.
struct PartesCaixa
{
    QStringList condicoes;
    QList<QPair<QString, QVariant>> params;
    QString ordem;
};

// Builds the conditions, bound values and order shared by MontarConsultaCaixa and ListagemCaixa,
// so the plain statement and the on-demand listing select and order the same rows.
PartesCaixa PartesDaListagem(const FiltroCaixa &pedido, const QDate &hoje)
{
    // Works on a copy, so somenteHoje can override the shortcut and dates without touching the
    // caller's filter.
    FiltroCaixa filtro = pedido;
    if (filtro.somenteHoje) {
        // Clearing the shortcut sends it to the BETWEEN branch below. A user kept to the day
        // therefore gets the date column BETWEEN today AND today, ordered by the date column
        // rather than by the key.
        filtro.atalho.clear();
        filtro.inicio = filtro.fim = hoje;
    }
    // Only these two names ever reach the text as the date column.
    const QString coluna = filtro.porVencimento ? QStringLiteral("DATAVENCIMENTO") : QStringLiteral("DATALANCAMENTO");
    // With porVencimento and not ascendente, the order becomes "DATAVENCIMENTO DESC, VALORDEBITO,
    // VALORCREDITO": the amounts break ties among rows of the same date.
    const QString direcao = filtro.ascendente ? QStringLiteral("ASC") : QStringLiteral("DESC");

    PartesCaixa c;
    QStringList &condicoes = c.condicoes;
    const QString &a = filtro.atalho;
    const bool todos = a == QLatin1String("TODOS");
    const bool dia = a == QLatin1String("Dia Atual");
    if (dia) {
        condicoes << coluna + QStringLiteral(" = :INICIO");
        c.params.append({QStringLiteral("INICIO"), filtro.inicio});
    } else if (a == QStringLiteral("Próximos")) {
        condicoes << coluna + QStringLiteral(" > :INICIO");
        c.params.append({QStringLiteral("INICIO"), filtro.inicio});
    } else if (a == QLatin1String("Anteriores")) {
        condicoes << coluna + QStringLiteral(" < :FIM");
        c.params.append({QStringLiteral("FIM"), filtro.fim});
    } else if (!todos) {
        condicoes << coluna + QStringLiteral(" BETWEEN :INICIO AND :FIM");
        c.params.append({QStringLiteral("INICIO"), filtro.inicio});
        c.params.append({QStringLiteral("FIM"), filtro.fim});
    }
    // c.params is passed so that a plain situation adds its value next to the dates' values.
    const QString situacao = CondicaoSituacao(filtro.situacao, c.params);
    if (!situacao.isEmpty())
        condicoes << situacao;
    // An empty value or the "all" marker means no condition. The same holds for payment form and
    // operator below.
    if (!filtro.categoria.isEmpty() && filtro.categoria != TodasCategorias) {
        condicoes << QStringLiteral("CATEGORIA = :CATEGORIA");
        c.params.append({QStringLiteral("CATEGORIA"), filtro.categoria});
    }
    if (!filtro.formaPagamento.isEmpty() && filtro.formaPagamento != TodasFormas) {
        condicoes << QStringLiteral("TIPODOCTO = :TIPODOCTO");
        c.params.append({QStringLiteral("TIPODOCTO"), filtro.formaPagamento});
    }
    if (!filtro.operador.isEmpty() && filtro.operador != TodosOperadores) {
        condicoes << QStringLiteral("OPERADOR = :OPERADOR");
        c.params.append({QStringLiteral("OPERADOR"), filtro.operador});
    }
    // The day's cash in the order it was entered, whatever the direction says.
    c.ordem = dia ? QStringLiteral("IDCAIXA")
                  : coluna + QLatin1Char(' ') + direcao + QStringLiteral(", VALORDEBITO, VALORCREDITO");
    return c;
}

// The totals of the listing, in this order (TotaisCaixa); null when it is empty.
QStringList SomasDaListagem()
{
    // Three sums, in the positions TotaisDaListagem reads: 0 credit, 1 debit, 2 the number of rows
    // whose credit or debit meets the ForaDoLimite test.
    return {QStringLiteral("SUM(%1)").arg(LivroCaixa::EmDecimos(QStringLiteral("VALORCREDITO"))),
            QStringLiteral("SUM(%1)").arg(LivroCaixa::EmDecimos(QStringLiteral("VALORDEBITO"))),
            QStringLiteral("SUM(CASE WHEN %1 OR %2 THEN 1 ELSE 0 END)")
                .arg(LivroCaixa::ForaDoLimite(QStringLiteral("VALORCREDITO")),
                     LivroCaixa::ForaDoLimite(QStringLiteral("VALORDEBITO")))};
}

} // namespace

ConsultaSql MontarConsultaCaixa(const FiltroCaixa &filtro, const QDate &hoje)
{
    const PartesCaixa p = PartesDaListagem(filtro, hoje);
    ConsultaSql c;
    c.params = p.params;
    c.sql = QStringLiteral("SELECT * FROM CAIXA");
    if (!p.condicoes.isEmpty())
        c.sql += QStringLiteral(" WHERE ") + p.condicoes.join(QStringLiteral(" AND "));
    c.sql += QStringLiteral(" ORDER BY ") + p.ordem;
    return c;
}

// Same parts as MontarConsultaCaixa, but the columns are listed by name, `where` may stay empty,
// and the rows are keyed by IDCAIXA.
OnDemandQuery ListagemCaixa(const FiltroCaixa &filtro, const QDate &hoje)
{
    const PartesCaixa p = PartesDaListagem(filtro, hoje);
    OnDemandQuery q;
    q.columns = kColunasCaixa;
    q.from = QStringLiteral("CAIXA");
    q.where = p.condicoes.join(QStringLiteral(" AND "));
    q.orderBy = p.ordem;
    q.key = QStringLiteral("IDCAIXA");
    // The ordered pairs become a map by name. PartesDaListagem appends each name at most once, so
    // no value is overwritten.
    for (const auto &[nome, valor] : p.params)
        q.params.insert(nome, valor);
    q.totals = SomasDaListagem();
    // Sorted by the date and the amounts, which no index gives: the sort that
    // orders the keys counts and sums them too.
    q.countWithKeys = true;
    return q;
}

// A missing or null sum reads as 0. The second query runs only when position 2 counts at least one
// out-of-range row.
TotaisCaixa TotaisDaListagem(const QSqlDatabase &db, const OnDemandQuery &listagem, const QVariantList &somas)
{
    const QVariantList &lidas = somas;
    TotaisCaixa t;
    t.credito = Money::fromRaw(lidas.value(0).toLongLong());
    t.debito = Money::fromRaw(lidas.value(1).toLongLong());
    if (lidas.value(2).toLongLong() > 0) {
        // The listing's own query, cut down to the key column and narrowed to the rows failing the
        // limit. It keeps the listing's order and bound values.
        OnDemandQuery q = listagem;
        q.columns = QStringLiteral("IDCAIXA");
        const QString fora = QStringLiteral("(%1 OR %2)").arg(LivroCaixa::ForaDoLimite(QStringLiteral("VALORCREDITO")),
                                                             LivroCaixa::ForaDoLimite(QStringLiteral("VALORDEBITO")));
        // The listing's condition is parenthesized so the added AND cannot attach to an OR inside
        // it. With no condition, the out-of-range test stands alone.
        q.where = q.where.isEmpty() ? fora : QStringLiteral("(%1) AND %2").arg(q.where, fora);
        QVariantList valores;
        const QString sql = q.statement(valores);
        for (const QVariantList &l : Sql::rows(db, sql, valores))
            t.foraDoLimite << l.value(0).toInt();
    }
    return t;
}

ConsultaSql ConsultaCaixaVazia(const QSqlDatabase &db)
{
    // COALESCE makes an empty table give 0, so the selection becomes IDCAIXA > 0, and rows keyed
    // later still match it.
    const QVariant ultimo = Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(IDCAIXA), 0) FROM CAIXA"));
    ConsultaSql c;
    c.sql = QStringLiteral("SELECT * FROM CAIXA WHERE IDCAIXA > :ULTIMO ORDER BY IDCAIXA");
    c.params.append({QStringLiteral("ULTIMO"), ultimo.toInt()});
    return c;
}

TotaisCaixa SomarCaixa(const DataSet &caixa)
{
    TotaisCaixa t;
    // A closed data set gives zero totals and no out-of-range keys.
    if (!caixa.active())
        return t;
    if (caixa.onDemand()) {
        // The count is read first because the on-demand listing's sums are read with it, and
        // total(i) returns them.
        caixa.countRows();
        QVariantList somas;
        for (int i = 0; i < 3; ++i)
            somas << caixa.total(i);
        return TotaisDaListagem(caixa.database(), caixa.onDemandQuery(), somas);
    }
    const Field *credito = caixa.findField(QStringLiteral("VALORCREDITO"));
    const Field *debito = caixa.findField(QStringLiteral("VALORDEBITO"));
    const Field *chave = caixa.findField(QStringLiteral("IDCAIXA"));
    // Each row goes through ValorCaixa, so an out-of-range or NaN amount adds nothing. Its key is
    // listed once even when both sides are out. A missing column is skipped, and without IDCAIXA
    // such rows are left out of the sums but not listed.
    for (int row = 0; row < caixa.recordCount(); ++row) {
        bool foraC = false, foraD = false;
        if (credito)
            t.credito += ValorCaixa(caixa.valueAt(row, credito->index()), &foraC);
        if (debito)
            t.debito += ValorCaixa(caixa.valueAt(row, debito->index()), &foraD);
        if ((foraC || foraD) && chave)
            t.foraDoLimite << caixa.valueAt(row, chave->index()).toInt();
    }
    return t;
}

Money SaldoAtualCaixa(const QSqlDatabase &db, const QDate &hoje)
{
    return LivroCaixa::Saldo(db, hoje);
}

QStringList OperadoresCaixa(const QSqlDatabase &db)
{
    // The all-operators marker comes first. The login names follow in whatever order the query
    // returns them, since it has no ORDER BY.
    QStringList nomes{TodosOperadores};
    for (const QVariantList &l : Sql::rows(db, QStringLiteral("SELECT LOGINNAME FROM USERS")))
        nomes << l.value(0).toString();
    return nomes;
}

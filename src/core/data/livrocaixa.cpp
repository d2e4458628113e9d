/*
 * Writes, finds and removes rows of the CAIXA cash book, and reads the kept cash balance from
 * CAIXASALDO. Lancar checks both amounts against MaiorValor, draws a key and inserts the row
 * inside Sql::transacao. On the way in, empty texts, invalid dates and ids of zero or less become
 * typed NULLs, and texts are cut to TamanhoColuna. The searches pair rows that carry IDPEDIDO or
 * IDPAGTO with older rows matched through kAntiga by document number, history and category; all of
 * them go through linhas, which returns the rows newest first. Saldo sums CAIXASALDO and calls
 * CompactarSaldo once the kept rows outgrow the days by kFolgaSaldo.
 */
#include "core/data/livrocaixa.h"
#include "ground/sql.h"
#include "ground/valordigitado.h"
#include "ground/zuverror.h"

#include <QHash>

namespace LivroCaixa {

namespace {

// Empty text becomes a typed NULL unless vazioNulo is false, which is how the customer column gets
// an empty string. Other text is cut to the column's size, and a column missing from the size
// table is never cut.
QVariant texto(const QString &s, const char *coluna, bool vazioNulo = true)
{
    if (s.isEmpty() && vazioNulo)
        return QVariant(QMetaType(QMetaType::QString));
    return s.left(TamanhoColuna(QLatin1String(coluna)));
}

QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// An id of zero or less is written as NULL; DoPedidoInteiro's IDPAGTO IS NULL test depends on this
// for order-level receipts.
QVariant chave(int id)
{
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

// semCredito or semDebito leaves the column NULL rather than 0.
QVariant valor(Money m, bool vazio)
{
    return vazio ? QVariant(QMetaType(QMetaType::Double)) : QVariant(m.toDouble());
}

// The order here must match the indexes 0 to 4 read by lerLinha.
const QString kColunas = QStringLiteral("IDCAIXA, NUMDOCTO, DATALANCAMENTO, VALORCREDITO, VALORDEBITO");

// QVariantList::value answers a default for a missing index, so a short row gives zeros and empty
// values instead of failing.
Linha lerLinha(const QVariantList &r)
{
    Linha l;
    l.idCaixa = r.value(0).toInt();
    l.numDocto = r.value(1).toString();
    l.dataLancamento = r.value(2).toDate();
    l.credito = Money::fromDouble(r.value(3).toDouble());
    l.debito = Money::fromDouble(r.value(4).toDouble());
    return l;
}

// `where` is spliced into the SQL text; the callers here pass fixed conditions whose values go in
// as ? parameters. IDCAIXA DESC is what gives Busca its newest-first order.
QList<Linha> linhas(const QSqlDatabase &db, const QString &where, const QVariantList &p)
{
    QList<Linha> out;
    for (const QVariantList &r : Sql::rows(db, QStringLiteral("SELECT %1 FROM CAIXA WHERE %2 ORDER BY IDCAIXA DESC").arg(kColunas, where), p))
        out << lerLinha(r);
    return out;
}

// The answer is Nenhuma or Encontrada, never Ambigua.
Busca achado(QList<Linha> l)
{
    Busca b;
    b.linhas = std::move(l);
    b.situacao = b.linhas.isEmpty() ? Busca::Nenhuma : Busca::Encontrada;
    return b;
}

// Rows written before the payment columns existed carry neither id.
const QString kAntiga = QStringLiteral("IDPEDIDO IS NULL AND IDPAGTO IS NULL AND ");

} // namespace

// For example, (57, true) gives "Recebimento de pedido avulso 57".
QString HistoricoRecebimento(int idPedido, bool avulso)
{
    return (avulso ? QStringLiteral("Recebimento de pedido avulso ") : QStringLiteral("Recebimento de pedido "))
           + QString::number(idPedido);
}

QString CategoriaRecebimento(bool avulso)
{
    return avulso ? QStringLiteral("Pedido avulso") : QStringLiteral("Pedidos");
}

int TamanhoColuna(const QString &coluna)
{
    static const QHash<QString, int> tamanhos{
        {QStringLiteral("CLIENTEFORNECEDOR"), 50}, {QStringLiteral("NUMPARCELA"), 15}, {QStringLiteral("NUMDOCTO"), 15},
        {QStringLiteral("TIPODOCTO"), 20},          {QStringLiteral("CATEGORIA"), 20},  {QStringLiteral("HISTORICO"), 40},
        {QStringLiteral("TIPOLANCAMENTO"), 4},      {QStringLiteral("SITUACAO"), 10},   {QStringLiteral("OBSERVACAO"), 50},
        {QStringLiteral("ESTORNADO"), 5},           {QStringLiteral("OPERADOR"), 20},   {QStringLiteral("NOMEBANCO"), 30},
    };
    // Names are uppercased before the lookup; the fallback INT_MAX means no cut.
    return tamanhos.value(coluna.toUpper(), 0x7fffffff);
}

Money MaiorValor()
{
    return RegraNumero::Moeda().limite;
}

int Lancar(const QSqlDatabase &db, const Lancamento &l)
{
    // Both amounts are checked, even one flagged to be left empty, and the check uses the absolute
    // value, so a large negative amount is refused too. Because this happens before the
    // transaction, nothing is written.
    for (const Money v : {l.credito, l.debito})
        if (v.abs() > MaiorValor())
            throw ValorRecusado(QStringLiteral("O valor do lançamento no caixa é maior que o aceito: ") + v.toCurrencyString()
                                + QStringLiteral("\rO maior valor aceito é ") + MaiorValor().toCurrencyString()
                                + QStringLiteral(".\rNada foi lançado."));
    return Sql::transacao(db, [&] {
        // Firebird generators are outside transaction control, so a rolled-back insert still uses
        // up its key.
        const int id = Sql::scalar(db, QStringLiteral("SELECT CAST(GEN_ID(CAIXA_IDCAIXA_GEN, 1) AS INTEGER) FROM RDB$DATABASE")).toInt();
        // An invalid momento becomes the current time. The customer name is written as an empty
        // string, never NULL.
        Sql::exec(db,
                  QStringLiteral("INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, DATAHORALANCAMENTO, CLIENTEFORNECEDOR, "
                                 "NUMPARCELA, NUMDOCTO, TIPODOCTO, CATEGORIA, HISTORICO, TIPOLANCAMENTO, VALORCREDITO, VALORDEBITO, "
                                 "SITUACAO, OBSERVACAO, ESTORNADO, OPERADOR, NOMEBANCO, IDPEDIDO, IDPAGTO) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, data(l.dataLancamento), data(l.dataVencimento),
                   l.momento.isValid() ? l.momento : QDateTime::currentDateTime(), texto(l.cliente, "CLIENTEFORNECEDOR", false),
                   texto(l.numParcela, "NUMPARCELA"), texto(l.numDocto, "NUMDOCTO"), texto(l.tipoDocto, "TIPODOCTO"),
                   texto(l.categoria, "CATEGORIA"), texto(l.historico, "HISTORICO"), texto(l.tipoLancamento, "TIPOLANCAMENTO"),
                   valor(l.credito, l.semCredito), valor(l.debito, l.semDebito), texto(l.situacao, "SITUACAO"),
                   texto(l.observacao, "OBSERVACAO"), texto(l.estornado, "ESTORNADO"), texto(l.operador, "OPERADOR"),
                   texto(l.nomeBanco, "NOMEBANCO"), chave(l.idPedido), chave(l.idPagto)});
        return id;
    });
}

// Example: instalment 12 of order 30 finds rows with IDPAGTO 12 and old rows with NUMDOCTO "12"
// and history "Recebimento de pedido 30". When the instalment and order numbers are equal, an old
// row reads the same as the order's whole receipt.
Busca DaParcela(const QSqlDatabase &db, int idPagto, int idPedido)
{
    const QList<Linha> proprias = linhas(db, QStringLiteral("IDPAGTO = ?"), {idPagto});
    // The old rows are queried on every call, even when the answer does not use them.
    const QList<Linha> antigas = linhas(db, kAntiga + QStringLiteral("NUMDOCTO = ? AND HISTORICO = ? AND CATEGORIA = ?"),
                                        {QString::number(idPagto), HistoricoRecebimento(idPedido, false), CategoriaRecebimento(false)});
    if (!proprias.isEmpty()) {
        Busca b = achado(proprias);
        // The old rows are appended after the instalment's own rows, so the list is newest first
        // within each group only.
        if (idPagto != idPedido)
            b.linhas << antigas;
        return b;
    }
    // An instalment numbered as its order: an old row of the order received by
    // its number reads the same.
    if (!antigas.isEmpty() && idPagto == idPedido) {
        Busca b;
        b.situacao = Busca::Ambigua;
        b.linhas = antigas;
        return b;
    }
    return achado(antigas);
}

// IDPAGTO IS NULL keeps instalment rows out. Old rows that have no IDPEDIDO are not matched here.
Busca DoPedidoInteiro(const QSqlDatabase &db, int idPedido)
{
    return achado(linhas(db, QStringLiteral("IDPEDIDO = ? AND IDPAGTO IS NULL"), {idPedido}));
}

// A row of the sale is taken whatever its IDPAGTO; old rows match only through the counter-sale
// history and category.
Busca DoAvulso(const QSqlDatabase &db, int idPedido)
{
    return achado(linhas(db,
                         QStringLiteral("IDPEDIDO = ? OR (") + kAntiga + QStringLiteral("NUMDOCTO = ? AND HISTORICO = ? AND CATEGORIA = ?)"),
                         {idPedido, QString::number(idPedido), HistoricoRecebimento(idPedido, true), CategoriaRecebimento(true)}));
}

// Old rows are numbered either by the order or by any of its instalments: order 30 with
// instalments 41 and 42 matches old NUMDOCTO "30", "41" or "42" under "Recebimento de pedido 30".
Busca DoPedido(const QSqlDatabase &db, int idPedido)
{
    return achado(linhas(db,
                         QStringLiteral("IDPEDIDO = ? OR (") + kAntiga
                             + QStringLiteral("HISTORICO = ? AND CATEGORIA = ? AND (NUMDOCTO = ? OR NUMDOCTO IN "
                                              "(SELECT CAST(IDPAGTO AS VARCHAR(15)) FROM PAGTOS WHERE IDPEDIDO = ?)))"),
                         {idPedido, HistoricoRecebimento(idPedido, false), CategoriaRecebimento(false), QString::number(idPedido),
                          idPedido}));
}

bool Excluir(const QSqlDatabase &db, int idCaixa, Linha *removida)
{
    return Sql::transacao(db, [&] {
        // WITH LOCK holds the row, so another workstation deleting it at the same time has to
        // wait; a row already gone answers false.
        const auto r = Sql::rows(db, QStringLiteral("SELECT %1 FROM CAIXA WHERE IDCAIXA = ? WITH LOCK").arg(kColunas), {idCaixa});
        if (r.isEmpty())
            return false;
        // `removida` is filled before the delete, with the values as read under the lock.
        if (removida)
            *removida = lerLinha(r.first());
        return Sql::exec(db, QStringLiteral("DELETE FROM CAIXA WHERE IDCAIXA = ?"), {idCaixa}) == 1;
    });
}

// Every delete runs in one transaction. A row already gone adds 0, so the count can be smaller
// than ls.size().
int Excluir(const QSqlDatabase &db, const QList<Linha> &ls)
{
    return Sql::transacao(db, [&] {
        int n = 0;
        for (const Linha &l : ls)
            n += Sql::exec(db, QStringLiteral("DELETE FROM CAIXA WHERE IDCAIXA = ?"), {l.idCaixa});
        return n;
    });
}

namespace {
const QString kMaiorValorSql = QStringLiteral("999999999.99");
} // namespace

// The same rule as the trigger that keeps the balance (MaiorValor()).
QString EmDecimos(const QString &coluna)
{
    // The amount becomes ten-thousandths of a unit: 12.345 becomes 123450. An amount beyond
    // 999999999.99 in absolute value counts as 0.
    return QStringLiteral("CASE WHEN ABS(%1) <= %2 THEN CAST(ROUND(%1 * 10000, 0) AS BIGINT) ELSE 0 END")
        .arg(coluna, kMaiorValorSql);
}

QString ForaDoLimite(const QString &coluna)
{
    return QStringLiteral("ABS(%1) > %2").arg(coluna, kMaiorValorSql);
}

QString SomasPorDia()
{
    // Only "Recebido" and "Pago" rows with an entry date are summed, one row per day. COALESCE
    // turns a day whose amounts are all NULL into 0.
    return QStringLiteral("SELECT DATALANCAMENTO, COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0) FROM CAIXA "
                          "WHERE DATALANCAMENTO IS NOT NULL AND (SITUACAO = 'Recebido' OR SITUACAO = 'Pago') "
                          "GROUP BY DATALANCAMENTO")
        .arg(EmDecimos(QStringLiteral("VALORCREDITO")), EmDecimos(QStringLiteral("VALORDEBITO")));
}

Money Saldo(const QSqlDatabase &db, const QDate &hoje)
{
    // A single row comes back: the net of credit minus debit for days up to hoje, the number of
    // kept rows, and the number of distinct days.
    const QVariantList l = Sql::rows(db,
                                     QStringLiteral("SELECT COALESCE(SUM(CASE WHEN DIA <= ? THEN CREDITO - DEBITO END), 0), "
                                                    "COUNT(*), COUNT(DISTINCT DIA) FROM CAIXASALDO"),
                                     {hoje})
                               .value(0);
    // An answer without those three columns gives a zero Money.
    if (l.size() < 3)
        return Money();
    // Folding happens only outside a caller's transaction. For example, 2500 kept rows over 300
    // days leaves 2200 extra, which is more than 2000.
    if (l[1].toLongLong() - l[2].toLongLong() > kFolgaSaldo && !Sql::emTransacao(db)) {
        try {
            CompactarSaldo(db);
        } catch (const DbError &) {
            // Folding is only upkeep: the rows as they stand still sum right.
        }
    }
    // The sum read before the folding is returned; folding does not change it. The value is taken
    // as Money's raw count, not as a decimal amount.
    return Money::fromRaw(l[0].toLongLong());
}

int CompactarSaldo(const QSqlDatabase &db)
{
    // A row another workstation folded first is skipped (its sum is in that
    // workstation's row); one it holds makes this run again after it commits.
    static const QString bloco = QStringLiteral(
        "EXECUTE BLOCK RETURNS (DIAS INTEGER) AS\n"
        "DECLARE VARIABLE D DATE;\n"
        "DECLARE VARIABLE C BIGINT;\n"
        "DECLARE VARIABLE B BIGINT;\n"
        "DECLARE VARIABLE SC BIGINT;\n"
        "DECLARE VARIABLE SB BIGINT;\n"
        "BEGIN\n"
        "  DIAS = 0;\n"
        "  FOR SELECT DIA FROM CAIXASALDO GROUP BY DIA HAVING COUNT(*) > 1 INTO :D DO\n"
        "  BEGIN\n"
        "    SC = 0;\n"
        "    SB = 0;\n"
        "    FOR SELECT CREDITO, DEBITO FROM CAIXASALDO WHERE DIA = :D INTO :C, :B AS CURSOR R DO\n"
        "    BEGIN\n"
        "      DELETE FROM CAIXASALDO WHERE CURRENT OF R;\n"
        "      IF (ROW_COUNT > 0) THEN\n"
        "      BEGIN\n"
        "        SC = SC + C;\n"
        "        SB = SB + B;\n"
        "      END\n"
        "    END\n"
        "    INSERT INTO CAIXASALDO (DIA, CREDITO, DEBITO) VALUES (:D, :SC, :SB);\n"
        "    DIAS = DIAS + 1;\n"
        "  END\n"
        "  SUSPEND;\n"
        "END");
    // SUSPEND runs once at the end, so the block gives one row, and its DIAS is the number of days
    // folded.
    return Sql::transacao(db, [&] { return Sql::scalar(db, bloco).toInt(); });
}

} // namespace LivroCaixa

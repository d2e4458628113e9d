// Entries of the cash book: numbering, repetition over a period, the checks of
// "Confirmar" and the texts of the receipt.
#include "orders/caixa/caixa_regras.h"

#include "core/data/livrocaixa.h"
#include "ground/sql.h"
#include "core/util/textroutines.h"
#include "ground/zuverror.h"

#include <QDateTime>

namespace {

// Every column of CAIXA but the key: what a copy takes over.
const QStringList kColunasCopiadas{
    QStringLiteral("DATALANCAMENTO"), QStringLiteral("DATAVENCIMENTO"), QStringLiteral("DATAHORALANCAMENTO"),
    QStringLiteral("CLIENTEFORNECEDOR"), QStringLiteral("NUMPARCELA"), QStringLiteral("NUMDOCTO"),
    QStringLiteral("TIPODOCTO"), QStringLiteral("CATEGORIA"), QStringLiteral("HISTORICO"),
    QStringLiteral("TIPOLANCAMENTO"), QStringLiteral("VALORCREDITO"), QStringLiteral("VALORDEBITO"),
    QStringLiteral("SITUACAO"), QStringLiteral("OBSERVACAO"), QStringLiteral("ESTORNADO"),
    QStringLiteral("OPERADOR"), QStringLiteral("NOMEBANCO")};

// Each period is a day count or a month count; exactly one of the two is nonzero in every entry.
// The table order is the order PeriodosRepeticao offers.
struct Passo { const char *periodo; int dias; int meses; };
constexpr Passo kPassos[] = {
    {"Mensalmente", 0, 1},   {"Diariamente", 1, 0},     {"Semanalmente", 7, 0},    {"A cada 2 semanas", 14, 0},
    {"Bimestralmente", 0, 2}, {"Trimestralmente", 0, 3}, {"Semestralmente", 0, 6},
};

} // namespace

QStringList PeriodosRepeticao()
{
    QStringList p;
    for (const Passo &s : kPassos)
        p << QString::fromUtf8(s.periodo);
    return p;
}

QString NumeroParcela(int numero, int total)
{
    // Each number is padded to two digits, so (3, 12) gives "03/12". Per the header, larger
    // numbers keep all their digits.
    return PreencherZerosEsquerda(QString::number(numero), 2) + QLatin1Char('/')
           + PreencherZerosEsquerda(QString::number(total), 2);
}

QList<ParcelaRepetida> PlanoRepeticao(const QDate &base, int n, const QString &periodo)
{
    const Passo *passo = nullptr;
    for (const Passo &s : kPassos)
        if (periodo == QString::fromUtf8(s.periodo))
            passo = &s;
    // The plan has n+1 rows. The first is the entry itself on the base date, numbered 01/(n+1).
    QList<ParcelaRepetida> plano{{NumeroParcela(1, n + 1), base}};
    for (int i = 1; i <= n; ++i) {
        // Always from the base date, so a 31st stays the 31st where the month has one;
        // a period typed by hand moves nothing.
        QDate d = base;
        // For Mensalmente from the 31st of January with n=2: i=1 adds one month, landing on
        // February's last day. i=2 adds two months to the base and lands on 31 March, not on the
        // 28th. Semanalmente adds 7*i days.
        if (passo && base.isValid())
            d = base.addMonths(passo->meses * i).addDays(qint64(passo->dias) * i);
        plano.append({NumeroParcela(i + 1, n + 1), d});
    }
    return plano;
}

QList<int> RepetirLancamento(const QSqlDatabase &db, int idCaixa, int n, const QString &periodo,
                             const QString &operador)
{
    // An n below 1 writes nothing and returns no keys, not even the renumbering of the original.
    if (n < 1)
        return {};
    const QString colunas = kColunasCopiadas.join(QStringLiteral(", "));
    const QList<QVariantMap> achados = Sql::records(
        db, QStringLiteral("SELECT %1 FROM CAIXA WHERE IDCAIXA = ?").arg(colunas), {idCaixa});
    // The row is read again from the database rather than taken from the screen, so a row removed
    // elsewhere fails with a message.
    if (achados.isEmpty())
        throw ZuvError(QStringLiteral("O lançamento não foi encontrado: foi excluído em outra estação."));
    QVariantMap linha = achados.first();
    // Copies are planned from the stored due date, not from the entry date.
    const QList<ParcelaRepetida> plano = PlanoRepeticao(linha.value(QStringLiteral("DATAVENCIMENTO")).toDate(), n, periodo);
    const QDateTime agora = QDateTime::currentDateTime();
    // Login names may be longer than the column.
    if (!operador.isEmpty())
        linha[QStringLiteral("OPERADOR")] = operador.left(20);
    // The moment is taken once, so the original and every copy share the same DATAHORALANCAMENTO.
    linha[QStringLiteral("DATAHORALANCAMENTO")] = agora;
    const QString tipo = linha.value(QStringLiteral("TIPOLANCAMENTO")).toString();

    return Sql::transacao(db, [&] {
        QList<int> novas;
        // The original gets 01/(n+1), the operator and the shared moment. Its dates and situation
        // are left as stored.
        Sql::exec(db, QStringLiteral("UPDATE CAIXA SET NUMPARCELA = ?, OPERADOR = ?, DATAHORALANCAMENTO = ? WHERE IDCAIXA = ?"),
                  {plano.first().numParcela, linha.value(QStringLiteral("OPERADOR")), agora, idCaixa});
        for (int i = 1; i < plano.size(); ++i) {
            // Every copy is an open item until it is paid or received; none is a receipt.
            LivroCaixa::Lancamento copia;
            copia.dataLancamento = copia.dataVencimento = plano[i].vencimento;
            copia.momento = agora;
            copia.cliente = linha.value(QStringLiteral("CLIENTEFORNECEDOR")).toString();
            copia.numParcela = plano[i].numParcela;
            copia.numDocto = linha.value(QStringLiteral("NUMDOCTO")).toString();
            copia.tipoDocto = linha.value(QStringLiteral("TIPODOCTO")).toString();
            copia.categoria = linha.value(QStringLiteral("CATEGORIA")).toString();
            copia.historico = linha.value(QStringLiteral("HISTORICO")).toString();
            copia.tipoLancamento = tipo;
            copia.semCredito = linha.value(QStringLiteral("VALORCREDITO")).isNull();
            copia.semDebito = linha.value(QStringLiteral("VALORDEBITO")).isNull();
            copia.credito = Money::fromDouble(linha.value(QStringLiteral("VALORCREDITO")).toDouble());
            copia.debito = Money::fromDouble(linha.value(QStringLiteral("VALORDEBITO")).toDouble());
            // Kind C becomes "A Receber" and D "A Pagar" whatever the original's situation, so
            // copies of a "Recebido" entry start open. Any other kind keeps the original's
            // situation.
            copia.situacao = tipo == QLatin1String("C")   ? QStringLiteral("A Receber")
                             : tipo == QLatin1String("D") ? QStringLiteral("A Pagar")
                                                          : linha.value(QStringLiteral("SITUACAO")).toString();
            copia.observacao = linha.value(QStringLiteral("OBSERVACAO")).toString();
            copia.estornado = linha.value(QStringLiteral("ESTORNADO")).toString();
            copia.operador = linha.value(QStringLiteral("OPERADOR")).toString();
            copia.nomeBanco = linha.value(QStringLiteral("NOMEBANCO")).toString();
            novas << LivroCaixa::Lancar(db, copia);
        }
        return novas;
    });
}

VerificacaoLancamento VerificarLancamento(Money credito, Money debito, const QString &tipoLancamento,
                                          const QString &situacao)
{
    VerificacaoLancamento v;
    v.tipoLancamento = tipoLancamento;
    // Both sides positive is the only error. It returns at once, with the kind left exactly as
    // given.
    if (debito.isPositive() && credito.isPositive()) {
        v.mensagem = QStringLiteral("Não podem haver valores para Débito e Crédito simultaneamente");
        v.erro = true;
        return v;
    }
    // An empty kind is inferred: a positive debit gives D, a positive credit gives C, and neither
    // leaves it empty.
    if (v.tipoLancamento.isEmpty()) {
        if (debito.isPositive())
            v.tipoLancamento = QStringLiteral("D");
        else if (credito.isPositive())
            v.tipoLancamento = QStringLiteral("C");
    }
    // A missing situation gives an information message, since `erro` stays false. With no kind the
    // hint is empty, and the text ends after the line break.
    if (situacao.isEmpty()) {
        QString dica;
        if (v.tipoLancamento == QLatin1String("D"))
            dica = QStringLiteral("Pago ou A Pagar");
        else if (v.tipoLancamento == QLatin1String("C"))
            dica = QStringLiteral("Recebido ou A Receber");
        v.mensagem = QStringLiteral("Informe o tipo de Situação:\r") + dica;
    }
    return v;
}

TextosReciboCaixa TextosRecibo(Money credito, Money debito)
{
    // A positive debit gives a payment receipt for the debit. Anything else, both zero included,
    // gives an entry receipt for the credit.
    if (debito.isPositive())
        return {debito, QStringLiteral("RECIBO DE PAGAMENTO"), QStringLiteral("PAGAMOS A(O)")};
    return {credito, QStringLiteral("RECIBO DE ENTRADA"), QStringLiteral("RECEBEMOS DE")};
}

EstadoFichaCaixa EstadoFicha(bool editando, bool temLinhas, Money credito, Money debito)
{
    EstadoFichaCaixa e;
    // While editing, only the buttons are set: confirm and cancel on, delete and new off. Fields
    // and titles stay as they are.
    if (editando) {
        e.confirmar = e.cancelar = true;
        e.excluir = e.novos = false;
        return e;
    }
    if (debito.isPositive()) {
        e.debitoLigado = true;
        e.titulo = QStringLiteral("Dados da Despesa");
        e.rotuloParte = QStringLiteral("Pago a");
        e.mostrarPagto = true;
    }
    // Credit is checked after debit, so when both are positive the credit's title and label win
    // and the payment part is hidden.
    if (credito.isPositive()) {
        e.creditoLigado = true;
        e.titulo = QStringLiteral("Dados da Receita");
        e.rotuloParte = QStringLiteral("Recebido de");
        e.mostrarRecbto = true;
        e.mostrarPagto = false;
    }
    // Small amounts (below 1,00 both) leave either side open to correction.
    const Money um = Money::fromCents(100);
    // A debit of 0,50 with no credit is below 1,00 on both sides, so both are enabled. A debit of
    // exactly 1,00 leaves only the debit side enabled.
    if (debito < um && credito < um)
        e.debitoLigado = e.creditoLigado = true;
    // Delete is offered only when there are rows. "novos" keeps its default of true.
    e.excluir = temLinhas;
    return e;
}

// The cash balance the database keeps: after any post, edit or delete of a row,
// in a past month or this one, by one workstation or four at once, it equals
// the sum of every cash row, and folding its rows changes nothing.
#include "core/data/concorrencia.h"
#include "core/data/livrocaixa.h"
#include "ground/sql.h"
#include "core/data/upgrade.h"
#include "orders/caixa/caixa_regras.h"
#include "support/testdb.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

const QDate kHoje = QDate::currentDate();

// The balance as every row sums it, the way the listing used to compute it.
Money somaCompleta(const QSqlDatabase &db, const QDate &ate)
{
    const QVariantList l = Sql::rows(db,
                                     "SELECT SUM(CASE WHEN ABS(VALORCREDITO) <= 999999999.99 "
                                     "THEN CAST(ROUND(VALORCREDITO * 10000, 0) AS BIGINT) ELSE 0 END), "
                                     "SUM(CASE WHEN ABS(VALORDEBITO) <= 999999999.99 "
                                     "THEN CAST(ROUND(VALORDEBITO * 10000, 0) AS BIGINT) ELSE 0 END) "
                                     "FROM CAIXA WHERE DATALANCAMENTO <= ? AND (SITUACAO = 'Recebido' OR SITUACAO = 'Pago')",
                                     {ate})
                               .value(0);
    return Money::fromRaw(l.value(0).toLongLong()) - Money::fromRaw(l.value(1).toLongLong());
}

int lancar(const QSqlDatabase &db, const QDate &dia, const QString &situacao, const QVariant &credito,
           const QVariant &debito = QVariant(QMetaType(QMetaType::Double)))
{
    return Sql::transacao(db, [&] {
        const int id = Sql::scalar(db, "SELECT GEN_ID(CAIXA_IDCAIXA_GEN, 1) FROM RDB$DATABASE").toInt();
        Sql::exec(db,
                  "INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, SITUACAO, VALORCREDITO, VALORDEBITO, HISTORICO) "
                  "VALUES (?, ?, ?, ?, ?, 'teste')",
                  {id, dia.isValid() ? QVariant(dia) : QVariant(QMetaType(QMetaType::QDate)), situacao, credito, debito});
        return id;
    });
}

void alterar(const QSqlDatabase &db, int id, const QString &coluna, const QVariant &valor)
{
    Sql::transacao(db, [&] { Sql::exec(db, QStringLiteral("UPDATE CAIXA SET %1 = ? WHERE IDCAIXA = ?").arg(coluna), {valor, id}); });
}

int linhasMantidas(const QSqlDatabase &db)
{
    return Sql::scalar(db, "SELECT COUNT(*) FROM CAIXASALDO").toInt();
}

} // namespace

class TestSaldoCaixa : public QObject
{
    Q_OBJECT

    // The kept balance and the full sum agree, up to today and up to a past day.
    static void conferir(const QSqlDatabase &db, const char *passo)
    {
        for (const QDate &ate : {kHoje, kHoje.addMonths(-2), kHoje.addYears(1)}) {
            const Money mantido = LivroCaixa::Saldo(db, ate), completo = somaCompleta(db, ate);
            QVERIFY2(mantido == completo, qPrintable(QStringLiteral("%1 (até %2): mantido %3, soma %4")
                                                         .arg(QLatin1String(passo), ate.toString(Qt::ISODate),
                                                              mantido.toString(), completo.toString())));
        }
    }

private slots:
    // Every kind of change a cash row goes through, one at a time.
    void cadaAlteracao()
    {
        TestDatabase t;
        QSqlDatabase db = t.connection();
        const QDate passado = kHoje.addMonths(-3);
        const int a = lancar(db, kHoje, "Recebido", 100.25);
        conferir(db, "recebido hoje");
        const int b = lancar(db, passado, "Pago", QVariant(QMetaType(QMetaType::Double)), 40.10);
        conferir(db, "pago num mês fechado");
        const int c = lancar(db, passado, "A Receber", 70.0);
        conferir(db, "a receber não conta");
        alterar(db, c, "SITUACAO", "Recebido");
        conferir(db, "a receber recebido");
        alterar(db, c, "VALORCREDITO", 0.07);
        conferir(db, "valor de mês fechado alterado");
        alterar(db, c, "DATALANCAMENTO", kHoje.addDays(10));
        conferir(db, "passado para o futuro");
        alterar(db, a, "SITUACAO", "Estornado");
        conferir(db, "estornado");
        alterar(db, b, "VALORDEBITO", 1e300);
        conferir(db, "valor fora do limite");
        alterar(db, b, "VALORDEBITO", QVariant(QMetaType(QMetaType::Double)));
        conferir(db, "valor vazio");
        alterar(db, b, "VALORCREDITO", 999999999.99);
        conferir(db, "no limite");
        alterar(db, b, "HISTORICO", "só o texto");
        conferir(db, "texto");
        lancar(db, QDate(), "Recebido", 5.0);
        conferir(db, "sem data");
        const int d = lancar(db, passado, "Recebido", 33.33);
        Sql::transacao(db, [&] { Sql::exec(db, "DELETE FROM CAIXA WHERE IDCAIXA = ?", {d}); });
        conferir(db, "excluído");
        QVERIFY(LivroCaixa::Excluir(db, c));
        conferir(db, "excluído pelo livro");
        QCOMPARE(SaldoAtualCaixa(db, kHoje), somaCompleta(db, kHoje));
    }

    // Folding leaves one row a day and the same balance, and a second pass finds nothing.
    void dobrar()
    {
        TestDatabase t;
        QSqlDatabase db = t.connection();
        for (int i = 0; i < 60; ++i) {
            const int id = lancar(db, kHoje.addDays(-(i % 5) * 17), i % 3 ? "Recebido" : "Pago", 1.01 * i, 0.5 * i);
            if (i % 4 == 0)
                alterar(db, id, "VALORCREDITO", 2.0 * i);
        }
        conferir(db, "antes");
        QVERIFY(linhasMantidas(db) > 60);
        QCOMPARE(LivroCaixa::CompactarSaldo(db), 5);
        QCOMPARE(linhasMantidas(db), 5);
        conferir(db, "dobrado");
        QCOMPARE(LivroCaixa::CompactarSaldo(db), 0);
        conferir(db, "de novo");
    }

    // Reading the balance folds on its own once the rows outnumber the days.
    void dobraAoLer()
    {
        TestDatabase t;
        QSqlDatabase db = t.connection();
        const int id = lancar(db, kHoje, "Recebido", 1.0);
        Sql::transacao(db, [&] {
            for (int i = 0; i <= LivroCaixa::kFolgaSaldo; ++i)
                Sql::exec(db, "UPDATE CAIXA SET VALORCREDITO = ? WHERE IDCAIXA = ?", {1.0 + (i % 2), id});
        });
        QVERIFY(linhasMantidas(db) > LivroCaixa::kFolgaSaldo);
        conferir(db, "muitas linhas");
        QCOMPARE(linhasMantidas(db), 1);
    }

    // Four workstations post, edit and delete rows of past months and this one
    // while one of them folds: nothing refused, the balance exact.
    void quatroEstacoes()
    {
        TestDatabase t;
        QSqlDatabase db = t.connection();
        std::atomic<int> feitos{0};
        const QStringList erros = Concorrencia::emEstacoes(t.conexao(), Concorrencia::kEstacoes, [&](QSqlDatabase &c, int e) {
            QRandomGenerator rnd(quint32(e + 1));
            QList<int> meus;
            for (int vez = 0; vez < Concorrencia::kVezes; ++vez) {
                const QDate dia = kHoje.addDays(-int(rnd.bounded(3)) * 31);
                const double valor = double(rnd.bounded(1, 100000)) / 100;
                switch (meus.isEmpty() ? 0 : rnd.bounded(4)) {
                case 0:
                case 1:
                    meus << lancar(c, dia, vez % 2 ? "Recebido" : "Pago", valor, valor / 3);
                    break;
                case 2:
                    alterar(c, meus[int(rnd.bounded(meus.size()))], vez % 3 ? "VALORCREDITO" : "DATALANCAMENTO",
                            vez % 3 ? QVariant(valor) : QVariant(dia));
                    break;
                default:
                    LivroCaixa::Excluir(c, meus.takeAt(int(rnd.bounded(meus.size()))));
                }
                if (e == 0 && vez % 8 == 7)
                    LivroCaixa::CompactarSaldo(c);
                ++feitos;
            }
        });
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
        QCOMPARE(feitos.load(), Concorrencia::kEstacoes * Concorrencia::kVezes);
        conferir(db, "quatro estações");
        LivroCaixa::CompactarSaldo(db);
        conferir(db, "dobrado no fim");
    }

    // An older database gets the table and its trigger with the sums of the rows
    // it already has; a second pass does nothing.
    void atualizacao()
    {
        TestDatabase t(TestDatabase::Schema::Old);
        QSqlDatabase db = t.connection();
        lancar(db, kHoje, "Recebido", 12.34);
        lancar(db, kHoje.addYears(-2), "Pago", QVariant(QMetaType(QMetaType::Double)), 2.5);
        lancar(db, kHoje.addYears(-2), "Pago", 1e300);
        AtualizadorEsquema u(db);
        QVERIFY(!u.TabelaExiste("CAIXASALDO"));
        u.VerificarSaldoCaixa();
        QVERIFY(u.TriggerExiste("AIUD_CAIXA_SALDO"));
        conferir(db, "atualizado");
        lancar(db, kHoje.addMonths(-1), "Recebido", 7.0);
        conferir(db, "depois da atualização");
        AtualizadorEsquema again(db);
        again.VerificarSaldoCaixa();
        QCOMPARE(again.executados(), QStringList());
    }
};

QTEST_MAIN(TestSaldoCaixa)
#include "tst_saldocaixa.moc"

/*
 * Helpers for concurrency tests that simulate several workstations at once. emEstacoes starts one
 * thread per station, and each opens its own named Firebird connection. It waits until every
 * station is ready and then releases them all together, so their transactions overlap. The stock,
 * automatic-code and payroll scenarios each run through emEstacoes and then check the database
 * totals. Each scenario inserts rows with fixed ids into the TestDatabase it is given.
 */
#pragma once
// Several workstations at the same moment: each thread is one workstation with its
// own attachment, all released together so their short transactions overlap.
#include "core/data/configrow.h"
#include "core/data/dmzuv.h"
#include "ground/firebird.h"
#include "core/data/livrocaixa.h"
#include "ground/sql.h"
#include "orders/pedido/movimentoestoque.h"
#include "support/testdb.h"

#include <QDate>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <functional>
#include <vector>

namespace Concorrencia {

// 4 stations times 40 repetitions gives 160 operations per scenario.
constexpr int kEstacoes = 4;
constexpr int kVezes = 40;

// Runs `trabalho(db, estacao)` on `estacoes` threads at once; answers the errors met.
inline QStringList emEstacoes(const ConexaoFirebird &conexao, int estacoes,
                              const std::function<void(QSqlDatabase &, int)> &trabalho)
{
    // prontas counts stations that are ready or have failed; largada is released only once all are
    // ready, so the work starts together.
    QSemaphore prontas, largada;
    QStringList erros;
    QMutex mutexErros;
    std::vector<QThread *> threads;
    // Static, so connection names stay unique across calls; if a first call used series 0 to 3,
    // the second call's station 0 is "estacao-0-4".
    static std::atomic<int> serie{0};
    for (int e = 0; e < estacoes; ++e) {
        const QString nome = QStringLiteral("estacao-%1-%2").arg(e).arg(serie++);
        // Captures locals by reference; they outlive the threads because every thread is waited on
        // before the function returns.
        threads.push_back(QThread::create([&, nome, e] {
            try {
                QSqlDatabase db = AbrirConexaoFirebird(nome, conexao);
                prontas.release();
                largada.acquire();
                trabalho(db, e);
            } catch (const std::exception &x) {
                // Releases prontas when opening the connection throws, so the main thread's wait
                // for every station does not block forever.
                prontas.release();
                QMutexLocker l(&mutexErros);
                erros << QString::fromUtf8(x.what());
            }
            // Runs on both paths, after db has gone out of scope inside the try block.
            RemoverConexaoFirebird(nome);
        }));
        threads.back()->start();
    }
    // First waits until all stations are ready, then releases them all at once.
    prontas.acquire(estacoes);
    largada.release(estacoes);
    // The threads from QThread::create have no parent, so each one is joined and deleted here.
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    return erros;
}

inline void prepararEstoque(QSqlDatabase db, int idProduto, int idMateria)
{
    // Product 9001 starts with 1000 units, raw material 9002 with 500, and each product unit uses
    // 0.5 of the material; the item id is the sum of the two ids.
    Sql::exec(db, "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, QUANTESTOQUE, BAIXAR, TIPO) "
                  "VALUES (?, '77', 'Cópia A4', 1000, 'True', 'produto')",
              {idProduto});
    Sql::exec(db, "INSERT INTO MATERIAPRIMA (IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEATUAL) VALUES (?, 'Papel', 500)",
              {idMateria});
    Sql::exec(db, "INSERT INTO ITEMESTOQUE (IDITEMESTOQUE, IDESTOQUE, IDMATERIAPRIMA, QUANTIDADEUTILIZADA) "
                  "VALUES (?, ?, ?, 0.5)",
              {idProduto + idMateria, idProduto, idMateria});
}

// Every movement counts: none refused, none lost, none doubled.
inline void estoque(TestDatabase &t)
{
    QSqlDatabase db = t.connection();
    // 160 deductions of 1 unit should leave 1000 - 160 = 840 of the product and 500 - 0.5 × 160 =
    // 420 of the material.
    prepararEstoque(db, 9001, 9002);
    std::atomic<int> recusadas{0};
    const QStringList erros = emEstacoes(t.conexao(), kEstacoes, [&](QSqlDatabase &c, int) {
        MovimentoEstoque m(c);
        for (int i = 0; i < kVezes; ++i)
            if (!m.Baixar(9001, 1))
                ++recusadas;
    });
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
    QCOMPARE(recusadas.load(), 0);
    QCOMPARE(Sql::scalar(db, "SELECT QUANTESTOQUE FROM ESTOQUE WHERE IDESTOQUE = 9001").toDouble(),
             1000.0 - kEstacoes * kVezes);
    QCOMPARE(Sql::scalar(db, "SELECT QUANTIDADEATUAL FROM MATERIAPRIMA WHERE IDMATERIAPRIMA = 9002").toDouble(),
             500.0 - 0.5 * kEstacoes * kVezes);
}

// Automatic codes: each one given once.
inline void codigos(TestDatabase &t)
{
    QSqlDatabase db = t.connection();
    // The current counter, with null read as 0. The 160 codes must then be exactly antes+1 to
    // antes+160, all distinct.
    const int antes = Sql::scalar(db, "SELECT COALESCE(NUMERACAOCOD, 0) FROM CONFIG").toInt();
    QMutex m;
    QList<int> dados;
    const QStringList erros = emEstacoes(t.conexao(), kEstacoes, [&](QSqlDatabase &c, int) {
        QList<int> meus;
        for (int i = 0; i < kVezes; ++i)
            meus << ConfigRow::ProximoCodigo(c, ConfigRow::Contador::CodigoCliente);
        // Each station gathers its codes locally and appends them under the mutex only once.
        QMutexLocker l(&m);
        dados << meus;
    });
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
    QCOMPARE(dados.size(), kEstacoes * kVezes);
    const QSet<int> distintos(dados.cbegin(), dados.cend());
    QCOMPARE(distintos.size(), kEstacoes * kVezes);
    QCOMPARE(*std::min_element(dados.cbegin(), dados.cend()), antes + 1);
    QCOMPARE(*std::max_element(dados.cbegin(), dados.cend()), antes + kEstacoes * kVezes);
}

// Two workstations paying the same payslips at once: each is posted once.
inline void folha(TestDatabase &t)
{
    // Both stations try to post all 15 slips, so the true results added over both stations must
    // come to exactly 15.
    constexpr int kFolhas = 15;
    QSqlDatabase db = t.connection();
    for (int i = 1; i <= kFolhas; ++i)
        Sql::exec(db, "INSERT INTO FOLHAPAG (IDFOLHAPAG, COMPETENCIA, VLRSALARIOBASE, LANCADOCAIXA) "
                      "VALUES (?, '12/2026', 1500, 'False')",
                  {i});
    std::atomic<int> pagas{0};
    const QStringList erros = emEstacoes(t.conexao(), 2, [&](QSqlDatabase &c, int estacao) {
        for (int i = 1; i <= kFolhas; ++i) {
            LivroCaixa::Lancamento caixa;
            caixa.dataLancamento = caixa.dataVencimento = QDate::currentDate();
            caixa.cliente = QString("Func %1").arg(estacao);
            // NUMDOCTO is FP1 to FP15, so the DISTINCT count below shows that no slip was posted
            // twice.
            caixa.numDocto = QString("FP%1").arg(i);
            caixa.tipoDocto = "Pagamento: mensal";
            caixa.historico = "Pag. funcionário: 12/2026";
            caixa.debito = Money::fromCents(150000);
            caixa.semCredito = true;
            caixa.situacao = "Pago";
            caixa.tipoLancamento = "D";
            caixa.categoria = "Folha de Pagamento";
            if (TdmZUV::LancarFolhaNoCaixa(c, i, false, caixa))
                ++pagas;
        }
    });
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
    QCOMPARE(pagas.load(), kFolhas);
    QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM CAIXA WHERE NUMDOCTO STARTING WITH 'FP'").toInt(), kFolhas);
    QCOMPARE(Sql::scalar(db, "SELECT COUNT(DISTINCT NUMDOCTO) FROM CAIXA WHERE NUMDOCTO STARTING WITH 'FP'").toInt(),
             kFolhas);
    QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM FOLHAPAG WHERE LANCADOCAIXA = 'True'").toInt(), kFolhas);
}

} // namespace Concorrencia

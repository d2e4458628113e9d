// The Firebird path under the SQL helper and the data sets: values both ways,
// statements prepared once that still read fresh rows, searches for texts longer
// than their column, definitions, and a lock held elsewhere.
#include "ground/fbclient.h"
#include "ground/firebird.h"
#include "ground/sql.h"
#include "platform/dataset/dataset.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

class TstFbClient : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    QSqlDatabase db;

    struct Tentativa
    {
        bool emUso = false;   // refused as in use
        qint64 levou = 0;     // ms
    };
    // Another workstation changes row `id` and holds it until this side's write of
    // the row ended (or `segura` ms passed), then commits or rolls back. This side's
    // write waits at most `espera` seconds.
    Tentativa escreverComOutraSegurando(int id, int espera, int segura, bool confirma)
    {
        const int antes = Fb::espera(db.connectionName());
        Fb::definirEspera(db.connectionName(), espera);
        const ConexaoFirebird c = t->conexao();
        QSemaphore travou, solta;
        QThread *outra = QThread::create([&] {
            {
                QSqlDatabase o = AbrirConexaoFirebird("trava", c);
                try {
                    Sql::transacao(o, [&] {
                        Sql::exec(o, "UPDATE VALORES SET PEQUENO = 5 WHERE ID = ?", {id});
                        travou.release();
                        solta.tryAcquire(1, segura);
                        if (!confirma)
                            throw ZuvError("desfeito");
                    });
                } catch (const ZuvError &) {
                }
            }
            RemoverConexaoFirebird("trava");
        });
        outra->start();
        travou.acquire();
        Tentativa r;
        QElapsedTimer relogio;
        relogio.start();
        try {
            Sql::exec(db, "UPDATE VALORES SET PEQUENO = PEQUENO + 1 WHERE ID = ?", {id});
        } catch (const Sql::RegistroEmUso &) {
            r.emUso = true;
        }
        r.levou = relogio.elapsed();
        solta.release();
        outra->wait();
        delete outra;
        Fb::definirEspera(db.connectionName(), antes);
        return r;
    }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        db = t->connection();
        Sql::exec(db, "CREATE TABLE VALORES (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(10), FIXO CHAR(4), "
                      "PEQUENO SMALLINT, GRANDE BIGINT, REAL_ DOUBLE PRECISION, DECIMAL_ NUMERIC(15,4), DIA DATE, "
                      "HORA TIME, MOMENTO TIMESTAMP, MEMO BLOB SUB_TYPE 1, BYTES BLOB SUB_TYPE 0, SIMNAO \"BOOLEAN\", "
                      "NATIVO BOOLEAN, PADRAO INTEGER DEFAULT 7)");
    }
    void cleanupTestCase()
    {
        db = QSqlDatabase();
        t.reset();
    }

    void valoresIdaEVolta()
    {
        const QString memo = QString("Observação longa ").repeated(4000);   // several blob segments
        QByteArray bytes(70000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        const QDateTime momento(QDate(2026, 12, 13), QTime(14, 35, 12, 345));
        QCOMPARE(Sql::exec(db,
                           "INSERT INTO VALORES (ID, TEXTO, FIXO, PEQUENO, GRANDE, REAL_, DECIMAL_, DIA, HORA, MOMENTO, "
                           "MEMO, BYTES, SIMNAO, NATIVO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {1, "Ação ç", "ab", 12, qlonglong(9000000000LL), 0.1, 1234.5678, QDate(2026, 2, 28),
                            QTime(23, 59, 58, 120), momento, memo, bytes, "True", true}),
                 1);
        const QVariantMap r = Sql::records(db, "SELECT * FROM VALORES WHERE ID = 1").value(0);
        QCOMPARE(r["TEXTO"].toString(), QString("Ação ç"));
        QCOMPARE(r["FIXO"].toString(), QString("ab  "));
        QCOMPARE(r["PEQUENO"].toInt(), 12);
        QCOMPARE(r["GRANDE"].toLongLong(), 9000000000LL);
        QCOMPARE(r["REAL_"].toDouble(), 0.1);
        QCOMPARE(r["DECIMAL_"].toDouble(), 1234.5678);
        QCOMPARE(r["DIA"].toDate(), QDate(2026, 2, 28));
        QCOMPARE(r["HORA"].toTime(), QTime(23, 59, 58, 120));
        QCOMPARE(r["MOMENTO"].toDateTime(), momento);
        QCOMPARE(QString::fromUtf8(r["MEMO"].toByteArray()), memo);
        QCOMPARE(r["BYTES"].toByteArray(), bytes);
        QCOMPARE(r["SIMNAO"].toString(), QString("True"));
        QCOMPARE(r["NATIVO"].toBool(), true);
        QCOMPARE(r["PADRAO"].toInt(), 7);

        // Empty values are typed nulls; no row at all is an invalid value.
        Sql::exec(db, "INSERT INTO VALORES (ID) VALUES (2)");
        const QVariant vazio = Sql::scalar(db, "SELECT TEXTO FROM VALORES WHERE ID = 2");
        QVERIFY(vazio.isValid());
        QVERIFY(vazio.isNull());
        QVERIFY(!Sql::scalar(db, "SELECT TEXTO FROM VALORES WHERE ID = 99").isValid());
        // Numbers and dates bound as text are converted by the server.
        QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM VALORES WHERE ID = ?", {QString("1")}).toInt(), 1);
        QCOMPARE(Sql::scalar(db, "SELECT ID FROM VALORES WHERE DIA = ?", {QString("2026-02-28")}).toInt(), 1);
        Sql::exec(db, "DELETE FROM VALORES");
    }

    // A data set's insert names every column, so its text repeats; empty columns
    // with a default still get it.
    void insercaoDoDataSet()
    {
        DataSet ds("valores");
        ds.setConnectionName(db.connectionName());
        ds.setSQL("SELECT * FROM VALORES");
        ds.open();
        for (int i = 1; i <= 3; ++i) {
            ds.append();
            ds.fieldByName("ID")->setValue(i);
            if (i == 2)
                ds.fieldByName("TEXTO")->setValue("dois");
            ds.post();
        }
        const int preparados = Fb::comandosPreparados(db);
        ds.append();
        ds.fieldByName("ID")->setValue(4);
        ds.fieldByName("MEMO")->setValue("quatro");
        ds.post();
        QCOMPARE(Fb::comandosPreparados(db), preparados);
        QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM VALORES WHERE PADRAO = 7").toInt(), 4);
        QCOMPARE(Sql::scalar(db, "SELECT TEXTO FROM VALORES WHERE ID = 2").toString(), QString("dois"));
        Sql::exec(db, "DELETE FROM VALORES");
    }

    // A statement prepared once reads, run again, what another workstation committed since.
    void preparadoUmaVezLeDadosNovos()
    {
        QSqlDatabase outra = t->connection("outra");
        const QString sql = "SELECT COUNT(*) FROM VALORES WHERE TEXTO = ?";
        QCOMPARE(Sql::scalar(db, sql, {"x"}).toInt(), 0);
        const int preparados = Fb::comandosPreparados(db);
        Sql::exec(outra, "INSERT INTO VALORES (ID, TEXTO) VALUES (10, 'x')");
        QCOMPARE(Sql::scalar(db, sql, {"x"}).toInt(), 1);
        {
            const Sql::Leitura leitura(db);
            Sql::exec(outra, "INSERT INTO VALORES (ID, TEXTO) VALUES (11, 'x')");
            QCOMPARE(Sql::scalar(db, sql, {"x"}).toInt(), 2);
        }
        QCOMPARE(Fb::comandosPreparados(db), preparados);
        Sql::exec(db, "DELETE FROM VALORES");
    }

    // Reads close together share one read transaction, still see what others commit
    // meanwhile, and the transaction ends once its time is up or the connection closes.
    void leiturasSeguidasNumaTransacao()
    {
        QSqlDatabase outra = t->connection("outra");
        const QString transacao = "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE";
        const QString abertas = "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = ?";
        const qlonglong conexao = Sql::scalar(db, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toLongLong();
        QElapsedTimer relogio;
        relogio.start();
        qlonglong primeira = 0;
        {
            const Sql::Leitura leitura(db);
            primeira = Sql::scalar(db, transacao).toLongLong();
            QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM VALORES WHERE TEXTO = 'y'").toInt(), 0);
        }
        Sql::exec(outra, "INSERT INTO VALORES (ID, TEXTO) VALUES (12, 'y')");
        {
            const Sql::Leitura leitura(db);
            QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM VALORES WHERE TEXTO = 'y'").toInt(), 1);
            if (relogio.elapsed() < 300)   // well inside the time a transaction is kept
                QCOMPARE(Sql::scalar(db, transacao).toLongLong(), primeira);
        }
        QCOMPARE(Sql::scalar(outra, abertas, {conexao}).toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(Sql::scalar(outra, abertas, {conexao}).toInt(), 0, 5000);
        {
            const Sql::Leitura leitura(db);
            QVERIFY(Sql::scalar(db, transacao).toLongLong() != primeira);
        }

        // Closed right after reading: the attachment goes, its kept transaction with it.
        QSqlDatabase breve = t->connection("breve");
        const qlonglong idBreve = Sql::scalar(breve, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toLongLong();
        {
            const Sql::Leitura leitura(breve);
            QCOMPARE(Sql::scalar(breve, "SELECT COUNT(*) FROM VALORES").toInt(), 1);
        }
        const QString nome = breve.connectionName();
        breve = QSqlDatabase();
        RemoverConexaoFirebird(nome);
        QCOMPARE(Sql::scalar(outra, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {idBreve}).toInt(), 0);
        Sql::exec(db, "DELETE FROM VALORES");
    }

    void buscaMaiorQueAColuna_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("igual") << "SELECT ID FROM VALORES WHERE TEXTO = ?";
        QTest::newRow("contendo") << "SELECT ID FROM VALORES WHERE TEXTO CONTAINING ?";
        QTest::newRow("começando") << "SELECT ID FROM VALORES WHERE TEXTO STARTING WITH ?";
        QTest::newRow("data set") << "SELECT ID FROM VALORES WHERE UPPER(TEXTO) = UPPER(?)";
    }
    void buscaMaiorQueAColuna()
    {
        QFETCH(QString, sql);
        Sql::exec(db, "INSERT INTO VALORES (ID, TEXTO) VALUES (20, 'abcdefghij')");
        QVERIFY(Sql::rows(db, sql, {QString("abcdefghij")}).size() == 1);
        QVERIFY(Sql::rows(db, sql, {QString("abcdefghij").repeated(500)}).isEmpty());
        QVERIFY(Sql::rows(db, sql, {QString("ç").repeated(11)}).isEmpty());
        Sql::exec(db, "DELETE FROM VALORES");
    }

    void definicoes()
    {
        Sql::exec(db, "CREATE TABLE TEMPORARIA (A INTEGER)");
        Sql::exec(db, "INSERT INTO TEMPORARIA (A) VALUES (1)");
        Sql::exec(db, "ALTER TABLE TEMPORARIA ADD B VARCHAR(5)");
        Sql::exec(db, "UPDATE TEMPORARIA SET B = 'ok'");
        QCOMPARE(Sql::scalar(db, "SELECT B FROM TEMPORARIA").toString(), QString("ok"));
        Sql::exec(db, "DROP TABLE TEMPORARIA");
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::exec(db, "SELECT * FROM TEMPORARIA"));
    }

    void contagemERetorno()
    {
        for (int i = 30; i < 35; ++i)
            Sql::exec(db, "INSERT INTO VALORES (ID, PEQUENO) VALUES (?, ?)", {i, i % 2});
        QCOMPARE(Sql::exec(db, "UPDATE VALORES SET GRANDE = 1 WHERE PEQUENO = 0"), 3);
        QCOMPARE(Sql::scalar(db, "UPDATE VALORES SET GRANDE = GRANDE + 1 WHERE ID = 30 RETURNING GRANDE").toInt(), 2);
        QCOMPARE(Sql::exec(db, "DELETE FROM VALORES WHERE ID >= 30"), 5);
    }

    // A write inside a transaction that fails leaves nothing of the transaction.
    void tudoOuNada()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::transacao(db, [&] {
            Sql::exec(db, "INSERT INTO VALORES (ID) VALUES (40)");
            Sql::exec(db, "INSERT INTO VALORES (ID) VALUES (40)");   // duplicate key
        }));
        QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM VALORES WHERE ID = 40").toInt(), 0);
        QVERIFY(!Sql::emTransacao(db));
    }

    // A row locked at another workstation: the write waits the set time, then says so.
    void esperaLimitada()
    {
        Sql::exec(db, "INSERT INTO VALORES (ID, PEQUENO) VALUES (50, 0)");
        // The holder lets go only once this side has given up (30 s at most), so a
        // wait without limit ends in a written row, not in the refusal.
        const auto [emUso, levou] = escreverComOutraSegurando(50, 1, 30000, false);
        QVERIFY(emUso);
        QVERIFY2(levou >= 900, qPrintable(QString::number(levou)));
        QCOMPARE(Sql::scalar(db, "SELECT PEQUENO FROM VALORES WHERE ID = 50").toInt(), 0);
        Sql::exec(db, "DELETE FROM VALORES");
    }

    // The server ends a lock wait up to a second early and reports it as an update
    // conflict: the write gives up when the time waited over all its runs reaches
    // the setting (not twice the setting), and still gets the row when it is let
    // go just before that.
    void esperaSomadaEntreTentativas_data()
    {
        QTest::addColumn<int>("espera");     // seconds
        QTest::addColumn<int>("segura");     // ms the other workstation holds the row; 0: until this side gave up
        QTest::addColumn<bool>("confirma");  // it commits its change (else rolls it back)
        QTest::addColumn<int>("esperado");   // PEQUENO afterwards; -1: refused as in use
        QTest::newRow("2 s, never let go") << 2 << 0 << false << -1;
        QTest::newRow("3 s, never let go") << 3 << 0 << false << -1;
        QTest::newRow("3 s, committed at 2.7 s") << 3 << 2700 << true << 6;
        QTest::newRow("3 s, rolled back at 2.7 s") << 3 << 2700 << false << 1;
    }
    void esperaSomadaEntreTentativas()
    {
        QFETCH(int, espera);
        QFETCH(int, segura);
        QFETCH(bool, confirma);
        QFETCH(int, esperado);
        Sql::exec(db, "INSERT INTO VALORES (ID, PEQUENO) VALUES (60, 0)");
        const auto [emUso, levou] = escreverComOutraSegurando(60, espera, segura > 0 ? segura : 30000, confirma);
        const int valor = Sql::scalar(db, "SELECT PEQUENO FROM VALORES WHERE ID = 60").toInt();
        Sql::exec(db, "DELETE FROM VALORES");
        const QString tempo = QString::number(levou) + " ms";
        if (esperado < 0) {
            QVERIFY2(emUso, qPrintable(tempo));
            QVERIFY2(levou >= espera * 1000 - 50 && levou <= espera * 1000 + 700, qPrintable(tempo));
            QCOMPARE(valor, 0);
        } else {
            QVERIFY2(!emUso, qPrintable(tempo));
            QVERIFY2(levou <= espera * 1000 + 700, qPrintable(tempo));
            QCOMPARE(valor, esperado);
        }
    }
};

QTEST_GUILESS_MAIN(TstFbClient)
#include "tst_fbclient.moc"

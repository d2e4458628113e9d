/*
 * Checks AtualizadorEsquema, which brings an older database up to the current schema.
 * catalogSnapshot reduces a database to sorted text lines for its columns, triggers and indexes,
 * so an upgraded old database can be compared line by line with a fresh one. upgradeAll runs the
 * four upgrade passes in a fixed order, and executados lists the statements that actually ran; an
 * empty list means nothing was needed. The remaining cases cover a step cut short, a column-size
 * change, two workstations upgrading at once, new indexes and whether the engine uses them,
 * trigger steps that wait for other workstations, and login upper-casing.
 */
#include "ground/fbclient.h"
#include "ground/firebird.h"
#include "ground/sql.h"
#include "core/data/upgrade.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QTest>

// Columns, sizes and objects a database must have once the upgrade ran.
static QStringList catalogSnapshot(const QSqlDatabase &db)
{
    // Each column becomes "TABLE.COLUMN type length domain", with the length 0 for columns that
    // have none. User triggers and indexes are added afterwards, so two databases with the same
    // structure give equal lists.
    QStringList out;
    const auto cols = Sql::rows(db,
        QStringLiteral("SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, "
                       "COALESCE(f.RDB$CHARACTER_LENGTH, 0), COALESCE(TRIM(rf.RDB$FIELD_SOURCE), '') "
                       "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                       "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                       "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 2"));
    for (const auto &c : cols) {
        // Domain names of plain columns are generated (RDB$nnn); only "BOOLEAN" matters.
        const QString domain = c[4].toString() == QLatin1String("BOOLEAN") ? QStringLiteral("BOOLEAN") : QString();
        out << QStringLiteral("%1.%2 %3 %4 %5").arg(c[0].toString(), c[1].toString(), c[2].toString(), c[3].toString(), domain);
    }
    for (const auto &t : Sql::rows(db, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
        out << QStringLiteral("trigger ") + t[0].toString();
    // Indexes named RDB$... are the ones the engine makes for keys and constraints. They are left
    // out so only named indexes are compared.
    for (const auto &t : Sql::rows(db, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1")))
        out << QStringLiteral("index ") + t[0].toString();
    return out;
}

// Runs the steps first and then the trigger, raw-material and cash-balance checks.
static void upgradeAll(AtualizadorEsquema &u)
{
    u.ExecutarPassos();
    u.VerificarTriggers();
    u.VerificarMateriaPrima();
    u.VerificarSaldoCaixa();
}

class TestUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void upToDateDatabaseRunsNothing()
    {
        TestDatabase t;
        AtualizadorEsquema u(t.connection());
        upgradeAll(u);
        // On a current database every pass finds its work done, so no statement runs.
        QCOMPARE(u.executados(), QStringList());
    }

    void olderDatabaseEndsLikeANewOne()
    {
        TestDatabase fresh;
        const QStringList wanted = catalogSnapshot(fresh.connection());

        TestDatabase old(TestDatabase::Schema::Old);
        QSqlDatabase db = old.connection();
        // The old schema must really differ, or the comparison after the upgrade would prove
        // nothing.
        QVERIFY(catalogSnapshot(db) != wanted);
        AtualizadorEsquema u(db);
        upgradeAll(u);
        QVERIFY(!u.executados().isEmpty());
        const QStringList got = catalogSnapshot(db);
        // Every line of the fresh catalog must appear after the upgrade. The only exception is
        // IDX_ indexes, which are required only when they belong to MATERIAPRIMA.
        for (const QString &w : wanted)
            if (!w.startsWith(QLatin1String("index IDX_")) || w.contains(QLatin1String("MATERIAPRIMA")))
                QVERIFY2(got.contains(w), qPrintable(w));
        // Yes/no columns added by the upgrade live in the text domain, not the native type.
        QVERIFY(got.contains(QStringLiteral("CONFIG.REINCLUIRITEM 37 5 BOOLEAN")));
        QCOMPARE(Sql::scalar(db, "SELECT REINCLUIRITEM FROM CONFIG").toString(), QString("True"));
        QCOMPARE(Sql::scalar(db, "SELECT LANCARTUDOCAIXA FROM CONFIG").toString(), QString("False"));
        // A second pass finds nothing to do.
        AtualizadorEsquema again(db);
        upgradeAll(again);
        QCOMPARE(again.executados(), QStringList());
    }

    void interruptedStepCompletes()
    {
        TestDatabase t(TestDatabase::Schema::Old);
        QSqlDatabase db = t.connection();
        // Only the first column of a multi-column step got in before the stop.
        Sql::exec(db, "ALTER TABLE pagtos ADD PARCELA INTEGER");
        Sql::exec(db, "ALTER TABLE config ADD REINCLUIRITEM \"BOOLEAN\"");
        AtualizadorEsquema u(db);
        u.ExecutarPassos();
        QVERIFY(u.ColunaExiste("pagtos", "GID_CADASTRO"));
        QVERIFY(u.ColunaExiste("pagtos", "TIPOPAGTO"));
        QCOMPARE(Sql::scalar(db, "SELECT REINCLUIRITEM FROM CONFIG").toString(), QString("True"));
    }

    void finishSizeChangesOnlyFromFifty_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("expected");
        QTest::newRow("50 grows") << 50 << 100;
        QTest::newRow("60 kept") << 60 << 60;
    }
    void finishSizeChangesOnlyFromFifty()
    {
        QFETCH(int, size);
        QFETCH(int, expected);
        TestDatabase t(TestDatabase::Schema::Old);
        QSqlDatabase db = t.connection();
        // The old schema already has ACABAMENTO at 50, so only the other sizes need the change.
        if (size != 50)
            Sql::exec(db, QStringLiteral("ALTER TABLE estoque ALTER COLUMN ACABAMENTO TYPE VARCHAR(%1)").arg(size));
        AtualizadorEsquema u(db);
        QCOMPARE(u.TamanhoColuna("estoque", "ACABAMENTO"), size);
        u.ExecutarPassos();
        // Only a size of exactly 50 grows to 100; any other size is left as it was.
        QCOMPARE(u.TamanhoColuna("estoque", "ACABAMENTO"), expected);
    }

    void concurrentUpgradeIsNotAnError()
    {
        TestDatabase t(TestDatabase::Schema::Old);
        QSqlDatabase a = t.connection("a");
        QSqlDatabase b = t.connection("b");
        AtualizadorEsquema ua(a), ub(b);
        ua.ExecutarPassos();
        // The other workstation probed before the change and runs statements already done.
        Sql::exec(b, "ALTER TABLE config DROP LANCARTUDOCAIXA");
        ub.ExecutarPassos();
        QVERIFY(ub.ColunaExiste("config", "LANCARTUDOCAIXA"));
    }

    void materiaPrimaAndTriggersCreated()
    {
        TestDatabase t(TestDatabase::Schema::Old);
        QSqlDatabase db = t.connection();
        AtualizadorEsquema u(db);
        // Both checks start from an old database that has neither the table nor the trigger.
        QVERIFY(!u.TabelaExiste("MATERIAPRIMA"));
        QVERIFY(!u.TriggerExiste("bi_users_userid"));
        u.VerificarTriggers();
        u.VerificarMateriaPrima();
        QVERIFY(u.TabelaExiste("MATERIAPRIMA"));
        QVERIFY(u.IndiceExiste("IDX_MATERIAPRIMA_IDFORNECEDOR"));
        QVERIFY(u.TriggerExiste("BI_USERS_USERID"));
        // The trigger gives keys to rows inserted without one.
        Sql::exec(db, "INSERT INTO GROUPS (GROUPNAME) VALUES ('Caixa')");
        QVERIFY(Sql::scalar(db, "SELECT GROUPID FROM GROUPS WHERE GROUPNAME = 'Caixa'").toInt() > 0);
    }

    // The filters of a shop with years of data get their indexes from the upgrade,
    // and the engine uses them: the latest orders walk the descending one.
    void filterIndexesAdded_data()
    {
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("consulta");
        QTest::newRow("customers of a month") << "IDX_CADASTRO_DATACADASTRO"
                                              << "SELECT IDCADASTRO FROM CADASTRO WHERE DATACADASTRO BETWEEN ? AND ?";
        QTest::newRow("orders to collect") << "IDX_PEDIDOS_DATACOBRANCA"
                                           << "SELECT IDPEDIDO FROM PEDIDOS WHERE DATACOBRANCA BETWEEN ? AND ?";
        QTest::newRow("latest orders") << "IDX_PEDIDOS_DATAPEDIDO_DESC"
                                       << "SELECT FIRST 20 IDPEDIDO FROM PEDIDOS ORDER BY DATAPEDIDO DESC";
        // Lists end their order with the key: the index walks it, either way.
        QTest::newRow("orders of a day by number") << "IDX_PEDIDOS_DATAPEDIDO_ID"
                                                   << "SELECT FIRST 20 IDPEDIDO FROM PEDIDOS ORDER BY DATAPEDIDO, IDPEDIDO";
        QTest::newRow("latest orders by number") << "IDX_PEDIDOS_DATAPEDIDO_ID_DESC"
                                                 << "SELECT FIRST 20 IDPEDIDO FROM PEDIDOS ORDER BY DATAPEDIDO DESC, IDPEDIDO DESC";
        QTest::newRow("customers by name") << "IDX_CADASTRO_NOME_ID"
                                           << "SELECT FIRST 20 IDCADASTRO FROM CADASTRO ORDER BY NOME, IDCADASTRO";
    }
    void filterIndexesAdded()
    {
        QFETCH(QString, indice);
        QFETCH(QString, consulta);
        TestDatabase t(TestDatabase::Schema::Old);
        QSqlDatabase db = t.connection();
        AtualizadorEsquema u(db);
        QVERIFY(!u.IndiceExiste(indice));
        u.ExecutarPassos();
        QVERIFY(u.IndiceExiste(indice));
        // Besides existing, the index must show up in the engine's plan for the query of that row.
        const QString plan = Fb::plano(db, consulta);
        QVERIFY2(plan.contains(indice), qPrintable(plan));
        // RDB$INDEX_TYPE must be 1 exactly for the indexes whose names end in _DESC, and 0 for the
        // others.
        QCOMPARE(Sql::scalar(db, "SELECT COALESCE(RDB$INDEX_TYPE, 0) FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = ?", {indice}).toInt(),
                 indice.endsWith("_DESC") ? 1 : 0);
    }

    // The steps that add triggers wait until no other workstation is attached:
    // the user is told why and may try again, or give up with nothing run.
    void gatilhosEsperamOutrasEstacoes_data()
    {
        QTest::addColumn<bool>("tentarDeNovo");
        QTest::newRow("the other closes, try again") << true;
        QTest::newRow("given up") << false;
    }
    void gatilhosEsperamOutrasEstacoes()
    {
        QFETCH(bool, tentarDeNovo);
        FakePrompt prompt;
        TestDatabase t(TestDatabase::Schema::Old);
        QSqlDatabase db = t.connection("esta");
        QSqlDatabase outra = t.connection("outra");
        // The query makes sure the second connection is really attached, so the upgrade sees one
        // other workstation.
        Sql::scalar(outra, "SELECT COUNT(*) FROM RDB$DATABASE");
        AtualizadorEsquema u(db);
        u.ExecutarPassos();
        QVERIFY(u.FaltamGatilhos());
        if (tentarDeNovo) {
            // The callback runs while the question is on screen and closes the other workstation's
            // connection, so answering Yes leads to a retry that finds this workstation alone.
            prompt.enquantoPergunta = [&] { FecharConexaoFirebird(outra.connectionName()); };
            prompt.answers = {Prompt::Yes};
        } else {
            prompt.answers = {Prompt::No};
        }
        // ExecutarGatilhos answers whether the trigger steps ran. After Cancelar neither trigger
        // exists, and FaltamGatilhos still reports them as missing.
        QCOMPARE(u.ExecutarGatilhos(), tentarDeNovo);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.lastText(), QString("O banco de dados precisa ser atualizado, e isso só pode ser feito com apenas esta "
                                            "estação conectada.\rHá 1 outra estação conectada agora.\r\rFeche o ZUV nas outras "
                                            "estações e clique em \"Tentar novamente\"."));
        QCOMPARE(prompt.shown.first().captions, (QStringList{"Tentar novamente", "Cancelar"}));
        QCOMPARE(u.TriggerExiste("AIUD_CAIXA_SALDO"), tentarDeNovo);
        QCOMPARE(u.TriggerExiste("BI_USERS_USERID"), tentarDeNovo);
        QCOMPARE(u.FaltamGatilhos(), !tentarDeNovo);
        // Alone, nothing is asked.
        if (!tentarDeNovo) {
            FecharConexaoFirebird(outra.connectionName());
            QVERIFY(u.ExecutarGatilhos());
            // Once this workstation is alone, the steps run with no new box, so the count stays at
            // one.
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY(!u.FaltamGatilhos());
        }
    }

    void loginNamesUpperCasedOnce()
    {
        TestDatabase t;
        QSqlDatabase db = t.connection();
        Sql::exec(db, "INSERT INTO USERS (LOGINNAME, FULLNAME, PWD) VALUES ('joão', 'João', 'x')");
        Sql::exec(db, "INSERT INTO USERS (LOGINNAME, FULLNAME, PWD) VALUES ('maria', 'Maria', 'x')");
        Sql::exec(db, "INSERT INTO USERS (LOGINNAME, FULLNAME, PWD) VALUES ('MARIA', 'Maria 2', 'x')");
        Sql::exec(db, "INSERT INTO USERACCESS (USERNAME, PERMISSION) VALUES ('joão', 'CAIXA')");
        Sql::exec(db, "INSERT INTO USERACCESS (USERNAME, PERMISSION) VALUES ('maria', 'CAIXA')");
        AtualizadorEsquema u(db);
        // 'joão' becomes 'JOÃO' and its USERACCESS row is renamed with it. 'maria' would collide
        // with the existing 'MARIA', so both the user and its access row keep the lowercase name.
        u.AtualizarLoginsUsuarios();
        const auto names = Sql::rows(db, "SELECT LOGINNAME FROM USERS ORDER BY USERID");
        QStringList got;
        for (const auto &r : names)
            got << r[0].toString();
        // The accented name follows the locale's upper case; the colliding one stays.
        QVERIFY(got.contains(QString::fromUtf8("JOÃO")));
        QVERIFY(got.contains("maria"));
        QCOMPARE(got.count("MARIA"), 1);
        QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM USERACCESS WHERE USERNAME = ?", {QString::fromUtf8("JOÃO")}).toInt(), 1);
        QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM USERACCESS WHERE USERNAME = 'maria'").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"

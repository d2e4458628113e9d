// The main window's receive, post and reverse commands and the counter sale:
// enabled for an administrator, each opens its window or runs.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "orders/receber/telalernumero.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/testdb.h"

#include "platform/dataset/dataset.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

// Passwords are off and init() installs an administrator session directly, so building
// TTelaPrincipal shows no login modal and every command starts enabled. All tests share one
// database and one data module.
class TestTelaPrincipalReceber : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakePrompt> m_prompt;
    // cleanupTestCase resets the members in reverse order: the data module first, then the prompt,
    // then the database.
    std::unique_ptr<TdmZUV> m_dm;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        // The network settings are written before the data module is created and DataModuleCreate
        // runs.
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        dmZUV = m_dm.get();
        m_dm->DataModuleCreate();
        // Turns off passwords, the backup request and the agenda update, then refreshes the cached
        // CONFIG row so the window reads the new values.
        Sql::exec(m_dm->zcFirebird(), "UPDATE CONFIG SET USARSENHAS = 'False', SOLICITARBACKUP = 'False', ATUALIZARAGENDA = 'False'");
        m_dm->tbConfig->refresh();
    }
    void init()
    {
        // Replaces the session directly instead of logging in: ADMIN, an administrator at level 5.
        Sessao s;
        s.CurrentUser = s.UserName = QStringLiteral("ADMIN");
        s.IsAdmin = true;
        s.LevelNumber = 5;
        SubstituirSessao(s);
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        LimparSessao();
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    // Each row gives a command and the objectName of the single modal it is expected to open.
    void abre_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("janela");
        QTest::newRow("acCopiadora") << "acCopiadora" << "TelaVendaDireta";
        QTest::newRow("menu Pedido Avulso") << "Atendimento_PedidoAvulso" << "TelaVendaDireta";
        QTest::newRow("menu by number") << "Financeiro_ReceberPedidoPorNumero" << "TelaLerNumero";
    }
    void abre()
    {
        QFETCH(QString, comando);
        QFETCH(QString, janela);
        TTelaPrincipal tela;
        QAction *a = tela.acao(comando);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        QStringList vistas;
        ModalScript roteiro;
        // Records the modal's name and rejects it, so the dialog closes without acting. The cast
        // assumes every modal shown is a QDialog.
        roteiro.steps = {[&](QWidget *w) {
            vistas << w->objectName();
            static_cast<QDialog *>(w)->reject();
        }};
        a->trigger();
        QCOMPARE(vistas, QStringList{janela});
    }

    // Commands that work on the current rows run and, with none, do nothing.
    void rodam_data()
    {
        QTest::addColumn<QString>("comando");
        for (const char *c : {"acReceberParcela", "acReceberPedidoAvulso", "acLancarPedido", "acEstornarRecebimento",
                              "acEstornarPedidoAvulso"})
            QTest::newRow(c) << QString(c);
    }
    // roteiro counts every modal shown while the command runs, so 0 means the command ran without
    // opening a window.
    void rodam()
    {
        QFETCH(QString, comando);
        TTelaPrincipal tela;
        QAction *a = tela.acao(comando);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        ModalScript roteiro;
        a->trigger();
        QCOMPARE(roteiro.shown, 0);
    }

    // A receive or reverse command with an edit pending on its rows writes
    // nothing, opens no window and asks for the edit to be confirmed or
    // cancelled; the edit stays as typed.
    void comEdicaoPendente_data()
    {
        QTest::addColumn<QString>("comando");
        for (const char *c : {"acReceberParcela", "acEstornarRecebimento", "acReceberPedidoAvulso", "acEstornarPedidoAvulso"})
            QTest::newRow(c) << QString(c);
    }
    void comEdicaoPendente()
    {
        QFETCH(QString, comando);
        // Names containing "Avulso" use a counter-sale order with no customer (IDCADASTRO null,
        // TIPOPEDIDO 'AVULSO'). Otherwise order 901 belongs to customer 900.
        const bool avulso = comando.contains("Avulso");
        TTelaPrincipal tela;
        const QSqlDatabase db = m_dm->zcFirebird();
        // These tables are emptied so that the checks below, such as an empty CAIXA, start from
        // nothing.
        for (const char *t : {"CAIXA", "PAGTOS", "ITENSPEDIDO", "PEDIDOS", "CADASTRO"})
            Sql::exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, GID) VALUES (900, 'Ana', 'g900')");
        Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, STATUS, DATAPEDIDO, DATACOBRANCA, VALORPEDIDO, "
                      "VALORTOTAL, VALORPAGO, RECEBIDO, QUANTPARCELAS, PARCELASPAGAS) "
                      "VALUES (901, ?, ?, 'Processando', CURRENT_DATE, CURRENT_DATE, 10, 10, 0, 'False', 1, 0)",
                  {avulso ? QVariant() : QVariant(900), avulso ? "AVULSO" : "NORMAL"});
        Sql::exec(db, "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, PARCELA, NUMERODOCTO, DATAVENCTO, VALOR, VALORTOTAL, VALORPAGO, "
                      "RECEBIDO, LANCADOCAIXA) VALUES (902, 901, 1, '01/01', CURRENT_DATE, 10, 10, 0, 'False', 'False')");
        // Points at the data set that is left with an unposted edit.
        DataSet *pendente = nullptr;
        if (avulso) {
            pendente = m_dm->tbPedidoAvulso;
            pendente->close();
            pendente->open();
            QVERIFY(pendente->locate("IDPEDIDO", 901));
            pendente->edit();
            pendente->fieldByName("VALORDESCONTO")->setValue(2.0);
        } else {
            DataSet *c = m_dm->tbCadastro;
            c->close();
            // tbCadastro is narrowed to customer 900. Each detail set is refreshed if it is
            // already open and opened otherwise, so that it reads that customer's rows.
            c->setSQL("SELECT * FROM cadastro WHERE IDCADASTRO = :IDCADASTRO");
            c->setParam("IDCADASTRO", 900);
            c->open();
            for (DataSet *ds : {m_dm->tbPedido, m_dm->tbItem, m_dm->tbPagto})
                ds->active() ? ds->refresh() : ds->open();
            pendente = m_dm->tbPagto;
            QVERIFY(pendente->locate("IDPAGTO", 902));
            pendente->edit();
            // VALOR goes from the inserted 10 to 40, but the edit is not posted.
            pendente->fieldByName("VALOR")->setValue(40.0);
        }
        m_prompt->shown.clear();
        ModalScript roteiro;
        tela.acao(comando)->trigger();
        QCOMPARE(roteiro.shown, 0);
        QCOMPARE(m_prompt->texts(), QStringList{"Confirme ou cancele as alterações!"});
        // The command neither posted nor cancelled the edit.
        QVERIFY(pendente->isEditing());
        // After cancelling, the rows must hold what was inserted. A null VALORDESCONTO also reads
        // as 0.0, the payment VALOR is still 10, and CAIXA has no rows.
        pendente->cancel();
        const QVariantMap p = Sql::records(db, "SELECT VALORDESCONTO, VALORPAGO, RECEBIDO FROM PEDIDOS WHERE IDPEDIDO = 901").value(0);
        QCOMPARE(p.value("VALORDESCONTO").toDouble(), 0.0);
        QCOMPARE(p.value("VALORPAGO").toDouble(), 0.0);
        QCOMPARE(p.value("RECEBIDO").toString(), QString("False"));
        QCOMPARE(Sql::scalar(db, "SELECT VALOR FROM PAGTOS WHERE IDPAGTO = 902").toDouble(), 10.0);
        QCOMPARE(Sql::scalar(db, "SELECT COUNT(*) FROM CAIXA").toInt(), 0);
    }

    void porNumeroRecusado()
    {
        TTelaPrincipal tela;
        // Sets the global number that the command reads; "12a" contains a letter and is expected
        // to produce "Pedido não encontrado!".
        NumeroPedidoReceber = QStringLiteral("12a");
        tela.acReceberPedidoPorNumero->trigger();
        QCOMPARE(m_prompt->lastText(), QString("Pedido não encontrado!"));
    }

    // The prompt stays open for the next number and closes on an empty one.
    void promptNumero()
    {
        QStringList recebidos;
        // The callback receives each number that is entered.
        TTelaLerNumero prompt([&](const QString &n) { recebidos << n; });
        prompt.show();
        prompt.edtNumero->setText("123");
        // Return hands "123" to the callback, clears the field and keeps the prompt open.
        QTest::keyClick(prompt.edtNumero, Qt::Key_Return);
        QCOMPARE(recebidos, QStringList{"123"});
        QVERIFY(prompt.isVisible());
        QCOMPARE(prompt.edtNumero->text(), QString());
        // The letter is dropped while typing, so "4a5" leaves "45".
        QTest::keyClicks(prompt.edtNumero, "4a5");
        QCOMPARE(prompt.edtNumero->text(), QString("45"));
        prompt.edtNumero->clear();
        // Enter on an empty field closes the prompt without calling the callback, so only "123"
        // was received.
        QTest::keyClick(prompt.edtNumero, Qt::Key_Enter);
        QVERIFY(!prompt.isVisible());
        QCOMPARE(recebidos.size(), 1);
    }
};

QTEST_MAIN(TestTelaPrincipalReceber)
#include "tst_telaprincipal_receber.moc"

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

#include <QAction>
#include <QLineEdit>
#include <QTest>

class TestTelaPrincipalReceber : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        dmZUV = m_dm.get();
        m_dm->DataModuleCreate();
        Sql::exec(m_dm->zcFirebird(), "UPDATE CONFIG SET USARSENHAS = 'False', SOLICITARBACKUP = 'False', ATUALIZARAGENDA = 'False'");
        m_dm->tbConfig->refresh();
    }
    void init()
    {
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

    void porNumeroRecusado()
    {
        TTelaPrincipal tela;
        NumeroPedidoReceber = QStringLiteral("12a");
        tela.acReceberPedidoPorNumero->trigger();
        QCOMPARE(m_prompt->lastText(), QString("Pedido não encontrado!"));
    }

    // The prompt stays open for the next number and closes on an empty one.
    void promptNumero()
    {
        QStringList recebidos;
        TTelaLerNumero prompt([&](const QString &n) { recebidos << n; });
        prompt.show();
        prompt.edtNumero->setText("123");
        QTest::keyClick(prompt.edtNumero, Qt::Key_Return);
        QCOMPARE(recebidos, QStringList{"123"});
        QVERIFY(prompt.isVisible());
        QCOMPARE(prompt.edtNumero->text(), QString());
        QTest::keyClicks(prompt.edtNumero, "4a5");
        QCOMPARE(prompt.edtNumero->text(), QString("45"));
        prompt.edtNumero->clear();
        QTest::keyClick(prompt.edtNumero, Qt::Key_Enter);
        QVERIFY(!prompt.isVisible());
        QCOMPARE(recebidos.size(), 1);
    }
};

QTEST_MAIN(TestTelaPrincipalReceber)
#include "tst_telaprincipal_receber.moc"

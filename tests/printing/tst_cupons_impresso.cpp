/*
 * Checks that the roll-coupon actions for an order (id 10) and a counter sale (id 13) set
 * PEDIDOS.IMPRESSO only in the allowed cases. Each data row clears the flag, writes
 * ImpressaoDireta to the ini, and scripts the modal preview either to print all pages or to reject
 * it. With no printer queue, every attempt to print fails. The test then compares the action's
 * result, the stored flag, how many previews were shown and the last prompt text.
 */
#include "ground/sql.h"
#include "ground/inifile.h"
#include "printing/cupons/cupons.h"
#include "printing/textmode/txtprint_preview.h"
#include "fakeprinters.h"
#include "support/dmfixture.h"
#include "support/lojapequena.h"
#include "support/modalscript.h"

#include <QTest>

// A roll coupon marks its order or counter sale printed only when it printed,
// or when the preview was closed without trying to print.
class TestCuponsImpresso : public QObject, LojaPequenaFixture
{
    Q_OBJECT
    FakePrinters printers;   // none: no queue to send to

    // Reads the flag back as text, so the checks expect the stored strings "True" or "False"
    // rather than a boolean.
    QString impresso(int id)
    {
        return Sql::scalar(m_amb->dm.zcFirebird(), "SELECT IMPRESSO FROM PEDIDOS WHERE IDPEDIDO = ?", {id}).toString();
    }

private slots:
    void initTestCase() { abrirLoja(); }
    void cleanupTestCase() { fecharLoja(); }
    void init() { esquecerMostrados(); }

    void marcaSoOQueImprimiu_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<bool>("direta");
        QTest::addColumn<bool>("imprimirDaPrevia");
        QTest::addColumn<bool>("marcado");
        // With direct printing no preview is expected. Only the rejected-preview rows should come
        // back marked, because there is no printer for a print attempt to reach.
        QTest::newRow("pedido, direta, falhou") << 10 << true << false << false;
        QTest::newRow("avulso, direta, falhou") << 13 << true << false << false;
        QTest::newRow("pedido, prévia fechada") << 10 << false << false << true;
        QTest::newRow("avulso, prévia fechada") << 13 << false << false << true;
        QTest::newRow("pedido, prévia, falhou") << 10 << false << true << false;
    }
    void marcaSoOQueImprimiu()
    {
        QFETCH(int, pedido);
        QFETCH(bool, direta);
        QFETCH(bool, imprimirDaPrevia);
        QFETCH(bool, marcado);
        // Clears the flag first, so a True left by an earlier row or run cannot pass a row that
        // expects False.
        Sql::exec(m_amb->dm.zcFirebird(), "UPDATE PEDIDOS SET IMPRESSO = 'False' WHERE IDPEDIDO = ?", {pedido});
        GravarIni("zuv", "Config", "ImpressaoDireta", direta ? "1" : "0");
        ModalScript roteiro;
        roteiro.steps = {[imprimirDaPrevia](QWidget *w) {
            auto *previa = qobject_cast<TFrmPreview *>(w);
            QVERIFY(previa);
            if (imprimirDaPrevia)
                previa->btnPrintAllPagesClick();
            else
                previa->reject();
        }};
        const Money valor = Money::fromCents(10010);
        // The row's id picks the action: 13 goes to the counter-sale action and any other id to
        // the order action.
        const bool ok = pedido == 13 ? acImprimirCupomAvulso(pedido, valor, valor) : acImprimirCupomPedido(pedido, valor, valor);
        QCOMPARE(ok, marcado);
        QCOMPARE(impresso(pedido), marcado ? QString("True") : QString("False"));
        // Direct printing skips the preview, so the script must have seen zero windows, and
        // exactly one otherwise.
        QCOMPARE(roteiro.shown, direta ? 0 : 1);
        // The failure message is checked only on the rows where nothing was marked.
        if (!marcado)
            QCOMPARE(m_amb->prompt.texts().last(), QString("Nenhuma impressora selecionada."));
    }
};

QTEST_MAIN(TestCuponsImpresso)
#include "tst_cupons_impresso.moc"

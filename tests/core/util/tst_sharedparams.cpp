/*
 * Checks the shared parameter globals: their start values, that the data-set references become
 * null when their data set is deleted, and that RestaurarParametrosCompartilhados returns every
 * changed global to its start value. checkStartValues is a plain private method, not a slot, so
 * QtTest never runs it on its own; slots call it.
 */
#include "core/util/sharedparams.h"
#include "platform/dataset/dataset.h"

#include <QTest>

class TestSharedParams : public QObject
{
    Q_OBJECT

    void checkStartValues()
    {
        QCOMPARE(ModoTela, 0);
        QCOMPARE(ParametroInteiro, 0);
        QCOMPARE(ParametroTexto, QString());
        QCOMPARE(ModoImpressao, 0);
        QCOMPARE(ExcetoOrcamentos, 0);
        QCOMPARE(TipoPedidoAtual, 0);
        QCOMPARE(OrigemChamada, 0);
        QCOMPARE(HistoricoBuscaAberto, false);
        QVERIFY(DataSetPesquisa.isNull() && DataSetQrcode.isNull());
        QCOMPARE(TipoPeriodo, 30);
        QVERIFY(PeriodoInicio.isEmpty() && PeriodoFim.isEmpty());
        QCOMPARE(PeriodoInicioData, DataHoraZero());
        QVERIFY(NomeEntregador.isEmpty() && FiltroEntregador.isEmpty());
        QVERIFY(ValorLancamento.isZero() && ValorRecebido.isZero());
        QVERIFY(ValorPagoInformado.isZero() && ValorTotalDevido.isZero());
        QCOMPARE(FormaRecebimento, QString());
        QCOMPARE(CaixaDataVencimento, DataHoraZero());
        QCOMPARE(CaixaDataLancamento, DataHoraZero());
        // DataRecebimento starts at today's midnight, not at the zero date that the other dates
        // use.
        QCOMPARE(DataRecebimento, QDateTime(QDate::currentDate(), QTime(0, 0)));
        QVERIFY(CaixaSituacao.isEmpty() && CaixaObservacao.isEmpty());
        QCOMPARE(TipoBaixa, 0);
        QCOMPARE(UltimaParcela, false);
        QCOMPARE(NumeroPedidoReceber, QString("-1"));
        QCOMPARE(MostrarSaldoCaixa, false);
        QVERIFY(NomeClienteQrcode.isEmpty() && TituloQrcode.isEmpty());
        QCOMPARE(NivelAcesso, 5);
        QCOMPARE(VersaoExecutavel, QString());
        QCOMPARE(NomeIniConfig, QString("zuv"));
        QCOMPARE(NomeIniRede, QString("rede"));
        QCOMPARE(LinhaTxtPrint, 0);
        QCOMPARE(MargemSuperiorEtiqueta, 15);
        QCOMPARE(MargemEsquerdaEtiqueta, 11);
    }

private slots:
    // Slots run in declaration order, so this one sees the globals before any other slot changes
    // them.
    void startValues()
    {
        checkStartValues();
    }

    void zeroDateIsBefore1900()
    {
        // The posting routine treats dates below 1.1.1900 as "not set".
        QVERIFY(DataHoraZero().isValid());
        QVERIFY(DataHoraZero() < QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    }

    // The references act as guarded pointers: deleting the data set must null both with no further
    // call. Leaving them null also keeps the start state for later slots.
    void dataSetReferencesDoNotDangle()
    {
        auto *catalogo = new DataSet(QStringLiteral("tbItemEstoque"));
        DataSetPesquisa = catalogo;
        DataSetQrcode = catalogo;
        QCOMPARE(DataSetPesquisa.data(), catalogo);
        delete catalogo; // the stock window closed
        QVERIFY(DataSetPesquisa.isNull());
        QVERIFY(DataSetQrcode.isNull());
    }

    // The data set is still alive on the stack when restoring, so a passing check proves that
    // restoring clears DataSetQrcode itself.
    void restoreAfterUse()
    {
        DataSet ds(QStringLiteral("qryPedidos"));
        DataSetQrcode = &ds;
        ModoTela = -1;
        ParametroInteiro = 30;
        ParametroTexto = "DESCRICAOPRODUTO";
        ModoImpressao = 503;
        TipoPeriodo = 999;
        PeriodoInicio = "01.03.2024";
        ValorLancamento = Money::fromCents(12345);
        CaixaDataLancamento = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        NumeroPedidoReceber = "0";
        NivelAcesso = 1;
        UltimaParcela = true;
        MargemEsquerdaEtiqueta = 3;
        RestaurarParametrosCompartilhados();
        checkStartValues();
    }
};

QTEST_APPLESS_MAIN(TestSharedParams)
#include "tst_sharedparams.moc"

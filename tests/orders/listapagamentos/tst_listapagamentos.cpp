/*
 * Checks the payments list: the filters and ordering of MontarConsulta, the totals Somar reads
 * from dmZUV's qryPagto, the date presets of AplicarAtalho, the export file name, the row colours
 * and the TTelaListaPagamentos window. initTestCase builds one Ambiente, points the global dmZUV
 * at its data module and inserts the customer, orders and instalments that every test reads.
 * cleanupTestCase undoes this in reverse order. The query tests build the statement themselves and
 * reopen the shared qryPagto through listar. The window tests reopen the same query by clicking
 * the filter button.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "orders/listapagamentos/consultapagamentos.h"
#include "orders/listapagamentos/telalistapagamentos.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "support/dmfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ConsultaPagamentos;

// The payments list over a fixture: instalments of two customer orders (one
// cancelled) and of a counter sale, due around March 2025.
class TestListaPagamentos : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    QSqlDatabase db() { return m_amb->dm.zcFirebird(); }
    // Inserts one instalment, with its id as text for the document number. recebido goes in as
    // given, so a row can store 'True', 'False' or a null string, and the filter rows below show
    // that a null counts as not received.
    void parcela(int id, int pedido, const QDate &vencto, double valor, double pago, const QVariant &recebido)
    {
        Sql::exec(db(), "INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, NUMERODOCTO, DATAVENCTO, VALOR, VALORPAGO, RECEBIDO) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {id, pedido, QString::number(id), vencto, valor, pago, recebido});
    }
    QList<int> listar(const Filtro &f)
    {
        // MontarConsulta returns the SQL text and its named parameters, which are bound one by one
        // after setSQL.
        const ConsultaSql c = MontarConsulta(f);
        DataSet *q = dmZUV->qryPagto;
        // Closing first lets the new statement replace the one that an earlier test or click left
        // open.
        q->close();
        q->setSQL(c.sql);
        for (const auto &[nome, valor] : c.params)
            q->setParam(nome, valor);
        q->open();
        QList<int> ids;
        for (q->first(); !q->eof(); q->next())
            ids << q->fieldByName("IDPAGTO")->asInteger();
        // Sorted so that the comparison checks which instalments match, not the ORDER BY the
        // statement carries.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        // The list code reads the global dmZUV, so it must point at this fixture's data module
        // before any query runs.
        dmZUV = &m_amb->dm;
        Sql::exec(db(), "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (7, 'Maria')");
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, STATUS) VALUES (1, 7, 'NORMAL', 'Processando')");
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, STATUS) VALUES (2, 7, 'NORMAL', 'Cancelado')");
        Sql::exec(db(), "INSERT INTO PEDIDOS (IDPEDIDO, TIPOPEDIDO) VALUES (3, 'AVULSO')");
        // A null QVariant of string type, which stores a NULL RECEBIDO.
        const QVariant nulo(QMetaType::fromType<QString>());
        // Order 1 has three instalments: one received on 1 March, one unreceived on 31 March, and
        // one with no RECEBIDO on 1 April, just after the period the tests use.
        parcela(10, 1, QDate(2025, 3, 1), 33.33, 33.33, "True");
        parcela(11, 1, QDate(2025, 3, 31), 33.33, 0, "False");
        parcela(12, 1, QDate(2025, 4, 1), 33.34, 0, nulo);
        // Instalment 20 belongs to the cancelled order 2. Instalment 30 belongs to the counter
        // sale, whose order has no customer.
        parcela(20, 2, QDate(2025, 3, 10), 50, 0, nulo);
        parcela(30, 3, QDate(2025, 3, 10), 9, 9, "True");
    }
    void cleanupTestCase()
    {
        // Cleared before the reset, so the global never points at a destroyed data module.
        dmZUV = nullptr;
        m_amb.reset();
    }

    void filtros_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("periodo");
        QTest::addColumn<QList<int>>("ids");
        // For 1–31 March, instalments 10 and 11 fall on the bounds and 12 falls after them.
        // Instalment 30, of the counter sale without a customer, is missing from every row.
        QTest::newRow("todos no período") << "Todos" << true << QList<int>{10, 11, 20};
        QTest::newRow("todos sem período") << "Todos" << false << QList<int>{10, 11, 12, 20};
        QTest::newRow("recebido") << "Recebido" << false << QList<int>{10};
        // Unreceived, of orders that are not cancelled; the bounds are included.
        QTest::newRow("pendente no período") << "Pendente" << true << QList<int>{11};
        // Instalment 12 has a null RECEBIDO and still counts as pending. Instalment 20 is left out
        // because its order is cancelled.
        QTest::newRow("pendente sem período") << "Pendente" << false << QList<int>{11, 12};
        // Only the instalment of the cancelled order is listed, whatever its RECEBIDO.
        QTest::newRow("cancelado") << "Cancelado" << false << QList<int>{20};
    }
    void filtros()
    {
        QFETCH(QString, status);
        QFETCH(bool, periodo);
        QFETCH(QList<int>, ids);
        Filtro f;
        f.status = status;
        f.periodo = periodo;
        // The bounds are set in every row but only matter when periodo is true.
        f.inicio = QDate(2025, 3, 1);
        f.fim = QDate(2025, 3, 31);
        QCOMPARE(listar(f), ids);
    }

    void ordemSoDaLista_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QString>("coluna");
        QTest::newRow("nome") << "Nome do Cliente" << "c.NOME";
        QTest::newRow("forma") << "Tipo de Pagamento" << "p.FORMAPAGAMENTO";
        QTest::newRow("vencimento") << "Data Vencimento" << "p.DATAVENCTO";
        QTest::newRow("pagamento") << "Data Pagamento" << "p.DATAPAGTO";
        // Text outside the known captions falls back to the payment date, so it never reaches the
        // SQL.
        QTest::newRow("texto estranho") << "1; DROP TABLE PAGTOS" << "p.DATAPAGTO";
    }
    void ordemSoDaLista()
    {
        QFETCH(QString, ordem);
        QFETCH(QString, coluna);
        // The caption maps to a column, and the built SQL must end with it. For example, 'Data
        // Vencimento' ends the SQL with ORDER BY p.DATAVENCTO.
        QCOMPARE(ColunaOrdem(ordem), coluna);
        Filtro f;
        f.ordem = ordem;
        QVERIFY(MontarConsulta(f).sql.endsWith("ORDER BY " + coluna));
    }

    // Three instalments of 33.33/33.33/33.34 add up to exactly 100.00.
    void totaisExatos()
    {
        Filtro f;
        f.periodo = false;
        f.status = "Todos";
        // Without a period, instalments 10, 11, 12 and 20 are left open in qryPagto, and Somar
        // then reads that query.
        QCOMPARE(listar(f).size(), 4);
        const Totais t = Somar(*dmZUV->qryPagto);
        // 33.33 + 33.33 + 33.34 + 50 = 150.00. Only instalment 10 is paid. The expected strings
        // use a decimal comma.
        QCOMPARE(t.valor.toString(2), QString("150,00"));
        QCOMPARE(t.pago.toString(2), QString("33,33"));
    }

    void atalhos_data()
    {
        QTest::addColumn<QString>("atalho");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<bool>("inicioLigado");
        QTest::addColumn<bool>("fimLigado");
        // i0 and f0 stand for the dates already in the edits. qua is Wednesday 5 March 2025.
        const QDate i0(2020, 1, 1), f0(2020, 1, 2), qua(2025, 3, 5);
        QTest::newRow("vazio") << "" << qua << i0 << f0 << true << true;
        QTest::newRow("todos") << "TODOS" << qua << i0 << f0 << false << false;
        QTest::newRow("dia") << "Dia Atual" << qua << qua << qua << true << true;
        // Weeks run Sunday to Saturday. Wednesday 5 March gives 2–8 March, and a Sunday or
        // Saturday today stays inside its own week.
        QTest::newRow("semana") << "Semana" << qua << QDate(2025, 3, 2) << QDate(2025, 3, 8) << true << true;
        QTest::newRow("semana no domingo") << "Semana" << QDate(2025, 3, 9) << QDate(2025, 3, 9) << QDate(2025, 3, 15) << true << true;
        QTest::newRow("semana no sábado") << "Semana" << QDate(2025, 3, 8) << QDate(2025, 3, 2) << QDate(2025, 3, 8) << true << true;
        // February 2024 ends on the 29th.
        QTest::newRow("mês") << "Mês Atual" << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29) << true << true;
        // The previous month, asked for in January, rolls back to December of the year before.
        QTest::newRow("mês anterior em janeiro") << "Mês Anterior" << QDate(2025, 1, 15) << QDate(2024, 12, 1) << QDate(2024, 12, 31) << true << true;
        // Bimestre, Trimestre and Semestre start on the first of the previous month. They end at
        // the end of this month, of the next month, and of the month four ahead. From 5 March this
        // gives 1 February to 31 March, 30 April and 31 August.
        QTest::newRow("bimestre") << "Bimestre" << qua << QDate(2025, 2, 1) << QDate(2025, 3, 31) << true << true;
        QTest::newRow("trimestre") << "Trimestre" << qua << QDate(2025, 2, 1) << QDate(2025, 4, 30) << true << true;
        QTest::newRow("semestre") << "Semestre" << qua << QDate(2025, 2, 1) << QDate(2025, 8, 31) << true << true;
        // From 20 November, the semester runs from October to April of the next year.
        QTest::newRow("semestre virando o ano") << "Semestre" << QDate(2025, 11, 20) << QDate(2025, 10, 1) << QDate(2026, 4, 30) << true << true;
        QTest::newRow("ano") << "Ano" << qua << QDate(2025, 1, 1) << QDate(2025, 12, 31) << true << true;
        QTest::newRow("ano anterior") << "Ano Anterior" << qua << QDate(2024, 1, 1) << QDate(2024, 12, 31) << true << true;
        // Próximos and Anteriores keep the dates and tick only the start bound or only the end
        // bound.
        QTest::newRow("próximos") << "Próximos" << qua << i0 << f0 << true << false;
        QTest::newRow("anteriores") << "Anteriores" << qua << i0 << f0 << false << true;
    }
    void atalhos()
    {
        QFETCH(QString, atalho);
        QFETCH(QDate, hoje);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(bool, inicioLigado);
        QFETCH(bool, fimLigado);
        // The current edit dates go in as 1 and 2 January 2020, and the row's date stands for
        // today, so the rows that keep the edits expect those dates back.
        const Atalho a = AplicarAtalho(atalho, QDate(2020, 1, 1), QDate(2020, 1, 2), hoje);
        QCOMPARE(a.inicio, inicio);
        QCOMPARE(a.fim, fim);
        QCOMPARE(a.inicioLigado, inicioLigado);
        QCOMPARE(a.fimLigado, fimLigado);
    }

    void nomeArquivo()
    {
        // The status is lower-cased and followed by the day as ddMMyyyy.
        QCOMPARE(NomeArquivo("Recebido", QDate(2025, 3, 5)), QString("pagamentos_recebido_05032025"));
    }

    void cores_data()
    {
        QTest::addColumn<int>("recNo");
        QTest::addColumn<bool>("recebido");
        QTest::addColumn<QDate>("vencto");
        QTest::addColumn<QDate>("pagto");
        QTest::addColumn<QColor>("cor");
        const QDate hoje(2025, 3, 5);
        // A received instalment takes its colour even when it is overdue.
        QTest::newRow("recebida") << 1 << true << hoje.addDays(-9) << QDate() << QColor(0xE6, 0xF0, 0xE6);
        // Due yesterday, unpaid and with no payment date, the instalment is overdue.
        QTest::newRow("vencida") << 2 << false << hoje.addDays(-1) << QDate() << QColor(0xFF, 0xD7, 0xE1);
        // An instalment due today is not overdue, and row 1 gets its own colour.
        QTest::newRow("vence hoje, ímpar") << 1 << false << hoje << QDate() << QColor(0xFF, 0xFF, 0xDD);
        // A payment date stops an overdue instalment from taking the overdue colour, so this even
        // row is white.
        QTest::newRow("vencida mas paga, par") << 2 << false << hoje.addDays(-1) << hoje << QColor(Qt::white);
    }
    void cores()
    {
        QFETCH(int, recNo);
        QFETCH(bool, recebido);
        QFETCH(QDate, vencto);
        QFETCH(QDate, pagto);
        QFETCH(QColor, cor);
        QCOMPARE(CorLinha(recNo, recebido, vencto, pagto, QDate(2025, 3, 5)), cor);
    }

    // "Exibir": a reversed period is refused before any query; a result shows
    // its totals; an empty one says so and leaves the last totals shown.
    void exibirNaTela()
    {
        TTelaListaPagamentos tela;
        dmZUV->qryPagto->close();
        m_amb->prompt.shown.clear();
        // 31 March to 1 March is a reversed period: the window answers with a prompt and the query
        // stays closed.
        tela.cbPeriodo->setChecked(true);
        tela.dteInicio->setDate(QDate(2025, 3, 31));
        tela.dteFim->setDate(QDate(2025, 3, 1));
        QTest::mouseClick(tela.botaoFiltrar, Qt::LeftButton);
        QCOMPARE(m_amb->prompt.lastText(), QString("Data Final MENOR que a Data Inicial!"));
        QVERIFY(!dmZUV->qryPagto->active());

        tela.dteInicio->setDate(QDate(2025, 3, 1));
        tela.dteFim->setDate(QDate(2025, 3, 31));
        tela.comboStatus->setCurrentText("Todos");
        QTest::mouseClick(tela.botaoFiltrar, Qt::LeftButton);
        QCOMPARE(dmZUV->qryPagto->recordCount(), 3);
        QCOMPARE(tela.lbTotalValor->text(), QString("R$ 116,66"));
        QCOMPARE(tela.lbTotalPago->text(), QString("R$ 33,33"));
        QVERIFY(tela.botaoAbrir->isEnabled());

        tela.dteInicio->setDate(QDate(2030, 1, 1));
        tela.dteFim->setDate(QDate(2030, 1, 31));
        // January 2030 has no instalments. The window shows a prompt, the totals of the last
        // result stay on screen, and Abrir is disabled.
        QTest::mouseClick(tela.botaoFiltrar, Qt::LeftButton);
        QCOMPARE(m_amb->prompt.lastText(), QString("Não existem registros para a consulta!"));
        QCOMPARE(tela.lbTotalValor->text(), QString("R$ 116,66"));
        QCOMPARE(tela.lbTotalPago->text(), QString("R$ 33,33"));
        QVERIFY(!tela.botaoAbrir->isEnabled());
        // Closing stores the period state and the last start date, even though that query found
        // nothing.
        tela.reject();
        QCOMPARE(LerIni("zuv", "ListaPagamentos", "PeriodoConsulta"), QString("1"));
        QCOMPARE(LerIni("zuv", "ListaPagamentos", "ConsultaInicio"), QString("01/01/2030"));
    }

    // "Abrir" finds the instalment and hands over its customer, order and id.
    void abrirParcela()
    {
        QList<QList<int>> abertos;
        // AbrirPagamento is a static hook. The test swaps in a recorder and restores the earlier
        // hook once the window in the inner block is destroyed.
        const auto anterior = TTelaListaPagamentos::AbrirPagamento;
        TTelaListaPagamentos::AbrirPagamento = [&](QWidget *, int c, int p, int g) { abertos.append({c, p, g}); };
        {
            TTelaListaPagamentos tela;
            tela.cbPeriodo->setChecked(false);
            // setChecked does not emit clicked, so the box's handler is run by hand.
            tela.cbPeriodoClick();
            tela.comboStatus->setCurrentText("Cancelado");
            QTest::mouseClick(tela.botaoFiltrar, Qt::LeftButton);
            QTest::mouseClick(tela.botaoAbrir, Qt::LeftButton);
            tela.reject();
        }
        TTelaListaPagamentos::AbrirPagamento = anterior;
        // Cancelado lists only instalment 20, so Abrir hands over customer 7, order 2 and
        // instalment 20.
        QCOMPARE(abertos, (QList<QList<int>>{{7, 2, 20}}));
    }
};

// Generates main(), which runs the private slots in declaration order, with initTestCase first and
// cleanupTestCase last.
QTEST_MAIN(TestListaPagamentos)
#include "tst_listapagamentos.moc"

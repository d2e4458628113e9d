/*
 * Checks the order list over the small shop from LojaPequenaFixture, whose orders 10 to 15 add up
 * to 465,60. The query tests build the statement with Montar and open dmZUV's qryPedido through
 * AbrirConsulta, or read it on demand through Listagem. They then compare ids, sums and counts.
 * The window tests drive TTelaListaPedidos in its list, unpaid, history and copy modes, together
 * with the static open hooks and the stored ini values. Several tests insert many orders through
 * SQL and remove them with a scope guard, and some add an order through m_amb->db while an
 * on-demand list is still counting. init clears the recorded documents and resets ModoTela before
 * each test.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "orders/listapedidos/consultapedidos.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "support/dmfixture.h"
#include "support/lojapequena.h"
#include "support/modalscript.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbgridmodel.h"
#include "printing/pdftexto.h"
#include "orders/pedido/qrcodepedido.h"
#include "platform/export/datasetexport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace ConsultaPedidos;

// The order list over the small shop: the filters, the sum, the presets of
// its openers (unpaid orders, history, copy chooser) and its printout.
class TestListaPedidos : public QObject, LojaPequenaFixture
{
    Q_OBJECT

    static QList<int> ids(DataSet *q)
    {
        QList<int> l;
        // Returns an empty list for a closed query, so a test can compare a list that never
        // opened. Otherwise it returns every IDPEDIDO, sorted so that row order doesn't count.
        if (!q->active())
            return l;
        for (q->first(); !q->eof(); q->next())
            l << q->fieldByName("IDPEDIDO")->asInteger();
        std::sort(l.begin(), l.end());
        return l;
    }
    // The filter of a row of filtros_data(), over March 2025.
    static Filtro filtroDoCaso()
    {
        // QFETCH reads the running test's data row, so this helper only works inside a test whose
        // data function has these columns, here filtros and sobDemanda.
        QFETCH(QString, tipo);
        QFETCH(QString, status);
        QFETCH(bool, periodo);
        QFETCH(int, recebido);
        Filtro f;
        f.tipo = tipo;
        f.status = status;
        f.periodo = periodo;
        f.inicio = QDate(2025, 3, 1);
        f.fim = QDate(2025, 3, 31);
        // -1 leaves recebido unset and lists orders either way. 0 asks for not received and 1 for
        // received.
        if (recebido >= 0)
            f.recebido = recebido == 1;
        return f;
    }
    QList<int> listar(const Filtro &f)
    {
        const ConsultaRelatorio c = Montar(f);
        DataSet *q = dmZUV->qryPedido;
        // AbrirConsulta runs the statement Montar built on qryPedido. These ids are the reference
        // that the on-demand tests compare with.
        AbrirConsulta(*q, c);
        return ids(q);
    }

private slots:
    void initTestCase() { abrirLoja(); }
    void cleanupTestCase() { fecharLoja(); }
    void init()
    {
        esquecerMostrados();
        // Later tests set ModoTela, and a copy choice leaves it at 251, so each test starts from
        // 0.
        ModoTela = 0;
    }

    void filtros_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("periodo");
        QTest::addColumn<int>("recebido");   // -1 every order
        QTest::addColumn<QList<int>>("pedidos");
        // Without a period, every order from 10 to 15 is listed. GRÁFICA drops only the counter
        // sale 13.
        QTest::newRow("todos com avulsos") << "TODOS" << "Todos" << false << -1 << QList<int>{10, 11, 12, 13, 14, 15};
        QTest::newRow("gráfica sem avulso") << "GRÁFICA" << "Todos" << false << -1 << QList<int>{10, 11, 12, 14, 15};
        QTest::newRow("avulsos") << "AVULSO" << "Todos" << false << -1 << QList<int>{13};
        QTest::newRow("orçamentos") << "ORÇAMENTO" << "Todos" << false << -1 << QList<int>{11};
        QTest::newRow("boletos") << "BOLETOS" << "Todos" << false << -1 << QList<int>{12};
        QTest::newRow("pendentes") << "TODOS" << "Pendente" << false << -1 << QList<int>{12};
        // March 2025 leaves out only order 14, which is dated 2 April.
        QTest::newRow("março") << "TODOS" << "Todos" << true << -1 << QList<int>{10, 11, 12, 13, 15};
        QTest::newRow("recebidos") << "TODOS" << "Todos" << false << 1 << QList<int>{12, 13};
        // None set counts as not received.
        QTest::newRow("não recebidos") << "TODOS" << "Todos" << false << 0 << QList<int>{10, 11, 14, 15};
        // Filters combine: NORMAL, March and not received together leave orders 10 and 15.
        QTest::newRow("normais não recebidos de março") << "NORMAL" << "Todos" << true << 0 << QList<int>{10, 15};
        // A month entry used as the type lists only order 15.
        QTest::newRow("entrada de mês") << "MARÇO/2025" << "Todos" << false << -1 << QList<int>{15};
        // A type that looks like SQL matches nothing and does not widen the filter.
        QTest::newRow("tipo estranho") << "X' OR '1'='1" << "Todos" << false << -1 << QList<int>{};
    }
    void filtros()
    {
        QFETCH(QList<int>, pedidos);
        const Filtro f = filtroDoCaso();
        QCOMPARE(listar(f), pedidos);
    }

    // The window reads on demand: each filter lists the rows and the sum of the
    // whole statement.
    void sobDemanda_data() { filtros_data(); }
    void sobDemanda()
    {
        QFETCH(QList<int>, pedidos);
        const Filtro f = filtroDoCaso();
        // The full query gives the reference sum. The same qryPedido is then switched to read
        // Listagem(f) on demand, and it must give the same sum and the same ids.
        listar(f);
        const Money inteira = Somar(*dmZUV->qryPedido);
        DataSet *q = dmZUV->qryPedido;
        q->setOnDemand(Listagem(f));
        q->open();
        QCOMPARE(Somar(*q), inteira);
        QCOMPARE(ids(q), pedidos);
    }

    // What the grid, the printout and the QR code read comes with the rows read on
    // demand: each order's QR code line from the list is the one made from the
    // whole order.
    void colunasDaGradeEAcoes()
    {
        TTelaListaPedidos tela;
        tela.botaoFiltrarClick();
        DataSet *q = tela.listagem();
        // The filter button opened the list on demand.
        QVERIFY(q->onDemand());
        const DbGridModel *m = tela.rdbgPedidos->gridModel();
        // Every field that a grid column shows must exist in the on-demand dataset, and so must
        // these three fields.
        for (int c = 0; c < m->columnCount(); ++c)
            QVERIFY2(q->findField(m->column(c).fieldName), qPrintable(m->column(c).fieldName));
        for (const char *campo : {"DESTINATARIO", "TELEFONECONTATO", "IDCADASTRO"})
            QVERIFY2(q->findField(campo), campo);
        // ModoTela 1 is set for the QR code calls and put back to 0 at the end.
        ModoTela = 1;
        int n = 0;
        // For each row, the text GerarQrcode leaves in MemoCSV from the list must equal the text
        // GerarQrcodePedido makes from the order id.
        for (q->first(); !q->eof(); q->next(), ++n) {
            QVERIFY(GerarQrcode(q));
            const QString daLista = MemoCSV;
            QVERIFY(GerarQrcodePedido(q->fieldByName("IDPEDIDO")->asInteger()));
            QCOMPARE(daLista, MemoCSV);
        }
        // All six shop orders were walked.
        QCOMPARE(n, 6);
        ModoTela = 0;
    }

    // More orders than the list keeps in memory, without a period: the grid reaches
    // every one in the list's order, the sum is the exact one of all of them and
    // the export writes them all.
    void todosOsPedidos()
    {
        const QSqlDatabase db = dmZUV->zcFirebird();
        // Adds 4600 orders with ids 1001 to 5600 for customers 1 to 5. They are dated up to 1999
        // days before 31 December 2024 and valued between 0.01 and 9.97.
        Sql::exec(db, "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 4600) DO BEGIN "
                      "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, VALORTOTAL, STATUS) VALUES "
                      "(1000 + :i, MOD(:i, 5) + 1, 'NORMAL', DATEADD(-MOD(:i * 37, 2000) DAY TO DATE '2024-12-31'), "
                      "MOD(:i, 997) / 100.0 + 0.01, 'Registrado'); i = i + 1; END END");
        // The guard deletes the added orders when the test returns, including an early return
        // after a failed QCOMPARE.
        const auto apagar = qScopeGuard([&] { Sql::exec(db, "DELETE FROM PEDIDOS WHERE IDPEDIDO > 1000"); });
        // The expected sum covers every order in the table, shop orders included, adding each
        // value as Money.
        Money esperado;
        for (const QVariantList &l : Sql::rows(db, "SELECT VALORTOTAL FROM PEDIDOS"))
            esperado += Money::fromDouble(l.value(0).toDouble());
        const int n = Sql::scalar(db, "SELECT COUNT(*) FROM PEDIDOS").toInt();

        TTelaListaPedidos tela;
        tela.cbPeriodo->setChecked(false);
        tela.cbPeriodoClick();
        // With the period off, the list covers the whole table.
        tela.botaoFiltrarClick();
        DataSet *q = tela.listagem();
        QVERIFY(q->onDemand());
        QCOMPARE(Somar(*q), esperado);
        QCOMPARE(tela.lbValorTotal->text(), "R$ " + esperado.format(u"#,##0.00"));
        DbGridModel *m = tela.rdbgPedidos->gridModel();
        // The grid model reports every row, not only the rows read so far.
        QCOMPARE(m->rowCount(), n);
        int cId = 0, cData = 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->column(c).fieldName == "IDPEDIDO")
                cId = c;
            if (m->column(c).fieldName == "DATAPEDIDO")
                cData = c;
        }
        QList<int> vistos;
        QDate anterior;
        // Each row's id is read through the model and its date through the dataset by position.
        // Dates must never rise, so the default order is newest first, and the date cell is never
        // empty.
        for (int r = 0; r < n; ++r) {
            vistos << m->data(m->index(r, cId)).toInt();
            const QDate d = q->valueAt(r, q->fieldByName("DATAPEDIDO")->index()).toDate();
            QVERIFY2(!anterior.isValid() || d <= anterior, qPrintable(QString::number(r)));
            anterior = d;
            QVERIFY(!m->data(m->index(r, cData)).toString().isEmpty());
        }
        std::sort(vistos.begin(), vistos.end());
        QList<int> todos;
        for (const QVariantList &l : Sql::rows(db, "SELECT IDPEDIDO FROM PEDIDOS ORDER BY IDPEDIDO"))
            todos << l.value(0).toInt();
        // The sorted ids seen equal every id in the table, so no row is missing or repeated.
        QCOMPARE(vistos, todos);

        QTemporaryDir dir;
        const QString arquivo = dir.filePath("pedidos.csv");
        // The export writes IDPEDIDO and VALORTOTAL as CSV: a header plus n lines. The last line
        // starts with the last row's id and a semicolon.
        ExportarDataSet(*q, {{"IDPEDIDO", {}}, {"VALORTOTAL", {}}}, ExportFormat::Csv, arquivo);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().trimmed().split('\n');
        QCOMPARE(linhas.size(), n + 1);
        q->last();
        QVERIFY(linhas.last().startsWith(q->fieldByName("IDPEDIDO")->displayText().toUtf8() + ';'));
    }

    // The first rows show before the pass that counts and sums every order; the
    // labels say the totals are being read, then show them, with what another
    // workstation took meanwhile.
    void primeirasLinhasAntesDaSoma()
    {
        const QSqlDatabase db = dmZUV->zcFirebird();
        // Adds 300 orders with ids 2001 to 2300, one a day, going back from 30 December 2024.
        Sql::exec(db, "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 300) DO BEGIN "
                      "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, VALORTOTAL, STATUS) VALUES "
                      "(2000 + :i, MOD(:i, 5) + 1, 'NORMAL', DATEADD(-:i DAY TO DATE '2024-12-31'), "
                      ":i / 100.0 + 0.01, 'Registrado'); i = i + 1; END END");
        const auto apagar = qScopeGuard([&] { Sql::exec(db, "DELETE FROM PEDIDOS WHERE IDPEDIDO > 1000"); });
        TTelaListaPedidos tela;
        tela.cbPeriodo->setChecked(false);
        tela.cbPeriodoClick();
        tela.botaoFiltrarClick();
        DataSet *q = tela.listagem();
        // Right after filtering, the count is still pending: the labels show '…' and the grid
        // holds the first 100 rows.
        QVERIFY(q->countPending());
        QCOMPARE(tela.lbValorTotal->text(), QString("…"));
        QCOMPARE(tela.lbQuantidade->text(), QString("1/…"));
        const DbGridModel *m = tela.rdbgPedidos->gridModel();
        QCOMPARE(m->rowCount(), 100);

        // Order 3000, dated 1 January 2000, comes after every other order in newest-first order.
        // It is inserted through m_amb->db while the count runs.
        Sql::exec(m_amb->db, "INSERT INTO PEDIDOS (IDPEDIDO, TIPOPEDIDO, DATAPEDIDO, VALORTOTAL, STATUS) "
                             "VALUES (3000, 'NORMAL', DATE '2000-01-01', 12.34, 'Registrado')");
        // The expected figures are read after that insert, so they include order 3000.
        Money esperado;
        for (const QVariantList &l : Sql::rows(db, "SELECT VALORTOTAL FROM PEDIDOS"))
            esperado += Money::fromDouble(l.value(0).toDouble());
        const int n = Sql::scalar(db, "SELECT COUNT(*) FROM PEDIDOS").toInt();
        // QTRY_VERIFY processes events until the count ends. The totals then include order 3000,
        // and it is the last row.
        QTRY_VERIFY(!q->countPending());
        QCOMPARE(tela.lbValorTotal->text(), "R$ " + esperado.format(u"#,##0.00"));
        QCOMPARE(tela.lbQuantidade->text(), QString("1/%1").arg(n));
        QCOMPARE(m->rowCount(), n);
        q->last();
        QCOMPARE(q->fieldByName("IDPEDIDO")->asInteger(), 3000);
        QCOMPARE(q->recordCount(), n);
    }

    void ordemSoDaLista()
    {
        Filtro f;
        f.ordem = "NOME";
        f.ascendente = true;
        // The chosen column goes first with its direction, and IDPEDIDO breaks ties.
        QVERIFY(Montar(f).sql.endsWith("ORDER BY c.NOME ASC, p.IDPEDIDO"));
        // Unknown text falls back to the order date, descending here, and never reaches the SQL.
        f.ordem = "NOME; DELETE FROM PEDIDOS";
        f.ascendente = false;
        QVERIFY(Montar(f).sql.endsWith("ORDER BY p.DATAPEDIDO DESC, p.IDPEDIDO DESC"));
    }

    void soma()
    {
        // A default Filtro lists all six shop orders.
        listar(Filtro());
        QCOMPARE(Somar(*dmZUV->qryPedido).toString(2), QString("465,60"));
    }

    // Read on demand: by date the index gives the order, by name the engine
    // sorts and the sum comes with the keys, as a window on each of them.
    void somaSobDemanda_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::newRow("by date") << "DATAPEDIDO";
        QTest::newRow("by name") << "NOME";
    }
    void somaSobDemanda()
    {
        QFETCH(QString, ordem);
        Filtro f;
        f.ordem = ordem;
        // A separate DataSet on qryPedido's connection, which leaves qryPedido free for listar
        // below.
        DataSet lista("qryListaPedidos");
        lista.setConnectionName(dmZUV->qryPedido->connectionName());
        lista.setOnDemand(Listagem(f));
        lista.open();
        QCOMPARE(Somar(lista).toString(2), QString("465,60"));
        // Its record count must equal the number of rows the full query returns for the same
        // filter.
        QCOMPARE(lista.recordCount(), int(listar(f).size()));
    }

    // Orders of one day come in the order of their numbers, either way, and the
    // list shows its first rows before any count (the index walks the date and the
    // number). Another workstation adds an order among the rows shown before the
    // list is counted: the count, the sum and the rows walked agree.
    void mesmoDiaPelaChave_data()
    {
        QTest::addColumn<bool>("ascendente");
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<int>("novo");
        QTest::newRow("newest first") << false << QDate(2030, 1, 1) << 2000;
        QTest::newRow("oldest first") << true << QDate(2000, 1, 1) << 999;
    }
    void mesmoDiaPelaChave()
    {
        QFETCH(bool, ascendente);
        QFETCH(QDate, dia);
        QFETCH(int, novo);
        QSqlDatabase db = dmZUV->zcFirebird();
        // Adds 150 orders with ids 1000 to 1149, all on the row's day and worth 1 each. The date
        // 2030-01-01 puts them before every shop order when newest first, and 2000-01-01 does the
        // same when oldest first.
        Sql::exec(db, "EXECUTE BLOCK (DIA DATE = ?) AS DECLARE i INTEGER = 1000; BEGIN WHILE (i < 1150) DO BEGIN "
                      "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, VALORTOTAL) "
                      "VALUES (:i, 1, 'NORMAL', :DIA, 1); i = i + 1; END END",
                  {dia});
        // Deletes the block and both extra ids, 999 and 2000.
        const auto limpar = qScopeGuard([&] { Sql::exec(db, "DELETE FROM PEDIDOS WHERE IDPEDIDO BETWEEN 999 AND 2000"); });
        const int antes = Sql::scalar(db, "SELECT COUNT(*) FROM PEDIDOS").toInt();
        Filtro f;
        f.ascendente = ascendente;
        DataSet lista("qryListaPedidos");
        lista.setConnectionName(dmZUV->qryPedido->connectionName());
        lista.setOnDemand(Listagem(f));
        lista.open();
        QVERIFY(lista.countPending());
        // Only the first 100 rows are read before the count.
        QCOMPARE(lista.recordCount(), 100);
        // The extra order goes on the same day with the id that sorts first: 2000, above the
        // block, when descending, and 999, below it, when ascending.
        Sql::exec(m_amb->db,
                  "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, VALORTOTAL) VALUES (?, 1, 'NORMAL', ?, 10)",
                  {novo, dia});
        const Money soma = Somar(lista);
        // 465.60 + 150 × 1 + 10 = 625.60.
        QCOMPARE(soma.toString(2), QString("625,60"));
        QCOMPARE(lista.recordCount(), antes + 1);
        Money andada;
        QSet<int> vistos;
        QDate diaAnterior;
        int idAnterior = 0;
        for (lista.first(); !lista.eof(); lista.next()) {
            const QDate d = lista.fieldByName("DATAPEDIDO")->asDate();
            const int id = lista.fieldByName("IDPEDIDO")->asInteger();
            // Walking every row, the new order comes first. Within a day, ids strictly rise or
            // fall, and between days, dates strictly follow the direction, skipping rows without a
            // date.
            if (vistos.isEmpty()) {
                QCOMPARE(id, novo);   // the newest or oldest of its day, by number
            } else if (d == diaAnterior) {
                QVERIFY2(ascendente ? id > idAnterior : id < idAnterior, qPrintable(QString::number(id)));
            } else if (d.isValid() && diaAnterior.isValid()) {
                QVERIFY(ascendente ? d > diaAnterior : d < diaAnterior);
            }
            vistos << id;
            andada += Money::fromDouble(lista.fieldByName("VALORTOTAL")->asFloat());
            diaAnterior = d;
            idAnterior = id;
        }
        // The walk sees each order once, and its sum matches the sum from Somar.
        QCOMPARE(vistos.size(), antes + 1);
        QCOMPARE(andada, soma);
    }

    // The window reads its listing on demand: a title click sorts every order on
    // the server, by the customer's name too, counter sales (no name) first.
    void tituloOrdenaNoServidor()
    {
        TTelaListaPedidos tela;
        tela.botaoFiltrarClick();
        // Filtering opens the on-demand list of all six orders.
        QVERIFY(dmZUV->qryPedido->onDemand());
        QCOMPARE(tela.lbValorTotal->text(), QString("R$ 465,60"));
        const auto nomes = [] {
            QStringList l;
            DataSet *q = dmZUV->qryPedido;
            for (q->first(); !q->eof(); q->next())
                l << q->fieldByName("NOME")->asString();
            return l;
        };
        int coluna = 0;
        // Finds the grid column bound to NOME.
        while (tela.rdbgPedidos->gridModel()->column(coluna).fieldName != "NOME")
            ++coluna;
        tela.tituloClick(coluna);
        // Ascending by name puts the counter sale, which has no name, first.
        QStringList esperado{"", "Ana Souza", "Ana Souza", "Ana Souza", "Bruno Lima", "Carla & <Dias>"};
        if (nomes() != esperado) {
            // The direction alternates with every click, kept while the program runs.
            tela.tituloClick(coluna);
            std::reverse(esperado.begin(), esperado.end());
        }
        // Sorting keeps the total and the count of six.
        QCOMPARE(nomes(), esperado);
        QCOMPARE(tela.lbValorTotal->text(), QString("R$ 465,60"));
        QVERIFY(tela.lbQuantidade->text().endsWith("/6"));
    }

    void entradasDeMes()
    {
        // The last four entries run from the month before the date to two months after it, named
        // in capitals with the year.
        const QStringList janeiro = OpcoesTipo(QDate(2025, 1, 15), false);
        QCOMPARE(janeiro.mid(janeiro.size() - 4),
                 (QStringList{"DEZEMBRO/2024", "JANEIRO/2025", "FEVEREIRO/2025", "MARÇO/2025"}));
        QVERIFY(janeiro.contains("AVULSO"));
        // Passing true as the second argument leaves AVULSO out.
        QVERIFY(!OpcoesTipo(QDate(2025, 1, 15), true).contains("AVULSO"));
    }

    void nomeECores()
    {
        // The lower-cased status comes after zuv_pedidos_, followed by the timestamp as
        // ddMMyyyyHHmmss.
        QCOMPARE(NomeArquivo("Todos", QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9))), QString("zuv_pedidos_todos_05032025140709"));
        // Received wins over cancelled.
        QCOMPARE(CorLinha(2, "Cancelado", true), QColor(0xE6, 0xF0, 0xE6));
        // Pendente has its own colour on an even row. Registrado is coloured on odd row 1 and
        // white on even row 2.
        QCOMPARE(CorLinha(2, "Pendente", false), QColor(0xFF, 0xE8, 0xE8));
        QCOMPARE(CorLinha(1, "Registrado", false), QColor(0xFF, 0xFA, 0xDF));
        QCOMPARE(CorLinha(2, "Registrado", false), QColor(Qt::white));
    }

    // The printout's subtitle carries the dates of the period edits, also when
    // the period box is unticked.
    void impressao()
    {
        // The stored value '0' makes the window open with the period box unticked.
        GravarIni("zuv", "ListaPedidos", "PeriodoConsulta", "0");
        TTelaListaPedidos tela;
        // Nothing is listed before filtering, so printing is disabled.
        QVERIFY(!dmZUV->qryPedido->active());
        QVERIFY(!tela.bbImprimir->isEnabled());
        tela.dataInicial->setDate(QDate(2025, 2, 1));
        tela.dataFinal->setDate(QDate(2025, 2, 28));
        // The period is off, so all orders are listed even though the edits hold February.
        tela.botaoFiltrarClick();
        QCOMPARE(tela.lbValorTotal->text(), QString("R$ 465,60"));
        tela.bbImprimirClick();
        // The subtitle still shows the February dates, after two spaces.
        QCOMPARE(m_mostrados.last().texts("qrlTipoRelatorio"), QStringList{"TODOS:  01/02/2025 - 28/02/2025"});
        tela.cbPeriodo->setChecked(true);
        tela.dataInicial->setDate(QDate(2025, 3, 1));
        tela.dataFinal->setDate(QDate(2025, 3, 31));
        tela.botaoFiltrarClick();
        // March leaves out order 14, so the total drops from 465,60 to 395,60.
        QCOMPARE(tela.lbValorTotal->text(), QString("R$ 395,60"));
        tela.bbImprimirClick();
        const Report::Document &d = m_mostrados.last();
        QCOMPARE(d.texts("qrlTipoRelatorio"), QStringList{"TODOS:  01/03/2025 - 31/03/2025"});
        QCOMPARE(d.texts("qrxTotal"), QStringList{"R$ 395,60"});
        // TextoDoPdf reads the printed document back. The name with an ampersand and angle
        // brackets must come out as written.
        const QString texto = TextoDoPdf(d);
        QVERIFY2(texto.contains("RELATÓRIO DE PEDIDOS"), qPrintable(texto));
        QVERIFY(texto.contains("Carla & <Dias>"));
        // Closing stores the ticked period box and the March start date.
        tela.reject();
        QCOMPARE(LerIni("zuv", "ListaPedidos", "PeriodoConsulta"), QString("1"));
        QCOMPARE(LerIni("zuv", "ListaPedidos", "ConsultaInicio"), QString("01/03/2025"));
    }

    void listaVazia()
    {
        TTelaListaPedidos tela;
        tela.comboStatus->setCurrentText("Entregue");
        tela.botaoFiltrarClick();
        // No order is Entregue, so there is one prompt, the query stays closed and exporting is
        // disabled.
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Não existem registros para a consulta!"});
        QVERIFY(!dmZUV->qryPedido->active());
        QVERIFY(!tela.bbExportar->isEnabled());
        // Printing an empty list only shows a prompt.
        tela.bbImprimirClick();
        QCOMPARE(m_amb->prompt.lastText(), QString("Não existem registros para impressão!"));
    }

    // Unpaid orders of the last four months: its own period, never stored.
    void naoRecebidos()
    {
        // The stored period is turned off so that the test can check this mode does not store its
        // own.
        GravarIni("zuv", "ListaPedidos", "PeriodoConsulta", "0");
        // Order 14 is moved to today, so it falls inside the mode's window.
        Sql::exec(m_amb->dm.zcFirebird(), "UPDATE PEDIDOS SET DATAPEDIDO = CURRENT_DATE WHERE IDPEDIDO = 14");
        {
            TTelaListaPedidos tela(nullptr, TTelaListaPedidos::Modo::NaoRecebidos);
            QCOMPARE(tela.windowTitle(), QString("Pedidos NÃO RECEBIDOS (Últimos 4 Meses)"));
            QCOMPARE(tela.checkRecebido->checkState(), Qt::Unchecked);
            QVERIFY(tela.cbPeriodo->isChecked());
            const QDate antes = QDate::currentDate().addMonths(-4);
            // The window starts on the first of the month four months back and ends today.
            QCOMPARE(tela.dataInicial->date(), QDate(antes.year(), antes.month(), 1));
            QCOMPARE(tela.dataFinal->date(), QDate::currentDate());
            QCOMPARE(ids(dmZUV->qryPedido), QList<int>{14});
        }
        // Closing this mode leaves the stored period state as it was.
        QCOMPARE(LerIni("zuv", "ListaPedidos", "PeriodoConsulta"), QString("0"));
        // Order 14 gets its fixture date back for the later tests.
        Sql::exec(m_amb->dm.zcFirebird(), "UPDATE PEDIDOS SET DATAPEDIDO = '2025-04-02' WHERE IDPEDIDO = 14");
    }

    void historico()
    {
        // Opens customer 1, whose orders the history then shows.
        PainelClientes::AbrirCadastroCliente(1);
        TTelaListaPedidos tela(nullptr, TTelaListaPedidos::Modo::Historico);
        QCOMPARE(tela.windowTitle(), QString("Histórico de pedidos do cliente"));
        QCOMPARE(tela.dcampoNomeCliente->text(), QString("Ana Souza"));
        QVERIFY(!tela.painelFiltro->isVisibleTo(&tela));
        QVERIFY(!tela.bbImprimir->isVisibleTo(&tela));
        QCOMPARE(tela.lbValorTotal->text(), QString("R$ 150,10"));
        // The history reads the order table tbPedido, not qryPedido.
        QCOMPARE(tela.listagem(), dmZUV->tbPedido);
        QVERIFY(tela.bbAbrir->isVisibleTo(&tela));

        // As the order window's order count opens it.
        tela.PrepararHistoricoDoPedido();
        QVERIFY(!tela.bbAbrir->isVisibleTo(&tela));
        // Column 7 is widened to at least 85 pixels or its header's size hint, whichever is
        // larger.
        QVERIFY(tela.rdbgPedidos->columnWidth(7) >= std::max(85, tela.rdbgPedidos->horizontalHeader()->sectionSizeHint(7)));
        QCOMPARE(tela.lbValorTotal->text(), QString("R$ 150,10"));
    }

    // "Copiar": the customer's other orders; the choice answers its id.
    void escolhaParaCopiar()
    {
        PainelClientes::AbrirCadastroCliente(1);
        // Customer 1's current order is 10, so the chooser offers the customer's other order, 11.
        QVERIFY(dmZUV->tbPedido->locate("IDPEDIDO", 10));
        ModalScript script;
        // The step runs on the modal window. Copy mode relabels Exportar as Copiar, disables the
        // selection combo and has the item query open, and the click chooses the current order.
        script.steps << [](QWidget *w) {
            auto *t = qobject_cast<TTelaListaPedidos *>(w);
            QVERIFY(t);
            QCOMPARE(t->bbExportar->text(), QString("Copiar"));
            QVERIFY(!t->comboSelecao->isEnabled());
            QCOMPARE(ids(dmZUV->qryPedido), QList<int>{11});
            QVERIFY(dmZUV->qryItem->active());
            t->bbExportar->click();
        };
        // The choice returns the order id and leaves ModoTela at 251, with qryPedido closed.
        QCOMPARE(TTelaListaPedidos::EscolherPedidoParaCopiar(nullptr), 11);
        QCOMPARE(ModoTela, 251);
        QVERIFY(!dmZUV->qryPedido->active());
        // Closed without choosing: nothing, and the next list is a plain one.
        QCOMPARE(TTelaListaPedidos::EscolherPedidoParaCopiar(nullptr), 0);
        QCOMPARE(ModoTela, 0);
        // After the chooser is closed without a choice, a new window opens in plain list mode with
        // its filter panel.
        TTelaListaPedidos lista;
        QCOMPARE(lista.modo(), TTelaListaPedidos::Modo::Lista);
        QVERIFY(lista.painelFiltro->isVisibleTo(&lista));
    }

    void abrir()
    {
        int aberto = 0, venda = 0;
        const auto antes = TTelaListaPedidos::AbrirPedido;
        // Both open hooks are static and are replaced with recorders.
        TTelaListaPedidos::AbrirPedido = [&](QWidget *, int id) { aberto = id; };
        TTelaListaPedidos::AbrirVendaDireta = [&](QWidget *, int id) { venda = id; };
        TTelaListaPedidos tela;
        tela.rbASC->setChecked(true);
        tela.botaoFiltrarClick();
        // Counter sale 13 disables the Abrir button, yet calling the handler still opens it as a
        // direct sale.
        QVERIFY(dmZUV->qryPedido->locate("IDPEDIDO", 13));
        QVERIFY(!tela.bbAbrir->isEnabled());
        tela.bbAbrirClick();
        QCOMPARE(venda, 13);
        // Order 12 enables the button and opens through AbrirPedido.
        QVERIFY(dmZUV->qryPedido->locate("IDPEDIDO", 12));
        QVERIFY(tela.bbAbrir->isEnabled());
        tela.bbAbrirClick();
        QCOMPARE(aberto, 12);
        // AbrirPedido gets its earlier value back, and AbrirVendaDireta is emptied.
        TTelaListaPedidos::AbrirPedido = antes;
        TTelaListaPedidos::AbrirVendaDireta = {};
        tela.resize(1100, 600);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // The shown window is saved as an image in the temp directory.
        tela.grab().save(QDir::temp().filePath("zuv_lista_pedidos.png"));
    }
};

// Generates main(), which runs the private slots in declaration order, with init before each test.
QTEST_MAIN(TestListaPedidos)
#include "tst_listapedidos.moc"

// Times the two lists that can hold every row of a shop with years of data, as the
// user opens them: the order list's "Exibir" without a period and the customer
// list's "*". For each: the time until the grid has painted its first rows, then
// until the count and sum read after them are shown, scrolling to the last row, the customer list's find,
// and the program's memory above its idle size at its peak and after the window
// closed. Against the same rows read through Firebird's client library by hand in
// the same run: the first rows alone, and every row of the list's columns (what
// a list must do when it reads all it shows at once, and what it did before).
// The cash book over the previous year ("Ano Anterior"), listed in its window, the
// same way. Then the filters that got an index or a sort of their own, each statement run
// with the engine's plan of before (no index: a scan; or the name index walked)
// and as it runs now.
//
//   bench_listascompletas [--scale 1] [--keep DIR] [--work DIR] [--runs N]
#include "benchsupport.h"
#include "fbplain.h"
#include "core/data/dmzuv.h"
#include "ground/fbclient.h"
#include "ground/sql.h"
#include "ground/memoria.h"
#include "ground/zuverror.h"
#include "orders/caixa/telacaixa.h"
#include "orders/listapedidos/consultapedidos.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "platform/dataset/dataset.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "registers/listaclientes/telalistaclientes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QDate>
#include <cstdio>

using namespace Bench;

namespace {

// The first rows of a list, however long; a year of the cash book, everything shown.
constexpr double kFirstRowsMs = 300;
constexpr double kCashYearMs = 1300;
constexpr double kMemoryMb = 300;

using Comandos = std::vector<Sql::Gravacao::Comando>;

struct Figures
{
    Timing firstRows, counted, toEnd, find;
    double peakMb = 0, afterMb = 0;
    int rows = 0;
    QString sum;
    // What the list ran for its first rows and for its count, on the last run: the
    // plain side runs the same.
    Comandos firstRan, countRan;
};

// f() timed with the statements it ran written down.
double timeRecorded(Comandos &ran, const std::function<void()> &f)
{
    const Sql::Gravacao gravacao;
    const double ms = timeMs(f);
    ran = gravacao.comandos();
    return ms;
}

void paint(QAbstractItemView *grid)
{
    grid->viewport()->repaint();
}

// The count and totals a list reads after its first rows, as the event loop runs them.
void waitForCount(DataSet *list)
{
    while (list->countPending())
        QApplication::processEvents();
}

// A listing in an open window: `list` until the grid has painted its first rows,
// the rows and the sum it shows, the grid scrolled to its last row, the peak
// memory; then the window is closed.
void timeListing(Figures &f, double idleMb, QDialog &tela, QAbstractItemView *grid, const std::function<void()> &list,
                 const std::function<int()> &rows, const QWidget *sum, DataSet *countOf = nullptr)
{
    f.firstRows.add(timeRecorded(f.firstRan, [&] {
        list();
        paint(grid);
    }));
    if (countOf)
        f.counted.add(timeRecorded(f.countRan, [&] { waitForCount(countOf); }));
    f.rows = rows();
    f.sum = sum->property("text").toString();
    f.toEnd.add(timeMs([&] {
        grid->scrollToBottom();
        paint(grid);
    }));
    f.peakMb = std::max(f.peakMb, peakRssMb() - idleMb);
    tela.reject();
}

// One opening of the order list: "Exibir" with the period box unticked, then the
// grid scrolled to its last row; the window closed afterwards.
void orderList(Figures &f, double idleMb)
{
    resetPeakRss();
    {
        TTelaListaPedidos tela(nullptr, TTelaListaPedidos::Modo::Lista);
        tela.resize(1100, 650);
        tela.show();
        QApplication::processEvents();
        tela.cbPeriodo->setChecked(false);
        tela.cbPeriodoClick();
        timeListing(f, idleMb, tela, tela.rdbgPedidos, [&] { tela.botaoFiltrarClick(); },
                    [&] { return tela.listagem()->recordCount(); }, tela.lbValorTotal, tela.listagem());
    }
    QApplication::processEvents();
    f.afterMb = std::max(f.afterMb, rssMb() - idleMb);
}

// One opening of the customer list: "*", the grid scrolled to its last row, then
// a name found with the quick-find box.
void customerList(Figures &f, double idleMb, const QString &name)
{
    resetPeakRss();
    {
        TTelaListaClientes tela;
        tela.resize(1100, 650);
        tela.show();
        QApplication::processEvents();
        f.firstRows.add(timeRecorded(f.firstRan, [&] {
            tela.btnTodosClick();
            paint(tela.rdgClientes);
        }));
        f.counted.add(timeRecorded(f.countRan, [&] { waitForCount(dmZUV->qryCadastro); }));
        f.rows = dmZUV->qryCadastro->recordCount();
        f.toEnd.add(timeMs([&] {
            tela.rdgClientes->scrollToBottom();
            paint(tela.rdgClientes);
        }));
        f.find.add(timeMs([&] {
            tela.edtLocalizar->setText(name);
            paint(tela.rdgClientes);
        }));
        if (!dmZUV->qryCadastro->fieldByName(QStringLiteral("NOME"))->asString().startsWith(name, Qt::CaseInsensitive))
            throw ZuvError(QStringLiteral("the find did not reach \"%1\"").arg(name));
        f.peakMb = std::max(f.peakMb, peakRssMb() - idleMb);
        tela.reject();
    }
    dmZUV->qryCadastro->close();
    QApplication::processEvents();
    f.afterMb = std::max(f.afterMb, rssMb() - idleMb);
}

// One listing of the cash book over the previous year as the user picks it in
// "Período": rows, totals and balance shown and the grid painted; then scrolled
// to the last row, and the window closed.
void cashYear(Figures &f, double idleMb)
{
    resetPeakRss();
    {
        TTelaCaixa tela;
        tela.resize(1100, 650);
        tela.show();
        QApplication::processEvents();
        {
            const QSignalBlocker quieto(tela.cbxAtalho);
            tela.cbxAtalho->setCurrentText(QStringLiteral("Ano Anterior"));
        }
        timeListing(f, idleMb, tela, tela.rdgCaixa, [&] { tela.cbxAtalhoChange(); },
                    [&] { return tela.qryCaixa->recordCount(); }, tela.EditTotal);
    }
    QApplication::processEvents();
    f.afterMb = std::max(f.afterMb, rssMb() - idleMb);
}

// Rows read through the client library by hand, statements prepared once: what
// the list ran for its first rows and for its count, each statement read as far as
// the list read it; and, for reference, every row of the list's statement kept,
// with the peak memory of that reading.
struct Plain
{
    Timing firstRows, every, count;
    double peakMb = 0;
    int rows = 0;
    qint64 firstRowsRead = 0, countRowsRead = 0;
};

void plainSide(FbPlain &fb, const Figures &f, const QString &everySql, Plain &p, double idleMb, int runs,
               const QVariantList &params = {})
{
    for (int i = 0; !f.countRan.empty() && i <= runs; ++i) {
        const double ms = timeMs([&] { p.countRowsRead = replayAll(fb, f.countRan); });
        if (i > 0)
            p.count.add(ms);
    }
    for (int i = 0; i <= runs; ++i) {
        const double ms = timeMs([&] { p.firstRowsRead = replayAll(fb, f.firstRan); });
        if (i > 0)
            p.firstRows.add(ms);
    }
    // Every row kept, as a list that reads all it shows holds them.
    FbPlain::Statement *every = fb.prepare(everySql);
    for (int i = 0; i < std::min(runs, 2); ++i) {
        resetPeakRss();
        p.every.add(timeMs([&] {
            std::vector<QVector<QVariant>> rows;
            fb.startRead();
            p.rows = fb.run(every, params, &rows);
            fb.commit();
            p.peakMb = std::max(p.peakMb, peakRssMb() - idleMb);
        }));
        DevolverMemoriaLivre();
    }
}

void print(const QString &label, const Figures &f, const Plain &p, bool find, double limitMs = kFirstRowsMs)
{
    printComparison(QStringLiteral("%1: first rows painted").arg(label), f.firstRows, p.firstRows, 0, rowsRead(f.firstRan),
                    p.firstRowsRead);
    if (!f.counted.ms.empty())
        printComparison(QStringLiteral("%1: count and totals").arg(label), f.counted, p.count, 0, rowsRead(f.countRan),
                        p.countRowsRead);
    std::printf("\n%s: %d rows (plain: %d)\n", qPrintable(label), f.rows, p.rows);
    std::printf("%-46s %12s %12s\n", "", "layer", "plain");
    std::printf("%-46s %12.1f %12.1f   ms; plain: the list's statements (%zu), read as far as it read them\n",
                "first rows painted", f.firstRows.median(), p.firstRows.median(), f.firstRan.size());
    if (!f.counted.ms.empty())
        std::printf("%-46s %12.1f %12.1f   ms after the first rows; plain: the list's statements (%zu)\n",
                    "count and totals shown", f.counted.median(), p.count.median(), f.countRan.size());
    std::printf("%-46s %12s %12.1f   ms; plain: every row, kept\n", "every row", "", p.every.median());
    std::printf("%-46s %12.1f %12s   ms\n", "scrolled to the last row", f.toEnd.median(), "");
    if (find)
        std::printf("%-46s %12.1f %12s   ms\n", "quick find of a name", f.find.median(), "");
    std::printf("%-46s %12.0f %12.0f   MB above idle (plain: every row kept)\n", "memory at the peak", f.peakMb, p.peakMb);
    std::printf("%-46s %12.0f %12s   MB above idle\n", "memory after closing the window", f.afterMb, "");
    if (!f.sum.isEmpty())
        std::printf("%-46s %12s\n", "sum shown", qPrintable(f.sum));
    const bool ok = f.firstRows.median() <= limitMs && f.peakMb <= kMemoryMb;
    std::printf("%s (first rows within %.0f ms, peak within %.0f MB above idle)\n", ok ? "within target" : "MISSED the target",
                limitMs, kMemoryMb);
    std::fflush(stdout);
}

// One filter: the same rows read with the plan of before and as the engine plans it now.
struct IndexCase
{
    const char *label;
    QString before, after;   // statements; `before` names its plan
    QVariantList params;
};

void indexCases(const QSqlDatabase &db, int runs)
{
    const QDate cadastro = Sql::scalar(db, QStringLiteral("SELECT MAX(DATACADASTRO) FROM CADASTRO")).toDate();
    const QDate cobranca = Sql::scalar(db, QStringLiteral("SELECT MAX(DATACOBRANCA) FROM PEDIDOS")).toDate();
    const auto mes = [](const QDate &d) {
        return QVariantList{QDate(d.year(), d.month(), 1), QDate(d.year(), d.month(), d.daysInMonth())};
    };
    const QString nome = QStringLiteral("NOME");
    const QString semIndice = Sql::ordemSemIndice(nome);
    const QString bairro = Sql::scalar(db, QStringLiteral("SELECT FIRST 1 SKIP 500 BAIRRO FROM CADASTRO WHERE BAIRRO IS NOT NULL"))
                               .toString().left(3).toUpper();
    // Three letters from inside a name of the shop, as a user searching "anywhere" types.
    const QString trecho = Sql::scalar(db, QStringLiteral("SELECT FIRST 1 SKIP 777 SUBSTRING(NOME FROM 3 FOR 3) FROM CADASTRO "
                                                          "WHERE CHAR_LENGTH(NOME) > 6")).toString();
    const QString colunas = QStringLiteral("IDCADASTRO, NOME, CELULAR, TELEFONE, CODIGO, BAIRRO");
    const QList<IndexCase> cases = {
        {"customers registered in a month",
         QStringLiteral("SELECT %1 FROM CADASTRO WHERE DATACADASTRO BETWEEN ? AND ? PLAN SORT (CADASTRO NATURAL) ORDER BY %2").arg(colunas, semIndice),
         QStringLiteral("SELECT %1 FROM CADASTRO WHERE DATACADASTRO BETWEEN ? AND ? ORDER BY %2").arg(colunas, semIndice), mes(cadastro)},
        {"orders to collect in a month",
         QStringLiteral("SELECT IDPEDIDO, IDCADASTRO, VALORTOTAL, DATACOBRANCA FROM PEDIDOS WHERE DATACOBRANCA BETWEEN ? AND ? "
                        "PLAN (PEDIDOS NATURAL)"),
         QStringLiteral("SELECT IDPEDIDO, IDCADASTRO, VALORTOTAL, DATACOBRANCA FROM PEDIDOS WHERE DATACOBRANCA BETWEEN ? AND ?"),
         mes(cobranca)},
        {"the 100 latest orders",
         QStringLiteral("SELECT FIRST 100 IDPEDIDO, DATAPEDIDO, VALORTOTAL FROM PEDIDOS PLAN SORT (PEDIDOS NATURAL) ORDER BY DATAPEDIDO DESC"),
         QStringLiteral("SELECT FIRST 100 IDPEDIDO, DATAPEDIDO, VALORTOTAL FROM PEDIDOS ORDER BY DATAPEDIDO DESC"), {}},
        {"name search \"anywhere\"",
         QStringLiteral("SELECT %1 FROM CADASTRO WHERE NOME LIKE ? ORDER BY %2").arg(colunas, nome),
         QStringLiteral("SELECT %1 FROM CADASTRO WHERE NOME LIKE ? ORDER BY %2").arg(colunas, semIndice), {'%' + trecho + '%'}},
        {"district filter",
         QStringLiteral("SELECT %1 FROM CADASTRO WHERE UPPER(BAIRRO) LIKE ? ORDER BY %2").arg(colunas, nome),
         QStringLiteral("SELECT %1 FROM CADASTRO WHERE UPPER(BAIRRO) LIKE ? ORDER BY %2").arg(colunas, semIndice), {bairro + '%'}},
    };
    std::printf("\nfilters before and now (engine plans below each)\n%-46s %12s %12s %8s\n", "", "before (ms)", "now (ms)", "rows");
    for (const IndexCase &c : cases) {
        Timing before, after;
        qsizetype rows = 0;
        for (int i = 0; i <= runs; ++i) {
            const double b = timeMs([&] { Sql::rows(db, c.before, c.params); });
            const double a = timeMs([&] { rows = Sql::rows(db, c.after, c.params).size(); });
            if (i > 0) {   // the first run warms the cache for both
                before.add(b);
                after.add(a);
            }
        }
        std::printf("%-46s %12.1f %12.1f %8lld\n", c.label, before.median(), after.median(), qlonglong(rows));
        std::printf("    before: %s\n    now:    %s\n", qPrintable(Fb::plano(db, c.before)), qPrintable(Fb::plano(db, c.after)));
    }
    std::fflush(stdout);
}

int benchmark(const ShopOptions &o)
{
    QuietPrompt prompt;
    const ShopSize size = ShopSize::atScale(o.scale);
    std::printf("ZUV full lists benchmark, scale %g\n", o.scale);
    std::fflush(stdout);
    LargeShop shop(size, o.keep, o.work, printProgress);
    std::printf("database: %s in %.1f s\n", shop.reused() ? "copied from the kept file" : "generated", shop.preparationSeconds());
    std::printf("shop: %s\n", qPrintable(shop.counts().text()));
    shop.writeNetworkSettings();
    shop.connection(QStringLiteral("bench-keeper"));

    TdmZUV dm;
    dmZUV = &dm;
    dm.DataModuleCreate();
    FbPlain fb(shop.conexao());
    // Warm the engine's cache the same way for both sides.
    Sql::scalar(dm.zcFirebird(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOS"));
    Sql::scalar(dm.zcFirebird(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO"));
    QApplication::processEvents();
    const double idleMb = rssMb();
    std::printf("idle: %.0f MB resident; %d runs, median shown\n", idleMb, o.runs);

    // The lists first, each run in a window of its own; the plain readings after
    // them, smallest first, as each leaves the engine and the allocator holding more.
    ConsultaPedidos::Filtro semPeriodo;
    const OnDemandQuery pedidos = ConsultaPedidos::Listagem(semPeriodo);
    Figures fp;
    for (int i = 0; i < o.runs; ++i)
        orderList(fp, idleMb);
    const QString name = Sql::scalar(dm.zcFirebird(), QStringLiteral(
        "SELECT FIRST 1 SKIP 1000 NOME FROM CADASTRO WHERE NOME IS NOT NULL ORDER BY NOME DESC")).toString().left(5);
    Figures fc;
    for (int i = 0; i < o.runs; ++i)
        customerList(fc, idleMb, name);
    Figures fy;
    for (int i = 0; i < o.runs; ++i)
        cashYear(fy, idleMb);

    // The plain side reads the statement the list reads.
    dm.TodosOsClientes();
    const OnDemandQuery clientes = dm.qryCadastro->onDemandQuery();
    dm.qryCadastro->close();
    Plain pc;
    plainSide(fb, fc, clientes.statement(), pc, idleMb, o.runs);

    Plain pp;
    plainSide(fb, fp, pedidos.statement(), pp, idleMb, o.runs);
    print(QStringLiteral("order list, \"Exibir\" without a period"), fp, pp, false);
    Plain old;
    plainSide(fb, fp, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(ConsultaPedidos::ColunasPedidoCliente, pedidos.from, pedidos.orderBy),
              old, idleMb, 1);
    std::printf("%-46s %12s %12.1f   ms, %.0f MB above idle: every row, all 47 columns\n", "the list's former reading", "",
                old.every.median(), old.peakMb);

    print(QStringLiteral("customer list, \"*\" (find: \"%1\")").arg(name), fc, pc, true);

    {
        const QDate hoje = QDate::currentDate();
        const auto [sql, params] = cashBookStatement(QStringLiteral("Ano Anterior"), hoje);
        Plain py;
        plainSide(fb, fy, sql, py, idleMb, o.runs, params);
        print(QStringLiteral("cash book, \"Ano Anterior\""), fy, py, false, kCashYearMs);
    }

    indexCases(dm.zcFirebird(), o.runs);

    printSummary();
    if (prompt.shown)
        std::printf("%d message boxes were answered\n", prompt.shown);
    dmZUV = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const ShopOptions o = parseShopOptions(
        app, QStringLiteral("The order and customer lists with every row, against the client library, on a large generated shop."),
        QStringLiteral("1"), 3);
    return runReporting("bench_listascompletas", [&] { return benchmark(o); });
}

// Times the data-set layer on a large generated shop against Firebird's client
// library used by hand, statements prepared once, in the same transaction shape:
// opening the database through the main data module (plain: attach and read what
// the module opens), walking customers with their detail data sets (plain: one
// read transaction serving the reads of half a second, as the layer keeps its
// own), and posting records (one write transaction each on both sides).
//
//   bench_datalayer [--scale 0.01] [--keep DIR] [--work DIR] [--runs N]
//                   [--customers N] [--posts N] [--forced-writes] [--only abc]
//
// --keep (or ZUV_BENCH_DATA) keeps the generated shop, so later runs of the same
// size start from a copy of it instead of generating it again.
#include "benchsupport.h"
#include "fbplain.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <functional>
#include <optional>

using namespace Bench;

namespace {

constexpr double kTarget = 1.3;
// The master-detail walk is held to less.
constexpr double kTargetWalk = 1.10;
using Row = QVector<QVariant>;

void requireQuiet(const QuietPrompt &prompt, int before, const char *what)
{
    if (prompt.shown != before)
        throw ZuvError(QStringLiteral("%1 showed a message").arg(QString::fromLatin1(what)));
}

// --- (a) opening the database ---------------------------------------------------

using Comandos = std::vector<Sql::Gravacao::Comando>;

// The data module's creation; the statements it ran go to `ran` when given.
double openLayer(const QuietPrompt &prompt, Comandos *ran = nullptr)
{
    const int before = prompt.shown;
    std::optional<Sql::Gravacao> gravacao;
    if (ran)
        gravacao.emplace();
    QElapsedTimer t;
    t.start();
    TdmZUV dm;
    dm.DataModuleCreate();
    const double ms = t.nsecsElapsed() / 1e6;
    requireQuiet(prompt, before, "opening the data module");
    if (!dm.conectado() || !dm.tbConfig->active())
        throw ZuvError(QStringLiteral("the data module did not open the database"));
    if (ran)
        *ran = gravacao->comandos();
    return ms;
}

// A plain opening through the client library: attach with the settings of
// rede.ini, then the statements the data module ran on an opening (its schema,
// trigger and balance checks, the data it opens), each read as far as the module
// read it.
double openPlain(const Comandos &comandos, qint64 &rows)
{
    QElapsedTimer t;
    t.start();
    ConexaoFirebird c;
    c.database = LerIni(QStringLiteral("Rede"), QStringLiteral("Config"), QStringLiteral("Database"));
    c.host = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Hostname"));
    c.user = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("User"));
    c.password = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Pass"));
    FbPlain fb(c);
    rows = replayAll(fb, comandos);
    fb.commit();
    return t.nsecsElapsed() / 1e6;
}

// --- (b) customers with their details ----------------------------------------------

struct WalkCount
{
    qint64 customers = 0, orders = 0, items = 0, instalments = 0;
    bool operator==(const WalkCount &) const = default;
    QString text() const
    {
        return QStringLiteral("%1 customers, %2 orders, %3 items, %4 instalments")
            .arg(customers).arg(orders).arg(items).arg(instalments);
    }
};

const QString kCustomersSql = QStringLiteral("SELECT FIRST (:QTD) * FROM cadastro ORDER BY nome");

// tbCadastro over the customers, tbPedido, tbItem and tbPagto open as its details:
// every move re-queries the customer's orders and the first order's items and instalments.
WalkCount walkLayer(TdmZUV &dm, int customers, double &ms)
{
    WalkCount n;
    QElapsedTimer t;
    t.start();
    DataSet *cad = dm.tbCadastro;
    cad->setSQL(kCustomersSql);
    cad->setParam(QStringLiteral("QTD"), customers);
    cad->open();
    dm.tbPedido->open();
    dm.tbItem->open();
    dm.tbPagto->open();
    for (; !cad->eof(); cad->next()) {
        ++n.customers;
        n.orders += dm.tbPedido->recordCount();
        n.items += dm.tbItem->recordCount();
        n.instalments += dm.tbPagto->recordCount();
    }
    ms = t.nsecsElapsed() / 1e6;
    for (DataSet *ds : {dm.tbPagto, dm.tbItem, dm.tbPedido, cad})
        ds->close();
    return n;
}

// The same rows through the client library by hand: each statement prepared once,
// read in the layer's shape (one read-only read-committed transaction serving the
// reads that start within half a second of it).
WalkCount walkPlain(FbPlain &fb, int customers, double &ms)
{
    WalkCount n;
    QElapsedTimer t;
    t.start();
    FbPlain::Statement *qc = fb.prepared(QString(kCustomersSql).replace(QStringLiteral(":QTD"), QStringLiteral("?")));
    // The statement tbPedido runs.
    FbPlain::Statement *qp = fb.prepared(QStringLiteral("SELECT * FROM pedidos WHERE IDCADASTRO = ? ORDER BY %1 DESC")
                                             .arg(Sql::ordemSemIndice(QStringLiteral("DATAPEDIDO"))));
    FbPlain::Statement *qi = fb.prepared(QStringLiteral("SELECT * FROM itenspedido WHERE IDPEDIDO = ?"));
    FbPlain::Statement *qg = fb.prepared(QStringLiteral("SELECT * FROM pagtos WHERE IDPEDIDO = ?"));
    std::vector<Row> cads;
    fb.beginKeptRead();
    fb.run(qc, {customers}, &cads);
    fb.endKeptRead();
    const int idCadastro = fb.columnIndex(qc, QStringLiteral("IDCADASTRO"));
    const int idPedido = fb.columnIndex(qp, QStringLiteral("IDPEDIDO"));
    for (const Row &c : cads) {
        ++n.customers;
        std::vector<Row> orders, items, instalments;
        fb.beginKeptRead();
        n.orders += fb.run(qp, {c[idCadastro]}, &orders);
        if (!orders.empty()) {
            n.items += fb.run(qi, {orders.front()[idPedido]}, &items);
            n.instalments += fb.run(qg, {orders.front()[idPedido]}, &instalments);
        }
        fb.endKeptRead();
    }
    ms = t.nsecsElapsed() / 1e6;
    return n;
}

// --- (c) posting records ---------------------------------------------------------------

const QStringList kCashColumns = {"IDCAIXA", "DATALANCAMENTO", "DATAVENCIMENTO", "DATAHORALANCAMENTO",
                                  "CLIENTEFORNECEDOR", "NUMPARCELA", "NUMDOCTO", "TIPODOCTO", "CATEGORIA",
                                  "HISTORICO", "TIPOLANCAMENTO", "VALORCREDITO", "SITUACAO", "ESTORNADO", "OPERADOR"};

QVariantList cashValues(int key, int i)
{
    const QDate today = QDate::currentDate();
    return {key, today, today, QDateTime(today, QTime(9, 0).addSecs(i % 30000)),
            QStringLiteral("Cliente de balcão %1").arg(i), QStringLiteral("1/1"), QString::number(900000 + i),
            QStringLiteral("Dinheiro"), QStringLiteral("Vendas"), QStringLiteral("Recebimento de pedido %1").arg(900000 + i),
            QStringLiteral("C"), 10.0 + (i % 1000) / 4.0, QStringLiteral("Pago"), QStringLiteral("False"),
            QStringLiteral("ADM")};
}

// Keys for n new cash rows, drawn in one step so both sides post the same rows.
int reserveKeys(const QSqlDatabase &db, int n)
{
    const qlonglong last = Sql::scalar(db, QStringLiteral("SELECT GEN_ID(CAIXA_IDCAIXA_GEN, CAST(? AS INTEGER)) FROM RDB$DATABASE"), {n}).toLongLong();
    return int(last - n + 1);
}

double postLayer(TdmZUV &dm, int posts)
{
    DataSet ds(QStringLiteral("qryCaixaBench"));
    ds.setConnectionName(QString::fromLatin1(TdmZUV::ConnectionName));
    ds.setSQL(QStringLiteral("SELECT * FROM caixa WHERE IDCAIXA = -1"));
    ds.open();
    const int first = reserveKeys(dm.zcFirebird(), posts);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < posts; ++i) {
        const QVariantList values = cashValues(first + i, i);
        ds.append();
        for (int c = 0; c < kCashColumns.size(); ++c)
            ds.fieldByName(kCashColumns[c])->setValue(values[c]);
        ds.post();
    }
    const double ms = t.nsecsElapsed() / 1e6;
    if (ds.recordCount() != posts)
        throw ZuvError(QStringLiteral("the layer kept %1 of %2 posted rows").arg(ds.recordCount()).arg(posts));
    return ms;
}

// Prepared once, each insert committed in a write transaction of its own.
double postPlain(FbPlain &fb, const QSqlDatabase &db, int posts)
{
    QStringList marks;
    for (int c = 0; c < kCashColumns.size(); ++c)
        marks << QStringLiteral("?");
    const int first = reserveKeys(db, posts);
    QElapsedTimer t;
    t.start();
    FbPlain::Statement *q = fb.prepare(QStringLiteral("INSERT INTO caixa (%1) VALUES (%2)")
                                           .arg(kCashColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int i = 0; i < posts; ++i) {
        fb.startWrite();
        fb.run(q, cashValues(first + i, i));
        fb.commit();
    }
    return t.nsecsElapsed() / 1e6;
}

// --- driver ------------------------------------------------------------------------------

struct Options : ShopOptions
{
    int customers = 1000;
    int posts = 10000;
    bool forcedWrites = false;
    QString only = QStringLiteral("abc");
};

Options parseOptions(const QCoreApplication &app)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Data-set layer against plain Qt SQL on a large generated shop."));
    p.addHelpOption();
    const ShopOptionSet shop(p, QStringLiteral("1"), 5);
    const QCommandLineOption customers(QStringLiteral("customers"), QStringLiteral("Customers walked (default 1000)."), QStringLiteral("n"));
    const QCommandLineOption posts(QStringLiteral("posts"), QStringLiteral("Records posted (default 10000 at scale 1)."), QStringLiteral("n"));
    const QCommandLineOption forced(QStringLiteral("forced-writes"), QStringLiteral("Synchronous writes: every commit waits for the disk."));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Figures to time, e.g. \"b\" (default abc)."), QStringLiteral("letters"), QStringLiteral("abc"));
    p.addOptions({customers, posts, forced, only});
    p.process(app);
    Options o;
    static_cast<ShopOptions &>(o) = shop.read(p);
    o.posts = p.isSet(posts) ? p.value(posts).toInt() : std::max(500, int(10000 * std::min(o.scale, 1.0)));
    o.customers = p.isSet(customers) ? p.value(customers).toInt() : 1000;
    o.forcedWrites = p.isSet(forced);
    o.only = p.value(only).toLower();
    return o;
}

int benchmark(const Options &o)
{
    QuietPrompt prompt;
    const ShopSize size = ShopSize::atScale(o.scale);
    std::printf("ZUV data-layer benchmark, scale %g\n", o.scale);
    std::fflush(stdout);
    LargeShop shop(size, o.keep, o.work, printProgress);
    shop.setForcedWrites(o.forcedWrites);
    std::printf("database: %s in %.1f s%s\n", shop.reused() ? "copied from the kept file" : "generated",
                shop.preparationSeconds(), o.keep.isEmpty() ? "" : qPrintable(QStringLiteral(" (kept in %1)").arg(o.keep)));
    std::printf("shop: %s\n", qPrintable(shop.counts().text()));
    std::printf("writes: %s; %d timed runs per side, median (and best) shown\n\n",
                o.forcedWrites ? "synchronous (forced writes)" : "asynchronous (no wait for the disk at commit)", o.runs);
    shop.writeNetworkSettings();
    // Keeps the database open in the engine between runs, so every run meets a warm cache.
    shop.connection(QStringLiteral("bench-keeper"));
    const QSqlDatabase plainDb = shop.connection(QStringLiteral("bench-plain"));
    FbPlain fb(shop.conexao());

    bool allOk = true;
    printHeader();

    if (o.only.contains(QLatin1Char('a'))) {
        Timing openL, openP;
        // The statements of a warm opening, for the plain side to run.
        Comandos comandos;
        openLayer(prompt);
        openLayer(prompt, &comandos);
        qint64 plainRows = 0;
        compare(o.runs, {{&openL, [&] { return openLayer(prompt); }}, {&openP, [&] { return openPlain(comandos, plainRows); }}});
        allOk &= printComparison(QStringLiteral("(a) open the database"), openL, openP, kTarget, rowsRead(comandos), plainRows);
        std::printf("%-46s %zu statements run on both sides\n", "", comandos.size());
    }

    TdmZUV dm;
    const int before = prompt.shown;
    dm.DataModuleCreate();
    requireQuiet(prompt, before, "opening the data module");

    if (o.only.contains(QLatin1Char('b'))) {
        Timing walkL, walkP;
        WalkCount layerCount, plainCount;
        compare(o.runs, {{&walkL, [&] { double ms; layerCount = walkLayer(dm, o.customers, ms); return ms; }},
                         {&walkP, [&] { double ms; plainCount = walkPlain(fb, o.customers, ms); return ms; }}});
        if (!(layerCount == plainCount))
            throw ZuvError(QStringLiteral("the walks read different rows: layer %1, plain %2")
                               .arg(layerCount.text(), plainCount.text()));
        allOk &= printComparison(QStringLiteral("(b) %1 customers with details").arg(layerCount.customers), walkL, walkP,
                                 kTargetWalk, layerCount.customers + layerCount.orders + layerCount.items + layerCount.instalments);
        std::printf("%-46s %s\n", "", qPrintable(layerCount.text()));
    }

    if (o.only.contains(QLatin1Char('c'))) {
        Timing postL, postP;
        compare(o.runs, {{&postL, [&] { return postLayer(dm, o.posts); }},
                         {&postP, [&] { return postPlain(fb, plainDb, o.posts); }}});
        allOk &= printComparison(QStringLiteral("(c) %1 posts, one transaction each").arg(o.posts), postL, postP, kTarget, o.posts);
        std::printf("%-46s %.3f ms per layer post, %.3f ms per plain insert\n", "",
                    postL.median() / o.posts, postP.median() / o.posts);
    }

    printSummary();
    std::printf("\n%s\n", allOk ? "every figure within target" : "some figures missed the target");
    requireQuiet(prompt, before, "the benchmark");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options o = parseOptions(app);
    return runReporting("bench_datalayer", [&] { return benchmark(o); });
}

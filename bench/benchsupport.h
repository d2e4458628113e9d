#pragma once
#include "ground/firebird.h"
#include "ground/prompt.h"
#include "orders/caixa/caixa_regras.h"

#include <QCommandLineOption>
#include <QDate>
#include <QPair>
#include <QElapsedTimer>

class QCommandLineParser;
class QCoreApplication;
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

// Support shared by the benchmarks: a large generated shop in an embedded
// Firebird database, a prompt that never blocks, and timing with a report.
namespace Bench {

// Rows of a generated shop. Items and instalments follow from the orders
// (about three items per order, instalments on part of the orders).
struct ShopSize
{
    int customers = 100000;
    int orders = 500000;
    int cashRows = 1000000;

    static ShopSize atScale(double scale);
};

// Rows actually present, counted after generation.
struct ShopCounts
{
    qint64 customers = 0, orders = 0, counterSales = 0, items = 0, instalments = 0, cashRows = 0;
    QString text() const;
};

// A shop database in a work folder of its own, which is also the program folder
// (ZUV_HOME) while the object lives. With a keep folder, the generated file is
// kept there as a template and later runs of the same size start from a copy of
// it instead of generating again; the benchmark always works on the copy.
class LargeShop
{
public:
    using Progress = std::function<void(const QString &)>;

    // workParent: where the work folder is made (empty: the system's temporary folder).
    LargeShop(const ShopSize &size, const QString &keepFolder, const QString &workParent, const Progress &progress);
    ~LargeShop();
    LargeShop(const LargeShop &) = delete;
    LargeShop &operator=(const LargeShop &) = delete;

    QString folder() const;           // with a trailing '/'
    QString path() const { return m_conexao.database; }
    const ConexaoFirebird &conexao() const { return m_conexao; }
    const ShopSize &size() const { return m_size; }
    ShopCounts counts();
    bool reused() const { return m_reused; }
    double preparationSeconds() const { return m_preparationSeconds; }

    // A named connection to the shop, opened on first use and closed with the object.
    QSqlDatabase connection(const QString &name);
    // Points rede.ini of the work folder at the shop (single machine, embedded engine).
    void writeNetworkSettings() const;
    // Switches the engine's synchronous writes of the work copy; only while no
    // connection to it is open.
    void setForcedWrites(bool on);

private:
    QString templatePath(const QString &keepFolder) const;

    ShopSize m_size;
    std::unique_ptr<QTemporaryDir> m_dir;
    ConexaoFirebird m_conexao;
    QStringList m_connections;
    QByteArray m_oldHome;
    bool m_reused = false;
    double m_preparationSeconds = 0;
};

// The options every benchmark takes: the shop's size, where its generated
// database is kept and worked on, and how many timed runs each side gets.
struct ShopOptions
{
    double scale = 1.0;
    QString keep, work;
    int runs = 5;
};

// Declares --scale, --keep, --work and --runs on a parser with the given
// defaults; read() gives their values once the parser has processed the line.
class ShopOptionSet
{
public:
    ShopOptionSet(QCommandLineParser &parser, const QString &defaultScale, int defaultRuns);
    ShopOptions read(const QCommandLineParser &parser) const;

private:
    QCommandLineOption m_scale, m_keep, m_work, m_runs;
};

// Parses a benchmark's command line that takes only the shop options.
ShopOptions parseShopOptions(const QCoreApplication &app, const QString &description, const QString &defaultScale,
                             int defaultRuns);

// Runs a benchmark: its error, with the statement that failed, goes to stderr as
// "<name>: ..." and gives exit code 2.
int runReporting(const char *name, const std::function<int()> &benchmark);

// Progress lines of shop generation, on stderr so the table stays clean.
void printProgress(const QString &text);

// Fills an empty database made from the shipped schema with a shop of the given
// size: customers, orders (some of them counter sales without a customer), their
// items and instalments, and cash rows. Deterministic for one size and day.
void GenerateShop(const ConexaoFirebird &conexao, const ShopSize &size, const LargeShop::Progress &progress);

// Answers every box with its default button and writes its text to stderr, so a
// benchmark never waits for a click; the count tells a run that went wrong.
class QuietPrompt : public Prompt
{
public:
    QuietPrompt();
    ~QuietPrompt() override;
    Button show(const Request &request) override;
    int shown = 0;

private:
    Prompt *m_previous;
};

// A statement's ":NAME" parameters turned into '?', with their values in order,
// for the client library, which binds by position.
QPair<QString, QVariantList> positional(const QString &sql, const QVariantMap &params);
QPair<QString, QVariantList> positional(const QString &sql, const QList<QPair<QString, QVariant>> &params);

// The cash book's listing for one of its period choices ("Mês", "Ano Anterior"...)
// as of today, and its statement.
FiltroCaixa cashBookFilter(const QString &periodChoice, const QDate &today);
QPair<QString, QVariantList> cashBookStatement(const QString &periodChoice, const QDate &today);

// A plain query's rows as the data sets keep them.
using Row = QVector<QVariant>;

// Prepares, binds, runs and reads every value of every row through Qt's
// driver alone, the figure the layer is measured against; the rows go to
// `out` when given.
int plainRows(const QSqlDatabase &db, const QString &sql, const QVariantList &params, std::vector<Row> *out = nullptr);

// Wall-clock figures of repeated runs.
struct Timing
{
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double median() const;
    double best() const;
};

// Milliseconds taken by f.
template <class F>
double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Runs each side once untimed, then in turn `runs` times, every other time in
// the reverse order, so no side gains from its place; each run's milliseconds go
// to the side's timing.
void compare(int runs, const std::vector<std::pair<Timing *, std::function<double()>>> &sides);

// The process's resident memory now and its peak since the last reset, in MB
// (Linux); resetPeakRss() starts a new peak from the present size.
double rssMb();
double peakRssMb();
void resetPeakRss();

// One line of the comparison table: median of each side and their ratio.
void printHeader();
// Returns whether the layer kept within target times the plain figure (no
// target: 0). Each case is kept for the closing table with the rows it read
// (-1: not a reading).
// plainRows: the rows the plain side read, when not the same number.
bool printComparison(const QString &label, const Timing &layer, const Timing &plain, double target, qint64 rows = -1,
                     qint64 plainRows = -1);
// The table every benchmark ends with: each case compared, both medians, the
// ratio and the rows read, so a case that read nothing shows.
void printSummary();
// A further plain figure for reference, with the layer's ratio to it.
void printReference(const QString &label, const Timing &layer, const Timing &reference);

} // namespace Bench

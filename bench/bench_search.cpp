// Times the main window's customer search (every field and match mode) and the
// loading of its pending-orders panel against the same statements run through
// Firebird's client library by hand (prepared once, read in the layer's
// transaction shape), on a large generated shop; and the time from start to the
// main window shown with both panels loaded. Also prints the engine's plan of the
// name prefix search.
//
//   bench_search [--scale 1] [--keep DIR] [--work DIR] [--runs N]
#include "benchsupport.h"
#include "fbplain.h"
#include "core/data/dmzuv.h"
#include "ground/fbclient.h"
#include "ground/sql.h"
#include "registers/cliente/painelclientes.h"
#include "orders/pendencias/painelpendencias.h"
#include "app/telaprincipal.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <functional>

using namespace Bench;

namespace {

constexpr double kTargetSearch = 1.15;
constexpr double kNamePrefixMs = 50;
constexpr double kStartMs = 1500;

const QString kColunasPesquisa = QStringLiteral(
    "IDCADASTRO, NOME, CODIGO, TIPOPESSOA, CPF_CNPJ, TELEFONE, CELULAR, TELEFONETRABALHO, EMAIL, ENDERECO, "
    "ENDNUMERO, ENDCOMPLEMENTO, BAIRRO, CIDADE, UF, CEP, DATANASCIMENTO, OBSERVACOES, ULTIMACOMPRA, "
    "PREFERENCIAS, SEGMENTO, SITUACAO, ENVIAREMAIL, DATACADASTRO");

// --- the customer search -------------------------------------------------------------

struct Caso
{
    int campo;      // index of comboCampoPesquisa
    int tipo;       // index of comboTipoPesquisa
    QString valor;
    QString rotulo;
};

QString likeLiteral(const QString &v)
{
    QString out;
    for (const QChar c : v) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out;
}

// The statement the search runs, with '?' for its value.
QPair<QString, QVariant> plainSearch(const Caso &c)
{
    const QString coluna = PainelClientes::CamposPesquisa[c.campo];
    QString condicao;
    QString ordem = coluna;
    QVariant valor = c.valor;
    switch (c.tipo) {
    case 0: condicao = QStringLiteral("(%1 = ?)").arg(coluna); break;
    case 1: condicao = QStringLiteral("(%1 STARTING WITH ?)").arg(coluna); break;
    default:
        condicao = QStringLiteral("(%1 LIKE ? ESCAPE '\\')").arg(coluna);
        valor = QLatin1Char('%') + likeLiteral(c.valor) + QLatin1Char('%');
        ordem = Sql::ordemSemIndice(coluna);
    }
    return {QStringLiteral("SELECT %1 FROM CADASTRO WHERE %2 ORDER BY %3").arg(kColunasPesquisa, condicao, ordem), valor};
}

int panelSearch(PainelClientes &painel, const Caso &c)
{
    painel.comboCampoPesquisa->setCurrentIndex(c.campo);
    painel.comboTipoPesquisa->setCurrentIndex(c.tipo);
    painel.campoPesquisa->setText(c.valor);
    painel.botaoPesquisarClick();
    return dmZUV->qryCadastro->recordCount();
}

// The data module's search alone, without the panel's checks, history and widgets.
int moduleSearch(TdmZUV &dm, const Caso &c)
{
    dm.PesquisarCliente(PainelClientes::CamposPesquisa[c.campo], c.valor, c.tipo);
    return dm.qryCadastro->recordCount();
}

// Values taken from one customer in the middle of the shop, so every case finds rows.
QList<Caso> casos(const QSqlDatabase &db, int customers)
{
    const auto r = Sql::records(db, QStringLiteral(
        "SELECT FIRST 1 NOME, CELULAR, TELEFONE, CODIGO FROM CADASTRO "
        "WHERE IDCADASTRO >= ? AND CELULAR IS NOT NULL AND NOME NOT LIKE '%Ltda%' ORDER BY IDCADASTRO"),
        {customers / 2});
    if (r.isEmpty())
        throw ZuvError(QStringLiteral("the shop has no customer to search for"));
    const QString nome = r[0].value("NOME").toString(), celular = r[0].value("CELULAR").toString(),
                  telefone = r[0].value("TELEFONE").toString(), codigo = r[0].value("CODIGO").toString();
    const QStringList palavras = nome.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString primeiro = palavras.value(0);
    const QString inicio = palavras.size() > 1 ? primeiro + QLatin1Char(' ') + palavras[1].left(3) : nome.left(6);
    return {
        {0, 0, nome, QStringLiteral("NOME exact")},
        {0, 1, inicio, QStringLiteral("NOME prefix \"%1\"").arg(inicio)},
        {0, 1, primeiro, QStringLiteral("NOME prefix, first name only \"%1\"").arg(primeiro)},
        {0, 2, palavras.value(2, palavras.value(1, nome)), QStringLiteral("NOME anywhere \"%1\"").arg(palavras.value(2, palavras.value(1, nome)))},
        {1, 0, celular, QStringLiteral("CELULAR exact")},
        {1, 1, celular.left(10), QStringLiteral("CELULAR prefix \"%1\"").arg(celular.left(10))},
        {1, 2, celular.right(6), QStringLiteral("CELULAR anywhere \"%1\"").arg(celular.right(6))},
        {2, 0, telefone, QStringLiteral("TELEFONE exact")},
        {2, 1, telefone.left(10), QStringLiteral("TELEFONE prefix \"%1\"").arg(telefone.left(10))},
        {2, 2, telefone.right(6), QStringLiteral("TELEFONE anywhere \"%1\"").arg(telefone.right(6))},
        {3, 0, codigo, QStringLiteral("CODIGO exact")},
        {3, 1, codigo.left(3), QStringLiteral("CODIGO prefix \"%1\"").arg(codigo.left(3))},
        {3, 2, codigo.right(3), QStringLiteral("CODIGO anywhere \"%1\"").arg(codigo.right(3))},
    };
}

// --- the pending-orders panel ----------------------------------------------------------

const QString kPendentesSql = QStringLiteral(
    "SELECT IDPEDIDO, IDCADASTRO, DATAPEDIDO, DATAENTREGA, DATAPAGTO, HORAENTREGA, DESTINATARIO, "
    "TELEFONECONTATO, RECEBIDO, ValorTotal, ENTREGAENDERECO, ENTREGAENDNUMERO, DATACOBRANCA FROM pedidos "
    "WHERE ((Status = ?) OR (Status = ?)) AND (DATAENTREGA BETWEEN ? AND ?) ORDER BY DATAENTREGA, HORAENTREGA");

int plainPending(FbPlain &fb)
{
    const QDate hoje = QDate::currentDate();
    std::vector<Row> rows;
    const int n = fb.select(kPendentesSql,
                            {QStringLiteral("Processando"), QStringLiteral("Pendente"), hoje.addMonths(-1), hoje.addMonths(1)}, &rows);
    // The list opens on today's first delivery.
    for (const Row &r : rows)
        if (r[3].toDate() == hoje)
            break;
    return n;
}

// --- start to window --------------------------------------------------------------------

struct Inicio
{
    double ms = 0;
    bool agendaNaAbertura = false;   // the settings row had the window load the pending orders
    int mensagens = 0;
};

// What the program does from creating the data module to the main window shown:
// connection and schema checks, the window with its menus and panels, the
// search preferences and history, the settings row's own steps when shown. When
// the settings do not load the pending orders at showing, they are loaded here
// too, so the figure covers the heavier start.
Inicio startToWindow(const QuietPrompt &prompt)
{
    Inicio r;
    const int before = prompt.shown;
    QElapsedTimer t;
    t.start();
    auto dm = std::make_unique<TdmZUV>();
    dmZUV = dm.get();
    dm->DataModuleCreate();
    auto janela = std::make_unique<TTelaPrincipal>();
    if (janela->LoginRecusado())
        throw ZuvError(QStringLiteral("the start asked for a login"));
    janela->show();
    r.agendaNaAbertura = dm->qryPedidosPendentes->active();
    if (!r.agendaNaAbertura)
        janela->Atendimento_AtualizarAgendaClick();
    QCoreApplication::processEvents();
    r.ms = t.nsecsElapsed() / 1e6;
    r.mensagens = prompt.shown - before;
    if (!dm->conectado() || !dm->qryPedidosPendentes->active())
        throw ZuvError(QStringLiteral("the start did not connect or did not load the pending orders"));
    janela->hide();
    janela.reset();
    dm.reset();
    dmZUV = nullptr;
    return r;
}

// --- cold start ---------------------------------------------------------------------------

// A new process, timed from its start until it prints `until` (empty: until it
// ends); -1 when it did not get there within a minute.
double timeProcess(const QString &program, const QStringList &args, const QByteArray &input, const QByteArray &until)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(60000))
        return -1;
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    double ms = -1;
    if (until.isEmpty()) {
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            ms = t.nsecsElapsed() / 1e6;
    } else {
        QByteArray out;
        while (!out.contains(until) && t.elapsed() < 60000 && p.waitForReadyRead(60000 - int(t.elapsed())))
            out += p.readAllStandardOutput();
        if (out.contains(until))
            ms = t.nsecsElapsed() / 1e6;
    }
    if (!p.waitForFinished(ms < 0 ? 0 : 30000)) {
        p.kill();
        p.waitForFinished();
    }
    if (ms < 0)
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return ms;
}

// The program started as a user starts it, in a process of its own, to its main
// window shown and idle (it says so when ZUV_SAIR_QUANDO_OCIOSO is set), against
// Firebird's own isql-fb attaching the same database and quitting. Neither finds
// the database attached by this process.
void coldStart(const LargeShop &shop, int runs, bool &allOk)
{
    // The shop's counts were read through a connection of this process.
    FecharConexaoFirebird(QStringLiteral("bench-counts"));
    const QString zuv = QCoreApplication::applicationDirPath() + QStringLiteral("/zuv");
    // The lookup lists the program finds beside it.
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/auxiliar.db"), shop.folder() + QStringLiteral("auxiliar.db"));
    qputenv("ZUV_SAIR_QUANDO_OCIOSO", "1");
    Timing program, isql;
    const auto side = [](Timing &timing, const std::function<double()> &run) {
        return std::pair<Timing *, std::function<double()>>{&timing, [&timing, run] {
            const double ms = run();
            if (ms < 0)
                throw ZuvError(QStringLiteral("a cold start did not reach its end (see above)"));
            return ms;
        }};
    };
    compare(runs, {side(program, [&] { return timeProcess(zuv, {}, {}, "ocioso"); }),
                   side(isql, [&] {
                       return timeProcess(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"),
                                                                      QStringLiteral("SYSDBA"), shop.path()},
                                          "quit;\n", {});
                   })});
    qunsetenv("ZUV_SAIR_QUANDO_OCIOSO");
    allOk &= printComparison(QStringLiteral("cold start: new process to the idle main window vs isql-fb"), program, isql, 0);
}

// --- driver -------------------------------------------------------------------------------

using Options = ShopOptions;

int benchmark(const Options &o, double appMs)
{
    QuietPrompt prompt;
    const ShopSize size = ShopSize::atScale(o.scale);
    std::printf("ZUV customer-search and pending-orders benchmark, scale %g\n", o.scale);
    std::fflush(stdout);
    LargeShop shop(size, o.keep, o.work, printProgress);
    std::printf("database: %s in %.1f s\n", shop.reused() ? "copied from the kept file" : "generated", shop.preparationSeconds());
    std::printf("shop: %s\n", qPrintable(shop.counts().text()));
    std::printf("%d timed runs per side, median (and best) shown\n\n", o.runs);
    bool allOk = true;
    shop.writeNetworkSettings();
    // Before this process attaches the database: the embedded engine lets one process have it.
    printHeader();
    coldStart(shop, o.runs, allOk);
    std::printf("\n");
    shop.connection(QStringLiteral("bench-keeper"));   // keeps the engine's cache warm between runs
    const QSqlDatabase plainDb = shop.connection(QStringLiteral("bench-plain"));
    FbPlain fb(shop.conexao());

    // Start to window first, while the main data module is not yet created.
    Timing start;
    const Inicio first = startToWindow(prompt);
    for (int i = 0; i < o.runs; ++i)
        start.add(startToWindow(prompt).ms);
    const bool startOk = appMs + first.ms <= kStartMs;
    allOk &= startOk;
    std::printf("start to window (data module, connection, schema checks, main window with both panels loaded, shown;\n"
                "  pending orders loaded %s):\n", first.agendaNaAbertura ? "by the settings row at showing" : "after showing");
    std::printf("  application object %.1f ms; first start %.1f ms; then median %.1f ms, best %.1f ms; "
                "target %.0f ms: %s%s\n\n",
                appMs, first.ms, start.median(), start.best(), kStartMs, startOk ? "ok" : "MISSED",
                first.mensagens ? qPrintable(QStringLiteral(" (%1 message boxes answered)").arg(first.mensagens)) : "");

    TdmZUV dm;
    dmZUV = &dm;
    const int before = prompt.shown;
    dm.DataModuleCreate();
    PainelClientes clientes;
    PainelPendencias pendencias;
    if (prompt.shown != before)
        throw ZuvError(QStringLiteral("opening the data module showed a message"));
    const int beforeSearches = prompt.shown;

    std::printf("layer: the panel's search as the user runs it (checks, history, data set, grid and card);\n"
                "plain: the same statement through the client library, prepared once, bound and read into rows\n\n");
    printHeader();
    double namePrefix = -1;
    const QList<Caso> lista = casos(plainDb, int(shop.counts().customers));
    for (const Caso &c : lista) {
        Timing layer, module, plain;
        int nLayer = 0, nModule = 0, nPlain = 0;
        const auto sql = plainSearch(c);
        compare(o.runs, {{&layer, [&] { return timeMs([&] { nLayer = panelSearch(clientes, c); }); }},
                         {&module, [&] { return timeMs([&] { nModule = moduleSearch(dm, c); }); }},
                         {&plain, [&] { return timeMs([&] {
                              std::vector<Row> rows;
                              nPlain = fb.select(sql.first, {sql.second}, &rows);
                          }); }}});
        if (nLayer != nPlain || nModule != nPlain || nLayer == 0)
            throw ZuvError(QStringLiteral("%1: the panel found %2 rows, the data module %3, the plain query %4")
                               .arg(c.rotulo).arg(nLayer).arg(nModule).arg(nPlain));
        allOk &= printComparison(QStringLiteral("search: %1").arg(c.rotulo), layer, plain, kTargetSearch, nLayer);
        std::printf("%-46s %12.1f %12s %7.2fx   (data module alone)\n", "", module.median(), "",
                    plain.median() > 0 ? module.median() / plain.median() : 0.0);
        if (c.campo == 0 && c.tipo == 1 && namePrefix < 0)
            namePrefix = layer.median();
    }
    if (prompt.shown != beforeSearches)
        throw ZuvError(QStringLiteral("a search showed a message"));
    const bool prefixOk = namePrefix >= 0 && namePrefix < kNamePrefixMs;
    allOk &= prefixOk;
    std::printf("\nname prefix search %.1f ms; target under %.0f ms: %s\n", namePrefix, kNamePrefixMs, prefixOk ? "ok" : "MISSED");
    const Caso &prefixo = lista[1];
    std::printf("plan of the name prefix search: %s\n\n", qPrintable(Fb::plano(dm.zcFirebird(), plainSearch(prefixo).first)));

    {
        Timing layer, plain;
        int nLayer = 0, nPlain = 0;
        compare(o.runs, {{&layer, [&] { return timeMs([&] { pendencias.AtualizarAgenda(); nLayer = dm.qryPedidosPendentes->recordCount(); }); }},
                         {&plain, [&] { return timeMs([&] { nPlain = plainPending(fb); }); }}});
        if (nLayer != nPlain)
            throw ZuvError(QStringLiteral("pending orders: the panel has %1 rows, the plain query %2").arg(nLayer).arg(nPlain));
        allOk &= printComparison(QStringLiteral("pending-orders panel"), layer, plain, kTargetSearch, nLayer);
    }

    printSummary();
    std::printf("\n%s\n", allOk ? "every figure within target" : "some figures missed the target");
    dmZUV = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Windows are built but need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer t;
    t.start();
    QApplication app(argc, argv);
    const double appMs = t.nsecsElapsed() / 1e6;
    const Options o = parseShopOptions(
        app, QStringLiteral("Customer search and pending orders against plain Qt SQL on a large generated shop."),
        QStringLiteral("1"), 5);
    return runReporting("bench_search", [&] { return benchmark(o, appMs); });
}

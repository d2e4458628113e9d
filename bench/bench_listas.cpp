// Times the lists, the agenda and the reports for one month of a large
// generated shop (the customer list's filters, the order list and its unpaid
// preset, the delivery agenda, the six order reports, birthdays, the three
// charts, the payments report, the cash book's month with its totals and
// balance) against the same statements run through Firebird's client library by
// hand in the same run: prepared once, read in the layer's transaction shape.
//
//   bench_listas [--scale 0.1] [--keep DIR] [--work DIR] [--runs N]
#include "benchsupport.h"
#include "fbplain.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/zuverror.h"
#include "orders/caixa/caixa_dados.h"
#include "orders/agenda/consultaagenda.h"
#include "orders/listapagamentos/consultapagamentos.h"
#include "orders/listapedidos/consultapedidos.h"
#include "platform/dataset/dataset.h"
#include "printing/graficos/grafico.h"
#include "printing/relatorios/relatoriolistaclientes.h"
#include "printing/relatorios/relatoriopagamentos.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "registers/listaclientes/filtroclientes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using namespace Bench;

namespace {

// Applied only to the layer side's median in each case below; the cash book case holds itself to
// its own 300 ms instead.
constexpr double kLimiteMs = 1000;

// The report's statement with its named values bound in order, every row kept.
int plainRows(FbPlain &fb, const ConsultaRelatorio &c)
{
    const auto [sql, valores] = positional(c.sql, c.params);
    std::vector<Row> rows;
    // Every row is read and kept, so the count returned is the full result size that caso compares
    // with the layer's record count.
    return fb.select(sql, valores, &rows);
}

// The statement through a data set, as the windows open it.
int layerRows(DataSet &ds, const ConsultaRelatorio &c)
{
    AbrirConsulta(ds, c);
    // The record count of the opened data set is what caso compares against the plain side.
    return ds.recordCount();
}

using Options = ShopOptions;

// Prepares the shop, opens the data module, picks the busiest month, then times each window's
// statement against the plain statement. It throws only when the shop has no orders or when the
// two sides disagree on rows or balance; a missed limit is printed, and the function still returns
// 0.
int benchmark(const Options &o)
{
    QuietPrompt prompt;
    const ShopSize size = ShopSize::atScale(o.scale);
    std::printf("ZUV lists, agenda and reports benchmark, scale %g\n", o.scale);
    std::fflush(stdout);
    LargeShop shop(size, o.keep, o.work, printProgress);
    std::printf("database: %s in %.1f s\n", shop.reused() ? "copied from the kept file" : "generated", shop.preparationSeconds());
    std::printf("shop: %s\n", qPrintable(shop.counts().text()));
    shop.writeNetworkSettings();
    // The returned handle is discarded, but Qt keeps a named connection registered until it is
    // removed, so this one stays open through every run.
    shop.connection(QStringLiteral("bench-keeper"));
    const QSqlDatabase plainDb = shop.connection(QStringLiteral("bench-plain"));
    FbPlain fb(shop.conexao());

    TdmZUV dm;
    // Set before DataModuleCreate so any code that reaches the data module through the global
    // finds this instance; it is reset to null at the end, before dm is destroyed.
    dmZUV = &dm;
    dm.DataModuleCreate();

    // The busiest month of the shop.
    const auto mes = Sql::records(plainDb, QStringLiteral(
        "SELECT FIRST 1 EXTRACT(YEAR FROM DATAPEDIDO) AS ANO, EXTRACT(MONTH FROM DATAPEDIDO) AS MES, COUNT(*) AS N "
        "FROM PEDIDOS WHERE DATAPEDIDO IS NOT NULL GROUP BY 1, 2 ORDER BY 3 DESC"));
    // With no dated order the grouped query yields no row, and mes[0] below would be out of range.
    if (mes.isEmpty())
        throw ZuvError(QStringLiteral("the shop has no orders"));
    const QDate inicio(mes[0].value("ANO").toInt(), mes[0].value("MES").toInt(), 1);
    // A row with MES 2 gives inicio the first of February and fim one month later minus one day,
    // so the 28th or the 29th.
    const QDate fim = inicio.addMonths(1).addDays(-1);
    std::printf("month: %s to %s (%d orders)\n", qPrintable(inicio.toString("dd/MM/yyyy")), qPrintable(fim.toString("dd/MM/yyyy")),
                mes[0].value("N").toInt());
    std::printf("%d timed runs per side, median shown; layer: the window's own statement through its data set "
                "(and, for reports, the pages laid out); plain: the same statement through the client library, prepared "
                "once, every row read\n\n",
                o.runs);
    printHeader();

    bool todos = true;
    // Each case times the layer, which opens the statement and then runs depois (a sum, the
    // agenda's items or a report laid out), against the plain statement. Row counts must match,
    // and the limit is checked here against kLimiteMs rather than through printComparison's
    // target, which is passed as 0.
    const auto caso = [&](const QString &rotulo, DataSet &ds, const ConsultaRelatorio &c,
                          const std::function<void(DataSet &)> &depois = {}) {
        Timing layer, plain;
        int nLayer = 0, nPlain = 0;
        compare(o.runs, {{&layer, [&] { return timeMs([&] {
                              nLayer = layerRows(ds, c);
                              if (depois)
                                  depois(ds);
                          }); }},
                         {&plain, [&] { return timeMs([&] { nPlain = plainRows(fb, c); }); }}});
        // Several cases reuse dm.qryCadastro or dm.qryPedido, so the shared data set is closed
        // before the next case opens it.
        ds.close();
        if (nLayer != nPlain)
            throw ZuvError(QStringLiteral("%1: the layer read %2 rows, the plain query %3").arg(rotulo).arg(nLayer).arg(nPlain));
        printComparison(rotulo, layer, plain, 0, nLayer);
        const bool ok = layer.median() < kLimiteMs;
        todos &= ok;
        if (!ok)
            std::printf("  ^ over %.0f ms\n", kLimiteMs);
    };
    const DadosEmpresa empresa = LerDadosEmpresa();
    // modo is captured by value because the outer call's parameter is gone by the time the
    // callback runs; empresa lives until benchmark returns, so capturing it by reference outlasts
    // every case.
    const auto relatorioPedidos = [&](int modo) {
        return [&empresa, modo](DataSet &ds) {
            Report::ReportLayout rep = TReportPedidos(empresa, OpcoesModoRelatorio(modo, QString(), "i", "f"));
            rep.setRows(std::make_shared<Report::DataSetRows>(ds));
            rep.build();
        };
    };

    // Customers registered in the month, and a district prefix.
    const QDate meio = inicio.addDays(14);
    // The customer filters take meio, the 15th of the month, as their reference date.
    caso("customer list: registered in the month", *dm.qryCadastro, FiltroClientes::Montar("DATACADASTRO", "Mês", meio));
    const QString bairro = Sql::scalar(plainDb, QStringLiteral("SELECT FIRST 1 BAIRRO FROM CADASTRO WHERE BAIRRO IS NOT NULL")).toString();
    caso(QStringLiteral("customer list: district \"%1\"").arg(bairro.left(3)), *dm.qryCadastro,
         FiltroClientes::Montar("BAIRRO", bairro.left(3), meio));
    caso("customer report: registered in the month", *dm.qryCadastro, FiltroClientes::Montar("DATACADASTRO", "Mês", meio),
         [&empresa](DataSet &ds) {
             Report::ReportLayout rep = TReportClientes(empresa);
             rep.setRows(std::make_shared<Report::DataSetRows>(ds));
             rep.build();
         });

    ConsultaPedidos::Filtro f;
    f.periodo = true;
    f.inicio = inicio;
    f.fim = fim;
    caso("order list: every order of the month, summed", *dm.qryPedido, ConsultaPedidos::Montar(f),
         [](DataSet &ds) { ConsultaPedidos::Somar(ds); });
    // Only the receipt flag changes, so the period set above still applies.
    f.recebido = false;
    caso("order list: unpaid orders of the month, summed", *dm.qryPedido, ConsultaPedidos::Montar(f),
         [](DataSet &ds) { ConsultaPedidos::Somar(ds); });
    // Clearing the flag stops the next case from being limited to unpaid orders; the period still
    // holds, with type and status added on top.
    f.recebido.reset();
    f.tipo = QStringLiteral("GRÁFICA");
    f.status = QStringLiteral("Processando");
    caso("order list: printing orders in process", *dm.qryPedido, ConsultaPedidos::Montar(f));

    caso("delivery agenda: the month", *dm.qryCalendario, ConsultaAgenda::Montar(inicio, fim, std::nullopt),
         [](DataSet &ds) { ConsultaAgenda::Itens(ds); });

    // The first non-null attendant found is passed to every report mode, and the by-attendant
    // report is the one it is meant for.
    const QString login = Sql::scalar(plainDb, QStringLiteral("SELECT FIRST 1 ATENDENTE FROM PEDIDOS WHERE ATENDENTE IS NOT NULL")).toString();
    const QList<QPair<int, QString>> modos{{RelPedidosTodos, "order report: every order"},
                                           {RelPedidosAReceber, "order report: to receive"},
                                           {RelPedidosOrcamentos, "order report: quotes"},
                                           {RelPedidosAvulsos, "order report: counter sales"},
                                           {RelPedidosEmProcessamento, "order report: in process"},
                                           {RelPedidosPorAtendente, "order report: by attendant"}};
    // Each mode runs its own statement through the same qryPedido, then lays out its report from
    // that data set.
    for (const auto &[modo, rotulo] : modos)
        caso(rotulo + " (laid out)", *dm.qryPedido, MontarConsultaRelatorioPedidos(modo, inicio, fim, login), relatorioPedidos(modo));

    caso("birthdays of the month (laid out)", *dm.qrySQL, MontarConsultaAniversariantes(inicio, false), [&empresa](DataSet &ds) {
        OpcoesReportClientes oc;
        oc.campoData = QStringLiteral("DATANASCIMENTO");
        Report::ReportLayout rep = TReportClientes(empresa, oc);
        rep.setRows(std::make_shared<Report::DataSetRows>(ds));
        rep.build();
    });

    for (const auto &[tipo, rotulo] : QList<QPair<Graficos::Tipo, QString>>{
             {Graficos::Tipo::PedidosPorCliente, "chart: orders per customer (top 15)"},
             {Graficos::Tipo::MaioresPedidos, "chart: customer totals (top 20)"},
             {Graficos::Tipo::ItensMaisVendidos, "chart: items sold (top 25)"}}) {
        // Each chart gets a new data set on the module's connection, and it is destroyed when its
        // iteration ends.
        DataSet qryGrafico(QStringLiteral("qryGrafico"));
        qryGrafico.setConnectionName(QLatin1String(TdmZUV::ConnectionName));
        caso(rotulo, qryGrafico, Graficos::Montar(tipo, inicio, fim));
    }

    ConsultaPagamentos::Filtro fp;
    fp.inicio = inicio;
    fp.fim = fim;
    const auto cp = ConsultaPagamentos::MontarConsulta(fp);
    ConsultaRelatorio pagamentos;
    pagamentos.sql = cp.sql;
    // The payments query's name and value pairs are copied into the report query's parameter map,
    // so caso can take it like the others.
    for (const auto &[nome, valor] : cp.params)
        pagamentos.params.insert(nome, valor);
    caso("payments report: due in the month (laid out)", *dm.qryPagto, pagamentos, [&empresa](DataSet &ds) {
        Report::ReportLayout rep = TReportPagDev(empresa, "TODOS", "i - f");
        rep.setRows(std::make_shared<Report::DataSetRows>(ds));
        rep.build();
    });

    // The cash book's month as the window lists it: its rows, their totals and the
    // balance the database keeps, against the month's statement plus the balance
    // summed over every cash row.
    {
        // The cash book case uses the current month from today, not the busiest order month chosen
        // above.
        const QDate hoje = QDate::currentDate();
        const FiltroCaixa mesFiltro = cashBookFilter(QStringLiteral("Mês"), hoje);
        // The kept balance's statement as the cash book runs it.
        const QString saldoSql = QStringLiteral(
            "SELECT COALESCE(SUM(CASE WHEN DIA <= ? THEN CREDITO - DEBITO END), 0), COUNT(*), COUNT(DISTINCT DIA) "
            "FROM CAIXASALDO");
        const QString somaTudo = QStringLiteral(
            "SELECT SUM(CASE WHEN ABS(VALORCREDITO) <= ? THEN CAST(ROUND(VALORCREDITO * 10000, 0) AS BIGINT) ELSE 0 END), "
            "SUM(CASE WHEN ABS(VALORDEBITO) <= ? THEN CAST(ROUND(VALORDEBITO * 10000, 0) AS BIGINT) ELSE 0 END) "
            "FROM CAIXA WHERE DATALANCAMENTO <= ? AND (SITUACAO = 'Recebido' OR SITUACAO = 'Pago')");
        // One bound for each ABS test, then the date, matching the three placeholders of somaTudo
        // in order.
        const QVariantList somaParams{999999999.99, 999999999.99, hoje};
        TCaixaDados caixa;
        Money mantido, lido;
        Timing layer, plain, saldoMantido, saldoSomado;
        int nLayer = 0;
        const auto listar = [&] {
            caixa.Listar(mesFiltro, hoje);
            nLayer = caixa.qryCaixa->recordCount();
            caixa.Totais();
            mantido = SaldoAtualCaixa(plainDb, hoje);
        };
        // The plain side runs what the window ran (keys with their count and
        // totals, one page of rows, the kept balance), each read as far as it was.
        std::vector<Sql::Gravacao::Comando> comandos;
        // The first listing warms the caches untimed; the second runs under the recorder, whose
        // scope ends right after, so only its statements are replayed.
        listar();
        {
            const Sql::Gravacao gravacao;
            listar();
            comandos = gravacao.comandos();
        }
        caixa.qryCaixa->close();
        qint64 nPlain = 0;
        compare(o.runs, {{&layer, [&] { return timeMs(listar); }},
                         {&plain, [&] { return timeMs([&] {
                              nPlain = replayAll(fb, comandos);
                          }); }},
                         {&saldoMantido, [&] { return timeMs([&] { std::vector<Row> r; fb.select(saldoSql, {hoje}, &r); }); }},
                         {&saldoSomado, [&] { return timeMs([&] { std::vector<Row> r; fb.select(somaTudo, somaParams, &r); }); }}});
        caixa.qryCaixa->close();
        {
            std::vector<Row> saldo;
            fb.select(saldoSql, {hoje}, &saldo);
            // The first column, the kept balance up to today, is read as a raw amount to compare
            // with what the window showed.
            lido = Money::fromRaw(saldo.at(0).value(0).toLongLong());
        }
        // The kept balance must be the sum of every row, generated shop included.
        std::vector<Row> soma;
        fb.select(somaTudo, somaParams, &soma);
        // Credits minus debits, each summed in SQL as integers scaled by 10000 (a credit of 12.5
        // adds 125000), which is the raw scale this comparison with the kept balance relies on.
        const Money somado = Money::fromRaw(soma.at(0).value(0).toLongLong()) - Money::fromRaw(soma.at(0).value(1).toLongLong());
        // The plain replay must read as many rows as the window did, and the balance the window
        // showed must equal both the kept balance read by hand and the sum over every cash row.
        if (rowsRead(comandos) != nPlain || mantido != lido || mantido != somado)
            throw ZuvError(QStringLiteral("cash book: %1 rows read and balance %2 kept, %3 rows and %4 read, %5 summed")
                               .arg(rowsRead(comandos)).arg(mantido.toString()).arg(nPlain).arg(lido.toString(), somado.toString()));
        printComparison(QStringLiteral("cash book: the month with totals and kept balance"), layer, plain, 0,
                        rowsRead(comandos), nPlain);
        std::printf("%-46s %d rows listed; %zu statements on both sides\n", "", nLayer, comandos.size());
        const qint64 dias = Sql::scalar(plainDb, QStringLiteral("SELECT COUNT(*) FROM CAIXASALDO")).toLongLong();
        std::printf("%-46s %12.1f %12.1f   ms: the kept balance (%lld rows) against summing every cash row\n",
                    "cash balance: kept vs summed (both plain)", saldoMantido.median(), saldoSomado.median(), dias);
        // This case is held to 300 ms, not kLimiteMs.
        const bool ok = layer.median() < 300;
        todos &= ok;
        if (!ok)
            std::printf("  ^ over 300 ms\n");
    }

    printSummary();
    std::printf("\n%s (limit %.0f ms each)\n", todos ? "every list and report within the limit" : "some missed the limit", kLimiteMs);
    // Any message box shown during the run is counted by the prompt and reported here instead of
    // failing the run.
    if (prompt.shown)
        std::printf("%d message boxes were answered\n", prompt.shown);
    // Cleared because dm is destroyed when the function returns.
    dmZUV = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set only when none is given, so the windows and report layouts can
    // be built without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options o = parseShopOptions(
        app, QStringLiteral("Lists, agenda and reports for one month against plain Qt SQL on a large generated shop."),
        QStringLiteral("0.1"), 3);
    return runReporting("bench_listas", [&] { return benchmark(o); });
}

/*
 * Tests the delivery agenda end to end on the small-shop fixture database. It covers the report
 * query and its courier filter, the Planejador layout maths (rectangles, lanes, +N overflow boxes,
 * print hours), status colours, period settings in the ini file, the HTML export, the period
 * dialog and the TTelaAgenda window. initTestCase builds one Ambiente, points the global dmZUV at
 * its data module and fills the shop once, so every slot shares that database and ini. Slots that
 * add rows remove them with a scope guard, and window tests first store March 2025 through
 * guardarMarco. Static hooks on TTelaAgenda replace the order and print dialogs.
 */
#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "ground/sql.h"
#include "core/util/sharedparams.h"
#include "orders/agenda/consultaagenda.h"
#include "orders/agenda/planejador.h"
#include "orders/agenda/telaagenda.h"
#include "orders/agenda/telaperiodograde.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "support/dmfixture.h"
#include "support/lojapequena.h"
#include "support/modalscript.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace ConsultaAgenda;

// The delivery agenda over the small shop: the period and courier filter, the
// planner's geometry and colours, the settings, the HTML and the window.
class TestAgenda : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    // Builds the report for the period and courier, opens it on the shared calendar dataset and
    // converts the rows to Items; std::nullopt means no courier filter.
    QList<Item> carregar(const QDate &i, const QDate &f, const std::optional<QString> &entregador)
    {
        const ConsultaRelatorio c = Montar(i, f, entregador);
        // dmZUV must already point at the fixture's data module, which initTestCase sets.
        DataSet *q = dmZUV->qryCalendario;
        AbrirConsulta(*q, c);
        return Itens(*q);
    }
    static QList<int> pedidos(const QList<Item> &itens)
    {
        QList<int> l;
        for (const Item &i : itens)
            l << i.idPedido;
        return l;
    }
    // The visible days printed to a landscape PDF.
    static void imprimirEmPdf(TTelaAgenda &tela, const QString &arquivo)
    {
        // PDF output with a file name lets the print path run without a physical printer.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivo);
        printer.setPageOrientation(QPageLayout::Landscape);
        tela.imprimir(printer);
    }
    static void guardarMarco()
    {
        // Stores March 2025 and seven days, so each window opens on the fixture's orders. Dates
        // are written as dd/MM/yyyy text.
        GravarIni("zuv", "Agenda", "DataInicial", "01/03/2025");
        GravarIni("zuv", "Agenda", "DataFinal", "31/03/2025");
        GravarIni("zuv", "Agenda", "ExibeDias", "7");
    }

private slots:
    void initTestCase()
    {
        // dmZUV is a global and is set before the fixture fills the database. cleanupTestCase
        // clears it before the Ambiente is destroyed, so it never points at a freed module.
        m_amb = std::make_unique<Ambiente>();
        dmZUV = &m_amb->dm;
        CriarLojaPequena(m_amb->dm.zcFirebird());
    }
    void cleanupTestCase()
    {
        dmZUV = nullptr;
        m_amb.reset();
    }
    // Prompts are recorded by the environment instead of shown. Clearing them before each slot
    // lets a test see only its own messages.
    void init() { m_amb->prompt.shown.clear(); }

    void filtro_data()
    {
        QTest::addColumn<QString>("entregador");
        QTest::addColumn<QList<int>>("ids");
        // Counter sales have no customer: never on the agenda.
        QTest::newRow("todos") << "TODOS" << QList<int>{10, 11, 12, 15};
        QTest::newRow("correios") << "Correios" << QList<int>{10};
        QTest::newRow("apelido") << "Zé" << QList<int>{12, 15};
        // A name carrying quotes and OR must match no order, which shows the courier text reaches
        // the query as a value and not as SQL.
        QTest::newRow("texto com aspas") << "Zé') OR ('1'='1" << QList<int>{};
    }
    void filtro()
    {
        QFETCH(QString, entregador);
        QFETCH(QList<int>, ids);
        const std::optional<QString> e = entregador == "TODOS" ? std::nullopt : std::optional<QString>(entregador);
        QCOMPARE(pedidos(carregar(QDate(2025, 3, 1), QDate(2025, 3, 31), e)), ids);
    }

    void entregadores()
    {
        QCOMPARE(Entregadores(m_amb->dm.zcFirebird()), (QStringList{"TODOS", "Zé", "Correios", "Transportadora"}));
    }

    // An order due at 10:00 takes 10:00 to 10:15 in its day's column.
    void itemNaColuna()
    {
        const QList<Item> itens = carregar(QDate(2025, 3, 1), QDate(2025, 3, 31), std::nullopt);
        const Item &i = itens.first();
        QCOMPARE(i.idPedido, 10);
        QCOMPARE(i.inicio, QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
        QCOMPARE(i.fim, QDateTime(QDate(2025, 3, 5), QTime(10, 15)));
        QCOMPARE(i.notas, QString("ANA SOUZA\rNº: 10\rNORMAL"));
        Planejador::Geometria g;
        // The width is a 48-pixel hour column plus five 100-pixel days. The height is two 22-pixel
        // header rows plus 24 hours of four 10-pixel quarters. 10:00 is 40 quarters down, so the
        // top is 44 + 400. 5 March is two days after 3 March, so the left edge is 48 + 200, and 15
        // minutes is one 10-pixel row.
        g.area = QRectF(0, 0, 48 + 5 * 100, 22 + 22 + 24 * 4 * 10);
        g.primeiro = QDate(2025, 3, 3);
        g.dias = 5;
        const QRectF r = g.retangulo(i);
        QCOMPARE(r, QRectF(48 + 2 * 100, 44 + 40 * 10, 100, 10));
        // Outside the visible days: nowhere.
        g.primeiro = QDate(2025, 3, 6);
        // Starting on 6 March leaves 5 March before the first column, which gives an empty
        // rectangle.
        QVERIFY(g.retangulo(i).isEmpty());
    }

    void faixas()
    {
        Item a, b, c;
        a.inicio = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
        a.fim = a.inicio.addSecs(900);
        b = a;
        c.inicio = a.fim;
        c.fim = c.inicio.addSecs(900);
        // Each pair is a lane and a lane count. a and b overlap and share two lanes; c starts
        // exactly when they end and gets the whole width alone.
        QCOMPARE(Planejador::Faixas({a, b, c}), (QList<QPair<int, int>>{{0, 2}, {1, 2}, {0, 1}}));
    }

    void cores_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("cor");
        // Status matching ignores case. A status with no colour gives nullopt, shown here as an
        // invalid QColor.
        QTest::newRow("pendente") << "Pendente" << QColor(0xFF, 0xFF, 0xA8);
        QTest::newRow("caixa alta") << "PENDENTE" << QColor(0xFF, 0xFF, 0xA8);
        QTest::newRow("processando") << "processando" << QColor(0xCC, 0xE3, 0xCC);
        QTest::newRow("entregue") << "Entregue" << QColor(0xBB, 0xE8, 0xFF);
        QTest::newRow("cancelado") << "Cancelado" << QColor(0xFF, 0xC6, 0xE2);
        QTest::newRow("finalizado") << "Finalizado" << QColor(0xD2, 0xD2, 0xD2);
        QTest::newRow("registrado") << "Registrado" << QColor();
    }
    void cores()
    {
        QFETCH(QString, status);
        QFETCH(QColor, cor);
        QCOMPARE(CorStatus(status).value_or(QColor()), cor);
    }

    void configuracoes()
    {
        GravarIni("zuv", "Agenda", "DataInicial", "");
        GravarIni("zuv", "Agenda", "DataFinal", "31/03/2025");
        // With no stored start, the period is taken around the reference date: for 15 June 2025 it
        // runs from 8 June to 29 June, one week before and two weeks after. The stored end in
        // March is not used.
        const PeriodoAgenda p = PeriodoGuardado(QDate(2025, 6, 15));
        QCOMPARE(p.inicio, QDate(2025, 6, 8));
        QCOMPARE(p.fim, QDate(2025, 6, 29));
        GravarIni("zuv", "Agenda", "ExibeDias", "abc");
        // A non-numeric ExibeDias gives 5. DiasValidos maps 4 to 5 but keeps 7, so only certain
        // day counts are kept.
        QCOMPARE(DiasGuardados(), 5);
        QCOMPARE(DiasValidos("4"), 5);
        QCOMPARE(DiasValidos("7"), 7);
    }

    // Customer text reaches the page escaped.
    void html()
    {
        const QList<Item> itens = carregar(QDate(2025, 3, 1), QDate(2025, 3, 31), std::nullopt);
        // Html lays out five days from 19 March. The 16:00 order inside them prints as 16:00 -
        // 16:15, because query items span 15 minutes.
        const QString h = Html(QDate(2025, 3, 19), 5, itens, "AGENDA DE ENTREGAS");
        QVERIFY(h.contains("CARLA &amp; &lt;DIAS&gt;"));
        QVERIFY(!h.contains("<DIAS>"));
        QVERIFY(h.contains("16:00 - 16:15"));
        QVERIFY(!h.contains("ANA SOUZA"));   // not in the visible days
        QVERIFY(h.contains("<meta charset=\"utf-8\">"));
    }

    void filtroDoPeriodo()
    {
        TTelaPeriodoGrade f(nullptr, 30);
        QCOMPARE(f.cbxSelecao->count(), 4);
        f.campoDataInicio->setDate(QDate(2025, 2, 1));
        f.campoDataFim->setDate(QDate(2025, 2, 28));
        // Próximo moves the whole period one month on, so February becomes 1 to 31 March.
        f.botaoProximoClick();
        QCOMPARE(f.periodo(), (Periodo{QDate(2025, 3, 1), QDate(2025, 3, 31)}));
        f.campoDataFim->setDate(QDate(2025, 2, 1));
        // An end before the start is refused with a prompt, and the dialog stays open with result
        // 0.
        f.botaoVisualizarClick();
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Data inválida"});
        QCOMPARE(f.result(), 0);
        f.campoDataFim->setDate(QDate(2025, 3, 31));
        f.cbxSelecao->setCurrentText("Correios");
        f.botaoVisualizarClick();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.entregador(), std::optional<QString>("Correios"));
        // Accepting also sets the global NomeEntregador to the chosen courier.
        QCOMPARE(NomeEntregador, QString("Correios"));
        f.cbxSelecao->setCurrentText("TODOS");
        QVERIFY(!f.entregador().has_value());
    }

    // The window on a stored period: a week of the shop, then a courier, then the HTML file.
    void janela()
    {
        guardarMarco();
        TTelaAgenda tela;
        // The stored 7 days and the March period show in the labels. 4 is the number of March
        // orders with no courier filter.
        QCOMPARE(tela.diasExibidos(), 7);
        QCOMPARE(tela.lbPeriodo->text(), QString("01.03.2025  -  31.03.2025"));
        QCOMPARE(tela.lbQtdPedidos->text(), QString("4"));
        tela.irParaDia(QDate(2025, 3, 2));
        tela.resize(1300, 800);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // Choosing the first item fills the side panel with the customer name in mixed case,
        // although the notes carry it in upper case.
        tela.itemSelecionado(0);
        QCOMPARE(tela.lbCliente->text(), QString("Ana Souza"));
        tela.grab().save(QDir::temp().filePath("zuv_agenda.png"));

        int aberto = 0;
        // AbrirPedido is a static hook. The test swaps in a recorder and puts the old one back,
        // since the hook outlives this window.
        const auto antes = TTelaAgenda::AbrirPedido;
        TTelaAgenda::AbrirPedido = [&](QWidget *, int, int id) { aberto = id; };
        const Planejador::Geometria g = tela.DBPlanner->geometria();
        const QRectF r = g.retangulo(tela.DBPlanner->itens().first());
        // A double click at the centre of the first item's rectangle must call the hook with order
        // 10.
        QTest::mouseDClick(tela.DBPlanner, Qt::LeftButton, {}, r.center().toPoint());
        QCOMPARE(aberto, 10);
        TTelaAgenda::AbrirPedido = antes;

        QTemporaryDir dir;
        const QString arquivo = dir.filePath("agenda");
        // Both dialog hooks are replaced so that bbImprimirClick runs without user input. The file
        // hook returns a name with no extension, and the file is then found with .html added.
        TTelaAgenda::EscolherImpressao = [](QWidget *) { return 602; };
        TTelaAgenda::EscolherArquivoHtml = [&](QWidget *, const QString &sugestao) {
            // QVERIFY returns from the function it is in, so it is wrapped in an inner void lambda
            // while the outer one returns a QString.
            [&] { QVERIFY(sugestao.endsWith(".html")); }();
            return arquivo;
        };
        tela.bbImprimirClick();
        QFile f(arquivo + ".html");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains("ANA SOUZA"));
        // The export covers the visible week from 2 March, headed by an abbreviated weekday and
        // day/month.
        QVERIFY(html.contains("Dom 02/03"));

        // Filtering by Zé leaves two orders and shows the courier in its label.
        tela.aplicarFiltro(QDate(2025, 3, 1), QDate(2025, 3, 31), QString("Zé"), "Zé");
        QCOMPARE(tela.lbQtdPedidos->text(), QString("2"));
        QCOMPARE(tela.lbEntregador->text(), QString("Zé"));
        tela.aplicarFiltro(QDate(2025, 1, 1), QDate(2025, 1, 31), std::nullopt, "TODOS");
        // An empty January period is reported through a prompt and disables printing.
        QCOMPARE(m_amb->prompt.lastText(), QString("Não existem registros de pedidos para o período selecionado!"));
        QVERIFY(!tela.bbImprimir->isEnabled());
        tela.close();
        // Closing the window stores its last period, whose start is now in January.
        QCOMPARE(LerIni("zuv", "Agenda", "DataInicial"), QString("01/01/2025"));
    }

    // Items keep a readable height inside their day: one due at 23:59 grows
    // upwards from the day's end, and boxes that would touch take lanes.
    void alturaMinima()
    {
        Planejador::Geometria g;
        g.area = QRectF(0, 0, 48 + 5 * 100, 22 + 22 + 24 * 4 * 10);
        g.primeiro = QDate(2025, 3, 3);
        g.dias = 5;
        // alturaMinima of 16 puts a floor above the 10 pixels a quarter-hour takes.
        g.alturaMinima = 16;
        Item tarde, dez, dezEQuinze;
        tarde.inicio = QDateTime(QDate(2025, 3, 5), QTime(23, 59));
        tarde.fim = tarde.inicio.addSecs(900);
        dez.inicio = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
        dez.fim = dez.inicio.addSecs(900);
        dezEQuinze.inicio = dez.fim;
        dezEQuinze.fim = dezEQuinze.inicio.addSecs(900);
        const QRectF c = g.coluna(2);
        // 23:59 plus 15 minutes would cross midnight, so the box is pinned to the column's bottom
        // and grown upwards to 16 pixels.
        QCOMPARE(g.retangulo(tarde), QRectF(c.left(), c.bottom() - 16, 100, 16));
        // At 10:00 the top stays at 444, and the box grows downwards to 16 pixels.
        QCOMPARE(g.retangulo(dez), QRectF(c.left(), 44 + 40 * 10, 100, 16));
        // 10:00 and 10:15 meet in time only, but their boxes would overlap.
        QCOMPARE(Planejador::Faixas({dez, dezEQuinze}), (QList<QPair<int, int>>{{0, 1}, {0, 1}}));
        // With the geometry given, lanes follow the drawn boxes: the 16-pixel box at 10:00 reaches
        // into the 10:15 one, so they take two lanes, while 23:59 stays alone.
        const auto f = Planejador::Faixas(g, {dez, dezEQuinze, tarde});
        QCOMPARE(f, (QList<QPair<int, int>>{{0, 2}, {1, 2}, {0, 1}}));
        // Drawn in the lanes Faixas gave them, the two boxes sit side by side without overlapping.
        QVERIFY(!g.retangulo(dez, f[0].first, f[0].second).intersects(g.retangulo(dezEQuinze, f[1].first, f[1].second)));
    }

    // The window with an order due at 23:59 and a long recipient: the item can
    // be read and clicked, and the side panel shows every word. Grabbed to a picture.
    void janelaItemTarde()
    {
        guardarMarco();
        const QSqlDatabase db = m_amb->dm.zcFirebird();
        // Order 99 for customer 3 is due at 23:59 on 4 March, which is column 2 when the planner
        // starts on 2 March. The guard deletes it on any exit, a failed check included.
        Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, DATAENTREGA, HORAENTREGA, STATUS, "
                      "VALORTOTAL, DESTINATARIO) VALUES (99, 3, 'NORMAL', '2025-03-01', '2025-03-04', '23:59:00', "
                      "'Pendente', 10, 'Destinatária Albuquerque Cavalcanti de Souza Lima')");
        const auto apagar = qScopeGuard([&] { Sql::exec(db, "DELETE FROM PEDIDOS WHERE IDPEDIDO = 99"); });
        TTelaAgenda tela;
        tela.irParaDia(QDate(2025, 3, 2));
        tela.resize(1366, 728);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        const QList<Item> &itens = tela.DBPlanner->itens();
        int indice = -1;
        for (int i = 0; i < itens.size(); ++i)
            if (itens[i].idPedido == 99)
                indice = i;
        QVERIFY(indice >= 0);
        const Planejador::Geometria g = tela.DBPlanner->geometria();
        // The box must be at least one text line tall and end inside its day column, with 0.01
        // allowed for rounding.
        const QRectF r = g.retangulo(itens[indice], 0, 1);
        QVERIFY(r.height() >= tela.DBPlanner->fontMetrics().height());
        QVERIFY(r.bottom() <= g.coluna(2).bottom() + 0.01);
        // A single click at its centre selects the item and fills the panel.
        QTest::mouseClick(tela.DBPlanner, Qt::LeftButton, {}, r.center().toPoint());
        QCOMPARE(tela.DBPlanner->selecionado(), indice);
        QCOMPARE(tela.lbCliente->text(), QString("Carla & <Dias>"));
        QCOMPARE(tela.lbTelefones->text(), QString("(11) 99999-0003\n(11) 3333-0003"));
        // Pending layout events are handled before the labels' geometry is read.
        QCoreApplication::processEvents();
        for (QLabel *l : {tela.lbCliente, tela.lbTelefones, tela.lbDestinatario}) {
            // Inside the panel, and tall enough for all its lines.
            QVERIFY(l->geometry().right() <= tela.Panel1->width());
            // heightForWidth gives the height word-wrapped text needs at the current width.
            QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->text()));
        }
        // The long recipient wraps onto more lines than the status.
        QVERIFY(tela.lbDestinatario->height() > tela.lbStatus->height());
        QVERIFY(tela.grab().save("agenda_2359.png"));
    }

    // Paging the month calendar moves the planner to the same day of that month.
    void paginarMes()
    {
        guardarMarco();
        TTelaAgenda tela;
        tela.irParaDia(QDate(2025, 3, 31));
        // Paging from 31 March to April gives 30 April, since April has no 31st. Going back then
        // gives 30 March, not 31.
        tela.MonthCalendar1->setCurrentPage(2025, 4);
        QCOMPARE(tela.DBPlanner->primeiro(), QDate(2025, 4, 30));
        QCOMPARE(tela.MonthCalendar1->selectedDate(), QDate(2025, 4, 30));
        tela.MonthCalendar1->showPreviousMonth();
        QCOMPARE(tela.DBPlanner->primeiro(), QDate(2025, 3, 30));
    }

    // "Alterar Filtro" opens on the period kind last chosen.
    void filtroNoTipo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("marcado");
        QTest::newRow("dia") << 1 << "rbDia";
        QTest::newRow("ano") << 365 << "rbAno";
        QTest::newRow("mês") << 30 << "rbMes";
    }
    void filtroNoTipo()
    {
        QFETCH(int, tipo);
        QFETCH(QString, marcado);
        guardarMarco();
        TTelaAgenda tela;
        // TipoPeriodo is a global read when the dialog opens. The rows pair 1, 30 and 365 with the
        // day, month and year buttons.
        TipoPeriodo = tipo;
        QString visto;
        // The scripted step casts the widget it is given to the period dialog, records which kind
        // button is checked, and rejects the dialog.
        ModalScript roteiro;
        roteiro.steps = {[&](QWidget *w) {
            auto *f = qobject_cast<TTelaPeriodoGrade *>(w);
            for (QRadioButton *b : {f->rbDia, f->rbSemana, f->rbMes, f->rbAno})
                if (b->isChecked())
                    visto = b->objectName();
            f->reject();
        }};
        tela.bbAlterarClick();
        QCOMPARE(visto, marcado);
    }

    // A busy day: 10 orders without a time (00:00) and 15 around 12:00. Every
    // order is named: boxes keep a readable width, the rest of a group goes
    // in a "+N" box that lists them on screen (and, chosen, shows the order in
    // the side panel) and on paper. Grabbed to pictures and printed.
    void muitosNumaHora_data()
    {
        QTest::addColumn<int>("dias");
        QTest::newRow("5 dias") << 5;
        QTest::newRow("1 dia") << 1;
    }
    void muitosNumaHora()
    {
        QFETCH(int, dias);
        guardarMarco();
        const QSqlDatabase db = m_amb->dm.zcFirebird();
        // Long names give the layout text that cannot fit a narrow box.
        const QStringList primeiros = {"Adriana", "Bruno", "Cecília", "Daniel", "Elisa", "Fábio", "Gabriela", "Heitor",
                                       "Iara", "João", "Karina", "Lucas", "Marta", "Nelson", "Olívia", "Paulo",
                                       "Quitéria", "Rafael", "Sandra", "Tiago", "Úrsula", "Vítor", "Wanda", "Xavier",
                                       "Yara"};
        QStringList nomes;
        for (int i = 0; i < 25; ++i) {
            const QString nome = primeiros[i] + " Albuquerque Cavalcanti de Souza";
            nomes << primeiros[i];
            Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, CODIGO) VALUES (?, ?, ?)",
                      {500 + i, nome, QString::number(500 + i)});
            // The first 10 orders get a null time, read as 00:00. The other 15 are three minutes
            // apart from 11:45, so the last is 11:45 + 42 = 12:27.
            const QVariant hora = i < 10 ? QVariant(QMetaType(QMetaType::QTime)) : QVariant(QTime(11, 45).addSecs(60 * 3 * (i - 10)));
            Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, DATAENTREGA, HORAENTREGA, "
                          "STATUS, VALORTOTAL) VALUES (?, ?, 'NORMAL', '2025-03-01', '2025-03-05', ?, 'Pendente', 10)",
                      {500 + i, 500 + i, hora});
        }
        // Ids 500 to 524 are removed on any exit, so later slots see the shop unchanged.
        const auto apagar = qScopeGuard([&] {
            Sql::exec(db, "DELETE FROM PEDIDOS WHERE IDPEDIDO >= 500 AND IDPEDIDO < 525");
            Sql::exec(db, "DELETE FROM CADASTRO WHERE IDCADASTRO >= 500 AND IDCADASTRO < 525");
        });
        GravarIni("zuv", "Agenda", "ExibeDias", QString::number(dias));
        TTelaAgenda tela;
        // With one day the planner starts on 5 March. With five days it starts on 3 March, putting
        // 5 March in the third column.
        tela.irParaDia(QDate(2025, 3, dias == 1 ? 5 : 3));
        tela.resize(1366, 728);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        const QList<Item> &itens = tela.DBPlanner->itens();
        const Planejador::Geometria g = tela.DBPlanner->geometria();
        // Dispor is recomputed from the widget's own geometry and items, so the test can inspect
        // the boxes and +N groups laid out for them.
        const Planejador::Disposicao d = Planejador::Dispor(g, itens);
        QSet<int> nomeados;
        for (int k = 0; k < itens.size(); ++k) {
            if (itens[k].idPedido < 500)
                continue;
            // An empty box means the order went into a +N group instead.
            if (!d.caixas[k].isEmpty()) {
                // A box may be narrower than larguraMinima only when the whole column is.
                QVERIFY2(d.caixas[k].width() >= std::min(g.larguraMinima, g.coluna(0).width()) - 0.01,
                         qPrintable(QString::number(d.caixas[k].width())));
                nomeados << k;
            }
        }
        for (const Planejador::Disposicao::Mais &m : d.mais) {
            QVERIFY(m.caixa.width() >= std::min(g.larguraMinima, g.coluna(0).width()) - 0.01);
            for (int k : m.itens) {
                // No order may appear both in its own box and in a list, or in two lists. With the
                // count of 25 below, each order is named exactly once.
                QVERIFY(!nomeados.contains(k));
                nomeados << k;
            }
            // The +N box is shrunk by half a pixel on each side, so boxes that only touch its edge
            // do not count as overlapping.
            for (int k = 0; k < d.caixas.size(); ++k)
                QVERIFY(!d.caixas[k].intersects(m.caixa.adjusted(0.5, 0.5, -0.5, -0.5)));
        }
        QCOMPARE(nomeados.size(), 25);
        QCOMPARE(d.mais.size(), 2);   // one at 00:00, one around noon
        QVERIFY(tela.grab().save(QString("agenda_25_%1dia.png").arg(dias)));

        // "+N" on screen: a list of its orders; one chosen fills the side panel.
        const Planejador::Disposicao::Mais &meioDia = d.mais.last();
        QTest::mouseClick(tela.DBPlanner, Qt::LeftButton, {}, meioDia.caixa.center().toPoint());
        // The menu is found by object name among the planner's children.
        auto *menu = tela.DBPlanner->findChild<QMenu *>("menuMais");
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), meioDia.itens.size());
        const int ultimo = meioDia.itens.last();
        menu->actions().last()->trigger();
        QCOMPARE(tela.DBPlanner->selecionado(), ultimo);
        QCOMPARE(tela.lbCliente->text(), itens[ultimo].titulo);
        menu->close();

        // The side panel clears when the month is paged.
        tela.MonthCalendar1->showNextMonth();
        QCOMPARE(tela.lbCliente->text(), QString());
        tela.irParaDia(QDate(2025, 3, dias == 1 ? 5 : 3));

        // On paper every order is named: in its box or in the list after the planner.
        QTemporaryDir dir;
        imprimirEmPdf(tela, dir.filePath("agenda.pdf"));
        QProcess pdf;
        pdf.start("pdftotext", {"-layout", dir.filePath("agenda.pdf"), "-"});
        QVERIFY(pdf.waitForFinished(30000));
        const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
        // Empty output means pdftotext did not run, so the test is skipped rather than failed.
        if (texto.isEmpty())
            QSKIP("pdftotext is not installed");
        // Each order's name, whole in the list after the planner or begun in its box.
        for (const QString &n : std::as_const(nomes))
            QVERIFY2(texto.contains(n), qPrintable(n));
        // A "+N" box lists its orders: the one at midnight, down its free lane, holds them all.
        QVERIFY(d.mais.first().caixa.height() >= (d.mais.first().itens.size() + 1) * (g.alturaMinima - 4));
        // The PDF is copied to the working folder because the temporary one is removed when the
        // test returns.
        QFile::copy(dir.filePath("agenda.pdf"), QString("agenda_25_%1dia.pdf").arg(dias));
    }

    // Deliveries late in the evening, a few minutes apart, share a "+N" box at
    // the end of the day: it grows upwards until it lists every one of them,
    // inside its day and over no other box.
    void tardeNoDia_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QStringList>("horas");
        QTest::newRow("7 dias, dois") << 7 << QStringList{"22:24", "22:28"};
        QTest::newRow("5 dias, dois") << 5 << QStringList{"22:24", "22:28"};
        QTest::newRow("7 dias, três à meia-noite") << 7 << QStringList{"23:50", "23:55", "23:59"};
        QTest::newRow("1 dia, dois") << 1 << QStringList{"22:24", "22:28"};
    }
    void tardeNoDia()
    {
        QFETCH(int, dias);
        QFETCH(QStringList, horas);
        guardarMarco();
        const QSqlDatabase db = m_amb->dm.zcFirebird();
        for (int i = 0; i < horas.size(); ++i) {
            Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, CODIGO) VALUES (?, ?, ?)",
                      {600 + i, QString("Noturno %1 Albuquerque").arg(i), QString::number(600 + i)});
            // Times come as HH:mm text and are stored as QTime values.
            Sql::exec(db, "INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, DATAENTREGA, HORAENTREGA, "
                          "STATUS, VALORTOTAL) VALUES (?, ?, 'NORMAL', '2025-03-01', '2025-03-05', ?, 'Pendente', 10)",
                      {600 + i, 600 + i, QTime::fromString(horas[i], "HH:mm")});
        }
        const auto apagar = qScopeGuard([&] {
            Sql::exec(db, "DELETE FROM PEDIDOS WHERE IDPEDIDO >= 600 AND IDPEDIDO < 610");
            Sql::exec(db, "DELETE FROM CADASTRO WHERE IDCADASTRO >= 600 AND IDCADASTRO < 610");
        });
        GravarIni("zuv", "Agenda", "ExibeDias", QString::number(dias));
        TTelaAgenda tela;
        tela.irParaDia(QDate(2025, 3, dias == 1 ? 5 : 3));
        tela.resize(1366, 728);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        const QList<Item> &itens = tela.DBPlanner->itens();
        const Planejador::Geometria g = tela.DBPlanner->geometria();
        const Planejador::Disposicao d = Planejador::Dispor(g, itens);
        // daysTo from the planner's first day picks 5 March's column: 0 with one day, 2 with five
        // or seven.
        const QRectF dia = g.coluna(int(g.primeiro.daysTo(QDate(2025, 3, 5))));
        // linha is the height of one order's line in a +N list, alturaMinima less 4.
        const double linha = g.alturaMinima - 4;
        QSet<int> nomeados;
        for (int k = 0; k < itens.size(); ++k)
            if (itens[k].idPedido >= 600 && !d.caixas[k].isEmpty()) {
                QVERIFY(d.caixas[k].height() >= tela.DBPlanner->fontMetrics().height());
                nomeados << itens[k].idPedido;
            }
        for (const Planejador::Disposicao::Mais &m : d.mais) {
            // The count and a line per order, inside the day.
            QVERIFY2(m.caixa.height() >= (m.itens.size() + 1) * linha + 4 - 0.01, qPrintable(QString::number(m.caixa.height())));
            QVERIFY(m.caixa.top() >= dia.top() - 0.01 && m.caixa.bottom() <= dia.bottom() + 0.01);
            for (const QRectF &c : d.caixas)
                QVERIFY(!c.intersects(m.caixa.adjusted(0.5, 0.5, -0.5, -0.5)));
            for (int k : m.itens)
                nomeados << itens[k].idPedido;
        }
        // Orders are counted by id, so each must be named in its own box or in a list.
        QCOMPARE(nomeados.size(), horas.size());
        QVERIFY(tela.grab().save(QString("agenda_tarde_%1_%2.png").arg(dias).arg(horas.size())));
    }

    // The side panel clears when the filter changes.
    void painelLimpoNoFiltro()
    {
        guardarMarco();
        TTelaAgenda tela;
        tela.irParaDia(QDate(2025, 3, 2));
        tela.itemSelecionado(0);
        QVERIFY(!tela.lbCliente->text().isEmpty());
        tela.aplicarFiltro(QDate(2025, 3, 1), QDate(2025, 3, 31), QString("Zé"), "Zé");
        // All five panel labels must be empty after the filter changes, not only the customer.
        for (QLabel *l : {tela.lbCliente, tela.lbTelefones, tela.lbDestinatario, tela.lbPedido, tela.lbStatus})
            QCOMPARE(l->text(), QString());
    }

    // The printout draws the visible days on the page.
    void impressao()
    {
        guardarMarco();
        TTelaAgenda tela;
        tela.irParaDia(QDate(2025, 3, 2));
        QTemporaryDir dir;
        imprimirEmPdf(tela, dir.filePath("agenda.pdf"));
        // A file above 1000 bytes is taken to show that something was drawn on the page.
        QVERIFY(QFileInfo(dir.filePath("agenda.pdf")).size() > 1000);
        // For the week from 2 March, the printed hours run from 7 to 19 rather than the whole day.
        QCOMPARE(Planejador::HorasImpressao(QDate(2025, 3, 2), 7, tela.DBPlanner->itens()), (QPair<int, int>{7, 19}));
    }
};

// QTEST_MAIN builds a QApplication, which the windows, mouse events and printing need.
QTEST_MAIN(TestAgenda)
#include "tst_agenda.moc"

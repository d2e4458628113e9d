// Every grid of the program on a laptop (1366 x 728 free), opened as the
// program opens its window, over a shop with the values a shop has (a long
// phone, dates, money in the thousands, "Cartão de Visita"): each shown column
// is as wide as its title and values need, so none is cut, and the amounts of
// the order, sale, cash and list windows are in sight as they open.
#include "admin/auditoria/telalistaauditoria.h"
#include "app/telaprincipal.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/security/session.h"
#include "core/settings/frametabelasauxiliares.h"
#include "core/settings/telaconfig.h"
#include "core/util/sharedparams.h"
#include "ground/inifile.h"
#include "ground/money.h"
#include "ground/sql.h"
#include "orders/caixa/telacaixa.h"
#include "orders/listapagamentos/telalistapagamentos.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "orders/pedido/telapedido.h"
#include "orders/pendencias/painelpendencias.h"
#include "orders/produtos/telalistaprodutos.h"
#include "orders/vendadireta/telavendadireta.h"
#include "orders/vendadireta/vendadireta.h"
#include "registers/categoria/telacategoria.h"
#include "registers/cliente/painelclientes.h"
#include "registers/estoque/telaestoque.h"
#include "registers/fornecedor/telafornecedor.h"
#include "registers/funcionario/telafuncionario.h"
#include "registers/listaclientes/telalistaclientes.h"
#include "support/ambientejanelas.h"
#include "support/dmfixture.h"
#include "support/telanotebook.h"

#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Every grid is judged against this free screen area; grades() compares the screen's available
// geometry to it before measuring any column, so widths are never judged on a different screen.
const QSize kTela = kTelaNotebook;

using Fabrica = std::function<QWidget *(QWidget *pai)>;
// Runs once the window is on screen: what the user does to see its list.
using Preparo = std::function<void(QWidget *janela)>;

// Brings the tab page holding the grid to the front.
void mostrarPagina(QWidget *grade)
{
    // Climbs from the grid to its window. Any level whose parent is a QStackedWidget inside a
    // QTabWidget is a tab page, so it is made the current tab. Because the loop climbs outward,
    // nested tabs are switched from the innermost one to the outermost one.
    for (QWidget *w = grade; w && !w->isWindow(); w = w->parentWidget()) {
        auto *pilha = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (pilha && qobject_cast<QTabWidget *>(pilha->parentWidget()))
            static_cast<QTabWidget *>(pilha->parentWidget())->setCurrentWidget(w);
    }
    // Lets the tab switch lay out and show the page before the caller asks isVisible and reads
    // column widths.
    QApplication::processEvents();
}

// What a cell's text takes on screen: its advance in the cell's font and the
// item's margins on both sides.
int larguraDoTexto(const QTableView *v, const QModelIndex &i)
{
    // A model may give a font for each cell. resolve fills the properties that font leaves unset
    // from the view's font; without one, the view's font is used as it is.
    const QVariant fonte = i.data(Qt::FontRole);
    const QFont f = fonte.isValid() ? qvariant_cast<QFont>(fonte).resolve(v->font()) : v->font();
    // The item's horizontal margin plus one pixel, taken on each side. For example, a style margin
    // of 2 makes margem 3, which adds 6 px to the text's advance.
    const int margem = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    // A cell that carries a check state is measured as the style's indicator width plus both
    // margins, and its text is not measured.
    if (i.data(Qt::CheckStateRole).isValid())
        return v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + 2 * margem;
    return QFontMetrics(f).horizontalAdvance(i.data().toString()) + 2 * margem;
}

// The columns of a grid too narrow for their title or one of their values.
QStringList cortadas(const QTableView *v)
{
    QStringList out;
    const QAbstractItemModel *m = v->model();
    const QHeaderView *h = v->horizontalHeader();
    // The header's own margin, counted once on each side of the title.
    const int margemTitulo = v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // Hidden columns are skipped, so only columns the user can see are reported.
    for (int c = 0; c < m->columnCount(); ++c) {
        if (v->isColumnHidden(c))
            continue;
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        // A hidden header needs no room for its title, so the need starts at 0. Otherwise it
        // starts at the title's advance in the header font plus both header margins.
        int precisa = h->isHidden() ? 0 : QFontMetrics(h->font()).horizontalAdvance(titulo) + 2 * margemTitulo;
        // Keeps the text that set the need, for the failure message. It stays the title unless
        // some value is strictly wider.
        QString maior = titulo;
        // Only the first 50 rows are measured, which bounds the cost on long grids. A wider value
        // further down is not seen.
        for (int r = 0; r < std::min(m->rowCount(), 50); ++r) {
            const QModelIndex i = m->index(r, c);
            const int w = larguraDoTexto(v, i);
            // Only a strictly wider value replaces the current need, so when a value ties with the
            // title, the title stays as the culprit.
            if (w > precisa) {
                precisa = w;
                maior = i.data().toString();
            }
        }
        // Produces one entry for each cut column, for example Cliente: "Maria Aparecida dos
        // Santos" pede 190, tem 150.
        if (v->columnWidth(c) < precisa)
            out << QStringLiteral("%1: \"%2\" pede %3, tem %4").arg(titulo, maior).arg(precisa).arg(v->columnWidth(c));
    }
    return out;
}

// The grids, by window, whose amounts are in sight as the window opens, with
// no scrolling.
const QHash<QString, QStringList> kValoresEmVista{
    {QStringLiteral("TTelaPedido"), {QStringLiteral("rdbgItensPedido"), QStringLiteral("rdgPagtos")}},
    {QStringLiteral("TTelaVendaDireta"), {QStringLiteral("rdbgItensPedido")}},
    {QStringLiteral("TTelaCaixa"), {QStringLiteral("rdgCaixa")}},
    {QStringLiteral("TTelaListaPagamentos"), {QStringLiteral("rdbgPagtos")}},
    {QStringLiteral("TTelaListaPedidos"), {QStringLiteral("rdbgPedidos"), QStringLiteral("rdbgItens")}},
};

// The columns holding amounts not wholly in sight.
QStringList valoresForaDeVista(const QTableView *v)
{
    QStringList out;
    const QAbstractItemModel *m = v->model();
    // Matches a whole cell holding an amount in Brazilian form: an optional minus, an optional "R$
    // " prefix, digits and dots, then a comma and exactly two decimals. "R$ 4.321,00" and "-12,50"
    // match; "4321" and "12,5" do not.
    const QRegularExpression valor(QStringLiteral("^-?(R\\$ )?[\\d.]+,\\d\\d$"));
    for (int c = 0; c < m->columnCount(); ++c) {
        if (v->isColumnHidden(c))
            continue;
        for (int r = 0; r < std::min(m->rowCount(), 50); ++r) {
            const QString texto = m->index(r, c).data().toString();
            // visualRect is in viewport coordinates. A cell scrolled off to the left has a
            // negative left edge, and a cell cut at the right edge ends at or past the viewport
            // width.
            const QRect celula = v->visualRect(m->index(r, c));
            // QRect::right is left plus width minus one, so a cell ending exactly on the
            // viewport's last pixel, at width - 1, still counts as in sight.
            if (texto.contains(valor) && (celula.left() < 0 || celula.right() >= v->viewport()->width())) {
                out << QStringLiteral("%1: \"%2\" de %3 a %4 em %5 px")
                           .arg(m->headerData(c, Qt::Horizontal).toString(), texto)
                           .arg(celula.left())
                           .arg(celula.right())
                           .arg(v->viewport()->width());
                // Each column is reported at most once: its first amount out of sight ends the
                // scan of that column.
                break;
            }
        }
    }
    return out;
}

} // namespace

// Registers the two std::function types with QMetaType so they can be QTest data columns read back
// through QFETCH.
Q_DECLARE_METATYPE(Fabrica)
Q_DECLARE_METATYPE(Preparo)

class TestGradesTela : public QObject, AmbienteJanelas
{
    Q_OBJECT

    void preencher()
    {
        // Taken once so every row inserted below carries the same date.
        const QDate hoje = QDate::currentDate();
        // The same customer name fills the register, the order's recipient and the cash entry's
        // party, so every grid that shows a name shows this long one.
        const QString nome = QStringLiteral("Maria Aparecida dos Santos");
        sql("INSERT INTO CATEGORIA (IDCATEGORIA, CATEGORIA) VALUES (1, 'Impressão Digital')");
        // The ? placeholders are bound in order from the list that follows the SQL: here NOME
        // first, then ULTIMACOMPRA.
        sql("INSERT INTO CADASTRO (IDCADASTRO, NOME, TELEFONE, CELULAR, TELEFONETRABALHO, CODIGO, BAIRRO, CIDADE, "
            "EMAIL, CPF_CNPJ, SEGMENTO, SITUACAO, ULTIMACOMPRA) VALUES (1, ?, '(21) 3456-7890', '(21) 99999-9999', "
            "'(21) 3333-4444', '00000001', 'Jardim das Acácias', 'Rio de Janeiro', 'maria.santos@gmail.com', "
            "'123.456.789-00', 'Varejo', 'Efetivo', ?)",
            {nome, hoje});
        // VALORVENDA 4321 and a stock of 12500.75 put amounts in the thousands, with decimals,
        // into the product grids.
        sql("INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, UNIDADEVENDA, VALORVENDA, QUANTESTOQUE, BAIXAR, "
            "TIPO, CATEGORIA) VALUES (1, '101', 'Cartão de Visita', 'UN', 4321, 12500.75, 'True', 'produto', "
            "'Impressão Digital')");
        sql("INSERT INTO MATERIAPRIMA (IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEMINIMA, QUANTIDADETOTAL, QUANTIDADEATUAL) "
            "VALUES (1, 'Papel couché 300g A3', 1000, 25000, 12500)");
        sql("INSERT INTO ITEMESTOQUE (IDITEMESTOQUE, IDESTOQUE, IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEUTILIZADA) "
            "VALUES (1, 1, 1, 'Papel couché 300g A3', 2)");
        // Order 1001 for customer 1 totals 4321, of which 1000 is paid. The four placeholders
        // take, in order, the order date, the delivery date, the recipient and the billing date.
        sql("INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, DATAENTREGA, HORAENTREGA, STATUS, "
            "VALORPEDIDO, VALORTOTAL, VALORPAGO, DESTINATARIO, TELEFONECONTATO, ENTREGAENDERECO, ENTREGAENDNUMERO, "
            "DESCRICAOPEDIDO, RECEBIDO, DATACOBRANCA) VALUES (1001, 1, 'NORMAL', ?, ?, '14:30', 'Processando', 4321, 4321, "
            "1000, ?, '(21) 99999-9999', 'Rua Doutor Antônio Bento', '1234', 'Cartões de visita', 'False', ?)",
            {hoje, hoje, nome, hoje});
        // 1000 units at 4.321 each come to 4321, the same total as the order above.
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, IDESTOQUE, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, "
            "UNIDADE, FORMATO, QUANTVIAS, MATERIAL, TIPOACABAMENTO, CORES, FRENTE, VERSO) VALUES (1001, 1001, 1, '101', "
            "'Cartão de Visita', 1000, 4.321, 'UN', '9x5 cm', 1, 'Couché 300g', 'Laminação fosca', '4x4', 'True', 'True')");
        // A single unpaid installment of 4321 for order 1001, due today.
        sql("INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, NUMERODOCTO, DATAVENCTO, VALOR, VALORTOTAL, FORMAPAGAMENTO, "
            "RECEBIDO) VALUES (1001, 1001, '01/02', ?, 4321, 4321, 'Cartão de crédito', 'False')",
            {hoje});
        sql("INSERT INTO FORNECEDORES (IDFORNECEDOR, NOMEFORNECEDOR, CONTATO, TELEFONE, CELULAR, FAX) VALUES "
            "(1, 'Papelaria Central Ltda', 'João Pereira', '(21) 3456-7890', '(21) 99999-9999', '0800 123 4567')");
        sql("INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO, APELIDO) VALUES (1, 'Ana Souza', 'Ana')");
        sql("INSERT INTO FOLHAPAG (IDFOLHAPAG, IDFUNCIONARIO, DATAPAGTO, COMPETENCIA, TIPOPAGTO, VLRSALARIOBASE) "
            "VALUES (1, 1, ?, 'Março/2026', 'Mensal', 4321)",
            {hoje});
        // A credit of 4321 and a debit of 0. The placeholders take the entry date, the due date,
        // the time of the entry and the customer's name.
        sql("INSERT INTO CAIXA (IDCAIXA, DATALANCAMENTO, DATAVENCIMENTO, DATAHORALANCAMENTO, CLIENTEFORNECEDOR, "
            "NUMPARCELA, NUMDOCTO, TIPODOCTO, CATEGORIA, HISTORICO, TIPOLANCAMENTO, VALORCREDITO, VALORDEBITO, SITUACAO, "
            "OPERADOR) VALUES (1, ?, ?, ?, ?, '01/02', '1', 'Dinheiro', 'Pedidos', 'Recebimento do pedido 1', 'C', 4321, "
            "0, 'Pago', 'ADMINISTRADOR')",
            {hoje, hoje, QDateTime::currentDateTime(), nome});
        sql("INSERT INTO HISTCAIXA (IDHISTCAIXA, HISTORICO, DEBITOCREDITO, FAVORECIDO, CATEGORIA) VALUES "
            "(1, 'Aluguel da loja', 'Débito', 'Imobiliária Central', 'Despesas fixas')");
        sql("INSERT INTO LOGS (IDLOG, DATAHORA, AUTOR, ACAO, TABELA, ID, REGISTRO, MAQUINA) VALUES "
            "(1, ?, 'ADMINISTRADOR', 'Alteração', 'PEDIDOS', 1, 'Pedido 1 alterado', '192.168.100.200')",
            {QDateTime::currentDateTime()});
        // The rows were written by SQL behind the open data sets, so each active one is refreshed
        // to see them. Inactive data sets are left as they are.
        for (DataSet *ds : dm().dataSets())
            if (ds->active())
                ds->refresh();
        // Called after the refresh, so the data sets it is handed already hold the rows inserted
        // above.
        abrirCliente(1, {dm().tbPedido, dm().tbItem, dm().tbPagto, dm().tbFuncionario, dm().tbFolhaPagto});
    }

private slots:
    void initTestCase()
    {
        // If criar has already failed a check, the early return leaves preencher and
        // mostrarPrincipal undone instead of running them over a broken environment.
        criar(QStringLiteral("USARSENHAS = 'False', SOLICITARBACKUP = 'False', ATUALIZARAGENDA = 'True'"));
        if (QTest::currentTestFailed())
            return;
        // Runs before mostrarPrincipal, so the main window opens over a filled shop.
        preencher();
        mostrarPrincipal();
    }
    void cleanupTestCase()
    {
        encerrar();
    }
    // Each data row of grades() runs between antesDeCada and depoisDeCada.
    void init() { antesDeCada(); }
    void cleanup() { depoisDeCada(); }

    void grades_data()
    {
        QTest::addColumn<Fabrica>("fabrica");
        QTest::addColumn<Preparo>("preparo");
        QTest::addColumn<QStringList>("grades");   // those that must show rows
        // Used for windows whose grids hold rows as soon as they open, with no user action.
        const Preparo nada = [](QWidget *) {};
        // Builds a Preparo that finds the window's QPushButton by object name and clicks it. The
        // name given has to be a button in that window.
        const auto clicar = [](const char *botao) {
            return Preparo([botao](QWidget *j) { j->findChild<QPushButton *>(QLatin1String(botao))->click(); });
        };
        // The main window is not built again: the factory returns principal, and grades()
        // recognises it by pointer and leaves it unowned.
        QTest::newRow("TTelaPrincipal") << Fabrica([this](QWidget *) { return principal.get(); })
                                        << Preparo([this](QWidget *) {
                                               // Lists every customer and refreshes the pendencies,
                                               // so both grids named in this row have rows to
                                               // measure.
                                               principal->painelClientes->Cadastros_Clientes_TodosClick();
                                               principal->painelPendencias->AtualizarAgenda();
                                           })
                                        << QStringList{"rdgClientes", "rdbgPendencias"};
        QTest::newRow("TTelaPedido") << Fabrica([](QWidget *p) { return new TTelaPedido(p); }) << nada
                                     << QStringList{"rdbgItensPedido", "rdgPagtos"};
        QTest::newRow("TTelaVendaDireta") << Fabrica([](QWidget *p) {
            // Before the window is built, a counter sale is opened with product '101': 1000 units
            // for 432100 cents, that is R$ 4.321,00. If this fails, only a warning is logged; the
            // window still opens and the row check on rdbgItensPedido reports the empty grid.
            if (!VendaDireta::AbrirVenda(*dmZUV)
                || !VendaDireta::IncluirItem(*dmZUV, true, QStringLiteral("101"), 1000, Money::fromCents(432100)))
                qWarning("no counter sale");
            return new TTelaVendaDireta(p);
        }) << nada << QStringList{"rdbgItensPedido"};
        QTest::newRow("TTelaListaProdutos") << Fabrica([](QWidget *p) { return new TTelaListaProdutos(p); }) << nada
                                            << QStringList{"rdbgProdutos"};
        QTest::newRow("TTelaCaixa") << Fabrica([](QWidget *p) { return new TTelaCaixa(p); })
                                    << Preparo([](QWidget *j) { static_cast<TTelaCaixa *>(j)->ExibirAtualizarLancamentos1Click(); })
                                    << QStringList{"rdgCaixa"};
        QTest::newRow("TTelaListaPagamentos") << Fabrica([](QWidget *p) { return new TTelaListaPagamentos(p); })
                                              << clicar("botaoFiltrar") << QStringList{"rdbgPagtos"};
        QTest::newRow("TTelaListaPedidos") << Fabrica([](QWidget *p) { return new TTelaListaPedidos(p); })
                                           << clicar("botaoFiltrar") << QStringList{"rdbgPedidos", "rdbgItens"};
        QTest::newRow("TTelaListaClientes") << Fabrica([](QWidget *p) { return new TTelaListaClientes(p); })
                                            << Preparo([](QWidget *j) { static_cast<TTelaListaClientes *>(j)->btnTodosClick(); })
                                            << QStringList{"rdgClientes"};
        QTest::newRow("TTelaFornecedor") << Fabrica([](QWidget *p) { return new TTelaFornecedor(p); }) << nada
                                         << QStringList{"dgradeRegistros"};
        QTest::newRow("TTelaCategoria") << Fabrica([](QWidget *p) { return new TTelaCategoria(p); }) << nada
                                        << QStringList{"dgradeRegistros"};
        QTest::newRow("TTelaEstoque") << Fabrica([](QWidget *p) { return new TTelaEstoque(p); }) << nada
                                      << QStringList{"rdgItensEstoque", "dgradeProdutos", "rdbgMateriaPrima"};
        QTest::newRow("TTelaFuncionario") << Fabrica([](QWidget *p) { return new TTelaFuncionario(p); }) << nada
                                          << QStringList{"dbgFolhaPagto"};
        // Each settings page gets its own row, since a grid on a page that is not selected stays
        // hidden and would be skipped.
        QTest::newRow("TTelaConfig, caixa") << Fabrica([](QWidget *p) { return new TTelaConfig(p); })
                                            << Preparo([](QWidget *j) {
                                                   static_cast<TTelaConfig *>(j)->SelecionarItem(TTelaConfig::Item::Caixa);
                                               })
                                            << QStringList{"gradeHistorico"};
        QTest::newRow("TTelaConfig, auxiliares") << Fabrica([](QWidget *p) { return new TTelaConfig(p); })
                                                 << Preparo([](QWidget *j) {
                                                        auto *t = static_cast<TTelaConfig *>(j);
                                                        t->SelecionarItem(TTelaConfig::Item::Auxiliares);
                                                        // Picks the first entry of the list, index 0, as a
                                                        // user would before gradeRegistros shows rows.
                                                        t->findChild<TFrameTabelasAuxiliares *>()->lbListaClick(0);
                                                    })
                                                 << QStringList{"gradeRegistros"};
        QTest::newRow("TTelaListaAuditoria") << Fabrica([](QWidget *p) { return new TTelaListaAuditoria(p); })
                                             << clicar("botaoFiltrar") << QStringList{"rdgLogins"};
    }
    void grades()
    {
        QFETCH(Fabrica, fabrica);
        QFETCH(Preparo, preparo);
        QFETCH(QStringList, grades);
        // Every window is built as a child of the main window, as the program opens it.
        QWidget *janela = fabrica(principal.get());
        // dono owns each window the factory creates and deletes it at the end of the row. For the
        // main window it holds null, so the main window survives every row.
        std::unique_ptr<QWidget> dono(janela == principal.get() ? nullptr : janela);
        janela->show();
        // Fails the row if the window is never exposed on screen, before any measuring.
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        QCOMPARE(janela->screen()->availableGeometry().size(), kTela);
        // Runs after the window is exposed, as a user acting on an open window would.
        preparo(janela);
        // Lets the results of those clicks and calls reach the grids before anything is measured.
        QApplication::processEvents();
        QStringList falhas;
        // findChildren also finds grids inside child dialogs. The first test below keeps only
        // grids whose top-level window is this one.
        for (QTableView *v : janela->findChildren<QTableView *>()) {
            // A grid hidden from the window is still checked when this row names it, because it
            // may sit on a tab page that is not current; mostrarPagina brings that page forward.
            if (v->window() != janela || !v->isVisibleTo(janela->window()) && !grades.contains(v->objectName()))
                continue;
            mostrarPagina(v);
            // A grid still hidden after its page is brought forward is skipped.
            if (!v->isVisible())
                continue;
            // Only the grids this row names must hold rows; any other visible grid is checked for
            // widths alone.
            if (grades.contains(v->objectName()))
                QVERIFY2(v->model()->rowCount() > 0, qPrintable(v->objectName() + " sem linhas"));
            QStringList erros = cortadas(v);
            // The data tag is the row's name. Rows without an entry in kValoresEmVista, such as
            // the two settings rows, get an empty list, so their amounts are not checked.
            if (kValoresEmVista.value(QTest::currentDataTag()).contains(v->objectName()))
                erros += valoresForaDeVista(v);
            for (const QString &f : std::as_const(erros))
                falhas << v->objectName() + " - " + f;
        }
        // A named grid that is missing from the window would otherwise pass silently, because the
        // loop above only ever sees grids that exist.
        for (const QString &nome : grades)
            QVERIFY2(janela->findChild<QTableView *>(nome), qPrintable(nome));
        // Every cut column of every grid is reported together, one per line, rather than stopping
        // at the first.
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QStringLiteral("\n"))));
        // Only windows the test built are hidden, just before dono deletes them; the main window
        // stays shown for the next row.
        if (dono)
            janela->hide();
    }
};

int main(int argc, char *argv[])
{
    // Declared before app, so the folder outlives the application and every test. UsarTelaNotebook
    // receives it before QApplication is constructed.
    QTemporaryDir pasta;
    UsarTelaNotebook(pasta);
    QApplication app(argc, argv);
    TestGradesTela t;
    // Records this source file's location for QTest's lookup of test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_grades_tela.moc"

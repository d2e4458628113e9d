// The order window's item grid on a laptop's screen: codes typed into a new
// order show their amounts whole and in sight at every width the window takes,
// whether it takes it before it shows, after the rows come or while another page
// is in front. With ZUV_CAPTURAS set, each window is saved there as PNG.
#include "orders/pedido/telapedido.h"
#include "pedidofixture.h"
#include "platform/dbwidgets/dbgrid.h"
#include "support/telanotebook.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The step after which the width is applied: before the window shows, after the three rows are
// typed, or while the financial page is current. The data rows store these values as plain ints.
enum Ordem { AntesDeMostrar, DepoisDasLinhas, ComOutraPagina };

// Model column indexes the grid check uses. Every column from the code to the total is checked,
// including the two between the description and the total.
const int kCodigo = 0, kDescricao = 1, kTotal = 4;

// What a column needs to show its title and its values whole, in the fonts drawn.
int necessaria(const QTableView *v, int coluna)
{
    const QHeaderView *h = v->horizontalHeader();
    const QAbstractItemModel *m = v->model();
    // The title needs its text width in the header's font plus the style's header margin on both
    // sides. For example, a 50 px title with a 4 px margin needs 58.
    int precisa = QFontMetrics(h->font()).horizontalAdvance(m->headerData(coluna, Qt::Horizontal).toString())
                  + 2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // Each cell value gets the focus-frame margin plus one pixel on both sides. With a 2 px
    // margin, a 70 px value needs 76 and beats the 58 px title.
    const int margem = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    // With no rows, the title alone decides the width.
    for (int r = 0; r < m->rowCount(); ++r)
        precisa = std::max(precisa, v->fontMetrics().horizontalAdvance(m->index(r, coluna).data().toString()) + 2 * margem);
    return precisa;
}

// The columns from the code to the total that are cut or out of sight, and a
// description cut while room is left over, at the grid's end or in a column
// wider than it needs.
QStringList falhas(const QTableView *v)
{
    QStringList out;
    const QHeaderView *h = v->horizontalHeader();
    // Room is measured on the viewport, so a vertical scroll bar or the frame is not counted as
    // space the columns can use.
    const int vista = v->viewport()->width();
    for (int c = kCodigo; c <= kTotal; ++c) {
        const QString titulo = v->model()->headerData(c, Qt::Horizontal).toString();
        // A column is out of sight when it starts left of the viewport or ends past its right
        // edge. For example, x 900 and width 120 in a 1000 px viewport ends at 1020 and is
        // reported.
        const int x = h->sectionViewportPosition(c), w = v->columnWidth(c);
        if (x < 0 || x + w > vista)
            out << QStringLiteral("%1 fora de vista: %2..%3 de %4").arg(titulo).arg(x).arg(x + w).arg(vista);
        // The description may be narrower than its text. Whether that is wasted room is decided
        // after the loop.
        if (c != kDescricao && w < necessaria(v, c))
            out << QStringLiteral("%1 cortada: %2 de %3").arg(titulo).arg(w).arg(necessaria(v, c));
    }
    // If the description is wide enough for its longest text, only the per-column failures are
    // returned.
    if (v->columnWidth(kDescricao) >= necessaria(v, kDescricao))
        return out;
    const int fimDoTotal = h->sectionViewportPosition(kTotal) + v->columnWidth(kTotal);
    // One pixel of slack is allowed. In a 1000 px viewport, a total ending at 999 passes, while
    // one ending at 990 reports 10 px left over.
    if (fimDoTotal < vista - 1)
        out << QStringLiteral("Descrição cortada com %1 px sobrando").arg(vista - fimDoTotal);
    // Any other column more than 6 px wider than it needs is room the cut description could have
    // used. For example, a need of 80 with a width of 90 reports 10 px.
    for (int c = kCodigo; c <= kTotal; ++c)
        if (c != kDescricao && v->columnWidth(c) > necessaria(v, c) + 6)
            out << QStringLiteral("Descrição cortada ao lado de %1 com %2 px sobrando")
                       .arg(v->model()->headerData(c, Qt::Horizontal).toString())
                       .arg(v->columnWidth(c) - necessaria(v, c));
    return out;
}

} // namespace

class TestTelaPedidoGrade : public QObject, PedidoFixture
{
    Q_OBJECT

    void produto(const QString &codigo, double preco, const QString &descricao)
    {
        // The description is written straight to ESTOQUE after the product is created, so the
        // stock dataset is refreshed to pick it up.
        novoProduto(codigo, false, 0, 0, preco);
        Sql::exec(db(), "UPDATE ESTOQUE SET DESCRICAOPRODUTO = ? WHERE CODIGO = ?", {descricao, codigo});
        dm().tbEstoque->refresh();
    }
    static void digitarCodigos(TTelaPedido &t)
    {
        // Each code is typed and confirmed with Return. The three products created in the test
        // must exist for the three rows checked later.
        for (const char *codigo : {"1001", "1002", "1003"}) {
            QTest::keyClicks(t.campoCodigo, codigo);
            QTest::keyClick(t.campoCodigo, Qt::Key_Return);
        }
        QTest::qWait(20);
    }
    // A negative width maximises the window, and a positive one resizes it at the same height.
    // Zero keeps the window's own size. The wait lets queued layout events run before anything is
    // measured.
    static void redimensionar(TTelaPedido &t, int largura)
    {
        if (largura < 0)
            t.showMaximized();
        else if (largura > 0)
            t.resize(largura, t.height());
        QTest::qWait(20);
    }

private slots:
    // init runs before every data row, so each row starts from fresh state.
    void init() { iniciar(); }
    void cleanupTestCase() { encerrar(); }

    void totaisInteirosEmVista_data()
    {
        QTest::addColumn<int>("largura");   // 0: the window's own; -1: maximised
        QTest::addColumn<int>("ordem");
        // The window's own size is tried only before showing. The whole table gives 16 rows: five
        // widths in three orders each, plus this one.
        QTest::newRow("own size") << 0 << int(AntesDeMostrar);
        for (int largura : {1001, 1100, 1200, 1201, -1}) {
            const QByteArray nome = largura < 0 ? QByteArray("maximised") : QByteArray::number(largura);
            QTest::newRow(nome + ", before showing") << largura << int(AntesDeMostrar);
            QTest::newRow(nome + ", after the rows") << largura << int(DepoisDasLinhas);
            QTest::newRow(nome + ", behind another page") << largura << int(ComOutraPagina);
        }
    }
    void totaisInteirosEmVista()
    {
        QFETCH(int, largura);
        QFETCH(int, ordem);
        // The long descriptions and a five-digit price make the description and the total compete
        // for width.
        produto("1001", 12345.67, "Cartão de visita 4x4 couché 300g com laminação fosca frente e verso");
        produto("1002", 845.5, "Panfleto A5 colorido papel couché 115g brilho");
        produto("1003", 99.9, "Banner em lona 440g com bastão e corda, impressão digital");
        abrirCliente(novoCliente());
        TTelaPedido t;
        // Before showing, a positive width is applied first and a negative one shows the window
        // maximised. A width of zero just shows it.
        if (ordem == AntesDeMostrar && largura > 0)
            redimensionar(t, largura);
        if (ordem == AntesDeMostrar && largura < 0)
            t.showMaximized();
        else
            t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        // The available screen must be the laptop size set up in main, so the widths tested are
        // judged against that screen.
        QCOMPARE(t.screen()->availableGeometry().size(), kTelaNotebook);
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        digitarCodigos(t);
        DbGrid *g = t.rdbgItensPedido;
        QCOMPARE(g->model()->rowCount(), 3);
        QCOMPARE(g->model()->index(0, kTotal).data().toString(), QString("R$ 12.345,67"));
        // The grid is resized while its page is hidden, then brought back and measured.
        if (ordem == ComOutraPagina)
            t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        if (ordem != AntesDeMostrar)
            redimensionar(t, largura);
        if (ordem == ComOutraPagina) {
            t.pcPedido->setCurrentWidget(t.tsConteudo);
            QTest::qWait(20);
        }
        // Explicit widths must be kept exactly. Maximised and own sizes are not compared.
        if (largura > 0)
            QCOMPARE(t.width(), largura);
        if (qEnvironmentVariableIsSet("ZUV_CAPTURAS"))
            t.grab().save(QDir(qEnvironmentVariable("ZUV_CAPTURAS"))
                              .filePath(QStringLiteral("TTelaPedido-%1.png").arg(QTest::currentDataTag())));
        const QStringList f = falhas(g);
        QVERIFY2(f.isEmpty(), qPrintable(QStringLiteral("janela de %1 px: ").arg(t.width()) + f.join(QStringLiteral("; "))));
        t.hide();
    }
};

int main(int argc, char *argv[])
{
    // UsarTelaNotebook is given the temporary directory before the QApplication is built. The
    // directory stays alive until qExec returns.
    QTemporaryDir pasta;
    UsarTelaNotebook(pasta);
    QApplication app(argc, argv);
    TestTelaPedidoGrade t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_telapedido_grade.moc"

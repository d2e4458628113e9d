// Every text of the main window, the order window and the security window can
// be read in every style: the program's own styles keep WCAG contrast of 4.5:1
// between a text and what is drawn behind it, the platform look 3:1, and a
// disabled button looks disabled. Measured on rendered pixels, at a laptop's size.
#include "app/styles.h"
#include "app/telaprincipal.h"
#include "core/security/telaconfigsenhas.h"
#include "ground/inifile.h"
#include "orders/pedido/telapedido.h"
#include "platform/dbwidgets/dbgrid.h"
#include "registers/cliente/painelclientes.h"
#include "support/ambientejanelas.h"
#include "support/telanotebook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// WCAG relative luminance: each sRGB channel is scaled to 0..1 and linearised, straight division
// below 0.03928 and a power curve above, then weighted with green heaviest. White gives 1 and
// black gives 0.
double luminancia(QRgb c)
{
    const auto canal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}

// The WCAG ratio does not depend on order. Black against white gives 1.05 / 0.05 = 21, and two
// equal colours give 1.
double contraste(QRgb a, QRgb b)
{
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text's contrast: the pixels its glyphs change (the window drawn with and
// without the text), each against what was there before; the strongest is
// the text's own colour over its ground. 1 when the text changes nothing.
double contrasteDoTexto(const QImage &com, const QImage &sem)
{
    // Starting at 1 means an unchanged pair of images reports the ratio of identical colours.
    double melhor = 1;
    for (int y = 0; y < com.height(); ++y)
        for (int x = 0; x < com.width(); ++x) {
            const QRgb a = com.pixel(x, y), b = sem.pixel(x, y);
            // Only pixels the text changed count. Antialiased glyph edges give lower ratios, so
            // taking the maximum picks the most solid glyph pixel.
            if (a != b)
                melhor = std::max(melhor, contraste(a, b));
        }
    return melhor;
}

// A grid cell: its commonest colour is the ground, the pixel farthest from it the text.
double contrasteDaCelula(const QImage &celula)
{
    // Counts how many pixels share each colour.
    QHash<QRgb, int> conta;
    for (int y = 0; y < celula.height(); ++y)
        for (int x = 0; x < celula.width(); ++x)
            ++conta[celula.pixel(x, y)];
    // The most frequent colour is taken as the ground; on a tie, whichever the hash visits first
    // wins.
    QRgb fundo = 0;
    int maior = -1;
    for (auto it = conta.cbegin(); it != conta.cend(); ++it)
        if (it.value() > maior) {
            maior = it.value();
            fundo = it.key();
        }
    double melhor = 1;
    // The ground against itself gives 1, so a cell drawn in a single colour scores 1.
    for (auto it = conta.cbegin(); it != conta.cend(); ++it)
        melhor = std::max(melhor, contraste(it.key(), fundo));
    return melhor;
}

// Grabs the widget's rectangle from its top-level window rather than from the widget alone, so the
// backgrounds parents and styles paint behind it are included. RGB32 makes every pixel opaque
// before the comparisons.
QImage areaNaJanela(QWidget *w)
{
    QWidget *janela = w->window();
    return janela->grab(QRect(w->mapTo(janela, QPoint(0, 0)), w->size())).toImage().convertToFormat(QImage::Format_RGB32);
}

// Name used in reports; unnamed widgets fall back to their class name.
QString nomeDe(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The text a widget draws, swapped for blanks of the same length and back.
struct Texto
{
    // Plain function pointers, filled by capture-less lambdas that cast the widget back to the
    // type textoDe matched.
    QString (*ler)(QWidget *);
    void (*trocar)(QWidget *, const QString &);
};

// True as soon as any character is a letter or digit.
bool temTexto(const QString &t)
{
    for (const QChar c : t)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

// Only what shows letters or digits: an empty date's mask ("  /  /    ") is no text.
std::optional<Texto> textoDe(QWidget *w)
{
    // A label that shows a pixmap is not measured as text.
    if (auto *l = qobject_cast<QLabel *>(w); l && l->pixmap().isNull() && temTexto(l->text()))
        return Texto{[](QWidget *x) { return static_cast<QLabel *>(x)->text(); },
                     [](QWidget *x, const QString &t) { static_cast<QLabel *>(x)->setText(t); }};
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && temTexto(b->text()))
        return Texto{[](QWidget *x) { return static_cast<QAbstractButton *>(x)->text(); },
                     [](QWidget *x, const QString &t) { static_cast<QAbstractButton *>(x)->setText(t); }};
    // Whether a field counts is judged on displayText, what it shows, while reading and swapping
    // go through text().
    if (auto *e = qobject_cast<QLineEdit *>(w); e && temTexto(e->displayText()))
        return Texto{[](QWidget *x) { return static_cast<QLineEdit *>(x)->text(); },
                     [](QWidget *x, const QString &t) { static_cast<QLineEdit *>(x)->setText(t); }};
    return std::nullopt;
}

// The contrast of the text a widget shows, as the window draws it.
double contrasteDoWidget(QWidget *w, const Texto &t)
{
    // First grab, with the text in place.
    const QImage com = areaNaJanela(w);
    const QString original = t.ler(w);
    {
        // Signals are blocked so that replacing the text fires no change handlers that could alter
        // the window or its data.
        const QSignalBlocker quieto(w);
        QString brancos = original;
        // Whitespace stays as it is and every other character becomes a space, e.g. "Novo" becomes
        // four spaces.
        for (QChar &c : brancos)
            if (!c.isSpace())
                c = QLatin1Char(' ');
        t.trocar(w, brancos);
    }
    const QImage sem = areaNaJanela(w);
    {
        const QSignalBlocker quieto(w);
        // The original text is restored under blocked signals as well, so the window is left as it
        // was found.
        t.trocar(w, original);
    }
    return contrasteDoTexto(com, sem);
}

} // namespace

// AmbienteJanelas supplies criar, sql, principal and the per-test setup used below.
class TestEstilos : public QObject, AmbienteJanelas
{
    Q_OBJECT
    double m_minimo = 4.5;
    QString m_estilo;
    QStringList m_ilegiveis;   // every text below the minimum, named
    QPair<double, QString> m_menor;   // the weakest text seen, for the log

    // Each measurement below the minimum is listed with two decimals, e.g. "janela principal:
    // QLabel "Nome" com contraste 3.87". An empty place name in m_menor means nothing has been
    // measured yet.
    void medido(double c, const QString &onde)
    {
        if (c < m_minimo)
            m_ilegiveis << QStringLiteral("%1 com contraste %2").arg(onde).arg(c, 0, 'f', 2);
        if (m_menor.second.isEmpty() || c < m_menor.first)
            m_menor = {c, onde};
    }

    // Each visible enabled text of the window reads against its ground.
    void conferirTextos(QWidget *janela, const QString &nome)
    {
        // Pending layout and paint events run first so the grabs show the window as it stands.
        QApplication::processEvents();
        int medidos = 0;
        for (QWidget *w : janela->findChildren<QWidget *>()) {
            // Hidden and disabled widgets are skipped, and so are widgets inside another top-level
            // window, since grabbing this window would not show them.
            if (!w->isVisible() || !w->isEnabled() || w->window() != janela)
                continue;
            const std::optional<Texto> t = textoDe(w);
            if (!t)
                continue;
            const double c = contrasteDoWidget(w, *t);
            ++medidos;
            medido(c, QStringLiteral("%1: %2 \"%3\"").arg(nome, nomeDe(w), t->ler(w)));
        }
        // More than two measured texts guards against a window that was not laid out or drawn at
        // all.
        QVERIFY2(medidos > 2, qPrintable(nome));
        // Grid cells are painted by the view rather than by widgets, so they are measured from
        // pixels.
        for (DbGrid *g : janela->findChildren<DbGrid *>())
            if (g->isVisible() && g->model()->rowCount() > 0)
                conferirGrade(g, nome);
    }

    // Rows plain, alternate and selected: each text cell against its ground.
    void conferirGrade(DbGrid *g, const QString &nome)
    {
        // One grab of the viewport serves every cell.
        const QImage tudo = areaNaJanela(g->viewport());
        // At most four rows, enough to hold plain, alternate and selected rows.
        const int linhas = std::min(g->model()->rowCount(), 4);
        for (int r = 0; r < linhas; ++r)
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                const QModelIndex i = g->model()->index(r, c);
                // Hidden columns, check-box cells and blank cells carry no text to measure.
                if (g->isColumnHidden(c) || i.data(Qt::CheckStateRole).isValid() || i.data().toString().trimmed().isEmpty())
                    continue;
                // Two pixels are trimmed from each side so the cell's edges stay out of the colour
                // count. Cells too small after clipping to the grab are skipped.
                const QRect celula = g->visualRect(i).adjusted(2, 2, -2, -2).intersected(tudo.rect());
                if (celula.width() < 8 || celula.height() < 6)
                    continue;
                const double ct = contrasteDaCelula(tudo.copy(celula));
                // The row kind only labels the report; odd rows count as alternate when the grid
                // alternates colours.
                const QString tipo = g->selectionModel()->isRowSelected(r, {}) ? QStringLiteral("selecionada")
                                     : r % 2 && g->alternatingRowColors()    ? QStringLiteral("alternada")
                                                                             : QStringLiteral("comum");
                medido(ct, QStringLiteral("%1: %2 linha %3 (%4), coluna %5").arg(nome, nomeDe(g)).arg(r).arg(tipo).arg(c));
            }
    }

    // Screenshots are saved only when ZUV_CAPTURAS is set, named like "principal-Ametista.png".
    void capturar(QWidget *janela, const QString &nome)
    {
        const QString pasta = qEnvironmentVariable("ZUV_CAPTURAS");
        if (!pasta.isEmpty()) {
            QDir().mkpath(pasta);
            janela->grab().save(QDir(pasta).filePath(QStringLiteral("%1-%2.png").arg(nome, m_estilo)));
        }
    }

private slots:
    void initTestCase()
    {
        // Stops early if the database could not be created, because every insert below depends on
        // it.
        criar(QStringLiteral("USARSENHAS = 'False', SOLICITARBACKUP = 'False', ATUALIZARAGENDA = 'True'"));
        if (QTest::currentTestFailed())
            return;
        sql("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA) VALUES (1, 'Gráfica Central')");
        // Five customers, with id 2 blocked, so that a different status also appears in the grid.
        for (int id = 1; id <= 5; ++id)
            sql("INSERT INTO CADASTRO (IDCADASTRO, NOME, TELEFONE, CODIGO, ENDERECO, SITUACAO) VALUES (?, ?, ?, ?, ?, ?)",
                {id, QStringLiteral("Cliente %1 da Silva").arg(id), QStringLiteral("(11) 3456-000%1").arg(id),
                 QString::number(id), QStringLiteral("Rua %1").arg(id), id == 2 ? "Bloqueado" : "Efetivo"});
        const QDate hoje = QDate::currentDate();
        // Customer 1 gets one order with three items. Customer 5 gets none and is used below for
        // the window with commands turned off.
        sql("INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, DATAENTREGA, STATUS, VALORPEDIDO, "
            "VALORTOTAL, SITUACAO, RECEBIDO) VALUES (1, 1, 'NORMAL', ?, ?, 'Processando', 225, 225, "
            "'Pedido registrado com sucesso no sistema', 'False')",
            {hoje, hoje.addDays(1)});
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, UNIDADE) "
            "VALUES (1, 1, '101', 'Cartão de visita', 1500, 0.15, 'UN')");
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, UNIDADE) "
            "VALUES (2, 1, '102', 'Panfleto', 100, 0.5, 'UN')");
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, UNIDADE) "
            "VALUES (3, 1, '103', 'Banner', 1, 30, 'UN')");
    }
    void cleanupTestCase() { encerrar(); }
    void init() { antesDeCada(); }
    // Dropping principal makes each row build a new main window under its own style.
    void cleanup()
    {
        depoisDeCada();
        principal.reset();
    }

    void textosLegiveis_data()
    {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<double>("minimo");
        // The platform look first: the others replace the application's palette.
        QTest::newRow("Padrão") << 0 << 3.0;
        QTest::newRow("Ametista") << 1 << 4.5;
        QTest::newRow("Ciano") << 2 << 4.5;
        QTest::newRow("Safira") << 3 << 4.5;
    }
    void textosLegiveis()
    {
        QFETCH(int, estilo);
        QFETCH(double, minimo);
        m_minimo = minimo;
        // The data tag names the style in captures and logs.
        m_estilo = QString::fromUtf8(QTest::currentDataTag());
        m_ilegiveis.clear();
        m_menor = {};
        AplicarEstilo(estilo);

        mostrarPrincipal();
        principal->showMaximized();
        QApplication::processEvents();
        // Lists all customers so that the grid has at least four rows to measure.
        principal->painelClientes->Cadastros_Clientes_TodosClick();
        QApplication::processEvents();
        DbGrid *clientes = principal->painelClientes->rdgClientes;
        QVERIFY(clientes->model()->rowCount() >= 4);
        conferirTextos(principal.get(), QStringLiteral("janela principal"));
        capturar(principal.get(), QStringLiteral("principal"));

        // A customer without orders: the order window's commands are mostly off.
        abrirCliente(5, {dm().tbPedido, dm().tbItem, dm().tbPagto});
        {
            TTelaPedido janela(principal.get());
            janela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&janela));
            QVERIFY(!janela.btnExcluir->isEnabled());
            QVERIFY(janela.btnNovo->isEnabled());
            conferirTextos(&janela, QStringLiteral("pedido sem pedidos"));
            // A disabled command's text is plainly fainter than an enabled one's.
            const double ligado = contrasteDoWidget(janela.btnNovo, *textoDe(janela.btnNovo));
            const double desligado = contrasteDoWidget(janela.btnExcluir, *textoDe(janela.btnExcluir));
            // The enabled text must reach at least 1.5 times the disabled one's contrast. With
            // Novo at 12.0 and Excluir at 9.0 this fails, since 12 < 13.5.
            if (ligado < 1.5 * desligado)
                m_ilegiveis << QStringLiteral("desligado como ligado: Novo %1, Excluir %2").arg(ligado, 0, 'f', 2).arg(desligado, 0, 'f', 2);
            janela.hide();
        }

        // An order with items, on each page.
        abrirCliente(1, {dm().tbPedido, dm().tbItem, dm().tbPagto});
        {
            TTelaPedido janela(principal.get());
            janela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&janela));
            QVERIFY(janela.rdbgItensPedido->model()->rowCount() >= 3);
            janela.rdbgItensPedido->selectRow(0);
            for (int pagina = 0; pagina < janela.pcPedido->count(); ++pagina) {
                janela.pcPedido->setCurrentIndex(pagina);
                conferirTextos(&janela, QStringLiteral("pedido, ") + janela.pcPedido->tabText(pagina).trimmed());
                capturar(&janela, QStringLiteral("pedido-%1").arg(pagina));
            }
            janela.hide();
        }

        TTelaConfigSenhas seguranca(principal.get());
        seguranca.show();
        QVERIFY(QTest::qWaitForWindowExposed(&seguranca));
        conferirTextos(&seguranca, QStringLiteral("segurança"));
        capturar(&seguranca, QStringLiteral("seguranca"));
        // The weakest text is logged even when the row passes.
        qInfo("%s: menor contraste %.2f (%s)", qPrintable(m_estilo), m_menor.first, qPrintable(m_menor.second));
        for (const QString &l : std::as_const(m_ilegiveis))
            qWarning("%s", qPrintable(l));
        // Failing only after every window was measured lets a single run list every weak text.
        QVERIFY2(m_ilegiveis.isEmpty(), qPrintable(QStringLiteral("%1 textos abaixo de %2:1").arg(m_ilegiveis.size()).arg(m_minimo)));
    }
};

// UsarTelaNotebook runs before QApplication is built, with a temporary folder that lives for the
// whole run.
int main(int argc, char *argv[])
{
    QTemporaryDir pasta;
    UsarTelaNotebook(pasta);
    QApplication app(argc, argv);
    TestEstilos t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_estilos.moc"

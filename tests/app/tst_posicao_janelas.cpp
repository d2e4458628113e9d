// The twelve windows that remember whether they were maximised: each way of
// closing them (Esc, "Fechar", the title bar, the program ending) writes the
// state to its section of zuv.ini, and the next opening restores it.
#include "admin/auditoria/telalistaauditoria.h"
#include "app/telaprincipal.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/inifile.h"
#include "ground/sql.h"
#include "orders/agenda/telaagenda.h"
#include "orders/caixa/telacaixa.h"
#include "orders/listapagamentos/telalistapagamentos.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "orders/pedido/telapedido.h"
#include "orders/receber/recebimento.h"
#include "orders/receber/telareceber.h"
#include "orders/vendadireta/telavendadireta.h"
#include "registers/contrato/telacontrato.h"
#include "registers/estoque/telaestoque.h"
#include "registers/listaclientes/telalistaclientes.h"
#include "support/ambientejanelas.h"
#include "support/dmfixture.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using Fabrica = std::function<QDialog *(QWidget *pai)>;

// One row of the table the test runs over: the zuv.ini section that holds the window's state, the
// objectName of its own close button, and a factory for the dialog.
struct Janela
{
    // The section name also labels the data rows, such as "TelaPedido, Esc", and is the section
    // read back by Estado.
    const char *secao;
    const char *fechar;   // the button that closes it
    // Each call builds a new dialog under the given parent. The test holds it in a unique_ptr, so
    // it is deleted at the end of each loop turn, before the next one is built.
    Fabrica fabrica;
};

// A function-local static is built once, on the first call. Because of that, the index stored by
// the data function picks out the same row when the test function reads it. TelaReceber is built
// in Recebimento::ModoParcela.
const QList<Janela> &Janelas()
{
    static const QList<Janela> j{
        {"TelaPedido", "btnFechar", [](QWidget *p) { return new TTelaPedido(p); }},
        {"TelaVendaDireta", "btnFechar", [](QWidget *p) { return new TTelaVendaDireta(p); }},
        {"TelaReceber", "bbCancelar", [](QWidget *p) { return new TTelaReceber(Recebimento::ModoParcela, p); }},
        {"TelaEstoque", "botaoFechar", [](QWidget *p) { return new TTelaEstoque(p); }},
        {"TelaCaixa", "botaoFechar", [](QWidget *p) { return new TTelaCaixa(p); }},
        {"TelaContrato", "bbFechar", [](QWidget *p) { return new TTelaContrato(p); }},
        {"TelaAgenda", "bbFechar", [](QWidget *p) { return new TTelaAgenda(p); }},
        {"TelaListaAuditoria", "botaoFechar", [](QWidget *p) { return new TTelaListaAuditoria(p); }},
        {"TelaListaClientes", "botaoFechar", [](QWidget *p) { return new TTelaListaClientes(p); }},
        {"TelaListaPedidos", "bbFechar", [](QWidget *p) { return new TTelaListaPedidos(p); }},
        {"TelaListaPagamentos", "botaoFechar", [](QWidget *p) { return new TTelaListaPagamentos(p); }},
    };
    return j;
}

// Returns the WindowState key of the section in zuv.ini. The test expects "Maximized" or "Normal"
// there after each close.
QString Estado(const QString &secao)
{
    return LerIni(QStringLiteral("zuv"), secao, QStringLiteral("WindowState"));
}

} // namespace

// The criar, sql, abrirCliente, mostrarPrincipal, principal, dm, antesDeCada, depoisDeCada and
// encerrar used below come from AmbienteJanelas.
class TestPosicaoJanelas : public QObject, AmbienteJanelas
{
    Q_OBJECT

    // Closes the window as the row says; false when it stays open.
    static bool fechar(QDialog *janela, const QString &como, const char *botao)
    {
        // The key goes to the focused widget when that widget belongs to this dialog, which is
        // where a user's keypress would land. Otherwise it goes to the dialog itself.
        if (como == "Esc") {
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == janela ? foco : janela, Qt::Key_Escape);
        } else if (como == "Fechar") {
            // The button is found by the objectName given in the row. When it is missing, the
            // function returns false, so the test reports "still open" instead of crashing.
            auto *b = janela->findChild<QPushButton *>(QLatin1String(botao));
            if (!b)
                return false;
            b->click();
        } else if (como == "title bar") {
            // close() runs the dialog's close event, as closing from the title bar does.
            janela->close();
        } else {
            // As the program ends on a signal: the dialog is dismissed past its own rules.
            janela->QDialog::done(QDialog::Rejected);
        }
        // Pending events are flushed so that isVisible reflects the close before it is checked.
        QApplication::processEvents();
        return !janela->isVisible();
    }

    // Shows the window, waits until it is exposed and then active, and only then sets the
    // requested state. It returns false if a wait times out or if the state did not take.
    static bool abrir(QWidget *janela, bool maximizada)
    {
        janela->show();
        if (!QTest::qWaitForWindowExposed(janela))
            return false;
        janela->activateWindow();
        if (!QTest::qWaitForWindowActive(janela))
            return false;
        if (maximizada)
            janela->showMaximized();
        else
            janela->showNormal();
        QApplication::processEvents();
        return janela->isMaximized() == maximizada;
    }

private slots:
    // The inserts depend on criar having succeeded, so a failed setup stops the case here. The
    // rows give one client (id 1) with one order and one item.
    void initTestCase()
    {
        criar(QStringLiteral("USARSENHAS = 'False', SOLICITARBACKUP = 'False'"));
        if (QTest::currentTestFailed())
            return;
        sql("INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Ana Souza')");
        sql("INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, DATAENTREGA, STATUS, VALORPEDIDO, "
            "VALORTOTAL, RECEBIDO) VALUES (1, 1, 'NORMAL', CURRENT_DATE, CURRENT_DATE, 'Processando', 10, 10, 'False')");
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO) "
            "VALUES (1, 1, '1', 'Cartão de visita', 1, 10)");
        abrirCliente(1, {dm().tbPedido, dm().tbItem, dm().tbPagto});
        mostrarPrincipal();
    }
    void cleanupTestCase()
    {
        encerrar();
    }
    void init() { antesDeCada(); }
    void cleanup() { depoisDeCada(); }

    // Builds one row for each pair of window and closing way: 11 windows × 4 ways = 44 rows. The
    // janela column is an index into Janelas().
    void fecharGuardaOEstado_data()
    {
        QTest::addColumn<int>("janela");
        QTest::addColumn<QString>("como");
        for (int i = 0; i < Janelas().size(); ++i)
            for (const char *como : {"Esc", "Fechar", "title bar", "program ending"})
                QTest::addRow("%s, %s", Janelas()[i].secao, como) << i << QString::fromLatin1(como);
    }
    // The state is seeded as Normal. The first turn must open unmaximised, and is closed
    // maximised, so "Maximized" is expected. The second turn must therefore open maximised and is
    // closed normal. The dialog built last must open unmaximised again.
    void fecharGuardaOEstado()
    {
        QFETCH(int, janela);
        QFETCH(QString, como);
        const Janela &j = Janelas()[janela];
        const QString secao = QString::fromLatin1(j.secao);
        GravarIni(QStringLiteral("zuv"), secao, QStringLiteral("WindowState"), QStringLiteral("Normal"));
        for (bool maximizada : {true, false}) {
            std::unique_ptr<QDialog> tela(j.fabrica(principal.get()));
            // Opens as it was left.
            QCOMPARE(bool(tela->windowState() & Qt::WindowMaximized), !maximizada);
            // The window must reach the state before the close, or the value written could not
            // show which state was saved.
            QVERIFY(abrir(tela.get(), maximizada));
            // A way of closing that leaves the dialog visible fails here, before the ini is read.
            QVERIFY2(fechar(tela.get(), como, j.fechar), "still open");
            QCOMPARE(Estado(secao), maximizada ? QString("Maximized") : QString("Normal"));
        }
        // This dialog is built but never shown, so its state comes only from what the second turn
        // saved.
        std::unique_ptr<QDialog> tela(j.fabrica(principal.get()));
        QVERIFY(!(tela->windowState() & Qt::WindowMaximized));
    }

    // The main window: closed by its title bar, or by the program ending.
    void janelaPrincipal_data()
    {
        QTest::addColumn<bool>("encerramento");
        QTest::newRow("title bar") << false;
        QTest::newRow("program ending") << true;
    }
    // Follows the same two-turn trace as the dialogs, on the "Form" section. The inner block
    // destroys the window before the ini is read, so anything it writes on close or on destruction
    // is already there.
    void janelaPrincipal()
    {
        QFETCH(bool, encerramento);
        GravarIni(QStringLiteral("zuv"), QStringLiteral("Form"), QStringLiteral("WindowState"), QStringLiteral("Normal"));
        for (bool maximizada : {true, false}) {
            {
                TTelaPrincipal tela;
                QCOMPARE(bool(tela.windowState() & Qt::WindowMaximized), !maximizada);
                QVERIFY(abrir(&tela, maximizada));
                // In the title-bar row, close() must return true, meaning the close was accepted
                // and not refused.
                if (encerramento)
                    tela.EncerrarPrograma();
                else
                    QVERIFY(tela.close());
                QVERIFY(!tela.isVisible());
            }
            // The database is opened again before the next turn, because the next TTelaPrincipal
            // needs it.
            QCOMPARE(Estado(QStringLiteral("Form")), maximizada ? QString("Maximized") : QString("Normal"));
            // Closing the main window closes the database too.
            dm().DataModuleCreate();
        }
    }
};

// Builds the QApplication and runs every private slot of the class, each data-driven one once per
// row.
QTEST_MAIN(TestPosicaoJanelas)
#include "tst_posicao_janelas.moc"

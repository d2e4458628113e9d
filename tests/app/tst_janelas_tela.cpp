// Every window of the program on a laptop: a 1366 x 768 screen less a desktop
// panel leaves 1366 x 728, title bar included. Each window is opened as the
// program opens it, over the main window, and must fit there whole: its minimum
// size leaves room for the window manager's frame, and it opens inside the
// screen's free area. With ZUV_CAPTURAS set, each window is saved there as PNG.
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/changepasswordform.h"
#include "core/security/edituserform.h"
#include "core/security/formpolicydesigner.h"
#include "core/security/loginform.h"
#include "core/security/permissionsform.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "core/security/telaconfigsenhas.h"
#include "core/settings/telaconfig.h"
#include "core/ui/calculadora.h"
#include "core/util/sharedparams.h"
#include "admin/backup/telabackup.h"
#include "admin/firebird/telafirebird.h"
#include "admin/auditoria/telalistaauditoria.h"
#include "core/ui/telalocalizar.h"
#include "admin/manutencao/telamanutencao.h"
#include "core/ui/telamemo.h"
#include "app/telaprincipal.h"
#include "admin/rede/telarede.h"
#include "core/ui/telaselecionatabela.h"
#include "admin/sobre/telasobre.h"
#include "ground/money.h"
#include "orders/agenda/telaagenda.h"
#include "orders/agenda/telaperiodograde.h"
#include "orders/caixa/telacaixa.h"
#include "orders/listapagamentos/telalistapagamentos.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "orders/localizarpedido/telalocalizarpedido.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/pedido/telapedido.h"
#include "orders/pedido/telaqrcode.h"
#include "orders/produtos/telacalculadoram2.h"
#include "orders/produtos/telalistaprodutos.h"
#include "orders/receber/recebimento.h"
#include "orders/receber/telalernumero.h"
#include "orders/receber/telareceber.h"
#include "orders/vendadireta/telavendadireta.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/pickdialog.h"
#include "platform/report/reportpreview.h"
#include "printing/graficos/grafico.h"
#include "printing/relatorios/telaperiodo.h"
#include "printing/relatorios/telaselecionavendas.h"
#include "printing/telaimprimir.h"
#include "printing/textmode/txtprint_preview.h"
#include "printing/textmode/txtprint_setup.h"
#include "printing/textmode/txtprinter.h"
#include "registers/banco/telabanco.h"
#include "registers/categoria/telacategoria.h"
#include "registers/cliente/telacadastro.h"
#include "registers/contrato/telacontrato.h"
#include "registers/empresa/telaempresa.h"
#include "registers/endereco/telaendereco.h"
#include "registers/estoque/telaestoque.h"
#include "registers/folhapagamento/telafolhapagamento.h"
#include "registers/fornecedor/telafornecedor.h"
#include "registers/funcionario/telafuncionario.h"
#include "registers/listaclientes/telalistaclientes.h"
#include "support/ambientejanelas.h"
#include "support/dmfixture.h"
#include "support/telanotebook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The free area of the laptop's screen.
const QSize kTela = kTelaNotebook;
// What a window manager adds around a window (Qt's own allowance when it
// places a dialog): a title bar and borders.
const int kBordaLateral = 10;
// With the 1366 x 728 free area, these allowances leave 1356 x 688 for the window itself.
const int kBarraTitulo = 40;

using Fabrica = std::function<QWidget *(QWidget *pai)>;

// The window captured as seen, when the environment asks for it.
void capturar(QWidget *janela, const QString &nome)
{
    // Nothing is saved unless ZUV_CAPTURAS is set and not empty.
    const QString pasta = qEnvironmentVariable("ZUV_CAPTURAS");
    if (pasta.isEmpty())
        return;
    // mkpath creates every missing folder in the path and also succeeds when the folder already
    // exists.
    QDir().mkpath(pasta);
    // grab renders the widget and its children as they stand. The file is named after the window,
    // for example TTelaPedido.png inside the given folder.
    janela->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

} // namespace

// Lets the factory be a QTest data column read back through QFETCH.
Q_DECLARE_METATYPE(Fabrica)

class TestJanelasTela : public QObject, AmbienteJanelas
{
    Q_OBJECT
    std::unique_ptr<TTxtPrinter> impressoraTexto;

    // A shop whose texts are as long as their columns take: long names make
    // labels ask for room.
    void preencher()
    {
        // A name long enough that labels and fields showing it ask for their widest room.
        const QString nome = QStringLiteral("Maria Aparecida dos Santos Albuquerque Ferreira");
        sql("INSERT INTO EMPRESA (IDEMPRESA, NOMEFANTASIA, RAZAOSOCIAL, TELEFONEEMPRESA, CIDADE) VALUES "
            "(1, 'Gráfica e Copiadora Central do Bairro', 'Central Impressos e Serviços Gráficos Ltda ME', "
            "'(11) 3456-7890', 'São Paulo')");
        sql("INSERT INTO CATEGORIA (IDCATEGORIA, CATEGORIA) VALUES (1, 'Impressão Digital')");
        // The single ? takes the long name.
        sql("INSERT INTO CADASTRO (IDCADASTRO, NOME, TELEFONE, CELULAR, CODIGO, ENDERECO, BAIRRO, CIDADE, UF) VALUES "
            "(1, ?, '(11) 3456-7890', '(11) 98765-4321', '00000001', 'Rua Doutor Antônio Bento de Albuquerque', "
            "'Jardim das Acácias', 'São José dos Campos', 'SP')",
            {nome});
        // 1000 units at 0.15 come to 150, the order and payment totals inserted below.
        sql("INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, UNIDADEVENDA, VALORVENDA, QUANTESTOQUE, BAIXAR, "
            "TIPO, CATEGORIA) VALUES (1, '101', 'Cartão de visita 4x4 couché 300g laminação fosca', 'UN', 0.15, 1000, "
            "'True', 'produto', 'Impressão Digital')");
        sql("INSERT INTO MATERIAPRIMA (IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEATUAL) VALUES (1, 'Papel couché 300g A3', 500)");
        sql("INSERT INTO ITEMESTOQUE (IDITEMESTOQUE, IDESTOQUE, IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEUTILIZADA) "
            "VALUES (1, 1, 1, 'Papel couché 300g A3', 2)");
        const QDate hoje = QDate::currentDate();
        // Delivery is due tomorrow; the placeholders take today, tomorrow and the recipient's
        // name.
        sql("INSERT INTO PEDIDOS (IDPEDIDO, IDCADASTRO, TIPOPEDIDO, DATAPEDIDO, DATAENTREGA, STATUS, VALORPEDIDO, "
            "VALORTOTAL, DESTINATARIO, TELEFONECONTATO, ENTREGAENDERECO, ENTREGAENDNUMERO, DESCRICAOPEDIDO, RECEBIDO) "
            "VALUES (1, 1, 'NORMAL', ?, ?, 'Processando', 150, 150, ?, '(11) 98765-4321', "
            "'Rua Doutor Antônio Bento de Albuquerque', '1234 - fundos', 'Cartões de visita e panfletos', 'False')",
            {hoje, hoje.addDays(1), nome});
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, IDESTOQUE, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, "
            "UNIDADE) VALUES (1, 1, 1, '101', 'Cartão de visita 4x4 couché 300g laminação fosca', 1000, 0.15, 'UN')");
        // A single unpaid payment of 150, the whole order, due today.
        sql("INSERT INTO PAGTOS (IDPAGTO, IDPEDIDO, NUMERODOCTO, DATAVENCTO, VALOR, VALORTOTAL, FORMAPAGAMENTO, RECEBIDO) "
            "VALUES (1, 1, '01/01', ?, 150, 150, 'Cartão de crédito', 'False')",
            {hoje});
        // The rows were written by SQL behind the open data sets, so each active one is refreshed
        // before any window reads them.
        for (DataSet *ds : dm().dataSets())
            if (ds->active())
                ds->refresh();
        // Comes after the refresh, so the data sets it is handed hold the new order, item and
        // payment.
        abrirCliente(1, {dm().tbPedido, dm().tbItem, dm().tbPagto});
        // A failed QVERIFY here returns only from preencher and records the failure against
        // initTestCase.
        QVERIFY(!dm().tbCadastro->isEmpty());
    }

    // Opens the window as the program does and checks that it fits.
    void conferir(QWidget *janela, const QString &nome)
    {
        // A null window fails the check here, before any use of it.
        QVERIFY(janela);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        // Lets pending layout and resize events settle before sizes are read.
        QApplication::processEvents();
        // availableGeometry is the screen less any desktop panel; its size has to be the laptop's
        // free area or nothing else here means anything.
        const QRect livre = janela->screen()->availableGeometry();
        QCOMPARE(livre.size(), kTela);
        // The room left once a frame is added around the window: 1356 x 688.
        const QSize cabe(kTela.width() - kBordaLateral, kTela.height() - kBarraTitulo);

        // Takes the larger of the explicit minimum and the layout's hint in each direction; for
        // example, a 0 x 0 minimum with an 800 x 600 hint gives 800 x 600.
        const QSize minimo = janela->minimumSize().expandedTo(janela->minimumSizeHint());
        // Logged on every run, so the sizes can be read even when the window fits.
        qInfo("%s: mínimo %d x %d, abre com %d x %d", qPrintable(nome), minimo.width(), minimo.height(), janela->width(),
              janela->height());
        // Both sides must fit: a minimum of 1360 x 600 fails on width alone.
        QVERIFY2(minimo.width() <= cabe.width() && minimo.height() <= cabe.height(),
                 qPrintable(QStringLiteral("%1 pede no mínimo %2 x %3").arg(nome).arg(minimo.width()).arg(minimo.height())));
        // A maximised window, and the main window sized to the free area, take
        // whatever room the window manager leaves them.
        const bool ocupaTudo = janela->isMaximized() || janela->isFullScreen() || janela == TelaPrincipal;
        QVERIFY2(ocupaTudo || (janela->width() <= cabe.width() && janela->height() <= cabe.height()),
                 qPrintable(QStringLiteral("%1 abre com %2 x %3").arg(nome).arg(janela->width()).arg(janela->height())));
        // Placed inside the free area, frame included (a window manager's larger
        // frame is what the size above leaves room for).
        const QRect moldura = janela->frameGeometry();
        // frameGeometry includes the frame the window manager draws, and contains requires the
        // whole rectangle inside the free area.
        QVERIFY2(livre.contains(moldura),
                 qPrintable(QStringLiteral("%1 abre em %2,%3 %4 x %5 (com a moldura)")
                                .arg(nome)
                                .arg(moldura.x())
                                .arg(moldura.y())
                                .arg(moldura.width())
                                .arg(moldura.height())));
        // No command lies outside the window.
        for (QAbstractButton *b : janela->findChildren<QAbstractButton *>()) {
            // Skips buttons that are hidden and buttons that belong to another top-level window.
            if (!b->isVisibleTo(janela) || b->window() != janela || !b->isVisible())
                continue;
            // mapTo gives the button's top-left corner in the window's coordinates; together with
            // its size, that is the area the button covers.
            const QRect r(b->mapTo(janela, QPoint(0, 0)), b->size());
            QVERIFY2(janela->rect().contains(r),
                     qPrintable(QStringLiteral("%1: %2 fora da janela").arg(nome, b->objectName())));
        }
        // Reached only when every check above passed, since each failed QVERIFY returns from
        // conferir.
        capturar(janela, nome);
    }

private slots:
    void initTestCase()
    {
        // If criar has already failed, nothing is filled and the main window is not shown.
        criar(QStringLiteral("USARSENHAS = 'False', SOLICITARBACKUP = 'False', ATUALIZARAGENDA = 'True'"));
        if (QTest::currentTestFailed())
            return;
        preencher();
        impressoraTexto = std::make_unique<TTxtPrinter>();
        // BeginDoc comes before Write, so the printer holds one page, "Página 1", for
        // previewDeTexto.
        impressoraTexto->BeginDoc();
        impressoraTexto->Write(1, 1, QStringLiteral("Página 1"));
        mostrarPrincipal();
    }
    void cleanupTestCase()
    {
        // The main window and the text printer are released before encerrar runs.
        principal.reset();
        impressoraTexto.reset();
        encerrar();
    }
    void init() { antesDeCada(); }
    void cleanup() { depoisDeCada(); }

    // The main window fills the free area, title bar included.
    void janelaPrincipal()
    {
        // The free area the main window's frame must match exactly.
        const QRect livre = principal->screen()->availableGeometry();
        // A window manager tells the frame once the window is on screen.
        QTRY_COMPARE(principal->frameGeometry(), livre);
        // The client area starts below the top of the free area, so the title bar lies inside the
        // free area and not above it.
        QVERIFY(principal->geometry().top() > livre.top());
        // Also runs the common checks on the main window under its own name.
        conferir(principal.get(), QStringLiteral("TTelaPrincipal"));
    }

    void janelas_data()
    {
        QTest::addColumn<Fabrica>("fabrica");
        // Adds a row named after the window, holding the factory that builds it.
        const auto linha = [](const char *nome, Fabrica f) { QTest::newRow(nome) << f; };
        // The order window and what it opens.
        linha("TTelaPedido", [](QWidget *p) { return new TTelaPedido(p); });
        // setItens receives the order's item table before the window is shown.
        linha("TTelaAlteraItem", [](QWidget *p) {
            auto *t = new TTelaAlteraItem(p);
            t->setItens(dmZUV->tbItem);
            return t;
        });
        linha("TTelaListaProdutos", [](QWidget *p) { return new TTelaListaProdutos(p); });
        // Opened with 1500 cents, that is R$ 15,00.
        linha("TTelaCalculadoraM2", [](QWidget *p) { return new TTelaCalculadoraM2(Money::fromCents(1500), p); });
        linha("TTelaQrcode", [](QWidget *p) { return new TTelaQrcode(p); });
        linha("TTelaVendaDireta", [](QWidget *p) { return new TTelaVendaDireta(p); });
        linha("TTelaReceber", [](QWidget *p) { return new TTelaReceber(Recebimento::ModoParcela, p); });
        // The callback ignores the number it is given, so reading a number in this window has no
        // effect on the test.
        linha("TTelaLerNumero", [](QWidget *p) { return new TTelaLerNumero([](const QString &) {}, p); });
        linha("TTelaLocalizarPedido", [](QWidget *p) { return new TTelaLocalizarPedido(p); });
        linha("TTelaCaixa", [](QWidget *p) { return new TTelaCaixa(p); });
        linha("TTelaListaPagamentos", [](QWidget *p) { return new TTelaListaPagamentos(p); });
        linha("TTelaListaPedidos", [](QWidget *p) { return new TTelaListaPedidos(p); });
        linha("TTelaAgenda", [](QWidget *p) { return new TTelaAgenda(p); });
        linha("TTelaPeriodoGrade", [](QWidget *p) { return new TTelaPeriodoGrade(p); });
        // Registers.
        linha("TTelaCadastro", [](QWidget *p) { return new TTelaCadastro(p); });
        linha("TTelaEndereco", [](QWidget *p) { return new TTelaEndereco(p); });
        linha("TTelaEmpresa", [](QWidget *p) { return new TTelaEmpresa(p); });
        linha("TTelaBanco", [](QWidget *p) { return new TTelaBanco(p); });
        linha("TTelaCategoria", [](QWidget *p) { return new TTelaCategoria(p); });
        linha("TTelaFornecedor", [](QWidget *p) { return new TTelaFornecedor(p); });
        linha("TTelaContrato", [](QWidget *p) { return new TTelaContrato(p); });
        linha("TTelaListaClientes", [](QWidget *p) { return new TTelaListaClientes(p); });
        // The same class with true as the second argument; its row name marks it as the selector
        // form.
        linha("TTelaListaClientes (seletor)", [](QWidget *p) { return new TTelaListaClientes(p, true); });
        linha("TTelaFuncionario", [](QWidget *p) { return new TTelaFuncionario(p); });
        linha("TTelaFolhaPagamento", [](QWidget *p) { return new TTelaFolhaPagamento(p); });
        linha("TTelaEstoque", [](QWidget *p) { return new TTelaEstoque(p); });
        // Printing.
        linha("TTelaImprimir", [](QWidget *p) { return new TTelaImprimir(p); });
        linha("TTelaSelecionaVendas", [](QWidget *p) { return new TTelaSelecionaVendas(p); });
        linha("TTelaPeriodo", [](QWidget *p) { return new TTelaPeriodo(p); });
        linha("TTelaGrafico", [](QWidget *p) { return new TTelaGrafico(p); });
        linha("TFrmPrinterSetup", [](QWidget *p) { return new TFrmPrinterSetup(QString(), p); });
        // The preview gets a document with a title and a single empty page.
        linha("ReportPreview", [](QWidget *p) {
            Report::Document d;
            d.title = QStringLiteral("Relatório");
            d.pages.append(Report::Page());
            return new Report::ReportPreview(d, p);
        });
        // Shell, settings and security.
        linha("TTelaConfig", [](QWidget *p) { return new TTelaConfig(p); });
        linha("TTelaManutencao", [](QWidget *p) { return new TTelaManutencao(p); });
        linha("TTelaBackup", [](QWidget *p) { return new TTelaBackup(p); });
        linha("TCalculadora", [](QWidget *p) { return new TCalculadora(p); });
        linha("TTelaLocalizar", [](QWidget *p) { return new TTelaLocalizar(p); });
        linha("TTelaListaAuditoria", [](QWidget *p) { return new TTelaListaAuditoria(p); });
        linha("TTelaMemo", [](QWidget *p) { return new TTelaMemo(p); });
        linha("TTelaRede", [](QWidget *p) { return new TTelaRede(p); });
        linha("TTelaSelecionaTabela", [](QWidget *p) { return new TTelaSelecionaTabela(p); });
        linha("TTelaFirebird", [](QWidget *p) { return new TTelaFirebird(p); });
        linha("TTelaSobre", [](QWidget *p) { return new TTelaSobre(p); });
        linha("TTelaConfigSenhas", [](QWidget *p) { return new TTelaConfigSenhas(p); });
        linha("TfrmFormPolicy", [](QWidget *p) { return new TfrmFormPolicy(p); });
        linha("TfrmPermissionsDlg", [](QWidget *p) { return new TfrmPermissionsDlg(p); });
        linha("TSegLoginForm", [](QWidget *p) { return new TSegLoginForm(p); });
        linha("TfrmEditUser", [](QWidget *p) { return new TfrmEditUser(p); });
        linha("TSegChangePasswordForm", [](QWidget *p) { return new TSegChangePasswordForm(p); });
        linha("TPickDialog", [](QWidget *p) { return new TPickDialog(p); });
    }
    void janelas()
    {
        QFETCH(Fabrica, fabrica);
        // dono deletes the window at the end of the row. In Qt, deleting a child also removes it
        // from its parent's children, so the main window keeps no dangling pointer.
        std::unique_ptr<QWidget> janela(fabrica(principal.get()));
        // The data tag names the window, so captures come out per row, for example
        // "TTelaListaClientes (seletor).png".
        conferir(janela.get(), QString::fromLatin1(QTest::currentDataTag()));
        janela->hide();
    }

    // The text-mode preview takes its printer's pages.
    void previewDeTexto()
    {
        // Built on the stack over the main window; it reads the page that initTestCase wrote to
        // impressoraTexto.
        TFrmPreview janela(impressoraTexto.get(), principal.get());
        conferir(&janela, QStringLiteral("TFrmPreview"));
        janela.hide();
    }

    // The order window at the laptop's size: every page whole, the bottom bar in sight.
    void pedidoNaTelaDoNotebook()
    {
        TTelaPedido janela(principal.get());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // Set to 1356 x 688, the largest size that fits once a frame is added.
        janela.resize(kTela.width() - kBordaLateral, kTela.height() - kBarraTitulo);
        QApplication::processEvents();
        // Each tab page of pcPedido is made current in turn, and the bottom bar is checked with
        // that page showing.
        for (int pagina = 0; pagina < janela.pcPedido->count(); ++pagina) {
            janela.pcPedido->setCurrentIndex(pagina);
            QApplication::processEvents();
            for (QPushButton *b : {janela.btnConfirmar, janela.btnCancelar, janela.btnReceber, janela.btnImprimir,
                                   janela.bbQrcode, janela.btnFechar}) {
                const QRect r(b->mapTo(&janela, QPoint(0, 0)), b->size());
                // A failure names the button that lies, even partly, outside the window.
                QVERIFY2(janela.rect().contains(r), qPrintable(b->objectName()));
            }
            // One capture for each page, for example TTelaPedido-1366x728-0.
            capturar(&janela, QStringLiteral("TTelaPedido-1366x728-%1").arg(pagina));
        }
        janela.hide();
    }

    // At the laptop's size no value of the order window is cut: a field shows
    // its text whole or from its start ending in "…"; a grid's amounts fit
    // their columns.
    void pedidoValoresInteiros()
    {
        // Long texts for the situation and notes fields, so those fields must shorten what they
        // show.
        sql("UPDATE PEDIDOS SET SITUACAO = 'Pedido registrado com sucesso no sistema', "
            "OBSERVACOES = 'Entregar na portaria do prédio comercial, falar com a recepcionista Marlene' WHERE IDPEDIDO = 1");
        // Two more items: 1500 units at 0.15, and a banner of 3 at 4075.1234 with no stock link.
        // Order 1 then has the three rows counted below.
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, IDESTOQUE, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, "
            "UNIDADE) VALUES (2, 1, 1, '101', 'Cartão de visita', 1500, 0.15, 'UN')");
        sql("INSERT INTO ITENSPEDIDO (IDITEM, IDPEDIDO, CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, UNIDADE) "
            "VALUES (3, 1, '900', 'Banner', 3, 4075.1234, 'UN')");
        // qScopeGuard runs on every exit from this method, including a QVERIFY that returns early.
        // It restores order 1 to its single item and null texts, and refreshes, so later tests see
        // what preencher left.
        const auto desfazer = qScopeGuard([this] {
            sql("DELETE FROM ITENSPEDIDO WHERE IDITEM IN (2, 3)");
            sql("UPDATE PEDIDOS SET SITUACAO = NULL, OBSERVACOES = NULL WHERE IDPEDIDO = 1");
            for (DataSet *ds : dm().dataSets())
                if (ds->active())
                    ds->refresh();
        });
        // Refreshed before the window opens, so it reads the new texts and items.
        for (DataSet *ds : dm().dataSets())
            if (ds->active())
                ds->refresh();
        TTelaPedido janela(principal.get());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QCOMPARE(janela.rdbgItensPedido->model()->rowCount(), 3);
        bool situacaoVista = false;
        // As it opens, then as large as the screen lets it.
        for (int vez = 0; vez < 2; ++vez)
        for (int pagina = 0; pagina < janela.pcPedido->count(); ++pagina) {
            // On the second pass the window is resized once, before the first page, and keeps that
            // size for the rest of the pages.
            if (vez == 1 && pagina == 0)
                janela.resize(kTela.width() - kBordaLateral, kTela.height() - kBarraTitulo);
            // The same checks run on every page at both sizes.
            janela.pcPedido->setCurrentIndex(pagina);
            QApplication::processEvents();
            for (DbEdit *e : janela.findChildren<DbEdit *>()) {
                // Skips fields that are hidden, fields that have focus, and fields with nothing
                // but spaces.
                if (!e->isVisible() || e->hasFocus() || e->displayText().trimmed().isEmpty())
                    continue;
                // displayText is the whole value; textoMostrado is what the field shows, which can
                // be a shortened form of it.
                const QString valor = e->displayText(), mostrado = e->textoMostrado();
                // Inside the frame and left of the field's own buttons.
                int livre = e->width() - 8;
                for (QToolButton *b : e->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
                    if (b->isVisible())
                        livre -= b->width();
                // The shown text must fit in that room in the field's own font.
                QVERIFY2(e->fontMetrics().horizontalAdvance(mostrado) <= livre,
                         qPrintable(QStringLiteral("%1: \"%2\" em %3 px").arg(e->objectName(), mostrado).arg(livre)));
                if (mostrado != valor) {
                    // A shortened text must end in "…" (U+2026), must begin the value once the "…"
                    // is removed, and must be more than three characters long. For example,
                    // "Pedido registrado com…" passes for the long situation text.
                    QVERIFY2(mostrado.endsWith(QChar(0x2026)) && valor.startsWith(mostrado.chopped(1)) && mostrado.size() > 3,
                             qPrintable(QStringLiteral("%1: \"%2\"").arg(e->objectName(), mostrado)));
                    // Drawn so: as the field draws that shorter text from its start.
                    const QImage visto = e->grab().toImage();
                    {
                        // Signals are blocked while the text is swapped, so the field's listeners
                        // see neither swap.
                        const QSignalBlocker quieto(e);
                        e->setText(mostrado);
                        e->setCursorPosition(0);
                    }
                    // How the field draws the shortened text when it starts from position 0.
                    const QImage esperado = e->grab().toImage();
                    {
                        const QSignalBlocker quieto(e);
                        // Puts the real value back, with the cursor at its start again.
                        e->setText(valor);
                        e->setCursorPosition(0);
                    }
                    // Pixel-equal images mean the field draws exactly the shortened text from its
                    // start.
                    QVERIFY2(visto == esperado, qPrintable(e->objectName()));
                }
                // The situation field must show up at least once, showing the start of its long
                // text.
                if (e == janela.dcampoSituacao) {
                    situacaoVista = true;
                    QVERIFY(mostrado.startsWith(QStringLiteral("Pedido registrado")));
                }
            }
            for (DbGrid *g : janela.findChildren<DbGrid *>()) {
                if (!g->isVisible())
                    continue;
                QStyleOptionViewItem opcao;
                opcao.initFrom(g);
                // The item's horizontal margin plus one pixel, counted on both sides; for example,
                // a margin of 2 gives 6 px.
                const int margem = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &opcao, g) + 1);
                for (int r = 0; r < g->model()->rowCount(); ++r)
                    for (int c = 0; c < g->model()->columnCount(); ++c) {
                        const QString texto = g->model()->index(r, c).data().toString();
                        // Unlike the grid test, any number of decimals is an amount here, so the
                        // banner's "4.075,1234" is matched too.
                        if (g->isColumnHidden(c) || !texto.contains(QRegularExpression(QStringLiteral("^-?(R\\$ )?[\\d.]+,\\d+$"))))
                            continue;
                        // In sight, not cut at the grid's right edge.
                        const QRect celula = g->visualRect(g->model()->index(r, c));
                        // Here a cell may end exactly at the viewport width and still count as in
                        // sight.
                        QVERIFY2(celula.left() >= 0 && celula.right() <= g->viewport()->width(),
                                 qPrintable(QStringLiteral("%1, coluna %2: \"%3\" de %4 a %5 em %6 px")
                                                .arg(g->objectName())
                                                .arg(c)
                                                .arg(texto)
                                                .arg(celula.left())
                                                .arg(celula.right())
                                                .arg(g->viewport()->width())));
                        // The column must hold the amount's advance plus both margins; for
                        // example, 60 px of text with a 6 px margin needs a column of 66 px.
                        QVERIFY2(g->fontMetrics().horizontalAdvance(texto) + margem <= g->columnWidth(c),
                                 qPrintable(QStringLiteral("%1, coluna %2: \"%3\" em %4 px")
                                                .arg(g->objectName())
                                                .arg(c)
                                                .arg(texto)
                                                .arg(g->columnWidth(c))));
                    }
            }
            // The file name carries the window's width and the page, so the two passes save
            // different files.
            capturar(&janela, QStringLiteral("TTelaPedido-valores-%1-%2").arg(janela.width()).arg(pagina));
        }
        // Fails if no page, at either size, showed the situation field with text.
        QVERIFY(situacaoVista);
        janela.hide();
    }
};

int main(int argc, char *argv[])
{
    // Declared before app, so the folder outlives the application and every test. UsarTelaNotebook
    // receives it before QApplication is constructed.
    QTemporaryDir pasta;
    UsarTelaNotebook(pasta);
    QApplication app(argc, argv);
    TestJanelasTela t;
    // Records this source file's location for QTest's lookup of test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_janelas_tela.moc"

// The order window's printing: commands enabled by the order, the print
// chooser's routing, the reprint question, the value pickers, the attachment.
#include "ground/inifile.h"
#include "core/ui/telamemo.h"
#include "orders/pedido/impressaopedido.h"
#include "orders/pedido/telapedido.h"
#include "pedidofixture.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/pickdialog.h"
#include "platform/report/reportpreview.h"
#include "printing/formatorecibo.h"
#include "printing/telaimprimir.h"
#include "support/modalscript.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Object names of the printing actions. Each must be enabled or disabled together with the print
// and QR code buttons.
const QStringList kAcoes = {"Imprimir1", "ImprimirCupom1", "ImprimirCupomMod21", "ImprimirRecibo1",
                            "ImprimirOrdemdeServico1", "ImprimirOrcamento1", "ImprimirContrato1",
                            "ImprimirProtocolo1", "ImprimirProtocoloComCanhoto1", "ExportarparaPDF1"};

} // namespace

class TestTelaPedidoImpressao : public QObject, PedidoFixture
{
    Q_OBJECT

    void comandosHabilitados(TTelaPedido &t, bool esperado)
    {
        QCOMPARE(t.btnImprimir->isEnabled(), esperado);
        QCOMPARE(t.bbQrcode->isEnabled(), esperado);
        // The action's name is the failure message, so a wrong one is identified.
        for (const QString &n : kAcoes)
            QVERIFY2(t.findChild<QAction *>(n)->isEnabled() == esperado, qPrintable(n));
    }

private slots:
    void init()
    {
        iniciar();
        // ImpressaoDireta is written empty before every test, so each test starts from the same
        // printing setting.
        GravarIni("zuv", "Config", "ImpressaoDireta", "");
    }
    void cleanupTestCase()
    {
        encerrar();
    }

    void habilitadosComPedido()
    {
        abrirCliente(novoCliente());
        TTelaPedido t;
        t.show();
        // Before Novo there is no order and every command must be disabled. After it, all of them
        // must be enabled.
        comandosHabilitados(t, false);
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        QVERIFY(t.haPedido());
        comandosHabilitados(t, true);
        t.hide();
    }

    // A new order delivers to the customer's address ("O Mesmo"), reference point excepted.
    void enderecoDoCliente()
    {
        const int id = novoCliente("Ana Gráfica");
        // The reference point is set on the customer too, so the test can show it is not copied
        // into the order.
        Sql::exec(db(), "UPDATE CADASTRO SET ENDERECO = 'Av. Norte', ENDNUMERO = '100', BAIRRO = 'Espinheiro', "
                        "CIDADE = 'Recife', UF = 'PE', CEP = '50000-000', TELEFONE = '3222-1111', "
                        "PONTOREFERENCIA = 'Praça' WHERE IDCADASTRO = ?",
                  {id});
        abrirCliente(id);
        TTelaPedido t;
        t.show();
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        const QVariantMap p = pedido(pedidoAtual());
        QCOMPARE(p["DESTINATARIO"].toString(), QString("Ana Gráfica"));
        QCOMPARE(p["ENTREGAENDERECO"].toString(), QString("Av. Norte"));
        QCOMPARE(p["ENTREGAENDNUMERO"].toString(), QString("100"));
        QCOMPARE(p["ENTREGACEP"].toString(), QString("50000-000"));
        QCOMPARE(p["TELEFONECONTATO"].toString(), QString("3222-1111"));
        QVERIFY(p["ENTREGAPONTOREFERENCIA"].isNull());
        QVERIFY(t.findChild<QWidget *>("sbHoraFinal"));
        t.hide();
    }

    void formatoRecibo_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<int>("recibo");
        QTest::newRow("bobina") << "Cupom/Bobina" << int(FormatoRecibo::CupomBobina);
        QTest::newRow("mod2") << "Cupom Mod.2" << int(FormatoRecibo::CupomModelo2);
        // Only the exact texts map to coupon formats. Empty text, or a different case such as
        // "cupom/bobina", falls back to DuasVias.
        QTest::newRow("avulso") << "Recibo Avulso" << int(FormatoRecibo::DuasVias);
        QTest::newRow("vazio") << "" << int(FormatoRecibo::DuasVias);
        QTest::newRow("caixa") << "cupom/bobina" << int(FormatoRecibo::DuasVias);
    }
    void formatoRecibo()
    {
        QFETCH(QString, formato);
        // QTEST compares the value with the "recibo" column of the current row.
        QTEST(int(FormatoPorTexto(formato)), "recibo");
    }

    // "Imprimir" → "Orçamento": the quote of this order in the preview.
    void escolhaImprimeOrcamento()
    {
        abrirCliente(novoCliente("Ana Gráfica"));
        TTelaPedido t;
        t.show();
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        const int id = pedidoAtual();
        Report::Document doc;
        ModalScript script;
        // The first step handles the print chooser and the second the preview it opens. shown
        // counts the modal windows seen.
        script.steps << [](QWidget *w) {
            auto *tela = qobject_cast<TTelaImprimir *>(w);
            QRadioButton *rb = tela->opcao(2);
            // The click lands 6 px from the option's left edge, at half its height.
            QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2));
            QTest::mouseClick(tela->bbVisualizar, Qt::LeftButton);
        };
        script.steps << [&doc](QWidget *w) {
            auto *p = qobject_cast<Report::ReportPreview *>(w);
            QVERIFY(p);
            // The document is copied out before reject closes the preview, so its texts can be
            // checked after the print call returns.
            doc = p->documento();
            p->reject();
        };
        QTest::mouseClick(t.btnImprimir, Qt::LeftButton);
        QCOMPARE(script.shown, 2);
        // The quote must carry this order's id and the customer's name in those named text fields.
        QCOMPARE(doc.texts("qdtIDPedido"), QStringList{QString::number(id)});
        QCOMPARE(doc.texts("qdtNome"), QStringList{"Ana Gráfica"});
        t.hide();
    }

    // A printed coupon asks first; No prints nothing, Yes is audited once and prints.
    void reimpressao()
    {
        config("USARLOG", "True");
        nivel(5);
        abrirCliente(novoCliente());
        TTelaPedido t;
        t.show();
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        // Marking the order as printed makes the coupon command ask before printing again.
        alterarPedido({{"IMPRESSO", "True"}});
        const int id = pedidoAtual();
        env->prompt.answers << Prompt::No;
        {
            ModalScript script;
            ImpressaoPedido::ImprimirCupomClick(false, &t);
            // With No answered, no modal window opens.
            QCOMPARE(script.shown, 0);
        }
        QCOMPARE(env->prompt.lastText(), QString("Este recibo já foi impresso!\rDeseja imprimir novamente?"));
        const QString logs = "SELECT COUNT(*) FROM LOGS WHERE ACAO = 'reimprimir' AND TABELA = 'pedido' AND ID = ?";
        // Declining writes no reprint log row.
        QCOMPARE(Sql::scalar(db(), logs, {id}).toInt(), 0);
        env->prompt.answers << Prompt::Yes;
        {
            ModalScript script;   // the coupon's preview, closed
            ImpressaoPedido::ImprimirCupomClick(false, &t);
            // With Yes, the coupon's preview opens once and exactly one reprint row is logged.
            QCOMPARE(script.shown, 1);
        }
        QCOMPARE(Sql::scalar(db(), logs, {id}).toInt(), 1);
        t.hide();
    }

    void entregadores()
    {
        bool padrao = false;
        // In the starting data the list holds just the two fixed carriers, and padrao is set.
        QCOMPARE(ImpressaoPedido::ListaEntregadores(&padrao), (QStringList{"Correios", "Transportadora"}));
        QVERIFY(padrao);
        Sql::exec(db(), "DELETE FROM FUNCIONARIOS");
        Sql::exec(db(), "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, APELIDO, CARGO) VALUES (1, 'Zeca', 'Entregador')");
        Sql::exec(db(), "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, APELIDO, CARGO) VALUES (2, 'Bia', 'ENTREGADOR')");
        Sql::exec(db(), "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, APELIDO, CARGO) VALUES (3, 'Lu', 'Vendedor')");
        // The role matches whatever its case, other roles are left out, and employees sort
        // together with the carriers. padrao is then false.
        QCOMPARE(ImpressaoPedido::ListaEntregadores(&padrao), (QStringList{"Bia", "Correios", "Transportadora", "Zeca"}));
        QVERIFY(!padrao);
        Sql::exec(db(), "DELETE FROM FUNCIONARIOS");
    }

    // A chosen condition goes into the order being shown; cancel leaves it.
    void condicoesEAtendente()
    {
        abrirCliente(novoCliente());
        TTelaPedido t;
        t.show();
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        {
            ModalScript script;
            script.steps << [](QWidget *w) {
                auto *p = qobject_cast<TPickDialog *>(w);
                QCOMPARE(p->windowTitle(), QString("Condições de Pagamento"));
                // The row index counts from 0, so this picks the third condition listed.
                p->lbItens->setCurrentRow(2);
                p->botaoOk->click();
            };
            ImpressaoPedido::EscolherCondicoes(&t);
        }
        // The value is checked in the order's dataset, before any post.
        QCOMPARE(dm().tbPedido->fieldByName("CONDICOESPAGAMENTO")->asString(), QString("Entrada + 30 + 60"));
        {
            ModalScript cancelar;
            // This script has no steps. The condition chosen before must survive.
            ImpressaoPedido::EscolherCondicoes(&t);
        }
        QCOMPARE(dm().tbPedido->fieldByName("CONDICOESPAGAMENTO")->asString(), QString("Entrada + 30 + 60"));
        // The order is posted before the attendant picker is tried.
        dm().tbPedido->post();
        nivel(5);   // logged in, not an administrator
        ImpressaoPedido::EscolherAtendente(&t);
        QCOMPARE(env->prompt.lastText(), QString("Somente um usuário ADMINISTRADOR pode acessar esta opção!"));
        t.hide();
    }

    // The field's button saves a pending edit of the order, then the memo editor
    // writes the observations into it, 250 characters at most.
    void observacoes()
    {
        abrirCliente(novoCliente());
        TTelaPedido t;
        t.show();
        QTest::mouseClick(t.btnNovo, Qt::LeftButton);
        // A pending SITUACAO change lets the memo step check whether the field's button wrote the
        // order before the editor opened.
        dm().tbPedido->edit();
        dm().tbPedido->fieldByName("SITUACAO")->setValue("Urgente");
        QAction *botao = t.dcampoObservacoes->findChild<QAction *>("dcampoObservacoesBotao");
        QVERIFY(botao);
        bool gravadoAntes = false;
        {
            ModalScript script;
            script.steps << [&](QWidget *w) {
                auto *m = qobject_cast<TTelaMemo *>(w);
                QVERIFY(m);
                // This is read from the database while the memo is open, so it shows whether the
                // pending edit was already posted.
                gravadoAntes = Sql::scalar(db(), "SELECT SITUACAO FROM PEDIDOS WHERE IDPEDIDO = ?", {pedidoAtual()}).toString() == "Urgente";
                QCOMPARE(m->GroupBox->title(), QString(" Observações "));
                QCOMPARE(m->MemoField->palette().color(QPalette::Text), QColor(0, 0, 128));
                m->MemoField->setFocus();
                // 21 characters of text plus 300 x's go past the 250-character limit the stored
                // value must be cut to.
                QTest::keyClicks(m->MemoField, "Entregar na portaria " + QString(300, 'x'));
                m->botaoOk->click();
            };
            botao->trigger();
            QCOMPARE(script.shown, 1);
        }
        QVERIFY(gravadoAntes);
        // The order is posted here only if it is still being edited after the memo closes.
        if (dm().tbPedido->isEditing())
            dm().tbPedido->post();
        const QString gravado = Sql::scalar(db(), "SELECT OBSERVACOES FROM PEDIDOS WHERE IDPEDIDO = ?", {pedidoAtual()}).toString();
        QVERIFY2(gravado.startsWith("Entregar na portaria x"), qPrintable(gravado));
        QCOMPARE(gravado.size(), 250);
        // The field must show the stored, cut text.
        QCOMPARE(t.dcampoObservacoes->text(), gravado);
        t.hide();
    }

    void anexo()
    {
        QTemporaryDir dir;
        // Two one-byte files are made. Only script.sh gets the owner execute permission.
        const QString comum = dir.filePath("arte.pdf"), programa = dir.filePath("script.sh");
        for (const QString &f : {comum, programa}) {
            QFile a(f);
            QVERIFY(a.open(QIODevice::WriteOnly));
            a.write("x");
        }
        QFile(programa).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // An empty reason means the file may be opened. The executable, the directory and the
        // missing file each get a reason, the missing file's starting "O arquivo não existe:".
        QCOMPARE(ImpressaoPedido::MotivoNaoAbrir(comum), QString());
        QVERIFY(!ImpressaoPedido::MotivoNaoAbrir(programa).isEmpty());
        QVERIFY(!ImpressaoPedido::MotivoNaoAbrir(dir.path()).isEmpty());
        QVERIFY(ImpressaoPedido::MotivoNaoAbrir(dir.filePath("nada.pdf")).startsWith("O arquivo não existe:"));
    }
};

QTEST_MAIN(TestTelaPedidoImpressao)
#include "tst_telapedido_impressao.moc"

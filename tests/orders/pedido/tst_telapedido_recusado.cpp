// A write refused because another workstation holds a row it needs: what the
// cashier typed stays in the fields, nothing of it is written, and the same
// command writes it, with what goes with it, once the row is free.
#include "ground/fbclient.h"
#include "ground/valordigitado.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/pedido/telapedido.h"
#include "orders/produtos/telalistaprodutos.h"
#include "orders/vendadireta/telavendadireta.h"
#include "orders/vendadireta/vendadireta.h"
#include "pedidofixture.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "support/modalscript.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QString kEmUso = "O registro está em uso em outra estação de trabalho.\rAguarde alguns instantes e tente novamente.";
// Closing with an item's note refused where trying again may succeed.
const QString kDescartarItem = "A alteração do item (Obs. / Anexo) não foi gravada.\rDescartar a alteração e fechar a janela?";
const QString kSemParcelas = "Não existe informações de parcelas no financeiro do pedido.\rDeseja sair?";

qint64 centavos(const QVariant &v)
{
    return Money::fromDouble(v.toDouble()).inCents().raw() / 100;
}

// An amount as a field shows it ("10", "10,00", "R$ 10,00"), in cents.
qint64 centavosNaTela(const QLineEdit *e)
{
    return NumeroDigitado(e->text(), RegraNumero::Moeda(), e->objectName()).inCents().raw() / 100;
}

} // namespace

class TestTelaPedidoRecusado : public QObject, PedidoFixture
{
    Q_OBJECT

    // Another workstation holding a row until released.
    std::unique_ptr<LinhaPresa> outra;
    int esperaOriginal = 0;

    void segurar(const QString &tabela, const QString &chave, int id)
    {
        outra = std::make_unique<LinhaPresa>(env->t.conexao(), tabela, chave, id);
    }
    void soltar() { outra.reset(); }
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    static void abrir(TTelaPedido &t)
    {
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
    }
    int pedidoNovo(double valor)
    {
        abrirCliente(novoCliente());
        if (!RegrasPedido::NovoPedido(dm()))
            qFatal("no order");
        itensNoValor(valor);
        env->prompt.shown.clear();
        return pedidoAtual();
    }
    int itens(int idPedido)
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {idPedido}).toInt();
    }
    // What the order's items and its stored total say of it once the window is gone.
    void pedidoInteiro(int id)
    {
        QCOMPARE(Sql::scalar(db(), "SELECT COUNT(*) FROM ITENSPEDIDO WHERE IDPEDIDO = ? AND COALESCE(DESCRICAO, '') = ''", {id})
                     .toInt(),
                 0);
        const qint64 soma = centavos(
            Sql::scalar(db(), "SELECT COALESCE(SUM(QUANTIDADE * VALORUNITARIO), 0) FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}));
        QCOMPARE(centavos(pedido(id).value("VALORTOTAL")), soma);
    }
    QString notaGravada(int id)
    {
        return Sql::scalar(db(), "SELECT FIRST 1 OBSERVACOES FROM ITENSPEDIDO WHERE IDPEDIDO = ?", {id}).toString();
    }
    // Writes of an item committed to the database (a trigger counts them).
    int escritas(int idItem)
    {
        return Sql::scalar(db(), "SELECT COUNT(*) FROM ESCRITAS_ITEM WHERE IDITEM = ?", {idItem}).toInt();
    }
    int itemAtual() { return dm().tbItem->fieldByName("IDITEM")->asInteger(); }
    // A mouse click on a row of the order's item grid, as the cashier makes it.
    static void clicarLinha(TTelaPedido &t, int linha)
    {
        QAbstractItemView *g = t.rdbgItensPedido;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, 1)).center());
    }

private slots:
    void initTestCase()
    {
        iniciar();
        // The lock is given up after a second, not the shop's default wait.
        const QString conexao = dm().zcFirebird().connectionName();
        esperaOriginal = Fb::espera(conexao);
        Fb::definirEspera(conexao, 1);
        Sql::exec(db(), "CREATE TABLE ESCRITAS_ITEM (IDITEM INTEGER)");
        Sql::exec(db(), "CREATE TRIGGER ITEM_ESCRITO FOR ITENSPEDIDO AFTER UPDATE AS BEGIN "
                        "INSERT INTO ESCRITAS_ITEM (IDITEM) VALUES (NEW.IDITEM); END");
    }
    void init() { iniciar(); }
    void cleanup()
    {
        soltar();
        for (DataSet *ds : {dm().tbPedido, dm().tbItem, dm().tbPagto, dm().tbPedidoAvulso, dm().tbItemAvulso})
            if (ds->active() && ds->isEditing())
                ds->cancel();
    }
    void cleanupTestCase()
    {
        Fb::definirEspera(dm().zcFirebird().connectionName(), esperaOriginal);
        TTelaPedido::EscolherPedidoParaCopiar = {};
        encerrar();
    }

    // An order of 100,00 in one instalment, a description and an "Acréscimo" of
    // 10,00 typed, the order's row held elsewhere: "Atualizar" (or "Confirmar")
    // is refused and the fields keep what was typed; once the row is free the
    // same command stores it.
    void pedidoDigitado_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("Atualizar") << "Atualizar";
        QTest::newRow("Confirmar") << "Confirmar";
    }
    void pedidoDigitado()
    {
        QFETCH(QString, comando);
        const int id = pedidoNovo(100);
        alterarPedido({{"QUANTPARCELAS", 1}});
        QVERIFY(Parcelas::GerarParcelas(dm()));
        env->prompt.shown.clear();
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        digitar(t.dcbxDescricao->lineEdit(), "Banner de lona");
        t.pcPedido->setCurrentWidget(t.tsStatus);
        digitar(t.dbeAcrescimo, "10,00");
        QCOMPARE(QApplication::focusWidget(), t.dbeAcrescimo);
        // "Confirmar" asks first whether the order is in production.
        const QStringList pergunta =
            comando == "Confirmar"
                ? QStringList{"O pedido já está em PROCESSAMENTO?\r\rEfetuar a mudança: REGISTRADO -> PROCESSANDO ?"}
                : QStringList();
        const auto clicar = [&] {
            if (comando == "Atualizar") {
                QTest::mouseClick(t.dbnvgrAtualizar, Qt::LeftButton);
            } else {
                env->prompt.answers = {Prompt::No};   // still Registrado
                QTest::mouseClick(t.btnConfirmar, Qt::LeftButton);
            }
        };

        segurar("PEDIDOS", "IDPEDIDO", id);
        clicar();
        QCOMPARE(env->prompt.texts(), pergunta + QStringList{kEmUso});
        QCOMPARE(dm().tbPedido->state(), DataSetState::Edit);
        QCOMPARE(centavosNaTela(t.dbeAcrescimo), qint64(1000));
        QCOMPARE(t.dcbxDescricao->currentText(), QString("Banner de lona"));
        QVariantMap o = pedido(id);
        QCOMPARE(centavos(o.value("VALORTOTAL")), qint64(10000));
        QCOMPARE(centavos(o.value("VALORACRESCIMO")), qint64(0));
        QVERIFY(o.value("DESCRICAOPEDIDO").toString().isEmpty());

        soltar();
        env->prompt.shown.clear();
        clicar();
        QVERIFY(!dm().tbPedido->isEditing());
        QCOMPARE(env->prompt.texts(),
                 pergunta
                     + QStringList{RegrasPedido::MensagemParcelasDivergentes(Money::fromCents(11000), Money::fromCents(10000))});
        o = pedido(id);
        QCOMPARE(centavos(o.value("VALORTOTAL")), qint64(11000));
        QCOMPARE(centavos(o.value("VALORACRESCIMO")), qint64(1000));
        QCOMPARE(centavos(o.value("VALORPAGO")), qint64(0));
        QCOMPARE(o.value("DESCRICAOPEDIDO").toString(), QString("Banner de lona"));
        QCOMPARE(centavosNaTela(t.dbeAcrescimo), qint64(1000));
    }

    // The item editor of an order or of a counter sale: a quantity or unit price
    // typed, "Confirmar" refused while the order is held elsewhere; the editor
    // keeps the figure and its second "Confirmar" stores it, the order's total
    // and the stock following the item.
    void itemNoEditor_data()
    {
        QTest::addColumn<bool>("balcao");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("estoqueFinal");
        QTest::newRow("pedido, quantidade") << false << "dbeQuantidade" << "2" << 8.0;
        QTest::newRow("pedido, unitário") << false << "RxDBCalcVlrUnit" << "200,00" << 9.0;
        QTest::newRow("balcão, quantidade") << true << "dbeQuantidade" << "2" << 8.0;
    }
    void itemNoEditor()
    {
        QFETCH(bool, balcao);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(double, estoqueFinal);
        const int prod = novoProduto("100", true, 10, 0, 100);
        DataSet *itensDs = balcao ? dm().tbItemAvulso : dm().tbItem;
        DataSet *pedidoDs = balcao ? dm().tbPedidoAvulso : dm().tbPedido;
        if (balcao) {
            QVERIFY(VendaDireta::AbrirVenda(dm()));
            QVERIFY(VendaDireta::IncluirItem(dm(), true, "100", 1, Money::fromDouble(100)));
        } else {
            pedidoNovo(0);
            QVERIFY(ItensPedido::IncluirPorCodigo(dm(), true, "100"));
            RegrasPedido::TotalizarPedido(dm());
        }
        QCOMPARE(estoque(prod), 9.0);
        env->prompt.shown.clear();
        const int id = pedidoDs->fieldByName("IDPEDIDO")->asInteger();
        const int idItem = itensDs->fieldByName("IDITEM")->asInteger();
        std::unique_ptr<QDialog> janela;
        if (balcao)
            janela = std::make_unique<TTelaVendaDireta>();
        else
            janela = std::make_unique<TTelaPedido>();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QStringList recusa;
        QString mostrado;
        DataSetState estado = DataSetState::Inactive;
        qint64 gravadoNaRecusa = -1;
        double estoqueNaRecusa = -1;
        ModalScript roteiro;
        roteiro.steps << [&](QWidget *w) {
            auto *e = qobject_cast<TTelaAlteraItem *>(w);
            QVERIFY(e);
            QVERIFY(QTest::qWaitForWindowActive(e));
            auto *edit = e->findChild<DbEdit *>(campo);
            QVERIFY(edit);
            digitar(edit, digitado);
            segurar("PEDIDOS", "IDPEDIDO", id);
            QTest::mouseClick(e->bbConfirmar, Qt::LeftButton);
            recusa = env->prompt.texts();
            mostrado = edit->text();
            estado = itensDs->state();
            const QVariantMap i = Sql::records(db(), "SELECT * FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).value(0);
            gravadoNaRecusa = centavos(i.value("QUANTIDADE").toDouble() * i.value("VALORUNITARIO").toDouble());
            estoqueNaRecusa = estoque(prod);
            soltar();
            QTest::mouseClick(e->bbConfirmar, Qt::LeftButton);
            QTest::mouseClick(e->bbFechar, Qt::LeftButton);
        };
        QTest::mouseClick(janela->findChild<QPushButton *>(balcao ? "bbAlteraItem" : "bbAlterarItem"), Qt::LeftButton);
        QCOMPARE(roteiro.shown, 1);
        QCOMPARE(recusa, QStringList{kEmUso});
        QCOMPARE(estado, DataSetState::Edit);
        QCOMPARE(NumeroDigitado(mostrado, RegraNumero::Quantidade(), campo), NumeroDigitado(digitado, RegraNumero::Quantidade(), campo));
        QCOMPARE(gravadoNaRecusa, qint64(10000));
        QCOMPARE(estoqueNaRecusa, 9.0);
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QVERIFY(!itensDs->isEditing());
        const QVariantMap i = Sql::records(db(), "SELECT * FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).value(0);
        QCOMPARE(centavos(i.value("QUANTIDADE").toDouble() * i.value("VALORUNITARIO").toDouble()), qint64(20000));
        QCOMPARE(estoque(prod), estoqueFinal);
        QCOMPARE(centavos(pedido(id).value("VALORTOTAL")), qint64(20000));
    }

    // The item's note typed in the order window and the field left: refused while
    // the order is held, the note stays; the field left again without a change
    // writes nothing, and Enter in it stores the note.
    void anotacaoDoItem()
    {
        const int id = pedidoNovo(100);
        const int idItem = itemAtual();
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        digitar(t.dbeObsItem, "Arte por e-mail");
        segurar("PEDIDOS", "IDPEDIDO", id);
        QTest::keyClick(t.dbeObsItem, Qt::Key_Tab);
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QCOMPARE(t.dbeObsItem->text(), QString("Arte por e-mail"));
        QCOMPARE(dm().tbItem->state(), DataSetState::Edit);
        QVERIFY(Sql::scalar(db(), "SELECT OBSERVACOES FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).isNull());

        soltar();
        env->prompt.shown.clear();
        t.dbeObsItem->setFocus();
        QTest::keyClick(t.dbeObsItem, Qt::Key_Tab);
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(dm().tbItem->state(), DataSetState::Edit);
        QVERIFY(Sql::scalar(db(), "SELECT OBSERVACOES FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).isNull());
        t.dbeObsItem->setFocus();
        QTest::keyClick(t.dbeObsItem, Qt::Key_Return);
        QCOMPARE(env->prompt.texts(), QStringList());
        QVERIFY(!dm().tbItem->isEditing());
        QCOMPARE(Sql::scalar(db(), "SELECT OBSERVACOES FROM ITENSPEDIDO WHERE IDITEM = ?", {idItem}).toString(),
                 QString("Arte por e-mail"));
    }

    // An item's note the rules refuse whatever is tried (an order without items,
    // so an item without a description; a read-only user): told once, nothing
    // stays pending, and the window's own "Fechar" or Esc leaves it.
    void notaRecusadaPorRegra_data()
    {
        QTest::addColumn<bool>("semItens");
        QTest::addColumn<bool>("esc");
        QTest::addColumn<QString>("recusa");
        const QString branco = "Descrição do item EM BRANCO. Favor corrigir.\rOperação cancelada!";
        QTest::newRow("sem itens, Fechar") << true << false << branco;
        QTest::newRow("sem itens, Esc") << true << true << branco;
        QTest::newRow("leitura, Fechar") << false << false << "Permissão somente para LEITURA!";
    }
    void notaRecusadaPorRegra()
    {
        QFETCH(bool, semItens);
        QFETCH(bool, esc);
        QFETCH(QString, recusa);
        const int id = pedidoNovo(semItens ? 0 : 100);
        if (!semItens)
            nivel(1);
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        digitar(t.dbeObsItem, "Arte por e-mail");
        QTest::keyClick(t.dbeObsItem, Qt::Key_Return);
        QCOMPARE(env->prompt.texts(), QStringList{recusa});
        QVERIFY(!dm().tbItem->isEditing());
        QCOMPARE(t.dbeObsItem->text(), QString());

        // Nothing is pending: the window's other commands and its closing act as
        // they would without the note (no second refusal).
        env->prompt.shown.clear();
        if (semItens)
            env->prompt.answers = {Prompt::Ok, Prompt::Yes};   // "&Sair", then "&Sim"
        else
            env->prompt.answers = {Prompt::Yes};               // "&Sim": no instalments
        if (esc)
            QTest::keyClick(&t, Qt::Key_Escape);
        else
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
        QVERIFY(!t.isVisible());
        QVERIFY(!env->prompt.texts().contains(recusa));
        QVERIFY(env->prompt.answers.isEmpty());
        QCOMPARE(itens(id), semItens ? 0 : 1);
        QCOMPARE(notaGravada(id), QString());
        pedidoInteiro(id);
    }

    // An item's note refused while another workstation holds the order: it stays
    // typed, and the cashier leaves the window by its own buttons while the row
    // is still held: "Cancelar" drops it; "Fechar" asks, and drops it on Yes; on
    // No the window stays, and the next "Fechar" once the row is free stores it.
    void notaPendenteComLinhaPresa_data()
    {
        QTest::addColumn<QString>("saida");
        QTest::newRow("Cancelar") << "Cancelar";
        QTest::newRow("Fechar, descartar") << "Fechar, descartar";
        QTest::newRow("Fechar, ficar") << "Fechar, ficar";
    }
    void notaPendenteComLinhaPresa()
    {
        QFETCH(QString, saida);
        const int id = pedidoNovo(100);
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        digitar(t.dbeObsItem, "Arte por e-mail");
        segurar("PEDIDOS", "IDPEDIDO", id);
        QTest::keyClick(t.dbeObsItem, Qt::Key_Return);
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QCOMPARE(dm().tbItem->state(), DataSetState::Edit);
        QCOMPARE(t.dbeObsItem->text(), QString("Arte por e-mail"));
        QVERIFY(t.btnCancelar->isEnabled());
        env->prompt.shown.clear();

        if (saida == "Cancelar") {
            QTest::mouseClick(t.btnCancelar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(), QStringList());
            QVERIFY(!dm().tbItem->isEditing());
            QCOMPARE(t.dbeObsItem->text(), QString());
            QVERIFY(!t.btnCancelar->isEnabled());
            env->prompt.answers = {Prompt::Yes};   // no instalments: leave
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(),
                     QStringList{kSemParcelas});
        } else if (saida == "Fechar, descartar") {
            env->prompt.answers = {Prompt::Ok, Prompt::Yes, Prompt::Yes};   // the lock's message, then leave
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(),
                     (QStringList{kEmUso, kDescartarItem, kSemParcelas}));
            QVERIFY(!dm().tbItem->isEditing());
        } else {
            env->prompt.answers = {Prompt::Ok, Prompt::No};
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(), (QStringList{kEmUso, kDescartarItem}));
            QVERIFY(t.isVisible());
            QCOMPARE(dm().tbItem->state(), DataSetState::Edit);
            QCOMPARE(t.dbeObsItem->text(), QString("Arte por e-mail"));
            soltar();
            env->prompt.shown.clear();
            env->prompt.answers = {Prompt::Yes};
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(),
                     QStringList{kSemParcelas});
        }
        QVERIFY(!t.isVisible());
        QVERIFY(env->prompt.answers.isEmpty());
        soltar();
        QCOMPARE(itens(id), 1);
        QCOMPARE(notaGravada(id), saida == "Fechar, ficar" ? QString("Arte por e-mail") : QString());
        pedidoInteiro(id);
    }

    // The item's note typed over a stored one and, with the focus still in the
    // field, the window left or the edit cancelled at once by a click, the
    // order's row free or held elsewhere. "Cancelar" writes nothing and waits
    // for no lock: the field shows the stored note and the focus rests on the
    // code box. "Fechar" tries the write once (one wait, one message) before its
    // question, also after "Não" put the focus back in the note, and stores a
    // free row's note once. Enter stores it once.
    void saidaComFocoNaNota_data()
    {
        QTest::addColumn<QString>("saida");
        QTest::addColumn<bool>("presa");
        QTest::newRow("Cancelar, linha livre") << "Cancelar" << false;
        QTest::newRow("Cancelar, linha presa") << "Cancelar" << true;
        QTest::newRow("Fechar, linha livre") << "Fechar" << false;
        QTest::newRow("Fechar, linha presa") << "Fechar" << true;
        QTest::newRow("Enter") << "Enter" << false;
    }
    void saidaComFocoNaNota()
    {
        QFETCH(QString, saida);
        QFETCH(bool, presa);
        const int id = pedidoNovo(100);
        const int idItem = itemAtual();
        dm().tbItem->edit();
        dm().tbItem->fieldByName("OBSERVACOES")->setValue("Nota antiga");
        dm().tbItem->post();
        const int antes = escritas(idItem);
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        QCOMPARE(t.dbeObsItem->text(), QString("Nota antiga"));
        digitar(t.dbeObsItem, "Arte por e-mail");
        QCOMPARE(QApplication::focusWidget(), t.dbeObsItem);
        if (presa)
            segurar("PEDIDOS", "IDPEDIDO", id);
        bool gravada = false;
        if (saida == "Cancelar") {
            QTest::mouseClick(t.btnCancelar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(), QStringList());
            QVERIFY(!dm().tbItem->isEditing());
            QCOMPARE(t.dbeObsItem->text(), QString("Nota antiga"));
            QCOMPARE(QApplication::focusWidget(), t.campoCodigo);
            soltar();
            env->prompt.answers = {Prompt::Yes};
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(), QStringList{kSemParcelas});
        } else if (saida == "Fechar" && presa) {
            env->prompt.answers = {Prompt::Ok, Prompt::No};
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(), (QStringList{kEmUso, kDescartarItem}));
            QVERIFY(t.isVisible());
            QCOMPARE(QApplication::focusWidget(), t.dbeObsItem);
            env->prompt.shown.clear();
            env->prompt.answers = {Prompt::Ok, Prompt::Yes, Prompt::Yes};
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(), (QStringList{kEmUso, kDescartarItem, kSemParcelas}));
        } else if (saida == "Fechar") {
            env->prompt.answers = {Prompt::Yes};
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(), QStringList{kSemParcelas});
            gravada = true;
        } else {
            QTest::keyClick(t.dbeObsItem, Qt::Key_Return);
            QCOMPARE(env->prompt.texts(), QStringList());
            QVERIFY(!dm().tbItem->isEditing());
            env->prompt.answers = {Prompt::Yes};
            QTest::mouseClick(t.btnFechar, Qt::LeftButton);
            QCOMPARE(env->prompt.texts(), QStringList{kSemParcelas});
            gravada = true;
        }
        QVERIFY(!t.isVisible());
        QVERIFY(env->prompt.answers.isEmpty());
        soltar();
        QCOMPARE(notaGravada(id), gravada ? QString("Arte por e-mail") : QString("Nota antiga"));
        QCOMPARE(escritas(idItem) - antes, gravada ? 1 : 0);
        pedidoInteiro(id);
    }

    // Another item's row clicked while the current item's note is typed and the
    // order is held elsewhere: the write on leaving the note is refused with one
    // message and the grid stays; a second click names what applies instead of
    // asking to confirm the order. Once the row is free, Enter in the note
    // stores it and a click moves.
    void gradeComNotaPendente()
    {
        const int id = pedidoNovo(100);
        novoItem("B", 1, 50);
        dm().tbItem->first();
        const int primeiro = itemAtual();
        dm().tbItem->next();
        const int segundo = itemAtual();
        dm().tbItem->first();
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        const int outraLinha = dm().tbItem->recNo() == 1 ? 1 : 0;
        digitar(t.dbeObsItem, "Arte por e-mail");
        segurar("PEDIDOS", "IDPEDIDO", id);
        clicarLinha(t, outraLinha);
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QCOMPARE(itemAtual(), primeiro);
        QCOMPARE(dm().tbItem->state(), DataSetState::Edit);
        QCoreApplication::processEvents();   // the click is over

        env->prompt.shown.clear();
        clicarLinha(t, outraLinha);
        QCOMPARE(env->prompt.texts(),
                 QStringList{"A alteração do item (Obs. / Anexo) não foi gravada.\r"
                             "Tecle Enter no campo para gravá-la ou clique em \"Cancelar\" para descartá-la."});
        QCOMPARE(itemAtual(), primeiro);
        QCOMPARE(t.dbeObsItem->text(), QString("Arte por e-mail"));

        soltar();
        env->prompt.shown.clear();
        t.dbeObsItem->setFocus();
        QTest::keyClick(t.dbeObsItem, Qt::Key_Return);
        clicarLinha(t, outraLinha);
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(itemAtual(), segundo);
        QCOMPARE(Sql::scalar(db(), "SELECT OBSERVACOES FROM ITENSPEDIDO WHERE IDITEM = ?", {primeiro}).toString(),
                 QString("Arte por e-mail"));
        QCOMPARE(escritas(primeiro), 1);
        pedidoInteiro(id);
    }

    // The counter sale tells "Produto incluido com Sucesso!" only for an item the
    // product picker added: closed without a choice, or its inclusion refused
    // (the sale held elsewhere), the label is not shown, even after an earlier
    // success.
    void sucessoDoBalcao_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("vendaPresa");   // held from before the picker to after it
        QTest::newRow("fechado sem escolha") << "fechado" << false;
        QTest::newRow("fechado sem escolha, venda presa") << "fechado" << true;
        QTest::newRow("inclusão recusada") << "recusada" << false;
        QTest::newRow("inclusão recusada, venda presa") << "recusada" << true;
        QTest::newRow("incluído") << "incluido" << false;
    }
    void sucessoDoBalcao()
    {
        QFETCH(QString, caso);
        QFETCH(bool, vendaPresa);
        novoProduto("100", false, 0, 0, 5);
        novoProduto("200", false, 0, 0, 7);
        QVERIFY(VendaDireta::AbrirVenda(dm()));
        const int id = dm().tbPedidoAvulso->fieldByName("IDPEDIDO")->asInteger();
        env->prompt.shown.clear();
        TTelaVendaDireta v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // A first product by its code: the label tells it.
        digitar(v.campoCodigo, "100");
        QTest::mouseClick(v.bbIncluirItem, Qt::LeftButton);
        QCOMPARE(env->prompt.texts(), QStringList());
        QVERIFY(!v.lbsucesso->isHidden());
        QCOMPARE(itens(id), 1);

        QStringList recusa;
        ModalScript roteiro;
        roteiro.steps << [&](QWidget *w) {
            auto *p = qobject_cast<TTelaListaProdutos *>(w);
            QVERIFY(p);
            if (caso != "fechado") {
                QTest::keyClicks(p->campoCodigo, "200");
                if (caso == "recusada" && !vendaPresa)
                    segurar("PEDIDOS", "IDPEDIDO", id);
                QTest::mouseClick(p->bbIncluir, Qt::LeftButton);
                recusa = env->prompt.texts();
                if (!vendaPresa)
                    soltar();
            }
            QTest::mouseClick(p->botaoFechar, Qt::LeftButton);
        };
        QCOMPARE(v.campoCodigo->text(), QString());   // "Incluir" now opens the picker
        if (vendaPresa)
            segurar("PEDIDOS", "IDPEDIDO", id);
        QTest::mouseClick(v.bbIncluirItem, Qt::LeftButton);
        soltar();
        QCOMPARE(roteiro.shown, 1);
        QCOMPARE(recusa, caso == "recusada" ? QStringList{kEmUso} : QStringList());
        // Nothing added, nothing written to the sale: no second wait or message.
        QCOMPARE(env->prompt.texts(), recusa);
        QCOMPARE(itens(id), caso == "incluido" ? 2 : 1);
        QCOMPARE(v.lbsucesso->isHidden(), caso != "incluido");
        env->prompt.answers = {Prompt::Yes, Prompt::Yes, Prompt::Yes};
        v.hide();
    }

    // A product code typed and Enter, or "Incluir", while the order is held: the
    // code stays in the box, no item and no stock taken; once free, the same key
    // adds it once.
    void codigoDoProduto_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("Enter") << true;
        QTest::newRow("Incluir") << false;
    }
    void codigoDoProduto()
    {
        QFETCH(bool, enter);
        const int prod = novoProduto("100", true, 10);
        const int id = pedidoNovo(0);
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        digitar(t.campoCodigo, "100");
        const auto incluir = [&] {
            if (enter)
                QTest::keyClick(t.campoCodigo, Qt::Key_Return);
            else
                QTest::mouseClick(t.bbIncluirItem, Qt::LeftButton);
        };
        segurar("PEDIDOS", "IDPEDIDO", id);
        incluir();
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QCOMPARE(t.campoCodigo->text(), QString("100"));
        QCOMPARE(itens(id), 0);
        QCOMPARE(estoque(prod), 10.0);

        soltar();
        env->prompt.shown.clear();
        incluir();
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(t.campoCodigo->text(), QString());
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 9.0);
    }

    // An "Acréscimo" typed, then "Copiar" from another order while a product it
    // copies is held elsewhere: nothing is copied, the acréscimo stays typed and
    // the order keeps its own description; the second "Copiar" copies once and
    // stores the acréscimo.
    void copiarComDigitado()
    {
        const int prod = novoProduto("100", true, 10);
        abrirCliente(novoCliente());
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int origem = pedidoAtual();
        alterarPedido({{"DESCRICAOPEDIDO", "Banner"}});
        novoItem("100", 1, 2.5, prod);
        QVERIFY(RegrasPedido::NovoPedido(dm()));
        const int id = pedidoAtual();
        env->prompt.shown.clear();
        TTelaPedido::EscolherPedidoParaCopiar = [origem](QWidget *) { return origem; };
        TTelaPedido t;
        abrir(t);
        t.pcPedido->setCurrentWidget(t.tsStatus);
        digitar(t.dbeAcrescimo, "10,00");
        t.pcPedido->setCurrentWidget(t.tsConteudo);

        segurar("ESTOQUE", "IDESTOQUE", prod);
        QTest::mouseClick(t.bbCopiar, Qt::LeftButton);
        QCOMPARE(env->prompt.texts(), QStringList{kEmUso});
        QCOMPARE(dm().tbPedido->state(), DataSetState::Edit);
        QCOMPARE(t.dcbxDescricao->currentText(), QString());
        QCOMPARE(centavosNaTela(t.dbeAcrescimo), qint64(1000));
        QCOMPARE(itens(id), 0);
        QCOMPARE(estoque(prod), 10.0);
        QVariantMap o = pedido(id);
        QVERIFY(o.value("DESCRICAOPEDIDO").toString().isEmpty());
        QCOMPARE(centavos(o.value("VALORACRESCIMO")), qint64(0));

        soltar();
        env->prompt.shown.clear();
        QTest::mouseClick(t.bbCopiar, Qt::LeftButton);
        QCOMPARE(env->prompt.texts(), QStringList());
        QCOMPARE(itens(id), 1);
        QCOMPARE(estoque(prod), 9.0);
        QCOMPARE(t.dcbxDescricao->currentText(), QString("Banner"));
        if (dm().tbPedido->isEditing())
            dm().tbPedido->post();
        o = pedido(id);
        QCOMPARE(o.value("DESCRICAOPEDIDO").toString(), QString("Banner"));
        QCOMPARE(centavos(o.value("VALORACRESCIMO")), qint64(1000));
        QCOMPARE(centavos(o.value("VALORTOTAL")), qint64(1250));
    }
};

QTEST_MAIN(TestTelaPedidoRecusado)
#include "tst_telapedido_recusado.moc"

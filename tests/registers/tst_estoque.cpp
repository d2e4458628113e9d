/*
 * Exercises the stock window TTelaEstoque and its helper rules against a TestDatabase, seeding and
 * reading rows through the direct "outra" connection, with an SQLite file auxiliar.db built from
 * auxiliar.sql by the sqlite3 command. initTestCase creates TdmZUV and then TdmAux and publishes
 * each through its global; cleanupTestCase clears both globals before destroying the modules in
 * reverse order. init restores the shared parameters, empties the composition, stock, raw-material
 * and category tables, turns automatic codes off, re-inserts the single category "Gráfica" and
 * refreshes tbConfig so the window sees those settings. Messages go to a FakePrompt, whose answers
 * reply to confirmations and whose shown list records each message.
 */
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/util/sharedparams.h"
#include "core/ui/telaselecionatabela.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/pickdialog.h"
#include "printing/barcode/zuvdbbarcode.h"
#include "registers/estoque/estoqueregras.h"
#include "registers/estoque/telaestoque.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/telas.h"
#include "support/testdb.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

// The stock window and its rules against a real database and lookup file.
class TestEstoque : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;
    std::unique_ptr<TdmAux> m_aux;

    // Direct connection to the database behind the data sets; rows written through it are seen by
    // a data set only after refresh() or open().
    QSqlDatabase fb() { return m_db->connection(QStringLiteral("outra")); }
    DataSet *tb() { return m_dm->tbEstoque; }

    void produto(const QString &codigo, const QString &descricao)
    {
        // Ids come from the generator, so every call gets a new IDESTOQUE; the category is always
        // "Gráfica", the one init creates, and the type is always "produto".
        Sql::exec(fb(), "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, CATEGORIA, TIPO) "
                        "VALUES (GEN_ID(ESTOQUE_IDESTOQUE_GEN, 1), ?, ?, 'Gráfica', 'produto')",
                  {codigo, descricao});
    }
    void materia(const QString &nome, double atual)
    {
        // Current and total quantity both start at the given amount.
        Sql::exec(fb(), "INSERT INTO MATERIAPRIMA (IDMATERIAPRIMA, MATERIAPRIMA, QUANTIDADEATUAL, QUANTIDADETOTAL) "
                        "VALUES (GEN_ID(MATERIAPRIMA_IDMATERIAPRIMA_GEN, 1), ?, ?, ?)",
                  {nome, atual, atual});
    }

    // As the user picks it from the list.
    static void escolherCategoria(TTelaEstoque &tela)
    {
        const int i = tela.dcomboCategoria->findText(QStringLiteral("Gráfica"));
        QVERIFY(i >= 0);
        tela.dcomboCategoria->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, the signal a user's pick sends, so it is
        // emitted by hand to run the same handler.
        emit tela.dcomboCategoria->activated(i);
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        const QString seed = QFINDTESTDATA("../../data/auxiliar.sql");
        QVERIFY(!seed.isEmpty());
        QProcess p;
        // -bail makes sqlite3 stop at the first failing statement with a non-zero exit code, which
        // fails the check below.
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), m_db->folder() + QStringLiteral("auxiliar.db"),
                                            QStringLiteral(".read '%1'").arg(seed)});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        m_dm->DataModuleCreate();
        dmZUV = m_dm.get();
        m_aux = std::make_unique<TdmAux>();
        m_aux->DataModuleCreate();
        dmAux = m_aux.get();
        // Building the data modules must not show any message.
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
    }
    void init()
    {
        RestaurarParametrosCompartilhados();
        // Composition rows are deleted first, then the items and raw materials they point to by
        // id.
        for (const char *t : {"ITEMESTOQUE", "ESTOQUE", "MATERIAPRIMA", "CATEGORIA"})
            Sql::exec(fb(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Automatic codes are off unless a test turns them on, as codigoAutomatico does.
        Sql::exec(fb(), "UPDATE CONFIG SET USARNUMAUTOESTOQUE = 'False', NUMERACAOESTOQ = 0");
        Sql::exec(fb(), "INSERT INTO CATEGORIA (IDCATEGORIA, CATEGORIA) VALUES (GEN_ID(CATEGORIA_IDCATEGORIA_GEN, 1), 'Gráfica')");
        // The window reads the settings through tbConfig, so it is refreshed after the direct
        // UPDATE.
        m_dm->tbConfig->refresh();
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        dmAux = nullptr;
        dmZUV = nullptr;
        m_aux.reset();
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    void acumularEscolhas_data()
    {
        // Text shorter than three characters is replaced by the picks; three or more is kept and
        // the picks are appended after ", ". "UV " counts its trailing space, so it is kept as "UV
        // , X, Y". With no picks the text is returned unchanged, even when short.
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QStringList>("escolhidos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("short text replaced") << "ab" << QStringList{"X", "Y"} << "X, Y";
        QTest::newRow("empty, one entry") << "" << QStringList{"X"} << "X";
        QTest::newRow("long text kept") << "Verniz" << QStringList{"X"} << "Verniz, X";
        QTest::newRow("three characters kept") << "UV " << QStringList{"X", "Y"} << "UV , X, Y";
        QTest::newRow("nothing chosen") << "ab" << QStringList{} << "ab";
    }
    void acumularEscolhas()
    {
        QFETCH(QString, atual);
        QFETCH(QStringList, escolhidos);
        QFETCH(QString, esperado);
        QCOMPARE(AcumularEscolhas(atual, escolhidos), esperado);
    }

    void codigoSoAceitaDigitos()
    {
        TTelaEstoque tela;
        tela.bbInserirClick();
        // Letters and the hyphen are dropped as typed: "12ab-3" leaves "123".
        QTest::keyClicks(tela.dbeCodigo, "12ab-3");
        QCOMPARE(tela.dbeCodigo->text(), QStringLiteral("123"));
        // Pasting through "Colar" keeps the digits only, blanks and letters go.
        QApplication::clipboard()->setText(QStringLiteral(" 45 6x7"));
        // " 45 6x7" pasted through Colar becomes "4567".
        tela.Colar1Click();
        QCOMPARE(tb()->fieldByName("CODIGO")->asString(), QStringLiteral("4567"));
        tb()->cancel();
        // The file name is "estoque_" followed by day, month and four-digit year with no
        // separators.
        QCOMPARE(NomeArquivoEstoque(QDate(2025, 12, 13)), QStringLiteral("estoque_13122025"));
    }

    void confirmarVerificaNaOrdem()
    {
        TTelaEstoque tela;
        tela.bbInserirClick();
        QVERIFY(tela.bbConfirmar->isEnabled() && !tela.bbInserir->isEnabled());
        // Clearing TIPO makes the fourth check reachable; the other three fields start empty on
        // insert.
        tb()->fieldByName("TIPO")->clear();
        const QStringList esperadas = {"Informe o Nome/Descrição do item!", "Informe o código do Item!",
                                       "Selecione a Categoria do item!", "Informe o Tipo do item!"};
        // Each fix matches the message at the same index. A failed confirm must show only that
        // message, keep the record inserting and bring back tsCadastro; then the fix is applied,
        // so the next confirm reaches the next check.
        const std::function<void()> corrigir[] = {
            [&] { tela.dbeDescricao->setFocus(); QTest::keyClicks(tela.dbeDescricao, "Cartao de visita"); },
            [&] { tb()->fieldByName("CODIGO")->setValue("123"); },
            [&] { escolherCategoria(tela); },
            [&] { tb()->fieldByName("TIPO")->setValue("serviço"); }};
        for (int i = 0; i < esperadas.size(); ++i) {
            // Switched to another page before each confirm, so the return to tsCadastro is
            // observable.
            tela.pcEstoque->setCurrentIndex(1);
            tela.bbConfirmarClick();
            QCOMPARE(m_prompt->lastText(), esperadas[i]);
            QCOMPARE(tb()->state(), DataSetState::Insert);
            QCOMPARE(tela.pcEstoque->currentWidget(), tela.tsCadastro);
            corrigir[i]();
        }
        m_prompt->shown.clear();
        tela.bbConfirmarClick();
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
        QCOMPARE(tb()->state(), DataSetState::Browse);
        const QVariantMap gravado = Sql::records(fb(), "SELECT * FROM ESTOQUE").value(0);
        QCOMPARE(gravado.value("DESCRICAOPRODUTO").toString(), QStringLiteral("Cartao de visita"));
        QCOMPARE(gravado.value("CATEGORIA").toString(), QStringLiteral("Gráfica"));
        QCOMPARE(gravado.value("TIPO").toString(), QStringLiteral("serviço"));
        // Code "123" is padded to twelve digits and gets the EAN-13 check digit: weights 3, 1, 3
        // on the last three digits give 3 + 2 + 9 = 14, and 10 - 4 = 6.
        QCOMPARE(gravado.value("CODIGOBARRAS").toString(), QStringLiteral("0000000001236"));
        // The barcode on the page follows the record's barcode.
        QCOMPARE(tela.ZuvDBBarcode1->Texto(), QStringLiteral("0000000001236"));
        QCOMPARE(tela.ZuvDBBarcode1->Tipo(), btCodeEAN13);
    }

    void codigoAutomatico()
    {
        // Counter at 99, so the next insert takes 100 and stores 100 back.
        Sql::exec(fb(), "UPDATE CONFIG SET USARNUMAUTOESTOQUE = 'True', NUMERACAOESTOQ = 99");
        m_dm->tbConfig->refresh();
        TTelaEstoque tela;
        // With automatic codes the code field takes focus only by click, so Tab passes over it.
        QCOMPARE(tela.dbeCodigo->focusPolicy(), Qt::ClickFocus);
        tela.bbInserirClick();
        QCOMPARE(tb()->fieldByName("CODIGO")->asString(), QStringLiteral("100"));
        QCOMPARE(Sql::scalar(fb(), "SELECT NUMERACAOESTOQ FROM CONFIG").toInt(), 100);
        // Cancelling keeps the counter advanced; the next item gets the next code.
        m_prompt->answers = {Prompt::Yes};
        tela.bbCancelarClick();
        QCOMPARE(m_prompt->lastText(), QStringLiteral("Confirma o cancelamento?"));
        QCOMPARE(tb()->state(), DataSetState::Browse);
        // Another workstation takes a code meanwhile.
        Sql::exec(fb(), "UPDATE CONFIG SET NUMERACAOESTOQ = NUMERACAOESTOQ + 1");
        tela.bbInserirClick();
        // The counter now reads 101, so 102 shows the next code is taken from the database at each
        // insert.
        QCOMPARE(tb()->fieldByName("CODIGO")->asString(), QStringLiteral("102"));
        tb()->cancel();
    }

    void buscaSeguinteEReinicio()
    {
        produto("10", "Caneta azul");
        produto("11", "Caderno");
        produto("12", "Caneta preta");
        TTelaEstoque tela;
        // Lower-case "cane" finds "Caneta", so the search ignores case.
        tela.campoLocalizarDescricao->setText("cane");
        // Two hits, then the third click finds nothing more, shows one message and stays on
        // "Caneta preta"; the fourth starts again from the top.
        const QStringList esperados = {"Caneta azul", "Caneta preta", "Caneta preta", "Caneta azul"};
        for (int i = 0; i < esperados.size(); ++i) {
            m_prompt->shown.clear();
            tela.botaoLocalizarDescricaoClick();
            QCOMPARE(tb()->fieldByName("DESCRICAOPRODUTO")->asString(), esperados[i]);
            QCOMPARE(m_prompt->shown.size(), i == 2 ? 1 : 0);
        }
        // Both searches share one "found" state: a code search now goes on from
        // the current row, ends, and the next one starts from the top.
        tela.campoLocalizarCodigo->setText("11");
        tela.botaoLocalizarCodigoClick();
        QCOMPARE(m_prompt->shown.size(), 1);
        tela.botaoLocalizarCodigoClick();
        QCOMPARE(tb()->fieldByName("DESCRICAOPRODUTO")->asString(), QStringLiteral("Caderno"));
        QCOMPARE(m_prompt->shown.size(), 1);
        m_prompt->shown.clear();
        tela.campoLocalizarCodigo->setText("9");
        tela.botaoLocalizarCodigoClick();
        // The lines of this message are separated by '\r', and the last one repeats the searched
        // text.
        QCOMPARE(m_prompt->lastText(),
                 QStringLiteral("Pesquisa de dados concluída!\rNão foi encontrada mais nenhuma ocorrência de:\r9."));
    }

    void composicaoPeloSeletor()
    {
        TTelaEstoque tela;
        produto("20", "Banner");
        tb()->refresh();
        // The new row is seen only after the refresh, then made current.
        tb()->locate("CODIGO", "20");
        tela.bbIncluirItemClick();
        // With no raw material the message appears and no picker opens.
        QCOMPARE(m_prompt->lastText(), QStringLiteral("Não existe matéria-prima cadastrada!"));

        materia("Lona", 50);
        m_dm->tbMateriaPrima->refresh();
        ModalScript script;
        script.steps << [](QWidget *w) {
            auto *picker = qobject_cast<TTelaSelecionaTabela *>(w);
            QVERIFY(picker && picker->spinQtd->isVisibleTo(picker));
            QCOMPARE(picker->windowTitle(), QStringLiteral("Matéria-Prima"));
            QCOMPARE(ModoTela, 100);
            picker->spinQtd->setValue(3);
            picker->botaoOkClick();
        };
        tela.bbIncluirItemClick();
        QCOMPARE(script.shown, 1);
        QList<QVariantMap> itens = Sql::records(fb(), "SELECT * FROM ITEMESTOQUE");
        QCOMPARE(itens.size(), 1);
        QCOMPARE(itens[0].value("MATERIAPRIMA").toString(), QStringLiteral("Lona"));
        QCOMPARE(itens[0].value("QUANTIDADEUTILIZADA").toDouble(), 3.0);
        // The composition row is tied to the current item and to the only raw material by their
        // ids.
        QCOMPARE(itens[0].value("IDESTOQUE"), tb()->fieldValue("IDESTOQUE"));
        QCOMPARE(itens[0].value("IDMATERIAPRIMA"), Sql::scalar(fb(), "SELECT IDMATERIAPRIMA FROM MATERIAPRIMA"));

        // Cancelling the picker adds nothing.
        script.steps << [](QWidget *w) { static_cast<TTelaSelecionaTabela *>(w)->botaoCancelarClick(); };
        tela.bbIncluirItemClick();
        QCOMPARE(Sql::scalar(fb(), "SELECT COUNT(*) FROM ITEMESTOQUE").toInt(), 1);

        // Deleting the composition row leaves the raw material as it was.
        m_prompt->answers = {Prompt::Yes};
        tela.bbExcluirItemClick();
        QCOMPARE(Sql::scalar(fb(), "SELECT COUNT(*) FROM ITEMESTOQUE").toInt(), 0);
        // Removing the composition row does not give any quantity back to the raw material.
        QCOMPARE(Sql::scalar(fb(), "SELECT QUANTIDADEATUAL FROM MATERIAPRIMA").toDouble(), 50.0);
    }

    // What the item page shows is read without scrolling: the whole category, the
    // raw material's quantity, and a hint on every navigator button.
    void fichaLegivel()
    {
        Sql::exec(fb(), "INSERT INTO CATEGORIA (IDCATEGORIA, CATEGORIA) VALUES (GEN_ID(CATEGORIA_IDCATEGORIA_GEN, 1), "
                        "'Impressão Digital')");
        Sql::exec(fb(), "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, CATEGORIA, TIPO) "
                        "VALUES (GEN_ID(ESTOQUE_IDESTOQUE_GEN, 1), '30', 'Banner', 'Impressão Digital', 'produto')");
        materia("Lona vinílica 440g fosca com ilhós", 50);
        // The cross join yields exactly one row, since each table holds one record, giving that
        // item a composition of 12.5.
        Sql::exec(fb(), "INSERT INTO ITEMESTOQUE (IDITEMESTOQUE, IDESTOQUE, IDMATERIAPRIMA, MATERIAPRIMA, "
                        "QUANTIDADEUTILIZADA) SELECT GEN_ID(ITEMESTOQUE_IDITEMESTOQUE_GEN, 1), e.IDESTOQUE, "
                        "m.IDMATERIAPRIMA, m.MATERIAPRIMA, 12.5 FROM ESTOQUE e, MATERIAPRIMA m");
        m_dm->tbMateriaPrima->open();
        TTelaEstoque tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QVERIFY(tb()->locate("CODIGO", "30"));
        // Lets the combo box catch up with the located record before its text is read.
        QApplication::processEvents();
        QCOMPARE(tela.dcomboCategoria->currentText(), QStringLiteral("Impressão Digital"));
        QLineEdit *categoria = tela.dcomboCategoria->lineEdit();
        QVERIFY(categoria->width() >= categoria->fontMetrics().horizontalAdvance(QStringLiteral("Impressão Digital")));

        QCOMPARE(tela.rdgItensEstoque->model()->rowCount(), 1);
        // The right edge of the quantity column must fit in the viewport, so it is visible without
        // scrolling.
        const int fimQuantidade = tela.rdgItensEstoque->columnViewportPosition(1) + tela.rdgItensEstoque->columnWidth(1);
        QVERIFY2(fimQuantidade <= tela.rdgItensEstoque->viewport()->width(), qPrintable(QString::number(fimQuantidade)));
        const QString quantidade = tela.rdgItensEstoque->model()->index(0, 1).data().toString();
        QVERIFY(tela.rdgItensEstoque->columnWidth(1)
                >= tela.rdgItensEstoque->fontMetrics().horizontalAdvance(quantidade));

        tela.pcEstoque->setCurrentWidget(tela.tsMateriaPrima);
        for (QToolButton *b : tela.navMateria->findChildren<QToolButton *>())
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
        // At least six buttons exist, so the loop above cannot pass just because it found none.
        QVERIFY(tela.navMateria->findChildren<QToolButton *>().size() >= 6);
        tela.hide();
    }

    void composicaoDeItemNovoGravaOItemAntes()
    {
        materia("Papel", 10);
        TTelaEstoque tela;
        tela.bbInserirClick();
        tb()->fieldByName("CODIGO")->setValue("30");
        tb()->fieldByName("DESCRICAOPRODUTO")->setValue("Panfleto");
        // Without a category the item is not stored, and no orphan row is made.
        ModalScript script;
        // Without a category the item cannot be saved: the message appears and no picker opens.
        tela.bbIncluirItemClick();
        QCOMPARE(m_prompt->lastText(), QStringLiteral("Selecione a Categoria do item!"));
        QCOMPARE(script.shown, 0);
        escolherCategoria(tela);
        // Accepts the picker with its defaults.
        script.steps << [](QWidget *w) { static_cast<TTelaSelecionaTabela *>(w)->botaoOkClick(); };
        tela.bbIncluirItemClick();
        QCOMPARE(script.shown, 1);
        // The new item was saved before the composition row was added, and the join shows the row
        // belongs to code 30.
        QCOMPARE(tb()->state(), DataSetState::Browse);
        QCOMPARE(Sql::scalar(fb(), "SELECT COUNT(*) FROM ITEMESTOQUE i JOIN ESTOQUE e ON e.IDESTOQUE = i.IDESTOQUE "
                                   "WHERE e.CODIGO = '30'").toInt(), 1);
    }

    void seletorDeAcabamentoAcumula()
    {
        produto("40", "Cartão");
        TTelaEstoque tela;
        tb()->locate("CODIGO", "40");
        ModalScript script;
        QStringList oferecidos;
        // Records the offered entries and selects the first two.
        script.steps << [&](QWidget *w) {
            auto *picker = qobject_cast<TPickDialog *>(w);
            QVERIFY(picker);
            QCOMPARE(picker->windowTitle(), QStringLiteral("Tipo de acabamento (multi-seleção)"));
            for (int i = 0; i < picker->lbItens->count(); ++i)
                oferecidos << picker->lbItens->item(i)->text();
            picker->lbItens->item(0)->setSelected(true);
            picker->lbItens->item(1)->setSelected(true);
            picker->botaoOk->click();
        };
        tela.rdceAcabamentoButtonClick();
        QCOMPARE(script.shown, 1);
        QVERIFY(oferecidos.size() >= 2);
        // The pick leaves the record in edit and does not post it.
        QCOMPARE(tb()->state(), DataSetState::Edit);
        // The new product's ACABAMENTO is empty, shorter than three characters, so the two picks
        // replace it joined by ", ".
        QCOMPARE(tb()->fieldByName("ACABAMENTO")->asString(), oferecidos[0] + QStringLiteral(", ") + oferecidos[1]);
        tb()->cancel();
    }

    void barraInferiorEFechamento()
    {
        TTelaEstoque tela;
        tela.show();
        tela.pcEstoque->setCurrentWidget(tela.tsMateriaPrima);
        // On the raw-material page the stock buttons and navigator are hidden.
        for (QWidget *w : {static_cast<QWidget *>(tela.bbInserir), static_cast<QWidget *>(tela.bbConfirmar),
                           tela.navEstoque, static_cast<QWidget *>(tela.bbExcluir)})
            QVERIFY(!w->isVisible());
        tela.pcEstoque->setCurrentWidget(tela.tsListagem);
        QVERIFY(tela.bbInserir->isVisible() && tela.navEstoque->isVisible());
        QVERIFY(tela.bbImprimir->isEnabled());

        tela.bbInserirClick();
        // close() returns false while an insert is pending and the window stays open.
        QVERIFY(!tela.close());
        QCOMPARE(m_prompt->lastText(), QStringLiteral("Confirme ou cancele as alterações!"));
        QVERIFY(tela.isVisible());
        tb()->cancel();
        QVERIFY(tela.close());
        // Closing the window also closes tbMateriaPrima.
        QVERIFY(!m_dm->tbMateriaPrima->active());
    }

    // Tab goes as the eye reads the window; what is typed after a Tab lands in the
    // field that follows on screen.
    void tabulacao_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QStringList>("seguintes");
        QTest::addColumn<QString>("digitado");   // typed after one real Tab; empty: nothing typed
        QTest::newRow("busca, depois o item") << 0 << "campoLocalizarCodigo"
            << QStringList{"botaoLocalizarCodigo", "campoLocalizarDescricao", "botaoLocalizarDescricao", "sbConfig", "qt_tabwidget_tabbar", "dbeCodigo"} << "";
        QTest::newRow("código ao nome") << 0 << "dbeCodigo"
            << QStringList{"dbeDescricao", "QRadioButton", "QRadioButton", "dcomboCategoria",
                           "bbEditCategoria", "dcampoFornecedor", "rdceValorVenda"} << "Cartao";
        QTest::newRow("valores em linha") << 0 << "rdceValorCusto"
            << QStringList{"rdceVendaPrazo", "rdceVendaAtacado", "dbcbTipoUnidade", "dbeQuantEstoque"} << "12";
        QTest::newRow("formato e acabamento com seus botões") << 0 << "dcomboCores"
            << QStringList{"rdceFormato", "botaoFormato", "rdceAcabamento", "botaoAcabamento", "edcbFrente"}
            << "";
        QTest::newRow("composição ao lado, depois a barra") << 0 << "EvDBCheckBox1"
            << QStringList{"dmemoDescricao", "rdgItensEstoque", "bbIncluirItem", "bbExcluirItem", "botaoFechar",
                           "bbConfirmar"}
            << "";
        QTest::newRow("matéria-prima") << 2 << "dbeMateriaPrima"
            << QStringList{"dbeQtdAtual", "dbeQtdTotal", "dbeQtdMinima", "bbNovaMateria", "nbPost"} << "7";
    }
    void tabulacao()
    {
        QFETCH(int, pagina);
        QFETCH(QString, de);
        QFETCH(QStringList, seguintes);
        QFETCH(QString, digitado);
        m_dm->tbMateriaPrima->open();
        TTelaEstoque tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.pcEstoque->setCurrentIndex(pagina);
        // Page 0 starts a new stock item and page 2 a new raw material, so their fields accept
        // input.
        if (pagina == 0)
            tela.bbInserirClick();
        else
            tela.bbNovaMateriaClick();
        tela.bbEditCategoria->setEnabled(true);   // as when the main window offers categories
        auto *inicio = tela.findChild<QWidget *>(de);
        QVERIFY(inicio);
        Telas::ConferirTab(inicio, seguintes, digitado);
        // Both data sets are cancelled so no pending insert carries into the next row.
        tb()->cancel();
        m_dm->tbMateriaPrima->cancel();
    }
};

QTEST_MAIN(TestEstoque)
#include "tst_estoque.moc"

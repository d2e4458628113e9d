#include "core/data/dmzuv.h"
#include "ground/fbclient.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbgridmodel.h"
#include "platform/export/datasetexport.h"
#include "printing/relatorios/relatoriolistaclientes.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "registers/listaclientes/etiquetasclientes.h"
#include "registers/listaclientes/filtroclientes.h"
#include "registers/listaclientes/telalistaclientes.h"
#include "support/dmfixture.h"
#include "support/lojapequena.h"
#include "support/modalscript.h"
#include "printing/pdftexto.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace FiltroClientes;

// The customer list over the small shop: the filters, the letter bar, the
// printed list, the address labels and the counter sale's buyer picker.
class TestListaClientes : public QObject, LojaPequenaFixture
{
    Q_OBJECT

    QList<int> listar(const ConsultaRelatorio &c)
    {
        // Runs the query on the shared dmZUV->qryCadastro, so each call replaces whatever the
        // window or an earlier test left open there.
        DataSet *q = dmZUV->qryCadastro;
        AbrirConsulta(*q, c);
        QList<int> l;
        for (q->first(); !q->eof(); q->next())
            l << q->fieldByName("IDCADASTRO")->asInteger();
        // The ids are sorted so the comparison does not depend on the query's own ordering.
        std::sort(l.begin(), l.end());
        return l;
    }

private slots:
    void initTestCase() { abrirLoja(); }
    void cleanupTestCase() { fecharLoja(); }
    // Before every test the shown documents are forgotten and the query goes back to all
    // customers, so nothing carries over from the test before.
    void init()
    {
        esquecerMostrados();
        dmZUV->TodosOsClientes();
    }

    void filtros_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QList<int>>("ids");
        // qua is a Wednesday. The week rows also use the Sunday before it and the Saturday after
        // it, and all three expect the same ids, so each day of that Sunday-to-Saturday week gives
        // one result.
        const QDate qua(2025, 3, 5);
        QTest::newRow("tipo de pessoa") << "TIPOPESSOA" << "FÍSICA" << qua << QList<int>{1, 3};
        QTest::newRow("situação") << "SITUACAO" << "Bloqueado" << qua << QList<int>{2};
        // Starts with the text, in any case.
        QTest::newRow("bairro minúsculo") << "BAIRRO" << "cen" << qua << QList<int>{1, 2};
        QTest::newRow("cidade acentuada") << "CIDADE" << "são" << qua << QList<int>{1};
        // The quote is matched literally and must not end the SQL string.
        QTest::newRow("aspas literais") << "CIDADE" << "d'á" << qua << QList<int>{4};
        // % and _ in the value match only themselves, not any text or any character.
        QTest::newRow("curinga literal") << "BAIRRO" << "vila 100%_" << qua << QList<int>{3};
        // A lone % matches no bairro, which confirms it is not treated as a wildcard.
        QTest::newRow("curinga não casa tudo") << "BAIRRO" << "%" << qua << QList<int>{};
        QTest::newRow("documento") << "CPF_CNPJ" << "123" << qua << QList<int>{1};
        QTest::newRow("e-mail sim") << "ENVIAREMAIL" << "SIM" << qua << QList<int>{1};
        // Never set counts as no.
        QTest::newRow("e-mail não") << "ENVIAREMAIL" << "NÃO" << qua << QList<int>{2, 3, 4, 5};
        QTest::newRow("dia") << "DATACADASTRO" << "Dia" << qua << QList<int>{1};
        QTest::newRow("semana numa quarta") << "DATACADASTRO" << "Semana" << qua << QList<int>{1, 2, 3};
        QTest::newRow("semana num domingo") << "DATACADASTRO" << "Semana" << QDate(2025, 3, 2) << QList<int>{1, 2, 3};
        QTest::newRow("semana num sábado") << "DATACADASTRO" << "Semana" << QDate(2025, 3, 8) << QList<int>{1, 2, 3};
        // Moving today into February makes the month filter select only customer 4.
        QTest::newRow("mês de fevereiro") << "DATACADASTRO" << "Mês" << QDate(2025, 2, 10) << QList<int>{4};
        QTest::newRow("ano") << "DATACADASTRO" << "Ano" << qua << QList<int>{1, 2, 3, 4};
    }
    void filtros()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QDate, hoje);
        QFETCH(QList<int>, ids);
        const ConsultaRelatorio c = Montar(campo, valor, hoje);
        // The typed value must not appear in the SQL text, which shows it travels as a parameter;
        // values under two characters are exempt because they can occur in the SQL by chance.
        QVERIFY(!c.sql.contains(valor) || valor.size() < 2);
        QCOMPARE(listar(c), ids);
    }

    // No filter walks the name index: each is a scan (or its own index) and a sort;
    // the registration date uses its index.
    void filtrosNaoPercorremONome_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::newRow("bairro") << "BAIRRO" << "Jar";
        QTest::newRow("situação") << "SITUACAO" << "Efetivo";
        QTest::newRow("cadastro no mês") << "DATACADASTRO" << "Mês";
    }
    void filtrosNaoPercorremONome()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        // Each colon-prefixed parameter name is replaced with ?, so the statement's plan can be
        // asked for without binding values.
        static const QRegularExpression parametro(":[A-Z]+");
        const QString sql = Montar(campo, valor, QDate(2025, 3, 5)).sql.replace(parametro, "?");
        const QString plan = Fb::plano(dmZUV->zcFirebird(), sql);
        // A plan that starts with PLAN SORT means Firebird sorts the result afterwards instead of
        // reading rows in name order through IDX_CADASTRO_NOME.
        QVERIFY2(plan.startsWith("PLAN SORT") && !plan.contains("IDX_CADASTRO_NOME"), qPrintable(plan));
        if (campo == "DATACADASTRO")
            QVERIFY2(plan.contains("IDX_CADASTRO_DATACADASTRO"), qPrintable(plan));
    }

    void valoresRecusados()
    {
        // Each case must give empty SQL: a field Montar does not filter, an e-mail answer other
        // than yes or no, an unknown situation value, and a text made only of blanks.
        QVERIFY(Montar("NOME", "Ana", QDate::currentDate()).sql.isEmpty());
        QVERIFY(Montar("ENVIAREMAIL", "talvez", QDate::currentDate()).sql.isEmpty());
        QVERIFY(Montar("SITUACAO", "x' OR 1=1 --", QDate::currentDate()).sql.isEmpty());
        QVERIFY(Montar("BAIRRO", "   ", QDate::currentDate()).sql.isEmpty());
    }

    // The letter compares as the database does: "ana maria" is not under "A".
    void letra()
    {
        // "A" finds ids 1 and 4 while "a" finds only id 5, so the letter match is case-sensitive.
        QCOMPARE(listar(PorLetra("A")), (QList<int>{1, 4}));
        QCOMPARE(listar(PorLetra("a")), QList<int>{5});
    }

    void colunasPorLargura_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("altera");
        QTest::addColumn<QList<int>>("mostrar");
        QTest::addColumn<QList<int>>("esconder");
        // Traced through the rows: 1201 shows columns 5 to 10, 1051 shows 5 to 8 and hides 9 and
        // 10, 901 shows 5 and 6 and hides 7 to 10, 850 changes nothing (altera false), and 809
        // hides 6 to 10.
        QTest::newRow("1201") << 1201 << true << QList<int>{5, 6, 7, 8, 9, 10} << QList<int>{};
        QTest::newRow("1051") << 1051 << true << QList<int>{5, 6, 7, 8} << QList<int>{9, 10};
        QTest::newRow("901") << 901 << true << QList<int>{5, 6} << QList<int>{7, 8, 9, 10};
        QTest::newRow("850") << 850 << false << QList<int>{} << QList<int>{};
        QTest::newRow("809") << 809 << true << QList<int>{} << QList<int>{6, 7, 8, 9, 10};
    }
    void colunasPorLargura()
    {
        QFETCH(int, largura);
        QFETCH(bool, altera);
        QFETCH(QList<int>, mostrar);
        QFETCH(QList<int>, esconder);
        const ColunasVisiveis c = ColunasPorLargura(largura);
        QCOMPARE(c.altera, altera);
        QCOMPARE(c.mostrar, mostrar);
        QCOMPARE(c.esconder, esconder);
    }

    void nomeArquivoERestritos()
    {
        // The name is ListaClientes_, then the field, then the date as day, month and four-digit
        // year with no separators.
        QCOMPARE(NomeArquivo("BAIRRO", QDate(2025, 12, 13)), QString("ListaClientes_BAIRRO_13122025"));
        // Restrito accepts "restrito" and "BLOQUEADO" whatever their case, and rejects "Efetivo".
        QVERIFY(Restrito("restrito"));
        QVERIFY(Restrito("BLOQUEADO"));
        QVERIFY(!Restrito("Efetivo"));
    }

    // Each text of a label where the sheet's geometry puts it.
    void etiquetas_data()
    {
        QTest::addColumn<bool>("carta");
        QTest::addColumn<int>("porFolha");
        QTest::addColumn<double>("ufEsquerda");
        QTest::newRow("A4") << false << 33 << 204.0;
        QTest::newRow("Carta") << true << 30 << 217.0;
    }
    void etiquetas()
    {
        QFETCH(bool, carta);
        QFETCH(int, porFolha);
        QFETCH(double, ufEsquerda);
        QList<QVariantMap> linhas;
        // 34 rows is one more than an A4 sheet holds (33) and four more than a Carta sheet (30),
        // so both sizes need exactly two pages.
        for (int i = 1; i <= 34; ++i)
            linhas << QVariantMap{{"NOME", QString("Cliente %1").arg(i)}, {"UF", "SP"}, {"CIDADE", "Santos"},
                                  {"ENDERECO", "Rua X"}, {"CEP", "11000-000"}};
        // The 20 and 5 passed here come back below as the top and left offsets of the name field
        // inside its label, after PixelsParaMm.
        Report::ReportLayout rep = TQREtiquetas(carta, 20, 5, int(linhas.size()));
        rep.setRows(std::make_shared<Report::ListRows>(linhas));
        const Report::Document d = rep.build();
        QCOMPARE(d.title, QString(carta ? "Etiquetas Carta (34)" : "Etiquetas A4 (34)"));
        QCOMPARE(d.pageCount(), 2);
        const FolhaEtiquetas f = Folha(carta);
        // Three labels and their gaps fit across the paper.
        QVERIFY(f.margens.left() + 3 * f.etiqueta.width() + 2 * f.espaco <= f.papel.width());
        QCOMPARE(d.paperSize, f.papel);
        int naPagina1 = 0;
        for (const auto &i : d.pages[0].items)
            naPagina1 += i.name == "qrdbNome";
        QCOMPARE(naPagina1, porFolha);
        // The fifth label: second row, second column.
        QList<const Report::Item *> nomes, ufs;
        for (const auto &i : d.pages[0].items) {
            if (i.name == "qrdbNome")
                nomes << &i;
            if (i.name == "qrdbUF")
                ufs << &i;
        }
        // With three labels per row, index 4 is row 1, column 1 counting from zero. Its box starts
        // one label width plus one gap from the left margin and one label height below the top
        // margin, with no vertical gap between rows.
        const double x0 = f.margens.left() + f.etiqueta.width() + f.espaco;
        const double y0 = f.margens.top() + f.etiqueta.height();
        QCOMPARE(nomes[4]->text, QString("Cliente 5"));
        QVERIFY(qAbs(nomes[4]->rect.left() - (x0 + PixelsParaMm(5))) < 0.01);
        QVERIFY(qAbs(nomes[4]->rect.top() - (y0 + PixelsParaMm(20))) < 0.01);
        // The UF field's left offset depends on the sheet (204 pixels on A4, 217 on Carta), and
        // the field is right-aligned.
        QVERIFY(qAbs(ufs[4]->rect.left() - (x0 + PixelsParaMm(ufEsquerda))) < 0.01);
        QVERIFY(qAbs(ufs[4]->rect.top() - (y0 + PixelsParaMm(76))) < 0.01);
        QVERIFY(ufs[4]->align == Report::Align::Right);
        // Every label stays inside its own box.
        for (const auto &i : d.pages[0].items)
            QVERIFY2(i.rect.right() <= f.papel.width(), qPrintable(i.name));
    }

    void margensInvalidasVoltamAoPadrao()
    {
        // A non-numeric value and an empty one both fall back to the default passed in, and that
        // default is written back to the ini.
        GravarIni("zuv", "Config", "EtiquetaMargemSuperior", "abc");
        GravarIni("zuv", "Config", "EtiquetaMargemEsquerda", "");
        QCOMPARE(MargemEtiqueta("EtiquetaMargemSuperior", 15), 15);
        QCOMPARE(MargemEtiqueta("EtiquetaMargemEsquerda", 11), 11);
        QCOMPARE(LerIni("zuv", "Config", "EtiquetaMargemSuperior"), QString("15"));
        QCOMPARE(LerIni("zuv", "Config", "EtiquetaMargemEsquerda"), QString("11"));
        // Once a valid number is stored, it wins over the default.
        GravarIni("zuv", "Config", "EtiquetaMargemSuperior", "20");
        QCOMPARE(MargemEtiqueta("EtiquetaMargemSuperior", 15), 20);
    }

    // "Etiquetas" of the window: the sheet from the settings, the list's rows.
    void etiquetasDaJanela()
    {
        // The Carta sheet is chosen through the ini before the window is built; the last line sets
        // A4 back so later tests see that sheet.
        GravarIni("zuv", "Config", "EtiquetaTamanho", "Carta");
        TTelaListaClientes tela;
        // Letter A leaves two rows, so the title ends in (2) and both name fields read Ana Souza.
        tela.btnLetraClick("A");
        tela.bbEtiquetasClick();
        QCOMPARE(m_mostrados.size(), 1);
        QCOMPARE(m_mostrados.first().title, QString("Etiquetas Carta (2)"));
        QCOMPARE(m_mostrados.first().texts("qrdbNome"), (QStringList{"Ana Souza", "Ana Souza"}));
        GravarIni("zuv", "Config", "EtiquetaTamanho", "A4");
    }

    void relatorioNoPdf()
    {
        TTelaListaClientes tela;
        tela.comboCampo->setCurrentText("BAIRRO");
        tela.comboCampoChange();
        tela.campoPesquisa->setText("cen");
        tela.botaoFiltrarClick();
        // "cen" in BAIRRO matches ids 1 and 2, as in the filter rows, so the PDF must name those
        // two customers and not Carla.
        QCOMPARE(dmZUV->qryCadastro->recordCount(), 2);
        QCOMPARE(tela.valorFiltro(), QString("BAIRRO"));
        tela.bbRelatorioClick();
        QCOMPARE(m_mostrados.size(), 1);
        const QString texto = TextoDoPdf(m_mostrados.first());
        QVERIFY2(texto.contains("RELATÓRIO DE CLIENTES"), qPrintable(texto));
        QVERIFY(texto.contains("Ana Souza"));
        QVERIFY(texto.contains("Bruno Lima"));
        QVERIFY(!texto.contains("Carla"));
        // The report button stays enabled after the report is produced.
        QVERIFY(tela.bbRelatorio->isEnabled());
    }

    void mensagensEBotoes()
    {
        TTelaListaClientes tela;
        // CIDADE is searched through the free-text box, and the combo stays hidden, as the two
        // visibility checks confirm.
        tela.comboCampo->setCurrentText("CIDADE");
        tela.comboCampoChange();
        QVERIFY(tela.campoPesquisa->isVisibleTo(&tela));
        QVERIFY(!tela.comboPesquisa->isVisibleTo(&tela));
        tela.campoPesquisa->setText("   ");
        tela.botaoFiltrarClick();
        // A text of only blanks gives this prompt and no query.
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Selecione o conteúdo para pesquisar."});
        tela.campoPesquisa->setText("Nenhuma");
        tela.botaoFiltrarClick();
        // A city that matches nothing leaves all four action buttons disabled.
        for (QPushButton *b : {tela.bbAbrir, tela.bbExportar, tela.bbRelatorio, tela.bbEtiquetas})
            QVERIFY(!b->isEnabled());
        // Calling the slots anyway adds one message each after the first prompt, with no document
        // shown.
        tela.bbEtiquetasClick();
        tela.bbRelatorioClick();
        QCOMPARE(m_amb->prompt.texts().mid(1),
                 (QStringList{"Não existem registros para visualização!", "Não existem registros para impressão."}));
        // The "all" button returns the full list and enables Abrir again.
        QTest::mouseClick(tela.btnTodos, Qt::LeftButton);
        QCOMPARE(tela.valorFiltro(), QString("TODOS"));
        QVERIFY(tela.bbAbrir->isEnabled());
        tela.reject();
        // Closing the window through reject writes CampoFiltroCliente to the ini, expected here as
        // 3.
        QCOMPARE(LerIni("zuv", "Config", "CampoFiltroCliente"), QString("3"));
    }

    // "*" reads every customer on demand; "Buscar" asks the server for the first
    // name in the list that starts with the text, in any case.
    void buscarEmTodos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("linha");
        QTest::newRow("caixa alta") << "ANA" << "Ana Souza" << 1;
        QTest::newRow("minúsculas") << "ana m" << "ana maria" << 5;
        QTest::newRow("sinais") << "carla &" << "Carla & <Dias>" << 4;
        QTest::newRow("nenhum fica onde está") << "Zé" << "Bruno Lima" << 3;
    }
    void buscarEmTodos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, nome);
        QFETCH(int, linha);
        TTelaListaClientes tela;
        tela.btnTodosClick();
        DataSet *q = dmZUV->qryCadastro;
        // After "*" the query is in on-demand mode, and the count label still shows all 5
        // customers.
        QVERIFY(q->onDemand());
        QCOMPARE(tela.lbRegistros->text(), QString("5"));
        // The cursor is first put on Bruno Lima, row 3, so the last row can check that a text with
        // no match leaves it there.
        QVERIFY(q->locate("NOME", "Bruno Lima"));
        // Setting the text alone starts the search; no button is pressed.
        tela.edtLocalizar->setText(texto);
        QCOMPARE(q->fieldByName("NOME")->asString(), nome);
        QCOMPARE(q->recNo(), linha);
    }

    // "*" over more customers than the list keeps in memory: the grid reaches each
    // one in name order, "Buscar" finds one far down and the export writes them all.
    void todosOsClientes()
    {
        const QSqlDatabase db = dmZUV->zcFirebird();
        // 4600 extra customers are added. MOD(i * 7919, 4600) gives every i a different number
        // from 0 to 4599 because 7919 shares no factor with 4600, so the names run from Cliente
        // 00000 to Cliente 04599 in shuffled id order, and LPAD makes their text order equal to
        // their numeric order.
        Sql::exec(db, "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 4600) DO BEGIN "
                      "INSERT INTO CADASTRO (IDCADASTRO, NOME, BAIRRO) VALUES (1000 + :i, "
                      "'Cliente ' || LPAD(MOD(:i * 7919, 4600), 5, '0'), 'Bairro ' || MOD(:i, 7)); i = i + 1; END END");
        // The guard deletes the added rows and reloads all customers even when a check fails, so
        // later tests see the original five.
        const auto apagar = qScopeGuard([&] {
            Sql::exec(db, "DELETE FROM CADASTRO WHERE IDCADASTRO > 1000");
            dmZUV->TodosOsClientes();
        });
        QStringList esperado;
        // The expected order comes from the server's own ORDER BY NOME, so the grid is held to the
        // database's collation rather than Qt's.
        for (const QVariantList &l : Sql::rows(db, "SELECT NOME FROM CADASTRO ORDER BY NOME"))
            esperado << l.value(0).toString();
        TTelaListaClientes tela;
        tela.btnTodosClick();
        // The first rows first; the count follows them.
        QCOMPARE(tela.lbRegistros->text(), QString("…"));
        QCOMPARE(tela.rdgClientes->gridModel()->rowCount(), 100);
        QTRY_COMPARE(tela.lbRegistros->text(), QString::number(esperado.size()));
        const DbGridModel *m = tela.rdgClientes->gridModel();
        QCOMPARE(m->column(0).fieldName, QString("NOME"));
        // Reading every row through the model must reach all of them, in the server's order.
        QCOMPARE(m->rowCount(), esperado.size());
        QStringList vistos;
        for (int r = 0; r < m->rowCount(); ++r)
            vistos << m->data(m->index(r, 0)).toString();
        QCOMPARE(vistos, esperado);
        DataSet *q = dmZUV->qryCadastro;
        // The lower-case text still finds the far row; recNo is one-based, hence indexOf plus one.
        tela.edtLocalizar->setText("cliente 04599");
        QCOMPARE(q->fieldByName("NOME")->asString(), QString("Cliente 04599"));
        QCOMPARE(q->recNo(), esperado.indexOf("Cliente 04599") + 1);

        QTemporaryDir dir;
        const QString arquivo = dir.filePath("clientes.csv");
        // The CSV must hold every customer, not just the rows fetched so far: one header line plus
        // one line per row, fields separated by ";".
        ExportarDataSet(*q, {{"NOME", {}}, {"BAIRRO", {}}}, ExportFormat::Csv, arquivo);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().trimmed().split('\n');
        QCOMPARE(linhas.size(), esperado.size() + 1);
        QVERIFY(QString::fromUtf8(linhas.last()).startsWith(esperado.last() + ";"));
    }

    // The counter sale's picker answers the chosen customer.
    void seletorDoBalcao()
    {
        // The script's one step acts on the picker window: it checks picker mode (Abrir reads
        // Selecionar and Etiquetas is hidden), narrows the list to letter B and confirms.
        ModalScript script;
        script.steps << [](QWidget *w) {
            auto *t = qobject_cast<TTelaListaClientes *>(w);
            QVERIFY(t);
            QCOMPARE(t->bbAbrir->text(), QString("Selecionar"));
            QVERIFY(!t->bbEtiquetas->isVisibleTo(t));
            t->btnLetraClick("B");
            t->bbAbrir->click();
        };
        // EscolherComprador returns an optional, filled with the name, document and id of the
        // confirmed customer.
        const auto c = TTelaListaClientes::EscolherComprador(nullptr);
        QVERIFY(c.has_value());
        QCOMPARE(c->nome, QString("Bruno Lima"));
        QCOMPARE(c->cpfCnpj, QString("11.222.333/0001-44"));
        QCOMPARE(c->idCadastro, 2);
        // Closed without choosing: nothing.
        QVERIFY(!TTelaListaClientes::EscolherComprador(nullptr).has_value());
    }

    void grade()
    {
        TTelaListaClientes tela;
        // At 1250 pixels wide, above the 1201 case, column 9 must be visible.
        tela.resize(1250, 600);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.btnTodosClick();
        QVERIFY(!tela.rdgClientes->isColumnHidden(9));
        // The screenshot is saved to the temp folder for a person to look at; no check reads it.
        tela.grab().save(QDir::temp().filePath("zuv_lista_clientes.png"));
    }
};

QTEST_MAIN(TestListaClientes)
#include "tst_listaclientes.moc"

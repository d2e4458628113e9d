// Where Tab goes and which captions a language file reaches, in the bank,
// company, supplier, contract, category, address and customer-list windows.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "registers/cliente/painelclientes.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "registers/banco/telabanco.h"
#include "registers/categoria/telacategoria.h"
#include "registers/contrato/telacontrato.h"
#include "registers/empresa/telaempresa.h"
#include "registers/endereco/telaendereco.h"
#include "registers/fornecedor/telafornecedor.h"
#include "registers/listaclientes/telalistaclientes.h"
#include "support/dmfixture.h"
#include "support/telas.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <memory>

// One Ambiente and one customer record serve every test; each test opens its own window, and any
// edits that window starts are cancelled afterwards.
class TestTabulacaoLegendas : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;

    TdmZUV &dm() { return m_amb->dm; }
    // Cancels every data set still in insert or edit. It runs before each test and from the tests'
    // scope guards, since abrir starts insertions and edits.
    void cancelarEdicoes()
    {
        for (DataSet *ds : dm().dataSets())
            if (ds->isEditing())
                ds->cancel();
    }

    // The window as its user meets it, shown: a new record being typed where
    // the window starts one ("... alterando": the company under change; "... por
    // bairro": the list filtering by a typed district).
    std::unique_ptr<QDialog> abrir(const QString &janela)
    {
        // The window class is chosen from the name or its prefix; an unknown name returns a null
        // pointer, which the callers check with QVERIFY.
        std::unique_ptr<QDialog> tela;
        if (janela == "banco")
            tela = std::make_unique<TTelaBanco>();
        else if (janela.startsWith("empresa"))
            tela = std::make_unique<TTelaEmpresa>();
        else if (janela == "fornecedor")
            tela = std::make_unique<TTelaFornecedor>();
        else if (janela == "contrato")
            tela = std::make_unique<TTelaContrato>();
        else if (janela == "categoria")
            tela = std::make_unique<TTelaCategoria>();
        else if (janela == "endereco")
            tela = std::make_unique<TTelaEndereco>();
        else if (janela.startsWith("lista")) {
            // The setting is written before the list window is built so the window starts on that
            // field.
            GravarIni("zuv", "Config", "CampoFiltroCliente", "0");   // the person type, chosen from a list
            tela = std::make_unique<TTelaListaClientes>();
        }
        if (auto *t = qobject_cast<TTelaEndereco *>(tela.get())) {
            // Bound as a caller binds it, to the customer's own address.
            t->dsCadastro->setDataSet(dm().tbCadastro);
            // The name and phone edits are left unbound, and the address edits are bound to
            // columns of tbCadastro.
            for (DbEdit *e : {t->dbeNome, t->dbeTelefone, t->dbeCompTelefone, t->dbeCelular})
                e->setFieldName(QString());
            t->dbeCEP->setFieldName("CEP");
            t->dbeEndereco->setFieldName("ENDERECO");
            t->dbeNumeroEnd->setFieldName("ENDNUMERO");
            t->dbeBairro->setFieldName("BAIRRO");
            t->dbeCidade->setFieldName("CIDADE");
            t->dbeUF->setFieldName("UF");
        }
        // An unknown name returns here without showing anything.
        if (!tela)
            return tela;
        // The window is shown and active before any insertion starts, so focus behaves as it does
        // for a user.
        mostrar(*tela);
        if (auto *t = qobject_cast<TTelaBanco *>(tela.get()))
            t->bbInserirClick();
        if (auto *t = qobject_cast<TTelaFornecedor *>(tela.get()))
            t->bbInserirClick();
        if (auto *t = qobject_cast<TTelaContrato *>(tela.get()))
            t->bbInsereConClick();
        if (auto *t = qobject_cast<TTelaEmpresa *>(tela.get()); t && janela.endsWith("alterando"))
            t->botaoAlterarClick();
        if (auto *t = qobject_cast<TTelaListaClientes *>(tela.get()); t && janela.endsWith("por bairro")) {
            // After selecting BAIRRO, the change handler is called explicitly so the list switches
            // to filtering by district.
            t->comboCampo->setCurrentIndex(t->comboCampo->findText("BAIRRO"));
            t->comboCampoChange();
        }
        return tela;
    }
    // A failing QVERIFY here only returns from this helper; the failure is recorded, but the
    // caller carries on.
    static void mostrar(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        dmZUV = &m_amb->dm;
        // Customer 1 has an address and a district; its record is opened once for the whole suite.
        Sql::exec(m_amb->db, "INSERT INTO CADASTRO (IDCADASTRO, NOME, ENDERECO, BAIRRO) VALUES (1, 'ANA', 'Rua A', 'Centro')");
        PainelClientes::AbrirCadastroCliente(1);
    }
    void cleanupTestCase()
    {
        // Open edits are cancelled before the environment that owns the data sets is destroyed.
        cancelarEdicoes();
        dmZUV = nullptr;
        m_amb.reset();
    }
    void init()
    {
        cancelarEdicoes();
        m_amb->prompt.shown.clear();
        m_amb->prompt.answers.clear();
    }

    // From the window itself (empty start) the first names are the first stops.
    // With a typed text, Tab from the start and the text lands in the next one.
    void tabSegueATela_data()
    {
        // The start widget is named by its object name, and an empty name means the window itself.
        // Chain entries are object names, or class names such as QRadioButton where a widget has
        // no name of its own.
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QStringList>("cadeia");
        QTest::addColumn<QString>("digitado");

        QTest::newRow("banco: começa pelo banco")
            << "banco" << "" << QStringList{"dcomboBanco", "dbeDigitoBanco", "dbeNomeBanco", "dbeNumeroAgencia"} << "";
        QTest::newRow("banco: titular, documento")
            << "banco" << "dbeTitular" << QStringList{"dbeCPFCNPJ", "QRadioButton", "QRadioButton", "QRadioButton",
                                                       "ddataSaldo", "dbeSaldo", "memoObservacoes", "dbeCarteira"}
            << "123";
        QTest::newRow("banco: observações ao boleto")
            << "banco" << "memoObservacoes" << QStringList{"dbeCarteira", "dbeInstrucao1", "dbeInstrucao2", "dbeNomeArquivo"}
            << "7";
        QTest::newRow("empresa: começa pelo nome fantasia")
            << "empresa" << "" << QStringList{"dbeNomeFantasia", "dbeNomeEmpresa", "dbeCNPJ"} << "";
        QTest::newRow("empresa: nome fantasia, razão social")
            << "empresa alterando" << "dbeNomeFantasia" << QStringList{"dbeNomeEmpresa", "dbeCNPJ"} << "ABC";
        QTest::newRow("empresa: ramo de atividade aos telefones")
            << "empresa alterando" << "dcbxAtividade" << QStringList{"dbeTelefone", "dbeOutrosTelefones"} << "3333";
        QTest::newRow("empresa: CEP e sua busca")
            << "empresa" << "dbeSite" << QStringList{"dbeCEP", "bbCEPOnLine", "dbeEndereco", "dbeNumeroEnd", "dbeBairro"}
            << "";
        QTest::newRow("empresa: UF ao logotipo e botões")
            << "empresa" << "dcbxUF"
            << QStringList{"LogotipoEmpresa", "botaoNovaImagem", "botaoExcluirImagem", "botaoAlterar", "bbFechar"} << "";
        QTest::newRow("fornecedor: começa pelo nome")
            << "fornecedor" << "" << QStringList{"dbeNomeFantasia", "dbeRazaoSocial", "dbeContato"} << "";
        QTest::newRow("fornecedor: nome, razão social")
            << "fornecedor" << "dbeNomeFantasia" << QStringList{"dbeRazaoSocial"} << "XYZ";
        QTest::newRow("fornecedor: e-mail ao CEP")
            << "fornecedor" << "dbeEmail" << QStringList{"dbeCEP", "bbCEPOnLine", "dbeEndereco"} << "";
        QTest::newRow("fornecedor: observações aos botões, abas no fim")
            << "fornecedor" << "dbmObservacao"
            << QStringList{"bbConfirmar", "bbCancelar", "botaoFechar", "qt_tabwidget_tabbar", "dbeNomeFantasia"} << "";
        QTest::newRow("contrato: começa pelo título")
            << "contrato" << "" << QStringList{"dbeTitulo", "rdcbObjeto", "dbmTextoInicial", "rdcbTextoFinal"} << "";
        QTest::newRow("contrato: título, objetivo")
            << "contrato" << "dbeTitulo" << QStringList{"rdcbObjeto"} << "abc";
        QTest::newRow("contrato: Tab deixa o texto inicial")
            << "contrato" << "dbmTextoInicial" << QStringList{"rdcbTextoFinal", "bbConfirmaCon", "bbCancelaCon"} << "fim";
        QTest::newRow("contrato: das cláusulas à impressão")
            << "contrato" << "dbmTextoClausula"
            << QStringList{"bbInsereCla", "rbImpContratante", "rbImpNome", "cbTestemunha", "seFonte", "bbFechar"} << "";
        QTest::newRow("categoria: começa pela grade")
            << "categoria" << "" << QStringList{"dgradeRegistros", "bbInserir", "botaoFechar"} << "";
        QTest::newRow("endereço: nome, seu botão, telefones")
            << "endereco" << ""
            << QStringList{"dbeNome", "botaoSelecionar", "dbeTelefone", "dbeCompTelefone", "dbeCelular", "dbeCEP"} << "";
        QTest::newRow("endereço: rua, número")
            << "endereco" << "dbeEndereco"
            << QStringList{"dbeNumeroEnd", "dbeBairro", "dbeCidade", "dbeUF", "dbePontoReferencia", "botaoOk"} << "12";
        QTest::newRow("lista: começa pelo campo")
            << "lista" << "" << QStringList{"comboCampo", "comboPesquisa", "botaoFiltrar", "edtLocalizar", "btn_A"} << "";
        QTest::newRow("lista: campo ao conteúdo")
            << "lista por bairro" << "comboCampo" << QStringList{"campoPesquisa", "botaoFiltrar"} << "cen";
        QTest::newRow("lista: letras à grade")
            << "lista" << "btn_Z" << QStringList{"btnTodos", "rdgClientes", "navPrimeiro", "navAnterior"} << "";
    }
    // The scope guard cancels edits even when a QVERIFY returns from the test early.
    void tabSegueATela()
    {
        QFETCH(QString, janela);
        QFETCH(QString, de);
        QFETCH(QStringList, cadeia);
        QFETCH(QString, digitado);
        const auto limpar = qScopeGuard([this] { cancelarEdicoes(); });
        std::unique_ptr<QDialog> tela = abrir(janela);
        QVERIFY(tela);
        // findChild looks the start widget up by object name; its name is printed if it is not
        // found.
        QWidget *inicio = de.isEmpty() ? tela.get() : tela->findChild<QWidget *>(de);
        QVERIFY2(inicio, qPrintable(de));
        // ConferirTab presses Tab from the start widget and compares each stop against the chain;
        // any typed text is entered at the start first.
        Telas::ConferirTab(inicio, cadeia, digitado);
    }

    void legendasAlcancaveis_data()
    {
        QTest::addColumn<QString>("janela");
        // Each row is named after the window key passed to abrir.
        for (const char *j : {"banco", "empresa", "fornecedor", "contrato", "categoria", "endereco", "lista"})
            QTest::newRow(j) << QString(j);
    }
    void legendasAlcancaveis()
    {
        QFETCH(QString, janela);
        const auto limpar = qScopeGuard([this] { cancelarEdicoes(); });
        std::unique_ptr<QDialog> tela = abrir(janela);
        QVERIFY(tela);
        // The test expects no unreachable captions; any found are joined with " | " in the failure
        // message.
        const QStringList soltas = Telas::LegendasInalcancaveis(tela.get());
        QVERIFY2(soltas.isEmpty(), qPrintable(soltas.join(" | ")));
    }

    // The list's own labels take an English file as the other windows do.
    void listaTraduzida()
    {
        // The guard drops the loaded language file and deletes the test file, even if a check
        // fails.
        const QString arquivo = m_amb->t.folder() + "eng.ini";
        const auto limpar = qScopeGuard([&] {
            ArquivoIdioma.reset();
            QFile::remove(arquivo);
        });
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Three keys under the list window's section give English captions to the field label, the
        // search label and the record count.
        f.write("[TelaListaClientes]\nTelaListaClientes.lbCampo.Caption=Field\n"
                "TelaListaClientes.edtLocalizar.EditLabel.Caption=Find\n"
                "TelaListaClientes.lbTextoRegistros.Caption=records:\n");
        f.close();
        // The file is opened by its name alone.
        ArquivoIdioma = AbrirArquivoIdioma("eng.ini");
        QVERIFY(ArquivoIdioma);
        TTelaListaClientes tela;
        TraduzirFormularios({&tela}, ArquivoIdioma.get());
        QStringList textos;
        for (QLabel *l : tela.findChildren<QLabel *>())
            textos << l->text();
        for (const char *t : {"Field", "Find", "records:"})
            QVERIFY2(textos.contains(t), t);
        // The Portuguese "Campo" and "Buscar" must no longer be shown anywhere.
        QVERIFY(!textos.contains("Campo") && !textos.contains("Buscar"));
    }
};

// QTEST_MAIN creates the application and runs the suite; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestTabulacaoLegendas)
#include "tst_tabulacao_legendas.moc"

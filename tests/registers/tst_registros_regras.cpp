// Rules of the company, bank, supplier and contract registers, headless.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "core/security/session.h"
#include "registers/banco/bancos.h"
#include "registers/contrato/contrato.h"
#include "registers/empresa/empresa.h"
#include "registers/fornecedor/fornecedor.h"
#include "support/dmfixture.h"

#include <QFile>
#include <QTest>
#include <memory>

// Qt Test runs each private slot as a test, calling initTestCase once before all of them, init
// before each one and each of its data rows, and cleanupTestCase once at the end; every test
// shares the one Ambiente held in env.
class TestRegistrosRegras : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> env;
    // Shortcut to the data module inside the shared environment, where every test gets its
    // datasets.
    TdmZUV &dm() { return env->dm; }
    // Runs a query on the environment's database and returns only its first row. When the query
    // finds nothing, value(0) gives an empty list, so later value(n) calls read as empty strings
    // instead of failing.
    QVariantList linha(const QString &sql, const QVariantList &params = {})
    {
        return Sql::rows(env->db, sql, params).value(0);
    }

private slots:
    // Builds the environment and points the global dmZUV at its data module, so the register
    // functions under test find the same datasets. The check fails if building it raised any
    // prompt, and reports that prompt's last text.
    void initTestCase()
    {
        env = std::make_unique<Ambiente>();
        dmZUV = &env->dm;
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
    }
    // Clears the global pointer before destroying the environment so dmZUV never points at a freed
    // data module, then ends the session.
    void cleanupTestCase()
    {
        dmZUV = nullptr;
        env.reset();
        LimparSessao();
    }
    // Resets shared state before each test and each data row: the session, the prompts already
    // logged and any queued answers. It also cancels datasets left in Insert or Edit by a test
    // that failed midway, and deletes the ini file so the contract preferences start with no
    // stored keys.
    void init()
    {
        LimparSessao();
        env->prompt.shown.clear();
        env->prompt.answers.clear();
        for (DataSet *ds : dm().dataSets())
            if (ds->isEditing())
                ds->cancel();
        QFile::remove(CaminhoIni("zuv"));
    }

    // ---- banks ---------------------------------------------------------------
    void listaDeBancos()
    {
        // Expects 24 entries in a fixed order: Santander ("033") is the eighth entry, not where
        // sorting would put it.
        const QStringList &l = ListaBancos();
        QCOMPARE(l.size(), 24);
        // In the order the shop has always seen it (033 after 047), not sorted.
        QCOMPARE(l.first(), QString("001 - Banco do Brasil"));
        QCOMPARE(l.at(7), QString("033 - Banco Santander"));
        QCOMPARE(l.last(), QString("756 - BANCOOB"));
        // Every entry must start with a positive three-digit code followed by " - ", the layout
        // that AplicarBancoEscolhido splits.
        for (const QString &e : l)
            QVERIFY2(e.mid(3, 3) == " - " && e.left(3).toInt() > 0, qPrintable(e));
    }
    // Each row pairs a list entry with the code, check digit and name it must store. The
    // hyphenated name shows that only the first " - " separates the code from the name.
    void bancoEscolhido_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("digito");
        QTest::addColumn<QString>("nome");
        QTest::newRow("Itaú") << "341 - Itaú Unibanco" << "341" << "7" << "Itaú Unibanco";
        QTest::newRow("Brasil") << "001 - Banco do Brasil" << "001" << "9" << "Banco do Brasil";
        QTest::newRow("Bradesco") << "237 - Banco Bradesco" << "237" << "2" << "Banco Bradesco";
        QTest::newRow("Caixa, remainder 1") << "104 - Caixa Econômica Federal" << "104" << "0" << "Caixa Econômica Federal";
        QTest::newRow("Santander") << "033 - Banco Santander" << "033" << "7" << "Banco Santander";
        QTest::newRow("name with a hyphen") << "070 - BRB - Banco de Brasília" << "070" << "1" << "BRB - Banco de Brasília";
    }
    // Applying the choice to a new row must leave it in Insert, so this test posts the row itself.
    void bancoEscolhido()
    {
        QFETCH(QString, entrada);
        DataSet *b = dm().tbBanco;
        b->open();
        b->insert();
        AplicarBancoEscolhido(*b, entrada);
        QCOMPARE(b->state(), DataSetState::Insert);
        b->fieldByName("AGENCIACODIGO")->setValue("1234");
        b->post();
        // Reads the values back from BANCOS instead of the dataset, which proves the chosen code,
        // digit and name were written by post().
        const QVariantList lido = linha("SELECT CODIGOBANCO, DIGITOBANCO, NOMEBANCO FROM BANCOS WHERE IDBANCO = ?",
                                            {b->fieldByName("IDBANCO")->value()});
        QTEST(lido.value(0).toString(), "codigo");
        QTEST(lido.value(1).toString(), "digito");
        QTEST(lido.value(2).toString(), "nome");
        b->close();
    }
    // On a row already posted, applying a choice switches it to Edit and keeps the fields the
    // choice does not cover.
    void bancoEscolhidoNumaLinhaGravada()
    {
        DataSet *b = dm().tbBanco;
        b->open();
        b->insert();
        AplicarBancoEscolhido(*b, "001 - Banco do Brasil");
        b->fieldByName("AGENCIACODIGO")->setValue("0001");
        b->post();
        AplicarBancoEscolhido(*b, "756 - BANCOOB");
        QCOMPARE(b->state(), DataSetState::Edit);
        QCOMPARE(b->fieldByName("AGENCIACODIGO")->asString(), QString("0001"));
        // Cancelling drops the new choice, so the stored code "001" is back.
        b->cancel();
        QCOMPARE(b->fieldByName("CODIGOBANCO")->asString(), QString("001"));
        b->close();
    }

    // ---- company -----------------------------------------------------------------
    void confirmarEmpresa_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<bool>("copiar");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("siteGravado");
        const QString pergunta = "Site não informado!\rDeseja incluir o E-MAIL no campo SITE para visualização nos "
                                 "impressos e relatórios?";
        QTest::newRow("zero CNPJ is not checked") << "www.grafica.com.br" << "0" << false << QStringList{}
                                                  << "www.grafica.com.br";
        QTest::newRow("one character is not checked") << "www.grafica.com.br" << "x" << false << QStringList{}
                                                       << "www.grafica.com.br";
        QTest::newRow("valid CNPJ") << "www.grafica.com.br" << "11.222.333/0001-81" << false << QStringList{}
                                    << "www.grafica.com.br";
        QTest::newRow("invalid CNPJ is still saved") << "www.grafica.com.br" << "11.222.333/0001-82" << false
                                                     << QStringList{"CNPJ Inválido!"} << "www.grafica.com.br";
        QTest::newRow("empty site, yes") << "" << "0" << true << QStringList{pergunta} << "contato@grafica.com.br";
        QTest::newRow("blank site, no") << "   " << "" << false << QStringList{pergunta} << "";
        QTest::newRow("both") << "" << "123" << true << QStringList{pergunta, "CNPJ Inválido!"}
                              << "contato@grafica.com.br";
    }
    // Fills the company record in edit mode and runs ConfirmarEmpresa, which must leave it in
    // Browse, having shown exactly the expected messages in order.
    void confirmarEmpresa()
    {
        QFETCH(QString, site);
        QFETCH(QString, cnpj);
        QFETCH(bool, copiar);
        DataSet *e = dm().tbEmpresa;
        e->refresh();
        e->edit();
        e->fieldByName("NOMEFANTASIA")->setValue("Gráfica Modelo");
        e->fieldByName("EmailDec")->setValue("contato@grafica.com.br");
        e->fieldByName("HOMEPAGE")->setValue(site);
        e->fieldByName("CNPJ")->setValue(cnpj);
        // Queues a Yes or No answer only for rows whose site is blank after trimming, since only
        // those rows expect the question.
        if (site.trimmed().isEmpty())
            env->prompt.answers << (copiar ? Prompt::Yes : Prompt::No);
        ConfirmarEmpresa(*e);
        QTEST(env->prompt.texts(), "mensagens");
        QCOMPARE(e->state(), DataSetState::Browse);
        const QVariantList lido = linha("SELECT HOMEPAGE, CNPJ FROM EMPRESA");
        QTEST(lido.value(0).toString().trimmed(), "siteGravado");
        // The CNPJ is stored exactly as typed, punctuation and invalid digits included.
        QCOMPARE(lido.value(1).toString(), cnpj);
    }
    // 29 entries: the 27 state codes in alphabetical order from "AC" to "TO" at index 26, then two
    // empty strings.
    void ufDaEmpresa()
    {
        const QStringList &ufs = ListaUFEmpresa();
        QCOMPARE(ufs.size(), 29);
        QCOMPARE(ufs.mid(0, 3), (QStringList{"AC", "AL", "AP"}));
        QCOMPARE(ufs.at(26), QString("TO"));
        QCOMPARE(ufs.mid(27), (QStringList{"", ""}));
    }

    // ---- suppliers ---------------------------------------------------------------
    void documentoDoFornecedor_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("checagem");   // -1: none
        const int cpf = int(TipoDocumento::docCPF), cnpj = int(TipoDocumento::docCNPJ);
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("cpf with dots and hyphen") << "123.456.789-09" << cpf;
        QTest::newRow("cpf digits") << "12345678909" << cpf;
        QTest::newRow("one character") << "1" << cpf;
        QTest::newRow("twelve") << "123456789012" << cpf;
        QTest::newRow("thirteen") << "1234567890123" << cnpj;
        QTest::newRow("cnpj digits") << "11222333000181" << cnpj;
        QTest::newRow("cnpj with slash and hyphen, no dots") << "11222333/0001-81" << -1;
        QTest::newRow("cnpj fully punctuated") << "11.222.333/0001-81" << -1;
        QTest::newRow("fifteen") << "112223330001811" << cnpj;
    }
    // The function returns either a document type or nothing; nothing becomes -1 to match the data
    // column.
    void documentoDoFornecedor()
    {
        QFETCH(QString, texto);
        const auto c = ChecagemDocumentoFornecedor(texto);
        QTEST(c ? int(*c) : -1, "checagem");
    }

    // ---- contracts -----------------------------------------------------------------
    void preferenciasLidas_data()
    {
        QTest::addColumn<QString>("contratante");
        QTest::addColumn<QString>("testemunha");
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<int>("assinatura");
        QTest::addColumn<bool>("semTestemunhas");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("fonteGravada");
        QTest::newRow("term") << "1" << "1" << "10" << int(PreferenciasContrato::Contratante) << true << 10 << "10";
        QTest::newRow("name") << "0" << "0" << "12" << int(PreferenciasContrato::NomeCliente) << false << 12 << "12";
        QTest::newRow("nothing stored") << "" << "" << "" << int(PreferenciasContrato::Nenhuma) << false << 8 << "8";
        QTest::newRow("unreadable") << "x" << "sim" << "abc" << int(PreferenciasContrato::Nenhuma) << false << 8 << "8";
    }
    // Writes a key only when its column is non-empty; init deleted the ini file, so an empty
    // column means the key is absent.
    void preferenciasLidas()
    {
        QFETCH(QString, contratante);
        QFETCH(QString, testemunha);
        QFETCH(QString, fonte);
        if (!contratante.isEmpty())
            GravarIni("zuv", "Contrato", "ImprimirContratante", contratante);
        if (!testemunha.isEmpty())
            GravarIni("zuv", "Contrato", "ImprimirTestemunha", testemunha);
        if (!fonte.isEmpty())
            GravarIni("zuv", "Contrato", "TamanhoFonte", fonte);
        const PreferenciasContrato p = LerPreferenciasContrato();
        QTEST(int(p.assinatura), "assinatura");
        QTEST(p.semTestemunhas, "semTestemunhas");
        QTEST(p.tamanhoFonte, "tamanho");
        // A missing or unreadable size is written back at once.
        QTEST(LerIni("zuv", "Contrato", "TamanhoFonte"), "fonteGravada");
    }
    // With the default signature choice, the first save leaves ImprimirContratante out of the file
    // and writes ImprimirTestemunha as "1". The second save writes both keys as "0".
    void preferenciasGravadas()
    {
        PreferenciasContrato p;
        p.semTestemunhas = true;
        GravarPreferenciasContrato(p);
        QVERIFY(!IniFile(CaminhoIni("zuv")).valueExists("Contrato", "ImprimirContratante"));
        QCOMPARE(LerIni("zuv", "Contrato", "ImprimirTestemunha"), QString("1"));
        p.assinatura = PreferenciasContrato::NomeCliente;
        p.semTestemunhas = false;
        GravarPreferenciasContrato(p);
        QCOMPARE(LerIni("zuv", "Contrato", "ImprimirContratante"), QString("0"));
        QCOMPARE(LerIni("zuv", "Contrato", "ImprimirTestemunha"), QString("0"));
    }
    // The next clause number is counted per contract: 1 when the contract has no clauses,
    // otherwise one past its highest NUMERO. Contract 900 with clauses 1, 2 and 3 gets 4.
    void numeroDaClausula()
    {
        Sql::exec(env->db, "INSERT INTO CONTRATO (IDCONTRATO, TITULO) VALUES (900, 'Locação')");
        Sql::exec(env->db, "INSERT INTO CONTRATO (IDCONTRATO, TITULO) VALUES (901, 'Outro')");
        QCOMPARE(ProximoNumeroClausula(env->db, 900), 1);
        for (int n = 1; n <= 3; ++n)
            Sql::exec(env->db, "INSERT INTO CLAUSULA (IDCLAUSULA, IDCONTRATO, NUMERO) VALUES (?, 900, ?)", {9000 + n, n});
        Sql::exec(env->db, "INSERT INTO CLAUSULA (IDCLAUSULA, IDCONTRATO, NUMERO) VALUES (9100, 901, 7)");
        QCOMPARE(ProximoNumeroClausula(env->db, 900), 4);
        // Deleting clause 2 must not make the next one a second number 3.
        Sql::exec(env->db, "DELETE FROM CLAUSULA WHERE IDCLAUSULA = 9002");
        QCOMPARE(ProximoNumeroClausula(env->db, 900), 4);
        // Contract 901 has only clause 7, so it gets 8; contract 900's clauses do not count for
        // it.
        QCOMPARE(ProximoNumeroClausula(env->db, 901), 8);
    }
};

// Generates main() to create the application object and run every slot. The moc include is needed
// because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestRegistrosRegras)
#include "tst_registros_regras.moc"

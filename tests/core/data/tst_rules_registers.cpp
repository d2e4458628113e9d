// Rules of products, employees and payroll, banks, the company record and users.
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/money.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"
#include "support/dmfixture.h"
#include "support/testdb.h"

#include <QTest>
#include <memory>

namespace {

// Exact, unlike QCOMPARE on doubles (fuzzy): 0,1 x 3 summed in double would pass it.
QString exato(double v)
{
    return QString::number(v, 'g', 17);
}

} // namespace

// Holds one Ambiente for the whole run. Every case goes through its data module, its database
// connection and its fake prompt. The prompt's shown list records each box, so a case can check
// the exact text and kind of every message the rules raised.
class TestRulesRegisters : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> env;
    // Each case that inserts rows by SQL takes fresh keys with a pre-increment (first key 100001),
    // so hand-made rows from one case never reuse a key from an earlier case in the same run.
    int proximaChave = 100000;
    TdmZUV &dm() { return env->dm; }

    // A new product with the code (and barcode) given, posted; answers the stored barcode.
    QString gravarProduto(const QString &codigo, const QString &barras)
    {
        DataSet *e = dm().tbEstoque;
        e->insert();
        e->fieldByName("DESCRICAOPRODUTO")->setValue("Cartão de visita");
        e->fieldByName("CODIGO")->setValue(codigo);
        e->fieldByName("CODIGOBARRAS")->setValue(barras);
        e->post();
        // Read back from the table by the key the insert gave, so the answer is what post actually
        // stored after its rules ran, not the text typed into CODIGOBARRAS.
        return Sql::scalar(env->db, "SELECT CODIGOBARRAS FROM ESTOQUE WHERE IDESTOQUE = ?",
                           {e->fieldByName("IDESTOQUE")->asInteger()}).toString();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<Ambiente>();
        // Building the environment must raise no box; if one appears, the failure message carries
        // its text.
        QVERIFY2(env->prompt.shown.isEmpty(), qPrintable(env->prompt.lastText()));
    }
    void cleanupTestCase() { env.reset(); LimparSessao(); }
    // Runs before every case: clears the session and screen mode, empties the recorded boxes and
    // queued answers, and cancels any dataset still inserting or editing. Each case then starts
    // from browse state, whatever an earlier failure left behind.
    void init()
    {
        LimparSessao();
        ModoTela = 0;
        env->prompt.shown.clear();
        env->prompt.answers.clear();
        for (DataSet *ds : dm().dataSets())
            if (ds->isEditing())
                ds->cancel();   // left over by a failed case
    }

    // Each row posts a product and compares the stored barcode. Worked case "short code": 123 is
    // padded with zeros to twelve digits, 000000000123, and an EAN-13 check digit is appended. Odd
    // positions weigh 1 and even positions weigh 3, so 1×3 + 2×1 + 3×3 = 14, and (10 − 4) mod 10 =
    // 6, giving 0000000001236.
    void barcodeFollowsTheCode_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("barras");   // typed before the post
        QTest::addColumn<QString>("esperado");
        QTest::newRow("short code") << "123" << "" << "0000000001236";
        QTest::newRow("valid EAN-13") << "7891234567895" << "" << "7891234567895";
        // Codes that are not a valid EAN are expected back unchanged, whether they have twelve
        // digits or thirteen digits with a wrong check digit.
        QTest::newRow("12 digits, not an EAN") << "789123456789" << "" << "789123456789";
        QTest::newRow("13 digits, bad check digit") << "7891234567896" << "" << "7891234567896";
        // A barcode typed before the post does not survive: it is replaced by the one derived from
        // the code, even when it differs.
        QTest::newRow("typed barcode replaced") << "123" << "9999" << "0000000001236";
        QTest::newRow("right barcode kept") << "123" << "0000000001236" << "0000000001236";
        // Same arithmetic as the short code: 000096385074 weighs to 78, so the check digit is 2.
        QTest::newRow("EAN-8 gets an EAN-13") << "96385074" << "" << "0000963850742";
        // Here the expected result is the code left-padded to thirteen digits with no digit
        // appended. Its last digit 5 is already the EAN-13 check digit of 001234567890.
        QTest::newRow("valid 11-digit code padded") << "12345678905" << "" << "0012345678905";
    }
    void barcodeFollowsTheCode()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, barras);
        QFETCH(QString, esperado);
        QCOMPARE(gravarProduto(codigo, barras), esperado);
    }

    void productChecks_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("codigo");
        // An empty message selects the other branch below: post must throw ZuvError and show no
        // box. A filled message means post throws OperationAborted after showing exactly that one
        // text.
        QTest::addColumn<QString>("mensagem");   // shown by a box; empty: an error reaches the caller
        QTest::newRow("no description") << "   " << "1" << "Nome do produto/serviço EM BRANCO.\rFavor corrigir (operação cancelada)!";
        QTest::newRow("empty code") << "Banner" << "" << "";
        QTest::newRow("letters in the code") << "Banner" << "12A" << "";
    }
    void productChecks()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        DataSet *e = dm().tbEstoque;
        e->insert();
        e->fieldByName("DESCRICAOPRODUTO")->setValue(descricao);
        e->fieldByName("CODIGO")->setValue(codigo);
        // The key is read before post, so the count below looks for the exact key the insert
        // assigned.
        const int id = e->fieldByName("IDESTOQUE")->asInteger();
        if (mensagem.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(ZuvError, e->post());
            QVERIFY(env->prompt.shown.isEmpty());
        } else {
            QVERIFY_THROWS_EXCEPTION(OperationAborted, e->post());
            QCOMPARE(env->prompt.texts(), QStringList{mensagem});
        }
        // In both branches the refused post leaves the record in insert state with the typed
        // values, and no row with that key reached the table.
        QCOMPARE(e->state(), DataSetState::Insert);
        QCOMPARE(Sql::scalar(env->db, "SELECT COUNT(*) FROM ESTOQUE WHERE IDESTOQUE = ?", {id}).toInt(), 0);
        e->cancel();
    }

    // Insert alone fills these defaults: today's change date, the text flags "False" for FRENTE
    // and VERSO, and type "produto".
    void newProductDefaults()
    {
        DataSet *e = dm().tbEstoque;
        e->insert();
        QCOMPARE(e->fieldByName("DATAALTERACAO")->asDate(), QDate::currentDate());
        QCOMPARE(e->fieldByName("FRENTE")->asString(), QString("False"));
        QCOMPARE(e->fieldByName("VERSO")->asString(), QString("False"));
        QCOMPARE(e->fieldByName("TIPO")->asString(), QString("produto"));
        e->cancel();
    }

    // Rows are written by SQL and then refreshed, so the calculated fields come from stored values
    // rather than from the dataset's own insert rules.
    void soldQuantitiesAndRawMaterialFilter()
    {
        Sql::exec(env->db, "DELETE FROM ESTOQUE");
        Sql::exec(env->db, "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, BAIXAR, ESTOQUEMAXIMO, QUANTESTOQUE, VALORVENDA, TIPO) "
                           "VALUES (1, '1', 'A', 'True', 10.3, 10.1, 0.1, 'produto')");
        Sql::exec(env->db, "INSERT INTO ESTOQUE (IDESTOQUE, CODIGO, DESCRICAOPRODUTO, BAIXAR, ESTOQUEMAXIMO, QUANTESTOQUE, VALORVENDA, TIPO) "
                           "VALUES (2, '2', 'B', 'False', 10, 4, 1, 'matéria-prima')");
        DataSet *e = dm().tbEstoque;
        e->refresh();
        QVERIFY(e->locate("IDESTOQUE", 1));
        // For row 1, quantidadevendida equals ESTOQUEMAXIMO minus QUANTESTOQUE, 10.3 − 10.1. It
        // must come out as exactly 0.2, although plain double subtraction gives
        // 0.20000000000000107. totalvendido is 0.2 × VALORVENDA 0.1 = 0.02, with the same
        // exactness.
        QCOMPARE(exato(e->fieldByName("quantidadevendida")->asFloat()), exato(0.2));
        QCOMPARE(exato(e->fieldByName("totalvendido")->asFloat()), exato(0.02));
        QVERIFY(e->locate("IDESTOQUE", 2));
        // Row 2 has BAIXAR 'False'. Both calculated fields stay null instead of showing zero.
        QVERIFY(e->fieldByName("quantidadevendida")->isNull());   // its stock does not go down
        QVERIFY(e->fieldByName("totalvendido")->isNull());
        // The filter keeps only row 1 and drops row 2, the one typed 'matéria-prima'. Turning it
        // off brings both back.
        e->setFiltered(true);
        QCOMPARE(e->recordCount(), 1);
        QCOMPARE(e->fieldByName("IDESTOQUE")->asInteger(), 1);
        e->setFiltered(false);
        QCOMPARE(e->recordCount(), 2);
    }

    void payrollTotals_data()
    {
        // The values go into the nine columns named in colunas, in that same order. An empty
        // QVariant leaves a column null.
        QTest::addColumn<QVariantList>("valores");   // base, overtime, extra, bonus, other, absences, INSS, IRRF, other deductions
        // Expected totals are Money raw amounts in ten-thousandths: 3000 stands for 0,3.
        QTest::addColumn<qint64>("pagtos");          // ten-thousandths
        QTest::addColumn<qint64>("descontos");
        QTest::newRow("0,1 + 0,2") << QVariantList{0.1, 0.2, 0, 0, 0, 0, 0, 0, 0} << qint64(3000) << qint64(0);
        // Base 1000 plus bonus 500 must total 1000.0000, because VLRGRATIFICACAO is not part of
        // TotalPagtos.
        QTest::newRow("bonus left out") << QVariantList{1000, 0, 0, 500, 0, 0, 0, 0, 0} << qint64(10000000) << qint64(0);
        // Payments are 1412 + 10.5 + 20.25 + 0.35 = 1443.10 (raw 14431000). Deductions are 0.1 +
        // 105.9 + 0.2 + 0.3 = 106.5 (raw 1065000). The net is therefore 1336.60.
        QTest::newRow("all of them") << QVariantList{1412, 10.5, 20.25, 0, 0.35, 0.1, 105.9, 0.2, 0.3}
                                     << qint64(14431000) << qint64(1065000);
        // The net may go below zero: 0.1 − 0.3 gives −0.2, raw −2000.
        QTest::newRow("deductions above payments") << QVariantList{0.1, 0, 0, 0, 0, 0.3, 0, 0, 0} << qint64(1000) << qint64(3000);
        // An all-null payslip totals zero in every field rather than null.
        QTest::newRow("empty payslip") << QVariantList{{}, {}, {}, {}, {}, {}, {}, {}, {}} << qint64(0) << qint64(0);
    }
    void payrollTotals()
    {
        QFETCH(QVariantList, valores);
        QFETCH(qint64, pagtos);
        QFETCH(qint64, descontos);
        const char *colunas[] = {"VLRSALARIOBASE", "VLRHORAEXTRA", "VLRADICIONAL", "VLRGRATIFICACAO", "VLROUTROSPAG",
                                 "VLRFALTAS", "VLRINSS", "VLRIRRF", "VLROUTROSDESC"};
        DataSet *f = dm().tbFolhaPagto;
        if (!f->active())
            f->open();
        f->insert();
        for (int i = 0; i < 9; ++i)
            f->fieldByName(colunas[i])->setValue(valores[i]);
        QCOMPARE(exato(f->fieldByName("TotalPagtos")->asFloat()), exato(Money::fromRaw(pagtos).toDouble()));
        QCOMPARE(exato(f->fieldByName("TotalDescontos")->asFloat()), exato(Money::fromRaw(descontos).toDouble()));
        // The net pay is checked against payments minus deductions computed in integers, so it
        // must carry no double rounding of its own.
        QCOMPARE(exato(f->fieldByName("VlrLiqPagto")->asFloat()), exato(Money::fromRaw(pagtos - descontos).toDouble()));
        f->cancel();
    }

    void employeeRegistrationNumberIsItsKey()
    {
        DataSet *f = dm().tbFuncionario;
        f->open();
        f->insert();
        // On insert the key is already assigned, and the registration number copies it as text.
        QVERIFY(!f->fieldByName("IDFUNCIONARIO")->isNull());
        QCOMPARE(f->fieldByName("CODIGOMATRICULA")->asString(), f->fieldByName("IDFUNCIONARIO")->asString());
        f->cancel();
    }

    void employeeWithPayslipsIsKept_data()
    {
        QTest::addColumn<int>("folhas");
        QTest::newRow("two payslips") << 2;
        QTest::newRow("none") << 0;
    }
    void employeeWithPayslipsIsKept()
    {
        QFETCH(int, folhas);
        const int id = ++proximaChave;
        Sql::exec(env->db, "INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO) VALUES (?, 'Beto')", {id});
        for (int i = 0; i < folhas; ++i)
            Sql::exec(env->db, "INSERT INTO FOLHAPAG (IDFOLHAPAG, IDFUNCIONARIO) VALUES (?, ?)", {++proximaChave, id});
        DataSet *f = dm().tbFuncionario;
        // With the payslip dataset closed, the count of 2 in the message has to come from the
        // database, not from rows loaded in memory.
        dm().tbFolhaPagto->close();   // the count must not depend on it
        f->close();
        f->open();
        QVERIFY(f->locate("IDFUNCIONARIO", id));
        if (folhas) {
            QVERIFY_THROWS_EXCEPTION(OperationAborted, f->deleteRecord());
            // The refusal names how many payslips block the deletion and is shown as an
            // information box, not an error.
            QCOMPARE(env->prompt.texts(), QStringList{"Primeiro você deverá apagar todos as Folhas de Pagamento (2)\rdeste funcionário para depois excluí-lo."});
            QCOMPARE(env->prompt.shown.first().kind, Prompt::Kind::Information);
        } else {
            f->deleteRecord();
            QVERIFY(env->prompt.shown.isEmpty());
        }
        // The employee row survives only when payslips exist; without them the deletion goes
        // through with no box.
        QCOMPARE(Sql::scalar(env->db, "SELECT COUNT(*) FROM FUNCIONARIOS WHERE IDFUNCIONARIO = ?", {id}).toInt(), folhas ? 1 : 0);
    }

    void bankChecks_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("agencia");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("no bank code") << "" << "1234" << "Código do Banco EM BRANCO. Favor corrigir.\rOperação cancelada!";
        QTest::newRow("no branch") << "001" << "" << "Número da Agência EM BRANCO. Favor corrigir.\rOperação cancelada!";
        QTest::newRow("both") << "001" << "1234" << "";
    }
    // Bank code and branch are both required. Each missing one has its own error box, and a
    // refused post leaves the record in insert state. With both filled the post succeeds, and the
    // row stays in the table.
    void bankChecks()
    {
        QFETCH(QString, banco);
        QFETCH(QString, agencia);
        QFETCH(QString, recusa);
        DataSet *b = dm().tbBanco;
        if (!b->active())
            b->open();
        b->insert();
        b->fieldByName("CODIGOBANCO")->setValue(banco);
        b->fieldByName("AGENCIACODIGO")->setValue(agencia);
        if (recusa.isEmpty()) {
            b->post();
        } else {
            QVERIFY_THROWS_EXCEPTION(OperationAborted, b->post());
            QCOMPARE(env->prompt.texts(), QStringList{recusa});
            QCOMPARE(env->prompt.shown.first().kind, Prompt::Kind::Error);
            QCOMPARE(b->state(), DataSetState::Insert);
            b->cancel();
        }
    }

    // EmailDec is the readable view of the stored EMAIL column. The table holds a value of the
    // same length that does not contain the plain text, and reopening the dataset reads the
    // original address back.
    void companyEmailStoredScrambled()
    {
        Sql::exec(env->db, "DELETE FROM EMPRESA");
        DataSet *emp = dm().tbEmpresa;
        emp->refresh();
        emp->insert();
        emp->fieldByName("EmailDec")->setValue("contato@grafica.com.br");
        // Another column edited afterwards must not bring the old e-mail back.
        emp->fieldByName("NOMEFANTASIA")->setValue("Gráfica");
        QCOMPARE(emp->fieldByName("EmailDec")->asString(), QString("contato@grafica.com.br"));
        emp->post();
        const QString gravado = Sql::scalar(env->db, "SELECT EMAIL FROM EMPRESA").toString();
        QCOMPARE(gravado.size(), QString("contato@grafica.com.br").size());
        QVERIFY(!gravado.contains("grafica"));
        emp->close();
        emp->open();
        QCOMPARE(emp->fieldByName("EmailDec")->asString(), QString("contato@grafica.com.br"));
        emp->edit();
        // Clearing EmailDec must store NULL in EMAIL, not a scrambled empty value.
        emp->fieldByName("EmailDec")->setValue(QVariant());
        emp->post();
        QVERIFY(Sql::scalar(env->db, "SELECT EMAIL FROM EMPRESA").isNull());
    }

    void newUserDefaults()
    {
        DataSet *u = dm().dbUsers;
        // Append alone gives the new user a key, enabled "True" and admin "False".
        u->append();
        QVERIFY(!u->fieldByName("USERID")->isNull());
        QCOMPARE(u->fieldByName("ENABLED")->asString(), QString("True"));
        QCOMPARE(u->fieldByName("ADM")->asString(), QString("False"));
        u->cancel();
    }

    void usersCheckCancelsTheEdit_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::newRow("login") << "LOGINNAME";
        QTest::newRow("full name") << "FULLNAME";
        QTest::newRow("password") << "PWD";
    }
    // For each required column (login, full name or password), clearing it makes post refuse with
    // one error box. The refusal cancels the whole edit: the NIVEL change is undone, the cleared
    // column gets its value back, and the stored row keeps NIVEL 2.
    void usersCheckCancelsTheEdit()
    {
        QFETCH(QString, coluna);
        const int id = ++proximaChave;
        Sql::exec(env->db, "INSERT INTO USERS (USERID, LOGINNAME, FULLNAME, PWD, NIVEL) VALUES (?, 'BETO', 'Beto', 'hash', '2')", {id});
        DataSet *u = dm().dbUsers;
        u->refresh();
        QVERIFY(u->locate("USERID", id));
        u->edit();
        u->fieldByName("NIVEL")->setValue("5");
        u->fieldByName(coluna)->clear();
        QVERIFY_THROWS_EXCEPTION(OperationAborted, u->post());
        QCOMPARE(env->prompt.texts(), QStringList{"Existem dados INVÁLIDOS ou EM BRANCO no cadastro de usuário.\rOperação cancelada!"});
        QCOMPARE(env->prompt.shown.first().kind, Prompt::Kind::Error);
        QCOMPARE(u->state(), DataSetState::Browse);
        QCOMPARE(u->fieldByName("NIVEL")->asString(), QString("2"));   // the typed values are gone
        QVERIFY(!u->fieldByName(coluna)->isNull());
        QCOMPARE(Sql::scalar(env->db, "SELECT NIVEL FROM USERS WHERE USERID = ?", {id}).toString(), QString("2"));
        // The access levels hold here as for the business data: read only below 2.
        env->prompt.shown.clear();
        // Level 1 may only read, so post refuses with the read-only box. The cancel drops the
        // refused change before the next edit. Level 2 may write, and the new NIVEL reaches the
        // table.
        NivelAcesso = 1;
        u->edit();
        u->fieldByName("NIVEL")->setValue("3");
        QVERIFY_THROWS_EXCEPTION(OperationAborted, u->post());
        QCOMPARE(env->prompt.texts(), QStringList{"Permissão somente para LEITURA!"});
        u->cancel();
        NivelAcesso = 2;
        u->edit();
        u->fieldByName("NIVEL")->setValue("3");
        u->post();
        QCOMPARE(Sql::scalar(env->db, "SELECT NIVEL FROM USERS WHERE USERID = ?", {id}).toString(), QString("3"));
    }
};

QTEST_GUILESS_MAIN(TestRulesRegisters)
#include "tst_rules_registers.moc"

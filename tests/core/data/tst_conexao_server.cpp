// A server that stops (killed as a crash would) and comes back on the same port:
// while it is away every action says in Portuguese that the connection was lost,
// nothing of an interrupted transaction stays, and once it answers the connection
// is opened again with its statements prepared again. Nothing throws on the way out.
#include "ground/avisobanco.h"
#include "core/data/dmzuv.h"
#include "ground/fbclient.h"
#include "ground/firebird.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "core/ui/telaprincipal_erro.h"
#include "platform/dataset/dataset.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "support/fakeprompt.h"
#include "support/servidorproprio.h"
#include "support/testdb.h"

#include <QSet>
#include <QTest>
#include <algorithm>

namespace {

const QString kPerdida = QStringLiteral(
    "A conexão com o banco de dados foi perdida.\rA operação em andamento não foi gravada. Verifique se o servidor "
    "está ligado: o programa volta a se conectar quando ele responder.");

} // namespace

class TestConexaoServer : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServidorProprio> m_servidor;
    int m_serie = 0;

    ConexaoFirebird bancoNovo()
    {
        const ConexaoFirebird c = m_servidor->conexao(QStringLiteral("banco%1.fdb").arg(++m_serie));
        CriarBancoNovo(c);
        return c;
    }
    // The program's settings point at a new database of the server.
    // Customers 1..n named "Cliente 00001"...
    static void inserirClientes(const QSqlDatabase &db, int n)
    {
        Sql::exec(db, "EXECUTE BLOCK (n INTEGER = ?) AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= n) DO BEGIN "
                      "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (:i, 'Cliente ' || LPAD(:i, 5, '0')); "
                      "i = i + 1; END END",
                  {n});
    }
    static OnDemandQuery clientesPorNome()
    {
        OnDemandQuery q;
        q.columns = QStringLiteral("IDCADASTRO, NOME");
        q.from = QStringLiteral("CADASTRO");
        q.orderBy = QStringLiteral("NOME");
        q.key = QStringLiteral("IDCADASTRO");
        return q;
    }

    ConexaoFirebird configurarRede()
    {
        const ConexaoFirebird c = bancoNovo();
        GravarIni("rede", "ServerEngine", "TipoConfig", "servidor");
        GravarIni("rede", "Config", "Database", c.database);
        GravarIni("rede", "Config", "Hostname", c.host);
        GravarIni("rede", "Config", "User", c.user);
        GravarIni("rede", "Config", "Pass", c.password);
        return c;
    }
    QString perdida(const std::function<void()> &acao)
    {
        try {
            acao();
        } catch (const Sql::ConexaoPerdida &e) {
            return e.message();
        } catch (const std::exception &e) {
            return QStringLiteral("other error: ") + QString::fromLocal8Bit(e.what());
        }
        return QStringLiteral("no error");
    }

private slots:
    void initTestCase()
    {
        m_servidor = std::make_unique<ServidorProprio>();
        if (!m_servidor->ok())
            QSKIP(qPrintable(m_servidor->erro()));
    }
    void cleanupTestCase() { m_servidor.reset(); }
    void init()
    {
        if (m_servidor)
            QVERIFY(m_servidor->iniciar());
    }

    void servidorQueVoltaReconecta()
    {
        const ConexaoFirebird c = bancoNovo();
        QSqlDatabase db = AbrirConexaoFirebird(QStringLiteral("estacao"), c);
        const QString consulta = QStringLiteral("SELECT NOME FROM CADASTRO WHERE IDCADASTRO = ?");
        Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Ana')");
        QCOMPARE(Sql::scalar(db, consulta, {1}).toString(), QString("Ana"));
        QVERIFY(Fb::comandosPreparados(db) >= 2);

        QVERIFY(m_servidor->matar());
        // Reads and writes alike, again and again while it is away.
        QCOMPARE(perdida([&] { Sql::scalar(db, consulta, {1}); }), kPerdida);
        QCOMPARE(perdida([&] { Sql::exec(db, "UPDATE CADASTRO SET NOME = 'Bia' WHERE IDCADASTRO = 1"); }), kPerdida);
        QCOMPARE(perdida([&] { Sql::scalar(db, consulta, {1}); }), kPerdida);

        QVERIFY(m_servidor->iniciar());
        QCOMPARE(Sql::scalar(db, consulta, {1}).toString(), QString("Ana"));
        QCOMPARE(Fb::comandosPreparados(db), 1);   // a new attachment, its statement prepared again
        QCOMPARE(Sql::exec(db, "UPDATE CADASTRO SET NOME = 'Bia' WHERE IDCADASTRO = 1"), 1);
        QCOMPARE(Sql::scalar(db, consulta, {1}).toString(), QString("Bia"));
        db = QSqlDatabase();
        RemoverConexaoFirebird(QStringLiteral("estacao"));
    }

    // The server restarted while nobody used the connection: the first use after it
    // opens the connection again and is done, a read as a write.
    void primeiroUsoAposReinicioFunciona()
    {
        const ConexaoFirebird c = bancoNovo();
        QSqlDatabase db = AbrirConexaoFirebird(QStringLiteral("estacao"), c);
        const QString consulta = QStringLiteral("SELECT NOME FROM CADASTRO WHERE IDCADASTRO = ?");
        Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Ana')");
        QVERIFY(m_servidor->matar());
        QVERIFY(m_servidor->iniciar());
        QCOMPARE(perdida([&] { QCOMPARE(Sql::scalar(db, consulta, {1}).toString(), QString("Ana")); }),
                 QString("no error"));
        QVERIFY(m_servidor->matar());
        QVERIFY(m_servidor->iniciar());
        QCOMPARE(perdida([&] {
                     Sql::transacao(db, [&] { QCOMPARE(Sql::exec(db, "UPDATE CADASTRO SET NOME = 'Bia' WHERE IDCADASTRO = 1"), 1); });
                 }),
                 QString("no error"));
        QCOMPARE(Sql::scalar(db, consulta, {1}).toString(), QString("Bia"));
        db = QSqlDatabase();
        RemoverConexaoFirebird(QStringLiteral("estacao"));
    }

    // A list read on demand across a server restart: while the server is away the
    // Portuguese warning, afterwards the list goes on where it stopped; restarted
    // between two moves, the list goes on without a word.
    void listaSobDemandaAtravessaReinicio()
    {
        TestDatabase pasta;
        configurarRede();
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        QVERIFY2(dm.conectado(), qPrintable(prompt.lastText()));
        inserirClientes(dm.zcFirebird(), 5000);
        DataSet lista(QStringLiteral("lista"));
        lista.setConnectionName(QString::fromLatin1(TdmZUV::ConnectionName));
        OnDemandQuery q = clientesPorNome();
        lista.setOnDemand(q);
        lista.open();
        QCOMPARE(lista.recordCount(), 5000);

        QString nome;
        const auto ir = [&](int registro) {
            return FieldDataLink::guarded([&] {
                lista.setRecNo(registro);
                nome = lista.fieldByName("NOME")->asString();
            });
        };
        QVERIFY(m_servidor->matar());
        QVERIFY(!ir(5000));
        QCOMPARE(prompt.texts(), QStringList({kPerdida}));
        QVERIFY(m_servidor->iniciar());
        QVERIFY(ir(5000));
        QCOMPARE(nome, QString("Cliente 05000"));
        QVERIFY(ir(2500));
        QCOMPARE(nome, QString("Cliente 02500"));

        lista.close();
        lista.open();
        QVERIFY(m_servidor->matar());
        QVERIFY(m_servidor->iniciar());
        QVERIFY(ir(4321));
        QCOMPARE(nome, QString("Cliente 04321"));
        QVERIFY(ir(5000));
        QCOMPARE(nome, QString("Cliente 05000"));
        QCOMPARE(prompt.texts(), QStringList({kPerdida}));
    }

    // The connection is lost while a list is read on demand, and another workstation
    // adds a customer before it goes on: the list goes on after the last row it had
    // read, every customer once, in order, the new one in its place, and the count
    // is the rows walked.
    void listaRetomaAposAUltimaChave_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("posicao");
        QTest::newRow("before the rows read") << "Cliente 00000" << 1;
        QTest::newRow("after the rows read") << "Cliente 04999b" << 5000;
        // Tied on the name with a row read: after it, by its key.
        QTest::newRow("tied with a row read") << "Cliente 01000" << 1001;
    }
    void listaRetomaAposAUltimaChave()
    {
        QFETCH(QString, nome);
        QFETCH(int, posicao);
        TestDatabase pasta;
        const ConexaoFirebird c = configurarRede();
        FakePrompt prompt;
        TdmZUV dm;
        dm.DataModuleCreate();
        QVERIFY2(dm.conectado(), qPrintable(prompt.lastText()));
        inserirClientes(dm.zcFirebird(), 20000);
        DataSet lista(QStringLiteral("lista"));
        lista.setConnectionName(QString::fromLatin1(TdmZUV::ConnectionName));
        OnDemandQuery q = clientesPorNome();
        q.totals << QStringLiteral("SUM(IDCADASTRO)");
        lista.setOnDemand(q);
        lista.open();
        // Far from the end: the keys not yet read are more than the client holds ahead.
        lista.setRecNo(2500);
        QCOMPARE(lista.fieldByName("NOME")->asString(), QString("Cliente 02500"));
        QVERIFY(m_servidor->matar());
        QVERIFY(m_servidor->iniciar());
        {
            QSqlDatabase outra = AbrirConexaoFirebird(QStringLiteral("outra"), c);
            Sql::exec(outra, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (30000, ?)", {nome});
        }
        RemoverConexaoFirebird(QStringLiteral("outra"));
        // Another window of this workstation reads first: the connection is opened
        // again, and the keys the list's cursor had not handed over are gone with it.
        QCOMPARE(Sql::scalar(dm.zcFirebird(), "SELECT COUNT(*) FROM CADASTRO").toInt(), 20001);
        QString aos19000;
        QVERIFY(FieldDataLink::guarded([&] {
            lista.setRecNo(19000);
            aos19000 = lista.fieldByName("NOME")->asString();
        }));
        // The row the user asked for, the new customer counted in.
        QCOMPARE(aos19000, QString("Cliente %1").arg(posicao <= 19000 ? 18999 : 19000, 5, 10, QChar('0')));
        QCOMPARE(prompt.texts(), QStringList());
        QCOMPARE(lista.recordCount(), 20001);
        QCOMPARE(lista.total(0).toLongLong(), qlonglong(20000) * 20001 / 2 + 30000);
        QStringList nomes;
        qlonglong soma = 0;
        for (lista.first(); !lista.eof(); lista.next()) {
            nomes << lista.fieldByName("NOME")->asString();
            soma += lista.fieldByName("IDCADASTRO")->asInteger();
            if (lista.fieldByName("IDCADASTRO")->asInteger() == 30000)
                QCOMPARE(lista.recNo(), posicao);
        }
        QCOMPARE(nomes.size(), 20001);
        QCOMPARE(soma, lista.total(0).toLongLong());
        QVERIFY(std::is_sorted(nomes.begin(), nomes.end()));
        QCOMPARE(QSet<QString>(nomes.begin(), nomes.end()).size(), nome == "Cliente 01000" ? 20000 : 20001);
        QVERIFY(nomes.contains(nome));
    }

    // The server dies inside a transaction: after it comes back none of its writes is there.
    void transacaoInterrompidaNaoDeixaMetade()
    {
        const ConexaoFirebird c = bancoNovo();
        QSqlDatabase db = AbrirConexaoFirebird(QStringLiteral("estacao"), c);
        Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (1, 'Ana')");
        const QString erro = perdida([&] {
            Sql::transacao(db, [&] {
                Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (2, 'Bia')");
                Sql::exec(db, "UPDATE CADASTRO SET NOME = 'Ana Maria' WHERE IDCADASTRO = 1");
                if (!m_servidor->matar())
                    throw std::runtime_error("the server could not be killed");
                Sql::exec(db, "INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (3, 'Caio')");
            });
        });
        QCOMPARE(erro, kPerdida);
        QVERIFY(!Sql::emTransacao(db));
        QVERIFY(m_servidor->iniciar());
        QCOMPARE(Sql::rows(db, "SELECT IDCADASTRO, NOME FROM CADASTRO ORDER BY IDCADASTRO"),
                 QList<QVariantList>({{1, "Ana"}}));
        db = QSqlDatabase();
        RemoverConexaoFirebird(QStringLiteral("estacao"));
    }

    // The program's data module: the user gets the Portuguese warning (no "Erro:", no
    // English), the data comes back, and closing with the server gone does not abort.
    void moduloDeDadosAvisaEVolta()
    {
        TestDatabase pasta;   // the program folder (ZUV_HOME)
        configurarRede();
        FakePrompt prompt;
        {
            TdmZUV dm;
            dm.DataModuleCreate();
            QVERIFY2(dm.conectado(), qPrintable(prompt.lastText()));
            QVERIFY(dm.tbConfig->active());

            QVERIFY(m_servidor->matar());
            QVERIFY(!FieldDataLink::guarded([&] { dm.tbConfig->refresh(); }));
            MostraErro(Sql::ConexaoPerdida());
            QCOMPARE(prompt.texts(), QStringList({kPerdida, kPerdida}));
            QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);

            QVERIFY(m_servidor->iniciar());
            QVERIFY(FieldDataLink::guarded([&] { dm.tbConfig->refresh(); }));
            QCOMPARE(dm.tbConfig->recordCount(), 1);
            QCOMPARE(prompt.shown.size(), 2);

            // Gone again when the program closes.
            QVERIFY(m_servidor->matar());
        }
        QCOMPARE(prompt.shown.size(), 2);
    }

    // The program closed after its server died: the window closes and everything
    // goes as at the end of the program, without an exception escaping.
    void programaFechaSemServidor()
    {
        TestDatabase pasta;
        configurarRede();
        LimparSessao();
        RestaurarParametrosCompartilhados();
        FakePrompt prompt;
        auto dm = std::make_unique<TdmZUV>();
        dm->DataModuleCreate();
        dmZUV = dm.get();
        QVERIFY2(dm->conectado(), qPrintable(prompt.lastText()));
        Sql::exec(dm->zcFirebird(), "UPDATE CONFIG SET USARSENHAS = 'False', SOLICITARBACKUP = 'False'");
        dm->tbConfig->refresh();
        {
            TTelaPrincipal tela;
            tela.show();
            QVERIFY(m_servidor->matar());
            QVERIFY(!FieldDataLink::guarded([&] { dm->tbEstoque->refresh(); }));
            prompt.answers = {Prompt::Yes};
            QVERIFY(tela.close());
        }
        dm.reset();
        dmZUV = nullptr;
        for (const QString &texto : prompt.texts())
            QVERIFY2(!texto.contains("Error") && !texto.startsWith("Erro:"), qPrintable(texto));
        QCOMPARE(prompt.texts().first(), kPerdida);
    }
};

QTEST_MAIN(TestConexaoServer)
#include "tst_conexao_server.moc"

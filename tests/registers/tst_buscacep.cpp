/*
 * Drives BuscaCEP's four postal-code services against a FakeCepServer on the local host. It checks
 * the request target and headers each service sends, how each XML answer lands in the ENDERECO,
 * BAIRRO, CIDADE and UF fields of tbCadastro, and which prompt appears for refused codes, unknown
 * codes, HTTP failures, slow or oversized answers and unusable addresses. initTestCase builds one
 * Ambiente and one server shared by every test and publishes the data module through the global
 * dmZUV. init points all four service settings at the server, resets it and the recorded prompts,
 * and inserts a fresh customer whose four address fields hold "antes", so each test can tell
 * whether the lookup wrote anything.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "platform/pickdialog.h"
#include "registers/cep/buscacep.h"
#include "support/dmfixture.h"
#include "support/fakecepserver.h"
#include "support/modalscript.h"

#include <QListWidget>
#include <QTcpServer>
#include <QTest>

// The postal-code lookup against a fake service on 127.0.0.1: the requests it
// sends, the answers it reads, and what it writes into a customer record.
class TestBuscaCep : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> m_amb;
    // Built after m_amb and shared by every test; its requests list records what each lookup sent,
    // and answer() registers the reply for a target.
    std::unique_ptr<FakeCepServer> m_servidor;

    DataSet *cadastro() { return m_amb->dm.tbCadastro; }
    QString campo(const char *nome) { return cadastro()->fieldByName(nome)->asString(); }
    // Kept in the order the lookup fills the fields, so tests compare it against four "antes" to
    // prove nothing was written.
    QStringList endereco() { return {campo("ENDERECO"), campo("BAIRRO"), campo("CIDADE"), campo("UF")}; }
    // Writes the same base into keys Servico1 to Servico4 of the CEP section, so every service
    // number reaches this server; init calls it again so the addresses set by unreachableOrUnset
    // do not carry into the next test.
    void apontarServicos(const QString &base)
    {
        for (int i = 1; i <= 4; ++i)
            GravarIni("zuv", "CEP", "Servico" + QString::number(i), base);
    }
    bool buscar(int servico, const QString &cep)
    {
        // The field list is given in the order the results are written; the return value is true
        // only when the address was written, as answerWritten and notFound check.
        return BuscaCEP::BuscarCEPServico(servico, cep, cadastro(), {"ENDERECO", "BAIRRO", "CIDADE", "UF"});
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        // The lookup reaches the data module through this global, so it is set before any buscar
        // call and cleared in cleanupTestCase before m_amb is destroyed.
        dmZUV = &m_amb->dm;
        m_servidor = std::make_unique<FakeCepServer>();
        // Shorter than the 4000 delay of the "too slow" row in failures, so that answer arrives
        // too late and counts as a failure without holding up the run.
        BuscaCEP::TempoLimite = 1500;
    }
    void init()
    {
        apontarServicos(m_servidor->base());
        m_servidor->clear();
        m_amb->prompt.shown.clear();
        m_amb->prompt.answers.clear();
        // A previous test can leave the record inserting or editing (servicePicker ends in edit),
        // so it is cancelled before a new insert.
        if (cadastro()->isEditing())
            cadastro()->cancel();
        // CEP is never set here, which lets answerWritten show that the lookup writes only the
        // four address fields and never the code.
        cadastro()->insert();
        cadastro()->fieldByName("NOME")->setValue("CLIENTE CEP");
        for (const char *c : {"ENDERECO", "BAIRRO", "CIDADE", "UF"})
            cadastro()->fieldByName(c)->setValue(QStringLiteral("antes"));
    }
    void cleanupTestCase()
    {
        // Cancel before m_amb is reset, so the pending insert is dropped rather than left on a
        // data set being torn down.
        if (cadastro()->isEditing())
            cadastro()->cancel();
        dmZUV = nullptr;
        m_amb.reset();
    }

    // ---- The request --------------------------------------------------------

    void requestSent_data()
    {
        QTest::addColumn<int>("servico");
        QTest::addColumn<QString>("cep");
        // Service 1 sends the code as typed, with its hyphen; services 2 to 4 strip it to eight
        // digits, as the next rows show.
        QTest::addColumn<QByteArray>("alvo");   // empty: nothing is asked
        QTest::newRow("1 keeps the hyphen") << 1 << "01001-000" << QByteArray("/web_cep.php?cep=01001-000");
        QTest::newRow("2 without hyphen") << 2 << "01001-000" << QByteArray("/v1/cep/01001000?format=xml");
        QTest::newRow("3 without hyphen") << 3 << "01001-000"
                                          << QByteArray("/webservice/clienteWebService.php?cep=01001000&formato=xml");
        QTest::newRow("4 without hyphen") << 4 << "01001-000" << QByteArray("/scripts/cep/cep.teste.php?cep=01001000");
        // Accepted lengths differ by service: service 2 takes seven characters while service 1
        // refuses them, service 3 refuses an empty code and service 4 refuses ten characters.
        QTest::newRow("2 takes 7 characters") << 2 << "0100100" << QByteArray("/v1/cep/0100100?format=xml");
        QTest::newRow("1 refuses 7") << 1 << "0100100" << QByteArray();
        QTest::newRow("3 refuses empty") << 3 << "" << QByteArray();
        QTest::newRow("4 refuses 10") << 4 << "01001-0000" << QByteArray();
        // Typed characters travel as data, never as parts of the request.
        QTest::newRow("1 query characters") << 1 << "0100&x=1" << QByteArray("/web_cep.php?cep=0100%26x%3D1");
        // The '/', '?' and '=' typed in the code are encoded as %2F, %3F and %3D inside the path
        // segment, so format=xml stays the only query.
        QTest::newRow("2 path characters") << 2 << "../a?b=c" << QByteArray("/v1/cep/..%2Fa%3Fb%3Dc?format=xml");
    }
    void requestSent()
    {
        QFETCH(int, servico);
        QFETCH(QString, cep);
        QFETCH(QByteArray, alvo);
        buscar(servico, cep);
        // An empty target means the code is refused before any connection: no request reaches the
        // server and exactly one warning with this text, title and kind is shown.
        if (alvo.isEmpty()) {
            QVERIFY(m_servidor->requests.isEmpty());
            QCOMPARE(m_amb->prompt.texts(), QStringList{"CEP nulo ou inválido."});
            QCOMPARE(m_amb->prompt.shown.first().title, QString("Erro - Aviso do Sistema"));
            QCOMPARE(m_amb->prompt.shown.first().kind, Prompt::Kind::Warning);
        } else {
            QCOMPARE(m_servidor->requests.size(), 1);
            QCOMPARE(m_servidor->requests.first().target, alvo);
        }
        // Checked in both branches: neither a refused code nor a sent request may change the four
        // fields here.
        QCOMPARE(endereco(), QStringList({"antes", "antes", "antes", "antes"}));
    }

    void service2Headers()
    {
        buscar(2, "01001000");
        QCOMPARE(m_servidor->requests.size(), 1);
        // Header names are read in lower case; the three values are compared byte for byte.
        const auto h = m_servidor->requests.first().headers;
        QCOMPARE(h.value("content-type"), QByteArray("text/html"));
        QCOMPARE(h.value("accept"), QByteArray("text/html, */*"));
        QCOMPARE(h.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    }

    // ---- The answers ----------------------------------------------------------

    void answerWritten_data()
    {
        QTest::addColumn<int>("servico");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QStringList>("esperado");
        // Encoded to Latin-1, so 'ç', 'é' and 'ã' are single bytes; the two service 1 rows check
        // they are decoded with and without an encoding declaration.
        const QByteArray latin1 = QString("<r><tipo_logradouro>Praça</tipo_logradouro><logradouro>da Sé</logradouro>"
                                          "<bairro>Sé</bairro><cidade>São Paulo</cidade><uf>SP</uf></r>").toLatin1();
        // Service 1 joins tipo_logradouro "Praça" and logradouro "da Sé" with one space into
        // "Praça da Sé"; service 2 has no type element and gives the street as sent.
        const QStringList se = {"Praça da Sé", "Sé", "São Paulo", "SP"};
        QTest::newRow("1 latin-1 declared") << 1 << "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + latin1 << se;
        QTest::newRow("1 latin-1 undeclared") << 1 << latin1 << se;
        QTest::newRow("2 utf-8") << 2
                                 << QString("<?xml version=\"1.0\" encoding=\"utf-8\"?><result><logradouro>Praça da Sé</logradouro>"
                                            "<bairro>Sé</bairro><cidade>São Paulo</cidade><estado>SP</estado></result>").toUtf8()
                                 << se;
        // Service 3 needs sucesso 1 and reads estado instead of uf; tipoLogradouro "Rua" and
        // logradouro "XV" are joined into "Rua XV".
        QTest::newRow("3 found") << 3
                                 << QString("<endereco><cep><sucesso>1</sucesso></cep><dados><tipoLogradouro>Rua</tipoLogradouro>"
                                            "<logradouro>XV</logradouro><bairro>Centro</bairro><cidade>Curitiba</cidade>"
                                            "<estado>PR</estado></dados></endereco>").toLatin1()
                                 << QStringList{"Rua XV", "Centro", "Curitiba", "PR"};
        // Service 4's fields sit inside a retorno element under an arbitrary root.
        QTest::newRow("4 nested") << 4
                                  << QByteArray("<x><retorno><logradouro>Av Brasil</logradouro><bairro>Jardim</bairro>"
                                                "<cidade>Rio</cidade><uf>RJ</uf></retorno></x>")
                                  << QStringList{"Av Brasil", "Jardim", "Rio", "RJ"};
        // BAIRRO is absent from this answer, and its field is written as an empty string rather
        // than left at "antes".
        QTest::newRow("missing node is empty") << 2
                                               << QByteArray("<r><logradouro>Rua A</logradouro><cidade>Rio</cidade><estado>RJ</estado></r>")
                                               << QStringList{"Rua A", "", "Rio", "RJ"};
    }
    void answerWritten()
    {
        QFETCH(int, servico);
        QFETCH(QByteArray, corpo);
        QFETCH(QStringList, esperado);
        // Built with the same UrlServico the lookup uses, with scheme and host removed, so the
        // registered answer matches the request's path and query whatever the service's address
        // looks like.
        const QByteArray alvo = BuscaCEP::UrlServico(servico, "01001000").toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        m_servidor->answer(alvo, corpo);
        QVERIFY(buscar(servico, "01001000"));
        QCOMPARE(endereco(), esperado);
        // A successful lookup shows no prompt; if one appears, its text is printed to explain the
        // failure.
        QVERIFY2(m_amb->prompt.shown.isEmpty(), qPrintable(m_amb->prompt.lastText()));
        QCOMPARE(campo("CEP"), QString());   // the CEP itself is the caller's
    }

    // A service that does not know the CEP leaves what the user typed.
    void notFound_data()
    {
        QTest::addColumn<int>("servico");
        QTest::addColumn<QByteArray>("corpo");
        // sucesso 0 counts as not found even though the dados element carries a street.
        QTest::newRow("3 sucesso 0") << 3
                                     << QByteArray("<endereco><cep><sucesso>0</sucesso></cep><dados><logradouro>X</logradouro>"
                                                   "</dados></endereco>");
        // A service 1 answer with every address element empty counts as not found.
        QTest::newRow("1 empty nodes") << 1
                                       << QByteArray("<webservicecep><resultado>0</resultado><tipo_logradouro/><logradouro/>"
                                                     "<bairro/><cidade/><uf/></webservicecep>");
        // With a root other than endereco, service 3 reports not found although dados and
        // logradouro are present.
        QTest::newRow("3 other document element") << 3 << QByteArray("<r><dados><logradouro>X</logradouro></dados></r>");
    }
    void notFound()
    {
        QFETCH(int, servico);
        QFETCH(QByteArray, corpo);
        m_servidor->answer(BuscaCEP::UrlServico(servico, "01001000").toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), corpo);
        QVERIFY(!buscar(servico, "01001000"));
        // Not found gives this single prompt and returns false; only failures further down use
        // "Erro ao localizar CEP.".
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Serviço indisponível / CEP não encontrado!"});
        QCOMPARE(endereco(), QStringList({"antes", "antes", "antes", "antes"}));
    }

    void failures_data()
    {
        // Each row answers service 2's target with its status, body and delay, the content type
        // being text/xml in all rows; every row must end with the same error prompt.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("atraso");
        QTest::newRow("404") << 404 << QByteArray("<r/>") << 0;
        QTest::newRow("500") << 500 << QByteArray("<r><uf>SP</uf></r>") << 0;
        // Not well-formed XML: the br and html elements are never closed.
        QTest::newRow("html page") << 200 << QByteArray("<html><body>oops<br></body>") << 0;
        QTest::newRow("empty body") << 200 << QByteArray() << 0;
        // The 4000 delay outlasts the 1500 TempoLimite set in initTestCase.
        QTest::newRow("too slow") << 200 << QByteArray("<r><uf>SP</uf></r>") << 4000;
        // 200 * 1024 = 204800 bytes inside uf; the lookup must fail rather than write that text
        // into the field.
        QTest::newRow("too big") << 200 << "<r><uf>" + QByteArray(200 * 1024, 'a') + "</uf></r>" << 0;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(int, atraso);
        m_servidor->answer("/v1/cep/01001000?format=xml", FakeCepServer::Answer{status, corpo, "text/xml", atraso});
        QVERIFY(!buscar(2, "01001000"));
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Erro ao localizar CEP."});
        // Failures use the title "Erro" and the Error kind, unlike the warning for a refused code
        // in requestSent.
        QCOMPARE(m_amb->prompt.shown.first().title, QString("Erro"));
        QCOMPARE(m_amb->prompt.shown.first().kind, Prompt::Kind::Error);
        QCOMPARE(endereco(), QStringList({"antes", "antes", "antes", "antes"}));
    }

    void unreachableOrUnset_data()
    {
        QTest::addColumn<QString>("base");
        // "refused" is a marker that the test replaces with a real local address.
        QTest::newRow("connection refused") << "refused";
        QTest::newRow("no address") << "";
        QTest::newRow("not http") << "file:///etc";
    }
    void unreachableOrUnset()
    {
        QFETCH(QString, base);
        if (base == "refused") {
            QTcpServer fechado;
            // Port 0 lets the system choose a free local port, which is then read back for the
            // base address.
            QVERIFY(fechado.listen(QHostAddress::LocalHost, 0));
            base = QStringLiteral("http://127.0.0.1:%1").arg(fechado.serverPort());
        }
        // Overrides the addresses set in init; the next init restores them.
        apontarServicos(base);
        // Service 4 has no built-in address, so an empty setting leaves it without one.
        QVERIFY(!buscar(4, "01001000"));
        // All three rows end in the same error prompt, and the record keeps "antes".
        QCOMPARE(m_amb->prompt.texts(), QStringList{"Erro ao localizar CEP."});
        QCOMPARE(endereco(), QStringList({"antes", "antes", "antes", "antes"}));
    }

    // ---- Choosing the service -------------------------------------------------

    void serviceFromSettings_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("servico");
        QTest::newRow("1") << "Serviço de CEP on-line 1" << 1;
        QTest::newRow("4") << "Serviço de CEP on-line 4" << 4;
        // The match is case-sensitive: the lower-case spelling yields 0, like an empty setting.
        QTest::newRow("other case") << "serviço de cep on-line 2" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void serviceFromSettings()
    {
        QFETCH(QString, site);
        QFETCH(int, servico);
        // The customer inserted by init is not needed here, so it is cancelled before tbConfig is
        // edited and posted.
        cadastro()->cancel();
        m_amb->dm.tbConfig->edit();
        m_amb->dm.tbConfig->fieldByName("SITECEP")->setValue(site);
        m_amb->dm.tbConfig->post();
        // The two exact texts give services 1 and 4; anything else returns 0 and shows the prompt
        // to choose a service in the settings.
        QCOMPARE(BuscaCEP::BuscarCEPOnLine(), servico);
        if (servico)
            QVERIFY(m_amb->prompt.shown.isEmpty());
        else
            QCOMPARE(m_amb->prompt.texts(),
                     QStringList{"Selecione nas Configurações do programa o Serviço para consulta on-line do CEP"});
    }

    void servicePicker_data()
    {
        // The row to choose in the dialog's list, counted from 0.
        QTest::addColumn<int>("linha");   // -1: cancel
        QTest::addColumn<int>("servico");
        // Row 2, the third entry, gives service 3.
        QTest::newRow("third") << 2 << 3;
        QTest::newRow("cancelled") << -1 << 0;
    }
    void servicePicker()
    {
        QFETCH(int, linha);
        QFETCH(int, servico);
        // Posted first, so the later isEditing check shows that EscolherServico itself puts the
        // record into edit, whether the picker is accepted or cancelled.
        cadastro()->post();
        QVERIFY(!cadastro()->isEditing());
        QStringList vistos;
        ModalScript script;
        script.steps << [&](QWidget *w) {
            auto *p = qobject_cast<TPickDialog *>(w);
            QVERIFY(p);
            // The entries are copied before closing so the test can compare them once the dialog
            // is gone.
            vistos = p->items();
            QCOMPARE(p->windowTitle(), QString("Selecionar Serviço"));
            // reject() returns void, so returning it ends the void lambda and skips the row
            // choice.
            if (linha < 0)
                return p->reject();
            p->lbItens->setCurrentRow(linha);
            p->accept();
        };
        QCOMPARE(BuscaCEP::EscolherServico(cadastro()), servico);
        // The picker offers the four services in order, so row n gives service n + 1.
        QCOMPARE(vistos, QStringList({"CEP on-line 1", "CEP on-line 2", "CEP on-line 3", "CEP on-line 4"}));
        QVERIFY(cadastro()->isEditing());
        // Choosing a service does not look anything up: the fields keep "antes".
        QCOMPARE(endereco(), QStringList({"antes", "antes", "antes", "antes"}));
    }
};

QTEST_MAIN(TestBuscaCep)
#include "tst_buscacep.moc"

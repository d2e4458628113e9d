/*
 * Tests the about box's update check against a local HTTP server that the test controls, along
 * with the version comparison and the address filter the check relies on. ServidorManifesto
 * listens on a system-chosen loopback port and logs each request line in pedidos. It answers every
 * request with the one status and body set through responder. Each test gets a fresh temporary
 * home through ZUV_HOME and a FakePrompt whose shown list collects the prompts. checkTellsTheUser
 * writes the address to the ini, clicks bbAtualizar and waits for exactly one prompt, then checks
 * its kind and opening text.
 */
#include "ground/inifile.h"
#include "admin/sobre/atualizacao.h"
#include "core/util/sharedparams.h"
#include "admin/sobre/telasobre.h"
#include "support/fakeprompt.h"

#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A one-answer HTTP server on 127.0.0.1: records each request line and answers
// every request with the same status and body.
class ServidorManifesto : public QObject
{
public:
    // Each accepted socket is parented to this object, so it is destroyed with the server, and its
    // readyRead feeds ler. Listening on port 0 lets the system pick a free port, which porta()
    // reads back.
    ServidorManifesto()
    {
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several queued connections, so the loop
            // drains them all.
            while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { ler(s); });
            }
        });
        m_servidor.listen(QHostAddress::LocalHost, 0);
    }
    quint16 porta() const { return m_servidor.serverPort(); }
    void responder(int status, const QByteArray &corpo)
    {
        m_status = status;
        m_corpo = corpo;
    }
    QStringList pedidos;

private:
    // Bytes are collected per socket until the blank line that ends the headers arrives, so a
    // request split across reads is answered once. Only the request line is kept, e.g. "GET
    // /atualizacao/zuv.json HTTP/1.1". The socket is closed right after the reply is written.
    void ler(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        pedidos << QString::fromLatin1(buf.left(buf.indexOf("\r\n")));
        // Any status other than 200 gets the reason text " Not Found", e.g. 404 gives "HTTP/1.1
        // 404 Not Found".
        QByteArray r = "HTTP/1.1 " + QByteArray::number(m_status) + (m_status == 200 ? " OK" : " Not Found") + "\r\n";
        r += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(m_corpo.size())
             + "\r\nConnection: close\r\n\r\n" + m_corpo;
        s->write(r);
        s->disconnectFromHost();
    }
    QTcpServer m_servidor;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_status = 200;
    QByteArray m_corpo;
};

} // namespace

// The update check of the about box against a local fake: it only tells.
class TestTelaSobreAtualizacao : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<FakePrompt> m_prompt;

private slots:
    // Each test starts from an empty home, so an address written by GravarIni in one row cannot
    // reach the next. The version is fixed at 8.0.1 so that the expected messages can quote it.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("ZUV_HOME", m_home->path().toLocal8Bit());
        m_prompt = std::make_unique<FakePrompt>();
        VersaoExecutavel = "8.0.1";
    }
    // Undoes init in reverse order, removing the temporary home last.
    void cleanup()
    {
        m_prompt.reset();
        qunsetenv("ZUV_HOME");
        m_home.reset();
    }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("resultado");   // 9: not comparable
        QTest::newRow("older") << "8.0.1" << "8.1.0" << -1;
        QTest::newRow("numeric, not text") << "8.9" << "8.10" << -1;
        QTest::newRow("missing parts are 0") << "8.0" << "8.0.0.0" << 0;
        QTest::newRow("newer") << "10.0" << "9.9.9" << 1;
        QTest::newRow("letters") << "8.0.1" << "8.1-beta" << 9;
        QTest::newRow("empty part") << "8..1" << "8.0.1" << 9;
        QTest::newRow("sign") << "8.0.1" << "+9" << 9;
        QTest::newRow("empty") << "8.0.1" << "" << 9;
    }
    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, resultado);
        // Only the sign of the result is checked. "8.9" against "8.10" must come out negative,
        // which proves parts are compared as numbers (9 < 10), not as text.
        const std::optional<int> c = CompararVersoes(a, b);
        if (resultado == 9)
            QVERIFY(!c);
        else
            QCOMPARE(c.value() < 0 ? -1 : c.value() > 0 ? 1 : 0, resultado);
    }

    void acceptedAddresses_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("aceito");
        // https is accepted for any host, plain http only for loopback names, and every other
        // scheme, or none, is refused.
        QTest::newRow("https") << "https://www.zuv.com.br/atualizacao/zuv.json" << true;
        QTest::newRow("http to this machine") << "http://127.0.0.1:8080/zuv.json" << true;
        QTest::newRow("http to localhost") << "http://localhost/zuv.json" << true;
        QTest::newRow("http to IPv6 loopback") << "http://[::1]/zuv.json" << true;
        QTest::newRow("plain http elsewhere") << "http://www.zuv.com.br/zuv.json" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/zuv.json" << false;
        QTest::newRow("no scheme") << "www.zuv.com.br/zuv.json" << false;
    }
    void acceptedAddresses()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, aceito);
        QCOMPARE(EnderecoAtualizacaoAceito(QUrl(endereco)), aceito);
    }

    // With no Endereco entry the default address is used, and it must pass the filter itself. A
    // value saved with surrounding spaces comes back trimmed.
    void addressFromSettingsOrTheMakers()
    {
        QCOMPARE(EnderecoAtualizacao(), EnderecoAtualizacaoPadrao);
        QVERIFY(EnderecoAtualizacaoAceito(QUrl(EnderecoAtualizacaoPadrao)));
        GravarIni("zuv", "Atualizacao", "Endereco", " https://espelho.loja/zuv.json ");
        QCOMPARE(EnderecoAtualizacao(), QString("https://espelho.loja/zuv.json"));
    }

    void checkTellsTheUser_data()
    {
        QTest::addColumn<QString>("endereco");   // "fake", "closed" or an address
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");      // the start of the message
        // Kinds are held as int because the data column is declared int.
        const int info = int(Prompt::Kind::Information), aviso = int(Prompt::Kind::Warning);
        // The messages use "\r" as their line break.
        const QString sem = "Não há novas versões disponíveis.\r\rVersão atual: 8.0.1";
        const QString invalido = "Nenhuma atualização encontrada no servidor...";
        QTest::newRow("newer")
            << "fake" << 200 << QByteArray(R"({"versao": "8.1.0", "notas": "Relatório de vendas.\nCorreções."})") << info
            << "Nova versão disponível.\r\rVersão atual: 8.0.1\rNova versão: 8.1.0\r\rO que há de novo:\r"
               "Relatório de vendas.\nCorreções.\r\rInstale a nova versão pelos pacotes do sistema ou peça ao suporte técnico.";
        QTest::newRow("same") << "fake" << 200 << QByteArray(R"({"versao": "8.0.1.0"})") << info << sem;
        QTest::newRow("older") << "fake" << 200 << QByteArray(R"({"versao": "7.9", "notas": "x"})") << info << sem;
        QTest::newRow("not JSON") << "fake" << 200 << QByteArray("versao=8.1.0") << aviso << invalido;
        QTest::newRow("no version") << "fake" << 200 << QByteArray(R"({"notas": "8.1.0"})") << aviso << invalido;
        QTest::newRow("version not a number") << "fake" << 200 << QByteArray(R"({"versao": "oito"})") << aviso << invalido;
        QTest::newRow("missing manifest") << "fake" << 404 << QByteArray("{}") << aviso << invalido;
        // The body is over 100 KiB and still names a newer version, yet it must be reported like
        // an invalid manifest.
        QTest::newRow("too large") << "fake" << 200
                                   << QByteArray(R"({"versao": "9.0", "notas": ")") + QByteArray(100 * 1024, 'x') + "\"}"
                                   << aviso << invalido;
        // "closed" points at a loopback port where nothing listens, so the connection fails.
        QTest::newRow("unreachable") << "closed" << 0 << QByteArray() << aviso
                                     << "Não foi possível conectar ao servidor de atualização ou\rnão há conexão com a Internet.";
        // The rejected address is reported with no request at all, so the fake server must see
        // nothing.
        QTest::newRow("plain http elsewhere") << "http://atualizacao.invalid/zuv.json" << 0 << QByteArray() << aviso
                                              << "Endereço de atualização não aceito (use https):\r";
    }
    void checkTellsTheUser()
    {
        QFETCH(QString, endereco);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        ServidorManifesto servidor;
        servidor.responder(status, corpo);
        if (endereco == "fake") {
            endereco = QString("http://127.0.0.1:%1/atualizacao/zuv.json").arg(servidor.porta());
        } else if (endereco == "closed") {
            // livre only reserves a free port number; it is destroyed at the end of the block, so
            // nothing listens there when the check runs.
            QTcpServer livre;
            QVERIFY(livre.listen(QHostAddress::LocalHost, 0));
            endereco = QString("http://127.0.0.1:%1/zuv.json").arg(livre.serverPort());
        }
        GravarIni("zuv", "Atualizacao", "Endereco", endereco);

        // Opening the window must not start a check or show a prompt.
        TTelaSobre tela;
        QVERIFY(m_prompt->shown.isEmpty());
        QTest::mouseClick(tela.bbAtualizar, Qt::LeftButton);
        // The check answers asynchronously; QTRY keeps processing events for up to 10 s until the
        // prompt appears.
        QTRY_COMPARE_WITH_TIMEOUT(m_prompt->shown.size(), 1, 10000);
        const Prompt::Request &r = m_prompt->shown.first();
        QCOMPARE(int(r.kind), tipo);
        QVERIFY2(r.text.startsWith(texto), qPrintable(r.text));
        // The button must be usable again after every outcome, error cases included.
        QVERIFY(tela.bbAtualizar->isEnabled());
        // Only rows that point at the fake server must have made exactly one GET for the manifest
        // path.
        if (endereco.contains(QString::number(servidor.porta())))
            QCOMPARE(servidor.pedidos, QStringList{"GET /atualizacao/zuv.json HTTP/1.1"});
        else
            QVERIFY(servidor.pedidos.isEmpty());
    }
};

QTEST_MAIN(TestTelaSobreAtualizacao)
#include "tst_telasobre_atualizacao.moc"

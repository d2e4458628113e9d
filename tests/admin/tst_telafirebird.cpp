/*
 * Tests the machine report for the database server: reading RemoteBindAddress from the server's
 * settings text, judging whether a bind address is local only, detecting an installation under a
 * given root folder, building install instructions from a detected state, and filling the window's
 * labels. The pure functions get crafted inputs. The window is checked both on the live machine,
 * by pattern, and through Preencher with fatosBase plus one change per row, by exact text. init
 * points ZUV_HOME at a new temporary folder for each test and cleanup unsets it and deletes the
 * folder, so each test starts with an empty home.
 */
#include "ground/inifile.h"
#include "admin/firebird/firebirddiag.h"
#include "admin/firebird/telafirebird.h"
#include "support/fakeprompt.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Creates missing parent folders first. Only the owner's execute bit is added on request; other
// permissions stay as created.
void criarArquivo(const QString &caminho, const QByteArray &conteudo = {}, bool executavel = false)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    if (executavel)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// A complete server machine with every server component present, so each row of rotulosDosFatos
// changes just one fact.
FatosMaquina fatosBase()
{
    FatosMaquina f;
    f.sistema = "Debian GNU/Linux 12 (bookworm)";
    f.versaoSistema = "6.1.0-18-amd64";
    // Shown as "2,00 GB" under the Brazilian Portuguese locale, which uses a decimal comma.
    f.memoriaDisponivel = 2 * 1024LL * 1024 * 1024;
    f.memoriaTotal = 8 * 1024LL * 1024 * 1024;
    f.sistema64 = true;
    f.larguraTela = 1920;
    f.alturaTela = 1080;
    f.ipLocal = "192.168.0.7";
    f.localBaseDados = "localhost:/var/lib/firebird/3.0/data/zuv.fdb";
    f.tipoRede = "servidor";
    f.firebird.motorEmbutido = true;
    f.firebird.pastaFirebird = "/usr/lib/x86_64-linux-gnu/firebird/3.0/";
    f.firebird.bibliotecaCliente = true;
    f.firebird.servidorInstalado = true;
    f.firebird.servidorAtivo = true;
    f.firebird.confLido = true;
    return f;
}

} // namespace

class TestTelaFirebird : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;

private slots:
    // As the program sets it at start-up.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        // Set before each test so nothing the window reads or writes under the home folder carries
        // over.
        qputenv("ZUV_HOME", m_home->path().toLocal8Bit());
    }
    void cleanup()
    {
        qunsetenv("ZUV_HOME");
        m_home.reset();
    }

    void lerRemoteBindAddress_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QString>("valor");
        // Commented lines are skipped, so only the uncommented assignment counts.
        QTest::newRow("Debian's file") << QByteArray("# comment\n#RemoteBindAddress =\nRemoteBindAddress = localhost\n")
                                       << "localhost";
        QTest::newRow("not set") << QByteArray("RemoteServicePort = 3050\n") << "";
        QTest::newRow("only commented") << QByteArray("#RemoteBindAddress = localhost\n") << "";
        QTest::newRow("set empty") << QByteArray("RemoteBindAddress =\n") << "";
        QTest::newRow("trailing comment") << QByteArray("RemoteBindAddress = 192.168.0.5 # LAN\n") << "192.168.0.5";
        // The last assignment wins even when it is empty, and \r\n endings are handled.
        QTest::newRow("last line wins") << QByteArray("RemoteBindAddress = localhost\r\nRemoteBindAddress =\r\n") << "";
        QTest::newRow("any case, no blanks") << QByteArray("remotebindaddress=127.0.0.1") << "127.0.0.1";
        // Only a line whose key is exactly the name counts; a longer key that contains it is
        // ignored.
        QTest::newRow("another key containing the name")
            << QByteArray("RemoteBindAddress = localhost\nXRemoteBindAddress = 0.0.0.0\n") << "localhost";
    }
    void lerRemoteBindAddress()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QString, valor);
        QCOMPARE(LerRemoteBindAddress(conf), valor);
    }

    void escutaSomenteLocal_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("local");
        QTest::newRow("every interface") << "" << false;
        QTest::newRow("localhost") << "localhost" << true;
        // Matching ignores case, and both the IPv4 and IPv6 loopback addresses count as local.
        QTest::newRow("LOCALHOST") << "LOCALHOST" << true;
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("::1") << "::1" << true;
        QTest::newRow("0.0.0.0") << "0.0.0.0" << false;
        QTest::newRow("LAN address") << "192.168.0.5" << false;
    }
    void escutaSomenteLocal()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, local);
        QCOMPARE(EscutaSomenteLocal(endereco), local);
    }

    void verificarFirebirdNaRaiz_data()
    {
        QTest::addColumn<bool>("instalado");
        QTest::newRow("every package") << true;
        QTest::newRow("nothing") << false;
    }
    void verificarFirebirdNaRaiz()
    {
        QFETCH(bool, instalado);
        QTemporaryDir raiz;
        const QString r = raiz.path() + "/";
        if (instalado) {
            // Lays out the server guard, client library, engine plugin and settings file under the
            // temporary root; VerificarFirebird looks only beneath the root it is given.
            criarArquivo(r + "usr/sbin/fbguard", "#!/bin/sh\n", true);
            criarArquivo(r + "usr/lib/x86_64-linux-gnu/libfbclient.so.2");
            criarArquivo(r + "usr/lib/x86_64-linux-gnu/firebird/3.0/plugins/libEngine12.so");
            criarArquivo(r + "etc/firebird/3.0/firebird.conf", "RemoteBindAddress = localhost\n");
        }
        const EstadoFirebird e = VerificarFirebird(raiz.path());
        QCOMPARE(e.servidorInstalado, instalado);
        QCOMPARE(e.bibliotecaCliente, instalado);
        QCOMPARE(e.motorEmbutido, instalado);
        // The engine folder is reported with the root prefix and a trailing slash, and is empty
        // when nothing is found.
        QCOMPARE(e.pastaFirebird, instalado ? r + "usr/lib/x86_64-linux-gnu/firebird/3.0/" : QString());
        QCOMPARE(e.confLido, instalado);
        QCOMPARE(e.remoteBindAddress, instalado ? QString("localhost") : QString());
    }

    void instrucoes_data()
    {
        QTest::addColumn<bool>("motor");
        QTest::addColumn<bool>("cliente");
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<bool>("ativo");
        QTest::addColumn<QString>("bind");
        QTest::addColumn<bool>("paraServidor");
        QTest::addColumn<QStringList>("contem");
        QTest::addColumn<QStringList>("naoContem");
        QTest::newRow("nothing installed, workstation")
            << false << false << false << false << "" << false
            << QStringList{"sudo apt-get install firebird3.0-server-core libfbclient2"}
            << QStringList{"firebird3.0-server\n", "Centralizador"};
        QTest::newRow("complete machine, workstation")
            << true << true << true << true << "" << false
            << QStringList{"nada a instalar."} << QStringList{"apt-get install"};
        // A server role missing its server gets the install step and the bind edit, but no start
        // step.
        QTest::newRow("server missing")
            << true << true << false << false << "" << true
            << QStringList{"sudo apt-get install firebird3.0-server\n", "RemoteBindAddress ="}
            << QStringList{"systemctl start"};
        // Installed but stopped and local only: start it, clear the bind address, then restart.
        QTest::newRow("server stopped, local only")
            << true << true << true << false << "localhost" << true
            << QStringList{"sudo systemctl start firebird3.0", "RemoteBindAddress =", "systemctl restart"}
            << QStringList{"apt-get install"};
        // A running server open to the network leaves only the ownership step.
        QTest::newRow("server running for the network")
            << true << true << true << true << "" << true
            << QStringList{"chown firebird:firebird"} << QStringList{"apt-get install", "systemctl", "RemoteBindAddress"};
    }
    void instrucoes()
    {
        QFETCH(bool, motor);
        QFETCH(bool, cliente);
        QFETCH(bool, servidor);
        QFETCH(bool, ativo);
        QFETCH(QString, bind);
        QFETCH(bool, paraServidor);
        QFETCH(QStringList, contem);
        QFETCH(QStringList, naoContem);
        EstadoFirebird e;
        e.motorEmbutido = motor;
        e.bibliotecaCliente = cliente;
        e.servidorInstalado = servidor;
        e.servidorAtivo = ativo;
        // confLido follows servidor in every row, so the settings file counts as read only where a
        // server is installed.
        e.confLido = servidor;
        e.remoteBindAddress = bind;
        const QString texto = InstrucoesFirebird(e, paraServidor);
        for (const QString &c : contem)
            QVERIFY2(texto.contains(c), qPrintable(c + " not in:\n" + texto));
        for (const QString &c : naoContem)
            QVERIFY2(!texto.contains(c), qPrintable(c + " in:\n" + texto));
    }

    void rotulosDaMaquina()
    {
        GravarIni("rede", "ServerEngine", "TipoConfig", "cliente");
        GravarIni("rede", "Config", "Database", "/var/lib/firebird/3.0/data/zuv.fdb");
        GravarIni("rede", "Config", "Hostname", "centralizador");
        TTelaFirebird tela;
        QCOMPARE(tela.windowTitle(), QString("Instalador do Servidor Firebird"));
        // The live machine's values vary, so labels are checked by shape: system name with the
        // version in parentheses.
        QVERIFY(tela.rotuloVersaoWindows->text().contains(QRegularExpression("^.+ \\(.+\\)$")));
        // Two sizes with a comma and two decimals, each with an optional unit prefix.
        QVERIFY(tela.rotuloRam->text().contains(QRegularExpression("^\\d+,\\d\\d [KMGT]?B / \\d+,\\d\\d [KMGT]?B$")));
        QVERIFY(tela.lbResol->text().contains(QRegularExpression("^\\d+ x \\d+$")));
        QVERIFY(!tela.lbIpLocal->text().isEmpty());
        QCOMPARE(tela.rotuloTipoRede2->text(), QString("CLIENTE"));
        // The host name from the settings is joined to the database path with a colon.
        QCOMPARE(tela.rotuloLocalBaseDados2->text(), QString("centralizador:/var/lib/firebird/3.0/data/zuv.fdb"));
        // The tests themselves run on the embedded engine through the client library.
        QCOMPARE(tela.lbMotorEmbutido->text(), QString("SIM"));
        QCOMPARE(tela.lbFbClient->text(), QString("(libfbclient.so.2)"));
        QVERIFY(!tela.lbLocalFirebird->text().isEmpty());
        // The live machine may or may not have a server installed.
        QVERIFY(QStringList({"SIM", "NÃO"}).contains(tela.lbServInstal->text()));
        QVERIFY(!tela.memoInstrucoes->toPlainText().isEmpty());
    }

    void rotulosDosFatos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("system") << "" << "rotuloVersaoWindows" << "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)";
        QTest::newRow("memory") << "" << "rotuloRam" << "2,00 GB / 8,00 GB";
        QTest::newRow("64 bits") << "" << "lb64bits" << "(64 bits)";
        QTest::newRow("32 bits") << "32" << "lb64bits" << "";
        QTest::newRow("screen") << "" << "lbResol" << "1920 x 1080";
        QTest::newRow("address") << "" << "lbIpLocal" << "192.168.0.7";
        QTest::newRow("database") << "" << "rotuloLocalBaseDados2" << "localhost:/var/lib/firebird/3.0/data/zuv.fdb";
        QTest::newRow("role") << "" << "rotuloTipoRede2" << "SERVIDOR";
        QTest::newRow("role not set") << "semPapel" << "rotuloTipoRede2" << "MONO";
        QTest::newRow("server installed") << "" << "lbServInstal" << "SIM";
        QTest::newRow("server running") << "" << "lbServAtivo" << "Ativo: SIM";
        QTest::newRow("no server") << "semServidor" << "lbServInstal" << "NÃO";
        QTest::newRow("no server running") << "semServidor" << "lbServAtivo" << "Ativo: -";
        QTest::newRow("engine folder") << "" << "lbLocalFirebird" << "/usr/lib/x86_64-linux-gnu/firebird/3.0/";
        QTest::newRow("no engine") << "semMotor" << "lbMotorEmbutido" << "NÃO";
        QTest::newRow("no engine folder") << "semMotor" << "lbLocalFirebird" << "";
        QTest::newRow("client library") << "" << "lbFbClient" << "(libfbclient.so.2)";
        QTest::newRow("no client library") << "semCliente" << "lbFbClient" << "(-)";
        QTest::newRow("network") << "" << "lbEscutaRede" << "SIM";
        QTest::newRow("local only") << "local" << "lbEscutaRede" << "NÃO (RemoteBindAddress = localhost)";
        QTest::newRow("no settings file") << "semConf" << "lbEscutaRede" << "-";
    }
    void rotulosDosFatos()
    {
        QFETCH(QString, caso);
        QFETCH(QString, rotulo);
        QFETCH(QString, texto);
        FatosMaquina f = fatosBase();
        // An empty caso keeps the base facts; each other caso changes one fact, except semServidor
        // and semMotor, which clear a pair.
        if (caso == "32")
            f.sistema64 = false;
        else if (caso == "semPapel")
            f.tipoRede.clear();
        else if (caso == "semServidor")
            f.firebird.servidorInstalado = f.firebird.servidorAtivo = false;
        else if (caso == "semMotor")
            f.firebird.motorEmbutido = false, f.firebird.pastaFirebird.clear();
        else if (caso == "semCliente")
            f.firebird.bibliotecaCliente = false;
        else if (caso == "local")
            f.firebird.remoteBindAddress = "localhost";
        else if (caso == "semConf")
            f.firebird.confLido = false;
        TTelaFirebird tela;
        tela.Preencher(f);
        // Labels are found by object name, so each row's rotulo must match a widget's object name.
        auto *l = tela.findChild<QLabel *>(rotulo);
        QVERIFY(l);
        QCOMPARE(l->text(), texto);
    }

    void copiarParaAreaDeTransferencia()
    {
        FakePrompt prompt;
        TTelaFirebird tela;
        tela.show();
        // Waits until the window is exposed so the screenshot has content.
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QGuiApplication::clipboard()->clear();
        tela.botaoPrintScreen->click();
        const QPixmap imagem = QGuiApplication::clipboard()->pixmap();
        QVERIFY(!imagem.isNull());
        // The image size, divided by the device pixel ratio, equals the window size in logical
        // pixels.
        QCOMPARE(imagem.size() / imagem.devicePixelRatio(), tela.size());
        tela.botaoCopiarInstrucoes->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), tela.memoInstrucoes->toPlainText());
        // Each copy is confirmed by its own message, in click order.
        QCOMPARE(prompt.texts(), QStringList({"Imagem copiada para a Área de Transferência.",
                                              "Instruções copiadas para a Área de Transferência."}));
        tela.AdvGlowButton1->click();
        // AdvGlowButton1 hides the window.
        QVERIFY(!tela.isVisible());
    }
};

QTEST_MAIN(TestTelaFirebird)
#include "tst_telafirebird.moc"

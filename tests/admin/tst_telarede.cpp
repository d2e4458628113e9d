/*
 * Drives the network set-up dialog TTelaRede and the network functions beside it
 * (SepararHostPorta, HostNestaMaquina, TestarConexaoRede, VerificarServidor, ReconfigurarRede,
 * ApagarConfiguracoesRede) through Qt Test. Before each test, init makes a new temporary folder,
 * exports it as ZUV_HOME and installs a FakePrompt that records every message and hands out queued
 * answers. Cleanup undoes all of this, so no test sees another test's rede.ini or messages. Most
 * tests click the dialog's radio buttons and fill its edits, then compare the settings file, its
 * bytes or permissions, and the recorded prompts. Calls that open the dialog modally are steered
 * from inside their own event loop by quandoAberta.
 */
#include "core/data/dmzuv.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "admin/rede/rede.h"
#include "admin/rede/telarede.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Every "Section/Key" = value of rede.ini, sorted.
QStringList conteudoRede()
{
    // Flattening everything into one sorted list makes the comparison ignore the order in which
    // sections and keys were written; for example, Pass=x under [Config] becomes "Config/Pass=x".
    IniFile ini(CaminhoIni("rede"));
    QStringList out;
    for (const QString &s : ini.sections())
        for (const auto &[k, v] : ini.entries(s))
            out << s + "/" + k + "=" + v;
    out.sort();
    return out;
}

QByteArray bytesRede()
{
    QFile f(CaminhoIni("rede"));
    // A missing or unreadable file gives an empty array, so a before/after comparison also notices
    // a file that appeared in between.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `passo` on the set-up window once a modal one is showing.
void quandoAberta(std::function<void(TTelaRede &)> passo)
{
    // The timer lives on the heap because the step must run after this function returns, while the
    // tested call sits in the dialog's own modal loop; polling every 10 ms finds the window once
    // it is the active modal one.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, passo] {
        if (auto *t = qobject_cast<TTelaRede *>(QApplication::activeModalWidget())) {
            // Stopping and scheduling deletion before running the step makes the step run at most
            // once, even if it spins the event loop again.
            timer->stop();
            timer->deleteLater();
            passo(*t);
        }
    });
    timer->start();
}

// A port on 127.0.0.1 where nothing listens.
quint16 portaFechada()
{
    QTcpServer s;
    // Port 0 lets the system pick a free port, and closing the server again leaves that port with
    // no listener; if listening fails, port 1 is returned instead.
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 1;
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

} // namespace

class TestTelaRede : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    // Recreated for every test in init, so its recorded messages and queued answers start empty.
    std::unique_ptr<FakePrompt> m_prompt;

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        // Points ZUV_HOME at the new temporary folder; the tests expect rede.ini and zuv.ini to
        // live there.
        qputenv("ZUV_HOME", m_home->path().toLocal8Bit());
        m_prompt = std::make_unique<FakePrompt>();
        LimparSessao();
    }
    void cleanup()
    {
        // Teardown runs in reverse order: the prompt goes first, then the session and the
        // variable, and the folder is deleted last.
        m_prompt.reset();
        LimparSessao();
        qunsetenv("ZUV_HOME");
        m_home.reset();
    }

    // ---- Confirm writes exactly the role's settings --------------------------------

    void confirmarGravaPapel_data()
    {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QStringList>("esperado");   // "{home}" is the program folder
        // The edits are typed while the network role is on, and then mono is chosen again; mono
        // must write the program folder's zuv.fdb and blank host, user and password, whatever was
        // typed.
        QTest::newRow("single machine ignores the edits")
            << "mono" << "/outro/Lugar.fdb" << "10.0.0.1" << "x"
            << QStringList{"Config/Database={home}zuv.fdb", "Config/Hostname=", "Config/Pass=", "Config/User=",
                           "ServerEngine/TipoConfig=mono", "ServerEngine/localbdd={home}"};
        // An empty host for the server role becomes localhost; localbdd is the database path up to
        // and including its last separator, so /srv/Loja/Zuv.FDB gives /srv/Loja/.
        QTest::newRow("server keeps the path's capitals and connects through localhost")
            << "servidor" << "/srv/Loja/Zuv.FDB" << "" << "segredo"
            << QStringList{"Config/Database=/srv/Loja/Zuv.FDB", "Config/Hostname=localhost", "Config/Pass=segredo",
                           "Config/User=ZUV", "ServerEngine/TipoConfig=servidor", "ServerEngine/localbdd=/srv/Loja/"};
        QTest::newRow("server with a typed host")
            << "servidor" << "/srv/zuv.fdb" << "192.168.0.10" << "segredo"
            << QStringList{"Config/Database=/srv/zuv.fdb", "Config/Hostname=192.168.0.10", "Config/Pass=segredo",
                           "Config/User=ZUV", "ServerEngine/TipoConfig=servidor", "ServerEngine/localbdd=/srv/"};
        QTest::newRow("workstation, host trimmed")
            << "cliente" << "/var/lib/firebird/3.0/data/Zuv.fdb" << " 192.168.0.10 " << "segredo"
            << QStringList{"Config/Database=/var/lib/firebird/3.0/data/Zuv.fdb", "Config/Hostname=192.168.0.10",
                           "Config/Pass=segredo", "Config/User=ZUV", "ServerEngine/TipoConfig=cliente",
                           "ServerEngine/localbdd=/var/lib/firebird/3.0/data/"};
        // A bare alias has no separator, so localbdd is written empty.
        QTest::newRow("workstation with a server alias")
            << "cliente" << "zuv" << "centralizador/3051" << "segredo"
            << QStringList{"Config/Database=zuv", "Config/Hostname=centralizador/3051", "Config/Pass=segredo",
                           "Config/User=ZUV", "ServerEngine/TipoConfig=cliente", "ServerEngine/localbdd="};
        // Backslashes count as separators too: C:\Dados\ZUV.FDB gives localbdd C:\Dados\.
        QTest::newRow("workstation using a Windows server")
            << "cliente" << "C:\\Dados\\ZUV.FDB" << "srv" << "segredo"
            << QStringList{"Config/Database=C:\\Dados\\ZUV.FDB", "Config/Hostname=srv", "Config/Pass=segredo",
                           "Config/User=ZUV", "ServerEngine/TipoConfig=cliente", "ServerEngine/localbdd=C:\\Dados\\"};
        // An empty password box leaves the password seeded before the dialog opened, antiga, in
        // the file.
        QTest::newRow("empty password box keeps the stored one")
            << "cliente" << "/srv/zuv.fdb" << "srv" << ""
            << QStringList{"Config/Database=/srv/zuv.fdb", "Config/Hostname=srv", "Config/Pass=antiga",
                           "Config/User=ZUV", "ServerEngine/TipoConfig=cliente", "ServerEngine/localbdd=/srv/"};
    }
    void confirmarGravaPapel()
    {
        QFETCH(QString, papel);
        QFETCH(QString, database);
        QFETCH(QString, host);
        QFETCH(QString, senha);
        QFETCH(QStringList, esperado);
        // Seeds a stored password; only the last row expects it to survive.
        GravarIni("rede", "Config", "Pass", "antiga");
        TTelaRede tela;
        tela.show();
        if (papel == "mono") {
            // rbRede is clicked first so that the edits are enabled and the typed values really
            // reach them before the role is chosen.
            tela.rbRede->click();
            tela.edtDatabase->setText(database);
            tela.edtHostname->setText(host);
            tela.rbMono->click();
        } else {
            tela.rbRede->click();
            (papel == "servidor" ? tela.rbServidor : tela.rbCliente)->click();
            tela.edtDatabase->setText(database);
            tela.edtHostname->setText(host);
            tela.edtUsuario->setText("ZUV");
            tela.edtSenha->setText(senha);
        }
        tela.botaoConfirmar->click();
        // Accepted means the input passed validation and the dialog closed through confirm.
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        const QString home = m_home->path() + "/";
        // Expected rows use {home} for the temporary folder plus a trailing slash.
        esperado.replaceInStrings("{home}", home);
        QCOMPARE(conteudoRede(), esperado);
        // The file may hold the database password.
        const QFileDevice::Permissions p = QFile::permissions(CaminhoIni("rede"));
        // The owner can read the file, while group and others get neither read nor write.
        QVERIFY(p.testFlag(QFileDevice::ReadOwner));
        QVERIFY(!(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
        // Only the workstation role shows this notice; it is read from the last recorded prompt,
        // so earlier prompts do not matter.
        if (papel == "cliente") {
            const Prompt::Request &aviso = m_prompt->shown.last();
            QCOMPARE(aviso.title, QString("Utilização do programa em rede"));
            QCOMPARE(aviso.text, QString("A utilização deste programa como ESTAÇÃO DE TRABALHO pode desabilitar\r"
                                         "algumas funções que serão exclusivas do programa CENTRALIZADOR!\r\r"
                                         "Acesse o tópico Uso em Rede do arquivo de ajuda para mais informações."));
        }
    }

    void confirmarRecusado_data()
    {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("mensagem");
        // Each row must be refused before anything is written: a path of one character or of only
        // blanks is rejected, and a workstation also needs a non-blank host.
        QTest::newRow("server, one-character path")
            << "servidor" << "x" << "" << "Localização do banco de dados do servidor incorreta!";
        QTest::newRow("workstation, one-character path")
            << "cliente" << "x" << "srv" << "Localização do banco de dados no servidor incorreta!";
        QTest::newRow("workstation, blank path")
            << "cliente" << "   " << "srv" << "Localização do banco de dados no servidor incorreta!";
        QTest::newRow("workstation without host")
            << "cliente" << "/srv/zuv.fdb" << "" << "Informe o IP ou o nome do Centralizador!";
        QTest::newRow("workstation with a blank host")
            << "cliente" << "/srv/zuv.fdb" << "   " << "Informe o IP ou o nome do Centralizador!";
    }
    void confirmarRecusado()
    {
        QFETCH(QString, papel);
        QFETCH(QString, database);
        QFETCH(QString, host);
        QFETCH(QString, mensagem);
        // Seeds a stored configuration and snapshots the file's bytes, so a refusal that rewrote
        // anything would show up.
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        GravarIni("rede", "Config", "Database", "/antes/zuv.fdb");
        const QByteArray antes = bytesRede();
        TTelaRede tela;
        tela.show();
        tela.rbRede->click();
        (papel == "servidor" ? tela.rbServidor : tela.rbCliente)->click();
        tela.edtDatabase->setText(database);
        tela.edtHostname->setText(host);
        tela.botaoConfirmar->click();
        // Exactly one message is shown, and it is the row's own.
        QCOMPARE(m_prompt->texts(), QStringList{mensagem});
        QCOMPARE(bytesRede(), antes);
        // A refused confirm keeps the dialog open so the input can be corrected.
        QVERIFY(tela.isVisible());
    }

    // ---- Showing the stored settings and switching roles ----------------------------

    void mostraPapelGravado_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("rede");
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<bool>("cliente");
        QTest::newRow("mono") << "mono" << false << false << false;
        QTest::newRow("servidor") << "servidor" << true << true << false;
        QTest::newRow("cliente") << "cliente" << true << false << true;
    }
    void mostraPapelGravado()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, rede);
        QFETCH(bool, servidor);
        QFETCH(bool, cliente);
        GravarIni("rede", "ServerEngine", "TipoConfig", tipo);
        GravarIni("rede", "Config", "Database", "/srv/Dados/Zuv.fdb");
        GravarIni("rede", "Config", "Hostname", "Centralizador");
        GravarIni("rede", "Config", "User", "ZUV");
        GravarIni("rede", "Config", "Pass", "segredo");
        TTelaRede tela;
        tela.show();
        QCOMPARE(tela.rbRede->isChecked(), rede);
        QCOMPARE(tela.rbMono->isChecked(), !rede);
        QCOMPARE(tela.rbServidor->isChecked(), servidor);
        QCOMPARE(tela.rbCliente->isChecked(), cliente);
        // Every network-only control follows the role: enabled for servidor or cliente, disabled
        // for mono.
        for (QWidget *w : {static_cast<QWidget *>(tela.edtDatabase), static_cast<QWidget *>(tela.edtHostname),
                           static_cast<QWidget *>(tela.BtnDir), static_cast<QWidget *>(tela.botaoRede),
                           static_cast<QWidget *>(tela.rbServidor), static_cast<QWidget *>(tela.edtSenha)})
            QCOMPARE(w->isEnabled(), rede);
        QCOMPARE(tela.edtDatabase->text(), QString("/srv/Dados/Zuv.fdb"));
        QCOMPARE(tela.edtHostname->text(), QString("Centralizador"));
        QCOMPARE(tela.edtUsuario->text(), QString("ZUV"));
        // The stored password is never put back on screen.
        QVERIFY(tela.edtSenha->text().isEmpty());
        // Only a placeholder text is shown, so an untouched empty box is what confirm reads as
        // "keep the stored password".
        QVERIFY(!tela.edtSenha->placeholderText().isEmpty());
        // The server instructions mention the firebird3.0-server package only when the server role
        // is stored.
        QCOMPARE(tela.memoServidor->toPlainText().contains("firebird3.0-server"), servidor);
    }

    void trocarPapel()
    {
        // With no rede.ini in the new folder the dialog starts as mono, and the server's default
        // database is zuv.fdb in that folder.
        const QString local = m_home->path() + "/zuv.fdb";
        TTelaRede tela;
        tela.show();
        QVERIFY(tela.rbMono->isChecked());
        QVERIFY(!tela.edtDatabase->isEnabled());
        tela.rbRede->click();
        // Turning the network on picks the server role and fills in its local path.
        QVERIFY(tela.rbServidor->isChecked());
        QVERIFY(tela.edtDatabase->isEnabled());
        QCOMPARE(tela.edtDatabase->text(), local);
        tela.rbCliente->click();
        // Switching to workstation clears the server's local path.
        QVERIFY(tela.edtDatabase->text().isEmpty());
        tela.BtnDir->click();
        // BtnDir fills in zuv.fdb under the Firebird 3.0 data folder.
        QCOMPARE(tela.edtDatabase->text(), QString("/var/lib/firebird/3.0/data/zuv.fdb"));
        tela.edtHostname->setText("srv");
        // Going back to mono clears both role buttons and both edits and disables the connection
        // test.
        tela.rbMono->click();
        QVERIFY(!tela.rbServidor->isChecked());
        QVERIFY(!tela.rbCliente->isChecked());
        QVERIFY(tela.edtDatabase->text().isEmpty());
        QVERIFY(tela.edtHostname->text().isEmpty());
        QVERIFY(!tela.botaoRede->isEnabled());
    }

    // ---- Connection test ----------------------------------------------------------------

    void separarHostPorta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("porta");
        // With no "/port" suffix the port defaults to 3050; blanks around the host and the port
        // are ignored.
        QTest::newRow("address") << "192.168.0.10" << true << "192.168.0.10" << 3050;
        QTest::newRow("name and port") << "srv/3051" << true << "srv" << 3051;
        QTest::newRow("blanks around") << "  srv / 3051 " << true << "srv" << 3051;
        // A port outside 1..65535, a service name instead of a number, a missing host and an empty
        // text are all rejected.
        QTest::newRow("port zero") << "srv/0" << false << "" << 0;
        QTest::newRow("port too large") << "srv/70000" << false << "" << 0;
        QTest::newRow("service name") << "srv/gds_db" << false << "" << 0;
        QTest::newRow("port only") << "/3050" << false << "" << 0;
        QTest::newRow("empty") << "" << false << "" << 0;
    }
    void separarHostPorta()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, host);
        QFETCH(int, porta);
        QString h;
        quint16 p = 0;
        QCOMPARE(SepararHostPorta(texto, &h, &p), valido);
        // The outputs are compared only when the text is valid.
        if (valido) {
            QCOMPARE(h, host);
            QCOMPARE(int(p), porta);
        }
    }

    // Names resolve through a fake: "apelido" is this machine under another name,
    // "outra" a machine elsewhere on the network.
    void hostNestaMaquina_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("local");
        // Keeps the last non-loopback IPv4 address, or leaves it null when the machine has none.
        QHostAddress interface_;
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
                interface_ = a;
        const QString maquina = QHostInfo::localHostName();
        QTest::newRow("embedded engine") << "" << true;
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("loopback with port") << "127.0.0.1/3051" << true;
        QTest::newRow("another loopback") << "127.0.1.1" << true;
        QTest::newRow("loopback shortened") << "127.1" << true;
        QTest::newRow("IPv6 loopback in brackets") << "[::1]/3050" << true;
        QTest::newRow("IPv4 written as IPv6") << "::ffff:127.0.0.1" << true;
        QTest::newRow("any address") << "0.0.0.0" << true;
        // Host names compare without regard to capitals or a final dot.
        QTest::newRow("host name, other capitals") << maquina.toUpper() << true;
        QTest::newRow("host name with a final dot") << maquina + "." << true;
        // Added only when the machine reports a domain name.
        if (!QHostInfo::localDomainName().isEmpty())
            QTest::newRow("full host name") << maquina + "." + QHostInfo::localDomainName() << true;
        // Rows that need a real network address are added only when one was found.
        if (!interface_.isNull()) {
            QTest::newRow("this machine's network address") << interface_.toString() + "/3050" << true;
            // The fake resolves this name to a foreign address plus this machine's address, so one
            // matching address is enough.
            QTest::newRow("name of this machine's network address") << "apelido-rede" << true;
        }
        QTest::newRow("another name of the loopback") << "apelido" << true;
        // An address from a range reserved for documentation.
        QTest::newRow("another machine's address") << "198.51.100.7" << false;
        QTest::newRow("another machine's name") << "outra/3050" << false;
        // Names the fake does not know resolve to nothing and count as remote.
        QTest::newRow("a name nobody knows") << "ninguem" << false;
    }
    void hostNestaMaquina()
    {
        QFETCH(QString, host);
        QFETCH(bool, local);
        // Must find the same address as the _data function, so that "apelido-rede" resolves to the
        // address its row was built around.
        QHostAddress interface_;
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
                interface_ = a;
        // Injected in place of real name lookup, so the rows do not depend on the network's
        // naming; any name outside the three known ones gives an empty list.
        const ResolvedorNomes resolver = [&](const QString &nome) -> QList<QHostAddress> {
            if (nome == "apelido")
                return {QHostAddress("127.0.0.1")};
            if (nome == "apelido-rede")
                return {QHostAddress("198.51.100.9"), interface_};
            if (nome == "outra")
                return {QHostAddress("198.51.100.7")};
            return {};
        };
        QCOMPARE(HostNestaMaquina(host, resolver), local);
    }

    void testarConexaoServidorRespondendo()
    {
        // A bare TCP listener on a free loopback port is enough for the reachability part of the
        // check.
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
        const QString host = QString("127.0.0.1/%1").arg(servidor.serverPort());
        TTelaRede tela;
        tela.show();
        tela.rbRede->click();
        tela.rbCliente->click();
        tela.edtHostname->setText(host);
        tela.botaoRede->click();
        // Exactly one Information message, beginning with the host, its resolved address and the
        // port.
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown.first().kind, Prompt::Kind::Information);
        QVERIFY2(m_prompt->lastText().startsWith(
                     QString("O servidor Firebird respondeu em 127.0.0.1 (127.0.0.1), porta %1.").arg(servidor.serverPort())),
                 qPrintable(m_prompt->lastText()));
        // Without a user nothing is opened; the test says what it could not check.
        QVERIFY(m_prompt->lastText().contains("Informe o banco de dados, o usuário e a senha"));
        // No trial connection named zuvTesteRede is left registered.
        QVERIFY(!QSqlDatabase::contains("zuvTesteRede"));
    }

    void testarConexaoNadaEscutando()
    {
        // A port that was just freed, so the connection attempt is refused.
        const quint16 porta = portaFechada();
        TTelaRede tela;
        tela.show();
        tela.rbRede->click();
        tela.rbCliente->click();
        tela.edtDatabase->setText("/srv/zuv.fdb");
        tela.edtHostname->setText(QString("127.0.0.1/%1").arg(porta));
        tela.edtUsuario->setText("ZUV");
        tela.edtSenha->setText("segredo");
        tela.botaoRede->click();
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown.first().kind, Prompt::Kind::Error);
        QVERIFY2(m_prompt->lastText().startsWith(
                     QString("O servidor Firebird não respondeu em 127.0.0.1 (127.0.0.1), porta %1.").arg(porta)),
                 qPrintable(m_prompt->lastText()));
        // The error text points at the RemoteBindAddress setting.
        QVERIFY(m_prompt->lastText().contains("RemoteBindAddress"));
    }

    void testarConexaoNomeDesconhecido()
    {
        // Called directly with a resolver that knows no name, so the lookup fails without touching
        // the network.
        const TesteConexao r = TestarConexaoRede("centralizador", "/srv/zuv.fdb", "", "",
                                                 [](const QString &) { return QList<QHostAddress>{}; });
        QVERIFY(!r.ok);
        // The first line of the failure report names the host that was not found.
        QCOMPARE(r.linhas.first(), QString("O nome \"centralizador\" não foi encontrado na rede."));
    }

    void testarConexaoSemHost()
    {
        TTelaRede tela;
        tela.show();
        tela.rbRede->click();
        tela.rbCliente->click();
        // A host of only blanks counts as missing and is refused with the same message confirm
        // uses, before any connection is tried.
        tela.edtHostname->setText("  ");
        tela.botaoRede->click();
        QCOMPARE(m_prompt->texts(), QStringList{"Informe o IP ou o nome do Centralizador!"});
    }

    // ---- What a server machine needs ------------------------------------------------------

    void verificacaoDoArquivo_data()
    {
        QTest::addColumn<QString>("arquivo");   // "{tmp}" a file of this test
        QTest::addColumn<QString>("linha");
        // An alias is not a file path, so its owner is not checked.
        QTest::newRow("alias") << "zuv" << "Dono do arquivo do banco de dados: não verificado";
        QTest::newRow("missing file") << "/nao/existe/zuv.fdb"
                                      << "Dono do arquivo do banco de dados: arquivo não encontrado (/nao/existe/zuv.fdb)";
        // A file created by the test belongs to whoever runs it; the expected line names that
        // owner and gives the chown command for firebird.
        QTest::newRow("file of another user") << "{tmp}"
                                              << "Dono do arquivo do banco de dados: {dono} (deve ser firebird: "
                                                 "sudo chown firebird:firebird \"{tmp}\")";
    }
    void verificacaoDoArquivo()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, linha);
        // Created fresh in the temporary folder, so its owner is the current user.
        const QString tmp = m_home->path() + "/zuv.fdb";
        QFile f(tmp);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString dono = QFileInfo(tmp).owner();
        // The third row holds only when the test does not run as firebird.
        QVERIFY(dono != "firebird");
        arquivo.replace("{tmp}", tmp);
        linha.replace("{tmp}", tmp).replace("{dono}", dono);
        // The check's report has four lines, and the file-owner line is the last.
        const QStringList linhas = TextoVerificacaoServidor(VerificarServidor(arquivo), arquivo).split('\n');
        QCOMPARE(linhas.size(), 4);
        QCOMPARE(linhas.last(), linha);
    }

    // ---- The main window's commands --------------------------------------------------------

    void reconfigurarReconectaAposConfirmar()
    {
        // TestDatabase writes working network settings, which are then pointed at a port with no
        // listener.
        TestDatabase t;
        t.writeNetworkSettings();
        // Points nowhere: the start-up connection fails.
        GravarIni("rede", "ServerEngine", "TipoConfig", "cliente");
        GravarIni("rede", "Config", "Hostname", QString("127.0.0.1/%1").arg(portaFechada()));
        TdmZUV dm;
        dmZUV = &dm;
        {
            // This scoped prompt takes the messages of the failed start-up, so the later prompt
            // records only the reconfiguration.
            FakePrompt inicio;
            dm.DataModuleCreate();
        }
        QVERIFY(!dm.conectado());
        FakePrompt prompt;
        prompt.answers = {Prompt::Yes};
        bool fecharHabilitado = true;
        // Inside the modal dialog: note whether close is enabled, switch to mono and confirm.
        quandoAberta([&](TTelaRede &tela) {
            fecharHabilitado = tela.botaoFechar->isEnabled();
            tela.rbMono->click();
            tela.botaoConfirmar->click();
        });
        // Returns true here after the Yes answer, the confirmed dialog and a successful
        // reconnection.
        QVERIFY(ReconfigurarRede());
        QCOMPARE(prompt.texts(), QStringList{"A T E N Ç Ã O\rApós a reconfiguração da rede o programa deverá ser\r"
                                             "reiniciado para que as alterações sejam efetuadas.\r\r"
                                             "Deseja reconfigurar a rede?"});
        // Close is disabled while the dialog is opened from ReconfigurarRede.
        QVERIFY(!fecharHabilitado);
        QVERIFY(dm.conectado());
        QVERIFY(dm.tbConfig->active());
        // Mono writes the test database's path and an empty host.
        QCOMPARE(LerIni("rede", "Config", "Database"), t.path());
        QCOMPARE(LerIni("rede", "Config", "Hostname"), QString());
        QCOMPARE(LerIni("rede", "ServerEngine", "TipoConfig"), QString("mono"));
    }

    void reconfigurarFechadoSemConfirmar()
    {
        TestDatabase t;
        t.writeNetworkSettings();
        TdmZUV dm;
        dmZUV = &dm;
        dm.DataModuleCreate();
        QVERIFY(dm.conectado());
        // The snapshot is taken after a successful start-up; the edits made in the dialog must not
        // reach the file.
        const QByteArray antes = bytesRede();
        m_prompt->answers = {Prompt::Yes};
        quandoAberta([](TTelaRede &tela) {
            tela.rbRede->click();
            tela.edtDatabase->setText("/outro/zuv.fdb");
            // Closing instead of confirming discards the typed path.
            tela.close();
        });
        // Closing without confirming still counts as success, and the open connection and tables
        // are kept.
        QVERIFY(ReconfigurarRede());
        QCOMPARE(bytesRede(), antes);
        QVERIFY(dm.conectado());
        QVERIFY(dm.tbEstoque->active());
    }

    void reconfigurarFalhaNaReconexao()
    {
        TestDatabase t;
        t.writeNetworkSettings();
        TdmZUV dm;
        dmZUV = &dm;
        dm.DataModuleCreate();
        // A freed port, so the reconnection after confirm fails.
        const QString host = QString("127.0.0.1/%1").arg(portaFechada());
        m_prompt->answers = {Prompt::Yes};
        quandoAberta([&](TTelaRede &tela) {
            tela.rbRede->click();
            tela.rbCliente->click();
            tela.edtDatabase->setText("/srv/zuv.fdb");
            tela.edtHostname->setText(host);
            tela.botaoConfirmar->click();
        });
        // The failed reconnection makes ReconfigurarRede return false, while the new settings stay
        // written.
        QVERIFY(!ReconfigurarRede());
        // The question, the workstation notice, then the connection error.
        QCOMPARE(m_prompt->shown.size(), 3);
        QCOMPARE(m_prompt->shown.last().kind, Prompt::Kind::Error);
        QVERIFY(!dm.conectado());
        QVERIFY(!dm.tbConfig->active());
        QCOMPARE(LerIni("rede", "Config", "Hostname"), host);
    }

    void reconfigurarRespostaNao()
    {
        TestDatabase t;
        t.writeNetworkSettings();
        TdmZUV dm;
        dmZUV = &dm;
        dm.DataModuleCreate();
        // Answering No to the warning stops everything before the dialog opens.
        m_prompt->answers = {Prompt::No};
        QVERIFY(!ReconfigurarRede());
        // Only the question was shown, and the connection is untouched.
        QCOMPARE(m_prompt->shown.size(), 1);
        QVERIFY(dm.conectado());
        QVERIFY(dm.tbConfig->active());
    }

    void somenteAdministrador_data()
    {
        QTest::addColumn<bool>("apagar");
        QTest::newRow("Reconfigurar rede") << false;
        QTest::newRow("Apagar configurações de rede") << true;
    }
    void somenteAdministrador()
    {
        QFETCH(bool, apagar);
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        // A level-3 session is not an administrator, so both commands must refuse it before asking
        // anything.
        Sessao s;
        s.CurrentUser = s.UserName = "MARIA";
        s.LevelNumber = 3;
        SubstituirSessao(s);
        // Two Yes answers are queued so that a refusal cannot come from an exhausted answer list.
        m_prompt->answers = {Prompt::Yes, Prompt::Yes};
        QVERIFY(!(apagar ? ApagarConfiguracoesRede() : ReconfigurarRede()));
        QCOMPARE(m_prompt->texts(), QStringList{"Somente usuário ADMINISTRADOR pode acessar esta opção!"});
        // The settings file is not deleted.
        QVERIFY(QFile::exists(CaminhoIni("rede")));
    }

    void apagarConfiguracoes_data()
    {
        QTest::addColumn<QString>("arquivo");   // empty: no settings file
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("apagado");
        QTest::addColumn<QStringList>("textos");
        const QString pergunta = "Esta opção irá apagar as configurações de rede.\rDeseja continuar?";
        const QString aviso = "Feche o programa e execute novamente\rpara configurar as novas opções de rede!";
        QTest::newRow("confirmed") << "rede.ini" << int(Prompt::Yes) << true << QStringList{pergunta, aviso};
        // The file is found whatever the capitals of its name.
        QTest::newRow("other capitals") << "Rede.INI" << int(Prompt::Yes) << true << QStringList{pergunta, aviso};
        QTest::newRow("refused") << "rede.ini" << int(Prompt::No) << false << QStringList{pergunta};
        // Without a settings file nothing is asked and the command returns false.
        QTest::newRow("no file: nothing shown") << "" << int(Prompt::Yes) << false << QStringList{};
    }
    void apagarConfiguracoes()
    {
        QFETCH(QString, arquivo);
        QFETCH(int, resposta);
        QFETCH(bool, apagado);
        QFETCH(QStringList, textos);
        const QString zuvIni = m_home->path() + "/zuv.ini";
        // Writes zuv.ini to check that only the network file is deleted.
        GravarIni("zuv", "Config", "TipoPedido", "NORMAL");
        if (!arquivo.isEmpty()) {
            QFile f(m_home->path() + "/" + arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[ServerEngine]\nTipoConfig=mono\n");
        }
        // The int column is cast back to the answer button.
        m_prompt->answers = {Prompt::Button(resposta)};
        QCOMPARE(ApagarConfiguracoesRede(), apagado);
        QCOMPARE(m_prompt->texts(), textos);
        if (!arquivo.isEmpty())
            QCOMPARE(QFile::exists(m_home->path() + "/" + arquivo), !apagado);
        // Only the network settings go.
        QVERIFY(QFile::exists(zuvIni));
    }
};

QTEST_MAIN(TestTelaRede)
#include "tst_telarede.moc"

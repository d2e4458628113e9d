/*
 * Checks the about box TTelaSobre and the functions that build its support text. TextoSuporte is
 * tested on a fixed FatosSobre, so its layout and its system line can be compared in full. The
 * window tests share one TestDatabase and one TdmZUV, set up once in initTestCase with a filled
 * company record. Because tests change the global data module pointer, the executable version and
 * the network settings, init puts all three back before each test and clears the shared
 * FakePrompt. The clipboard tests check both what is copied and the message the box shows.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "admin/sobre/sobre.h"
#include "admin/sobre/telasobre.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

FatosSobre fatosBase()
{
    FatosSobre f;
    f.nomePrograma = "ZUV";
    f.versao = "8.0.1";
    f.sistema = "Debian GNU/Linux 12 (bookworm)";
    f.versaoSistema = "6.1.0-18-amd64";
    f.sistema64 = true;
    f.larguraTela = 1920;
    f.alturaTela = 1080;
    f.administrador = false;
    // The LL suffix keeps 8 GiB, which is beyond int's range, from overflowing; the expected text
    // shows these as 2,00 GB and 8,00 GB.
    f.memoriaDisponivel = 2 * 1024LL * 1024 * 1024;
    f.memoriaTotal = 8 * 1024LL * 1024 * 1024;
    f.nomeFantasia = "Gráfica Central";
    f.email = "loja@grafica.com.br";
    f.responsavel = "Maria";
    f.cnpj = "11.222.333/0001-81";
    f.cep = "01001-000";
    f.endereco = "Praça da Sé";
    f.numero = "100";
    // With formatoData dd/MM/yyyy this appears as 07/03/2025 09:05:01.
    f.dataArquivo = QDateTime(QDate(2025, 3, 7), QTime(9, 5, 1));
    f.dataSistema = QDateTime(QDate(2025, 4, 1), QTime(14, 30, 0));
    f.formatoData = "dd/MM/yyyy";
    f.tipoRede = "SERVIDOR";
    f.pastaPrograma = "/opt/zuv/";
    f.ip = "192.168.0.7";
    f.nomeComputador = "balcao";
    f.impressoras = 2;
    f.localBaseDados = "localhost:/var/lib/firebird/3.0/data/zuv.fdb (3.0.11)";
    f.pastaFirebird = "/usr/lib/x86_64-linux-gnu/firebird/3.0/";
    f.servidorInstalado = true;
    // With both the server and the client library present, the expected text reads SIM
    // (libfbclient.so.2).
    f.bibliotecaCliente = true;
    f.javaInstalado = false;
    return f;
}

} // namespace

// The about box: its facts with and without a database, the support text and
// the clipboard.
class TestTelaSobre : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakePrompt> m_prompt;
    std::unique_ptr<TdmZUV> m_dm;

private slots:
    void initTestCase()
    {
        // Fixes the default locale so that formatted numbers and dates do not depend on the
        // machine running the tests.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QGuiApplication::setApplicationDisplayName("Zuv");
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        // Start-up against the test database must show no message; any text shown is printed on
        // failure.
        m_dm->DataModuleCreate();
        QVERIFY2(m_prompt->shown.isEmpty(), qPrintable(m_prompt->lastText()));
        LimparSessao();
        DataSet *e = m_dm->tbEmpresa;
        // Edits the existing company row, or appends one when the table is empty, and then posts
        // the filled values.
        e->isEmpty() ? e->append() : e->edit();
        e->fieldByName("NOMEFANTASIA")->setValue("Gráfica Central");
        e->fieldByName("EmailDec")->setValue("loja@grafica.com.br");
        e->fieldByName("RESPONSAVEL")->setValue("Maria");
        e->fieldByName("CNPJ")->setValue("11.222.333/0001-81");
        e->fieldByName("CEP")->setValue("01001-000");
        e->fieldByName("ENDERECO")->setValue("Praça da Sé");
        e->fieldByName("ENDNUMERO")->setValue("100");
        e->post();
    }
    void init()
    {
        // withoutDatabaseNotFound clears dmZUV, so each test points it back at the shared module.
        dmZUV = m_dm.get();
        VersaoExecutavel = "8.0.1";
        // Rewritten because databaseLocation changes the stored role and host.
        m_db->writeNetworkSettings();
        m_prompt->shown.clear();
        m_prompt->answers.clear();
    }
    void cleanupTestCase()
    {
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    void supportTextLaysOutTheFacts()
    {
        const QString esperado =
            "ZUV\n"
            "\n"
            "Versão do programa: \n"
            "8.0.1\n"
            "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)  (64 bits) - 1920 x 1080 - Admin: NÃO\n"
            "Memória RAM: 2,00 GB / 8,00 GB\n"
            "\n"
            "Dados da empresa:\n"
            "Gráfica Central\n"
            "loja@grafica.com.br\n"
            "Maria\n"
            "11.222.333/0001-81\n"
            "01001-000 - Praça da Sé, 100\n"
            "\n"
            "Data do arquivo:  07/03/2025 09:05:01\n"
            "Data do sistema:  01/04/2025 14:30:00\n"
            "Formato de data:  dd/MM/yyyy\n"
            "\n"
            "Localização do programa:\n"
            "/opt/zuv/\n"
            "Local Fotos:\n"
            "IP v.4: 192.168.0.7 - balcao\n"
            "\n"
            "Impressoras instaladas: 2\n"
            "Localização da base de dados:\n"
            "localhost:/var/lib/firebird/3.0/data/zuv.fdb (3.0.11)\n"
            "Rede:  SERVIDOR\n"
            "Servidor instalado:  SIM  (libfbclient.so.2)\n"
            "Local servidor:  /usr/lib/x86_64-linux-gnu/firebird/3.0/\n"
            "Java instalado:  NÃO";
        // Compares the whole text, including the empty lines and the empty Local Fotos entry.
        QCOMPARE(TextoSuporte(fatosBase()), esperado);
    }

    void systemLine_data()
    {
        QTest::addColumn<bool>("bits64");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("linha");
        QTest::newRow("64 bits") << true << false
                                 << "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)  (64 bits) - 1920 x 1080 - Admin: NÃO";
        QTest::newRow("32 bits, administrator") << false << true
                                                << "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)   - 1920 x 1080 - Admin: SIM";
    }
    void systemLine()
    {
        QFETCH(bool, bits64);
        QFETCH(bool, admin);
        QFETCH(QString, linha);
        FatosSobre f = fatosBase();
        f.sistema64 = bits64;
        f.administrador = admin;
        // Index 4 is the system line, after the name, a blank line, the version heading and the
        // version.
        QCOMPARE(TextoSuporte(f).split('\n').at(4), linha);
    }

    void windowShowsTheDatabaseAndShop()
    {
        TTelaSobre tela;
        QCOMPARE(tela.rotuloNomePrograma->text(), QString("ZUV"));
        QCOMPARE(tela.rotuloNumeroVersao->text(), QString("8.0.1"));
        QCOMPARE(tela.rotuloNomeEmpresa->text(), QString("Gráfica Central"));
        QCOMPARE(tela.rotuloEmailEmpresa->text(), QString("loja@grafica.com.br"));
        QCOMPARE(tela.lbResp1->text(), QString("Maria"));
        QCOMPARE(tela.lbCNPJ2->text(), QString("11.222.333/0001-81"));
        QCOMPARE(tela.lbCep1->text(), QString("01001-000"));
        QCOMPARE(tela.lbEnd1->text(), QString("Praça da Sé"));
        QCOMPARE(tela.lbEnd2->text(), QString("100"));
        // The settings written in init make this a single machine, shown in capitals.
        QCOMPARE(tela.rotuloTipoRede2->text(), QString("MONO"));
        QCOMPARE(tela.rotuloLocalPrograma2->text(), ProgramFolder());
        QCOMPARE(tela.rotuloFormatoData2->text(), QString("dd/MM/yyyy"));
        // The database location is the test database's path followed by a three-part server
        // version in brackets.
        const QRegularExpression local("^" + QRegularExpression::escape(m_db->path()) + R"( \(\d+\.\d+\.\d+\)$)");
        QVERIFY2(local.match(tela.rotuloLocalBaseDados2->text()).hasMatch(), qPrintable(tela.rotuloLocalBaseDados2->text()));
        QVERIFY(tela.TextoSuporteAtual().contains("Localização da base de dados:\n" + tela.rotuloLocalBaseDados2->text()));
        // Either answer is accepted because it depends on the account running the tests.
        QVERIFY(QStringList({"Admin: SIM", "Admin: NÃO"}).contains(tela.lbAdmin->text()));
        QVERIFY(m_prompt->shown.isEmpty());
    }

    void databaseLocation_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("prefixo");
        // A workstation prefixes the location with the host and a colon, while a single machine
        // shows the bare path.
        QTest::newRow("workstation") << "cliente" << "servidor" << "servidor:";
        QTest::newRow("single machine") << "mono" << "" << "";
    }
    void databaseLocation()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, host);
        QFETCH(QString, prefixo);
        GravarIni("rede", "ServerEngine", "TipoConfig", tipo);
        GravarIni("rede", "Config", "Hostname", host);
        TTelaSobre tela;
        QCOMPARE(tela.rotuloTipoRede2->text(), tipo.toUpper());
        QVERIFY2(tela.rotuloLocalBaseDados2->text().startsWith(prefixo + m_db->path() + " ("),
                 qPrintable(tela.rotuloLocalBaseDados2->text()));
    }

    void withoutDatabaseNotFound()
    {
        // Without any data module the location reads NÃO LOCALIZADO and the company labels stay
        // empty.
        dmZUV = nullptr;
        {
            TTelaSobre tela;
            QCOMPARE(tela.rotuloLocalBaseDados2->text(), QString("NÃO LOCALIZADO"));
            QCOMPARE(tela.rotuloNomeEmpresa->text(), QString());
            QVERIFY(tela.TextoSuporteAtual().contains("Localização da base de dados:\nNÃO LOCALIZADO\n"));
        }
        // Disconnected: the window still opens, nothing is reported as an error.
        m_dm->FecharArquivos();
        // A closed module gives the same text, as calling LocalBaseDadosSobre directly shows.
        QCOMPARE(LocalBaseDadosSobre(m_dm.get()), QString("NÃO LOCALIZADO"));
        dmZUV = m_dm.get();
        {
            TTelaSobre tela;
            QCOMPARE(tela.rotuloLocalBaseDados2->text(), QString("NÃO LOCALIZADO"));
        }
        QVERIFY(m_prompt->shown.isEmpty());
        // Reconnects the shared module so that later tests find it open again.
        m_dm->Conectar();
        m_dm->AbrirBaseDados();
        QVERIFY(LocalBaseDadosSobre(m_dm.get()).startsWith(m_db->path()));
    }

    void copyTextPutsTheSupportTextOnTheClipboard()
    {
        TTelaSobre tela;
        // Cleared first, so the comparison proves that the click wrote the text.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(tela.botaoCopiar, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), tela.TextoSuporteAtual());
        QVERIFY(tela.TextoSuporteAtual().startsWith("ZUV\n\nVersão do programa: \n8.0.1\n"));
        QCOMPARE(m_prompt->texts(), QStringList{"Texto copiado para a Área de Transferência."});
        // Copying also closes the box as accepted.
        QCOMPARE(tela.result(), int(QDialog::Accepted));
    }

    void printScreenCopiesThisWindow()
    {
        TTelaSobre tela;
        tela.show();
        // The window must be on screen before it can be grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(tela.botaoPrintScreen, Qt::LeftButton);
        const QImage imagem = QGuiApplication::clipboard()->image();
        QVERIFY(!imagem.isNull());
        // Dividing by the device pixel ratio compares the grab with the window in logical pixels.
        QCOMPARE(imagem.size() / imagem.devicePixelRatio(), tela.size());
        QCOMPARE(m_prompt->texts(), QStringList{"Imagem copiada para a Área de Transferência."});
        // The box is hidden after the capture.
        QVERIFY(!tela.isVisible());
    }
};

QTEST_MAIN(TestTelaSobre)
#include "tst_telasobre.moc"

#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "platform/dataset/dataset.h"
#include "ground/inifile.h"
#include "ground/sql.h"
#include "app/startup.h"
#include "app/styles.h"
#include "ground/zuverror.h"
#include "support/fakeprompt.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QTemporaryDir>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWidget>

class TestStartup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        qputenv("ZUV_HOME", m_dir.path().toLocal8Bit());
        QFile::remove(m_dir.path() + "/rede.ini");
    }

    void firstRunWritesSingleMachineDefaultsOnce()
    {
        FakePrompt prompt;
        QVERIFY(PrepararPrimeiraExecucao());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QVERIFY(prompt.lastText().startsWith(QString::fromUtf8("INSTALAÇÃO DO ZUV\r\r")));
        QVERIFY(prompt.lastText().endsWith(QString::fromUtf8("\r\rAcesse o menu Ajuda e confira o\rMANUAL DO PROGRAMA!")));
        QVERIFY(prompt.lastText().contains("/atendimento"));

        QFile f(m_dir.path() + "/rede.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray expected = "[ServerEngine]\nTipoConfig=mono\n[Config]\nDatabase=" + (m_dir.path() + "/zuv.fdb").toUtf8() + "\nHostname=\n";
        QCOMPARE(f.readAll(), expected);
        f.close();

        const QDateTime written = QFileInfo(f).lastModified();
        QVERIFY(!PrepararPrimeiraExecucao());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(QFileInfo(f).lastModified(), written);
    }

    // A folder of its own (ZUV_HOME) starts with the lookup lists the build ships,
    // and a file of the shop's is never replaced.
    void firstRunPutsTheShippedLookupFile_data()
    {
        QTest::addColumn<QString>("existente");
        QTest::addColumn<bool>("primeira");
        QTest::addColumn<bool>("somenteLeitura");
        QTest::newRow("new folder") << QString() << true << false;
        QTest::newRow("shipped read-only") << QString() << true << true;
        QTest::newRow("the shop's file") << "auxiliar.db" << true << false;
        QTest::newRow("the shop's file in other capitals") << "AUXILIAR.DB" << true << false;
        QTest::newRow("not the first start") << QString() << false << false;
    }
    void firstRunPutsTheShippedLookupFile()
    {
        QFETCH(QString, existente);
        QFETCH(bool, primeira);
        QFETCH(bool, somenteLeitura);
        QString distribuido = QStringLiteral(ZUV_AUXILIAR_DISTRIBUIDO);
        QVERIFY2(QFileInfo(distribuido).isFile(), qPrintable(distribuido));
        QTemporaryDir origem;
        if (somenteLeitura) {
            QVERIFY(QFile::copy(distribuido, origem.path() + "/auxiliar.db"));
            distribuido = origem.path() + "/auxiliar.db";
            QVERIFY(QFile::setPermissions(distribuido, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        const QString pasta = m_dir.path() + "/";
        const auto limpar = qScopeGuard([&] {
            QFile::remove(pasta + "auxiliar.db");
            QFile::remove(pasta + "AUXILIAR.DB");
        });
        const QByteArray daLoja("as listas da loja");
        if (!existente.isEmpty()) {
            QFile f(pasta + existente);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(daLoja);
        }
        if (!primeira)
            GravarIni("rede", "Config", "Hostname", "");

        FakePrompt prompt;
        QCOMPARE(PrepararPrimeiraExecucao(distribuido), primeira);
        const QStringList arquivos = QDir(pasta).entryList({"auxiliar.db"}, QDir::Files);
        if (!existente.isEmpty()) {
            QCOMPARE(arquivos, QStringList{existente});
            QFile f(pasta + existente);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), daLoja);
            return;
        }
        if (!primeira) {
            QVERIFY(arquivos.isEmpty());
            return;
        }
        QCOMPARE(arquivos, QStringList{"auxiliar.db"});
        QFile copia(pasta + "auxiliar.db"), original(distribuido);
        QVERIFY(copia.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QCOMPARE(copia.readAll(), original.readAll());
        QVERIFY(copia.permissions() & QFileDevice::WriteOwner);
        // The lookup lists open with their first rows.
        TdmAux aux;
        aux.DataModuleCreate();
        QVERIFY2(aux.conectado(), qPrintable(prompt.lastText()));
        QVERIFY(aux.tbFormaPagto->recordCount() > 0);
        QVERIFY(aux.tbCatCaixa->recordCount() > 0);
        aux.DataModuleDestroy();
    }

    void styleOption_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("name");
        QTest::newRow("2") << "2" << 2 << "Cyan Dusk";
        QTest::newRow("1") << "1" << 1 << "Amethyst Kamri";
        QTest::newRow("3") << "3" << 3 << "Sapphire Kamri";
        QTest::newRow("0") << "0" << 0 << "";
        QTest::newRow("9") << "9" << 9 << "";
        QTest::newRow("text") << "azul" << 0 << "";
        QTest::newRow("missing") << QString() << 0 << "";
    }
    void styleOption()
    {
        QFETCH(QString, value);
        QFETCH(int, option);
        QFETCH(QString, name);
        if (!value.isNull())
            GravarIni("rede", "Estilo", "Opcao", value);
        QCOMPARE(OpcaoEstilo(), option);
        QCOMPARE(QString::fromLatin1(NomeEstilo(option)), name);
    }

    // The platform appends a display name to captions; none may be set.
    void applicationNameOnly()
    {
        NomearAplicacao();
        QCOMPARE(QCoreApplication::applicationName(), QString("ZUV"));
        QCoreApplication::setApplicationName("outro");
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("outro"));
        NomearAplicacao();
    }

    void qtDialogsSpeakPortuguese_data()
    {
        QTest::addColumn<QString>("contexto");
        QTest::addColumn<QString>("ingles");
        QTest::addColumn<QString>("portugues");
        QTest::newRow("cancel") << "QPlatformTheme" << "Cancel" << "Cancelar";
        QTest::newRow("save") << "QPlatformTheme" << "Save" << "Salvar";
        QTest::newRow("look in") << "QFileDialog" << "Look in:" << "";
        QTest::newRow("file name") << "QFileDialog" << "File &name:" << "";
    }
    void qtDialogsSpeakPortuguese()
    {
        QFETCH(QString, contexto);
        QFETCH(QString, ingles);
        QFETCH(QString, portugues);
        QVERIFY(CarregarTraducoesQt());
        const QString texto = QCoreApplication::translate(qPrintable(contexto), qPrintable(ingles));
        QVERIFY2(texto != ingles, qPrintable(texto));
        if (!portugues.isEmpty())
            QCOMPARE(texto, portugues);
    }

    void unusableSettingsFilesAreReportedAndKept_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QByteArray>("conteudo");
        QByteArray grande(TamanhoMaximoIni + 1, ' ');
        grande.replace(0, 20, "[Config]\nDatabase=x\n");
        QByteArray lixo;
        for (int i = 0; i < 4096; ++i)
            lixo.append(char((i * 37 + 11) % 256));
        QTest::newRow("rede grande") << "rede" << grande;
        QTest::newRow("zuv lixo") << "zuv" << lixo;
        QTest::newRow("rede lixo") << "rede" << lixo;
    }
    void unusableSettingsFilesAreReportedAndKept()
    {
        QFETCH(QString, base);
        QFETCH(QByteArray, conteudo);
        const QString caminho = CaminhoIni(base);
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();

        QElapsedTimer tempo;
        tempo.start();
        QCOMPARE(LerIni(base, "Config", "Database"), QString());
        QVERIFY(tempo.elapsed() < 1000);
        QVERIFY_THROWS_EXCEPTION(ZuvError, GravarIni(base, "Config", "CampoPesquisa", "1"));
        FakePrompt prompt;
        if (base == "rede")
            QVERIFY(!PrepararPrimeiraExecucao());   // an unusable file is not a missing one
        AvisarArquivosIniRecusados();
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QVERIFY(prompt.lastText().contains(QDir::toNativeSeparators(caminho)));

        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), conteudo);
        f.close();
        QFile::remove(caminho);
    }

    // A damaged zuv.ini is told once; every step of the opening still runs on its defaults.
    void damagedSettingsFileStopsNoStep()
    {
        TestDatabase t;
        t.writeNetworkSettings();
        {
            QSqlDatabase db = t.connection("preparo");
            Sql::exec(db, "DROP TRIGGER BI_USERS_USERID");
            db.close();
        }
        QByteArray lixo;
        for (int i = 0; i < 4096; ++i)
            lixo.append(char((i * 37 + 11) % 256));
        QFile f(CaminhoIni("zuv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lixo);
        f.close();
        FakePrompt prompt;
        AvisarArquivosIniRecusados();
        TdmZUV dm;
        AbrirBancoDeDados(dm, false);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Warning);
        QVERIFY(dm.tbEstoque->active());
        QVERIFY(dm.tbItemEstoque->active());
        QVERIFY(dm.TriggerExiste("BI_USERS_USERID"));   // the trigger checks ran
        dm.FecharArquivos();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), lixo);
        f.close();
        QFile::remove(CaminhoIni("zuv"));
    }

    // The first start creates its database under a busy cursor and a notice.
    void firstRunCreatesTheDatabaseWithANotice()
    {
        TestDatabase t(TestDatabase::Schema::Empty);
        FakePrompt prompt;
        QFile::remove(CaminhoIni("rede"));
        QVERIFY(PrepararPrimeiraExecucao());
        const QString banco = t.folder() + "zuv2.fdb";
        GravarIni("rede", "Config", "Database", banco);
        TdmZUV dm;
        bool cursor = false;
        QString aviso;
        QPoint centro, centroDaTela;
        connect(&dm, &TdmZUV::conexaoAlterada, this, [&] {
            cursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "AvisoCriacaoBanco" && w->isVisible()) {
                    aviso = static_cast<QLabel *>(w)->text();
                    centro = w->frameGeometry().center();
                    centroDaTela = w->screen()->availableGeometry().center();
                }
        });
        AbrirBancoDeDados(dm, true);
        QVERIFY2(dm.conectado(), qPrintable(prompt.lastText()));
        QVERIFY(QFileInfo::exists(banco));
        QVERIFY(cursor);
        QVERIFY(aviso.contains("Criando o banco de dados"));
        // In the middle of the screen, not in its corner (a frame's width aside).
        QVERIFY2((centro - centroDaTela).manhattanLength() <= 4,
                 qPrintable(QString("centro %1,%2").arg(centro.x()).arg(centro.y())));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!dm.CriarBancoSeFaltar);
        dm.FecharArquivos();
    }

    // Later starts report a missing database and create nothing.
    void missingDatabaseIsReportedNotCreated()
    {
        TestDatabase t(TestDatabase::Schema::Empty);
        FakePrompt prompt;
        const QString banco = t.folder() + "movido/zuv.fdb";
        QDir().mkpath(t.folder() + "movido");
        GravarIni("rede", "ServerEngine", "TipoConfig", "mono");
        GravarIni("rede", "Config", "Database", banco);
        GravarIni("rede", "Config", "Hostname", "");
        TdmZUV dm;
        AbrirBancoDeDados(dm, false);
        QVERIFY(!dm.conectado());
        QVERIFY(!QFileInfo::exists(banco));
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().kind, Prompt::Kind::Error);
        QVERIFY(prompt.lastText().contains(QDir::toNativeSeparators(banco)));
        // The network set-up's reconnect does not create it either.
        QVERIFY_THROWS_EXCEPTION(ZuvError, dm.Conectar());
        QVERIFY(!QFileInfo::exists(banco));
    }

    void styleChangesThePalette()
    {
        const QColor before = QApplication::palette().color(QPalette::Highlight);
        AplicarEstilo(2);
        const auto *proprio = qobject_cast<const QProxyStyle *>(QApplication::style());
        QVERIFY(proprio);
        QCOMPARE(proprio->baseStyle()->name().toLower(), QString("fusion"));
        QVERIFY(QApplication::palette().color(QPalette::Highlight) != before);
    }

    // The control with the focus is drawn differently, in every style, however
    // the focus came (here set by the program, as Enter moving on does).
    void focoVisivelEmTodoEstilo_data()
    {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<QString>("controle");
        for (int estilo : {0, 1, 2, 3})
            for (const char *controle : {"botao", "ferramenta", "marca", "opcao", "lista", "campo"})
                QTest::addRow("%d %s", estilo, controle) << estilo << QString(controle);
    }
    void focoVisivelEmTodoEstilo()
    {
        QFETCH(int, estilo);
        QFETCH(QString, controle);
        AplicarEstilo(estilo);
        QDialog janela;
        auto *l = new QVBoxLayout(&janela);
        auto *outro = new QLineEdit(&janela);
        auto *botao = new QPushButton("Confirmar", &janela);
        auto *ferramenta = new QToolButton(&janela);
        ferramenta->setText("Acesso");
        ferramenta->setFocusPolicy(Qt::StrongFocus);
        auto *lista = new QComboBox(&janela);
        lista->addItems({"Dinheiro", "Cartão"});
        const QList<QWidget *> controles = {outro, botao, ferramenta, new QCheckBox("Recebido", &janela),
                                            new QRadioButton("Número", &janela), lista, new QLineEdit(&janela)};
        const QStringList nomes = {"outro", "botao", "ferramenta", "marca", "opcao", "lista", "campo"};
        for (int i = 0; i < controles.size(); ++i) {
            controles[i]->setObjectName(nomes[i]);
            l->addWidget(controles[i]);
        }
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QWidget *alvo = janela.findChild<QWidget *>(controle);
        outro->setFocus(Qt::OtherFocusReason);
        const QImage semFoco = alvo->grab().toImage();
        alvo->setFocus(Qt::OtherFocusReason);
        QVERIFY(alvo->hasFocus());
        const QImage comFoco = alvo->grab().toImage();
        QVERIFY(comFoco != semFoco);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

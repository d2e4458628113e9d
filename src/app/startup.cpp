#include "app/startup.h"
#include "app/primeiraexecucao.h"
#include "ground/acessoarquivo.h"
#include "admin/backup/backup_diario.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "app/encerramento.h"
#include "ground/inifile.h"
#include "app/styles.h"
#include "app/telaprincipal.h"
#include "core/ui/telaprincipal_erro.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"
#include "platform/placement.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

namespace {

const QString kSuporte = QStringLiteral("www.zuvsistemas.com.br/atendimento");

} // namespace

QString TextoPrimeiraInstalacao()
{
    return QStringLiteral("INSTALAÇÃO DO ZUV\r\r"
                          "Caso o programa não funcione corretamente, entre em contato com o suporte técnico.\r\r")
           + kSuporte + QStringLiteral("\r\rAcesse o menu Ajuda e confira o\rMANUAL DO PROGRAMA!");
}

void NomearAplicacao()
{
    // No display name: the platform would append it to every window caption.
    QApplication::setApplicationName(QStringLiteral("ZUV"));
}

bool CarregarTraducoesQt()
{
    static QTranslator *traducao = nullptr;
    if (traducao)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}

bool AvisarArquivoIniRecusado(const QString &base)
{
    // Every write to such a file fails for the same reason: once is enough.
    static QStringList avisados;
    const QString problema = ProblemaIni(base);
    if (problema.isEmpty())
        return false;
    if (!avisados.contains(problema)) {
        avisados << problema;
        Prompt::warning(problema);
    }
    return true;
}

void AvisarArquivosIniRecusados()
{
    for (const char *base : {"rede", "zuv"})
        AvisarArquivoIniRecusado(QString::fromLatin1(base));
}

void AbrirBancoDeDados(TdmZUV &dm, bool primeiraExecucao)
{
    const QString banco = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Database"));
    const bool podeCriar = primeiraExecucao && PrimeiraExecucaoCriaBanco(banco);
    dm.CriarBancoSeFaltar = podeCriar;
    const bool criar = podeCriar && !banco.trimmed().isEmpty() && NadaNoCaminho(banco)
                       && LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Hostname")).trimmed().isEmpty();
    std::unique_ptr<QLabel> aviso;
    if (criar) {
        aviso = std::make_unique<QLabel>(QStringLiteral("Criando o banco de dados do ZUV...\nAguarde, isto pode levar alguns segundos."));
        aviso->setObjectName(QStringLiteral("AvisoCriacaoBanco"));
        aviso->setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
        aviso->setAlignment(Qt::AlignCenter);
        aviso->setMargin(24);
        aviso->setFrameShape(QFrame::Box);
        aviso->adjustSize();
        CentralizarNaTela(aviso.get());
        aviso->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
    }
    dm.DataModuleCreate();
    dm.CriarBancoSeFaltar = false;
    if (primeiraExecucao && !banco.trimmed().isEmpty() && !NadaNoCaminho(banco))
        AnotarBancoDaPrimeiraExecucao(banco);
    if (criar)
        QApplication::restoreOverrideCursor();
}

int OpcaoEstilo()
{
    bool ok = false;
    const int v = LerIni(QStringLiteral("rede"), QStringLiteral("Estilo"), QStringLiteral("Opcao")).trimmed().toInt(&ok);
    return ok ? v : 0;
}

int runProgram(int argc, char *argv[])
{
    // Money and dates follow the Brazilian forms whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TAplicacaoZuv app(argc, argv);
    // Before the first attachment, so the client library keeps its attachments on a signal.
    SinaisEncerramento sinais;
    CarregarTraducoesQt();
    // Before any settings file is read: a restore that died may still put some in place.
    AvisarRestauracaoInterrompida();
    AvisarArquivosIniRecusados();
    bool primeiraExecucao = false;
    try {
        primeiraExecucao = PrepararPrimeiraExecucao();
    } catch (const EsperaCancelada &) {
        return 1;
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
        return 1;
    }
    AplicarEstilo(OpcaoEstilo());
    NomearAplicacao();

    dmZUV = new TdmZUV(&app);
    AbrirBancoDeDados(*dmZUV, primeiraExecucao);
    dmAux = new TdmAux(&app);
    dmAux->DataModuleCreate();
    if (primeiraExecucao)
        ConcluirPrimeiraExecucao(dmZUV->conectado(), dmAux->conectado());
    int rc = 0;
    // Asked to end while starting: there is no window's state to save yet.
    if (!sinais.recebido())
        TelaPrincipal = new TTelaPrincipal;
    if (!TelaPrincipal || TelaPrincipal->LoginRecusado()) {
        // Or nobody logged in on a database that asks for passwords: the program ends.
        delete TelaPrincipal;
        dmZUV->FecharArquivos();
    } else {
        TelaPrincipal->setAttribute(Qt::WA_DeleteOnClose);
        TelaPrincipal->show();
        QTimer::singleShot(0, &sinais, [&sinais] { sinais.lacoPrincipalIniciado(); });
        // A benchmark times a cold start to here: the window shown and the event
        // loop idle, told on the standard output, and the program ends.
        if (qEnvironmentVariableIsSet("ZUV_SAIR_QUANDO_OCIOSO"))
            QTimer::singleShot(0, &app, [] {
                std::fputs("ocioso\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        rc = app.exec();
        delete TelaPrincipal;
    }
    delete dmAux;
    delete dmZUV;
    return rc;
}

/*
 * Starts the program. On the first run in a folder it writes single-machine defaults to rede.ini.
 * It then applies the saved style, creates the two data modules and the main window, and runs the
 * event loop unless the login was refused. The data modules are parented to the application
 * object, but they are deleted explicitly before it goes out of scope.
 */
#include "core/shell/startup.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/settings/inifile.h"
#include "core/shell/styles.h"
#include "core/shell/telaprincipal.h"
#include "core/shell/telaprincipal_erro.h"
#include "core/util/zuverror.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString kSuporte = QStringLiteral("www.zuvsistemas.com.br/atendimento");

} // namespace

QString TextoPrimeiraInstalacao()
{
    return QStringLiteral("INSTALAÇÃO DO ZUV\r\r"
                          "Caso o programa não funcione corretamente, entre em contato com o suporte técnico.\r\r")
           + kSuporte + QStringLiteral("\r\rAcesse o menu Ajuda e confira o\rMANUAL DO PROGRAMA!");
}

bool PrepararPrimeiraExecucao()
{
    // Whether rede.ini exists is the only first-run test; if it is there, nothing is shown or
    // written.
    if (QFileInfo::exists(CaminhoIni(QStringLiteral("rede"))))
        return false;
    Prompt::warning(TextoPrimeiraInstalacao());
    GravarIni(QStringLiteral("rede"), QStringLiteral("ServerEngine"), QStringLiteral("TipoConfig"), QStringLiteral("mono"));
    GravarIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Database"), ProgramFolder() + QStringLiteral("zuv.fdb"));
    // With TipoConfig "mono" the hostname is left empty and the database is zuv.fdb in the program
    // folder.
    GravarIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Hostname"), QString());
    return true;
}

int OpcaoEstilo()
{
    bool ok = false;
    const int v = LerIni(QStringLiteral("rede"), QStringLiteral("Estilo"), QStringLiteral("Opcao")).trimmed().toInt(&ok);
    // Any text that doesn't parse as an integer, including an empty value, gives style 0.
    return ok ? v : 0;
}

int runProgram(int argc, char *argv[])
{
    // Money and dates follow the Brazilian forms whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TAplicacaoZuv app(argc, argv);
    // Only ZuvError is caught here; if the first-run settings can't be written, the program ends
    // with code 1 before any window opens.
    try {
        PrepararPrimeiraExecucao();
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
        return 1;
    }
    AplicarEstilo(OpcaoEstilo());
    QApplication::setApplicationName(QStringLiteral("ZUV"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZUV"));

    // dmZUV is created before dmAux and deleted after it.
    dmZUV = new TdmZUV(&app);
    dmZUV->DataModuleCreate();
    dmAux = new TdmAux(&app);
    dmAux->DataModuleCreate();
    TelaPrincipal = new TTelaPrincipal;
    int rc = 0;
    if (TelaPrincipal->LoginRecusado()) {
        // Nobody logged in on a database that asks for passwords: the program ends.
        delete TelaPrincipal;
        // On a refused login the event loop never runs, and the files are closed here before the
        // modules are deleted.
        dmZUV->FecharArquivos();
    } else {
        TelaPrincipal->setAttribute(Qt::WA_DeleteOnClose);
        TelaPrincipal->show();
        rc = app.exec();
        delete TelaPrincipal;
    }
    delete dmAux;
    delete dmZUV;
    return rc;
}

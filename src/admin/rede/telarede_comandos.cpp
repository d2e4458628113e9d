#include "admin/rede/telarede.h"

#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/security/admincheck.h"
#include "ground/inifile.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QFileInfo>

namespace {

// Runs a reconnection step; its failure is shown here and answered false.
template <typename F>
bool reconectar(F &&passo)
{
    try {
        passo();
        return true;
    } catch (const OperationAborted &) {
        // A rule already told the user why.
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
    }
    return false;
}

} // namespace

bool ReconfigurarRede(QWidget *parent)
{
    if (!VerificaAdministrador())
        return false;
    if (!Prompt::question(QStringLiteral("A T E N Ç Ã O\rApós a reconfiguração da rede o programa deverá ser\r"
                                         "reiniciado para que as alterações sejam efetuadas.\r\r"
                                         "Deseja reconfigurar a rede?")))
        return false;
    if (dmZUV)
        dmZUV->FecharArquivos();
    if (dmAux)
        dmAux->FecharArquivos();
    // Closed by its close box the window writes nothing; the databases reopen as they were.
    TTelaRede::Executar(parent, false);
    const bool ok = dmZUV && reconectar([] {
        dmZUV->Conectar();
        dmZUV->AbrirBaseDados();
    });
    // The lookup file stays beside the program whatever the network role.
    if (dmAux)
        reconectar([] {
            dmAux->Conectar();
            dmAux->AbrirBaseDados();
        });
    return ok;
}

bool ApagarConfiguracoesRede()
{
    if (!VerificaAdministrador())
        return false;
    const QString caminho = CaminhoIni(QStringLiteral("rede"));
    if (!QFileInfo::exists(caminho))
        return false;
    if (!Prompt::question(QStringLiteral("Esta opção irá apagar as configurações de rede.\rDeseja continuar?")))
        return false;
    if (!ApagarArquivoRede()) {
        Prompt::error(QStringLiteral("Não foi possível apagar o arquivo %1.").arg(caminho));
        return false;
    }
    Prompt::information(QStringLiteral("Feche o programa e execute novamente\rpara configurar as novas opções de rede!"));
    return true;
}

/*
 * Access checks used before writes made by plain statements. The write and delete checks compare
 * the global NivelAcesso with fixed levels. The reversal check reads the current session and the
 * passwords setting. Each check warns the user once and returns false when access is refused.
 */
#include "orders/receber/permissoes.h"
#include "core/data/configrow.h"
#include "core/data/dmzuv.h"
#include "core/security/session.h"
#include "core/util/sharedparams.h"
#include "ground/prompt.h"

namespace Permissoes {

bool PodeGravar()
{
    // Level 2 or higher may write; anything below it is read-only.
    if (NivelAcesso >= 2)
        return true;
    Prompt::warning(QStringLiteral("Permissão somente para LEITURA!"));
    return false;
}

bool PodeExcluir()
{
    if (NivelAcesso >= 3)
        return true;
    Prompt::warning(QStringLiteral("Este nível de acesso não possui\rpermissão para EXCLUIR registro..."));
    return false;
}

bool PodeEstornar(TdmZUV &dm)
{
    const Sessao &s = SessaoAtual();
    const bool pode = s.logado() ? s.IsAdmin : !ConfigRow(dm.tbConfig).UsarSenhas();
    if (!pode)
        Prompt::warning(QStringLiteral("Somente usuário ADMINISTRADOR pode acessar esta opção!"));
    return pode;
}

} // namespace Permissoes

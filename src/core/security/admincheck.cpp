/*
 * Lets administrator-only commands through when nobody is logged in or the session is an
 * administrator; otherwise warns and refuses.
 */
#include "core/security/admincheck.h"
#include "core/security/session.h"
#include "ground/prompt.h"

bool VerificaAdministrador()
{
    const Sessao &s = SessaoAtual();
    if (!s.logado() || s.IsAdmin)
        return true;
    Prompt::warning(QStringLiteral("Somente usuário ADMINISTRADOR pode acessar esta opção!"));
    return false;
}

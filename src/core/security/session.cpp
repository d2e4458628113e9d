/*
 * Keeps the program's one session in a function-local static and copies its level into NivelAcesso
 * on every replacement or reset.
 */
#include "core/security/session.h"
#include "core/util/sharedparams.h"

namespace {
Sessao &sessao()
{
    static Sessao s;
    return s;
}
} // namespace

const Sessao &SessaoAtual()
{
    return sessao();
}

void SubstituirSessao(const Sessao &s)
{
    sessao() = s;
    NivelAcesso = s.LevelNumber;
}

void LimparSessao()
{
    sessao() = Sessao{};
    NivelAcesso = 5;
}

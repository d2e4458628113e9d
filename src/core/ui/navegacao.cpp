/*
 * Keeps one process-wide Navegacao pointer; the lookups answer null when none is registered, and
 * retiring clears it only when the given object is the current one.
 */
#include "core/ui/navegacao.h"

namespace {
Navegacao *g_navegacao = nullptr;
}

Navegacao *NavegacaoPrincipal()
{
    return g_navegacao;
}

void DefinirNavegacao(Navegacao *n)
{
    g_navegacao = n;
}

void RetirarNavegacao(Navegacao *n)
{
    if (g_navegacao == n)
        g_navegacao = nullptr;
}

QWidget *JanelaPrincipal()
{
    return g_navegacao ? g_navegacao->janela() : nullptr;
}

QAction *ComandoPrincipal(const QString &nome)
{
    return g_navegacao ? g_navegacao->acao(nome) : nullptr;
}

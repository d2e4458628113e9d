/*
 * Runs the close checks one round at a time: a call made while a round is running gets false at
 * once.
 */
#include "core/ui/guardafechamento.h"
#include "platform/dbwidgets/fielddatalink.h"

bool GuardaFechamento::permite(const std::function<bool()> &consulta)
{
    if (m_fechando)
        return false;
    m_fechando = true;
    bool pode = false;
    FieldDataLink::guarded([&] { pode = consulta(); });
    m_fechando = false;
    return pode;
}

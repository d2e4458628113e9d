#include "core/shell/telalistaauditoria.h"
#include "core/shell/telaprincipal.h"
#include "core/shell/telaprincipal_aberturas.h"

// The windows the main window opens, one line each: the command (action or menu
// item name, see ComandosComJanela) and its opener. A command without a line
// here stays disabled. The command's own checks and modes run before the opener.
void TTelaPrincipal::RegistrarAberturas()
{
    RegistrarAbertura(QStringLiteral("Relatorios_Auditoria"), [] { AbrirJanelaLocal<TTelaListaAuditoria>(); });
}

#pragma once

class TdmZUV;

// The access checks of writes made by plain statements (the data sets make the
// same ones in their events): each tells the user and answers false when refused.
namespace Permissoes {

// Level 2 or more ("Permissão somente para LEITURA!").
bool PodeGravar();
// Level 3 or more.
bool PodeExcluir();
// Reversals and cash-row deletions: an administrator, or nobody logged in while
// passwords are off.
bool PodeEstornar(TdmZUV &dm);

} // namespace Permissoes

#pragma once
#include <QString>
#include <QStringList>

class DataSet;
class TdmZUV;

// Rules of the customer record window that need no widget.
namespace CadastroCliente {

// A new customer in dmZUV->tbCadastro: the data module gives key and defaults;
// the registration date is today; with automatic numbering the code is the
// next value of the shop-wide counter, taken in one statement so that two
// workstations never get the same code (a cancelled new customer keeps the
// counter advanced).
void NovoCliente(TdmZUV &dm);

// What stops a confirmation, in the order checked.
enum class Impedimento { Nenhum, EnderecoCobranca, Email };
Impedimento VerificarConfirmacao(const DataSet &cadastro);
// Shows the message of the impediment (nothing for Nenhum).
void AvisarImpedimento(Impedimento impedimento);

// The main window's search text goes into the field it was searched by: "NOME",
// "TELEFONE" or "CODIGO" (a search by "CELULAR" fills nothing).
void PreencherDaPesquisa(DataSet &cadastro, const QString &campoPesquisa, const QString &texto);

// The caption beside the birth date: a company's date is when it started.
QString LegendaDataNascimento(const QString &tipoPessoa);

// Publicity channels accumulate: a field of fewer than three characters is
// replaced by the choice, a longer one gets ", " and the choice.
QString AcumularDivulgacao(const QString &atual, const QString &escolha);

// Copies the customer's address into the billing address (the record goes to edit).
void CopiarEnderecoCobranca(DataSet &cadastro);

// Login names of the users, in the order the database gives them.
QStringList Atendentes(const TdmZUV &dm);
// Sets ATENDENTE (the record goes to edit) and writes the audit record.
void DefinirAtendente(TdmZUV &dm, const QString &login);

} // namespace CadastroCliente

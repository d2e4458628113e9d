#pragma once

#include <QSqlDatabase>

class DataSet;

// The contract printout's preferences this workstation keeps in zuv.ini [Contrato].
struct PreferenciasContrato
{
    enum Assinatura { Nenhuma = -1, NomeCliente = 0, Contratante = 1 };
    Assinatura assinatura = Nenhuma;   // ImprimirContratante "1", "0", anything else
    bool semTestemunhas = false;       // ImprimirTestemunha "1"
    int tamanhoFonte = 8;              // TamanhoFonte
};

// Reads the preferences; a missing or unreadable font size becomes 8 and is
// written back at once (throws ZuvError when it cannot be).
PreferenciasContrato LerPreferenciasContrato();
// Writes the signature choice (nothing when none is chosen) and the witnesses' flag.
void GravarPreferenciasContrato(const PreferenciasContrato &preferencias);
// Throws ZuvError when the file cannot be written.
void GravarTamanhoFonteContrato(int tamanho);

// The number a new clause of the contract gets: one past the highest it has, so
// a number freed by a deletion is never given twice.
int ProximoNumeroClausula(const QSqlDatabase &db, int idContrato);

// Deletes the current contract of `contratos` with its clauses, in one
// transaction: a contract never leaves clauses behind.
void ExcluirContrato(DataSet &contratos);

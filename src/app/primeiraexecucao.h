#pragma once
#include "ground/zuverror.h"

#include <QString>

// The first start in a folder writes rede.ini, puts the lookup file there and creates
// the database. It lasts until the database and the lookup file have opened: a mark
// in the folder, made before rede.ini, tells a later start to go on with a first start
// that was stopped (killed, or failed) before that. Two programs starting at once on
// a new folder take turns: the second waits, says so when that takes long, and goes
// on with what the first made.

// The user chose not to wait for another program's first start.
class EsperaCancelada : public ZuvError
{
public:
    EsperaCancelada();
};

// When this start is the first (rede.ini missing, or a first start not over): shows
// the first-run notice when rede.ini is missing, writes the single-machine defaults
// and, when the folder has no lookup file, puts the shipped one there (empty: the one
// beside the program). Answers whether it is the first start; the folder's turn is
// then held until ConcluirPrimeiraExecucao. Throws EsperaCancelada, or ZuvError
// when the folder cannot be written.
bool PrepararPrimeiraExecucao(const QString &auxiliarDistribuido = QString());

// Whether this first start may still create the database `banco`: not once the
// database it is for existed (made by it before it stopped, or found there), even
// if it is now missing.
bool PrimeiraExecucaoCriaBanco(const QString &banco);
// The first start's database `banco` exists: no later start makes one in its place.
void AnotarBancoDaPrimeiraExecucao(const QString &banco);

// After the database and the lookup file were opened (or tried): the first start is
// over when both opened, else the next start goes on with it. Ends the turn.
void ConcluirPrimeiraExecucao(bool bancoAberto, bool auxiliarAberto);

// The mark a first start leaves in the program folder until it is over.
QString MarcaPrimeiraExecucao();

// How long a start waits for another program's first start before asking (ms).
extern int EsperaPrimeiraExecucaoMs;

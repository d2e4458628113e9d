#pragma once
#include "app/primeiraexecucao.h"

#include <QString>

// The program's main block: first-run files, style, data modules, main window, event loop.
int runProgram(int argc, char *argv[]);

// Text of the notice shown the first time the program starts in a folder.
QString TextoPrimeiraInstalacao();

// Names the application "ZUV" and nothing more: window captions stay exactly as set.
void NomearAplicacao();

// Loads Qt's own Brazilian Portuguese texts (standard dialogs and buttons); false when missing.
bool CarregarTraducoesQt();

// Reports each settings file the program will not use (cannot be read, too large,
// not text).
void AvisarArquivosIniRecusados();
// Whether the settings file with this base name is not used; its reason is told the
// first time it comes up in the run.
bool AvisarArquivoIniRecusado(const QString &base);

// Creates the main data module's connection: on the first start a missing database
// is created, under a busy cursor and a notice of what is going on.
class TdmZUV;
void AbrirBancoDeDados(TdmZUV &dm, bool primeiraExecucao);

// rede.ini [Estilo] Opcao as a number; empty or not a number counts as 0.
int OpcaoEstilo();

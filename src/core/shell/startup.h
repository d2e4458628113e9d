#pragma once
#include <QString>

// The program's main block: first-run files, style, data modules, main window, event loop.
int runProgram(int argc, char *argv[]);

// Text of the notice shown the first time the program starts in a folder.
QString TextoPrimeiraInstalacao();

// When rede.ini is missing: shows the first-run notice and writes the single-machine
// defaults. Answers whether it did.
bool PrepararPrimeiraExecucao();

// rede.ini [Estilo] Opcao as a number; empty or not a number counts as 0.
int OpcaoEstilo();

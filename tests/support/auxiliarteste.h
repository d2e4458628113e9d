#pragma once
#include <QString>

// A lookup file (auxiliar.db) for tests: every list (or only the first `listas`),
// the cash categories holding `marca`, so two files can be told apart.
void GravarAuxiliar(const QString &arquivo, const QString &marca, int listas = 11);
// The mark of such a file; empty when it cannot be read.
QString MarcaAuxiliar(const QString &arquivo);

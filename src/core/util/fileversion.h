#pragma once

#include <QString>

// "a.b.c.d" with trailing zero components dropped, keeping at least two:
// 8.7.1.0 -> 8.7.1, 8.0.0.0 -> 8.0, 10.0.0.0 -> 10.0.
QString VersaoArquivo(int maior, int menor, int revisao, int compilacao);
// The same from a dotted text ("8.7.1.0", "8.0.0"); empty for an empty or
// non-numeric text.
QString VersaoArquivo(const QString &versao);

// The running program's version in that form (from the build).
QString VersaoPrograma();

#pragma once

#include <QString>
#include <QtGlobal>

// The program's folder with a trailing '/' (ZUV_HOME overrides it).
QString PastaPrograma();

// Appends '/' unless the text already ends with one ("" gives "/").
QString IncluirBarraFinal(const QString &pasta);

// Size in bytes of a file opened for reading; throws ZuvError when it cannot
// be opened.
qint64 TamanhoArquivo(const QString &arquivo);

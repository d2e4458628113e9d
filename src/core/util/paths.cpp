/*
 * Small path helpers: the program folder, a trailing-slash adder and a file-size query that throws
 * ZuvError instead of returning an error value.
 */
#include "core/util/paths.h"

#include "ground/inifile.h"
#include "ground/zuverror.h"

#include <QFile>
#include <QFileInfo>

QString PastaPrograma()
{
    return ProgramFolder();
}

QString IncluirBarraFinal(const QString &pasta)
{
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

qint64 TamanhoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    // QFile opens folders too; a size is only asked of files.
    if (QFileInfo(arquivo).isDir() || !f.open(QIODevice::ReadOnly))
        throw ZuvError(QStringLiteral("Não foi possível abrir o arquivo \"%1\". %2")
                           .arg(arquivo, QFileInfo(arquivo).isDir()
                                             ? QStringLiteral("É uma pasta.")
                                             : f.errorString()));
    // Reached only after a successful open; an empty file answers 0.
    return f.size();
}

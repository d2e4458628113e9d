/*
 * Formats a four-part version as dotted text, dropping trailing zero parts down to a minimum of
 * two. The text overload parses up to four dot-separated non-negative integers, pads the missing
 * parts with zero and passes them to the numeric form.
 */
#include "core/util/fileversion.h"

#include <QStringList>

QString VersaoArquivo(int maior, int menor, int revisao, int compilacao)
{
    QList<int> partes = {maior, menor, revisao, compilacao};
    while (partes.size() > 1 && partes.last() == 0)
        partes.removeLast();
    QStringList textos;
    for (int p : partes)
        textos.append(QString::number(p));
    // A lone part gets ".0" appended: 8,0,0,0 trims to "8" and becomes "8.0".
    if (textos.size() == 1)
        textos.append(QStringLiteral("0"));
    return textos.join(QLatin1Char('.'));
}

QString VersaoArquivo(const QString &versao)
{
    const QStringList textos = versao.trimmed().split(QLatin1Char('.'));
    if (versao.trimmed().isEmpty() || textos.size() > 4)
        return QString();
    int partes[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < textos.size(); ++i) {
        bool ok = false;
        partes[i] = textos.at(i).toInt(&ok);
        if (!ok || partes[i] < 0)
            return QString();
    }
    return VersaoArquivo(partes[0], partes[1], partes[2], partes[3]);
}

QString VersaoPrograma()
{
    return VersaoArquivo(QStringLiteral(ZUV_VERSION));
}

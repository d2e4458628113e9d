/*
 * Returns a random UUID as lower-case text without braces, or empty if it is null.
 */
#include "core/util/gid.h"

#include <QUuid>

QString GerarGID()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return QString();
    return id.toString(QUuid::WithoutBraces).toLower();
}

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// A statement for a data set, with its ":NAME" parameters.
struct ConsultaSql
{
    QString sql;
    QList<QPair<QString, QVariant>> params;
};

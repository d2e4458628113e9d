#pragma once

#include <QString>
#include <QVariantMap>

class DataSet;

// Every field of a data set's current record (calculated ones included), keyed
// by upper-cased name with `prefixo` in front; empty when it is closed or empty.
QVariantMap RegistroAtual(const DataSet &ds, const QString &prefixo = QString());

// The one EMPRESA row, keyed the same way; empty when the register holds none.
QVariantMap RegistroEmpresa(const QString &prefixo = QString());

// A CNPJ that prints: empty for a register without one or holding "0".
QString CnpjImpresso(const QVariant &cnpj);

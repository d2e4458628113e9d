#pragma once
#include "ground/money.h"
#include "platform/dataset/dataset.h"

#include <QString>
#include <QStringList>

// An open data set with at least one row.
bool TemLinha(const DataSet *ds);

// A field of the current row by its name (throws ZuvError when missing), and
// its amount as Money: the database keeps amounts in double columns.
Field *Campo(const DataSet *ds, const char *nome);
Money Dinheiro(const DataSet *ds, const char *nome);

// How LocalizarNoDataSet compares: the field text starts with the text, or holds it anywhere.
enum ModoLocalizar { LocalizarInicio = 0, LocalizarParte = 1 };

// Walks forward from the first row (doInicio) or from the row after the current
// one to the first row whose field text, upper-cased (letters a to z), starts
// with the upper-cased text (any mode but 1) or holds it (mode 1). Found: stays
// there, true. Not found: back on the row it started from, false. The hourglass
// shows and the data set's controls stay still meanwhile, and are put back
// whatever happens.
bool LocalizarNoDataSet(bool doInicio, DataSet &dataSet, const QString &campo, const QString &texto,
                        int modo = LocalizarInicio);

// Appends a copy of the current record and posts it: every field but the
// calculated ones and those named in `camposExcluidos` (the key, usually)
// takes the current record's value, read-only fields included. The data set's
// own new-record and before-post rules run as for any new record. When the
// copy cannot be posted it is dropped and the error goes on to the caller.
// Throws ZuvError when there is no current record.
void DuplicarRegistro(DataSet &dataSet, const QStringList &camposExcluidos);

#pragma once

#include <QString>

class DataSet;
class QWidget;

// A list read with OnDemandQuery::countLater: its count and totals are read on
// the next turn of the event loop, once `vista` has painted the first rows.
// The list's counted() signal tells when they are there; until then they show
// as pending. A failed count stays pending, to be read by the next move that
// needs it.
void ContarDepoisDePintar(DataSet *lista, QWidget *vista);

// What a count or a total being read shows in its place.
inline const QString TextoContando = QStringLiteral("…");

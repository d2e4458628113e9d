#pragma once
#include <QString>
#include <QStringList>

// The transient notices of the payment road ("Relançamento efetuado!", "gerada(s)
// com sucesso"...): shown over the active window, never blocking; the texts
// shown are kept for the tests.
void Avisar(const QString &texto);
QStringList &AvisosMostrados();

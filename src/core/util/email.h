#pragma once

#include <QString>

// The customer e-mail check: an empty text is valid.
bool ValidarEmail(const QString &email);

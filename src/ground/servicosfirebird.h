#pragma once
#include "ground/firebird.h"

#include <QString>

#include <functional>

// The engine's services (its service manager), through the client library.

// The engine's own full check of a database (pages, indexes and every row), read
// only: the local service manager for a file, the server's for a server. Must be
// the only attachment. `linha` hears each non-empty line the engine reports while it works.
// Throws DbError with the engine's findings when the database is damaged or
// cannot be opened.
void ValidarBancoFirebird(const ConexaoFirebird &conexao, const std::function<void(const QString &linha)> &linha = {});

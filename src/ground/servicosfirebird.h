#pragma once
#include "ground/firebird.h"
#include "ground/zuverror.h"

#include <QString>

#include <functional>

// The engine's services (its service manager), through the client library.

// The engine could not open the database it was to check (no such file, no
// permission, a file system it cannot use there): nothing is known of its pages.
class BancoNaoAberto : public DbError
{
public:
    using DbError::DbError;
};

// The engine's own full check of a database (pages, indexes and every row), read
// only: the local service manager for a file, the server's for a server. Must be
// the only attachment. `linha` hears each non-empty line the engine reports while it works.
// Throws DbError with the engine's findings when the database is damaged, or
// BancoNaoAberto when the engine could not open it.
void ValidarBancoFirebird(const ConexaoFirebird &conexao, const std::function<void(const QString &linha)> &linha = {});

#pragma once
#include "ground/firebird.h"

#include <QString>

#include <functional>

// The database side of backup and restore: Firebird's own backup tool (gbak),
// run with fixed arguments and never through a shell; the password travels in
// the environment (ISC_PASSWORD), never on the command line.

// A line gbak reported while it works (for a progress display).
using AndamentoGbak = std::function<void(const QString &linha)>;

// The gbak program (found on PATH, else /usr/bin/gbak).
QString CaminhoGbak();

// "host:path" for a server, the path itself for the embedded engine.
QString AlvoFirebird(const ConexaoFirebird &conexao);

// Backs the database up into `arquivoFbk` (which must not exist). gbak gets no
// input: on a full disk it stops with its own error instead of asking for another
// volume. Throws ZuvError, SemEspaco when the disk filled up.
void GbakBackup(const ConexaoFirebird &conexao, const QString &arquivoFbk, const AndamentoGbak &andamento = {});

// Restores `arquivoFbk` into a new database at `destino` (none may exist there).
// Throws ZuvError, SemEspaco when the disk filled up.
void GbakRestaurar(const QString &arquivoFbk, const ConexaoFirebird &destino, const AndamentoGbak &andamento = {});

// Attachments to the database other than the one this asks through (users'
// attachments only; a user who is not the database owner may see only his own).
// Throws DbError when the database cannot be opened.
int OutrasConexoes(const ConexaoFirebird &conexao);

// Opens the database and reads from it: throws DbError when it is not a usable
// Firebird database of this engine's format, has an index left inactive (a restore
// that stopped short) or lacks the program's settings row.
void VerificarBanco(const ConexaoFirebird &conexao);

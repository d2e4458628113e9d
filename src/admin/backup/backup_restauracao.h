#pragma once
#include "admin/backup/backup.h"
#include "admin/backup/backup_zip.h"

#include <QString>
#include <QStringList>

// Restoring from a backup archive. Only the program's own data and settings
// files are ever written, each under its plain name in the destination folder;
// the database goes back to where rede.ini says it lives.

enum class TipoItemBackup {
    Recusado,     // not one of the program's files, or a name that leaves the folder
    Configuracao, // zuv.ini
    Rede,         // rede.ini
    Idioma,       // a language file
    Auxiliar,     // auxiliar.db
    BancoArquivo, // the database file of a single machine
    BancoGbak,    // the Firebird backup of a server's database
};

struct ItemBackup
{
    TipoItemBackup tipo = TipoItemBackup::Recusado;
    QString nomeDestino;   // the file name written (lower case for the fixed names)
    QString motivo;        // why it is refused
};

// What an archive entry is; `arquivoBanco` is the file name of the configured
// database (also accepted for the database besides "zuv.fdb").
ItemBackup ClassificarEntrada(const EntradaZip &entrada, const QString &arquivoBanco);

// Sizes an archive entry may expand to: settings and language files as any
// settings file (TamanhoMaximoIni), the lookup file well under this; the database
// is bounded by the free space where it is rebuilt.
constexpr qint64 TamanhoMaximoAuxiliar = 64 * 1024 * 1024;

// Administrators with an access level of at least 3 ("EXCLUSÃO") only. No message.
bool RestauracaoPermitida();

struct OpcoesRestauracao
{
    QString arquivoZip;
    QStringList entradas;      // the stored names chosen
    QString destino;           // folder
    // Restoring into the program folder puts the database back in service;
    // into another folder every chosen entry is only written there as a file.
    bool pastaDoPrograma = true;
};

struct ResultadoRestauracao
{
    QStringList restauradas;
    QStringList recusadas;     // "name: reason"
    QStringList avisos;        // done, but something to tell
    // "name: reason" of entries that failed after others had already replaced
    // their files, or that replaced theirs without the disk confirming it: the
    // restore was done in part.
    QStringList falhas;
};

// Restores the chosen entries. The program's own connections must be closed
// (the caller's job); another attachment to the database refuses the restore.
// A database is first rebuilt under a temporary name beside the live one and
// checked by the engine (every page and row); the live one is replaced only then,
// by one rename, while nothing has it open, keeping its owner and mode (so a
// server's database is restored on the server machine only, whatever name or
// address rede.ini gives it). No file an engine has open is ever written over.
// Interrupted at any point, the live database stays as it was or the restore is
// finished at the next start (RetomarRestauracaoInterrompida, run first here
// too); a note of its record that cannot be written stops it before anything is
// replaced. Every other entry is extracted within its size limit and checked
// (settings as text, the lookup file as SQLite with its lists) before anything
// is replaced; each is prepared beside the file it replaces, with that file's
// owner and mode, and is on the disk before one rename puts it there. A target
// that is a link stays one: the file it leads to is replaced, in its own folder
// on its own disk, after the same checks (a link leading nowhere refuses the
// restore). An entry whose target is the database in use goes that checked way
// whatever the destination folder. A rede.ini put back keeps this
// machine's connection settings. Throws ZuvError when nothing was replaced; a
// failure after something was replaced is told in `falhas` instead.
ResultadoRestauracao RestaurarArquivoBackup(const OpcoesRestauracao &opcoes, const ProgressoBackup &progresso = {});

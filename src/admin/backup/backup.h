#pragma once
#include "ground/firebird.h"
#include "ground/zuverror.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Backup archives of the program's data: the settings and lookup files of the
// program folder plus the main database, in one zip file. No widgets here: the
// window and the quick backup (backup_fluxo.h) ask the questions around it.

// How far a long step got: 0 to 100, or -1 while it cannot be measured (the
// database tool is running), with a short text of the step.
using ProgressoBackup = std::function<void(int percentual, const QString &etapa)>;

// The entry under which a database reached through a server travels (a
// Firebird backup file made by gbak); a local database travels as its own file.
inline constexpr const char *EntradaBancoGbak = "zuv.fbk";

// "backup_zuv8_" + ddMMyy_hhmm + ".zip".
QString NomeArquivoBackup(const QDateTime &quando = QDateTime::currentDateTime());

// rede.ini [ServerEngine] TipoConfig as written ("mono", "servidor", "cliente").
QString TipoConfigAtual();
bool PapelEmRede(const QString &tipoConfig); // "servidor" or "cliente"

// zuv.ini [Backup]: Disco "1" means the chosen folder (Pasta), else the program folder.
bool BackupEmOutraPasta();
QString PastaBackupConfigurada();
void GravarBackupEmOutraPasta(bool outraPasta);
void GravarPastaBackup(const QString &pasta);
// The folder the quick backup writes to, with a trailing '/'.
QString PastaBackupRapido();

// Both name one existing file or folder (links and "." followed).
bool MesmoCaminho(const QString &a, const QString &b);

// The database as rede.ini names it (path, host, user, password).
ConexaoFirebird ConexaoConfigurada();

// The files of the program folder that go into an archive, in the order they
// are added: "*.DB", "*.AV*", "*.INI", "*.DAT" (any case), each pattern sorted
// by name; the database file itself is left out. A link goes in (the file it
// leads to, under the link's name) unless it is another name for a file of the
// folder. One that cannot be read (a link leading nowhere, no permission) is left
// out and named in `deixados` ("path: reason"), unless it is one of the shop's own
// (zuv.ini, rede.ini, auxiliar.db) or `deixados` is null: then it refuses the
// backup (ZuvError with its reason).
QStringList ArquivosDoPrograma(const QString &pasta, QStringList *deixados = nullptr);

// rede.ini as archived: every "Pass" key left out, the rest as it was.
QByteArray RedeSemSenha(const QByteArray &conteudo);

// The database could not go into the archive (missing, unreadable, or still in
// use by another connection). No archive was written. `retomada`: what was done
// first for a restore that had died, to be told with it.
class BackupSemBanco : public ZuvError
{
public:
    explicit BackupSemBanco(const QString &mensagem, const QString &retomada = QString())
        : ZuvError(mensagem), m_retomada(retomada)
    {
    }
    const QString &retomada() const { return m_retomada; }

private:
    QString m_retomada;
};

struct ResultadoBackup
{
    QString arquivo;        // the archive written
    QStringList entradas;   // entry names in archive order
    QStringList avisos;     // to tell besides (a restore that had died, finished or cleared first;
                            // files of the program folder left out)
};

// Writes the archive at `arquivoZip` (replacing a file of that name) from the
// program folder and the configured database. The database must be free of the
// program's own connections (the caller closed them). A single machine's database
// (the file a link leads to) is copied while the engine's own lock is held on it,
// so no program attaches or writes meanwhile (one attached makes the backup fail:
// BackupSemBanco); the copy is checked by the engine (every page and row) and is
// what the archive holds: a damaged one is not archived (ZuvError). A server's is
// read whole by its backup tool. That copy is made on the database's own disk, or
// the program folder's, or in the system's temporary folder, whichever has room
// for it, else in the backup folder when it has room for it and the archive; the
// server's copy, whose size is not known, goes to the next of those whose disk does
// not fill up. So the backup folder needs about the archive's room only. The
// archive is written under a temporary name in a private folder beside it, read
// back and checked (entries, sizes, CRC), made readable by its owner only, flushed
// to the disk, renamed, and its folder flushed: a backup returned is on the disk.
// On any failure before the rename nothing is left at `arquivoZip`; what an earlier
// backup killed midway left in that folder is removed first, and the next start
// removes what one leaves anywhere. A restore that died is finished (or found
// harmless) first and told in `avisos`, or with the failure; while a restore runs
// in another program of the program folder, or waits with something replaced, no
// backup is made (ZuvError naming it). Throws BackupSemBanco, SemEspaco (the disk
// filled up) or ZuvError.
ResultadoBackup CriarArquivoBackup(const QString &arquivoZip, const ProgressoBackup &progresso = {});

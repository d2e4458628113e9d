#pragma once
#include <QString>

class QSaveFile;

// A file of the shop that is there but cannot be reached (a link whose target is
// gone, a disk not mounted, no permission) is never taken for a missing one: what
// would be made in its place would replace the link or hide the real file.

// Why the file at `caminho` cannot be read; empty when it can, or when nothing at
// all is there (not even a link).
QString MotivoInacessivel(const QString &caminho);

// Nothing at all at `caminho`, not even a link.
bool NadaNoCaminho(const QString &caminho);

// Flushes what the system still holds of the file or folder at `caminho` to its
// disk (a folder: the names in it); false when that could not be done, errno
// telling why. A file system with no such flush for it (EINVAL) counts as done.
bool GravarNoDisco(const QString &caminho);

// Puts a file written through QSaveFile in place of the old one, only once what
// it holds is on the disk: commit() alone ignores a flush the disk refused (a
// network folder tells of a full disk only there) and would put an empty file in
// place. Then the new name and its folder are flushed too. False when not done,
// errno telling why; the old file is then as it was (unless only that last flush
// failed: the new file is in place, its name perhaps not yet on the disk).
bool ConcluirGravacao(QSaveFile &arquivo);

// How far putting a written file in place of another went.
enum class Renomeacao {
    Feita,          // in place, and on the disk with its folder
    NaoGravada,     // the file could not be flushed to its disk: nothing changed
    NaoRenomeada,   // the rename failed: nothing changed
    NaoConfirmada,  // in place, but the disk refused the flush of its name or folder
};

// Puts the file `novo` at `destino` (same disk) in one rename that a power cut
// leaves done or not done, never half: `novo` is flushed first, then the file by
// its new name and its folder (a FAT disk writes a renamed file's entry only when
// the file itself is written back). errno tells why when not Feita.
Renomeacao RenomearNoDisco(const QString &novo, const QString &destino);

// The reason a system call failed with `erro`, as told to the user.
QString MotivoErroSistema(int erro);
// The same for a call that writes: the disk or folder that refused the write, or
// what ran out.
QString MotivoErroGravacao(int erro);

// Whether a process holds a flock on the file (from /proc/locks): the Firebird
// engine, a server's or one embedded in any program, holds one on every database
// it has open.
bool ArquivoTravadoPorProcesso(const QString &arquivo);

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
// it holds is written: commit() alone would put an empty file in place of a write
// the disk refused while it flushed (a full disk). False when not done, errno
// telling why; the old file is then as it was.
bool ConcluirGravacao(QSaveFile &arquivo);

// The reason a system call failed with `erro`, as told to the user.
QString MotivoErroSistema(int erro);
// The same for a call that writes: the disk or folder that refused the write, or
// what ran out.
QString MotivoErroGravacao(int erro);

// Whether a process holds a flock on the file (from /proc/locks): the Firebird
// engine, a server's or one embedded in any program, holds one on every database
// it has open.
bool ArquivoTravadoPorProcesso(const QString &arquivo);

#pragma once
#include "ground/zuverror.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The work files of a backup or restore: made beside their targets under hidden
// names (".zuv-backup-XXXXXX", ".zuv-restauracao-XXXXXX"), each with a lock file
// (the name + ".trava") that its process holds while it works. A process killed
// in the middle leaves them behind; the next backup or restore in that folder
// finds their lock abandoned and removes them.

// Left free on a disk after a database (a work copy, one rebuilt) is put there.
constexpr qint64 FolgaDiscoBanco = 64 * 1024 * 1024;

// The disk ran out of room while a backup or restore wrote there; what was
// being written was removed and nothing else changed. `necessario`: about how
// much room the work needed there, when it is known (bytes).
class SemEspaco : public ZuvError
{
public:
    SemEspaco(const QString &pasta, bool restauracao = false, qint64 necessario = -1);
};

// The disk of the folder has less room than a few blocks left.
bool DiscoCheio(const QString &pasta);

// Why no file can be made in `pasta` now, as told to the user: the disk or folder
// read-only, no permission, the disk full.
QString MotivoSemGravacao(const QString &pasta);

// Whether another program is making a backup from this program folder now (the
// lock of its note held).
bool BackupEmAndamento();

// Bytes free for this user on the disk of `pasta` (-1 when unknown).
qint64 EspacoLivre(const QString &pasta);

// `caminho` with every link on the way to it resolved and no trailing '/', its
// last part kept as named (a link there stays one): any spelling of a folder
// (through a link, relative, with a trailing '/') is stored and compared as one.
QString CaminhoResolvido(const QString &caminho);

class AreaTemporaria
{
public:
    enum class Tipo { Pasta, Arquivo };

    // A new name in `pasta` ("<pasta>/.zuv-<uso>-XXXXXX" + `sufixo`), locked; a folder is
    // created there (readable by its owner only), a file is left for the caller to create.
    AreaTemporaria(const QString &pasta, const QString &uso, Tipo tipo, const QString &sufixo = QString());
    // Removes what is still at the name (a file renamed away stays where it went).
    ~AreaTemporaria();
    AreaTemporaria(const AreaTemporaria &) = delete;
    AreaTemporaria &operator=(const AreaTemporaria &) = delete;

    bool valida() const { return !m_caminho.isEmpty(); }
    QString caminho() const { return m_caminho; }

    // Takes over the work file or folder of a run that is gone (its lock
    // abandoned): it is then removed as this area's own. Null while that run goes
    // on (`semTrava` left empty), or when no lock can be made there at all (a full
    // or read-only disk): `semTrava` then tells why, and no program holds it.
    static std::unique_ptr<AreaTemporaria> assumir(const QString &caminho, QString *semTrava = nullptr);
    // Gives the name back without removing what is there.
    void soltar();

private:
    AreaTemporaria() = default;

    QString m_caminho;
    std::unique_ptr<QLockFile> m_trava;
};

// The work areas a backup makes outside the program folder (the backup folder,
// the disk of the database), named in a note in the program folder
// (".zuv-backup-XXXXXX.areas", locked while the backup works): when the backup is
// killed, the next start or backup, which cleans the program folder, removes them
// wherever they are.
class AreasDoBackup
{
public:
    AreasDoBackup();
    AreasDoBackup(const AreasDoBackup &) = delete;
    AreasDoBackup &operator=(const AreasDoBackup &) = delete;

    void anotar(const QString &area);

private:
    AreaTemporaria m_nota;
    QStringList m_areas;
};

// A restore's work area named by its record: beside it "<area>.registro" names the
// record, so that no clean-up removes the area while that record waits, whichever
// program folder it belongs to.
void AnotarRegistroDaArea(const QString &area, const QString &registro);

// Removes from `pasta` the work files of runs that are gone (their lock abandoned,
// or none), and the areas a dead backup's note there names. Work files of a run
// still going on are left alone, and so is the temporary a save of its note or
// record writes first; so are the records of restores (".diario") with the work
// areas they name: only their recovery decides about them. Names of any other
// shape are nobody's here and stay.
void LimparSobras(const QString &pasta);

#pragma once
#include "ground/zuverror.h"

#include <QString>

#include <memory>

class QLockFile;

// The work files of a backup or restore: made beside their targets under hidden
// names (".zuv-backup-XXXXXX", ".zuv-restauracao-XXXXXX"), each with a lock file
// (the name + ".trava") that its process holds while it works. A process killed
// in the middle leaves them behind; the next backup or restore in that folder
// finds their lock abandoned and removes them.

// The disk ran out of room while a backup or restore wrote there; what was
// being written was removed and nothing else changed.
class SemEspaco : public ZuvError
{
public:
    SemEspaco(const QString &pasta, bool restauracao = false);
};

// The disk of the folder has less room than a few blocks left.
bool DiscoCheio(const QString &pasta);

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
    // abandoned): it is then removed as this area's own. Null while that run goes on.
    static std::unique_ptr<AreaTemporaria> assumir(const QString &caminho);
    // Gives the name back without removing what is there.
    void soltar();

private:
    AreaTemporaria() = default;

    QString m_caminho;
    std::unique_ptr<QLockFile> m_trava;
};

// Removes from `pasta` the work files of runs that are gone (their lock abandoned,
// or none). Work files of a run still going on are left alone, and so are the
// records of restores (".diario") with the work areas they name: only their
// recovery decides about them.
void LimparSobras(const QString &pasta);

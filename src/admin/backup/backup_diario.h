#pragma once
#include "admin/backup/backup_temporarios.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// What a restore has done so far, kept in the program folder while it works
// (".zuv-restauracao-XXXXXX.diario", locked like every work file), so that a
// restore whose process died is finished or found harmless at the next start.
// Each note is on the disk before the restore goes on; one that cannot be written
// throws ZuvError (nothing has been replaced by then).
class DiarioRestauracao
{
public:
    DiarioRestauracao(const QString &arquivoZip, const QString &destino, bool temBanco);
    // Removes the record: the restore ended (done or refused) in this process.
    ~DiarioRestauracao() = default;
    DiarioRestauracao(const DiarioRestauracao &) = delete;
    DiarioRestauracao &operator=(const DiarioRestauracao &) = delete;

    // A work file or folder made for this restore.
    void anotarArea(const QString &caminho);
    // Every file extracted and checked, each ready to be put at its target.
    void anotarProntos(const QList<QPair<QString, QString>> &novoEAlvo);
    // `novo` is about to take the name of the database `banco`.
    void anotarBancoNovo(const QString &banco, const QString &novo);

private:
    void gravar();

    AreaTemporaria m_arquivo;
    QJsonObject m_dados;
};

// A restore whose process died: when the database had already been replaced, or
// no database was restored and every file was ready, the files still waiting are
// put in place (the restore is finished); otherwise nothing had changed. Either
// way the work files it left are removed. A record is acted on only when it is
// this installation's (this program folder, by any spelling of its path and after
// a reboot that renumbered its disk, but not a copy of it; this database; its
// ready files in its own work areas, its targets the program's files): any other
// is left where it is, unused, with its work areas, and told, saying whether that
// restore had replaced the database already. On a disk whose inode numbers do not
// last (FAT, exFAT) files are told by their content and the program folder by its
// path; a database that cannot be told either way is said so, and nothing else of
// that restore is put in place. One gone or unreadable once locked
// was finished by another start: nothing is told. Returns what to tell the user,
// empty when there was nothing. Runs before every backup and restore, and at the start.
QString RetomarRestauracaoInterrompida();

// The same, telling besides which restores cannot be finished now: one another
// program is making from this program folder, or one whose record no lock can be
// made for (a full or read-only disk: nobody holds it; told at every start, with
// the reason and what the shop holds meanwhile, until it can be finished).
struct Retomada
{
    QString texto;         // what to tell, as RetomarRestauracaoInterrompida
    QString emAndamento;   // the archive of a restore running in another program
    QString aguardando;    // the archive of one that waits having replaced something (or perhaps)

    // `mensagem`, then `texto` when there is one.
    QString comTexto(const QString &mensagem) const;
    // Throws ZuvError (comTexto) with `seEmAndamento` or `seAguardando`, whose %1
    // names that restore's archive, when there is such a restore.
    void recusarSePendente(const QString &seEmAndamento, const QString &seAguardando) const;
};
Retomada RetomarRestauracoes();

// The same at the program's start, telling the user through the prompt service.
void AvisarRestauracaoInterrompida();

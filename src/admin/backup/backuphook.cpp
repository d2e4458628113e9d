#include "admin/backup/backuphook.h"
#include "admin/backup/telabackup.h"

#include <QApplication>

// The window is made for its quick backup only and never shown.
bool BackupRapido()
{
    TTelaBackup tela(QApplication::activeWindow());
    return tela.BackupRapido();
}

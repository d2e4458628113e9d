#include "core/shell/backuphook.h"
#include "core/shell/telabackup.h"

#include <QApplication>

// The window is made for its quick backup only and never shown.
bool BackupRapido()
{
    TTelaBackup tela(QApplication::activeWindow());
    return tela.BackupRapido();
}

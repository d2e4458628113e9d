#pragma once
#include "admin/backup/backup.h"
#include "admin/backup/backup_restauracao.h"
#include "platform/dataset/dataset.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

// The conversations around a backup or restore: the questions each machine
// role asks, the data modules closed and opened again, the failure messages.
// Every box goes through Prompt.

// Closes both data modules (those that exist) and opens them again when it
// goes, whatever happened in between.
class DadosDesconectados
{
public:
    DadosDesconectados();
    ~DadosDesconectados();
    DadosDesconectados(const DadosDesconectados &) = delete;
    DadosDesconectados &operator=(const DadosDesconectados &) = delete;

    // Connects and opens both again now; a failure is shown. True when both opened.
    bool reabrir();

private:
    // What the main data module's sets showed, to show it again afterwards.
    struct Aberto
    {
        QPointer<DataSet> dataSet;
        QString sql;
        int registro = 0;
    };
    QList<Aberto> m_abertos;
    bool m_reaberto = false;
};

// The questions before a backup from the window / the quick backup, and before
// a restore, by rede.ini TipoConfig. False when the user answered No.
bool ConfirmarBackup(const QString &tipoConfig);
bool ConfirmarBackupRapido(const QString &tipoConfig);
bool ConfirmarRestauracao(const QString &tipoConfig);

// Names the archive and the place the chosen entries go, and whether the data in
// use is replaced there. False when the user answered No.
bool ConfirmarLocalRestauracao(const OpcoesRestauracao &opcoes);

// The entries refused by a restore: every one when few, else their count and the first ones.
QString TextoItensRecusados(const QStringList &recusadas);

// An archive of that name exists: whether to replace it.
bool ConfirmarSobreposicao(bool backupRapido);

// Administrators with an access level of at least 3; otherwise says why and answers false.
bool PodeRestaurar();

enum class VarianteBackup { Janela, Rapido };

// The backup itself with both data modules disconnected meanwhile; failures are
// shown (the texts of the variant). True only when the archive was written.
bool ExecutarBackup(const QString &arquivoZip, VarianteBackup variante, const ProgressoBackup &progresso = {},
                    ResultadoBackup *resultado = nullptr);

// The quick backup, without a window: folder and name from the settings, the
// role's question, the overwrite question, the backup. True only when it succeeded.
bool ExecutarBackupRapido(const QDateTime &quando = QDateTime::currentDateTime(),
                          const ProgressoBackup &progresso = {});

// The restore with both data modules disconnected meanwhile; the outcome and
// failures are shown. True when something was restored and nothing failed.
bool ExecutarRestauracao(const OpcoesRestauracao &opcoes, const ProgressoBackup &progresso = {},
                         ResultadoRestauracao *resultado = nullptr);

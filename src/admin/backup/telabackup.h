#pragma once
#include "admin/backup/backup_zip.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

// "Cópia/Restauração de Arquivos": packs the program's data into a zip archive
// and restores chosen entries from one. Created for one use by its caller.
class TTelaBackup : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaBackup(QWidget *parent = nullptr);

    // The quick backup, run on a window that is not shown. True when it succeeded.
    bool BackupRapido();

    // Event handlers, by the names of the designed window.
    void FormShow();
    void EdPathBackupButtonClick();
    void rbPathBackupClick();
    void rbOrigpathBackupClick();
    void bbCriarArquivoClick();
    void bbAbrirArquivoClick();
    void bbRestaurarClick();
    void bbAjudaClick();
    void FecharArquivoClick();
    void SelecionarTudoClick();
    void CancelarSelecaoClick();

    // The folder the browser answered: empty (cancelled) keeps the current one.
    void DefinirPastaBackup(const QString &pasta);
    // Opens and lists an archive for restore (what "Abrir arquivo" does after its
    // file dialog). False when it cannot be read (the reason was shown).
    bool AbrirArquivo(const QString &arquivo);
    // The archive listed; empty when none.
    QString arquivoAberto() const { return m_arquivo; }
    // "Now" for the archive name (tests fix it).
    void definirRelogio(const std::function<QDateTime()> &relogio) { m_relogio = relogio; }

    QRadioButton *rbOrigpathBackup, *rbPathBackup;
    QLineEdit *EdPathBackup, *EdTituloBackup;
    QToolButton *EdPathBackupButton;
    QLabel *lbArquivo, *lbLocal;
    QPushButton *bbCriarArquivo, *bbAbrirArquivo, *bbRestaurar, *bbAjuda, *bbCancelar1;
    QTreeWidget *AbZipView1;
    QMenu *PopupMenu1;
    QAction *NovoArquivo, *AbrirArquivo1, *FecharArquivo, *SelecionarTudo, *CancelarSelecao;
    QProgressBar *AbMeter1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    void FormCreate();
    void rotulosBackup();
    void listarArquivo(const QString &arquivo, const QList<EntradaZip> &entradas);
    QString pastaEscolhida() const;
    // The progress meter, kept live while the work runs.
    void progresso(int percentual, const QString &etapa);
    void ocupado(bool sim);

    QString m_arquivo;
    std::function<QDateTime()> m_relogio;
};

/*
 * Drives the backup and restore dialog. The constructor builds the widgets, connects every button
 * and context-menu action to its handler, and applies the network-workstation folder rule; each
 * time the window is shown, it refills the next archive name and the saved folder choice. Creating
 * an archive passes the chosen folder and a time-stamped name to ExecutarBackup, then reads the
 * archive back to list it. Opening an archive lists its entries and stores its path in m_arquivo,
 * which restore requires. Long work runs between ocupado(true) and ocupado(false), while progresso
 * keeps the meter painted.
 */
#include "admin/backup/telabackup.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "admin/backup/backup_fluxo.h"
#include "core/util/paths.h"
#include "ground/shellroutines.h"
#include "ground/prompt.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Set as the window title when an archive is closed. It repeats the title montarTela gives the
// window, so both must change together.
const QString kTitulo = QStringLiteral("Cópia/Restauração de Arquivos");

// Settings are a convenience: a read-only zuv.ini is reported, not fatal.
template <typename F>
void gravarPreferencia(F &&gravar)
{
    // The widgets have already changed by the time this runs, whether or not the save succeeds.
    // Only ZuvError becomes a message; any other exception passes on.
    try {
        gravar();
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
    }
}

} // namespace

TTelaBackup::TTelaBackup(QWidget *parent) : QDialog(parent)
{
    montarTela();
    // Must be set before any handler that names an archive runs, because calling an empty
    // std::function throws std::bad_function_call.
    m_relogio = [] { return QDateTime::currentDateTime(); };

    // Each lambda uses this dialog as its context, so the connection ends with the dialog. The
    // radio buttons use clicked, not toggled, so setChecked in FormShow and FormCreate does not
    // save a preference by itself.
    connect(rbPathBackup, &QRadioButton::clicked, this, [this] { rbPathBackupClick(); });
    connect(rbOrigpathBackup, &QRadioButton::clicked, this, [this] { rbOrigpathBackupClick(); });
    connect(EdPathBackupButton, &QToolButton::clicked, this, [this] { EdPathBackupButtonClick(); });
    connect(bbCriarArquivo, &QPushButton::clicked, this, [this] { bbCriarArquivoClick(); });
    connect(bbAbrirArquivo, &QPushButton::clicked, this, [this] { bbAbrirArquivoClick(); });
    connect(bbRestaurar, &QPushButton::clicked, this, [this] { bbRestaurarClick(); });
    connect(bbAjuda, &QPushButton::clicked, this, [this] { bbAjudaClick(); });
    connect(bbCancelar1, &QPushButton::clicked, this, &QDialog::reject);
    connect(NovoArquivo, &QAction::triggered, this, [this] { bbCriarArquivoClick(); });
    connect(AbrirArquivo1, &QAction::triggered, this, [this] { bbAbrirArquivoClick(); });
    connect(FecharArquivo, &QAction::triggered, this, [this] { FecharArquivoClick(); });
    connect(SelecionarTudo, &QAction::triggered, this, [this] { SelecionarTudoClick(); });
    connect(CancelarSelecao, &QAction::triggered, this, [this] { CancelarSelecaoClick(); });
    // The requested point is in viewport coordinates, hence the mapping through viewport() and not
    // through the tree itself.
    connect(AbZipView1, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(AbZipView1->viewport()->mapToGlobal(p)); });

    // Runs last because FormCreate calls rbPathBackupClick, which needs EdPathBackup and the other
    // widgets already built.
    FormCreate();
}

void TTelaBackup::FormCreate()
{
    // A workstation of a network keeps its backups in a folder of its choosing.
    if (PapelEmRede(TipoConfigAtual())) {
        // setChecked does not emit clicked, so the handler is called by hand to enable the folder
        // box and store the choice.
        rbPathBackup->setChecked(true);
        rbPathBackupClick();
    }
}

void TTelaBackup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
    // Translation runs after FormShow has reset the labels and fields.
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

void TTelaBackup::rotulosBackup()
{
    lbArquivo->setText(QStringLiteral("Arquivo para BACKUP"));
    lbLocal->setText(QStringLiteral("Local para BACKUP dos arquivos"));
}

void TTelaBackup::FormShow()
{
    EdTituloBackup->setText(NomeArquivoBackup(m_relogio()));
    rotulosBackup();
    // The stored preference decides the option again on every show, overriding what FormCreate
    // set.
    const bool outra = BackupEmOutraPasta();
    (outra ? rbPathBackup : rbOrigpathBackup)->setChecked(true);
    // With the program folder chosen, the box shows ProgramFolder but is disabled. Since the box
    // is read-only, another folder can only come from the browser button.
    EdPathBackup->setText(outra ? PastaBackupConfigurada() : ProgramFolder());
    EdPathBackup->setEnabled(outra);
    EdPathBackupButton->setEnabled(outra);
}

void TTelaBackup::rbPathBackupClick()
{
    EdPathBackup->setEnabled(true);
    EdPathBackupButton->setEnabled(true);
    gravarPreferencia([] { GravarBackupEmOutraPasta(true); });
    // Replaces the program folder that rbOrigpathBackupClick may have left in the box with the
    // stored folder.
    EdPathBackup->setText(PastaBackupConfigurada());
}

void TTelaBackup::rbOrigpathBackupClick()
{
    EdPathBackup->setEnabled(false);
    EdPathBackupButton->setEnabled(false);
    EdPathBackup->setText(ProgramFolder());
    gravarPreferencia([] { GravarBackupEmOutraPasta(false); });
}

void TTelaBackup::EdPathBackupButtonClick()
{
    // The browser always starts at the program folder, whatever folder is already set.
    DefinirPastaBackup(SelecionarPasta(QStringLiteral("Selecionar pasta"), ProgramFolder(), true));
}

void TTelaBackup::DefinirPastaBackup(const QString &pasta)
{
    // A cancelled browser keeps the folder there was (never the root).
    if (pasta.trimmed().isEmpty())
        return;
    // A cancelled browser gives an empty string, and blanks count the same, so neither reaches
    // IncluirBarraFinal or the saved setting.
    const QString comBarra = IncluirBarraFinal(pasta.trimmed());
    EdPathBackup->setText(comBarra);
    gravarPreferencia([&] { GravarPastaBackup(comBarra); });
}

QString TTelaBackup::pastaEscolhida() const
{
    // With the program folder option, the box text is not read, so a stale text in the disabled
    // box has no effect.
    return rbOrigpathBackup->isChecked() ? ProgramFolder() : EdPathBackup->text().trimmed();
}

void TTelaBackup::progresso(int percentual, const QString &etapa)
{
    // A negative percentage puts the bar in busy mode (range 0..0) for steps of unknown length;
    // ocupado(false) restores 0..100.
    if (percentual < 0) {
        AbMeter1->setRange(0, 0);
    } else {
        AbMeter1->setRange(0, 100);
        AbMeter1->setValue(percentual);
    }
    // QProgressBar replaces %p% with the percentage. The step text is cut to 60 characters, so a
    // 75-character step shows only its first 60.
    AbMeter1->setFormat(etapa.left(60) + QStringLiteral("  %p%"));
    static QElapsedTimer pintura;
    // Events are processed on the first call, at 100% and otherwise at most once per 50 ms, so the
    // window repaints without paying for a full event pass on every step. User input is excluded,
    // so clicks made meanwhile cannot start another action. The timer is static, so it is shared
    // by every TTelaBackup.
    if (!pintura.isValid() || pintura.elapsed() > 50 || percentual >= 100) {
        pintura.restart();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TTelaBackup::ocupado(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{bbCriarArquivo, bbAbrirArquivo, bbRestaurar, bbAjuda, bbCancelar1,
                                                       AbZipView1, rbOrigpathBackup, rbPathBackup})
        w->setEnabled(!sim);
    // On the window only: the boxes shown meanwhile keep their own cursor.
    if (sim) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
        // Puts the meter back in determinate mode in case the last progress call was negative.
        AbMeter1->setRange(0, 100);
    }
}

void TTelaBackup::bbCriarArquivoClick()
{
    rotulosBackup();
    // Every early return below happens before ExecutarBackup, so nothing is written.
    if (!ConfirmarBackup(TipoConfigAtual()))
        return;
    const QString pasta = pastaEscolhida();
    // size() < 2 rejects an empty or one-character path such as "/" before the directory test.
    if (pasta.size() < 2 || !QFileInfo(pasta).isDir()) {
        Prompt::warning(QStringLiteral("Pasta inválida!"));
        EdPathBackup->setFocus();
        return;
    }
    // The name is generated again here rather than taken from the box, so it carries the time of
    // the click.
    const QString nome = NomeArquivoBackup(m_relogio());
    EdTituloBackup->setText(nome);
    const QString arquivo = IncluirBarraFinal(pasta) + nome;
    // An existing file of the same name is only replaced after ConfirmarSobreposicao agrees.
    if (QFileInfo::exists(arquivo) && !ConfirmarSobreposicao(false))
        return;

    ResultadoBackup r;
    ocupado(true);
    // Runs in this thread; only progresso keeps the window alive. On failure the earlier listing
    // stays as it was.
    const bool ok = ExecutarBackup(arquivo, VarianteBackup::Janela,
                                   [this](int p, const QString &etapa) { progresso(p, etapa); }, &r);
    ocupado(false);
    if (!ok)
        return;
    try {
        // The new archive is reopened from the path ExecutarBackup reported and listed, which also
        // makes it the restore source. A read error is shown but does not undo the backup.
        const ZipLeitura zip(r.arquivo);
        listarArquivo(r.arquivo, zip.entradas());
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
    }
    // Clears the selection, so a restore right after a backup needs items to be chosen first.
    AbZipView1->clearSelection();
}

void TTelaBackup::bbAbrirArquivoClick()
{
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Abrir arquivo"), ProgramFolder(),
        QStringLiteral("Arquivos de backup (*.zip);;Todos os arquivos (*)"));
    if (!arquivo.isEmpty())
        AbrirArquivo(arquivo);
}

bool TTelaBackup::AbrirArquivo(const QString &arquivo)
{
    QList<EntradaZip> entradas;
    try {
        const ZipLeitura zip(arquivo);
        entradas = zip.entradas();
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
        return false;
    }
    // An absolute path, so the title and a later restore do not depend on the current folder.
    listarArquivo(QFileInfo(arquivo).absoluteFilePath(), entradas);
    // The name box shows what is restored, not the name of the next backup.
    EdTituloBackup->setText(QFileInfo(arquivo).fileName());
    // Everything starts selected, so pressing Restaurar without touching the list restores the
    // whole archive.
    AbZipView1->selectAll();
    lbArquivo->setText(QStringLiteral("Arquivo de RESTAURAÇÃO"));
    lbLocal->setText(QStringLiteral("Local para RESTAURAÇÃO dos arquivos"));
    return true;
}

void TTelaBackup::listarArquivo(const QString &arquivo, const QList<EntradaZip> &entradas)
{
    // Both creating and opening an archive end here, so m_arquivo always names the listed archive.
    m_arquivo = arquivo;
    AbZipView1->clear();
    const QLocale local;
    for (const EntradaZip &e : entradas) {
        auto *item = new QTreeWidgetItem(AbZipView1);
        item->setText(0, e.nome);
        // An entry without a valid time shows an empty date.
        item->setText(1, e.data.isValid() ? e.data.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString());
        // The default QLocale adds group separators, e.g. 12345 shows as "12,345" in an English
        // locale.
        item->setText(2, local.toString(e.tamanho));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(3, e.caminho);
        // The visible name drops the path, so the full stored name is kept in UserRole of column
        // 0; restore reads it back from there.
        item->setData(0, Qt::UserRole, e.nomeCompleto);
    }
    // e.g. "/bk/zuv.zip   12 items".
    setWindowTitle(QDir::toNativeSeparators(arquivo) + QStringLiteral("   ") + QString::number(entradas.size())
                   + QStringLiteral(" items"));
}

void TTelaBackup::bbRestaurarClick()
{
    // Checks run in order (an open archive, PodeRestaurar, the user's confirmation, then a
    // destination that exists as a folder), and each failure returns before ExecutarRestauracao.
    if (m_arquivo.isEmpty()) {
        Prompt::error(QStringLiteral("Não existe arquivo aberto para restauração!"));
        return;
    }
    if (!PodeRestaurar())
        return;
    if (!ConfirmarRestauracao(TipoConfigAtual()))
        return;
    const QString destino = pastaEscolhida();
    if (destino.isEmpty()) {
        Prompt::warning(QStringLiteral("Por favor entre um diretório de destino."));
        return;
    }
    if (!QFileInfo(destino).isDir()) {
        Prompt::error(QStringLiteral("Pasta para restauração não existe!"));
        return;
    }
    OpcoesRestauracao opcoes;
    opcoes.arquivoZip = m_arquivo;
    opcoes.destino = destino;
    // Tells the restore whether the destination is the program folder itself, compared by
    // MesmoCaminho rather than by string equality.
    opcoes.pastaDoPrograma = MesmoCaminho(destino, ProgramFolder());
    for (QTreeWidgetItem *item : AbZipView1->selectedItems())
        opcoes.entradas << item->data(0, Qt::UserRole).toString();
    // Empty when no row is selected.
    if (opcoes.entradas.isEmpty()) {
        Prompt::warning(QStringLiteral("Selecione os itens a restaurar."));
        return;
    }
    if (!ConfirmarLocalRestauracao(opcoes))
        return;
    ocupado(true);
    // The result is not read; the window is re-enabled and the selection cleared either way.
    ExecutarRestauracao(opcoes, [this](int p, const QString &etapa) { progresso(p, etapa); });
    ocupado(false);
    AbZipView1->clearSelection();
}

void TTelaBackup::bbAjudaClick()
{
    // Help opens the manual zuv.pdf in the program folder through ExecutarPrograma.
    ExecutarPrograma(ProgramFolder() + QStringLiteral("zuv.pdf"));
}

void TTelaBackup::FecharArquivoClick()
{
    // With m_arquivo empty, Restaurar refuses until another archive is opened or created.
    m_arquivo.clear();
    AbZipView1->clear();
    setWindowTitle(kTitulo);
    rotulosBackup();
    EdTituloBackup->setText(NomeArquivoBackup(m_relogio()));
}

void TTelaBackup::SelecionarTudoClick()
{
    AbZipView1->selectAll();
}

void TTelaBackup::CancelarSelecaoClick()
{
    AbZipView1->clearSelection();
}

bool TTelaBackup::BackupRapido()
{
    // Uses only m_relogio and progresso, so it runs on a window that is never shown.
    return ExecutarBackupRapido(m_relogio(), [this](int p, const QString &etapa) { progresso(p, etapa); });
}

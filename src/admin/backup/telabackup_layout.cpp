/*
 * Builds the backup dialog's widgets in code: a grid with the archive-name box and the two folder
 * options, a row of buttons with Fechar pushed to the right, the entry list, the context menu it
 * opens, and the progress bar at the bottom. Each widget is given its member's name as its object
 * name through nomear. The constructor must call this before any connect or handler, because the
 * widget pointers hold no value until it runs.
 */
#include "admin/backup/telabackup.h"
#include "platform/nomear.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void TTelaBackup::montarTela()
{
    setObjectName(QStringLiteral("TelaBackup"));
    // Same text as kTitulo, which replaces the title when an archive is closed.
    setWindowTitle(QStringLiteral("Cópia/Restauração de Arquivos"));
    resize(640, 480);

    auto *raiz = new QVBoxLayout(this);
    auto *grade = new QGridLayout;

    lbArquivo = nomear(new QLabel(QStringLiteral("Arquivo para BACKUP"), this), "lbArquivo");
    EdTituloBackup = nomear(new QLineEdit(this), "EdTituloBackup");
    // Read-only: the name is always generated, never typed.
    EdTituloBackup->setReadOnly(true);
    grade->addWidget(lbArquivo, 0, 0, 1, 3);
    grade->addWidget(EdTituloBackup, 1, 0, 1, 3);

    lbLocal = nomear(new QLabel(QStringLiteral("Local para BACKUP dos arquivos"), this), "lbLocal");
    rbOrigpathBackup = nomear(new QRadioButton(QStringLiteral("Pasta do programa"), this), "rbOrigpathBackup");
    rbPathBackup = nomear(new QRadioButton(QStringLiteral("Outra pasta:"), this), "rbPathBackup");
    EdPathBackup = nomear(new QLineEdit(this), "EdPathBackup");
    // Read-only, so a folder can only come from the browser button.
    EdPathBackup->setReadOnly(true);
    EdPathBackupButton = nomear(new QToolButton(this), "EdPathBackupButton");
    EdPathBackupButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    EdPathBackupButton->setToolTip(QStringLiteral("Selecionar pasta de destino"));
    grade->addWidget(lbLocal, 2, 0, 1, 3);
    grade->addWidget(rbOrigpathBackup, 3, 0);
    grade->addWidget(rbPathBackup, 4, 0);
    grade->addWidget(EdPathBackup, 4, 1);
    grade->addWidget(EdPathBackupButton, 4, 2);
    // Column 1 takes the spare width, so the path box stretches with the window.
    grade->setColumnStretch(1, 1);
    raiz->addLayout(grade);

    auto *botoes = new QHBoxLayout;
    bbCriarArquivo = nomear(new QPushButton(QStringLiteral("Criar arquivo"), this), "bbCriarArquivo");
    bbAbrirArquivo = nomear(new QPushButton(QStringLiteral("Abrir arquivo"), this), "bbAbrirArquivo");
    bbRestaurar = nomear(new QPushButton(QStringLiteral("Restaurar"), this), "bbRestaurar");
    bbAjuda = nomear(new QPushButton(QStringLiteral("Ajuda"), this), "bbAjuda");
    bbCancelar1 = nomear(new QPushButton(QStringLiteral("Fechar"), this), "bbCancelar1");
    for (QPushButton *b : {bbCriarArquivo, bbAbrirArquivo, bbRestaurar, bbAjuda}) {
        // In a QDialog, push buttons default to autoDefault, so Enter would press one; turning it
        // off stops Enter from starting a backup or restore.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    // The stretch pushes Fechar to the right end of the row.
    botoes->addStretch();
    bbCancelar1->setAutoDefault(false);
    botoes->addWidget(bbCancelar1);
    raiz->addLayout(botoes);

    AbZipView1 = nomear(new QTreeWidget(this), "AbZipView1");
    AbZipView1->setColumnCount(4);
    AbZipView1->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Data"), QStringLiteral("Tamanho"),
                                 QStringLiteral("Caminho")});
    // Entries are a flat list; their folders appear only in the Caminho column.
    AbZipView1->setRootIsDecorated(false);
    // ExtendedSelection allows several entries to be chosen with Shift and Ctrl for one restore.
    AbZipView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // CustomContextMenu makes the tree emit customContextMenuRequested, which the constructor
    // connects to PopupMenu1.
    AbZipView1->setContextMenuPolicy(Qt::CustomContextMenu);
    AbZipView1->header()->setStretchLastSection(true);
    AbZipView1->setColumnWidth(0, 200);
    AbZipView1->setColumnWidth(1, 130);
    AbZipView1->setColumnWidth(2, 100);
    // Stretch factor 1 gives the list all the spare height.
    raiz->addWidget(AbZipView1, 1);

    PopupMenu1 = nomear(new QMenu(this), "PopupMenu1");
    // addAction returns the QAction, which nomear names and the constructor connects.
    NovoArquivo = nomear(PopupMenu1->addAction(QStringLiteral("Novo arquivo")), "NovoArquivo");
    AbrirArquivo1 = nomear(PopupMenu1->addAction(QStringLiteral("Abrir arquivo")), "AbrirArquivo1");
    FecharArquivo = nomear(PopupMenu1->addAction(QStringLiteral("Fechar arquivo")), "FecharArquivo");
    PopupMenu1->addSeparator();
    SelecionarTudo = nomear(PopupMenu1->addAction(QStringLiteral("Selecionar tudo")), "SelecionarTudo");
    CancelarSelecao = nomear(PopupMenu1->addAction(QStringLiteral("Cancelar seleção")), "CancelarSelecao");

    AbMeter1 = nomear(new QProgressBar(this), "AbMeter1");
    AbMeter1->setRange(0, 100);
    AbMeter1->setValue(0);
    AbMeter1->setTextVisible(true);
    raiz->addWidget(AbMeter1);
}

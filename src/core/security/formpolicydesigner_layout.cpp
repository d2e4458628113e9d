// Layout of the policy designer.
#include "core/security/formpolicydesigner.h"
#include "core/security/permissiontree.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmFormPolicy::TfrmFormPolicy(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFormPolicy"));
    setWindowTitle(QStringLiteral("Configuração de Diretrizes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // montar must run before ligar, which connects signals of the widgets montar creates; in the
    // other order every widget pointer would still be unset.
    montar();
    ligar();
}

void TfrmFormPolicy::montar()
{
    // Builds a flat tool button with a standard icon, whose object name matches the member it is
    // stored in.
    auto ferramenta = [this](const char *nome, QStyle::StandardPixmap icone, const QString &dica) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        b->setAutoRaise(true);
        return b;
    };
    btnAddItem = ferramenta("btnAddItem", QStyle::SP_FileDialogNewFolder, QStringLiteral("Adicionar Diretriz (Ctrl+N)"));
    btnRemoveItem = ferramenta("btnRemoveItem", QStyle::SP_TrashIcon, QStringLiteral("Excluir Diretriz (Ctrl+Del)"));
    // The type buttons use the same icons pixmapDaImagem gives each type in the policies tree, so
    // a button looks like the nodes it sets.
    ToolButtonVisible = ferramenta("ToolButtonVisible", QStyle::SP_TitleBarShadeButton,
                                   QStringLiteral("Fixar o tipo da Diretriz como Oculto"));
    ToolButtonEnable = ferramenta("ToolButtonEnable", QStyle::SP_BrowserStop,
                                  QStringLiteral("Fixar o tipo da Diretriz como Inativo"));
    ToolButton4 = ferramenta("ToolButton4", QStyle::SP_CommandLink,
                             QStringLiteral("Fixar o tipo da Diretriz como uma ação personalizada"));
    ToolButton7 = ferramenta("ToolButton7", QStyle::SP_FileDialogDetailedView,
                             QStringLiteral("Fixar o tipo da Diretriz como Somente Leitura"));
    // Ids 0 to 3 are what idClicked passes to DefinirTipo and what tvPoliciesChange looks up from
    // the stored type. The group is exclusive, so only one type shows as checked.
    grupoTipos = new QButtonGroup(this);
    grupoTipos->setExclusive(true);
    grupoTipos->addButton(ToolButtonEnable, 0);
    grupoTipos->addButton(ToolButtonVisible, 1);
    grupoTipos->addButton(ToolButton4, 2);
    grupoTipos->addButton(ToolButton7, 3);
    // All start disabled; tvPoliciesChange enables them once a node is current.
    for (QAbstractButton *b : grupoTipos->buttons()) {
        b->setCheckable(true);
        b->setEnabled(false);
    }
    // Read-only and custom types are hidden here and in the context menu, so only Inativo and
    // Oculto can be chosen, though DefinirTipo is still connected for the other two.
    ToolButton4->setVisible(false);
    ToolButton7->setVisible(false);
    auto *barra = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(btnAddItem), static_cast<QWidget *>(btnRemoveItem),
                       static_cast<QWidget *>(ToolButtonEnable), static_cast<QWidget *>(ToolButtonVisible),
                       static_cast<QWidget *>(ToolButton4), static_cast<QWidget *>(ToolButton7)})
        barra->addWidget(w);
    barra->addStretch();

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither pane can be collapsed to zero width.
    Splitter1->setChildrenCollapsible(false);
    PainelDiretriz = new QWidget(Splitter1);
    PainelDiretriz->setObjectName(QStringLiteral("PainelDiretriz"));
    auto *le = new QVBoxLayout(PainelDiretriz);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(new QLabel(QStringLiteral("Diretrizes"), PainelDiretriz));
    // The policies tree only accepts drops, and only from the source named here, which is the
    // object name given to tvComponents below.
    tvPolicies = new TSegPermissionTree(PainelDiretriz);
    tvPolicies->setObjectName(QStringLiteral("tvPolicies"));
    tvPolicies->setDragDropMode(QAbstractItemView::DropOnly);
    tvPolicies->setOrigemAceita(QStringLiteral("tvComponents"));
    // Policy names can't be edited in place; a name is set only when the policy is created.
    tvPolicies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A custom context menu policy makes the tree emit customContextMenuRequested, which ligar
    // turns into popPolicies and popComponents.
    tvPolicies->setContextMenuPolicy(Qt::CustomContextMenu);
    le->addWidget(tvPolicies);

    auto *direita = new QWidget(Splitter1);
    auto *ld = new QHBoxLayout(direita);
    ld->setContentsMargins(0, 0, 0, 0);
    btnAdd = new QToolButton(direita);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    // The arrow points left, toward the policies pane, the direction in which components are
    // added.
    btnAdd->setArrowType(Qt::LeftArrow);
    btnAdd->setToolTip(QStringLiteral("Adicionar componente (Ctrl+A)"));
    btnAdd->setAutoRaise(true);
    ld->addWidget(btnAdd);
    auto *lc = new QVBoxLayout;
    lc->addWidget(new QLabel(QStringLiteral("Componentes"), direita));
    tvComponents = new TSegPermissionTree(direita);
    tvComponents->setObjectName(QStringLiteral("tvComponents"));
    // The components tree is a drag source only.
    tvComponents->setDragDropMode(QAbstractItemView::DragOnly);
    tvComponents->setDragEnabled(true);
    tvComponents->setAcceptDrops(false);
    tvComponents->setContextMenuPolicy(Qt::CustomContextMenu);
    lc->addWidget(tvComponents);
    ld->addLayout(lc);
    // Pane order fixes the splitter indexes: 0 is the policies pane, whose width TSegFormPolicyDlg
    // sets and remembers.
    Splitter1->addWidget(PainelDiretriz);
    Splitter1->addWidget(direita);

    lblRodape = new QLabel(QStringLiteral("Use o botão direito do mouse para alternar entre\nAtivar/Desativar e Exibir/Ocultar"), this);
    lblRodape->setObjectName(QStringLiteral("lblRodape"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblRodape, 1);
    rodape->addWidget(btnOK);
    rodape->addWidget(btnCancel);

    popPolicies = new QMenu(this);
    popPolicies->setObjectName(QStringLiteral("popPolicies"));
    // An empty text yields a separator, which is how N1 and N2 are made.
    auto item = [](QMenu *menu, const char *nome, const QString &texto) {
        QAction *a = texto.isEmpty() ? menu->addSeparator() : menu->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    AtivoInativo1 = item(popPolicies, "AtivoInativo1", QStringLiteral("Ativo/Inativo"));
    ExibirOcultar1 = item(popPolicies, "ExibirOcultar1", QStringLiteral("Exibir/Ocultar"));
    SomenteLeitura1 = item(popPolicies, "SomenteLeitura1", QStringLiteral("Somente Leitura"));
    AcaoPersonalizada1 = item(popPolicies, "AcaoPersonalizada1", QStringLiteral("Ação Personalizada"));
    SomenteLeitura1->setVisible(false);
    AcaoPersonalizada1->setVisible(false);
    N1 = item(popPolicies, "N1", QString());
    Excluir1 = item(popPolicies, "Excluir1", QStringLiteral("Excluir"));
    // The Delete shortcut is shown beside Excluir in the menu.
    Excluir1->setShortcut(QKeySequence(Qt::Key_Delete));
    N2 = item(popPolicies, "N2", QString());
    ExpandirTudo1 = item(popPolicies, "ExpandirTudo1", QStringLiteral("Expandir Tudo"));
    ComprimirTudo1 = item(popPolicies, "ComprimirTudo1", QStringLiteral("Comprimir Tudo"));
    popComponents = new QMenu(this);
    popComponents->setObjectName(QStringLiteral("popComponents"));
    ExpandirTudo2 = item(popComponents, "ExpandirTudo2", QStringLiteral("Expandir Tudo"));
    ComprimirTudo2 = item(popComponents, "ComprimirTudo2", QStringLiteral("Comprimir Tudo"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(barra);
    // The splitter takes all extra height; the toolbar and footer keep their natural size.
    raiz->addWidget(Splitter1, 1);
    raiz->addLayout(rodape);
    // Same size as the TSegFormPolicyDlg defaults, which its Execute applies again anyway.
    resize(520, 420);
}

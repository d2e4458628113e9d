// Layout of the users and permissions window.
#include "core/security/permissionsform.h"
#include "core/security/permissiontree.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPermissionsDlg::TfrmPermissionsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPermissionsDlg"));
    setWindowTitle(QStringLiteral("Editar Permissões"));
    // Only a title bar and a close button are shown, with no minimise, maximise or help buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // montar must run before ligar, since ligar connects to the widgets that montar creates.
    montar();
    ligar();
    pcPermissions->setCurrentWidget(tsUsers);
}

void TfrmPermissionsDlg::montar()
{
    pcPermissions = new QTabWidget(this);
    pcPermissions->setObjectName(QStringLiteral("pcPermissions"));
    // Created without a parent; addTab then places it inside the tab widget.
    tsUsers = new QWidget;
    tsUsers->setObjectName(QStringLiteral("tsUsers"));
    pcPermissions->addTab(tsUsers, QStringLiteral("Usuários"));

    // The object name is set as each tree is created. It matters beyond lookup: TSegPermissionTree
    // names its drag format after it, and setOrigemAceita matches drops against it.
    auto arvore = [this](const char *nome, QWidget *pai) {
        auto *t = new TSegPermissionTree(pai);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    PanelUsers = new QSplitter(Qt::Horizontal, tsUsers);
    PanelUsers->setObjectName(QStringLiteral("PanelUsers"));
    // Neither pane can be dragged down to zero width.
    PanelUsers->setChildrenCollapsible(false);

    auto *esquerda = new QWidget(PanelUsers);
    auto *le = new QVBoxLayout(esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(new QLabel(QStringLiteral("Usuários"), esquerda));
    tvUsersUsers = arvore("tvUsersUsers", esquerda);
    // The users tree takes drops only, and only from the tree named tvUsersPermissions, which is
    // the object name given to the permissions tree below.
    tvUsersUsers->setDragDropMode(QAbstractItemView::DropOnly);
    tvUsersUsers->setOrigemAceita(QStringLiteral("tvUsersPermissions"));
    // The custom policy lets the customContextMenuRequested handler in ligar show popUsers.
    tvUsersUsers->setContextMenuPolicy(Qt::CustomContextMenu);
    le->addWidget(tvUsersUsers);

    auto *direita = new QWidget(PanelUsers);
    auto *ld = new QHBoxLayout(direita);
    ld->setContentsMargins(0, 0, 0, 0);
    auto *setas = new QVBoxLayout;
    auto seta = [direita](const char *nome, Qt::ArrowType tipo, const QString &dica) {
        auto *b = new QToolButton(direita);
        b->setObjectName(QLatin1String(nome));
        b->setArrowType(tipo);
        b->setToolTip(dica);
        b->setAutoRaise(true);
        return b;
    };
    // The left arrow points toward the users tree and grants; the right arrow takes a grant away.
    // The shortcuts in the tooltips are bound in ligar.
    btnPermissionToUser = seta("btnPermissionToUser", Qt::LeftArrow, QStringLiteral("Add permission (Ctrl+A)"));
    btnDelUserPermission = seta("btnDelUserPermission", Qt::RightArrow, QStringLiteral("Remove Permission (Ctrl+R)"));
    setas->addStretch();
    setas->addWidget(btnPermissionToUser);
    setas->addWidget(btnDelUserPermission);
    setas->addStretch();
    ld->addLayout(setas);
    auto *lp = new QVBoxLayout;
    lp->addWidget(new QLabel(QStringLiteral("Permissões"), direita));
    tvUsersPermissions = arvore("tvUsersPermissions", direita);
    // The permissions tree is a drag source only. Turning off root decoration removes the expand
    // margin from this flat list.
    tvUsersPermissions->setDragDropMode(QAbstractItemView::DragOnly);
    tvUsersPermissions->setDragEnabled(true);
    tvUsersPermissions->setRootIsDecorated(false);
    lp->addWidget(tvUsersPermissions);
    ld->addLayout(lp);
    PanelUsers->addWidget(esquerda);
    PanelUsers->addWidget(direita);

    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, tsUsers);
        b->setObjectName(QLatin1String(nome));
        // With autoDefault off, Enter in the dialog does not trigger adding, editing, removing or
        // closing.
        b->setAutoDefault(false);
        return b;
    };
    btnAddUser = botao("btnAddUser", QStringLiteral("Adicionar"));
    btnEditUser = botao("btnEditUser", QStringLiteral("Editar"));
    btnDeleteUser = botao("btnDeleteUser", QStringLiteral("Remover"));
    btnOK = botao("btnOK", QStringLiteral("Fechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAddUser);
    botoes->addWidget(btnEditUser);
    botoes->addWidget(btnDeleteUser);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    auto *lu = new QVBoxLayout(tsUsers);
    lu->addWidget(PanelUsers, 1);
    lu->addLayout(botoes);

    popUsers = new QMenu(this);
    popUsers->setObjectName(QStringLiteral("popUsers"));
    auto item = [this](const char *nome, const QString &texto) {
        QAction *a = popUsers->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    AdicionarUsuario1 = item("AdicionarUsuario1", QStringLiteral("Adicionar Usuário..."));
    EditarUsuarios1 = item("EditarUsuarios1", QStringLiteral("Editar Usuários..."));
    // The default action is shown emphasised in the menu. It is the same edit that a double click
    // on a user runs.
    popUsers->setDefaultAction(EditarUsuarios1);
    RemoverUsuario1 = item("RemoverUsuario1", QStringLiteral("Remover Usuário"));
    popUsers->addSeparator();
    CopiarPermissoes1 = item("CopiarPermissoes1", QStringLiteral("Copiar Permissões"));
    ColarPermissoes1 = item("ColarPermissoes1", QStringLiteral("Colar Permissões"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(pcPermissions);
    // The dialog is resized before setLarguraPainel, because that function reads the dialog's
    // width to split the panes.
    resize(560, 400);
    setLarguraPainel(240);
}

// Behaviour of the users and permissions window.
#include "core/security/permissionsform.h"
#include "core/security/edituserform.h"
#include "core/security/password.h"
#include "core/security/permissiontree.h"
#include "core/security/securitymanager.h"
#include "core/security/securitywidgets.h"
#include "ground/translation.h"
#include "ground/zuverror.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>

namespace {

// True when the name, trimmed and passed through MaiusculaUsuario, equals ADM or ADMIN.
// btnDeleteUserClick uses this to refuse deleting those two accounts.
bool administradorFixo(const QString &nome)
{
    const QString n = MaiusculaUsuario(nome.trimmed());
    return n == QLatin1String("ADM") || n == QLatin1String("ADMIN");
}

} // namespace

// Wires every button, menu action, double click, drop and shortcut to its handler. It is called
// once from the constructor after montar, because connect needs the widgets that montar creates.
void TfrmPermissionsDlg::ligar()
{
    // Wraps a member handler so that it runs inside FieldDataLink::guarded. One wrapped callable
    // is shared by the button, the menu item, the double click and the shortcut that do the same
    // job.
    auto protegido = [this](auto metodo) {
        return [this, metodo] { FieldDataLink::guarded([this, metodo] { (this->*metodo)(); }); };
    };
    // Drops on the users tree arrive here with the target top node and the dragged permission
    // names, and they are also handled under guarded.
    tvUsersUsers->AoSoltar = [this](QTreeWidgetItem *alvo, const QStringList &nomes) {
        FieldDataLink::guarded([&] { soltarNoUsuario(alvo, nomes); });
    };
    const auto conceder = protegido(&TfrmPermissionsDlg::btnPermissionToUserClick);
    const auto remover = protegido(&TfrmPermissionsDlg::btnDeleteUserClick);
    const auto adicionar = protegido(&TfrmPermissionsDlg::btnAddUserClick);
    const auto editarUsuario = protegido(&TfrmPermissionsDlg::btnEditUserClick);

    connect(btnPermissionToUser, &QToolButton::clicked, this, conceder);
    // Double-clicking a permission grants it to the selected user, the same as pressing the arrow
    // button.
    connect(tvUsersPermissions, &QTreeWidget::itemDoubleClicked, this, conceder);
    connect(btnDelUserPermission, &QToolButton::clicked, this, remover);
    connect(btnDeleteUser, &QPushButton::clicked, this, remover);
    connect(RemoverUsuario1, &QAction::triggered, this, remover);
    connect(btnAddUser, &QPushButton::clicked, this, adicionar);
    connect(AdicionarUsuario1, &QAction::triggered, this, adicionar);
    connect(btnEditUser, &QPushButton::clicked, this, editarUsuario);
    connect(EditarUsuarios1, &QAction::triggered, this, editarUsuario);
    connect(tvUsersUsers, &QTreeWidget::itemDoubleClicked, this, editarUsuario);
    connect(CopiarPermissoes1, &QAction::triggered, this, &TfrmPermissionsDlg::CopiarPermissoes);
    connect(ColarPermissoes1, &QAction::triggered, this, protegido(&TfrmPermissionsDlg::ColarPermissoes));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The node under the mouse is made current first, so the menu's actions apply to that node. A
    // click on empty space keeps the earlier selection.
    connect(tvUsersUsers, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (QTreeWidgetItem *i = tvUsersUsers->itemAt(p))
            tvUsersUsers->setCurrentItem(i);
        popUsers->popup(tvUsersUsers->viewport()->mapToGlobal(p));
    });

    // The shortcuts have the dialog as parent, so they fire while the dialog is the active window,
    // whichever child has focus.
    auto atalho = [this](const QKeySequence &tecla, const std::function<void()> &acao) {
        auto *s = new QShortcut(tecla, this);
        connect(s, &QShortcut::activated, this, acao);
    };
    atalho(QKeySequence(Qt::CTRL | Qt::Key_A), conceder);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_R), remover);
    // Ctrl+R and Ctrl+Delete run the same removal. It takes away a grant or deletes a user,
    // depending on the selected node.
    atalho(QKeySequence(Qt::CTRL | Qt::Key_Delete), remover);
}

void TfrmPermissionsDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TraduzirFormularios({this}, ArquivoIdioma.get());
    // With no manager set there is nothing to list, and usuarios would throw.
    if (!SecurityManager)
        return;
    // Both trees are rebuilt on every show, so changes made since the last opening appear.
    FieldDataLink::guarded([this] {
        RefreshUsers();
        RefreshPermissions();
    });
}

// Every user operation goes through here, so a dialog with no manager set raises ZuvError before
// touching any store.
TSegUserBindary &TfrmPermissionsDlg::usuarios() const
{
    if (!SecurityManager)
        throw ZuvError(QStringLiteral("You must specify a Security Contoller"));
    return SecurityManager->UserBindary();
}

// The image kind is stored under PapelImagem and picks the icon: a home icon for users and a file
// icon for everything else.
QTreeWidgetItem *TfrmPermissionsDlg::novoNo(QTreeWidgetItem *pai, const QString &texto, Imagem imagem)
{
    auto *i = new QTreeWidgetItem(pai, {texto});
    i->setData(0, PapelImagem, int(imagem));
    i->setIcon(0, style()->standardIcon(imagem == ImgUsuario ? QStyle::SP_DirHomeIcon : QStyle::SP_FileIcon));
    return i;
}

// Same as novoNo, but the node is added at the top level of the given tree.
QTreeWidgetItem *TfrmPermissionsDlg::novoTopo(TSegPermissionTree *arvore, const QString &texto, Imagem imagem)
{
    auto *i = new QTreeWidgetItem(arvore, {texto});
    i->setData(0, PapelImagem, int(imagem));
    i->setIcon(0, style()->standardIcon(imagem == ImgUsuario ? QStyle::SP_DirHomeIcon : QStyle::SP_FileIcon));
    return i;
}

void TfrmPermissionsDlg::RefreshUsers()
{
    // The current user's name is read before clear deletes the items. If a permission node is
    // selected, its user counts.
    const QTreeWidgetItem *atual = TSegPermissionTree::Topo(tvUsersUsers->currentItem());
    const QString selecionado = atual ? atual->text(0) : QString();
    tvUsersUsers->clear();
    TSegUserBindary &u = usuarios();
    for (const SegUsuario &usuario : u.Users()) {
        QTreeWidgetItem *no = novoTopo(tvUsersUsers, usuario.LoginName, ImgUsuario);
        for (const QString &p : u.UserPermissions().UserAccess(usuario.LoginName))
            novoNo(no, p, ImgPermissao);
    }
    tvUsersUsers->expandAll();
    // NoTopo finds the user again by name, ignoring case. If that user no longer exists, nothing
    // is selected.
    if (!selecionado.isEmpty())
        selecionarUsuario(selecionado);
}

void TfrmPermissionsDlg::RefreshPermissions()
{
    // The tree is cleared even when no manager is set, so no names from an earlier state remain.
    tvUsersPermissions->clear();
    if (!SecurityManager)
        return;
    for (const QString &p : SecurityManager->PermissionBindary().PermissionNames())
        novoTopo(tvUsersPermissions, p, ImgPermissao);
}

void TfrmPermissionsDlg::selecionarUsuario(const QString &nome)
{
    if (QTreeWidgetItem *i = tvUsersUsers->NoTopo(nome))
        tvUsersUsers->setCurrentItem(i);
}

bool TfrmPermissionsDlg::ConcederAoUsuario(QTreeWidgetItem *usuario, const QString &permissao)
{
    // Any node below a user maps to that user, so a drop on a permission line grants to its owner.
    usuario = TSegPermissionTree::Topo(usuario);
    if (!usuario || permissao.trimmed().isEmpty())
        return false;
    TSegUserBindary &u = usuarios();
    const QString nome = usuario->text(0);
    // The user must still be found and the store must accept the grant. When AddUserAccess returns
    // false, the tree is left untouched.
    if (!u.Locate(nome) || !u.UserPermissions().AddUserAccess(nome, permissao))
        return false;
    // Filho compares ignoring case, so a grant that is already shown is not added a second time.
    if (!TSegPermissionTree::Filho(usuario, permissao))
        novoNo(usuario, permissao, ImgPermissao);
    tvUsersUsers->expandAll();
    return true;
}

void TfrmPermissionsDlg::soltarNoUsuario(QTreeWidgetItem *alvo, const QStringList &permissoes)
{
    // Each dragged name is granted on its own, and a refused name does not stop the others.
    for (const QString &p : permissoes)
        ConcederAoUsuario(alvo, p);
}

void TfrmPermissionsDlg::btnPermissionToUserClick()
{
    QTreeWidgetItem *permissao = tvUsersPermissions->currentItem();
    QTreeWidgetItem *usuario = TSegPermissionTree::Topo(tvUsersUsers->currentItem());
    if (!permissao || !usuario)
        return;
    ConcederAoUsuario(usuario, permissao->text(0));
    tvUsersUsers->setCurrentItem(usuario);
    // Repeated presses grant the names one after the other.
    const int proximo = tvUsersPermissions->indexOfTopLevelItem(permissao) + 1;
    if (proximo > 0 && proximo < tvUsersPermissions->topLevelItemCount())
        tvUsersPermissions->setCurrentItem(tvUsersPermissions->topLevelItem(proximo));
}

void TfrmPermissionsDlg::btnDeleteUserClick()
{
    QTreeWidgetItem *no = tvUsersUsers->currentItem();
    if (!no)
        return;
    TSegUserBindary &u = usuarios();
    // A child node is a grant. It is removed from its parent user, and the node is deleted only
    // when the store reports the removal.
    if (QTreeWidgetItem *pai = no->parent()) {
        const QString usuario = pai->text(0);
        if (u.Locate(usuario) && u.UserPermissions().RemoveUserAccess(usuario, no->text(0)))
            delete no;
        return;
    }
    const QString nome = MaiusculaUsuario(no->text(0));
    // The built-in administrator accounts cannot be deleted.
    if (administradorFixo(nome)) {
        Prompt::error(QStringLiteral("Não é possível excluir este usuário!"));
        return;
    }
    if (!Prompt::question(QStringLiteral("Confirma a exclusão do usuário: ") + nome + QStringLiteral("?")))
        return;
    // Its grants and memberships go with it, in the same transaction.
    if (const auto usuario = u.Locate(no->text(0))) {
        u.DeleteUser(usuario->UserId);
        // OnUserDeleted receives the name as shown in the tree, and only after the user was found
        // and deleted.
        if (OnUserDeleted)
            OnUserDeleted(no->text(0));
    }
    // The tree is rebuilt even when the lookup failed, so a user that is gone from the store also
    // leaves the tree.
    RefreshUsers();
}

void TfrmPermissionsDlg::btnAddUserClick()
{
    editar(std::nullopt);
}

void TfrmPermissionsDlg::btnEditUserClick()
{
    QTreeWidgetItem *no = TSegPermissionTree::Topo(tvUsersUsers->currentItem());
    if (!no)
        return;
    // A selected permission node is replaced by its user, so the selection shows which user the
    // editor opened.
    tvUsersUsers->setCurrentItem(no);
    if (const auto usuario = usuarios().Locate(no->text(0)))
        editar(usuario);
}

bool TfrmPermissionsDlg::editar(const std::optional<SegUsuario> &usuario)
{
    TfrmEditUser editor(this);
    // A new user starts from a default SegUsuario. The second argument is true exactly when no
    // user was passed.
    editor.Carregar(usuario.value_or(SegUsuario{}), !usuario);
    QString gravado;
    // The editor's Gravar callback stores the user. It returns false after showing a ZuvError, and
    // returns true after recording the stored login name in gravado.
    editor.Gravar = [this, &gravado](TfrmEditUser &e) {
        const SegUsuario dados = e.Usuario();
        QString senha = e.Senha();
        try {
            TSegUserBindary &u = usuarios();
            if (e.Novo())
                u.AddUser(dados, senha);
            else
                u.UpdateUser(dados, senha);
        } catch (const ZuvError &erro) {
            // The typed password is wiped on the failure path here and on the success path below.
            Senhas::Apagar(senha);
            Prompt::error(erro.message());
            return false;
        }
        Senhas::Apagar(senha);
        gravado = dados.LoginName;
        return true;
    };
    // Success needs the editor to be accepted and a store through Gravar to have gone through. An
    // accepted editor with no successful store leaves gravado empty.
    const bool ok = editor.exec() == QDialog::Accepted && !gravado.isEmpty();
    if (ok) {
        // An edit fires OnUserEdited and an addition fires OnUserAdded, each with the stored login
        // name.
        const auto &evento = usuario ? OnUserEdited : OnUserAdded;
        if (evento)
            evento(gravado);
    }
    // The tree is rebuilt whatever the outcome. Only on success is the stored user then selected,
    // under its MaiusculaUsuario form.
    RefreshUsers();
    if (ok)
        selecionarUsuario(MaiusculaUsuario(gravado));
    return ok;
}

void TfrmPermissionsDlg::CopiarPermissoes()
{
    // Only the user's name is kept. The grants are read when pasting, so the source user's grants
    // at paste time are what gets copied.
    if (QTreeWidgetItem *no = TSegPermissionTree::Topo(tvUsersUsers->currentItem()))
        CurrentCopy = no->text(0);
}

void TfrmPermissionsDlg::ColarPermissoes()
{
    QTreeWidgetItem *no = TSegPermissionTree::Topo(tvUsersUsers->currentItem());
    // Nothing is pasted without a copied user, or onto the copied user itself (compared ignoring
    // case).
    if (!no || CurrentCopy.isEmpty() || CurrentCopy.compare(no->text(0), Qt::CaseInsensitive) == 0)
        return;
    // Each grant goes through ConcederAoUsuario, so one the target already shows is not added
    // twice. The target's existing grants are kept.
    for (const QString &p : usuarios().UserPermissions().UserAccess(CurrentCopy))
        ConcederAoUsuario(no, p);
}

int TfrmPermissionsDlg::LarguraPainel() const
{
    // Width of the users pane, or 0 when the splitter reports no sizes.
    return PanelUsers->sizes().value(0);
}

void TfrmPermissionsDlg::setLarguraPainel(int largura)
{
    // The right pane gets the rest, with a minimum of 1. For example, a total of 560 and a largura
    // of 240 give sizes {240, 320}. A largura beyond the total still leaves 1 for the right pane.
    const int total = std::max(PanelUsers->width(), width());
    PanelUsers->setSizes({largura, std::max(1, total - largura)});
}

#pragma once
#include "core/security/bindary.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;
class TSegPermissionTree;
class TSegSecurityManager;

// Users and their grants. The left tree lists the users with the permissions
// each holds; the right one every permission that can be granted (the names of
// the stored form policies). Grants are given by drag and drop, the arrow
// button, a double click or Ctrl+A, and taken away by "Remover", Ctrl+R or
// Ctrl+Delete. Users are added, edited and deleted through TfrmEditUser.
class TfrmPermissionsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPermissionsDlg(QWidget *parent = nullptr);

    TSegSecurityManager *SecurityManager = nullptr;
    // The user whose grants "Colar Permissões" copies.
    QString CurrentCopy;

    std::function<void(const QString &name)> OnUserAdded, OnUserDeleted, OnUserEdited;

    enum Imagem { ImgUsuario = 0, ImgGrupo = 1, ImgPermissao = 2 };
    static constexpr int PapelImagem = Qt::UserRole + 1;

    void RefreshUsers();
    void RefreshPermissions();
    // Grants the permission to the user of that top node; adds its node.
    bool ConcederAoUsuario(QTreeWidgetItem *usuario, const QString &permissao);
    void btnPermissionToUserClick();
    // The selected grant is taken away, or the selected user deleted.
    void btnDeleteUserClick();
    void btnAddUserClick();
    void btnEditUserClick();
    void CopiarPermissoes();
    void ColarPermissoes();

    int LarguraPainel() const;
    void setLarguraPainel(int largura);

    QTabWidget *pcPermissions;
    QWidget *tsUsers;
    QSplitter *PanelUsers;
    TSegPermissionTree *tvUsersUsers;
    TSegPermissionTree *tvUsersPermissions;
    QPushButton *btnAddUser;
    QPushButton *btnEditUser;
    QPushButton *btnDeleteUser;
    QPushButton *btnOK;
    QToolButton *btnPermissionToUser;
    QToolButton *btnDelUserPermission;
    QMenu *popUsers;
    QAction *AdicionarUsuario1, *EditarUsuarios1, *RemoverUsuario1, *CopiarPermissoes1, *ColarPermissoes1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montar();
    void ligar();
    TSegUserBindary &usuarios() const;
    QTreeWidgetItem *novoNo(QTreeWidgetItem *pai, const QString &texto, Imagem imagem);
    QTreeWidgetItem *novoTopo(TSegPermissionTree *arvore, const QString &texto, Imagem imagem);
    void soltarNoUsuario(QTreeWidgetItem *alvo, const QStringList &permissoes);
    // Opens the editor on a user (a new one when null); answers whether it stored.
    bool editar(const std::optional<SegUsuario> &usuario);
    void selecionarUsuario(const QString &nome);
};

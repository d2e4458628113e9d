// Behaviour of the policy designer.
#include "core/security/formpolicydesigner.h"
#include "core/security/formpolicy.h"
#include "core/security/permissiontree.h"
#include "core/security/securitymanager.h"
#include "ground/translation.h"
#include "core/security/bindary.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

namespace {

// Maps a policy type, as stored in the PapelImagem role of a top node, to the standard icon shown
// beside it. Any value not listed gets the plain file icon.
QStyle::StandardPixmap pixmapDaImagem(int imagem)
{
    switch (imagem) {
    case paDisable: return QStyle::SP_BrowserStop;
    case paHide: return QStyle::SP_TitleBarShadeButton;
    case paCustom: return QStyle::SP_CommandLink;
    case paReadOnly: return QStyle::SP_FileDialogDetailedView;
    default: return QStyle::SP_FileIcon;
    }
}

// Maps the class numbers from ImagemDaClasse to icons for the class groups of the components tree.
// 9, the catch-all class, has no case and falls to the plain file icon.
QStyle::StandardPixmap pixmapDaClasse(int imagem)
{
    switch (imagem) {
    case 1: return QStyle::SP_FileDialogInfoView;
    case 2: return QStyle::SP_FileDialogContentsView;
    case 3: return QStyle::SP_DialogOkButton;
    case 4: return QStyle::SP_DialogApplyButton;
    case 5: return QStyle::SP_DialogYesButton;
    case 6: return QStyle::SP_TitleBarMenuButton;
    case 7: return QStyle::SP_FileDialogListView;
    case 8: return QStyle::SP_FileDialogDetailedView;
    default: return QStyle::SP_FileIcon;
    }
}

} // namespace

void TfrmFormPolicy::ligar()
{
    // protegido turns a member function into a slot that runs it inside FieldDataLink::guarded.
    // The buttons, menu item and shortcuts below share one wrapped handler per command.
    auto protegido = [this](auto acao) {
        return [this, acao] { FieldDataLink::guarded([this, acao] { acao(this); }); };
    };
    const auto novo = protegido(std::mem_fn(&TfrmFormPolicy::btnAddItemClick));
    const auto remover = protegido(std::mem_fn(&TfrmFormPolicy::btnRemoveItemClick));
    const auto adicionar = protegido(std::mem_fn(&TfrmFormPolicy::btnAddClick));
    connect(btnAddItem, &QToolButton::clicked, this, novo);
    connect(btnRemoveItem, &QToolButton::clicked, this, remover);
    connect(Excluir1, &QAction::triggered, this, remover);
    connect(btnAdd, &QToolButton::clicked, this, adicionar);
    // Shortcuts bound to the dialog keep the default window context. One bound to another widget
    // is limited to that widget, so plain Delete removes a policy only while tvPolicies has focus
    // and stays an ordinary key elsewhere.
    auto atalho = [this](const QKeySequence &tecla, QWidget *onde, const std::function<void()> &acao) {
        auto *s = new QShortcut(tecla, onde);
        if (onde != this)
            s->setContext(Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, acao);
    };
    atalho(QKeySequence(Qt::CTRL | Qt::Key_P), this, novo);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_Delete), this, remover);
    atalho(QKeySequence(Qt::Key_Delete), tvPolicies, remover);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_A), this, adicionar);

    // The button group emits the id it was given in montar (0 to 3), which DefinirTipo stores as
    // the policy type. The menu actions pass the named types directly.
    connect(grupoTipos, &QButtonGroup::idClicked, this, &TfrmFormPolicy::DefinirTipo);
    connect(AtivoInativo1, &QAction::triggered, this, [this] { DefinirTipo(paDisable); });
    connect(ExibirOcultar1, &QAction::triggered, this, [this] { DefinirTipo(paHide); });
    connect(AcaoPersonalizada1, &QAction::triggered, this, [this] { DefinirTipo(paCustom); });
    connect(SomenteLeitura1, &QAction::triggered, this, [this] { DefinirTipo(paReadOnly); });
    connect(ExpandirTudo1, &QAction::triggered, tvPolicies, &QTreeWidget::expandAll);
    connect(ComprimirTudo1, &QAction::triggered, tvPolicies, &QTreeWidget::collapseAll);
    connect(ExpandirTudo2, &QAction::triggered, tvComponents, &QTreeWidget::expandAll);
    connect(ComprimirTudo2, &QAction::triggered, tvComponents, &QTreeWidget::collapseAll);
    connect(tvPolicies, &QTreeWidget::currentItemChanged, this, &TfrmFormPolicy::tvPoliciesChange);
    // Selecting the item under the cursor first makes the menu act on the clicked node. The
    // resulting currentItemChanged runs tvPoliciesChange, which shows or hides the type entries
    // before the menu pops up.
    connect(tvPolicies, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (QTreeWidgetItem *i = tvPolicies->itemAt(p))
            tvPolicies->setCurrentItem(i);
        popPolicies->popup(tvPolicies->viewport()->mapToGlobal(p));
    });
    connect(tvComponents, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popComponents->popup(tvComponents->viewport()->mapToGlobal(p)); });
    // Names dropped from the components tree go through AdicionarComponenteNaDiretriz one by one.
    // That method lifts a drop on a component node to its policy and skips duplicates and names
    // not on offer.
    tvPolicies->AoSoltar = [this](QTreeWidgetItem *alvo, const QStringList &nomes) {
        for (const QString &n : nomes)
            AdicionarComponenteNaDiretriz(alvo, n);
    };
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // The dialog closes only when guarded reports true; otherwise it stays open.
        if (FieldDataLink::guarded([this] { Gravar(); }))
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFormPolicy::showEvent(QShowEvent *event)
{
    // Translation runs on every show, after the base class has handled the event.
    QDialog::showEvent(event);
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

// Order matters: QCheckBox and QRadioButton derive from QAbstractButton, so they are tested first.
// Tested later, a check box would get 3 instead of 4. Anything unmatched is 9.
int TfrmFormPolicy::ImagemDaClasse(const QObject *c)
{
    if (qobject_cast<const QLabel *>(c))
        return 1;
    if (qobject_cast<const QLineEdit *>(c))
        return 2;
    if (qobject_cast<const QCheckBox *>(c))
        return 4;
    if (qobject_cast<const QRadioButton *>(c))
        return 5;
    if (qobject_cast<const QAbstractButton *>(c))
        return 3;
    if (qobject_cast<const QAction *>(c) || qobject_cast<const QMenu *>(c))
        return 6;
    if (qobject_cast<const QListView *>(c))
        return 7;
    if (qobject_cast<const QTextEdit *>(c) || qobject_cast<const QPlainTextEdit *>(c))
        return 8;
    return 9;
}

void TfrmFormPolicy::definirImagem(QTreeWidgetItem *item, int imagem)
{
    // Gravar saves this role's number as the policy action, and tvPoliciesChange reads it to check
    // a type button. Setting the role and the icon together here keeps what is shown and what is
    // saved in step.
    item->setData(0, PapelImagem, imagem);
    item->setIcon(0, style()->standardIcon(pixmapDaImagem(imagem)));
}

void TfrmFormPolicy::AdicionarComponente(QObject *component)
{
    // Groups use the runtime class name, so a subclass of QPushButton gets its own group rather
    // than joining the QPushButton group.
    const QString classe = QString::fromLatin1(component->metaObject()->className());
    QTreeWidgetItem *grupo = tvComponents->NoTopo(classe);
    if (!grupo) {
        grupo = new QTreeWidgetItem(tvComponents, {classe});
        // The group's image comes from the first component of that class to arrive. It is kept in
        // PapelImagem as a class number, not a policy type.
        const int imagem = ImagemDaClasse(component);
        grupo->setData(0, PapelImagem, imagem);
        grupo->setIcon(0, style()->standardIcon(pixmapDaClasse(imagem)));
        // Only components are dragged, not their class.
        grupo->setFlags(grupo->flags() & ~Qt::ItemIsDragEnabled);
    }
    // A second object with the same name in the same class group is not added again; the tree keys
    // components by objectName.
    if (!TSegPermissionTree::Filho(grupo, component->objectName())) {
        auto *no = new QTreeWidgetItem(grupo, {component->objectName()});
        definirImagem(no, ImgComponente);
    }
}

void TfrmFormPolicy::OrdenarComponentes()
{
    // Execute calls this once, after every component is added. Turning sorting on orders the
    // groups and, within each, the components by name. It selects the first class node, which
    // btnAddClick ignores until a component is chosen.
    tvComponents->setSortingEnabled(true);
    tvComponents->sortItems(0, Qt::AscendingOrder);
    tvComponents->expandAll();
    if (tvComponents->topLevelItemCount() > 0)
        tvComponents->setCurrentItem(tvComponents->topLevelItem(0));
}

void TfrmFormPolicy::CarregarDiretrizes()
{
    // Rebuilds the whole tree from the form policy, which the caller must have loaded from the
    // database beforehand.
    tvPolicies->clear();
    if (!FormPolicy)
        return;
    const TSegPolicy &politicas = FormPolicy->Policies();
    for (int i = 0; i < politicas.Count(); ++i) {
        const TSegPolicyItem *p = politicas.Items(i);
        auto *topo = new QTreeWidgetItem(tvPolicies, {p->PolicyName()});
        definirImagem(topo, p->PolicyAction());
        // Marks the node as stored, so btnRemoveItemClick also deletes it from the database.
        topo->setData(0, PapelGravada, true);
        // Stored names that no longer resolve to an object on the form are dropped here. Since
        // Gravar writes only the children present, they are gone from the policy after the next
        // OK.
        for (const QString &nome : p->Items())
            if (QObject *c = FormPolicy->Componente(nome))
                definirImagem(new QTreeWidgetItem(topo, {c->objectName()}), ImgComponente);
    }
    tvPolicies->expandAll();
}

void TfrmFormPolicy::btnAddItemClick()
{
    bool ok = false;
    // Cancel, or a name left blank after trimming, adds nothing.
    const QString nome = QInputDialog::getText(this, QStringLiteral("Nova Diretriz"), QStringLiteral("Informe o nome da Diretriz:"),
                                               QLineEdit::Normal, QStringLiteral("NovaDiretriz"), &ok).trimmed();
    if (!ok || nome.isEmpty())
        return;
    // The name is stored in a column of that size and is also the permission granted.
    if (nome.size() > TSegBindary::MaxName) {
        Prompt::error(QStringLiteral("O nome da diretriz deve ter no máximo %1 caracteres!").arg(TSegBindary::MaxName));
        return;
    }
    AdicionarDiretriz(nome);
}

QTreeWidgetItem *TfrmFormPolicy::AdicionarDiretriz(const QString &nome)
{
    // An existing top node with that name is selected instead of duplicating the policy. A new one
    // starts as paDisable and without PapelGravada, so removing it before OK touches no database.
    QTreeWidgetItem *topo = tvPolicies->NoTopo(nome);
    if (!topo) {
        topo = new QTreeWidgetItem(tvPolicies, {nome});
        definirImagem(topo, paDisable);
    }
    tvPolicies->setCurrentItem(topo);
    return topo;
}

void TfrmFormPolicy::DefinirTipo(int acao)
{
    QTreeWidgetItem *no = tvPolicies->currentItem();
    // Types belong to policies, so a component node or an empty selection leaves everything
    // unchanged.
    if (!no || no->parent())
        return;
    definirImagem(no, acao);
    // Resyncs the type buttons, since a type set from the context menu does not pass through the
    // button group.
    tvPoliciesChange();
}

void TfrmFormPolicy::tvPoliciesChange()
{
    QTreeWidgetItem *no = tvPolicies->currentItem();
    const bool topo = no && !no->parent();
    // The type buttons work for any current node, component nodes included, and show the type of
    // that node's policy as found by Topo. If no button has the stored number as its id, the
    // previous check stays.
    for (QAbstractButton *b : grupoTipos->buttons())
        b->setEnabled(no != nullptr);
    if (no) {
        const int imagem = TSegPermissionTree::Topo(no)->data(0, PapelImagem).toInt();
        if (QAbstractButton *b = grupoTipos->button(imagem))
            b->setChecked(true);
    }
    // The type entries and their separators appear in the context menu only for a policy node.
    AtivoInativo1->setVisible(topo);
    ExibirOcultar1->setVisible(topo);
    N1->setVisible(topo);
    N2->setVisible(topo);
}

void TfrmFormPolicy::btnRemoveItemClick()
{
    QTreeWidgetItem *no = tvPolicies->currentItem();
    if (!no)
        return;
    // A component node is dropped from the tree only, without confirmation.
    if (no->parent()) {
        delete no;   // stored with OK
        return;
    }
    if (!Prompt::question(QStringLiteral("Confirma a exclusão desta diretriz?")))
        return;
    // Only a policy read from the database is there to delete; a new one is just dropped.
    if (no->data(0, PapelGravada).toBool() && FormPolicy)
        FormPolicy->RemoveFromDataBase(FormName, no->text(0));
    delete no;
}

void TfrmFormPolicy::btnAddClick()
{
    QTreeWidgetItem *componente = tvComponents->currentItem();
    QTreeWidgetItem *diretriz = TSegPermissionTree::Topo(tvPolicies->currentItem());
    // Needs an actual component on the right (a node with a class parent) and a policy on the
    // left. Topo lifts a selected component node in tvPolicies to its policy.
    if (!componente || !componente->parent() || !diretriz)
        return;
    AdicionarComponenteNaDiretriz(diretriz, componente->text(0));
}

bool TfrmFormPolicy::AdicionarComponenteNaDiretriz(QTreeWidgetItem *diretriz, const QString &componente)
{
    // Example: dropping btnSalvar on a component node of policy Vendas adds btnSalvar under
    // Vendas. It is refused if Vendas already lists it, or if no class group in tvComponents has a
    // child of that name.
    diretriz = TSegPermissionTree::Topo(diretriz);
    if (!diretriz || componente.isEmpty() || TSegPermissionTree::Filho(diretriz, componente))
        return false;
    // Only components of the offer (the class nodes are not components).
    bool oferecido = false;
    for (int i = 0; i < tvComponents->topLevelItemCount() && !oferecido; ++i)
        oferecido = TSegPermissionTree::Filho(tvComponents->topLevelItem(i), componente) != nullptr;
    if (!oferecido)
        return false;
    // Returns true only when a node was added; the tree is then fully expanded so the new node
    // shows.
    definirImagem(new QTreeWidgetItem(diretriz, {componente}), ImgComponente);
    tvPolicies->expandAll();
    return true;
}

void TfrmFormPolicy::Gravar()
{
    // Without a form policy or its security manager, nothing is written.
    if (!FormPolicy || !FormPolicy->SecurityManager())
        return;
    TSegPermissionBindary &armazem = FormPolicy->SecurityManager()->PermissionBindary();
    TSegPolicy &politicas = FormPolicy->Policies();
    // The in-memory policy list is rebuilt from scratch, in tree order, so it mirrors the tree.
    politicas.Clear();
    for (int i = 0; i < tvPolicies->topLevelItemCount(); ++i) {
        QTreeWidgetItem *topo = tvPolicies->topLevelItem(i);
        QStringList itens;
        for (int j = 0; j < topo->childCount(); ++j)
            itens << topo->child(j)->text(0);
        // The PapelImagem number of the top node is the action stored, both in the list and in the
        // permission store.
        const int acao = topo->data(0, PapelImagem).toInt();
        TSegPolicyItem *p = politicas.Add();
        p->setPolicyName(topo->text(0));
        p->setItems(itens);
        p->setPolicyAction(TSegPolicyAction(acao));
        // Components are joined with commas: children btnSalvar and edtNome are written as
        // btnSalvar,edtNome under the policy's name for this form.
        armazem.AddPermission(topo->text(0), itens.join(QLatin1Char(',')), FormName, acao);
        // From here on, a later removal of this node also reaches the database.
        topo->setData(0, PapelGravada, true);
    }
    // The list is read back from the database and applied, so the form reflects what was stored
    // rather than the tree.
    FormPolicy->LoadFromDataBase(FormName);
    FormPolicy->Apply();
}

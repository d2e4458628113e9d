#pragma once
#include "core/security/formpolicy.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidgetItem;
class TSegPermissionTree;

// The policy designer: policies on the left (top nodes, their type as the
// image), the form's components on the right, grouped by class. Components are
// dragged (or added with Ctrl+A) onto a policy. Deleting a stored policy takes
// effect at once; everything else is stored by OK.
class TfrmFormPolicy : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFormPolicy(QWidget *parent = nullptr);

    QPointer<TSegFormPolicy> FormPolicy;
    QString FormName;

    static constexpr int PapelImagem = Qt::UserRole + 1;
    static constexpr int PapelGravada = Qt::UserRole + 2;   // a top node read from the database
    enum { ImgComponente = 4 };

    // A component node under the top node of its class (class image from the table).
    void AdicionarComponente(QObject *component);
    void OrdenarComponentes();
    // One top node per stored policy of the form, with its components found on the form.
    void CarregarDiretrizes();

    // btnAddItem: asks the name, then AdicionarDiretriz.
    void btnAddItemClick();
    // A new top node of type paDisable; an existing name is selected instead.
    QTreeWidgetItem *AdicionarDiretriz(const QString &nome);
    void DefinirTipo(int acao);
    void btnRemoveItemClick();
    // The component selected on the right goes under the selected policy.
    void btnAddClick();
    bool AdicionarComponenteNaDiretriz(QTreeWidgetItem *diretriz, const QString &componente);
    void tvPoliciesChange();
    // Writes every policy (AddPermission) and reloads them into the form policy.
    void Gravar();

    static int ImagemDaClasse(const QObject *component);

    QToolButton *btnAddItem;
    QToolButton *btnRemoveItem;
    QToolButton *ToolButtonVisible;
    QToolButton *ToolButtonEnable;
    QToolButton *ToolButton4;
    QToolButton *ToolButton7;
    QButtonGroup *grupoTipos;
    QSplitter *Splitter1;
    QWidget *PainelDiretriz;
    TSegPermissionTree *tvPolicies;
    TSegPermissionTree *tvComponents;
    QToolButton *btnAdd;
    QLabel *lblRodape;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QMenu *popPolicies;
    QAction *AtivoInativo1, *ExibirOcultar1, *SomenteLeitura1, *AcaoPersonalizada1, *N1, *Excluir1, *N2,
        *ExpandirTudo1, *ComprimirTudo1;
    QMenu *popComponents;
    QAction *ExpandirTudo2, *ComprimirTudo2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montar();
    void ligar();
    void definirImagem(QTreeWidgetItem *item, int imagem);
};

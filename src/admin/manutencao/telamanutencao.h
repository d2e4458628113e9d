#pragma once

#include "admin/manutencao/manutencao.h"

#include <QDialog>
#include <functional>

class DataSet;
class DataSource;
class DbGrid;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Manutenção de banco de dados": the administrator's direct view of the main
// database. A tree of the user tables, a grid to browse and edit the selected
// one (protected tables never open, the audit table only reads), exports, and
// the commands that empty whole areas. Works on dmZUV's connection with its own
// data set tCurTable. Opened maximised for one modal use.
class TTelaManutencao : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaManutencao(QWidget *parent = nullptr);
    ~TTelaManutencao() override;

    // The main window's opener: administrators only (VerificaAdministrador).
    static int Executar(QWidget *parent = nullptr);

    void aRefreshTableListClick();
    void tvDatabaseChange();
    void aRefreshTableDataClick();
    void bbAbrirClick();
    void Fechartabela1Click();
    void Exportardados1Click();
    void Exportarestruturaparaarquivotexto1Click();
    void Sair1Click();
    void rdbgRegistrosTitleBtnClick(int coluna);
    void ApagarBancoDeDadosClick(AreaApagar area);

    // The selected table's name; empty when none or the database node is selected.
    QString TabelaSelecionada() const;
    // Selects the table (case ignored) and opens it.
    void SelecionarTabela(const QString &nome);
    // The tables the tree lists, as the catalog gave them.
    const QStringList &Catalogo() const { return m_catalogo; }
    bool SomenteLeitura() const { return m_somenteLeitura; }

    // The structure export's save dialog: gets the proposed path, answers the
    // chosen one (empty: cancelled). Tests replace it; empty puts the dialog back.
    using DialogoSalvar = std::function<QString(QWidget *, const QString &proposta)>;
    static void SubstituirDialogoSalvar(DialogoSalvar dialogo);

    // Widgets and actions, by the names translation and tests find them.
    QMenuBar *menuPrincipal;
    QTreeWidget *tvDatabase;
    QMenu *pmTables;
    QLabel *dbslRegistros;
    QWidget *dbnav1;
    QToolButton *nbFirst, *nbPrior, *nbNext, *nbLast, *nbDelete, *nbEdit, *nbPost, *nbCancel, *nbRefresh;
    QPushButton *bbAbrir, *bbFechar, *bbExportar, *bbSair;
    DbGrid *rdbgRegistros;
    QAction *aRefreshTableList, *aRefreshTableData, *Fechartabela1, *Exportardados1;
    QAction *Exportarestruturaparaarquivotexto1, *Sair1;
    QMenu *ApagarBancoDeDados1;
    DataSet *tCurTable;
    DataSource *dsCurTable;

    QAction *acaoApagar(AreaApagar area) const;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    void MontarMenus();
    QWidget *MontarNavegador();
    void LigarGuardas();
    void FormCreate();
    void FormClose();
    void AbrirTabela(const QString &nome);
    void FecharTabela();
    void AtualizarEstado();
    void AtualizarNavegador();
    QTreeWidgetItem *raiz() const;

    QStringList m_catalogo;
    QString m_tabelaAberta;
    bool m_somenteLeitura = false;
    bool m_mostrado = false;
    bool m_fechada = false;
};

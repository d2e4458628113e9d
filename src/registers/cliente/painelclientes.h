#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>

class DbGrid;
class DbLabel;
class NoticeBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The main window's left panel ("Central de Atendimento"): the customer search
// with its field, match mode and history, the grid of the customers found in
// dmZUV->qryCadastro and the card of the selected one.
//
// The commands that open other windows (new customer, new order, the customer's
// orders, the customer's record) are handed in by the main window; a command not
// handed in leaves its button disabled.
class PainelClientes : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TamanhoHistorico = 8;

    explicit PainelClientes(QWidget *parent = nullptr);

    // zuv.ini [Config] CampoPesquisa / TipoPesquisa; defaults 0 ("NOME") and
    // 1 ("A partir do início") when missing, not a number or out of range.
    void LerPreferencias();
    // Throws ZuvError when zuv.ini cannot be written.
    void GravarPreferencias();
    // The history menu from zuv.ini [Busca] historico-1..8.
    void CarregarHistoricoBusca();
    // Rewrites [Busca] with the menu's entries in order; throws ZuvError when
    // zuv.ini cannot be written.
    void GravarHistoricoBusca();
    // The remembered searches, oldest first.
    QStringList HistoricoBusca() const;

    // Makes one customer current in dmZUV->tbCadastro with its orders, items
    // and instalments open.
    static void AbrirCadastroCliente(int id);
    // Reads the customer query again, staying on the same customer, and the
    // settings row (codes taken by other windows).
    static void AtualizarConsulta();

    // Commands of the main window.
    void setAcaoNovoCliente(std::function<void()> acao);
    void setAcaoIncluirPedido(std::function<void()> acao);
    void setAcaoGrafica(std::function<void()> acao);
    void setAcaoCadastroCliente(std::function<void()> acao);

    // Event handlers (also run by tests and by the main window's menu).
    void botaoPesquisarClick();
    void sbHistoricoBuscaClick();
    void Cadastros_Clientes_TodosClick();
    void rdgClientesDblClick();
    void dbtNomeClienteClick();

    // The widgets, by the names translation and tests find them.
    QComboBox *comboCampoPesquisa, *comboTipoPesquisa;
    QLineEdit *campoPesquisa;
    QToolButton *botaoPesquisar, *sbHistoricoBusca;
    QLabel *dbslClientes;
    DbGrid *rdgClientes;
    QWidget *navClientes;
    QToolButton *navPrimeiro, *navUltimo;
    QFrame *painelDadosCliente;
    DbLabel *dbtNomeCliente;
    QPushButton *botaoNovoCliente, *botaoNovoPedido;
    QMenu *PopupMenu1;
    NoticeBox *AdvSmartMessageBox1;

    static const QStringList CamposPesquisa;   // "NOME", "CELULAR", "TELEFONE", "CODIGO"
    static const QStringList TiposPesquisa;    // "Exata", "A partir do início", "Em qualquer lugar"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    QWidget *montarPesquisa();
    QWidget *montarDadosCliente();
    void ligarGrade();
    void atualizarContador();
    void AddItemPopUpMenu(const QString &texto);
    void adicionarItemHistorico(const QString &texto);
    void HistoricoBuscaItemClick(const QString &texto);
    bool campoPesquisaKeyPress(int key);
    void dbtNomeClienteHover(bool dentro);

    std::function<void()> m_novoCliente, m_incluirPedido, m_grafica, m_cadastroCliente;
};

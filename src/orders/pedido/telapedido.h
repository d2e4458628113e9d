#pragma once
#include "core/ui/guardafechamento.h"
#include "platform/placement.h"

#include <QDialog>
#include <functional>

class DataSource;
class DbCheckBox;
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLabel;
class DbMemo;
class DbRadioGroup;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

// "Cadastro de Pedidos / Orçamentos": the orders and quotes of the current
// customer (dmZUV.tbPedido), their items and status. Rules live in RegrasPedido
// and ItensPedido; this window binds, enables and routes.
class TTelaPedido : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaPedido(QWidget *parent = nullptr);
    ~TTelaPedido() override;

    // Creates, prepares, shows modally and frees the window (the customer is
    // already current in dmZUV.tbCadastro).
    static int Executar(QWidget *parent, const std::function<void(TTelaPedido &)> &preparar = {});
    // The main window's "Incluir Pedido": a new order of the current customer.
    static void AbrirNovoPedido(QWidget *parent);
    // Runs a command of the window (its printing included): an item note or
    // attachment still being typed is written first; refusals stop silently,
    // other errors are shown.
    void executar(const std::function<void()> &acao);
    // The window standing on an order (pending orders, lists): locates it first.
    static void AbrirPedido(QWidget *parent, int idPedido);
    static QString TituloCliente();

    // Commands of windows built elsewhere; an empty one leaves its command disabled.
    // The product picker (empty code box + "Incluir").
    static std::function<void(QWidget *)> AbrirListaProdutos;
    // The order chooser of "Copiar": answers the chosen order, 0 when none.
    static std::function<int(QWidget *)> EscolherPedidoParaCopiar;
    // The customer's order history.
    static std::function<void(QWidget *)> AbrirHistorico;
    // The same list as the order count shows it (owned by this window).
    static std::function<void(QWidget *)> AbrirHistoricoDaContagem;
    // The current customer's record window (OrigemChamada is 10 while it is open).
    static std::function<void(QWidget *)> AbrirCadastroCliente;
    // Receiving and reversing the current instalment (the main window's commands).
    static std::function<void(QWidget *, bool processando)> ReceberParcela;
    static std::function<void(QWidget *)> EstornarParcela;

    // "An order is present" (the data source's automatic edit).
    bool haPedido() const;
    void setHaPedido(bool on);

    // ---- Handlers (also run by tests) --------------------------------------
    void Incluirpedido1Click();
    void btnConfirmarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void dbnvgrPedidosRefresh();
    void campoCodigoEnter();
    void Incluiritem1Click();
    void bbExcluiItemClick();
    void bbAlterarItemClick();
    void bbCopiarClick();
    void botaoSomaItensClick();
    void botaoTotalPedidoClick();
    void Totalizarpedido1Click();
    void PedidoAnterior1Click();
    void ProximoPedido1Click();
    void Ajuda1Click();
    void dbtClienteClick();
    void dslPedidos1Click();
    // Whether the window may close now (asks as it goes).
    bool FormCloseQuery();
    void dsPedidoDataChange();
    void dsItemDataChange();
    void FormResize();
    // "Financeiro" page (telapedido_financeiro.cpp).
    void bbGerarParcelasClick();
    void bbNovoPagtoClick();
    void bbConfirmarPgClick();
    void bbCancelarPgClick();
    void bbExcluirPgClick();
    void bbApagaParcelasClick();
    void bbTotalizarClick();
    void ReceberParcela1Click();
    void bbEstornarClick();
    void dsPagtoDataChange();

    // ---- Components ---------------------------------------------------------
    DataSource *dsPedido, *dsItem, *dsPagto;
    QTabWidget *pcPedido;
    QWidget *tsConteudo, *tsStatus, *tsFinanceiro;
    QPushButton *btnNovo, *btnConfirmar, *btnCancelar, *btnExcluir, *btnHistorico, *btnReceber, *btnImprimir;
    QPushButton *bbQrcode, *btnFechar;
    QToolButton *dbnvgrAnterior, *dbnvgrProximo, *dbnvgrAtualizar;
    QWidget *dbnvgrPedidos, *navegadorItens;
    QToolButton *navItemAnterior, *navItemProximo;
    DbLabel *dbtIdPedido, *dbtCliente, *dbtCliente2, *dbtCliente3;
    QLabel *dslPedidos1, *dslItens, *rotuloRecebido2;
    QLineEdit *campoCodigo;
    QPushButton *bbIncluirItem, *bbExcluirItem, *bbAlterarItem, *bbCopiar, *bbAbrirArquivo;
    DbGrid *rdbgItensPedido;
    QFrame *pnlInfoStatus;
    DbLabel *dcampoStatus, *dbtValorPedido, *dtextoDataAlteracao, *dtextoDataItem;
    DbCheckBox *edbcbFaturado, *dcheckFaturado, *edcbRetirada, *dcheckRecebido;
    DbComboBox *dcbxDescricao, *edcbObjetoContrato;
    DbEdit *rdbxArquivo, *dbeObsItem;
    DbRadioGroup *daorgTipoPedido, *drgStatus, *dgrupoEnderecoTipo;
    QPushButton *botaoCEP;
    DbEdit *dcampoSituacao, *dcampoAtendente, *rdceValorContrato, *dbeValidade, *dbeNfe, *dbeCodVer, *dbeRemessa;
    DbEdit *rdceEntregador, *dcampoComissao, *dbeCondicoes;
    DbEdit *dcampoObservacoes;
    DbEdit *dbeValorPedido, *dbeAcrescimo, *dbeDesconto, *dbeTotalPedido, *dbaspParcelas, *dasePrazoPagto;
    DbEdit *dbeValorPago;
    DbDateEdit *ddeDataEntregaFinal, *ddeDataPedido;
    QPushButton *botaoSomaItens, *botaoTotalPedido, *bbGerarParcelas, *bbGerarParcelas2, *bbNovoPagto;
    DbGrid *rdgPagtos;
    DbComboBox *rdcbParcela;
    DbDateEdit *ddataVencimento, *ddeRecebimento;
    DbEdit *rdceValor, *rdceValorDesconto, *rdceValorAcrescimo, *rdceValorTotal, *rdceAtendentePagto, *rdcbInfoPagto;
    DbEdit *dbeFormaPagto, *DBAdvSpinEdit1;
    DbLabel *dbtValorPedido2;
    QPushButton *bbTotalizar, *bbEstornar, *bbConfirmarPg, *bbCancelarPg, *bbExcluirPg, *bbApagaParcelas;
    QMenu *PopupMenu1;
    FormPlacement FormPlacement1;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    QWidget *montarConteudo();
    QWidget *montarStatus();
    QWidget *montarFinanceiro();
    void montarMenu();
    void ordenarTabulacao();
    void ligarFinanceiro();
    void FormCreate();
    void FormShow();
    void pcPedidoChange();
    void aplicarTravamento(bool travado);
    void mostrarBotoesEdicao();
    // Back to the page whose "Confirmar" settles the order's pending edit.
    void irParaConfirmar();
    // The item's note or attachment typed and not yet written: written now, or,
    // when that is refused and it stays pending, dropped if the user agrees.
    // False keeps the window open.
    bool itemResolvidoParaFechar();
    // Drops what was typed into the item's note and attachment, shown going.
    void descartarItemDigitado();
    // Writes the item's note or attachment as the field is left or confirmed.
    void gravarItemNaSaida();
    void focoAposCancelar();
    // The customer names and the order count read as links under the mouse.
    void destacarLink(QWidget *w, bool sobre);
    QAction *acaoMenu(const QString &nome, const QString &legenda, const QKeySequence &atalho,
                      const std::function<void()> &executar);

    bool m_mostrado = false;
    bool m_recusaNaSaida = false;   // the write on leaving the note was just refused
    GuardaFechamento m_fechamento;
};

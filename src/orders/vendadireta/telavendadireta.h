#pragma once
#include "core/ui/guardafechamento.h"
#include "ground/money.h"
#include "platform/placement.h"

#include <QDialog>
#include <functional>

class DataSource;
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLabel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// "Cadastro de Pedido Avulso": the counter (dmZUV.tbPedidoAvulso and its items).
// Rules live in VendaDireta; receiving and reversing go through the main
// window's commands.
class TTelaVendaDireta : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaVendaDireta(QWidget *parent = nullptr);
    ~TTelaVendaDireta() override;

    // Creates, prepares, shows modally and frees the window.
    static int Executar(QWidget *parent, const std::function<void(TTelaVendaDireta &)> &preparar = {});
    // Stands on the sale `idPedido` (order list: ModoTela 22, no new sale from here).
    static void AbrirVenda(QWidget *parent, int idPedido);
    // The sale the find-order window made current, without this window's own find button.
    static void AbrirLocalizada(QWidget *parent);

    // Commands built elsewhere; an empty one leaves its command disabled.
    static std::function<void(QWidget *)> AbrirLocalizarPedido;
    static std::function<void(QWidget *)> SelecionarCliente;   // fills DESTINATARIO, CPF_CNPJ, IDONLINE
    static std::function<void(QWidget *)> AbrirManual;         // the program's manual ("+ Ajuda")

    bool haVenda() const;
    void setHaVenda(bool on);

    // ---- Handlers (also run by tests) ----
    void AbrirPedidoClick();
    void campoCodigoChange();
    void campoCodigoEnter();
    void IncluirItemClick();
    void bbExcluiItemClick();
    void bbAlteraItemClick();
    void TotalizarPedidoClick();
    void Confirmarpedido1Click();
    void ReceberPedidoClick();
    void botaoEstornarClick();
    void btnExcluirClick();
    void rdcbxAtendenteButtonClick();
    void Ajuda1Click();
    void rbbImprimirClick();     // "Recibo", in the configured format
    void ImprimirTicketClick();
    bool FormCloseQuery();
    void dsPedidoDataChange();
    void dsItemDataChange();

    // ---- Components ----
    DataSource *dsPedido, *dsItem;
    DbLabel *dbtNumeroPedido, *dbtValorPago;
    QLabel *dslPedidos, *dslItem, *lbProduto, *lbsucesso, *lbFalta, *lbVlrFalta, *rxlNumeroPedido;
    QLineEdit *campoCodigo;
    DbEdit *ceValor;
    DbEdit *rseQuantidade;
    QPushButton *bbIncluirItem, *bbAlteraItem, *bbExcluiItem, *bbConfirmaItem, *bbCancelaItem;
    DbGrid *rdbgItensPedido;
    DbEdit *dbeValorVenda, *dbeAcrescimo, *dbeDesconto, *dbeValorTotal, *dbeFormaPagamento, *dbeCliente, *dbeCPFCNPJ;
    DbEdit *rdcbxAtendente;
    QPushButton *bbCalcularItens, *botaoTotalPedido, *bbCliente, *botaoAtendente;
    DbDateEdit *ddePedido, *ddePagamento;
    DbCheckBox *dcheckRecebido;
    QPushButton *bbReceber, *rbbImprimir, *bbTicket, *botaoEstornar, *imgFind;
    QPushButton *btnInserir, *btnConfirmar, *btnCancelar, *btnExcluir, *btnFechar;
    QToolButton *navPrimeiro, *navAnterior, *navProximo, *navUltimo;
    QWidget *dbnvgrPedidos;
    QMenu *PopupMenu1;
    QAction *Ajuda1, *AbrirPedido, *ReceberPedido, *Imprimircupom1, *ImprimirCupomMod2, *ImprimirTicket, *Imprimirrecibo1;
    FormPlacement FormPlacement1;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The receipt, coupon and ticket commands (telavendadireta_impressao.cpp).
    void LigarImpressao();
    void imprimir(int comando);
    void montarTela();
    QAction *acao(const char *nome, const QString &legenda, const QKeySequence &tecla, const std::function<void()> &fazer);
    void executar(const std::function<void()> &f);
    // "Não há pedidos para impressão." without a sale; a pending edit is saved.
    bool vendaParaImprimir();
    // The zero-value question; false stops.
    bool valorConfirmado();
    // The product's price in the price box, as the list gave it.
    void mostrarPreco(Money preco);
    QString m_precoMostrado;
    GuardaFechamento m_fechamento;
    int m_modo = 0;   // ModoTela when the window was created
};

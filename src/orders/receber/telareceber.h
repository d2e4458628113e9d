#pragma once
#include <optional>
#include "ground/money.h"
#include "orders/receber/recebimento.h"
#include "platform/placement.h"

#include <QDate>
#include <QDialog>
#include <QVariantMap>

class QAction;
class QComboBox;
class DbDateEdit;
class DbEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// "Receber Pedido": takes one payment, of an instalment of the order window
// (mode 30), an order found by number (31), the current counter sale (32) or a
// counter sale found by number (33). The questions are asked first; the writes
// then run as one receipt (Recebimento::Receber).
class TTelaReceber : public QDialog
{
    Q_OBJECT
public:
    // Mode 30 reads the current rows of tbPagto/tbPedido/tbCadastro, mode 32 of
    // tbPedidoAvulso; modes 31/33 take the order found by number.
    TTelaReceber(Recebimento::Modo modo, QWidget *parent = nullptr, const QVariantMap &pedido = {},
                 const Recebimento::Verificacao &verificacao = {});

    Recebimento::Modo modo() const { return m_modo; }
    // The last receipt written (Situacao::NaoEncontrado when none).
    const Recebimento::Resultado &resultado() const { return m_resultado; }

    // ---- Handlers (also run by tests) ----
    void CarregarDadosRecebimento();
    void CalcularDiasAtraso();
    void cbxFormaPagtoChange();
    void ceValorPagoChange();
    void bbPesquisaClick();
    void ConfirmarRecebimento1Click();
    void LocalizarPedido1Click();

    // ---- Components ----
    QLineEdit *edtNumero, *EditNumeroCheque;
    QPushButton *bbPesquisa, *bbConfirmar, *bbCancelar, *bbImprimir;
    QLabel *lbDataPedido, *lbNumParcela, *lbNomeVendedor, *lbNomeCliente, *lbNumeroCPF_CNPJ, *lbDataCobranca;
    QLabel *lbDiasAtraso, *lbTroco, *lbInfoCheque, *lbInfo, *lbNumeroCheque, *lbBomPara;
    QLabel *lbF3, *lbLocalizar, *lbF8, *lbConfirmar, *lbF9, *lbImprimir;
    QComboBox *cbxFormaPagto, *comboNomeBanco;
    DbDateEdit *dtpDataRecebimento, *dtpChequePre;
    QLineEdit *ceTotalPedido, *ceTroco;
    DbEdit *ceValorPago;
    QFrame *pnlCheque;
    QMenu *PopupMenu1;
    QAction *LocalizarPedido1, *ConfirmarRecebimento1, *ImprimirRecibo1, *GerarQRCode1;
    FormPlacement FormPlacement1;

    static QStringList Bancos();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The receipt and QR-code commands (telareceber_impressao.cpp).
    void LigarImpressao();
    void ImprimirRecibo1Click();
    void GerarQRCode1Click();
    void montarTela();
    void FormCreate();
    void FormShow();
    void gravarFormaPagamento();
    Money valorPago() const;
    Money totalPedido() const;
    void mostrarValor(QLineEdit *e, Money v);
    // Steps after the receipt (or a declined cash question).
    void concluir();
    // After another workstation changed the row: the window shows it as it is now.
    void recarregar();
    QString campo(const char *nome) const;

    Recebimento::Modo m_modo;
    QVariantMap m_pedido;           // modes 31/33
    Recebimento::Verificacao m_verificacao;
    Recebimento::Resultado m_resultado;
    QDate m_vencimento;             // order billing date (days late)
    std::optional<Money> m_pagoVisto;   // what was paid on the row as loaded
    std::optional<Money> m_totalVisto;  // its total as loaded
};

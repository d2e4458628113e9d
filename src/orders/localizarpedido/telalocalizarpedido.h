#pragma once
#include "orders/localizarpedido/buscapedido.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Localizar Pedido": finds an order or a counter sale and opens it. The mode
// comes from ModoTela (1 all orders, 2 counter sales, 3 inside the counter-sale
// window); BuscaPedido holds the rules.
class TTelaLocalizarPedido : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaLocalizarPedido(QWidget *parent = nullptr);
    ~TTelaLocalizarPedido() override;

    static int Executar(QWidget *parent);

    // The counter-sale window (built elsewhere; empty: a found sale is only made
    // current in dmZUV.tbPedidoAvulso).
    static std::function<void(QWidget *)> AbrirVendaDireta;
    // Shows a found customer order: the customer's data sets are reloaded and
    // the order window stands on the order.
    static std::function<void(QWidget *, int idCadastro, int idPedido)> AbrirPedidoCliente;

    BuscaPedido::Opcao OpcaoSelecionada() const;
    void botaoLocalizarClick();

    QRadioButton *rbNumero, *rbComanda, *rbIDOnline;
    QLineEdit *campoPesquisa;
    QPushButton *botaoLocalizar, *botaoFechar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void montarTela();
    void FormCreate();
    void FormClose();
    void LocalizarPedidoNormal(const QString &campo, const QString &texto);
    void LocalizarPedidoAvulso(const QString &campo, const QString &texto);
    void abrirVenda();
    bool avisarFora(const BuscaPedido::Resultado &r);

    int m_modo = 0;
    bool m_fechado = false;
};

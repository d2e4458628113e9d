#pragma once

#include "orders/listapedidos/consultapedidos.h"
#include "platform/placement.h"

#include <QDialog>
#include <functional>

class DataSet;
class DataSource;
class DbDateEdit;
class DbGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;
class QWidget;

// "Pedidos": orders, quotes and counter sales filtered by type, status, order
// date and payment, with their sum. The opener hands in the role: the plain
// list, the unpaid orders of the last four months, the current customer's
// history (dmZUV.tbPedido) or the chooser of the order whose items are copied.
class TTelaListaPedidos : public QDialog
{
    Q_OBJECT
public:
    using Modo = ConsultaPedidos::Modo;
    explicit TTelaListaPedidos(QWidget *parent = nullptr, Modo modo = Modo::Lista);
    ~TTelaListaPedidos() override;

    // The order window's "Copiar": the chosen order's id, 0 when closed without
    // choosing (ModoTela is left 251 or 0 as well).
    static int EscolherPedidoParaCopiar(QWidget *parent);
    // Windows built elsewhere; an empty one leaves its command doing nothing.
    static std::function<void(QWidget *, int idPedido)> AbrirPedido;
    static std::function<void(QWidget *, int idPedido)> AbrirVendaDireta;
    static std::function<void(QWidget *, DataSet *)> GerarQrCode;

    // The history as the order window's order count opens it: "Abrir" hidden,
    // the payment date column narrower.
    void PrepararHistoricoDoPedido();

    Modo modo() const { return m_modo; }
    DataSet *listagem() const;
    ConsultaPedidos::Filtro Filtro() const;
    int escolhido() const { return m_escolhido; }

    void botaoFiltrarClick();
    void cbPeriodoClick();
    void dsListagemDataChange();
    void SomarPedidos();
    void bbAbrirClick();
    void bbImprimirClick();
    void bbQrCodeClick();
    void bbRefreshClick();
    void bbExportarClick();
    void sbAjudaRecClick();
    void tituloClick(int coluna);
    void FormResize();

    QWidget *painelFiltro;
    QLabel *lbTitulo, *dcampoNomeCliente, *lbValorTotal, *lbQuantidade;
    QComboBox *comboSelecao, *comboStatus;
    QCheckBox *cbPeriodo, *checkRecebido;
    DbDateEdit *dataInicial, *dataFinal;
    QToolButton *sbAjudaRec;
    QRadioButton *rbASC, *rbDESC;
    QPushButton *botaoFiltrar;
    QTabBar *tabs;
    DbGrid *rdbgPedidos, *rdbgItens;
    DataSource *dsListagem, *dsItens;
    QToolButton *navPrimeiro, *navAnterior, *navProximo, *navUltimo;
    QPushButton *bbFechar, *bbExportar, *bbImprimir, *bbRefresh, *bbAbrir, *bbQrCode;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void montarTela();
    void FormCreate();
    void FormClose();
    void prepararModo();
    void listar(const QString &ordem);
    void duploClique();

    FormPlacement FormPlacement1;
    Modo m_modo;
    bool m_fechado = false;
    int m_escolhido = 0;
    QString m_ordem;
};

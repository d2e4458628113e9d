#pragma once
#include "orders/listapagamentos/consultapagamentos.h"
#include "platform/placement.h"

#include <QDialog>
#include <functional>

class DataSource;
class DbDateEdit;
class DbGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// "Pagamentos": the instalments of customer orders (dmZUV.qryPagto) by status
// and due-date period, with totals; opens one in the order window.
class TTelaListaPagamentos : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaListaPagamentos(QWidget *parent = nullptr);
    ~TTelaListaPagamentos() override;

    // Shows a found instalment: the customer's data sets are reloaded, the
    // order window stands on the order, its finance page on the instalment.
    static std::function<void(QWidget *, int idCadastro, int idPedido, int idPagto)> AbrirPagamento;
    // "Receber": receives the instalment (empty: the button stays disabled).
    static std::function<void(QWidget *, int idCadastro, int idPedido, int idPagto)> ReceberPagamento;

    ConsultaPagamentos::Filtro Filtro() const;
    void cbPeriodoClick();
    void cbxSelecaoChange();
    void botaoFiltrarClick();
    void dsListagemDataChange();
    void botaoRefreshClick();
    void botaoAbrirClick();
    void bbReceberClick();
    void botaoExportarClick();
    void bbImprimirClick();
    void FormResize();

    QComboBox *comboStatus, *cbxSelecao, *cbxOrdem;
    QCheckBox *cbPeriodo;
    DbDateEdit *dteInicio, *dteFim;
    QPushButton *botaoFiltrar, *botaoAbrir, *bbImprimir, *botaoExportar, *botaoRefresh, *botaoFechar, *bbReceber;
    QToolButton *navPrimeiro, *navAnterior, *navProximo, *navUltimo;
    QLabel *lbTotalValor, *lbTotalPago, *dbslPagamentos;
    DbGrid *rdbgPagtos;
    DataSource *dsListagem;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void abrirSelecionado(const std::function<void(QWidget *, int, int, int)> &abrir);
    void montarTela();
    void FormCreate();
    void FormClose();
    void atualizarContador();
    FormPlacement FormPlacement1;
    bool m_fechado = false;
};

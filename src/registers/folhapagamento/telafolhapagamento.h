#pragma once

#include <QDialog>

class DataSource;
class DbCheckBox;
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbLabel;
class QLabel;
class QPushButton;
class QToolButton;

// The payslips of one employee ("Folha de pagamento"): earnings, deductions,
// net value, payment date and kind; "Pagar" posts the net value into the cash
// book. Edits dmZUV's tbFolhaPagto, the detail of the current tbFuncionario
// row; the employee header can move to another employee. Opened modally.
class TTelaFolhaPagamento : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaFolhaPagamento(QWidget *parent = nullptr);
    ~TTelaFolhaPagamento() override;

    void FormShow();
    void dsFolhaDataChange();
    void botaoNovoClick();
    void botaoConfirmarClick();
    void botaoCancelarClick();
    void botaoFecharClick();
    void botaoPagarClick();
    void botaoImprimirClick();

    DataSource *dsFolha, *dsFuncionario;
    DbLabel *dtextoNomeFuncionario, *dtextoMatricula, *dtextoCargo, *dtextoSalario;
    QToolButton *navFuncAnterior, *navFuncProximo;
    DbComboBox *dbeCompetencia, *dcomboTipoPagamento;
    DbDateEdit *ddataPagamento;
    DbEdit *dbeSalarioBase, *dbeHoraExtra, *dbeAdicional, *dbeOutrosPagtos, *dbeFaltas, *dbeINSS, *dbeIRRF,
        *dbeOutrosDesc, *DBEditFGTS, *dbeMensagem;
    DbLabel *dtextoTotalVencimentos, *dtextoTotalDescontos, *dtextoValorLiquido;
    DbCheckBox *dcheckLancado;
    QToolButton *navAnterior, *navProximo, *navExcluir;
    QLabel *lbQuantidade;
    QPushButton *botaoNovo, *botaoConfirmar, *botaoCancelar, *botaoPagar, *botaoImprimir, *botaoFechar;

public slots:
    // Every way out drops a pending edit.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    void ligarSinais();
    void atualizarContador();
};

// The window's global reference while it is open.
extern TTelaFolhaPagamento *TelaFolhaPagamento;

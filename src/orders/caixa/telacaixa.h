#pragma once

#include "orders/caixa/caixa_regras.h"

#include <QDialog>
#include <functional>
#include <memory>

class DataSet;
class DataSource;
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLabel;
class DbRadioGroup;
class FormPlacement;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;
class TCaixaDados;
namespace Sql {
class RegistroAlterado;
}

// The cash book: listing with periods and filters, totals and balance (page
// " Lista ") and the entry of incomes and expenses (page " Ficha "). Works on a
// query of its own over CAIXA; opened modally and freed by its caller.
class TTelaCaixa : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaCaixa(QWidget *parent = nullptr);
    ~TTelaCaixa() override;

    // The read-only listing: no entry page, no new entries, no bottom buttons.
    void ModoListagem();
    bool somenteListagem() const { return m_somenteListagem; }
    // A non-administrator kept to the day's cash without the balance.
    bool visaoRestrita() const { return m_restrita; }

    // The printouts; the buttons stay disabled until they are given.
    static std::function<void(QWidget *, const ParametrosReciboCaixa &)> ImprimirRecibo;
    static std::function<void(QWidget *, const ParametrosRelatorioCaixa &)> ImprimirRelatorio;

    FiltroCaixa Filtro() const;
    QDate hoje() const;

    // Listing side.
    void ExibirAtualizarLancamentos1Click();
    void cbxAtalhoChange();
    void CalcularSaldos();
    void LocalizarNumDocto1Click();
    void LocalizarNumLancamento1Click();
    void FormResize();
    // Entry side.
    void NovaReceita1Click();
    void NovaDespesa1Click();
    void dsCaixaDataChange();
    void botaoConfirmarClick();
    void botaoCancelarClick();
    void botaoExcluirClick();
    void botaoSelecionaCategoriaClick();
    void botaoHistoricoCaixaClick();
    void Historicosdecaixa1Click();
    void rdgCaixaDblClick();
    void pcCaixaChange();
    void rbRepetirClick();
    void botaoReciboClick();
    void botaoRelatorioClick();
    void botaoExportarClick();
    // Whether the window may close (tells the user why not).
    bool FormCloseQuery();

    TCaixaDados *dados;
    DataSet *qryCaixa;
    DataSource *dsCaixa;

    QLabel *LabelTitulo;
    QMenuBar *MainMenu1;
    QAction *NovaReceita1, *NovaDespesa1, *ExibirAtualizarLancamentos1, *AtualizarSaldo1, *Registroanterior1,
        *Proximoregistro1, *LocalizarNumDocto1, *LocalizarNumLancamento1, *Calculadora1, *Historicosdecaixa1;
    QTabWidget *pcCaixa;
    QWidget *tsLista, *tsFicha;

    // " Lista "
    DbDateEdit *dteInicio, *dteFim;
    QComboBox *cbxAtalho, *comboSituacao, *comboCategoriaCaixa, *cbFormaPagamento1, *cbOperador;
    QRadioButton *rbDataLancto, *rbDataVencto, *rbASC, *rbDESC;
    QPushButton *botaoFiltrar, *botaoGravar;
    DbGrid *rdgCaixa;
    QLineEdit *EditCredito, *EditDebito, *EditTotal, *EditSaldo;
    QLabel *lbSaldo, *lbRegistro;
    QToolButton *navPrimeiro, *navAnterior, *navProximo, *navUltimo;

    // " Ficha "
    QLabel *lbTipo, *lbRecPag;
    DbDateEdit *ddeVencimento, *ddeLancamento;
    DbEdit *dbeValorCredito, *dbeValorDebito, *campoHistorico, *campoCategoria, *dbeParcela, *dbeNumDocto,
        *dbeNumLancto, *dbeClienteFornecedor, *dbeObservacoes, *dbeOperador;
    DbComboBox *DBEditDC, *cbFormaPagamento2, *dbcBanco;
    DbRadioGroup *mdbrgPagto, *mdbrgRecbto;
    DbLabel *dbtDataAlteracao;
    QPushButton *botaoHistoricoCaixa, *botaoTabelasCaixa, *botaoSelecionaCategoria;
    QRadioButton *rbUnico, *rbRepetir;
    QSpinBox *seParcelas;
    QComboBox *cbPeriodo;

    // Bottom.
    QWidget *pnlBotoes;
    QPushButton *botaoNovaReceita, *botaoNovaDespesa, *botaoConfirmar, *botaoCancelar, *botaoExcluir, *botaoRelatorio,
        *botaoExportar, *botaoRecibo, *botaoFechar;

public slots:
    void done(int r) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void montarLista(QWidget *pagina);
    void montarFicha(QWidget *pagina);
    void montarMenus();
    void ligarSinais();
    void FormCreate();
    void FormClose();
    void NovoLancamento(bool receita);
    void HabilitarEdicao(bool ligada);
    void Localizar(const QString &campo, const QString &titulo);
    void PintarValor(QWidget *w, bool ligado, const QString &cor);
    void PintarData(DbDateEdit *d, bool ligada);
    void atualizarContador();
    void AlteradoEmOutraEstacao(const Sql::RegistroAlterado &e);
    bool temLinhas() const;

    std::unique_ptr<FormPlacement> m_placement;
    bool m_somenteListagem = false;
    bool m_restrita = false;
    bool m_fechada = false;
    int m_faixa = -1;
    // What the last listing asked for (the report prints it).
    FiltroCaixa m_ultimaListagem;
};

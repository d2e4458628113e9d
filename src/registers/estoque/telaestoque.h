/*
 * Declares the stock dialog. Its widgets are public members built in montarTela and its three page
 * builders, then wired in the constructor. The public *Click and *Change methods are the slots the
 * constructor connects. FormCreate opens and fills data once the widgets exist, and FormClose
 * closes the lookup tables once. Search progress is kept in m_busca and the close guard in
 * m_fechada.
 */
#pragma once

#include "platform/placement.h"
#include "registers/estoque/estoqueregras.h"

#include <QDialog>

class DataSource;
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbGrid;
class DbLabel;
class DbLookupComboBox;
class DbMemo;
class DbNavigator;
class DbRadioGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TZuvDBBarcode;

// The stock window: products and services, their composition in raw materials,
// the list of the catalogue and the raw materials. Works on dmZUV's tbEstoque,
// tbItemEstoque and tbMateriaPrima. Opened modally and freed by its caller.
class TTelaEstoque : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaEstoque(QWidget *parent = nullptr);
    ~TTelaEstoque() override;

    // The handlers the constructor connects to buttons, edits and data-source signals; each one
    // works on dmZUV's tables directly.
    void pcEstoqueChange();
    void dsEstoqueDataChange();
    void bbInserirClick();
    void bbConfirmarClick();
    void bbCancelarClick();
    void bbExcluirClick();
    void bbIncluirItemClick();
    void bbExcluirItemClick();
    void bbNovaMateriaClick();
    void bbEditCategoriaClick();
    void sbConfigClick();
    void rdceAcabamentoButtonClick();
    void rdceFormatoButtonClick();
    void Copiar1Click();
    void Colar1Click();
    void botaoLocalizarCodigoClick();
    void botaoLocalizarDescricaoClick();
    void botaoExportarClick();
    void bbImprimirClick();
    // Can be called at any time; it reopens tbCategoria, reads it in full and closes it again.
    void PreencherCategorias();
    // Run from resizeEvent to share the tab bar's width among the pages.
    void FormResize();

    // Pages and the bottom bar.
    QTabWidget *pcEstoque;
    // Page widgets, handed to pcEstoque as its three tabs in montarTela.
    QWidget *tsCadastro, *tsListagem, *tsMateriaPrima;
    QPushButton *botaoFechar, *bbInserir, *bbConfirmar, *bbCancelar, *bbExcluir, *bbImprimir;
    // Container of the four tbEstoque step buttons; pcEstoqueChange hides it on the raw-material
    // page.
    QWidget *navEstoque;
    QToolButton *navPrimeiro, *navAnterior, *navProximo, *navUltimo;
    QLineEdit *campoLocalizarCodigo, *campoLocalizarDescricao;
    QPushButton *botaoLocalizarCodigo, *botaoLocalizarDescricao;
    QLabel *lbTotalItens;
    QToolButton *sbConfig;

    // Page " Cadastro ".
    DbEdit *dbeCodigo, *dbeDescricao;
    // Custom context menu of dbeCodigo: the first action copies, the second pastes.
    QMenu *pmCodigo;
    DbRadioGroup *drgTipo;
    DbComboBox *dcomboCategoria;
    QToolButton *bbEditCategoria;
    DbLookupComboBox *dcampoFornecedor;
    DbEdit *rdceValorVenda, *rdceValorCusto, *rdceVendaPrazo, *rdceVendaAtacado;
    DbComboBox *dbcbTipoUnidade;
    DbEdit *dbeQuantEstoque, *dbeQuantidadeMax, *dbeEstoqueMin, *dbeTiragem, *dbeUltimaVenda;
    DbComboBox *dcomboMaterial, *dcomboCores;
    DbEdit *rdceFormato, *rdceAcabamento;
    QToolButton *botaoFormato, *botaoAcabamento;
    DbCheckBox *edcbFrente, *edcbVerso, *EvDBCheckBox1;
    DbMemo *dmemoDescricao;
    DbLabel *dbtDataAlteracao;
    TZuvDBBarcode *ZuvDBBarcode1;
    DbGrid *rdgItensEstoque;
    QLabel *lbItensComposicao;
    QPushButton *bbIncluirItem, *bbExcluirItem;

    // Page " Listagem ".
    DbGrid *dgradeProdutos;
    QPushButton *botaoExportar;

    // Page "Matéria-Prima".
    DbEdit *dbeIdMateria, *dbeMateriaPrima, *dbeQtdAtual, *dbeQtdTotal, *dbeQtdMinima;
    QLabel *lbTotalMaterias;
    DbGrid *rdbgMateriaPrima;
    QWidget *navMateria;
    QPushButton *bbNovaMateria;
    DbNavigator *dbnMateriaPrima;

    // Created in the initializer list before montarTela, which binds most of the form's widgets to
    // it.
    DataSource *dsEstoque;
    // Keyed "TelaEstoque"; the saved placement is restored in FormCreate.
    FormPlacement FormPlacement1;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montarTela();
    void montarCadastro();
    void montarListagem();
    void montarMateriaPrima();
    void FormCreate();
    void FormClose();
    void atualizarContadores();
    // Offers several values of one lookup column and merges the chosen ones into a tbEstoque
    // field.
    void escolherLista(class DataSet *lista, const QString &campo, const QString &titulo, bool ordenar,
                       const QString &destino);
    void focar(QWidget *controle);

    // One search object serves both the code and the description searches.
    BuscaEstoque m_busca;
    // Set by the first FormClose; later calls return at once.
    bool m_fechada = false;
};

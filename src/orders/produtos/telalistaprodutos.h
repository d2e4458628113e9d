#pragma once
#include "core/ui/guardafechamento.h"
#include "orders/produtos/listaprodutos.h"

#include <QDialog>

class DataSource;
class DbCheckBox;
class DbEdit;
class DbGrid;
class DbLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

// "Incluir Itens no Pedido": the products and services of the stock (raw
// materials hidden) and the item the attendant builds from the current one,
// added to the current order, or to the counter sale when TipoPedidoAtual is 2.
class TTelaListaProdutos : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaListaProdutos(QWidget *parent = nullptr);
    ~TTelaListaProdutos() override;

    // Creates, shows modally and frees the picker; answers how many items it added.
    static int Executar(QWidget *parent);

    // ---- Handlers (also run by tests) --------------------------------------
    void IncluirItem1Click();
    void Localizarproduto1Click();
    void SelecionarCdigo1Click();
    void SelecionarListagem1Click();
    void ItemAnterior1Click();
    void ProximoItem1Click();
    void Calculadora1Click();
    void CalculadoraM21Click();
    void campoCodigoChange();
    void campoCodigoKeyPress();
    void rdbgProdutosCellClick();
    void rdbgProdutosKeyPress();
    void aocbAtacadoClick();
    void ceFormatoButtonClick();
    void ceAcabamentoButtonClick();
    void AtualizarValor();
    // Whether the picker may close: the product's own pending edit is written
    // first (a refused one is told and dropped, and the picker stays), then the
    // question when the order has no item.
    bool FormCloseQuery();

    // ---- Components ---------------------------------------------------------
    DataSource *dsPedido, *dsItem;
    DbGrid *rdbgProdutos;
    DbLabel *dbtCodigo, *dbtDescricao, *dbtMaterial, *dbtFormato, *dbtCores, *dbtAcabamento, *dbtTiragem;
    DbLabel *dbtQuantEstoque, *dbtEstoqueMaximo, *dbtEstoqueMinimo, *dbtCategoria;
    DbCheckBox *dcbFrente, *dcbVerso;
    QLabel *lbQuantidadeProdutos;
    QLineEdit *campoCodigo, *ceFormato, *ceAcabamento;
    DbEdit *campoValor;
    QToolButton *botaoFormato, *botaoAcabamento;
    DbEdit *campoQuantidade;
    QSpinBox *JvseVias;
    QCheckBox *aocbAtacado;
    QPushButton *bbIncluir, *bbLocalizar, *botaoCalculadora, *botaoM2, *botaoFechar;
    QLabel *rotuloSucesso, *lbValorItem;
    QMenu *PopupMenu1;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void montarMenu();
    void FormCreate();
    void FormClose();
    void devolverListas();
    void pintarAtacado();
    QString escolherVarios(const QString &titulo, DataSet *lista, const QString &coluna, const QString &atual);

    ListaProdutos::Alvo m_alvo;
    GuardaFechamento m_fechamento;
    bool m_fechado = false;
    bool m_listasDevolvidas = false;
    int m_incluidos = 0;
};

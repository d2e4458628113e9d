#pragma once
#include <QDialog>

class DataSet;
class DataSource;
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbLabel;
class QPushButton;
class QToolButton;

// "Alterar item do pedido": edits the current item of an order or of a counter
// sale. A changed quantity moves the stock of a controlled product by the
// difference; deleting from here gives the item's stock back.
class TTelaAlteraItem : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaAlteraItem(QWidget *parent = nullptr);

    void setItens(DataSet *itens);
    // The main window's "acAlterarItem": the counter sale's items when the
    // current order kind is a counter sale, else the order's.
    static void acAlterarItemExecute();
    static int Executar(DataSet *itens, QWidget *parent = nullptr);

    void bbConfirmarClick();
    void bbCancelarClick();
    void bbExcluirClick();
    void bbFecharClick();
    void rdceAcabamentoButtonClick();
    void dcomboArquivoButtonClick();
    void dsItemDataChange();
    // Adds the chosen finishes to the finish text.
    static QString JuntarAcabamentos(QString atual, const QStringList &escolhidos);

    DataSource *dsItem;
    DbEdit *dbeCodigo, *dbeDescricao, *dbeQuantidade, *RxDBCalcVlrUnit, *dbeVias, *rdceAcabamento, *dcomboArquivo;
    DbEdit *dbeObservacoes;
    DbLabel *dbtValorTotal;
    DbComboBox *dbcMaterial, *dbcCores, *dbcFormato, *dbcbTipoUnidade;
    DbCheckBox *EvDBCheckBox1, *EvDBCheckBox2;
    QToolButton *botaoAcabamento, *botaoArquivo, *navAnterior, *navProximo;
    QPushButton *bbConfirmar, *bbCancelar, *bbExcluir, *bbFechar;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void FormShow();
};

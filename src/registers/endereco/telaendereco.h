#pragma once
#include <QDialog>

class DataSource;
class DbEdit;
class QFrame;
class QLabel;
class QPushButton;

// The address editor: a small window whose edits the caller binds to fields
// of its own data set (a customer's billing address, an order's delivery
// address and recipient). It posts nothing: the caller confirms or cancels.
//
// The caller creates it, may set height, caption, the title lbTitulo and the
// visibility of the recipient panel and of the complement, points dsCadastro
// at its data set, names the field of each edit it uses (clearing the others),
// shows it modally and frees it.
class TTelaEndereco : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaEndereco(QWidget *parent = nullptr);

    // The complement edit with its label.
    void MostrarComplemento(bool visivel);

    void dbeCEPExit();
    // Enter in the CEP field; true when the key was taken.
    bool dbeCEPKeyPress();
    void botaoBuscaCEPClick();

    DataSource *dsCadastro;
    QFrame *painelDestinatario, *painelEndereco, *painelTitulo;
    QLabel *lbTitulo, *lbNome, *lbTelefone, *lbEndComplemento;
    DbEdit *dbeNome, *dbeTelefone, *dbeCompTelefone, *dbeCelular;
    QPushButton *botaoSelecionar;
    DbEdit *dbeCEP, *dbeEndereco, *dbeNumeroEnd, *dbeComplemento, *dbeBairro, *dbeCidade, *dbeUF, *dbePontoReferencia;
    QPushButton *botaoBuscaCEP, *botaoOk;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void FormCreate();
    void focarDepoisDaBusca();
};

#pragma once

#include <QDialog>

class DataSource;
class DbEdit;
class DbGrid;
class DbMemo;
class QLabel;
class QPushButton;
class QTabWidget;
class DbNavigator;
class QWidget;

// "Fornecedores": the shop's suppliers on dmZUV's tbFornecedor, one page for the
// record and one for the list. Created by the main window for one modal use.
class TTelaFornecedor : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaFornecedor(QWidget *parent = nullptr);
    ~TTelaFornecedor() override;

    void dsCadastroDataChange();
    void bbInserirClick();
    void bbConfirmarClick();
    void bbCancelarClick();
    void bbExcluirClick();
    void botaoFecharClick();
    // Leaving the document and CEP edits: format, check, store.
    void dbeCPFCNPJExit();
    void dbeCEPExit();
    // The on-line postal-code lookup, with the service the user picks.
    void bbCEPOnLineClick();
    // Enter in the CEP edit: true when it started the lookup.
    bool dbeCEPKeyPress();

    QTabWidget *PageControl1;
    QWidget *tsCadastro, *tsListagem;
    DbEdit *dbeCodigo, *dbeNomeFantasia, *dbeRazaoSocial, *dbeContato, *dbeTelefone, *dbeFax, *dbeCelular;
    DbEdit *dbeCPFCNPJ, *dbeSite, *dbeEmail, *dbeCEP, *dbeEndereco, *dbeNumeroEnd, *dbeBairro, *dbeCidade, *dbeUF;
    DbMemo *dbmObservacao;
    QPushButton *bbCEPOnLine;
    QLabel *lbRegistros;
    DbGrid *dgradeRegistros;
    QPushButton *bbInserir, *bbConfirmar, *bbCancelar, *bbExcluir, *botaoFechar;
    DbNavigator *DBNavigator1;
    DataSource *dsCadastro;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void FormClose();
    // The validator's refusal: message, then the focus back to the edit.
    void recusarDocumento(DbEdit *edit, const QString &mensagem, bool selecionar);
    bool m_mostrado = false;
    bool m_fechada = false;
};

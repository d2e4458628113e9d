#pragma once

#include <QDialog>

class DataSource;
class DbDateEdit;
class DbEdit;
class DbMemo;
class DbNavigator;
class DbRadioGroup;
class QFrame;
class QLabel;
class QPushButton;

// "Cadastro de Bancos": the shop's bank accounts on dmZUV's tbBanco, the bank
// chosen from the built-in list. Opened modally; closes tbBanco when it closes.
class TTelaBanco : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaBanco(QWidget *parent = nullptr);
    ~TTelaBanco() override;

    void dsBancoDataChange();
    void bbInserirClick();
    void dcomboBancoButtonClick();

    DbEdit *dcomboBanco, *dbeDigitoBanco, *dbeNomeBanco, *dbeNumeroAgencia, *dbeDigitoAgencia;
    DbEdit *dbeConta, *dbeDigitoConta, *dbeTitular, *dbeCPFCNPJ, *dbeSaldo;
    DbEdit *dbeCarteira, *dbeInstrucao1, *dbeInstrucao2, *dbeNomeArquivo;
    DbRadioGroup *grupoTipoPessoa;
    DbDateEdit *ddataSaldo;
    DbMemo *memoObservacoes;
    QFrame *separadorBoleto;
    QLabel *lbQuantidade;
    DbNavigator *DBNavigator1;
    QPushButton *bbInserir, *bbFechar;
    DataSource *dsBanco;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    void FormCreate();
    void FormClose();
    bool m_mostrado = false;
    bool m_fechada = false;
};

extern TTelaBanco *TelaBanco;

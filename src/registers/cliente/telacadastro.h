#pragma once
#include <QDialog>
#include <functional>

class DataSource;
class DbCheckBox;
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbRadioGroup;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

// The customer record window: edits the current row of dmZUV->tbCadastro in
// place (the data module's rules run under every insert, post and delete). The
// opener sets OrigemChamada first: 0 the current customer, 1 a new customer
// pre-filled from the main window's search box, 10 opened from an order (the
// opener disables "Novo", "Excluir", "Pedidos", "Ficha" and sbConfig).
class TTelaCadastro : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaCadastro(QWidget *parent = nullptr);

    // The order window for this customer, given its caption; while none is
    // given "Pedidos" stays disabled.
    static std::function<void(const QString &legenda)> AbrirPedidos;

    // Event handlers (buttons call them; tests too).
    void NovoCliente1Click();
    void ConfirmarAlteracoes1Click();
    void CancelarAlteracoes1Click();
    void bbExcluirClick();
    void botaoPedidosClick();
    void botaoImprimirClick();
    void bbDemonstrativoClick();
    void sbConfigClick();
    void dsCadastroDataChange();
    // Enter in the CEP field; true when it started the lookup.
    bool dbeCEPKeyPress();
    void botaoBuscaCEPClick();
    void botaoEnderecoCobrancaClick();
    void botaoMesmoEnderecoClick();
    void dcampoAtendenteButtonClick();
    void dcomboDivulgacaoButtonClick();
    void dcomboObservacoesButtonClick();

    DataSource *dsCadastro;
    QTabWidget *pcCadastro;
    DbDateEdit *ddataCadastro, *ddeNascimento, *ddataUltimaCompra;
    DbEdit *dcampoCodigo, *dcampoNomeCliente, *dbeCPFCNPJ, *dbeContato, *dcampoTelefone, *dbeTelefoneTrabalho;
    DbEdit *dbeRamalTelefone, *dcampoCelular, *dcampoEMail, *dbeLocalTrabalho, *dbeLimiteCredito, *dbeVenctoLimite;
    DbEdit *dcomboDivulgacao, *dcomboObservacoes, *dbePreferencias, *dcampoAtendente;
    DbEdit *dbeCEP, *dbeEndereco, *dbeNumeroEnd, *dbeComplementoEndereco, *dbeBairro, *dbeCidade, *dbePontoReferencia;
    DbEdit *dbeEnderecoCobranca, *dbeNumeroEnderecoCobranca;
    DbComboBox *dcampoOperadora, *dcomboSituacao, *dcomboSegmento, *dcbxUF;
    DbRadioGroup *mdbrgSituacao;
    DbCheckBox *dcheckEnviarEmail;
    QLabel *lbDataNascimento;
    QPushButton *bbInserir, *bbConfirmar, *bbCancelar, *bbExcluir, *botaoPedidos, *botaoImprimir, *bbDemonstrativo;
    QPushButton *botaoFechar, *botaoBuscaCEP, *botaoEnderecoCobranca, *botaoMesmoEndereco;
    QToolButton *sbConfig;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void FormCreate();
    void FormShow();
    // Writes what is still only typed into the controls.
    bool gravarDigitado();
    // The confirmation checks, then the post; false when something stopped it.
    bool VerificarEGravar();
    void focarDepoisDaBusca();
    // Buttons that only an opener other than an order may turn back on.
    bool vindoDePedido() const;
    void habilitarDocumentos(bool ligado);

    bool m_mostrada = false;
};

extern TTelaCadastro *TelaCadastro;

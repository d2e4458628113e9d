#pragma once

#include <QDialog>

class DataSource;
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbImage;
class DbRadioGroup;
class DbTimeEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

// The employee register ("Cadastro de Colaboradores"): identity, documents,
// address, schooling, position and hours, salary and bank account, photo and
// nickname, with the list of payments made. Edits dmZUV's tbFuncionario; the
// payslips (tbFolhaPagto) follow the current employee. Opened modally.
class TTelaFuncionario : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaFuncionario(QWidget *parent = nullptr);
    ~TTelaFuncionario() override;

    void dsCadastroDataChange();
    void bbInserirClick();
    void bbConfirmarClick();
    void bbCancelarClick();
    void botaoFecharClick();
    void rdceApelidoButtonClick();
    void rdceBancoButtonClick();
    void sbInserirFotoClick();
    void sbApagarFotoClick();
    void bbFolhaPagClick();
    void RDbbImprimirClick();
    // Leaving the CPF edit: false (after the error) when the CPF is not valid.
    bool dbeCPFExit();
    // Inserting the photo from a file (the picture dialog's answer).
    void InserirFoto(const QString &arquivo);

    DataSource *dsCadastro;
    DbEdit *dbeNomeFuncionario, *rdceApelido, *dbeCodigoMatricula, *dbeCPF, *dbeIdentidade, *dbePIS, *dbeCTPS,
        *dbeSerieCTPS, *dbeHabilitacao, *dbeCategoria, *dbeNaturalidade, *dbeFormacaoEscolar, *dbeTelefone,
        *dbeCelular, *dbeEmail, *dbeCEP, *dbeEndereco, *dbeEndNumero, *dbeBairro, *dbeCidade, *DBEditUF,
        *dbeFuncoes, *dbeSalario, *rdceBanco, *dbeAgencia, *dbeContaSalario, *dbeDiaPagto, *dbeDependentes,
        *rdceObservacoes;
    DbRadioGroup *mdbrgSituacao;
    DbDateEdit *ddeNascimento, *ddeAdmissao, *ddeDemissao;
    DbComboBox *dcbEstadoCivil, *dcbNivelEscolar, *dcbCargo, *dcbTipoContrato, *dcbDiaSemana, *dcbTipoSalario;
    DbTimeEdit *edtmEntrada, *edtmSaida, *edtmIntervalorIni, *edtmIntervaloFim;
    DbImage *Foto;
    QToolButton *sbInserirFoto, *sbApagarFoto;
    DbGrid *dbgFolhaPagto;
    QTabWidget *pcPaginas;
    QLabel *lbQuantidade;
    QToolButton *navAnterior, *navProximo, *navExcluir;
    QPushButton *bbInserir, *bbConfirmar, *bbCancelar, *RDbbImprimir, *bbFolhaPag, *botaoFechar;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void ligarSinais();
    void FormCreate();
    void FormClose();
    void dbeNomeFuncionarioEnter();
    void atualizarContador();

    bool m_fechada = false;
};

#pragma once

#include <QDialog>
#include <functional>

class DataSource;
class DbComboBox;
class DbEdit;
class DbImage;
class QLabel;
class QPushButton;

// "Dados da Empresa": the shop's own company record (the one row of dmZUV's
// tbEmpresa), edited in place: "Alterar", then "Confirmar" or "Cancelar". A new
// logo is saved at once. Opened modally.
class TTelaEmpresa : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaEmpresa(QWidget *parent = nullptr);

    void dsEmpresaDataChange();
    void botaoAlterarClick();
    void botaoConfirmarClick();
    void botaoCancelarClick();
    void botaoNovaImagemClick();
    void botaoExcluirImagemClick();
    // The on-line postal-code lookup, with the service the user picks.
    void bbCEPOnLineClick();
    // False (after the warning) while the record is being edited.
    bool FormCloseQuery();

    // The picture dialog: answers the chosen file, empty when cancelled. Tests
    // replace it; empty puts the file dialog back.
    using DialogoImagem = std::function<QString(QWidget *)>;
    static void SubstituirDialogoImagem(DialogoImagem dialogo);

    DbEdit *dbeNomeFantasia, *dbeNomeEmpresa, *dbeCNPJ, *dbeIE, *dbeInscMun, *dbeTelefone, *dbeOutrosTelefones;
    DbEdit *dbeEMail, *dbeSite, *dbeFuncResponsavel, *dbeCEP, *dbeEndereco, *dbeNumeroEnd, *dbeBairro, *dbeCidade;
    DbEdit *campoIDOnline;
    DbComboBox *dcbxAtividade, *dcbxUF;
    DbImage *LogotipoEmpresa;
    QPushButton *botaoAlterar, *botaoConfirmar, *botaoCancelar, *bbFechar;
    QPushButton *botaoNovaImagem, *botaoExcluirImagem, *bbCEPOnLine;
    DataSource *dsEmpresa;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    bool m_mostrado = false;
};

extern TTelaEmpresa *TelaEmpresa;

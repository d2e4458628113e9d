#pragma once

#include "platform/placement.h"
#include "printing/relatorios/relatoriovendas.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class DataSource;
class DbGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The buyer chosen in the counter sale's picker.
struct CompradorEscolhido
{
    QString nome;       // into DESTINATARIO
    QString cpfCnpj;    // into CPF_CNPJ
    int idCadastro = 0; // into IDONLINE
};

// "Listagem de Clientes": dmZUV.qryCadastro filtered by one field or the first
// letter of the name; opens a customer, prints the list and address labels,
// exports it. As the counter sale's picker it answers the chosen customer.
class TTelaListaClientes : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaListaClientes(QWidget *parent = nullptr, bool seletor = false);
    ~TTelaListaClientes() override;

    // The counter sale's buyer picker: nothing when closed without "Selecionar".
    static std::optional<CompradorEscolhido> EscolherComprador(QWidget *parent);
    // Opens the customer record window on dmZUV.tbCadastro (set by the main window).
    static std::function<void(QWidget *)> AbrirCadastro;

    bool seletor() const { return m_seletor; }
    std::optional<CompradorEscolhido> escolhido() const { return m_escolhido; }
    QString valorFiltro() const { return m_valorFiltro; }

    void comboCampoChange();
    void botaoFiltrarClick();
    void btnLetraClick(const QString &letra);
    void btnTodosClick();
    void edtLocalizarChange();
    void dsListagemDataChange();
    void bbAbrirClick();
    void bbRelatorioClick();
    void bbEtiquetasClick();
    void bbExportarClick();
    void FormResize();

    QComboBox *comboCampo, *comboPesquisa;
    QLineEdit *campoPesquisa, *edtLocalizar;
    QPushButton *botaoFiltrar, *btnTodos;
    QList<QPushButton *> btnLetras;   // btn_A ... btn_Z
    DbGrid *rdgClientes;
    DataSource *dsListagem;
    QLabel *lbRegistros;
    QToolButton *navPrimeiro, *navAnterior, *navProximo, *navUltimo;
    QPushButton *bbAbrir, *bbExportar, *bbRelatorio, *bbEtiquetas, *botaoFechar;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void aplicar(const ConsultaRelatorio &c);
    void habilitar(bool on);
    void FormClose();

    FormPlacement FormPlacement1;
    bool m_seletor = false;
    bool m_fechado = false;
    bool m_mostrada = false;
    QString m_valorFiltro;
    std::optional<CompradorEscolhido> m_escolhido;
};

#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// The print-option chooser: up to seven printouts as radio buttons. The caller
// puts the request (50 or 60) in ModoImpressao, sets the title and the options'
// captions and visibility, shows it modally and reads the answer back from
// ModoImpressao (501..507, 601..603); it prints nothing itself. The checked
// option is remembered in zuv.ini [Config] SelecaoImpressao.
class TTelaImprimir : public QDialog
{
    Q_OBJECT
public:
    static constexpr int NumeroOpcoes = 7;

    explicit TTelaImprimir(QWidget *parent = nullptr);

    // The usual call: request code, title and the captions of the first options
    // (shown; the rest hidden). Answers ModoImpressao after the dialog closed.
    static int Escolher(int pedido, const QString &titulo, const QStringList &opcoes, QWidget *parent = nullptr);

    void setTitulo(const QString &titulo);
    // Option 1..7; null outside.
    QRadioButton *opcao(int numero) const;
    // Number (1..7) of the first checked option; 0 when none is.
    int opcaoMarcada() const;

    void FormShow();
    void bbVisualizarClick();
    void bbCancelarClick();

    QFrame *painelTitulo;
    QLabel *rotuloTitulo, *imagemTela;
    QRadioButton *rbOpcao1, *rbOpcao2, *rbOpcao3, *rbOpcao4, *rbOpcao5, *rbOpcao6, *rbOpcao7;
    QPushButton *bbVisualizar, *bbCancelar;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarTela();
    void FormClose();

    bool m_fechada = false;
};

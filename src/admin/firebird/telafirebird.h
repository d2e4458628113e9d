#pragma once

#include "admin/firebird/firebirddiag.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Instalador do Servidor Firebird": what this machine has of Firebird and
// what it lacks, with the commands to install it from the distribution's
// packages as copyable text. It runs and downloads nothing. Opened by the main
// window on Ctrl+Shift+8.
class TTelaFirebird : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaFirebird(QWidget *parent = nullptr);

    static void Executar(QWidget *parent = nullptr);

    // Probes the machine and fills the labels.
    void FormCreate();
    void Preencher(const FatosMaquina &fatos);
    void AdvGlowButton1Click();
    void botaoCopiarInstrucoesClick();
    void botaoPrintScreenClick();

    QLabel *rotuloVersaoWindows, *rotuloRam, *lb64bits, *lbResol, *lbIpLocal;
    QLabel *rotuloLocalBaseDados2, *rotuloTipoRede2, *lbServInstal, *lbServAtivo, *lbLocalFirebird;
    QLabel *lbFbClient, *lbMotorEmbutido, *lbEscutaRede, *rotuloNome;
    QPlainTextEdit *memoInstrucoes;
    QPushButton *botaoCopiarInstrucoes, *AdvGlowButton1, *botaoPrintScreen;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    bool m_mostrado = false;
};

#pragma once

#include "admin/rede/rede.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Configuração do sistema/rede": single machine, or a network with this
// machine as the central one ("Centralizador") or as a workstation; confirming
// writes rede.ini. Opened by the main window's "Reconfigurar rede".
class TTelaRede : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaRede(QWidget *parent = nullptr);

    // Shows the window modally; true when the settings were confirmed and written.
    // `fecharHabilitado` false disables "Fechar" (the reconfiguration command).
    static bool Executar(QWidget *parent = nullptr, bool fecharHabilitado = true);

    void FormCreate();
    void FormShow();
    void rbMonoClick();
    void rbRedeClick();
    void rbServidorClick();
    void rbClienteClick();
    void BtnDirClick();
    // Connection test (there is no network neighbourhood to list here).
    void botaoRedeClick();
    void botaoAjudaClick();
    void botaoConfirmarClick();

    // The settings as the window holds them now.
    ConfigRede ConfigAtual() const;
    // Re-reads what the central machine needs and has (shown in memoServidor).
    void AtualizarVerificacaoServidor();

    QRadioButton *rbMono, *rbRede, *rbServidor, *rbCliente;
    QGroupBox *gbRede;
    QLabel *lbInfoMono, *lbInfoRede, *lbInfoCentralizador, *lbInfoEstacao;
    QLabel *lbDatabase, *lbIP, *lbUsuario, *lbSenha, *lbIpAtual;
    QLineEdit *edtDatabase, *edtHostname, *edtUsuario, *edtSenha;
    QPushButton *BtnDir, *botaoRede, *botaoAjuda, *botaoConfirmar, *botaoFechar;
    QPlainTextEdit *memoServidor;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    void HabilitarRede(bool rede);

    QButtonGroup *m_grupoPapel;
    // The database path the handlers keep and confirming writes.
    QString m_caminho;
    bool m_senhaGravada = false;
    bool m_mostrado = false;
};

// The main window's Arquivo / "Reconfigurar rede": administrators only; asks,
// closes the databases, opens the set-up (without "Fechar") and reconnects with
// whatever rede.ini then holds. True when the databases were reconnected and
// opened; false when refused, not confirmed, or the reconnection failed (the
// error was shown; the main database is then closed).
bool ReconfigurarRede(QWidget *parent = nullptr);

// Arquivo / "Apagar configurações de rede": administrators only; deletes
// rede.ini after confirmation so that the next start writes first-run
// defaults. True when the file was deleted.
bool ApagarConfiguracoesRede();

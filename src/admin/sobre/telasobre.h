#pragma once

#include "admin/sobre/atualizacao.h"
#include "admin/sobre/sobre.h"

#include <QDialog>

class QLabel;
class QPushButton;

// "Sobre o programa": the program and its version, and the support screen: the
// machine, the shop, the database and Firebird, copied to the clipboard as
// text or as a picture of this window. Also checks for a newer version (it
// tells; it downloads nothing). Created for each opening.
class TTelaSobre : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaSobre(QWidget *parent = nullptr);

    // The main window's opener (Ajuda / "Sobre o programa...").
    static int Executar(QWidget *parent = nullptr);

    // Collects the facts (dmZUV when there is one) and fills the labels.
    void FormCreate();
    void Preencher(const FatosSobre &fatos);
    const QString &TextoSuporteAtual() const { return m_textoSuporte; }

    void botaoPrintScreenClick();
    void botaoCopiarClick();
    void botaoOkClick();
    void bbAtualizarClick();

    QLabel *rotuloNomePrograma, *rotuloNumeroVersao, *rotuloVersaoWindows, *rotuloRam, *lb64bits, *lbResol, *lbAdmin;
    QLabel *rotuloNomeEmpresa, *rotuloEmailEmpresa, *lbResp1, *lbCNPJ2, *lbCep1, *lbEnd1, *lbEnd2;
    QLabel *rotuloDataArquivo2, *rotuloDataSistema2, *rotuloFormatoData2, *rotuloTipoRede2, *rotuloLocalPrograma2;
    QLabel *lbIpAtual, *lbNomeComputador, *lbQtdImp, *lbDXVersion, *rotuloLocalBaseDados2, *lbLocalFirebird;
    QLabel *lbServInstal, *lbFbClient, *lbServAtivo, *lbJavaInstal, *lbJavaVersion;
    QPushButton *botaoPrintScreen, *botaoCopiar, *botaoOk, *bbAtualizar;
    VerificadorAtualizacao *WebUpdate1;

signals:
    // The update check finished and the user was told (tests wait on it).
    void atualizacaoVerificada(const ResultadoAtualizacao &resultado);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montarTela();
    void atualizacaoConcluida(const ResultadoAtualizacao &resultado);

    QString m_textoSuporte;
    QString m_versao;
    bool m_mostrado = false;
};

/*
 * Runs the about dialog: construction builds the widgets, creates the update checker and fills the
 * labels from one collection of facts, keeping the version and support text for the buttons. The
 * copy buttons put the support text or a picture of the dialog on the clipboard and close with
 * accept; Ok closes with reject. The update button starts one asynchronous check, and its
 * completion re-enables the button, tells the user and re-emits the result.
 */
#include "admin/sobre/telasobre.h"

#include "core/data/dmzuv.h"
#include "ground/translation.h"
#include "ground/prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

// montarTela must come before FormCreate, whose Preencher writes into the labels it creates.
TTelaSobre::TTelaSobre(QWidget *parent) : QDialog(parent)
{
    montarTela();
    // The checker is a child of the dialog, so it is destroyed with it.
    WebUpdate1 = new VerificadorAtualizacao(this);
    WebUpdate1->setObjectName(QStringLiteral("WebUpdate1"));
    connect(WebUpdate1, &VerificadorAtualizacao::concluida, this, &TTelaSobre::atualizacaoConcluida);
    FormCreate();
}

// The dialog lives on the stack for the modal loop; the result is Accepted after a copy button and
// Rejected after Ok.
int TTelaSobre::Executar(QWidget *parent)
{
    TTelaSobre tela(parent);
    return tela.exec();
}

void TTelaSobre::FormCreate()
{
    // The wait cursor covers only the collection of facts, not the filling of labels.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FatosSobre fatos = ColetarFatosSobre(dmZUV);
    QApplication::restoreOverrideCursor();
    Preencher(fatos);
}

void TTelaSobre::Preencher(const FatosSobre &f)
{
    rotuloNomePrograma->setText(f.nomePrograma);
    rotuloNumeroVersao->setText(f.versao);
    rotuloVersaoWindows->setText(TextoSistemaSobre(f));
    rotuloRam->setText(TextoMemoriaSobre(f));
    lb64bits->setText(Texto64BitsSobre(f));
    lbResol->setText(TextoResolucaoSobre(f));
    lbAdmin->setText(TextoAdminSobre(f));

    rotuloNomeEmpresa->setText(f.nomeFantasia);
    rotuloEmailEmpresa->setText(f.email);
    lbResp1->setText(f.responsavel);
    lbCNPJ2->setText(f.cnpj);
    lbCep1->setText(f.cep);
    lbEnd1->setText(f.endereco);
    lbEnd2->setText(f.numero);

    rotuloDataArquivo2->setText(TextoDataHoraSobre(f.dataArquivo));
    rotuloDataSistema2->setText(TextoDataHoraSobre(f.dataSistema));
    rotuloFormatoData2->setText(f.formatoData);
    rotuloTipoRede2->setText(f.tipoRede);
    rotuloLocalPrograma2->setText(f.pastaPrograma);
    lbIpAtual->setText(f.ip);
    lbNomeComputador->setText(f.nomeComputador);
    lbQtdImp->setText(QString::number(f.impressoras));
    lbDXVersion->setText(f.graficos);
    rotuloLocalBaseDados2->setText(f.localBaseDados);
    lbLocalFirebird->setText(f.pastaFirebird);
    lbServInstal->setText(f.servidorInstalado ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    lbFbClient->setText(f.bibliotecaCliente ? QStringLiteral("(libfbclient.so.2)") : QStringLiteral("(-)"));
    lbServAtivo->setText(f.servidorAtivo ? QStringLiteral("Ativo: SIM") : QStringLiteral("Ativo: -"));
    lbJavaInstal->setText(f.javaInstalado ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    lbJavaVersion->setText(f.versaoJava);

    // The version feeds the update check and the support text the copy button; both are kept since
    // the facts themselves are not.
    m_versao = f.versao;
    m_textoSuporte = TextoSuporte(f);
}

void TTelaSobre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; translation is applied at the first one only.
    if (m_mostrado)
        return;
    m_mostrado = true;
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

void TTelaSobre::botaoCopiarClick()
{
    QGuiApplication::clipboard()->setText(m_textoSuporte);
    Prompt::information(QStringLiteral("Texto copiado para a Área de Transferência."));
    accept();
}

void TTelaSobre::botaoPrintScreenClick()
{
    // This window only: the desktop may refuse whole-screen grabs, and other
    // programs' windows are not ours to copy.
    QGuiApplication::clipboard()->setImage(grab().toImage());
    Prompt::information(QStringLiteral("Imagem copiada para a Área de Transferência."));
    accept();
}

void TTelaSobre::botaoOkClick()
{
    // Ok rejects, unlike the copy buttons, so callers of Executar can tell whether something was
    // copied.
    reject();
}

void TTelaSobre::bbAtualizarClick()
{
    // A click while a check runs is ignored; the button is also disabled until concluida arrives.
    if (WebUpdate1->emAndamento())
        return;
    bbAtualizar->setEnabled(false);
    // The address is read anew on each click and compared against the version shown in the dialog.
    WebUpdate1->verificar(QUrl(EnderecoAtualizacao()), m_versao);
}

void TTelaSobre::atualizacaoConcluida(const ResultadoAtualizacao &resultado)
{
    // The button is enabled again before the user is told and the signal is emitted, so a listener
    // on atualizacaoVerificada finds the dialog ready for another check.
    bbAtualizar->setEnabled(true);
    Prompt::ask(TipoMensagemAtualizacao(resultado), MensagemAtualizacao(resultado), Prompt::Ok, {},
                QStringLiteral("Atualizar Aplicação"));
    emit atualizacaoVerificada(resultado);
}

/*
 * Drives the print-option chooser. Escolher puts the request code in ModoImpressao, captions or
 * hides the options and runs the dialog modally. The first programmatic show restores the option
 * remembered in the settings. Visualizar or a double-click on an option turns the request and the
 * checked option into an answer code, and the first close stores the checked option. ModoImpressao
 * is both input and output, so a cancelled or unmatched choice returns the request code itself.
 */
#include "printing/telaimprimir.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/placement.h"

#include "ground/inifile.h"
#include "ground/translation.h"
#include "core/util/sharedparams.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QRadioButton>

namespace {

const QString kSecao = QStringLiteral("Config");
const QString kChave = QStringLiteral("SelecaoImpressao");

// The answer for a request and an option; 0 when that option answers nothing.
int Resposta(int pedido, int opcao)
{
    // For example, request 50 with option 3 answers 503, and request 60 with option 2 answers 602,
    // but request 60 with option 5 answers 0.
    if (pedido == 50 && opcao >= 1 && opcao <= 7)
        return 500 + opcao;
    if (pedido == 60 && opcao >= 1 && opcao <= 3)
        return 600 + opcao;
    return 0;
}

} // namespace

TTelaImprimir::TTelaImprimir(QWidget *parent) : QDialog(parent)
{
    montarTela();
    // Each option sends its events to eventFilter, which turns a double-click into a confirmation.
    for (int n = 1; n <= NumeroOpcoes; ++n)
        opcao(n)->installEventFilter(this);
    connect(bbVisualizar, &QPushButton::clicked, this, &TTelaImprimir::bbVisualizarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TTelaImprimir::bbCancelarClick);
}

int TTelaImprimir::Escolher(int pedido, const QString &titulo, const QStringList &opcoes, QWidget *parent)
{
    // Set before the dialog exists, since bbVisualizarClick reads it as the request.
    ModoImpressao = pedido;
    TTelaImprimir tela(parent);
    tela.setTitulo(titulo);
    for (int n = 1; n <= NumeroOpcoes; ++n) {
        // Options past the list are hidden; e.g. three captions show options 1 to 3 and hide 4 to
        // 7.
        const bool usada = n <= opcoes.size();
        if (usada)
            tela.opcao(n)->setText(opcoes.at(n - 1));
        tela.opcao(n)->setVisible(usada);
    }
    tela.exec();
    return ModoImpressao;
}

void TTelaImprimir::setTitulo(const QString &titulo)
{
    rotuloTitulo->setText(titulo);
}

QRadioButton *TTelaImprimir::opcao(int numero) const
{
    // Array order matches the numbers 1 to 7.
    QRadioButton *const todas[] = {rbOpcao1, rbOpcao2, rbOpcao3, rbOpcao4, rbOpcao5, rbOpcao6, rbOpcao7};
    return numero >= 1 && numero <= NumeroOpcoes ? todas[numero - 1] : nullptr;
}

int TTelaImprimir::opcaoMarcada() const
{
    // Radios sharing this parent are auto-exclusive, so at most one is checked; 0 covers the case
    // where none is.
    for (int n = 1; n <= NumeroOpcoes; ++n)
        if (opcao(n)->isChecked())
            return n;
    return 0;
}

void TTelaImprimir::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Non-spontaneous shows come from the program's own show call, so a restore from minimized
    // does not reload the saved option over the user's choice.
    if (!event->spontaneous())
        FormShow();
    // Centres on every show, spontaneous or not.
    CentralizarNoPai(this);
}

void TTelaImprimir::FormShow()
{
    TraduzirFormularios({this}, ArquivoIdioma.get());
    const QString guardada = LerIni(QStringLiteral("zuv"), kSecao, kChave);
    for (int n = 1; n <= NumeroOpcoes; ++n) {
        // The stored value is "opcao" followed by the number, e.g. "opcao4".
        if (guardada != QStringLiteral("opcao") + QString::number(n))
            continue;
        // An option another caller left checked may be hidden here: then the
        // first option stays, so the user always sees what "Visualizar" prints.
        if (opcao(n)->isVisibleTo(this))
            opcao(n)->setChecked(true);
        else
            rbOpcao1->setChecked(true);
    }
}

void TTelaImprimir::bbVisualizarClick()
{
    // With no answer code, the request code stays in ModoImpressao unchanged.
    if (const int resposta = Resposta(ModoImpressao, opcaoMarcada()))
        ModoImpressao = resposta;
    accept();
}

void TTelaImprimir::bbCancelarClick()
{
    reject();
}

bool TTelaImprimir::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto *rb = qobject_cast<QRadioButton *>(watched)) {
            rb->setChecked(true);
            bbVisualizarClick();
            // Returning true stops the double-click from reaching the button after the dialog has
            // been accepted.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTelaImprimir::done(int r)
{
    // FormClose runs before the base done, while the radios still hold the user's choice, so the
    // option is recorded on Fechar too.
    FormClose();
    QDialog::done(r);
}

void TTelaImprimir::FormClose()
{
    if (m_fechada)
        return;
    m_fechada = true;
    // A settings file that cannot be written is told and the window goes all the same.
    if (const int n = opcaoMarcada())
        FieldDataLink::guarded(
            [n] { GravarIni(QStringLiteral("zuv"), kSecao, kChave, QStringLiteral("opcao") + QString::number(n)); });
}

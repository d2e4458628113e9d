/*
 * A dialog that takes a search option and a text, asks BuscaPedido for the match and hands the
 * result on. A customer order goes to AbrirPedidoCliente and a counter sale to the counter-sale
 * window. The mode is copied from the shared ModoTela when the window is built, and it is set back
 * to 0 when the window closes. The chosen option is read from the zuv settings file and written
 * back to it. Enter in the text box runs the search, and with the number option only digits can be
 * typed.
 */
#include "orders/localizarpedido/telalocalizarpedido.h"

#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "orders/pedido/telapedido.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace BuscaPedido;

// Empty unless assigned elsewhere; abrirVenda checks it before calling.
std::function<void(QWidget *)> TTelaLocalizarPedido::AbrirVendaDireta;
// Default: the customer's register is opened first, then the order window on the order.
std::function<void(QWidget *, int, int)> TTelaLocalizarPedido::AbrirPedidoCliente = [](QWidget *dono, int idCadastro,
                                                                                       int idPedido) {
    PainelClientes::AbrirCadastroCliente(idCadastro);
    TTelaPedido::AbrirPedido(dono, idPedido);
};

namespace {
const QString kSecao = QStringLiteral("Config");
const QString kChave = QStringLiteral("CampoLocalizarPedido");
} // namespace

TTelaLocalizarPedido::TTelaLocalizarPedido(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaLocalizarPedido"));
    montarTela();
    campoPesquisa->installEventFilter(this);
    // Upper-cases what is typed, in place, keeping the cursor. setText does not emit textEdited,
    // so the change does not trigger this handler again.
    connect(campoPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString maiusculo = t.toUpper();
        if (maiusculo != t) {
            const int pos = campoPesquisa->cursorPosition();
            campoPesquisa->setText(maiusculo);
            campoPesquisa->setCursorPosition(pos);
        }
    });
    connect(botaoLocalizar, &QPushButton::clicked, this, &TTelaLocalizarPedido::botaoLocalizarClick);
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::reject);
    // FormCreate needs the radio buttons that montarTela made.
    FormCreate();
    // What is typed at once is the number or key sought, whichever option is chosen.
    campoPesquisa->setFocus();
}

TTelaLocalizarPedido::~TTelaLocalizarPedido() = default;

int TTelaLocalizarPedido::Executar(QWidget *parent)
{
    TTelaLocalizarPedido janela(parent);
    return janela.exec();
}

void TTelaLocalizarPedido::FormCreate()
{
    // The mode is read once, so a later change to ModoTela does not reach this window.
    m_modo = ModoTela;
    // In counter-sale modes the second option searches DESTINATARIO (see Campo), so its label is
    // changed to the customer name.
    if (m_modo == 2 || m_modo == 3) {
        rbComanda->setText(QStringLiteral("Nome do Cliente"));
        rbComanda->setToolTip(QStringLiteral("Último pedido do cliente"));
    }
    // A stored "2" selects Número and "1" selects ID Online. Anything else, a missing key
    // included, selects Comanda, matching what FormClose writes.
    const QString campo = LerIni(QStringLiteral("zuv"), kSecao, kChave);
    if (campo == QLatin1String("2"))
        rbNumero->setChecked(true);
    else if (campo == QLatin1String("1"))
        rbIDOnline->setChecked(true);
    else
        rbComanda->setChecked(true);
}

Opcao TTelaLocalizarPedido::OpcaoSelecionada() const
{
    if (rbNumero->isChecked())
        return Opcao::Numero;
    if (rbComanda->isChecked())
        return Opcao::Segunda;
    if (rbIDOnline->isChecked())
        return Opcao::IDOnline;
    return Opcao::Nenhuma;
}

void TTelaLocalizarPedido::botaoLocalizarClick()
{
    // Campo answers empty for Nenhuma and for IDOnline, so both are refused here.
    const QString campo = Campo(m_modo, OpcaoSelecionada());
    if (campo.isEmpty()) {
        Prompt::error(QStringLiteral("Selecione uma opção para pesquisa!"));
        return;
    }
    // Trimmed, so text made only of spaces counts as empty, and the number check never sees
    // surrounding spaces.
    const QString texto = campoPesquisa->text().trimmed();
    if (texto.isEmpty()) {
        Prompt::information(QStringLiteral("Digite ao menos 1 (um) caracter para realizar a pesquisa."));
        campoPesquisa->setFocus();
        return;
    }
    // Any mode other than 1 searches counter sales only.
    if (m_modo == 1)
        LocalizarPedidoNormal(campo, texto);
    else
        LocalizarPedidoAvulso(campo, texto);
}

// Warns and returns true only for an out-of-period sale, so callers can stop right after it.
bool TTelaLocalizarPedido::avisarFora(const Resultado &r)
{
    if (r.achado != Achado::AvulsoForaDoPrazo)
        return false;
    Prompt::warning(QStringLiteral("Pedido NÃO ENCONTRADO!\r\rVerifique se a DATA do pedido está dentro do PRAZO de consulta "
                                   "informado nas CONFIGURAÇÕES do sistema.\r\rDúvidas? Contate nosso suporte."));
    return true;
}

void TTelaLocalizarPedido::abrirVenda()
{
    // OrigemChamada is set even when no counter-sale window is registered.
    OrigemChamada = 20;
    if (AbrirVendaDireta)
        AbrirVendaDireta(this);
}

void TTelaLocalizarPedido::LocalizarPedidoNormal(const QString &campo, const QString &texto)
{
    const Resultado r = BuscaPedido::LocalizarPedidoNormal(*dmZUV, campo, texto);
    // When nothing is found, or the sale is out of period, the text stays in the box for
    // correction. It is cleared only after a match has been handed on.
    switch (r.achado) {
    case Achado::Nenhum:
        Prompt::information(QStringLiteral("Nenhum registro encontrado para: \r") + texto);
        return;
    case Achado::AvulsoForaDoPrazo:
        avisarFora(r);
        return;
    case Achado::Pedido:
        if (AbrirPedidoCliente)
            AbrirPedidoCliente(this, r.idCadastro, r.idPedido);
        break;
    case Achado::Avulso:
        abrirVenda();
        break;
    }
    campoPesquisa->clear();
}

void TTelaLocalizarPedido::LocalizarPedidoAvulso(const QString &campo, const QString &texto)
{
    DataSetPesquisa = dmZUV->tbPedidoAvulso;
    // Mode 3 searches buyer names as a find-next over the open tbPedidoAvulso, not by query. The
    // text stays in the box, so repeated Enter goes to the next match.
    if (m_modo == 3 && campo == QLatin1String("DESTINATARIO")) {
        if (!dmZUV->tbPedidoAvulso->active())
            dmZUV->tbPedidoAvulso->open();
        // A false answer also resets the find-next, so the following search starts from the top.
        if (!LocalizarProximoCliente(*dmZUV->tbPedidoAvulso, texto))
            Prompt::information(QStringLiteral("Pesquisa de dados concluída!\rNão foi encontrada mais nenhuma ocorrência de:\r")
                                + texto + QStringLiteral("."));
        return;
    }
    const Resultado r = BuscaPedido::LocalizarPedidoAvulso(*dmZUV, campo, texto);
    if (r.achado == Achado::Nenhum) {
        Prompt::information(QStringLiteral("Nenhum registro encontrado para: \r") + texto);
        return;
    }
    if (avisarFora(r))
        return;
    // Mode 3 runs inside the counter-sale window, where the sale has only to be made current; mode
    // 2 opens that window.
    if (m_modo == 2)
        abrirVenda();
    else
        OrigemChamada = 20;
    campoPesquisa->clear();
}

bool TTelaLocalizarPedido::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is consumed here, so it never reaches the line edit or the dialog's own key handling.
    // With an empty box it does nothing.
    if (watched == campoPesquisa && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (!campoPesquisa->text().isEmpty())
                botaoLocalizarClick();
            return true;
        }
        const QString t = k->text();
        // With Número checked, any printable key that is not a single digit is dropped, for
        // example "a" or "-". Keys with no printable text, such as Backspace, pass through. A
        // paste does not come through key events, and numeroValido rejects it instead.
        if (rbNumero->isChecked() && !t.isEmpty() && t.at(0).isPrint() && !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTelaLocalizarPedido::FormClose()
{
    // closeEvent and done can both run for one close, so this guard keeps the ModoTela reset and
    // the settings write to a single pass.
    if (m_fechado)
        return;
    m_fechado = true;
    // The shared mode is left at 0 for whoever opens the window next.
    ModoTela = 0;
    // Encoded as FormCreate reads it: Número is 2, ID Online is 1, anything else is 0.
    const QString valor = rbNumero->isChecked() ? QStringLiteral("2") : rbIDOnline->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // A settings file that cannot be written is told and the window goes all the same.
    FieldDataLink::guarded([&] { GravarIni(QStringLiteral("zuv"), kSecao, kChave, valor); });
}

void TTelaLocalizarPedido::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TTelaLocalizarPedido::done(int r)
{
    FormClose();
    QDialog::done(r);
}

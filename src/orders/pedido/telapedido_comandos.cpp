/*
 * Handlers for the order window's commands on orders and items: creating an order with
 * delivery-address defaults, confirming, cancelling, deleting, moving between orders, totalling,
 * and adding, changing or copying items. Each handler first checks the window's state: haPedido,
 * the order's RECEBIDO text and its SITUACAO. It then passes the work to RegrasPedido or
 * ItensPedido on the shared dmZUV module. Afterwards it moves the page or focus to where the user
 * goes on. Commands owned elsewhere are reached through the static function members or
 * ComandoPrincipal, and the handler stops when the one it needs is absent.
 */
#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "core/ui/cores.h"
#include "core/ui/navegacao.h"
#include "ground/shellroutines.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/pedido/telapedido.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/painelentrega.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "ground/prompt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The order counts as received only when RECEBIDO reads exactly "True"; any other text, empty
// included, counts as not received.
bool recebido()
{
    return dmZUV->tbPedido->fieldByName(QStringLiteral("RECEBIDO"))->asString() == QLatin1String("True");
}

// Walks the items with the grid held still.
void totalizarItens()
{
    RegrasPedido::TotalizarItens(*dmZUV);
}

} // namespace

void TTelaPedido::Incluirpedido1Click()
{
    // The flag is raised before NovoPedido runs, and it stays raised when NovoPedido refuses and
    // the handler returns.
    setHaPedido(true);
    if (!RegrasPedido::NovoPedido(*dmZUV))
        return;
    pcPedido->setCurrentWidget(tsConteudo);
    campoCodigo->setFocus();
    CorDeFundo(dcampoSituacao, Qt::white);
    mostrarBotoesEdicao();

    DataSet *pedido = dmZUV->tbPedido;
    pedido->edit();
    // TipoEndereco decides the delivery address. "outro" is stored and the CEP button is enabled.
    // Empty or "mesmo" stores "mesmo", copies the customer's address from tbCadastro and disables
    // the button. Any other value leaves both ENDERECOTIPO and the button as they were.
    const QString endereco = LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("TipoEndereco"));
    if (endereco == QLatin1String("outro")) {
        pedido->fieldByName(QStringLiteral("ENDERECOTIPO"))->setValue(endereco);
        botaoCEP->setEnabled(true);
    } else if (endereco.isEmpty() || endereco == QLatin1String("mesmo")) {
        pedido->fieldByName(QStringLiteral("ENDERECOTIPO"))->setValue(QStringLiteral("mesmo"));
        PainelEntrega::CopiarEnderecoCliente(*pedido, *dmZUV->tbCadastro);
        botaoCEP->setEnabled(false);
    }
    pedido->fieldByName(QStringLiteral("DESCRICAOPEDIDO"))->setValue(RegrasPedido::DescricaoDoMes(QDate::currentDate()));
    // The address type and the month's description are posted at once, so the new order already
    // carries them.
    pedido->post();
}

void TTelaPedido::btnConfirmarClick()
{
    using RegrasPedido::Recusa;
    // Each refusal from Confirmar sends focus to the field at fault. Type or quote-status refusals
    // go to the contents page, and a status refusal goes to the Status page. A "received" refusal
    // stops where it is. The paid value is locked only when nothing is refused.
    switch (RegrasPedido::Confirmar(*dmZUV, [] { Parcelas::GerarParcelas(*dmZUV); })) {
    case Recusa::TipoPedido:
    case Recusa::StatusOrcamento:
        pcPedido->setCurrentWidget(tsConteudo);
        daorgTipoPedido->setFocus();
        return;
    case Recusa::Status:
        pcPedido->setCurrentWidget(tsStatus);
        drgStatus->setFocus();
        return;
    case Recusa::Recebido:
        return;
    case Recusa::Nenhuma:
        break;
    }
    dbeValorPago->setReadOnly(true);
}

void TTelaPedido::btnCancelarClick()
{
    // A note or attachment still being typed on the item is dropped before the order itself is
    // cancelled.
    descartarItemDigitado();
    DataSet *p = dmZUV->tbPedido;
    // An edit is cancelled without asking. An insert asks first, because the automatic number it
    // took is not given back. Any other state does nothing.
    if (p->state() == DataSetState::Edit) {
        p->cancel();
    } else if (p->state() == DataSetState::Insert
               && Prompt::ask(Prompt::Kind::Warning,
                              QStringLiteral("Cancelando a inclusão do registro a numeração\rautomática não retornará para o número anterior.\r\rConfirma o cancelamento?"),
                              Prompt::Yes | Prompt::No)
                      == Prompt::Yes) {
        p->cancel();
    }
}

void TTelaPedido::btnExcluirClick()
{
    if (!haPedido())
        return;
    RegrasPedido::ExcluirPedido(*dmZUV);
}

void TTelaPedido::dbnvgrPedidosRefresh()
{
    DataSet *p = dmZUV->tbPedido;
    // The state is read before AtualizarValorPago, so the divergence warning shows only when that
    // call itself ended an edit that was pending.
    const bool pendente = p->isEditing();
    RegrasPedido::AtualizarValorPago(*dmZUV);
    if (pendente && !p->isEditing())
        RegrasPedido::AvisarParcelasDivergentes(*dmZUV);
}

void TTelaPedido::campoCodigoEnter()
{
    const QString texto = campoCodigo->text();
    bool recusada = false;
    // The call reports whether focus should move to Confirmar. Focus goes there only when the
    // button is also enabled; otherwise it returns to the code box for the next code.
    const bool paraConfirmar = ItensPedido::CodigoDigitadoEnter(*dmZUV, haPedido(), texto, &recusada);
    // A write refused (the order held elsewhere) keeps the code for another try.
    if (!recusada)
        campoCodigo->clear();
    if (paraConfirmar && btnConfirmar->isEnabled())
        btnConfirmar->setFocus();
    else
        campoCodigo->setFocus();
}

void TTelaPedido::Incluiritem1Click()
{
    const QString texto = campoCodigo->text();
    // A typed code adds that product directly; only an empty box opens the product picker.
    if (!texto.isEmpty()) {
        bool recusada = false;
        ItensPedido::IncluirPorCodigo(*dmZUV, haPedido(), texto, &recusada);
        if (!recusada)
            campoCodigo->clear();
        campoCodigo->setFocus();
        return;
    }
    if (!ItensPedido::PodeIncluir(*dmZUV, haPedido()) || !AbrirListaProdutos)
        return;
    DataSet *p = dmZUV->tbPedido;
    // A pending edit is posted, then the order is put back into edit before the picker opens.
    if (p->isEditing())
        p->post();
    p->edit();
    AbrirListaProdutos(this);
    campoCodigo->setFocus();
}

void TTelaPedido::bbExcluiItemClick()
{
    if (dmZUV->tbItem->isEmpty())
        return;
    ItensPedido::ExcluirItem(*dmZUV);
}

void TTelaPedido::bbAlterarItemClick()
{
    if (!haPedido()) {
        Prompt::error(QStringLiteral("Não há pedido cadastrado!"));
        return;
    }
    // The checks run in order: an order must exist, a received order needs the user's consent, and
    // a finalized order is refused. With no items nothing happens.
    if (recebido()
        && Prompt::ask(Prompt::Kind::Warning, QStringLiteral("Este pedido já foi RECEBIDO.\rConfirma a alteração?"),
                       Prompt::Yes | Prompt::No)
               != Prompt::Yes)
        return;
    if (dmZUV->tbPedido->fieldByName(QStringLiteral("SITUACAO"))->asString() == QLatin1String("Finalizado")) {
        Prompt::error(QStringLiteral("Este pedido está marcado como FINALIZADO!"));
        return;
    }
    DataSet *itens = dmZUV->tbItem;
    if (itens->isEmpty())
        return;
    if (!itens->isEditing())
        itens->edit();
    // If the main window's acAlterarItem exists but is disabled, the item edit just begun is
    // cancelled. If it exists and is enabled, it is triggered. If it is absent, the editor's
    // static execute runs instead. Both of the last two paths retotal the items.
    QAction *alterarItem = ComandoPrincipal(QStringLiteral("acAlterarItem"));
    if (alterarItem && !alterarItem->isEnabled()) {
        Prompt::warning(QStringLiteral("Opção não disponível!"));
        // The edit started here has no editor to end it.
        itens->cancel();
    } else {
        if (alterarItem)
            alterarItem->trigger();
        else
            TTelaAlteraItem::acAlterarItemExecute();
        totalizarItens();
    }
    if (btnConfirmar->isEnabled())
        btnConfirmar->setFocus();
}

void TTelaPedido::bbCopiarClick()
{
    // Copying needs ItensPedido's permission and a hooked chooser; without either the command does
    // nothing.
    if (!ItensPedido::PodeCopiar(*dmZUV, haPedido()) || !EscolherPedidoParaCopiar)
        return;
    const int escolhido = EscolherPedidoParaCopiar(this);
    // Only a chosen order is copied (closing the chooser copies nothing).
    if (escolhido > 0)
        ItensPedido::CopiarItens(*dmZUV, escolhido);
}

void TTelaPedido::botaoSomaItensClick()
{
    if (!haPedido()) {
        Prompt::error(QStringLiteral("Insira no novo pedido antes de totalizar os itens!"));
        return;
    }
    if (recebido()) {
        Prompt::warning(QStringLiteral("Pedido já marcado como RECEBIDO!\rNão é possível alterar!"));
        return;
    }
    totalizarItens();
    // The whole order is totalled only when the items' total is positive. For example, 0.01 goes
    // on to botaoTotalPedidoClick, which repeats the checks and sums the items again, while 0
    // stops here.
    if (Money::fromDouble(dmZUV->tbPedido->fieldByName(QStringLiteral("VALORTOTAL"))->asFloat()).isPositive())
        botaoTotalPedidoClick();
}

void TTelaPedido::botaoTotalPedidoClick()
{
    if (!haPedido()) {
        Prompt::error(QStringLiteral("Insira novo pedido antes de efetuar a soma!"));
        return;
    }
    if (recebido()) {
        Prompt::warning(QStringLiteral("Pedido já marcado como RECEBIDO!\rNão é possível alterar!"));
        return;
    }
    totalizarItens();
    // The items are summed first, so the order total is built on fresh item values. The user is
    // then warned if the instalments no longer match the new total.
    RegrasPedido::TotalizarPedido(*dmZUV);
    RegrasPedido::AvisarParcelasDivergentes(*dmZUV);
}

void TTelaPedido::Totalizarpedido1Click()
{
    // The menu version checks only that an order exists. It runs without the haPedido and RECEBIDO
    // checks of the buttons.
    if (dmZUV->tbPedido->isEmpty())
        return;
    RegrasPedido::TotalizarPedido(*dmZUV);
    RegrasPedido::AvisarParcelasDivergentes(*dmZUV);
}

void TTelaPedido::PedidoAnterior1Click()
{
    // A pending edit is written before the cursor moves, so it is stored on the order it belongs
    // to.
    RegrasPedido::GravarPendente(*dmZUV);
    dmZUV->tbPedido->prior();
}

void TTelaPedido::ProximoPedido1Click()
{
    RegrasPedido::GravarPendente(*dmZUV);
    dmZUV->tbPedido->next();
}

void TTelaPedido::Ajuda1Click()
{
    // The Yes answer carries the caption "+ &Ajuda". The manual opens only when the main window
    // provides its command.
    if (MensagemComBotoes(QStringLiteral("Teclas de atalho:\rF3 - Incluir Item\rF4 - Incluir Pedido\rF5 - Totalizar Pedido\r"
                                         "F6 - Finalizar Pedido\rF7 - Tela de Impressão\rF8 - Receber Pedido\rF9 - Imprimir Cupom\r"
                                         "F10 - Imprimir Recibo\rF11 - Imprimir O.S.\rF12 - Imprimir Orçamento"),
                          Prompt::Kind::Question, Prompt::Yes | Prompt::Cancel, {QStringLiteral("+ &Ajuda"), QStringLiteral("&Cancelar")})
            == Prompt::Yes
        && ComandoPrincipal(QStringLiteral("Ajuda_ManualDoPrograma")))
        ComandoPrincipal(QStringLiteral("Ajuda_ManualDoPrograma"))->trigger();
}

/*
 * Registers the main window's receiving, posting and reversing actions and fills the static hooks
 * that other screens call to reach receiving and the counter sale. Each action is a named lambda
 * handed to RegistrarAbertura, and every ComandosReceber call is wrapped by guardado. The hooks on
 * the pending panel, order lookup, order list, counter sale, payment list and order screen are
 * plain function objects set here. They act on the shared dmZUV data sets.
 */
#include "core/data/dmzuv.h"
#include "registers/cliente/painelclientes.h"
#include "orders/pendencias/painelpendencias.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "registers/listaclientes/telalistaclientes.h"
#include "orders/listapagamentos/telalistapagamentos.h"
#include "orders/localizarpedido/telalocalizarpedido.h"
#include "orders/pedido/telapedido.h"
#include "orders/receber/comandosreceber.h"
#include "orders/vendadireta/telavendadireta.h"
#include "platform/dbwidgets/fielddatalink.h"

// The payment road: receiving, posting, reversing and the counter sale.
void TTelaPrincipal::RegistrarAberturasRecebimento()
{
    // Captures f by value, so each returned lambda stays valid after this function returns and
    // runs f inside FieldDataLink::guarded.
    const auto guardado = [](std::function<void()> f) { return [f] { FieldDataLink::guarded(f); }; };
    RegistrarAbertura(QStringLiteral("acReceberParcela"), guardado([this] { ComandosReceber::ReceberParcela(this); }));
    RegistrarAbertura(QStringLiteral("acReceberPedidoAvulso"), guardado([this] { ComandosReceber::ReceberPedidoAvulso(this); }));
    RegistrarAbertura(QStringLiteral("acReceberPedidoPorNumero"), guardado([this] {
                          // NumeroPedidoReceber is read when the action fires, not when it is
                          // registered.
                          ComandosReceber::ReceberPedidoPorNumero(this, NumeroPedidoReceber);
                      }));
    RegistrarAbertura(QStringLiteral("Financeiro_ReceberPedidoPorNumero"),
                      guardado([this] { ComandosReceber::AbrirLerNumero(this); }));
    RegistrarAbertura(QStringLiteral("acLancarPedido"), guardado([this] { ComandosReceber::LancarPedido(this); }));
    RegistrarAbertura(QStringLiteral("acEstornarRecebimento"), guardado([this] { ComandosReceber::EstornarRecebimento(this); }));
    RegistrarAbertura(QStringLiteral("acEstornarPedidoAvulso"), guardado([this] { ComandosReceber::EstornarPedidoAvulso(this); }));
    // The counter sale is the one action here not wrapped by guardado.
    RegistrarAbertura(QStringLiteral("acCopiadora"), [this] { TTelaVendaDireta::Executar(this); });

    // The panel passes the order number it shows, reaching the same AbrirLerNumero as the
    // Financeiro action but with the number filled in.
    painelPendencias->setAcaoReceber([this](const QString &numero) { ComandosReceber::AbrirLerNumero(this, numero); });
    TTelaLocalizarPedido::AbrirVendaDireta = [](QWidget *pai) { TTelaVendaDireta::AbrirLocalizada(pai); };
    TTelaListaPedidos::AbrirVendaDireta = [](QWidget *pai, int idPedido) { TTelaVendaDireta::AbrirVenda(pai, idPedido); };
    // The buyer of a counter sale is picked from the customer list.
    TTelaVendaDireta::SelecionarCliente = [](QWidget *pai) {
        const auto comprador = TTelaListaClientes::EscolherComprador(pai);
        DataSet *v = dmZUV->tbPedidoAvulso;
        // A cancelled choice or a closed counter-sale set leaves the sale untouched.
        if (!comprador || !v->active())
            return;
        // Enters edit mode only when not editing already; the three fields are then set without a
        // post.
        if (!v->isEditing())
            v->edit();
        v->fieldByName(QStringLiteral("DESTINATARIO"))->setValue(comprador->nome);
        v->fieldByName(QStringLiteral("CPF_CNPJ"))->setValue(comprador->cpfCnpj);
        v->fieldByName(QStringLiteral("IDONLINE"))->setValue(QString::number(comprador->idCadastro));
    };
    TTelaVendaDireta::AbrirManual = [this](QWidget *) { Ajuda_ManualDoProgramaClick(); };
    TTelaVendaDireta::AbrirLocalizarPedido = [](QWidget *pai) {
        // The global ModoTela is changed before the lookup runs and is not restored afterwards.
        ModoTela = 3;
        TTelaLocalizarPedido::Executar(pai);
    };
    TTelaListaPagamentos::ReceberPagamento = [](QWidget *pai, int idCadastro, int idPedido, int idPagto) {
        // The order matters: opening the customer refreshes its details, then the order and
        // payment are located. Only a found payment is received; the order's locate result is not
        // checked.
        PainelClientes::AbrirCadastroCliente(idCadastro);
        dmZUV->tbPedido->locate(QStringLiteral("IDPEDIDO"), idPedido);
        if (dmZUV->tbPagto->locate(QStringLiteral("IDPAGTO"), idPagto))
            ComandosReceber::ReceberParcela(pai);
    };
    TTelaPedido::ReceberParcela = [](QWidget *pai, bool processando) { ComandosReceber::ReceberParcela(pai, processando); };
    TTelaPedido::EstornarParcela = [](QWidget *pai) { ComandosReceber::EstornarRecebimento(pai); };
}

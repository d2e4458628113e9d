/*
 * Registers the openers for the customer and order lists, the agenda, the order reports and the
 * charts. It also installs static callbacks on the list, order and customer windows, so that they
 * can open each other without knowing the main window. Some commands share one opener, and each
 * order list runs as a modal dialog in a given mode. Before a record or history window opens, the
 * customer is chosen by passing qryCadastro's current IDCADASTRO to
 * PainelClientes::AbrirCadastroCliente.
 */
#include "core/data/dmzuv.h"
#include "registers/cliente/painelclientes.h"
#include "app/telaprincipal.h"
#include "core/ui/telaprincipal_aberturas.h"
#include "orders/agenda/telaagenda.h"
#include "orders/listapedidos/telalistapedidos.h"
#include "orders/pedido/telapedido.h"
#include "ground/prompt.h"
#include "printing/graficos/grafico.h"
#include "printing/relatorios/relatoriolistaclientes.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "registers/cliente/telacadastro.h"
#include "registers/listaclientes/telalistaclientes.h"

namespace {
// The customer of the main window's search, made current with its orders;
// false (after saying so) when the search holds none.
bool clienteSelecionado(const QString &aviso)
{
    // Reads only the current row of qryCadastro. When the query is inactive or empty, the warning
    // is shown and the caller opens nothing.
    DataSet *cad = dmZUV->qryCadastro;
    if (!cad->active() || cad->isEmpty()) {
        Prompt::warning(aviso);
        return false;
    }
    PainelClientes::AbrirCadastroCliente(cad->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger());
    return true;
}
} // namespace

// The lists, the agenda, the order reports and the charts.
void TTelaPrincipal::RegistrarAberturasListas()
{
    // One opener serves both the toolbar action and the report menu item, so both show the same
    // list window.
    const auto listaClientes = [this] { AbrirJanelaLocal<TTelaListaClientes>(this); };
    RegistrarAbertura(QStringLiteral("acListaClientes"), listaClientes);
    RegistrarAbertura(QStringLiteral("Relatorios_Clientes_Listagem"), listaClientes);
    TTelaListaClientes::AbrirCadastro = [](QWidget *) {
        // The record window shows the list's current customer.
        DataSet *q = dmZUV->qryCadastro;
        // The list's current IDCADASTRO is loaded first, so the modal record window opens on that
        // customer.
        PainelClientes::AbrirCadastroCliente(q->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger());
        AbrirJanelaModal<TTelaCadastro>(TelaCadastro);
    };

    const auto listaPedidos = [this](TTelaListaPedidos::Modo modo) {
        // The dialog is built on the stack for each call, in the requested mode, and is destroyed
        // when exec returns.
        TTelaListaPedidos tela(this, modo);
        tela.exec();
    };
    RegistrarAbertura(QStringLiteral("acListaPedidos"), [listaPedidos] { listaPedidos(TTelaListaPedidos::Modo::Lista); });
    RegistrarAbertura(QStringLiteral("Financeiro_PedidosNaoRecebidos"),
                      [listaPedidos] { listaPedidos(TTelaListaPedidos::Modo::NaoRecebidos); });
    RegistrarAbertura(QStringLiteral("Cadastros_Clientes_Historico"), [listaPedidos] {
        // History mode needs a customer in the search. Without one, only the warning appears.
        if (clienteSelecionado(QStringLiteral("Selecione um cliente para visualizar a lista de pedidos!")))
            listaPedidos(TTelaListaPedidos::Modo::Historico);
    });
    // The order window asks the order list to pick an order to copy through this static function
    // pointer.
    TTelaPedido::EscolherPedidoParaCopiar = &TTelaListaPedidos::EscolherPedidoParaCopiar;
    TTelaPedido::AbrirHistorico = [](QWidget *pai) {
        TTelaListaPedidos tela(pai, TTelaListaPedidos::Modo::Historico);
        tela.exec();
    };
    TTelaPedido::AbrirHistoricoDaContagem = [](QWidget *pai) {
        TTelaListaPedidos tela(pai, TTelaListaPedidos::Modo::Historico);
        // This differs from AbrirHistorico only in calling PrepararHistoricoDoPedido before exec.
        tela.PrepararHistoricoDoPedido();
        tela.exec();
    };
    // Opened from an order: the record alone, its other commands off.
    TTelaPedido::AbrirCadastroCliente = [](QWidget *) { AbrirJanelaModal<TTelaCadastro>(TelaCadastro); };

    RegistrarAbertura(QStringLiteral("Atendimento_Agenda"), [this] { AbrirJanelaLocal<TTelaAgenda>(this); });

    RegistrarAbertura(QStringLiteral("Relatorios_Aniversariantes"), [this] { Relatorios_AniversariantesClick(this); });
    RegistrarAbertura(QStringLiteral("Relatorios_GraficosEstatisticas"), [this] { Relatorios_GraficosEstatisticasClick(this); });
    // Maps report commands to modes. Each entry is registered with a lambda that captures its mode
    // by value, so "Relatorios_Pedidos_AReceber", for example, calls Relatorios_PedidosClick with
    // RelPedidosAReceber.
    const QList<QPair<const char *, int>> modos{{"Relatorios_Pedidos_Todos", RelPedidosTodos},
                                                {"Relatorios_Pedidos_AReceber", RelPedidosAReceber},
                                                {"Relatorios_Pedidos_Orcamentos", RelPedidosOrcamentos},
                                                {"Relatorios_Pedidos_Avulsos", RelPedidosAvulsos},
                                                {"Relatorios_Pedidos_EmProcessamento", RelPedidosEmProcessamento}};
    for (const auto &[comando, modo] : modos)
        RegistrarAbertura(QLatin1String(comando), [this, modo] { Relatorios_PedidosClick(this, modo); });
    RegistrarAbertura(QStringLiteral("Relatorios_Pedidos_PorAtendenteVendedor"),
                      [this] { Relatorios_Pedidos_PorAtendenteVendedorClick(this); });
    // The bool selects counter sales (true) or normal orders (false) for the selected customer.
    RegistrarAbertura(QStringLiteral("Relatorios_Pedidos_ClienteSelecionado_Normais"),
                      [this] { Relatorios_Pedidos_ClienteSelecionadoClick(this, false); });
    RegistrarAbertura(QStringLiteral("Relatorios_Pedidos_ClienteSelecionado_Avulsos"),
                      [this] { Relatorios_Pedidos_ClienteSelecionadoClick(this, true); });
}

/*
 * Creates the main window's actions, menus and toolbar buttons. Three registries decide which
 * commands are usable: m_acoes holds every named action, m_aberturaDe names the opener an action
 * needs, and m_segue links menu items to the action they mirror. A command is enabled only when
 * its opener is registered in m_aberturas; until security is known, it must also be listed in
 * kSemSeguranca. RegistrarAbertura recomputes availability after each change. montarAcoes must run
 * before montarMenus, which uses its actions and sbAcesso, and both need the panels built by
 * montarTela.
 */
#include "registers/cliente/painelclientes.h"
#include "orders/pendencias/painelpendencias.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "core/security/formpolicy.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

namespace {

// Usable while the database cannot be read: what repairs the connection, and the exit.
const QStringList kSemSeguranca = {QStringLiteral("Arquivo_ReconfigurarRede"),
                                   QStringLiteral("Arquivo_ApagarConfiguracoesDeRede"),
                                   QStringLiteral("Arquivo_Sair")};

} // namespace

QAction *TTelaPrincipal::novaAcao(const QString &nome, const QString &legenda, const QKeySequence &atalho)
{
    // The action is parented to the window, which owns it, and is registered in m_acoes under its
    // object name for lookups by name.
    auto *a = new QAction(legenda, this);
    a->setObjectName(nome);
    a->setShortcut(atalho);
    m_acoes.insert(nome, a);
    return a;
}

QMenu *TTelaPrincipal::novoMenu(QMenu *pai, const QString &nome, const QString &legenda)
{
    // With no parent menu, the new menu goes on the menu bar. Its entry action is named with a
    // "_Item" suffix, e.g. "Cadastros_Clientes_Item", which keeps it apart from the menu's own
    // name.
    QMenu *m = pai ? pai->addMenu(legenda) : menuBar()->addMenu(legenda);
    m->setObjectName(nome);
    m->menuAction()->setObjectName(nome + QStringLiteral("_Item"));
    m_menus.insert(nome, m);
    return m;
}

QAction *TTelaPrincipal::itemMenu(QMenu *menu, const QString &nome, const QString &legenda,
                                  const QKeySequence &atalho, const std::function<void()> &executar,
                                  const QString &abertura)
{
    // The item is parented to its menu. It depends on an opener only when abertura is non-empty;
    // otherwise disponivel treats it as usable once security is known.
    auto *a = new QAction(legenda, menu);
    a->setObjectName(nome);
    a->setShortcut(atalho);
    menu->addAction(a);
    m_acoes.insert(nome, a);
    if (!abertura.isEmpty())
        m_aberturaDe.insert(a, abertura);
    // executar is copied into the connection, so a temporary function passed by the caller stays
    // valid.
    connect(a, &QAction::triggered, this, [executar] { executar(); });
    return a;
}

QAction *TTelaPrincipal::itemAcao(QMenu *menu, const QString &nome, const QString &legenda,
                                  const QKeySequence &atalho, QAction *acao)
{
    // The item runs the action, so the action's checks apply, and is usable
    // exactly when the action is.
    QAction *a = itemMenu(menu, nome, legenda, atalho, [acao] { acao->trigger(); });
    // m_segue links the item to its action, so disponivel and AtualizarDisponibilidade judge the
    // item by the action; the connection keeps the two in step between those passes.
    m_segue.insert(a, acao);
    connect(acao, &QAction::enabledChanged, a, &QAction::setEnabled);
    return a;
}

bool TTelaPrincipal::AtalhoDeComando(const QKeyEvent &tecla) const
{
    // The keypad modifier is dropped so a keypad key matches the same shortcut as the main key;
    // for example, Ctrl with keypad 5 compares as Ctrl+5.
    const QKeySequence sequencia(QKeyCombination(tecla.modifiers() & ~Qt::KeypadModifier, Qt::Key(tecla.key())));
    // Only actions in m_acoes are searched, and only enabled, visible ones count, so the key of a
    // disabled command is not reported.
    for (const QAction *a : std::as_const(m_acoes))
        if (a->isEnabled() && a->isVisible() && a->shortcuts().contains(sequencia))
            return true;
    return false;
}

void TTelaPrincipal::montarAcoes()
{
    // ActionList1: the shell's own actions.
    const auto propria = [this](const char *nome, const char *legenda, const QKeySequence &atalho,
                                void (TTelaPrincipal::*executar)()) {
        // Each own action is mapped to its own name as opener. It stays disabled until something
        // registers an opener under that name, even though triggering it calls the member function
        // directly.
        QAction *a = novaAcao(QLatin1String(nome), QString::fromUtf8(legenda), atalho);
        m_aberturaDe.insert(a, a->objectName());
        connect(a, &QAction::triggered, this, executar);
        return a;
    };
    acCadastroCliente = propria("acCadastroCliente", "Cadastros", {}, &TTelaPrincipal::acCadastroClienteExecute);
    acNovoCliente = propria("acNovoCliente", "Novo Cliente", QKeySequence(QStringLiteral("Ctrl+N")),
                            &TTelaPrincipal::acNovoClienteExecute);
    acGrafica = propria("acGrafica", "Gráfica", {}, &TTelaPrincipal::acGraficaExecute);
    acIncluirPedido = propria("acIncluirPedido", "Incluir Pedido", QKeySequence(Qt::Key_F3),
                              &TTelaPrincipal::acIncluirPedidoExecute);
    acLocalizarPedido = propria("acLocalizarPedido", "Localizar Pedido", QKeySequence(QStringLiteral("Ctrl+F")),
                                &TTelaPrincipal::acLocalizarPedidoExecute);
    acLocalizarPedidoAvulso = propria("acLocalizarPedidoAvulso", "Localizar Pedido Avulso", {},
                                      &TTelaPrincipal::acLocalizarPedidoAvulsoExecute);

    // Actions whose whole effect is their window (or, for those specified with
    // other windows, whatever their opener does).
    const auto janela = [this](const char *nome, const char *legenda) {
        // Triggering runs Abrir with the action's name. The action is usable only once an opener
        // with that name is registered, and Abrir does nothing for an unregistered name.
        QAction *a = novaAcao(QLatin1String(nome), QString::fromUtf8(legenda));
        const QString comando = a->objectName();
        m_aberturaDe.insert(a, comando);
        connect(a, &QAction::triggered, this, [this, comando] { Abrir(comando); });
        return a;
    };
    acCopiadora = janela("acCopiadora", "Copiadora");
    acEstoque = janela("acEstoque", "Estoque");
    acCaixa = janela("acCaixa", "Caixa");
    acListaClientes = janela("acListaClientes", "Clientes");
    acListaPedidos = janela("acListaPedidos", "Pedidos");
    acListaPagamentos = janela("acListaPagamentos", "Pagamentos");
    acBackup = janela("acBackup", "Backup");

    acNovoPedido = janela("acNovoPedido", "Novo Pedido");
    acTotalizarPedido = janela("acTotalizarPedido", "Totalizar Pedido");
    acTotalizarItens = janela("acTotalizarItens", "Totalizar Itens");
    acAlterarItem = janela("acAlterarItem", "Alterar");
    acReceberParcela = janela("acReceberParcela", "Receber");
    acReceberPedidoPorNumero = janela("acReceberPedidoPorNumero", "Receber Pedido por Número");
    acReceberPedidoAvulso = janela("acReceberPedidoAvulso", "Receber Pedido Avulso");
    acLancarPedido = janela("acLancarPedido", "Lançar Parcela");
    acEstornarRecebimento = janela("acEstornarRecebimento", "Estornar Recebimento");
    acEstornarPedidoAvulso = janela("acEstornarPedidoAvulso", "Estornar Pedido Avulso");
    acQrCode = janela("acQrCode", "QRCode");
    acImprimirCupomPedido = janela("acImprimirCupomPedido", "Imprimir Cupom Pedido");
    acImprimirCupomAvulso = janela("acImprimirCupomAvulso", "Imprimir Cupom Avulso");
    acImprimirCupomTicket = janela("acImprimirCupomTicket", "Imprimir Cupom Ticket");
    acImprimirCupomEntrega = janela("acImprimirCupomEntrega", "Imprimir Cupom Entrega");
    acImprimirCupomModelo2Pedido = janela("acImprimirCupomModelo2Pedido", "Imprimir Cupom Modelo 2 Pedido");
    acImprimirCupomModelo2Avulso = janela("acImprimirCupomModelo2Avulso", "Imprimir Cupom Modelo 2 Avulso");
    acImprimirCupomModelo2Entrega = janela("acImprimirCupomModelo2Entrega", "Imprimir Cupom Modelo 2 Entrega");
    acImprimirRecibo2Vias = janela("acImprimirRecibo2Vias", "Imprimir Recibo 2 Vias");
    acImprimirRecibo2ViasAvulso = janela("acImprimirRecibo2ViasAvulso", "Imprimir Recibo 2 Vias Avulso");
    acImprimirOrcamento1Via = janela("acImprimirOrcamento1Via", "Imprimir Orçamento 1 Via");
    acImprimirOS = janela("acImprimirOS", "Imprimir OS");
    acImprimirProtocolo = janela("acImprimirProtocolo", "Imprimir Protocolo");
    acImprimirProtocoloComCanhoto = janela("acImprimirProtocoloComCanhoto", "Imprimir Protocolo com Canhoto");
    acImprimirDemonstrativo = janela("acImprimirDemonstrativo", "Imprimir Demonstrativo");
    acImprimirFichaCliente = janela("acImprimirFichaCliente", "Imprimir Ficha do Cliente");
    acImprimirContrato = janela("acImprimirContrato", "Imprimir Contrato");

    // Ctrl+F has no menu item: the action itself must be on the window. The
    // other shortcuts of actions are carried by their menu items (one key, one
    // owner, or Qt treats it as ambiguous).
    addAction(acLocalizarPedido);

    // The icons come from the current style's standard set, so their look depends on that style.
    const QStyle *st = style();
    acCadastroCliente->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    acListaClientes->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));
    acGrafica->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    acCopiadora->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    acListaPedidos->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    acListaPagamentos->setIcon(st->standardIcon(QStyle::SP_DialogApplyButton));
    acCaixa->setIcon(st->standardIcon(QStyle::SP_DriveHDIcon));
    acBackup->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));

    // The toolbar: nine equal columns.
    auto *grade = new QGridLayout(GridPanel1);
    grade->setContentsMargins(2, 2, 2, 2);
    grade->setSpacing(2);
    sbCadastros = botaoBarra(QStringLiteral("sbCadastros"), QStringLiteral("Cadastros"), acCadastroCliente);
    sbClientes = botaoBarra(QStringLiteral("sbClientes"), QStringLiteral("Clientes"), acListaClientes);
    sbGrafica = botaoBarra(QStringLiteral("sbGrafica"), QStringLiteral("Gráfica"), acGrafica);
    sbCopiadora = botaoBarra(QStringLiteral("sbCopiadora"), QStringLiteral("Copiadora"), acCopiadora);
    sbPedidos = botaoBarra(QStringLiteral("sbPedidos"), QStringLiteral("Pedidos"), acListaPedidos);
    sbPagamentos = botaoBarra(QStringLiteral("sbPagamentos"), QStringLiteral("Pagamentos"), acListaPagamentos);
    sbPagamentos->setToolTip(QStringLiteral("Listagem de Pagamentos"));
    sbCaixa = botaoBarra(QStringLiteral("sbCaixa"), QStringLiteral("Caixa"), acCaixa);
    // sbAcesso has no action. It is wired straight to Acesso_AlterarUsuarioClick, and its enabled
    // state is driven from the "Acesso_AlterarUsuario" item in montarMenus and
    // AtualizarDisponibilidade.
    sbAcesso = botaoBarra(QStringLiteral("sbAcesso"), QStringLiteral("Acesso"), nullptr);
    sbAcesso->setToolTip(QStringLiteral("Login/logoff"));
    sbAcesso->setIcon(st->standardIcon(QStyle::SP_DialogYesButton));
    connect(sbAcesso, &QToolButton::clicked, this, &TTelaPrincipal::Acesso_AlterarUsuarioClick);
    sbBackup = botaoBarra(QStringLiteral("sbBackup"), QStringLiteral("Backup"), acBackup);
    // Each button goes in row 0 at the next column with stretch 1, which gives the nine columns
    // equal widths.
    int coluna = 0;
    for (QToolButton *b : {sbCadastros, sbClientes, sbGrafica, sbCopiadora, sbPedidos, sbPagamentos, sbCaixa,
                           sbAcesso, sbBackup}) {
        grade->addWidget(b, 0, coluna);
        grade->setColumnStretch(coluna++, 1);
    }

}

void TTelaPrincipal::montarMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    // abrir returns a closure that captures the command by value, so each item opens its own
    // command.
    const auto abrir = [this](const QString &comando) { return [this, comando] { Abrir(comando); }; };
    // An item whose whole effect is its window.
    const auto janela = [&](QMenu *m, const char *nome, const char *legenda, const QKeySequence &atalho = {}) {
        const QString n = QLatin1String(nome);
        return itemMenu(m, n, QString::fromUtf8(legenda), atalho, abrir(n), n);
    };
    // comando items call a member directly. With precisaAbertura set they also need an opener of
    // their own name; without it they are usable whenever security is known.
    const auto comando = [&](QMenu *m, const char *nome, const char *legenda, const QKeySequence &atalho,
                             void (TTelaPrincipal::*executar)(), bool precisaAbertura = false) {
        const QString n = QLatin1String(nome);
        return itemMenu(m, n, QString::fromUtf8(legenda), atalho, [this, executar] { (this->*executar)(); },
                        precisaAbertura ? n : QString());
    };
    const auto acaoDe = [&](QMenu *m, const char *nome, const char *legenda, const QKeySequence &atalho, QAction *a) {
        return itemAcao(m, QLatin1String(nome), QString::fromUtf8(legenda), atalho, a);
    };
    const auto atalho = [](const char *texto) { return QKeySequence(QLatin1String(texto)); };

    QMenu *arquivo = novoMenu(nullptr, QStringLiteral("Arquivo"), QStringLiteral("Arquivo"));
    comando(arquivo, "Arquivo_AtualizarBaseDeDados", "Atualizar base de dados", atalho("Ctrl+A"),
            &TTelaPrincipal::Arquivo_AtualizarBaseDeDadosClick);
    arquivo->addSeparator();
    // Although these items are listed in kSemSeguranca, precisaAbertura means they still need an
    // opener registered under their name before disponivel enables them.
    comando(arquivo, "Arquivo_ReconfigurarRede", "Reconfigurar rede", {}, &TTelaPrincipal::Arquivo_ReconfigurarRedeClick, true);
    comando(arquivo, "Arquivo_ApagarConfiguracoesDeRede", "Apagar configurações de rede", {},
            &TTelaPrincipal::Arquivo_ApagarConfiguracoesDeRedeClick, true);
    arquivo->addSeparator();
    // Arquivo_Sair has no opener and is in kSemSeguranca, so disponivel enables it even before
    // security is known.
    itemMenu(arquivo, QStringLiteral("Arquivo_Sair"), QStringLiteral("&Sair"), {}, [this] { close(); });

    QMenu *cadastros = novoMenu(nullptr, QStringLiteral("Cadastros"), QStringLiteral("Cadastros"));
    janela(cadastros, "Cadastros_Bancos", "Bancos");
    janela(cadastros, "Cadastros_Categorias", "Categorias");
    QMenu *clientes = novoMenu(cadastros, QStringLiteral("Cadastros_Clientes"), QStringLiteral("Clientes"));
    // The F2 shortcut belongs to this mirror item; triggering it triggers acCadastroCliente, so
    // that action's own handling applies.
    acaoDe(clientes, "Cadastros_Clientes_Cadastro", "Cadastro", QKeySequence(Qt::Key_F2), acCadastroCliente);
    acaoDe(clientes, "Cadastros_Clientes_Listagem", "Listagem", {}, acListaClientes);
    comando(clientes, "Cadastros_Clientes_Todos", "Todos", atalho("Ctrl+T"), &TTelaPrincipal::Cadastros_Clientes_TodosClick);
    janela(clientes, "Cadastros_Clientes_Historico", "Histórico", atalho("Ctrl+H"));
    QMenu *colaboradores = novoMenu(cadastros, QStringLiteral("Cadastros_Colaboradores"), QStringLiteral("Colaboradores"));
    janela(colaboradores, "Cadastros_Colaboradores_Cadastro", "Cadastro");
    comando(colaboradores, "Cadastros_Colaboradores_FolhaDePagamento", "Folha de pagamento", {},
            &TTelaPrincipal::Cadastros_Colaboradores_FolhaDePagamentoClick, true);
    janela(cadastros, "Cadastros_Contratos", "Contratos");
    janela(cadastros, "Cadastros_Empresa", "Empresa");
    acaoDe(cadastros, "Cadastros_Estoque", "Estoque", {}, acEstoque);
    janela(cadastros, "Cadastros_Fornecedores", "Fornecedores");

    QMenu *atendimento = novoMenu(nullptr, QStringLiteral("Atendimento"), QStringLiteral("Atendimento"));
    acaoDe(atendimento, "Atendimento_NovoCliente", "Novo Cliente", atalho("Ctrl+N"), acNovoCliente);
    acaoDe(atendimento, "Atendimento_IncluirPedido", "Incluir Pedido", QKeySequence(Qt::Key_F3), acIncluirPedido);
    atendimento->addSeparator();
    // acLocalizarPedido keeps Ctrl+F as its own shortcut on the window, and this item adds F7, so
    // both keys reach the same action.
    acaoDe(atendimento, "Atendimento_LocalizarPedido", "Localizar Pedido", QKeySequence(Qt::Key_F7), acLocalizarPedido);
    acaoDe(atendimento, "Atendimento_LocalizarPedidoAvulso", "Localizar Pedido Avulso", QKeySequence(Qt::Key_F6),
           acLocalizarPedidoAvulso);
    atendimento->addSeparator();
    // Mirror items may use other captions than their actions: F4 runs acGrafica and F5 runs
    // acCopiadora.
    acaoDe(atendimento, "Atendimento_Pedidos_Orcamentos", "Pedidos / Orçamentos", QKeySequence(Qt::Key_F4), acGrafica);
    acaoDe(atendimento, "Atendimento_PedidoAvulso", "Pedido Avulso", QKeySequence(Qt::Key_F5), acCopiadora);
    atendimento->addSeparator();
    janela(atendimento, "Atendimento_Agenda", "Agenda de Pedidos");
    comando(atendimento, "Atendimento_AtualizarAgenda", "Atualizar Agenda", QKeySequence(Qt::Key_F9),
            &TTelaPrincipal::Atendimento_AtualizarAgendaClick);
    acaoDe(atendimento, "Atendimento_ListaDePedidos", "Lista de Pedidos", {}, acListaPedidos);

    QMenu *financeiro = novoMenu(nullptr, QStringLiteral("Financeiro"), QStringLiteral("Financeiro"));
    acaoDe(financeiro, "Financeiro_Caixa", "Controle de Caixa", {}, acCaixa);
    janela(financeiro, "Financeiro_ListagemDeCaixa", "Listagem de Caixa");
    acaoDe(financeiro, "Financeiro_ListagemdePagamentos", "Listagem de Pagamentos", {}, acListaPagamentos);
    financeiro->addSeparator();
    janela(financeiro, "Financeiro_ReceberPedidoPorNumero", "Receber Pedido por Número", QKeySequence(Qt::Key_F8));
    janela(financeiro, "Financeiro_PedidosNaoRecebidos", "Pedidos Não Recebidos");

    QMenu *impressos = novoMenu(nullptr, QStringLiteral("Impressos"), QStringLiteral("Impressos"));
    QMenu *etiquetas = novoMenu(impressos, QStringLiteral("Impressos_Etiquetas"), QStringLiteral("Etiquetas"));
    acaoDe(etiquetas, "Impressos_Etiquetas_Listagem", "Listagem", {}, acListaClientes);
    janela(etiquetas, "Impressos_Etiquetas_Configuracoes", "Configurações");
    janela(impressos, "Impressos_FichaCadastralDoCliente", "Ficha cadastral do cliente");
    janela(impressos, "Impressos_ReciboSimplificado", "Recibo simplificado");

    QMenu *relatorios = novoMenu(nullptr, QStringLiteral("Relatorios"), QStringLiteral("Relatórios"));
    QMenu *relClientes = novoMenu(relatorios, QStringLiteral("Relatorios_Clientes"), QStringLiteral("Clientes"));
    janela(relClientes, "Relatorios_Clientes_Demonstrativo", "Demonstrativo");
    janela(relClientes, "Relatorios_Clientes_Listagem", "Listagem");
    janela(relatorios, "Relatorios_Aniversariantes", "Aniversariantes");
    QMenu *relPedidos = novoMenu(relatorios, QStringLiteral("Relatorios_Pedidos"), QStringLiteral("Pedidos"));
    janela(relPedidos, "Relatorios_Pedidos_Todos", "Todos");
    QMenu *relSelecionado = novoMenu(relPedidos, QStringLiteral("Relatorios_Pedidos_ClienteSelecionado"),
                                     QStringLiteral("Cliente selecionado"));
    janela(relSelecionado, "Relatorios_Pedidos_ClienteSelecionado_Normais", "Normais");
    janela(relSelecionado, "Relatorios_Pedidos_ClienteSelecionado_Avulsos", "Avulsos");
    janela(relPedidos, "Relatorios_Pedidos_Orcamentos", "Orçamentos");
    janela(relPedidos, "Relatorios_Pedidos_Avulsos", "Avulsos");
    janela(relPedidos, "Relatorios_Pedidos_AReceber", "A Receber");
    janela(relPedidos, "Relatorios_Pedidos_EmProcessamento", "Em Processamento");
    janela(relPedidos, "Relatorios_Pedidos_PorAtendenteVendedor", "Por Atendente / Vendedor");
    janela(relatorios, "Relatorios_Vendas", "Vendas");
    janela(relatorios, "Relatorio_ItensVendidos", "Itens Vendidos");
    janela(relatorios, "Relatorios_GraficosEstatisticas", "Gráficos");
    relatorios->addSeparator();
    comando(relatorios, "Relatorios_Auditoria", "Auditoria", {}, &TTelaPrincipal::Relatorios_AuditoriaClick, true);

    QMenu *utilitarios = novoMenu(nullptr, QStringLiteral("Utilitarios"), QStringLiteral("Utilitários"));
    janela(utilitarios, "Utilitarios_Configuracoes", "Configurações", atalho("Ctrl+G"));
    utilitarios->addSeparator();
    acaoDe(utilitarios, "Utilitarios_BackupRestauracao", "Backup / Restauração", atalho("Ctrl+B"), acBackup);
    itemMenu(utilitarios, QStringLiteral("Utilitarios_BackupRapido"), QStringLiteral("Backup rápido"),
             atalho("Ctrl+Alt+B"), [this] { Utilitarios_BackupRapidoClick(); });
    utilitarios->addSeparator();
    comando(utilitarios, "Utilitarios_Calculadora", "Calculadora", {}, &TTelaPrincipal::Utilitarios_CalculadoraClick);
    QMenu *estilos = novoMenu(utilitarios, QStringLiteral("Utilitarios_Estilos"), QStringLiteral("Estilos"));
    // Each entry maps a style item to the option number given to EscolherEstilo; "Padrão" is
    // listed last but passes 0.
    const struct { const char *nome, *legenda; int opcao; } listaEstilos[] = {
        {"Utilitarios_Estilos_Ametista", "Ametista", 1},
        {"Utilitarios_Estilos_Ciano", "Ciano", 2},
        {"Utilitarios_Estilos_Safira", "Safira", 3},
        {"Utilitarios_Estilos_Padrao", "Padrão", 0},
    };
    for (const auto &e : listaEstilos) {
        // Copying the option into a local lets the lambda capture a plain int by value; choosing
        // "Safira", for example, calls EscolherEstilo(3).
        const int opcao = e.opcao;
        itemMenu(estilos, QLatin1String(e.nome), QString::fromUtf8(e.legenda), {}, [this, opcao] { EscolherEstilo(opcao); });
    }
    utilitarios->addSeparator();
    janela(utilitarios, "Utilitarios_TabelasAuxiliares", "Tabelas auxiliares");
    comando(utilitarios, "Utilitarios_ManutencaoDeBancoDeDados", "Manutenção de banco de dados", {},
            &TTelaPrincipal::Utilitarios_ManutencaoDeBancoDeDadosClick, true);

    QMenu *acesso = novoMenu(nullptr, QStringLiteral("Acesso"), QStringLiteral("Acesso"));
    comando(acesso, "Acesso_AlterarUsuario", "Alterar usuário", atalho("Ctrl+U"), &TTelaPrincipal::Acesso_AlterarUsuarioClick);
    comando(acesso, "Acesso_AlterarSenha", "Alterar senha", {}, &TTelaPrincipal::Acesso_AlterarSenhaClick, true);
    QMenu *acessoConfig = novoMenu(acesso, QStringLiteral("Acesso_Configuracoes"), QStringLiteral("Configurações"));
    comando(acessoConfig, "Acesso_Configuracoes_Permissoes", "Permissões", {},
            &TTelaPrincipal::Acesso_Configuracoes_PermissoesClick, true);
    comando(acessoConfig, "Acesso_Configuracoes_ControleDeUsuarioseSenhas", "Controle de Usuários e Senhas", {},
            &TTelaPrincipal::Acesso_Configuracoes_ControleDeUsuarioseSenhasClick, true);
    comando(acessoConfig, "Acesso_Configuracoes_UsarSenhasLogsNoPrograma", "Usar Senhas/Logs no programa", {},
            &TTelaPrincipal::Acesso_Configuracoes_UsarSenhasLogsNoProgramaClick, true);
    janela(acesso, "Acesso_TermoDeResponsabilidade", "Termo de responsabilidade");
    comando(acesso, "Acesso_AcessoAoBancoDeDados", "Acesso ao  banco de dados", {},
            &TTelaPrincipal::Acesso_AcessoAoBancoDeDadosClick);

    QMenu *ajuda = novoMenu(nullptr, QStringLiteral("Ajuda"), QStringLiteral("Ajuda"));
    comando(ajuda, "Ajuda_ManualDoPrograma", "Manual do programa (PDF)", {}, &TTelaPrincipal::Ajuda_ManualDoProgramaClick);
    janela(ajuda, "Ajuda_SobreOPrograma", "Sobre o programa...");
    comando(ajuda, "Ajuda_ContratoDeLicencaDeUso", "Contrato de Licença de Uso", {},
            &TTelaPrincipal::Ajuda_ContratoDeLicencaDeUsoClick);

    // The access button follows "Alterar usuário".
    QAction *alterarUsuario = acao(QStringLiteral("Acesso_AlterarUsuario"));
    // Between availability passes, the access button follows each enabled change of the "Alterar
    // usuário" item.
    connect(alterarUsuario, &QAction::enabledChanged, sbAcesso, &QWidget::setEnabled);

    // The panels' buttons run the commands (so their checks apply) and are
    // handed them only while the command is usable.
    using Setter = std::function<void(std::function<void()>)>;
    // ligar hands the panel a callback that triggers the action while the action is enabled, and
    // an empty function while it is not. It runs once now for the initial state and again on each
    // enabledChanged.
    const auto ligar = [this](QAction *a, const Setter &entregar) {
        const auto atualizar = [a, entregar] {
            // Triggering the action, rather than calling its member, keeps the action's own
            // connections in play. An empty std::function is what the panel receives when the
            // command is unusable.
            entregar(a->isEnabled() ? std::function<void()>([a] { a->trigger(); }) : std::function<void()>());
        };
        connect(a, &QAction::enabledChanged, this, atualizar);
        atualizar();
    };
    ligar(acNovoCliente, [this](std::function<void()> f) { painelClientes->setAcaoNovoCliente(std::move(f)); });
    ligar(acIncluirPedido, [this](std::function<void()> f) { painelClientes->setAcaoIncluirPedido(std::move(f)); });
    ligar(acGrafica, [this](std::function<void()> f) { painelClientes->setAcaoGrafica(std::move(f)); });
    ligar(acCadastroCliente, [this](std::function<void()> f) { painelClientes->setAcaoCadastroCliente(std::move(f)); });
    ligar(acLocalizarPedido, [this](std::function<void()> f) { painelPendencias->setAcaoBuscar(std::move(f)); });
    // The calendar button is tied to the "Atendimento_Agenda" menu item looked up by name, so that
    // item must be created above.
    ligar(acao(QStringLiteral("Atendimento_Agenda")),
          [this](std::function<void()> f) { painelPendencias->setAcaoCalendario(std::move(f)); });
}

QStringList TTelaPrincipal::ComandosComJanela() const
{
    // The values of m_aberturaDe are the opener command names. "TTelaFirebird" is added although
    // no action maps to it, and the list is de-duplicated and sorted.
    QStringList nomes = m_aberturaDe.values();
    nomes.append(QStringLiteral("TTelaFirebird"));
    nomes.removeDuplicates();
    nomes.sort();
    return nomes;
}

bool TTelaPrincipal::disponivel(const QString &nome) const
{
    // An unknown name is never available. A mirror item is judged by its action, so
    // "Cadastros_Clientes_Listagem" resolves to acListaClientes and becomes usable once
    // "acListaClientes" has an opener. Before security is known, only names in kSemSeguranca pass;
    // after that, an action with an opener name needs that opener registered.
    QAction *a = acao(nome);
    if (!a)
        return false;
    if (QAction *segue = m_segue.value(a))
        a = segue;
    if (!m_segurancaConhecida && !kSemSeguranca.contains(a->objectName()))
        return false;
    const QString abertura = m_aberturaDe.value(a);
    return abertura.isEmpty() || m_aberturas.contains(abertura);
}

void TTelaPrincipal::AtualizarDisponibilidade()
{
    // The first pass sets the non-mirror actions. The second copies each action's state to its
    // mirror items, so the mirrors see the values just computed.
    for (QAction *a : std::as_const(m_acoes))
        if (!m_segue.contains(a))
            a->setEnabled(disponivel(a->objectName()));
    for (auto it = m_segue.cbegin(); it != m_segue.cend(); ++it)
        it.key()->setEnabled(it.value()->isEnabled());
    // This needs montarMenus to have created "Acesso_AlterarUsuario", because the lookup result is
    // used without a null check.
    sbAcesso->setEnabled(acao(QStringLiteral("Acesso_AlterarUsuario"))->isEnabled());
    // The side panels follow only whether security is known, not any action's state.
    painelCadastros->setEnabled(m_segurancaConhecida);
    PanelPendencias->setEnabled(m_segurancaConhecida);
    // Form policies are applied after each availability pass. AplicarPoliticas does nothing while
    // segFormPolicy1 is null.
    AplicarPoliticas();
}

void TTelaPrincipal::AplicarPoliticas()
{
    if (segFormPolicy1)
        segFormPolicy1->Apply();
}

void TTelaPrincipal::RestringirIndisponiveis()
{
    // This pass only ever disables: an enabled action that disponivel rejects is turned off, and
    // none is turned on.
    for (QAction *a : std::as_const(m_acoes))
        if (a->isEnabled() && !disponivel(a->objectName()))
            a->setEnabled(false);
}

QList<QObject *> TTelaPrincipal::IgnoradosPelasPermissoes() const
{
    QList<QObject *> lista;
    // Each named object is added only if findChild finds it among the window's children; names
    // with no match are skipped.
    for (const char *nome : {"Bevel1", "LogotipoEmpresa", "campoPesquisa", "acTotalizarItens", "acNovoPedido",
                             "Arquivo_Sair"})
        if (QObject *o = findChild<QObject *>(QLatin1String(nome)))
            lista << o;
    // A sub-menu is offered under its own name, not through its entry in the parent menu.
    for (QMenu *m : std::as_const(m_menus))
        lista << m->menuAction();
    return lista;
}

void TTelaPrincipal::RegistrarAbertura(const QString &comando, Abertura abrir)
{
    // An empty opener unregisters the command. Every call reruns the full availability pass, so
    // registering many openers runs that pass once per call.
    if (abrir)
        m_aberturas.insert(comando, std::move(abrir));
    else
        m_aberturas.remove(comando);
    AtualizarDisponibilidade();
}

void TTelaPrincipal::Abrir(const QString &comando)
{
    // For an unknown command, m_aberturas.value gives a default Abertura, which tests false, so
    // nothing runs.
    const Abertura abrir = m_aberturas.value(comando);
    if (abrir)
        abrir();
}

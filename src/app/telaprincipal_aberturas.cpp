/*
 * Fills the table of window openers that the main window's commands run through Abrir: each
 * RegistrarAbertura call ties a command name, as listed by ComandosComJanela, to a function that
 * opens its window, and a command left out here stays disabled. The commands' own checks and
 * modes, in their handlers, run before these functions are reached, so the openers only build and
 * show windows. Between the registrations it also sets hooks that other windows call back into:
 * the order window's product list, the pending-orders panel's order opener, the customer window's
 * order list and the cash window's printouts. The receiving and list commands are registered by
 * the two helpers called near the end.
 */
#include "core/data/dmzuv.h"
#include "core/security/changepassworddialog.h"
#include "core/security/formpolicydialog.h"
#include "core/security/securitydialog.h"
#include "core/security/telaconfigsenhas.h"
#include "core/settings/telaconfig.h"
#include "orders/pendencias/painelpendencias.h"
#include "admin/backup/telabackup.h"
#include "admin/firebird/telafirebird.h"
#include "admin/auditoria/telalistaauditoria.h"
#include "admin/manutencao/telamanutencao.h"
#include "app/telaprincipal.h"
#include "core/ui/telaprincipal_aberturas.h"
#include "admin/rede/telarede.h"
#include "admin/sobre/telasobre.h"
#include "orders/caixa/telacaixa.h"
#include "orders/listapagamentos/telalistapagamentos.h"
#include "orders/localizarpedido/telalocalizarpedido.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/pedido/telapedido.h"
#include "orders/produtos/telalistaprodutos.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "printing/relatorios/relatoriocaixa.h"
#include "printing/relatorios/relatoriocliente.h"
#include "printing/relatorios/relatoriovendas.h"
#include "registers/banco/telabanco.h"
#include "registers/categoria/telacategoria.h"
#include "registers/cliente/telacadastro.h"
#include "registers/contrato/telacontrato.h"
#include "registers/empresa/telaempresa.h"
#include "registers/estoque/telaestoque.h"
#include "registers/folhapagamento/telafolhapagamento.h"
#include "registers/fornecedor/telafornecedor.h"
#include "registers/funcionario/telafuncionario.h"

// The windows the main window opens, one line each: the command (action or menu
// item name, see ComandosComJanela) and its opener. A command without a line
// here stays disabled. The command's own checks and modes run before the opener.
void TTelaPrincipal::RegistrarAberturas()
{
    // Opens without a parent. The administrator check for this report is made in
    // Relatorios_AuditoriaClick, not in the opener.
    RegistrarAbertura(QStringLiteral("Relatorios_Auditoria"), [] { AbrirJanelaLocal<TTelaListaAuditoria>(); });
    // Arquivo_ReconfigurarRedeClick compares the connection counter before and after this call,
    // and runs the login again only when it changed.
    RegistrarAbertura(QStringLiteral("Arquivo_ReconfigurarRede"), [this] { ReconfigurarRede(this); });
    RegistrarAbertura(QStringLiteral("Arquivo_ApagarConfiguracoesDeRede"), [] { ApagarConfiguracoesRede(); });
    // This name is not a menu item or action: it is the command behind Ctrl+Shift+8 and
    // AbrirFirebird.
    RegistrarAbertura(QStringLiteral("TTelaFirebird"), [this] { TTelaFirebird::Executar(this); });
    // These three commands share one settings window; each opens it on a different item.
    RegistrarAbertura(QStringLiteral("Utilitarios_Configuracoes"), [this] { TTelaConfig::Executar(TTelaConfig::Item::Geral, this); });
    RegistrarAbertura(QStringLiteral("Utilitarios_TabelasAuxiliares"), [this] { TTelaConfig::Executar(TTelaConfig::Item::Auxiliares, this); });
    RegistrarAbertura(QStringLiteral("Impressos_Etiquetas_Configuracoes"), [this] { TTelaConfig::Executar(TTelaConfig::Item::Etiquetas, this); });
    // The backup window lives on the lambda's stack: exec() blocks until it closes, and it is
    // destroyed when the lambda returns.
    RegistrarAbertura(QStringLiteral("acBackup"), [this] {
        TTelaBackup janela(this);
        janela.exec();
    });
    RegistrarAbertura(QStringLiteral("Utilitarios_ManutencaoDeBancoDeDados"), [this] { TTelaManutencao::Executar(this); });
    RegistrarAbertura(QStringLiteral("Ajuda_SobreOPrograma"), [this] { TTelaSobre::Executar(this); });
    // The security manager is dereferenced when the command runs, not at registration, so it must
    // exist by then.
    RegistrarAbertura(QStringLiteral("Acesso_AlterarSenha"), [this] { TSegChangePasswordDlg::Executar(*segSecurityManager1, this); });
    RegistrarAbertura(QStringLiteral("Acesso_Configuracoes_ControleDeUsuarioseSenhas"),
                      [this] { TSegSecurityDlg::Executar(*segSecurityManager1, this); });
    RegistrarAbertura(QStringLiteral("Acesso_Configuracoes_UsarSenhasLogsNoPrograma"), [this] { TTelaConfigSenhas::Executar(this); });
    // segFormPolicy1 starts as nullptr and is dereferenced only when the command runs, so it must
    // be set before this command is used. The objects from IgnoradosPelasPermissoes are handed to
    // the designer so it never offers them.
    RegistrarAbertura(QStringLiteral("Acesso_Configuracoes_Permissoes"),
                      [this] { TSegFormPolicyDlg::Executar(*segFormPolicy1, IgnoradosPelasPermissoes(), this); });
    // Both customer commands open the same window. On the way here the only difference is
    // OrigemChamada, which acCadastroClienteExecute sets to 0 and acNovoClienteExecute to 1.
    RegistrarAbertura(QStringLiteral("acCadastroCliente"), [] { AbrirJanelaModal<TTelaCadastro>(TelaCadastro); });
    RegistrarAbertura(QStringLiteral("acNovoCliente"), [] { AbrirJanelaModal<TTelaCadastro>(TelaCadastro); });
    RegistrarAbertura(QStringLiteral("Cadastros_Empresa"), [] { AbrirJanelaModal(TelaEmpresa); });
    RegistrarAbertura(QStringLiteral("Cadastros_Bancos"), [] { AbrirJanelaModal(TelaBanco); });
    RegistrarAbertura(QStringLiteral("Cadastros_Categorias"), [] { TTelaCategoria::Executar(); });
    // The supplier and employee windows get this window as parent; the stock window and the audit
    // list above get none.
    RegistrarAbertura(QStringLiteral("Cadastros_Fornecedores"), [this] { AbrirJanelaLocal<TTelaFornecedor>(this); });
    RegistrarAbertura(QStringLiteral("Cadastros_Contratos"), [] { AbrirJanelaModal(TelaContrato); });
    RegistrarAbertura(QStringLiteral("acEstoque"), [] { AbrirJanelaLocal<TTelaEstoque>(); });
    RegistrarAbertura(QStringLiteral("Cadastros_Colaboradores_Cadastro"), [this] { AbrirJanelaLocal<TTelaFuncionario>(this); });
    RegistrarAbertura(QStringLiteral("Cadastros_Colaboradores_FolhaDePagamento"), [] { AbrirJanelaModal(TelaFolhaPagamento); });
    // acGraficaExecute has already loaded the selected customer through AbrirCadastroCliente
    // before this opener runs; acIncluirPedido goes through AbrirNovoPedido instead.
    RegistrarAbertura(QStringLiteral("acGrafica"), [this] { TTelaPedido::Executar(this); });
    RegistrarAbertura(QStringLiteral("acIncluirPedido"), [this] { TTelaPedido::AbrirNovoPedido(this); });
    // These four commands open no window: each runs a rule of the order on the shared data module,
    // inside FieldDataLink::guarded.
    RegistrarAbertura(QStringLiteral("acNovoPedido"), [] { FieldDataLink::guarded([] { RegrasPedido::NovoPedido(*dmZUV); }); });
    RegistrarAbertura(QStringLiteral("acTotalizarItens"), [] { FieldDataLink::guarded([] { RegrasPedido::TotalizarItens(*dmZUV); }); });
    RegistrarAbertura(QStringLiteral("acTotalizarPedido"), [] { FieldDataLink::guarded([] { RegrasPedido::TotalizarPedido(*dmZUV); }); });
    RegistrarAbertura(QStringLiteral("acAlterarItem"), [] { FieldDataLink::guarded([] { TTelaAlteraItem::acAlterarItemExecute(); }); });
    // Hooks, not commands: each assignment replaces whatever value the static member held before.
    TTelaPedido::AbrirListaProdutos = [](QWidget *pai) { TTelaListaProdutos::Executar(pai); };
    // Unlike the openers, painelPendencias is dereferenced here, at registration, so the panel
    // must already exist when RegistrarAberturas runs.
    painelPendencias->setAcaoAbrirPedido([this](int idPedido) { TTelaPedido::AbrirPedido(this, idPedido); });
    // The customer window's order hook opens the order window with the caption it is given,
    // applied through the set-up callback.
    TTelaCadastro::AbrirPedidos = [this](const QString &legenda) {
        TTelaPedido::Executar(this, [legenda](TTelaPedido &t) { t.setWindowTitle(legenda); });
    };
    // Both find commands open the same window; the mode set just before by
    // acLocalizarPedidoExecute (1) or acLocalizarPedidoAvulsoExecute (2) is what differs.
    RegistrarAbertura(QStringLiteral("acLocalizarPedido"), [this] { TTelaLocalizarPedido::Executar(this); });
    RegistrarAbertura(QStringLiteral("acLocalizarPedidoAvulso"), [this] { TTelaLocalizarPedido::Executar(this); });
    RegistrarAbertura(QStringLiteral("acListaPagamentos"), [this] { AbrirJanelaLocal<TTelaListaPagamentos>(this); });
    RegistrarAbertura(QStringLiteral("acCaixa"), [this] { AbrirJanelaLocal<TTelaCaixa>(this); });
    // The cash listing is the cash window with ModoListagem applied through the set-up callback
    // before it shows.
    RegistrarAbertura(QStringLiteral("Financeiro_ListagemDeCaixa"),
                      [this] { AbrirJanelaLocal<TTelaCaixa>(this, [](TTelaCaixa &t) { t.ModoListagem(); }); });
    // The cash window prints receipts and reports through these two hooks.
    TTelaCaixa::ImprimirRecibo = ImprimirReciboCaixa;
    TTelaCaixa::ImprimirRelatorio = ImprimirRelatorioCaixa;
    RegistrarAbertura(QStringLiteral("Relatorios_Vendas"), [this] { Relatorios_VendasClick(this); });
    RegistrarAbertura(QStringLiteral("Relatorio_ItensVendidos"), [this] { Relatorio_ItensVendidosClick(this); });
    RegistrarAbertura(QStringLiteral("acImprimirDemonstrativo"), [this] { acImprimirDemonstrativoExecute(this); });
    RegistrarAbertura(QStringLiteral("acImprimirFichaCliente"), [this] { acImprimirFichaClienteExecute(this); });
    // The report menu item passes the acImprimirDemonstrativo action, which the lambda reads when
    // it runs.
    RegistrarAbertura(QStringLiteral("Relatorios_Clientes_Demonstrativo"), [this] { Relatorios_Clientes_DemonstrativoClick(acImprimirDemonstrativo); });
    // Registers the receive, post and reverse commands and the counter sale.
    RegistrarAberturasRecebimento();
    RegistrarAbertura(QStringLiteral("Impressos_FichaCadastralDoCliente"), [this] { Impressos_FichaCadastralDoClienteClick(acImprimirFichaCliente); });
    // Registers the list commands.
    RegistrarAberturasListas();
}

/*
 * Tests the main window's menus, toolbar and actions: their names, captions, shortcuts and menu
 * placement, which commands are usable, and the globals and checks each command applies before
 * opening its window. registrarTodas() replaces every window opener with a lambda that appends an
 * Abertura, the command plus ModoTela and OrigemChamada at that moment, to m_aberturas. Tests then
 * compare that record with the FakePrompt's messages, the LOGS rows and the data module's tables.
 * init() reconnects if needed, clears the session, empties the test tables and resets CONFIG, so
 * each row starts from the same state. The shell's own commands (style, manual, quick backup,
 * access level) are driven through replaceable callbacks and scripted prompt answers.
 */
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/loginform.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "core/ui/calculadora.h"
#include "registers/cliente/painelclientes.h"
#include "orders/pendencias/painelpendencias.h"
#include "core/util/sharedparams.h"
#include "admin/auditoria/telalistaauditoria.h"
#include "app/telaprincipal.h"
#include "support/fakeprompt.h"
#include "support/modalscript.h"
#include "support/testdb.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// A line edit claims the keys of its own commands before any shortcut (on
// X11 Ctrl+U erases the line); this one claims every key, whatever the
// key bindings of the platform the test runs on.
struct ReclamaAtalhos : QObject
{
    // Accepting ShortcutOverride marks the key as wanted by the widget, and returning true stops
    // the event there; every other event type passes through untouched.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::ShortcutOverride)
            return false;
        e->accept();
        return true;
    }
};

// The main window's menus, toolbar and actions: names, captions and shortcuts,
// what each command checks and sets before its window, and the shell's own
// commands.
class TestTelaPrincipalMenus : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Shows scripted prompts: tests queue its answers, read what it showed, and init() resets
    // answers, shown and unscripted.
    std::unique_ptr<FakePrompt> m_prompt;
    // Created in initTestCase but connected in init(), so a test that disconnects it gets a fresh
    // connection for the next row.
    std::unique_ptr<TdmZUV> m_dm;

    // What the fake openers saw: the command and the modes at that moment.
    struct Abertura
    {
        // Object name of the command whose opener ran.
        QString comando;
        // Value of the global ModoTela when the opener ran.
        int modoTela;
        // Value of the global OrigemChamada when the opener ran.
        int origem;
    };
    // Filled by the recording openers in call order and cleared by init() and by tests that run
    // several commands.
    QList<Abertura> m_aberturas;

    QSqlDatabase db() { return m_dm->zcFirebird(); }
    // Runs one statement on the data module's connection, binding valores to its placeholders.
    void sql(const QString &texto, const QVariantList &valores = {}) { Sql::exec(db(), texto, valores); }

    // Every window opener replaced by one that only records.
    void registrarTodas(TTelaPrincipal &tela)
    {
        // c is captured by value, so each lambda records its own command name and not the loop's
        // last one.
        for (const QString &c : tela.ComandosComJanela())
            tela.RegistrarAbertura(c, [this, c] { m_aberturas.append({c, ModoTela, OrigemChamada}); });
    }
    QStringList abertas() const
    {
        // Returns only the command names, in opening order, for comparison with a plain string
        // list.
        QStringList l;
        for (const Abertura &a : m_aberturas)
            l << a.comando;
        return l;
    }
    static void sessao(const QString &login, bool admin)
    {
        // UserName differs from CurrentUser by the "_DIGITADO" suffix, so audit tests can tell
        // which of the two a record names.
        Sessao s;
        s.CurrentUser = login;
        s.UserName = login + "_DIGITADO";
        s.IsAdmin = admin;
        s.LevelNumber = 5;
        SubstituirSessao(s);
    }
    void selecionarCliente()
    {
        // init() empties CADASTRO, so customer 41 is inserted again each time before it is looked
        // up by name.
        sql("INSERT INTO CADASTRO (IDCADASTRO, NOME) VALUES (41, 'Maria Teste')");
        QVERIFY(m_dm->PesquisarCliente("NOME", "Maria Teste", 0));
    }
    // "autor|acao|registro|tabela" of each audit row.
    QStringList linhasAuditoria()
    {
        QStringList l;
        // Ordered by IDLOG, so rows come in the order they were written; for example, an admin's
        // maintenance gives "ADMIN_DIGITADO|manutenção||".
        for (const QVariantList &r : Sql::rows(db(), "SELECT AUTOR, ACAO, REGISTRO, TABELA FROM LOGS ORDER BY IDLOG"))
            l << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()}.join('|');
        return l;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->writeNetworkSettings();
        m_prompt = std::make_unique<FakePrompt>();
        m_dm = std::make_unique<TdmZUV>();
        dmZUV = m_dm.get();
    }
    void init()
    {
        // Connects only when not connected already; the style test's restart leaves the module
        // disconnected.
        if (!m_dm->conectado())
            m_dm->DataModuleCreate();
        // Removes any session a previous row installed, so rows without a user really run with
        // nobody logged in.
        LimparSessao();
        RestaurarParametrosCompartilhados();
        // Emptying these tables makes every row start with no audit rows, customers, payroll or
        // employees.
        sql("DELETE FROM LOGS");
        sql("DELETE FROM CADASTRO");
        sql("DELETE FROM FOLHAPAG");
        sql("DELETE FROM FUNCIONARIOS");
        // Passwords off, logging on, and no backup or agenda question, so closing the window or
        // logging produces only what a row expects.
        sql("UPDATE CONFIG SET USARSENHAS = 'False', USARLOG = 'True', SOLICITARBACKUP = 'False', "
            "ATUALIZARAGENDA = 'False'");
        // The data module keeps its own copy of CONFIG, so it is refreshed to see the update.
        m_dm->tbConfig->refresh();
        m_dm->qryCadastro->close();
        m_prompt->shown.clear();
        // Clears any queued answers and the unscripted counter, so one row's prompts do not carry
        // into the next.
        m_prompt->answers.clear();
        m_prompt->unscripted = 0;
        m_aberturas.clear();
    }
    void cleanupTestCase()
    {
        LimparSessao();
        dmZUV = nullptr;
        m_dm.reset();
        m_prompt.reset();
        m_db.reset();
    }

    // ---- The menu tree ----------------------------------------------------------

    void itensDeMenu_data()
    {
        // Columns: the menu's object name, the action's object name, the exact caption, and the
        // shortcut text ("" means none).
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("atalho");
        // Each row is named after the action; captions are read as UTF-8 so accented text compares
        // equal to the window's QString.
        const auto item = [](const char *menu, const char *nome, const char *legenda, const char *atalho = "") {
            QTest::newRow(nome) << QString(menu) << QString(nome) << QString::fromUtf8(legenda) << QString(atalho);
        };
        item("Arquivo", "Arquivo_AtualizarBaseDeDados", "Atualizar base de dados", "Ctrl+A");
        item("Arquivo", "Arquivo_ReconfigurarRede", "Reconfigurar rede");
        item("Arquivo", "Arquivo_ApagarConfiguracoesDeRede", "Apagar configurações de rede");
        // The ampersand is part of the expected caption, so the mnemonic is checked as well.
        item("Arquivo", "Arquivo_Sair", "&Sair");
        item("Cadastros", "Cadastros_Bancos", "Bancos");
        item("Cadastros", "Cadastros_Categorias", "Categorias");
        item("Cadastros_Clientes", "Cadastros_Clientes_Cadastro", "Cadastro", "F2");
        item("Cadastros_Clientes", "Cadastros_Clientes_Listagem", "Listagem");
        item("Cadastros_Clientes", "Cadastros_Clientes_Todos", "Todos", "Ctrl+T");
        item("Cadastros_Clientes", "Cadastros_Clientes_Historico", "Histórico", "Ctrl+H");
        item("Cadastros_Colaboradores", "Cadastros_Colaboradores_Cadastro", "Cadastro");
        item("Cadastros_Colaboradores", "Cadastros_Colaboradores_FolhaDePagamento", "Folha de pagamento");
        item("Cadastros", "Cadastros_Contratos", "Contratos");
        item("Cadastros", "Cadastros_Empresa", "Empresa");
        item("Cadastros", "Cadastros_Estoque", "Estoque");
        item("Cadastros", "Cadastros_Fornecedores", "Fornecedores");
        item("Atendimento", "Atendimento_NovoCliente", "Novo Cliente", "Ctrl+N");
        item("Atendimento", "Atendimento_IncluirPedido", "Incluir Pedido", "F3");
        item("Atendimento", "Atendimento_LocalizarPedido", "Localizar Pedido", "F7");
        item("Atendimento", "Atendimento_LocalizarPedidoAvulso", "Localizar Pedido Avulso", "F6");
        item("Atendimento", "Atendimento_Pedidos_Orcamentos", "Pedidos / Orçamentos", "F4");
        item("Atendimento", "Atendimento_PedidoAvulso", "Pedido Avulso", "F5");
        item("Atendimento", "Atendimento_Agenda", "Agenda de Pedidos");
        item("Atendimento", "Atendimento_AtualizarAgenda", "Atualizar Agenda", "F9");
        item("Atendimento", "Atendimento_ListaDePedidos", "Lista de Pedidos");
        item("Financeiro", "Financeiro_Caixa", "Controle de Caixa");
        item("Financeiro", "Financeiro_ListagemDeCaixa", "Listagem de Caixa");
        item("Financeiro", "Financeiro_ListagemdePagamentos", "Listagem de Pagamentos");
        item("Financeiro", "Financeiro_ReceberPedidoPorNumero", "Receber Pedido por Número", "F8");
        item("Financeiro", "Financeiro_PedidosNaoRecebidos", "Pedidos Não Recebidos");
        item("Impressos_Etiquetas", "Impressos_Etiquetas_Listagem", "Listagem");
        item("Impressos_Etiquetas", "Impressos_Etiquetas_Configuracoes", "Configurações");
        item("Impressos", "Impressos_FichaCadastralDoCliente", "Ficha cadastral do cliente");
        item("Impressos", "Impressos_ReciboSimplificado", "Recibo simplificado");
        item("Relatorios_Clientes", "Relatorios_Clientes_Demonstrativo", "Demonstrativo");
        item("Relatorios_Clientes", "Relatorios_Clientes_Listagem", "Listagem");
        item("Relatorios", "Relatorios_Aniversariantes", "Aniversariantes");
        item("Relatorios_Pedidos", "Relatorios_Pedidos_Todos", "Todos");
        item("Relatorios_Pedidos_ClienteSelecionado", "Relatorios_Pedidos_ClienteSelecionado_Normais", "Normais");
        item("Relatorios_Pedidos_ClienteSelecionado", "Relatorios_Pedidos_ClienteSelecionado_Avulsos", "Avulsos");
        item("Relatorios_Pedidos", "Relatorios_Pedidos_Orcamentos", "Orçamentos");
        item("Relatorios_Pedidos", "Relatorios_Pedidos_Avulsos", "Avulsos");
        item("Relatorios_Pedidos", "Relatorios_Pedidos_AReceber", "A Receber");
        item("Relatorios_Pedidos", "Relatorios_Pedidos_EmProcessamento", "Em Processamento");
        item("Relatorios_Pedidos", "Relatorios_Pedidos_PorAtendenteVendedor", "Por Atendente / Vendedor");
        item("Relatorios", "Relatorios_Vendas", "Vendas");
        item("Relatorios", "Relatorio_ItensVendidos", "Itens Vendidos");
        item("Relatorios", "Relatorios_GraficosEstatisticas", "Gráficos");
        item("Relatorios", "Relatorios_Auditoria", "Auditoria");
        item("Utilitarios", "Utilitarios_Configuracoes", "Configurações", "Ctrl+G");
        item("Utilitarios", "Utilitarios_BackupRestauracao", "Backup / Restauração", "Ctrl+B");
        item("Utilitarios", "Utilitarios_BackupRapido", "Backup rápido", "Ctrl+Alt+B");
        item("Utilitarios", "Utilitarios_Calculadora", "Calculadora");
        item("Utilitarios_Estilos", "Utilitarios_Estilos_Ametista", "Ametista");
        item("Utilitarios_Estilos", "Utilitarios_Estilos_Ciano", "Ciano");
        item("Utilitarios_Estilos", "Utilitarios_Estilos_Safira", "Safira");
        item("Utilitarios_Estilos", "Utilitarios_Estilos_Padrao", "Padrão");
        item("Utilitarios", "Utilitarios_TabelasAuxiliares", "Tabelas auxiliares");
        item("Utilitarios", "Utilitarios_ManutencaoDeBancoDeDados", "Manutenção de banco de dados");
        item("Acesso", "Acesso_AlterarUsuario", "Alterar usuário", "Ctrl+U");
        item("Acesso", "Acesso_AlterarSenha", "Alterar senha");
        item("Acesso_Configuracoes", "Acesso_Configuracoes_Permissoes", "Permissões");
        item("Acesso_Configuracoes", "Acesso_Configuracoes_ControleDeUsuarioseSenhas", "Controle de Usuários e Senhas");
        item("Acesso_Configuracoes", "Acesso_Configuracoes_UsarSenhasLogsNoPrograma", "Usar Senhas/Logs no programa");
        item("Acesso", "Acesso_TermoDeResponsabilidade", "Termo de responsabilidade");
        // The caption is compared exactly, double space included.
        item("Acesso", "Acesso_AcessoAoBancoDeDados", "Acesso ao  banco de dados");
        item("Ajuda", "Ajuda_ManualDoPrograma", "Manual do programa (PDF)");
        item("Ajuda", "Ajuda_SobreOPrograma", "Sobre o programa...");
        item("Ajuda", "Ajuda_ContratoDeLicencaDeUso", "Contrato de Licença de Uso");
    }
    void itensDeMenu()
    {
        QFETCH(QString, menu);
        QFETCH(QString, nome);
        QFETCH(QString, legenda);
        QFETCH(QString, atalho);
        TTelaPrincipal tela;
        // Found by name from the window, as translation and form policies find it.
        auto *a = tela.findChild<QAction *>(nome);
        QVERIFY(a);
        // The menu is also found by object name, and the action must sit directly in it: actions()
        // does not include items of its submenus.
        QMenu *m = tela.findChild<QMenu *>(menu);
        QVERIFY(m);
        QVERIFY(m->actions().contains(a));
        QCOMPARE(a->text(), legenda);
        // An empty string gives an empty QKeySequence, so rows without a shortcut require the
        // action to have none.
        QCOMPARE(a->shortcut(), QKeySequence(atalho));
    }

    void submenus_data()
    {
        // Columns: the parent menu's object name, the submenu's object name and its title.
        QTest::addColumn<QString>("pai");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("Cadastros_Clientes") << "Cadastros" << "Cadastros_Clientes" << "Clientes";
        QTest::newRow("Cadastros_Colaboradores") << "Cadastros" << "Cadastros_Colaboradores" << "Colaboradores";
        QTest::newRow("Impressos_Etiquetas") << "Impressos" << "Impressos_Etiquetas" << "Etiquetas";
        QTest::newRow("Relatorios_Clientes") << "Relatorios" << "Relatorios_Clientes" << "Clientes";
        QTest::newRow("Relatorios_Pedidos") << "Relatorios" << "Relatorios_Pedidos" << "Pedidos";
        QTest::newRow("Relatorios_Pedidos_ClienteSelecionado") << "Relatorios_Pedidos"
                                                               << "Relatorios_Pedidos_ClienteSelecionado"
                                                               << "Cliente selecionado";
        QTest::newRow("Utilitarios_Estilos") << "Utilitarios" << "Utilitarios_Estilos" << "Estilos";
        QTest::newRow("Acesso_Configuracoes") << "Acesso" << "Acesso_Configuracoes" << "Configurações";
    }
    void submenus()
    {
        QFETCH(QString, pai);
        QFETCH(QString, nome);
        QFETCH(QString, legenda);
        TTelaPrincipal tela;
        QMenu *m = tela.findChild<QMenu *>(nome);
        QVERIFY(m);
        QCOMPARE(m->title(), legenda);
        // A submenu belongs to its parent through its menuAction, so that action must be in the
        // parent's direct list.
        QVERIFY(tela.findChild<QMenu *>(pai)->actions().contains(m->menuAction()));
    }

    void acoes_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("atalho");
        // Same row shape as the menu items, for the toolbar and window actions that sit in no
        // menu.
        const auto acao = [](const char *nome, const char *legenda, const char *atalho = "") {
            QTest::newRow(nome) << QString(nome) << QString::fromUtf8(legenda) << QString(atalho);
        };
        acao("acCadastroCliente", "Cadastros");
        acao("acNovoCliente", "Novo Cliente", "Ctrl+N");
        acao("acGrafica", "Gráfica");
        acao("acIncluirPedido", "Incluir Pedido", "F3");
        acao("acCopiadora", "Copiadora");
        acao("acEstoque", "Estoque");
        acao("acCaixa", "Caixa");
        acao("acListaClientes", "Clientes");
        acao("acListaPedidos", "Pedidos");
        acao("acListaPagamentos", "Pagamentos");
        acao("acLocalizarPedido", "Localizar Pedido", "Ctrl+F");
        acao("acLocalizarPedidoAvulso", "Localizar Pedido Avulso");
        acao("acBackup", "Backup");
        acao("acNovoPedido", "Novo Pedido");
        acao("acTotalizarPedido", "Totalizar Pedido");
        acao("acTotalizarItens", "Totalizar Itens");
        acao("acAlterarItem", "Alterar");
        acao("acReceberParcela", "Receber");
        acao("acReceberPedidoPorNumero", "Receber Pedido por Número");
        acao("acReceberPedidoAvulso", "Receber Pedido Avulso");
        acao("acLancarPedido", "Lançar Parcela");
        acao("acEstornarRecebimento", "Estornar Recebimento");
        acao("acEstornarPedidoAvulso", "Estornar Pedido Avulso");
        acao("acQrCode", "QRCode");
    }
    void acoes()
    {
        QFETCH(QString, nome);
        QFETCH(QString, legenda);
        QFETCH(QString, atalho);
        TTelaPrincipal tela;
        auto *a = tela.findChild<QAction *>(nome);
        QVERIFY(a);
        QCOMPARE(a->text(), legenda);
        QCOMPARE(a->shortcut(), QKeySequence(atalho));
        // Every one of these actions must have a replaceable opener, so registrarTodas also
        // replaces it.
        QVERIFY(tela.ComandosComJanela().contains(nome));
    }

    void barraDeFerramentas()
    {
        TTelaPrincipal tela;
        registrarTodas(tela);
        // Each toolbar button paired with the single command its click must open.
        const QList<QPair<QToolButton *, QString>> botoes = {
            {tela.sbCadastros, "acCadastroCliente"}, {tela.sbClientes, "acListaClientes"},
            {tela.sbCopiadora, "acCopiadora"},       {tela.sbPedidos, "acListaPedidos"},
            {tela.sbPagamentos, "acListaPagamentos"}, {tela.sbCaixa, "acCaixa"},
            {tela.sbBackup, "acBackup"}};
        for (const auto &[botao, comando] : botoes) {
            // The record is cleared per button, so each click must open exactly its own command,
            // once.
            m_aberturas.clear();
            QVERIFY(botao->isEnabled());
            botao->click();
            QCOMPARE(abertas(), QStringList{comando});
        }
        QCOMPARE(tela.sbPagamentos->toolTip(), QString("Listagem de Pagamentos"));
        QCOMPARE(tela.sbAcesso->toolTip(), QString("Login/logoff"));
        // "Gráfica" keeps the action's customer check.
        m_aberturas.clear();
        // No customer is selected, since init() closed qryCadastro, so the click must stop at the
        // warning without calling the opener.
        tela.sbGrafica->click();
        QVERIFY(m_aberturas.isEmpty());
        QCOMPARE(m_prompt->texts(), QStringList{"Selecione um cliente para incluir/visualizar pedidos!"});
    }

    // Commands whose window is not built stay disabled; registering the opener
    // makes them (and the items and buttons that run them) usable.
    void usaveisAgora()
    {
        // Collects every enabled action by object name; both lists are sorted, so any extra or
        // missing action fails the comparison whatever the order.
        TTelaPrincipal tela;
        QStringList usaveis;
        for (QAction *a : tela.acoes())
            if (a->isEnabled())
                usaveis << a->objectName();
        usaveis.sort();
        QStringList esperadas = {"Arquivo_AtualizarBaseDeDados", "Arquivo_Sair", "Cadastros_Clientes_Todos",
                                 "Atendimento_AtualizarAgenda", "Relatorios_Auditoria", "Utilitarios_BackupRapido",
                                 "Utilitarios_Calculadora", "Utilitarios_Estilos_Ametista", "Utilitarios_Estilos_Ciano",
                                 "Utilitarios_Estilos_Safira", "Utilitarios_Estilos_Padrao", "Acesso_AlterarUsuario",
                                 "Acesso_AcessoAoBancoDeDados", "Ajuda_ManualDoPrograma",
                                 "Ajuda_ContratoDeLicencaDeUso",
                                 // windows built so far
                                 "Arquivo_ReconfigurarRede", "Arquivo_ApagarConfiguracoesDeRede",
                                 "Utilitarios_Configuracoes", "Utilitarios_TabelasAuxiliares",
                                 "Impressos_Etiquetas_Configuracoes", "acBackup", "Utilitarios_BackupRestauracao",
                                 "Utilitarios_ManutencaoDeBancoDeDados", "Ajuda_SobreOPrograma", "Acesso_AlterarSenha",
                                 "Acesso_Configuracoes_ControleDeUsuarioseSenhas",
                                 "Acesso_Configuracoes_UsarSenhasLogsNoPrograma",
                                 "Acesso_Configuracoes_Permissoes", "acCadastroCliente",
                                 "Cadastros_Clientes_Cadastro", "acNovoCliente", "Atendimento_NovoCliente",
                                 "Cadastros_Empresa", "Cadastros_Bancos", "Cadastros_Categorias",
                                 "Cadastros_Fornecedores", "Cadastros_Contratos", "acEstoque",
                                 "Cadastros_Estoque", "Cadastros_Colaboradores_Cadastro",
                                 "Cadastros_Colaboradores_FolhaDePagamento", "acGrafica", "acIncluirPedido",
                                 "acNovoPedido", "acTotalizarPedido", "acTotalizarItens", "acAlterarItem",
                                 "Atendimento_IncluirPedido", "Atendimento_Pedidos_Orcamentos", "acCaixa",
                                 "Financeiro_Caixa", "Financeiro_ListagemDeCaixa", "Relatorios_Vendas",
                                 "Relatorio_ItensVendidos", "acLocalizarPedido",
                                 "Atendimento_LocalizarPedido", "acLocalizarPedidoAvulso",
                                 "Atendimento_LocalizarPedidoAvulso", "acListaPagamentos",
                                 "Financeiro_ListagemdePagamentos", "acImprimirDemonstrativo",
                                 "acImprimirFichaCliente", "Relatorios_Clientes_Demonstrativo",
                                 "Impressos_FichaCadastralDoCliente",
                                 // the payment road and the counter sale
                                 "acReceberParcela", "acReceberPedidoPorNumero", "acReceberPedidoAvulso",
                                 "acLancarPedido", "acEstornarRecebimento", "acEstornarPedidoAvulso", "acCopiadora",
                                 "Atendimento_PedidoAvulso", "Financeiro_ReceberPedidoPorNumero",
                                 "acListaClientes",
                                 "Cadastros_Clientes_Listagem", "Impressos_Etiquetas_Listagem",
                                 "Relatorios_Clientes_Listagem", "Cadastros_Clientes_Historico", "acListaPedidos",
                                 "Atendimento_ListaDePedidos", "Atendimento_Agenda", "Financeiro_PedidosNaoRecebidos",
                                 "Relatorios_Aniversariantes", "Relatorios_GraficosEstatisticas",
                                 "Relatorios_Pedidos_Todos", "Relatorios_Pedidos_AReceber",
                                 "Relatorios_Pedidos_Orcamentos", "Relatorios_Pedidos_Avulsos",
                                 "Relatorios_Pedidos_EmProcessamento", "Relatorios_Pedidos_PorAtendenteVendedor",
                                 "Relatorios_Pedidos_ClienteSelecionado_Normais",
                                 "Relatorios_Pedidos_ClienteSelecionado_Avulsos",
                                 // printouts handed to customers
                                 "acImprimirCupomPedido", "acImprimirCupomAvulso", "acImprimirCupomTicket",
                                 "acImprimirCupomModelo2Pedido", "acImprimirCupomModelo2Avulso",
                                 "acImprimirRecibo2Vias", "acImprimirRecibo2ViasAvulso", "acImprimirOrcamento1Via",
                                 "acImprimirOS", "acImprimirProtocolo", "acImprimirProtocoloComCanhoto",
                                 "acImprimirContrato", "acQrCode", "Impressos_ReciboSimplificado",
                                 "Acesso_TermoDeResponsabilidade"};
        esperadas.sort();
        QCOMPARE(usaveis, esperadas);
        QVERIFY(tela.sbCadastros->isEnabled());
        // The new-customer panel button is enabled because acNovoCliente has its window.
        QVERIFY(tela.painelClientes->botaoNovoCliente->isEnabled());
        // The panel's find button follows "Localizar Pedido", which has its window.
        QVERIFY(tela.painelPendencias->botaoBuscar->isEnabled());

        // An empty opener disables the command; a callable one, even a no-op, enables it together
        // with its menu item and the toolbar button.
        tela.RegistrarAbertura("acCadastroCliente", {});
        QVERIFY(!tela.acCadastroCliente->isEnabled());
        tela.RegistrarAbertura("acCadastroCliente", [] {});
        QVERIFY(tela.acCadastroCliente->isEnabled());
        QVERIFY(tela.acao("Cadastros_Clientes_Cadastro")->isEnabled());
        QVERIFY(tela.sbCadastros->isEnabled());
        // Removing it again disables the menu item and the button too, so they follow the command
        // both ways.
        tela.RegistrarAbertura("acCadastroCliente", {});
        QVERIFY(!tela.acao("Cadastros_Clientes_Cadastro")->isEnabled());
        QVERIFY(!tela.sbCadastros->isEnabled());
    }

    // ---- Modes and checks before the window ---------------------------------------

    void modosAntesDaJanela_data()
    {
        // Columns: the action triggered, the command whose opener must run, and the ModoTela and
        // OrigemChamada expected at that moment.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<int>("modoTela");
        QTest::addColumn<int>("origem");
        // Presets: ModoTela 7, OrigemChamada 5 (what an earlier window left).
        QTest::newRow("F7 pedido") << "Atendimento_LocalizarPedido" << "acLocalizarPedido" << 1 << 5;
        QTest::newRow("F6 avulso") << "Atendimento_LocalizarPedidoAvulso" << "acLocalizarPedidoAvulso" << 2 << 5;
        QTest::newRow("Ctrl+F") << "acLocalizarPedido" << "acLocalizarPedido" << 1 << 5;
        // The customer record resets OrigemChamada to 0 while keeping ModoTela 7.
        QTest::newRow("cadastro") << "Cadastros_Clientes_Cadastro" << "acCadastroCliente" << 7 << 0;
        // A new customer sets OrigemChamada to 1 and keeps ModoTela 7.
        QTest::newRow("novo cliente") << "Atendimento_NovoCliente" << "acNovoCliente" << 7 << 1;
        // The remaining rows leave both presets untouched, whether they run another command's
        // opener or their own.
        QTest::newRow("listagem") << "Cadastros_Clientes_Listagem" << "acListaClientes" << 7 << 5;
        QTest::newRow("etiquetas") << "Impressos_Etiquetas_Listagem" << "acListaClientes" << 7 << 5;
        QTest::newRow("relatorio clientes") << "Relatorios_Clientes_Listagem" << "Relatorios_Clientes_Listagem" << 7 << 5;
        QTest::newRow("caixa") << "Financeiro_Caixa" << "acCaixa" << 7 << 5;
        QTest::newRow("listagem de caixa") << "Financeiro_ListagemDeCaixa" << "Financeiro_ListagemDeCaixa" << 7 << 5;
        QTest::newRow("estoque") << "Cadastros_Estoque" << "acEstoque" << 7 << 5;
        QTest::newRow("copiadora") << "Atendimento_PedidoAvulso" << "acCopiadora" << 7 << 5;
        QTest::newRow("pedidos") << "Atendimento_ListaDePedidos" << "acListaPedidos" << 7 << 5;
        QTest::newRow("pagamentos") << "Financeiro_ListagemdePagamentos" << "acListaPagamentos" << 7 << 5;
        QTest::newRow("backup") << "Utilitarios_BackupRestauracao" << "acBackup" << 7 << 5;
        QTest::newRow("bancos") << "Cadastros_Bancos" << "Cadastros_Bancos" << 7 << 5;
        QTest::newRow("sobre") << "Ajuda_SobreOPrograma" << "Ajuda_SobreOPrograma" << 7 << 5;
        QTest::newRow("novo pedido (outra janela)") << "acNovoPedido" << "acNovoPedido" << 7 << 5;
    }
    void modosAntesDaJanela()
    {
        QFETCH(QString, comando);
        QFETCH(QString, janela);
        QFETCH(int, modoTela);
        QFETCH(int, origem);
        TTelaPrincipal tela;
        registrarTodas(tela);
        // These values stand for what an earlier window left behind, so each row shows which
        // command resets which global.
        ModoTela = 7;
        OrigemChamada = 5;
        tela.acao(comando)->trigger();
        QCOMPARE(abertas(), QStringList{janela});
        QCOMPARE(m_aberturas.first().modoTela, modoTela);
        QCOMPARE(m_aberturas.first().origem, origem);
        // None of these commands needs a customer or a login, so no message may appear.
        QVERIFY(m_prompt->shown.isEmpty());
    }

    // Each key reaches one command only (a key on two actions would fire neither).
    void atalhos_data()
    {
        // Columns: the key pressed and the command expected to open; "" means none opens and the
        // customer warning appears instead.
        QTest::addColumn<QKeySequence>("tecla");
        QTest::addColumn<QString>("janela");
        QTest::newRow("F2") << QKeySequence(Qt::Key_F2) << "acCadastroCliente";
        QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << "acCopiadora";
        QTest::newRow("F6") << QKeySequence(Qt::Key_F6) << "acLocalizarPedidoAvulso";
        QTest::newRow("F7") << QKeySequence(Qt::Key_F7) << "acLocalizarPedido";
        QTest::newRow("F8") << QKeySequence(Qt::Key_F8) << "Financeiro_ReceberPedidoPorNumero";
        QTest::newRow("Ctrl+F") << QKeySequence("Ctrl+F") << "acLocalizarPedido";
        QTest::newRow("Ctrl+N") << QKeySequence("Ctrl+N") << "acNovoCliente";
        QTest::newRow("Ctrl+H") << QKeySequence("Ctrl+H") << "Cadastros_Clientes_Historico";
        QTest::newRow("Ctrl+G") << QKeySequence("Ctrl+G") << "Utilitarios_Configuracoes";
        QTest::newRow("Ctrl+B") << QKeySequence("Ctrl+B") << "acBackup";
        // F3 and F4 need a selected customer, and none is selected after init(), so they only
        // warn.
        QTest::newRow("F3 sem cliente") << QKeySequence(Qt::Key_F3) << "";
        QTest::newRow("F4 sem cliente") << QKeySequence(Qt::Key_F4) << "";
    }
    void atalhos()
    {
        QFETCH(QKeySequence, tecla);
        QFETCH(QString, janela);
        TTelaPrincipal tela;
        registrarTodas(tela);
        // Window shortcuts fire only while their window is active, so the window is shown and the
        // test waits until it is active.
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QTest::keySequence(&tela, tecla);
        // Exactly one opener may run; two would show the key reached more than one command.
        QCOMPARE(abertas(), janela.isEmpty() ? QStringList() : QStringList{janela});
        if (janela.isEmpty()) {
            QCOMPARE(m_prompt->texts(), QStringList{"Selecione um cliente para incluir/visualizar pedidos!"});
            // F3 also puts the cursor in the search box.
            if (tecla == QKeySequence(Qt::Key_F3))
                QCOMPARE(QApplication::focusWidget(), tela.painelClientes->campoPesquisa);
        }
        // Closing the window keeps the next row's window the only one shown.
        tela.close();
    }

    void clienteSelecionado_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("acGrafica") << "acGrafica";
        QTest::newRow("acIncluirPedido") << "acIncluirPedido";
        QTest::newRow("acCadastroCliente") << "acCadastroCliente";
    }
    // With customer 41 selected, each command opens directly and shows no warning.
    void clienteSelecionado()
    {
        QFETCH(QString, comando);
        TTelaPrincipal tela;
        registrarTodas(tela);
        selecionarCliente();
        tela.acao(comando)->trigger();
        QCOMPARE(abertas(), QStringList{comando});
        QVERIFY(m_prompt->shown.isEmpty());
        // The customer's record and orders are loaded before the window opens.
        QVERIFY(m_dm->tbCadastro->active());
        // Exactly one customer row is loaded, and it is customer 41.
        QCOMPARE(m_dm->tbCadastro->recordCount(), 1);
        QCOMPARE(m_dm->tbCadastro->fieldByName("IDCADASTRO")->asInteger(), 41);
        // The customer's orders table is opened as well before the window.
        QVERIFY(m_dm->tbPedido->active());
    }

    void botoesDosPaineis()
    {
        TTelaPrincipal tela;
        registrarTodas(tela);
        QVERIFY(tela.painelClientes->botaoNovoCliente->isEnabled());
        tela.painelClientes->botaoNovoCliente->click();
        QVERIFY(tela.painelPendencias->botaoBuscar->isEnabled());
        tela.painelPendencias->botaoBuscar->click();
        // The new-customer button runs acNovoCliente and the find button runs acLocalizarPedido,
        // in click order.
        QCOMPARE(abertas(), QStringList({"acNovoCliente", "acLocalizarPedido"}));
        // The button's new customer gets origin 1, as Atendimento_NovoCliente does in
        // modosAntesDaJanela.
        QCOMPARE(m_aberturas.at(0).origem, 1);
        // The find-order window is useless outside its modes.
        QCOMPARE(m_aberturas.at(1).modoTela, 1);
    }

    void folhaDePagamento_data()
    {
        // One row without employees and one with employee 3, to test the command's check before
        // its window.
        QTest::addColumn<bool>("comFuncionario");
        QTest::newRow("sem colaboradores") << false;
        QTest::newRow("com colaborador") << true;
    }
    void folhaDePagamento()
    {
        QFETCH(bool, comFuncionario);
        if (comFuncionario)
            sql("INSERT INTO FUNCIONARIOS (IDFUNCIONARIO, NOMEFUNCIONARIO) VALUES (3, 'Ana')");
        TTelaPrincipal tela;
        bool abertas = false;
        // The opener is registered directly so it can see, at the moment it runs, whether both
        // tables are open.
        tela.RegistrarAbertura("Cadastros_Colaboradores_FolhaDePagamento", [&] {
            abertas = m_dm->tbFuncionario->active() && m_dm->tbFolhaPagto->active();
            // Only the count of this placeholder record is checked; its mode and origin are not.
            m_aberturas.append({"folha", 0, 0});
        });
        tela.acao("Cadastros_Colaboradores_FolhaDePagamento")->trigger();
        // Without employees the opener is not called and the message explains why.
        QCOMPARE(m_aberturas.size(), comFuncionario ? 1 : 0);
        QCOMPARE(abertas, comFuncionario);
        QCOMPARE(m_prompt->texts(),
                 comFuncionario ? QStringList() : QStringList{"Não existem colaboradores cadastrados."});
        // Both tables are closed again once the command ends, whether or not the window opened.
        QVERIFY(!m_dm->tbFuncionario->active());
        QVERIFY(!m_dm->tbFolhaPagto->active());
    }

    // ---- Administrator commands --------------------------------------------------

    void somenteAdministrador_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("usuario");   // "" nobody, "ADMIN" administrator, "PEDRO" not
        QTest::addColumn<bool>("abre");
        QTest::addColumn<QString>("auditoria"); // "acao|registro|tabela" written, or ""
        const QString adm = "ADMIN", comum = "PEDRO";
        // Ordinary user rows are all refused with the admin message; admin rows open.
        QTest::newRow("auditoria, comum") << "Relatorios_Auditoria" << comum << false << "";
        QTest::newRow("auditoria, admin") << "Relatorios_Auditoria" << adm << true << "";
        QTest::newRow("manutencao, admin")
            << "Utilitarios_ManutencaoDeBancoDeDados" << adm << true << "manutenção||";
        QTest::newRow("manutencao, comum") << "Utilitarios_ManutencaoDeBancoDeDados" << comum << false << "";
        // With no session at all, Permissions still opens.
        QTest::newRow("permissoes, ninguem") << "Acesso_Configuracoes_Permissoes" << "" << true << "";
        QTest::newRow("permissoes, comum") << "Acesso_Configuracoes_Permissoes" << comum << false << "";
        QTest::newRow("usuarios, admin")
            << "Acesso_Configuracoes_ControleDeUsuarioseSenhas" << adm << true << "acesso|Controle de Usuários|";
        QTest::newRow("usuarios, comum") << "Acesso_Configuracoes_ControleDeUsuarioseSenhas" << comum << false << "";
        QTest::newRow("senhas, admin") << "Acesso_Configuracoes_UsarSenhasLogsNoPrograma" << adm << true << "";
        // An ordinary user's attempt on the passwords and logs option writes a "tentativa" audit
        // row besides being refused.
        QTest::newRow("senhas, comum: tentativa registrada")
            << "Acesso_Configuracoes_UsarSenhasLogsNoPrograma" << comum << false << "tentativa|Utilizar|senhas";
        QTest::newRow("rede, comum") << "Arquivo_ReconfigurarRede" << comum << false << "";
        QTest::newRow("rede, admin") << "Arquivo_ReconfigurarRede" << adm << true << "";
        QTest::newRow("apagar rede, comum") << "Arquivo_ApagarConfiguracoesDeRede" << comum << false << "";
        QTest::newRow("apagar rede, admin") << "Arquivo_ApagarConfiguracoesDeRede" << adm << true << "";
    }
    void somenteAdministrador()
    {
        QFETCH(QString, comando);
        QFETCH(QString, usuario);
        QFETCH(bool, abre);
        QFETCH(QString, auditoria);
        TTelaPrincipal tela;
        registrarTodas(tela);
        // An empty user leaves the session cleared by init(); ADMIN gets IsAdmin true and PEDRO
        // false.
        if (!usuario.isEmpty())
            sessao(usuario, usuario == "ADMIN");
        tela.acao(comando)->trigger();
        QCOMPARE(abertas(), abre ? QStringList{comando} : QStringList());
        QStringList textos = m_prompt->texts();
        // Maintenance shows one warning before opening, so its text is checked here and then
        // dropped from the message comparison.
        if (comando == "Utilitarios_ManutencaoDeBancoDeDados" && abre) {
            QCOMPARE(m_prompt->shown.size(), 1);
            QCOMPARE(m_prompt->shown.first().title, QString("Manutenção de banco de dados"));
            QCOMPARE(m_prompt->shown.first().kind, Prompt::Kind::Warning);
            // The prompt text uses "\r" as its line break.
            QVERIFY(textos.first().startsWith("Esta opção permite alterar o conteúdo dos arquivos de dados.\r"));
            textos.clear();
        }
        QCOMPARE(textos, abre ? QStringList() : QStringList{"Somente usuário ADMINISTRADOR pode acessar esta opção!"});
        QStringList esperado;
        if (!auditoria.isEmpty()) {
            // The maintenance record names the typed login; the others the logged-in user.
            const QString autor = comando == "Utilitarios_ManutencaoDeBancoDeDados" ? usuario + "_DIGITADO" : usuario;
            esperado << autor + "|" + auditoria;
        }
        // Expects exactly one audit row when auditoria is set and none otherwise; logging is on
        // since init().
        QCOMPARE(linhasAuditoria(), esperado);
    }

    void auditoriaAbreAJanela()
    {
        // No opener is replaced here, so the real audit viewer is built and the script closes it.
        TTelaPrincipal tela;
        QString aberta;
        ModalScript roteiro;
        roteiro.steps = {[&](QWidget *w) {
            aberta = w->metaObject()->className();
            w->close();
        }};
        tela.acao("Relatorios_Auditoria")->trigger();
        QCOMPARE(aberta, QString("TTelaListaAuditoria"));
        // The viewer is freed after use.
        QVERIFY(!tela.findChild<TTelaListaAuditoria *>());
    }

    // ---- The shell's own commands ----------------------------------------------------

    void estilo_data()
    {
        // Columns: the style item, the answer to the restart question, whether closing asks first,
        // the stored option value, and whether a restart happened.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("perguntaAoFechar");
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<bool>("reiniciou");
        // Each style stores its own value in the ini file (Ametista 1, Ciano 2, Safira 3, Padrão
        // 0), whatever the answer.
        QTest::newRow("Ametista, depois") << "Utilitarios_Estilos_Ametista" << int(Prompt::No) << false << "1" << false;
        QTest::newRow("Ciano, agora") << "Utilitarios_Estilos_Ciano" << int(Prompt::Yes) << false << "2" << true;
        QTest::newRow("Safira, agora mas fechamento cancelado")
            << "Utilitarios_Estilos_Safira" << int(Prompt::Yes) << true << "3" << false;
        QTest::newRow("Padrão, agora") << "Utilitarios_Estilos_Padrao" << int(Prompt::Yes) << false << "0" << true;
    }
    void estilo()
    {
        QFETCH(QString, item);
        QFETCH(int, resposta);
        QFETCH(bool, perguntaAoFechar);
        QFETCH(QString, opcao);
        QFETCH(bool, reiniciou);
        if (perguntaAoFechar) {
            // Turning on the backup request makes closing the window ask a question, which lets
            // this row refuse the close.
            sql("UPDATE CONFIG SET SOLICITARBACKUP = 'True'");
            m_dm->tbConfig->refresh();
        }
        TTelaPrincipal tela;
        // The window is shown so that isVisible() tells whether the restart closed it.
        tela.show();
        int reinicios = 0;
        bool conectadoAoReiniciar = true;
        // Replaced so that no new process starts; it counts calls and records whether the database
        // was still connected at that moment.
        tela.ReiniciarPrograma = [&] {
            ++reinicios;
            conectadoAoReiniciar = m_dm->conectado();
        };
        // The first answer goes to the restart question; Cancel answers any later question, here
        // the close prompt of the Safira row.
        m_prompt->answers << Prompt::Button(resposta) << Prompt::Cancel;
        tela.acao(item)->trigger();
        // The option is written to the ini file even when the user chooses to restart later.
        QCOMPARE(LerIni("rede", "Estilo", "Opcao"), opcao);
        QCOMPARE(m_prompt->texts().first(),
                 QString("É necessário REINICIAR o programa para aplicar o estilo.\r\rDeseja reiniciar agora?"));
        QCOMPARE(reinicios, reiniciou ? 1 : 0);
        // A restart closes the window; without one it stays visible.
        QCOMPARE(tela.isVisible(), !reiniciou);
        // The new process starts only once the database is released.
        if (reiniciou)
            QVERIFY(!conectadoAoReiniciar);
        // A later close after a refused one does not restart.
        if (perguntaAoFechar) {
            // This time the close question is answered Yes, so the window closes, yet the restart
            // refused earlier must not run.
            m_prompt->answers << Prompt::Yes;
            QVERIFY(tela.close());
            QCOMPARE(reinicios, 0);
        }
    }

    void acessoAoBancoDeDados_data()
    {
        // Columns: the access level and the name the message must end with; levels 0 to 5 have
        // names, and 7 has none.
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("nome");
        QTest::newRow("0") << 0 << "NEGADO";
        QTest::newRow("1") << 1 << "LEITURA";
        QTest::newRow("2") << 2 << "GRAVAÇÃO";
        QTest::newRow("3") << 3 << "EXCLUSÃO";
        QTest::newRow("4") << 4 << "LIVRE - NÍVEL 4";
        QTest::newRow("5") << 5 << "LIVRE - NÍVEL 5";
        QTest::newRow("7") << 7 << "";
    }
    void acessoAoBancoDeDados()
    {
        QFETCH(int, nivel);
        QFETCH(QString, nome);
        TTelaPrincipal tela;
        // The global level is set after the window is built and read when the command runs.
        NivelAcesso = nivel;
        tela.acao("Acesso_AcessoAoBancoDeDados")->trigger();
        QCOMPARE(m_prompt->shown.size(), 1);
        const Prompt::Request &r = m_prompt->shown.first();
        QVERIFY(r.text.startsWith("ALTERE a Permissão de Acesso deste item de menu\r"));
        // The message ends with the label followed by the level's name; for level 7 nothing
        // follows the label.
        QVERIFY(r.text.endsWith("\r\rForma de permissão atual:  " + nome));
        QCOMPARE(r.kind, Prompt::Kind::Information);
        // The Retry button is shown with the "&Ajuda" caption.
        QCOMPARE(r.buttons, Prompt::Buttons(Prompt::Ok | Prompt::Retry));
        QCOMPARE(r.captions, QStringList({"&Ok", "&Ajuda"}));
    }

    void manual_data()
    {
        QTest::addColumn<QString>("comando");
        // Columns: the scripted answers, the number of prompts expected, and whether the manual
        // document was requested.
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<int>("perguntas");
        QTest::addColumn<bool>("abriu");
        using B = Prompt::Button;
        // The manual asks first: Ok opens it, Cancel does not.
        QTest::newRow("manual, Ok") << "Ajuda_ManualDoPrograma" << QList<int>{B::Ok} << 1 << true;
        QTest::newRow("manual, Cancelar") << "Ajuda_ManualDoPrograma" << QList<int>{B::Cancel} << 1 << false;
        QTest::newRow("licença sem pergunta") << "Ajuda_ContratoDeLicencaDeUso" << QList<int>{} << 0 << true;
        // On the access-level message, Ajuda (Retry) leads to the manual's own question, answered
        // Ok, so two prompts appear and the manual opens.
        QTest::newRow("nível, Ajuda abre o manual") << "Acesso_AcessoAoBancoDeDados" << QList<int>{B::Retry, B::Ok} << 2 << true;
        QTest::newRow("nível, Ok") << "Acesso_AcessoAoBancoDeDados" << QList<int>{B::Ok} << 1 << false;
    }
    void manual()
    {
        QFETCH(QString, comando);
        QFETCH(QList<int>, respostas);
        QFETCH(int, perguntas);
        QFETCH(bool, abriu);
        TTelaPrincipal tela;
        QStringList documentos;
        // Replaced to record the requested file instead of opening it; returning false reports
        // that it was not opened.
        tela.AbrirDocumento = [&](const QString &f) {
            documentos << f;
            return false;
        };
        for (int r : respostas)
            m_prompt->answers << Prompt::Button(r);
        tela.acao(comando)->trigger();
        QCOMPARE(m_prompt->shown.size(), perguntas);
        // Every row that opens something asks for zuv.pdf in the program folder, the licence row
        // included.
        QCOMPARE(documentos, abriu ? QStringList{ProgramFolder() + "zuv.pdf"} : QStringList());
        if (comando == "Ajuda_ManualDoPrograma")
            QVERIFY(m_prompt->lastText().startsWith("Para a visualização e impressão dos nossos manuais é necessário\r"));
        // A missing document: nothing of the program's own is shown.
        QCOMPARE(m_prompt->shown.size(), perguntas);
    }

    void backupRapido_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("copiou");
        QTest::newRow("Ok") << int(Prompt::Ok) << true;
        QTest::newRow("Cancelar") << int(Prompt::Cancel) << false;
    }
    void backupRapido()
    {
        QFETCH(int, resposta);
        QFETCH(bool, copiou);
        // The file name takes the date as ddMMyy and the time as HHmm after the fixed
        // "backup_zuv8_" prefix.
        QCOMPARE(TTelaPrincipal::NomeArquivoBackupRapido(QDateTime(QDate(2024, 3, 5), QTime(14, 7))),
                 QString("backup_zuv8_050324_1407.zip"));
        TTelaPrincipal tela;
        int copias = 0;
        // Replaced so no archive is written; it counts calls and reports success.
        tela.ExecutarBackupRapido = [&] { return ++copias > 0; };
        // One answer for the single confirmation: Ok copies, Cancel does not.
        m_prompt->answers << Prompt::Button(resposta);
        tela.acao("Utilitarios_BackupRapido")->trigger();
        QCOMPARE(copias, copiou ? 1 : 0);
        QCOMPARE(m_prompt->shown.size(), 1);
        const Prompt::Request &r = m_prompt->shown.first();
        QCOMPARE(r.title, QString("Backup rápido dos dados"));
        QCOMPARE(r.buttons, Prompt::Buttons(Prompt::Ok | Prompt::Cancel));
        QCOMPARE(r.defaultButton, Prompt::Ok);
        // The confirmation names the folder and the file; the time part of the name is not checked
        // since it follows the clock.
        QVERIFY(r.text.contains("\r Pasta:  " + ProgramFolder() + "\r Arquivo:  backup_zuv8_"));
        QVERIFY(r.text.endsWith(".zip\r(será sobreposto o arquivo gravado com o mesmo nome)"));
    }

    void alterarSenha_data()
    {
        QTest::addColumn<bool>("logado");
        QTest::newRow("ninguém") << false;
        QTest::newRow("logado") << true;
    }
    void alterarSenha()
    {
        QFETCH(bool, logado);
        // Changing the password needs a logged-in user; without one only the message appears.
        TTelaPrincipal tela;
        registrarTodas(tela);
        if (logado)
            sessao("PEDRO", false);
        tela.acao("Acesso_AlterarSenha")->trigger();
        QCOMPARE(abertas(), logado ? QStringList{"Acesso_AlterarSenha"} : QStringList());
        QCOMPARE(m_prompt->texts(), logado ? QStringList() : QStringList{"Faça login para alterar a senha!"});
    }

    void alterarUsuarioPeloBotao()
    {
        // The access button opens the login form; rejecting it must leave nobody logged in.
        TTelaPrincipal tela;
        int logins = 0;
        ModalScript roteiro;
        roteiro.steps = {[&](QWidget *w) {
            logins += qobject_cast<TSegLoginForm *>(w) ? 1 : 0;
            // The step assumes the modal window is a QDialog and rejects it.
            static_cast<QDialog *>(w)->reject();
        }};
        tela.sbAcesso->click();
        QCOMPARE(logins, 1);
        QVERIFY(!SessaoAtual().logado());
    }

    // The cursor sits in the customer search box most of the time: every
    // shortcut of the menus reaches its command from there, and the box keeps
    // its text (Ctrl+U is the box's "erase the line", Ctrl+A its "select all").
    void atalhosVencemACaixaDePesquisa()
    {
        // The window is shown and active so that the search box can take focus and the shortcuts
        // apply.
        TTelaPrincipal tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QLineEdit *caixa = tela.painelClientes->campoPesquisa;
        caixa->setFocus();
        ReclamaAtalhos reclama;
        // With the filter the box claims every key, as a platform binding such as Ctrl+U on X11
        // would.
        caixa->installEventFilter(&reclama);
        QStringList vistos;
        for (QAction *a : tela.acoes()) {
            // Disabled or hidden actions do not fire, so their shortcuts are not checked.
            if (!a->isEnabled() || !a->isVisible())
                continue;
            for (const QKeySequence &s : a->shortcuts()) {
                // Only the first key combination of each sequence is sent, as a ShortcutOverride
                // event to the box.
                QKeyEvent sobrepor(QEvent::ShortcutOverride, s[0].key(), s[0].keyboardModifiers());
                // Starting ignored means that an accepted event can only come from something
                // claiming the key.
                sobrepor.ignore();
                QApplication::sendEvent(caixa, &sobrepor);
                // The event must come back unaccepted even with the claiming filter installed,
                // which leaves the key to the window's action.
                QVERIFY2(!sobrepor.isAccepted(), qPrintable(s.toString() + " " + a->objectName()));
                vistos << s.toString();
            }
        }
        // These keys must have been among the shortcuts checked, so the loop cannot pass by
        // skipping them.
        for (const char *s : {"Ctrl+U", "Ctrl+A", "Ctrl+N", "Ctrl+F", "F7"})
            QVERIFY2(vistos.contains(s), s);
        // The box's own keys that no command uses stay the box's.
        caixa->removeEventFilter(&reclama);
        // Ctrl+C is used by no command, and without the filter the line edit must claim it as its
        // own copy key.
        QKeyEvent copiar(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
        copiar.ignore();
        QApplication::sendEvent(caixa, &copiar);
        QVERIFY(copiar.isAccepted());
    }
    void atalhoComCursorNaPesquisa_data()
    {
        QTest::addColumn<QKeySequence>("tecla");
        QTest::newRow("Alterar usuário") << QKeySequence("Ctrl+U");
        QTest::newRow("Atualizar base de dados") << QKeySequence("Ctrl+A");
    }
    void atalhoComCursorNaPesquisa()
    {
        QFETCH(QKeySequence, tecla);
        TTelaPrincipal tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QLineEdit *caixa = tela.painelClientes->campoPesquisa;
        caixa->setFocus();
        // The box gets text so the test can show that the shortcut neither erases it nor selects
        // it.
        QTest::keyClicks(caixa, "Maria");
        ReclamaAtalhos reclama;
        caixa->installEventFilter(&reclama);
        // Counted before the insert so the check below can see whether the refresh ran.
        const int produtos = m_dm->tbEstoque->recordCount();
        // The row is inserted through a second connection, so the data module sees it only after a
        // refresh.
        Sql::exec(m_db->connection("outra"), "INSERT INTO ESTOQUE (IDESTOQUE, DESCRICAOPRODUTO) VALUES (902, 'Papel A3')");
        int logins = 0;
        ModalScript roteiro;
        roteiro.steps = {[&](QWidget *w) {
            logins += qobject_cast<TSegLoginForm *>(w) ? 1 : 0;
            static_cast<QDialog *>(w)->reject();
        }};
        QTest::keySequence(caixa, tecla);
        // Waits for the login form, which may open after the key event returns; Ctrl+A must open
        // none.
        QTRY_COMPARE(logins, tecla == QKeySequence("Ctrl+U") ? 1 : 0);
        // Only Ctrl+A refreshes the stock table, adding the new row to the count.
        QCOMPARE(m_dm->tbEstoque->recordCount(), produtos + (tecla == QKeySequence("Ctrl+A") ? 1 : 0));
        // The text stays and nothing is selected, so the key went to the command and not to the
        // box.
        QCOMPARE(caixa->text(), QString("Maria"));
        QCOMPARE(caixa->selectedText(), QString());
        // Removes the inserted product and refreshes, so later tests count from the same stock.
        sql("DELETE FROM ESTOQUE WHERE IDESTOQUE = 902");
        m_dm->tbEstoque->refresh();
        tela.close();
    }

    void atualizarBaseDeDados()
    {
        TTelaPrincipal tela;
        // The stock table is open as soon as the window is built.
        QVERIFY(m_dm->tbEstoque->active());
        // The cash query is closed first, to show that the refresh does not reopen it.
        m_dm->qryCaixa->close();
        const int antes = m_dm->tbEstoque->recordCount();
        // Another workstation's new product.
        Sql::exec(m_db->connection("outra"), "INSERT INTO ESTOQUE (IDESTOQUE, DESCRICAOPRODUTO) VALUES (901, 'Papel A4')");
        tela.acao("Arquivo_AtualizarBaseDeDados")->trigger();
        // The command refreshes the stock table, which now has one row more.
        QCOMPARE(m_dm->tbEstoque->recordCount(), antes + 1);
        QVERIFY(!m_dm->qryCaixa->active());
        // Removes the product and refreshes so later tests count from the same stock.
        sql("DELETE FROM ESTOQUE WHERE IDESTOQUE = 901");
        m_dm->tbEstoque->refresh();
    }

    void calculadora()
    {
        TTelaPrincipal tela;
        QString aberta;
        ModalScript roteiro;
        roteiro.steps = {[&](QWidget *w) {
            // Only a TCalculadora sets the title; any modal window is then rejected as a QDialog.
            if (qobject_cast<TCalculadora *>(w))
                aberta = w->windowTitle();
            static_cast<QDialog *>(w)->reject();
        }};
        tela.acao("Utilitarios_Calculadora")->trigger();
        // The calculator must have been shown with the "Calculadora" title.
        QCOMPARE(aberta, QString("Calculadora"));
    }
};

QTEST_MAIN(TestTelaPrincipalMenus)
#include "tst_telaprincipal_menus.moc"

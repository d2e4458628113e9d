#pragma once
#include "core/ui/navegacao.h"
#include "platform/placement.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class DbImage;
class PainelClientes;
class PainelPendencias;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;
class TSegFormPolicy;
class TSegSecurityManager;
class TStatusBarPro;

// The main window: the hub every other window is opened from. Life cycle and
// login (telaprincipal.cpp), layout (telaprincipal_layout.cpp), status bar
// (telaprincipal_status.cpp), menus and actions (telaprincipal_menus.cpp), the
// shell's own commands (telaprincipal_comandos.cpp), window openers
// (telaprincipal_aberturas.cpp) and the error handler (telaprincipal_erro.cpp).
class TTelaPrincipal : public QMainWindow, public Navegacao
{
    Q_OBJECT
public:
    explicit TTelaPrincipal(QWidget *parent = nullptr);
    ~TTelaPrincipal() override;

    // ---- What the feature windows ask of it (Navegacao) ---------------------
    QWidget *janela() override { return this; }
    PesquisaCliente pesquisaCliente() const override;

    // ---- Life cycle --------------------------------------------------------
    // The start-up login was refused: the program ends without showing the window.
    bool LoginRecusado() const { return m_loginRecusado; }
    void FormShow();
    // Whether the window may close (the backup question).
    bool FormCloseQuery();
    // Writes the search preferences and history, disconnects, ends the program.
    void FormClose();
    void FormResize();
    // Ends the program without the close question (a refused login).
    void EncerrarPrograma();

    // ---- Login and rights --------------------------------------------------
    // Logs the present user out and, when the settings row can be read and asks
    // for passwords, runs the login. While the database cannot be read only the
    // network set-up, the Firebird window and "Sair" stay usable. False when the
    // login was refused (the caller ends the program). Run at creation and after
    // every reconnection.
    bool ControlarAcesso();
    // The settings row could be read: the security state is known.
    bool SegurancaConhecida() const { return m_segurancaConhecida; }
    void segSecurityManager1FailedLogin();
    void segSecurityManager1SuccessfulLogin();
    bool VerificaAdministrador();
    void LiberarMenusAdministrador();

    // ---- Customer panel methods other windows call --------------------------
    void AbrirCadastroCliente(int id);
    void AtualizarConsulta();

    // ---- Window openers ------------------------------------------------------
    // The window part of a command: what opens its window (with the window's own
    // set-up). A command whose opener is not registered stays disabled. The
    // command's own checks and modes run before the opener (see ComandosComJanela).
    // Registering again replaces the opener; an empty function unregisters.
    using Abertura = std::function<void()>;
    void RegistrarAbertura(const QString &comando, Abertura abrir);
    bool AberturaRegistrada(const QString &comando) const { return m_aberturas.contains(comando); }
    // Every command name that needs an opener: actions, menu items, and
    // "TTelaFirebird" (Ctrl+Shift+8).
    QStringList ComandosComJanela() const;

    // ---- Commands with behaviour of the shell's own ---------------------------
    void Arquivo_AtualizarBaseDeDadosClick();
    void Arquivo_ReconfigurarRedeClick();
    void Arquivo_ApagarConfiguracoesDeRedeClick();
    void Cadastros_Clientes_TodosClick();
    void Cadastros_Colaboradores_FolhaDePagamentoClick();
    void Atendimento_AtualizarAgendaClick();
    void Relatorios_AuditoriaClick();
    // True only when the backup was confirmed and written.
    bool Utilitarios_BackupRapidoClick();
    void Utilitarios_CalculadoraClick();
    void Utilitarios_ManutencaoDeBancoDeDadosClick();
    void EscolherEstilo(int opcao);
    void Acesso_AlterarUsuarioClick();
    void Acesso_AlterarSenhaClick();
    void Acesso_Configuracoes_PermissoesClick();
    void Acesso_Configuracoes_ControleDeUsuarioseSenhasClick();
    void Acesso_Configuracoes_UsarSenhasLogsNoProgramaClick();
    void Acesso_AcessoAoBancoDeDadosClick();
    void Ajuda_ManualDoProgramaClick();
    void Ajuda_ContratoDeLicencaDeUsoClick();
    void acCadastroClienteExecute();
    void acNovoClienteExecute();
    void acGraficaExecute();
    void acIncluirPedidoExecute();
    void acLocalizarPedidoExecute();
    void acLocalizarPedidoAvulsoExecute();
    void AbrirFirebird();

    // Texts of the shell's boxes.
    static QString TextoPerguntaEncerramento();
    static QString TextoBackupRapido(const QString &pasta, const QString &arquivo);
    static QString NomeArquivoBackupRapido(const QDateTime &momento);
    static QString TextoAcessoBancoDeDados(int nivel);
    static QString NomeNivelAcesso(int nivel);

    // ---- Menus and actions, by their object names ----------------------------
    QAction *acao(const QString &nome) const override { return m_acoes.value(nome); }
    QMenu *menu(const QString &nome) const { return m_menus.value(nome); }
    QList<QAction *> acoes() const { return m_acoes.values(); }

    // ActionList1.
    QAction *acCadastroCliente, *acNovoCliente, *acGrafica, *acIncluirPedido, *acCopiadora, *acEstoque;
    QAction *acCaixa, *acListaClientes, *acListaPedidos, *acListaPagamentos, *acLocalizarPedido;
    QAction *acLocalizarPedidoAvulso, *acBackup;
    QAction *acNovoPedido, *acTotalizarPedido, *acTotalizarItens, *acAlterarItem;
    QAction *acReceberParcela, *acReceberPedidoPorNumero, *acReceberPedidoAvulso;
    QAction *acLancarPedido, *acEstornarRecebimento, *acEstornarPedidoAvulso, *acQrCode;
    QAction *acImprimirCupomPedido, *acImprimirCupomAvulso, *acImprimirCupomTicket, *acImprimirCupomEntrega;
    QAction *acImprimirCupomModelo2Pedido, *acImprimirCupomModelo2Avulso, *acImprimirCupomModelo2Entrega;
    QAction *acImprimirRecibo2Vias, *acImprimirRecibo2ViasAvulso;
    QAction *acImprimirOrcamento1Via, *acImprimirOS, *acImprimirProtocolo, *acImprimirProtocoloComCanhoto;
    QAction *acImprimirDemonstrativo, *acImprimirFichaCliente, *acImprimirContrato;

    // ---- Components ---------------------------------------------------------
    TSegSecurityManager *segSecurityManager1;
    // The stored policies of this window, applied at every login.
    TSegFormPolicy *segFormPolicy1 = nullptr;
    QWidget *GridPanel1;
    QToolButton *sbCadastros, *sbClientes, *sbGrafica, *sbCopiadora, *sbPedidos, *sbPagamentos;
    QToolButton *sbCaixa, *sbAcesso, *sbBackup;
    QWidget *painelCadastros, *PanelPendencias, *painelLogotipo;
    PainelClientes *painelClientes;
    PainelPendencias *painelPendencias;
    DbImage *LogotipoEmpresa;
    TStatusBarPro *StatusBarPro1;
    QToolButton *sbFechar;
    FormPlacement FormPlacement1;

    // Hooks the shell calls; tests replace them.
    // Starts the program again (after a style change, once the close went through).
    std::function<void()> ReiniciarPrograma;
    // Opens a document through the desktop; false when it could not.
    std::function<bool(const QString &)> AbrirDocumento;
    // The quick backup after its question; true when the archive was written.
    std::function<bool()> ExecutarBackupRapido;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sizes the window to its screen's work area, frame and title bar included;
    // again when the frame it was sized with changes (known only on the screen).
    void OcuparAreaDeTrabalho();
    void ReajustarAMoldura();
    // Looks at the frame for a while after showing: some window managers set it
    // after the window is exposed.
    void AcompanharMoldura();
    void FormCreate();
    void montarTela();
    void montarStatus();
    void montarMenus();
    void montarAcoes();
    void RegistrarAberturas();
    // The receive, post and reverse commands and the counter sale (telaprincipal_receber.cpp).
    void RegistrarAberturasRecebimento();
    void RegistrarAberturasListas();
    // The printouts handed to customers and their commands.
    void RegistrarImpressos();
    // Caption and status panels 0 to 2.
    void AtualizarStatus();
    // Enabled state of every command from its opener and the security state.
    void AtualizarDisponibilidade();
    bool disponivel(const QString &nome) const;
    // Applies the form policies; a policy giving a command back never enables
    // one that is not usable now (no window, security state unknown).
    void AplicarPoliticas();
    void RestringirIndisponiveis();
    // What the policy designer never offers.
    QList<QObject *> IgnoradosPelasPermissoes() const;
    // Runs the registered opener of a command (nothing when there is none).
    void Abrir(const QString &comando);
    // The customer grid holds a selected customer; else the warning.
    bool ClienteSelecionado();
    // Ctrl+Shift+1/2/8, seen before any control of the window.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores, quint32 teclaNativa);
    // The key is the shortcut of a usable command of the window.
    bool AtalhoDeComando(const QKeyEvent &tecla) const;

    QAction *novaAcao(const QString &nome, const QString &legenda, const QKeySequence &atalho = {});
    QAction *itemMenu(QMenu *menu, const QString &nome, const QString &legenda,
                      const QKeySequence &atalho, const std::function<void()> &executar,
                      const QString &abertura = QString());
    QAction *itemAcao(QMenu *menu, const QString &nome, const QString &legenda,
                      const QKeySequence &atalho, QAction *acao);
    QMenu *novoMenu(QMenu *pai, const QString &nome, const QString &legenda);
    QToolButton *botaoBarra(const QString &nome, const QString &legenda, QAction *acao);

    // The frame (width, height) the window had when it was last fitted to the
    // work area; invalid while it is not fitted.
    QSize m_molduraAjustada;
    static constexpr int kVerificacoesMoldura = 50;   // 5 s at 100 ms
    class QTimer *m_assentando = nullptr;
    int m_verificacoesMoldura = 0;
    bool m_ajustando = false;
    QWidget *m_centro = nullptr;          // the logo's column
    class QBoxLayout *m_meio = nullptr;   // left panel, logo column, right panel
    QHash<QString, QAction *> m_acoes;
    QHash<QString, QMenu *> m_menus;
    QHash<QAction *, QString> m_aberturaDe;     // command -> opener it needs
    QHash<QAction *, QAction *> m_segue;        // menu item -> action it runs
    QHash<QString, Abertura> m_aberturas;
    bool m_loginRecusado = false;
    bool m_segurancaConhecida = false;
    bool m_fechada = false;
    bool m_semPergunta = false;
    bool m_reiniciar = false;
    int m_conexoes = 0;   // connection changes seen (reconnection check)
};

extern TTelaPrincipal *TelaPrincipal;

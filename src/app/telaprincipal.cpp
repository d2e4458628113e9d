#include "app/telaprincipal.h"
#include "core/util/datasetroutines.h"
#include "core/security/formpolicy.h"
#include "core/data/configrow.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "core/security/admincheck.h"
#include "core/security/loginhook.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "admin/backup/backuphook.h"
#include "ground/translation.h"
#include "registers/cliente/painelclientes.h"
#include "orders/pendencias/painelpendencias.h"
#include "core/util/sharedparams.h"
#include "core/ui/telaprincipal_erro.h"
#include "app/telaprincipal_status.h"
#include "app/startup.h"
#include "core/util/fileversion.h"
#include "ground/shellroutines.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"
#include "platform/dbwidgets/dbimage.h"
#include "ground/prompt.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

TTelaPrincipal *TelaPrincipal = nullptr;

namespace {
const QString kIniBloqueado = QStringLiteral("Verifique se o arquivo ZUV.INI está liberado para gravação!");
} // namespace

TTelaPrincipal::TTelaPrincipal(QWidget *parent)
    : QMainWindow(parent), FormPlacement1(this, QStringLiteral("Form"))
{
    setObjectName(QStringLiteral("TelaPrincipal"));
    if (!TelaPrincipal) {
        TelaPrincipal = this;
        DefinirNavegacao(this);
    }

    segSecurityManager1 = new TSegSecurityManager(QString(), this);
    segSecurityManager1->setObjectName(QStringLiteral("segSecurityManager1"));
    segSecurityManager1->OnFailedLogin = [this](TSegSecurityManager &) { segSecurityManager1FailedLogin(); };
    segSecurityManager1->OnSuccessfulLogin = [this](TSegSecurityManager &) { segSecurityManager1SuccessfulLogin(); };

    ReiniciarPrograma = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    };
    AbrirDocumento = [](const QString &arquivo) { return ExecutarPrograma(arquivo); };
    ExecutarBackupRapido = [] { return BackupRapido(); };

    montarTela();
    montarStatus();
    montarAcoes();
    montarMenus();
    RegistrarAberturas();
    RegistrarImpressos();

    // Policies are applied at each login, not at loading.
    segSecurityManager1->setActive(false);
    segSecurityManager1->PermissionBindary().setStorage(TSegPermissionBindary::psTable);
    segFormPolicy1 = new TSegFormPolicy(this);
    segFormPolicy1->setSecurityManager(segSecurityManager1);
    connect(segFormPolicy1, &TSegFormPolicy::aplicada, this, &TTelaPrincipal::RestringirIndisponiveis);

    if (dmZUV) {
        connect(dmZUV, &TdmZUV::conexaoAlterada, this, [this] { ++m_conexoes; });
        // The company's names are shown as soon as they are saved, not at the next start.
        connect(dmZUV->tbEmpresa, &DataSet::dataSetChanged, this, &TTelaPrincipal::AtualizarStatus);
    }
    // Sees every key of the window's controls first.
    qApp->installEventFilter(this);

    FormCreate();
    OcuparAreaDeTrabalho();
}

TTelaPrincipal::~TTelaPrincipal()
{
    qApp->removeEventFilter(this);
    if (TelaPrincipal == this)
        TelaPrincipal = nullptr;
    RetirarNavegacao(this);
}

Navegacao::PesquisaCliente TTelaPrincipal::pesquisaCliente() const
{
    if (!painelClientes)
        return {};
    return {PainelClientes::CamposPesquisa.value(painelClientes->comboCampoPesquisa->currentIndex()),
            painelClientes->campoPesquisa->text()};
}

void TTelaPrincipal::FormCreate()
{
    FormPlacement1.restore();

    if (!ControlarAcesso()) {
        m_loginRecusado = true;
        return;
    }

    VersaoExecutavel = VersaoPrograma();
    if (VersaoExecutavel.isEmpty())
        return;
    DataRecebimento = QDateTime::currentDateTime();
    painelClientes->LerPreferencias();
    painelClientes->CarregarHistoricoBusca();
}

// ---- Login and rights ------------------------------------------------------

bool TTelaPrincipal::ControlarAcesso()
{
    // A reconnection may reach another database: its users decide anew.
    LimparSessao();
    StatusBarPro1->setTextoPainel(3, QString());
    m_segurancaConhecida = dmZUV && dmZUV->tbConfig->active();
    // The previous user's restrictions go; the policies stored in this database come.
    segFormPolicy1->Liberar();
    segFormPolicy1->Loaded();
    AtualizarDisponibilidade();
    if (!m_segurancaConhecida)
        return true;
    if (ConfigRow(dmZUV->tbConfig).UsarSenhas())
        return ExecutarLogin(*segSecurityManager1, isVisible() ? this : nullptr);
    LiberarMenusAdministrador();
    return true;
}

void TTelaPrincipal::segSecurityManager1FailedLogin()
{
    Prompt::warning(QStringLiteral("Falha na autenticação do Usuário/Senha"));
}

void TTelaPrincipal::segSecurityManager1SuccessfulLogin()
{
    const QString usuario = segSecurityManager1->CurrentUser();
    StatusBarPro1->setTextoPainel(3, usuario);
    if (dmZUV)
        dmZUV->LancarLog(usuario, QStringLiteral("Login"), QString(), QString(), 0);
    LiberarMenusAdministrador();
    NivelAcesso = segSecurityManager1->LevelNumber();
}

bool TTelaPrincipal::VerificaAdministrador()
{
    return ::VerificaAdministrador();
}

void TTelaPrincipal::LiberarMenusAdministrador()
{
    // Decided on the administrator flag, not on the login name.
    const Sessao &s = SessaoAtual();
    if (s.logado() && !s.IsAdmin)
        return;
    for (const char *nome : {"Acesso", "Acesso_Configuracoes"})
        if (QMenu *m = menu(QLatin1String(nome))) {
            const bool usar = m_segurancaConhecida;
            if (!m->menuAction()->isVisible())
                m->menuAction()->setVisible(true);
            if (m->isEnabled() != usar)
                m->setEnabled(usar);
            if (m->menuAction()->isEnabled() != usar)
                m->menuAction()->setEnabled(usar);
        }
    for (const char *nome : {"Acesso_Configuracoes_Permissoes", "Acesso_Configuracoes_ControleDeUsuarioseSenhas",
                             "Acesso_Configuracoes_UsarSenhasLogsNoPrograma"})
        if (QAction *a = acao(QLatin1String(nome))) {
            if (!a->isVisible())
                a->setVisible(true);
            const bool usar = disponivel(a->objectName());
            if (a->isEnabled() != usar)
                a->setEnabled(usar);
        }
    AplicarPoliticas();
}

// ---- Showing -----------------------------------------------------------------

void TTelaPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    try {
        FormShow();
    } catch (const std::exception &e) {
        MostraErro(e);
    }
}

void TTelaPrincipal::FormShow()
{
    OcuparAreaDeTrabalho();
    AcompanharMoldura();

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });

    AtualizarStatus();

    DataSet *config = dmZUV ? dmZUV->tbConfig : nullptr;
    if (!TemLinha(config))
        return;   // nothing below can be read: the database is out of reach
    ConfigRow cfg(config);
    if (cfg.Versao() != VersaoExecutavel) {
        // The program's own bookkeeping: written whatever the user's access level
        // (through the data set a read-only user would be refused at every start).
        Sql::exec(dmZUV->zcFirebird(), QStringLiteral("UPDATE CONFIG SET VERSAO = ?"), {VersaoExecutavel});
        config->refresh();
    }
    if (CarregarArquivoIdioma(cfg.Idioma()))
        TraduzirFormularios({this}, ArquivoIdioma.get());
    if (cfg.AtualizarAgenda())
        Atendimento_AtualizarAgendaClick();
}

void TTelaPrincipal::OcuparAreaDeTrabalho()
{
    QScreen *tela = screen();
    if (!tela || isMaximized() || isFullScreen() || m_ajustando)
        return;
    m_ajustando = true;
    const auto fim = qScopeGuard([this] { m_ajustando = false; });
    const QRect area = tela->availableGeometry();
    if (!testAttribute(Qt::WA_WState_Created)) {
        // Not on the screen yet: placed by its frame, so that the title bar lands
        // inside the area whenever the window manager tells the frame.
        m_molduraAjustada = frameGeometry().size() - geometry().size();
        resize(area.size() - m_molduraAjustada);
        move(area.topLeft());
        return;
    }
    // Placing the window may be what makes its frame known: then once more.
    for (int vez = 0; vez < 2; ++vez) {
        const QSize moldura = frameGeometry().size() - geometry().size();
        const QPoint canto = geometry().topLeft() - frameGeometry().topLeft();
        m_molduraAjustada = moldura;
        setGeometry(QRect(area.topLeft() + canto, area.size() - moldura));
        if (frameGeometry().size() - geometry().size() == moldura)
            break;
    }
}

void TTelaPrincipal::ReajustarAMoldura()
{
    // A window manager tells the frame only once the window is on the screen,
    // sometimes at a moment no event marks (hence AcompanharMoldura): until then
    // the window was fitted without it, the title bar above the area. Fit again
    // with the frame it really has.
    if (m_molduraAjustada.isValid() && isVisible() && !m_ajustando
        && frameGeometry().size() - geometry().size() != m_molduraAjustada)
        OcuparAreaDeTrabalho();
}

void TTelaPrincipal::AcompanharMoldura()
{
    if (!m_assentando) {
        m_assentando = new QTimer(this);
        m_assentando->setInterval(100);
        connect(m_assentando, &QTimer::timeout, this, [this] {
            ReajustarAMoldura();
            if (++m_verificacoesMoldura >= kVerificacoesMoldura)
                m_assentando->stop();
        });
    }
    m_verificacoesMoldura = 0;
    m_assentando->start();
}

void TTelaPrincipal::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    ReajustarAMoldura();
}

void TTelaPrincipal::AtualizarStatus()
{
    const DataSet *empresa = dmZUV ? dmZUV->tbEmpresa : nullptr;
    const bool temEmpresa = TemLinha(empresa);
    const auto campo = [&](const char *nome) {
        return temEmpresa ? empresa->fieldByName(QLatin1String(nome))->asString() : QString();
    };
    setWindowTitle(QStringLiteral("ZUV - ") + campo("NOMEFANTASIA"));
    StatusBarPro1->setTextoPainel(0, campo("RAZAOSOCIAL"));
    StatusBarPro1->setTextoPainel(1, VersaoExecutavel);
    StatusBarPro1->setTextoPainel(2, TextoPainelBanco());
}

// ---- Keys and size -----------------------------------------------------------

bool TTelaPrincipal::eventFilter(QObject *watched, QEvent *event)
{
    // Shown on the screen: the window manager has given it its frame by now.
    if (event->type() == QEvent::Expose && watched == windowHandle())
        ReajustarAMoldura();
    // The commands' shortcuts win over the controls' own (Ctrl+U, Ctrl+A in the search box).
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this && AtalhoDeComando(*static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() == this) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (FormKeyDown(k->key(), k->modifiers(), k->nativeVirtualKey()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TTelaPrincipal::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores, quint32 teclaNativa)
{
    const Qt::KeyboardModifiers mods = modificadores & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods != (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    // With Shift held the key arrives as the shifted symbol on most layouts.
    const auto eh = [&](char digito, std::initializer_list<int> teclas) {
        return teclaNativa == quint32(digito) || std::find(teclas.begin(), teclas.end(), tecla) != teclas.end();
    };
    const auto tamanho = [this](int largura, int altura) {
        m_molduraAjustada = QSize();   // the user's size from now on
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        const QSize moldura = frameGeometry().size() - geometry().size();
        resize(QSize(largura, altura) - moldura);
    };
    if (eh('1', {Qt::Key_1, Qt::Key_Exclam})) {
        tamanho(800, 566);
        return true;
    }
    if (eh('2', {Qt::Key_2, Qt::Key_At, Qt::Key_QuoteDbl})) {
        tamanho(1024, 734);
        return true;
    }
    if (eh('8', {Qt::Key_8, Qt::Key_Asterisk})) {
        AbrirFirebird();
        return true;
    }
    return false;
}

void TTelaPrincipal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
    ReajustarAMoldura();
}

void TTelaPrincipal::FormResize()
{
    const bool largo = width() > 980;
    LogotipoEmpresa->setVisible(largo);
    // Without the logo its column shrinks to the small pictures, leaving the room to the panels.
    m_meio->setStretchFactor(m_centro, largo ? 3 : 0);
}

// ---- Closing -------------------------------------------------------------------

QString TTelaPrincipal::TextoPerguntaEncerramento()
{
    return QStringLiteral("FAÇA SEMPRE cópia de segurança (BACKUP) dos dados e\rarmazene o arquivo em um LOCAL DIFERENTE deste computador!"
                          "\r\rClique no botão BACKUP para a cópia automática\re encerramento do programa."
                          "\r\rConfirma o encerramento do programa?");
}

bool TTelaPrincipal::FormCloseQuery()
{
    const DataSet *config = dmZUV ? dmZUV->tbConfig : nullptr;
    if (!config || !config->active()) {
        Prompt::warning(QStringLiteral("Lembre-se de fazer manualmente um backup (cópia) dos dados!"));
        return true;
    }
    if (!config->isEmpty() && !ConfigRow(const_cast<DataSet *>(config)).SolicitarBackup())
        return true;
    for (;;) {
        const Prompt::Button resposta =
            MensagemComBotoes(TextoPerguntaEncerramento(), Prompt::Kind::Warning,
                              Prompt::Yes | Prompt::Cancel | Prompt::Retry,
                              {QStringLiteral("&Sim"), QStringLiteral("&Cancelar"), QStringLiteral("&Backup")});
        if (resposta == Prompt::Yes)
            return true;
        if (resposta != Prompt::Retry)
            return false;
        // The program ends only on a backup that was written; otherwise ask again.
        bool copiado = false;
        try {
            copiado = Utilitarios_BackupRapidoClick();
        } catch (const std::exception &e) {
            MostraErro(e);
        }
        if (copiado)
            return true;
    }
}

void TTelaPrincipal::closeEvent(QCloseEvent *event)
{
    if (!m_fechada) {
        bool fechar = m_semPergunta;
        if (!fechar) {
            try {
                fechar = FormCloseQuery();
            } catch (const std::exception &e) {
                MostraErro(e);
                fechar = false;
            }
        }
        if (!fechar) {
            m_reiniciar = false;
            event->ignore();
            return;
        }
        FormClose();
    }
    event->accept();
}

void TTelaPrincipal::FormClose()
{
    m_fechada = true;
    // Settings are written one by one: a zuv.ini that cannot be written is reported
    // once and the program still ends. One that cannot be used at all (damaged,
    // unreadable) is told by its own reason, which start-up may have told already.
    bool avisado = false;
    const auto gravar = [&avisado](const std::function<void()> &passo) {
        try {
            passo();
        } catch (const ZuvError &) {
            if (!avisado && !AvisarArquivoIniRecusado(QStringLiteral("zuv")))
                Prompt::error(kIniBloqueado);
            avisado = true;
        }
    };
    gravar([this] { painelClientes->GravarPreferencias(); });
    gravar([this] { painelClientes->GravarHistoricoBusca(); });

    if (dmZUV && dmZUV->conectado())
        dmZUV->FecharArquivos();
    ArquivoIdioma.reset();

    // Started only now, with the database released, so the new process can open it.
    if (m_reiniciar && ReiniciarPrograma)
        ReiniciarPrograma();
    QCoreApplication::quit();
}

void TTelaPrincipal::EncerrarPrograma()
{
    m_semPergunta = true;
    if (!close())
        m_semPergunta = false;
}

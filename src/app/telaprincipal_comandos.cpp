/*
 * Carries the main window's own commands: the texts of its boxes, and the checks, table opening
 * and modes each command goes through before it hands over to the registered opener through Abrir.
 * Several administrative commands first call VerificaAdministrador and stop when it fails.
 * Customer and order commands need a row in the shared customer query and load that customer
 * before the window opens. Some commands write to the log through the shared data module, and the
 * quick backup and document opening go through the replaceable hooks ExecutarBackupRapido and
 * AbrirDocumento.
 */
#include "core/util/datasetroutines.h"
#include "core/data/dmzuv.h"
#include "core/security/loginhook.h"
#include "core/security/securitymanager.h"
#include "core/security/session.h"
#include "ground/inifile.h"
#include "core/ui/calculadora.h"
#include "registers/cliente/painelclientes.h"
#include "orders/pendencias/painelpendencias.h"
#include "core/util/sharedparams.h"
#include "app/telaprincipal.h"
#include "ground/shellroutines.h"
#include "ground/prompt.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace {

// Values of the implementer's choosing: where the manuals and support are.
const QString kSiteManuais = QStringLiteral("www.zuvsistemas.com.br/manuais");
// The two addresses below are shown only in the database maintenance warning.
const QString kEmailSuporte = QStringLiteral("suporte@zuvsistemas.com.br");
const QString kEmailCopia = QStringLiteral("atendimento@zuvsistemas.com.br");

// Reads the current row of the customer query; callers check with TemLinha that a row exists
// first.
int idClienteSelecionado()
{
    return dmZUV->qryCadastro->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger();
}

} // namespace

// ---- Texts -------------------------------------------------------------------

QString TTelaPrincipal::NomeArquivoBackupRapido(const QDateTime &momento)
{
    // The name holds the day, month, two-digit year, hour and minute, with no seconds, so two
    // quick backups in the same minute get the same name and the second overwrites the first, as
    // the box text warns.
    return QStringLiteral("backup_zuv8_") + momento.toString(QStringLiteral("ddMMyy_hhmm")) + QStringLiteral(".zip");
}

// Lines are broken with \r throughout. The folder is inserted as given, so any trailing separator
// is the caller's.
QString TTelaPrincipal::TextoBackupRapido(const QString &pasta, const QString &arquivo)
{
    return QStringLiteral("O backup é sua única garantia contra perda de dados.\r\r"
                          "Os desenvolvedores não se responsabilizam por perdas e danos\r"
                          "que não possam ser recuperados por falta de backup!\r\r"
                          "Mantenha cópias do arquivo de backup em locais/mídias seguros e\r"
                          "diferentes do computador onde o sistema está instalado.\r\r\r"
                          "Características do backup rápido: \r Pasta:  ")
           + pasta + QStringLiteral("\r Arquivo:  ") + arquivo
           + QStringLiteral("\r(será sobreposto o arquivo gravado com o mesmo nome)");
}

QString TTelaPrincipal::NomeNivelAcesso(int nivel)
{
    // The index is the access level, 0 to 5; levels 4 and 5 both name free access.
    static const char *const nomes[] = {"NEGADO", "LEITURA", "GRAVAÇÃO", "EXCLUSÃO", "LIVRE - NÍVEL 4",
                                        "LIVRE - NÍVEL 5"};
    // A level below 0 or above 5 gives an empty string, so the access box then ends with no
    // current form.
    return nivel >= 0 && nivel <= 5 ? QString::fromUtf8(nomes[nivel]) : QString();
}

QString TTelaPrincipal::TextoAcessoBancoDeDados(int nivel)
{
    return QStringLiteral("ALTERE a Permissão de Acesso deste item de menu\rutilizando o Controle de Usuários e Senhas,\r"
                          "para uma das seguintes formas de permissão,\rnas principais tabelas do banco de dados:\r"
                          " 1 - Somente LEITURA\r 2 - Permite GRAVAÇÃO/Alteração/Edição\r 3 - Permite EXCLUSÃO\r"
                          " 4 - Acesso LIVRE\r 5 - Acesso LIVRE\r\rForma de permissão atual:  ")
           + NomeNivelAcesso(nivel);
}

// ---- Arquivo -------------------------------------------------------------------

void TTelaPrincipal::Arquivo_AtualizarBaseDeDadosClick()
{
    // Without the data module there is nothing to refresh. Only open datasets are refreshed;
    // closed ones stay closed.
    if (!dmZUV)
        return;
    for (DataSet *ds : {dmZUV->tbCadastro, dmZUV->tbPedido, dmZUV->tbEstoque, dmZUV->qryCaixa})
        if (ds->active())
            ds->refresh();
}

void TTelaPrincipal::Arquivo_ReconfigurarRedeClick()
{
    if (!VerificaAdministrador())
        return;
    // m_conexoes counts connection changes. When the opener leaves it unchanged, the connection
    // stayed as it was and the login is not run again.
    const int antes = m_conexoes;
    Abrir(QStringLiteral("Arquivo_ReconfigurarRede"));
    if (m_conexoes == antes)
        return;
    // Another database may now be open: it shows itself and asks for its own login.
    AtualizarStatus();
    // A refused login for the new database ends the program without the close question.
    if (!ControlarAcesso())
        EncerrarPrograma();
}

void TTelaPrincipal::Arquivo_ApagarConfiguracoesDeRedeClick()
{
    if (VerificaAdministrador())
        Abrir(QStringLiteral("Arquivo_ApagarConfiguracoesDeRede"));
}

// ---- Cadastros and Atendimento -------------------------------------------------

void TTelaPrincipal::AbrirCadastroCliente(int id)
{
    PainelClientes::AbrirCadastroCliente(id);
}

void TTelaPrincipal::AtualizarConsulta()
{
    PainelClientes::AtualizarConsulta();
}

void TTelaPrincipal::Cadastros_Clientes_TodosClick()
{
    painelClientes->Cadastros_Clientes_TodosClick();
}

void TTelaPrincipal::Cadastros_Colaboradores_FolhaDePagamentoClick()
{
    DataSet *funcionarios = dmZUV->tbFuncionario;
    if (!funcionarios->active())
        funcionarios->open();
    // On an empty table the warning shows and the table closes here, before the scope guard below
    // exists.
    if (funcionarios->isEmpty()) {
        Prompt::warning(QStringLiteral("Não existem colaboradores cadastrados."));
        funcionarios->close();
        return;
    }
    // From here on both tables close when the method returns, even when the opener throws, and
    // even a table that was already open before this method.
    const auto fechar = qScopeGuard([] {
        dmZUV->tbFuncionario->close();
        dmZUV->tbFolhaPagto->close();
    });
    if (!dmZUV->tbFolhaPagto->active())
        dmZUV->tbFolhaPagto->open();
    Abrir(QStringLiteral("Cadastros_Colaboradores_FolhaDePagamento"));
}

bool TTelaPrincipal::ClienteSelecionado()
{
    // A row in the customer query counts as a selected customer; without the data module there is
    // none.
    if (dmZUV && TemLinha(dmZUV->qryCadastro))
        return true;
    Prompt::warning(QStringLiteral("Selecione um cliente para incluir/visualizar pedidos!"));
    return false;
}

void TTelaPrincipal::acCadastroClienteExecute()
{
    // The current customer's record is loaded only when a row exists, but the window opens either
    // way.
    if (dmZUV && TemLinha(dmZUV->qryCadastro))
        AbrirCadastroCliente(idClienteSelecionado());
    OrigemChamada = 0;
    Abrir(QStringLiteral("acCadastroCliente"));
}

void TTelaPrincipal::acNovoClienteExecute()
{
    OrigemChamada = 1;
    Abrir(QStringLiteral("acNovoCliente"));
}

void TTelaPrincipal::acGraficaExecute()
{
    if (!ClienteSelecionado())
        return;
    // Loads the selected customer before the order window opens on it.
    AbrirCadastroCliente(idClienteSelecionado());
    Abrir(QStringLiteral("acGrafica"));
}

void TTelaPrincipal::acIncluirPedidoExecute()
{
    if (!ClienteSelecionado()) {
        // With no customer, focus goes to the panel's search field so one can be looked up.
        painelClientes->campoPesquisa->setFocus();
        return;
    }
    AbrirCadastroCliente(idClienteSelecionado());
    Abrir(QStringLiteral("acIncluirPedido"));
}

// The find-order window searches only in a mode of its own, so each action
// sets it (Ctrl+F and the panel's button included).
void TTelaPrincipal::acLocalizarPedidoExecute()
{
    ModoTela = 1;
    Abrir(QStringLiteral("acLocalizarPedido"));
}

void TTelaPrincipal::acLocalizarPedidoAvulsoExecute()
{
    ModoTela = 2;
    Abrir(QStringLiteral("acLocalizarPedidoAvulso"));
}

void TTelaPrincipal::Atendimento_AtualizarAgendaClick()
{
    painelPendencias->AtualizarAgenda();
}

void TTelaPrincipal::AbrirFirebird()
{
    Abrir(QStringLiteral("TTelaFirebird"));
}

// ---- Relatórios and Utilitários ------------------------------------------------

void TTelaPrincipal::Relatorios_AuditoriaClick()
{
    if (VerificaAdministrador())
        Abrir(QStringLiteral("Relatorios_Auditoria"));
}

bool TTelaPrincipal::Utilitarios_BackupRapidoClick()
{
    // The name is taken from the current time and shown in the question; Ok is the default button.
    const QString arquivo = NomeArquivoBackupRapido(QDateTime::currentDateTime());
    const Prompt::Button resposta =
        Prompt::ask(Prompt::Kind::Question, TextoBackupRapido(ProgramFolder(), arquivo), Prompt::Ok | Prompt::Cancel,
                    {}, QStringLiteral("Backup rápido dos dados"), Prompt::Ok);
    // Cancel or any answer other than Ok means no backup and false.
    if (resposta != Prompt::Ok)
        return false;
    // An unset hook counts as a backup not written, so the result is false.
    return ExecutarBackupRapido && ExecutarBackupRapido();
}

void TTelaPrincipal::Utilitarios_CalculadoraClick()
{
    TCalculadora calculadora(this);
    calculadora.Execute();
}

void TTelaPrincipal::EscolherEstilo(int opcao)
{
    // Written whatever the answer: the style shows at the next start.
    GravarIni(QStringLiteral("rede"), QStringLiteral("Estilo"), QStringLiteral("Opcao"), QString::number(opcao));
    if (!Prompt::question(QStringLiteral("É necessário REINICIAR o programa para aplicar o estilo.\r\rDeseja reiniciar agora?")))
        return;
    // The flag must be set before close() so the close path sees it. When close() returns false
    // (the close was refused), it is cleared so a later close does not restart.
    m_reiniciar = true;
    if (!close())
        m_reiniciar = false;
}

void TTelaPrincipal::Utilitarios_ManutencaoDeBancoDeDadosClick()
{
    if (!VerificaAdministrador())
        return;
    // Joined with \r below; each empty string gives a blank line.
    const QStringList linhas = {
        QStringLiteral("Esta opção permite alterar o conteúdo dos arquivos de dados."),
        QStringLiteral("Alterações indevidas podem ocasionar erro no funcionamento do programa."),
        QString(),
        QStringLiteral("Antes de efetuar as alterações FAÇA BACKUP DOS DADOS!"),
        QString(),
        QStringLiteral("Caso hajam DÚVIDAS entre em contato com o SUPORTE TÉCNICO: "),
        QStringLiteral("e-mail:"),
        kEmailSuporte,
        QStringLiteral("(com cópia para ") + kEmailCopia + QLatin1Char(')'),
    };
    // The warning has only Ok, so it cannot stop the command: the log entry and the window follow
    // whatever the user does.
    Prompt::ask(Prompt::Kind::Warning, linhas.join(QLatin1Char('\r')), Prompt::Ok, {},
                QStringLiteral("Manutenção de banco de dados"));
    // Logged under the session's user name before the window opens.
    dmZUV->LancarLog(SessaoAtual().UserName, QStringLiteral("manutenção"), QString(), QString(), 0);
    Abrir(QStringLiteral("Utilitarios_ManutencaoDeBancoDeDados"));
}

// ---- Acesso ----------------------------------------------------------------------

void TTelaPrincipal::Acesso_AlterarUsuarioClick()
{
    // Runs the login with the security manager whether or not someone is logged in.
    ExecutarLogin(*segSecurityManager1, this);
}

void TTelaPrincipal::Acesso_AlterarSenhaClick()
{
    // Changing the password needs a logged-in session; without one only the warning shows.
    if (!SessaoAtual().logado()) {
        Prompt::warning(QStringLiteral("Faça login para alterar a senha!"));
        return;
    }
    Abrir(QStringLiteral("Acesso_AlterarSenha"));
}

void TTelaPrincipal::Acesso_Configuracoes_PermissoesClick()
{
    // The policies restrict users: only an administrator may change them.
    if (!VerificaAdministrador())
        return;
    Abrir(QStringLiteral("Acesso_Configuracoes_Permissoes"));
    // Runs after the designer closes, whatever was done in it.
    LiberarMenusAdministrador();
}

void TTelaPrincipal::Acesso_Configuracoes_ControleDeUsuarioseSenhasClick()
{
    if (!VerificaAdministrador())
        return;
    // The log entry names the security manager's current user and is written before the window
    // opens.
    dmZUV->LancarLog(segSecurityManager1->CurrentUser(), QStringLiteral("Acesso"),
                     QStringLiteral("Controle de Usuários"), QString(), 0);
    Abrir(QStringLiteral("Acesso_Configuracoes_ControleDeUsuarioseSenhas"));
}

void TTelaPrincipal::Acesso_Configuracoes_UsarSenhasLogsNoProgramaClick()
{
    // Only the refused attempt is logged here; opening the window writes no entry.
    if (VerificaAdministrador())
        Abrir(QStringLiteral("Acesso_Configuracoes_UsarSenhasLogsNoPrograma"));
    else
        dmZUV->LancarLog(segSecurityManager1->CurrentUser(), QStringLiteral("Tentativa"), QStringLiteral("Utilizar"),
                         QStringLiteral("Senhas"), 0);
}

void TTelaPrincipal::Acesso_AcessoAoBancoDeDadosClick()
{
    // The Retry button is relabelled "&Ajuda". Choosing it leads to the manual's question; Ok just
    // closes.
    const Prompt::Button resposta =
        MensagemComBotoes(TextoAcessoBancoDeDados(NivelAcesso), Prompt::Kind::Information, Prompt::Ok | Prompt::Retry,
                          {QStringLiteral("&Ok"), QStringLiteral("&Ajuda")});
    if (resposta == Prompt::Retry)
        Ajuda_ManualDoProgramaClick();
}

// ---- Ajuda -------------------------------------------------------------------------

void TTelaPrincipal::Ajuda_ManualDoProgramaClick()
{
    const QString texto = QStringLiteral("Para a visualização e impressão dos nossos manuais é necessário\r"
                                         "que o ADOBE READER esteja instalado em seu micro.\r\r"
                                         "Caso não tenha este programa instalado, acesse o link abaixo\r"
                                         "e faça o download e a instalação do programa:\r\r")
                          + kSiteManuais;
    // Only Cancel stops; any other result goes on to open the manual.
    if (Prompt::ask(Prompt::Kind::Question, texto, Prompt::Ok | Prompt::Cancel) == Prompt::Cancel)
        return;
    // ProgramFolder() is joined with no separator, so the path is right only when the folder ends
    // in one. The hook's result is not looked at.
    AbrirDocumento(ProgramFolder() + QStringLiteral("zuv.pdf"));
}

void TTelaPrincipal::Ajuda_ContratoDeLicencaDeUsoClick()
{
    // The same document as the manual, opened without the question first.
    AbrirDocumento(ProgramFolder() + QStringLiteral("zuv.pdf"));
}

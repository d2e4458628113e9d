/*
 * Holds the set-up window's rules. FormCreate fills the fields from the stored settings. FormShow
 * then selects the stored role by checking radios and calling the click handlers in the order a
 * user would. The handlers keep m_caminho, the enabled widgets, the path field and the memo in
 * step with the chosen role. ConfigAtual reads the form back into a ConfigRede, which the
 * connection test and botaoConfirmarClick hand to rede.h. Confirming validates, shows its
 * warnings, writes rede.ini and only then accepts.
 */
#include "admin/rede/telarede.h"

#include "ground/inifile.h"
#include "core/util/systemprobes.h"
#include "ground/zuverror.h"
#include "ground/prompt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Reads the stored password straight from rede.ini's Pass key. The window uses it only to know
// whether one exists and as the password of a connection test whose box was left blank.
QString senhaGravada()
{
    return LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Pass"));
}

// Workstation guidance. It fills the memo when the workstation option is chosen and ends the help
// text.
QString textoEstacao()
{
    return QStringLiteral("Na estação, informe o IP (ou o nome) do Centralizador, o local do banco de dados no "
                          "Centralizador (o caminho do arquivo lá, ou o apelido definido em "
                          "/etc/firebird/3.0/databases.conf) e o usuário e a senha do banco de dados.\n"
                          "Use \"Testar conexão\" para verificar se o Centralizador responde.");
}

} // namespace

// With no stored path the field starts at the single machine's database. m_caminho copies it, so
// rbServidorClick has a path to put back.
void TTelaRede::FormCreate()
{
    const ConfigRede c = LerConfigRede();
    edtDatabase->setText(c.database.isEmpty() ? BancoLocal() : c.database);
    m_caminho = edtDatabase->text();
    edtHostname->setText(c.hostname);
    edtUsuario->setText(c.usuario);
    // The stored password is never shown; an empty box keeps it.
    m_senhaGravada = !senhaGravada().isEmpty();
    // The placeholder shows that a password is stored without revealing it.
    edtSenha->setPlaceholderText(m_senhaGravada ? QStringLiteral("(gravada; em branco para manter)") : QString());
    lbIpAtual->setText(EnderecoIPLocal());
}

void TTelaRede::FormShow()
{
    // Without rede.ini the default rbMono stays checked. The role comes from LerConfigRede, but
    // the path comes from the raw Database key. The path is written after the click handlers
    // because rbRedeClick sets the field to the local database and rbClienteClick clears it.
    if (QFileInfo::exists(CaminhoIni(QStringLiteral("rede")))) {
        const QString database = LerIni(QStringLiteral("rede"), QStringLiteral("Config"), QStringLiteral("Database"));
        switch (LerConfigRede().papel) {
        case PapelRede::Mono:
            rbMono->setChecked(true);
            break;
        case PapelRede::Servidor:
            rbRede->setChecked(true);
            rbRedeClick();
            edtDatabase->setText(database);
            // This runs again because rbRedeClick, through rbServidorClick, already checked the
            // local default path rather than the stored one.
            AtualizarVerificacaoServidor();
            break;
        case PapelRede::Cliente:
            rbRede->setChecked(true);
            rbRedeClick();
            // rbRedeClick checked rbServidor. Checking rbCliente afterwards lets the exclusive
            // group uncheck it.
            rbCliente->setChecked(true);
            rbClienteClick();
            edtDatabase->setText(database);
            break;
        }
    }
    // For the Mono case no handler ran, so the network widgets are disabled here. For the network
    // roles this repeats what rbRedeClick did.
    HabilitarRede(rbRede->isChecked());
}

// rbMono and rbRede are not in either list, so the role itself can be changed in any state.
void TTelaRede::HabilitarRede(bool rede)
{
    for (QWidget *w : {static_cast<QWidget *>(rbServidor), static_cast<QWidget *>(rbCliente),
                       static_cast<QWidget *>(edtDatabase), static_cast<QWidget *>(edtHostname),
                       static_cast<QWidget *>(BtnDir), static_cast<QWidget *>(botaoRede),
                       static_cast<QWidget *>(edtUsuario), static_cast<QWidget *>(edtSenha),
                       static_cast<QWidget *>(memoServidor)})
        w->setEnabled(rede);
    // The explanations of the network group read grey under "Acesso Local".
    for (QLabel *l : {lbInfoCentralizador, lbInfoEstacao, lbDatabase, lbIP, lbUsuario, lbSenha})
        l->setEnabled(rede);
}

// A checked radio in an exclusive group ignores setChecked(false). Exclusivity is therefore
// switched off while both options are cleared, then switched back on. m_caminho becomes the single
// machine's database, the path confirming uses for this role.
void TTelaRede::rbMonoClick()
{
    auto *grupo = rbServidor->group();
    grupo->setExclusive(false);
    rbServidor->setChecked(false);
    rbCliente->setChecked(false);
    grupo->setExclusive(true);
    HabilitarRede(false);
    edtHostname->clear();
    edtDatabase->clear();
    memoServidor->clear();
    m_caminho = BancoLocal();
}

// Each switch to the network restarts from the local database path with the central machine
// chosen. rbServidorClick is called directly because setChecked does not emit clicked.
void TTelaRede::rbRedeClick()
{
    HabilitarRede(true);
    m_caminho = BancoLocal();
    // Kept as it is: on Linux another letter case names another file.
    edtDatabase->setText(m_caminho);
    rbServidor->setChecked(true);
    rbServidorClick();
}

// Puts m_caminho back in the field, so going from workstation back to central machine restores the
// path it held. The "localhost" placeholder shows the host HostEfetivo uses when the field stays
// empty.
void TTelaRede::rbServidorClick()
{
    if (!rbServidor->isChecked())
        return;
    edtDatabase->setText(m_caminho);
    edtHostname->setPlaceholderText(QStringLiteral("localhost"));
    AtualizarVerificacaoServidor();
}

// The central machine's path or alias has to be typed. No host placeholder is set because a
// workstation has no default host.
void TTelaRede::rbClienteClick()
{
    edtDatabase->clear();
    edtHostname->setPlaceholderText(QString());
    memoServidor->setPlainText(textoEstacao());
}

void TTelaRede::BtnDirClick()
{
    edtDatabase->setText(CaminhoPadraoBanco());
}

// Network with neither option checked counts as Servidor. The fields are copied as they stand,
// including under Mono, where rbMonoClick has cleared path and host.
ConfigRede TTelaRede::ConfigAtual() const
{
    ConfigRede c;
    if (rbRede->isChecked())
        c.papel = rbCliente->isChecked() ? PapelRede::Cliente : PapelRede::Servidor;
    c.database = edtDatabase->text();
    c.hostname = edtHostname->text();
    c.usuario = edtUsuario->text();
    c.senha = edtSenha->text();
    return c;
}

void TTelaRede::AtualizarVerificacaoServidor()
{
    // Uses the text in the field, not m_caminho, so an unconfirmed edit is what gets checked.
    const QString database = edtDatabase->text();
    memoServidor->setPlainText(TextoRequisitosServidor() + QStringLiteral("\n\nSituação deste computador:\n")
                               + TextoVerificacaoServidor(VerificarServidor(database), database));
}

// HostEfetivo gives "localhost" to a central machine with an empty host. The warning is therefore
// reached by a workstation whose host is blank or only spaces.
void TTelaRede::botaoRedeClick()
{
    const ConfigRede c = ConfigAtual();
    const QString host = HostEfetivo(c);
    if (host.trimmed().isEmpty()) {
        Prompt::warning(QStringLiteral("Informe o IP ou o nome do Centralizador!"));
        edtHostname->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A blank password box tests with the stored password, matching what confirming keeps when the
    // box is left blank.
    const TesteConexao r = TestarConexaoRede(host, c.database, c.usuario,
                                             c.senha.isEmpty() ? senhaGravada() : c.senha);
    // The central machine's check probes this machine, so it is refreshed while the wait cursor is
    // still shown.
    if (c.papel == PapelRede::Servidor)
        AtualizarVerificacaoServidor();
    QApplication::restoreOverrideCursor();
    if (r.ok)
        Prompt::information(r.texto(), QStringLiteral("Testar conexão"));
    else
        Prompt::error(r.texto(), QStringLiteral("Testar conexão"));
}

void TTelaRede::botaoAjudaClick()
{
    QString texto = QStringLiteral("Acesso Local: o banco de dados fica na pasta do programa (zuv.fdb) e somente este "
                                   "computador o utiliza.\n\n"
                                   "Ambiente de Rede: um computador, o Centralizador, guarda o banco de dados; as "
                                   "estações se conectam a ele pela rede.\n\n")
                    + TextoRequisitosServidor() + QStringLiteral("\n\n") + textoEstacao();
    // '\n' becomes '\r', the line break the other Prompt texts in these files use.
    Prompt::information(texto.replace(QLatin1Char('\n'), QLatin1Char('\r')), QStringLiteral("Uso em rede"));
}

// The order is: validation, which can stop the write; then notices that do not stop it (a missing
// Firebird server, the workstation warning); then GravarConfigRede. accept is reached only after a
// successful write.
void TTelaRede::botaoConfirmarClick()
{
    const ConfigRede c = ConfigAtual();
    m_caminho = c.papel == PapelRede::Mono ? BancoLocal() : c.database;
    const QString erro = ValidarConfigRede(c);
    if (!erro.isEmpty()) {
        Prompt::error(erro);
        return;
    }
    if (c.papel == PapelRede::Servidor && !VerificarFirebird().servidorInstalado)
        Prompt::error(QStringLiteral("Não foi encontrado o servidor de banco de dados.\rContate o suporte!"));
    if (c.papel == PapelRede::Cliente)
        Prompt::ask(Prompt::Kind::Information,
                    QStringLiteral("A utilização deste programa como ESTAÇÃO DE TRABALHO pode desabilitar\r"
                                   "algumas funções que serão exclusivas do programa CENTRALIZADOR!\r\r"
                                   "Acesse o tópico Uso em Rede do arquivo de ajuda para mais informações."),
                    Prompt::Ok, {}, QStringLiteral("Utilização do programa em rede"));
    try {
        GravarConfigRede(c);
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
        return;
    }
    accept();
}

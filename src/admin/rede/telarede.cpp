/*
 * Builds the set-up window for rede.ini. The constructor lays out the widgets with montarTela and
 * then calls FormCreate to fill the fields, but the role (which radios are checked, what is
 * enabled) is applied only on the first show, through FormShow in telarede_regras.cpp, after
 * translation and centring. Two button groups keep the choices apart: m_grupoPapel holds single
 * machine against network, and a second group holds central machine against workstation, so both
 * of those can be left unchecked together. Executar runs the window modally and reports whether
 * confirming accepted it.
 */
#include "admin/rede/telarede.h"
#include "platform/placement.h"

#include "ground/translation.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression; the template keeps the concrete type, so no cast is needed on
// assignment.
template <typename W>
W *nomeado(W *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Explanatory text under an option: wrapped, and indented 20 pixels so it reads as belonging to
// the radio button above it.
QLabel *explicacao(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(true);
    l->setIndent(20);
    return l;
}

} // namespace

// FormCreate must run after montarTela because it writes into the line edits and labels that
// montarTela creates.
TTelaRede::TTelaRede(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaRede"));
    setWindowTitle(QStringLiteral("Configuração do sistema/rede"));
    // Only a title and a close box: no minimise, maximise or help buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    montarTela();
    FormCreate();
}

void TTelaRede::montarTela()
{
    auto *raiz = new QVBoxLayout(this);

    rbMono = nomeado(new QRadioButton(QStringLiteral("Acesso Local"), this), "rbMono");
    lbInfoMono = nomeado(explicacao(QStringLiteral("Opção para usuários que não utilizam rede de computadores.\n"
                                                   "O programa irá funcionar somente neste computador."), this),
                         "lbInfoMono");
    rbRede = nomeado(new QRadioButton(QStringLiteral("Ambiente de Rede"), this), "rbRede");
    lbInfoRede = nomeado(explicacao(QStringLiteral("Opção para usuários que utilizam rede de computadores.\n"
                                                   "O programa funcionará no Centralizador e nas Estações.\n"
                                                   "(Base de dados compartilhada)"), this),
                         "lbInfoRede");
    // Makes the two role radios exclusive. rbMono starts checked, so on a machine without rede.ini
    // FormShow leaves the single-machine role in place.
    m_grupoPapel = new QButtonGroup(this);
    m_grupoPapel->addButton(rbMono);
    m_grupoPapel->addButton(rbRede);
    rbMono->setChecked(true);
    for (QWidget *w : {static_cast<QWidget *>(rbMono), static_cast<QWidget *>(lbInfoMono),
                       static_cast<QWidget *>(rbRede), static_cast<QWidget *>(lbInfoRede)})
        raiz->addWidget(w);

    gbRede = nomeado(new QGroupBox(QStringLiteral(" Configurações do sistema para uso em rede "), this), "gbRede");
    auto *grade = new QGridLayout(gbRede);
    // Own exclusive group: both end up unchecked under "Acesso Local".
    auto *grupoRede = new QButtonGroup(this);
    rbServidor = nomeado(new QRadioButton(QStringLiteral("Centralizador"), gbRede), "rbServidor");
    lbInfoCentralizador = nomeado(explicacao(QStringLiteral("Selecione esta opção caso este seja o computador central da "
                                                            "rede e administre o banco de dados do programa."), gbRede),
                                  "lbInfoCentralizador");
    rbCliente = nomeado(new QRadioButton(QStringLiteral("Estação de Trabalho"), gbRede), "rbCliente");
    lbInfoEstacao = nomeado(explicacao(QStringLiteral("Selecione esta opção caso este computador seja uma estação de "
                                                      "trabalho. O programa deve estar instalado no Centralizador."), gbRede),
                            "lbInfoEstacao");
    grupoRede->addButton(rbServidor);
    grupoRede->addButton(rbCliente);

    lbDatabase = nomeado(new QLabel(QStringLiteral("Local do banco de dados no Centralizador:"), gbRede), "lbDatabase");
    edtDatabase = nomeado(new QLineEdit(gbRede), "edtDatabase");
    edtDatabase->setMinimumWidth(360);
    lbDatabase->setBuddy(edtDatabase);
    BtnDir = nomeado(new QPushButton(QStringLiteral("padrão"), gbRede), "BtnDir");
    BtnDir->setToolTip(QStringLiteral("Inclui pasta padrão de instalação do sistema"));
    lbIP = nomeado(new QLabel(QStringLiteral("IP do Centralizador"), gbRede), "lbIP");
    edtHostname = nomeado(new QLineEdit(gbRede), "edtHostname");
    lbIP->setBuddy(edtHostname);
    botaoRede = nomeado(new QPushButton(QStringLiteral("Testar conexão"), gbRede), "botaoRede");
    botaoRede->setToolTip(QStringLiteral("Verificar se o servidor de banco de dados do Centralizador responde"));
    lbUsuario = nomeado(new QLabel(QStringLiteral("Usuário do banco de dados:"), gbRede), "lbUsuario");
    edtUsuario = nomeado(new QLineEdit(gbRede), "edtUsuario");
    lbUsuario->setBuddy(edtUsuario);
    lbSenha = nomeado(new QLabel(QStringLiteral("Senha:"), gbRede), "lbSenha");
    edtSenha = nomeado(new QLineEdit(gbRede), "edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    lbSenha->setBuddy(edtSenha);
    memoServidor = nomeado(new QPlainTextEdit(gbRede), "memoServidor");
    memoServidor->setReadOnly(true);
    memoServidor->setMinimumHeight(180);

    // The grid has three columns. l counts rows and advances only on the last widget of each row.
    // Rows 0 to 4 span the full width, row 5 holds the path edit and "padrão", row 6 the IP label,
    // edit and test button, rows 7 and 8 user and password, and row 9 the memo.
    int l = 0;
    grade->addWidget(rbServidor, l++, 0, 1, 3);
    grade->addWidget(lbInfoCentralizador, l++, 0, 1, 3);
    grade->addWidget(rbCliente, l++, 0, 1, 3);
    grade->addWidget(lbInfoEstacao, l++, 0, 1, 3);
    grade->addWidget(lbDatabase, l++, 0, 1, 3);
    grade->addWidget(edtDatabase, l, 0, 1, 2);
    grade->addWidget(BtnDir, l++, 2);
    grade->addWidget(lbIP, l, 0);
    grade->addWidget(edtHostname, l, 1);
    grade->addWidget(botaoRede, l++, 2);
    grade->addWidget(lbUsuario, l, 0);
    grade->addWidget(edtUsuario, l++, 1, 1, 2);
    grade->addWidget(lbSenha, l, 0);
    grade->addWidget(edtSenha, l++, 1, 1, 2);
    grade->addWidget(memoServidor, l++, 0, 1, 3);
    raiz->addWidget(gbRede);

    auto *linhaIp = new QHBoxLayout;
    linhaIp->addWidget(new QLabel(QStringLiteral("IP (v.4) deste computador:"), this));
    lbIpAtual = nomeado(new QLabel(this), "lbIpAtual");
    // Selectable, so the address can be copied and typed into a workstation's IP field.
    lbIpAtual->setTextInteractionFlags(Qt::TextSelectableByMouse);
    linhaIp->addWidget(lbIpAtual);
    linhaIp->addStretch();
    raiz->addLayout(linhaIp);

    botaoAjuda = nomeado(new QPushButton(QStringLiteral("Saiba mais sobre como configurar o uso em rede..."), this),
                         "botaoAjuda");
    botaoAjuda->setFlat(true);
    botaoAjuda->setCursor(Qt::PointingHandCursor);
    botaoConfirmar = nomeado(new QPushButton(QStringLiteral("Confirmar"), this), "botaoConfirmar");
    botaoConfirmar->setDefault(true);
    botaoFechar = nomeado(new QPushButton(QStringLiteral("Fechar"), this), "botaoFechar");
    // Enter confirms only through the default button.
    for (QPushButton *b : {BtnDir, botaoRede, botaoAjuda, botaoFechar})
        b->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(botaoAjuda);
    botoes->addStretch();
    botoes->addWidget(botaoConfirmar);
    botoes->addWidget(botaoFechar);
    raiz->addLayout(botoes);

    // The handlers are tied to clicked, not toggled. Because of this, a setChecked call from code
    // does not run them, and FormShow and rbRedeClick call them directly.
    connect(rbMono, &QRadioButton::clicked, this, &TTelaRede::rbMonoClick);
    connect(rbRede, &QRadioButton::clicked, this, &TTelaRede::rbRedeClick);
    connect(rbServidor, &QRadioButton::clicked, this, &TTelaRede::rbServidorClick);
    connect(rbCliente, &QRadioButton::clicked, this, &TTelaRede::rbClienteClick);
    connect(BtnDir, &QPushButton::clicked, this, &TTelaRede::BtnDirClick);
    connect(botaoRede, &QPushButton::clicked, this, &TTelaRede::botaoRedeClick);
    connect(botaoAjuda, &QPushButton::clicked, this, &TTelaRede::botaoAjudaClick);
    connect(botaoConfirmar, &QPushButton::clicked, this, &TTelaRede::botaoConfirmarClick);
    // "Fechar" rejects and nothing is written, so Executar returns false.
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The check is refreshed after the path is edited only for the central machine. The check
    // probes a file on this machine, while a workstation's path names a file on the central
    // machine.
    connect(edtDatabase, &QLineEdit::editingFinished, this, [this] {
        if (rbRede->isChecked() && rbServidor->isChecked())
            AtualizarVerificacaoServidor();
    });
}

// showEvent fires again each time the window is shown. m_mostrado limits translation, centring and
// FormShow to the first time. The base call comes first, so the window is already visible when it
// is centred.
void TTelaRede::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    TraduzirFormularios({this}, ArquivoIdioma.get());
    CentralizarNoPai(this);
    FormShow();
}

// The dialog lives on the stack for the modal run. exec returns Accepted only when
// botaoConfirmarClick called accept after GravarConfigRede succeeded.
bool TTelaRede::Executar(QWidget *parent, bool fecharHabilitado)
{
    TTelaRede tela(parent);
    // This disables only the button. The title bar's close box still rejects the dialog, which
    // writes nothing.
    tela.botaoFechar->setEnabled(fecharHabilitado);
    return tela.exec() == QDialog::Accepted;
}

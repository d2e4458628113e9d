/*
 * Builds the about dialog's widgets in code: the program name in large bold type, a form of
 * program facts, a "Dados da empresa" group box, a form of system and database facts, a separator
 * and a row of buttons. Every label comes from rotulo and every button from botao, each given an
 * object name equal to the member it is stored in, so each can be found by that name. Labels start
 * empty; Preencher fills them later. The buttons are connected here to the dialog's click methods.
 */
#include "admin/sobre/telasobre.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label is parented to pai, so the widget tree owns it; its object name is the Latin-1 text of
// nome.
QLabel *rotulo(const char *nome, QWidget *pai)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    // Support reads these out over the phone or pastes them in a message.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Widgets sit side by side with 12 pixels after each and a stretch at the end, so the row packs to
// the left; {lbResol, lbAdmin} gives lbResol, 12, lbAdmin, 12, stretch. The layout is returned
// unparented and owned by whatever it is added to.
QHBoxLayout *linha(std::initializer_list<QWidget *> ws)
{
    auto *l = new QHBoxLayout;
    for (QWidget *w : ws) {
        l->addWidget(w);
        l->addSpacing(12);
    }
    l->addStretch();
    return l;
}

// autoDefault is off so a focused button does not take over the Enter key; only botaoOk is made
// default.
QPushButton *botao(const char *nome, const QString &texto, const QString &dica, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

} // namespace

void TTelaSobre::montarTela()
{
    setObjectName(QStringLiteral("TelaSobre"));
    setWindowTitle(QStringLiteral("Sobre o programa"));
    // Title bar and close button only, with no minimize or maximize; the fixed-size hint has an
    // effect on Windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Passing this installs the root layout on the dialog.
    auto *raiz = new QVBoxLayout(this);
    rotuloNomePrograma = rotulo("rotuloNomePrograma", this);
    QFont grande = rotuloNomePrograma->font();
    // Doubles the point size of the label's own font for the program name.
    grande.setPointSizeF(grande.pointSizeF() * 2.0);
    grande.setBold(true);
    rotuloNomePrograma->setFont(grande);
    raiz->addWidget(rotuloNomePrograma);

    auto *programa = new QFormLayout;
    rotuloNumeroVersao = rotulo("rotuloNumeroVersao", this);
    programa->addRow(QStringLiteral("Versão do programa:"), rotuloNumeroVersao);
    rotuloVersaoWindows = rotulo("rotuloVersaoWindows", this);
    lb64bits = rotulo("lb64bits", this);
    programa->addRow(QStringLiteral("Sistema:"), linha({rotuloVersaoWindows, lb64bits}));
    lbResol = rotulo("lbResol", this);
    lbAdmin = rotulo("lbAdmin", this);
    programa->addRow(QStringLiteral("Tela:"), linha({lbResol, lbAdmin}));
    rotuloRam = rotulo("rotuloRam", this);
    // The tooltip tells which of the two memory figures is available and which is total.
    rotuloRam->setToolTip(QStringLiteral("Disponível / Total"));
    programa->addRow(QStringLiteral("Memória RAM:"), rotuloRam);
    raiz->addLayout(programa);

    // Company labels are parented to the group box, whose vertical layout holds them.
    auto *empresa = new QGroupBox(QStringLiteral("Dados da empresa"), this);
    empresa->setObjectName(QStringLiteral("gbEmpresa"));
    auto *empresaLayout = new QVBoxLayout(empresa);
    rotuloNomeEmpresa = rotulo("rotuloNomeEmpresa", empresa);
    QFont negrito = rotuloNomeEmpresa->font();
    negrito.setBold(true);
    rotuloNomeEmpresa->setFont(negrito);
    rotuloEmailEmpresa = rotulo("rotuloEmailEmpresa", empresa);
    lbResp1 = rotulo("lbResp1", empresa);
    lbCNPJ2 = rotulo("lbCNPJ2", empresa);
    lbCep1 = rotulo("lbCep1", empresa);
    lbEnd1 = rotulo("lbEnd1", empresa);
    lbEnd2 = rotulo("lbEnd2", empresa);
    // Four labels are stacked, then CEP, address and number share one line, the same order the
    // support text uses.
    for (QLabel *l : {rotuloNomeEmpresa, rotuloEmailEmpresa, lbResp1, lbCNPJ2})
        empresaLayout->addWidget(l);
    empresaLayout->addLayout(linha({lbCep1, lbEnd1, lbEnd2}));
    raiz->addWidget(empresa);

    auto *sistema = new QFormLayout;
    rotuloDataArquivo2 = rotulo("rotuloDataArquivo2", this);
    sistema->addRow(QStringLiteral("Data do arquivo:"), rotuloDataArquivo2);
    rotuloDataSistema2 = rotulo("rotuloDataSistema2", this);
    sistema->addRow(QStringLiteral("Data do sistema:"), rotuloDataSistema2);
    rotuloFormatoData2 = rotulo("rotuloFormatoData2", this);
    sistema->addRow(QStringLiteral("Formato de data:"), rotuloFormatoData2);
    rotuloTipoRede2 = rotulo("rotuloTipoRede2", this);
    sistema->addRow(QStringLiteral("Rede:"), rotuloTipoRede2);
    rotuloLocalPrograma2 = rotulo("rotuloLocalPrograma2", this);
    // Word wrap keeps a long program folder from widening the fixed-size dialog; the database
    // location below does the same.
    rotuloLocalPrograma2->setWordWrap(true);
    sistema->addRow(QStringLiteral("Localização do programa:"), rotuloLocalPrograma2);
    lbIpAtual = rotulo("lbIpAtual", this);
    lbNomeComputador = rotulo("lbNomeComputador", this);
    sistema->addRow(QStringLiteral("IP v.4:"), linha({lbIpAtual, lbNomeComputador}));
    lbQtdImp = rotulo("lbQtdImp", this);
    sistema->addRow(QStringLiteral("Impressoras:"), lbQtdImp);
    lbDXVersion = rotulo("lbDXVersion", this);
    sistema->addRow(QStringLiteral("Gráficos:"), lbDXVersion);
    rotuloLocalBaseDados2 = rotulo("rotuloLocalBaseDados2", this);
    rotuloLocalBaseDados2->setWordWrap(true);
    sistema->addRow(QStringLiteral("Localização da base de dados:"), rotuloLocalBaseDados2);
    lbServInstal = rotulo("lbServInstal", this);
    lbFbClient = rotulo("lbFbClient", this);
    lbServAtivo = rotulo("lbServAtivo", this);
    // Server installed, client library and server active share one row.
    sistema->addRow(QStringLiteral("Servidor instalado:"), linha({lbServInstal, lbFbClient, lbServAtivo}));
    lbLocalFirebird = rotulo("lbLocalFirebird", this);
    sistema->addRow(QStringLiteral("Local Firebird:"), lbLocalFirebird);
    lbJavaInstal = rotulo("lbJavaInstal", this);
    lbJavaVersion = rotulo("lbJavaVersion", this);
    sistema->addRow(QStringLiteral("Java:"), linha({lbJavaInstal, lbJavaVersion}));
    raiz->addLayout(sistema);

    // A sunken horizontal line separates the facts from the buttons.
    auto *separador = new QFrame(this);
    separador->setFrameShape(QFrame::HLine);
    separador->setFrameShadow(QFrame::Sunken);
    raiz->addWidget(separador);

    botaoPrintScreen = botao("botaoPrintScreen", QStringLiteral("PrintScreen"),
                             QStringLiteral("Copiar imagem da tela para a Área de Transferência"), this);
    botaoCopiar = botao("botaoCopiar", QStringLiteral("Copiar Texto"),
                        QStringLiteral("Copiar texto com informações para a Área de Transferência"), this);
    bbAtualizar = botao("bbAtualizar", QStringLiteral("Verificar Atualização"), QString(), this);
    botaoOk = botao("botaoOk", QStringLiteral("Ok"), QString(), this);
    // With Ok as default button, Enter closes the dialog through botaoOkClick, which rejects.
    botaoOk->setDefault(true);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(botaoPrintScreen);
    botoes->addWidget(botaoCopiar);
    botoes->addWidget(bbAtualizar);
    // The stretch keeps the three action buttons on the left and pushes Ok to the right.
    botoes->addStretch();
    botoes->addWidget(botaoOk);
    raiz->addLayout(botoes);

    // clicked's checked argument is dropped, since the click methods take none.
    connect(botaoPrintScreen, &QPushButton::clicked, this, &TTelaSobre::botaoPrintScreenClick);
    connect(botaoCopiar, &QPushButton::clicked, this, &TTelaSobre::botaoCopiarClick);
    connect(botaoOk, &QPushButton::clicked, this, &TTelaSobre::botaoOkClick);
    connect(bbAtualizar, &QPushButton::clicked, this, &TTelaSobre::bbAtualizarClick);
}

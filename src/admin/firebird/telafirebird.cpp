/*
 * Builds the "Instalador do Servidor Firebird" dialog and its first-show behaviour. The
 * constructor lays out the widgets with montarTela and then calls FormCreate, which probes the
 * machine and fills the labels. montarTela makes a title, a form of selectable fact labels, a
 * read-only fixed-font box for the instructions, and three buttons wired to the click handlers.
 * showEvent translates and centres the dialog on its first show only. Executar runs one modal
 * instance and returns when it closes.
 */
#include "admin/firebird/telafirebird.h"
#include "platform/placement.h"

#include "ground/translation.h"

#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each label is a child of `pai`, so Qt deletes it with the dialog. The object name is built from
// a Latin-1 C string.
QLabel *rotulo(const char *nome, const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    // Support reads these out over the phone or pastes them in a message.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

TTelaFirebird::TTelaFirebird(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaFirebird"));
    setWindowTitle(QStringLiteral("Instalador do Servidor Firebird"));
    // With the flags given explicitly, the window keeps only a title and a close button, with no
    // minimise, maximise or help buttons. The fixed-size hint takes effect on Windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The order matters: FormCreate fills the labels through Preencher, and those pointers are
    // only set once montarTela has run.
    montarTela();
    FormCreate();
}

void TTelaFirebird::montarTela()
{
    auto *raiz = new QVBoxLayout(this);
    // The texts given here are placeholders. Preencher replaces every one of them, except the
    // title, once the probe has finished.
    rotuloNome = rotulo("rotuloNome", QStringLiteral("FIREBIRD 3.0"), this);
    QFont grande = rotuloNome->font();
    // Scales the current size by 1.6, so a 9-point font becomes 14.4 points.
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    rotuloNome->setFont(grande);
    raiz->addWidget(rotuloNome);

    auto *fatos = new QFormLayout;
    rotuloVersaoWindows = rotulo("rotuloVersaoWindows", QString(), this);
    auto *linhaSistema = new QHBoxLayout;
    lb64bits = rotulo("lb64bits", QStringLiteral("- "), this);
    lb64bits->setToolTip(QStringLiteral("Sistema 32/64 bits"));
    linhaSistema->addWidget(rotuloVersaoWindows);
    linhaSistema->addWidget(lb64bits);
    linhaSistema->addStretch();
    // A row can hold a layout, so the system name and the 64-bit mark sit side by side after
    // "Sistema:".
    fatos->addRow(QStringLiteral("Sistema:"), linhaSistema);
    rotuloRam = rotulo("rotuloRam", QStringLiteral("0,00 / 0,00"), this);
    rotuloRam->setToolTip(QStringLiteral("Disponível / Total"));
    fatos->addRow(QStringLiteral("Memória RAM:"), rotuloRam);
    lbResol = rotulo("lbResol", QStringLiteral("- "), this);
    fatos->addRow(QStringLiteral("Tela:"), lbResol);
    lbIpLocal = rotulo("lbIpLocal", QStringLiteral("000.000.000.000"), this);
    fatos->addRow(QStringLiteral("IP v.4:"), lbIpLocal);
    rotuloLocalBaseDados2 = rotulo("rotuloLocalBaseDados2", QString(), this);
    rotuloLocalBaseDados2->setWordWrap(true);
    fatos->addRow(QStringLiteral("Localização da base de dados:"), rotuloLocalBaseDados2);
    rotuloTipoRede2 = rotulo("rotuloTipoRede2", QStringLiteral("MONO"), this);
    fatos->addRow(QStringLiteral("Rede:"), rotuloTipoRede2);
    lbMotorEmbutido = rotulo("lbMotorEmbutido", QStringLiteral("NÃO"), this);
    fatos->addRow(QStringLiteral("Motor embutido:"), lbMotorEmbutido);
    lbFbClient = rotulo("lbFbClient", QStringLiteral("(-)"), this);
    fatos->addRow(QStringLiteral("Biblioteca cliente:"), lbFbClient);
    auto *linhaServidor = new QHBoxLayout;
    lbServInstal = rotulo("lbServInstal", QStringLiteral("NÃO"), this);
    lbServAtivo = rotulo("lbServAtivo", QStringLiteral("Ativo: -"), this);
    linhaServidor->addWidget(lbServInstal);
    // Leaves a 24-pixel gap between "installed" and "active" on the same form row.
    linhaServidor->addSpacing(24);
    linhaServidor->addWidget(lbServAtivo);
    linhaServidor->addStretch();
    fatos->addRow(QStringLiteral("Servidor instalado:"), linhaServidor);
    lbEscutaRede = rotulo("lbEscutaRede", QStringLiteral("-"), this);
    fatos->addRow(QStringLiteral("Aceita conexões da rede:"), lbEscutaRede);
    lbLocalFirebird = rotulo("lbLocalFirebird", QStringLiteral("Local Firebird:"), this);
    fatos->addRow(QStringLiteral("Local Firebird:"), lbLocalFirebird);
    raiz->addLayout(fatos);

    raiz->addWidget(new QLabel(QStringLiteral("Instalação pelos pacotes da distribuição (copie e execute em um terminal):"), this));
    memoInstrucoes = new QPlainTextEdit(this);
    memoInstrucoes->setObjectName(QStringLiteral("memoInstrucoes"));
    memoInstrucoes->setReadOnly(true);
    // A fixed-width font keeps the commands aligned as the user will paste them into a terminal.
    memoInstrucoes->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoInstrucoes->setMinimumSize(620, 220);
    raiz->addWidget(memoInstrucoes);

    botaoCopiarInstrucoes = new QPushButton(QStringLiteral("COPIAR INSTRUÇÕES"), this);
    botaoCopiarInstrucoes->setObjectName(QStringLiteral("botaoCopiarInstrucoes"));
    botaoPrintScreen = new QPushButton(QStringLiteral("PrintScreen"), this);
    botaoPrintScreen->setObjectName(QStringLiteral("botaoPrintScreen"));
    botaoPrintScreen->setToolTip(QStringLiteral("Copiar imagem da tela para a Área de Transferência"));
    AdvGlowButton1 = new QPushButton(QStringLiteral("FECHAR"), this);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    // FECHAR is the default button, so Enter closes the dialog.
    AdvGlowButton1->setDefault(true);
    // With autoDefault off, a focused copy or print button does not become the default, so Enter
    // still goes to FECHAR.
    botaoCopiarInstrucoes->setAutoDefault(false);
    botaoPrintScreen->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(botaoCopiarInstrucoes);
    botoes->addWidget(botaoPrintScreen);
    botoes->addStretch();
    botoes->addWidget(AdvGlowButton1);
    raiz->addLayout(botoes);

    connect(botaoCopiarInstrucoes, &QPushButton::clicked, this, &TTelaFirebird::botaoCopiarInstrucoesClick);
    connect(botaoPrintScreen, &QPushButton::clicked, this, &TTelaFirebird::botaoPrintScreenClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TTelaFirebird::AdvGlowButton1Click);
}

void TTelaFirebird::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show. The flag limits translation and centring to the first one, so
    // a window the user has moved is not pulled back.
    if (m_mostrado)
        return;
    m_mostrado = true;
    TraduzirFormularios({this}, ArquivoIdioma.get());
    CentralizarNoPai(this);
}

void TTelaFirebird::Executar(QWidget *parent)
{
    // The dialog lives on the stack: exec blocks until it closes, and the dialog and its child
    // widgets are destroyed on return.
    TTelaFirebird tela(parent);
    tela.exec();
}

/*
 * Builds the main window's widgets. A fixed-height toolbar panel sits on top, then a row holding
 * the customer panel, a centre column with the company logo and a brand/version strip, and the
 * pending-items panel. A status bar carries a close button. montarTela creates GridPanel1, which
 * montarAcoes later fills through botaoBarra, so montarTela must run first. The two side panels
 * sit inside named containers, so each can be enabled or disabled as a whole.
 */
#include "core/data/dmzuv.h"
#include "registers/cliente/painelclientes.h"
#include "orders/pendencias/painelpendencias.h"
#include "app/telaprincipal.h"
#include "app/telaprincipal_status.h"
#include "core/util/fileversion.h"
#include "platform/dbwidgets/dbimage.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A container named as the window's panel around a panel widget (which carries
// its own caption).
QWidget *painelEnvolvendo(QWidget *pai, const QString &nome, QWidget *conteudo)
{
    // The container has zero margins, so the panel fills it. The name goes on the container and
    // leaves the inner panel's own object name unchanged.
    auto *painel = new QWidget(pai);
    painel->setObjectName(nome);
    auto *v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(conteudo);
    return painel;
}

} // namespace

QToolButton *TTelaPrincipal::botaoBarra(const QString &nome, const QString &legenda, QAction *acao)
{
    // The button is parented to GridPanel1, so montarTela must have created that panel before any
    // call.
    auto *b = new QToolButton(GridPanel1);
    b->setObjectName(nome);
    b->setText(legenda);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setIconSize(QSize(32, 32));
    // Not the action's own button: its caption and hint stay translatable.
    if (acao) {
        b->setIcon(acao->icon());
        b->setEnabled(acao->isEnabled());
        connect(b, &QToolButton::clicked, acao, &QAction::trigger);
        // The line above copies the action's enabled state once; this connection carries each
        // later change of the action to the button.
        connect(acao, &QAction::enabledChanged, b, &QWidget::setEnabled);
    }
    return b;
}

void TTelaPrincipal::montarTela()
{
    // The font set on the window is inherited by every child that does not set its own.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(8);
    setFont(fonte);
    resize(834, 621);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    // autoFillBackground is needed for the white Window colour of the palette to be painted.
    central->setAutoFillBackground(true);
    QPalette branco = central->palette();
    branco.setColor(QPalette::Window, Qt::white);
    central->setPalette(branco);
    setCentralWidget(central);
    auto *raiz = new QVBoxLayout(central);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(2);

    // The toolbar is filled once the actions exist (montarAcoes).
    GridPanel1 = new QWidget(central);
    GridPanel1->setObjectName(QStringLiteral("GridPanel1"));
    // A fixed height keeps the toolbar row at 75 pixels whatever the window size; the middle row
    // gets the spare height through its stretch of 1.
    GridPanel1->setFixedHeight(75);
    raiz->addWidget(GridPanel1);

    auto *meio = new QHBoxLayout;
    m_meio = meio;
    meio->setContentsMargins(2, 0, 2, 2);
    raiz->addLayout(meio, 1);

    painelClientes = new PainelClientes(central);
    painelClientes->setObjectName(QStringLiteral("PainelClientes"));
    painelCadastros = painelEnvolvendo(central, QStringLiteral("painelCadastros"), painelClientes);
    // The middle row splits its width with stretch factors 4, 3 and 4. With 1100 pixels free,
    // about 400 go to each side panel and 300 to the centre.
    meio->addWidget(painelCadastros, 4);

    auto *centro = new QWidget(central);
    m_centro = centro;
    centro->setObjectName(QStringLiteral("painelCentro"));
    auto *vc = new QVBoxLayout(centro);
    vc->setContentsMargins(0, 0, 0, 0);
    // When the data module does not exist, the image is given a null data set rather than
    // dereferencing dmZUV.
    LogotipoEmpresa = new DbImage(dmZUV ? dmZUV->dsEmpresa : nullptr, QStringLiteral("LOGOTIPO1"), centro);
    LogotipoEmpresa->setObjectName(QStringLiteral("LogotipoEmpresa"));
    // Display only, yet in colour: a label takes no focus nor clicks, and a
    // disabled one would draw the picture greyed.
    LogotipoEmpresa->setReadOnly(true);
    LogotipoEmpresa->setAlignment(Qt::AlignCenter);
    LogotipoEmpresa->setMinimumSize(120, 120);
    // A stretch of 100 against the spacer's 1 gives nearly all the spare height to the logo while
    // it is shown.
    vc->addWidget(LogotipoEmpresa, 100);
    vc->addStretch(1);   // keeps the small pictures at the bottom when the logo is hidden
    painelLogotipo = new QWidget(centro);
    painelLogotipo->setObjectName(QStringLiteral("painelLogotipo"));
    // A Fixed vertical policy keeps the brand strip at its preferred height, so it does not grow
    // with the column.
    painelLogotipo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *hl = new QHBoxLayout(painelLogotipo);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addStretch(1);
    auto *marca = new QLabel(QStringLiteral("ZUV"), painelLogotipo);
    marca->setObjectName(QStringLiteral("imgLogotipoZuv"));
    QFont fm = marca->font();
    fm.setPointSize(20);
    fm.setBold(true);
    marca->setFont(fm);
    marca->setStyleSheet(QStringLiteral("color: #1F4E79"));
    hl->addWidget(marca);
    auto *versao = new QLabel(QStringLiteral("v") + VersaoPrograma(), painelLogotipo);
    versao->setObjectName(QStringLiteral("imgLogotipoVersao"));
    // The version label is aligned to the bottom of the strip, under the larger bold brand text.
    hl->addWidget(versao, 0, Qt::AlignBottom);
    vc->addWidget(painelLogotipo);
    meio->addWidget(centro, 3);

    painelPendencias = new PainelPendencias(central);
    painelPendencias->setObjectName(QStringLiteral("PainelPendencias"));
    PanelPendencias = painelEnvolvendo(central, QStringLiteral("PanelPendencias"), painelPendencias);
    meio->addWidget(PanelPendencias, 4);
}

void TTelaPrincipal::montarStatus()
{
    StatusBarPro1 = new TStatusBarPro(this);
    setStatusBar(StatusBarPro1);
    // The close button lives in panel 5 of the status bar, with a margin-free layout. It closes
    // through QWidget::close, so the window's usual close handling runs.
    sbFechar = new QToolButton(StatusBarPro1->painel(5));
    sbFechar->setObjectName(QStringLiteral("sbFechar"));
    sbFechar->setText(QStringLiteral("Fechar"));
    sbFechar->setToolTip(QStringLiteral("Fechar o programa"));
    sbFechar->setAutoRaise(true);
    auto *h = new QHBoxLayout(StatusBarPro1->painel(5));
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(sbFechar);
    connect(sbFechar, &QToolButton::clicked, this, &QWidget::close);
}

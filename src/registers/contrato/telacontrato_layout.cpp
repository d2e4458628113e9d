/*
 * Creates and wires the contract dialog's widgets. The contract group sits on the left, the clause
 * group and printout preferences are stacked on the right, and a Fechar button sits below. The
 * editors and navigators bind to dsContrato and dsClausula, so the constructor must set those
 * first. Two edits get a trailing action that opens the full-text editor. Every signal connection
 * is made here, before FormCreate fills the widgets, and the method ends by fixing the tab order
 * of the whole dialog.
 */
#include "registers/contrato/telacontrato.h"

#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbnavigator.h"
#include "platform/keyfilters.h"
#include "registers/montagem.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

using namespace Montagem;

namespace {

QAction *botaoTexto(DbEdit *e, QStyle *estilo)
{
    // The action's name is the edit's name plus "Botao", so the edit must be named first. The
    // action is returned for the caller to connect.
    QAction *a = e->addAction(estilo->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    a->setObjectName(e->objectName() + QStringLiteral("Botao"));
    a->setToolTip(QStringLiteral("Editar o texto completo"));
    return a;
}

} // namespace

void TTelaContrato::montarTela()
{
    setObjectName(QStringLiteral("TelaContrato"));
    setWindowTitle(QStringLiteral("Contratos"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(titulo(this, QStringLiteral("Cadastro de Contratos")));

    // The contract.
    auto *gbContrato = new QGroupBox(QStringLiteral("  Dados do Contrato"), this);
    gbContrato->setObjectName(QStringLiteral("gbContrato"));
    auto *gc = new QGridLayout(gbContrato);
    lbQuantCon = new QLabel(gbContrato);
    lbQuantCon->setObjectName(QStringLiteral("lbQuantCon"));
    // Only the four moving buttons are shown; inserting, saving and deleting go through the
    // group's own buttons.
    navContrato = new DbNavigator(dsContrato, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next
                                                  | DbNavigator::Last, gbContrato);
    navContrato->setObjectName(QStringLiteral("navContrato"));
    auto *topoCon = new QHBoxLayout;
    topoCon->addWidget(lbQuantCon);
    topoCon->addWidget(navContrato);
    topoCon->addStretch();
    // The count and navigator share row 0 across both columns; the stretch keeps them at the left.
    gc->addLayout(topoCon, 0, 0, 1, 2);
    dbeTitulo = edit(gbContrato, "dbeTitulo", dsContrato, "TITULO");
    rotuloAcima(gc, dbeTitulo, "lbTituloContrato", QStringLiteral("Título do Contrato"), 1, 0, 2);
    rdcbObjeto = edit(gbContrato, "rdcbObjeto", dsContrato, "OBJETIVO");
    lbObjeto = rotuloAcima(gc, rdcbObjeto, "lbObjeto", QStringLiteral("Objetivo do Contrato"), 3, 0, 2);
    dbmTextoInicial = new DbMemo(dsContrato, QStringLiteral("TEXTOABERTURA"), gbContrato);
    dbmTextoInicial->setObjectName(QStringLiteral("dbmTextoInicial"));
    dbmTextoInicial->setMaximumHeight(80);
    // Enter already moves on from the texts: Tab does too instead of typing a tab.
    dbmTextoInicial->setTabChangesFocus(true);
    rotuloAcima(gc, dbmTextoInicial, "lbTextoInicial", QStringLiteral("Texto Inicial"), 5, 0, 2);
    rdcbTextoFinal = edit(gbContrato, "rdcbTextoFinal", dsContrato, "TEXTOFINAL");
    rotuloAcima(gc, rdcbTextoFinal, "lbTextoFinal", QStringLiteral("Texto Final"), 7, 0, 2);
    auto *botoesCon = new QHBoxLayout;
    bbInsereCon = botao(gbContrato, "bbInsereCon", QStringLiteral("Novo"));
    bbConfirmaCon = botao(gbContrato, "bbConfirmaCon", QStringLiteral("Confirmar"));
    bbCancelaCon = botao(gbContrato, "bbCancelaCon", QStringLiteral("Cancelar"));
    bbExcluiCon = botao(gbContrato, "bbExcluiCon", QStringLiteral("Excluir"));
    for (QPushButton *b : {bbInsereCon, bbConfirmaCon, bbCancelaCon, bbExcluiCon})
        botoesCon->addWidget(b);
    botoesCon->addStretch();
    gc->addLayout(botoesCon, 9, 0, 1, 2);
    // Fields sit at grid rows 1, 3, 5 and 7 and the buttons at row 9. The empty row 10 takes the
    // spare height, so the fields stay together at the top.
    gc->setRowStretch(10, 1);
    // The contract beside its clauses and the printout's preferences: the
    // window fits a laptop screen.
    auto *colunas = new QHBoxLayout;
    auto *direita = new QVBoxLayout;
    // Both columns have stretch 1, so the contract group and the right-hand column share the width
    // equally.
    colunas->addWidget(gbContrato, 1);
    colunas->addLayout(direita, 1);
    raiz->addLayout(colunas, 1);

    // Its clauses.
    auto *gbClausula = new QGroupBox(QStringLiteral("  Cláusulas e Parágrafos (Condições do Contrato)"), this);
    gbClausula->setObjectName(QStringLiteral("gbClausula"));
    auto *gl = new QGridLayout(gbClausula);
    auto *lbQuant = new QLabel(QStringLiteral("Quant.:"), gbClausula);
    lbQuant->setObjectName(QStringLiteral("lbQuant"));
    lbQuantCla = new QLabel(gbClausula);
    lbQuantCla->setObjectName(QStringLiteral("lbQuantCla"));
    navClausula = new DbNavigator(dsClausula, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next
                                                  | DbNavigator::Last, gbClausula);
    navClausula->setObjectName(QStringLiteral("navClausula"));
    auto *topoCla = new QHBoxLayout;
    topoCla->addWidget(lbQuant);
    topoCla->addWidget(lbQuantCla);
    topoCla->addWidget(navClausula);
    topoCla->addStretch();
    gl->addLayout(topoCla, 0, 0, 1, 2);
    dbeNumeroClausula = edit(gbClausula, "dbeNumeroClausula", dsClausula, "NUMERO");
    dbeTituloClausula = edit(gbClausula, "dbeTituloClausula", dsClausula, "TITULOITEM");
    rotuloAcima(gl, dbeNumeroClausula, "lbNumeroClausula", QStringLiteral("Nº Cláusula"), 1, 0);
    rotuloAcima(gl, dbeTituloClausula, "lbTituloClausula", QStringLiteral("Título da Cláusula"), 1, 1);
    // Column 1 takes the extra width, so the clause title widens while the number stays narrow.
    gl->setColumnStretch(1, 1);
    dbmTextoClausula = new DbMemo(dsClausula, QStringLiteral("TEXTO"), gbClausula);
    dbmTextoClausula->setObjectName(QStringLiteral("dbmTextoClausula"));
    dbmTextoClausula->setTabChangesFocus(true);
    rotuloAcima(gl, dbmTextoClausula, "lbTextoClausula", QStringLiteral("Texto"), 3, 0, 2);
    auto *botoesCla = new QHBoxLayout;
    bbInsereCla = botao(gbClausula, "bbInsereCla", QStringLiteral("Nova"));
    bbConfirmaCla = botao(gbClausula, "bbConfirmaCla", QStringLiteral("Confirmar"));
    bbCancelaCla = botao(gbClausula, "bbCancelaCla", QStringLiteral("Cancelar"));
    bbExcluiCla = botao(gbClausula, "bbExcluiCla", QStringLiteral("Excluir"));
    for (QPushButton *b : {bbInsereCla, bbConfirmaCla, bbCancelaCla, bbExcluiCla})
        botoesCla->addWidget(b);
    botoesCla->addStretch();
    gl->addLayout(botoesCla, 5, 0, 1, 2);
    direita->addWidget(gbClausula, 1);

    // The printout's preferences of this workstation.
    auto *gbImpressao = new QGroupBox(this);
    gbImpressao->setObjectName(QStringLiteral("gbImpressao"));
    auto *gi = new QGridLayout(gbImpressao);
    rbImpContratante = new QRadioButton(QStringLiteral("Imprimir termo \"Contratante\" no campo Assinatura"), gbImpressao);
    rbImpContratante->setObjectName(QStringLiteral("rbImpContratante"));
    rbImpNome = new QRadioButton(QStringLiteral("Imprimir Nome do Cliente no campo Assinatura"), gbImpressao);
    rbImpNome->setObjectName(QStringLiteral("rbImpNome"));
    cbTestemunha = new QCheckBox(QStringLiteral("Não imprimir campos para assinatura de Testemunhas"), gbImpressao);
    cbTestemunha->setObjectName(QStringLiteral("cbTestemunha"));
    auto *lbFonte = new QLabel(QStringLiteral("Tamanho da fonte/letra (texto inicial/final / cláusulas):"), gbImpressao);
    lbFonte->setObjectName(QStringLiteral("lbFonte"));
    seFonte = new QSpinBox(gbImpressao);
    seFonte->setObjectName(QStringLiteral("seFonte"));
    // setValue clamps to 7..12, so a size read from the ini outside that range shows as the
    // nearest bound.
    seFonte->setRange(7, 12);
    seFonte->setToolTip(QStringLiteral("tamanho da fonte (8 a 12)"));
    // Arrows only.
    if (auto *texto = seFonte->findChild<QLineEdit *>())
        texto->setReadOnly(true);
    gi->addWidget(rbImpContratante, 0, 0, 1, 2);
    gi->addWidget(rbImpNome, 1, 0, 1, 2);
    gi->addWidget(cbTestemunha, 2, 0, 1, 2);
    gi->addWidget(lbFonte, 3, 0);
    gi->addWidget(seFonte, 3, 1);
    direita->addWidget(gbImpressao);

    auto *baixo = new QHBoxLayout;
    baixo->addStretch();
    bbFechar = botao(this, "bbFechar", QStringLiteral("Fechar"));
    baixo->addWidget(bbFechar);
    raiz->addLayout(baixo);
    resize(980, 560);

    // One filter object, owned by the dialog, is installed on each editable field of both groups.
    auto *enter = new EnterMudaCampo(this);
    for (QWidget *w : QList<QWidget *>{dbeTitulo, dbmTextoInicial, rdcbTextoFinal, rdcbObjeto, dbeNumeroClausula,
                                       dbeTituloClausula, dbmTextoClausula})
        enter->instalar(w);

    // botaoTexto returns the new action, so each edit's button is connected as soon as it is
    // created.
    connect(botaoTexto(rdcbObjeto, style()), &QAction::triggered, this, &TTelaContrato::rdcbObjetoButtonClick);
    connect(botaoTexto(rdcbTextoFinal, style()), &QAction::triggered, this, &TTelaContrato::rdcbTextoFinalButtonClick);
    // This connection is live before FormCreate sets the stored size, which is why seFonteChange
    // checks m_lendo.
    connect(seFonte, &QSpinBox::valueChanged, this, &TTelaContrato::seFonteChange);
    connect(bbInsereCon, &QPushButton::clicked, this, &TTelaContrato::bbInsereConClick);
    connect(bbConfirmaCon, &QPushButton::clicked, this, &TTelaContrato::bbConfirmaConClick);
    connect(bbCancelaCon, &QPushButton::clicked, this, &TTelaContrato::bbCancelaConClick);
    connect(bbExcluiCon, &QPushButton::clicked, this, &TTelaContrato::bbExcluiConClick);
    connect(bbInsereCla, &QPushButton::clicked, this, &TTelaContrato::bbInsereClaClick);
    connect(bbConfirmaCla, &QPushButton::clicked, this, &TTelaContrato::bbConfirmaClaClick);
    connect(bbCancelaCla, &QPushButton::clicked, this, &TTelaContrato::bbCancelaClaClick);
    connect(bbExcluiCla, &QPushButton::clicked, this, &TTelaContrato::bbExcluiClaClick);
    // Closing a QDialog this way rejects it and passes through done, which saves the preferences.
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::close);

    // Each block's fields, its buttons, then its navigator: the title is the first stop.
    ordemTabulacao({dbeTitulo, rdcbObjeto, dbmTextoInicial, rdcbTextoFinal, bbInsereCon, bbConfirmaCon, bbCancelaCon,
                    bbExcluiCon, navContrato, dbeNumeroClausula, dbeTituloClausula, dbmTextoClausula, bbInsereCla,
                    bbConfirmaCla, bbCancelaCla, bbExcluiCla, navClausula, rbImpContratante, rbImpNome, cbTestemunha,
                    seFonte, bbFechar});
}

/*
 * Builds the widgets of TTelaPeriodo top to bottom in one vertical layout and stores each one in
 * the public members that the rest of the dialog reads. Several parts start hidden: the note, the
 * quote option, and the product option with its list. Only the calls that open the dialog for a
 * particular report reveal them, so this layout is the state every opening starts from.
 */
#include "printing/relatorios/telaperiodo.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/nomear.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Every widget pointer of the class is assigned here, so nothing may read those members before
// this runs.
void TTelaPeriodo::montarTela()
{
    setObjectName(QStringLiteral("TelaPeriodo"));
    setWindowTitle(QStringLiteral("Selecionar período"));
    auto *raiz = new QVBoxLayout(this);

    lbTitulo = nomear(new QLabel(QStringLiteral("Selecione o período e clique em Visualizar"), this), "lbTitulo");
    QFont negrito = lbTitulo->font();
    negrito.setBold(true);
    lbTitulo->setFont(negrito);
    raiz->addWidget(lbTitulo);
    rotuloComplementar = nomear(new QLabel(this), "rotuloComplementar");
    rotuloComplementar->setWordWrap(true);
    // Stays hidden until a caller has a note to show; ChamaSelecaoPeriodo reveals it when its
    // message is not empty.
    rotuloComplementar->hide();
    raiz->addWidget(rotuloComplementar);

    auto *datas = new QGridLayout;
    lbDataInicial = nomear(new QLabel(QStringLiteral("Data inicial"), this), "lbDataInicial");
    lbDataFinal = nomear(new QLabel(QStringLiteral("Data final"), this), "lbDataFinal");
    deInicio = nomear(new DbDateEdit(this), "deInicio");
    deFim = nomear(new DbDateEdit(this), "deFim");
    // Both edits start on today, and both pass their events through this dialog's eventFilter
    // before handling them.
    for (DbDateEdit *d : {deInicio, deFim}) {
        d->setDate(QDate::currentDate());
        d->installEventFilter(this);
    }
    lbDataInicial->setBuddy(deInicio);
    lbDataFinal->setBuddy(deFim);
    deInicio->setToolTip(QStringLiteral("Selecione a data inicial"));
    deFim->setToolTip(QStringLiteral("Selecione a data final"));
    datas->addWidget(lbDataInicial, 0, 0);
    datas->addWidget(lbDataFinal, 0, 1);
    datas->addWidget(deInicio, 1, 0);
    datas->addWidget(deFim, 1, 1);
    raiz->addLayout(datas);

    PanelData = nomear(new QWidget(this), "PanelData");
    auto *tipos = new QHBoxLayout(PanelData);
    tipos->setContentsMargins(0, 0, 0, 0);
    botaoAnterior = nomear(new QToolButton(PanelData), "botaoAnterior");
    botaoAnterior->setArrowType(Qt::LeftArrow);
    rbDia = nomear(new QRadioButton(QStringLiteral("Dia"), PanelData), "rbDia");
    rbSemana = nomear(new QRadioButton(QStringLiteral("Semana"), PanelData), "rbSemana");
    rbMes = nomear(new QRadioButton(QStringLiteral("Mês"), PanelData), "rbMes");
    rbAno = nomear(new QRadioButton(QStringLiteral("Ano"), PanelData), "rbAno");
    botaoProximo = nomear(new QToolButton(PanelData), "botaoProximo");
    botaoProximo->setArrowType(Qt::RightArrow);
    tipos->addWidget(botaoAnterior);
    for (QRadioButton *r : {rbDia, rbSemana, rbMes, rbAno})
        tipos->addWidget(r);
    tipos->addWidget(botaoProximo);
    // Radios sharing PanelData are auto-exclusive, and the group opens with month selected.
    rbMes->setChecked(true);
    raiz->addWidget(PanelData);

    cbOrcamento = nomear(new QCheckBox(QStringLiteral(" Exceto Orçamentos"), this), "cbOrcamento");
    cbOrcamento->setToolTip(QStringLiteral("Não seleciona pedidos do tipo ORÇAMENTO"));
    // Checked by default, so quotes are left out unless the user unticks it; the box is shown only
    // when the opener asks for it.
    cbOrcamento->setChecked(true);
    cbOrcamento->hide();
    raiz->addWidget(cbOrcamento);
    cbItem = nomear(new QCheckBox(QStringLiteral("Selecionar Item do Estoque"), this), "cbItem");
    cbItem->setToolTip(QStringLiteral("Filtrar relatório pelo item selecionado"));
    // cbItem and pnlItem stay hidden until MostrarSelecaoItem shows the product option.
    cbItem->hide();
    raiz->addWidget(cbItem);
    pnlItem = nomear(new QWidget(this), "pnlItem");
    auto *itens = new QVBoxLayout(pnlItem);
    itens->setContentsMargins(0, 0, 0, 0);
    dlbBanco = nomear(new QListWidget(pnlItem), "dlbBanco");
    itens->addWidget(dlbBanco);
    pnlItem->hide();
    // Stretch factor 1 gives the product list any extra height the dialog gains.
    raiz->addWidget(pnlItem, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botaoVisualizar = nomear(new QPushButton(QStringLiteral("Visualizar"), this), "botaoVisualizar");
    botaoCancelar = nomear(new QPushButton(QStringLiteral("Cancelar"), this), "botaoCancelar");
    // No button is auto-default and none is set as default, so Enter pressed inside a date edit
    // clicks neither button.
    botaoVisualizar->setAutoDefault(false);
    botaoCancelar->setAutoDefault(false);
    botoes->addWidget(botaoVisualizar);
    botoes->addWidget(botaoCancelar);
    raiz->addLayout(botoes);

    // Base size; ChamaSelecaoPeriodo adds 50 pixels of height when it shows the note.
    resize(360, 280);
}

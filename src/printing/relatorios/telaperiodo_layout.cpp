#include "printing/relatorios/telaperiodo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename T>
T *nomeado(T *w, const char *nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

} // namespace

void TTelaPeriodo::montarTela()
{
    setObjectName(QStringLiteral("TelaPeriodo"));
    setWindowTitle(QStringLiteral("Selecionar período"));
    auto *raiz = new QVBoxLayout(this);

    lbTitulo = nomeado(new QLabel(QStringLiteral("Selecione o período e clique em Visualizar"), this), "lbTitulo");
    QFont negrito = lbTitulo->font();
    negrito.setBold(true);
    lbTitulo->setFont(negrito);
    raiz->addWidget(lbTitulo);
    rotuloComplementar = nomeado(new QLabel(this), "rotuloComplementar");
    rotuloComplementar->setWordWrap(true);
    rotuloComplementar->hide();
    raiz->addWidget(rotuloComplementar);

    auto *datas = new QGridLayout;
    lbDataInicial = nomeado(new QLabel(QStringLiteral("Data inicial"), this), "lbDataInicial");
    lbDataFinal = nomeado(new QLabel(QStringLiteral("Data final"), this), "lbDataFinal");
    deInicio = nomeado(new QDateEdit(QDate::currentDate(), this), "deInicio");
    deFim = nomeado(new QDateEdit(QDate::currentDate(), this), "deFim");
    for (QDateEdit *d : {deInicio, deFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->installEventFilter(this);
    }
    deInicio->setToolTip(QStringLiteral("Selecione a data inicial"));
    deFim->setToolTip(QStringLiteral("Selecione a data final"));
    datas->addWidget(lbDataInicial, 0, 0);
    datas->addWidget(lbDataFinal, 0, 1);
    datas->addWidget(deInicio, 1, 0);
    datas->addWidget(deFim, 1, 1);
    raiz->addLayout(datas);

    PanelData = nomeado(new QWidget(this), "PanelData");
    auto *tipos = new QHBoxLayout(PanelData);
    tipos->setContentsMargins(0, 0, 0, 0);
    botaoAnterior = nomeado(new QToolButton(PanelData), "botaoAnterior");
    botaoAnterior->setArrowType(Qt::LeftArrow);
    rbDia = nomeado(new QRadioButton(QStringLiteral("Dia"), PanelData), "rbDia");
    rbSemana = nomeado(new QRadioButton(QStringLiteral("Semana"), PanelData), "rbSemana");
    rbMes = nomeado(new QRadioButton(QStringLiteral("Mês"), PanelData), "rbMes");
    rbAno = nomeado(new QRadioButton(QStringLiteral("Ano"), PanelData), "rbAno");
    botaoProximo = nomeado(new QToolButton(PanelData), "botaoProximo");
    botaoProximo->setArrowType(Qt::RightArrow);
    tipos->addWidget(botaoAnterior);
    for (QRadioButton *r : {rbDia, rbSemana, rbMes, rbAno})
        tipos->addWidget(r);
    tipos->addWidget(botaoProximo);
    rbMes->setChecked(true);
    raiz->addWidget(PanelData);

    cbOrcamento = nomeado(new QCheckBox(QStringLiteral(" Exceto Orçamentos"), this), "cbOrcamento");
    cbOrcamento->setToolTip(QStringLiteral("Não seleciona pedidos do tipo ORÇAMENTO"));
    cbOrcamento->setChecked(true);
    cbOrcamento->hide();
    raiz->addWidget(cbOrcamento);
    cbItem = nomeado(new QCheckBox(QStringLiteral("Selecionar Item do Estoque"), this), "cbItem");
    cbItem->setToolTip(QStringLiteral("Filtrar relatório pelo item selecionado"));
    cbItem->hide();
    raiz->addWidget(cbItem);
    pnlItem = nomeado(new QWidget(this), "pnlItem");
    auto *itens = new QVBoxLayout(pnlItem);
    itens->setContentsMargins(0, 0, 0, 0);
    dlbBanco = nomeado(new QListWidget(pnlItem), "dlbBanco");
    itens->addWidget(dlbBanco);
    pnlItem->hide();
    raiz->addWidget(pnlItem, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botaoVisualizar = nomeado(new QPushButton(QStringLiteral("Visualizar"), this), "botaoVisualizar");
    botaoCancelar = nomeado(new QPushButton(QStringLiteral("Cancelar"), this), "botaoCancelar");
    botaoVisualizar->setAutoDefault(false);
    botaoCancelar->setAutoDefault(false);
    botoes->addWidget(botaoVisualizar);
    botoes->addWidget(botaoCancelar);
    raiz->addLayout(botoes);

    resize(360, 280);
}

/*
 * Lays out TTelaSelecionaVendas in one vertical column: title, the two-date period row, the step
 * radios between the arrow buttons, the three filter combos, the quote checkbox and the buttons.
 * It only builds and presets widgets. FormCreate fills the attendant list afterwards, and saved
 * settings are applied on the first show, so the values set here are what remains when no setting
 * is stored.
 */
#include "printing/relatorios/telaselecionavendas.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/nomear.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Assigns every widget member, so it must run before the constructor's connections.
void TTelaSelecionaVendas::montarTela()
{
    setObjectName(QStringLiteral("TelaSelecionaVendas"));
    setWindowTitle(QStringLiteral("Vendas"));
    auto *raiz = new QVBoxLayout(this);
    lbTitulo = nomear(new QLabel(QStringLiteral("Relatório de Vendas"), this), "lbTitulo");
    QFont negrito = lbTitulo->font();
    negrito.setBold(true);
    // Two points above the inherited size.
    negrito.setPointSize(negrito.pointSize() + 2);
    lbTitulo->setFont(negrito);
    raiz->addWidget(lbTitulo);

    auto *periodo = new QHBoxLayout;
    // Caption labels are not kept in members; only the edits are reached later.
    periodo->addWidget(new QLabel(QStringLiteral("Período:"), this));
    periodo->addWidget(new QLabel(QStringLiteral("De"), this));
    deInicio = nomear(new DbDateEdit(this), "deInicio");
    periodo->addWidget(deInicio);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    deFim = nomear(new DbDateEdit(this), "deFim");
    periodo->addWidget(deFim);
    // Today in both edits is what the dialog shows when neither a saved period nor a saved step
    // type is found.
    deInicio->setDate(QDate::currentDate());
    deFim->setDate(QDate::currentDate());
    deInicio->setRotulo(QStringLiteral("Período: De"));
    deFim->setRotulo(QStringLiteral("Período: até"));
    deInicio->setToolTip(QStringLiteral("Selecione a data inicial"));
    deFim->setToolTip(QStringLiteral("Selecione a data final"));
    raiz->addLayout(periodo);

    PanelData = nomear(new QWidget(this), "PanelData");
    auto *tipos = new QHBoxLayout(PanelData);
    tipos->setContentsMargins(0, 0, 0, 0);
    sbAnterior = nomear(new QToolButton(PanelData), "sbAnterior");
    sbAnterior->setArrowType(Qt::LeftArrow);
    rbDia = nomear(new QRadioButton(QStringLiteral("Dia"), PanelData), "rbDia");
    rbSemana = nomear(new QRadioButton(QStringLiteral("Semana"), PanelData), "rbSemana");
    rbMes = nomear(new QRadioButton(QStringLiteral("Mês"), PanelData), "rbMes");
    rbAno = nomear(new QRadioButton(QStringLiteral("Ano"), PanelData), "rbAno");
    sbProximo = nomear(new QToolButton(PanelData), "sbProximo");
    sbProximo->setArrowType(Qt::RightArrow);
    tipos->addWidget(sbAnterior);
    for (QRadioButton *r : {rbDia, rbSemana, rbMes, rbAno})
        tipos->addWidget(r);
    tipos->addWidget(sbProximo);
    // Month checked matches m_passo's starting value, so the arrows step by month until another
    // type is chosen.
    rbMes->setChecked(true);
    raiz->addWidget(PanelData);

    auto *form = new QFormLayout;
    cbxTipoVenda = nomear(new QComboBox(this), "cbxTipoVenda");
    // The order matters: bbVisualizarClick maps index 0, 1, 2 to ModoTela 100, 101, 102.
    cbxTipoVenda->addItems({QStringLiteral("TODAS"), QStringLiteral("GRÁFICA"), QStringLiteral("COPIADORA (AVULSA)")});
    form->addRow(QStringLiteral("Tipo de Venda / Pedido"), cbxTipoVenda);
    cbxVendedor = nomear(new QComboBox(this), "cbxVendedor");
    form->addRow(QStringLiteral("Atendente / Vendedor"), cbxVendedor);
    cbxTipoData = nomear(new QComboBox(this), "cbxTipoData");
    // The order matters: the index is saved as FiltroVendas and becomes ParametroInteiro 10, 20 or
    // 30.
    cbxTipoData->addItems({QStringLiteral("Data do Pedido"), QStringLiteral("Data para Cobrança"),
                           QStringLiteral("Data de Recebimento")});
    form->addRow(QStringLiteral("Filtro das Vendas"), cbxTipoData);
    raiz->addLayout(form);

    cbOrcamento = nomear(new QCheckBox(QStringLiteral(" Exceto Orçamentos"), this), "cbOrcamento");
    cbOrcamento->setToolTip(QStringLiteral("Não seleciona pedidos do tipo ORÇAMENTO"));
    // The VerOrcamento setting overrides this on the first show.
    cbOrcamento->setChecked(true);
    raiz->addWidget(cbOrcamento);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    bbVisualizar = nomear(new QPushButton(QStringLiteral("Visualizar"), this), "bbVisualizar");
    bbCancelar = nomear(new QPushButton(QStringLiteral("Cancelar"), this), "bbCancelar");
    // Neither button is auto-default, so Enter in a date edit or combo clicks neither.
    bbVisualizar->setAutoDefault(false);
    bbCancelar->setAutoDefault(false);
    botoes->addWidget(bbVisualizar);
    botoes->addWidget(bbCancelar);
    raiz->addLayout(botoes);
}

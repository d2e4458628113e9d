#include "core/settings/telaconfig.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/settings/frameconfigcadastro.h"
#include "core/settings/frameconfigcep.h"
#include "core/settings/frameconfiggeral.h"
#include "core/settings/frameconfignumeracao.h"
#include "core/settings/frameetiquetas.h"
#include "core/settings/framerecibo.h"
#include "core/settings/frametabelacaixa.h"
#include "core/settings/frametabelasauxiliares.h"
#include "ground/translation.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTreeWidget>
#include <memory>

TTelaConfig *TelaConfig = nullptr;

namespace {

const QString kCodigo = QStringLiteral("CÓDIGO");

QString ordemEstoque()
{
    DataSet *t = dmZUV ? dmZUV->tbConfig : nullptr;
    if (!t || !t->active() || t->isEmpty())
        return QString();
    return t->fieldByName(QStringLiteral("ORDEMESTOQUE"))->asString();
}

} // namespace

TTelaConfig::TTelaConfig(QWidget *parent) : QDialog(parent)
{
    dsConfig = new DataSource(QStringLiteral("dsConfig"), dmZUV ? dmZUV->tbConfig : nullptr, this);
    montarTela();
    FormCreate();

    connect(CategoryButtons1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *atual, QTreeWidgetItem *) {
                if (m_selecionando || !atual || !atual->data(0, Qt::UserRole).isValid())
                    return;
                const Item item = Item(atual->data(0, Qt::UserRole).toInt());
                if (!FieldDataLink::guarded([&] { CategoryButtons1Click(item); })) {
                    QScopedValueRollback guard(m_selecionando, true);
                    CategoryButtons1->setCurrentItem(itemDoMenu(m_item));
                }
            });
    connect(bbConfirmar, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { bbConfirmarClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { bbCancelarClick(); }); });
    connect(bbNovo, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { bbNovoClick(); }); });
    connect(bbExcluir, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { bbExcluirClick(); }); });
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(FrameConfigCupom, &TFrameConfigCupom::configuracoesGravadas, this,
            [this] { FieldDataLink::guarded([this] { ReciboGravado(); }); });
    connect(FrameConfigCupom, &TFrameConfigCupom::alteracoesMudaram, this, &TTelaConfig::dsConfigDataChange);
    for (auto sinal : {&DataSource::stateChanged, &DataSource::dataSetChanged, &DataSource::scrolled})
        connect(dsConfig, sinal, this, &TTelaConfig::dsConfigDataChange);
    connect(dsConfig, &DataSource::recordChanged, this, &TTelaConfig::dsConfigDataChange);

    {
        QScopedValueRollback guard(m_selecionando, true);
        CategoryButtons1->setCurrentItem(itemDoMenu(Item::Geral));
    }
    pnlFrames->setCurrentWidget(FrameConfigGeral);
    dsConfigDataChange();
}

TTelaConfig::~TTelaConfig()
{
    if (TelaConfig == this)
        TelaConfig = nullptr;
}

void TTelaConfig::FormCreate()
{
    if (dmZUV) {
        // Another workstation may have changed the row, or taken codes, since it was read.
        DataSet *cfg = dmZUV->tbConfig;
        if (cfg->active() && !cfg->isEditing())
            FieldDataLink::guarded([cfg] { cfg->refresh(); });
        DataSet *hist = dmZUV->tbHistoricoCaixa;
        if (!hist->active() && dmZUV->conectado())
            FieldDataLink::guarded([hist] { hist->open(); });
    }
    if (dmAux && dmAux->conectado() && !dmAux->tbCatCaixa->active())
        FieldDataLink::guarded([] { dmAux->tbCatCaixa->open(); });
    FrameTabelaCaixa1->DefinirCategorias(TFrameTabelaCaixa::CategoriasCaixa(dmAux ? dmAux->tbCatCaixa : nullptr));
    FrameConfigCupom->CarregarConfiguracoes();
    FrameConfigCadastro->CarregarPeriodoConsulta();
    m_ordemEstoque = ordemEstoque();
}

void TTelaConfig::Executar(Item item, QWidget *parent)
{
    std::unique_ptr<TTelaConfig> tela(new TTelaConfig(parent ? parent : QApplication::activeWindow()));
    TelaConfig = tela.get();
    const auto limpar = qScopeGuard([] { TelaConfig = nullptr; });
    tela->SelecionarItem(item);
    tela->exec();
}

QTreeWidgetItem *TTelaConfig::itemDoMenu(Item item) const
{
    for (int c = 0; c < CategoryButtons1->topLevelItemCount(); ++c) {
        QTreeWidgetItem *cat = CategoryButtons1->topLevelItem(c);
        for (int i = 0; i < cat->childCount(); ++i)
            if (cat->child(i)->data(0, Qt::UserRole).toInt() == int(item))
                return cat->child(i);
    }
    return nullptr;
}

QWidget *TTelaConfig::frame(Item item) const
{
    switch (item) {
    case Item::Geral: return FrameConfigGeral;
    case Item::Cadastros: return FrameConfigCadastro;
    case Item::ConsultaCEP: return FrameConfigCEP1;
    case Item::Numeracao: return FrameConfigNumeracao;
    case Item::Recibos: return FrameConfigCupom;
    case Item::Etiquetas: return FrameEtiquetas1;
    case Item::Auxiliares: return FrameTabelasAuxiliares1;
    case Item::Caixa: return FrameTabelaCaixa1;
    }
    return nullptr;
}

DataSet *TTelaConfig::dataSetAtual() const
{
    return dsConfig->dataSet();
}

bool TTelaConfig::SelecionarItem(Item item)
{
    {
        QScopedValueRollback guard(m_selecionando, true);
        CategoryButtons1->setCurrentItem(itemDoMenu(item));
    }
    if (FieldDataLink::guarded([&] { CategoryButtons1Click(item); }))
        return true;
    QScopedValueRollback guard(m_selecionando, true);
    CategoryButtons1->setCurrentItem(itemDoMenu(m_item));
    return false;
}

void TTelaConfig::CategoryButtons1Click(Item item)
{
    if (DataSet *ds = dataSetAtual(); ds && ds->isEditing())
        ds->post();

    DataSet *alvo = nullptr;
    bool tabela = false;
    switch (item) {
    case Item::Auxiliares:
        alvo = dmAux ? dmAux->qrySQL : nullptr;
        tabela = true;
        break;
    case Item::Caixa:
        alvo = dmZUV ? dmZUV->tbHistoricoCaixa : nullptr;
        tabela = true;
        break;
    default:
        alvo = dmZUV ? dmZUV->tbConfig : nullptr;
        break;
    }
    dsConfig->setDataSet(alvo);
    bbNovo->setVisible(tabela);
    bbExcluir->setVisible(tabela);
    pnlFrames->setCurrentWidget(frame(item));
    m_item = item;
    if (item == Item::Etiquetas)
        FrameEtiquetas1->CarregarEtiquetas();
    else if (item == Item::Auxiliares)
        FrameTabelasAuxiliares1->lbListaClick(0);
    dsConfigDataChange();
}

void TTelaConfig::dsConfigDataChange()
{
    DataSet *ds = dataSetAtual();
    const bool editando = ds && ds->isEditing();
    const bool aberto = ds && ds->active();
    bbConfirmar->setEnabled(editando);
    bbCancelar->setEnabled(editando || reciboPendenteEmVista());
    bbNovo->setEnabled(aberto && !editando);
    bbExcluir->setEnabled(aberto && !editando && !ds->isEmpty());
}

void TTelaConfig::bbConfirmarClick()
{
    if (DataSet *ds = dataSetAtual(); ds && ds->isEditing())
        ds->post();
}

// Also drops the receipt choices not saved, while their frame is in sight: a
// settings file that cannot be written must not keep the window open.
void TTelaConfig::bbCancelarClick()
{
    if (DataSet *ds = dataSetAtual(); ds && ds->isEditing())
        ds->cancel();
    if (reciboPendenteEmVista())
        FrameConfigCupom->DescartarAlteracoes();
}

bool TTelaConfig::reciboPendenteEmVista() const
{
    return m_item == Item::Recibos && FrameConfigCupom->AlteracoesPendentes();
}

void TTelaConfig::bbNovoClick()
{
    DataSet *ds = dataSetAtual();
    if (!ds)
        return;
    ds->insert();
    if (pnlFrames->currentWidget() == FrameTabelasAuxiliares1)
        FrameTabelasAuxiliares1->gradeRegistros->setFocus();
}

void TTelaConfig::bbExcluirClick()
{
    DataSet *ds = dataSetAtual();
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    if (Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        ds->deleteRecord();
}

void TTelaConfig::ReciboGravado()
{
    // The coupon settings of the row are stored by the same button.
    DataSet *cfg = dmZUV ? dmZUV->tbConfig : nullptr;
    if (cfg && cfg->isEditing())
        cfg->post();
}

bool TTelaConfig::FormCloseQuery()
{
    if (FrameConfigCupom->AlteracoesPendentes()) {
        SelecionarItem(Item::Recibos);
        Prompt::warning(QStringLiteral("Confirme as alterações no formato do recibo!"));
        return false;
    }
    if (DataSet *ds = dataSetAtual(); ds && ds->isEditing()) {
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
        bbConfirmar->setFocus();
        return false;
    }
    return true;
}

void TTelaConfig::FormClose()
{
    if (!dmZUV)
        return;
    const QString ordem = ordemEstoque();
    if (ordem == m_ordemEstoque)
        return;
    DataSet *estoque = dmZUV->tbEstoque;
    const bool aberto = estoque->active();
    estoque->setSQL(ordem == kCodigo ? QStringLiteral("SELECT * FROM estoque ORDER by codigo")
                                     : QStringLiteral("SELECT * FROM estoque ORDER by descricaoproduto"));
    if (aberto)
        estoque->open();
    m_ordemEstoque = ordem;
}

void TTelaConfig::done(int r)
{
    if (!FormCloseQuery())
        return;
    FieldDataLink::guarded([this] { FormClose(); });
    QDialog::done(r);
}

void TTelaConfig::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TraduzirFormularios({this}, ArquivoIdioma.get());
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

/*
 * Drives the payroll dialog. The constructor binds two DataSources to dmZUV's payroll and employee
 * tables, builds the widgets, connects the signals and then syncs the button states once. Every
 * click handler runs inside Protegido. State and data changes on the payroll table come back
 * through dsFolhaDataChange, which enables Confirmar and Cancelar only while a record is being
 * edited and refreshes the record count. The competence list is rebuilt on each non-spontaneous
 * show, and reject cancels a pending edit before the dialog closes.
 */
#include "registers/folhapagamento/telafolhapagamento.h"

#include "core/data/dmzuv.h"
#include "ground/translation.h"
#include "core/ui/telaprincipal_erro.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/keyfilters.h"
#include "ground/prompt.h"
#include "printing/impressos/recibofolhapagamento.h"
#include "registers/folhapagamento/folhapagamento_regras.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

TTelaFolhaPagamento *TelaFolhaPagamento = nullptr;

namespace {

// The handlers reach the payroll table through this helper, not through dsFolha.
DataSet *Folhas()
{
    return dmZUV->tbFolhaPagto;
}

} // namespace

TTelaFolhaPagamento::TTelaFolhaPagamento(QWidget *parent) : QDialog(parent)
{
    dsFolha = new DataSource(QStringLiteral("dsFolha"), dmZUV->tbFolhaPagto, this);
    dsFuncionario = new DataSource(QStringLiteral("dsFuncionario"), dmZUV->tbFuncionario, this);
    // The widgets must exist before ligarSinais connects to their pointers. The final call sets
    // the first button states before any signal has fired.
    montarTela();
    ligarSinais();
    MudarCampoComEnter(this);
    dsFolhaDataChange();
}

TTelaFolhaPagamento::~TTelaFolhaPagamento() = default;

void TTelaFolhaPagamento::ligarSinais()
{
    connect(dsFolha, &DataSource::stateChanged, this, &TTelaFolhaPagamento::dsFolhaDataChange);
    connect(dsFolha, &DataSource::dataSetChanged, this, &TTelaFolhaPagamento::dsFolhaDataChange);
    // Moving between records only changes the count, not the edit state, so scrolling refreshes
    // the label alone.
    connect(dsFolha, &DataSource::scrolled, lbQuantidade, [this] { atualizarContador(); });
    // Wraps each button's member handler in Protegido, so all six buttons share one connection
    // pattern.
    const auto ligar = [this](QAbstractButton *b, void (TTelaFolhaPagamento::*f)()) {
        connect(b, &QAbstractButton::clicked, this, [this, f] { Protegido([this, f] { (this->*f)(); }); });
    };
    ligar(botaoNovo, &TTelaFolhaPagamento::botaoNovoClick);
    ligar(botaoConfirmar, &TTelaFolhaPagamento::botaoConfirmarClick);
    ligar(botaoCancelar, &TTelaFolhaPagamento::botaoCancelarClick);
    ligar(botaoPagar, &TTelaFolhaPagamento::botaoPagarClick);
    ligar(botaoImprimir, &TTelaFolhaPagamento::botaoImprimirClick);
    ligar(botaoFechar, &TTelaFolhaPagamento::botaoFecharClick);

    // Clicking an arrow while its table is closed does nothing, because the step runs only when
    // the table is active.
    const auto mover = [this](QToolButton *b, DataSet *ds, void (DataSet::*passo)()) {
        connect(b, &QToolButton::clicked, this, [ds, passo] {
            Protegido([ds, passo] {
                if (ds->active())
                    (ds->*passo)();
            });
        });
    };
    mover(navFuncAnterior, dmZUV->tbFuncionario, &DataSet::prior);
    mover(navFuncProximo, dmZUV->tbFuncionario, &DataSet::next);
    mover(navAnterior, dmZUV->tbFolhaPagto, &DataSet::prior);
    mover(navProximo, dmZUV->tbFolhaPagto, &DataSet::next);
    // Deleting needs an open, non-empty payroll table and the user's confirmation. Otherwise the
    // click is ignored.
    connect(navExcluir, &QToolButton::clicked, this, [] {
        Protegido([] {
            DataSet *f = Folhas();
            if (f->active() && !f->isEmpty() && Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
                f->deleteRecord();
        });
    });
}

void TTelaFolhaPagamento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as the window system restoring the window, skip FormShow. Only
    // explicit show calls translate the window and refill the competences.
    if (!event->spontaneous())
        FormShow();
}

void TTelaFolhaPagamento::FormShow()
{
    TraduzirFormularios({this}, ArquivoIdioma.get());
    // The list is recomputed from today's date at each show, so a window kept across a month
    // boundary moves forward on the next show.
    dbeCompetencia->setItems(RegrasFolhaPagamento::ListaCompetencias(QDate::currentDate()));
}

void TTelaFolhaPagamento::dsFolhaDataChange()
{
    const bool editando = Folhas()->isEditing();
    botaoConfirmar->setEnabled(editando);
    botaoCancelar->setEnabled(editando);
    botaoNovo->setEnabled(!editando);
    atualizarContador();
}

void TTelaFolhaPagamento::atualizarContador()
{
    const DataSet *f = Folhas();
    // A closed table shows "0" instead of asking it for a count.
    lbQuantidade->setText(f->active() ? QString::number(f->recordCount()) : QStringLiteral("0"));
}

void TTelaFolhaPagamento::botaoNovoClick()
{
    DataSet *f = Folhas();
    // The table is opened on demand, so Incluir works even if nothing opened it before.
    if (!f->active())
        f->open();
    f->insert();
    // A new payslip defaults its payment date to today. The focus then goes to the competence, the
    // first field to fill.
    f->fieldByName(QStringLiteral("DATAPAGTO"))->setValue(QDate::currentDate());
    dbeCompetencia->setFocus();
}

void TTelaFolhaPagamento::botaoConfirmarClick()
{
    // Does nothing outside edit or insert, so a stray click cannot post.
    if (!Folhas()->isEditing())
        return;
    Folhas()->post();
    // Incluir is re-enabled here directly as well as through the state-change signal that follows
    // the post.
    botaoNovo->setEnabled(true);
    botaoNovo->setFocus();
}

void TTelaFolhaPagamento::botaoCancelarClick()
{
    if (Folhas()->isEditing())
        Folhas()->cancel();
}

void TTelaFolhaPagamento::botaoFecharClick()
{
    reject();
}

void TTelaFolhaPagamento::botaoPagarClick()
{
    dmZUV->PagarFolhaPagto();
}

void TTelaFolhaPagamento::reject()
{
    // Any pending edit is cancelled before QDialog::reject hides the dialog.
    Protegido([] {
        if (Folhas()->isEditing())
            Folhas()->cancel();
    });
    QDialog::reject();
}

void TTelaFolhaPagamento::botaoImprimirClick()
{
    ImprimirReciboFolhaPagamento(this);
}

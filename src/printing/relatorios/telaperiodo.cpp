/*
 * A modal period picker whose result travels through shared globals. Visualizar writes
 * PeriodoInicio and PeriodoFim as SQL date text, along with ExcetoOrcamentos, PeriodoInicioData
 * and ModoTela, which callers read after exec() or in aoVisualizar. The step kind lives in
 * PassoPeriodo across dialogs, and the arrows move the shown period by one step. The first show
 * fills the dates from the ini file or from TipoPeriodo, and the first close saves them through
 * GravarPeriodoRelatorio. An optional product list mirrors the rows of tbEstoque, and selecting a
 * row moves that table's current record.
 */
#include "printing/relatorios/telaperiodo.h"

#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "core/ui/navegacao.h"
#include "ground/zuverror.h"
#include "platform/dataset/dataset.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "ground/prompt.h"
#include "printing/relatorios/periodo.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

const QString kIni = QStringLiteral("zuv");
const QString kConfig = QStringLiteral("Config");

// The step kind outlives the dialog, as the pickers' own setting of the session.
TipoPasso PassoPeriodo = TipoPasso::Mes;

// 24 to 29 are the ModoRelatorioPedido values, the order reports that keep the dialog open.
bool ModoRelatorioPedidos(int modo)
{
    return modo >= 24 && modo <= 29;
}

} // namespace

TTelaPeriodo::TTelaPeriodo(QWidget *parent) : QDialog(parent)
{
    montarTela();
    setModal(true);
    connect(rbDia, &QRadioButton::clicked, this, &TTelaPeriodo::rbDiaClick);
    connect(rbSemana, &QRadioButton::clicked, this, &TTelaPeriodo::rbSemanaClick);
    connect(rbMes, &QRadioButton::clicked, this, &TTelaPeriodo::rbMesClick);
    connect(rbAno, &QRadioButton::clicked, this, &TTelaPeriodo::rbAnoClick);
    connect(botaoAnterior, &QToolButton::clicked, this, &TTelaPeriodo::botaoAnteriorClick);
    connect(botaoProximo, &QToolButton::clicked, this, &TTelaPeriodo::botaoProximoClick);
    connect(cbItem, &QCheckBox::clicked, this, &TTelaPeriodo::cbItemClick);
    connect(botaoVisualizar, &QPushButton::clicked, this, &TTelaPeriodo::botaoVisualizarClick);
    connect(botaoCancelar, &QPushButton::clicked, this, &TTelaPeriodo::botaoCancelarClick);
    // List rows start at 0 and records at 1, so row 0 selects record 1. This holds because
    // preencherItens adds one item per record, in order.
    connect(dlbBanco, &QListWidget::currentRowChanged, this, [](int linha) {
        if (dmZUV && dmZUV->tbEstoque->active() && linha >= 0)
            dmZUV->tbEstoque->setRecNo(linha + 1);
    });
    // The tooltips follow the step kind left by an earlier dialog of the session.
    botaoAnterior->setToolTip(DicaAnterior(PassoPeriodo));
    botaoProximo->setToolTip(DicaProximo(PassoPeriodo));
}

// Hiding rbSemana is what FormShow checks to choose the birthday setup.
void TTelaPeriodo::ModoAniversario()
{
    rbAno->hide();
    rbSemana->hide();
    lbDataFinal->hide();
    deFim->hide();
}

void TTelaPeriodo::MostrarSelecaoItem()
{
    cbItem->show();
    preencherItens();
}

// The list stays empty when the data module is missing, tbEstoque is closed or it has no
// DESCRICAOPRODUTO field.
void TTelaPeriodo::preencherItens()
{
    dlbBanco->clear();
    if (!dmZUV || !dmZUV->tbEstoque->active())
        return;
    DataSet *ds = dmZUV->tbEstoque;
    const Field *f = ds->findField(QStringLiteral("DESCRICAOPRODUTO"));
    if (!f)
        return;
    for (int r = 0; r < ds->recordCount(); ++r)
        dlbBanco->addItem(ds->displayTextAt(r, f->index()));
    if (ds->recNo() > 0)
        dlbBanco->setCurrentRow(ds->recNo() - 1);
}

Periodo TTelaPeriodo::PeriodoMostrado() const
{
    return {deInicio->date(), deFim->date()};
}

void TTelaPeriodo::MostrarPeriodo(const Periodo &p)
{
    deInicio->setDate(p.inicio);
    deFim->setDate(p.fim);
}

TipoPasso TTelaPeriodo::Passo() const
{
    return PassoPeriodo;
}

// Shows the period of the chosen kind that contains today. Only Dia (1) and Mes (30) write
// TipoPeriodo; Semana and Ano leave it unchanged.
void TTelaPeriodo::escolherTipo(TipoPasso tipo)
{
    MostrarPeriodo(PeriodoDoTipo(tipo, QDate::currentDate()));
    PassoPeriodo = tipo;
    if (tipo == TipoPasso::Dia)
        TipoPeriodo = 1;
    else if (tipo == TipoPasso::Mes)
        TipoPeriodo = 30;
    QRadioButton *rb = tipo == TipoPasso::Dia ? rbDia : tipo == TipoPasso::Semana ? rbSemana
                     : tipo == TipoPasso::Mes ? rbMes : rbAno;
    rb->setChecked(true);
    botaoAnterior->setToolTip(DicaAnterior(tipo));
    botaoProximo->setToolTip(DicaProximo(tipo));
}

void TTelaPeriodo::rbDiaClick() { escolherTipo(TipoPasso::Dia); }
void TTelaPeriodo::rbSemanaClick() { escolherTipo(TipoPasso::Semana); }
void TTelaPeriodo::rbMesClick() { escolherTipo(TipoPasso::Mes); }
void TTelaPeriodo::rbAnoClick() { escolherTipo(TipoPasso::Ano); }

void TTelaPeriodo::botaoAnteriorClick()
{
    MostrarPeriodo(AvancarPeriodo(PeriodoMostrado(), PassoPeriodo, -1));
}

void TTelaPeriodo::botaoProximoClick()
{
    MostrarPeriodo(AvancarPeriodo(PeriodoMostrado(), PassoPeriodo, 1));
}

void TTelaPeriodo::cbItemClick()
{
    pnlItem->setVisible(cbItem->isChecked());
    resize(width(), cbItem->isChecked() ? 465 : 280);
}

void TTelaPeriodo::botaoVisualizarClick()
{
    // An impossible date is refused as typed, never rolled over.
    if (!deInicio->lerData(false) || !deFim->lerData(false))
        return;
    const Periodo p = PeriodoMostrado();
    // An end before the start is refused, while a single day (equal dates) is accepted.
    if (!p.inicio.isValid() || !p.fim.isValid() || p.fim < p.inicio) {
        Prompt::error(QStringLiteral("Data inválida"));
        return;
    }
    PeriodoInicio = DataSql(p.inicio);
    PeriodoFim = DataSql(p.fim);
    ExcetoOrcamentos = cbOrcamento->isChecked() ? 1 : 0;
    PeriodoInicioData = QDateTime(p.inicio, QTime(0, 0));
    // With ModoTela -1 the dialog closes with 2 (item checked) or 0. The order modes keep it open
    // and call aoVisualizar, so several reports can run from one dialog. Any other mode only
    // stores the values.
    if (ModoTela == -1) {
        ModoTela = cbItem->isChecked() ? 2 : 0;
        accept();
    } else if (ModoRelatorioPedidos(ModoTela)) {
        if (aoVisualizar)
            aoVisualizar();
    }
}

// The cleared period and ModoTela -1 tell callers that nothing was chosen.
void TTelaPeriodo::botaoCancelarClick()
{
    PeriodoInicio.clear();
    PeriodoFim.clear();
    ModoTela = -1;
    reject();
}

void TTelaPeriodo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show, so showing the dialog again keeps the user's edits.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TTelaPeriodo::FormShow()
{
    // Dates saved in the ini file take precedence over TipoPeriodo, and both dates must parse.
    // Mode 999 takes the caller's dates and leaves any unparsable one as shown.
    if (!rbSemana->isHidden()) {
        const QDate inicio = LerDataCurta(LerIni(kIni, kConfig, QStringLiteral("DataPeriodoInicio")));
        const QDate fim = LerDataCurta(LerIni(kIni, kConfig, QStringLiteral("DataPeriodoFim")));
        if (inicio.isValid() && fim.isValid()) {
            MostrarPeriodo({inicio, fim});
        } else {
            switch (TipoPeriodo) {
            case 1:
                escolherTipo(TipoPasso::Dia);
                break;
            case 365:
                escolherTipo(TipoPasso::Ano);
                break;
            case 999: {
                const QDate i = LerDataSql(PeriodoInicio), f = LerDataSql(PeriodoFim);
                if (i.isValid())
                    deInicio->setDate(i);
                if (f.isValid())
                    deFim->setDate(f);
                // No kind stays checked for dates that came from the caller.
                for (QRadioButton *rb : {rbDia, rbSemana, rbMes, rbAno}) {
                    // An auto-exclusive radio button cannot be unchecked directly, so exclusivity
                    // is switched off around setChecked(false).
                    rb->setAutoExclusive(false);
                    rb->setChecked(false);
                    rb->setAutoExclusive(true);
                }
                break;
            }
            default:
                escolherTipo(TipoPasso::Mes);
            }
        }
        // Any stored value other than "0" leaves the quote box checked.
        cbOrcamento->setChecked(LerIni(kIni, kConfig, QStringLiteral("VerOrcamento")) != QLatin1String("0"));
    } else {
        escolherTipo(TipoPasso::Mes);
        lbDataInicial->setText(QStringLiteral("Data Inicial do Mês de Aniversário"));
        lbTitulo->setText(QStringLiteral("Selecione a data e clique em Visualizar"));
    }
}

// Saves the shown dates on every close, cancel included. A ZuvError is reported to the user and
// not passed on.
void TTelaPeriodo::FormClose()
{
    try {
        GravarPeriodoRelatorio(cbOrcamento->isChecked(), deInicio->date(), deFim->date());
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
    }
}

void TTelaPeriodo::done(int r)
{
    // accept() and reject() both pass through done(), and m_fechada makes the save happen once.
    if (!m_fechada) {
        m_fechada = true;
        FormClose();
    }
    QDialog::done(r);
}

bool TTelaPeriodo::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == deInicio || watched == deFim) && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // Enter in either date edit is consumed and only moves focus to the next control.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChamaSelecaoPeriodo(int Tipo, const QString &Msg, bool VerOrcamento, QWidget *parent)
{
    ModoTela = -1;
    TTelaPeriodo tela(parent ? parent : JanelaPrincipal());
    // Only 1, 30 and 365 are kept; any other value becomes 0, which opens on the current month.
    TipoPeriodo = (Tipo == 1 || Tipo == 30 || Tipo == 365) ? Tipo : 0;
    tela.cbOrcamento->setVisible(VerOrcamento);
    PeriodoInicio.clear();
    PeriodoFim.clear();
    if (!Msg.isEmpty()) {
        tela.rotuloComplementar->setText(Msg);
        tela.rotuloComplementar->show();
        // The extra message line adds 50 px to the dialog's height.
        tela.resize(tela.width(), tela.height() + 50);
    }
    tela.exec();
}

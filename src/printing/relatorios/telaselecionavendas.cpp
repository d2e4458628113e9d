/*
 * Runs the sale report's selection dialog. The constructor builds the widgets, wires the buttons
 * and fills the attendant list. The first show restores the last period, step type and quote
 * choice from the zuv settings, and the first close writes them back. The radios and arrows move
 * the dates. Each Visualizar validates them, writes the chosen filters into the shared parameters
 * and runs RelatorioVendas with the dialog still open. Cancelar clears the period and sets
 * ModoTela to 0.
 */
#include "printing/relatorios/telaselecionavendas.h"

#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "ground/zuverror.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "ground/prompt.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/relatoriovendas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

const QString kIni = QStringLiteral("zuv");
const QString kConfig = QStringLiteral("Config");
const QString kDicaAtual = QStringLiteral("Duplo clique para data atual");

} // namespace

TTelaSelecionaVendas::TTelaSelecionaVendas(QWidget *parent) : QDialog(parent)
{
    // Must come first: the connections below and FormCreate use the widget pointers it assigns.
    montarTela();
    setModal(true);
    connect(rbDia, &QRadioButton::clicked, this, &TTelaSelecionaVendas::rbDiaClick);
    connect(rbSemana, &QRadioButton::clicked, this, &TTelaSelecionaVendas::rbSemanaClick);
    connect(rbMes, &QRadioButton::clicked, this, &TTelaSelecionaVendas::rbMesClick);
    connect(rbAno, &QRadioButton::clicked, this, &TTelaSelecionaVendas::rbAnoClick);
    connect(sbAnterior, &QToolButton::clicked, this, &TTelaSelecionaVendas::sbAnteriorClick);
    connect(sbProximo, &QToolButton::clicked, this, &TTelaSelecionaVendas::sbProximoClick);
    connect(bbVisualizar, &QPushButton::clicked, this, &TTelaSelecionaVendas::bbVisualizarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TTelaSelecionaVendas::bbCancelarClick);
    FormCreate();
}

void TTelaSelecionaVendas::FormCreate()
{
    cbxTipoData->setCurrentIndex(0);
    cbxTipoVenda->setCurrentIndex(0);
    cbxVendedor->addItem(QStringLiteral("TODOS"));
    // Only the logins: nothing else of the users table is read here.
    const auto logins = Sql::rows(dmZUV->zcFirebird(), QStringLiteral("select LOGINNAME from USERS"));
    if (logins.isEmpty())
        Prompt::warning(QStringLiteral("Não existem funcionários cadastrados!"));
    for (const QVariantList &l : logins)
        cbxVendedor->addItem(l.value(0).toString());
    cbxVendedor->setCurrentIndex(0);
    bool ok = false;
    // A stored filter is used only when it is a number within the combo's range. For example, "2"
    // picks "Data de Recebimento", while "5", "-1" or a missing key fall back to index 0.
    const int filtro = LerIni(kIni, kConfig, QStringLiteral("FiltroVendas")).toInt(&ok);
    cbxTipoData->setCurrentIndex(ok && filtro >= 0 && filtro < cbxTipoData->count() ? filtro : 0);
}

void TTelaSelecionaVendas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Settings are restored on the first show only, so showing the dialog again does not overwrite
    // what the user changed.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TTelaSelecionaVendas::FormShow()
{
    // Any value but "0", including a missing key, leaves quotes excluded.
    cbOrcamento->setChecked(LerIni(kIni, kConfig, QStringLiteral("VerOrcamento")) != QLatin1String("0"));
    const QDate inicio = LerDataCurta(LerIni(kIni, kConfig, QStringLiteral("DataPeriodoInicio")));
    const QDate fim = LerDataCurta(LerIni(kIni, kConfig, QStringLiteral("DataPeriodoFim")));
    // A saved period wins when both dates parse, and then no step type is applied, so the month
    // radio from the layout stays checked. Otherwise the saved step type resets the dates. An
    // unknown or empty value leaves today in both edits.
    if (inicio.isValid() && fim.isValid()) {
        MostrarPeriodo({inicio, fim});
        return;
    }
    const QString selecao = LerIni(kIni, kConfig, QStringLiteral("SelecaoData"));
    if (selecao == QLatin1String("ano"))
        escolherTipo(TipoPasso::Ano);
    else if (selecao == QLatin1String("mes"))
        escolherTipo(TipoPasso::Mes);
    else if (selecao == QLatin1String("semana"))
        escolherTipo(TipoPasso::Semana);
    else if (selecao == QLatin1String("dia"))
        escolherTipo(TipoPasso::Dia);
}

Periodo TTelaSelecionaVendas::PeriodoMostrado() const
{
    return {deInicio->date(), deFim->date()};
}

void TTelaSelecionaVendas::MostrarPeriodo(const Periodo &p)
{
    deInicio->setDate(p.inicio);
    deFim->setDate(p.fim);
}

void TTelaSelecionaVendas::escolherTipo(TipoPasso tipo)
{
    // Replaces any typed dates with the period of this type computed from today's date.
    MostrarPeriodo(PeriodoDoTipo(tipo, QDate::currentDate()));
    m_passo = tipo;
    QRadioButton *rb = tipo == TipoPasso::Dia ? rbDia : tipo == TipoPasso::Semana ? rbSemana
                     : tipo == TipoPasso::Mes ? rbMes : rbAno;
    rb->setChecked(true);
    // Only the checked radio carries the double-click hint, and never the year radio; the others
    // lose any tooltip.
    for (QRadioButton *r : {rbDia, rbSemana, rbMes, rbAno})
        r->setToolTip(r == rb && tipo != TipoPasso::Ano ? kDicaAtual : QString());
    // For the year type the arrows keep whatever tooltips they had before.
    if (tipo != TipoPasso::Ano) {
        sbAnterior->setToolTip(DicaAnterior(tipo));
        sbProximo->setToolTip(DicaProximo(tipo));
    }
}

void TTelaSelecionaVendas::rbDiaClick() { escolherTipo(TipoPasso::Dia); }
void TTelaSelecionaVendas::rbSemanaClick() { escolherTipo(TipoPasso::Semana); }
void TTelaSelecionaVendas::rbMesClick() { escolherTipo(TipoPasso::Mes); }
void TTelaSelecionaVendas::rbAnoClick() { escolherTipo(TipoPasso::Ano); }

void TTelaSelecionaVendas::sbAnteriorClick()
{
    // Steps by m_passo, the last type set through a radio or FormShow, even when the dates were
    // typed by hand.
    MostrarPeriodo(AvancarPeriodo(PeriodoMostrado(), m_passo, -1, true));
}

void TTelaSelecionaVendas::sbProximoClick()
{
    MostrarPeriodo(AvancarPeriodo(PeriodoMostrado(), m_passo, 1, true));
}

void TTelaSelecionaVendas::bbVisualizarClick()
{
    // An impossible date is refused as typed, never rolled over.
    if (!deInicio->lerData(false) || !deFim->lerData(false))
        return;
    const Periodo p = PeriodoMostrado();
    // Equal dates pass, so a one-day range is accepted; only a start after the end is refused.
    if (!p.inicio.isValid() || !p.fim.isValid() || p.fim < p.inicio) {
        Prompt::error(QStringLiteral("Data inválida"));
        return;
    }
    PeriodoInicio = DataSql(p.inicio);
    PeriodoFim = DataSql(p.fim);
    // The kind of sale is taken at the first run of this opening; later runs keep it.
    static const int kTiposVenda[] = {100, 101, 102};
    if (ModoTela == -1)
        ModoTela = kTiposVenda[qBound(0, cbxTipoVenda->currentIndex(), 2)];
    const int tipoData = qBound(0, cbxTipoData->currentIndex(), 2);
    // Index 0, 1 or 2 of the date filter becomes 10, 20 or 30; e.g. "Data para Cobrança" gives 20.
    ParametroInteiro = (tipoData + 1) * 10;
    try {
        GravarIni(kIni, kConfig, QStringLiteral("FiltroVendas"), QString::number(tipoData));
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
    }
    ExcetoOrcamentos = cbOrcamento->isChecked() ? 1 : 0;
    ParametroTexto = cbxVendedor->currentText();
    // The dialog is the report's parent and stays open afterwards, so the user can change the
    // choices and run the report again.
    RelatorioVendas(this);
}

void TTelaSelecionaVendas::bbCancelarClick()
{
    // Empty period strings with ModoTela 0 tell the caller that nothing was confirmed.
    PeriodoInicio.clear();
    PeriodoFim.clear();
    ModoTela = 0;
    // reject goes through done, so the settings are saved on Cancelar as well.
    reject();
}

void TTelaSelecionaVendas::FormClose()
{
    try {
        // The words written here are the ones FormShow compares against when it restores the step
        // type.
        const QString selecao = rbDia->isChecked()      ? QStringLiteral("dia")
                                : rbSemana->isChecked() ? QStringLiteral("semana")
                                : rbMes->isChecked()    ? QStringLiteral("mes")
                                : rbAno->isChecked()    ? QStringLiteral("ano")
                                                        : QString();
        if (!selecao.isEmpty())
            GravarIni(kIni, kConfig, QStringLiteral("SelecaoData"), selecao);
        // Both writes share one handler, so a failure on the step-type write also skips the period
        // write.
        GravarPeriodoRelatorio(cbOrcamento->isChecked(), deInicio->date(), deFim->date());
    } catch (const ZuvError &e) {
        Prompt::error(e.message());
    }
}

void TTelaSelecionaVendas::done(int r)
{
    // The flag limits the settings write to once per dialog, however many times done is called.
    if (!m_fechada) {
        m_fechada = true;
        FormClose();
    }
    QDialog::done(r);
}

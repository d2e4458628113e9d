/*
 * Runs the payments dialog over the shared dmZUV->qryPagto. The filter widgets are read into a
 * ConsultaPagamentos::Filtro, and its statement is opened on that query. The grid, counter, totals
 * and buttons then follow the query through dsListagem. Opening an instalment looks up its IDPAGTO
 * and hands the customer, order and instalment ids to the static AbrirPagamento or
 * ReceberPagamento callback. The period is saved to the "zuv" section kSecao on close, and
 * FormClose closes the query only once, whether it is reached from done() or from the destructor.
 */
#include "orders/listapagamentos/telalistapagamentos.h"
#include "platform/dbwidgets/fielddatalink.h"

#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "orders/pedido/telapedido.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbgridmodel.h"
#include "platform/export/exportdialog.h"
#include "ground/prompt.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/relatoriopagamentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace ConsultaPagamentos;

// Default opener: the customer's record is opened first. The order is then located in
// dmZUV->tbPedido both before TTelaPedido::Executar and inside its setup callback, which also
// selects the finance page and the instalment.
std::function<void(QWidget *, int, int, int)> TTelaListaPagamentos::AbrirPagamento = [](QWidget *dono, int idCadastro,
                                                                                        int idPedido, int idPagto) {
    PainelClientes::AbrirCadastroCliente(idCadastro);
    dmZUV->tbPedido->locate(QStringLiteral("IDPEDIDO"), idPedido);
    TTelaPedido::Executar(dono, [idPedido, idPagto](TTelaPedido &t) {
        dmZUV->tbPedido->locate(QStringLiteral("IDPEDIDO"), idPedido);
        t.setWindowTitle(TTelaPedido::TituloCliente());
        t.pcPedido->setCurrentWidget(t.tsFinanceiro);
        dmZUV->tbPagto->locate(QStringLiteral("IDPAGTO"), idPagto);
    });
};

// Empty by default: while it stays empty, bbReceber is kept disabled and abrirSelecionado calls
// nothing.
std::function<void(QWidget *, int, int, int)> TTelaListaPagamentos::ReceberPagamento;

namespace {
const QString kSecao = QStringLiteral("ListaPagamentos");
// Hidden at design time; shown on wide windows.
const int kTelefone = 9, kEmail = 10, kRecibo = 11;

void PintarData(DbDateEdit *d, bool ligada)
{
    d->setEnabled(ligada);
    d->setStyleSheet(ligada ? QStringLiteral("QLineEdit { background: white; }")
                            : QStringLiteral("QLineEdit { background: #d4d0c8; }"));
}

// A missing or unreadable stored date gives today, so on a first run start and end are both today.
QDate lerData(const QString &chave)
{
    const QDate d = LerDataCurta(LerIni(QStringLiteral("zuv"), kSecao, chave));
    return d.isValid() ? d : QDate::currentDate();
}

// The columns in display order. TELEFONE, EMAIL and IDPAGTO sit at indices 9, 10 and 11, the
// values of kTelefone, kEmail and kRecibo, so moving a column here means changing those constants.
// The export also reads this whole list.
QList<DbGridColumn> Colunas()
{
    return {
        DbGridColumn(QStringLiteral("NOME"), QStringLiteral("Nome do Cliente"), 220).filling(),
        {QStringLiteral("CELULAR"), QStringLiteral("Celular"), 100},
        {QStringLiteral("IDPEDIDO"), QStringLiteral("Pedido"), 60},       {QStringLiteral("NUMERODOCTO"), QStringLiteral("Parcela"), 60},
        {QStringLiteral("VALOR"), QStringLiteral("Valor"), 80},           {QStringLiteral("DATAVENCTO"), QStringLiteral("Dt.Vencto."), 80},
        {QStringLiteral("VALORPAGO"), QStringLiteral("Valor Pago"), 80},  {QStringLiteral("DATAPAGTO"), QStringLiteral("Dt.Pagto."), 80},
        DbGridColumn(QStringLiteral("RECEBIDO"), QStringLiteral("R"), 22).asCheckBox(),
        {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 80},     {QStringLiteral("EMAIL"), QStringLiteral("E-mail"), 220},
        {QStringLiteral("IDPAGTO"), QStringLiteral("Recibo"), 50}};
}

QString moeda(Money m)
{
    return QStringLiteral("R$ ") + m.format(u"#,##0.00");
}
} // namespace

// montarTela must come first because the connections below use its widgets. FormCreate runs last,
// so the signals already react to the state it sets.
TTelaListaPagamentos::TTelaListaPagamentos(QWidget *parent)
    : QDialog(parent), FormPlacement1(this, QStringLiteral("TelaListaPagamentos"))
{
    montarTela();
    dsListagem = new DataSource(QStringLiteral("dsListagem"), dmZUV->qryPagto, this);
    rdbgPagtos->setColumns(Colunas());
    rdbgPagtos->setDataSource(dsListagem);
    DbGridModel *modelo = rdbgPagtos->gridModel();
    // The styler's rows are zero-based, while CorLinha takes a record number: the first row is
    // passed as 1, which is odd. RECEBIDO counts only when its text is exactly "True".
    rdbgPagtos->setCellStyler([modelo](int row, int, DbCellStyle &s) {
        s.background = CorLinha(row + 1, modelo->valueAt(row, QStringLiteral("RECEBIDO")).toString() == QLatin1String("True"),
                                modelo->valueAt(row, QStringLiteral("DATAVENCTO")).toDate(),
                                modelo->valueAt(row, QStringLiteral("DATAPAGTO")).toDate(), QDate::currentDate());
    });
    for (int c : {kTelefone, kEmail, kRecibo})
        rdbgPagtos->setColumnHidden(c, true);

    connect(dsListagem, &DataSource::dataSetChanged, this, &TTelaListaPagamentos::dsListagemDataChange);
    connect(dsListagem, &DataSource::stateChanged, this, &TTelaListaPagamentos::dsListagemDataChange);
    connect(dsListagem, &DataSource::scrolled, dbslPagamentos, [this] { atualizarContador(); });
    connect(cbPeriodo, &QCheckBox::clicked, this, &TTelaListaPagamentos::cbPeriodoClick);
    connect(cbxSelecao, &QComboBox::activated, this, &TTelaListaPagamentos::cbxSelecaoChange);
    connect(botaoFiltrar, &QPushButton::clicked, this, &TTelaListaPagamentos::botaoFiltrarClick);
    connect(botaoRefresh, &QPushButton::clicked, this, &TTelaListaPagamentos::botaoRefreshClick);
    connect(botaoAbrir, &QPushButton::clicked, this, &TTelaListaPagamentos::botaoAbrirClick);
    connect(bbReceber, &QPushButton::clicked, this, [this] { FieldDataLink::guarded([this] { bbReceberClick(); }); });
    connect(rdbgPagtos, &QAbstractItemView::doubleClicked, this, &TTelaListaPagamentos::botaoAbrirClick);
    connect(botaoExportar, &QPushButton::clicked, this, &TTelaListaPagamentos::botaoExportarClick);
    connect(bbImprimir, &QPushButton::clicked, this, &TTelaListaPagamentos::bbImprimirClick);
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Builds a slot for one DataSet step that does nothing while the query is closed.
    auto mover = [](void (DataSet::*passo)()) {
        return [passo] {
            if (dmZUV->qryPagto->active())
                (dmZUV->qryPagto->*passo)();
        };
    };
    connect(navPrimeiro, &QToolButton::clicked, this, mover(&DataSet::first));
    connect(navAnterior, &QToolButton::clicked, this, mover(&DataSet::prior));
    connect(navProximo, &QToolButton::clicked, this, mover(&DataSet::next));
    connect(navUltimo, &QToolButton::clicked, this, mover(&DataSet::last));
    FormCreate();
}

TTelaListaPagamentos::~TTelaListaPagamentos()
{
    FormClose();
}

// The one-month default dates are overwritten at once by cbPeriodoClick, which loads the stored
// ones. The stored sort text picks its entry, or index 3 when that text is not in OpcoesOrdem().
// Closing qryPagto and calling dsListagemDataChange leaves every action disabled and the counter
// at "0".
void TTelaListaPagamentos::FormCreate()
{
    FormPlacement1.restore();
    comboStatus->addItems(OpcoesStatus());
    cbxSelecao->addItems(OpcoesAtalho());
    cbxOrdem->addItems(OpcoesOrdem());
    comboStatus->setCurrentIndex(0);
    dteFim->setDate(QDate::currentDate());
    dteInicio->setDate(QDate::currentDate().addMonths(-1));
    // Opens with the period on and the stored dates, whatever was left at closing.
    cbPeriodo->setChecked(true);
    cbPeriodoClick();
    const int ordem = OpcoesOrdem().indexOf(LerIni(QStringLiteral("zuv"), kSecao, QStringLiteral("OrdemLista")));
    cbxOrdem->setCurrentIndex(ordem < 0 ? 3 : ordem);
    bbReceber->setEnabled(bool(ReceberPagamento));
    dmZUV->qryPagto->close();
    dsListagemDataChange();
}

// Unticking only greys the edits and keeps their dates. Ticking reloads the stored dates, so any
// dates typed since they were saved are lost.
void TTelaListaPagamentos::cbPeriodoClick()
{
    const bool ligado = cbPeriodo->isChecked();
    PintarData(dteInicio, ligado);
    PintarData(dteFim, ligado);
    if (ligado) {
        dteInicio->setDate(lerData(QStringLiteral("ConsultaInicio")));
        dteFim->setDate(lerData(QStringLiteral("ConsultaFim")));
    }
}

void TTelaListaPagamentos::cbxSelecaoChange()
{
    const Atalho a = AplicarAtalho(cbxSelecao->currentText(), dteInicio->date(), dteFim->date(), QDate::currentDate());
    dteInicio->setDate(a.inicio);
    dteFim->setDate(a.fim);
    PintarData(dteInicio, a.inicioLigado);
    PintarData(dteFim, a.fimLigado);
}

Filtro TTelaListaPagamentos::Filtro() const
{
    ConsultaPagamentos::Filtro f;
    f.status = comboStatus->currentText();
    f.periodo = cbPeriodo->isChecked();
    f.inicio = dteInicio->date();
    f.fim = dteFim->date();
    f.ordem = cbxOrdem->currentText();
    return f;
}

// With the period on, both edits must pass lerData(false), or the click does nothing. The sort
// text is saved before the query runs, so it is kept even when the result is empty. The new
// statement and its bound values replace whatever qryPagto held before.
void TTelaListaPagamentos::botaoFiltrarClick()
{
    if (cbPeriodo->isChecked() && (!dteInicio->lerData(false) || !dteFim->lerData(false)))
        return;
    const ConsultaPagamentos::Filtro f = Filtro();
    if (f.periodo && f.inicio > f.fim) {
        Prompt::error(QStringLiteral("Data Final MENOR que a Data Inicial!"));
        dteFim->setFocus();
        return;
    }
    GravarIni(QStringLiteral("zuv"), kSecao, QStringLiteral("OrdemLista"), f.ordem);
    const ConsultaSql consulta = MontarConsulta(f);
    DataSet *q = dmZUV->qryPagto;
    q->close();
    q->setSQL(consulta.sql);
    for (const auto &[nome, valor] : consulta.params)
        q->setParam(nome, valor);
    q->open();
    if (q->isEmpty()) {
        // The totals of the last list shown stay on screen.
        Prompt::information(QStringLiteral("Não existem registros para a consulta!"));
        q->close();
        return;
    }
    // Totals are written only for a non-empty result.
    const Totais t = Somar(*q);
    lbTotalValor->setText(moeda(t.valor));
    lbTotalPago->setText(moeda(t.pago));
}

void TTelaListaPagamentos::dsListagemDataChange()
{
    const DataSet *q = dmZUV->qryPagto;
    const bool temLinhas = q->active() && !q->isEmpty();
    for (QPushButton *b : {botaoExportar, botaoAbrir, botaoRefresh, bbImprimir})
        b->setEnabled(temLinhas);
    // Receiving needs rows and a ReceberPagamento callback that is set.
    bbReceber->setEnabled(temLinhas && ReceberPagamento);
    atualizarContador();
}

void TTelaListaPagamentos::atualizarContador()
{
    const DataSet *q = dmZUV->qryPagto;
    // For example "3/40" on the third of forty rows, and "0" when the query is closed or empty.
    dbslPagamentos->setText(q->active() && !q->isEmpty() ? QStringLiteral("%1/%2").arg(q->recNo()).arg(q->recordCount())
                                                         : QStringLiteral("0"));
}

void TTelaListaPagamentos::botaoRefreshClick()
{
    if (dmZUV->qryPagto->active())
        dmZUV->qryPagto->refresh();
}

void TTelaListaPagamentos::botaoAbrirClick()
{
    abrirSelecionado(AbrirPagamento);
}

void TTelaListaPagamentos::bbReceberClick()
{
    abrirSelecionado(ReceberPagamento);
    // The list is refreshed so a received instalment shows its new state; this happens even when
    // nothing was opened.
    botaoRefreshClick();
}

void TTelaListaPagamentos::abrirSelecionado(const std::function<void(QWidget *, int, int, int)> &abrir)
{
    DataSet *q = dmZUV->qryPagto;
    if (!q->active() || q->isEmpty()) {
        Prompt::information(QStringLiteral("Registro não encontrado!"));
        return;
    }
    // When ModoTela is 20, the id comes from dmZUV->tbPagto's current row instead of the list's.
    DataSet *origem = ModoTela == 20 ? dmZUV->tbPagto : q;
    const QString id = origem->fieldByName(QStringLiteral("IDPAGTO"))->asString();
    if (!dmZUV->PesquisarPagamento(QStringLiteral("IDPAGTO"), id)) {
        Prompt::information(QStringLiteral("Nenhum registro encontrado para: \r") + id);
        return;
    }
    // Only after a successful lookup are the customer and order ids read from qryPesquisa.
    DataSet *achado = dmZUV->qryPesquisa;
    if (abrir)
        abrir(this, achado->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger(),
              achado->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger(), id.toInt());
}

void TTelaListaPagamentos::botaoExportarClick()
{
    ExportRequest r;
    r.dataSet = dmZUV->qryPagto;
    // Every column of Colunas() is exported, hidden ones included.
    for (const DbGridColumn &c : Colunas())
        r.columns.append({c.fieldName, c.title});
    r.secaoIni = kSecao;
    r.nomeArquivo = NomeArquivo(comboStatus->currentText(), QDate::currentDate());
    r.perguntaAbrir = QStringLiteral("Deseja abrir o arquivo exportado para a pasta do sistema?");
    ExportarComEscolha(this, r);
}

void TTelaListaPagamentos::bbImprimirClick()
{
    DataSet *q = dmZUV->qryPagto;
    if (!q->active() || q->isEmpty()) {
        Prompt::information(QStringLiteral("Não existem registros para impressão!"));
        return;
    }
    // The period line uses the edits' dates even when the period box is unticked.
    ImprimirRelatorioPagamentos(this, *q, comboStatus->currentText().toUpper(),
                                DataCurta(dteInicio->date()) + QStringLiteral(" - ") + DataCurta(dteFim->date()));
}

void TTelaListaPagamentos::FormResize()
{
    const int w = width();
    // Widths from 860 to 900 leave the columns as they were. For example, at 800 all three columns
    // are hidden; at 950 phone and e-mail show with their widths reset while the receipt column
    // stays hidden; above 1050 all three show.
    if (w >= 860 && w <= 900)
        return;
    rdbgPagtos->setColumnHidden(kTelefone, w <= 900);
    rdbgPagtos->setColumnHidden(kEmail, w <= 900);
    rdbgPagtos->setColumnHidden(kRecibo, w <= 1050);
    if (w > 900) {
        rdbgPagtos->setColumnWidth(kTelefone, 80);
        rdbgPagtos->setColumnWidth(kEmail, 220);
    }
    if (w > 1050)
        rdbgPagtos->setColumnWidth(kRecibo, 50);
}

void TTelaListaPagamentos::FormClose()
{
    // Runs once: after done() has closed the window, the destructor's call returns here.
    if (m_fechado)
        return;
    m_fechado = true;
    ModoTela = 0;
    dmZUV->qryPagto->close();
}

// The period is kept as the window closes, never as it is destroyed. A settings
// file that cannot be written is told and the window goes all the same.
void TTelaListaPagamentos::done(int r)
{
    // The period is written only on the first close, before FormClose sets m_fechado.
    if (!m_fechado)
        FieldDataLink::guarded(
            [this] { GravarPeriodoConsulta(kSecao, cbPeriodo->isChecked(), dteInicio->date(), dteFim->date()); });
    FormClose();
    QDialog::done(r);
}

void TTelaListaPagamentos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormResize();
}

void TTelaListaPagamentos::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

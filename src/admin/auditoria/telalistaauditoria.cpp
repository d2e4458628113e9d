/*
 * Shows the audit log in a dialog: a grid over dmZUV's qryLogs data set, with filters for user,
 * action, table, an optional period and the sort order. The list stays closed until a filter is
 * applied. MontarConsultaAuditoria then builds the statement and its named parameters, which are
 * set on qryLogs before it is opened. The data source's signals enable the buttons that need rows
 * and keep the record counter current. An administrator can delete the logs of the chosen period,
 * and that deletion is itself logged. The period is saved when the dialog closes, and FormClose
 * closes the shared query only once.
 */
#include "admin/auditoria/telalistaauditoria.h"

#include "core/data/dmzuv.h"
#include "core/security/admincheck.h"
#include "core/security/session.h"
#include "ground/translation.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/export/exportdialog.h"
#include "ground/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Background of the odd rows of the grid.
const QColor kCorLinhaImpar(255, 255, 221);

void PintarData(DbDateEdit *d, bool ligada)
{
    // A disabled date edit is also greyed through its style sheet, not only made inactive.
    d->setEnabled(ligada);
    d->setStyleSheet(ligada ? QStringLiteral("QLineEdit { background: white; }")
                            : QStringLiteral("QLineEdit { background: #d4d0c8; }"));
}

} // namespace

QList<QPair<QString, QString>> TTelaListaAuditoria::ColunasGrade()
{
    // Pairs of title and field, used by both the grid and the export, so both list the same
    // columns in the same order.
    return {{QStringLiteral("ID"), QStringLiteral("IDLOG")},
            {QStringLiteral("Data / Hora"), QStringLiteral("DATAHORA")},
            {QStringLiteral("Login do Usuário"), QStringLiteral("AUTOR")},
            {QStringLiteral("Ação"), QStringLiteral("ACAO")},
            {QStringLiteral("Tabela Alterada"), QStringLiteral("TABELA")},
            {QStringLiteral("ID Registro"), QStringLiteral("ID")},
            {QStringLiteral("Informativo"), QStringLiteral("REGISTRO")},
            {QStringLiteral("IP da Máquina"), QStringLiteral("MAQUINA")}};
}

TTelaListaAuditoria::TTelaListaAuditoria(QWidget *parent)
    : QDialog(parent), FormPlacement1(this, QStringLiteral("TelaListaAuditoria"))
{
    // The widgets must exist before the data source is bound to the grid and the signals are
    // connected.
    montarTela();
    dsConsulta = new DataSource(QStringLiteral("dsConsulta"), dmZUV->qryLogs, this);

    QList<DbGridColumn> colunas;
    for (const auto &[titulo, campo] : ColunasGrade())
        colunas.append(DbGridColumn{campo, titulo});
    rdgLogins->setColumns(colunas);
    rdgLogins->setDataSource(dsConsulta);
    // Odd record numbers (1, 3, ...) light yellow, the others white.
    rdgLogins->setCellStyler([](int row, int, DbCellStyle &style) {
        style.background = (row + 1) % 2 == 1 ? kCorLinhaImpar : QColor(Qt::white);
    });
    // Widths between the two sizes of FormResize: those of the wide window.
    const int larguras[] = {60, 145, 130, 100, 110, 80, 200, 100};
    // The width table has eight entries, one per entry of ColunasGrade. The grid must not have
    // more columns than that.
    for (int c = 0; c < rdgLogins->gridModel()->columnCount(); ++c)
        rdgLogins->setColumnWidth(c, larguras[c]);

    connect(dsConsulta, &DataSource::dataSetChanged, this, &TTelaListaAuditoria::dsConsultaDataChange);
    connect(dsConsulta, &DataSource::stateChanged, this, &TTelaListaAuditoria::dsConsultaDataChange);
    // The view as context: the data source outlives it while the window is destroyed.
    connect(dsConsulta, &DataSource::scrolled, rdgLogins, [this] { atualizarContador(); });
    connect(cbPeriodo, &QCheckBox::clicked, this, &TTelaListaAuditoria::cbPeriodoClick);
    connect(botaoFiltrar, &QPushButton::clicked, this, &TTelaListaAuditoria::botaoFiltrarClick);
    connect(botaoRefresh, &QPushButton::clicked, this, &TTelaListaAuditoria::botaoRefreshClick);
    connect(bbApagar, &QPushButton::clicked, this, &TTelaListaAuditoria::bbApagarClick);
    connect(botaoExportar, &QPushButton::clicked, this, &TTelaListaAuditoria::botaoExportarClick);
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Navigation clicks do nothing while the query is closed, as it is until the first filter is
    // applied.
    auto mover = [this](void (DataSet::*passo)()) {
        return [this, passo] {
            DataSet *ds = dsConsulta->dataSet();
            if (ds && ds->active())
                (ds->*passo)();
        };
    };
    connect(navPrimeiro, &QToolButton::clicked, this, mover(&DataSet::first));
    connect(navAnterior, &QToolButton::clicked, this, mover(&DataSet::prior));
    connect(navProximo, &QToolButton::clicked, this, mover(&DataSet::next));
    connect(navUltimo, &QToolButton::clicked, this, mover(&DataSet::last));

    // Runs last, once the widgets, the source and the connections are all in place.
    FormCreate();
}

TTelaListaAuditoria::~TTelaListaAuditoria()
{
    FormClose();
}

void TTelaListaAuditoria::FormCreate()
{
    FormPlacement1.restore();

    const QSqlDatabase db = dmZUV->zcFirebird();
    // Each combo box starts on its first entry.
    cbxUsuarios->addItems(UsuariosAuditoria(db));
    cbxAcao->addItems(AcoesAuditoria());
    cbxTabela->addItems(TabelasAuditoria(db));
    cbxUsuarios->setCurrentIndex(0);
    cbxAcao->setCurrentIndex(0);
    cbxTabela->setCurrentIndex(0);

    cbPeriodo->setChecked(true);
    // setChecked does not emit clicked, so the click handler is called by hand to enable the dates
    // and load the saved period.
    cbPeriodoClick();
    if (OrdemAuditoriaAscendente())
        rbASC->setChecked(true);
    else
        rbDESC->setChecked(true);

    // The list stays empty until "Exibir".
    dmZUV->qryLogs->close();
    // With the query closed, this disables the buttons and sets the counter to "0".
    dsConsultaDataChange();
    FormResize();
}

void TTelaListaAuditoria::cbPeriodoClick()
{
    const bool ligado = cbPeriodo->isChecked();
    PintarData(dataInicial, ligado);
    PintarData(dataFinal, ligado);
    // Turning the period on reloads the saved dates, which replaces any dates typed before.
    // Turning it off leaves the dates as they are, only disabled.
    if (ligado) {
        dataInicial->setDate(LerDataAuditoria(QStringLiteral("ConsultaInicioAuditoria")));
        dataFinal->setDate(LerDataAuditoria(QStringLiteral("ConsultaFimAuditoria")));
    }
}

FiltroAuditoria TTelaListaAuditoria::Filtro() const
{
    FiltroAuditoria f;
    f.usuario = cbxUsuarios->currentText();
    f.acao = cbxAcao->currentText();
    f.tabela = cbxTabela->currentText();
    f.periodo = cbPeriodo->isChecked();
    f.inicio = dataInicial->date();
    f.fim = dataFinal->date();
    // The dates are passed even when the period is off; f.periodo decides whether they are used.
    f.ascendente = rbASC->isChecked();
    return f;
}

void TTelaListaAuditoria::botaoFiltrarClick()
{
    // Nothing is queried while a period is on and either date edit's lerData(false) fails.
    if (cbPeriodo->isChecked() && (!dataInicial->lerData(false) || !dataFinal->lerData(false)))
        return;
    DataSet *logs = dmZUV->qryLogs;
    const ConsultaSql consulta = MontarConsultaAuditoria(Filtro());
    // The query is closed before its text and parameters are replaced.
    logs->close();
    logs->setSQL(consulta.sql);
    for (const auto &[nome, valor] : consulta.params)
        logs->setParam(nome, valor);
    logs->open();
    // An empty result is reported and the query closed again, so the grid shows no stale rows.
    if (logs->isEmpty()) {
        Prompt::information(QStringLiteral("Não existem registros para a consulta!"));
        logs->close();
    }
}

void TTelaListaAuditoria::dsConsultaDataChange()
{
    const DataSet *ds = dsConsulta->dataSet();
    const bool temLinhas = ds && ds->active() && !ds->isEmpty();
    // Export, refresh, delete and print all need rows to act on.
    for (QPushButton *b : {botaoExportar, botaoRefresh, bbApagar, bbImprimir})
        b->setEnabled(temLinhas);
    atualizarContador();
}

void TTelaListaAuditoria::atualizarContador()
{
    const DataSet *ds = dsConsulta->dataSet();
    if (!ds || !ds->active() || ds->isEmpty())
        lbRegistros->setText(QStringLiteral("0"));
    else
        lbRegistros->setText(QStringLiteral("%1/%2").arg(ds->recNo()).arg(ds->recordCount()));
}

void TTelaListaAuditoria::botaoRefreshClick()
{
    if (dmZUV->qryLogs->active())
        dmZUV->qryLogs->refresh();
}

void TTelaListaAuditoria::bbApagarClick()
{
    if (!VerificaAdministrador())
        return;
    const bool sim = Prompt::question(
        QStringLiteral("Esta opção apagará TODOS os registros do período selecionado!\r\r"
                       "Clique em Sim para confirmar ou NÃO para sair.\r"
                       "(ATENÇÃO: Faça backup antes de prosseguir)"),
        QString(), Prompt::No);
    if (sim) {
        // The dates are taken from the edits whether or not the period box is checked.
        const QDate inicio = dataInicial->date(), fim = dataFinal->date();
        ApagarLogsPeriodo(dmZUV->zcFirebird(), inicio, fim);
        dmZUV->LancarLog(SessaoAtual().UserName, QStringLiteral("apagar"), TextoPeriodoAuditoria(inicio, fim),
                         QStringLiteral("logs"), 0);
    }
    // Refreshes whatever the answer, and does nothing while the query is closed.
    botaoRefreshClick();
}

void TTelaListaAuditoria::botaoExportarClick()
{
    ExportRequest r;
    r.dataSet = dmZUV->qryLogs;
    for (const auto &[titulo, campo] : ColunasGrade())
        r.columns.append({campo, titulo});
    r.secaoIni = QStringLiteral("Auditoria");
    // The file is named from today's date.
    r.nomeArquivo = NomeArquivoAuditoria(QDate::currentDate());
    r.perguntaAbrir = QStringLiteral("Deseja abrir o arquivo exportado para a pasta do sistema?");
    ExportarComEscolha(this, r);
}

void TTelaListaAuditoria::FormResize()
{
    static const int colunas[] = {1, 2, 3, 6, 7};
    static const int largas[] = {145, 130, 100, 200, 100};
    static const int estreitas[] = {123, 100, 75, 195, 90};
    const int *larguras = nullptr;
    // Between 900 and 1000 pixels wide (at 950, say), no table is chosen and the widths stay as
    // they were. Columns 0, 4 and 5 keep the widths set in the constructor.
    if (width() > 1000)
        larguras = largas;
    else if (width() < 900)
        larguras = estreitas;
    if (!larguras)
        return;
    for (int i = 0; i < 5; ++i)
        rdgLogins->setColumnWidth(colunas[i], larguras[i]);
}

void TTelaListaAuditoria::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TTelaListaAuditoria::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Translation runs again on every show.
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

// The period is kept as the window closes, never as it is destroyed. A settings
// file that cannot be written is told and the window goes all the same.
void TTelaListaAuditoria::done(int r)
{
    // m_fechada stops a second done from saving again after FormClose has run.
    if (!m_fechada && cbPeriodo->isChecked())
        FieldDataLink::guarded([this] { GravarPeriodoAuditoria(dataInicial->date(), dataFinal->date()); });
    FormClose();
    QDialog::done(r);
}

void TTelaListaAuditoria::FormClose()
{
    // Called from both done and the destructor. The flag makes the query close only once.
    if (m_fechada)
        return;
    m_fechada = true;
    // dmZUV is checked because the window may be destroyed after the data module is gone.
    if (dmZUV)
        dmZUV->qryLogs->close();
}

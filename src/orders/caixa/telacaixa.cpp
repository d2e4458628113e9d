// The cash book window: opening, listing, totals and balance, locating, closing.
#include "orders/caixa/telacaixa.h"

#include "core/data/configrow.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/security/session.h"
#include "core/settings/frametabelacaixa.h"
#include "core/ui/calculadora.h"
#include "core/util/sharedparams.h"
#include "core/ui/telalocalizar.h"
#include "ground/zuverror.h"
#include "orders/caixa/caixa_dados.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/placement.h"
#include "ground/prompt.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtDebug>

// Both printing hooks start empty. `dsCaixaDataChange` enables the receipt and report buttons only
// while a hook is set. `botaoReciboClick` and `botaoRelatorioClick` also check for the hook before
// calling it.
std::function<void(QWidget *, const ParametrosReciboCaixa &)> TTelaCaixa::ImprimirRecibo;
std::function<void(QWidget *, const ParametrosRelatorioCaixa &)> TTelaCaixa::ImprimirRelatorio;

namespace {

// Background that `PintarData` gives a date edit when it is disabled.
const QString kFundoDesligado = QStringLiteral("#d4d0c8");
// Painted by the constructor's cell styler on every odd-numbered grid row.
const QColor kCorLinhaAlternada(0xF0, 0xFB, 0xFF);

// Grid columns in order; column 0 follows the date column of the listing.
QList<DbGridColumn> ColunasCaixa(bool porVencimento, int largura)
{
    // The later index-based settings depend on this exact order of 13 columns: 7 is `HISTORICO`, 8
    // to 10 are installment, operator and document number, 11 is payment form and 12 is bank name.
    // Column 0 shows `DATAVENCIMENTO` when listing by due date and `DATALANCAMENTO` otherwise.
    QList<DbGridColumn> c{
        {porVencimento ? QStringLiteral("DATAVENCIMENTO") : QStringLiteral("DATALANCAMENTO"), QStringLiteral("Data"), 80},
        {QStringLiteral("DATAVENCIMENTO"), QStringLiteral("Data Vencto."), 80},
        {QStringLiteral("VALORCREDITO"), QStringLiteral("Crédito"), 90},
        {QStringLiteral("VALORDEBITO"), QStringLiteral("Débito"), 90},
        {QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 75},
        {QStringLiteral("CLIENTEFORNECEDOR"), QStringLiteral("Cliente / Fornecedor"), 180},
        {QStringLiteral("CATEGORIA"), QStringLiteral("Categoria"), 110},
        {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 190},
        {QStringLiteral("NUMPARCELA"), QStringLiteral("Nº Parcela"), 70},
        {QStringLiteral("OPERADOR"), QStringLiteral("Operador"), 80},
        {QStringLiteral("NUMDOCTO"), QStringLiteral("Nº Docto."), 70},
        {QStringLiteral("TIPODOCTO"), QStringLiteral("Forma Pag."), 90},
        {QStringLiteral("NOMEBANCO"), QStringLiteral("Nome do Banco"), 120}};
    // The due-date and bank columns are always hidden. They stay in the model, so
    // `botaoExportarClick` still exports them.
    c[1].visible = false;
    c[12].visible = false;
    // Narrower windows drop the secondary columns.
    const bool media = largura > 900, larga = largura > 1050;
    // Both thresholds are strict. At 1000 px, columns 8 to 10 show at 80, 70 and 70 and column 11
    // stays hidden. At 1100 px, all four show, with 8 to 10 at 70, 80 and 70. At 900 px or less,
    // columns 8 to 11 are hidden and the history column widens to 185.
    for (int i : {8, 9, 10})
        c[i].visible = media;
    c[11].visible = larga;
    if (larga) {
        c[8].width = 70;
        c[9].width = 80;
        c[10].width = 70;
    } else if (media) {
        c[8].width = 80;
        c[9].width = 70;
        c[10].width = 70;
    } else {
        c[7].width = 185;
    }
    return c;
}

} // namespace

// `qryCaixa` and `dsCaixa` are taken from the data module before the grid is bound. The signals
// are connected only after `montarTela` has built the widgets. `FormCreate` runs last because it
// fills those widgets and reads the query's state.
TTelaCaixa::TTelaCaixa(QWidget *parent) : QDialog(parent)
{
    dados = new TCaixaDados(this);
    qryCaixa = dados->qryCaixa;
    dsCaixa = dados->dsCaixa;
    montarTela();
    rdgCaixa->setDataSource(dsCaixa);
    // Column 2 is `VALORCREDITO` in `ColunasCaixa` order, so credit values get their own
    // foreground colour.
    rdgCaixa->setCellStyler([](int row, int column, DbCellStyle &s) {
        if (row % 2 == 1)
            s.background = kCorLinhaAlternada;
        if (column == 2)
            s.foreground = QColor(0, 0, 128);
    });
    ligarSinais();
    FormCreate();
}

// If `done` already ran `FormClose`, the `m_fechada` flag makes this call do nothing. The period
// is never saved from here.
TTelaCaixa::~TTelaCaixa()
{
    FormClose();
}

// The single source of today's date for defaults, listings, the balance and new entries.
QDate TTelaCaixa::hoje() const
{
    return QDate::currentDate();
}

void TTelaCaixa::FormCreate()
{
    pcCaixa->setCurrentWidget(tsLista);
    dteInicio->setDate(hoje());
    dteFim->setDate(hoje());
    // Restoring the saved geometry may change the width. That is why the first column set further
    // down is built from `width()` after this call.
    m_placement = std::make_unique<FormPlacement>(this, QStringLiteral("TelaCaixa"));
    m_placement->restore();

    QStringList formas;
    // Payment forms are read only when `dmAux` exists and its table is open. Otherwise the filter
    // combo holds only the all-forms entry and the entry combo gets an empty list.
    if (dmAux && dmAux->tbFormaPagto->active()) {
        DataSet *fp = dmAux->tbFormaPagto;
        const Field *f = fp->findField(QStringLiteral("FormaPagamento"));
        if (f)
            for (int row = 0; row < fp->recordCount(); ++row)
                formas << fp->valueAt(row, f->index()).toString();
    }
    // The all-forms entry is sorted together with the real forms, so its position depends on its
    // text. The entry page's combo gets the forms without it.
    QStringList todasFormas = formas;
    todasFormas << TodasFormas;
    todasFormas.sort();
    cbFormaPagamento1->addItems(todasFormas);
    cbFormaPagamento2->setItems(formas);

    QStringList categorias = dmAux ? TFrameTabelaCaixa::CategoriasCaixa(dmAux->tbCatCaixa) : QStringList();
    categorias << TodasCategorias;
    categorias.sort();
    comboCategoriaCaixa->addItems(categorias);
    // If the operator query throws `ZuvError`, a warning is logged and the combo holds only the
    // all-operators entry.
    try {
        cbOperador->addItems(OperadoresCaixa(dmZUV->zcFirebird()));
    } catch (const ZuvError &e) {
        qWarning("Caixa: operadores não lidos: %s", qPrintable(e.message()));
        cbOperador->addItem(TodosOperadores);
    }
    // These combos get index 0 programmatically. `cbxAtalho` is connected to `activated`, which
    // fires only on user choice, so this starts no listing.
    for (QComboBox *c : {cbxAtalho, comboSituacao, comboCategoriaCaixa, cbFormaPagamento1, cbOperador})
        c->setCurrentIndex(0);

    // The bank table is opened if needed. The bank combo is filled only when the table has rows.
    DataSet *bancos = dmZUV->tbBanco;
    if (!bancos->active())
        bancos->open();
    if (!bancos->isEmpty()) {
        const Field *nome = bancos->fieldByName(QStringLiteral("NOMEBANCO"));
        QStringList nomes;
        for (int row = 0; row < bancos->recordCount(); ++row)
            nomes << bancos->valueAt(row, nome->index()).toString();
        dbcBanco->setItems(nomes);
    }

    (OrdemCaixaAscendente() ? rbASC : rbDESC)->setChecked(true);
    (OrdemCaixaPorVencimento() ? rbDataVencto : rbDataLancto)->setChecked(true);
    // The listing order is seeded from the stored choice before any listing exists. This lets the
    // first column set and later `FormResize` calls follow the selected radio button.
    m_ultimaListagem.porVencimento = rbDataVencto->isChecked();
    rdgCaixa->setColumns(ColunasCaixa(m_ultimaListagem.porVencimento, width()));

    // `rbRepetirClick` is called directly because `toggled` fires only on a change. If `rbUnico`
    // was already checked, the repeat controls would otherwise keep their initial state.
    rbUnico->setChecked(true);
    rbRepetirClick();
    // Entry fields stay read-only until a new entry, a double-click or one of the edit paths turns
    // auto-edit on.
    FieldDataLink::setAutoEdit(dsCaixa, false);

    // The list stays empty until a listing is asked for.
    const ConfigRow config(dmZUV->tbConfig);
    const Sessao &s = SessaoAtual();
    // The restricted view applies only when `OCULTARSALDO` is set, a user is logged in, and that
    // user is not an administrator.
    m_restrita = config.sim(QStringLiteral("OCULTARSALDO")) && s.logado() && !s.IsAdmin;
    // The restricted user loses the balance, the date edits and the shortcut combo, and gets an
    // immediate listing. `Filtro` passes `somenteHoje` for that user.
    if (m_restrita) {
        lbSaldo->hide();
        EditSaldo->hide();
        PintarData(dteInicio, false);
        PintarData(dteFim, false);
        cbxAtalho->setEnabled(false);
        ExibirAtualizarLancamentos1Click();
    }
    // Sets the buttons and shows "0 / 0" while the query is still closed.
    dsCaixaDataChange();
}

// Hiding the actions is not enough on its own. `m_somenteListagem` also makes `NovoLancamento`
// return early and keeps `dsCaixaDataChange` from enabling the new-entry controls again.
void TTelaCaixa::ModoListagem()
{
    m_somenteListagem = true;
    pcCaixa->setTabVisible(pcCaixa->indexOf(tsFicha), false);
    NovaReceita1->setVisible(false);
    NovaDespesa1->setVisible(false);
    NovaReceita1->setEnabled(false);
    NovaDespesa1->setEnabled(false);
    pnlBotoes->hide();
}

// Takes a snapshot of the filter widgets' texts and states. Text fields carry the combos' display
// texts, including any "all" entries.
FiltroCaixa TTelaCaixa::Filtro() const
{
    FiltroCaixa f;
    f.atalho = cbxAtalho->currentText();
    f.inicio = dteInicio->date();
    f.fim = dteFim->date();
    f.situacao = comboSituacao->currentText();
    f.categoria = comboCategoriaCaixa->currentText();
    f.formaPagamento = cbFormaPagamento1->currentText();
    f.operador = cbOperador->currentText();
    f.porVencimento = rbDataVencto->isChecked();
    f.ascendente = rbASC->isChecked();
    f.somenteHoje = m_restrita;
    return f;
}

void TTelaCaixa::ExibirAtualizarLancamentos1Click()
{
    // A date edit that fails `lerData` stops the listing with no further message here.
    if (!dteInicio->lerData() || !dteFim->lerData())
        return;
    // For example, a start of 10 May and an end of 1 May shows this error and lists nothing.
    if (dteInicio->date() > dteFim->date()) {
        Prompt::error(QStringLiteral("A data de Término é menor que a data de Início!"));
        return;
    }
    // Re-listing would reload the query under a row that is still being edited, so it is refused
    // until that row is confirmed or cancelled.
    if (qryCaixa->isEditing()) {
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
        return;
    }
    // `m_ultimaListagem` is updated only after `Listar` returns. If `Listar` throws, the report
    // and `FormResize` keep the previous filter.
    const FiltroCaixa f = Filtro();
    rdgCaixa->setColumns(ColunasCaixa(f.porVencimento, width()));
    dados->Listar(f, hoje());
    m_ultimaListagem = f;
    CalcularSaldos();
}

void TTelaCaixa::cbxAtalhoChange()
{
    const QString atalho = cbxAtalho->currentText();
    QDate guardadoInicio, guardadoFim;
    // Only "Última Data" reads the stored dates. A missing stored date reaches `PeriodoDoAtalho`
    // as an invalid `QDate`.
    if (atalho == QStringLiteral("Última Data")) {
        guardadoInicio = DataGuardadaCaixa(QStringLiteral("DataInicial")).value_or(QDate());
        guardadoFim = DataGuardadaCaixa(QStringLiteral("DataFinal")).value_or(QDate());
    }
    // `PeriodoDoAtalho` returns the period and which date edits stay enabled. The listing then
    // runs at once with the new period.
    const PeriodoCaixa p = PeriodoDoAtalho(atalho, hoje(), dteInicio->date(), dteFim->date(), guardadoInicio, guardadoFim);
    dteInicio->setDate(p.inicio);
    dteFim->setDate(p.fim);
    PintarData(dteInicio, p.inicioLigado);
    PintarData(dteFim, p.fimLigado);
    ExibirAtualizarLancamentos1Click();
}

void TTelaCaixa::CalcularSaldos()
{
    // The row by its key: the totals may read the listing again, where the row
    // may stand elsewhere or be gone.
    const QVariant chave = temLinhas() ? qryCaixa->fieldValue(QStringLiteral("IDCAIXA")) : QVariant();
    // The balance is cleared first, so a failure further down leaves it blank rather than stale.
    EditSaldo->clear();
    const TotaisCaixa t = dados->Totais();
    EditCredito->setText(t.credito.toCurrencyString());
    EditDebito->setText(t.debito.toCurrencyString());
    EditTotal->setText(t.total().toCurrencyString());
    // The total's colour depends only on the sign test of `TotaisCaixa::total()`.
    EditTotal->setStyleSheet(t.total().isPositive() ? QStringLiteral("QLineEdit { color: navy; }")
                                                    : QStringLiteral("QLineEdit { color: maroon; }"));
    // Worked out also while hidden: the report may print it.
    EditSaldo->setText(SaldoAtualCaixa(dmZUV->zcFirebird(), hoje()).toCurrencyString());
    // The row is relocated only when a key was captured, rows remain, nothing is being edited, and
    // the current row is no longer the same one.
    if (!chave.isNull() && temLinhas() && !qryCaixa->isEditing()
        && qryCaixa->fieldValue(QStringLiteral("IDCAIXA")) != chave)
        qryCaixa->locate(QStringLiteral("IDCAIXA"), chave);
    // For example, entries 12 and 40 over the limit are listed as "12, 40" in one warning after
    // the totals are shown.
    if (!t.foraDoLimite.isEmpty()) {
        QStringList chaves;
        for (int id : t.foraDoLimite)
            chaves << QString::number(id);
        Prompt::warning(QStringLiteral("Lançamentos com valor fora do limite não entram nos totais nem no saldo:\r"
                                       "Nº Lancto.: %1\rCorrija ou exclua esses lançamentos.")
                            .arg(chaves.join(QStringLiteral(", "))));
    }
}

void TTelaCaixa::Localizar(const QString &campo, const QString &titulo)
{
    // Searching a closed query is refused before any prompt appears.
    if (!qryCaixa->active()) {
        Prompt::error(QStringLiteral("A tabela de caixa deve estar aberta para localizar o registro."));
        return;
    }
    const Prompt::Button r = Prompt::ask(
        Prompt::Kind::Warning,
        QStringLiteral("A opção Visualizar TODOS os Lançamentos de caixa deve ter sido executada para que o registro "
                       "seja localizado de forma correta."),
        Prompt::Ok | Prompt::Cancel);
    // Cancelling the reminder aborts the search without moving the current row.
    if (r != Prompt::Ok)
        return;
    // The data set and field name go through the shared parameters before the search dialog is
    // built. The search also starts from the first row.
    DataSetPesquisa = qryCaixa;
    ParametroTexto = campo;
    qryCaixa->first();
    TTelaLocalizar localizar(this);
    localizar.setWindowTitle(titulo);
    localizar.exec();
}

void TTelaCaixa::LocalizarNumDocto1Click()
{
    // The document-number search first brings the grid page forward. The entry-number search does
    // not switch pages.
    if (pcCaixa->currentWidget() == tsFicha)
        pcCaixa->setCurrentWidget(tsLista);
    Localizar(QStringLiteral("NumDocto"), QStringLiteral("Localizar Número Docto."));
}

void TTelaCaixa::LocalizarNumLancamento1Click()
{
    Localizar(QStringLiteral("IDCAIXA"), QStringLiteral("Localizar Nº Lançamento"));
}

void TTelaCaixa::FormResize()
{
    // The columns change only when the width crosses a step.
    const int faixa = width() > 1050 ? 2 : width() > 900 ? 1 : 0;
    // `m_faixa` starts at -1, so the first resize always rebuilds the columns. Going from 880 to
    // 950 crosses into band 1 and rebuilds, but going from 950 to 1000 does not.
    if (faixa == m_faixa)
        return;
    m_faixa = faixa;
    // The date column follows the last listing, not the radio button as it stands now.
    rdgCaixa->setColumns(ColunasCaixa(m_ultimaListagem.porVencimento, width()));
}

void TTelaCaixa::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TTelaCaixa::PintarData(DbDateEdit *d, bool ligada)
{
    // Disabling and greying are done together, so a date edit chosen by a shortcut looks locked as
    // well as being locked.
    d->setEnabled(ligada);
    d->setStyleSheet(ligada ? QStringLiteral("QLineEdit { background: white; }")
                            : QStringLiteral("QLineEdit { background: %1; }").arg(kFundoDesligado));
}

void TTelaCaixa::atualizarContador()
{
    // Shows position over count, for example "3 / 25" on the third of 25 rows.
    if (!temLinhas())
        lbRegistro->setText(QStringLiteral("0 / 0"));
    else
        lbRegistro->setText(QStringLiteral("%1 / %2").arg(qryCaixa->recNo()).arg(qryCaixa->recordCount()));
}

bool TTelaCaixa::temLinhas() const
{
    return qryCaixa->active() && !qryCaixa->isEmpty();
}

bool TTelaCaixa::FormCloseQuery()
{
    // Focus moves to the confirm button so the user can finish the pending edit.
    if (qryCaixa->isEditing()) {
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
        botaoConfirmar->setFocus();
        return false;
    }
    return true;
}

// The period is kept as the window closes, never as it is destroyed. A settings
// file that cannot be written is told and the window goes all the same.
void TTelaCaixa::done(int r)
{
    // This check also blocks closing through the Close button, which calls `reject` and so reaches
    // this override.
    if (!FormCloseQuery())
        return;
    // The period is stored only on the first close. `FieldDataLink::guarded` reports a failed
    // write without stopping the close.
    if (!m_fechada)
        FieldDataLink::guarded([this] { GravarPeriodoCaixa(dteInicio->date(), dteFim->date()); });
    FormClose();
    QDialog::done(r);
}

void TTelaCaixa::FormClose()
{
    // `m_fechada` makes this run once, whether it is reached from `done` or from the destructor.
    if (m_fechada)
        return;
    m_fechada = true;
    // A pending edit is cancelled before the query closes, so closing never posts it.
    if (qryCaixa->isEditing())
        qryCaixa->cancel();
    qryCaixa->close();
}

// The cash book's entry page: new entries, confirming and repeating, deleting,
// the pickers, and the commands that hand the listing on (receipt, report, export).
#include "orders/caixa/telacaixa.h"

#include "core/data/configrow.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/settings/frametabelacaixa.h"
#include "core/settings/telaconfig.h"
#include "core/ui/calculadora.h"
#include "core/util/sharedparams.h"
#include "core/ui/telaselecionatabela.h"
#include "ground/sql.h"
#include "ground/zuverror.h"
#include "orders/caixa/caixa_dados.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/export/exportdialog.h"
#include "platform/pickdialog.h"
#include "ground/prompt.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Backgrounds given by `PintarValor`: debit field, credit field on a new receipt, credit field
// otherwise, and any disabled value field.
const QString kCorDebito = QStringLiteral("#FFE8E8");
const QString kCorCreditoNovo = QStringLiteral("#E7FFE7");
const QString kCorCredito = QStringLiteral("#F0FCFF");
const QString kFundoDesligado = QStringLiteral("#d4d0c8");

// A missing field gives an empty `Money` instead of failing, so totals and checks still run on a
// data set without that column.
Money ValorCampo(const DataSet *ds, const char *campo)
{
    const Field *f = ds->findField(QLatin1String(campo));
    return f ? ValorCaixa(f->value()) : Money();
}

// The window's value picker: one choice from a list; empty when cancelled.
QString EscolherNaLista(QWidget *pai, const QString &titulo, const QStringList &entradas)
{
    // The picker's height and font are fixed. A cancelled or empty selection returns an empty
    // string, which callers treat as no choice.
    TPickDialog d(pai);
    d.setCaption(titulo);
    d.setListFontSize(9);
    d.setItems(entradas);
    d.setFixedHeight(450);
    return d.Execute() ? d.selectedText() : QString();
}

} // namespace

void TTelaCaixa::ligarSinais()
{
    connect(botaoFiltrar, &QPushButton::clicked, this, &TTelaCaixa::ExibirAtualizarLancamentos1Click);
    connect(ExibirAtualizarLancamentos1, &QAction::triggered, this, &TTelaCaixa::ExibirAtualizarLancamentos1Click);
    connect(AtualizarSaldo1, &QAction::triggered, this, &TTelaCaixa::CalcularSaldos);
    connect(botaoGravar, &QPushButton::clicked, this, &TTelaCaixa::CalcularSaldos);
    // `activated` fires only on a user choice, so setting the index in `FormCreate` does not
    // trigger a listing.
    connect(cbxAtalho, &QComboBox::activated, this, &TTelaCaixa::cbxAtalhoChange);
    connect(LocalizarNumDocto1, &QAction::triggered, this, &TTelaCaixa::LocalizarNumDocto1Click);
    connect(LocalizarNumLancamento1, &QAction::triggered, this, &TTelaCaixa::LocalizarNumLancamento1Click);
    // The order buttons only store the choice; the next listing applies it.
    connect(rbASC, &QRadioButton::clicked, this, [] { GravarOrdemCaixa(true); });
    connect(rbDESC, &QRadioButton::clicked, this, [] { GravarOrdemCaixa(false); });
    connect(rbDataLancto, &QRadioButton::clicked, this, [] { GravarOrdemDataCaixa(false); });
    connect(rbDataVencto, &QRadioButton::clicked, this, [] { GravarOrdemDataCaixa(true); });

    // Builds one slot per `DataSet` step. For example, `navProximo` calls `next()` only while the
    // query is open, so navigation on a closed query does nothing.
    auto mover = [this](void (DataSet::*passo)()) {
        return [this, passo] {
            if (qryCaixa->active())
                (qryCaixa->*passo)();
        };
    };
    connect(navPrimeiro, &QToolButton::clicked, this, mover(&DataSet::first));
    connect(navAnterior, &QToolButton::clicked, this, mover(&DataSet::prior));
    connect(navProximo, &QToolButton::clicked, this, mover(&DataSet::next));
    connect(navUltimo, &QToolButton::clicked, this, mover(&DataSet::last));
    connect(Registroanterior1, &QAction::triggered, this, mover(&DataSet::prior));
    connect(Proximoregistro1, &QAction::triggered, this, mover(&DataSet::next));

    connect(NovaReceita1, &QAction::triggered, this, &TTelaCaixa::NovaReceita1Click);
    connect(NovaDespesa1, &QAction::triggered, this, &TTelaCaixa::NovaDespesa1Click);
    connect(botaoNovaReceita, &QPushButton::clicked, this, &TTelaCaixa::NovaReceita1Click);
    connect(botaoNovaDespesa, &QPushButton::clicked, this, &TTelaCaixa::NovaDespesa1Click);
    connect(botaoConfirmar, &QPushButton::clicked, this, &TTelaCaixa::botaoConfirmarClick);
    connect(botaoCancelar, &QPushButton::clicked, this, &TTelaCaixa::botaoCancelarClick);
    connect(botaoExcluir, &QPushButton::clicked, this, &TTelaCaixa::botaoExcluirClick);
    connect(botaoSelecionaCategoria, &QPushButton::clicked, this, &TTelaCaixa::botaoSelecionaCategoriaClick);
    connect(botaoHistoricoCaixa, &QPushButton::clicked, this, &TTelaCaixa::botaoHistoricoCaixaClick);
    connect(botaoTabelasCaixa, &QPushButton::clicked, this, &TTelaCaixa::Historicosdecaixa1Click);
    connect(Historicosdecaixa1, &QAction::triggered, this, &TTelaCaixa::Historicosdecaixa1Click);
    connect(Calculadora1, &QAction::triggered, this, [this] {
        TCalculadora calculadora(this);
        calculadora.Execute();
    });
    // `toggled` fires whenever `rbUnico` changes state. `rbRepetirClick` then re-reads `rbRepetir`
    // to enable or disable the repeat controls.
    connect(rbUnico, &QRadioButton::toggled, this, &TTelaCaixa::rbRepetirClick);
    connect(botaoRecibo, &QPushButton::clicked, this, &TTelaCaixa::botaoReciboClick);
    connect(botaoRelatorio, &QPushButton::clicked, this, &TTelaCaixa::botaoRelatorioClick);
    connect(botaoExportar, &QPushButton::clicked, this, &TTelaCaixa::botaoExportarClick);
    // Closing goes through `reject` and therefore through the `done` override with its checks.
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(rdgCaixa, &QAbstractItemView::doubleClicked, this, &TTelaCaixa::rdgCaixaDblClick);
    connect(pcCaixa, &QTabWidget::currentChanged, this, &TTelaCaixa::pcCaixaChange);

    // State changes, reloads and scrolling all re-run the same refresh of the entry page and
    // counter.
    connect(dsCaixa, &DataSource::stateChanged, this, &TTelaCaixa::dsCaixaDataChange);
    connect(dsCaixa, &DataSource::dataSetChanged, this, &TTelaCaixa::dsCaixaDataChange);
    connect(dsCaixa, &DataSource::scrolled, this, &TTelaCaixa::dsCaixaDataChange);
    connect(dsCaixa, &DataSource::recordChanged, this, [this](Field *f) {
        // Typing a value moves nothing else; a whole-record change does.
        if (!f || (!qryCaixa->isEditing()))
            dsCaixaDataChange();
    });
    // A value typed while no situation is offered brings its kind's choice.
    connect(dbeValorCredito, &QLineEdit::textEdited, this, [this] {
        // Shown only when neither situation choice is visible, so a kind that is already on screen
        // is left as it is.
        if (mdbrgPagto->isHidden() && mdbrgRecbto->isHidden())
            mdbrgRecbto->show();
    });
    connect(dbeValorDebito, &QLineEdit::textEdited, this, [this] {
        if (mdbrgPagto->isHidden() && mdbrgRecbto->isHidden())
            mdbrgPagto->show();
    });

    // These entry widgets get the key handling below: Enter moves on, and the bank combo refuses
    // typed characters.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ddeVencimento, ddeLancamento, dbeValorCredito, dbeValorDebito, campoHistorico, campoCategoria, dbeParcela,
             cbFormaPagamento2, dbeNumDocto, dbeClienteFornecedor, dbeObservacoes, dbcBanco, dbeOperador, seParcelas,
             cbPeriodo})
        w->installEventFilter(this);
}

bool TTelaCaixa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Returning `true` consumes the key, so Enter does not reach the dialog's default button.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Focus leaving writes what was typed.
            focusNextChild();
            return true;
        }
        // The bank is chosen from the list only.
        if (watched == dbcBanco && !k->text().isEmpty() && k->text().at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTelaCaixa::HabilitarEdicao(bool ligada)
{
    // Auto-edit decides whether the data-aware fields may put the row into edit mode.
    FieldDataLink::setAutoEdit(dsCaixa, ligada);
}

void TTelaCaixa::PintarValor(QWidget *w, bool ligado, const QString &cor)
{
    w->setEnabled(ligado);
    w->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(ligado ? cor : kFundoDesligado));
}

void TTelaCaixa::pcCaixaChange()
{
    if (pcCaixa->currentWidget() == tsLista) {
        LabelTitulo->setText(QStringLiteral("Listagem de Lançamentos"));
    } else {
        LabelTitulo->setText(QStringLiteral("Ficha de Lançamento"));
        // On the entry page, editing is allowed only when the listing has rows to edit.
        HabilitarEdicao(temLinhas());
    }
}

void TTelaCaixa::rdgCaixaDblClick()
{
    // In listing mode the entry page is hidden, so a double-click does nothing.
    if (!pcCaixa->isTabVisible(pcCaixa->indexOf(tsFicha)))
        return;
    pcCaixa->setCurrentWidget(tsFicha);
    HabilitarEdicao(true);
}

void TTelaCaixa::NovaReceita1Click()
{
    NovoLancamento(true);
}

void TTelaCaixa::NovaDespesa1Click()
{
    NovoLancamento(false);
}

void TTelaCaixa::NovoLancamento(bool receita)
{
    // Listing mode forbids new entries even when this is called from a control that is still
    // enabled.
    if (m_somenteListagem)
        return;
    pcCaixa->setCurrentWidget(tsFicha);
    HabilitarEdicao(true);
    // The data module is prepared for inclusion before the row is appended. An aborted append ends
    // here with no defaults written.
    dados->AbrirParaInclusao();
    try {
        qryCaixa->append();
    } catch (const OperationAborted &) {
        return;
    }
    seParcelas->setValue(1);
    // A new entry starts as a single installment. Choosing repeat in the spin box affects only the
    // copies made when the entry is confirmed.
    qryCaixa->fieldByName(QStringLiteral("NUMPARCELA"))->setValue(NumeroParcela(1, 1));
    rbUnico->setChecked(true);
    lbRecPag->setText(receita ? QStringLiteral("Recebido de") : QStringLiteral("Pago a"));
    PintarValor(dbeValorCredito, receita, kCorCreditoNovo);
    PintarValor(dbeValorDebito, !receita, kCorDebito);
    lbTipo->setText(receita ? QStringLiteral("Dados da Receita") : QStringLiteral("Dados da Despesa"));
    qryCaixa->fieldByName(QStringLiteral("DATALANCAMENTO"))->setValue(hoje());
    qryCaixa->fieldByName(QStringLiteral("DATAVENCIMENTO"))->setValue(hoje());
    // The kind and situation are written here. `dsCaixaDataChange` leaves the painting done above
    // untouched while the row is being edited.
    qryCaixa->fieldByName(QStringLiteral("TIPOLANCAMENTO"))->setValue(receita ? QStringLiteral("C") : QStringLiteral("D"));
    qryCaixa->fieldByName(QStringLiteral("SITUACAO"))->setValue(receita ? QStringLiteral("Recebido") : QStringLiteral("Pago"));
    mdbrgRecbto->setVisible(receita);
    mdbrgPagto->setVisible(!receita);
    ddeVencimento->setFocus();
}

void TTelaCaixa::dsCaixaDataChange()
{
    const bool editando = qryCaixa->isEditing();
    const bool linhas = temLinhas();
    // Values are read only when there is a row or an edit. Otherwise `EstadoFicha` gets empty
    // amounts.
    const EstadoFichaCaixa e = EstadoFicha(editando, linhas,
                                           linhas || editando ? ValorCampo(qryCaixa, "VALORCREDITO") : Money(),
                                           linhas || editando ? ValorCampo(qryCaixa, "VALORDEBITO") : Money());
    // During an edit, the colours, situation choices and labels set by `NovoLancamento` are kept.
    // Only the buttons below follow the new state.
    if (!editando) {
        PintarValor(dbeValorDebito, e.debitoLigado, kCorDebito);
        PintarValor(dbeValorCredito, e.creditoLigado, kCorCredito);
        mdbrgPagto->setVisible(e.mostrarPagto);
        mdbrgRecbto->setVisible(e.mostrarRecbto);
        // An empty title from `EstadoFicha` leaves the current labels as they are.
        if (!e.titulo.isEmpty()) {
            lbTipo->setText(e.titulo);
            lbRecPag->setText(e.rotuloParte);
        }
    }
    botaoConfirmar->setEnabled(e.confirmar);
    botaoCancelar->setEnabled(e.cancelar);
    botaoExcluir->setEnabled(e.excluir);
    // The new-entry controls also stay off in listing mode, whatever `EstadoFicha` allows.
    const bool novos = e.novos && !m_somenteListagem;
    botaoNovaReceita->setEnabled(novos);
    botaoNovaDespesa->setEnabled(novos);
    NovaReceita1->setEnabled(novos);
    NovaDespesa1->setEnabled(novos);
    botaoRecibo->setEnabled(bool(ImprimirRecibo));
    botaoRelatorio->setEnabled(bool(ImprimirRelatorio));
    atualizarContador();
}

void TTelaCaixa::botaoConfirmarClick()
{
    if (!qryCaixa->active())
        return;
    // What is still only typed goes into the row before it is checked; a value
    // that cannot be read stops here, before anything is saved.
    botaoConfirmar->setFocus();
    // If `updateRecord` fails inside `guarded`, the confirm stops before any check or save.
    if (qryCaixa->isEditing() && !FieldDataLink::guarded([this] { qryCaixa->updateRecord(); }))
        return;
    const VerificacaoLancamento v = VerificarLancamento(
        ValorCampo(qryCaixa, "VALORCREDITO"), ValorCampo(qryCaixa, "VALORDEBITO"),
        qryCaixa->fieldByName(QStringLiteral("TIPOLANCAMENTO"))->asString(),
        qryCaixa->fieldByName(QStringLiteral("SITUACAO"))->asString());
    // A verification error stops the confirm with nothing saved.
    if (v.erro) {
        Prompt::error(v.mensagem);
        return;
    }
    Field *tipo = qryCaixa->fieldByName(QStringLiteral("TIPOLANCAMENTO"));
    // The kind may be corrected by the check, but only while the row is in edit mode.
    if (qryCaixa->isEditing() && tipo->asString() != v.tipoLancamento)
        tipo->setValue(v.tipoLancamento);
    // A message without an error is shown and the save waits. The user has to press confirm again.
    if (!v.mensagem.isEmpty()) {
        Prompt::information(v.mensagem);
        return;
    }
    if (qryCaixa->isEditing()) {
        try {
            // An aborted post returns quietly. A conflict with another workstation warns and
            // refreshes the totals.
            qryCaixa->post();
        } catch (const OperationAborted &) {
            return;
        } catch (const Sql::RegistroAlterado &e) {
            AlteradoEmOutraEstacao(e);
            return;
        }
        botaoNovaDespesa->setEnabled(!m_somenteListagem);
        botaoNovaReceita->setEnabled(!m_somenteListagem);
        // The extra installments are added after the saved row, using the spin box count and the
        // period text. For example, 3 with "Mensalmente" adds three more.
        if (rbRepetir->isChecked()) {
            const int n = seParcelas->value();
            if (!Prompt::question(QStringLiteral("Confirma a inclusão de + %1 parcela(s)?").arg(n)))
                return;
            // An aborted repetition still falls through to the refresh below. A conflict stops
            // after its own refresh.
            try {
                dados->RepetirAtual(n, cbPeriodo->currentText());
            } catch (const OperationAborted &) {
            } catch (const Sql::RegistroAlterado &e) {
                AlteradoEmOutraEstacao(e);
                return;
            }
        }
        // Focus goes to the new-entry button of the same kind, ready for the next entry.
        const bool despesa = qryCaixa->fieldByName(QStringLiteral("TIPOLANCAMENTO"))->asString() == QLatin1String("D");
        (despesa ? botaoNovaDespesa : botaoNovaReceita)->setFocus();
    }
    // Resetting `rbUnico` after the refresh means the next entry does not repeat unless repeat is
    // chosen again.
    CalcularSaldos();
    rbUnico->setChecked(true);
}

// An ordinary event between workstations, not a fault: the data set has read
// the listing again, and the totals and balance follow what it now shows.
void TTelaCaixa::AlteradoEmOutraEstacao(const Sql::RegistroAlterado &e)
{
    // The warning comes before the refresh, so the totals shown match the data set after it has
    // been read again.
    Prompt::warning(e.message());
    CalcularSaldos();
}

void TTelaCaixa::botaoCancelarClick()
{
    qryCaixa->cancel();
}

void TTelaCaixa::botaoExcluirClick()
{
    if (!qryCaixa->active()) {
        Prompt::error(QStringLiteral("A tabela de caixa não está aberta!"));
        return;
    }
    // The row is shown on the entry page while the deletion is asked, then the listing comes back
    // whatever the answer.
    HabilitarEdicao(true);
    pcCaixa->setCurrentWidget(tsFicha);
    if (Prompt::question(QStringLiteral("Confirma a exclusão do registro?"))) {
        try {
            // An aborted delete is ignored silently. A conflict with another workstation is only
            // warned about.
            qryCaixa->deleteRecord();
        } catch (const OperationAborted &) {
        } catch (const Sql::RegistroAlterado &e) {
            Prompt::warning(e.message());
        }
    }
    pcCaixa->setCurrentWidget(tsLista);
    // The totals and the balance no longer count the row.
    CalcularSaldos();
}

void TTelaCaixa::rbRepetirClick()
{
    const bool repetir = rbRepetir->isChecked();
    seParcelas->setEnabled(repetir);
    cbPeriodo->setEnabled(repetir);
    // The repeat controls are greyed together with being disabled. Turning repeat on always resets
    // the period to "Mensalmente".
    const QString fundo = repetir ? QStringLiteral("white") : kFundoDesligado;
    seParcelas->setStyleSheet(QStringLiteral("QSpinBox { background: %1; }").arg(fundo));
    cbPeriodo->setStyleSheet(QStringLiteral("QComboBox { background: %1; }").arg(fundo));
    if (repetir)
        cbPeriodo->setCurrentText(QStringLiteral("Mensalmente"));
}

void TTelaCaixa::botaoSelecionaCategoriaClick()
{
    // Choosing a category requires auto-edit, which a new entry, a double-click or an entry page
    // with rows turns on.
    if (!FieldDataLink::autoEdit(dsCaixa)) {
        Prompt::error(QStringLiteral("Insira no novo lançamento antes de selecionar a categoria!"));
        return;
    }
    const QString escolhida = EscolherNaLista(this, QStringLiteral("Categorias"),
                                              TFrameTabelaCaixa::CategoriasCaixa(dmAux ? dmAux->tbCatCaixa : nullptr));
    // The value is written only when a choice was made and there is an open row or one being
    // edited. That row is put into edit mode first.
    if (escolhida.isEmpty() || !qryCaixa->active() || (qryCaixa->isEmpty() && !qryCaixa->isEditing()))
        return;
    if (!qryCaixa->isEditing())
        qryCaixa->edit();
    qryCaixa->fieldByName(QStringLiteral("CATEGORIA"))->setValue(escolhida);
}

void TTelaCaixa::botaoHistoricoCaixaClick()
{
    if (!FieldDataLink::autoEdit(dsCaixa)) {
        Prompt::error(QStringLiteral("Insira um novo lançamento antes de alterar o histórico!"));
        return;
    }
    DataSet *historicos = dmZUV->tbHistoricoCaixa;
    historicos->open();
    // `ModoTela` is set to -1 before the picker opens. A value of 0 afterwards is taken as a
    // history chosen, and any other value leaves the entry untouched.
    ModoTela = -1;
    {
        TTelaSelecionaTabela picker(this);
        picker.setDataSource(dmZUV->dsHistoricoCaixa);
        picker.setColunas({{QStringLiteral("HISTORICO"), QStringLiteral("Histórico")}});
        // The picker is destroyed before the chosen row of the history table is read.
        picker.exec();
    }
    // Only a history actually chosen replaces what the entry holds.
    if (ModoTela == 0 && !historicos->isEmpty() && qryCaixa->active()
        && (qryCaixa->isEditing() || !qryCaixa->isEmpty())) {
        if (!qryCaixa->isEditing())
            qryCaixa->edit();
        // Both the history and its category are copied from the current row of the history table.
        qryCaixa->fieldByName(QStringLiteral("HISTORICO"))->setValue(historicos->fieldValue(QStringLiteral("HISTORICO")));
        qryCaixa->fieldByName(QStringLiteral("CATEGORIA"))->setValue(historicos->fieldValue(QStringLiteral("CATEGORIA")));
    }
    // The history table is closed whatever the outcome.
    historicos->close();
}

void TTelaCaixa::Historicosdecaixa1Click()
{
    // Uses the same auto-edit gate as the history picker before opening the cash settings page.
    if (!FieldDataLink::autoEdit(dsCaixa)) {
        Prompt::error(QStringLiteral("Insira um novo lançamento antes de alterar o histórico!"));
        return;
    }
    TTelaConfig::Executar(TTelaConfig::Item::Caixa, this);
}

void TTelaCaixa::botaoReciboClick()
{
    if (!temLinhas()) {
        Prompt::warning(QStringLiteral("Não existem lançamentos para visualização."));
        return;
    }
    ParametrosReciboCaixa p;
    // The receipt is for the current row, with texts built from its credit and debit amounts.
    p.idCaixa = qryCaixa->fieldByName(QStringLiteral("IDCAIXA"))->asInteger();
    p.textos = TextosRecibo(ValorCampo(qryCaixa, "VALORCREDITO"), ValorCampo(qryCaixa, "VALORDEBITO"));
    if (ImprimirRecibo)
        ImprimirRecibo(this, p);
}

void TTelaCaixa::botaoRelatorioClick()
{
    if (!temLinhas()) {
        Prompt::warning(QStringLiteral("Não existem lançamentos para o período selecionado."));
        return;
    }
    ParametrosRelatorioCaixa p;
    // The title uses the last listing's shortcut but the dates now in the edits. Situation,
    // category and payment form also come from the current combos.
    p.titulo = TituloRelatorioCaixa(m_ultimaListagem.atalho, dteInicio->date(), dteFim->date());
    p.situacao = comboSituacao->currentText();
    p.categoria = comboCategoriaCaixa->currentText();
    p.formaPagamento = cbFormaPagamento1->currentText();
    p.porVencimento = m_ultimaListagem.porVencimento;
    // Hidden on the report for everyone, administrators included.
    p.mostrarSaldo = !ConfigRow(dmZUV->tbConfig).sim(QStringLiteral("OCULTARSALDO"));
    // `MostrarSaldoCaixa` is a shared parameter and receives the same flag as `p.mostrarSaldo`.
    MostrarSaldoCaixa = p.mostrarSaldo;
    p.saldo = p.mostrarSaldo ? EditSaldo->text() : QString();
    // The report gets the live query itself, positioned wherever the user left it.
    p.lancamentos = qryCaixa;
    if (ImprimirRelatorio)
        ImprimirRelatorio(this, p);
}

void TTelaCaixa::botaoExportarClick()
{
    if (!temLinhas()) {
        Prompt::warning(QStringLiteral("Não existem lançamentos para exportação."));
        return;
    }
    ExportRequest r;
    r.dataSet = qryCaixa;
    // Every column of the grid, the hidden ones too.
    const DbGridModel *m = rdgCaixa->gridModel();
    // Columns are exported in grid order with their titles, including those hidden by
    // `ColunasCaixa`.
    for (int c = 0; c < m->columnCount(); ++c) {
        const DbGridColumn col = m->column(c);
        r.columns.append({col.fieldName, col.title});
    }
    r.options.exportDate = true;
    r.secaoIni = QStringLiteral("Caixa");
    // The file name is built from the period now in the date edits.
    r.nomeArquivo = NomeArquivoCaixa(dteInicio->date(), dteFim->date());
    r.perguntaAbrir = QStringLiteral("Deseja abrir o arquivo exportado?");
    ExportarComEscolha(this, r);
}

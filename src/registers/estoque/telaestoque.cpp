/*
 * Runs the stock dialog. The constructor builds the widgets through montarTela, connects every
 * button, search edit and data-source signal, and then calls FormCreate. FormCreate opens the
 * lookup tables, fills the pick lists, and opens or refreshes dmZUV->tbEstoque. Novo, Confirmar,
 * Cancelar and Excluir drive tbEstoque's insert, checks and post, and dsEstoqueDataChange keeps
 * their enabled state in step with whether the table is editing. Composition rows reach
 * tbItemEstoque through a raw-material picker. Closing is refused while tbEstoque is editing, and
 * FormClose, reached from closeEvent or the destructor, does its work only once.
 */
#include "registers/estoque/telaestoque.h"

#include "core/data/configrow.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/settings/telaconfig.h"
#include "ground/translation.h"
#include "core/util/sharedparams.h"
#include "core/ui/navegacao.h"
#include "core/ui/telaselecionatabela.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/export/exportdialog.h"
#include "platform/pickdialog.h"
#include "ground/prompt.h"
#include "printing/impressos/relatorioestoque.h"
#include "printing/telaimprimir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtDebug>

namespace {

// Background of the even record numbers in both grids; it is the same colour as the stylesheet of
// a typed (non-automatic) code edit.
const QColor kAmareloClaro(0xFF, 0xFF, 0xDF);
const QString kDicaMultipla = QStringLiteral("Para múltipla seleção pressione a tecla CTRL e clique nos itens");

// Every value of one column of a lookup list, in table order; the list is closed after.
QStringList valoresLista(DataSet *lista, const QString &campo)
{
    // Stays empty for a null list, so callers can pass nullptr when dmAux is absent and get an
    // empty pick list.
    QStringList valores;
    if (!lista)
        return valores;
    try {
        // Opened only when needed, but closed at the end in either case, even when it was already
        // open before the call.
        if (!lista->active())
            lista->open();
        // Reads each row by index with valueAt rather than by moving the cursor; the column is
        // looked up by name again for every row.
        for (int r = 0; r < lista->recordCount(); ++r)
            valores << lista->valueAt(r, lista->fieldByName(campo)->index()).toString();
        lista->close();
    } catch (const std::exception &e) {
        // A failure is only logged; the values read before it are still returned.
        qWarning("Estoque: %s", e.what());
    }
    return valores;
}

void pintarLinhas(DbGrid *grade)
{
    // Record numbers 1, 3, ... white, 2, 4, ... light yellow.
    grade->setCellStyler([](int row, int, DbCellStyle &style) {
        // Example: row 0 gives (0+1)%2 = 1, so it is white; row 1 gives 0, so it is light yellow.
        // The model's 0-based row index is turned into the 1-based record numbers of the comment
        // above.
        style.background = (row + 1) % 2 == 1 ? QColor(Qt::white) : kAmareloClaro;
    });
}

} // namespace

TTelaEstoque::TTelaEstoque(QWidget *parent)
    : QDialog(parent),
      dsEstoque(new DataSource(QStringLiteral("dsEstoque"), dmZUV->tbEstoque, this)),
      FormPlacement1(this, QStringLiteral("TelaEstoque"))
{
    // Must run first, because every widget pointer used below is created there, including the two
    // grids passed to pintarLinhas and pmCodigo's actions. dsEstoque already exists from the
    // initializer list, so montarTela can bind widgets to it.
    montarTela();
    pintarLinhas(dgradeProdutos);
    pintarLinhas(rdbgMateriaPrima);

    connect(pcEstoque, &QTabWidget::currentChanged, this, &TTelaEstoque::pcEstoqueChange);
    // A state change only refreshes the button states; a data change also refreshes the three
    // counters.
    connect(dsEstoque, &DataSource::stateChanged, this, &TTelaEstoque::dsEstoqueDataChange);
    connect(dsEstoque, &DataSource::dataSetChanged, this, [this] {
        dsEstoqueDataChange();
        atualizarContadores();
    });
    // The label is the connection's context object, so the connection ends with the window's
    // widgets while dmZUV's data sources live on.
    connect(dmZUV->dsItemEstoque, &DataSource::dataSetChanged, lbItensComposicao, [this] { atualizarContadores(); });
    connect(dmZUV->dsMateriaPrima, &DataSource::dataSetChanged, lbTotalMaterias, [this] { atualizarContadores(); });
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(bbInserir, &QPushButton::clicked, this, &TTelaEstoque::bbInserirClick);
    connect(bbConfirmar, &QPushButton::clicked, this, &TTelaEstoque::bbConfirmarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TTelaEstoque::bbCancelarClick);
    connect(bbExcluir, &QPushButton::clicked, this, &TTelaEstoque::bbExcluirClick);
    connect(bbImprimir, &QPushButton::clicked, this, &TTelaEstoque::bbImprimirClick);
    connect(bbIncluirItem, &QPushButton::clicked, this, &TTelaEstoque::bbIncluirItemClick);
    connect(bbExcluirItem, &QPushButton::clicked, this, &TTelaEstoque::bbExcluirItemClick);
    connect(bbNovaMateria, &QPushButton::clicked, this, &TTelaEstoque::bbNovaMateriaClick);
    connect(bbEditCategoria, &QToolButton::clicked, this, &TTelaEstoque::bbEditCategoriaClick);
    connect(sbConfig, &QToolButton::clicked, this, &TTelaEstoque::sbConfigClick);
    connect(botaoAcabamento, &QToolButton::clicked, this, &TTelaEstoque::rdceAcabamentoButtonClick);
    connect(botaoFormato, &QToolButton::clicked, this, &TTelaEstoque::rdceFormatoButtonClick);
    connect(botaoLocalizarCodigo, &QPushButton::clicked, this, &TTelaEstoque::botaoLocalizarCodigoClick);
    connect(campoLocalizarCodigo, &QLineEdit::returnPressed, this, &TTelaEstoque::botaoLocalizarCodigoClick);
    connect(botaoLocalizarDescricao, &QPushButton::clicked, this, &TTelaEstoque::botaoLocalizarDescricaoClick);
    connect(campoLocalizarDescricao, &QLineEdit::returnPressed, this, &TTelaEstoque::botaoLocalizarDescricaoClick);
    connect(botaoExportar, &QPushButton::clicked, this, &TTelaEstoque::botaoExportarClick);
    connect(dgradeProdutos, &QTableView::doubleClicked, this, [this] { pcEstoque->setCurrentWidget(tsCadastro); });
    connect(dbeCodigo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmCodigo->exec(dbeCodigo->mapToGlobal(p)); });
    // at(0) and at(1) rely on montarCadastro adding Copiar before Colar to pmCodigo.
    connect(pmCodigo->actions().at(0), &QAction::triggered, this, &TTelaEstoque::Copiar1Click);
    connect(pmCodigo->actions().at(1), &QAction::triggered, this, &TTelaEstoque::Colar1Click);
    // Turns a DataSet step member into a slot that moves tbEstoque's cursor under
    // FieldDataLink::guarded. The step is skipped when no data set is attached or when it is
    // closed.
    auto navegar = [this](void (DataSet::*passo)()) {
        return [this, passo] {
            DataSet *ds = dsEstoque->dataSet();
            if (ds && ds->active())
                FieldDataLink::guarded([ds, passo] { (ds->*passo)(); });
        };
    };
    connect(navPrimeiro, &QToolButton::clicked, this, navegar(&DataSet::first));
    connect(navAnterior, &QToolButton::clicked, this, navegar(&DataSet::prior));
    connect(navProximo, &QToolButton::clicked, this, navegar(&DataSet::next));
    connect(navUltimo, &QToolButton::clicked, this, navegar(&DataSet::last));

    // Runs after every connection exists; at its end it also calls dsEstoqueDataChange,
    // pcEstoqueChange and atualizarContadores directly, for the window's first state.
    FormCreate();
}

TTelaEstoque::~TTelaEstoque()
{
    // FormClose checks m_fechada, so a window already closed through closeEvent does nothing more
    // here.
    FormClose();
}

void TTelaEstoque::FormCreate()
{
    // The supplier, category, composition and raw-material tables are opened only if closed, each
    // in its own guarded call.
    for (DataSet *ds : {dmZUV->tbFornecedor, dmZUV->tbCategoria, dmZUV->tbItemEstoque, dmZUV->tbMateriaPrima})
        FieldDataLink::guarded([ds] {
            if (!ds->active())
                ds->open();
        });
    // The config row is re-read so UsarNumAutoEstoque sees the current setting; a row being edited
    // is left untouched.
    if (dmZUV->tbConfig->active() && !dmZUV->tbConfig->isEditing())
        dmZUV->tbConfig->refresh();
    pcEstoque->setCurrentWidget(tsCadastro);
    FormPlacement1.restore();
    DataSetPesquisa = dmZUV->tbEstoque;
    ParametroTexto = QStringLiteral("DESCRICAOPRODUTO");

    // Read once per window: the code edit's focus and colour keep the setting as it was at
    // opening, while bbInserirClick reads it again for each new item.
    const bool automatico = ConfigRow(dmZUV->tbConfig).UsarNumAutoEstoque();
    // An automatic code is not typed: the edit is skipped by Tab and greyed.
    dbeCodigo->setFocusPolicy(automatico ? Qt::ClickFocus : Qt::StrongFocus);
    dbeCodigo->setStyleSheet(automatico ? QStringLiteral("QLineEdit { background: #d4d0c8; }")
                                        : QStringLiteral("QLineEdit { background: #ffffdf; }"));

    // Stores IDFORNECEDOR in the record and shows NOMEFORNECEDOR, from the supplier table opened
    // just above.
    dcampoFornecedor->setListSource(dmZUV->dsFornecedor, QStringLiteral("IDFORNECEDOR"), QStringLiteral("NOMEFORNECEDOR"));
    PreencherCategorias();
    // Without dmAux the unit, material and colour lists are not filled, and the format and finish
    // buttons are disabled just below.
    if (dmAux) {
        // Captions come from column Unidade and stored values from Abrevia, read in a second pass
        // over the same table. Both lists are in table order, so the n-th caption pairs with the
        // n-th abbreviation.
        dbcbTipoUnidade->setItems(valoresLista(dmAux->tbUnidade, QStringLiteral("Unidade")),
                                  [] {
                                      QVariantList v;
                                      for (const QString &a : valoresLista(dmAux->tbUnidade, QStringLiteral("Abrevia")))
                                          v << a;
                                      return v;
                                  }());
        dcomboMaterial->setItems(valoresLista(dmAux->tbMaterial, QStringLiteral("Material")));
        dcomboCores->setItems(valoresLista(dmAux->tbCores, QStringLiteral("Cor")));
    }
    botaoFormato->setEnabled(dmAux != nullptr);
    botaoAcabamento->setEnabled(dmAux != nullptr);
    // The category window is opened through the main window, once it is there.
    const QAction *categorias = ComandoPrincipal(QStringLiteral("Cadastros_Categorias"));
    // Disabled when the main window has no such command or when that command is disabled.
    bbEditCategoria->setEnabled(categorias && categorias->isEnabled());

    // Refreshed when already open so the listing shows current rows; opened otherwise.
    FieldDataLink::guarded([] {
        if (dmZUV->tbEstoque->active())
            dmZUV->tbEstoque->refresh();
        else
            dmZUV->tbEstoque->open();
    });
    dsEstoqueDataChange();
    pcEstoqueChange();
    atualizarContadores();
}

void TTelaEstoque::PreencherCategorias()
{
    // Refreshes tbCategoria (or opens it), reads every CATEGORIA value and closes the table again.
    // Because of that, tbCategoria stays closed after each fill even though FormCreate opened it.
    DataSet *tb = dmZUV->tbCategoria;
    QStringList categorias;
    FieldDataLink::guarded([&] {
        if (!tb->active())
            tb->open();
        else
            tb->refresh();
        // Only positions the cursor; the loop reads by index and does not move it.
        tb->first();
        const int campo = tb->fieldByName(QStringLiteral("CATEGORIA"))->index();
        for (int r = 0; r < tb->recordCount(); ++r)
            categorias << tb->valueAt(r, campo).toString();
        tb->close();
    });
    // The whole list is replaced on each call, including the call after the category command in
    // bbEditCategoriaClick.
    dcomboCategoria->setItems(categorias);
}

void TTelaEstoque::FormClose()
{
    // Both closeEvent and the destructor call this, so the flag makes it run once.
    if (m_fechada)
        return;
    m_fechada = true;
    // When dmZUV is null nothing is touched. Only the supplier, category and raw-material tables
    // are closed, with any pending edit cancelled first; tbEstoque and tbItemEstoque stay open.
    if (dmZUV)
        for (DataSet *ds : {dmZUV->tbFornecedor, dmZUV->tbCategoria, dmZUV->tbMateriaPrima}) {
            if (ds->isEditing())
                ds->cancel();
            ds->close();
        }
}

void TTelaEstoque::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Translated on every show, after the base class has shown the widgets.
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

void TTelaEstoque::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TTelaEstoque::FormResize()
{
    // Example: a 1000 px tab widget with 3 pages gives round(333.3) - 1 = 332, so each tab is 320
    // px wide. The 60 px floor holds on narrow windows.
    const int largura = qRound(double(pcEstoque->width()) / pcEstoque->count()) - 1;
    pcEstoque->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(qMax(60, largura - 12)));
}

void TTelaEstoque::closeEvent(QCloseEvent *event)
{
    // An open insert or edit blocks closing: the event is ignored, and focus goes to Confirmar
    // when it is enabled.
    if (dmZUV->tbEstoque->isEditing()) {
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
        event->ignore();
        focar(bbConfirmar);
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

void TTelaEstoque::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *foco = focusWidget();
    // Enter moves to the next control, except on buttons and in the description memo.
    if (enter && foco && !qobject_cast<QPushButton *>(foco) && !qobject_cast<QPlainTextEdit *>(foco)
        && foco != campoLocalizarCodigo && foco != campoLocalizarDescricao) {
        focusNextChild();
        return;
    }
    // Escape during an edit goes through close(), so closeEvent shows its warning and keeps the
    // window open. Without an edit, Escape reaches QDialog, which rejects the dialog.
    if (event->key() == Qt::Key_Escape && dmZUV->tbEstoque->isEditing()) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTelaEstoque::focar(QWidget *controle)
{
    // A disabled control is skipped, not focused.
    if (controle && controle->isEnabled())
        controle->setFocus();
}

void TTelaEstoque::atualizarContadores()
{
    // A null or closed table counts as 0.
    auto contar = [](DataSet *ds) { return ds && ds->active() ? ds->recordCount() : 0; };
    lbTotalItens->setText(QStringLiteral("Itens: %1").arg(contar(dmZUV->tbEstoque)));
    lbItensComposicao->setText(QStringLiteral("Itens: %1").arg(contar(dmZUV->tbItemEstoque)));
    lbTotalMaterias->setText(QStringLiteral("Matérias-primas: %1").arg(contar(dmZUV->tbMateriaPrima)));
}

void TTelaEstoque::pcEstoqueChange()
{
    // On the raw-material page the stock step buttons and the record buttons are hidden; that page
    // has its own DbNavigator.
    const bool materia = pcEstoque->currentWidget() == tsMateriaPrima;
    for (QWidget *w : {navEstoque, static_cast<QWidget *>(bbInserir), static_cast<QWidget *>(bbExcluir),
                       static_cast<QWidget *>(bbConfirmar), static_cast<QWidget *>(bbCancelar)})
        w->setVisible(!materia);
}

void TTelaEstoque::dsEstoqueDataChange()
{
    // isEditing covers both insert and edit. Confirmar and Cancelar are enabled only then; Novo
    // and Excluir only outside them.
    const bool editando = dmZUV->tbEstoque->isEditing();
    bbConfirmar->setEnabled(editando);
    bbCancelar->setEnabled(editando);
    bbInserir->setEnabled(!editando);
    bbExcluir->setEnabled(!editando);
}

void TTelaEstoque::bbInserirClick()
{
    // Switches to the form page first, so the blank record appears where it is typed.
    pcEstoque->setCurrentWidget(tsCadastro);
    DataSet *tb = dmZUV->tbEstoque;
    // Stops here when the guarded insert does not report success.
    if (!FieldDataLink::guarded([tb] { tb->insert(); }))
        return;
    // Re-read so that a numbering setting changed since FormCreate applies to this item.
    if (dmZUV->tbConfig->active() && !dmZUV->tbConfig->isEditing())
        dmZUV->tbConfig->refresh();
    if (ConfigRow(dmZUV->tbConfig).UsarNumAutoEstoque()) {
        // One statement takes the code, so two workstations never get the same one;
        // the counter stays advanced when the new item is cancelled.
        FieldDataLink::guarded([tb] {
            const int codigo = ConfigRow::ProximoCodigo(dmZUV->zcFirebird(), ConfigRow::Contador::CodigoEstoque);
            tb->fieldByName(QStringLiteral("CODIGO"))->setValue(QString::number(codigo));
            if (dmZUV->tbConfig->active() && !dmZUV->tbConfig->isEditing())
                dmZUV->tbConfig->refresh();
        });
    }
    dbeCodigo->setFocus();
}

void TTelaEstoque::bbConfirmarClick()
{
    DataSet *tb = dmZUV->tbEstoque;
    // A closed table has nothing to confirm.
    if (!tb->active())
        return;
    // What is still only typed counts for the checks.
    for (DbEdit *e : tsCadastro->findChildren<DbEdit *>())
        if (e->link()->modified() && !e->link()->commit())
            return;
    for (DbComboBox *c : tsCadastro->findChildren<DbComboBox *>())
        if (c->link()->modified() && !c->link()->commit())
            return;
    if (tb->isEditing()) {
        // The category comes from the combo's visible text, which may be typed freely because the
        // combo is editable.
        const FaltaItem falta = VerificarItemEstoque(*tb, dcomboCategoria->currentText());
        if (falta != FaltaItem::Nenhuma) {
            pcEstoque->setCurrentWidget(tsCadastro);
            // Each FaltaItem value maps to the control that lacks its value; Tipo, the only value
            // not matched before, falls through to the radio group.
            QWidget *controle = falta == FaltaItem::Descricao ? static_cast<QWidget *>(dbeDescricao)
                                : falta == FaltaItem::Codigo  ? static_cast<QWidget *>(dbeCodigo)
                                : falta == FaltaItem::Categoria ? static_cast<QWidget *>(dcomboCategoria)
                                                                : static_cast<QWidget *>(drgTipo);
            focar(controle);
            Prompt::warning(MensagemFaltaItem(falta));
            return;
        }
        // Posted only when every check passes. When the table was not editing, the commits above
        // are the whole effect.
        FieldDataLink::guarded([tb] { tb->post(); });
    }
}

void TTelaEstoque::bbCancelarClick()
{
    DataSet *tb = dmZUV->tbEstoque;
    // An edit of an existing record is dropped at once; only a new record asks first. Any other
    // state does nothing.
    if (tb->state() == DataSetState::Edit)
        tb->cancel();
    else if (tb->state() == DataSetState::Insert && Prompt::question(QStringLiteral("Confirma o cancelamento?")))
        tb->cancel();
}

void TTelaEstoque::bbExcluirClick()
{
    DataSet *tb = dmZUV->tbEstoque;
    // Nothing is asked on a closed or empty table.
    if (tb->active() && !tb->isEmpty() && Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        FieldDataLink::guarded([tb] { tb->deleteRecord(); });
}

void TTelaEstoque::bbIncluirItemClick()
{
    DataSet *tb = dmZUV->tbEstoque;
    // A composition row needs its product stored first.
    if (tb->isEditing()) {
        // Confirming runs the full checks. If one fails, the table is still editing afterwards,
        // and no item is added.
        bbConfirmarClick();
        if (tb->isEditing())
            return;
    }
    if (!tb->active() || tb->isEmpty())
        return;
    DataSet *materias = dmZUV->tbMateriaPrima;
    // The picker needs at least one raw material to offer.
    if (!materias->active() || materias->isEmpty()) {
        Prompt::warning(QStringLiteral("Não existe matéria-prima cadastrada!"));
        return;
    }
    // ModoTela is shared with the picker: it is set to 100 here, and the row is added only if it
    // reads 0 after exec.
    ModoTela = 100;
    TTelaSelecionaTabela picker(this);
    picker.setWindowTitle(QStringLiteral("Matéria-Prima"));
    picker.resize(picker.width(), 350);
    // The picker works on dsMateriaPrima, and the row current in tbMateriaPrima after it closes is
    // the one copied below.
    picker.setDataSource(dmZUV->dsMateriaPrima);
    picker.setColunas({{QStringLiteral("MATERIAPRIMA"), QStringLiteral("Matéria-Prima")}});
    picker.dbgRegistros->setColumnWidth(0, 284);
    picker.lbQtd->show();
    picker.spinQtd->show();
    picker.botaoCancelar->setEnabled(true);
    picker.botaoCancelar->show();
    picker.exec();
    if (ModoTela != 0)
        return;
    DataSet *itens = dmZUV->tbItemEstoque;
    // Copies the raw material's name and id, with ParametroInteiro as the quantity used, into a
    // new composition row.
    FieldDataLink::guarded([itens, materias] {
        itens->insert();
        try {
            itens->fieldByName(QStringLiteral("MATERIAPRIMA"))->setValue(materias->fieldValue(QStringLiteral("MATERIAPRIMA")));
            itens->fieldByName(QStringLiteral("IDMATERIAPRIMA"))->setValue(materias->fieldValue(QStringLiteral("IDMATERIAPRIMA")));
            itens->fieldByName(QStringLiteral("QUANTIDADEUTILIZADA"))->setValue(ParametroInteiro);
            itens->post();
        } catch (...) {
            if (itens->isEditing())
                itens->cancel();
            throw;
        }
    });
}

void TTelaEstoque::bbExcluirItemClick()
{
    DataSet *itens = dmZUV->tbItemEstoque;
    if (itens->active() && !itens->isEmpty() && Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        FieldDataLink::guarded([itens] { itens->deleteRecord(); });
}

void TTelaEstoque::bbNovaMateriaClick()
{
    DataSet *materias = dmZUV->tbMateriaPrima;
    // Opens the raw-material table when needed and starts a new row; the name edit gets focus only
    // when the guarded call reports success.
    if (FieldDataLink::guarded([materias] {
            if (!materias->active())
                materias->open();
            materias->insert();
        }))
        dbeMateriaPrima->setFocus();
}

void TTelaEstoque::bbEditCategoriaClick()
{
    // Without the main-window command nothing opens, but the category list is still refilled.
    if (QAction *a = ComandoPrincipal(QStringLiteral("Cadastros_Categorias")))
        a->trigger();
    PreencherCategorias();
}

void TTelaEstoque::sbConfigClick()
{
    TTelaConfig::Executar(TTelaConfig::Item::Geral, this);
}

void TTelaEstoque::escolherLista(DataSet *lista, const QString &campo, const QString &titulo, bool ordenar,
                                 const QString &destino)
{
    // Multi-select picker over one lookup column. A result other than Accepted leaves the field
    // untouched.
    TPickDialog picker(this);
    picker.setWindowTitle(titulo);
    picker.resize(picker.width(), 335);
    picker.setListFontSize(9);
    picker.setMultiSelect(true);
    picker.setHint(kDicaMultipla);
    picker.setCancelCaption(QStringLiteral("Cancelar"));
    picker.setSorted(ordenar);
    picker.setItems(valoresLista(lista, campo));
    if (picker.exec() != QDialog::Accepted)
        return;
    const QStringList escolhidos = picker.selectedTexts();
    DataSet *tb = dmZUV->tbEstoque;
    // Puts the record in edit mode when needed, so a choice is stored even from browse mode.
    // Example: "Corte" plus the choices Dobra and Vinco gives "Corte, Dobra, Vinco"; "UV" (under 3
    // characters) plus Verniz gives "Verniz".
    FieldDataLink::guarded([&] {
        if (!tb->isEditing())
            tb->edit();
        Field *f = tb->fieldByName(destino);
        f->setValue(AcumularEscolhas(f->asString(), escolhidos));
    });
}

void TTelaEstoque::rdceAcabamentoButtonClick()
{
    // The typed text is committed first, so the merge starts from what the edit shows. A missing
    // dmAux gives a null list, and so an empty picker.
    rdceAcabamento->link()->commit();
    escolherLista(dmAux ? dmAux->tbAcabamento : nullptr, QStringLiteral("Acabamento"),
                  QStringLiteral("Tipo de acabamento (multi-seleção)"), true, QStringLiteral("ACABAMENTO"));
}

void TTelaEstoque::rdceFormatoButtonClick()
{
    // Same as the finish picker, except that the format list keeps table order (ordenar is false).
    rdceFormato->link()->commit();
    escolherLista(dmAux ? dmAux->tbFormato : nullptr, QStringLiteral("Formato"),
                  QStringLiteral("Formato (multi-seleção)"), false, QStringLiteral("FORMATO"));
}

void TTelaEstoque::Copiar1Click()
{
    // The whole code is selected and copied, whatever part of it was selected before.
    dbeCodigo->selectAll();
    QApplication::clipboard()->setText(dbeCodigo->text());
}

void TTelaEstoque::Colar1Click()
{
    // Non-digits are stripped before the field is touched; the edit's validator would refuse them.
    const QString codigo = CodigoColado(QApplication::clipboard()->text());
    // The field is set only when the link could put the record into edit mode.
    if (dbeCodigo->link()->edit())
        FieldDataLink::guarded([codigo] {
            dmZUV->tbEstoque->fieldByName(QStringLiteral("CODIGO"))->setValue(codigo);
        });
}

void TTelaEstoque::botaoLocalizarCodigoClick()
{
    // Both searches use the same m_busca, so its found state is shared between the code and
    // description buttons.
    m_busca.Buscar(*dmZUV->tbEstoque, QStringLiteral("CODIGO"), campoLocalizarCodigo->text());
}

void TTelaEstoque::botaoLocalizarDescricaoClick()
{
    m_busca.Buscar(*dmZUV->tbEstoque, QStringLiteral("DESCRICAOPRODUTO"), campoLocalizarDescricao->text());
}

void TTelaEstoque::botaoExportarClick()
{
    // Exports tbEstoque with the listing grid's columns, in the grid's order, using its field
    // names and titles.
    ExportRequest r;
    r.dataSet = dmZUV->tbEstoque;
    for (int c = 0; c < dgradeProdutos->gridModel()->columnCount(); ++c) {
        const DbGridColumn col = dgradeProdutos->gridModel()->column(c);
        r.columns.append({col.fieldName, col.title});
    }
    r.options.title = QStringLiteral("Listagem de Itens do Estoque");
    r.options.exportDate = true;
    r.secaoIni = QStringLiteral("Estoque");
    r.nomeArquivo = NomeArquivoEstoque(QDate::currentDate());
    FieldDataLink::guarded([this, &r] { ExportarComEscolha(this, r); });
}

void TTelaEstoque::bbImprimirClick()
{
    // The returned choice is passed on to ImprimirEstoque without being checked here.
    const int escolha = TTelaImprimir::Escolher(60, QStringLiteral("Estoque"),
                                                {QStringLiteral("Estoque"), QStringLiteral("Etiquetas"),
                                                 QStringLiteral("Matéria-Prima")},
                                                this);
    ImprimirEstoque(escolha, this);
}

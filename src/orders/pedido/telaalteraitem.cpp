/*
 * A dialog edits the current row of an order's item dataset through data-aware widgets that are
 * all bound to one DataSource, dsItem. Its dataset is the data module's tbItem at construction and
 * setItens can rebind it; Executar and acAlterarItemExecute show the dialog modally. Each show
 * translates the form and replaces the combos' built-in entries with lookup lists read from the
 * dmAux SQLite file, keeping the built-ins when a list comes back empty. dsItem's state, dataset
 * and scroll signals re-enable the buttons. Confirmar posts through ItensPedido::PostarItem,
 * Excluir goes through ItensPedido::ExcluirItemEditor, and every way of closing cancels a pending
 * edit.
 */
#include "orders/pedido/telaalteraitem.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "ground/zuverror.h"
#include "core/util/sharedparams.h"
#include "orders/pedido/itenspedido.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One column of a lookup list of auxiliar.db; empty when the file is not open.
QList<QVariantList> lista(const QString &sql)
{
    // No dmAux, a closed connection or a ZuvError from the query all give an empty list, which
    // FormShow takes as "keep the built-in entries".
    if (!dmAux || !dmAux->conectado())
        return {};
    try {
        return Sql::rows(dmAux->zcSQLite(), sql);
    } catch (const ZuvError &) {
        return {};
    }
}

// The first column of each row as text; a missing value becomes an empty string.
QStringList coluna(const QString &sql)
{
    QStringList out;
    for (const QVariantList &l : lista(sql))
        out << l.value(0).toString();
    return out;
}

} // namespace

TTelaAlteraItem::TTelaAlteraItem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaAlteraItem"));
    // Created before montarTela because every data-aware widget binds to it; with no data module
    // it starts unbound.
    dsItem = new DataSource(QStringLiteral("dsItem"), dmZUV ? dmZUV->tbItem : nullptr, this);
    montarTela();
    // Three signals, one handler: a state change, a new dataset and a move between rows all decide
    // again which buttons work.
    connect(dsItem, &DataSource::stateChanged, this, [this] { dsItemDataChange(); });
    connect(dsItem, &DataSource::dataSetChanged, this, [this] { dsItemDataChange(); });
    connect(dsItem, &DataSource::scrolled, this, [this] { dsItemDataChange(); });
    // Sets the buttons before any signal arrives.
    dsItemDataChange();
}

void TTelaAlteraItem::montarTela()
{
    setWindowTitle(QStringLiteral("Alterar item do pedido"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *raiz = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    // Every edit gets the dialog as its event filter, so Enter moves on (see eventFilter).
    const auto edit = [this](const char *campo, const char *nome) {
        auto *e = nomear(new DbEdit(dsItem, QLatin1String(campo), this), nome);
        e->installEventFilter(this);
        return e;
    };
    // digitavel decides whether the combo takes free text; of the combos built here only Formato
    // does.
    const auto combo = [this](const char *campo, const char *nome, bool digitavel) {
        auto *c = nomear(new DbComboBox(dsItem, QLatin1String(campo), this), nome);
        c->setEditable(digitavel);
        c->setMaxVisibleItems(20);
        return c;
    };
    // A row of an edit and its button is captioned by the edit.
    const auto rotulo = [this](const QString &texto, QWidget *campo) {
        auto *r = new QLabel(texto, this);
        r->setBuddy(campo);
        return r;
    };
    dbeCodigo = edit("CODIGOPRODUTO", "dbeCodigo");
    dbeCodigo->setReadOnly(true);
    f->addRow(QStringLiteral("Código"), dbeCodigo);
    dbeDescricao = edit("DESCRICAO", "dbeDescricao");
    f->addRow(QStringLiteral("Descrição"), dbeDescricao);
    dbeQuantidade = edit("QUANTIDADE", "dbeQuantidade");
    f->addRow(QStringLiteral("Quantidade"), dbeQuantidade);
    RxDBCalcVlrUnit = edit("VALORUNITARIO", "RxDBCalcVlrUnit");
    f->addRow(QStringLiteral("Unidade R$"), RxDBCalcVlrUnit);
    // A label rather than an edit: the total is shown from the ValorTotal field and cannot be
    // typed.
    dbtValorTotal = nomear(new DbLabel(dsItem, QStringLiteral("ValorTotal"), this), "dbtValorTotal");
    f->addRow(QStringLiteral("Total R$"), dbtValorTotal);
    // Material, colours and unit take no typing: chosen from their lists.
    dbcMaterial = combo("MATERIAL", "dbcMaterial", false);
    f->addRow(QStringLiteral("Material / Papel"), dbcMaterial);
    dbeVias = edit("QUANTVIAS", "dbeVias");
    f->addRow(QStringLiteral("Vias"), dbeVias);
    dbcCores = combo("CORES", "dbcCores", false);
    // Built-in colour choices, replaced in FormShow when the cores table has entries.
    dbcCores->setItems({QStringLiteral("1x0"), QStringLiteral("4"), QStringLiteral("4x0"), QStringLiteral("4x1"), QStringLiteral("4x4")});
    f->addRow(QStringLiteral("Cores"), dbcCores);
    auto *acabamento = new QHBoxLayout;
    rdceAcabamento = edit("TIPOACABAMENTO", "rdceAcabamento");
    botaoAcabamento = nomear(new QToolButton(this), "botaoAcabamento");
    botaoAcabamento->setText(QStringLiteral("..."));
    acabamento->addWidget(rdceAcabamento);
    acabamento->addWidget(botaoAcabamento);
    f->addRow(rotulo(QStringLiteral("Acabamento"), rdceAcabamento), acabamento);
    dbcFormato = combo("FORMATO", "dbcFormato", true);
    f->addRow(QStringLiteral("Formato"), dbcFormato);
    auto *lados = new QHBoxLayout;
    EvDBCheckBox1 = nomear(new DbCheckBox(QStringLiteral(" Frente"), dsItem, QStringLiteral("FRENTE"), this), "EvDBCheckBox1");
    EvDBCheckBox2 = nomear(new DbCheckBox(QStringLiteral(" Verso"), dsItem, QStringLiteral("VERSO"), this), "EvDBCheckBox2");
    lados->addWidget(EvDBCheckBox1);
    lados->addWidget(EvDBCheckBox2);
    f->addRow(lados);
    auto *arquivo = new QHBoxLayout;
    dcomboArquivo = edit("ARQUIVO", "dcomboArquivo");
    botaoArquivo = nomear(new QToolButton(this), "botaoArquivo");
    botaoArquivo->setText(QStringLiteral("..."));
    arquivo->addWidget(dcomboArquivo);
    arquivo->addWidget(botaoArquivo);
    f->addRow(rotulo(QStringLiteral("Anexo"), dcomboArquivo), arquivo);
    dbcbTipoUnidade = combo("UNIDADE", "dbcbTipoUnidade", false);
    // Shown names paired by position with the values stored in UNIDADE, UN and TB.
    dbcbTipoUnidade->setItems({QStringLiteral("Unidade"), QStringLiteral("Tubo")}, {QStringLiteral("UN"), QStringLiteral("TB")});
    f->addRow(QStringLiteral("Tipo de Unidade"), dbcbTipoUnidade);
    dbeObservacoes = edit("OBSERVACOES", "dbeObservacoes");
    f->addRow(QStringLiteral("Observações"), dbeObservacoes);
    raiz->addLayout(f);

    auto *barra = new QHBoxLayout;
    navAnterior = nomear(new QToolButton(this), "navAnterior");
    navAnterior->setText(QStringLiteral("<"));
    navProximo = nomear(new QToolButton(this), "navProximo");
    navProximo->setText(QStringLiteral(">"));
    barra->addWidget(navAnterior);
    barra->addWidget(navProximo);
    barra->addStretch();
    bbConfirmar = nomear(new QPushButton(QStringLiteral("Confirmar"), this), "bbConfirmar");
    bbCancelar = nomear(new QPushButton(QStringLiteral("Cancelar"), this), "bbCancelar");
    bbExcluir = nomear(new QPushButton(QStringLiteral("Excluir"), this), "bbExcluir");
    bbFechar = nomear(new QPushButton(QStringLiteral("Fechar"), this), "bbFechar");
    // With autoDefault off, none of these buttons becomes the default button that Enter would
    // press.
    for (QPushButton *b : {bbConfirmar, bbCancelar, bbExcluir, bbFechar}) {
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    raiz->addLayout(barra);

    const auto guardado = [](const std::function<void()> &f) { return [f] { FieldDataLink::guarded(f); }; };
    connect(bbConfirmar, &QPushButton::clicked, this, guardado([this] { bbConfirmarClick(); }));
    connect(bbCancelar, &QPushButton::clicked, this, guardado([this] { bbCancelarClick(); }));
    connect(bbExcluir, &QPushButton::clicked, this, guardado([this] { bbExcluirClick(); }));
    connect(bbFechar, &QPushButton::clicked, this, guardado([this] { bbFecharClick(); }));
    connect(botaoAcabamento, &QToolButton::clicked, this, guardado([this] { rdceAcabamentoButtonClick(); }));
    connect(botaoArquivo, &QToolButton::clicked, this, guardado([this] { dcomboArquivoButtonClick(); }));
    // The arrows move the bound dataset itself, so its scroll signal updates the buttons.
    connect(navAnterior, &QToolButton::clicked, this, guardado([this] { dsItem->dataSet()->prior(); }));
    connect(navProximo, &QToolButton::clicked, this, guardado([this] { dsItem->dataSet()->next(); }));

    Montagem::ordemTabulacao({dbeCodigo, dbeDescricao, dbeQuantidade, RxDBCalcVlrUnit, dbcMaterial, dbeVias, dbcCores,
                              rdceAcabamento, botaoAcabamento, dbcFormato, EvDBCheckBox1, EvDBCheckBox2, dcomboArquivo,
                              botaoArquivo, dbcbTipoUnidade, dbeObservacoes, navAnterior, navProximo, bbConfirmar,
                              bbCancelar, bbExcluir, bbFechar});
}

void TTelaAlteraItem::setItens(DataSet *itens)
{
    // The buttons are decided again straight away for the new dataset.
    dsItem->setDataSet(itens);
    dsItemDataChange();
}

void TTelaAlteraItem::acAlterarItemExecute()
{
    // TipoPedidoAtual 2 selects tbItemAvulso, any other value tbItem; dmZUV must exist here.
    Executar(TipoPedidoAtual == 2 ? dmZUV->tbItemAvulso : dmZUV->tbItem);
}

int TTelaAlteraItem::Executar(DataSet *itens, QWidget *parent)
{
    // Modal and on the stack: the dialog is destroyed as soon as exec returns its result.
    TTelaAlteraItem janela(parent);
    janela.setItens(itens);
    return janela.exec();
}

void TTelaAlteraItem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs on every show, so lookup lists changed in the meantime are read again.
    FormShow();
    // The code cannot change here: the editor opens on the quantity.
    if (!event->spontaneous())
        dbeQuantidade->setFocus();
}

void TTelaAlteraItem::FormShow()
{
    TraduzirFormularios({this}, ArquivoIdioma.get());
    // The lookup lists replace the built-in entries where the file has them.
    const QStringList materiais = coluna(QStringLiteral("SELECT Material FROM materiais ORDER BY Material"));
    // Each list replaces its combo's entries only when it has rows.
    if (!materiais.isEmpty())
        dbcMaterial->setItems(materiais);
    // Unit names are shown and their abbreviations stored, paired row by row.
    const QList<QVariantList> unidades = lista(QStringLiteral("SELECT Unidade, Abrevia FROM unidades"));
    if (!unidades.isEmpty()) {
        QStringList nomes;
        QVariantList abreviaturas;
        for (const QVariantList &u : unidades) {
            nomes << u.value(0).toString();
            abreviaturas << u.value(1);
        }
        dbcbTipoUnidade->setItems(nomes, abreviaturas);
    }
    const QStringList formatos = coluna(QStringLiteral("SELECT Formato FROM formatos"));
    if (!formatos.isEmpty())
        dbcFormato->setItems(formatos);
    const QStringList cores = coluna(QStringLiteral("SELECT Cor FROM cores ORDER BY Cor"));
    if (!cores.isEmpty())
        dbcCores->setItems(cores);
}

bool TTelaAlteraItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Enter or Return in a data-aware edit moves focus to the next control; returning false
        // still hands the key to the edit, and other events go to QDialog.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<DbEdit *>(watched)) {
            focusNextChild();
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTelaAlteraItem::dsItemDataChange()
{
    DataSet *ds = dsItem->dataSet();
    // Example: editing an item enables Confirmar and Cancelar and disables Excluir; browsing a
    // non-empty set enables only Excluir; an empty or closed set disables all three.
    const bool editando = ds && ds->isEditing();
    const bool temItem = ds && ds->active() && !ds->isEmpty();
    bbConfirmar->setEnabled(editando);
    bbCancelar->setEnabled(editando);
    bbExcluir->setEnabled(!editando && temItem);
}

void TTelaAlteraItem::bbConfirmarClick()
{
    // Only an open edit is posted, through ItensPedido::PostarItem; focus moves to Fechar either
    // way.
    if (DataSet *ds = dsItem->dataSet(); ds && ds->isEditing())
        ItensPedido::PostarItem(*ds);
    bbFechar->setFocus();
}

void TTelaAlteraItem::bbCancelarClick()
{
    // Without an open edit there is nothing to cancel.
    if (DataSet *ds = dsItem->dataSet(); ds && ds->isEditing())
        ds->cancel();
}

void TTelaAlteraItem::bbExcluirClick()
{
    // Whether and how the current item is deleted is left to ItensPedido::ExcluirItemEditor.
    if (DataSet *ds = dsItem->dataSet())
        ItensPedido::ExcluirItemEditor(*ds);
}

void TTelaAlteraItem::bbFecharClick()
{
    // Cancels first, then calls the base reject, so the override's cancel does not run a second
    // time.
    bbCancelarClick();
    QDialog::reject();
}

void TTelaAlteraItem::reject()
{
    // Esc and the window's close button end here: a pending edit is cancelled inside
    // FieldDataLink::guarded before the dialog closes.
    FieldDataLink::guarded([this] { bbCancelarClick(); });
    QDialog::reject();
}

QString TTelaAlteraItem::JuntarAcabamentos(QString atual, const QStringList &escolhidos)
{
    // Text shorter than three characters is replaced by the next choice; longer text gets ", " and
    // the choice: "" with Verniz and Corte gives "Verniz", then "Verniz, Corte".
    for (const QString &a : escolhidos) {
        if (atual.size() < 3)
            atual = a;
        else
            atual += QStringLiteral(", ") + a;
    }
    return atual;
}

void TTelaAlteraItem::rdceAcabamentoButtonClick()
{
    DataSet *ds = dsItem->dataSet();
    // Without an item there is nothing to finish, so no picker opens.
    if (!ds || ds->isEmpty())
        return;
    QDialog escolha(this);
    escolha.setObjectName(QStringLiteral("PickDialog"));
    escolha.setWindowTitle(QStringLiteral("Tipo de acabamento (multi-seleção)"));
    escolha.resize(300, 335);
    auto *l = new QVBoxLayout(&escolha);
    auto *itens = new QListWidget(&escolha);
    itens->setObjectName(QStringLiteral("lista"));
    QFont f = itens->font();
    f.setPointSize(9);
    itens->setFont(f);
    itens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    itens->setToolTip(QStringLiteral("Para múltipla seleção pressione a tecla CTRL e clique nos itens"));
    // The entries come from the acabamentos table; with the auxiliary file closed the list is
    // empty.
    itens->addItems(coluna(QStringLiteral("SELECT Acabamento FROM acabamentos ORDER BY Acabamento")));
    l->addWidget(itens);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &escolha);
    connect(botoes, &QDialogButtonBox::accepted, &escolha, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &escolha, &QDialog::reject);
    connect(itens, &QListWidget::itemDoubleClicked, &escolha, &QDialog::accept);
    l->addWidget(botoes);
    // Cancel, or OK with nothing selected, leaves the item untouched.
    if (escolha.exec() != QDialog::Accepted || itens->selectedItems().isEmpty())
        return;
    QStringList escolhidos;
    // The selected names are collected in list order, not in the order they were clicked.
    for (int i = 0; i < itens->count(); ++i)
        if (itens->item(i)->isSelected())
            escolhidos << itens->item(i)->text();
    // The field is changed inside an edit and left unposted: Confirmar or Cancelar decides its
    // fate.
    if (!ds->isEditing())
        ds->edit();
    Field *campo = ds->fieldByName(QStringLiteral("TIPOACABAMENTO"));
    campo->setValue(JuntarAcabamentos(campo->asString(), escolhidos));
}

void TTelaAlteraItem::dcomboArquivoButtonClick()
{
    DataSet *ds = dsItem->dataSet();
    if (!ds || ds->isEmpty())
        return;
    // The file dialog opens in the folder remembered from the last attachment.
    const QString pasta = LerIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("PastaArquivo"));
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Anexo"), pasta);
    // A cancelled dialog returns an empty name and changes nothing.
    if (arquivo.isEmpty())
        return;
    if (!ds->isEditing())
        ds->edit();
    // The full chosen path is stored and, unlike the finishing choice, posted at once through
    // ItensPedido::PostarItem.
    ds->fieldByName(QStringLiteral("ARQUIVO"))->setValue(arquivo);
    ItensPedido::PostarItem(*ds);
    // The folder, not the file, is remembered for the next attachment.
    GravarIni(QStringLiteral("zuv"), QStringLiteral("Config"), QStringLiteral("PastaArquivo"), QFileInfo(arquivo).absolutePath());
}

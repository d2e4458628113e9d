/*
 * Runs the product picker against the order or counter-sale target that ListaProdutos::AlvoPara
 * picks for TipoPedidoAtual. FormCreate opens and filters the stock and restores the wholesale
 * box. A typed or clicked code locates its stock row and fills the price, format and finish.
 * IncluirItem1Click hands the entry to ListaProdutos and counts each success for Executar. Closing
 * goes reject, FormCloseQuery under m_fechamento, then done and FormClose, which stores the
 * wholesale box and gives the lists back through devolverListas; the destructor repeats that last
 * step, and a flag keeps it to one run.
 */
#include "orders/produtos/telalistaprodutos.h"
#include "platform/dbwidgets/dbedit.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "core/ui/calculadora.h"
#include "core/util/sharedparams.h"
#include "core/ui/telalocalizar.h"
#include "orders/produtos/calculadoram2.h"
#include "orders/produtos/telacalculadoram2.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/pickdialog.h"
#include "ground/prompt.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

namespace {

const QString kSecao = QStringLiteral("ListaProdutos");
const QString kAtacado = QStringLiteral("ValorAtacado");

// Reads a column of the current stock row, whichever row locate or the grid last made current.
Field *produto(const char *nome)
{
    return dmZUV->tbEstoque->fieldByName(QLatin1String(nome));
}

} // namespace

TTelaListaProdutos::TTelaListaProdutos(QWidget *parent) : QDialog(parent)
{
    // m_alvo comes first because both data sources bind its order and items; montarTela runs
    // before FormCreate, which uses the widgets it creates.
    m_alvo = ListaProdutos::AlvoPara(*dmZUV, TipoPedidoAtual);
    dsPedido = new DataSource(QStringLiteral("dsPedido"), m_alvo.pedido, this);
    dsItem = new DataSource(QStringLiteral("dsItem"), m_alvo.itens, this);
    montarTela();
    montarMenu();
    FormCreate();
}

// Nothing is written here: a picker destroyed without being closed only gives the
// shared lists back, its pending product edit dropped.
TTelaListaProdutos::~TTelaListaProdutos()
{
    // An exception must not escape a destructor, so one thrown while giving the lists back is only
    // logged.
    try {
        devolverListas();
    } catch (const std::exception &e) {
        qWarning("TTelaListaProdutos: %s", e.what());
    }
}

int TTelaListaProdutos::Executar(QWidget *parent)
{
    TTelaListaProdutos tela(parent);
    // The count is read after exec returns and before the dialog is destroyed.
    tela.exec();
    return tela.m_incluidos;
}

void TTelaListaProdutos::FormCreate()
{
    // Raw materials stay open for as long as the picker does; devolverListas closes them.
    if (!dmZUV->tbMateriaPrima->active())
        dmZUV->tbMateriaPrima->open();
    // Read anew: products registered at other workstations are listed too.
    if (!dmZUV->tbEstoque->active())
        dmZUV->tbEstoque->open();
    else if (!dmZUV->tbEstoque->isEditing())
        dmZUV->tbEstoque->refresh();
    dmZUV->tbEstoque->setFiltered(true);
    // Only a stored 1 ticks the box; any other or missing value leaves it unticked.
    if (LerIni(QStringLiteral("zuv"), kSecao, kAtacado) == QLatin1String("1"))
        aocbAtacado->setChecked(true);
    pintarAtacado();
    // textChanged also fires on the grid handlers' setText, so those handlers run
    // campoCodigoChange too.
    connect(campoCodigo, &QLineEdit::textChanged, this, &TTelaListaProdutos::campoCodigoChange);
    connect(aocbAtacado, &QCheckBox::clicked, this, &TTelaListaProdutos::aocbAtacadoClick);
}

// Runs as the picker closes, after FormCloseQuery wrote or dropped the product's
// edit. A settings file that cannot be written is told and the picker goes all
// the same.
void TTelaListaProdutos::FormClose()
{
    // The flag makes every later call return at once.
    if (m_fechado)
        return;
    m_fechado = true;
    FieldDataLink::guarded([this] { devolverListas(); });
    const QString atacado = aocbAtacado->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Written only when it changed: an unchanged box has nothing to tell on every close.
    if (LerIni(QStringLiteral("zuv"), kSecao, kAtacado) != atacado)
        FieldDataLink::guarded([&] { GravarIni(QStringLiteral("zuv"), kSecao, kAtacado, atacado); });
}

// The product list unfiltered and the raw materials closed, as before the picker;
// an edit of the product still pending here is dropped, never written on the way out.
void TTelaListaProdutos::devolverListas()
{
    // Reached from FormClose and again from the destructor; the flag turns the second call into a
    // no-op.
    if (m_listasDevolvidas)
        return;
    m_listasDevolvidas = true;
    DataSet *produtos = dmZUV->tbEstoque;
    if (produtos->isEditing())
        produtos->cancel();
    produtos->setFiltered(false);
    if (dmZUV->tbMateriaPrima->active())
        dmZUV->tbMateriaPrima->close();
}

void TTelaListaProdutos::showEvent(QShowEvent *event)
{
    TraduzirFormularios({this}, ArquivoIdioma.get());
    // The height becomes 90% of the parent's top-level window, rounded, and the width is kept; a
    // 755-pixel window gives lround(679.5) = 680.
    if (QWidget *principal = parentWidget() ? parentWidget()->window() : nullptr)
        resize(width(), int(std::lround(principal->height() * 0.9)));
    QDialog::showEvent(event);
}

bool TTelaListaProdutos::FormCloseQuery()
{
    // The product's own boxes ("Frente", "Verso", a format or finish picked) put it
    // in edit. A write refused (a read-only user, the row held at another
    // workstation, a rule) has been told: the edit goes, in sight, and the picker
    // stays open; closing again leaves.
    DataSet *produtos = dmZUV->tbEstoque;
    if (produtos->isEditing() && !FieldDataLink::guarded([produtos] { produtos->checkBrowseMode(); })) {
        // A failed checkBrowseMode may already have left edit state, hence the second check.
        if (produtos->isEditing())
            produtos->cancel();
        return false;
    }
    // With no pending edit, or once it is written, ListaProdutos::PodeFechar decides for the
    // target.
    return ListaProdutos::PodeFechar(m_alvo);
}

// Esc, "Fechar" and the close box all come here (through QDialog's close).
void TTelaListaProdutos::reject()
{
    // When permite answers false the picker stays open; the base reject ends in done(Rejected),
    // which reaches the override below.
    if (m_fechamento.permite([this] { return FormCloseQuery(); }))
        QDialog::reject();
}

void TTelaListaProdutos::done(int r)
{
    // Runs before the base ends exec, so the lists and the setting are handled on every close that
    // passes through done.
    FormClose();
    QDialog::done(r);
}

void TTelaListaProdutos::pintarAtacado()
{
    const bool marcado = aocbAtacado->isChecked();
    aocbAtacado->setStyleSheet(marcado ? QStringLiteral("color: blue") : QStringLiteral("color: black"));
    campoValor->setStyleSheet(marcado ? QStringLiteral("color: blue") : QStringLiteral("color: navy"));
}

void TTelaListaProdutos::AtualizarValor()
{
    if (dmZUV->tbEstoque->isEmpty())
        return;
    campoValor->setText(ListaProdutos::PrecoDoProduto(*dmZUV->tbEstoque, aocbAtacado->isChecked()).toString(2));
}

void TTelaListaProdutos::campoCodigoChange()
{
    // Zeroed first, so an empty, unknown or blocked code never shows the previous product's price.
    campoValor->setText(Money().toString(2));
    const QString codigo = campoCodigo->text();
    DataSet *produtos = dmZUV->tbEstoque;
    // No lookup while the product is in edit; otherwise locate makes the found row current for
    // produto() below.
    if (codigo.isEmpty() || produtos->isEditing() || !produtos->locate(QStringLiteral("CODIGO"), codigo))
        return;
    campoValor->setText(Money::fromDouble(produto("VALORVENDA")->asFloat()).toString(2));
    ceFormato->setText(produto("FORMATO")->asString());
    ceAcabamento->setText(produto("ACABAMENTO")->asString());
}

void TTelaListaProdutos::rdbgProdutosCellClick()
{
    if (dmZUV->tbEstoque->isEmpty())
        return;
    // setText runs campoCodigoChange, which locates this same row and fills format and finish;
    // AtualizarValor then sets the price, using the wholesale price if the box is ticked.
    campoCodigo->setText(produto("CODIGO")->asString());
    AtualizarValor();
}

void TTelaListaProdutos::rdbgProdutosKeyPress()
{
    if (dmZUV->tbEstoque->isEmpty())
        return;
    // Enter in the grid does what a click does, except that the price comes straight from
    // VALORVENDA.
    campoCodigo->setText(produto("CODIGO")->asString());
    campoValor->setText(Money::fromDouble(produto("VALORVENDA")->asFloat()).toString(2));
}

void TTelaListaProdutos::aocbAtacadoClick()
{
    pintarAtacado();
    AtualizarValor();
}

void TTelaListaProdutos::campoCodigoKeyPress()
{
    // close goes through reject and FormCloseQuery, so answering yes may still leave the picker
    // open.
    if (campoCodigo->text().isEmpty()) {
        if (Prompt::question(QStringLiteral("Deseja terminar?")))
            close();
        return;
    }
    focusNextChild();
}

QString TTelaListaProdutos::escolherVarios(const QString &titulo, DataSet *lista, const QString &coluna,
                                           const QString &atual)
{
    TPickDialog picker(this);
    picker.setCaption(titulo);
    picker.setCancelCaption(QStringLiteral("Cancelar"));
    picker.setListFontSize(10);
    picker.setFixedHeight(380);
    picker.setMultiSelect(true);
    picker.setHint(QStringLiteral("Para múltipla seleção pressione a tecla CTRL e clique nos itens"));
    if (lista && !lista->active())
        lista->open();
    if (lista)
        for (lista->first(); !lista->eof(); lista->next())
            picker.addItem(lista->fieldByName(coluna)->asString());
    // Cancelled: the current text is kept and the product row is left as it was.
    if (!picker.Execute())
        return atual;
    // A pick puts the current product in edit, and FormCloseQuery writes that edit on close.
    if (!dmZUV->tbEstoque->isEmpty() && !dmZUV->tbEstoque->isEditing())
        dmZUV->tbEstoque->edit();
    QString texto = atual;
    for (const QString &escolhido : picker.selectedTexts())
        texto = texto.size() < 3 ? escolhido : texto + QStringLiteral(", ") + escolhido;
    return texto;
}

void TTelaListaProdutos::ceFormatoButtonClick()
{
    // With no dmAux the picker opens with no items.
    ceFormato->setText(escolherVarios(QStringLiteral("Formato (MULTI-SELEÇÃO)"), dmAux ? dmAux->tbFormato : nullptr,
                                      QStringLiteral("Formato"), ceFormato->text()));
}

void TTelaListaProdutos::ceAcabamentoButtonClick()
{
    ceAcabamento->setText(escolherVarios(QStringLiteral("Tipo de acabamento (MULTI-SELEÇÃO)"),
                                         dmAux ? dmAux->tbAcabamento : nullptr, QStringLiteral("Acabamento"),
                                         ceAcabamento->text()));
}

void TTelaListaProdutos::Localizarproduto1Click()
{
    DataSetPesquisa = dmZUV->tbEstoque;
    dmZUV->tbEstoque->first();
    ParametroTexto = QStringLiteral("DESCRICAOPRODUTO");
    TTelaLocalizar localizar(this);
    localizar.setWindowTitle(QStringLiteral("Localizar produto por descrição"));
    localizar.exec();
}

void TTelaListaProdutos::SelecionarCdigo1Click()
{
    campoCodigo->clear();
    campoCodigo->setFocus();
}

void TTelaListaProdutos::SelecionarListagem1Click()
{
    rdbgProdutos->setFocus();
}

// "Item Anterior" steps forward and "Próximo Item" back, as the shop's users know them.
void TTelaListaProdutos::ItemAnterior1Click()
{
    dmZUV->tbEstoque->next();
}

void TTelaListaProdutos::ProximoItem1Click()
{
    dmZUV->tbEstoque->prior();
}

void TTelaListaProdutos::Calculadora1Click()
{
    TCalculadora calculadora(this);
    calculadora.Execute();
}

void TTelaListaProdutos::CalculadoraM21Click()
{
    DataSet *produtos = dmZUV->tbEstoque;
    if (produtos->isEmpty())
        return;
    campoCodigo->setText(produto("CODIGO")->asString());
    campoValor->setText(Money::fromDouble(produto("VALORVENDA")->asFloat()).toString(2));
    // Zeroed before the question, so a declined question or a cancelled calculator leaves both
    // sides at 0.
    CalculadoraM2::AlturaCm = 0;
    CalculadoraM2::LarguraCm = 0;
    if (!CalculadoraM2::UnidadeMetroQuadrado(produto("UNIDADEVENDA")->asString())
        && !Prompt::question(QStringLiteral("A unidade utilizada não é Metro Quadrado (M2).\rDeseja continuar?")))
        return;
    {
        // Kept in its own block so the calculator is destroyed before CalculadoraM2's values are
        // read.
        TTelaCalculadoraM2 calculadora(Money::fromDouble(produto("VALORVENDA")->asFloat()), this);
        if (calculadora.exec() != QDialog::Accepted)
            return;
    }
    // A positive area becomes the quantity and moves focus to Incluir Item; an area of zero leaves
    // the quantity as it was.
    if (CalculadoraM2::AreaM2 > 0) {
        campoQuantidade->setValor(Money::fromDouble(CalculadoraM2::AreaM2));
        bbIncluir->setFocus();
    }
    // TextoMedidas rebuilds the finish text from its current text and both sides, even when the
    // area is zero.
    ceAcabamento->setText(ListaProdutos::TextoMedidas(ceAcabamento->text(), CalculadoraM2::AlturaCm,
                                                      CalculadoraM2::LarguraCm));
}

void TTelaListaProdutos::IncluirItem1Click()
{
    const std::optional<Money> quantidade = campoQuantidade->lerValor();
    // A quantity or price that cannot be read ends the handler here, with nothing added.
    if (!quantidade)
        return;
    const std::optional<Money> valorUnitario = campoValor->lerValor();
    if (!valorUnitario)
        return;
    ListaProdutos::Inclusao inclusao;
    inclusao.codigo = campoCodigo->text();
    inclusao.quantidade = quantidade->toDouble();
    inclusao.valorUnitario = *valorUnitario;
    inclusao.formato = ceFormato->text();
    inclusao.acabamento = ceAcabamento->text();
    inclusao.vias = JvseVias->value();
    // An empty answer means nothing was added: the count, the labels and the fields stay as they
    // are.
    const std::optional<Money> valor = ListaProdutos::IncluirItemSelecionado(*dmZUV, m_alvo, inclusao);
    if (!valor)
        return;
    ++m_incluidos;
    lbValorItem->setText(valor->format(QStringLiteral("R$ ###,##0.00")));
    rotuloSucesso->setVisible(true);
    lbValorItem->setVisible(true);
    // True keeps the entry for another addition; otherwise code, format and finish are cleared and
    // the quantity goes back to 1, while copies stay as set.
    if (ListaProdutos::ReincluirItem(*dmZUV))
        return;
    campoCodigo->clear();
    ceAcabamento->clear();
    ceFormato->clear();
    campoQuantidade->setText(QStringLiteral("1"));
    campoCodigo->setFocus();
}

bool TTelaListaProdutos::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter on the code box or the grid are handled and consumed; every other event
    // goes to the base filter.
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == campoCodigo) {
                campoCodigoKeyPress();
                return true;
            }
            if (watched == rdbgProdutos) {
                rdbgProdutosKeyPress();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

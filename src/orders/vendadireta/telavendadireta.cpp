/*
 * A dialog for direct sales that edits dmZUV's standalone order (tbPedidoAvulso) and its items
 * (tbItemAvulso) through dsPedido and dsItem. Every button runs through executar, which wraps the
 * handler in FieldDataLink::guarded. The sale logic lives in VendaDireta, ItensPedido and
 * ComandosReceber, while this class reads the fields, moves focus and turns controls on and off.
 * Signals from both data sources call dsPedidoDataChange and dsItemDataChange, and the first one
 * ends by calling the second, because the item buttons depend on bbIncluirItem. The global
 * TipoPedidoAtual is set to 2 around calls into other windows and put back to 0 afterwards.
 */
#include "orders/vendadireta/telavendadireta.h"
#include "core/data/dmzuv.h"
#include "core/ui/cores.h"
#include "core/util/datasetroutines.h"
#include "ground/sql.h"
#include "core/security/session.h"
#include "ground/translation.h"
#include "core/util/sharedparams.h"
#include "orders/pedido/fechamentopedido.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/telaalteraitem.h"
#include "orders/produtos/telalistaprodutos.h"
#include "orders/receber/comandosreceber.h"
#include "orders/vendadireta/vendadireta.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/pickdialog.h"
#include "ground/prompt.h"
#include "ground/shellroutines.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

// Hooks set from outside. When one is empty, its button is left unconnected and disabled, and
// Ajuda1Click skips the manual.
std::function<void(QWidget *)> TTelaVendaDireta::AbrirLocalizarPedido;
std::function<void(QWidget *)> TTelaVendaDireta::SelecionarCliente;
std::function<void(QWidget *)> TTelaVendaDireta::AbrirManual;


// m_modo is copied from the global ModoTela here, so a caller such as AbrirVenda must set ModoTela
// before the dialog is built. m_precoMostrado is taken after montarTela, so the field's starting
// text counts as a price shown and not one typed.
TTelaVendaDireta::TTelaVendaDireta(QWidget *parent) : QDialog(parent), FormPlacement1(this, QStringLiteral("TelaVendaDireta"))
{
    setObjectName(QStringLiteral("TelaVendaDireta"));
    m_modo = ModoTela;
    dsPedido = new DataSource(QStringLiteral("dsPedido"), dmZUV->tbPedidoAvulso, this);
    dsItem = new DataSource(QStringLiteral("dsItem"), dmZUV->tbItemAvulso, this);
    montarTela();
    m_precoMostrado = ceValor->text();
    FormPlacement1.restore();
    for (DataSet *ds : {dmZUV->tbPedidoAvulso, dmZUV->tbItemAvulso})
        if (!ds->active())
            FieldDataLink::guarded([ds] { ds->open(); });
    // autoEdit on dsPedido stands in for "there is a sale", and at start it is true only when the
    // order table has a row.
    setHaVenda(TemLinha(dmZUV->tbPedidoAvulso));
    TipoPedidoAtual = 0;
    LigarImpressao();

    connect(btnInserir, &QPushButton::clicked, this, [this] { executar([this] { AbrirPedidoClick(); }); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { executar([this] { Confirmarpedido1Click(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { executar([] { dmZUV->tbPedidoAvulso->cancel(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { executar([this] { btnExcluirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbIncluirItem, &QPushButton::clicked, this, [this] { executar([this] { IncluirItemClick(); }); });
    connect(bbExcluiItem, &QPushButton::clicked, this, [this] { executar([this] { bbExcluiItemClick(); }); });
    connect(bbAlteraItem, &QPushButton::clicked, this, [this] { executar([this] { bbAlteraItemClick(); }); });
    // A double click on an item row does the same as the "alter item" button.
    connect(rdbgItensPedido, &QAbstractItemView::doubleClicked, this, [this] { executar([this] { bbAlteraItemClick(); }); });
    // A changed quantity moves its stock with it; a refused save keeps what was typed.
    connect(bbConfirmaItem, &QPushButton::clicked, this,
            [this] { executar([] { ItensPedido::PostarItem(*dmZUV->tbItemAvulso); }); });
    connect(bbCancelaItem, &QPushButton::clicked, this, [this] { executar([] { dmZUV->tbItemAvulso->cancel(); }); });
    connect(bbCalcularItens, &QPushButton::clicked, this, [this] { executar([this] { TotalizarPedidoClick(); }); });
    connect(botaoTotalPedido, &QPushButton::clicked, this, [this] { executar([this] { TotalizarPedidoClick(); }); });
    connect(bbReceber, &QPushButton::clicked, this, [this] { executar([this] { ReceberPedidoClick(); }); });
    connect(botaoEstornar, &QPushButton::clicked, this, [this] { executar([this] { botaoEstornarClick(); }); });
    connect(botaoAtendente, &QPushButton::clicked, this, [this] { executar([this] { rdcbxAtendenteButtonClick(); }); });
    connect(campoCodigo, &QLineEdit::textChanged, this, [this] { executar([this] { campoCodigoChange(); }); });
    // Changing the customer is refused on a received sale. During the selection TipoPedidoAtual is
    // 2, and it is reset to 0 afterwards.
    if (SelecionarCliente)
        connect(bbCliente, &QPushButton::clicked, this, [this] {
            executar([this] {
                if (dmZUV->tbPedidoAvulso->fieldByName(QStringLiteral("RECEBIDO"))->asString() == QLatin1String("True")) {
                    Prompt::warning(QStringLiteral("Não é possível alterar um pedido já recebido!"));
                    return;
                }
                TipoPedidoAtual = 2;
                SelecionarCliente(this);
                TipoPedidoAtual = 0;
            });
        });
    bbCliente->setEnabled(bool(SelecionarCliente));
    if (AbrirLocalizarPedido)
        connect(imgFind, &QPushButton::clicked, this, [this] { executar([this] { AbrirLocalizarPedido(this); }); });
    imgFind->setEnabled(bool(AbrirLocalizarPedido));
    connect(navPrimeiro, &QToolButton::clicked, this, [this] { executar([] { dmZUV->tbPedidoAvulso->first(); }); });
    connect(navAnterior, &QToolButton::clicked, this, [this] { executar([] { dmZUV->tbPedidoAvulso->prior(); }); });
    connect(navProximo, &QToolButton::clicked, this, [this] { executar([] { dmZUV->tbPedidoAvulso->next(); }); });
    connect(navUltimo, &QToolButton::clicked, this, [this] { executar([] { dmZUV->tbPedidoAvulso->last(); }); });

    // recordChanged is connected only for the order, because a field edit there can change the
    // total or the received state that locks the controls.
    for (auto sinal : {&DataSource::stateChanged, &DataSource::dataSetChanged, &DataSource::scrolled})
        connect(dsPedido, sinal, this, [this] { dsPedidoDataChange(); });
    connect(dsPedido, &DataSource::recordChanged, this, [this] { dsPedidoDataChange(); });
    for (auto sinal : {&DataSource::stateChanged, &DataSource::dataSetChanged, &DataSource::scrolled})
        connect(dsItem, sinal, this, [this] { dsItemDataChange(); });
    // The filter catches Enter in the code and quantity fields; see eventFilter.
    campoCodigo->installEventFilter(this);
    rseQuantidade->installEventFilter(this);
    // Runs once by hand so the buttons match the tables' state before any signal arrives.
    dsPedidoDataChange();
    dsItemDataChange();
    if (OrigemChamada == 20)
        btnFechar->setFocus();
}

// Resets the global in case the dialog was destroyed while it was still set to 2.
TTelaVendaDireta::~TTelaVendaDireta()
{
    TipoPedidoAtual = 0;
}

void TTelaVendaDireta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The translation is applied again on every show, after Qt's own handling.
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

void TTelaVendaDireta::executar(const std::function<void()> &f)
{
    FieldDataLink::guarded(f);
}

bool TTelaVendaDireta::haVenda() const
{
    return FieldDataLink::autoEdit(dsPedido);
}

void TTelaVendaDireta::setHaVenda(bool on)
{
    FieldDataLink::setAutoEdit(dsPedido, on);
}

// Builds a modal dialog on the stack, lets preparar adjust it before it is shown, and returns
// exec()'s result once the dialog closes.
int TTelaVendaDireta::Executar(QWidget *parent, const std::function<void(TTelaVendaDireta &)> &preparar)
{
    TTelaVendaDireta janela(parent);
    if (preparar)
        preparar(janela);
    return janela.exec();
}

// Sets ModoTela to 22 only for building this dialog; the scope guard restores the previous value
// on every way out. When the order is not found it refreshes the table and tries again once,
// warning only if the second attempt also fails.
void TTelaVendaDireta::AbrirVenda(QWidget *parent, int idPedido)
{
    const int anterior = ModoTela;
    ModoTela = 22;
    const auto volta = qScopeGuard([anterior] { ModoTela = anterior; });
    Executar(parent, [idPedido](TTelaVendaDireta &t) {
        DataSet *v = dmZUV->tbPedidoAvulso;
        if (!v->locate(QStringLiteral("IDPEDIDO"), idPedido)) {
            v->refresh();
            if (!v->locate(QStringLiteral("IDPEDIDO"), idPedido))
                Prompt::warning(QStringLiteral("Pedido não encontrado!"));
        }
        t.setHaVenda(TemLinha(v));
        t.dsPedidoDataChange();
    });
}

void TTelaVendaDireta::AbrirLocalizada(QWidget *parent)
{
    Executar(parent, [](TTelaVendaDireta &t) { t.imgFind->setVisible(false); });
}

// autoEdit is turned on first so that the new order's fields become editable.
void TTelaVendaDireta::AbrirPedidoClick()
{
    setHaVenda(true);
    if (VendaDireta::AbrirVenda(*dmZUV)) {
        campoCodigo->setFocus();
    }
    dsPedidoDataChange();
}

// Runs on every keystroke. It clears the price and description and fills them again only on an
// exact CODIGO match, so a partial code leaves both empty. Example: typing "12" shows nothing
// until "123" matches a product.
void TTelaVendaDireta::campoCodigoChange()
{
    mostrarPreco(Money());
    lbProduto->clear();
    DataSet *e = dmZUV->tbEstoque;
    if (!e->active())
        e->open();
    if (!campoCodigo->text().isEmpty() && e->locate(QStringLiteral("CODIGO"), campoCodigo->text())) {
        mostrarPreco(Dinheiro(e, "VALORVENDA"));
        lbProduto->setText(e->fieldByName(QStringLiteral("DESCRICAOPRODUTO"))->asString());
    }
    lbsucesso->setVisible(false);
}

// Stores the text exactly as shown so IncluirItemClick can tell a listed price from one typed by
// the attendant. Example: it shows "12.50"; if the attendant changes it to "11.00", the texts
// differ and 11.00 is sent.
void TTelaVendaDireta::mostrarPreco(Money preco)
{
    ceValor->setText(preco.toString(2));
    m_precoMostrado = ceValor->text();
}

// A barcode that is found adds the item right away. A typed code whose description is still empty
// is looked up once more, which refreshes the price and label. Focus then goes to the price when
// the code is empty and to the quantity otherwise.
void TTelaVendaDireta::campoCodigoEnter()
{
    const QString t = campoCodigo->text().trimmed();
    const ItensPedido::CodigoDigitado c = ItensPedido::ClassificarCodigo(t);
    if (c.barras) {
        DataSet *e = dmZUV->tbEstoque;
        if (ItensPedido::LocalizarProduto(e, c)) {
            mostrarPreco(Dinheiro(e, "VALORVENDA"));
            IncluirItemClick();
            return;
        }
    } else if (!t.isEmpty() && lbProduto->text().isEmpty() && ItensPedido::LocalizarProduto(dmZUV->tbEstoque, c)) {
        // Registered at another workstation since the list was read.
        campoCodigoChange();
    }
    if (t.isEmpty())
        dbeValorVenda->setFocus();
    else
        rseQuantidade->setFocus();
}

// With an empty code, a pending edit to the sale is saved first and the product list opens.
// Otherwise the quantity and price are read and the item is added.
void TTelaVendaDireta::IncluirItemClick()
{
    // The label tells only what this "Incluir" adds: one left from an earlier
    // inclusion goes first, whatever stops this one.
    lbsucesso->setVisible(false);
    if (!VendaDireta::PodeIncluir(*dmZUV, haVenda()))
        return;
    const QString t = campoCodigo->text().trimmed();
    if (t.isEmpty()) {
        DataSet *v = dmZUV->tbPedidoAvulso;
        if (v->isEditing())
            v->post();
        TipoPedidoAtual = 2;
        const int incluidos = TTelaListaProdutos::Executar(this);
        TipoPedidoAtual = 0;
        rseQuantidade->setText(QStringLiteral("1"));
        // Closed without a choice, or its inclusion refused: nothing was added
        // and nothing is written to the sale (a held sale would cost another
        // wait and message).
        if (incluidos == 0)
            return;
        lbsucesso->setVisible(true);
        VendaDireta::TotalizarVenda(*dmZUV);
        return;
    }
    // lerValor returns nothing on input it cannot read, and nothing is added in that case.
    const std::optional<Money> quantidade = rseQuantidade->lerValor();
    if (!quantidade)
        return;
    const std::optional<Money> valor = ceValor->lerValor();
    if (!valor)
        return;
    // The price the window showed came from its list and may be old: the item
    // takes the product's price as it is when written, unless the attendant
    // typed a price of their own.
    const bool digitado = ceValor->text() != m_precoMostrado;
    if (!VendaDireta::IncluirItem(*dmZUV, haVenda(), t, quantidade->toDouble(),
                                  digitado ? valor : std::optional<Money>()))
        return;
    campoCodigo->clear();
    campoCodigo->setFocus();
    lbsucesso->setVisible(true);
    rseQuantidade->setText(QStringLiteral("1"));
}

void TTelaVendaDireta::bbExcluiItemClick()
{
    VendaDireta::ExcluirItem(*dmZUV);
}

// Needs an item row. It refuses a received order, and after the item edit it totals the sale
// again.
void TTelaVendaDireta::bbAlteraItemClick()
{
    if (!TemLinha(dmZUV->tbItemAvulso))
        return;
    if (dmZUV->tbPedidoAvulso->fieldByName(QStringLiteral("RECEBIDO"))->asString() == QLatin1String("True")) {
        Prompt::warning(QStringLiteral("Não é possível alterar itens em um pedido já recebido!"));
        return;
    }
    TipoPedidoAtual = 2;
    TTelaAlteraItem::acAlterarItemExecute();
    TipoPedidoAtual = 0;
    VendaDireta::TotalizarVenda(*dmZUV);
}

void TTelaVendaDireta::TotalizarPedidoClick()
{
    VendaDireta::TotalizarVenda(*dmZUV);
}

void TTelaVendaDireta::Confirmarpedido1Click()
{
    VendaDireta::ConfirmarVenda(*dmZUV);
    if (btnInserir->isEnabled())
        btnInserir->setFocus();
}

// Receiving needs a row, no edit that could not be saved, and a nonzero stored total.
void TTelaVendaDireta::ReceberPedidoClick()
{
    DataSet *v = dmZUV->tbPedidoAvulso;
    if (!TemLinha(v))
        return;
    // What is pending is written by its own "Confirmar" (the item's, the sale's)
    // first: the money taken is the total as stored.
    if (dmZUV->tbItemAvulso->isEditing() && !ItensPedido::PostarItem(*dmZUV->tbItemAvulso))
        return;
    if (v->isEditing()) {
        VendaDireta::ConfirmarVenda(*dmZUV);
        if (v->isEditing())
            return;
    }
    // A zero total is recalculated once; only if it is still zero does the warning appear.
    if (Dinheiro(v, "VALORTOTAL").isZero())
        VendaDireta::TotalizarVenda(*dmZUV);
    if (Dinheiro(v, "VALORTOTAL").isZero()) {
        Prompt::warning(QStringLiteral("O valor do pedido está ZERADO!\rCorrija o valor para o recebimento."));
        return;
    }
    ComandosReceber::ReceberPedidoAvulso(this);
}

void TTelaVendaDireta::botaoEstornarClick()
{
    if (TemLinha(dmZUV->tbPedidoAvulso))
        ComandosReceber::EstornarPedidoAvulso(this);
}

// After the delete, "there is a sale" follows whether any order row is left.
void TTelaVendaDireta::btnExcluirClick()
{
    VendaDireta::ExcluirVenda(*dmZUV);
    setHaVenda(TemLinha(dmZUV->tbPedidoAvulso));
    dsPedidoDataChange();
}

// Outside a login anyone may pick; while logged in only an administrator may. It needs an order
// row or an order being edited. The name goes into ATENDENTE, and the log keeps at most its first
// 20 characters.
void TTelaVendaDireta::rdcbxAtendenteButtonClick()
{
    const Sessao &s = SessaoAtual();
    if (s.logado() && !s.IsAdmin) {
        Prompt::warning(QStringLiteral("Somente um usuário ADMINISTRADOR pode acessar esta opção!"));
        return;
    }
    DataSet *v = dmZUV->tbPedidoAvulso;
    if (!TemLinha(v) && !v->isEditing())
        return;
    QStringList nomes;
    for (const QVariantList &l : Sql::rows(dmZUV->zcFirebird(), QStringLiteral("select LOGINNAME from USERS")))
        nomes << l.value(0).toString();
    if (nomes.isEmpty()) {
        Prompt::warning(QStringLiteral("Não existem funcionários cadastrados!"));
        return;
    }
    TPickDialog pick(this);
    pick.setCaption(QStringLiteral("Atendente/Vendedor"));
    pick.setCancelCaption(QStringLiteral("Cancelar"));
    pick.resize(320, 320);
    pick.setListFontSize(9);
    pick.setItems(nomes);
    if (!pick.Execute())
        return;
    if (!v->isEditing())
        v->edit();
    v->fieldByName(QStringLiteral("ATENDENTE"))->setValue(pick.selectedText());
    dmZUV->LancarLog(s.UserName, QStringLiteral("vendedor"), pick.selectedText().left(20), QStringLiteral("ped.avulso"),
                     v->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger());
}

// Mode 22 never allows a new sale. A locked sale, as judged by VendaTravada from RECEBIDO, total
// and paid, disables the editing controls and greys the entry fields.
void TTelaVendaDireta::dsPedidoDataChange()
{
    DataSet *v = dmZUV->tbPedidoAvulso;
    const bool editando = v->isEditing();
    btnConfirmar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    // Opened from the order list (22): only that sale, no new one.
    btnInserir->setEnabled(!editando && m_modo != 22);
    AbrirPedido->setEnabled(m_modo != 22);
    btnExcluir->setEnabled(!editando && TemLinha(v));
    dslPedidos->setText(QString::number(v->active() ? v->recordCount() : 0));
    if (haVenda() && TemLinha(v)) {
        const Money total = Dinheiro(v, "VALORTOTAL"), pago = Dinheiro(v, "VALORPAGO");
        const bool travada = VendaDireta::VendaTravada(v->fieldByName(QStringLiteral("RECEBIDO"))->asString(), total, pago);
        for (QWidget *w : std::initializer_list<QWidget *>{bbReceber, bbCliente, bbExcluiItem, bbAlteraItem, dbeValorVenda,
                                                           dbeAcrescimo, dbeDesconto, dbeValorTotal, bbIncluirItem, rdbgItensPedido})
            w->setEnabled(!travada);
        // The loop above turned bbCliente on without checking the hook, so it is set again here.
        if (!travada)
            bbCliente->setEnabled(bool(SelecionarCliente));
        dbeCliente->setReadOnly(travada);
        dbeCPFCNPJ->setReadOnly(travada);
        // Open sales show a light yellow background on the code, quantity and price fields; locked
        // ones use the button colour.
        const QColor entrada = travada ? palette().color(QPalette::Button) : QColor(0xFF, 0xFF, 0xDF);
        for (QWidget *w : std::initializer_list<QWidget *>{campoCodigo, rseQuantidade, ceValor})
            CorDeFundo(w, entrada);
        // The outstanding row is shown only when TextoFalta returns text.
        const QString falta = VendaDireta::TextoFalta(total, pago);
        lbFalta->setVisible(!falta.isEmpty());
        lbVlrFalta->setVisible(!falta.isEmpty());
        lbVlrFalta->setText(falta);
    } else {
        lbFalta->setVisible(false);
        lbVlrFalta->setVisible(false);
    }
    dsItemDataChange();
}

// The alter and delete buttons also require bbIncluirItem to be enabled, so dsPedidoDataChange
// must set that before it calls this.
void TTelaVendaDireta::dsItemDataChange()
{
    DataSet *i = dmZUV->tbItemAvulso;
    const bool editando = i->isEditing();
    const bool temItens = TemLinha(i);
    bbAlteraItem->setEnabled(!editando && temItens && bbIncluirItem->isEnabled());
    bbExcluiItem->setEnabled(!editando && temItens && bbIncluirItem->isEnabled());
    bbConfirmaItem->setEnabled(editando);
    bbCancelaItem->setEnabled(editando);
    dslItem->setText(QString::number(i->active() ? i->recordCount() : 0));
}

// The manual opens only when "+ Ajuda" is chosen and the AbrirManual hook is set.
void TTelaVendaDireta::Ajuda1Click()
{
    if (MensagemComBotoes(QStringLiteral("Teclas de atalho:\r\rF2 - Incluir item\rF3 - Selecionar cliente\rF4 - Abrir pedido\r"
                                         "F5 - Confirmar pedido\rF6 - Totalizar pedido\rF8 - Receber pedido\rF9 - Imprimir cupom\r"
                                         "F10 - Imprimir recibo"),
                          Prompt::Kind::Question, Prompt::Yes | Prompt::Cancel, {QStringLiteral("+ &Ajuda"), QStringLiteral("&Cancelar")})
            == Prompt::Yes
        && AbrirManual)
        AbrirManual(this);
}

// Three checks in order, each stopping the rest on failure: no pending edit to the order (focus
// goes to Confirmar), no pending item edit, then the check on leaving without items.
bool TTelaVendaDireta::FormCloseQuery()
{
    DataSet *v = dmZUV->tbPedidoAvulso;
    return FechamentoPedido::SemEdicaoPendente(v, [this] { btnConfirmar->setFocus(); })
           && FechamentoPedido::DetalhesSemEdicaoPendente({dmZUV->tbItemAvulso}, [](DataSet *) {})
           && FechamentoPedido::SairSemItens(v, dmZUV->tbItemAvulso);
}

// Esc and Fechar both come through here; the dialog closes only if m_fechamento allows it after
// FormCloseQuery.
void TTelaVendaDireta::reject()
{
    if (!m_fechamento.permite([this] { return FormCloseQuery(); }))
        return;
    TipoPedidoAtual = 0;
    QDialog::reject();
}

// Enter in the code field runs campoCodigoEnter, and Enter in the quantity field adds the item.
// Returning true consumes the key so the dialog does not also act on it.
bool TTelaVendaDireta::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == campoCodigo || watched == rseQuantidade) && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == campoCodigo) {
                executar([this] { campoCodigoEnter(); });
            } else {
                // The quantity is the last thing typed for an item: Enter adds it.
                executar([this] { IncluirItemClick(); });
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

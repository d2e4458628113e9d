/*
 * Builds the counter sale window: its widgets, layouts, right-click menu, shortcuts and tab order.
 * montarTela creates everything in one pass, and acao makes each menu action, hangs it on both the
 * popup menu and the window, and runs its handler through executar. The data-aware widgets are
 * handed dsPedido and dsItem as they are built, so both must point at their data sources before
 * montarTela runs. Actions created without a handler stay disabled until LigarImpressao connects
 * and enables them, so LigarImpressao has to run after montarTela.
 */
#include "orders/vendadireta/telavendadireta.h"
#include "core/data/dmzuv.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every push button in the window is made here. Turning off autoDefault stops the dialog from
// treating a button as the default, so Enter pressed in a field such as campoCodigo does not also
// click a button.
QPushButton *botao(QWidget *pai, const char *nome, const QString &legenda, const QString &dica = QString())
{
    auto *b = nomear(new QPushButton(legenda, pai), nome);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Each action is added to PopupMenu1 and to the window itself. Adding it to the window keeps its
// key working while the menu is closed, and Qt::WindowShortcut limits the key to this window.
QAction *TTelaVendaDireta::acao(const char *nome, const QString &legenda, const QKeySequence &tecla,
                                const std::function<void()> &fazer)
{
    auto *a = nomear(new QAction(legenda, this), nome);
    a->setShortcut(tecla);
    a->setShortcutContext(Qt::WindowShortcut);
    PopupMenu1->addAction(a);
    addAction(a);
    // The handler is copied into the lambda and run through executar. An empty handler leaves the
    // action disabled, which is how the print actions start out.
    if (fazer)
        connect(a, &QAction::triggered, this, [this, fazer] { executar(fazer); });
    else
        a->setEnabled(false);
    return a;
}

// The widgets are built top to bottom in the order they appear on screen. PopupMenu1 is created
// before any acao call, because acao adds each action to it.
void TTelaVendaDireta::montarTela()
{
    setWindowTitle(QStringLiteral("Cadastro de Pedido Avulso"));
    resize(900, 620);
    auto *raiz = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    auto *titulo = nomear(new QLabel(QStringLiteral("Atendimento (Balcão)"), this), "lbTitulo");
    QFont ft = titulo->font();
    // The title gets a font 4 points larger and bold. The same font is reused for the order number
    // so the two match.
    ft.setPointSize(ft.pointSize() + 4);
    ft.setBold(true);
    titulo->setFont(ft);
    topo->addWidget(titulo);
    topo->addStretch();
    rxlNumeroPedido = nomear(new QLabel(QStringLiteral("PEDIDO Nº:"), this), "rxlNumeroPedido");
    dbtNumeroPedido = nomear(new DbLabel(dsPedido, QStringLiteral("IDPEDIDO"), this), "dbtNumeroPedido");
    dbtNumeroPedido->setToolTip(QStringLiteral("Número da venda"));
    dbtNumeroPedido->setFont(ft);
    // The day's sale count starts as "0" until something sets it.
    dslPedidos = nomear(new QLabel(QStringLiteral("0"), this), "dslPedidos");
    dslPedidos->setToolTip(QStringLiteral("Quantidade de pedidos avulsos do dia"));
    topo->addWidget(rxlNumeroPedido);
    topo->addWidget(dbtNumeroPedido);
    topo->addWidget(dslPedidos);
    raiz->addLayout(topo);

    // Captions name the control they stand for, where a language file finds them.
    const auto rotulo = [this](const QString &texto, QWidget *controle) {
        auto *r = new QLabel(texto, this);
        r->setBuddy(controle);
        return r;
    };
    auto *entrada = new QGridLayout;
    campoCodigo = nomear(new QLineEdit(this), "campoCodigo");
    entrada->addWidget(rotulo(QStringLiteral("Informe o Código ou utilize o Código de Barras"), campoCodigo), 0, 0);
    entrada->addWidget(campoCodigo, 1, 0);
    // The quantity box starts at 1 and the value box at "0,00". They use the item-quantity and
    // currency number rules, with a comma for decimals.
    rseQuantidade = nomear(new DbEdit(this), "rseQuantidade");
    rseQuantidade->setRegraNumero(RegraNumero::QuantidadeDeItem());
    rseQuantidade->setRotulo(QStringLiteral("Quantidade"));
    rseQuantidade->setText(QStringLiteral("1"));
    rseQuantidade->setAlignment(Qt::AlignRight);
    entrada->addWidget(rotulo(QStringLiteral("Quantidade"), rseQuantidade), 0, 1);
    entrada->addWidget(rseQuantidade, 1, 1);
    ceValor = nomear(new DbEdit(this), "ceValor");
    ceValor->setRegraNumero(RegraNumero::Moeda());
    ceValor->setText(QStringLiteral("0,00"));
    entrada->addWidget(rotulo(QStringLiteral("Valor"), ceValor), 0, 2);
    ceValor->setAlignment(Qt::AlignRight);
    entrada->addWidget(ceValor, 1, 2);
    // The include button sits in row 1, beside the entry fields, with no caption above it.
    bbIncluirItem = botao(this, "bbIncluirItem", QStringLiteral("Incluir"),
                          QStringLiteral("Selecionar item ou incluir item informado no pedido (F2)"));
    entrada->addWidget(bbIncluirItem, 1, 3);
    lbProduto = nomear(new QLabel(QStringLiteral("Descrição do item"), this), "lbProduto");
    entrada->addWidget(lbProduto, 2, 0, 1, 2);
    // The success message shares row 2 with the product description and stays hidden until shown.
    lbsucesso = nomear(new QLabel(QStringLiteral("Produto incluido com Sucesso!"), this), "lbsucesso");
    lbsucesso->setVisible(false);
    entrada->addWidget(lbsucesso, 2, 2, 1, 2);
    raiz->addLayout(entrada);

    // The item grid reads dsItem. Each column pairs a field name with its heading.
    rdbgItensPedido = nomear(new DbGrid(dsItem,
                                        {DbGridColumn(QStringLiteral("CODIGOPRODUTO"), QStringLiteral("CÓDIGO")),
                                         DbGridColumn(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")),
                                         DbGridColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("QTD.")),
                                         DbGridColumn(QStringLiteral("VALORUNITARIO"), QStringLiteral("VLR. UNIT.")),
                                         DbGridColumn(QStringLiteral("ValorTotal"), QStringLiteral("VL. TOTAL"))},
                                        this),
                             "rdbgItensPedido");
    rdbgItensPedido->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only the description column, index 1, gets a fixed width.
    rdbgItensPedido->setColumnWidth(1, 320);
    // The stretch factor of 1 gives the grid all the spare vertical space.
    raiz->addWidget(rdbgItensPedido, 1);

    auto *itens = new QHBoxLayout;
    bbAlteraItem = botao(this, "bbAlteraItem", QStringLiteral("Alterar"));
    bbExcluiItem = botao(this, "bbExcluiItem", QStringLiteral("Excluir"));
    bbConfirmaItem = botao(this, "bbConfirmaItem", QStringLiteral("Confirmar"));
    bbCancelaItem = botao(this, "bbCancelaItem", QStringLiteral("Cancelar"));
    for (QPushButton *b : {bbAlteraItem, bbExcluiItem, bbConfirmaItem, bbCancelaItem})
        itens->addWidget(b);
    itens->addStretch();
    dslItem = nomear(new QLabel(QStringLiteral("0"), this), "dslItem");
    itens->addWidget(rotulo(QStringLiteral("Quantidade de Itens:"), dslItem));
    dslItem->setToolTip(QStringLiteral("Quantidade de itens do pedido"));
    itens->addWidget(dslItem);
    raiz->addLayout(itens);

    auto *meio = new QHBoxLayout;
    auto *dados = new QGridLayout;
    ddePedido = nomear(new DbDateEdit(dsPedido, QStringLiteral("DATAPEDIDO"), this), "ddePedido");
    ddePagamento = nomear(new DbDateEdit(dsPedido, QStringLiteral("DATAPAGTO"), this), "ddePagamento");
    // The payment date, payment method, attendant, subtotal, total and received flag are
    // read-only, so the user cannot type them. The attendant and the totals have buttons to fill
    // them, while surcharge and discount stay editable.
    ddePagamento->setReadOnly(true);
    ddePagamento->setToolTip(QStringLiteral("Data efetiva de pagamento do pedido\r(Inclusão automática no recebimento)"));
    dbeFormaPagamento = Montagem::edit(this, "dbeFormaPagamento", dsPedido, "FORMAPAGAMENTO");
    dbeFormaPagamento->setReadOnly(true);
    dbeCliente = Montagem::edit(this, "dbeCliente", dsPedido, "DESTINATARIO");
    bbCliente = botao(this, "bbCliente", QStringLiteral("..."), QStringLiteral("Selecionar cadastro de cliente (F7)"));
    dbeCPFCNPJ = Montagem::edit(this, "dbeCPFCNPJ", dsPedido, "CPF_CNPJ");
    rdcbxAtendente = Montagem::edit(this, "rdcbxAtendente", dsPedido, "ATENDENTE");
    rdcbxAtendente->setReadOnly(true);
    botaoAtendente = botao(this, "botaoAtendente", QStringLiteral("..."), QStringLiteral("Selecionar o atendente/vendedor"));
    dcheckRecebido = nomear(new DbCheckBox(QStringLiteral(" Recebido"), dsPedido, QStringLiteral("RECEBIDO"), this), "dcheckRecebido");
    dcheckRecebido->setReadOnly(true);
    // The `l` row counter is captured by reference. Each `linha` call puts the caption in column
    // 0, the control in column 1 and an optional button in column 2, then moves to the next row.
    // After the six calls `l` is 6, so the received box lands in row 6, column 1, under the
    // fields.
    int l = 0;
    const auto linha = [&](const QString &r, QWidget *w, QWidget *extra = nullptr) {
        dados->addWidget(rotulo(r, w), l, 0);
        dados->addWidget(w, l, 1);
        if (extra)
            dados->addWidget(extra, l, 2);
        ++l;
    };
    linha(QStringLiteral("Data do Pedido"), ddePedido);
    linha(QStringLiteral("Data Recebimento"), ddePagamento);
    linha(QStringLiteral("Forma de Pagamento"), dbeFormaPagamento);
    linha(QStringLiteral("Cliente"), dbeCliente, bbCliente);
    linha(QStringLiteral("CPF / CNPJ"), dbeCPFCNPJ);
    linha(QStringLiteral("Atendente / Vendedor"), rdcbxAtendente, botaoAtendente);
    dados->addWidget(dcheckRecebido, l, 1);
    meio->addLayout(dados, 1);

    auto *totais = new QGridLayout;
    dbeValorVenda = Montagem::edit(this, "dbeValorVenda", dsPedido, "VALORPEDIDO");
    dbeValorVenda->setReadOnly(true);
    bbCalcularItens = botao(this, "bbCalcularItens", QStringLiteral("Σ"));
    dbeAcrescimo = Montagem::edit(this, "dbeAcrescimo", dsPedido, "VALORACRESCIMO");
    dbeDesconto = Montagem::edit(this, "dbeDesconto", dsPedido, "VALORDESCONTO");
    dbeValorTotal = Montagem::edit(this, "dbeValorTotal", dsPedido, "VALORTOTAL");
    dbeValorTotal->setReadOnly(true);
    botaoTotalPedido = botao(this, "botaoTotalPedido", QStringLiteral("="), QStringLiteral("Calcula o valor final do pedido (F6)"));
    dbtValorPago = nomear(new DbLabel(dsPedido, QStringLiteral("VALORPAGO"), this), "dbtValorPago");
    // The balance-due caption and value start hidden. The "(0,00)" placeholder matches the
    // bracketed text that TextoFalta returns.
    lbFalta = nomear(new QLabel(QStringLiteral("Falta:"), this), "lbFalta");
    lbVlrFalta = nomear(new QLabel(QStringLiteral("(0,00)"), this), "lbVlrFalta");
    lbVlrFalta->setToolTip(QStringLiteral("Saldo restante para receber do pedido"));
    lbFalta->setVisible(false);
    lbVlrFalta->setVisible(false);
    totais->addWidget(rotulo(QStringLiteral("Subtotal"), dbeValorVenda), 0, 0);
    totais->addWidget(dbeValorVenda, 0, 1);
    totais->addWidget(bbCalcularItens, 0, 2);
    totais->addWidget(rotulo(QStringLiteral("Acréscimo"), dbeAcrescimo), 1, 0);
    totais->addWidget(dbeAcrescimo, 1, 1);
    totais->addWidget(rotulo(QStringLiteral("Desconto"), dbeDesconto), 2, 0);
    totais->addWidget(dbeDesconto, 2, 1);
    totais->addWidget(rotulo(QStringLiteral("Valor Total"), dbeValorTotal), 3, 0);
    totais->addWidget(dbeValorTotal, 3, 1);
    totais->addWidget(botaoTotalPedido, 3, 2);
    totais->addWidget(rotulo(QStringLiteral("Valor Pago"), dbtValorPago), 4, 0);
    totais->addWidget(dbtValorPago, 4, 1);
    totais->addWidget(lbFalta, 5, 0);
    totais->addWidget(lbVlrFalta, 5, 1);
    meio->addLayout(totais);
    raiz->addLayout(meio);

    auto *comandos = new QHBoxLayout;
    bbReceber = botao(this, "bbReceber", QStringLiteral("Receber"), QStringLiteral("Receber Pedido (F8)"));
    rbbImprimir = botao(this, "rbbImprimir", QStringLiteral("Recibo"), QStringLiteral("Imprimir Recibo (F9 ou F10)"));
    bbTicket = botao(this, "bbTicket", QStringLiteral("Ticket"), QStringLiteral("Imprimir Ticket do Pedido (F11)"));
    botaoEstornar = botao(this, "botaoEstornar", QStringLiteral("Estornar"), QStringLiteral("Estornar Recebimento"));
    imgFind = botao(this, "imgFind", QStringLiteral("Localizar"), QStringLiteral("Localizar Pedido"));
    for (QPushButton *b : {bbReceber, rbbImprimir, bbTicket, botaoEstornar, imgFind})
        comandos->addWidget(b);
    comandos->addStretch();
    raiz->addLayout(comandos);

    auto *barra = new QHBoxLayout;
    btnInserir = botao(this, "btnInserir", QStringLiteral("Abrir Pedido"), QStringLiteral("Cadastrar novo pedido (F4)"));
    btnConfirmar = botao(this, "btnConfirmar", QStringLiteral("Confirmar"), QStringLiteral("Confirmar/Finalizar Pedido (F5)"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("Cancelar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("Excluir"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    // The four navigation buttons live in one container with zero margins, so the bar treats them
    // as a single widget.
    dbnvgrPedidos = nomear(new QWidget(this), "dbnvgrPedidos");
    auto *nav = new QHBoxLayout(dbnvgrPedidos);
    nav->setContentsMargins(0, 0, 0, 0);
    const auto navBotao = [&](const char *nome, const QString &texto) {
        auto *b = nomear(new QToolButton(dbnvgrPedidos), nome);
        b->setText(texto);
        nav->addWidget(b);
        return b;
    };
    navPrimeiro = navBotao("navPrimeiro", QStringLiteral("|<"));
    navAnterior = navBotao("navAnterior", QStringLiteral("<"));
    navProximo = navBotao("navProximo", QStringLiteral(">"));
    navUltimo = navBotao("navUltimo", QStringLiteral(">|"));
    // The explicit initializer_list type is needed because the list mixes QPushButton and QWidget
    // pointers, and a braced list could not deduce one element type.
    for (QWidget *w : std::initializer_list<QWidget *>{btnInserir, btnConfirmar, btnCancelar, btnExcluir, dbnvgrPedidos})
        barra->addWidget(w);
    // The stretch pushes Fechar to the right end of the bottom bar.
    barra->addStretch();
    barra->addWidget(btnFechar);
    raiz->addLayout(barra);

    PopupMenu1 = nomear(new QMenu(this), "PopupMenu1");
    Ajuda1 = acao("Ajuda1", QStringLiteral("Ajuda"), {}, [this] { Ajuda1Click(); });
    AbrirPedido = acao("AbrirPedido", QStringLiteral("Abrir Pedido"), QKeySequence(Qt::Key_F4), [this] { AbrirPedidoClick(); });
    acao("IncluirItem", QStringLiteral("Incluir Item"), QKeySequence(Qt::Key_F3), [this] { IncluirItemClick(); });
    acao("SelecionarCliente1", QStringLiteral("Selecionar Cliente"), QKeySequence(Qt::Key_F7), [this] { bbCliente->click(); });
    // F1 and F2 move tbPedidoAvulso straight to the previous or next record, with no check of
    // pending edits beyond what the table itself does.
    acao("PedidoAnterior1", QStringLiteral("Pedido Anterior"), QKeySequence(Qt::Key_F1), [] { dmZUV->tbPedidoAvulso->prior(); });
    acao("ProximoPedido1", QStringLiteral("Próximo Pedido"), QKeySequence(Qt::Key_F2), [] { dmZUV->tbPedidoAvulso->next(); });
    // Both totalling actions run TotalizarPedidoClick. Only the second one has a key, F6.
    acao("TotalizarItens", QStringLiteral("Totalizar Itens"), {}, [this] { TotalizarPedidoClick(); });
    acao("TotalizarPedido", QStringLiteral("Totalizar Pedido"), QKeySequence(Qt::Key_F6), [this] { TotalizarPedidoClick(); });
    acao("Confirmarpedido1", QStringLiteral("Confirmar Pedido"), QKeySequence(Qt::Key_F5), [this] { Confirmarpedido1Click(); });
    ReceberPedido = acao("ReceberPedido", QStringLiteral("Receber Pedido"), QKeySequence(Qt::Key_F8), [this] { ReceberPedidoClick(); });
    // These four print actions get no handler, so acao disables them. LigarImpressao later
    // connects them and enables them.
    Imprimircupom1 = acao("Imprimircupom1", QStringLiteral("Imprimir Cupom"), QKeySequence(Qt::Key_F9), {});
    ImprimirCupomMod2 = acao("ImprimirCupomMod2", QStringLiteral("Imprimir Cupom Mod.2"), {}, {});
    ImprimirTicket = acao("ImprimirTicket", QStringLiteral("Imprimir Ticket"), QKeySequence(Qt::Key_F11), {});
    Imprimirrecibo1 = acao("Imprimirrecibo1", QStringLiteral("Imprimir Recibo"), QKeySequence(Qt::Key_F10), {});
    // With a custom context menu policy, a right-click emits a position local to the window.
    // mapToGlobal converts it to screen coordinates for popup.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); });

    // The item entry first, then the grid and its commands, the sale's data and
    // its totals beside them, the sale commands and the bottom bar.
    Montagem::ordemTabulacao({campoCodigo, rseQuantidade, ceValor, bbIncluirItem, rdbgItensPedido, bbAlteraItem,
                              bbExcluiItem, bbConfirmaItem, bbCancelaItem, ddePedido, ddePagamento, dbeFormaPagamento,
                              dbeCliente, bbCliente, dbeCPFCNPJ, rdcbxAtendente, botaoAtendente, dcheckRecebido,
                              dbeValorVenda, bbCalcularItens, dbeAcrescimo, dbeDesconto, dbeValorTotal, botaoTotalPedido,
                              bbReceber, rbbImprimir, bbTicket, botaoEstornar, imgFind, btnInserir, btnConfirmar,
                              btnCancelar, btnExcluir, navPrimeiro, navAnterior, navProximo, navUltimo, btnFechar});
}

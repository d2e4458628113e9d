/*
 * Builds the list window's widgets in code: a title row, the filter panel, a tab bar over the
 * orders and items grids, and a bottom row of buttons, navigation and totals. Each member is
 * created with its own object name through nomear. The constructor calls this before touching any
 * member, and the other file decides which of these widgets each mode shows.
 */
#include "orders/listapedidos/telalistapedidos.h"

#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/nomear.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same text serves as the tooltip and the edit's label.
DbDateEdit *dataEdit(QWidget *pai, const char *nome, const QString &dica)
{
    auto *d = nomear(new DbDateEdit(pai), nome);
    d->setToolTip(dica);
    d->setRotulo(dica);
    return d;
}
} // namespace

void TTelaListaPedidos::montarTela()
{
    setObjectName(QStringLiteral("TelaListaPedidos"));
    setWindowTitle(QStringLiteral("Pedidos"));
    // A width of 980 lies in FormResize's 860..1000 band, so the columns keep Colunas' visibility
    // until the window is resized.
    resize(980, 600);
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    lbTitulo = nomear(new QLabel(QStringLiteral("Lista de Pedidos"), this), "lbTitulo");
    QFont f = lbTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lbTitulo->setFont(f);
    topo->addWidget(lbTitulo);
    // Shares the title's bold, larger font. Plain text keeps a customer name from being read as
    // markup.
    dcampoNomeCliente = nomear(new QLabel(this), "dcampoNomeCliente");
    dcampoNomeCliente->setFont(f);
    dcampoNomeCliente->setTextFormat(Qt::PlainText);
    topo->addWidget(dcampoNomeCliente);
    topo->addStretch();
    raiz->addLayout(topo);

    painelFiltro = nomear(new QWidget(this), "painelFiltro");
    auto *filtro = new QHBoxLayout(painelFiltro);
    filtro->setContentsMargins(0, 0, 0, 0);
    // Puts a caption above its widget, in the filter row.
    auto rotulado = [this, filtro](const QString &rotulo, QWidget *w) {
        auto *caixa = new QVBoxLayout;
        caixa->addWidget(new QLabel(rotulo, painelFiltro));
        caixa->addWidget(w);
        filtro->addLayout(caixa);
    };
    comboSelecao = nomear(new QComboBox(painelFiltro), "comboSelecao");
    rotulado(QStringLiteral("Tipo de Pedido"), comboSelecao);
    comboStatus = nomear(new QComboBox(painelFiltro), "comboStatus");
    rotulado(QStringLiteral("Status"), comboStatus);
    auto *periodo = new QVBoxLayout;
    cbPeriodo = nomear(new QCheckBox(QStringLiteral(" Período para consultar"), painelFiltro), "cbPeriodo");
    periodo->addWidget(cbPeriodo);
    auto *datas = new QHBoxLayout;
    dataInicial = dataEdit(painelFiltro, "dataInicial", QStringLiteral("Data Inicial dos Pedidos"));
    dataFinal = dataEdit(painelFiltro, "dataFinal", QStringLiteral("Data Final dos Pedidos"));
    datas->addWidget(dataInicial);
    datas->addWidget(dataFinal);
    periodo->addLayout(datas);
    filtro->addLayout(periodo);
    checkRecebido = nomear(new QCheckBox(QStringLiteral("Rec."), painelFiltro), "checkRecebido");
    // The third, partially checked state stands for "all orders" and is the default FormCreate
    // sets.
    checkRecebido->setTristate(true);
    checkRecebido->setToolTip(QStringLiteral("Marcado = Pedido RECEBIDO\nDesmarcado = Pedido NÃO RECEBIDO\n"
                                             "Preenchido/Cinza = TODOS Pedidos"));
    filtro->addWidget(checkRecebido);
    sbAjudaRec = nomear(new QToolButton(painelFiltro), "sbAjudaRec");
    sbAjudaRec->setText(QStringLiteral("?"));
    sbAjudaRec->setToolTip(QStringLiteral("Como filtrar pedidos recebidos"));
    filtro->addWidget(sbAjudaRec);
    // Both radio buttons share one group box, so checking one unchecks the other.
    auto *ordem = new QGroupBox(QStringLiteral("Ordem"), painelFiltro);
    auto *lo = new QHBoxLayout(ordem);
    rbASC = nomear(new QRadioButton(QStringLiteral("Asc"), ordem), "rbASC");
    rbDESC = nomear(new QRadioButton(QStringLiteral("Desc"), ordem), "rbDESC");
    lo->addWidget(rbASC);
    lo->addWidget(rbDESC);
    filtro->addWidget(ordem);
    botaoFiltrar = nomear(new QPushButton(QStringLiteral("Exibir"), painelFiltro), "botaoFiltrar");
    filtro->addWidget(botaoFiltrar);
    filtro->addStretch();
    raiz->addWidget(painelFiltro);

    // The tab bar and the items grid start visible here; FormCreate hides them outside the
    // chooser.
    tabs = nomear(new QTabBar(this), "tabs");
    tabs->addTab(QStringLiteral("Pedidos"));
    tabs->addTab(QStringLiteral("Itens"));
    raiz->addWidget(tabs);
    rdbgPedidos = nomear(new DbGrid(this), "rdbgPedidos");
    rdbgPedidos->setReadOnly(true);
    rdbgPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Stretch factor 1 lets the visible grid take the spare height.
    raiz->addWidget(rdbgPedidos, 1);
    rdbgItens = nomear(new DbGrid(this), "rdbgItens");
    rdbgItens->setReadOnly(true);
    raiz->addWidget(rdbgItens, 1);

    auto *base = new QHBoxLayout;
    // Buttons appear left to right in the order of these calls.
    auto botao = [this, base](const char *nome, const QString &texto, const QString &dica) {
        auto *b = nomear(new QPushButton(texto, this), nome);
        b->setToolTip(dica);
        base->addWidget(b);
        return b;
    };
    bbFechar = botao("bbFechar", QStringLiteral("Fechar"), QString());
    auto nav = [this, base](const char *nome, QStyle::StandardPixmap icone) {
        auto *b = nomear(new QToolButton(this), nome);
        b->setIcon(style()->standardIcon(icone));
        base->addWidget(b);
        return b;
    };
    navPrimeiro = nav("navPrimeiro", QStyle::SP_MediaSkipBackward);
    navAnterior = nav("navAnterior", QStyle::SP_MediaSeekBackward);
    navProximo = nav("navProximo", QStyle::SP_MediaSeekForward);
    navUltimo = nav("navUltimo", QStyle::SP_MediaSkipForward);
    bbExportar = botao("bbExportar", QStringLiteral("Exportar"), QStringLiteral("Exportar listagem de vendas"));
    bbImprimir = botao("bbImprimir", QStringLiteral("Imprimir"), QString());
    bbRefresh = botao("bbRefresh", QStringLiteral("Atualizar"), QStringLiteral("Atualizar"));
    bbAbrir = botao("bbAbrir", QStringLiteral("Abrir"), QStringLiteral("Abrir cadastro do pedido selecionado"));
    bbQrCode = botao("bbQrCode", QStringLiteral("QRCode"), QStringLiteral("Gerar QRCODE com dados do registro selecionado"));
    // The stretch pushes the counter and the total to the right edge.
    base->addStretch();
    lbQuantidade = nomear(new QLabel(QStringLiteral("0"), this), "lbQuantidade");
    lbQuantidade->setToolTip(QStringLiteral("Quantidade de pedidos selecionados"));
    base->addWidget(lbQuantidade);
    lbValorTotal = nomear(new QLabel(QStringLiteral("R$ 0,00"), this), "lbValorTotal");
    lbValorTotal->setToolTip(QStringLiteral("Soma do valor total dos pedidos selecionados"));
    QFont ft = lbValorTotal->font();
    ft.setBold(true);
    lbValorTotal->setFont(ft);
    base->addWidget(lbValorTotal);
    raiz->addLayout(base);
}

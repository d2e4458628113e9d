/*
 * Builds the payments dialog's widgets in code. A title goes on top. A row of filters follows:
 * status, the period box with its two date edits, the shortcut and sort combos, and the "Exibir"
 * button. The read-only grid takes the spare height. A footer holds the counter, both totals, the
 * action buttons and the navigation buttons. Each widget gets an object name through nomear; the
 * data binding and the signals are wired by the constructor.
 */
#include "orders/listapagamentos/telalistapagamentos.h"

#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/nomear.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The same text serves as the edit's tooltip and as its label.
DbDateEdit *dataEdit(QWidget *pai, const char *nome, const QString &dica)
{
    auto *d = nomear(new DbDateEdit(pai), nome);
    d->setToolTip(dica);
    d->setRotulo(dica);
    return d;
}
} // namespace

void TTelaListaPagamentos::montarTela()
{
    setObjectName(QStringLiteral("TelaListaPagamentos"));
    setWindowTitle(QStringLiteral("Pagamentos"));
    // The starting width of 900 lies in FormResize's 860–900 band, which changes nothing, so the
    // phone, e-mail and receipt columns stay hidden until the width leaves that band.
    resize(900, 560);
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Lista de Pagamentos"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    raiz->addWidget(titulo);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Status"), this));
    comboStatus = nomear(new QComboBox(this), "comboStatus");
    filtros->addWidget(comboStatus);
    cbPeriodo = nomear(new QCheckBox(QStringLiteral(" Período para consultar"), this), "cbPeriodo");
    filtros->addWidget(cbPeriodo);
    dteInicio = dataEdit(this, "dteInicio", QStringLiteral("Data Inicial"));
    dteFim = dataEdit(this, "dteFim", QStringLiteral("Data Final"));
    filtros->addWidget(dteInicio);
    filtros->addWidget(new QLabel(QStringLiteral(" a "), this));
    filtros->addWidget(dteFim);
    cbxSelecao = nomear(new QComboBox(this), "cbxSelecao");
    cbxSelecao->setToolTip(QStringLiteral("Clique aqui para seleção rápida do período"));
    filtros->addWidget(cbxSelecao);
    filtros->addWidget(new QLabel(QStringLiteral("Ordem"), this));
    cbxOrdem = nomear(new QComboBox(this), "cbxOrdem");
    filtros->addWidget(cbxOrdem);
    botaoFiltrar = nomear(new QPushButton(QStringLiteral("Exibir"), this), "botaoFiltrar");
    filtros->addWidget(botaoFiltrar);
    filtros->addStretch();
    raiz->addLayout(filtros);

    rdbgPagtos = nomear(new DbGrid(this), "rdbgPagtos");
    rdbgPagtos->setReadOnly(true);
    rdbgPagtos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A stretch factor of 1 gives the grid all the height the filters and footer leave.
    raiz->addWidget(rdbgPagtos, 1);

    auto *rodape = new QHBoxLayout;
    lbTotalValor = nomear(new QLabel(QStringLiteral("R$ 0,00"), this), "lbTotalValor");
    lbTotalValor->setToolTip(QStringLiteral("Total das parcelas selecionadas"));
    lbTotalPago = nomear(new QLabel(QStringLiteral("R$ 0,00"), this), "lbTotalPago");
    lbTotalPago->setToolTip(QStringLiteral("Total dos valores pagos"));
    dbslPagamentos = nomear(new QLabel(QStringLiteral("0"), this), "dbslPagamentos");
    dbslPagamentos->setToolTip(QStringLiteral("Quantidade de pagamentos selecionados"));
    rodape->addWidget(dbslPagamentos);
    rodape->addWidget(lbTotalValor);
    rodape->addWidget(lbTotalPago);
    // Footer buttons are not auto-default, so focusing one does not make Enter press it as the
    // dialog's default.
    auto botao = [this, rodape](const char *nome, const QString &texto, const QString &dica) {
        auto *b = nomear(new QPushButton(texto, this), nome);
        b->setToolTip(dica);
        b->setAutoDefault(false);
        rodape->addWidget(b);
        return b;
    };
    // The navigation buttons take their icons from the current style's standard set.
    auto nav = [this, rodape](const char *nome, QStyle::StandardPixmap icone) {
        auto *b = nomear(new QToolButton(this), nome);
        b->setIcon(style()->standardIcon(icone));
        rodape->addWidget(b);
        return b;
    };
    botaoAbrir = botao("botaoAbrir", QStringLiteral("Abrir"), QStringLiteral("Abrir cadastro do pedido selecionado"));
    bbReceber = botao("bbReceber", QStringLiteral("Receber"), QStringLiteral("Receber parcela"));
    bbImprimir = botao("bbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir relatório"));
    botaoExportar = botao("botaoExportar", QStringLiteral("Exportar"), QStringLiteral("Exportar listagem de vendas"));
    botaoRefresh = botao("botaoRefresh", QStringLiteral("Atualizar"), QString());
    navPrimeiro = nav("navPrimeiro", QStyle::SP_MediaSkipBackward);
    navAnterior = nav("navAnterior", QStyle::SP_MediaSeekBackward);
    navProximo = nav("navProximo", QStyle::SP_MediaSeekForward);
    navUltimo = nav("navUltimo", QStyle::SP_MediaSkipForward);
    // The stretch pushes Fechar to the right end of the footer.
    rodape->addStretch();
    botaoFechar = botao("botaoFechar", QStringLiteral("Fechar"), QString());
    raiz->addLayout(rodape);
}

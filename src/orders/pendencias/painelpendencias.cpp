/*
 * Builds the pending-deliveries panel: a header with the title, the last-refresh time and a
 * refresh button, the grid over dmZUV's pending-orders source, a date-filter row with the order
 * count, and the command buttons. The constructor's order matters: montarTela creates every widget
 * the later steps touch, ligarGrade then styles and watches the grid, and the first
 * atualizarBotoes and atualizarContador set the enabled states and the count before anything is
 * loaded. Every click and the grid's double click reach their handlers through
 * FieldDataLink::guarded. The order commands stay disabled until the main window hands them in
 * through the setAcao setters.
 */
#include "orders/pendencias/painelpendencias.h"
#include "core/data/dmzuv.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/fielddatalink.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grid's tooltip. atualizarBotoes appends the double-click hint only while an open-order
// command is set.
const QString kDicaGrade = QStringLiteral("Pedidos em processamento");
const QString kDicaDuploClique = QStringLiteral("\n(Duplo clique para abrir o pedido)");

// Flat auto-raise tool button owned by parent, so the panel deletes it. The object name is how
// translation and tests find it.
QToolButton *botaoRapido(const QString &nome, const QString &texto, const QString &dica, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    return b;
}

// Connects a button to a handler that must not let an error escape the event loop.
template <class F>
void aoClicar(QAbstractButton *b, QObject *ctx, F f)
{
    // f is copied into the lambda, so it outlives the caller. With ctx as the context object, Qt
    // drops the connection when ctx is destroyed, so a click cannot run a handler on a deleted
    // panel.
    QObject::connect(b, &QAbstractButton::clicked, ctx, [f] { FieldDataLink::guarded(f); });
}

} // namespace

PainelPendencias::PainelPendencias(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelPendencias"));
    montarTela();
    ligarGrade();
    atualizarBotoes();
    atualizarContador();
}

void PainelPendencias::montarTela()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *cabecalho = new QHBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("Agenda de Entregas"), this);
    titulo->setObjectName(QStringLiteral("lblAgendaEntregas"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    // Icon only: the text is empty and the tooltip names the action.
    botaoAtualizar = botaoRapido(QStringLiteral("botaoAtualizar"), QString(), QStringLiteral("Atualizar Agenda de Entregas"), this);
    botaoAtualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // A placeholder until marcarHora writes the time of the first load.
    rxlHoraAtualiza = new QLabel(QStringLiteral("00:00:00"), this);
    rxlHoraAtualiza->setObjectName(QStringLiteral("rxlHoraAtualiza"));
    rxlHoraAtualiza->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rxlHoraAtualiza->setToolTip(QStringLiteral("Hora da última atualização"));
    cabecalho->addWidget(titulo);
    cabecalho->addStretch(1);
    cabecalho->addWidget(rxlHoraAtualiza);
    cabecalho->addWidget(botaoAtualizar);
    layout->addLayout(cabecalho);

    // Every column of the query, under the captions the order windows give them.
    rdbgPendencias = new DbGrid(dmZUV ? dmZUV->dsPedidosPendentes : nullptr,
                                {DbGridColumn(QStringLiteral("IDPEDIDO"), QStringLiteral("Nº")),
                                 DbGridColumn(QStringLiteral("IDCADASTRO"), QStringLiteral("Código")),
                                 DbGridColumn(QStringLiteral("DATAPEDIDO"), QStringLiteral("Dt.Pedido")),
                                 DbGridColumn(QStringLiteral("DATAENTREGA"), QStringLiteral("Dt.Entrega")),
                                 DbGridColumn(QStringLiteral("DATAPAGTO"), QStringLiteral("Dt.Pagto")),
                                 DbGridColumn(QStringLiteral("HORAENTREGA"), QStringLiteral("Hora Entrega")),
                                 DbGridColumn(QStringLiteral("DESTINATARIO"), QStringLiteral("Destinatário")),
                                 DbGridColumn(QStringLiteral("TELEFONECONTATO"), QStringLiteral("Telefone p/ Contato")),
                                 DbGridColumn(QStringLiteral("RECEBIDO"), QStringLiteral("R")).asCheckBox(),
                                 DbGridColumn(QStringLiteral("ValorTotal"), QStringLiteral("Valor Total")),
                                 DbGridColumn(QStringLiteral("ENTREGAENDERECO"), QStringLiteral("Endereço de Entrega")),
                                 DbGridColumn(QStringLiteral("ENTREGAENDNUMERO"), QStringLiteral("End. Nº")),
                                 DbGridColumn(QStringLiteral("DATACOBRANCA"), QStringLiteral("Data Cobrança"))},
                                this);
    // When dmZUV is null the grid was handed a null source rather than dereferencing it. Stretch 1
    // below gives the grid all spare height.
    rdbgPendencias->setObjectName(QStringLiteral("rdbgPendencias"));
    layout->addWidget(rdbgPendencias, 1);

    auto *filtro = new QHBoxLayout;
    // Starts on today's date. The Brazilian locale and its long date format spell the day out, and
    // the popup offers a calendar.
    dtpAgenda = new QDateEdit(QDate::currentDate(), this);
    dtpAgenda->setObjectName(QStringLiteral("dtpAgenda"));
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    dtpAgenda->setLocale(ptBR);
    dtpAgenda->setDisplayFormat(ptBR.dateFormat(QLocale::LongFormat));
    dtpAgenda->setCalendarPopup(true);
    botaoFiltrarData = botaoRapido(QStringLiteral("botaoFiltrarData"), QStringLiteral("Filtrar"),
                                   QStringLiteral("Filtrar pedidos da data selecionada"), this);
    botaoCancelarFiltro = botaoRapido(QStringLiteral("botaoCancelarFiltro"), QStringLiteral("Cancelar"),
                                      QStringLiteral("Cancelar filtro"), this);
    // Starts at "0"; atualizarContador replaces it with the pending query's record count.
    dbslPedidos = new QLabel(QStringLiteral("0"), this);
    dbslPedidos->setObjectName(QStringLiteral("dbslPedidos"));
    dbslPedidos->setAlignment(Qt::AlignCenter);
    dbslPedidos->setMinimumWidth(40);
    dbslPedidos->setToolTip(QStringLiteral("Quantidade de pedidos pendentes"));
    filtro->addWidget(dtpAgenda, 1);
    filtro->addWidget(botaoFiltrarData);
    filtro->addWidget(botaoCancelarFiltro);
    filtro->addWidget(dbslPedidos);
    layout->addLayout(filtro);

    auto *botoes = new QHBoxLayout;
    botaoReceber = new QPushButton(QStringLiteral("Receber"), this);
    botaoReceber->setObjectName(QStringLiteral("botaoReceber"));
    botaoBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    botaoBuscar->setObjectName(QStringLiteral("botaoBuscar"));
    botaoBuscar->setToolTip(QStringLiteral("Localizar pedido por número ou comanda/remessa"));
    bbCalendario = new QPushButton(QStringLiteral("Calendário"), this);
    bbCalendario->setObjectName(QStringLiteral("bbCalendario"));
    bbCalendario->setToolTip(QStringLiteral("Visualizar Agenda de Pedidos"));
    // autoDefault is off, so none of these becomes the button that Enter presses when the panel
    // sits inside a dialog.
    for (QPushButton *b : {botaoReceber, botaoBuscar, bbCalendario}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    // Every button goes through aoClicar, so each handler runs inside FieldDataLink::guarded.
    aoClicar(botaoAtualizar, this, [this] { botaoAtualizarClick(); });
    aoClicar(botaoFiltrarData, this, [this] { botaoFiltrarDataClick(); });
    aoClicar(botaoCancelarFiltro, this, [this] { botaoCancelarFiltroClick(); });
    aoClicar(botaoReceber, this, [this] { botaoReceberClick(); });
    aoClicar(botaoBuscar, this, [this] { botaoBuscarClick(); });
    aoClicar(bbCalendario, this, [this] { bbCalendarioClick(); });
    // Written out because doubleClicked comes from the view, not from a button. The clicked index
    // is dropped, since the handler reads the current row of the pending query instead.
    connect(rdbgPendencias, &QAbstractItemView::doubleClicked, this,
            [this] { FieldDataLink::guarded([this] { rdbgPendenciasDblClick(); }); });
}

void PainelPendencias::atualizarBotoes()
{
    // Filter and cancel are exclusive, chosen by m_filtrado. Each command button is enabled only
    // when its std::function is set.
    botaoFiltrarData->setEnabled(!m_filtrado);
    botaoCancelarFiltro->setEnabled(m_filtrado);
    botaoReceber->setEnabled(bool(m_receber));
    botaoBuscar->setEnabled(bool(m_buscar));
    bbCalendario->setEnabled(bool(m_calendario));
    // The double click is announced only when it opens something.
    rdbgPendencias->setToolTip(m_abrirPedido ? kDicaGrade + kDicaDuploClique : kDicaGrade);
}

// Each setter stores the command and re-runs atualizarBotoes, so the button follows at once.
// Passing an empty function disables it again.
void PainelPendencias::setAcaoAbrirPedido(std::function<void(int)> acao)
{
    m_abrirPedido = std::move(acao);
    atualizarBotoes();
}

// Same pattern: Receber is enabled only while this command is set.
void PainelPendencias::setAcaoReceber(std::function<void(const QString &)> acao)
{
    m_receber = std::move(acao);
    atualizarBotoes();
}

void PainelPendencias::setAcaoBuscar(std::function<void()> acao)
{
    m_buscar = std::move(acao);
    atualizarBotoes();
}

void PainelPendencias::setAcaoCalendario(std::function<void()> acao)
{
    m_calendario = std::move(acao);
    atualizarBotoes();
}

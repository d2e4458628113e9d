// The pending-orders list of the main window's right panel: loading, the filter
// on one delivery date, the row colours and the commands on the selected order.
#include "core/data/dmzuv.h"
#include "registers/cliente/painelclientes.h"
#include "orders/pendencias/painelpendencias.h"
#include "core/util/sharedparams.h"
#include "platform/dbwidgets/dbgrid.h"
#include "ground/prompt.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QToolButton>

// Light green for received rows, light pink for overdue ones, and white for all other rows.
const QColor PainelPendencias::CorRecebido(230, 240, 230);
const QColor PainelPendencias::CorAtrasado(255, 232, 232);
const QColor PainelPendencias::CorNormal(Qt::white);
// Replaceable so tests can fix the date the row colours compare against; renovarHoje is its only
// reader here.
std::function<QDate()> PainelPendencias::Hoje = [] { return QDate::currentDate(); };

namespace {

// Same columns as the unfiltered list; only orders in production on that day.
const QString kSqlFiltroData = QStringLiteral(
    "SELECT IDPEDIDO, IDCADASTRO, DATAPEDIDO, DATAENTREGA, DATAPAGTO, HORAENTREGA, DESTINATARIO, TELEFONECONTATO, "
    "RECEBIDO, ValorTotal, ENTREGAENDERECO, ENTREGAENDNUMERO, DATACOBRANCA FROM pedidos "
    "WHERE (Status = :STATUS) AND (DATAENTREGA = :DATAENTREGA) ORDER BY DATAENTREGA, HORAENTREGA");

// True only for a dataset that exists, is open and has at least one row. The commands read the
// current row only after passing this check.
bool comLinhas(const DataSet *ds)
{
    return ds && ds->active() && !ds->isEmpty();
}

// A boolean answers directly. Any other value counts only when its text is exactly "True", so
// "true" or 1 reads as false.
bool verdadeiro(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool ? v.toBool() : v.toString() == QLatin1String("True");
}

// Shows the wait cursor for its scope. The destructor restores the cursor even when the wrapped
// call throws.
struct CursorEspera
{
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QColor PainelPendencias::CorDaLinha(const QVariant &recebido, const QVariant &dataCobranca, const QVariant &dataPagto,
                                    const QDate &hoje)
{
    // Received wins: a received order with a past billing date is still green. Example: not
    // received, billed yesterday, and DATAPAGTO null gives CorAtrasado; the same row with
    // DATAPAGTO filled gives CorNormal.
    if (verdadeiro(recebido))
        return CorRecebido;
    // An order without a billing date is not overdue.
    const QDate cobranca = dataCobranca.isNull() ? QDate() : dataCobranca.toDate();
    if (cobranca.isValid() && cobranca < hoje && dataPagto.isNull())
        return CorAtrasado;
    return CorNormal;
}

QString PainelPendencias::HoraAtual()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm"));
}

void PainelPendencias::ligarGrade()
{
    // The midnight timer must exist before renovarHoje runs, because that call starts it.
    m_meiaNoite = new QTimer(this);
    m_meiaNoite->setSingleShot(true);
    connect(m_meiaNoite, &QTimer::timeout, this, [this] {
        renovarHoje();
        rdbgPendencias->viewport()->update();
    });
    renovarHoje();
    DbGridModel *modelo = rdbgPendencias->gridModel();
    // Colours every cell from its row's fields, read from the grid model by column name; the
    // column index is ignored.
    rdbgPendencias->setCellStyler([this, modelo](int row, int, DbCellStyle &s) {
        s.background = CorDaLinha(modelo->valueAt(row, QStringLiteral("RECEBIDO")),
                                  modelo->valueAt(row, QStringLiteral("DATACOBRANCA")),
                                  modelo->valueAt(row, QStringLiteral("DATAPAGTO")), m_hoje);
    });
    // Without dmZUV nothing is connected, so loads renew neither the date nor the count.
    if (!dmZUV)
        return;
    DataSource *ds = dmZUV->dsPedidosPendentes;
    // Each new dataset renews today's date and the count, and every state change renews the count.
    connect(ds, &DataSource::dataSetChanged, this, &PainelPendencias::renovarHoje);
    connect(ds, &DataSource::dataSetChanged, this, &PainelPendencias::atualizarContador);
    connect(ds, &DataSource::stateChanged, this, &PainelPendencias::atualizarContador);
}

void PainelPendencias::renovarHoje()
{
    m_hoje = Hoje();
    // A little after midnight, so the clock is surely on the new day.
    const QDateTime agora = QDateTime::currentDateTime();
    // The delay runs to the start of the next day plus one second. Example: at 23:59:00 that is
    // 60,000 + 1,000 = 61,000 ms. The cap of one day plus a second keeps the value within int.
    // Each timeout calls renovarHoje again, which rearms the timer.
    const qint64 ate = agora.msecsTo(agora.date().addDays(1).startOfDay()) + 1000;
    m_meiaNoite->start(int(std::min<qint64>(ate, 24 * 3600 * 1000 + 1000)));
}

void PainelPendencias::atualizarContador()
{
    const DataSet *q = dmZUV ? dmZUV->qryPedidosPendentes : nullptr;
    // A missing or closed query shows 0 instead of an old count.
    dbslPedidos->setText(QString::number(q && q->active() ? q->recordCount() : 0));
}

void PainelPendencias::marcarHora()
{
    rxlHoraAtualiza->setText(HoraAtual());
}

void PainelPendencias::abrirSemFiltro()
{
    CursorEspera espera;
    dmZUV->AbrirPedidosPendentes();
    // Whatever loads the unfiltered list leaves the filter buttons in step with it.
    m_filtrado = false;
    atualizarBotoes();
}

void PainelPendencias::AtualizarAgenda()
{
    // Load first, then stamp, so the label shows when the list was read.
    abrirSemFiltro();
    marcarHora();
}

void PainelPendencias::botaoAtualizarClick()
{
    DataSet *q = dmZUV->qryPedidosPendentes;
    // An open query is re-run as it stands and m_filtrado is left alone. A closed one gets the
    // unfiltered list.
    if (q->active()) {
        CursorEspera espera;
        q->refresh();   // the same statement: a date filter stays in force
    } else {
        abrirSemFiltro();
    }
    marcarHora();
}

void PainelPendencias::botaoFiltrarDataClick()
{
    DataSet *q = dmZUV->qryPedidosPendentes;
    // Closed before its statement and parameters change. The date statement returns the same
    // columns, so the grid's column list still fits.
    q->close();
    q->setSQL(kSqlFiltroData);
    q->setParam(QStringLiteral("STATUS"), QStringLiteral("Processando"));
    q->setParam(QStringLiteral("DATAENTREGA"), dtpAgenda->date());
    {
        // Own scope, so the cursor is back before the buttons update.
        CursorEspera espera;
        q->open();
    }
    // Set only after open returns. If open throws, the flag and buttons stay as they were.
    m_filtrado = true;
    atualizarBotoes();
}

void PainelPendencias::botaoCancelarFiltroClick()
{
    // Unlike AtualizarAgenda, this leaves the hour label as it was.
    abrirSemFiltro();
}

void PainelPendencias::rdbgPendenciasDblClick()
{
    DataSet *q = dmZUV->qryPedidosPendentes;
    // Does nothing when no open command is set or the list is empty.
    if (!m_abrirPedido || !comLinhas(q))
        return;
    if (q->fieldByName(QStringLiteral("IDCADASTRO"))->isNull()) {
        Prompt::warning(QStringLiteral("Identificador do cliente não encontrado.\r\rEfetue a busca manual do pedido (CTRL-F)."));
        return;
    }
    const QString numero = q->fieldByName(QStringLiteral("IDPEDIDO"))->asString();
    // The number is looked up again, and the customer and order keys then come from qryPesquisa,
    // not from the list row.
    if (!dmZUV->PesquisarPedido(QStringLiteral("IDPEDIDO"), numero)) {
        Prompt::information(QStringLiteral("Nenhum registro encontrado para: \r") + numero);
        return;
    }
    DataSet *achado = dmZUV->qryPesquisa;
    if (!comLinhas(achado))
        return;
    const int idPedido = achado->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
    // The order of steps matters: first the customer becomes current, then tbPedido moves to the
    // order, and only then does the command run.
    PainelClientes::AbrirCadastroCliente(achado->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger());
    dmZUV->tbPedido->locate(QStringLiteral("IDPEDIDO"), idPedido);
    m_abrirPedido(idPedido);
}

void PainelPendencias::botaoReceberClick()
{
    DataSet *q = dmZUV->qryPedidosPendentes;
    if (!m_receber || !comLinhas(q))
        return;
    // Only a receipt completed now sets "0": a value left by an earlier receipt
    // must not reload the list after a cancelled one.
    NumeroPedidoReceber = QStringLiteral("-1");
    m_receber(q->fieldByName(QStringLiteral("IDPEDIDO"))->asString());
    // AtualizarAgenda also drops any date filter and restamps the hour.
    if (NumeroPedidoReceber == QLatin1String("0"))
        AtualizarAgenda();
}

void PainelPendencias::botaoBuscarClick()
{
    // Does nothing while no command has been handed in.
    if (m_buscar)
        m_buscar();
}

void PainelPendencias::bbCalendarioClick()
{
    if (m_calendario)
        m_calendario();
}

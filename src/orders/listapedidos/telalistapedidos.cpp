/*
 * Shows a filterable list of orders in a dialog, with a running sum, and in one of its modes lets
 * the user pick an order whose items get copied. The constructor builds the widgets, binds the
 * order grid to dmZUV's qryPedido (tbPedido in history mode) and the item grid to qryItem, and
 * wires every signal. FormCreate then restores the saved settings, and prepararModo gives each
 * mode its title, visible controls and first listing. listar turns the controls into a
 * ConsultaPedidos::Filtro and reopens qryPedido. Each change of data or cursor refreshes the
 * buttons, the counters and the width-driven column layout. done saves the period and FormClose
 * closes the shared datasets once; ModoTela and the title sort direction are state shared with
 * other code.
 */
#include "orders/listapedidos/telalistapedidos.h"

#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "orders/pedido/telapedido.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/contagemadiada.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbgridmodel.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/export/exportdialog.h"
#include "ground/prompt.h"
#include "printing/relatorios/periodo.h"
#include "printing/relatorios/relatoriopedidos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>

using namespace ConsultaPedidos;

// Looks the order up by id in qryPesquisa and opens its customer's register before the order
// window. A failed or empty search shows a message and opens neither.
std::function<void(QWidget *, int)> TTelaListaPedidos::AbrirPedido = [](QWidget *dono, int idPedido) {
    const QString id = QString::number(idPedido);
    if (!dmZUV->PesquisarPedido(QStringLiteral("IDPEDIDO"), id) || dmZUV->qryPesquisa->isEmpty()) {
        Prompt::information(QStringLiteral("Nenhum registro encontrado para: \r") + id);
        return;
    }
    PainelClientes::AbrirCadastroCliente(dmZUV->qryPesquisa->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger());
    TTelaPedido::AbrirPedido(dono, idPedido);
};
// Empty until assigned elsewhere. bbAbrirClick tests it before calling.
std::function<void(QWidget *, int)> TTelaListaPedidos::AbrirVendaDireta;
// Also empty by default. While it is empty, dsListagemDataChange keeps bbQrCode disabled.
std::function<void(QWidget *, DataSet *)> TTelaListaPedidos::GerarQrCode;

namespace {
// Settings file and section for OrdemLista, PeriodoConsulta, the saved period dates and the
// export.
const QString kIni = QStringLiteral("zuv");
const QString kSecao = QStringLiteral("ListaPedidos");
// One direction for every title click, kept while the program runs.
bool g_tituloAscendente = false;

// Columns sit at fixed indexes, 0 IDPEDIDO through 18 DESCRICAOPEDIDO. The code below, FormResize
// and PrepararHistoricoDoPedido address columns by these indexes, so reordering the list changes
// which columns they hide or widen.
QList<DbGridColumn> Colunas(ConsultaPedidos::Modo modo)
{
    QList<DbGridColumn> c{
        {QStringLiteral("IDPEDIDO"), QStringLiteral("Nº"), 55},
        DbGridColumn(QStringLiteral("NOME"), QStringLiteral("Nome do Cliente"), 220).filling(),
        {QStringLiteral("DATAENTREGA"), QStringLiteral("Dt.Entrega"), 80},
        {QStringLiteral("DATAPEDIDO"), QStringLiteral("Dt.Pedido"), 80},
        {QStringLiteral("TIPOPEDIDO"), QStringLiteral("Tipo Pedido"), 90},
        {QStringLiteral("VALORTOTAL"), QStringLiteral("Valor Total "), 90},
        {QStringLiteral("VALORPAGO"), QStringLiteral("Valor Pago"), 80},
        {QStringLiteral("STATUS"), QStringLiteral("Status"), 90},
        {QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 135},
        DbGridColumn(QStringLiteral("RECEBIDO"), QStringLiteral("R"), 22).asCheckBox(),
        {QStringLiteral("CELULAR"), QStringLiteral("Celular"), 100},
        {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 90},
        {QStringLiteral("ENTREGAENDERECO"), QStringLiteral("Endereço de Entrega"), 160},
        {QStringLiteral("ENTREGAENDNUMERO"), QStringLiteral("End. Nº"), 80},
        {QStringLiteral("ENTREGABAIRRO"), QStringLiteral("Bairro"), 80},
        {QStringLiteral("ENTREGAPONTOREFERENCIA"), QStringLiteral("Ponto Referência"), 120},
        {QStringLiteral("EMAIL"), QStringLiteral("E-mail"), 160},
        {QStringLiteral("HORAENTREGA"), QStringLiteral("Hora Entrega"), 70},
        {QStringLiteral("DESCRICAOPEDIDO"), QStringLiteral("DESCRICAOPEDIDO"), 120},
    };
    // Index 9 is the RECEBIDO check box and index 5 is VALORTOTAL.
    c[9].alignment = Qt::AlignCenter;
    c[5].alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Contact and delivery columns 10..18 and VALORPAGO start hidden; FormResize reveals some of
    // them on wide windows.
    for (int i = 10; i <= 18; ++i)
        c[i].visible = false;
    c[6].visible = false;
    if (modo == ConsultaPedidos::Modo::Historico) {
        // tbPedido holds the order alone: the customer is the window's label.
        c[1].visible = false;
        c[6].width = 170;
        // In history the STATUS slot becomes the payment date.
        c[7] = DbGridColumn(QStringLiteral("DATAPAGTO"), QStringLiteral("Recebido em"), 100);
        // Keeps columns 0..9 and appends the old 12..15, 17 and 18, dropping CELULAR, TELEFONE and
        // EMAIL: 10 + 6 = 16 columns. The right-hand side is built before the assignment, so the
        // indexes refer to the old list.
        c = c.mid(0, 10) + QList<DbGridColumn>{c[12], c[13], c[14], c[15], c[17], c[18]};
        for (int i = 10; i < c.size(); ++i)
            c[i].visible = false;
    } else if (modo == ConsultaPedidos::Modo::Copia) {
        // In the chooser, the VALORPAGO slot becomes DESTINATARIO.
        c[6] = DbGridColumn(QStringLiteral("DESTINATARIO"), QStringLiteral("Destinatário"), 222);
        c[7].visible = false;
    }
    return c;
}

// Columns for the chooser's Itens tab, read from qryItem.
QList<DbGridColumn> ColunasItens()
{
    return {{QStringLiteral("CODIGOPRODUTO"), QStringLiteral("Código"), 60},
            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 220},
            {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde."), 50},
            {QStringLiteral("UNIDADE"), QStringLiteral("Unid."), 40},
            {QStringLiteral("ValorTotal"), QStringLiteral("Total"), 80},
            {QStringLiteral("FORMATO"), QStringLiteral("Formato"), 80},
            {QStringLiteral("QUANTVIAS"), QStringLiteral("Vias"), 40},
            {QStringLiteral("MATERIAL"), QStringLiteral("Material"), 90},
            {QStringLiteral("TIPOACABAMENTO"), QStringLiteral("Acabamento"), 90},
            DbGridColumn(QStringLiteral("FRENTE"), QStringLiteral("F"), 19).asCheckBox(),
            DbGridColumn(QStringLiteral("VERSO"), QStringLiteral("V"), 19).asCheckBox(),
            {QStringLiteral("CORES"), QStringLiteral("Cores"), 60},
            DbGridColumn(QStringLiteral("Anexo"), QStringLiteral("A"), 19).asCheckBox()};
}

// A grayed, disabled date edit shows that the period is not part of the filter.
void pintarData(DbDateEdit *d, bool ligada)
{
    d->setEnabled(ligada);
    d->setStyleSheet(ligada ? QStringLiteral("QLineEdit { background: white; }") : QStringLiteral("QLineEdit { background: #d4d0c8; }"));
}

// Falls back to today when the key is missing or its text is not a valid short date.
QDate dataIni(const QString &chave)
{
    const QDate d = LerDataCurta(LerIni(kIni, kSecao, chave));
    return d.isValid() ? d : QDate::currentDate();
}

// Formats with thousands grouping and two decimals, after an "R$ " prefix.
QString moeda(Money m)
{
    return QStringLiteral("R$ ") + m.format(u"#,##0.00");
}
} // namespace

// montarTela must run first because everything below uses its widgets. FormCreate runs last
// because it may list at once, which needs the data sources and connections.
TTelaListaPedidos::TTelaListaPedidos(QWidget *parent, Modo modo)
    : QDialog(parent), FormPlacement1(this, QStringLiteral("TelaListaPedidos")), m_modo(modo)
{
    montarTela();
    FormPlacement1.restore();
    // History shows the customer's tbPedido as it stands; the other modes list qryPedido, which
    // listar reopens.
    DataSet *lista = m_modo == Modo::Historico ? dmZUV->tbPedido : dmZUV->qryPedido;
    dsListagem = new DataSource(QStringLiteral("dsListagem"), lista, this);
    dsItens = new DataSource(QStringLiteral("dsQryItem"), dmZUV->qryItem, this);
    rdbgPedidos->setColumns(Colunas(m_modo));
    rdbgPedidos->setDataSource(dsListagem);
    rdbgItens->setColumns(ColunasItens());
    rdbgItens->setDataSource(dsItens);
    DbGridModel *modelo = rdbgPedidos->gridModel();
    // Row colour comes from the 1-based row number, the STATUS text and whether RECEBIDO reads
    // "True". The order type and total columns also get their own text colours.
    rdbgPedidos->setCellStyler([modelo](int row, int col, DbCellStyle &s) {
        s.background = CorLinha(row + 1, modelo->valueAt(row, QStringLiteral("STATUS")).toString(),
                                modelo->valueAt(row, QStringLiteral("RECEBIDO")).toString() == QLatin1String("True"));
        const QString campo = modelo->column(col).fieldName;
        if (campo == QLatin1String("TIPOPEDIDO"))
            s.foreground = QColor(0x80, 0, 0);
        else if (campo == QLatin1String("VALORTOTAL"))
            s.foreground = QColor(0, 0, 0x80);
    });
    // Applies each column's visible flag through the grid's header, by index.
    const QList<DbGridColumn> cols = Colunas(m_modo);
    for (int i = 0; i < cols.size(); ++i)
        rdbgPedidos->setColumnHidden(i, !cols[i].visible);

    connect(dsListagem, &DataSource::dataSetChanged, this, &TTelaListaPedidos::dsListagemDataChange);
    // When qryPedido finishes counting, the sum is redone, but only if this window lists qryPedido
    // and is not the chooser, whose total label stays blank.
    connect(dmZUV->qryPedido, &DataSet::counted, this, [this] {
        if (listagem() == dmZUV->qryPedido && m_modo != Modo::Copia)
            SomarPedidos();
    });
    // Edits, state changes and scrolling all refresh the buttons and the "n/total" counter.
    connect(dsListagem, &DataSource::stateChanged, this, &TTelaListaPedidos::dsListagemDataChange);
    connect(dsListagem, &DataSource::scrolled, this, &TTelaListaPedidos::dsListagemDataChange);
    connect(botaoFiltrar, &QPushButton::clicked, this, &TTelaListaPedidos::botaoFiltrarClick);
    connect(cbPeriodo, &QCheckBox::clicked, this, &TTelaListaPedidos::cbPeriodoClick);
    connect(sbAjudaRec, &QToolButton::clicked, this, &TTelaListaPedidos::sbAjudaRecClick);
    connect(bbAbrir, &QPushButton::clicked, this, &TTelaListaPedidos::bbAbrirClick);
    connect(bbImprimir, &QPushButton::clicked, this, &TTelaListaPedidos::bbImprimirClick);
    connect(bbQrCode, &QPushButton::clicked, this, &TTelaListaPedidos::bbQrCodeClick);
    connect(bbRefresh, &QPushButton::clicked, this, &TTelaListaPedidos::bbRefreshClick);
    connect(bbExportar, &QPushButton::clicked, this, &TTelaListaPedidos::bbExportarClick);
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(rdbgPedidos, &QAbstractItemView::doubleClicked, this, &TTelaListaPedidos::duploClique);
    connect(rdbgPedidos->horizontalHeader(), &QHeaderView::sectionClicked, this, &TTelaListaPedidos::tituloClick);
    // The order choice is saved as soon as it is clicked; FormCreate reads it back.
    connect(rbASC, &QRadioButton::clicked, this, [] { GravarIni(kIni, kSecao, QStringLiteral("OrdemLista"), QStringLiteral("1")); });
    connect(rbDESC, &QRadioButton::clicked, this, [] { GravarIni(kIni, kSecao, QStringLiteral("OrdemLista"), QStringLiteral("0")); });
    // Tab 0 shows the orders and tab 1 the items; the tabs are shown only in the chooser.
    connect(tabs, &QTabBar::currentChanged, this, [this](int i) {
        rdbgPedidos->setVisible(i == 0);
        rdbgItens->setVisible(i == 1);
    });
    // Turns a DataSet step into a slot that ignores clicks while the listing is closed.
    auto mover = [this](void (DataSet::*passo)()) {
        return [this, passo] {
            if (listagem()->active())
                (listagem()->*passo)();
        };
    };
    connect(navPrimeiro, &QToolButton::clicked, this, mover(&DataSet::first));
    connect(navAnterior, &QToolButton::clicked, this, mover(&DataSet::prior));
    connect(navProximo, &QToolButton::clicked, this, mover(&DataSet::next));
    connect(navUltimo, &QToolButton::clicked, this, mover(&DataSet::last));
    FormCreate();
}

TTelaListaPedidos::~TTelaListaPedidos()
{
    // Does nothing if done() already ran FormClose.
    FormClose();
}

DataSet *TTelaListaPedidos::listagem() const
{
    return dsListagem->dataSet();
}

// Fills the combos and restores the period and sort order from the settings, then hands over to
// prepararModo.
void TTelaListaPedidos::FormCreate()
{
    const bool copia = m_modo == Modo::Copia;
    comboSelecao->addItems(OpcoesTipo(QDate::currentDate(), copia));
    comboStatus->addItems(OpcoesStatus());
    comboSelecao->setCurrentIndex(0);
    comboStatus->setCurrentIndex(0);
    dataFinal->setDate(QDate::currentDate());
    // Default period: from one month back to today. A saved period, if enabled, replaces it on the
    // next lines.
    dataInicial->setDate(QDate::currentDate().addMonths(-1));
    pintarData(dataInicial, true);
    pintarData(dataFinal, true);
    // Ticks the box, and cbPeriodoClick loads the saved dates over the defaults.
    if (LerIni(kIni, kSecao, QStringLiteral("PeriodoConsulta")) == QLatin1String("1")) {
        cbPeriodo->setChecked(true);
        cbPeriodoClick();
    }
    const bool asc = LerIni(kIni, kSecao, QStringLiteral("OrdemLista")) == QLatin1String("1");
    rbASC->setChecked(asc);
    rbDESC->setChecked(!asc);
    // Partially checked means no payment filter: Filtro leaves recebido unset.
    checkRecebido->setCheckState(Qt::PartiallyChecked);
    rdbgItens->hide();
    tabs->hide();
    dcampoNomeCliente->hide();
    prepararModo();
    // Sets the buttons for a listing that may still be closed.
    dsListagemDataChange();
}

void TTelaListaPedidos::prepararModo()
{
    switch (m_modo) {
    case Modo::Lista:
        // The plain list opens empty until "Exibir" is clicked.
        listagem()->close();
        break;
    case Modo::NaoRecebidos: {
        setWindowTitle(QStringLiteral("Pedidos NÃO RECEBIDOS (Últimos 4 Meses)"));
        // Unchecked restricts the list to unpaid orders.
        checkRecebido->setCheckState(Qt::Unchecked);
        // The preset's own period, ticked here and never stored.
        const QDate hoje = QDate::currentDate();
        const QDate antes = hoje.addMonths(-4);
        cbPeriodo->setChecked(true);
        pintarData(dataInicial, true);
        pintarData(dataFinal, true);
        // Starts on the 1st of the month four months back: on the 15th of a month, this gives the
        // 1st of the month four months earlier.
        dataInicial->setDate(QDate(antes.year(), antes.month(), 1));
        dataFinal->setDate(hoje);
        botaoFiltrarClick();
        break;
    }
    // The filter panel is hidden and listar is never called here, so the sum runs directly on
    // tbPedido.
    case Modo::Historico:
        setWindowTitle(QStringLiteral("Histórico de pedidos do cliente"));
        bbImprimir->hide();
        bbRefresh->hide();
        painelFiltro->hide();
        // The customer's name comes from tbCadastro, and is empty when that table is closed or has
        // no rows.
        dcampoNomeCliente->setText(dmZUV->tbCadastro->active() && !dmZUV->tbCadastro->isEmpty()
                                       ? dmZUV->tbCadastro->fieldByName(QStringLiteral("NOME"))->asString()
                                       : QString());
        dcampoNomeCliente->show();
        SomarPedidos();
        if (listagem()->active())
            listagem()->first();
        break;
    // "Exportar" becomes "Copiar", which in this mode returns the chosen order. The type combo is
    // disabled, so it stays on its first option.
    case Modo::Copia: {
        resize(width(), 530);
        tabs->show();
        const DataSet *cad = dmZUV->tbCadastro;
        const QString nome = cad->active() && !cad->isEmpty() ? cad->fieldByName(QStringLiteral("NOME"))->asString() : QString();
        lbTitulo->setText(QStringLiteral("Lista de Pedidos:  ") + nome.toUpper());
        bbExportar->setText(QStringLiteral("Copiar"));
        lbValorTotal->clear();
        bbRefresh->hide();
        bbAbrir->hide();
        bbImprimir->hide();
        comboSelecao->setEnabled(false);
        botaoFiltrarClick();
        break;
    }
    }
}

// Copies the controls into a filter. In the chooser it also takes the customer and the current
// order from tbPedido, leaving both unset when tbPedido is closed or empty.
Filtro TTelaListaPedidos::Filtro() const
{
    ConsultaPedidos::Filtro f;
    f.modo = m_modo;
    f.tipo = comboSelecao->currentText();
    f.status = comboStatus->currentText();
    f.periodo = cbPeriodo->isChecked();
    f.inicio = dataInicial->date();
    f.fim = dataFinal->date();
    if (checkRecebido->checkState() != Qt::PartiallyChecked)
        f.recebido = checkRecebido->checkState() == Qt::Checked;
    f.ascendente = rbASC->isChecked();
    if (m_modo == Modo::Copia) {
        const DataSet *p = dmZUV->tbPedido;
        if (p->active() && !p->isEmpty()) {
            f.idCadastro = p->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger();
            f.idPedidoAtual = p->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
        }
    }
    return f;
}

// Ticking loads the saved dates, or today where none is saved. Unticking only grays the edits and
// keeps their dates.
void TTelaListaPedidos::cbPeriodoClick()
{
    const bool ligado = cbPeriodo->isChecked();
    pintarData(dataInicial, ligado);
    pintarData(dataFinal, ligado);
    if (ligado) {
        dataInicial->setDate(dataIni(QStringLiteral("ConsultaInicio")));
        dataFinal->setDate(dataIni(QStringLiteral("ConsultaFim")));
    }
}

void TTelaListaPedidos::botaoFiltrarClick()
{
    // An "Exibir" click drops any title sort, so the radio buttons' order applies again.
    m_ordem.clear();
    listar(QString());
}

void TTelaListaPedidos::listar(const QString &ordem)
{
    // With the period ticked, a date that lerData rejects stops the listing before the query is
    // touched.
    if (cbPeriodo->isChecked() && (!dataInicial->lerData(false) || !dataFinal->lerData(false)))
        return;
    ConsultaPedidos::Filtro f = Filtro();
    // A title click sorts by that field in the shared title direction, overriding the radio
    // buttons.
    if (!ordem.isEmpty()) {
        f.ordem = ordem;
        f.ascendente = g_tituloAscendente;
    }
    // The filter was already read, so unticking the period here takes effect from the next
    // listing.
    if (m_modo == Modo::Copia && f.tipo == QLatin1String("TODOS")) {
        cbPeriodo->setChecked(false);
        pintarData(dataInicial, false);
        pintarData(dataFinal, false);
    }
    DataSet *q = dmZUV->qryPedido;
    {
        // The scope guard restores the cursor on every exit from this block, exceptions included.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // Every order can be listed: the rows are read as the grid shows them.
        q->setOnDemand(Listagem(f));
        q->open();
    }
    // No rows: the query is closed and the total reset to zero, or left blank in the chooser.
    if (q->isEmpty()) {
        Prompt::information(QStringLiteral("Não existem registros para a consulta!"));
        q->close();
        lbValorTotal->setText(m_modo == Modo::Copia ? QString() : moeda(Money()));
        dsListagemDataChange();
        return;
    }
    // The chooser needs qryItem for its Itens tab; the other modes show a sum instead.
    if (m_modo == Modo::Copia) {
        if (!dmZUV->qryItem->active())
            dmZUV->qryItem->open();
    } else {
        SomarPedidos();
    }
    q->first();
    dsListagemDataChange();
    // Started after the cursor is on the first row.
    ContarDepoisDePintar(q, rdbgPedidos->viewport());
}

// A closed listing shows zero. Otherwise the sum and count come from Somar and recordCount once
// counting is done; the counted signal calls this again when it finishes.
void TTelaListaPedidos::SomarPedidos()
{
    DataSet *q = listagem();
    if (!q->active()) {
        lbValorTotal->setText(moeda(Money()));
        return;
    }
    // Still being counted: said so, never a sum of part of the list.
    if (q->countPending()) {
        lbValorTotal->setText(TextoContando);
        lbQuantidade->setText(TextoContando);
        return;
    }
    lbValorTotal->setText(moeda(Somar(*q)));
    lbQuantidade->setText(QString::number(q->recordCount()));
}

// Indexes 6 and 7 in the history columns are VALORPAGO and the payment date.
void TTelaListaPedidos::PrepararHistoricoDoPedido()
{
    bbAbrir->hide();
    rdbgPedidos->setColumnWidth(6, 185);
    rdbgPedidos->setColumnWidth(7, 85);
}

// With no rows, every action button is disabled. QR code also needs the hook set, and "Abrir" is
// refused for AVULSO rows.
void TTelaListaPedidos::dsListagemDataChange()
{
    DataSet *q = listagem();
    const bool temLinhas = q->active() && !q->isEmpty();
    for (QPushButton *b : {bbExportar, bbRefresh, bbImprimir, bbQrCode})
        b->setEnabled(temLinhas);
    bbQrCode->setEnabled(temLinhas && GerarQrCode);
    const QString tipo = temLinhas ? q->fieldByName(QStringLiteral("TIPOPEDIDO"))->asString() : QString();
    bbAbrir->setEnabled(temLinhas && tipo != QLatin1String("AVULSO"));
    // Shows the current row over the total, e.g. "3/120", "3/" plus TextoContando while counting,
    // or "0" with no rows.
    lbQuantidade->setText(temLinhas ? QStringLiteral("%1/%2").arg(q->recNo()).arg(q->countPending() ? TextoContando
                                                                                                      : QString::number(q->recordCount()))
                                    : QStringLiteral("0"));
    // A new listing puts the grid's columns back: show them again by the width.
    FormResize();
}

// A double click picks the order in the chooser, opens it in the list modes and does nothing in
// history.
void TTelaListaPedidos::duploClique()
{
    if (m_modo == Modo::Copia)
        bbExportarClick();
    else if (m_modo != Modo::Historico)
        bbAbrirClick();
}

void TTelaListaPedidos::bbAbrirClick()
{
    DataSet *q = listagem();
    if (!q->active() || q->isEmpty()) {
        Prompt::information(QStringLiteral("Registro não encontrado!"));
        return;
    }
    const int id = q->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
    // AVULSO rows open through AbrirVendaDireta and all others through AbrirPedido; an unset hook
    // does nothing.
    if (q->fieldByName(QStringLiteral("TIPOPEDIDO"))->asString() == QLatin1String("AVULSO")) {
        if (AbrirVendaDireta)
            AbrirVendaDireta(this, id);
        return;
    }
    if (AbrirPedido)
        AbrirPedido(this, id);
}

void TTelaListaPedidos::bbImprimirClick()
{
    // Always prints qryPedido whatever the mode; the button is hidden in history and in the
    // chooser.
    DataSet *q = dmZUV->qryPedido;
    if (!q->active() || q->isEmpty()) {
        Prompt::information(QStringLiteral("Não existem registros para impressão!"));
        return;
    }
    // The guard re-enables the controls on every exit, including a failing report.
    q->disableControls();
    const auto retomar = qScopeGuard([q] { q->enableControls(); });
    const ConsultaPedidos::Filtro f = Filtro();
    OpcoesReportPedidos o;
    o.subtitulo = Subtitulo(f.tipo, f.inicio, f.fim);
    Report::ReportLayout rep = TReportPedidos(LerDadosEmpresa(), o);
    rep.setRows(std::make_shared<Report::DataSetRows>(*q));
    MostrarRelatorio(rep.build(), this);
}

void TTelaListaPedidos::bbQrCodeClick()
{
    const QString tipo = comboSelecao->currentText();
    if (tipo == QLatin1String("AVULSO") || tipo == QLatin1String("TODOS")) {
        Prompt::information(QStringLiteral("Opção NÃO disponível para pedidos do tipo AVULSO ou TODOS!"));
        return;
    }
    ModoTela = 1;
    // DataSetQrcode and ModoTela are set before the hook runs.
    DataSetQrcode = listagem();
    if (GerarQrCode)
        GerarQrCode(this, listagem());
}

void TTelaListaPedidos::bbRefreshClick()
{
    // Re-reads the listing, redoes the sum (except in the chooser) and restarts the count.
    if (listagem()->active()) {
        listagem()->refresh();
        if (m_modo != Modo::Copia)
            SomarPedidos();
        ContarDepoisDePintar(listagem(), rdbgPedidos->viewport());
    }
}

void TTelaListaPedidos::bbExportarClick()
{
    DataSet *q = listagem();
    if (m_modo == Modo::Copia) {
        if (!q->active() || q->isEmpty())
            return;
        // Stores the id, then accept() runs done(), and with the id non-zero FormClose leaves
        // ModoTela at 251.
        m_escolhido = q->fieldByName(QStringLiteral("IDPEDIDO"))->asInteger();
        ModoTela = 251;
        accept();
        return;
    }
    ExportRequest r;
    r.dataSet = q;
    // Exports every column of the mode that exists in the dataset, hidden ones included, with
    // trimmed titles: "Valor Total " becomes "Valor Total".
    for (const DbGridColumn &c : Colunas(m_modo))
        if (q->findField(c.fieldName))
            r.columns.append({c.fieldName, c.title.trimmed()});
    r.secaoIni = kSecao;
    r.nomeArquivo = NomeArquivo(comboStatus->currentText(), QDateTime::currentDateTime());
    r.options.exportDate = true;
    r.perguntaAbrir = QStringLiteral("Deseja abrir o arquivo exportado?");
    ExportarComEscolha(this, r);
}

void TTelaListaPedidos::sbAjudaRecClick()
{
    Prompt::information(QStringLiteral(
        "Marque o campo (Rec.) ao lado, utilizando as seguintes formas abaixo, para filtrar os pedidos de acordo com o "
        "indicado:\r\r- RECEBIDOS = campo Marcado (sinal de Visto)\r- NÃO RECEBIDOS = campo Desmarcado (Vazio)\r- TODOS = "
        "campo Preenchido (cor Cinza ou outra cor)"));
}

// Ignored in history, while qryPedido is closed, and for fields ColunaOrdem gives no sort for.
void TTelaListaPedidos::tituloClick(int coluna)
{
    if (m_modo == Modo::Historico || !dmZUV->qryPedido->active())
        return;
    const QString campo = rdbgPedidos->gridModel()->column(coluna).fieldName;
    if (ColunaOrdem(campo).isEmpty())
        return;
    // The direction is shared by every window and flips on each accepted click, so the first click
    // after start-up sorts ascending.
    g_tituloAscendente = !g_tituloAscendente;
    m_ordem = campo;
    listar(campo);
}

// Widths 860..1000 leave the columns as they are. Above 1050 VALORPAGO and columns 10..13 are
// shown, with 10 and up kept hidden in history; 1001..1050 shows 6 and 10. Anything narrower hides
// 6, except in the chooser where it is DESTINATARIO, and hides everything from 10 on.
void TTelaListaPedidos::FormResize()
{
    const int w = width();
    if (w >= 860 && w <= 1000)
        return;
    const bool historico = m_modo == Modo::Historico;
    // Indexes at or past the column count are skipped; history has 16 columns.
    const int ultima = rdbgPedidos->gridModel()->columnCount();
    if (w > 1050) {
        for (int c : {6, 10, 11, 12, 13})
            if (c < ultima && !(historico && c >= 10))
                rdbgPedidos->setColumnHidden(c, false);
        for (auto [c, l] : std::initializer_list<std::pair<int, int>>{{6, 80}, {8, 160}, {10, 100}, {11, 90}, {12, 160}, {13, 80}, {14, 80}})
            if (c < ultima)
                rdbgPedidos->setColumnWidth(c, l);
    } else if (w > 1000) {
        rdbgPedidos->setColumnHidden(6, false);
        if (!historico)
            rdbgPedidos->setColumnHidden(10, false);
        rdbgPedidos->setColumnWidth(6, 80);
        rdbgPedidos->setColumnWidth(10, 100);
    } else {
        if (m_modo != Modo::Copia)
            rdbgPedidos->setColumnHidden(6, true);
        for (int c = 10; c < ultima; ++c)
            rdbgPedidos->setColumnHidden(c, true);
        rdbgPedidos->setColumnWidth(8, 135);
    }
    // STATUS stays hidden in the chooser at every width.
    if (m_modo == Modo::Copia)
        rdbgPedidos->setColumnHidden(7, true);
}

void TTelaListaPedidos::FormClose()
{
    // Runs once; the destructor and done() both call it.
    if (m_fechado)
        return;
    m_fechado = true;
    if (dmZUV->tbBanco->active())
        dmZUV->tbBanco->close();
    // The chooser answers the order's id: the order window copies from the database.
    if (dmZUV->qryPedido->active())
        dmZUV->qryPedido->close();
    // qryItem is opened only by the chooser, so only the chooser closes it.
    if (m_modo == Modo::Copia && dmZUV->qryItem->active())
        dmZUV->qryItem->close();
    // A chooser closed without a pick resets ModoTela.
    if (m_modo == Modo::Copia && m_escolhido == 0)
        ModoTela = 0;
}

// The period is kept as the window closes, never as it is destroyed. A settings
// file that cannot be written is told and the window goes all the same.
void TTelaListaPedidos::done(int r)
{
    // Only the plain list keeps its period: the presets never overwrite it.
    if (!m_fechado && m_modo == Modo::Lista)
        FieldDataLink::guarded(
            [this] { GravarPeriodoConsulta(kSecao, cbPeriodo->isChecked(), dataInicial->date(), dataFinal->date()); });
    // Comes after the save, because it sets m_fechado, which the save checks.
    FormClose();
    QDialog::done(r);
}

void TTelaListaPedidos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Column visibility follows the width, so it is reapplied on show and on every resize.
    FormResize();
}

void TTelaListaPedidos::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

// ModoTela is 25 while the chooser is open; afterwards it is 251 if an order was picked, otherwise
// 0.
int TTelaListaPedidos::EscolherPedidoParaCopiar(QWidget *parent)
{
    ModoTela = 25;
    TTelaListaPedidos tela(parent, Modo::Copia);
    tela.exec();
    const int id = tela.escolhido();
    ModoTela = id > 0 ? 251 : 0;
    return id;
}

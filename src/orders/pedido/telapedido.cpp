/*
 * Runs the order window, which edits the current order of the shared order, item and payment data
 * sets and moves between orders. Every button, double-click and link click goes through executar,
 * so a pending item note or attachment is written before any command acts, and a refused write
 * stops the command. The data-change handlers enable, colour and lock the controls from the
 * order's state, status and received flag. The item field also chains to the order handler.
 * Closing passes through reject and FormCloseQuery, which settle the item, the order and its
 * details, in that order. Other windows come in through static hooks that may be left empty.
 */
#include "orders/pedido/telapedido.h"
#include "core/util/datasetroutines.h"
#include "core/ui/cores.h"
#include "orders/pedido/impressaopedido.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "ground/sql.h"
#include "ground/translation.h"
#include "ground/zuverror.h"
#include "core/util/dateroutines.h"
#include "core/util/sharedparams.h"
#include "ground/shellroutines.h"
#include "orders/pedido/fechamentopedido.h"
#include "orders/pedido/itenspedido.h"
#include "orders/pedido/regraspedido.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

// Hooks start empty; each one is tested before use or before its button is connected, so an unset
// hook leaves its button disabled or its click doing nothing.
std::function<void(QWidget *)> TTelaPedido::AbrirListaProdutos;
std::function<int(QWidget *)> TTelaPedido::EscolherPedidoParaCopiar;
std::function<void(QWidget *)> TTelaPedido::AbrirHistorico;
std::function<void(QWidget *)> TTelaPedido::AbrirHistoricoDaContagem;
std::function<void(QWidget *)> TTelaPedido::AbrirCadastroCliente;
std::function<void(QWidget *, bool)> TTelaPedido::ReceberParcela;
std::function<void(QWidget *)> TTelaPedido::EstornarParcela;

namespace {

// Brown marks an unreceived order and the resting customer links, green a received one, and grey
// the background of fields that a lock makes read-only.
const QColor kMarrom(128, 0, 0);
const QColor kVerdeRecebido = RegrasPedido::CorDelphi(0x00005E00);
const QColor kCinza = RegrasPedido::CorDelphi(0x00D7D7D7);

} // namespace

// The data sources are built before montarTela and FormCreate, and the closing handlers run last,
// so the first enabling pass sees opened data sets and existing widgets.
TTelaPedido::TTelaPedido(QWidget *parent) : QDialog(parent), FormPlacement1(this, QStringLiteral("TelaPedido"))
{
    setObjectName(QStringLiteral("TelaPedido"));
    dsPedido = new DataSource(QStringLiteral("dsPedido"), dmZUV->tbPedido, this);
    dsItem = new DataSource(QStringLiteral("dsItem"), dmZUV->tbItem, this);
    dsPagto = new DataSource(QStringLiteral("dsPagto"), dmZUV->tbPagto, this);
    montarTela();
    FormCreate();

    connect(btnNovo, &QPushButton::clicked, this, [this] { executar([this] { Incluirpedido1Click(); }); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { executar([this] { btnConfirmarClick(); }); });
    // "Cancelar" drops what is pending, an item edit the window could not write
    // included: it is not written first. The focus then rests where a key does
    // no harm (the next button would be "Excluir").
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        FieldDataLink::guarded([this] { btnCancelarClick(); });
        focoAposCancelar();
    });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { executar([this] { btnExcluirClick(); }); });
    // QDialog's close goes through reject, so closing also passes FormCloseQuery and can be
    // refused.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(dbnvgrAnterior, &QToolButton::clicked, this, [this] { executar([this] { PedidoAnterior1Click(); }); });
    connect(dbnvgrProximo, &QToolButton::clicked, this, [this] { executar([this] { ProximoPedido1Click(); }); });
    connect(dbnvgrAtualizar, &QToolButton::clicked, this, [this] { executar([this] { dbnvgrPedidosRefresh(); }); });
    connect(navItemAnterior, &QToolButton::clicked, this, [this] { executar([] { dmZUV->tbItem->prior(); }); });
    connect(navItemProximo, &QToolButton::clicked, this, [this] { executar([] { dmZUV->tbItem->next(); }); });
    connect(bbIncluirItem, &QPushButton::clicked, this, [this] { executar([this] { Incluiritem1Click(); }); });
    connect(bbExcluirItem, &QPushButton::clicked, this, [this] { executar([this] { bbExcluiItemClick(); }); });
    connect(bbAlterarItem, &QPushButton::clicked, this, [this] { executar([this] { bbAlterarItemClick(); }); });
    connect(rdbgItensPedido, &QAbstractItemView::doubleClicked, this, [this] { executar([this] { bbAlterarItemClick(); }); });
    connect(bbCopiar, &QPushButton::clicked, this, [this] { executar([this] { bbCopiarClick(); }); });
    connect(botaoSomaItens, &QPushButton::clicked, this, [this] { executar([this] { botaoSomaItensClick(); }); });
    connect(botaoTotalPedido, &QPushButton::clicked, this, [this] { executar([this] { botaoTotalPedidoClick(); }); });
    // Only shows or hides buttons, so it needs no pending item to be written first.
    connect(pcPedido, &QTabWidget::currentChanged, this, [this] { pcPedidoChange(); });
    if (AbrirHistorico)
        connect(btnHistorico, &QPushButton::clicked, this, [this] { executar([this] { AbrirHistorico(this); }); });

    ligarFinanceiro();
    btnHistorico->setEnabled(bool(AbrirHistorico));
    bbCopiar->setEnabled(bool(EscolherPedidoParaCopiar));

    // The item source has no recordChanged connection: typing into an item field does not rerun
    // the item handler.
    for (auto sinal : {&DataSource::stateChanged, &DataSource::dataSetChanged, &DataSource::scrolled})
        connect(dsPedido, sinal, this, [this] { dsPedidoDataChange(); });
    connect(dsPedido, &DataSource::recordChanged, this, [this] { dsPedidoDataChange(); });
    for (auto sinal : {&DataSource::stateChanged, &DataSource::dataSetChanged, &DataSource::scrolled})
        connect(dsItem, sinal, this, [this] { dsItemDataChange(); });

    // Every DbEdit is filtered so that Enter moves the focus on (see eventFilter). The code field
    // and link labels have their own handling.
    campoCodigo->installEventFilter(this);
    for (QWidget *w : std::initializer_list<QWidget *>{dbtCliente, dbtCliente2, dbtCliente3, dslPedidos1}) {
        w->installEventFilter(this);
        w->setCursor(Qt::PointingHandCursor);
    }
    for (DbEdit *e : findChildren<DbEdit *>())
        e->installEventFilter(this);
    // A row of the grid clicked while the item's note waits to be written: the
    // window's own ways are named (the default asks to confirm, and "Confirmar"
    // is the order's); silent right after the write on leaving the note was
    // refused, which has told already. The item editor opened from here keeps
    // the default: its "Confirmar" is the item's.
    dmZUV->tbItem->setPendingRefusal(this, [this] {
        // With another window active, such as the item editor, the lambda returns false.
        if (!isActiveWindow())
            return false;
        // m_recusaNaSaida is set only by gravarItemNaSaida, for the rest of the event that was
        // already told of the refusal.
        if (!m_recusaNaSaida)
            Prompt::warning(QStringLiteral("A alteração do item (Obs. / Anexo) não foi gravada.\r"
                                           "Tecle Enter no campo para gravá-la ou clique em \"Cancelar\" para descartá-la."));
        return true;
    });
    // One pass before the window is shown, so the buttons match the data sets from the start.
    dsPedidoDataChange();
    dsItemDataChange();
    ImpressaoPedido::Conectar(*this);
}

TTelaPedido::~TTelaPedido() = default;

void TTelaPedido::executar(const std::function<void()> &acao)
{
    // An item note or attachment still being typed is written by the item's own
    // command before any other command of the window acts.
    FieldDataLink::guarded([&acao] {
        // When the pending item cannot be written, the command is skipped and the item stays in
        // edit.
        if (ItensPedido::GravarItemDaTela(*dmZUV->tbItem))
            acao();
    });
}

void TTelaPedido::irParaConfirmar()
{
    // The confirm, cancel and delete buttons are hidden on the financial tab. They are shown again
    // before taking the focus, whichever tab was current.
    if (pcPedido->currentWidget() == tsFinanceiro)
        pcPedido->setCurrentWidget(tsConteudo);
    mostrarBotoesEdicao();
    btnConfirmar->setFocus();
}

bool TTelaPedido::haPedido() const
{
    // The "there is an order" flag is kept only as the order source's auto-edit setting; there is
    // no separate member.
    return FieldDataLink::autoEdit(dsPedido);
}

void TTelaPedido::setHaPedido(bool on)
{
    FieldDataLink::setAutoEdit(dsPedido, on);
}

void TTelaPedido::FormCreate()
{
    pcPedido->setCurrentWidget(tsConteudo);
    FormPlacement1.restore();
    // Opens only the data sets that are closed, so a data set another window left open keeps its
    // position.
    for (DataSet *ds : {dmZUV->tbPedido, dmZUV->tbItem, dmZUV->tbBanco, dmZUV->tbPagto})
        if (!ds->active())
            ds->open();
    // With no order rows and no insert under way, auto-edit is turned off. dsPedidoDataChange
    // turns it back on once a row or an insert exists.
    if (dmZUV->tbPedido->isEmpty() && !dmZUV->tbPedido->isEditing())
        setHaPedido(false);

    // Contract objects: the services of the lookup file.
    QStringList servicos;
    if (dmAux && dmAux->conectado()) {
        try {
            // An error from the lookup query leaves the list empty rather than stopping the
            // window.
            for (const QVariantList &l : Sql::rows(dmAux->zcSQLite(), QStringLiteral("SELECT Servico FROM servicos ORDER BY Servico")))
                servicos << l.value(0).toString();
        } catch (const ZuvError &) {
            // Without the list the box still takes typing.
        }
    }
    edcbObjetoContrato->setItems(servicos);
}

void TTelaPedido::FormShow()
{
    TraduzirFormularios({this}, ArquivoIdioma.get());
    // Last month, this month and the next two.
    const QDate hoje = QDate::currentDate();
    QStringList meses;
    // With today in January, d = -1 gives December of the previous year: addMonths carries the
    // year from the first of the month. The month names are appended on each call, and showEvent
    // calls this only once.
    for (int d = -1; d <= 2; ++d)
        meses << RegrasPedido::DescricaoDoMes(QDate(hoje.year(), hoje.month(), 1).addMonths(d));
    for (const QString &m : meses)
        dcbxDescricao->addItem(m, m);
    FormResize();
    dsPedidoDataChange();
}

void TTelaPedido::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TTelaPedido::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TTelaPedido::FormResize()
{
    static const int larga[] = {113, 228, 54, 53, 90, 120, 43, 160, 194, 19, 19, 90, 17};
    static const int media[] = {113, 175, 54, 53, 90, 90, 43, 115, 139, 19, 19, 63, 17};
    static const int estreita[] = {113, 143, 44, 45, 80, 60, 33, 75, 79, 19, 19, 40, 17};
    const int w = width();
    // Widths over 1200 take the wide table, 1001 to 1200 the medium one, and under 900 the narrow
    // one. From 900 to 1000 the columns keep their current widths.
    const int *larguras = w > 1200 ? larga : w > 1000 ? media : w < 900 ? estreita : nullptr;
    // The description (column 1) takes what the columns up to the total leave
    // in sight, however wide the grid is (see the grid's columns).
    if (larguras)
        for (int c = 0; c < 13; ++c)
            if (c != 1)
                rdbgItensPedido->setColumnWidth(c, larguras[c]);
    // Tabs share the tab widget's width evenly, minus one pixel; an 800-pixel widget with 4 tabs
    // gets 199-pixel tabs.
    pcPedido->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }")
                                .arg(qRound(double(pcPedido->width()) / pcPedido->count()) - 1));
}

void TTelaPedido::dsPedidoDataChange()
{
    DataSet *p = dmZUV->tbPedido;
    // An insert under way counts as an order even before it has a row, so item entry is open for a
    // new order.
    const bool temPedido = TemLinha(p) || p->state() == DataSetState::Insert;
    if (temPedido) {
        setHaPedido(true);
        // On the no-order path the flag is left as it is; FormCreate turns it off.
        for (QWidget *w : std::initializer_list<QWidget *>{btnExcluir, bbIncluirItem, campoCodigo})
            w->setEnabled(true);
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{btnExcluir, bbExcluirItem, bbIncluirItem,
                                                           bbAlterarItem, campoCodigo})
            w->setEnabled(false);
    }
    dslPedidos1->setText(QString::number(p->active() ? p->recordCount() : 0));

    const bool editando = p->isEditing();
    btnConfirmar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    btnNovo->setEnabled(!editando);
    // Overrides the earlier enabling: delete is off while the order is being edited.
    btnExcluir->setEnabled(!editando && temPedido);
    if (!editando && temPedido) {
        // Received is true only for the exact field text "True"; any other text, empty included,
        // counts as not received.
        const bool recebido = p->fieldByName(QStringLiteral("RECEBIDO"))->asString() == QLatin1String("True");
        CorDoTexto(dcheckRecebido, recebido ? kVerdeRecebido : QColor(Qt::black), recebido);
        CorDoTexto(btnReceber, recebido ? QColor(Qt::black) : kMarrom);
        rotuloRecebido2->setText(recebido ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        CorDoTexto(rotuloRecebido2, recebido ? kVerdeRecebido : kMarrom, true);
        drgStatus->setEnabled(true);
        rdbgItensPedido->setEnabled(true);
        CorDeFundo(pnlInfoStatus, Qt::white, AreaDeFundo::Controle);
        CorDeFundo(edbcbFaturado, Qt::white, AreaDeFundo::Controle);
        QColor destaque = kMarrom;
        const QString status = p->fieldByName(QStringLiteral("STATUS"))->asString();
        // An empty status keeps the white panel and brown texts; a finished status greys the id
        // and customer texts.
        if (!status.isEmpty()) {
            const RegrasPedido::CoresStatus cores = RegrasPedido::CoresDoStatus(status);
            CorDeFundo(dcampoSituacao, cores.situacaoFundo, AreaDeFundo::Controle);
            CorDoTexto(dcampoStatus, cores.statusFonte, true);
            CorDeFundo(pnlInfoStatus, cores.painelFundo, AreaDeFundo::Controle);
            if (cores.finalizado)
                destaque = Qt::gray;
        }
        for (QWidget *w : std::initializer_list<QWidget *>{dbtIdPedido, dbtCliente, dbtCliente2, dbtCliente3})
            CorDoTexto(w, destaque, true);
    }
    // Without an order nothing is locked, so a new order's fields stay editable.
    aplicarTravamento(temPedido
                      && RegrasPedido::PedidoTravado(p->fieldByName(QStringLiteral("STATUS"))->asString(),
                                                     p->fieldByName(QStringLiteral("RECEBIDO"))->asString()));
    dsItemDataChange();
}

void TTelaPedido::aplicarTravamento(bool travado)
{
    for (QWidget *w : std::initializer_list<QWidget *>{botaoSomaItens, botaoTotalPedido, drgStatus, rdbgItensPedido, dbaspParcelas})
        w->setEnabled(!travado);
    for (QWidget *w : std::initializer_list<QWidget *>{bbGerarParcelas, bbGerarParcelas2})
        w->setEnabled(!travado);
    // Value and total are read-only in either case; only the date, surcharge and discount follow
    // the lock.
    dbeValorPedido->setReadOnly(true);
    dbeTotalPedido->setReadOnly(true);
    ddeDataPedido->setReadOnly(travado);
    // A locked order keeps the total it was received for.
    dbeAcrescimo->setReadOnly(travado);
    dbeDesconto->setReadOnly(travado);
    // Runs after the lock has been applied to the controls, so the payment handler sees their new
    // enabled state.
    dsPagtoDataChange();
    if (travado) {
        for (QWidget *w : std::initializer_list<QWidget *>{dbeValorPedido, dbeTotalPedido, ddeDataPedido, dbeAcrescimo, dbeDesconto})
            CorDeFundo(w, kCinza, AreaDeFundo::Controle);
    } else {
        CorDeFundo(dbeValorPedido, Qt::white, AreaDeFundo::Controle);
        CorDeFundo(dbeTotalPedido, RegrasPedido::CorDelphi(0x00B9FFFF), AreaDeFundo::Controle);
        CorDeFundo(ddeDataPedido, RegrasPedido::CorDelphi(0x00DFFFFF), AreaDeFundo::Controle);
        CorDeFundo(dbeAcrescimo, Qt::white, AreaDeFundo::Controle);
        CorDeFundo(dbeDesconto, Qt::white, AreaDeFundo::Controle);
    }
}

void TTelaPedido::dsItemDataChange()
{
    DataSet *i = dmZUV->tbItem;
    // All three conditions are needed: auto-edit on, an order row and an item row. A new order
    // that is still being inserted cannot change or delete items.
    const bool temItens = haPedido() && TemLinha(dmZUV->tbPedido) && TemLinha(i);
    bbExcluirItem->setEnabled(temItens);
    bbAlterarItem->setEnabled(temItens);
    // An item edit the window could not write is dropped by "Cancelar" too.
    btnCancelar->setEnabled(dmZUV->tbPedido->isEditing() || (i->active() && i->isEditing()));
    dslItens->setText(QString::number(i->active() ? i->recordCount() : 0));
}

void TTelaPedido::pcPedidoChange()
{
    // On the financial tab the order's confirm, cancel and delete buttons are hidden.
    const bool financeiro = pcPedido->currentWidget() == tsFinanceiro;
    for (QWidget *w : std::initializer_list<QWidget *>{btnConfirmar, btnCancelar, btnExcluir})
        w->setVisible(!financeiro);
}

void TTelaPedido::mostrarBotoesEdicao()
{
    for (QWidget *w : std::initializer_list<QWidget *>{btnConfirmar, btnCancelar, btnExcluir})
        w->setVisible(true);
}

bool TTelaPedido::FormCloseQuery()
{
    DataSet *p = dmZUV->tbPedido;
    // Each step that returns false keeps the window open. The item comes first, so a note still
    // being typed is written or dropped before the order's pending edit is judged.
    if (!itemResolvidoParaFechar())
        return false;
    if (!FechamentoPedido::SemEdicaoPendente(p, [this] { irParaConfirmar(); }))
        return false;
    if (!FechamentoPedido::DetalhesSemEdicaoPendente({dmZUV->tbPagto, dmZUV->tbItem}, [this](DataSet *ds) {
            if (ds == dmZUV->tbPagto) {
                pcPedido->setCurrentWidget(tsFinanceiro);
                bbConfirmarPg->setFocus();
            } else {
                pcPedido->setCurrentWidget(tsConteudo);
            }
        }))
        return false;
    // With no current order, the window closes without the item and instalment checks.
    if (!TemLinha(p))
        return true;
    if (!FechamentoPedido::SairSemItens(p, dmZUV->tbItem))
        return false;
    // Asks only when the order has no payment rows; only "Sim" lets the window close.
    return !dmZUV->tbPagto->isEmpty()
           || MensagemComBotoes(QStringLiteral("Não existe informações de parcelas no financeiro do pedido.\rDeseja sair?"),
                                Prompt::Kind::Warning, Prompt::Yes | Prompt::Cancel, {QStringLiteral("&Sim"), QStringLiteral("&Cancelar")})
                  == Prompt::Yes;
}

bool TTelaPedido::itemResolvidoParaFechar()
{
    DataSet *itens = dmZUV->tbItem;
    // The lambda throws when the item cannot be written, so guarded's result is true only when the
    // write went through.
    if (FieldDataLink::guarded([itens] {
            if (!ItensPedido::GravarItemDaTela(*itens))
                throw OperationAborted();
        }))
        return true;
    // Refused for good, it was dropped with its message: the close stops there.
    if (!itens->active() || !itens->isEditing())
        return false;
    // Refused where trying again may succeed (told): the cashier stays to try
    // again, or leaves without it.
    if (Prompt::ask(Prompt::Kind::Warning,
                    QStringLiteral("A alteração do item (Obs. / Anexo) não foi gravada.\rDescartar a alteração e fechar a janela?"),
                    Prompt::Yes | Prompt::No)
        != Prompt::Yes) {
        pcPedido->setCurrentWidget(tsConteudo);
        dbeObsItem->setFocus();
        return false;
    }
    // Drops the typed text and cancels the item edit, then allows the close.
    descartarItemDigitado();
    return true;
}

void TTelaPedido::focoAposCancelar()
{
    // Tries the code field, then the item grid, both only on the contents tab, and otherwise the
    // tab bar.
    if (pcPedido->currentWidget() == tsConteudo && campoCodigo->isEnabled())
        campoCodigo->setFocus();
    else if (pcPedido->currentWidget() == tsConteudo && rdbgItensPedido->isEnabled())
        rdbgItensPedido->setFocus();
    else
        pcPedido->tabBar()->setFocus();
}

void TTelaPedido::gravarItemNaSaida()
{
    // An empty action makes executar only write the pending item. If the item is still in edit
    // afterwards, the write was refused.
    executar([] {});
    if (!dmZUV->tbItem->active() || !dmZUV->tbItem->isEditing())
        return;
    // Refused (told): the click that left the field goes on without a second
    // message; cleared once that event is over.
    m_recusaNaSaida = true;
    // A zero timer clears the flag on the next event-loop pass, after the click that left the
    // field has been handled.
    QTimer::singleShot(0, this, [this] { m_recusaNaSaida = false; });
}

void TTelaPedido::descartarItemDigitado()
{
    // Both links are reset before the cancel so the fields show the stored values and do not write
    // what was typed.
    for (DbEdit *campo : {dbeObsItem, rdbxArquivo})
        campo->link()->reset();
    if (dmZUV->tbItem->active() && dmZUV->tbItem->isEditing())
        dmZUV->tbItem->cancel();
}

void TTelaPedido::reject()
{
    // m_fechamento decides whether the close query runs at all. The bank table is closed only when
    // closing is allowed.
    if (!m_fechamento.permite([this] { return FormCloseQuery(); }))
        return;
    if (dmZUV->tbBanco->active())
        dmZUV->tbBanco->close();
    QDialog::reject();
}

void TTelaPedido::dbtClienteClick()
{
    if (!AbrirCadastroCliente)
        return;
    DataSet *p = dmZUV->tbPedido;
    // The current order's id is saved so the window can return to it if the customer form reloads
    // the orders.
    const QVariant id = TemLinha(p) ? p->fieldByName(QStringLiteral("IDPEDIDO"))->value() : QVariant();
    // The scope guard sets OrigemChamada back to 0 even when the hook throws.
    OrigemChamada = 10;
    const auto voltar = qScopeGuard([] { OrigemChamada = 0; });
    AbrirCadastroCliente(this);
    // A customer saved there reads its orders again: the window stays on its order.
    if (id.isValid() && TemLinha(p) && p->fieldByName(QStringLiteral("IDPEDIDO"))->value() != id)
        p->locate(QStringLiteral("IDPEDIDO"), id);
}

void TTelaPedido::dslPedidos1Click()
{
    if (AbrirHistoricoDaContagem)
        AbrirHistoricoDaContagem(this);
}

void TTelaPedido::destacarLink(QWidget *w, bool sobre)
{
    const bool cliente = w != dslPedidos1;
    // On hover the label is blue and underlined. At rest the customer labels are brown and the
    // order count black.
    CorDoTexto(w, sobre ? QColor(Qt::blue) : cliente ? kMarrom : QColor(Qt::black), true);
    QFont f = w->font();
    f.setUnderline(sobre);
    w->setFont(f);
}

bool TTelaPedido::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbtCliente || watched == dbtCliente2 || watched == dbtCliente3 || watched == dslPedidos1) {
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            destacarLink(w, event->type() == QEvent::Enter);
        // A left release inside the label counts as a click, as on a button; a release after
        // dragging outside is ignored.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && w->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            executar([this, w] {
                if (w == dslPedidos1)
                    dslPedidos1Click();
                else
                    dbtClienteClick();
            });
            return true;
        }
    }
    // The item's note and attachment: Enter writes the item through its own
    // command and moves on, leaving the field after a change writes it too, Esc
    // drops what was typed into it.
    if ((watched == dbeObsItem || watched == rdbxArquivo) && dmZUV->tbItem->isEditing()) {
        auto *campo = static_cast<DbEdit *>(watched);
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
            // The focus has already gone where the click or shortcut took it. A
            // button of this window settles the item itself ("Cancelar" drops it,
            // closing writes it or asks, every command writes it first): writing
            // here too would cost a second lock wait and eat the button's click.
            auto *botao = qobject_cast<QPushButton *>(QApplication::focusWidget());
            // Only a button of this window reached by mouse or shortcut skips the write, since
            // that button writes or drops the item itself.
            const bool paraBotao = botao && isAncestorOf(botao) && (r == Qt::MouseFocusReason || r == Qt::ShortcutFocusReason);
            // Read before commit, which may clear the modified flag; a field left unchanged is not
            // written.
            const bool mudou = campo->link()->modified();
            // Popups and window switches neither commit nor write, so the edit survives opening a
            // dropdown or changing windows.
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason && campo->link()->commit() && mudou
                && !paraBotao)
                gravarItemNaSaida();
        } else if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(event)->key();
            // Returning true keeps Esc from reaching the dialog, where it would call reject and
            // try to close the window.
            if (tecla == Qt::Key_Escape) {
                FieldDataLink::guarded([this] { descartarItemDigitado(); });
                campo->selectAll();
                return true;
            }
            // Enter confirms what is pending, typed now or before; the focus then
            // moves on below, with nothing left to write on the way out.
            if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && campo->link()->commit())
                gravarItemNaSaida();
        }
    }
    // An item field's Enter falls through to here after its write, so the focus then moves on as
    // in any other DbEdit.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == campoCodigo) {
                // Enter in the code field is consumed and runs its lookup through executar, like a
                // command.
                executar([this] { campoCodigoEnter(); });
                return true;
            }
            if (qobject_cast<DbEdit *>(watched)) {
                focusNextChild();
                return false;   // the edit writes its text too
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Opening ------------------------------------------------------------------

int TTelaPedido::Executar(QWidget *parent, const std::function<void(TTelaPedido &)> &preparar)
{
    // The window lives only for the modal exec; preparar runs before it is shown, so the
    // first-show setup comes after it.
    TTelaPedido janela(parent);
    if (preparar)
        preparar(janela);
    return janela.exec();
}

QString TTelaPedido::TituloCliente()
{
    // The title takes the customer name from the current customer record, in upper case.
    return QStringLiteral("Cadastro de Pedidos:  ") + dmZUV->tbCadastro->fieldByName(QStringLiteral("NOME"))->asString().toUpper();
}

void TTelaPedido::AbrirNovoPedido(QWidget *parent)
{
    Executar(parent, [](TTelaPedido &t) {
        // Auto-edit is switched on before the new order is created, so the new row counts as an
        // order when the handlers run.
        t.setHaPedido(true);
        FieldDataLink::guarded([] { RegrasPedido::NovoPedido(*dmZUV); });
        t.setWindowTitle(TituloCliente());
        t.pcPedido->setCurrentWidget(t.tsConteudo);
        t.campoCodigo->setFocus();
    });
}

void TTelaPedido::AbrirPedido(QWidget *parent, int idPedido)
{
    Executar(parent, [idPedido](TTelaPedido &t) {
        // Moves to the requested order before the window is shown.
        dmZUV->tbPedido->locate(QStringLiteral("IDPEDIDO"), idPedido);
        t.setWindowTitle(TituloCliente());
    });
}

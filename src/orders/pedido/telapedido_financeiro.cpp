/*
 * Builds and drives the "Financeiro" page, where the current order's instalments in tbPagto, shown
 * through dsPagto, are listed, edited, generated, received and reversed. montarFinanceiro lays out
 * the grid, the editor row, the receipt box and the buttons. ligarFinanceiro then connects those
 * widgets, along with btnReceber and bbGerarParcelas from elsewhere, so they must exist first.
 * Handlers confirm a pending order or instalment edit before acting and stop while it is still
 * pending. They then pass the work to Parcelas, RegrasPedido or the ReceberParcela and
 * EstornarParcela hooks. dsPagtoDataChange keeps the buttons and the received instalment's fields
 * in step with the data.
 */
#include "core/data/dmzuv.h"
#include "core/ui/cores.h"
#include "core/util/datasetroutines.h"
#include "orders/parcelas/parcelas.h"
#include "orders/pedido/fechamentopedido.h"
#include "orders/pedido/regraspedido.h"
#include "orders/pedido/telapedido.h"
#include "orders/receber/aviso.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/nomear.h"
#include "registers/montagem.h"
#include "ground/prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

QWidget *TTelaPedido::montarFinanceiro()
{
    // With no data module, the customer name label is built without a data source.
    DataSource *cad = dmZUV ? dmZUV->dsCadastro : nullptr;
    auto *pagina = nomear(new QWidget, "tsFinanceiro");
    auto *l = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    dbtCliente3 = nomear(new DbLabel(cad, QStringLiteral("NOME"), pagina), "dbtCliente3");
    topo->addWidget(dbtCliente3, 1);
    auto *rotuloValor = new QLabel(QStringLiteral("Valor do Pedido"), pagina);
    topo->addWidget(rotuloValor);
    dbtValorPedido2 = nomear(new DbLabel(dsPedido, QStringLiteral("VALORTOTAL"), pagina), "dbtValorPedido2");
    rotuloValor->setBuddy(dbtValorPedido2);
    topo->addWidget(dbtValorPedido2);
    l->addLayout(topo);

    // The grid lists the instalments. "R" and "CX" are narrow check-box columns for RECEBIDO and
    // LANCADOCAIXA.
    rdgPagtos = nomear(new DbGrid(dsPagto,
                                  {DbGridColumn(QStringLiteral("NUMERODOCTO"), QStringLiteral("Parcela")),
                                   DbGridColumn(QStringLiteral("IDPAGTO"), QStringLiteral("Nº Recibo")),
                                   DbGridColumn(QStringLiteral("DATAVENCTO"), QStringLiteral("Dt. Vencto")),
                                   DbGridColumn(QStringLiteral("DATAPAGTO"), QStringLiteral("Dt.Pagto")),
                                   DbGridColumn(QStringLiteral("VALOR"), QStringLiteral("Valor")),
                                   DbGridColumn(QStringLiteral("VALORTOTAL"), QStringLiteral("Valor Total")),
                                   DbGridColumn(QStringLiteral("VALORPAGO"), QStringLiteral("Valor Pago")),
                                   DbGridColumn(QStringLiteral("FORMAPAGAMENTO"), QStringLiteral("Forma de Pagamento")),
                                   DbGridColumn(QStringLiteral("RECEBIDO"), QStringLiteral("R"), 19).asCheckBox(),
                                   DbGridColumn(QStringLiteral("LANCADOCAIXA"), QStringLiteral("CX"), 22).asCheckBox()},
                                  pagina),
                       "rdgPagtos");
    rdgPagtos->setToolTip(QStringLiteral("Duplo clique para efetuar recebimento"));
    // Each cell is coloured from its own row's values, read by field index from tbPagto rather
    // than from the current record. Value, paid amount, due and payment dates, RECEBIDO as "True"
    // and today's date go to Parcelas::CorDaParcela.
    rdgPagtos->setCellStyler([](int row, int, DbCellStyle &st) {
        DataSet *g = dmZUV->tbPagto;
        const auto v = [g, row](const char *c) { return g->valueAt(row, g->fieldByName(QLatin1String(c))->index()); };
        st.background = Parcelas::CorDaParcela(Money::fromDouble(v("VALOR").toDouble()), Money::fromDouble(v("VALORPAGO").toDouble()),
                                               v("DATAVENCTO").toDate(), v("DATAPAGTO").toDate(),
                                               v("RECEBIDO").toString() == QLatin1String("True"), QDate::currentDate());
    });
    l->addWidget(rdgPagtos, 1);

    auto *editores = new QGridLayout;
    rdcbParcela = nomear(new DbComboBox(dsPagto, QStringLiteral("NUMERODOCTO"), pagina), "rdcbParcela");
    rdcbParcela->setEditable(true);
    // The combo is editable, so ÚNICA and ENTRADA are offered while any other instalment label can
    // still be typed.
    rdcbParcela->setItems({QStringLiteral("ÚNICA"), QStringLiteral("ENTRADA")});
    ddataVencimento = nomear(new DbDateEdit(dsPagto, QStringLiteral("DATAVENCTO"), pagina), "ddataVencimento");
    rdceValor = Montagem::edit(pagina, "rdceValor", dsPagto, "VALOR");
    rdceValorDesconto = Montagem::edit(pagina, "rdceValorDesconto", dsPagto, "VALORDESCONTO");
    rdceValorAcrescimo = Montagem::edit(pagina, "rdceValorAcrescimo", dsPagto, "VALORACRESCIMO");
    rdceValorTotal = Montagem::edit(pagina, "rdceValorTotal", dsPagto, "VALORTOTAL");
    bbTotalizar = Montagem::botao(pagina, "bbTotalizar", QStringLiteral("="));
    bbTotalizar->setToolTip(QStringLiteral("Totalizar valores"));
    rdceAtendentePagto = Montagem::edit(pagina, "rdceAtendentePagto", dsPagto, "ATENDENTE");
    rdceAtendentePagto->setReadOnly(true);
    rdcbInfoPagto = Montagem::edit(pagina, "rdcbInfoPagto", dsPagto, "INFOPAGTOS");
    // c counts grid columns. Each coluna puts its label in row 0 and its editor in row 1. The "="
    // button takes a column with no label. After Atendente, c is 8, so the additional-information
    // editor in row 3 spans all 8 columns.
    int c = 0;
    const auto coluna = [&](const QString &r, QWidget *w) {
        auto *rotulo = new QLabel(r, pagina);
        rotulo->setBuddy(w);
        editores->addWidget(rotulo, 0, c);
        editores->addWidget(w, 1, c++);
    };
    coluna(QStringLiteral("Parcela"), rdcbParcela);
    coluna(QStringLiteral("Vencimento"), ddataVencimento);
    coluna(QStringLiteral("Valor"), rdceValor);
    coluna(QStringLiteral("Desconto"), rdceValorDesconto);
    coluna(QStringLiteral("Acréscimo"), rdceValorAcrescimo);
    coluna(QStringLiteral("Valor Total"), rdceValorTotal);
    editores->addWidget(bbTotalizar, 1, c++);
    coluna(QStringLiteral("Atendente"), rdceAtendentePagto);
    auto *rotuloInfo = new QLabel(QStringLiteral("Informações Adicionais"), pagina);
    rotuloInfo->setBuddy(rdcbInfoPagto);
    editores->addWidget(rotuloInfo, 2, 0, 1, 2);
    editores->addWidget(rdcbInfoPagto, 3, 0, 1, c);
    l->addLayout(editores);

    auto *recebimento = nomear(new QGroupBox(QStringLiteral(" Recebimento"), pagina), "gbRecebimento");
    auto *rl = new QHBoxLayout(recebimento);
    // The receipt box only shows data: its date, paid value, method and check box are all
    // read-only here, and only Estornar acts.
    ddeRecebimento = nomear(new DbDateEdit(dsPagto, QStringLiteral("DATAPAGTO"), recebimento), "ddeRecebimento");
    ddeRecebimento->setReadOnly(true);
    dbeValorPago = Montagem::edit(recebimento, "dbeValorPago", dsPagto, "VALORPAGO");
    dbeValorPago->setReadOnly(true);
    dbeFormaPagto = Montagem::edit(recebimento, "dbeFormaPagto", dsPagto, "FORMAPAGAMENTO");
    dbeFormaPagto->setReadOnly(true);
    dcheckRecebido = nomear(new DbCheckBox(QStringLiteral("Recebido"), dsPagto, QStringLiteral("RECEBIDO"), recebimento),
                            "dcheckRecebido");
    dcheckRecebido->setReadOnly(true);
    bbEstornar = Montagem::botao(recebimento, "bbEstornar", QStringLiteral("Estornar"));
    for (QWidget *w : std::initializer_list<QWidget *>{ddeRecebimento, dbeValorPago, dbeFormaPagto, dcheckRecebido, bbEstornar})
        rl->addWidget(w);
    l->addWidget(recebimento);

    auto *botoes = new QHBoxLayout;
    bbNovoPagto = Montagem::botao(pagina, "bbNovoPagto", QStringLiteral("Novo"));
    bbConfirmarPg = Montagem::botao(pagina, "bbConfirmarPg", QStringLiteral("Confirmar"));
    bbCancelarPg = Montagem::botao(pagina, "bbCancelarPg", QStringLiteral("Cancelar"));
    bbExcluirPg = Montagem::botao(pagina, "bbExcluirPg", QStringLiteral("Excluir"));
    bbApagaParcelas = Montagem::botao(pagina, "bbApagaParcelas", QStringLiteral("Apagar"));
    for (QWidget *w : std::initializer_list<QWidget *>{bbNovoPagto, bbConfirmarPg, bbCancelarPg, bbExcluirPg, bbApagaParcelas})
        botoes->addWidget(w);
    botoes->addStretch();
    // The instalment count is the order's QUANTPARCELAS (through dsPedido), which
    // bbGerarParcelasClick requires to be above zero.
    DBAdvSpinEdit1 = Montagem::edit(pagina, "DBAdvSpinEdit1", dsPedido, "QUANTPARCELAS");
    DBAdvSpinEdit1->setMaximumWidth(60);
    bbGerarParcelas2 = Montagem::botao(pagina, "bbGerarParcelas2", QStringLiteral("Gerar Parcelas"));
    botoes->addWidget(DBAdvSpinEdit1);
    botoes->addWidget(bbGerarParcelas2);
    l->addLayout(botoes);
    return pagina;
}

void TTelaPedido::ligarFinanceiro()
{
    // Every button runs its handler through executar, so an item note being typed is written
    // first, refusals stop quietly and other errors are shown. The grid's double-click takes the
    // same route to receive.
    const auto liga = [this](QPushButton *b, void (TTelaPedido::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { executar([this, f] { (this->*f)(); }); });
    };
    liga(bbGerarParcelas, &TTelaPedido::bbGerarParcelasClick);
    liga(bbGerarParcelas2, &TTelaPedido::bbGerarParcelasClick);
    liga(bbNovoPagto, &TTelaPedido::bbNovoPagtoClick);
    liga(bbConfirmarPg, &TTelaPedido::bbConfirmarPgClick);
    liga(bbCancelarPg, &TTelaPedido::bbCancelarPgClick);
    liga(bbExcluirPg, &TTelaPedido::bbExcluirPgClick);
    liga(bbApagaParcelas, &TTelaPedido::bbApagaParcelasClick);
    liga(bbTotalizar, &TTelaPedido::bbTotalizarClick);
    liga(btnReceber, &TTelaPedido::ReceberParcela1Click);
    liga(bbEstornar, &TTelaPedido::bbEstornarClick);
    connect(rdgPagtos, &QAbstractItemView::doubleClicked, this, [this] { executar([this] { ReceberParcela1Click(); }); });
    // The button states are refreshed on state, data-set, scroll and record changes, and once now,
    // so they start out matching the data.
    for (auto sinal : {&DataSource::stateChanged, &DataSource::dataSetChanged, &DataSource::scrolled})
        connect(dsPagto, sinal, this, [this] { dsPagtoDataChange(); });
    connect(dsPagto, &DataSource::recordChanged, this, [this] { dsPagtoDataChange(); });
    dsPagtoDataChange();
}

void TTelaPedido::bbGerarParcelasClick()
{
    DataSet *p = dmZUV->tbPedido;
    // A pending order edit is confirmed through the order's own Confirmar. If that refuses and the
    // edit remains, no instalments are generated.
    if (p->isEditing()) {
        Avisar(QStringLiteral("Confirmando alterações!"));
        btnConfirmarClick();
        if (p->isEditing())
            return;
    }
    if (TemLinha(dmZUV->tbPagto)
        && Prompt::ask(Prompt::Kind::Warning,
                       QStringLiteral("Já existem parcelas cadastradas!\rDeseja apagá-las e incluir novas parcelas?"),
                       Prompt::Yes | Prompt::No) != Prompt::Yes)
        return;
    // Both the total and the count must be above zero. A total of 300 with 0 instalments only
    // warns. The page switches to Financeiro only when generation succeeds.
    if (Money::fromDouble(p->fieldByName(QStringLiteral("VALORTOTAL"))->asFloat()).isPositive()
        && p->fieldByName(QStringLiteral("QUANTPARCELAS"))->asInteger() > 0) {
        if (Parcelas::GerarParcelas(*dmZUV) && pcPedido->currentWidget() != tsFinanceiro)
            pcPedido->setCurrentWidget(tsFinanceiro);
    } else {
        Prompt::warning(QStringLiteral("Verifique o valor e o número de parcelas para o pedido (ambos > 0)."));
    }
}

void TTelaPedido::bbNovoPagtoClick()
{
    DataSet *p = dmZUV->tbPedido;
    // The order is written before the new instalment is appended, which then takes the order's
    // IDPEDIDO as its link.
    RegrasPedido::GravarPendente(*dmZUV);
    if (p->isEditing())
        p->post();
    dmZUV->tbPagto->append();
    dmZUV->tbPagto->fieldByName(QStringLiteral("IDPEDIDO"))->setValue(p->fieldByName(QStringLiteral("IDPEDIDO"))->value());
    rdcbParcela->setFocus();
}

void TTelaPedido::bbConfirmarPgClick()
{
    // Focus returns to the value only when confirmation is refused and the instalment is still in
    // edit.
    if (!Parcelas::ConfirmarParcela(*dmZUV) && dmZUV->tbPagto->isEditing())
        rdceValor->setFocus();
}

void TTelaPedido::bbCancelarPgClick()
{
    DataSet *g = dmZUV->tbPagto;
    // As with the order, an edit is cancelled directly, while an insert asks first.
    if (g->state() == DataSetState::Edit)
        g->cancel();
    else if (g->state() == DataSetState::Insert && Prompt::question(QStringLiteral("Confirma o cancelamento?")))
        g->cancel();
}

void TTelaPedido::bbExcluirPgClick()
{
    Parcelas::ExcluirParcela(*dmZUV);
}

void TTelaPedido::bbApagaParcelasClick()
{
    Parcelas::ApagarParcelas(*dmZUV);
}

void TTelaPedido::bbTotalizarClick()
{
    Parcelas::TotalizarParcelaClick(*dmZUV);
}

void TTelaPedido::ReceberParcela1Click()
{
    // Receiving needs an order, a row and the hooked command. Pressed from another page, it only
    // moves to Financeiro with a hint, so a second press acts on the chosen instalment.
    if (!haPedido() || !TemLinha(dmZUV->tbPedido) || !ReceberParcela)
        return;
    if (pcPedido->currentWidget() != tsFinanceiro) {
        Avisar(QStringLiteral("Selecione a parcela e clique em<br/>RECEBER"));
        pcPedido->setCurrentWidget(tsFinanceiro);
        return;
    }
    if (!TemLinha(dmZUV->tbPagto)) {
        Prompt::warning(QStringLiteral("Não existem parcelas cadastradas para o pedido!\rSe as parcelas não foram geradas "
                                       "automaticamente, faça a geração manual."));
        pcPedido->setCurrentWidget(tsFinanceiro);
        bbGerarParcelas2->setFocus();
        return;
    }
    // What is pending is written by its own "Confirmar", with its checks and
    // questions, before the money moves; refused there, nothing is received.
    DataSet *p = dmZUV->tbPedido;
    // The instalment's own edit is settled before the order's. If either is still pending after
    // its Confirmar, nothing is received.
    if (dmZUV->tbPagto->isEditing()) {
        bbConfirmarPgClick();
        if (dmZUV->tbPagto->isEditing())
            return;
    }
    if (p->isEditing()) {
        btnConfirmarClick();
        if (p->isEditing())
            return;
        // Instalments that no longer pay the total (as "Confirmar" said) are put right first.
        if (RegrasPedido::ParcelasDivergentes(dmZUV->zcFirebird(), p->fieldByName(QStringLiteral("IDPEDIDO"))->value(),
                                              Dinheiro(p, "VALORTOTAL")))
            return;
    }
    // The status change goes with the receipt itself.
    const bool processando = p->fieldByName(QStringLiteral("STATUS"))->asString() == QLatin1String("Registrado")
                             && p->fieldByName(QStringLiteral("TIPOPEDIDO"))->asString() != QStringLiteral("ORÇAMENTO");
    // Only a "Registrado" order that is not an "ORÇAMENTO" moves to processing. For example, a
    // registered PEDIDO gives true, and a registered ORÇAMENTO or an already "Processando" order
    // gives false.
    if (processando)
        Avisar(QStringLiteral("Alterando Status do pedido: REGISTRADO -> PROCESSANDO."));
    ReceberParcela(this, processando);
}

void TTelaPedido::bbEstornarClick()
{
    // Reversing needs an order, a row and the hooked command, like receiving.
    if (!haPedido() || !TemLinha(dmZUV->tbPedido) || !EstornarParcela)
        return;
    // The reversal acts on the selected instalment as stored: an edit pending
    // here is confirmed or cancelled first, never dropped on the way.
    if (!FechamentoPedido::SemEdicaoPendente(dmZUV->tbPedido, [this] { irParaConfirmar(); })
        || !FechamentoPedido::SemEdicaoPendente(dmZUV->tbPagto, [this] { bbConfirmarPg->setFocus(); }))
        return;
    EstornarParcela(this);
}

void TTelaPedido::dsPagtoDataChange()
{
    DataSet *g = dmZUV->tbPagto;
    const bool editando = g->isEditing();
    const bool temParcelas = TemLinha(g);
    // Confirmar and Cancelar work only while an instalment is in edit. Novo needs no edit, a
    // present order with a row, and an order not locked by PedidoTravado on its STATUS and
    // RECEBIDO.
    bbConfirmarPg->setEnabled(editando);
    bbCancelarPg->setEnabled(editando);
    DataSet *p = dmZUV->tbPedido;
    const bool travado = TemLinha(p)
                         && RegrasPedido::PedidoTravado(p->fieldByName(QStringLiteral("STATUS"))->asString(),
                                                        p->fieldByName(QStringLiteral("RECEBIDO"))->asString());
    bbNovoPagto->setEnabled(!editando && haPedido() && TemLinha(p) && !travado);
    bbExcluirPg->setEnabled(!editando && temParcelas);
    // Receive and reverse need at least one instalment and their main-window command. Delete also
    // needs no edit pending.
    btnReceber->setEnabled(temParcelas && bool(ReceberParcela));
    bbEstornar->setEnabled(temParcelas && bool(EstornarParcela));
    bbApagaParcelas->setEnabled(temParcelas);
    // "Received" is read from the current instalment's RECEBIDO text being "True". Its value,
    // total and due date then become read-only in the button colour; otherwise they show light
    // yellow, while discount and surcharge show white.
    const bool recebida = temParcelas && g->fieldByName(QStringLiteral("RECEBIDO"))->asString() == QLatin1String("True");
    const QColor amarelo(0xFF, 0xFF, 0xDD), face = palette().color(QPalette::Button);
    for (DbEdit *e : {rdceValor, rdceValorTotal}) {
        e->setReadOnly(recebida);
        CorDeFundo(e, recebida ? face : amarelo);
    }
    ddataVencimento->setReadOnly(recebida);
    CorDeFundo(ddataVencimento, recebida ? face : amarelo);
    for (DbEdit *e : {rdceValorDesconto, rdceValorAcrescimo}) {
        e->setReadOnly(recebida);
        CorDeFundo(e, recebida ? face : QColor(Qt::white));
    }
    // A received instalment's payment method and label are disabled along with its values.
    dbeFormaPagto->setEnabled(!recebida);
    rdcbParcela->setEnabled(!recebida);
}

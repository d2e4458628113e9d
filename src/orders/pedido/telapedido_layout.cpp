/*
 * Builds the order and quote dialog of TTelaPedido: a tab widget with the Conteúdo, Status and
 * Financeiro pages above a bar of commands, a context menu whose actions also act as window-wide
 * shortcut keys, and the tab order. montarTela drives it by calling the page builders, then
 * montarMenu, then ordenarTabulacao, which needs the widgets of every page already in their
 * members. Controls bind to dsPedido for the order and dsItem for the selected item. When dmZUV
 * exists, the customer name comes from its dsCadastro. Every widget gets an object name through
 * nomear, and the tab ordering finds the delivery panel's fields by those names.
 */
#include "core/data/dmzuv.h"
#include "orders/pedido/telapedido.h"
#include "orders/pedido/painelentrega.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QAction>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a push button owned by pai, gives it the object name nome, and returns it so callers can
// store it straight in a member pointer.
QPushButton *botao(QWidget *pai, const char *nome, const QString &legenda)
{
    return nomear(new QPushButton(legenda, pai), nome);
}

// Navigator arrows are tool buttons whose text is a single glyph, so the tooltip carries the words
// for what each one does.
QToolButton *botaoNavegador(QWidget *pai, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = nomear(new QToolButton(pai), nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

} // namespace

// Order matters here: the pages are built before they are added, the autoDefault pass runs after
// every button exists, and the tab order comes last because it lists widgets from all pages.
void TTelaPedido::montarTela()
{
    setWindowTitle(QStringLiteral("Cadastro de Pedidos / Orçamentos"));
    // Maximisable, not resized by its border.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Starting size of 1000 by 640; the layouts below grow with the window when it is maximised.
    resize(1000, 640);

    auto *raiz = new QVBoxLayout(this);
    pcPedido = nomear(new QTabWidget(this), "pcPedido");
    // Each builder fills its page's member pointers as it goes and returns the page, which addTab
    // then takes as a child of the tab widget.
    tsConteudo = montarConteudo();
    tsStatus = montarStatus();
    tsFinanceiro = montarFinanceiro();
    pcPedido->addTab(tsConteudo, QStringLiteral(" Conteúdo "));
    pcPedido->addTab(tsStatus, QStringLiteral("Status"));
    pcPedido->addTab(tsFinanceiro, QStringLiteral("Financeiro"));
    // Stretch 1 gives the tabs all the spare height, so the command bar keeps its natural height
    // at the bottom.
    raiz->addWidget(pcPedido, 1);

    auto *barra = new QHBoxLayout;
    btnNovo = botao(this, "btnNovo", QStringLiteral("Novo"));
    btnConfirmar = botao(this, "btnConfirmar", QStringLiteral("Confirmar"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("Cancelar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("Excluir"));
    // The record navigator is a bare container of three tool buttons, so it takes one slot in the
    // bar; zero margins keep it level with the push buttons beside it.
    dbnvgrPedidos = nomear(new QWidget(this), "dbnvgrPedidos");
    auto *nav = new QHBoxLayout(dbnvgrPedidos);
    nav->setContentsMargins(0, 0, 0, 0);
    dbnvgrAnterior = botaoNavegador(dbnvgrPedidos, "dbnvgrAnterior", QStringLiteral("<"), QStringLiteral("Pedido anterior"));
    dbnvgrProximo = botaoNavegador(dbnvgrPedidos, "dbnvgrProximo", QStringLiteral(">"), QStringLiteral("Próximo pedido"));
    dbnvgrAtualizar = botaoNavegador(dbnvgrPedidos, "dbnvgrAtualizar", QStringLiteral("↻"), QStringLiteral("Atualizar"));
    for (QToolButton *b : {dbnvgrAnterior, dbnvgrProximo, dbnvgrAtualizar})
        nav->addWidget(b);
    btnHistorico = botao(this, "btnHistorico", QStringLiteral("Histórico"));
    btnReceber = botao(this, "btnReceber", QStringLiteral("Receber"));
    btnImprimir = botao(this, "btnImprimir", QStringLiteral("Imprimir"));
    bbQrcode = botao(this, "bbQrcode", QStringLiteral("QR Code"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    // The list order is the left-to-right order of the bar; btnFechar is added after the stretch
    // so it sits alone at the right edge.
    for (QWidget *w : std::initializer_list<QWidget *>{btnNovo, btnConfirmar, btnCancelar, btnExcluir, dbnvgrPedidos,
                                                       btnHistorico, btnReceber, btnImprimir, bbQrcode})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(btnFechar);
    raiz->addLayout(barra);
    // findChildren searches recursively, so this also reaches the buttons on every page. In a
    // QDialog, an autoDefault button becomes the default when focused, and Enter presses it. With
    // all of them off, Enter in a field such as campoCodigo does not click a button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // The menu comes after the widgets and the tab order last, since ordenarTabulacao refers to
    // controls from every page and from the delivery panel.
    montarMenu();
    ordenarTabulacao();
}

// Lays out the Conteúdo page on a grid: row 0 is the order header across both columns and row 1
// the item commands. Row 2 holds the item grid in the stretching column 0, beside a side column of
// status, delivery and attachment.
QWidget *TTelaPedido::montarConteudo()
{
    // Without dmZUV the customer-name label gets a null source; montarStatus repeats the same test
    // for its own copy of the name.
    DataSource *cad = dmZUV ? dmZUV->dsCadastro : nullptr;
    // Created without a parent; it is reparented when montarTela adds it as a tab.
    auto *pagina = nomear(new QWidget, "tsConteudo");
    auto *grade = new QGridLayout(pagina);

    auto *topo = new QHBoxLayout;
    topo->addWidget(nomear(new QLabel(QStringLiteral("Pedido nº"), pagina), "lbNumeroPedido"));
    dbtIdPedido = nomear(new DbLabel(dsPedido, QStringLiteral("IDPEDIDO"), pagina), "dbtIdPedido");
    topo->addWidget(dbtIdPedido);
    // Starts as the text "0"; its tooltip says it counts the customer's orders and opens the
    // history when clicked.
    dslPedidos1 = nomear(new QLabel(QStringLiteral("0"), pagina), "dslPedidos1");
    dslPedidos1->setToolTip(QStringLiteral("Quantidade de pedidos do cliente\n(Clique para visualizar o histórico)"));
    topo->addWidget(dslPedidos1);
    dbtCliente = nomear(new DbLabel(cad, QStringLiteral("NOME"), pagina), "dbtCliente");
    // Stretch 1 lets the customer name take the spare width of the header row.
    topo->addWidget(dbtCliente, 1);
    // Three captions in three columns put the order type on one row; unlike the delivery group
    // below, no separate values are passed.
    daorgTipoPedido = nomear(new DbRadioGroup(QStringLiteral("Tipo"), dsPedido, QStringLiteral("TIPOPEDIDO"), pagina),
                              "daorgTipoPedido");
    daorgTipoPedido->setItems({QStringLiteral("ORÇAMENTO"), QStringLiteral("NORMAL"), QStringLiteral("OUTROS")});
    daorgTipoPedido->setColumns(3);
    topo->addWidget(daorgTipoPedido);
    // Row 0, one row high and two columns wide, so the header spans both the grid and the side
    // column.
    grade->addLayout(topo, 0, 0, 1, 2);

    auto *itens = new QHBoxLayout;
    // Not bound to a field. Its tooltip asks for a code followed by Enter, and the autoDefault
    // pass in montarTela keeps that Enter from pressing a button.
    campoCodigo = nomear(new QLineEdit(pagina), "campoCodigo");
    campoCodigo->setToolTip(QStringLiteral("Informe o código do produto/serviço e pressione <Enter>"));
    itens->addWidget(campoCodigo);
    bbIncluirItem = botao(pagina, "bbIncluirItem", QStringLiteral("Incluir"));
    bbExcluirItem = botao(pagina, "bbExcluirItem", QStringLiteral("Excluir"));
    bbAlterarItem = botao(pagina, "bbAlterarItem", QStringLiteral("Alterar"));
    bbCopiar = botao(pagina, "bbCopiar", QStringLiteral("Copiar"));
    bbCopiar->setToolTip(QStringLiteral("Copiar dados de outro pedido"));
    // Same container pattern as the order navigator, here for stepping through items.
    navegadorItens = nomear(new QWidget(pagina), "navegadorItens");
    auto *navItens = new QHBoxLayout(navegadorItens);
    navItens->setContentsMargins(0, 0, 0, 0);
    navItemAnterior = botaoNavegador(navegadorItens, "navItemAnterior", QStringLiteral("<"), QStringLiteral("Item anterior"));
    navItemProximo = botaoNavegador(navegadorItens, "navItemProximo", QStringLiteral(">"), QStringLiteral("Próximo item"));
    navItens->addWidget(navItemAnterior);
    navItens->addWidget(navItemProximo);
    for (QWidget *w : std::initializer_list<QWidget *>{bbIncluirItem, bbExcluirItem, bbAlterarItem, bbCopiar, navegadorItens})
        itens->addWidget(w);
    dslItens = nomear(new QLabel(QStringLiteral("0"), pagina), "dslItens");
    itens->addWidget(dslItens);
    grade->addLayout(itens, 1, 0, 1, 2);

    // The item grid reads dsItem. DESCRICAO is the column marked filling and ValorTotal is marked
    // keptInSight. FRENTE, VERSO and Anexo show as check boxes under one-letter headers.
    rdbgItensPedido = nomear(new DbGrid(dsItem,
                                         {DbGridColumn(QStringLiteral("CODIGOPRODUTO"), QStringLiteral("Código")),
                                          DbGridColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")).filling(),
                                          DbGridColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde.")),
                                          DbGridColumn(QStringLiteral("UNIDADE"), QStringLiteral("Unid.")),
                                          DbGridColumn(QStringLiteral("ValorTotal"), QStringLiteral("Total")).keptInSight(),
                                          DbGridColumn(QStringLiteral("FORMATO"), QStringLiteral("Formato")),
                                          DbGridColumn(QStringLiteral("QUANTVIAS"), QStringLiteral("Vias")),
                                          DbGridColumn(QStringLiteral("MATERIAL"), QStringLiteral("Material")),
                                          DbGridColumn(QStringLiteral("TIPOACABAMENTO"), QStringLiteral("Acabamento")),
                                          DbGridColumn(QStringLiteral("FRENTE"), QStringLiteral("F")).asCheckBox(),
                                          DbGridColumn(QStringLiteral("VERSO"), QStringLiteral("V")).asCheckBox(),
                                          DbGridColumn(QStringLiteral("CORES"), QStringLiteral("Cores")),
                                          DbGridColumn(QStringLiteral("Anexo"), QStringLiteral("A")).asCheckBox()},
                                         pagina),
                              "rdbgItensPedido");
    // Row 2, column 0, which is the column set to stretch at the end of this method.
    grade->addWidget(rdbgItensPedido, 2, 0);

    auto *lado = new QVBoxLayout;
    pnlInfoStatus = nomear(new QFrame(pagina), "pnlInfoStatus");
    pnlInfoStatus->setFrameShape(QFrame::StyledPanel);
    // autoFillBackground makes the frame paint its palette's background, so a colour set on that
    // palette fills the whole panel.
    pnlInfoStatus->setAutoFillBackground(true);
    auto *info = new QFormLayout(pnlInfoStatus);
    dcampoStatus = nomear(new DbLabel(dsPedido, QStringLiteral("STATUS"), pnlInfoStatus), "dcampoStatus");
    info->addRow(QStringLiteral("Status:"), dcampoStatus);
    // A plain label that starts as "NÃO" and is not bound to a field.
    rotuloRecebido2 = nomear(new QLabel(QStringLiteral("NÃO"), pnlInfoStatus), "rotuloRecebido2");
    info->addRow(QStringLiteral("Recebido:"), rotuloRecebido2);
    dbtValorPedido = nomear(new DbLabel(dsPedido, QStringLiteral("VALORTOTAL"), pnlInfoStatus), "dbtValorPedido");
    info->addRow(QStringLiteral("Valor:"), dbtValorPedido);
    edbcbFaturado = nomear(new DbCheckBox(QStringLiteral("Faturado"), dsPedido, QStringLiteral("FATURADO"), pnlInfoStatus),
                            "edbcbFaturado");
    // Read-only here; the Status page binds dcheckFaturado to the same FATURADO field without that
    // restriction.
    edbcbFaturado->setReadOnly(true);
    info->addRow(edbcbFaturado);
    // Binds to dmZUV's dsPedido when dmZUV exists, otherwise to the dialog's own dsPedido. It is
    // editable, so text outside the list can be typed, and the list shows ten entries at a time.
    dcbxDescricao = nomear(new DbComboBox(dmZUV ? dmZUV->dsPedido : dsPedido, QStringLiteral("DESCRICAOPEDIDO"), pnlInfoStatus),
                            "dcbxDescricao");
    dcbxDescricao->setEditable(true);
    dcbxDescricao->setMaxVisibleItems(10);
    info->addRow(QStringLiteral("Descrição:"), dcbxDescricao);
    lado->addWidget(pnlInfoStatus);

    dgrupoEnderecoTipo = nomear(new DbRadioGroup(QStringLiteral("Entrega"), dsPedido, QStringLiteral("ENDERECOTIPO"), pagina),
                                 "dgrupoEnderecoTipo");
    // Each caption is paired with the value at the same position, "mesmo" or "outro"; the
    // order-type group above passes captions only.
    dgrupoEnderecoTipo->setItems({QStringLiteral("O Mesmo"), QStringLiteral("Outro Destinatário")},
                                 {QStringLiteral("mesmo"), QStringLiteral("outro")});
    dgrupoEnderecoTipo->setColumns(2);
    botaoCEP = botao(pagina, "botaoCEP", QStringLiteral("CEP"));
    // The CEP lookup button starts disabled.
    botaoCEP->setEnabled(false);
    // The address choice and its lookup on one line: the column fits a laptop's height.
    auto *tipoEntrega = new QHBoxLayout;
    tipoEntrega->addWidget(dgrupoEnderecoTipo, 1);
    // The group stretches and the button is aligned to the bottom, so it lines up with the radio
    // buttons rather than the group title.
    tipoEntrega->addWidget(botaoCEP, 0, Qt::AlignBottom);
    lado->addLayout(tipoEntrega);
    // The delivery panel is built against this dialog. ordenarTabulacao finds its fields by object
    // names such as dbeDestinatario, so those names must not change.
    lado->addWidget(PainelEntrega::Montar(*this, pagina));

    // The selected item's attachment: file and its command, then notes and date.
    auto *anexo = new QGridLayout;
    // Makes a caption with its field set as buddy, so a mnemonic in the caption would move focus
    // to the field.
    const auto rotulo = [pagina](const QString &texto, QWidget *campo) {
        auto *r = new QLabel(texto, pagina);
        r->setBuddy(campo);
        return r;
    };
    rdbxArquivo = Montagem::edit(pagina, "rdbxArquivo", dsItem, "ARQUIVO");
    bbAbrirArquivo = botao(pagina, "bbAbrirArquivo", QStringLiteral("Abrir"));
    anexo->addWidget(rotulo(QStringLiteral("Anexo:"), rdbxArquivo), 0, 0);
    // Row 0 has the caption in column 0, the file field over columns 1 and 2, and Abrir in column
    // 3. Row 1 has the notes in column 1 and the date caption and value in columns 2 and 3, so
    // column 1 is the one that stretches.
    anexo->addWidget(rdbxArquivo, 0, 1, 1, 2);
    anexo->addWidget(bbAbrirArquivo, 0, 3);
    dbeObsItem = Montagem::edit(pagina, "dbeObsItem", dsItem, "OBSERVACOES");
    dtextoDataItem = nomear(new DbLabel(dsItem, QStringLiteral("DATACADASTRO"), pagina), "dtextoDataItem");
    anexo->addWidget(rotulo(QStringLiteral("Obs.:"), dbeObsItem), 1, 0);
    anexo->addWidget(dbeObsItem, 1, 1);
    anexo->addWidget(rotulo(QStringLiteral("Data:"), dtextoDataItem), 1, 2);
    anexo->addWidget(dtextoDataItem, 1, 3);
    anexo->setColumnStretch(1, 1);
    lado->addLayout(anexo);
    // The stretch keeps the side column packed at the top when the window is taller than its
    // contents.
    lado->addStretch();
    grade->addLayout(lado, 2, 1);
    grade->setColumnStretch(0, 1);
    return pagina;
}

// Lays out the Status page: the customer name on row 0, the stage choice and a grid of order data
// on row 1, the totals and dates across row 2, and an empty stretching row 3 below.
QWidget *TTelaPedido::montarStatus()
{
    DataSource *cad = dmZUV ? dmZUV->dsCadastro : nullptr;
    auto *pagina = nomear(new QWidget, "tsStatus");
    auto *grade = new QGridLayout(pagina);

    dbtCliente2 = nomear(new DbLabel(cad, QStringLiteral("NOME"), pagina), "dbtCliente2");
    grade->addWidget(dbtCliente2, 0, 0, 1, 2);
    // Captions carry a step number, while the values paired with them are the bare stage names,
    // such as "Registrado".
    drgStatus = nomear(new DbRadioGroup(QStringLiteral(" Etapa "), dsPedido, QStringLiteral("STATUS"), pagina), "drgStatus");
    drgStatus->setItems({QStringLiteral(" 1. Registrado"), QStringLiteral(" 2. Processando"), QStringLiteral(" 3. Pendente"),
                         QStringLiteral(" 4. Entregue"), QStringLiteral(" 5. Finalizado"), QStringLiteral(" 6. Cancelado")},
                        {QStringLiteral("Registrado"), QStringLiteral("Processando"), QStringLiteral("Pendente"),
                         QStringLiteral("Entregue"), QStringLiteral("Finalizado"), QStringLiteral("Cancelado")});
    grade->addWidget(drgStatus, 1, 0);

    // Two pairs a line, in reading order: the page fits a laptop's height.
    auto *dados = new QGridLayout;
    // dado places the next caption and field pair: pair d goes to row d/2 and column (d%2)*2. The
    // third pair (d = 2) lands at row 1, column 0, and the fourth at row 1, column 2. An empty
    // caption makes the widget span both cells, for check boxes that carry their own text.
    int d = 0;
    const auto dado = [&](const QString &rotulo, QWidget *w) {
        const int lin = d / 2, col = (d % 2) * 2;
        ++d;
        if (rotulo.isEmpty()) {
            dados->addWidget(w, lin, col, 1, 2);
            return;
        }
        auto *r = new QLabel(rotulo, pagina);
        r->setBuddy(w);
        dados->addWidget(r, lin, col);
        dados->addWidget(w, lin, col + 1);
    };
    dcampoSituacao = Montagem::edit(pagina, "dcampoSituacao", dsPedido, "SITUACAO");
    dcampoSituacao->setAutoFillBackground(true);
    dado(QStringLiteral("Situação:"), dcampoSituacao);
    dcampoObservacoes = Montagem::edit(pagina, "dcampoObservacoes", dsPedido, "OBSERVACOES");
    dado(QStringLiteral("Observações:"), dcampoObservacoes);
    dcampoAtendente = Montagem::edit(pagina, "dcampoAtendente", dsPedido, "ATENDENTE");
    // Read-only, like the delivery person field further down: shown here but not typed into.
    dcampoAtendente->setReadOnly(true);
    dado(QStringLiteral("Atendente:"), dcampoAtendente);
    edcbObjetoContrato = nomear(new DbComboBox(dsPedido, QStringLiteral("OBJETOCONTRATO"), pagina), "edcbObjetoContrato");
    edcbObjetoContrato->setEditable(true);
    edcbObjetoContrato->setMaxVisibleItems(15);
    dado(QStringLiteral("Objeto do contrato:"), edcbObjetoContrato);
    rdceValorContrato = Montagem::edit(pagina, "rdceValorContrato", dsPedido, "VALORCONTRATO");
    dado(QStringLiteral("Valor do contrato:"), rdceValorContrato);
    dbeValidade = Montagem::edit(pagina, "dbeValidade", dsPedido, "VALIDADECONTRATO");
    dado(QStringLiteral("Validade:"), dbeValidade);
    dbeNfe = Montagem::edit(pagina, "dbeNfe", dsPedido, "NOTANUMERO");
    dado(QStringLiteral("Número NF(S)-e"), dbeNfe);
    dbeCodVer = Montagem::edit(pagina, "dbeCodVer", dsPedido, "NOTACODVER");
    dado(QStringLiteral("Cód.Verificação"), dbeCodVer);
    dbeRemessa = Montagem::edit(pagina, "dbeRemessa", dsPedido, "REMESSA");
    dado(QStringLiteral("Nº Remessa / Comanda"), dbeRemessa);
    rdceEntregador = Montagem::edit(pagina, "rdceEntregador", dsPedido, "ENTREGADOR");
    rdceEntregador->setReadOnly(true);
    dado(QStringLiteral("Entregador:"), rdceEntregador);
    dcampoComissao = Montagem::edit(pagina, "dcampoComissao", dsPedido, "COMISSAOENTREGADOR");
    dado(QStringLiteral("Comissão:"), dcampoComissao);
    dcheckFaturado = nomear(new DbCheckBox(QStringLiteral("Faturado"), dsPedido, QStringLiteral("FATURADO"), pagina),
                             "dcheckFaturado");
    dcheckFaturado->setToolTip(QStringLiteral("Pedido faturado (mensal/acumulado)"));
    // Twelfth pair, d = 11, spans row 5, columns 2 and 3; edcbRetirada follows at row 6, columns 0
    // and 1.
    dado(QString(), dcheckFaturado);
    edcbRetirada = nomear(new DbCheckBox(QStringLiteral("Retirar no Balcão / Loja"), dsPedido, QStringLiteral("RETIRAR"), pagina),
                           "edcbRetirada");
    dado(QString(), edcbRetirada);
    dbeCondicoes = Montagem::edit(pagina, "dbeCondicoes", dsPedido, "CONDICOESPAGAMENTO");
    dado(QStringLiteral("Condições:"), dbeCondicoes);
    dtextoDataAlteracao = nomear(new DbLabel(dsPedido, QStringLiteral("DATAALTERACAO"), pagina), "dtextoDataAlteracao");
    // The fifteenth and last pair, d = 14, sits alone on row 7, leaving columns 2 and 3 of that
    // row empty.
    dado(QStringLiteral("Alterado em:"), dtextoDataAlteracao);
    // Columns 1 and 3 hold the fields and share the spare width equally, while the caption columns
    // stay narrow.
    dados->setColumnStretch(1, 1);
    dados->setColumnStretch(3, 1);
    grade->addLayout(dados, 1, 1);

    auto *totais = new QGridLayout;
    dbeValorPedido = Montagem::edit(pagina, "dbeValorPedido", dsPedido, "VALORPEDIDO");
    dbeValorPedido->setReadOnly(true);
    botaoSomaItens = botao(pagina, "botaoSomaItens", QStringLiteral("Σ"));
    dbeAcrescimo = Montagem::edit(pagina, "dbeAcrescimo", dsPedido, "VALORACRESCIMO");
    dbeDesconto = Montagem::edit(pagina, "dbeDesconto", dsPedido, "VALORDESCONTO");
    dbeTotalPedido = Montagem::edit(pagina, "dbeTotalPedido", dsPedido, "VALORTOTAL");
    dbeTotalPedido->setReadOnly(true);
    botaoTotalPedido = botao(pagina, "botaoTotalPedido", QStringLiteral("Totalizar"));
    ddeDataEntregaFinal = nomear(new DbDateEdit(dsPedido, QStringLiteral("DATAENTREGAFINAL"), pagina), "ddeDataEntregaFinal");
    ddeDataPedido = nomear(new DbDateEdit(dsPedido, QStringLiteral("DATAPEDIDO"), pagina), "ddeDataPedido");
    dbaspParcelas = Montagem::edit(pagina, "dbaspParcelas", dsPedido, "QUANTPARCELAS");
    bbGerarParcelas = botao(pagina, "bbGerarParcelas", QStringLiteral("Gerar"));
    dasePrazoPagto = Montagem::edit(pagina, "dasePrazoPagto", dsPedido, "QUANTIDADEITENS");
    // Two columns of four: the amounts, then the dates and the billing.
    int l = 0;
    // linha fills two blocks of four rows, three cells each. Call l goes to row l%4 and column
    // (l/4)*3, with the caption there, the field one column right and the optional extra two
    // columns right. The fifth call, "Entregue em" with l = 4, lands at row 0, column 3.
    const auto linha = [&](const QString &rotulo, QWidget *w, QWidget *extra = nullptr) {
        const int lin = l % 4, col = (l / 4) * 3;
        auto *r = new QLabel(rotulo, pagina);
        r->setBuddy(w);
        totais->addWidget(r, lin, col);
        totais->addWidget(w, lin, col + 1);
        if (extra)
            totais->addWidget(extra, lin, col + 2);
        ++l;
    };
    // Subtotal is call l = 0: caption in column 0, field in column 1, and the Σ button in column
    // 2.
    linha(QStringLiteral("Subtotal:"), dbeValorPedido, botaoSomaItens);
    linha(QStringLiteral("Acréscimo:"), dbeAcrescimo);
    linha(QStringLiteral("Desconto:"), dbeDesconto);
    linha(QStringLiteral("Total:"), dbeTotalPedido, botaoTotalPedido);
    linha(QStringLiteral("Entregue em"), ddeDataEntregaFinal);
    linha(QStringLiteral("Data do pedido:"), ddeDataPedido);
    linha(QStringLiteral("Parcelas:"), dbaspParcelas, bbGerarParcelas);
    linha(QStringLiteral("Prazo Cobrança"), dasePrazoPagto, nomear(new QLabel(QStringLiteral("dias"), pagina), "lbDias"));
    // Row 2 of the page grid, across both columns, below the stage choice and the data grid.
    grade->addLayout(totais, 2, 0, 1, 2);
    grade->setRowStretch(3, 1);   // what the page has left goes below
    return pagina;
}

// Creates PopupMenu1 before any acaoMenu call, since each action is added to it. Separators split
// the menu into order commands, navigation, printing and help.
void TTelaPedido::montarMenu()
{
    PopupMenu1 = nomear(new QMenu(this), "PopupMenu1");
    acaoMenu(QStringLiteral("Incluirpedido1"), QStringLiteral("Incluir Pedido"), QKeySequence(Qt::Key_F4),
             [this] { Incluirpedido1Click(); });
    acaoMenu(QStringLiteral("Incluiritem1"), QStringLiteral("Incluir Item"), QKeySequence(Qt::Key_F3),
             [this] { Incluiritem1Click(); });
    acaoMenu(QStringLiteral("Totalizarpedido1"), QStringLiteral("Totalizar Pedido"), QKeySequence(Qt::Key_F5),
             [this] { Totalizarpedido1Click(); });
    acaoMenu(QStringLiteral("Finalizarpedido1"), QStringLiteral("Finalizar Pedido"), QKeySequence(Qt::Key_F6),
             [this] { botaoSomaItensClick(); });
    // When ReceberParcela evaluates false at build time, an empty handler is passed and acaoMenu
    // disables the action; AbrirHistorico below is treated the same way.
    acaoMenu(QStringLiteral("ReceberParcela1"), QStringLiteral("Receber Parcela"), QKeySequence(Qt::Key_F8),
             ReceberParcela ? std::function<void()>([this] { ReceberParcela1Click(); }) : std::function<void()>());
    acaoMenu(QStringLiteral("Historico1"), QStringLiteral("Histórico"), QKeySequence(QStringLiteral("Ctrl+H")),
             AbrirHistorico ? std::function<void()>([this] { AbrirHistorico(this); }) : std::function<void()>());
    PopupMenu1->addSeparator();
    acaoMenu(QStringLiteral("PedidoAnterior1"), QStringLiteral("Pedido Anterior"), QKeySequence(Qt::Key_F1),
             [this] { PedidoAnterior1Click(); });
    acaoMenu(QStringLiteral("ProximoPedido1"), QStringLiteral("Próximo Pedido"), QKeySequence(Qt::Key_F2),
             [this] { ProximoPedido1Click(); });
    PopupMenu1->addSeparator();
    // Printing is wired by ImpressaoPedido::Conectar.
    acaoMenu(QStringLiteral("Imprimir1"), QStringLiteral("Imprimir"), QKeySequence(Qt::Key_F7), {});
    acaoMenu(QStringLiteral("ImprimirCupom1"), QStringLiteral("Imprimir Cupom"), QKeySequence(Qt::Key_F9), {});
    // An empty key sequence leaves the action without a shortcut, reachable only from the menu.
    acaoMenu(QStringLiteral("ImprimirCupomMod21"), QStringLiteral("Imprimir Cupom Mod.2"), {}, {});
    acaoMenu(QStringLiteral("ImprimirRecibo1"), QStringLiteral("Imprimir Recibo"), QKeySequence(Qt::Key_F10), {});
    acaoMenu(QStringLiteral("ImprimirOrdemdeServico1"), QStringLiteral("Imprimir Ordem de Servico"), QKeySequence(Qt::Key_F11), {});
    acaoMenu(QStringLiteral("ImprimirOrcamento1"), QStringLiteral("Imprimir Orçamento"), QKeySequence(Qt::Key_F12), {});
    acaoMenu(QStringLiteral("ImprimirContrato1"), QStringLiteral("Imprimir Contrato"), {}, {});
    acaoMenu(QStringLiteral("ImprimirProtocolo1"), QStringLiteral("Imprimir Protocolo"), {}, {});
    acaoMenu(QStringLiteral("ImprimirProtocoloComCanhoto1"), QStringLiteral("Imprimir Protocolo com Canhoto"), {}, {});
    acaoMenu(QStringLiteral("ExportarparaPDF1"), QStringLiteral("Exportar para PDF"), {}, {});
    PopupMenu1->addSeparator();
    acaoMenu(QStringLiteral("Ajuda1"), QStringLiteral("Ajuda"), {}, [this] { Ajuda1Click(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // With CustomContextMenu the dialog emits customContextMenuRequested with a position in its
    // own coordinates, which mapToGlobal converts to screen coordinates for popup.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); });
}

// Makes one menu action owned by the dialog and named nome, and adds it to both PopupMenu1 and the
// dialog so its shortcut fires without the menu open. Returns the action.
QAction *TTelaPedido::acaoMenu(const QString &nome, const QString &legenda, const QKeySequence &atalho,
                               const std::function<void()> &acao)
{
    auto *a = new QAction(legenda, this);
    a->setObjectName(nome);
    a->setShortcut(atalho);
    // WindowShortcut limits the key to while this dialog's window is the active one.
    a->setShortcutContext(Qt::WindowShortcut);
    PopupMenu1->addAction(a);
    addAction(a);   // the keys work from every control
    // The handler is copied into the lambda and runs through executar; without a handler the
    // action stays listed but disabled.
    if (acao)
        connect(a, &QAction::triggered, this, [this, acao] { executar(acao); });
    else
        a->setEnabled(false);
    return a;
}

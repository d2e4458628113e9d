// Widgets and layout of the cash book; behaviour lives in telacaixa*.cpp.
#include "orders/caixa/caixa_dados.h"
#include "orders/caixa/telacaixa.h"

#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/nomear.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a named push button with an optional tooltip; an empty dica leaves the button with no
// tooltip. Turning off autoDefault keeps the focused button from becoming the default button, so
// pressing Enter in a field does not click it when the screen sits inside a dialog.
QPushButton *botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica = QString())
{
    auto *b = nomear(new QPushButton(texto, pai), nome);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

// Used for the credit, debit, total and balance boxes on the list page. They are read-only, so
// they can only be filled by code, and right-aligned so the amounts line up.
QLineEdit *caixaValor(QWidget *pai, const char *nome)
{
    auto *e = nomear(new QLineEdit(pai), nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Date edit with no data source or field, unlike the ones on the record page: it only holds a
// filter value, and its own caption replaces a separate QLabel.
DbDateEdit *campoData(QWidget *pai, const char *nome, const QString &rotulo)
{
    auto *d = nomear(new DbDateEdit(pai), nome);
    d->setRotulo(rotulo);
    return d;
}

} // namespace

// Builds the whole window and must run after dsCaixa is set, because montarFicha binds every
// record field to it. montarMenus runs before setMenuBar because it is what creates MainMenu1. The
// two tabs are filled by montarLista and montarFicha, and the footer holds two groups of buttons
// separated by a stretch.
void TTelaCaixa::montarTela()
{
    setObjectName(QStringLiteral("TelaCaixa"));
    setWindowTitle(QStringLiteral("Controle de Lançamentos de Caixa, Contas a Pagar e Receber"));
    resize(1000, 640);

    auto *raiz = new QVBoxLayout(this);
    montarMenus();
    // setMenuBar places the bar above all the layout's items instead of adding it as one of them.
    raiz->setMenuBar(MainMenu1);
    LabelTitulo = nomear(new QLabel(QStringLiteral("Listagem de Lançamentos"), this), "LabelTitulo");
    // The title uses the widget's default font, made bold and three points larger, so a 9-point
    // default becomes 12 points.
    QFont f = LabelTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    LabelTitulo->setFont(f);
    raiz->addWidget(LabelTitulo);

    // The tabs are added in this order, so Lista gets index 0 and Ficha index 1; code that
    // switches pages by index depends on this order.
    pcCaixa = nomear(new QTabWidget(this), "pcCaixa");
    tsLista = nomear(new QWidget(pcCaixa), "tsLista");
    tsFicha = nomear(new QWidget(pcCaixa), "tsFicha");
    pcCaixa->addTab(tsLista, QStringLiteral(" Lista "));
    pcCaixa->addTab(tsFicha, QStringLiteral(" Ficha "));
    montarLista(tsLista);
    montarFicha(tsFicha);
    // A stretch factor of 1 gives all spare vertical space to the tabs, so the title and footer
    // keep their natural height.
    raiz->addWidget(pcCaixa, 1);

    auto *rodape = new QHBoxLayout;
    pnlBotoes = nomear(new QWidget(this), "pnlBotoes");
    // Zero margins keep the buttons inside pnlBotoes level with the report buttons, which are
    // added straight into the footer layout.
    auto *lb = new QHBoxLayout(pnlBotoes);
    lb->setContentsMargins(0, 0, 0, 0);
    botaoNovaReceita = botao(pnlBotoes, "botaoNovaReceita", QStringLiteral("Nova Receita"), QStringLiteral("Inserir nova receita"));
    botaoNovaDespesa = botao(pnlBotoes, "botaoNovaDespesa", QStringLiteral("Nova Despesa"), QStringLiteral("Inserir nova despesa"));
    botaoConfirmar = botao(pnlBotoes, "botaoConfirmar", QStringLiteral("Confirmar"));
    botaoCancelar = botao(pnlBotoes, "botaoCancelar", QStringLiteral("Cancelar"));
    botaoExcluir = botao(pnlBotoes, "botaoExcluir", QStringLiteral("Excluir"), QStringLiteral("Excluir registro"));
    for (QPushButton *b : {botaoNovaReceita, botaoNovaDespesa, botaoConfirmar, botaoCancelar, botaoExcluir})
        lb->addWidget(b);
    // Confirmar and Cancelar start disabled, so whatever should make them usable has to enable
    // them explicitly.
    botaoConfirmar->setEnabled(false);
    botaoCancelar->setEnabled(false);
    rodape->addWidget(pnlBotoes);
    rodape->addStretch();
    // These four buttons belong to the window, not to pnlBotoes. Disabling or hiding that panel,
    // which also disables its children in Qt, therefore leaves them usable.
    botaoRelatorio = botao(this, "botaoRelatorio", QStringLiteral("Relatório"));
    botaoExportar = botao(this, "botaoExportar", QStringLiteral("Exportar"));
    botaoRecibo = botao(this, "botaoRecibo", QStringLiteral("Recibo"));
    botaoFechar = botao(this, "botaoFechar", QStringLiteral("Fechar"));
    for (QPushButton *b : {botaoRelatorio, botaoExportar, botaoRecibo, botaoFechar})
        rodape->addWidget(b);
    raiz->addLayout(rodape);
}

// Creates the menu bar with the Registros and Ferramentas menus. Each action is stored in its
// member and also given an object name, so it can also be found by name, as the widgets named
// through nomear can.
void TTelaCaixa::montarMenus()
{
    MainMenu1 = nomear(new QMenuBar(this), "MainMenu1");
    auto acao = [this](QMenu *menu, const char *nome, const QString &texto) {
        QAction *a = menu->addAction(texto);
        // The names are plain ASCII C strings, so reading them as Latin-1 keeps them unchanged.
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    QMenu *registros = MainMenu1->addMenu(QStringLiteral("Registros"));
    registros->setObjectName(QStringLiteral("Registros1"));
    NovaReceita1 = acao(registros, "NovaReceita1", QStringLiteral("Nova Receita"));
    NovaDespesa1 = acao(registros, "NovaDespesa1", QStringLiteral("Nova Despesa"));
    registros->addSeparator();
    ExibirAtualizarLancamentos1 = acao(registros, "ExibirAtualizarLancamentos1", QStringLiteral("Exibir/atualizar lançamentos"));
    AtualizarSaldo1 = acao(registros, "AtualizarSaldo1", QStringLiteral("Atualizar Saldo"));
    Registroanterior1 = acao(registros, "Registroanterior1", QStringLiteral("Registro anterior"));
    Proximoregistro1 = acao(registros, "Proximoregistro1", QStringLiteral("Próximo registro"));
    LocalizarNumDocto1 = acao(registros, "LocalizarNumDocto1", QStringLiteral("Localizar Num. Docto"));
    LocalizarNumLancamento1 = acao(registros, "LocalizarNumLancamento1", QStringLiteral("Localizar Num. Lançamento"));
    QMenu *ferramentas = MainMenu1->addMenu(QStringLiteral("Ferramentas"));
    ferramentas->setObjectName(QStringLiteral("Ferramentas1"));
    Calculadora1 = acao(ferramentas, "Calculadora1", QStringLiteral("Calculadora"));
    Historicosdecaixa1 = acao(ferramentas, "Historicosdecaixa1", QStringLiteral("Históricos de caixa"));
}

// The filter box is a grid with captions in row 0 and controls in row 1, one pair per column. For
// example, "Atalho" sits at (0,1) above cbxAtalho at (1,1). Row 2 holds the sort options and the
// Exibir button. Below the box come the grid and a footer with navigation and totals.
void TTelaCaixa::montarLista(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    auto *filtros = nomear(new QGroupBox(QStringLiteral("Selecione o período dos lançamentos"), pagina), "pnlFiltros");
    auto *g = new QGridLayout(filtros);
    dteInicio = campoData(filtros, "dteInicio", QStringLiteral("Início do período"));
    dteFim = campoData(filtros, "dteFim", QStringLiteral("Fim do período"));
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dteInicio);
    periodo->addWidget(new QLabel(QStringLiteral(" a "), filtros));
    periodo->addWidget(dteFim);
    // The period pair has no caption in row 0, because each date edit carries its own caption set
    // through campoData.
    g->addLayout(periodo, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Atalho"), filtros), 0, 1);
    cbxAtalho = nomear(new QComboBox(filtros), "cbxAtalho");
    cbxAtalho->setToolTip(QStringLiteral("Clique aqui para seleção rápida do período"));
    // Only the shortcut and situation combos get their entries here, from the lists in
    // caixa_dados. The category, payment and operator combos are created empty.
    cbxAtalho->addItems(AtalhosCaixa());
    g->addWidget(cbxAtalho, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Situação"), filtros), 0, 2);
    comboSituacao = nomear(new QComboBox(filtros), "comboSituacao");
    comboSituacao->addItems(SituacoesCaixa());
    g->addWidget(comboSituacao, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Categoria / Conta"), filtros), 0, 3);
    comboCategoriaCaixa = nomear(new QComboBox(filtros), "comboCategoriaCaixa");
    g->addWidget(comboCategoriaCaixa, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Forma de Pagamento"), filtros), 0, 4);
    cbFormaPagamento1 = nomear(new QComboBox(filtros), "cbFormaPagamento1");
    g->addWidget(cbFormaPagamento1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Operador"), filtros), 0, 5);
    cbOperador = nomear(new QComboBox(filtros), "cbOperador");
    g->addWidget(cbOperador, 1, 5);

    auto *ordem = new QHBoxLayout;
    ordem->addWidget(new QLabel(QStringLiteral("Ordenar por:"), filtros));
    // Two button groups make the sort field and the sort direction two separate exclusive choices.
    // Without them, Qt would treat all four radio buttons under the same parent as one exclusive
    // set, and picking a direction would clear the chosen date field. No button starts checked.
    auto *grupoData = new QButtonGroup(filtros);
    auto *grupoDirecao = new QButtonGroup(filtros);
    rbDataLancto = nomear(new QRadioButton(QStringLiteral("Dt.Lançamento"), filtros), "rbDataLancto");
    rbDataVencto = nomear(new QRadioButton(QStringLiteral("Dt.Vencimento"), filtros), "rbDataVencto");
    rbASC = nomear(new QRadioButton(QStringLiteral("Ascendente"), filtros), "rbASC");
    rbDESC = nomear(new QRadioButton(QStringLiteral("Descendente"), filtros), "rbDESC");
    grupoData->addButton(rbDataLancto);
    grupoData->addButton(rbDataVencto);
    grupoDirecao->addButton(rbASC);
    grupoDirecao->addButton(rbDESC);
    for (QRadioButton *r : {rbDataLancto, rbDataVencto, rbASC, rbDESC})
        ordem->addWidget(r);
    ordem->addStretch();
    // The sort row spans columns 0 to 4, so column 5 of that row holds Exibir, right under the
    // Operador combo.
    g->addLayout(ordem, 2, 0, 1, 5);
    botaoFiltrar = botao(filtros, "botaoFiltrar", QStringLiteral("Exibir"));
    g->addWidget(botaoFiltrar, 2, 5);
    v->addWidget(filtros);

    rdgCaixa = nomear(new DbGrid(pagina), "rdgCaixa");
    // Stretch 1 lets the grid take all the page's spare height above and below the fixed filter
    // box and footer.
    v->addWidget(rdgCaixa, 1);

    auto *base = new QHBoxLayout;
    navPrimeiro = nomear(new QToolButton(pagina), "navPrimeiro");
    navAnterior = nomear(new QToolButton(pagina), "navAnterior");
    navProximo = nomear(new QToolButton(pagina), "navProximo");
    navUltimo = nomear(new QToolButton(pagina), "navUltimo");
    // Each entry pairs a navigation button with its caption and tooltip; the loop unpacks them as
    // b and t.
    const QList<QPair<QToolButton *, QPair<QString, QString>>> nav{
        {navPrimeiro, {QStringLiteral("|<"), QStringLiteral("Primeiro registro")}},
        {navAnterior, {QStringLiteral("<"), QStringLiteral("Registro anterior")}},
        {navProximo, {QStringLiteral(">"), QStringLiteral("Próximo registro")}},
        {navUltimo, {QStringLiteral(">|"), QStringLiteral("Último registro")}}};
    for (const auto &[b, t] : nav) {
        b->setText(t.first);
        b->setToolTip(t.second);
        base->addWidget(b);
    }
    lbRegistro = nomear(new QLabel(pagina), "lbRegistro");
    base->addWidget(lbRegistro);
    base->addStretch();
    // The footer reads as the sum Crédito − Débito = Total, followed by the current balance. All
    // four boxes are read-only.
    EditCredito = caixaValor(pagina, "EditCredito");
    EditDebito = caixaValor(pagina, "EditDebito");
    EditTotal = caixaValor(pagina, "EditTotal");
    EditSaldo = caixaValor(pagina, "EditSaldo");
    EditSaldo->setToolTip(QStringLiteral("Saldo de caixa (recebido/pago) até a data atual"));
    base->addWidget(new QLabel(QStringLiteral("Crédito"), pagina));
    base->addWidget(EditCredito);
    base->addWidget(new QLabel(QStringLiteral("−"), pagina));
    base->addWidget(new QLabel(QStringLiteral("Débito"), pagina));
    base->addWidget(EditDebito);
    base->addWidget(new QLabel(QStringLiteral("="), pagina));
    base->addWidget(new QLabel(QStringLiteral("Total"), pagina));
    base->addWidget(EditTotal);
    lbSaldo = nomear(new QLabel(QStringLiteral("Saldo Atual"), pagina), "lbSaldo");
    base->addWidget(lbSaldo);
    base->addWidget(EditSaldo);
    botaoGravar = botao(pagina, "botaoGravar", QStringLiteral("Atualizar"), QStringLiteral("Gravar dados localmente"));
    base->addWidget(botaoGravar);
    v->addLayout(base);
}

// Builds the record form. Each data-aware widget is bound to a field of dsCaixa by name, so
// dsCaixa must be valid before this runs. The fields sit in a grid of two label/field pairs per
// row, and a group below it holds the repetition options.
void TTelaCaixa::montarFicha(QWidget *pagina)
{
    DataSource *ds = dsCaixa;
    auto *v = new QVBoxLayout(pagina);
    lbTipo = nomear(new QLabel(QStringLiteral("Dados da Receita"), pagina), "lbTipo");
    QFont f = lbTipo->font();
    f.setBold(true);
    lbTipo->setFont(f);
    v->addWidget(lbTipo);

    auto *g = new QGridLayout;
    int linha = 0;
    // The lambda captures linha and g by reference, so each ++linha below starts a new grid row.
    // Logical column c uses grid columns 2c for the caption and 2c+1 for the field: coluna 1 puts
    // the caption in column 2 and the field in column 3. The field gets stretch 1, while the extra
    // buttons keep their natural width. The caption is returned so the caller can name it, as is
    // done for lbRecPag.
    auto campo = [&](const QString &rotulo, QWidget *w, int coluna, QWidget *extra = nullptr, QWidget *extra2 = nullptr) {
        auto *lbl = new QLabel(rotulo, pagina);
        lbl->setBuddy(w);   // names the field in the messages about what was typed in it
        g->addWidget(lbl, linha, coluna * 2);
        auto *h = new QHBoxLayout;
        h->addWidget(w, 1);
        if (extra)
            h->addWidget(extra);
        if (extra2)
            h->addWidget(extra2);
        g->addLayout(h, linha, coluna * 2 + 1);
        return lbl;
    };
    ddeVencimento = nomear(new DbDateEdit(ds, QStringLiteral("DATAVENCIMENTO"), pagina), "ddeVencimento");
    ddeLancamento = nomear(new DbDateEdit(ds, QStringLiteral("DATALANCAMENTO"), pagina), "ddeLancamento");
    campo(QStringLiteral("Data Vencimento"), ddeVencimento, 0);
    campo(QStringLiteral("Data Lançamento"), ddeLancamento, 1);
    ++linha;
    dbeValorCredito = nomear(new DbEdit(ds, QStringLiteral("VALORCREDITO"), pagina), "dbeValorCredito");
    dbeValorDebito = nomear(new DbEdit(ds, QStringLiteral("VALORDEBITO"), pagina), "dbeValorDebito");
    campo(QStringLiteral("Valor do Crédito"), dbeValorCredito, 0);
    campo(QStringLiteral("Valor do Débito"), dbeValorDebito, 1);
    ++linha;
    DBEditDC = nomear(new DbComboBox(ds, QStringLiteral("TIPOLANCAMENTO"), pagina), "DBEditDC");
    // D and C are the only two values, and the combo is disabled, so the user cannot change the
    // entry type here.
    DBEditDC->setItems({QStringLiteral("D"), QStringLiteral("C")});
    DBEditDC->setEnabled(false);
    campo(QStringLiteral("D / C"), DBEditDC, 0);
    // Both radio groups write the same SITUACAO field, each with its own pair of captions. Both
    // are laid out here, and nothing in this method hides either one.
    mdbrgPagto = nomear(new DbRadioGroup(QString(), ds, QStringLiteral("SITUACAO"), pagina), "mdbrgPagto");
    mdbrgPagto->setItems({QStringLiteral("Pago"), QStringLiteral("A Pagar")});
    mdbrgPagto->setColumns(2);
    mdbrgRecbto = nomear(new DbRadioGroup(QString(), ds, QStringLiteral("SITUACAO"), pagina), "mdbrgRecbto");
    mdbrgRecbto->setItems({QStringLiteral("Recebido"), QStringLiteral("A Receber")});
    mdbrgRecbto->setColumns(2);
    auto *situacoes = new QHBoxLayout;
    situacoes->addWidget(mdbrgPagto);
    situacoes->addWidget(mdbrgRecbto);
    // The situation groups have no caption, so they span grid columns 2 and 3, the space of the
    // second label/field pair in this row.
    g->addLayout(situacoes, linha, 2, 1, 2);
    ++linha;
    campoHistorico = nomear(new DbEdit(ds, QStringLiteral("HISTORICO"), pagina), "campoHistorico");
    botaoHistoricoCaixa = botao(pagina, "botaoHistoricoCaixa", QStringLiteral("..."));
    botaoTabelasCaixa = botao(pagina, "botaoTabelasCaixa", QStringLiteral("Config."));
    campo(QStringLiteral("Histórico"), campoHistorico, 0, botaoHistoricoCaixa, botaoTabelasCaixa);
    campoCategoria = nomear(new DbEdit(ds, QStringLiteral("CATEGORIA"), pagina), "campoCategoria");
    botaoSelecionaCategoria = botao(pagina, "botaoSelecionaCategoria", QStringLiteral("..."));
    campo(QStringLiteral("Categoria / Conta"), campoCategoria, 1, botaoSelecionaCategoria);
    ++linha;
    dbeParcela = nomear(new DbEdit(ds, QStringLiteral("NUMPARCELA"), pagina), "dbeParcela");
    cbFormaPagamento2 = nomear(new DbComboBox(ds, QStringLiteral("TIPODOCTO"), pagina), "cbFormaPagamento2");
    // Editable, so a form of payment not in the list can be typed in.
    cbFormaPagamento2->setEditable(true);
    campo(QStringLiteral("Parcela"), dbeParcela, 0);
    campo(QStringLiteral("Forma de Pagamento"), cbFormaPagamento2, 1);
    ++linha;
    dbeNumDocto = nomear(new DbEdit(ds, QStringLiteral("NUMDOCTO"), pagina), "dbeNumDocto");
    // IDCAIXA is shown read-only, as the entry's number.
    dbeNumLancto = nomear(new DbEdit(ds, QStringLiteral("IDCAIXA"), pagina), "dbeNumLancto");
    dbeNumLancto->setReadOnly(true);
    campo(QStringLiteral("Nº Docto."), dbeNumDocto, 0);
    campo(QStringLiteral("Nº Lancto."), dbeNumLancto, 1);
    ++linha;
    dbeClienteFornecedor = nomear(new DbEdit(ds, QStringLiteral("CLIENTEFORNECEDOR"), pagina), "dbeClienteFornecedor");
    lbRecPag = campo(QStringLiteral("Recebido de"), dbeClienteFornecedor, 0);
    // The caption comes from campo without a name; it gets one here because it is the only caption
    // kept in a member.
    lbRecPag->setObjectName(QStringLiteral("lbRecPag"));
    dbeObservacoes = nomear(new DbEdit(ds, QStringLiteral("OBSERVACAO"), pagina), "dbeObservacoes");
    campo(QStringLiteral("Observações"), dbeObservacoes, 1);
    ++linha;
    // A drop-down list: a bank is only chosen, never typed.
    dbcBanco = nomear(new DbComboBox(ds, QStringLiteral("NOMEBANCO"), pagina), "dbcBanco");
    dbcBanco->setToolTip(QStringLiteral("Banco vinculado a entrada ou saída de valores do caixa"));
    campo(QStringLiteral("Banco Vinculado"), dbcBanco, 0);
    dbeOperador = nomear(new DbEdit(ds, QStringLiteral("OPERADOR"), pagina), "dbeOperador");
    campo(QStringLiteral("Operador"), dbeOperador, 1);
    ++linha;
    // A DbLabel only displays DATAHORALANCAMENTO, so the date and time of the last change cannot
    // be edited.
    dbtDataAlteracao = nomear(new DbLabel(ds, QStringLiteral("DATAHORALANCAMENTO"), pagina), "dbtDataAlteracao");
    dbtDataAlteracao->setToolTip(QStringLiteral("data/hora da última inclusão ou alteração"));
    campo(QStringLiteral("Alterado em"), dbtDataAlteracao, 0);
    v->addLayout(g);

    auto *repeticao = nomear(new QGroupBox(pagina), "gbRepeticao");
    auto *h = new QHBoxLayout(repeticao);
    // These are the only radio buttons in the group box, so Qt makes them exclusive without a
    // QButtonGroup. Neither starts checked.
    rbUnico = nomear(new QRadioButton(QStringLiteral("Inserir este valor apenas uma vez"), repeticao), "rbUnico");
    rbRepetir = nomear(new QRadioButton(QStringLiteral("Repetir este valor"), repeticao), "rbRepetir");
    seParcelas = nomear(new QSpinBox(repeticao), "seParcelas");
    // The number of repetitions is limited to between 1 and 100.
    seParcelas->setRange(1, 100);
    seParcelas->setToolTip(QStringLiteral("Número de parcelas para repetir"));
    cbPeriodo = nomear(new QComboBox(repeticao), "cbPeriodo");
    cbPeriodo->setEditable(true);
    // The period can be typed, but NoInsert keeps typed text from being added to the list of
    // periods.
    cbPeriodo->setInsertPolicy(QComboBox::NoInsert);
    cbPeriodo->addItems(PeriodosRepeticao());
    h->addWidget(rbUnico);
    h->addWidget(rbRepetir);
    h->addWidget(new QLabel(QStringLiteral("Parcelas"), repeticao));
    h->addWidget(seParcelas);
    h->addWidget(new QLabel(QStringLiteral("Período"), repeticao));
    h->addWidget(cbPeriodo, 1);
    v->addWidget(repeticao);
    // The stretch keeps the form at the top of the page when the window is taller than the form.
    v->addStretch();
}

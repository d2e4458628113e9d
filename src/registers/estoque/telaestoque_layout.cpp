// Widgets of the stock window, named as translation files and tests find them.
#include "registers/estoque/telaestoque.h"

#include "core/data/dmzuv.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbnavigator.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "printing/barcode/zuvdbbarcode.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Push button with an object name and a caption, parented to pai.
QPushButton *botao(QWidget *pai, const char *nome, const QString &legenda)
{
    return nomear(new QPushButton(legenda, pai), nome);
}

// Tool button with text and tooltip; when no tip is given, the tooltip is set empty.
QToolButton *ferramenta(QWidget *pai, const char *nome, const QString &legenda, const QString &dica = {})
{
    auto *b = nomear(new QToolButton(pai), nome);
    b->setText(legenda);
    b->setToolTip(dica);
    return b;
}

// Edit bound to one field of ds, with the field name taken as Latin-1 text.
DbEdit *campo(QWidget *pai, const char *nome, DataSource *ds, const char *campo)
{
    return nomear(new DbEdit(ds, QLatin1String(campo), pai), nome);
}

// A caption over its control, in one cell of the form grid. The caption is the
// buddy label of `rotulado` (the control itself when not given), so a language
// file reaches it through that control's label key.
void celula(QGridLayout *g, int linha, int coluna, const QString &legenda, QWidget *controle, int colunas = 1,
            QWidget *rotulado = nullptr)
{
    // The caption and the control are stacked 1 px apart in one grid row, spanning colunas
    // columns.
    auto *caixa = new QVBoxLayout;
    caixa->setSpacing(1);
    auto *rotulo = new QLabel(legenda);
    rotulo->setBuddy(rotulado ? rotulado : controle);
    caixa->addWidget(rotulo);
    caixa->addWidget(controle);
    g->addLayout(caixa, linha, coluna, 1, colunas);
}

} // namespace

void TTelaEstoque::montarTela()
{
    setObjectName(QStringLiteral("TelaEstoque"));
    setWindowTitle(QStringLiteral("Controle de Estoque"));
    // Wide enough for a raw material's name and its quantity side by side.
    resize(1060, 640);
    auto *raiz = new QVBoxLayout(this);

    // Search panel.
    auto *busca = new QHBoxLayout;
    // The search widgets are children of the dialog, not of a page, so they stay visible on every
    // tab.
    campoLocalizarCodigo = nomear(new QLineEdit(this), "campoLocalizarCodigo");
    botaoLocalizarCodigo = botao(this, "botaoLocalizarCodigo", QStringLiteral("Localizar"));
    campoLocalizarDescricao = nomear(new QLineEdit(this), "campoLocalizarDescricao");
    botaoLocalizarDescricao = botao(this, "botaoLocalizarDescricao", QStringLiteral("Localizar"));
    lbTotalItens = nomear(new QLabel(this), "lbTotalItens");
    sbConfig = ferramenta(this, "sbConfig", QStringLiteral("..."), QStringLiteral("Configurar numeração automática"));
    // Each caption labels its search edit.
    const auto rotular = [](const QString &legenda, QWidget *campo) {
        auto *l = new QLabel(legenda);
        l->setBuddy(campo);
        return l;
    };
    busca->addWidget(rotular(QStringLiteral("Código"), campoLocalizarCodigo));
    busca->addWidget(campoLocalizarCodigo);
    busca->addWidget(botaoLocalizarCodigo);
    busca->addWidget(rotular(QStringLiteral("Nome"), campoLocalizarDescricao));
    // Stretch 1 gives the spare width to the description search edit.
    busca->addWidget(campoLocalizarDescricao, 1);
    busca->addWidget(botaoLocalizarDescricao);
    // Text is set by atualizarContadores.
    busca->addWidget(lbTotalItens);
    busca->addWidget(sbConfig);
    raiz->addLayout(busca);

    // The pages are created without a parent; addTab gives them to the tab widget.
    pcEstoque = nomear(new QTabWidget(this), "pcEstoque");
    tsCadastro = nomear(new QWidget, "tsCadastro");
    tsListagem = nomear(new QWidget, "tsListagem");
    tsMateriaPrima = nomear(new QWidget, "tsMateriaPrima");
    pcEstoque->addTab(tsCadastro, QStringLiteral(" Cadastro "));
    pcEstoque->addTab(tsListagem, QStringLiteral(" Listagem "));
    pcEstoque->addTab(tsMateriaPrima, QStringLiteral("Matéria-Prima"));
    raiz->addWidget(pcEstoque, 1);
    // Must run before the tab order below and before the constructor's connections, which use the
    // widgets these create.
    montarCadastro();
    montarListagem();
    montarMateriaPrima();

    // Bottom bar.
    auto *barra = new QHBoxLayout;
    botaoFechar = botao(this, "botaoFechar", QStringLiteral("Fechar"));
    bbInserir = botao(this, "bbInserir", QStringLiteral("Novo"));
    bbConfirmar = botao(this, "bbConfirmar", QStringLiteral("Confirmar"));
    bbCancelar = botao(this, "bbCancelar", QStringLiteral("Cancelar"));
    bbExcluir = botao(this, "bbExcluir", QStringLiteral("Excluir"));
    bbImprimir = botao(this, "bbImprimir", QStringLiteral("Imprimir"));
    // A plain container, so that pcEstoqueChange can hide all four step buttons at once.
    navEstoque = nomear(new QWidget(this), "navEstoque");
    auto *nav = new QHBoxLayout(navEstoque);
    nav->setContentsMargins(0, 0, 0, 0);
    navPrimeiro = ferramenta(navEstoque, "navPrimeiro", QStringLiteral("|<"), QStringLiteral("Primeiro"));
    navAnterior = ferramenta(navEstoque, "navAnterior", QStringLiteral("<"), QStringLiteral("Anterior"));
    navProximo = ferramenta(navEstoque, "navProximo", QStringLiteral(">"), QStringLiteral("Próximo"));
    navUltimo = ferramenta(navEstoque, "navUltimo", QStringLiteral(">|"), QStringLiteral("Último"));
    for (QToolButton *b : {navPrimeiro, navAnterior, navProximo, navUltimo})
        nav->addWidget(b);
    for (QPushButton *b : {botaoFechar, bbInserir, bbConfirmar, bbCancelar, bbExcluir}) {
        // No button becomes the dialog's default, so Enter is left to keyPressEvent, which moves
        // between controls.
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    barra->addWidget(navEstoque);
    barra->addStretch();
    bbImprimir->setAutoDefault(false);
    barra->addWidget(bbImprimir);
    raiz->addLayout(barra);

    // The search and the page tabs come first as built; then each page as it reads
    // (the composition beside the item after the item), then the bottom bar.
    const auto tipos = drgTipo->findChildren<QRadioButton *>();
    // Navigator buttons are reached by their flag; only the flags given to dbnMateriaPrima in
    // montarMateriaPrima are used.
    const auto passo = [this](DbNavigator::Botao b) { return dbnMateriaPrima->botao(b); };
    // Focus moves through these widgets in list order.
    Montagem::ordemTabulacao(
        {dbeCodigo, dbeDescricao, tipos.value(0), tipos.value(1), dcomboCategoria, bbEditCategoria, dcampoFornecedor,
         rdceValorVenda, rdceValorCusto, rdceVendaPrazo, rdceVendaAtacado, dbcbTipoUnidade, dbeQuantEstoque,
         dbeQuantidadeMax, dbeEstoqueMin, dbeTiragem, dbeUltimaVenda, dcomboMaterial, dcomboCores, rdceFormato,
         botaoFormato, rdceAcabamento, botaoAcabamento, edcbFrente, edcbVerso, EvDBCheckBox1, dmemoDescricao,
         rdgItensEstoque, bbIncluirItem, bbExcluirItem,
         dgradeProdutos, botaoExportar,
         dbeIdMateria, dbeMateriaPrima, dbeQtdAtual, dbeQtdTotal, dbeQtdMinima, bbNovaMateria,
         passo(DbNavigator::First), passo(DbNavigator::Last), passo(DbNavigator::Delete), passo(DbNavigator::Edit),
         passo(DbNavigator::Post), passo(DbNavigator::Cancel), rdbgMateriaPrima,
         botaoFechar, bbInserir, bbConfirmar, bbCancelar, bbExcluir, navPrimeiro, navAnterior, navProximo, navUltimo,
         bbImprimir});
}

void TTelaEstoque::montarCadastro()
{
    auto *g = new QGridLayout;
    // Cadastro widgets are parented to tsCadastro, placed in grid g, and g goes into the page's
    // layout at the end.
    dbeCodigo = campo(tsCadastro, "dbeCodigo", dsEstoque, "CODIGO");
    // Digits only, typed or pasted: the code becomes the product's barcode.
    dbeCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), dbeCodigo));
    // The default edit menu is replaced; the constructor shows pmCodigo on request.
    dbeCodigo->setContextMenuPolicy(Qt::CustomContextMenu);
    pmCodigo = nomear(new QMenu(dbeCodigo), "pmCodigo");
    // Added first, so it is actions().at(0) in the constructor; Colar1 is at(1).
    nomear(pmCodigo->addAction(QStringLiteral("Copiar")), "Copiar1");
    nomear(pmCodigo->addAction(QStringLiteral("Colar")), "Colar1");
    dbeDescricao = campo(tsCadastro, "dbeDescricao", dsEstoque, "DESCRICAOPRODUTO");
    drgTipo = nomear(new DbRadioGroup(QStringLiteral(" Tipo de Item "), dsEstoque, QStringLiteral("TIPO"), tsCadastro), "drgTipo");
    // Captions are shown, and the lower-case words are stored in TIPO.
    drgTipo->setItems({QStringLiteral("Produto"), QStringLiteral("Serviço")}, {QStringLiteral("produto"), QStringLiteral("serviço")});
    drgTipo->setColumns(2);
    // Editable, so a category not yet in the list can be typed; bbConfirmarClick checks the typed
    // text.
    dcomboCategoria = nomear(new DbComboBox(dsEstoque, QStringLiteral("CATEGORIA"), tsCadastro), "dcomboCategoria");
    dcomboCategoria->setEditable(true);
    // Room for a category such as "Impressão Digital" in full.
    dcomboCategoria->setMinimumContentsLength(18);
    dcomboCategoria->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bbEditCategoria = ferramenta(tsCadastro, "bbEditCategoria", QStringLiteral("..."), QStringLiteral("Categorias"));
    // Bound to IDFORNECEDOR here; its list source is set in FormCreate.
    dcampoFornecedor = nomear(new DbLookupComboBox(tsCadastro), "dcampoFornecedor");
    dcampoFornecedor->setDataSource(dsEstoque);
    dcampoFornecedor->setFieldName(QStringLiteral("IDFORNECEDOR"));
    dcampoFornecedor->setMaxVisibleItems(15);
    rdceValorVenda = campo(tsCadastro, "rdceValorVenda", dsEstoque, "VALORVENDA");
    rdceValorCusto = campo(tsCadastro, "rdceValorCusto", dsEstoque, "VALORCUSTONF");
    rdceVendaPrazo = campo(tsCadastro, "rdceVendaPrazo", dsEstoque, "PRECOAPRAZO");
    rdceVendaAtacado = campo(tsCadastro, "rdceVendaAtacado", dsEstoque, "PRECOATACADO");
    dbcbTipoUnidade = nomear(new DbComboBox(dsEstoque, QStringLiteral("UNIDADEVENDA"), tsCadastro), "dbcbTipoUnidade");
    dbeQuantEstoque = campo(tsCadastro, "dbeQuantEstoque", dsEstoque, "QUANTESTOQUE");
    dbeQuantidadeMax = campo(tsCadastro, "dbeQuantidadeMax", dsEstoque, "ESTOQUEMAXIMO");
    dbeEstoqueMin = campo(tsCadastro, "dbeEstoqueMin", dsEstoque, "ESTOQUEMINIMO");
    dbeTiragem = campo(tsCadastro, "dbeTiragem", dsEstoque, "TIRAGEM");
    // Bound to LOCALIZACAO and shown under the caption "Localização".
    dbeUltimaVenda = campo(tsCadastro, "dbeUltimaVenda", dsEstoque, "LOCALIZACAO");
    dcomboMaterial = nomear(new DbComboBox(dsEstoque, QStringLiteral("MATERIAL"), tsCadastro), "dcomboMaterial");
    dcomboMaterial->setEditable(true);
    dcomboCores = nomear(new DbComboBox(dsEstoque, QStringLiteral("CORES"), tsCadastro), "dcomboCores");
    dcomboCores->setEditable(true);
    rdceFormato = campo(tsCadastro, "rdceFormato", dsEstoque, "FORMATO");
    botaoFormato = ferramenta(tsCadastro, "botaoFormato", QStringLiteral("..."));
    rdceAcabamento = campo(tsCadastro, "rdceAcabamento", dsEstoque, "ACABAMENTO");
    botaoAcabamento = ferramenta(tsCadastro, "botaoAcabamento", QStringLiteral("..."));
    // The three check boxes store FRENTE, VERSO and BAIXAR of the record.
    edcbFrente = nomear(new DbCheckBox(QStringLiteral(" Frente"), dsEstoque, QStringLiteral("FRENTE"), tsCadastro), "edcbFrente");
    edcbVerso = nomear(new DbCheckBox(QStringLiteral(" Verso"), dsEstoque, QStringLiteral("VERSO"), tsCadastro), "edcbVerso");
    EvDBCheckBox1 = nomear(new DbCheckBox(QStringLiteral("Controlar Estoque"), dsEstoque, QStringLiteral("BAIXAR"), tsCadastro), "EvDBCheckBox1");
    // Bound to OBSERVACOES; Enter stays inside it because keyPressEvent skips plain-text edits.
    dmemoDescricao = nomear(new DbMemo(dsEstoque, QStringLiteral("OBSERVACOES"), tsCadastro), "dmemoDescricao");
    dmemoDescricao->setMaximumHeight(70);
    // Shows DATAALTERACAO; there is no edit for it on this page.
    dbtDataAlteracao = nomear(new DbLabel(dsEstoque, QStringLiteral("DATAALTERACAO"), tsCadastro), "dbtDataAlteracao");

    // EAN-13 barcode drawn from CODIGOBARRAS, a different field from the CODIGO edit.
    ZuvDBBarcode1 = nomear(new TZuvDBBarcode(tsCadastro), "ZuvDBBarcode1");
    ZuvDBBarcode1->setTipo(btCodeEAN13);
    ZuvDBBarcode1->setEsquerda(10);
    ZuvDBBarcode1->setSuperior(5);
    ZuvDBBarcode1->setAltura(38);
    ZuvDBBarcode1->setLegenda(true);
    ZuvDBBarcode1->setLegendaPos(2);
    ZuvDBBarcode1->setLegendaFont(QFont(QStringLiteral("Arial"), 8));
    ZuvDBBarcode1->setFixedHeight(60);
    ZuvDBBarcode1->setDataSource(dsEstoque);
    ZuvDBBarcode1->setDataField(QStringLiteral("CODIGOBARRAS"));

    auto *linhaCategoria = new QHBoxLayout;
    linhaCategoria->addWidget(dcomboCategoria, 1);
    linhaCategoria->addWidget(bbEditCategoria);
    // A wrapper, so the combo and its button share one grid cell.
    auto *categoria = new QWidget;
    categoria->setLayout(linhaCategoria);
    linhaCategoria->setContentsMargins(0, 0, 0, 0);
    // Puts an edit and its button side by side in one widget; the edit takes the spare width.
    auto comBotao = [](QWidget *edit, QWidget *b) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(edit, 1);
        l->addWidget(b);
        return w;
    };

    celula(g, 0, 0, QStringLiteral("Código"), dbeCodigo);
    celula(g, 0, 1, QStringLiteral("Produto / Serviço"), dbeDescricao, 3);
    // The type group spans rows 1 and 2 of column 0.
    g->addWidget(drgTipo, 1, 0, 2, 1);
    // The caption's buddy is the combo, not the wrapper widget.
    celula(g, 1, 1, QStringLiteral("Categoria / Máquina"), categoria, 1, dcomboCategoria);
    celula(g, 1, 2, QStringLiteral("Fornecedor"), dcampoFornecedor, 2);
    celula(g, 3, 0, QStringLiteral("Valor de Venda"), rdceValorVenda);
    celula(g, 3, 1, QStringLiteral("Custo de Compra"), rdceValorCusto);
    celula(g, 3, 2, QStringLiteral("Venda a Prazo"), rdceVendaPrazo);
    celula(g, 3, 3, QStringLiteral("Venda Atacado"), rdceVendaAtacado);
    celula(g, 4, 0, QStringLiteral("Unidade de Venda"), dbcbTipoUnidade);
    celula(g, 4, 1, QStringLiteral("Estoque Atual"), dbeQuantEstoque);
    celula(g, 4, 2, QStringLiteral("Estoq. Total"), dbeQuantidadeMax);
    celula(g, 4, 3, QStringLiteral("E. Mínimo"), dbeEstoqueMin);
    celula(g, 5, 0, QStringLiteral("Tiragem"), dbeTiragem);
    celula(g, 5, 1, QStringLiteral("Localização"), dbeUltimaVenda);
    celula(g, 5, 2, QStringLiteral("Material / Papel"), dcomboMaterial);
    celula(g, 5, 3, QStringLiteral("Cores"), dcomboCores);
    // Format and finish take two columns each; the caption's buddy is the edit inside the wrapper.
    celula(g, 6, 0, QStringLiteral("Formato"), comBotao(rdceFormato, botaoFormato), 2, rdceFormato);
    celula(g, 6, 2, QStringLiteral("Acabamento"), comBotao(rdceAcabamento, botaoAcabamento), 2, rdceAcabamento);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(edcbFrente);
    marcas->addWidget(edcbVerso);
    marcas->addWidget(EvDBCheckBox1);
    marcas->addStretch();
    marcas->addWidget(dbtDataAlteracao);
    // The check boxes sit at the left and the change date at the right, across all four columns of
    // row 7.
    g->addLayout(marcas, 7, 0, 1, 4);
    celula(g, 8, 0, QStringLiteral("Descrição"), dmemoDescricao, 4);
    g->addWidget(ZuvDBBarcode1, 9, 0, 1, 2, Qt::AlignLeft);

    // Composition of the item.
    auto *composicao = nomear(new QGroupBox(QStringLiteral("  Composição do Item"), tsCadastro), "pnlComposicao");
    auto *c = new QVBoxLayout(composicao);
    // Shows dmZUV->dsItemEstoque, the composition rows, not dsEstoque.
    rdgItensEstoque = nomear(new DbGrid(dmZUV->dsItemEstoque,
                                        // The quantity always in sight; the name takes what is left.
                                        {DbGridColumn(QStringLiteral("MATERIAPRIMA"), QStringLiteral("Matéria-Prima"), 100).filling(),
                                         DbGridColumn(QStringLiteral("QUANTIDADEUTILIZADA"), QStringLiteral("Qtd. Utilizada"))},
                                        composicao),
                             "rdgItensEstoque");
    // Rows change only through the Incluir and Excluir buttons below.
    rdgItensEstoque->setReadOnly(true);
    lbItensComposicao = nomear(new QLabel(composicao), "lbItensComposicao");
    bbIncluirItem = botao(composicao, "bbIncluirItem", QStringLiteral("Incluir"));
    bbExcluirItem = botao(composicao, "bbExcluirItem", QStringLiteral("Excluir"));
    for (QPushButton *b : {bbIncluirItem, bbExcluirItem})
        b->setAutoDefault(false);
    auto *cb = new QHBoxLayout;
    cb->addWidget(lbItensComposicao);
    cb->addStretch();
    cb->addWidget(bbIncluirItem);
    cb->addWidget(bbExcluirItem);
    c->addWidget(rdgItensEstoque);
    c->addLayout(cb);

    // The form gets three parts of the page width and the composition two.
    auto *h = new QHBoxLayout(tsCadastro);
    h->addLayout(g, 3);
    h->addWidget(composicao, 2);
}

void TTelaEstoque::montarListagem()
{
    auto *v = new QVBoxLayout(tsListagem);
    v->addWidget(nomear(new QLabel(QStringLiteral("Listagem de Itens do Estoque"), tsListagem), "lbListagem"));
    // Hidden in the grid but still one of its columns.
    DbGridColumn categoria(QStringLiteral("CATEGORIA"), QStringLiteral("Categoria"));
    categoria.visible = false;
    // The columns "quantidadevendida" and "totalvendido" are named in lower case, unlike the other
    // fields.
    dgradeProdutos = nomear(new DbGrid(dsEstoque,
                                       {DbGridColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 90),
                                        DbGridColumn(QStringLiteral("DESCRICAOPRODUTO"), QStringLiteral("Produto / Serviço"), 280),
                                        DbGridColumn(QStringLiteral("QUANTESTOQUE"), QStringLiteral("Qtde."), 70),
                                        DbGridColumn(QStringLiteral("UNIDADEVENDA"), QStringLiteral("Unid."), 50),
                                        DbGridColumn(QStringLiteral("VALORVENDA"), QStringLiteral("Valor Venda"), 90),
                                        DbGridColumn(QStringLiteral("quantidadevendida"), QStringLiteral("Vendidos"), 70),
                                        DbGridColumn(QStringLiteral("totalvendido"), QStringLiteral("Total Vendido"), 90),
                                        categoria},
                                       tsListagem),
                            "dgradeProdutos");
    // Read-only; a double click switches to the Cadastro page, as connected in the constructor.
    dgradeProdutos->setReadOnly(true);
    v->addWidget(dgradeProdutos, 1);
    botaoExportar = botao(tsListagem, "botaoExportar", QStringLiteral("Exportar"));
    botaoExportar->setAutoDefault(false);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(botaoExportar);
    v->addLayout(h);
}

void TTelaEstoque::montarMateriaPrima()
{
    // Every widget of this page works on dsMateriaPrima, not on dsEstoque.
    DataSource *ds = dmZUV->dsMateriaPrima;
    auto *v = new QVBoxLayout(tsMateriaPrima);
    auto *g = new QGridLayout;
    dbeIdMateria = campo(tsMateriaPrima, "dbeIdMateria", ds, "IDMATERIAPRIMA");
    // The id is shown but cannot be typed.
    dbeIdMateria->setEnabled(false);
    dbeMateriaPrima = campo(tsMateriaPrima, "dbeMateriaPrima", ds, "MATERIAPRIMA");
    dbeQtdAtual = campo(tsMateriaPrima, "dbeQtdAtual", ds, "QUANTIDADEATUAL");
    dbeQtdTotal = campo(tsMateriaPrima, "dbeQtdTotal", ds, "QUANTIDADETOTAL");
    dbeQtdMinima = campo(tsMateriaPrima, "dbeQtdMinima", ds, "QUANTIDADEMINIMA");
    celula(g, 0, 0, QStringLiteral("ID"), dbeIdMateria);
    celula(g, 0, 1, QStringLiteral("Matéria-Prima"), dbeMateriaPrima, 2);
    celula(g, 1, 0, QStringLiteral("Qtd. Atual"), dbeQtdAtual);
    celula(g, 1, 1, QStringLiteral("Qtd.Total"), dbeQtdTotal);
    celula(g, 1, 2, QStringLiteral("Qtd.Min."), dbeQtdMinima);
    v->addLayout(g);

    // Holds Novo, the navigator and the counter; it stays visible because pcEstoqueChange hides
    // only navEstoque.
    navMateria = nomear(new QWidget(tsMateriaPrima), "navMateria");
    auto *nav = new QHBoxLayout(navMateria);
    nav->setContentsMargins(0, 0, 0, 0);
    bbNovaMateria = botao(tsMateriaPrima, "bbNovaMateria", QStringLiteral("Novo"));
    bbNovaMateria->setAutoDefault(false);
    nav->addWidget(bbNovaMateria);
    // Only these six buttons exist; montarTela asks for the same six in its tab order.
    dbnMateriaPrima = nomear(new DbNavigator(ds, DbNavigator::First | DbNavigator::Last | DbNavigator::Delete
                                                     | DbNavigator::Edit | DbNavigator::Post | DbNavigator::Cancel,
                                             navMateria),
                             "dbnMateriaPrima");
    nav->addWidget(dbnMateriaPrima);
    // Text is set by atualizarContadores whenever dsMateriaPrima's data changes.
    lbTotalMaterias = nomear(new QLabel(tsMateriaPrima), "lbTotalMaterias");
    nav->addStretch();
    nav->addWidget(lbTotalMaterias);
    v->addWidget(navMateria);

    rdbgMateriaPrima = nomear(new DbGrid(ds,
                                         {DbGridColumn(QStringLiteral("IDMATERIAPRIMA"), QStringLiteral("ID"), 50),
                                          DbGridColumn(QStringLiteral("MATERIAPRIMA"), QStringLiteral("Matéria-Prima"), 250),
                                          DbGridColumn(QStringLiteral("QUANTIDADEMINIMA"), QStringLiteral("Qtd.Min."), 80),
                                          DbGridColumn(QStringLiteral("QUANTIDADETOTAL"), QStringLiteral("Qtd.Total"), 80),
                                          DbGridColumn(QStringLiteral("QUANTIDADEATUAL"), QStringLiteral("Qtd.Atual"), 80)},
                                         tsMateriaPrima),
                              "rdbgMateriaPrima");
    // Read-only: raw materials are edited through the fields above and the navigator.
    rdbgMateriaPrima->setReadOnly(true);
    v->addWidget(rdbgMateriaPrima, 1);
}

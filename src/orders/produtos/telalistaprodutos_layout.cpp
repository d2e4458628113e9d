/*
 * Builds the picker's window and its popup menu. The left column is a read-only grid over
 * dmZUV->dsEstoque with a record count beneath it. The right column holds data-aware labels and
 * the Frente and Verso boxes for the current product, the entry fields an item is built from,
 * hidden success labels and the command buttons. Signals, tab order and Enter handling are wired
 * here. montarMenu adds the function-key commands, each as an action on the dialog so its key
 * works while the menu is closed.
 */
#include "orders/produtos/telalistaprodutos.h"
#include "core/data/dmzuv.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/keyfilters.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

void TTelaListaProdutos::montarTela()
{
    setObjectName(QStringLiteral("TelaListaProdutos"));
    setWindowTitle(QStringLiteral("Incluir Itens no Pedido"));
    // Drops the title-bar help button and keeps the other flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Starting size only; showEvent resets the height from the main window.
    resize(900, 640);
    // Every data-aware control here uses the stock source, so all of them show the grid's current
    // row.
    DataSource *ds = dmZUV->dsEstoque;

    auto *raiz = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    // Each column gives a field, a caption and a width.
    rdbgProdutos = nomear(new DbGrid(ds,
                                     {DbGridColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 90),
                                      DbGridColumn(QStringLiteral("DESCRICAOPRODUTO"), QStringLiteral("Descrição"), 300),
                                      DbGridColumn(QStringLiteral("VALORVENDA"), QStringLiteral("Valor"), 80),
                                      DbGridColumn(QStringLiteral("QUANTESTOQUE"), QStringLiteral("Qtde."), 60),
                                      DbGridColumn(QStringLiteral("UNIDADEVENDA"), QStringLiteral("Unidade"), 60)}),
                          "rdbgProdutos");
    // Read-only and selecting whole rows, so the grid only chooses the current product.
    rdbgProdutos->setReadOnly(true);
    rdbgProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    rdbgProdutos->setAlternatingRowColors(true);
    // Rows alternate between white and a pale blue.
    rdbgProdutos->setStyleSheet(QStringLiteral("alternate-background-color: #EBFAFF; background-color: white;"));
    rdbgProdutos->verticalHeader()->setDefaultSectionSize(25);
    rdbgProdutos->horizontalHeader()->setMinimumHeight(27);
    rdbgProdutos->setToolTip(QStringLiteral("Duplo clique para inserir 1 unidade do produto"));
    // Enter keys on the grid go to eventFilter, which runs rdbgProdutosKeyPress.
    rdbgProdutos->installEventFilter(this);
    esquerda->addWidget(rdbgProdutos, 1);
    lbQuantidadeProdutos = nomear(new QLabel, "lbQuantidadeProdutos");
    esquerda->addWidget(lbQuantidadeProdutos);
    // Stretch 3 against the right column's 2 splits spare width 3:2; 100 spare pixels give 60 and
    // 40.
    raiz->addLayout(esquerda, 3);

    auto *direita = new QVBoxLayout;
    auto *detalhes = new QFormLayout;
    // A row of several controls is captioned by its first one.
    const auto rotuloDe = [](const QString &texto, QWidget *primeiro) {
        auto *r = new QLabel(texto);
        r->setBuddy(primeiro);
        return r;
    };
    // Builds a read-only label bound to one stock column, with the object name passed in.
    auto rotulo = [&](const char *nome, const char *coluna) {
        return nomear(new DbLabel(ds, QLatin1String(coluna)), nome);
    };
    dbtCodigo = rotulo("dbtCodigo", "CODIGO");
    dbtDescricao = rotulo("dbtDescricao", "DESCRICAOPRODUTO");
    // Word wrap lets a long description grow the row in height instead of widening the column.
    dbtDescricao->setWordWrap(true);
    dbtMaterial = rotulo("dbtMaterial", "MATERIAL");
    dbtFormato = rotulo("dbtFormato", "FORMATO");
    dbtCores = rotulo("dbtCores", "CORES");
    dbtAcabamento = rotulo("dbtAcabamento", "ACABAMENTO");
    dbtTiragem = rotulo("dbtTiragem", "TIRAGEM");
    dbtQuantEstoque = rotulo("dbtQuantEstoque", "QUANTESTOQUE");
    dbtEstoqueMaximo = rotulo("dbtEstoqueMaximo", "ESTOQUEMAXIMO");
    dbtEstoqueMinimo = rotulo("dbtEstoqueMinimo", "ESTOQUEMINIMO");
    dbtCategoria = rotulo("dbtCategoria", "CATEGORIA");
    detalhes->addRow(QStringLiteral("Código"), dbtCodigo);
    detalhes->addRow(QStringLiteral("Descrição"), dbtDescricao);
    detalhes->addRow(QStringLiteral("Material"), dbtMaterial);
    detalhes->addRow(QStringLiteral("Formato"), dbtFormato);
    detalhes->addRow(QStringLiteral("Cores"), dbtCores);
    detalhes->addRow(QStringLiteral("Acabamento"), dbtAcabamento);
    detalhes->addRow(QStringLiteral("Tiragem"), dbtTiragem);
    // Current and maximum stock share one row, so the row is captioned through rotuloDe.
    auto *estoque = new QHBoxLayout;
    estoque->addWidget(dbtQuantEstoque);
    estoque->addWidget(nomear(new QLabel(QStringLiteral(" / ")), "lbSeparadorEstoque"));
    estoque->addWidget(dbtEstoqueMaximo);
    estoque->addStretch();
    detalhes->addRow(rotuloDe(QStringLiteral("Estoque atual / máximo"), dbtQuantEstoque), estoque);
    detalhes->addRow(QStringLiteral("Estoque mínimo"), dbtEstoqueMinimo);
    detalhes->addRow(QStringLiteral("Categoria"), dbtCategoria);
    auto *faces = new QHBoxLayout;
    // Unlike the labels, these boxes edit the product: ticking one puts its row in edit, which
    // FormCloseQuery settles on close.
    dcbFrente = nomear(new DbCheckBox(QStringLiteral(" Frente  / "), ds, QStringLiteral("FRENTE")), "dcbFrente");
    dcbVerso = nomear(new DbCheckBox(QStringLiteral(" Verso"), ds, QStringLiteral("VERSO")), "dcbVerso");
    faces->addWidget(dcbFrente);
    faces->addWidget(dcbVerso);
    faces->addStretch();
    // A null caption leaves the row's label column blank.
    detalhes->addRow(QString(), faces);
    direita->addLayout(detalhes);

    auto *entrada = new QFormLayout;
    campoCodigo = nomear(new QLineEdit, "campoCodigo");
    // Enter keys on the code box go to eventFilter, which runs campoCodigoKeyPress.
    campoCodigo->installEventFilter(this);
    entrada->addRow(QStringLiteral("Informe o Código"), campoCodigo);
    campoQuantidade = nomear(new DbEdit, "campoQuantidade");
    campoQuantidade->setRegraNumero(RegraNumero::QuantidadeDeItem());
    campoQuantidade->setRotulo(QStringLiteral("Quantidade"));
    // Starts at 1, the same value IncluirItem1Click restores after an addition.
    campoQuantidade->setText(QStringLiteral("1"));
    campoQuantidade->setAlignment(Qt::AlignRight);
    entrada->addRow(QStringLiteral("Quantidade"), campoQuantidade);
    campoValor = nomear(new DbEdit, "campoValor");
    campoValor->setRegraNumero(RegraNumero::Moeda());
    campoValor->setRotulo(QStringLiteral("Valor Unitário"));
    // Shows a zero price until a product is chosen.
    campoValor->setText(QStringLiteral("0,00"));
    campoValor->setAlignment(Qt::AlignRight);
    entrada->addRow(QStringLiteral("Valor Unitário"), campoValor);
    // Returns the row of a line edit and a button, storing both widgets in the members passed by
    // reference.
    auto caixaComBotao = [&](QLineEdit *&edit, QToolButton *&botao, const char *nome, const char *nomeBotao) {
        auto *linha = new QHBoxLayout;
        edit = nomear(new QLineEdit, nome);
        botao = nomear(new QToolButton, nomeBotao);
        // The button opens escolherVarios' multi-select list through the connections made below.
        botao->setText(QStringLiteral("..."));
        linha->addWidget(edit);
        linha->addWidget(botao);
        return linha;
    };
    QHBoxLayout *formato = caixaComBotao(ceFormato, botaoFormato, "ceFormato", "botaoFormato");
    entrada->addRow(rotuloDe(QStringLiteral("Formato"), ceFormato), formato);
    QHBoxLayout *acabamento = caixaComBotao(ceAcabamento, botaoAcabamento, "ceAcabamento", "botaoAcabamento");
    entrada->addRow(rotuloDe(QStringLiteral("Acabamento"), ceAcabamento), acabamento);
    JvseVias = nomear(new QSpinBox, "JvseVias");
    // Allows 0 to 999999 copies and starts at 1.
    JvseVias->setRange(0, 999999);
    JvseVias->setValue(1);
    entrada->addRow(QStringLiteral("Vias"), JvseVias);
    // FormCreate restores its state and FormClose saves it.
    aocbAtacado = nomear(new QCheckBox(QStringLiteral("Usar valor ATACADO")), "aocbAtacado");
    entrada->addRow(QString(), aocbAtacado);
    direita->addLayout(entrada);

    rotuloSucesso = nomear(new QLabel(QStringLiteral("Produto incluido com Sucesso!")), "rotuloSucesso");
    rotuloSucesso->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    // Both result labels stay hidden until IncluirItem1Click adds an item.
    rotuloSucesso->setVisible(false);
    lbValorItem = nomear(new QLabel, "lbValorItem");
    lbValorItem->setVisible(false);
    direita->addWidget(rotuloSucesso);
    direita->addWidget(lbValorItem);
    direita->addStretch();

    auto *botoes = new QGridLayout;
    auto botao = [](const char *nome, const QString &legenda) {
        auto *b = nomear(new QPushButton(legenda), nome);
        // Not autodefault, so QDialog never makes Enter in a field press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    bbIncluir = botao("bbIncluir", QStringLiteral("Incluir Item"));
    bbLocalizar = botao("bbLocalizar", QStringLiteral("Localizar Item"));
    botaoCalculadora = botao("botaoCalculadora", QStringLiteral("Calculadora"));
    botaoM2 = botao("botaoM2", QStringLiteral("Calculadora M2"));
    botaoFechar = botao("botaoFechar", QStringLiteral("Fechar"));
    botoes->addWidget(bbIncluir, 0, 0);
    botoes->addWidget(bbLocalizar, 0, 1);
    botoes->addWidget(botaoCalculadora, 1, 0);
    botoes->addWidget(botaoM2, 1, 1);
    // Fechar sits alone on the third row, under Calculadora M2.
    botoes->addWidget(botaoFechar, 2, 1);
    direita->addLayout(botoes);
    raiz->addLayout(direita, 2);

    connect(rdbgProdutos, &QAbstractItemView::clicked, this, &TTelaListaProdutos::rdbgProdutosCellClick);
    // A double click adds an item with whatever the entry fields hold, through the same handler as
    // Incluir Item.
    connect(rdbgProdutos, &QAbstractItemView::doubleClicked, this, &TTelaListaProdutos::IncluirItem1Click);
    connect(bbIncluir, &QPushButton::clicked, this, &TTelaListaProdutos::IncluirItem1Click);
    connect(bbLocalizar, &QPushButton::clicked, this, &TTelaListaProdutos::Localizarproduto1Click);
    connect(botaoCalculadora, &QPushButton::clicked, this, &TTelaListaProdutos::Calculadora1Click);
    connect(botaoM2, &QPushButton::clicked, this, &TTelaListaProdutos::CalculadoraM21Click);
    // close reaches reject, so Fechar goes through FormCloseQuery just as Esc does.
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(botaoFormato, &QToolButton::clicked, this, &TTelaListaProdutos::ceFormatoButtonClick);
    connect(botaoAcabamento, &QToolButton::clicked, this, &TTelaListaProdutos::ceAcabamentoButtonClick);

    // The list first, the product's sides beside it, then the entry and the commands.
    Montagem::ordemTabulacao({rdbgProdutos, dcbFrente, dcbVerso, campoCodigo, campoQuantidade, campoValor, ceFormato,
                              botaoFormato, ceAcabamento, botaoAcabamento, JvseVias, aocbAtacado, bbIncluir, bbLocalizar,
                              botaoCalculadora, botaoM2, botaoFechar});

    // Shows the stock table's row count, refreshed whenever the stock source reports a changed
    // data set; the call right after fills the label from the start.
    const auto contar = [this] { lbQuantidadeProdutos->setText(QString::number(dmZUV->tbEstoque->recordCount())); };
    connect(dmZUV->dsEstoque, &DataSource::dataSetChanged, this, contar);
    contar();

    // Enter moves on in the entry fields; the code box and the grid have their own.
    for (QWidget *w : std::initializer_list<QWidget *>{campoQuantidade, campoValor, ceFormato, ceAcabamento, JvseVias}) {
        // One filter per field, each owned by the dialog.
        auto *filtro = new EnterMudaCampo(this);
        filtro->instalar(w);
    }
}

void TTelaListaProdutos::montarMenu()
{
    PopupMenu1 = nomear(new QMenu(this), "PopupMenu1");
    // Each command goes into the popup and onto the dialog itself, so its function key works while
    // the menu is closed; WindowShortcut limits the key to this window.
    auto acao = [this](const char *nome, const QString &legenda, Qt::Key tecla, void (TTelaListaProdutos::*f)()) {
        QAction *a = PopupMenu1->addAction(legenda);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(QKeySequence(tecla));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        // A null handler gives an entry that does nothing, as for Ajuda.
        if (f)
            connect(a, &QAction::triggered, this, f);
        return a;
    };
    acao("IncluirItem1", QStringLiteral("Incluir Item"), Qt::Key_F3, &TTelaListaProdutos::IncluirItem1Click);
    acao("Localizarproduto1", QStringLiteral("Localizar Item"), Qt::Key_F5, &TTelaListaProdutos::Localizarproduto1Click);
    acao("SelecionarCdigo1", QStringLiteral("Selecionar Código"), Qt::Key_F7, &TTelaListaProdutos::SelecionarCdigo1Click);
    acao("SelecionarListagem1", QStringLiteral("Selecionar Listagem"), Qt::Key_F8,
         &TTelaListaProdutos::SelecionarListagem1Click);
    acao("ItemAnterior1", QStringLiteral("Item Anterior"), Qt::Key_F9, &TTelaListaProdutos::ItemAnterior1Click);
    acao("ProximoItem1", QStringLiteral("Próximo Item"), Qt::Key_F10, &TTelaListaProdutos::ProximoItem1Click);
    acao("Calculadora1", QStringLiteral("Calculadora"), Qt::Key_F4, &TTelaListaProdutos::Calculadora1Click);
    acao("CalculadoraM21", QStringLiteral("Calculadora M2"), Qt::Key_F2, &TTelaListaProdutos::CalculadoraM21Click);
    acao("Ajuda1", QStringLiteral("Ajuda"), Qt::Key_F1, nullptr);
    // Right-clicks raise customContextMenuRequested, and the popup opens at that point mapped to
    // screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); });
}

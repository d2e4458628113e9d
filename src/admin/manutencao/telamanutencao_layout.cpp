/*
 * Builds the maintenance dialog's widgets, menus and record navigator, and wires their signals to
 * the handler methods declared in the header. montarTela is the entry point: it creates the data
 * set and its data source first, calls MontarMenus so the shared actions exist, then lays out a
 * splitter with the table tree on the left and, on the right, the record count, the navigator, the
 * button row, a hint and the grid. Every widget and action gets an object name through the
 * helpers, so it can be found by name later.
 */
#include "admin/manutencao/telamanutencao.h"

#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbgrid.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Creates an action owned by the given object, with the object name given as Latin-1 text, so it
// is destroyed with its owner and can be looked up by that name.
QAction *acao(QObject *dono, const char *nome, const QString &texto)
{
    auto *a = new QAction(texto, dono);
    a->setObjectName(QString::fromLatin1(nome));
    return a;
}

// Creates a named push button that never becomes the dialog's default button.
QPushButton *botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a QDialog an auto-default button is clicked by Enter, so a key press in the tree or grid
    // could fire Abrir, Fechar, Exportar or Sair.
    b->setAutoDefault(false);
    return b;
}

} // namespace

void TTelaManutencao::montarTela()
{
    setObjectName(QStringLiteral("TelaManutencao"));
    setWindowTitle(QStringLiteral("Manutenção de banco de dados"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    // The data set and source must exist before the grid below is bound to dsCurTable.
    tCurTable = new DataSet(QStringLiteral("tCurTable"), this);
    dsCurTable = new DataSource(QStringLiteral("dsCurTable"), tCurTable, this);

    auto *raizLayout = new QVBoxLayout(this);
    // Must run before the tree's context menu is filled, because it creates aRefreshTableList,
    // which pmTables reuses a few lines down.
    MontarMenus();
    raizLayout->setMenuBar(menuPrincipal);

    auto *divisor = new QSplitter(Qt::Horizontal, this);
    raizLayout->addWidget(divisor);

    // Left: the structure.
    auto *estrutura = new QGroupBox(QStringLiteral(" Estrutura"), divisor);
    estrutura->setObjectName(QStringLiteral("gbEstrutura"));
    auto *estruturaLayout = new QVBoxLayout(estrutura);
    tvDatabase = new QTreeWidget(estrutura);
    tvDatabase->setObjectName(QStringLiteral("tvDatabase"));
    tvDatabase->setHeaderHidden(true);
    tvDatabase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvDatabase->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting is by the single, hidden-header column, so table names appear alphabetically
    // whatever order they are inserted in.
    tvDatabase->setSortingEnabled(true);
    tvDatabase->sortByColumn(0, Qt::AscendingOrder);
    tvDatabase->setContextMenuPolicy(Qt::CustomContextMenu);
    estruturaLayout->addWidget(tvDatabase);
    estrutura->setMinimumWidth(220);
    pmTables = new QMenu(tvDatabase);
    pmTables->setObjectName(QStringLiteral("pmTables"));
    pmTables->addAction(aRefreshTableList);
    // The request carries viewport coordinates, so they are mapped to global screen coordinates
    // before the popup; the same F5 action serves the context menu and the Estrutura menu.
    connect(tvDatabase, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmTables->popup(tvDatabase->viewport()->mapToGlobal(p)); });

    // Right: the open table.
    auto *direita = new QWidget(divisor);
    auto *direitaLayout = new QVBoxLayout(direita);
    direitaLayout->setContentsMargins(0, 0, 0, 0);

    auto *topo = new QHBoxLayout;
    dbslRegistros = new QLabel(direita);
    dbslRegistros->setObjectName(QStringLiteral("dbslRegistros"));
    dbslRegistros->setToolTip(QStringLiteral("Quantidade de registros"));
    dbslRegistros->setMinimumWidth(70);
    topo->addWidget(dbslRegistros);
    dbnav1 = MontarNavegador();
    topo->addWidget(dbnav1);
    topo->addStretch();
    direitaLayout->addLayout(topo);

    auto *linhaTitulo = new QHBoxLayout;
    auto *titulo = new QLabel(QStringLiteral(" Manutenção"), direita);
    titulo->setObjectName(QStringLiteral("lbManutencao"));
    QFont f = titulo->font();
    f.setBold(true);
    // Scales the inherited size, e.g. a 9 pt base font becomes 11.7 pt, rather than fixing a size
    // that could shrink on larger system fonts.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    linhaTitulo->addWidget(titulo);
    linhaTitulo->addStretch();
    bbAbrir = botao(direita, "bbAbrir", QStringLiteral("Abrir"));
    bbFechar = botao(direita, "bbFechar", QStringLiteral("Fechar"));
    bbExportar = botao(direita, "bbExportar", QStringLiteral("Exportar"));
    bbSair = botao(direita, "bbSair", QStringLiteral("Sair"));
    for (QPushButton *b : {bbAbrir, bbFechar, bbExportar, bbSair})
        linhaTitulo->addWidget(b);
    direitaLayout->addLayout(linhaTitulo);
    auto *dica = new QLabel(QStringLiteral(" Selecione a tabela para alterar - na estrutura ao lado - e clique no botão Abrir"), direita);
    dica->setObjectName(QStringLiteral("lbDica"));
    direitaLayout->addWidget(dica);

    rdbgRegistros = new DbGrid(direita);
    rdbgRegistros->setObjectName(QStringLiteral("rdbgRegistros"));
    // The grid shows whatever tCurTable holds through dsCurTable; opening or closing the table
    // elsewhere changes the grid with no further wiring here.
    rdbgRegistros->setDataSource(dsCurTable);
    rdbgRegistros->setAlternatingRowColors(true);
    QPalette pal = rdbgRegistros->palette();
    pal.setColor(QPalette::AlternateBase, QColor(240, 240, 255));
    rdbgRegistros->setPalette(pal);
    // Header clicks are forwarded to rdbgRegistrosTitleBtnClick with the column index (see the
    // connection below).
    rdbgRegistros->horizontalHeader()->setSectionsClickable(true);
    direitaLayout->addWidget(rdbgRegistros, 1);

    // Resizing the window widens only the grid side; the tree keeps its width and cannot be
    // collapsed to nothing.
    divisor->setStretchFactor(0, 0);
    divisor->setStretchFactor(1, 1);
    divisor->setCollapsible(0, false);

    // The lambda drops the current and previous item arguments; tvDatabaseChange reads the
    // selection itself.
    connect(tvDatabase, &QTreeWidget::currentItemChanged, this, [this] { tvDatabaseChange(); });
    connect(rdbgRegistros->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TTelaManutencao::rdbgRegistrosTitleBtnClick);
    connect(bbAbrir, &QPushButton::clicked, this, &TTelaManutencao::bbAbrirClick);
    // The buttons share the menu actions' handlers, so a button and its menu entry always behave
    // the same.
    connect(bbFechar, &QPushButton::clicked, this, &TTelaManutencao::Fechartabela1Click);
    connect(bbExportar, &QPushButton::clicked, this, &TTelaManutencao::Exportardados1Click);
    connect(bbSair, &QPushButton::clicked, this, &TTelaManutencao::Sair1Click);
}

void TTelaManutencao::MontarMenus()
{
    menuPrincipal = new QMenuBar(this);
    menuPrincipal->setObjectName(QStringLiteral("MainMenu1"));

    aRefreshTableList = acao(this, "aRefreshTableList", QStringLiteral("Atualizar lista de tabelas"));
    aRefreshTableList->setShortcut(Qt::Key_F5);
    aRefreshTableData = acao(this, "aRefreshTableData", QStringLiteral("Atualizar dados da tabela"));
    Fechartabela1 = acao(this, "Fechartabela1", QStringLiteral("Fechar tabela"));
    Exportardados1 = acao(this, "Exportardados1", QStringLiteral("Exportar dados"));
    Exportarestruturaparaarquivotexto1 =
        acao(this, "Exportarestruturaparaarquivotexto1", QStringLiteral("Exportar estrutura para arquivo texto"));
    Sair1 = acao(this, "Sair1", QStringLiteral("Sair"));

    QMenu *manutencao = menuPrincipal->addMenu(QStringLiteral("Manutenção"));
    manutencao->setObjectName(QStringLiteral("Manutencao1"));
    manutencao->addAction(Fechartabela1);
    ApagarBancoDeDados1 = manutencao->addMenu(QStringLiteral("Apagar banco de dados"));
    ApagarBancoDeDados1->setObjectName(QStringLiteral("Arquivo_ApagarBancoDeDados1"));
    // One action per area from AreasApagar, in that order, named by the definition's item text.
    for (const DefinicaoArea &d : AreasApagar()) {
        QAction *a = acao(this, d.item, d.legenda);
        ApagarBancoDeDados1->addAction(a);
        // insertSeparator places the line before the given action, so the "all data" entry stands
        // apart from the areas listed before it.
        if (d.area == AreaApagar::TodosOsDados)
            ApagarBancoDeDados1->insertSeparator(a);
        // Copied into a local so each lambda captures its own area by value and not the loop
        // variable.
        const AreaApagar area = d.area;
        connect(a, &QAction::triggered, this, [this, area] { ApagarBancoDeDadosClick(area); });
    }
    manutencao->addAction(Exportardados1);
    manutencao->addSeparator();
    manutencao->addAction(Sair1);

    QMenu *estrutura = menuPrincipal->addMenu(QStringLiteral("Estrutura"));
    estrutura->setObjectName(QStringLiteral("Estrutura1"));
    estrutura->addAction(aRefreshTableList);
    estrutura->addAction(aRefreshTableData);
    estrutura->addSeparator();
    estrutura->addAction(Exportarestruturaparaarquivotexto1);

    connect(aRefreshTableList, &QAction::triggered, this, &TTelaManutencao::aRefreshTableListClick);
    connect(aRefreshTableData, &QAction::triggered, this, &TTelaManutencao::aRefreshTableDataClick);
    connect(Fechartabela1, &QAction::triggered, this, &TTelaManutencao::Fechartabela1Click);
    connect(Exportardados1, &QAction::triggered, this, &TTelaManutencao::Exportardados1Click);
    connect(Exportarestruturaparaarquivotexto1, &QAction::triggered, this,
            &TTelaManutencao::Exportarestruturaparaarquivotexto1Click);
    connect(Sair1, &QAction::triggered, this, &TTelaManutencao::Sair1Click);
}

// Builds the row of fixed-size tool buttons and returns its container; the buttons are only
// created and stored here, not connected.
QWidget *TTelaManutencao::MontarNavegador()
{
    auto *nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("dbnav1"));
    auto *l = new QHBoxLayout(nav);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto botaoNav = [&](const char *nome, QStyle::StandardPixmap icone, const QString &texto, const QString &dica) {
        auto *b = new QToolButton(nav);
        b->setObjectName(QString::fromLatin1(nome));
        // SP_CustomBase marks buttons with no standard icon: those show the given text instead,
        // e.g. the minus sign for Excluir.
        if (icone != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(icone));
        else
            b->setText(texto);
        b->setToolTip(dica);
        b->setFixedSize(26, 26);
        l->addWidget(b);
        return b;
    };
    nbFirst = botaoNav("nbFirst", QStyle::SP_MediaSkipBackward, {}, QStringLiteral("Primeiro"));
    nbPrior = botaoNav("nbPrior", QStyle::SP_MediaSeekBackward, {}, QStringLiteral("Anterior"));
    nbNext = botaoNav("nbNext", QStyle::SP_MediaSeekForward, {}, QStringLiteral("Próximo"));
    nbLast = botaoNav("nbLast", QStyle::SP_MediaSkipForward, {}, QStringLiteral("Último"));
    nbDelete = botaoNav("nbDelete", QStyle::SP_CustomBase, QStringLiteral("−"), QStringLiteral("Excluir"));
    nbEdit = botaoNav("nbEdit", QStyle::SP_CustomBase, QStringLiteral("✎"), QStringLiteral("Alterar"));
    nbPost = botaoNav("nbPost", QStyle::SP_DialogApplyButton, {}, QStringLiteral("Gravar"));
    nbCancel = botaoNav("nbCancel", QStyle::SP_DialogCancelButton, {}, QStringLiteral("Cancelar"));
    nbRefresh = botaoNav("nbRefresh", QStyle::SP_BrowserReload, {}, QStringLiteral("Atualizar"));
    return nav;
}

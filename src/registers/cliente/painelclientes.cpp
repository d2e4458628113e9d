/*
 * Builds the customer panel of the main window: search controls, a grid over the data module's
 * customer query, first/last buttons with a record count, a card with the current customer's
 * fields, and two command buttons. The grid and every card label are bound to
 * dmZUV->dsQryCadastro, or to nothing when there is no data module. The main window supplies the
 * actions through the setAcao setters, and each command button stays disabled until its action is
 * set. User input reaches the handlers through signal connections and an event filter on the
 * search text and the customer's name, most of them run through FieldDataLink::guarded.
 */
#include "registers/cliente/painelclientes.h"
#include "core/data/dmzuv.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/notice.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

// The combo shows these in this order, so index 0, NOME, is the field searched by default.
const QStringList PainelClientes::CamposPesquisa = {QStringLiteral("NOME"), QStringLiteral("CELULAR"),
                                                    QStringLiteral("TELEFONE"), QStringLiteral("CODIGO")};
// Index 1, "A partir do início", is preselected in montarPesquisa.
const QStringList PainelClientes::TiposPesquisa = {QStringLiteral("Exata"), QStringLiteral("A partir do início"),
                                                   QStringLiteral("Em qualquer lugar")};

namespace {

const QColor kCorLinhaAlternada(240, 240, 255);   // light blue
// Selection background of the grid; kCorFichaCliente is the card's background.
const QColor kCorSelecao(197, 220, 245);
const QColor kCorFichaCliente(255, 250, 240);
// Colour of the name on the card at rest; dbtNomeClienteHover swaps it with kCorNomeSobMouse.
const QColor kCorNomeCliente(0, 64, 128);         // dark blue
const QColor kCorNomeSobMouse(128, 0, 128);       // purple

// Keeps a cell's own text colour on the selected row too, so a blocked customer
// stays maroon when selected.
class CorDaCelulaDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Runs the base setup first, then copies the model's foreground colour into HighlightedText
    // only when it is valid; cells with none keep the black set on the grid's palette.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant cor = index.data(Qt::ForegroundRole);
        if (cor.canConvert<QColor>() && cor.value<QColor>().isValid())
            option->palette.setColor(QPalette::HighlightedText, cor.value<QColor>());
    }
};

// A caption beside a control: named after it ("lb" + the control's name without its
// prefix) and its buddy, so a language file reaches it either way.
QLabel *rotulo(const QString &texto, QWidget *parent, QWidget *controle, const QString &nome)
{
    // Grey (#555) caption parented to the given widget; the caller puts it in a layout.
    auto *l = new QLabel(texto, parent);
    l->setObjectName(nome);
    l->setBuddy(controle);
    l->setStyleSheet(QStringLiteral("color: #555;"));
    return l;
}

} // namespace

// montarTela runs first and creates every widget; the two calls after it run on a finished panel.
PainelClientes::PainelClientes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("painelCadastros"));
    montarTela();
    ligarGrade();
    atualizarContador();
}

void PainelClientes::montarTela()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *titulo = new QLabel(QStringLiteral("Central de Atendimento"), this);
    titulo->setObjectName(QStringLiteral("lblCentralAtendimento"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    layout->addWidget(titulo);
    layout->addWidget(montarPesquisa());

    // Without a data module the grid gets no data source and shows no rows.
    rdgClientes = new DbGrid(dmZUV ? dmZUV->dsQryCadastro : nullptr,
                             // The phone as wide as its numbers; the name takes what is left.
                             {DbGridColumn(QStringLiteral("NOME"), QString(), 183).filling(),
                              DbGridColumn(QStringLiteral("TELEFONE")),
                              DbGridColumn(QStringLiteral("CODIGO"), QString(), 50)},
                             this);
    rdgClientes->setObjectName(QStringLiteral("rdgClientes"));
    rdgClientes->setItemDelegate(new CorDaCelulaDelegate(rdgClientes));
    rdgClientes->setAlternatingRowColors(true);
    QPalette pg = rdgClientes->palette();
    // Alternate rows and selection are coloured through the palette, not a style sheet.
    pg.setColor(QPalette::AlternateBase, kCorLinhaAlternada);
    // A light selection, so the bold (and maroon) text of the selected row reads well.
    pg.setColor(QPalette::Highlight, kCorSelecao);
    // Default text of the selected row; the delegate replaces it per cell when the cell brings its
    // own colour.
    pg.setColor(QPalette::HighlightedText, Qt::black);
    rdgClientes->setPalette(pg);
    // Stretch 1 gives the grid all the height the other rows leave.
    layout->addWidget(rdgClientes, 1);

    auto *rodape = new QHBoxLayout;
    navClientes = new QWidget(this);
    navClientes->setObjectName(QStringLiteral("navClientes"));
    auto *nav = new QHBoxLayout(navClientes);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    // Icons come from the current style, so they follow the platform look.
    navPrimeiro = new QToolButton(navClientes);
    navPrimeiro->setObjectName(QStringLiteral("navClientesFirst"));
    navPrimeiro->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    navPrimeiro->setToolTip(QStringLiteral("Primeiro"));
    navUltimo = new QToolButton(navClientes);
    navUltimo->setObjectName(QStringLiteral("navClientesLast"));
    navUltimo->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    navUltimo->setToolTip(QStringLiteral("Último"));
    nav->addWidget(navPrimeiro);
    nav->addWidget(navUltimo);
    rodape->addWidget(navClientes);
    rodape->addStretch(1);
    // Shows "0" until the counter is updated.
    dbslClientes = new QLabel(QStringLiteral("0"), this);
    dbslClientes->setObjectName(QStringLiteral("dbslClientes"));
    rodape->addWidget(rotulo(QStringLiteral("Registros localizados:"), this, dbslClientes, QStringLiteral("lbRegistrosLocalizados")));
    dbslClientes->setToolTip(QStringLiteral("Quantidade de registros encontrados"));
    // Minimum width and right alignment keep the count in place as its digits change.
    dbslClientes->setMinimumWidth(50);
    dbslClientes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(dbslClientes);
    layout->addLayout(rodape);

    layout->addWidget(montarDadosCliente());

    auto *botoes = new QHBoxLayout;
    botaoNovoCliente = new QPushButton(QStringLiteral("Novo Cliente"), this);
    botaoNovoCliente->setObjectName(QStringLiteral("botaoNovoCliente"));
    botaoNovoPedido = new QPushButton(QStringLiteral("Incluir Pedido"), this);
    botaoNovoPedido->setObjectName(QStringLiteral("botaoNovoPedido"));
    botaoNovoPedido->setToolTip(QStringLiteral("Incluir pedido/orçamento para o cliente selecionado"));
    // Both buttons start disabled; setAutoDefault(false) keeps them from becoming the default
    // button when they take focus.
    for (QPushButton *b : {botaoNovoCliente, botaoNovoPedido}) {
        b->setEnabled(false);   // until the main window hands in the command
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AdvSmartMessageBox1 = new NoticeBox(this, this);
    AdvSmartMessageBox1->setObjectName(QStringLiteral("AdvSmartMessageBox1"));

    // Search, double-click and navigation handlers run inside FieldDataLink::guarded; the history
    // button is connected directly.
    connect(botaoPesquisar, &QToolButton::clicked, this, [this] { FieldDataLink::guarded([this] { botaoPesquisarClick(); }); });
    connect(sbHistoricoBusca, &QToolButton::clicked, this, &PainelClientes::sbHistoricoBuscaClick);
    // An empty action is never called, even while the button is enabled.
    connect(botaoNovoCliente, &QPushButton::clicked, this, [this] { if (m_novoCliente) FieldDataLink::guarded(m_novoCliente); });
    connect(botaoNovoPedido, &QPushButton::clicked, this, [this] { if (m_incluirPedido) FieldDataLink::guarded(m_incluirPedido); });
    connect(rdgClientes, &QAbstractItemView::doubleClicked, this, [this] { FieldDataLink::guarded([this] { rdgClientesDblClick(); }); });
    // Navigation moves dmZUV->qryCadastro directly and only while it is active; with no data
    // module a click does nothing.
    connect(navPrimeiro, &QToolButton::clicked, this, [] {
        FieldDataLink::guarded([] { if (dmZUV && dmZUV->qryCadastro->active()) dmZUV->qryCadastro->first(); });
    });
    connect(navUltimo, &QToolButton::clicked, this, [] {
        FieldDataLink::guarded([] { if (dmZUV && dmZUV->qryCadastro->active()) dmZUV->qryCadastro->last(); });
    });
}

QWidget *PainelClientes::montarPesquisa()
{
    auto *box = new QWidget(this);
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);

    comboCampoPesquisa = new QComboBox(box);
    comboCampoPesquisa->setObjectName(QStringLiteral("comboCampoPesquisa"));
    comboCampoPesquisa->addItems(CamposPesquisa);
    comboCampoPesquisa->setCurrentIndex(0);
    comboCampoPesquisa->setToolTip(QStringLiteral("Campo a pesquisar"));
    comboTipoPesquisa = new QComboBox(box);
    comboTipoPesquisa->setObjectName(QStringLiteral("comboTipoPesquisa"));
    comboTipoPesquisa->addItems(TiposPesquisa);
    // Index 1 of TiposPesquisa is the default search type.
    comboTipoPesquisa->setCurrentIndex(1);
    comboTipoPesquisa->setToolTip(QStringLiteral("Tipo de pesquisa a realizar"));

    campoPesquisa = new QLineEdit(box);
    campoPesquisa->setObjectName(QStringLiteral("campoPesquisa"));
    campoPesquisa->setToolTip(QStringLiteral("Digite o texto para pesquisar e pressione <ENTER>"));
    // Key presses in the search text go through eventFilter to campoPesquisaKeyPress.
    campoPesquisa->installEventFilter(this);
    botaoPesquisar = new QToolButton(box);
    botaoPesquisar->setObjectName(QStringLiteral("botaoPesquisar"));
    botaoPesquisar->setText(QStringLiteral("Pesquisar"));
    botaoPesquisar->setToolTip(QStringLiteral("Clique aqui para pesquisar"));
    sbHistoricoBusca = new QToolButton(box);
    sbHistoricoBusca->setObjectName(QStringLiteral("sbHistoricoBusca"));
    sbHistoricoBusca->setText(QStringLiteral("Histórico"));
    sbHistoricoBusca->setToolTip(QStringLiteral("Histórico de buscas"));

    // Row 0 holds the two captions, row 1 the combos, row 2 the caption of the text, row 3 the
    // text over two columns and the two buttons; column 1 stretches, so the type combo and the
    // text widen with the panel.
    g->addWidget(rotulo(QStringLiteral("Pesquisar em:"), box, comboCampoPesquisa, QStringLiteral("lbCampoPesquisa")), 0, 0);
    g->addWidget(rotulo(QStringLiteral("Tipo de busca:"), box, comboTipoPesquisa, QStringLiteral("lbTipoPesquisa")), 0, 1, 1, 3);
    g->addWidget(comboCampoPesquisa, 1, 0);
    g->addWidget(comboTipoPesquisa, 1, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Pesquisa por:"), box, campoPesquisa, QStringLiteral("lbPesquisa")), 2, 0, 1, 4);
    g->addWidget(campoPesquisa, 3, 0, 1, 2);
    g->addWidget(botaoPesquisar, 3, 2);
    g->addWidget(sbHistoricoBusca, 3, 3);
    g->setColumnStretch(1, 1);
    return box;
}

QWidget *PainelClientes::montarDadosCliente()
{
    painelDadosCliente = new QFrame(this);
    painelDadosCliente->setObjectName(QStringLiteral("painelDadosCliente"));
    painelDadosCliente->setFrameShape(QFrame::StyledPanel);
    // autoFillBackground is needed for the palette's Window colour to be painted behind the card.
    painelDadosCliente->setAutoFillBackground(true);
    QPalette p = painelDadosCliente->palette();
    p.setColor(QPalette::Window, kCorFichaCliente);
    painelDadosCliente->setPalette(p);

    auto *g = new QGridLayout(painelDadosCliente);
    g->setContentsMargins(6, 4, 6, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);

    DataSource *ds = dmZUV ? dmZUV->dsQryCadastro : nullptr;
    dbtNomeCliente = new DbLabel(ds, QStringLiteral("NOME"), painelDadosCliente);
    dbtNomeCliente->setObjectName(QStringLiteral("dbtNomeCliente"));
    QFont fn = dbtNomeCliente->font();
    fn.setBold(true);
    // Bold and 15% larger, e.g. 10 pt becomes 11.5 pt.
    fn.setPointSizeF(fn.pointSizeF() * 1.15);
    dbtNomeCliente->setFont(fn);
    dbtNomeCliente->setCursor(Qt::PointingHandCursor);
    // Mouse tracking makes MouseMove arrive with no button pressed, which the filter uses to keep
    // the hover colour.
    dbtNomeCliente->setMouseTracking(true);
    dbtNomeCliente->installEventFilter(this);
    // Sets the resting colour before any hover event arrives.
    dbtNomeClienteHover(false);
    g->addWidget(dbtNomeCliente, 0, 0, 1, 4);

    // Each entry puts a caption at (linha, coluna) and the value at coluna + 1 spanning largura
    // columns; PREFERENCIAS spans 3, columns 1 to 3.
    struct Dado { const char *campo; const char *nome; const char *rotulo; int linha, coluna, largura; };
    const Dado dados[] = {
        {"ENDERECO", "dbtEndereco", "Endereço", 1, 0, 1},
        {"ENDNUMERO", "dbtEndNumero", "Nº", 1, 2, 1},
        {"TELEFONE", "dbtTelefone", "Telefone", 2, 0, 1},
        {"TELEFONETRABALHO", "dbtTelefoneTrabalho", "Trabalho", 2, 2, 1},
        {"CELULAR", "dbtCelular", "Celular", 3, 0, 1},
        {"CODIGO", "dbtCodigo", "Código", 3, 2, 1},
        {"PREFERENCIAS", "dbtPreferencias", "Preferências", 4, 0, 3},
        {"SEGMENTO", "dbtSegmento", "Segmento", 5, 0, 1},
        {"SITUACAO", "dbtSituacao", "Situação", 5, 2, 1},
    };
    for (const Dado &d : dados) {
        auto *v = new DbLabel(ds, QString::fromLatin1(d.campo), painelDadosCliente);
        v->setObjectName(QString::fromLatin1(d.nome));
        auto *l = rotulo(QString::fromUtf8(d.rotulo), painelDadosCliente, v,
                         QStringLiteral("lb") + QString::fromLatin1(d.nome + 3));
        // Plain text, so a field value is never rendered as rich text; selectable so it can be
        // copied.
        v->setTextFormat(Qt::PlainText);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (qstrcmp(d.campo, "TELEFONETRABALHO") == 0)
            v->setToolTip(QStringLiteral("Telefone (informado no identificador de chamadas) do cliente"));
        g->addWidget(l, d.linha, d.coluna, Qt::AlignRight);
        g->addWidget(v, d.linha, d.coluna + 1, 1, d.largura);
    }
    // Value columns 1 and 3 share spare width 3:1; caption columns 0 and 2 keep their natural
    // width.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    return painelDadosCliente;
}

bool PainelClientes::eventFilter(QObject *watched, QEvent *event)
{
    // What campoPesquisaKeyPress returns decides whether the key is consumed.
    if (watched == campoPesquisa && event->type() == QEvent::KeyPress)
        return campoPesquisaKeyPress(static_cast<QKeyEvent *>(event)->key());
    // Events on the name only change colour or run the click; they fall through to the base filter
    // and are not consumed.
    if (watched == dbtNomeCliente) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            dbtNomeClienteHover(true);
            break;
        case QEvent::Leave:
            dbtNomeClienteHover(false);
            break;
        case QEvent::MouseButtonRelease:
            // Only a left-button release opens the customer; other buttons pass on unchanged.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                FieldDataLink::guarded([this] { dbtNomeClienteClick(); });
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PainelClientes::dbtNomeClienteHover(bool dentro)
{
    QPalette p = dbtNomeCliente->palette();
    p.setColor(QPalette::WindowText, dentro ? kCorNomeSobMouse : kCorNomeCliente);
    dbtNomeCliente->setPalette(p);
}

void PainelClientes::setAcaoNovoCliente(std::function<void()> acao)
{
    m_novoCliente = std::move(acao);
    // An empty function disables the button, a set one enables it.
    botaoNovoCliente->setEnabled(bool(m_novoCliente));
}

void PainelClientes::setAcaoIncluirPedido(std::function<void()> acao)
{
    m_incluirPedido = std::move(acao);
    botaoNovoPedido->setEnabled(bool(m_incluirPedido));
}

// This action and the next have no button in this file; the setters only store them.
void PainelClientes::setAcaoGrafica(std::function<void()> acao)
{
    m_grafica = std::move(acao);
}

void PainelClientes::setAcaoCadastroCliente(std::function<void()> acao)
{
    m_cadastroCliente = std::move(acao);
}

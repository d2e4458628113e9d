/*
 * Builds the customer list window's widgets in code and only creates and places them; it connects
 * no signals. Top to bottom there are four parts: a filter row, a row of letter buttons, the
 * read-only grid that fills the middle, and a bottom bar. The filter row holds a field combo, a
 * fixed-value combo, a free-text content edit, "Filtrar" and a name search. The bottom bar holds
 * the record count, four navigation tool buttons and the action buttons. Every control is stored
 * in the member the header declares, and the tab order is set last, once every control exists.
 */
#include "registers/listaclientes/telalistaclientes.h"

#include "platform/dbwidgets/dbgrid.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>


// Must run before anything touches the member pointers, since it is the only place they are
// assigned.
void TTelaListaClientes::montarTela()
{
    setObjectName(QStringLiteral("TelaListaClientes"));
    setWindowTitle(QStringLiteral("Listagem de Clientes"));
    // Starting size only; the layouts below decide how the space is shared.
    resize(860, 560);
    auto *raiz = new QVBoxLayout(this);

    auto *filtro = new QHBoxLayout;
    auto *lbCampo = nomear(new QLabel(QStringLiteral("Campo"), this), "lbCampo");
    filtro->addWidget(lbCampo);
    comboCampo = nomear(new QComboBox(this), "comboCampo");
    lbCampo->setBuddy(comboCampo);
    filtro->addWidget(comboCampo);
    filtro->addWidget(nomear(new QLabel(QStringLiteral(" = "), this), "lbIgual"));
    // Fixed values only: a typed one would match nothing the list offers.
    comboPesquisa = nomear(new QComboBox(this), "comboPesquisa");
    comboPesquisa->setMinimumWidth(160);
    filtro->addWidget(comboPesquisa);
    campoPesquisa = nomear(new QLineEdit(this), "campoPesquisa");
    campoPesquisa->setPlaceholderText(QStringLiteral("Conteúdo"));
    campoPesquisa->setMinimumWidth(160);
    filtro->addWidget(campoPesquisa);
    botaoFiltrar = nomear(new QPushButton(QStringLiteral("Filtrar"), this), "botaoFiltrar");
    filtro->addWidget(botaoFiltrar);
    filtro->addSpacing(20);
    auto *lbLocalizar = nomear(new QLabel(QStringLiteral("Buscar"), this), "lbLocalizar");
    filtro->addWidget(lbLocalizar);
    edtLocalizar = nomear(new QLineEdit(this), "edtLocalizar");
    lbLocalizar->setBuddy(edtLocalizar);
    edtLocalizar->setToolTip(QStringLiteral("Localizar nome"));
    // Stretch factor 1 gives the search edit whatever width the row has left, so the filter
    // controls keep their minimum widths.
    filtro->addWidget(edtLocalizar, 1);
    raiz->addLayout(filtro);

    auto *letras = new QHBoxLayout;
    letras->setSpacing(1);
    // Makes 26 buttons, A to Z, appended in order, so btnLetras.first() is A and btnLetras.last()
    // is Z; the tab order below relies on that.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString letra(QLatin1Char{c});
        auto *b = new QPushButton(letra, this);
        // These buttons are named here directly as "btn_" plus the letter, for example "btn_Q",
        // rather than through nomear.
        b->setObjectName(QStringLiteral("btn_") + letra);
        b->setFixedWidth(26);
        // Flat buttons with a colour change on hover look like a row of links rather than 26
        // raised buttons.
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton { color: black; } QPushButton:hover { color: blue; }"));
        btnLetras.append(b);
        letras->addWidget(b);
    }
    btnTodos = nomear(new QPushButton(QStringLiteral("*"), this), "btnTodos");
    btnTodos->setToolTip(QStringLiteral("Todos os registros"));
    btnTodos->setFixedWidth(26);
    btnTodos->setFlat(true);
    // Copies the letters' style so "*" matches them; first() is safe because the loop always adds
    // 26 buttons.
    btnTodos->setStyleSheet(btnLetras.first()->styleSheet());
    letras->addWidget(btnTodos);
    // The trailing stretch keeps the letters packed to the left instead of spreading across the
    // row.
    letras->addStretch();
    raiz->addLayout(letras);

    rdgClientes = nomear(new DbGrid(this), "rdgClientes");
    // The grid only shows rows, and a click selects the whole customer row.
    rdgClientes->setReadOnly(true);
    rdgClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    rdgClientes->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: navy; font-weight: bold; }"));
    // Stretch 1 lets the grid take all the vertical space the filter rows and the bottom bar
    // leave.
    raiz->addWidget(rdgClientes, 1);

    auto *base = new QHBoxLayout;
    base->addWidget(nomear(new QLabel(QStringLiteral("registros:"), this), "lbTextoRegistros"));
    lbRegistros = nomear(new QLabel(QStringLiteral("0"), this), "lbRegistros");
    base->addWidget(lbRegistros);
    // Captures the bottom layout, so each call adds its tool button there in call order; this
    // gives first, previous, next, last from left to right.
    auto nav = [this, base](const char *nome, QStyle::StandardPixmap icone) {
        auto *b = nomear(new QToolButton(this), nome);
        b->setIcon(style()->standardIcon(icone));
        base->addWidget(b);
        return b;
    };
    navPrimeiro = nav("navPrimeiro", QStyle::SP_MediaSkipBackward);
    navAnterior = nav("navAnterior", QStyle::SP_MediaSeekBackward);
    navProximo = nav("navProximo", QStyle::SP_MediaSeekForward);
    navUltimo = nav("navUltimo", QStyle::SP_MediaSkipForward);
    // The stretch pushes the action buttons to the right edge, away from the count and the
    // navigation buttons.
    base->addStretch();
    // Same pattern for the action buttons: each one lands in the bottom bar in the order of the
    // calls below, ending with "Fechar".
    auto botao = [this, base](const char *nome, const QString &texto) {
        auto *b = nomear(new QPushButton(texto, this), nome);
        base->addWidget(b);
        return b;
    };
    bbAbrir = botao("bbAbrir", QStringLiteral("Abrir"));
    bbExportar = botao("bbExportar", QStringLiteral("Exportar"));
    bbRelatorio = botao("bbRelatorio", QStringLiteral("Relatório"));
    bbEtiquetas = botao("bbEtiquetas", QStringLiteral("Etiquetas"));
    botaoFechar = botao("botaoFechar", QStringLiteral("Fechar"));
    raiz->addLayout(base);

    // The letters between A and Z keep the order they were made in.
    Montagem::ordemTabulacao({comboCampo, comboPesquisa, campoPesquisa, botaoFiltrar, edtLocalizar, btnLetras.first()});
    // The second chain starts at Z, so Tab from the last letter goes to "*" and then into the grid
    // and the bottom bar.
    Montagem::ordemTabulacao({btnLetras.last(), btnTodos, rdgClientes, navPrimeiro, navAnterior, navProximo, navUltimo,
                              bbAbrir, bbExportar, bbRelatorio, bbEtiquetas, botaoFechar});
}

#include "registers/listaclientes/telalistaclientes.h"

#include "platform/dbwidgets/dbgrid.h"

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

namespace {
template<typename T>
T *nomeado(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}
} // namespace

void TTelaListaClientes::montarTela()
{
    setObjectName(QStringLiteral("TelaListaClientes"));
    setWindowTitle(QStringLiteral("Listagem de Clientes"));
    resize(860, 560);
    auto *raiz = new QVBoxLayout(this);

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Campo"), this));
    comboCampo = nomeado(new QComboBox(this), QStringLiteral("comboCampo"));
    filtro->addWidget(comboCampo);
    filtro->addWidget(new QLabel(QStringLiteral(" = "), this));
    // Fixed values only: a typed one would match nothing the list offers.
    comboPesquisa = nomeado(new QComboBox(this), QStringLiteral("comboPesquisa"));
    comboPesquisa->setMinimumWidth(160);
    filtro->addWidget(comboPesquisa);
    campoPesquisa = nomeado(new QLineEdit(this), QStringLiteral("campoPesquisa"));
    campoPesquisa->setPlaceholderText(QStringLiteral("Conteúdo"));
    campoPesquisa->setMinimumWidth(160);
    filtro->addWidget(campoPesquisa);
    botaoFiltrar = nomeado(new QPushButton(QStringLiteral("Filtrar"), this), QStringLiteral("botaoFiltrar"));
    filtro->addWidget(botaoFiltrar);
    filtro->addSpacing(20);
    filtro->addWidget(new QLabel(QStringLiteral("Buscar"), this));
    edtLocalizar = nomeado(new QLineEdit(this), QStringLiteral("edtLocalizar"));
    edtLocalizar->setToolTip(QStringLiteral("Localizar nome"));
    filtro->addWidget(edtLocalizar, 1);
    raiz->addLayout(filtro);

    auto *letras = new QHBoxLayout;
    letras->setSpacing(1);
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString letra(QLatin1Char{c});
        auto *b = nomeado(new QPushButton(letra, this), QStringLiteral("btn_") + letra);
        b->setFixedWidth(26);
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton { color: black; } QPushButton:hover { color: blue; }"));
        btnLetras.append(b);
        letras->addWidget(b);
    }
    btnTodos = nomeado(new QPushButton(QStringLiteral("*"), this), QStringLiteral("btnTodos"));
    btnTodos->setToolTip(QStringLiteral("Todos os registros"));
    btnTodos->setFixedWidth(26);
    btnTodos->setFlat(true);
    btnTodos->setStyleSheet(btnLetras.first()->styleSheet());
    letras->addWidget(btnTodos);
    letras->addStretch();
    raiz->addLayout(letras);

    rdgClientes = nomeado(new DbGrid(this), QStringLiteral("rdgClientes"));
    rdgClientes->setReadOnly(true);
    rdgClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    rdgClientes->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: navy; font-weight: bold; }"));
    raiz->addWidget(rdgClientes, 1);

    auto *base = new QHBoxLayout;
    base->addWidget(new QLabel(QStringLiteral("registros:"), this));
    lbRegistros = nomeado(new QLabel(QStringLiteral("0"), this), QStringLiteral("lbRegistros"));
    base->addWidget(lbRegistros);
    auto nav = [this, base](const char *nome, QStyle::StandardPixmap icone) {
        auto *b = nomeado(new QToolButton(this), QLatin1String(nome));
        b->setIcon(style()->standardIcon(icone));
        base->addWidget(b);
        return b;
    };
    navPrimeiro = nav("navPrimeiro", QStyle::SP_MediaSkipBackward);
    navAnterior = nav("navAnterior", QStyle::SP_MediaSeekBackward);
    navProximo = nav("navProximo", QStyle::SP_MediaSeekForward);
    navUltimo = nav("navUltimo", QStyle::SP_MediaSkipForward);
    base->addStretch();
    auto botao = [this, base](const char *nome, const QString &texto) {
        auto *b = nomeado(new QPushButton(texto, this), QLatin1String(nome));
        base->addWidget(b);
        return b;
    };
    bbAbrir = botao("bbAbrir", QStringLiteral("Abrir"));
    bbExportar = botao("bbExportar", QStringLiteral("Exportar"));
    bbRelatorio = botao("bbRelatorio", QStringLiteral("Relatório"));
    bbEtiquetas = botao("bbEtiquetas", QStringLiteral("Etiquetas"));
    botaoFechar = botao("botaoFechar", QStringLiteral("Fechar"));
    raiz->addLayout(base);
}

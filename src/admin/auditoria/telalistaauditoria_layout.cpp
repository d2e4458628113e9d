/*
 * Builds the audit viewer's window in code: a bold title, a group of filters, the grid taking the
 * spare height, and a bottom bar with the record counter, four navigation buttons and the action
 * buttons. Every widget pointer the class exposes is assigned here and passed through nomear with
 * a name matching its member, so montarTela has to run before any method that reads those members.
 * Captions and date fields are children of the filter group, and everything else is parented to
 * the dialog or its layouts, so nothing built here is deleted by hand.
 */
#include "admin/auditoria/telalistaauditoria.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/nomear.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a named date field with the given caption, starting at today's date until something else
// sets it.
DbDateEdit *novaData(const char *nome, const QString &rotulo, QWidget *parent)
{
    auto *d = nomear(new DbDateEdit(parent), nome);
    d->setRotulo(rotulo);
    d->setDate(QDate::currentDate());
    return d;
}

} // namespace

void TTelaListaAuditoria::montarTela()
{
    setObjectName(QStringLiteral("TelaListaAuditoria"));
    setWindowTitle(QStringLiteral("Auditoria"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Starting size only; the maximize button is enabled so the grid can be enlarged.
    resize(960, 600);

    auto *raiz = new QVBoxLayout(this);
    auto *titulo = nomear(new QLabel(QStringLiteral("Auditoria - Controle de Logs"), this), "lbTitulo");
    QFont f = titulo->font();
    f.setBold(true);
    // The title takes 1.4 times the inherited point size, so 9 pt becomes 12.6 pt.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titulo->setFont(f);
    raiz->addWidget(titulo);

    // Filters.
    auto *filtros = nomear(new QGroupBox(this), "pFiltros");
    auto *lf = new QHBoxLayout(filtros);
    // Stacks a caption over its widget as one column of the filter row. setBuddy ties the caption
    // to that widget for keyboard focus.
    auto rotulado = [&](const QString &texto, QWidget *w) {
        auto *col = new QVBoxLayout;
        auto *l = new QLabel(texto, filtros);
        l->setBuddy(w);
        col->addWidget(l);
        col->addWidget(w);
        lf->addLayout(col);
    };
    cbxUsuarios = nomear(new QComboBox(filtros), "cbxUsuarios");
    cbxAcao = nomear(new QComboBox(filtros), "cbxAcao");
    cbxTabela = nomear(new QComboBox(filtros), "cbxTabela");
    for (QComboBox *c : {cbxUsuarios, cbxAcao, cbxTabela})
        c->setMinimumWidth(120);
    rotulado(QStringLiteral("Login do Usuário"), cbxUsuarios);
    rotulado(QStringLiteral("Ação"), cbxAcao);
    rotulado(QStringLiteral("Tabela"), cbxTabela);

    // The period checkbox sits above the two date fields, which are joined by " a ".
    auto *periodo = new QVBoxLayout;
    cbPeriodo = nomear(new QCheckBox(QStringLiteral(" Período para consultar"), filtros), "cbPeriodo");
    dataInicial = novaData("dataInicial", QStringLiteral("Início do período"), filtros);
    dataFinal = novaData("dataFinal", QStringLiteral("Fim do período"), filtros);
    auto *datas = new QHBoxLayout;
    datas->addWidget(dataInicial);
    datas->addWidget(new QLabel(QStringLiteral(" a "), filtros));
    datas->addWidget(dataFinal);
    periodo->addWidget(cbPeriodo);
    periodo->addLayout(datas);
    lf->addLayout(periodo);

    auto *ordem = nomear(new QGroupBox(QStringLiteral("Ordem"), filtros), "gbOrdem");
    auto *lo = new QHBoxLayout(ordem);
    // Neither button is checked here. Sharing the "Ordem" box as parent makes them exclusive, so
    // checking one clears the other.
    rbASC = nomear(new QRadioButton(QStringLiteral("Asc"), ordem), "rbASC");
    rbDESC = nomear(new QRadioButton(QStringLiteral("Desc"), ordem), "rbDESC");
    lo->addWidget(rbASC);
    lo->addWidget(rbDESC);
    lf->addWidget(ordem);

    botaoFiltrar = nomear(new QPushButton(QStringLiteral("Exibir"), filtros), "botaoFiltrar");
    // AlignBottom lines the button up with the captioned fields. The stretch after it pushes the
    // filters to the left.
    lf->addWidget(botaoFiltrar, 0, Qt::AlignBottom);
    lf->addStretch();
    raiz->addWidget(filtros);

    // The list.
    rdgLogins = nomear(new DbGrid(this), "rdgLogins");
    // Stretch factor 1 gives the grid all the spare height, while the title, filters and bar keep
    // their size.
    raiz->addWidget(rdgLogins, 1);

    // Bottom bar.
    auto *barra = new QHBoxLayout;
    // The counter shows 0 until a list is loaded.
    lbRegistros = nomear(new QLabel(QStringLiteral("0"), this), "lbRegistros");
    lbRegistros->setToolTip(QStringLiteral("Quantidade de registros selecionados"));
    lbRegistros->setMinimumWidth(80);
    barra->addWidget(lbRegistros);
    // Creates a tool button with a standard style icon and appends it to the bar in call order
    // (first, previous, next, last). It returns the button so its member can keep it.
    auto navegador = [&](const char *nome, QStyle::StandardPixmap icone, const QString &dica) {
        auto *b = nomear(new QToolButton(this), nome);
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        barra->addWidget(b);
        return b;
    };
    navPrimeiro = navegador("navPrimeiro", QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro"));
    navAnterior = navegador("navAnterior", QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"));
    navProximo = navegador("navProximo", QStyle::SP_MediaSeekForward, QStringLiteral("Próximo"));
    navUltimo = navegador("navUltimo", QStyle::SP_MediaSkipForward, QStringLiteral("Último"));
    barra->addStretch();
    botaoExportar = nomear(new QPushButton(QStringLiteral("Exportar"), this), "botaoExportar");
    botaoRefresh = nomear(new QPushButton(QStringLiteral("Atualizar"), this), "botaoRefresh");
    bbApagar = nomear(new QPushButton(QStringLiteral("Apagar"), this), "bbApagar");
    bbApagar->setToolTip(QStringLiteral("Apagar todos os registros"));
    bbImprimir = nomear(new QPushButton(QStringLiteral("Imprimir"), this), "bbImprimir");
    // Print is built and named like the rest but stays hidden.
    bbImprimir->setVisible(false);
    botaoFechar = nomear(new QPushButton(QStringLiteral("Fechar"), this), "botaoFechar");
    for (QPushButton *b : {botaoExportar, botaoRefresh, bbApagar, bbImprimir, botaoFechar}) {
        // With autoDefault off, none of these buttons becomes the dialog's default, so pressing
        // Enter does not click one of them.
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    raiz->addLayout(barra);
}

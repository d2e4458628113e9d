/*
 * Runs the category window: a one-column editable grid over dmZUV's tbCategoria, with Nova to
 * insert, a navigator for delete, post and cancel, and Fechar. The table is opened on construction
 * only when it is not already open, and it is left open afterwards. Every close path goes through
 * done, which refuses to close while a row is still being edited. A typed category must therefore
 * be posted or cancelled before the window closes.
 */
#include "registers/categoria/telacategoria.h"

#include "core/data/dmzuv.h"
#include "core/ui/telaprincipal_aberturas.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbnavigator.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"
#include "registers/montagem.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TTelaCategoria *TelaCategoria = nullptr;

TTelaCategoria::TTelaCategoria(QWidget *parent) : QDialog(parent)
{
    dsCategoria = dmZUV->dsCategoria;
    montarTela();
    if (!dmZUV->tbCategoria->active())
        FieldDataLink::guarded([] { dmZUV->tbCategoria->open(); });
}

int TTelaCategoria::Executar()
{
    return AbrirJanelaModal(TelaCategoria);
}

void TTelaCategoria::montarTela()
{
    setObjectName(QStringLiteral("TelaCategoria"));
    setWindowTitle(QStringLiteral("Categorias"));
    auto *raiz = new QVBoxLayout(this);
    dgradeRegistros = new DbGrid(dsCategoria, {DbGridColumn(QStringLiteral("CATEGORIA"), QString(), 250).filling()}, this);
    dgradeRegistros->setObjectName(QStringLiteral("dgradeRegistros"));
    // The grid is made editable so categories are typed directly into its cells; there is no
    // separate edit field.
    dgradeRegistros->setReadOnly(false);
    dgradeRegistros->horizontalHeader()->hide();
    raiz->addWidget(dgradeRegistros, 1);

    auto *baixo = new QHBoxLayout;
    bbInserir = Montagem::botao(this, "bbInserir", QStringLiteral("Nova"));
    bbInserir->setToolTip(QStringLiteral("Cadastrar nova categoria"));
    DBNavigator1 = new DbNavigator(dsCategoria, DbNavigator::Delete | DbNavigator::Post | DbNavigator::Cancel, this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    botaoFechar = Montagem::botao(this, "botaoFechar", QStringLiteral("Fechar"));
    baixo->addWidget(bbInserir);
    baixo->addWidget(DBNavigator1);
    baixo->addStretch();
    baixo->addWidget(botaoFechar);
    raiz->addLayout(baixo);
    resize(300, 360);

    connect(bbInserir, &QPushButton::clicked, this, &TTelaCategoria::bbInserirClick);
    connect(botaoFechar, &QPushButton::clicked, this, &TTelaCategoria::botaoFecharClick);
    Montagem::ordemTabulacao({dgradeRegistros, bbInserir, DBNavigator1, botaoFechar});
}

void TTelaCategoria::bbInserirClick()
{
    if (!FieldDataLink::guarded([] { dmZUV->tbCategoria->insert(); }))
        return;
    dgradeRegistros->setFocus();
    // recNo is taken as one-based, so a new row at record 3 maps to model row 2. An invalid index,
    // such as row -1 when recNo is 0, skips the selection and the edit.
    const QModelIndex i = dgradeRegistros->model()->index(dmZUV->tbCategoria->recNo() - 1, 0);
    if (i.isValid()) {
        dgradeRegistros->setCurrentIndex(i);
        // Opening the cell editor lets the user type the new category without a further click.
        dgradeRegistros->edit(i);
    }
}

void TTelaCategoria::botaoFecharClick()
{
    // accept() goes through done(), so the unsaved-changes check also applies to Fechar.
    accept();
}

bool TTelaCategoria::FormCloseQuery()
{
    if (dmZUV && dmZUV->tbCategoria->isEditing()) {
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
        // Focus goes to the navigator, where the Post and Cancel buttons are.
        DBNavigator1->setFocus();
        return false;
    }
    return true;
}

void TTelaCategoria::done(int r)
{
    // Escape and the title-bar close also reach this check, through reject.
    if (!FormCloseQuery())
        return;
    QDialog::done(r);
}

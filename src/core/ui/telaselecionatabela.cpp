/*
 * Builds a single-selection record picker over a DbGridModel. setDataSource and setColunas feed
 * the model, and two connections keep the view's current row and the model's current record in
 * step. Ok, Enter or a double click write the shared ModoTela and ParametroInteiro before
 * accepting. The quantity label, the spin box and the Cancel button start hidden, and Cancel also
 * starts disabled, so a caller that wants them must show them. Each show translates the window and
 * centres it on its parent.
 */
#include "core/ui/telaselecionatabela.h"
#include "platform/placement.h"

#include "ground/translation.h"
#include "core/util/sharedparams.h"
#include "platform/dbwidgets/dbgridmodel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

TTelaSelecionaTabela::TTelaSelecionaTabela(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaSelecionaTabela"));
    setWindowTitle(QStringLiteral("Seleção de dados"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(480, 360);

    auto *raiz = new QVBoxLayout(this);
    m_modelo = new DbGridModel(this);
    dbgRegistros = new QTableView(this);
    dbgRegistros->setObjectName(QStringLiteral("dbgRegistros"));
    dbgRegistros->setModel(m_modelo);
    dbgRegistros->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRegistros->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgRegistros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRegistros->verticalHeader()->setVisible(false);
    dbgRegistros->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(dbgRegistros, 1);

    pBotoes = new QWidget(this);
    pBotoes->setObjectName(QStringLiteral("pBotoes"));
    auto *lb = new QHBoxLayout(pBotoes);
    lb->setContentsMargins(0, 0, 0, 0);
    lbQtd = new QLabel(QStringLiteral("Qtd.:"), pBotoes);
    lbQtd->setObjectName(QStringLiteral("lbQtd"));
    spinQtd = new QSpinBox(pBotoes);
    spinQtd->setObjectName(QStringLiteral("spinQtd"));
    // The quantity runs from 1 to 999999 and starts at 1, the same value botaoOkClick reports when
    // the spin box is hidden.
    spinQtd->setRange(1, 999999);
    spinQtd->setValue(1);
    // The buddy lets the label's shortcut move focus to the spin box.
    lbQtd->setBuddy(spinQtd);
    lbQtd->hide();
    spinQtd->hide();
    botaoCancelar = new QPushButton(QStringLiteral("Cancelar"), pBotoes);
    botaoCancelar->setObjectName(QStringLiteral("botaoCancelar"));
    botaoCancelar->hide();
    botaoCancelar->setEnabled(false);
    // Cancel never takes the default role, so Enter stays on Ok.
    botaoCancelar->setAutoDefault(false);
    botaoOk = new QPushButton(QStringLiteral("Ok"), pBotoes);
    botaoOk->setObjectName(QStringLiteral("botaoOk"));
    botaoOk->setDefault(true);
    lb->addWidget(lbQtd);
    lb->addWidget(spinQtd);
    lb->addStretch();
    lb->addWidget(botaoCancelar);
    lb->addWidget(botaoOk);
    raiz->addWidget(pBotoes);

    // The grid's current row is the data set's current record, both ways.
    connect(dbgRegistros->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // The row comparison ends the echo: moving the model emits its own
                // currentRowChanged, and that handler then finds the view already on that row.
                if (atual.isValid() && atual.row() != m_modelo->currentRow())
                    m_modelo->moveToRow(atual.row());
            });
    connect(m_modelo, &DbGridModel::currentRowChanged, dbgRegistros, [this](int linha) {
        // A negative row, meaning no current record, leaves the view's current index alone.
        if (linha >= 0 && dbgRegistros->currentIndex().row() != linha)
            dbgRegistros->setCurrentIndex(m_modelo->index(linha, 0));
    });
    connect(dbgRegistros, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        // A double click on empty space gives an invalid index and does nothing.
        if (i.isValid())
            botaoOkClick();
    });
    connect(botaoOk, &QPushButton::clicked, this, &TTelaSelecionaTabela::botaoOkClick);
    connect(botaoCancelar, &QPushButton::clicked, this, &TTelaSelecionaTabela::botaoCancelarClick);
}

void TTelaSelecionaTabela::setDataSource(DataSource *source)
{
    m_modelo->setDataSource(source);
    // Once the model is bound, the view is placed on the data set's current record when there is
    // one.
    const int linha = m_modelo->currentRow();
    if (linha >= 0)
        dbgRegistros->setCurrentIndex(m_modelo->index(linha, 0));
}

void TTelaSelecionaTabela::setColunas(const QList<QPair<QString, QString>> &colunas)
{
    QList<DbGridColumn> defs;
    // Each pair is taken as field name first, title second.
    for (const auto &[campo, titulo] : colunas)
        defs.append(DbGridColumn{campo, titulo});
    m_modelo->setColumns(defs);
}

void TTelaSelecionaTabela::botaoOkClick()
{
    ModoTela = 0;
    // isVisibleTo(this) asks whether the spin box would be shown along with the dialog; when it is
    // hidden, the quantity reported is 1.
    ParametroInteiro = spinQtd->isVisibleTo(this) ? spinQtd->value() : 1;
    accept();
}

void TTelaSelecionaTabela::botaoCancelarClick()
{
    reject();
}

void TTelaSelecionaTabela::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TraduzirFormularios({this}, ArquivoIdioma.get());
    // The window is centred on its parent rather than on the screen.
    CentralizarNoPai(this);
}

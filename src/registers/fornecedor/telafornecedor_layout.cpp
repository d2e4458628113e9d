/*
 * Builds the supplier dialog in two tabs: a record page of data-bound edits and a memo, and a list
 * page with a record count and a grid. Below the tabs sit the Novo, Confirmar, Cancelar and
 * Excluir buttons, a movement-only navigator and Fechar. Every bound widget, the grid and the
 * navigator are given the dsCadastro pointer as it stands when montarTela runs, so the data source
 * has to exist before this is called. The Montagem helpers (edit, botao, rotuloAcima,
 * ordemTabulacao) create and place the widgets. After that, Enter-to-next-field handling and the
 * click handlers are attached.
 */
#include "registers/fornecedor/telafornecedor.h"

#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbnavigator.h"
#include "platform/keyfilters.h"
#include "registers/montagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Montagem;

// Fields are laid out in pairs of grid rows, with each rotuloAcima call taking an even row (0, 2,
// 4 … 12) and a column span.
void TTelaFornecedor::montarTela()
{
    setObjectName(QStringLiteral("TelaFornecedor"));
    setWindowTitle(QStringLiteral("Fornecedores"));
    auto *raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);

    tsCadastro = new QWidget;
    tsCadastro->setObjectName(QStringLiteral("tsCadastro"));
    PageControl1->addTab(tsCadastro, QStringLiteral(" Cadastro "));
    auto *g = new QGridLayout(tsCadastro);
    QWidget *p = tsCadastro;
    dbeCodigo = edit(p, "dbeCodigo", dsCadastro, "IDFORNECEDOR");
    // The supplier code is shown but cannot be typed; it is also left out of the
    // Enter-to-next-field list below.
    dbeCodigo->setEnabled(false);
    dbeNomeFantasia = edit(p, "dbeNomeFantasia", dsCadastro, "NomeFornecedor");
    rotuloAcima(g, dbeCodigo, "lbCodigo", QStringLiteral("Código"), 0, 0);
    rotuloAcima(g, dbeNomeFantasia, "lbNomeFantasia", QStringLiteral("Nome do Fornecedor"), 0, 1, 3);
    dbeRazaoSocial = edit(p, "dbeRazaoSocial", dsCadastro, "RAZAOSOCIAL");
    dbeContato = edit(p, "dbeContato", dsCadastro, "CONTATO");
    rotuloAcima(g, dbeRazaoSocial, "lbRazaoSocial", QStringLiteral("Razão Social"), 2, 0, 2);
    rotuloAcima(g, dbeContato, "lbContato", QStringLiteral("Contato"), 2, 2, 2);
    dbeTelefone = edit(p, "dbeTelefone", dsCadastro, "TELEFONE");
    dbeFax = edit(p, "dbeFax", dsCadastro, "FAX");
    dbeCelular = edit(p, "dbeCelular", dsCadastro, "CELULAR");
    dbeCPFCNPJ = edit(p, "dbeCPFCNPJ", dsCadastro, "CNPJ");
    // Wide enough for a formatted CNPJ shown whole.
    dbeCPFCNPJ->setMinimumWidth(dbeCPFCNPJ->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
    rotuloAcima(g, dbeTelefone, "lbTelefone", QStringLiteral("Telefone"), 4, 0);
    rotuloAcima(g, dbeFax, "lbFax", QStringLiteral("Fax / 0800"), 4, 1);
    rotuloAcima(g, dbeCelular, "lbCelular", QStringLiteral("Celular"), 4, 2);
    rotuloAcima(g, dbeCPFCNPJ, "lbCPFCNPJ", QStringLiteral("CNPJ / CPF"), 4, 3);
    dbeSite = edit(p, "dbeSite", dsCadastro, "SITE");
    dbeEmail = edit(p, "dbeEmail", dsCadastro, "EMAIL");
    rotuloAcima(g, dbeSite, "lbSite", QStringLiteral("Site"), 6, 0, 2);
    rotuloAcima(g, dbeEmail, "lbEmail", QStringLiteral("E-Mail"), 6, 2, 2);

    // The CEP edit and its Buscar button share one cell, so they are placed by hand: the caption
    // at row 8 and the edit-plus-button layout at row 9. This lines them up with Endereço and Nº,
    // which rotuloAcima puts at row 8.
    dbeCEP = edit(p, "dbeCEP", dsCadastro, "CEP");
    // The on-line lookup is not wired in this window yet.
    bbCEPOnLine = botao(p, "bbCEPOnLine", QStringLiteral("Buscar"));
    auto *lbCEP = new QLabel(QStringLiteral("CEP"), p);
    lbCEP->setObjectName(QStringLiteral("lbCEP"));
    lbCEP->setBuddy(dbeCEP);
    auto *cep = new QHBoxLayout;
    cep->addWidget(dbeCEP);
    cep->addWidget(bbCEPOnLine);
    g->addWidget(lbCEP, 8, 0);
    g->addLayout(cep, 9, 0);
    dbeEndereco = edit(p, "dbeEndereco", dsCadastro, "ENDERECO");
    dbeNumeroEnd = edit(p, "dbeNumeroEnd", dsCadastro, "ENDNUMERO");
    rotuloAcima(g, dbeEndereco, "lbEndereco", QStringLiteral("Endereço"), 8, 1, 2);
    rotuloAcima(g, dbeNumeroEnd, "lbNumeroEnd", QStringLiteral("Nº"), 8, 3);
    dbeBairro = edit(p, "dbeBairro", dsCadastro, "BAIRRO");
    dbeCidade = edit(p, "dbeCidade", dsCadastro, "CIDADE");
    dbeUF = edit(p, "dbeUF", dsCadastro, "UF");
    // State codes are forced to upper case as they are typed.
    dbeUF->setCharCase(DbEdit::CharCase::Upper);
    rotuloAcima(g, dbeBairro, "lbBairro", QStringLiteral("Bairro"), 10, 0, 2);
    rotuloAcima(g, dbeCidade, "lbCidade", QStringLiteral("Cidade"), 10, 2);
    rotuloAcima(g, dbeUF, "lbUF", QStringLiteral("UF"), 10, 3);
    dbmObservacao = new DbMemo(dsCadastro, QStringLiteral("OBSERVACOES"), p);
    dbmObservacao->setObjectName(QStringLiteral("dbmObservacao"));
    // The memo takes at most 150 characters. With Tab changing focus, Tab leaves the memo instead
    // of inserting a tab character, so the tab order below reaches the grid.
    dbmObservacao->setMaxLength(150);
    dbmObservacao->setTabChangesFocus(true);
    dbmObservacao->setMaximumHeight(70);
    rotuloAcima(g, dbmObservacao, "lbObservacao", QStringLiteral("Observações"), 12, 0, 4);
    // The stretch on the row after the memo soaks up spare height, which keeps the fields packed
    // at the top of the page when the window grows.
    g->setRowStretch(14, 1);

    tsListagem = new QWidget;
    tsListagem->setObjectName(QStringLiteral("tsListagem"));
    PageControl1->addTab(tsListagem, QStringLiteral(" Listagem "));
    auto *l = new QVBoxLayout(tsListagem);
    auto *contagem = new QHBoxLayout;
    auto *lbCadastrados = new QLabel(QStringLiteral("Registros cadastrados:"), tsListagem);
    lbCadastrados->setObjectName(QStringLiteral("lbCadastrados"));
    lbRegistros = new QLabel(tsListagem);
    lbRegistros->setObjectName(QStringLiteral("lbRegistros"));
    contagem->addWidget(lbCadastrados);
    contagem->addWidget(lbRegistros);
    contagem->addStretch();
    l->addLayout(contagem);
    // Columns bind by field name to the same dsCadastro as the record page, so the grid's current
    // row is the record shown in the edits.
    dgradeRegistros = new DbGrid(dsCadastro,
                                 {DbGridColumn(QStringLiteral("IDFORNECEDOR"), QStringLiteral("Código"), 60),
                                  DbGridColumn(QStringLiteral("NOMEFORNECEDOR"), QStringLiteral("Fornecedor"), 220),
                                  // Phones as wide as their numbers; the contact takes what is left.
                                  DbGridColumn(QStringLiteral("TELEFONE"), QStringLiteral("Telefone")),
                                  DbGridColumn(QStringLiteral("CELULAR"), QStringLiteral("Celular")),
                                  DbGridColumn(QStringLiteral("FAX"), QStringLiteral("Fax/0800")),
                                  DbGridColumn(QStringLiteral("CONTATO"), QString(), 150).filling()},
                                 tsListagem);
    dgradeRegistros->setObjectName(QStringLiteral("dgradeRegistros"));
    // Only the column index is checked and the row is ignored. Index 1 is the second column,
    // NOMEFORNECEDOR, so every supplier name is drawn in navy.
    dgradeRegistros->setCellStyler([](int, int coluna, DbCellStyle &s) {
        if (coluna == 1)
            s.foreground = QColor(0, 0, 128);   // navy
    });
    l->addWidget(dgradeRegistros, 1);

    auto *baixo = new QHBoxLayout;
    bbInserir = botao(this, "bbInserir", QStringLiteral("Novo"));
    bbConfirmar = botao(this, "bbConfirmar", QStringLiteral("Confirmar"));
    bbCancelar = botao(this, "bbCancelar", QStringLiteral("Cancelar"));
    bbExcluir = botao(this, "bbExcluir", QStringLiteral("Excluir"));
    // The buttons go left to right in this order, ahead of the navigator.
    for (QPushButton *b : {bbInserir, bbConfirmar, bbCancelar, bbExcluir})
        baixo->addWidget(b);
    // The navigator gets only the four movement buttons. Inserting and deleting go through the
    // Novo and Excluir buttons and their handlers.
    DBNavigator1 = new DbNavigator(dsCadastro, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next
                                                   | DbNavigator::Last, this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    baixo->addWidget(DBNavigator1);
    baixo->addStretch();
    botaoFechar = botao(this, "botaoFechar", QStringLiteral("Fechar"));
    baixo->addWidget(botaoFechar);
    raiz->addLayout(baixo);
    // This is the starting size; the layouts still let the window be resized.
    resize(640, 480);

    // Enter moves to the next field only in these edits. The disabled code edit and the memo are
    // not in the list.
    auto *enter = new EnterMudaCampo(this);
    for (QWidget *w : QList<QWidget *>{dbeNomeFantasia, dbeRazaoSocial, dbeContato, dbeTelefone, dbeFax, dbeCelular,
                                       dbeCPFCNPJ, dbeSite, dbeEmail, dbeCEP, dbeEndereco, dbeNumeroEnd, dbeBairro,
                                       dbeCidade, dbeUF})
        enter->instalar(w);

    // These connections are made after every button exists. Each click goes straight to the
    // matching member handler.
    connect(bbInserir, &QPushButton::clicked, this, &TTelaFornecedor::bbInserirClick);
    connect(bbConfirmar, &QPushButton::clicked, this, &TTelaFornecedor::bbConfirmarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TTelaFornecedor::bbCancelarClick);
    connect(bbExcluir, &QPushButton::clicked, this, &TTelaFornecedor::bbExcluirClick);
    connect(botaoFechar, &QPushButton::clicked, this, &TTelaFornecedor::botaoFecharClick);
    connect(bbCEPOnLine, &QPushButton::clicked, this, &TTelaFornecedor::bbCEPOnLineClick);

    // The page's fields come first; the page tabs close the round, just before them for Shift+Tab.
    ordemTabulacao({dbeCodigo, dbeNomeFantasia, dbeRazaoSocial, dbeContato, dbeTelefone, dbeFax, dbeCelular,
                    dbeCPFCNPJ, dbeSite, dbeEmail, dbeCEP, bbCEPOnLine, dbeEndereco, dbeNumeroEnd, dbeBairro,
                    dbeCidade, dbeUF, dbmObservacao, dgradeRegistros, bbInserir, bbConfirmar, bbCancelar, bbExcluir,
                    DBNavigator1, botaoFechar, PageControl1->tabBar()});
}

/*
 * Builds the bank window's widgets in code. The top part is a grid of data-bound edits on dsBanco,
 * each with its label placed above it, followed by a section for online boleto issue. The bottom
 * bar holds the record count, the navigator, and the Novo and Fechar buttons. Each edit is created
 * through the Montagem helpers from an object name and a field name. It is then wired to the
 * window's slots, the Enter-moves-on filter and the tab order. The constructor sets dsBanco before
 * calling this, since every widget binds to it.
 */
#include "registers/banco/telabanco.h"

#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbnavigator.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/keyfilters.h"
#include "registers/montagem.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Montagem;

void TTelaBanco::montarTela()
{
    setObjectName(QStringLiteral("TelaBanco"));
    setWindowTitle(QStringLiteral("Bancos"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(titulo(this, QStringLiteral("Cadastro de Bancos")));

    auto *g = new QGridLayout;
    raiz->addLayout(g);
    // The code field doubles as the bank chooser: a trailing arrow action opens the picker through
    // dcomboBancoButtonClick.
    dcomboBanco = edit(this, "dcomboBanco", dsBanco, "CODIGOBANCO");
    QAction *escolher = dcomboBanco->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    escolher->setObjectName(QStringLiteral("acEscolherBanco"));
    connect(escolher, &QAction::triggered, this, &TTelaBanco::dcomboBancoButtonClick);
    dbeDigitoBanco = edit(this, "dbeDigitoBanco", dsBanco, "DIGITOBANCO");
    dbeNomeBanco = edit(this, "dbeNomeBanco", dsBanco, "NOMEBANCO");
    // The name is read-only, so it changes only through the picker, which sets code, digit and
    // name in one step.
    dbeNomeBanco->setReadOnly(true);
    // Rows advance in steps of two for each labelled field. With the trailing count, the name
    // covers columns 2 to 4, matching the five columns the separator spans further down.
    rotuloAcima(g, dcomboBanco, "lbCodigoBanco", QStringLiteral("Código Banco"), 0, 0);
    rotuloAcima(g, dbeDigitoBanco, "lbDigitoBanco", QStringLiteral("Dig."), 0, 1);
    rotuloAcima(g, dbeNomeBanco, "lbNomeBanco", QStringLiteral("Nome do banco"), 0, 2, 3);

    dbeNumeroAgencia = edit(this, "dbeNumeroAgencia", dsBanco, "AGENCIACODIGO");
    dbeDigitoAgencia = edit(this, "dbeDigitoAgencia", dsBanco, "AGENCIADIGITO");
    dbeConta = edit(this, "dbeConta", dsBanco, "NUMEROCONTA");
    dbeDigitoConta = edit(this, "dbeDigitoConta", dsBanco, "DIGITOCONTA");
    rotuloAcima(g, dbeNumeroAgencia, "lbAgencia", QStringLiteral("Agência"), 2, 0);
    rotuloAcima(g, dbeDigitoAgencia, "lbDigitoAgencia", QStringLiteral("Dig."), 2, 1);
    rotuloAcima(g, dbeConta, "lbConta", QStringLiteral("Conta"), 2, 2);
    rotuloAcima(g, dbeDigitoConta, "lbDigitoConta", QStringLiteral("Dig."), 2, 3);

    dbeTitular = edit(this, "dbeTitular", dsBanco, "TITULARCONTA");
    dbeCPFCNPJ = edit(this, "dbeCPFCNPJ", dsBanco, "CPFCNPJ");
    rotuloAcima(g, dbeTitular, "lbTitular", QStringLiteral("Titular da conta"), 4, 0, 3);
    rotuloAcima(g, dbeCPFCNPJ, "lbCPFCNPJ", QStringLiteral("CNPJ / CPF"), 4, 3, 2);

    grupoTipoPessoa = new DbRadioGroup(QStringLiteral("Tipo de pessoa"), dsBanco, QStringLiteral("TIPO"), this);
    grupoTipoPessoa->setObjectName(QStringLiteral("grupoTipoPessoa"));
    // The two lists run in parallel, with one entry per button: the shown captions first, then the
    // words paired with them for the TIPO field.
    grupoTipoPessoa->setItems({QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica"), QStringLiteral("Outros")},
                              {QStringLiteral("Fisica"), QStringLiteral("Juridica"), QStringLiteral("Outro")});
    grupoTipoPessoa->setColumns(3);
    // The group spans two rows and columns 0 to 2, beside the date and balance placed at row 6 in
    // columns 3 and 4.
    g->addWidget(grupoTipoPessoa, 6, 0, 2, 3);
    ddataSaldo = new DbDateEdit(dsBanco, QStringLiteral("DATASALDOINICIAL"), this);
    ddataSaldo->setObjectName(QStringLiteral("ddataSaldo"));
    dbeSaldo = edit(this, "dbeSaldo", dsBanco, "SALDOINICIAL");
    rotuloAcima(g, ddataSaldo, "lbDataSaldo", QStringLiteral("Data saldo inicial"), 6, 3);
    rotuloAcima(g, dbeSaldo, "lbSaldo", QStringLiteral("Saldo inicial"), 6, 4);

    memoObservacoes = new DbMemo(dsBanco, QStringLiteral("OBSERVACOES"), this);
    memoObservacoes->setObjectName(QStringLiteral("memoObservacoes"));
    memoObservacoes->setMaximumHeight(60);
    // Tab leaves the memo instead of typing a tab character. The memo is also kept out of the
    // Enter filter below, so Enter still breaks lines inside it.
    memoObservacoes->setTabChangesFocus(true);
    rotuloAcima(g, memoObservacoes, "lbObservacoes", QStringLiteral("Observações"), 8, 0, 5);

    separadorBoleto = new QFrame(this);
    separadorBoleto->setObjectName(QStringLiteral("separadorBoleto"));
    separadorBoleto->setFrameShape(QFrame::HLine);
    // The separator and the heading span all five grid columns, marking off the fields used for
    // online boleto issue.
    g->addWidget(separadorBoleto, 10, 0, 1, 5);
    auto *lbBoleto = new QLabel(QStringLiteral("Emissão Online de Boleto Bancário"), this);
    lbBoleto->setObjectName(QStringLiteral("lbBoleto"));
    g->addWidget(lbBoleto, 11, 0, 1, 5);
    dbeCarteira = edit(this, "dbeCarteira", dsBanco, "CARTEIRA");
    dbeInstrucao1 = edit(this, "dbeInstrucao1", dsBanco, "INSTRUCAO1");
    dbeInstrucao2 = edit(this, "dbeInstrucao2", dsBanco, "INSTRUCAO2");
    dbeNomeArquivo = edit(this, "dbeNomeArquivo", dsBanco, "ARQUIVOLICENCA");
    // The file name field holds its text in lower case.
    dbeNomeArquivo->setCharCase(DbEdit::CharCase::Lower);
    dbeNomeArquivo->setToolTip(QStringLiteral("Informe aqui o nome do arquivo online para emissão do boleto bancário"));
    rotuloAcima(g, dbeCarteira, "lbCarteira", QStringLiteral("Carteira"), 12, 0);
    rotuloAcima(g, dbeInstrucao1, "lbInstrucao1", QStringLiteral("Instrução 1"), 12, 1, 4);
    rotuloAcima(g, dbeInstrucao2, "lbInstrucao2", QStringLiteral("Instrução 2"), 14, 1, 4);
    rotuloAcima(g, dbeNomeArquivo, "lbNomeArquivo", QStringLiteral("Arquivo boleto"), 16, 0, 5);
    // The stretch keeps the grid at the top when the dialog is taller than its contents.
    raiz->addStretch();

    auto *baixo = new QHBoxLayout;
    lbQuantidade = new QLabel(this);
    lbQuantidade->setObjectName(QStringLiteral("lbQuantidade"));
    lbQuantidade->setToolTip(QStringLiteral("Bancos cadastrados"));
    lbQuantidade->setMinimumWidth(40);
    baixo->addWidget(lbQuantidade);
    // The navigator has no insert, first or last buttons. New rows come only from Novo, which also
    // moves focus to the code field.
    DBNavigator1 = new DbNavigator(dsBanco, DbNavigator::Prior | DbNavigator::Next | DbNavigator::Delete
                                                | DbNavigator::Post | DbNavigator::Cancel, this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    baixo->addWidget(DBNavigator1);
    baixo->addStretch();
    bbInserir = botao(this, "bbInserir", QStringLiteral("Novo"));
    bbFechar = botao(this, "bbFechar", QStringLiteral("Fechar"));
    baixo->addWidget(bbInserir);
    baixo->addWidget(bbFechar);
    raiz->addLayout(baixo);

    // The key-discarding filter is installed on the code field alone.
    auto *descartar = new DescartarTeclas(this);
    descartar->instalar(dcomboBanco);
    auto *enter = new EnterMudaCampo(this);
    // The read-only name, the radio group and the memo are left out, so Enter does not move on
    // from them.
    for (QWidget *w : QList<QWidget *>{dcomboBanco, dbeDigitoBanco, dbeNumeroAgencia, dbeDigitoAgencia, dbeConta,
                                       dbeDigitoConta, dbeTitular, dbeCPFCNPJ, ddataSaldo, dbeSaldo, dbeCarteira,
                                       dbeInstrucao1, dbeInstrucao2, dbeNomeArquivo})
        enter->instalar(w);

    connect(bbInserir, &QPushButton::clicked, this, &TTelaBanco::bbInserirClick);
    // close() on a visible dialog ends in done(), so the table is closed through FormClose just as
    // it is with Escape.
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::close);

    // The person type sits under the holder, left of the opening balance.
    ordemTabulacao({dcomboBanco, dbeDigitoBanco, dbeNomeBanco, dbeNumeroAgencia, dbeDigitoAgencia, dbeConta,
                    dbeDigitoConta, dbeTitular, dbeCPFCNPJ, grupoTipoPessoa, ddataSaldo, dbeSaldo, memoObservacoes,
                    dbeCarteira, dbeInstrucao1, dbeInstrucao2, dbeNomeArquivo, DBNavigator1, bbInserir, bbFechar});
}

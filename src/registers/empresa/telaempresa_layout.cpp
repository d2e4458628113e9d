/*
 * Builds the company dialog's widgets and layout. These are a title, a grid of data-aware edits
 * and combos bound to dsEmpresa field by field, the logo block, a hidden online-ID field and the
 * bottom button row. Entries get their labels through rotuloAcima, with grid rows stepping by two
 * from 0 to 10. Enter moves from field to field on every data entry except the logo. Buttons are
 * connected here to the handlers in the dialog's other source, and the tab order is set last, once
 * all widgets exist.
 */
#include "registers/empresa/telaempresa.h"

#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbimage.h"
#include "platform/keyfilters.h"
#include "registers/empresa/empresa.h"
#include "registers/montagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Montagem;

void TTelaEmpresa::montarTela()
{
    setObjectName(QStringLiteral("TelaEmpresa"));
    setWindowTitle(QStringLiteral("Empresa"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(titulo(this, QStringLiteral("Dados da Empresa")));

    auto *g = new QGridLayout;
    raiz->addLayout(g);
    // Every edit here is bound to dsEmpresa, which the constructor sets before calling this
    // method.
    dbeNomeFantasia = edit(this, "dbeNomeFantasia", dsEmpresa, "NOMEFANTASIA");
    dbeNomeEmpresa = edit(this, "dbeNomeEmpresa", dsEmpresa, "RAZAOSOCIAL");
    rotuloAcima(g, dbeNomeFantasia, "lbNomeFantasia", QStringLiteral("Nome Fantasia"), 0, 0, 2);
    rotuloAcima(g, dbeNomeEmpresa, "lbNomeEmpresa", QStringLiteral("Razão Social"), 0, 2, 2);

    dbeCNPJ = edit(this, "dbeCNPJ", dsEmpresa, "CNPJ");
    dbeCNPJ->setToolTip(QStringLiteral("Insira 0 (zero) para o CNPJ não constar nos impressos"));
    dbeIE = edit(this, "dbeIE", dsEmpresa, "IE");
    dbeInscMun = edit(this, "dbeInscMun", dsEmpresa, "INSCMUNIC");
    dcbxAtividade = new DbComboBox(dsEmpresa, QStringLiteral("RAMOATIVIDADE"), this);
    dcbxAtividade->setObjectName(QStringLiteral("dcbxAtividade"));
    // Editable, so the three items are only suggestions and any other activity text may be typed.
    dcbxAtividade->setEditable(true);
    dcbxAtividade->setItems({QStringLiteral("Agência de Publicidade"), QStringLiteral("Gráfica"), QStringLiteral("Copiadora")});
    rotuloAcima(g, dbeCNPJ, "lbCNPJ", QStringLiteral("CNPJ"), 2, 0);
    rotuloAcima(g, dbeIE, "lbIE", QStringLiteral("Inscrição Estadual"), 2, 1);
    rotuloAcima(g, dbeInscMun, "lbInscMun", QStringLiteral("Insc. Municipal"), 2, 2);
    rotuloAcima(g, dcbxAtividade, "lbAtividade", QStringLiteral("Ramo de Atividade"), 2, 3);

    dbeTelefone = edit(this, "dbeTelefone", dsEmpresa, "TELEFONEEMPRESA");
    dbeOutrosTelefones = edit(this, "dbeOutrosTelefones", dsEmpresa, "FAXEMPRESA");
    dbeFuncResponsavel = edit(this, "dbeFuncResponsavel", dsEmpresa, "RESPONSAVEL");
    rotuloAcima(g, dbeTelefone, "lbTelefone", QStringLiteral("Telefone"), 4, 0);
    rotuloAcima(g, dbeOutrosTelefones, "lbOutrosTelefones", QStringLiteral("Outros telefones"), 4, 1);
    rotuloAcima(g, dbeFuncResponsavel, "lbFuncResponsavel", QStringLiteral("Proprietário / Responsável"), 4, 2, 2);

    dbeEMail = edit(this, "dbeEMail", dsEmpresa, "EmailDec");
    // The e-mail is typed in lower case, and ConfirmarEmpresa may copy it into HOMEPAGE as it
    // stands.
    dbeEMail->setCharCase(DbEdit::CharCase::Lower);
    dbeSite = edit(this, "dbeSite", dsEmpresa, "HOMEPAGE");
    rotuloAcima(g, dbeEMail, "lbEMail", QStringLiteral("E-Mail"), 6, 0, 2);
    rotuloAcima(g, dbeSite, "lbSite", QStringLiteral("Site"), 6, 2, 2);

    dbeCEP = edit(this, "dbeCEP", dsEmpresa, "CEP");
    // The on-line lookup is not wired in this window yet.
    bbCEPOnLine = botao(this, "bbCEPOnLine", QStringLiteral("Buscar"));
    // The CEP edit shares its cell with the search button, so it is laid out by hand instead of
    // through rotuloAcima. Its label goes in row 8, above the pair in row 9.
    auto *cep = new QHBoxLayout;
    cep->addWidget(dbeCEP);
    cep->addWidget(bbCEPOnLine);
    auto *lbCEP = new QLabel(QStringLiteral("CEP"), this);
    lbCEP->setObjectName(QStringLiteral("lbCEP"));
    lbCEP->setBuddy(dbeCEP);
    g->addWidget(lbCEP, 8, 0);
    g->addLayout(cep, 9, 0);
    dbeEndereco = edit(this, "dbeEndereco", dsEmpresa, "ENDERECO");
    dbeNumeroEnd = edit(this, "dbeNumeroEnd", dsEmpresa, "ENDNUMERO");
    rotuloAcima(g, dbeEndereco, "lbEndereco", QStringLiteral("Endereço"), 8, 1, 2);
    rotuloAcima(g, dbeNumeroEnd, "lbNumeroEnd", QStringLiteral("Nº"), 8, 3);
    dbeBairro = edit(this, "dbeBairro", dsEmpresa, "BAIRRO");
    dbeCidade = edit(this, "dbeCidade", dsEmpresa, "CIDADE");
    dcbxUF = new DbComboBox(dsEmpresa, QStringLiteral("UF"), this);
    dcbxUF->setObjectName(QStringLiteral("dcbxUF"));
    // Not editable, so the state is one of the 27 abbreviations or one of the two empty items.
    dcbxUF->setItems(ListaUFEmpresa());
    rotuloAcima(g, dbeBairro, "lbBairro", QStringLiteral("Bairro"), 10, 0, 2);
    rotuloAcima(g, dbeCidade, "lbCidade", QStringLiteral("Cidade"), 10, 2);
    rotuloAcima(g, dcbxUF, "lbUF", QStringLiteral("UF"), 10, 3);

    LogotipoEmpresa = new DbImage(dsEmpresa, QStringLiteral("LOGOTIPO1"), this);
    LogotipoEmpresa->setObjectName(QStringLiteral("LogotipoEmpresa"));
    LogotipoEmpresa->setStretch(true);
    // StrongFocus lets the logo take focus by Tab or click, which the Enter handling in
    // eventFilter needs.
    LogotipoEmpresa->setFocusPolicy(Qt::StrongFocus);
    LogotipoEmpresa->setFrameShape(QFrame::Box);
    // The 200 x 100 box has the same 2:1 proportion as the 400 x 200 limit shown in lbTamanho.
    LogotipoEmpresa->setFixedSize(200, 100);
    LogotipoEmpresa->setAlignment(Qt::AlignCenter);
    auto *lbLogo = new QLabel(QStringLiteral("Logotipo"), this);
    lbLogo->setObjectName(QStringLiteral("lbLogotipo"));
    auto *lbTamanho = new QLabel(QStringLiteral("(Tamanho máximo:  400 x 200 pixels)"), this);
    lbTamanho->setObjectName(QStringLiteral("lbTamanhoLogotipo"));
    botaoNovaImagem = botao(this, "botaoNovaImagem", QStringLiteral("Inserir"));
    botaoExcluirImagem = botao(this, "botaoExcluirImagem", QStringLiteral("Excluir"));
    auto *logo = new QGridLayout;
    logo->addWidget(lbLogo, 0, 0);
    logo->addWidget(lbTamanho, 0, 1);
    // The image spans rows 1 and 2, so Inserir and Excluir stack beside it.
    logo->addWidget(LogotipoEmpresa, 1, 0, 2, 1);
    logo->addWidget(botaoNovaImagem, 1, 1);
    logo->addWidget(botaoExcluirImagem, 2, 1);
    g->addLayout(logo, 12, 0, 1, 3);

    // The shop's prefix at the order web service: kept, never shown.
    campoIDOnline = edit(this, "campoIDOnline", dsEmpresa, "IDONLINE");
    auto *lbIDOnline = new QLabel(QStringLiteral("ID Online"), this);
    lbIDOnline->setObjectName(QStringLiteral("lbIDOnline"));
    // Neither widget is added to any layout, but the edit stays bound to IDONLINE.
    campoIDOnline->hide();
    lbIDOnline->hide();

    auto *baixo = new QHBoxLayout;
    botaoAlterar = botao(this, "botaoAlterar", QStringLiteral("Alterar"));
    botaoConfirmar = botao(this, "botaoConfirmar", QStringLiteral("Confirmar"));
    botaoCancelar = botao(this, "botaoCancelar", QStringLiteral("Cancelar"));
    bbFechar = botao(this, "bbFechar", QStringLiteral("Fechar"));
    baixo->addWidget(botaoAlterar);
    baixo->addWidget(botaoConfirmar);
    baixo->addWidget(botaoCancelar);
    baixo->addStretch();
    baixo->addWidget(bbFechar);
    // The stretch keeps the button row at the bottom when the window is taller than its fields.
    raiz->addStretch();
    raiz->addLayout(baixo);

    auto *descartar = new DescartarTeclas(this);
    descartar->instalar(dcbxUF);
    auto *enter = new EnterMudaCampo(this);
    // The logo is left out here: its Enter opens the picture dialog instead of moving to the next
    // field.
    for (QWidget *w : QList<QWidget *>{dbeNomeFantasia, dbeNomeEmpresa, dbeCNPJ, dbeIE, dbeInscMun, dcbxAtividade,
                                       dbeTelefone, dbeOutrosTelefones, dbeFuncResponsavel, dbeEMail, dbeSite, dbeCEP,
                                       dbeEndereco, dbeNumeroEnd, dbeBairro, dbeCidade, dcbxUF})
        enter->instalar(w);

    connect(botaoAlterar, &QPushButton::clicked, this, &TTelaEmpresa::botaoAlterarClick);
    connect(botaoConfirmar, &QPushButton::clicked, this, &TTelaEmpresa::botaoConfirmarClick);
    connect(botaoCancelar, &QPushButton::clicked, this, &TTelaEmpresa::botaoCancelarClick);
    // close() ends in done(), so Fechar is refused while the record is in edit.
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(bbCEPOnLine, &QPushButton::clicked, this, &TTelaEmpresa::bbCEPOnLineClick);
    connect(botaoNovaImagem, &QPushButton::clicked, this, &TTelaEmpresa::botaoNovaImagemClick);
    connect(botaoExcluirImagem, &QPushButton::clicked, this, &TTelaEmpresa::botaoExcluirImagemClick);

    // bbCEPOnLine follows dbeCEP, so Tab reaches the search right after the postal code.
    ordemTabulacao({dbeNomeFantasia, dbeNomeEmpresa, dbeCNPJ, dbeIE, dbeInscMun, dcbxAtividade, dbeTelefone,
                    dbeOutrosTelefones, dbeFuncResponsavel, dbeEMail, dbeSite, dbeCEP, bbCEPOnLine, dbeEndereco,
                    dbeNumeroEnd, dbeBairro, dbeCidade, dcbxUF, LogotipoEmpresa, botaoNovaImagem, botaoExcluirImagem,
                    botaoAlterar, botaoConfirmar, botaoCancelar, bbFechar});
}

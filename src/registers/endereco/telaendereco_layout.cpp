/*
 * Builds the address dialog: a recipient panel, an address panel with its own title strip, and an
 * OK button. All edits are data-aware and bound to dsCadastro, which this method creates with no
 * data set. Only the recipient edits get field names here; the address edits are left unnamed for
 * the caller to bind. The search button starts disabled and the complement starts hidden;
 * FormCreate or the caller changes these later.
 */
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "registers/endereco/telaendereco.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void TTelaEndereco::montarTela()
{
    setObjectName(QStringLiteral("TelaEndereco"));
    setWindowTitle(QStringLiteral("Destinatário"));
    resize(520, 400);
    // Created before any edit, since the edit lambda binds each new edit to it.
    dsCadastro = new DataSource(QStringLiteral("dsCadastro"), nullptr, this);

    auto *raiz = new QVBoxLayout(this);
    // Makes a named DbEdit in the given panel, already bound to dsCadastro, so the caller only has
    // to set its field name.
    auto edit = [this](const char *nome, QWidget *pai) {
        auto *e = nomear(new DbEdit(pai), nome);
        e->setDataSource(dsCadastro);
        return e;
    };
    auto rotulo = [](const QString &texto, QWidget *buddy, QWidget *pai) {
        auto *l = new QLabel(texto, pai);
        l->setBuddy(buddy);
        return l;
    };

    painelDestinatario = nomear(new QFrame(this), "painelDestinatario");
    painelDestinatario->setFrameShape(QFrame::StyledPanel);
    auto *gd = new QGridLayout(painelDestinatario);
    dbeNome = edit("dbeNome", painelDestinatario);
    dbeTelefone = edit("dbeTelefone", painelDestinatario);
    dbeCompTelefone = edit("dbeCompTelefone", painelDestinatario);
    dbeCelular = edit("dbeCelular", painelDestinatario);
    dbeNome->setFieldName(QStringLiteral("DESTINATARIO"));
    dbeTelefone->setFieldName(QStringLiteral("TELEFONEDESTINATARIO"));
    dbeCompTelefone->setFieldName(QStringLiteral("COMPLEMENTOTELEFONE"));
    dbeCelular->setFieldName(QStringLiteral("CELULARDESTINATARIO"));
    // lbNome and lbTelefone are kept as members; the other recipient labels are unnamed and not
    // referenced later.
    lbNome = nomear(rotulo(QStringLiteral("Destinatário"), dbeNome, painelDestinatario), "lbNome");
    lbTelefone = nomear(rotulo(QStringLiteral("Telefone"), dbeTelefone, painelDestinatario), "lbTelefone");
    botaoSelecionar = nomear(new QPushButton(QStringLiteral("Selecionar"), painelDestinatario), "botaoSelecionar");
    gd->addWidget(lbNome, 0, 0);
    // The name spans three columns, so Selecionar fits in the fourth column of the same row.
    gd->addWidget(dbeNome, 1, 0, 1, 3);
    gd->addWidget(botaoSelecionar, 1, 3);
    gd->addWidget(lbTelefone, 2, 0);
    gd->addWidget(rotulo(QStringLiteral("Complemento / Ramal"), dbeCompTelefone, painelDestinatario), 2, 1);
    gd->addWidget(rotulo(QStringLiteral("Celular"), dbeCelular, painelDestinatario), 2, 2);
    gd->addWidget(dbeTelefone, 3, 0);
    gd->addWidget(dbeCompTelefone, 3, 1);
    gd->addWidget(dbeCelular, 3, 2);
    raiz->addWidget(painelDestinatario);

    painelEndereco = nomear(new QFrame(this), "painelEndereco");
    painelEndereco->setFrameShape(QFrame::StyledPanel);
    auto *ve = new QVBoxLayout(painelEndereco);
    // The title sits in its own frame inside the address panel, above the grid.
    painelTitulo = nomear(new QFrame(painelEndereco), "painelTitulo");
    auto *lt = new QHBoxLayout(painelTitulo);
    lbTitulo = nomear(new QLabel(QStringLiteral("Endereço para Entrega"), painelTitulo), "lbTitulo");
    QFont negrito = lbTitulo->font();
    negrito.setBold(true);
    lbTitulo->setFont(negrito);
    lt->addWidget(lbTitulo);
    ve->addWidget(painelTitulo);

    auto *ge = new QGridLayout;
    dbeCEP = edit("dbeCEP", painelEndereco);
    botaoBuscaCEP = nomear(new QPushButton(QStringLiteral("Buscar"), painelEndereco), "botaoBuscaCEP");
    // Starts disabled; FormCreate, called after this method, enables it when online CEP is
    // configured.
    botaoBuscaCEP->setEnabled(false);
    dbeEndereco = edit("dbeEndereco", painelEndereco);
    dbeNumeroEnd = edit("dbeNumeroEnd", painelEndereco);
    dbeComplemento = edit("dbeComplemento", painelEndereco);
    dbeBairro = edit("dbeBairro", painelEndereco);
    dbeCidade = edit("dbeCidade", painelEndereco);
    dbeUF = edit("dbeUF", painelEndereco);
    dbePontoReferencia = edit("dbePontoReferencia", painelEndereco);
    lbEndComplemento = nomear(rotulo(QStringLiteral("Complemento"), dbeComplemento, painelEndereco), "lbEndComplemento");

    // Labels take the even rows and edits the odd row below. Endereço and Número share rows 2 and
    // 3, and Bairro shares rows 4 and 5 with the complement.
    ge->addWidget(rotulo(QStringLiteral("CEP"), dbeCEP, painelEndereco), 0, 0);
    ge->addWidget(dbeCEP, 1, 0);
    ge->addWidget(botaoBuscaCEP, 1, 1);
    ge->addWidget(rotulo(QStringLiteral("Endereço"), dbeEndereco, painelEndereco), 2, 0);
    ge->addWidget(dbeEndereco, 3, 0, 1, 3);
    ge->addWidget(rotulo(QStringLiteral("Número"), dbeNumeroEnd, painelEndereco), 2, 3);
    ge->addWidget(dbeNumeroEnd, 3, 3);
    ge->addWidget(lbEndComplemento, 4, 0);
    ge->addWidget(dbeComplemento, 5, 0, 1, 2);
    ge->addWidget(rotulo(QStringLiteral("Bairro"), dbeBairro, painelEndereco), 4, 2);
    ge->addWidget(dbeBairro, 5, 2, 1, 2);
    ge->addWidget(rotulo(QStringLiteral("Cidade"), dbeCidade, painelEndereco), 6, 0);
    ge->addWidget(dbeCidade, 7, 0, 1, 3);
    ge->addWidget(rotulo(QStringLiteral("UF"), dbeUF, painelEndereco), 6, 3);
    ge->addWidget(dbeUF, 7, 3);
    ge->addWidget(rotulo(QStringLiteral("Ponto de Referência"), dbePontoReferencia, painelEndereco), 8, 0);
    // The reference point spans all four columns.
    ge->addWidget(dbePontoReferencia, 9, 0, 1, 4);
    ve->addLayout(ge);
    raiz->addWidget(painelEndereco);
    // Hidden by default; the caller shows it with MostrarComplemento(true).
    MostrarComplemento(false);

    auto *baixo = nomear(new QFrame(this), "painelBotoes");
    auto *lb = new QHBoxLayout(baixo);
    // The stretch pushes OK to the right edge.
    lb->addStretch();
    botaoOk = nomear(new QPushButton(QStringLiteral("OK"), baixo), "botaoOk");
    lb->addWidget(botaoOk);
    raiz->addWidget(baixo);

    // "Selecionar" sits beside the name.
    Montagem::ordemTabulacao({dbeNome, botaoSelecionar, dbeTelefone, dbeCompTelefone, dbeCelular, dbeCEP, botaoBuscaCEP,
                              dbeEndereco, dbeNumeroEnd, dbeComplemento, dbeBairro, dbeCidade, dbeUF,
                              dbePontoReferencia, botaoOk});
}

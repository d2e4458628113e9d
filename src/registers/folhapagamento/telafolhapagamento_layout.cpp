/*
 * Lays out the payroll dialog in bands stacked in one vertical layout. At the top is an employee
 * header bound to dsFuncionario, with its own arrows. Below it are a row holding the competence,
 * payment date, payment kind and a read-only paid flag; the earnings and deductions group boxes
 * side by side; and a grid with FGTS, the message and bold totals, all bound to dsFolha. A bottom
 * bar holds the payroll navigator, the record count and the action buttons. It only creates
 * widgets, places them and stores them in the class's pointer fields, so it must run before
 * ligarSinais connects them.
 */
#include "registers/folhapagamento/telafolhapagamento.h"

#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dblabel.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A caption at the left of its control, one per row.
template <typename W>
W *linha(QGridLayout *g, int r, const QString &legenda, W *w)
{
    // The caption takes the control's own parent, so it sits in the same group box. Its buddy lets
    // the caption's mnemonic move the focus to the control. Returning the control lets the caller
    // assign a field in one expression.
    auto *l = new QLabel(legenda, w->parentWidget());
    l->setBuddy(w);
    g->addWidget(l, r, 0);
    g->addWidget(w, r, 1);
    return w;
}

} // namespace

void TTelaFolhaPagamento::montarTela()
{
    setObjectName(QStringLiteral("TelaFolhaPagamento"));
    setWindowTitle(QStringLiteral("Folha de pagamento"));
    // Opened modally, as the class comment says; the window blocks the rest of the application
    // while it is up.
    setModal(true);
    resize(760, 560);
    auto *raiz = new QVBoxLayout(this);

    // The employee.
    auto *cab = nomear(new QGroupBox(this), "gbFuncionario");
    auto *gc = new QGridLayout(cab);
    // Read-only labels showing one field of the given DataSource, framed so they look like boxes.
    const auto rotulo = [cab](const char *nome, const char *campo, DataSource *ds) {
        auto *l = nomear(new DbLabel(ds, QLatin1String(campo), cab), nome);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    // Captions go in row 0 of the header grid, one per column, above the values placed in row 1.
    const auto legenda = [gc, cab](const char *nome, const QString &t, int c) {
        gc->addWidget(nomear(new QLabel(t, cab), nome), 0, c);
    };
    legenda("lbNomeFuncionario", QStringLiteral("Nome do funcionário"), 0);
    legenda("lbMatricula", QStringLiteral("Matrícula"), 1);
    legenda("lbCargo", QStringLiteral("Cargo/Função"), 2);
    legenda("lbSalario", QStringLiteral("Salário"), 3);
    dtextoNomeFuncionario = rotulo("dtextoNomeFuncionario", "NOMEFUNCIONARIO", dsFuncionario);
    dtextoMatricula = rotulo("dtextoMatricula", "CODIGOMATRICULA", dsFuncionario);
    dtextoCargo = rotulo("dtextoCargo", "CARGO", dsFuncionario);
    dtextoSalario = rotulo("dtextoSalario", "SALARIO", dsFuncionario);
    gc->addWidget(dtextoNomeFuncionario, 1, 0);
    gc->addWidget(dtextoMatricula, 1, 1);
    gc->addWidget(dtextoCargo, 1, 2);
    gc->addWidget(dtextoSalario, 1, 3);
    // The name column gets three times the stretch of the others, since it carries the longest
    // text.
    gc->setColumnStretch(0, 3);
    navFuncAnterior = nomear(new QToolButton(cab), "navFuncAnterior");
    navFuncAnterior->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    navFuncAnterior->setToolTip(QStringLiteral("Funcionário anterior"));
    navFuncProximo = nomear(new QToolButton(cab), "navFuncProximo");
    navFuncProximo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    navFuncProximo->setToolTip(QStringLiteral("Próximo funcionário"));
    // The employee arrows sit on the value row in columns 4 and 5, with no caption above them.
    gc->addWidget(navFuncAnterior, 1, 4);
    gc->addWidget(navFuncProximo, 1, 5);
    raiz->addWidget(cab);

    // The payslip.
    auto *topo = new QGridLayout;
    // Caption above, control below, in column c of the top grid.
    const auto acima = [this, topo](const QString &t, QWidget *w, int c) {
        auto *l = new QLabel(t, this);
        l->setBuddy(w);
        topo->addWidget(l, 0, c);
        topo->addWidget(w, 1, c);
    };
    dbeCompetencia = nomear(new DbComboBox(dsFolha, QStringLiteral("COMPETENCIA"), this), "dbeCompetencia");
    // Editable, so the user can type a competence outside the ten months that FormShow loads into
    // the list.
    dbeCompetencia->setEditable(true);
    ddataPagamento = nomear(new DbDateEdit(dsFolha, QStringLiteral("DATAPAGTO"), this), "ddataPagamento");
    dcomboTipoPagamento = nomear(new DbComboBox(dsFolha, QStringLiteral("TIPOPAGTO"), this), "dcomboTipoPagamento");
    // A fixed list of payment kinds stored in TIPOPAGTO.
    dcomboTipoPagamento->setItems({QStringLiteral("Mensal"), QStringLiteral("Comissão"), QStringLiteral("Quinzenal"),
                                   QStringLiteral("Semanal"), QStringLiteral("Diário"), QStringLiteral("Por Aula"),
                                   QStringLiteral("Por Hora")});
    dcheckLancado = nomear(new DbCheckBox(QStringLiteral("Pago"), dsFolha, QStringLiteral("LANCADOCAIXA"), this),
                           "dcheckLancado");
    // Shows LANCADOCAIXA, but the user cannot tick or untick it from this window.
    dcheckLancado->setReadOnly(true);
    acima(QStringLiteral("Competência"), dbeCompetencia, 0);
    acima(QStringLiteral("Data Pagto."), ddataPagamento, 1);
    acima(QStringLiteral("Tipo de Pagamento"), dcomboTipoPagamento, 2);
    acima(QStringLiteral("Situação"), dcheckLancado, 3);
    raiz->addLayout(topo);

    // Each value edit is bound to one dsFolha field and parented to the given widget: a group box,
    // or the dialog for the lower grid.
    const auto valor = [this](const char *nome, const char *campo, QWidget *pai) {
        return nomear(new DbEdit(dsFolha, QLatin1String(campo), pai), nome);
    };
    auto *colunas = new QHBoxLayout;
    auto *vencimentos = nomear(new QGroupBox(QStringLiteral("Vencimentos"), this), "gbVencimentos");
    auto *gv = new QGridLayout(vencimentos);
    // Earnings take rows 0 to 3 of their group box; the deductions below take the same rows in
    // theirs, so the two columns line up.
    dbeSalarioBase = linha(gv, 0, QStringLiteral("Salário-base"), valor("dbeSalarioBase", "VLRSALARIOBASE", vencimentos));
    dbeHoraExtra = linha(gv, 1, QStringLiteral("H. Extras"), valor("dbeHoraExtra", "VLRHORAEXTRA", vencimentos));
    dbeAdicional = linha(gv, 2, QStringLiteral("Adicional"), valor("dbeAdicional", "VLRADICIONAL", vencimentos));
    dbeOutrosPagtos = linha(gv, 3, QStringLiteral("Outros - Pagamentos"), valor("dbeOutrosPagtos", "VLROUTROSPAG", vencimentos));
    auto *descontos = nomear(new QGroupBox(QStringLiteral("Descontos"), this), "gbDescontos");
    auto *gd = new QGridLayout(descontos);
    dbeFaltas = linha(gd, 0, QStringLiteral("Faltas"), valor("dbeFaltas", "VLRFALTAS", descontos));
    dbeINSS = linha(gd, 1, QStringLiteral("INSS - Contribuição"), valor("dbeINSS", "VLRINSS", descontos));
    dbeIRRF = linha(gd, 2, QStringLiteral("Imposto s/ a Renda"), valor("dbeIRRF", "VLRIRRF", descontos));
    dbeOutrosDesc = linha(gd, 3, QStringLiteral("Outros - Descontos"), valor("dbeOutrosDesc", "VLROUTROSDESC", descontos));
    colunas->addWidget(vencimentos);
    colunas->addWidget(descontos);
    raiz->addLayout(colunas);

    auto *baixo = new QGridLayout;
    // FGTS and the message take rows 0 and 1. The three totals continue in rows 2 to 4 of the same
    // grid, so all captions share one column.
    DBEditFGTS = linha(baixo, 0, QStringLiteral("FGTS"), valor("DBEditFGTS", "VLRFGTS", this));
    dbeMensagem = linha(baixo, 1, QStringLiteral("Mensagem"), valor("dbeMensagem", "MENSAGEM", this));
    // Totals are display-only labels, right-aligned and bold, to set them apart from the editable
    // amounts.
    const auto total = [this](const char *nome, const char *campo) {
        auto *l = nomear(new DbLabel(dsFolha, QLatin1String(campo), this), nome);
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    dtextoTotalVencimentos = linha(baixo, 2, QStringLiteral("Total de Vencimentos"), total("dtextoTotalVencimentos", "TOTALPAGTOS"));
    dtextoTotalDescontos = linha(baixo, 3, QStringLiteral("Total de Descontos"), total("dtextoTotalDescontos", "TOTALDESCONTOS"));
    dtextoValorLiquido = linha(baixo, 4, QStringLiteral("Valor Líquido"), total("dtextoValorLiquido", "VLRLIQPAGTO"));
    raiz->addLayout(baixo);
    // The stretch soaks up extra height, keeping the button bar at the bottom when the window
    // grows.
    raiz->addStretch();

    // Navigator and buttons.
    auto *barra = new QHBoxLayout;
    // Icon-only tool buttons for the payroll navigator, each with a tooltip and added to the bar
    // from left to right.
    const auto navegador = [this, barra](const char *nome, QStyle::StandardPixmap icone, const QString &dica) {
        auto *b = nomear(new QToolButton(this), nome);
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        barra->addWidget(b);
        return b;
    };
    navAnterior = navegador("navAnterior", QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"));
    navProximo = navegador("navProximo", QStyle::SP_MediaSeekForward, QStringLiteral("Próximo"));
    navExcluir = navegador("navExcluir", QStyle::SP_TrashIcon, QStringLiteral("Excluir"));
    // Starts at "0" until the constructor's first dsFolhaDataChange call sets the real count.
    lbQuantidade = nomear(new QLabel(QStringLiteral("0"), this), "lbQuantidade");
    lbQuantidade->setToolTip(QStringLiteral("Quantidade de pagamentos"));
    barra->addWidget(lbQuantidade);
    barra->addStretch();
    const auto botao = [this, barra](const char *nome, const QString &legenda, const QString &dica = {}) {
        auto *b = nomear(new QPushButton(legenda, this), nome);
        // With autoDefault off, a focused button never becomes the dialog's default, so Enter in a
        // field does not press the last button visited.
        b->setAutoDefault(false);
        b->setToolTip(dica);
        barra->addWidget(b);
        return b;
    };
    botaoNovo = botao("botaoNovo", QStringLiteral("Incluir"));
    botaoConfirmar = botao("botaoConfirmar", QStringLiteral("Confirmar"));
    botaoCancelar = botao("botaoCancelar", QStringLiteral("Cancelar"));
    botaoPagar = botao("botaoPagar", QStringLiteral("Pagar"), QStringLiteral("Lançar valor do pagamento no caixa"));
    botaoImprimir = botao("botaoImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir recibo de pagamento"));
    botaoFechar = botao("botaoFechar", QStringLiteral("Fechar"));
    // Escape presses Fechar, which calls reject, so a pending edit is dropped on the way out.
    botaoFechar->setShortcut(Qt::Key_Escape);
    raiz->addLayout(barra);

    // The employee's arrows at the top, then the payslip; the window opens on the
    // competence, the first thing typed.
    Montagem::ordemTabulacao({navFuncAnterior, navFuncProximo, dbeCompetencia, ddataPagamento, dcomboTipoPagamento,
                              dcheckLancado, dbeSalarioBase, dbeHoraExtra, dbeAdicional, dbeOutrosPagtos, dbeFaltas,
                              dbeINSS, dbeIRRF, dbeOutrosDesc, DBEditFGTS, dbeMensagem, navAnterior, navProximo,
                              navExcluir, botaoNovo, botaoConfirmar, botaoCancelar, botaoPagar, botaoImprimir,
                              botaoFechar});
    // The competence gets the focus when the window first appears.
    dbeCompetencia->setFocus();
}

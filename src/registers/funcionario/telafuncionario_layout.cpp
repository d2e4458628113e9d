/*
 * Builds the employee dialog: a bold title, two tab pages of captioned fields laid out with Grade,
 * a photo box and a payslip grid, and a bottom bar with navigation tool buttons, the record
 * counter and the action buttons. Field widgets are bound to dsCadastro by field name, so the
 * constructor creates dsCadastro before calling this. The payslip grid is bound to dmZUV's
 * dsFolhaPagto instead. The Enter and Escape behaviour depends on settings made here: buttons are
 * not auto-default and Fechar owns Escape. The tab order is set last, and focus starts on the
 * name.
 */
#include "registers/funcionario/telafuncionario.h"

#include "core/data/dmzuv.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbimage.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A grid of captioned controls: each caption above its control.
class Grade
{
public:
    // The grid layout is installed on the page, so the page owns it.
    explicit Grade(QWidget *pagina) : m_pagina(pagina), m_grade(new QGridLayout(pagina)) {}

    // Each logical row takes two grid rows: the caption at 2·linha and the control at 2·linha+1.
    // For example, linha 2 uses grid rows 4 and 5. The span applies to both. The caption is the
    // control's buddy, so its mnemonic focuses the control. The widget is returned so the call can
    // assign it to its member.
    template <typename W>
    W *campo(W *w, const QString &legenda, int linha, int coluna, int colunas = 1)
    {
        auto *l = new QLabel(legenda, m_pagina);
        l->setBuddy(w);
        m_grade->addWidget(l, linha * 2, coluna, 1, colunas);
        m_grade->addWidget(w, linha * 2 + 1, coluna, 1, colunas);
        return w;
    }
    // Widgets added straight to this layout use raw grid rows, which are twice the logical row
    // numbers that campo takes.
    QGridLayout *layout() const { return m_grade; }

private:
    QWidget *m_pagina;
    QGridLayout *m_grade;
};

} // namespace

void TTelaFuncionario::montarTela()
{
    setObjectName(QStringLiteral("TelaFuncionario"));
    setWindowTitle(QStringLiteral("Cadastro de Colaboradores"));
    // The window is modal, and it opens at 900 by 620.
    setModal(true);
    resize(900, 620);

    auto *raiz = new QVBoxLayout(this);
    auto *titulo = nomear(new QLabel(QStringLiteral("Colaboradores"), this), "lbTitulo");
    QFont ft = titulo->font();
    ft.setBold(true);
    // The title font is 1.4 times the default size: a 9-point font becomes 12.6 points.
    ft.setPointSizeF(ft.pointSizeF() * 1.4);
    titulo->setFont(ft);
    raiz->addWidget(titulo);

    pcPaginas = nomear(new QTabWidget(this), "pcPaginas");
    raiz->addWidget(pcPaginas, 1);

    // Creates a DbEdit bound to dsCadastro on the given field and named through nomear.
    const auto edit = [this](const char *nome, const char *campo, QWidget *pai) {
        return nomear(new DbEdit(dsCadastro, QLatin1String(campo), pai), nome);
    };
    // Only the Cargo combo passes livre as true, which makes it editable so a position outside the
    // list can be typed.
    const auto combo = [this](const char *nome, const char *campo, QWidget *pai, const QStringList &itens,
                              bool livre) {
        auto *c = nomear(new DbComboBox(dsCadastro, QLatin1String(campo), pai), nome);
        c->setEditable(livre);
        c->setItems(itens);
        return c;
    };

    // Personal data, documents and address.
    auto *pessoal = nomear(new QWidget(pcPaginas), "tsDadosPessoais");
    pcPaginas->addTab(pessoal, QStringLiteral("Dados Pessoais"));
    Grade g1(pessoal);
    dbeNomeFuncionario = g1.campo(edit("dbeNomeFuncionario", "NOMEFUNCIONARIO", pessoal), QStringLiteral("Nome do Colaborador"), 0, 0, 3);
    rdceApelido = g1.campo(edit("rdceApelido", "APELIDO", pessoal), QStringLiteral("Cognome/Apelido"), 0, 3);
    dbeCodigoMatricula = g1.campo(edit("dbeCodigoMatricula", "CODIGOMATRICULA", pessoal), QStringLiteral("Matrícula"), 0, 4);
    dbeCPF = g1.campo(edit("dbeCPF", "CPF", pessoal), QStringLiteral("CPF"), 1, 0);
    dbeIdentidade = g1.campo(edit("dbeIdentidade", "IDENTIDADE", pessoal), QStringLiteral("Identidade"), 1, 1);
    dbePIS = g1.campo(edit("dbePIS", "PIS", pessoal), QStringLiteral("Nº do PIS"), 1, 2);
    dbeCTPS = g1.campo(edit("dbeCTPS", "CTPS", pessoal), QStringLiteral("CTPS"), 1, 3);
    dbeSerieCTPS = g1.campo(edit("dbeSerieCTPS", "SERIECTPS", pessoal), QStringLiteral("Série"), 1, 4);
    dbeHabilitacao = g1.campo(edit("dbeHabilitacao", "HABILITACAO", pessoal), QStringLiteral("Habilitação"), 2, 0);
    dbeCategoria = g1.campo(edit("dbeCategoria", "CATEGORIAHABILITACAO", pessoal), QStringLiteral("Cat."), 2, 1);
    dbeCategoria->setCharCase(DbEdit::CharCase::Upper);
    ddeNascimento = g1.campo(nomear(new DbDateEdit(dsCadastro, QStringLiteral("DATANASCIMENTO"), pessoal), "ddeNascimento"),
                             QStringLiteral("D. Nascimento"), 2, 2);
    dbeNaturalidade = g1.campo(edit("dbeNaturalidade", "NATURALIDADE", pessoal), QStringLiteral("Naturalidade"), 2, 3);
    dcbEstadoCivil = g1.campo(combo("dcbEstadoCivil", "ESTADOCIVIL", pessoal,
                                    {"Casado", "Desquitado", "Divorciado", "Marital", "Outros", "Separado", "Solteiro",
                                     QStringLiteral("Viúvo")},
                                    false),
                              QStringLiteral("Estado Civil"), 2, 4);
    dcbNivelEscolar = g1.campo(combo("dcbNivelEscolar", "NIVELESCOLAR", pessoal,
                                     {QStringLiteral("Ensino Fundamental"), QStringLiteral("Ensino Médio"),
                                      QStringLiteral("Ensino Superior"), QStringLiteral("Ensino Técnico"),
                                      QStringLiteral("MBA"), QStringLiteral("Pós Graduado"), QStringLiteral("Mestrado"),
                                      QStringLiteral("PhD"), QStringLiteral("Fundamental incompleto"),
                                      QStringLiteral("Médio incompleto"), QStringLiteral("Superior incompleto"),
                                      QStringLiteral("Técnico incompleto")},
                                     false),
                               QStringLiteral("Nível Escolar"), 3, 0, 2);
    dbeFormacaoEscolar = g1.campo(edit("dbeFormacaoEscolar", "FORMACAOESCOLAR", pessoal), QStringLiteral("Formação Escolar"), 3, 2, 3);
    dbeTelefone = g1.campo(edit("dbeTelefone", "TELEFONE", pessoal), QStringLiteral("Telefone"), 4, 0);
    dbeCelular = g1.campo(edit("dbeCelular", "CELULAR", pessoal), QStringLiteral("Celular"), 4, 1);
    dbeEmail = g1.campo(edit("dbeEmail", "EMAIL", pessoal), QStringLiteral("E-mail"), 4, 2, 3);
    dbeEmail->setCharCase(DbEdit::CharCase::Lower);
    dbeCEP = g1.campo(edit("dbeCEP", "CEP", pessoal), QStringLiteral("CEP"), 5, 0);
    dbeEndereco = g1.campo(edit("dbeEndereco", "ENDERECO", pessoal), QStringLiteral("Endereço"), 5, 1, 3);
    dbeEndNumero = g1.campo(edit("dbeEndNumero", "ENDNUMERO", pessoal), QStringLiteral("Nº"), 5, 4);
    dbeBairro = g1.campo(edit("dbeBairro", "BAIRRO", pessoal), QStringLiteral("Bairro"), 6, 0, 2);
    dbeCidade = g1.campo(edit("dbeCidade", "CIDADE", pessoal), QStringLiteral("Cidade"), 6, 2, 2);
    DBEditUF = g1.campo(edit("DBEditUF", "UF", pessoal), QStringLiteral("UF"), 6, 4);
    DBEditUF->setCharCase(DbEdit::CharCase::Upper);

    // The radio group is bound to SITUACAO.
    mdbrgSituacao = nomear(new DbRadioGroup(QStringLiteral("Situação"), dsCadastro, QStringLiteral("SITUACAO"), pessoal),
                           "mdbrgSituacao");
    // These are two parallel lists of three entries. They are the same except the third,
    // "Ex-funcionário" against "Ex-Funcionario". The "Ativo" that NovoFuncionario writes is in
    // both.
    mdbrgSituacao->setItems({QStringLiteral("Ativo"), QStringLiteral("Candidato"), QStringLiteral("Ex-funcionário")},
                            {QStringLiteral("Ativo"), QStringLiteral("Candidato"), QStringLiteral("Ex-Funcionario")});
    // Raw grid row 0 spanning 4 grid rows covers logical rows 0 and 1, in column 5 beside the name
    // and document fields.
    g1.layout()->addWidget(mdbrgSituacao, 0, 5, 4, 1);

    auto *caixaFoto = nomear(new QGroupBox(QStringLiteral("Foto"), pessoal), "gbFoto");
    auto *lf = new QVBoxLayout(caixaFoto);
    Foto = nomear(new DbImage(dsCadastro, QStringLiteral("FOTO"), caixaFoto), "Foto");
    Foto->setMinimumSize(120, 150);
    Foto->setFrameShape(QFrame::StyledPanel);
    lf->addWidget(Foto, 1);
    auto *lbf = new QHBoxLayout;
    sbInserirFoto = nomear(new QToolButton(caixaFoto), "sbInserirFoto");
    sbInserirFoto->setText(QStringLiteral("Inserir foto"));
    sbApagarFoto = nomear(new QToolButton(caixaFoto), "sbApagarFoto");
    sbApagarFoto->setText(QStringLiteral("Apagar foto"));
    lbf->addWidget(sbInserirFoto);
    lbf->addWidget(sbApagarFoto);
    lf->addLayout(lbf);
    // Raw grid row 8 spanning 6 covers logical rows 4 to 6, beside the contact and address fields.
    // The stretch on grid row 14, just after logical row 6, keeps the fields at the top.
    g1.layout()->addWidget(caixaFoto, 8, 5, 6, 1);
    g1.layout()->setRowStretch(14, 1);

    // Position, hours, salary and bank.
    auto *trabalho = nomear(new QWidget(pcPaginas), "tsDadosProfissionais");
    pcPaginas->addTab(trabalho, QStringLiteral("Dados Profissionais"));
    Grade g2(trabalho);
    // "Entregador" is one of the choices. EhEntregador upper-cases the value and drops trailing
    // blanks before comparing, so choosing it here marks a courier.
    dcbCargo = g2.campo(combo("dcbCargo", "CARGO", trabalho,
                              {"Adesivador", "Arte Finalista", "Atendente", "Copiador", QStringLiteral("Designer Gráfico"),
                               "Encarregado", "Entregador", QStringLiteral("Estagiário"), "Estoquista", "Gerente",
                               "Montador", "Operador", QStringLiteral("Orçamentista"), "Plotista",
                               QStringLiteral("Pré-impressor"), "Recepcionista ", "Supervisor", "Vendedor",
                               "Web Design"},
                              true),
                        QStringLiteral("Cargo / Função"), 0, 0, 2);
    dbeFuncoes = g2.campo(edit("dbeFuncoes", "FUNCAO", trabalho), QStringLiteral("Funções"), 0, 2, 4);
    dcbTipoContrato = g2.campo(combo("dcbTipoContrato", "TIPOCONTRATO", trabalho,
                                     {"CLT", QStringLiteral("Em Alternância"), QStringLiteral("Experiência"),
                                      "Prazo Determinado", "Prazo Indeterminado", "Sindicalizado",
                                      QStringLiteral("Temporário"), "Terceirizado"},
                                     false),
                               QStringLiteral("Tipo de Contrato"), 1, 0, 2);
    ddeAdmissao = g2.campo(nomear(new DbDateEdit(dsCadastro, QStringLiteral("DATAADMISSAO"), trabalho), "ddeAdmissao"),
                           QStringLiteral("Data Admissão"), 1, 2);
    ddeDemissao = g2.campo(nomear(new DbDateEdit(dsCadastro, QStringLiteral("DATADEMISSAO"), trabalho), "ddeDemissao"),
                           QStringLiteral("Data Demissão"), 1, 3);
    dcbDiaSemana = g2.campo(combo("dcbDiaSemana", "DIASEMANATRABALHO", trabalho,
                                  {"Segunda - Sexta", QStringLiteral("Segunda - Sábado"), "Domingo", "Segunda",
                                   QStringLiteral("Terça"), "Quarta", "Quinta", "Sexta", QStringLiteral("Sábado")},
                                  false),
                            QStringLiteral("Dias Trabalhados"), 1, 4, 2);
    // Creates time edits bound to dsCadastro on the professional page.
    const auto hora = [this, trabalho](const char *nome, const char *campo) {
        return nomear(new DbTimeEdit(dsCadastro, QLatin1String(campo), trabalho), nome);
    };
    edtmEntrada = g2.campo(hora("edtmEntrada", "HORARIOENTRADA"), QStringLiteral("Horário trabalho"), 2, 0);
    // The exit time has no caption, so entry and exit share the "Horário trabalho" caption, and
    // the break times share "Intervalo" the same way.
    edtmSaida = g2.campo(hora("edtmSaida", "HORARIOSAIDA"), QString(), 2, 1);
    edtmIntervalorIni = g2.campo(hora("edtmIntervalorIni", "HORARIODESCANSOINI"), QStringLiteral("Intervalo"), 2, 2);
    edtmIntervaloFim = g2.campo(hora("edtmIntervaloFim", "HORARIODESCANSOFIM"), QString(), 2, 3);
    dbeSalario = g2.campo(edit("dbeSalario", "SALARIO", trabalho), QStringLiteral("Salário"), 3, 0);
    dcbTipoSalario = g2.campo(combo("dcbTipoSalario", "TIPOSALARIO", trabalho,
                                    {"Mensal", "Por Aula", "Por Hora", QStringLiteral("Comissão"),
                                     QStringLiteral("Diário"), "Semanal", "Quinzenal", "Outros"},
                                    false),
                              QStringLiteral("Tipo de Salário"), 3, 1);
    dbeDependentes = g2.campo(edit("dbeDependentes", "QUANTDEPENDENTES", trabalho), QStringLiteral("Dpd."), 3, 2);
    rdceBanco = g2.campo(edit("rdceBanco", "CODIGOBANCO", trabalho), QStringLiteral("Banco"), 4, 0);
    dbeAgencia = g2.campo(edit("dbeAgencia", "CODIGOAGENCIA", trabalho), QStringLiteral("Agência"), 4, 1);
    dbeContaSalario = g2.campo(edit("dbeContaSalario", "NUMEROCONTA", trabalho), QStringLiteral("Conta Salário"), 4, 2);
    dbeDiaPagto = g2.campo(edit("dbeDiaPagto", "DIAPAGTO", trabalho), QStringLiteral("Dia Pagto."), 4, 3);
    // Observations span all six columns of logical row 5.
    rdceObservacoes = g2.campo(edit("rdceObservacoes", "OBSERVACOES", trabalho), QStringLiteral("Observações"), 5, 0, 6);

    auto *pagos = nomear(new QGroupBox(QStringLiteral("Pagamentos efetuados"), trabalho), "gbPagamentos");
    auto *lp = new QVBoxLayout(pagos);
    // This grid is bound to dmZUV's dsFolhaPagto, not dsCadastro. It lists tbFolhaPagto, which
    // FormCreate opens together with the employees.
    dbgFolhaPagto = nomear(new DbGrid(dmZUV->dsFolhaPagto, {DbGridColumn(QStringLiteral("DATAPAGTO"), QStringLiteral("Data Pagto."), 90),
                                                        DbGridColumn(QStringLiteral("TIPOPAGTO"), QStringLiteral("Tipo"), 120),
                                                        DbGridColumn(QStringLiteral("VlrLiqPagto"), QStringLiteral("Valor Líquido"), 110)},
                                      pagos),
                           "dbgFolhaPagto");
    lp->addWidget(dbgFolhaPagto);
    // Logical rows 0 to 5 fill grid rows 0 to 11, so grid row 12 comes right after them. Its
    // stretch gives the payslip grid all the spare height.
    g2.layout()->addWidget(pagos, 12, 0, 1, 6);
    g2.layout()->setRowStretch(12, 1);

    // Navigator and buttons.
    auto *barra = new QHBoxLayout;
    // Adds an icon tool button with a tooltip to the bottom bar, so the buttons appear in call
    // order.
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
    // The label starts at "0". atualizarContador replaces it once the table opens.
    lbQuantidade = nomear(new QLabel(QStringLiteral("0"), this), "lbQuantidade");
    lbQuantidade->setToolTip(QStringLiteral("Quantidade de colaboradores cadastrados"));
    barra->addWidget(lbQuantidade);
    barra->addStretch();
    const auto botao = [this, barra](const char *nome, const QString &legenda) {
        auto *b = nomear(new QPushButton(legenda, this), nome);
        // In a QDialog a push button is auto-default unless told otherwise, and Enter would then
        // press it. Turning this off leaves Enter to the field handling.
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    bbInserir = botao("bbInserir", QStringLiteral("Novo"));
    bbConfirmar = botao("bbConfirmar", QStringLiteral("Confirmar"));
    bbCancelar = botao("bbCancelar", QStringLiteral("Cancelar"));
    RDbbImprimir = botao("RDbbImprimir", QStringLiteral("Imprimir"));
    bbFolhaPag = botao("bbFolhaPag", QStringLiteral("Folha de pagamento"));
    botaoFechar = botao("botaoFechar", QStringLiteral("Fechar"));
    // Escape goes through botaoFecharClick, which cancels a pending edit before rejecting the
    // dialog.
    botaoFechar->setShortcut(Qt::Key_Escape);
    raiz->addLayout(barra);

    // Each page as it reads, a block beside a row after that row; the window opens
    // on the name, the first thing typed.
    const auto situacoes = mdbrgSituacao->findChildren<QRadioButton *>();
    // The radio buttons come from the group's children. value(i) gives a null pointer for any that
    // is missing.
    Montagem::ordemTabulacao(
        {dbeNomeFuncionario, rdceApelido, dbeCodigoMatricula, situacoes.value(0), situacoes.value(1),
         situacoes.value(2), dbeCPF, dbeIdentidade, dbePIS, dbeCTPS, dbeSerieCTPS, dbeHabilitacao, dbeCategoria,
         ddeNascimento, dbeNaturalidade, dcbEstadoCivil, dcbNivelEscolar, dbeFormacaoEscolar, dbeTelefone, dbeCelular,
         dbeEmail, dbeCEP, dbeEndereco, dbeEndNumero, dbeBairro, dbeCidade, DBEditUF, sbInserirFoto, sbApagarFoto,
         dcbCargo, dbeFuncoes, dcbTipoContrato, ddeAdmissao, ddeDemissao, dcbDiaSemana, edtmEntrada, edtmSaida,
         edtmIntervalorIni, edtmIntervaloFim, dbeSalario, dcbTipoSalario, dbeDependentes, rdceBanco, dbeAgencia,
         dbeContaSalario, dbeDiaPagto, rdceObservacoes, dbgFolhaPagto,
         navAnterior, navProximo, navExcluir, bbInserir, bbConfirmar, bbCancelar, RDbbImprimir, bbFolhaPag, botaoFechar});
    // The name gets the focus at build time, so the window opens on it.
    dbeNomeFuncionario->setFocus();
}

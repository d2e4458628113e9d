/*
 * Builds the customer register form: a single page inside a tab widget whose tab bar is hidden, a
 * grid where each field sits under its label, and a bar of action buttons at the bottom. Small
 * local lambdas create the data-aware editors. Each editor is bound to a field of whatever
 * dsCadastro holds when montarTela runs, and each is named through nomear. The grid is filled in
 * logical rows: por puts a label on grid row 2·linha and its control on row 2·linha+1. The few
 * widgets placed directly use those same real row numbers. The method ends by fixing the tab order
 * of the first fields.
 */
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "registers/cliente/telacadastro.h"
#include "platform/nomear.h"
#include "registers/montagem.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

void TTelaCadastro::montarTela()
{
    setObjectName(QStringLiteral("TelaCadastro"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    resize(860, 600);

    auto *raiz = new QVBoxLayout(this);
    pcCadastro = nomear(new QTabWidget(this), "pcCadastro");
    // Only one page is ever added, so the tab bar is hidden and the tab widget just frames that
    // page.
    pcCadastro->tabBar()->hide();
    auto *pagina = nomear(new QWidget(pcCadastro), "tsCadastro");
    pcCadastro->addTab(pagina, QStringLiteral("Cadastro"));
    raiz->addWidget(pcCadastro);

    // Each helper reads dsCadastro at call time and makes the page the widget's parent. The field
    // name is a Latin-1 literal naming the dataset column the editor is bound to.
    auto edit = [this, pagina](const char *nome, const char *campo) {
        return nomear(new DbEdit(dsCadastro, QString::fromLatin1(campo), pagina), nome);
    };
    // Every combo made here is editable, so text outside its list can be typed as well as picked.
    auto combo = [this, pagina](const char *nome, const char *campo, const QStringList &itens) {
        auto *c = nomear(new DbComboBox(dsCadastro, QString::fromLatin1(campo), pagina), nome);
        c->setEditable(true);
        c->setItems(itens);
        return c;
    };
    auto data = [this, pagina](const char *nome, const char *campo) {
        return nomear(new DbDateEdit(dsCadastro, QString::fromLatin1(campo), pagina), nome);
    };
    auto *grade = new QGridLayout(pagina);
    // Label above control, placed at (row, column) with a column span.
    auto por = [grade, pagina](const QString &rotulo, QWidget *w, int linha, int coluna, int largura = 1) {
        auto *l = new QLabel(rotulo, pagina);
        l->setBuddy(w);
        // Each logical row takes two grid rows. For linha 3 and coluna 0, the label lands on grid
        // row 6 and the control on row 7. The label is the control's buddy, so a mnemonic in its
        // text moves focus to the control.
        grade->addWidget(l, linha * 2, coluna, 1, largura);
        grade->addWidget(w, linha * 2 + 1, coluna, 1, largura);
        // Returns the label so a caller can keep it, as the birth-date row does.
        return l;
    };
    // An edit with a button inside (the classic "combo edit").
    auto comBotao = [](DbEdit *e, void (TTelaCadastro::*acao)(), TTelaCadastro *tela) {
        // The action's name is the edit's name plus "Button", so the edit must already be named.
        // The edit lambda names it before comBotao is called. The action's triggered signal calls
        // the given member function on tela.
        QAction *a = e->addAction(tela->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        a->setObjectName(e->objectName() + QStringLiteral("Button"));
        QObject::connect(a, &QAction::triggered, tela, acao);
    };

    ddataCadastro = data("ddataCadastro", "DATACADASTRO");
    dcampoCodigo = edit("dcampoCodigo", "CODIGO");
    dcampoNomeCliente = edit("dcampoNomeCliente", "NOME");
    // setItems gets the two captions and a matching list of two values, one per option in the same
    // order. setColumns(2) lays the two options out in two columns.
    mdbrgSituacao = nomear(new DbRadioGroup(QString(), dsCadastro, QStringLiteral("TIPOPESSOA"), pagina), "mdbrgSituacao");
    mdbrgSituacao->setItems({QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica")},
                            {QStringLiteral("FÍSICA"), QStringLiteral("JURÍDICA")});
    mdbrgSituacao->setColumns(2);
    dbeCPFCNPJ = edit("dbeCPFCNPJ", "CPF_CNPJ");
    dbeContato = edit("dbeContato", "CONTATO");
    por(QStringLiteral("Cliente desde"), ddataCadastro, 0, 0);
    por(QStringLiteral("Código"), dcampoCodigo, 0, 1);
    // The numbering-settings button goes directly on grid row 1, column 2. That is the control row
    // of logical row 0, next to the code field.
    sbConfig = nomear(new QToolButton(pagina), "sbConfig");
    sbConfig->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    sbConfig->setToolTip(QStringLiteral("Configurar numeração automática"));
    grade->addWidget(sbConfig, 1, 2);
    por(QStringLiteral("Nome / Razão Social"), dcampoNomeCliente, 0, 3, 4);
    // Grid rows 2 and 3 are logical row 1's label and control rows. The radio group spans both
    // rows across columns 0 and 1, left of the CPF/CNPJ and contact fields of that row.
    grade->addWidget(mdbrgSituacao, 2, 0, 2, 2);
    por(QStringLiteral("CPF / CNPJ"), dbeCPFCNPJ, 1, 3, 2);
    por(QStringLiteral("Contato"), dbeContato, 1, 5, 2);

    dcampoTelefone = edit("dcampoTelefone", "TELEFONE");
    dbeTelefoneTrabalho = edit("dbeTelefoneTrabalho", "TELEFONETRABALHO");
    dbeRamalTelefone = edit("dbeRamalTelefone", "TELEFONECOMPLEMENTO");
    dcampoCelular = edit("dcampoCelular", "CELULAR");
    dcampoOperadora = combo("dcampoOperadora", "OPERADORATELEFONIA",
                            {QStringLiteral("Claro"), QStringLiteral("CTBC Telecom"), QStringLiteral("Nextel"), QStringLiteral("Oi"),
                             QStringLiteral("Sercomtel"), QStringLiteral("TIM"), QStringLiteral("Vivo")});
    // Logical row 2 fills columns 0 to 6. The residential and work phones take two columns each;
    // the extension, mobile and carrier take one each.
    por(QStringLiteral("Residencial"), dcampoTelefone, 2, 0, 2);
    por(QStringLiteral("Telefone Comercial"), dbeTelefoneTrabalho, 2, 2, 2);
    por(QStringLiteral("Ramal"), dbeRamalTelefone, 2, 4);
    por(QStringLiteral("Celular / WhatsApp"), dcampoCelular, 2, 5);
    por(QStringLiteral("Operadora Celular"), dcampoOperadora, 2, 6);

    dbeCEP = edit("dbeCEP", "CEP");
    botaoBuscaCEP = nomear(new QPushButton(QStringLiteral("Busca online"), pagina), "botaoBuscaCEP");
    // The lookup button starts disabled. With ClickFocus, it takes focus only when clicked, so Tab
    // never stops on it.
    botaoBuscaCEP->setEnabled(false);
    botaoBuscaCEP->setFocusPolicy(Qt::ClickFocus);
    dbeEndereco = edit("dbeEndereco", "ENDERECO");
    dbeNumeroEnd = edit("dbeNumeroEnd", "ENDNUMERO");
    dbeComplementoEndereco = edit("dbeComplementoEndereco", "ENDCOMPLEMENTO");
    dbeBairro = edit("dbeBairro", "BAIRRO");
    dbeCidade = edit("dbeCidade", "CIDADE");
    dcbxUF = combo("dcbxUF", "UF",
                   {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
                    QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
                    QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
                    QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
                    QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
                    QStringLiteral("SE"), QStringLiteral("TO"), QString(), QString()});
    dbePontoReferencia = edit("dbePontoReferencia", "PONTOREFERENCIA");
    por(QStringLiteral("CEP"), dbeCEP, 3, 0);
    // Grid row 7 is logical row 3's control row (3·2+1), so the button sits level with the CEP
    // field, one column to its right.
    grade->addWidget(botaoBuscaCEP, 7, 1);
    por(QStringLiteral("Endereço"), dbeEndereco, 3, 2, 4);
    por(QStringLiteral("Nº"), dbeNumeroEnd, 3, 6);
    por(QStringLiteral("Complemento"), dbeComplementoEndereco, 4, 0, 2);
    por(QStringLiteral("Bairro"), dbeBairro, 4, 2, 2);
    por(QStringLiteral("Cidade"), dbeCidade, 4, 4, 2);
    por(QStringLiteral("UF"), dcbxUF, 4, 6);
    por(QStringLiteral("Ponto de Referência"), dbePontoReferencia, 5, 0, 4);

    dbeEnderecoCobranca = edit("dbeEnderecoCobranca", "ENDERECOCOBRANCA");
    dbeNumeroEnderecoCobranca = edit("dbeNumeroEnderecoCobranca", "ENDNUMEROCOBRANCA");
    // The billing address and number are shown but can't be typed into, and Tab skips them. They
    // change only through code.
    for (DbEdit *e : {dbeEnderecoCobranca, dbeNumeroEnderecoCobranca}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    botaoEnderecoCobranca = nomear(new QPushButton(QStringLiteral("alterar"), pagina), "botaoEnderecoCobranca");
    botaoMesmoEndereco = nomear(new QPushButton(QStringLiteral("mesmo endereço"), pagina), "botaoMesmoEndereco");
    botaoMesmoEndereco->setToolTip(QStringLiteral("Utilizar o mesmo endereço do cliente"));
    por(QStringLiteral("Endereço de Cobrança"), dbeEnderecoCobranca, 5, 4, 2);
    por(QStringLiteral("Nº"), dbeNumeroEnderecoCobranca, 5, 6);
    auto *cobranca = new QHBoxLayout;
    cobranca->addWidget(botaoMesmoEndereco);
    cobranca->addWidget(botaoEnderecoCobranca);
    // Grid row 11, column 7 is the control row of logical row 5, just right of the billing number
    // in column 6.
    grade->addLayout(cobranca, 11, 7);

    dcampoEMail = edit("dcampoEMail", "EMAIL");
    // Letters in the e-mail are kept lower case.
    dcampoEMail->setCharCase(DbEdit::CharCase::Lower);
    auto *envio = nomear(new QGroupBox(QStringLiteral("Envio de E-mail"), pagina), "gbEnvioEmail");
    dcheckEnviarEmail = nomear(new DbCheckBox(QStringLiteral("Permitido"), dsCadastro, QStringLiteral("ENVIAREMAIL"), envio),
                               "dcheckEnviarEmail");
    (new QHBoxLayout(envio))->addWidget(dcheckEnviarEmail);
    dcomboSituacao = combo("dcomboSituacao", "SITUACAO",
                           {QStringLiteral("Efetivo"), QStringLiteral("Preferencial"), QStringLiteral("Potencial"),
                            QStringLiteral("Inativo"), QStringLiteral("Liberado"), QStringLiteral("Restrito"),
                            QStringLiteral("Bloqueado")});
    dcomboSegmento = combo("dcomboSegmento", "SEGMENTO",
                           {QStringLiteral("Cliente Simples"), QStringLiteral("Cliente Especial"), QStringLiteral("Comércio"),
                            QStringLiteral("Indústria"), QStringLiteral("Serviços")});
    por(QStringLiteral("E-Mail"), dcampoEMail, 6, 0, 4);
    // Grid rows 12 and 13 form logical row 6. The e-mail permission box fills column 4 across both
    // rows, between the e-mail field (columns 0 to 3) and Situação in column 5.
    grade->addWidget(envio, 12, 4, 2, 1);
    por(QStringLiteral("Situação"), dcomboSituacao, 6, 5);
    por(QStringLiteral("Segmento"), dcomboSegmento, 6, 6);

    dbeLocalTrabalho = edit("dbeLocalTrabalho", "TIPOATIVIDADE");
    ddeNascimento = data("ddeNascimento", "DATANASCIMENTO");
    dbeLimiteCredito = edit("dbeLimiteCredito", "LIMITECREDITO");
    dbeVenctoLimite = edit("dbeVenctoLimite", "DIAVENCIMENTO");
    por(QStringLiteral("Tipo de Atividade"), dbeLocalTrabalho, 7, 0, 3);
    // por returns the label, so the birth-date label is kept in a member and given a name others
    // can look it up by.
    lbDataNascimento = nomear(por(QStringLiteral("Data Nascimento"), ddeNascimento, 7, 3), "lbDataNascimento");
    por(QStringLiteral("Limite Crédito"), dbeLimiteCredito, 7, 4);
    por(QStringLiteral("Venc. Limite"), dbeVenctoLimite, 7, 5);

    dcomboDivulgacao = edit("dcomboDivulgacao", "DIVULGACAO");
    comBotao(dcomboDivulgacao, &TTelaCadastro::dcomboDivulgacaoButtonClick, this);
    dcomboObservacoes = edit("dcomboObservacoes", "OBSERVACOES");
    comBotao(dcomboObservacoes, &TTelaCadastro::dcomboObservacoesButtonClick, this);
    dbePreferencias = edit("dbePreferencias", "PREFERENCIAS");
    dcampoAtendente = edit("dcampoAtendente", "ATENDENTE");
    dcampoAtendente->setReadOnly(true);   // chosen from the list only
    comBotao(dcampoAtendente, &TTelaCadastro::dcampoAtendenteButtonClick, this);
    ddataUltimaCompra = data("ddataUltimaCompra", "ULTIMACOMPRA");
    // The last-purchase date is display only: read-only and skipped by Tab.
    ddataUltimaCompra->setReadOnly(true);
    ddataUltimaCompra->setFocusPolicy(Qt::NoFocus);
    por(QStringLiteral("Divulgação / Indicação"), dcomboDivulgacao, 8, 0, 3);
    por(QStringLiteral("Observações"), dcomboObservacoes, 8, 3, 4);
    por(QStringLiteral("Preferências do Cliente"), dbePreferencias, 9, 0, 3);
    por(QStringLiteral("Atendente"), dcampoAtendente, 9, 3, 2);
    por(QStringLiteral("Último Pedido"), ddataUltimaCompra, 9, 5);

    // The bottom bar: eight cells in this order.
    auto *barra = nomear(new QWidget(this), "painelBotoes");
    auto *lb = new QHBoxLayout(barra);
    // Buttons are added to the row in call order, so the calls below fix the bar from left to
    // right. autoDefault is off, so a button never becomes the default button that Enter presses
    // after it has had focus.
    auto botao = [barra, lb](const char *nome, const QString &legenda) {
        auto *b = nomear(new QPushButton(legenda, barra), nome);
        b->setAutoDefault(false);
        lb->addWidget(b);
        return b;
    };
    bbInserir = botao("bbInserir", QStringLiteral("Novo"));
    bbConfirmar = botao("bbConfirmar", QStringLiteral("Confirmar"));
    bbCancelar = botao("bbCancelar", QStringLiteral("Cancelar"));
    bbExcluir = botao("bbExcluir", QStringLiteral("Excluir"));
    botaoPedidos = botao("botaoPedidos", QStringLiteral("Pedidos"));
    botaoImprimir = botao("botaoImprimir", QStringLiteral("Ficha"));
    bbDemonstrativo = botao("bbDemonstrativo", QStringLiteral("Demonstrativo"));
    botaoFechar = botao("botaoFechar", QStringLiteral("Fechar"));
    raiz->addWidget(barra);

    // The person type sits under the code, in the left block: the name goes on to its document.
    const auto tipos = mdbrgSituacao->findChildren<QRadioButton *>();
    // findChildren lists the group's radio buttons. QList::value returns nullptr for a missing
    // index, so if the group holds fewer than two buttons those slots are null rather than out of
    // range.
    Montagem::ordemTabulacao({ddataCadastro, dcampoCodigo, sbConfig, tipos.value(0), tipos.value(1), dcampoNomeCliente,
                              dbeCPFCNPJ, dbeContato, dcampoTelefone});
}

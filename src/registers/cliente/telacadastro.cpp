/*
 * Customer record dialog that edits the current row of dmZUV->tbCadastro through its own
 * dsCadastro. The constructor wires the buttons and every dsCadastro signal to
 * dsCadastroDataChange, which recomputes which buttons are usable from the table's state.
 * FormCreate applies the settings row once, and the first show runs FormShow. Each action first
 * commits what is typed (gravarDigitado), and changes reach the table through VerificarEGravar or
 * guarded calls into CadastroCliente. Printing, report and settings buttons borrow the main
 * window's actions by name, and done refuses to close while the row is being edited.
 */
#include "registers/cliente/telacadastro.h"

#include "core/util/datasetroutines.h"
#include "core/data/configrow.h"
#include "core/data/dmaux.h"
#include "core/data/dmzuv.h"
#include "core/security/session.h"
#include "ground/translation.h"
#include "registers/cliente/painelclientes.h"
#include "core/util/sharedparams.h"
#include "core/ui/telamemo.h"
#include "core/ui/navegacao.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbcheckbox.h"
#include "platform/dbwidgets/dbcombobox.h"
#include "platform/dbwidgets/dbdateedit.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/dbradiogroup.h"
#include "platform/pickdialog.h"
#include "ground/prompt.h"
#include "registers/cep/buscacep.h"
#include "registers/cliente/cadastrocliente.h"
#include "registers/endereco/telaendereco.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

// Only set to null here; nothing in this file assigns or reads it.
TTelaCadastro *TelaCadastro = nullptr;
// Empty until an opener assigns it; habilitarDocumentos and botaoPedidosClick test it before any
// call.
std::function<void(const QString &)> TTelaCadastro::AbrirPedidos;

namespace {

// A command of the main window, when it is there and usable.
QAction *comandoPrincipal(const char *nome)
{
    // A disabled main-window action counts as absent, so the buttons built on it stay off and
    // their clicks do nothing.
    QAction *a = ComandoPrincipal(QString::fromLatin1(nome));
    return a && a->isEnabled() ? a : nullptr;
}

// Null while there is no data module; every handler checks this before it touches the table.
DataSet *cadastro()
{
    return dmZUV ? dmZUV->tbCadastro : nullptr;
}

} // namespace

TTelaCadastro::TTelaCadastro(QWidget *parent) : QDialog(parent)
{
    // Created before anything else because the signal connections below need it.
    dsCadastro = new DataSource(QStringLiteral("dsCadastro"), cadastro(), this);
    montarTela();

    connect(bbInserir, &QPushButton::clicked, this, &TTelaCadastro::NovoCliente1Click);
    connect(bbConfirmar, &QPushButton::clicked, this, &TTelaCadastro::ConfirmarAlteracoes1Click);
    connect(bbCancelar, &QPushButton::clicked, this, &TTelaCadastro::CancelarAlteracoes1Click);
    connect(bbExcluir, &QPushButton::clicked, this, &TTelaCadastro::bbExcluirClick);
    connect(botaoPedidos, &QPushButton::clicked, this, &TTelaCadastro::botaoPedidosClick);
    connect(botaoImprimir, &QPushButton::clicked, this, &TTelaCadastro::botaoImprimirClick);
    connect(bbDemonstrativo, &QPushButton::clicked, this, &TTelaCadastro::bbDemonstrativoClick);
    connect(sbConfig, &QToolButton::clicked, this, &TTelaCadastro::sbConfigClick);
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(botaoBuscaCEP, &QPushButton::clicked, this, &TTelaCadastro::botaoBuscaCEPClick);
    connect(botaoEnderecoCobranca, &QPushButton::clicked, this, &TTelaCadastro::botaoEnderecoCobrancaClick);
    connect(botaoMesmoEndereco, &QPushButton::clicked, this, &TTelaCadastro::botaoMesmoEnderecoClick);
    // These signals and recordChanged all run the same refresh, so a state change, reload, scroll
    // or field change re-evaluates every button.
    for (auto sinal : {&DataSource::stateChanged, &DataSource::dataSetChanged, &DataSource::scrolled})
        connect(dsCadastro, sinal, this, &TTelaCadastro::dsCadastroDataChange);
    connect(dsCadastro, &DataSource::recordChanged, this, &TTelaCadastro::dsCadastroDataChange);

    // Enter moves on in every edit; the CEP, attendant and remarks fields have their own rules.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<DbEdit *>(w) || qobject_cast<DbComboBox *>(w))
            w->installEventFilter(this);

    FormCreate();
    // Sets the first button states from the table; with no row this turns off the document buttons
    // that FormCreate just enabled.
    dsCadastroDataChange();
}

bool TTelaCadastro::vindoDePedido() const
{
    // 10 is the origin code for an order opener; FormShow also handles 1.
    return OrigemChamada == 10;
}

void TTelaCadastro::FormCreate()
{
    DataSet *config = dmZUV ? dmZUV->tbConfig : nullptr;
    // An open settings row that is not being edited is read again, so this window sees the current
    // settings.
    if (config && config->active() && !config->isEditing())
        config->refresh();
    const ConfigRow cfg(config);
    // With automatic numbering the code field takes focus only by mouse and gets the button
    // colour; otherwise it gets the light yellow background.
    if (cfg.UsarNumAuto()) {
        dcampoCodigo->setFocusPolicy(Qt::ClickFocus);
        dcampoCodigo->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    } else {
        dcampoCodigo->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFDF; }"));
    }
    botaoBuscaCEP->setEnabled(cfg.CepOnline());
    if (cfg.sim(QStringLiteral("NOMECLIENTECAIXAALTA")))
        dcampoNomeCliente->setCharCase(DbEdit::CharCase::Upper);
    // Starts on; dsCadastroDataChange turns the document buttons off when there is no row.
    habilitarDocumentos(true);
    sbConfig->setEnabled(comandoPrincipal("Utilitarios_Configuracoes") != nullptr);
    if (vindoDePedido()) {
        // What an order's opener switches off before showing the window.
        for (QWidget *w : std::initializer_list<QWidget *>{bbInserir, bbExcluir, botaoPedidos, botaoImprimir, sbConfig})
            w->setEnabled(false);
    }
}

void TTelaCadastro::habilitarDocumentos(bool ligado)
{
    // Each button needs both the flag and its command: AbrirPedidos assigned, or the named
    // main-window action present and enabled.
    botaoPedidos->setEnabled(ligado && AbrirPedidos);
    botaoImprimir->setEnabled(ligado && comandoPrincipal("Impressos_FichaCadastralDoCliente"));
    bbDemonstrativo->setEnabled(ligado && comandoPrincipal("Relatorios_Clientes_Demonstrativo"));
}

void TTelaCadastro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Translation runs on every show, while m_mostrada lets FormShow run only on the first.
    TraduzirFormularios({this}, ArquivoIdioma.get());
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TTelaCadastro::FormShow()
{
    // Origin 1 inserts the new row first; the main window's search field and text then go to
    // PreencherDaPesquisa inside guarded, which returns false instead of letting a failure escape.
    if (OrigemChamada == 1)
        NovoCliente1Click();
    DataSet *ds = cadastro();
    const Navegacao *principal = NavegacaoPrincipal();
    if (!ds || !principal)
        return;
    const Navegacao::PesquisaCliente pesquisa = principal->pesquisaCliente();
    FieldDataLink::guarded([&] { CadastroCliente::PreencherDaPesquisa(*ds, pesquisa.campo, pesquisa.texto); });
    // The name typed next replaces what the search filled in.
    if (focusWidget() == dcampoNomeCliente)
        dcampoNomeCliente->selectAll();
}

void TTelaCadastro::done(int r)
{
    DataSet *ds = cadastro();
    // Close, Esc and botaoFechar all end in reject and then here, so the dialog cannot close with
    // an unposted edit or insert.
    if (ds && ds->isEditing()) {
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
        bbConfirmar->setFocus();
        return;
    }
    QDialog::done(r);
}

// Only Enter or Return is handled; returning true keeps it from the focused control and from the
// dialog's default-button handling.
bool TTelaCadastro::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent *>(event)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // In the CEP field Enter starts the lookup when dbeCEPKeyPress allows it; otherwise focus
    // moves on.
    if (watched == dbeCEP) {
        if (!dbeCEPKeyPress())
            focusNextChild();
    } else if (watched == dcampoAtendente) {
        // In the attendant field Enter only jumps to Confirm; when Confirm is disabled focus
        // stays.
        if (bbConfirmar->isEnabled())
            bbConfirmar->setFocus();
    } else if (watched == dcomboObservacoes) {
        if (bbConfirmar->isEnabled())
            bbConfirmar->setFocus();
        else
            focusNextChild();
    } else {
        focusNextChild();
    }
    return true;
}

bool TTelaCadastro::gravarDigitado()
{
    // The first control that refuses its text stops the loop, so later controls stay uncommitted
    // and the caller aborts.
    for (DbEdit *e : findChildren<DbEdit *>())
        if (!e->link()->commit())
            return false;
    for (DbComboBox *c : findChildren<DbComboBox *>())
        if (!c->link()->commit())
            return false;
    return true;
}

bool TTelaCadastro::VerificarEGravar()
{
    DataSet *ds = cadastro();
    if (!ds || !gravarDigitado())
        return false;
    // With no edit or insert pending there is nothing to post, which counts as success.
    if (!ds->isEditing())
        return true;
    const CadastroCliente::Impedimento impedimento = CadastroCliente::VerificarConfirmacao(*ds);
    if (impedimento != CadastroCliente::Impedimento::Nenhum) {
        CadastroCliente::AvisarImpedimento(impedimento);
        // For a billing-address impediment focus goes to botaoMesmoEndereco.
        if (impedimento == CadastroCliente::Impedimento::EnderecoCobranca)
            botaoMesmoEndereco->setFocus();
        return false;
    }
    return FieldDataLink::guarded([ds] { ds->post(); });
}

void TTelaCadastro::dsCadastroDataChange()
{
    DataSet *ds = cadastro();
    if (!ds)
        return;
    const bool comRegistro = TemLinha(ds);
    // Not editing: Confirm and Cancel go off, and New and Delete are only touched when no order
    // opened the window, so the order opener's disabling holds.
    if (!ds->isEditing()) {
        bbConfirmar->setEnabled(false);
        bbCancelar->setEnabled(false);
        if (!vindoDePedido()) {
            bbInserir->setEnabled(true);
            bbExcluir->setEnabled(comRegistro);
        }
    } else {
        bbConfirmar->setEnabled(true);
        bbCancelar->setEnabled(true);
        bbInserir->setEnabled(false);
        bbExcluir->setEnabled(false);
        botaoEnderecoCobranca->setEnabled(true);
    }
    // Automatic edit on typing is allowed only while the table has a row.
    FieldDataLink::setAutoEdit(dsCadastro, comRegistro);
    // Without a row the documents, Delete and billing buttons go off, overriding the branches
    // above.
    if (!comRegistro) {
        habilitarDocumentos(false);
        bbExcluir->setEnabled(false);
        botaoEnderecoCobranca->setEnabled(false);
    }
    // The birth-date caption follows TIPOPESSOA; a closed table or missing field passes an empty
    // string to LegendaDataNascimento.
    const Field *tipo = ds->active() ? ds->findField(QStringLiteral("TIPOPESSOA")) : nullptr;
    lbDataNascimento->setText(CadastroCliente::LegendaDataNascimento(tipo ? tipo->asString() : QString()));
}

void TTelaCadastro::NovoCliente1Click()
{
    // Typed text is committed first, so the current row keeps it before the new one starts.
    if (!cadastro() || !gravarDigitado())
        return;
    if (!FieldDataLink::guarded([] { CadastroCliente::NovoCliente(*dmZUV); }))
        return;
    habilitarDocumentos(true);
    dcampoNomeCliente->setFocus();
}

void TTelaCadastro::ConfirmarAlteracoes1Click()
{
    if (!VerificarEGravar())
        return;
    // After a post, Delete and the documents come back unless an order opened the window; then the
    // panel's query and settings row are read again.
    if (TemLinha(cadastro()) && !vindoDePedido()) {
        habilitarDocumentos(true);
        bbExcluir->setEnabled(true);
    }
    PainelClientes::AtualizarConsulta();
}

void TTelaCadastro::CancelarAlteracoes1Click()
{
    DataSet *ds = cadastro();
    if (!ds)
        return;
    // An edit is dropped at once; an insert asks first because the automatic number already taken
    // is not returned. Other states do nothing.
    if (ds->state() == DataSetState::Edit) {
        ds->cancel();
    } else if (ds->state() == DataSetState::Insert) {
        if (Prompt::ask(Prompt::Kind::Warning,
                        QStringLiteral("Cancelando a inclusão do registro a numeração\rautomática não retornará para o número "
                                       "anterior.\r\rConfirma o cancelamento?"),
                        Prompt::Yes | Prompt::No)
            == Prompt::Yes)
            ds->cancel();
    }
}

void TTelaCadastro::bbExcluirClick()
{
    if (!TemLinha(cadastro()) || !Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        return;
    // The details open so the delete rule sees the customer's orders; closed after, whatever happened.
    const auto fechar = qScopeGuard([] {
        dmZUV->tbItem->close();
        dmZUV->tbPedido->close();
    });
    const bool ok = FieldDataLink::guarded([] {
        if (!dmZUV->tbPedido->active())
            dmZUV->tbPedido->open();
        if (!dmZUV->tbItem->active())
            dmZUV->tbItem->open();
        dmZUV->tbCadastro->deleteRecord();
    });
    // guarded reports whether the delete went through; only then is the panel query read again.
    if (ok)
        PainelClientes::AtualizarConsulta();
}

void TTelaCadastro::botaoPedidosClick()
{
    DataSet *ds = cadastro();
    // The row is checked and posted first. When the panel's current customer differs, for example
    // the panel on 12 and this window on 15, AbrirCadastroCliente(15) makes this one current
    // before the order window opens.
    if (!AbrirPedidos || !TemLinha(ds) || !VerificarEGravar())
        return;
    const int id = ds->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger();
    const DataSet *consulta = dmZUV->qryCadastro;
    if (TemLinha(consulta) && consulta->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger() != id)
        PainelClientes::AbrirCadastroCliente(id);
    const QString nome = dmZUV->tbCadastro->fieldByName(QStringLiteral("NOME"))->asString();
    // The name is upper-cased with the current locale for the caption.
    AbrirPedidos(QStringLiteral("Cadastro de Pedidos:  ") + QLocale().toUpper(nome));
}

void TTelaCadastro::botaoImprimirClick()
{
    if (QAction *a = comandoPrincipal("Impressos_FichaCadastralDoCliente"))
        a->trigger();
}

void TTelaCadastro::bbDemonstrativoClick()
{
    if (QAction *a = comandoPrincipal("Relatorios_Clientes_Demonstrativo"))
        a->trigger();
}

void TTelaCadastro::sbConfigClick()
{
    if (QAction *a = comandoPrincipal("Utilitarios_Configuracoes"))
        a->trigger();
}

bool TTelaCadastro::dbeCEPKeyPress()
{
    const ConfigRow cfg(dmZUV ? dmZUV->tbConfig : nullptr);
    // The lookup starts only with INSERIRCEPAUTO on, online CEP enabled, a CEP over two characters
    // and an address under three; "01310" with an empty address starts it, while an address "Rua
    // X" does not.
    if (cfg.sim(QStringLiteral("INSERIRCEPAUTO")) && dbeCEP->text().size() > 2 && dbeEndereco->text().size() < 3
        && cfg.CepOnline()) {
        botaoBuscaCEPClick();
        return true;
    }
    return false;
}

void TTelaCadastro::botaoBuscaCEPClick()
{
    DataSet *ds = cadastro();
    if (!ds || !ds->active() || !gravarDigitado())
        return;
    // The row must be editable: an empty table or a failed edit stops here.
    if (!ds->isEditing() && (ds->isEmpty() || !FieldDataLink::guarded([ds] { ds->edit(); })))
        return;
    const int servico = BuscaCEP::BuscarCEPOnLine();
    // A service of 0 ends here without a lookup.
    if (servico == 0)
        return;
    // The lookup writes into these four address fields of the same row.
    BuscaCEP::BuscarCEPServico(servico, dbeCEP->text(), ds,
                               {QStringLiteral("ENDERECO"), QStringLiteral("BAIRRO"), QStringLiteral("CIDADE"), QStringLiteral("UF")});
    focarDepoisDaBusca();
}

void TTelaCadastro::focarDepoisDaBusca()
{
    // An empty address after the lookup sends focus there for typing; otherwise focus goes to the
    // number.
    if (dbeEndereco->text().isEmpty())
        dbeEndereco->setFocus();
    else
        dbeNumeroEnd->setFocus();
}

void TTelaCadastro::botaoEnderecoCobrancaClick()
{
    if (!cadastro() || !gravarDigitado())
        return;
    // The address editor is reused on this same table: name and phone fields are unbound, the
    // address fields are rebound to the billing columns, and its edits go straight into the
    // current tbCadastro row.
    TTelaEndereco editor(this);
    editor.resize(editor.width(), 285);
    editor.setWindowTitle(QStringLiteral("Cliente"));
    editor.lbTitulo->setText(QStringLiteral("Endereço para Cobrança"));
    editor.painelDestinatario->setVisible(false);
    for (DbEdit *e : {editor.dbeNome, editor.dbeTelefone, editor.dbeCompTelefone, editor.dbeCelular})
        e->setFieldName(QString());
    editor.dsCadastro->setDataSet(cadastro());
    editor.dbeCEP->setFieldName(QStringLiteral("CEPCOBRANCA"));
    editor.dbeCidade->setFieldName(QStringLiteral("CIDADECOBRANCA"));
    editor.dbeUF->setFieldName(QStringLiteral("UFCOBRANCA"));
    editor.dbeEndereco->setFieldName(QStringLiteral("ENDERECOCOBRANCA"));
    editor.dbeNumeroEnd->setFieldName(QStringLiteral("ENDNUMEROCOBRANCA"));
    editor.dbeBairro->setFieldName(QStringLiteral("BAIRROCOBRANCA"));
    editor.dbePontoReferencia->setFieldName(QStringLiteral("PONTOREFERENCIACOBRANCA"));
    editor.dbeComplemento->setFieldName(QStringLiteral("ENDCOMPLEMENTOCOBRANCA"));
    editor.MostrarComplemento(true);
    editor.exec();
}

void TTelaCadastro::botaoMesmoEnderecoClick()
{
    DataSet *ds = cadastro();
    if (!TemLinha(ds) || !gravarDigitado())
        return;
    // Focus moves to the billing address only when the copy succeeded.
    if (FieldDataLink::guarded([ds] { CadastroCliente::CopiarEnderecoCobranca(*ds); }))
        dbeEnderecoCobranca->setFocus();
}

void TTelaCadastro::dcampoAtendenteButtonClick()
{
    const Sessao &sessao = SessaoAtual();
    // Only a logged-in non-administrator is stopped; with no one logged in the choice is allowed.
    if (sessao.logado() && !sessao.IsAdmin) {
        Prompt::warning(QStringLiteral("Somente um usuário ADMINISTRADOR pode acessar esta opção!"));
        return;
    }
    DataSet *ds = cadastro();
    // There must be a row or an insert in progress.
    if (!ds || !(TemLinha(ds) || ds->isEditing()) || !gravarDigitado())
        return;
    QStringList nomes;
    if (!FieldDataLink::guarded([&] { nomes = CadastroCliente::Atendentes(*dmZUV); }))
        return;
    if (nomes.isEmpty()) {
        Prompt::warning(QStringLiteral("Não existem funcionários cadastrados!"));
        return;
    }
    TPickDialog picker(this);
    picker.setItems(nomes);
    picker.setCaption(QStringLiteral("Atendente/Vendedor"));
    picker.setCancelCaption(QStringLiteral("Cancelar"));
    picker.resize(320, 320);
    picker.setListFontSize(9);
    if (!picker.Execute())
        return;
    const QString escolha = picker.selectedText();
    FieldDataLink::guarded([&] { CadastroCliente::DefinirAtendente(*dmZUV, escolha); });
}

void TTelaCadastro::dcomboDivulgacaoButtonClick()
{
    DataSet *ds = cadastro();
    if (!TemLinha(ds) || !gravarDigitado())
        return;
    TPickDialog picker(this);
    // Without dmAux the picker opens with no entries; the channel table is opened for the list and
    // closed after it.
    if (dmAux) {
        FieldDataLink::guarded([&picker] {
            DataSet *canais = dmAux->tbDivulga;
            if (!canais->active())
                canais->open();
            for (canais->first(); !canais->eof(); canais->next())
                picker.addItem(canais->fieldByName(QStringLiteral("FormaDivulgacao"))->asString());
            canais->close();
        });
    }
    picker.setCaption(QStringLiteral("Divulgação / Indicação"));
    picker.setCancelCaption(QStringLiteral("Cancelar"));
    picker.resize(picker.width(), 270);
    picker.setListFontSize(9);
    if (!picker.Execute())
        return;
    const QString escolha = picker.selectedText();
    // The field's current text and the choice go to AcumularDivulgacao, whose result replaces
    // DIVULGACAO, starting an edit if needed.
    const QString atual = dcomboDivulgacao->text();
    FieldDataLink::guarded([&] {
        if (!ds->isEditing())
            ds->edit();
        ds->fieldByName(QStringLiteral("DIVULGACAO"))->setValue(CadastroCliente::AcumularDivulgacao(atual, escolha));
    });
}

void TTelaCadastro::dcomboObservacoesButtonClick()
{
    // Pending changes are checked and posted before the memo editor opens OBSERVACOES through
    // dmZUV->dsCadastro rather than this window's dsCadastro.
    if (!TemLinha(cadastro()) || !VerificarEGravar())
        return;
    TTelaMemo::Editar(this, QStringLiteral(" Observações "), dmZUV->dsCadastro, QStringLiteral("OBSERVACOES"), 250);
}

/*
 * Holds the behaviour of the employee dialog, bound to dmZUV's tbFuncionario through dsCadastro.
 * The constructor creates dsCadastro, builds the widgets, wires every button through Protegido,
 * installs the key and focus filters, and opens tbFuncionario and tbFolhaPagto. Button state and
 * the record count follow the data source's signals. Rules that need no window come from
 * RegrasFuncionario. Closing runs FormClose once, from done or from the destructor, and it cancels
 * pending edits and closes both tables.
 */
#include "registers/funcionario/telafuncionario.h"

#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "core/util/sharedparams.h"
#include "core/ui/telaprincipal_aberturas.h"
#include "core/ui/telaprincipal_erro.h"
#include "core/ui/telaselecionatabela.h"
#include "core/util/documentos.h"
#include "core/util/paths.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbimage.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/keyfilters.h"
#include "ground/prompt.h"
#include "printing/impressos/fichafuncionario.h"
#include "registers/folhapagamento/telafolhapagamento.h"
#include "registers/funcionario/funcionario_regras.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// Each call reads dmZUV->tbFuncionario afresh, so the lambdas below capture nothing but still
// reach the current table.
DataSet *Funcionarios()
{
    return dmZUV->tbFuncionario;
}

} // namespace

TTelaFuncionario::TTelaFuncionario(QWidget *parent) : QDialog(parent)
{
    // Created before montarTela, because every bound widget is built from this pointer.
    dsCadastro = new DataSource(QStringLiteral("dsCadastro"), dmZUV->tbFuncionario, this);
    montarTela();
    ligarSinais();
    MudarCampoComEnter(this);
    // Installed after the Enter filter, so it runs first.
    dbeNomeFuncionario->installEventFilter(this);
    dbeCPF->installEventFilter(this);
    // Runs last, so the tables open only once every widget exists. The closing
    // dsCadastroDataChange then sets the buttons for the opened table.
    FormCreate();
}

TTelaFuncionario::~TTelaFuncionario()
{
    // A dialog that already went through done gets nothing more here, because FormClose checks
    // m_fechada.
    FormClose();
}

void TTelaFuncionario::ligarSinais()
{
    // A state change or a data change redoes the buttons and the counter. Scrolling only changes
    // the current row, so it redoes just the counter.
    connect(dsCadastro, &DataSource::stateChanged, this, &TTelaFuncionario::dsCadastroDataChange);
    connect(dsCadastro, &DataSource::dataSetChanged, this, &TTelaFuncionario::dsCadastroDataChange);
    connect(dsCadastro, &DataSource::scrolled, lbQuantidade, [this] { atualizarContador(); });
    // Turns a member handler into a click connection that runs the handler inside Protegido.
    const auto ligar = [this](QAbstractButton *b, void (TTelaFuncionario::*f)()) {
        connect(b, &QAbstractButton::clicked, this, [this, f] { Protegido([this, f] { (this->*f)(); }); });
    };
    ligar(bbInserir, &TTelaFuncionario::bbInserirClick);
    ligar(bbConfirmar, &TTelaFuncionario::bbConfirmarClick);
    ligar(bbCancelar, &TTelaFuncionario::bbCancelarClick);
    ligar(botaoFechar, &TTelaFuncionario::botaoFecharClick);
    ligar(bbFolhaPag, &TTelaFuncionario::bbFolhaPagClick);
    ligar(RDbbImprimir, &TTelaFuncionario::RDbbImprimirClick);
    ligar(sbInserirFoto, &TTelaFuncionario::sbInserirFotoClick);
    ligar(sbApagarFoto, &TTelaFuncionario::sbApagarFotoClick);
    connect(dbgFolhaPagto, &QTableView::doubleClicked, this, [this] { Protegido([this] { bbFolhaPagClick(); }); });
    // Adds an arrow action at the trailing end of the edit and names it after the edit, e.g.
    // "rdceApelidoBotao". Triggering it runs the handler inside Protegido.
    const auto botaoDoEdit = [this](DbEdit *e, void (TTelaFuncionario::*f)()) {
        QAction *a = e->addAction(style()->standardIcon(QStyle::SP_ArrowRight), QLineEdit::TrailingPosition);
        a->setObjectName(e->objectName() + QStringLiteral("Botao"));
        connect(a, &QAction::triggered, this, [this, f] { Protegido([this, f] { (this->*f)(); }); });
    };
    botaoDoEdit(rdceApelido, &TTelaFuncionario::rdceApelidoButtonClick);
    botaoDoEdit(rdceBanco, &TTelaFuncionario::rdceBancoButtonClick);

    // Moves through tbFuncionario with the given DataSet step, and does nothing while the table is
    // closed.
    const auto mover = [this](QToolButton *b, void (DataSet::*passo)()) {
        connect(b, &QToolButton::clicked, this, [passo] {
            Protegido([passo] {
                if (Funcionarios()->active())
                    (Funcionarios()->*passo)();
            });
        });
    };
    mover(navAnterior, &DataSet::prior);
    mover(navProximo, &DataSet::next);
    // Deletes only when the table is open, has rows, and the user confirms.
    connect(navExcluir, &QToolButton::clicked, this, [] {
        Protegido([] {
            DataSet *f = Funcionarios();
            if (f->active() && !f->isEmpty() && Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
                f->deleteRecord();
        });
    });
}

void TTelaFuncionario::FormCreate()
{
    // Each table is opened only if closed, so a table that is already open keeps its current row.
    if (!dmZUV->tbFuncionario->active())
        dmZUV->tbFuncionario->open();
    if (!dmZUV->tbFolhaPagto->active())
        dmZUV->tbFolhaPagto->open();
    dsCadastroDataChange();
}

void TTelaFuncionario::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Non-spontaneous show events come from the program showing the window, not from the window
    // system restoring it. Translation runs on those.
    if (!event->spontaneous())
        TraduzirFormularios({this}, ArquivoIdioma.get());
}

void TTelaFuncionario::done(int r)
{
    // Closes the tables before the dialog finishes, whatever result r carries.
    FormClose();
    QDialog::done(r);
}

void TTelaFuncionario::FormClose()
{
    // Both done and the destructor call this, and the flag makes the second call do nothing.
    if (m_fechada)
        return;
    m_fechada = true;
    // A pending edit is not written by closing the data sets.
    for (DataSet *ds : {dmZUV->tbFolhaPagto, dmZUV->tbFuncionario}) {
        if (ds->isEditing())
            ds->cancel();
        if (ds->active())
            ds->close();
    }
}

void TTelaFuncionario::dsCadastroDataChange()
{
    // Confirmar and Cancelar are usable only while a record is being inserted or edited, and Novo
    // only when none is.
    const bool editando = Funcionarios()->isEditing();
    bbConfirmar->setEnabled(editando);
    bbCancelar->setEnabled(editando);
    bbInserir->setEnabled(!editando);
    atualizarContador();
}

void TTelaFuncionario::atualizarContador()
{
    const DataSet *f = Funcionarios();
    // A closed table shows "0" rather than asking it for a count.
    lbQuantidade->setText(f->active() ? QString::number(f->recordCount()) : QStringLiteral("0"));
}

void TTelaFuncionario::bbInserirClick()
{
    // After the insert, the data page is brought forward and the name edit focused, so typing
    // starts on the new record.
    RegrasFuncionario::NovoFuncionario(*Funcionarios());
    pcPaginas->setCurrentIndex(0);
    dbeNomeFuncionario->setFocus();
}

void TTelaFuncionario::bbConfirmarClick()
{
    // Confirmar does nothing unless a record is being edited.
    if (!Funcionarios()->isEditing())
        return;
    Funcionarios()->post();
    bbInserir->setEnabled(true);
    bbInserir->setFocus();
}

void TTelaFuncionario::bbCancelarClick()
{
    if (Funcionarios()->isEditing())
        Funcionarios()->cancel();
    bbInserir->setFocus();
}

void TTelaFuncionario::botaoFecharClick()
{
    if (Funcionarios()->isEditing())
        Funcionarios()->cancel();
    reject();
}

// Runs on Enter in the name edit, before the Enter filter moves the focus. The edit's text is
// committed to the field first, so PreencherApelido reads what was typed; a refused commit stops
// here. Selecting the nickname is deferred to the event loop because the focus only reaches
// rdceApelido after this filter returns.
void TTelaFuncionario::dbeNomeFuncionarioEnter()
{
    DataSet *f = Funcionarios();
    if (!f->isEditing())
        return;
    if (!dbeNomeFuncionario->link()->commit())
        return;
    RegrasFuncionario::PreencherApelido(*f);
    QTimer::singleShot(0, rdceApelido, [this] {
        if (rdceApelido->hasFocus())
            rdceApelido->selectAll();
    });
}

void TTelaFuncionario::rdceApelidoButtonClick()
{
    DataSet *f = Funcionarios();
    // The nickname can be set on an existing row, or on an empty table only while an insert is
    // pending.
    if (!f->active() || (f->isEmpty() && !f->isEditing()))
        return;
    if (!f->isEditing())
        f->edit();
    // The name edit's text is committed first, so a name typed but not yet left is the one used.
    dbeNomeFuncionario->link()->commit();
    RegrasFuncionario::PreencherApelido(*f);
}

bool TTelaFuncionario::dbeCPFExit()
{
    const QString cpf = dbeCPF->text();
    // The text is trimmed before it is checked. On failure the refocus is deferred, because the
    // focus is still leaving the edit when the FocusOut arrives.
    if (Validador(TipoDocumento::docCPF).Validar(cpf.trimmed()))
        return true;
    Prompt::error(QStringLiteral("Este CPF não é válido!"));
    QTimer::singleShot(0, dbeCPF, [this] {
        dbeCPF->setFocus();
        dbeCPF->selectAll();
    });
    return false;
}

void TTelaFuncionario::rdceBancoButtonClick()
{
    if (!RegrasFuncionario::AbrirBancos(*dmZUV))
        return;
    // Once AbrirBancos has opened qrySQL, the guard closes it on every way out of this method, the
    // exceptions included.
    const auto fechar = qScopeGuard([] { dmZUV->qrySQL->close(); });
    // The picker is expected to change ModoTela. The bank is copied only when it is 0 after exec;
    // the -1 set here means nothing was chosen.
    ModoTela = -1;
    TTelaSelecionaTabela picker(this);
    picker.setWindowTitle(QStringLiteral("Bancos"));
    picker.setColunas({{QStringLiteral("NOMEBANCO"), QStringLiteral("Nome do Banco")},
                       {QStringLiteral("CODIGOBANCO"), QStringLiteral("Código")}});
    picker.setDataSource(dmZUV->dsSQL);
    picker.botaoCancelar->setEnabled(true);
    picker.botaoCancelar->setVisible(true);
    picker.exec();
    if (ModoTela == 0)
        RegrasFuncionario::AplicarBanco(*Funcionarios(), *dmZUV->qrySQL);
}

void TTelaFuncionario::sbInserirFotoClick()
{
    // The dialog starts in the program folder and offers JPEG and bitmap files. Cancelling gives
    // an empty name, and then nothing is inserted.
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Inserir foto"), ProgramFolder(),
        QStringLiteral("Jpeg (*.jpg *.jpeg *.JPG *.JPEG);;Bitmaps (*.bmp *.BMP)"));
    if (!arquivo.isEmpty())
        InserirFoto(arquivo);
}

void TTelaFuncionario::InserirFoto(const QString &arquivo)
{
    DataSet *f = Funcionarios();
    if (!f->active() || (f->isEmpty() && !f->isEditing()))
        return;
    // For example, a 300 KB file is 307200 bytes, above the 204800-byte limit, so the user is
    // asked, and any answer but Yes stops the insert. Files at or under the limit load without a
    // question.
    if (RegrasFuncionario::FotoAcimaDoLimite(TamanhoArquivo(arquivo))
        && Prompt::ask(Prompt::Kind::Error, RegrasFuncionario::PerguntaFotoGrande(), Prompt::Yes | Prompt::No, {},
                       QStringLiteral("TAMANHO INCORRETO"))
               != Prompt::Yes)
        return;
    Foto->loadFromFile(arquivo);
}

void TTelaFuncionario::sbApagarFotoClick()
{
    DataSet *f = Funcionarios();
    if (!f->active() || (f->isEmpty() && !f->isEditing()))
        return;
    // The image is cleared only after confirmation, and only when a record is shown or being
    // inserted.
    if (Prompt::question(QStringLiteral("Confirma a exclusão da foto?")))
        Foto->clearImage();
}

void TTelaFuncionario::bbFolhaPagClick()
{
    DataSet *f = Funcionarios();
    // Payslips belong to a saved employee: an unsaved one is posted first.
    if (f->isEditing())
        f->post();
    // This check runs after the post, so an insert just confirmed counts as a saved employee.
    if (!f->active() || f->isEmpty()) {
        Prompt::warning(QStringLiteral("Não existem colaboradores cadastrados."));
        return;
    }
    AbrirJanelaModal(TelaFolhaPagamento);
}

bool TTelaFuncionario::eventFilter(QObject *watched, QEvent *event)
{
    // Both the main Return key and the keypad Enter key trigger the nickname fill.
    if (watched == dbeNomeFuncionario && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            Protegido([this] { dbeNomeFuncionarioEnter(); });
    } else if (watched == dbeCPF && event->type() == QEvent::FocusOut) {
        // Not when another window (the error box itself) takes the focus.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            dbeCPFExit();
    }
    // The event is never consumed here, so the Enter filter still moves the focus and the edit
    // still gets its FocusOut.
    return QDialog::eventFilter(watched, event);
}

void TTelaFuncionario::RDbbImprimirClick()
{
    // The photo currently shown in the Foto widget is the one printed on the employee sheet.
    ImprimirFichaFuncionario(Foto->picture().toImage(), this);
}

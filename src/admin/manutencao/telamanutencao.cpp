/*
 * Implements the maintenance window: a tree with the database node and its user tables, a grid
 * over the tCurTable data set with navigator buttons, and menu actions for export and area
 * deletion. The constructor builds the widgets, installs the data set guards, wires the navigator
 * and calls FormCreate to maximise the window and load the catalog. Choosing a tree item leads
 * through tvDatabaseChange and SelecionarTabela to aRefreshTableDataClick, which refreshes the
 * open table or calls AbrirTabela. AbrirTabela applies the protected and read-only rules and
 * builds the query against m_catalogo. m_catalogo, m_tabelaAberta and m_somenteLeitura are the
 * state the handlers share, and each handler runs inside protegido.
 */
#include "admin/manutencao/telamanutencao.h"

#include "core/data/dmzuv.h"
#include "core/security/admincheck.h"
#include "ground/inifile.h"
#include "ground/translation.h"
#include "core/util/sharedparams.h"
#include "core/ui/telaprincipal_erro.h"
#include "ground/zuverror.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/export/datasetexport.h"
#include "platform/export/exportdialog.h"
#include "ground/prompt.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A single replaceable save dialog shared by every maintenance window. While it is empty, the
// standard QFileDialog is used.
TTelaManutencao::DialogoSalvar &dialogoSalvar()
{
    static TTelaManutencao::DialogoSalvar d;
    return d;
}

// Returns an empty string when the user cancels or no file was chosen. A typed name without a
// suffix gets ".txt".
QString dialogoSalvarPadrao(QWidget *pai, const QString &proposta)
{
    QFileDialog dlg(pai, QStringLiteral("Exportar estrutura"), proposta,
                    QStringLiteral("Arquivos de text (*.txt);;Todos os arquivos (*)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    dlg.selectFile(proposta);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

// Exceptions never leave a handler: shown as the program's error box.
template <class F>
void protegido(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        // Only std::exception and its subclasses are caught. Any other type still propagates.
        MostraErro(e);
    }
}

} // namespace

TTelaManutencao::TTelaManutencao(QWidget *parent) : QDialog(parent)
{
    montarTela();
    // The guards are installed before FormCreate can open a table, so no edit happens unchecked.
    LigarGuardas();
    connect(dsCurTable, &DataSource::stateChanged, this, &TTelaManutencao::AtualizarNavegador);
    connect(dsCurTable, &DataSource::dataSetChanged, this, &TTelaManutencao::AtualizarNavegador);
    connect(dsCurTable, &DataSource::scrolled, this, &TTelaManutencao::AtualizarNavegador);
    // Builds one handler per DataSet step. It does nothing while no table is open, and errors go
    // to the error box.
    auto mover = [this](void (DataSet::*passo)()) {
        return [this, passo] { protegido([&] { if (tCurTable->active()) (tCurTable->*passo)(); }); };
    };
    connect(nbFirst, &QToolButton::clicked, this, mover(&DataSet::first));
    connect(nbPrior, &QToolButton::clicked, this, mover(&DataSet::prior));
    connect(nbNext, &QToolButton::clicked, this, mover(&DataSet::next));
    connect(nbLast, &QToolButton::clicked, this, mover(&DataSet::last));
    connect(nbEdit, &QToolButton::clicked, this, mover(&DataSet::edit));
    connect(nbPost, &QToolButton::clicked, this, mover(&DataSet::post));
    connect(nbCancel, &QToolButton::clicked, this, mover(&DataSet::cancel));
    connect(nbRefresh, &QToolButton::clicked, this, mover(&DataSet::refresh));
    // Deletes only when a row exists and the user confirms. The default answer is No.
    connect(nbDelete, &QToolButton::clicked, this, [this] {
        protegido([&] {
            if (tCurTable->active() && !tCurTable->isEmpty()
                && Prompt::question(QStringLiteral("Excluir o registro?"), QString(), Prompt::No))
                tCurTable->deleteRecord();
        });
    });
    FormCreate();
}

TTelaManutencao::~TTelaManutencao()
{
    // FormClose runs at most once thanks to m_fechada, so closing through done and then destroying
    // the window does not close the table twice.
    FormClose();
}

int TTelaManutencao::Executar(QWidget *parent)
{
    // The administrator check comes before the window is built. A refusal reports Rejected without
    // showing anything.
    if (!VerificaAdministrador())
        return QDialog::Rejected;
    TTelaManutencao tela(parent);
    return tela.exec();
}

void TTelaManutencao::SubstituirDialogoSalvar(DialogoSalvar dialogo)
{
    dialogoSalvar() = std::move(dialogo);
}

void TTelaManutencao::FormCreate()
{
    // Sets the available area of the primary screen first, so the window has a sensible size if
    // maximising is ignored.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    AtualizarEstado();
    // Fills the tree and selects an item in it.
    aRefreshTableListClick();
}

void TTelaManutencao::FormClose()
{
    if (m_fechada)
        return;
    m_fechada = true;
    FecharTabela();
}

void TTelaManutencao::done(int r)
{
    // Closes the table before the dialog finishes, so a pending edit is posted or cancelled while
    // the window still exists.
    FormClose();
    QDialog::done(r);
}

void TTelaManutencao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

QAction *TTelaManutencao::acaoApagar(AreaApagar area) const
{
    // Finds the menu action by the object name stored for the area. The result is null when no
    // such child exists.
    return findChild<QAction *>(QString::fromLatin1(DefinicaoAreaApagar(area).item));
}

QTreeWidgetItem *TTelaManutencao::raiz() const
{
    // The database node is the only top-level item. The result is null while the tree is empty.
    return tvDatabase->topLevelItemCount() > 0 ? tvDatabase->topLevelItem(0) : nullptr;
}

QString TTelaManutencao::TabelaSelecionada() const
{
    // The level tells a table from the database node, whatever the file is called.
    const QTreeWidgetItem *it = tvDatabase->currentItem();
    // The root has no parent, so selecting it yields an empty name.
    return it && it->parent() ? it->text(0) : QString();
}

void TTelaManutencao::aRefreshTableListClick()
{
    protegido([&] {
        // Remembered before the tree is cleared, so the same table can be selected again.
        const QString anterior = TabelaSelecionada();
        {
            // Signals are blocked so that change handlers do not run while the tree is empty or
            // half built.
            const QSignalBlocker bloqueio(tvDatabase);
            tvDatabase->clear();
            m_catalogo.clear();
        }
        if (!dmZUV || !dmZUV->conectado()) {
            FecharTabela();
            // Called by hand because clearing was silent. With no current item, this disables the
            // refresh action.
            tvDatabaseChange();
            return;
        }
        const QSqlDatabase db = dmZUV->zcFirebird();
        m_catalogo = TabelasUsuario(db);
        QTreeWidgetItem *r = nullptr;
        {
            const QSignalBlocker bloqueio(tvDatabase);
            r = new QTreeWidgetItem(tvDatabase, {NomeArquivoBanco(db.databaseName())});
            r->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
            for (const QString &t : std::as_const(m_catalogo)) {
                auto *item = new QTreeWidgetItem(r, {t});
                item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
            }
            tvDatabase->expandAll();
        }
        // The open table is closed only when it vanished from the new catalog. Otherwise it stays
        // open.
        if (m_tabelaAberta.isEmpty() || !m_catalogo.contains(m_tabelaAberta))
            FecharTabela();
        // The target defaults to the first table, or to the root when there are none. A previously
        // selected name still present wins, so "PEDIDOS" is selected again after a refresh.
        QTreeWidgetItem *alvo = r->childCount() > 0 ? r->child(0) : r;
        for (int i = 0; i < r->childCount(); ++i)
            if (!anterior.isEmpty() && r->child(i)->text(0) == anterior)
                alvo = r->child(i);
        // Signals are not blocked here, so the selection change runs its handlers.
        tvDatabase->setCurrentItem(alvo);
    });
}

void TTelaManutencao::tvDatabaseChange()
{
    const QTreeWidgetItem *it = tvDatabase->currentItem();
    // Only a table node enables the refresh-data action.
    const bool tabela = it && it->parent();
    aRefreshTableData->setEnabled(tabela);
    if (tabela)
        SelecionarTabela(it->text(0));
}

void TTelaManutencao::SelecionarTabela(const QString &nome)
{
    const QTreeWidgetItem *r = raiz();
    if (!r)
        return;
    const QLocale local;
    // Compares locale upper-case forms, so "pedidos" finds "PEDIDOS".
    const QString procurado = local.toUpper(nome.trimmed());
    for (int i = 0; i < r->childCount(); ++i) {
        QTreeWidgetItem *item = r->child(i);
        if (local.toUpper(item->text(0)) != procurado)
            continue;
        // The selection is moved silently to avoid re-entering through tvDatabaseChange. The data
        // is then refreshed explicitly either way.
        if (tvDatabase->currentItem() != item) {
            const QSignalBlocker bloqueio(tvDatabase);
            tvDatabase->setCurrentItem(item);
            aRefreshTableData->setEnabled(true);
        }
        aRefreshTableDataClick();
        return;
    }
}

void TTelaManutencao::aRefreshTableDataClick()
{
    protegido([&] {
        const QString nome = TabelaSelecionada();
        if (!dmZUV || !dmZUV->conectado() || nome.isEmpty()) {
            FecharTabela();
            return;
        }
        // The same table already open is refreshed in place. Any other table is opened anew.
        if (tCurTable->active() && m_tabelaAberta == nome) {
            tCurTable->refresh();
            return;
        }
        AbrirTabela(nome);
    });
}

void TTelaManutencao::bbAbrirClick()
{
    protegido([&] {
        const QString nome = TabelaSelecionada();
        if (!nome.isEmpty())
            AbrirTabela(nome);
    });
}

void TTelaManutencao::AbrirTabela(const QString &nome)
{
    // Closing first posts or cancels a pending edit and resets m_tabelaAberta before the new rules
    // are set.
    FecharTabela();
    // Names the data set cannot write back to (quoted ones) are browsed only.
    m_somenteLeitura = TabelaSomenteLeitura(nome) || !IdentificadorRegular(nome);
    rdbgRegistros->setReadOnly(m_somenteLeitura);
    // A protected table is refused after the read-only flags are set. It stays closed and
    // m_tabelaAberta stays empty.
    if (TabelaProtegida(nome)) {
        Prompt::warning(QStringLiteral("Tabela não disponível para visualização/alteração!"));
        AtualizarEstado();
        return;
    }
    tCurTable->setConnectionName(QString::fromLatin1(TdmZUV::ConnectionName));
    // ConsultaTabela throws for a name not in m_catalogo. In that case the table stays closed and
    // protegido shows the error.
    tCurTable->setSQL(ConsultaTabela(nome, m_catalogo));
    // Write-back is enabled only for regular names. Quoted names get an empty update table.
    tCurTable->setUpdateTable(IdentificadorRegular(nome) ? nome : QString());
    // Clears any column sort left over from the previous table.
    tCurTable->setIndexFieldNames(QString());
    tCurTable->open();
    m_tabelaAberta = nome;
    AtualizarEstado();
}

void TTelaManutencao::FecharTabela()
{
    if (tCurTable->isEditing()) {
        // What was typed is kept when it can be; otherwise the record is let go.
        try {
            tCurTable->post();
        } catch (const std::exception &e) {
            MostraErro(e);
            tCurTable->cancel();
        }
    }
    // The table is closed only after the edit has been settled, whether by posting or by
    // cancelling.
    tCurTable->close();
    m_tabelaAberta.clear();
    AtualizarEstado();
}

void TTelaManutencao::Fechartabela1Click()
{
    FecharTabela();
}

void TTelaManutencao::AtualizarEstado()
{
    const bool aberta = tCurTable->active();
    bbFechar->setEnabled(aberta);
    Fechartabela1->setEnabled(aberta);
    bbExportar->setEnabled(aberta);
    Exportardados1->setEnabled(aberta);
    bbAbrir->setEnabled(!aberta);
    AtualizarNavegador();
}

void TTelaManutencao::AtualizarNavegador()
{
    const bool aberta = tCurTable->active();
    const bool navegando = aberta && !tCurTable->isEditing();
    const bool temLinha = aberta && !tCurTable->isEmpty();
    // On the first row First and Prior are disabled, and on the last row Next and Last are.
    nbFirst->setEnabled(navegando && temLinha && !tCurTable->bof());
    nbPrior->setEnabled(navegando && temLinha && !tCurTable->bof());
    nbNext->setEnabled(navegando && temLinha && !tCurTable->eof());
    nbLast->setEnabled(navegando && temLinha && !tCurTable->eof());
    nbDelete->setEnabled(navegando && temLinha && !m_somenteLeitura);
    nbEdit->setEnabled(navegando && temLinha && !m_somenteLeitura);
    // Post and Cancel are offered only while a record is being edited.
    nbPost->setEnabled(aberta && tCurTable->isEditing());
    nbCancel->setEnabled(aberta && tCurTable->isEditing());
    nbRefresh->setEnabled(navegando);
    // Shows the record number over the count, for example "3 / 120". The text is empty when no
    // table is open.
    dbslRegistros->setText(aberta ? QStringLiteral("%1 / %2").arg(tCurTable->recNo()).arg(tCurTable->recordCount())
                                  : QString());
}

void TTelaManutencao::LigarGuardas()
{
    // Editing is stopped only for read-only tables. The access level is checked when the record is
    // posted.
    auto leitura = [this](DataSet &) {
        if (m_somenteLeitura)
            throw OperationAborted();
    };
    auto gravar = [this](DataSet &) {
        if (m_somenteLeitura)
            throw OperationAborted();
        // Access levels below 2 may neither insert nor post. The warning is shown before the
        // operation is aborted.
        if (NivelAcesso < 2) {
            Prompt::warning(QStringLiteral("Permissão somente para LEITURA!"));
            throw OperationAborted();
        }
    };
    tCurTable->beforeEdit = leitura;
    tCurTable->beforeInsert = gravar;
    tCurTable->beforePost = gravar;
    tCurTable->beforeDelete = [this](DataSet &) {
        if (m_somenteLeitura)
            throw OperationAborted();
        // Deleting needs access level 3 or above.
        if (NivelAcesso < 3) {
            Prompt::warning(QStringLiteral("Este nível de acesso não possui\rpermissão para EXCLUIR registro..."));
            throw OperationAborted();
        }
    };
}

void TTelaManutencao::rdbgRegistrosTitleBtnClick(int coluna)
{
    protegido([&] {
        if (!tCurTable->active())
            return;
        // A column without a field name cannot be sorted, so the click is ignored.
        const QString campo = rdbgRegistros->gridModel()->column(coluna).fieldName;
        if (campo.isEmpty())
            return;
        tCurTable->checkBrowseMode();
        tCurTable->setIndexFieldNames(campo);
    });
}

void TTelaManutencao::Exportardados1Click()
{
    protegido([&] {
        if (!tCurTable->active()) {
            Prompt::error(QStringLiteral("Não existe tabela aberta."));
            return;
        }
        tCurTable->checkBrowseMode();
        ExportRequest pedido;
        pedido.dataSet = tCurTable;
        pedido.options.separator = QLatin1Char(';');
        pedido.options.header = true;
        pedido.options.exportDate = true;
        pedido.secaoIni = QStringLiteral("Manutencao");
        // The table's name is proposed as the export file name.
        pedido.nomeArquivo = m_tabelaAberta;
        ExportarComEscolha(this, pedido);
    });
}

void TTelaManutencao::Exportarestruturaparaarquivotexto1Click()
{
    protegido([&] {
        const QTreeWidgetItem *r = raiz();
        if (!r)
            return;
        const QString proposta =
            ProgramFolder() + NomeArquivoEstrutura(QDate::currentDate()) + QStringLiteral(".txt");
        const DialogoSalvar &d = dialogoSalvar();
        // The replacement dialog is used when one has been set. Otherwise the standard dialog is
        // shown.
        QString caminho = d ? d(this, proposta) : dialogoSalvarPadrao(this, proposta);
        if (caminho.isEmpty())
            return;
        // Adds ".txt" only when there is no suffix: "estrutura" becomes "estrutura.txt", while
        // "a.csv" is kept as it is.
        if (QFileInfo(caminho).suffix().isEmpty())
            caminho += QStringLiteral(".txt");
        QStringList tabelas;
        // The table list comes from the tree as shown, not from a new catalog query.
        for (int i = 0; i < r->childCount(); ++i)
            tabelas << r->child(i)->text(0);
        // The text is written as UTF-8.
        GravarExportacao(caminho, TextoEstrutura(r->text(0), tabelas).toUtf8());
    });
}

void TTelaManutencao::Sair1Click()
{
    reject();
}

void TTelaManutencao::ApagarBancoDeDadosClick(AreaApagar area)
{
    protegido([&] {
        if (!dmZUV)
            return;
        // false means the deletion was refused or declined, and the grid is left as it is.
        if (!ApagarAreaBancoDados(*dmZUV, area))
            return;
        // The grid may show rows that are gone.
        if (tCurTable->active()) {
            // A pending edit is dropped before the refresh, because its row may no longer exist.
            if (tCurTable->isEditing())
                tCurTable->cancel();
            tCurTable->refresh();
        }
    });
}

/*
 * A dialog that lists customers from the shared dmZUV->qryCadastro query through a DataSource and
 * grid. The field-and-value filter, the letter buttons and "all" each reopen that query, then call
 * dsListagemDataChange to enable the actions, show the count and refit the columns to the width.
 * In selector mode, Abrir copies the current row into m_escolhido and accepts, and
 * EscolherComprador runs this mode modally. Otherwise Abrir calls the AbrirCadastro hook, and the
 * other buttons print the list, print labels or export. The chosen filter field index is saved to
 * zuv.ini once, when the dialog finishes.
 */
#include "registers/listaclientes/telalistaclientes.h"

#include "core/data/dmzuv.h"
#include "ground/inifile.h"
#include "core/util/sharedparams.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/contagemadiada.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dbgridmodel.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/export/exportdialog.h"
#include "ground/prompt.h"
#include "printing/relatorios/relatoriolistaclientes.h"
#include "printing/relatorios/relatoriopedidos.h"
#include "registers/listaclientes/etiquetasclientes.h"
#include "registers/listaclientes/filtroclientes.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

// When no hook is set, Abrir does nothing outside selector mode.
std::function<void(QWidget *)> TTelaListaClientes::AbrirCadastro;

namespace {
const QString kIni = QStringLiteral("zuv");

QList<DbGridColumn> Colunas()
{
    // Columns are addressed by position elsewhere (ColunasPorLargura uses 0 to 10), so the order
    // here must stay in step with those indices.
    QList<DbGridColumn> c{
        DbGridColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 255).filling(),
        {QStringLiteral("CELULAR"), QStringLiteral("Celular"), 100},
        {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 100},
        {QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 140},
        {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 120},
        {QStringLiteral("ULTIMACOMPRA"), QStringLiteral("Últ.Pedido"), 90},
        {QStringLiteral("TELEFONETRABALHO"), QStringLiteral("Tel.Trabalho"), 100},
        {QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 70},
        {QStringLiteral("EMAIL"), QStringLiteral("E-mail"), 200},
        {QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 120},
        {QStringLiteral("SEGMENTO"), QStringLiteral("Segmento"), 100},
    };
    // Initially shown: Nome, Celular, Telefone, Bairro and Últ.Pedido.
    for (int i : {4, 6, 7, 8, 9, 10})
        c[i].visible = false;
    return c;
}

// Hidden in the grid, exported all the same.
const QStringList kExportados{QStringLiteral("CODIGO"),          QStringLiteral("ENDERECO"),   QStringLiteral("ENDNUMERO"),
                              QStringLiteral("ENDCOMPLEMENTO"),  QStringLiteral("CEP"),        QStringLiteral("UF"),
                              QStringLiteral("PONTOREFERENCIA"), QStringLiteral("DATACADASTRO"), QStringLiteral("DATANASCIMENTO"),
                              QStringLiteral("TIPOPESSOA"),      QStringLiteral("OBSERVACOES"), QStringLiteral("GID")};
} // namespace

TTelaListaClientes::TTelaListaClientes(QWidget *parent, bool seletor)
    : QDialog(parent), FormPlacement1(this, QStringLiteral("TelaListaClientes")), m_seletor(seletor)
{
    montarTela();
    FormPlacement1.restore();
    dsListagem = new DataSource(QStringLiteral("dsListagem"), dmZUV->qryCadastro, this);
    rdgClientes->setColumns(Colunas());
    rdgClientes->setDataSource(dsListagem);
    DbGridModel *modelo = rdgClientes->gridModel();
    // Restricted or blocked rows are drawn in maroon, and the current row in bold.
    rdgClientes->setCellStyler([modelo](int row, int, DbCellStyle &s) {
        if (FiltroClientes::Restrito(modelo->valueAt(row, QStringLiteral("SITUACAO")).toString()))
            s.foreground = QColor(0x80, 0, 0);
        s.bold = row == modelo->currentRow();
    });
    // Each column's visible flag is applied to the grid explicitly, so the starting hidden set
    // matches Colunas().
    const QList<DbGridColumn> cols = Colunas();
    for (int i = 0; i < cols.size(); ++i)
        rdgClientes->setColumnHidden(i, !cols[i].visible);

    connect(dsListagem, &DataSource::dataSetChanged, this, &TTelaListaClientes::dsListagemDataChange);
    connect(dsListagem, &DataSource::stateChanged, this, &TTelaListaClientes::dsListagemDataChange);
    // The bold current row depends on the cursor, so a scroll repaints the viewport to move the
    // bold.
    connect(dsListagem, &DataSource::scrolled, this, [this] { rdgClientes->viewport()->update(); });
    connect(comboCampo, &QComboBox::activated, this, &TTelaListaClientes::comboCampoChange);
    connect(botaoFiltrar, &QPushButton::clicked, this, &TTelaListaClientes::botaoFiltrarClick);
    // Each letter button passes its own caption as the letter to filter by.
    for (QPushButton *b : std::as_const(btnLetras))
        connect(b, &QPushButton::clicked, this, [this, b] { btnLetraClick(b->text()); });
    connect(btnTodos, &QPushButton::clicked, this, &TTelaListaClientes::btnTodosClick);
    connect(edtLocalizar, &QLineEdit::textChanged, this, &TTelaListaClientes::edtLocalizarChange);
    connect(bbAbrir, &QPushButton::clicked, this, &TTelaListaClientes::bbAbrirClick);
    connect(rdgClientes, &QAbstractItemView::doubleClicked, this, &TTelaListaClientes::bbAbrirClick);
    connect(bbRelatorio, &QPushButton::clicked, this, &TTelaListaClientes::bbRelatorioClick);
    connect(bbEtiquetas, &QPushButton::clicked, this, &TTelaListaClientes::bbEtiquetasClick);
    connect(bbExportar, &QPushButton::clicked, this, &TTelaListaClientes::bbExportarClick);
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Wraps a DataSet step so the navigation buttons do nothing while the query is closed.
    auto mover = [](void (DataSet::*passo)()) {
        return [passo] {
            if (dmZUV->qryCadastro->active())
                (dmZUV->qryCadastro->*passo)();
        };
    };
    connect(navPrimeiro, &QToolButton::clicked, this, mover(&DataSet::first));
    connect(navAnterior, &QToolButton::clicked, this, mover(&DataSet::prior));
    connect(navProximo, &QToolButton::clicked, this, mover(&DataSet::next));
    connect(navUltimo, &QToolButton::clicked, this, mover(&DataSet::last));
    // Lets Enter in the typed value run the filter (see eventFilter).
    campoPesquisa->installEventFilter(this);

    comboCampo->addItems(FiltroClientes::Campos());
    if (m_seletor) {
        bbExportar->hide();
        bbRelatorio->hide();
        bbEtiquetas->hide();
        bbAbrir->setFixedWidth(92);
        bbAbrir->setText(QStringLiteral("Selecionar"));
    }
    bool ok = false;
    // A saved index is used only if it is numeric and within the combo's range; otherwise the
    // first field is chosen.
    const int campo = LerIni(kIni, QStringLiteral("Config"), QStringLiteral("CampoFiltroCliente")).toInt(&ok);
    comboCampo->setCurrentIndex(ok && campo >= 0 && campo < comboCampo->count() ? campo : 0);
    // Shows the matching value input for the restored field, then sets the buttons and count for
    // the query's current state.
    comboCampoChange();
    dsListagemDataChange();
}

TTelaListaClientes::~TTelaListaClientes() = default;

std::optional<CompradorEscolhido> TTelaListaClientes::EscolherComprador(QWidget *parent)
{
    // Runs in selector mode and returns escolhido() after exec. bbAbrirClick sets m_escolhido
    // before accept, and that is the only place shown that sets it.
    TTelaListaClientes tela(parent, true);
    tela.exec();
    return tela.escolhido();
}

void TTelaListaClientes::comboCampoChange()
{
    comboPesquisa->hide();
    campoPesquisa->hide();
    const QString campo = comboCampo->currentText();
    const QStringList opcoes = FiltroClientes::Opcoes(campo);
    // A field without fixed values gets the line edit, and one with values gets the combo,
    // refilled from Opcoes each time.
    if (opcoes.isEmpty()) {
        campoPesquisa->show();
        campoPesquisa->setFocus();
    } else {
        comboPesquisa->clear();
        comboPesquisa->addItems(opcoes);
        comboPesquisa->show();
        comboPesquisa->setFocus();
    }
    // Until a filter runs, the export name uses the field's name.
    m_valorFiltro = campo;
}

void TTelaListaClientes::aplicar(const ConsultaRelatorio &c)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor even if opening the query throws.
    const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    DataSet *q = dmZUV->qryCadastro;
    AbrirConsulta(*q, c);
    dsListagemDataChange();
}

void TTelaListaClientes::botaoFiltrarClick()
{
    const QString campo = comboCampo->currentText();
    if (campo.trimmed().isEmpty()) {
        Prompt::warning(QStringLiteral("Selecione o tipo de campo para pesquisa."));
        comboCampo->setFocus();
        return;
    }
    // isVisibleTo(this) answers correctly even before the dialog is shown, unlike isVisible.
    QWidget *escolha = comboPesquisa->isVisibleTo(this) ? static_cast<QWidget *>(comboPesquisa) : campoPesquisa;
    const QString valor = escolha == comboPesquisa ? comboPesquisa->currentText() : campoPesquisa->text();
    if (valor.trimmed().isEmpty()) {
        Prompt::warning(QStringLiteral("Selecione o conteúdo para pesquisar."));
        escolha->setFocus();
        return;
    }
    const ConsultaRelatorio c = FiltroClientes::Montar(campo, valor, QDate::currentDate());
    // Montar refuses values outside a field's list with empty sql, and the listing then stays as
    // it was.
    if (c.sql.isEmpty())
        return;
    // The export name is updated only once a statement has been built.
    m_valorFiltro = campo;
    aplicar(c);
}

void TTelaListaClientes::btnLetraClick(const QString &letra)
{
    m_valorFiltro = letra;
    aplicar(FiltroClientes::PorLetra(letra));
}

void TTelaListaClientes::btnTodosClick()
{
    // All customers are loaded by the data module, not through aplicar. The count is then left to
    // ContarDepoisDePintar with the grid's viewport.
    dmZUV->TodosOsClientes();
    m_valorFiltro = QStringLiteral("TODOS");
    dsListagemDataChange();
    ContarDepoisDePintar(dmZUV->qryCadastro, rdgClientes->viewport());
}

void TTelaListaClientes::edtLocalizarChange()
{
    DataSet *q = dmZUV->qryCadastro;
    const QString texto = edtLocalizar->text();
    // A closed or empty query, or cleared text, leaves the cursor where it is.
    if (!q->active() || texto.isEmpty() || q->isEmpty())
        return;
    // Moves to the first name that starts with the text, ignoring case.
    q->locate(QStringLiteral("NOME"), texto, LocateCaseInsensitive | LocatePartialKey);
}

void TTelaListaClientes::dsListagemDataChange()
{
    const DataSet *q = dmZUV->qryCadastro;
    const bool temLinhas = q->active() && !q->isEmpty();
    for (QPushButton *b : {bbAbrir, bbExportar, bbRelatorio, bbEtiquetas})
        b->setEnabled(temLinhas);
    // While a count is still pending, the label shows TextoContando instead of a number. It shows
    // 0 when there are no rows.
    lbRegistros->setText(temLinhas && q->countPending() ? TextoContando : QString::number(temLinhas ? q->recordCount() : 0));
    // A new listing puts the grid's columns back: show them again by the width.
    FormResize();
}

void TTelaListaClientes::bbAbrirClick()
{
    DataSet *q = dmZUV->qryCadastro;
    if (!q->active() || q->isEmpty())
        return;
    if (m_seletor) {
        CompradorEscolhido c;
        // The row under the cursor is what gets picked, so NOME, CPF_CNPJ and IDCADASTRO must be
        // in the query.
        c.nome = q->fieldByName(QStringLiteral("NOME"))->asString();
        c.cpfCnpj = q->fieldByName(QStringLiteral("CPF_CNPJ"))->asString();
        c.idCadastro = q->fieldByName(QStringLiteral("IDCADASTRO"))->asInteger();
        m_escolhido = c;
        accept();
        return;
    }
    if (AbrirCadastro)
        AbrirCadastro(this);
}

void TTelaListaClientes::habilitar(bool on)
{
    // Blocks the grid and action buttons while a report is being built and shown.
    for (QWidget *w : {static_cast<QWidget *>(rdgClientes), static_cast<QWidget *>(bbAbrir), static_cast<QWidget *>(bbExportar),
                       static_cast<QWidget *>(bbRelatorio), static_cast<QWidget *>(bbEtiquetas)})
        w->setEnabled(on);
    // Re-enabling goes through dsListagemDataChange, so the buttons stay disabled if the query has
    // no rows.
    if (on)
        dsListagemDataChange();
}

void TTelaListaClientes::bbRelatorioClick()
{
    DataSet *q = dmZUV->qryCadastro;
    if (!q->active() || q->isEmpty()) {
        Prompt::information(QStringLiteral("Não existem registros para impressão."));
        return;
    }
    habilitar(false);
    // The guard re-enables the controls even if building or showing the report throws.
    const auto reabilitar = qScopeGuard([this] { habilitar(true); });
    Report::ReportLayout rep = TReportClientes(LerDadosEmpresa());
    rep.setRows(std::make_shared<Report::DataSetRows>(*q));
    MostrarRelatorio(rep.build(), this);
}

void TTelaListaClientes::bbEtiquetasClick()
{
    DataSet *q = dmZUV->qryCadastro;
    if (!q->active() || q->isEmpty()) {
        Prompt::information(QStringLiteral("Não existem registros para visualização!"));
        return;
    }
    // The margins are read on every click, so ini edits take effect without reopening the dialog.
    // The defaults are 15 px top and 11 px left.
    MargemSuperiorEtiqueta = FiltroClientes::MargemEtiqueta(QStringLiteral("EtiquetaMargemSuperior"), 15);
    MargemEsquerdaEtiqueta = FiltroClientes::MargemEtiqueta(QStringLiteral("EtiquetaMargemEsquerda"), 11);
    habilitar(false);
    const auto reabilitar = qScopeGuard([this] { habilitar(true); });
    Report::ReportLayout rep =
        TQREtiquetas(FiltroClientes::FolhaCarta(), MargemSuperiorEtiqueta, MargemEsquerdaEtiqueta, q->recordCount());
    rep.setRows(std::make_shared<Report::DataSetRows>(*q));
    MostrarRelatorio(rep.build(), this);
}

void TTelaListaClientes::bbExportarClick()
{
    ExportRequest r;
    r.dataSet = dmZUV->qryCadastro;
    // The main window's searches select fewer columns: export those there are.
    for (const DbGridColumn &c : Colunas())
        if (r.dataSet->findField(c.fieldName))
            r.columns.append({c.fieldName, c.title});
    for (const QString &f : kExportados)
        if (r.dataSet->findField(f))
            r.columns.append({f, f});
    r.secaoIni = QStringLiteral("ListaClientes");
    r.nomeArquivo = FiltroClientes::NomeArquivo(m_valorFiltro, QDate::currentDate());
    r.options.exportDate = true;
    r.perguntaAbrir = QStringLiteral("Deseja abrir o arquivo exportado?");
    ExportarComEscolha(this, r);
}

void TTelaListaClientes::FormResize()
{
    const FiltroClientes::ColunasVisiveis c = FiltroClientes::ColunasPorLargura(width());
    // Widths from 810 to 900 change nothing, so the columns keep their current state.
    if (!c.altera)
        return;
    for (int i : c.mostrar)
        rdgClientes->setColumnHidden(i, false);
    for (int i : c.esconder)
        rdgClientes->setColumnHidden(i, true);
    for (const auto &[col, larg] : c.larguras)
        rdgClientes->setColumnWidth(col, larg);
}

// As the window closes, never as it is destroyed. A settings file that cannot be
// written is told and the window goes all the same.
void TTelaListaClientes::FormClose()
{
    // The flag keeps repeated calls from writing the settings twice.
    if (m_fechado)
        return;
    m_fechado = true;
    FieldDataLink::guarded([this] {
        GravarIni(kIni, QStringLiteral("Config"), QStringLiteral("CampoFiltroCliente"), QString::number(comboCampo->currentIndex()));
    });
}

void TTelaListaClientes::done(int r)
{
    // accept, reject and the close button all end here, so the field index is saved on every way
    // out.
    FormClose();
    QDialog::done(r);
}

void TTelaListaClientes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Widths are applied once the dialog has its real size, and again on each resize below.
    FormResize();
}

void TTelaListaClientes::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

bool TTelaListaClientes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == campoPesquisa && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            botaoFiltrarClick();
            // Enter is consumed so the dialog does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

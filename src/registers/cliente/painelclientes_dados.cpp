// The customer grid and card of the main window's left panel, and the routines
// that make a customer current for the other windows.
#include "core/data/clienteatual.h"
#include "core/data/dmzuv.h"
#include "registers/cliente/painelclientes.h"
#include "platform/dbwidgets/contagemadiada.h"
#include "platform/dbwidgets/dbgrid.h"
#include "platform/dbwidgets/dblabel.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

namespace {

const QColor kCorBloqueado(128, 0, 0);   // maroon

bool aberto(const DataSet *ds)
{
    return ds && ds->active();
}

bool comLinhas(const DataSet *ds)
{
    return aberto(ds) && !ds->isEmpty();
}

// Hourglass while the database works; put back on every way out.
struct CursorEspera
{
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void PainelClientes::ligarGrade()
{
    DbGridModel *modelo = rdgClientes->gridModel();
    rdgClientes->setCellStyler([modelo](int row, int, DbCellStyle &s) {
        // Exactly these two texts: "bloqueado" in lower case is drawn as usual.
        const QString situacao = modelo->valueAt(row, QStringLiteral("SITUACAO")).toString();
        if (situacao == QLatin1String("Restrito") || situacao == QLatin1String("Bloqueado"))
            s.foreground = kCorBloqueado;
        if (row == modelo->currentRow())
            s.bold = true;
    });
    if (!dmZUV)
        return;
    DataSource *ds = dmZUV->dsQryCadastro;
    connect(ds, &DataSource::dataSetChanged, this, &PainelClientes::atualizarContador);
    connect(ds, &DataSource::stateChanged, this, &PainelClientes::atualizarContador);
    connect(ds, &DataSource::scrolled, this, &PainelClientes::atualizarContador);
}

void PainelClientes::atualizarContador()
{
    const DataSet *q = dmZUV ? dmZUV->qryCadastro : nullptr;
    const int linhas = aberto(q) ? q->recordCount() : 0;
    const bool contando = linhas > 0 && q->countPending();
    dbslClientes->setText(contando ? TextoContando : QString::number(linhas));
    navPrimeiro->setEnabled(linhas > 0 && q->recNo() > 1);
    navUltimo->setEnabled(linhas > 0 && (contando || q->recNo() < linhas));
}

void PainelClientes::AbrirCadastroCliente(int id)
{
    ::AbrirCadastroCliente(id);
}

void PainelClientes::AtualizarConsulta()
{
    DataSet *q = dmZUV->qryCadastro;
    if (q->active()) {
        // The customer being edited stays the current row, also when the
        // re-query moves it (its name changed, for instance).
        const bool manter = q->recordCount() > 1 && dmZUV->tbCadastro->isEditing() && !q->isEmpty();
        const QVariant id = manter ? q->fieldValue(QStringLiteral("IDCADASTRO")) : QVariant();
        q->refresh();
        if (manter && q->recordCount() > 1 && dmZUV->tbCadastro->isEditing())
            q->locate(QStringLiteral("IDCADASTRO"), id);
    }
    if (dmZUV->tbConfig->active())
        dmZUV->tbConfig->refresh();
}

void PainelClientes::Cadastros_Clientes_TodosClick()
{
    {
        CursorEspera espera;
        dmZUV->TodosOsClientes();
    }
    ContarDepoisDePintar(dmZUV->qryCadastro, rdgClientes->viewport());
}

void PainelClientes::rdgClientesDblClick()
{
    if (m_grafica && comLinhas(dmZUV->qryCadastro))
        m_grafica();
}

void PainelClientes::dbtNomeClienteClick()
{
    if (m_cadastroCliente && comLinhas(dmZUV->qryCadastro))
        m_cadastroCliente();
}

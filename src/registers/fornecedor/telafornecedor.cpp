/*
 * Runs the supplier register dialog over dmZUV's tbFornecedor. The constructor opens the table,
 * and the first of done or the destructor closes it, with m_fechada keeping this to once. Button
 * states follow the DataSource's state and data signals through dsCadastroDataChange. An event
 * filter on the document and CEP edits formats and checks them when the focus moves to another
 * control. It also turns Enter in the CEP edit into an online lookup when the configuration
 * allows. Table calls go through FieldDataLink::guarded. A refused value brings the focus back to
 * its edit once the focus change under way has finished.
 */
#include "registers/fornecedor/telafornecedor.h"

#include "core/data/dmzuv.h"
#include "ground/translation.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"
#include "core/data/configrow.h"
#include "registers/cep/buscacep.h"
#include "registers/fornecedor/fornecedor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

TTelaFornecedor::TTelaFornecedor(QWidget *parent) : QDialog(parent)
{
    dsCadastro = new DataSource(QStringLiteral("dsCadastro"), dmZUV->tbFornecedor, this);
    montarTela();
    connect(dsCadastro, &DataSource::stateChanged, this, &TTelaFornecedor::dsCadastroDataChange);
    connect(dsCadastro, &DataSource::dataSetChanged, this, &TTelaFornecedor::dsCadastroDataChange);
    // The dialog always opens on the register tab.
    PageControl1->setCurrentWidget(tsCadastro);
    FieldDataLink::guarded([] { dmZUV->tbFornecedor->open(); });
    // The filters can only be installed after montarTela has created both edits.
    dbeCPFCNPJ->installEventFilter(this);
    dbeCEP->installEventFilter(this);
    dsCadastroDataChange();
}

TTelaFornecedor::~TTelaFornecedor()
{
    FormClose();
}

void TTelaFornecedor::FormClose()
{
    // done and then the destructor both get here; only the first call acts.
    if (m_fechada)
        return;
    m_fechada = true;
    // Skips the close when the data module is gone or the table is already closed.
    if (dmZUV && dmZUV->tbFornecedor->active())
        dmZUV->tbFornecedor->close();
}

void TTelaFornecedor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The translation runs once per dialog, not on every show.
    if (m_mostrado)
        return;
    m_mostrado = true;
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

// accept, reject and close all end here, so this is the single exit point for the dialog.
void TTelaFornecedor::done(int r)
{
    // Escape and the close box leave like "Fechar": whatever is pending is dropped.
    if (dmZUV && dmZUV->tbFornecedor->isEditing())
        FieldDataLink::guarded([] { dmZUV->tbFornecedor->cancel(); });
    FormClose();
    QDialog::done(r);
}

bool TTelaFornecedor::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is consumed only when the CEP lookup actually starts. Otherwise the key goes on to the
    // edit as usual.
    if (watched == dbeCEP && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && dbeCEPKeyPress())
            return true;
    }
    // Only a move to another control of the window, not the window losing the focus.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        // Ignores focus lost to another window or a popup, and focus lost while the dialog is
        // hidden, so the checks run only when the user moves between controls.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && isVisible()) {
            if (watched == dbeCPFCNPJ)
                dbeCPFCNPJExit();
            else if (watched == dbeCEP)
                dbeCEPExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTelaFornecedor::dsCadastroDataChange()
{
    DataSet *ds = dsCadastro->dataSet();
    const bool ativo = ds && ds->active();
    const bool editando = ativo && ds->isEditing();
    bbConfirmar->setEnabled(editando);
    bbCancelar->setEnabled(editando);
    bbInserir->setEnabled(ativo && !editando);
    bbExcluir->setEnabled(ativo && !editando);
    // A closed table shows an empty count rather than zero.
    lbRegistros->setText(ativo ? QString::number(ds->recordCount()) : QString());
}

void TTelaFornecedor::bbInserirClick()
{
    PageControl1->setCurrentWidget(tsCadastro);
    // The focus moves to the first field only if the insert went through.
    if (FieldDataLink::guarded([] { dmZUV->tbFornecedor->insert(); }))
        dbeNomeFantasia->setFocus();
}

void TTelaFornecedor::bbConfirmarClick()
{
    if (dmZUV->tbFornecedor->isEditing())
        FieldDataLink::guarded([] { dmZUV->tbFornecedor->post(); });
}

void TTelaFornecedor::bbCancelarClick()
{
    DataSet *ds = dmZUV->tbFornecedor;
    // A plain edit is dropped silently, but a new record asks first. Any other state does nothing.
    if (ds->state() == DataSetState::Edit)
        FieldDataLink::guarded([ds] { ds->cancel(); });
    else if (ds->state() == DataSetState::Insert && Prompt::question(QStringLiteral("Confirma o cancelamento?")))
        FieldDataLink::guarded([ds] { ds->cancel(); });
}

void TTelaFornecedor::bbExcluirClick()
{
    DataSet *ds = dmZUV->tbFornecedor;
    // With no records there is nothing to delete, so no question is asked.
    if (ds->isEmpty())
        return;
    if (Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        FieldDataLink::guarded([ds] { ds->deleteRecord(); });
}

void TTelaFornecedor::botaoFecharClick()
{
    // close goes through QDialog's close handling to reject and then done, so pending edits are
    // dropped here too.
    close();
}

void TTelaFornecedor::recusarDocumento(DbEdit *edit, const QString &mensagem, bool selecionar)
{
    Prompt::error(mensagem);
    // After the focus change under way has finished.
    QTimer::singleShot(0, edit, [edit, selecionar] {
        edit->setFocus();
        if (selecionar)
            edit->selectAll();
    });
}

void TTelaFornecedor::dbeCPFCNPJExit()
{
    // Empty text, or more than 15 characters once dots are removed, skips both formatting and
    // validation.
    const auto tipo = ChecagemDocumentoFornecedor(dbeCPFCNPJ->text());
    if (!tipo)
        return;
    const Validador validador(*tipo);
    const QString formatado = validador.Formatar(dbeCPFCNPJ->text());
    // The formatted text is written back only when it differs and the link is, or can be put, in
    // edit. setModified makes the new text reach the field.
    if (formatado != dbeCPFCNPJ->text() && (dbeCPFCNPJ->link()->editing() || dbeCPFCNPJ->link()->edit())) {
        dbeCPFCNPJ->setText(formatado);
        dbeCPFCNPJ->link()->setModified();
    }
    // Validation runs on the formatted text even when that text was not written back.
    if (!validador.Validar(formatado))
        recusarDocumento(dbeCPFCNPJ, validador.MensagemErro(), true);
}

void TTelaFornecedor::dbeCEPExit()
{
    const QString texto = dbeCEP->text();
    // An empty CEP is accepted without any check.
    if (texto.isEmpty())
        return;
    const Validador validador(TipoDocumento::docCEP);
    const QString formatado = validador.Formatar(texto);
    // The formatted text is shown before validation, so a rejected CEP stays visible in its
    // formatted form while the user corrects it.
    dbeCEP->setText(formatado);
    if (!validador.Validar(formatado)) {
        recusarDocumento(dbeCEP, validador.MensagemErro(), false);
        return;
    }
    // Only a valid CEP is committed to the field, and only if the link can edit.
    if (dbeCEP->link()->editing() || dbeCEP->link()->edit()) {
        dbeCEP->setText(formatado);
        dbeCEP->link()->setModified();
        dbeCEP->link()->commit();
    }
}

bool TTelaFornecedor::dbeCEPKeyPress()
{
    // With no data module, the configuration row is built over a null table.
    const ConfigRow cfg(dmZUV ? dmZUV->tbConfig : nullptr);
    // The lookup needs INSERIRCEPAUTO set, more than two characters typed, and the online CEP
    // option on. For example, "12" returns false and Enter behaves normally.
    if (!(cfg.sim(QStringLiteral("INSERIRCEPAUTO")) && dbeCEP->text().size() > 2 && cfg.CepOnline()))
        return false;
    bbCEPOnLineClick();
    return true;
}

void TTelaFornecedor::bbCEPOnLineClick()
{
    // When the lookup fails, the focus stays where it is.
    if (!BuscaCEP::BuscarComEscolhaDeServico(dmZUV->tbFornecedor, dbeCEP, this))
        return;
    // After a lookup, the focus goes to the address if it is still empty, otherwise to the house
    // number.
    if (dbeEndereco->text().isEmpty())
        dbeEndereco->setFocus();
    else
        dbeNumeroEnd->setFocus();
}

/*
 * Implements the contract register dialog, which edits contracts and their clauses through dmZUV's
 * tbContrato and tbClausula and keeps this workstation's printout preferences. The constructor
 * builds the widgets and connects the data sources' signals to the two DataChange methods. Those
 * methods enable or disable the buttons and show the record counts. It then runs FormCreate, which
 * opens the tables and loads the preferences into the widgets. FormClose saves the signature and
 * witnesses choices and closes both tables; done and the destructor both call it, and a flag lets
 * only the first call act. The font size is saved separately at every change.
 */
#include "registers/contrato/telacontrato.h"

#include "core/data/dmzuv.h"
#include "ground/translation.h"
#include "core/ui/telamemo.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbmemo.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"
#include "registers/contrato/contrato.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtDebug>

TTelaContrato *TelaContrato = nullptr;

TTelaContrato::TTelaContrato(QWidget *parent)
    : QDialog(parent), FormPlacement1(this, QStringLiteral("TelaContrato"))
{
    // The data sources are taken before montarTela, which binds the editors and navigators to
    // them.
    dsContrato = dmZUV->dsContrato;
    dsClausula = dmZUV->dsClausula;
    montarTela();
    connect(dsContrato, &DataSource::stateChanged, this, &TTelaContrato::dsContratoDataChange);
    connect(dsContrato, &DataSource::dataSetChanged, this, &TTelaContrato::dsContratoDataChange);
    connect(dsContrato, &DataSource::scrolled, this, &TTelaContrato::dsContratoDataChange);
    connect(dsClausula, &DataSource::stateChanged, this, &TTelaContrato::dsClausulaDataChange);
    connect(dsClausula, &DataSource::dataSetChanged, this, &TTelaContrato::dsClausulaDataChange);
    FormCreate();
}

TTelaContrato::~TTelaContrato()
{
    FormClose();
}

void TTelaContrato::FormCreate()
{
    FormPlacement1.restore();
    FieldDataLink::guarded([] {
        // Each table is opened only if it is not already active.
        if (!dmZUV->tbContrato->active())
            dmZUV->tbContrato->open();
        if (!dmZUV->tbClausula->active())
            dmZUV->tbClausula->open();
    });
    // m_lendo stays true while the widgets are filled. The spin box's valueChanged is already
    // connected by montarTela, and the flag stops seFonteChange from writing back the size just
    // read.
    m_lendo = true;
    // If reading throws, p keeps its defaults: no signature option checked, the witnesses box
    // unchecked, font size 8.
    PreferenciasContrato p;
    try {
        p = LerPreferenciasContrato();
    } catch (const std::exception &e) {
        // The font size could not be written back: the window still opens.
        qWarning("%s", e.what());
    }
    rbImpContratante->setChecked(p.assinatura == PreferenciasContrato::Contratante);
    rbImpNome->setChecked(p.assinatura == PreferenciasContrato::NomeCliente);
    cbTestemunha->setChecked(p.semTestemunhas);
    // QSpinBox clamps to its 7 to 12 range, so a stored 20 shows as 12. That clamped value is not
    // written, because m_lendo is still set.
    seFonte->setValue(p.tamanhoFonte);
    m_lendo = false;
    // Sets the buttons and counts for the tables' current state without waiting for a data-source
    // signal.
    dsContratoDataChange();
    dsClausulaDataChange();
}

void TTelaContrato::FormClose()
{
    // Both done and the destructor reach this point; the flag makes the save and the table closing
    // happen once.
    if (m_fechada)
        return;
    m_fechada = true;
    PreferenciasContrato p;
    // With neither radio button checked, Nenhuma is saved, which leaves the stored signature
    // choice as it was.
    p.assinatura = rbImpContratante->isChecked() ? PreferenciasContrato::Contratante
                   : rbImpNome->isChecked()      ? PreferenciasContrato::NomeCliente
                                                 : PreferenciasContrato::Nenhuma;
    p.semTestemunhas = cbTestemunha->isChecked();
    try {
        GravarPreferenciasContrato(p);
    } catch (const std::exception &) {
        Prompt::error(QStringLiteral("Erro na gravação do arquivo!"));
    }
    // The tables are closed only while dmZUV is set.
    if (dmZUV) {
        dmZUV->tbClausula->close();
        dmZUV->tbContrato->close();
    }
}

void TTelaContrato::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Translation runs on the first show only.
    if (m_mostrado)
        return;
    m_mostrado = true;
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

void TTelaContrato::done(int r)
{
    // Saving before QDialog::done means every way of closing stores the preferences. Fechar, Esc
    // and the window's close button all reach done through reject.
    FormClose();
    QDialog::done(r);
}

void TTelaContrato::seFonteChange()
{
    if (m_lendo)
        return;
    try {
        // Unlike the other preferences, the font size is written at each change, not on close.
        GravarTamanhoFonteContrato(seFonte->value());
    } catch (const std::exception &) {
        Prompt::error(QStringLiteral("Erro na gravação do arquivo!"));
    }
}

void TTelaContrato::bbInsereConClick()
{
    // Focus moves to the title only when the insert succeeded.
    if (FieldDataLink::guarded([] { dmZUV->tbContrato->insert(); }))
        dbeTitulo->setFocus();
}

void TTelaContrato::bbConfirmaConClick()
{
    // When the contract is not in edit, nothing is posted and the buttons are still reset. A
    // failed post returns early and leaves the record in edit.
    if (dmZUV->tbContrato->isEditing() && !FieldDataLink::guarded([] { dmZUV->tbContrato->post(); }))
        return;
    bbInsereCon->setEnabled(true);
    bbInsereCon->setFocus();
}

void TTelaContrato::bbCancelaConClick()
{
    FieldDataLink::guarded([] { dmZUV->tbContrato->cancel(); });
}

void TTelaContrato::bbExcluiConClick()
{
    // An empty table has no current record, so the user isn't asked.
    if (dmZUV->tbContrato->isEmpty())
        return;
    if (Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        FieldDataLink::guarded([] { ExcluirContrato(*dmZUV->tbContrato); });
}

void TTelaContrato::dsContratoDataChange()
{
    DataSet *ds = dsContrato->dataSet();
    const bool ativo = ds && ds->active();
    // Browsing an open table enables Novo and Excluir. Editing enables Confirmar and Cancelar
    // instead. With no dataset, or a closed one, all four are off and the count is blank.
    const bool editando = ativo && ds->isEditing();
    bbConfirmaCon->setEnabled(editando);
    bbCancelaCon->setEnabled(editando);
    bbInsereCon->setEnabled(ativo && !editando);
    bbExcluiCon->setEnabled(ativo && !editando);
    lbQuantCon->setText(ativo ? QString::number(ds->recordCount()) : QString());
}

void TTelaContrato::bbInsereClaClick()
{
    DataSet *contrato = dmZUV->tbContrato;
    // The title counts as typed, the focus still in it or not.
    if (contrato->active() && contrato->isEditing() && !FieldDataLink::guarded([contrato] { contrato->updateRecord(); }))
        return;
    // The title check comes after updateRecord, so a title just typed is seen. A closed table
    // counts as having no contract.
    if (!contrato->active() || contrato->fieldByName(QStringLiteral("TITULO"))->isNull()) {
        Prompt::error(QStringLiteral("TÍTULO DO CONTRATO INEXISTENTE !\rÉ necessário cadastrar ou selecionar um "
                                     "contrato antes de incluir as cláusulas."));
        return;
    }
    // A clause belongs to a saved contract: cancelling the contract later must
    // not leave clauses of a contract that never was.
    if (contrato->isEditing() && !FieldDataLink::guarded([contrato] { contrato->post(); }))
        return;
    // The clause is inserted first, then NUMERO is set from the clauses stored for the current
    // contract. For a contract whose clauses are numbered 1 to 3, NUMERO becomes 4. Focus goes to
    // the clause title only if both steps succeeded.
    DataSet *clausula = dmZUV->tbClausula;
    const bool ok = FieldDataLink::guarded([contrato, clausula] {
        clausula->insert();
        const int id = contrato->fieldByName(QStringLiteral("IDCONTRATO"))->asInteger();
        clausula->fieldByName(QStringLiteral("NUMERO"))->setValue(ProximoNumeroClausula(clausula->database(), id));
    });
    if (ok)
        dbeTituloClausula->setFocus();
}

void TTelaContrato::bbConfirmaClaClick()
{
    if (dmZUV->tbClausula->isEditing() && !FieldDataLink::guarded([] { dmZUV->tbClausula->post(); }))
        return;
    bbInsereCla->setEnabled(true);
    bbInsereCla->setFocus();
}

void TTelaContrato::bbCancelaClaClick()
{
    FieldDataLink::guarded([] { dmZUV->tbClausula->cancel(); });
}

void TTelaContrato::bbExcluiClaClick()
{
    if (dmZUV->tbClausula->isEmpty())
        return;
    if (Prompt::question(QStringLiteral("Confirma a exclusão do registro?")))
        FieldDataLink::guarded([] { dmZUV->tbClausula->deleteRecord(); });
}

void TTelaContrato::dsClausulaDataChange()
{
    DataSet *ds = dsClausula->dataSet();
    const bool ativo = ds && ds->active();
    const bool editando = ativo && ds->isEditing();
    bbConfirmaCla->setEnabled(editando);
    bbCancelaCla->setEnabled(editando);
    bbInsereCla->setEnabled(ativo && !editando);
    bbExcluiCla->setEnabled(ativo && !editando);
    lbQuantCla->setText(ativo ? QString::number(ds->recordCount()) : QString());
    // Nothing to type over while the contract has no clause: "Nova" starts one.
    const bool vazio = !ativo || ds->isEmpty();
    // For an open but empty clause table while browsing: Novo is on, Excluir is forced off and
    // auto-edit is off.
    if (vazio && !editando)
        bbExcluiCla->setEnabled(false);
    // Auto-edit comes back on once a clause exists or an edit is under way.
    FieldDataLink::setAutoEdit(dsClausula, !vazio || editando);
}

void TTelaContrato::editarTexto(const QString &campo, const QString &moldura)
{
    // The contract is posted first so the memo editor works on the stored record. If posting
    // fails, the editor is not opened.
    if (dmZUV->tbContrato->isEditing() && !FieldDataLink::guarded([] { dmZUV->tbContrato->post(); }))
        return;
    TTelaMemo::Editar(this, moldura, dsContrato, campo, 250);
}

void TTelaContrato::rdcbTextoFinalButtonClick()
{
    editarTexto(QStringLiteral("TEXTOFINAL"), QStringLiteral(" Texto Final "));
}

void TTelaContrato::rdcbObjetoButtonClick()
{
    // The frame title is whatever text the label shows at that moment.
    editarTexto(QStringLiteral("OBJETIVO"), lbObjeto->text());
}

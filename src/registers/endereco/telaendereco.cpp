/*
 * Drives the address dialog. Enter moves through the address edits. Leaving the CEP edit formats
 * and validates the postal code, then writes it into the caller's data set. The search button
 * fills the address fields from an online lookup, and only when the configuration allows online
 * CEP. Edits put the data set into edit state as needed, but nothing here posts.
 */
#include "registers/endereco/telaendereco.h"

#include "core/data/configrow.h"
#include "core/data/dmzuv.h"
#include "ground/translation.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "core/util/documentos.h"
#include "ground/prompt.h"
#include "registers/cep/buscacep.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TTelaEndereco::TTelaEndereco(QWidget *parent) : QDialog(parent)
{
    montarTela();
    // Only these eight address edits are filtered; the recipient edits keep their default Enter
    // handling.
    for (DbEdit *e : {dbeUF, dbeNumeroEnd, dbeEndereco, dbeBairro, dbeCidade, dbePontoReferencia, dbeComplemento, dbeCEP})
        e->installEventFilter(this);
    connect(botaoBuscaCEP, &QPushButton::clicked, this, &TTelaEndereco::botaoBuscaCEPClick);
    connect(botaoOk, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void TTelaEndereco::FormCreate()
{
    botaoBuscaCEP->setEnabled(dmZUV && ConfigRow(dmZUV->tbConfig).CepOnline());
}

void TTelaEndereco::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show the program asks for, not on window-system shows such as a restore from
    // minimized.
    if (!event->spontaneous())
        TraduzirFormularios({this}, ArquivoIdioma.get());
}

void TTelaEndereco::MostrarComplemento(bool visivel)
{
    dbeComplemento->setVisible(visivel);
    lbEndComplemento->setVisible(visivel);
}

bool TTelaEndereco::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // When the CEP handler takes Enter, focus moves to Buscar, and that focus-out runs
            // dbeCEPExit before any search.
            if (watched == dbeCEP && dbeCEPKeyPress())
                return true;
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == dbeCEP) {
        dbeCEPExit();
    }
    return QDialog::eventFilter(watched, event);
}

bool TTelaEndereco::dbeCEPKeyPress()
{
    const ConfigRow config(dmZUV ? dmZUV->tbConfig : nullptr);
    // For example, with both settings on, 12 falls through to the next field while 123 moves focus
    // to Buscar.
    if (config.sim(QStringLiteral("INSERIRCEPAUTO")) && dbeCEP->text().size() > 2 && config.CepOnline()) {
        botaoBuscaCEP->setFocus();
        return true;
    }
    return false;
}

void TTelaEndereco::dbeCEPExit()
{
    const QString texto = dbeCEP->text();
    if (texto.isEmpty())
        return;
    const Validador validador(TipoDocumento::docCEP);
    const QString formatado = validador.Formatar(texto.trimmed());
    // The formatted text goes back into the edit even when it then fails validation.
    dbeCEP->setText(formatado);
    if (!validador.Validar(formatado)) {
        Prompt::error(validador.MensagemErro());
        // Deferred to the event loop, because the focus change that caused this FocusOut is still
        // under way.
        QTimer::singleShot(0, dbeCEP, [this] { dbeCEP->setFocus(); });
        return;
    }
    DataSet *ds = dsCadastro->dataSet();
    Field *campo = dbeCEP->field();
    if (!ds || !campo)
        return;
    FieldDataLink::guarded([&] {
        if (!ds->isEditing())
            ds->edit();
        campo->setValue(formatado);
    });
}

void TTelaEndereco::botaoBuscaCEPClick()
{
    DataSet *ds = dsCadastro->dataSet();
    if (!ds || !ds->active())
        return;
    if (!FieldDataLink::guarded([ds] {
            if (!ds->isEditing())
                ds->edit();
        }))
        return;
    const int servico = BuscaCEP::BuscarCEPOnLine();
    // A service of 0 means none was chosen; the record stays in edit either way.
    if (servico == 0)
        return;
    // The field names are read from the edits, so the results go to whichever fields the caller
    // bound.
    BuscaCEP::BuscarCEPServico(servico, dbeCEP->text(), ds,
                               {dbeEndereco->fieldName(), dbeBairro->fieldName(), dbeCidade->fieldName(), dbeUF->fieldName()});
    focarDepoisDaBusca();
}

void TTelaEndereco::focarDepoisDaBusca()
{
    if (dbeEndereco->text().isEmpty())
        dbeEndereco->setFocus();
    else
        dbeNumeroEnd->setFocus();
}

/*
 * Runs the bank register window. It binds to dmZUV's bank data source, opens tbBanco when it is
 * created, and closes it once when the dialog finishes or is destroyed. Changes to the data
 * source's state or data set refresh the Novo button and the record count. Novo starts an
 * insertion. The code field's arrow opens the bank picker, whose choice fills in the code, digit
 * and name together.
 */
#include "registers/banco/telabanco.h"

#include "core/data/dmzuv.h"
#include "ground/translation.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbnavigator.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "platform/pickdialog.h"
#include "registers/banco/bancos.h"

#include <QLabel>
#include <QPushButton>

TTelaBanco *TelaBanco = nullptr;

TTelaBanco::TTelaBanco(QWidget *parent) : QDialog(parent)
{
    // dsBanco must be set before montarTela runs, because every field widget built there binds to
    // it.
    dsBanco = dmZUV->dsBanco;
    montarTela();
    // Both the edit state and the active table can change without this window, so both signals
    // drive the refresh.
    connect(dsBanco, &DataSource::stateChanged, this, &TTelaBanco::dsBancoDataChange);
    connect(dsBanco, &DataSource::dataSetChanged, this, &TTelaBanco::dsBancoDataChange);
    FormCreate();
}

TTelaBanco::~TTelaBanco()
{
    FormClose();
}

void TTelaBanco::FormCreate()
{
    FieldDataLink::guarded([] { dmZUV->tbBanco->open(); });
    resize(width(), 445);
    dsBancoDataChange();
}

void TTelaBanco::FormClose()
{
    // FormClose runs from both done and the destructor; the flag makes the second call do nothing.
    if (m_fechada)
        return;
    m_fechada = true;
    if (dmZUV && dmZUV->tbBanco->active())
        dmZUV->tbBanco->close();
}

void TTelaBanco::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The language file is applied only on the first show, not on every later show.
    if (m_mostrado)
        return;
    m_mostrado = true;
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

void TTelaBanco::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TTelaBanco::dsBancoDataChange()
{
    DataSet *ds = dsBanco->dataSet();
    // Novo is disabled while the table is closed or a row is being edited, so a second insertion
    // cannot start over an unposted one.
    bbInserir->setEnabled(ds && ds->active() && !ds->isEditing());
    lbQuantidade->setText(ds && ds->active() ? QString::number(ds->recordCount()) : QString());
}

void TTelaBanco::bbInserirClick()
{
    if (FieldDataLink::guarded([] { dmZUV->tbBanco->insert(); }))
        dcomboBanco->setFocus();
}

void TTelaBanco::dcomboBancoButtonClick()
{
    TPickDialog picker(this);
    picker.setWindowTitle(QStringLiteral("Relação de bancos"));
    picker.setCancelCaption(QStringLiteral("Cancelar"));
    picker.resize(picker.width(), 400);
    picker.setListFontSize(9);
    picker.addItems(ListaBancos());
    // A cancelled picker leaves the row untouched, and focus stays where it was.
    if (!picker.Execute())
        return;
    const QString entrada = picker.selectedText();
    // Focus moves to the agency number only when applying the entry succeeded.
    if (FieldDataLink::guarded([&] { AplicarBancoEscolhido(*dmZUV->tbBanco, entrada); }))
        dbeNumeroAgencia->setFocus();
}

/*
 * Runs the company-record dialog. It binds to the shared company data source and keeps the
 * Alterar, Confirmar and Cancelar buttons in step with the data set's edit state. Each button
 * leads to an edit, post or cancel wrapped in FieldDataLink::guarded. A new logo comes from a
 * replaceable picture dialog held in a function-local static, and it is posted at once. Closing is
 * refused while the record is in edit.
 */
#include "registers/empresa/telaempresa.h"

#include "core/data/dmzuv.h"
#include "ground/translation.h"
#include "platform/dataset/datasource.h"
#include "platform/dbwidgets/dbedit.h"
#include "platform/dbwidgets/dbimage.h"
#include "platform/dbwidgets/fielddatalink.h"
#include "ground/prompt.h"
#include "registers/cep/buscacep.h"
#include "registers/empresa/empresa.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>

TTelaEmpresa *TelaEmpresa = nullptr;

namespace {

TTelaEmpresa::DialogoImagem &dialogoImagem()
{
    static TTelaEmpresa::DialogoImagem d;
    return d;
}

} // namespace

void TTelaEmpresa::SubstituirDialogoImagem(DialogoImagem dialogo)
{
    dialogoImagem() = std::move(dialogo);
}

TTelaEmpresa::TTelaEmpresa(QWidget *parent) : QDialog(parent)
{
    // Must come before montarTela, which binds every edit, combo and the logo to dsEmpresa.
    dsEmpresa = dmZUV->dsEmpresa;
    montarTela();
    connect(dsEmpresa, &DataSource::stateChanged, this, &TTelaEmpresa::dsEmpresaDataChange);
    connect(dsEmpresa, &DataSource::dataSetChanged, this, &TTelaEmpresa::dsEmpresaDataChange);
    LogotipoEmpresa->installEventFilter(this);
    // Sets the buttons once for whatever state the data set already has when the window opens.
    dsEmpresaDataChange();
}

void TTelaEmpresa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_mostrado)
        return;
    // Translation runs only on the first show; later shows of the same window skip it.
    m_mostrado = true;
    TraduzirFormularios({this}, ArquivoIdioma.get());
}

bool TTelaEmpresa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LogotipoEmpresa && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter on the logo opens the picture dialog and is consumed, so it goes no further.
            botaoNovaImagemClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTelaEmpresa::dsEmpresaDataChange()
{
    // With no data set attached, editando is false and only Alterar is enabled.
    const bool editando = dsEmpresa->dataSet() && dsEmpresa->dataSet()->isEditing();
    botaoConfirmar->setEnabled(editando);
    botaoCancelar->setEnabled(editando);
    botaoAlterar->setEnabled(!editando);
}

void TTelaEmpresa::botaoAlterarClick()
{
    if (FieldDataLink::guarded([] { dmZUV->tbEmpresa->edit(); }))
        dbeNomeEmpresa->setFocus();
}

void TTelaEmpresa::botaoConfirmarClick()
{
    // What is still only typed counts: post() writes it, the site check must see it first.
    for (DbEdit *e : findChildren<DbEdit *>())
        if (!e->link()->commit())
            return;
    FieldDataLink::guarded([] { ConfirmarEmpresa(*dmZUV->tbEmpresa); });
}

void TTelaEmpresa::botaoCancelarClick()
{
    if (dmZUV->tbEmpresa->isEditing())
        FieldDataLink::guarded([] { dmZUV->tbEmpresa->cancel(); });
}

void TTelaEmpresa::botaoNovaImagemClick()
{
    const QString arquivo = dialogoImagem()
        ? dialogoImagem()(this)
        : QFileDialog::getOpenFileName(this, QStringLiteral("Logotipo"), QString(),
                                       QStringLiteral("Imagens (*.jpg *.jpeg *.JPG *.JPEG *.bmp *.BMP)"));
    if (arquivo.isEmpty())
        return;
    FieldDataLink::guarded([this, &arquivo] {
        DataSet *ds = dmZUV->tbEmpresa;
        if (!ds->isEditing())
            ds->edit();
        LogotipoEmpresa->loadFromFile(arquivo);
        // post() writes the whole record, so field changes already made in the same edit are saved
        // together with the logo.
        ds->post();
    });
}

void TTelaEmpresa::botaoExcluirImagemClick()
{
    FieldDataLink::guarded([this] {
        // Unlike Inserir, the cleared image is not posted; Confirmar or Cancelar later keeps or
        // drops it.
        dmZUV->tbEmpresa->edit();
        LogotipoEmpresa->clearImage();
    });
}

void TTelaEmpresa::bbCEPOnLineClick()
{
    if (!BuscaCEP::BuscarComEscolhaDeServico(dmZUV->tbEmpresa, dbeCEP, this))
        return;
    if (dbeEndereco->text().isEmpty())
        dbeEndereco->setFocus();
    else
        dbeNumeroEnd->setFocus();
}

bool TTelaEmpresa::FormCloseQuery()
{
    // Fechar's close(), Escape and the title-bar button all reach done() through QDialog's
    // reject(), so a false here keeps the dialog open in each case.
    if (dmZUV && dmZUV->tbEmpresa->isEditing()) {
        Prompt::warning(QStringLiteral("Confirme ou cancele as alterações!"));
        botaoConfirmar->setFocus();
        return false;
    }
    return true;
}

void TTelaEmpresa::done(int r)
{
    if (!FormCloseQuery())
        return;
    QDialog::done(r);
}

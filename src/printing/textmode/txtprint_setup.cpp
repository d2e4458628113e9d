/*
 * Dialog for choosing the printer and, when that printer takes raw text only, the model whose
 * control codes it uses. The constructor takes the current printer; the caller fills
 * ImpressorasTexto and ImpTxtSel before showing the dialog. On the first show the combos are
 * filled. Each printer the user picks is tested again: a text-only printer shows the model list,
 * and any other printer shows the Propriedades button. That button stores the accepted page set-up
 * right away, through LembrarLayoutImpressora.
 */
#include "printing/textmode/txtprint_setup.h"

#include "printing/textmode/txtprint_printers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

TFrmPrinterSetup::TFrmPrinterSetup(const QString &impressora, QWidget *parent)
    : QDialog(parent), ImpressoraSel(impressora)
{
    setObjectName(QStringLiteral("FrmPrinterSetup"));
    setWindowTitle(QStringLiteral("Configuração da impressora"));
    // CustomizeWindowHint with only the title hint gives a title bar with no close, minimize or
    // maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *g = new QGridLayout(this);
    auto *lImp = new QLabel(QStringLiteral("Impressora"), this);
    WinPrinters = new QComboBox(this);
    WinPrinters->setObjectName(QStringLiteral("WinPrinters"));
    WinPrinters->setMinimumWidth(260);
    lImp->setBuddy(WinPrinters);
    Labelmodelos = new QLabel(QStringLiteral("Modelo da Impressora"), this);
    Labelmodelos->setObjectName(QStringLiteral("Labelmodelos"));
    ListaImpressoras = new QComboBox(this);
    ListaImpressoras->setObjectName(QStringLiteral("ListaImpressoras"));
    Labelmodelos->setBuddy(ListaImpressoras);
    BtnPropriedades = new QPushButton(QStringLiteral("&Propriedades"), this);
    BtnPropriedades->setObjectName(QStringLiteral("BtnPropriedades"));
    BtnPropriedades->setAutoDefault(false);
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);

    g->addWidget(lImp, 0, 0);
    // Each combo spans two columns; the properties button sits in the third column, beside the
    // printer combo.
    g->addWidget(WinPrinters, 1, 0, 1, 2);
    g->addWidget(BtnPropriedades, 1, 2);
    g->addWidget(Labelmodelos, 2, 0);
    g->addWidget(ListaImpressoras, 3, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    g->addLayout(botoes, 4, 0, 1, 3);

    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnPropriedades, &QPushButton::clicked, this, &TFrmPrinterSetup::BtnPropriedadesClick);
    // activated fires only when the user picks an entry, so the setCurrentIndex calls in FormShow
    // do not run WinPrintersChange.
    connect(WinPrinters, &QComboBox::activated, this, &TFrmPrinterSetup::WinPrintersChange);
    // The model is read only when the user picks one; until then ImpTxtSel keeps the value the
    // caller set.
    connect(ListaImpressoras, &QComboBox::activated, this, [this] { ImpTxtSel = ListaImpressoras->currentText(); });
}

void TFrmPrinterSetup::showEvent(QShowEvent *event)
{
    // The combos are filled on the first show only, so showing the dialog again keeps the user's
    // selection.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFrmPrinterSetup::FormShow()
{
    ListaImpressoras->clear();
    ListaImpressoras->addItems(ImpressorasTexto);
    // If ImpTxtSel is not in the list, indexOf gives -1, the combo shows nothing, and ImpTxtSel is
    // left unchanged.
    ListaImpressoras->setCurrentIndex(ImpressorasTexto.indexOf(ImpTxtSel));
    WinPrinters->clear();
    WinPrinters->addItems(FonteImpressoras::instance().Nomes());
    // A name that is not listed gives -1 and an empty combo, but ImpressoraSel keeps that name, so
    // testarTexto still tests it.
    WinPrinters->setCurrentIndex(WinPrinters->findText(ImpressoraSel));
    testarTexto();
}

void TFrmPrinterSetup::WinPrintersChange()
{
    ImpressoraSel = WinPrinters->currentText();
    testarTexto();
}

bool TFrmPrinterSetup::SomenteTexto() const
{
    // An empty name counts as not text-only, and the printer source is not asked.
    return !ImpressoraSel.isEmpty() && FonteImpressoras::instance().SomenteTexto(ImpressoraSel);
}

void TFrmPrinterSetup::testarTexto()
{
    const bool texto = SomenteTexto();
    Labelmodelos->setVisible(texto);
    ListaImpressoras->setVisible(texto);
    // Properties and the model list are never shown together: a text-only printer shows the
    // models, and any other printer shows Propriedades.
    BtnPropriedades->setVisible(!texto);
    BtnPropriedades->setEnabled(!texto);
}

void TFrmPrinterSetup::BtnPropriedadesClick()
{
    // The page set-up dialog edits this QPrinter's layout. When it is accepted, the layout is
    // remembered for the printer's name, and later Metricas calls for that name apply it.
    QPrinter printer(QPrinterInfo::printerInfo(ImpressoraSel));
    QPageSetupDialog dialogo(&printer, this);
    if (dialogo.exec() == QDialog::Accepted)
        LembrarLayoutImpressora(ImpressoraSel, printer.pageLayout());
}

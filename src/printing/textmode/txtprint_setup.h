#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// Printer set-up of the text-mode preview: the printer and, for a printer
// that takes text only, the model whose control codes it understands. The
// choices take effect only on OK.
class TFrmPrinterSetup : public QDialog
{
    Q_OBJECT
public:
    // `impressora`: the printer chosen now.
    explicit TFrmPrinterSetup(const QString &impressora, QWidget *parent = nullptr);

    QStringList ImpressorasTexto; // model names
    QString ImpTxtSel;            // the chosen model
    QString ImpressoraSel;        // the chosen printer

    QComboBox *WinPrinters, *ListaImpressoras;
    QLabel *Labelmodelos;
    QPushButton *BtnPropriedades, *BtnOK, *BtnCancelar;

    // Whether the chosen printer takes text only.
    bool SomenteTexto() const;
    void FormShow();
    void WinPrintersChange();
    void BtnPropriedadesClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void testarTexto();
    bool m_mostrada = false;
};

#pragma once

#include <QDialog>
#include <QImage>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The QR-code viewer "QRCode": shows a text line as a QR code filling the box's
// smaller side from its top-left corner. In list mode (ModoTela 1) "Anterior"
// and "Próximo" step through DataSetQrcode, building each row's order line.
class TTelaQrcode : public QDialog
{
    Q_OBJECT
public:
    explicit TTelaQrcode(QWidget *parent = nullptr);

    // Encodes MemoCSV2 into the bitmap and repaints.
    void UpdateQrcode();
    void agbAnteriorClick();
    void agbProximoClick();

    const QImage &bitmap() const { return m_bitmap; }

    QPlainTextEdit *MemoCSV2;
    QComboBox *cmbEncoding;
    QLineEdit *edtQuietZone;
    QWidget *pbQrcode;
    QPushButton *agbFechar, *agbAnterior, *agbProximo;

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void mostrarLinhaAtual();
    QImage m_bitmap;
};

// acQrCode: MemoCSV in the viewer, captioned TituloQrcode; modal.
void acQrCodeExecute(QWidget *parent = nullptr);

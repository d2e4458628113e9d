/*
 * Shows a QR code drawn from text in a modal dialog. acQrCodeExecute copies the global MemoCSV
 * into the hidden MemoCSV2. UpdateQrcode turns that text, the hidden encoding choice and the
 * quiet-zone value into m_bitmap through Report::MatrizQrCode, then repaints the drawing area,
 * which keeps a reference to that member. When ModoTela is 1, the arrow buttons appear and step
 * DataSetQrcode, regenerating the text with GerarQrcode for each row. Both ways of closing reset
 * ModoTela to 0.
 */
#include "orders/pedido/telaqrcode.h"

#include "core/util/sharedparams.h"
#include "orders/pedido/qrcodepedido.h"
#include "platform/dataset/dataset.h"
#include "platform/report/reportrender.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class AreaQrcode : public QWidget
{
public:
    AreaQrcode(const QImage &bitmap, QWidget *parent) : QWidget(parent), m_bitmap(bitmap) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (m_bitmap.isNull())
            return;
        // Scales by the smaller side over the bitmap's width: a 300 by 400 area and a 50-pixel
        // bitmap give 6.0, drawn 300 by 300 from the top-left corner.
        const double escala = double(std::min(width(), height())) / m_bitmap.width();
        p.drawImage(QRect(0, 0, int(m_bitmap.width() * escala), int(m_bitmap.height() * escala)), m_bitmap);
    }

private:
    // Refers to the dialog's m_bitmap, so each new image assigned there shows on the next paint
    // without being handed over.
    const QImage &m_bitmap;
};

} // namespace

TTelaQrcode::TTelaQrcode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TelaQrcode"));
    setWindowTitle(QStringLiteral("QRCode"));
    resize(420, 470);
    auto *l = new QVBoxLayout(this);
    MemoCSV2 = new QPlainTextEdit(this);
    MemoCSV2->setObjectName(QStringLiteral("MemoCSV2"));
    MemoCSV2->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoCSV2->hide();
    cmbEncoding = new QComboBox(this);
    cmbEncoding->setObjectName(QStringLiteral("cmbEncoding"));
    cmbEncoding->addItems({QStringLiteral("Auto"), QStringLiteral("Numeric"), QStringLiteral("Alphanumeric"),
                           QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8 without BOM"),
                           QStringLiteral("UTF-8 with BOM")});
    cmbEncoding->setCurrentIndex(0);
    cmbEncoding->hide();
    edtQuietZone = new QLineEdit(QStringLiteral("4"), this);
    edtQuietZone->setObjectName(QStringLiteral("edtQuietZone"));
    edtQuietZone->hide();
    pbQrcode = new AreaQrcode(m_bitmap, this);
    pbQrcode->setObjectName(QStringLiteral("pbQrcode"));
    pbQrcode->setMinimumSize(300, 300);
    l->addWidget(pbQrcode, 1);
    auto *botoes = new QHBoxLayout;
    agbAnterior = new QPushButton(QStringLiteral("Anterior"), this);
    agbAnterior->setObjectName(QStringLiteral("agbAnterior"));
    agbProximo = new QPushButton(QStringLiteral("Próximo"), this);
    agbProximo->setObjectName(QStringLiteral("agbProximo"));
    agbFechar = new QPushButton(QStringLiteral("Fechar"), this);
    agbFechar->setObjectName(QStringLiteral("agbFechar"));
    agbAnterior->hide();
    agbProximo->hide();
    botoes->addWidget(agbAnterior);
    botoes->addWidget(agbProximo);
    botoes->addStretch();
    botoes->addWidget(agbFechar);
    l->addLayout(botoes);
    connect(agbFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(agbAnterior, &QPushButton::clicked, this, &TTelaQrcode::agbAnteriorClick);
    connect(agbProximo, &QPushButton::clicked, this, &TTelaQrcode::agbProximoClick);
}

void TTelaQrcode::UpdateQrcode()
{
    bool ok = false;
    // Text that is not an integer falls back to a quiet zone of 4.
    int margem = edtQuietZone->text().toInt(&ok);
    if (!ok)
        margem = 4;
    m_bitmap = Report::MatrizQrCode(MemoCSV2->toPlainText(), cmbEncoding->currentIndex(), margem);
    pbQrcode->update();
}

void TTelaQrcode::mostrarLinhaAtual()
{
    DataSet *ds = DataSetQrcode;
    setWindowTitle(ds->fieldValue(QStringLiteral("NOME")).toString());
    // The title already shows the row's NOME even when generation fails and the previous image
    // stays.
    if (!GerarQrcode(ds))
        return;
    MemoCSV2->setPlainText(MemoCSV);
    UpdateQrcode();
}

void TTelaQrcode::agbAnteriorClick()
{
    DataSet *ds = DataSetQrcode;
    // Does nothing at the first record, or when the data set is missing or not active.
    if (!ds || !ds->active() || ds->bof() || ds->recNo() <= 1)
        return;
    ds->prior();
    mostrarLinhaAtual();
}

void TTelaQrcode::agbProximoClick()
{
    DataSet *ds = DataSetQrcode;
    if (!ds || !ds->active() || ds->isEmpty() || ds->recNo() >= ds->recordCount())
        return;
    ds->next();
    mostrarLinhaAtual();
}

void TTelaQrcode::closeEvent(QCloseEvent *event)
{
    // Reset here and in done, so closing from the window frame or through Fechar both leave the
    // mode at 0.
    ModoTela = 0;
    QDialog::closeEvent(event);
}

void TTelaQrcode::done(int r)
{
    ModoTela = 0;
    QDialog::done(r);
}

void acQrCodeExecute(QWidget *parent)
{
    TTelaQrcode tela(parent);
    tela.MemoCSV2->setPlainText(MemoCSV);
    tela.UpdateQrcode();
    tela.setWindowTitle(TituloQrcode);
    // The arrows appear only in mode 1, where they step DataSetQrcode.
    if (ModoTela == 1) {
        tela.agbAnterior->show();
        tela.agbProximo->show();
    }
    tela.exec();
}

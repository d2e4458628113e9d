/*
 * Keeps a report barcode item's picture in step with its bound field. The field's change callback
 * and Print both copy the field's text and call Mostra. Print then draws the symbol itself into
 * the target rectangle on the report's painter.
 */
#include "printing/barcode/zuvqrdbbarcode.h"

#include "platform/dbwidgets/fielddatalink.h"

#include <QGuiApplication>
#include <QPainter>

TZuvQrDbBarCode::TZuvQrDbBarCode(QObject *parent)
    : QObject(parent), PropriedadesBarras(this, QGuiApplication::font())
{
    m_link->onDataChange = [this] { m_texto = textoDoCampo(); Mostra(); };
    Mostra();
}

void TZuvQrDbBarCode::setHeight(int valor) { m_g.alturaComponente = qMax(1, valor); Mostra(); }

void TZuvQrDbBarCode::Mostra()
{
    // Wide enough for any symbol first; the drawn symbol then sets the width.
    QImage imagem(2000, m_g.alturaComponente, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    int largura = 2000;
    if (!m_texto.trimmed().isEmpty()) {
        QPainter p(&imagem);
        largura = CriaBarras(p, CodificarBarras(m_tipo, m_texto), geometria());
    }
    // The width CriaBarras reports, capped at the canvas; a blank text keeps all 2000 pixels of
    // white.
    m_largura = qMin(largura, 2000);
    m_imagem = imagem.copy(0, 0, m_largura, m_g.alturaComponente);
}

void TZuvQrDbBarCode::Print(QPainter &p, const QRectF &destino)
{
    m_texto = textoDoCampo();
    Mostra();
    if (m_texto.trimmed().isEmpty())
        return;
    DesenharCodigoBarras(p, destino, m_tipo, m_texto, geometria());
}

void TZuvQrDbBarCode::Click() { emit OnClick(); Mostra(); }
void TZuvQrDbBarCode::DblClick() { emit OnDblClick(); Mostra(); }

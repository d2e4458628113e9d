#pragma once

#include "printing/barcode/propriedadesbarras.h"

#include <QImage>
#include <QObject>

// The barcode item of report layouts: the same symbol as the screen component,
// drawn from the bound field's current record each time a band prints.
class TZuvQrDbBarCode : public QObject, public PropriedadesBarras
{
    Q_OBJECT
public:
    explicit TZuvQrDbBarCode(QObject *parent = nullptr);

    // Size of the item in pixels (the height of the picture; the width follows the symbol).
    int Height() const { return m_g.alturaComponente; }
    void setHeight(int valor);
    int Width() const { return m_largura; }

    // Redraws the picture from Texto; nothing but white when Texto is blank.
    void Mostra();
    const QImage &Picture() const { return m_imagem; }

    // Before each band: the bound field's current value, then the symbol drawn
    // into `destino` on the report's painter (see DesenharCodigoBarras).
    void Print(QPainter &p, const QRectF &destino);

    void Click();
    void DblClick();

signals:
    void OnClick();
    void OnDblClick();

private:
    void alterado() override { Mostra(); }

    int m_largura = 260;
    QImage m_imagem;
};

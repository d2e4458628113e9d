#pragma once

#include "printing/barcode/barcodepainter.h"

#include <QImage>
#include <QObject>
#include <QPen>

class DataSource;
class FieldDataLink;

// The barcode item of report layouts: the same symbol as the screen component,
// drawn from the bound field's current record each time a band prints.
class TZuvQrDbBarCode : public QObject
{
    Q_OBJECT
public:
    explicit TZuvQrDbBarCode(QObject *parent = nullptr);

    QString Texto() const { return m_texto; }
    void setTexto(const QString &texto);
    TBarCodeTipo Tipo() const { return m_tipo; }
    // Also sets LegendaPos: 2 for EAN-13 and UPC-A, Esquerda for the others.
    void setTipo(TBarCodeTipo tipo);
    int Esquerda() const { return m_g.esquerda; }
    void setEsquerda(int valor);
    int Superior() const { return m_g.superior; }
    void setSuperior(int valor);
    int Altura() const { return m_g.altura; }
    void setAltura(int valor);
    bool Legenda() const { return m_g.legenda; }
    void setLegenda(bool on);
    QFont LegendaFont() const { return m_g.fonte; }
    void setLegendaFont(const QFont &fonte);
    int LegendaPos() const { return m_g.legendaPos; }
    void setLegendaPos(int valor);
    QPen Pen() const { return m_pen; }
    void setPen(const QPen &pen);
    // Size of the item in pixels (the height of the picture; the width follows the symbol).
    int Height() const { return m_g.alturaComponente; }
    void setHeight(int valor);
    int Width() const { return m_largura; }

    QString DataField() const;
    void setDataField(const QString &campo);
    DataSource *dataSource() const;
    void setDataSource(DataSource *source);

    // Redraws the picture from Texto; nothing but white when Texto is blank.
    void Mostra();
    const QImage &Picture() const { return m_imagem; }
    GeometriaBarras geometria() const;

    // Before each band: the bound field's current value, then the symbol drawn
    // into `destino` on the report's painter (see DesenharCodigoBarras).
    void Print(QPainter &p, const QRectF &destino);

    void Click();
    void DblClick();

signals:
    void OnClick();
    void OnDblClick();

private:
    void lerCampo();

    QString m_texto;
    TBarCodeTipo m_tipo = btCode128A;
    GeometriaBarras m_g;
    QPen m_pen;
    int m_largura = 260;
    QImage m_imagem;
    FieldDataLink *m_link;
};

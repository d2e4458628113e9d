#pragma once

#include "printing/barcode/barcodepainter.h"

#include <QPen>
#include <QWidget>

class DataSource;
class FieldDataLink;

// A barcode drawn on screen from a bound field: the field's text replaces
// `Texto` on every change of the record. It only reads the field.
class TZuvDBBarcode : public QWidget
{
    Q_OBJECT
public:
    explicit TZuvDBBarcode(QWidget *parent = nullptr);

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
    // Its width is the module width.
    QPen Pen() const { return m_pen; }
    void setPen(const QPen &pen);

    QString DataField() const;
    void setDataField(const QString &campo);
    DataSource *dataSource() const;
    void setDataSource(DataSource *source);

    // What the current settings draw, and the width it takes.
    SimboloBarras simbolo() const;
    GeometriaBarras geometria() const;

    QSize sizeHint() const override;

signals:
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void alterado();

    QString m_texto;
    TBarCodeTipo m_tipo = btCode128A;
    GeometriaBarras m_g;
    QPen m_pen;
    FieldDataLink *m_link;
};

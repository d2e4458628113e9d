#pragma once

#include "printing/barcode/barcodepainter.h"

#include <QPen>

class DataSource;
class FieldDataLink;

// What the screen barcode and the report barcode share: the text, the symbology,
// the geometry, the pen and the bound field. Each change calls alterado(), where
// the component redraws.
class PropriedadesBarras
{
public:
    virtual ~PropriedadesBarras() = default;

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

    // The geometry drawn with, the module width taken from the pen.
    GeometriaBarras geometria() const;

protected:
    // `dono` owns the field link; `fonte` is the legend's starting font.
    PropriedadesBarras(QObject *dono, const QFont &fonte);
    virtual void alterado() = 0;
    // The bound field's text, or the current text when no field is bound.
    QString textoDoCampo() const;

    QString m_texto;
    TBarCodeTipo m_tipo = btCode128A;
    GeometriaBarras m_g;
    QPen m_pen;
    FieldDataLink *m_link;
};

#pragma once

#include "printing/barcode/propriedadesbarras.h"

#include <QWidget>

// A barcode drawn on screen from a bound field: the field's text replaces
// `Texto` on every change of the record. It only reads the field.
class TZuvDBBarcode : public QWidget, public PropriedadesBarras
{
    Q_OBJECT
public:
    explicit TZuvDBBarcode(QWidget *parent = nullptr);

    // What the current settings draw, and their geometry at this height.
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
    void alterado() override;
};

/*
 * A widget that draws its barcode from PropriedadesBarras and follows the bound field. A data
 * change sets the text. Through alterado, that resizes the widget to the symbol's width and
 * repaints it, while the height stays the widget's own.
 */
#include "printing/barcode/zuvdbbarcode.h"

#include "platform/dbwidgets/fielddatalink.h"

#include <QMouseEvent>
#include <QPainter>

TZuvDBBarcode::TZuvDBBarcode(QWidget *parent)
    : QWidget(parent), PropriedadesBarras(this, font())
{
    m_link->onDataChange = [this] { setTexto(textoDoCampo()); };
    resize(260, 75);
}

SimboloBarras TZuvDBBarcode::simbolo() const
{
    return CodificarBarras(m_tipo, m_texto);
}

GeometriaBarras TZuvDBBarcode::geometria() const
{
    GeometriaBarras g = PropriedadesBarras::geometria();
    // The background fills the widget's current height instead of the stored alturaComponente.
    g.alturaComponente = height();
    return g;
}

QSize TZuvDBBarcode::sizeHint() const
{
    return QSize(LarguraBarras(simbolo(), geometria()), height());
}

void TZuvDBBarcode::alterado()
{
    // The drawn symbol sets the component's width.
    const int largura = LarguraBarras(simbolo(), geometria());
    if (largura != width()) {
        resize(largura, height());
        updateGeometry();
    }
    update();
}

void TZuvDBBarcode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    CriaBarras(p, simbolo(), geometria());
}

void TZuvDBBarcode::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A click counts only for the left button released inside the widget.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClick();
    update();
}

void TZuvDBBarcode::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit OnDblClick();
    update();
}

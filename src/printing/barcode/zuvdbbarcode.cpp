#include "printing/barcode/zuvdbbarcode.h"

#include "platform/dbwidgets/fielddatalink.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Shown only while no field is bound.
const QString TextoExemplo = QStringLiteral("789012345678");
}

TZuvDBBarcode::TZuvDBBarcode(QWidget *parent)
    : QWidget(parent), m_texto(TextoExemplo), m_link(new FieldDataLink(this))
{
    m_pen.setWidth(1);
    m_g.fonte = font();
    m_link->setReadOnly(true);
    m_link->onDataChange = [this] {
        if (const Field *f = m_link->field())
            setTexto(f->asString());
    };
    resize(260, 75);
}

void TZuvDBBarcode::setTexto(const QString &texto)
{
    m_texto = texto;
    alterado();
}

void TZuvDBBarcode::setTipo(TBarCodeTipo tipo)
{
    m_tipo = tipo;
    m_g.legendaPos = (tipo == btCodeEAN13 || tipo == btCodeUPCA) ? 2 : m_g.esquerda;
    alterado();
}

void TZuvDBBarcode::setEsquerda(int valor) { m_g.esquerda = valor; alterado(); }
void TZuvDBBarcode::setSuperior(int valor) { m_g.superior = valor; alterado(); }
void TZuvDBBarcode::setAltura(int valor) { m_g.altura = valor; alterado(); }
void TZuvDBBarcode::setLegenda(bool on) { m_g.legenda = on; alterado(); }
void TZuvDBBarcode::setLegendaFont(const QFont &fonte) { m_g.fonte = fonte; alterado(); }
void TZuvDBBarcode::setLegendaPos(int valor) { m_g.legendaPos = valor; alterado(); }
void TZuvDBBarcode::setPen(const QPen &pen) { m_pen = pen; alterado(); }

QString TZuvDBBarcode::DataField() const { return m_link->fieldName(); }
void TZuvDBBarcode::setDataField(const QString &campo) { m_link->setFieldName(campo); }
DataSource *TZuvDBBarcode::dataSource() const { return m_link->dataSource(); }
void TZuvDBBarcode::setDataSource(DataSource *source) { m_link->setDataSource(source); }

SimboloBarras TZuvDBBarcode::simbolo() const
{
    return CodificarBarras(m_tipo, m_texto);
}

GeometriaBarras TZuvDBBarcode::geometria() const
{
    GeometriaBarras g = m_g;
    g.largura = qMax(1, m_pen.width());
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

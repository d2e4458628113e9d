/*
 * Holds the barcode settings that a screen widget and a report component share, with the geometry
 * kept in a GeometriaBarras. Each setter that changes the drawing calls the subclass's alterado().
 * The data field setters only rebind the read-only field link and do not call it.
 */
#include "printing/barcode/propriedadesbarras.h"

#include "platform/dbwidgets/fielddatalink.h"

namespace {
// Shown only while no field is bound.
const QString TextoExemplo = QStringLiteral("789012345678");
}

PropriedadesBarras::PropriedadesBarras(QObject *dono, const QFont &fonte)
    : m_texto(TextoExemplo), m_link(new FieldDataLink(dono))
{
    // Width 1 means one-pixel modules until the pen is changed.
    m_pen.setWidth(1);
    m_g.fonte = fonte;
    m_link->setReadOnly(true);
}

QString PropriedadesBarras::textoDoCampo() const
{
    const Field *f = m_link->field();
    return f ? f->asString() : m_texto;
}

void PropriedadesBarras::setTexto(const QString &texto) { m_texto = texto; alterado(); }
void PropriedadesBarras::setTipo(TBarCodeTipo tipo)
{
    m_tipo = tipo;
    // Uses Esquerda as it is now; a later setEsquerda leaves LegendaPos unchanged.
    m_g.legendaPos = (tipo == btCodeEAN13 || tipo == btCodeUPCA) ? 2 : m_g.esquerda;
    alterado();
}
void PropriedadesBarras::setEsquerda(int valor) { m_g.esquerda = valor; alterado(); }
void PropriedadesBarras::setSuperior(int valor) { m_g.superior = valor; alterado(); }
void PropriedadesBarras::setAltura(int valor) { m_g.altura = valor; alterado(); }
void PropriedadesBarras::setLegenda(bool on) { m_g.legenda = on; alterado(); }
void PropriedadesBarras::setLegendaFont(const QFont &fonte) { m_g.fonte = fonte; alterado(); }
void PropriedadesBarras::setLegendaPos(int valor) { m_g.legendaPos = valor; alterado(); }
void PropriedadesBarras::setPen(const QPen &pen) { m_pen = pen; alterado(); }

QString PropriedadesBarras::DataField() const { return m_link->fieldName(); }
void PropriedadesBarras::setDataField(const QString &campo) { m_link->setFieldName(campo); }
DataSource *PropriedadesBarras::dataSource() const { return m_link->dataSource(); }
void PropriedadesBarras::setDataSource(DataSource *source) { m_link->setDataSource(source); }

GeometriaBarras PropriedadesBarras::geometria() const
{
    GeometriaBarras g = m_g;
    // A pen of width 0 or less still gives modules one pixel wide.
    g.largura = qMax(1, m_pen.width());
    return g;
}

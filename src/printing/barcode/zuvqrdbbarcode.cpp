#include "printing/barcode/zuvqrdbbarcode.h"

#include "platform/dbwidgets/fielddatalink.h"

#include <QGuiApplication>
#include <QPainter>

TZuvQrDbBarCode::TZuvQrDbBarCode(QObject *parent)
    : QObject(parent), m_texto(QStringLiteral("789012345678")), m_link(new FieldDataLink(this))
{
    m_pen.setWidth(1);
    m_g.fonte = QGuiApplication::font();
    m_link->setReadOnly(true);
    m_link->onDataChange = [this] { lerCampo(); Mostra(); };
    Mostra();
}

void TZuvQrDbBarCode::lerCampo()
{
    if (const Field *f = m_link->field())
        m_texto = f->asString();
}

void TZuvQrDbBarCode::setTexto(const QString &texto) { m_texto = texto; Mostra(); }
void TZuvQrDbBarCode::setTipo(TBarCodeTipo tipo)
{
    m_tipo = tipo;
    m_g.legendaPos = (tipo == btCodeEAN13 || tipo == btCodeUPCA) ? 2 : m_g.esquerda;
    Mostra();
}
void TZuvQrDbBarCode::setEsquerda(int valor) { m_g.esquerda = valor; Mostra(); }
void TZuvQrDbBarCode::setSuperior(int valor) { m_g.superior = valor; Mostra(); }
void TZuvQrDbBarCode::setAltura(int valor) { m_g.altura = valor; Mostra(); }
void TZuvQrDbBarCode::setLegenda(bool on) { m_g.legenda = on; Mostra(); }
void TZuvQrDbBarCode::setLegendaFont(const QFont &fonte) { m_g.fonte = fonte; Mostra(); }
void TZuvQrDbBarCode::setLegendaPos(int valor) { m_g.legendaPos = valor; Mostra(); }
void TZuvQrDbBarCode::setPen(const QPen &pen) { m_pen = pen; Mostra(); }
void TZuvQrDbBarCode::setHeight(int valor) { m_g.alturaComponente = qMax(1, valor); Mostra(); }

QString TZuvQrDbBarCode::DataField() const { return m_link->fieldName(); }
void TZuvQrDbBarCode::setDataField(const QString &campo) { m_link->setFieldName(campo); }
DataSource *TZuvQrDbBarCode::dataSource() const { return m_link->dataSource(); }
void TZuvQrDbBarCode::setDataSource(DataSource *source) { m_link->setDataSource(source); }

GeometriaBarras TZuvQrDbBarCode::geometria() const
{
    GeometriaBarras g = m_g;
    g.largura = qMax(1, m_pen.width());
    return g;
}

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
    m_largura = qMin(largura, 2000);
    m_imagem = imagem.copy(0, 0, m_largura, m_g.alturaComponente);
}

void TZuvQrDbBarCode::Print(QPainter &p, const QRectF &destino)
{
    lerCampo();
    Mostra();
    if (m_texto.trimmed().isEmpty())
        return;
    DesenharCodigoBarras(p, destino, m_tipo, m_texto, geometria());
}

void TZuvQrDbBarCode::Click() { emit OnClick(); Mostra(); }
void TZuvQrDbBarCode::DblClick() { emit OnDblClick(); Mostra(); }

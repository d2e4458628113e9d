/*
 * Shows a blob field's bytes as a picture and writes image bytes back. The link's data-change
 * callback reloads the pixmap, and every reload, resize or stretch change rescales it to the
 * label's content box. Writes check the bytes and the field type, throwing ZuvError on failure,
 * and then start an edit through the link.
 */
#include "platform/dbwidgets/dbimage.h"
#include "ground/zuverror.h"

#include <QFile>
#include <QImage>
#include <QResizeEvent>

DbImage::DbImage(QWidget *parent) : QLabel(parent), m_link(new FieldDataLink(this))
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);   // the pixmap must not dictate the layout
    m_link->onDataChange = [this] { load(); };
}

DbImage::DbImage(DataSource *source, const QString &fieldName, QWidget *parent) : DbImage(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbImage::setStretch(bool on)
{
    m_stretch = on;
    showScaled();
}

void DbImage::load()
{
    m_picture = QPixmap();
    if (const Field *f = field())
        if (!f->isNull())
            m_picture.loadFromData(f->asBytes());
    showScaled();
}

void DbImage::showScaled()
{
    if (m_picture.isNull()) {
        clear();
        return;
    }
    const QSize box = contentsRect().size();
    const bool fits = m_picture.width() <= box.width() && m_picture.height() <= box.height();
    // An empty box, or a picture that fits without stretch, shows at its own size. Otherwise it is
    // scaled to the box keeping proportions: 800×600 in a 400×400 box becomes 400×300.
    if (box.isEmpty() || (fits && !m_stretch))
        setPixmap(m_picture);
    else
        setPixmap(m_picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void DbImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showScaled();
}

bool DbImage::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ZuvError(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(path));
    return setImageData(file.readAll());
}

bool DbImage::setImageData(const QByteArray &bytes)
{
    // Checked before the field is touched, so no edit starts for bytes that are not an image.
    if (QImage::fromData(bytes).isNull())
        throw ZuvError(QStringLiteral("O arquivo não contém uma imagem válida."));
    Field *f = field();
    if (f && f->dataType() != FieldType::Blob)
        throw ZuvError(QStringLiteral("O campo %1 não guarda imagens.").arg(f->fieldName()));
    // With no field, or when the link refuses to edit, it returns false and nothing is written.
    if (!f || !m_link->edit())
        return false;
    f->setValue(bytes);
    return true;
}

bool DbImage::clearImage()
{
    Field *f = field();
    if (!f || !m_link->edit())
        return false;
    f->clear();
    return true;
}

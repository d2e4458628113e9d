#pragma once
#include "platform/dbwidgets/fielddatalink.h"

#include <QLabel>
#include <QPixmap>

// A picture bound to a blob field holding a JPEG, PNG or BMP image, scaled to
// the label keeping its proportions (never enlarged unless `stretch` is on).
class DbImage : public QLabel
{
    Q_OBJECT
public:
    explicit DbImage(QWidget *parent = nullptr);
    DbImage(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setFieldName(const QString &name) { m_link->setFieldName(name); }
    const QString &fieldName() const { return m_link->fieldName(); }
    Field *field() const { return m_link->field(); }
    FieldDataLink *link() const { return m_link.get(); }

    void setReadOnly(bool on) { m_link->setReadOnly(on); }
    void setStretch(bool on);
    // The picture as shown (null when the field holds none or no image).
    const QPixmap &picture() const { return m_picture; }

    // Stores the bytes of an image file in the field (starting an edit). Throws
    // ZuvError when the file cannot be read or is not an image; false when the
    // record cannot be edited.
    bool loadFromFile(const QString &path);
    // Stores these image bytes; throws ZuvError when they are not an image.
    bool setImageData(const QByteArray &bytes);
    // Empties the field.
    bool clearImage();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void load();
    void showScaled();

    std::unique_ptr<FieldDataLink> m_link;
    QPixmap m_picture;
    bool m_stretch = false;
};

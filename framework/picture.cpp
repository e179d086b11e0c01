#include "framework/picture.h"

#include "core/formats/picturefile.h"

#include <QPixmap>
#include <QResource>

namespace kivora {

namespace {

QImage imageOver(const char *bytes, qint64 size)
{
    const auto view = readPicture({bytes, static_cast<std::size_t>(size)});
    if (!view)
        return {};
    return QImage(view->pixels, view->width, view->height, view->width * 4, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QImage picture(const QString &resource)
{
    const QResource file(resource);
    // Pictures are built in uncompressed, and those bytes stay in place for the program's
    // life: the image reads them there instead of copying them. A compressed one is
    // decompressed into a temporary, so its image takes a copy of its own.
    if (file.isValid() && file.compressionAlgorithm() == QResource::NoCompression)
        return imageOver(reinterpret_cast<const char *>(file.data()), file.size());
    const QByteArray bytes = file.uncompressedData();
    return imageOver(bytes.constData(), bytes.size()).copy();
}

QIcon pictureIcon(const QString &resource)
{
    const QImage image = picture(resource);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace kivora

#include "framework/picture.h"

#include "core/formats/picturefile.h"

#include <QPixmap>
#include <QResource>

namespace kivora {

QImage picture(const QString &resource)
{
    const QByteArray bytes = QResource(resource).uncompressedData();
    const auto view = readPicture({bytes.constData(), static_cast<std::size_t>(bytes.size())});
    if (!view)
        return {};
    // The copy owns its pixels; the resource's bytes may be a decompressed temporary.
    return QImage(view->pixels, view->width, view->height, view->width * 4, QImage::Format_ARGB32_Premultiplied)
        .copy();
}

QIcon pictureIcon(const QString &resource)
{
    const QImage image = picture(resource);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace kivora

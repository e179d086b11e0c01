#pragma once

#include <QIcon>
#include <QImage>

namespace kivora {

// A picture drawn at build time (see picturefile.h) from the program's resources, e.g.
// ":/notewindow/pushpin.picture"; a null image when it is missing or damaged.
QImage picture(const QString &resource);

// The same picture as an icon, e.g. for a window or the tray.
QIcon pictureIcon(const QString &resource);

}  // namespace kivora

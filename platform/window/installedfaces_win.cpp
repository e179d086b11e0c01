#include "platform/window/installedfaces.h"

#include <QFontDatabase>

namespace kivora {

bool isFaceInstalled(const QString &face)
{
    // Qt's Windows font list knows the localised names ("宋体") as well.
    return QFontDatabase::hasFamily(face);
}

}  // namespace kivora

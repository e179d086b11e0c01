/*
 * Asks fontconfig for the fonts whose family matches the face and reports whether the list holds
 * one; a failed step on the way counts as not installed.
 */
#include "platform/window/installedfaces.h"

#include <fontconfig/fontconfig.h>

namespace kivora {

bool isFaceInstalled(const QString &face)
{
    const QByteArray name = face.toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *properties = FcObjectSetBuild(FC_FAMILY, nullptr);
    bool installed = false;
    if (pattern && properties
        && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()))) {
        // A listing matches any of a font's family names, the localised ones included.
        if (FcFontSet *fonts = FcFontList(nullptr, pattern, properties)) {
            installed = fonts->nfont > 0;
            FcFontSetDestroy(fonts);
        }
    }
    // Reached after a failed creation too, so each object is destroyed only if it exists.
    if (properties)
        FcObjectSetDestroy(properties);
    if (pattern)
        FcPatternDestroy(pattern);
    return installed;
}

}  // namespace kivora

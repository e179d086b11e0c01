/*
 * Builds a font from an ordered family list: the requested face first, then three fixed fallbacks.
 */
#include "chinesefont.h"

#include <QStringList>

namespace kivora {

QFont chineseFont(const QString &face, qreal points)
{
    QFont font;
    font.setFamilies(QStringList{face, QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Droid Sans Fallback")});
    font.setPointSizeF(points);
    return font;
}

}  // namespace kivora

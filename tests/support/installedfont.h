#pragma once

#include <QString>

namespace kivora::test {

// The font the test set-up installs, by either of its names: in a Chinese locale Windows
// names a font by its Chinese name where fontconfig gives the English one.
inline bool isWenQuanYi(const QString &family)
{
    return family == QStringLiteral("WenQuanYi Micro Hei") || family == QStringLiteral("文泉驿微米黑");
}

}  // namespace kivora::test

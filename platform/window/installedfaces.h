#pragma once

#include <QString>

namespace kivora {

// Whether the desktop has a font by this face name, under any of the names the font
// gives itself (SimSun also answers to "宋体").
bool isFaceInstalled(const QString &face);

}  // namespace kivora

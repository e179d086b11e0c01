#pragma once

#include <QColor>

#include <cstdint>

namespace kivora {

// Colours are stored as red + 256 * green + 65536 * blue.
QColor colourFromValue(std::int32_t value);
std::int32_t valueFromColour(const QColor &colour);

}  // namespace kivora

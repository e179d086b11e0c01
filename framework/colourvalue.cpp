/*
 * Packs red, green and blue into one integer, red lowest, and back: 255, 128, 0 gives 33023. Alpha
 * is dropped.
 */
#include "framework/colourvalue.h"

namespace kivora {

QColor colourFromValue(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

std::int32_t valueFromColour(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

}  // namespace kivora

/*
 * Formats a float through std::to_chars, which ignores the locale; infinities and NaN become "0".
 */
#include "core/text/decimaltext.h"

#include <charconv>
#include <cmath>

namespace kivora {

std::string shortestDecimalText(float value)
{
    if (!std::isfinite(value))
        return "0";
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

}  // namespace kivora

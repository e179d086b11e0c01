/*
 * Rounds a point size to a 16-bit whole number.
 */
#include "fontsize.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kivora {

std::int16_t wholeFontPoints(double points)
{
    if (!std::isfinite(points))
        return 0;
    const double rounded = std::nearbyint(points);  // default rounding mode: half to even
    constexpr double highest = std::numeric_limits<std::int16_t>::max();
    constexpr double lowest = std::numeric_limits<std::int16_t>::min();
    // Clamped before the cast, where an out-of-range value would be undefined: 40000 gives 32767.
    return static_cast<std::int16_t>(std::clamp(rounded, lowest, highest));
}

}  // namespace kivora

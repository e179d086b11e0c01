#include "core/formats/fontsize.h"

#include <cmath>

namespace kivora {
namespace {

constexpr double kLargestFontPoints = 32767.0 / 20.0;

}  // namespace

bool isUsableFontSize(double points)
{
    return std::isfinite(points) && points > 0.0 && points <= kLargestFontPoints;
}

std::int16_t wholeFontPoints(double points)
{
    if (!isUsableFontSize(points))
        return 0;
    return static_cast<std::int16_t>(std::nearbyint(points));  // default rounding mode: half to even
}

}  // namespace kivora

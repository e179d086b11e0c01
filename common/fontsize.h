#pragma once

#include <cstdint>

namespace kivora {

// The note window keeps font sizes in whole points: the nearest whole number, a half
// going to the even neighbour (10.5 gives 10, 11.5 gives 12).
std::int16_t wholeFontPoints(double points);

}  // namespace kivora

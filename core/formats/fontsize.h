#pragma once

#include <cstdint>

namespace kivora {

// Whether text can be shown at this size: more than nothing, and no more than the
// largest size whose height in twips (20 to the point) fits the 16-bit values the forms
// measure in. A damaged note file may hold any number here, infinity included.
bool isUsableFontSize(double points);

// The note window keeps font sizes in whole points: the nearest whole number, a half
// going to the even neighbour (10.5 gives 10, 11.5 gives 12). A size that is not usable
// gives 0, the size of a note that has none.
std::int16_t wholeFontPoints(double points);

}  // namespace kivora
